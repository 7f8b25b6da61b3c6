#pragma once

#include "searchengines.h"

#include <QDateTime>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <QButtonGroup>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QString>

#include <Qt>
#include <functional>
#include <optional>

#include "addressbar.h"
#include "favourites/favouritesport.h"
#include "favouritescontrols.h"
#include "historylists.h"

#include "foundation/backgroundload.h"
#include "foundation/basiccontrols.h"
#include "foundation/layoutport.h"
#include "foundation/peer.h"
#include "foundation/transparentcontrols.h"

#include <array>
#include <memory>

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPixmap;
class TImage;
class TPanel;
class QListWidgetItem;
class TTabPanel;
class QWidget;
class QMenu;
class QObject;
class TEmbeddedWB;
class THistoryDropDown;
class TFavIB;
class TfrmAddrBarShortcuts;
class TFloatingPanelsPort;
class TGroupsPort;
class TMasterTimerPort;
class TNavigationPort;
class TPicturesPort;
class TPrefsSnapshot;
class TPrefStore;
class TProtectionPort;
class TTabSlotsPort;
class TWindowHost;
struct TRunState;
struct TSlotTable;

// Favourites, address bar, search and history: the favourite buttons, the address bar and its
// shortcuts, the search box and search shelf, and the history lists.
//
// The search box's mode (iUSearchMode, bFindTextMode) is kept with the master timer's state,
// and bFavButtonsLoaded and the favourite buttons' idle colour iFavButtonColor with the shared
// controls' host (the main window).
class TFavouritesModule : public TFavouritesPort
{
public:
    TFavouritesModule(TWindowHost &window, TRunState &run, TSlotTable &slotTable, TPrefsSnapshot &prf,
                      TPrefStore &prefStore, TFavouritesWindowValues shared, TPeer<TMasterTimerPort> masterTimer,
                      TPeer<TTabSlotsPort> tabSlots, TPeer<TNavigationPort> navigation, TPeer<TGroupsPort> groups,
                      TPeer<TProtectionPort> protection, TPeer<TPicturesPort> pictures, TPeer<TLayoutPort> layout,
                      TPeer<TFloatingPanelsPort> floatingPanels);
    ~TFavouritesModule();
    TWindowHost &Window;
    TRunState &Run; // where the window is in its life
    TSlotTable &Slots; // the active tab and its page
    TPrefsSnapshot &Prf; // the window's preference values
    TPrefStore &PrefStore; // the user's settings file
    TFavouritesWindowValues Shared; // the window's values shared with other parts of it
    TPeer<TMasterTimerPort> MasterTimer;
    TPeer<TTabSlotsPort> TabSlots;
    TPeer<TNavigationPort> Navigation;
    TPeer<TGroupsPort> Groups;
    TPeer<TProtectionPort> Protection;
    TPeer<TPicturesPort> Pictures;
    TPeer<TLayoutPort> Layout;
    TPeer<TFloatingPanelsPort> FloatingPanels; // the utility panels
    // The window's controls, filled once the window has built them.
    TFavouritesControls Controls;
    // The favourite-button switch's hints, for the bar shown and hidden.
    QString sShowFavButtonsHint;
    QString sHideFavButtonsHint;

    // --- The history drop-down, its popup, the session history and the history button's menu
    // (historydropdown.h). Bound to the window's controls once they exist.
    std::unique_ptr<THistoryDropDown> History;
    void BindHistoryDropDown();

    // --- State.
    int iSearchBoxWidthReserve = 59;
    bool bFavButtonsOnAtStart = false; // the bar is switched on in the settings ([prf] fvbtshhi)
    bool bFavButtonsPermaVis = false; // the bar is permanently visible
    int iHistListSelected = -1; // the selected entry of the history list
    qint64 dwAddressBarFocusTick = 0; // the last focus request of the address bar

