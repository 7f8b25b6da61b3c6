// Making a slot's objects (browser panel, web-browser control, security manager, icon holder and
// tab button), binding the browser's events, the slots prepared at start-up and the start page.
#include "tabslotsmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/messagedlg.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/wbpanel.h"
#include "foundation/windowupdatelock.h"
#include "foundation/imgbtn.h"
#include "foundation/guardedstep.h"
#include "foundation/mastertimerport.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "platform/webbrowser.h"
#include "platform/websecurity.h"
#include "protection/protectionport.h"
#include "slots/tablayout.h"

#include <QLabel>
#include <QLineEdit>

#include <utility>

using namespace TabModel;

namespace {

// Options of the page host's user interface that every slot browser gets (the platform's
// DOCHOSTUIFLAG values; the engine records them).
constexpr quint32 DOCHOSTUIFLAG_DISABLE_HELP_MENU = 0x00000002;
constexpr quint32 DOCHOSTUIFLAG_URL_ENCODING_ENABLE_UTF8 = 0x00002000;
constexpr quint32 DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE = 0x00004000;
constexpr quint32 DOCHOSTUIFLAG_ENABLE_INPLACE_NAVIGATION = 0x00010000;
constexpr quint32 DOCHOSTUIFLAG_THEME = 0x00040000;
constexpr quint32 DOCHOSTUIFLAG_NOPICS = 0x00100000;
constexpr quint32 DOCHOSTUIFLAG_LOCAL_MACHINE_ACCESS_CHECK = 0x00800000;
constexpr quint32 DOCHOSTUIFLAG_DISABLE_UNTRUSTEDPROTOCOL = 0x01000000;
constexpr quint32 kSlotUserInterfaceOptions = DOCHOSTUIFLAG_DISABLE_HELP_MENU | DOCHOSTUIFLAG_URL_ENCODING_ENABLE_UTF8 |
    DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE | DOCHOSTUIFLAG_ENABLE_INPLACE_NAVIGATION | DOCHOSTUIFLAG_THEME |
    DOCHOSTUIFLAG_NOPICS | DOCHOSTUIFLAG_LOCAL_MACHINE_ACCESS_CHECK | DOCHOSTUIFLAG_DISABLE_UNTRUSTEDPROTOCOL;

} // namespace

int TTabSlotsModule::DefaultTrustLevel() const
{
    const int level = Controls.btnSetSecurityMode ? Controls.btnSetSecurityMode->Tag() : 0;
    return level == 1 || level == 3 || level == 5 ? level : 3;
}

void TTabSlotsModule::EnsureTabIconImage(int iSlot)
{
    if (!IsSlot(iSlot) || Slot[iSlot].TabIconImage)
        return;
    auto *image = new TImage(Controls.pnlControls ? static_cast<QWidget *>(Controls.pnlControls) : &Window.Window());
    image->setObjectName(QStringLiteral("TabIconImage%1").arg(iSlot));
    image->resize(17, 17);
    image->hide();
    Slot[iSlot].TabIconImage = image;
}

void TTabSlotsModule::ApplyBrowserSettings(TEmbeddedWB *wb, bool isNew)
{
    // Filling the panel comes with the parenting (TWBPanel::setBrowser).
    const int slot = wb->property("corvalonSlot").toInt();
    wb->Tag = slot; // undoes a retirement mark
    if (isNew) {
        wb->SetRegisterAsDropTarget(true);
        wb->RegisterAsBrowser = true;
    }
    wb->setFocusPolicy(Qt::StrongFocus);
    GuardedStep([&] { wb->Silent = false; });
    // The option sets are only ever added to: switches that a trust level left in a re-used
    // browser stay.
    wb->DownloadOptions |= DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS;
    wb->UserInterfaceOptions |= kSlotUserInterfaceOptions;
}

TSecurityManager *TTabSlotsModule::CreateSecurityManager(int slot)
{
    auto manager = std::make_unique<TSecurityManager>(SecurityManagerName(slot));
    manager->UrlPolicy.ActiveX = URLPOLICY_DISALLOW;
    manager->UrlPolicy.CrossDomainData = URLPOLICY_DISALLOW;
    manager->UrlPolicy.JavaPermissions = URLPOLICY_JAVA_PROHIBIT;
    manager->UrlPolicy.Scripts = URLPOLICY_DISALLOW;
    manager->UrlPolicy.SubmitForms = URLPOLICY_DISALLOW;
    Slot[slot].SecurityManager = std::move(manager);
    BindSecurityManager(slot);
    return Slot[slot].SecurityManager.get();
}

