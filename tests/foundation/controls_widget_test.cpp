// The shared controls as widgets on the offscreen platform: clicks and hovers through QTest,
// with a recording host standing in for the main window.
#include "support/openwatch.h"
#include "support/recordinghost.h"
#include "support/testenv.h"

#include "foundation/basiccontrols.h"
#include "foundation/favib.h"
#include "foundation/hintwindow.h"
#include "foundation/hyperlinkmemo.h"
#include "foundation/imagelistanim.h"
#include "foundation/imgbtn.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/timeedit.h"
#include "foundation/trackbars.h"
#include "foundation/transparentcontrols.h"
#include "foundation/wallcalendar.h"
#include "foundation/wbpanel.h"
#include "foundation/windowupdatelock.h"
#include "platform/modalseam.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <type_traits>

namespace {

// The hint is a fixed prefix with two spaces after the colon, followed by the level's name. The
// trust change test builds the same text from TabPanelModel::TrustLevelName.
const QString kJungleHint = QStringLiteral("Page Security Mode/Trust Level:  Jungle-safe");

// Gives a test an installed recording host, a main window and a 900 x 400 master panel for the tab
// buttons. The window starts hidden, so tests that need real mouse input or visibility call
// showWindow first.
class ControlsWidgetTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first and its tear-down last, so the host and widgets live wholly
        // inside the temporary home.
        TempHomeTest::SetUp();
        host = std::make_unique<RecordingHost>();
        window = std::make_unique<QWidget>();
        window->resize(1024, 600);
        host->Widgets.mainWindow = window.get();
        master = new QWidget(window.get());
        master->setGeometry(0, 40, 900, 400);
        host->Widgets.pnlMaster = master;
        // More than one tab in layer 1, so closing a tab is not taken for closing the last one.
        // The close test sets this to 1 to reach that case.
        host->Slots.iLayerTabCount[1] = 3;
        // Installed after its widget pointers are filled, because controls built without a parent,
        // such as a plain TTabPanel, take theirs from the host.
        SetControlHost(host.get());
        bWindowUpdateLocked = false;
    }

    void TearDown() override
    {
        // The order matters: the host is uninstalled first, so widgets destroyed with the window
        // find none. The window then deletes master and the tabs on it, and the host, whose slot
        // table still points at them, goes last.
        SetControlHost(nullptr);
        window.reset();
        host.reset();
        // The update lock and its flag belong to the process and not to the fixture, so a test
        // that fails halfway would otherwise leave the next one locked.
        LockWindowUpdateForHandle(nullptr);
        bWindowUpdateLocked = false;
        hLockedWindow = nullptr;
        ModalSeam::reset();
        TempHomeTest::TearDown();
    }

    // Builds a tab button on master whose data is the host's own slot record, and enters it in the
    // slot table so that host and controls find it by number. The tab is owned by master; the
    // returned pointer is only borrowed.
    TTabPanel *addTab(int slot, int x, int width, int layer = 1)
    {
        auto *tab = new TTabPanel(master, &host->Slots.Tab[slot]);
        tab->Tab().iSlot = slot;
        tab->Tab().iLayer = layer;
        tab->Tab().sURL = QStringLiteral("https://example.org/%1").arg(slot);
        tab->setObjectName(QStringLiteral("TP%1").arg(slot));
        host->Slots.TP[slot] = tab;
        tab->ButtonImage->show();
        tab->show();
        // Set after show because Qt holds back the resize event of a hidden widget. With the
        // window already on screen the layout for this width has run when addTab returns.
        tab->setGeometry(x, 0, width, 31);
        return tab;
    }

    // Returns false when the window is not exposed in time. Callers assert on it, since hover and
    // visibility checks after a failed show would only mislead.
    bool showWindow()
    {
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<QWidget> window;
    QWidget *master = nullptr;
};

// The result is in the widget's own coordinates, as QTest expects: a 150 x 31 widget gives (74,
// 15).
QPoint centre(const QWidget *w)
{
    return w->rect().center();
}

} // namespace

// ---------------------------------------------------------------- the host

// The host has no default for any operation: a window that forgets one does not build.
static_assert(std::is_abstract_v<TControlHost>, "every operation of the controls' host is the window's to implement");

TEST(ControlHostTest, NoHostInstalledIsATestedStateNotADefault)
{
    // Uses no fixture, because the fixture would install a host. This also fails if an earlier
    // test left one behind.
    ASSERT_FALSE(HasControlHost());
    // The death test runs the call in a child process, so the abort does not end this one.
    EXPECT_DEATH(ControlHost(), "no main window is installed");
    // What legitimately runs without a main window: no hint to hide, and the update lock rules
    // read the process's start-up flag alone.
    HideHintIfVisible();
    QWidget window;
    bStartingUp = false;
    window.show();
    EXPECT_TRUE(RedrawWindowNowUnlessLocked(&window, TUpdateLockForm::SharedOperations));
    // A tab button that outlives its host leaves no table behind.
    {
        RecordingHost host;
        SetControlHost(&host);
        auto *tab = new TTabPanel(&window);
        // The slot table still names the tab when it is deleted, but the host is no longer
        // installed. The destructor has to cope with that; the check is that the delete gets
        // through.
        host.Slots.TP[4] = tab;
        SetControlHost(nullptr);
        delete tab;
    }
    {
        // Here the host goes out of scope while still installed. RecordingHost adds no destructor,
        // so the check after the block rests on the base class uninstalling itself.
        RecordingHost host;
        SetControlHost(&host);
        EXPECT_EQ(&ControlHost(), &host);
    }
    EXPECT_FALSE(HasControlHost()) << "a host leaves when it goes";
}

// ---------------------------------------------------------------- tab button

TEST_F(ControlsWidgetTest, FreshTabButtonHoldsItsStartValues)
{
    // Built without arguments, the tab takes master as its parent through the host and master's
    // width of 900 as its own.
    TTabPanel tab;
    // Asks about the tab's own hidden state. The window is not shown in this test, so isVisible
    // would be false whatever the tab did.
    EXPECT_FALSE(tab.isVisibleTo(master));
    EXPECT_EQ(tab.parentWidget(), master);
    EXPECT_EQ(tab.size(), QSize(900, 31));
    EXPECT_EQ(tab.Color(), QColor(255, 255, 0));
    EXPECT_EQ(tab.Tab().iTrustLevel, 1);
    EXPECT_EQ(tab.TrustInd->pictureName(), QStringLiteral("ImageJUNGLEBitmap"));
    EXPECT_EQ(ControlHint(tab.TrustInd), kJungleHint);
    EXPECT_EQ(tab.Tab().iZoneTrustLevel, 3);
    EXPECT_EQ(tab.Tab().iTabWidth, 99);
    EXPECT_EQ(tab.Tab().iYellowTicks, 100);
    EXPECT_EQ(tab.Tab().iTabIndex, -1);
    EXPECT_EQ(tab.Tab().iTrustIndSize, 1);
    EXPECT_EQ(tab.Tab().iZoomPct, 100);
    EXPECT_FALSE(tab.Tab().bRediZevu);
    EXPECT_TRUE(ControlHint(tab.RediZevuInd).startsWith(QStringLiteral(" Click to activate RediZevu on this tab\r")));
    EXPECT_EQ(ControlHint(tab.CloseBtnImage), QStringLiteral("Close this tab"));
    EXPECT_TRUE(tab.CheckBx->isHidden());
    EXPECT_TRUE(tab.CloseBtnImage->isHidden());
    EXPECT_FALSE(tab.CheckBx->bChecked);
    EXPECT_EQ(tab.PageGlyph->pictureName(), QStringLiteral("ilistCorvalAndSessionICONS_0"));
    EXPECT_EQ(tab.ActiveTabStrip->BrushColor(), QColor(16, 226, 105));
    EXPECT_EQ(tab.ProgressInd->BrushColor(), QColor(57, 178, 255));
    // The title starts at 47 and ends 5 pixels short of the right edge: 900 - 52 = 848. The hover
    // test relies on the same 52.
    EXPECT_EQ(tab.TitleLabel->geometry(), QRect(47, 7, 848, 13));

    // These values are read while a tab is being built, so they are set before the second one. A
    // session zoom of 1.25 becomes 125 per cent, and the title gets 2 pixels taller and starts 2
    // pixels higher.
    host->Metrics.iScreenLogPixelsY = 111;
    host->Marks.bKeepSessionZoom = true;
    host->Marks.fSessionZoom = 1.25;
    TTabPanel hiDpi;
    EXPECT_EQ(hiDpi.TitleLabel->y(), 5);
    EXPECT_EQ(hiDpi.TitleLabel->height(), 15);
    EXPECT_EQ(hiDpi.Tab().iZoomPct, 125);
}

TEST_F(ControlsWidgetTest, LayoutFollowsTheWidthClassAndKeepsTheTrustPictureWithinASet)
{
    ASSERT_TRUE(showWindow());
    TTabPanel *tab = addTab(1, 0, 200);
    EXPECT_EQ(tab->TrustInd->geometry(), QRect(3, 5, 16, 16));
    // The close image keeps 6 pixels from the right edge: 183 + 11 = 194 in a tab 200 wide.
    EXPECT_EQ(tab->CloseBtnImage->geometry(), QRect(183, 8, 11, 11));

    // At 40 pixels the indicator drops to picture set 2, but the picture already loaded is kept
    // and scaled. The check box does change to its 9 x 9 picture.
    tab->resize(40, 31);
    EXPECT_EQ(tab->TrustInd->geometry(), QRect(3, 9, 8, 8));
    EXPECT_EQ(tab->Tab().iTrustIndSize, 2);
    EXPECT_EQ(tab->TrustInd->pictureName(), QStringLiteral("ImageJUNGLEBitmap")); // 16-pixel picture, scaled
    EXPECT_EQ(tab->CheckBx->pictureName(), QStringLiteral("imageUnChecked9x9"));

    tab->resize(50, 31); // also set 2: the 16-pixel picture stays in the 12 x 12 indicator
    EXPECT_EQ(tab->TrustInd->geometry(), QRect(2, 7, 12, 12));
    EXPECT_EQ(tab->TrustInd->pictureName(), QStringLiteral("ImageJUNGLEBitmap"));
    // A trust change picks a picture afresh, so now the one of set 2 appears. Passing false keeps
    // it from reloading the page.
    tab->ChangeTabPanelTrustStatusTo(3, false, QString());
    EXPECT_EQ(tab->TrustInd->pictureName(), QStringLiteral("imageCautious12x12"));

    // Back to set 1. Crossing between the sets makes the layout load a new picture, and it is the
    // one for the current level 3.
    tab->resize(120, 31);
    EXPECT_EQ(tab->Tab().iTrustIndSize, 1);
    EXPECT_EQ(tab->TrustInd->pictureName(), QStringLiteral("ImageCAUTIOUSBitmap"));

    // The one-shot width request decides the class of the next layout only.
    tab->Tab().iTabWidth = 30;
    // The request of 30 selects the narrowest look although the tab is really 300 wide. The check
    // box is still placed from the real width, 300 - 20 = 280, and the layout clears the flag
    // itself.
    tab->Tab().bUseTabWidth = true;
    tab->resize(300, 31);
    EXPECT_FALSE(tab->Tab().bUseTabWidth);
    EXPECT_EQ(tab->TrustInd->geometry(), QRect(3, 9, 8, 8));
    EXPECT_EQ(tab->CheckBx->geometry(), QRect(280, 9, 7, 9)); // relative to the current width
    // One pixel more, because a resize to the same size would send no event and run no layout.
    tab->resize(301, 31);
    EXPECT_EQ(tab->TrustInd->geometry(), QRect(3, 5, 16, 16));

    // 20 - 52 would be negative, so the title width is held at 0, and there is no room left for
    // the trust indicator.
    tab->resize(20, 31);
    EXPECT_EQ(tab->TitleLabel->width(), 0);
    EXPECT_TRUE(tab->TrustInd->isHidden());
}

