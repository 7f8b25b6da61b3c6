#pragma once

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QAction;
class QLineEdit;
class QMenu;
class QProgressBar;
class QWidget;
class TImage;
class TImgBtn;
class TPageControl;
class TPanel;

// The main window's controls the navigation code shows a page's state in or works through. The
// window owns them and fills this record once it has built them; a pointer stays null where the
// control does not exist.
struct TNavigationControls
{
    QLineEdit *editAddress = nullptr; // the address box
    QComboBox *comboUSearch = nullptr; // the search box
    QLabel *lblStatusText = nullptr; // the status bar's text (the window makes it after the others)
    QLabel *lblPageCount = nullptr; // pages browsed since the start
    QProgressBar *ProgressBar1 = nullptr; // the page's load progress
    TImgBtn *btnBack = nullptr;
    TImgBtn *btnFwd = nullptr;
    TImgBtn *btnFindStuff = nullptr; // the find menu's button
    TImgBtn *btnFindText = nullptr; // find text in the page
    TImgBtn *btnFindAndHighlightText = nullptr; // find and highlight in the page
    QWidget *imageWebSearch1 = nullptr; // the first search engine's picture
    TImgBtn *btnSetSecurityMode = nullptr; // Tag: the default trust level for new tabs
    TImgBtn *btnAdsONOFF = nullptr; // the ad button, its picture follows the page
    TImgBtn *btnAdsOFF = nullptr; // the ad button's picture while ads are off
    TPanel *pnlControls = nullptr; // the control panel
    TPanel *pnlWorkingOffline = nullptr; // the offline strip
    TPanel *pnlNxFx = nullptr; // the real-domain strip
    TPanel *pnlSecureIcon = nullptr; // the padlock of secure pages
    QLabel *lblAddTab = nullptr; // the add-tab panel's parts
    TImage *imageAddTab = nullptr;
    TImage *imageNewTabHome = nullptr;
    QPointer<QWidget> pnlFlagger; // the word flagger's panel
    QPointer<QWidget> btnRSSAvailable; // the feed button beside the address box
    QPointer<QWidget> ImageURLBackMiddle; // the address box's background
    QCheckBox *cbSuppressNav4PicDL = nullptr; // picture page: a captured picture's link is not followed
    QCheckBox *cbClick2CapturePic = nullptr; // picture page: a click captures the picture
    QCheckBox *cbBringCapdTabsToFrontWhenDone1 = nullptr; // picture page: captured tabs come to the front

    // --- Page zoom, the page menu and the newsfeed reader's page.
    QLabel *lblZoomPercent = nullptr; // the zoom percentage shown
    TImgBtn *btnZoomIn = nullptr;
    TImgBtn *btnZoomOut = nullptr;
    QAction *btnSpinZoomIn = nullptr; // the zoom label's menu: 10 points up and down
    QAction *btnSpinZoomOut = nullptr;
    QMenu *TextSize1 = nullptr; // the page menu's text sizes, Largest1 .. Smallest1 (data: the level)
    QAction *Cut1 = nullptr;
    QAction *Copy1 = nullptr;
    QAction *Paste1 = nullptr;
    QAction *SelectAll1 = nullptr;
    QMenu *popupSaveOpen = nullptr; // the page menu
    TImgBtn *btnSaveFile = nullptr; // its button
    QAction *Browsealocalfolder1 = nullptr; // the page menu's folder browse, made visible by its button
    QMenu *popupPrint = nullptr; // the print menu
    TImgBtn *btnPrint = nullptr; // its button
    TImgBtn *btnTools = nullptr; // the tools button: the print menu shows below it while btnPrint is hidden
    TPageControl *pcPowerTools = nullptr; // the tools area
    QWidget *tsNewsfeeds = nullptr; // its newsfeed page
    QMenu *popCtx = nullptr; // the page's context menu; its items are named as CtxMenuItems::Items()
    // The double-click menus; their items are named as PageLookups::WordMenu() and PictureMenu().
    QMenu *popupDictionaryThesaurus = nullptr;
    QMenu *popupImageDblClickMenu = nullptr;
};
