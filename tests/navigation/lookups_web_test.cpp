// The double-click menus, the look-ups of the selection and the page menu's picture commands in a
// real main window and engine, against the loopback server. Addresses of outside services never
// resolve here: nothing leaves the machine.
#include "support/browserpagefixture.h"

#include "favourites/favouritesmodule.h"
#include "favourites/searchengines.h"
#include "foundation/messagedlg.h"
#include "foundation/slottable.h"
#include "mainwindow/mastertimer.h"
#include "platform/modalseam.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineScript>

static void resolveNoOutsideHosts()
{
    // Flags already set in the environment are kept and the rule is added behind them; trimmed()
    // removes the leading blank when there were none.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Every host name is mapped to one that is not found; the loopback address of the test server
    // is the exception.
    flags += " --host-resolver-rules=\"MAP * ~NOTFOUND, EXCLUDE 127.0.0.1\"";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}
// Runs when the program is loaded, before main(), as the engine reads this variable only when it
// starts.
Q_CONSTRUCTOR_FUNCTION(resolveNoOutsideHosts)

namespace {

QByteArray pngOf(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The page's pictures lie at fixed points, so a test can open the page menu over one of them, take
// an item by name and run it, while answer() stands in for the dialogs the command brings up.
class LookupsWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        openWindow();
        picture = pngOf(40, 30);
        TestHttpServer::Response png;
        png.contentType = "image/png";
        png.body = picture;
        server.route("/pic.png", png);
        png.body = pngOf(4, 4);
        server.route("/tiny.png", png);
        // Absolute positions give each picture known points: (10,10) lies on "big", (101,1) on
        // "tiny" and (201,5) on "thin". The last two show the same 4 x 4 file, "thin" being
        // stretched to a height of 10, so the different verdicts on them come from the shown size.
        server.page(
            "/pictures",
            "<html><head><title>Pictures</title></head><body style=\"margin:0\">"
            "<img id=\"big\" src=\"/pic.png\" style=\"position:absolute;left:0;top:0\" width=\"40\" height=\"30\">"
            "<img id=\"tiny\" src=\"/tiny.png\" style=\"position:absolute;left:100;top:0\" width=\"4\" height=\"4\">"
            "<img id=\"thin\" src=\"/tiny.png\" style=\"position:absolute;left:200;top:0\" width=\"4\" height=\"10\">"
            "<p style=\"margin-top:100px\" id=\"a\">first line</p><p id=\"b\">second line</p></body></html>");
        ASSERT_TRUE(load(QStringLiteral("/pictures"), QStringLiteral("  Pictures ")));
    }

    TNavigationModule &nav() { return *browser->Navigation; }

    QAction *ctxItem(const char *name) { return browser->popCtx->findChild<QAction *>(QLatin1String(name)); }

    // A right click on the picture at `pos` of the page: the menu shows.
    bool menuOnPicture(const QString &path, QPoint pos)
    {
        // Fills in by hand what the engine would report for a right click: the point in the view,
        // the picture's address and its kind. The handler also gets the point in screen
        // coordinates.
        TContextMenuInfo info;
        info.pos = pos;
        info.mediaUrl = url(path);
        info.mediaType = QWebEngineContextMenuRequest::MediaTypeImage;
        nav().anyWBShowContextMenu(wb, CONTEXT_MENU_IMAGE, wb->mapToGlobal(pos), info);
        // The menu is built once the page has told what lies under the point.
        const bool built = waitFor([&] { return nav().Ctx.sImgSrcUnderMouse == url(path); });
        browser->popCtx->hide();
        return built;
    }

    // Answers file dialogs with `path`, message boxes with `reply`; records titles and kinds.
    void answer(const QString &path, int reply)
    {
        shown.clear();
        // The responder is called after this method has returned, so path and reply are captured
        // by value.
        ModalSeam::setResponder([this, path, reply](const ModalRequest &r) {
            ModalAnswer a;
            shown << (r.kind == QLatin1String("message") ? r.title : r.kind);
            if (r.kind == QLatin1String("message")) {
                a.result = reply;
            } else {
                // An empty path stands for a cancelled file dialog.
                a.text = path;
                a.result = path.isEmpty() ? 0 : 1;
            }
            return a;
        });
    }

