#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <utility>

class QCheckBox;
class QFrame;
class QGroupBox;
class QIcon;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class TMemIniFile;
struct ModalAnswer;
struct ModalRequest;
class TQuickGroupStore;

// The start-up choice of uprf.ini ([Flags] LnchMod and [QGs2Launch]) and the two dialogs that
// edit it: the session dialog TfrmRestoreSess (the question after an abnormal end, and the
// Session Launcher) and the preference dialog TfrmLaunchSettings.
namespace SessionLaunch {

// [Flags] LnchMod values.
inline const QString kLaunchGroups = QStringLiteral("LnchQGs"); // launch [QGs2Launch], no dialog
inline const QString kRestorePrevious = QStringLiteral("RestPrv"); // restore the previous session
inline const QString kShowLauncher = QStringLiteral("ShwLnch"); // show the Session Launcher
inline const QString kNormalSession = QStringLiteral("DntShwA"); // normal new session, no dialog

// The four radio buttons of both dialogs, in the order they stand.
enum class TLaunchRadio { LaunchGroups = 0, RestorePrevious = 1, ShowLauncher = 2, NormalSession = 3 };
// The radio button of a LnchMod value; any other value (and none) is the Session Launcher's.
TLaunchRadio RadioForLaunchMode(const QString &mode);
QString LaunchModeForRadio(TLaunchRadio radio);

// Names a launch list leaves out: the layers' sessions, the previous sessions and the holding
// tank (any name containing "zz session - layer", "zz session, prev" or "( Holding Tank )").
bool IsLeftOutOfLaunchList(const QString &name);

// The titles of a group's pages as the session info lists them, from the group file's lines
// (the header first): one line per page line whose URL is not blank, "        - " + two blanks
// + the trimmed title ("(untitled page)" when blank), each "&&" shown as "&".
QStringList FillStringListWithQGroupTitles(const QStringList &groupLines);
// A session info line: cut to its first 55 characters + "..." when longer (a character pair
// is never split).
QString SessionInfoLine(const QString &line);

// One row of a launch list.
struct TLaunchListRow
{
    QString name;
    int pages = 0; // line count minus 1
    QString iconName; // the header's icon
    int imageIndex = -1; // in the QuickGroup image list, -1: none
    bool checked = false;
};

// What the session dialog lists, read from the data folder.
struct TSessionDialogData
{
    QList<TLaunchListRow> rows; // sorted by name, letter case ignored
    QString sSessionInfo = QStringLiteral("Previous session:");
    int iSessionPageCount = 0;
};
// Every "*.tbs" of the folder: the session files of layers 1-3 give the session info (unless
// `ownLayers` is FALSE), the groups not left out of launch lists give the rows. The sessions
// that further browser windows left behind, `otherWindows`, follow in the info, a window after
// the other.
TSessionDialogData ReadSessionDialogData(const QString &kvdatDir, bool ownLayers = true,
                                         const QList<int> &otherWindows = {});
// The text the info links show.
QString SessionInfoMessage(const QString &sessionInfo, int sessionPageCount);

// The rows' order: by name, letter case ignored (row numbers are the keys of [QGs2Launch]).
void SortLaunchRows(QList<TLaunchListRow> &rows);
// Checks the rows named (letter case ignored) among `names`.
void CheckRowsNamed(QList<TLaunchListRow> &rows, const QStringList &names);

// The state a launch dialog is closed in.
struct TLaunchCloseState
{
    int mode = 2; // 1 the question after an abnormal end, 2 the Session Launcher
    bool launchCheckedNow = false; // " Launch QuickGroups checked below " was clicked
    bool launchModeChanged = false; // a radio button was clicked
    bool saveListChanges = false; // "Apply changes to this list to future sessions"
    TLaunchRadio radio = TLaunchRadio::ShowLauncher; // the checked radio button
    QList<TLaunchListRow> rows; // in list order
    QString doubleClickedGroup; // the row a double-click launches now
};

// What closing a launch dialog changes.
struct TLaunchCloseOutcome
{
    bool writeLaunchMode = false; // [Flags] LnchMod and sLaunchMode := launchMode
    QString launchMode;
    bool rewriteGroups = false; // [QGs2Launch] erased and `groups` written
    QList<std::pair<QString, QString>> groups; // key (row number), group name
    bool replaceLaunchList = false; // slQuickGroupsToLaunch := launchList
    QStringList launchList;
    bool decideLaunch = false; // bLaunchQuickGroupsAtStart := launch list not empty
};

// Closing the session dialog. A double-click launches its group even when a radio button was
// clicked or the save box is checked at the same time (the settings are saved as well).
TLaunchCloseOutcome RestoreSessCloseQuery(const TLaunchCloseState &state);
// Closing the Launch Settings dialog: only after " Save Changes " does anything change.
TLaunchCloseOutcome LaunchSettingsCloseQuery(bool saveClicked, TLaunchRadio radio, const QList<TLaunchListRow> &rows);

// Writes the outcome's settings into uprf.ini's contents; FALSE when nothing is to be written.
bool WriteLaunchOutcome(TMemIniFile &ini, const TLaunchCloseOutcome &outcome);
// Carries out an outcome: uprf.ini of `kvdatDir` (write errors are dropped), sLaunchMode,
// slQuickGroupsToLaunch and bLaunchQuickGroupsAtStart.
void ApplyLaunchOutcome(const QString &kvdatDir, const TLaunchCloseOutcome &outcome);

// [QGs2Launch] values and [Flags] LnchMod of uprf.ini in `kvdatDir` (default "ShwLnch").
struct TLaunchSettings
{
    QStringList groups;
    QString launchMode = kShowLauncher;
};
TLaunchSettings ReadLaunchSettings(const QString &kvdatDir);

// Modal results of the dialogs.
inline constexpr int kSessDlgOK = 1;
inline constexpr int kSessDlgCancel = 2;
inline constexpr int kSessDlgRetry = 4;
inline constexpr int kSessDlgYes = 6;

} // namespace SessionLaunch

