// The main window's shared controls' host (foundation/controlhost.h): every operation the tab
// button, the browser panel, the favourite button and the hint windows call, each routed to the
// module or window feature that owns it. Operations whose feature is not built yet are stand-ins
// in that module.
#include "browserhost.h"

#include "cleanscreen.h"
#include "floatingpanels.h"
#include "windowhost.h"
#include "windowlayout.h"
#include "favourites/favouritesmodule.h"
#include "foundation/inputhelpers.h"
#include "foundation/windowhelpers.h"
#include "mastertimer.h"
#include "navigation/navigationmodule.h"
#include "pictures/picturesmodule.h"
#include "platform/webbrowser.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>

#include <utility>

namespace {

// Turns the plain widget the shared controls pass around back into the browser control. A null
// pointer or any other kind of widget gives null, so the callers below either test the result or
// hand the null on to a module.
TEmbeddedWB *browserOf(QWidget *wb)
{
    return qobject_cast<TEmbeddedWB *>(wb);
}

} // namespace

// Only stores the window reference and takes over the bundle of peers. No peer is used here,
// because the modules behind them are made after the host; a call through a peer belongs in the
// operations, not in this constructor.
TBrowserHost::TBrowserHost(TWindowHost &window, TBrowserHostPeers peers)
    : Window(window)
    , Peers(std::move(peers))
{
}

// ---- tabs and browser slots ---------------------------------------------------------------------

void TBrowserHost::MakeTabActiveTabAndSetiActivePageNDX(int layer, int slot, bool showTabMoveButtons, bool, bool)
{
    // The last two flags of the interface have no names here and are dropped, so a caller gets the
    // same result whichever values it passes for them.
    Peers.TabSlots->MakeTabActiveTabAndSetiActivePageNDX(layer, slot, showTabMoveButtons);
}

void TBrowserHost::AdjustTabSizesForActiveLayer()
{
    Peers.TabSlots->AdjustTabSizesForActiveLayer();
}

void TBrowserHost::AdjustPageTabSizeProc(int layer, int position)
{
    Peers.TabSlots->AdjustPageTabSizeProc(layer, position);
}

int TBrowserHost::GetNumberOfTabPanelAtActivePageIndexFunc(int layer, int index)
{
    return Peers.TabSlots->GetNumberOfTabPanelAtActivePageIndexFunc(layer, index);
}

void TBrowserHost::Closethistab2Click(QObject *sender)
{
    Peers.TabSlots->Closethistab2Click(sender);
}

void TBrowserHost::HideAllUncheckedTabPanelCheckBoxes()
{
    Peers.TabSlots->HideAllUncheckedTabPanelCheckBoxes();
}

void TBrowserHost::HideAllTabPanelCloseButtons()
{
    Peers.TabSlots->HideAllTabPanelCloseButtons();
}

void TBrowserHost::EnableDisableTabMoveLeftMoveRightButtsBasedOnLayerTabCount()
{
    Peers.TabSlots->EnableDisableTabMoveLeftMoveRightButtsBasedOnLayerTabCount();
}

void TBrowserHost::HidePnlPortableAndResetItsButtonPositions()
{
    Peers.TabSlots->HidePnlPortableAndResetItsButtonPositions();
}

TTabPanel *TBrowserHost::GetTabPanelFromPanelNumFunc(int slot)
{
    return Peers.TabSlots->GetTabPanelFromPanelNumFunc(slot);
}

// Hands the slot's browser out as a plain QWidget. The shared controls give it back to the WB
// operations further down, which cast it again through browserOf.
QWidget *TBrowserHost::GetWBFromPanelNumFunc(int slot)
{
    return Peers.TabSlots->GetWBFromPanelNumFunc(slot);
}

int TBrowserHost::LayerPanelAdjWidthFunc()
{
    return Peers.TabSlots->LayerPanelAdjWidthFunc();
}

void TBrowserHost::TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(int buttonCode)
{
    Peers.TabSlots->TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(buttonCode);
}

bool TBrowserHost::GoFocusTheCurrentWBIfConditionsPermit()
{
    return Peers.TabSlots->GoFocusTheCurrentWBIfConditionsPermit();
}

// The final bool is left unnamed and goes nowhere; the other six arguments reach the navigation
// module in the same order.
void TBrowserHost::NavToURLInCurrentORNextAvailTabifTRUE(bool nextFreeTab, const QString &url, int trustLevel,
                                                        bool rediZevu, const QString &headers, bool tabFlag, bool)
{
    // The navigation module opens addresses in tabs; tabFlag asks the tab to cache the site icon.
    Peers.Navigation->NavToURLInCurrentORNextAvailTabifTRUE(nextFreeTab, url, trustLevel, rediZevu, headers, tabFlag);
}

