// The page's context menu in a real window over pages of a loopback server, opened by a real
// right click on the page: which items each kind of click shows (a link, a picture inside a link,
// an edit field, a selection, a frame of another origin, the plain page), and what the link and
// page commands do with what the click found.
#include "support/browserpagefixture.h"

#include "downloads/downloadsmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/messagedlg.h"
#include "foundation/tabpanel.h"
#include "mainwindow/mastertimer.h"
#include "platform/atomicfile.h"
#include "platform/modalseam.h"
#include "protection/protectionmodule.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Blocks at fixed places of the page, each a kind of right click.
const QPoint kLink(100, 20);
// Each point lies well inside its block of the page that SetUp serves. The picture spans 220 to
// 320 across and 0 to 60 down, so (270, 30) is its centre. Move a block in the HTML and its point
// has to move with it.
const QPoint kPictureInLink(270, 30);
const QPoint kInput(100, 95);
const QPoint kTextarea(320, 110);
const QPoint kSelection(100, 180);
// The frame starts at (0, 220), so this point is (100, 50) inside the frame's own page, on its 140
// pixel high paragraph.
const QPoint kFrame(100, 270);
const QPoint kPlain(550, 270);
const QPoint kDownload(550, 20);

// Encodes a small red square as PNG in memory, so the picture served to the page needs no file on
// disk. QBuffer writes straight into the byte array that is returned.
QByteArray pngBytes()
{
    QImage dot(8, 8, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    dot.save(&buffer, "PNG");
    return bytes;
}

// Turns a braced list of item names into a QStringList, so that the expected menus can be put
// together with +.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList l;
    for (const char *n : list)
        l << QString::fromLatin1(n);
    return l;
}

} // namespace

