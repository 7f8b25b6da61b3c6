// Mini browser windows in a real main window and engine, against the loopback server: a page's
// window opens in one at the size the page asked for; the window's own pages follow the popup
// level and "allow 1 set of popups"; a Jungle-safe window's popup runs no script; the zoom
// buttons walk the ladder; the last window of a main window that waits hidden ends the program.
#include "browsepopfixture.h"

#include "favourites/favouritesmodule.h"
#include "foundation/mastertimerport.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "groups/groupsmodule.h"
#include "groups/qgroupfile.h"
#include "groups/qgroupstore.h"
#include "minibrowser/browsepop.h"
#include "minibrowser/minibrowsermodule.h"
#include "navigation/navigationmodule.h"
#include "platform/atomicfile.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"
#include "wordprocessor/dictionarymodule.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <memory>

TEST_F(BrowsePopWebTest, ClickedWindowOpenOpensAMiniBrowserOfTheAskedSize)
{
    const auto tabs = [&] {
        int count = 0;
        for (int n = 1; n <= 32; ++n)
            count += browser->Slots.TP[n] ? 1 : 0;
        return count;
    };
    const int tabsBefore = tabs();
    TfrmBrowsePop *pop = openPop();
    ASSERT_TRUE(pop) << "no mini browser window shows the page";
    // The page's browser has the size the page asked for; the control panel lies below it.
    EXPECT_EQ(pop->WB->size(), QSize(400, 300));
    EXPECT_EQ(pop->width(), 400);
    EXPECT_EQ(pop->height(), 300 + pop->pnlControls->height());
    EXPECT_TRUE(pop->isWindow());
    EXPECT_FALSE(pop->parentWidget());
    // Opened from a Cautious tab: Cautious; counted; no tab was made for it.
    EXPECT_EQ(pop->iTrustLevel, 3);
    EXPECT_EQ(browser->MasterTimer->state.iBrowsePopCount, 1);
    EXPECT_EQ(tabs(), tabsBefore);
    EXPECT_EQ(browser->Protection->PopupsBlockedCount(), 0);
    // The caption names the page's site and title, then the user; the address box the address.
    EXPECT_TRUE(waitFor([&] { return pop->windowTitle().contains(QLatin1String(" - Popped")); }))
        << qPrintable(pop->windowTitle());
    EXPECT_TRUE(pop->windowTitle().endsWith(QStringLiteral("     (tester)")));
    EXPECT_EQ(pop->editURL->text(), server.url(QStringLiteral("/popped")).toString());
    // The page sees the viewport it asked for.
    QVariant inner;
    pop->WB->page()->runJavaScript(QStringLiteral("window.innerWidth + 'x' + window.innerHeight"),
                                   [&](const QVariant &v) { inner = v; });
    ASSERT_TRUE(waitFor([&] { return inner.isValid(); }));
    EXPECT_EQ(inner.toString(), QStringLiteral("400x300"));

    // The page closes its window: it goes and is counted out.
    pop->WB->page()->runJavaScript(QStringLiteral("window.close()"));
    EXPECT_TRUE(waitFor([&] { return pops().isEmpty(); })) << "the window stayed";
    EXPECT_EQ(browser->MasterTimer->state.iBrowsePopCount, 0);
}

TEST_F(BrowsePopWebTest, TimerPopupIsBlockedAtLevelTwoAndPassesAfterAllowOneSet)
{
    ASSERT_EQ(browser->Protection->IntPopZapLevel(), 2);
    server.page("/opener", titled("Source", opener("window.open('/timer', '', 'width=500,height=400')")));
    ASSERT_TRUE(loadSource(QStringLiteral("/opener")));
    clickAt(sourceWB(), QPoint(40, 40));
    TfrmBrowsePop *pop = waitForPop(QStringLiteral("/timer"));
    ASSERT_TRUE(pop);
    // The page's own window, with nobody clicking: blocked, counted and said so in the window.
    ASSERT_TRUE(waitFor([&] { return browser->Protection->PopupsBlockedCount() == 1; }))
        << "the timer's window was not blocked";
    QTest::qWait(300);
    EXPECT_EQ(pops().size(), 1);
    EXPECT_TRUE(pop->StatusBar1Panel0->text().contains(QLatin1String("Popup blocked.")));

    // "Allow 1 set of popups" on the window's own button, then the page again: its window opens.
    pop->btnNext1->click();
    EXPECT_TRUE(browser->MasterTimer->state.bAllow1PopupNextClick);
    EXPECT_EQ(pop->StatusBar1Panel1->text(), QStringLiteral(" 1 set of popups will be allowed"));
    pop->btnRefresh->click();
    TfrmBrowsePop *second = waitForPop(QStringLiteral("/second"));
    ASSERT_TRUE(second) << "the allowed window did not open";
    EXPECT_NE(second, pop);
    EXPECT_EQ(second->WB->size(), QSize(300, 200));
    EXPECT_EQ(browser->Protection->PopupsBlockedCount(), 1);
}

