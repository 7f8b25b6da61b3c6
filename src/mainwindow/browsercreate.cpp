// The creation handler of the main window: start values, the objects the form does not hold,
// the geometry the form leaves open, the settings and the first-run work, the pre-created slots
// and one layout pass. The window stays hidden.
#include "browsercreate.h"
#include "browserwindow.h"
#include "controlindex.h"
#include "browserhost.h"
#include "sessionsettings.h"
#include "panelgeometry.h"

#include "browserstartvalues.h"
#include "cvnform.h"
#include "downloads/downloadsmodule.h"
#include "downloads/mediamodule.h"
#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/controlimages.h"
#include "foundation/ellipsislabel.h"
#include "foundation/filehelpers.h"
#include "foundation/hintwindow.h"
#include "foundation/imagelistanim.h"
#include "foundation/readsahead.h"
#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "foundation/urlhelpers.h"
#include "foundation/windowhelpers.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsmodule.h"
#include "foundation/imgbtn.h"
#include "mastertimer.h"
#include "minibrowser/minibrowsermodule.h"
#include "navigation/navigationmodule.h"
#include "navigatorpad.h"
#include "news/newsmodule.h"
#include "pictures/picturesmodule.h"
#include "preferencepages.h"
#include "platform/picturefile.h"
#include "platform/windirectory.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTreeWidget>

namespace {

// The start value of a main button's hint, by button.
const std::pair<const char *, const char *> kMainButtonHints[] = {
    { "btnToggleQGs", "QuickGroups  (open/close)     Alt+Q" },
    { "btnNewQGroup", "Add tab(s) to a new or existing QuickGroup..." },
    { "btnMediaPlayer", "Media Player  (open/close)     Alt+M" },
    { "btnCorvalWP", "Word Processor  (open/close)     Alt+W" },
    { "btnPicStore", "Picture Tool  (open/close)     Alt+P" },
    { "btnCalendarClock", "InfoCenter  (open/close)     Alt+I" },
    { "btnFindStuff", "Search Shelf Mode (show/hide)     Ctrl+E" },
    { "btnTabDirectionAfterClose", "Change tab activation direction when a tab is closed     Ctrl+Space" },
    { "btnCloseTab", "Close the current tab" },
    { "btnWordExplorer1", "Corval Word Tool (dictionary+)     Ctrl+D" },
    { "btnShowVisHist", "Recent thumbnail history  (show/hide)" },
    { "btnSaveFile", "Page Menu  (save, open, text size...)" },
    { "btnTools", "Tools Menu  (home page, preferences, clean-up...)" },
    { "btnRSSAvailable", "Preview or subscribe to the current page's newsfeed(s)" },
    { "btnHistoryType", "Select Visited, Typed, or Chronological history" },
    { "btnOpenURLList", "History list  (show/hide)" },
    { "btnFavs", "IE Favorites" },
    { "btnHistory", "IE History" },
    { "btnZoomIn", "Zoom In" },
    { "btnZoomOut", "Zoom Out" },
    { "lblZoomPercent",
      "Current Zoom %  (double-click resets current tab to 100%,  right-click to lock session zoom)" },
    { "imagePercentSign",
      "Current Zoom %  (double-click resets current tab to 100%,  right-click to lock session zoom)" },
};

// Rows of one height in pixels, whatever their text's font: the history and search lists.
class TFixedRowHeightDelegate : public QStyledItemDelegate
{
public:
    TFixedRowHeightDelegate(int height, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_height(height)
    { }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return { QStyledItemDelegate::sizeHint(option, index).width(), m_height };
    }

private:
    int m_height;
};

// The two cursors of the picture editor, drawn here: an eyedropper and a paint bucket.
QCursor drawnCursor(bool bucket)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    if (bucket) {
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({ { 6, 10 }, { 13, 3 }, { 21, 11 }, { 14, 18 } }));
        p.setBrush(QColor(40, 90, 200));
        p.drawEllipse(QRectF(2, 14, 6, 8));
        return QCursor(pm, 4, 21);
    }
    p.drawLine(QPointF(2, 22), QPointF(14, 10));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(13, 3, 8, 8));
    return QCursor(pm, 2, 22);
}

} // namespace

