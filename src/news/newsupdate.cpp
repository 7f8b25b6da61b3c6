// Fetching feeds: the update run behind the manual buttons and the page's preview, and the timed
// batch update with its worker thread and its merge on the main thread.
#include "newsmodule.h"

#include "foundation/guardedstep.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "foundation/startupglobals.h"
#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"
#include "mainwindow/windowhost.h"
#include "news/feedfetch.h"
#include "platform/atomicfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

using namespace NewsRules;

namespace {

// These columns run from the display date at 0 to the full date at 7. A preview row fills them by
// these numbers, so the order here must match the list's own columns.
enum HeadlineColumn { kHdDate, kHdHeadline, kHdDescription, kHdPublisher, kHdUrl, kHdStatus, kHdSource, kHdFullDate };
// The column of a feed manager row whose Qt::UserRole data holds the whole feed line. The update
// code reads the line from there and not from the row's visible text.
constexpr int kFdData = 7;
constexpr int kRolePicture = Qt::UserRole + 1;

} // namespace

// Reads the three archives afresh from disk at each call. The braces fill the members by position,
// so the file order here has to stay deleted, saved, read. An update loads them once and
// classifies its stories against that one copy.
TNewsArchives TNewsArchives::Load()
{
    return { NewsReadLines(NewsArchiveFile(QStringLiteral("newsdele.dt"))),
             NewsReadLines(NewsArchiveFile(QStringLiteral("newssave.dt"))),
             NewsReadLines(NewsArchiveFile(QStringLiteral("newsread.dt"))) };
}

// Fetches the feed now chosen in the page's combo as a run of one line. With no combo yet or an
// empty one there is nothing to fetch, and it returns silently.
void TNewsModule::comboXMLURLChange(QObject *Sender)
{
    if (!comboXMLURL || comboXMLURL->count() == 0)
        return;
    // A choice made in the combo itself or through the available-feeds button leaves the story
    // list standing. With another sender the run clears it first.
    const bool keepList = Sender == comboXMLURL || Sender == Controls.btnRSSAvailable;
    UpdateNewsfeedListViewManuallyORPreview(Sender, comboXMLURL->currentText(), false, false, keepList);
}

// Takes the story by value because its status is rewritten here. In preview the story goes
// straight into a headline row and the story list is not touched; otherwise it is classified and,
// if new enough, appended to slistNewsStories as text, to be shown once the run has gone through
// its feeds.
void TNewsModule::recordFetchedStory(TStory story, bool previewMode, bool *unreadFound, int weeks,
                                     const TNewsArchives &archives)
{
    if (previewMode) {
        story.status = QStringLiteral("Preview");
        auto *item = new QTreeWidgetItem(ListViewHeadlines);
        item->setText(kHdDate, story.displayDate);
        item->setText(kHdHeadline, story.headline);
        item->setText(kHdDescription, story.description);
        item->setText(kHdPublisher, story.publisher);
        item->setText(kHdUrl, story.link);
        item->setText(kHdStatus, story.status);
        item->setText(kHdSource, story.source);
        item->setText(kHdFullDate, story.fullDate);
        item->setData(kHdDate, kRolePicture, 7);
        return;
    }
    // Besides giving the answer, this sets the story's status and may remove an older unsaved
    // version from slistNewsStories, so it has to come before the status test and the append.
    const int answer = ClassifyStory(story, slistNewsStories, archives.deleted, archives.saved, archives.read);
    if (story.status == QLatin1String("Unread"))
        *unreadFound = true;
    if (answer == kClassListed || answer == kClassCleared)
        return;
    // Set for a story that is neither listed nor cleared, even when the age test below then keeps
    // it out of the list.
    bStoriesLoaded = true;
    // With weeks at 2 the cutoff lies 14 days back from this moment: a story dated a minute before
    // it is dropped, one dated exactly at it is kept. The cast makes the product 64-bit, as
    // addDays takes it.
    if (!(story.pubDate < Now().addDays(-7 * qint64(weeks))))
        slistNewsStories << StoryLine(story);
}

