/*
 * Holds a table of values that the main window's state takes at creation, and the code that writes
 * one row of it into a given window. A row pairs a function that finds a variable in a TfrmBrowser
 * with the value to store, so the table itself is bound to no window. BrowserStartValues() hands
 * out the table, and ApplyStartValue() takes one row, the window and the current time. Rows reach
 * into modules such as MasterTimer, TabSlots and Pictures through pointers, so those modules must
 * exist before the rows are applied.
 */
#include "browserstartvalues.h"

#include "browserwindow.h"
#include "downloads/downloadsmodule.h"
#include "downloads/mediamodule.h"
#include "favourites/favouritesmodule.h"
#include "foundation/startupglobals.h"
#include "groups/groupsmodule.h"
#include "mainwindow/mastertimer.h"
#include "minibrowser/minibrowsermodule.h"
#include "navigation/navigationmodule.h"
#include "news/newsmodule.h"
#include "pictures/picturesmodule.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"

namespace {

// A variable of the window itself (or of one of the parts it is made of).
template<class C, class T>
std::function<TStartRef(TfrmBrowser &)> at(T C::*member)
{
    return [member](TfrmBrowser &b) -> TStartRef { return &(static_cast<C &>(b).*member); };
}

} // namespace

// The table is a function-local static: the first call builds it, and later calls return the same
// object by reference. Building it touches no window, because the lambdas run only when a row is
// applied.
const std::vector<TStartValue> &BrowserStartValues()
{
    using B = TfrmBrowser;
    // The C++ type of a value matters, as it picks the variant alternative: 1.0 is stored as a
    // double, true as a bool, and TNowOffset as a stamp relative to the creation time. No two rows
    // name the same variable, so their order is free; a new row should keep it that way. Some
    // values are only a first setting: iPostStartupTicksLeft begins at 20000, RunStartupStage1()
    // sets it to 30, and RunStartupStage2() leaves it at -9.
    static const std::vector<TStartValue> table = {
        // The start-up is not over yet; the first stage runs once; the first visible tick is
        // skipped.
        { "iPostStartupTicksLeft", [](B &b) -> TStartRef { return &b.Marks.iPostStartupTicksLeft; }, 20000 },
        { "bStartupStage1Pending", [](B &b) -> TStartRef { return &b.MasterTimer->state.bStartupStage1Pending; },
          true },
        { "bSkipFirstVisibleTick", [](B &b) -> TStartRef { return &b.MasterTimer->state.bSkipFirstVisibleTick; },
          true },
        { "bMultiLoadComplete", [](B &b) -> TStartRef { return &b.Run.bMultiLoadComplete; }, true },
        { "bLeftButtonUp", [](B &b) -> TStartRef { return &b.Marks.bLeftButtonUp; }, true },
        { "bTitleBarActive", [](B &b) -> TStartRef { return &b.Marks.bTitleBarActive; }, true },
        // Menus offer all three trust levels.
        { "bTrustedModeOffered", [](B &b) -> TStartRef { return &b.TabStrip.bTrustedModeOffered; }, true },
        { "bCautiousModeOffered", [](B &b) -> TStartRef { return &b.TabStrip.bCautiousModeOffered; }, true },
        { "bJungleModeOffered", [](B &b) -> TStartRef { return &b.TabStrip.bJungleModeOffered; }, true },
        { "iBrowsePopTrustLevel", [](B &b) -> TStartRef { return &b.MiniBrowser->iBrowsePopTrustLevel; }, 1 },
        { "iActivePopTrustLevel", [](B &b) -> TStartRef { return &b.MiniBrowser->iActivePopTrustLevel; }, 1 },
        // The caption height counts as 29 until the metrics are read.
        { "iCaptionHeightMetric", [](B &b) -> TStartRef { return &b.TitleBar->iCaptionHeightMetric; }, 29 },
        { "bHookReattachIdle", [](B &b) -> TStartRef { return &b.MasterTimer->state.bHookReattachIdle; }, true },
        { "bTabHistIsBack", [](B &b) -> TStartRef { return &b.TabSlots->bTabHistIsBack; }, true },
        { "fSessionZoom", [](B &b) -> TStartRef { return &b.Marks.fSessionZoom; }, 1.0 },
        { "bPicStoreShellControlsPending", [](B &b) -> TStartRef { return &b.Pictures->bPicStoreShellControlsPending; },
          true },
        { "bShowPnlPortable", [](B &b) -> TStartRef { return &b.TabSlots->bShowPnlPortable; }, true },
        { "iScreenLogPixelsY", [](B &b) -> TStartRef { return &b.Metrics.iScreenLogPixelsY; }, 96 },
        // The one-time popup permission counts as expired; the first address-bar focus request
        // is not held back.
        { "dwAllow1PopupTick", [](B &b) -> TStartRef { return &b.MasterTimer->state.dwAllow1PopupTick; },
          TNowOffset { -5001 } },
        { "dwAddressBarFocusTick", [](B &b) -> TStartRef { return &b.Favourites->dwAddressBarFocusTick; },
          TNowOffset { -1000 } },
        { "iFavButtonColor", [](B &b) -> TStartRef { return &b.FavButtons.iFavButtonColor; }, 0xFDF3E3 },
        { "iNextNewsCheckSecs", [](B &b) -> TStartRef { return &b.MasterTimer->state.iNextNewsCheckSecs; }, 120 },
        { "iBackMenuSelected", [](B &b) -> TStartRef { return &b.TabSlots->iBackMenuSelected; }, -1 },
        { "iFwdMenuSelected", [](B &b) -> TStartRef { return &b.TabSlots->iFwdMenuSelected; }, -1 },
        { "iHistListSelected", [](B &b) -> TStartRef { return &b.Favourites->iHistListSelected; }, -1 },
        { "sBackMenuMarker", [](B &b) -> TStartRef { return &b.TabSlots->sBackMenuMarker; }, QStringLiteral("zZz") },
        { "sFwdMenuMarker", [](B &b) -> TStartRef { return &b.TabSlots->sFwdMenuMarker; }, QStringLiteral("zZz") },
        { "iSavedBigBottomHeight", [](B &b) -> TStartRef { return &b.Layout->iSavedBigBottomHeight; }, 89 },
        { "iPageMouseMoveIntervalMs", [](B &b) -> TStartRef { return &b.Navigation->iPageMouseMoveIntervalMs; }, 50 },
        { "iMinSizeState", [](B &b) -> TStartRef { return &b.Layout->iMinSizeState; }, 999 },
        { "iThumbPostingHoldMs", [](B &b) -> TStartRef { return &b.Pictures->iThumbPostingHoldMs; }, 60000 },
        { "iVisHistStripHeight", [](B &b) -> TStartRef { return &b.Pictures->iVisHistStripHeight; }, 44 },
        { "iVisHistStripStep", [](B &b) -> TStartRef { return &b.Pictures->iVisHistStripStep; }, 12 },
        // The one-time volume test of newer platforms, a minute after the start.
        { "dwVolumeTestDueTick", [](B &b) -> TStartRef { return &b.MasterTimer->state.dwVolumeTestDueTick; },
          TNowOffset { 60000 } },
        { "bVolumeTestDone", [](B &b) -> TStartRef { return &b.MasterTimer->state.bVolumeTestDone; }, false },
        // Further start values of other features' state.
        { "iTabRowButtonState[0]", [](B &b) -> TStartRef { return &b.TabSlots->iTabRowButtonState[0]; }, 2 },
        { "iTabRowButtonState[1]", [](B &b) -> TStartRef { return &b.TabSlots->iTabRowButtonState[1]; }, 2 },
        { "iTabRowButtonState[2]", [](B &b) -> TStartRef { return &b.TabSlots->iTabRowButtonState[2]; }, 2 },
        { "iLayerBitmapSwapValue", [](B &b) -> TStartRef { return &b.TabSlots->iLayerBitmapSwapValue; }, 250 },
        { "iSearchBoxWidthReserve", [](B &b) -> TStartRef { return &b.Favourites->iSearchBoxWidthReserve; }, 59 },
        { "bVisHistStripFlag1", [](B &b) -> TStartRef { return &b.Pictures->bVisHistStripFlag1; }, true },
        { "bVisHistStripFlag2", [](B &b) -> TStartRef { return &b.Pictures->bVisHistStripFlag2; }, true },
        { "iThumbHoverValue", [](B &b) -> TStartRef { return &b.Pictures->iThumbHoverValue; }, 20 },
        { "iHookMouseOffsetX", [](B &b) -> TStartRef { return &b.State.iHookMouseOffsetX; }, 100 },
        { "iHookMouseOffsetY", [](B &b) -> TStartRef { return &b.State.iHookMouseOffsetY; }, 100 },
        { "iTitleMargin", [](B &b) -> TStartRef { return &b.TitleBar->iTitleMargin; }, 170 },
    };
    return table;
}

