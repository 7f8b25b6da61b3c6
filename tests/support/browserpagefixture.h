#pragma once

// A main window whose first tab (slot 1) shows pages of a loopback server: the window is
// created from the test's uprf.ini, shown and past its start-up, and slot 1 is the active tab.
#include "httpserver.h"
#include "support/browserfixture.h"

#include "foundation/ellipsislabel.h"
#include "foundation/tabpanel.h"
#include "navigation/navigationmodule.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

#include <functional>
#include <initializer_list>

class BrowserPageTest : public BrowserWindowTest
{
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        ASSERT_TRUE(server.start());
    }

    // Writes the given [prf] lines, creates and shows the window and ends its start-up.
    void openWindow(const QStringList &prefs = {})
    {
        writePrefs(prefs);
        create();
        browser->show();
        for (int i = 0; i < 300 && browser->Run.bStartingUp; ++i)
            tick();
        browser->Run.bStartingUp = false;
        ensureSlotOne();
        // The keys, wheel and clicks go through the application message hook, as after the
        // second start-up stage.
        browser->ReattachApplicationMessageHook();
    }

    // Makes slot 1 the active tab: the one the window made, or one made here with its browser's
    // events bound to the page-event handlers.
    void ensureSlotOne()
    {
        TTabSlotsModule &tabSlots = *browser->TabSlots;
        wb = tabSlots.Slot[1].EWB;
        tp = browser->Slots.TP[1];
        if (!wb || !tp) {
            tp = new TTabPanel(browser, &browser->Slots.Tab[1]);
            tp->Tab().iSlot = 1;
            tp->Tab().iLayer = 1;
            tp->Tab().iTabIndex = 0;
            tp->Tab().iTrustLevel = 3;
            browser->Slots.TP[1] = tp;
            wb = new TEmbeddedWB(browser);
            wb->Tag = 1;
            wb->resize(800, 600);
            wb->show();
            tabSlots.Slot[1].EWB = wb;
            tabSlots.BindPageEvents(wb);
        }
        tabSlots.iActivePanelNum = 1;
        browser->Slots.pGlobalActiveTP = tp;
        browser->Slots.pGlobalActiveTabsWB = wb;
        browser->Slots.iLayerTabCount[1] = qMax(1, browser->Slots.iLayerTabCount[1]);
    }

    // Serves "/one", "/two", ... as pages titled "Page One", "Page Two", ...
    void serveNamedPages(std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            const QByteArray title = "Page " + QByteArray(name).left(1).toUpper() + QByteArray(name).mid(1);
            server.page(QByteArray("/") + name,
                        "<html><head><title>" + title + "</title></head><body>" + name + "</body></html>");
        }
    }

    QString url(const QString &path) const { return server.url(path).toString(); }

    // Slot 1 has completed `address` and its tab shows `caption`.
    bool shows(const QString &address, const QString &caption)
    {
        return waitFor([&] {
            return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == address &&
                tp->TitleLabel->Caption() == caption;
        });
    }

    // Loads a served page in slot 1 through the navigation entry and waits until it shows.
    bool load(const QString &path, const QString &caption)
    {
        const QString address = url(path);
        return browser->Navigation->Go(wb, address) && shows(address, caption);
    }

    // Opens a served page in the next free slot of the active layer, activated; with `wait`,
    // until it loaded. The slot, or 0 when none is free or the page did not load.
    int openTab(const QString &path, bool wait = true)
    {
        TTabSlotsModule &tabSlots = *browser->TabSlots;
        const int n = tabSlots.GetNextAvailablePanel();
        if (n == 0)
            return 0;
        tabSlots.CreateNextWBandNavIt(browser->Slots.iActiveLayer, n, 0, false, QString(), true, url(path), QString(),
                                      QString(), QString(), QString(), false, 0, false, false);
        if (!wait)
            return n;
        const bool ok = waitFor([&] {
            TEmbeddedWB *w = tabSlots.Slot[n].EWB;
            return w && w->LocationURL() == url(path) && w->ReadyState() == READYSTATE_COMPLETE;
        });
        return ok ? n : 0;
    }

    // The result of a script run in slot 1's page, once the page answered.
    QVariant runScript(const QString &script)
    {
        QVariant result;
        bool done = false;
        wb->page()->runJavaScript(script, [&](const QVariant &v) {
            result = v;
            done = true;
        });
        waitFor([&] { return done; });
        return result;
    }

    // The widget of the active page's view that takes the mouse.
    QWidget *surface() const { return wb->focusProxy() ? wb->focusProxy() : wb.data(); }

    // Rests the pointer at `at` on the page: the page reports the element there, and a second
    // move beside it makes the window look it up. With `withCursor` the screen's pointer goes
    // there too. FALSE when the page never reported the element.
    bool restPointerAt(const QPoint &at, bool withCursor = false)
    {
        if (withCursor)
            QCursor::setPos(surface()->mapToGlobal(at));
        QTest::mouseMove(surface(), at);
        const bool reported = waitFor([&] {
            const TPointerInfo info = wb->ElementUnderPointer();
            return info.valid && (info.pos - at).manhattanLength() <= 1;
        });
        if (withCursor)
            QCursor::setPos(surface()->mapToGlobal(at + QPoint(8, 0)));
        QTest::mouseMove(surface(), at + QPoint(8, 0));
        return reported;
    }

    // Rests the pointer on `at` until the window records `link` as the link under it. Every move
    // is looked up (a page's address sets its own spacing of look-ups). A document that arrives
    // just after the move takes the element under the pointer with the old one; the pointer then
    // comes to rest again, as a hand would move it again.
    bool restOnLink(const QPoint &at, const QString &link)
    {
        browser->Navigation->iPageMouseMoveIntervalMs = -1;
        const auto recorded = [&] {
            tick();
            return browser->Navigation->sHRefUnderMouse == link;
        };
        for (int round = 0; round < 3; ++round)
            if (restPointerAt(at, true) && waitFor(recorded, 6000))
                return true;
        return false;
    }

    // The position of a slot's tab on its layer, -1 when the slot has no tab.
    int position(int slot) const { return browser->Slots.TP[slot] ? browser->Slots.Tab[slot].iTabIndex : -1; }

    TestHttpServer server;
    QPointer<TEmbeddedWB> wb;
    QPointer<TTabPanel> tp;
};