// Checks that a run may start, sets up its state and starts the first fetch, then returns while
// feeds are still coming in. The caller's `done` is called on a refusal, or by EndUpdateRun when
// the run is over, so a caller may hang its cleanup on it.
void TNewsModule::UpdateNewsfeedListViewManuallyORPreview(QObject *Sender, const QString &feedLine, bool batch,
                                                          bool freshBatch, bool keepList, std::function<void()> done)
{
    // Holds `done` by reference, so it is of use only until `done` is moved into the run below.
    // All refusals therefore come before that point.
    const auto refuse = [&done] {
        if (done)
            done();
    };
    BuildNewsPage();
    // The window goes on while a run fetches: a second run waits for the first to end.
    if (bNewsFetchBusy || m_updateRun) {
        showMessage(QStringLiteral("\r\r") + sNewsUpdateBusyText);
        refuse();
        return;
    }
    if (!FeedFetch::ComputerIsOnlineFunc()) {
        showMessage(QStringLiteral("\r\rComputer is offline.  Please connect to the internet and try again."));
        refuse();
        return;
    }
    // Yes switches the filter off and goes on, No goes on with the filter active, and Cancel gives
    // the update up. A preview does not ask.
    if (!bNewsPreviewMode && !FilterText().isEmpty()) {
        const int answer = MessageDlgCorval(
            QStringLiteral("News Filter Active"),
            QStringLiteral("\rYour News Filter is Active.\r\rWould you like to deactivate the filter before updating?"),
            kGlyphQuestion, kButtonsYesNoCancel, 0, TfrmMessageDlg::Variant::MainWindow);
        if (answer == kResultCancel) {
            refuse();
            return;
        }
        if (answer == kResultYes) {
            chkbxFilterActive->setChecked(false);
            comboFilter->hide();
        }
    }
    // The run's state lives on the heap and in m_updateRun because it must outlast this call: the
    // later steps are entered from fetch callbacks.
    auto run = std::make_unique<TUpdateRun>();
    run->preview = bNewsPreviewMode;
    run->batch = batch;
    run->done = std::move(done);
    // From here on the way out has to lead through EndUpdateRun, which clears this flag, restores
    // the cursor and calls `done`.
    bNewsFetchBusy = true;
    // The busy cursor (the arrow with the hourglass) stays until the run ends.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_updateRun = std::move(run);
    ListViewHeadlines->clear();
    // A single feed clears the story list unless keepList is set. A batch clears it only when it
    // is also fresh: the checked-feeds button passes freshBatch true and starts empty, the
    // all-feeds button passes false and adds to what is listed.
    if (!keepList && (!batch || freshBatch))
        slistNewsStories.clear();
    // Turns true only in the last statement of the step, so an early return, such as a batch with
    // no matching feeds, leaves it false and the run is ended below.
    bool started = false;
    GuardedStep([&] {
        TUpdateRun &r = *m_updateRun;
        if (batch) {
            // The sender alone decides the choice of feeds: this button takes the checked rows,
            // any other sender of a batch takes every row.
            const bool checkedOnly = Sender == btnUpdateCheckFeedsNow;
            for (int i = 0; i < ListViewFeedManager->topLevelItemCount(); ++i) {
                QTreeWidgetItem *row = ListViewFeedManager->topLevelItem(i);
                if (!checkedOnly || row->checkState(0) == Qt::Checked)
                    r.lines << row->data(kFdData, Qt::UserRole).toString();
            }
            if (r.lines.isEmpty()) {
                showMessage(QStringLiteral("\r\rNone of your newsfeeds match your batch update request."));
                return;
            }
            // A preview shows one feed, so a batch of five lines is cut to its first.
            if (r.preview)
                r.lines = r.lines.mid(0, 1);
        } else {
            r.lines << feedLine;
        }
        sNewsSourceFilter.clear();
        // The setting is held to 1..99 weeks: a stored 0 counts as 1, and 150 as 99.
        r.weeks = std::clamp(PrefStore.Read(prf::wAkNwSts), 1, 99);
        // All feeds of the run share this one download file. That works because they are fetched
        // one after the other, and each is read before the next fetch starts.
        r.download = NewsArchiveFile(QStringLiteral("newsfeeds.xml"));
        // A preview does not classify its stories, so it goes without reading the archives.
        r.archives = r.preview ? TNewsArchives {} : TNewsArchives::Load();
        started = true;
    });
    if (!started) {
        EndUpdateRun(false);
        return;
    }
    NextFeedOfUpdateRun();
}

