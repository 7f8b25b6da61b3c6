// The word processor's page laid out in a window of normal size: every button of its two tool
// bars shows its whole caption, on a further row where the window is narrow.
#include "support/browserfixture.h"

#include "foundation/pagecontrol.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

class WPLayoutWindowTest : public BrowserWindowTest
{
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        writePrefs({});
        create();
        showAndFinishStartup();
        browser->ReattachApplicationMessageHook();
        browser->activateWindow();
        QApplication::setActiveWindow(browser);
        waitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 5000);
        wp = browser->WordProcessor.get();
    }
    void altW() { QTest::keyClick(browser->ControlPanel.comboUSearch, Qt::Key_W, Qt::AltModifier); }

    TWordProcessorModule *wp = nullptr;
};

TEST_F(WPLayoutWindowTest, TheToolBarButtonsShowTheirWholeCaptions)
{
    altW();
    ASSERT_TRUE(wp->RichViewEdit1->isVisible());
    browser->showNormal();
    // The normal window, and a narrow one where the bars take a further row.
    for (const int width : { 1280, 900 }) {
        browser->resize(width, 900);
        ASSERT_TRUE(waitFor([&] { return browser->width() == width; }, 3000)) << browser->width();
        QApplication::processEvents();
        int checked = 0;
        for (QWidget *bar : { static_cast<QWidget *>(wp->btnNewWPDoc->parentWidget()), wp->ToolBarWPDoc2 }) {
            for (QAbstractButton *b : bar->findChildren<QAbstractButton *>()) {
                if (!b->isVisible())
                    continue;
                ++checked;
                const std::string name = b->objectName().toStdString() + " at " + std::to_string(width);
                EXPECT_GE(b->width(), b->sizeHint().width()) << name;
                EXPECT_GE(b->height(), b->sizeHint().height()) << name;
                EXPECT_TRUE(bar->rect().contains(b->geometry())) << name;
            }
        }
        EXPECT_GT(checked, 30);
        EXPECT_GT(wp->RichViewEdit1->height(), 150);
    }
}
