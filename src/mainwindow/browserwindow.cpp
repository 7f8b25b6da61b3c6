#include "browserwindow.h"
#include "buttonpictures.h"

#include "browserbuttons.h"
#include "browserdictionary.h"
#include "browserframe.h"
#include "browserhost.h"
#include "browserpreviews.h"
#include "browserservices.h"
#include "browsersettings.h"
#include "browsertimerjobs.h"
#include "createbrowserwindows.h"
#include "cvnform.h"
#include "desktopintegration.h"
#include "displaymodefix.h"
#include "downloads/downloadsmodule.h"
#include "downloads/mediamodule.h"
#include "favourites/favouritesmodule.h"
#include "floatingforms.h"
#include "foundation/basiccontrols.h"
#include "foundation/copydatamessages.h"
#include "foundation/ellipsislabel.h"
#include "foundation/handoverreceivers.h"
#include "foundation/imagelistanim.h"
#include "foundation/imgbtn.h"
#include "foundation/pagecontrol.h"
#include "foundation/programicon.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsmodule.h"
#include "handovers.h"
#include "keycommands.h"
#include "mainwindow/preferencepages.h"
#include "mastertimer.h"
#include "messagehook.h"
#include "minibrowser/minibrowsermodule.h"
#include "mousegestures.h"
#include "navigation/navigationmodule.h"
#include "navigatorpad.h"
#include "news/newsmodule.h"
#include "offlinemode.h"
#include "pagemoves.h"
#include "pictures/picturesmodule.h"
#include "platform/processes.h"
#include "platform/webbrowser.h"
#include "platform/windirectory.h"
#include "protection/privacymodule.h"
#include "protection/protectionmodule.h"
#include "sessionsettings.h"
#include "shutdown.h"
#include "slots/tabslotsmodule.h"
#include "wordprocessor/dictionarymodule.h"
#include "wordprocessor/wordprocessormodule.h"
#include "zoomer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTextEdit>

TfrmBrowser *frmBrowser = nullptr;

