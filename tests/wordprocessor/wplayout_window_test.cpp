// The word processor's page laid out in a window of normal size: every button of its two tool
// bars shows its whole caption.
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
        wp = browser->WordProcessor.get();
    }
    void altW() { QTest::keyClick(browser->ControlPanel.comboUSearch, Qt::Key_W, Qt::AltModifier); }

    TWordProcessorModule *wp = nullptr;
};

TEST_F(WPLayoutWindowTest, TheToolBarButtonsShowTheirWholeCaptionsAtNormalWidth)
{
    browser->showNormal();
    browser->setGeometry(0, 0, 1280, 900);
    altW();
    ASSERT_TRUE(waitFor([&] { return wp->RichViewEdit1->isVisible() && browser->width() <= 1280; }));
    QApplication::processEvents();
    browser->grab().save(QStringLiteral("/tmp/wp_layout.png"));
    int checked = 0;
    for (QWidget *bar : { static_cast<QWidget *>(wp->btnNewWPDoc->parentWidget()), wp->ToolBarWPDoc2 }) {
        for (QAbstractButton *b : bar->findChildren<QAbstractButton *>()) {
            if (!b->isVisible())
                continue;
            ++checked;
            const QSize hint = b->sizeHint();
            EXPECT_GE(b->width(), hint.width()) << b->objectName().toStdString();
            EXPECT_GE(b->height(), hint.height()) << b->objectName().toStdString();
            EXPECT_LE(b->geometry().right(), bar->width()) << b->objectName().toStdString();
        }
    }
    EXPECT_GT(checked, 30);
}
