#pragma once

#include "foundation/peer.h"
#include "groups/autosaveschedule.h"
#include "groups/groupscontrols.h"
#include "groups/groupsport.h"
#include "groups/qgpicker.h"
#include "groups/qgsearchdialog.h"
#include "groups/tabsetdialogs.h"
#include "groups/undoring.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QAction;
class QMenu;
class QObject;
class QTimer;
class QWidget;
class TGroupsWindowServices;
class QCheckBox;
class QComboBox;
class QLineEdit;
struct TTabFacts;
class TQGroupLauncher;
class TQuickGroupStore;
class TTabPanel;
class TUndoRestorers;
class TUndoRing;
class TFavouritesPort;
class TFloatingPanelsPort;
class TLayoutPort;
class QTreeWidgetItem;
class TMasterTimerPort;
class TNavigationPort;
class TNewsPort;
class TTabSlotsPort;
class TWindowHost;
struct TRunState;
struct TSlotTable;

// QuickGroups, tabsets and sessions: the QuickGroup lists and dialogs, the per-layer session
// autosave and recovery, the session launcher and the undo ring.
class TGroupsModule : public TGroupsPort
{
public:
    // `slistSessionIconFiles` (the icon file of each session icon index), `iFeuxTopHeight` (the
    // title bar's height) and `bMultiOverlayMoved` (the user dragged the batch-load overlay) are
    // the window's own; the peers are the window's owning pointers.
    TGroupsModule(TWindowHost &window, TRunState &run, TSlotTable &slotTable, const QStringList &slistSessionIconFiles,
                  const int &iFeuxTopHeight, bool &bMultiOverlayMoved, TPeer<TMasterTimerPort> masterTimer,
                  TPeer<TTabSlotsPort> tabSlots, TPeer<TNavigationPort> navigation, TPeer<TFavouritesPort> favourites,
                  TPeer<TNewsPort> news, TPeer<TFloatingPanelsPort> floatingPanels, TPeer<TLayoutPort> layout);
    ~TGroupsModule();

    // --- What the window and the other modules ask and tell.
    // The window's controls, handed over once the window has built them.
    void TakeWindowControls(const TGroupsControls &controls) { Controls = controls; }
    const TGroupsControls &WindowControls() const { return Controls; }
    // The start values the window's creation sets: the QuickGroups list is read when first
    // needed; layers 1..3 write their sessions at the first autosave.
    void TakeStartValues();
    void MarkLayerSessionForAutosave(int layer, bool write = true) override;
    bool LayerSessionDirty(int layer) const override;
    // The QuickGroups list is read from its files again when next needed.
    void ReloadQuickGroupsWhenNeeded() { bQuickGroupsLoadPending = true; }
    bool QuickGroupsLoadPending() const { return bQuickGroupsLoadPending; }
    // The checked rows of the group list and of the page list.
    int CheckedQGroupsCount() const { return iCheckedQGroupsCount; }
    int CheckedQGItemsCount() const { return iCheckedQGItemsCount; }
    // The QuickGroup dialogs; null while not made.
    TfrmEditTabsetMaster *EditTabsetMasterDialog() const { return frmEditTabsetMaster; }
    TfrmAddTabsetMaster *AddTabsetMasterDialog() const { return frmAddTabsetMaster; }
    TfrmEditTabsetDetail *EditTabsetDetailDialog() const { return frmEditTabsetDetail; }
    bool AutosaveHeldForStart() const { return bAutosaveHeldForStart; }
    bool IncludeURLsInQGSearch() const { return bIncludeURLsInQGSearch; }
    // The QuickGroups page's search box and its "Include URLs in search"; null before the page.
    QLineEdit *SearchBox() const;
    QCheckBox *IncludeURLsInSearchBox() const;

    // --- The user's QuickGroup files and undo ring, made on first use (the user's folders are
    // known only once the start-up has run).
    TQuickGroupStore &Store();
    TUndoRing &UndoRing();
    TUndoRestorers &Restorers();