// Works through the lines until one fetch has been started, then returns; FeedOfUpdateRunFetched
// calls it again for the next line. When no line is left it shows the story list and ends the run.
void TNewsModule::NextFeedOfUpdateRun()
{
    bool fetching = false;
    bool stop = false;
    GuardedStep([&] {
        TUpdateRun &r = *m_updateRun;
        while (r.next < r.lines.size()) {
            // The index moves on before the line is tried, so a line that is skipped or fails is
            // not taken up again.
            const QString line = r.lines.at(r.next++);
            // A subscribed feed is fetched from its stored address (the dialog may have changed it);
            // a feed offered by a page from the address in its line.
            TFeedRecord record;
            // Only a feed found in the store with an address that is not blank counts as
            // subscribed. The later steps record check and update times for such feeds alone, so a
            // preview leaves the store as it was.
            r.subscribed = !r.preview && Store().Find(line, &record) && !record.url.trimmed().isEmpty();
            const QString url = r.subscribed ? record.url.trimmed() : SplitFeedLine(line).url;
            r.line = line;
            r.url = url;
            r.domain = ReturnDomainFromURL(url);
            // Set only for the update of a single feed, so that the display after the last feed
            // gets that feed's domain as its source filter. Batches and previews leave it empty.
            sNewsSourceFilter = (!r.batch && !r.preview) ? r.domain : QString();
            if (!FeedFetch::IsFetchableFeedUrl(url)) {
                showMessage(QStringLiteral("\r\rInvalid Newsfeed URL.\r\rURL: ") + url);
                // A bad address ends a single update or a preview, while a batch reports it and
                // goes on to its next line.
                if (!r.batch || r.preview) {
                    stop = true;
                    return;
                }
                continue;
            }
            // The answer comes later; the window goes on meanwhile.
            m_feedFetch = FeedFetch::StartFetchNewsfeedToFile(
                url, r.download, [this](const FeedFetch::TFetchResult &got) { FeedOfUpdateRunFetched(got); });
            fetching = true;
            return;
        }
        // After the last feed.
        if (!r.preview)
            DisplayAndFilterTheStoryListView(FilterText(), false, false, sNewsSourceFilter, 0);
    });
    // A fetch is under way, so the run must stay alive for its callback.
    if (fetching)
        return;
    // The run counts as completed only when nothing stopped it and every line was taken. A run of
    // five broken off at its second line ends with `completed` false.
    EndUpdateRun(!stop && m_updateRun && m_updateRun->next >= m_updateRun->lines.size());
}

void TNewsModule::FeedOfUpdateRunFetched(const FeedFetch::TFetchResult &got)
{
    // The fetch is over; it goes once this answer is handled.
    if (m_feedFetch)
        m_feedFetch.release()->deleteLater();
    // An answer that finds no run any more is dropped, since the state it would work on is gone.
    if (!m_updateRun)
        return;
    bool stop = false;
    GuardedStep([&] {
        TUpdateRun &r = *m_updateRun;
        // The time of a failed fetch is stored for a subscribed feed because the due test counts
        // from the later of last update and last failed check; without it a dead feed would be due
        // again at once. A batch passes over the failure without a message.
        if (!got.ok) {
            if (r.subscribed)
                Store().RecordCheck(r.line, Now());
            if (!r.batch || r.preview) {
                showMessage(QStringLiteral("\rError updating newsfeed.\r\rPossible causes:\r\r  - Internet connection "
                                           "is off-line\r  - Newsfeed server is not responding\r  - Newsfeed URL is "
                                           "not valid"));
                stop = true;
            }
            // This leaves only the guarded step; whether the run ends or goes on is decided below
            // by `stop`.
            return;
        }
        const TFeedScan scan =
            ScanFeedDocument(DecodeFeedBytes(readWholeFile(r.download)), r.domain, Now(),
                             [](const QString &t) { return ReplaceHTMLFormattedCharsFunc(t, sInterfaceFontName); });
        if (scan.atom) {
            // No stories came: the feed is not marked as updated, and the user learns why.
            if (r.subscribed)
                Store().RecordCheck(r.line, Now());
            if (!r.batch || r.preview) {
                showMessage(AtomFeedNotReadText(r.url));
                stop = true;
            }
            return;
        }
        for (const TStory &story : scan.items)
            recordFetchedStory(story, r.preview, &r.unreadFound, r.weeks, r.archives);
        if (!r.preview) {
            // The flag belongs to the run and is not reset between feeds, so after one feed with
            // unread stories the button pictures are changed for each later feed read as well.
            if (r.unreadFound)
                ChangebtnNewsPics(100);
            if (r.subscribed)
                UpdateFeedWithNewUpdateTime(r.line);
        } else {
            // The flag is set before the call. Column 0 is the date column, so the preview rows
            // are put in order by date.
            bSortFromCode = true;
            ListViewColumnClick(0);
            setItemsLabel(QStringLiteral("Preview items loaded: ") +
                          QString::number(ListViewHeadlines->topLevelItemCount()));
        }
    });
    if (stop) {
        EndUpdateRun(false);
        return;
    }
    // Reached also when a batch's feed failed or its step was broken off, so one bad feed does not
    // hold up the others. After a single feed this call finds no line left and finishes the run.
    NextFeedOfUpdateRun();
}

