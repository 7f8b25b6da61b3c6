// The screen capture tool's capture windows and the Picture Tool's " available " notices, in a
// real window over a loopback page: Ctrl+Alt+C, the capture-size dialog and the fixed-size box,
// a dragged rectangle, cancelling both; the notices beside the click-to-capture choices while the
// pointer rests on a page picture; the tools area put away during a capture; the page's content
// against its scroll-bar bands.
#include "placecoded.h"
#include "picturepagetest.h"

#include "foundation/memini.h"
#include "foundation/pagecontrol.h"
#include "mainwindow/browserframe.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/pagemoves.h"
#include "mainwindow/windowlayout.h"
#include "pictures/capturewindows.h"
#include "pictures/picturesmodule.h"
#include "pictures/picturetoolpage.h"
#include "pictures/screencapture.h"
#include "platform/modalseam.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QWebEnginePage>

#include <gtest/gtest.h>


// Drives the capture tool and the notices with real key, mouse and click events and compares what
// they leave behind. Where the tool is opened, a responder given to ModalSeam plays the user: it
// is called with the kind of each window that comes up, works that window's controls and returns
// its result. Clicking a capture item inside the "screenCapture" call runs the same responder
// again, nested, for the window that item opens. What it sees goes into a local struct that is
// checked after waitFor reports the run, so the responder has to be set before the key or click
// that starts the tool.
class CaptureToolWebTest : public PicturePageTest
{
protected:
    // The Picture Tool need not be up when this returns, so callers wait for PicStore before using
    // it.
    void altP() { QTest::keyClick(surface(), Qt::Key_P, Qt::AltModifier); }
    bool hover(const QPoint &at) { return restPointerAt(at); }
};