void TTabSlotsModule::BindSecurityManager(int slot)
{
    TSecurityManager *manager = IsSlot(slot) ? Slot[slot].SecurityManager.get() : nullptr;
    if (!manager)
        return;
    // The peer, not the object: the protection module may be made after this one.
    const TPeer<TProtectionPort> protection = Protection;
    const auto handler = [protection, slot](TSecurityManager *, const QString &url, quint32 action, quint8 *pPolicy,
                                            quint32 cbPolicy, const quint8 *, quint32, quint32, quint32,
                                            quint32 *pdwOutFlags) -> HRESULT {
        if (!protection)
            return WebResult::DefaultAction;
        return protection->SecurityManagerProcessUrlAction(slot, url, action, pPolicy, cbPolicy, pdwOutFlags);
    };
    manager->OnProcessUrlAction = handler;
    manager->OnProcessUrlActionEx = handler;
    manager->OnProcessUrlActionEx2 = handler;
    if (TEmbeddedWB *wb = Slot[slot].EWB) {
        wb->OnQueryService = [protection, slot](TEmbeddedWB *, const QUuid &rsid, const QUuid &iid,
                                                TServiceObject &obj) -> HRESULT {
            if (!protection)
                return WebResult::NoInterface;
            return protection->EWBQueryService(slot, rsid, iid, obj);
        };
    }
}

void TTabSlotsModule::UnbindSecurityManager(int slot)
{
    TSecurityManager *manager = IsSlot(slot) ? Slot[slot].SecurityManager.get() : nullptr;
    if (!manager)
        return;
    manager->OnProcessUrlAction = nullptr;
    manager->OnProcessUrlActionEx = nullptr;
    manager->OnProcessUrlActionEx2 = nullptr;
}

void TTabSlotsModule::BindPageEvents(TEmbeddedWB *wb)
{
    if (!wb)
        return;
    TNavigationPort *nav = Navigation.get();
    if (!nav)
        return;
    wb->OnCommandStateChange = [nav](TEmbeddedWB *s, int c, bool e) { nav->anyWBCommandStateChange(s, c, e); };
    wb->OnScriptError = [nav](TEmbeddedWB *s, const QString &line, const QString &ch, const QString &code,
                              const QString &message, const QString &url, bool &cont,
                              bool &show) { nav->anyWBScriptError(s, line, ch, code, message, url, cont, show); };
    wb->OnBeforeNavigate2 = [nav](TEmbeddedWB *s, const TWebDispatch &d, const QString &url, const QVariant &flags,
                                  const QString &target, const QByteArray &post, const QString &headers, bool &cancel) {
        nav->anyWBBeforeNavigate2(s, d, url, flags, target, post, headers, cancel);
    };
    wb->OnWindowClosing = [nav](TEmbeddedWB *s, bool child, bool &cancel) {
        nav->anyWBWindowClosing(s, child, cancel);
    };
    wb->OnNavigateComplete2 = [nav](TEmbeddedWB *s, const TWebDispatch &d, const QString &url) {
        nav->anyWBNavigateComplete2(s, d, url);
    };
    wb->OnDocumentComplete = [nav](TEmbeddedWB *s, const TWebDispatch &d, const QString &url) {
        nav->anyWBDocumentComplete(s, d, url);
    };
    wb->OnEnableModeless = [nav](TEmbeddedWB *s, bool enable) { return nav->anyWBEnableModeless(s, enable); };
    wb->OnProgressChange = [nav](TEmbeddedWB *s, int p, int max) { nav->anyWBProgressChange(s, p, max); };
    wb->OnSetSecureLockIcon = [nav](TEmbeddedWB *s, int icon) { nav->anyWBSetSecureLockIcon(s, icon); };
    wb->OnStatusTextChange = [nav](TEmbeddedWB *s, const QString &text) { nav->anyWBStatusTextChange(s, text); };
    wb->OnTitleChange = [nav](TEmbeddedWB *s, const QString &text) { nav->anyWBTitleChange(s, text); };
    wb->OnRefresh = [nav](TEmbeddedWB *s, int cmd, bool &cancel) { nav->AnyWBRefresh(s, cmd, cancel); };
    wb->OnShowMessage = [nav](TEmbeddedWB *s, const QString &text, const QString &caption, quint32 type,
                              const QString &helpFile, quint32 helpContext, int &result) {
        return nav->anyWBShowMessage(s, text, caption, type, helpFile, helpContext, result);
    };
    wb->OnNewWindow3 = [nav](TEmbeddedWB *s, TEmbeddedWB *&disp, bool &cancel, quint32 flags, const QString &context,
                             const QString &url) { nav->anyWBNewWindow3(s, disp, cancel, flags, context, url); };
    wb->OnNewWindow2 = [nav](TEmbeddedWB *s, TEmbeddedWB *&disp, bool &cancel) {
        nav->anyWBNewWindow2(s, disp, cancel);
    };
    wb->OnScriptWindowRefused = [nav](TEmbeddedWB *s) { nav->anyWBScriptWindowRefused(s); };
    wb->OnShowContextMenu = [nav](TEmbeddedWB *s, quint32 id, const QPoint &pt, const TContextMenuInfo &info) {
        return nav->anyWBShowContextMenu(s, id, pt, info);
    };
    // A dragged tab finds the page it is dropped on itself (TabDropTargetAt, tabmouse.cpp);
    // rows of the QuickGroup and newsfeed lists dropped on the page come with those lists,
    // which are not made yet.
}

