// The main window's creation: start values, geometry and the settings shown in the controls,
// and the preference controls writing their keys once the start is over.
#include "support/browserfixture.h"

#include "downloads/downloadsmodule.h"
#include "downloads/mediamodule.h"
#include "favourites/favouritesmodule.h"
#include "foundation/ellipsislabel.h"
#include "foundation/imagelistanim.h"
#include "foundation/messagedlg.h"
#include "groups/groupsmodule.h"
#include "mainwindow/browsercreate.h"
#include "mainwindow/panelgeometry.h"
#include "foundation/imgbtn.h"
#include "minibrowser/minibrowsermodule.h"
#include "navigation/navigationmodule.h"
#include "news/newsmodule.h"
#include "pictures/picturesmodule.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"
#include "foundation/timeedit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>

namespace {

// The preference controls the window binds to their [prf] keys, as the settings must show them:
// the key, the control (a check box, or the radio button that stands for TRUE), whether it shows
// the opposite of the stored value, whether the shared preferences handler writes the key when it
// changes, and the radio button that stands for FALSE.
struct PrefControl
{
    // Written to the left of "=" in the stored line and read back through prf(), so it has to
    // match the settings key exactly, its odd spelling included.
    const char *key;
    // Object name handed to findChild, so renaming the widget breaks the row at run time and not
    // at compile time.
    const char *control;
    // Applies to check boxes: klflshwads=1 must show an unchecked box, and checking that box must
    // store 0. Rows with a falseControl take a branch that does not read this flag.
    bool inverted;
    // Rows with false here are still checked for showing their stored value, but
    // ChangingAControlWritesItsKey skips them.
    bool writtenOnChange;
    // Stays null for check boxes, which is why most rows can leave it out. A name here sends both
    // tests down the branch for a pair of radio buttons.
    const char *falseControl = nullptr;
};

// Two tests walk this table: one compares each control with the stored value, the other changes
// the control and reads the key back. A new row is therefore covered by both. The two booleans sit
// side by side and swapping them still compiles, so keep to the order of the struct's fields.
const PrefControl kPrefControls[] = {
    { "UpCl2C", "cbClick2CapturePic", false, false },
    { "SupNvNPC", "cbSuppressNav4PicDL", false, false },
    { "ShTonTBr", "cbShowPageTitleOnTitleBar", false, true },
    { "UDbCPcMu", "cbBringUpDoubleClickImageMenu", false, true },
    { "UDbCTxMu", "cbBringUpDoubleClickTextMenu", false, true },
    { "GnPgThbs", "cbGenerateThumbs", false, true },
    { "HdInCtOAr", "cbHideInfoCenterOnArm", false, false },
    { "UAuAlm", "cbAlarmAudible", false, false },
    { "URnQSch", "chkbxIncludeURLsInSearch", false, false },
    { "ClQMgOnG", "cbCloseQuickGroupManagerOnLaunch", false, false },
    { "DoDMgAct", "cbUseCorvalDLMgr", false, true },
    { "AlrWhFlgWFd", "cbxAlertWhenFlaggedWordsFound", false, true },
    { "ShClCldr", "cbShowClockCalendar", false, false },
    { "ShRemCtdn", "cbShowReminderStatusPanel", false, false },
    { "ClsCpdTbOnBk", "cbClosedCapdTabsOnBackBtn1", false, true },
    { "BrgPpsFrntDn", "cbBringPopsToFrontWhenDoneLoading1", false, true },
    { "BkAftClsCpdPp", "cbGoBackAfterClosingCapdPopOrImage1", false, true },
    { "BkAftClsCtxSch", "cbGoBackAfterClosingCapdContextMenuSrch1", false, true },
    { "BrgCpdPpFrt", "cbBringCapdTabsToFrontWhenDone1", false, true },
    { "ShwActFlDlg", "cbShowFileActionPrefDlg1", false, true },
    { "LaNfdNTb", "chkbxLaunchNewsfeedInNewTab1", false, true },
    { "LaNfCautMd", "chkbxNewsfeedInCautious", false, true },
    { "AlNwWn2MiniPps", "rbAllNewWindowsToMiniPops", false, false, "rbCorvalDecideCapWinOrTabs" },
    { "StpLodOnAdBInt", "cbxStopLoadingOnAddrBarInteraction", false, true },
    { "LgrFltgPrvs", "rbShowLargerFloatingPreviews", false, true, "rbShowSmallMediaWindowPreviews" },
    { "NvBkOBkpc", "cbxBackOnBackspace", false, true },
    { "ImwsDsOSec", "cbxDisableInternetMouseKeybOnSecure", false, true },
    { "CkdUdtsAu", "cbCheckForCorvalUpdates", false, true },
    { "DpQkLdIon", "cbxEnableQuickLoad", false, true },
    { "EEvIsCptr", "cbEvilInstallIntercept", false, true },
    { "klflshwads", "cbKillAllFlashWithAdBlocker", true, true },
    { "NnStAltKSx1", "cbNonStandardAltKeyShortsDisabled", true, true },
    { "NnStCtrKSx2", "cbNonStandardCtrlKeyShortsDisabled", true, true },
    { "NnStFunKSx3", "cbNonStandardFuncKeyShortsDisabled", true, true },
    { "ApHntsOn", "cbShowHints", false, true },
    { "PtrAutoPos", "cbPointAutoPosition", false, true },
    { "Unamnicktitl", "cbShowUsernameOrNickOnTitlebar", false, true },
    { "TBRvrsADrc", "cbxReverseAnimDirection", false, true },
    { "OnyAnWvOnPPrg", "cbxOnlyAnimateWhilePageIsLoading", false, true },
    { "TBRvrsCrs", "cbxReverseGradient", false, true },
};

} // namespace