void TBrowserHost::BeginTabDrag(TTabPanel *tab)
{
    Peers.TabSlots->BeginTabDrag(tab);
}

void TBrowserHost::ShowPopupTabPanel(const QPoint &globalPos)
{
    Peers.TabSlots->ShowPopupTabPanel(globalPos);
}

// Although it is called from a tab's menu, a trust level change belongs to the protection module
// and not to the tab slots.
void TBrowserHost::SwitchPageTrustLevelClick(QAction *item)
{
    Peers.Protection->SwitchPageTrustLevelClick(item);
}

// ---- a slot's web-browser control ---------------------------------------------------------------

void TBrowserHost::SetWBSilent(QWidget *wb, bool silent)
{
    // A widget that is no browser control is passed over without an error, here and in the detach,
    // attach and navigate operations below.
    if (TEmbeddedWB *browser = browserOf(wb))
        browser->Silent = silent;
}

void TBrowserHost::DetachWBEventHandlers(QWidget *wb)
{
    // Takes off every handler at once, so the control raises nothing to the slot until
    // AttachWBEventHandlers is called for it. A caller that detaches has to attach again before it
    // counts on page events or on the trust level.
    if (TEmbeddedWB *browser = browserOf(wb))
        browser->UnbindAllEvents();
}

void TBrowserHost::AttachWBEventHandlers(QWidget *wb)
{
    // Everything the detach took: the page events and the service query that hands the slot's
    // security manager out (without it the page would load with no trust level applied).
    TEmbeddedWB *browser = browserOf(wb);
    if (!browser)
        return;
    Peers.TabSlots->BindPageEvents(browser);
    // Page events are bound to the control itself but the security manager is bound by slot, so
    // the slot is looked up from the browser first. Both calls are needed to undo a detach.
    Peers.TabSlots->BindSecurityManager(Peers.TabSlots->SlotOfBrowser(browser));
}

void TBrowserHost::NavigateWB(QWidget *wb, const QString &url)
{
    if (TEmbeddedWB *browser = browserOf(wb))
        browser->Navigate(url);
}

int TBrowserHost::WBReadyState(QWidget *wb)
{
    const TEmbeddedWB *browser = browserOf(wb);
    // A widget that is no browser reports 0, so a caller waiting for a higher state goes on seeing
    // it as not ready.
    return browser ? browser->ReadyState() : 0;
}

QString TBrowserHost::WBLocationURL(QWidget *wb)
{
    const TEmbeddedWB *browser = browserOf(wb);
    return browser ? browser->LocationURL() : QString();
}

bool TBrowserHost::WBHasDocument(QWidget *wb)
{
    const TEmbeddedWB *browser = browserOf(wb);
    // The document is judged by the address alone: an empty address means no document, and a
    // non-empty one counts even while its page is still loading.
    return browser && !browser->LocationURL().isEmpty();
}

bool TBrowserHost::WBDocumentHasFocus(QWidget *wb)
{
    // The page has the keyboard focus when the focused widget is the control or lies inside it
    // (the engine's view of the document).
    const TEmbeddedWB *browser = browserOf(wb);
    const QWidget *focused = QApplication::focusWidget();
    // isAncestorOf is false for a widget compared with itself, hence the separate equality test.
    // When no widget of the application has the focus, focusWidget gives null and the answer is
    // false.
    return browser && focused && (focused == browser || browser->isAncestorOf(focused));
}

// ---- navigation ---------------------------------------------------------------------------------

void TBrowserHost::Go(QWidget *wb, const QString &url, const QString &flags, const QString &frameName,
                     const QString &headers)
{
    // The module's Go takes one string more than the host's, between the frame name and the
    // headers; it is passed empty. The cast may give null, which is handed on as it is.
    Peers.Navigation->Go(browserOf(wb), url, flags, frameName, QString(), headers);
}

bool TBrowserHost::ParseTimerRunning()
{
    return Peers.Navigation->ParseTimerRunning();
}

void TBrowserHost::GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled()
{
    Peers.Navigation->GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled();
}

// ---- protection ---------------------------------------------------------------------------------

void TBrowserHost::DisableScriptsJavaActiveXThisWB(QWidget *wb)
{
    // The three protection operations pass the cast result on without testing it, so for a widget
    // that is no browser the module receives null and decides what to do.
    Peers.Protection->DisableScriptsJavaActiveXThisWB(browserOf(wb));
}

void TBrowserHost::AdjustScriptsJavaActiveXonWBforTrustLevel(QWidget *wb, int trustLevel)
{
    Peers.Protection->AdjustScriptsJavaActiveXonWBforTrustLevel(browserOf(wb), trustLevel);
}