TEST_F(CaptureToolWebTest, CaptureDimensionsAndDragToCaptureMakePagesOfWhatTheyTook)
{
    // Any page will do, since the pictures compared below are cut from made snapshots and not from
    // this text.
    server.page("/plain", "<html><head><title>Plain</title></head><body>text</body></html>");
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/plain")));
    struct Seen
    {
        QStringList pages;
        QList<QSize> sizes;
        QImage boxTaken, boxExpected, dragTaken, dragExpected;
        QString dimensionsTitle;
        // -1 is no valid index, so a dialog that never came up cannot pass for one standing on
        // preset 0.
        int presetBefore = -1;
        QSize sizesBefore;
    } seen;
    // What the capture windows do when they come up: which ones are cancelled this time.
    bool cancelDimensions = false;
    // Captured by reference like the flag above, so the nested calls for the capture windows see
    // the change made between the two rounds of clicks.
    bool cancelDrag = false;
    ModalSeam::setResponder([&](const ModalRequest &request) {
        ModalAnswer answer;
        // Any request that no branch below handles counts as cancelled.
        answer.result = QDialog::Rejected;
        // Looked up at each call, because the tool exists only for the length of its run; the null
        // test has to come before the branches that reach through it.
        TfrmScreenCapMain *tool = browser->Pictures->frmScreenCapMain;
        if (!tool)
            return answer;
        if (request.kind == QLatin1String("screenCapture")) {
            // Four clicks, two pages: the first box and the first drag are completed, then both
            // are started again and cancelled. Each click returns only after its nested requests
            // are answered, which is why setting the flags between the pairs affects the second
            // pair alone.
            tool->CaptureSelectionItem->click();
            tool->CaptureAreaItem->click();
            cancelDimensions = cancelDrag = true;
            tool->CaptureSelectionItem->click();
            tool->CaptureAreaItem->click();
            for (int i = 0; i < tool->pcCapture->count(); ++i)
                seen.pages << tool->pcCapture->tabText(i);
            // CurrentPicture() follows the selected tab, so each tab is selected before its size
            // is read.
            tool->pcCapture->setCurrentIndex(0);
            seen.sizes << tool->CurrentPicture().size();
            tool->pcCapture->setCurrentIndex(1);
            seen.sizes << tool->CurrentPicture().size();
            return answer;
        }
        if (request.kind == QLatin1String("captureDimensions") && tool->dlgDimensions) {
            TSelectionDimensionsDlg *dialog = tool->dlgDimensions;
            seen.dimensionsTitle = request.title;
            // Read before the preset is clicked, since that click changes the width and height.
            seen.presetBefore = dialog->ItemIndex();
            seen.sizesBefore = QSize(dialog->edWidth->value(), dialog->EdHeight->value());
            dialog->show();
            // The click goes near the corner and not to the default centre, which on a wide radio
            // button can fall beyond the indicator and label and select nothing.
            QTest::mouseClick(dialog->PresetButtons[4], Qt::LeftButton, Qt::NoModifier, QPoint(6, 6)); // 32 x 32
            (cancelDimensions ? dialog->btnCancel : dialog->btnOK)->click();
            // The dialog's own result is passed on, so the button clicked above decides whether
            // the tool goes on to the box.
            answer.result = dialog->result();
            return answer;
        }
        if (request.kind == QLatin1String("captureBox") && tool->frmCaptureBox) {
            TCaptureSpecificRectForm *box = tool->frmCaptureBox;
            // A made picture the size of the monitor replaces the snapshot before anything is cut
            // from it, so the comparison does not depend on what the screen shows.
            box->Snapshot = placeCoded(box->MonitorRect().size());
            box->show();
            // The pointer first rests elsewhere, so the check also shows that the box is taken
            // where the click falls: the 32 x 32 piece starts at (20, 30), not at (60, 40).
            QTest::mouseMove(box, QPoint(60, 40));
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
            seen.boxTaken = box->Result;
            seen.boxExpected = box->Snapshot.copy(20, 30, 32, 32);
            answer.result = box->result();
            return answer;
        }
        if (request.kind == QLatin1String("captureArea") && tool->frmCaptureArea) {
            TCaptureAreaForm *area = tool->frmCaptureArea;
            area->Snapshot = placeCoded(area->MonitorRect().size());
            area->show();
            // The rectangle runs from the press to the release: 150 - 100 = 50 wide and 90 - 70 =
            // 20 high, starting at (100, 70). The move to (120, 80) in between must not fix its
            // size.
            QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(100, 70));
            QTest::mouseMove(area, QPoint(120, 80));
            if (cancelDrag) {
                // Escape arrives while the button is still down, and no release follows, so this
                // cancels a drag that is under way.
                QTest::keyClick(area, Qt::Key_Escape);
            } else {
                QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, QPoint(150, 90));
                seen.dragTaken = area->Result;
                seen.dragExpected = area->Snapshot.copy(100, 70, 50, 20);
            }
            answer.result = area->result();
            return answer;
        }
        return answer;
    });
    QTest::keyClick(surface(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return !seen.pages.isEmpty(); }));

    EXPECT_EQ(seen.dimensionsTitle, QStringLiteral("Screen Capture - Set Capture Dimensions"));
    // Each opening of the dialog overwrites these values, so the ones checked come from the second
    // opening: after 32 x 32 was chosen the first time, it starts again on the first preset with
    // 140 x 88.
    EXPECT_EQ(seen.presetBefore, 0);
    EXPECT_EQ(seen.sizesBefore, QSize(140, 88));
    // Two pages: the box and the dragged rectangle; the cancelled ones made none.
    EXPECT_EQ(seen.pages, (QStringList { QStringLiteral("Image 1"), QStringLiteral("Image 2") }));
    EXPECT_EQ(seen.sizes, (QList<QSize> { QSize(32, 32), QSize(50, 20) }));
    // Two null images compare equal, so without this the next check would pass even if no box had
    // been taken. For the drag, the 50 x 20 page size above does the same.
    EXPECT_FALSE(seen.boxTaken.isNull());
    EXPECT_EQ(seen.boxTaken, seen.boxExpected);
    EXPECT_EQ(seen.dragTaken, seen.dragExpected);
    EXPECT_FALSE(browser->Pictures->ScreenCaptureToolExists());
}