    // --- The QuickGroup lists and dialogs.
    void ResetCheckedQGroupsTracking();
    // One page of a batch launch has loaded (`all`: the batch is over); the loading overlay
    // hides when none is left.
    void GoDecrementMultiPageCountAndHideOverlayFormAsNeeded(bool all) override;
    void ResetCheckedQGItemsTracking();
    // Creates the two QuickGroup dialogs when they do not exist yet.
    void CreateQuickGroupDialogsIfNeeded();
    // Loads the QuickGroup categories and list on first use, or again when
    // bQuickGroupsLoadPending is set.
    void CheckAndLoadQuickGroups1stTimeIfNeededProc();
    // Copies each layer's autosaved session file over its previous one (0: all three layers);
    // only the user's primary browser does this, once at its start.
    void MoveNewerAutosaveFilesToOlder(int layer);
    // A further browser window (not the primary) claims its window number, under which it keeps
    // its sessions; `wanted` (from the command line) is the number of an abandoned session the
    // window was started to reopen. Without that number there is nothing to reopen.
    void ClaimSessionWindow(int wanted);
    // A further window closing normally: its sessions become its previous ones (see
    // SessionWindows::EndOwnSessions).
    void EndOwnWindowSessions();
    // Starts a browser window for each abandoned session of lstRescueSessionWindows when the
    // rescue said to reopen them (bRecoverSessionWindowsAtStart).
    void ReopenAbandonedSessionWindows();
    // Reopens the pages of the three layers' session files, each into its layer, and ends on
    // layer 1; the start-up's recovery request (bRecoverSessionsAtStart) is then done.
    void RecoverReloadAutosavedSessions();
    // Opens the QuickGroups of the start-up launch list (slQuickGroupsToLaunch) in order; the
    // start-up's launch request (bLaunchQuickGroupsAtStart) is then done.
    void LoadLaunchQuickGroups();
    // The session launcher (mode 2) or rescue (mode 1) dialog, shown modally with `caption`;
    // returns its modal result (1: reopen the autosaved sessions; mode 1: 4 for the launcher).
    // The launcher's choices set slQuickGroupsToLaunch and bLaunchQuickGroupsAtStart and write
    // its settings to uprf.ini.
    int ShowRestoreSessionDialog(const QString &caption, int mode);
    // The session launcher's settings dialog (caption "Corvalon Launch Settings"), shown modally
    // inside the caller's modal bracket; returns its modal result.
    int ShowLaunchSettingsDialog();
    // --- The main window's shared double-click handler reaches these.
    // Launches the QuickGroup item selected in ListViewItems.
    void LaunchSelectedQuickGroupItem();
    // Loads the QuickGroup highlighted in ListViewQuickGroups.
    void LoadHighlightedQuickGroup();

    // --- The undo list as closing tabs uses it.
    // A closed tab's page for the undo list: at once (`now`) or through the pending queue,
    // which the next timed session autosave writes out.
    void WritePageDeletionToPendingMemoryQueue(TTabPanel *tab, bool now) override;
    // The tabs closed together by a multi-close: their record in dgroups.ini and one kind-3
    // entry.
    void WriteClosedTabGroupToUndoList(const QList<TClosedTab> &tabs) override;
    bool WriteFavButtonToUndoList(const QString &url, const QString &title, int trust, bool rediZevu,
                                  const QString &icon) override;

    // Writes the changed layers' sessions now (`deleteFirst`: the layers are written anew, as
    // after a tab was closed or moved), then refreshes the QuickGroups list.
    void DoStandardQGroupAutosaveCurrentLayer(bool deleteFirst) override;
    // Starts the short autosave delay when a layer's session changed (a tab closed, its icon or
    // page changed) and nothing is closing.
    void GoDoDelayedAutosave() override;
    // The delay ended (also called by tests with their own clock).
    void timerAutosaveEvent();
    void GoFreeTheAutosaveTimer();
    // A delayed autosave is waiting.
    bool AutosaveTimerPending() const override;
    // The start is over (the sessions it rescues are open): a held autosave runs now, once;
    // without one, a layer the start changed gets the delayed autosave any change gets.
    void RunAutosaveHeldForStart();

    // --- The undo button and its menu popupUndoList (newest entry first).
    // A click: the menu, or the quick undo when the press fell into the button's bin.
    void btnUndoBangerClick(QObject *Sender);
    // A press on the undo button at `pos` (button coordinates).
    void btnUndoBangerMouseDown(QObject *Sender, Qt::MouseButton button, const QPoint &pos);
    // One of Undo1 .. Undo30 chosen.
    void UndoItemClick(QObject *Sender);
    void ClearUndoList1Click(QObject *Sender);
    // The screen point the undo menu pops up at.
    QPoint UndoMenuPoint() const;

