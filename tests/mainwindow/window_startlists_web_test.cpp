// The user's long lists (history, popup lists, ad-blocker whitelist, download exclusion list) do
// not hold up the start: the loads' gate is closed here, keeping every list load waiting until
// the test lets it go, so the window must show its first page, and keep serving pages, while the
// lists are still being read. A look-up made before its list arrived waits for the list rather
// than answering from an empty one, and the history saved then keeps every line of the file.
#include "support/browserpagefixture.h"

#include "downloads/downloadsmodule.h"
#include "favourites/favouritesmodule.h"
#include "favourites/historylists.h"
#include "foundation/backgroundload.h"
#include "foundation/imgbtn.h"
#include "foundation/tabpanel.h"
#include "mainwindow/browsercontrols.h"
#include "protection/popuplists.h"
#include "protection/protectionmodule.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QUrl>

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

// The history lists go into their list boxes a slice a pass of the event loop once read; the
// tests below act while the slices are still going in (the first slice is in), through the window,
// and expect the lists as a fill left alone would make them.
class HistoryFillTest : public StartListsTest
{
protected:
    static constexpr int kLines = 12000; // more than a slice
    QStringList visited, typed, chrono; // the files' lines
    QString stamp, day;
    QString firstVisited, first; // the first page's visited and chronological lines

    void SetUp() override
    {
        StartListsTest::SetUp();
        stamp = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm ap"));
        day = QDateTime::currentDateTime().toString(QStringLiteral("ddd"));
        for (int i = 0; i < kLines; ++i) {
            visited << QStringLiteral("www.site%1.example/page     (Page %1)     [%2]").arg(i).arg(stamp);
            chrono << QStringLiteral("[%1 %2]   www.site%3.example/page     (Page %3)").arg(day, stamp).arg(i);
        }
        std::mt19937 random(7);
        std::shuffle(visited.begin(), visited.end(), random);
        typed = visited.mid(0, kLines / 2);
        place(QStringLiteral("listhistvis.dt"), fileBytes(visited));
        place(QStringLiteral("listhisttyp.dt"), fileBytes(typed));
        place(QStringLiteral("listhistchr.dt"), fileBytes(chrono));
        std::stable_sort(visited.begin(), visited.end(), HistoryLists::LineSortsBefore);
        std::stable_sort(typed.begin(), typed.end(), HistoryLists::LineSortsBefore);
    }

    // The window's first page goes into the history before the files are read; then the files
    // are read and the fill has put its first slice in.
    void startFill()
    {
        server.page("/first", "<html><head><title>First</title></head><body>first</body></html>");
        writePrefs({});
        create(url(QStringLiteral("/first")));
        browser->show();
        wb = browser->TabSlots->Slot[1].EWB;
        ASSERT_NE(wb, nullptr);
        ASSERT_TRUE(waitFor([&] {
            return wb->LocationURL() == url(QStringLiteral("/first")) && wb->ReadyState() == READYSTATE_COMPLETE &&
                browser->FeaturePages.GFXListBoxChrono->count() == 1;
        }));
        for (int i = 0; i < 600 && browser->Marks.iPostStartupTicksLeft != -9; ++i)
            tick();
        ASSERT_FALSE(browser->Run.bStartingUp);
        ASSERT_TRUE(browser->Favourites->HistoryLoad.Pending());
        ASSERT_EQ(browser->FeaturePages.GFXListBoxVisited->count(), 1);
        firstVisited = browser->FeaturePages.GFXListBoxVisited->item(0)->text();
        first = browser->FeaturePages.GFXListBoxChrono->item(0)->text();
        ASSERT_TRUE(firstVisited.contains(QLatin1String("127.0.0.1"))) << firstVisited.toStdString();
        TBackgroundLoadGate::Open();
        browser->Favourites->HistoryLoad.Wait();
        ASSERT_TRUE(browser->Favourites->HistoryFillPending());
        ASSERT_LT(browser->FeaturePages.GFXListBoxVisited->count(), kLines) << "the list went in whole";
    }

    static QStringList texts(const QListWidget *list)
    {
        QStringList t;
        for (int i = 0; i < list->count(); ++i)
            t << list->item(i)->text();
        return t;
    }
    static QStringList withLine(QStringList lines, const QString &line)
    {
        lines << line;
        std::stable_sort(lines.begin(), lines.end(), HistoryLists::LineSortsBefore);
        return lines;
    }
};

