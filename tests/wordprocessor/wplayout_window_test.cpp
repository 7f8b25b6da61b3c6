// The word processor's page laid out in a window of normal size: every button of its two tool
// bars shows its whole caption, on a further row where the window is narrow; the margin strip
// and the ruler move the page margins in step, and an opened document keeps its own.
#include "wpwindowfixture.h"

#include "foundation/pagecontrol.h"
#include "foundation/trackbars.h"
#include "wordprocessor/wordprocessormodule.h"
#include "wordprocessor/wpdocfile.h"
#include "wordprocessor/wpruler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QToolButton>

#include <gtest/gtest.h>

class WPLayoutWindowTest : public WPWindowTest
{
protected:
    // Drags a margin slider's thumb with the mouse to `position` (0..40).
    void dragSlider(TWordProcessorModule::TMarginSide side, int position)
    {
        TCoolTracker *slider = wp->MarginSliders[size_t(side)];
        const TTrackBarLayout &l = slider->layoutState();
        const int y = slider->height() / 2;
        const QPoint from(slider->iThumbPos(), y);
        const QPoint to(l.iMinPix + (l.iMaxPix - l.iMinPix) * position / 40, y);
        QTest::mousePress(slider, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, slider->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(slider, &move);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
    }
    QString edit(TWordProcessorModule::TMarginSide side) const { return wp->MarginEdits[size_t(side)]->text(); }
    int slider(TWordProcessorModule::TMarginSide side) const { return wp->MarginSliders[size_t(side)]->iPosValue(); }
    QTextFrameFormat page() const { return wp->RichViewEdit1->document()->rootFrame()->frameFormat(); }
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

TEST_F(WPLayoutWindowTest, TheMarginStripAndTheRulerMoveThePageMarginsInStep)
{
    using M = TWordProcessorModule;
    altW();
    ASSERT_TRUE(wp->MarginSliders[M::mTop]->isVisible());
    // The first use applies the default preset: one inch all round.
    for (const M::TMarginSide side : { M::mTop, M::mBottom, M::mLeft, M::mRight }) {
        EXPECT_EQ(edit(side), QStringLiteral("1"));
        EXPECT_EQ(slider(side), 10);
    }
    EXPECT_EQ(page().topMargin(), 96);
    EXPECT_EQ(wp->comboWPDocStyle->currentIndex(), 1);

    // Top and bottom are mirrored: dragging the top slider moves both.
    dragSlider(M::mTop, 20);
    EXPECT_EQ(edit(M::mTop), QStringLiteral("1.5"));
    EXPECT_EQ(edit(M::mBottom), QStringLiteral("1.5"));
    EXPECT_EQ(slider(M::mBottom), 20);
    EXPECT_EQ(page().topMargin(), 144);
    EXPECT_EQ(page().bottomMargin(), 144);
    EXPECT_EQ(wp->comboWPDocStyle->currentIndex(), 0); // a margin moved by hand

    // Without the mirror only the dragged side moves.
    QTest::mouseClick(wp->cboxMirrorLeftAndRight, Qt::LeftButton);
    ASSERT_FALSE(wp->cboxMirrorLeftAndRight->isChecked());
    dragSlider(M::mLeft, 0);
    EXPECT_EQ(edit(M::mLeft), QStringLiteral("0.5"));
    EXPECT_EQ(edit(M::mRight), QStringLiteral("1"));
    EXPECT_EQ(page().leftMargin(), 48);
    EXPECT_EQ(page().rightMargin(), 96);
    // Checking the mirror again makes the right margin the left one.
    QTest::mouseClick(wp->cboxMirrorLeftAndRight, Qt::LeftButton);
    EXPECT_EQ(edit(M::mRight), QStringLiteral("0.5"));
    EXPECT_EQ(page().rightMargin(), 48);

    // The ruler shows, and its right marker dragged half an inch in sets that margin.
    EXPECT_FALSE(wp->RVRuler1->isVisible());
    QTest::mouseClick(wp->btnShowHideRuler, Qt::LeftButton);
    EXPECT_EQ(wp->btnShowHideRuler->text(), QStringLiteral(" Hide Ruler "));
    ASSERT_TRUE(wp->RVRuler1->isVisible());
    QApplication::processEvents();
    const QWidget *pageView = wp->RichViewEdit1->viewport();
    const int marker = wp->RVRuler1->mapFromGlobal(pageView->mapToGlobal(QPoint(pageView->width() - 48, 0))).x();
    EXPECT_NEAR(wp->RVRuler1->PageWidth(), pageView->width() / 96.0, 0.01);
    const QPoint at(marker, wp->RVRuler1->height() - 3);
    QTest::mousePress(wp->RVRuler1, Qt::LeftButton, {}, at);
    QMouseEvent move(QEvent::MouseMove, at - QPoint(48, 0), wp->RVRuler1->mapToGlobal(at - QPoint(48, 0)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(wp->RVRuler1, &move);
    QTest::mouseRelease(wp->RVRuler1, Qt::LeftButton, {}, at - QPoint(48, 0));
    EXPECT_EQ(edit(M::mRight), QStringLiteral("1"));
    EXPECT_EQ(slider(M::mRight), 10);
    EXPECT_EQ(page().rightMargin(), 96);
    QTest::mouseClick(wp->btnShowHideRuler, Qt::LeftButton);
    EXPECT_EQ(wp->btnShowHideRuler->text(), QStringLiteral(" Show Ruler "));
    EXPECT_FALSE(wp->RVRuler1->isVisible());

    // A document opened with 0.75-inch margins keeps them; the strip follows.
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Narrow margins"));
    QTextFrameFormat ff = doc.rootFrame()->frameFormat();
    ff.setLeftMargin(72);
    ff.setRightMargin(72);
    ff.setTopMargin(72);
    ff.setBottomMargin(72);
    doc.rootFrame()->setFrameFormat(ff);
    const QString path =
        QDir::temp().filePath(QStringLiteral("corvalon-margins-%1.cwp").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(WPDocFile::Save(doc, path, WPDocFile::TFormat::Native, nullptr));
    wp->RichViewEdit1->document()->setModified(false);
    ASSERT_TRUE(wp->OpenDocumentFile(path, 0));
    QFile::remove(path);
    EXPECT_EQ(page().leftMargin(), 72);
    EXPECT_EQ(page().topMargin(), 72);
    for (const M::TMarginSide side : { M::mTop, M::mBottom, M::mLeft, M::mRight }) {
        EXPECT_EQ(edit(side), QStringLiteral("0.75"));
        EXPECT_EQ(slider(side), 5);
    }
}

TEST_F(WPLayoutWindowTest, TheBusinessLetterPresetWritesTheLetterWithItsMargins)
{
    using M = TWordProcessorModule;
    altW();
    // As a person picks it from the preset list on the new, empty document: no question.
    wp->comboWPDocStyle->setCurrentIndex(5);
    emit wp->comboWPDocStyle->activated(5);
    const QString text = wp->RichViewEdit1->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Your Company Name\n(company return address)\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLocale::c().toString(QDate::currentDate(), QStringLiteral("MMMM d, yyyy"))));
    EXPECT_EQ(edit(M::mLeft), QStringLiteral("1.25"));
    EXPECT_EQ(edit(M::mRight), QStringLiteral("1.25"));
    EXPECT_EQ(edit(M::mTop), QStringLiteral("0.75"));
    EXPECT_EQ(edit(M::mBottom), QStringLiteral("1"));
    EXPECT_EQ(page().leftMargin(), 120);
    EXPECT_EQ(wp->iWPDefaultDocStyle, 5);
}