// A window's page that holds the focus on a hidden link by script and opens windows from its key
// handlers opens none on the user's key presses (at the level that lets only the user's click
// open windows): each is blocked, counted and said so in the window; Enter on a link the user
// tabbed to in the same window still opens the link's window.
TEST_F(BrowsePopWebTest, KeyPressesOnAFocusedHiddenLinkOpenNoWindows)
{
    ASSERT_EQ(browser->Protection->IntPopZapLevel(), 2);
    // The page shows some text first: the engine drops the keys that come before it showed any.
    server.page("/keys",
                titled("Keys",
                       "<p>keys</p>"
                       "<a id='hidden' href='/second' target='_blank'"
                       " style='position:absolute;left:-5000px;top:0'>x</a>"
                       "<script>var hidden = document.getElementById('hidden'); hidden.focus();"
                       "hidden.addEventListener('blur', function () {"
                       " setTimeout(function () { hidden.focus(); }, 0); });"
                       "function pop() { window.open('/second', '_blank', 'width=300,height=200'); }"
                       "document.addEventListener('keydown', pop);"
                       "document.addEventListener('keyup', pop);</script>"));
    server.page("/tabbed", titled("Tabbed", "<p>keys</p><a href='/second' target='_blank'>second</a>"));
    server.page("/opener", titled("Source", opener("window.open('/keys', '', 'width=400,height=300')")));
    ASSERT_TRUE(loadSource(QStringLiteral("/opener")));
    clickAt(sourceWB(), QPoint(40, 40));
    TfrmBrowsePop *pop = waitForPop(QStringLiteral("/keys"));
    ASSERT_TRUE(pop);
    ASSERT_TRUE(waitFor([&] { return pop->WB->ReadyState() == READYSTATE_COMPLETE; }));
    QWidget *input = pop->WB->focusProxy() ? pop->WB->focusProxy() : pop->WB;
    // The keys go to the window's page once its document has the engine's focus.
    const auto focusPage = [&] {
        pop->activateWindow();
        QApplication::setActiveWindow(pop);
        input->clearFocus();
        input->setFocus();
        return waitFor([&] {
            bool answered = false;
            bool focused = false;
            pop->WB->page()->runJavaScript(QStringLiteral("document.hasFocus()"), [&](const QVariant &v) {
                answered = true;
                focused = v.toBool();
            });
            return waitFor([&] { return answered; }) && focused;
        });
    };
    ASSERT_TRUE(focusPage());
    for (const Qt::Key key : { Qt::Key_Space, Qt::Key_A, Qt::Key_Return }) {
        const int blocked = browser->Protection->PopupsBlockedCount();
        QTest::keyClick(input, key);
        EXPECT_TRUE(waitFor([&] { return browser->Protection->PopupsBlockedCount() > blocked; }))
            << "key " << key << " opened a window or was not counted";
        EXPECT_EQ(pops().size(), 1) << "key " << key;
    }
    EXPECT_TRUE(pop->StatusBar1Panel0->text().contains(QLatin1String("Popup blocked.")));

    pop->WB->Navigate(server.url(QStringLiteral("/tabbed")).toString());
    ASSERT_TRUE(waitFor([&] {
        return pop->WB->LocationURL() == server.url(QStringLiteral("/tabbed")).toString() &&
            pop->WB->ReadyState() == READYSTATE_COMPLETE;
    }));
    ASSERT_TRUE(focusPage());
    const int blocked = browser->Protection->PopupsBlockedCount();
    QTest::keyClick(input, Qt::Key_Tab);
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_TRUE(waitForPop(QStringLiteral("/second"))) << "the link's window did not open";
    EXPECT_EQ(browser->Protection->PopupsBlockedCount(), blocked);
}

TEST_F(BrowsePopWebTest, JungleSafeWindowsPopupRunsNoScript)
{
    // A page whose script renames it as soon as it runs, and a page that links to it.
    server.page("/scripted", titled("Quiet", "<script>document.title = 'Ran';</script>scripted"));
    server.page("/linker",
                titled("Linker",
                       "<a href=\"/scripted\" target=\"_blank\" "
                       "style=\"display:block;width:300px;height:150px\">link</a>"));
    server.page("/opener", titled("Source", opener("window.open('/linker', '', 'width=500,height=400')")));
    ASSERT_TRUE(loadSource(QStringLiteral("/opener")));
    clickAt(sourceWB(), QPoint(40, 40));
    TfrmBrowsePop *pop = waitForPop(QStringLiteral("/linker"));
    ASSERT_TRUE(pop);
    // The user makes the window Jungle-safe through its trust menu's handler; the page reloads.
    pop->ChangeTrustLevelButtonAndLevelTo(1);
    EXPECT_EQ(pop->iTrustLevel, 1);
    EXPECT_EQ(pop->btnSetSecurityMode->text(), QStringLiteral("Jungle-safe"));
    ASSERT_TRUE(waitFor([&] {
        return pop->WB->ReadyState() == READYSTATE_COMPLETE && !pop->WB->AppliedPolicy().scripts &&
            pop->WB->AppliedPolicy().url.contains(QLatin1String("/linker"));
    })) << "the page was not loaded again without scripts";

    clickAt(pop->WB, QPoint(40, 40));
    TfrmBrowsePop *child = waitForPop(QStringLiteral("/scripted"));
    ASSERT_TRUE(child) << "the link's window did not open";
    EXPECT_EQ(child->iTrustLevel, 1);
    EXPECT_FALSE(child->WB->AppliedPolicy().scripts);
    QTest::qWait(300);
    EXPECT_EQ(child->WB->LocationName(), QStringLiteral("Quiet")) << "the page's script ran";
}