// No show() and no tick() happens here, so the checks see the state exactly as creation leaves it.
// Work that belongs to the first show or to the timer must not have run yet.
TEST_F(BrowserWindowTest, CreationLeavesTheWindowHiddenWithItsStartValues)
{
    // The tests for a new user further down leave this call out, and they get the home page
    // question during creation.
    writePrefs({});
    // The exact moment of creation is unknown, so it is bracketed by two readings of the clock. A
    // tick stamped during create() must lie between them once its offset is applied to both ends.
    // With before = 1000 and after = 1400, the volume test must be due between 61000 and 61400.
    const qint64 before = PlatformSystem::monotonicMs();
    create();
    const qint64 after = PlatformSystem::monotonicMs();
    // The start values that differ from the general rule, as the creation handler sets them.
    // The window: the start-up is not over yet; menus offer all three trust levels.
    EXPECT_EQ(browser->Marks.iPostStartupTicksLeft, 20000);
    EXPECT_TRUE(browser->Run.bMultiLoadComplete);
    EXPECT_TRUE(browser->Marks.bLeftButtonUp);
    EXPECT_TRUE(browser->Marks.bTitleBarActive);
    EXPECT_TRUE(browser->TabStrip.bTrustedModeOffered);
    EXPECT_TRUE(browser->TabStrip.bCautiousModeOffered);
    EXPECT_TRUE(browser->TabStrip.bJungleModeOffered);
    EXPECT_DOUBLE_EQ(browser->Marks.fSessionZoom, 1.0);
    EXPECT_EQ(browser->Metrics.iScreenLogPixelsY, 96);
    EXPECT_EQ(browser->FavButtons.iFavButtonColor, 0xFDF3E3);
    EXPECT_EQ(browser->Layout->iSavedBigBottomHeight, 89);
    EXPECT_EQ(browser->Layout->iMinSizeState, 999);
    EXPECT_EQ(browser->State.iHookMouseOffsetX, 100);
    EXPECT_EQ(browser->State.iHookMouseOffsetY, 100);
    EXPECT_EQ(browser->TitleBar->iTitleMargin, 170);
    // The master timer: the first stage runs once, the first visible tick is skipped; the one-time
    // popup permission counts as expired; the volume test is due a minute after the start.
    EXPECT_TRUE(browser->MasterTimer->state.bStartupStage1Pending);
    EXPECT_TRUE(browser->MasterTimer->state.bSkipFirstVisibleTick);
    EXPECT_TRUE(browser->MasterTimer->state.bHookReattachIdle);
    // The stamp lies 5001 ms in the past. With before = 1000 and after = 1400 it must fall between
    // -4001 and -3601, so a negative value is valid on a machine that has just started.
    EXPECT_GE(browser->MasterTimer->state.dwAllow1PopupTick, before - 5001);
    EXPECT_LE(browser->MasterTimer->state.dwAllow1PopupTick, after - 5001);
    EXPECT_EQ(browser->MasterTimer->state.iNextNewsCheckSecs, 120);
    EXPECT_EQ(browser->MasterTimer->DblClickMenuSlot(), -99);
    EXPECT_EQ(browser->MasterTimer->AdPassSlot(), -99);
    EXPECT_GE(browser->MasterTimer->state.dwVolumeTestDueTick, before + 60000);
    EXPECT_LE(browser->MasterTimer->state.dwVolumeTestDueTick, after + 60000);
    EXPECT_FALSE(browser->MasterTimer->state.bVolumeTestDone);
    // Tabs and browser slots.
    EXPECT_TRUE(browser->TabSlots->bTabHistIsBack);
    EXPECT_TRUE(browser->TabSlots->bShowPnlPortable);
    EXPECT_EQ(browser->TabSlots->iBackMenuSelected, -1);
    EXPECT_EQ(browser->TabSlots->iFwdMenuSelected, -1);
    EXPECT_EQ(browser->TabSlots->sBackMenuMarker, QStringLiteral("zZz"));
    EXPECT_EQ(browser->TabSlots->sFwdMenuMarker, QStringLiteral("zZz"));
    EXPECT_EQ(browser->TabSlots->iTabRowButtonState[0], 2);
    EXPECT_EQ(browser->TabSlots->iTabRowButtonState[1], 2);
    EXPECT_EQ(browser->TabSlots->iTabRowButtonState[2], 2);
    EXPECT_EQ(browser->TabSlots->iLayerBitmapSwapValue, 250);
    // Navigation.
    EXPECT_EQ(browser->Navigation->iPageMouseMoveIntervalMs, 50);
    // Protection: no level chosen for the next tab.
    EXPECT_EQ(browser->Protection->NewTabTrustLevel(), 9);
    // Agrees with the three mode flags checked as offered near the top of this test; a change in
    // which levels a new window offers touches both places.
    EXPECT_EQ(browser->Protection->TrustLevelsOffered(), 3);
    EXPECT_TRUE(browser->Protection->HarmfulDomainsLoadPending());
    // QuickGroups and sessions.
    EXPECT_TRUE(browser->Groups->QuickGroupsLoadPending());
    EXPECT_TRUE(browser->Groups->LayerSessionDirty(1));
    EXPECT_TRUE(browser->Groups->LayerSessionDirty(2));
    EXPECT_TRUE(browser->Groups->LayerSessionDirty(3));
    // Favourites and the address bar: the first focus request is not held back.
    EXPECT_GE(browser->Favourites->dwAddressBarFocusTick, before - 1000);
    EXPECT_LE(browser->Favourites->dwAddressBarFocusTick, after - 1000);
    EXPECT_EQ(browser->Favourites->iHistListSelected, -1);
    EXPECT_EQ(browser->Favourites->iSearchBoxWidthReserve, 59);
    // Downloads and media.
    EXPECT_TRUE(browser->Downloads->DownloadFormOption1());
    EXPECT_TRUE(browser->Downloads->DownloadFormOption2());
    EXPECT_EQ(browser->Media->MediaActionCode(), 5);
    EXPECT_TRUE(browser->Downloads->MayAskFileAction());
    EXPECT_EQ(browser->Media->PlaylistPosition(), -1);
    EXPECT_DOUBLE_EQ(browser->Media->WaveVolumeLeft(), 45874.0);
    EXPECT_DOUBLE_EQ(browser->Media->WaveVolumeRight(), 45874.0);
    EXPECT_TRUE(browser->Media->MixerBalanceFirstReadingPending());
    EXPECT_DOUBLE_EQ(browser->Media->MixerBalanceReference(), 131.0);
    EXPECT_FALSE(browser->Media->MixerBalanceDragging());
    // Mini browser.
    EXPECT_EQ(browser->MiniBrowser->iBrowsePopTrustLevel, 1);
    EXPECT_EQ(browser->MiniBrowser->iActivePopTrustLevel, 1);
    // Pictures.
    EXPECT_TRUE(browser->Pictures->bPicStoreShellControlsPending);
    EXPECT_EQ(browser->Pictures->iThumbPostingHoldMs, 60000);
    EXPECT_EQ(browser->Pictures->iVisHistStripHeight, 44);
    EXPECT_EQ(browser->Pictures->iVisHistStripStep, 12);
    EXPECT_TRUE(browser->Pictures->bVisHistStripFlag1);
    EXPECT_TRUE(browser->Pictures->bVisHistStripFlag2);
    EXPECT_EQ(browser->Pictures->iThumbHoverValue, 20);
    // News.
    EXPECT_TRUE(browser->News->HeadlineSortAscending(0));
    EXPECT_TRUE(browser->News->HeadlineSortAscending(1));
    EXPECT_TRUE(browser->News->HeadlineSortAscending(2));
    EXPECT_EQ(browser->News->HeadlineSortColumn(0), -1);
    EXPECT_EQ(browser->News->HeadlineSortColumn(1), -1);
    EXPECT_EQ(browser->News->HeadlineSortColumn(2), -1);
    EXPECT_EQ(browser->News->HeadlineSortColumn(3), -1);
    EXPECT_EQ(browser->News->NewsMode(), -1);
    // The caption height counts as 29 only until creation reads the metrics.
    EXPECT_EQ(browser->TitleBar->iCaptionHeightMetric,
              browser->TitleBar->iTopBorderMetric + browser->style()->pixelMetric(QStyle::PM_TitleBarHeight));

    // The general rule: countdowns idle, flags off, the timer off, the window hidden.
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iFirstShowTicksLeft), -9);
    // Ticks takes a pointer to a member of TCountdowns, so one accessor reads whichever countdown
    // is named. The idle value is -9 and not 0; the loops that wait for the end of the start-up
    // compare with the same -9.
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iBringToFrontTicksLeft), -9);
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iHotTabCloseTicksLeft), -9);
    EXPECT_FALSE(browser->MasterTimer->state.bMainFormShown);
    // With the timer off nothing counts down between create() and these checks. Tests that need
    // the start-up to finish drive it themselves with tick().
    EXPECT_FALSE(browser->timerMASTER().isActive());
    EXPECT_FALSE(browser->isVisible());
    // Qt keeps the window state of a hidden widget and applies it on show, so the window can be
    // marked maximised here although it is not visible.
    EXPECT_TRUE(browser->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(bWindowUpdateLocked);
    // Still set after creation. ChangingAControlWritesItsKey has to clear it by hand before it
    // expects controls to store their values.
    EXPECT_TRUE(browser->Run.bStartingUp);
    EXPECT_FALSE(browser->MasterTimer->state.bTabSwitchInProgress);
    EXPECT_TRUE(browser->windowFlags() & Qt::FramelessWindowHint);

    // Texts, lists and objects made at creation.
    EXPECT_EQ(browser->State.sAboutBlank, QStringLiteral("about:blank"));
    EXPECT_EQ(browser->State.sVersionMarker, QStringLiteral("Version_1.52"));
    EXPECT_EQ(browser->State.slistSessionIconFiles.size(), 16);
    // The size and the last name are checked together: the size notices a lost or added entry, the
    // last name a changed order at the end.
    EXPECT_EQ(browser->State.slistSessionIconFiles.last(), QStringLiteral("cvzone-poprestricted.ico"));
    // findChildren searches the whole object tree, and the pattern is anchored at both ends. Any
    // further object whose name starts with "p" and ends with "Sender" changes this count,
    // wherever it is parented.
    EXPECT_EQ(browser->findChildren<QObject *>(QRegularExpression(QStringLiteral("^p.*Sender$"))).size(), 9);
    EXPECT_EQ(browser->TabSlots->Slot[32].sPendingTabURL, QStringLiteral("about:blank"));
    EXPECT_EQ(browser->TabSlots->Slot[7].sRecentFavIconFile, QStringLiteral("recentfav7.ico"));
    EXPECT_EQ(browser->TabSlots->sActiveTPName[3], QStringLiteral("TP32"));
    EXPECT_EQ(browser->TabSlots->iActivePanelNum, 1);
    EXPECT_EQ(browser->Widgets.lblVidoZidire->Caption(), QStringLiteral("(real domain appears here)"));
    EXPECT_EQ(ControlHint(browser->ControlPanel.btnToggleQGs), QStringLiteral("QuickGroups  (open/close)     Alt+Q"));
    EXPECT_EQ(browser->State.MainButtonHints.value(QStringLiteral("btnZoomIn")), QStringLiteral("Zoom In"));
    EXPECT_EQ(browser->State.Cursors.size(), 2);
    EXPECT_FALSE(browser->StatusBar.btnPlayMP3small->isEnabled());
    // This is the height with the bottom controls and layer buttons at their defaults; with lbts=0
    // and bctls=0 another test expects 18.
    EXPECT_EQ(browser->Panels.pnlBigBottom->height(), 50);
    // A lower bound, so that creation may run further layout passes without breaking the test.
    EXPECT_GE(browser->LayoutPassCount(), 1);
}