const QStringList &SamePictureButtonNames()
{
    static const QStringList names = {
        QStringLiteral("QGFull"),
        QStringLiteral("btnNewQGroupFull"),
        QStringLiteral("btnMediaPlayerFull"),
        QStringLiteral("btnCorvalWPFull"),
        QStringLiteral("btnPicStoreFull"),
        QStringLiteral("btnNewsNormalFull"),
        QStringLiteral("btnNewsArrivedFull"),
        QStringLiteral("btnCalendarClockFull"),
        QStringLiteral("btnUserPrefsFull"),
        QStringLiteral("btnFindStuffFull"),
        QStringLiteral("btnFavoriteButtonsONFull"),
        QStringLiteral("btnTabDirectionAfterCloseLEFTFull"),
        QStringLiteral("btnTabDirectionAfterCloseRIGHTFull"),
        QStringLiteral("btnWordExplorerFull"),
        QStringLiteral("btnWordFlaggerFull"),
        QStringLiteral("btnShowVisHistFull"),
        QStringLiteral("QGMedium"),
        QStringLiteral("btnNewQGroupMedium"),
        QStringLiteral("btnMediaPlayerMedium"),
        QStringLiteral("btnCorvalWPMedium"),
        QStringLiteral("btnPicStoreMedium"),
        QStringLiteral("btnNewsNormalMedium"),
        QStringLiteral("btnNewsArrivedMedium"),
        QStringLiteral("btnCalendarClockMedium"),
        QStringLiteral("btnUserPrefsMedium"),
        QStringLiteral("btnFindStuffMedium"),
        QStringLiteral("btnFavoriteButtonsONMedium"),
        QStringLiteral("btnTabDirectionAfterCloseLEFTMedium"),
        QStringLiteral("btnTabDirectionAfterCloseRIGHTMedium"),
        QStringLiteral("btnWordExplorerMedium"),
        QStringLiteral("btnWordFlaggerMedium"),
        QStringLiteral("btnShowVisHistMedium"),
        QStringLiteral("QGLight"),
        QStringLiteral("btnNewQGroupLight"),
        QStringLiteral("btnNewsNormalLight"),
        QStringLiteral("btnNewsArrivedLight"),
        QStringLiteral("btnFavoriteButtonsONLight"),
        QStringLiteral("btnWordExplorerLight"),
        QStringLiteral("btnTrustedImagesFull"),
        QStringLiteral("btnCautiousImagesFull"),
        QStringLiteral("btnJungleImagesFull"),
        QStringLiteral("btnTrustedImagesMedium"),
        QStringLiteral("btnCautiousImagesMedium"),
        QStringLiteral("btnJungleImagesMedium"),
        QStringLiteral("btnTrustedImagesLight"),
        QStringLiteral("btnCautiousImagesLight"),
        QStringLiteral("btnJungleImagesLight"),
        QStringLiteral("btnAdsONOFF"),
        QStringLiteral("btnAdsON"),
        QStringLiteral("btnAdsOFF"),
        QStringLiteral("btnAdsWhitelisted"),
        QStringLiteral("btnPopCatcherONOFF"),
        QStringLiteral("btnPopCatcherON"),
        QStringLiteral("btnPopCatcherOFF"),
        QStringLiteral("btnLinkPreviewONOFF"),
        QStringLiteral("btnLinkPreviewON"),
        QStringLiteral("btnLinkPreviewOff"),
        QStringLiteral("btnGesturesONOFF"),
        QStringLiteral("btnGesturesOn"),
        QStringLiteral("btnGesturesOff"),
        QStringLiteral("btnMuteWav"),
        QStringLiteral("btnSoundWavOn"),
        QStringLiteral("btnSoundWavOff"),
        QStringLiteral("btnHistoryTypeTyped"),
        QStringLiteral("btnHistoryTypeVisited"),
        QStringLiteral("btnHistoryTypeChrono"),
        QStringLiteral("btnMaxMySpaceUP"),
        QStringLiteral("btnMaxMySpaceDOWN"),
        QStringLiteral("btnPlayMP3small"),
        QStringLiteral("btnPlaySwap"),
        QStringLiteral("btnPauseSwap"),
        QStringLiteral("btnPopZapper"),
        QStringLiteral("btnPopZaprOn"),
        QStringLiteral("btnPopZaprOff"),
        QStringLiteral("btnNext1"),
        QStringLiteral("btnAllow1Waiting"),
        QStringLiteral("btnAllow1"),
        QStringLiteral("btnZoomIn"),
        QStringLiteral("btnZoomOut"),
        QStringLiteral("btnCleanScreenToggleUp"),
        QStringLiteral("btnCleanScreenToggleDown"),
        QStringLiteral("btnFindAndHighlightText"),
        QStringLiteral("btnFindText"),
        QStringLiteral("btnHideSearchShelf"),
        QStringLiteral("btnSaveFile"),
        QStringLiteral("btnPrint"),
        QStringLiteral("btnTools"),
        QStringLiteral("btnRSSAvailable"),
        QStringLiteral("btnGo"),
        QStringLiteral("btnHistoryType"),
        QStringLiteral("btnOpenURLList"),
        QStringLiteral("btnFavs"),
        QStringLiteral("btnHistory"),
        QStringLiteral("btnStopMP3small"),
        QStringLiteral("btnPrevMP3small"),
        QStringLiteral("btnNextMP3small"),
        QStringLiteral("btnUndoBanger"),
        QStringLiteral("btnLayersOnOff"),
        QStringLiteral("btnDownloadMgr"),
        QStringLiteral("btnPlaylistShowHide"),
        QStringLiteral("btnControlBottomOnOFF"),
        QStringLiteral("btnCloseLayer1"),
        QStringLiteral("btnMaxMySpace"),
        QStringLiteral("btnLaunchCheckQGs"),
        QStringLiteral("btnLaunchCheckQGDetailItems"),
        QStringLiteral("btnFavoriteButtonsOFFLight"),
        QStringLiteral("btnFavoriteButtonsOFFMedium"),
        QStringLiteral("btnFavoriteButtonsOFFFull"),
    };
    return names;
}

void MakeSamePictures(TImgBtn *button)
{
    if (button)
        ResetImgBtnPicturesToCurrent(button);
}

QRect DefaultWindowGeometry(int screenWidth, int screenHeight, int taskbarAllowance)
{
    if (screenWidth > 1024)
        return QRect(50, 50, 1024, 768);
    int allowance = taskbarAllowance < 0 ? 65 : taskbarAllowance;
    if (allowance > 100)
        allowance = 94;
    const int r = qMin(allowance + 4, 98);
    return QRect(0, 0, 1015, (screenHeight >= 768 ? 768 : 600) - r);
}

namespace {

// A strip as read: the picture, and its frames cut at the frame size it was read for.
struct TStripRead
{
    QImage strip;
    QSize frame;
    QList<QImage> frames;
};

// The strips being read ahead, by file name.
TReadsAhead<TStripRead> g_stripsAhead;

// The window's two strips and the size of their frames.
constexpr std::pair<const char *, QSize> kAnimationStrips[] = { { "corvaniml.dat", QSize(140, 88) },
                                                                { "corvanimm.dat", QSize(100, 63) } };

// The file of the user's strip for a busy-animation list, by the list's frame size; empty for
// another size or without a data folder.
QString animationStripFile(const TImageList &list)
{
    if (sUserKvdatDir.isEmpty())
        return {};
    for (const auto &[name, frame] : kAnimationStrips)
        if (frame == QSize(list.Width(), list.Height()))
            return sUserKvdatDir + QLatin1String(name);
    return {};
}

// The control-panel mode the user left (1 small, 2 medium, 3 full, the default).
int SavedControlPanelMode(const TPrefsSnapshot &prefs)
{
    const int mode = prefs.intValue(QStringLiteral("lgtpctp"));
    return mode == 1 || mode == 2 ? mode : 3;
}

// The frames of a strip, left to right; none where the strip is smaller than one frame.
QList<QImage> cutStrip(const QImage &strip, const QSize &frame)
{
    QList<QImage> frames;
    if (strip.isNull() || frame.isEmpty() || strip.height() < frame.height() || strip.width() < frame.width())
        return frames;
    const int count = strip.width() / frame.width();
    for (int i = 0; i < count; ++i)
        frames << strip.copy(i * frame.width(), 0, frame.width(), frame.height());
    return frames;
}

TStripRead readStrip(const QString &fileName, const QSize &frame)
{
    TStripRead read;
    read.frame = frame;
    read.strip = ReadPictureFile(fileName, "png");
    if (read.strip.isNull())
        return read;
    // The frames are cut here as well, on the reading thread: the window only takes them.
    read.frames = cutStrip(read.strip, frame);
    return read;
}

} // namespace

