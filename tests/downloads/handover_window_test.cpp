// The hand-over of downloads in a real window over the loopback server: a download the manager
// does not take (switched off, or the page's domain excluded) is saved by the browser with its
// own small window; the exclusion list's " Add " and " Delete " buttons on the preference page;
// the download manager's switch in the status-bar button's menu.
#include "support/browserpagefixture.h"

#include "downloads/downloadsmodule.h"
#include "downloads/enginedownloaddialog.h"
#include "foundation/messagedlg.h"
#include "foundation/imgbtn.h"
#include "mainwindow/mastertimer.h"
#include "platform/modalseam.h"
#include "platform/webdownload.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Fixture for downloads that end up in the browser's own small window instead of the manager's. A
// test opens the window with openWindow, scripts the dialogs with answerDialogs, starts the
// download by clicking the link of a served page, then waits for the file at target() or for a
// state of the small window. The script must be in place before the click, because the save
// question comes up while the test is waiting. What was asked is read back afterwards from the
// ModalSeam log through shownOfKind.
class HandOverWindowTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before a page is put on its server.
        BrowserPageTest::SetUp();
        // The id is what clickDownloadLink looks up, the name report.bin is what the save question
        // must propose, and 5000 is the size the tests wait for at target().
        server.page("/links", "<html><head><title>Links</title></head><body>"
                              "<a id='dl' href='/download/report.bin?size=5000'>report</a></body></html>");
    }
    // Answers every dialog: the save dialog with `saveAs` (empty: cancelled), the entry form with
    // the next of `entries`, message boxes with `messageAnswer`.
    void answerDialogs(const QString &saveAs, QStringList entries = {}, int messageAnswer = kResultYes)
    {
        // Everything is captured by value since the responder is called long after this function
        // has returned. The lambda is mutable so that it can use up its own copy of the entries,
        // one for each form shown.
        ModalSeam::setResponder([saveAs, entries, messageAnswer](const ModalRequest &r) mutable {
            ModalAnswer a;
            // An empty path answers with result 0, which is how a test cancels the save question.
            if (r.kind == QLatin1String("saveFile")) {
                a.text = saveAs;
                a.result = saveAs.isEmpty() ? 0 : 1;
            } else if (r.kind == QLatin1String("dialog")) {
                a.result = entries.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
                a.text = entries.isEmpty() ? QString() : entries.takeFirst();
            } else if (r.kind == QLatin1String("message")) {
                a.result = messageAnswer;
            }
            // Kinds not named above, such as "menu", get a default answer; the menu tests push
            // their own answer instead.
            return a;
        });
    }
    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, and
    // the calling test goes on to its own waits.
    void clickDownloadLink()
    {
        const QString page = url(QStringLiteral("/links"));
        ASSERT_TRUE(browser->Navigation->Go(wb, page));
        // The address is checked together with the ready state, since a complete state alone could
        // still belong to the page shown before.
        ASSERT_TRUE(waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == page; }));
        // The script runs asynchronously, so nothing has been downloaded or asked when this
        // returns; callers wait for the effect.
        wb->page()->runJavaScript(QStringLiteral("document.getElementById('dl').click();"));
    }
    QList<ModalRequest> shownOfKind(const char *kind) const
    {
        // Keeps the order in which the requests were shown. The count covers everything logged
        // since the last ModalSeam::reset, so a test that repeats an action has to reset in
        // between or read the log early.
        QList<ModalRequest> out;
        for (const ModalRequest &r : ModalSeam::shown())
            if (r.kind == QLatin1String(kind))
                out << r;
        return out;
    }
    QByteArray exclusionFile() const
    {
        // The name is appended without a separator, so sUserKvdatDir has to end with a slash. The
        // text "(missing)" keeps an absent file apart from an empty one in a failed comparison.
        QFile f(sUserKvdatDir + QStringLiteral("ExclDom.dt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // The file goes into a subfolder of its own, so that the cancel test can look for leftovers by
    // listing the whole folder.
    QString target() const { return sUserKvdatDir + QStringLiteral("saved/report.bin"); }
};

TEST_F(HandOverWindowTest, SwitchedOffTheBrowserSavesTheDownloadWithItsOwnSmallWindow)
{
    openWindow({ QStringLiteral("DoDMgAct=0") });
    answerDialogs(target());
    clickDownloadLink();
    // A new QFileInfo is made at each poll, so no cached size is read. A file not yet there has
    // size 0, so the wait covers both the missing and the half-written file.
    ASSERT_TRUE(waitFor([&] { return QFileInfo(target()).size() == 5000; }));
    EXPECT_TRUE(browser->Downloads->BrowserDownloadSeen());
    EXPECT_EQ(browser->Downloads->DownloadWindow(), nullptr); // the manager's window is not made
    ASSERT_EQ(shownOfKind("saveFile").size(), 1);
    // The proposed path must end with the file name from the link, whatever folder stands before
    // it.
    EXPECT_TRUE(shownOfKind("saveFile").at(0).initial.endsWith(QStringLiteral("report.bin")));
    const QList<TEngineDownloadDialog *> windows = browser->Downloads->EngineDialogs().Dialogs();
    ASSERT_EQ(windows.size(), 1);
    TEngineDownloadDialog *window = windows.at(0);
    // The full size on disk does not yet mean that the window has been told of the end, so its
    // label is waited for separately before the bar, the count and the button are checked.
    ASSERT_TRUE(waitFor([&] { return window->lblDownloadStatus->text() == QLatin1String("Done"); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->progressDownload->value(), window->progressDownload->maximum());
    EXPECT_EQ(browser->Downloads->EngineDialogs().RunningCount(), 0);
    // Once done its button closes it.
    EXPECT_EQ(window->btnCancelDownload->text(), QStringLiteral(" Close "));
    // QPointer turns null when the object is destroyed, so this checks that the window is deleted
    // and not merely hidden. The wait leaves room for a deletion that happens later in the event
    // loop.
    QPointer<TEngineDownloadDialog> gone(window);
    window->btnCancelDownload->click();
    EXPECT_TRUE(waitFor([&] { return gone.isNull(); }));
}

// The small window opens over the middle of the browser window; cancelled midway, its download
// leaves nothing in the folder.
TEST_F(HandOverWindowTest, TheSmallWindowOpensOverTheBrowserAndItsCancelLeavesNoPartialFile)
{
    // The download must still be running when it is cancelled, so this page links to an answer
    // that stops partway. It needs an address of its own because the fixture's link delivers its
    // file whole.
    server.page("/slowlinks", "<html><head><title>Slow</title></head><body>"
                              "<a id='dl' href='/download/report.bin?size=300000&cut=100000&stall=1'>report</a>"
                              "</body></html>");
    openWindow({ QStringLiteral("DoDMgAct=0") });
    // A fixed place and size, set before the download starts, gives the small window a known
    // middle to open over.
    browser->setGeometry(200, 150, 900, 640);
    answerDialogs(target());
    const QString page = url(QStringLiteral("/slowlinks"));
    ASSERT_TRUE(browser->Navigation->Go(wb, page));
    ASSERT_TRUE(waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == page; }));
    wb->page()->runJavaScript(QStringLiteral("document.getElementById('dl').click();"));
    ASSERT_TRUE(waitFor([&] { return browser->Downloads->EngineDialogs().Dialogs().size() == 1; }));
    TEngineDownloadDialog *window = browser->Downloads->EngineDialogs().Dialogs().at(0);
    // The Manhattan length adds the horizontal and the vertical offset: 4 pixels right and 4 down
    // make 8 and still pass, 5 and 4 do not. The few pixels allow for rounding and window frames.
    EXPECT_LE((window->frameGeometry().center() - browser->frameGeometry().center()).manhattanLength(), 8)
        << window->frameGeometry().x() << "," << window->frameGeometry().y();
    // The first 100,000 of 300,000 bytes have arrived; the server then stays silent.
    ASSERT_TRUE(waitFor([&] { return window->progressDownload->value() == 333; }))
        << window->lblDownloadStatus->text().toStdString();
    // The same button cancels while the download runs and closes the window once it has ended,
    // which is why its caption is checked after the status.
    window->btnCancelDownload->click();
    ASSERT_TRUE(waitFor([&] { return window->lblDownloadStatus->text() == QLatin1String("Canceled"); }));
    EXPECT_EQ(window->btnCancelDownload->text(), QStringLiteral(" Close "));
    // The engine wrote into a file of its own beside the chosen name, and removes it.
    const QDir folder(QFileInfo(target()).absolutePath());
    // Hidden files are listed too, so a temporary file with a leading dot would be found. The
    // removal may come after the label has changed, hence the wait.
    EXPECT_TRUE(waitFor([&] { return folder.entryList(QDir::Files | QDir::Hidden).isEmpty(); }))
        << folder.entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
}

TEST_F(HandOverWindowTest, CancellingTheSaveQuestionRefusesTheDownload)
{
    openWindow({ QStringLiteral("DoDMgAct=0") });
    // An empty path makes answerDialogs cancel the save question.
    answerDialogs(QString());
    clickDownloadLink();
    ASSERT_TRUE(waitFor([&] { return shownOfKind("saveFile").size() == 1; }));
    // The refused download leaves nothing: no file, no window, nothing running.
    QTest::qWait(200);
    // A refusal leaves nothing to wait for, so these checks for absence come after a fixed pause
    // that gives a wrongly started download time to show itself.
    EXPECT_TRUE(browser->Downloads->EngineDialogs().Dialogs().isEmpty());
    EXPECT_FALSE(QFile::exists(target()));
    EXPECT_EQ(TRunningDownloads::instance().count(), 0);
}

TEST_F(HandOverWindowTest, AnExcludedDomainFallsBackToTheBrowsersOwnDownload)
{
    // The manager is switched on here, so only the exclusion can send the download to the browser.
    openWindow({ QStringLiteral("DoDMgAct=1") });
    // The page's host goes on the list through the preference page.
    answerDialogs(target(), { QStringLiteral("127.0.0.1") });
    // The handler opens the entry form, which the responder accepts with the loopback host. The
    // list is checked before the click on the link, so a failure to add is not mistaken for a
    // failure to hand over.
    browser->ExclusionLists.btnAddDomainToDLMgrExcludeList->clicked();
    ASSERT_EQ(browser->Downloads->DLMgrExcludedDomains(), QStringList { QStringLiteral("127.0.0.1") });
    // The list holds the bare host while the question is asked with the page's whole address, so
    // the lookup has to take the host out of it.
    ASSERT_TRUE(browser->Downloads->IsDomainInTheDLMgrExclusionList(url(QStringLiteral("/links"))));
    clickDownloadLink();
    ASSERT_TRUE(waitFor([&] { return QFileInfo(target()).size() == 5000; }));
    // The outcome must be the same as with the manager switched off: one save question and one
    // small window.
    EXPECT_EQ(shownOfKind("saveFile").size(), 1);
    EXPECT_EQ(browser->Downloads->EngineDialogs().Dialogs().size(), 1);
}

// The steps form one sequence: each starts from the list the step before it left, so moving or
// removing a row changes what the later rows must expect.
TEST_F(HandOverWindowTest, ThePreferencePageAddsAndDeletesExcludedDomains)
{
    openWindow();
    QComboBox *combo = browser->FeaturePages.cmbDLMgrExcludedDomains;
    struct Step
    {
        const char *entry; // typed into the entry form; null: " Delete " of the selected entry
        int answer; // the answer to a message box
        const char *message; // a message box's text (part of it); null: none shown
        QStringList list; // the list afterwards
    };
    // Entries are trimmed and compared without regard to case: " EXAMPLE.com " meets the stored
    // "example.com" and is reported as a duplicate. An address with a scheme and the entry "ab.de"
    // are both refused as not valid. Answering No to the deletion keeps the entry, Yes removes it.
    const Step steps[] = {
        { "example.com", kResultYes, nullptr, { "example.com" } },
        { "  shop.example.co.uk ", kResultYes, nullptr, { "example.com", "shop.example.co.uk" } },
        { " EXAMPLE.com ", kResultYes, "That domain is already on the list.", { "example.com", "shop.example.co.uk" } },
        { "http://other.example", kResultYes, "Not a valid Domain", { "example.com", "shop.example.co.uk" } },
        { "ab.de", kResultYes, "Not a valid Domain", { "example.com", "shop.example.co.uk" } },
        { nullptr, kResultNo, "Confirm deletion of", { "example.com", "shop.example.co.uk" } },
        { nullptr, kResultYes, "Confirm deletion of", { "shop.example.co.uk" } },
    };
    for (const Step &step : steps) {
        // The reset empties the log of shown requests, so the count of messages below belongs to
        // this step alone. Scripting and the responder are then set up again before the button is
        // pressed.
        ModalSeam::reset();
        ModalSeam::setScripted(true);
        // A deletion passes no entries, so an entry form opened by mistake would be rejected
        // instead of adding something.
        answerDialogs(QString(), step.entry ? QStringList { QString::fromUtf8(step.entry) } : QStringList {},
                      step.answer);
        if (step.entry) {
            browser->ExclusionLists.btnAddDomainToDLMgrExcludeList->clicked();
        } else {
            // The first item is "example.com" in both deletion steps, as the refused deletion
            // leaves the list as it was.
            combo->setCurrentIndex(0);
            browser->ExclusionLists.btnDeleteDomainFromDLMgrExcludeList->clicked();
        }
        const QList<ModalRequest> messages = shownOfKind("message");
        if (step.message) {
            ASSERT_EQ(messages.size(), 1) << step.message;
            EXPECT_TRUE(messages.at(0).text.contains(QString::fromUtf8(step.message))) << messages.at(0).text.toStdString();
        } else {
            EXPECT_TRUE(messages.isEmpty()) << (step.entry ? step.entry : "delete");
        }
        // The list in memory, the items of the combo box and the file must agree after each step,
        // also when the step was refused.
        EXPECT_EQ(browser->Downloads->DLMgrExcludedDomains(), step.list) << (step.entry ? step.entry : "delete");
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        EXPECT_EQ(shown, step.list);
        // Each entry ends with CR LF, the last one too: two entries give
        // "example.com\r\nshop.example.co.uk\r\n". No step empties the list, so this formula is
        // not tried on an empty one.
        EXPECT_EQ(exclusionFile(), step.list.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    }
    // The list is back at the next start.
    browser->Downloads->LoadDLMgrExcludedDomains(sUserKvdatDir);
    // Loading can go on after the call has returned, so the flag has to drop before the list is
    // compared.
    ASSERT_TRUE(waitFor([&] { return !browser->Downloads->DLMgrExcludedDomainsLoading(); }));
    EXPECT_EQ(browser->Downloads->DLMgrExcludedDomains(), QStringList { QStringLiteral("shop.example.co.uk") });
}

TEST_F(HandOverWindowTest, TheButtonsMenuSwitchesTheDownloadManager)
{
    openWindow({ QStringLiteral("DoDMgAct=0") });
    // The caption names what choosing the entry would do, not the present state: while the manager
    // is off it reads "Enable".
    QAction *toggle = browser->StatusBar.EnableDownloadManager1;
    EXPECT_EQ(toggle->text(), QStringLiteral("Enable the Download Manager"));
    // A right click on the status-bar button opens its menu; its first entry is chosen.
    const auto rightClickAndChooseFirst = [&] {
        // One answer is queued for each right click. The index counts the menu's options from 0,
        // in the order that the check of options below expects.
        ModalAnswer first;
        first.index = 0;
        ModalSeam::pushAnswer(first);
        // The event carries the point twice, relative to the button and on the screen. sendEvent
        // delivers it before returning and takes no ownership, so the event can live on the stack
        // and the choice has been handled when the lambda ends.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), browser->ControlPanel.btnDownloadMgr->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(browser->ControlPanel.btnDownloadMgr, &click);
    };
    rightClickAndChooseFirst();
    // Read before the second right click, because the log goes on growing and would then hold two
    // menus.
    const QList<ModalRequest> menus = shownOfKind("menu");
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus.at(0).options, (QStringList { QStringLiteral("Enable the Download Manager"),
                                                  QStringLiteral("Open Your Default Downloads Folder  (explore)") }));
    // The switch shows in four places that must change together: the module's state, the check box
    // on the preference page, the stored setting and the menu caption. The second click checks the
    // same four on the way back.
    EXPECT_TRUE(browser->Downloads->DownloadManagerEnabled());
    EXPECT_TRUE(browser->PrefPages.cbUseCorvalDLMgr->isChecked());
    EXPECT_EQ(prf(QStringLiteral("DoDMgAct")), QStringLiteral("1"));
    EXPECT_EQ(toggle->text(), QStringLiteral("Disable the Download Manager"));
    rightClickAndChooseFirst();
    EXPECT_FALSE(browser->Downloads->DownloadManagerEnabled());
    EXPECT_FALSE(browser->PrefPages.cbUseCorvalDLMgr->isChecked());
    EXPECT_EQ(prf(QStringLiteral("DoDMgAct")), QStringLiteral("0"));
    EXPECT_EQ(toggle->text(), QStringLiteral("Enable the Download Manager"));
}

TEST_F(HandOverWindowTest, TheBrowserTellsTheAnswerToASubmittedFormFromAPlainDownload)
{
    server.page("/form", "<html><head><title>Form</title></head><body>"
                         "<form id='f' method='post' action='/export'><input name='a' value='1'></form>"
                         "<a id='dl' href='/download/plain.bin?size=10'>plain</a></body></html>");
    // The Content-Disposition header makes the engine treat the answer to the posted form as a
    // download instead of showing it as a page.
    TestHttpServer::Response attachment;
    attachment.contentType = "application/octet-stream";
    attachment.headers = { { "Content-Disposition", "attachment; filename=\"export.csv\"" } };
    attachment.body = "a,b\r\n1,2\r\n";
    server.route("/export", attachment);
    openWindow({ QStringLiteral("DoDMgAct=0") });
    // A manager of the test's own records what each download says of itself and refuses it.
    struct Recorder : IDownloadManager
    {
        QList<QPair<QString, bool>> seen; // address, answer to a form
        HRESULT Download(TEmbeddedWB *, TWebDownload &d) override
        {
            // Only the path is kept, so "/download/plain.bin?size=10" is recorded as
            // "/download/plain.bin".
            seen << qMakePair(d.url().path(), d.isFormAnswer());
            d.cancel();
            return WebResult::Ok;
        }
    } recorder;
    // Set after openWindow, when wb exists. Requests for other services are turned down with
    // NoInterface; only the download manager is supplied from here.
    wb->OnQueryService = [&](TEmbeddedWB *, const QUuid &rsid, const QUuid &, TServiceObject &obj) -> HRESULT {
        if (rsid != IID_IDownloadManager)
            return WebResult::NoInterface;
        obj.DownloadManager = &recorder;
        return WebResult::Ok;
    };
    const QString page = url(QStringLiteral("/form"));
    ASSERT_TRUE(browser->Navigation->Go(wb, page));
    ASSERT_TRUE(waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == page; }));
    wb->page()->runJavaScript(QStringLiteral("document.getElementById('f').submit();"));
    // The form's download must have been recorded before the link is clicked, otherwise the order
    // of the two entries would not be certain.
    ASSERT_TRUE(waitFor([&] { return recorder.seen.size() == 1; }));
    wb->page()->runJavaScript(QStringLiteral("document.getElementById('dl').click();"));
    ASSERT_TRUE(waitFor([&] { return recorder.seen.size() == 2; }));
    EXPECT_EQ(recorder.seen.at(0), qMakePair(QStringLiteral("/export"), true));
    EXPECT_EQ(recorder.seen.at(1), qMakePair(QStringLiteral("/download/plain.bin"), false));
    // The form was posted once, by the browser.
    int posts = 0;
    // A POST adds 1 and any other method 100, so a repeated request shows up whichever way it was
    // made: a second POST gives 2, an additional GET gives 101.
    for (const TestHttpServer::Request &r : server.requests())
        if (r.path == "/export")
            posts += r.method == "POST" ? 1 : 100;
    EXPECT_EQ(posts, 1);
}