    // Gives the first slot from 2 up whose address passes the test, or 0, so that the result also
    // serves as a condition. A slot matches by the address its view reports or by the one recorded
    // for its tab; the second matters for outside services, whose pages cannot load here.
    int otherSlotWith(const std::function<bool(const QString &)> &test)
    {
        for (int n = 2; n <= TNavigationModule::kSlotCount; ++n)
            if (TEmbeddedWB *w = browser->TabSlots->Slot[n].EWB)
                if (test(w->LocationURL()) || (browser->Slots.TP[n] && test(browser->Slots.Tab[n].sURL)))
                    return n;
        return 0;
    }

    QByteArray picture;
    QStringList shown;
};

TEST_F(LookupsWebTest, PictureMenuViewInANewTabOpensThePicture)
{
    // The menu's command takes the picture from this field, so the test sets it instead of moving
    // a mouse.
    browser->UnderMouse.sImgSrcUnderMouse = url(QStringLiteral("/pic.png"));
    nav().PopupImageDblClickMenu(browser->mapToGlobal(QPoint(20, 20)));
    QMenu *menu = browser->popupImageDblClickMenu;
    ASSERT_TRUE(menu);
    QAction *view = menu->findChild<QAction *>(QStringLiteral("Viewthisimageinanewtab1"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->text(), QStringLiteral(" View Picture in a New Tab"));
    menu->hide();
    view->trigger();
    const QString address = url(QStringLiteral("/pic.png"));
    // The address alone would also match a tab that is still loading, so the load must be complete
    // too.
    EXPECT_TRUE(waitFor([&] {
        const int n = otherSlotWith([&](const QString &a) { return a == address; });
        return n && browser->TabSlots->Slot[n].EWB->ReadyState() == READYSTATE_COMPLETE;
    }));

    // Without a picture address only the message shows.
    answer(QString(), kResultOK);
    browser->UnderMouse.sImgSrcUnderMouse.clear();
    // The same command runs again with no address; an unchanged count shows that no tab was
    // opened.
    const int tabs = browser->Slots.iLayerTabCount[browser->Slots.iActiveLayer];
    view->trigger();
    EXPECT_EQ(browser->Slots.iLayerTabCount[browser->Slots.iActiveLayer], tabs);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Message")) ||
                shown.first().contains(QStringLiteral("Information")))
        << qPrintable(shown.first());
}

TEST_F(LookupsWebTest, SavePictureAsWritesTheServedBytesOverTheChosenFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("saved.png"));
    // The older content differs from the picture, so the wait below can end only when the file has
    // been replaced.
    WriteTestFile(target, "the user's older file");
    ASSERT_TRUE(menuOnPicture(QStringLiteral("/pic.png"), QPoint(10, 10)));
    // A message box would be answered with No; the list of dialogs checked below shows that none
    // came up, neither for the size of the 40 x 30 picture nor for the existing file.
    answer(target, kResultNo);
    browser->OurContextMenuClicks(ctxItem("SaveImageAs1"));
    ASSERT_TRUE(waitFor([&] {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) && f.readAll() == picture;
    }));
    EXPECT_EQ(shown, QStringList { QStringLiteral("saveFile") });
    // Nothing but the saved file is left in the folder (no staging left behind).
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList { QStringLiteral("saved.png") });
}

TEST_F(LookupsWebTest, TinyPictureQuestionFor4x4AndNoneFor4x10)
{
    // 4 x 4: the question comes first; No stops the save.
    ASSERT_TRUE(menuOnPicture(QStringLiteral("/tiny.png"), QPoint(101, 1)));
    answer(QString(), kResultNo);
    browser->OurContextMenuClicks(ctxItem("SaveImageAs1"));
    ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
    // Gives a save dialog time to follow, had the No been ignored; the count of one then rules it
    // out.
    tick(5);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("Tiny Picture Warning"))) << qPrintable(shown.first());

    // 4 x 10: straight to the save dialog.
    ASSERT_TRUE(menuOnPicture(QStringLiteral("/tiny.png"), QPoint(201, 5)));
    answer(QString(), kResultNo);
    browser->OurContextMenuClicks(ctxItem("SaveImageAs1"));
    ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(shown, QStringList { QStringLiteral("saveFile") });
}