TEST_F(BrowsePopWebTest, ZoomButtonsWalkTheLadder)
{
    TfrmBrowsePop *pop = openPop();
    ASSERT_TRUE(pop);
    // Wide enough for the zoom buttons.
    pop->resize(800, pop->height());
    ASSERT_TRUE(waitFor([&] { return pop->btnZoomIn->isVisible(); }));
    QStringList up;
    while (pop->btnZoomIn->isEnabled() && up.size() < 10) {
        QTest::mouseClick(pop->btnZoomIn, Qt::LeftButton);
        up << pop->lblZoomPercent->text();
        EXPECT_EQ(qRound(pop->WB->ZoomFactor() * 100), pop->lblZoomPercent->text().toInt());
    }
    EXPECT_EQ(up, (QStringList { "150", "200", "300", "500" }));
    QStringList down;
    while (pop->btnZoomOut->isEnabled() && down.size() < 10) {
        QTest::mouseClick(pop->btnZoomOut, Qt::LeftButton);
        down << pop->lblZoomPercent->text();
    }
    EXPECT_EQ(down, (QStringList { "300", "200", "150", "100", "75", "50", "25" }));
    // The main window's commands: Ctrl+0 back to 100, Ctrl+wheel ten percent at a time.
    pop->HandleCopyDataString(QStringLiteral("BP: Z10"));
    EXPECT_EQ(pop->lblZoomPercent->text(), QStringLiteral("100"));
    pop->HandleCopyDataString(QStringLiteral("BP: ZmIn10p"));
    EXPECT_EQ(pop->lblZoomPercent->text(), QStringLiteral("110"));
    EXPECT_NEAR(pop->WB->ZoomFactor(), 1.1, 0.001);
    pop->HandleCopyDataString(QStringLiteral("BP: zmin10p")); // codes are case-sensitive
    EXPECT_EQ(pop->lblZoomPercent->text(), QStringLiteral("110"));
}

TEST_F(BrowsePopWebTest, NarrowWindowsShowThePanelButtonsPicturesInsteadOfCutCaptions)
{
    TfrmBrowsePop *pop = openPop();
    ASSERT_TRUE(pop);
    // No button shows less than its whole caption or picture; where captions are dropped, the
    // picture and the hint stay.
    const auto buttonsShown = [&](int width) {
        pop->resize(width, pop->height());
        EXPECT_TRUE(waitFor([&] { return pop->width() == width; }, 3000)) << width;
        QApplication::processEvents();
        QList<QToolButton *> shown;
        for (QToolButton *b : pop->pnlButtonBack->findChildren<QToolButton *>()) {
            if (!b->isVisible())
                continue;
            shown << b;
            const std::string name = b->objectName().toStdString() + " at " + std::to_string(width);
            EXPECT_GE(b->width(), b->sizeHint().width()) << name;
            EXPECT_FALSE(b->toolTip().isEmpty()) << name;
            if (b->toolButtonStyle() == Qt::ToolButtonIconOnly) {
                EXPECT_FALSE(b->icon().isNull()) << name;
                EXPECT_GE(b->contentsRect().width(), b->iconSize().width()) << name;
            } else {
                EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->contentsRect().width()) << name;
            }
        }
        return shown;
    };
    const auto captionsShown = [](const QList<QToolButton *> &buttons) {
        QStringList captions;
        for (QToolButton *b : buttons)
            if (b->toolButtonStyle() != Qt::ToolButtonIconOnly)
                captions << b->text();
        return captions;
    };

    const QList<QToolButton *> narrow = buttonsShown(500);
    EXPECT_TRUE(narrow.contains(pop->btnRefresh));
    EXPECT_TRUE(narrow.contains(pop->btnFwd));
    EXPECT_EQ(pop->btnRefresh->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(pop->btnRefresh->toolTip(), QStringLiteral("Refresh"));

    // At full width every caption shows.
    const QList<QToolButton *> wide = buttonsShown(1200);
    EXPECT_TRUE(wide.contains(pop->btnZoomIn));
    EXPECT_EQ(captionsShown(wide).size(), wide.size());
    EXPECT_TRUE(captionsShown(wide).contains(QStringLiteral("Refresh")));
    EXPECT_TRUE(captionsShown(wide).contains(QStringLiteral("Forward")));
}

TEST_F(BrowsePopWebTest, LastWindowOfAWaitingMainWindowEndsTheProgramOnce)
{
    TfrmBrowsePop *pop = openPop();
    ASSERT_TRUE(pop);
    // The main window closes while a mini browser window is open: it hides and waits.
    EXPECT_FALSE(browser->close());
    ASSERT_FALSE(browser->isVisible());
    ASSERT_TRUE(browser->windowTitle().contains(QLatin1String("CVN Waiting...")));
    EXPECT_EQ(startupServices.quits, 0);
    EXPECT_TRUE(pop->isVisible());
    // The tab button cannot hand the page to a hidden main window.
    pop->AdjustButtonVisibilityBasedOnWidthOfPopup();
    EXPECT_FALSE(pop->btnMakeItATab->isVisibleTo(pop));

    pop->close();
    EXPECT_TRUE(waitFor([&] { return startupServices.quits == 1; })) << "the program did not end";
    QTest::qWait(300);
    EXPECT_EQ(startupServices.quits, 1);
    EXPECT_EQ(browser->Protection->PopupsBlockedCount(), 0);
}