void ReadAnimationStripsAhead(const QString &kvdatFolder)
{
    if (kvdatFolder.isEmpty())
        return;
    for (const auto &[name, frame] : kAnimationStrips) {
        const QString fileName = kvdatFolder + QLatin1String(name);
        g_stripsAhead.Start(fileName, [fileName, frame = frame] { return readStrip(fileName, frame); });
    }
}

bool LoadImageListStrip(TImageList *list, const QString &fileName, bool allFrames)
{
    if (!list)
        return false;
    list->Clear();
    const QSize frame(list->Width(), list->Height());
    TStripRead read = g_stripsAhead.Take(fileName, [&] { return readStrip(fileName, frame); });
    QList<QImage> frames = read.frame == frame ? std::move(read.frames) : cutStrip(read.strip, frame);
    if (!allFrames && frames.size() > 1)
        frames.resize(1);
    for (QImage &image : frames)
        list->Add(QPixmap::fromImage(std::move(image)));
    return list->Count() > 0;
}

void CompleteAnimationStrip(TImageList *list)
{
    if (!list || list->Count() != 1)
        return;
    if (const QString file = animationStripFile(*list); !file.isEmpty())
        LoadImageListStrip(list, file);
}

void TfrmBrowser::SetMainButtonHints()
{
    const TControlIndex controls(*this);
    for (const auto &[name, hint] : kMainButtonHints) {
        const QString control = QLatin1String(name);
        State.MainButtonHints.insert(control, QLatin1String(hint));
        if (QWidget *w = controls.find<QWidget>(control))
            SetControlHint(w, QLatin1String(hint));
    }
}

void TfrmBrowser::ApplyStartValues()
{
    const qint64 now = MasterTimer->input.monotonicMs();
    // Every stamp of the scheduler at the moment of creation, its own exceptions with it.
    MasterTimer->state.resetAtCreation(now, QDateTime::currentDateTime());
    for (const TStartValue &row : BrowserStartValues())
        ApplyStartValue(*this, row, now);
    Groups->TakeStartValues();
    News->TakeStartValues();
    Downloads->TakeStartValues();
    Media->TakeStartValues();
    Protection->TakeStartValues();
    iTempFileCounter = 1;
}

void TfrmBrowser::FormCreate()
{
    bStartingUp = true;
    bWindowUpdateLocked = true;
    MasterTimer->state.bTabSwitchInProgress = true;

    SetUpTextsAndPlatformObjects(); // steps 1 to 2
    SetUpTitleBarHintsAndLabels(); // steps 3 to 10
    SetUpSlotsAndPlaces(); // steps 11 to 17
    SetUpSessionListsAndPictures(); // steps 18 to 28
    SetUpSettingsAndNavigation(); // steps 29 to 34
    SetUpPlacementAndModes(); // steps 35 to 46
}

// Creation, steps 1 to 2: the webmail hosts, the start values, the constant texts and the platform's objects.
void TfrmBrowser::SetUpTextsAndPlatformObjects()
{
    // 1. Webmail hosts, the slots' navigation texts.
    GuardedStep([&] {
        State.slistWebmailHosts = { QStringLiteral("mail.google."), QStringLiteral("gmail.com"),
                              QStringLiteral("googlemail.com") };
        Navigation->ClearPerSlotNavigationState();
    });

    // 2. The start values, the constant texts and the objects of the platform.
    GuardedStep([&] { ApplyStartValues(); });
    GuardedStep([&] {
        State.sAboutBlank = kAboutBlank;
        State.sAboutClicks = QStringLiteral("about:clicks");
        State.sTwoSpaces = QStringLiteral("  ");
        State.sFiveSpaces = QStringLiteral("     ");
        State.sTrustedModeName = QStringLiteral("Trusted-site");
        State.sCautiousModeName = QStringLiteral("Cautious");
        State.sJungleModeName = QStringLiteral("Jungle-safe");
        State.sUnknown = QStringLiteral("(unknown)");
        State.sNotDefined = QStringLiteral("not defined");
        State.sEcho123 = QStringLiteral("echo123");
        State.sBodyTag = QStringLiteral("BODY");
        State.sVersionMarker = QStringLiteral("Version_1.52");
        State.sOpenHomePageCaption = QStringLiteral("OPEN YOUR CORVAL HOME PAGE");
        State.sFilterUnknownDomain = QStringLiteral("Unknown Domain   ");
        State.sFilterOneDomainFound = QStringLiteral("  (1 domain found)");
        State.sFilterDomainsFound = QStringLiteral(" domains found:  ");
        State.sFilterClearHistory = QStringLiteral(" - clear filter history - ");
        State.sNewsFilterFile = QStringLiteral("newsfilter.dt");
        State.sShortcutAltSuffix = QStringLiteral("     Alt+");
        State.sSearchEngineExt = QStringLiteral(".sch");
        State.sSearchEngineExt2 = QStringLiteral(".srch");
        State.sDeleteOriginalFavButtonPrompt = QStringLiteral("Would you also like to delete the original Favorite Button?");
        State.sAssimilatedPrompt = QStringLiteral("(It was assimilated into the ");
        State.sNewsUpdateInProgress = QStringLiteral("Newsfeed update already in progress, please retry later.");
        State.sCloseThisMenu = QStringLiteral("Close this menu");
        State.sChangeMarkerA = QStringLiteral("Z1w04[-b7");
        Protection->ForgetShownZoneIcon();
        State.sLinkPreviewURLMarker = QStringLiteral("HakaMalakeech");
        Navigation->CGID_MSHTML = QUuid(QStringLiteral("{DE4BA900-59CA-11CF-9592-444553540000}"));
        // The platform's URL security and zone managers have no counterpart here: the zone
        // service of platform/zonemap.h answers in their place and needs no object, so they stay
        // nil.
        State.pInternetSecurityManager = nullptr;
        State.pInternetZoneManager = nullptr;
        // The media player keeps no stored location to forget yet: there is no media player.
        Groups->ResetCheckedQGroupsTracking();
        Groups->ResetCheckedQGItemsTracking();
        Navigation->ResetBeforeNavPOSTFlags();
    });
}

