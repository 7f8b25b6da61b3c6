// Mouse moves over a page of a loopback server in a real window: the record of what lies under
// the pointer with the status link's domain summary and the picture tool's notice, and the 3D
// navigator pad's skid pad and its closing once the pointer leaves it.
#include "support/browserpagefixture.h"

#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/pagecontrol.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/navigatorpad.h"
#include "mainwindow/pagemoves.h"
#include "pictures/picturesmodule.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Blocks side by side in the page's top 140 pixels (the picture tool leaves the page little
// height): two DIVs naming two hosts and one, a quote, a link to a picture and one to a page
// about it; a paragraph below them; on a page long enough to scroll.
const QByteArray kBlocksPage =
    "<html><head><title>Blocks</title></head><body style='margin:0;height:5000px'>"
    "<div style='position:absolute;left:0;top:0;width:180px;height:140px'>"
    "see https://zeta.example/a and http://www.alpha.example/b, again https://zeta.example/c</div>"
    "<div style='position:absolute;left:190px;top:0;width:180px;height:140px'>only http://alpha.example/c</div>"
    "<blockquote style='position:absolute;left:380px;top:0;width:120px;height:140px;margin:0'>a quote</blockquote>"
    "<a href='/pics/cat.JPEG' style='position:absolute;display:block;left:510px;top:0;width:120px;height:140px'>"
    "the cat</a>"
    "<a href='/pics/cat.jpeg.html' style='position:absolute;display:block;left:640px;top:0;width:120px;"
    "height:140px'>about the cat</a>"
    "<p style='position:absolute;left:0;top:150px;width:180px;height:100px;margin:0'>a paragraph</p>"
    "</body></html>";

// Where the test points: into each of the blocks above.
const QPoint kTwoHosts(90, 70);
const QPoint kOneHost(280, 70);
const QPoint kQuote(440, 70);
const QPoint kPictureLink(570, 70);
const QPoint kPageAboutPicture(700, 70);
const QPoint kParagraph(90, 200); // below the blocks: only where the page is high enough

} // namespace

class PageMovesWebTest : public BrowserPageTest
{
protected:
    // A window showing the blocks page, active, with every hover move handled.
    bool openBlocks()
    {
        server.page("/blocks", kBlocksPage);
        openWindow();
        if (!load(QStringLiteral("/blocks"), QStringLiteral("  Blocks ")))
            return false;
        browser->activateWindow();
        QCoreApplication::processEvents();
        // A deactivation's countdown runs out first (moves wait for it).
        for (int i = 0; i < 300 && browser->MasterTimer->Ticks(&TCountdowns::iDeactivatedTicksLeft) > 0; ++i)
            tick();
        browser->Navigation->iPageMouseMoveIntervalMs = -1;
        return true;
    }

    bool hover(const QPoint &at) { return restPointerAt(at); }
};

TEST_F(PageMovesWebTest, TheRecordUnderThePointerAndTheStatusLinksDomainSummary)
{
    ASSERT_TRUE(openBlocks());
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    browser->Panels.pnlNxFx->show();
    ASSERT_TRUE(browser->PageMoves->lblStatusLink);
    const QString controlMark = QStringLiteral("GetHRefFromAnchor Mousemove 0 xBUTTONxINPUTxTDxDIVxSELECTxOPTIONx");

    // A block naming two hosts (one twice, one with "www."): both, sorted, after the information.
    ASSERT_TRUE(hover(kTwoHosts));
    EXPECT_EQ(browser->Navigation->sHRefUnderMouse, controlMark);
    EXPECT_EQ(browser->PageMoves->sLastTagUnderMouse, QStringLiteral("DIV"));
    EXPECT_EQ(browser->PageMoves->lblStatusLink->text(), QStringLiteral(" - 2 domains found:  alpha.example, zeta.example "));
    // The assistant's real-domain label names the first address of the block, in dark blue.
    EXPECT_EQ(browser->Widgets.lblVidoZidire->Caption(), QStringLiteral("zeta.example"));
    EXPECT_EQ(browser->Widgets.lblVidoZidire->FontColor(), colorFromPlatformInt(0x9D0000));

    // A block naming one host.
    ASSERT_TRUE(hover(kOneHost));
    EXPECT_EQ(browser->Navigation->sHRefUnderMouse, controlMark);
    EXPECT_TRUE(browser->PageMoves->lblStatusLink->text().endsWith(QStringLiteral("  (1 domain found)")))
        << browser->PageMoves->lblStatusLink->text().toStdString();

    // A quote: no control, no summary. With link previews on, a move to another element starts
    // the rest again and ends the hold a click put on previews once the page has loaded.
    browser->Pictures->bLinkPreviewOn = true;
    browser->Pictures->bLinkPreviewSuppressed = true;
    browser->Pictures->sPageURLAtClick = wb->LocationURL().trimmed();
    browser->Pictures->dwLinkPreviewHoverTick = 0;
    ASSERT_TRUE(hover(kQuote));
    EXPECT_FALSE(browser->Pictures->bLinkPreviewSuppressed);
    EXPECT_NE(browser->Pictures->dwLinkPreviewHoverTick, 0);
    browser->Pictures->bLinkPreviewOn = false;
    EXPECT_EQ(browser->Navigation->sHRefUnderMouse, QStringLiteral("GetHRefFromAnchor Mousemove (innoc 1)"));
    EXPECT_EQ(browser->TabSlots->sLinkPreviewURL, QStringLiteral("HakaSomeOtherTag"));
    EXPECT_FALSE(browser->PageMoves->lblStatusLink->text().contains(QStringLiteral("domain")));
    // The quote names nothing: its parent, the page's body, is tried, in grey.
    EXPECT_EQ(browser->Widgets.lblVidoZidire->Caption(), QStringLiteral("(BODY)"));
    EXPECT_EQ(browser->Widgets.lblVidoZidire->FontColor(), colorFromPlatformInt(0x808080));

    // A link: its address, a web address.
    ASSERT_TRUE(hover(kPictureLink));
    EXPECT_EQ(browser->Navigation->sHRefUnderMouse, url(QStringLiteral("/pics/cat.JPEG")));
    EXPECT_TRUE(browser->UnderMouse.bHRefIsHTTP);
    EXPECT_EQ(browser->PageMoves->sHRefFromAnchor, url(QStringLiteral("/pics/cat.JPEG")));

    // A paragraph is no plain block: its link is looked for, and with none the link before it is
    // not kept as the one under the pointer.
    ASSERT_TRUE(hover(kParagraph));
    EXPECT_EQ(browser->PageMoves->sLastTagUnderMouse, QStringLiteral("P"));
    EXPECT_TRUE(browser->Navigation->sHRefUnderMouse.isEmpty());
    EXPECT_FALSE(browser->UnderMouse.bHRefIsHTTP);
    EXPECT_TRUE(browser->PageMoves->sHRefFromAnchor.isEmpty());
}