TEST_F(CaptureToolWebTest, TheAvailableNoticesShowBesideTheChoicesWhileAPagePictureIsUnderThePointer)
{
    // The page has three separate targets in one row: the picture at x 0 to 119, plain words at
    // 200 to 319 and a link at 400 to 519. The hover points 40, 260 and 460 fall well inside them.
    servePicture("/img/cat.png", "image/png", pictureBytes("PNG", 120, 100));
    server.page("/cat.html",
                "<html><head><title>Cat</title></head><body style='margin:0'>"
                "<img src='/img/cat.png' width='120' height='100' style='position:absolute;left:0;top:0'>"
                "<div style='position:absolute;left:200px;top:0;width:120px;height:100px'>words</div>"
                "<a href='/img/big.gif' style='position:absolute;display:block;left:400px;top:0;width:120px;"
                "height:100px'>a picture</a></body></html>");
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/cat.html")));
    altP();
    TPicturesModule &pictures = *browser->Pictures;
    ASSERT_TRUE(waitFor([&] { return pictures.PicStore != nullptr && pictures.PictureCaptureOnHover(); }));
    // Runs the countdown out by calling the timer's handler directly instead of waiting in real
    // time; the limit of 300 ends the loop even if the count never falls.
    for (int i = 0; i < 300 && browser->MasterTimer->Ticks(&TCountdowns::iDeactivatedTicksLeft) > 0; ++i)
        browser->MasterTimer->timerMASTERTimer();
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    browser->Navigation->iPageMouseMoveIntervalMs = -1;
    TPictureToolPage *page = pictures.PicStore;
    auto *displayed = browser->ToolsFrame.tsPictureStore->findChild<QLabel *>(QStringLiteral("lblImageDisplayedAvail"));
    auto *download = browser->ToolsFrame.tsPictureStore->findChild<QLabel *>(QStringLiteral("lblImageDownloadAvail"));
    // findChild() gives null when no label has that name, so both are tested before use.
    ASSERT_TRUE(displayed && download);
    EXPECT_EQ(displayed->text(), QStringLiteral(" available "));
    // Each notice stands on the line of its choice, right of it.
    auto besideOf = [](QWidget *notice, QWidget *choice) {
        // Positions are relative to the parent, so they can be compared only when both widgets
        // share one. The notice's middle must lie between the choice's top and bottom, and right()
        // is x + width - 1, so a notice touching the choice still passes.
        return notice->parentWidget() == choice->parentWidget() && notice->geometry().center().y() > choice->y() &&
            notice->geometry().center().y() < choice->geometry().bottom() && notice->x() >= choice->geometry().right();
    };
    EXPECT_TRUE(besideOf(displayed, page->radioPicOnCurrentPage));
    EXPECT_TRUE(besideOf(download, page->radioHyperlinkedPic));
    // isHidden() tells whether the label itself was hidden, so a parent that is not shown cannot
    // make this true.
    EXPECT_TRUE(displayed->isHidden());

    ASSERT_TRUE(hover(QPoint(40, 40))); // the picture
    EXPECT_TRUE(waitFor([&] { return !displayed->isHidden(); }));
    EXPECT_TRUE(download->isHidden());
    ASSERT_TRUE(hover(QPoint(260, 40))); // words
    EXPECT_TRUE(waitFor([&] { return displayed->isHidden(); }));
    // The test serves nothing at /img/big.gif, so the notice has to come from the link's address
    // and not from a loaded picture.
    ASSERT_TRUE(hover(QPoint(460, 40))); // a link naming a picture
    EXPECT_TRUE(waitFor([&] { return !download->isHidden(); }));
    EXPECT_TRUE(displayed->isHidden());
    // Brings a notice up again, so that there is one to clear when the pointer leaves the page.
    ASSERT_TRUE(hover(QPoint(40, 40)));
    EXPECT_TRUE(waitFor([&] { return !displayed->isHidden(); }));

    // The pointer going onto the tools area leaves no notice behind.
    QWidget *tools = browser->Panels.pcPowerTools;
    QTest::mouseMove(tools, QPoint(tools->width() / 2, tools->height() / 2));
    EXPECT_TRUE(waitFor([&] { return displayed->isHidden() && download->isHidden(); }));
}