    // The three history lists of the user's data folder, each into its list box (a missing file
    // leaves its list as it is). The files are read and the visited and typed lists sorted on a
    // thread of their own, so the start-up does not wait for long lists; each list box takes its
    // list when it has been read, a slice at a time (FillLoadedHistoryList), keeping the lines
    // recorded meanwhile.
    void LoadHistoryListsFromFiles(const QString &kvdatDir);
    // The same load, held until the start is over (StartHeldHistoryListsLoad, called at the end
    // of the start's second stage): reading and sorting long lists takes a processor for
    // seconds, which the first page's load needs. Anything that waits for the lists before
    // (WaitForHistoryLists) starts the load itself.
    void HoldHistoryListsLoad(const QString &kvdatDir);
    void StartHeldHistoryListsLoad();
    static bool LoadHistoryList(QListWidget *list, const QString &fileName);
    // Blocks until the lists being loaded are in their list boxes: before a list is trimmed,
    // saved, cleared or added to as a whole, so no line of its file is lost.
    void WaitForHistoryLists();
    // Puts the lines read from a list's file into its list box, which may already hold lines
    // recorded since the start (newer than the file's). Chronological: the recorded lines stay
    // on top, the file's follow. Visited and typed (`lines` sorted): a recorded line whose
    // address the file already has only gives that line its picture, the others go where the
    // order puts them.
    static void TakeLoadedHistoryList(QListWidget *list, const QStringList &lines, int kind);
    // The second half of it: `list` holds the file's `lines`, and the `recorded` items (taken
    // out before, owned from now on by the list or deleted) join them.
    static void JoinRecordedHistoryLines(QListWidget *list, const QStringList &lines, int kind,
                                         const QList<QListWidgetItem *> &recorded);
    // The same as TakeLoadedHistoryList, in slices of kHistoryFillSlice lines, one slice a pass
    // of the event loop, so that long lists do not hold the window's thread for a second. The
    // lines the list held come out at once and join the file's lines after its last slice; a
    // page recorded meanwhile joins them the same way (RecordPageInHistoryLists). Whatever
    // reads, shows or changes a list as a whole finishes the fill first (FinishHistoryListFill).
    void FillLoadedHistoryList(QListWidget *list, QStringList lines, int kind);
    // Puts every line still waiting into its list box now; TRUE when one was waiting.
    bool FinishHistoryListFill();
    bool HistoryFillPending() const { return !HistoryFills.isEmpty(); }
    TBackgroundLoad<HistoryLists::LoadedLists> HistoryLoad;
    // Trims one list by age: trailing blank lines go, and every line whose recording time lies
    // more than `maxDays` whole days from now (either way). `bracketDate` selects the
    // chronological form, where the time stands at the line's start; a line whose time cannot be
    // read stays. The other lines keep their order and pictures.
    void RemoveExpiredHistoryLines(QListWidget *list, int maxDays, bool bracketDate);
    // The trim itself, against the time `now`. It takes the lines out from the end and puts the
    // kept ones back, so a list of many expired lines costs one pass, not one shift per line.
    static void TrimExpiredHistoryLines(QListWidget *list, int maxDays, bool bracketDate, const QDateTime &now);
    // Writes lists to their files in the user's data folder: `which` 1 visited, 2 typed,
    // 3 chronological, 5 all three. Only the user's primary instance writes; a list whose file
    // cannot be written is skipped and the next is still written.
    void SaveHistoryListsToFiles(int which);
    // The history step of a completed page of `tab`: the page goes into the visited list once,
    // into the typed list once when the tab's navigation was typed, and always at the top of the
    // chronological list. A line already there only takes the new picture index. `title` is
    // the page's cleaned title; `pdf` and `picture` name what the address points at; `iconIndex`
    // is the tab's site icon. Clears the tab's typed-navigation mark.
    void RecordPageInHistoryLists(TTabPanel *tab, const QString &url, const QString &title, bool pdf, bool picture,
                                  int iconIndex) override;
    // Sorts a visited or typed list into its order (HistoryLists::LineSortsBefore); lines that
    // compare equal keep their order.
    static void SortHistoryList(QListWidget *list);
    // Adds a line to a visited or typed list where that order puts it.
    static void AddHistoryLineSorted(QListWidget *list, QListWidgetItem *item);

