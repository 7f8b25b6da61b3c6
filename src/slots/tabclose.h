#pragma once

#include <QList>
#include <QString>

// The choices of closing tabs, as functions over plain values: which tab becomes active after a
// single close, which tabs a multi-close takes, the closed-tab line and the caption of a closed
// group, and the checked-tab tests of the close menu. The slots module applies them.
namespace TabClose {

// The position that becomes active on a layer after the tab at `position` closed and
// `countAfter` tabs stayed. The closed position is clamped to the last one (the rightmost tab
// closed); otherwise the left neighbour (the new first tab when the first closed) with
// `activateLeft`, or the right neighbour, which moved into the closed position.
int ActivePositionAfterClose(int position, int countAfter, bool activateLeft);

// Kinds of multi-close: the tabs before the kept tab, all tabs, the tabs after it.
enum TMultiCloseMode { kCloseBefore = 9, kCloseAll = 10, kCloseAfter = 11 };
// Which tabs qualify: every tab, the checked ones, the unchecked ones.
enum TMultiCloseWhich { kEveryTab = 1, kCheckedTabs = 2, kUncheckedTabs = 3 };

// A tab of the layer, in position order.
struct TCloseTab
{
    int slot = 0;
    bool checked = false;
};

// What a multi-close does, in order.
struct TMultiClosePlan
{
    QList<int> closedSlots; // the qualifying tabs in closing order (one closed-tab line each)
    QList<int> destroyedSlots; // the tabs retired, in order
    int blankedSlot = 0; // the last tab of the layer, blanked instead of retired (0: none)
    int activeSlot = 0; // the tab active afterwards
};

// The multi-close walk over the tabs of the active layer (`tabs` in position order).
// `keepSlot` is the active tab that stays (with bKeepActive), 0 for none. A layer of one tab
// loses nothing here (the caller blanks it for a close-all without a kept tab). Without a kept
// tab the last qualifying tab that would empty the layer is blanked, and the rightmost tab that
// stayed (or the blanked one) becomes active; with one, the kept tab stays active.
TMultiClosePlan PlanMultiClose(const QList<TCloseTab> &tabs, int mode, int which, int keepSlot);

// A checked tab lies before / after the active position (`checked` in position order). Both
// answer FALSE for a layer of one tab or an active position out of range.
bool CheckedTabsBefore(const QList<bool> &checked, int activePosition);
bool CheckedTabsAfter(const QList<bool> &checked, int activePosition);

// The rows of the close menu of the floating tab panel, each with the command it runs.
enum TCloseMenuCommand {
    kMenuCloseAll, // every other tab
    kMenuCloseBefore,
    kMenuCloseAfter,
    kMenuCloseUnchecked,
    kMenuCloseChecked,
    kMenuCloseMenu // only closes the menu
};
struct TCloseMenuRow
{
    QString caption;
    TCloseMenuCommand command = kMenuCloseMenu;
    bool operator==(const TCloseMenuRow &) const = default;
};
// The rows for the active position of a layer (`checked` in position order): close all others;
// before it unless it is the first; after it unless it is the last; the unchecked and the
// checked tabs when another tab of the layer is checked (naming the active tab where it is one
// of them); and closing the menu. Two to six rows.
QList<TCloseMenuRow> CloseMenuRows(const QList<bool> &checked, int activePosition);

} // namespace TabClose