// A captured page reduced in colour and back, saved under a chosen name and type, printed, and
// put into the word processor, all from the tool's own controls.
TEST_F(CaptureToolWebTest, AColourLevelUndoSaveAsPrintAndToWP)
{
    server.page("/plain", "<html><head><title>Plain</title></head><body>text</body></html>");
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/plain")));
    const QString chosenFolder = tree->path(QStringLiteral("chosen/"));
    QDir().mkpath(chosenFolder);
    const QString pdf = tree->path(QStringLiteral("capture.pdf"));
    struct Seen
    {
        QString depthAfter, depthUndone, saveTitle, saveInitial, savedTab;
        QImage::Format formatAfter = QImage::Format_Invalid, formatUndone = QImage::Format_Invalid;
        QStringList confirm;
        bool closedAfterWP = false;
        // Starts at the value that fails, so the check passes only if the responder really looked
        // at the controls.
        bool enabledWithoutPage = true;
        QString pictureSaveDir;
        bool deviceTicked = false;
    } seen;
    ModalSeam::setResponder([&](const ModalRequest &request) {
        ModalAnswer answer;
        answer.result = QDialog::Rejected;
        TfrmScreenCapMain *tool = browser->Pictures->frmScreenCapMain;
        // The save, print and message requests come nested inside the clicks at the end of this
        // responder, while the "screenCapture" call is still running.
        if (request.kind == QLatin1String("saveFile")) {
            seen.saveTitle = request.title;
            seen.saveInitial = request.initial;
            answer.result = 1;
            // Everything from the first dot is dropped and the chosen type's ending is put on, so
            // photo.BMP.old becomes photo.jpg.
            answer.text = chosenFolder + QStringLiteral("photo.BMP.old");
            answer.index = 2; // the first JPEG type
            return answer;
        }
        if (request.kind == QLatin1String("print")) {
            answer.result = 1;
            answer.text = pdf;
            return answer;
        }
        if (request.kind == QLatin1String("message")) {
            // Title and text go in as a pair, so value(0) is the first message's title. The list
            // filling up is also what ends the wait after the key press.
            seen.confirm << request.title << request.text;
            answer.result = kResultYes;
            return answer;
        }
        if (request.kind != QLatin1String("screenCapture") || !tool)
            return answer;
        // Kept before Save As moves to another folder, to be compared later with what the settings
        // file holds.
        seen.pictureSaveDir = tool->sPictureSaveDir;
        seen.enabledWithoutPage = tool->SaveAsItem->isEnabled() || tool->PrintItem->isEnabled() ||
            tool->btnInsertIntoCorvalWP->isEnabled() || tool->ColorLevel1->isEnabled();
        tool->CaptureDesktopItem->click();
        // Without exactly one page the steps below have nothing to work on; returning here leaves
        // the confirm list empty, and the wait fails the test.
        if (tool->pcCapture->count() != 1)
            return answer;
        tool->ColorLevelItems[1]->trigger(); // black and white
        seen.depthAfter = tool->StatusPanels[0]->text();
        seen.formatAfter = tool->CurrentPicture().format();
        // Undo has to restore the status text, the picture's format and the ticked menu level
        // together, so all three are read straight after it.
        tool->UndoItem->click();
        seen.depthUndone = tool->StatusPanels[0]->text();
        seen.formatUndone = tool->CurrentPicture().format();
        seen.deviceTicked = tool->ColorLevelItems[0]->isChecked();
        tool->SaveAsItem->click();
        // Read after Save As, which renames the page's tab from Image 1 to the file's name.
        seen.savedTab = tool->pcCapture->tabText(0);
        tool->PrintItem->click();
        tool->btnInsertIntoCorvalWP->click();
        seen.closedAfterWP = tool->result() == QDialog::Accepted;
        return answer;
    });
    QTest::keyClick(surface(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return !seen.confirm.isEmpty(); }));

    EXPECT_FALSE(seen.enabledWithoutPage);
    EXPECT_EQ(seen.depthAfter, QStringLiteral(" Color Depth: Black and White"));
    EXPECT_EQ(seen.formatAfter, QImage::Format_Mono);
    EXPECT_EQ(seen.depthUndone, QStringLiteral(" Color Depth: Device"));
    EXPECT_EQ(seen.formatUndone, QImage::Format_RGB32);
    EXPECT_TRUE(seen.deviceTicked);
    // Save As offers the page's caption and writes the chosen type under the name cut short.
    EXPECT_EQ(seen.saveTitle, QStringLiteral("Screen Capture - Save Image As"));
    EXPECT_TRUE(seen.saveInitial.endsWith(QStringLiteral("/Image 1"))) << seen.saveInitial.toStdString();
    EXPECT_EQ(seen.savedTab, QStringLiteral("photo.jpg"));
    const QImage saved(chosenFolder + QStringLiteral("photo.jpg"));
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(saved.size(), screen->size());
    // Compared as QDir, so a slash at the end of one path makes no difference.
    EXPECT_EQ(QDir(browser->Pictures->sLastPictureSaveDir), QDir(chosenFolder));
    // The size of a file that does not exist is 0, so this covers both a missing and an empty PDF.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // The picture went into the document, and the answer closed the tool.
    EXPECT_TRUE(seen.confirm.value(0).endsWith(QStringLiteral("Screen Capture - Confirm")))
        << seen.confirm.value(0).toStdString();
    EXPECT_TRUE(seen.closedAfterWP);
    QTextEdit *document = browser->WordProcessor->RichViewEdit1;
    ASSERT_TRUE(document);
    int pictures = 0;
    // A picture in a text document is a fragment with an image format inside a block, so every
    // fragment of every block is looked at.
    for (QTextBlock b = document->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            pictures += it.fragment().charFormat().isImageFormat() ? 1 : 0;
    EXPECT_EQ(pictures, 1);
    // The tool's settings file keeps the folder Save As started from and the window's bounds.
    const TMemIniFile settings(sUserKvdatDir + QStringLiteral("scrncapt.ini"));
    EXPECT_EQ(settings.ReadString(QStringLiteral("Options"), QStringLiteral("Folder"), QString()), seen.pictureSaveDir);
    // A missing key reads as an empty string and would match an empty folder in the check above;
    // this rules that out.
    EXPECT_FALSE(seen.pictureSaveDir.isEmpty());
    // The defaults here and below, false and 0, are values that fail, so a key that was never
    // written cannot pass.
    EXPECT_TRUE(settings.ReadBool(QStringLiteral("Options"), QStringLiteral("Minimise"), false));
    EXPECT_GT(settings.ReadInteger(QStringLiteral("Main Form"), QStringLiteral("Width"), 0), 0);
}

