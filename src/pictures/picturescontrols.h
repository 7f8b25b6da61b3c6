#pragma once

class QCheckBox;
class QLabel;
class QWidget;
class TImage;
class TImgBtn;
class TSpinButton;
class TPageControl;
class TPanel;
class TTabSheet;

// The main window's controls the pictures code shows its state in or works through. The window
// owns them and fills this record once it has built them; a pointer stays null where the
// control does not exist.
struct TPicturesControls
{
    TImgBtn *btnLinkPreviewONOFF = nullptr; // the link-preview switch
    TImgBtn *btnLinkPreviewON = nullptr; // the switch's on and off looks
    TImgBtn *btnLinkPreviewOff = nullptr;
    TPageControl *pcPowerTools = nullptr; // the tools area
    TTabSheet *tsPictureStore = nullptr; // its picture tool page
    QCheckBox *cbClick2CapturePic = nullptr; // the picture tool's click-to-capture box
    // The picture tool's preview and its harvest discard size, which the page takes in when it is
    // built (with the captions named lblDiscardHarvested and lblDiscardKB2 beside the number).
    TImage *imagePicStore = nullptr;
    QLabel *lblEditDiscard = nullptr;
    TSpinButton *spinHarvestDiscard = nullptr;
    // Click-to-capture's companion box and the notice shown while a capture holds the page's
    // navigation back; the page takes them in when it is built.
    QCheckBox *cbSuppressNav4PicDL = nullptr;
    TPanel *pnlSuppressNav = nullptr;
};
