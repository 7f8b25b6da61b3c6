// The floating forms and the utility panels in a real main window: the special menu's size,
// highlight and leave, the big thumbnail that goes when touched, the multi-load overlay's place,
// drag, close and cancel, the utility panels hidden by the mouse's distance, the application's
// hint in the program's hint window, the zoom buttons and the zoom label's double click, the
// tools menu and the Antifreeze note.
#include "support/browserfixture.h"

#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/hintwindow.h"
#include "foundation/standin.h"
#include "foundation/tabpanel.h"
#include "mainwindow/floatingforms.h"
#include "foundation/imgbtn.h"
#include "mainwindow/mastertimer.h"
#include "navigation/navigationmodule.h"
#include "slots/tabdropdownmenu.h"
#include "platform/system.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// Delivers a move with no button held straight to the widget. sendEvent runs the handler before it
// returns, so the caller can check the result at once. The real cursor does not move: a test of
// code that asks for the cursor's place must also call QCursor::setPos.
void sendMouseMove(QWidget *w, const QPoint &at)
{
    // The local and the global position are worked out from the same point, so a handler may read
    // either and get the same place.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

} // namespace

// Each test starts from a real main window whose start-up has finished, in its normal state and at
// a known place, because many checks compare exact pixels with the window's frame or client area.
class FloatingFormsTest : public BrowserWindowTest
{
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        writePrefs({});
        create();
        showAndFinishStartup();
        // The window leaves any maximised state before it gets its geometry, so that the 1000 by
        // 700 client area really applies. The pending events are then handled, so that the tests
        // read settled positions.
        browser->setWindowState(Qt::WindowNoState);
        browser->setGeometry(40, 30, 1000, 700);
        QCoreApplication::processEvents();
    }
};