TEST_F(ControlsWidgetTest, HoverBookkeepingTakesTheLookOffOneIdleHotTab)
{
    ASSERT_TRUE(showWindow());
    TTabPanel *t1 = addTab(1, 0, 150);
    TTabPanel *t2 = addTab(2, 151, 150);
    TTabPanel *t3 = addTab(3, 302, 150);
    TTabPanel *other = addTab(4, 453, 150, 2);
    t1->Tab().bIsActiveTab = true;
    // The hover look without the bookkeeping, which would cool the other tabs.
    const auto makeHot = [](TTabPanel *t) {
        // Sets the flag, the picture name and both small controls by hand, so that several tabs
        // can be hot at once. Going through the hover method would cool one of them again.
        t->Tab().bHot = true;
        t->ButtonImage->setPicture(QPixmap());
        t->ButtonImage->setPictureName(QStringLiteral("imageHottrackTab"));
        t->CheckBx->show();
        t->CloseBtnImage->show();
    };
    // This tab sits in layer 2. It stays hot through the rows below, which shows that the search
    // keeps to the layer of the tab under the pointer.
    makeHot(other);

    // A row sets up the state of tab 2 and names what is left afterwards. A tick count of 100 is
    // the idle start value of a fresh tab; 50 stands for a page still loading.
    struct Row
    {
        const char *what;
        int t2Yellow;
        bool t2Checked;
        bool t2HotAfter, t3HotAfter;
    };
    const Row rows[] = {
        { "idle: the first hot tab cools", 100, false, false, true },
        { "loading: the first hot tab keeps its look, the next is not looked at", 50, false, true, true },
        { "ticked: it cools but keeps its check box", 100, true, false, true },
    };
    for (const Row &r : rows) {
        makeHot(t2);
        makeHot(t3);
        t2->Tab().iYellowTicks = r.t2Yellow;
        t2->CheckBx->bChecked = r.t2Checked;
        // Reset for every row, since a call for the slot already recorded returns without doing
        // anything.
        host->TabStrip.iHoverTabSlot = 0;
        host->calls.clear();
        // Looks for the first hot tab in the layer other than its own and stops there, whether or
        // not it may be cooled. That is why tab 3 keeps its look in all three rows.
        t1->MakeHotNotNowWeOverHotOrActiveTabNum(1);
        EXPECT_EQ(host->TabStrip.iHoverTabSlot, 1) << r.what;
        EXPECT_EQ(host->count(QStringLiteral("HideAllUnchecked")), 1) << r.what;
        EXPECT_EQ(t2->Tab().bHot, r.t2HotAfter) << r.what;
        EXPECT_EQ(t3->Tab().bHot, r.t3HotAfter) << r.what;
        EXPECT_TRUE(other->Tab().bHot) << r.what; // another layer
        EXPECT_TRUE(isShown(t1->CheckBx)) << r.what;
        if (!r.t2HotAfter) {
            EXPECT_EQ(t2->ButtonImage->pictureName(), QStringLiteral("imageInactiveTab")) << r.what;
            EXPECT_EQ(isShown(t2->CheckBx), r.t2Checked) << r.what;
            EXPECT_TRUE(t2->CloseBtnImage->isHidden()) << r.what;
            // Without the check box the title regains its full 150 - 52 = 98 pixels. A ticked box
            // stays in view, so the title must end where the box begins.
            EXPECT_EQ(t2->TitleLabel->width(), r.t2Checked ? t2->CheckBx->x() - 52 : 150 - 52) << r.what;
        }
    }
    // Called again on the tab already recorded: nothing happens.
    host->calls.clear();
    t1->MakeHotNotNowWeOverHotOrActiveTabNum(1);
    EXPECT_TRUE(host->calls.isEmpty());
}

TEST_F(ControlsWidgetTest, HoveringTabsWithTheMouseMovesTheHotLook)
{
    ASSERT_TRUE(showWindow());
    TTabPanel *t1 = addTab(1, 0, 150);
    TTabPanel *t2 = addTab(2, 151, 150);
    TTabPanel *t3 = addTab(3, 302, 150);
    t1->Tab().bIsActiveTab = true;
    // Two moves to different points: the first brings the pointer onto the tab, and the second is
    // a real movement within it, as a repeated position might not be reported.
    QTest::mouseMove(t2->ButtonImage, centre(t2->ButtonImage));
    QTest::mouseMove(t2->ButtonImage, centre(t2->ButtonImage) + QPoint(3, 0));
    EXPECT_TRUE(t2->Tab().bHot);
    EXPECT_EQ(t2->ButtonImage->pictureName(), QStringLiteral("imageHottrackTab"));
    EXPECT_TRUE(isShown(t2->CheckBx));
    EXPECT_TRUE(isShown(t2->CloseBtnImage));
    EXPECT_EQ(host->TabStrip.pHotTabPanel, t2);
    EXPECT_EQ(host->TabStrip.iHoverTabSlot, 2);

    // Moving on to tab 3 has to cool tab 2, which is idle with its start value of 100 ticks. The
    // hover slot follows from 2 to 3.
    QTest::mouseMove(t3->ButtonImage, centre(t3->ButtonImage));
    QTest::mouseMove(t3->ButtonImage, centre(t3->ButtonImage) + QPoint(3, 0));
    EXPECT_TRUE(t3->Tab().bHot);
    EXPECT_FALSE(t2->Tab().bHot);
    EXPECT_TRUE(t2->CloseBtnImage->isHidden());
    EXPECT_EQ(host->TabStrip.iHoverTabSlot, 3);
}

