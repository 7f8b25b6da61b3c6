// The magnifier, the display check and the picture properties in a real main window: the tools
// menu opens the magnifier where the rules say, the master timer fills its picture, the quick
// save writes a new readable file every time; the display check warns on a small screen and the
// window goes on; the picture properties' answer opens the link in a new tab.
#include "support/browserfixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/tabpanel.h"
#include "pictures/ctrlprops.h"
#include "mainwindow/displaymodefix.h"
#include "mainwindow/notifypanel.h"
#include "mainwindow/zoomer.h"
#include "navigation/navigationmodule.h"
#include "pictures/picturesmodule.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QUrl>
#include <QWebEngineContextMenuRequest>

namespace {

// Drives the program's real main window through its menus, timer ticks, keys and handlers, and
// checks the widgets, files, clipboard and dialogs that result. Each test writes its preferences,
// creates the window and finishes the start-up, in that order, before it touches anything else.
// Dialogs go through ModalSeam: an answer is queued before the call that raises the dialog, and
// the record of shown dialogs is read afterwards. The display reader is replaced by a fixed screen
// before the window is created, because the start-up already runs the check.
ModalAnswer answer(int result)
{
    ModalAnswer a;
    a.result = result;
    return a;
}

// Titles are compared whole, so this text has to match the dialog's title to the letter or the
// counts below stay at 0.
const QString kWarningTitle = QStringLiteral("Corvalon - Incompatible Display Mode Detected");

// Has the form of a display reader, so that it can be handed to SetReader in place of the real
// screen. The 32 is the colour depth that the display test expects back in iScreenColorBits.
std::optional<TDisplayMode> smallScreen()
{
    return TDisplayMode { 800, 600, 32, 60, 0 };
}

// Differs from smallScreen in its size and its fourth value but has the same 32 colour bits, so
// the missing warning is not owed to a change of depth.
std::optional<TDisplayMode> largeScreen()
{
    return TDisplayMode { 1280, 1024, 32, 75, 0 };
}

class ZoomerWindowTest : public BrowserWindowTest
{
protected:
    // The reader is static state that outlives the fixture object. Without the reset a fixed
    // screen set by one test would still answer in the next test of the same process.
    void TearDown() override
    {
        BrowserWindowTest::TearDown();
        TDisplayModes::SetReader({});
    }

    // Opens the magnifier the way the menu does and returns its window. The result can be null, so
    // a test asserts it before the first use.
    TfrmZoomer *openZoomer()
    {
        // findChild sees only the menu's own children. An action that was added to the menu but
        // belongs to another object is not found, and then the module's pointer is used.
        QAction *entry = browser->popupTools->findChild<QAction *>(QStringLiteral("ShowZoomer1"));
        if (!entry)
            entry = browser->Magnifier->ShowZoomer1;
        entry->trigger();
        QCoreApplication::processEvents();
        return browser->Magnifier->Zoomer();
    }

    // Counts over everything shown so far in the test, not since the last call, so the expected
    // numbers grow from step to step.
    int countOf(const QString &title) const { return int(shownTitles().count(title)); }
};

} // namespace