TEST_F(BrowsePopWebTest, AddToQuickGroupFilesTheGoldenLineFirst)
{
    const QString path = sUserKvdatDir + QStringLiteral("Reading.tbs");
    const QStringList before { QStringLiteral("General||12/15/2026 09:15 am||uIco||multi_def"),
                               QStringLiteral("50000FF000MMMSSSAAAFF03FF00000000FF00000000SPL9999x9999        000000"
                                              "(none)||http://old.example/||old||uIco||def_ico") };
    ASSERT_TRUE(writeFileAtomically(path, QGroupFile::JoinLines(before)));
    TfrmBrowsePop *pop = openPop();
    ASSERT_TRUE(pop);
    const QString address = server.url(QStringLiteral("/popped")).toString();

    // The picker: the group chosen, the title as the user edits it.
    // The QuickGroups list reads the group files again.
    browser->Groups->ReloadQuickGroupsWhenNeeded();
    QString asked;
    QStringList offered;
    const auto pick = [&](const QString &title) {
        ModalSeam::setResponder([&, title](const ModalRequest &request) {
            ModalAnswer a;
            if (request.kind == QStringLiteral("quickGroupPicker")) {
                asked = request.title;
                offered = request.options;
                a.result = QDialog::Accepted;
                a.index = int(request.options.indexOf(QStringLiteral("Reading")));
                a.text = title;
            }
            return a;
        });
    };
    pick(QStringLiteral("Popped"));
    pop->btnAddToExistingQG->click();
    ModalSeam::setResponder({});
    EXPECT_EQ(asked, QStringLiteral("Corvalon - Add Popup URL to Existing QuickGroup"));
    EXPECT_TRUE(offered.contains(QStringLiteral("Reading"))) << qPrintable(offered.join(QLatin1Char('|')));
    QStringList lines = QGroupFile::ReadGroupFileLines(path);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(1),
              QStringLiteral("50000FF000MMMSSSAAAFF03FF00000000FF00000000SPL9999x9999        000000"
                             "(none)||") +
                  address + QStringLiteral("||Popped||uIco||def_ico"));
    EXPECT_EQ(lines.at(2), before.at(1));
    EXPECT_EQ(QGroupFile::ReadGroupFileLines(sUserKvdatDir + QStringLiteral("Reading.qgb")), lines);
    EXPECT_EQ(pop->StatusBar1Panel0->text(), QStringLiteral(" Added URL to selected QuickGroup."));

    // A title that holds the field separator and a line break stays one field of one line.
    pick(QStringLiteral("a || b\nc"));
    pop->HandleCopyDataString(QStringLiteral("BP: 2QG"));
    ModalSeam::setResponder({});
    lines = QGroupFile::ReadGroupFileLines(path);
    ASSERT_EQ(lines.size(), 4);
    const QGroupFile::TPageLine page = QGroupFile::ReadPageLine(lines.at(1));
    EXPECT_EQ(page.url, address);
    EXPECT_EQ(page.title, QStringLiteral("a || b c"));
}

TEST_F(BrowsePopWebTest, KeysInTheWindowBecomeItsCommands)
{
    TfrmBrowsePop *pop = openPop();
    ASSERT_TRUE(pop);
    pop->resize(800, pop->height());
    pop->activateWindow();
    QWidget *input = pop->WB->focusProxy() ? pop->WB->focusProxy() : pop->WB;
    // F11 hides and shows the control panel; Ctrl+wheel zooms ten percent.
    ASSERT_TRUE(pop->pnlControls->isVisible());
    QTest::keyClick(input, Qt::Key_F11);
    EXPECT_FALSE(pop->pnlControls->isVisible());
    EXPECT_EQ(pop->WB->height(), pop->height());
    QTest::keyClick(input, Qt::Key_F11);
    EXPECT_TRUE(pop->pnlControls->isVisible());
    QWheelEvent wheel(QPointF(20, 20), input->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(input, &wheel);
    EXPECT_EQ(pop->lblZoomPercent->text(), QStringLiteral("110"));
}

// The mouse's back and forward buttons and the multimedia keys work the window's own page, once
// per few ticks; Home opens the home page in a new tab of the main window, which shows.
TEST_F(BrowsePopWebTest, MouseButtonsAndMultimediaKeysAreTheWindowsCommands)
{
    TfrmBrowsePop *pop = openPop();
    ASSERT_TRUE(pop);
    pop->activateWindow();
    waitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 3000);
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        GTEST_SKIP() << "the platform does not make the application active";
    const QString popped = server.url(QStringLiteral("/popped")).toString();
    const QString second = server.url(QStringLiteral("/second")).toString();
    pop->WB->Navigate(second);
    ASSERT_TRUE(waitFor([&] { return pop->WB->LocationURL() == second && pop->btnBack->isEnabled(); }));
    QWidget *input = pop->WB->focusProxy() ? pop->WB->focusProxy() : pop->WB;
    auto pressAndRelease = [&](Qt::MouseButton button) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 30), input->mapToGlobal(QPointF(30, 30)), button,
                          button, {});
        QApplication::sendEvent(input, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(30, 30), input->mapToGlobal(QPointF(30, 30)),
                            button, Qt::NoButton, {});
        QApplication::sendEvent(input, &release);
    };
    auto quietPast = [&] {
        for (int i = 0; i < 50 && browser->MasterTimer->Ticks(&TCountdowns::iAppCommandQuietTicks) > 0; ++i)
            tick();
    };

    quietPast();
    pressAndRelease(Qt::BackButton);
    // A second command at once is swallowed. (Pressed before the page of the first comes: on a
    // loaded machine that page can take longer than the quiet time.)
    pressAndRelease(Qt::ForwardButton);
    EXPECT_TRUE(waitFor([&] { return pop->WB->LocationURL() == popped; })) << pop->WB->LocationURL().toStdString();
    QTest::qWait(300);
    EXPECT_EQ(pop->WB->LocationURL(), popped);
    quietPast();
    QTest::keyClick(input, Qt::Key_Forward);
    EXPECT_TRUE(waitFor([&] { return pop->WB->LocationURL() == second; })) << pop->WB->LocationURL().toStdString();

    // Home, with the main window showing: a new tab of the main window, not this window's page.
    quietPast();
    const int tabsBefore = browser->LayerTabCount(browser->ActiveLayer());
    QTest::keyClick(input, Qt::Key_HomePage);
    EXPECT_TRUE(waitFor([&] { return browser->LayerTabCount(browser->ActiveLayer()) == tabsBefore + 1; }));
    EXPECT_NE(browser->TabSlots->iActivePanelNum, source);
    EXPECT_EQ(pop->WB->LocationURL(), second);
}

