// The layers' sessions: the delayed autosave, the autosave itself with the refresh of the
// QuickGroups list, the start-up copy to the "previous" files, and the batch page counter that
// holds the autosave back while many pages load.
#include "groupsmodule.h"

#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/mastertimerport.h"
#include "foundation/pagecontrol.h"
#include "foundation/runstate.h"
#include "foundation/sessionwindows.h"
#include "foundation/startupglobals.h"
#include "foundation/userfolders.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupswindowservices.h"
#include "groups/qgroupfile.h"
#include "groups/qgroupstore.h"
#include "groups/undoring.h"
#include "mainwindow/windowhost.h"
#include "platform/atomicfile.h"
#include "platform/processes.h"
#include "slots/tabslotsport.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>

namespace {

qint64 MonotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

constexpr int kSessionRowsPerList = 3;

} // namespace

// --- The delayed autosave.

TAutosaveSchedule::TState TGroupsModule::AutosaveState() const
{
    const TRunState &run = Run;
    TAutosaveSchedule::TState state;
    state.anyLayerDirty = bLayerSessionDirty[1] || bLayerSessionDirty[2] || bLayerSessionDirty[3];
    state.closingWindow = run.bShuttingDown || run.bDestroying;
    state.batchLoading = !run.bMultiLoadComplete;
    state.closingTabs = run.bClosingAllTabs || (MasterTimer && MasterTimer->state.bClosingMultipleTabs);
    state.autosaveRunning = bAutosaveRunning;
    state.leftButtonDown = QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
    return state;
}

void TGroupsModule::GoDoDelayedAutosave()
{
    GuardedStep([&] {
        if (!AutosaveSchedule.Request(MonotonicMs(), AutosaveState()))
            return;
        if (timerAutosave) { // a stopped leftover goes
            timerAutosave->stop();
            timerAutosave->deleteLater();
        }
        timerAutosave = new QTimer(&Window.Window());
        timerAutosave->setObjectName(QStringLiteral("timerAutosave"));
        timerAutosave->setSingleShot(true);
        timerAutosave->setTimerType(Qt::PreciseTimer);
        QObject::connect(timerAutosave, &QTimer::timeout, &Window.Window(), [this] { timerAutosaveEvent(); });
        timerAutosave->start(AutosaveSchedule.Interval());
    });
}

bool TGroupsModule::AutosaveTimerPending() const
{
    return timerAutosave && timerAutosave->isActive();
}

void TGroupsModule::GoFreeTheAutosaveTimer()
{
    AutosaveSchedule.Cancel();
    if (timerAutosave) {
        timerAutosave->stop();
        timerAutosave->deleteLater();
        timerAutosave = nullptr;
    }
}

void TGroupsModule::timerAutosaveEvent()
{
    if (timerAutosave)
        timerAutosave->stop();
    // The timer fired for the moment the schedule set, however early the clock says it is.
    const qint64 now = std::max(MonotonicMs(), AutosaveSchedule.DueAt());
    switch (AutosaveSchedule.Due(now, AutosaveState())) {
    case TAutosaveSchedule::Fire::Wait:
        break; // stopped while the window closes
    case TAutosaveSchedule::Fire::Retry:
        if (timerAutosave)
            timerAutosave->start(AutosaveSchedule.Interval());
        break;
    case TAutosaveSchedule::Fire::Drop:
        GoFreeTheAutosaveTimer();
        break;
    case TAutosaveSchedule::Fire::Save:
        DoStandardQGroupAutosaveCurrentLayer(false); // frees the timer, whatever happens
        // The pages of tabs closed meanwhile reach the undo list.
        GuardedStep([&] { UndoRing().WritePendingPageDeletionsToUndoBangerAndDelFiles(); });
        break;
    }
}

// --- The autosave.

namespace {

// The QuickGroups page is on screen in the tools panel (at least 100 pixels high).
bool QuickGroupsPageShown(const TGroupsControls &c)
{
    return c.pcPowerTools && c.tsQuickGroups && c.pcPowerTools->height() >= 100 &&
        c.pcPowerTools->ActivePage() == c.tsQuickGroups;
}

} // namespace