TEST_F(ControlsWidgetTest, PressingAnInactiveTabActivatesItAndArmsADrag)
{
    ASSERT_TRUE(showWindow());
    TTabPanel *t1 = addTab(1, 0, 150);
    TTabPanel *t2 = addTab(2, 151, 150);
    t1->Tab().bIsActiveTab = true;

    // Press and release are sent apart, so the state can be checked while the button is still
    // down.
    QTest::mousePress(t2->ButtonImage, Qt::LeftButton, {}, QPoint(20, 10));
    // The numbers are layer 1 and slot 2, then the three flags, all true.
    EXPECT_TRUE(host->calls.contains(QStringLiteral("MakeTabActive(1,2,1,1,1)")));
    EXPECT_TRUE(host->calls.contains(QStringLiteral("AdjustTabSizesForActiveLayer")));
    // This holds because the recording host marks the tab as the slot code would; the button only
    // asks for it.
    EXPECT_TRUE(t2->Tab().bIsActiveTab);
    EXPECT_TRUE(host->TabStrip.bTabButtonMouseDown);
    EXPECT_TRUE(host->TabStrip.bFocusWBAfterTabClick);
    EXPECT_EQ(host->Marks.iParseTimerSlot, 2);
    EXPECT_EQ(host->count(QStringLiteral("ParseTimer")), 1);
    EXPECT_EQ(host->TabStrip.iDragTicksLeft, 700);
    // The press may freeze the window while it rearranges the tabs, but by the time it returns
    // both the flag and the frozen window must be released.
    EXPECT_FALSE(bWindowUpdateLocked);
    EXPECT_EQ(WindowWithFrozenUpdates(), nullptr);
    // A move of 50 pixels with the button held, from x 20 to 70, starts the drag. It must be
    // reported once, with slot 2.
    QTest::mouseMove(t2->ButtonImage, QPoint(70, 12));
    QTest::mouseRelease(t2->ButtonImage, Qt::LeftButton, {}, QPoint(70, 12));
    EXPECT_EQ(host->count(QStringLiteral("BeginTabDrag(2)")), 1);

    // A middle press only records the press.
    host->calls.clear();
    host->TabStrip.bTabButtonMouseDown = false;
    // Tab 1 is inactive, so a left press here would activate it. The missing activation is
    // therefore due to the middle button.
    t1->Tab().bIsActiveTab = false;
    QTest::mouseClick(t1->ButtonImage, Qt::MiddleButton, {}, QPoint(20, 10));
    EXPECT_TRUE(host->TabStrip.bTabButtonMouseDown);
    EXPECT_EQ(host->count(QStringLiteral("MakeTabActive")), 0);

    // Right after a tab move the press is swallowed once.
    host->TabStrip.iTabMoveClickTicksLeft = 2;
    // Tab 1 is still inactive, so without the remaining ticks this left press would activate it.
    // The count goes to -9 and not to 0.
    QTest::mouseClick(t1->ButtonImage, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(host->TabStrip.iTabMoveClickTicksLeft, -9);
    EXPECT_EQ(host->count(QStringLiteral("MakeTabActive")), 0);
}

TEST_F(ControlsWidgetTest, CloseImageClosesOnceAndBlanksTheLastTabWithoutThePressLook)
{
    ASSERT_TRUE(showWindow());
    TTabPanel *t1 = addTab(1, 0, 150);
    TTabPanel *t2 = addTab(2, 151, 150);
    t1->Tab().bIsActiveTab = true;
    // The close image normally appears on hover; it is shown by hand so the click can reach it.
    t2->CloseBtnImage->show();

    host->calls.clear();
    QTest::mouseClick(t2->CloseBtnImage, Qt::LeftButton, {}, QPoint(5, 5));
    // The two positions in the list prove the order: the tab is activated first, and the close
    // call comes right after it with nothing recorded between.
    const int activated = int(host->calls.indexOf(QStringLiteral("MakeTabActive(1,2,1,1,1)")));
    ASSERT_GE(activated, 0);
    EXPECT_EQ(host->calls.indexOf(QStringLiteral("Closethistab2Click")), activated + 1);
    EXPECT_EQ(host->count(QStringLiteral("Closethistab2Click")), 1);
    // The image rests at y 8, so 9 is the pressed look.
    EXPECT_EQ(t2->CloseBtnImage->y(), 9); // pressed one pixel down
    EXPECT_EQ(host->TabStrip.iTabCloseClickTicksLeft, 20);
    EXPECT_FALSE(host->TabStrip.bTabCloseBusy);
    EXPECT_FALSE(bWindowUpdateLocked);
    EXPECT_EQ(WindowWithFrozenUpdates(), nullptr);

    // A press while the first is still handled is ignored.
    host->calls.clear();
    // Set by hand to imitate a second press arriving while the first is still being handled.
    // Neither an activation nor a close may follow.
    host->TabStrip.bTabCloseBusy = true;
    QTest::mouseClick(t2->CloseBtnImage, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(host->count(QStringLiteral("Closethistab2Click")), 0);
    EXPECT_EQ(host->count(QStringLiteral("MakeTabActive")), 0);
    host->TabStrip.bTabCloseBusy = false;

    // The last tab of the layer on a blank page: no press look, blanked by the close call.
    host->Slots.iLayerTabCount[1] = 1;
    host->calls.clear();
    t1->Tab().sURL = QStringLiteral("about:blank");
    t1->CloseBtnImage->show();
    QTest::mouseClick(t1->CloseBtnImage, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(t1->CloseBtnImage->y(), 8);
    EXPECT_EQ(host->count(QStringLiteral("Closethistab2Click")), 1);

    // The last tab with a page: pressed, blanked, the look put back and its box unticked.
    t1->Tab().sURL = QStringLiteral("https://example.org/");
    t1->CheckBx->bChecked = true;
    // The last tab is blanked and kept, so its look must be restored on the tab that stays. The
    // host's active tab is set to it explicitly for that.
    host->Slots.pGlobalActiveTP = t1;
    QTest::mouseClick(t1->CloseBtnImage, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(t1->CloseBtnImage->y(), 8);
    EXPECT_FALSE(t1->CheckBx->bChecked);
    // At 150 pixels the box uses the 11 x 11 pictures, so the unticked picture must come from that
    // set.
    EXPECT_EQ(t1->CheckBx->pictureName(), QStringLiteral("imageUnChecked11x11"));
}

TEST_F(ControlsWidgetTest, TrustIndicatorOffersTheOtherLevelsWithoutActivatingTheTab)
{
    ASSERT_TRUE(showWindow());
    ScriptedDialogs dialogs;
    TTabPanel *t1 = addTab(1, 0, 150);
    TTabPanel *t2 = addTab(2, 151, 150);
    t1->Tab().bIsActiveTab = true;

    ModalAnswer pick;
    pick.index = 1;
    // The answer is queued before the click, because the menu runs inside the mouse press and
    // takes it from there. Index 1 counts from zero and so means the second option, the trusted
    // mode.
    ModalSeam::pushAnswer(pick);
    QTest::mouseClick(t2->TrustInd, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    EXPECT_EQ(ModalSeam::shown().at(0).kind, QStringLiteral("menu"));
    // The tab is at level 1, Jungle-safe, so that level is missing from the options. The closing
    // entry is always the last one here.
    EXPECT_EQ(ModalSeam::shown().at(0).options,
              (QStringList { QStringLiteral(" Reload this page in:  Cautious mode"),
                             QStringLiteral(" Reload this page in:  Trusted-site mode"),
                             QStringLiteral(" Close this menu") }));
    EXPECT_EQ(host->TabStrip.iSecModeMenuSlot, 2);
    EXPECT_EQ(host->TabStrip.iIndicatorClickTicksLeft, 50);
    // Although tab 2 is inactive, a left press on its indicator only opens the menu. The slot
    // recorded above tells the host which tab was meant.
    EXPECT_EQ(host->count(QStringLiteral("MakeTabActive")), 0);
    EXPECT_TRUE(host->calls.contains(QStringLiteral("SwitchPageTrustLevelClick(SwitchToTrustedPage)")));
    EXPECT_FALSE(host->Marks.bModalUIUp);

    // A right press activates the inactive tab; its release shows the tab menu.
    QMenu tabMenu;
    tabMenu.addAction(QStringLiteral("Close this tab"));
    // The host only borrows this menu, which lives on the stack of the test.
    host->Widgets.PopupTabPanel = &tabMenu;
    QTest::mouseClick(t2->TrustInd, Qt::RightButton, {}, QPoint(4, 4));
    EXPECT_TRUE(host->calls.contains(QStringLiteral("MakeTabActive(1,2,1,1,1)")));
    // The seam records a menu even though no answer was queued for it, so the number shown goes
    // from 1 to 2.
    ASSERT_EQ(ModalSeam::shown().size(), 2);
    EXPECT_EQ(ModalSeam::shown().at(1).options, QStringList { QStringLiteral("Close this tab") });
}

TEST_F(ControlsWidgetTest, TrustChangeReloadsOnlyForANewLevelAndAlwaysReattaches)
{
    TTabPanel tab;
    tab.Tab().iSlot = 4;
    tab.Tab().sURL = QStringLiteral("https://example.org/page");
    QWidget browser;
    // The browser is a plain widget that only has to be non-null; the host answers every question
    // about it from its own fields.
    host->browser = &browser;

    // calls holds the complete expected sequence. trust and zone are checked apart because the two
    // differ for level 4.
    struct Row
    {
        const char *what;
        int start;
        int level;
        bool reload;
        const char *url;
        bool throwOnDetach;
        int readyState;
        QStringList calls;
        int trust, zone;
    };
    // The page's own address, used whenever the reload is not given another one.
    const QString go = QStringLiteral("Go(https://example.org/page)");
    // The blank page comes between detaching and attaching, so its events do not reach the
    // handlers. When detaching throws, the blank page is skipped, but attaching, sound and loading
    // still follow. Setting the scripts happens in each row, even when the level stays the same.
    const Row rows[] = {
        { "same level: no reload", 3, 3, true, "", false, 4, { QStringLiteral("AdjustScripts(3)") }, 3, 3 },
        { "new level: through a blank page",
          1,
          3,
          true,
          "",
          false,
          4,
          { QStringLiteral("Silent(1)"), QStringLiteral("Detach"), QStringLiteral("Navigate(about:blank)"),
            QStringLiteral("AdjustScripts(3)"), QStringLiteral("Attach"), QStringLiteral("Silent(0)"), go },
          3,
          3 },
        { "given address",
          1,
          5,
          true,
          "https://other.example/",
          false,
          4,
          { QStringLiteral("Silent(1)"), QStringLiteral("Detach"), QStringLiteral("Navigate(about:blank)"),
            QStringLiteral("AdjustScripts(5)"), QStringLiteral("Attach"), QStringLiteral("Silent(0)"),
            QStringLiteral("Go(https://other.example/)") },
          5,
          5 },
        { "a failed detach still re-attaches and loads",
          1,
          5,
          true,
          "",
          true,
          4,
          { QStringLiteral("Silent(1)"), QStringLiteral("Detach"), QStringLiteral("AdjustScripts(5)"),
            QStringLiteral("Attach"), QStringLiteral("Silent(0)"), go },
          5,
          5 },
        { "level 4 without reload counts as Jungle-safe",
          3,
          4,
          false,
          "",
          false,
          4,
          { QStringLiteral("AdjustScripts(4)") },
          1,
          4 },
    };
    for (const Row &r : rows) {
        // The start level is written straight into the tab's data, so no row depends on the result
        // of the one before.
        tab.Tab().iTrustLevel = r.start;
        host->calls.clear();
        host->throwOnDetach = r.throwOnDetach;
        host->readyState = r.readyState;
        tab.ChangeTabPanelTrustStatusTo(r.level, r.reload, QString::fromLatin1(r.url));
        // Compares the whole list, so an extra, missing or swapped call fails the row.
        EXPECT_EQ(host->calls, r.calls) << r.what;
        EXPECT_EQ(tab.Tab().iTrustLevel, r.trust) << r.what;
        EXPECT_EQ(tab.Tab().iZoneTrustLevel, r.zone) << r.what;
        // Holds the level as it was asked for. In the last row that is 4, while the trust level
        // itself becomes 1.
        EXPECT_EQ(tab.Tab().iPrevTrustLevel, r.level) << r.what;
        EXPECT_EQ(ControlHint(tab.TrustInd),
                  QStringLiteral("Page Security Mode/Trust Level:  ") + TabPanelModel::TrustLevelName(r.trust))
            << r.what;
    }
    // The last row ended at trust level 1, and the picture follows that level and not the
    // requested 4.
    EXPECT_EQ(tab.TrustInd->pictureName(), QStringLiteral("ImageJUNGLEBitmap"));

    // A blank page that never completes: 1000 rounds of waiting, then the page loads anyway.
    tab.Tab().iTrustLevel = 1;
    host->throwOnDetach = false;
    // Ready state 1 never turns into a finished page here, so only the limit on the number of
    // rounds ends the wait.
    host->readyState = 1;
    host->calls.clear();
    tab.ChangeTabPanelTrustStatusTo(5, true, QString());
    // The counter is not reset in this test, so exactly 1000 also shows that the rows above, with
    // ready state 4, did not wait at all.
    EXPECT_EQ(host->delays, 1000);
    EXPECT_EQ(host->calls.last(), go);
    EXPECT_EQ(tab.TrustInd->pictureName(), QStringLiteral("ImageTRUSTEDBitmap"));
}

TEST_F(ControlsWidgetTest, RediZevuIndicatorAndCheckBoxToggle)
{
    ASSERT_TRUE(showWindow());
    TTabPanel *t1 = addTab(1, 0, 150);
    TTabPanel *t2 = addTab(2, 151, 150);
    t1->Tab().bIsActiveTab = true;

    // Tab 1 is active, so a left click on the indicator toggles at once; a second click must bring
    // back the inactive picture.
    QTest::mouseClick(t1->RediZevuInd, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(t1->Tab().bRediZevu);
    EXPECT_EQ(t1->RediZevuInd->pictureName(), QStringLiteral("imageRediZevuActive"));
    EXPECT_EQ(
        ControlHint(t1->RediZevuInd),
        QStringLiteral(" RediZevu are ACTIVE on this tab\r    (clicked links will open in new background tabs)     "
                       "Alt+Z "));
    QTest::mouseClick(t1->RediZevuInd, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(t1->Tab().bRediZevu);
    EXPECT_EQ(t1->RediZevuInd->pictureName(), QStringLiteral("imageRediZevuInactive"));

    // Right press on an inactive tab: activate only.
    QTest::mouseClick(t2->RediZevuInd, Qt::RightButton, {}, QPoint(3, 3));
    // Activation comes through the host. The RediZevu state of tab 2 must stay off, as a right
    // press never toggles it here.
    EXPECT_TRUE(t2->Tab().bIsActiveTab);
    EXPECT_FALSE(t2->Tab().bRediZevu);

    // The check box is hidden until the tab is hovered, so it is shown by hand first.
    t1->CheckBx->show();
    QTest::mouseClick(t1->CheckBx, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(t1->CheckBx->bChecked);
    EXPECT_EQ(t1->CheckBx->pictureName(), QStringLiteral("imageChecked11x11"));
    t1->resize(50, 31); // 7 x 9 box: the 9-pixel pictures
    // The second click unticks the box. The picture must come from the 9 pixel set now, so the
    // size is looked at again when the box is clicked.
    QTest::mouseClick(t1->CheckBx, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(t1->CheckBx->bChecked);
    EXPECT_EQ(t1->CheckBx->pictureName(), QStringLiteral("imageUnChecked9x9"));
}

// ---------------------------------------------------------------- browser panel

TEST_F(ControlsWidgetTest, BrowserPanelGeometryAndTopEighthCleanUp)
{
    ASSERT_TRUE(showWindow());
    TTabPanel *active = addTab(1, 0, 150);
    active->Tab().bIsActiveTab = true;
    host->Slots.pGlobalActiveTP = active;
    auto *panel = new TWBPanel(master);
    panel->show();
    // The panel is 373 high and sits on master's bottom edge: 400 - 373 = 27. The button is
    // centred on x 400 and not on the middle of the panel.
    EXPECT_EQ(panel->geometry(), QRect(0, 400 - 373, 900, 373));
    EXPECT_EQ(panel->killButton->pos(), QPoint(400 - panel->killButton->width() / 2, 320));
    EXPECT_EQ(panel->Caption(),
              QStringLiteral("You may need to turn off the Corval Pop Catcher to view this popup.  "
                             "(Close this tab by clicking below)"));
    // At height 300 the panel keeps its own height, so its top moves to -73 above master's edge.
    master->resize(900, 300);
    EXPECT_EQ(panel->geometry(), QRect(0, 300 - 373, 900, 373)); // stays on the bottom edge

    // 373 / 8 gives 46 in whole numbers. A pointer at y 46 is just outside the top eighth, and one
    // at 45 just inside.
    const int eighth = panel->height() / 8;
    host->Marks.iBottomControlsHideTicks = 30;
    host->calls.clear();
    host->cursor = panel->mapToGlobal(QPoint(10, eighth));
    panel->MouseEnter();
    EXPECT_EQ(host->count(QStringLiteral("SetNeutralImageButtonsTop")), 0);
    // Entering the panel raises the remaining ticks from 30 to 140 even when the pointer is in
    // neither strip.
    EXPECT_EQ(host->Marks.iBottomControlsHideTicks, 140);
    host->cursor = panel->mapToGlobal(QPoint(10, eighth - 1));
    panel->MouseEnter();
    EXPECT_EQ(host->count(QStringLiteral("SetNeutralImageButtonsTop")), 1);
    // 373 - 46 + 1 = 328 lies within the bottom eighth. The count covers all three entries, so the
    // first two must not have asked for the buttons.
    host->cursor = panel->mapToGlobal(QPoint(10, panel->height() - eighth + 1));
    panel->MouseEnter();
    EXPECT_EQ(host->count(QStringLiteral("ExtraBottomButtons")), 1);

    QTest::mouseClick(panel->killButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(host->count(QStringLiteral("Closethistab2Click")), 1);
}

// Counts the events of one type an object receives.
class TEventCounter : public QObject
{
public:
    // The count belongs to the caller and is held by reference, so it must outlive this object.
    // The filter sits on the watched object until either of the two is destroyed.
    TEventCounter(QObject *watched, QEvent::Type type, int &count)
        : m_type(type)
        , m_count(count)
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++m_count;
        // False passes the event on, so watching does not change what the object does.
        return false;
    }

private:
    QEvent::Type m_type;
    int &m_count;
};

// A shown page view draws itself at each size it gets: it takes the panel's last size once a pass
// of the event loop is over, and in a window that is not on screen yet (still to be placed by the
// window manager) once the window shows. A hidden view follows at once.
TEST_F(ControlsWidgetTest, BrowserPanelViewTakesTheLastSizeOnceItsWindowShows)
{
    // The test needs a window of its own that has not been shown. It is declared before view, so
    // view is destroyed first; a stack widget deleted by its parent would be freed twice.
    QWidget top;
    top.resize(700, 500);
    auto *panel = new TWBPanel(master);
    // The panel is built on master and then moved, after which top owns and deletes it.
    panel->setParent(&top);
    QWidget view;
    int resizes = 0;
    TEventCounter counter(&view, QEvent::Resize, resizes);
    panel->setBrowser(&view);
    panel->resize(300, 200);
    top.show();
    ASSERT_TRUE(view.isVisible());
    // Right after show the window counts as visible, but the platform reports it exposed only
    // through the event loop. The test needs exactly this state in between.
    ASSERT_FALSE(top.windowHandle()->isExposed());
    const QSize before = view.size();
    // Showing the window may have sent resizes of its own, so counting starts again here.
    resizes = 0;
    panel->resize(500, 300);
    panel->resize(520, 310);
    // Delivers what is posted to the panel without handling window events. If a posted update
    // alone were enough to resize the view, it would happen here, before the window is exposed.
    QCoreApplication::sendPostedEvents(panel);
    EXPECT_EQ(view.size(), before) << "the window is not on screen yet";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.size() == QSize(520, 310); }));
    // One event for two panel sizes: the view went straight to 520 x 310 and never drew at 500 x
    // 300.
    EXPECT_EQ(resizes, 1);

    // On screen: one pass of resizes, one new size.
    resizes = 0;
    panel->resize(400, 250);
    panel->resize(410, 260);
    // Still the old size, because the event loop has not run since the two resizes.
    EXPECT_EQ(view.size(), QSize(520, 310));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.size(), QSize(410, 260));
    EXPECT_EQ(resizes, 1);

    view.hide();
    panel->resize(350, 220);
    EXPECT_EQ(view.size(), QSize(350, 220)); // a hidden view: at once
}

TEST_F(ControlsWidgetTest, BrowserPanelFocusRule)
{
    ASSERT_TRUE(showWindow());
    TTabPanel *active = addTab(1, 0, 150);
    // The rule works on the host's active tab and its browser, so both are set before the panel is
    // entered.
    host->Slots.pGlobalActiveTP = active;
    QWidget browser;
    host->Slots.pGlobalActiveTabsWB = &browser;
    auto *panel = new TWBPanel(master);
    panel->show();
    // Halfway down, the pointer is in neither the top nor the bottom eighth, so the clean-up of
    // those strips does not take part.
    host->cursor = panel->mapToGlobal(QPoint(10, panel->height() / 2));
    // Focus moves to the page only if picture capture is on, the page does not have the focus yet
    // and its address is not the blank page. The first row meets all three conditions, and each of
    // the others breaks one.
    struct Row
    {
        const char *what;
        bool focused;
        bool capture;
        const char *location;
        bool focusCall;
    };
    const Row rows[] = {
        { "picture capture on hover", false, true, "https://example.org/", true },
        { "the page already has the focus", true, true, "https://example.org/", false },
        { "picture tool closed", false, false, "https://example.org/", false },
        { "blank page", false, true, "about:blank", false },
    };
    for (const Row &r : rows) {
        host->calls.clear();
        host->documentFocused = r.focused;
        host->pictureCapture = r.capture;
        host->location = QString::fromLatin1(r.location);
        panel->MouseEnter();
        EXPECT_EQ(host->count(QStringLiteral("FocusPage")), r.focusCall ? 1 : 0) << r.what;
    }

    // The label, element and picture address stand for what was last under the pointer. Leaving
    // the panel must clear them, or they would go on describing something the pointer has left.
    TStatusEllipsisLabelLeftAlign domain;
    domain.setCaption(QStringLiteral("example.org"));
    host->Widgets.lblVidoZidire = &domain;
    QObject element;
    host->UnderMouse.pElementUnderMouse = &element;
    host->UnderMouse.sImgSrcUnderMouse = QStringLiteral("a.png");
    panel->MouseLeave();
    EXPECT_TRUE(domain.Caption().isEmpty());
    EXPECT_EQ(host->UnderMouse.pElementUnderMouse, nullptr);
    EXPECT_TRUE(host->UnderMouse.sImgSrcUnderMouse.isEmpty());
}

// ---------------------------------------------------------------- favourite button

TEST_F(ControlsWidgetTest, FavouriteButtonPartsAndHints)
{
    // Without a parent argument the button takes the host's main window.
    TFavIB fav;
    EXPECT_EQ(fav.parentWidget(), window.get());
    EXPECT_EQ(fav.size(), QSize(41, 21));
    EXPECT_EQ(fav.Color(), QColor(227, 243, 253));
    struct Row
    {
        QWidget *part;
        QRect geometry;
        QString hint;
    };
    const Row rows[] = {
        { fav.pnlFavImg, QRect(2, 2, 17, 16), QString() },
        { fav.imageFav, QRect(0, 0, 16, 16), QString() },
        { fav.pnlPlus, QRect(22, 3, 9, 14), QString() },
        { fav.imageDrag, QRect(32, 3, 7, 11),
          QStringLiteral("Relocate this Favorite Button anywhere in the browser by clicking here and dragging") },
        { fav.imageArrow, QRect(32, 13, 7, 6),
          QStringLiteral("Click arrow to change button description, delete button, etc...") },
    };
    for (const Row &r : rows) {
        EXPECT_EQ(r.part->geometry(), r.geometry) << qPrintable(r.hint);
        EXPECT_EQ(ControlHint(r.part), r.hint);
    }
    // The name is used at run time: the host receives the arrow as a plain QObject and tells it
    // apart by this name.
    EXPECT_EQ(fav.imageArrow->objectName(), QStringLiteral("imageArrow"));
    EXPECT_EQ(fav.pnlPlus->Caption(), QStringLiteral("+"));
    EXPECT_EQ(fav.pnlPlus->FontColor(), QColor(5, 88, 171));
}

TEST_F(ControlsWidgetTest, FavouriteButtonHoverColourByTrustLevel)
{
    // Levels 1, 3 and 5 have a colour of their own. Level 4 gives the same colour as a fresh
    // button, so hovering shows no change there.
    const std::pair<int, QColor> rows[] = {
        { 1, QColor(57, 195, 35) }, { 3, QColor(255, 255, 0) }, { 5, QColor(3, 134, 255) }, { 4, QColor(227, 243, 253) }
    };
    for (const auto &[level, colour] : rows) {
        // A new button for every level, so the colour and countdown of the previous row cannot
        // hide a failure.
        TFavIB fav;
        fav.iTrustLevel = level;
        host->FavButtons.iFavButtonsHoverTicks[0] = 5;
        host->FavButtons.bFavFadePending = false;
        fav.MouseEnter();
        EXPECT_EQ(fav.Color(), colour) << level;
        EXPECT_EQ(fav.pnlPlus->Color(), colour) << level;
        EXPECT_EQ(fav.iHoverCountdown, 25);
        EXPECT_TRUE(host->FavButtons.bFavFadePending);
        // Entering lifts the ticks from 5 to 875, so the buttons stay while the pointer is on one;
        // leaving cuts them to 110. Both values are set outright and not added.
        EXPECT_EQ(host->FavButtons.iFavButtonsHoverTicks[0], 875);
        fav.MouseLeave();
        EXPECT_EQ(host->FavButtons.iFavButtonsHoverTicks[0], 110);
    }
}

TEST_F(ControlsWidgetTest, FavouriteButtonOpensItsAddressOnlyWhenReleasedOnIt)
{
    ASSERT_TRUE(showWindow());
    auto *fav = new TFavIB(window.get());
    fav->move(600, 500);
    fav->sURL = QStringLiteral("https://fav.example/");
    fav->iTrustLevel = 3;
    fav->bRediZevu = true;
    fav->show();

    QTest::mousePress(fav->imageFav, Qt::LeftButton, {}, QPoint(8, 8));
    // While pressed, the icon panel sits one pixel lower, at 3 and not 2. The release puts it
    // back.
    EXPECT_EQ(fav->pnlFavImg->y(), 3);
    QTest::mouseRelease(fav->imageFav, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(fav->pnlFavImg->y(), 2);
    // The leading 0 means the current tab; 3 is the button's trust level, and the last 1 its
    // RediZevu state.
    EXPECT_TRUE(host->calls.contains(QStringLiteral("Nav(0,https://fav.example/,3,1)")));

    host->calls.clear();
    // Called directly, because the coordinates of the release are the point here and lie outside
    // the 16 pixel icon.
    fav->ImageFavMouseDown(Qt::LeftButton);
    fav->ImageFavMouseUp(Qt::LeftButton, 16 + 3, 8); // 3 pixels right of the icon
    EXPECT_EQ(fav->pnlFavImg->y(), 2);
    EXPECT_EQ(host->count(QStringLiteral("Nav")), 0);
    // There is no new press before this release. The position alone decides: 18 and -2 are within
    // 2 pixels of the icon, while 19 above was not.
    fav->ImageFavMouseUp(Qt::LeftButton, 16 + 2, -2); // within the 2-pixel margin
    EXPECT_EQ(host->count(QStringLiteral("Nav(0")), 1);

    // The plus part passes true for the next tab, so the entry starts with 1. The prefix tells it
    // from the navigation above.
    QTest::mouseClick(fav->pnlPlus, Qt::LeftButton, {}, QPoint(4, 6));
    EXPECT_EQ(host->count(QStringLiteral("Nav(1,https://fav.example/,3,1)")), 1);

    // A right press only hides the panels; the arrow asks the favourites code.
    host->calls.clear();
    QTest::mouseClick(fav->imageFav, Qt::RightButton, {}, QPoint(8, 8));
    EXPECT_EQ(host->count(QStringLiteral("Nav")), 0);
    EXPECT_EQ(host->count(QStringLiteral("HideUtilityPanels")), 1);
    QTest::mouseClick(fav->imageArrow, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(host->count(QStringLiteral("FavButtonPanelMouseDown(imageArrow)")), 1);
}

TEST_F(ControlsWidgetTest, IconChooserOpensNextToTheButtonAndClosesOnTheSecondCall)
{
    window->resize(1024, 600);
    // A stack child of the window. It is destroyed at the end of the test, before the tear-down
    // deletes the window, so it is not deleted twice.
    QWidget chooser(window.get());
    chooser.resize(300, 200);
    chooser.hide();
    host->Widgets.pnlIconSelect = &chooser;
    ASSERT_TRUE(showWindow());
    TFavIB fav;
    // The chooser's bottom edge meets the top of the button: 380 - 200 = 180, with the left edges
    // in line.
    fav.setGeometry(100, 380, 41, 21);
    // The function is static and finds its button through this pointer, so it has to be set before
    // the call.
    host->FavButtons.pActiveFavButton = &fav;
    TFavIB::ShowIconChangePanelForGlobalFavButton();
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(chooser.pos(), QPoint(100, 180));
    EXPECT_EQ(host->FavButtons.iIconSelectTicksLeft, 150);
    EXPECT_EQ(host->FavButtons.iIconSelectTarget, 1);
    // The same call toggles: a visible chooser is closed, without regard to the ticks it has left.
    TFavIB::ShowIconChangePanelForGlobalFavButton();
    EXPECT_FALSE(chooser.isVisible());
}

// ---------------------------------------------------------------- track bars

TEST_F(ControlsWidgetTest, TrackBarFollowsADragOnlyInsideItsSensingArea)
{
    ASSERT_TRUE(showWindow());
    auto *bar = new TCorvalBitmapMouseSenseTrackbar(window.get());
    bar->move(10, 500);
    bar->show();
    EXPECT_EQ(bar->size(), QSize(150, 24));
    QSignalSpy changed(bar, &TTrackBarCore::onChangedValue);

    // The press lands well away from the thumb, which is at the left end. Jumping to the pointer
    // would show up as a value other than 0.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(40, 12));
    EXPECT_EQ(bar->Value(), 0); // a press alone does not move the thumb
    // The thumb's centre travels from 15 to 135, 120 pixels for the values 0 to 100. At 75 it has
    // gone 60 of them, which gives 50.
    QTest::mouseMove(bar, QPoint(75, 12));
    EXPECT_EQ(bar->Value(), 50);
    EXPECT_EQ(bar->iThumbPos(), 75);
    QTest::mouseMove(bar, QPoint(100, 2)); // above the sensing area
    EXPECT_EQ(bar->Value(), 50);
    // One pixel before the end: 119 / 120 of 100 is 99.17, and it becomes 99.
    QTest::mouseMove(bar, QPoint(134, 12));
    EXPECT_EQ(bar->Value(), 99);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(134, 12));
    // Only the moves to 75 and 134 changed the value. The press, the move outside the band and the
    // release added no notification.
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 50);

    // A value above the maximum is refused and not clamped, so 99 stays.
    bar->setValue(101);
    EXPECT_EQ(bar->Value(), 99);
    bar->setValue(100);
    EXPECT_EQ(bar->iThumbPos(), 135);
    // Lowering the maximum below the value pulls the value down with it, from 100 to 40.
    bar->setMaximum(40);
    EXPECT_EQ(bar->Value(), 40);
    bar->setMaximum(0); // equal to Minimum: ignored
    EXPECT_EQ(bar->Maximum(), 40);
    // A minimum equal to the maximum is ignored as well, so the range never becomes empty and a
    // division by its length stays valid.
    bar->setMinimum(40);
    EXPECT_EQ(bar->Minimum(), 0);
    bar->setTrackHeight(24); // not below the height: ignored
    EXPECT_EQ(bar->TrackHeight(), 6);
    EXPECT_EQ(changed.size(), 2); // values set in code fire nothing

    // Narrower than its thumb: dragging finds no place to go and nothing divides by zero.
    bar->resize(20, 24);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(10, 12));
    QTest::mouseMove(bar, QPoint(12, 12));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(bar->Value(), 40);

    TCoolTracker cool;
    EXPECT_EQ(cool.size(), QSize(75, 16));
    EXPECT_EQ(cool.Minimum(), 100);
    EXPECT_EQ(cool.Maximum(), 255);
    EXPECT_EQ(cool.iPosValue(), 100);
    EXPECT_EQ(cool.TumbWidth(), 8);
    EXPECT_EQ(cool.TumbHeight(), 12);
    EXPECT_EQ(cool.TrackHeight(), 5);
}

// Drags through the mouse on each kind of track bar: a press, moves with the left button held,
// and the values and notifications they give. Positions are in the control's own pixels.
TEST_F(ControlsWidgetTest, TrackBarDragsMapThePointerToValuesBetweenTheLimits)
{
    enum Kind { Bitmap, BitmapVertical, Cool };
    // Both the value and the notification are given, since a move off the band must leave the old
    // value and also stay silent.
    struct Step
    {
        QPoint at;
        int value; // the value after the step
        bool fires; // whether the step fires onChangedValue
    };
    struct Case
    {
        const char *what;
        Kind kind;
        QSize size;
        int min, max, start;
        QPoint press;
        QList<Step> moves;
    };
    // The value is the minimum plus the travelled share of the range, rounded. At 60 wide the
    // centre runs 15 to 45, so x 30 is half: 1 + 65534 / 2 = 32768. Vertically 84 pixels cover 84
    // values, so y 55 gives 55 - 13 = 42. For the cool tracker x 37 is 28 of 57 pixels: 20 + 235 *
    // 28 / 57 = 135.4, giving 135.
    const Case cases[] = {
        // 150 x 24, thumb 20 x 16: thumb centre 15..135, sensing band y 4..19.
        { "bitmap: both ends and the middle",
          Bitmap,
          { 150, 24 },
          0,
          100,
          0,
          { 40, 12 },
          { { { 135, 12 }, 100, true }, { { 15, 12 }, 0, true }, { { 75, 4 }, 50, true } } },
        { "bitmap: past either end or off the band, the last value stays",
          Bitmap,
          { 150, 24 },
          0,
          100,
          30,
          { 40, 12 },
          { { { 45, 12 }, 25, true },
            { { 136, 12 }, 25, false },
            { { 14, 12 }, 25, false },
            { { 90, 3 }, 25, false },
            { { 90, 20 }, 25, false },
            { { 90, 19 }, 62, true } } }, // 62.5 to the even neighbour
        { "bitmap: the volume range",
          Bitmap,
          { 60, 20 },
          1,
          65535,
          10000,
          { 20, 10 },
          { { { 45, 10 }, 65535, true }, { { 15, 10 }, 1, true }, { { 30, 10 }, 32768, true } } },
        // 30 x 110 vertical: thumb centre 13..97 down the track, sensing band x 5..24.
        { "bitmap, vertical: along y, across x",
          BitmapVertical,
          { 30, 110 },
          0,
          84,
          0,
          { 15, 40 },
          { { { 15, 97 }, 84, true }, { { 15, 55 }, 42, true }, { { 2, 13 }, 42, false }, { { 24, 13 }, 0, true } } },
        // The navigator pad's slider: 75 x 16, thumb 8 x 12: thumb centre 9..66, band y 2..13.
        { "cool tracker: the pad's resting transparency",
          Cool,
          { 75, 16 },
          20,
          255,
          160,
          { 40, 8 },
          { { { 66, 8 }, 255, true }, { { 9, 8 }, 20, true }, { { 37, 2 }, 135, true }, { { 37, 14 }, 135, false } } },
    };
    ASSERT_TRUE(showWindow());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TTrackBarCore *bar = nullptr;
        // The two kinds name their value differently, so the loop reads it through this function
        // and is otherwise the same for both.
        std::function<int()> value;
        if (c.kind == Cool) {
            auto *cool = new TCoolTracker(window.get());
            // The limits go in before the start value, because a value outside the current limits
            // would be refused.
            cool->setMinimum(c.min);
            cool->setMaximum(c.max);
            cool->setiPosValue(c.start);
            value = [cool] { return cool->iPosValue(); };
            bar = cool;
        } else {
            auto *bitmap = new TCorvalBitmapMouseSenseTrackbar(window.get());
            if (c.kind == BitmapVertical)
                bitmap->setOrientation(TBmpTBOrientation::BmpTBVertical);
            bitmap->setMinimum(c.min);
            bitmap->setMaximum(c.max);
            bitmap->setValue(c.start);
            value = [bitmap] { return bitmap->Value(); };
            bar = bitmap;
        }
        bar->setGeometry(10, 450, c.size.width(), c.size.height());
        bar->show();
        // Connected after the set-up, so the spy counts mouse input alone.
        QSignalSpy changed(bar, &TTrackBarCore::onChangedValue);
        // A press alone moves nothing, wherever it lands.
        QTest::mousePress(bar, Qt::LeftButton, {}, c.press);
        EXPECT_EQ(value(), c.start);
        EXPECT_EQ(changed.size(), 0);
        for (const Step &step : c.moves) {
            const qsizetype before = changed.size();
            QTest::mouseMove(bar, step.at);
            EXPECT_EQ(value(), step.value) << step.at.x() << "," << step.at.y();
            // An assertion, because the next check takes the last notification and there must be
            // one. Comparing with the count before the step also catches a move that notifies
            // twice.
            ASSERT_EQ(changed.size(), before + (step.fires ? 1 : 0)) << step.at.x() << "," << step.at.y();
            if (step.fires) {
                EXPECT_EQ(changed.last().at(0).toInt(), step.value);
            }
        }
        QTest::mouseRelease(bar, Qt::LeftButton, {}, c.moves.last().at);
        // Without the button held the pointer moves nothing.
        const qsizetype fired = changed.size();
        // Back at the press point with the button up. A drag that was not ended by the release
        // would change the value here.
        QTest::mouseMove(bar, c.press);
        EXPECT_EQ(changed.size(), fired);
        EXPECT_EQ(value(), c.moves.last().value);
        // Every case places its bar at the same spot of the window, so the old one is removed
        // before the next is made.
        delete bar;
    }
}

// ---------------------------------------------------------------- time edit

TEST_F(ControlsWidgetTest, TimeEditTypingSteppingAndFormats)
{
    ASSERT_TRUE(showWindow());
    auto *edit = new TTimeEdit(window.get());
    edit->setGeometry(10, 450, 124, 28);
    edit->show();
    // A new edit starts with a time that the test cannot know, so only the hh:mm:ss pattern is
    // checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(edit->text()).hasMatch())
        << qPrintable(edit->text());
    edit->setFocus();
    edit->setText(QStringLiteral("10:52:37"));
    edit->setCursorPosition(0);
    // No hour starts with 7, so the key is dropped and the cursor stays where it was.
    QTest::keyClicks(edit, QStringLiteral("7"));
    EXPECT_EQ(edit->text(), QStringLiteral("10:52:37"));
    EXPECT_EQ(edit->cursorPosition(), 0);
    // Typing overwrites: the 2 replaces the 1 of 10 and the cursor moves on to the next digit.
    QTest::keyClicks(edit, QStringLiteral("2"));
    EXPECT_EQ(edit->text(), QStringLiteral("20:52:37"));
    EXPECT_EQ(edit->cursorPosition(), 1);
    // Position 2 is the colon. Any key typed there, even a letter, only steps the cursor over it.
    edit->setCursorPosition(2);
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), QStringLiteral("20:52:37"));
    EXPECT_EQ(edit->cursorPosition(), 3);

    // The cursor chooses the field to step. Position 4 is in the minutes, so Up turns 52 into 53
    // and leaves the cursor in place for the next step.
    edit->setCursorPosition(4);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), QStringLiteral("20:53:37"));
    EXPECT_EQ(edit->cursorPosition(), 4);
    edit->setCursorPosition(0);
    // Two pixels above the bottom edge hits the lower half, the down button. With the cursor at 0
    // it steps the hours from 20 to 19.
    QTest::mouseClick(edit->spinButton(), Qt::LeftButton, {}, QPoint(5, edit->spinButton()->height() - 2));
    EXPECT_EQ(edit->text(), QStringLiteral("19:53:37"));

    // Changing the format rewrites the text from the time it held: 19 hours become 07 PM.
    edit->setTimeFormat(HOUR_12);
    EXPECT_EQ(edit->text(), QStringLiteral("07:53:37 PM"));
    edit->setText(QStringLiteral("11:00:00 AM"));
    edit->setCursorPosition(1);
    // The step goes from 11 in the morning to noon, so the suffix must change along with the hour.
    edit->UpClick();
    EXPECT_EQ(edit->text(), QStringLiteral("12:00:00 PM"));
    EXPECT_EQ(edit->GetTime(), QTime(12, 0, 0));

    edit->setReadOnly(true);
    edit->DownClick();
    EXPECT_EQ(edit->text(), QStringLiteral("12:00:00 PM"));
    edit->setReadOnly(false);

    edit->setText(QStringLiteral("garbled"));
    EXPECT_EQ(edit->GetTime(), QTime(0, 0, 0));
    // The format is already the 12 hour one, but setting it again still rewrites the text.
    // Unreadable text counts as midnight, which reads 12:00:00 AM.
    edit->setTimeFormat(HOUR_12);
    EXPECT_EQ(edit->text(), QStringLiteral("12:00:00 AM"));
    // An invalid date and time empties the text and does not fall back to midnight.
    edit->SetTime(QDateTime());
    EXPECT_TRUE(edit->text().isEmpty());

    edit->resize(124, 5);
    EXPECT_EQ(edit->height(), edit->MinimumHeightForFont());
}