void TBrowserHost::NeutralizeSelectedWindowAndDocumentEventHandlers(QWidget *wb, bool bForceJungleSafe, bool bNotATab,
                                                                   int iTrustLevel)
{
    Peers.Protection->NeutralizeSelectedWindowAndDocumentEventHandlers(browserOf(wb), bForceJungleSafe, bNotATab,
                                                                 iTrustLevel);
}

// ---- favourites and the address bar -------------------------------------------------------------

void TBrowserHost::ChangeEditAddressWidthProcPerbtnRSSVisibility(int width, bool rssVisible)
{
    Peers.Favourites->ChangeEditAddressWidthProcPerbtnRSSVisibility(width, rssVisible);
}

void TBrowserHost::ShowHideFavButtonsChecksForOnOffFlags(bool show)
{
    Peers.Favourites->ShowHideFavButtonsChecksForOnOffFlags(show);
}

void TBrowserHost::ClearAndReloadGFXIconSelector()
{
    Peers.Favourites->ClearAndReloadGFXIconSelector();
}

bool TBrowserHost::IsGFXIconSelectEmpty()
{
    return Peers.Favourites->IsGFXIconSelectEmpty();
}

void TBrowserHost::FavButtonPanelMouseDown(QObject *sender, Qt::MouseButton button)
{
    Peers.Favourites->FavButtonPanelMouseDown(sender, button);
}

QString TBrowserHost::AddressBarText()
{
    return Peers.Favourites->AddressBarText();
}

void TBrowserHost::ClearAddressBarAndShowDefaultIcon()
{
    Peers.Favourites->ClearAddressBarAndShowDefaultIcon();
}

// ---- pictures -----------------------------------------------------------------------------------

QString TBrowserHost::ChewUpURLandSpitOutThumbNameFunc(const QString &url)
{
    return Peers.Pictures->ChewUpURLandSpitOutThumbNameFunc(url);
}

bool TBrowserHost::PictureCaptureOnHover()
{
    return Peers.Pictures->PictureCaptureOnHover();
}

// ---- the main window: its layout, clean screen, floating panels and master timer ----------------

bool TBrowserHost::MaxWorkspaceOn()
{
    return Peers.Layout->MaxWorkspaceOn();
}

void TBrowserHost::ShowOrHideExtraControlPanelButtons(bool show, int code)
{
    // The layout reads these two arguments as "the mouse is moving" and the pointer's x position,
    // not as a show flag and a code. The matching call for the bottom panel goes to the clean
    // screen feature instead.
    Peers.Layout->ShowOrHideExtraControlPanelButtons(show, code);
}

void TBrowserHost::ShowOrHideExtraBottomPanelButtons(bool show, int code)
{
    Peers.CleanScreen->ShowOrHideExtraBottomPanelButtons(show, code);
}

void TBrowserHost::SetNeutralImageButtonsTop()
{
    Peers.FloatingPanels->SetNeutralImageButtonsTop();
}

void TBrowserHost::HideUtilityPanelsAndRepaintIfNeeded(QWidget *panelToKeep, bool hideAll)
{
    Peers.FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(panelToKeep, hideAll);
}

void TBrowserHost::EnableTimerTHXIfTrue(bool enable)
{
    // The master timer keeps its work in sub-objects: this switch sits in thx, while the modeless
    // flag and the logo reset below sit in bracket.
    Peers.MasterTimer->thx.EnableTimerTHXIfTrue(enable);
}

void TBrowserHost::WriteSupplementalModelessFlag(bool modeless)
{
    Peers.MasterTimer->bracket.WriteSupplementalModelessFlag(modeless);
}

void TBrowserHost::ResetToCorvalLogoIfNotShowing(bool flag)
{
    Peers.MasterTimer->bracket.ResetToCorvalLogoIfNotShowing(flag);
}

bool TBrowserHost::ApplicationActive()
{
    // Asks about the application as a whole, so it stays true while another window of the same
    // program, such as a dialog, is the active one.
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

QPoint TBrowserHost::CursorPos()
{
    // The position is in global screen coordinates, the same kind FindTopmostControlAtPos expects,
    // so the result can be passed straight to it.
    return QCursor::pos();
}

QWidget *TBrowserHost::FindTopmostControlAtPos(const QPoint &globalPos)
{
    // The leading :: is needed because this method hides the free function of the same name. The
    // search starts from the main window, which the caller does not have to know.
    return ::FindTopmostControlAtPos(&Window.Window(), globalPos);
}

// The method and the free function share both name and parameter, so without the leading :: in the
// body the method would call itself without end.
void TBrowserHost::DelayAndProcessAppMessagesForNMilliseconds(int ms)
{
    ::DelayAndProcessAppMessagesForNMilliseconds(ms);
}