TEST_F(FloatingFormsTest, TheSpecialMenuShowsItsRowsHighlightsTheOneUnderTheMouseAndGoesWhenLeft)
{
    TfrmMySpecialMenu *menu = browser->SpecialMenu();
    ASSERT_NE(menu, nullptr);
    // The row count has to be set before show(), since the size and the visible rows checked below
    // follow from it.
    menu->iItemCount = 3;
    // Placed so that it would pass the main window's right edge: it moves back inside.
    const int mainRight = browser->frameGeometry().x() + browser->frameGeometry().width();
    // The menu is 317 pixels wide, so at 100 pixels from the right edge it would stick out by 217.
    // Showing it must shift it left until its right side plus the window's side border fits.
    menu->move(mainRight - 100, browser->y() + 100);
    menu->show();
    // Three rows of 21 pixels and 5 more give a height of 68.
    EXPECT_EQ(menu->height(), 3 * 21 + 5);
    EXPECT_EQ(menu->width(), 312 + 5);
    EXPECT_LE(menu->x() + menu->width() + browser->Metrics.iSideBorderCX, mainRight);
    // The row arrays count from 1. isHidden() asks for the row's own state, so rows 4 to 9 must
    // have been hidden themselves and not just be out of sight with a parent.
    for (int row = 1; row <= 9; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(!menu->Panel[row]->isHidden(), row <= 3);
    }

    // From row 2 onto its label: the row stays highlighted, the others are white.
    const QColor highlight(206, 215, 222);
    // Panel and label of the same number belong to one row: a move over either must highlight that
    // row and turn the one highlighted before back to white.
    sendMouseMove(menu->Panel[2], QPoint(200, 10));
    EXPECT_EQ(menu->Panel[2]->Color(), highlight);
    sendMouseMove(menu->Label[2], QPoint(2, 2));
    EXPECT_EQ(menu->Panel[2]->Color(), highlight);
    EXPECT_EQ(menu->Panel[1]->Color(), QColor(Qt::white));
    EXPECT_EQ(menu->Panel[3]->Color(), QColor(Qt::white));
    sendMouseMove(menu->Label[3], QPoint(2, 2));
    EXPECT_EQ(menu->Panel[3]->Color(), highlight);
    EXPECT_EQ(menu->Panel[2]->Color(), QColor(Qt::white));

    // Leaving for a point on the form (a row) keeps it; leaving it for good closes it.
    QCursor::setPos(menu->mapToGlobal(QPoint(20, 30)));
    // A leave event carries no position, so the cursor is placed before each send: first at (20,
    // 30), inside the 317 by 68 form, then 30 pixels beyond its right side. sendEvent does not
    // take the event over, so one object on the stack serves both times.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(menu, &leave);
    EXPECT_TRUE(menu->isVisible());
    QCursor::setPos(menu->mapToGlobal(QPoint(menu->width() + 30, 30)));
    QCoreApplication::sendEvent(menu, &leave);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(FloatingFormsTest, TouchingTheBigThumbnailHidesItAndForgetsItsPicture)
{
    TfrmBigThumb *thumb = browser->FloatingPanels->BigThumb();
    ASSERT_NE(thumb, nullptr);
    // The accessor and the shared widget pointer must lead to the same form, or code using one
    // would miss changes made through the other.
    EXPECT_EQ(browser->Widgets.frmBigThumb.data(), thumb);
    EXPECT_EQ(thumb->size(), QSize(676, 395));
    // The main window's docked thumbnail is another picture, in the control panel.
    EXPECT_NE(thumb->imageBigThumb, browser->ControlPanel.imageBigThumb);
    QPixmap picture(200, 100);
    picture.fill(Qt::red);
    thumb->imageBigThumb->setPicture(picture);
    // The thumbnail is marked to stay open and given a name and a picture first, so that the
    // checks after the touch prove each of them was really cleared. The mark does not protect it
    // from the mouse.
    thumb->bBigThumbStaysOpen = true;
    thumb->sBigThumbShownName = QStringLiteral("example_org");
    thumb->show();
    ASSERT_TRUE(thumb->isVisible());

    sendMouseMove(thumb->imageBigThumb, QPoint(50, 50));
    EXPECT_FALSE(thumb->isVisible());
    EXPECT_FALSE(thumb->bBigThumbStaysOpen);
    EXPECT_TRUE(thumb->sBigThumbShownName.isEmpty());
    EXPECT_FALSE(thumb->imageBigThumb->hasPicture());
}

TEST_F(FloatingFormsTest, TheOverlayStandsOverTheTabAreaUntilTheUserDragsIt)
{
    TfrmMultiLoadOverLay *overlay = browser->FloatingPanels->MultiLoadOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->size(), QSize(440, 120));
    EXPECT_EQ(overlay->windowTitle(), QStringLiteral("Corvalon Message"));
    // A mask that is not empty means that the overlay is a shaped window and not a plain
    // rectangle.
    EXPECT_FALSE(overlay->mask().isEmpty());
    // Its place follows the window while nobody dragged it.
    browser->FloatingPanels->bMultiOverlayMoved = false;
    // Six pending pages and an unfinished batch are the state that the close image further down
    // has to end.
    browser->MasterTimer->state.iMultiPageCount = 6;
    browser->Run.bMultiLoadComplete = false;
    // Its background is drawn when it first shows, not while it waits hidden.
    EXPECT_FALSE(overlay->Image3->hasPicture());
    overlay->show();
    ASSERT_TRUE(overlay->Image3->hasPicture());
    // The picture is sampled on the middle column, x 220 of 440, near the top at y 5 and near the
    // bottom at y 110 of 120. Red is high in white and low in the blue, so it must fall on the way
    // down.
    const QImage background = overlay->Image3->grab().toImage();
    EXPECT_GT(background.pixelColor(220, 5).red(), background.pixelColor(220, 110).red()) << "white fading into blue";
    EXPECT_GT(background.pixelColor(220, 110).blue(), background.pixelColor(220, 110).red());
    EXPECT_EQ(background.pixelColor(0, 60), QColor(0x3A, 0x81, 0xCD)) << "the frame";
    const QWidget *master = browser->Widgets.pnlMaster;
    // The overlay is centred on the master panel: frame left, plus the side border, plus half the
    // panel's width. Moving the window 30 pixels right must therefore move the overlay's centre by
    // the same 30 once it is repositioned.
    const int centre = browser->frameGeometry().x() + browser->Metrics.iSideBorderCX + master->width() / 2;
    EXPECT_EQ(overlay->x() + overlay->width() / 2, centre);
    browser->move(browser->x() + 30, browser->y());
    browser->FloatingPanels->RePositionTheMultiOverlayPanel();
    EXPECT_EQ(overlay->x() + overlay->width() / 2, centre + 30);

    // Dragged by its background: it keeps the place it was dropped at when the window changes.
    const QPoint start = overlay->pos();
    const QPoint grip(20, 60);
    QTest::mousePress(overlay->Image3, Qt::LeftButton, {}, grip);
    // The press alone already marks the overlay as moved by the user, before any drag arrives.
    EXPECT_TRUE(browser->FloatingPanels->bMultiOverlayMoved);
    const QPoint to = grip + QPoint(-70, 45);
    // sendMouseMove would not do here, as it reports no held button. A drag is a move whose own
    // button is none while the left one is in the set of held buttons. The target, (-50, 105) in
    // the image, is worked out in global coordinates before the overlay moves.
    QMouseEvent drag(QEvent::MouseMove, QPointF(to), QPointF(overlay->Image3->mapToGlobal(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(overlay->Image3, &drag);
    // The release uses the local point of the drag, although the overlay may have moved under it
    // by then. The place checked below is the start plus (-70, 45), so the mouse's shift must
    // count once and not again on release.
    QTest::mouseRelease(overlay->Image3, Qt::LeftButton, {}, grip + QPoint(-70, 45));
    EXPECT_TRUE(browser->Marks.bLeftButtonUp);
    const QPoint dropped = overlay->pos();
    EXPECT_EQ(dropped, start + QPoint(-70, 45));
    // The window is both resized and moved before the call, so an overlay that still followed it
    // would end up elsewhere. With the moved mark set, the same call that shifted it before must
    // leave it alone.
    browser->resize(900, 650);
    browser->move(browser->x() - 20, browser->y() + 10);
    browser->FloatingPanels->RePositionTheMultiOverlayPanel();
    EXPECT_EQ(overlay->pos(), dropped);

    // The close image ends the batch; the cancel image asks the message hook to stop it, which it
    // does at the next event.
    QTest::mousePress(overlay->Image2, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(browser->MasterTimer->state.iMultiPageCount, 0);
    EXPECT_TRUE(browser->Run.bMultiLoadComplete);
    EXPECT_FALSE(browser->FloatingPanels->bMultiLoadCancelled);
    // Closing has set the page count to 0 and the batch to complete, so a second unfinished batch
    // is set up for the cancel image.
    browser->MasterTimer->state.iMultiPageCount = 5;
    browser->Run.bMultiLoadComplete = false;
    overlay->show();
    QTest::mousePress(overlay->btnCancelLoading, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_FALSE(overlay->isVisible());
    // The cancel press hides the overlay but leaves the batch to the message hook, which needs an
    // event to run. This move over the main window supplies it; afterwards the request is cleared
    // again, the count is 0 and the batch is complete.
    QTest::mouseMove(browser, QPoint(20, 20));
    EXPECT_FALSE(browser->FloatingPanels->bMultiLoadCancelled) << "the message hook did not end the batch";
    EXPECT_EQ(browser->MasterTimer->state.iMultiPageCount, 0);
    EXPECT_TRUE(browser->Run.bMultiLoadComplete);
    EXPECT_FALSE(browser->FloatingPanels->MultiLoadOverlayVisible());
}

TEST_F(FloatingFormsTest, TheOverlayShowsForFourPendingPagesOfAnActiveWindowAndHidesWhenForced)
{
    TfrmMultiLoadOverLay *overlay = browser->FloatingPanels->MultiLoadOverlay();
    browser->activateWindow();
    QCoreApplication::processEvents();
    // The overlay is meant for an active application, and some platforms never grant that to a
    // test window. The test is skipped there, since the checks for a shown overlay could not hold.
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    browser->Marks.bTitleBarActive = true;
    // The limit lies between 3 and 4 pending pages: with 3 the call returns false and shows
    // nothing, with 4 it returns true and the label reads "4".
    browser->MasterTimer->state.iMultiPageCount = 3;
    EXPECT_FALSE(browser->FloatingPanels->ShowMultiLoadFormIfAppropriate());
    EXPECT_FALSE(overlay->isVisible());
    browser->MasterTimer->state.iMultiPageCount = 4;
    EXPECT_TRUE(browser->FloatingPanels->ShowMultiLoadFormIfAppropriate());
    EXPECT_EQ(overlay->lblPgCount->text(), QStringLiteral("4"));
    EXPECT_TRUE(browser->FloatingPanels->MultiLoadOverlayVisible());
    // Without force the overlay stays while 4 pages are pending. With force it goes whatever the
    // count is, and the count is set to 0 with it.
    browser->FloatingPanels->HideMultiLoadFormIfAppropriate(false);
    EXPECT_TRUE(overlay->isVisible());
    browser->FloatingPanels->HideMultiLoadFormIfAppropriate(true);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(browser->MasterTimer->state.iMultiPageCount, 0);
}

TEST_F(FloatingFormsTest, TheMouseMovingAwayHidesTheHistoryListOnlyBeyondItsMargin)
{
    // The test makes the history list itself and registers it where the floating panels look for
    // it. The client panel is its parent and deletes it, so the test must not.
    auto *list = new TPanel(browser->Panels.pnlClient);
    list->setObjectName(QStringLiteral("pnlHistSelect"));
    list->setGeometry(200, 150, 300, 200);
    browser->Widgets.pnlHistSelect = list;
    list->show();
    // The last pixel column is width - 1, here 299, so an offset of 35 from this point is exactly
    // 35 pixels outside the list.
    const QPoint rightEdge = list->mapToGlobal(QPoint(list->width() - 1, 100));
    struct Case
    {
        int outside;
        bool stays;
    };
    // The margin includes its limit: at 30 and 35 pixels the list stays, at 36 it goes.
    for (const Case c : { Case { 30, true }, Case { 35, true }, Case { 36, false } }) {
        SCOPED_TRACE(c.outside);
        list->show();
        QCursor::setPos(rightEdge + QPoint(c.outside, 0));
        // The first argument names the panel that asks, here none. The second, when false, leaves
        // the decision to the mouse's distance; when true, it hides the panels regardless of
        // distance.
        browser->FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, false);
        EXPECT_EQ(list->isVisible(), c.stays);
    }
    // With modal UI up it stays wherever the mouse is.
    list->show();
    // The cursor is still 36 pixels outside from the last case, so without this mark the list
    // would go. The mark outranks even the request to hide all, and it has to be cleared again
    // before the next checks.
    browser->Marks.bModalUIUp = true;
    browser->FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, false);
    EXPECT_TRUE(list->isVisible());
    browser->FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    EXPECT_TRUE(list->isVisible());
    browser->Marks.bModalUIUp = false;
    // Hiding all spares the panel that asks.
    browser->FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(list, true);
    EXPECT_TRUE(list->isVisible());
    browser->FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    EXPECT_FALSE(list->isVisible());
}

// The master timer's auto-hide of the pop-out panels: the address drop-down goes when the mouse
// is more than 35 pixels away, unless it is kept open from the keyboard; the engine selector only
// once its keep-open countdown ran out.
TEST_F(FloatingFormsTest, PopOutPanelsHideWhenTheMouseStaysAway)
{
    QWidget *dropDown = browser->ToolsFrame.pnlURLSearch;
    QWidget *selector = browser->FloatingPanels->pnlSearchSelect;
    ASSERT_TRUE(dropDown && selector);
    // Fixed places keep the distances below exact and the two panels apart, so that each can be
    // tested with the cursor near or away from it.
    dropDown->setGeometry(200, 150, 300, 200);
    selector->setGeometry(600, 150, 100, 100);
    const QPoint rightEdge = dropDown->mapToGlobal(QPoint(dropDown->width() - 1, 100));
    dropDown->show();
    QCursor::setPos(rightEdge + QPoint(35, 0));
    browser->FloatingPanels->AutoHidePopOutPanels();
    EXPECT_TRUE(dropDown->isVisible());
    QCursor::setPos(rightEdge + QPoint(36, 0));
    // At 36 pixels the drop-down would go, but a history list that is being updated holds it open.
    // Once the mark is cleared, the same call with the same cursor hides it.
    browser->Favourites->bHistListUpdating = true;
    browser->FloatingPanels->AutoHidePopOutPanels();
    EXPECT_TRUE(dropDown->isVisible());
    browser->Favourites->bHistListUpdating = false;
    browser->FloatingPanels->AutoHidePopOutPanels();
    EXPECT_FALSE(dropDown->isVisible());

    selector->show();
    // The cursor stands 20 pixels left of and above the selector. That is within the drop-down's
    // margin of 35, yet the selector goes from here once its countdown is idle, so the two panels
    // follow different rules.
    QCursor::setPos(selector->mapToGlobal(QPoint(0, 0)) - QPoint(20, 20));
    browser->MasterTimer->Arm(&TCountdowns::iSearchSelectTicksLeft, 150);
    browser->FloatingPanels->AutoHidePopOutPanels();
    EXPECT_TRUE(selector->isVisible());
    browser->MasterTimer->Arm(&TCountdowns::iSearchSelectTicksLeft, kCountdownIdle);
    browser->FloatingPanels->AutoHidePopOutPanels();
    EXPECT_FALSE(selector->isVisible());
}

TEST_F(FloatingFormsTest, AHintNearTheWindowsBottomShowsAboveTheCursor)
{
    TMenuItemHint *hint = browser->Hints.MenuItemHintWnd;
    ASSERT_NE(hint, nullptr);
    // The client area's origin in screen coordinates: cursor and hint are both placed from it, so
    // the checks do not depend on where the window stands.
    const QPoint client = browser->mapToGlobal(QPoint(0, 0));

    // In the middle: below and right of the cursor, pale yellow.
    QCursor::setPos(client + QPoint(300, 200));
    browser->FloatingPanels->sLastAppHint = QStringLiteral("Back to: Page One");
    browser->FloatingPanels->ApplicationEvents1Hint(browser->ControlPanel.btnBack);
    ASSERT_TRUE(hint->isVisible());
    // The hint opens 16 pixels right of and below the cursor: (300, 200) becomes (316, 216). Its
    // text gets a blank on each side.
    EXPECT_EQ(hint->geometry().topLeft(), client + QPoint(316, 216));
    EXPECT_EQ(hint->text(), QStringLiteral(" Back to: Page One "));
    EXPECT_EQ(hint->palette().color(QPalette::Window), QColor(255, 255, 185));

    // Near the bottom: its bottom 34 pixels above the cursor.
    const QPoint low = client + QPoint(300, browser->height() - 60);
    QCursor::setPos(low);
    browser->FloatingPanels->ApplicationEvents1Hint(browser->ControlPanel.btnBack);
    ASSERT_TRUE(hint->isVisible());
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the real lower
    // edge. With a height of 700 the cursor is at 640 and the hint ends at 606, leaving the cursor
    // uncovered.
    EXPECT_EQ(hint->geometry().bottom() + 1, low.y() - 34);

    // A hint that names a close command shows at the cursor: no screen-capture tool is open.
    QCursor::setPos(client + QPoint(300, 200));
    browser->FloatingPanels->sLastAppHint = QStringLiteral("Close X here");
    browser->FloatingPanels->ApplicationEvents1Hint(browser->ControlPanel.btnBack);
    EXPECT_EQ(hint->geometry().topLeft(), client + QPoint(316, 216));

    // The word processor's link hint (nil sender), in green; it is used once.
    browser->FloatingPanels->sPendingWPLinkHint = QStringLiteral("Ctrl+Click to launch http://example.org/");
    browser->FloatingPanels->ApplicationEvents1Hint(nullptr);
    EXPECT_EQ(hint->palette().color(QPalette::Window), QColor(170, 240, 197));
    EXPECT_TRUE(browser->FloatingPanels->sPendingWPLinkHint.isEmpty());

    // Without all hints, a plain hint does not show; an empty one never does.
    browser->PrefPages.cbShowHints->setChecked(false);
    browser->FloatingPanels->sLastAppHint = QStringLiteral("Reload this page");
    browser->FloatingPanels->ApplicationEvents1Hint(browser->ControlPanel.btnRefresh);
    EXPECT_FALSE(hint->isVisible());
    browser->PrefPages.cbShowHints->setChecked(true);
    // Text and button are the same as in the call before, so the check box alone decides whether
    // the hint shows.
    browser->FloatingPanels->ApplicationEvents1Hint(browser->ControlPanel.btnRefresh);
    EXPECT_TRUE(hint->isVisible());
    // Three blanks count as an empty hint. The previous hint is still on screen here, so the call
    // must hide it and not merely skip showing a new one.
    browser->FloatingPanels->sLastAppHint = QStringLiteral("   ");
    browser->FloatingPanels->ApplicationEvents1Hint(browser->ControlPanel.btnRefresh);
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(FloatingFormsTest, TheZoomButtonsFollowTheZoomLabel)
{
    struct Case
    {
        const char *label;
        bool zoomIn;
        bool zoomOut;
    };
    // The order of the cases matters. 990 switches zooming in off and 19 switches zooming out off;
    // "n/a" has no expectation of its own but must find the buttons as the case of 19 left them.
    for (const Case c : { Case { "990", false, true }, Case { "100", true, true }, Case { "19", true, false },
                          Case { "n/a", true, false } }) { // no number: nothing changes
        SCOPED_TRACE(c.label);
        browser->ControlPanel.lblZoomPercent->setText(QLatin1String(c.label));
        browser->Host->SetNeutralImageButtonsTop();
        EXPECT_EQ(browser->ControlPanel.btnZoomIn->isEnabled(), c.zoomIn);
        EXPECT_EQ(browser->ControlPanel.btnZoomOut->isEnabled(), c.zoomOut);
    }
    // The navigation buttons show their normal pictures again.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(browser->ControlPanel.btnRefresh->mapToGlobal(QPoint(2, 2))));
    QCoreApplication::sendEvent(browser->ControlPanel.btnRefresh, &enter);
    // The button must really have reached its hover picture, state 1, or the return to state 0
    // below would prove nothing.
    ASSERT_EQ(browser->ControlPanel.btnRefresh->ShownState(), 1);
    browser->Host->SetNeutralImageButtonsTop();
    EXPECT_EQ(browser->ControlPanel.btnRefresh->ShownState(), 0);
}

TEST_F(FloatingFormsTest, ADoubleClickOnTheZoomLabelOfABlankTabOnlyResetsTheZoomControls)
{
    TTabPanel *tab = browser->Slots.pGlobalActiveTP;
    auto *wb = qobject_cast<TEmbeddedWB *>(browser->Slots.pGlobalActiveTabsWB.data());
    ASSERT_TRUE(tab && wb);
    // The test needs a blank tab, because the engine's zoom is expected to stay untouched for one.
    // An empty address and about:blank both count as blank.
    ASSERT_TRUE(tab->Tab().sURL.isEmpty() || tab->Tab().sURL == QStringLiteral("about:blank"))
        << tab->Tab().sURL.toStdString();
    const double factor = wb->ZoomFactor();
    // The tab's record and the label are set to 150 by hand while the engine keeps its own factor.
    // The double click must bring both back to 100 and leave that factor exactly as it was read
    // above.
    tab->Tab().iZoomPct = 150;
    browser->ControlPanel.lblZoomPercent->setText(QStringLiteral("150"));
    QTest::mouseDClick(browser->ControlPanel.lblZoomPercent, Qt::LeftButton);
    EXPECT_EQ(tab->Tab().iZoomPct, 100);
    EXPECT_DOUBLE_EQ(wb->ZoomFactor(), factor);
    // The zoom controls are back at 100 %.
    EXPECT_EQ(browser->ControlPanel.lblZoomPercent->text(), QStringLiteral("100"));
    EXPECT_TRUE(browser->ControlPanel.btnZoomIn->isEnabled());
    EXPECT_TRUE(browser->ControlPanel.btnZoomOut->isEnabled());
}

TEST_F(FloatingFormsTest, TheToolsMenuOffersWhatTheSmallControlPanelHides)
{
    QMenu *menu = browser->popupTools;
    ASSERT_NE(menu, nullptr);
    // With all four buttons on show the menu has nothing to make up for, so their entries and the
    // divider must be hidden.
    for (QWidget *button : { browser->ControlPanel.btnPrint, browser->ControlPanel.btnFavs, browser->ControlPanel.btnHistory, browser->ControlPanel.btnWordFlagger })
        button->show();
    // The entries' visibility is worked out when the menu is about to open. After each change to
    // the buttons this has to be called again, or the entries would still show the earlier state.
    browser->FloatingPanels->popupToolsPopup();
    EXPECT_EQ(browser->FloatingPanels->WorkOffline1->text(), QStringLiteral("Work Offline"));
    for (QAction *entry : { browser->FloatingPanels->PrintMenu1, browser->FloatingPanels->IEFavorites1, browser->FloatingPanels->IEHistory1,
                            browser->FloatingPanels->ShowFlaggedWordspanel1, browser->FloatingPanels->menuDividerSmMet })
        EXPECT_FALSE(entry->isVisible()) << entry->objectName().toStdString();
    browser->ControlPanel.btnPrint->hide();
    browser->ControlPanel.btnWordFlagger->hide();
    browser->FloatingPanels->popupToolsPopup();
    EXPECT_TRUE(browser->FloatingPanels->PrintMenu1->isVisible());
    EXPECT_FALSE(browser->FloatingPanels->IEFavorites1->isVisible());
    EXPECT_TRUE(browser->FloatingPanels->ShowFlaggedWordspanel1->isVisible());
    EXPECT_TRUE(browser->FloatingPanels->menuDividerSmMet->isVisible());
    // Only the flagger's entry: the divider goes with the other three.
    browser->ControlPanel.btnPrint->show();
    browser->FloatingPanels->popupToolsPopup();
    EXPECT_TRUE(browser->FloatingPanels->ShowFlaggedWordspanel1->isVisible());
    EXPECT_FALSE(browser->FloatingPanels->menuDividerSmMet->isVisible());
    // The online entries have their pages.
    EXPECT_TRUE(TFloatingPanels::MakersPageAddress(QStringLiteral("CorvalBlog1")).startsWith(QStringLiteral("https://")));
    // An entry without an online page gives an empty address, so a caller can tell the two kinds
    // apart.
    EXPECT_TRUE(TFloatingPanels::MakersPageAddress(QStringLiteral("Help1")).isEmpty());
}

TEST_F(FloatingFormsTest, ADoubleClickOnTheAntifreezeNoteStartsTheTest)
{
    ASSERT_NE(browser->Label57, nullptr);
    // The mode must be off beforehand, so that finding it on later is the double click's doing.
    EXPECT_FALSE(browser->FloatingPanels->bAntifreezeTestMode);
    QTest::mouseDClick(browser->Label57, Qt::LeftButton);
    EXPECT_TRUE(browser->FloatingPanels->bAntifreezeTestMode);
    EXPECT_EQ(browser->Label57->text(),
              QStringLiteral("Testing CVN Antifreeze! (Please restart Corvalon after test.)"));
}

TEST_F(FloatingFormsTest, AMouseMoveOverTheControlPanelCancelsTheHoversAndResetsTheButtonsAtMostEvery334Ms)
{
    // Puts the home button into its hover state, 1. The ASSERT inside the lambda leaves just the
    // lambda when it fails, not the test, which would go on with its later checks.
    auto makeHot = [this] {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(browser->ControlPanel.btnHome->mapToGlobal(QPoint(2, 2))));
        QCoreApplication::sendEvent(browser->ControlPanel.btnHome, &enter);
        ASSERT_EQ(browser->ControlPanel.btnHome->ShownState(), 1);
    };
    TMasterTimerState &state = browser->MasterTimer->state;
    makeHot();
    // The counters start at values that differ from the expected ones, so that each check below
    // shows a change made by the move: 12 becomes -9, 40 becomes 0 and -8 becomes -9.
    browser->TabStrip.iTabThumbTicksLeft = 12;
    browser->Marks.iBottomControlsHideTicks = 40;
    state.iPluginHoverTicks = -8; // the plug-in hover was counting
    state.bThumbButtonsHoverCounting = true;
    browser->TabStrip.sLastHoverThumbName = QStringLiteral("example_org");
    browser->FloatingPanels->bPriorityRestorePending = false;
    // A move acted on just now: the hovers are cancelled, the buttons wait.
    browser->FloatingPanels->dwLastPanelMoveTick = PlatformSystem::monotonicMs();
    // The stamp was set just before, so far less than 334 ms have passed and the home button must
    // keep its hover picture. A long pause between the two lines would break this check.
    sendMouseMove(browser->Panels.pnlControls, QPoint(5, 5));
    EXPECT_EQ(browser->TabStrip.iTabThumbTicksLeft, -9);
    EXPECT_EQ(browser->Marks.iBottomControlsHideTicks, 0);
    EXPECT_EQ(state.iPluginHoverTicks, -9);
    EXPECT_TRUE(browser->FloatingPanels->bPriorityRestorePending);
    EXPECT_FALSE(state.bThumbButtonsHoverCounting);
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iThumbButtonsHoverTicks), 20);
    EXPECT_TRUE(browser->TabStrip.sLastHoverThumbName.isEmpty());
    EXPECT_EQ(browser->ControlPanel.btnHome->ShownState(), 1);
    // The last one acted on is older than 334 ms: the buttons go neutral.
    browser->FloatingPanels->dwLastPanelMoveTick = PlatformSystem::monotonicMs() - 400;
    // The stamp now lies 400 ms back, beyond the 334, so the same move also resets the buttons.
    sendMouseMove(browser->Panels.pnlControls, QPoint(5, 5));
    EXPECT_EQ(browser->ControlPanel.btnHome->ShownState(), 0);
}

TEST_F(FloatingFormsTest, TheMouseEnteringAControlShowsItsHintInTheProgramsHintWindow)
{
    TMenuItemHint *hint = browser->Hints.MenuItemHintWnd;
    // The carriage return separates the hint's lines. In the window each line gets its own blanks
    // and they are joined by a line feed, so the two parts become " Stop loading " and " Back to
    // where you were ".
    SetControlHint(browser->ControlPanel.btnStop, QStringLiteral("Stop loading\rBack to where you were"));
    const QPoint at(5, 5);
    // The cursor goes to the very point that the enter event reports, since the hint window is
    // placed by the cursor.
    QCursor::setPos(browser->ControlPanel.btnStop->mapToGlobal(at));
    QEnterEvent enter { QPointF(at), QPointF(at), QPointF(browser->ControlPanel.btnStop->mapToGlobal(at)) };
    QCoreApplication::sendEvent(browser->ControlPanel.btnStop, &enter);
    EXPECT_EQ(browser->FloatingPanels->sLastAppHint, QStringLiteral("Stop loading\rBack to where you were"));
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral(" Stop loading \n Back to where you were "));
    // The toolkit's own tool tip gives way to it.
    QHelpEvent tip(QEvent::ToolTip, at, browser->ControlPanel.btnStop->mapToGlobal(at));
    EXPECT_TRUE(browser->Hints.MenuItemHintWnd->isVisible());
    // The toolkit's request for a tool tip is sent by hand rather than waited for. No tool tip may
    // appear, or two hints would cover the same button.
    QCoreApplication::sendEvent(browser->ControlPanel.btnStop, &tip);
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(FloatingFormsTest, AMoveOverVedaVuzosFindButtonsPutsTheHintAway)
{
    // The buttons come with the panel, made when it first has something to show.
    browser->Navigation->BuildFlaggerPanel();
    browser->Widgets.pnlFlagger->show();
    QCoreApplication::processEvents();
    TMenuItemHint *hint = browser->Hints.MenuItemHintWnd;
    for (TImgBtn *button : { browser->Navigation->Flagger.btnHighlightFlagged, browser->Navigation->Flagger.btnFindFlagged }) {
        ASSERT_NE(button, nullptr);
        // The button's name is added to the text, so each round shows a hint of its own and the
        // second does not repeat the first.
        SetControlHint(browser->ControlPanel.btnStop, QStringLiteral("Stop loading ") + button->objectName());
        const QPoint at(5, 5);
        QCursor::setPos(browser->ControlPanel.btnStop->mapToGlobal(at));
        QEnterEvent enter { QPointF(at), QPointF(at), QPointF(browser->ControlPanel.btnStop->mapToGlobal(at)) };
        QCoreApplication::sendEvent(browser->ControlPanel.btnStop, &enter);
        ASSERT_TRUE(hint->isVisible());
        // The hint belongs to the stop button, yet a move over a find button must take it away, so
        // these buttons have to react to the mouse themselves. The hint was asserted visible just
        // before, so this move is what hides it.
        sendMouseMove(button, QPoint(4, 4));
        EXPECT_FALSE(hint->isVisible()) << button->objectName().toStdString();
    }
}

TEST_F(FloatingFormsTest, ADoubleClickOnTheTitleBarMaximisesOrRestoresTheWindow)
{
    browser->activateWindow();
    QCoreApplication::processEvents();
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    // The mark is set by hand, as in the overlay's test, so that the title bar counts as active
    // whatever events the platform delivered.
    browser->Marks.bTitleBarActive = true;
    ASSERT_FALSE(browser->isMaximized());
    QTest::mouseDClick(browser->Panels.pnlFeuxTop, Qt::LeftButton, {}, QPoint(400, 8));
    EXPECT_TRUE(browser->isMaximized());
    // On the page title that lies over the title bar it toggles once, not twice.
    QCoreApplication::processEvents();
    ASSERT_TRUE(browser->TitleStrip.lblTitleBarCaption->isVisible());
    // The window is maximised at this point. If both the label and the bar beneath handled the
    // double click, it would be restored and maximised again, and the check below would fail.
    QTest::mouseDClick(browser->TitleStrip.lblTitleBarCaption, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_FALSE(browser->isMaximized());
}

TEST_F(FloatingFormsTest, TheToolsButtonOpensItsMenuWhoseEntriesReachTheirWork)
{
    // With the print button hidden the menu offers " Print Menu" as its second entry, which makes
    // "Help" the third. If the button were visible, the scripted index 2 would pick another entry.
    browser->ControlPanel.btnPrint->hide();
    ModalSeam::reset();
    // The modal seam is reset, switched to scripted answers and given its answer before the click,
    // because the menu opens and takes the answer while the click is being handled.
    ModalSeam::setScripted(true);
    ModalAnswer help;
    help.index = 2; // the third entry offered: "Help"
    ModalSeam::pushAnswer(help);
    QTest::mouseClick(browser->ControlPanel.btnTools, Qt::LeftButton, {}, QPoint(5, 5));
    // This has to stop the test when nothing was shown, since last() on an empty list is invalid.
    // The size check further down protects the at() calls in the same way.
    ASSERT_FALSE(ModalSeam::shown().isEmpty());
    const ModalRequest menu = ModalSeam::shown().last();
    EXPECT_EQ(menu.kind, QStringLiteral("menu"));
    ASSERT_GE(menu.options.size(), 3);
    EXPECT_EQ(menu.options.at(0), QStringLiteral("Work Offline"));
    EXPECT_EQ(menu.options.at(1), QStringLiteral(" Print Menu"));
    EXPECT_EQ(menu.options.at(2), QStringLiteral("Help"));
    EXPECT_FALSE(menu.options.contains(QStringLiteral("History")));
    // The modal bracket closed around the menu.
    EXPECT_FALSE(browser->Marks.bModalUIUp);
    // "Help" opened the help that comes with the program in a tab.
    const QString helpPage = QUrl::fromLocalFile(sInstallKvdatDir + QStringLiteral("help/A to Z Help.htm")).toString();
    // The page opens in the course of the master timer's ticks, not at once, so up to 100 ticks
    // are run by hand. Both loops end as soon as the page is found.
    bool opened = false;
    for (int i = 0; i < 100 && !opened; ++i) {
        tick();
        // The slots count from 1 to 32, and the help may land in whichever is free. A slot's panel
        // is tested before its address is read, so slots without a panel are passed over.
        for (int slot = 1; slot <= 32 && !opened; ++slot)
            opened = browser->Slots.TP[slot] && browser->Slots.Tab[slot].sURL == helpPage;
    }
    EXPECT_TRUE(opened);
}