TEST_F(ZoomerWindowTest, TheToolsMenuOpensTheMagnifierWhichClosesByHiding)
{
    writePrefs({});
    create();
    showAndFinishStartup();
    ASSERT_TRUE(browser->popupTools->actions().contains(browser->Magnifier->ShowZoomer1));
    EXPECT_EQ(browser->Magnifier->ShowZoomer1->text(), QStringLiteral(" Zoomer"));
    EXPECT_EQ(browser->Magnifier->ShowZoomer1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+Z")));
    // No magnifier window exists until the menu entry is used for the first time.
    EXPECT_EQ(browser->frmZoomer(), nullptr);

    TfrmZoomer *zoomer = openZoomer();
    ASSERT_TRUE(zoomer);
    EXPECT_TRUE(zoomer->isVisible());
    EXPECT_EQ(zoomer->windowTitle(), QStringLiteral("Zoomer"));
    EXPECT_EQ(zoomer->parentWidget(), nullptr); // a window of its own
    EXPECT_TRUE(zoomer->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(zoomer->bZoomerShown);
    EXPECT_TRUE(browser->MasterTimer->state.bMagnifierOn);
    // The slider's position is not the factor itself: position 2 goes with a threefold picture.
    EXPECT_EQ(zoomer->sliderZoomer->value(), 2);
    EXPECT_EQ(zoomer->ZoomFactor(), 3);

    // The window cannot be made smaller than 220 x 220.
    zoomer->resize(100, 150);
    // Both sides were asked below the limit, 100 and 150, and each is raised on its own to 220.
    QCoreApplication::processEvents();
    EXPECT_EQ(zoomer->size(), QSize(220, 220));
    // Above the limit the asked size is taken as it is, so 220 is a minimum and not a fixed size.
    zoomer->resize(300, 260);
    EXPECT_EQ(zoomer->size(), QSize(300, 260));

    // Closing hides it and stops the refresh; the next opening shows the same window.
    zoomer->close();
    EXPECT_FALSE(zoomer->isVisible());
    // Hiding has to clear the window's own marks as well as the timer's switch. A mark left set
    // would make a hidden magnifier count as shown or active.
    EXPECT_FALSE(zoomer->bZoomerShown);
    EXPECT_FALSE(zoomer->bZoomerActive);
    EXPECT_FALSE(browser->MasterTimer->state.bMagnifierOn);
    // The same pointer comes back, which shows that closing does not delete the window. The other
    // tests rely on this when they keep using their pointer.
    EXPECT_EQ(openZoomer(), zoomer);
    EXPECT_TRUE(browser->MasterTimer->state.bMagnifierOn);
}

TEST_F(ZoomerWindowTest, TheMagnifierOpensInsideALargeMainWindowElseAtTheScreensCorner)
{
    writePrefs({});
    create();
    showAndFinishStartup();
    // Leaves a maximized or full-screen state, so that the geometry set below decides the window's
    // size.
    browser->showNormal();
    const QRect screen = browser->screen()->geometry();

    // 450 x 450 asked (the window keeps its least width of 512): less than the magnifier's
    // height + 100.
    browser->setGeometry(0, 0, 450, 450);
    QCoreApplication::processEvents();
    // The choice of place depends on the main window's height. If the platform had not granted
    // 450, the check below would test the wrong case.
    ASSERT_EQ(browser->frameGeometry().height(), 450);
    TfrmZoomer *zoomer = openZoomer();
    ASSERT_TRUE(zoomer);
    // Taken once and used for both places, which holds because closing and reopening leave the
    // magnifier's size alone.
    const QSize frame = zoomer->frameGeometry().size();
    // For example, a screen of 1000 x 800 and a magnifier frame of 300 x 260 give x = 1000 - 70 -
    // 300 = 630 and y = 800 - 260 - 100 = 440.
    EXPECT_EQ(zoomer->frameGeometry().topLeft(),
              QPoint(screen.width() - 70 - frame.width(), screen.height() - frame.height() - 100));

    zoomer->close();
    browser->setGeometry(0, 0, 800, 600);
    QCoreApplication::processEvents();
    // The place is worked out again at each opening, so the main window must have its new size
    // before this call. The returned pointer is the one already held.
    openZoomer();
    const QRect main = browser->frameGeometry();
    // For example, a main frame of 800 x 600 at 0,0 and a magnifier frame of 300 x 260 give x =
    // 800 - 21 - 300 = 479 and y = 600 - 260 - 53 = 287.
    EXPECT_EQ(
        zoomer->frameGeometry().topLeft(),
        QPoint(main.left() + main.width() - 21 - frame.width(), main.top() + main.height() - frame.height() - 53));
}

TEST_F(ZoomerWindowTest, TheTimerFillsThePictureAndQuickSavesNeverOverwrite)
{
    writePrefs({});
    create();
    showAndFinishStartup();
    // The closing slash matters: the checks below expect the file name joined directly to this
    // text.
    const QString pictures = tree->path(QStringLiteral("Pictures/"));
    sMyPicturesDir = pictures;
    TfrmZoomer *zoomer = openZoomer();
    ASSERT_TRUE(zoomer);
    zoomer->cbxShowXHair->setChecked(true);

    // The pointer over the main window: the master timer's refresh shows its part of the window
    // (the offscreen platform has no desktop to read, only this program's windows).
    EXPECT_FALSE(TfrmZoomer::DesktopCanBeRead());
    QPoint over = browser->frameGeometry().center();
    // The point must lie outside the magnifier, because over its own window it shows its settings
    // and no picture. If it covers the centre, a point near the main window's corner is taken
    // instead.
    if (zoomer->frameGeometry().contains(over))
        over = browser->frameGeometry().topLeft() + QPoint(40, 40);
    QCursor::setPos(over);
    // The refresh works from the pointer's place as the window reads it. If the two disagreed, the
    // wait below would fail for a reason that is hard to see.
    ASSERT_EQ(browser->CursorPos(), over);
    // Gives the refresh up to ten rounds of 40 ms and a tick, and ends with the first picture, so
    // a quick machine does not wait the full 400 ms.
    for (int i = 0; i < 10 && !zoomer->imageZoomer->hasPicture(); ++i) {
        QTest::qWait(40);
        tick();
    }
    ASSERT_TRUE(zoomer->imageZoomer->hasPicture());
    EXPECT_EQ(zoomer->imageZoomer->Picture().size(), zoomer->imageZoomer->size());
    EXPECT_FALSE(zoomer->pnlZoomerCtrls->isVisible());
    // Over the magnifier itself: its settings show instead.
    browser->Magnifier->UpdateZoomerImageAtCursor();
    // The point is passed in, so the real pointer stays where it is over the main window.
    zoomer->UpdateZoomerImageAtCursor(zoomer->frameGeometry().center());
    EXPECT_TRUE(zoomer->pnlZoomerCtrls->isVisible());
    EXPECT_FALSE(zoomer->imageZoomer->isVisible());
    // Leaves the settings again, so that the saves below start from a picture of the main window.
    zoomer->UpdateZoomerImageAtCursor(over);

    // Two quick saves in a row: two files, the first one untouched, both readable pictures.
    const QString first = zoomer->QuickSaveZoomedImage();
    ASSERT_FALSE(first.isEmpty());
    // Read before the second save, since afterwards an overwritten file could not be told from an
    // untouched one. A file that cannot be opened gives empty bytes, and the comparison further
    // down then fails.
    const QByteArray firstBytes = [&] {
        QFile f(first);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString second = zoomer->QuickSaveZoomedImage();
    ASSERT_FALSE(second.isEmpty());
    // The two saves follow each other at once, so a name that changed only with the passing of
    // time could repeat here.
    EXPECT_NE(first, second);
    for (const QString &path : { first, second }) {
        EXPECT_TRUE(path.startsWith(pictures + QStringLiteral("QSaved-"))) << path.toStdString();
        EXPECT_TRUE(path.endsWith(QStringLiteral(".bmp")));
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray("bmp"));
        // An unreadable file gives a null image of size 0 x 0, so this line checks the reading as
        // well as the size.
        EXPECT_EQ(reader.read().size(), zoomer->imageZoomer->size());
    }
    QFile again(first);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), firstBytes);
    // Notification 8 for 100 ticks.
    ASSERT_TRUE(browser->MasterTimer->notify.pnlNotify);
    // isVisibleTo asks whether the panel would show whenever the main window does, which leaves
    // the state of the main window itself out of the check.
    EXPECT_TRUE(browser->MasterTimer->notify.pnlNotify->isVisibleTo(browser));
    EXPECT_EQ(browser->MasterTimer->notify.pnlNotify->Caption(), QStringLiteral("Image saved to the Picture Tool"));
    // No tick() lies between the second save and this line, so the countdown still stands at its
    // full value.
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iNotifyPanelTicksLeft), 100);

    // A folder that cannot be written: the warning names the file, nothing is claimed.
    QFile blocker(tree->path(QStringLiteral("blocked")));
    // A plain file takes the folder's name, so nothing can be created beneath it. Unlike a folder
    // with its write permission removed, this also stops a user whom permissions do not bind.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    sMyPicturesDir = tree->path(QStringLiteral("blocked/"));
    EXPECT_TRUE(zoomer->QuickSaveZoomedImage().isEmpty());
    // last() must not be called on an empty list, so the test stops here if no dialog came up.
    ASSERT_FALSE(ModalSeam::shown().isEmpty());
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("Error saving file: ") + sMyPicturesDir +
                                                        QStringLiteral("QSaved-")));
}