void TTabSlotsModule::MakeTabPanelPropertyAssignments(TTabPanel *TabPanel, const QString &sName, int iTop, int iLeft,
                                                      int iTabIndex, int iSlot, const QString &sURL, int iTrustLevel,
                                                      bool bRediZevu, const QString &sQGNote, bool bIsActiveTab,
                                                      bool bVisible, int iOpenerSlot, bool bCaptured, int iLayer)
{
    TTabPanel *tab = TabPanel;
    tab->setObjectName(sName);
    tab->setCaption(QString());
    tab->move(iLeft, iTop);
    tab->Tab().iTabIndex = iTabIndex;
    tab->Tab().iLayer = iLayer;
    tab->Tab().iOpenerSlot = iOpenerSlot;
    tab->Tab().bCaptured = bCaptured;
    const QString address = sURL.trimmed();
    if (bCaptured) {
        const TMasterTimerPort &timer = *MasterTimer;
        tab->Tab().bCapturedByClick =
            timer.Ticks(&TCountdowns::iUserClickTicksLeft) > 0; // captured right after a click
        tab->Tab().bCapturedByMarkedClick = Navigation && Navigation->bUserClickMark;
        tab->Tab().sCapturedURL = IsBlankAddress(address) ? QStringLiteral("capdNoURL") : address;
    }
    tab->Tab().iSlot = iSlot;
    tab->TitleLabel->setCaption(QString());
    SetControlHint(tab->TitleLabel, QString());
    SetControlHint(tab->PageGlyph, QString());
    tab->Tab().sURL = address;
    tab->Tab().iTrustLevel = iTrustLevel;
    tab->Tab().iZoneTrustLevel = iTrustLevel;
    tab->ChangeTabPanelTrustStatusTo(iTrustLevel, false, QString());
    tab->Tab().iPrevTrustLevel = iTrustLevel;
    tab->ChangeRediZevUtatusTo(nullptr, bRediZevu);
    tab->Tab().sQGNote = sQGNote;
    tab->Tab().bIsActiveTab = bIsActiveTab;
    if (bIsActiveTab && !IsBlankAddress(address) && Controls.editAddress)
        Controls.editAddress->setText(address);
    tab->lower();
    tab->setVisible(bVisible);
}