TfrmBrowser::TfrmBrowser(QWidget *parent)
    : QMainWindow(parent)
    , Host(std::make_unique<TBrowserHost>(*this, TBrowserHostPeers { TabSlots, Navigation, Protection, Favourites, Pictures,
                                                                    MasterTimer, Layout, CleanScreen, FloatingPanels }))
    , Run(Host->Run)
    , Widgets(Host->Widgets)
    , Metrics(Host->Metrics)
    , Marks(Host->Marks)
    , TabStrip(Host->TabStrip)
    , UnderMouse(Host->UnderMouse)
    , FavButtons(Host->FavButtons)
    , Hints(Host->Hints)
    , Slots(Host->Slots)
    , Prf(StartupPrefs())
    , PrefStore(UserPrefStore())
{
    frmBrowser = this;
    setObjectName(QStringLiteral("frmBrowser"));
    // The window draws its own title bar and border, keeps its own task-bar button and is
    // owned by the desktop.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowIcon(ProgramIcon::Icon());
    Widgets.mainWindow = this;
    StartRecords->sCommandLineParam = QCoreApplication::arguments().value(1);
    // The window's own features first: the modules are handed their fields.
    TitleBar = std::make_unique<TTitleBar>(*this, *Host, Panels, TitleStrip, ControlPanel, StatusBar, PrefPages, State, Prf,
                                           PrefStore, MasterTimer, Downloads, Pictures);
    CleanScreen = std::make_unique<TCleanScreen>(*this, *Host, *this, Prf, PrefStore, popupTools, Favourites, Layout,
                                                 FloatingPanels);
    PageMoves = std::make_unique<TPageMoves>(*this, *Host, *this, State,
                                             TPageMovesPeers { MasterTimer, Gestures, Layout, TitleBar, CleanScreen,
                                                               FloatingPanels, NavPad, Magnifier, TabSlots, Navigation,
                                                               Favourites, Pictures, Protection });
    Layout = std::make_unique<TWindowLayout>(*this, *Host, *this, State, Prf, PrefStore, *CleanScreen,
                                             PageMoves->lblStatusLink, Changetitlebarcolorandanimationsettings1,
                                             TWindowLayoutPeers { MasterTimer, TabSlots, Navigation, Protection, Groups,
                                                                  Favourites, Downloads, Media, WordProcessor, Pictures,
                                                                  News, FloatingPanels });

    // The floating panels and the window's buttons first: the modules below are handed their
    // fields.
    FloatingPanels = std::make_unique<TFloatingPanels>(*this, *Host, *this, State, Prf, PrefStore, popupTools, Label57,
                                                       MasterTimer, TabSlots, Navigation, Favourites, Pictures, Groups,
                                                       Downloads, Media, Buttons, Layout);
    Buttons = std::make_unique<TWindowButtons>(*this, *Host, *this, State, Prf, TitleBar->dwSysBtnDownTick,
                                               FloatingPanels->frmMultiLoadOverLay, MasterTimer, Navigation);

    KeyCommands = std::make_unique<TKeyCommands>(*this, *Host, Panels, ControlPanel, TabArea, ToolsFrame, PrefPages, State,
                                                 *FloatingPanels, MessageHook, MasterTimer, TabSlots, Navigation,
                                                 Layout);
    PreferencePages = std::make_unique<TPreferencePages>(
        *this, *Host, Panels, PrefPages, FeaturePages, StatusBar, TitleStrip, ToolsFrame, ControlPanel, Prf, PrefStore,
        Downloads, Navigation, Protection, Groups, Templates, Reminder, State, *TitleBar, *CleanScreen, *StartRecords,
        MasterTimer, TabSlots, Pictures, News, Gestures, Layout, FloatingPanels);
    TabSlots =
        std::make_unique<TTabSlotsModule>(*this, Run, Slots, Prf, PrefStore, MasterTimer, Navigation, Groups,
                                          Protection, Favourites, Pictures, Downloads, Layout, FloatingPanels,
                                          TTabSlotsShared { .pnlHistSelect = Widgets.pnlHistSelect,
                                                            .MenuItemHintWnd = Hints.MenuItemHintWnd,
                                                            .pShortcutSender = State.pShortcutSender,
                                                            .pGestureSender = State.pGestureSender,
                                                            .slistSessionHistory = State.slistSessionHistory,
                                                            .slistSessionIconFiles = State.slistSessionIconFiles,
                                                            .iActiveTabColor = Metrics.iActiveTabColor,
                                                            .iTabRowHeight = Metrics.iTabRowHeight,
                                                            .iTabMoveClickTicksLeft = TabStrip.iTabMoveClickTicksLeft,
                                                            .iTabCloseClickTicksLeft = TabStrip.iTabCloseClickTicksLeft,
                                                            .iControlPanelMode = Layout->iControlPanelMode,
                                                            .iParseTimerSlot = Marks.iParseTimerSlot,
                                                            .iHideHintTicks = Marks.iHideHintTicks,
                                                            .iAddressEditPanelNum = Marks.iAddressEditPanelNum,
                                                            .iTimerTHXTicksLeft = Marks.iTimerTHXTicksLeft,
                                                            .bScrollUpHeld = Marks.bScrollUpHeld,
                                                            .bScrollDownHeld = Marks.bScrollDownHeld,
                                                            .bFocusWBAfterTabClick = TabStrip.bFocusWBAfterTabClick,
                                                            .bTitleBarActive = Marks.bTitleBarActive,
                                                            .bLeftButtonUp = Marks.bLeftButtonUp,
                                                            .bModalUIUp = Marks.bModalUIUp,
                                                            .bMaxWorkSpace = Layout->bMaxWorkSpace,
                                                            .bTrustedModeOffered = TabStrip.bTrustedModeOffered,
                                                            .bJungleModeOffered = TabStrip.bJungleModeOffered,
                                                            .bCautiousModeOffered = TabStrip.bCautiousModeOffered,
                                                            .sAboutBlank = State.sAboutBlank,
                                                            .sAboutClicks = State.sAboutClicks,
                                                            .sTwoSpaces = State.sTwoSpaces });
    Navigation = std::make_unique<TNavigationModule>(
        *this, Run, Slots, Prf, PrefStore,
        TNavigationWindowFields { State.sAboutClicks, State.sTwoSpaces, State.sFiveSpaces, State.sJungleModeName,
                                  State.sHomePageURL, State.slistWebmailHosts, TabStrip.bGenerateThumbs,
                                  Metrics.iSideBorderCX, Layout->iControlPanelMode, Marks.iAddressEditPanelNum,
                                  Marks.iParseTimerSlot, Marks.bLeftButtonUp, Marks.bModalUIUp,
                                  FavButtons.iFavButtonsHoverTicks, State.pShortcutSender, State.pInternalSender,
                                  State.pWebSearchModeSender },
        MasterTimer, TabSlots, Protection, Pictures, Groups, Downloads, Favourites, News, MiniBrowser, Layout,
        FloatingPanels, [this] { BuildPageContextMenu(); });
    Protection =
        std::make_unique<TProtectionModule>(*this, Run, Slots, PrefStore, MasterTimer, TabSlots, Navigation, Downloads,
                                            Layout, FloatingPanels, State.sAboutBlank, State.sAboutClicks);
    Privacy = std::make_unique<TPrivacyModule>(*this, State.slistSessionHistory, MasterTimer, Favourites, Groups,
                                               Downloads, Navigation, FloatingPanels);
    Groups = std::make_unique<TGroupsModule>(*this, Run, Slots, State.slistSessionIconFiles, TitleBar->iFeuxTopHeight,
                                             FloatingPanels->bMultiOverlayMoved, MasterTimer, TabSlots, Navigation,
                                             Favourites, News, FloatingPanels, Layout);
    Favourites = std::make_unique<TFavouritesModule>(
        *this, Run, Slots, Prf, PrefStore,
        TFavouritesWindowValues { Layout->iControlPanelMode, Marks.iAddressEditPanelNum, TabStrip.sLastHoverThumbName,
                                  TabStrip.bGenerateThumbs, Marks.iHideHintTicks, TabStrip.bCautiousModeOffered,
                                  TabStrip.bJungleModeOffered, TabStrip.bTrustedModeOffered, Widgets.pnlHistSelect,
                                  FloatingPanels->pnlSearchSelect },
        MasterTimer, TabSlots, Navigation, Groups, Protection, Pictures, Layout, FloatingPanels);
    Media = std::make_unique<TMediaModule>(*this, PrefStore, Run, Layout, MasterTimer);
    Offline = std::make_unique<TOfflineMode>(*Host, Panels, Protection);
    HandOvers = std::make_unique<THandOvers>(*this, *Host, Panels, ControlPanel, State, MasterTimer, TabSlots, Groups,
                                             WordProcessor, Layout);
    MiniBrowser = std::make_unique<TMiniBrowserModule>(
        *this, Prf, PrefStore, *Navigation, *Protection, MasterTimer, Groups, Favourites, Dictionary, News, Pictures,
        Downloads, TabStrip.bTrustedModeOffered, TabStrip.bCautiousModeOffered, TabStrip.bJungleModeOffered);
    // A mini browser window's page menu is the main window's, shown for the window's page.
    MiniBrowser->PageContextMenu = [this](TEmbeddedWB *wb, quint32 dwID, const QPoint &ppt,
                                          const TContextMenuInfo &info, const TPageMenuOwner &owner) -> HRESULT {
        TNavigationModule::TCtxMenuState::TOwner menuOwner;
        menuOwner.canGoBack = owner.canGoBack;
        menuOwner.canGoForward = owner.canGoForward;
        menuOwner.secure = owner.secure;
        menuOwner.adsBlocked = owner.adsBlocked;
        menuOwner.command = owner.command;
        return Navigation->ShowPageContextMenuForWindow(wb, dwID, ppt, info, menuOwner);
    };
    MiniBrowser->PopupDoubleClickMenu = [this](bool picture, const QString &imageSrc, const QPoint &at) {
        QMenu *menu = picture ? popupImageDblClickMenu : popupDictionaryThesaurus;
        if (!menu)
            return;
        const QStringList needMain = picture ? QStringList { QStringLiteral("CopythisimageintoCorvalWP1"),
                                                             QStringLiteral("Viewthisimageinanewtab1") }
                                             : QStringList { QStringLiteral("Websearchinnewtab1"),
                                                             QStringLiteral("Webpicturesearch1"),
                                                             QStringLiteral("OnlineDictionary1"),
                                                             QStringLiteral("Webencyclopedialookupinnewtab1") };
        for (const QString &name : needMain)
            if (QAction *a = menu->findChild<QAction *>(name))
                a->setVisible(isVisible());
        if (QAction *spell = menu->findChild<QAction *>(QStringLiteral("Spellling1")))
            spell->setVisible(true);
        UnderMouse.sImgSrcUnderMouse = imageSrc;
        WriteSupplementalModelessFlag(false);
        PopupMenuThroughSeam(menu, at);
        WriteSupplementalModelessFlag(true);
        // The main window's own double clicks find every item again.
        for (const QString &name : needMain)
            if (QAction *a = menu->findChild<QAction *>(name))
                a->setVisible(true);
    };
    Dictionary = std::make_unique<TDictionaryModule>(*this, PrefStore, std::make_unique<TDictionaryWindowPort>(*this));
    WordProcessor =
        std::make_unique<TWordProcessorModule>(*this, Slots, Prf, PrefStore, *Dictionary, Layout, MasterTimer);
    Pictures = std::make_unique<TPicturesModule>(*this, Run, Slots, PrefStore, Navigation, Layout, MasterTimer);
    News = std::make_unique<TNewsModule>(*this, Run, Slots, PrefStore, Layout->iControlPanelMode, Layout, Navigation,
                                         MasterTimer, TabSlots, [this] { TakeInfoCenterControls(); });
    Gestures = std::make_unique<TMouseGestures>(*PageMoves, Slots, MasterTimer, TabSlots, Navigation);
    NavPad = std::make_unique<TNavigatorPad>(*this, *Host, Prf, PrefStore, *StartRecords, Panels, ControlPanel, TabArea,
                                             StatusBar, MasterTimer, TabSlots, Navigation);
    Magnifier = std::make_unique<TMagnifier>(*this, MasterTimer, Pictures);
    DisplayCheck = std::make_unique<TDisplayCheck>(*this);
    Desktop = std::make_unique<TDesktopIntegration>(*this, PrefStore, Panels, PrefPages);
    SessionSettings = std::make_unique<TSessionSettings>(*this, Protection);
    ShutDown = std::make_unique<TShutDown>(*this, *Host, *this, State, *Layout, Prf, PrefStore, MasterTimer, TabSlots,
                                           Downloads, Media, Groups, Favourites, WordProcessor, News, *Desktop,
                                           *SessionSettings);
    TimerJobs = std::make_unique<TBrowserTimerJobs>(*this);
    PreviewHost = std::make_unique<TBrowserPreviewHost>(*this);
    Pictures->PreviewHost = PreviewHost.get();
    // The pictures reach the word processor's document through these two.
    Pictures->InsertPictureIntoWP = [this](const QImage &picture) {
        return WordProcessor && WordProcessor->InsertPictureAtCaret(picture);
    };
    Pictures->HandOverPictureToWP = [this](const QImage &picture) {
        return WordProcessor && WordProcessor->HandOverPictureToWP(picture);
    };
    // A picture dragged from the page into the word processor: the picture tool fetches it and
    // the master timer hands it on to the document.
    WordProcessor->TakePageImagePress = [this] {
        QString address;
        if (MessageHook) {
            if (MessageHook->bMouseDownOnPageImage)
                address = MessageHook->sLastImgSrcUnderMouse;
            MessageHook->bMouseDownOnPageImage = false;
            MessageHook->sLastImgSrcUnderMouse.clear();
        }
        UnderMouse.sImgSrcUnderMouse.clear();
        return address;
    };
    WordProcessor->RequestPictureForWP = [this](const QString &address) {
        MasterTimer->Arm(&TCountdowns::iImageToWPTicksLeft, 850);
        Pictures->StorethisimagetoYourPictures1Click(address);
    };
    Pictures->ShowWordProcessor = [this] {
        if (!WordProcessor)
            return;
        WordProcessor->OpenWPPageForPaste();
        if (WordProcessor->RichViewEdit1)
            WordProcessor->RichViewEdit1->setFocus();
    };
    // A picture double-clicked in the word processor's document goes to the effects editor, which
    // puts the edited picture back in its place; the navigator pad stays out of the way.
    WordProcessor->EditPictureInEffects = [this](const QImage &picture, std::function<bool(const QImage &)> putBack) {
        if (Tfrm3DNavigator *pad = NavPad ? NavPad->NavigatorPad() : nullptr; pad && pad->isVisible())
            pad->hide();
        Pictures->ShowSpecialFXForPicStoreImage(picture, std::move(putBack));
    };
    // The screen capture tool's menu entry first puts the drop-down panels away.
    Pictures->HideUtilityPanels = [this] { FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true); };
    // The picture properties' Save As is the page menu's own command on that picture.
    Pictures->SavePagePictureAs = [this](const QString &address) {
        Navigation->Ctx.sImgSrcUnderMouse = address;
        PagePictureOrLookupCommand(QStringLiteral("SaveImageAs1"), nullptr);
    };
    MasterTimer = std::make_unique<TMasterTimer>(*Host, *this, *TimerJobs);
    // Made after the peers it is handed (the master timer and the pictures are made late).
    Downloads = std::make_unique<TDownloadsModule>(*this, Prf, PrefStore, *TabSlots, *Navigation, *Protection, *Pictures,
                                                   *MasterTimer);

    BuildForm();
    ConnectFormHandlers();
    AttachToMasterTimer();
    SetControlHost(Host.get());
    Services = std::make_unique<TBrowserServices>(*this, *MasterTimer, *TabSlots, *Navigation, *Groups, *Protection,
                                                  *Downloads, *WordProcessor);
    // A home page chosen in the helper form's dialog goes into this window's parts.
    if (frmCVN)
        frmCVN->HomePageTarget = THomePageTarget { &State.sHomePageURL, PrefPages.lstf27, PrefPages.rbUseAsHomePage,
                                                   &Prf, &PrefStore };

    // Other programs find the window by its class and caption and hand it launch targets.
    hBrowserMainWnd =
        WindowDirectory::attachWidget(this, QStringLiteral("TfrmBrowser"), [](const CopyDataMessage &message) {
            return TfrmBrowserCopyData::WMCopyData(message);
        });

    // A change of the display mode (WM_DISPLAYCHANGE): the screen's size or density changed.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        connect(screen, &QScreen::geometryChanged, this, [this] { DisplayChanged(); });
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { DisplayChanged(); });
    }

    FormCreate();
}

