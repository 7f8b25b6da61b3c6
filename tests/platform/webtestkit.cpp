/*
 * Drives real browsers against a loopback server and turns their callbacks into text that tests
 * can compare. Each browser made by the fixture gets its own log, which fills the browser's event
 * handlers and appends a line per event. The waiting helpers start an asynchronous request, then
 * run the event loop until its callback sets a local flag or the time is up. Modal scripting and
 * the offline switch are global, so they are set before each test and put back after it.
 */
#include "webtestkit.h"

#include "platform/modalseam.h"
#include "platform/webdownload.h"

#include <QCoreApplication>

#include <cstdio>

// Takes over the handler slots it assigns, replacing what was there. The handlers only record: the
// bool references passed to some of them are left untouched, so logging does not alter a
// navigation.
EventLog::EventLog(TEmbeddedWB *b)
{
    b->OnBeforeNavigate2 = [this](TEmbeddedWB *, const TWebDispatch &d, const QString &url, const QVariant &flags,
                                  const QString &, const QByteArray &post, const QString &headers, bool &) {
        lines << QStringLiteral("before|%1|%2|%3|%4|%5")
                     .arg(url, d.topLevel ? QStringLiteral("top") : QStringLiteral("frame"))
                     .arg(flags.toInt())
                     .arg(QString::fromUtf8(post), headers);
    };
    b->OnNavigateComplete2 = [this](TEmbeddedWB *, const TWebDispatch &, const QString &url) {
        lines << QStringLiteral("navcomplete|") + url;
    };
    b->OnDocumentComplete = [this](TEmbeddedWB *, const TWebDispatch &, const QString &url) {
        lines << QStringLiteral("doccomplete|") + url;
    };
    b->OnTitleChange = [this](TEmbeddedWB *, const QString &t) { lines << QStringLiteral("title|") + t; };
    b->OnStatusTextChange = [this](TEmbeddedWB *, const QString &t) { lines << QStringLiteral("status|") + t; };
    b->OnCommandStateChange = [this](TEmbeddedWB *, int command, bool enable) {
        lines << QStringLiteral("command|%1|%2").arg(command).arg(enable ? 1 : 0);
    };
    b->OnNavigateError = [this](TEmbeddedWB *, const TWebDispatch &, const QString &url, const QString &, int code,
                                bool &) { lines << QStringLiteral("error|%1|%2").arg(url).arg(code); };
    b->OnDownloadBegin = [this](TEmbeddedWB *) { lines << QStringLiteral("downloadbegin"); };
    b->OnDownloadComplete = [this](TEmbeddedWB *) { lines << QStringLiteral("downloadcomplete"); };
    b->OnSetSecureLockIcon = [this](TEmbeddedWB *, int icon) { lines << QStringLiteral("lock|%1").arg(icon); };
}

// Counts by prefix, so "download" would count both downloadbegin and downloadcomplete, while
// "title|" with its bar matches title lines only.
int EventLog::count(const QString &prefix) const
{
    return matching(prefix).size();
}

QStringList EventLog::matching(const QString &prefix) const
{
    QStringList found;
    for (const QString &l : lines) {
        if (l.startsWith(prefix))
            found << l;
    }
    return found;
}

void WebTest::SetUp()
{
    TempHomeTest::SetUp();
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    TWebProfile::SetGlobalOffline(false);
    ASSERT_TRUE(server.start());
}

void WebTest::TearDown()
{
    // Printed before the logs are cleared below. The environment variable gives the same trace for
    // a test that passes.
    if (HasFailure() || qEnvironmentVariableIsSet("CORVALON_WEB_TRACE")) {
        for (size_t i = 0; i < logs.size(); ++i)
            for (const QString &l : logs[i]->lines)
                std::printf("  browser %d: %s\n", int(i), qPrintable(l));
        for (const TestHttpServer::Request &r : server.requests())
            std::printf("  served: %s %s\n", r.method.constData(), r.target.constData());
    }
    logs.clear();
    browsers.clear();
    // Let the engine finish with the pages before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The deferred deletes were sent explicitly above because processEvents does not deliver them
    // outside a running event loop; this handles what they and the closed browsers left queued.
    QCoreApplication::processEvents();
    TWebProfile::SetGlobalOffline(false);
    ModalSeam::reset();
    TempHomeTest::TearDown();
}

// The fixture owns the browser until TearDown; the caller gets a plain pointer and must not delete
// it. Browser and log are added together, so the same index finds both. The log is attached after
// show(), so events raised by showing are not in it.
TEmbeddedWB *WebTest::newBrowser(bool show)
{
    auto b = std::make_unique<TEmbeddedWB>();
    b->resize(800, 600);
    if (show)
        b->show();
    TEmbeddedWB *raw = b.get();
    browsers.push_back(std::move(b));
    logs.push_back(std::make_unique<EventLog>(raw));
    return raw;
}

bool WebTest::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

// The counting handler is installed before Navigate, so a completion raised during that call is
// counted too, and it passes each event on to the previous handler, which keeps the log complete.
// That handler is put back before returning because the counter is a local. A refused Navigate
// returns false without waiting.
bool WebTest::load(TEmbeddedWB *b, const QString &url, int timeoutMs)
{
    int completes = 0;
    auto previous = b->OnDocumentComplete;
    b->OnDocumentComplete = [&completes, previous](TEmbeddedWB *s, const TWebDispatch &d, const QString &u) {
        ++completes;
        if (previous)
            previous(s, d, u);
    };
    const bool started = b->Navigate(url);
    const bool ok = started && waitFor([&] { return completes > 0; }, timeoutMs);
    b->OnDocumentComplete = previous;
    return ok;
}

// Without an answer in 15 seconds the result is a default-constructed snapshot.
TDocSnapshot WebTest::snapshot(TEmbeddedWB *b, const TSnapshotOptions &options)
{
    bool answered = false;
    TDocSnapshot result;
    b->RequestSnapshot(options, [&](const TDocSnapshot &s) {
        result = s;
        answered = true;
    });
    waitFor([&] { return answered; }, 15000);
    return result;
}

int WebTest::runCount(TEmbeddedWB *b, const std::function<void(TEmbeddedWB::TCountCallback)> &command)
{
    Q_UNUSED(b);
    bool answered = false;
    // Stays -2 when no answer comes within 15 seconds, and is then what the caller gets.
    int count = -2;
    command([&](int n) {
        count = n;
        answered = true;
    });
    waitFor([&] { return answered; }, 15000);
    return count;
}

QString WebTest::pageTitle(TEmbeddedWB *b)
{
    TSnapshotOptions o;
    // No parts and no frames are asked for, since only the top document's title is read; a
    // snapshot without a top document gives an empty string.
    o.parts = 0;
    o.includeFrames = false;
    const TDocSnapshot s = snapshot(b, o);
    return s.top() ? s.top()->title : QString();
}
