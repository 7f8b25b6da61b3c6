#include "browserwindow.h"

#include "browserframe.h"
#include "browserservices.h"
#include "browsertimerjobs.h"
#include "createbrowserwindows.h"
#include "cvnform.h"
#include "downloads/downloadsmodule.h"
#include "favourites/favouritesmodule.h"
#include "floatingforms.h"
#include "foundation/basiccontrols.h"
#include "foundation/copydatamessages.h"
#include "foundation/ellipsislabel.h"
#include "foundation/handoverreceivers.h"
#include "foundation/imagelistanim.h"
#include "foundation/pagecontrol.h"
#include "foundation/standin.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsmodule.h"
#include "foundation/imgbtn.h"
#include "mastertimer.h"
#include "minibrowser/minibrowsermodule.h"
#include "navigation/navigationmodule.h"
#include "news/newsmodule.h"
#include "pictures/picturesmodule.h"
#include "platform/processes.h"
#include "platform/webbrowser.h"
#include "platform/windirectory.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"
#include "wordprocessor/wordprocessormodule.h"
#include "zoomer.h" // the magnifier window the main window keeps

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

TfrmBrowser *frmBrowser = nullptr;

TfrmBrowser::TfrmBrowser(QWidget *parent)
    : QMainWindow(parent)
    , Prf(StartupPrefs())
    , PrefStore(UserPrefStore())
{
    frmBrowser = this;
    setObjectName(QStringLiteral("frmBrowser"));
    // The window draws its own title bar and border, keeps its own task-bar button and is
    // owned by the desktop.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    mainWindow = this;
    StartRecords->sCommandLineParam = QCoreApplication::arguments().value(1);

    TitleBar = std::make_unique<TTitleBar>(*this, *this, Panels, TitleStrip, ControlPanel, StatusBar, PrefPages, State, Prf,
                                           PrefStore, MasterTimer, Downloads, Pictures);
    TabSlots = std::make_unique<TTabSlotsModule>(*this, Run, Slots, Prf, PrefStore, MasterTimer, Navigation, Groups, Protection,
                                                 Favourites, Pictures, Downloads,
                                                 TTabSlotsShared { .pnlHistSelect = pnlHistSelect,
                                                                   .MenuItemHintWnd = MenuItemHintWnd,
                                                                   .pShortcutSender = State.pShortcutSender,
                                                                   .pGestureSender = State.pGestureSender,
                                                                   .slistSessionHistory = State.slistSessionHistory,
                                                                   .slistSessionIconFiles = State.slistSessionIconFiles,
                                                                   .iActiveTabColor = iActiveTabColor,
                                                                   .iTabRowHeight = iTabRowHeight,
                                                                   .iTabMoveClickTicksLeft = iTabMoveClickTicksLeft,
                                                                   .iTabCloseClickTicksLeft = iTabCloseClickTicksLeft,
                                                                   .iControlPanelMode = Layout->iControlPanelMode,
                                                                   .iParseTimerSlot = iParseTimerSlot,
                                                                   .iHideHintTicks = iHideHintTicks,
                                                                   .iAddressEditPanelNum = iAddressEditPanelNum,
                                                                   .iTimerTHXTicksLeft = iTimerTHXTicksLeft,
                                                                   .bScrollUpHeld = bScrollUpHeld,
                                                                   .bScrollDownHeld = bScrollDownHeld,
                                                                   .bFocusWBAfterTabClick = bFocusWBAfterTabClick,
                                                                   .bTitleBarActive = bTitleBarActive,
                                                                   .bLeftButtonUp = bLeftButtonUp,
                                                                   .bModalUIUp = bModalUIUp,
                                                                   .bMaxWorkSpace = Layout->bMaxWorkSpace,
                                                                   .bTrustedModeOffered = bTrustedModeOffered,
                                                                   .bJungleModeOffered = bJungleModeOffered,
                                                                   .bCautiousModeOffered = bCautiousModeOffered,
                                                                   .sAboutBlank = State.sAboutBlank,
                                                                   .sAboutClicks = State.sAboutClicks,
                                                                   .sTwoSpaces = State.sTwoSpaces });
    Navigation = std::make_unique<TNavigationModule>(
        *this, Run, Slots, Prf, PrefStore,
        TNavigationWindowFields { State.sAboutClicks, State.sTwoSpaces, State.sFiveSpaces, State.sJungleModeName, State.sHomePageURL,
                                  State.slistWebmailHosts, bGenerateThumbs, iSideBorderCX, Layout->iControlPanelMode,
                                  iAddressEditPanelNum, iParseTimerSlot, bLeftButtonUp, bModalUIUp,
                                  iFavButtonsHoverTicks },
        MasterTimer, TabSlots, Protection, Pictures, Groups, Downloads, Favourites, News, MiniBrowser);
    Protection = std::make_unique<TProtectionModule>(*this, Run, Slots, PrefStore, MasterTimer, TabSlots, Navigation, Downloads,
                                                     State.sAboutBlank, State.sAboutClicks);
    Groups = std::make_unique<TGroupsModule>(*this, Run, Slots, State.slistSessionIconFiles, TitleBar->iFeuxTopHeight,
                                             FloatingPanels->bMultiOverlayMoved, MasterTimer, TabSlots, Navigation, Favourites, News);
    Favourites = std::make_unique<TFavouritesModule>(
        *this, Run, Slots, Prf, PrefStore,
        TFavouritesWindowValues { Layout->iControlPanelMode, iAddressEditPanelNum, sLastHoverThumbName, bGenerateThumbs,
                                  iHideHintTicks, bCautiousModeOffered, bJungleModeOffered, bTrustedModeOffered,
                                  pnlHistSelect, FloatingPanels->pnlSearchSelect },
        MasterTimer, TabSlots, Navigation, Groups, Protection, Pictures);
    MiniBrowser = std::make_unique<TMiniBrowserModule>();
    WordProcessor = std::make_unique<TWordProcessorModule>();
    Pictures = std::make_unique<TPicturesModule>(*this, Run, Slots, PrefStore, Navigation);
    News = std::make_unique<TNewsModule>(*this, Layout->iControlPanelMode);
    Gestures = std::make_unique<TMouseGestures>(*this, Slots, MasterTimer, TabSlots, Navigation);
    TimerJobs = std::make_unique<TBrowserTimerJobs>(*this);
    MasterTimer = std::make_unique<TMasterTimer>(*this, *this, *TimerJobs);
    // Made after the peers it is handed (the master timer and the pictures are made late).
    Downloads = std::make_unique<TDownloadsModule>(*this, Prf, PrefStore, *TabSlots, *Navigation, *Protection, *Pictures,
                                                   *MasterTimer);

    BuildForm();
    ConnectFormHandlers();
    AttachToMasterTimer();
    SetControlHost(this);
    Services = std::make_unique<TBrowserServices>(*this);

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
    if (m_destroyWhenDeleted)
        FormDestroy();
    Run.bDestroying = true;
    // The shared handlers' mouse routing and the floating forms go first, while the window they
    // report to is still whole (the toolkit deletes child forms only after the window's parts).
    DestroyFloatingFormsAndUtilityHandlers();
    // Nothing outside reaches the window's modules from here on.
    Services.reset();
    if (MasterTimer)
        MasterTimer->timerMASTER.stop();
    // The controls that go with the window find no host from here on.
    if (HasControlHost() && &ControlHost() == this)
        SetControlHost(nullptr);
    hBrowserMainWnd = 0;
    if (frmBrowser == this)
        frmBrowser = nullptr;
}

