#pragma once

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QString;
class QTreeWidget;
class QWidget;
class TImage;
class TImgBtn;
class TPanel;

// The main window's controls the address bar, the search box, the history lists and the
// favourite-button switch show their state in or work through. The window owns them and fills
// this record once it has built them; a pointer stays null where the control does not exist.
struct TFavouritesControls
{
    // The address bar, its page icon, its frame, the Go button and the shortcut buttons.
    QLineEdit *editAddress = nullptr;
    TImage *imageCGActive = nullptr;
    TImage *imageURLBack = nullptr;
    TImgBtn *btnGo = nullptr;
    TImgBtn *btnAddrBarShortcutSettings = nullptr;
    TImgBtn *btnShortcutsOnQG = nullptr;
    QCheckBox *cbxStopLoadingOnAddrBarInteraction = nullptr;
    // The address drop-down and its three history lists, the list-type button, the session
    // history's lists.
    TPanel *pnlURLSearch = nullptr;
    QListWidget *GFXListBoxVisited = nullptr;
    QListWidget *GFXListBoxTyped = nullptr;
    QListWidget *GFXListBoxChrono = nullptr;
    QListWidget *GFXHistList = nullptr;
    QListWidget *GFXHistListBackFwd = nullptr;
    TImgBtn *btnHistoryType = nullptr;
    TImgBtn *btnHistory = nullptr;
    TImgBtn *btnTools = nullptr;
    TImgBtn *btnHome = nullptr;
    TImgBtn *btnHome2 = nullptr;
    // The search box, the shelf's engine pictures and buttons, the engine selector.
    QComboBox *comboUSearch = nullptr;
    TImage *imageWebSearch[8] = {}; // imageWebSearch1 to imageWebSearch8
    TImage *imageSearchAll = nullptr;
    TImage *imageUSearchBack = nullptr;
    TImage *imageUSearchBackMiddle = nullptr;
    TImage *imageUSearchBackRight = nullptr;
    TImgBtn *btnFindAndHighlightText = nullptr;
    TImgBtn *btnFindText = nullptr;
    TImgBtn *btnHideSearchShelf = nullptr;
    QListWidget *GFXSearchSelect = nullptr;
    // The favourite-button bar's switch; the control panel (held still while the search box
    // resizes).
    TImgBtn *btnFavoriteButtonsONOFF = nullptr;
    TPanel *pnlControls = nullptr;
    // The trust-level button (its Tag: the level for new tabs), the QuickGroups list, the
    // status text (made later than the others, with the status bar), and the big thumbnail with
    // the animation it replaces.
    TImgBtn *btnSetSecurityMode = nullptr;
    QTreeWidget *ListViewQuickGroups = nullptr;
    QLabel *lblStatusText = nullptr;
    QPointer<QWidget> pnlHDTVThumb;
    QPointer<QWidget> AnimateImage1;
    // The favourite buttons' factory picture, the trash can of the bottom bar, the favourites
    // button, and the window's bands the buttons are measured against.
    TImage *imageButtonFactory = nullptr;
    QPointer<QWidget> btnUndoBanger;
    TImgBtn *btnFavs = nullptr;
    TPanel *pnlBottomControls = nullptr;
    TPanel *pnlBigBottom = nullptr;
    TPanel *pnlFeuxTop = nullptr;
    QPointer<QWidget> pnlMaster;
    // The icon chooser's list and the buttons' menu.
    QWidget *GFXIconSelect = nullptr;
    QMenu *popFavButton = nullptr;
};

// The main window's values the favourites code reads or sets, which other parts of the window
// share. The window hands them at construction.
struct TFavouritesWindowValues
{
    const int &iControlPanelMode; // 1 small, 2 medium, 3 full
    int &iAddressEditPanelNum; // the tab whose address is being edited
    QString &sLastHoverThumbName; // the page the big thumbnail shows
    const bool &bGenerateThumbs;
    int &iHideHintTicks;
    const bool &bCautiousModeOffered;
    const bool &bJungleModeOffered;
    const bool &bTrustedModeOffered;
    // The tab-history panel, which the tab code makes on first use, and the search engine
    // selector's panel, which the search box makes on first use.
    QPointer<QWidget> &pnlHistSelect;
    QPointer<QWidget> &pnlSearchSelect;
};
