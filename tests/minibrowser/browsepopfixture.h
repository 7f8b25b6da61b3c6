// The fixture of the mini browser window's web tests: a real main window and engine, a source
// tab, and the loopback server with a page that opens a window when its button is clicked.
#pragma once

#include "httpserver.h"
#include "support/browserfixture.h"

#include "foundation/mastertimerport.h"
#include "minibrowser/browsepop.h"
#include "minibrowser/minibrowsermodule.h"
#include "navigation/navigationmodule.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"

#include <QTest>

inline QByteArray titled(const QByteArray &title, const QByteArray &body = QByteArray())
{
    return "<html><head><title>" + title + "</title></head><body style=\"margin:0\">" + body + "</body></html>";
}

// A button filling the top-left corner of the page that opens `script`'s window when clicked.
inline QByteArray opener(const QByteArray &script)
{
    return "<button onclick=\"" + script + "\" style=\"width:400px;height:200px\">open</button>";
}

class BrowsePopWebTest : public BrowserWindowTest
{
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        ASSERT_TRUE(server.start());
        server.page("/opener", titled("Source", opener("window.open('/popped', '', 'width=400,height=300')")));
        server.page("/popped", titled("Popped", "popup page"));
        // A page that opens a window of its own a moment after it loaded, without any click.
        server.page("/timer",
                    titled("Timer",
                           "<script>setTimeout(function () { window.open('/second', '', "
                           "'width=300,height=200'); }, 300);</script>timer page"));
        server.page("/second", titled("Second", "second popup"));
        writePrefs({ QStringLiteral("mXdOneX=0"), QStringLiteral("iTPonExi=0"), QStringLiteral("iLFonExi=0"),
                     QStringLiteral("iWDonExi=1000"), QStringLiteral("iHTonExi=700") });
        create();
        showAndFinishStartup();
        slots_ = browser->TabSlots.get();
        source = slots_->iActivePanelNum;
        ASSERT_GT(source, 0);
    }

    TEmbeddedWB *sourceWB() const { return slots_->Slot[source].EWB; }

    bool loadSource(const QString &path)
    {
        const QString url = server.url(path).toString();
        if (!browser->Navigation->Go(sourceWB(), url))
            return false;
        return waitFor(
            [&] { return sourceWB()->LocationURL() == url && sourceWB()->ReadyState() == READYSTATE_COMPLETE; });
    }

    // A click as a person makes it on a browser's page.
    static void clickAt(TEmbeddedWB *wb, QPoint pos)
    {
        QWidget *input = wb->focusProxy() ? wb->focusProxy() : wb;
        QTest::mouseMove(input, pos);
        QTest::qWait(150);
        QTest::mouseClick(input, Qt::LeftButton, {}, pos);
    }

    QList<TfrmBrowsePop *> pops() const { return browser->MiniBrowser->BrowsePops(); }

    // The mini browser window showing `path`, once its page is complete.
    TfrmBrowsePop *waitForPop(const QString &path)
    {
        const QString url = server.url(path).toString();
        TfrmBrowsePop *found = nullptr;
        waitFor([&] {
            for (TfrmBrowsePop *p : pops())
                if (p->isVisible() && p->WB->LocationURL() == url && p->WB->ReadyState() == READYSTATE_COMPLETE)
                    found = p;
            return found != nullptr;
        });
        return found;
    }

    // Opens /popped in a mini browser window from the source tab, by a click.
    TfrmBrowsePop *openPop()
    {
        if (!loadSource(QStringLiteral("/opener")))
            return nullptr;
        clickAt(sourceWB(), QPoint(40, 40));
        return waitForPop(QStringLiteral("/popped"));
    }

    TestHttpServer server;
    TTabSlotsModule *slots_ = nullptr;
    int source = 0;
};