void TGroupsModule::DoStandardQGroupAutosaveCurrentLayer(bool deleteFirst)
{
    if (Run.bStartingUp) {
        // The session files still hold what the start may rescue: the save waits for the end
        // of the start. The timer goes, so later changes may ask again.
        bAutosaveHeldForStart = true;
        GuardedStep([&] { GoFreeTheAutosaveTimer(); });
        return;
    }
    if (FloatingPanels->MultiLoadOverlayVisible())
        return;
    bAutosaveRunning = true;
    try {
        GuardedStep([&] { GoFreeTheAutosaveTimer(); });
        const bool pageShown = QuickGroupsPageShown(Controls);
        if (TabSlots && TabSlots->TakeSessionRewritePending())
            deleteFirst = true;
        const bool created = Store().SaveCurrentQGroupAs_TrueIfDidntExist(QGroupFile::SessionGroupNameForLayer(1),
                                                                          QString(), QStringLiteral("General"), 0, -1,
                                                                          true, deleteFirst, *m_services);

        bool reloaded = false;
        if (created && !pageShown) {
            LoadExistingQGroupsIntoListView(false);
            reloaded = true;
        }
        bool dirtySessionRow = false;
        if (!reloaded && Controls.ListViewQuickGroups) {
            // The session rows are brought up to date in place.
            QTreeWidget *list = Controls.ListViewQuickGroups;
            list->setUpdatesEnabled(false);
            int met = 0;
            for (int i = 0; i < list->topLevelItemCount() && met < kSessionRowsPerList; ++i) {
                QTreeWidgetItem *row = list->topLevelItem(i);
                int layer = 0;
                for (int n = 1; n <= 3; ++n)
                    if (row->text(0) == QGroupFile::SessionGroupNameForLayer(n))
                        layer = n;
                if (!layer)
                    continue;
                ++met;
                if (bLayerSessionDirty[layer])
                    dirtySessionRow = true;
                if (row == list->currentItem()) {
                    list->setCurrentItem(i > 0 ? list->topLevelItem(i - 1) : nullptr);
                    list->setCurrentItem(row);
                    continue;
                }
                const QString path = Store().TbsPath(row->text(0));
                const QFileInfo file(path);
                if (path.isEmpty() || !file.exists())
                    continue;
                row->setText(2, QGroupFile::FormatSaveTime(file.lastModified()));
                row->setText(3, QString::number(std::max(0, int(QGroupFile::ReadGroupFileLines(path).size()) - 1)));
            }
            list->setUpdatesEnabled(true);
        }
        // (The selected row is kept only while the page is shown, so a reload has none to keep.)
        if (!pageShown && (created || dirtySessionRow) && !reloaded)
            LoadExistingQGroupsIntoListView(false);
    } catch (const std::exception &) { }
    bAutosaveRunning = false;
}

void TGroupsModule::RunAutosaveHeldForStart()
{
    if (Run.bStartingUp)
        return;
    if (bAutosaveHeldForStart) {
        bAutosaveHeldForStart = false;
        DoStandardQGroupAutosaveCurrentLayer(false);
        return;
    }
    // The changes of the start asked for no save (a page whose icon came before the start's end
    // does not ask): a layer they changed is saved now, as any change after the start is.
    GoDoDelayedAutosave();
}

// --- The start-up copy.

void TGroupsModule::MoveNewerAutosaveFilesToOlder(int layer)
{
    for (int n = 1; n <= 3; ++n) {
        if (layer != 0 && layer != n)
            continue;
        GuardedStep([&] {
            const QString session = Store().TbsPath(QGroupFile::SessionGroupNameForLayer(n));
            const QString previous = Store().TbsPath(QGroupFile::PreviousSessionGroupNameForLayer(n));
            bool exists = false;
            bool ok = false;
            const QByteArray bytes = readWholeFile(session, &exists, &ok);
            // The previous file is replaced whole, never deleted first, under its lock as every
            // group file.
            if (exists && ok) {
                FileLock lock(previous);
                writeFileAtomically(previous, bytes, LinkAtTarget::ReplaceLink);
            }
        });
    }
}

// --- The sessions of further browser windows.

void TGroupsModule::ClaimSessionWindow(int wanted)
{
    if (sUserKvdatDir.isEmpty())
        return;
    const int window = SessionWindows::ClaimOwnWindow(sUserKvdatDir, wanted);
    // The session to reopen belongs to a window that runs again, or its number could not be had:
    // this window starts without it.
    if (wanted > 0 && window != wanted)
        bRecoverSessionsAtStart = false;
}

void TGroupsModule::EndOwnWindowSessions()
{
    if (!sUserKvdatDir.isEmpty())
        SessionWindows::EndOwnSessions(sUserKvdatDir);
}

void TGroupsModule::ReopenAbandonedSessionWindows()
{
    if (!bRecoverSessionWindowsAtStart)
        return;
    bRecoverSessionWindowsAtStart = false;
    for (const int window : std::as_const(lstRescueSessionWindows))
        GuardedStep([&] {
            Processes::startProgram(sExeDir + QLatin1String(kBrowserProgramFile),
                                    { SessionWindows::RecoveryArgument(window) }, sExeDir);
        });
    lstRescueSessionWindows.clear();
}

// --- The batch page counter.

void TGroupsModule::GoDecrementMultiPageCountAndHideOverlayFormAsNeeded(bool doNotCount)
{
    if (!MasterTimer)
        return;
    GuardedStep([&] {
        int &count = MasterTimer->state.iMultiPageCount;
        if (!doNotCount)
            count = std::max(0, count - 1);
        QWidget *overlay = FloatingPanels->MultiLoadOverlayForm();
        const bool shown = overlay && overlay->isVisible();
        if ((Run.bMultiLoadComplete && count < 4) || count <= 1) {
            count = 0;
            if (shown) {
                overlay->hide();
                if (bWindowUpdateLocked)
                    UnlockWindowUpdateAndClearLockFlag();
                RedrawWindowNowUnlessLocked(&Window.Window());
                if (TabSlots)
                    TabSlots->TakeSessionRewritePending();
                GoDoDelayedAutosave();
            }
            return;
        }
        if (shown)
            FloatingPanels->ShowMultiLoadPageCount(count);
    });
}