    // Refills ListViewQuickGroups from the group files (`buildAudit`: the audit list too).
    void LoadExistingQGroupsIntoListView(bool buildAudit);
    // Selects and shows the row of that group (selecting the selected row again re-fires).
    void ScrollIntoViewAndSelectSpecifiedQGroup(const QString &name);
    // The "# Pages" of the list's first row of that caption, -1 when none.
    int ShownPagesOfGroup(const QString &name) const;

    // Opens the tools area on the QuickGroups page, or closes it when it shows the page.
    void btnToggleQGsClick(QObject *Sender);
    void cbCloseQuickGroupManagerOnLaunchClick(QObject *Sender);
    // The launch of the selected group (`fromControl`: a button, key or menu, which may close
    // the panel; the address bar's shortcuts leave it).
    void btnLoadHighlightedQGClick(bool fromControl);
    // A group row became the selected one: its pages fill the page list.
    void ListViewQuickGroupsSelectItem(QTreeWidgetItem *row);
    // A row's check box changed in either list: the tracking, the counts text and the floating
    // launch buttons follow; checked groups and checked pages never stay together.
    void QGRowCheckChanged(QTreeWidgetItem *row, bool inGroupList);
    // The group launch button's and the page launch button's visibility and the page's buttons.
    void ShowOrHideLaunchCheckedButtonBasedOnCriteria();
    void ShowHideLaunchCheckedQGItemsButton();
    void EnableDisableQGItemButtonsAsNeeded();
    void UnCheckAnyCheckedQuickGroupsAndHideLaunchCheckQGButton();
    // Either group dialog is showing: the group and page commands wait for it.
    bool GroupDialogVisible() const;
    bool PostStartupLoading() const; // the second start-up stage runs
    // The new-group dialog, its tab choice preset from the checked tabs.
    void btnAddNewQGClick(QObject *Sender);
    // The properties dialog on the selected group.
    void btnEditHighlightedQGClick(QObject *Sender);
    // The page editor: a new page after the selected page (or the last), or the selected page.
    void btnInsertQGItemClick(QObject *Sender);
    void btnEditQGItemClick(QObject *Sender);
    // Opens the page editor on page row `row` of `group`, to edit it (2) or to insert a page
    // after it (3).
    void OpenPageEditor(int row, int mode, const QString &group);
    // The QuickGroups button's menu, or (from the menu entry) the new-group dialog.
    void btnNewQGroupClick(QObject *Sender);

    // The lists' context menus at a screen point, their entries enabled as the page stands.
    void popupQGTablePopup(const QPoint &globalPos);
    void PopupMenuQGItemsPopup(const QPoint &globalPos);
    // A key pressed in either list: Enter launches the selected row. TRUE when it was used.
    bool QGListKeyPressed(QObject *list, int key, Qt::KeyboardModifiers modifiers);
    // The active tab, all or the checked tabs of the active layer into the selected group.
    void AddcurrenttabtothisQuickGroupClick(QObject *Sender);
    void AddTabsToThisQuickGroupClick(bool checkedOnly);
    // A new group (named by the user) holding the selected page row.
    void StartanewQuickGroupwiththisItem1Click(QObject *Sender);
    // A copy of the selected group under a name the user gives.
    void SaveacopyofthisQuickGroupas1Click(QObject *Sender);
    // The icon chooser for the selected group or page, opened just above its row (groupsicons.cpp).
    void btnChangeQGIconClick(QObject *Sender);
    void btnQGDetailIconChangeClick(QObject *Sender);
    // The icon chosen in the chooser for the selected page (target 2) or group (target 3).
    void QuickGroupIconChosen(int target, const QString &iconFile) override;
    // The favourite button being edited into a group (groupsfavfiling.cpp).
    void FileFavButtonBeingEdited(TFavFiling how) override;
    // --- Links of the page menu (groupsfiling.cpp). The link under the pointer, titled by its
    // text and the page it came from, into a group the user picks.
    void FileLinkIntoChosenQuickGroup(const QString &link, const QString &linkText);
    // The link into the holding tank, titled after the active tab's page.
    void FileLinkIntoHoldingTank(const QString &link);
    // The selected page into another group chosen in the picker.
    void MovetoQuickGroup1Click(QObject *Sender);
    // Lists the pages of all groups whose title (or address, when asked) holds the search text
    // and opens those the user picks in the results.
    void btnGoSearchQGClick(QObject *Sender);
    // The search text changed: the address box shows only with a text, the group list marks
    // the groups whose names hold it.
    void editSearchQGChange();
    // Opens the results (all, or the checked ones) in new tabs as one batch.
    void LoadAllSearchResultsInNewTabs(bool checkedOnly);
    // The page's search bar, made with the page.
    void BuildQuickGroupsSearchBar();
    // --- Dragging on the QuickGroups page (groupsdrag.cpp).
    bool DropTabOnQuickGroupLists(TTabPanel *tab, const QPoint &globalPos) override;
    void LaunchDroppedQuickGroupRow(bool groupRow) override;
    // A page row of the page list let go: before the page row `targetRow` of its own group
    // (a move), on a group row (a copy, with the offer to delete the original), or on the
    // undo button (deleted). A group row let go on the undo button is deleted without asking.
    void DropPageRowOnPageList(int fromRow, int targetRow);
    void DropPageRowOnGroup(int fromRow, QTreeWidgetItem *groupRow);
    void DropRowOnUndoButton(bool groupRow);
    // Puts a notice in the notification panel for a filing command.
    void ShowFilingNotice(const QString &text);
    // --- The tab menu's QuickGroup entries (the active tab's page).
    void AddtothisQuickGroup1Click(QObject *Sender) override;
    void StartNewQuickGroup1Click(QObject *Sender) override;
    void AddToHoldingTank1Click(QObject *Sender) override;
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