// ---------------------------------------------------------------- radio group

TEST_F(ControlsWidgetTest, RadioGroupArrangesAndChecksItsButtons)
{
    ASSERT_TRUE(showWindow());
    auto *group = new TTrRadioGroup(window.get());
    group->setGeometry(10, 450, 250, 118);
    group->show();
    group->setItems({ QStringLiteral("Trusted-site"), QStringLiteral("Cautious"), QStringLiteral("Jungle-safe") });
    // An index past the end is brought back to the last item, here 2, unlike a track bar's value,
    // which would be refused.
    group->setItemIndex(7);
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_TRUE(group->Buttons().at(2)->isChecked());
    // Connected after the index was set in code, so the spy sees the mouse click alone.
    QSignalSpy clicked(group, &TCustomTrRadioGroup::OnClick);
    QTest::mouseClick(group->Buttons().at(0), Qt::LeftButton, {}, QPoint(8, group->Buttons().at(0)->height() / 2));
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_TRUE(group->Buttons().at(0)->isChecked());
    EXPECT_FALSE(group->Buttons().at(2)->isChecked());

    group->setItems({ "1", "2", "3", "4", "5" });
    group->setColumns(2);
    // The expected places come from the layout model, with the height of the group's own font, so
    // the check does not depend on the fonts of the machine.
    const QList<QRect> expected = RadioGroupModel::ButtonRects(5, 2, 250, 118, QFontMetrics(group->font()).height());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(group->Buttons().at(i)->geometry(), expected.at(i)) << i;
    // The number of columns is held between 1 and 16: 0 becomes 1, and 20 becomes 16.
    group->setColumns(0);
    EXPECT_EQ(group->Columns(), 1);
    group->setColumns(20);
    EXPECT_EQ(group->Columns(), 16);
    // Setting new items replaces the old buttons, so five become one. The selected index 0 still
    // exists and is kept.
    group->setItems({ "only" });
    EXPECT_EQ(group->Buttons().size(), 1);
    EXPECT_EQ(group->ItemIndex(), 0);

    TTrCheckBox box(QStringLiteral("Click to capture"));
    EXPECT_TRUE(box.Transparent());
    EXPECT_FALSE(box.autoFillBackground());
    box.setTransparent(false);
    EXPECT_TRUE(box.autoFillBackground());
}

