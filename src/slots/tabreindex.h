#pragma once

#include "slots/tabmodel.h"

#include <array>

// The position rules of inserting and moving a tab on a layer. Each works from a snapshot of the
// layer's positions taken right before the change (SavedTabIndexes: the slot's position, -9 for
// a slot without a tab on the layer) and corrects the current positions of the other tabs, so
// that the layer keeps its positions 0 to count - 1 without gaps.
namespace TabReindex {

using TSavedIndexes = std::array<int, TabModel::kSlotCount + 1>;

// A tab was inserted at `insertPos` (bAtPos) or right after it (else). Every other tab of the
// layer whose saved position is at or after the insertion point moves one place to the right.
void ForInsertedTab(TabModel::TTabList &tabs, const TSavedIndexes &saved, int layer, int insertPos, bool atPos,
                    int movedSlot);

// A tab moved from `fromPos`; its end position is `toPos` (bToIsNewPos) or `toPos` - 1 (else).
// Moving right, the tabs saved between the old and the end position move one place left;
// moving left, the tabs saved from the end position up to the old one move one place right.
void ForRelocatedTab(TabModel::TTabList &tabs, const TSavedIndexes &saved, int layer, int fromPos, int toPos,
                     bool movedRight, bool toIsNewPos, int movedSlot);

// Where a tab dropped on another tab of the same layer goes, and how the others are corrected.
struct TDropMove
{
    int newPos = 0; // the dropped tab's new position
    int reindexTo = 0; // the `toPos` of ForRelocatedTab
    bool movedRight = false;
    bool toIsNewPos = true;
};
// fromPos: the dropped tab's position; targetPos: the position of the tab dropped on; count: the
// layer's tab count; leftHalf: the drop lay on the target's left half (the dropped tab goes right
// before the target), else right after it.
TDropMove DropOnTab(int fromPos, int targetPos, int count, bool leftHalf);

// A tab dropped on another tab's page glyph or browser takes that tab's place: the target at
// `targetPos` is closed and the dropped tab (from `fromPos`) goes where it was.
TDropMove DropReplacingTab(int fromPos, int targetPos);

} // namespace TabReindex
