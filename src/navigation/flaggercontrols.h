#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QObject;
class QPlainTextEdit;
class QTreeWidget;
class QWidget;
class TImage;
class TImgBtn;
class TTabSheet;

// Where the window puts Veda Vuzo: the places the module makes its controls on, and what of the
// window those controls work with.
struct TFlaggerPlaces
{
    QWidget *pnlFlagger = nullptr; // the floating panel over the page area
    TTabSheet *tsFlaggerGestures = nullptr; // the preference page " Veda Vuzo, Gestures  "
    QCheckBox *cbxAlertWhenFlaggedWordsFound = nullptr; // the switch on that page
    TImgBtn *btnWordFlagger = nullptr; // the control panel's button
    // The window's sender markers (made after the controls): commands given by key, and the
    // find-and-highlight that leaves the mouse pointer where it is.
    const QPointer<QObject> *pShortcutSender = nullptr;
    const QPointer<QObject> *pPointerStaysSender = nullptr;
    const QString *sVedaVuzoOnHint = nullptr; // the button's hints while on and while off
    const QString *sVedaVuzoOffHint = nullptr;
    std::function<void()> ShowSetupPage; // opens the preference page above
};

// The controls of Veda Vuzo the module made (null until BuildVedaVuzoControls ran).
struct TFlaggerControls
{
    TFlaggerPlaces places;
    // The panel's.
    TImgBtn *btnFlagRed = nullptr;
    TImgBtn *btnFlagBlue = nullptr;
    TImgBtn *btnFlagGreen = nullptr;
    TImgBtn *btnHighlightAll = nullptr;
    TImage *imageCloseFlagPanel = nullptr;
    QLabel *lblFlagger = nullptr;
    QTreeWidget *listviewFlagged = nullptr;
    TImgBtn *btnHighlightFlagged = nullptr;
    TImgBtn *btnFindFlagged = nullptr;
    QLabel *Label64 = nullptr;
    QLabel *Label66 = nullptr;
    QPlainTextEdit *memoSessionOnly = nullptr;
    TImgBtn *btnApplyFlagged2 = nullptr;
    TImgBtn *btnSetupWordFlagger = nullptr;
    // The preference page's.
    QPlainTextEdit *memoRed = nullptr;
    QPlainTextEdit *memoBlue = nullptr;
    QPlainTextEdit *memoGreen = nullptr;
    TImgBtn *btnApplyFlagLists = nullptr;
    // The button's context menu.
    QMenu *popupWordFlagger = nullptr;
    QAction *miTurnWordFlaggerOnOff = nullptr;
    QAction *miWordFlaggerSetup = nullptr;
};
