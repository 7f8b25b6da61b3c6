#pragma once

#include "news/feedstore.h"
#include "news/newscontrols.h"
#include "news/newsport.h"
#include "news/newsrules.h"
#include "news/newsupdatethread.h"

#include "foundation/layoutport.h"
#include "foundation/peer.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>

#include <functional>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QObject;
class QPoint;
class QPushButton;
class QRadioButton;
class QTextBrowser;
class QTabWidget;
class QToolButton;
class QLCDNumber;
class TImage;
class TSpinButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TfrmAddRSS;
namespace FeedFetch {
class TFeedFetch;
struct TFetchResult;
} // namespace FeedFetch
class TMasterTimerPort;
class TNavigationPort;
class TNewsPreviewView;
class TPrefStore;
class TTabSlotsPort;
class TWindowHost;
struct TRunState;
struct TSlotTable;

// Newsfeeds and reminders: the feed list and its batch update, the story lists and the
// headline list, and the InfoCenter clock, calendar, alarm and reminders. The newsfeed schedule
// and the reminder alarm's time and remaining time are kept with the master timer's state.
// The news archives in the data folder (newsread.dt, newssave.dt, newsdele.dt, newsfilter.dt):
// one line per entry, read whole (a missing file is empty) and written whole with CR LF.
QString NewsArchiveFile(const QString &name);
QStringList NewsReadLines(const QString &path);
bool NewsWriteLines(const QString &path, const QStringList &lines);

// The three story archives as a fetch classifies against them.
struct TNewsArchives
{
    QStringList deleted;
    QStringList saved;
    QStringList read;
    static TNewsArchives Load();
};

class TNewsModule : public TNewsPort, private TNewsPageControls
{
public:
    // `iControlPanelMode` is the window's control-panel size mode (1 to 3). `infoCenterBuilt` runs
    // each time more of the InfoCenter's controls have been made (its status bar panels with the
    // window, the page when it is first needed), so that the window can take them.
    TNewsModule(TWindowHost &window, TRunState &run, TSlotTable &slotTable, TPrefStore &prefStore,
                const int &iControlPanelMode, TPeer<TLayoutPort> layout, TPeer<TNavigationPort> navigation,
                TPeer<TMasterTimerPort> masterTimer, TPeer<TTabSlotsPort> tabSlots,
                std::function<void()> infoCenterBuilt);
    ~TNewsModule();

    // --- What the window and the other modules ask and tell.
    // The window's controls, handed over once the window has built them.
    void TakeWindowControls(const TNewsControls &controls) { Controls = controls; }
    // The clock the batch and the fetches stamp by (the master timer's in a window), and the
    // player of notification sounds (the media player's).
    void TakeClock(std::function<QDateTime()> now) { Now = std::move(now); }
    void TakeNotifySoundPlayer(std::function<void(const QString &)> play) { PlayNotifySound = std::move(play); }
    // The start values the window's creation sets: no news mode yet, the headline lists sorted
    // by no column (ascending once sorted), the reminder notice last shown a day ago.
    void TakeStartValues();
    // The Newsfeeds button's hints: no new stories, new stories arrived.
    void SetNewsfeedsButtonHints(const QString &normal, const QString &arrived);
    // The preferences "launch newsfeed stories in a new tab" and "... in Cautious mode".
    void SetLaunchNewsfeedInNewTab(bool on) { bLaunchNewsfeedInNewTab = on; }
    void SetNewsfeedInCautious(bool on) { bNewsfeedInCautious = on; }
    // The reader's mode (-1 before the page was first opened), and whether it previews feeds
    // rather than reads the subscribed ones.
    int NewsMode() const { return iNewsMode; }
    bool NewsPreviewMode() const { return bNewsPreviewMode; }
    // An update run is filling the headline list; the text a second run is refused with.
    bool NewsFetchBusy() const { return bNewsFetchBusy; }
    const QString &NewsUpdateBusyText() const { return sNewsUpdateBusyText; }
    // The story list: one story line per story.
    const QStringList &NewsStories() const { return slistNewsStories; }
    // The headline lists' start sort orders (`list` 0 to 2) and sort columns (0 to 3).
    bool HeadlineSortAscending(int list) const { return bHeadlineSortAscending.at(size_t(list)); }
    int HeadlineSortColumn(int list) const { return iHeadlineSortColumn.at(size_t(list)); }
    // The controls the module made: the InfoCenter's and the Newsfeeds page's.
    const TNewsPageControls &PageControls() const { return *this; }

    // The busy flag of manual and timed updates (kept with the master timer's state).
    bool NewsUpdateBusy() const;
    void SetNewsUpdateBusy(bool busy);

    // The new-story signal on the Newsfeeds button: state 1 the normal picture, any other the
    // arrived picture (not while the Newsfeeds page shows open).
    void ChangebtnNewsPics(int state);
    // Sorts the headline list by a column as a click on its header does (Sender: the headline
    // list; the feed manager sorts through FeedManagerColumnClick).
    void ListViewColumnClick(int column);
    // The tools area switched to the Newsfeeds page.
    void NewsfeedsPageShown();
    void FeedManagerColumnClick(int column);

