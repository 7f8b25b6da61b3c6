// Picture runs: one picture or a page's harvest, downloaded by a worker thread into the picture
// store, and the report when the run has ended.
#include "picturesmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/countdown.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "mainwindow/windowhost.h"
#include "pictures/harvestworker.h"
#include "pictures/picturerules.h"
#include "pictures/picturetoolpage.h"
#include "platform/atomicfile.h"
#include "platform/shellfolders.h"
#include "platform/webbrowser.h"
#include "platform/webdocument.h"
#include "platform/webprofile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>

namespace {

// The result ends in "/" on both ways through, and callers count on it: they add file names by
// plain joining, and WritePictureRunList cuts the folder off again by its length.
QString picturesFolder()
{
    QString folder = sMyPicturesDir.isEmpty() ? ShellFolders::pictures() : sMyPicturesDir;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString harvestedFolder()
{
    // Harvests get a subfolder of their own; one-picture runs store straight into
    // picturesFolder(). Nothing is created here: the report makes the folder before it shows it.
    return picturesFolder() + QStringLiteral("Corval Harvested/");
}

} // namespace

// Writes the addresses a run is to fetch into a list file in the pictures folder and returns the
// file's name without the folder. An empty result covers each failure alike: the folder cannot be
// made, no free name is left, or the write fails. Callers must test for it before they start a
// run.
QString TPicturesModule::WritePictureRunList(const QString &prefix, const QStringList &addresses)
{
    const QString folder = picturesFolder();
    if (!QDir().mkpath(folder))
        return {};
    // Two runs started in the same second get names of their own.
    const QString path =
        PictureRules::FreeTargetName(folder, prefix + PictureRules::RunStamp(QDateTime::currentDateTime()), QString());
    if (path.isEmpty())
        return {};
    // Each address, the last one included, ends in CR LF. The same mark splits the ".new" list
    // when the report reads it back.
    const QByteArray text = (addresses.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    if (!writeFileAtomically(path, text))
        return {};
    // The job carries folder and name apart and the report joins them again, so just the part
    // behind the folder is handed back.
    return path.mid(folder.size());
}

// --- Starters.

void TPicturesModule::StorethisimagetoYourPictures1Click(const QString &address)
{
    if (address.trimmed().isEmpty()) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rBad image source URL - Couldn't download requested picture."),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    CreatePicStoreShellControlsIfNotAlreadyCreated();
    // A single picture goes the same way as a harvest, as a list of one address, so worker and
    // report need no second path.
    const QString list = WritePictureRunList(QStringLiteral("dllist"), { address.trimmed() });
    if (list.isEmpty()) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rThe picture could not be stored: the folder '") +
                                       picturesFolder() + QStringLiteral("' cannot be written."),
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    // A total of zero makes the PictureStored handler return at once, so a one-picture run shows
    // no "images remaining" panel.
    iHarvestTotal = iHarvestRemaining = iHarvestRemainingShown = 0;
    // A one-picture run never discards for size.
    ExecuteTheMultiImageDownloadThread(false, list);
}

void TPicturesModule::btnAllPagePicstoPicstoreClick(QObject *Sender)
{
    auto *wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
    if (!wb || !Slots.pGlobalActiveTP)
        return;
    const QString pageUrl = wb->LocationURL().trimmed();
    if (pageUrl.isEmpty() || pageUrl.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0)
        return;
    CreatePicStoreShellControlsIfNotAlreadyCreated();
    // Two buttons share this handler. Just the links button makes it harvest what the page links
    // to; any other sender gets the pictures shown on the page.
    const bool links = PicStore && Sender == PicStore->btnAllPagePicLinkstoPicstore;
    TSnapshotOptions options;
    // The markup is asked for along with the images because background pictures are searched for
    // in the page's source text. The links harvest has no use for it.
    options.parts = links ? TSnapshotOptions::Links : (TSnapshotOptions::Images | TSnapshotOptions::Markup);
    options.includeFrames = false;
    // The snapshot is delivered to a callback, and the browser may be gone when it runs. The
    // guarded pointer turns null then, and the harvest is dropped without a message.
    QPointer<TEmbeddedWB> browser(wb);
    wb->RequestSnapshot(options, [this, browser, links, pageUrl](const TDocSnapshot &snapshot) {
        if (!browser || !PicStore)
            return;
        QStringList candidates;
        // Without a top document the candidates stay empty, and the user gets the same "Couldn't
        // extract" warning as for a page without usable pictures.
        if (const TDocInfo *top = snapshot.top()) {
            if (links) {
                for (const TLinkInfo &link : top->links)
                    candidates << link.href;
            } else {
                for (const TImageInfo &image : top->images)
                    candidates << image.src;
                candidates << PictureRules::BackgroundPictures(top->bodyMarkup, ReturnDomainFromURL(pageUrl));
            }
        }
        // Sorting, dropping duplicates and filtering come before the question, so the number the
        // user confirms is the number of addresses written to the list.
        const QStringList harvest = PictureRules::HarvestList(candidates);
        QCheckBox *clickToCapture = Controls.cbClick2CapturePic;
        // Click-to-capture is unticked while the message boxes are up and ticked again at the end,
        // whatever the answer was. Signals are not blocked, so whatever is connected to the box
        // runs both times.
        const bool captureWasOn = clickToCapture && clickToCapture->isChecked();
        if (captureWasOn)
            clickToCapture->setChecked(false);
        if (harvest.isEmpty()) {
            SimpleCorvalWarningMessage(
                QStringLiteral("\r\r  Couldn't extract any images from this page.\r\r  (if page has a "
                               "parent frame try removing it first)"),
                TfrmMessageDlg::Variant::MainWindow);
        } else {
            const bool discarding = PicStore->cbDiscardFiles->isChecked();
            const QString discardText = Controls.lblEditDiscard ? Controls.lblEditDiscard->text() : QString();
            const int answer = MessageDlgCorval(
                QStringLiteral("Confirm"), PictureRules::HarvestQuestion(int(harvest.size()), discarding, discardText),
                kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
            if (answer == kResultYes) {
                iHarvestTotal = iHarvestRemaining = int(harvest.size());
                // The shown value starts one above the total so that it differs from any real
                // count. With 12 addresses it is 13; the first stored picture brings the remaining
                // count to 11, the two differ, and the panel reads "11 of 12 images remaining".
                iHarvestRemainingShown = iHarvestTotal + 1;
                const QString list = WritePictureRunList(QStringLiteral("harvestdllist"), harvest);
                if (list.isEmpty()) {
                    // The counters were set before the list was written, so they have to go back
                    // to zero when no run follows.
                    iHarvestTotal = iHarvestRemaining = iHarvestRemainingShown = 0;
                    SimpleCorvalWarningMessage(QStringLiteral("\r\rThe harvest could not start: the folder '") +
                                                   picturesFolder() + QStringLiteral("' cannot be written."),
                                               TfrmMessageDlg::Variant::MainWindow);
                } else {
                    ExecuteTheMultiImageDownloadThread(true, list);
                }
            }
        }
        if (captureWasOn && clickToCapture)
            clickToCapture->setChecked(true);
    });
}

// Starts a run and returns without waiting for it. Everything the worker needs is gathered in the
// job here, so it does not have to read the controls from its own thread. The list must already be
// written and the harvest counters set by the caller, since the PictureStored handler reads them.
void TPicturesModule::ExecuteTheMultiImageDownloadThread(bool bHarvest, const QString &listName)
{
    THarvestJob job;
    job.listFolder = picturesFolder();
    job.listName = listName;
    job.harvest = bHarvest;
    job.cachePath = TWebProfile::instance()->cachePath();
    job.targetFolder = bHarvest ? harvestedFolder() : picturesFolder();
    // The size limit applies to harvests only. For a one-picture run `discarding` is false
    // whatever the box says, so DiscardKB gives 0.
    const bool discarding = bHarvest && PicStore && PicStore->cbDiscardFiles->isChecked();
    job.discardKB =
        PictureRules::DiscardKB(discarding, Controls.lblEditDiscard ? Controls.lblEditDiscard->text() : QString());
    iDiscardKB = job.discardKB;

    // Qt keeps override cursors on a stack: this push is matched by the restore in the Finished
    // handler, so two runs at once each take back their own.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // A queued signal copies its arguments into an event, which needs the result type known to
    // Qt's meta-object system.
    qRegisterMetaType<THarvestResult>();
    auto *thread = new QThread;
    // The worker gets no parent, because Qt refuses to move an object that has one to another
    // thread. Once moved, its Execute slot runs in the new thread when started() fires.
    auto *worker = new TImageDLThrx(job);
    worker->moveToThread(thread);
    QObject::connect(thread, &QThread::started, worker, &TImageDLThrx::Execute);
    // m_runContext is the receiver, so the lambda runs in that object's thread, where controls may
    // be touched, and the connection ends when the context is destroyed.
    QObject::connect(
        worker, &TImageDLThrx::PictureStored, m_runContext.get(),
        [this] {
            if (iHarvestTotal <= 0)
                return;
            iHarvestRemaining = std::max(0, iHarvestRemaining - 1);
            if (iHarvestRemaining != iHarvestRemainingShown && MasterTimer) {
                iHarvestRemainingShown = iHarvestRemaining;
                MasterTimer->ShowNotifyPanel(true, 4, 5,
                                             QString::number(iHarvestRemaining) + QStringLiteral(" of ") +
                                                 QString::number(iHarvestTotal) + QStringLiteral(" images remaining"));
            }
        },
        Qt::QueuedConnection);
    QObject::connect(
        worker, &TImageDLThrx::Finished, m_runContext.get(),
        [this](const THarvestResult &result) {
            QApplication::restoreOverrideCursor();
            UpdateImageStoreFromImageThreadOrCacheGrab(result);
        },
        Qt::QueuedConnection);
    // The end of a run goes in steps: Finished makes the thread's event loop quit, and the
    // thread's own finished() then has both the worker and the thread object deleted. Neither has
    // another owner.
    QObject::connect(worker, &TImageDLThrx::Finished, thread, &QThread::quit);
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // The list holds guarded pointers, which turn null when a thread object is deleted. Ended runs
    // are swept out here, leaving those StopPictureRuns may still have to wait for.
    m_runThreads.removeAll(nullptr);
    m_runThreads << thread;
    thread->start(QThread::LowPriority);
}

// Blocks until the run threads have ended. quit() ends a thread's event loop but does not break
// off a slot that is running, so wait() lasts until an Execute in progress returns. quit() is
// called directly because the queued one from Finished cannot be delivered while this thread
// waits.
void TPicturesModule::StopPictureRuns()
{
    for (const QPointer<QThread> &thread : std::as_const(m_runThreads)) {
        if (!thread)
            continue;
        thread->quit();
        thread->wait();
    }
    m_runThreads.clear();
}

// --- The report.

void TPicturesModule::UpdateImageStoreFromImageThreadOrCacheGrab(const THarvestResult &result)
{
    // On shutdown neither controls nor message boxes are touched; the run's list files are left
    // where they are.
    if (Run.bShuttingDown)
        return;
    const QString listPath = result.job.listFolder + result.job.listName;
    const QString newList = listPath + QStringLiteral(".new");
    // A count of zero marks a one-picture run from here on: it chooses between the harvest summary
    // and the short notice below.
    const int listCount = result.job.harvest ? result.listCount : 0;
    bool loaded = false;
    if (result.anySaved && QFile::exists(newList)) {
        const QStringList stored =
            QString::fromUtf8(readWholeFile(newList)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Only the first stored file goes into the preview, for a harvest too. `loaded` tells
        // whether that worked.
        if (!stored.isEmpty())
            loaded = GoLoadThisPictureFileIntoThePictureStoreImageAndUpdateItsStatusCaptions(stored.first());
    }
    if (listCount == 0 && result.saved > 0 && result.discarded == 0 && loaded)
        bPicListUserSelecting = false;
    RefreshPictureToolView();
    // Both lists are removed only now, after the ".new" one has been read. Removing a file that
    // does not exist merely returns false.
    QFile::remove(listPath);
    QFile::remove(newList);

    if (listCount > 0) {
        // Discarded pictures are counted against the saved ones: 12 saved and 12 discarded leave
        // nothing to look at, so the folder stays closed, while 12 saved and 5 discarded open it.
        if (result.saved > 0 && result.discarded < result.saved) {
            QDir().mkpath(result.job.targetFolder);
            ShowPictureFolder(result.job.targetFolder, true);
        }
        QCheckBox *clickToCapture = Controls.cbClick2CapturePic;
        // The box ends as it was, but its toggled signal goes out twice, so whatever is connected
        // to it switches off and starts anew.
        if (clickToCapture && clickToCapture->isChecked()) {
            clickToCapture->setChecked(false);
            clickToCapture->setChecked(true);
        }
        iHarvestTotal = iHarvestRemaining = iHarvestRemainingShown = 0;
        if (MasterTimer)
            MasterTimer->ShowNotifyPanel(false, 0, 1, QString());
        QString summary =
            PictureRules::HarvestSummary(result.saved, result.discarded, result.job.targetFolder, result.job.discardKB);
        if (result.failed > 0)
            summary += QStringLiteral("\r\r(") + QString::number(result.failed) +
                QStringLiteral(" could not be downloaded or were not pictures)");
        SimpleCorvalInfoMessage(summary, TfrmMessageDlg::Variant::MainWindow);
    } else if (loaded) {
        // Ticks left on this countdown mean a request for the word processor is still pending. It
        // is set idle so that it does not run on, and the paste countdown takes over with 5 ticks;
        // the "saved" notice is left out in that case.
        if (MasterTimer && MasterTimer->Ticks(&TCountdowns::iImageToWPTicksLeft) > 0) {
            // The picture was asked for the word processor: the master timer puts it there.
            MasterTimer->Arm(&TCountdowns::iImageToWPTicksLeft, kCountdownIdle);
            MasterTimer->Arm(&TCountdowns::iPasteIntoWPTicksLeft, 5);
        } else if (MasterTimer) {
            MasterTimer->ShowNotifyPanel(true, 8, 5, QStringLiteral("Image saved to the Picture Tool"));
            MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
        }
    } else if (!result.anySaved) {
        // A picture the user asked for that did not arrive is said so, not left unexplained.
        SimpleCorvalWarningMessage(QStringLiteral("\r\rThe picture could not be downloaded (or it is not a picture)."),
                                   TfrmMessageDlg::Variant::MainWindow);
    }
}
