// The main window's own frame in a real window over pages of a loopback server: the title
// bar's close picture, the session end, the application commands (the mouse's back button,
// also over a page and on a secure tab), activation with the program's own message box, and
// the activation focus that a page with a selection does not get.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/messagedlg.h"
#include "foundation/standin.h"
#include "mainwindow/browserframe.h"
#include "mainwindow/framegeometry.h"
#include "mainwindow/imgbtn.h"
#include "mainwindow/mastertimer.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QWebEnginePage>

#include <gtest/gtest.h>

class WindowFrameTest : public BrowserPageTest
{
protected:
    void openActiveWindow()
    {
        openWindow();
        for (int i = 0; i < 300 && browser->iPostStartupTicksLeft != -9; ++i)
            tick();
        browser->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(browser));
        ASSERT_TRUE(waitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 5000));
    }

    int ticks(int TCountdowns::*countdown) const { return browser->MasterTimer->Ticks(countdown); }

    int messagesShown() const { return int(ModalSeam::shown().size()); }

    // The mouse's back button pressed and released over a widget of the window.
    static void backButton(QWidget *over)
    {
        QTest::mousePress(over, Qt::BackButton, {}, over->rect().center());
        QTest::mouseRelease(over, Qt::BackButton, {}, over->rect().center());
    }

    // Runs a script in slot 1's page and waits for its answer.
    QVariant script(const QString &code)
    {
        QVariant answer;
        bool done = false;
        wb->page()->runJavaScript(code, [&](const QVariant &v) {
            answer = v;
            done = true;
        });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return answer;
    }
};

TEST_F(WindowFrameTest, BorderMarginAroundTheClientAndMinimumSize)
{
    openActiveWindow();
    const int border = browser->iSideBorderCX;
    ASSERT_GE(border, 4);
    EXPECT_EQ(browser->pnlClient->geometry(), browser->rect().adjusted(border, border, -border, -border));
    EXPECT_EQ(browser->minimumSize(), QSize(kMinFormWidth, kMinFormHeight));
    // The border shows the active colours at the outer edge and the shadow at the bottom right.
    const QImage shot = browser->grab().toImage();
    const TBorderColors colors =
        BorderColorsFor(true, true, browser->Frame->iBorderLightColor, browser->Frame->iBorderDarkColor);
    EXPECT_EQ(QColor(shot.pixel(0, shot.height() / 2)), colors.outer);
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 1, shot.height() / 2)), colors.shadow);
}

TEST_F(WindowFrameTest, FrameDragEndLeavesTheWindowAtLeastAtTheSmallestSize)
{
    openActiveWindow();
    browser->showNormal();
    browser->setMinimumSize(0, 0); // a window manager that ignores the size hints
    browser->resize(400, 200);
    browser->Frame->bTitleDragFrameOn = true;
    browser->GoDoFormMinSizeCheckAndFinalNCBorderHDCReleaseIfTrue();
    EXPECT_EQ(browser->size(), QSize(512, 320));
    EXPECT_FALSE(browser->Frame->bTitleDragFrameOn);
}

TEST_F(WindowFrameTest, ClosePictureHeldTooLongOrReleasedOutsideDoesNothing)
{
    openActiveWindow();
    TImage *close = browser->imageFormClose;
    const struct
    {
        const char *name;
        qint64 heldMs;
        QPoint release;
    } cases[] = {
        { "held 2001 ms", 2001, close->rect().center() },
        { "released outside", 0, close->rect().bottomRight() + QPoint(20, 20) },
    };
    for (const auto &c : cases) {
        QTest::mousePress(close, Qt::LeftButton, {}, close->rect().center());
        EXPECT_TRUE(browser->bCloseOrRelaunchBtnDown) << c.name;
        EXPECT_EQ(close->y(), 3) << c.name << ": shown pressed";
        browser->dwSysBtnDownTick -= c.heldMs; // the press was made that long ago
        QTest::mouseRelease(close, Qt::LeftButton, {}, c.release);
        EXPECT_FALSE(browser->bCloseOrRelaunchBtnDown) << c.name;
        EXPECT_EQ(close->y(), 2) << c.name;
        QTest::qWait(50);
        EXPECT_TRUE(browser->isVisible()) << c.name;
    }
    // A shorter press released over it closes the window.
    QTest::mousePress(close, Qt::LeftButton, {}, close->rect().center());
    browser->dwSysBtnDownTick -= 1000;
    QTest::mouseRelease(close, Qt::LeftButton, {}, close->rect().center());
    EXPECT_TRUE(waitFor([&] { return !browser->isVisible(); }, 5000));
}

