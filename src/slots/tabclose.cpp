/*
 * Works out what closing tabs does to a layer without touching a tab: positions, slots and check
 * marks come in as values, and an index, a plan or menu rows go out. PlanMultiClose walks a copy
 * of the layer and records the closings in the order the caller carries them out. CloseMenuRows
 * uses the two checked-tab tests to decide whether its checked and unchecked rows are offered. No
 * state is kept between calls, so a plan fits just the tab order it was given.
 */
#include "tabclose.h"

#include <climits>

namespace TabClose {

int ActivePositionAfterClose(int position, int countAfter, bool activateLeft)
{
    if (countAfter <= 0)
        return 0;
    if (position < 0)
        position = 0;
    // With tabs at 0 to 2 and position 2 closed, countAfter is 2 and the result is 1, whatever
    // activateLeft says.
    if (position > countAfter - 1)
        return countAfter - 1; // the rightmost tab closed: the new rightmost one
    if (activateLeft)
        return qMax(0, position - 1);
    return position;
}

TMultiClosePlan PlanMultiClose(const QList<TCloseTab> &tabs, int mode, int which, int keepSlot)
{
    TMultiClosePlan plan;
    QList<TCloseTab> layer = tabs;
    if (layer.size() <= 1) {
        plan.activeSlot = layer.isEmpty() ? 0 : layer.first().slot;
        return plan;
    }
    const bool keep = keepSlot != 0;
    const auto isKept = [&](int pos) { return keep && pos >= 0 && pos < layer.size() && layer[pos].slot == keepSlot; };
    const auto qualifies = [which](const TCloseTab &t) {
        return which == kEveryTab || (which == kCheckedTabs && t.checked) || (which == kUncheckedTabs && !t.checked);
    };

    const int rounds = layer.size();
    // A removal pulls the next tab into the same position, so pos follows the tabs passed over and
    // not the round. Slots 5, 3, 8 with kEveryTab and no kept tab: rounds 0 and 1 remove 5 and 3
    // at position 0, and round 2 finds 8 alone and blanks it.
    int kept = 0; // tabs passed over
    int pos = 0;
    int offset = 0;
    bool pastKeep = false;
    int lastSkipped = 0;
    int keepResult = keep ? keepSlot : INT_MAX;
    for (int r = 0; r < rounds; ++r) {
        const bool lastRound = r == rounds - 1;
        bool evaluate = true;
        if (mode == kCloseBefore) {
            pos = kept;
            if (isKept(pos))
                break;
        } else if (mode == kCloseAfter) {
            // Position 0 doubles as "kept tab not found yet", which works because the first tab
            // after it is at 1 or higher.
            if (pos == 0) {
                // Still looking for the kept tab: the tabs up to it stay.
                if (isKept(r))
                    pos = offset = r + 1;
                evaluate = false;
            } else {
                pos = offset + kept;
            }
        } else if (!pastKeep) {
            pos = kept;
            if (isKept(pos)) {
                pos = kept + 1;
                pastKeep = true;
                evaluate = false;
            }
        } else {
            // The kept tab and the tabs passed over fill positions 0 to kept, so the next
            // candidate follows them.
            pos = kept + 1;
        }

        if (evaluate) {
            if (pos < 0 || pos >= layer.size())
                break; // no tab there: the walk ends rather than close a wrong one
            const TCloseTab tab = layer[pos];
            if (qualifies(tab)) {
                plan.closedSlots.append(tab.slot);
                // A lone tab in the last round counts as closed but stays in the layer, which
                // therefore does not run empty.
                if (!(lastRound && layer.size() == 1)) {
                    plan.destroyedSlots.append(tab.slot);
                    layer.removeAt(pos);
                }
            } else {
                if (!keep)
                    lastSkipped = tab.slot;
                ++kept;
            }
        }

        if (lastRound && layer.size() == 1) {
            keepResult = layer.first().slot;
            if (!keep && qualifies(layer.first())) {
                plan.blankedSlot = layer.first().slot;
                keepResult = lastSkipped = layer.first().slot;
            }
            break;
        }
    }
    // Without a kept tab keepResult may still be INT_MAX, and then the last slot passed over wins
    // the comparison.
    if (!keep && lastSkipped != 0 && lastSkipped < keepResult)
        keepResult = lastSkipped;
    plan.activeSlot = keepResult;
    bool present = false;
    // Catches a kept slot that is not in the list and an INT_MAX left standing; the first
    // remaining tab is used then.
    for (const TCloseTab &t : layer)
        present = present || t.slot == keepResult;
    if (!present)
        plan.activeSlot = layer.isEmpty() ? 0 : layer.first().slot;
    return plan;
}

bool CheckedTabsBefore(const QList<bool> &checked, int activePosition)
{
    // A position above 31 counts as out of range even on a longer layer.
    if (checked.size() <= 1 || activePosition <= 0 || activePosition > 31 || activePosition >= checked.size())
        return false;
    for (int i = 0; i < activePosition; ++i)
        if (checked[i])
            return true;
    return false;
}

bool CheckedTabsAfter(const QList<bool> &checked, int activePosition)
{
    const int count = checked.size();
    if (count <= 1 || activePosition < 0 || activePosition > 31 || activePosition >= count - 1)
        return false;
    for (int i = count - 1; i > activePosition; --i)
        if (checked[i])
            return true;
    return false;
}

QList<TCloseMenuRow> CloseMenuRows(const QList<bool> &checked, int activePosition)
{
    QList<TCloseMenuRow> rows;
    rows.append({ QStringLiteral("Close ALL tabs (except this one)"), kMenuCloseAll });
    if (activePosition > 0)
        rows.append({ QStringLiteral("Close all BEFORE this tab"), kMenuCloseBefore });
    if (activePosition < checked.size() - 1)
        rows.append({ QStringLiteral("Close all AFTER this tab"), kMenuCloseAfter });
    // The active tab's own mark does not count here: if it alone is checked, neither row is
    // offered.
    if (CheckedTabsBefore(checked, activePosition) || CheckedTabsAfter(checked, activePosition)) {
        const bool activeChecked = activePosition >= 0 && activePosition < checked.size() && checked[activePosition];
        rows.append({ activeChecked ? QStringLiteral("Close UNCHECKED tabs")
                                    : QStringLiteral("Close UNCHECKED tabs (including this one)"),
                      kMenuCloseUnchecked });
        rows.append({ activeChecked ? QStringLiteral("Close CHECKED tabs (including this one)")
                                    : QStringLiteral("Close CHECKED tabs"),
                      kMenuCloseChecked });
    }
    rows.append({ QStringLiteral("Close this menu"), kMenuCloseMenu });
    return rows;
}

} // namespace TabClose
