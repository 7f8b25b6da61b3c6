// Prints the milliseconds from a click on a page's button that opens a window to that window's
// page being loaded: in a mini browser window of the real main window, beside the same page
// opened in a new tab of that window and in a bare Qt WebEngine window that opens the page's new
// window itself. Then a link opened in a new tab, by a click on a link that names a new window
// (target=_blank) and by the middle button: from the click to the new tab's page loaded, in the
// main window and in a bare Qt WebEngine window that opens the link in a new view of its tabs.
// Medians of BENCH_RUNS runs (7), the range beside them, and the processor time the program's
// main thread spent from the click to the page. Not a test: no figure makes it fail.
#include "browsepopfixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

int runs()
{
    const int n = qEnvironmentVariableIntValue("BENCH_RUNS");
    return n > 0 ? n : 7;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double lowest(const std::vector<double> &v)
{
    return v.empty() ? -1 : *std::min_element(v.begin(), v.end());
}

double highest(const std::vector<double> &v)
{
    return v.empty() ? -1 : *std::max_element(v.begin(), v.end());
}

// Processor time of the calling thread (the window's), in milliseconds.
double threadCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct TSeries
{
    std::vector<double> ms;
    std::vector<double> cpu;
    void print(const char *label) const
    {
        std::printf("  %-34s %8.1f ms (%.1f to %.1f), main thread %6.1f ms\n", label, median(ms), lowest(ms),
                    highest(ms), median(cpu));
    }
};

// A link filling the top-left corner of the page.
QByteArray linkPage(const QByteArray &href, const QByteArray &target)
{
    return "<a href=\"" + href + "\"" + (target.isEmpty() ? QByteArray() : " target=\"" + target + "\"") +
        " style=\"display:block;width:400px;height:200px\">the link</a>";
}

// Lets the event loop run in small steps until `done` holds; FALSE after 30 s.
bool poll(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 30000)
            return false;
        QTest::qWait(2);
    }
    return true;
}

} // namespace

class BrowsePopBench : public BrowsePopWebTest
{
};

TEST_F(BrowsePopBench, ClickToLoadedPopupBesideANewTabAndABareWindow)
{
    const int n = runs();
    std::vector<double> popMs;
    std::vector<double> tabMs;
    std::vector<double> bareMs;

    // The mini browser window: the source tab's button opens it.
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(loadSource(QStringLiteral("/opener")));
        QWidget *input = sourceWB()->focusProxy() ? sourceWB()->focusProxy() : sourceWB();
        QTest::mouseMove(input, QPoint(40, 40));
        QTest::qWait(150);
        const QString url = server.url(QStringLiteral("/popped")).toString();
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(40, 40));
        TfrmBrowsePop *shown = nullptr;
        ASSERT_TRUE(poll([&] {
            for (TfrmBrowsePop *p : pops())
                if (p->isVisible() && p->WB->LocationURL() == url && p->WB->ReadyState() == READYSTATE_COMPLETE)
                    shown = p;
            return shown != nullptr;
        }));
        popMs.push_back(double(t.nsecsElapsed()) / 1e6);
        shown->close();
        ASSERT_TRUE(waitFor([&] { return pops().isEmpty(); }));
    }

    // The same page in a new tab of the window.
    for (int i = 0; i < n; ++i) {
        const int slot = slots_->GetNextAvailablePanel();
        ASSERT_GT(slot, 0);
        const QString url = server.url(QStringLiteral("/popped?tab=%1").arg(i)).toString();
        QElapsedTimer t;
        t.start();
        slots_->CreateNextWBandNavIt(browser->Slots.iActiveLayer, slot, 0, false, QString(), true, url, QString(),
                                     QString(), QString(), QString(), false, 0, false, false);
        ASSERT_TRUE(poll([&] {
            TEmbeddedWB *w = slots_->Slot[slot].EWB;
            return w && w->LocationURL() == url && w->ReadyState() == READYSTATE_COMPLETE;
        }));
        tabMs.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    // A bare engine window whose page opens the new window in a view of its own.
    for (int i = 0; i < n; ++i) {
        QWebEngineView opener;
        opener.resize(800, 600);
        std::unique_ptr<QWebEngineView> popup;
        bool popupLoaded = false;
        QObject::connect(opener.page(), &QWebEnginePage::newWindowRequested, &opener,
                         [&](QWebEngineNewWindowRequest &request) {
                             popup = std::make_unique<QWebEngineView>();
                             QObject::connect(popup->page(), &QWebEnginePage::loadFinished, popup.get(),
                                              [&](bool ok) { popupLoaded = popupLoaded || ok; });
                             popup->resize(request.requestedGeometry().size().expandedTo(QSize(100, 100)));
                             request.openIn(popup->page());
                             popup->show();
                         });
        bool openerLoaded = false;
        QObject::connect(opener.page(), &QWebEnginePage::loadFinished, &opener, [&](bool ok) { openerLoaded = ok; });
        opener.load(server.url(QStringLiteral("/opener")));
        opener.show();
        ASSERT_TRUE(poll([&] { return openerLoaded; }));
        QWidget *input = opener.focusProxy() ? opener.focusProxy() : &opener;
        QTest::mouseMove(input, QPoint(40, 40));
        QTest::qWait(150);
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(40, 40));
        ASSERT_TRUE(poll([&] { return popupLoaded; }));
        bareMs.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    std::printf("click to loaded page, %d runs (median, range):\n", n);
    std::printf("  mini browser window   %8.1f ms (%.1f to %.1f)\n", median(popMs), lowest(popMs), highest(popMs));
    std::printf("  new tab (no click)    %8.1f ms (%.1f to %.1f)\n", median(tabMs), lowest(tabMs), highest(tabMs));
    std::printf("  bare engine window    %8.1f ms (%.1f to %.1f)\n", median(bareMs), lowest(bareMs), highest(bareMs));
    if (!popMs.empty() && !bareMs.empty())
        std::printf("  ratio: mini browser window %.2f\n", median(popMs) / median(bareMs));
    std::fflush(stdout);
}

