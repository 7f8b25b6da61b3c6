// The main window's form: every control the window holds, with its parent and its design
// place. The control panel, tab area and bottom areas are laid out again by code on every
// layout pass; the positions given here are those of a 1024-pixel-wide form.
#include "browsercreate.h"
#include "browserwindow.h"
#include "desktopintegration.h"
#include "downloads/downloadsmodule.h"
#include "downloads/mediamodule.h"
#include "favourites/favouritesmodule.h"
#include "foundation/startupglobals.h"
#include "groups/groupsmodule.h"
#include "mousegestures.h"
#include "navigation/navigationmodule.h"
#include "navigatorpad.h"
#include "news/newsmodule.h"
#include "offlinemode.h"
#include "pagemoves.h"
#include "pictures/picturesmodule.h"
#include "protection/privacymodule.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"
#include "wordprocessor/dictionarymodule.h"
#include "wordprocessor/wordprocessormodule.h"
#include "zoomer.h"

#include "browserbuttons.h"
#include "buttonpictures.h"
#include "clicklessrules.h"
#include "foundation/basiccontrols.h"
#include "foundation/clickrelay.h"
#include "foundation/controlhost.h"
#include "foundation/ellipsislabel.h"
#include "foundation/gradient.h"
#include "foundation/imagelistanim.h"
#include "foundation/imgbtn.h"
#include "foundation/pagecontrol.h"
#include "foundation/timeedit.h"
#include "foundation/trackbars.h"
#include "foundation/transparentcontrols.h"
#include "foundation/wallcalendar.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/preferencepages.h"
#include "slots/tabdropdownmenu.h"
#include "splitterbar.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>

namespace {

// Makes one control, names it and puts it at its design place. The parent owns the control and
// deletes it. The name is copied, so a temporary string will do; findChild and
// AssignButtonPictures go by it later. With visible false the control is hidden explicitly:
// without that call, Qt would show it together with its parent.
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

// Adds a colour to what make does, so that the builders below can give a panel's place, colour and
// first visibility in one line.
TPanel *panel(QWidget *parent, const char *name, int x, int y, int w, int h, const QColor &color, bool visible = true)
{
    TPanel *p = make<TPanel>(parent, name, x, y, w, h, visible);
    p->setColor(color);
    return p;
}

// The InfoCenter's month calendar: 403 x 236 with 56 x 29 day cells (the layout pass sizes it
// later, and the cells follow), the days of the neighbouring months in silver, year buttons
// beside the month buttons, light blue day cells and small Tahoma type.
void SetUpInfoCenterCalendar(TWallCalendar &calendar)
{
    calendar.setFixedRowHeight(25);
    calendar.setShowExtraDays(true);
    calendar.ShowYearButtons = true;
    calendar.DecreaseYearCaption = QStringLiteral("      <<");
    calendar.IncreaseYearCaption = QStringLiteral("       >>");
    calendar.setCellBackGroundColor(QColor(0xDC, 0xE3, 0xF5));
    calendar.ExtraDayColor = QColor(192, 192, 192);
    // Sizes are given in pixels, not points, so the type keeps its height beside cells that are
    // also measured in pixels when the screen's dots per inch differ.
    const auto tahoma = [](int pixels) {
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(pixels);
        return f;
    };
    calendar.CellTextFont = tahoma(11);
    calendar.setCellTextColor(Qt::black);
    calendar.DayofWeekFont = tahoma(9);
    calendar.setNavigationFont(tahoma(11));
    calendar.RetainSelectedDay = false;
    calendar.setAutoSize(true);
    calendar.resize(403, 236); // day cells 56 x 29
}

// An image button with its caption, made through make. Nothing is connected here:
// ConnectButtonHandlers and the modules' own binders attach the handlers, and they can do so only
// to buttons that already exist.
TImgBtn *button(QWidget *parent, const char *name, const QString &caption, int x, int y, int w, int h,
                bool visible = true)
{
    TImgBtn *b = make<TImgBtn>(parent, name, x, y, w, h, visible);
    b->setCaption(caption);
    return b;
}

// The tool pages' check boxes and radio buttons show the page's painted background around them.
QCheckBox *check(QWidget *parent, const char *name, const QString &caption, int &y)
{
    // y is the page's running row, taken by reference: the box goes at y, then y moves on by 20,
    // which leaves 2 pixels between boxes 18 high. With y at 8 the first box stands at 8 and the
    // next at 28. From x 8 the width of 420 ends at 428, clear of the right-hand column that
    // several pages start at 440.
    QCheckBox *c = make<TTrCheckBox>(parent, name, 8, y, 420, 18);
    c->setText(caption);
    y += 20;
    return c;
}

QRadioButton *radio(QWidget *parent, const char *name, const QString &caption, int &y, QButtonGroup *group)
{
    // Steps y just as check does and adds the button to the caller's group. Radio buttons without
    // a group are exclusive among all those of the same parent, so two separate choices on one
    // page, such as the preview size and the preview delay on the Other Tricks page, would
    // otherwise switch each other off.
    QRadioButton *r = make<TTrRadioButton>(parent, name, 8, y, 420, 18);
    r->setText(caption);
    group->addButton(r);
    y += 20;
    return r;
}

// A picture of the control panel that only draws part of its background: it has no press, click
// or menu of its own.
bool ControlPanelBackground(const QWidget *w)
{
    // The control panel's right-click handler asks this about the widget under the pointer and
    // opens its menu over such a picture as over the bare panel. A null widget fails the cast and
    // gives false. The test is made at click time, so a picture that gets a press handler through
    // TClickRelay, or a menu policy of its own, stops counting as background without a change
    // here.
    return qobject_cast<const TImage *>(w) && !TClickRelay::IsWired(w) &&
        w->contextMenuPolicy() == Qt::DefaultContextMenu;
}

QAction *menuItem(QMenu *menu, const char *name, const QString &caption, bool checkable)
{
    // The action belongs to the menu and is deleted with it. Nothing is connected here: the
    // callers listen either to the action's own triggered signal or, as for popupClickless, to
    // that of the whole menu.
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
    // A new QPixmap has undefined contents, so it is cleared before anything is drawn; what no
    // stroke covers stays transparent and lets the title bar show through. A kind that the switch
    // does not know gives back just this empty picture.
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
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. The arc
        // starts at 40 degrees and runs 280, to 320, which leaves an 80-degree gap at the right of
        // the circle. The short line after it makes the arrow's tick at the gap's upper end.
        p.drawArc(QRectF(4, 3, 8, 8), 40 * 16, 280 * 16);
        p.drawLine(QPointF(11, 2.5), QPointF(11.5, 5.5));
        break;
    case 'x':
        p.drawLine(QPointF(4.5, 3.5), QPointF(11.5, 10.5));
        p.drawLine(QPointF(11.5, 3.5), QPointF(4.5, 10.5));
        break;
    case '?': {
        // Drawn in strokes like the others: a font of its own would be loaded for this glyph
        // alone while the window is built.
        QPainterPath hook;
        // The curve starts at the left, passes over the top to x 10.5 and comes down to the stem's
        // end at y 9.2. The dot is a filled circle around y 11.4 with radius 1, so it begins at
        // 10.4 and stays apart from the stem. The pen is switched off for it, because an outline
        // 1.6 wide would thicken the dot and close that gap.
        hook.moveTo(5.5, 5.2);
        hook.cubicTo(5.5, 2.2, 10.5, 2.2, 10.5, 5.0);
        hook.cubicTo(10.5, 6.9, 8.0, 7.0, 8.0, 9.2);
        p.drawPath(hook);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFA, 0xFB, 0xFE));
        p.drawEllipse(QPointF(8.0, 11.4), 1.0, 1.0);
        break;
    }
    default:
        break;
    }
    return pm;
}

} // namespace

// Builds the whole window in an order the steps depend on. The six Build calls at the top make the
// controls and fill the window's groups of pointers (Panels, ControlPanel, PrefPages and others).
// The modules then add their own parts, and after that the pointers are handed to the modules,
// mostly as copies: a control made after its hand-over would not be in the copy. The button
// pictures close the sequence. Clicks on the plain buttons are connected elsewhere, in
// ConnectButtonHandlers.
void TfrmBrowser::BuildForm()
{
    // The main window takes ownership of its central widget and keeps it as large as the room
    // inside the frame. The areas on it are placed by coordinates, without a Qt layout, so they do
    // not follow a change of the window's size until code moves them.
    Panels.pnlClient = new QWidget(this);
    Panels.pnlClient->setObjectName(QStringLiteral("pnlClient"));
    setCentralWidget(Panels.pnlClient);
    resize(1024, 768);

    // The order counts. BuildControlPanel puts the maximised workspace's buttons on the title
    // bar's panel, BuildBottomArea puts btnNext1 and the screen-mode toggles on the control panel,
    // and BuildFeaturePages hangs the tools area on pnlBigBottom. A panel not made yet would be a
    // null parent, and Qt would turn the control into a window of its own. The picture templates
    // depend on none of the others, and later steps copy their pointers.
    BuildPictureTemplates();
    BuildTitleBar();
    BuildControlPanel();
    BuildTabArea();
    BuildBottomArea();
    BuildFeaturePages();
    // Has to follow BuildFeaturePages, since it adds its controls to the general preference page
    // made there, below the first two preset buttons.
    TitleBar->BuildTitleBarLook(); // titlebarlookform.cpp
    // Reads its places from controls of the general page, so those must already stand. btnAHp is
    // at 344 and 50 wide; Qt's right() gives 393, and 7 more put the import button at 400. The
    // default-browser button takes x 440 from btnPresetTitleWave1 and y 34 from rbUseAsHomePage.
    Desktop->BuildDesktopIntegration(); // browserdesktop.cpp: home-page import, default web browser
    // Picture holders let their panel show where they hold no picture.
    for (TImage *image : findChildren<TImage *>())
        image->setTransparent(true);
    // The pictures the layout draws for its own images (the address and search fields, the
    // navigation cluster's background, the tools area's tabs).
    Layout->DrawLayoutPictures();
    // The multi-load overlay, the big thumbnail, the tools menu and the shared handlers.
    FloatingPanels->BuildFloatingFormsAndUtilityHandlers();
    // The preference pages' own controls, menu entries and handlers (preferencepages.cpp).
    PreferencePages->BuildPreferencePages(popupTools, Label57, Changetitlebarcolorandanimationsettings1);
    // Veda Vuzo's panel, its preference page's lists and its button's menu (navflagger.cpp). Its
    // Setup opens the user preferences on the Veda Vuzo page.
    Navigation->BuildVedaVuzoControls(TFlaggerPlaces {
        Widgets.pnlFlagger.data(), Panels.tsFlaggerGestures, PrefPages.cbxAlertWhenFlaggedWordsFound,
        ControlPanel.btnWordFlagger, &State.pShortcutSender, &State.pWebSearchModeSender, &State.sVedaVuzoOnHint,
        &State.sVedaVuzoOffHint, [this] {
            // The preferences count as shown when the tools area is visible, has some height and
            // has the user preferences in front. The height is tested too, because the page
            // control is built 0 high, and a visible control without height shows the user
            // nothing.
            const bool prefsShown = Panels.pcPowerTools && Panels.pcPowerTools->isVisible() &&
                Panels.pcPowerTools->height() >= 2 && Panels.pcPowerTools->ActivePage() == Panels.tsQuickSettings;
            if (!prefsShown)
                btnUserPrefsClick(nullptr);
            // Runs in both cases, so the Veda Vuzo page comes to the front even when the
            // preferences were already open on another of their pages.
            Panels.pcUserPrefs->setActivePage(Panels.tsFlaggerGestures);
        } });
    // The window's own handlers of the pages' Antifreeze switch and menu entries.
    connect(PrefPages.cbxEnableCorvalAntifreeze, &QAbstractButton::toggled, this,
            [this] { PreferencePages->cbGenericPreferencesCheckboxClick(PrefPages.cbxEnableCorvalAntifreeze); });
    // Both menu entries have to exist by now: a connect on a null action makes no connection and
    // only prints a warning. Each entry hands itself on as the sender, so the shared handler can
    // tell it from the other entry and from a call without a sender, such as the one in the Veda
    // Vuzo setup above.
    connect(PrefPages.CorvalUserOptions1, &QAction::triggered, this, [this] { btnUserPrefsClick(PrefPages.CorvalUserOptions1); });
    connect(Changetitlebarcolorandanimationsettings1, &QAction::triggered, this,
            [this] { btnUserPrefsClick(Changetitlebarcolorandanimationsettings1); });
    // The page's context menu (pagecontextmenu.cpp) is built once the first page is asked for
    // (FormShow): no page can be right-clicked before.
    // The double-click menus over a page (pagelookups.cpp).
    BuildDblClickMenus();
    // The magnifier's entry in the tools menu and its key (zoomer.cpp).
    Magnifier->BuildZoomerEntries(popupTools);
    // The cookie manager and the privacy cleanup in the tools menu, and the lists the cleanup
    // empties.
    Privacy->BuildToolsEntries(popupTools);
    // The download window and the media page from the tools menu, at its end.
    {
        // Naming popupTools as the parent lets the menu delete the two entries; addActions on its
        // own does not take ownership. They come last in the menu simply because the other
        // builders that add to popupTools are called before this block, so moving the block
        // changes the order the user sees.
        auto *downloads = new QAction(QStringLiteral(" Download Manager"), popupTools);
        downloads->setObjectName(QStringLiteral("DownloadManager1"));
        auto *mediaPage = new QAction(QStringLiteral(" Media Player"), popupTools);
        mediaPage->setObjectName(QStringLiteral("MediaPlayer1"));
        popupTools->addActions({ downloads, mediaPage });
        // The menu entry runs the same handler as the Downloads button and passes itself as the
        // sender. The Media Player entry below does likewise with the Media button's handler.
        connect(downloads, &QAction::triggered, this, [this, downloads] { Downloads->btnDownloadMgrClick(downloads); });
        connect(mediaPage, &QAction::triggered, this, [this, mediaPage] { Media->btnMediaPlayerClick(mediaPage); });
    }
    // The lists are matched to the members by position, and all five are list widgets of one type,
    // so the compiler would accept two of them in the wrong order. A change in TPrivacyControls
    // has to be repeated here by hand.
    Privacy->Controls = TPrivacyControls { FeaturePages.GFXHistListBackFwd, FeaturePages.GFXHistList,
                                           FeaturePages.GFXListBoxChrono, FeaturePages.GFXListBoxVisited,
                                           FeaturePages.GFXListBoxTyped };
    // The clickless scroller and the bottom bar's pop-up (browserscroller.cpp).
    CleanScreen->BuildClicklessScroller();
    // Mouse gestures over the page and the colour buttons (browsergestures.cpp).
    PageMoves->BuildGestures();
    // The program's own drop-down menu, a form of its own that floats over the window.
    Widgets.frmMySpecialMenu = new TfrmMySpecialMenu(*this, Metrics.iSideBorderCX);
    // The window's own frame: its border, moving and resizing, the window menu.
    BuildFrame();
    // The downloads code shows its state in these controls.
    Downloads->TakeWindowControls(TDownloadsControls { ControlPanel.btnDownloadMgr, StatusBar.EnableDownloadManager1, PrefPages.cbUseCorvalDLMgr, PrefPages.edFolderDLMgr,
                                                       FeaturePages.cmbDLMgrExcludedDomains, Widgets.pnlMaster });
    // The media code works through the playlist panel.
    const TMediaControls media { FeaturePages.pnlPlaylistRight, Panels.pnlClient, ControlPanel.pnlWMPlayer1,
                                 Panels.pnlControls, Panels.pnlFeuxTop, ControlPanel.pnlAnimatedProgress,
                                 Panels.pcPowerTools, ToolsFrame.tsCorvalMedia, FeaturePages.ListView1,
                                 StatusBar.btnPlayMP3small, StatusBar.btnStopMP3small, StatusBar.btnPrevMP3small,
                                 StatusBar.btnNextMP3small, ToolsFrame.imageCorvalLogoSmallest, Panels.pnlStatus1,
                                 &PendingPages.lblPlayerStatus, FeaturePages.VolumeTrackBar,
                                 StatusBar.btnMuteWav, FeaturePages.cbMixers, FeaturePages.TrackBarBalance,
                                 Widgets.AnimateImage1, ControlPanel.imageBigThumb,
                                 ControlPanel.pnlLittlePlayerNotification };
    // The list above follows TMediaControls member by member, so the order of both must agree. One
    // entry is the address of PendingPages.lblPlayerStatus instead of its value: the media page is
    // made later, and through the address a label stored there afterwards can still be reached.
    Media->TakeWindowControls(media);
    // The media page itself is built once the first page is asked for (the show handler), or
    // when a media feature first needs it.
    // A media link the user chose to play goes to the docked player; one to open, to a new tab at
    // the toolbar's trust level.
    Downloads->TakeMediaOpeners([this](const QString &url) { Media->OpenMediaURLInPanel(url); },
                                [this](const QString &url) {
                                    // The trust level is read from the button's tag when the link
                                    // is opened, not when the form is built, so a change the user
                                    // made in between counts. Without the button, 3 is used.
                                    Navigation->NavToURLInCurrentORNextAvailTabifTRUE(
                                        true, url, ControlPanel.btnSetSecurityMode ? ControlPanel.btnSetSecurityMode->Tag() : 3,
                                        false, QString(), false);
                                });
    // The gesture actions read these controls; the switches show in the nine boxes.
    Gestures->Controls = TMouseGesturesControls { ControlPanel.btnBack, ControlPanel.btnFwd, ToolsFrame.pnlSecureIcon, TabArea.imageNewTabHome,
                                                  { PrefPages.cbxGoBack, PrefPages.cbxGoFwd, PrefPages.cbxGoTop, PrefPages.cbxGoBottom, PrefPages.cbxNewTab,
                                                    PrefPages.cbxCloseTab, PrefPages.cbxNextTab, PrefPages.cbxPreviousTab, PrefPages.cbxHomePage } };
    // The tab code shows the tabs in these controls.
    {
        // A reference, so the lines below write straight into the tab module's own structure, and
        // members not named here keep what they held. The assignments go by name and may stand in
        // any order, but the controls they copy must have been made by the steps above, or a null
        // is stored.
        TTabSlotsControls &c = TabSlots->Controls;
        c.pnlMaster = Widgets.pnlMaster;
        c.pnlPortable = Widgets.pnlPortable;
        c.pnlLayerPanel = Panels.pnlLayerPanel;
        c.btnMasterPanel1 = TabArea.btnMasterPanel1;
        c.btnMasterPanel2 = TabArea.btnMasterPanel2;
        c.btnMasterPanelBottom = TabArea.btnMasterPanelBottom;
        c.btnCloseLayer1 = TabArea.btnCloseLayer1;
        c.btnCloseLayer2 = TabArea.btnCloseLayer2;
        c.btnCloseLayer3 = TabArea.btnCloseLayer3;
        c.btnLayersOnOff = StatusBar.btnLayersOnOff;
        c.pnlAddTab = TabArea.pnlAddTab;
        c.imageAddTab = TabArea.imageAddTab;
        c.lblAddTab = TabArea.lblAddTab;
        // The eight small navigation panels and, after them, the pictures they hold.
        // BuildControlPanel makes them hidden at 0, 0; TabSlots connects their buttons later in
        // BindTabPanelButtons, so they have to be handed over before ConnectButtonHandlers runs.
        c.pnlButtonHistBack = NavPanels.pnlButtonHistBack;
        c.pnlBtnBackTabNav = NavPanels.pnlBtnBackTabNav;
        c.pnlButtonForward = NavPanels.pnlButtonForward;
        c.pnlButtonRefresh = NavPanels.pnlButtonRefresh;
        c.pnlButtonCloseExcept = NavPanels.pnlButtonCloseExcept;
        c.pnlScrollDown = NavPanels.pnlScrollDown;
        c.pnlButtonMoveLeft = NavPanels.pnlButtonMoveLeft;
        c.pnlButtonMoveRight = NavPanels.pnlButtonMoveRight;
        c.imageHistBack = NavPanels.imageHistBack;
        c.imageBack = NavPanels.imageBack;
        c.imageForward = NavPanels.imageForward;
        c.imageRefresh = NavPanels.imageRefresh;
        c.imageCloseExcept = NavPanels.imageCloseExcept;
        c.imageScrollDown = NavPanels.imageScrollDown;
        c.imageMoveLeft = NavPanels.imageMoveLeft;
        c.imageMoveRight = NavPanels.imageMoveRight;
        c.PopupTabPanel = Widgets.PopupTabPanel;
        // Copied after the menu was created a few steps above. Widgets keeps it under a more
        // general type; SpecialMenu casts it back for code that needs the menu itself.
        c.frmMySpecialMenu = Widgets.frmMySpecialMenu;
        // The overlay is made by BuildFloatingFormsAndUtilityHandlers and kept by the
        // FloatingPanels module, so this copy belongs after that call.
        c.frmMultiLoadOverLay = FloatingPanels->frmMultiLoadOverLay;
        c.frmBigThumb = Widgets.frmBigThumb;
        c.pnlHDTVThumb = Widgets.pnlHDTVThumb;
        c.pnlControls = Panels.pnlControls;
        c.btnBack = ControlPanel.btnBack;
        c.btnFwd = ControlPanel.btnFwd;
        // The tab code gets the small mode's Back and Forward as well as the full-size pair above,
        // since the two pairs stand for the same commands.
        c.btnBack2 = ToolsFrame.btnBack2;
        c.btnFwd2 = ToolsFrame.btnFwd2;
        c.btnBackHistory = ToolsFrame.btnBackHistory;
        c.btnFwdHistory = ToolsFrame.btnFwdHistory;
        c.btnHome = ControlPanel.btnHome;
        c.btnCloseTab = ControlPanel.btnCloseTab;
        c.btnTabDirectionAfterClose = ControlPanel.btnTabDirectionAfterClose;
        c.btnSetSecurityMode = ControlPanel.btnSetSecurityMode;
        c.btnZoomIn = ControlPanel.btnZoomIn;
        c.btnZoomOut = ControlPanel.btnZoomOut;
        c.lblZoomPercent = ControlPanel.lblZoomPercent;
        c.imagePercentSign = ControlPanel.imagePercentSign;
        c.editAddress = ControlPanel.editAddress;
        c.imageCGActive = ControlPanel.imageCGActive;
        c.imageURLBack = ControlPanel.imageURLBack;
        c.imageURLBackRight = ControlPanel.imageURLBackRight;
        c.ImageURLBackMiddle = Widgets.ImageURLBackMiddle;
        c.btnRSSAvailable = Widgets.btnRSSAvailable;
        c.AnimateImage1 = Widgets.AnimateImage1;
        c.pnlSecureIcon = ToolsFrame.pnlSecureIcon;
        c.imageSecureLock = ToolsFrame.imageSecureLock;
        c.pnlWorkingOffline = Panels.pnlWorkingOffline;
        c.pnlNxFx = Panels.pnlNxFx;
        c.pnlFlagger = Widgets.pnlFlagger;
        c.GFXHistList = FeaturePages.GFXHistList;
        c.GFXHistListBackFwd = FeaturePages.GFXHistListBackFwd;
        c.cbClosedCapdTabsOnBackBtn1 = PrefPages.cbClosedCapdTabsOnBackBtn1;
    }
    // The address bar, the search box and the history lists work through these controls.
    FillFavouritesControls();
    // Unlike the tab and favourites controls, these are not written into the module directly: the
    // method fetches the module's present set, changes it and hands it back.
    FillProtectionControls();
    // The navigation code shows a page's state in these controls.
    Navigation->Controls = TNavigationControls {
        .editAddress = ControlPanel.editAddress,
        .comboUSearch = ControlPanel.comboUSearch,
        .lblPageCount = StatusBar.lblPageCount,
        .ProgressBar1 = Panels.ProgressBar1,
        .btnBack = ControlPanel.btnBack,
        .btnFwd = ControlPanel.btnFwd,
        .btnFindStuff = ControlPanel.btnFindStuff,
        .btnFindText = ControlPanel.btnFindText,
        .btnFindAndHighlightText = ControlPanel.btnFindAndHighlightText,
        .imageWebSearch1 = ToolsFrame.imageWebSearch[0],
        .btnSetSecurityMode = ControlPanel.btnSetSecurityMode,
        .btnAdsONOFF = StatusBar.btnAdsONOFF,
        .btnAdsOFF = Templates.btnAdsOFF,
        .pnlControls = Panels.pnlControls,
        .pnlWorkingOffline = Panels.pnlWorkingOffline,
        .pnlNxFx = Panels.pnlNxFx,
        .pnlSecureIcon = ToolsFrame.pnlSecureIcon,
        .lblAddTab = TabArea.lblAddTab,
        .imageAddTab = TabArea.imageAddTab,
        .imageNewTabHome = TabArea.imageNewTabHome,
        .pnlFlagger = Widgets.pnlFlagger,
        .btnRSSAvailable = Widgets.btnRSSAvailable,
        .ImageURLBackMiddle = Widgets.ImageURLBackMiddle,
        .cbSuppressNav4PicDL = PrefPages.cbSuppressNav4PicDL,
        .cbClick2CapturePic = PrefPages.cbClick2CapturePic,
        .cbBringCapdTabsToFrontWhenDone1 = PrefPages.cbBringCapdTabsToFrontWhenDone1,
        .popCtx = popCtx,
        .popupDictionaryThesaurus = popupDictionaryThesaurus,
        .popupImageDblClickMenu = popupImageDblClickMenu,
    };
    // The QuickGroups, sessions and undo code shows its state in these controls.
    TGroupsControls groupsControls { FeaturePages.ListViewQuickGroups, Widgets.btnUndoBanger,   Panels.pcPowerTools,    ToolsFrame.tsQuickGroups,
                                     ToolsFrame.imageButtonFactory,  TabArea.btnMasterPanel1, TabArea.btnMasterPanel2, TabArea.btnMasterPanelBottom,
                                     FeaturePages.ListViewItems, PrefPages.cbCloseQuickGroupManagerOnLaunch };
    // Set by name after the list, so it does not depend on the member order which the ten entries
    // above must follow. It has to come before the hand-over on the next line.
    groupsControls.chkbxIncludeURLsInSearch = PrefPages.chkbxIncludeURLsInSearch;
    Groups->TakeWindowControls(groupsControls);
    // The newsfeeds and reminders code shows its state in these controls.
    News->TakeWindowControls(
        TNewsControls { ControlPanel.btnNews, Reminder.editTimeFormat, Reminder.editMinsFromNow, Reminder.spinMinsFromNow, Reminder.lblMinsFromNow1, Reminder.lblMinsFromNow2,
                        Panels.pcPowerTools, ToolsFrame.tsNewsfeeds, ToolsFrame.lblNewsfeeds, Widgets.btnRSSAvailable, ControlPanel.btnSetSecurityMode,
                        PrefPages.spineditNewsWeeks, ToolsFrame.tsInfoCenter, FeaturePages.pnlAlarm, FeaturePages.pnlReminderIn,
                        FeaturePages.pnlClockCalendar, StatusBar.lblDateTime, FeaturePages.calendarCorval, Reminder.editSnooze,
                        Reminder.rbClockTime, Reminder.rbCountdown, Reminder.cbHideInfoCenterOnArm, Reminder.cbAlarmAudible,
                        Reminder.cbShowClockCalendar, Reminder.cbShowReminderStatusPanel });
    // Gives the reminders the master timer's reading of the time, so that both go by one clock.
    // MasterTimer is looked up at each call, not now, so it has to live as long as News may ask.
    News->TakeClock([this] { return MasterTimer->input.now(); });
    // The news code plays its sound through this function and so needs no knowledge of the media
    // module. Media, too, is looked up when the sound is due.
    News->TakeNotifySoundPlayer([this](const QString &file) { Media->PlayNotifySound(file); });
    // The InfoCenter's status bar panels; its page is made when it is first opened or its alarm
    // used (the window takes the controls as they are made: TakeInfoCenterControls).
    News->BuildInfoCenterStatusPanels();
    // The pictures code shows its state in these controls.
    Pictures->Controls =
        TPicturesControls { StatusBar.btnLinkPreviewONOFF, Templates.btnLinkPreviewON,  Templates.btnLinkPreviewOff,
                            Panels.pcPowerTools,           ToolsFrame.tsPictureStore,   PrefPages.cbClick2CapturePic,
                            FeaturePages.imagePicStore,    FeaturePages.lblEditDiscard, FeaturePages.spinHarvestDiscard,
                            PrefPages.cbSuppressNav4PicDL, PendingPages.pnlSuppressNav };
    // Last: every image button made above gets its picture (by name, so this stays last). The
    // pictures of the last start are kept in the user's graphics folder.
    ButtonPictures::UsePictureCache(ButtonPictures::PictureCacheFileIn(sUserKvgrfDir));
    // Works through the window it is given, so a button made after this call is not among those it
    // finds. The cache file is named one line earlier because this step may take the pictures from
    // it.
    ButtonPictures::AssignButtonPictures(*this);
}

