#pragma once

#include "downloads/iedownload.h"
#include "downloads/inprogresslist.h"

#include <QString>
#include <QWidget>

class QAction;
class QBuffer;
class QCheckBox;
class QLabel;
class QMenu;
class QObject;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDownloadsModule;
class TMasterTimerPort;
class TProtectionPort;
class TWindowHost;

// The download manager window: the browser's own download list. It owns the process's one
// download engine, starts every download the browser hands to it, shows each transfer as a row
// (status, progress bar, size, percentage, times, speed), reacts to the engine's events and
// offers to open or play a file when it is done. One exists per browser process; it is hidden,
// never freed, when the user closes it.
class TDownloadForm : public QWidget
{
    Q_OBJECT
public:
    TDownloadForm(TWindowHost &window, TDownloadsModule &downloads, TProtectionPort &protection,
                  TMasterTimerPort &masterTimer, TDownloadShared &shared);
    ~TDownloadForm() override;

    TWindowHost &Window;
    TDownloadsModule &Downloads;
    TProtectionPort &Protection;
    TMasterTimerPort &MasterTimer;
    TDownloadShared &Shared;

    // The engine, owned by the window.
    TIEDownload *IEDownload1() const { return m_engine; }

    // --- One-shot and shared values the hand-over sets before it starts a download.
    bool bForceOpenAfterDownload = false; // the next started download opens when done
    bool bAskOpenAfterDownload = true;
    bool bSilentDownloadCleanup = false;
    bool bCloseRefused = false;
    QString sDLMgrHandOverURL; // the URL btnAddURLClick takes when called without a sender

    // Starts one download. `fileName` may be empty (the name comes from the URL or the server).
    // Callers without a browser context pass a default TDownloadHandOver (GET) or one with
    // BindVerb 1 after setting the engine's Method, AdditionalHeader and PostData for a POST.
    void GoStartDownloadOfThisURL(const QString &url, const QString &fileName, const TDownloadHandOver &context);
    // With a sender, asks the user for a URL; without (null), takes sDLMgrHandOverURL.
    void btnAddURLClick(QObject *Sender);
    // Adds the row of a new download; false when the URL is already listed.
    bool PutUpInitialRequestSentVerbiage(const QString &fileName, const QString &url, bool forceOpen,
                                         const QString &folder, const QString &fullPath);

    // The window's close cleanup and the quick privacy cleanup's (Sender null: from closing).
    void btnCleanupClick(QObject *Sender);
    // Rows whose download has not ended ("Downloading", "Paused", "Request sent").
    int IncompleteRowCount() const;
    // Any row at all.
    int RowCount() const;

    // --- The window's controls, as the user sees them.
    QWidget *pnlBack = nullptr;
    // The download list. Each row's progress is painted in its "Progress" cell by the list's
    // item delegate, so the bars follow the columns by themselves when a column is resized or
    // the list scrolls; no bar widgets need re-laying.
    QTreeWidget *ListViewEx1 = nullptr;
    QPushButton *btnChangeDefaultSaveFolder = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblDefaultSaveFolder = nullptr;
    QPushButton *btnOpenDLFolder = nullptr;
    QCheckBox *cbDLAlwaysShowSaveAs = nullptr;
    QPushButton *btnRunOpen = nullptr;
    QCheckBox *cbAskUserIfWantsToOpen = nullptr;
    QLabel *lblDLMgrStatus = nullptr;
    QPushButton *btnTurnOffDLMgr = nullptr;
    QPushButton *btnAddURL = nullptr;
    QPushButton *btnCleanup = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnPauseDownload = nullptr;
    QPushButton *btnResumeDownload = nullptr;
    QPushButton *btnCancelHighlighted = nullptr;
    QPushButton *btnRemoveItem = nullptr;
    QPushButton *btnItemProperties = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *OpenPlaythefile1 = nullptr;
    QAction *Clearselected1 = nullptr;
    QAction *Cancelselected1 = nullptr;
    QAction *Resumeselected1 = nullptr;
    QAction *Pauseselected1 = nullptr;
    QAction *Selectall1 = nullptr;
    QAction *AddaURL1 = nullptr;
    QAction *Itemproperties1 = nullptr;

    // The item data roles of a row's progress bar (in its "Progress" cell).
    static constexpr int BarPositionRole = Qt::UserRole + 1;
    static constexpr int BarVisibleRole = Qt::UserRole + 2;
    // Set on a row (its status cell) once its transfer's completion was taken.
    static constexpr int CompletionTakenRole = Qt::UserRole + 3;
    // A row's validator of its partial file (TBSCB::Validator, in its URL cell): a QString, or
    // nothing when unknown. A resume gives it to the engine; the in-progress line keeps it. An
    // empty one (the server named none) puts kCannotResumeNotice on the row (its cells' tool
    // tips, a warning sign before the file name).
    static constexpr int ValidatorRole = Qt::UserRole + 4;