TEST_F(BrowsePopBench, LinkInANewTabBesideABareWindowsNewView)
{
    const int n = runs();
    // Each run opens an address of its own, in both windows, so that no run finds its page in a
    // cache: the main window and the bare window keep their pages in profiles of their own.
    const auto linked = [](bool middle, int i) {
        return (middle ? QStringLiteral("/linked-middle%1") : QStringLiteral("/linked-blank%1")).arg(i);
    };
    const auto sourceOf = [](bool middle, int i) {
        return (middle ? QStringLiteral("/plainlink%1") : QStringLiteral("/blanklink%1")).arg(i);
    };
    for (int i = 0; i < n; ++i)
        for (const bool middle : { false, true }) {
            server.page(linked(middle, i).toUtf8(), titled("Linked", "linked page"));
            server.page(sourceOf(middle, i).toUtf8(),
                        titled("Source", linkPage(linked(middle, i).toUtf8(), middle ? QByteArray() : "_blank")));
        }
    TSeries blankTab;
    TSeries middleTab;
    TSeries bareBlank;
    TSeries bareMiddle;

    // The main window: a click on a target=_blank link, or the middle button on a plain link.
    const auto mainWindowRun = [&](bool middle, int i) {
        // The window the user clicks in is the active one.
        QApplication::setActiveWindow(sourceWB()->window());
        ASSERT_TRUE(loadSource(sourceOf(middle, i)));
        QWidget *input = sourceWB()->focusProxy() ? sourceWB()->focusProxy() : sourceWB();
        QTest::mouseMove(input, QPoint(40, 40));
        QTest::qWait(150);
        const QString url = server.url(linked(middle, i)).toString();
        QElapsedTimer t;
        t.start();
        const double cpu0 = threadCpuMs();
        QTest::mouseClick(input, middle ? Qt::MiddleButton : Qt::LeftButton, {}, QPoint(40, 40));
        TEmbeddedWB *made = nullptr;
        ASSERT_TRUE(poll([&] {
            for (int slot = 1; slot <= TTabSlotsModule::kSlotCount; ++slot)
                if (TEmbeddedWB *w = slots_->Slot[slot].EWB;
                    w && slot != source && w->LocationURL() == url && w->ReadyState() == READYSTATE_COMPLETE)
                    made = w;
            return made != nullptr;
        })) << "no tab of " << qPrintable(url) << ", mini browser windows " << pops().size() << ", next slot "
               << slots_->GetNextAvailablePanel() << ", source at " << qPrintable(sourceWB()->LocationURL()) << ", tabs at " << [&] {
                   QStringList at;
                   for (int slot = 1; slot <= TTabSlotsModule::kSlotCount; ++slot)
                       if (TEmbeddedWB *w = slots_->Slot[slot].EWB)
                           at << QString::number(slot) + QLatin1Char('=') + w->LocationURL() + QLatin1Char('/') +
                                   QString::number(w->ReadyState());
                   return at.join(QLatin1Char(' ')).toStdString();
               }();
        TSeries &series = middle ? middleTab : blankTab;
        series.ms.push_back(double(t.nsecsElapsed()) / 1e6);
        series.cpu.push_back(threadCpuMs() - cpu0);
        // The source tab is in front for the next run.
        slots_->MakeTabActiveTabAndSetiActivePageNDX(browser->Slots.iActiveLayer, source, false);
        QTest::qWait(100);
    };

    // A bare engine window of tabs: the page's new window is a new view in a tab of its own, in
    // front when the engine asks for a tab in front.
    QTabWidget tabs;
    tabs.resize(1000, 700);
    auto *opener = new QWebEngineView(&tabs);
    tabs.addTab(opener, QStringLiteral("source"));
    std::vector<QWebEngineView *> views;
    bool viewLoaded = false;
    QObject::connect(opener->page(), &QWebEnginePage::newWindowRequested, &tabs,
                     [&](QWebEngineNewWindowRequest &request) {
                         auto *view = new QWebEngineView(&tabs);
                         views.push_back(view);
                         QObject::connect(view->page(), &QWebEnginePage::loadFinished, view,
                                          [&](bool ok) { viewLoaded = viewLoaded || ok; });
                         tabs.addTab(view, QStringLiteral("new"));
                         if (request.destination() == QWebEngineNewWindowRequest::InNewTab)
                             tabs.setCurrentWidget(view);
                         request.openIn(view->page());
                     });
    bool openerLoaded = false;
    QObject::connect(opener->page(), &QWebEnginePage::loadFinished, &tabs, [&](bool ok) { openerLoaded = ok; });
    const auto bareRun = [&](bool middle, int i) {
        QApplication::setActiveWindow(&tabs);
        openerLoaded = false;
        tabs.setCurrentWidget(opener);
        opener->load(server.url(sourceOf(middle, i)));
        ASSERT_TRUE(poll([&] { return openerLoaded; }));
        QWidget *input = opener->focusProxy() ? opener->focusProxy() : opener;
        QTest::mouseMove(input, QPoint(40, 40));
        QTest::qWait(150);
        viewLoaded = false;
        QElapsedTimer t;
        t.start();
        const double cpu0 = threadCpuMs();
        QTest::mouseClick(input, middle ? Qt::MiddleButton : Qt::LeftButton, {}, QPoint(40, 40));
        ASSERT_TRUE(poll([&] { return viewLoaded; }));
        TSeries &series = middle ? bareMiddle : bareBlank;
        series.ms.push_back(double(t.nsecsElapsed()) / 1e6);
        series.cpu.push_back(threadCpuMs() - cpu0);
        QTest::qWait(100);
    };

    // By turns: each run takes the two windows in the other order than the run before.
    tabs.show();
    for (int i = 0; i < n; ++i)
        for (const bool middle : { false, true }) {
            if ((i + int(middle)) % 2 == 0) {
                mainWindowRun(middle, i);
                bareRun(middle, i);
            } else {
                bareRun(middle, i);
                mainWindowRun(middle, i);
            }
        }
    for (QWebEngineView *view : views)
        delete view;
    delete opener;

    std::printf("click on a link to its new tab's page loaded, %d runs by turns (median, range):\n", n);
    blankTab.print("target=_blank, main window");
    bareBlank.print("target=_blank, bare engine window");
    middleTab.print("middle button, main window");
    bareMiddle.print("middle button, bare engine window");
    if (!blankTab.ms.empty() && !bareBlank.ms.empty() && !middleTab.ms.empty() && !bareMiddle.ms.empty())
        std::printf("  ratios: target=_blank %.2f, middle button %.2f\n", median(blankTab.ms) / median(bareBlank.ms),
                    median(middleTab.ms) / median(bareMiddle.ms));
    std::fflush(stdout);
}