// Not a check: the time from a click to the loaded popup in a mini browser window, beside the
// same page opened by a clicked link in a new tab and by a bare engine window's own popup.
TEST_F(BrowsePopWebTest, BenchmarkClickToLoadedPopup)
{
    constexpr int runs = 3;
    const auto median = [](QList<qint64> v) {
        std::sort(v.begin(), v.end());
        return v.at(v.size() / 2);
    };
    const QString popped = server.url(QStringLiteral("/popped")).toString();
    QElapsedTimer t;
    // The pointer onto the page first; the clock runs from the button's press.
    const auto timedClick = [&](TEmbeddedWB *wb, QPoint at) {
        QWidget *input = wb->focusProxy() ? wb->focusProxy() : wb;
        QTest::mouseMove(input, at);
        QTest::qWait(150);
        t.start();
        QTest::mouseClick(input, Qt::LeftButton, {}, at);
    };

    // Each run from a page of its own, so that every click lands on a page loaded afresh.
    for (int i = 0; i < runs; ++i) {
        server.page(QStringLiteral("/opener%1").arg(i).toLatin1(),
                    titled("Source", opener("window.open('/popped', '', 'width=400,height=300')")));
        server.page(QStringLiteral("/link%1").arg(i).toLatin1(),
                    titled("Source",
                           "<a href=\"/popped\" target=\"_blank\" "
                           "style=\"display:block;width:400px;height:200px\">open</a>"));
    }
    QList<qint64> pop;
    for (int i = 0; i < runs; ++i) {
        ASSERT_TRUE(loadSource(QStringLiteral("/opener%1").arg(i)));
        // Each click at a point of its own, so that the pointer really moves onto the new page.
        const QPoint at(40 + 20 * i, 40 + 10 * i);
        timedClick(sourceWB(), at);
        TfrmBrowsePop *p = waitForPop(QStringLiteral("/popped"));
        ASSERT_TRUE(p) << "run " << i << " blocked " << browser->Protection->PopupsBlockedCount() << " pops "
                       << pops().size() << " source " << qPrintable(sourceWB()->LocationURL());
        pop << t.elapsed();
        p->close();
        ASSERT_TRUE(waitFor([&] { return pops().isEmpty(); }));
    }

    QList<qint64> tab;
    // Tabs that show the page, loaded.
    const auto tabsShowing = [&] {
        int count = 0;
        for (int n = 1; n <= 32; ++n)
            count += browser->Slots.TP[n] && slots_->Slot[n].EWB && slots_->Slot[n].EWB->LocationURL() == popped &&
                    slots_->Slot[n].EWB->ReadyState() == READYSTATE_COMPLETE
                ? 1
                : 0;
        return count;
    };
    for (int i = 0; i < runs; ++i) {
        // From the active tab: the tab each click opens becomes the active one.
        TEmbeddedWB *from = slots_->Slot[slots_->iActivePanelNum].EWB;
        const QString link = server.url(QStringLiteral("/link%1").arg(i)).toString();
        ASSERT_TRUE(browser->Navigation->Go(from, link));
        ASSERT_TRUE(waitFor([&] { return from->LocationURL() == link && from->ReadyState() == READYSTATE_COMPLETE; }));
        const int before = tabsShowing();
        const QPoint at(40 + 20 * i, 40 + 10 * i);
        timedClick(from, at);
        ASSERT_TRUE(waitFor([&] { return tabsShowing() > before; })) << "run " << i;
        tab << t.elapsed();
    }

    QList<qint64> bare;
    for (int i = 0; i < runs; ++i) {
        QWebEngineView opener;
        opener.resize(600, 400);
        std::unique_ptr<QWebEngineView> made;
        bool loaded = false;
        QObject::connect(opener.page(), &QWebEnginePage::newWindowRequested, [&](QWebEngineNewWindowRequest &r) {
            made = std::make_unique<QWebEngineView>();
            QObject::connect(made->page(), &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
            r.openIn(made->page());
            made->show();
        });
        bool openerLoaded = false;
        QObject::connect(opener.page(), &QWebEnginePage::loadFinished, [&](bool ok) { openerLoaded = ok; });
        opener.show();
        opener.load(server.url(QStringLiteral("/opener")));
        ASSERT_TRUE(waitFor([&] { return openerLoaded; }));
        QWidget *input = opener.focusProxy() ? opener.focusProxy() : &opener;
        QTest::mouseMove(input, QPoint(40, 40));
        QTest::qWait(150);
        t.start();
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(40, 40));
        ASSERT_TRUE(waitFor([&] { return loaded; }));
        bare << t.elapsed();
    }
    const QString line = QStringLiteral("click to loaded popup (median of %1, ms): mini browser %2, new tab %3, bare "
                                        "engine window %4")
                             .arg(runs)
                             .arg(median(pop))
                             .arg(median(tab))
                             .arg(median(bare));
    std::printf("%s\n", qPrintable(line));
    RecordProperty("mini_browser_ms", int(median(pop)));
    RecordProperty("new_tab_ms", int(median(tab)));
    RecordProperty("bare_window_ms", int(median(bare)));
}