// Serves the page with the blocks and drives its menu: rightClick opens it, shownItems reads it,
// choose runs a command, and slotShowing finds the tab a command made. SetUp registers pages but
// opens no window, so a test can add pages or set preferences first. The menu helpers dereference
// the popup menu and need it built, which the first test deliberately does without.
class ContextMenuWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        // The frame's address is absolute and of another origin, so it is asked of the server and
        // spliced into the HTML below as bytes.
        const QByteArray frame = server.otherOriginUrl(QStringLiteral("/inner")).toString().toUtf8();
        // Absolute positions and a zero body margin make page coordinates equal to the points
        // above. The first link is relative on purpose: a command that hands out its full address
        // must have resolved 'target?from=ctx' against this page.
        server.page("/ctx",
                    "<html><head><title>Menu</title></head><body style='margin:0'>"
                    "<a id='lnk' href='target?from=ctx' style='position:absolute;display:block;left:0;top:0;"
                    "width:200px;height:40px'>the link</a>"
                    "<a id='dl' href='/download/report.bin?size=3000' style='position:absolute;display:block;"
                    "left:450px;top:0;width:200px;height:40px'>report</a>"
                    "<a href='/pictarget'><img src='/pic.png' style='position:absolute;left:220px;top:0;"
                    "width:100px;height:60px'></a>"
                    "<input id='in' value='typed words' style='position:absolute;left:0;top:80px;width:200px;"
                    "height:30px'>"
                    "<textarea style='position:absolute;left:220px;top:80px;width:200px;height:60px'>some lines"
                    "</textarea>"
                    "<p id='sel' style='position:absolute;left:0;top:160px;width:400px;height:40px;margin:0;"
                    "font-size:24px'>Selectable words here</p>"
                    "<iframe src='" +
                        frame +
                        "' style='position:absolute;left:0;top:220px;width:300px;height:150px;border:0'>"
                        "</iframe>"
                        "<div style='position:absolute;left:450px;top:220px;width:200px;height:150px'>plain</div>"
                        "</body></html>");
        server.page("/inner",
                    "<html><body style='margin:0'><p style='height:140px;margin:0'>inner text</p>"
                    "</body></html>");
        server.page("/target", "<html><head><title>Target</title></head><body>target</body></html>");
        server.page("/pictarget", "<html><head><title>Pic Target</title></head><body>pic</body></html>");
        TestHttpServer::Response picture;
        picture.contentType = "image/png";
        picture.body = pngBytes();
        server.route("/pic.png", picture);
    }

    // Opens the window with the given preferences and loads the menu page. It returns void because
    // the ASSERT macros demand that; a failed one ends this helper, not the test that called it.
    void openMenuPage(const QStringList &prefs = {})
    {
        openWindow(prefs);
        browser->activateWindow();
        QApplication::setActiveWindow(browser);
        ASSERT_TRUE(load(QStringLiteral("/ctx"), QStringLiteral("  Menu ")));
        // The frame of the other origin has loaded too.
        ASSERT_TRUE(waitFor([&] { return server.hits("/inner") > 0 && server.hits("/pic.png") > 0; }));
        // A hit says that the server was asked, not that the frame and the picture are laid out.
        // The short pause gives them time to be drawn before the first click lands on them.
        QTest::qWait(200);
    }

    // A web view takes its mouse input through an inner widget, which it names as its focus proxy.
    // Simulated events must go to that widget; the view itself is the fallback when there is none.
    QWidget *surface() const { return wb->focusProxy() ? wb->focusProxy() : wb.data(); }
    // Null until the menu is built, so item, rightClick, closeMenu and shownItems must not be
    // called before that.
    QMenu *menu() const { return browser->popCtx; }
    // findChild searches at every depth and gives null for an unknown name, which is why callers
    // assert the result before using it.
    QAction *item(const QString &name) const { return menu()->findChild<QAction *>(name); }

    // Runs a script and waits for it. runJavaScript returns at once and reports through the
    // callback, so without the wait the next click could reach the page before the selection or
    // focus has changed.
    void runScript(const QString &script)
    {
        bool done = false;
        wb->page()->runJavaScript(script, [&done](const QVariant &) { done = true; });
        waitFor([&] { return done; });
    }

    // A right click on the page where a person would make it; TRUE once the menu shows.
    bool rightClick(const QPoint &at)
    {
        // A menu still open from an earlier click would satisfy the wait below at once, with the
        // earlier click's items in it.
        closeMenu();
        QTest::mouseClick(surface(), Qt::RightButton, Qt::NoModifier, at);
        return waitFor([&] { return menu()->isVisible(); }, 10000);
    }

    // Hides the menu and waits until no build of it is under way. The wait runs even when the menu
    // is already hidden, so that a new click does not meet a half finished build.
    void closeMenu()
    {
        if (menu()->isVisible())
            menu()->hide();
        waitFor([&] { return !browser->Navigation->bContextMenuBuilding; });
    }

    // Chooses an item of the shown menu as a click on it does.
    void choose(const char *name)
    {
        // trigger() reaches the command without going through the menu, so the three checks stand
        // in for what a person could really click: the item exists, is shown and is enabled.
        QAction *a = item(QString::fromLatin1(name));
        ASSERT_TRUE(a) << name;
        ASSERT_TRUE(a->isVisible()) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        // Triggering an action does not close the menu as a click does, so it is hidden by hand.
        // Events already queued are then handled before the caller looks at the outcome.
        a->trigger();
        menu()->hide();
        QCoreApplication::processEvents();
    }

    // The shown items of the menu itself (not of its submenus).
    QSet<QString> shownItems() const
    {
        // A set, so the order of the items is not compared. Actions without an object name are
        // passed over, as they could not be matched with an expected name.
        QSet<QString> s;
        for (QAction *a : menu()->actions())
            if (!a->objectName().isEmpty() && a->isVisible())
                s.insert(a->objectName());
        return s;
    }

    // Counts the tabs of the active layer, so comparing two counts makes sense while that layer
    // stays active.
    int tabCount() const { return browser->Slots.iLayerTabCount[browser->Slots.iActiveLayer]; }

    // The slot, other than slot 1, whose browser shows `address`; 0 when none does yet.
    int slotShowing(const QString &address, int except = 0) const
    {
        // The search begins at 2, so the default of 0 for `except` leaves out no slot. Passing a
        // slot number finds a second tab with the same address. A slot counts when it has both a
        // browser and a tab panel, and the address must match exactly.
        for (int n = 2; n <= 32; ++n)
            if (TEmbeddedWB *w = browser->TabSlots->Slot[n].EWB;
                n != except && w && browser->Slots.TP[n] && w->LocationURL() == address)
                return n;
        return 0;
    }
};