TEST_F(BrowserWindowTest, AnimationStripsComeFromTheUsersDataFolder)
{
    writePrefs({ QStringLiteral("lgtpctp=3") }); // the full panel, which animates the large strip
    // A strip holds its frames side by side: 420 pixels wide for frames of 140 gives the three
    // frames expected below.
    QImage strip(140 * 3, 88, QImage::Format_RGB32);
    strip.fill(Qt::red);
    // The format is named because QImage::save would otherwise go by the file suffix, and "dat" is
    // not an image format. The file must exist before create(), which loads the strips.
    ASSERT_TRUE(strip.save(sUserKvdatDir + QStringLiteral("corvaniml.dat"), "PNG"));
    create();
    EXPECT_EQ(browser->ControlPanel.ImageListLargeAnim->Count(), 3);
    // The logo is a single frame of the strip, 140 wide, and not the whole 420.
    EXPECT_EQ(browser->ControlPanel.imageCorval->Picture().size(), QSize(140, 88));
    // A missing medium strip leaves its list empty and the picture as the form has it.
    EXPECT_EQ(browser->ControlPanel.ImageListMediumAnim->Count(), 0);
    EXPECT_FALSE(browser->ControlPanel.imageCorvalMedium->hasPicture());
}

TEST_F(BrowserWindowTest, AnimationStripsReadAheadAreTakenOnceAndNeverStale)
{
    writePrefs({ QStringLiteral("lgtpctp=3") });
    // Kept in a variable because the same path is written, replaced, loaded directly and finally
    // emptied in this test.
    const QString large = sUserKvdatDir + QStringLiteral("corvaniml.dat");
    QImage strip(140 * 3, 88, QImage::Format_RGB32);
    strip.fill(Qt::red);
    ASSERT_TRUE(strip.save(large, "PNG"));
    // Runs before create() so that creation finds the strip already read. No medium strip exists
    // in the folder, so reading ahead also has to cope with a missing file; the medium list is
    // expected to stay empty.
    ReadAnimationStripsAhead(sUserKvdatDir);
    create();
    EXPECT_EQ(browser->ControlPanel.ImageListLargeAnim->Count(), 3);
    // The colour shows that the frame really came from the red strip and is not just a blank
    // picture of the right size.
    EXPECT_EQ(browser->ControlPanel.imageCorval->Picture().toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(browser->ControlPanel.ImageListMediumAnim->Count(), 0);
    // A later load reads the file as it is now, not what was read ahead.
    QImage shorter(140 * 2, 88, QImage::Format_RGB32);
    shorter.fill(Qt::blue);
    ASSERT_TRUE(shorter.save(large, "PNG"));
    // A list of its own, separate from the window's, with the same frame size. Two frames prove
    // that the new file was read: 280 / 140 = 2, while the strip used by the window would give 420
    // / 140 = 3.
    TImageList list(140, 88);
    ASSERT_TRUE(LoadImageListStrip(&list, large));
    EXPECT_EQ(list.Count(), 2);
    // A strip read ahead is cut for the list that takes it, whatever frame size it was read for.
    ReadAnimationStripsAhead(sUserKvdatDir);
    TImageList narrow(70, 88);
    ASSERT_TRUE(LoadImageListStrip(&narrow, large));
    // The file still holds the 280 pixel strip, so frames of 70 give 280 / 70 = 4. Index 3 is
    // therefore the last one, and its size shows that the cut follows the list and not the usual
    // 140.
    EXPECT_EQ(narrow.Count(), 4);
    EXPECT_EQ(narrow.Image(3).size(), QSize(70, 88));
    // A strip read ahead that is no picture gives an empty list, as a direct read does.
    QFile::remove(large);
    // Opening for writing creates the file with no content, and the temporary QFile closes it at
    // the end of the statement. What is read ahead next is thus an existing file of zero bytes, a
    // different case from a missing one.
    ASSERT_TRUE(QFile(large).open(QIODevice::WriteOnly));
    ReadAnimationStripsAhead(sUserKvdatDir);
    EXPECT_FALSE(LoadImageListStrip(&list, large));
    // The list held two frames from the earlier load. A failed load has to empty it, not leave the
    // old frames in place.
    EXPECT_EQ(list.Count(), 0);
}

// The busy animation plays the strip of the control panel's mode: the window starts with every
// frame of that strip and only the first of the other one (its logo), and a change of the mode
// gives the other strip its frames as the animation takes it.
TEST_F(BrowserWindowTest, OnlyTheStripOfTheControlPanelsModeHoldsAllItsFrames)
{
    // The lambda looks up sUserKvdatDir when it is called, so its second call, after the fixture
    // is set up again, writes to the folder in force at that time.
    const auto writeStrips = [] {
        for (const auto &[name, size] :
             { std::pair { "corvaniml.dat", QSize(140, 88) }, { "corvanimm.dat", QSize(100, 63) } }) {
            // Three frames each: 420 by 88 for the large strip and 300 by 63 for the medium one.
            // With equal frame counts, any difference in Count() below comes from the loading and
            // not from the files.
            QImage strip(size.width() * 3, size.height(), QImage::Format_RGB32);
            strip.fill(Qt::red);
            // ASSERT_TRUE leaves the enclosing function with a plain return, so the lambda must
            // keep a void result, and a failure here ends the lambda but not the test.
            ASSERT_TRUE(strip.save(sUserKvdatDir + QLatin1String(name), "PNG"));
        }
    };
    writePrefs({});
    writeStrips();
    create();
    TImageList *large = browser->ControlPanel.ImageListLargeAnim;
    TImageList *medium = browser->ControlPanel.ImageListMediumAnim;
    ASSERT_EQ(browser->Layout->iControlPanelMode, 2); // a new user's medium panel
    EXPECT_EQ(medium->Count(), 3);
    EXPECT_EQ(large->Count(), 1);
    // Although the large list holds one frame, that frame has its full size, so the logo looks the
    // same as with the whole strip loaded.
    EXPECT_EQ(browser->ControlPanel.imageCorval->Picture().size(), QSize(140, 88));
    browser->show();
    // Waits for the -9 that marks the end of the start-up. The limit of 200 keeps a start-up that
    // does not get there from hanging the test.
    for (int i = 0; i < 200 && browser->Marks.iPostStartupTicksLeft != -9; ++i)
        tick();
    // qobject_cast gives null both for a missing object and for one of another class, so the
    // assertion below covers both cases.
    auto *anim = qobject_cast<TAnimateImage *>(browser->Widgets.AnimateImage1.data());
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->Images(), medium);

    // The down toggle turns the medium panel into the full one.
    browser->Layout->btnCleanScreenToggleUpClick(browser->StatusBar.btnCleanScreenToggleDown);
    ASSERT_EQ(browser->Layout->iControlPanelMode, 3);
    EXPECT_EQ(anim->Images(), large);
    // Grown from one frame to three by the change of mode, without a new window.
    EXPECT_EQ(large->Count(), 3);
    EXPECT_EQ(large->Image(2).size(), QSize(140, 88));
    // The strip that is no longer played keeps the frames it has; changing the mode adds frames to
    // one list and takes none from the other.
    EXPECT_EQ(medium->Count(), 3);

    // A window started with the full panel animates the large strip from the start.
    TearDown();
    // Sets up the fixture again for a second window within one test, which is why the strips are
    // written once more. The pointers large, medium and anim belong to the first window; from here
    // on the lists are reached through browser.
    SetUp();
    writePrefs({ QStringLiteral("lgtpctp=3") });
    writeStrips();
    create();
    EXPECT_EQ(browser->ControlPanel.ImageListLargeAnim->Count(), 3);
    EXPECT_EQ(browser->ControlPanel.ImageListMediumAnim->Count(), 1);
    EXPECT_EQ(browser->ControlPanel.imageCorvalMedium->Picture().size(), QSize(100, 63));
}

