// The rows of the Newsfeeds page as the lists draw them in a real main window: the feed manager's
// ticks (a click on one turns it) on its pale background, the headline list's status pictures,
// and the selected rows in pale red.
#include "support/browserfixture.h"
#include "support/waitfor.h"

#include "foundation/controlimages.h"
#include "foundation/imgbtn.h"
#include "foundation/memini.h"
#include "foundation/pagecontrol.h"
#include "news/feedstore.h"
#include "news/newsmodule.h"
#include "news/newsrows.h"
#include "news/newsrules.h"

#include <QApplication>
#include <QPainter>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The list's visible rows as drawn.
QImage drawn(QTreeWidget *list)
{
    return list->viewport()->grab().toImage();
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 && qAbs(a.blue() - b.blue()) < 8;
}

} // namespace

class NewsRowsWindowTest : public BrowserWindowTest
{
protected:
    void subscribe(const QString &name, bool checked)
    {
        TFeedRecord r;
        r.url = QStringLiteral("http://127.0.0.1:9/") + name;
        r.name = name;
        r.feedLine = NewsRules::ComposeFeedLine(name, r.url);
        r.updFreq = QStringLiteral("1 hour");
        ASSERT_TRUE(TFeedStore(sUserKvdatDir).Subscribe(r, true));
        if (checked)
            return;
        ASSERT_TRUE(ChangeIniFileLocked(TFeedStore(sUserKvdatDir).FeedsFile(), [&](TMemIniFile &ini) {
            return ini.WriteBool(NewsRules::FeedSectionName(r.feedLine), QStringLiteral("Checked"), false);
        }));
    }
};

TEST_F(NewsRowsWindowTest, FeedTicksStatusPicturesAndSelectionAreDrawnByTheLists)
{
    subscribe(QStringLiteral("Alpha"), true);
    subscribe(QStringLiteral("Beta"), false);
    create();
    browser->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser));
    browser->Run.bStartingUp = false;
    TNewsModule *news = browser->News.get();

    // The Newsfeeds button opens the page with the feed list.
    browser->activateWindow();
    QApplication::setActiveWindow(browser);
    ASSERT_TRUE(waitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
    QTest::mouseClick(browser->ControlPanel.btnNews, Qt::LeftButton);
    ASSERT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->ToolsFrame.tsNewsfeeds);
    QTreeWidget *feeds = news->PageControls().ListViewFeedManager;
    ASSERT_TRUE(waitFor([&] { return feeds->topLevelItemCount() == 2 && feeds->isVisible(); }));
    feeds->clearSelection();
    feeds->setCurrentItem(nullptr);

    const QImage ticked = ControlPicture(QStringLiteral("imageChecked11x11")).toImage();
    const QImage unticked = ControlPicture(QStringLiteral("imageUnChecked11x11")).toImage();
    const auto rowRect = [](QTreeWidget *list, int row) { return list->visualItemRect(list->topLevelItem(row)); };
    const auto tickAt = [&](int row) {
        const QImage image = drawn(feeds);
        const QRect tick = TNewsRowDelegate::CheckRect(rowRect(feeds, row));
        return image.copy(tick);
    };
    const auto same = [](const QImage &a, const QImage &b) {
        const QImage x = a.convertToFormat(QImage::Format_RGB32);
        const QImage y = b.convertToFormat(QImage::Format_RGB32);
        if (x.size() != y.size())
            return false;
        for (int j = 0; j < x.height(); ++j)
            for (int i = 0; i < x.width(); ++i)
                if (!near(x.pixelColor(i, j), y.pixelColor(i, j)))
                    return false;
        return true;
    };
    // Unticked pictures have transparent parts: compare with what the list draws them on.
    QImage backTicked(ticked.size(), QImage::Format_RGB32);
    backTicked.fill(QColor(254, 248, 245));
    QImage backUnticked = backTicked;
    {
        QPainter p(&backTicked);
        p.drawImage(0, 0, ticked);
        QPainter q(&backUnticked);
        q.drawImage(0, 0, unticked);
    }
    // "Alpha" ticked, "Beta" not (the list is in name order).
    ASSERT_EQ(feeds->topLevelItem(0)->text(0), QStringLiteral("Alpha"));
    QImage fresh = drawn(feeds);
    const QRect alpha = rowRect(feeds, 0);
    EXPECT_TRUE(same(tickAt(0), backTicked) || same(tickAt(0), ticked));
    EXPECT_TRUE(same(tickAt(1), backUnticked) || same(tickAt(1), unticked));
    EXPECT_TRUE(near(fresh.pixelColor(22, alpha.center().y()), QColor(254, 248, 245)));

    // A click on Beta's tick turns it on; the row is selected and drawn in pale red.
    const QRect betaTick = TNewsRowDelegate::CheckRect(rowRect(feeds, 1));
    QTest::mouseClick(feeds->viewport(), Qt::LeftButton, {}, betaTick.center());
    EXPECT_EQ(feeds->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(feeds->topLevelItem(0)->checkState(0), Qt::Checked);
    // A click on the row beside the tick only selects.
    QTest::mouseClick(feeds->viewport(), Qt::LeftButton, {}, QPoint(60, alpha.center().y()));
    EXPECT_EQ(feeds->topLevelItem(0)->checkState(0), Qt::Checked);
    ASSERT_TRUE(feeds->topLevelItem(0)->isSelected());
    fresh = drawn(feeds);
    EXPECT_TRUE(near(fresh.pixelColor(22, alpha.center().y()), QColor(253, 223, 213)));

    // Headlines: each status with its picture 2 pixels from the left; white beside it.
    QTreeWidget *headlines = news->PageControls().ListViewHeadlines;
    const char *statuses[] = { "Unread", "Read", "Saved", "Saved (Follow-up)", "Saved (High Priority)" };
    QStringList lines;
    for (const char *status : statuses) {
        NewsRules::TStory s;
        s.link = QStringLiteral("http://127.0.0.1:9/") + QLatin1String(status);
        s.status = QLatin1String(status);
        s.headline = QStringLiteral("Story ") + QLatin1String(status);
        s.fullDate = QStringLiteral("12/15/2026 10:00:00 AM");
        lines << NewsRules::StoryLine(s);
    }
    ASSERT_TRUE(news->LoadHeadlinesAndFilterNOClearFromStrListFunc(lines, QString(), false));
    headlines->clearSelection();
    ASSERT_TRUE(waitFor([&] { return headlines->isVisible() && headlines->topLevelItemCount() == 5; }));
    const QImage list = drawn(headlines);
    for (int row = 0; row < headlines->topLevelItemCount(); ++row) {
        const int index = headlines->topLevelItem(row)->data(0, TNewsRowDelegate::kRolePicture).toInt();
        const QImage picture = TNewsRowDelegate::StatusPicture(index).toImage();
        ASSERT_FALSE(picture.isNull()) << row;
        const QRect r = rowRect(headlines, row);
        const int top = r.top() + (r.height() - picture.height()) / 2;
        // The picture's solid ring, left of its centre.
        EXPECT_TRUE(near(list.pixelColor(2 + 3, top + 7), picture.pixelColor(3, 7))) << row;
        EXPECT_TRUE(near(list.pixelColor(picture.width() + 4, r.center().y()), Qt::white)) << row;
    }
}
