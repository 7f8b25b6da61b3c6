// The main window's own frame in a real window over pages of a loopback server: the title
// bar's close picture, the session end, the application commands (the mouse's back button,
// also over a page and on a secure tab), activation with the program's own message box, the
// activation focus that a page with a selection does not get and the remembered field that
// gets it back, the helpers' windows told by their class, the maximised first start and the
// title bar's drag.
#include "support/browserpagefixture.h"
#include "support/ipcpeerlauncher.h"

#include "foundation/basiccontrols.h"
#include "foundation/messagedlg.h"
#include "foundation/standin.h"
#include "foundation/windowsearch.h"
#include "mainwindow/browserbuttons.h"
#include "mainwindow/browserframe.h"
#include "mainwindow/framegeometry.h"
#include "foundation/imgbtn.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/shutdown.h"
#include "mainwindow/titlebarlook.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QWebEnginePage>
#include <QWindow>

#include <gtest/gtest.h>

class WindowFrameTest : public BrowserPageTest
{
protected:
    void openActiveWindow()
    {
        openWindow();
        for (int i = 0; i < 300 && browser->Marks.iPostStartupTicksLeft != -9; ++i)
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
    const int border = browser->Metrics.iSideBorderCX;
    ASSERT_GE(border, 4);
    EXPECT_EQ(browser->Panels.pnlClient->geometry(), browser->rect().adjusted(border, border, -border, -border));
    EXPECT_EQ(browser->minimumSize(), QSize(kMinFormWidth, kMinFormHeight));
    // The border shows the active colours at the outer edge and the shadow at the bottom right.
    const QImage shot = browser->grab().toImage();
    const TBorderColors colors =
        BorderColorsFor(true, true, browser->TitleBar->iBorderLightColor, browser->TitleBar->iBorderDarkColor);
    EXPECT_EQ(QColor(shot.pixel(0, shot.height() / 2)), colors.outer);
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 1, shot.height() / 2)), colors.shadow);
}

TEST_F(WindowFrameTest, BorderShowsABorderColourPickedAfterTheStartAtOnce)
{
    openActiveWindow();
    const struct
    {
        const char *name;
        QColor picked;
    } cases[] = {
        { "green", QColor(12, 200, 34) },
        { "dark red", QColor(120, 20, 30) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int light = platformIntFromColor(c.picked);
        browser->TitleBar->SetWindowBorderColor(light);
        const QImage shot = browser->grab().toImage();
        const TBorderColors colors = BorderColorsFor(true, true, light, BorderShadowColor(light));
        EXPECT_EQ(QColor(shot.pixel(0, shot.height() / 2)), colors.outer);
        EXPECT_EQ(QColor(shot.pixel(shot.width() - 1, shot.height() / 2)), colors.shadow);
    }
}

TEST_F(WindowFrameTest, FrameDragEndLeavesTheWindowAtLeastAtTheSmallestSize)
{
    openActiveWindow();
    browser->showNormal();
    browser->setMinimumSize(0, 0); // a window manager that ignores the size hints
    browser->resize(400, 200);
    browser->Frame->bTitleDragFrameOn = true;
    browser->Frame->GoDoFormMinSizeCheckAndFinalNCBorderHDCReleaseIfTrue();
    EXPECT_EQ(browser->size(), QSize(512, 320));
    EXPECT_FALSE(browser->Frame->bTitleDragFrameOn);
}

TEST_F(WindowFrameTest, ClosePictureHeldTooLongOrReleasedOutsideDoesNothing)
{
    openActiveWindow();
    TImage *close = browser->TitleStrip.imageFormClose;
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
        EXPECT_TRUE(browser->Run.bCloseOrRelaunchBtnDown) << c.name;
        EXPECT_EQ(close->y(), 3) << c.name << ": shown pressed";
        browser->TitleBar->dwSysBtnDownTick -= c.heldMs; // the press was made that long ago
        QTest::mouseRelease(close, Qt::LeftButton, {}, c.release);
        EXPECT_FALSE(browser->Run.bCloseOrRelaunchBtnDown) << c.name;
        EXPECT_EQ(close->y(), 2) << c.name;
        QTest::qWait(50);
        EXPECT_TRUE(browser->isVisible()) << c.name;
    }
    // A shorter press released over it closes the window.
    QTest::mousePress(close, Qt::LeftButton, {}, close->rect().center());
    browser->TitleBar->dwSysBtnDownTick -= 1000;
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
    TImage *close = browser->TitleStrip.imageFormClose;
    QTest::mousePress(close, Qt::LeftButton, {}, close->rect().center());
    QTest::mouseRelease(close, Qt::LeftButton, {}, close->rect().center());
    ASSERT_TRUE(waitFor([&] { return !browser->Run.bCloseOrRelaunchBtnDown; }, 5000))
        << "the refused close left the close picture held: border, title bar and layout stay dead";
    EXPECT_TRUE(browser->isVisible());
    browser->removeEventFilter(&refusal);
}