// Creation, steps 3 to 10: the title-bar images, the screen metrics, the buttons' pictures and hints, the busy animations, the trust-level names and the title and status labels.
void TfrmBrowser::SetUpTitleBarHintsAndLabels()
{
    // 3. The title-bar images.
    GuardedStep([&] {
        TitleStrip.imageHelp->move(1, 1);
        for (TImage *image : { TitleStrip.imageFormMinimize, TitleStrip.imageFormRestore, TitleStrip.imageFormRelaunch, TitleStrip.imageFormClose })
            image->move(image->x(), 2);
    });

    // 4. Screen metrics.
    GuardedStep([&] {
        UpdateGlobalWindowsSystemMetrics();
        ReadScreenLogPixelsY();
    });

    // 5. The image buttons keep one picture under the mouse.
    GuardedStep([&] {
        const TControlIndex controls(*this);
        for (const QString &name : SamePictureButtonNames())
            MakeSamePictures(controls.find<TImgBtn>(name));
        TabArea.btnCloseLayer2->TakePicturesFrom(TabArea.btnCloseLayer1);
        TabArea.btnCloseLayer3->TakePicturesFrom(TabArea.btnCloseLayer1);
    });

    // 6. The hint and switch texts.
    GuardedStep([&] {
        News->SetNewsfeedsButtonHints(QStringLiteral("Newsfeeds  (open/close)     Alt+N"),
                                      QStringLiteral("New newsfeed stories have arrived.     Alt+N"));
        Favourites->sShowFavButtonsHint = QStringLiteral("Show Favorite Buttons     Alt+F");
        Favourites->sHideFavButtonsHint = QStringLiteral("Hide Favorite Buttons     Alt+F");
        Downloads->SetDownloadManagerHints(
            QStringLiteral("(Download Manager is ON - right-click to disable)     Show the Download Manager   Alt+G"),
            QStringLiteral("(Download Manager is OFF - right-click to enable)     Show the Download Manager   Alt+G"));
        State.sVedaVuzoOnHint =
            QStringLiteral("(Veda Vuzo is ON - right-click to disable)     Show/hide Veda Vuzo panel   Ctrl+Alt+W");
        State.sVedaVuzoOffHint =
            QStringLiteral("(Veda Vuzo is OFF - right-click to enable)     Show/hide Veda Vuzo panel   Ctrl+Alt+W");
        Navigation->UpdateVedaVuzoButtonHintAndMenuCaption();
        Protection->SetAllow1PopupHint(
            QStringLiteral("Click to allow 1 set of popups (on next click only)     Ctrl+Alt+1"));
        State.sAllow1PopupArmedHint =
            QStringLiteral("1 set of popups will be allowed on next click only  (click to disallow)     Ctrl+Alt+1");
        State.sVidoZidireActivateHint = QStringLiteral("\r\r Click to activate the VidoZidire Assistant.");
        State.sVidoZidireShowHideHint = QStringLiteral("Click to show/hide VidoZidire Assistant");
        State.sVidoZidireHideHint = QStringLiteral("Click here to hide the VidoZidire Assistant");
        SetControlHint(StatusBar.btnNext1, Protection->Allow1PopupHint());
        SetControlHint(StatusBar.lblRDAssist, State.sVidoZidireHideHint);
        SetControlHint(StatusBar.lxSpecialMsg, State.sVidoZidireHideHint);
        SetControlHint(Panels.pnlNxFx, State.sVidoZidireHideHint);
        SetMainButtonHints();
    });

    // 7. The two busy-animation image lists, from the user's data folder. Both first frames are
    // the two logos; the other frames only of the strip the saved control-panel mode animates
    // (the full panel the large one, the medium panel the medium one). A change of the mode
    // completes the other one.
    const int savedMode = SavedControlPanelMode(Prf);
    GuardedStep([&] {
        ControlPanel.ImageListLargeAnim = new TImageList(140, 88, this);
        ControlPanel.ImageListLargeAnim->setObjectName(QStringLiteral("ImageListLargeAnim"));
        const QString file = animationStripFile(*ControlPanel.ImageListLargeAnim);
        if (!file.isEmpty() && LoadImageListStrip(ControlPanel.ImageListLargeAnim, file, savedMode == 3))
            ControlPanel.imageCorval->setPicture(ControlPanel.ImageListLargeAnim->Image(0));
    });
    GuardedStep([&] {
        ControlPanel.ImageListMediumAnim = new TImageList(100, 63, this);
        ControlPanel.ImageListMediumAnim->setObjectName(QStringLiteral("ImageListMediumAnim"));
        const QString file = animationStripFile(*ControlPanel.ImageListMediumAnim);
        if (!file.isEmpty() && LoadImageListStrip(ControlPanel.ImageListMediumAnim, file, savedMode == 2))
            ControlPanel.imageCorvalMedium->setPicture(ControlPanel.ImageListMediumAnim->Image(0));
    });

    // 8. Trust-level names, the overlay form, the icon-name lists, the download manager object.
    GuardedStep([&] {
        State.sTrustedModeName = QStringLiteral("Trusted-site");
        State.sCautiousModeName = QStringLiteral("Cautious");
        State.sJungleModeName = QStringLiteral("Jungle-safe");
        // The multi-load overlay form is not made yet (MultiLoadOverlayVisible stands in for it).
        State.slistSessionIconFiles = {
            QStringLiteral("def_ico"),
            QStringLiteral("multi_def"),
            QStringLiteral("news-new.ico"),
            QStringLiteral("news-read.ico"),
            QStringLiteral("news-saved.ico"),
            QStringLiteral("news-followup.ico"),
            QStringLiteral("news-priority1.ico"),
            QStringLiteral("news-prevgray.ico"),
            QStringLiteral("cvzone-local.ico"),
            QStringLiteral("cvzone-internet.ico"),
            QStringLiteral("cvzone-trusted.ico"),
            QStringLiteral("cvzone-restricted.ico"),
            QStringLiteral("cvzone-poplocal.ico"),
            QStringLiteral("cvzone-popinternet.ico"),
            QStringLiteral("cvzone-poptrusted.ico"),
            QStringLiteral("cvzone-poprestricted.ico"),
        };
        State.slistDefaultIconNames = { QStringLiteral("def_ico"), QStringLiteral("multi_def") };
        // No download-manager object exists yet: Downloads->DownloadMgr stays nil, and the
        // browser controls that ask for one get none.
    });

    // 9. The title label and the status labels.
    GuardedStep([&] {
        const bool smallDpi = Metrics.iScreenLogPixelsY < 111;
        TitleStrip.lblTitleBarCaption = new TTitleBarEllipsisLabelCenterAlign(Panels.pnlFeuxTop);
        TitleStrip.lblTitleBarCaption->setObjectName(QStringLiteral("lblTitleBarCaption"));
        TitleStrip.lblTitleBarCaption->setTag(99);
        TitleBar->iTitleMargin = 170;
        TitleStrip.lblTitleBarCaption->setGeometry(TitleBar->iTitleMargin, 0, qMax(0, Panels.pnlFeuxTop->width() - 2 * TitleBar->iTitleMargin),
                                        smallDpi ? 13 : 15);
        QFont titleFont(Metrics.sInterfaceFontName, 8, QFont::Bold);
        TitleStrip.lblTitleBarCaption->setFont(titleFont);
        TitleStrip.lblTitleBarCaption->setFontColor(colorFromPlatformInt(0xFDF0EA));
        TitleStrip.lblTitleBarCaption->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(TitleStrip.lblTitleBarCaption, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &at) { PopupMenuThroughSeam(TitleStrip.popupTitleBar, TitleStrip.lblTitleBarCaption->mapToGlobal(at)); });
        // It leaves its presses and double-clicks to the title bar below it, which moves the
        // window on a press and maximises or restores it on a double click.
        TitleStrip.lblTitleBarCaption->show();

        const QFont statusFont(Metrics.sInterfaceFontName, 8);
        StatusBar.lblStatusCaption = new TStatusEllipsisLabelLeftAlign(Panels.pnlStatusBarCaption);
        StatusBar.lblStatusCaption->setObjectName(QStringLiteral("lblStatusCaption"));
        StatusBar.lblStatusCaption->setTag(99);
        StatusBar.lblStatusCaption->setFont(statusFont);
        StatusBar.lblStatusCaption->setFontColor(colorFromPlatformInt(0x9D0000));
        // The status bar's three labels take their places with the status bar's geometry below:
        // shown before that, they are not sized to their (empty) texts, which loaded the status
        // font before the first page could start.
        StatusBar.lblStatusCaption->setAttribute(Qt::WA_Resized);
        StatusBar.lblStatusCaption->show();

        StatusBar.lblStatusText = new QLabel(Panels.pnlStatusBarCaption);
        StatusBar.lblStatusText->setObjectName(QStringLiteral("lblStatusText"));
        StatusBar.lblStatusText->setFont(statusFont);
        QPalette statusPalette = StatusBar.lblStatusText->palette();
        statusPalette.setColor(QPalette::WindowText, colorFromPlatformInt(0x9D0000));
        StatusBar.lblStatusText->setPalette(statusPalette);
        StatusBar.lblStatusText->setAttribute(Qt::WA_Resized);
        StatusBar.lblStatusText->show();
        // Made after the favourites code's record of controls was filled: handed on here.
        Favourites->Controls.lblStatusText = StatusBar.lblStatusText;
        // The navigation code shows the page's status text in it.
        Navigation->Controls.lblStatusText = StatusBar.lblStatusText;

        StatusBar.lblStatus1Text = new TStatusEllipsisLabelLeftAlign(Panels.pnlStatus1);
        StatusBar.lblStatus1Text->setObjectName(QStringLiteral("lblStatus1Text"));
        StatusBar.lblStatus1Text->setTag(99);
        StatusBar.lblStatus1Text->setFont(statusFont);
        StatusBar.lblStatus1Text->setFontColor(colorFromPlatformInt(0x9D0000));
        StatusBar.lblStatus1Text->setAttribute(Qt::WA_Resized);
        StatusBar.lblStatus1Text->show();
        // The offline panel lies over the status text where it shows (it takes the clicks).
        Panels.pnlWorkingOffline->raise();
        // Mouse moves over it bring back the hidden bottom controls
        // (StatusBarControlsForBottomShowMouseMove, connected by BuildClicklessScroller).

        Widgets.lblVidoZidire = new TStatusEllipsisLabelLeftAlign(Panels.pnlNxFx);
        TProtectionControls protectionControls = Protection->WindowControls();
        protectionControls.lblVidoZidire = Widgets.lblVidoZidire;
        Protection->TakeWindowControls(protectionControls);
        Widgets.lblVidoZidire->setObjectName(QStringLiteral("lblVidoZidire"));
        Widgets.lblVidoZidire->setTag(99);
        Widgets.lblVidoZidire->setFont(statusFont);
        Widgets.lblVidoZidire->setFontColor(colorFromPlatformInt(0x9D0000));
        Widgets.lblVidoZidire->setCaption(QStringLiteral("(real domain appears here)"));
        Widgets.lblVidoZidire->setGeometry(294, 0, qMax(0, Panels.pnlNxFx->width() - 294 - 3), smallDpi ? 13 : 14);
        SetControlHint(Widgets.lblVidoZidire, State.sVidoZidireHideHint);
        Widgets.lblVidoZidire->installEventFilter(this);
        Widgets.lblVidoZidire->show();

        FeaturePages.pnlAlarm->resize(312, FeaturePages.pnlAlarm->height());
        for (TImgBtn *b : { ControlPanel.btnReturntoBrowserMode, ControlPanel.btnQ, ControlPanel.btnM, ControlPanel.btnW, ControlPanel.btnP, ControlPanel.btnN, ControlPanel.btnI, ControlPanel.btnU })
            b->raise();
        TabArea.pnlAesthBack->move(0, 0);
        ControlPanel.btnInvoke3DNav->move(2, 4);
    });
    // The tab code shows its captions in the two labels made here.
    TabSlots->Controls.lblTitleBarCaption = TitleStrip.lblTitleBarCaption;
    TabSlots->Controls.lblStatusCaption = StatusBar.lblStatusCaption;

    // 10. The title bar's height counts when the form has no frame of its own.
    GuardedStep([&] { TitleBar->iFeuxTopHeight = Panels.pnlFeuxTop->height(); });
}

