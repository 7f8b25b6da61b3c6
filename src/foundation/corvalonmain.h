#pragma once

#include "handoverreceivers.h"

#include "platform/copydatatransport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class TMemIniFile;

// The hidden first form of every browser process. Its creation decides what the process is: a
// launcher (the copy in the install folder, beside the user set-up program), which picks a
// user, hands the launch argument over and ends; a user's browser, which prepares the user's
// folders and settings and lets the program create its main window; a pre-started instance
// ("[sfl]"), which keeps the main window hidden until it is woken; or an updater hand-off.
// It never shows on screen. Other processes find it in the window directory by its class
// "TfrmCorvalonMain" and its caption, and wake a pre-started instance through it.

// What the start asks of the browser program before its main window exists. The browser
// program implements it and installs it once, before the hidden form is created; tests install a
// fake. (What the start asks of the main window itself goes through THandOverServices,
// foundation/handoverseams.h.)
class TStartupServices
{
public:
    // Reads the "prf" preferences from the settings copy into the program's state, applying
    // their start-up corrections; answers TRUE when it changed values in `ini`.
    virtual bool LoadPrfKeys(TMemIniFile &ini) = 0;
    // A Boolean preference as read at start, and a change of it in memory.
    virtual bool PrfBool(const QString &key) = 0;
    virtual void SetPrfBool(const QString &key, bool value) = 0;
    // Ends the process at once.
    virtual void EndProcessNow() = 0;
    // Ends the message loop: the program's forms then go in order and the process ends.
    virtual void QuitApplication() = 0;

protected:
    ~TStartupServices() = default;
};

// The installed services; ending the process with a message when none were installed (the
// start cannot go on without them).
TStartupServices &StartupServices();
void SetStartupServices(TStartupServices *services);

class TfrmCorvalonMain : public QWidget, public TWakeUpTarget
{
    Q_OBJECT
public:
    // The form exists in the window directory from here on, with the caption "Corvalon Main".
    explicit TfrmCorvalonMain(QWidget *parent = nullptr);
    ~TfrmCorvalonMain() override;

    // The creation handler: every decision of the start, in order. When the process is not to
    // go on it ends through QuitAtStart (bQuitAtStart is set).
    void FormCreate();
    // The show handler: the start-up choices, then the main window shows. A pre-started
    // instance does nothing here.
    void FormShow();
    bool FormCloseQuery();
    // Takes the font files of the start out of the font table and ends the process.
    void FormDestroy();
    // Shows the main window when it is hidden.
    void ShowFrmBrowser();
    void SkinData1SkinChanged();
    void AdjustExcludedControlColorsForNewSkin();

    // The start-up choices (update notice, session rescue, launch mode, cleanup helper),
    // `text` being the wake-up text of a pre-started instance or empty.
    void DoWhatUsedToBeAllTheMainFormShowStartUpStuff(const QString &text) override;
    // Offers to finish an upgrade when the install folder holds newer program files; TRUE when
    // the person accepted and the process is ending.
    bool CheckForNewerVersionOfUserExesInstalledAndGiveUserUpgradeNowOption() override;
    // The settings load of the creation.
    void LoadStartupSettings();

    void SetCaption(const QString &caption) override;
    WindowHandle handle() const { return m_handle; }
    int Tag = 99;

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