// ---------------------------------------------------------------- animation and memo

TEST_F(ControlsWidgetTest, AnimationPlaysItsLoopsAndStops)
{
    TImageList frames(8, 8);
    for (int i = 0; i < 4; ++i)
        frames.Add(QPixmap(8, 8));
    TAnimateImage anim;
    anim.setImages(&frames);
    // Giving the images sets the stop frame to the last one, index 3 of four. The next call shows
    // that 4 is refused.
    EXPECT_EQ(anim.StopFrame(), 3);
    anim.setStopFrame(4); // beyond the list: ignored
    EXPECT_EQ(anim.StopFrame(), 3);
    anim.setNumLoops(2);
    QList<int> shown;
    QSignalSpy wraps(&anim, &TAnimateImage::OnWrap);
    QObject::connect(&anim, &TAnimateImage::OnFrame, &anim, [&] { shown << anim.FrameIndex(); });
    anim.setActive(true);
    EXPECT_TRUE(anim.TimerRunning());
    // Starting does not report the first frame, so it is noted by hand. Otherwise the list below
    // would lack its leading 0.
    shown << anim.FrameIndex();
    // The ticks are given by hand, so no real time passes. Twelve is more than two loops of four
    // frames need, and it ends the test if the animation fails to stop.
    for (int i = 0; i < 12 && anim.Active(); ++i)
        anim.TimerTick();
    EXPECT_EQ(shown, (QList<int> { 0, 1, 2, 3, 0, 1, 2, 3 }));
    EXPECT_EQ(wraps.size(), 2);
    EXPECT_FALSE(anim.Active());
    EXPECT_FALSE(anim.TimerRunning());

    TImageList single(8, 8);
    single.Add(QPixmap(8, 8));
    TAnimateImage still;
    still.setImages(&single);
    // With a single frame there is nothing to step to, so no timer is started even though the
    // image is made active.
    still.setActive(true);
    EXPECT_FALSE(still.TimerRunning());
}

