#pragma once

// The main window shown, past its start-up and active, with the word processor at hand: Alt+W
// opens its page, and text is typed into its editor as the user types it.
#include "support/browserfixture.h"

#include "platform/modalseam.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QApplication>
#include <QComboBox>
#include <QTextEdit>
#include <QWindow>

class WPWindowTest : public BrowserWindowTest
{
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        writePrefs({});
        create();
        showAndFinishStartup();
        // The keys go through the application message hook, as after the second start-up stage.
        browser->ReattachApplicationMessageHook();
        browser->activateWindow();
        QApplication::setActiveWindow(browser);
        waitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 5000);
        // The application stays active from an earlier window of the same process, so that wait
        // may pass at once: the window system's answer to the show (a maximised window's size)
        // must still reach the window before a test lays anything out in it.
        waitFor([this] { return browser->geometry() == browser->windowHandle()->geometry(); }, 5000);
        wp = browser->WordProcessor.get();
    }

    // Alt+W as the user presses it.
    void altW() { QTest::keyClick(browser->ControlPanel.comboUSearch, Qt::Key_W, Qt::AltModifier); }
    QTextEdit *editor() const { return wp->RichViewEdit1; }
    void type(const QString &text)
    {
        editor()->setFocus();
        QTest::keyClicks(editor(), text);
    }

    // The dialogs and questions of one kind the test's responder was shown.
    QList<ModalRequest> requests(const char *kind) const
    {
        QList<ModalRequest> list;
        for (const ModalRequest &r : shown)
            if (r.kind == QLatin1String(kind))
                list << r;
        return list;
    }

    TWordProcessorModule *wp = nullptr;
    QList<ModalRequest> shown; // filled by the test's responder
};
