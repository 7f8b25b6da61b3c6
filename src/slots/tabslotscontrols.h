#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class TImage;
class TImgBtn;
class TPanel;
class TStatusEllipsisLabelLeftAlign;
class TTitleBarEllipsisLabelCenterAlign;

// The main window's controls the tab code shows the tabs in or works through. The window owns
// them and fills this record once it has built them; a pointer stays null where the control does
// not exist.
struct TTabSlotsControls
{
    // --- The tab area, its layer buttons and the floating tab-button panel.
    QPointer<QWidget> pnlMaster; // the tab area
    QPointer<QWidget> pnlPortable; // the floating tab-button panel
    TPanel *pnlLayerPanel = nullptr; // the three layer buttons
    TImgBtn *btnMasterPanel1 = nullptr;
    TImgBtn *btnMasterPanel2 = nullptr;
    TImgBtn *btnMasterPanelBottom = nullptr;
    TImgBtn *btnCloseLayer1 = nullptr;
    TImgBtn *btnCloseLayer2 = nullptr;
    TImgBtn *btnCloseLayer3 = nullptr;
    TImgBtn *btnLayersOnOff = nullptr;
    TPanel *pnlAddTab = nullptr;
    TImage *imageAddTab = nullptr;
    QLabel *lblAddTab = nullptr;
    TPanel *pnlButtonHistBack = nullptr;
    TPanel *pnlBtnBackTabNav = nullptr;
    TPanel *pnlButtonForward = nullptr;
    TPanel *pnlButtonRefresh = nullptr;
    TPanel *pnlButtonCloseExcept = nullptr;
    TPanel *pnlScrollDown = nullptr;
    TPanel *pnlButtonMoveLeft = nullptr;
    TPanel *pnlButtonMoveRight = nullptr;
    TImage *imageHistBack = nullptr;
    TImage *imageBack = nullptr;
    TImage *imageForward = nullptr;
    TImage *imageRefresh = nullptr;
    TImage *imageCloseExcept = nullptr;
    TImage *imageScrollDown = nullptr;
    TImage *imageMoveLeft = nullptr;
    TImage *imageMoveRight = nullptr;
    QPointer<QMenu> PopupTabPanel; // the tab menu
    QPointer<QWidget> frmMySpecialMenu; // the program's own drop-down menu form
    QPointer<QWidget> frmMultiLoadOverLay; // the overlay of a multi-page load
    QPointer<QWidget> frmBigThumb; // the enlarged thumbnail form
    QPointer<QWidget> pnlHDTVThumb; // the thumbnail panel beside the tab strip

    // --- The control panel.
    TPanel *pnlControls = nullptr;
    TImgBtn *btnBack = nullptr;
    TImgBtn *btnFwd = nullptr;
    TImgBtn *btnBack2 = nullptr;
    TImgBtn *btnFwd2 = nullptr;
    TImgBtn *btnBackHistory = nullptr; // the back list's drop-down
    TImgBtn *btnFwdHistory = nullptr; // the forward list's drop-down
    TImgBtn *btnHome = nullptr;
    TImgBtn *btnCloseTab = nullptr; // closes the active tab
    TImgBtn *btnTabDirectionAfterClose = nullptr; // Tag 1: the left neighbour becomes active
    TImgBtn *btnSetSecurityMode = nullptr; // Tag: the default trust level for new tabs
    TImgBtn *btnZoomIn = nullptr;
    TImgBtn *btnZoomOut = nullptr;
    QLabel *lblZoomPercent = nullptr;
    TImage *imagePercentSign = nullptr;
    QLineEdit *editAddress = nullptr;
    TImage *imageCGActive = nullptr; // the page icon beside the address
    TImage *imageURLBack = nullptr;
    TImage *imageURLBackRight = nullptr;
    QPointer<QWidget> ImageURLBackMiddle;
    QPointer<QWidget> btnRSSAvailable;
    QPointer<QWidget> AnimateImage1; // the busy animation
    TPanel *pnlSecureIcon = nullptr; // the padlock over the animation's corner on secure pages
    TImage *imageSecureLock = nullptr;
    TPanel *pnlWorkingOffline = nullptr;
    TPanel *pnlNxFx = nullptr; // the real-domain strip
    QPointer<QWidget> pnlFlagger; // the word-flagger panel

    // --- The title bar's and the status bar's captions (made when the window is set up, after
    // the other controls), and the history list boxes.
    TTitleBarEllipsisLabelCenterAlign *lblTitleBarCaption = nullptr;
    TStatusEllipsisLabelLeftAlign *lblStatusCaption = nullptr;
    QListWidget *GFXHistList = nullptr;
    QListWidget *GFXHistListBackFwd = nullptr;
    QCheckBox *cbClosedCapdTabsOnBackBtn1 = nullptr;
};