// The one way a run ends. `completed` decides only whether a headline is selected; the cleanup and
// the `done` callback happen either way.
void TNewsModule::EndUpdateRun(bool completed)
{
    // The run is moved out first, so that m_updateRun is empty and the busy flag clear by the time
    // `done` runs, and `done` finds the module ready for another update.
    std::unique_ptr<TUpdateRun> run = std::move(m_updateRun);
    m_feedFetch.reset();
    bNewsFetchBusy = false;
    // With no run there is no busy cursor of ours to take back: each restore has to pair with the
    // one override made at the start.
    if (!run)
        return;
    QApplication::restoreOverrideCursor();
    GuardedStep([&] {
        if (run->preview) {
            const int n = comboXMLURL->count();
            lblNumFeeds->setText(QStringLiteral("(") + QString::number(n) +
                                 (n == 1 ? QStringLiteral(" feed available)") : QStringLiteral(" feeds available)")));
        }
        if (completed)
            SelectFirstHeadlineOrClearNewsPane();
    });
    // Called last and outside the guarded step, so the caller hears of the end even if the labels
    // or the selection failed.
    if (run->done)
        run->done();
}

// --- The manual update buttons.

void TNewsModule::RunManualNewsUpdate(const std::function<void(std::function<void()>)> &update, bool selectFirst)
{
    if (NewsUpdateBusy()) {
        showMessage(QStringLiteral("\r\r") + sNewsUpdateBusyText);
        return;
    }
    if (MasterTimer)
        MasterTimer->ShowNotifyPanel(true, 3, 1, QStringLiteral("Checking for newsfeed updates..."));
    // This state covers the whole update, manual or timed, while bNewsFetchBusy covers a run's
    // fetching alone. A preview from the combo sets only the latter.
    SetNewsUpdateBusy(true);
    // The end of the update, once its run is over (the run may be over at once); it runs once.
    auto ended = std::make_shared<bool>(false);
    // Copies of this function travel with the run, so the `ended` mark is shared by pointer:
    // whichever copy is called first does the work and the rest return at once.
    const std::function<void()> finish = [this, ended, selectFirst] {
        if (*ended)
            return;
        *ended = true;
        GuardedStep([&] {
            setItemsLabel(QStringLiteral("Stories loaded: ") + QString::number(ListViewHeadlines->topLevelItemCount()));
            if (selectFirst)
                SelectFirstHeadlineOrClearNewsPane();
        });
        SetNewsUpdateBusy(false);
        if (MasterTimer)
            MasterTimer->ShowNotifyPanel(false, 3, 9, QString());
    };
    // Tells a normal return of `update`, after which the run calls `finish` itself, from a failure
    // on the way, after which nobody else might.
    bool handedOver = false;
    GuardedStep([&] {
        update(finish);
        handedOver = true;
    });
    // A failure before the run took its end ends the update here.
    if (!handedOver)
        finish();
}

void TNewsModule::ShowAllUnsavedStories()
{
    // Signals are blocked so that checking the button from code does not set off its handlers
    // while the update is being prepared.
    rbShowStatusAll->blockSignals(true);
    rbShowStatusAll->setChecked(true);
    rbShowStatusAll->blockSignals(false);
}

