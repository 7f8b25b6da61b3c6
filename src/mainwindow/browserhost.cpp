// The main window as the shared controls' host (foundation/controlhost.h): every operation the
// tab button, the browser panel, the favourite button and the hint windows call, each routed to
// the module that owns it. Operations whose feature is not built yet are stand-ins in that
// module; the frame's own unbuilt parts are stand-ins here.
#include "browserwindow.h"
#include "offlinemode.h"

#include "browsertimerjobs.h"
#include "favourites/favouritesmodule.h"
#include "foundation/inputhelpers.h"
#include "foundation/imgbtn.h"
#include "foundation/standin.h"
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

namespace {

TEmbeddedWB *browserOf(QWidget *wb)
{
    return qobject_cast<TEmbeddedWB *>(wb);
}

} // namespace

// ---- tabs and browser slots ---------------------------------------------------------------------

void TfrmBrowser::MakeTabActiveTabAndSetiActivePageNDX(int layer, int slot, bool showTabMoveButtons, bool, bool)
{
    TabSlots->MakeTabActiveTabAndSetiActivePageNDX(layer, slot, showTabMoveButtons);
}

void TfrmBrowser::AdjustTabSizesForActiveLayer()
{
    TabSlots->AdjustTabSizesForActiveLayer();
}

void TfrmBrowser::AdjustPageTabSizeProc(int layer, int position)
{
    TabSlots->AdjustPageTabSizeProc(layer, position);
}

int TfrmBrowser::GetNumberOfTabPanelAtActivePageIndexFunc(int layer, int index)
{
    return TabSlots->GetNumberOfTabPanelAtActivePageIndexFunc(layer, index);
}

void TfrmBrowser::Closethistab2Click(QObject *sender)
{
    TabSlots->Closethistab2Click(sender);
}

void TfrmBrowser::HideAllUncheckedTabPanelCheckBoxes()
{
    TabSlots->HideAllUncheckedTabPanelCheckBoxes();
}

void TfrmBrowser::HideAllTabPanelCloseButtons()
{
    TabSlots->HideAllTabPanelCloseButtons();
}

void TfrmBrowser::EnableDisableTabMoveLeftMoveRightButtsBasedOnLayerTabCount()
{
    TabSlots->EnableDisableTabMoveLeftMoveRightButtsBasedOnLayerTabCount();
}

void TfrmBrowser::HidePnlPortableAndResetItsButtonPositions()
{
    TabSlots->HidePnlPortableAndResetItsButtonPositions();
}

TTabPanel *TfrmBrowser::GetTabPanelFromPanelNumFunc(int slot)
{
    return TabSlots->GetTabPanelFromPanelNumFunc(slot);
}

QWidget *TfrmBrowser::GetWBFromPanelNumFunc(int slot)
{
    return TabSlots->GetWBFromPanelNumFunc(slot);
}

int TfrmBrowser::LayerPanelAdjWidthFunc()
{
    return TabSlots->LayerPanelAdjWidthFunc();
}

void TfrmBrowser::TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(int buttonCode)
{
    TabSlots->TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(buttonCode);
}

bool TfrmBrowser::GoFocusTheCurrentWBIfConditionsPermit()
{
    return TabSlots->GoFocusTheCurrentWBIfConditionsPermit();
}

void TfrmBrowser::NavToURLInCurrentORNextAvailTabifTRUE(bool nextFreeTab, const QString &url, int trustLevel,
                                                        bool rediZevu, const QString &headers, bool tabFlag, bool)
{
    // The navigation module opens addresses in tabs; tabFlag asks the tab to cache the site icon.
    Navigation->NavToURLInCurrentORNextAvailTabifTRUE(nextFreeTab, url, trustLevel, rediZevu, headers, tabFlag);
}

void TfrmBrowser::BeginTabDrag(TTabPanel *tab)
{
    TabSlots->BeginTabDrag(tab);
}

void TfrmBrowser::ShowPopupTabPanel(const QPoint &globalPos)
{
    TabSlots->ShowPopupTabPanel(globalPos);
}

void TfrmBrowser::SwitchPageTrustLevelClick(QAction *item)
{
    Protection->SwitchPageTrustLevelClick(item);
}

// ---- a slot's web-browser control ---------------------------------------------------------------

void TfrmBrowser::SetWBSilent(QWidget *wb, bool silent)
{
    if (TEmbeddedWB *browser = browserOf(wb))
        browser->Silent = silent;
}

void TfrmBrowser::DetachWBEventHandlers(QWidget *wb)
{
    if (TEmbeddedWB *browser = browserOf(wb))
        browser->UnbindAllEvents();
}

void TfrmBrowser::AttachWBEventHandlers(QWidget *wb)
{
    // Everything the detach took: the page events and the service query that hands the slot's
    // security manager out (without it the page would load with no trust level applied).
    TEmbeddedWB *browser = browserOf(wb);
    if (!browser)
        return;
    TabSlots->BindPageEvents(browser);
    TabSlots->BindSecurityManager(TabSlots->SlotOfBrowser(browser));
}

void TfrmBrowser::NavigateWB(QWidget *wb, const QString &url)
{
    if (TEmbeddedWB *browser = browserOf(wb))
        browser->Navigate(url);
}

int TfrmBrowser::WBReadyState(QWidget *wb)
{
    const TEmbeddedWB *browser = browserOf(wb);
    return browser ? browser->ReadyState() : 0;
}

QString TfrmBrowser::WBLocationURL(QWidget *wb)
{
    const TEmbeddedWB *browser = browserOf(wb);
    return browser ? browser->LocationURL() : QString();
}

