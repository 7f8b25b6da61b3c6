// The Media Link Downloader: the media links of a page and its frames, in the media link window.
#include "downloadsmodule.h"

#include "downloads/medialinks.h"
#include "downloads/mediaurlsform.h"
#include "foundation/countdown.h"
#include "foundation/mastertimerport.h"
#include "foundation/startupglobals.h"
#include "mainwindow/windowhost.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsport.h"

#include <QApplication>

#include <memory>

// Finds the media links of the active tab's page and lists them in a form. The click handler looks
// up the active panel's browser and passes it on; the second method asks that browser for a markup
// snapshot with frames, and the rest runs in the snapshot's callback. There each document is
// turned into scan text and searched, with one result list shared by them all, and that list fills
// a form made on first use. The notify panel's countdown is armed again before each message it
// shows.
void TDownloadsModule::MediaLinkDownloader1Click(QObject *)
{
    ParseAndShowMediaURLS(TabSlots.GetWBFromPanelNumFunc(TabSlots.iActivePanelNum));
}

void TDownloadsModule::ParseAndShowMediaURLS(TEmbeddedWB *browser)
{
    if (!browser)
        return;
    // The wait cursor stays until the page answers, and goes also when no answer comes (the tab
    // was closed meanwhile and its page went with the question).
    struct TWaitCursor
    {
        TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~TWaitCursor() { End(); }
        // Runs twice when the page answers, once from the callback and once from the destructor.
        // `shown` lets only the first call restore, so one push on the override cursor stack is
        // matched by one pop.
        void End()
        {
            if (shown)
                QApplication::restoreOverrideCursor();
            shown = false;
        }
        bool shown = true;
    };
    // Once this method returns, only the callback keeps the object alive, so a callback dropped
    // unrun still restores the cursor.
    auto cursor = std::make_shared<TWaitCursor>();
    MasterTimer.Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
    MasterTimer.ShowNotifyPanel(true, 7, 5, QStringLiteral("Discovering Media URLs..."));
    TSnapshotOptions options;
    options.parts = TSnapshotOptions::Markup;
    options.markupLimit = MediaLinks::kMaxDocumentChars;
    options.includeFrames = true;
    QPointer<TEmbeddedWB> guard(browser);
    browser->RequestSnapshot(options, [this, guard, cursor](const TDocSnapshot &snapshot) {
        cursor->End();
        // Each document's addresses resolve against that document's own base address.
        QList<MediaLinks::Found> found;
        for (const TDocInfo &doc : snapshot.docs) {
            const QString text = MediaLinks::DocumentScanText(doc.bodyMarkup);
            if (text.trimmed().isEmpty())
                continue;
            MediaLinks::ScanText(
                text, doc.baseUrl.isEmpty() ? doc.url : doc.baseUrl, found, {}, [this](const QString &ext) {
                    MasterTimer.Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
                    MasterTimer.ShowNotifyPanel(
                        true, 7, 5, QStringLiteral("Discovering Media URLs (") + ext + QStringLiteral(")..."));
                });
        }
        if (found.isEmpty()) {
            MasterTimer.Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
            MasterTimer.ShowNotifyPanel(true, 7, 5, QStringLiteral("No media URLs discovered."));
            return;
        }
        // Later scans reuse the form. Its callbacks look up the active tab when they are called,
        // which need not be the tab that was scanned.
        if (!frmMediaURLs) {
            frmMediaURLs = new TfrmMediaURLs;
            frmMediaURLs->TempDir = sUserTempDir;
            frmMediaURLs->Download = [this](const QString &url) {
                DownloadThisURLWithCorvalDLManager(url, false, false);
            };
            frmMediaURLs->ActivePageURL = [this] {
                TEmbeddedWB *active = TabSlots.GetWBFromPanelNumFunc(TabSlots.iActivePanelNum);
                return active ? active->LocationURL() : QString();
            };
        }
        frmMediaURLs->Clear();
        // The browser may be gone by now; the links are then listed with an empty referer.
        const QString referer = guard ? guard->LocationURL() : QString();
        for (const MediaLinks::Found &f : found)
            frmMediaURLs->AddGoodMediaURLToListView(f.ext, f.url, f.asFound, referer);
        MasterTimer.ShowNotifyPanel(false, 7, 5, QString());
        frmMediaURLs->ShowResults();
    });
}
