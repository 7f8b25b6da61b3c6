// Prints the milliseconds from a click on a page's button that opens a window to that window's
// page being loaded: in a mini browser window of the real main window, beside the same page
// opened in a new tab of that window and in a bare Qt WebEngine window that opens the page's new
// window itself. Medians of BENCH_RUNS runs (7). Not a test: no figure makes it fail.
#include "browsepopfixture.h"

#include <QElapsedTimer>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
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

    std::printf("click to loaded page, median of %d runs:\n", n);
    std::printf("  mini browser window   %8.1f ms\n", median(popMs));
    std::printf("  new tab (no click)    %8.1f ms\n", median(tabMs));
    std::printf("  bare engine window    %8.1f ms\n", median(bareMs));
    std::fflush(stdout);
}