TEST_F(WindowFrameTest, RelaunchPictureAsksThenClosesToReopenTheSameTabs)
{
    openActiveWindow();
    TImage *relaunch = browser->TitleStrip.imageFormRelaunch;
    // Any answer but Yes: nothing closes and the picture is released.
    ModalAnswer no;
    no.result = kResultNo;
    ModalSeam::pushAnswer(no);
    QTest::mouseClick(relaunch, Qt::LeftButton, {}, relaunch->rect().center());
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("Close then reload same tabs next session")));
    EXPECT_FALSE(browser->Run.bCloseOrRelaunchBtnDown);
    QTest::qWait(50);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_NE(prf(QStringLiteral("URRlncOCl")), QStringLiteral("1"));

    // Yes: the choice is written and the window closes.
    ModalAnswer yes;
    yes.result = kResultYes;
    ModalSeam::pushAnswer(yes);
    QTest::mouseClick(relaunch, Qt::LeftButton, {}, relaunch->rect().center());
    EXPECT_TRUE(browser->State.bCloseThenRelaunchSameTabs);
    EXPECT_EQ(prf(QStringLiteral("URRlncOCl")), QStringLiteral("1"));
    EXPECT_TRUE(waitFor([&] { return !browser->isVisible(); }, 5000));
}

TEST_F(WindowFrameTest, SessionEndSavesOnTheQueryOnceAndShutsDownAtTheEnd)
{
    openActiveWindow();
    TBrowserFrame &frame = *browser->Frame;
    ASSERT_FALSE(frame.bEndSessionHandled);

    // Recorded now, so the age trim of the save keeps it.
    browser->FeaturePages.GFXListBoxTyped->addItem(
        QStringLiteral("typed.example     [") +
        QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("MM/dd/yyyy hh:mm ap")) +
        QStringLiteral("]"));
    browser->Frame->WMQueryEndSession();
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
    browser->Frame->WMQueryEndSession();
    EXPECT_FALSE(frame.bEndSessionSaved) << "the session's end was handled twice";

    // The session ends: the master timer stops and the window is marked as leaving.
    browser->Frame->WMEndSession();
    EXPECT_FALSE(browser->timerMASTER().isActive());
    EXPECT_EQ(browser->property("Tag").toInt(), 5);
    // The real end ends the process, and a close handler then only ends it again.
    EXPECT_EQ(startupServices.endings, 1);
    EXPECT_TRUE(browser->ShutDown->SessionEnding());
    browser->ShutDown->FormHide();
    EXPECT_EQ(startupServices.endings, 2);
    EXPECT_TRUE(browser->FeaturePages.GFXListBoxTyped->count() > 0) << "the hide went on at the session's end";
}

TEST_F(WindowFrameTest, QuitWithoutSessionEndIsNoSessionShutDown)
{
    openActiveWindow();
    browser->Frame->WMEndSession();
    EXPECT_TRUE(browser->timerMASTER().isActive());
    EXPECT_NE(browser->property("Tag").toInt(), 5);
}

TEST_F(WindowFrameTest, MouseBackButtonOverThePageGoesBack)
{
    serveNamedPages({ "one", "two" });
    openActiveWindow();
    ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
    ASSERT_TRUE(load(QStringLiteral("/two"), QStringLiteral("  Page Two ")));
    ASSERT_TRUE(waitFor([&] { return browser->ControlPanel.btnBack->isEnabled(); }));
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
    browser->PrefPages.cbxDisableInternetMouseKeybOnSecure->setChecked(true);
    tp->Tab().bSecure = true;
    const int before = messagesShown();
    browser->timerMASTER().stop(); // driven tick by tick from here on

    backButton(browser->Panels.pnlControls);
    ASSERT_EQ(messagesShown(), before + 1);
    EXPECT_TRUE(
        ModalSeam::shown().last().text.contains(QStringLiteral("disabled on secure pages for your protection")));
    for (int i = 0; i < 34; ++i) {
        tick();
        backButton(browser->Panels.pnlControls);
    }
    EXPECT_EQ(messagesShown(), before + 1) << "the protection message came again within 35 ticks";
    tick();
    backButton(browser->Panels.pnlControls);
    EXPECT_EQ(messagesShown(), before + 2) << "the quiet time did not end after 35 ticks";
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/two"))) << "the secure tab went back";
}