TEST_F(ControlsWidgetTest, HyperlinkMemoReportsALeftPressOnALink)
{
    ASSERT_TRUE(showWindow());
    auto *memo = new TRichEditHyperlink(window.get());
    memo->setGeometry(10, 450, 400, 100);
    memo->show();
    memo->setPlainText(QStringLiteral("Go to https://example.org/story now"));
    QSignalSpy clicks(memo, &TRichEditHyperlink::OnURLClick);
    QTextCursor c(memo->document());
    // "Go to " takes 6 characters, so position 12 lies inside the address. Position 1 further down
    // is in "Go", outside it.
    c.setPosition(12);
    // cursorRect gives the thin gap between two characters; 2 pixels to the right is on a
    // character. The coordinates are those of the viewport, so the clicks go there and not to the
    // memo.
    const QPoint onLink = memo->cursorRect(c).center() + QPoint(2, 0);
    QTest::mouseClick(memo->viewport(), Qt::RightButton, {}, onLink);
    EXPECT_EQ(clicks.size(), 0);
    c.setPosition(1);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, memo->cursorRect(c).center());
    EXPECT_EQ(clicks.size(), 0);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, onLink);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("https://example.org/story"));
}

// ---------------------------------------------------------------- hints

TEST_F(ControlsWidgetTest, ComboItemHintShowsTooWideItemsOncePerKey)
{
    TComboItemHint hint;
    hint.iVScrollWidth = 17;
    const QString text = QStringLiteral("A rather long search suggestion");
    // Measured in the hint's own font, so the limits below are exact with whatever font the
    // platform supplies.
    const int width = QFontMetrics(TComboItemHint::HintFont()).horizontalAdvance(text);
    host->cursor = QPoint(100, 100);

    // The text needs its own width plus 5 and the 17 of the scroll bar. An item one pixel wider
    // than that fits; one of exactly that width counts as too narrow.
    EXPECT_FALSE(hint.ShowIfWider(width + 5 + 17 + 1, QStringLiteral("k1"), text)); // fits
    EXPECT_FALSE(hint.isVisible());
    EXPECT_TRUE(hint.ShowIfWider(width + 5 + 17, QStringLiteral("k1"), text)); // exactly too wide
    EXPECT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.text(), text);
    // The hint opens 20 pixels right of the cursor and 5 below it.
    EXPECT_EQ(hint.geometry().topLeft(), QPoint(120, 105));
    EXPECT_FALSE(hint.bRearmed);
    hint.hide(); // shown once: the same key does not show it again
    // The result says that the text is too wide, not that the hint is showing. For a key already
    // shown it is still true while the hint stays hidden.
    EXPECT_TRUE(hint.ShowIfWider(40, QStringLiteral("k1"), text));
    EXPECT_FALSE(hint.isVisible());
    EXPECT_TRUE(hint.ShowIfWider(40, QStringLiteral("k2"), QStringLiteral("Another suggestion text")));
    EXPECT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.text(), QStringLiteral("Another suggestion text"));

    TMenuItemHint menuHint;
    // HideHintIfVisible finds the hint window through the host, so it has to be entered there
    // first.
    host->Hints.MenuItemHintWnd = &menuHint;
    menuHint.ActivateHint(QRect(10, 10, 100, 20), QStringLiteral("hint"));
    EXPECT_TRUE(menuHint.isVisible());
    HideHintIfVisible();
    EXPECT_FALSE(menuHint.isVisible());
    EXPECT_EQ(menuHint.Tag(), 99);
}

