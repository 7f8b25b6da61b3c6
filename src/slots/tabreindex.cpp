/*
 * Works out how the positions of a layer's tabs shift around one that is inserted or moved.
 * DropOnTab and DropReplacingTab turn a drop into the new position and the arguments
 * ForRelocatedTab takes. The two For functions choose tabs by saved position but change the
 * current one, and they skip the moved slot, whose own position the caller has to set.
 */
#include "slots/tabreindex.h"

namespace TabReindex {

using TabModel::IsSlot;
using TabModel::kIdle;

void ForInsertedTab(TabModel::TTabList &tabs, const TSavedIndexes &saved, int layer, int insertPos, bool atPos,
                    int movedSlot)
{
    const int first = atPos ? insertPos : insertPos + 1;
    for (TabModel::TTabEntry &tab : tabs) {
        if (!IsSlot(tab.slot) || tab.layer != layer || tab.slot == movedSlot)
            continue;
        const int s = saved[tab.slot];
        if (s != kIdle && s >= first)
            ++tab.tabIndex;
    }
}

void ForRelocatedTab(TabModel::TTabList &tabs, const TSavedIndexes &saved, int layer, int fromPos, int toPos,
                     bool movedRight, bool toIsNewPos, int movedSlot)
{
    // Both forms give the same inclusive end: `toPos` 3 with toIsNewPos false ends at 2.
    const int end = toIsNewPos ? toPos : toPos - 1;
    for (TabModel::TTabEntry &tab : tabs) {
        if (!IsSlot(tab.slot) || tab.layer != layer || tab.slot == movedSlot)
            continue;
        const int s = saved[tab.slot];
        if (s == kIdle)
            continue;
        if (movedRight) {
            if (fromPos < s && s <= end)
                --tab.tabIndex;
        } else if (end <= s && s < fromPos) {
            ++tab.tabIndex;
        }
    }
}

TDropMove DropOnTab(int fromPos, int targetPos, int count, bool leftHalf)
{
    TDropMove move;
    move.movedRight = targetPos > fromPos;
    if (leftHalf) {
        // Moving right, the tab's own departure shifts the target left: from 0 onto 2 gives 1,
        // right before it.
        move.newPos = targetPos > 0 ? (move.movedRight ? targetPos - 1 : targetPos) : 0;
        move.reindexTo = move.newPos;
        move.toIsNewPos = true;
    } else {
        move.newPos = targetPos < count - 1 ? (move.movedRight ? targetPos : targetPos + 1) : count - 1;
        move.reindexTo = move.newPos + 1;
        move.toIsNewPos = false;
    }
    return move;
}

TDropMove DropReplacingTab(int fromPos, int targetPos)
{
    TDropMove move;
    move.movedRight = targetPos > fromPos;
    move.newPos = targetPos < 1 ? 0 : (move.movedRight ? targetPos - 1 : targetPos);
    move.reindexTo = move.newPos;
    move.toIsNewPos = true;
    return move;
}

} // namespace TabReindex