TEST_F(BrowsePopWebTest, PopupZapperSwitchesAllPopupsForTheWholeProgram)
{
    TfrmBrowsePop *pop = openPop();
    ASSERT_TRUE(pop);
    ASSERT_EQ(browser->Protection->IntPopZapLevel(), 2);
    QStringList offered;
    ModalSeam::setResponder([&](const ModalRequest &request) {
        ModalAnswer a;
        if (request.kind == QStringLiteral("menu")) {
            offered = request.options;
            a.index = int(request.options.indexOf(QStringLiteral("Allow All Popup Windows")));
        }
        return a;
    });
    pop->btnPopZapper->click();
    ModalSeam::setResponder({});
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered.first(), QStringLiteral("Allow All Popup Windows"));
    EXPECT_EQ(browser->Protection->IntPopZapLevel(), 1);
    EXPECT_EQ(prf(QStringLiteral("IntPopZapL")), QStringLiteral("1"));
    // The main window's command for it (Ctrl+Alt+P) switches back.
    pop->HandleCopyDataString(QStringLiteral("BP: AlPopOnOf"));
    EXPECT_EQ(browser->Protection->IntPopZapLevel(), 3);
}

TEST_F(BrowsePopWebTest, PageBoxesNameThePagesSiteAndCanBeDropped)
{
    TfrmBrowsePop *pop = openPop();
    ASSERT_TRUE(pop);
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    const auto boxes = [] {
        QStringList seen;
        for (const ModalRequest &r : ModalSeam::shown())
            if (r.kind == QStringLiteral("message"))
                seen << r.title + QStringLiteral(": ") + r.text;
        return seen;
    };
    pop->WB->page()->runJavaScript(QStringLiteral("alert('Stack overflow at line 3'); alert('hello')"));
    ASSERT_TRUE(waitFor([&] { return !boxes().isEmpty(); }));
    // The engine's own error wording never shows; the page's box names its site.
    EXPECT_EQ(boxes(), QStringList { server.url(QStringLiteral("/")).host() + QStringLiteral(" says: hello") });
}

TEST_F(BrowsePopWebTest, OpenCommandOpensATypedAddressInTheWindow)
{
    TfrmBrowsePop *pop = openPop();
    ASSERT_TRUE(pop);
    const QString second = server.url(QStringLiteral("/second")).toString();
    // Words before the address are dropped; an address opens without a question.
    ModalSeam::setResponder([&](const ModalRequest &request) {
        ModalAnswer a;
        if (request.kind == QStringLiteral("openFile")) {
            a.result = 1;
            a.text = QStringLiteral("see ") + second;
        }
        return a;
    });
    pop->HandleCopyDataString(QStringLiteral("BP: ODc"));
    ModalSeam::setResponder({});
    EXPECT_TRUE(waitFor([&] { return pop->WB->LocationURL() == second; })) << qPrintable(pop->WB->LocationURL());
    // The page's own title can come a moment after its address (the engine names a page by its
    // address until its title is read).
    EXPECT_TRUE(waitFor([&] {
        return pop->windowTitle().startsWith(QStringLiteral("Corval MiniBrowser - ")) ||
            pop->windowTitle().contains(QLatin1String(" - Second"));
    })) << qPrintable(pop->windowTitle());
}