    // --- The rows.
    // The first row whose URL column equals `url` exactly; null when none.
    QTreeWidgetItem *RowForURL(const QString &url) const;
    QString RowText(QTreeWidgetItem *row, int column) const;

    // --- The commands on the selected rows and the states of their buttons.
    void UpdateDLButtonStates();
    void btnPauseDownloadClick(QObject *Sender);
    void btnResumeDownloadClick(QObject *Sender);
    void btnCancelHighlightedClick(QObject *Sender);
    void btnRemoveItemClick(QObject *Sender);
    void btnSelectAllClick(QObject *Sender);
    void btnItemPropertiesClick(QObject *Sender);
    void btnOpenDLFolderClick(QObject *Sender);
    void btnRunOpenClick(QObject *Sender);
    void btnTurnOffDLMgrClick(QObject *Sender);
    // The default folder and the two options.
    void btnChangeDefaultSaveFolderClick(QObject *Sender);
    void cbDLAlwaysShowSaveAsClick(QObject *Sender);
    void cbAskUserIfWantsToOpenClick(QObject *Sender);
    // Shows the default download folder in lblDefaultSaveFolder ("Desktop" for the desktop).
    void ShowDefaultFolderInLabel();
    // The manager's switch texts: the status label and the switch button follow it.
    void SetManagerSwitchTexts(bool enabled, bool formWording);

    // --- The engine's events.
    void IEDownload1Progress(TBSCB *Sender, qint64 ulProgress, qint64 ulProgressMax, quint32 ulStatusCode,
                             const QString &szStatusText, const QString &ElapsedTime, const QString &Speed,
                             const QString &EstimatedTime);
    void IEDownload1Complete(TBSCB *Sender, QBuffer *Stream, quint32 Result);
    void IEDownload1Resume(TBSCB *Sender, const QString &Filename, quint32 &Action);
    void IEDownload1Data(TBSCB *Sender, QByteArray &block);
    bool IEDownload1SaveDialog(TBSCB *Sender, const QString &proposal, const QString &defaultExt, QString &chosen);
    // An error row for a transfer that has no row.
    void GoWriteAnErrorLine(TBSCB *Sender, const QString &Text);
    // Opens or plays a file (also the Open/Play command); asks whether to open a finished one.
    void OpenOrPlayFileCauseUserAskedToThatsWhy(const QString &Folder, const QString &Name);
    void AskUserAboutOpeningFile(const QString &Folder, const QString &Name);

    // --- The unfinished downloads (fdip.dat in the user's data folder).
    TDLInProgressList InProgressList;
    void SaveOrUpdateDLsInProgressList(const TDLInProgressRec &rec);
    void RemoveFromDLsInProgressList(const QString &FileName, const QString &URL, const QString &Folder);
    void AddThePausedDownloadToTheDownloadListView(const TDLInProgressRec &rec);
    // Loads the list at the window's first showing and restores its downloads as paused rows.
    void LoadInProgressListOnce();

    // Flashes the window's task-bar entry when it is visible but not in front (or minimised).
    void FlashTheTaskBarButton(int count);

    QString sFileNameBeingBuilt; // the file name made by the last start

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void FormCreate();
    // The window became the active one: the main window shows inactive and no modal is up.
    void NoteWindowActivated();
    // After one of this window's own dialogs closed: as NoteWindowActivated.
    void NoteOwnDialogClosed();
    void BuildControls();
    void ConnectControls();
    QTreeWidgetItem *AddRow(const QStringList &texts);
    void SetCell(QTreeWidgetItem *row, int column, const QString &text);
    void SetBar(QTreeWidgetItem *row, int position, bool visible);
    int BarPosition(QTreeWidgetItem *row) const;
    QList<QTreeWidgetItem *> SelectedRowsTopDown() const;
    // The engine's latest transfer of a row (a resumed row's running one, not its stopped ones).
    TBSCB *TransferOfRow(QTreeWidgetItem *row) const;
    // Stops a transfer: aborted, no completion report, its file closed.
    static void StopTransfer(TBSCB *transfer);
    void DeleteRow(QTreeWidgetItem *row);
    TDLInProgressRec RecordOfRow(QTreeWidgetItem *row, const QString &status) const;
    static std::optional<QString> ValidatorOfRow(QTreeWidgetItem *row);
    static void SetValidatorOfRow(QTreeWidgetItem *row, const std::optional<QString> &validator);
    // The done steps of a row: 100 %, the file's size, its line gone, "Done".
    void MarkRowDone(QTreeWidgetItem *row);
    void AfterDownload(QTreeWidgetItem *row);
    QString DefaultFolder() const;
    QString RowFolderAndName(QTreeWidgetItem *row) const;

    TIEDownload *m_engine = nullptr;
    bool m_shownOnce = false;
};
