// The main window's form: every control the window holds, with its parent and its design
// place. The control panel, tab area and bottom areas are laid out again by code on every
// layout pass; the positions given here are those of a 1024-pixel-wide form.
#include "browserwindow.h"
#include "downloads/downloadsmodule.h"
#include "slots/tabslotsmodule.h"
#include "favourites/favouritesmodule.h"
#include "protection/protectionmodule.h"
#include "navigation/navigationmodule.h"
#include "groups/groupsmodule.h"
#include "news/newsmodule.h"
#include "pictures/picturesmodule.h"

#include "buttonpictures.h"
#include "clicklessrules.h"
#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/gradient.h"
#include "foundation/imagelistanim.h"
#include "foundation/pagecontrol.h"
#include "foundation/wallcalendar.h"
#include "foundation/imgbtn.h"
#include "splitterbar.h"
#include "slots/tabdropdownmenu.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>

namespace {

template<class T>
T *make(QWidget *parent, const char *name, int x, int y, int w, int h, bool visible = true)
{
    auto *control = new T(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(x, y, w, h);
    if (!visible)
        control->hide();
    return control;
}

TPanel *panel(QWidget *parent, const char *name, int x, int y, int w, int h, const QColor &color, bool visible = true)
{
    TPanel *p = make<TPanel>(parent, name, x, y, w, h, visible);
    p->setColor(color);
    return p;
}

TImgBtn *button(QWidget *parent, const char *name, const QString &caption, int x, int y, int w, int h,
                bool visible = true)
{
    TImgBtn *b = make<TImgBtn>(parent, name, x, y, w, h, visible);
    b->setCaption(caption);
    return b;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &caption, int &y)
{
    QCheckBox *c = make<QCheckBox>(parent, name, 8, y, 420, 18);
    c->setText(caption);
    y += 20;
    return c;
}

QRadioButton *radio(QWidget *parent, const char *name, const QString &caption, int &y, QButtonGroup *group)
{
    QRadioButton *r = make<QRadioButton>(parent, name, 8, y, 420, 18);
    r->setText(caption);
    group->addButton(r);
    y += 20;
    return r;
}

QAction *menuItem(QMenu *menu, const char *name, const QString &caption, bool checkable)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setCheckable(checkable);
    return a;
}

// The small pictures of the title bar's system images, drawn here: 16 x 14 glyphs in the
// title bar's font colour.
QPixmap systemGlyph(char kind)
{
    QPixmap pm(16, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xFA, 0xFB, 0xFE), 1.6));
    switch (kind) {
    case '_':
        p.drawLine(QPointF(4, 10.5), QPointF(12, 10.5));
        break;
    case 'o':
        p.drawRect(QRectF(4.5, 3.5, 7, 7));
        break;
    case 'r':
        p.drawArc(QRectF(4, 3, 8, 8), 40 * 16, 280 * 16);
        p.drawLine(QPointF(11, 2.5), QPointF(11.5, 5.5));
        break;
    case 'x':
        p.drawLine(QPointF(4.5, 3.5), QPointF(11.5, 10.5));
        p.drawLine(QPointF(11.5, 3.5), QPointF(4.5, 10.5));
        break;
    case '?':
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 8, QFont::Bold));
        p.drawText(QRect(0, 0, 16, 14), Qt::AlignCenter, QStringLiteral("?"));
        break;
    default:
        break;
    }
    return pm;
}

} // namespace

void TfrmBrowser::BuildForm()
{
    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    setCentralWidget(pnlClient);
    resize(1024, 768);

    BuildPictureTemplates();
    BuildTitleBar();
    BuildControlPanel();
    BuildTabArea();
    BuildBottomArea();
    BuildFeaturePages();
    BuildTitleBarLook(); // titlebarlookform.cpp
    BuildDesktopIntegration(); // browserdesktop.cpp: home-page import, default web browser
    // Picture holders let their panel show where they hold no picture.
    for (TImage *image : findChildren<TImage *>())
        image->setTransparent(true);
    // The pictures the layout draws for its own images (the address and search fields, the
    // navigation cluster's background, the tools area's tabs).
    DrawLayoutPictures();
    // The multi-load overlay, the big thumbnail, the tools menu and the shared handlers.
    BuildFloatingFormsAndUtilityHandlers();
    // The preference pages' own controls, menu entries and handlers (preferencepages.cpp).
    BuildPreferencePages();
    // The magnifier's entry in the tools menu and its key (zoomer.cpp).
    BuildZoomerEntries();
    // The clickless scroller and the bottom bar's pop-up (browserscroller.cpp), the navigator
    // pad's settings (navigatorpad.cpp).
    BuildClicklessScroller();
    BuildNavigatorPad();
    // Mouse gestures over the page and the colour buttons (browsergestures.cpp).
    BuildGestures();
    // The program's own drop-down menu, a form of its own that floats over the window.
    frmMySpecialMenu = new TfrmMySpecialMenu(*this, iSideBorderCX);
    // The window's own frame: its border, moving and resizing, the window menu.
    BuildFrame();
    // The downloads code shows its state in these controls.
    Downloads->Controls = TDownloadsControls { btnDownloadMgr, EnableDownloadManager1, cbUseCorvalDLMgr, edFolderDLMgr,
                                               cmbDLMgrExcludedDomains, pnlPlaylistRight, pnlMaster };
    // The gesture actions read these controls; the switches show in the nine boxes.
    Gestures->Controls = TMouseGesturesControls { btnBack, btnFwd, pnlSecureIcon, imageNewTabHome,
                                                  { cbxGoBack, cbxGoFwd, cbxGoTop, cbxGoBottom, cbxNewTab,
                                                    cbxCloseTab, cbxNextTab, cbxPreviousTab, cbxHomePage } };
    // The tab code shows the tabs in these controls.
    {
        TTabSlotsControls &c = TabSlots->Controls;
        c.pnlMaster = pnlMaster;
        c.pnlPortable = pnlPortable;
        c.pnlLayerPanel = pnlLayerPanel;
        c.btnMasterPanel1 = btnMasterPanel1;
        c.btnMasterPanel2 = btnMasterPanel2;
        c.btnMasterPanelBottom = btnMasterPanelBottom;
        c.btnCloseLayer1 = btnCloseLayer1;
        c.btnCloseLayer2 = btnCloseLayer2;
        c.btnCloseLayer3 = btnCloseLayer3;
        c.btnLayersOnOff = btnLayersOnOff;
        c.pnlAddTab = pnlAddTab;
        c.imageAddTab = imageAddTab;
        c.lblAddTab = lblAddTab;
        c.pnlButtonHistBack = pnlButtonHistBack;
        c.pnlBtnBackTabNav = pnlBtnBackTabNav;
        c.pnlButtonForward = pnlButtonForward;
        c.pnlButtonRefresh = pnlButtonRefresh;
        c.pnlButtonCloseExcept = pnlButtonCloseExcept;
        c.pnlScrollDown = pnlScrollDown;
        c.pnlButtonMoveLeft = pnlButtonMoveLeft;
        c.pnlButtonMoveRight = pnlButtonMoveRight;
        c.imageHistBack = imageHistBack;
        c.imageBack = imageBack;
        c.imageForward = imageForward;
        c.imageRefresh = imageRefresh;
        c.imageCloseExcept = imageCloseExcept;
        c.imageScrollDown = imageScrollDown;
        c.imageMoveLeft = imageMoveLeft;
        c.imageMoveRight = imageMoveRight;
        c.PopupTabPanel = PopupTabPanel;
        c.frmMySpecialMenu = frmMySpecialMenu;
        c.frmMultiLoadOverLay = FloatingPanels->frmMultiLoadOverLay;
        c.frmBigThumb = frmBigThumb;
        c.pnlHDTVThumb = pnlHDTVThumb;
        c.pnlControls = pnlControls;
        c.btnBack = btnBack;
        c.btnFwd = btnFwd;
        c.btnBack2 = btnBack2;
        c.btnFwd2 = btnFwd2;
        c.btnBackHistory = btnBackHistory;
        c.btnFwdHistory = btnFwdHistory;
        c.btnHome = btnHome;
        c.btnCloseTab = btnCloseTab;
        c.btnTabDirectionAfterClose = btnTabDirectionAfterClose;
        c.btnSetSecurityMode = btnSetSecurityMode;
        c.btnZoomIn = btnZoomIn;
        c.btnZoomOut = btnZoomOut;
        c.lblZoomPercent = lblZoomPercent;
        c.imagePercentSign = imagePercentSign;
        c.editAddress = editAddress;
        c.imageCGActive = imageCGActive;
        c.imageURLBack = imageURLBack;
        c.imageURLBackRight = imageURLBackRight;
        c.ImageURLBackMiddle = ImageURLBackMiddle;
        c.btnRSSAvailable = btnRSSAvailable;
        c.AnimateImage1 = AnimateImage1;
        c.pnlSecureIcon = pnlSecureIcon;
        c.imageSecureLock = imageSecureLock;
        c.pnlWorkingOffline = pnlWorkingOffline;
        c.pnlNxFx = pnlNxFx;
        c.pnlFlagger = pnlFlagger;
        c.GFXHistList = GFXHistList;
        c.GFXHistListBackFwd = GFXHistListBackFwd;
        c.cbClosedCapdTabsOnBackBtn1 = cbClosedCapdTabsOnBackBtn1;
    }
    // The address bar, the search box and the history lists work through these controls.
    FillFavouritesControls();
    FillProtectionControls();
    // The navigation code shows a page's state in these controls.
    Navigation->Controls = TNavigationControls {
        .editAddress = editAddress,
        .comboUSearch = comboUSearch,
        .lblPageCount = lblPageCount,
        .ProgressBar1 = ProgressBar1,
        .btnBack = btnBack,
        .btnFwd = btnFwd,
        .btnFindStuff = btnFindStuff,
        .btnSetSecurityMode = btnSetSecurityMode,
        .btnAdsONOFF = btnAdsONOFF,
        .btnAdsOFF = btnAdsOFF,
        .pnlControls = pnlControls,
        .pnlWorkingOffline = pnlWorkingOffline,
        .pnlNxFx = pnlNxFx,
        .pnlSecureIcon = pnlSecureIcon,
        .lblAddTab = lblAddTab,
        .imageAddTab = imageAddTab,
        .imageNewTabHome = imageNewTabHome,
        .pnlFlagger = pnlFlagger,
        .btnRSSAvailable = btnRSSAvailable,
        .ImageURLBackMiddle = ImageURLBackMiddle,
        .cbSuppressNav4PicDL = cbSuppressNav4PicDL,
        .cbClick2CapturePic = cbClick2CapturePic,
        .cbBringCapdTabsToFrontWhenDone1 = cbBringCapdTabsToFrontWhenDone1,
    };
    // The QuickGroups, sessions and undo code shows its state in these controls.
    Groups->Controls = TGroupsControls { ListViewQuickGroups, btnUndoBanger,   pcPowerTools,    tsQuickGroups,
                                         imageButtonFactory,  btnMasterPanel1, btnMasterPanel2, btnMasterPanelBottom };
    // The newsfeeds and reminders code shows its state in these controls.
    News->Controls =
        TNewsControls { btnNews, editTimeFormat, editMinsFromNow, spinMinsFromNow, lblMinsFromNow1, lblMinsFromNow2 };
    // The pictures code shows its state in these controls.
    Pictures->Controls = TPicturesControls { btnLinkPreviewONOFF, btnLinkPreviewON, btnLinkPreviewOff,
                                             pcPowerTools,        tsPictureStore,   cbClick2CapturePic };
    // Last: every image button made above gets its picture (by name, so this stays last).
    ButtonPictures::AssignButtonPictures(*this);
}