TfrmBrowser::~TfrmBrowser()
{
    // A window that closed goes through its destruction first.
    if (ShutDown->DestroyWhenDeleted())
        ShutDown->FormDestroy();
    Run.bDestroying = true;
    // The shared handlers' mouse routing and the floating forms go first, while the window they
    // report to is still whole (the toolkit deletes child forms only after the window's parts).
    FloatingPanels->DestroyFloatingFormsAndUtilityHandlers();
    // Nothing outside reaches the window's modules from here on.
    Services.reset();
    if (MasterTimer)
        MasterTimer->timerMASTER.stop();
    // The controls that go with the window find no host from here on.
    if (HasControlHost() && &ControlHost() == Host.get())
        SetControlHost(nullptr);
    hBrowserMainWnd = 0;
    if (frmCVN && frmCVN->HomePageTarget.sHomePageURL == &State.sHomePageURL)
        frmCVN->HomePageTarget = {};
    if (frmBrowser == this)
        frmBrowser = nullptr;
}

QTimer &TfrmBrowser::timerMASTER()
{
    return MasterTimer->timerMASTER;
}

void TfrmBrowser::btnControlBottomOnOFFClick(QObject *sender)
{
    PreferencePages->btnControlBottomOnOFFClick(sender);
}

void TfrmBrowser::AttachToMasterTimer()
{
    // The notification strip goes into the status bar; the modal bracket becomes this window's.
    // The timer reaches the window's other controls through the controls it was made with.
    MasterTimer->attachWindow();
}

