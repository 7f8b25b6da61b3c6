#pragma once

// Shared pieces of the web tests: a fixture with a loopback server and browsers, and a recorder
// of a browser's events.
#include "httpserver.h"
#include "testenv.h"

#include "platform/webbrowser.h"
#include "platform/webprofile.h"

#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

// Records a browser's events as lines "event|argument|...".
class EventLog
{
public:
    explicit EventLog(TEmbeddedWB *b);
    QStringList lines;
    int count(const QString &prefix) const;
    QStringList matching(const QString &prefix) const;
    void clear() { lines.clear(); }
};

class WebTest : public TempHomeTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A browser of the test, shown in an offscreen window of 800 x 600 unless `show` is false.
    TEmbeddedWB *newBrowser(bool show = true);
    // Navigates and waits for the top document's completion.
    bool load(TEmbeddedWB *b, const QString &url, int timeoutMs = 20000);
    // Waits until `done` holds, letting the event loop run.
    static bool waitFor(const std::function<bool()> &done, int timeoutMs = 20000);
    TDocSnapshot snapshot(TEmbeddedWB *b, const TSnapshotOptions &options = TSnapshotOptions());
    int runCount(TEmbeddedWB *b, const std::function<void(TEmbeddedWB::TCountCallback)> &command);
    QString pageTitle(TEmbeddedWB *b);

    TestHttpServer server;
    std::vector<std::unique_ptr<TEmbeddedWB>> browsers;
    std::vector<std::unique_ptr<EventLog>> logs;
};