// ---------------------------------------------------------------- window-update lock

TEST_F(ControlsWidgetTest, UpdateLockNestsAndUnlocksOnlyOnce)
{
    QWidget other;
    {
        TUpdateLockScope outer(master, TUpdateLockForm::MainWindow);
        EXPECT_TRUE(outer.tookLock());
        EXPECT_FALSE(master->updatesEnabled());
        {
            TUpdateLockScope inner(master, TUpdateLockForm::MainWindow);
            // The inner scope finds the lock taken and does not own it, so its end must leave
            // master frozen. Only the scope that took the lock releases it.
            EXPECT_FALSE(inner.tookLock());
            EXPECT_FALSE(RedrawWindowNowUnlessLocked(master)); // the frozen window is not painted
        }
        EXPECT_TRUE(bWindowUpdateLocked);
        EXPECT_FALSE(master->updatesEnabled());
        // The platform freezes one window at a time.
        LockWindowUpdateForHandle(&other);
        // While master is frozen the other window is not, although the recorded handle does change
        // to it.
        EXPECT_TRUE(other.updatesEnabled());
        EXPECT_EQ(hLockedWindow, &other);
        // Put back by hand, so that the outer scope's end finds the window it had locked.
        hLockedWindow = master;
    }
    EXPECT_FALSE(bWindowUpdateLocked);
    EXPECT_TRUE(master->updatesEnabled());

    // During start-up only the shared controls' unlock leaves everything as it is.
    host->Run.bStartingUp = true;
    bWindowUpdateLocked = true;
    LockWindowUpdateForHandle(master);
    // The two forms differ only in this state: the shared controls' unlock does nothing during
    // start-up, while the main window's unlock below releases both the flag and the window.
    UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm::SharedControls);
    EXPECT_TRUE(bWindowUpdateLocked);
    EXPECT_FALSE(master->updatesEnabled());
    UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm::MainWindow);
    EXPECT_FALSE(bWindowUpdateLocked);
    EXPECT_TRUE(master->updatesEnabled());
    host->Run.bStartingUp = false;

    // An unlock whose window has gone still clears the flag.
    auto *doomed = new QWidget;
    bWindowUpdateLocked = true;
    LockWindowUpdateForHandle(doomed);
    // The window is deleted while frozen. The unlock must not touch it any more, and no frozen
    // window may be reported afterwards.
    delete doomed;
    UnlockWindowUpdateAndClearLockFlag();
    EXPECT_FALSE(bWindowUpdateLocked);
    EXPECT_EQ(WindowWithFrozenUpdates(), nullptr);
}

// ---------------------------------------------------------------- wall calendar

class WallCalendarTest : public ControlsWidgetTest
{
protected:
    void SetUp() override
    {
        ControlsWidgetTest::SetUp();
        // A static function shared by every calendar. It is set after the base set-up, and the
        // tear-down sets it to answer false, so later tests do not inherit an active application.
        TWallCalendar::IsApplicationActive = [] { return true; };
    }
    void TearDown() override
    {
        TWallCalendar::IsApplicationActive = [] { return false; };
        ControlsWidgetTest::TearDown();
    }
};

TEST_F(WallCalendarTest, YearsAreClampedAndOutOfRangeDatesRefused)
{
    TWallCalendar cal;
    EXPECT_EQ(cal.CalendarYear(), 2000);
    EXPECT_EQ(cal.CalendarMonth(), 1);
    int selected = 0;
    ASSERT_TRUE(cal.GetSelectedDate(selected));
    EXPECT_EQ(selected, CalendarDates::Serial(QDate(2000, 1, 1)));
    // A year set directly is clamped to 1900 to 2099, and the year box follows.
    cal.setCalendarYear(1850);
    EXPECT_EQ(cal.CalendarYear(), 1900);
    cal.setCalendarYear(2500);
    EXPECT_EQ(cal.CalendarYear(), 2099);
    EXPECT_EQ(cal.yearSpin()->value(), 2099);

    // GoToDate refuses a date outside the range instead of clamping it, and leaves the shown year
    // alone.
    EXPECT_FALSE(cal.GoToDate(QDate(2100, 1, 1)));
    EXPECT_FALSE(cal.GoToDate(1));
    EXPECT_EQ(cal.CalendarYear(), 2099);
    EXPECT_TRUE(cal.GoToDate(QDate(2015, 2, 14)));
    EXPECT_EQ(cal.CalendarMonth(), 2);
    EXPECT_EQ(cal.CalendarYear(), 2015);
    // The combo box counts from zero, so February is index 1.
    EXPECT_EQ(cal.monthCombo()->currentIndex(), 1);
    ASSERT_TRUE(cal.GetSelectedDate(selected));
    EXPECT_EQ(selected, CalendarDates::Serial(QDate(2015, 2, 14)));
    // The first of March is outside the month shown, so it cannot be selected by its cell.
    EXPECT_FALSE(cal.SelectDateCell(CalendarDates::Serial(QDate(2015, 3, 1))));

    // With this on, a month change keeps the day where it can. January 31 has no match in February
    // and falls to the month's last day, 28 in 2015 and 29 in the leap year 2016.
    cal.RetainSelectedDay = true;
    for (const auto &[year, last] : { std::pair { 2015, 28 }, std::pair { 2016, 29 } }) {
        ASSERT_TRUE(cal.GoToDate(QDate(year, 1, 31)));
        cal.setCalendarMonth(2);
        ASSERT_TRUE(cal.GetSelectedDate(selected));
        EXPECT_EQ(selected, CalendarDates::Serial(QDate(year, 2, last))) << year;
    }
}