void TfrmBrowser::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The show handler runs for every show by the program, not for a restore by the desktop.
    if (!event->spontaneous()) {
        ++m_showCount;
        FormShow();
    }
}

bool TfrmBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Widgets.lblVidoZidire.data() && event->type() == QEvent::MouseButtonRelease)
        pnlNxFxClick(watched);
    return QMainWindow::eventFilter(watched, event);
}

void TfrmBrowser::pnlNxFxClick(QObject *)
{
    Panels.pnlNxFx->hide();
}

void TfrmBrowser::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!Run.bDestroying)
        Layout->FormResize();
    // The navigator pad keeps its distances from its corner of the window.
    if (NavPad)
        NavPad->Place3DNavigatorByCorner();
}

// --- The routes to the navigator pad, the magnifier, the desktop integration and the session's
// platform settings (the window's interfaces and the close ask the window for them).

QWidget *TfrmBrowser::frm3DNavigator()
{
    return NavPad ? NavPad->NavigatorPad() : nullptr;
}

QObject *TfrmBrowser::NavigatorPadCross() const
{
    return NavPad ? NavPad->NavigatorPadCross() : nullptr;
}

void TfrmBrowser::ShowOrHide3DNavigatorForAppState(bool refocus)
{
    NavPad->ShowOrHide3DNavigatorForAppState(refocus);
}