TEST_F(ZoomerWindowTest, WhileActiveTheMagnifierCopiesAndQuickSavesByItsKeys)
{
    writePrefs({});
    create();
    showAndFinishStartup();
    sMyPicturesDir = tree->path(QStringLiteral("Pictures/"));
    TfrmZoomer *zoomer = openZoomer();
    ASSERT_TRUE(zoomer);
    // Fills the picture directly instead of waiting for ticks, because both keys need a picture to
    // work on.
    zoomer->UpdateZoomerImageAtCursor(browser->frameGeometry().topLeft() + QPoint(40, 40));
    ASSERT_TRUE(zoomer->imageZoomer->hasPicture());

    // The caption, its colour and bZoomerActive follow the window's activation, and the events of
    // that change have to be processed before they are checked.
    QApplication::setActiveWindow(zoomer);
    QCoreApplication::processEvents();
    ASSERT_TRUE(zoomer->isActiveWindow());
    EXPECT_TRUE(zoomer->bZoomerActive);
    EXPECT_EQ(zoomer->pnlZoomerInstructions->Caption(),
              QStringLiteral("Ctrl+C copies to clipboard,  Ctrl+S quick saves to Picture Store"));
    EXPECT_EQ(zoomer->pnlZoomerInstructions->FontColor(), QColor(255, 45, 45));

    // An image left from before could have the right size by chance. After the clearing it can
    // only come from Ctrl+C.
    QApplication::clipboard()->clear();
    QTest::keyClick(zoomer, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->image().size(), zoomer->imageZoomer->size());
    QTest::keyClick(zoomer, Qt::Key_S, Qt::ControlModifier);
    const QStringList saved = QDir(sMyPicturesDir).entryList({ QStringLiteral("QSaved-*.bmp") }, QDir::Files);
    // Exactly one file: the key press must neither be lost nor be handled twice.
    EXPECT_EQ(saved.size(), 1);

    // Activating another window is what takes the magnifier out of its active state. It stays
    // open, and only the hint and its colour go back.
    QApplication::setActiveWindow(browser);
    QCoreApplication::processEvents();
    EXPECT_FALSE(zoomer->bZoomerActive);
    EXPECT_EQ(zoomer->pnlZoomerInstructions->Caption(), QStringLiteral("(click Zoomer title bar for options)"));
    EXPECT_EQ(zoomer->pnlZoomerInstructions->FontColor(), QColor(0, 0, 128));
}

