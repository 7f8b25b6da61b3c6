#include "qgpagerules.h"

#include <algorithm>

namespace QGPageRules {

namespace {
constexpr int kTabSlots = 32;
constexpr int kMinToolsHeight = 115;
constexpr int kRowHeight = 17;
} // namespace

void Recount(TCheckTracking &tracking, int checkedNow, int rowOfEvent)
{
    tracking.count = checkedNow;
    tracking.justChecked = checkedNow > tracking.prevCount;
    tracking.prevCount = checkedNow;
    if (tracking.justChecked)
        tracking.justCheckedRow = rowOfEvent;
}

int CheckedPageSum(TFocusedList focus, const QStringList &checkedGroupPageCells, int checkedPageRows)
{
    switch (focus) {
    case TFocusedList::Groups: {
        int sum = 0;
        for (const QString &cell : checkedGroupPageCells) {
            bool ok = false;
            const int pages = cell.trimmed().toInt(&ok);
            if (ok && pages > 0)
                sum += pages;
        }
        return sum;
    }
    case TFocusedList::Pages:
        return std::max(0, checkedPageRows);
    case TFocusedList::None:
        break;
    }
    return 0;
}

int FreeTabSlots(int tabsLayer1, int tabsLayer2, int tabsLayer3)
{
    return kTabSlots - tabsLayer1 - tabsLayer2 - tabsLayer3;
}

QString CountsText(int checkedPages, int freeSlots)
{
    return QStringLiteral("  QuickGroup pages checked: %1    Available tabs: %2").arg(checkedPages).arg(freeSlots);
}

bool FloatingButtonsAllowed(const TPageState &state)
{
    return !state.startingUp && state.toolsHeight >= kMinToolsHeight && state.pageActive;
}

int FloatingButtonTop(int justCheckedRow, int topVisibleRow, int extraTop)
{
    return (justCheckedRow - topVisibleRow) * kRowHeight + extraTop;
}

TButtonStates ButtonStates(bool groupRowSelected, bool pageRowSelected)
{
    return { groupRowSelected, groupRowSelected, pageRowSelected };
}

TGroupMenuState GroupMenuState(const TButtonStates &buttons, bool groupLaunchButtonVisible, int layerTabs,
                               bool checkedTabNearActive)
{
    TGroupMenuState m;
    m.launchSelected = buttons.groupButtons;
    m.launchChecked = groupLaunchButtonVisible;
    m.edit = buttons.groupButtons;
    m.remove = buttons.groupButtons;
    m.changeIcon = buttons.groupButtons;
    m.addAllTabs = layerTabs > 1;
    m.addCheckedTabs = checkedTabNearActive;
    m.duplicate = buttons.groupButtons;
    return m;
}

TPageMenuState PageMenuState(const TButtonStates &buttons, bool pageLaunchButtonVisible, int pageRows, int layerTabs,
                             bool checkedTabNearActive)
{
    TPageMenuState m;
    m.launchSelected = buttons.pageButtons;
    m.launchChecked = pageLaunchButtonVisible;
    m.edit = buttons.pageButtons;
    m.remove = buttons.pageButtons;
    m.changeIcon = buttons.pageButtons;
    m.move = buttons.pageButtons;
    m.startNew = buttons.pageButtons;
    if (pageRows > 0) {
        m.addCurrentTab = true;
        m.addAllTabs = layerTabs > 1;
        m.addCheckedTabs = checkedTabNearActive;
    }
    return m;
}

int RowAfterGroupDelete(int deletedIndex, bool wasLast, int rowsLeft)
{
    if (rowsLeft <= 1 || deletedIndex <= 0)
        return 0;
    if (wasLast || deletedIndex >= rowsLeft)
        return rowsLeft - 1;
    return deletedIndex;
}

int RowAfterPageDelete(int deletedIndex, int rowsLeft)
{
    if (rowsLeft <= 1 || deletedIndex <= 0)
        return 0;
    if (deletedIndex >= rowsLeft)
        return rowsLeft - 1;
    return deletedIndex;
}

} // namespace QGPageRules