TEST_F(WindowFrameTest, ActivationStaysWithTheTitleBarForTheOwnMessageBox)
{
    openActiveWindow();
    ASSERT_TRUE(browser->Marks.bTitleBarActive);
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
        EXPECT_EQ(browser->Marks.bTitleBarActive, c.ownWindow) << c.name;
        EXPECT_EQ(ticks(&TCountdowns::iDeactivatedTicksLeft), c.ownWindow ? -9 : 200) << c.name;
        other.reset();
        browser->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(browser)) << c.name;
        EXPECT_TRUE(browser->Marks.bTitleBarActive) << c.name;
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
        browser->ControlPanel.editAddress->setFocus();
        ASSERT_TRUE(waitFor([&] { return !browser->Host->WBDocumentHasFocus(wb); }, 5000)) << c.name;
        browser->MasterTimer->state.bSkipActivationClick = false;
        browser->MasterTimer->Arm(&TCountdowns::iTitleBarClickTicksLeft, -9);

        browser->Frame->ApplicationEvents1Activate(qApp);
        // The page's answer comes before the answer to a later question of the same page.
        script(QStringLiteral("1"));
        EXPECT_EQ(ticks(&TCountdowns::iTitleBarClickTicksLeft), c.asked ? 3 : -9) << c.name;
        EXPECT_EQ(browser->MasterTimer->state.bSkipActivationClick, c.select) << c.name;
        tick(5);
        EXPECT_EQ(browser->Host->WBDocumentHasFocus(wb), c.focused) << c.name;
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
    QLabel *nick = browser->TitleStrip.lblUsernameNickOtherTitlebar;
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

// A window first started without a stored placement opens maximised, with the default
// geometry as its normal place: the first maximise click restores it to that, the next one
// maximises it again. Where the window manager leaves the maximised window elsewhere, the window
// puts itself on the maximised place and still counts as maximised, as the desktop's window does.
TEST_F(WindowFrameTest, FirstStartMaximisedWindowKnowsItIsMaximised)
{
    openActiveWindow();
    QWindow *native = browser->windowHandle();
    ASSERT_TRUE(native);
    ASSERT_TRUE(browser->isMaximized());
    const QRect maxRect = browser->Frame->WMGetMinMaxInfo().maxRect();
    // The window manager did not place the maximised window (a platform that places it itself
    // refuses the other place).
    native->setGeometry(QRect(30, 40, 700, 500));
    if (waitFor([&] { return browser->geometry() == QRect(30, 40, 700, 500); }, 2000)) {
        browser->Frame->ApplyMaximizedPlacement();
        ASSERT_TRUE(waitFor([&] { return browser->geometry() == maxRect; }, 5000));
    }
    EXPECT_TRUE(browser->isMaximized());
    EXPECT_TRUE(native->windowStates() & Qt::WindowMaximized);
    EXPECT_TRUE(browser->Frame->bMaximizedNow);

    const bool maximisedAfter[] = { false, true };
    for (bool maximised : maximisedAfter) {
        browser->Buttons->MaximizeRestoreToggle();
        EXPECT_TRUE(waitFor([&] { return browser->isMaximized() == maximised; }, 5000)) << maximised;
        EXPECT_EQ(bool(native->windowStates() & Qt::WindowMaximized), maximised);
        const QRect expected = maximised ? maxRect : browser->Layout->rcDefaultGeometry;
        EXPECT_TRUE(waitFor([&] { return browser->geometry() == expected; }, 5000))
            << maximised << " " << qPrintable(QDebug::toString(browser->geometry()));
    }
}

// Dragging the title bar moves the window by the pointer's whole way, whether the moves come in
// small steps, in one jump or back and forth; after the release the window stays.
TEST_F(WindowFrameTest, TitleBarDragMovesTheWindowWithThePointer)
{
    openActiveWindow();
    browser->showNormal();
    ASSERT_TRUE(waitFor([&] { return !browser->isMaximized(); }, 5000));
    browser->setGeometry(60, 50, 900, 640);
    ASSERT_TRUE(waitFor([&] { return browser->geometry() == QRect(60, 50, 900, 640); }, 5000));
    tick(6); // past the click activation
    QWidget *bar = browser->Panels.pnlFeuxTop;
    auto send = [&](QEvent::Type type, const QPoint &global, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(bar->mapFromGlobal(global)), QPointF(global), button, held, {});
        QApplication::sendEvent(bar, &e);
    };
    const struct
    {
        const char *name;
        QList<QPoint> way; // the pointer's places after the press, from the press point
    } cases[] = {
        { "small steps", { { 2, 0 }, { 5, 1 }, { 20, 6 }, { 45, 12 }, { 70, 20 }, { 90, 27 }, { 100, 30 } } },
        { "one jump", { { 100, 30 } } },
        { "back and forth", { { 60, 0 }, { 140, 50 }, { -20, -10 }, { 100, 30 } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint origin = browser->pos();
        const QPoint press = bar->mapToGlobal(QPoint(300, 8));
        send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        for (const QPoint &step : c.way)
            send(QEvent::MouseMove, press + step, Qt::NoButton, Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return browser->pos() == origin + QPoint(100, 30); }, 5000))
            << qPrintable(QDebug::toString(browser->pos() - origin));
        send(QEvent::MouseButtonRelease, press + QPoint(100, 30), Qt::LeftButton, Qt::NoButton);
        send(QEvent::MouseMove, press + QPoint(160, 60), Qt::NoButton, Qt::NoButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(browser->pos(), origin + QPoint(100, 30));
    }
}