// A capture started from the Picture Tool's "Screen capture..." gets the main window's tools area
// out of the picture and opens it again at its height; the tool keeps coming to the front while
// it shows, but not while a capture runs.
TEST_F(CaptureToolWebTest, ACaptureClosesTheToolsAreaMeanwhileAndTheToolComesBackToTheFront)
{
    server.page("/plain", "<html><head><title>Plain</title></head><body>text</body></html>");
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/plain")));
    altP();
    TPicturesModule &pictures = *browser->Pictures;
    ASSERT_TRUE(waitFor([&] { return pictures.PicStore != nullptr && browser->Layout->PowerToolsAreaHeight() > 0; }));
    // Taken before the tool opens, as the height the area must return to.
    const int toolsHeight = browser->Layout->PowerToolsAreaHeight();
    struct Seen
    {
        bool done = false;
        // Each flag starts at the opposite of what is expected, so one that is never recorded
        // fails its check.
        bool timerWhileShown = false, timerDuringCapture = true, timerAfterCapture = false, timerAfterHide = true;
        int interval = 0;
        int heightDuringCapture = -1, heightAfterCapture = -1;
        bool toolsShownDuringCapture = true;
        bool cameToFront = false;
        bool ownDialogMarked = false;
    } seen;
    ModalSeam::setResponder([&](const ModalRequest &request) {
        ModalAnswer answer;
        answer.result = QDialog::Rejected;
        TfrmScreenCapMain *tool = pictures.frmScreenCapMain;
        if (!tool)
            return answer;
        // Runs nested inside the click on the capture item below, so these values show the state
        // while the capture window is up. Returning Rejected also makes this the cancelled case,
        // after which the area still has to come back.
        if (request.kind == QLatin1String("captureArea")) {
            seen.timerDuringCapture = tool->timerBringToFront->isActive();
            seen.heightDuringCapture = browser->Layout->PowerToolsAreaHeight();
            seen.toolsShownDuringCapture = browser->Panels.pcPowerTools->isVisible();
            return answer; // the drag is cancelled
        }
        if (request.kind != QLatin1String("screenCapture"))
            return answer;
        seen.ownDialogMarked = bOwnDialogShowing;
        tool->show();
        seen.timerWhileShown = tool->timerBringToFront->isActive();
        seen.interval = tool->timerBringToFront->interval();
        QTest::mouseClick(tool->CaptureAreaItem, Qt::LeftButton);
        seen.heightAfterCapture = browser->Layout->PowerToolsAreaHeight();
        seen.timerAfterCapture = tool->timerBringToFront->isActive();
        // The main window in front: the tool's next tick brings it back.
        browser->activateWindow();
        // activateWindow() is only a request to the window system; this sets what Qt itself holds
        // to be the active window.
        QApplication::setActiveWindow(browser);
        if (waitFor([&] { return QApplication::activeWindow() == browser; })) {
            // The handler is called directly, so the test need not wait for the 500 ms tick.
            tool->timerBringToFrontTimer();
            seen.cameToFront = waitFor([&] { return QApplication::activeWindow() == tool; });
        }
        tool->hide();
        seen.timerAfterHide = tool->timerBringToFront->isActive();
        // Set last, so that the wait outside ends only when every field has been filled.
        seen.done = true;
        return answer;
    });
    QTest::mouseClick(pictures.PicStore->btnCaptureFromScreen, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return seen.done; }));

    // The program knows its own window is up while the tool runs, and no longer after.
    EXPECT_TRUE(seen.ownDialogMarked);
    EXPECT_FALSE(bOwnDialogShowing);
    EXPECT_TRUE(seen.timerWhileShown);
    EXPECT_EQ(seen.interval, 500);
    EXPECT_FALSE(seen.timerDuringCapture);
    EXPECT_EQ(seen.heightDuringCapture, 0);
    EXPECT_FALSE(seen.toolsShownDuringCapture);
    EXPECT_EQ(seen.heightAfterCapture, toolsHeight);
    EXPECT_TRUE(seen.timerAfterCapture);
    EXPECT_TRUE(seen.cameToFront);
    EXPECT_FALSE(seen.timerAfterHide);
    EXPECT_TRUE(browser->Panels.pcPowerTools->isVisible());
}