TEST_F(LookupsWebTest, WebPictureSearchOfATwoLineSelectionAsksForAOneLineTerm)
{
    bool selected = false;
    // The range runs from before the first paragraph to after the second, so the selected text
    // holds a line break between them.
    wb->page()->runJavaScript(QStringLiteral("(function(){const r=document.createRange();"
                                             "r.setStartBefore(document.getElementById('a'));"
                                             "r.setEndAfter(document.getElementById('b'));"
                                             "const s=getSelection();s.removeAllRanges();s.addRange(r);"
                                             "return s.toString();})()"),
                              QWebEngineScript::ApplicationWorld,
                              [&](const QVariant &v) { selected = v.toString().contains(QLatin1Char('\n')); });
    // Script results come back later, and without a line break in the selection the joining into
    // one line would not be put to the test.
    ASSERT_TRUE(waitFor([&] { return selected; }));
    ASSERT_TRUE(menuOnPicture(QStringLiteral("/pic.png"), QPoint(10, 10)));
    browser->OurContextMenuClicks(ctxItem("WebActionDoaWebPictureSearchforSelected1"));
    // The expected address comes from the look-up's own builder with the term already on one line,
    // so the test depends on the shaping of the selection and not on the service's address.
    const QString expected =
        SearchEngines::FixedLookupRequest(SearchEngines::TLookup::Picture, QStringLiteral("first line second line"))
            .address;
    EXPECT_TRUE(waitFor([&] {
        return otherSlotWith([&](const QString &a) { return QUrl(a) == QUrl(expected); }) != 0;
    })) << qPrintable(expected)
        << " pending " << qPrintable(browser->Favourites->PendingLookups[SearchEngines::TLookup::Picture]) << " tabs "
        << [&] {
               QStringList a;
               for (int n = 1; n <= TNavigationModule::kSlotCount; ++n)
                   if (TEmbeddedWB *w = browser->TabSlots->Slot[n].EWB)
                       a << w->LocationURL() + QLatin1Char('|') + browser->Slots.Tab[n].sURL;
               return a.join(QLatin1Char(' ')).toStdString();
           }();
    EXPECT_FALSE(browser->MasterTimer->state.iMenuFromBrowsePop);
}

} // namespace

// A double click that settled on a word of the page: the word goes into the search box and the
// word menu opens at the pointer; on a picture, the picture menu. (The message hook arms the
// countdown on a real double click; the engine selects the word itself.)
TEST_F(LookupsWebTest, ASettledDoubleClickOnAWordOrAPictureOpensItsMenu)
{
    QMenu *word = browser->popupDictionaryThesaurus;
    QMenu *picture = browser->popupImageDblClickMenu;
    ASSERT_TRUE(word && picture);
    TMasterTimer &timer = *browser->MasterTimer;
    const int slot = browser->TabSlots->iActivePanelNum;
    browser->Marks.bLeftButtonUp = true;
    // Characters 0 to 5 of the paragraph's text are "first", the part a double click on that word
    // would select.
    wb->page()->runJavaScript(QStringLiteral("(() => { const r = document.createRange();"
                                             " const t = document.getElementById('a').firstChild;"
                                             " r.setStart(t, 0); r.setEnd(t, 5);"
                                             " getSelection().removeAllRanges(); getSelection().addRange(r); })()"),
                              QWebEngineScript::ApplicationWorld);
    ASSERT_TRUE(waitFor([&] { return wb->SelectedText() == QLatin1String("first"); }));
    // With no picture address the word menu opens. Further down the address is set and the
    // selection left as it was, and the picture menu opens instead.
    browser->UnderMouse.sImgSrcUnderMouse.clear();
    // The first paragraph starts 100 pixels down, so y = 110 falls on its line of text.
    timer.state.ptLinkPoint = wb->mapToGlobal(QPoint(12, 110));
    timer.ArmDblClickMenu(slot, 5);
    ASSERT_TRUE(waitFor([&] { return word->isVisible(); }));
    EXPECT_FALSE(picture->isVisible());
    EXPECT_EQ(browser->ControlPanel.comboUSearch->currentText(), QStringLiteral("first"));
    word->hide();

    browser->UnderMouse.sImgSrcUnderMouse = url(QStringLiteral("/pic.png"));
    timer.ArmDblClickMenu(slot, 5);
    ASSERT_TRUE(waitFor([&] { return picture->isVisible(); }));
    EXPECT_FALSE(word->isVisible());
    picture->hide();
}