void TfrmBrowser::FillFavouritesControls()
{
    TFavouritesControls &c = Favourites->Controls;
    c.editAddress = editAddress;
    c.imageCGActive = imageCGActive;
    c.imageURLBack = imageURLBack;
    c.btnGo = btnGo;
    c.btnAddrBarShortcutSettings = btnAddrBarShortcutSettings;
    c.btnShortcutsOnQG = btnShortcutsOnQG;
    c.cbxStopLoadingOnAddrBarInteraction = cbxStopLoadingOnAddrBarInteraction;
    c.pnlURLSearch = pnlURLSearch;
    c.GFXListBoxVisited = GFXListBoxVisited;
    c.GFXListBoxTyped = GFXListBoxTyped;
    c.GFXListBoxChrono = GFXListBoxChrono;
    c.GFXHistList = GFXHistList;
    c.GFXHistListBackFwd = GFXHistListBackFwd;
    c.btnHistoryType = btnHistoryType;
    c.btnHistory = btnHistory;
    c.btnTools = btnTools;
    c.btnHome = btnHome;
    c.btnHome2 = btnHome2;
    c.comboUSearch = comboUSearch;
    std::copy(std::begin(imageWebSearch), std::end(imageWebSearch), std::begin(c.imageWebSearch));
    c.imageSearchAll = imageSearchAll;
    c.imageUSearchBack = imageUSearchBack;
    c.imageUSearchBackMiddle = imageUSearchBackMiddle;
    c.imageUSearchBackRight = imageUSearchBackRight;
    c.btnFindAndHighlightText = btnFindAndHighlightText;
    c.btnFindText = btnFindText;
    c.btnHideSearchShelf = btnHideSearchShelf;
    c.GFXSearchSelect = GFXSearchSelect;
    c.btnFavoriteButtonsONOFF = btnFavoriteButtonsONOFF;
    c.pnlControls = pnlControls;
    c.btnSetSecurityMode = btnSetSecurityMode;
    c.ListViewQuickGroups = ListViewQuickGroups;
    c.pnlHDTVThumb = pnlHDTVThumb;
    c.AnimateImage1 = AnimateImage1;
}

void TfrmBrowser::FillProtectionControls()
{
    TProtectionControls &c = Protection->Controls;
    c.btnAdsONOFF = btnAdsONOFF;
    c.btnAdsON = btnAdsON;
    c.btnAdsOFF = btnAdsOFF;
    c.btnPopZapper = btnPopZapper;
    c.btnNext1 = btnNext1;
    c.btnPopCatcherONOFF = btnPopCatcherONOFF;
    c.btnPopCatcherON = btnPopCatcherON;
    c.btnPopCatcherOFF = btnPopCatcherOFF;
    c.btnSetSecurityMode = btnSetSecurityMode;
    c.pnlImageTemplates = pnlImageTemplates;
    c.lblAdsObjsKilled = lblAdsObjsKilled;
    c.imageNetSecurityZoneIcon = imageNetSecurityZoneIcon;
    c.pnlSecMode = pnlSecMode;
    c.pnlNxFx = pnlNxFx;
    c.lblVidoZidire = lblVidoZidire;
    c.lblRDAssist = lblRDAssist;
    c.lxSpecialMsg = lxSpecialMsg;
    c.pcPowerTools = pcPowerTools;
    c.tsQuickSettings = tsQuickSettings;
    c.pcUserPrefs = pcUserPrefs;
    c.tsPopups = tsPopups;
    c.rbInternalAllowAll = rbInternalAllowAll;
    c.rbInternalDisallowUnlessClick = rbInternalDisallowUnlessClick;
    c.rbInternalDisallowAll = rbInternalDisallowAll;
    c.rbExternalAllowAll = rbExternalAllowAll;
    c.rbExternalKillOnlyIntrusivePops = rbExternalKillOnlyIntrusivePops;
    c.rbExternalKillAllIntrusiveWindows = rbExternalKillAllIntrusiveWindows;
    c.rbExternalKillAllLonePopStyle = rbExternalKillAllLonePopStyle;
    c.rbExternalKillAllIEWindows = rbExternalKillAllIEWindows;
    c.rbCorvalDecideCapWinOrTabs = rbCorvalDecideCapWinOrTabs;
    c.rbAllNewWindowsToMiniPops = rbAllNewWindowsToMiniPops;
    c.comboURLPops = comboURLPops;
    c.comboDomainPops = comboDomainPops;
    c.btnAddPopURL = btnAddPopURL;
    c.btnAddPopDomain = btnAddPopDomain;
    c.comboAdWhitelist = comboAdWhitelist;
    c.btnAddAdWhite = btnAddAdWhite;
    c.btnDeleteAdWhite = btnDeleteAdWhite;
    c.cbKillAllFlashWithAdBlocker = cbKillAllFlashWithAdBlocker;
    c.cbEvilInstallIntercept = cbEvilInstallIntercept;
}

TfrmMySpecialMenu *TfrmBrowser::SpecialMenu() const
{
    return qobject_cast<TfrmMySpecialMenu *>(frmMySpecialMenu.data());
}

void TfrmBrowser::BuildTitleBar()
{
    pnlFeuxTop = panel(pnlClient, "pnlFeuxTop", 0, 0, 1024, 16, QColor(0, 11, 204));
    imageHelp = make<TImage>(pnlFeuxTop, "imageHelp", 1, 1, 16, 14);
    imageHelp->setPicture(systemGlyph('?'));
    imageHelp->setTransparent(true);
    imageFormMinimize = make<TImage>(pnlFeuxTop, "imageFormMinimize", 950, 2, 16, 14);
    imageFormMinimize->setPicture(systemGlyph('_'));
    imageFormRestore = make<TImage>(pnlFeuxTop, "imageFormRestore", 968, 2, 16, 14);
    imageFormRestore->setPicture(systemGlyph('o'));
    imageFormRelaunch = make<TImage>(pnlFeuxTop, "imageFormRelaunch", 986, 2, 16, 14);
    imageFormRelaunch->setPicture(systemGlyph('r'));
    imageFormClose = make<TImage>(pnlFeuxTop, "imageFormClose", 1004, 2, 16, 14);
    imageFormClose->setPicture(systemGlyph('x'));
    for (TImage *image : { imageFormMinimize, imageFormRestore, imageFormRelaunch, imageFormClose })
        image->setTransparent(true);
    lblUsernameNickOtherTitlebar = make<QLabel>(pnlFeuxTop, "lblUsernameNickOtherTitlebar", 20, 1, 150, 14, false);
    popupTitleBar = new QMenu(this);
    popupTitleBar->setObjectName(QStringLiteral("popupTitleBar"));
}