    // --- Launching QuickGroups.
    // The address bar's QuickGroup shortcut: every page of the named group, whose row shows
    // `pageCount` pages, as one batch (announced, opened, counted as opened, and the
    // not-enough-tabs notice when the slots ran out).
    bool LaunchQGroupDetailRecs(const QString &groupName, int pageCount) override;
    // Lets the user pick a group in the Select QuickGroup dialog (titled "Corvalon - " +
    // `caption`), with the page title to edit when `withPageTitle`; FALSE when none was chosen.
    bool GetQGNameFromQGList(bool withPageTitle, const QString &caption, QString &groupName,
                             QString &pageTitle) override;

private:
    // --- What the module works through.
    TWindowHost &Window;
    TRunState &Run;
    TSlotTable &Slots;
    TPeer<TMasterTimerPort> MasterTimer;
    TPeer<TTabSlotsPort> TabSlots;
    TPeer<TFloatingPanelsPort> FloatingPanels; // the batch-load overlay and the utility panels
    TPeer<TLayoutPort> Layout; // the tools area the QuickGroups page lives in
    // The window's controls, filled by the window once it has built them.
    TGroupsControls Controls;

    // --- State.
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
    // The QuickGroup dialogs: the two group dialogs are created once the window runs, the page
    // editor on its first use.
    QPointer<TfrmEditTabsetMaster> frmEditTabsetMaster;
    QPointer<TfrmAddTabsetMaster> frmAddTabsetMaster;
    QPointer<TfrmEditTabsetDetail> frmEditTabsetDetail;

    // --- The session autosave: each layer's tabs in "zz session - layer <n>".
    bool bAutosaveRunning = false;
    TAutosaveSchedule AutosaveSchedule;
    QPointer<QTimer> timerAutosave;

    // An autosave asked for while the window was still starting: it is held, not written over
    // the sessions the start may still rescue, and runs once when the start is over.
    bool bAutosaveHeldForStart = false;

    // --- The undo button and its menu.
    bool bUndoHotSpotDown = false; // the last press fell into the button's quick-undo spot
    QPointer<QMenu> popupUndoList;
    QPointer<QAction> ClearUndoList1;
    QPointer<QAction> N7;
    std::array<QPointer<QAction>, 31> Undo {}; // Undo[1..30]
    QPointer<QAction> UndoEmpty1;
    QPointer<QAction> N9;
    QPointer<QAction> HidetheUndoList1;

    // --- The QuickGroups list and its audit.
    bool bLoadingQuickGroups = false; // the list is being loaded: no audit meanwhile

    // --- The QuickGroups page of the tools area (groupspage.cpp).
    QString sSelectedQGName; // the group row selected last
    bool bKeepQGPageOpenOnce = false; // the next opening must not close an open page
    bool bCloseQGManagerOnLaunch = true; // "Close panel on multi-page launches"
    // The page's own controls, made with the page.
    QPointer<QWidget> pnlQGsAndItemsBack;
    QPointer<QWidget> pnlQGItems;
    QPointer<QWidget> btnLoadHighlightedQG;
    QPointer<QWidget> btnDeletedHighlightedQG;
    QPointer<QWidget> btnLaunchQGItemSelected;
    QPointer<QWidget> btnDeleteQGItem;
    QPointer<QWidget> btnLaunchCheckQGs; // shows while group rows are checked
    QPointer<QWidget> btnLaunchCheckQGDetailItems; // shows while page rows are checked