// Fills the favourites module's controls in place, lets the module build its favourite-button
// panels and takes two of those back. The filling comes first: the icon list and the favourite
// buttons' menu are among the controls, and BuildFavButtonPanels makes the icon chooser and the
// menu entries. BuildForm calls this after the builders, so the pointers copied here are already
// set.
void TfrmBrowser::FillFavouritesControls()
{
    TFavouritesControls &c = Favourites->Controls;
    c.editAddress = ControlPanel.editAddress;
    c.imageCGActive = ControlPanel.imageCGActive;
    c.imageURLBack = ControlPanel.imageURLBack;
    c.btnGo = ControlPanel.btnGo;
    c.btnAddrBarShortcutSettings = ControlPanel.btnAddrBarShortcutSettings;
    c.btnShortcutsOnQG = ControlPanel.btnShortcutsOnQG;
    c.cbxStopLoadingOnAddrBarInteraction = PrefPages.cbxStopLoadingOnAddrBarInteraction;
    c.pnlURLSearch = ToolsFrame.pnlURLSearch;
    c.GFXListBoxVisited = FeaturePages.GFXListBoxVisited;
    c.GFXListBoxTyped = FeaturePages.GFXListBoxTyped;
    c.GFXListBoxChrono = FeaturePages.GFXListBoxChrono;
    c.GFXHistList = FeaturePages.GFXHistList;
    c.GFXHistListBackFwd = FeaturePages.GFXHistListBackFwd;
    c.btnHistoryType = ControlPanel.btnHistoryType;
    c.btnHistory = ControlPanel.btnHistory;
    c.btnTools = ControlPanel.btnTools;
    c.btnHome = ControlPanel.btnHome;
    c.btnHome2 = ToolsFrame.btnHome2;
    c.comboUSearch = ControlPanel.comboUSearch;
    // Copies the engine pictures element by element. The number comes from the window's array,
    // which BuildControlPanel fills with eight; std::copy does not check the target, so the
    // module's array must be at least as long.
    std::copy(std::begin(ToolsFrame.imageWebSearch), std::end(ToolsFrame.imageWebSearch), std::begin(c.imageWebSearch));
    c.imageSearchAll = ToolsFrame.imageSearchAll;
    c.imageUSearchBack = ToolsFrame.imageUSearchBack;
    c.imageUSearchBackMiddle = ToolsFrame.imageUSearchBackMiddle;
    c.imageUSearchBackRight = ToolsFrame.imageUSearchBackRight;
    c.btnFindAndHighlightText = ControlPanel.btnFindAndHighlightText;
    c.btnFindText = ControlPanel.btnFindText;
    c.btnHideSearchShelf = ControlPanel.btnHideSearchShelf;
    c.GFXSearchSelect = FeaturePages.GFXSearchSelect;
    c.btnFavoriteButtonsONOFF = ControlPanel.btnFavoriteButtonsONOFF;
    c.pnlControls = Panels.pnlControls;
    c.btnSetSecurityMode = ControlPanel.btnSetSecurityMode;
    c.ListViewQuickGroups = FeaturePages.ListViewQuickGroups;
    c.pnlHDTVThumb = Widgets.pnlHDTVThumb;
    c.AnimateImage1 = Widgets.AnimateImage1;
    c.imageButtonFactory = ToolsFrame.imageButtonFactory;
    c.btnUndoBanger = Widgets.btnUndoBanger;
    c.btnFavs = ControlPanel.btnFavs;
    c.pnlBottomControls = Panels.pnlBottomControls;
    c.pnlBigBottom = Panels.pnlBigBottom;
    c.pnlFeuxTop = Panels.pnlFeuxTop;
    c.pnlMaster = Widgets.pnlMaster;
    c.GFXIconSelect = Widgets.GFXIconSelect;
    c.popFavButton = Widgets.popFavButton;
    // The favourite buttons' options panel, icon chooser and menu entries.
    Favourites->BuildFavButtonPanels();
    // The hand-over in the other direction: the module made these two panels and keeps them, and
    // the window stores their pointers among its shared widgets. Before BuildFavButtonPanels there
    // is nothing to copy.
    Widgets.pnlFavBtnOpts = Favourites->pnlFavBtnOpts.data();
    Widgets.pnlIconSelect = Favourites->pnlIconSelect.data();
}

// Hands the protection code its controls in three steps: take a copy of the set the module holds,
// overwrite the members named here, give the copy back. Members not named here therefore return as
// they came, which a set built from nothing would lose.
void TfrmBrowser::FillProtectionControls()
{
    TProtectionControls c = Protection->WindowControls();
    c.btnAdsONOFF = StatusBar.btnAdsONOFF;
    // btnAdsONOFF is the switch the user sees on the bottom bar; btnAdsON and btnAdsOFF are hidden
    // buttons from BuildPictureTemplates that hold the looks of its two states. The Pop Catcher's
    // three buttons below follow the same pattern.
    c.btnAdsON = Templates.btnAdsON;
    c.btnAdsOFF = Templates.btnAdsOFF;
    c.btnPopZapper = ControlPanel.btnPopZapper;
    c.btnNext1 = StatusBar.btnNext1;
    c.btnPopCatcherONOFF = StatusBar.btnPopCatcherONOFF;
    c.btnPopCatcherON = Templates.btnPopCatcherON;
    c.btnPopCatcherOFF = Templates.btnPopCatcherOFF;
    c.btnSetSecurityMode = ControlPanel.btnSetSecurityMode;
    c.pnlImageTemplates = Panels.pnlImageTemplates;
    c.lblAdsObjsKilled = StatusBar.lblAdsObjsKilled;
    c.imageNetSecurityZoneIcon = StatusBar.imageNetSecurityZoneIcon;
    c.pnlSecMode = Panels.pnlSecMode;
    c.pnlNxFx = Panels.pnlNxFx;
    c.lblVidoZidire = Widgets.lblVidoZidire;
    c.lblRDAssist = StatusBar.lblRDAssist;
    c.lxSpecialMsg = StatusBar.lxSpecialMsg;
    c.pcPowerTools = Panels.pcPowerTools;
    c.tsQuickSettings = Panels.tsQuickSettings;
    c.pcUserPrefs = Panels.pcUserPrefs;
    c.tsPopups = Panels.tsPopups;
    // The popup levels are two independent choices: three buttons for the program's own popups and
    // five for outside windows. ConnectButtonHandlers leads all eight to rbSecurityLevelClick,
    // which gets the pressed button as its sender.
    c.rbInternalAllowAll = PopupPage.rbInternalAllowAll;
    c.rbInternalDisallowUnlessClick = PopupPage.rbInternalDisallowUnlessClick;
    c.rbInternalDisallowAll = PopupPage.rbInternalDisallowAll;
    c.rbExternalAllowAll = PopupPage.rbExternalAllowAll;
    c.rbExternalKillOnlyIntrusivePops = PopupPage.rbExternalKillOnlyIntrusivePops;
    c.rbExternalKillAllIntrusiveWindows = PopupPage.rbExternalKillAllIntrusiveWindows;
    c.rbExternalKillAllLonePopStyle = PopupPage.rbExternalKillAllLonePopStyle;
    c.rbExternalKillAllIEWindows = PopupPage.rbExternalKillAllIEWindows;
    c.rbCorvalDecideCapWinOrTabs = PrefPages.rbCorvalDecideCapWinOrTabs;
    c.rbAllNewWindowsToMiniPops = PrefPages.rbAllNewWindowsToMiniPops;
    c.comboURLPops = PopupPage.comboURLPops;
    c.comboDomainPops = PopupPage.comboDomainPops;
    c.btnAddPopURL = PopupPage.btnAddPopURL;
    c.btnAddPopDomain = PopupPage.btnAddPopDomain;
    c.comboAdWhitelist = FeaturePages.comboAdWhitelist;
    c.btnAddAdWhite = ExclusionLists.btnAddAdWhite;
    c.btnDeleteAdWhite = ExclusionLists.btnDeleteAdWhite;
    c.cbKillAllFlashWithAdBlocker = PrefPages.cbKillAllFlashWithAdBlocker;
    c.cbEvilInstallIntercept = PrefPages.cbEvilInstallIntercept;
    // Until this call the changes exist only in the local copy, so an assignment added to c has to
    // stand above it.
    Protection->TakeWindowControls(c);
}

// The pointer is stored under a more general type, so it is cast back here. The result is null
// while no menu is stored or when the stored object is not a TfrmMySpecialMenu, and callers have
// to allow for that.
TfrmMySpecialMenu *TfrmBrowser::SpecialMenu() const
{
    return qobject_cast<TfrmMySpecialMenu *>(Widgets.frmMySpecialMenu.data());
}

