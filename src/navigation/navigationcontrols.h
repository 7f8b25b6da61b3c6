#pragma once

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QWidget;
class TImage;
class TImgBtn;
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
    QMenu *popCtx = nullptr; // the page's context menu; its items are named as CtxMenuItems::Items()
};