TEST_F(ZoomerWindowTest, TheDisplayCheckWarnsOnASmallScreenAndTheWindowGoesOn)
{
    // Must come before create() and the start-up, since the first warning is expected from the
    // start-up itself.
    TDisplayModes::SetReader(smallScreen);
    writePrefs({});
    create();
    showAndFinishStartup();
    EXPECT_EQ(countOf(kWarningTitle), 1);
    EXPECT_EQ(browser->DisplayCheck->iScreenColorBits, 32);
    // The show went on to its end: the start-up finished.
    EXPECT_EQ(browser->Marks.iPostStartupTicksLeft, -9);
    EXPECT_TRUE(browser->isVisible());

    // A display change checks again, once until its countdown ran out.
    browser->DisplayChanged();
    // One warning from the start-up and one from this change make 2.
    EXPECT_EQ(countOf(kWarningTitle), 2);
    // Falls within the countdown that the previous change started, so it is passed over and the
    // count stays at 2.
    browser->DisplayChanged();
    EXPECT_EQ(countOf(kWarningTitle), 2);
    // Enough ticks for the countdown to run out, after which a change is checked again.
    tick(205);
    browser->DisplayChanged();
    EXPECT_EQ(countOf(kWarningTitle), 3);

    // An adequate screen: no warning.
    TDisplayModes::SetReader(largeScreen);
    // Needed here too: with the countdown still running the change would be ignored, and the
    // missing warning would say nothing about the larger screen.
    tick(205);
    browser->DisplayChanged();
    EXPECT_EQ(countOf(kWarningTitle), 3);
    EXPECT_TRUE(browser->isVisible());
}

