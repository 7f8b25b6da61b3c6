#pragma once

#include "platform/copydatatransport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QTimer;
class TMemIniFile;

// The hidden first form of every browser process. Its creation decides what the process is: a
// launcher (the copy in the install folder, beside the user set-up program), which picks a
// user, hands the launch argument over and ends; a user's browser, which prepares the user's
// folders and settings and lets the program create its main window; a pre-started instance
// ("[sfl]"), which keeps the main window hidden until it is woken; or an updater hand-off.
// It never shows on screen. Other processes find it in the window directory by its class
// "TfrmCorvalonMain" and its caption, and wake a pre-started instance through it.

// What the start asks of other parts of the browser. The browser program installs the
// settings reader; the rest are seams until their parts exist.
struct TStartupServices
{
    // Reads the "prf" preferences from the settings copy into the program's state, applying
    // their start-up corrections; answers TRUE when it changed values in `ini`.
    std::function<bool(TMemIniFile &ini)> LoadPrfKeys = [](TMemIniFile &) { return false; };
    // A Boolean preference as read at start, and a change of it in memory.
    std::function<bool(const QString &key)> PrfBool = [](const QString &) { return false; };
    std::function<void(const QString &key, bool value)> SetPrfBool = [](const QString &, bool) {};

    // seam: built with QuickGroups, tabsets and sessions (TfrmRestoreSess in its rescue mode,
    // shown modally with this caption; its modal result)
    std::function<int(const QString &caption)> ShowRestoreSessRescue = [](const QString &) { return 2; };
    // seam: built with the main window (iCloseRequestTicksLeft, the close-request countdown)
    std::function<int()> CloseRequestTicksLeft = [] { return -9; };
    // seam: built with the word processor (the margin sliders take the colour of the page
    // behind the document, unless the program is starting, hiding or being destroyed)
    std::function<void()> AdjustExcludedControlColorsForNewSkin = [] {};

    // Ends the process at once. Tests put a stand-in here.
    std::function<void()> EndProcessNow;
};

TStartupServices &StartupServices();

class TfrmCorvalonMain : public QWidget
{
    Q_OBJECT
public:
    // The form exists in the window directory from here on, with the caption "Corvalon Main".
    explicit TfrmCorvalonMain(QWidget *parent = nullptr);
    ~TfrmCorvalonMain() override;

    // The creation handler: every decision of the start, in order. When the process is not to
    // go on it ends through QuitAtStart (bQuitAtStart is set).
    void FormCreate();
    // The show handler: the start-up choices, then the main window shows after 20 ms. A
    // pre-started instance does nothing here.
    void FormShow();
    bool FormCloseQuery();
    // Takes the font files of the start out of the font table and ends the process.
    void FormDestroy();
    void timerShowFrmBrowserTimer();
    void SkinData1SkinChanged();
    void AdjustExcludedControlColorsForNewSkin();

    // The start-up choices (update notice, session rescue, launch mode, cleanup helper),
    // `text` being the wake-up text of a pre-started instance or empty.
    void DoWhatUsedToBeAllTheMainFormShowStartUpStuff(const QString &text);
    // Offers to finish an upgrade when the install folder holds newer program files; TRUE when
    // the person accepted and the process is ending.
    bool CheckForNewerVersionOfUserExesInstalledAndGiveUserUpgradeNowOption();
    // The settings load of the creation.
    void LoadStartupSettings();

    void SetCaption(const QString &caption);
    WindowHandle handle() const { return m_handle; }
    int Tag = 99;

    QTimer *timerShowFrmBrowser;

private:
    void ChooseInterfaceFont();
    void MakeSureCleanupHelperRuns();

    WindowHandle m_handle = 0;
    QList<int> m_addedFontIds;
    bool m_destroyed = false;
};

extern TfrmCorvalonMain *frmCorvalonMain;

// Ends the start: sets bQuitAtStart and ends the process at once with exit code 0.
void QuitAtStart();
// The program's first command-line argument (untrimmed), empty when there is none.
QString FirstCommandLineArgument();
// Replaces the program's arguments (without the program itself) as the start reads them;
// no value goes back to the real ones. For tests.
void SetCommandLineArguments(const std::optional<QStringList> &arguments);