TEST_F(ContextMenuWebTest, ARightClickBeforeTheWindowFirstPaintedBuildsTheMenu)
{
    // The menu is built once the window first paints, after the first-show ticks; held at the
    // show, a right click into a page builds it and shows it.
    writePrefs({});
    // Creating and showing are separate steps here so that the timer can be stopped right after
    // the show, before its ticks build the menu.
    create();
    browser->show();
    browser->timerMASTER().stop();
    EXPECT_EQ(browser->popCtx, nullptr) << "nothing the first page does not need is built before it is asked for";
    ensureSlotOne();
    browser->activateWindow();
    QApplication::setActiveWindow(browser);
    ASSERT_TRUE(load(QStringLiteral("/ctx"), QStringLiteral("  Menu ")));
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    // Checked again after the load: the page has not caused the menu to be built, so the click
    // below must be what builds it.
    ASSERT_EQ(browser->popCtx, nullptr) << "the first-show ticks are held";
    // The click is sent directly, not through rightClick, because that helper reads the menu first
    // and there is none yet. The wait tests the pointer before the visibility for the same reason.
    QTest::mouseClick(surface(), Qt::RightButton, Qt::NoModifier, kLink);
    ASSERT_TRUE(waitFor([&] { return browser->popCtx && browser->popCtx->isVisible(); }, 10000));
    EXPECT_TRUE(shownItems().contains(QStringLiteral("OpeninNewTabJunglesafe1")));
    closeMenu();
}