    // Sets the favourite-bar switch's look for the control-panel mode: 1 the "off" look
    // (Tag 0), anything else the "on" look (Tag 1); after start-up it also writes
    // [prf] fvbtshhi.
    void ChangebtnFavoriteButtonsONOFFPics(int state);

    void InitializeBuiltInSearchCombo();
    void InitialLoadOfSearchShelfButtons();
    void LoadFavButtonsAndFavPeopleFromINI();
    void ShowUSearchComboAndWebSearchButtons() override;
    // Hides the favourite buttons the tools area would cover and shows the others again.
    void HideOrShowFavButtonsVisAVisPowerTools();
    // The search shelf's engine pictures and the favourite-button factory picture.
    // A release on an engine picture or the search-all picture (the keyboard's Alt+9 releases
    // the search-all picture at (2, 2)).
    void imageWebSearchMouseUp(QObject *Sender, Qt::MouseButton button, const QPoint &at = QPoint(2, 2));
    void imageButtonFactoryClick(QObject *Sender);

    // --- The address bar and its one-character shortcuts (addressbarhandlers.cpp,
    // addrbarshortcutsform.cpp).
    // The handlers of editAddress (through an event filter) and btnGo, connected once the
    // window's controls exist; the three history lists go into the drop-down pnlURLSearch.
    void ConnectAddressBar();
    void editAddressKeyDown(int key, Qt::KeyboardModifiers shift);
    void editAddressKeyUp(int key, Qt::KeyboardModifiers shift);
    void editAddressMouseUp(Qt::MouseButton button);
    void editAddressEnter();
    void editAddressExit();
    // The Go button (and Ctrl+Enter through the keyboard hook).
    void btnGoClick();
    void StartAddressEditingProc(bool stopLoading);
    // Carries out a shortcut typed into the address bar: empty, a QuickGroup key, or the script
    // address it ran; a web shortcut has put its address into the address bar.
    QString ApplyAddressBarShortcutFunc();
    QString GetTabURLOfSlotFunc(int slot) const;
    // Text typed into the address bar that cannot be an address (AddressBar::IsSearchText) is
    // searched with the search box's engine (slot 1): in the active tab, or with `nextFreeTab`
    // in the next free tab at the toolbar's trust level. FALSE when the text is to be navigated
    // as an address (or slot 1 has no engine); nothing is done then.
    bool SearchFromAddressBar(const QString &text, bool nextFreeTab);
    // The history list in use: the first of the three marked visible (nullptr for none).
    QListWidget *CurrentHistoryList() const;
    void PositionAndShowURLSearchPanel();
    void ShowURLSearchListForHistoryType(bool sizeOnly, QListWidget *list, int historyType, bool keepOpen);
    void HideURLSearchPanel();
    bool URLSearchPanelShown() const;
    void ResetEditAddressToFormerAddress();
    bool bAddressClickArmed = false;
    int iLastSelectAllLength = 0;
    bool bAddressFocusKeyPending = false; // Alt+D focused the address bar; the next key-up only clears it
    bool bHistListUpdating = false; // the drop-down was opened from the keyboard: no auto-hide
    bool bStopLoadingOnAddrBarInteraction = true; // [prf] "StpLodOnAdBInt"

    // The shortcut table as last applied (stored in [ABSCts] of the user's settings); the
    // dialog edits its own copy, so edits not applied never reach the lookup.
    AddressBar::TShortcutTable ShortcutTable;
    bool bShortcutTableLoaded = false;
    void LoadShortcutTableFromINI();
    const AddressBar::TShortcutTable &Shortcuts();
    // The settings button, the QuickGroups page's button and the menu entry: the dialog.
    void btnAddrBarShortcutSettingsClick();
    TfrmAddrBarShortcuts *AddrBarShortcutsForm();
    std::unique_ptr<TfrmAddrBarShortcuts> frmAddrBarShortcuts;
    // Launches a QuickGroup shortcut's group by its name.
    void LaunchShortcutQuickGroup(const QString &groupName);
    std::unique_ptr<QObject> addressBarEvents;
    // --- End of the address bar block.

