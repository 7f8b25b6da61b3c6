#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>

class QObject;
class QWidget;
class TTabPanel;
class TfrmBrowser;

// QuickGroups, tabsets and sessions: the QuickGroup lists and dialogs, the per-layer session
// autosave and recovery, the session launcher and the undo ring.
class TGroupsModule
{
public:
    explicit TGroupsModule(TfrmBrowser &browser);
    TfrmBrowser &Browser;

    // --- State.
    std::array<bool, 4> bLayerSessionDirty { false, true, true, true }; // [1..3]: write at first autosave
    bool bQuickGroupsLoadPending = true; // the QuickGroups list is read from its files when needed
    // The QuickGroup working lists.
    QStringList slistQuickGroupNames;
    QStringList slistQuickGroupDetail;
    // Check tracking of the two QuickGroup list views.
    int iCheckedQGroupsCount = 0;
    int iPrevCheckedQGroupsCount = 0;
    bool bQGroupJustChecked = false;
    int iQGroupJustCheckedRow = 0;
    int iCheckedQGItemsCount = 0;
    int iPrevCheckedQGItemsCount = 0;
    bool bQGItemJustChecked = false;
    int iQGItemJustCheckedRow = 0;
    // The QuickGroup dialogs, created once the window runs.
    QPointer<QWidget> frmEditTabsetMaster;
    QPointer<QWidget> frmAddTabsetMaster;

    void ResetCheckedQGroupsTracking();
    // One page of a batch launch has loaded (`all`: the batch is over); the loading overlay
    // hides when none is left.
    void GoDecrementMultiPageCountAndHideOverlayFormAsNeeded(bool all);
    void ResetCheckedQGItemsTracking();
    // Creates the two QuickGroup dialogs when they do not exist yet.
    void CreateQuickGroupDialogsIfNeeded();
    // Loads the QuickGroup categories and list on first use, or again when
    // bQuickGroupsLoadPending is set.
    void CheckAndLoadQuickGroups1stTimeIfNeededProc();
    // Copies each layer's autosaved session file over its previous one (0: all three layers).
    void MoveNewerAutosaveFilesToOlder(int layer);
    // Reopens the pages of the three layers' session files.
    void RecoverReloadAutosavedSessions();
    // Opens the QuickGroups of the pending launch list (slQuickGroupsToLaunch).
    void LoadLaunchQuickGroups();
    // The session launcher (mode 2) or rescue (mode 1) dialog, shown modally with `caption`;
    // returns its modal result (1: reopen the autosaved sessions).
    int ShowRestoreSessionDialog(const QString &caption, int mode);
    // The session launcher's settings dialog (caption "Corvalon Launch Settings"), shown modally
    // inside the caller's modal bracket; returns its modal result.
    int ShowLaunchSettingsDialog();
    // --- The main window's shared double-click handler reaches these.
    // Launches the QuickGroup item selected in ListViewItems.
    void LaunchSelectedQuickGroupItem();
    // Loads the QuickGroup highlighted in ListViewQuickGroups.
    void LoadHighlightedQuickGroup();

    // --- The undo list and the session autosave as closing tabs uses them.
    // A closed tab's page for the undo list: at once (`now`) or through the pending queue.
    void WritePageDeletionToPendingMemoryQueue(TTabPanel *tab, bool now);
    // An entry of the master undo list (kind 3: a group of tabs, with its line count).
    void WriteToMasterUndoList(int kind, const QString &caption, int count);
    // Writes the active layer's session now (`onlyIfDirty`: only when it changed).
    void DoStandardQGroupAutosaveCurrentLayer(bool onlyIfDirty);
    // Starts the short autosave delay when a layer's session changed (a tab closed, its icon or
    // page changed) and nothing is closing.
    void GoDoDelayedAutosave();

    // --- Handlers of the main window's controls for work not built yet: each announces itself
    // as a stand-in (foundation/standin.h) and does nothing more.
    void btnNewQGroupClick(QObject *Sender); // a new QuickGroup from the open tabs
    void btnToggleQGsClick(QObject *Sender); // the QuickGroup manager
    void btnUndoBangerClick(QObject *Sender); // the undo ring
    void cbCloseQuickGroupManagerOnLaunchClick(QObject *Sender); // the QuickGroup manager closes on launch
    // --- The tab menu's QuickGroup entries (the active tab's page).
    void AddtothisQuickGroup1Click(QObject *Sender);
    void StartNewQuickGroup1Click(QObject *Sender);
    void AddToHoldingTank1Click(QObject *Sender);
    // --- Work the master timer's tick hands to this module.
    // Puts back QuickGroups whose files were emptied (every 60 s and after a batch).
    void AuditQuickGroupsAndRestoreZeroedGroupsIfAny();
    // Lays out the QuickGroups page for the current panel sizes.
    void GoSizeQGControls();
    // Selects the QuickGroup of that caption in the group list, or highlights the first group
    // when the caption is empty or not found.
    void SelectQuickGroupOrFirst(const QString &caption);
    // The QuickGroup buttons' enabled states after the list changed.
    void RefreshQuickGroupButtonStates();

    // --- The QuickGroup commands the keyboard shortcuts run (not built yet: each announces
    // itself as a stand-in and does nothing more).
    void btnAddToHoldingTankClick(QObject *Sender); // the active tab's page into the holding tank
    void btnOpenQGClick(QObject *Sender); // the tools area on the QuickGroups page
    void btnDeleteQGItemClick(QObject *Sender); // delete the selected pages of a group
    void btnDeletedHighlightedQGClick(QObject *Sender); // delete the highlighted group
    void FileallcheckedtabsintoanexistingQuickGroup1Click(QObject *Sender); // checked tabs into a group
    void btnLoadCheckedQuickGroupsClick(QObject *Sender); // open the checked groups
    void btnLaunchQGItemsCheckedClick(QObject *Sender); // open the checked pages of a group
    void CreateanewTabsetusingthistab1Click(QObject *Sender); // a new group from the active tab
    void FilethistabintoanexistingQuickGroup1Click(QObject *Sender); // the active tab into a group
    // The QuickGroups search box editSearchQG takes the focus; FALSE when it could not.
    bool FocusEditSearchQG();

    // --- What the address bar's QuickGroup shortcuts use (not built yet: each announces itself
    // as a stand-in). Opens every page of the named group (pageCount pages); lets the user pick
    // a group, FALSE when none was chosen.
    void LaunchQGroupDetailRecs(const QString &groupName, int pageCount);
    bool GetQGNameFromQGList(bool withPageTitle, const QString &caption, QString &groupName, QString &pageTitle);
};
