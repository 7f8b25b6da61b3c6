// The page menu's open, save and folder commands and the print menu in a real main window and
// engine: what each one opens, writes or asks, with its dialogs answered through the modal seam.
#include "support/browserpagefixture.h"

#include "foundation/imgbtn.h"
#include "foundation/messagedlg.h"
#include "foundation/slottable.h"
#include "mainwindow/browsercontrols.h"
#include "platform/atomicfile.h"
#include "platform/modalseam.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineScript>

#include <memory>
#include <optional>

class FileCommandsWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        openWindow();
        server.page("/plain", "<html><head><title>Plain</title></head><body>plain words</body></html>");
        ASSERT_TRUE(folder.isValid());
    }

    TNavigationModule &nav() { return *browser->Navigation; }

    // Answers the dialogs: a menu's entry by its caption, a file dialog with `path`, a question
    // with `reply`; records the kind (and a message's title) of each.
    void answer(const QString &entry, const QString &path = QString(), int reply = kResultNo)
    {
        shown.clear();
        ModalSeam::setResponder([this, entry, path, reply](const ModalRequest &r) {
            ModalAnswer a;
            shown << (r.kind == QLatin1String("message") ? r.title : r.kind);
            if (r.kind == QLatin1String("menu")) {
                for (int i = 0; i < r.options.size(); ++i)
                    if (r.options.at(i).trimmed() == entry)
                        a.index = i;
            } else if (r.kind == QLatin1String("message")) {
                a.result = reply;
            } else {
                a.text = path;
                a.result = path.isEmpty() ? 0 : 1;
            }
            return a;
        });
    }

    // The slot other than slot 1 whose browser shows `address`, or 0.
    int slotShowing(const QString &address)
    {
        for (int n = 2; n < TabModel::kSlotCount; ++n)
            if (TEmbeddedWB *w = browser->TabSlots->Slot[n].EWB)
                if (w->LocationURL() == address && w->ReadyState() == READYSTATE_COMPLETE)
                    return n;
        return 0;
    }

    QTemporaryDir folder;
    QStringList shown;
};