namespace {

// Refuses the window's close, as the question before closing several tabs answered No does.
struct CloseRefusal : QObject
{
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        return true;
    }
};

} // namespace

TEST_F(WindowFrameTest, RefusedCloseLeavesTheWindowWorking)
{
    openActiveWindow();
    CloseRefusal refusal;
    browser->installEventFilter(&refusal);
    TImage *close = browser->imageFormClose;
    QTest::mousePress(close, Qt::LeftButton, {}, close->rect().center());
    QTest::mouseRelease(close, Qt::LeftButton, {}, close->rect().center());
    ASSERT_TRUE(waitFor([&] { return !browser->bCloseOrRelaunchBtnDown; }, 5000))
        << "the refused close left the close picture held: border, title bar and layout stay dead";
    EXPECT_TRUE(browser->isVisible());
    browser->removeEventFilter(&refusal);
}

TEST_F(WindowFrameTest, RelaunchPictureAsksThenClosesToReopenTheSameTabs)
{
    openActiveWindow();
    TImage *relaunch = browser->imageFormRelaunch;
    // Any answer but Yes: nothing closes and the picture is released.
    ModalAnswer no;
    no.result = kResultNo;
    ModalSeam::pushAnswer(no);
    QTest::mouseClick(relaunch, Qt::LeftButton, {}, relaunch->rect().center());
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("Close then reload same tabs next session")));
    EXPECT_FALSE(browser->bCloseOrRelaunchBtnDown);
    QTest::qWait(50);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_NE(prf(QStringLiteral("URRlncOCl")), QStringLiteral("1"));

    // Yes: the choice is written and the window closes.
    ModalAnswer yes;
    yes.result = kResultYes;
    ModalSeam::pushAnswer(yes);
    QTest::mouseClick(relaunch, Qt::LeftButton, {}, relaunch->rect().center());
    EXPECT_TRUE(browser->bCloseThenRelaunchSameTabs);
    EXPECT_EQ(prf(QStringLiteral("URRlncOCl")), QStringLiteral("1"));
    EXPECT_TRUE(waitFor([&] { return !browser->isVisible(); }, 5000));
}

TEST_F(WindowFrameTest, SessionEndSavesOnTheQueryOnceAndShutsDownAtTheEnd)
{
    openActiveWindow();
    TBrowserFrame &frame = *browser->Frame;
    ASSERT_FALSE(frame.bEndSessionHandled);

    // Recorded now, so the age trim of the save keeps it.
    browser->GFXListBoxTyped->addItem(
        QStringLiteral("typed.example     [") +
        QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("MM/dd/yyyy hh:mm ap")) +
        QStringLiteral("]"));
    browser->WMQueryEndSession();
    EXPECT_TRUE(frame.bEndSessionHandled);
    EXPECT_TRUE(frame.bEndSessionSaved);
    // A cancelled logoff loses nothing: the placement and the history are already on disk.
    EXPECT_EQ(prf(QStringLiteral("iWDonExi")),
              QString::number(browser->isMaximized() ? browser->normalGeometry().width() : browser->width()));
    QFile typed(sUserKvdatDir + QStringLiteral("listhisttyp.dt"));
    ASSERT_TRUE(typed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(typed.readAll().contains("typed.example"));
    // The query may still be cancelled: the program runs on.
    EXPECT_TRUE(browser->timerMASTER().isActive());
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(startupServices.endings, 0);

    // A second request passes through without a second shut-down.
    frame.bEndSessionSaved = false;
    browser->WMQueryEndSession();
    EXPECT_FALSE(frame.bEndSessionSaved) << "the session's end was handled twice";

    // The session ends: the master timer stops and the window is marked as leaving.
    browser->WMEndSession();
    EXPECT_FALSE(browser->timerMASTER().isActive());
    EXPECT_EQ(browser->property("Tag").toInt(), 5);
    // The real end ends the process, and a close handler then only ends it again.
    EXPECT_EQ(startupServices.endings, 1);
    EXPECT_TRUE(browser->SessionEnding());
    browser->FormHide();
    EXPECT_EQ(startupServices.endings, 2);
    EXPECT_TRUE(browser->GFXListBoxTyped->count() > 0) << "the hide went on at the session's end";
}