// A page spaces the look-ups of hover moves; the moves that come sooner are not lost: where the
// pointer came to rest is looked up once the spacing has passed.
TEST_F(PageMovesWebTest, APointerComingToRestSoonerThanThePagesSpacingIsLookedUpAfterIt)
{
    ASSERT_TRUE(openBlocks());
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    ASSERT_TRUE(hover(kQuote));
    EXPECT_EQ(browser->Navigation->sHRefUnderMouse, QStringLiteral("GetHRefFromAnchor Mousemove (innoc 1)"));

    // The moves onto the link come within the spacing after the quote's last look-up.
    browser->Navigation->iPageMouseMoveIntervalMs = 1500;
    browser->PageMoves->dwLastPageMouseMoveTick = browser->MasterTimer->input.monotonicMs();
    ASSERT_TRUE(hover(kPictureLink));
    EXPECT_TRUE(waitFor([&] { return browser->Navigation->sHRefUnderMouse == url(QStringLiteral("/pics/cat.JPEG")); }, 5000))
        << browser->Navigation->sHRefUnderMouse.toStdString();
    EXPECT_EQ(browser->PageMoves->sHRefFromAnchor, url(QStringLiteral("/pics/cat.JPEG")));
}

TEST_F(PageMovesWebTest, AnElementInsideAnIframeIsRecordedWithTheFrameItLiesIn)
{
    server.page("/inner",
                "<html><body style='margin:0'><a href='/deep' style='display:block;width:300px;"
                "height:100px'>deep</a></body></html>");
    server.page("/framed",
                "<html><head><title>Framed</title></head><body style='margin:0'>"
                "<iframe src='/inner' style='position:absolute;left:0;top:0;width:400px;height:140px;"
                "border:0'></iframe></body></html>");
    openWindow();
    ASSERT_TRUE(load(QStringLiteral("/framed"), QStringLiteral("  Framed ")));
    browser->activateWindow();
    QCoreApplication::processEvents();
    for (int i = 0; i < 300 && browser->MasterTimer->Ticks(&TCountdowns::iDeactivatedTicksLeft) > 0; ++i)
        tick();
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    browser->Navigation->iPageMouseMoveIntervalMs = -1;

    ASSERT_TRUE(waitFor([&] {
        // The frame's document answers once it has loaded.
        hover(QPoint(100, 50));
        return browser->PageMoves->pFrameElementUnderMouse.valid;
    }));
    EXPECT_EQ(browser->PageMoves->sLastTagUnderMouse, QStringLiteral("IFRAME"));
    EXPECT_EQ(browser->PageMoves->pIFrameUnderMouse.tag, QStringLiteral("IFRAME"));
    EXPECT_EQ(browser->PageMoves->pIFrameUnderMouse.src, url(QStringLiteral("/inner")));
    EXPECT_EQ(browser->PageMoves->pFrameElementUnderMouse.tag, QStringLiteral("A"));
    EXPECT_EQ(browser->PageMoves->ptFrameHitPoint, browser->PageMoves->ptDocHitPoint);
    EXPECT_EQ(browser->Navigation->sHRefUnderMouse, url(QStringLiteral("/deep")));
    EXPECT_TRUE(browser->UnderMouse.bHRefIsHTTP);
}