// Clicks each kind of block in one window and compares the whole set of shown items, so an item
// too many fails as well as a missing one.
TEST_F(ContextMenuWebTest, EachKindOfRightClickShowsItsItems)
{
    openMenuPage();
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    // Expected in every row, whatever was clicked.
    const QStringList tail = names({ "SelectAllPerContext", "Properties1", "Allow1setofpopupsonnextclick1" });
    // The items for the page as a whole, expected on plain ground and over the frame, and absent
    // from the other rows except where a name is listed there too.
    const QStringList page = names({ "ClosethisTab2",
                                     "Refresh1",
                                     "ShowtheZoomer1",
                                     "Captureanareaofthescreen1",
                                     "MediaLinkDownloader1",
                                     "CacheMediaTool1",
                                     "ShowtheWordFlagger1",
                                     "BibliographyAddNewEntry2",
                                     "Showthe3DNavigator1",
                                     "ViewSource2",
                                     "LanguageEncodingMenu1",
                                     "Back1",
                                     "Forward1",
                                     "AddtoFavorties1",
                                     "CreateShortcut1",
                                     "AddtoaQuickGroup1",
                                     "StartanewQuickGroupwiththistab3",
                                     "AddtotheHoldingTankQuickGroup1",
                                     "SaveBackgroundAs1",
                                     "CopyBackground1",
                                     "Openaboutclickshere1" });
    const QStringList link =
        names({ "OpeninNewTabJunglesafe1", "OpeninNewTabandgothereJunglesafe1", "OpeninNewTabDefaultsafety1",
                "OpeninNewTabandgotheredefaultsafety1", "OpeninNewWindow1", "DownloadAs1", "Download1",
                "AddShortcuttoanExistingQuickGroup1", "AddLinktoHoldingTankQuickGroup1", "Savetargetas1",
                "PrintTarget1", "CopyShortcut1", "AddtoFavorties1" });
    const QStringList picture =
        names({ "SavethisImagetoPictureTool1", "InsertthisImageintoCorvalWP1", "ViewthisImageinaNewTab2",
                "SaveImageAs1", "PrintPicture1", "MakethisPictureMyDesktopWallpaper1", "RotatePictureRight90Degrees1",
                "RotatePictureLeft90Degrees1", "PictureFXEnlarge1001", "PictureFXSharpen1", "PictureFXEditinSpecialFX1",
                "PictureFXBrightenItUp1", "PictureFXMore1" });
    const QStringList edit = names({ "UndoPerContext", "RedoPerContext", "CutPerContext", "CopyPerContext",
                                     "PastePerContext", "DeletePerContext", "CheckSpellinginCurrentTextBox1" });
    // Copy stands here and in the edit list, and is added by hand to the picture row. What it
    // copies differs, which the loop checks through iCopyTag.
    const QStringList selected =
        names({ "DefineSelectedTextCorvalWordTool1", "ShowThesaurusforSelected1", "WebActionDoaWebSearchforSelected1",
                "WebActionDoaWebPictureSearchforSelected1", "WebActionDoaWebEncyclopediaSearchforSelected1",
                "WebActionDoaMapSearchforSelected1", "PasteSelectedintoCorvalWP1", "TreatSelectedasaURL1",
                "CopyPerContext", "ClearSelectionPerContext", "HighlightSelected1", "FontSelected1", "TextActions1" });
    const QString pageAddress = url(QStringLiteral("/ctx"));
    struct Row
    {
        const char *what;
        QPoint at;
        // Whether the paragraph's text is selected by script before the click.
        bool selectText;
        QStringList items;
        QString link; // the link the commands act on
        QString frame; // the frame's address
    };
    // The groups add up. A picture inside a link is expected to show the 13 link items, the 13
    // picture items, the 3 common ones, Copy and the second zoomer item, 31 in all. Rows without a
    // link or frame expect empty addresses.
    const QList<Row> rows = {
        { "the plain page", kPlain, false, page + tail + names({}), QString(), QString() },
        { "a link", kLink, false, link + tail + names({ "ShowtheZoomer1" }), url(QStringLiteral("/target?from=ctx")),
          QString() },
        { "a picture inside a link", kPictureInLink, false,
          link + picture + tail + names({ "CopyPerContext", "ShowtheZoomer2" }), url(QStringLiteral("/pictarget")),
          QString() },
        { "an input field", kInput, false, edit + tail + names({ "ShowtheZoomer1" }), QString(), QString() },
        { "a textarea", kTextarea, false, edit + tail + names({ "ShowtheZoomer1" }), QString(), QString() },
        { "a selection", kSelection, true, selected + tail + names({ "ShowtheZoomer1" }), QString(), QString() },
        { "a frame of another origin", kFrame, false,
          page + tail + names({ "Breakthispageoutofitsparentframe1", "CopyFrameURL1" }), QString(),
          server.otherOriginUrl(QStringLiteral("/inner")).toString() },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // Every row starts from a known state. The script either selects the paragraph's text or
        // drops the selection and takes the focus away, so an edit field clicked in one row does
        // not affect the next.
        runScript(r.selectText ? QStringLiteral("var r = document.createRange();"
                                                "r.selectNodeContents(document.getElementById('sel'));"
                                                "getSelection().removeAllRanges(); getSelection().addRange(r);")
                               : QStringLiteral("getSelection().removeAllRanges(); document.activeElement.blur();"));
        ASSERT_TRUE(rightClick(r.at));
        const QSet<QString> expected(r.items.cbegin(), r.items.cend());
        const QSet<QString> shown = shownItems();
        // The two set differences go into the failure message, so it names the surplus and the
        // missing items.
        EXPECT_EQ(shown, expected) << "more: " << QStringList((shown - expected).values()).join(' ').toStdString()
                                   << "\nmissing: " << QStringList((expected - shown).values()).join(' ').toStdString();
        // Compared in rows without a link too: the input field follows two link rows, so an
        // address left over from the earlier click would show up here.
        EXPECT_EQ(browser->Navigation->sLinkUnderMouse, r.link);
        EXPECT_EQ(browser->Navigation->Ctx.sCtxFrameURL, r.frame);
        // A picture's " Copy" copies the picture; any other copies text.
        EXPECT_EQ(browser->Navigation->Ctx.iCopyTag, r.at == kPictureInLink ? 2 : 1);
        // " Save Target As..." is always enabled once the menu is built.
        if (QAction *save = item(QStringLiteral("Savetargetas1")); save->isVisible()) {
            EXPECT_TRUE(save->isEnabled());
        }
        closeMenu();
    }
    EXPECT_EQ(wb->LocationURL(), pageAddress); // no click opened anything
}