// The pointer over the page's content, in the real window: a page that scrolls down only loses
// its right band to the scroll bar, and keeps its bottom; a page that fits keeps both.
TEST_F(CaptureToolWebTest, ThePageContentEndsWhereThePageScrollBarsAre)
{
    server.page("/tall",
                "<html><head><title>Tall</title></head><body style='margin:0'>"
                "<div style='width:10px;height:3000px'>tall</div></body></html>");
    server.page("/short", "<html><head><title>Short</title></head><body style='margin:0'>short</body></html>");
    open();
    const int bar = browser->Layout->iVScrollWidth;
    // The points lie bar / 2 inside the edge; with a bar of 0 or 1 that would be 0, which is just
    // outside the view.
    ASSERT_GT(bar, 2);
    struct Point
    {
        const char *where;
        // Positions are worked out from the view's size at the time of the check, so the tables
        // can be written before a page is loaded.
        QPoint (*at)(const QSize &, int bar);
        bool content;
        bool band;
    };
    const Point tallPoints[] = {
        { "middle", [](const QSize &s, int) { return QPoint(s.width() / 2, s.height() / 2); }, true, false },
        { "right band", [](const QSize &s, int b) { return QPoint(s.width() - b / 2, s.height() / 2); }, false, true },
        { "bottom", [](const QSize &s, int b) { return QPoint(s.width() / 2, s.height() - b / 2); }, true, false },
    };
    const Point shortPoints[] = {
        { "right edge", [](const QSize &s, int b) { return QPoint(s.width() - b / 2, s.height() / 2); }, true, false },
        { "bottom right", [](const QSize &s, int b) { return QPoint(s.width() - b / 2, s.height() - b / 2); }, true,
          false },
    };
    auto check = [&](const Point &p) {
        // Starts at the wrong answer, so a call that leaves it unset fails.
        bool band = !p.band;
        const QPoint global = wb->mapToGlobal(p.at(wb->size(), bar));
        EXPECT_EQ(browser->Frame->PointOverPageArea(global, &band), p.content) << p.where;
        EXPECT_EQ(band, p.band) << p.where;
    };
    ASSERT_TRUE(loadPage(QStringLiteral("/tall")));
    // The document's size can arrive after the load has finished, and the bands depend on it, so
    // the pointer is tried only once the page is known to be taller than the view.
    ASSERT_TRUE(waitFor([&] { return wb->page()->contentsSize().height() > wb->height(); }));
    for (const Point &p : tallPoints)
        check(p);
    ASSERT_TRUE(loadPage(QStringLiteral("/short")));
    // A height of 0 means that no size is known yet, so it does not count as a page that fits.
    ASSERT_TRUE(waitFor([&] {
        return wb->page()->contentsSize().height() > 0 && wb->page()->contentsSize().height() <= wb->height();
    }));
    for (const Point &p : shortPoints)
        check(p);
}