    // --- Handlers of the main window's controls.
    void btnFavoriteButtonsONOFFClick(QObject *Sender); // the favourite buttons bar on or off
    void btnFavsClick(QObject *Sender); // the favourites menu
    void btnHistoryClick(QObject *Sender); // the history lists
    void btnHistoryTypeClick(QObject *Sender); // which history list shows
    void btnOpenURLListClick(QObject *Sender); // the typed-address list
    // The visual history's buttons and their pictures forgotten (the privacy cleanup).
    void ResetVisHistButtonsAndVars();
    void chkbxIncludeURLsInSearchClick(QObject *Sender); // search the addresses too
    // The tab menu's " Add Tab Page to IE Favorites...": the active tab's page as a favourite.
    void AddthistabtoyourIEFavorites1Click(QObject *Sender) override;
    // The favourites application command of the main window: the favourites menu FavoritesMenu1.
    void PopupFavoritesMenu1();
    // --- Work the master timer's tick hands to this module.
    // The favourite buttons of the bar, in order (the tick fades their hover colour).
    QList<TFavIB *> FavouriteButtons();
    // The hover over the bar's on/off switch, and the bar's auto-hide after a hover.
    void FavOnOffHover();
    void FavButtonsAutoHide();
    // --- Operations the shared controls reach through the main window.
    // The address bar's text, and emptying it with the default page icon (image 0 of the site
    // icons) beside it.
    QString AddressBarText() const;
    void ClearAddressBarAndShowDefaultIcon() override;
    // The address bar's width for the width of the middle of its frame and the feed button.
    void ChangeEditAddressWidthProcPerbtnRSSVisibility(int width, bool rssVisible) override;
    // The favourite buttons' check boxes follow the on and off flags.
    void ShowHideFavButtonsChecksForOnOffFlags(bool show) override;
    // The favourite-button bar as ShowHideFavButtonsChecksForOnOffFlags last left it, and whether
    // a hover over its on/off button brought it up.
    bool bFavBarShown = false;
    bool bFavButtonsShownByHover = false;
    // The icon chooser's list: refilled from the user's icon folder; empty or not.
    void ClearAndReloadGFXIconSelector();
    bool IsGFXIconSelectEmpty() const;
    // The drag handle and the arrow of a favourite button: relocate it, or open its menu.
    void FavButtonPanelMouseDown(QObject *sender, Qt::MouseButton button);
    // The undo of a deleted button wrote its section [Fav<number>] of bopt.ini: the button is
    // made from it and shown (its RediZevu switch is not in the section).
    void ShowRestoredFavButton(int number, bool rediZevu) override;