TEST_F(ContextMenuWebTest, TheLinkAndPageCommandsActOnWhatTheClickFound)
{
    // The trailing slash matters, because file names are appended directly to both paths further
    // down.
    const QString downloads = tree->path(QStringLiteral("downloads/"));
    const QString chosen = tree->path(QStringLiteral("chosen/"));
    QDir().mkpath(downloads);
    QDir().mkpath(chosen);
    // The preference must be in place when the window opens. It names the folder that the later
    // save is expected to leave empty of report.bin, since the answer to the dialog picks the
    // other one.
    openMenuPage({ QStringLiteral("defsvfdr=") + downloads });
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    const QString target = url(QStringLiteral("/target?from=ctx"));
    const QString frame = server.otherOriginUrl(QStringLiteral("/inner")).toString();

    // " Copy Shortcut": the link's full address, resolved from the page's relative one.
    ASSERT_TRUE(rightClick(kLink));
    // Cleared after the menu has opened and before the command runs, so the text read next can
    // come from neither an earlier step nor the click.
    QGuiApplication::clipboard()->clear();
    choose("CopyShortcut1");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), target);

    // " Open in New Tab": the link's own address in a tab of the default level beside the page,
    // which stays active.
    const int before = tabCount();
    ASSERT_TRUE(rightClick(kLink));
    choose("OpeninNewTabDefaultsafety1");
    int made = 0;
    // The wait stores the slot it finds in `made`, which stays 0 until a tab shows the address.
    ASSERT_TRUE(waitFor([&] { return (made = slotShowing(target)) != 0; }));
    EXPECT_EQ(tabCount(), before + 1);
    EXPECT_EQ(browser->TabSlots->iActivePanelNum, 1);
    // Level 3 is the default level; the Jungle-safe tab below has level 1.
    EXPECT_EQ(browser->Slots.TP[made]->Tab().iTrustLevel, 3);
    EXPECT_FALSE(browser->Navigation->bNewWindowByContextMenu);

    // " Open in New Tab and go there (Jungle-safe)": the same address, Jungle-safe, active.
    const int first = made;
    ASSERT_TRUE(rightClick(kLink));
    choose("OpeninNewTabandgothereJunglesafe1");
    // Two tabs now show the same address. Leaving out the first one makes the wait end on the new
    // tab.
    ASSERT_TRUE(waitFor([&] { return (made = slotShowing(target, first)) != 0; }));
    EXPECT_EQ(browser->TabSlots->iActivePanelNum, made);
    EXPECT_EQ(browser->Slots.TP[made]->Tab().iTrustLevel, 1);
    // The command left its new tab in front. The next clicks are aimed at the menu page in slot 1,
    // so that slot has to be active again first.
    browser->TabSlots->MakeTabActiveTabAndSetiActivePageNDX(browser->Slots.iActiveLayer, 1, true);
    ASSERT_TRUE(waitFor([&] { return browser->TabSlots->iActivePanelNum == 1; }));

    // " Save Target As...": the download manager asks where, and the file there holds the
    // served bytes.
    ModalSeam::setResponder([&](const ModalRequest &r) {
        ModalAnswer a;
        if (r.kind == QLatin1String("saveFile")) {
            a.result = 1;
            a.text = chosen + QStringLiteral("kept.bin");
        } else {
            a.result = kResultNo;
        }
        return a;
    });
    ASSERT_TRUE(rightClick(kDownload));
    EXPECT_EQ(browser->Navigation->sLinkUnderMouse, url(QStringLiteral("/download/report.bin?size=3000")));
    choose("Savetargetas1");
    // The file is read again and again until it has the 3000 bytes that the link's size=3000 asks
    // for. A shorter one is still being written, and the content is compared after that.
    ASSERT_TRUE(waitFor([&] { return readWholeFile(chosen + QStringLiteral("kept.bin")).size() == 3000; }));
    EXPECT_EQ(readWholeFile(chosen + QStringLiteral("kept.bin")), TestHttpServer::downloadBytes(3000));
    EXPECT_FALSE(QFile::exists(downloads + QStringLiteral("report.bin")));
    // The responder refers to this test's local path, so it is removed once the save is done.
    ModalSeam::setResponder({});
    browser->activateWindow();
    QApplication::setActiveWindow(browser);

    // " Copy" over the picture: the picture itself on the clipboard.
    ASSERT_TRUE(rightClick(kPictureInLink));
    QGuiApplication::clipboard()->clear();
    choose("CopyPerContext");
    // The image is waited for, unlike the shortcut's text, which must be there as soon as choose
    // returns. The clipboard was cleared, so a non-null image is the command's work.
    EXPECT_TRUE(waitFor([&] { return !QGuiApplication::clipboard()->image().isNull(); }));

    // " Select All", then " Copy" from the selection's menu: the page's text on the clipboard.
    ASSERT_TRUE(rightClick(kPlain));
    choose("SelectAllPerContext");
    ASSERT_TRUE(waitFor([&] { return wb->SelectedText().contains(QStringLiteral("Selectable words here")); }));
    // The same point as before, but the page is now selected, so the click brings up the
    // selection's menu with its Copy.
    ASSERT_TRUE(rightClick(kPlain));
    QGuiApplication::clipboard()->clear();
    choose("CopyPerContext");
    ASSERT_TRUE(
        waitFor([&] { return QGuiApplication::clipboard()->text().contains(QStringLiteral("Selectable words")); }));
    // The link's text lies outside the paragraph checked above, which shows that the copy covers
    // more than that one block.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("the link")));
    // Dropped so that the selection does not carry over into the clicks on the frame.
    runScript(QStringLiteral("getSelection().removeAllRanges();"));

    // Over the frame: its address to the clipboard, its source, and the frame in a tab of its
    // own.
    ASSERT_TRUE(rightClick(kFrame));
    QGuiApplication::clipboard()->clear();
    choose("CopyFrameURL1");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), frame);
    ASSERT_TRUE(rightClick(kFrame));
    choose("ViewSource2");
    TEmbeddedWB *viewer = nullptr;
    // The source opens in a window of its own, not in a tab, so it is looked for among the
    // application's top-level widgets by its view-source address.
    EXPECT_TRUE(waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<TEmbeddedWB *>(w);
                v && v->isVisible() && v->LocationURL() == QStringLiteral("view-source:") + frame)
                viewer = v;
        return viewer != nullptr;
    }));
    if (viewer)
        viewer->close();
    // The source viewer was a separate window, so the browser is made active again before the next
    // click.
    browser->activateWindow();
    QApplication::setActiveWindow(browser);
    ASSERT_TRUE(rightClick(kFrame));
    choose("Breakthispageoutofitsparentframe1");
    EXPECT_TRUE(waitFor([&] { return slotShowing(frame) != 0; }));
}