void TNewsModule::btnUpdateHighlightedClick(QObject *Sender)
{
    BuildNewsPage();
    const QList<QTreeWidgetItem *> rows = ListViewFeedManager->selectedItems();
    if (rows.isEmpty()) {
        showMessage(QStringLiteral("\r\r  Please select a newsfeed to update."));
        return;
    }
    if (rows.size() > 1) {
        showMessage(QStringLiteral("\r\r  Please select only one newsfeed to update."));
        return;
    }
    // The lambda may capture the selected rows by reference because RunManualNewsUpdate calls it
    // before returning. The feed line is copied out as text, so the later fetch does not depend on
    // the row.
    RunManualNewsUpdate([&](std::function<void()> finish) {
        SwitchNewsReaderMode(1, true);
        ShowAllUnsavedStories();
        UpdateNewsfeedListViewManuallyORPreview(Sender, rows.first()->data(kFdData, Qt::UserRole).toString().trimmed(),
                                                false, false, false, std::move(finish));
    });
}

void TNewsModule::btnUpdateCheckFeedsNowClick(QObject *Sender)
{
    BuildNewsPage();
    if (ListViewFeedManager->topLevelItemCount() == 0) {
        showMessage(QStringLiteral("\r\r    You are not subscribed to any newsfeeds."));
        return;
    }
    RunManualNewsUpdate([&](std::function<void()> finish) {
        sNewsSourceFilter.clear();
        ShowAllUnsavedStories();
        // The sender is passed through because it is what limits the batch to checked rows.
        UpdateNewsfeedListViewManuallyORPreview(Sender, QString(), true, true, false, std::move(finish));
    });
}

void TNewsModule::btnUpdateFeedsNowClick(QObject *Sender)
{
    BuildNewsPage();
    if (ListViewFeedManager->topLevelItemCount() == 0) {
        showMessage(QStringLiteral("\r\r    You are not subscribed to any newsfeeds."));
        return;
    }
    RunManualNewsUpdate(
        [&](std::function<void()> finish) {
            sNewsSourceFilter.clear();
            ShowAllUnsavedStories();
            UpdateNewsfeedListViewManuallyORPreview(Sender, QString(), true, false, false, std::move(finish));
        },
        true);
}

// --- The batch update.

void TNewsModule::Check4AndPerformNewsUpdatesDue()
{
    BuildNewsPage();
    if (!FeedFetch::ComputerIsOnlineFunc()) {
        setItemsLabel(QStringLiteral("Couldn't update (offline)"));
        return;
    }
    // A batch object still held means an earlier worker has not been merged yet, so no second one
    // is started beside it.
    if (NewsUpdateBusy() || m_batch)
        return;
    if (MasterTimer)
        MasterTimer->ShowNotifyPanel(true, 3, 1, QStringLiteral("Checking for newsfeed updates..."));
    setItemsLabel(QStringLiteral("Auto-update in progress..."));
    SetNewsUpdateBusy(true);
    bool started = false;
    GuardedStep([&] {
        const QDateTime now = Now();
        std::vector<TNewsUpdThrx::TDueFeed> due;
        for (const TFeedRecord &r : Store().Load()) {
            // A feed stored without an interval is treated as daily.
            const QString freq = r.updFreq.isEmpty() ? QStringLiteral("24 hours") : r.updFreq;
            if (!IsFeedDue(r.lastUpdate, r.lastCheck, freq, now))
                continue;
            const QString url = r.url.trimmed().isEmpty() ? SplitFeedLine(r.feedLine).url : r.url.trimmed();
            due.push_back({ r.feedLine, url });
        }
        if (due.empty())
            return;
        // The name carries the time to the second: 5 March 2024, 14:07:09 gives
        // newsupd030524140709. The merge builds both file names from this member, so it must not
        // change while a batch is out.
        sNewsUpdListName = QStringLiteral("newsupd") + QLocale::c().toString(now, QStringLiteral("MMddyyHHmmss"));
        QStringList lines;
        // The lines are copied out here because `due` is moved into the worker below.
        for (const auto &d : due)
            lines << d.feedLine;
        if (!NewsWriteLines(NewsArchiveFile(sNewsUpdListName), lines))
            return;
        const int weeks = std::clamp(PrefStore.Read(prf::wAkNwSts), 1, 99);
        m_batch = new TNewsUpdThrx(sUserKvdatDir, sNewsUpdListName, std::move(due), weeks);
        ExecuteTheBatchNewsUpdateThread();
        // ExecuteTheBatchNewsUpdateThread sets m_batch back to null when the thread does not
        // start, so the pointer tells whether a merge will follow.
        started = m_batch != nullptr;
    });
    sNewsSourceFilter.clear();
    // Nothing was due, the list file could not be written or the thread did not start: no merge
    // will come, so the busy state and the panel are undone here.
    if (!started) {
        SetNewsUpdateBusy(false);
        setItemsLabel(QStringLiteral("Stories loaded: ") + QString::number(ListViewHeadlines->topLevelItemCount()));
        if (MasterTimer)
            MasterTimer->ShowNotifyPanel(false, 3, 9, QString());
    }
}

