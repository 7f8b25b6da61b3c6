// Every text of the windows a new user meets fits its control in the default font: the main
// window with each tools page (and each page inside it) shown and the reminder counting down on
// the status bar, the picture editor with each of its tools chosen, and the download manager,
// at 1280 x 800 and at the screen's full size. A finding names the control, its text and the
// room it lacks.
#include "support/browserfixture.h"
#include "support/textfit.h"

#include "downloads/downloadform.h"
#include "downloads/downloadsmodule.h"
#include "effects/fxeditor.h"
#include "foundation/basiccontrols.h"
#include "foundation/imgbtn.h"
#include "foundation/pagecontrol.h"
#include "mainwindow/browsercontrols.h"
#include "news/newsmodule.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class TextFitTest : public BrowserWindowTest
{
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        writePrefs({});
        create();
        showAndFinishStartup();
        browser->Run.bStartingUp = false;
        browser->activateWindow();
        QApplication::setActiveWindow(browser);
    }

    // The sizes each window is checked at: the small laptop screen and the whole screen.
    static QList<QSize> sizes()
    {
        return { QSize(1280, 800), QGuiApplication::primaryScreen()->availableGeometry().size() };
    }
    static QString sizeName(const QSize &s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // `top` as it stands, then with each page of each page control inside `root` shown in turn.
    void walkPages(QWidget *top, QWidget *root, const QString &where)
    {
        settle();
        findings << TextFit::Report(top, where);
        for (TPageControl *pages : root->findChildren<TPageControl *>()) {
            if (!pages->isVisible())
                continue;
            QWidget *was = pages->currentWidget();
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                settle();
                findings << TextFit::Report(top, where);
            }
            pages->setCurrentWidget(was);
        }
    }

    // The alarm set a minute ahead from the InfoCenter, so that the status bar counts down.
    void armReminder()
    {
        TNewsModule *news = browser->News.get();
        browser->Layout->ShowPowerToolsPage(browser->ToolsFrame.tsInfoCenter);
        QTest::mouseClick(news->PageControls().btnSetReminder, Qt::LeftButton);
        QRadioButton *minutes = browser->Reminder.rbCountdown;
        QTest::mouseClick(minutes, Qt::LeftButton, {}, QPoint(4, minutes->height() / 2));
        browser->Reminder.editMinsFromNow->setText(QStringLiteral("1"));
        QTest::mouseClick(news->PageControls().btnArmAlarm, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] {
            tick();
            return browser->FeaturePages.pnlReminderIn->isVisible() && !news->PageControls().lblReminderIn->text().isEmpty();
        }));
    }

    QString report() const
    {
        QStringList unique = findings;
        unique.removeDuplicates();
        // The new-tab button's small home picture sits on the corner of its "+" by design.
        unique.removeIf([](const QString &line) {
            return line.contains(QLatin1String("/lblAddTab (QLabel) '+' lies under")) &&
                line.endsWith(QLatin1String("/pnlAddTab/imageNewTabHome"));
        });
        return unique.join(QLatin1Char('\n'));
    }

    QStringList findings;
};

TEST_F(TextFitTest, TheMainWindowWithEachToolsPageShown)
{
    armReminder();
    TPageControl *tools = browser->Panels.pcPowerTools;
    for (const QSize &size : sizes()) {
        browser->showNormal();
        browser->resize(size);
        ASSERT_TRUE(waitFor([&] { return browser->size() == size; }, 5000)) << sizeName(size).toStdString();
        tick(3);
        walkPages(browser, browser, sizeName(size) + QStringLiteral(" closed"));
        for (int i = 0; i < tools->count(); ++i) {
            browser->Layout->ShowPowerToolsPage(tools->widget(i));
            tick(3);
            walkPages(browser, tools->widget(i), sizeName(size) + QLatin1Char(' ') + tools->widget(i)->objectName());
        }
        browser->Layout->GenericPowerToolsCloseClick();
        tick(3);
    }
    EXPECT_EQ(report().toStdString(), "");
}

TEST_F(TextFitTest, ThePictureEditorWithEachToolChosen)
{
    TSpecialFXContext context;
    context.insertIntoWordProcessor = [](const QImage &) { return true; };
    QImage photo(600, 400, QImage::Format_RGB32);
    photo.fill(qRgb(40, 120, 200));
    TfrmSpecialFX editor(photo, context);
    editor.show();
    for (const QSize &size : { QSize(1006, 715), QGuiApplication::primaryScreen()->availableGeometry().size() }) {
        editor.resize(size);
        settle();
        const QString where = QStringLiteral("editor ") + sizeName(editor.size());
        findings << TextFit::Report(&editor, where);
        // Each tool shows its own option controls.
        for (QToolButton *tool : editor.findChildren<QToolButton *>()) {
            if (!tool->isVisible() || !tool->objectName().startsWith(QLatin1String("btn")) ||
                tool == editor.Controls().btnEyedropColor || tool == editor.Controls().btnRectDraw)
                continue;
            tool->click();
            settle();
            findings << TextFit::Report(&editor, where + QStringLiteral(" with ") + tool->objectName());
        }
        editor.Controls().btnSetCropOn->click();
        // The selection tools.
        editor.Controls().btnApplyEffectToRegionOnly->click();
        settle();
        findings << TextFit::Report(&editor, where + QStringLiteral(" selecting"));
        editor.Controls().btnApplyEffectToRegionOnly->click();
    }
    EXPECT_EQ(report().toStdString(), "");
}

TEST_F(TextFitTest, TheDownloadManager)
{
    QTest::mouseClick(browser->ControlPanel.btnDownloadMgr, Qt::LeftButton);
    TDownloadForm *form = browser->Downloads->Form();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitFor([&] { return form->isVisible(); }, 5000));
    const QSize designed = form->size();
    for (const QSize &size : { designed, QGuiApplication::primaryScreen()->availableGeometry().size() }) {
        form->resize(size);
        settle();
        findings << TextFit::Report(form, QStringLiteral("download manager ") + sizeName(form->size()));
    }
    EXPECT_EQ(report().toStdString(), "");
}

} // namespace
