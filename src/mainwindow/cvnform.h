#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

class QLineEdit;
class QRadioButton;
class TPrefsSnapshot;
class TPrefStore;

// Where a home page chosen in the home-page dialog goes: the main window's home page, the
// preference page's edit and choice, and the settings. The main window installs it at its
// creation and clears it when it goes; without it the dialog changes nothing.
struct THomePageTarget
{
    QString *sHomePageURL = nullptr;
    QLineEdit *lstf27 = nullptr;
    QRadioButton *rbUseAsHomePage = nullptr;
    TPrefsSnapshot *Prf = nullptr;
    TPrefStore *PrefStore = nullptr;
};

// The hidden helper form TfrmCVN: operations that many features share. The feature subsystems'
// shared operations live in their modules on the main window (TfrmBrowser); this form keeps the
// home page's registry value and dialog, and the cached look-up of the desktop compositor's
// state. The settings of the user's uprf.ini go through the preference store (prefstore.h).
class TfrmCVN : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmCVN(QWidget *parent = nullptr);
    ~TfrmCVN() override;

    // The creation handler: forgets the cached compositor look-up, so that it is made again on
    // first use.
    void FormCreate();
    bool bCompositionQueryLoaded = false;
    THomePageTarget HomePageTarget;

    // --- Home page.
    // The registry key of the user's home page (its unnamed value holds the address).
    static QString HomePageKey(const QString &userName);
    // Writes the main window's sHomePageURL as the user's home page; TRUE on success.
    bool WriteUserHomePageToReg();
    // The one-line home-page dialog: proposes `url`; OK with a non-empty text makes it the home
    // page, ticks rbUseAsHomePage and writes UDlHePae.
    void InvokeCorvalHomePageDlgForThisOwnerThisURL(QWidget *owner, const QString &url);

    // --- The desktop's default web browser and the registry writer (browserdesktop.cpp,
    // sessionsettings.cpp).
    // TRUE: the hide does not offer to make the browser the default web browser.
    bool bNoDefaultBrowserOffer = true;
    // The default-browser test: the flag stays TRUE while another visible main window of this
    // user (not waiting to close) exists, when the desktop's default web browser is this
    // browser's desktop entry, and when the desktop cannot tell; otherwise it becomes FALSE.
    void GoGetDefaultBrowserToOfferDefaultChangeOptionIfNoMoreVisibleBrowsersThisUser();
    // Makes sure a registry key exists and, for a non-empty kind ("integer", "string" or
    // "boolean"), writes the value when it is missing or differs. `keyPath` starts with a long
    // root name ("HKEY_CURRENT_USER\Software\...", at most 20 parts below it); the value name
    // "(default)" is the key's unnamed value. TRUE when the key exists or was made and the
    // value, when one was due, was written; any other root, or any error, answers FALSE.
    bool CreateThisRegistryKeyIfNeededThenWriteValueIfAny(const QString &keyPath, const QString &valueName,
                                                          const QString &kind, int intValue, const QString &stringValue,
                                                          bool boolValue);
};

extern TfrmCVN *frmCVN;