TEST_F(WindowFrameTest, QuitWithoutSessionEndIsNoSessionShutDown)
{
    openActiveWindow();
    browser->WMEndSession();
    EXPECT_TRUE(browser->timerMASTER().isActive());
    EXPECT_NE(browser->property("Tag").toInt(), 5);
}

TEST_F(WindowFrameTest, MouseBackButtonOverThePageGoesBack)
{
    serveNamedPages({ "one", "two" });
    openActiveWindow();
    ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
    ASSERT_TRUE(load(QStringLiteral("/two"), QStringLiteral("  Page Two ")));
    ASSERT_TRUE(waitFor([&] { return browser->btnBack->isEnabled(); }));
    QWidget *page = wb->focusProxy() ? wb->focusProxy() : wb.data();
    browser->timerMASTER().stop(); // driven tick by tick from here on

    backButton(page);
    EXPECT_TRUE(shows(url(QStringLiteral("/one")), QStringLiteral("  Page One ")));
    EXPECT_EQ(ticks(&TCountdowns::iAppCommandQuietTicks), 5);
    // Only once: the engine's own handling of the button is not added to it.
    tick(6);
    QTest::qWait(200);
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/one")));
}

TEST_F(WindowFrameTest, MouseBackButtonOnASecureTabWarnsOnceThenIsQuietFor35Ticks)
{
    serveNamedPages({ "one", "two" });
    openActiveWindow();
    ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
    ASSERT_TRUE(load(QStringLiteral("/two"), QStringLiteral("  Page Two ")));
    browser->cbxDisableInternetMouseKeybOnSecure->setChecked(true);
    tp->bSecure = true;
    const int before = messagesShown();
    browser->timerMASTER().stop(); // driven tick by tick from here on

    backButton(browser->pnlControls);
    ASSERT_EQ(messagesShown(), before + 1);
    EXPECT_TRUE(
        ModalSeam::shown().last().text.contains(QStringLiteral("disabled on secure pages for your protection")));
    for (int i = 0; i < 34; ++i) {
        tick();
        backButton(browser->pnlControls);
    }
    EXPECT_EQ(messagesShown(), before + 1) << "the protection message came again within 35 ticks";
    tick();
    backButton(browser->pnlControls);
    EXPECT_EQ(messagesShown(), before + 2) << "the quiet time did not end after 35 ticks";
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/two"))) << "the secure tab went back";
}

TEST_F(WindowFrameTest, ActivationStaysWithTheTitleBarForTheOwnMessageBox)
{
    openActiveWindow();
    ASSERT_TRUE(browser->bTitleBarActive);
    struct Case
    {
        const char *name;
        bool ownWindow;
    } cases[] = { { "own message box", true }, { "another window", false } };
    for (const Case &c : cases) {
        std::unique_ptr<QWidget> other;
        if (c.ownWindow)
            other = std::make_unique<TfrmMessageDlg>();
        else
            other = std::make_unique<QWidget>();
        other->resize(200, 100);
        other->show();
        other->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other.get())) << c.name;
        ASSERT_TRUE(waitFor([&] { return !browser->isActiveWindow(); }, 5000)) << c.name;
        EXPECT_EQ(browser->bTitleBarActive, c.ownWindow) << c.name;
        EXPECT_EQ(ticks(&TCountdowns::iDeactivatedTicksLeft), c.ownWindow ? -9 : 200) << c.name;
        other.reset();
        browser->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(browser)) << c.name;
        EXPECT_TRUE(browser->bTitleBarActive) << c.name;
        EXPECT_EQ(ticks(&TCountdowns::iDeactivatedTicksLeft), -9) << c.name;
    }
}