// Creation, steps 11 to 17: the playlist and the per-slot tables, the small media window, the layer buttons, the default geometry, the tab area, the autosave texts and the bottom area.
void TfrmBrowser::SetUpSlotsAndPlaces()
{
    // 11. Playlist, the per-slot tables, slot 1 active.
    GuardedStep([&] {
        FeaturePages.ListView1->hide();
        FeaturePages.pnlPlaylistRight->resize(1, FeaturePages.pnlPlaylistRight->height());
        FeaturePages.gradientPlaylistRight->hide();
        TabSlots->FillPerSlotTables();
        TabSlots->SetFirstSlotAsActiveAtStartup();
    });

    // 12. The small media window after the control panel's height.
    GuardedStep([&] {
        const int h = Panels.pnlControls->height();
        const int atLeft = ControlPanel.pnlAnimatedProgress->x();
        const int atTop = ControlPanel.pnlAnimatedProgress->y() + Panels.pnlFeuxTop->height();
        if (h == 99)
            ControlPanel.pnlWMPlayer1->setGeometry(atLeft, atTop, 140, 88);
        else if (h == 76)
            ControlPanel.pnlWMPlayer1->setGeometry(atLeft, atTop, 100, 63);
        else if (h == 32)
            ControlPanel.pnlWMPlayer1->setGeometry(3, Panels.pnlFeuxTop->height() + 2, 43, 27);
    });

    // 13. The layer buttons at the left edge.
    GuardedStep([&] {
        for (TImgBtn *b : { TabArea.btnMasterPanel1, TabArea.btnMasterPanel2, TabArea.btnMasterPanelBottom })
            b->move(0, b->y());
    });

    // 14. The default geometry (the saved placement replaces it when the window shows).
    GuardedStep([&] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        Layout->rcDefaultGeometry = DefaultWindowGeometry(s.width(), s.height(), GetTaskBarHeightAllowanceFunc());
        setGeometry(Layout->rcDefaultGeometry);
    });

    // 15. The tab area fills the client area; the add-tab button lies in it.
    GuardedStep([&] {
        TabArea.pnlAddTab->setParent(Widgets.pnlMaster.data());
        TabArea.pnlAddTab->move(TabArea.pnlAddTab->x(), 2);
        TabArea.pnlAddTab->show();
    });

    // 16. The autosave texts.
    GuardedStep([&] {
        WordProcessor->sRecoverDocumentPrefix = QStringLiteral("Recover document - autosaved on ");
        WordProcessor->slistAutosaveNames = { QStringLiteral("Autosaved_backup_document.cwp"),
                                              QStringLiteral("Autosaved_backup document.cwp"),
                                              QStringLiteral("Autosaved backup_document.cwp") };
    });

    // 17. The bottom area: bottom controls 32, status bar 18, tools area closed.
    GuardedStep([&] {
        Panels.pnlBottomControls->resize(Panels.pnlBottomControls->width(), 32);
        Panels.pnlStatus->resize(Panels.pnlStatus->width(), 18);
        Panels.pnlBigBottom->resize(Panels.pnlBigBottom->width(), 50);
        Panels.pcPowerTools->hide();
    });
}