// The window that took the activation from the application is told by its class: the cleanup
// and thumbnail helpers' windows, found through the helper's process in the window directory,
// are taken back from (differently while the program starts up); any other window is foreign.
TEST_F(WindowFrameTest, HelperWindowsAreToldByTheirClassWhenTheyTakeTheActivation)
{
    const struct
    {
        const char *windowClass;
        bool startingUp;
        TActivationTaker taker;
    } rules[] = {
        { kClassSweepwarden, false, TActivationTaker::HelperAfterStartUp },
        { kClassKindlemaster, false, TActivationTaker::HelperAfterStartUp },
        { kClassSweepwarden, true, TActivationTaker::HelperWhileStartingUp },
        { kClassKindlemaster, true, TActivationTaker::HelperWhileStartingUp },
        { kClassBrowsePop, false, TActivationTaker::Foreign },
        { "", false, TActivationTaker::Foreign },
        { "", true, TActivationTaker::Foreign },
    };
    for (const auto &r : rules)
        EXPECT_EQ(ActivationTakerFor(QLatin1String(r.windowClass), r.startingUp), r.taker)
            << r.windowClass << " " << r.startingUp;

    openWindow();
    const char *const classes[] = { kClassSweepwarden, kClassKindlemaster, kClassBrowsePop };
    for (const char *windowClass : classes) {
        auto peer = startIpcPeer(*tree,
                                 { QStringLiteral("--window"), QLatin1String(windowClass),
                                   QStringLiteral("Helper (tester)"), QStringLiteral("1"), QStringLiteral("1") });
        ASSERT_TRUE(peer) << windowClass;
        const bool helper = QLatin1String(windowClass) != QLatin1String(kClassBrowsePop);
        EXPECT_EQ(HelperWindowClassOfProcess(peer->pid), helper ? QLatin1String(windowClass) : QString())
            << windowClass;
    }
    EXPECT_EQ(HelperWindowClassOfProcess(QCoreApplication::applicationPid()), QString());
    EXPECT_EQ(HelperWindowClassOfProcess(0), QString());
}

// The editable field the user was in when the application was left gets the focus back with the
// activation click, also when the page dropped it meanwhile.
TEST_F(WindowFrameTest, ActivationClickGivesTheRememberedFieldItsFocusBack)
{
    QByteArray page = "<html><head><title>Form</title></head><body><input id='f'>";
    for (int i = 0; i < 200; ++i)
        page += "<p>line</p>";
    page += "</body></html>";
    server.page("/form", page);
    openActiveWindow();
    browser->timerMASTER().stop();
    ASSERT_TRUE(load(QStringLiteral("/form"), QStringLiteral("  Form ")));
    ASSERT_TRUE(waitFor([&] { return !wb->Busy(); }));
    tick(100);
    auto activeId = [&] { return script(QStringLiteral("document.activeElement ? document.activeElement.id : ''")); };
    wb->SetFocusToDoc();
    script(QStringLiteral("document.getElementById('f').focus();"));
    ASSERT_TRUE(waitFor([&] { return activeId().toString() == QLatin1String("f"); }, 5000));

    browser->Frame->ApplicationEvents1Deactivate(qApp);
    ASSERT_TRUE(waitFor([&] { return !browser->Frame->rememberedEditable.isNull(); }, 5000));
    EXPECT_EQ(browser->Frame->rememberedEditableView, wb.data());
    // While the window is left the page drops the field's focus, and the keyboard is elsewhere
    // when the application comes back.
    script(QStringLiteral("document.activeElement.blur();"));
    browser->ControlPanel.editAddress->setFocus();
    ASSERT_TRUE(waitFor([&] { return !browser->Host->WBDocumentHasFocus(wb); }, 5000));
    ASSERT_NE(activeId().toString(), QStringLiteral("f"));

    browser->Frame->ApplicationEvents1Activate(qApp);
    script(QStringLiteral("1"));
    ASSERT_EQ(ticks(&TCountdowns::iTitleBarClickTicksLeft), 3);
    tick(5);
    EXPECT_TRUE(browser->Host->WBDocumentHasFocus(wb));
    EXPECT_TRUE(waitFor([&] { return activeId().toString() == QLatin1String("f"); }, 5000))
        << qPrintable(activeId().toString());
}