int TTabSlotsModule::CreateNextWBandNavIt(int iLayer, int iSlot, int iTrustLevel, bool bRediZevu,
                                          const QString &sQGNote, bool bActivate, const QString &sURL,
                                          const QString &sFlags, const QString &sTargetFrameName,
                                          const QString &sPostData, const QString &sHeaders, bool bNoNavigate,
                                          int iOpenerSlot, bool bCaptured, bool bCacheSiteIcon)
{
    // Callers pass a free slot and a layer; anything else is refused before a control is made.
    if (!IsSlot(iSlot) || !IsLayer(iLayer) || Slots.TP[iSlot])
        return 0;
    const int n = iSlot;
    if (Navigation)
        Navigation->ForgetVisitedListNavigation();
    const bool bOnActiveLayer = iLayer == Slots.iActiveLayer;

    bool tookLock = false;
    if (!bWindowUpdateLocked && !Run.bStartingUp) {
        bWindowUpdateLocked = true;
        LockWindowUpdateForHandle(Controls.pnlMaster);
        tookLock = true;
    }
    EnsureTabIconImage(n);

    const auto finalSteps = [&] {
        GuardedStep([&] { GoAdjustHeightofAnyPnlWBs1to32AsNeeded(); });
        if (Run.bMultiLoadComplete && (!bCaptured || bCtxSearchTabPending)) {
            StoreCurrentLAYERTPIndexes(Slots.iActiveLayer);
            if (bActivate)
                MakeTabActiveTabAndSetiActivePageNDX(iLayer, n, false);
            else if (iOpenerSlot > 0)
                MakeTabActiveTabAndSetiActivePageNDX(iLayer, iOpenerSlot, false);
            AdjustPageTabSizeProc(iLayer, 0);
        }
        // The lock this call took is released on every way out: a caller that holds none must
        // not be left with a frozen page area.
        if (tookLock)
            UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm::SharedOperations);
    };

    try {
        // 5. Re-use the slot's browser, panel and security manager, or make a panel.
        const bool reuse = Slot[n].EWB != nullptr;
        if (reuse) {
            // A browser taken back while its disposal countdown runs: the countdown stops, so
            // that it does not hide the live tab's panel later.
            MasterTimer->Arm(&TCountdowns::iSlotDisposeTicksLeft, n, kCountdownIdle);
        } else {
            auto *panel = new TWBPanel(&Window.Window());
            panel->iSlot = n;
            panel->setObjectName(QStringLiteral("PnlWB%1").arg(n));
            Slot[n].PnlWB = panel;
        }

        // 6. The tab button.
        Slots.Tab[n] = TTabState(); // the slot's tab starts with a fresh record
        auto *tab = new TTabPanel(nullptr, &Slots.Tab[n]);
        Slots.TP[n] = tab;
        tab->setColor(Qt::white);
        tab->ButtonImage->show();
        tab->Tab().iYellowArmTicks = 100; // the new-tab highlight is over from the start
        if (Navigation)
            tab->Tab().iZoomPct = Navigation->NewTabZoomPct(); // the session's kept zoom
        tab->setVisible(bOnActiveLayer);

        // 7. and 8. The browser; a new one gets its security manager and service query.
        TEmbeddedWB *wb = reuse ? Slot[n].EWB.data() : TEmbeddedWB::TakePreparedBrowser();
        wb->setProperty("corvalonSlot", n);
        if (!reuse) {
            wb->setObjectName(QStringLiteral("EWB%1").arg(n));
            Slot[n].EWB = wb;
        }
        ApplyBrowserSettings(wb, !reuse);
        if (!reuse || !Slot[n].SecurityManager)
            CreateSecurityManager(n);
        else
            BindSecurityManager(n); // a re-used browser gets its URL-action handlers back
        // The ad blocker's request gate.
        if (Protection)
            Protection->InstallAdRequestBlocker(wb, n);

        // 9. The layer's count and its label.
        const int count = ++Slots.iLayerTabCount[iLayer];
        if (QLabel *label = lblLayerButton[iLayer]) {
            label->setText(QString::number(count));
            label->setVisible(!(count == 1 && IsBlankAddress(sURL)));
        }
        AdjustAlignmentOfLayerCountLabels(iLayer);

        // 10. A provisional width and place; the layout puts the tab right at the end.
        const int masterWidth = Controls.pnlMaster ? Controls.pnlMaster->width() : 0;
        iLayerTabWidth[iLayer] = TabLayout::ProvisionalTabWidth(masterWidth, TabLayout::kAddTabWidth, count);
        const int left = TabLayout::ProvisionalTabLeft(iLayerTabWidth[iLayer], count);

        // 11. to 13. Trust level, name and initial state.
        const int trustLevel = iTrustLevel == 0 ? DefaultTrustLevel() : iTrustLevel;
        Slot[n].bSlotClosed = false;
        tab->Tab().bIconThreadFlag = bCacheSiteIcon;
        MakeTabPanelPropertyAssignments(tab, TabPanelName(n), TabLayout::kTabTop, left, count - 1, n, sURL, trustLevel,
                                        bRediZevu, sQGNote, bActivate, bOnActiveLayer, iOpenerSlot, bCaptured, iLayer);

        // 14. The browser sits in its panel.
        TWBPanel *panel = Slot[n].PnlWB;
        if (!reuse && panel)
            panel->setBrowser(wb);
        if (panel)
            panel->setVisible(bOnActiveLayer);

        // 15. A new browser is made visible. Its blank first page is left out when the address
        // follows at once: a never-used browser answers the blank page only after the address has
        // started loading, and would then replace it.
        if (!reuse && !bNoNavigate) {
            wb->show();
            if (!Navigation)
                wb->Navigate(sAboutBlank);
        }

        // 16. The page events go to the navigation handlers.
        BindPageEvents(wb);

        // 17. The address.
        if (!bNoNavigate) {
            try {
                if (Navigation)
                    Navigation->Go(wb, sURL, sFlags, sTargetFrameName, sPostData, sHeaders);
            } catch (const std::exception &) { }
        }

        // 18.
        sPendingNewTabHeaders.clear();
        sPendingNewTabPostData.clear();
    } catch (...) {
        finalSteps();
        throw;
    }
    finalSteps();
    return 0;
}