// Needs no window, as both functions work from plain numbers. The expected values sit on either
// side of the limits, so they fix where each rule starts as well as what it gives.
TEST(BrowserGeometryTest, DefaultPlacementAndToolsHeight)
{
    EXPECT_EQ(DefaultWindowGeometry(1280, 1024, 40), QRect(50, 50, 1024, 768));
    // 724 is 768 - 40 - 4: the third argument plus a margin of 4 comes off the height.
    EXPECT_EQ(DefaultWindowGeometry(1024, 768, 40), QRect(0, 0, 1015, 724));
    // A third argument out of the normal range is not subtracted as it stands: -1 takes 69 off the
    // height, and 150 in the next case takes off 98.
    EXPECT_EQ(DefaultWindowGeometry(1024, 600, -1), QRect(0, 0, 1015, 600 - 69));
    EXPECT_EQ(DefaultWindowGeometry(1024, 768, 150), QRect(0, 0, 1015, 768 - 98));
    // One pixel below 768 is enough for the smaller size: 596 equals 600 - 0 - 4, with the same
    // margin of 4 as above. The width stays 1015 even on a screen 800 wide.
    EXPECT_EQ(DefaultWindowGeometry(800, 767, 0), QRect(0, 0, 1015, 596));
    EXPECT_EQ(PanelGeometry::StandardPowerToolsHeight(768), 418);
    // The result drops at 950: half the height there (475), but about 54.5 % just below it (517 of
    // 949, and 418 of 768). The taller screen therefore gets the smaller height, and both sides of
    // the step are tested.
    EXPECT_EQ(PanelGeometry::StandardPowerToolsHeight(950), 475);
    EXPECT_EQ(PanelGeometry::StandardPowerToolsHeight(949), 517);
}