void TNewsModule::ExecuteTheBatchNewsUpdateThread()
{
    if (!m_batch)
        return;
    // The merge runs on the main thread once the worker has reported.
    QObject::connect(
        m_batch, &TNewsUpdThrx::BatchDone, &Window.Window(),
        [this](bool storiesFound, const QStringList &fetched, const QStringList &failed) {
            UpdateNewsMatrixFromThread(storiesFound, fetched, failed);
        },
        Qt::QueuedConnection);
    m_batch->start(QThread::NormalPriority);
    // A very short batch may already have finished, so only a thread that is neither running nor
    // finished counts as not started.
    if (!m_batch->isRunning() && !m_batch->isFinished()) {
        delete m_batch;
        m_batch = nullptr;
    }
}

// Merges the worker's results into the story list. Feed times are stored first, then the result
// file is read and classified, and the files and the busy state are cleared at the end, also when
// there were no stories.
void TNewsModule::UpdateNewsMatrixFromThread(bool storiesFound, const QStringList &fetched, const QStringList &failed)
{
    // A fetch by hand is filling the headline list: the merge waits until it is done.
    if (bNewsFetchBusy) {
        // Tries again after 200 ms with copies of the report. The update stays marked as busy
        // meanwhile, so no other batch can start and change the list name.
        QTimer::singleShot(200, &Window.Window(), [this, storiesFound, fetched, failed] {
            UpdateNewsMatrixFromThread(storiesFound, fetched, failed);
        });
        return;
    }
    const QString listFile = NewsArchiveFile(sNewsUpdListName);
    const QString resultFile = listFile + QStringLiteral(".upd");
    m_batch = nullptr;
    GuardedStep([&] {
        if (MasterTimer)
            MasterTimer->ShowNotifyPanel(false, 3, 9, QString());
        // Every feed fetched counts as checked now, with new stories or none; a feed that failed
        // waits for its interval before the next try.
        for (const QString &line : fetched)
            UpdateFeedWithNewUpdateTime(line);
        const QDateTime now = Now();
        for (const QString &line : failed)
            Store().RecordCheck(line, now);
        if (!storiesFound) {
            setItemsLabel(QStringLiteral("Stories loaded: ") + QString::number(ListViewHeadlines->topLevelItemCount()));
            return;
        }
        // Loaded now and not when the batch began, so stories saved, read or deleted while the
        // worker ran are classified by their present state.
        const TNewsArchives archives = TNewsArchives::Load();
        bool newStories = false;
        for (const QString &line : NewsReadLines(resultFile)) {
            QString feedLine;
            TStory story;
            // A line with fewer than nine fields, as a cut-off write would leave, is passed over.
            if (!ParseResultLine(line, &feedLine, &story))
                continue;
            // Stories appended in earlier rounds are already in slistNewsStories, so each line is
            // also compared with those from the same batch.
            const int answer = ClassifyStory(story, slistNewsStories, archives.deleted, archives.saved, archives.read);
            if (answer == kClassListed || answer == kClassCleared)
                continue;
            bStoriesLoaded = true;
            slistNewsStories << StoryLine(story);
            if (story.status == QLatin1String("Unread"))
                newStories = true;
        }
        // The list is shown anew only when an unread story was added. That redraw leaves preview
        // mode first and uses no source filter, as the stories may come from several feeds.
        if (newStories) {
            ChangebtnNewsPics(100);
            if (bNewsPreviewMode)
                SwitchNewsReaderMode(1, true);
            DisplayAndFilterTheStoryListView(FilterText(), false, false, QString(), 0);
        } else {
            setItemsLabel(QStringLiteral("Stories loaded: ") + QString::number(ListViewHeadlines->topLevelItemCount()));
        }
    });
    // Whatever happened above, the batch is over: its files go and the next update may run.
    sNewsSourceFilter.clear();
    QFile::remove(resultFile);
    QFile::remove(listFile);
    SetNewsUpdateBusy(false);
    SelectFirstHeadlineOrClearNewsPane();
}