// Builds the 16-pixel strip at the top, with the help picture at its left and four system pictures
// 18 apart at its right: 950, 968, 986 and 1004, the last ending at 1020. The pictures are drawn
// by systemGlyph, not loaded from files. ConnectButtonHandlers wires the four on the right to
// press and release. BuildControlPanel later puts its own buttons on this strip, so the strip has
// to be made first.
void TfrmBrowser::BuildTitleBar()
{
    Panels.pnlFeuxTop = panel(Panels.pnlClient, "pnlFeuxTop", 0, 0, 1024, 16, QColor(0, 11, 204));
    TitleStrip.imageHelp = make<TImage>(Panels.pnlFeuxTop, "imageHelp", 1, 1, 16, 14);
    TitleStrip.imageHelp->setPicture(systemGlyph('?'));
    TitleStrip.imageHelp->setTransparent(true);
    TitleStrip.imageFormMinimize = make<TImage>(Panels.pnlFeuxTop, "imageFormMinimize", 950, 2, 16, 14);
    TitleStrip.imageFormMinimize->setPicture(systemGlyph('_'));
    TitleStrip.imageFormRestore = make<TImage>(Panels.pnlFeuxTop, "imageFormRestore", 968, 2, 16, 14);
    TitleStrip.imageFormRestore->setPicture(systemGlyph('o'));
    TitleStrip.imageFormRelaunch = make<TImage>(Panels.pnlFeuxTop, "imageFormRelaunch", 986, 2, 16, 14);
    TitleStrip.imageFormRelaunch->setPicture(systemGlyph('r'));
    TitleStrip.imageFormClose = make<TImage>(Panels.pnlFeuxTop, "imageFormClose", 1004, 2, 16, 14);
    TitleStrip.imageFormClose->setPicture(systemGlyph('x'));
    for (TImage *image : { TitleStrip.imageFormMinimize, TitleStrip.imageFormRestore, TitleStrip.imageFormRelaunch, TitleStrip.imageFormClose })
        image->setTransparent(true);
    // Built hidden. It starts at 20, just after the help picture, which ends at 17.
    TitleStrip.lblUsernameNickOtherTitlebar = make<QLabel>(Panels.pnlFeuxTop, "lblUsernameNickOtherTitlebar", 20, 1, 150, 14, false);
    TitleStrip.popupTitleBar = new QMenu(this);
    TitleStrip.popupTitleBar->setObjectName(QStringLiteral("popupTitleBar"));
}

// Builds the control panel with its fields, buttons and pictures. A control made later lies over
// earlier ones of the same parent, so the order of the calls is also the stacking order: the
// background pictures first, then the frames of the fields, then the fields and buttons. Controls
// made hidden at 0, 0 have no real design place and need one before they are shown.
void TfrmBrowser::BuildControlPanel()
{
    // The title strip above is 16 high, and the 99 pixels of this panel bring the two to 115,
    // where BuildTabArea starts the tab area. The three numbers belong together.
    Panels.pnlControls = panel(Panels.pnlClient, "pnlControls", 0, 16, 1024, 99, QColor(0xE3, 0xEC, 0xF7));
    QWidget *c = Panels.pnlControls;

    // The panel's background picture and the bevel around the busy animation lie under the rest.
    ToolsFrame.imageMnGrad = make<TImage>(c, "imageMnGrad", 0, 0, 1024, 99);
    // The holder stretches its picture, so the background covers the panel when the layout gives
    // the holder another size.
    ToolsFrame.imageMnGrad->setStretch(true);
    ToolsFrame.imageBevelBack = make<TImage>(c, "imageBevelBack", 2, 4, 142, 90);
    ToolsFrame.imageBevelBack->setStretch(true);
    ToolsFrame.imageCorvalLogoSmallest = make<TImage>(c, "imageCorvalLogoSmallest", 2, 2, 43, 27, false);
    ToolsFrame.imageCorvalLogoSmallest->setStretch(true);
    ToolsFrame.imageCorvalLogoSmallest->setProportional(true);
    // The 140 x 88 frame of the busy animation. Two logo pictures, the thumbnail panel and the
    // animation all start at its corner 0, 0; the animation alone is built visible, the other
    // three hidden, so code that shows one of them has to see to the rest.
    ControlPanel.pnlAnimatedProgress = panel(c, "pnlAnimatedProgress", 3, 5, 140, 88, QColor(0x3A, 0x81, 0xCD));
    ControlPanel.imageCorval = make<TImage>(ControlPanel.pnlAnimatedProgress, "imageCorval", 0, 0, 140, 88, false);
    ControlPanel.imageCorvalMedium = make<TImage>(ControlPanel.pnlAnimatedProgress, "imageCorvalMedium", 0, 0, 100, 63, false);
    // The big-thumbnail panel holds the logo or the hovered tab's thumbnail in the control area,
    // in the place of the busy animation; the two take turns.
    Widgets.pnlHDTVThumb = panel(ControlPanel.pnlAnimatedProgress, "pnlHDTVThumb", 0, 0, 140, 88, QColor(0x3A, 0x81, 0xCD), false);
    ControlPanel.imageBigThumb = make<TImage>(Widgets.pnlHDTVThumb, "imageBigThumb", 0, 0, 140, 88);
    auto *anim = make<TAnimateImage>(ControlPanel.pnlAnimatedProgress, "AnimateImage1", 0, 0, 140, 88);
    Widgets.AnimateImage1 = anim;
    // The docked player's panel is a child of pnlClient, not of the control panel, so its place is
    // counted from the client area. It covers the animation frame exactly: 16 for the title strip
    // plus 5 inside the control panel gives y 21, with the same x 3 and the same 140 x 88. Moving
    // the frame means moving this panel too.
    ControlPanel.pnlWMPlayer1 = panel(Panels.pnlClient, "pnlWMPlayer1", 3, 21, 140, 88, Qt::black, false);
    ControlPanel.pnlLittlePlayerNotification = panel(c, "pnlLittlePlayerNotification", 8, 22, 120, 16, Qt::white, false);

    // The address images, and the search shelf's three images with its engine pictures.
    ToolsFrame.imageUSearchBack = make<TImage>(c, "imageUSearchBack", 180, 37, 10, 26);
    // The left end, middle and right end of the search field's frame join without a gap: 180 + 10
    // = 190 and 190 + 523 = 713. The address field's three pictures work alike at 262, 272 and
    // 672. When a middle part changes its width, the right end has to move by the same amount.
    ToolsFrame.imageUSearchBackMiddle = make<TImage>(c, "imageUSearchBackMiddle", 190, 37, 523, 26);
    ToolsFrame.imageUSearchBackRight = make<TImage>(c, "imageUSearchBackRight", 713, 37, 10, 26);
    // Index 0 gets the name imageWebSearch1, index 7 the name imageWebSearch8. The places step by
    // 19 from 185 to 318, and the picture for all engines follows at 339. The temporary bytes
    // behind constData() live until the call has returned, which is long enough because make
    // copies the name.
    for (int i = 0; i < 8; ++i)
        ToolsFrame.imageWebSearch[i] = make<TImage>(c, QStringLiteral("imageWebSearch%1").arg(i + 1).toLatin1().constData(),
                                         185 + 19 * i, 42, 17, 17);
    ToolsFrame.imageSearchAll = make<TImage>(c, "imageSearchAll", 339, 43, 17, 16);
    ControlPanel.imageURLBack = make<TImage>(c, "imageURLBack", 262, 6, 10, 26);
    auto *urlMiddle = make<TImage>(c, "ImageURLBackMiddle", 272, 6, 400, 26);
    Widgets.ImageURLBackMiddle = urlMiddle;
    ControlPanel.imageURLBackRight = make<TImage>(c, "imageURLBackRight", 672, 6, 10, 26);
    // Starting at 268 and 17 wide, the picture ends at 285 and leaves the edit field, which begins
    // at 290, free. It is made after the three frame pictures and so lies on top of them.
    ControlPanel.imageCGActive = make<TImage>(c, "imageCGActive", 268, 11, 17, 17);
    ControlPanel.editAddress = make<QLineEdit>(c, "editAddress", 290, 8, 380, 22);
    ControlPanel.comboUSearch = make<QComboBox>(c, "comboUSearch", 740, 8, 200, 22);
    // A QComboBox has a line edit only while it is editable, and ConnectButtonHandlers connects to
    // that line edit to notice typing. The box starts disabled and takes no input until other code
    // enables it.
    ControlPanel.comboUSearch->setEditable(true);
    ControlPanel.comboUSearch->setEnabled(false);

    ControlPanel.btnSaveFile = button(c, "btnSaveFile", QStringLiteral("Page"), 146, 4, 36, 28);
    ControlPanel.btnPrint = button(c, "btnPrint", QStringLiteral("Print"), 184, 4, 36, 28);
    ControlPanel.btnTools = button(c, "btnTools", QStringLiteral("Tools"), 222, 4, 36, 28);
    ControlPanel.btnGo = button(c, "btnGo", QStringLiteral("Go"), 676, 6, 30, 26);
    ControlPanel.btnFavs = button(c, "btnFavs", QStringLiteral("Fav"), 781, 6, 28, 26);
    ControlPanel.btnHistory = button(c, "btnHistory", QStringLiteral("Hist"), 811, 6, 28, 26);
    // Kept in Widgets, though it stands in the same row as the buttons kept in ControlPanel.
    // ConnectButtonHandlers casts the pointer back to TImgBtn before it connects the click. It
    // starts hidden.
    Widgets.btnRSSAvailable = button(c, "btnRSSAvailable", QStringLiteral("RSS"), 708, 6, 28, 26, false);
    ControlPanel.btnHistoryType = button(c, "btnHistoryType", QStringLiteral("\u25BE"), 146, 36, 18, 26);
    ControlPanel.btnOpenURLList = button(c, "btnOpenURLList", QStringLiteral("URLs"), 166, 36, 36, 26);
    ControlPanel.btnFindStuff = button(c, "btnFindStuff", QStringLiteral("Find"), 944, 6, 40, 26);
    ControlPanel.btnFindText = button(c, "btnFindText", QStringLiteral("F"), 0, 0, 22, 22, false);
    ControlPanel.btnFindAndHighlightText = button(c, "btnFindAndHighlightText", QStringLiteral("H"), 0, 0, 22, 22, false);
    // Its click is not connected like that of its neighbours: ConnectButtonHandlers listens to its
    // mouseUp signal, because the shared release handler needs to know which mouse button was
    // used.
    ControlPanel.btnHideSearchShelf = button(c, "btnHideSearchShelf", QStringLiteral("\u00AB"), 157, 42, 16, 16, false);

    ControlPanel.btnSetSecurityMode = button(c, "btnSetSecurityMode", QStringLiteral("Trust"), 206, 36, 44, 26);
    ControlPanel.btnToggleQGs = button(c, "btnToggleQGs", QStringLiteral("QG"), 252, 36, 32, 26);
    ControlPanel.btnNewQGroup = button(c, "btnNewQGroup", QStringLiteral("+QG"), 286, 36, 32, 26);
    ControlPanel.btnMediaPlayer = button(c, "btnMediaPlayer", QStringLiteral("Media"), 320, 36, 40, 26);
    ControlPanel.btnCorvalWP = button(c, "btnCorvalWP", QStringLiteral("WP"), 362, 36, 32, 26);
    ControlPanel.btnPicStore = button(c, "btnPicStore", QStringLiteral("Pics"), 396, 36, 34, 26);
    ControlPanel.btnNews = button(c, "btnNews", QStringLiteral("News"), 432, 36, 38, 26);
    ControlPanel.btnCalendarClock = button(c, "btnCalendarClock", QStringLiteral("Info"), 472, 36, 34, 26);
    ControlPanel.btnUserPrefs = button(c, "btnUserPrefs", QStringLiteral("Prefs"), 508, 36, 38, 26);
    ControlPanel.btnFavoriteButtonsONOFF = button(c, "btnFavoriteButtonsONOFF", QStringLiteral("FavBar"), 548, 36, 46, 26);
    ControlPanel.btnWordExplorer1 = button(c, "btnWordExplorer1", QStringLiteral("Words"), 596, 36, 44, 26);
    ControlPanel.btnWordFlagger = button(c, "btnWordFlagger", QStringLiteral("Vuzo"), 642, 36, 40, 26);
    ControlPanel.btnShowVisHist = button(c, "btnShowVisHist", QStringLiteral("Thumbs"), 684, 36, 48, 26);
    ControlPanel.btnTabDirectionAfterClose = button(c, "btnTabDirectionAfterClose", QStringLiteral("\u2190"), 734, 36, 24, 26);
    // The tag has to agree with the arrow in the caption above, which points left as well.
    ControlPanel.btnTabDirectionAfterClose->setTag(1); // the left neighbour becomes active after a close
    ControlPanel.btnPopZapper = button(c, "btnPopZapper", QStringLiteral("Zap"), 760, 36, 34, 26);
    ControlPanel.btnInvoke3DNav = button(c, "btnInvoke3DNav", QStringLiteral("Nav"), 2, 4, 18, 18, false);

    ToolsFrame.imageNavBk = make<TImage>(c, "imageNavBk", 390, 66, 236, 33);
    ToolsFrame.imageNavBk->setStretch(true);
    ToolsFrame.imageNavTopBackground = make<TImage>(c, "imageNavTopBackground", 450, 76, 170, 22);
    ToolsFrame.imageNavTopBackground->setStretch(true);
    ToolsFrame.imageButtonFactory = make<TImage>(c, "imageButtonFactory", 760, 66, 58, 28);
    ToolsFrame.imageButtonFactory->setCenter(true);
    // The picture gets its click through TClickRelay in ConnectButtonHandlers. That also keeps
    // ControlPanelBackground from taking it for background, so a right click on it does not bring
    // up the control panel's menu.
    ToolsFrame.imageButtonFactory->setCursor(Qt::PointingHandCursor);
    SetControlHint(ToolsFrame.imageButtonFactory,
                   QStringLiteral("Click here to make a Favorite Button from the current page   (then drag the button "
                                  "anywhere and click its little arrow for properties)"));
    ToolsFrame.btnBackHistory = button(c, "btnBackHistory", QStringLiteral("\u25BE"), 411, 87, 14, 12, false);
    ToolsFrame.btnFwdHistory = button(c, "btnFwdHistory", QStringLiteral("\u25BE"), 581, 87, 14, 12, false);
    // The small mode's five navigation buttons are made hidden in one and the same spot, 0, 40,
    // and have to be placed before they are shown. Refresh, Home and Stop run the same handlers as
    // their full-size counterparts made below.
    ToolsFrame.btnRefresh2 = button(c, "btnRefresh2", QStringLiteral("Refresh"), 0, 40, 24, 24, false);
    ToolsFrame.btnBack2 = button(c, "btnBack2", QStringLiteral("Back"), 0, 40, 24, 24, false);
    ToolsFrame.btnHome2 = button(c, "btnHome2", QStringLiteral("Home"), 0, 40, 24, 24, false);
    ToolsFrame.btnFwd2 = button(c, "btnFwd2", QStringLiteral("Forward"), 0, 40, 24, 24, false);
    ToolsFrame.btnStop2 = button(c, "btnStop2", QStringLiteral("Stop"), 0, 40, 24, 24, false);
    ControlPanel.btnBack = button(c, "btnBack", QStringLiteral("\u25C0 Back"), 420, 66, 64, 28);
    ControlPanel.btnFwd = button(c, "btnFwd", QStringLiteral("Fwd \u25B6"), 486, 66, 58, 28);
    ControlPanel.btnRefresh = button(c, "btnRefresh", QStringLiteral("Refresh"), 546, 66, 58, 28);
    ControlPanel.btnHome = button(c, "btnHome", QStringLiteral("Home"), 606, 66, 50, 28);
    ControlPanel.btnStop = button(c, "btnStop", QStringLiteral("Stop"), 658, 66, 46, 28);
    ControlPanel.btnCloseTab = button(c, "btnCloseTab", QStringLiteral("Close"), 706, 66, 50, 28);
    ControlPanel.btnZoomOut = button(c, "btnZoomOut", QStringLiteral("\u2212"), 900, 70, 20, 20);
    ControlPanel.lblZoomPercent = make<QLabel>(c, "lblZoomPercent", 922, 72, 30, 16);
    // The number stands without its sign: the percent sign is a picture of its own at 952, where
    // the label ends (922 + 30). Code that writes the zoom into the label has to write digits
    // alone. BuildPageMenus gives both the same right-click menu, so together they act as one
    // control.
    ControlPanel.lblZoomPercent->setText(QStringLiteral("100"));
    ControlPanel.lblZoomPercent->setAlignment(Qt::AlignCenter);
    ControlPanel.imagePercentSign = make<TImage>(c, "imagePercentSign", 952, 72, 10, 16);
    ControlPanel.btnZoomIn = button(c, "btnZoomIn", QStringLiteral("+"), 964, 70, 20, 20);

    // Eight hidden panels, each the holder of one picture made below. Panel and picture are
    // separate controls, so the tab code is given both: the panel to place and show, the picture
    // to draw on.
    NavPanels.pnlButtonHistBack = panel(c, "pnlButtonHistBack", 0, 0, 20, 20, Qt::white, false);
    NavPanels.pnlBtnBackTabNav = panel(c, "pnlBtnBackTabNav", 0, 0, 20, 20, Qt::white, false);
    NavPanels.pnlButtonForward = panel(c, "pnlButtonForward", 0, 0, 20, 20, Qt::white, false);
    NavPanels.pnlButtonRefresh = panel(c, "pnlButtonRefresh", 0, 0, 20, 20, Qt::white, false);
    NavPanels.pnlButtonCloseExcept = panel(c, "pnlButtonCloseExcept", 0, 0, 20, 20, Qt::white, false);
    NavPanels.pnlScrollDown = panel(c, "pnlScrollDown", 0, 0, 20, 20, Qt::white, false);
    NavPanels.pnlButtonMoveLeft = panel(c, "pnlButtonMoveLeft", 0, 0, 20, 20, Qt::white, false);
    NavPanels.pnlButtonMoveRight = panel(c, "pnlButtonMoveRight", 0, 0, 20, 20, Qt::white, false);
    NavPanels.imageHistBack = make<TImage>(NavPanels.pnlButtonHistBack, "imageHistBack", 0, 0, 16, 16);
    NavPanels.imageBack = make<TImage>(NavPanels.pnlBtnBackTabNav, "imageBack", 0, 0, 16, 16);
    NavPanels.imageForward = make<TImage>(NavPanels.pnlButtonForward, "imageForward", 0, 0, 16, 16);
    NavPanels.imageRefresh = make<TImage>(NavPanels.pnlButtonRefresh, "imageRefresh", 0, 0, 16, 16);
    NavPanels.imageCloseExcept = make<TImage>(NavPanels.pnlButtonCloseExcept, "imageCloseExcept", 0, 0, 16, 16);
    NavPanels.imageScrollDown = make<TImage>(NavPanels.pnlScrollDown, "imageScrollDown", 0, 0, 16, 16);
    // The two move pictures are 10 wide where the other six are 16, in panels of the same 20 x 20.
    NavPanels.imageMoveLeft = make<TImage>(NavPanels.pnlButtonMoveLeft, "imageMoveLeft", 0, 0, 10, 16);
    NavPanels.imageMoveRight = make<TImage>(NavPanels.pnlButtonMoveRight, "imageMoveRight", 0, 0, 10, 16);

    // The padlock over the animation's corner and the address drop-down float over the panels.
    ToolsFrame.pnlSecureIcon = panel(Panels.pnlClient, "pnlSecureIcon", 117, 83, 24, 24, QColor(0xE3, 0xEC, 0xF7), false);
    ToolsFrame.imageSecureLock = make<TImage>(ToolsFrame.pnlSecureIcon, "imageSecureLock", 4, 4, 16, 16);
    // Hangs on pnlClient because it is taller than the control panel has room for: from 47 it
    // reaches 247, while the control panel ends at 115 and would cut off a child there. The tab
    // area's panels are made later and lie over it, so it has to be raised when it is shown.
    ToolsFrame.pnlURLSearch = panel(Panels.pnlClient, "pnlURLSearch", 241, 47, 400, 200, Qt::white, false);

    // The maximised workspace's buttons of the title bar.
    QWidget *t = Panels.pnlFeuxTop;
    // Stands on the title strip instead of the control panel, as do the seven letter buttons
    // below. All of them are built hidden, since they belong to the maximised workspace.
    ControlPanel.btnReturntoBrowserMode = button(t, "btnReturntoBrowserMode", QStringLiteral("Browse"), 0, 1, 50, 14, false);
    // The loop makes seven title-bar buttons, 14 wide and 15 apart, at 990, 1005 and so on, and
    // stores each through the address of its field. The first entry alone spells out std::tuple:
    // the list takes its element type from it, and the other entries are converted to that type. A
    // button added here also needs its own line in ConnectButtonHandlers.
    int x = 990;
    for (auto [slot, name, caption] : { std::tuple { &ControlPanel.btnQ, "btnQ", "Q" },
                                        { &ControlPanel.btnM, "btnM", "M" },
                                        { &ControlPanel.btnW, "btnW", "W" },
                                        { &ControlPanel.btnP, "btnP", "P" },
                                        { &ControlPanel.btnN, "btnN", "N" },
                                        { &ControlPanel.btnI, "btnI", "I" },
                                        { &ControlPanel.btnU, "btnU", "U" } }) {
        *slot = button(t, name, QLatin1String(caption), x, 1, 14, 14, false);
        x += 15;
    }

    // The control panel's own menu, for a right click on its background. Its entry's caption
    // follows the thumbnail setting each time the menu opens.
    ControlPanel.popupTopControlPanel = new QMenu(this);
    ControlPanel.popupTopControlPanel->setObjectName(QStringLiteral("popupTopControlPanel"));
    // This wording stands until the first right click. The handler in ConnectButtonHandlers
    // rewrites the text from bGenerateThumbs just before it opens the menu, so the words carry the
    // state and the entry has no tick.
    ControlPanel.miThumbsForVisited =
        menuItem(ControlPanel.popupTopControlPanel, "miThumbsForVisited",
                 QStringLiteral("Turn off thumbnails for visited pages (hides Visual History button)"), false);
}