// Every preference bound to a control shows its stored value, in both states, and the start
// writes nothing back.
TEST_F(BrowserWindowTest, ControlsShowTheStoredValues)
{
    // Both states are needed: a control that ignored its key would still agree with one of the two
    // passes.
    for (const bool value : { true, false }) {
        SCOPED_TRACE(value ? "all TRUE" : "all FALSE");
        QStringList lines;
        // Gives one line for each row, such as "ShTonTBr=1". The stored value is the same for all
        // rows; the inverted ones are allowed for in the expectation, not here.
        for (const PrefControl &b : kPrefControls)
            lines << QLatin1String(b.key) + QLatin1Char('=') + (value ? QLatin1Char('1') : QLatin1Char('0'));
        lines << QStringLiteral("TBAnNoYSpe=2"); // animation on: its two boxes stay free
        writePrefs(lines);
        loadPrefs(); // the start's own corrections are written here, before the window exists
        QFile f(prefsPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The whole file is kept as bytes, so even a key rewritten with its old value in another
        // place or form would be noticed after the window is made.
        const QByteArray before = f.readAll();
        f.close();

        createWindows();
        for (const PrefControl &b : kPrefControls) {
            SCOPED_TRACE(b.key);
            auto *control = browser->findChild<QAbstractButton *>(QLatin1String(b.control));
            // Stops the test at a name that matches no button, since the pointer is used right
            // after.
            ASSERT_NE(control, nullptr);
            // Both buttons of a pair are checked, because an unchecked TRUE button alone does not
            // show that its partner is the one selected.
            if (b.falseControl) {
                auto *other = browser->findChild<QAbstractButton *>(QLatin1String(b.falseControl));
                EXPECT_EQ(control->isChecked(), value);
                EXPECT_EQ(other->isChecked(), !value);
            } else {
                // For klflshwads in the TRUE pass, value is true and inverted is true, so the box
                // must be unchecked.
                EXPECT_EQ(control->isChecked(), b.inverted ? !value : value);
            }
        }
        // The effects beyond the preference page. Every key in the table holds the same value
        // within a pass, so all four can be compared with value directly. isHidden() reads the
        // widget's own flag; isVisible() would be false throughout, as the window has not been
        // shown.
        EXPECT_EQ(browser->TitleStrip.lblTitleBarCaption->isHidden(), !value);
        EXPECT_EQ(browser->ControlPanel.btnShowVisHist->isHidden(), !value);
        EXPECT_EQ(browser->Downloads->DownloadManagerEnabled(), value);
        EXPECT_EQ(browser->FeaturePages.pnlClockCalendar->isHidden(), !value);

        QFile after(prefsPath());
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), before) << "the start wrote preferences";
        TearDown();
        // The next pass needs a fresh window and settings file. After the last pass this also
        // leaves a fixture for the framework's own TearDown to take down.
        SetUp();
    }
}