TEST_F(HandOverWindowTest, ALinkClickedInARediZevuTabOpensInABackgroundTabBesideIt)
{
    server.page("/rz", "<html><head><title>RZ</title></head><body>"
                       "<a id='go' href='/two'>two</a></body></html>");
    serveNamedPages({ "two" });
    openWindow({ QStringLiteral("DoDMgAct=0") });
    const QString page = url(QStringLiteral("/rz"));
    ASSERT_TRUE(browser->Navigation->Go(wb, page));
    ASSERT_TRUE(waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == page; }));
    TTabSlotsModule &tabs = *browser->TabSlots;
    // Read before the click, while the slot is still free, so the test knows where the new tab
    // will appear.
    const int fresh = tabs.GetNextAvailablePanel();
    ASSERT_GT(fresh, 1);
    // The active tab is marked by hand, since the mark belongs to the tab and not to the page.
    tp->Tab().bRediZevu = true;
    // A click made by script passes no mouse event through the window, so the sign of a user's
    // click is set by hand. The countdown is armed along with it so that the sign does not run out
    // before the link is handled.
    browser->MasterTimer->state.bUserClicked = true;
    browser->MasterTimer->Arm(&TCountdowns::iUserClickTicksLeft, 500);
    wb->page()->runJavaScript(QStringLiteral("document.getElementById('go').click();"));
    ASSERT_TRUE(waitFor([&] {
        // The slot has no browser until the tab is made, so the pointer is checked before it is
        // used. On a timeout the message tells how far things got: no tab, no browser, or a wrong
        // address.
        TEmbeddedWB *made = tabs.Slot[fresh].EWB;
        return made && made->LocationURL() == url(QStringLiteral("/two")) && made->ReadyState() == READYSTATE_COMPLETE;
    })) << (browser->Slots.TP[fresh] ? "tab made" : "no tab") << " / "
        << (tabs.Slot[fresh].EWB ? tabs.Slot[fresh].EWB->LocationURL().toStdString() : std::string("no browser"))
        << " / source at " << wb->LocationURL().toStdString();
    // The RediZevu tab keeps its page and stays the active tab; the new one stands right after it.
    EXPECT_EQ(wb->LocationURL(), page);
    EXPECT_EQ(tabs.iActivePanelNum, 1);
    ASSERT_NE(browser->Slots.TP[fresh], nullptr);
    EXPECT_EQ(position(fresh), position(1) + 1);
    // The sign of the click must be down again once the tab has loaded, so that it does not count
    // for a later navigation.
    EXPECT_FALSE(browser->MasterTimer->state.bUserClicked);
}