TEST_F(WallCalendarTest, AMonthPictureShowsUnderItsDaysAndOnlyThere)
{
    ASSERT_TRUE(showWindow());
    auto *cal = new TWallCalendar(window.get());
    cal->setGeometry(10, 10, 403, 236);
    cal->ShowMonthImages = true;
    cal->StretchMonthImages = true;
    cal->show();
    QPixmap red(40, 30);
    red.fill(Qt::red);
    // Renders the calendar and returns the share of pure red pixels. Text and lines drawn over the
    // picture take some of them, so the checks ask for more than 0.4 and not for a full area.
    auto redShare = [cal] {
        const QImage shot = cal->grab().toImage();
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                count += shot.pixelColor(x, y) == QColor(Qt::red);
        return double(count) / (shot.width() * shot.height());
    };
    // The picture of March is set while February shows; only March shows it.
    cal->GoToDate(QDate(2015, 2, 10));
    cal->setMonthImage(3, red);
    EXPECT_EQ(redShare(), 0.0);
    cal->setCalendarMonth(3);
    EXPECT_GT(redShare(), 0.4);
    cal->setCalendarMonth(4);
    EXPECT_EQ(redShare(), 0.0);
    cal->setCalendarMonth(3);
    EXPECT_GT(redShare(), 0.4);
    // A resize draws it again at the new size.
    cal->resize(500, 300);
    EXPECT_GT(redShare(), 0.4);
}

TEST_F(WallCalendarTest, ButtonsStepWithoutChangeEventsAndDaysReportClicks)
{
    ASSERT_TRUE(showWindow());
    auto *cal = new TWallCalendar(window.get());
    cal->setGeometry(10, 10, 403, 236);
    cal->ShowYearButtons = true;
    cal->show();
    EXPECT_EQ(cal->DayCellWidth(), 56);
    EXPECT_EQ(cal->DayCellHeight(), 29);
    cal->GoToDate(QDate(2015, 1, 10));
    QSignalSpy changeMonth(cal, &TWallCalendar::OnChangeMonth);
    QSignalSpy changeYear(cal, &TWallCalendar::OnChangeYear);
    QSignalSpy decrease(cal, &TWallCalendar::OnDecreaseCalendar);
    QSignalSpy increase(cal, &TWallCalendar::OnIncreaseCalendar);
    QSignalSpy click(cal, &TWallCalendar::OnClickCalendar);
    QSignalSpy doubleClick(cal, &TWallCalendar::OnDoubleClickCalendar);

    // Row 0 of the grid holds the step buttons: columns 1 and 5 move by a month, 0 and 6 by a
    // year. One month back from January 2015 is December 2014.
    QTest::mouseClick(cal, Qt::LeftButton, {}, cal->CellRect(1, 0).center());
    EXPECT_EQ(cal->CalendarMonth(), 12);
    EXPECT_EQ(cal->CalendarYear(), 2014);
    ASSERT_EQ(decrease.size(), 1);
    // The signal carries the month and year from before the step.
    EXPECT_EQ(decrease.at(0).at(0).toInt(), 1);
    EXPECT_EQ(decrease.at(0).at(1).toInt(), 2015);
    // Stepping by a month fires neither change signal, not even when it crosses into another year
    // as here.
    EXPECT_EQ(changeMonth.size(), 0);
    EXPECT_EQ(changeYear.size(), 0);
    QTest::mouseClick(cal, Qt::RightButton, {}, cal->CellRect(5, 0).center()); // any button steps
    EXPECT_EQ(cal->CalendarMonth(), 1);
    EXPECT_EQ(increase.size(), 1);

    // Emitted by hand to stand for a user choosing the fourth entry. This way OnChangeMonth does
    // fire, with the old month 1 as its argument.
    Q_EMIT cal->monthCombo()->activated(3);
    EXPECT_EQ(cal->CalendarMonth(), 4);
    ASSERT_EQ(changeMonth.size(), 1);
    EXPECT_EQ(changeMonth.at(0).at(0).toInt(), 1);

    // 1 April 2015 is a Wednesday: day 8 lies in column 3 of day row 1 (grid row 3).
    QTest::mouseClick(cal, Qt::RightButton, {}, cal->CellRect(3, 3).center());
    EXPECT_EQ(click.size(), 0);
    QTest::mouseClick(cal, Qt::LeftButton, {}, cal->CellRect(3, 3).center());
    ASSERT_EQ(click.size(), 1);
    // The signal counts rows from the first row of days, so grid row 3 is reported as 1. The third
    // value is the serial number of the date.
    EXPECT_EQ(click.at(0).at(0).toInt(), 3);
    EXPECT_EQ(click.at(0).at(1).toInt(), 1);
    EXPECT_EQ(click.at(0).at(2).toInt(), CalendarDates::Serial(QDate(2015, 4, 8)));
    QTest::mouseDClick(cal, Qt::LeftButton, {}, cal->CellRect(3, 3).center());
    EXPECT_EQ(doubleClick.size(), 1);

    cal->setCalendarYear(1900);
    // Setting the year may itself have fired the signal, so the spy is emptied before the buttons
    // are tried.
    changeYear.clear();
    // 1900 is the lowest year, so the button changes nothing and stays silent. The forward button
    // does change the year and fires OnChangeYear once.
    QTest::mouseClick(cal, Qt::LeftButton, {}, cal->CellRect(0, 0).center());
    EXPECT_EQ(cal->CalendarYear(), 1900);
    EXPECT_EQ(changeYear.size(), 0);
    QTest::mouseClick(cal, Qt::LeftButton, {}, cal->CellRect(6, 0).center());
    EXPECT_EQ(cal->CalendarYear(), 1901);
    EXPECT_EQ(changeYear.size(), 1);

    // A note becomes the cell's hint.
    cal->SetCellNote(3, 1, QStringLiteral("  Dentist at 10  "));
    QTest::mouseMove(cal, cal->CellRect(3, 3).center());
    EXPECT_EQ(cal->toolTip(), QStringLiteral("Dentist at 10"));
    EXPECT_EQ(cal->HintTag(), 3 + 3 * 65535);
    // The neighbouring cell has no note, so the old hint must be taken away.
    QTest::mouseMove(cal, cal->CellRect(4, 3).center());
    EXPECT_TRUE(cal->toolTip().isEmpty());
}

// ---------------------------------------------------------------- image buttons by name

TEST(FindImgBtnTest, AnswersAsFindChildDoesAcrossWindowsAndFollowsButtonsThatGo)
{
    // Two windows with the same names: a direct child of the window comes before a button
    // deeper in an earlier child's tree, as findChild has it.
    auto makeWindow = [](QWidget &window) {
        // The panel is made first, so a plain depth-first search would reach the deep button
        // before the direct child. That makes the two search orders tell apart.
        auto *panel = new QWidget(&window);
        auto *deep = new TImgBtn(panel);
        deep->setObjectName(QStringLiteral("btnShared"));
        auto *top = new TImgBtn(&window);
        top->setObjectName(QStringLiteral("btnShared"));
        auto *only = new TImgBtn(panel);
        only->setObjectName(QStringLiteral("btnOnlyDeep"));
        return std::pair { top, only };
    };
    QWidget first;
    QWidget second;
    const auto [firstTop, firstDeep] = makeWindow(first);
    const auto [secondTop, secondDeep] = makeWindow(second);
    // The first round fills whatever is remembered and the second reads it back. Alternating
    // between the windows shows that the answers are kept by window as well as by name.
    for (int round = 0; round < 2; ++round) {
        // Asked again, the remembered answers stay those of findChild, window by window.
        EXPECT_EQ(FindImgBtn(first, QStringLiteral("btnShared")), first.findChild<TImgBtn *>(QStringLiteral("btnShared")));
        EXPECT_EQ(FindImgBtn(first, QStringLiteral("btnShared")), firstTop);
        EXPECT_EQ(FindImgBtn(second, QStringLiteral("btnOnlyDeep")), secondDeep);
        EXPECT_EQ(FindImgBtn(first, QStringLiteral("btnOnlyDeep")), firstDeep);
        EXPECT_EQ(FindImgBtn(second, QStringLiteral("btnShared")), secondTop);
        EXPECT_EQ(FindImgBtn(first, QStringLiteral("btnMissing")), nullptr);
    }

    // A button that goes or is renamed is not given again; one made later is found.
    delete firstTop;
    EXPECT_EQ(FindImgBtn(first, QStringLiteral("btnShared")), first.findChild<TImgBtn *>(QStringLiteral("btnShared")));
    EXPECT_NE(FindImgBtn(first, QStringLiteral("btnShared")), nullptr);
    // Renaming must drop the old name and make the new one findable, although the button itself is
    // still alive.
    firstDeep->setObjectName(QStringLiteral("btnRenamed"));
    EXPECT_EQ(FindImgBtn(first, QStringLiteral("btnOnlyDeep")), nullptr);
    EXPECT_EQ(FindImgBtn(first, QStringLiteral("btnRenamed")), firstDeep);
    auto *later = new TImgBtn(&first);
    // This name was looked up without success above, so a remembered "not found" must not hide the
    // new button. The second window still has none.
    later->setObjectName(QStringLiteral("btnMissing"));
    EXPECT_EQ(FindImgBtn(first, QStringLiteral("btnMissing")), later);
    EXPECT_EQ(FindImgBtn(second, QStringLiteral("btnMissing")), nullptr);
}

// A hint shows names and words from outside (a file's name, a page's picture text) as written:
// markup in them is no markup, and the pictures it names are not read.
TEST(ControlHintTest, AHintOfOutsideTextShowsItAsWrittenAndReadsNothing)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("private.png"));
    // A real, readable picture, so an attempt to load it would succeed and be seen, and not fail
    // unnoticed.
    QImage green(20, 10, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(picture, "PNG"));
    // Started after the picture is saved, so writing it does not count as an opening.
    TOpenWatch watch(dir.path());
    ASSERT_TRUE(watch.valid());
    QLabel control;
    const QString hint = QStringLiteral("<img src=\"%1\"> named\rsecond line").arg(picture);
    SetControlHint(&control, hint);
    // ControlHint returns the text exactly as given; the conversion for display is found only in
    // the tool tip.
    EXPECT_EQ(ControlHint(&control), hint);
    // The tool tip shows as Qt's tip label shows it.
    QLabel tip;
    tip.setText(control.toolTip());
    tip.adjustSize();
    (void)tip.grab();
    EXPECT_EQ(watch.opened(), QStringList());
    QTextDocument shown;
    // Read as HTML and turned back into plain text, the tip must give the original characters. The
    // carriage return shows as a line break.
    shown.setHtml(tip.text());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("<img src=\"%1\"> named\nsecond line").arg(picture));
    // A hint without markup stays as it was.
    SetControlHint(&control, QStringLiteral(" Picture filename:  cat.png \rmore"));
    EXPECT_EQ(control.toolTip(), QStringLiteral(" Picture filename:  cat.png \nmore"));
}
