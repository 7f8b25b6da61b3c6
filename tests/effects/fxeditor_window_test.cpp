// The special-effects editor reached from a real main window: a double click on the picture
// tool's picture opens it modally on that picture; the picture is limited, edited, undone and
// the editor closes, leaving the window as it was.
#include "support/browserfixture.h"

#include "effects/fxeditor.h"
#include "foundation/basiccontrols.h"
#include "foundation/startupglobals.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class SpecialFXWindowTest : public BrowserWindowTest
{
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        writePrefs({});
        create();
        showAndFinishStartup();
        browser->activateWindow();
        QCoreApplication::processEvents();
        browser->Marks.bTitleBarActive = true;
    }

    // Runs `drive` on the editor once it is open (from inside its modal loop).
    void whenEditorOpens(std::function<void(TfrmSpecialFX *)> drive)
    {
        auto *poll = new QTimer(browser);
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, drive] {
            TfrmSpecialFX *editor = OpenSpecialFX();
            if (!editor || !editor->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            drive(editor);
        });
        poll->start();
    }
};

} // namespace

TEST_F(SpecialFXWindowTest, ADoubleClickOnThePictureToolsPictureEditsItInTheEditor)
{
    QImage photo(2000, 1000, QImage::Format_RGB32);
    photo.fill(qRgb(40, 120, 200));
    TImage *picStore = browser->FeaturePages.imagePicStore;
    ASSERT_NE(picStore, nullptr);
    picStore->setPicture(QPixmap::fromImage(photo));
    QCheckBox *capture = browser->PrefPages.cbClick2CapturePic;
    if (capture)
        capture->setChecked(true);

    bool driven = false;
    QSize opened;
    QRgb applied = 0, undone = 0;
    bool captureOffMeanwhile = false;
    bool markedModal = false;
    whenEditorOpens([&](TfrmSpecialFX *editor) {
        driven = true;
        opened = editor->MainPicture().size();
        captureOffMeanwhile = !capture || !capture->isChecked();
        markedModal = bOwnDialogShowing;
        const QList<QListWidgetItem *> items =
            editor->Controls().EffectsList->findItems(QStringLiteral("Negative"), Qt::MatchExactly);
        editor->Controls().EffectsList->scrollToItem(items.front());
        QTest::mouseClick(editor->Controls().EffectsList->viewport(), Qt::LeftButton, {},
                          editor->Controls().EffectsList->visualItemRect(items.front()).center());
        QTest::mouseClick(editor->Controls().btnApplyFX, Qt::LeftButton);
        applied = editor->MainPicture().pixel(5, 5);
        QTest::mouseClick(editor->Controls().btnUndoLast, Qt::LeftButton);
        undone = editor->MainPicture().pixel(5, 5);
        QTest::mouseClick(editor->Controls().btnCloseFX, Qt::LeftButton);
    });
    QTest::mouseDClick(picStore, Qt::LeftButton, {}, QPoint(3, 3));

    ASSERT_TRUE(driven) << "the double click opened no editor";
    EXPECT_EQ(opened, QSize(1280, 640));
    EXPECT_EQ(applied, qRgb(215, 135, 55));
    EXPECT_EQ(undone, qRgb(40, 120, 200));
    EXPECT_TRUE(captureOffMeanwhile);
    EXPECT_TRUE(markedModal);
    // Closed: no editor, the program no longer modal, click-to-capture back on, and the picture
    // tool's own picture untouched.
    EXPECT_EQ(OpenSpecialFX(), nullptr);
    EXPECT_FALSE(bOwnDialogShowing);
    if (capture) {
        EXPECT_TRUE(capture->isChecked());
    }
    EXPECT_EQ(picStore->Picture().size(), QSize(2000, 1000));
}