void TfrmBrowser::BuildControlPanel()
{
    pnlControls = panel(pnlClient, "pnlControls", 0, 16, 1024, 99, QColor(0xE3, 0xEC, 0xF7));
    QWidget *c = pnlControls;

    // The panel's background picture and the bevel around the busy animation lie under the rest.
    imageMnGrad = make<TImage>(c, "imageMnGrad", 0, 0, 1024, 99);
    imageMnGrad->setStretch(true);
    imageBevelBack = make<TImage>(c, "imageBevelBack", 2, 4, 142, 90);
    imageBevelBack->setStretch(true);
    imageCorvalLogoSmallest = make<TImage>(c, "imageCorvalLogoSmallest", 2, 2, 43, 27, false);
    imageCorvalLogoSmallest->setStretch(true);
    imageCorvalLogoSmallest->setProportional(true);
    pnlAnimatedProgress = panel(c, "pnlAnimatedProgress", 3, 5, 140, 88, QColor(0x3A, 0x81, 0xCD));
    imageCorval = make<TImage>(pnlAnimatedProgress, "imageCorval", 0, 0, 140, 88, false);
    imageCorvalMedium = make<TImage>(pnlAnimatedProgress, "imageCorvalMedium", 0, 0, 100, 63, false);
    // The big-thumbnail panel holds the logo or the hovered tab's thumbnail in the control area,
    // in the place of the busy animation; the two take turns.
    pnlHDTVThumb = panel(pnlAnimatedProgress, "pnlHDTVThumb", 0, 0, 140, 88, QColor(0x3A, 0x81, 0xCD), false);
    imageBigThumb = make<TImage>(pnlHDTVThumb, "imageBigThumb", 0, 0, 140, 88);
    auto *anim = make<TAnimateImage>(pnlAnimatedProgress, "AnimateImage1", 0, 0, 140, 88);
    AnimateImage1 = anim;
    pnlWMPlayer1 = panel(pnlClient, "pnlWMPlayer1", 3, 21, 140, 88, Qt::black, false);
    pnlLittlePlayerNotification = panel(c, "pnlLittlePlayerNotification", 8, 22, 120, 16, Qt::white, false);

    // The address images, and the search shelf's three images with its engine pictures.
    imageUSearchBack = make<TImage>(c, "imageUSearchBack", 180, 37, 10, 26);
    imageUSearchBackMiddle = make<TImage>(c, "imageUSearchBackMiddle", 190, 37, 523, 26);
    imageUSearchBackRight = make<TImage>(c, "imageUSearchBackRight", 713, 37, 10, 26);
    for (int i = 0; i < 8; ++i)
        imageWebSearch[i] = make<TImage>(c, QStringLiteral("imageWebSearch%1").arg(i + 1).toLatin1().constData(),
                                         185 + 19 * i, 42, 17, 17);
    imageSearchAll = make<TImage>(c, "imageSearchAll", 339, 43, 17, 16);
    imageURLBack = make<TImage>(c, "imageURLBack", 262, 6, 10, 26);
    auto *urlMiddle = make<TImage>(c, "ImageURLBackMiddle", 272, 6, 400, 26);
    ImageURLBackMiddle = urlMiddle;
    imageURLBackRight = make<TImage>(c, "imageURLBackRight", 672, 6, 10, 26);
    imageCGActive = make<TImage>(c, "imageCGActive", 268, 11, 17, 17);
    editAddress = make<QLineEdit>(c, "editAddress", 290, 8, 380, 22);
    comboUSearch = make<QComboBox>(c, "comboUSearch", 740, 8, 200, 22);
    comboUSearch->setEditable(true);
    comboUSearch->setEnabled(false);
    comboFilter = make<QComboBox>(c, "comboFilter", 0, 0, 200, 22, false);

    btnSaveFile = button(c, "btnSaveFile", QStringLiteral("Page"), 146, 4, 36, 28);
    btnPrint = button(c, "btnPrint", QStringLiteral("Print"), 184, 4, 36, 28);
    btnTools = button(c, "btnTools", QStringLiteral("Tools"), 222, 4, 36, 28);
    btnGo = button(c, "btnGo", QStringLiteral("Go"), 676, 6, 30, 26);
    btnFavs = button(c, "btnFavs", QStringLiteral("Fav"), 781, 6, 28, 26);
    btnHistory = button(c, "btnHistory", QStringLiteral("Hist"), 811, 6, 28, 26);
    btnRSSAvailable = button(c, "btnRSSAvailable", QStringLiteral("RSS"), 708, 6, 28, 26, false);
    btnHistoryType = button(c, "btnHistoryType", QStringLiteral("\u25BE"), 146, 36, 18, 26);
    btnOpenURLList = button(c, "btnOpenURLList", QStringLiteral("URLs"), 166, 36, 36, 26);
    btnFindStuff = button(c, "btnFindStuff", QStringLiteral("Find"), 944, 6, 40, 26);
    btnFindText = button(c, "btnFindText", QStringLiteral("F"), 0, 0, 22, 22, false);
    btnFindAndHighlightText = button(c, "btnFindAndHighlightText", QStringLiteral("H"), 0, 0, 22, 22, false);
    btnHideSearchShelf = button(c, "btnHideSearchShelf", QStringLiteral("\u00AB"), 157, 42, 16, 16, false);

    btnSetSecurityMode = button(c, "btnSetSecurityMode", QStringLiteral("Trust"), 206, 36, 44, 26);
    btnToggleQGs = button(c, "btnToggleQGs", QStringLiteral("QG"), 252, 36, 32, 26);
    btnNewQGroup = button(c, "btnNewQGroup", QStringLiteral("+QG"), 286, 36, 32, 26);
    btnMediaPlayer = button(c, "btnMediaPlayer", QStringLiteral("Media"), 320, 36, 40, 26);
    btnCorvalWP = button(c, "btnCorvalWP", QStringLiteral("WP"), 362, 36, 32, 26);
    btnPicStore = button(c, "btnPicStore", QStringLiteral("Pics"), 396, 36, 34, 26);
    btnNews = button(c, "btnNews", QStringLiteral("News"), 432, 36, 38, 26);
    btnCalendarClock = button(c, "btnCalendarClock", QStringLiteral("Info"), 472, 36, 34, 26);
    btnUserPrefs = button(c, "btnUserPrefs", QStringLiteral("Prefs"), 508, 36, 38, 26);
    btnFavoriteButtonsONOFF = button(c, "btnFavoriteButtonsONOFF", QStringLiteral("FavBar"), 548, 36, 46, 26);
    btnWordExplorer1 = button(c, "btnWordExplorer1", QStringLiteral("Words"), 596, 36, 44, 26);
    btnWordFlagger = button(c, "btnWordFlagger", QStringLiteral("Vuzo"), 642, 36, 40, 26);
    btnShowVisHist = button(c, "btnShowVisHist", QStringLiteral("Thumbs"), 684, 36, 48, 26);
    btnTabDirectionAfterClose = button(c, "btnTabDirectionAfterClose", QStringLiteral("\u2190"), 734, 36, 24, 26);
    btnTabDirectionAfterClose->setTag(1); // the left neighbour becomes active after a close
    btnPopZapper = button(c, "btnPopZapper", QStringLiteral("Zap"), 760, 36, 34, 26);
    btnInvoke3DNav = button(c, "btnInvoke3DNav", QStringLiteral("Nav"), 2, 4, 18, 18, false);

    imageNavBk = make<TImage>(c, "imageNavBk", 390, 66, 236, 33);
    imageNavBk->setStretch(true);
    imageNavTopBackground = make<TImage>(c, "imageNavTopBackground", 450, 76, 170, 22);
    imageNavTopBackground->setStretch(true);
    imageButtonFactory = make<TImage>(c, "imageButtonFactory", 760, 66, 58, 28);
    btnBackHistory = button(c, "btnBackHistory", QStringLiteral("\u25BE"), 411, 87, 14, 12, false);
    btnFwdHistory = button(c, "btnFwdHistory", QStringLiteral("\u25BE"), 581, 87, 14, 12, false);
    btnRefresh2 = button(c, "btnRefresh2", QStringLiteral("Refresh"), 0, 40, 24, 24, false);
    btnBack2 = button(c, "btnBack2", QStringLiteral("Back"), 0, 40, 24, 24, false);
    btnHome2 = button(c, "btnHome2", QStringLiteral("Home"), 0, 40, 24, 24, false);
    btnFwd2 = button(c, "btnFwd2", QStringLiteral("Forward"), 0, 40, 24, 24, false);
    btnStop2 = button(c, "btnStop2", QStringLiteral("Stop"), 0, 40, 24, 24, false);
    btnBack = button(c, "btnBack", QStringLiteral("\u25C0 Back"), 420, 66, 64, 28);
    btnFwd = button(c, "btnFwd", QStringLiteral("Fwd \u25B6"), 486, 66, 58, 28);
    btnRefresh = button(c, "btnRefresh", QStringLiteral("Refresh"), 546, 66, 58, 28);
    btnHome = button(c, "btnHome", QStringLiteral("Home"), 606, 66, 50, 28);
    btnStop = button(c, "btnStop", QStringLiteral("Stop"), 658, 66, 46, 28);
    btnCloseTab = button(c, "btnCloseTab", QStringLiteral("Close"), 706, 66, 50, 28);
    btnZoomOut = button(c, "btnZoomOut", QStringLiteral("\u2212"), 900, 70, 20, 20);
    lblZoomPercent = make<QLabel>(c, "lblZoomPercent", 922, 72, 30, 16);
    lblZoomPercent->setText(QStringLiteral("100"));
    lblZoomPercent->setAlignment(Qt::AlignCenter);
    imagePercentSign = make<TImage>(c, "imagePercentSign", 952, 72, 10, 16);
    btnZoomIn = button(c, "btnZoomIn", QStringLiteral("+"), 964, 70, 20, 20);

    pnlButtonHistBack = panel(c, "pnlButtonHistBack", 0, 0, 20, 20, Qt::white, false);
    pnlBtnBackTabNav = panel(c, "pnlBtnBackTabNav", 0, 0, 20, 20, Qt::white, false);
    pnlButtonForward = panel(c, "pnlButtonForward", 0, 0, 20, 20, Qt::white, false);
    pnlButtonRefresh = panel(c, "pnlButtonRefresh", 0, 0, 20, 20, Qt::white, false);
    pnlButtonCloseExcept = panel(c, "pnlButtonCloseExcept", 0, 0, 20, 20, Qt::white, false);
    pnlScrollDown = panel(c, "pnlScrollDown", 0, 0, 20, 20, Qt::white, false);
    pnlButtonMoveLeft = panel(c, "pnlButtonMoveLeft", 0, 0, 20, 20, Qt::white, false);
    pnlButtonMoveRight = panel(c, "pnlButtonMoveRight", 0, 0, 20, 20, Qt::white, false);
    imageHistBack = make<TImage>(pnlButtonHistBack, "imageHistBack", 0, 0, 16, 16);
    imageBack = make<TImage>(pnlBtnBackTabNav, "imageBack", 0, 0, 16, 16);
    imageForward = make<TImage>(pnlButtonForward, "imageForward", 0, 0, 16, 16);
    imageRefresh = make<TImage>(pnlButtonRefresh, "imageRefresh", 0, 0, 16, 16);
    imageCloseExcept = make<TImage>(pnlButtonCloseExcept, "imageCloseExcept", 0, 0, 16, 16);
    imageScrollDown = make<TImage>(pnlScrollDown, "imageScrollDown", 0, 0, 16, 16);
    imageMoveLeft = make<TImage>(pnlButtonMoveLeft, "imageMoveLeft", 0, 0, 10, 16);
    imageMoveRight = make<TImage>(pnlButtonMoveRight, "imageMoveRight", 0, 0, 10, 16);

    // The padlock over the animation's corner and the address drop-down float over the panels.
    pnlSecureIcon = panel(pnlClient, "pnlSecureIcon", 117, 83, 24, 24, QColor(0xE3, 0xEC, 0xF7), false);
    imageSecureLock = make<TImage>(pnlSecureIcon, "imageSecureLock", 4, 4, 16, 16);
    pnlURLSearch = panel(pnlClient, "pnlURLSearch", 241, 47, 400, 200, Qt::white, false);

    // The maximised workspace's buttons of the title bar.
    QWidget *t = pnlFeuxTop;
    btnReturntoBrowserMode = button(t, "btnReturntoBrowserMode", QStringLiteral("Browse"), 0, 1, 50, 14, false);
    int x = 990;
    for (auto [slot, name, caption] : { std::tuple { &btnQ, "btnQ", "Q" },
                                        { &btnM, "btnM", "M" },
                                        { &btnW, "btnW", "W" },
                                        { &btnP, "btnP", "P" },
                                        { &btnN, "btnN", "N" },
                                        { &btnI, "btnI", "I" },
                                        { &btnU, "btnU", "U" } }) {
        *slot = button(t, name, QLatin1String(caption), x, 1, 14, 14, false);
        x += 15;
    }
}