    // Shows the clock-time controls of the reminder and hides the countdown ones.
    void ShowClockModeControls();
    // The reverse.
    void ShowCountdownModeControls();

    // --- The InfoCenter: clock, calendar and the reminder alarm.
    // The status bar's reminder, clock and alarm panels, made with the window.
    void BuildInfoCenterStatusPanels();
    // The page itself, made the first time it is opened or its alarm is used.
    void BuildInfoCenterPage();
    void btnCalendarClockClick(QObject *Sender); // the Info button: as btnInfoCenterClick
    void btnInfoCenterClick(QObject *Sender); // the tools area on the InfoCenter page
    void btnSetReminderClick(QObject *Sender);
    void btnArmAlarmClick(QObject *Sender); // no sender: the window hides, no question
    void btnSnoozeClick(QObject *Sender);
    void pnlAlarmClick(QObject *Sender);
    void rbClockTimeClick(QObject *Sender);
    void rbCountdownClick(QObject *Sender);
    void spinSnoozeUpClick(QObject *Sender);
    void spinSnoozeDownClick(QObject *Sender);
    void spinMinsFromNowUpClick(QObject *Sender);
    void spinMinsFromNowDownClick(QObject *Sender);
    void editMinsFromNowChange();
    void btnSaveReminderMsgClick(QObject *Sender);
    void btnTextAudibleClick(QObject *Sender);
    void btnShowTodayClick(QObject *Sender);
    void cbAlarmAudibleClick(QObject *Sender);
    void cbHideInfoCenterOnArmClick(QObject *Sender);
    void cbShowClockCalendarClick(QObject *Sender);
    void cbShowReminderStatusPanelClick(QObject *Sender);
    // Sets the reminder alarm and its buttons back after it rang (mode 1) or was cancelled.
    void ResetReminderAlarmToStart(int mode);
    bool AlarmArmed() const;

    // --- The feed list (feeds.ini).
    TFeedStore Store() const;
    // The newsfeed-details dialog, prefilled with a feed's name and address (`blank`: empty);
    // Save stores the feed in the feed list.
    void ShowAddRSSFeedForm(bool blank, const QString &name, const QString &url) override;
    void btnSubscribeClick(QObject *Sender);
    void btnEditFeedClick(QObject *Sender);
    void EditFeedProc(QObject *Sender, const QString &feedLine);
    void btnDeleteFeedClick(QObject *Sender);
    void LoadFeedsFromINI() override;
    void UpdateFeedWithNewUpdateTime(const QString &feedLine);
    bool FeedManagerHasItems();
    void btnCheckAllClick(QObject *Sender);
    void btnUncheckAllClick(QObject *Sender);
    TfrmAddRSS *frmAddRSS() const { return m_frmAddRSS.get(); }

    // --- Fetching and the headline list.
    void btnNewsfeedsClick(QObject *Sender) override;
    void btnRSSAvailableClick(QObject *Sender);
    void comboXMLURLChange(QObject *Sender);
    void btnUpdateHighlightedClick(QObject *Sender);
    void btnUpdateCheckFeedsNowClick(QObject *Sender);
    void btnUpdateFeedsNowClick(QObject *Sender);
    // The update run: it fetches its feeds one after the other without the window waiting for
    // them and fills the headline list as each answer comes; `done` runs once when the run is
    // over, whichever way it ended (also when it did not start). A run while another fills the
    // headline list is refused with the busy text.
    void UpdateNewsfeedListViewManuallyORPreview(QObject *Sender, const QString &feedLine, bool batch, bool freshBatch,
                                                 bool keepList, std::function<void()> done = {});
    void SwitchNewsReaderMode(int mode, bool clear);
    void btnChangeNewsModeClick(QObject *Sender);
    void ClearTheRSSStoriesAndNewsfeedPalette();
    void SelectFirstHeadlineOrClearNewsPane();
    void rbShowStatusVariousClick(QObject *Sender);
    void DisplayAndFilterTheStoryListView(const QString &filter, bool includeSaved, bool includeRead,
                                          const QString &publisher, int mode);
    bool LoadHeadlinesAndFilterNOClearFromStrListFunc(const QStringList &lines, const QString &filter, bool unreadOnly);
    bool LoadRemainingArchiveStoriesIntoGlobalListFunc(bool includeSaved, bool includeRead, const QString &publisher,
                                                       bool readOnlyView);
    void ShowSavedStoryItems(QObject *Sender);
    void chkbxFilterActiveClick(QObject *Sender);
    void comboFilterEnter();
    void InitializeNewsFilterCombo();
    void SetNewsfeedSelectedItemOnlyButtonsOnOff();
    void ListViewHeadlinesSelectItem();
    void LaunchStory(const QString &link);
    // A headline dragged out of the list and let go at a screen point: on a tab's page glyph or
    // browser it loads into that tab, on the add-tab panel into a new tab; the story is then
    // marked read. Links that are not web addresses are refused. TRUE when a tab took it.
    bool DropStoryAt(QTreeWidgetItem *item, const QPoint &globalPos);
    void btnOpenNewsfeedStoryInTabClick(QObject *Sender);
    int SaveStoryViewLineFunc(int kind);
    bool MarkStoryAsReadFunc(bool markRead);
    void btnClear1Click(QObject *Sender);
    void spineditNewsWeeksChange(int value);
    // Removes from the read and deleted story archives every story older than `days` days.
    void PruneNewsArchives(int days);
    QString FilterText() const; // the filter's text while the filter is on, else empty