// Builds the narrow strip of layer buttons at the left and pnlMaster, the area of the tabs, beside
// it. The strip is 21 wide, so pnlMaster starts at 21, and its 1003 pixels reach the form's 1024.
// Both begin at 115, right under the control panel, and are 600 high. The gap panel stands at the
// same 21 with a width of 0 and takes no room until it is widened.
void TfrmBrowser::BuildTabArea()
{
    Panels.pnlLayerPanel = panel(Panels.pnlClient, "pnlLayerPanel", 0, 115, 21, 600, QColor(0xD4, 0xE1, 0xF2));
    // The three buttons are 190 high with one pixel between them: 27 to 217, 218 to 408 and 409 to
    // 599, which leaves one pixel of the strip's 600. The 27 above the first is a little more than
    // the add-tab panel takes at the top of pnlMaster (2 + 24).
    TabArea.btnMasterPanel1 = button(Panels.pnlLayerPanel, "btnMasterPanel1", QStringLiteral("1"), 0, 27, 21, 190);
    TabArea.btnMasterPanel2 = button(Panels.pnlLayerPanel, "btnMasterPanel2", QStringLiteral("2"), 0, 218, 21, 190);
    TabArea.btnMasterPanelBottom = button(Panels.pnlLayerPanel, "btnMasterPanelBottom", QStringLiteral("3"), 0, 409, 21, 190);
    Panels.pnlLeftGap = panel(Panels.pnlClient, "pnlLeftGap", 21, 115, 0, 600, Qt::white);

    // The local pointer keeps the panel's own type for use as the parent below, while Widgets
    // holds the same panel for the modules. What is made on it moves and hides with it.
    auto *master = panel(Panels.pnlClient, "pnlMaster", 21, 115, 1003, 600, Qt::white);
    Widgets.pnlMaster = master;
    TabArea.pnlAddTab = panel(master, "pnlAddTab", 0, 2, 22, 24, QColor(0xE8, 0xF0, 0xFA));
    // The two shapes form edges 2 pixels wide at the left and right of the 22-pixel panel (20 +
    // 2). Over the picture made next lie the plus sign, set 2 pixels above the panel's top so that
    // it sits higher, and the small home picture in the lower right, from 9, 11 to 19, 21. The
    // order of creation keeps both on top.
    TabArea.shapeAddTabLeft = make<TShape>(TabArea.pnlAddTab, "shapeAddTabLeft", 0, 0, 2, 24);
    TabArea.shapeAddTabRight = make<TShape>(TabArea.pnlAddTab, "shapeAddTabRight", 20, 0, 2, 24);
    TabArea.imageAddTab = make<TImage>(TabArea.pnlAddTab, "imageAddTab", 1, 0, 22, 24);
    TabArea.lblAddTab = make<QLabel>(TabArea.pnlAddTab, "lblAddTab", 3, -2, 16, 24);
    TabArea.lblAddTab->setText(QStringLiteral("+"));
    TabArea.imageNewTabHome = make<TImage>(TabArea.pnlAddTab, "imageNewTabHome", 9, 11, 10, 10);
    // The three close buttons lie on the tab area, not on the strip that holds the layer buttons.
    // They start hidden at 0, 0, on one another, until the tab code, which gets them through its
    // controls, places them.
    TabArea.btnCloseLayer1 = button(master, "btnCloseLayer1", QStringLiteral("x"), 0, 0, 14, 14, false);
    TabArea.btnCloseLayer2 = button(master, "btnCloseLayer2", QStringLiteral("x"), 0, 0, 14, 14, false);
    TabArea.btnCloseLayer3 = button(master, "btnCloseLayer3", QStringLiteral("x"), 0, 0, 14, 14, false);
    TabArea.pnlAesthBack = panel(master, "pnlAesthBack", 0, 0, 4, 4, Qt::white, false);
    TabArea.pnlVisualHistory = panel(master, "pnlVisualHistory", 0, 0, 600, 44, Qt::white, false);
    Widgets.pnlFlagger = panel(master, "pnlFlagger", 0, 0, 260, 160, QColor(0xFF, 0xFB, 0xE6), false);
    Widgets.pnlPortable = panel(master, "pnlPortable", 0, 0, 120, 24, QColor(0xE8, 0xF0, 0xFA), false);
    // A child of pnlClient made after pnlMaster, so it lies over the tab area when it is shown.
    Panels.pnlNxFx = panel(Panels.pnlClient, "pnlNxFx", 0, 0, 924, 14, QColor(0xFF, 0xFF, 0xE1), false);
}

// Builds the status row and the bottom bar inside pnlBigBottom: 18 and 32 pixels make up its 50,
// and from 718 it reaches the form's lower edge at 768. btnNext1 and the screen-mode toggles are
// made here too but stand on the control panel, so BuildControlPanel must have run. The menus of
// the clickless controls, the download button, the tabs and the favourite buttons follow at the
// end; two of them are left empty.
void TfrmBrowser::BuildBottomArea()
{
    Panels.pnlBigBottom = panel(Panels.pnlClient, "pnlBigBottom", 0, 718, 1024, 50, QColor(0xE3, 0xEC, 0xF7));
    Panels.pnlStatus = panel(Panels.pnlBigBottom, "pnlStatus", 0, 0, 1024, 18, QColor(0xEE, 0xF3, 0xFA));
    // Built 22 wide and 0 high at the left of the tools area, whose page control BuildFeaturePages
    // also starts at x 22 with no height. The two have to grow together when the tools area opens.
    Panels.pnlLeftSpacer = panel(Panels.pnlBigBottom, "pnlLeftSpacer", 0, 18, 22, 0, QColor(0xE3, 0xEC, 0xF7));
    Panels.pnlBottomControls = panel(Panels.pnlBigBottom, "pnlBottomControls", 0, 18, 1024, 32, QColor(0xE3, 0xEC, 0xF7));

    StatusBar.imageNetSecurityZoneIcon = make<TImage>(Panels.pnlStatus, "imageNetSecurityZoneIcon", 3, 1, 16, 16);
    // The parts of the status row adjoin: this panel runs from 22 to 292, pnlSecMode from there to
    // 316 and pnlStatus2 on to 816. A change of one width shifts the start of the next.
    Panels.pnlStatus1 = panel(Panels.pnlStatus, "pnlStatus1", 22, 0, 270, 18, QColor(0xEE, 0xF3, 0xFA));
    // Placed at 182 with a width of 88, it ends at 270, flush with its parent's right end, and
    // covers whatever lies there while it is shown. A click on it goes online again
    // (ConnectButtonHandlers).
    Panels.pnlWorkingOffline = panel(Panels.pnlStatus1, "pnlWorkingOffline", 182, 0, 88, 18, QColor(0xFF, 0xE0, 0xE0), false);
    Panels.pnlWorkingOffline->setCaption(QStringLiteral("Click to Connect"));
    // font() does not let the caller change the widget's font in place: the copy is changed and
    // given back with setFont, which keeps the family and the other attributes.
    QFont offlineFont = Panels.pnlWorkingOffline->font();
    offlineFont.setPointSize(7);
    Panels.pnlWorkingOffline->setFont(offlineFont);
    SetControlHint(Panels.pnlWorkingOffline, QStringLiteral("Click to go online  (you are currently working offline)"));
    Panels.pnlSecMode = panel(Panels.pnlStatus, "pnlSecMode", 292, 0, 24, 18, QColor(0xEE, 0xF3, 0xFA));
    Panels.pnlStatus2 = panel(Panels.pnlStatus, "pnlStatus2", 316, 0, 500, 18, QColor(0xEE, 0xF3, 0xFA));
    // Fills pnlStatus2 completely, and the help button takes its last 20 pixels, from 480 to 500.
    // When pnlStatus2 is given another width, the other two have to be adjusted as well.
    Panels.pnlStatusBarCaption = panel(Panels.pnlStatus2, "pnlStatusBarCaption", 0, 0, 500, 18, QColor(0xEE, 0xF3, 0xFA));
    Panels.pnlHelpButton = panel(Panels.pnlStatusBarCaption, "pnlHelpButton", 480, 0, 20, 18, QColor(0xEE, 0xF3, 0xFA));
    Panels.pnlForStatButtonsRightAlign =
        panel(Panels.pnlStatus, "pnlForStatButtonsRightAlign", 820, 0, 100, 18, QColor(0xEE, 0xF3, 0xFA));
    Panels.ProgressBar1 = make<QProgressBar>(Panels.pnlStatus, "ProgressBar1", 891, 3, 70, 12);
    Panels.ProgressBar1->setTextVisible(false);
    StatusBar.lblDateTime = make<QLabel>(Panels.pnlStatus, "lblDateTime", 930, 1, 150, 16);

    // The bottom control bar: its picture under everything; at its left the media buttons, the
    // page counter, the volume and the skid pad; the clickless scroller in its middle; the on/off
    // buttons anchored to its right end (LayOutBottomControls places the last two kinds).
    QWidget *b = Panels.pnlBottomControls;
    StatusBar.imageBottomControls = make<TImage>(b, "imageBottomControls", 0, 0, 1024, 32);
    // The width is the shared constant instead of a number of its own, so the picture keeps the
    // size the clickless scroller's rules count with.
    StatusBar.imageClicklessScroll = make<TImage>(b, "imageClicklessScroll", 436, 3, kClicklessScrollerWidth, 26);
    StatusBar.imageSkidPad = make<TImage>(b, "imageSkidPad", 270, 3, 16, 26);
    StatusBar.btnAdsONOFF = button(b, "btnAdsONOFF", QStringLiteral("Ads"), 24, 3, 40, 26);
    StatusBar.lblAdsObjsKilled = make<QLabel>(b, "lblAdsObjsKilled", 66, 8, 30, 16);
    StatusBar.btnPopCatcherONOFF = button(b, "btnPopCatcherONOFF", QStringLiteral("Pops"), 98, 3, 40, 26);
    // The one-set-of-pop-ups button belongs to the control panel, whose layout places it.
    StatusBar.btnNext1 = button(Panels.pnlControls, "btnNext1", QStringLiteral("1x"), 140, 3, 26, 26);
    StatusBar.btnLinkPreviewONOFF = button(b, "btnLinkPreviewONOFF", QStringLiteral("Preview"), 168, 3, 52, 26);
    StatusBar.btnGesturesONOFF = button(b, "btnGesturesONOFF", QStringLiteral("Gestures"), 222, 3, 58, 26);
    StatusBar.shpGestColor = make<TShape>(b, "shpGestColor", 282, 9, 12, 12);
    StatusBar.btnMuteWav = button(b, "btnMuteWav", QStringLiteral("Mute"), 298, 3, 40, 26);
    // The group a pointer is kept in does not tell where the control stands: this button belongs
    // to ControlPanel and the volume bar below to FeaturePages, yet both lie on the bottom bar.
    // For the parent, look at the first argument.
    ControlPanel.btnDownloadMgr = button(b, "btnDownloadMgr", QStringLiteral("Downloads"), 340, 3, 66, 26);
    // The undo button: a press on its bin (x 9-59) brings the newest deletion back, its right end
    // opens the list of deletions.
    Widgets.btnUndoBanger = button(b, "btnUndoBanger", QStringLiteral("Undo"), 408, 3, 68, 26);
    StatusBar.btnLayersOnOff = button(b, "btnLayersOnOff", QStringLiteral("Layers"), 450, 3, 48, 26);
    StatusBar.btnLayersOnOff->setTag(1);
    StatusBar.btnMaxMySpace = button(b, "btnMaxMySpace", QStringLiteral("Max"), 500, 3, 36, 26);
    // The screen-mode toggles stand at the control panel's right end.
    StatusBar.btnCleanScreenToggleUp = button(Panels.pnlControls, "btnCleanScreenToggleUp", QStringLiteral("\u25B2"), 1001, 7, 16, 10);
    // The two toggles are stacked at the same x: the upper takes 7 to 17, this one 17 to 27. Both
    // clicks lead to the same handler, which is given the pressed button.
    StatusBar.btnCleanScreenToggleDown =
        button(Panels.pnlControls, "btnCleanScreenToggleDown", QStringLiteral("\u25BC"), 1001, 17, 16, 10);
    // The media buttons start at x 24, the design place of the ad switch as well. They come apart
    // when LayOutBottomControls moves the on/off buttons to the bar's right end, so these places
    // mean nothing before that step has run.
    StatusBar.btnPlayMP3small = button(b, "btnPlayMP3small", QStringLiteral("\u25B6"), 24, 3, 24, 26);
    StatusBar.btnStopMP3small = button(b, "btnStopMP3small", QStringLiteral("\u25A0"), 50, 3, 24, 26);
    StatusBar.btnPrevMP3small = button(b, "btnPrevMP3small", QStringLiteral("|\u25C0"), 76, 3, 24, 26);
    StatusBar.btnNextMP3small = button(b, "btnNextMP3small", QStringLiteral("\u25B6|"), 102, 3, 24, 26);
    StatusBar.btnPlaylistShowHide = button(b, "btnPlaylistShowHide", QStringLiteral("List"), 128, 3, 34, 26);
    StatusBar.lblPageCount = make<QLabel>(b, "lblPageCount", 166, 8, 34, 16);
    // A word to begin with: the navigation code is given this label through its controls and can
    // replace the text with the count of pages.
    StatusBar.lblPageCount->setText(QStringLiteral("Count"));
    StatusBar.lblPageCount->setAlignment(Qt::AlignCenter);
    SetControlHint(StatusBar.lblPageCount,
                   QStringLiteral("(number of web pages browsed since last launch)    double-click "
                                  "bottom control panel to hide/show"));
    FeaturePages.VolumeTrackBar = make<TCorvalBitmapMouseSenseTrackbar>(b, "VolumeTrackBar", 204, 6, 60, 20);
    SetControlHint(FeaturePages.VolumeTrackBar, QStringLiteral("Adjust 'Wave out' volume"));
    StatusBar.btnControlBottomOnOFF = button(Panels.pnlStatus, "btnControlBottomOnOFF", QStringLiteral("\u25BE"), 1004, 1, 16, 16);
    StatusBar.btnControlBottomOnOFF->setTag(1);
    // The two labels start hidden and without text, in a token size. The protection code gets them
    // through FillProtectionControls and has to size them before showing them.
    StatusBar.lblRDAssist = make<QLabel>(b, "lblRDAssist", 0, 0, 10, 10, false);
    StatusBar.lxSpecialMsg = make<QLabel>(b, "lxSpecialMsg", 0, 0, 10, 10, false);

    StatusBar.popupClickless = new QMenu(this);
    StatusBar.popupClickless->setObjectName(QStringLiteral("popupClickless"));
    // Made without a caption, as is Hideclicklessscroller1 below: both would appear as blank rows,
    // so their text has to be set before the menu opens.
    StatusBar.Hideclicklessskidpad1 = menuItem(StatusBar.popupClickless, "Hideclicklessskidpad1", QString(), false);
    // The three ranges are checkable but belong to no action group, so Qt does not make them
    // exclusive: a click just flips the tick of the entry itself. Keeping one of them ticked is up
    // to the code that handles the menu. The two speed entries below are in the same position.
    StatusBar.ClicklessSkidpadRangeLarge1 =
        menuItem(StatusBar.popupClickless, "ClicklessSkidpadRangeLarge1", QStringLiteral(" Large"), true);
    StatusBar.ClicklessSkidpadRangeMedium1 =
        menuItem(StatusBar.popupClickless, "ClicklessSkidpadRangeMedium1", QStringLiteral(" Medium"), true);
    StatusBar.ClicklessSkidpadRangeSmall1 =
        menuItem(StatusBar.popupClickless, "ClicklessSkidpadRangeSmall1", QStringLiteral(" Small"), true);
    StatusBar.Hideclicklessscroller1 = menuItem(StatusBar.popupClickless, "Hideclicklessscroller1", QString(), false);
    StatusBar.Clicklessscrollspeedslowtoveryfast1 = menuItem(StatusBar.popupClickless, "Clicklessscrollspeedslowtoveryfast1",
                                                   QStringLiteral(" Speed: slow to very fast"), true);
    StatusBar.Clicklessscrollspeedslowtomedium1 =
        menuItem(StatusBar.popupClickless, "Clicklessscrollspeedslowtomedium1", QStringLiteral(" Speed: slow to medium"), true);
    StatusBar.DontactivateclicklessspeedscrolluntilIclick1 =
        menuItem(StatusBar.popupClickless, "DontactivateclicklessspeedscrolluntilIclick1",
                 QStringLiteral(" Don't activate clickless speed scroll until I click"), true);
    StatusBar.popupDownloadMgr = new QMenu(this);
    StatusBar.popupDownloadMgr->setObjectName(QStringLiteral("popupDownloadMgr"));
    // Has no caption yet. The downloads code is handed this action in BuildForm and has to give it
    // a text before the menu opens. The menu itself is opened by hand on a right click of the
    // download button.
    StatusBar.EnableDownloadManager1 = menuItem(StatusBar.popupDownloadMgr, "EnableDownloadManager1", QString(), false);
    ExclusionLists.OpenDownloadsFolder1 = menuItem(StatusBar.popupDownloadMgr, "OpenDownloadsFolder1",
                                    QStringLiteral("Open Your Default Downloads Folder  (explore)"), false);

    // This menu and the favourite buttons' menu after it are created empty. The tab code and the
    // favourites code get them through their controls; the favourites module adds its entries in
    // BuildFavButtonPanels.
    auto *tabMenu = new QMenu(this);
    tabMenu->setObjectName(QStringLiteral("PopupTabPanel"));
    Widgets.PopupTabPanel = tabMenu;
    auto *favMenu = new QMenu(this);
    favMenu->setObjectName(QStringLiteral("popFavButton"));
    Widgets.popFavButton = favMenu;
}