void TfrmBrowser::BuildTabArea()
{
    pnlLayerPanel = panel(pnlClient, "pnlLayerPanel", 0, 115, 21, 600, QColor(0xD4, 0xE1, 0xF2));
    btnMasterPanel1 = button(pnlLayerPanel, "btnMasterPanel1", QStringLiteral("1"), 0, 27, 21, 190);
    btnMasterPanel2 = button(pnlLayerPanel, "btnMasterPanel2", QStringLiteral("2"), 0, 218, 21, 190);
    btnMasterPanelBottom = button(pnlLayerPanel, "btnMasterPanelBottom", QStringLiteral("3"), 0, 409, 21, 190);
    pnlLeftGap = panel(pnlClient, "pnlLeftGap", 21, 115, 0, 600, Qt::white);

    auto *master = panel(pnlClient, "pnlMaster", 21, 115, 1003, 600, Qt::white);
    pnlMaster = master;
    pnlAddTab = panel(master, "pnlAddTab", 0, 2, 22, 24, QColor(0xE8, 0xF0, 0xFA));
    shapeAddTabLeft = make<TShape>(pnlAddTab, "shapeAddTabLeft", 0, 0, 2, 24);
    shapeAddTabRight = make<TShape>(pnlAddTab, "shapeAddTabRight", 20, 0, 2, 24);
    imageAddTab = make<TImage>(pnlAddTab, "imageAddTab", 1, 0, 22, 24);
    lblAddTab = make<QLabel>(pnlAddTab, "lblAddTab", 3, -2, 16, 24);
    lblAddTab->setText(QStringLiteral("+"));
    imageNewTabHome = make<TImage>(pnlAddTab, "imageNewTabHome", 9, 11, 10, 10);
    btnCloseLayer1 = button(master, "btnCloseLayer1", QStringLiteral("x"), 0, 0, 14, 14, false);
    btnCloseLayer2 = button(master, "btnCloseLayer2", QStringLiteral("x"), 0, 0, 14, 14, false);
    btnCloseLayer3 = button(master, "btnCloseLayer3", QStringLiteral("x"), 0, 0, 14, 14, false);
    pnlAesthBack = panel(master, "pnlAesthBack", 0, 0, 4, 4, Qt::white, false);
    pnlVisualHistory = panel(master, "pnlVisualHistory", 0, 0, 600, 44, Qt::white, false);
    pnlFlagger = panel(master, "pnlFlagger", 0, 0, 260, 160, QColor(0xFF, 0xFB, 0xE6), false);
    pnlPortable = panel(master, "pnlPortable", 0, 0, 120, 24, QColor(0xE8, 0xF0, 0xFA), false);
    pnlNxFx = panel(pnlClient, "pnlNxFx", 0, 0, 924, 14, QColor(0xFF, 0xFF, 0xE1), false);
}

