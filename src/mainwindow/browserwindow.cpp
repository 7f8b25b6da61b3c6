#include "browserwindow.h"

#include "browserframe.h"
#include "browserservices.h"
#include "browsertimerjobs.h"
#include "createbrowserwindows.h"
#include "cvnform.h"
#include "downloads/downloadsmodule.h"
#include "favourites/favouritesmodule.h"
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
#include "imgbtn.h"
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
{
    frmBrowser = this;
    setObjectName(QStringLiteral("frmBrowser"));
    // The window draws its own title bar and border, keeps its own task-bar button and is
    // owned by the desktop.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    mainWindow = this;
    sCommandLineParam = QCoreApplication::arguments().value(1);

    TabSlots = std::make_unique<TTabSlotsModule>(*this);
    Navigation = std::make_unique<TNavigationModule>(*this);
    Protection = std::make_unique<TProtectionModule>(*this);
    Groups = std::make_unique<TGroupsModule>(*this);
    Favourites = std::make_unique<TFavouritesModule>(*this);
    Downloads = std::make_unique<TDownloadsModule>(*this);
    MiniBrowser = std::make_unique<TMiniBrowserModule>(*this);
    WordProcessor = std::make_unique<TWordProcessorModule>(*this);
    Pictures = std::make_unique<TPicturesModule>(*this);
    News = std::make_unique<TNewsModule>(*this);
    TimerJobs = std::make_unique<TBrowserTimerJobs>(*this);
    MasterTimer = std::make_unique<TMasterTimer>(*this, *this, *TimerJobs);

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
    bDestroying = true;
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
    // The title label: a press works as one on the title bar, a double click as the title bar's.
    if (watched == lblTitleBarCaption) {
        if (event->type() == QEvent::MouseButtonDblClick)
            GenericDblClick(watched);
        else if (event->type() == QEvent::MouseButtonPress)
            pnlFeuxTopMouseDown(watched, static_cast<QMouseEvent *>(event)->button());
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmBrowser::pnlNxFxClick(QObject *)
{
    pnlNxFx->hide();
}

void TfrmBrowser::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!bDestroying)
        DoFakeFormResize();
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
        iVScrollWidth = style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 17;
        iSideBorderCX = a + 4;
        iSideBorderCX2 = a + 4;
        iTopBorderMetric = b;
        iTopBorderCY = b + 2;
        iCaptionHeightMetric = b + cyCaption;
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

void TfrmBrowser::DoFakeFormResize()
{
    // The panel stack and the control panel's layout at every width are not built yet; this
    // stands in for them with the plain stack of the form: from the top the title bar and the
    // control panel, the bottom area at the bottom, the layer buttons at the left and the tab
    // area filling the rest.
    CVN_STANDIN("main window", "DoFakeFormResize");
    if (!pnlClient || !pnlFeuxTop)
        return;
    ++m_layoutPasses;
    const int w = pnlClient->width();
    const int h = pnlClient->height();
    const int feux = pnlFeuxTop->isHidden() ? 0 : pnlFeuxTop->height();
    pnlFeuxTop->setGeometry(0, 0, w, pnlFeuxTop->height());
    const int controlsHeight = pnlControls->isHidden() ? 0 : pnlControls->height();
    pnlControls->setGeometry(0, feux, w, pnlControls->height());
    const int bottom = pnlBigBottom->height();
    pnlBigBottom->setGeometry(0, h - bottom, w, bottom);
    const int top = feux + controlsHeight;
    const int layerWidth = pnlLayerPanel->isHidden() ? 0 : pnlLayerPanel->width();
    pnlLayerPanel->setGeometry(0, top, pnlLayerPanel->width(), qMax(0, h - bottom - top));
    if (QWidget *master = pnlMaster.data())
        master->setGeometry(layerWidth, top, qMax(0, w - layerWidth), qMax(0, h - bottom - top));
    const int third = qMax(1, (pnlLayerPanel->height() - iTabRowHeight) / 3);
    btnMasterPanel1->setGeometry(0, iTabRowHeight + 1, pnlLayerPanel->width(), third - 1);
    btnMasterPanel2->setGeometry(0, third + iTabRowHeight, pnlLayerPanel->width(), third - 1);
    btnMasterPanelBottom->setGeometry(0, 2 * (third - 1) + iTabRowHeight + 1, pnlLayerPanel->width(),
                                      pnlLayerPanel->height() - 2 * third);
    // Bottom area: the status bar at its top, the bottom controls at its bottom.
    pnlStatus->setGeometry(0, 0, w, pnlStatus->height());
    pnlBottomControls->setGeometry(0, bottom - pnlBottomControls->height(), w, pnlBottomControls->height());
    if (pcPowerTools)
        pcPowerTools->setGeometry(pnlLeftSpacer->width(), pnlStatus->height(), w - pnlLeftSpacer->width(),
                                  qMax(0, bottom - pnlStatus->height() - pnlBottomControls->height()));
    pnlNxFx->setGeometry(0, h - bottom - pnlNxFx->height(), qMax(0, w - 100), pnlNxFx->height());
    LayOutControlPanelRow();
    LayOutBottomBar();
}

void TfrmBrowser::LayOutControlPanelRow()
{
    const int w = pnlControls->width();
    // The busy animation plays the strip of the control panel's size.
    if (auto *anim = qobject_cast<TAnimateImage *>(AnimateImage1.data())) {
        TImageList *strip = iControlPanelMode == 2 ? ImageListMediumAnim : ImageListLargeAnim;
        if (strip && anim->Images() != strip)
            anim->setImages(strip);
    }
    // Title bar: the system images at the right, the caption between the margins.
    int x = w - 20;
    for (TImage *image : { imageFormClose, imageFormRelaunch, imageFormRestore, imageFormMinimize }) {
        image->move(x, 2);
        x -= 18;
    }
    if (lblTitleBarCaption)
        lblTitleBarCaption->setGeometry(iTitleMargin, 0, qMax(0, pnlFeuxTop->width() - 2 * iTitleMargin),
                                        lblTitleBarCaption->height());
    // The address bar stretches between the page buttons and the search box.
    const int searchLeft = qMax(560, w - 290);
    comboUSearch->setGeometry(searchLeft, 8, 196, 22);
    btnFindStuff->move(searchLeft + 200, 6);
    btnHistory->move(searchLeft - 32, 6);
    btnFavs->move(searchLeft - 62, 6);
    btnGo->move(searchLeft - 96, 6);
    const int addressRight = searchLeft - 100;
    if (QWidget *middle = ImageURLBackMiddle.data())
        middle->setGeometry(272, 6, qMax(0, addressRight - 282), 26);
    imageURLBackRight->move(addressRight - 10, 6);
    editAddress->setGeometry(290, 8, qMax(40, addressRight - 300), 22);
    // The navigation cluster in the middle of the third row, the zoom controls at its right.
    const int navWidth = btnStop->geometry().right() - btnBack->x();
    int nx = qMax(146, (w - navWidth) / 2);
    for (TImgBtn *b : { btnBack, btnFwd, btnRefresh, btnHome, btnStop }) {
        b->move(nx, 66);
        nx += b->width() + 2;
    }
    btnZoomIn->move(w - 40, 70);
    imagePercentSign->move(w - 52, 72);
    lblZoomPercent->move(w - 82, 72);
    btnZoomOut->move(w - 104, 70);
}

void TfrmBrowser::LayOutBottomBar()
{
    const int w = pnlStatus->width();
    ProgressBar1->move(w - 133, ProgressBar1->y());
    lblDateTime->setGeometry(w - 300, 1, 160, 16);
    btnControlBottomOnOFF->move(w - 20, 1);
    pnlForStatButtonsRightAlign->move(w - 310 - pnlForStatButtonsRightAlign->width(), 0);
    const int status2Width =
        qMax(0, w - pnlStatus1->width() - pnlSecMode->width() - pnlForStatButtonsRightAlign->width() - 96);
    pnlStatus2->setGeometry(pnlSecMode->x() + pnlSecMode->width(), 0, status2Width, pnlStatus->height());
    pnlStatusBarCaption->setGeometry(0, 0, status2Width, pnlStatus->height());
    pnlHelpButton->move(qMax(0, status2Width - pnlHelpButton->width()), 0);
    if (lblStatusCaption)
        lblStatusCaption->setGeometry(2, lblStatusCaption->y(),
                                      qMax(0, pnlStatusBarCaption->width() - pnlHelpButton->width() - 2),
                                      lblStatusCaption->height());
    if (lblStatusText && lblStatusCaption)
        lblStatusText->setGeometry(lblStatusCaption->geometry());
}

// --- The shared button handler.