QWidget *TfrmBrowser::frmZoomer()
{
    return Magnifier ? Magnifier->frmZoomer() : nullptr;
}

bool TfrmBrowser::BrowsePopDeactivated() const
{
    return Frame->bBrowsePopDeactivated;
}

// --- Screen metrics, window parameters and priorities.

void TfrmBrowser::ReadScreenLogPixelsY()
{
    GuardedStep([&] {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            Metrics.iScreenLogPixelsY = qRound(screen->logicalDotsPerInchY());
    });
}

void TfrmBrowser::UpdateGlobalWindowsSystemMetrics()
{
    GuardedStep([&] {
        // The frame this window draws itself: the platform's sizing frame of 4 pixels and a
        // caption of the style's title-bar height.
        const QStyle *style = QApplication::style();
        const int cxFrame = 4;
        const int cyFrame = 4;
        const int cyCaption = style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 23;
        const int a = qMax(cxFrame - 4, 0);
        const int b = qMax(cyFrame - 4, 0);
        Layout->iVScrollWidth = style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 17;
        Metrics.iSideBorderCX = a + 4;
        TitleBar->iSideBorderCX2 = a + 4;
        TitleBar->iTopBorderMetric = b;
        Metrics.iTopBorderCY = b + 2;
        TitleBar->iCaptionHeightMetric = b + cyCaption;
        Metrics.iTabRowHeight = 26;
    });
}