void TfrmBrowser::BuildBottomArea()
{
    pnlBigBottom = panel(pnlClient, "pnlBigBottom", 0, 718, 1024, 50, QColor(0xE3, 0xEC, 0xF7));
    pnlStatus = panel(pnlBigBottom, "pnlStatus", 0, 0, 1024, 18, QColor(0xEE, 0xF3, 0xFA));
    pnlLeftSpacer = panel(pnlBigBottom, "pnlLeftSpacer", 0, 18, 22, 0, QColor(0xE3, 0xEC, 0xF7));
    pnlBottomControls = panel(pnlBigBottom, "pnlBottomControls", 0, 18, 1024, 32, QColor(0xE3, 0xEC, 0xF7));

    imageNetSecurityZoneIcon = make<TImage>(pnlStatus, "imageNetSecurityZoneIcon", 3, 1, 16, 16);
    pnlStatus1 = panel(pnlStatus, "pnlStatus1", 22, 0, 270, 18, QColor(0xEE, 0xF3, 0xFA));
    pnlWorkingOffline = panel(pnlStatus1, "pnlWorkingOffline", 182, 0, 88, 18, QColor(0xFF, 0xE0, 0xE0), false);
    pnlWorkingOffline->setCaption(QStringLiteral("Click to Connect"));
    QFont offlineFont = pnlWorkingOffline->font();
    offlineFont.setPointSize(7);
    pnlWorkingOffline->setFont(offlineFont);
    SetControlHint(pnlWorkingOffline, QStringLiteral("Click to go online  (you are currently working offline)"));
    pnlSecMode = panel(pnlStatus, "pnlSecMode", 292, 0, 24, 18, QColor(0xEE, 0xF3, 0xFA));
    pnlStatus2 = panel(pnlStatus, "pnlStatus2", 316, 0, 500, 18, QColor(0xEE, 0xF3, 0xFA));
    pnlStatusBarCaption = panel(pnlStatus2, "pnlStatusBarCaption", 0, 0, 500, 18, QColor(0xEE, 0xF3, 0xFA));
    pnlHelpButton = panel(pnlStatusBarCaption, "pnlHelpButton", 480, 0, 20, 18, QColor(0xEE, 0xF3, 0xFA));
    pnlForStatButtonsRightAlign =
        panel(pnlStatus, "pnlForStatButtonsRightAlign", 820, 0, 100, 18, QColor(0xEE, 0xF3, 0xFA));
    ProgressBar1 = make<QProgressBar>(pnlStatus, "ProgressBar1", 891, 3, 70, 12);
    ProgressBar1->setTextVisible(false);
    lblDateTime = make<QLabel>(pnlStatus, "lblDateTime", 930, 1, 150, 16);

    // The bottom control bar: its picture under everything; at its left the media buttons, the
    // page counter, the volume and the skid pad; the clickless scroller in its middle; the on/off
    // buttons anchored to its right end (LayOutBottomControls places the last two kinds).
    QWidget *b = pnlBottomControls;
    imageBottomControls = make<TImage>(b, "imageBottomControls", 0, 0, 1024, 32);
    imageClicklessScroll = make<TImage>(b, "imageClicklessScroll", 436, 3, kClicklessScrollerWidth, 26);
    imageSkidPad = make<TImage>(b, "imageSkidPad", 270, 3, 16, 26);
    btnAdsONOFF = button(b, "btnAdsONOFF", QStringLiteral("Ads"), 24, 3, 40, 26);
    lblAdsObjsKilled = make<QLabel>(b, "lblAdsObjsKilled", 66, 8, 30, 16);
    btnPopCatcherONOFF = button(b, "btnPopCatcherONOFF", QStringLiteral("Pops"), 98, 3, 40, 26);
    // The one-set-of-pop-ups button belongs to the control panel, whose layout places it.
    btnNext1 = button(pnlControls, "btnNext1", QStringLiteral("1x"), 140, 3, 26, 26);
    btnLinkPreviewONOFF = button(b, "btnLinkPreviewONOFF", QStringLiteral("Preview"), 168, 3, 52, 26);
    btnGesturesONOFF = button(b, "btnGesturesONOFF", QStringLiteral("Gestures"), 222, 3, 58, 26);
    shpGestColor = make<TShape>(b, "shpGestColor", 282, 9, 12, 12);
    btnMuteWav = button(b, "btnMuteWav", QStringLiteral("Mute"), 298, 3, 40, 26);
    btnDownloadMgr = button(b, "btnDownloadMgr", QStringLiteral("Downloads"), 340, 3, 66, 26);
    // The undo button: a press on its bin (x 9-59) brings the newest deletion back, its right end
    // opens the list of deletions.
    btnUndoBanger = button(b, "btnUndoBanger", QStringLiteral("Undo"), 408, 3, 68, 26);
    btnLayersOnOff = button(b, "btnLayersOnOff", QStringLiteral("Layers"), 450, 3, 48, 26);
    btnLayersOnOff->setTag(1);
    btnMaxMySpace = button(b, "btnMaxMySpace", QStringLiteral("Max"), 500, 3, 36, 26);
    // The screen-mode toggles stand at the control panel's right end.
    btnCleanScreenToggleUp = button(pnlControls, "btnCleanScreenToggleUp", QStringLiteral("\u25B2"), 1001, 7, 16, 10);
    btnCleanScreenToggleDown =
        button(pnlControls, "btnCleanScreenToggleDown", QStringLiteral("\u25BC"), 1001, 17, 16, 10);
    btnPlayMP3small = button(b, "btnPlayMP3small", QStringLiteral("\u25B6"), 24, 3, 24, 26);
    btnStopMP3small = button(b, "btnStopMP3small", QStringLiteral("\u25A0"), 50, 3, 24, 26);
    btnPrevMP3small = button(b, "btnPrevMP3small", QStringLiteral("|\u25C0"), 76, 3, 24, 26);
    btnNextMP3small = button(b, "btnNextMP3small", QStringLiteral("\u25B6|"), 102, 3, 24, 26);
    btnPlaylistShowHide = button(b, "btnPlaylistShowHide", QStringLiteral("List"), 128, 3, 34, 26);
    lblPageCount = make<QLabel>(b, "lblPageCount", 166, 8, 34, 16);
    lblPageCount->setText(QStringLiteral("Count"));
    lblPageCount->setAlignment(Qt::AlignCenter);
    SetControlHint(lblPageCount,
                   QStringLiteral("(number of web pages browsed since last launch)    double-click "
                                  "bottom control panel to hide/show"));
    VolumeTrackBar = make<QSlider>(b, "VolumeTrackBar", 204, 6, 60, 20);
    VolumeTrackBar->setOrientation(Qt::Horizontal);
    SetControlHint(VolumeTrackBar, QStringLiteral("Adjust 'Wave out' volume"));
    btnControlBottomOnOFF = button(pnlStatus, "btnControlBottomOnOFF", QStringLiteral("\u25BE"), 1004, 1, 16, 16);
    btnControlBottomOnOFF->setTag(1);
    lblRDAssist = make<QLabel>(b, "lblRDAssist", 0, 0, 10, 10, false);
    lxSpecialMsg = make<QLabel>(b, "lxSpecialMsg", 0, 0, 10, 10, false);

    popupClickless = new QMenu(this);
    popupClickless->setObjectName(QStringLiteral("popupClickless"));
    Hideclicklessskidpad1 = menuItem(popupClickless, "Hideclicklessskidpad1", QString(), false);
    ClicklessSkidpadRangeLarge1 =
        menuItem(popupClickless, "ClicklessSkidpadRangeLarge1", QStringLiteral(" Large"), true);
    ClicklessSkidpadRangeMedium1 =
        menuItem(popupClickless, "ClicklessSkidpadRangeMedium1", QStringLiteral(" Medium"), true);
    ClicklessSkidpadRangeSmall1 =
        menuItem(popupClickless, "ClicklessSkidpadRangeSmall1", QStringLiteral(" Small"), true);
    Hideclicklessscroller1 = menuItem(popupClickless, "Hideclicklessscroller1", QString(), false);
    Clicklessscrollspeedslowtoveryfast1 = menuItem(popupClickless, "Clicklessscrollspeedslowtoveryfast1",
                                                   QStringLiteral(" Speed: slow to very fast"), true);
    Clicklessscrollspeedslowtomedium1 =
        menuItem(popupClickless, "Clicklessscrollspeedslowtomedium1", QStringLiteral(" Speed: slow to medium"), true);
    DontactivateclicklessspeedscrolluntilIclick1 =
        menuItem(popupClickless, "DontactivateclicklessspeedscrolluntilIclick1",
                 QStringLiteral(" Don't activate clickless speed scroll until I click"), true);
    popupDownloadMgr = new QMenu(this);
    popupDownloadMgr->setObjectName(QStringLiteral("popupDownloadMgr"));
    EnableDownloadManager1 = menuItem(popupDownloadMgr, "EnableDownloadManager1", QString(), false);
    OpenDownloadsFolder1 = menuItem(popupDownloadMgr, "OpenDownloadsFolder1",
                                    QStringLiteral("Open Your Default Downloads Folder  (explore)"), false);

    auto *tabMenu = new QMenu(this);
    tabMenu->setObjectName(QStringLiteral("PopupTabPanel"));
    PopupTabPanel = tabMenu;
    auto *favMenu = new QMenu(this);
    favMenu->setObjectName(QStringLiteral("popFavButton"));
    popFavButton = favMenu;
}