// Copies the pointers of the InfoCenter page's controls into the window's own group. They are
// taken as they are at the time of the call, so it must run after News has made the page, and
// again if the page were made anew. Until then the fields in PendingPages do not lead to those
// controls, and code that uses them has to test for null.
void TfrmBrowser::TakeInfoCenterControls()
{
    const TNewsPageControls &info = News->PageControls();
    PendingPages.btnArmAlarm = info.btnArmAlarm;
    PendingPages.btnSetReminder = info.btnSetReminder;
    PendingPages.lblCountdown = info.lblCountdown;
    PendingPages.lblReminderIn = info.lblReminderIn;
    PendingPages.btnSnooze = info.btnSnooze;
    PendingPages.lblAlarm = info.lblAlarm;
    PendingPages.editReminderMessage = info.editReminderMessage;
    PendingPages.lblAlertCurrTime = info.lblAlertCurrTime;
    PendingPages.imageAlarm = info.imageAlarm;
    PendingPages.lcdClock = info.lcdClock;
}

// Builds the tools area with its seven pages, the preference pages inside the last of them, and
// the panels and lists that pop out over the window. The preference pages are filled one after
// another with a single running row y, which each page sets back to 8, and a short local pointer
// for the page. The reminder's controls and the lists are made here as well, although they are
// shown elsewhere, because the settings and modules need them from the start.
void TfrmBrowser::BuildFeaturePages()
{
    // The tools area: seven pages under owner-drawn tabs, in their design order.
    Panels.pcPowerTools = make<TPageControl>(Panels.pnlBigBottom, "pcPowerTools", 22, 18, 1002, 0, false);
    // The same 26 as the height of the two tab pictures in BuildPictureTemplates, which serve as
    // the background of these tabs; change them together.
    Panels.pcPowerTools->setTabHeight(26);
    // The page control above is built hidden and 0 high, so the tools area starts closed. Its
    // pages exist all the same, and controls can be put on them and filled before the area is
    // opened for the first time.
    ToolsFrame.tsQuickGroups = Panels.pcPowerTools->AddPage(QStringLiteral("tsQuickGroups"), QStringLiteral("   QuickGroups   "));
    ToolsFrame.tsCorvalMedia = Panels.pcPowerTools->AddPage(QStringLiteral("tsCorvalMedia"), QStringLiteral(" Media Player  "));
    Panels.tsCorvalWP = Panels.pcPowerTools->AddPage(QStringLiteral("tsCorvalWP"), QStringLiteral("   Word Processor   "));
    ToolsFrame.tsPictureStore = Panels.pcPowerTools->AddPage(QStringLiteral("tsPictureStore"), QStringLiteral(" Picture Tool  "));
    ToolsFrame.tsNewsfeeds = Panels.pcPowerTools->AddPage(QStringLiteral("tsNewsfeeds"), QStringLiteral("Newsfeeds"));
    ToolsFrame.tsInfoCenter = Panels.pcPowerTools->AddPage(QStringLiteral("tsInfoCenter"), QStringLiteral(" InfoCenter"));
    Panels.tsQuickSettings = Panels.pcPowerTools->AddPage(QStringLiteral("tsQuickSettings"), QStringLiteral(" User Prefs  "));
    // The page titles that the maximised workspace moves.
    ToolsFrame.lblQuickGroups = make<QLabel>(ToolsFrame.tsQuickGroups, "lblQuickGroups", 14, 4, 200, 18);
    ToolsFrame.lblQuickGroups->setText(QStringLiteral("QuickGroups"));
    // Kept in ControlPanel though it stands on the QuickGroups page: the favourites code, which
    // handles the shortcuts, takes it from there together with the similar button on the Other
    // Tricks page.
    ControlPanel.btnShortcutsOnQG = button(ToolsFrame.tsQuickGroups, "btnShortcutsOnQG", QStringLiteral(" Shortcuts..."), 220, 2, 90, 20);
    SetControlHint(ControlPanel.btnShortcutsOnQG, QStringLiteral("Configure one character address bar and Shift+Ctrl shortcuts"));
    ToolsFrame.lblWP = make<QLabel>(Panels.tsCorvalWP, "lblWP", 12, 4, 200, 18);
    ToolsFrame.lblWP->setText(QStringLiteral("Word Processor"));
    // The word processor's page is built when a command first needs it.
    WordProcessor->PlacePage(Panels.pcPowerTools, Panels.tsCorvalWP, &PendingPages.lblWPNotifier);
    // The document's links: the hint over one, and Ctrl+Click opens it in the next free tab at
    // the toolbar's trust level, out of the maximised workspace.
    WordProcessor->ShowLinkHint = [this](const QString &hint) {
        // The hint handler takes only a sender and gets null here, so the text has to be in the
        // field before the call.
        FloatingPanels->sPendingWPLinkHint = hint;
        FloatingPanels->ApplicationEvents1Hint(nullptr);
    };
    WordProcessor->OpenLinkInNextTab = [this](const QString &address) {
        // btnMaxWorkSpaceClick is the workspace's switch, so it is pressed only while the
        // workspace is maximised; pressed at another time it would turn it on. It comes before the
        // navigation so that the tab with the page can be seen.
        if (Layout->MaxWorkspaceOn())
            Layout->btnMaxWorkSpaceClick(nullptr);
        // As for media links, the trust level is the button's tag at the moment of the click, or 3
        // without the button.
        Navigation->NavToURLInCurrentORNextAvailTabifTRUE(
            true, address, ControlPanel.btnSetSecurityMode ? ControlPanel.btnSetSecurityMode->Tag() : 3, false,
            QString(), false);
    };
    ToolsFrame.lblPictureStore = make<QLabel>(ToolsFrame.tsPictureStore, "lblPictureStore", 13, 4, 200, 18);
    ToolsFrame.lblPictureStore->setText(QStringLiteral("Picture Tool"));
    ToolsFrame.lblNewsfeeds = make<QLabel>(ToolsFrame.tsNewsfeeds, "lblNewsfeeds", 12, 4, 200, 18);
    ToolsFrame.lblNewsfeeds->setText(QStringLiteral("Newsfeeds"));
    for (QLabel *label : { ToolsFrame.lblQuickGroups, ToolsFrame.lblWP, ToolsFrame.lblPictureStore, ToolsFrame.lblNewsfeeds }) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    // Lies in the tab row of the tools area, near its right end: the page control starts at 18
    // with tabs 26 high, so the row runs to 44, and this panel takes 27 to 43. It is made after
    // the page control and thus lies over it. It starts hidden, like the tools area.
    ToolsFrame.pnlClosePowerTools = panel(Panels.pnlBigBottom, "pnlClosePowerTools", 1000, 27, 18, 16, QColor(0xE3, 0xEC, 0xF7), false);
    ToolsFrame.imageClosePowerTools = make<TImage>(ToolsFrame.pnlClosePowerTools, "imageClosePowerTools", 2, 0, 13, 13);
    ToolsFrame.splitterPrimary = make<TSplitterBar>(Panels.pnlClient, "splitterPrimary", 0, 716, 1024, 2);
    // Ties the bar to the panel below it. The bar is 2 high at 716 and so ends at 718, where
    // pnlBigBottom begins; whoever moves that panel's upper edge has to take the bar along.
    ToolsFrame.splitterPrimary->Control = Panels.pnlBigBottom;
    ToolsFrame.splitterPrimary->MinSize = 26;
    // A second page control inside the user-preferences page of the first. Its 430 pixels less the
    // tab row of 22 leave about 408 for a page, and the places below have to fit into that: the
    // last row of the general page, the colour squares, ends at 392.
    Panels.pcUserPrefs = make<TPageControl>(Panels.tsQuickSettings, "pcUserPrefs", 0, 0, 994, 430);
    // The preference pages under their own row of tabs.
    Panels.pcUserPrefs->setTabHeight(22);
    Panels.tsGeneralPrefs =
        Panels.pcUserPrefs->AddPage(QStringLiteral("tsGeneralPrefs"), QStringLiteral(" Home Page, Titlebar, ...  "));
    Panels.tsFlaggerGestures =
        Panels.pcUserPrefs->AddPage(QStringLiteral("tsFlaggerGestures"), QStringLiteral(" Veda Vuzo, Gestures  "));
    Panels.tsTricks = Panels.pcUserPrefs->AddPage(QStringLiteral("tsTricks"), QStringLiteral(" Other Tricks  "));
    Panels.tsMediaFileActions =
        Panels.pcUserPrefs->AddPage(QStringLiteral("tsMediaFileActions"), QStringLiteral(" Downloads, File Actions  "));
    Panels.tsPopups = Panels.pcUserPrefs->AddPage(QStringLiteral("tsPopups"), QStringLiteral(" Popup and Ad Blockers  "));
    Panels.tsFoldersAntifreeze =
        Panels.pcUserPrefs->AddPage(QStringLiteral("tsFoldersAntifreeze"), QStringLiteral("Folders, Antifreeze"));

    // " Home Page, Titlebar, ...  "
    QWidget *g = Panels.tsGeneralPrefs;
    // From here y runs down the page: the home-page field at 8, the launch choices at 34, 54 and
    // 74, two boxes at 94 and 114, the name field at 134. check and radio move y on by themselves,
    // while after a control made with make or button it is moved by hand. A row added in between
    // pushes the rest down.
    int y = 8;
    // The home-page field. The import button in TDesktopIntegration writes the platform's start
    // page into it and then applies it when the text looks like an address.
    PrefPages.lstf27 = make<QLineEdit>(g, "lstf27", 8, y, 330, 20);
    PrefPages.btnAHp = button(g, "btnAHp", QStringLiteral(" Apply "), 344, y, 50, 20);
    y += 26;
    // Holds the three launch choices together, so that picking one leaves the animation speed
    // further down the same page alone. The page owns the group.
    auto *launchChoice = new QButtonGroup(g);
    PrefPages.rbUseAsHomePage = radio(g, "rbUseAsHomePage", QStringLiteral("Use my home page when launching"), y, launchChoice);
    PrefPages.rbUseAboutClicksWhenLaunching =
        radio(g, "rbUseAboutClicksWhenLaunching", QStringLiteral("Use about:clicks when launching"), y, launchChoice);
    PrefPages.rbUseBlankWhenLaunching =
        radio(g, "rbUseBlankWhenLaunching", QStringLiteral("Use a blank page when launching"), y, launchChoice);
    PrefPages.cbShowPageTitleOnTitleBar = check(g, "cbShowPageTitleOnTitleBar", QStringLiteral("Show page title on titlebar"), y);
    PrefPages.cbShowUsernameOrNickOnTitlebar =
        check(g, "cbShowUsernameOrNickOnTitlebar", QStringLiteral("Show user name or nickname on titlebar"), y);
    PrefPages.editUsernameOrNickname = make<QLineEdit>(g, "editUsernameOrNickname", 8, y, 200, 20);
    // The field refuses more than 24 characters typed, and cuts a longer text set by code to the
    // same length.
    PrefPages.editUsernameOrNickname->setMaxLength(24);
    PrefPages.lblNickName2 = make<QLabel>(g, "lblNickName2", 214, y, 150, 20);
    y += 26;
    PrefPages.cmbWaveType = make<QComboBox>(g, "cmbWaveType", 8, y, 200, 22);
    // The entries come from the gradient class itself, so a style added there appears here without
    // a change.
    PrefPages.cmbWaveType->addItems(TGradient::StyleNames());
    y += 28;
    // The second choice on this page. With rows from 188 to 248 it shares the parent with the
    // launch choices, and the group of its own is what keeps the two sets apart.
    auto *animSpeed = new QButtonGroup(g);
    PrefPages.rbAnimNO = radio(g, "rbAnimNO", QStringLiteral("No animation"), y, animSpeed);
    PrefPages.rbAnimSlow = radio(g, "rbAnimSlow", QStringLiteral("Slow"), y, animSpeed);
    PrefPages.rbAnimMedium = radio(g, "rbAnimMedium", QStringLiteral("Medium"), y, animSpeed);
    PrefPages.rbAnimFast = radio(g, "rbAnimFast", QStringLiteral("Fast"), y, animSpeed);
    PrefPages.cbxReverseAnimDirection = check(g, "cbxReverseAnimDirection", QStringLiteral("Reverse animation direction"), y);
    PrefPages.cbxOnlyAnimateWhilePageIsLoading =
        check(g, "cbxOnlyAnimateWhilePageIsLoading", QStringLiteral("Only animate while a page is loading"), y);
    PrefPages.cbxReverseGradient = check(g, "cbxReverseGradient", QStringLiteral("Reverse gradient"), y);
    // The roll: its caption, its number and its bar.
    PrefPages.lblRotationAmount = make<QLabel>(g, "lblRotationAmount", 8, y, 60, 18);
    PrefPages.lblRotationAmount->setText(QStringLiteral("Roll:"));
    PrefPages.lblRotation = make<QLabel>(g, "lblRotation", 70, y, 40, 18);
    PrefPages.trackRotation = make<QSlider>(g, "trackRotation", 112, y, 200, 18);
    PrefPages.trackRotation->setOrientation(Qt::Horizontal);
    // A new slider stands at 0, which with this range is its middle. The intensity bar below has
    // the same range and lines up with this one at x 112.
    PrefPages.trackRotation->setRange(-100, 100);
    y += 22;
    PrefPages.trackIntensity = make<QSlider>(g, "trackIntensity", 112, y, 200, 18);
    PrefPages.trackIntensity->setOrientation(Qt::Horizontal);
    PrefPages.trackIntensity->setRange(-100, 100);
    y += 22;
    int sx = 8;
    // Makes five colour squares, 20 wide and 24 apart, from 8 to 104, and stores each through the
    // address of its field. As in the title bar's loop, the first entry alone names its type and
    // the others are converted to it.
    for (auto [slot, name] : { std::pair { &PrefPages.shapeTBarGrad1, "shapeTBarGrad1" },
                               { &PrefPages.shapeTBarGrad2, "shapeTBarGrad2" },
                               { &PrefPages.shapeBorderColorLt1, "shapeBorderColorLt1" },
                               { &PrefPages.shapeBorderColorLt2, "shapeBorderColorLt2" },
                               { &PrefPages.shapeBorderColorDk, "shapeBorderColorDk" } }) {
        *slot = make<TShape>(g, name, sx, y, 20, 20);
        sx += 24;
    }
    // The nickname's sample: the nickname in the title bar's font colour on its second colour,
    // beside the field.
    PrefPages.shapeUsername2 = make<TShape>(g, "shapeUsername2", PrefPages.lblNickName2->x(), PrefPages.lblNickName2->y(), PrefPages.lblNickName2->width(),
                                  PrefPages.lblNickName2->height());
    // The label has the very place and size of the coloured shape just made; the margin keeps the
    // nickname 4 pixels off the shape's sides.
    PrefPages.lblNickName2->setContentsMargins(4, 0, 4, 0);
    // The shape was made after the label and would cover it, so the label is raised again. Without
    // this the sample would be a plain square of colour.
    PrefPages.lblNickName2->raise();
    // The presets stand in a column right of the look's controls (the builder of the title-bar
    // look adds the other four under these two).
    PrefPages.btnPresetTitleWave1 =
        button(g, "btnPresetTitleWave1", QStringLiteral(" User Preset 1 "), 440, PrefPages.cmbWaveType->y(), 100, 20);
    // Takes its height from the combo box, which stands at 160, so the column moves with the left
    // one: the first preset at 160, this button at 212. The 52 pixels between them leave room for
    // another button of the set.
    PrefPages.btnDefaultTitleWave1 =
        button(g, "btnDefaultTitleWave1", QStringLiteral(" Default Scheme 1 "), 440, PrefPages.cmbWaveType->y() + 52, 154, 20);
    // The general switches in the right column, under the presets (the page ends above the
    // bottom bar).
    int ry = PrefPages.btnDefaultTitleWave1->y() + 80;
    // The right column counts its rows in ry, apart from y: 212 + 80 gives 292, then 312, 332 and
    // 352. check places its box at x 8, so each one is moved to 440 afterwards; the row it was
    // given stays.
    for (auto [slot, name, text] : { std::tuple { &PrefPages.cbShowHints, "cbShowHints", "Show help hints" },
                                     { &PrefPages.cbPointAutoPosition, "cbPointAutoPosition", "Move the pointer onto buttons" },
                                     { &PrefPages.cbCheckForCorvalUpdates, "cbCheckForCorvalUpdates", "Check for updates" },
                                     { &PrefPages.cbxEnableQuickLoad, "cbxEnableQuickLoad", "Quick Load" } }) {
        *slot = check(g, name, QLatin1String(text), ry);
        (*slot)->move(440, (*slot)->y());
    }

    // " Veda Vuzo, Gestures  "
    QWidget *f = Panels.tsFlaggerGestures;
    // The same y serves all the preference pages. Without this reset the page would begin below
    // the last row of the page before.
    y = 8;
    PrefPages.cbxAlertWhenFlaggedWordsFound =
        check(f, "cbxAlertWhenFlaggedWordsFound", QStringLiteral("Alert when flagged words are found"), y);
    PrefPages.cbxNoGestures = check(f, "cbxNoGestures", QStringLiteral("No mouse gestures"), y);
    // The nine gesture boxes start here. BuildForm hands them to the gestures code as a list in
    // this same order, from Back to Home page, and the list is matched by position, so a new
    // gesture has to be entered there at the right place.
    PrefPages.cbxGoBack = check(f, "cbxGoBack", QStringLiteral("Back"), y);
    PrefPages.cbxGoFwd = check(f, "cbxGoFwd", QStringLiteral("Forward"), y);
    PrefPages.cbxGoTop = check(f, "cbxGoTop", QStringLiteral("Top of page"), y);
    PrefPages.cbxGoBottom = check(f, "cbxGoBottom", QStringLiteral("Bottom of page"), y);
    PrefPages.cbxNewTab = check(f, "cbxNewTab", QStringLiteral("New tab"), y);
    PrefPages.cbxCloseTab = check(f, "cbxCloseTab", QStringLiteral("Close tab"), y);
    PrefPages.cbxNextTab = check(f, "cbxNextTab", QStringLiteral("Next tab"), y);
    PrefPages.cbxPreviousTab = check(f, "cbxPreviousTab", QStringLiteral("Previous tab"), y);
    PrefPages.cbxHomePage = check(f, "cbxHomePage", QStringLiteral("Home page"), y);

    // " Other Tricks  " (its shortcut button sits under the page's two settings buttons, which
    // the preference pages place at 8 and 36).
    QWidget *t = Panels.tsTricks;
    // The button is kept in ControlPanel, from where the favourites code takes it, though it
    // stands on this preference page. At 440 it is clear of the boxes, which end at 428.
    ControlPanel.btnAddrBarShortcutSettings = button(t, "btnAddrBarShortcutSettings",
                                        QStringLiteral(" Web Page and QuickGroup Shortcuts... "), 440, 64, 270, 22);
    SetControlHint(ControlPanel.btnAddrBarShortcutSettings,
                   QStringLiteral("Set up your own one character keyboard hotkeys for instant web page launches"));
    y = 8;
    PrefPages.cbBringUpDoubleClickImageMenu =
        check(t, "cbBringUpDoubleClickImageMenu", QStringLiteral("Double-click menu on pictures"), y);
    PrefPages.cbBringUpDoubleClickTextMenu =
        check(t, "cbBringUpDoubleClickTextMenu", QStringLiteral("Double-click menu on words"), y);
    PrefPages.cbGenerateThumbs = check(t, "cbGenerateThumbs", QStringLiteral("Keep thumbnails of visited pages"), y);
    PrefPages.chkbxIncludeURLsInSearch = check(t, "chkbxIncludeURLsInSearch", QStringLiteral("Include addresses in search"), y);
    PrefPages.cbCloseQuickGroupManagerOnLaunch =
        check(t, "cbCloseQuickGroupManagerOnLaunch", QStringLiteral("Close the QuickGroup manager on launch"), y);
    PrefPages.cbClosedCapdTabsOnBackBtn1 = check(t, "cbClosedCapdTabsOnBackBtn1", QStringLiteral("Back closes captured tabs"), y);
    PrefPages.cbGoBackAfterClosingCapdPopOrImage1 =
        check(t, "cbGoBackAfterClosingCapdPopOrImage1", QStringLiteral("Go back after closing a captured popup"), y);
    PrefPages.cbGoBackAfterClosingCapdContextMenuSrch1 = check(t, "cbGoBackAfterClosingCapdContextMenuSrch1",
                                                     QStringLiteral("Go back after closing a captured search"), y);
    PrefPages.cbBringCapdTabsToFrontWhenDone1 =
        check(t, "cbBringCapdTabsToFrontWhenDone1", QStringLiteral("Bring captured tabs to front when done"), y);
    PrefPages.cbxStopLoadingOnAddrBarInteraction =
        check(t, "cbxStopLoadingOnAddrBarInteraction", QStringLiteral("Stop loading when I use the address bar"), y);
    PrefPages.cbxBackOnBackspace = check(t, "cbxBackOnBackspace", QStringLiteral("Backspace goes back"), y);
    PrefPages.cbxDisableInternetMouseKeybOnSecure = check(t, "cbxDisableInternetMouseKeybOnSecure",
                                                QStringLiteral("Ignore internet keys and buttons on secure pages"), y);
    PrefPages.cbNonStandardAltKeyShortsDisabled =
        check(t, "cbNonStandardAltKeyShortsDisabled", QStringLiteral("Disable Alt-key shortcuts"), y);
    PrefPages.cbNonStandardCtrlKeyShortsDisabled =
        check(t, "cbNonStandardCtrlKeyShortsDisabled", QStringLiteral("Disable Ctrl-key shortcuts"), y);
    PrefPages.cbNonStandardFuncKeyShortsDisabled =
        check(t, "cbNonStandardFuncKeyShortsDisabled", QStringLiteral("Disable function-key shortcuts"), y);
    // Two choices of two buttons follow each other on this page, the size of the previews and
    // their delay. Each has its own group; sharing one, a click on a delay would clear the size.
    auto *previewSize = new QButtonGroup(t);
    PrefPages.rbShowLargerFloatingPreviews =
        radio(t, "rbShowLargerFloatingPreviews", QStringLiteral("Larger floating previews"), y, previewSize);
    PrefPages.rbShowSmallMediaWindowPreviews = radio(t, "rbShowSmallMediaWindowPreviews",
                                           QStringLiteral("Small previews in the media window"), y, previewSize);
    auto *previewDelay = new QButtonGroup(t);
    PrefPages.rbShowPreviewsInstantly =
        radio(t, "rbShowPreviewsInstantly", QStringLiteral("Show previews instantly"), y, previewDelay);
    PrefPages.rbShowPreviewsDelaySpecified =
        radio(t, "rbShowPreviewsDelaySpecified", QStringLiteral("Show previews after a delay"), y, previewDelay);
    // The radio button just made stands at 368 and has moved y on to 388, so y - 20 puts the
    // delay's number and its spin button back on that row. Both are made after the radio button,
    // whose width reaches 428, and so lie on top of it.
    PrefPages.lblThumbDelay = make<QLabel>(t, "lblThumbDelay", 240, y - 20, 30, 18);
    PrefPages.spinThumbDelay = make<TSpinButton>(t, "spinThumbDelay", 272, y - 20, 14, 18);

    // " Downloads, File Actions  "
    QWidget *m = Panels.tsMediaFileActions;
    y = 8;
    // The download manager can be switched here and from the menu entry EnableDownloadManager1.
    // The downloads code is given both controls, so that the two can be kept in step.
    PrefPages.cbUseCorvalDLMgr = check(m, "cbUseCorvalDLMgr", QStringLiteral("Use the Download Manager"), y);
    PrefPages.cbShowFileActionPrefDlg1 =
        check(m, "cbShowFileActionPrefDlg1", QStringLiteral("Ask what to do with media files"), y);
    // The exclusion list, right of the switches (the file-action list lies below them).
    ExclusionLists.lblDLMgrExcludedDomains = make<QLabel>(m, "lblDLMgrExcludedDomains", 440, 8, 420, 18);
    ExclusionLists.lblDLMgrExcludedDomains->setText(QStringLiteral("Don't use the Download Manager for these domains:"));
    FeaturePages.cmbDLMgrExcludedDomains = make<QComboBox>(m, "cmbDLMgrExcludedDomains", 440, 30, 260, 22);
    // List and buttons are set 6 pixels apart: 440 + 260 + 6 = 706, and 706 + 60 + 6 = 772. The
    // two lists on the popup page use the same three places.
    ExclusionLists.btnAddDomainToDLMgrExcludeList =
        button(m, "btnAddDomainToDLMgrExcludeList", QStringLiteral(" Add "), 706, 30, 60, 22);
    ExclusionLists.btnDeleteDomainFromDLMgrExcludeList =
        button(m, "btnDeleteDomainFromDLMgrExcludeList", QStringLiteral(" Delete "), 772, 30, 60, 22);

    // " Popup and Ad Blockers  "
    QWidget *p = Panels.tsPopups;
    y = 8;
    PrefPages.cbBringPopsToFrontWhenDoneLoading1 =
        check(p, "cbBringPopsToFrontWhenDoneLoading1", QStringLiteral("Bring popups to front when loaded"), y);
    PrefPages.cbEvilInstallIntercept = check(p, "cbEvilInstallIntercept", QStringLiteral("Intercept installer dialogs"), y);
    // Separate from the two groups of popup levels in the right column: three independent choices
    // share this page. ConnectButtonHandlers leads both buttons of this one to a single handler.
    auto *newWindows = new QButtonGroup(p);
    PrefPages.rbAllNewWindowsToMiniPops =
        radio(p, "rbAllNewWindowsToMiniPops", QStringLiteral("All new windows open as mini browsers"), y, newWindows);
    PrefPages.rbCorvalDecideCapWinOrTabs = radio(p, "rbCorvalDecideCapWinOrTabs",
                                       QStringLiteral("Let Corvalon decide between windows and tabs"), y, newWindows);
    // The popup levels and the permanent popup lists, in a column of their own right of the
    // switches.
    {
        // Moves a radio button from the place radio gave it into the right column and widens it
        // for the long captions. The rows here are counted in py, which the calls below move on by
        // hand. The block's own ry merely satisfies radio, which insists on a row to advance; its
        // value places nothing in the end.
        auto placed = [](QRadioButton *r, int &py) {
            r->move(440, py);
            r->resize(520, 18);
            return r;
        };
        int py = 8;
        auto *internal = new QButtonGroup(p);
        int ry = 0;
        PopupPage.rbInternalAllowAll =
            placed(radio(p, "rbInternalAllowAll", QStringLiteral("Allow all Corval popups"), ry, internal), py);
        py += 20;
        PopupPage.rbInternalDisallowUnlessClick =
            placed(radio(p, "rbInternalDisallowUnlessClick",
                         QStringLiteral("Block Corval popups unless I click the mouse or press Enter  (recommended)"),
                         ry, internal),
                   py);
        py += 20;
        PopupPage.rbInternalDisallowAll =
            placed(radio(p, "rbInternalDisallowAll",
                         QStringLiteral("Block all Corval popups except those on my allowed list"), ry, internal),
                   py);
        // 26 instead of the usual 20, so that a gap separates the program's own popups from the
        // outside windows. The groups are separate as well: one level is picked in each.
        py += 26;
        auto *external = new QButtonGroup(p);
        PopupPage.rbExternalAllowAll = placed(radio(p, "rbExternalAllowAll",
                                          QStringLiteral("Allow all outside browser windows and popups"), ry, external),
                                    py);
        py += 20;
        PopupPage.rbExternalKillOnlyIntrusivePops =
            placed(radio(p, "rbExternalKillOnlyIntrusivePops",
                         QStringLiteral("Block outside popup-style windows from pesky domains"), ry, external),
                   py);
        py += 20;
        PopupPage.rbExternalKillAllIntrusiveWindows =
            placed(radio(p, "rbExternalKillAllIntrusiveWindows",
                         QStringLiteral("Block all outside windows from pesky domains  (recommended)"), ry, external),
                   py);
        py += 20;
        PopupPage.rbExternalKillAllLonePopStyle =
            placed(radio(p, "rbExternalKillAllLonePopStyle",
                         QStringLiteral("Block all lone outside popups without address bars"), ry, external),
                   py);
        py += 20;
        PopupPage.rbExternalKillAllIEWindows =
            placed(radio(p, "rbExternalKillAllIEWindows",
                         QStringLiteral("Block all outside browser windows while I browse"), ry, external),
                   py);
        // With the rows so far at 8, 28, 48 and then 74 to 154, the address list's label comes at
        // 182 and the list at 202; the domain list follows at 232 and 252 and ends at 274.
        py += 28;
        auto *urlLabel = make<QLabel>(p, "lblURLPops", 440, py, 420, 18);
        urlLabel->setText(QStringLiteral("URLs whose popups are always allowed or blocked:"));
        py += 20;
        PopupPage.comboURLPops = make<QComboBox>(p, "comboURLPops", 440, py, 260, 22);
        PopupPage.btnAddPopURL = button(p, "btnAddPopURL", QStringLiteral(" Add "), 706, py, 60, 22);
        PopupPage.btnDeleteFromURLAllowedBlockedList =
            button(p, "btnDeleteFromURLAllowedBlockedList", QStringLiteral(" Delete "), 772, py, 60, 22);
        py += 30;
        auto *domainLabel = make<QLabel>(p, "lblDomainPops", 440, py, 420, 18);
        domainLabel->setText(QStringLiteral("Domains whose popups are always allowed or blocked:"));
        py += 20;
        PopupPage.comboDomainPops = make<QComboBox>(p, "comboDomainPops", 440, py, 260, 22);
        PopupPage.btnAddPopDomain = button(p, "btnAddPopDomain", QStringLiteral(" Add "), 706, py, 60, 22);
        PopupPage.btnDeleteFromDomainAllowedBlockedList =
            button(p, "btnDeleteFromDomainAllowedBlockedList", QStringLiteral(" Delete "), 772, py, 60, 22);
    }

    // The ad blocker's whitelist, below the switches (the popup levels and lists fill the right
    // column): its label, the entries and the buttons that add and delete one.
    {
        constexpr int left = 8;
        // y stands at 88 after two boxes and two radio buttons, so the label goes at 100 and the
        // list at 122. The list is 260 wide from 8, and with 6 pixels between them the buttons
        // follow at 274 and 340, which stays left of the column at 440.
        int top = y + 12;
        ExclusionLists.lblAdWhitelist = make<QLabel>(p, "lblAdWhitelist", left, top, 400, 18);
        ExclusionLists.lblAdWhitelist->setText(QStringLiteral("Ad Blocker Whitelist   (domains & URLs excluded from ad blocking)"));
        top += 22;
        FeaturePages.comboAdWhitelist = make<QComboBox>(p, "comboAdWhitelist", left, top, 260, 22);
        ExclusionLists.btnAddAdWhite = button(p, "btnAddAdWhite", QStringLiteral(" Add "), left + 266, top, 60, 22);
        ExclusionLists.btnDeleteAdWhite = button(p, "btnDeleteAdWhite", QStringLiteral(" Delete "), left + 332, top, 60, 22);
        // The long caption spans the page below both columns.
        PrefPages.cbKillAllFlashWithAdBlocker = make<TTrCheckBox>(p, "cbKillAllFlashWithAdBlocker", left, 316, 970, 18);
        // The box stands at a fixed 316 and does not follow y. That is below both columns, the
        // right one ending at 274; rows added to either have to stop above it. Its 970 pixels end
        // at 978, within the 994 of the page control.
        PrefPages.cbKillAllFlashWithAdBlocker->setText(
            QStringLiteral(" Block/remove all flash animations and movies for non-whitelisted pages while Ad Blocker "
                           "is on  (not recommended - may remove important content)"));
    }

    // The feature pages (their own forms come with their features): the controls the settings
    // fill already exist here.
    QWidget *pages = Panels.tsFoldersAntifreeze;
    y = 8;
    // The ampersand underlines the C, and Qt also turns it into an Alt+C shortcut each time the
    // text is set. That is why the shortcut is cleared after the caption is given; a later setText
    // with an ampersand would bring it back, next to the window's own key.
    PrefPages.cbClick2CapturePic =
        check(pages, "cbClick2CapturePic", QStringLiteral("Image &click-to-capture enabled"), y);
    PrefPages.cbClick2CapturePic->setToolTip(QStringLiteral("Toggle click-to-capture on/off with  <Alt+C>"));
    // Alt+C is the window's own key for the box: the caption's underlined letter only shows it.
    PrefPages.cbClick2CapturePic->setShortcut(QKeySequence());
    PrefPages.cbSuppressNav4PicDL =
        check(pages, "cbSuppressNav4PicDL", QStringLiteral("Suppress navigation when capturing hyperlinked images"), y);
    PendingPages.pnlSuppressNav = make<TPanel>(pages, "pnlSuppressNav", 8, y, 300, 18);
    PendingPages.pnlSuppressNav->setCaption(QStringLiteral("Navigation suppressed: capturing the picture..."));
    PendingPages.pnlSuppressNav->hide();
    // Each number with its captions: "Discard harvested images if under" 10 "K".
    auto caption = [&](const char *name, const char *text, int x, int top, int w) {
        // The lambda refers to the variable pages, not to the widget it holds now. When pages is
        // pointed at the reminder's holder further down, captions made from then on go into the
        // holder, as the one for the snooze minutes does.
        make<QLabel>(pages, name, x, top, w, 18)->setText(QLatin1String(text));
    };
    // The parts of this row share y: the caption runs from 8 to 220, the number from 222 to 252,
    // the spin button from 254 to 268, and the unit starts at 272. None of them moves y, so it is
    // moved by hand after the last.
    caption("lblDiscardHarvested", "Discard harvested images if under", 8, y, 212);
    FeaturePages.lblEditDiscard = make<QLabel>(pages, "lblEditDiscard", 222, y, 30, 18);
    FeaturePages.lblEditDiscard->setText(QStringLiteral("10"));
    FeaturePages.spinHarvestDiscard = make<TSpinButton>(pages, "spinHarvestDiscard", 254, y, 14, 18);
    caption("lblDiscardKB2", "K", 272, y, 20);
    y += 22;
    PrefPages.chkbxLaunchNewsfeedInNewTab1 =
        check(pages, "chkbxLaunchNewsfeedInNewTab1", QStringLiteral("Open news stories in a new tab"), y);
    PrefPages.chkbxNewsfeedInCautious = check(pages, "chkbxNewsfeedInCautious", QStringLiteral("Open news stories Cautious"), y);
    // The captions are 18 high and the field between them 20, so one pixel lower puts them level
    // with its middle.
    caption("lblNewsArchWks1", "Show/archive unsaved for", 8, y + 1, 160);
    PrefPages.spineditNewsWeeks = make<QSpinBox>(pages, "spineditNewsWeeks", 170, y, 60, 20);
    // The lowest choice is one week, so a setting of 0 weeks cannot be made here; setValue also
    // pulls values from outside into 1 to 99.
    PrefPages.spineditNewsWeeks->setRange(1, 99);
    caption("lblNewsArchWks2", "wks", 234, y + 1, 40);
    y += 26;
    // The reminder's controls wait in a holder of their own until the InfoCenter page, which shows
    // them, is made: the settings fill them from the start.
    QWidget *const settingsPage = pages;
    // Pointing pages at the hidden holder sends the check, radio and caption calls below into it
    // without changing them. y is not set back, so the places inside the holder carry on from the
    // page's rows, with the first box at 136.
    pages = make<QWidget>(settingsPage, "pnlReminderControls", 0, 0, 420, 220, false);
    Reminder.cbShowClockCalendar = check(pages, "cbShowClockCalendar", QStringLiteral("Show the clock and calendar"), y);
    Reminder.cbShowReminderStatusPanel =
        check(pages, "cbShowReminderStatusPanel", QStringLiteral("Show the reminder status"), y);
    Reminder.cbHideInfoCenterOnArm = check(pages, "cbHideInfoCenterOnArm", QStringLiteral("Hide the InfoCenter when armed"), y);
    Reminder.cbAlarmAudible = check(pages, "cbAlarmAudible", QStringLiteral("Audible alarm"), y);
    Reminder.editSnooze = make<QLineEdit>(pages, "editSnooze", 8, y, 40, 20);
    caption("lblSnooze", "Snooze Mins", 52, y + 1, 100);
    y += 24;
    // The group belongs to the holder and joins the two ways of setting a reminder. Their clicks
    // switch between the controls for a clock time and those for a countdown.
    auto *reminderMode = new QButtonGroup(pages);
    Reminder.rbClockTime = radio(pages, "rbClockTime", QStringLiteral("At a time"), y, reminderMode);
    Reminder.rbCountdown = radio(pages, "rbCountdown", QStringLiteral("Minutes from now"), y, reminderMode);
    Reminder.editTimeFormat = make<TTimeEdit>(pages, "editTimeFormat", 8, y, 110, 22);
    Reminder.editTimeFormat->setTimeFormat(HOUR_12);
    // Starts at 92, within the time field's 8 to 118: both sets of controls use one row, and the
    // chosen mode decides which is shown, by way of ShowClockModeControls and
    // ShowCountdownModeControls.
    Reminder.editMinsFromNow = make<QLineEdit>(pages, "editMinsFromNow", 92, y, 40, 20);
    Reminder.spinMinsFromNow = make<TSpinButton>(pages, "spinMinsFromNow", 134, y, 14, 20);
    Reminder.lblMinsFromNow1 = make<QLabel>(pages, "lblMinsFromNow1", 150, y, 60, 20);
    Reminder.lblMinsFromNow1->setText(QStringLiteral("Minutes"));
    Reminder.lblMinsFromNow2 = make<QLabel>(pages, "lblMinsFromNow2", 212, y, 60, 20);
    Reminder.lblMinsFromNow2->setText(QStringLiteral("from Now"));
    y += 24;
    // Back to the preference page. Without this the mixer list and the balance bar would land in
    // the reminder's hidden holder.
    pages = settingsPage;
    // The mixer list is not shown; the balance bar says what it does.
    FeaturePages.cbMixers = make<QComboBox>(pages, "cbMixers", 8, y, 160, 22);
    FeaturePages.cbMixers->hide();
    FeaturePages.TrackBarBalance = make<QSlider>(pages, "TrackBarBalance", 300, y, 120, 20);
    FeaturePages.TrackBarBalance->setOrientation(Qt::Horizontal);
    SetControlHint(FeaturePages.TrackBarBalance, QStringLiteral("Adjust system 'Wave out' balance"));

    // Pop-out panels, lists and the InfoCenter.
    FeaturePages.pnlAlarm = panel(Panels.pnlClient, "pnlAlarm", 0, 0, 312, 40, QColor(0xFF, 0xF4, 0xD6), false);
    // The reminder and clock panels are children of the status row, unlike the alarm panel above,
    // which lies on pnlClient and can float over the other areas.
    FeaturePages.pnlReminderIn = panel(Panels.pnlStatus, "pnlReminderIn", 0, 0, 80, 18, QColor(0xEE, 0xF3, 0xFA), false);
    FeaturePages.pnlClockCalendar = panel(Panels.pnlStatus, "pnlClockCalendar", 0, 0, 10, 18, QColor(0xEE, 0xF3, 0xFA), false);
    FeaturePages.calendarCorval = make<TWallCalendar>(FeaturePages.pnlClockCalendar, "calendarCorval", 0, 0, 10, 10, false);
    // Run while the calendar and the panel around it are still hidden, so the changes of look and
    // size here are not seen. It ends with a resize, which replaces the 10 x 10 given just above.
    SetUpInfoCenterCalendar(*FeaturePages.calendarCorval);
    // In this group of pop-out panels a size of 10 is a mere start value: the code that shows a
    // panel sizes it first. Other numbers, such as the 340 and 455 below, are widths the design
    // does fix. All are built hidden on pnlClient.
    FeaturePages.pnlExplorePics = panel(Panels.pnlClient, "pnlExplorePics", 0, 0, 10, 10, Qt::white, false);
    FeaturePages.pnlNewsTop = panel(Panels.pnlClient, "pnlNewsTop", 0, 0, 10, 10, Qt::white, false);
    FeaturePages.pnlPlaylist = panel(Panels.pnlClient, "pnlPlaylist", 0, 0, 10, 10, Qt::white, false);
    FeaturePages.pnlPlaylistRight = panel(Panels.pnlClient, "pnlPlaylistRight", 0, 0, 120, 10, Qt::white, false);
    FeaturePages.gradientPlaylistRight = make<QWidget>(FeaturePages.pnlPlaylistRight, "gradientPlaylistRight", 0, 0, 10, 10);
    FeaturePages.ListView1 = make<QTreeWidget>(FeaturePages.pnlPlaylistRight, "ListView1", 0, 0, 120, 10);
    FeaturePages.pnlPicPreviewAndControls = panel(Panels.pnlClient, "pnlPicPreviewAndControls", 0, 0, 340, 10, Qt::white, false);
    FeaturePages.pnlMP3LeftBacker = panel(Panels.pnlClient, "pnlMP3LeftBacker", 0, 0, 455, 10, Qt::white, false);
    FeaturePages.imagePicStore = make<TImage>(FeaturePages.pnlPicPreviewAndControls, "imagePicStore", 0, 0, 10, 10);
    // Both trees are made on pnlClient and handed to the groups code. They are hidden and tiny, so
    // they can be filled before they have a place on the screen.
    FeaturePages.ListViewQuickGroups = make<QTreeWidget>(Panels.pnlClient, "ListViewQuickGroups", 0, 0, 10, 10, false);
    FeaturePages.ListViewItems = make<QTreeWidget>(Panels.pnlClient, "ListViewItems", 0, 0, 10, 10, false);
    auto *iconSelect = make<QListWidget>(Panels.pnlClient, "GFXIconSelect", 0, 0, 200, 200, false);
    Widgets.GFXIconSelect = iconSelect;
    FeaturePages.GFXSearchSelect = make<QListWidget>(Panels.pnlClient, "GFXSearchSelect", 0, 0, 200, 200, false);
    // Five history lists, hidden on pnlClient so that they can drop down over the areas below the
    // control panel. The favourites code and the privacy cleanup work with all five, while the tab
    // code gets the last two; BuildForm hands out the same pointers, so what one of them empties
    // is empty for the others.
    FeaturePages.GFXListBoxVisited = make<QListWidget>(Panels.pnlClient, "GFXListBoxVisited", 0, 0, 300, 200, false);
    FeaturePages.GFXListBoxTyped = make<QListWidget>(Panels.pnlClient, "GFXListBoxTyped", 0, 0, 300, 200, false);
    FeaturePages.GFXListBoxChrono = make<QListWidget>(Panels.pnlClient, "GFXListBoxChrono", 0, 0, 300, 200, false);
    FeaturePages.GFXHistList = make<QListWidget>(Panels.pnlClient, "GFXHistList", 0, 0, 300, 200, false);
    FeaturePages.GFXHistListBackFwd = make<QListWidget>(Panels.pnlClient, "GFXHistListBackFwd", 0, 0, 300, 200, false);
}