    // --- New and edit of groups and pages (groupsedits.cpp).
    QPointer<QWidget> btnAddNewQG;
    QPointer<QWidget> btnEditHighlightedQG;
    QPointer<QWidget> btnInsertQGItem;
    QPointer<QWidget> btnEditQGItem;
    QPointer<QMenu> popupPlusSign;

    // --- The two lists' menus and keys, and filing tabs and pages into groups (groupsfiling.cpp).
    QPointer<QMenu> popupQGTable;
    QPointer<QMenu> PopupMenuQGItems;

    // The icon chooser's buttons (groupsicons.cpp).
    QPointer<QWidget> btnChangeQGIcon; // "Change Icon" under the group list
    QPointer<QWidget> btnQGDetailIconChange; // "Change Icon" under the page list

    // The Select QuickGroup dialog and the group chosen in it last.
    QPointer<TfrmQGList> frmQGList;
    QString sLastPickedQuickGroup;

    // --- The search of all groups (groupssearch.cpp).
    QPointer<QLineEdit> editSearchQG;
    QPointer<QWidget> btnGoSearchQG;
    QPointer<QCheckBox> chkbxIncludeURLsInSearch; // the page's "Include URLs in search"
    QPointer<TfrmQGSearchResults> frmQGSearchResults;

    // The next group delete asks nothing (a group row dropped on the undo button).
    bool bSkipQGDeleteConfirmOnce = false;

    // "Include URLs in search" (uprf.ini [prf] URnQSch).
    bool bIncludeURLsInQGSearch = true;
    std::array<bool, 4> bLayerSessionDirty { false, true, true, true }; // [1..3]: write at first autosave

    // The module's own parts.
    friend class TGroupsWindowServices;
    class TQGRowDrag;
    class TSearchBoxKeys;
    std::unique_ptr<TGroupsWindowServices> m_services;
    std::unique_ptr<TQGroupLauncher> m_launcher;
    std::unique_ptr<TQuickGroupStore> m_store;
    std::unique_ptr<TUndoRing> m_undoRing;
    std::unique_ptr<TUndoRestorers> m_restorers;
    void MakeUndoMenu();
    // The page's controls around the two lists, made once.
    void BuildQuickGroupsPage();
    // The two lists' context menus and Enter key.
    void ConnectQGListMenusAndKeys();
    // Rows of either list dragged by the mouse.
    void ConnectQGListDrags();
    bool m_pageBuilt = false;
    bool m_syncingChecks = false; // the page itself is changing check boxes
    // The dialogs' handlers.
    void EditTabsetDetailOKClick();
    void GetInfoFromCurrPageClick();
    void TrustChoiceClicked(int choice);
    void EditTabsetMasterSaveClick();
    void EditTabsetMasterAddTabsClick(int mode);
    void AddTabsetSaveClick(bool replace);
    void AddCategoryClick(TTabsetToolWindow *dialog, QComboBox *categories, QWidget *focusAfter);
    // The categories into a dialog's list, `preset` selected (else the first).
    void LoadCategoriesInto(QComboBox *categories, const QString &preset);
    // The window's active tab; FALSE when there is none.
    bool ActiveTabFacts(TTabFacts &facts) const;
    // A tab of the active layer is checked.
    bool AnyTabCheckedOnActiveLayer() const;
    // Shows a question of a dialog and answers TRUE for Yes.
    bool AskYesNo(TTabsetToolWindow *dialog, const QString &title, const QString &text);
    void TellFromDialog(TTabsetToolWindow *dialog, const QString &text, bool warning);
    // Leaves the maximum-workspace view and closes the tools area before a multi-page launch
    // when "Close panel on multi-page launches" is ticked.
    void PrepareWindowForMultiPageLaunch();
    // The counts text in the status bar.
    void ShowCheckedCounts(bool groupsFocused);
    // What the autosave schedule weighs: the dirty layers, a close or batch in progress.
    TAutosaveSchedule::TState AutosaveState() const;
};