void TfrmBrowser::BuildFeaturePages()
{
    // The tools area: seven pages under owner-drawn tabs, in their design order.
    pcPowerTools = make<TPageControl>(pnlBigBottom, "pcPowerTools", 22, 18, 1002, 0, false);
    pcPowerTools->setTabHeight(26);
    tsQuickGroups = pcPowerTools->AddPage(QStringLiteral("tsQuickGroups"), QStringLiteral("   QuickGroups   "));
    tsCorvalMedia = pcPowerTools->AddPage(QStringLiteral("tsCorvalMedia"), QStringLiteral(" Media Player  "));
    tsCorvalWP = pcPowerTools->AddPage(QStringLiteral("tsCorvalWP"), QStringLiteral("   Word Processor   "));
    tsPictureStore = pcPowerTools->AddPage(QStringLiteral("tsPictureStore"), QStringLiteral(" Picture Tool  "));
    tsNewsfeeds = pcPowerTools->AddPage(QStringLiteral("tsNewsfeeds"), QStringLiteral("Newsfeeds"));
    tsInfoCenter = pcPowerTools->AddPage(QStringLiteral("tsInfoCenter"), QStringLiteral(" InfoCenter"));
    tsQuickSettings = pcPowerTools->AddPage(QStringLiteral("tsQuickSettings"), QStringLiteral(" User Prefs  "));
    // The page titles that the maximised workspace moves.
    lblQuickGroups = make<QLabel>(tsQuickGroups, "lblQuickGroups", 14, 4, 200, 18);
    lblQuickGroups->setText(QStringLiteral("QuickGroups"));
    btnShortcutsOnQG = button(tsQuickGroups, "btnShortcutsOnQG", QStringLiteral(" Shortcuts..."), 220, 2, 90, 20);
    SetControlHint(btnShortcutsOnQG, QStringLiteral("Configure one character address bar and Shift+Ctrl shortcuts"));
    lblWP = make<QLabel>(tsCorvalWP, "lblWP", 12, 4, 200, 18);
    lblWP->setText(QStringLiteral("Word Processor"));
    lblPictureStore = make<QLabel>(tsPictureStore, "lblPictureStore", 13, 4, 200, 18);
    lblPictureStore->setText(QStringLiteral("Picture Tool"));
    lblNewsfeeds = make<QLabel>(tsNewsfeeds, "lblNewsfeeds", 12, 4, 200, 18);
    lblNewsfeeds->setText(QStringLiteral("Newsfeeds"));
    for (QLabel *label : { lblQuickGroups, lblWP, lblPictureStore, lblNewsfeeds }) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    pnlClosePowerTools = panel(pnlBigBottom, "pnlClosePowerTools", 1000, 27, 18, 16, QColor(0xE3, 0xEC, 0xF7), false);
    imageClosePowerTools = make<TImage>(pnlClosePowerTools, "imageClosePowerTools", 2, 0, 13, 13);
    splitterPrimary = make<TSplitterBar>(pnlClient, "splitterPrimary", 0, 716, 1024, 2);
    splitterPrimary->Control = pnlBigBottom;
    splitterPrimary->MinSize = 26;
    pcUserPrefs = make<TPageControl>(tsQuickSettings, "pcUserPrefs", 0, 0, 994, 430);
    // The preference pages under their own row of tabs.
    pcUserPrefs->setTabHeight(22);
    tsGeneralPrefs =
        pcUserPrefs->AddPage(QStringLiteral("tsGeneralPrefs"), QStringLiteral(" Home Page, Titlebar, ...  "));
    tsFlaggerGestures =
        pcUserPrefs->AddPage(QStringLiteral("tsFlaggerGestures"), QStringLiteral(" Veda Vuzo, Gestures  "));
    tsTricks = pcUserPrefs->AddPage(QStringLiteral("tsTricks"), QStringLiteral(" Other Tricks  "));
    tsMediaFileActions =
        pcUserPrefs->AddPage(QStringLiteral("tsMediaFileActions"), QStringLiteral(" Downloads, File Actions  "));
    tsPopups = pcUserPrefs->AddPage(QStringLiteral("tsPopups"), QStringLiteral(" Popup and Ad Blockers  "));
    tsFoldersAntifreeze =
        pcUserPrefs->AddPage(QStringLiteral("tsFoldersAntifreeze"), QStringLiteral("Folders, Antifreeze"));

    // " Home Page, Titlebar, ...  "
    QWidget *g = tsGeneralPrefs;
    int y = 8;
    lstf27 = make<QLineEdit>(g, "lstf27", 8, y, 330, 20);
    btnAHp = button(g, "btnAHp", QStringLiteral(" Apply "), 344, y, 50, 20);
    y += 26;
    auto *launchChoice = new QButtonGroup(g);
    rbUseAsHomePage = radio(g, "rbUseAsHomePage", QStringLiteral("Use my home page when launching"), y, launchChoice);
    rbUseAboutClicksWhenLaunching =
        radio(g, "rbUseAboutClicksWhenLaunching", QStringLiteral("Use about:clicks when launching"), y, launchChoice);
    rbUseBlankWhenLaunching =
        radio(g, "rbUseBlankWhenLaunching", QStringLiteral("Use a blank page when launching"), y, launchChoice);
    cbShowPageTitleOnTitleBar = check(g, "cbShowPageTitleOnTitleBar", QStringLiteral("Show page title on titlebar"), y);
    cbShowUsernameOrNickOnTitlebar =
        check(g, "cbShowUsernameOrNickOnTitlebar", QStringLiteral("Show user name or nickname on titlebar"), y);
    editUsernameOrNickname = make<QLineEdit>(g, "editUsernameOrNickname", 8, y, 200, 20);
    editUsernameOrNickname->setMaxLength(24);
    lblNickName2 = make<QLabel>(g, "lblNickName2", 214, y, 150, 20);
    y += 26;
    cmbWaveType = make<QComboBox>(g, "cmbWaveType", 8, y, 200, 22);
    cmbWaveType->addItems(TGradient::StyleNames());
    y += 28;
    auto *animSpeed = new QButtonGroup(g);
    rbAnimNO = radio(g, "rbAnimNO", QStringLiteral("No animation"), y, animSpeed);
    rbAnimSlow = radio(g, "rbAnimSlow", QStringLiteral("Slow"), y, animSpeed);
    rbAnimMedium = radio(g, "rbAnimMedium", QStringLiteral("Medium"), y, animSpeed);
    rbAnimFast = radio(g, "rbAnimFast", QStringLiteral("Fast"), y, animSpeed);
    cbxReverseAnimDirection = check(g, "cbxReverseAnimDirection", QStringLiteral("Reverse animation direction"), y);
    cbxOnlyAnimateWhilePageIsLoading =
        check(g, "cbxOnlyAnimateWhilePageIsLoading", QStringLiteral("Only animate while a page is loading"), y);
    cbxReverseGradient = check(g, "cbxReverseGradient", QStringLiteral("Reverse gradient"), y);
    // The roll: its caption, its number and its bar.
    lblRotationAmount = make<QLabel>(g, "lblRotationAmount", 8, y, 60, 18);
    lblRotationAmount->setText(QStringLiteral("Roll:"));
    lblRotation = make<QLabel>(g, "lblRotation", 70, y, 40, 18);
    trackRotation = make<QSlider>(g, "trackRotation", 112, y, 200, 18);
    trackRotation->setOrientation(Qt::Horizontal);
    trackRotation->setRange(-100, 100);
    y += 22;
    trackIntensity = make<QSlider>(g, "trackIntensity", 112, y, 200, 18);
    trackIntensity->setOrientation(Qt::Horizontal);
    trackIntensity->setRange(-100, 100);
    y += 22;
    int sx = 8;
    for (auto [slot, name] : { std::pair { &shapeTBarGrad1, "shapeTBarGrad1" },
                               { &shapeTBarGrad2, "shapeTBarGrad2" },
                               { &shapeBorderColorLt1, "shapeBorderColorLt1" },
                               { &shapeBorderColorLt2, "shapeBorderColorLt2" },
                               { &shapeBorderColorDk, "shapeBorderColorDk" } }) {
        *slot = make<TShape>(g, name, sx, y, 20, 20);
        sx += 24;
    }
    // The nickname's sample: the nickname in the title bar's font colour on its second colour,
    // beside the field.
    shapeUsername2 = make<TShape>(g, "shapeUsername2", lblNickName2->x(), lblNickName2->y(), lblNickName2->width(),
                                  lblNickName2->height());
    lblNickName2->setContentsMargins(4, 0, 4, 0);
    lblNickName2->raise();
    // The presets stand in a column right of the look's controls (the builder of the title-bar
    // look adds the other four under these two).
    btnPresetTitleWave1 =
        button(g, "btnPresetTitleWave1", QStringLiteral(" User Preset 1 "), 440, cmbWaveType->y(), 100, 20);
    btnDefaultTitleWave1 =
        button(g, "btnDefaultTitleWave1", QStringLiteral(" Default Scheme 1 "), 440, cmbWaveType->y() + 52, 154, 20);
    // The general switches in the right column, under the presets (the page ends above the
    // bottom bar).
    int ry = btnDefaultTitleWave1->y() + 80;
    for (auto [slot, name, text] : { std::tuple { &cbShowHints, "cbShowHints", "Show help hints" },
                                     { &cbPointAutoPosition, "cbPointAutoPosition", "Move the pointer onto buttons" },
                                     { &cbCheckForCorvalUpdates, "cbCheckForCorvalUpdates", "Check for updates" },
                                     { &cbxEnableQuickLoad, "cbxEnableQuickLoad", "Quick Load" } }) {
        *slot = check(g, name, QLatin1String(text), ry);
        (*slot)->move(440, (*slot)->y());
    }

    // " Veda Vuzo, Gestures  "
    QWidget *f = tsFlaggerGestures;
    y = 8;
    cbxAlertWhenFlaggedWordsFound =
        check(f, "cbxAlertWhenFlaggedWordsFound", QStringLiteral("Alert when flagged words are found"), y);
    cbxNoGestures = check(f, "cbxNoGestures", QStringLiteral("No mouse gestures"), y);
    cbxGoBack = check(f, "cbxGoBack", QStringLiteral("Back"), y);
    cbxGoFwd = check(f, "cbxGoFwd", QStringLiteral("Forward"), y);
    cbxGoTop = check(f, "cbxGoTop", QStringLiteral("Top of page"), y);
    cbxGoBottom = check(f, "cbxGoBottom", QStringLiteral("Bottom of page"), y);
    cbxNewTab = check(f, "cbxNewTab", QStringLiteral("New tab"), y);
    cbxCloseTab = check(f, "cbxCloseTab", QStringLiteral("Close tab"), y);
    cbxNextTab = check(f, "cbxNextTab", QStringLiteral("Next tab"), y);
    cbxPreviousTab = check(f, "cbxPreviousTab", QStringLiteral("Previous tab"), y);
    cbxHomePage = check(f, "cbxHomePage", QStringLiteral("Home page"), y);

    // " Other Tricks  " (its shortcut button sits under the page's two settings buttons, which
    // the preference pages place at 8 and 36).
    QWidget *t = tsTricks;
    btnAddrBarShortcutSettings = button(t, "btnAddrBarShortcutSettings",
                                        QStringLiteral(" Web Page and QuickGroup Shortcuts... "), 440, 64, 270, 22);
    SetControlHint(btnAddrBarShortcutSettings,
                   QStringLiteral("Set up your own one character keyboard hotkeys for instant web page launches"));
    y = 8;
    cbBringUpDoubleClickImageMenu =
        check(t, "cbBringUpDoubleClickImageMenu", QStringLiteral("Double-click menu on pictures"), y);
    cbBringUpDoubleClickTextMenu =
        check(t, "cbBringUpDoubleClickTextMenu", QStringLiteral("Double-click menu on words"), y);
    cbGenerateThumbs = check(t, "cbGenerateThumbs", QStringLiteral("Keep thumbnails of visited pages"), y);
    chkbxIncludeURLsInSearch = check(t, "chkbxIncludeURLsInSearch", QStringLiteral("Include addresses in search"), y);
    cbCloseQuickGroupManagerOnLaunch =
        check(t, "cbCloseQuickGroupManagerOnLaunch", QStringLiteral("Close the QuickGroup manager on launch"), y);
    cbClosedCapdTabsOnBackBtn1 = check(t, "cbClosedCapdTabsOnBackBtn1", QStringLiteral("Back closes captured tabs"), y);
    cbGoBackAfterClosingCapdPopOrImage1 =
        check(t, "cbGoBackAfterClosingCapdPopOrImage1", QStringLiteral("Go back after closing a captured popup"), y);
    cbGoBackAfterClosingCapdContextMenuSrch1 = check(t, "cbGoBackAfterClosingCapdContextMenuSrch1",
                                                     QStringLiteral("Go back after closing a captured search"), y);
    cbBringCapdTabsToFrontWhenDone1 =
        check(t, "cbBringCapdTabsToFrontWhenDone1", QStringLiteral("Bring captured tabs to front when done"), y);
    cbxStopLoadingOnAddrBarInteraction =
        check(t, "cbxStopLoadingOnAddrBarInteraction", QStringLiteral("Stop loading when I use the address bar"), y);
    cbxBackOnBackspace = check(t, "cbxBackOnBackspace", QStringLiteral("Backspace goes back"), y);
    cbxDisableInternetMouseKeybOnSecure = check(t, "cbxDisableInternetMouseKeybOnSecure",
                                                QStringLiteral("Ignore internet keys and buttons on secure pages"), y);
    cbNonStandardAltKeyShortsDisabled =
        check(t, "cbNonStandardAltKeyShortsDisabled", QStringLiteral("Disable Alt-key shortcuts"), y);
    cbNonStandardCtrlKeyShortsDisabled =
        check(t, "cbNonStandardCtrlKeyShortsDisabled", QStringLiteral("Disable Ctrl-key shortcuts"), y);
    cbNonStandardFuncKeyShortsDisabled =
        check(t, "cbNonStandardFuncKeyShortsDisabled", QStringLiteral("Disable function-key shortcuts"), y);
    auto *previewSize = new QButtonGroup(t);
    rbShowLargerFloatingPreviews =
        radio(t, "rbShowLargerFloatingPreviews", QStringLiteral("Larger floating previews"), y, previewSize);
    rbShowSmallMediaWindowPreviews = radio(t, "rbShowSmallMediaWindowPreviews",
                                           QStringLiteral("Small previews in the media window"), y, previewSize);
    auto *previewDelay = new QButtonGroup(t);
    rbShowPreviewsInstantly =
        radio(t, "rbShowPreviewsInstantly", QStringLiteral("Show previews instantly"), y, previewDelay);
    rbShowPreviewsDelaySpecified =
        radio(t, "rbShowPreviewsDelaySpecified", QStringLiteral("Show previews after a delay"), y, previewDelay);
    lblThumbDelay = make<QLabel>(t, "lblThumbDelay", 240, y - 20, 30, 18);
    spinThumbDelay = make<TSpinButton>(t, "spinThumbDelay", 272, y - 20, 14, 18);

    // " Downloads, File Actions  "
    QWidget *m = tsMediaFileActions;
    y = 8;
    cbUseCorvalDLMgr = check(m, "cbUseCorvalDLMgr", QStringLiteral("Use the Download Manager"), y);
    cbShowFileActionPrefDlg1 =
        check(m, "cbShowFileActionPrefDlg1", QStringLiteral("Ask what to do with media files"), y);
    // The exclusion list, right of the switches (the file-action list lies below them).
    lblDLMgrExcludedDomains = make<QLabel>(m, "lblDLMgrExcludedDomains", 440, 8, 420, 18);
    lblDLMgrExcludedDomains->setText(QStringLiteral("Don't use the Download Manager for these domains:"));
    cmbDLMgrExcludedDomains = make<QComboBox>(m, "cmbDLMgrExcludedDomains", 440, 30, 260, 22);
    btnAddDomainToDLMgrExcludeList =
        button(m, "btnAddDomainToDLMgrExcludeList", QStringLiteral(" Add "), 706, 30, 60, 22);
    btnDeleteDomainFromDLMgrExcludeList =
        button(m, "btnDeleteDomainFromDLMgrExcludeList", QStringLiteral(" Delete "), 772, 30, 60, 22);

    // " Popup and Ad Blockers  "
    QWidget *p = tsPopups;
    y = 8;
    cbBringPopsToFrontWhenDoneLoading1 =
        check(p, "cbBringPopsToFrontWhenDoneLoading1", QStringLiteral("Bring popups to front when loaded"), y);
    cbEvilInstallIntercept = check(p, "cbEvilInstallIntercept", QStringLiteral("Intercept installer dialogs"), y);
    auto *newWindows = new QButtonGroup(p);
    rbAllNewWindowsToMiniPops =
        radio(p, "rbAllNewWindowsToMiniPops", QStringLiteral("All new windows open as mini browsers"), y, newWindows);
    rbCorvalDecideCapWinOrTabs = radio(p, "rbCorvalDecideCapWinOrTabs",
                                       QStringLiteral("Let Corvalon decide between windows and tabs"), y, newWindows);
    // The popup levels and the permanent popup lists, in a column of their own right of the
    // switches.
    {
        auto placed = [](QRadioButton *r, int &py) {
            r->move(440, py);
            r->resize(520, 18);
            return r;
        };
        int py = 8;
        auto *internal = new QButtonGroup(p);
        int ry = 0;
        rbInternalAllowAll =
            placed(radio(p, "rbInternalAllowAll", QStringLiteral("Allow all Corval popups"), ry, internal), py);
        py += 20;
        rbInternalDisallowUnlessClick =
            placed(radio(p, "rbInternalDisallowUnlessClick",
                         QStringLiteral("Block Corval popups unless I click the mouse or press Enter  (recommended)"),
                         ry, internal),
                   py);
        py += 20;
        rbInternalDisallowAll =
            placed(radio(p, "rbInternalDisallowAll",
                         QStringLiteral("Block all Corval popups except those on my allowed list"), ry, internal),
                   py);
        py += 26;
        auto *external = new QButtonGroup(p);
        rbExternalAllowAll = placed(radio(p, "rbExternalAllowAll",
                                          QStringLiteral("Allow all outside browser windows and popups"), ry, external),
                                    py);
        py += 20;
        rbExternalKillOnlyIntrusivePops =
            placed(radio(p, "rbExternalKillOnlyIntrusivePops",
                         QStringLiteral("Block outside popup-style windows from pesky domains"), ry, external),
                   py);
        py += 20;
        rbExternalKillAllIntrusiveWindows =
            placed(radio(p, "rbExternalKillAllIntrusiveWindows",
                         QStringLiteral("Block all outside windows from pesky domains  (recommended)"), ry, external),
                   py);
        py += 20;
        rbExternalKillAllLonePopStyle =
            placed(radio(p, "rbExternalKillAllLonePopStyle",
                         QStringLiteral("Block all lone outside popups without address bars"), ry, external),
                   py);
        py += 20;
        rbExternalKillAllIEWindows =
            placed(radio(p, "rbExternalKillAllIEWindows",
                         QStringLiteral("Block all outside browser windows while I browse"), ry, external),
                   py);
        py += 28;
        auto *urlLabel = make<QLabel>(p, "lblURLPops", 440, py, 420, 18);
        urlLabel->setText(QStringLiteral("URLs whose popups are always allowed or blocked:"));
        py += 20;
        comboURLPops = make<QComboBox>(p, "comboURLPops", 440, py, 260, 22);
        btnAddPopURL = button(p, "btnAddPopURL", QStringLiteral(" Add "), 706, py, 60, 22);
        btnDeleteFromURLAllowedBlockedList =
            button(p, "btnDeleteFromURLAllowedBlockedList", QStringLiteral(" Delete "), 772, py, 60, 22);
        py += 30;
        auto *domainLabel = make<QLabel>(p, "lblDomainPops", 440, py, 420, 18);
        domainLabel->setText(QStringLiteral("Domains whose popups are always allowed or blocked:"));
        py += 20;
        comboDomainPops = make<QComboBox>(p, "comboDomainPops", 440, py, 260, 22);
        btnAddPopDomain = button(p, "btnAddPopDomain", QStringLiteral(" Add "), 706, py, 60, 22);
        btnDeleteFromDomainAllowedBlockedList =
            button(p, "btnDeleteFromDomainAllowedBlockedList", QStringLiteral(" Delete "), 772, py, 60, 22);
    }

    // The ad blocker's whitelist, below the switches (the popup levels and lists fill the right
    // column): its label, the entries and the buttons that add and delete one.
    {
        constexpr int left = 8;
        int top = y + 12;
        lblAdWhitelist = make<QLabel>(p, "lblAdWhitelist", left, top, 400, 18);
        lblAdWhitelist->setText(QStringLiteral("Ad Blocker Whitelist   (domains & URLs excluded from ad blocking)"));
        top += 22;
        comboAdWhitelist = make<QComboBox>(p, "comboAdWhitelist", left, top, 260, 22);
        btnAddAdWhite = button(p, "btnAddAdWhite", QStringLiteral(" Add "), left + 266, top, 60, 22);
        btnDeleteAdWhite = button(p, "btnDeleteAdWhite", QStringLiteral(" Delete "), left + 332, top, 60, 22);
        // The long caption spans the page below both columns.
        cbKillAllFlashWithAdBlocker = make<QCheckBox>(p, "cbKillAllFlashWithAdBlocker", left, 316, 970, 18);
        cbKillAllFlashWithAdBlocker->setText(
            QStringLiteral(" Block/remove all flash animations and movies for non-whitelisted pages while Ad Blocker "
                           "is on  (not recommended - may remove important content)"));
    }

    // The feature pages (their own forms come with their features): the controls the settings
    // fill already exist here.
    QWidget *pages = tsFoldersAntifreeze;
    y = 8;
    cbClick2CapturePic = check(pages, "cbClick2CapturePic", QStringLiteral("Click to capture pictures"), y);
    cbSuppressNav4PicDL = check(pages, "cbSuppressNav4PicDL", QStringLiteral("Stay on the page while capturing"), y);
    // Each number with its captions: "Discard harvested images if under" 10 "K".
    auto caption = [&](const char *name, const char *text, int x, int top, int w) {
        make<QLabel>(pages, name, x, top, w, 18)->setText(QLatin1String(text));
    };
    caption("lblDiscardHarvested", "Discard harvested images if under", 8, y, 212);
    lblEditDiscard = make<QLabel>(pages, "lblEditDiscard", 222, y, 30, 18);
    lblEditDiscard->setText(QStringLiteral("10"));
    spinHarvestDiscard = make<TSpinButton>(pages, "spinHarvestDiscard", 254, y, 14, 18);
    caption("lblDiscardKB2", "K", 272, y, 20);
    y += 22;
    chkbxLaunchNewsfeedInNewTab1 =
        check(pages, "chkbxLaunchNewsfeedInNewTab1", QStringLiteral("Open news stories in a new tab"), y);
    chkbxNewsfeedInCautious = check(pages, "chkbxNewsfeedInCautious", QStringLiteral("Open news stories Cautious"), y);
    caption("lblNewsArchWks1", "Show/archive unsaved for", 8, y + 1, 160);
    spineditNewsWeeks = make<QSpinBox>(pages, "spineditNewsWeeks", 170, y, 60, 20);
    spineditNewsWeeks->setRange(1, 99);
    caption("lblNewsArchWks2", "wks", 234, y + 1, 40);
    y += 26;
    cbShowClockCalendar = check(pages, "cbShowClockCalendar", QStringLiteral("Show the clock and calendar"), y);
    cbShowReminderStatusPanel =
        check(pages, "cbShowReminderStatusPanel", QStringLiteral("Show the reminder status"), y);
    cbHideInfoCenterOnArm = check(pages, "cbHideInfoCenterOnArm", QStringLiteral("Hide the InfoCenter when armed"), y);
    cbAlarmAudible = check(pages, "cbAlarmAudible", QStringLiteral("Audible alarm"), y);
    editSnooze = make<QLineEdit>(pages, "editSnooze", 8, y, 40, 20);
    caption("lblSnooze", "Snooze Mins", 52, y + 1, 100);
    y += 24;
    auto *reminderMode = new QButtonGroup(pages);
    rbClockTime = radio(pages, "rbClockTime", QStringLiteral("At a time"), y, reminderMode);
    rbCountdown = radio(pages, "rbCountdown", QStringLiteral("Minutes from now"), y, reminderMode);
    editTimeFormat = make<QLineEdit>(pages, "editTimeFormat", 8, y, 80, 20);
    editMinsFromNow = make<QLineEdit>(pages, "editMinsFromNow", 92, y, 40, 20);
    spinMinsFromNow = make<TSpinButton>(pages, "spinMinsFromNow", 134, y, 14, 20);
    lblMinsFromNow1 = make<QLabel>(pages, "lblMinsFromNow1", 150, y, 60, 20);
    lblMinsFromNow1->setText(QStringLiteral("Minutes"));
    lblMinsFromNow2 = make<QLabel>(pages, "lblMinsFromNow2", 212, y, 60, 20);
    lblMinsFromNow2->setText(QStringLiteral("from Now"));
    y += 24;
    // The mixer list is not shown; the balance bar says what it does.
    cbMixers = make<QComboBox>(pages, "cbMixers", 8, y, 160, 22);
    cbMixers->hide();
    TrackBarBalance = make<QSlider>(pages, "TrackBarBalance", 300, y, 120, 20);
    TrackBarBalance->setOrientation(Qt::Horizontal);
    SetControlHint(TrackBarBalance, QStringLiteral("Adjust system 'Wave out' balance"));
    y += 26;
    editLeftMargin = make<QLineEdit>(pages, "editLeftMargin", 8, y, 40, 20);
    editRightMargin = make<QLineEdit>(pages, "editRightMargin", 52, y, 40, 20);
    editTopMargin = make<QLineEdit>(pages, "editTopMargin", 96, y, 40, 20);
    editBottomMargin = make<QLineEdit>(pages, "editBottomMargin", 140, y, 40, 20);
    y += 26;
    rgButtonTrustLevel = make<QWidget>(pages, "rgButtonTrustLevel", 8, y, 300, 20);
    auto *trustGroup = new QButtonGroup(rgButtonTrustLevel);
    int rx = 0;
    for (auto [slot, name, caption] : { std::tuple { &rbTrustLevelTrusted, "rbTrustLevelTrusted", "Trusted-site" },
                                        { &rbTrustLevelCautious, "rbTrustLevelCautious", "Cautious" },
                                        { &rbTrustLevelJungle, "rbTrustLevelJungle", "Jungle-safe" } }) {
        *slot = make<QRadioButton>(rgButtonTrustLevel, name, rx, 0, 96, 20);
        (*slot)->setText(QLatin1String(caption));
        trustGroup->addButton(*slot);
        rx += 100;
    }

    // Pop-out panels, lists and the InfoCenter.
    pnlAlarm = panel(pnlClient, "pnlAlarm", 0, 0, 312, 40, QColor(0xFF, 0xF4, 0xD6), false);
    pnlReminderIn = panel(pnlStatus, "pnlReminderIn", 0, 0, 80, 18, QColor(0xEE, 0xF3, 0xFA), false);
    pnlClockCalendar = panel(pnlStatus, "pnlClockCalendar", 0, 0, 10, 18, QColor(0xEE, 0xF3, 0xFA), false);
    calendarCorval = make<TWallCalendar>(pnlClockCalendar, "calendarCorval", 0, 0, 10, 10, false);
    pnlExplorePics = panel(pnlClient, "pnlExplorePics", 0, 0, 10, 10, Qt::white, false);
    pnlNewsTop = panel(pnlClient, "pnlNewsTop", 0, 0, 10, 10, Qt::white, false);
    pnlPlaylist = panel(pnlClient, "pnlPlaylist", 0, 0, 10, 10, Qt::white, false);
    pnlPlaylistRight = panel(pnlClient, "pnlPlaylistRight", 0, 0, 120, 10, Qt::white, false);
    gradientPlaylistRight = make<QWidget>(pnlPlaylistRight, "gradientPlaylistRight", 0, 0, 10, 10);
    ListView1 = make<QTreeWidget>(pnlPlaylistRight, "ListView1", 0, 0, 120, 10);
    pnlPicPreviewAndControls = panel(pnlClient, "pnlPicPreviewAndControls", 0, 0, 340, 10, Qt::white, false);
    pnlMP3LeftBacker = panel(pnlClient, "pnlMP3LeftBacker", 0, 0, 455, 10, Qt::white, false);
    imagePicStore = make<TImage>(pnlPicPreviewAndControls, "imagePicStore", 0, 0, 10, 10);
    ListViewQuickGroups = make<QTreeWidget>(pnlClient, "ListViewQuickGroups", 0, 0, 10, 10, false);
    ListViewItems = make<QTreeWidget>(pnlClient, "ListViewItems", 0, 0, 10, 10, false);
    auto *iconSelect = make<QListWidget>(pnlClient, "GFXIconSelect", 0, 0, 200, 200, false);
    GFXIconSelect = iconSelect;
    GFXSearchSelect = make<QListWidget>(pnlClient, "GFXSearchSelect", 0, 0, 200, 200, false);
    GFXListBoxVisited = make<QListWidget>(pnlClient, "GFXListBoxVisited", 0, 0, 300, 200, false);
    GFXListBoxTyped = make<QListWidget>(pnlClient, "GFXListBoxTyped", 0, 0, 300, 200, false);
    GFXListBoxChrono = make<QListWidget>(pnlClient, "GFXListBoxChrono", 0, 0, 300, 200, false);
    GFXHistList = make<QListWidget>(pnlClient, "GFXHistList", 0, 0, 300, 200, false);
    GFXHistListBackFwd = make<QListWidget>(pnlClient, "GFXHistListBackFwd", 0, 0, 300, 200, false);
}