void TTabSlotsModule::CreateNextWBandNavIt(int layer, int slot, const QString &url, int trustLevel)
{
    CreateStartupTab(layer, slot, url, trustLevel, false);
}

void TTabSlotsModule::CreateStartupTabHoldingItsPage(int layer, int slot, const QString &url, int trustLevel)
{
    // The tab on the layer in front loads as any other.
    const bool hold = layer != Slots.iActiveLayer;
    if (hold && IsSlot(slot) && !Slots.TP[slot])
        m_heldStartupPages.append({ slot, url });
    CreateStartupTab(layer, slot, url, trustLevel, hold);
}

void TTabSlotsModule::CreateStartupTab(int layer, int slot, const QString &url, int trustLevel, bool holdPage)
{
    CreateNextWBandNavIt(layer, slot, trustLevel, false, QString(), true, url, QString(), QString(), QString(),
                         QString(), holdPage, 0, false, false);
    MarkStartupTab(slot);
}

void TTabSlotsModule::SendHeldStartupPages()
{
    const auto held = std::exchange(m_heldStartupPages, {});
    for (const auto &[slot, url] : held) {
        // A tab closed, re-used or sent somewhere meanwhile keeps what happened to it.
        auto *wb = qobject_cast<TEmbeddedWB *>(Slot[slot].EWB.data());
        if (!wb || Slot[slot].bSlotClosed || !wb->NeverNavigated())
            continue;
        wb->show();
        try {
            if (Navigation)
                Navigation->Go(wb, url);
            else
                wb->Navigate(url);
        } catch (const std::exception &) { }
    }
}

void TTabSlotsModule::MarkStartupTab(int slot)
{
    if (IsSlot(slot))
        Slot[slot].bStartupTab = true;
    if (TTabPanel *tab = GetTabPanelFromPanelNumFunc(slot))
        tab->Tab().bHot = true;
}

void TTabSlotsModule::NavToClicksPageInNewOrCurrentTab(bool bInNewTab)
{
    try {
        if (bInNewTab) {
            if (Navigation)
                Navigation->NavToURLInCurrentORNextAvailTabifTRUE(true, sAboutClicks, 3, false, QString(), false);
            return;
        }
        TTabPanel *active = Slots.pGlobalActiveTP;
        if (active && active->Tab().bSecure) {
            const int answer = MessageDlgCorval(
                QStringLiteral("Secure Page Confirmation"),
                QStringLiteral("\rThe current web page is secured by SSL.  If you navigate away from this page to "
                               "\"about:clicks\" you may lose any unfinished transaction.\r\rPress Yes to open "
                               "\"about:clicks\" now, No to cancel..."),
                kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
            RedrawWindowNowUnlessLocked(&Window.Window());
            if (answer != kResultYes)
                return;
        }
        auto *wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
        if (wb && Navigation)
            Navigation->Go(wb, sAboutClicks);
    } catch (const std::exception &) { }
}