// Makes the hidden store of looks: one button for each name in SamePictureButtonNames that is not
// a visible button of the form, and a few pictures. They are never shown; other code takes
// pictures and hints from them. The buttons made in the loop are reached again by name, and the
// ones in frequent use are kept in Templates and ToolsFrame.
void TfrmBrowser::BuildPictureTemplates()
{
    // A child of the window itself, outside the client area, so the layout of the areas does not
    // touch it. Because it is hidden, its children stay unseen without being hidden one by one.
    Panels.pnlImageTemplates = new QWidget(this);
    Panels.pnlImageTemplates->setObjectName(QStringLiteral("pnlImageTemplates"));
    Panels.pnlImageTemplates->hide();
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
    // The lambda captures nothing and can still read the list of names, because that list is
    // static; as an ordinary local it would have to be captured. The comparison takes case into
    // account.
    auto isVisibleButton = [](const QString &name) {
        for (const char *v : visibleNames)
            if (name == QLatin1String(v))
                return true;
        return false;
    };
    for (const QString &name : SamePictureButtonNames()) {
        // A second button of the same name would make lookups by name ambiguous: the picture could
        // go to the hidden one. So a button of the same-pictures list that gets a visible place in
        // a builder also has to be entered in the list above.
        if (isVisibleButton(name))
            continue;
        auto *b = new TImgBtn(Panels.pnlImageTemplates);
        // The name is all a template needs here: it gets no size, place or caption, as its
        // pictures are assigned at the end of BuildForm.
        b->setObjectName(name);
    }
    // The factory's pictures of the two larger modes.
    for (const char *name : { "imageButtonFactoryFull", "imageButtonFactoryMedium" }) {
        // No pointer is kept for these two, so they can be reached only by their names under
        // pnlImageTemplates.
        auto *image = new TImage(Panels.pnlImageTemplates);
        image->setObjectName(QLatin1String(name));
    }
    // The tools area's tab backgrounds and the two faces of the maximised-workspace button.
    ToolsFrame.imagePToolTabActive = make<TImage>(Panels.pnlImageTemplates, "imagePToolTabActive", 0, 0, 80, 26);
    ToolsFrame.imagePToolTabInactive = make<TImage>(Panels.pnlImageTemplates, "imagePToolTabInactive", 0, 0, 80, 26);
    // The buttons looked up from here on were made by the loop above, so their names have to be in
    // SamePictureButtonNames. A name dropped from that list, or spelled differently, gives a null
    // pointer here and no message.
    ToolsFrame.btnMaxMySpaceUP = Panels.pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnMaxMySpaceUP"));
    ToolsFrame.btnMaxMySpaceDOWN = Panels.pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnMaxMySpaceDOWN"));
    Templates.btnAdsON = Panels.pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnAdsON"));
    Templates.btnAdsOFF = Panels.pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnAdsOFF"));
    Templates.btnPopCatcherON = Panels.pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnPopCatcherON"));
    Templates.btnPopCatcherOFF = Panels.pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnPopCatcherOFF"));
    Templates.btnLinkPreviewON = Panels.pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnLinkPreviewON"));
    Templates.btnLinkPreviewOff = Panels.pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnLinkPreviewOff"));
    Templates.btnGesturesOn = Panels.pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnGesturesOn"));
    Templates.btnGesturesOff = Panels.pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnGesturesOff"));
    // The look-holders carry the hints their looks put on the switches.
    SetControlHint(Templates.btnAdsON, QStringLiteral("Ad blocker is OFF  (click to turn on)"));
    // The ad pair reads the other way round from the three pairs below: its names speak of the
    // ads, not of the blocker, so btnAdsOFF is the look for a blocker that is on. Keep that in
    // mind when choosing a template for a state.
    SetControlHint(Templates.btnAdsOFF, QStringLiteral("Ad blocker is ON  (click to turn off)"));
    SetControlHint(Templates.btnPopCatcherON, QStringLiteral("Pop Catcher is ON  (click to turn off)"));
    SetControlHint(Templates.btnPopCatcherOFF, QStringLiteral("Pop Catcher is OFF  (click to turn on)"));
    SetControlHint(Templates.btnLinkPreviewON, QStringLiteral("Link previews are ON  (click to turn off)"));
    SetControlHint(Templates.btnLinkPreviewOff, QStringLiteral("Link previews are OFF  (click to turn on)"));
    SetControlHint(Templates.btnGesturesOn, QStringLiteral("Mouse gestures are ON  (click to turn off)"));
    SetControlHint(Templates.btnGesturesOff, QStringLiteral("Mouse gestures are OFF  (click to turn on)"));
}