// Creation, steps 18 to 28: the session's platform values, the picture store's count, the add-tab borders, the big thumbnail and the layers, the history lists, the page icon, hints, the visual history strip and the exclusion lists.
void TfrmBrowser::SetUpSessionListsAndPictures()
{
    const QString kvdat = sUserKvdatDir;
    // 18. The platform values of the session, then no level chosen for the next tab.
    GuardedStep([&] {
        SessionSettings->LoadBrowserSettingsINIProc();
        Protection->ClearNewTabTrustLevel();
    });

    // 19. The picture store's discard count, from the label's design caption.
    GuardedStep([&] {
        bool ok = false;
        const int count = FeaturePages.lblEditDiscard->text().toInt(&ok);
        Pictures->iPicStoreDiscardCount = ok ? count : 3;
    });

    // 20. The add-tab button's two silver borders.
    GuardedStep([&] {
        for (TShape *border : { TabArea.shapeAddTabLeft, TabArea.shapeAddTabRight }) {
            border->setBrushColor(QColor(0xC0, 0xC0, 0xC0));
            border->setPenColor(QColor());
        }
        TabArea.shapeAddTabLeft->setGeometry(0, 0, 2, TabArea.pnlAddTab->height());
        TabArea.shapeAddTabRight->setGeometry(20, 0, 2, TabArea.pnlAddTab->height());
        TabArea.pnlAddTab->resize(22, TabArea.pnlAddTab->height());
        TabArea.imageAddTab->setGeometry(1, 0, 22, TabArea.imageAddTab->height());
    });

    // 21. The big thumbnail, the animation, the layers.
    GuardedStep([&] {
        ControlPanel.imageBigThumb->setStretch(false);
        ControlPanel.imageBigThumb->move(0, 0);
        ControlPanel.imageBigThumb->setPicture(Layout->iControlPanelMode == 2 ? ControlPanel.imageCorvalMedium->Picture() : ControlPanel.imageCorval->Picture());
        Widgets.pnlHDTVThumb->hide();
        Widgets.AnimateImage1->move(0, 0);
        Widgets.AnimateImage1->show();
        TabSlots->InitLayerTabIndexesAndCounts();
    });

    // 22. List item heights; the history lists from the user's data folder.
    GuardedStep([&] {
        auto itemHeight = [](QListWidget *list, int h) {
            if (list)
                list->setItemDelegate(new TFixedRowHeightDelegate(h, list));
        };
        itemHeight(qobject_cast<QListWidget *>(Widgets.GFXIconSelect.data()), 20);
        itemHeight(FeaturePages.GFXSearchSelect, 20);
        itemHeight(FeaturePages.GFXListBoxVisited, 18);
        itemHeight(FeaturePages.GFXListBoxTyped, 18);
        itemHeight(FeaturePages.GFXListBoxChrono, 18);
        itemHeight(FeaturePages.GFXHistList, 18);
        itemHeight(FeaturePages.GFXHistListBackFwd, 20);
        if (!kvdat.isEmpty())
            Favourites->HoldHistoryListsLoad(kvdat);
    });

    // 23. The page icon beside the address.
    GuardedStep([&] {
        QPixmap empty(17, 17);
        empty.fill(Qt::transparent);
        ControlPanel.imageCGActive->setPicture(empty);
        ControlPanel.imageCGActive->setTransparent(true);
        ControlPanel.imageCGActive->setGeometry(ControlPanel.imageURLBack->x() + 6, ControlPanel.imageURLBack->y() + 5, 17, 17);
    });

    // 24. The application's hints.
    GuardedStep([&] {
        iApplicationHintPause = 500;
        TMyHintWindow::InstallAsApplicationHint();
    });

    // 25. The visual history strip.
    GuardedStep([&] {
        TabArea.pnlVisualHistory->resize(TabArea.pnlVisualHistory->width(), 44);
        TabArea.pnlVisualHistory->hide();
    });

    // 26. Painting is double-buffered by the toolkit; the aesthetic back panel comes forward.
    GuardedStep([&] { TabArea.pnlAesthBack->raise(); });

    // 27. The popup, whitelist and download-domain lists, empty and not in use.
    GuardedStep([&] {
        Protection->StartWithEmptyLists();
        Downloads->ForgetDLMgrExcludedDomains();
    });

    // 28. The height the tools area opens with.
    GuardedStep([&] { Layout->iPowerToolsPnlHeight = PanelGeometry::StandardPowerToolsHeight(height()); });
}