    // --- The favourite buttons (favbuttons.cpp): the slots FavIB[1..100], their sections in
    // bopt.ini, making them from a drop on the factory, moving and deleting them, their icons,
    // their options panel and menu, and showing and hiding them.
    std::array<QPointer<TFavIB>, 101> FavIB {}; // [1..100]
    QPointer<TFavIB> pFavButtonBeingEdited; // the button the options panel shows
    QString sPendingFavButtonIconFile; // the icon the options panel stores on Save
    // The icons shown on buttons, by file name ("def_ico" first): each file is read once.
    QStringList slistUserIconMasterFiles;
    QList<QPixmap> ilistUserIconMaster;
    // The options panel, the icon chooser panel and the menu's entries; made by
    // BuildFavButtonPanels.
    QPointer<TPanel> pnlFavBtnOpts;
    QPointer<TPanel> pnlIconSelect;
    QPointer<QLineEdit> editPageTitle;
    QPointer<QLineEdit> editPageURL;
    QPointer<TTrRadioGroup> rgButtonTrustLevel;
    QPointer<TImage> imageFavTrust;
    QPointer<TImage> imageShowPageIcon;
    // Makes the panels and the menu entries and hands the panels to the window's shared record.
    void BuildFavButtonPanels();
    QString BoptPath() const;
    // Saves one button's section (see FavButtonRules::SavedPlace for `keepQuad`) and anchors it
    // to its corner.
    void SaveFavButtonPositionAndValues(TFavIB *favButton, bool keepQuad);
    // The first empty slot 1..100 whose section is not in use either; 0 when none is. Loads the
    // stored buttons first, so no stored button's number is handed out again.
    int GetNextAvailFavButton();
    void SetFavButtonHints(TFavIB *favButton);
    // Makes a button in slot n (not placed, hidden).
    TFavIB *CreateFavButton(int n);
    // Keeps the buttons anchored to their corners when the window's size changes.
    void ReanchorFavButtons(const QSize &oldSize, const QSize &newSize);
    std::unique_ptr<QObject> favWindowWatch;
    QSize szFavWindow;
    // Drops on the factory.
    bool ButtonFactoryDragOver(QObject *Source) const;
    QWidget *ButtonFactory() const override;
    void ButtonFactoryDragDrop(QObject *Sender, QObject *Source, int X, int Y) override;
    bool FavButtonBeingEdited(QString &url, QString &title, int &trustLevel, bool &rediZevu,
                              QString &icon) const override;
    void DeleteFavButtonBeingEdited() override;
    void HideFavButtonOptionsPanel() override;
    // The menu "Convert..." pops up (made on first use).
    QPointer<QMenu> popupFavButtonConversions;
    // A move with the drag handle ended: the trash can, snapping, the save.
    void FinishFavButtonMove(TFavIB *favButton);
    QPointer<QObject> favMoveWatch;
    bool FavButtonMoveActive() const { return !favMoveWatch.isNull(); }
    // Deletes a button with its undo record.
    void WriteToUndoAndDeleteFavButton(TFavIB *favButton);
    void btnDeleteFavButtonClick(QObject *Sender);
    void btnAssimilateClick(QObject *Sender);
    // Icons.
    void LoadUserIconIntoFavButton(TFavIB *favButton, const QString &iconFile);
    QPixmap FavIconPicture(const QString &iconFile);
    void LoadUserIconIntoFavButtonProperties(const QString &iconFile);
    bool SaveThisIconToTheCustomIconList(const QString &iconFile);
    // The options panel and the menu.
    void GoAssignGlobalActiveFavButtonBasedOnPopupComponent(QObject *component);
    void ShowFavButtonOptionsPanelForAppropriateButtonAtAppropriateLocation();
    void FavoriteButtonPopMenuChoice(QObject *Sender, QObject *component);
    void btnSaveButtonChangesClick(QObject *Sender);
    void btnCloseQuickPageSettingsPanelClick(QObject *Sender);
    void btnChangePageIconClick(QObject *Sender);
    void rgButtonTrustLevelClick(int item);
    void ShowTrustPicture(int item);
    void AddCurrentPageIconToCustomIconList();
    // Showing and hiding.
    void SetFavButtonsPermaVis(bool bOn);
    void btnFavoriteButtonsONOFFMouseMove(const QPoint &local);
    // The icon chooser.
    void GFXIconSelectMouseDown(Qt::MouseButton button);
    void GFXIconSelectKeyDown(int key);
    void GFXIconSelectMouseMove(const QPoint &globalPos);
    QPoint ptLastSelectorMouse;
    QPointer<QObject> iconSelectWatch;
    // The favourites menu: link files of the user's own favourites folder.
    QString FavoritesFolder() const;
    void FavoritesMenu1URLSelected(const QString &url);
    QPointer<QMenu> popupFavorites;
    // The favourites menu for a page outside the tabs (a mini browser window's), at `at`: its
    // first item files `page` (named `title` unless the user renames it), a chosen favourite
    // goes to `open`.
    void PopupFavoritesMenuForPage(const QString &page, const QString &title, const QPoint &at,
                                   const std::function<void(const QString &)> &open);
    // Files `url` as a favourite in the favourites folder, asking for its name (`title` first).
    void AddPageToFavorites(const QString &url, const QString &title);
    void RebuildFavoritesMenu();
    bool bFavoritesMenuCreated = false;
    // While the menu serves a page outside the tabs: that page and where its choice goes.
    struct TFavoritesMenuPage
    {
        QString page;
        QString title;
        std::function<void(const QString &)> open;
    };
    std::optional<TFavoritesMenuPage> m_menuPage;

