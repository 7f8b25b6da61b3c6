// The user's long lists (history, popup lists, ad-blocker whitelist, download exclusion list) do
// not hold up the start: the loads' gate is closed here, keeping every list load waiting until
// the test lets it go, so the window must show its first page, and keep serving pages, while the
// lists are still being read. A look-up made before its list arrived waits for the list rather
// than answering from an empty one, and the history saved then keeps every line of the file.
#include "support/browserpagefixture.h"

#include "downloads/downloadsmodule.h"
#include "foundation/backgroundload.h"
#include "favourites/favouritesmodule.h"
#include "favourites/historylists.h"
#include "mainwindow/browsercontrols.h"
#include "protection/popuplists.h"
#include "protection/protectionmodule.h"

#include <QComboBox>
#include <QDateTime>
#include <QUrl>
#include <QListWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

namespace {

QByteArray fileBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

QStringList fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return HistoryLists::ParseListFile(f.readAll());
}

} // namespace

class StartListsTest : public BrowserPageTest
{
protected:
    // Puts a list file in the user's data folder.
    void place(const QString &name, const QByteArray &bytes)
    {
        QFile f(sUserKvdatDir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        TBackgroundLoadGate::Close();
    }
    void TearDown() override
    {
        TBackgroundLoadGate::Open();
        BrowserPageTest::TearDown();
    }
};

TEST_F(StartListsTest, TheFirstPageShowsWhileTheHistoryIsReadAndNoLineIsLost)
{
    server.page("/first", "<html><head><title>First</title></head><body>first</body></html>");
    // 200,000 lines a list, recorded today (the save keeps only recent lines), in no order.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm ap"));
    const QString day = QDateTime::currentDateTime().toString(QStringLiteral("ddd"));
    QStringList visited, chrono;
    for (int i = 0; i < 200000; ++i) {
        visited << QStringLiteral("www.site%1.example/page     (Page %1)     [%2]").arg(i).arg(stamp);
        chrono << QStringLiteral("[%1 %2]   www.site%3.example/page     (Page %3)").arg(day, stamp).arg(i);
    }
    std::mt19937 random(41);
    std::shuffle(visited.begin(), visited.end(), random);
    place(QStringLiteral("listhistvis.dt"), fileBytes(visited));
    place(QStringLiteral("listhisttyp.dt"), fileBytes(visited.mid(0, 5000)));
    place(QStringLiteral("listhistchr.dt"), fileBytes(chrono));

    writePrefs({});
    create(url(QStringLiteral("/first")));
    browser->show();
    wb = browser->TabSlots->Slot[1].EWB;
    ASSERT_NE(wb, nullptr);
    EXPECT_TRUE(waitFor([&] {
        return wb->LocationURL() == url(QStringLiteral("/first")) && wb->ReadyState() == READYSTATE_COMPLETE &&
            browser->FeaturePages.GFXListBoxChrono->count() == 1;
    })) << "the first page did not load and go into the history";
    for (int i = 0; i < 300 && browser->Run.bStartingUp; ++i)
        tick();
    EXPECT_FALSE(browser->Run.bStartingUp);
    // The files are read once the start is over (its second stage), not while the first page
    // loads.
    EXPECT_FALSE(browser->Favourites->HistoryLoad.Pending()) << "the history was read during the start";
    for (int i = 0; i < 300 && browser->Marks.iPostStartupTicksLeft != -9; ++i)
        tick();
    EXPECT_TRUE(browser->Favourites->HistoryLoad.Pending()) << "the history was not read after the start";
    EXPECT_GE(TBackgroundLoadGate::Waiting(), 1) << "the start waited for the history files";
    EXPECT_EQ(browser->FeaturePages.GFXListBoxVisited->count(), 1) << "the history arrived before it was let go";

    // The lists are saved right after they were let go: the save waits for them, so the files
    // keep every line, joined by the page visited meanwhile.
    TBackgroundLoadGate::Open();
    browser->Favourites->SaveHistoryListsToFiles(5);
    const QStringList savedVisited = fileLines(sUserKvdatDir + QStringLiteral("listhistvis.dt"));
    EXPECT_EQ(savedVisited.size(), 200001);
    QStringList sorted = visited;
    std::stable_sort(sorted.begin(), sorted.end(), HistoryLists::LineSortsBefore);
    QStringList withoutFirst = savedVisited;
    withoutFirst.erase(std::remove_if(withoutFirst.begin(), withoutFirst.end(),
                                      [](const QString &l) { return l.contains(QLatin1String("127.0.0.1")); }),
                       withoutFirst.end());
    EXPECT_EQ(withoutFirst, sorted);
    EXPECT_TRUE(std::is_sorted(savedVisited.begin(), savedVisited.end(), HistoryLists::LineSortsBefore));
    const QStringList savedChrono = fileLines(sUserKvdatDir + QStringLiteral("listhistchr.dt"));
    ASSERT_EQ(savedChrono.size(), 200001);
    EXPECT_TRUE(savedChrono.first().contains(QLatin1String("127.0.0.1"))) << "the page visited meanwhile is newest";
    EXPECT_EQ(savedChrono.mid(1), chrono);
    EXPECT_EQ(browser->FeaturePages.GFXListBoxVisited->count(), 200001);
    EXPECT_EQ(browser->FeaturePages.GFXListBoxTyped->count(), 5000);
}

TEST_F(StartListsTest, PagesLoadWhileTheBlockListsAreReadAndLookUpsWaitForThem)
{
    serveNamedPages({ "one", "two" });
    const QString page = url(QStringLiteral("/one"));
    // 100,000 entries a list; the one that names the test's page comes last.
    QStringList urls, domains, plain;
    for (int i = 0; i < 100000; ++i) {
        urls << PopupLists::MakeLine(i % 2 == 0, QStringLiteral("http://www.site%1.example/page").arg(i));
        domains << PopupLists::MakeLine(i % 2 == 0, QStringLiteral("site%1.example").arg(i));
        plain << QStringLiteral("site%1.example").arg(i);
    }
    urls << PopupLists::MakeLine(false, page);
    domains << PopupLists::MakeLine(false, QUrl(page).authority()); // the domain list names the port too
    plain << QStringLiteral("127.0.0.1");
    const struct
    {
        const char *file;
        QStringList lines;
        std::function<QComboBox *(TfrmBrowser &)> combo;
        std::function<bool(TfrmBrowser &, const QString &)> listed; // the page's entry answers
    } lists[] = {
        { "PrmPpUrl.dt", urls, [](TfrmBrowser &b) { return b.PopupPage.comboURLPops; },
          [](TfrmBrowser &b, const QString &u) {
              return b.Protection->GetURLPopupsPERMAListStatusFunc(u) == PopupLists::kBlock;
          } },
        { "PrmPpDom.dt", domains, [](TfrmBrowser &b) { return b.PopupPage.comboDomainPops; },
          [](TfrmBrowser &b, const QString &u) {
              return b.Protection->GetDomainPopupsPERMAListStatusFunc(u) == PopupLists::kBlock;
          } },
        { "abwlst.dat", plain, [](TfrmBrowser &b) { return b.FeaturePages.comboAdWhitelist; },
          [](TfrmBrowser &b, const QString &u) { return b.Protection->IsDomainOrURLOnAdblockWhitelistFunc(u); } },
        { "ExclDom.dt", plain, [](TfrmBrowser &b) { return b.FeaturePages.cmbDLMgrExcludedDomains; },
          [](TfrmBrowser &b, const QString &u) { return b.Downloads->IsDomainInTheDLMgrExclusionList(u); } },
    };
    for (const auto &l : lists)
        place(QLatin1String(l.file), PopupLists::ListFileBytes(l.lines));

    writePrefs({});
    create();
    browser->show();
    // The whole start-up, its second stage (which starts the popup and exclusion lists) too.
    for (int i = 0; i < 600 && browser->Marks.iPostStartupTicksLeft != -9; ++i)
        tick();
    EXPECT_EQ(browser->Marks.iPostStartupTicksLeft, -9) << "the second start-up stage did not run";
    browser->Run.bStartingUp = false;
    ensureSlotOne();
    for (const QString &path : { QStringLiteral("/one"), QStringLiteral("/two") }) {
        ASSERT_TRUE(browser->Navigation->Go(wb, url(path)));
        EXPECT_TRUE(waitFor([&] { return wb->LocationURL() == url(path) && wb->ReadyState() == READYSTATE_COMPLETE; }))
            << path.toStdString() << " did not load";
    }
    EXPECT_EQ(TBackgroundLoadGate::Waiting(), int(std::size(lists))) << "the start or the pages waited for the block lists";
    for (const auto &l : lists)
        EXPECT_EQ(l.combo(*browser)->count(), 0) << l.file << " arrived before it was let go";

    // Let go, and asked at once: each look-up waits for its list and finds the page's entry.
    TBackgroundLoadGate::Open();
    for (const auto &l : lists) {
        EXPECT_TRUE(l.listed(*browser, page)) << l.file << ": a look-up answered without its list";
        EXPECT_EQ(l.combo(*browser)->count(), l.lines.size()) << l.file;
    }
}