TEST_F(HandOverWindowTest, TheButtonsMenuOpensTheDownloadFolder)
{
    // The desktop's opener is a script of the test's that records what it is given.
    const QString bin = tree->path(QStringLiteral("bin/"));
    QDir().mkpath(bin);
    const QString opened = tree->path(QStringLiteral("opened.txt"));
    // The script bears the name of the desktop's opener, so a lookup through PATH finds it.
    QFile script(bin + QStringLiteral("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Only the first argument is recorded, so a folder name split at its space would show up as
    // cut off. The quotes around the log's path keep the shell from splitting that one.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened.toUtf8() + "'\n");
    // Closing writes out the buffered text. It also has to happen before the script is run, since
    // Linux refuses to execute a file that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray savedPath = qgetenv("PATH");
    // The test's folder goes in front so that its script wins over an installed opener, and the
    // old value stays behind it for other programs.
    qputenv("PATH", bin.toUtf8() + ':' + savedPath);
    const QString folder = tree->path(QStringLiteral("my downloads/"));
    openWindow();
    browser->Downloads->SetDownloadFolder(folder);
    ModalAnswer second;
    // Index 1 is the menu's second entry, the one that opens the folder.
    second.index = 1;
    ModalSeam::pushAnswer(second);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), browser->ControlPanel.btnDownloadMgr->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(browser->ControlPanel.btnDownloadMgr, &click);
    // The folder is made when missing and opened.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The opener's shell makes the file before it writes the line: the line is whole once it ends.
    const auto openedText = [&] {
        QFile log(opened);
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    };
    // The result is kept instead of asserted at once: a failed ASSERT would leave the test before
    // PATH is put back, and later tests in the process would run with the changed one.
    const bool seen = waitFor([&] { return openedText().endsWith(QLatin1Char('\n')); });
    qputenv("PATH", savedPath);
    ASSERT_TRUE(seen);
    // The line end is trimmed and both paths are cleaned, so a slash at the end makes no
    // difference.
    EXPECT_EQ(QDir::cleanPath(openedText().trimmed()), QDir::cleanPath(folder));
    EXPECT_TRUE(shownOfKind("message").isEmpty());
}

} // namespace