    // --- The address command the keyboard shortcuts run (addressbarhandlers.cpp).
    // Carries out the user's one-character shortcut `c` (Shift+Ctrl+c, or a QuickGroup key from
    // the address bar); FALSE when `c` is none.
    bool GoIfAddressIsSingleCharShortcut(QChar c);

    // --- The search box, its engines and the search shelf (searchbox.cpp).
    // A key released in the search box, or sent by an engine's picture (Sender imageWebSearch1
    // .. imageWebSearch8 with Enter: the search box's text with that engine), or with no Sender
    // for a pending look-up. The single entry of every search.
    void comboUSearchKeyUp(QObject *Sender, int key);
    // The engine slots 1..8 (entry 0 unused); slot 1 also serves the search box.
    std::array<SearchEngines::TSearchEngine, 9> SearchEngineSlots;
    // Terms the page menus and the word tool leave for the next search with no sender.
    SearchEngines::TPendingLookups PendingLookups;
    QString sLastSearchBoxText = QString::fromLatin1(SearchEngines::kNoLastSearch);
    int iSearchShelfSlotInUse = 1; // the slot clicked, customised or run by search-all
    bool bSearchAllRunning = false; // search-all's request of slot iSearchShelfSlotInUse is under way
    bool bCtxSearchTabPending = false; // the tab about to open comes from the page menu's web search
    bool bSearchSelectorLoaded = false; // the engine selector's list is filled (once per process)
    QMenu *popupSearchOpts = nullptr; // the search box's right-click menu
    // Watches the search box's line and the selector list; it goes with the module, so that the
    // window's own teardown (which still moves the focus) no longer reaches the module.
    std::unique_ptr<QObject> searchControlsWatcher;
    // The opener asks whether a blank active tab may take the request: during search-all only
    // the request of slot 1 may.
    bool SearchMayReuseBlankTab() const override;
    // Enters the box text into the search history (searchcrit.dt) and its drop-down list.
    void LoadOrReinitTheSearchComboAsNeeded() override;
    // The drop-down's choice: the clear item asks to clear the history.
    void comboBuiltInSearchSelect(int index);
    void comboUSearchClick();
    // Reads engine `name`'s definition (install folder first, then the user's) into slot n;
    // FALSE when neither folder holds it (the slot keeps its request parts).
    bool ReadEngineDefinition(int n, const QString &name);
    // Installs the engine of `iconFileName` ("<name>.srch") in the slot's picture, hint and
    // request parts; with bSave also stores it in bopt.ini [SRCH<n>]. FALSE when a step failed.
    bool LoadSearchButtonAndSave(int slot, const QString &iconFileName, bool bSave);
    void LoadIconsIntoGFXSearchSelector();
    void imageWebSearchMouseDown(QObject *Sender, Qt::MouseButton button);
    // The page menu's " Web Search": the selection of `source` (a tab's or the mini browser's
    // page; null: the active tab's) in a new tab. Nothing happens when nothing is selected.
    void Websearchinnewtab1Click(TEmbeddedWB *source);
    // The size items of popupSearchOpts: 123, 221 or 343 pixels.
    void SearchBoxSizeFromPopMenuClick(int width);
    int SearchBoxWidth() const;
    // Connects the search box, the shelf and the selector to their handlers.
    void ConnectSearchControls();
    static QString DefaultEngineName(int slot);
    QWidget *SearchSelectPanel();

private:
    // A list box being filled (FillLoadedHistoryList).
    struct THistoryFill
    {
        QPointer<QListWidget> list;
        QStringList lines; // the file's lines
        int kind = 0;
        qsizetype next = 0; // the first line not yet in the list box
        QList<QListWidgetItem *> recorded; // the lines recorded outside the file, in list order
    };
    QList<THistoryFill> HistoryFills; // in the order they are filled
    THistoryFill *PendingHistoryFill(QListWidget *list);
    std::unique_ptr<QObject> HistoryFillPass; // the passes' timers go with the module
    bool bHistoryFillPassDue = false;
    void fillHistorySlice(int slice);
    static constexpr int kHistoryFillSlice = 10000; // lines a pass, about 10 ms of the thread
    std::optional<QString> sHeldHistoryKvdatDir; // the folder of a load held until the start is over
};