TEST_F(BrowserWindowTest, SwitchesMenusAndTitleBarLookFollowTheSettings)
{
    writePrefs({ QStringLiteral("ppctonof=1"),
                 QStringLiteral("lkprvonof=0"),
                 QStringLiteral("AcTb2Lf=0"),
                 QStringLiteral("visskpd=0"),
                 QStringLiteral("clskdprg=3"),
                 QStringLiteral("clscrsp=4"),
                 QStringLiteral("sEditSnoozeText=12"),
                 QStringLiteral("sDisPgTx=7"),
                 QStringLiteral("wAkNwSts=3"),
                 QStringLiteral("gestops=1"),
                 QStringLiteral("cgstGoTop=1"),
                 QStringLiteral("cgstGoBack=0"),
                 QStringLiteral("Unamnicktitl=1"),
                 QStringLiteral("Unamniktistr=Zed"),
                 QStringLiteral("AlCntdnMd=1"),
                 QStringLiteral("TBWvTypdx=22"),
                 QStringLiteral("TBAnNoYSpe=0"),
                 QStringLiteral("TBRvrsADrc=1"),
                 QStringLiteral("Tbar1Clri=255"),
                 QStringLiteral("TbThbPrvDelai=100"),
                 QStringLiteral("gfsnfrnt1=0"),
                 QStringLiteral("lgtpctp=2"),
                 QStringLiteral("lbts=0"),
                 QStringLiteral("bctls=0") });
    create();
    // These ON/OFF buttons carry their state in Tag, 1 for on and 0 for off, and not as a checked
    // state.
    EXPECT_EQ(browser->StatusBar.btnPopCatcherONOFF->Tag(), 1);
    EXPECT_TRUE(browser->Protection->PopCatcherOn());
    EXPECT_EQ(browser->StatusBar.btnLinkPreviewONOFF->Tag(), 0);
    EXPECT_EQ(browser->ControlPanel.btnTabDirectionAfterClose->Tag(), 0); // switched to the right
    // The menu entry names what a click would do, so with visskpd=0 it offers to show the skidpad.
    // The leading blank is part of the text.
    EXPECT_EQ(browser->StatusBar.Hideclicklessskidpad1->text(), QStringLiteral(" Show clickless skidpad"));
    EXPECT_TRUE(browser->StatusBar.imageSkidPad->isHidden());
    EXPECT_TRUE(browser->StatusBar.ClicklessSkidpadRangeMedium1->isChecked());
    // One of the other choices is checked as well, so that a menu with two marks at once does not
    // pass.
    EXPECT_FALSE(browser->StatusBar.ClicklessSkidpadRangeLarge1->isChecked());
    EXPECT_TRUE(browser->StatusBar.Clicklessscrollspeedslowtoveryfast1->isChecked());
    EXPECT_FALSE(browser->StatusBar.Clicklessscrollspeedslowtomedium1->isChecked());
    EXPECT_EQ(browser->Reminder.editSnooze->text(), QStringLiteral("12"));
    EXPECT_EQ(browser->FeaturePages.lblEditDiscard->text(), QStringLiteral("7"));
    EXPECT_EQ(browser->PrefPages.spineditNewsWeeks->value(), 3);
    // The box says the opposite of the key: gestops=1 means gestures are on, so "no gestures" is
    // unchecked while the status bar button has Tag 1.
    EXPECT_FALSE(browser->PrefPages.cbxNoGestures->isChecked());
    EXPECT_EQ(browser->StatusBar.btnGesturesONOFF->Tag(), 1);
    EXPECT_TRUE(browser->PrefPages.cbxGoTop->isChecked());
    EXPECT_FALSE(browser->PrefPages.cbxGoBack->isChecked());
    EXPECT_EQ(browser->TitleStrip.lblUsernameNickOtherTitlebar->text(), QStringLiteral("Zed"));
    EXPECT_TRUE(browser->Reminder.rbCountdown->isChecked());
    // Countdown mode swaps the input fields: the minutes from now show and the time of day is
    // hidden.
    EXPECT_FALSE(browser->Reminder.editMinsFromNow->isHidden());
    EXPECT_TRUE(browser->Reminder.editTimeFormat->isHidden());
    // The stored number 22 must select this entry. Comparing the text makes a reordered list fail
    // here, where it would change the meaning of values users have stored.
    EXPECT_EQ(browser->PrefPages.cmbWaveType->currentText(), QStringLiteral("Butterfly"));
    EXPECT_TRUE(browser->PrefPages.rbAnimNO->isChecked());
    // No animation: the roll controls show, the two animation boxes are off and disabled.
    EXPECT_FALSE(browser->PrefPages.trackRotation->isHidden());
    // The settings ask for the reversed direction with TBRvrsADrc=1, yet the box is off: having no
    // animation takes precedence over the stored value.
    EXPECT_FALSE(browser->PrefPages.cbxReverseAnimDirection->isChecked());
    EXPECT_FALSE(browser->PrefPages.cbxReverseAnimDirection->isEnabled());
    // The colour is stored as one number with red in the lowest byte, so 255 is pure red and not
    // blue.
    EXPECT_EQ(browser->PrefPages.shapeTBarGrad1->BrushColor(), QColor(255, 0, 0));
    // A delay above 99 shows as 40.
    EXPECT_TRUE(browser->PrefPages.rbShowPreviewsDelaySpecified->isChecked());
    EXPECT_EQ(browser->PrefPages.lblThumbDelay->text(), QStringLiteral("40"));
    // The replaced value reaches the delay in use as well as the label, so the two cannot
    // disagree.
    EXPECT_EQ(browser->TabStrip.iTabThumbDelay, 40);
    // The ad blocker on: its counter shows.
    EXPECT_FALSE(browser->MasterTimer->state.bShowAds);
    EXPECT_FALSE(browser->StatusBar.lblAdsObjsKilled->isHidden());
    EXPECT_EQ(browser->StatusBar.btnAdsONOFF->Tag(), 0);
    EXPECT_EQ(browser->Layout->iControlPanelMode, 2);
    EXPECT_TRUE(browser->Panels.pnlLayerPanel->isHidden());
    EXPECT_EQ(browser->StatusBar.btnLayersOnOff->Tag(), 0);
    EXPECT_EQ(browser->Panels.pnlBigBottom->height(), 18);
    EXPECT_EQ(browser->StatusBar.btnControlBottomOnOFF->Tag(), 0);
}