TEST_F(HistoryFillTest, PagesRecordedDuringTheFillKeepTheirPlaces)
{
    ASSERT_NO_FATAL_FAILURE(startFill());
    TFavouritesModule &favourites = *browser->Favourites;
    TTabPanel *tab = browser->TabSlots->GetTabPanelFromPanelNumFunc(1);
    ASSERT_NE(tab, nullptr);
    // A typed page of its own; a page the visited file lists, its line in the list box already;
    // one it lists whose line is still to come; the window's first page again.
    const QString inBox =
        HistoryLists::LineAddress(browser->FeaturePages.GFXListBoxVisited->item(1)->text(), HistoryLists::Visited);
    const QString toCome = HistoryLists::LineAddress(visited.last(), HistoryLists::Visited);
    ASSERT_TRUE(browser->FeaturePages.GFXListBoxVisited->findItems(toCome, Qt::MatchStartsWith).isEmpty());
    tab->Tab().bAddressTyped = true;
    favourites.RecordPageInHistoryLists(tab, QStringLiteral("http://typed.example/"), QStringLiteral("Typed"), false,
                                        false, 3);
    favourites.RecordPageInHistoryLists(tab, QStringLiteral("http://") + inBox, QStringLiteral("In"), false, false, 4);
    favourites.RecordPageInHistoryLists(tab, QStringLiteral("http://") + toCome, QStringLiteral("Later"), false, false,
                                        5);
    favourites.RecordPageInHistoryLists(tab, url(QStringLiteral("/first")), QStringLiteral("First"), false, false, 6);
    ASSERT_TRUE(favourites.HistoryFillPending()) << "the fill ended before the pages were recorded";
    ASSERT_TRUE(waitFor([&] { return !favourites.HistoryFillPending(); }));

    QListWidget *visitedBox = browser->FeaturePages.GFXListBoxVisited;
    QListWidget *typedBox = browser->FeaturePages.GFXListBoxTyped;
    QListWidget *chronoBox = browser->FeaturePages.GFXListBoxChrono;
    // Visited: the file's lines, the first page's and the typed page's, in order; a listed page
    // only gave its line the new picture.
    const QStringList shownVisited = texts(visitedBox);
    ASSERT_EQ(shownVisited.size(), kLines + 2);
    EXPECT_TRUE(std::is_sorted(shownVisited.begin(), shownVisited.end(), HistoryLists::LineSortsBefore));
    QStringList fileOnly = shownVisited;
    fileOnly.removeAll(firstVisited);
    fileOnly.erase(std::remove_if(fileOnly.begin(), fileOnly.end(),
                                  [](const QString &l) { return l.startsWith(QLatin1String("typed.example")); }),
                   fileOnly.end());
    EXPECT_EQ(fileOnly, visited);
    const auto pictureOf = [](QListWidget *list, const QString &address) {
        const auto found = list->findItems(address + QLatin1Char(' '), Qt::MatchStartsWith);
        return found.size() == 1 ? found.first()->data(HistoryLists::kPictureIndexRole).toInt() : -100;
    };
    EXPECT_EQ(pictureOf(visitedBox, inBox), 4);
    EXPECT_EQ(pictureOf(visitedBox, toCome), 5);
    EXPECT_EQ(pictureOf(visitedBox, QStringLiteral("typed.example")), 3);
    EXPECT_EQ(pictureOf(visitedBox, HistoryLists::LineAddress(firstVisited, HistoryLists::Visited)), 6);
    // Typed: the file's lines and the one typed page.
    const QStringList shownTyped = texts(typedBox);
    ASSERT_EQ(shownTyped.size(), typed.size() + 1);
    EXPECT_TRUE(std::is_sorted(shownTyped.begin(), shownTyped.end(), HistoryLists::LineSortsBefore));
    EXPECT_EQ(pictureOf(typedBox, QStringLiteral("typed.example")), 3);
    // Chronological: newest first, every recording, then the file's lines as they stand.
    const QStringList shownChrono = texts(chronoBox);
    ASSERT_EQ(shownChrono.size(), kLines + 5);
    const char *const newestFirst[] = { "127.0.0.1", "(Later)", "(In)", "typed.example" };
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(shownChrono.at(i).contains(QLatin1String(newestFirst[i]))) << i << shownChrono.at(i).toStdString();
    EXPECT_EQ(shownChrono.at(4), first);
    EXPECT_EQ(shownChrono.mid(5), chrono);
}