// The launch list of both dialogs: check boxes, the columns "QuickGroup Name" (270) and
// "# Pages" (55), rows drawn in the QuickGroup list colours. `onRecount` runs after a click or
// the release of the space bar.
class TLaunchListView : public QTreeWidget
{
public:
    explicit TLaunchListView(QWidget *parent = nullptr);
    void SetRows(const QList<SessionLaunch::TLaunchListRow> &rows, const QList<QIcon> &images);
    // The rows as shown, with their check state.
    QList<SessionLaunch::TLaunchListRow> Rows() const;
    // Checks the rows named (letter case ignored) among `names`, unchecks the others.
    void CheckNamed(const QStringList &names);
    // Toggles the check of the row of that name (letter case ignored); FALSE when none.
    bool ToggleNamed(const QString &name);
    QTreeWidgetItem *ItemNamed(const QString &name) const;
    // Checked rows and their pages.
    int CheckedCount() const;
    int CheckedPages() const;

    std::function<void()> onRecount;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// What the two session dialogs share: they are the program's own dialogs (bOwnDialogShowing
// while shown), come to the front every 500 ms while the program is active, closing the window
// is their Cancel button, and closing them never ends the program (they may show before the
// main window does).
class TSessionDialogBase : public QDialog
{
    Q_OBJECT
public:
    // `groupCountText` and `pageCountText` lead the two count labels.
    TSessionDialogBase(QWidget *parent, const QString &groupCountText, const QString &pageCountText);
    QTimer *timerBringToFront = nullptr;
    void reject() override; // closing the window is the Cancel button

    // The list of groups to launch, its two counts and the four launch choices, which both
    // dialogs show.
    TLaunchListView *listviewQGroupsToLaunch = nullptr;
    QLabel *lblGroupCount = nullptr;
    QLabel *lblPageCount = nullptr;
    QRadioButton *rbLaunchGroups = nullptr;
    QRadioButton *rbRestorePrevious = nullptr;
    QRadioButton *rbShowLauncher = nullptr;
    QRadioButton *rbNormalSession = nullptr;