// ---- The buttons, picture buttons and choice controls, each connected to its handler: the
// window's own (Home, the title bar's pictures) or the owning feature module's.

namespace {

// Connects a picture button's click to a handler that takes the button as its sender.
template<class Handler>
void onClick(TImgBtn *button, QObject *context, Handler handler)
{
    // A null button is passed over in silence, so a button made after ConnectButtonHandlers stays
    // without effect and nothing reports it. The handler is copied into the connection and gets
    // the button as its argument; the connection ends when the button or the context object is
    // deleted.
    if (button)
        QObject::connect(button, &TImgBtn::clicked, context, [button, handler] { handler(button); });
}

// A check box or radio button: the handler runs when the user changes it.
template<class Handler>
void onToggle(QAbstractButton *button, QObject *context, Handler handler)
{
    // Listens to clicked, not to toggled: a setChecked from the code that loads the settings does
    // not run the handler, while a click does, even on a radio button that is already chosen.
    // Handlers must therefore cope with a call that changes nothing.
    if (button)
        QObject::connect(button, &QAbstractButton::clicked, context, [button, handler] { handler(button); });
}

// A spin button: either step runs the handler.
template<class Handler>
void onSpin(TSpinButton *spin, QObject *context, Handler handler)
{
    if (!spin)
        return;
    QObject::connect(spin, &TSpinButton::UpClick, context, [spin, handler] { handler(spin); });
    QObject::connect(spin, &TSpinButton::DownClick, context, [spin, handler] { handler(spin); });
}

} // namespace

// The zoom label's menu and the page menu of the save button, their items connected to the page
// commands; the navigation code gets them with the zoom controls.
void TfrmBrowser::BuildPageMenus()
{
    // BuildForm has assigned this structure as a whole, which sets the members it does not name to
    // their defaults. The rest is filled in here through the reference. Run before BuildForm, this
    // would be wiped out by that assignment.
    TNavigationControls &c = Navigation->Controls;
    c.lblZoomPercent = ControlPanel.lblZoomPercent;
    c.btnZoomIn = ControlPanel.btnZoomIn;
    c.btnZoomOut = ControlPanel.btnZoomOut;
    c.btnSaveFile = ControlPanel.btnSaveFile;
    c.pcPowerTools = Panels.pcPowerTools;
    c.tsNewsfeeds = ToolsFrame.tsNewsfeeds;
    // The lambdas below keep this bare pointer, so the module has to live as long as the menus can
    // be used, and it must not be replaced by another one after this method has run.
    TNavigationModule *nav = Navigation.get();
    // What onClick is for buttons: it connects a menu entry and passes the entry itself as the
    // sender, which lets several entries share a handler.
    auto command = [this](QAction *item, auto handler) {
        connect(item, &QAction::triggered, this, [item, handler] { handler(item); });
    };

    auto *zoomMenu = new QMenu(this);
    zoomMenu->setObjectName(QStringLiteral("PopupZoomOptsQ"));
    // The key named in the caption is text only, pushed to the right with spaces. No shortcut is
    // set on the action, so the key has to be handled elsewhere, and a changed key has to be
    // changed here as well.
    c.btnSpinZoomIn =
        menuItem(zoomMenu, "btnSpinZoomIn",
                 QStringLiteral("Zoom In 10%                                                 Ctrl +"), false);
    c.btnSpinZoomOut =
        menuItem(zoomMenu, "btnSpinZoomOut",
                 QStringLiteral("Zoom Out 10%                                               Ctrl -"), false);
    zoomMenu->addSeparator();
    QAction *keep = menuItem(zoomMenu, "Maintaincurrentpercentzoomthissession1",
                             QStringLiteral("Maintain displayed zoom this browsing session"), false);
    QAction *back = menuItem(zoomMenu, "Returnto100default1",
                             QStringLiteral("Cancel session zoom setting  (return to 100%)"), false);
    command(c.btnSpinZoomIn, [nav](QObject *s) { nav->btnSpinZoomInClick(s); });
    command(c.btnSpinZoomOut, [nav](QObject *s) { nav->btnSpinZoomOutClick(s); });
    command(keep, [nav](QObject *s) { nav->Maintaincurrentpercentzoomthissession1Click(s); });
    command(back, [nav](QObject *s) { nav->Returnto100default1Click(s); });
    // The number and its percent sign are two controls of different types, so both are cast to
    // QWidget to fit in one list. Either opens the same menu.
    for (QWidget *w : { static_cast<QWidget *>(ControlPanel.lblZoomPercent),
                        static_cast<QWidget *>(ControlPanel.imagePercentSign) }) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // The signal gives the place relative to the widget, while a menu opens at a place on the
        // screen, hence the mapping through the widget that was clicked.
        connect(w, &QWidget::customContextMenuRequested, this,
                [w, zoomMenu](const QPoint &at) { PopupMenuThroughSeam(zoomMenu, w->mapToGlobal(at)); });
    }

    auto *page = new QMenu(this);
    page->setObjectName(QStringLiteral("popupSaveOpen"));
    c.popupSaveOpen = page;
    QAction *save = menuItem(page, "Savecurrenttabsdocument1", QStringLiteral("Save Current Page as..."), false);
    QAction *open = menuItem(page, "Opendocumentincurrenttab1", QStringLiteral("Open a Local File or URL..."), false);
    c.Browsealocalfolder1 = menuItem(page, "Browsealocalfolder1", QStringLiteral("Browse a Local Folder..."), false);
    command(save, [nav](QObject *s) { nav->Savecurrenttabsdocument1Click(s); });
    command(open, [nav](QObject *s) { nav->Opendocumentincurrenttab1Click(s); });
    command(c.Browsealocalfolder1, [nav](QObject *s) { nav->Browsealocalfolder1Click(s); });
    page->addSeparator();
    // The entry that opens the sizes is a menu of its own, so there is no click to handle.
    // aboutToShow comes just before it appears, early enough for the navigation code to bring the
    // ticks up to date.
    c.TextSize1 = page->addMenu(QStringLiteral("Text Size                               "));
    c.TextSize1->setObjectName(QStringLiteral("TextSize1"));
    connect(c.TextSize1, &QMenu::aboutToShow, this, [nav] { nav->TextSize1Click(); });
    const std::pair<const char *, const char *> sizes[] = { { "Largest1", "Largest" },
                                                            { "Larger1", "Larger" },
                                                            { "Medium1", "Medium" },
                                                            { "Smaller1", "Smaller" },
                                                            { "Smallest1", "Smallest" } };
    // The sizes are numbered downwards as they are listed: Largest gets 4, Larger 3, Medium 2,
    // Smaller 1 and Smallest 0. The number travels in the action's data, and one handler serves
    // all five. Changing the order of the list would change the numbers too.
    int level = 4;
    for (const auto &[name, caption] : sizes) {
        QAction *size = menuItem(c.TextSize1, name, QLatin1String(caption), true);
        size->setData(level--);
        command(size, [nav](QObject *s) { nav->Medium1Click(s); });
    }
    QAction *newWindow = menuItem(page, "NewWindow1", QStringLiteral("New Window"), false);
    // The one command of this menu that belongs to the tab code and not to the navigation module.
    command(newWindow, [this](QObject *s) { TabSlots->Openaduplicateofthiswebpageinanewbrowser1Click(s); });
    QAction *source = menuItem(page, "ViewSource1", QStringLiteral("View Page Source"), false);
    command(source, [nav](QObject *) { nav->ViewSource1Click(); });
    page->addSeparator();
    c.Cut1 = menuItem(page, "Cut1", QStringLiteral("Cut"), false);
    c.Copy1 = menuItem(page, "Copy1", QStringLiteral("Copy"), false);
    c.Paste1 = menuItem(page, "Paste1", QStringLiteral("Paste"), false);
    c.SelectAll1 = menuItem(page, "SelectAll1", QStringLiteral("Select All"), false);
    // One handler serves the four editing commands and tells them apart by the action it is given,
    // so they have to be stored in the controls before it can compare.
    for (QAction *edit : { c.Cut1, c.Copy1, c.Paste1, c.SelectAll1 })
        command(edit, [nav](QObject *s) { nav->Cut1Click(s); });
    page->addSeparator();
    // Needs no handler: choosing any entry closes a menu, and that is all this one is for. The
    // print menu's last entry works the same way.
    menuItem(page, "Closethismenu5", QStringLiteral("Close this menu"), false);

    // The print menu under the print button (or the tools button while that one is hidden).
    c.btnPrint = ControlPanel.btnPrint;
    c.btnTools = ControlPanel.btnTools;
    auto *print = new QMenu(this);
    print->setObjectName(QStringLiteral("popupPrint"));
    c.popupPrint = print;
    QAction *quick = menuItem(print, "Quickprintofcurrentpage1", QStringLiteral("Quick Print      "), false);
    print->addSeparator();
    QAction *dialog = menuItem(print, "Print1", QStringLiteral("Print..."), false);
    QAction *preview = menuItem(print, "PreviewPrint1", QStringLiteral("Print with Preview..."), false);
    QAction *setup = menuItem(print, "PageSetup1", QStringLiteral("Page Setup..."), false);
    print->addSeparator();
    menuItem(print, "Closethismenu7", QStringLiteral("Close this menu"), false);
    command(quick, [nav](QObject *s) { nav->Quickprintofcurrentpage1Click(s); });
    command(dialog, [nav](QObject *s) { nav->Print1Click(s); });
    command(preview, [nav](QObject *s) { nav->PreviewPrint1Click(s); });
    command(setup, [nav](QObject *s) { nav->PageSetup1Click(s); });
}