TEST_F(ContextMenuWebTest, APageThatLostAdsOffersToShowThemOnce)
{
    // Names under localhost lead back to this machine, and the port is the test server's own. A
    // request for the ad that was let through would therefore be counted by the same server.
    const QByteArray ad = QStringLiteral("http://img.adnet.localhost:%1/ads/banner.gif").arg(server.port()).toUtf8();
    // The paragraph is 300 pixels high and pushes the ad below it, so the later click at (100,
    // 100) falls on the paragraph and not on the picture.
    server.page("/adpage",
                "<html><head><title>Ads</title></head><body style='margin:0'>"
                "<p style='height:300px;margin:0'>news</p><img src='" +
                    ad + "'></body></html>");
    TestHttpServer::Response gif;
    gif.contentType = "image/gif";
    gif.body = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
    server.route("/ads/banner.gif", gif);
    openMenuPage();
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    // One action is kept for the whole test: the menu is reused from page to page, and its items
    // are shown or hidden for each click.
    QAction *showAds = item(QStringLiteral("Showthispagesads1"));
    ASSERT_TRUE(showAds);
    EXPECT_EQ(showAds->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+F5")));
    // A page without removed ads: no such item.
    ASSERT_TRUE(rightClick(kPlain));
    EXPECT_FALSE(showAds->isVisible());
    closeMenu();

    // Set before the load, because the ads are taken out while the page loads.
    browser->MasterTimer->state.bShowAds = false;
    ASSERT_TRUE(load(QStringLiteral("/adpage"), QStringLiteral("  Ads ")));
    // Waiting for the blocked count first gives the zero hits below their meaning: the ad was met
    // and removed, rather than not reached yet.
    ASSERT_TRUE(waitFor([&] { return tp->Tab().iAdsBlockedCount > 0; }));
    EXPECT_EQ(server.hits("/ads/banner.gif"), 0);
    ASSERT_TRUE(rightClick(QPoint(100, 100)));
    EXPECT_TRUE(showAds->isVisible());
    // Chosen: the page loads again with its ads.
    choose("Showthispagesads1");
    EXPECT_TRUE(waitFor([&] { return server.hits("/ads/banner.gif") > 0; }));
}

TEST_F(ContextMenuWebTest, TheAssistantNamesTheDomainALinkReallyLeadsTo)
{
    // The two ordinary links lead to this one address. The second also names another host in its
    // data-via attribute, so the difference in the expected text comes from the link's HTML and
    // not from where it leads.
    const QString shop = QStringLiteral("http://shop.example.localhost:%1/buy").arg(server.port());
    server.page("/hover",
                "<html><head><title>Hover</title></head><body style='margin:0'>"
                "<a href='" +
                    shop.toUtf8() +
                    "' style='position:absolute;display:block;left:0;top:0;width:200px;height:100px'>"
                    "<b>one host</b></a>"
                    "<a href='" +
                    shop.toUtf8() +
                    "' data-via='https://tracker.other.localhost/t' style='position:absolute;"
                    "display:block;left:220px;top:0;width:200px;height:100px'>two hosts</a>"
                    "<a href='javascript:void(go(1))' style='position:absolute;display:block;left:440px;"
                    "top:0;width:200px;height:100px'>script</a>"
                    "<p style='position:absolute;left:0;top:150px;width:200px;height:100px;margin:0'>"
                    "a paragraph</p></body></html>");
    openWindow();
    ASSERT_TRUE(load(QStringLiteral("/hover"), QStringLiteral("  Hover ")));
    browser->activateWindow();
    QApplication::setActiveWindow(browser);
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    // Runs the ticks by hand until the countdown has ended, with 300 as the upper limit so that a
    // countdown that stays up cannot hang the test.
    for (int i = 0; i < 300 && browser->MasterTimer->Ticks(&TCountdowns::iDeactivatedTicksLeft) > 0; ++i)
        tick();
    browser->Navigation->iPageMouseMoveIntervalMs = -1;
    browser->Panels.pnlNxFx->show();
    TStatusEllipsisLabelLeftAlign *label = browser->Widgets.lblVidoZidire;
    ASSERT_TRUE(label);
    // Moves the pointer to the place and waits until the page reports an element within one pixel
    // of it. The second move, 8 pixels to the right, stays in the same block (50 becomes 58, in a
    // link 200 wide) and reaches the window when that report is already in.
    auto hover = [&](const QPoint &at) {
        QTest::mouseMove(surface(), at);
        const bool reported = waitFor([&] {
            const TPointerInfo info = wb->ElementUnderPointer();
            return info.valid && (info.pos - at).manhattanLength() <= 1;
        });
        QTest::mouseMove(surface(), at + QPoint(8, 0));
        return reported;
    };
    struct Row
    {
        const char *what;
        QPoint at;
        QString text;
        // A platform colour number, converted before it is compared with the label's font colour.
        int colour;
    };
    // The link's domain as the address gives it (with its port), then the hosts its HTML names.
    const QString domain = QStringLiteral("shop.example.localhost:%1").arg(server.port());
    // With port 8080 the first text would be "shop.example.localhost:8080  (1 domain found)". The
    // second row leads with the same domain and port, but its list of hosts carries no port. The
    // script row shows what follows "javascript:" in the address, in another colour.
    const QList<Row> rows = {
        { "a word inside a link naming one host", QPoint(50, 50), domain + QStringLiteral("  (1 domain found)"),
          0x9D0000 },
        { "a link whose HTML names a second host", QPoint(270, 50),
          domain + QStringLiteral(" - 2 domains found:  shop.example.localhost, tracker.other.localhost "), 0x9D0000 },
        { "a script link", QPoint(490, 50), QStringLiteral("(javascript)   script: void(go(1))"), 0xFF0000 },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(hover(r.at));
        EXPECT_TRUE(waitFor([&] { return label->Caption() == r.text; }, 5000)) << label->Caption().toStdString();
        EXPECT_EQ(label->FontColor(), colorFromPlatformInt(r.colour));
    }
    // The assistant hidden: the label keeps no link's text.
    browser->Panels.pnlNxFx->hide();
    // The label still holds the script link's text at this point, so hovering over the first link
    // has to end with it empty, not merely unchanged.
    ASSERT_TRUE(hover(QPoint(50, 50)));
    EXPECT_TRUE(waitFor([&] { return label->Caption().isEmpty(); }, 5000)) << label->Caption().toStdString();
}
