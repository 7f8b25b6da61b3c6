// Stored page pictures in a real main window: resting on a tab shows its page docked in the
// control panel (small-window previews chosen) or in the enlarged-thumbnail form below the tab row
// (larger floating previews); a hovered history line shows its page docked; the quick cleanup's
// temporary graphics empty the visual history strip; a strip picture the pointer rests on shows its
// page large beside the strip, not right after the pointer crossed the strip's background or
// clicked a picture.
#include "support/browserpagefixture.h"

#include "favourites/historylists.h"
#include "foundation/basiccontrols.h"
#include "foundation/imgbtn.h"
#include "foundation/tabpanel.h"
#include "foundation/thumbnails.h"
#include "foundation/userfolders.h"
#include "mainwindow/floatingforms.h"
#include "mainwindow/floatingpanels.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/notifypanel.h"
#include "pictures/picturesmodule.h"
#include "platform/modalseam.h"
#include "protection/quickclean.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

class DockedThumbWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        serveNamedPages({ "one", "two" });
    }
    void TearDown() override
    {
        ModalSeam::setResponder({});
        BrowserPageTest::TearDown();
    }

    // Opens the window with page pictures on and `larger` floating previews or docked ones.
    void open(bool larger)
    {
        openWindow({ QStringLiteral("GnPgThbs=1"),
                     larger ? QStringLiteral("LgrFltgPrvs=1") : QStringLiteral("LgrFltgPrvs=0") });
        sUserThbDir = UserDataFolder(sUserName) + QStringLiteral("kvgrf/thb/");
        QDir().mkpath(sUserThbDir);
    }

    // Stores a page picture of `address`, as the thumbnail helper writes it: one colour with a
    // patterned top strip, so that the file is as large as a real page's picture (the window
    // throws away smaller ones as broken).
    void storePicture(const QString &address, const QColor &colour)
    {
        QImage picture(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
        picture.fill(colour);
        for (int y = 0; y < kPreviewHeight / 5; ++y)
            for (int x = 0; x < kPreviewWidth; ++x)
                picture.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 13 ^ y * 7) % 256, (x + y * 29) % 256));
        ASSERT_TRUE(picture.save(ThumbPicturePath(sUserThbDir, address), "JPG", 90));
    }

    // The pointer comes to rest on a tab's button.
    void restOnTab(TTabPanel *tab)
    {
        const QPoint middle(tab->width() / 2, tab->height() / 2);
        const QPoint onTab = tab->mapToGlobal(middle);
        QCursor::setPos(onTab);
        const QPointF global(onTab);
        QEnterEvent enter(QPointF(middle), global, global);
        QCoreApplication::sendEvent(tab, &enter);
        QTest::mouseMove(tab, middle);
    }

    static bool isColour(const QPixmap &picture, const QColor &colour)
    {
        if (picture.size() != QSize(kPreviewWidth, kPreviewHeight))
            return false;
        const QColor at = picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2);
        return qAbs(at.red() - colour.red()) < 16 && qAbs(at.green() - colour.green()) < 16 &&
            qAbs(at.blue() - colour.blue()) < 16;
    }

    // The control panel's docked picture.
    TImage *docked() const { return browser->ControlPanel.imageBigThumb; }

    // Waits until no page loads and the busy animation has ended: its end stops the threaded
    // timer, which would leave a docked picture half grown.
    bool waitUntilQuiet()
    {
        return waitFor([&] {
            tick();
            return !browser->Pictures->PreviewHost->AnyPageLoading() &&
                browser->MasterTimer->Ticks(&TCountdowns::iBusyAnimTicks) <= kCountdownIdle;
        });
    }
};