TEST_F(BrowserWindowTest, InstantPreviewsAndTheNicknameFallBack)
{
    // A delay below zero counts as no delay, just as one above 99 is replaced by 40. The nickname
    // is stored but switched off, so it must not appear.
    writePrefs(
        { QStringLiteral("TbThbPrvDelai=-5"), QStringLiteral("Unamnicktitl=0"), QStringLiteral("Unamniktistr=Zed") });
    create();
    EXPECT_TRUE(browser->PrefPages.rbShowPreviewsInstantly->isChecked());
    EXPECT_TRUE(browser->PrefPages.lblThumbDelay->isHidden());
    EXPECT_EQ(browser->TabStrip.iTabThumbDelay, 0);
    EXPECT_FALSE(browser->TitleStrip.lblUsernameNickOtherTitlebar->isHidden());
    // Switching the nickname off does not hide the label; it falls back to the program's name.
    EXPECT_EQ(browser->TitleStrip.lblUsernameNickOtherTitlebar->text(), QStringLiteral("Corvalon"));
}

// After the start every control of the shared handler writes its key the moment it changes.
TEST_F(BrowserWindowTest, ChangingAControlWritesItsKey)
{
    writePrefs({});
    create();
    // No ticks run in this test, so the start-up would not end by itself.
    browser->Run.bStartingUp = false;
    for (const PrefControl &b : kPrefControls) {
        if (!b.writtenOnChange)
            continue;
        SCOPED_TRACE(b.key);
        auto *control = browser->findChild<QAbstractButton *>(QLatin1String(b.control));
        if (b.falseControl) {
            auto *other = browser->findChild<QAbstractButton *>(QLatin1String(b.falseControl));
            // Qt does not let the checked button of an exclusive group be unchecked directly, so
            // FALSE is stored by checking the partner.
            other->setChecked(true);
            EXPECT_EQ(prf(QLatin1String(b.key)), QStringLiteral("0"));
            control->setChecked(true);
            EXPECT_EQ(prf(QLatin1String(b.key)), QStringLiteral("1"));
            continue;
        }
        // Some boxes can start disabled, such as the animation boxes when there is no animation;
        // the change is made on an enabled control, as a user would make it.
        control->setEnabled(true);
        control->setChecked(!control->isChecked());
        // Worked out after the first change and not updated by the second, which is why the last
        // expectation swaps its strings. An inverted box that has just become checked gives stored
        // = false: first "0" is expected, then "1".
        const bool stored = b.inverted ? !control->isChecked() : control->isChecked();
        EXPECT_EQ(prf(QLatin1String(b.key)), stored ? QStringLiteral("1") : QStringLiteral("0"));
        control->setChecked(!control->isChecked());
        EXPECT_EQ(prf(QLatin1String(b.key)), stored ? QStringLiteral("0") : QStringLiteral("1"));
    }
    // The preview delay's buttons store 0 and 40 (whatever the label showed).
    browser->PrefPages.rbShowPreviewsInstantly->setChecked(true);
    EXPECT_EQ(prf(QStringLiteral("TbThbPrvDelai")), QStringLiteral("0"));
    EXPECT_TRUE(browser->PrefPages.lblThumbDelay->isHidden());
    browser->PrefPages.rbShowPreviewsDelaySpecified->setChecked(true);
    EXPECT_EQ(prf(QStringLiteral("TbThbPrvDelai")), QStringLiteral("40"));
    EXPECT_EQ(browser->PrefPages.lblThumbDelay->text(), QStringLiteral("40"));
    // Gesture switches and the launch choice.
    browser->PrefPages.cbxGoBottom->setChecked(true);
    EXPECT_EQ(prf(QStringLiteral("cgstGoBottom")), QStringLiteral("1"));
    browser->PrefPages.cbxNoGestures->setChecked(false);
    EXPECT_EQ(prf(QStringLiteral("gestops")), QStringLiteral("1"));
    // The check box and the status bar button stand for the same switch, so changing one must
    // bring the other into line.
    EXPECT_EQ(browser->StatusBar.btnGesturesONOFF->Tag(), 1);
    browser->PrefPages.rbUseBlankWhenLaunching->setChecked(true);
    EXPECT_EQ(prf(QStringLiteral("UDlHePae")), QStringLiteral("0"));
    // One radio button writes two keys, and both have to be right for the choice to hold at the
    // next start.
    EXPECT_EQ(prf(QStringLiteral("AlLnChoPtn")), QStringLiteral("2"));
    // The feature switches write theirs too.
    browser->StatusBar.btnPopCatcherONOFF->setTag(0);
    ModalAnswer agreed; // switching the Pop Catcher on asks first
    agreed.result = kResultYes;
    // The answer has to be queued before the click, since the question is asked and answered
    // inside the handler. Tag was set to 0 so that the click switches on and not off.
    ModalSeam::pushAnswer(agreed);
    browser->Protection->btnPopCatcherONOFFClick(browser->StatusBar.btnPopCatcherONOFF);
    EXPECT_EQ(prf(QStringLiteral("ppctonof")), QStringLiteral("1"));
    browser->TabSlots->btnTabDirectionAfterCloseClick(nullptr);
    EXPECT_EQ(prf(QStringLiteral("AcTb2Lf")), QStringLiteral("0"));
}