// Connects the controls made by BuildForm to the window and its modules, so it has to run after
// it. The lambdas fetch the module at the moment of the click. BuildPageMenus is called from here
// and relies on the navigation controls BuildForm has set. The modules bind some controls
// themselves in their own Bind and Connect methods, so a button without a line here may still be
// connected.
void TfrmBrowser::ConnectButtonHandlers()
{
    // Navigation.
    onClick(ControlPanel.btnRefresh, this, [this](QObject *) { Navigation->btnRefreshClick(); });
    onClick(ControlPanel.btnStop, this, [this](QObject *) { Navigation->btnStopClick(); });
    onClick(ControlPanel.btnHome, this, [this](QObject *s) { btnHomeClick(s); });
    onClick(ControlPanel.btnFindAndHighlightText, this, [this](QObject *s) { Navigation->btnFindAndHighlightTextClick(s); });
    onClick(ControlPanel.btnFindText, this, [this](QObject *s) { Navigation->btnFindTextClick(s); });
    // This button has two handlers: the click above and the release here, which also tells which
    // mouse button was used. A release outside the button is dropped, so a press can be called off
    // by moving away.
    TClickRelay::OnMouseUp(ControlPanel.btnFindText, [this](Qt::MouseButton b, bool inside) {
        if (inside)
            Navigation->btnFindTextMouseUp(ControlPanel.btnFindText, b);
    });
    // The search box's text changed by the user (typed, or picked from its history).
    if (QComboBox *box = ControlPanel.comboUSearch) {
        // Typing arrives through textEdited and a pick from the list through textActivated.
        // Neither is sent when the program sets the text, so such a change does not run
        // comboUSearchChange.
        if (QLineEdit *line = box->lineEdit())
            connect(line, &QLineEdit::textEdited, this, [this] { Navigation->comboUSearchChange(); });
        connect(box, &QComboBox::textActivated, this, [this] { Navigation->comboUSearchChange(); });
    }
    onClick(ControlPanel.btnFindStuff, this, [this](QObject *s) { Navigation->btnFindStuffClick(s); });
    onClick(ControlPanel.btnPrint, this, [this](QObject *s) { Navigation->btnPrintClick(s); });
    onClick(ControlPanel.btnSaveFile, this, [this](QObject *s) { Navigation->btnSaveFileClick(s); });
    onClick(ControlPanel.btnZoomIn, this, [this](QObject *s) { Navigation->btnZoomInClick(s); });
    onClick(ControlPanel.btnZoomOut, this, [this](QObject *s) { Navigation->btnZoomOutClick(s); });
    onClick(ControlPanel.btnWordFlagger, this, [this](QObject *s) { Navigation->btnWordFlaggerClick(s); });
    BuildPageMenus();

    // The title bar's pictures.
    for (TImage *picture : { TitleStrip.imageFormMinimize, TitleStrip.imageFormRestore, TitleStrip.imageFormClose, TitleStrip.imageFormRelaunch }) {
        // Press and release are passed on separately, with the picture as sender. The release also
        // says whether the pointer was still inside, which the handler needs to tell a finished
        // click from one called off. The help picture is not in this list.
        TClickRelay::OnMouseDown(picture, [this, picture](Qt::MouseButton b) { Buttons->SysImageButtonsMouseDown(picture, b); });
        TClickRelay::OnMouseUp(
            picture, [this, picture](Qt::MouseButton b, bool inside) { Buttons->SysImageButtonsMouseUp(picture, b, inside); });
    }

    // The add-tab button and the floating tab panel's buttons.
    Navigation->BindAddTabPanel();
    // Works on the panels and pictures that BuildForm stored in the tab module's controls.
    TabSlots->BindTabPanelButtons();

    // The window's own work.
    TitleBar->ConnectTitleBarLookHandlers(); // titlebarlookform.cpp
    // The maximised workspace: its switch, and the title bar's buttons that return to the
    // browser or open the tools area's pages as their control-panel buttons do.
    onClick(StatusBar.btnMaxMySpace, this, [this](QObject *s) { Layout->btnMaxWorkSpaceClick(s); });
    onClick(ControlPanel.btnReturntoBrowserMode, this, [this](QObject *s) { Layout->btnReturntoBrowserModeClick(s); });
    // The letter buttons call the same methods as the buttons on the control panel but pass
    // themselves as the sender. A method that compares its sender has to know both.
    onClick(ControlPanel.btnQ, this, [this](QObject *s) { Groups->btnToggleQGsClick(s); });
    onClick(ControlPanel.btnM, this, [this](QObject *s) { Media->btnMediaPlayerClick(s); });
    onClick(ControlPanel.btnW, this, [this](QObject *s) { WordProcessor->btnCorvalWPClick(s); });
    onClick(ControlPanel.btnP, this, [this](QObject *s) { Pictures->btnPicStoreClick(s); });
    onClick(ControlPanel.btnN, this, [this](QObject *s) { News->btnNewsfeedsClick(s); });
    onClick(ControlPanel.btnI, this, [this](QObject *s) { News->btnCalendarClockClick(s); });
    onClick(ControlPanel.btnU, this, [this](QObject *s) { Layout->btnUserPrefsClick(s); });
    // The small mode's navigation cluster works as the full one.
    onClick(ToolsFrame.btnRefresh2, this, [this](QObject *) { Navigation->btnRefreshClick(); });
    onClick(ToolsFrame.btnStop2, this, [this](QObject *) { Navigation->btnStopClick(); });
    onClick(ToolsFrame.btnHome2, this, [this](QObject *s) { btnHomeClick(s); });
    // The small Back and Forward go to the tab code, unlike Refresh and Stop, which the navigation
    // module handles.
    onClick(ToolsFrame.btnBack2, this, [this](QObject *s) { TabSlots->btnBackClick(s); });
    onClick(ToolsFrame.btnFwd2, this, [this](QObject *s) { TabSlots->btnFwdClick(s); });
    // Both history arrows, like the thumbnail entry of the control panel's menu, run the window's
    // shared handler, which can tell them apart only by the sender.
    onClick(ToolsFrame.btnBackHistory, this, [this](QObject *s) { btnGenericButtonClick(s); });
    onClick(ToolsFrame.btnFwdHistory, this, [this](QObject *s) { btnGenericButtonClick(s); });
    // The search box, the search shelf's engines and their selector.
    Favourites->ConnectSearchControls();
    // The favourite-button factory.
    TClickRelay::OnClick(ToolsFrame.imageButtonFactory, [this] { Favourites->imageButtonFactoryClick(ToolsFrame.imageButtonFactory); });
    Layout->ConnectLayoutHandlers();
    // The status bar's offline panel goes back online.
    TClickRelay::OnClick(Panels.pnlWorkingOffline, [this] { Offline->pnlWorkingOfflineClick(Panels.pnlWorkingOffline); });
    onClick(ControlPanel.btnTools, this, [this](QObject *s) { FloatingPanels->btnToolsClick(s); });
    onClick(ControlPanel.btnUserPrefs, this, [this](QObject *s) { Layout->btnUserPrefsClick(s); });
    // Both buttons lead to one handler, named after the second. It gets the button that was
    // clicked.
    for (QRadioButton *radio : { PrefPages.rbAllNewWindowsToMiniPops, PrefPages.rbCorvalDecideCapWinOrTabs })
        onToggle(radio, this, [this](QObject *s) { Protection->rbCorvalDecideCapWinOrTabsClick(s); });
    onClick(StatusBar.btnCleanScreenToggleUp, this, [this](QObject *s) { Layout->btnCleanScreenToggleUpClick(s); });
    // The lower toggle uses the upper one's handler on purpose of its signature: the direction can
    // be read from the sender alone.
    onClick(StatusBar.btnCleanScreenToggleDown, this, [this](QObject *s) { Layout->btnCleanScreenToggleUpClick(s); });
    onClick(ControlPanel.btnInvoke3DNav, this, [this](QObject *s) { NavPad->btnInvoke3DNavClick(s); });
    // Connected to the menu as a whole, so one handler gets the chosen action for all its entries,
    // and an entry added to the menu needs no connection of its own.
    connect(StatusBar.popupClickless, &QMenu::triggered, this, [this](QAction *item) { CleanScreen->popupClicklessClick(item); });

    // Protection.
    onClick(StatusBar.btnAdsONOFF, this, [this](QObject *s) { Protection->btnAdsONOFFClick(s); });
    onClick(StatusBar.btnNext1, this, [this](QObject *s) { Protection->btnNext1Click(s); });
    onClick(ControlPanel.btnPopZapper, this, [this](QObject *s) { Protection->btnPopZapperClick(s); });
    onClick(ControlPanel.btnSetSecurityMode, this, [this](QObject *s) { Protection->btnSetSecurityModeClick(s); });
    // The popup page: the eight level radio buttons and the permanent lists' buttons.
    for (QRadioButton *radio : { PopupPage.rbInternalAllowAll, PopupPage.rbInternalDisallowUnlessClick, PopupPage.rbInternalDisallowAll,
                                 PopupPage.rbExternalAllowAll, PopupPage.rbExternalKillOnlyIntrusivePops, PopupPage.rbExternalKillAllIntrusiveWindows,
                                 PopupPage.rbExternalKillAllLonePopStyle, PopupPage.rbExternalKillAllIEWindows })
        onToggle(radio, this, [this](QObject *s) { Protection->rbSecurityLevelClick(s); });
    // Both Add buttons share a handler that tells addresses from domains by its sender; the Delete
    // buttons have one each.
    onClick(PopupPage.btnAddPopURL, this, [this](QObject *s) { Protection->btnAddPopURLorDomainClick(s); });
    onClick(PopupPage.btnAddPopDomain, this, [this](QObject *s) { Protection->btnAddPopURLorDomainClick(s); });
    onClick(PopupPage.btnDeleteFromURLAllowedBlockedList, this, [this](QObject *s) { Protection->btnDeletePopURLClick(s); });
    onClick(PopupPage.btnDeleteFromDomainAllowedBlockedList, this,
            [this](QObject *s) { Protection->btnDeletePopDomainClick(s); });

    // QuickGroups and the undo ring.
    onClick(ControlPanel.btnNewQGroup, this, [this](QObject *s) { Groups->btnNewQGroupClick(s); });
    onClick(ControlPanel.btnToggleQGs, this, [this](QObject *s) { Groups->btnToggleQGsClick(s); });
    // Kept under a more general type, so it is cast back first. The press is connected apart from
    // the click because it carries the position: a press on the bin undoes, a press at the right
    // end opens the list. For one click the press handler therefore runs before the click handler.
    if (auto *undo = qobject_cast<TImgBtn *>(Widgets.btnUndoBanger.data())) {
        QObject::connect(undo, &TImgBtn::mouseDownAt, this, [this, undo](Qt::MouseButton button, const QPoint &pos) {
            Groups->btnUndoBangerMouseDown(undo, button, pos);
        });
        onClick(undo, this, [this](QObject *s) { Groups->btnUndoBangerClick(s); });
    }
    onToggle(PrefPages.cbCloseQuickGroupManagerOnLaunch, this,
             [this](QObject *s) { Groups->cbCloseQuickGroupManagerOnLaunchClick(s); });

    // The control panel's menu on its bare background (the controls on it have menus or presses
    // of their own).
    Panels.pnlControls->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panels.pnlControls, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QWidget *panel = Panels.pnlControls;
        // childAt gives the visible child at that point, or null over the bare panel. The menu
        // opens in the second case and over plain background pictures; over a button, a field or
        // the animation's frame the handler does nothing.
        if (QWidget *under = panel->childAt(at); under && !ControlPanelBackground(under))
            return;
        ControlPanel.miThumbsForVisited->setText(
            TabStrip.bGenerateThumbs
                ? QStringLiteral("Turn off thumbnails for visited pages (hides Visual History button)")
                : QStringLiteral("Turn on thumbnails for visited pages (shows Visual History button)"));
        PopupMenuThroughSeam(ControlPanel.popupTopControlPanel, panel->mapToGlobal(at));
    });
    // Goes through the window's shared handler with the entry as its sender.
    connect(ControlPanel.miThumbsForVisited, &QAction::triggered, this,
            [this] { btnGenericButtonClick(ControlPanel.miThumbsForVisited); });

    // Favourites, the address bar's lists and search.
    onClick(ControlPanel.btnFavoriteButtonsONOFF, this, [this](QObject *s) { Favourites->btnFavoriteButtonsONOFFClick(s); });
    onClick(ControlPanel.btnFavs, this, [this](QObject *s) { Favourites->btnFavsClick(s); });
    // The search shelf's hide button: its release goes to the shared mouse-up handler, where the
    // left button cycles the control panel's size mode.
    connect(ControlPanel.btnHideSearchShelf, &TImgBtn::mouseUp, this, [this](Qt::MouseButton b) {
        // The signal tells only which mouse button was released, so whether the pointer is still
        // over the button is worked out here from its present place on the screen.
        TImgBtn *button = ControlPanel.btnHideSearchShelf;
        FloatingPanels->GenericMultiUseMouseUp(button, b,
                                               button->rect().contains(button->mapFromGlobal(QCursor::pos())));
    });
    onClick(ControlPanel.btnHistory, this, [this](QObject *s) { Favourites->btnHistoryClick(s); });
    onClick(ControlPanel.btnHistoryType, this, [this](QObject *s) { Favourites->btnHistoryTypeClick(s); });
    onClick(ControlPanel.btnOpenURLList, this, [this](QObject *s) { Favourites->btnOpenURLListClick(s); });
    onClick(ControlPanel.btnShowVisHist, this, [this](QObject *s) { Pictures->btnShowVisHistClick(s); });
    onToggle(PrefPages.chkbxIncludeURLsInSearch, this, [this](QObject *s) { Favourites->chkbxIncludeURLsInSearchClick(s); });

    // Downloads and media.
    onClick(ControlPanel.btnDownloadMgr, this, [this](QObject *s) { Downloads->btnDownloadMgrClick(s); });
    // The sender is this action, whereas the preference page has a check box for the same switch.
    connect(StatusBar.EnableDownloadManager1, &QAction::triggered, this,
            [this] { Downloads->EnableDownloadManager1Click(StatusBar.EnableDownloadManager1); });
    // The download manager's switch menu opens on the button's right click.
    ControlPanel.btnDownloadMgr->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ControlPanel.btnDownloadMgr, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuThroughSeam(StatusBar.popupDownloadMgr, ControlPanel.btnDownloadMgr->mapToGlobal(at)); });
    connect(ExclusionLists.OpenDownloadsFolder1, &QAction::triggered, this,
            [this] { Downloads->OpenDownloadsFolder1Click(ExclusionLists.OpenDownloadsFolder1); });
    onClick(ExclusionLists.btnAddDomainToDLMgrExcludeList, this,
            [this](QObject *s) { Downloads->btnAddDomainToDLMgrExcludeListClick(s); });
    onClick(ExclusionLists.btnDeleteDomainFromDLMgrExcludeList, this,
            [this](QObject *s) { Downloads->btnDeleteDomainFromDLMgrExcludeListClick(s); });
    onClick(ControlPanel.btnMediaPlayer, this, [this](QObject *s) { Media->btnMediaPlayerClick(s); });
    onClick(StatusBar.btnMuteWav, this, [this](QObject *s) { Media->btnMuteWavClick(s); });
    // Play, stop, previous and next share one handler, which goes by its sender.
    for (TImgBtn *button : { StatusBar.btnPlayMP3small, StatusBar.btnStopMP3small, StatusBar.btnPrevMP3small, StatusBar.btnNextMP3small })
        onClick(button, this, [this](QObject *s) { Media->btnMP3smallClick(s); });
    onClick(StatusBar.btnPlaylistShowHide, this, [this](QObject *s) { Media->btnPlaylistShowHideClick(s); });

    // Word processor and dictionary.
    onClick(ControlPanel.btnCorvalWP, this, [this](QObject *s) { WordProcessor->btnCorvalWPClick(s); });
    onClick(ControlPanel.btnWordExplorer1, this, [this](QObject *s) { Dictionary->btnWordExplorer1Click(s); });

    // Pictures.
    onClick(ControlPanel.btnPicStore, this, [this](QObject *s) { Pictures->btnPicStoreClick(s); });
    onToggle(PrefPages.cbClick2CapturePic, this, [this](QObject *s) { Pictures->cbClick2CapturePicClick(s); });
    onToggle(PrefPages.cbSuppressNav4PicDL, this, [this](QObject *s) { Pictures->cbSuppressNav4PicDLClick(s); });

    // Newsfeeds and the InfoCenter's clock and reminders.
    onClick(ControlPanel.btnNews, this, [this](QObject *s) { News->btnNewsfeedsClick(s); });
    // If the stored object is no TImgBtn or there is none, the cast gives null and the click is
    // left unconnected.
    if (auto *rss = qobject_cast<TImgBtn *>(Widgets.btnRSSAvailable.data()))
        onClick(rss, this, [this](QObject *s) { News->btnRSSAvailableClick(s); });
    onClick(ControlPanel.btnCalendarClock, this, [this](QObject *s) { News->btnCalendarClockClick(s); });
    onToggle(Reminder.cbAlarmAudible, this, [this](QObject *s) { News->cbAlarmAudibleClick(s); });
    onToggle(Reminder.cbHideInfoCenterOnArm, this, [this](QObject *s) { News->cbHideInfoCenterOnArmClick(s); });
    onToggle(Reminder.cbShowClockCalendar, this, [this](QObject *s) { News->cbShowClockCalendarClick(s); });
    onToggle(Reminder.cbShowReminderStatusPanel, this, [this](QObject *s) { News->cbShowReminderStatusPanelClick(s); });
    // The two mode buttons take no sender and call different methods. As they react to clicks
    // alone, code that checks one of them from the saved settings has to call the matching method
    // itself to get the right controls shown.
    onToggle(Reminder.rbClockTime, this, [this](QObject *) { News->ShowClockModeControls(); });
    onToggle(Reminder.rbCountdown, this, [this](QObject *) { News->ShowCountdownModeControls(); });
}