bool TfrmBrowser::WBHasDocument(QWidget *wb)
{
    const TEmbeddedWB *browser = browserOf(wb);
    return browser && !browser->LocationURL().isEmpty();
}

bool TfrmBrowser::WBDocumentHasFocus(QWidget *wb)
{
    // The page has the keyboard focus when the focused widget is the control or lies inside it
    // (the engine's view of the document).
    const TEmbeddedWB *browser = browserOf(wb);
    const QWidget *focused = QApplication::focusWidget();
    return browser && focused && (focused == browser || browser->isAncestorOf(focused));
}

// ---- navigation ---------------------------------------------------------------------------------

void TfrmBrowser::Go(QWidget *wb, const QString &url, const QString &flags, const QString &frameName,
                     const QString &headers)
{
    Navigation->Go(browserOf(wb), url, flags, frameName, QString(), headers);
}

bool TfrmBrowser::ParseTimerRunning()
{
    return Navigation->ParseTimerRunning();
}

void TfrmBrowser::GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled()
{
    Navigation->GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled();
}

// ---- protection ---------------------------------------------------------------------------------

void TfrmBrowser::DisableScriptsJavaActiveXThisWB(QWidget *wb)
{
    Protection->DisableScriptsJavaActiveXThisWB(browserOf(wb));
}

void TfrmBrowser::AdjustScriptsJavaActiveXonWBforTrustLevel(QWidget *wb, int trustLevel)
{
    Protection->AdjustScriptsJavaActiveXonWBforTrustLevel(browserOf(wb), trustLevel);
}

void TfrmBrowser::NeutralizeSelectedWindowAndDocumentEventHandlers(QWidget *wb, bool bForceJungleSafe, bool bNotATab,
                                                                   int iTrustLevel)
{
    Protection->NeutralizeSelectedWindowAndDocumentEventHandlers(browserOf(wb), bForceJungleSafe, bNotATab,
                                                                 iTrustLevel);
}

// ---- favourites and the address bar -------------------------------------------------------------

void TfrmBrowser::ChangeEditAddressWidthProcPerbtnRSSVisibility(int width, bool rssVisible)
{
    Favourites->ChangeEditAddressWidthProcPerbtnRSSVisibility(width, rssVisible);
}

void TfrmBrowser::ShowHideFavButtonsChecksForOnOffFlags(bool show)
{
    Favourites->ShowHideFavButtonsChecksForOnOffFlags(show);
}

void TfrmBrowser::ClearAndReloadGFXIconSelector()
{
    Favourites->ClearAndReloadGFXIconSelector();
}

bool TfrmBrowser::IsGFXIconSelectEmpty()
{
    return Favourites->IsGFXIconSelectEmpty();
}

void TfrmBrowser::FavButtonPanelMouseDown(QObject *sender, Qt::MouseButton button)
{
    Favourites->FavButtonPanelMouseDown(sender, button);
}

QString TfrmBrowser::AddressBarText()
{
    return Favourites->AddressBarText();
}

void TfrmBrowser::ClearAddressBarAndShowDefaultIcon()
{
    Favourites->ClearAddressBarAndShowDefaultIcon();
}

// ---- pictures -----------------------------------------------------------------------------------

QString TfrmBrowser::ChewUpURLandSpitOutThumbNameFunc(const QString &url)
{
    return Pictures->ChewUpURLandSpitOutThumbNameFunc(url);
}

bool TfrmBrowser::PictureCaptureOnHover()
{
    return Pictures->PictureCaptureOnHover();
}

// ---- this window's own: the master timer's parts and the frame -----------------------------------

void TfrmBrowser::EnableTimerTHXIfTrue(bool enable)
{
    MasterTimer->thx.EnableTimerTHXIfTrue(enable);
}

void TfrmBrowser::WriteSupplementalModelessFlag(bool modeless)
{
    MasterTimer->bracket.WriteSupplementalModelessFlag(modeless);
}

void TfrmBrowser::ResetToCorvalLogoIfNotShowing(bool flag)
{
    MasterTimer->bracket.ResetToCorvalLogoIfNotShowing(flag);
}

bool TfrmBrowser::ApplicationActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

QPoint TfrmBrowser::CursorPos()
{
    return QCursor::pos();
}

QWidget *TfrmBrowser::FindTopmostControlAtPos(const QPoint &globalPos)
{
    return ::FindTopmostControlAtPos(this, globalPos);
}

void TfrmBrowser::DelayAndProcessAppMessagesForNMilliseconds(int ms)
{
    ::DelayAndProcessAppMessagesForNMilliseconds(ms);
}

// --- The tabs' (src/slots) window operations.

bool TfrmBrowser::IsGlobalOffline()
{
    return TimerJobs && TimerJobs->IsGlobalOffline();
}

// The shared button handler: the back and forward lists' buttons go to the tabs, the ad
// blocker's commands to the protection code; any other sender is not built yet.
void TfrmBrowser::btnGenericButtonClick(QObject *sender)
{
    // The back and forward lists' drop-down buttons drop the active tab's list.
    if (sender == ToolsFrame.btnBackHistory || sender == ToolsFrame.btnFwdHistory) {
        TabSlots->ShowTabSpecificBackOrFwdHistory(sender, sender == ToolsFrame.btnBackHistory);
        return;
    }
    // The ad blocker's commands (its menu entries and the whitelist's buttons).
    if (Protection && Protection->AdBlockerButtonClick(sender))
        return;
    CVN_STANDIN("main window", "btnGenericButtonClick");
}

bool TfrmBrowser::WorkingOffline()
{
    return Offline->WorkingOffline();
}

void TfrmBrowser::WorkOffline1Click(QObject *sender)
{
    Offline->WorkOffline1Click(sender);
}