// Creation, steps 29 to 34: the settings and the first run, the back-history menus, the platform's media player, the window-update lock, the track bars, sender markers and hint windows.
void TfrmBrowser::SetUpSettingsAndNavigation()
{
    // 29. The settings and the first-run work; the navigator pad's settings (navigatorpad.cpp)
    // come after the start values, which set the timer's state back to its first values.
    GuardedStep([&] { PreferencePages->ApplySettingsToControls(); });
    GuardedStep([&] { NavPad->BuildNavigatorPad(); });

    // 30. The back-history menus' lists; the navigation button images.
    GuardedStep([&] {
        TabSlots->slistTabHistMenuURLs.clear();
        TabSlots->slistTabHistMenuTitles.clear();
        NavPanels.imageHistBack->move(2, 2);
        for (TImage *image : { NavPanels.imageBack, NavPanels.imageForward, NavPanels.imageRefresh, NavPanels.imageCloseExcept })
            image->move(1, 1);
        NavPanels.imageScrollDown->move(1, 2);
        NavPanels.imageMoveLeft->move(5, 1);
        NavPanels.imageMoveRight->move(5, 1);
    });

    // 31. The platform's own media player application (it never registers here).
    GuardedStep([&] {
        bool running = false;
        for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
            if (w.className == QLatin1String("WMPlayerApp"))
                running = true;
        Media->NoteMediaPlayerAppRunning(running);
    });

    // 32. Window updates stay locked until the master timer releases them.
    GuardedStep([&] {
        bWindowUpdateLocked = true;
        MasterTimer->state.bSkipFirstVisibleTick = true;
        MiniBrowser->pGlobalPopWB = nullptr;
    });

    // 33. The track bars show no selection range (the toolkit's sliders draw none).

    // 34. Sender markers, the clock label, the menu hint window, hints, rounded margin boxes.
    GuardedStep([&] {
        Panels.pnlFeuxTop->raise();
        auto marker = [this](const char *name) {
            auto *object = new QObject(this);
            object->setObjectName(QLatin1String(name));
            return object;
        };
        State.pShortcutSender = marker("pShortcutSender");
        State.pInternalSender = marker("pInternalSender");
        State.pGestureSender = marker("pGestureSender");
        State.pWebSearchModeSender = marker("pWebSearchModeSender");
        State.pContextMenuSender = marker("pContextMenuSender");
        State.pClosingTabSender = marker("pClosingTabSender");
        State.pUndoRingSender = marker("pUndoRingSender");
        State.pHoldingTankSender = marker("pHoldingTankSender");
        State.pFavButtonSender = marker("pFavButtonSender");
        StatusBar.lblDateTime->setText(
            QLocale(QLocale::English).toString(QDateTime::currentDateTime(), QStringLiteral("ddd M/d/yyyy  h:mm AP")));
        auto *hint = new TMenuItemHint(this);
        hint->setObjectName(QStringLiteral("MenuItemHintWnd"));
        Hints.MenuItemHintWnd = hint;
        SetControlHint(Widgets.btnUndoBanger,
                       QStringLiteral("Click vortex to recover most recently deleted item,\rClick "
                                      "right side for list of recent deletions"));
        // The word processor's four margin boxes get their rounded corners as its page is made
        // (BuildMarginStrip).
    });
}