TEST_F(HistoryFillTest, TheAddressBarCompletesFromTheWholeListDuringTheFill)
{
    ASSERT_NO_FATAL_FAILURE(startFill());
    // A key in the address bar completes from the whole list in use (the typed list): its last
    // line is not in the list box yet.
    QListWidget *typedBox = browser->FeaturePages.GFXListBoxTyped;
    ASSERT_EQ(browser->ControlPanel.btnHistoryType->Tag(), HistoryLists::Typed);
    const QString last = HistoryLists::LineAddress(typed.last(), HistoryLists::Typed);
    ASSERT_TRUE(typedBox->findItems(last, Qt::MatchStartsWith).isEmpty());
    QLineEdit *edit = browser->ControlPanel.editAddress;
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, last);
    ASSERT_TRUE(browser->ToolsFrame.pnlURLSearch->isVisible()) << "no line completed " << last.toStdString();
    ASSERT_NE(typedBox->currentItem(), nullptr);
    EXPECT_EQ(HistoryLists::LineAddress(typedBox->currentItem()->text(), HistoryLists::Typed), last);
    EXPECT_EQ(texts(typedBox), typed);
}

TEST_F(HistoryFillTest, TheDropDownShowsTheWholeListsDuringTheFill)
{
    ASSERT_NO_FATAL_FAILURE(startFill());
    QListWidget *typedBox = browser->FeaturePages.GFXListBoxTyped;
    ASSERT_EQ(browser->ControlPanel.btnHistoryType->Tag(), HistoryLists::Typed);
    // The drop-down opened by its button shows each list whole, as the fill leaves it.
    QTest::mouseClick(browser->ControlPanel.btnOpenURLList, Qt::LeftButton);
    ASSERT_TRUE(browser->ToolsFrame.pnlURLSearch->isVisible());
    EXPECT_EQ(texts(typedBox), typed);
    QTest::mouseClick(browser->ControlPanel.btnHistoryType, Qt::LeftButton);
    QTest::mouseClick(browser->ControlPanel.btnHistoryType, Qt::LeftButton);
    ASSERT_EQ(browser->ControlPanel.btnHistoryType->Tag(), HistoryLists::Visited);
    ASSERT_TRUE(browser->FeaturePages.GFXListBoxVisited->isVisible());
    EXPECT_EQ(texts(browser->FeaturePages.GFXListBoxVisited), withLine(visited, firstVisited));
}

TEST_F(HistoryFillTest, TheHistoryButtonsMenuListsEveryPageDuringTheFill)
{
    ASSERT_NO_FATAL_FAILURE(startFill());
    ModalSeam::pushAnswer(ModalAnswer {}); // the menu is closed at once
    QTest::mouseClick(browser->ControlPanel.btnHistory, Qt::LeftButton);
    auto *menu = browser->findChild<QMenu *>(QStringLiteral("popupIEHistory"));
    ASSERT_NE(menu, nullptr);
    // One day; under it a site of each line of the file and the first page's.
    ASSERT_EQ(menu->actions().size(), 1);
    ASSERT_NE(menu->actions().first()->menu(), nullptr);
    EXPECT_EQ(menu->actions().first()->menu()->actions().size(), kLines + 1);
}

TEST_F(HistoryFillTest, ClosingTheWindowDuringTheFillSavesEveryLine)
{
    ASSERT_NO_FATAL_FAILURE(startFill());
    TImage *close = browser->TitleStrip.imageFormClose;
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(browser->Favourites->HistoryFillPending());
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    ASSERT_TRUE(waitFor([&] { return !browser->isVisible(); }, 5000)) << "the window did not close";
    EXPECT_EQ(fileLines(sUserKvdatDir + QStringLiteral("listhistvis.dt")), withLine(visited, firstVisited));
    EXPECT_EQ(fileLines(sUserKvdatDir + QStringLiteral("listhisttyp.dt")), typed);
    EXPECT_EQ(fileLines(sUserKvdatDir + QStringLiteral("listhistchr.dt")), QStringList { first } + chrono);
}