TEST_F(BrowsePopWebTest, SoundFavouritesAndWordToolServeTheWindowsPage)
{
    TfrmBrowsePop *pop = openPop();
    ASSERT_TRUE(pop);
    const QString popped = server.url(QStringLiteral("/popped")).toString();

    // The sound button mutes the window's page and unmutes it again.
    ASSERT_TRUE(pop->btnMuteWav->isEnabled());
    pop->btnMuteWav->click();
    EXPECT_TRUE(pop->WB->page()->isAudioMuted());
    EXPECT_EQ(pop->btnMuteWav->toolTip(), QStringLiteral("Unmute system 'Wave out' volume"));
    pop->btnMuteWav->click();
    EXPECT_FALSE(pop->WB->page()->isAudioMuted());

    // The favourites menu: its first item files the window's page (not the tab's) under the
    // name typed; a favourite chosen opens in the window.
    const QDir favourites(browser->Favourites->FavoritesFolder());
    ASSERT_TRUE(favourites.mkpath(QStringLiteral(".")));
    {
        QFile second(favourites.filePath(QStringLiteral("Second page.url")));
        ASSERT_TRUE(second.open(QIODevice::WriteOnly));
        second.write("[InternetShortcut]\r\nURL=" + server.url(QStringLiteral("/second")).toString().toUtf8() + "\r\n");
    }
    QString chosen = QStringLiteral("Add to IE Favorites");
    ModalSeam::setResponder([&](const ModalRequest &r) {
        ModalAnswer a;
        if (r.kind == QLatin1String("menu")) {
            a.index = r.options.indexOf(chosen);
        } else if (r.kind == QLatin1String("input")) {
            a.result = 1;
            a.text = QStringLiteral("Popped favourite");
        }
        return a;
    });
    pop->btnFavs->click();
    QFile link(favourites.filePath(QStringLiteral("Popped favourite.url")));
    ASSERT_TRUE(link.open(QIODevice::ReadOnly)) << "no favourite was filed";
    EXPECT_TRUE(QString::fromUtf8(link.readAll()).contains(QStringLiteral("URL=") + popped));
    chosen = QStringLiteral("Second page");
    pop->btnFavs->click();
    ModalSeam::setResponder({});
    EXPECT_TRUE(waitFor([&] { return pop->WB->LocationURL() == server.url(QStringLiteral("/second")).toString(); }));
    EXPECT_EQ(sourceWB()->LocationURL(), server.url(QStringLiteral("/opener")).toString());

    // The Word Tool looks up the word selected in the window's page.
    ASSERT_TRUE(waitFor([&] { return pop->WB->ReadyState() == READYSTATE_COMPLETE; }));
    pop->WB->SelectAll();
    ASSERT_TRUE(waitFor([&] { return !pop->WB->SelectedText().trimmed().isEmpty(); }));
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    pop->btnWordExplorer1->click();
    EXPECT_TRUE(browser->Dictionary->bWordSelFromPage) << "the Word Tool did not take the window's selection";
    bool wordTool = false;
    for (const ModalRequest &r : ModalSeam::shown())
        wordTool = wordTool || r.title.contains(QLatin1String("Corval Word Tool"));
    EXPECT_TRUE(wordTool);
    EXPECT_FALSE(browser->MasterTimer->state.iMenuFromBrowsePop);
}

TEST_F(BrowsePopWebTest, PageMenuOfTheWindowWorksOnItsOwnPage)
{
    TfrmBrowsePop *pop = openPop();
    ASSERT_TRUE(pop);
    const QString popped = server.url(QStringLiteral("/popped")).toString();
    QWidget *surface = pop->WB->focusProxy() ? pop->WB->focusProxy() : pop->WB;
    QMenu *menu = browser->popCtx;
    // A right click in the window's page shows the main window's page menu, without the tabs'
    // items.
    QTest::mouseMove(surface, QPoint(20, 10));
    bool shown = false;
    for (int attempt = 0; attempt < 2 && !shown; ++attempt) {
        QTest::mouseClick(surface, Qt::RightButton, Qt::NoModifier, QPoint(20, 10));
        shown = waitFor([&] { return menu->isVisible(); }, 6000);
    }
    ASSERT_TRUE(shown) << "no page menu";
    const auto item = [&](const char *name) { return menu->findChild<QAction *>(QLatin1String(name)); };
    EXPECT_FALSE(item("ClosethisTab2")->isVisible());
    EXPECT_FALSE(item("Showthe3DNavigator1")->isVisible());
    EXPECT_FALSE(item("Back1")->isEnabled()); // the window's own history
    QAction *tank = item("AddtotheHoldingTankQuickGroup1");
    ASSERT_TRUE(tank->isVisible());
    tank->trigger();
    menu->hide();
    QCoreApplication::processEvents();
    // The window's page, not the tab's, is the holding tank's first page.
    QFile file(browser->Groups->Store().TbsPath(QGroupFile::kHoldingTankName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[1].contains(QStringLiteral("||") + popped + QStringLiteral("||"))) << qPrintable(lines[1]);
    EXPECT_EQ(pop->StatusBar1Panel0->text(), QStringLiteral(" Added URL to Holding Tank QuickGroup."));
}

TEST_F(BrowsePopWebTest, PageEventsOfTheWindowBlockedHostErrorsAndFullScreen)
{
    server.page("/events",
                titled("Events",
                       "<button id=\"b\" onclick=\"document.documentElement.requestFullscreen()\" "
                       "style=\"width:400px;height:200px\">full</button>"));
    server.page("/opener", titled("Source", opener("window.open('/events', '', 'width=400,height=300')")));
    ASSERT_TRUE(loadSource(QStringLiteral("/opener")));
    clickAt(sourceWB(), QPoint(40, 40));
    TfrmBrowsePop *pop = waitForPop(QStringLiteral("/events"));
    ASSERT_TRUE(pop);
    // A script error of the page is marked in the status bar; no box shows.
    pop->WB->page()->runJavaScript(QStringLiteral("setTimeout(function () { undefinedFunction(); }, 0)"));
    EXPECT_TRUE(waitFor([&] { return pop->StatusBar1Panel1->text() == QStringLiteral(" [error on page]"); }));
    EXPECT_EQ(pop->iScriptErrorCount, 1);
    // A Cautious page may take the screen; the panel goes and comes back when it leaves.
    ASSERT_EQ(pop->iTrustLevel, 3);
    clickAt(pop->WB, QPoint(40, 40));
    ASSERT_TRUE(waitFor([&] { return pop->bFullScreen; })) << "the full-screen request was refused";
    EXPECT_TRUE(pop->isFullScreen());
    EXPECT_TRUE(pop->pnlControls->isHidden());
    // Esc takes the page out of full screen.
    QTest::keyClick(pop->WB->focusProxy() ? pop->WB->focusProxy() : pop->WB, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !pop->bFullScreen; }));
    EXPECT_FALSE(pop->isFullScreen());
    EXPECT_FALSE(pop->pnlControls->isHidden());
    // A Jungle-safe window in a low zone never takes the screen.
    pop->iTrustLevel = 1;
    pop->iZoneTrustLevel = 1;
    bool accept = true;
    pop->WB->OnFullScreen(pop->WB, true, accept);
    EXPECT_FALSE(accept);
    EXPECT_FALSE(pop->bFullScreen);
    // The built-in blocked host never loads: the window says why instead.
    pop->WB->Navigate(QStringLiteral("http://www.crashsafari.com/"));
    EXPECT_TRUE(waitFor([&] {
        return QUrl::fromPercentEncoding(pop->WB->LocationURL().toUtf8())
            .startsWith(QStringLiteral("about:Corvalon prevented the malicious website"));
    })) << qPrintable(pop->WB->LocationURL());
}