QTimer &TfrmBrowser::timerMASTER()
{
    return MasterTimer->timerMASTER;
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
    if (watched == lblVidoZidire.data() && event->type() == QEvent::MouseButtonRelease)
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
        FormResize();
    // The navigator pad keeps its distances from its corner of the window.
    Place3DNavigatorByCorner();
}

// --- Screen metrics, window parameters and priorities.

void TfrmBrowser::ReadScreenLogPixelsY()
{
    GuardedStep([&] {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            iScreenLogPixelsY = qRound(screen->logicalDotsPerInchY());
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
        iSideBorderCX = a + 4;
        TitleBar->iSideBorderCX2 = a + 4;
        TitleBar->iTopBorderMetric = b;
        iTopBorderCY = b + 2;
        TitleBar->iCaptionHeightMetric = b + cyCaption;
        iTabRowHeight = 26;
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
    if (Downloads->MediaPlayerFullScreen() || !isVisible() || state.bDisplayChanging) {
        ReadScreenLogPixelsY();
        return;
    }
    state.bDisplayChanging = true;
    GuardedStep([&] { GoCheckColorDepthAndDimensionsAndForceIfInadequateOrSuperHalt(); });
    MasterTimer->Arm(&TCountdowns::iDisplayChangeTicksLeft, 200);
    ReadScreenLogPixelsY();
}

// --- Layout.

void TfrmBrowser::LayOutBottomBar()
{
    const int w = Panels.pnlStatus->width();
    Panels.ProgressBar1->move(w - 133, Panels.ProgressBar1->y());
    StatusBar.lblDateTime->setGeometry(w - 300, 1, 160, 16);
    StatusBar.btnControlBottomOnOFF->move(w - 20, 1);
    Panels.pnlForStatButtonsRightAlign->move(w - 310 - Panels.pnlForStatButtonsRightAlign->width(), 0);
    const int status2Width =
        qMax(0, w - Panels.pnlStatus1->width() - Panels.pnlSecMode->width() - Panels.pnlForStatButtonsRightAlign->width() - 96);
    const int status2Left = Panels.pnlSecMode->x() + Panels.pnlSecMode->width();
    Panels.pnlStatus2->setGeometry(status2Left, 0, status2Width, Panels.pnlStatus->height());
    // The status text ends before the clock; on a narrow window the clock gives way to it.
    const bool clockFits = StatusBar.lblDateTime->x() - status2Left >= 120;
    StatusBar.lblDateTime->setVisible(clockFits);
    const int textRoom = clockFits ? StatusBar.lblDateTime->x() - status2Left - 4 : status2Width;
    Panels.pnlStatusBarCaption->setGeometry(0, 0, status2Width, Panels.pnlStatus->height());
    Panels.pnlHelpButton->move(qMax(0, status2Width - Panels.pnlHelpButton->width()), 0);
    if (StatusBar.lblStatusCaption)
        StatusBar.lblStatusCaption->setGeometry(
            2, StatusBar.lblStatusCaption->y(),
            qMax(0, qMin(Panels.pnlStatusBarCaption->width() - Panels.pnlHelpButton->width(), textRoom) - 2),
            StatusBar.lblStatusCaption->height());
    if (StatusBar.lblStatusText && StatusBar.lblStatusCaption)
        StatusBar.lblStatusText->setGeometry(StatusBar.lblStatusCaption->geometry());
}

// --- The batch-load overlay as the QuickGroups code sees it.

QWidget *TfrmBrowser::MultiLoadOverlayForm()
{
    return MultiLoadOverlay();
}

void TfrmBrowser::ShowMultiLoadPageCount(int count)
{
    TfrmMultiLoadOverLay *overlay = MultiLoadOverlay();
    if (!overlay || !overlay->lblPgCount)
        return;
    overlay->lblPgCount->setText(QString::number(count));
    overlay->lblPgCount->repaint();
    RedrawWindowNowUnlessLocked(this);
    overlay->repaint();
}

// --- The shared button handler.