void TfrmBrowser::SetThreadPriorities(int code)
{
    GuardedStep([&] {
        switch (code) {
        case 256:
            // The real-time class has no counterpart a user process may take; the highest it may.
            Processes::setPriorityClass(Processes::PriorityClass::High);
            Processes::setCurrentThreadPriority(Processes::ThreadPriority::Highest);
            break;
        case 128:
            Processes::setPriorityClass(Processes::PriorityClass::High);
            Processes::setCurrentThreadPriority(Processes::ThreadPriority::Highest);
            break;
        case 32:
            Processes::setCurrentThreadPriority(Processes::ThreadPriority::Normal);
            Processes::setPriorityClass(Processes::PriorityClass::Normal);
            break;
        default:
            break;
        }
    });
}

void TfrmBrowser::DisplayChanged()
{
    TMasterTimerState &state = MasterTimer->state;
    if (Media->MediaPlayerFullScreen() || !isVisible() || state.bDisplayChanging) {
        ReadScreenLogPixelsY();
        return;
    }
    state.bDisplayChanging = true;
    GuardedStep([&] { DisplayCheck->GoCheckColorDepthAndDimensionsAndForceIfInadequateOrSuperHalt(); });
    MasterTimer->Arm(&TCountdowns::iDisplayChangeTicksLeft, 200);
    ReadScreenLogPixelsY();
}

// --- The layout and the clean screen: the window's operations their objects carry out.

void TfrmBrowser::btnUserPrefsClick(QObject *sender)
{
    Layout->btnUserPrefsClick(sender);
}

void TfrmBrowser::ResetClicklessScroller()
{
    CleanScreen->ResetClicklessScroller();
}

// --- The shared button handler.

// --- The frame and the close: the window makes the frame object once its controls exist, and
// passes its own events and the callers that hold the window on to the two objects.

void TfrmBrowser::BuildFrame()
{
    Frame = std::make_unique<TBrowserFrame>(*this, *Host, *this, State, *TitleBar, *Layout, *FloatingPanels, Prf,
                                            MasterTimer, TabSlots, Navigation, Favourites, Downloads, Pictures, Groups,
                                            ShutDown);
    Frame->Attach();
}

void TfrmBrowser::DoNCBorderRedrawNow()
{
    if (Frame)
        Frame->DoNCBorderRedrawNow();
}

void TfrmBrowser::MainWindowHoldsTheActivationAgain()
{
    Frame->MainWindowHoldsTheActivationAgain();
}

void TfrmBrowser::EndWaitingCloseIfNothingLeft()
{
    ShutDown->EndWaitingCloseIfNothingLeft();
}

void TfrmBrowser::closeEvent(QCloseEvent *event)
{
    if (!ShutDown->FormCloseQuery()) {
        event->ignore();
        return;
    }
    ShutDown->FormClose();
    event->accept();
}

void TfrmBrowser::CloseThenRelaunchSameTabs(bool relaunch)
{
    ShutDown->CloseThenRelaunchSameTabs(relaunch);
}