TEST_F(WindowFrameTest, ActivationFocusGoesOnlyToAScrollablePageWithoutSelection)
{
    QByteArray tall = "<html><head><title>Tall</title></head><body><p id='w'>word</p>";
    for (int i = 0; i < 200; ++i)
        tall += "<p>line</p>";
    tall += "</body></html>";
    server.page("/tall", tall);
    server.page("/tall2", tall);
    server.page("/short", "<html><head><title>Short</title></head><body><p id='w'>word</p></body></html>");
    openActiveWindow();
    struct Case
    {
        const char *name;
        const char *path;
        const char *caption;
        bool select;
        bool asked;
        bool focused;
    } cases[] = {
        { "scrollable page", "/tall", "  Tall ", false, true, true },
        { "scrollable page with a selection", "/tall2", "  Tall ", true, true, false },
        { "page with nothing to scroll", "/short", "  Short ", false, false, false },
    };
    // The master timer is driven tick by tick from here on.
    browser->timerMASTER().stop();
    for (const Case &c : cases) {
        ASSERT_TRUE(load(QLatin1String(c.path), QLatin1String(c.caption))) << c.name;
        ASSERT_TRUE(waitFor([&] { return !wb->Busy(); })) << c.name;
        tick(100); // what the load asked of the timer is done
        if (c.select)
            script(QStringLiteral("window.getSelection().selectAllChildren(document.getElementById('w'));"));
        // The keyboard is elsewhere when the application comes back.
        browser->editAddress->setFocus();
        ASSERT_TRUE(waitFor([&] { return !browser->WBDocumentHasFocus(wb); }, 5000)) << c.name;
        browser->MasterTimer->state.bSkipActivationClick = false;
        browser->MasterTimer->Arm(&TCountdowns::iTitleBarClickTicksLeft, -9);

        browser->ApplicationEvents1Activate(qApp);
        // The page's answer comes before the answer to a later question of the same page.
        script(QStringLiteral("1"));
        EXPECT_EQ(ticks(&TCountdowns::iTitleBarClickTicksLeft), c.asked ? 3 : -9) << c.name;
        EXPECT_EQ(browser->MasterTimer->state.bSkipActivationClick, c.select) << c.name;
        tick(5);
        EXPECT_EQ(browser->WBDocumentHasFocus(wb), c.focused) << c.name;
        EXPECT_FALSE(browser->MasterTimer->state.bSkipActivationClick) << c.name;
        if (c.select) {
            EXPECT_EQ(script(QStringLiteral("window.getSelection().toString()")).toString(), QStringLiteral("word"))
                << c.name << ": the selection was lost";
        }
    }
}

TEST_F(WindowFrameTest, WindowMenuOfTheNickLabel)
{
    openActiveWindow();
    QLabel *nick = browser->lblUsernameNickOtherTitlebar;
    nick->show();
    TBrowserFrame &frame = *browser->Frame;
    const QStringList entries = { QStringLiteral("miWindowRestore"),  QStringLiteral("miWindowMove"),
                                  QStringLiteral("miWindowSize"),     QStringLiteral("miWindowMinimize"),
                                  QStringLiteral("miWindowMaximize"), QStringLiteral("miWindowClose") };
    for (const QString &name : entries)
        EXPECT_NE(frame.popupWindowMenu->findChild<QAction *>(name), nullptr) << name.toStdString();

    // A left press pops the menu up; choosing Maximise maximises the window.
    browser->showNormal();
    ASSERT_TRUE(waitFor([&] { return !browser->isMaximized(); }, 5000));
    ModalSeam::setResponder([](const ModalRequest &r) {
        ModalAnswer a;
        a.index = int(r.options.indexOf(QStringLiteral("Ma&ximize")));
        return a;
    });
    QTest::mousePress(nick, Qt::LeftButton, {}, nick->rect().center());
    EXPECT_EQ(ticks(&TCountdowns::iTitleLabelClickTicks), 1200);
    EXPECT_EQ(ticks(&TCountdowns::iTitleClickReleaseTicks), 35);
    EXPECT_EQ(ticks(&TCountdowns::i3DNavShowTicksLeft), 275);
    EXPECT_TRUE(waitFor([&] { return browser->isMaximized(); }, 5000)) << "Maximise did not maximise";
    EXPECT_FALSE(frame.miWindowMaximize->isEnabled());
    EXPECT_TRUE(frame.miWindowRestore->isEnabled());
    EXPECT_TRUE(frame.bMaximizedNow);
    ModalSeam::setResponder({});
}