// The outer visit finds the type of the variable, the inner one the type of the value. A pairing
// that no branch accepts stores nothing and reports nothing, so a row with the wrong kind of value
// leaves its variable as it was. nowMs has to come from the clock behind monotonicMs(), since
// stage 2 writes dwVolumeTestDueTick from that clock too.
void ApplyStartValue(TfrmBrowser &browser, const TStartValue &row, qint64 nowMs)
{
    // The lookup runs against this window and yields a pointer into it; row.name plays no part.
    const TStartRef target = row.ref(browser);
    std::visit(
        [&](auto *variable) {
            using V = std::remove_pointer_t<decltype(variable)>;
            // Both lambdas are compiled for every pairing of the five variable types with the five
            // value types, 25 in all. That is why the tests below are if constexpr: with a plain
            // if, storing a QString in an int would have to compile as well.
            std::visit(
                [&](const auto &value) {
                    using D = std::decay_t<decltype(value)>;
                    // With nowMs at 100000, the offset -5001 stores 94999, a moment already past,
                    // and the offset 60000 stores 160000, a minute ahead.
                    if constexpr (std::is_same_v<D, TNowOffset>) {
                        // Only a qint64 variable takes a stamp; for the other variable types the
                        // row has no effect.
                        if constexpr (std::is_same_v<V, qint64>)
                            *variable = nowMs + value.ms;
                    } else if constexpr (std::is_same_v<V, QString>) {
                        // Text goes only into text variables. The last branch converts between the
                        // number types, so an int value may fill an int or a qint64, while a text
                        // value meant for a number matches no branch and is dropped.
                        if constexpr (std::is_same_v<D, QString>)
                            *variable = value;
                    } else if constexpr (!std::is_same_v<D, QString>) {
                        *variable = static_cast<V>(value);
                    }
                },
                row.value);
        },
        target);
}