TEST_F(FileCommandsWebTest, SaveCurrentPageReplacesAnExistingFileOnlyWithTheWholePage)
{
    ASSERT_TRUE(load(QStringLiteral("/plain"), QStringLiteral("  Plain ")));
    const QString target = folder.filePath(QStringLiteral("kept.htm"));
    ASSERT_TRUE(writeFileAtomically(target, "the user's old file"));
    bool done = false;
    bool saved = false;
    QObject::connect(wb, &TEmbeddedWB::pageSaved, wb, [&](const QString &path, bool ok) {
        EXPECT_EQ(path, target);
        done = true;
        saved = ok;
    });
    answer(QStringLiteral("Save Current Page as..."), target);
    nav().btnSaveFileClick(browser->ControlPanel.btnSaveFile);
    EXPECT_EQ(shown, (QStringList { "menu", "saveFile" }));
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_TRUE(saved);
    EXPECT_TRUE(readWholeFile(target).contains("plain words"));
    // Nothing but the page (and its files folder, when the engine made one) is left beside it.
    for (const QString &name : QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        EXPECT_TRUE(name == QLatin1String("kept.htm") || name == QLatin1String("kept_files")) << name.toStdString();

    // A cancelled dialog writes nothing.
    ASSERT_TRUE(writeFileAtomically(target, "the user's old file"));
    answer(QString());
    nav().Savecurrenttabsdocument1Click(nullptr);
    EXPECT_EQ(shown, QStringList { "saveFile" });
    EXPECT_EQ(readWholeFile(target), QByteArray("the user's old file"));
}

TEST_F(FileCommandsWebTest, ALocalHtmlFileOpensInANewTabAtTheLevelTheUserAnswers)
{
    ASSERT_TRUE(load(QStringLiteral("/plain"), QStringLiteral("  Plain ")));
    const QString file = folder.filePath(QStringLiteral("local page.html"));
    ASSERT_TRUE(writeFileAtomically(file, "<html><head><title>Local</title></head><body>local</body></html>"));
    const QString address = QUrl::fromLocalFile(file).toString();
    struct Case
    {
        const char *what;
        int reply;
        int level;
    };
    const Case cases[] = { { "yes: Jungle-safe", kResultYes, 1 }, { "no: the default level", kResultNo, 3 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        answer(QStringLiteral("Open a Local File or URL..."), file, c.reply);
        nav().btnSaveFileClick(browser->ControlPanel.btnSaveFile);
        EXPECT_EQ(shown, (QStringList { "menu", "openFile", "Corvalon - Jungle-safe Mode Recommended" }));
        int n = 0;
        ASSERT_TRUE(waitFor([&] { return (n = slotShowing(address)) != 0; }));
        EXPECT_EQ(browser->Slots.Tab[n].iTrustLevel, c.level);
        browser->TabSlots->Slot[n].EWB->Navigate(QStringLiteral("about:blank"));
        ASSERT_TRUE(waitFor([&] { return slotShowing(address) == 0; }));
        ensureSlotOne();
    }

    // New tabs set to open Jungle-safe: no question, and the file opens Jungle-safe.
    TImgBtn *mode = browser->ControlPanel.btnSetSecurityMode;
    ASSERT_TRUE(mode);
    const int oldMode = mode->Tag();
    mode->setTag(1);
    answer(QStringLiteral("Open a Local File or URL..."), file, kResultNo);
    nav().btnSaveFileClick(browser->ControlPanel.btnSaveFile);
    EXPECT_EQ(shown, (QStringList { "menu", "openFile" }));
    int n = 0;
    ASSERT_TRUE(waitFor([&] { return (n = slotShowing(address)) != 0; }));
    EXPECT_EQ(browser->Slots.Tab[n].iTrustLevel, 1);
    mode->setTag(oldMode);

    // A name that is neither a file nor an address is asked about; No opens nothing.
    const int tabs = browser->Slots.iLayerTabCount[browser->Slots.iActiveLayer];
    answer(QString(), folder.filePath(QStringLiteral("missing.htm")), kResultNo);
    nav().Opendocumentincurrenttab1Click(browser->State.pShortcutSender);
    EXPECT_EQ(shown, (QStringList { "openFile", "Corvalon - File not found" }));
    EXPECT_EQ(browser->Slots.iLayerTabCount[browser->Slots.iActiveLayer], tabs);
}

TEST_F(FileCommandsWebTest, QuickPrintAsksOnlyFromItsShortcutAndPrintsToThePrinter)
{
    ASSERT_TRUE(load(QStringLiteral("/plain"), QStringLiteral("  Plain ")));
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    QPrinter *printer = wb->PrinterSettings();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    int printed = 0;
    QObject::connect(wb, &QWebEngineView::printFinished, wb, [&](bool ok) { printed += ok ? 1 : 100; });

    // The shortcut asks; No prints nothing.
    answer(QString(), QString(), kResultNo);
    nav().Quickprintofcurrentpage1Click(browser->State.pShortcutSender);
    EXPECT_EQ(shown, QStringList { "Corvalon - Confirm" });
    EXPECT_FALSE(wb->PrintJob());

    // From the print menu it prints at once.
    answer(QStringLiteral("Quick Print"));
    nav().btnPrintClick(browser->ControlPanel.btnPrint);
    EXPECT_EQ(shown, QStringList { "menu" });
    ASSERT_TRUE(waitFor([&] { return printed != 0; }, 60000));
    EXPECT_EQ(printed, 1);
    EXPECT_TRUE(readWholeFile(pdf).startsWith("%PDF"));

    // Yes to the shortcut's question prints too.
    QFile::remove(pdf);
    answer(QString(), QString(), kResultYes);
    nav().Quickprintofcurrentpage1Click(browser->State.pShortcutSender);
    EXPECT_EQ(shown, QStringList { "Corvalon - Confirm" });
    ASSERT_TRUE(waitFor([&] { return printed == 2; }, 60000));
    EXPECT_TRUE(readWholeFile(pdf).startsWith("%PDF"));
}

TEST_F(FileCommandsWebTest, ThePrintMenusOtherItemsReachTheirDialogs)
{
    ASSERT_TRUE(load(QStringLiteral("/plain"), QStringLiteral("  Plain ")));
    const std::pair<const char *, const char *> items[] = { { "Print...", "print" },
                                                            { "Print with Preview...", "printPreview" },
                                                            { "Page Setup...", "pageSetup" } };
    for (const auto &[caption, kind] : items) {
        SCOPED_TRACE(caption);
        answer(QLatin1String(caption));
        nav().btnPrintClick(browser->ControlPanel.btnPrint);
        EXPECT_EQ(shown, (QStringList { "menu", QLatin1String(kind) }));
    }
    // The tools menu's " Print Menu" shows the same menu.
    answer(QStringLiteral("Page Setup..."));
    browser->FloatingPanels->PrintMenu1->trigger();
    EXPECT_EQ(shown, (QStringList { "menu", "pageSetup" }));
}

TEST_F(FileCommandsWebTest, BrowseALocalFolderShowsItsListingInTheActiveTab)
{
    ASSERT_TRUE(load(QStringLiteral("/plain"), QStringLiteral("  Plain ")));
    ASSERT_TRUE(writeFileAtomically(folder.filePath(QStringLiteral("listed-file.txt")), "x"));
    answer(QStringLiteral("Browse a Local Folder..."), folder.path());
    nav().btnSaveFileClick(browser->ControlPanel.btnSaveFile);
    EXPECT_EQ(shown, (QStringList { "menu", "folder" }));
    EXPECT_EQ(tp->Tab().sURL, folder.path());
    EXPECT_EQ(tp->TitleLabel->Caption(), QStringLiteral("  ") + folder.path());
    EXPECT_EQ(browser->ControlPanel.editAddress->text(), folder.path());
    ASSERT_TRUE(waitFor([&] {
        return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL().startsWith(QStringLiteral("file://"));
    }));
    bool listed = false;
    wb->page()->runJavaScript(
        QStringLiteral("document.body.innerText"), QWebEngineScript::MainWorld,
        [&](const QVariant &text) { listed = text.toString().contains(QLatin1String("listed-file.txt")); });
    EXPECT_TRUE(waitFor([&] { return listed; }));
}

// The page menu's " Encoding" reloads a page that names no encoding of its own in the one chosen;
// " Create Shortcut" puts a link to the page on the desktop and never writes over a file there.
TEST_F(FileCommandsWebTest, EncodingReloadsInTheChosenEncodingAndCreateShortcutAddsADesktopLink)
{
    TestHttpServer::Response unnamed;
    unnamed.contentType = "text/html";
    unnamed.body = "<html><head><title>Caf\xc3\xa9 / menu</title></head><body>caf\xc3\xa9</body></html>";
    server.route("/unnamed", unnamed);
    const QString address = url(QStringLiteral("/unnamed"));
    ASSERT_TRUE(browser->Navigation->Go(wb, address));
    ASSERT_TRUE(waitFor([&] { return wb->LocationURL() == address && wb->ReadyState() == READYSTATE_COMPLETE; }));
    QString body;
    // A reload can drop the script's answer or give the empty body of a document still being
    // parsed: each read waits briefly and the callers ask again.
    auto readBody = [&] {
        body.clear();
        auto answer = std::make_shared<std::optional<QString>>();
        wb->page()->runJavaScript(QStringLiteral("document.body.textContent"), QWebEngineScript::ApplicationWorld,
                                  [answer](const QVariant &v) { *answer = v.toString(); });
        if (!waitFor([&] { return answer->has_value(); }, 2000))
            return false;
        body = **answer;
        return true;
    };
    wb->SetTextEncoding(QStringLiteral("windows-1252"));
    ASSERT_TRUE(waitFor([&] { return readBody() && body == QStringLiteral("caf\u00c3\u00a9"); }, 60000))
        << body.toStdString();

    QMenu *menu = browser->popCtx;
    ASSERT_TRUE(menu);
    browser->Navigation->Ctx.browser = wb;
    answer(QStringLiteral("Unicode (UTF-8)"));
    browser->OurContextMenuClicks(menu->findChild<QAction *>(QStringLiteral("LanguageEncodingMenu1")));
    EXPECT_EQ(shown, QStringList { QStringLiteral("menu") });
    EXPECT_EQ(wb->TextEncoding(), QStringLiteral("UTF-8"));
    EXPECT_TRUE(waitFor([&] { return readBody() && body == QStringLiteral("caf\u00e9"); }, 60000))
        << body.toStdString();

    // Two shortcuts to the page: the second takes a name of its own.
    const QString savedDesktop = sDesktopDir;
    sDesktopDir = folder.path() + QLatin1Char('/');
    answer(QString());
    for (int i = 0; i < 2; ++i)
        browser->OurContextMenuClicks(menu->findChild<QAction *>(QStringLiteral("CreateShortcut1")));
    sDesktopDir = savedDesktop;
    EXPECT_EQ(shown.size(), 2); // the notice of each
    const QStringList links = QDir(folder.path()).entryList({ QStringLiteral("*.desktop") }, QDir::Files, QDir::Name);
    ASSERT_EQ(links,
              (QStringList { QStringLiteral("Caf\u00e9 menu (2).desktop"), QStringLiteral("Caf\u00e9 menu.desktop") }));
    QFile link(folder.filePath(links.last()));
    ASSERT_TRUE(link.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(link.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Type=Link\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("URL=") + address + QLatin1Char('\n'))) << text.toStdString();
}

// " Print Target" asks with the print dialog, then prints the link's page without showing it.
TEST_F(FileCommandsWebTest, PrintTargetPrintsTheLinksPageOnTheChosenPrinter)
{
    ASSERT_TRUE(load(QStringLiteral("/plain"), QStringLiteral("  Plain ")));
    server.page("/target", "<html><head><title>Target</title></head><body>the target's words</body></html>");
    const QString pdf = folder.filePath(QStringLiteral("target.pdf"));
    QPrinter *printer = wb->PrinterSettings();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    QAction *item = browser->popCtx->findChild<QAction *>(QStringLiteral("PrintTarget1"));
    ASSERT_TRUE(item);
    browser->Navigation->Ctx.browser = wb;
    browser->Navigation->sLinkUnderMouse = url(QStringLiteral("/target"));

    // Cancelled: nothing is fetched.
    answer(QString());
    browser->OurContextMenuClicks(item);
    EXPECT_EQ(shown, QStringList { "print" });
    EXPECT_EQ(server.hits("/target"), 0);

    answer(QString(), QStringLiteral("printer"));
    browser->OurContextMenuClicks(item);
    EXPECT_EQ(shown, QStringList { "print" });
    ASSERT_TRUE(waitFor([&] { return readWholeFile(pdf).startsWith("%PDF"); }, 60000));
    EXPECT_EQ(server.hits("/target"), 1);
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/plain"))); // the page itself stays
}