TEST_F(ZoomerWindowTest, AnAdequateScreenShowsNoWarning)
{
    TDisplayModes::SetReader(largeScreen);
    writePrefs({});
    create();
    showAndFinishStartup();
    EXPECT_EQ(countOf(kWarningTitle), 0);
}

TEST_F(ZoomerWindowTest, ThePicturePropertiesLinkOpensInATab)
{
    writePrefs({});
    create();
    showAndFinishStartup();
    const QString page = tree->path(QStringLiteral("linked.html"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>Linked</title></head><body>linked</body></html>");
    file.close();
    const QString link = QUrl::fromLocalFile(page).toString();
    // Looks up the active panel anew at each call, so it follows a change of tab. Without a
    // browser in that panel it gives an empty string, which never equals the link.
    const auto activeAddress = [&] {
        QWidget *wb = browser->Host->GetWBFromPanelNumFunc(browser->TabSlots->iActivePanelNum);
        return wb ? browser->Host->WBLocationURL(wb) : QString();
    };
    TPictureProperties picture;
    picture.address = QStringLiteral("about:blank#picture");
    // The blanks around the link are deliberate: the address expected at the end has none, so they
    // must be gone by the time the page is opened.
    picture.linkAddress = QStringLiteral(" ") + link + QStringLiteral(" ");

    // OK changes nothing.
    ModalSeam::pushAnswer(answer(1));
    EXPECT_EQ(browser->Pictures->ShowPicturePropertiesDialog(nullptr, picture, QPoint(100, 100)), 1);
    ASSERT_FALSE(ModalSeam::shown().isEmpty());
    EXPECT_EQ(ModalSeam::shown().last().title, QStringLiteral("Picture Properties"));
    EXPECT_NE(activeAddress(), link);

    // A click on the link: the (blank) active tab opens it.
    ModalSeam::pushAnswer(answer(999));
    // The dialog's result is handed back unchanged, and 999 is the one that stands for the link.
    EXPECT_EQ(browser->Pictures->ShowPicturePropertiesDialog(nullptr, picture, QPoint(100, 100)), 999);
    // Navigation runs on after the call has returned, so the address is polled. The text behind
    // the check shows where the tab stood if it never got there.
    EXPECT_TRUE(waitFor([&] { return activeAddress() == link; })) << activeAddress().toStdString();
}

TEST_F(ZoomerWindowTest, ARightClickOnAPictureReachesItsPropertiesFilledFromThePage)
{
    writePrefs({});
    create();
    showAndFinishStartup();
    // The file's own 8 x 8 differs from the 40 x 30 in the page's markup, so the sizes checked at
    // the end cannot have been taken from the picture file.
    QImage dot(8, 8, QImage::Format_RGB32);
    dot.fill(Qt::red);
    const QString picturePath = tree->path(QStringLiteral("site/cat.png"));
    // QImage::save does not create folders, so this one must exist first.
    QDir().mkpath(tree->path(QStringLiteral("site")));
    ASSERT_TRUE(dot.save(picturePath, "PNG"));
    const QString page = tree->path(QStringLiteral("site/page.html"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><img src=\"cat.png\" alt=\"A red cat\" width=\"40\" height=\"30\"></body></html>");
    file.close();
    const QString address = QUrl::fromLocalFile(page).toString();
    browser->Host->NavToURLInCurrentORNextAvailTabifTRUE(false, address, 3, false, QString(), false, false);
    auto *wb = qobject_cast<TEmbeddedWB *>(browser->Host->GetWBFromPanelNumFunc(browser->TabSlots->iActivePanelNum));
    ASSERT_TRUE(wb);
    // Both conditions are needed: the address alone can match while the page is still loading, and
    // the picture's element might not be there to ask.
    ASSERT_TRUE(waitFor([&] { return wb->LocationURL() == address && wb->ReadyState() == READYSTATE_COMPLETE; }));

    // Only the picture's address and kind are given. The alternative text and the sizes are left
    // out, so they can reach the dialog only from the page.
    TContextMenuInfo info;
    info.mediaUrl = QUrl::fromLocalFile(picturePath).toString();
    info.mediaType = QWebEngineContextMenuRequest::MediaTypeImage;
    EXPECT_EQ(browser->Navigation->anyWBShowContextMenu(wb, CONTEXT_MENU_IMAGE, QPoint(50, 50), info), WebResult::Ok);
    // The menu shows once the page has told what lies under the pointer.
    QAction *properties = nullptr;
    // Each poll looks through the visible menus only and keeps the first matching action it finds.
    // The action itself must be visible too, as an item can be hidden in an open menu.
    ASSERT_TRUE(waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible() && !properties)
                properties = menu->findChild<QAction *>(QStringLiteral("Properties1"));
        return properties && properties->isVisible();
    }));
    // A picture's menu offers the picture's items.
    ASSERT_TRUE(browser->popCtx);
    EXPECT_TRUE(browser->popCtx->findChild<QAction *>(QStringLiteral("SaveImageAs1"))->isVisible());
    EXPECT_FALSE(browser->popCtx->findChild<QAction *>(QStringLiteral("OpeninNewTabDefaultsafety1"))->isVisible());
    EXPECT_EQ(properties->text(), QStringLiteral(" Properties"));
    // The dialog may come up some time after the trigger. Waiting for the count to grow makes sure
    // that last() is this dialog and not an earlier one.
    const qsizetype before = ModalSeam::shown().size();
    properties->trigger();
    ASSERT_TRUE(waitFor([&] { return ModalSeam::shown().size() > before; }));
    const ModalRequest shown = ModalSeam::shown().last();
    EXPECT_EQ(shown.title, QStringLiteral("Picture Properties"));
    EXPECT_EQ(shown.text, info.mediaUrl);
    EXPECT_EQ(shown.extra.value(QStringLiteral("altText")).toString(), QStringLiteral("A red cat"));
    EXPECT_EQ(shown.extra.value(QStringLiteral("width")).toString(), QStringLiteral("40 pixels"));
    EXPECT_EQ(shown.extra.value(QStringLiteral("height")).toString(), QStringLiteral("30 pixels"));
}