// Creation, steps 35 to 46: the maximised start, the status bar's geometry, the layer row and bottom controls, the control-panel mode, the screen-mode cycle, captions, the zone icon, the gesture colour, cursors, the slots made ahead and the first layout pass.
void TfrmBrowser::SetUpPlacementAndModes()
{
    // 35. The window opens maximised.
    GuardedStep([&] { setWindowState(windowState() | Qt::WindowMaximized); });

    // 36. Status bar geometry.
    GuardedStep([&] {
        Panels.pcPowerTools->hide();
        Host->SetNeutralImageButtonsTop();
        Marks.bTitleBarActive = true;
        MasterTimer->state.bTabSwitchInProgress = false;
        const int clientWidth = Panels.pnlClient->width();
        StatusBar.imageClicklessScroll->move((clientWidth - StatusBar.imageClicklessScroll->width()) / 2, StatusBar.imageClicklessScroll->y());
        Panels.pnlStatus1->move(Panels.pnlStatus1->x(), 0);
        Panels.pnlStatus2->move(Panels.pnlStatus2->x(), 0);
        Panels.pnlStatus2->resize(
            qMax(0,
                 clientWidth - Panels.pnlStatus1->width() - Panels.pnlSecMode->width() - Panels.pnlForStatButtonsRightAlign->width() - 96),
            Panels.pnlStatus2->height());
        Panels.ProgressBar1->setGeometry(Panels.pnlStatus->width() - 133, Panels.ProgressBar1->y(), 70, Panels.ProgressBar1->height());
        const bool smallDpi = Metrics.iScreenLogPixelsY < 111;
        StatusBar.lblStatusCaption->setGeometry(2, smallDpi ? 2 : 0,
                                      qMax(0, Panels.pnlStatusBarCaption->width() - Panels.pnlHelpButton->width() - 2),
                                      smallDpi ? 13 : 15);
        StatusBar.lblStatus1Text->setGeometry(3, smallDpi ? 2 : 0, qMax(0, Panels.pnlStatus1->width() - 7), smallDpi ? 13 : 15);
        StatusBar.lblStatusText->setGeometry(StatusBar.lblStatusCaption->geometry());
        StatusBar.imageNetSecurityZoneIcon->move(3, 1);
        Panels.pnlSecMode->move(Panels.pnlStatus1->x() + Panels.pnlStatus1->width(), 0);
    });

    // 37. Layer row and bottom controls from the settings.
    GuardedStep([&] {
        if (!Prf.boolValue(QStringLiteral("lbts"))) {
            Panels.pnlLayerPanel->hide();
            StatusBar.btnLayersOnOff->setTag(0);
        }
        if (!Prf.boolValue(QStringLiteral("bctls"))) {
            Panels.pnlBottomControls->resize(Panels.pnlBottomControls->width(), 0);
            Panels.pnlBigBottom->resize(Panels.pnlBigBottom->width(), Panels.pnlBigBottom->height() - 32);
            StatusBar.btnControlBottomOnOFF->setTag(0);
        }
    });

    // 38. Control-panel mode and the favourite-bar switch.
    GuardedStep([&] {
        Layout->iControlPanelMode = SavedControlPanelMode(Prf);
        const bool favBar = Prf.boolValue(QStringLiteral("fvbtshhi"));
        Favourites->bFavButtonsOnAtStart = favBar;
        Favourites->ChangebtnFavoriteButtonsONOFFPics(favBar ? 0 : 1);
    });

    // 39. The next screen-mode cycle may run although the program starts; the title bar is
    // drawn active.
    GuardedStep([&] {
        Layout->bScreenModeCycleAllowedWhileStarting = true;
        MakeTitleBarActiveIfTrue(true);
    });

    // 40. Add-tab captions, the small media window, white form and tab area.
    GuardedStep([&] {
        TabArea.lblAddTab->move(3, -2);
        TabArea.imageNewTabHome->move(9, 11);
        ControlPanel.pnlWMPlayer1->resize(140, ControlPanel.pnlWMPlayer1->height());
        QPalette palette = Panels.pnlClient->palette();
        palette.setColor(QPalette::Window, Qt::white);
        Panels.pnlClient->setPalette(palette);
        Panels.pnlClient->setAutoFillBackground(true);
        if (auto *master = qobject_cast<TPanel *>(Widgets.pnlMaster.data()))
            master->setColor(Qt::white);
    });

    // 41. The security-zone icon with its hint.
    GuardedStep([&] {
        // Picture 7 of the session and zone icons: no zone yet.
        StatusBar.imageNetSecurityZoneIcon->setPicture(ControlPicture(QStringLiteral("ilistCorvalAndSessionICONS_7")));
        StatusBar.imageNetSecurityZoneIcon->setPictureName(QStringLiteral("ilistCorvalAndSessionICONS_7"));
        SetControlHint(StatusBar.imageNetSecurityZoneIcon,
                       QStringLiteral("Current page security zone: Unknown") + Protection->ZoneHintSuffix());
        Protection->BuildVidoZidireCaptions();
        Protection->WireZoneIconAndAssistant();
    });

    // The ad blocker's right-click menu and the whitelist's buttons.
    GuardedStep([&] { Protection->WireAdBlockerControls(); });

    // 42. The gesture colour.
    GuardedStep([&] { StatusBar.shpGestColor->setBrushColor(colorFromPlatformInt(Prf.intValue(QStringLiteral("GGstClri")))); });

    // 43. Cursors of the picture editor, the eyedropper's pixel, the small media buttons.
    GuardedStep([&] {
        State.Cursors.insert(17126, drawnCursor(false));
        State.Cursors.insert(17127, drawnCursor(true));
        QPixmap pixel(1, 1);
        pixel.fill(Qt::black);
        State.bmpEyedropperPixel = pixel;
        for (TImgBtn *b : { StatusBar.btnPlayMP3small, StatusBar.btnStopMP3small, StatusBar.btnPrevMP3small, StatusBar.btnNextMP3small })
            b->setEnabled(false);
    });

    // 44. Slots 2 to 30 get their browser and panel when a tab first takes them: made ahead,
    // 29 browsers waiting unseen held memory and start-up time in every window.

    // 45. The Veda Vuzo panel's rounded corners.
    GuardedStep([&] { MakeRounded(Widgets.pnlFlagger.data(), 4); });

    // 46. One layout pass.
    GuardedStep([&] { Layout->DoFakeFormResize(); });
}