TEST_F(DockedThumbWebTest, ARestedTabShowsItsPageDockedThenFloating)
{
    open(false);
    ASSERT_FALSE(browser->PrefPages.rbShowLargerFloatingPreviews->isChecked());
    ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
    ASSERT_GT(openTab(QStringLiteral("/two")), 1);
    ASSERT_NE(browser->Slots.pGlobalActiveTP, tp.data());
    storePicture(url(QStringLiteral("/one")), Qt::red);
    TfrmBigThumb *form = browser->FloatingPanels->BigThumb();

    // Docked: the picture goes into the control panel and grows out of it on the threaded timer,
    // which afterwards brings the logo back.
    ASSERT_TRUE(waitUntilQuiet());
    restOnTab(tp);
    ASSERT_TRUE(waitFor([&] {
        tick();
        return isColour(docked()->Picture(), Qt::red);
    })) << "hover slot " << browser->TabStrip.iHoverTabSlot << " ticks " << browser->TabStrip.iTabThumbTicksLeft
        << " last " << browser->TabStrip.sLastHoverThumbName.toStdString() << " name "
        << browser->TabStrip.sHoverThumbName.toStdString() << " may "
        << browser->Pictures->PreviewHost->StripMayTakePictures() << " loading "
        << browser->Pictures->PreviewHost->AnyPageLoading() << " files " << QDir(sUserThbDir).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString() << " stored as " << ThumbPicturePath(sUserThbDir, url(QStringLiteral("/one"))).toStdString();
    EXPECT_TRUE(browser->Widgets.pnlHDTVThumb->isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(browser->MasterTimer->thx.bThumbHoverIdle);
    ASSERT_TRUE(waitFor(
        [&] {
            tick();
            return browser->MasterTimer->thx.bThumbHoverIdle && !isColour(docked()->Picture(), Qt::red);
        },
        30000))
        << "ticks left " << browser->Marks.iTimerTHXTicksLeft;
    EXPECT_FALSE(browser->MasterTimer->thx.Enabled());

    // Larger floating previews: the form below the tab row, centred over the window.
    browser->PrefPages.rbShowLargerFloatingPreviews->setChecked(true);
    browser->TabStrip.sLastHoverThumbName.clear(); // as when the pointer left the tab
    browser->FavButtons.iFavButtonsHoverTicks[0] = 5000; // the favourite bar shown by its hover
    restOnTab(tp);
    ASSERT_TRUE(waitFor([&] {
        tick();
        return form->isVisible() && isColour(form->imageBigThumb->Picture(), Qt::red);
    }));
    EXPECT_EQ(browser->FavButtons.iFavButtonsHoverTicks[0], -9) << "the form takes the favourite bar's place";
    const QRect frame = browser->frameGeometry();
    EXPECT_NEAR(form->x() + form->width() / 2, frame.left() + frame.width() / 2, 1);
    EXPECT_GE(form->y(), browser->mapToGlobal(QPoint(0, 0)).y() + 26);
    // It stays while the pointer rests on the tab, past the pop-out panels' auto-hide.
    for (int n = 0; n < 10; ++n) {
        QTest::qWait(100);
        tick();
    }
    EXPECT_TRUE(form->isVisible());

    // A tab whose page has no picture: the notice instead.
    form->hide();
    QFile::remove(ThumbPicturePath(sUserThbDir, url(QStringLiteral("/one"))));
    browser->TabStrip.sLastHoverThumbName.clear();
    restOnTab(tp);
    ASSERT_TRUE(waitFor([&] {
        tick();
        TNotifyPanel *notice = browser->MasterTimer->notify.pnlNotify;
        return notice && notice->isVisible() && notice->Caption().contains(QLatin1String("(Thumbnail not available)"));
    }));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(DockedThumbWebTest, AHoveredHistoryLineShowsItsPageAndTheCleanupEmptiesTheStrip)
{
    open(false);
    ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
    storePicture(url(QStringLiteral("/two")), Qt::green);

    // The visited list's line of page two, hovered in the address bar's drop-down.
    ASSERT_TRUE(waitUntilQuiet());
    QListWidget *visited = browser->FeaturePages.GFXListBoxVisited;
    visited->clear();
    const QString two = url(QStringLiteral("/two")).mid(int(qstrlen("http://")));
    visited->addItems({ two + QStringLiteral("     (Page Two)     [02/09/2010 10:00 am]") });
    while (browser->ControlPanel.btnHistoryType->Tag() != HistoryLists::Visited)
        QTest::mouseClick(browser->ControlPanel.btnHistoryType, Qt::LeftButton);
    ASSERT_TRUE(visited->isVisible());
    // The window fills the list again once page one's visit is written, and shows no picture
    // while a page still loads; a resting pointer sends no further moves. So the pointer looks
    // for page two's line each time and wanders along it until the picture shows.
    int moves = 0;
    ASSERT_TRUE(waitFor([&] {
        const QList<QListWidgetItem *> lines = visited->findItems(two, Qt::MatchStartsWith);
        if (lines.isEmpty())
            return false;
        // Sent to the list itself: under a loaded test machine the window's place on the screen
        // can lag behind its widgets', which would put the pointer on another line.
        const QPoint onLine = visited->visualItemRect(lines.first()).center() + QPoint((moves++ % 2) * 8, 0);
        QMouseEvent move(QEvent::MouseMove, QPointF(onLine), QPointF(visited->viewport()->mapToGlobal(onLine)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(visited->viewport(), &move);
        tick();
        return isColour(docked()->Picture(), Qt::green);
    })) << "last hover "
        << browser->TabStrip.sLastHoverThumbName.toStdString() << " list shown " << visited->isVisible()
        << " threaded timer " << browser->MasterTimer->thx.Enabled() << " idle "
        << browser->MasterTimer->thx.bThumbHoverIdle << " current row " << visited->currentRow() << " lines "
        << [&] {
               QStringList texts;
               for (int i = 0; i < visited->count(); ++i)
                   texts << visited->item(i)->text();
               return texts.join(QLatin1Char('|')).toStdString();
           }()
        << " pages "
        << [&] {
               QString states;
               for (int n = 1; n <= 32; ++n)
                   if (const TEmbeddedWB *wb = browser->TabSlots->Slot[n].EWB; wb && wb->HasEnginePage())
                       states += QStringLiteral(" %1:%2:%3").arg(n).arg(wb->ReadyState()).arg(wb->LocationURL());
               return states.toStdString();
           }();
    EXPECT_EQ(browser->TabStrip.sLastHoverThumbName, ChewUpURLandSpitOutThumbNameFunc(two));

    // Five pages in the strip make two rows; the cleanup of temporary graphics empties it.
    TPicturesModule &pictures = *browser->Pictures;
    for (int n = 1; n <= 5; ++n)
        pictures.VisHist.Post({ url(QStringLiteral("/p%1").arg(n)), QStringLiteral("P%1").arg(n), QString() });
    QTest::mouseClick(browser->ControlPanel.btnShowVisHist, Qt::LeftButton);
    QWidget *strip = browser->TabArea.pnlVisualHistory;
    ASSERT_TRUE(strip->isVisible());
    ASSERT_EQ(strip->height(), 88);
    auto *first = strip->findChild<QToolButton *>(QStringLiteral("SpeedButton1"));
    ASSERT_TRUE(first && first->isVisible());

    ModalSeam::setResponder([&](const ModalRequest &r) {
        ModalAnswer a;
        if (r.kind == QLatin1String("form")) {
            TfrmQuickClean *f = nullptr;
            for (TfrmQuickClean *candidate : browser->findChildren<TfrmQuickClean *>())
                f = candidate;
            if (f) {
                f->btnUncheckAll->click();
                f->cbxClearCVNTempGraphics->setChecked(true);
                f->btnCleanCheckedOnly->click();
            }
            a.result = QDialog::Rejected;
        } else {
            a.result = r.title.endsWith(QLatin1String("Confirm")) ? 6 : 1;
        }
        return a;
    });
    QAction *cleanup = browser->popupTools->findChild<QAction *>(QStringLiteral("QuickPrivacyCleanup1"));
    ASSERT_TRUE(cleanup);
    cleanup->trigger();
    ModalSeam::setResponder({});

    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(strip->height(), 44);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(first->icon().isNull());
    EXPECT_EQ(pictures.VisHist.RowsUsed(), 1);
    EXPECT_TRUE(pictures.VisHist.Button(1).url.isEmpty());
    // The strip opens empty at one row's height.
    QTest::mouseClick(browser->ControlPanel.btnShowVisHist, Qt::LeftButton);
    EXPECT_EQ(strip->height(), 44);
}

TEST_F(DockedThumbWebTest, AStripPictureShowsItsPageBesideTheStripAfterARest)
{
    open(false);
    ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
    storePicture(url(QStringLiteral("/one")), Qt::blue);
    storePicture(url(QStringLiteral("/two")), Qt::green);
    TPicturesModule &pictures = *browser->Pictures;
    pictures.VisHist.Post({ url(QStringLiteral("/one")), QStringLiteral("Page One"), QString() });
    pictures.VisHist.Post({ url(QStringLiteral("/two")), QStringLiteral("Page Two"), QString() });
    TfrmBigThumb *form = browser->FloatingPanels->BigThumb();

    // The strip opens in place of a hovered favourite bar.
    browser->FavButtons.iFavButtonsHoverTicks[0] = 5000;
    QTest::mouseClick(browser->ControlPanel.btnShowVisHist, Qt::LeftButton);
    QWidget *strip = browser->TabArea.pnlVisualHistory;
    ASSERT_TRUE(strip->isVisible());
    EXPECT_EQ(browser->FavButtons.iFavButtonsHoverTicks[0], -9);
    auto *one = strip->findChild<QToolButton *>(QStringLiteral("SpeedButton1"));
    auto *two = strip->findChild<QToolButton *>(QStringLiteral("SpeedButton2"));
    ASSERT_TRUE(one && two && two->isVisible());
    const QPoint onTwo = two->rect().center();
    const QPoint background(strip->width() - 10, 10); // where the unfilled fourth picture would be
    // The pointer moves over a widget of the strip.
    const auto moveOver = [](QWidget *w, const QPoint &local) {
        const QPoint global = w->mapToGlobal(local);
        QCursor::setPos(global);
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
    };
    // The pointer rests on the pictures until the master timer has counted the rest down.
    const auto rest = [&] {
        return waitFor([&] {
            tick();
            return browser->MasterTimer->Ticks(&TCountdowns::iThumbButtonsHoverTicks) <= 0;
        });
    };

    // Crossing the background, then the pointer must rest on the pictures for 20 ticks.
    moveOver(strip, background);
    moveOver(two, onTwo);
    EXPECT_FALSE(form->isVisible());
    ASSERT_TRUE(rest());
    moveOver(two, onTwo + QPoint(1, 0));
    ASSERT_TRUE(form->isVisible());
    EXPECT_TRUE(isColour(form->imageBigThumb->Picture(), Qt::green));
    EXPECT_EQ(form->x() + form->width() + 2, strip->mapToGlobal(QPoint(0, 0)).x()) << "just left of the strip";
    EXPECT_EQ(form->y(), browser->mapToGlobal(QPoint(0, 0)).y());

    // The background takes it away again.
    moveOver(strip, background);
    EXPECT_FALSE(form->isVisible());

    // After a click on a picture hover pictures pause, also once the pointer has rested.
    moveOver(two, onTwo);
    ASSERT_TRUE(rest());
    QTest::mouseClick(one, Qt::LeftButton);
    EXPECT_FALSE(strip->isVisible());
    pictures.btnShowVisHistClick(nullptr);
    ASSERT_TRUE(strip->isVisible());
    moveOver(two, onTwo);
    EXPECT_FALSE(form->isVisible()) << "paused after the click";
    // Crossing the background ends the pause; after a rest the picture shows.
    moveOver(strip, background);
    moveOver(two, onTwo);
    ASSERT_TRUE(rest());
    moveOver(two, onTwo + QPoint(1, 0));
    EXPECT_TRUE(form->isVisible());

    // A click on the background closes the strip.
    QTest::mouseClick(strip, Qt::LeftButton, {}, background);
    EXPECT_FALSE(strip->isVisible());
}