TEST_F(ZoomerWindowTest, ARightClickOnALinkShowsTheLinkItemsAndItsCommandsActOnTheLink)
{
    writePrefs({});
    create();
    showAndFinishStartup();
    QDir().mkpath(tree->path(QStringLiteral("site")));
    const QString page = tree->path(QStringLiteral("site/links.html"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "<html><body style=\"margin:0\"><a href=\"/target.html\" style=\"display:block;width:200px;height:50px\">"
        "<b>go</b></a><p id=\"t\" style=\"height:50px\">Some text</p></body></html>");
    file.close();
    const QString address = QUrl::fromLocalFile(page).toString();
    browser->Host->NavToURLInCurrentORNextAvailTabifTRUE(false, address, 3, false, QString(), false, false);
    auto *wb = qobject_cast<TEmbeddedWB *>(browser->Host->GetWBFromPanelNumFunc(browser->TabSlots->iActivePanelNum));
    ASSERT_TRUE(wb);
    ASSERT_TRUE(waitFor([&] { return wb->LocationURL() == address && wb->ReadyState() == READYSTATE_COMPLETE; }));
    QMenu *menu = browser->popCtx;
    ASSERT_TRUE(menu);
    // Gives null for a name the menu does not hold, and the uses below follow the pointer
    // unchecked, so a renamed action ends the program here instead of failing one check.
    auto item = [menu](const char *name) { return menu->findChild<QAction *>(QString::fromLatin1(name)); };

    // Over the bold word inside the link: the link's items, and the link is the A element's.
    TContextMenuInfo info;
    // The place within the page. The point passed beside it in the call is a different one, 40
    // further right and down, and the same holds for the text case below.
    info.pos = QPoint(20, 20);
    info.linkUrl = QStringLiteral("file:///target.html");
    EXPECT_EQ(browser->Navigation->anyWBShowContextMenu(wb, CONTEXT_MENU_ANCHOR, QPoint(60, 60), info), WebResult::Ok);
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    for (const char *n : { "OpeninNewTabDefaultsafety1", "OpeninNewWindow1", "Savetargetas1", "CopyShortcut1" })
        EXPECT_TRUE(item(n)->isVisible()) << n;
    for (const char *n : { "Back1", "SaveImageAs1", "CopyFrameURL1" })
        EXPECT_FALSE(item(n)->isVisible()) << n;
    EXPECT_EQ(browser->Navigation->sLinkUnderMouse, QStringLiteral("file:///target.html"));
    // " Copy Shortcut" puts the link on the clipboard.
    item("CopyShortcut1")->trigger();
    // Triggering an action from code does not close its menu. Left open, it would satisfy the next
    // wait before the second request had shown anything.
    menu->hide();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("file:///target.html"));

    // A menu closed without a command leaves no context-menu mark for a later script window.
    EXPECT_EQ(browser->Navigation->anyWBShowContextMenu(wb, CONTEXT_MENU_ANCHOR, QPoint(60, 60), info), WebResult::Ok);
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    // The mark is set while the menu is up. Without this check the wait for its clearing would
    // also pass if it had never been set.
    EXPECT_TRUE(browser->Navigation->bNewWindowByContextMenu);
    menu->hide();
    // The mark goes some time after the menu has closed and not within hide(), so it is polled.
    EXPECT_TRUE(waitFor([&] { return !browser->Navigation->bNewWindowByContextMenu; }));
    EXPECT_FALSE(browser->Navigation->bModalUIUp);

    // Over the text: the page's items; " Select All" then " Copy" copies the page's text.
    TContextMenuInfo text;
    text.pos = QPoint(20, 70);
    EXPECT_EQ(browser->Navigation->anyWBShowContextMenu(wb, CONTEXT_MENU_DEFAULT, QPoint(60, 110), text),
              WebResult::Ok);
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    EXPECT_TRUE(item("Back1")->isVisible());
    EXPECT_TRUE(item("ViewSource2")->isVisible());
    EXPECT_FALSE(item("OpeninNewTabDefaultsafety1")->isVisible());
    item("SelectAllPerContext")->trigger();
    menu->hide();
    // The page makes the selection in its own time. Copying before it has arrived would copy
    // nothing or only a part.
    ASSERT_TRUE(waitFor([&] { return wb->SelectedText().contains(QStringLiteral("Some text")); }));
    // The clipboard still holds the link copied earlier, so it is emptied before the next copy.
    QGuiApplication::clipboard()->clear();
    // Calls the menu's common handler with the action, so the command runs although the menu is
    // already closed.
    browser->OurContextMenuClicks(item("CopyPerContext"));
    EXPECT_TRUE(waitFor([&] { return QGuiApplication::clipboard()->text().contains(QStringLiteral("Some text")); }));

    // " View source of frame at cursor" opens the page's source in a window of its own.
    browser->OurContextMenuClicks(item("ViewSource2"));
    TEmbeddedWB *viewer = nullptr;
    // Only top-level widgets are searched, so a source view opened inside a tab would not count.
    // This check does not end the test, which is why the viewer can still be null below.
    EXPECT_TRUE(waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<TEmbeddedWB *>(w);
                v && v->isVisible() && v->LocationURL().startsWith(QLatin1String("view-source:")))
                viewer = v;
        return viewer != nullptr;
    }));
    // Closed here because it is a window of its own and not a part of the main window.
    if (viewer)
        viewer->close();
}