TEST_F(BrowsePopWebTest, ZapperSubmenuFilesPopupRulesForTheWindowsPage)
{
    TfrmBrowsePop *pop = openPop();
    ASSERT_TRUE(pop);
    const QString popped = server.url(QStringLiteral("/popped")).toString();
    const auto rulesMenu = [&](QMenu &menu) {
        pop->AddPagePopupRulesMenu(menu);
        return menu.findChild<QMenu *>(QStringLiteral("PermanentPagePopupSettings"));
    };
    QMenu first;
    QMenu *rules = rulesMenu(first);
    ASSERT_TRUE(rules);
    QAction *urlBlock = rules->findChild<QAction *>(QStringLiteral("ThisURLPermBlock"));
    QAction *domainAllow = rules->findChild<QAction *>(QStringLiteral("ThisDomainPermAllow"));
    ASSERT_TRUE(urlBlock && domainAllow);
    EXPECT_EQ(urlBlock->text(), QStringLiteral("Block all popups for this URL   [") + popped + QStringLiteral("]"));
    EXPECT_FALSE(urlBlock->isChecked());
    // The rules are the window's page's, written to the program's lists.
    urlBlock->trigger();
    domainAllow->trigger();
    EXPECT_EQ(browser->Protection->GetURLPopupsPERMAListStatusFunc(popped), 2);
    QFile urls(QDir(sUserKvdatDir).filePath(QStringLiteral("PrmPpUrl.dt")));
    ASSERT_TRUE(urls.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(urls.readAll()).contains(QStringLiteral("[popups blocked]  ") + popped));
    QFile domains(QDir(sUserKvdatDir).filePath(QStringLiteral("PrmPpDom.dt")));
    ASSERT_TRUE(domains.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(domains.readAll()).contains(QStringLiteral("[popups allowed]  127.0.0.1")));
    // Opened again, the menu shows the URL rule; the URL rule decides, so the domain items keep
    // no mark.
    QMenu second;
    rules = rulesMenu(second);
    EXPECT_TRUE(rules->findChild<QAction *>(QStringLiteral("ThisURLPermBlock"))->isChecked());
    EXPECT_FALSE(rules->findChild<QAction *>(QStringLiteral("ThisDomainPermAllow"))->isChecked());
    // A blank window has no page rules to offer.
    pop->WB->Navigate(QStringLiteral("about:blank"));
    ASSERT_TRUE(waitFor([&] { return pop->WB->LocationURL() == QLatin1String("about:blank"); }));
    QMenu third;
    EXPECT_FALSE(rulesMenu(third));
}

TEST_F(BrowsePopWebTest, DoubleClickOnAWordShowsTheWordMenuForTheWindowsPage)
{
    server.page("/popped", titled("Popped", "<p style=\"font-size:40px;margin:0\">encyclopedia</p>"));
    TfrmBrowsePop *pop = openPop();
    ASSERT_TRUE(pop);
    browser->MasterTimer->state.bWordDblClickMenuOn = true;
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    QWidget *surface = pop->WB->focusProxy() ? pop->WB->focusProxy() : pop->WB;
    const QPoint word(60, 25);
    QTest::mouseMove(surface, word);
    const auto menuShown = [&] {
        for (const ModalRequest &r : ModalSeam::shown())
            if (r.kind == QLatin1String("menu") && r.options.contains(QStringLiteral(" Define Word")))
                return true;
        return false;
    };
    bool shown = false;
    for (int attempt = 0; attempt < 2 && !shown; ++attempt) {
        QTest::mouseDClick(surface, Qt::LeftButton, Qt::NoModifier, word);
        shown = waitFor(menuShown, 6000);
    }
    ASSERT_TRUE(shown) << "no word menu";
    // The menu served the window's page: its word is the one the double click selected.
    EXPECT_EQ(pop->WB->SelectedText().trimmed(), QStringLiteral("encyclopedia"));
    EXPECT_EQ(browser->MiniBrowser->pGlobalPopWB, pop->WB);
}