TEST_F(PageMovesWebTest, ThePictureToolTellsWhenTheLinkUnderThePointerNamesAPicture)
{
    ASSERT_TRUE(openBlocks());
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    // The picture tool open with click-to-capture on.
    browser->Panels.pcPowerTools->setActivePage(browser->ToolsFrame.tsPictureStore);
    browser->Panels.pcPowerTools->resize(browser->Panels.pcPowerTools->width(), qMax(100, browser->Panels.pcPowerTools->height()));
    browser->PrefPages.cbClick2CapturePic->setChecked(true);
    ASSERT_TRUE(browser->Host->PictureCaptureOnHover());
    QLabel *notice = browser->PageMoves->lblImageDownloadAvail;
    ASSERT_TRUE(notice);

    ASSERT_TRUE(hover(kPictureLink)); // ends in ".JPEG"
    EXPECT_FALSE(notice->isHidden());
    ASSERT_TRUE(hover(kPageAboutPicture)); // names ".jpeg" before its end
    EXPECT_TRUE(notice->isHidden());
    ASSERT_TRUE(hover(kPictureLink));
    EXPECT_FALSE(notice->isHidden());
    ASSERT_TRUE(hover(kTwoHosts)); // no link
    EXPECT_TRUE(notice->isHidden());
}

TEST_F(PageMovesWebTest, TheNavigatorsSkidPadScrollsFromTheFourthMoveAndAPadTheProgramPlacedClosesFarAway)
{
    ASSERT_TRUE(openBlocks());
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    browser->StartRecords->bPostStartupNavReady = true;
    browser->NavPad->btnInvoke3DNavClick(nullptr);
    Tfrm3DNavigator *pad = browser->NavPad->NavigatorPad();
    ASSERT_TRUE(pad);
    ASSERT_TRUE(pad->isVisible());
    const QRect skid = Tfrm3DNavigator::SkidPadRect();
    const int k = browser->Widgets.pnlMaster->height() / 56;
    ASSERT_GT(k, 0);

    // Downwards over the skid pad, 3 pixels a move with no button held: the first three moves
    // only count, the fourth sets the anchor, every later one scrolls 3 times k.
    for (int i = 0; i < 3; ++i)
        QTest::mouseMove(pad, QPoint(9, skid.top() + 4 + 3 * i));
    EXPECT_EQ(browser->PageMoves->iNavSkidPadMoves, 3);
    EXPECT_EQ(browser->PageMoves->iNavSkidPadAnchor, -1);
    QTest::mouseMove(pad, QPoint(9, skid.top() + 13));
    EXPECT_EQ(browser->PageMoves->iNavSkidPadAnchor, 13);
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(pad, QPoint(9, skid.top() + 13 + 3 * i));
    EXPECT_TRUE(waitFor([&] { return qRound(wb->page()->scrollPosition().y()) == 5 * 3 * k; }))
        << wb->page()->scrollPosition().y() << " != " << 5 * 3 * k;

    // Off the skid pad the count starts again.
    QTest::mouseMove(pad, QPoint(40, 30));
    EXPECT_EQ(browser->PageMoves->iNavSkidPadMoves, 0);
    EXPECT_EQ(browser->PageMoves->iNavSkidPadAnchor, -1);

    // Around the pad nothing happens to it, even to one the program placed by itself; beside it
    // the favourite bar's hover ends; farther away such a pad closes, one the user placed stays.
    const QPoint padInPage = wb->mapFromGlobal(pad->mapToGlobal(QPoint(0, 0)));
    pad->bUserHasMoved = false;
    browser->Favourites->bFavButtonsShownByHover = true;
    QTest::mouseMove(surface(), padInPage + QPoint(pad->width() + 20, 10)); // 21 pixels right of it
    EXPECT_TRUE(browser->NavPad->NavigatorPad());
    EXPECT_TRUE(browser->Favourites->bFavButtonsShownByHover);
    QTest::mouseMove(surface(), padInPage + QPoint(pad->width() + 2, 10)); // 3 pixels right of it
    EXPECT_FALSE(browser->Favourites->bFavButtonsShownByHover);
    EXPECT_TRUE(browser->NavPad->NavigatorPad());
    const QPoint far(wb->width() - 60, wb->height() - 60);
    pad->bUserHasMoved = true;
    QTest::mouseMove(surface(), far);
    EXPECT_TRUE(browser->NavPad->NavigatorPad());
    pad->bUserHasMoved = false;
    QTest::mouseMove(surface(), far + QPoint(0, 20));
    EXPECT_FALSE(browser->NavPad->NavigatorPad());
}