    // --- The batch update.
    void Check4AndPerformNewsUpdatesDue();
    void ExecuteTheBatchNewsUpdateThread();
    // The merge of a batch, on the main thread: the feeds fetched and those that failed.
    void UpdateNewsMatrixFromThread(bool storiesFound, const QStringList &fetched, const QStringList &failed);
    bool BatchRunning() const { return m_batch != nullptr; }

    // --- The Newsfeeds page's controls, made on first use.
    void BuildNewsPage();

private:
    // --- What the module works through.
    TWindowHost &Window;
    TRunState &Run;
    TSlotTable &Slots;
    TPrefStore &PrefStore;
    const int &iControlPanelMode;
    TPeer<TLayoutPort> Layout;
    TPeer<TNavigationPort> Navigation;
    TPeer<TMasterTimerPort> MasterTimer;
    TPeer<TTabSlotsPort> TabSlots; // takes headlines dragged onto a tab or the add-tab panel
    // The window's controls, filled by the window once it has built them.
    TNewsControls Controls;

    // The Newsfeeds button's hints: no new stories, new stories arrived.
    QString sNewsfeedsHint;
    QString sNewsArrivedHint;

    int iNewsMode = -1;
    std::array<bool, 3> bHeadlineSortAscending { true, true, true };
    std::array<int, 4> iHeadlineSortColumn { -1, -1, -1, -1 };
    QDateTime dReminderLastShown; // when the reminder notice last showed
    QStringList slistNewsStories; // the story list: one story line per story
    bool bNewsfeedInCautious = false; // [prf] LaNfCautMd
    bool bLaunchNewsfeedInNewTab = true; // [prf] LaNfdNTb

    // --- News state.
    const QString sNewsUpdateBusyText = QStringLiteral("Newsfeed update already in progress, please retry later.");
    bool bNewsPreviewMode = false;
    bool bNewsFetchBusy = false;
    bool bStoriesLoaded = false;
    QString sNewsSourceFilter;
    int iNewsViewChoice = 0;
    bool bSortFromCode = false;
    bool bSortAscHeadlines = true;
    int iSortColHeadlines = 0;
    bool bSortAscFeeds = true;
    int iSortColFeeds = 0;
    QString sNewsUpdListName; // the batch's list file name (in the data folder)
    // The time the batch and the fetches stamp: the master timer's clock in a window.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    // Plays a sound file once without waiting (the media player's).
    std::function<void(const QString &)> PlayNotifySound;

    // The pane's mode (1 reader, 2 preview), then the feeds from feeds.ini while the list is empty.
    void SwitchModeAndLoadFeeds(int mode);
    void SortHeadlinesByFirstColumn();
    // The manual updates: refused while an update runs, with the notice and busy flag around it.
    // `update` starts the run and hands it the end of the update, which the run calls once done;
    // `selectFirst` selects the first headline after the count of stories is shown.
    void RunManualNewsUpdate(const std::function<void(std::function<void()>)> &update, bool selectFirst = false);
    // The update run between its fetches.
    struct TUpdateRun
    {
        QStringList lines; // the feed lines to fetch, in their order
        qsizetype next = 0; // the next of them
        bool batch = false;
        bool preview = false;
        bool unreadFound = false;
        int weeks = 1;
        QString download; // newsfeeds.xml
        TNewsArchives archives;
        // The feed being fetched.
        QString line;
        QString url;
        QString domain;
        bool subscribed = false;
        std::function<void()> done;
    };
    std::unique_ptr<TUpdateRun> m_updateRun;
    std::unique_ptr<FeedFetch::TFeedFetch> m_feedFetch;
    void NextFeedOfUpdateRun();
    void FeedOfUpdateRunFetched(const FeedFetch::TFetchResult &got);
    void EndUpdateRun(bool completed);
    void ShowAllUnsavedStories();
    void showMessage(const QString &text);
    void setItemsLabel(const QString &text);
    void addHeadline(const NewsRules::TStory &story);
    NewsRules::TStory storyOfItem(const QTreeWidgetItem *item) const;
    QString dataDir() const;
    bool newsPageOpen(int minHeight) const;
    void showStoryInPreview(const NewsRules::TStory &story);
    void recordFetchedStory(NewsRules::TStory story, bool previewMode, bool *unreadFound, int weeks,
                            const TNewsArchives &archives);

    std::unique_ptr<TfrmAddRSS> m_frmAddRSS;
    QPointer<TNewsUpdThrx> m_batch;
    bool m_pageBuilt = false;
    bool m_showingByCommand = false; // btnNewsfeedsClick is switching the tools area to the page
    bool m_infoBuilt = false;
    bool m_statusPanelsBuilt = false;
    std::function<void()> m_infoCenterBuilt;
    bool m_newsOwnNavigation = false;
};