void TfrmBrowser::BuildPictureTemplates()
{
    pnlImageTemplates = new QWidget(this);
    pnlImageTemplates->setObjectName(QStringLiteral("pnlImageTemplates"));
    pnlImageTemplates->hide();
    // Every template and look-holder named in the same-pictures list that the form does not
    // place as a visible button of its own.
    static const char *const visibleNames[] = {
        "btnAdsONOFF",
        "btnPopCatcherONOFF",
        "btnLinkPreviewONOFF",
        "btnGesturesONOFF",
        "btnMuteWav",
        "btnHistoryType",
        "btnMaxMySpace",
        "btnPlayMP3small",
        "btnPopZapper",
        "btnNext1",
        "btnZoomIn",
        "btnZoomOut",
        "btnCleanScreenToggleUp",
        "btnCleanScreenToggleDown",
        "btnFindAndHighlightText",
        "btnFindText",
        "btnHideSearchShelf",
        "btnSaveFile",
        "btnPrint",
        "btnTools",
        "btnRSSAvailable",
        "btnGo",
        "btnOpenURLList",
        "btnFavs",
        "btnHistory",
        "btnStopMP3small",
        "btnPrevMP3small",
        "btnNextMP3small",
        "btnUndoBanger",
        "btnLayersOnOff",
        "btnDownloadMgr",
        "btnPlaylistShowHide",
        "btnControlBottomOnOFF",
        "btnCloseLayer1",
        "btnMaxMySpace",
    };
    auto isVisibleButton = [](const QString &name) {
        for (const char *v : visibleNames)
            if (name == QLatin1String(v))
                return true;
        return false;
    };
    for (const QString &name : SamePictureButtonNames()) {
        if (isVisibleButton(name))
            continue;
        auto *b = new TImgBtn(pnlImageTemplates);
        b->setObjectName(name);
    }
    // The tools area's tab backgrounds and the two faces of the maximised-workspace button.
    imagePToolTabActive = make<TImage>(pnlImageTemplates, "imagePToolTabActive", 0, 0, 80, 26);
    imagePToolTabInactive = make<TImage>(pnlImageTemplates, "imagePToolTabInactive", 0, 0, 80, 26);
    btnMaxMySpaceUP = pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnMaxMySpaceUP"));
    btnMaxMySpaceDOWN = pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnMaxMySpaceDOWN"));
    btnAdsON = pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnAdsON"));
    btnAdsOFF = pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnAdsOFF"));
    btnPopCatcherON = pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnPopCatcherON"));
    btnPopCatcherOFF = pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnPopCatcherOFF"));
    btnLinkPreviewON = pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnLinkPreviewON"));
    btnLinkPreviewOff = pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnLinkPreviewOff"));
    btnGesturesOn = pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnGesturesOn"));
    btnGesturesOff = pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnGesturesOff"));
    // The look-holders carry the hints their looks put on the switches.
    SetControlHint(btnAdsON, QStringLiteral("Ad blocker is OFF  (click to turn on)"));
    SetControlHint(btnAdsOFF, QStringLiteral("Ad blocker is ON  (click to turn off)"));
    SetControlHint(btnPopCatcherON, QStringLiteral("Pop Catcher is ON  (click to turn off)"));
    SetControlHint(btnPopCatcherOFF, QStringLiteral("Pop Catcher is OFF  (click to turn on)"));
    SetControlHint(btnLinkPreviewON, QStringLiteral("Link previews are ON  (click to turn off)"));
    SetControlHint(btnLinkPreviewOff, QStringLiteral("Link previews are OFF  (click to turn on)"));
    SetControlHint(btnGesturesOn, QStringLiteral("Mouse gestures are ON  (click to turn off)"));
    SetControlHint(btnGesturesOff, QStringLiteral("Mouse gestures are OFF  (click to turn on)"));
}