    // The settings of uprf.ini as the dialog shows them: rows checked, counts, radio.
    void ShowLaunchSettings(const SessionLaunch::TLaunchSettings &settings);
    // Recounts the checked rows into the two labels.
    void RecountChecked();
    SessionLaunch::TLaunchRadio CheckedRadio() const;

protected:
    QList<QRadioButton *> Radios() const;
    // Shows the dialog modally for `request` (its title is the window's), or takes the answer
    // of the test script (`scripted` TRUE). With `withRows` the request offers the launch list's
    // rows, and a scripted answer checks the rows it names, recounts and checks the radio button
    // it gives, as the controls would.
    ModalAnswer RunModal(ModalRequest request, bool withRows, bool &scripted);
    // Called by ShowLaunchSettings once the radio button of the launch mode is checked.
    virtual void LaunchModeShown() { }

private:
    QString m_groupCountText;
    QString m_pageCountText;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

// The session dialog. Mode 1 asks after an abnormal end whether to restore the previous session
// (" &Yes " OK, " &Normal start-up " Retry); mode 2 is the Session Launcher (" Restore my
// previous session " OK, " Normal new session " Cancel, " Launch QuickGroups checked below "
// Yes, a double-click launches its row with Yes). Closing computes CloseOutcome(); the caller
// carries it out.
class TfrmRestoreSess : public TSessionDialogBase
{
    Q_OBJECT
public:
    TfrmRestoreSess(int mode, const SessionLaunch::TSessionDialogData &data, const QList<QIcon> &images,
                    QWidget *parent = nullptr);

    int iDialogMode;
    bool bLaunchCheckedNow = false;
    bool bLaunchModeChanged = false;
    int iSessionPageCount = 0;
    QString sSessionInfo;
    QString sDoubleClickedGroup;

    QFrame *pnlAbnormal = nullptr;
    QLabel *lblSessionInfo = nullptr;
    QPushButton *btnYes = nullptr;
    QPushButton *btnNormalStartup = nullptr;

    QFrame *pnlNormal = nullptr;
    QLabel *lblSessionInfo2 = nullptr;
    QCheckBox *cboxSaveQGroupListChanges = nullptr;
    QPushButton *btnRestorePrevious = nullptr;
    QPushButton *btnNormalSession = nullptr;
    QPushButton *btnLaunchChecked = nullptr;
    QGroupBox *gboxFutureLaunch = nullptr;

    // A radio button was clicked.
    void RadioButtonClick();
    // The checked radio button bold and blue, the others plain.
    void HighlightSelectedRadioButton();
    // Either info link: the session info as an information message.
    void SessionInfoClick();
    // A double-click on a row: that group is launched now.
    void ListDoubleClick(QTreeWidgetItem *item);

    // The state the dialog is in now, and what closing it in that state changes.
    SessionLaunch::TLaunchCloseState CloseState() const;
    SessionLaunch::TLaunchCloseOutcome CloseOutcome() const;

    // Shows the dialog through the modal seam; returns its modal result. A scripted answer runs
    // the same handlers: `paths` names rows whose check toggles, `index` 0..3 clicks a radio
    // button, `checked` ticks the save box, `text` double-clicks the row of that name, else
    // `result` picks the button.
    int ShowModal();

protected:
    void LaunchModeShown() override { HighlightSelectedRadioButton(); }

private:
    void BuildAbnormalPanel();
    void BuildNormalPanel(const SessionLaunch::TSessionDialogData &data, const QList<QIcon> &images);
};

// The preference dialog " Browser Session Launcher Settings... ": the same list and radio
// buttons, " Save Changes " (OK) and " Cancel " (Cancel).
class TfrmLaunchSettings : public TSessionDialogBase
{
    Q_OBJECT
public:
    TfrmLaunchSettings(const QList<SessionLaunch::TLaunchListRow> &rows, const QList<QIcon> &images,
                       QWidget *parent = nullptr);

    bool bSaveClicked = false;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;

    SessionLaunch::TLaunchCloseOutcome CloseOutcome() const;

    // As TfrmRestoreSess::ShowModal: a scripted answer's `paths` toggle rows, `index` clicks a
    // radio button, result 1 saves.
    int ShowModal();
};

// The rows of the launch settings list: every group not left out, by name, image 1.
QList<SessionLaunch::TLaunchListRow> LaunchSettingsRows(const QString &kvdatDir);

// The session dialog for the user of `kvdatDir`, shown modally through the modal seam with
// `caption`; its launch choices and settings are carried out (ApplyLaunchOutcome). Mode 2 takes
// its row images from `store` (none when null). Returns the modal result.
int RunRestoreSessionDialog(const QString &caption, int mode, const QString &kvdatDir, TQuickGroupStore *store,
                            QWidget *parent = nullptr);
// The Launch Settings dialog, likewise (image 1 of `store` for every row).
int RunLaunchSettingsDialog(const QString &kvdatDir, TQuickGroupStore *store, QWidget *parent = nullptr);