// A new user: no launch choice in the file, no home page in the registry.
TEST_F(BrowserWindowTest, NewUserGetsAboutClicksAndTheHomePageQuestionOnce)
{
    ModalAnswer no;
    no.result = 7;
    // Answers are used in the order they are pushed: this one goes to the setup question and the
    // next to the input box. Both must be queued before create(), which asks during creation.
    ModalSeam::pushAnswer(no);
    ModalAnswer homePage;
    homePage.result = 1;
    // The blanks around the address are there on purpose; the checks below expect them to be
    // trimmed.
    homePage.text = QStringLiteral("  www.example.org ");
    ModalSeam::pushAnswer(homePage);
    create();

    const QList<ModalRequest> shown = ModalSeam::shown();
    // Guards the two indexes below. It is a lower bound, so further dialogs after these two do not
    // matter.
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[0].title, QStringLiteral("Corvalon - One-time Corval User Home Page Setup"));
    EXPECT_EQ(shown[1].kind, QStringLiteral("input"));
    EXPECT_EQ(shown[1].initial, QStringLiteral("http://")); // no platform start page here
    EXPECT_TRUE(browser->PrefPages.rbUseAsHomePage->isChecked());
    EXPECT_EQ(browser->State.sHomePageURL, QStringLiteral("www.example.org"));
    // The home page is kept in the registry under a key made from the user's name, not among the
    // [prf] settings checked next.
    EXPECT_EQ(
        Registry::readString(Registry::Hive::CurrentUser, TfrmCVN::HomePageKey(QStringLiteral("tester")), QString()),
        QStringLiteral("www.example.org"));
    EXPECT_EQ(prf(QStringLiteral("UDlHePae")), QStringLiteral("1"));
    EXPECT_EQ(prf(QStringLiteral("1xUsStaIns")), QStringLiteral("0"));
    EXPECT_EQ(prf(QStringLiteral("gfsnfrnt1")), QStringLiteral("1"));
    EXPECT_FALSE(browser->StartRecords->bFirstRunOfUser);

    // The next start asks nothing.
    recreate();
    // Two dialogs were recorded during the first start, so an empty list also shows that the
    // record begins anew with recreate().
    EXPECT_TRUE(ModalSeam::shown().isEmpty());
    EXPECT_EQ(browser->State.sHomePageURL, QStringLiteral("www.example.org"));
    EXPECT_EQ(browser->PrefPages.lstf27->text(), QStringLiteral("www.example.org"));
}

TEST_F(BrowserWindowTest, NewUserWhoKeepsAboutClicks)
{
    create(); // no answer queued: the question is closed without a choice
    EXPECT_EQ(browser->State.sHomePageURL, QStringLiteral("about:clicks"));
    EXPECT_TRUE(browser->PrefPages.rbUseAsHomePage->isChecked());
    // Without a choice the input box does not follow, so the setup question is the one dialog
    // shown.
    EXPECT_EQ(shownTitles().size(), 1);
}

TEST_F(BrowserWindowTest, HomePageApplyRefusesAWordWithoutADot)
{
    writePrefs({});
    create();
    browser->Run.bStartingUp = false;
    browser->PrefPages.lstf27->setText(QStringLiteral("intranet"));
    browser->btnAHpClick(nullptr);
    // Compares the whole list of titles, so the warning must have appeared exactly once and with
    // no other dialog.
    EXPECT_EQ(shownTitles(), QStringList { QStringLiteral("Corvalon - Warning") })
        << shownTitles().join(u'|').toStdString();
    // The refusal comes before anything is stored: the user's key must not exist at all, not even
    // with an empty value.
    EXPECT_FALSE(Registry::keyExists(Registry::Hive::CurrentUser, TfrmCVN::HomePageKey(QStringLiteral("tester"))));
    // This address has no dot either, yet it is accepted, so the rule for plain words must let it
    // through. The blanks around it are trimmed.
    browser->PrefPages.lstf27->setText(QStringLiteral(" about:blank "));
    browser->btnAHpClick(nullptr);
    EXPECT_EQ(browser->State.sHomePageURL, QStringLiteral("about:blank"));
    EXPECT_EQ(prf(QStringLiteral("UDlHePae")), QStringLiteral("1"));
}