// --- The window's buttons' operations the window is asked for.

void TfrmBrowser::btnHomeClick(QObject *sender) { Buttons->btnHomeClick(sender); }

// --- A mini browser window's application commands.

bool TfrmBrowser::PopupHomeInNewTab()
{
    if (!isVisible())
        return false;
    Navigation->btnBlankTabMouseDown(TabArea.imageNewTabHome, Qt::LeftButton);
    BringToFront();
    return true;
}

bool TfrmBrowser::PopupShowHelpPage()
{
    if (!isVisible())
        return false;
    FloatingPanels->ShowCorvalHelpPage(nullptr);
    BringToFront();
    return true;
}

QString TfrmBrowser::HomePageURL() const
{
    return State.sHomePageURL;
}

bool TfrmBrowser::AppCommandsOffOnSecurePages() const
{
    return PrefPages.cbxDisableInternetMouseKeybOnSecure && PrefPages.cbxDisableInternetMouseKeybOnSecure->isChecked();
}

// --- The tabs' (src/slots) window operations.

bool TfrmBrowser::IsGlobalOffline()
{
    return TimerJobs && TimerJobs->IsGlobalOffline();
}

// The shared button handler of the buttons and menu entries that name it, chosen by the sender.
// The rest of its senders have handlers of their own that do the same: the feed list's "Add"
// (the newsfeed page), Veda Vuzo's switch and setup (the Veda Vuzo controls). Any error inside
// a branch ends the click silently.
void TfrmBrowser::btnGenericButtonClick(QObject *sender)
{
    if (!sender)
        return;
    GuardedStep([&] {
        // The bottom bar's picture: the search box's selection goes.
        if (sender == StatusBar.imageBottomControls) {
            if (QComboBox *search = ControlPanel.comboUSearch) {
                if (QLineEdit *edit = search->lineEdit())
                    edit->deselect();
                search->repaint();
            }
            return;
        }
        // The back and forward lists' drop-down buttons drop the active tab's list; a row chosen
        // in it steps that list's way.
        if (sender == ToolsFrame.btnBackHistory || sender == ToolsFrame.btnFwdHistory) {
            const bool back = sender == ToolsFrame.btnBackHistory;
            Marks.iHideHintTicks = 3;
            TabSlots->bTabHistIsBack = back;
            TabSlots->ShowTabSpecificBackOrFwdHistory(sender, back);
            return;
        }
        // The ad blocker's commands (its menu entries and the whitelist's buttons).
        if (Protection && Protection->AdBlockerButtonClick(sender))
            return;
        // "Add ... icon to the custom icon list" of the tab menu, the favourite buttons' menu and
        // the QuickGroups page's menus: the active page's site icon joins the user's icons.
        if (sender->objectName().startsWith(QLatin1String("AddTabIconToCustomList")) ||
            sender->objectName().startsWith(QLatin1String("Addthistabpagesicontothecustomiconlist"))) {
            Favourites->AddCurrentPageIconToCustomIconList();
            return;
        }
        // The control panel's menu: the visited pages' thumbnails on or off, as the preference
        // box sets them.
        if (sender == ControlPanel.miThumbsForVisited) {
            QCheckBox *box = PrefPages.cbGenerateThumbs;
            const bool on = !TabStrip.bGenerateThumbs;
            TabStrip.bGenerateThumbs = on;
            {
                const QSignalBlocker quiet(box);
                box->setChecked(on);
            }
            if (TabArea.pnlVisualHistory && TabArea.pnlVisualHistory->isVisible())
                TabArea.pnlVisualHistory->hide();
            PreferencePages->cbGenericPreferencesCheckboxClick(box);
        }
    });
}

bool TfrmBrowser::WorkingOffline()
{
    return Offline->WorkingOffline();
}

void TfrmBrowser::WorkOffline1Click(QObject *sender)
{
    Offline->WorkOffline1Click(sender);
}

// --- The master timer's parts and the pointer, as the modules see them.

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

QPoint TfrmBrowser::CursorPos()
{
    return QCursor::pos();
}

QPixmap TfrmBrowser::ButtonPicture(const QString &name, QSize points) const
{
    return ButtonPictures::Picture(name, points);
}

void TfrmBrowser::AdoptControls(QWidget &root)
{
    ButtonPictures::AssignButtonPictures(root);
}
