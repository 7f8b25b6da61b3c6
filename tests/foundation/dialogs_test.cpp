/*
 * Tests the message box, the input boxes, the opt-out settings dialog, the list entry dialog and
 * the application's exception handler. Most tests create a ScriptedDialogs first, so that a modal
 * call takes its result from an answer pushed beforehand or from a responder and leaves a
 * ModalRequest behind to check; a few run the real dialog and drive it from a zero timer. The
 * message box is one shared form reached through frmMessageDlg, so its caption, glyph and tick
 * carry over from one call to the next, and several checks depend on that order. The settings
 * tests go through the user's preferences file and compare its bytes, and one test starts a
 * separate probe program because its cases end the process.
 */
#include "foundation/exceptionhandler.h"
#include "foundation/inputbox.h"
#include "foundation/listentrydialog.h"
#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "foundation/windowupdatelock.h"
#include "mainwindow/optoutsettings.h"
#include "platform/modalseam.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

using Variant = TfrmMessageDlg::Variant;

QString numberedLines(int count)
{
    QStringList l;
    for (int i = 1; i <= count; ++i)
        l << QStringLiteral("line %1").arg(i);
    return l.join(QLatin1Char('\r'));
}

// Shortens a scripted answer to what a test cares about: answer(7) is result 7 with the box
// unticked and no text. Fields not named here, such as paths, are set by the caller afterwards.
ModalAnswer answer(int result, bool checked = false, const QString &text = {})
{
    ModalAnswer a;
    a.result = result;
    a.checked = checked;
    a.text = text;
    return a;
}

// A file that cannot be opened gives the same empty result as an empty file, so a comparison with
// expected content fails instead of stopping the test.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole file. The file closes when f goes out of scope, so the bytes are on disk
// before the caller's next dialog reads them.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A fatal assertion leaves only this helper, and it compiles only because the helper returns
    // void. The calling test is marked as failed but goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class MessageDlgTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // Tests use the form through the global frmMessageDlg, so it has to exist before a test
        // body touches its widgets.
        CreateMessageDlgForm(false);
    }
    void TearDown() override
    {
        // A bracket lives on a test's stack, so the installed pointer must not outlast the test,
        // even one that ends early. The own-dialog mark is process-wide too and would be seen by
        // the next test.
        InstallModalUIBracket(nullptr);
        bOwnDialogShowing = false;
        TempHomeTest::TearDown();
    }
};

// A main window's bracket that records its calls and fails each one.
class FailingBracket : public TModalUIBracket
{
public:
    // The test owns the list and its responder appends to the same one, which puts bracket calls
    // and the showing of the box into a single order.
    QStringList &marks;
    explicit FailingBracket(QStringList &m)
        : marks(m)
    { }
    void WriteSupplementalModelessFlag(bool modeless) override
    {
        marks << QStringLiteral("modeless %1").arg(modeless);
        // Thrown after the mark is recorded, so the call stays visible. The box must still be
        // shown, return its answer and make the second call.
        throw std::runtime_error("the bracket's errors are dropped");
    }
};

} // namespace

// Both variants are level up to five lines and then grow, by 20 pixels a line for StartUp and 16
// for MainWindow. StartUp with 9 lines and a code gives 200 + 4 * 20 = 280, MainWindow gives 205 +
// 4 * 16 = 269. Panel top and memo height grow by the same step.
TEST_F(MessageDlgTest, HeightFollowsShownLinesVariantAndDontWarnBox)
{
    ScriptedDialogs scripted;
    struct Case
    {
        Variant variant;
        int lineCount;
        int warnOnceCode;
        int height;
        int panelTop;
        int memoHeight;
    };
    // Leaving out the don't-warn box takes 20 pixels off a StartUp window and 15 off a MainWindow
    // one. Only in the latter does the button panel move as well, from 102 down to 107. The 5 and
    // 6 line cases pin the point where growth begins.
    const Case cases[] = {
        { Variant::StartUp, 3, 501, 200, 96, 82 },      { Variant::StartUp, 3, 0, 180, 96, 82 },
        { Variant::MainWindow, 3, 501, 205, 102, 82 },  { Variant::MainWindow, 3, 0, 190, 107, 82 },
        { Variant::MainWindow, 9, 501, 269, 166, 146 }, { Variant::MainWindow, 9, 0, 254, 171, 146 },
        { Variant::StartUp, 9, 7, 280, 176, 162 },      { Variant::StartUp, 9, 0, 260, 176, 162 },
        { Variant::StartUp, 5, 0, 180, 96, 82 },        { Variant::StartUp, 6, 0, 200, 116, 102 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 lines, code %2, main window %3")
                         .arg(c.lineCount)
                         .arg(c.warnOnceCode)
                         .arg(c.variant == Variant::MainWindow)
                         .toStdString());
        MessageDlgCorval(QStringLiteral("T"), numberedLines(c.lineCount), kGlyphInformation, kButtonsOK, c.warnOnceCode,
                         c.variant);
        EXPECT_EQ(frmMessageDlg->ShownLineCount(), c.lineCount);
        EXPECT_EQ(frmMessageDlg->Height(), c.height);
        EXPECT_EQ(frmMessageDlg->ButtonPanelTop(), c.panelTop);
        EXPECT_EQ(frmMessageDlg->MemoHeight(), c.memoHeight);
        // isHidden reports the widget's own hide flag. isVisible would be false here in either
        // case once the dialog is closed.
        EXPECT_EQ(frmMessageDlg->chkBoxDontShow->isHidden(), c.warnOnceCode <= 0);
        // The buttons stay inside the window's client area (34 pixels of frame).
        EXPECT_LE(frmMessageDlg->ButtonPanelTop() + 40, frmMessageDlg->Height() - 34);
    }
}

TEST_F(MessageDlgTest, TextSplitsAtCarriageReturnsIntoAtMost51LinesAndLongLinesWrap)
{
    ScriptedDialogs scripted;
    // Leading empty lines are kept because callers use them as spacing, while a last line that is
    // empty or holds only spaces is dropped. An empty line in the middle stays.
    EXPECT_EQ(TfrmMessageDlg::SplitIntoLines(QStringLiteral("\r\rHello\r")), (QStringList { "", "", "Hello" }));
    EXPECT_EQ(TfrmMessageDlg::SplitIntoLines(QStringLiteral("a\r\rb\r  ")), (QStringList { "a", "", "b" }));
    EXPECT_EQ(TfrmMessageDlg::SplitIntoLines(QStringLiteral("x\r")), QStringList { "x" });

    MessageDlgCorval(QStringLiteral("Long"), numberedLines(60), kGlyphWarning, kButtonsOK, 0);
    // Fatal, because the next line calls last(), which needs a list that is not empty.
    ASSERT_EQ(frmMessageDlg->MemoLines().size(), 51);
    EXPECT_EQ(frmMessageDlg->MemoLines().last(), QStringLiteral("line 51"));
    // However long the text, the window fits the screen and its buttons stay on it.
    const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    // The 200 keeps the limit meaningful on a very low screen, where the smallest window may be
    // taller than the space available.
    EXPECT_LE(frmMessageDlg->Height(), qMax(200, screenHeight));
    EXPECT_LE(frmMessageDlg->ButtonPanelTop() + 40, frmMessageDlg->Height() - 34);

    // Two carriage returns first: two empty lines, then the words; a last empty line (the
    // wrapper's own carriage return) is not counted.
    SimpleCorvalInfoMessage(QStringLiteral("\r\rWords here"));
    // The wrapper and the box each add a carriage return, so the text ends in two. Splitting drops
    // one empty line and leaves the fourth entry, which the memo shows but the height calculation
    // skips.
    EXPECT_EQ(frmMessageDlg->MemoLines(), (QStringList { "", "", "Words here", "" }));
    EXPECT_EQ(frmMessageDlg->ShownLineCount(), 3);
    EXPECT_EQ(frmMessageDlg->MemoText->toPlainText(), QStringLiteral("\n\nWords here\n"));

    // A long line of words wraps in the memo and the wrapped lines count.
    const QString longLine = QStringLiteral("word ").repeated(120);
    MessageDlgCorval(QStringLiteral("Wrap"), longLine, kGlyphInformation, kButtonsOK, 1);
    // The text is a single line of 600 characters without a carriage return, so a count above five
    // can only come from wrapping.
    EXPECT_GT(frmMessageDlg->ShownLineCount(), 5);
    // The StartUp rule with a code applied to wrapped lines: 8 shown lines would give 200 + 20 * 3
    // = 260.
    EXPECT_EQ(frmMessageDlg->Height(), 200 + 20 * (frmMessageDlg->ShownLineCount() - 5));
}

TEST_F(MessageDlgTest, ResultsButtonsGlyphsAndTheRecordedRequest)
{
    ScriptedDialogs scripted;
    struct Case
    {
        int scripted;
        int expected;
    };
    // Results 6, 7, 1 and 2 pass through unchanged. 0 and 5 come back as 2, the value a closed box
    // gives, so a caller need not handle other numbers for this button set.
    for (const Case c : { Case { 6, 6 }, Case { 7, 7 }, Case { 1, 1 }, Case { 2, 2 }, Case { 0, 2 }, Case { 5, 2 } }) {
        // One answer is used up per box. The queue is therefore empty after the loop, which the
        // next call relies on.
        ModalSeam::pushAnswer(answer(c.scripted));
        EXPECT_EQ(MessageDlgCorval(QStringLiteral("Confirm"), QStringLiteral("Sure?"), kGlyphQuestion,
                                   kButtonsYesNoCancel, 0),
                  c.expected);
    }
    // No answer left: the box counts as closed.
    EXPECT_EQ(MessageDlgCorval(QStringLiteral("Confirm"), QStringLiteral("Sure?"), kGlyphQuestion, kButtonsYesNo, 0),
              2);
    // Requests pile up in the order of showing, so last() is the box without an answer and at(0)
    // further down is the first one of the loop.
    const ModalRequest last = ModalSeam::shown().last();
    EXPECT_EQ(last.kind, QStringLiteral("message"));
    EXPECT_EQ(last.title, QStringLiteral("Corvalon - Confirm"));
    // The box appends one carriage return to the caller's text. The Simple wrappers add another of
    // their own, which is why "Saved." is recorded with two.
    EXPECT_EQ(last.text, QStringLiteral("Sure?\r"));
    EXPECT_EQ(last.options, (QStringList { "Yes", "No" }));
    EXPECT_EQ(ModalSeam::shown().at(0).options, (QStringList { "Yes", "No", "Cancel" }));
    EXPECT_EQ(frmMessageDlg->windowTitle(), QStringLiteral("Corvalon - Confirm"));
    EXPECT_EQ(frmMessageDlg->GlyphCode(), kGlyphQuestion);
    EXPECT_EQ(frmMessageDlg->VisibleButtonSet(), kButtonsYesNo);

    // An unknown glyph keeps the last picture, an unknown button set the last panel.
    MessageDlgCorval(QStringLiteral("Odd"), QStringLiteral("x"), 999, 4, 0);
    // These values are left over from the earlier question boxes: neither 999 nor button set 4
    // matched anything, and the form keeps its state between calls.
    EXPECT_EQ(frmMessageDlg->GlyphCode(), kGlyphQuestion);
    EXPECT_EQ(frmMessageDlg->VisibleButtonSet(), kButtonsYesNo);

    SimpleCorvalInfoMessage(QStringLiteral("Saved."));
    SimpleCorvalWarningMessage(QStringLiteral("Careful."));
    const QList<ModalRequest> shown = ModalSeam::shown();
    // The warning was shown last, so the information box is the entry before it.
    const ModalRequest info = shown.at(shown.size() - 2);
    EXPECT_EQ(info.title, QStringLiteral("Corvalon - Message"));
    EXPECT_EQ(info.text, QStringLiteral("Saved.\r\r"));
    EXPECT_EQ(info.options, QStringList { "OK" });
    EXPECT_EQ(info.extra.value(QStringLiteral("glyph")).toInt(), kGlyphInformation);
    EXPECT_EQ(shown.last().title, QStringLiteral("Corvalon - Warning"));
    EXPECT_EQ(shown.last().extra.value(QStringLiteral("glyph")).toInt(), kGlyphWarning);
    EXPECT_EQ(frmMessageDlg->GlyphCode(), kGlyphWarning);
}

TEST_F(MessageDlgTest, DontWarnBoxStartsUntickedCarriesTheAnswerAndKeepsTheCallersCaption)
{
    ScriptedDialogs scripted;
    // Callers write the caption straight into the label before showing the box. The box must not
    // set it back, or a caller's own wording would be lost.
    frmMessageDlg->lblDontShow->setText(QStringLiteral(" Don't ask me about this again"));
    frmMessageDlg->chkBoxDontShow->setChecked(true);
    ModalSeam::pushAnswer(answer(kResultYes, true));
    EXPECT_EQ(
        MessageDlgCorval(QStringLiteral("Q"), QStringLiteral("Close all tabs?"), kGlyphQuestion, kButtonsYesNo, 501),
        kResultYes);
    // The answer's tick is copied into the check box, which is where a caller reads it after the
    // call returns.
    EXPECT_TRUE(frmMessageDlg->chkBoxDontShow->isChecked());
    EXPECT_EQ(ModalSeam::shown().last().extra.value(QStringLiteral("dontShowCaption")).toString(),
              QStringLiteral(" Don't ask me about this again"));

    // The next box with a code starts unticked; the caption stays until a caller changes it.
    ModalSeam::pushAnswer(answer(kResultNo, false));
    MessageDlgCorval(QStringLiteral("Q"), QStringLiteral("Again?"), kGlyphQuestion, kButtonsYesNo, 502);
    EXPECT_FALSE(frmMessageDlg->chkBoxDontShow->isChecked());
    EXPECT_EQ(frmMessageDlg->lblDontShow->text(), QStringLiteral(" Don't ask me about this again"));

    // Without a code a ticked answer changes nothing.
    ModalSeam::pushAnswer(answer(kResultOK, true));
    SimpleCorvalInfoMessage(QStringLiteral("Plain"));
    // The previous box left the tick off, and the answer's tick is dropped because code 0 hides
    // the box. A tick the user could never have made must not reach the caller.
    EXPECT_FALSE(frmMessageDlg->chkBoxDontShow->isChecked());
    EXPECT_TRUE(frmMessageDlg->chkBoxDontShow->isHidden());
    EXPECT_FALSE(ModalSeam::shown().last().extra.contains(QStringLiteral("dontShowCaption")));
}

TEST_F(MessageDlgTest, StartUpBoxMarksTheOwnDialogAndMainWindowBoxTheModalBracket)
{
    ScriptedDialogs scripted;
    QStringList marks;
    // What the box's showing sees: the own-dialog mark while it is up.
    ModalSeam::setResponder([&](const ModalRequest &) {
        marks << QStringLiteral("shown, own %1").arg(bOwnDialogShowing);
        return answer(kResultYes);
    });
    FailingBracket bracket(marks);
    InstallModalUIBracket(&bracket);
    SimpleCorvalInfoMessage(QStringLiteral("start"));
    EXPECT_EQ(marks, (QStringList { "shown, own 1" })) << "a start-up box is no main-window modal";
    // The mark covers the showing only and is off again when the call returns.
    EXPECT_FALSE(bOwnDialogShowing);
    marks.clear();
    EXPECT_EQ(MessageDlgCorval(QStringLiteral("Q"), QStringLiteral("main"), kGlyphQuestion, kButtonsYesNo, 0,
                               Variant::MainWindow),
              kResultYes);
    // The modeless flag is cleared before the box shows and set again afterwards. Both bracket
    // calls threw, yet the order is complete and the result is still Yes. The own-dialog mark
    // stays 0, as it belongs to the StartUp variant.
    EXPECT_EQ(marks, (QStringList { "modeless 0", "shown, own 0", "modeless 1" }));
    // A program without a main window installs no bracket: its boxes only show.
    InstallModalUIBracket(nullptr);
    marks.clear();
    EXPECT_EQ(MessageDlgCorval(QStringLiteral("Q"), QStringLiteral("main"), kGlyphQuestion, kButtonsYesNo, 0,
                               Variant::MainWindow),
              kResultYes);
    EXPECT_EQ(marks, (QStringList { "shown, own 0" }));
}

TEST_F(MessageDlgTest, RealBoxAnswersItsButtonsAndCountsClosingAsCancel)
{
    ModalSeam::reset(); // the real dialog, driven by timers inside its own loop
    // The timer is queued before the call and fires once the dialog's own event loop runs. Without
    // it the modal call would never return.
    QTimer::singleShot(0, frmMessageDlg, [] { frmMessageDlg->close(); });
    EXPECT_EQ(MessageDlgCorval(QStringLiteral("Q"), QStringLiteral("Close me"), kGlyphQuestion, kButtonsYesNo, 0), 2);

    QTimer::singleShot(0, frmMessageDlg, [] {
        EXPECT_TRUE(frmMessageDlg->isVisible());
        EXPECT_TRUE(frmMessageDlg->timerBringToFront->isActive());
        frmMessageDlg->btnNo->click();
    });
    EXPECT_EQ(MessageDlgCorval(QStringLiteral("Q"), QStringLiteral("No?"), kGlyphQuestion, kButtonsYesNoCancel, 0),
              kResultNo);
    // The timer runs only while the box is up; left active it would go on firing for a closed
    // dialog.
    EXPECT_FALSE(frmMessageDlg->timerBringToFront->isActive());

    QTimer::singleShot(0, frmMessageDlg, [] {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        // sendEvent delivers the release at once, so the tick is in place before the click on Yes
        // ends the loop. The call passes code 540 because the box takes part only with a code
        // above 0.
        QCoreApplication::sendEvent(frmMessageDlg->lblDontShow, &release); // the label ticks the box
        frmMessageDlg->btnYes2->click();
    });
    EXPECT_EQ(MessageDlgCorval(QStringLiteral("Q"), QStringLiteral("Yes?"), kGlyphQuestion, kButtonsYesNo, 540),
              kResultYes);
    EXPECT_TRUE(frmMessageDlg->chkBoxDontShow->isChecked());
}

// On result 1 the answer's text replaces the edit field; on 2 the field keeps what it had, so
// "ignored" never arrives. Callers may read Edit1 after either result but should act on it only
// for 1.
TEST(InputBoxTest, OkGivesTheTypedTextAndCancelKeepsTheField)
{
    ScriptedDialogs scripted;
    TfrmCorvalInput box;
    EXPECT_EQ(box.Label1->text(), QStringLiteral("Enter something here:"));
    box.setWindowTitle(QStringLiteral("Rename QuickGroup"));
    box.Label1->setText(QStringLiteral("New name:"));
    box.Edit1->setText(QStringLiteral("News"));
    ModalSeam::pushAnswer(answer(1, false, QStringLiteral("Daily news")));
    EXPECT_EQ(box.ShowModal(), 1);
    EXPECT_EQ(box.Edit1->text(), QStringLiteral("Daily news"));
    const ModalRequest r = ModalSeam::shown().last();
    EXPECT_EQ(r.kind, QStringLiteral("input"));
    EXPECT_EQ(r.title, QStringLiteral("Rename QuickGroup"));
    EXPECT_EQ(r.text, QStringLiteral("New name:"));
    EXPECT_EQ(r.initial, QStringLiteral("News"));

    ModalSeam::pushAnswer(answer(2, false, QStringLiteral("ignored")));
    EXPECT_EQ(box.ShowModal(), 2);
    // The queue is empty here, and that counts as cancelling, the same as for the message box.
    EXPECT_EQ(box.ShowModal(), 2); // no answer: cancelled
    EXPECT_EQ(box.Edit1->text(), QStringLiteral("Daily news"));

    TfrmDLItemProperties props;
    EXPECT_EQ(props.windowTitle(), QStringLiteral("Download Item Properties         "));
    props.Edit1->setText(QStringLiteral("https://example.org/a.zip"));
    ModalSeam::pushAnswer(answer(1));
    EXPECT_EQ(props.ShowModal(), 1);
    // This form records the content of its edit field as the request's text, whereas the input box
    // above records its label there.
    EXPECT_EQ(ModalSeam::shown().last().text, QStringLiteral("https://example.org/a.zip"));
}

namespace {

// The order matters: the tests compare it with the dialog's rows by index and build the expected
// file from it, so a new key must go in at the same place in both.
const char *const kOptOutKeys[] = { "CloseMultTabs",      "CloseMultTabsOnExit", "OpenDownloadedFile",
                                    "ShowReminderOnExit", "AskAbtDefBrowser",    "CloseThenAutoRestoreOnLaunch",
                                    "LockedPicInstrs",    "FshAKrWrn",           "PpcchWrn",
                                    "ttLvAdUws",          "StshPrbRqs" };

} // namespace

class OptOutSettingsTest : public TempHomeTest
{
protected:
    // Ends in a slash because the file name is appended to it directly.
    QString kvdat() const { return tree->path(QStringLiteral("kvdat/")); }
    QString prefs() const { return kvdat() + QStringLiteral("uprf.ini"); }
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // writeBytes can create a file but not its directory.
        QDir().mkpath(kvdat());
    }
};

// The stored value is the reverse of the box: 1 means the warning is switched off, 0 that it is
// still shown. A missing key reads as a ticked box, so a user without a file sees all warnings on.
TEST_F(OptOutSettingsTest, NewUserSeesEveryWarningOnAndSaveWritesAllElevenKeys)
{
    TfrmOptOutSettings dlg(kvdat());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Corvalon Second Chance Warning Settings       "));
    ASSERT_EQ(dlg.Rows().size(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(dlg.Rows().at(i).key, QLatin1String(kOptOutKeys[i]));
    // Called directly, without a modal loop: it loads the boxes from the file and starts the
    // timer, which the Save click then has to stop.
    dlg.FormShow();
    for (const auto &row : dlg.Rows())
        EXPECT_TRUE(row.box->isChecked()) << row.key.toStdString();
    EXPECT_TRUE(dlg.timerBringToFront->isActive());

    dlg.cbCloseMultTabs->setChecked(false);
    dlg.btnSaveClick();
    EXPECT_FALSE(dlg.timerBringToFront->isActive());
    // Save writes keys that still have their default as well. Unticking CloseMultTabs gives
    // "CloseMultTabs=1" and the other ten lines end in "=0"; lines end in CR LF and a blank line
    // closes the section.
    QByteArray expected = "[wonce]\r\n";
    for (const char *key : kOptOutKeys)
        expected += QByteArray(key) + (QByteArray(key) == "CloseMultTabs" ? "=1\r\n" : "=0\r\n");
    expected += "\r\n";
    EXPECT_EQ(fileBytes(prefs()), expected);

    // Shown again, the boxes reflect what is stored; other sections are kept on Save.
    writeBytes(prefs(), "[prf]\r\nHpg=x\r\n\r\n[wonce]\r\nPpcchWrn=1\r\nttLvAdUws=0\r\n\r\n");
    TfrmOptOutSettings again(kvdat());
    again.FormShow();
    // PpcchWrn=1 in the file unticks its box, and ttLvAdUws=0 leaves its box ticked.
    EXPECT_FALSE(again.cbShowPopCatcherWarning->isChecked());
    EXPECT_TRUE(again.cbTrustedSiteModeWarning->isChecked());
    again.btnSaveClick();
    const QByteArray saved = fileBytes(prefs());
    // Keys already in the section keep their place, and missing ones are added after them in table
    // order, beginning with CloseMultTabs. The other section before it stays byte for byte.
    EXPECT_TRUE(saved.startsWith("[prf]\r\nHpg=x\r\n\r\n[wonce]\r\nPpcchWrn=1\r\nttLvAdUws=0\r\nCloseMultTabs=0"));
}

TEST_F(OptOutSettingsTest, CancelLeavesTheFileUntouchedAndScriptedSaveTogglesNamedKeys)
{
    const QByteArray original = "[wonce]\r\nCloseMultTabs=1\r\n\r\n";
    writeBytes(prefs(), original);
    {
        TfrmOptOutSettings dlg(kvdat());
        dlg.FormShow();
        EXPECT_FALSE(dlg.cbCloseMultTabs->isChecked());
        // An unsaved change has to exist, or an unchanged file would prove nothing about Cancel.
        dlg.cbStashprobeMediaTool->setChecked(false);
        dlg.btnCancelClick();
        EXPECT_EQ(fileBytes(prefs()), original);
    }
    ScriptedDialogs scripted;
    TfrmOptOutSettings dlg(kvdat());
    ModalAnswer save = answer(1);
    // For this dialog the answer's paths name the keys whose boxes are flipped before saving.
    // CloseMultTabs is stored as 1 and goes from unticked to ticked; StshPrbRqs is not in the
    // file, so it goes from ticked to unticked.
    save.paths = QStringList { "CloseMultTabs", "StshPrbRqs" };
    ModalSeam::pushAnswer(save);
    EXPECT_EQ(dlg.ShowModal(), 1);
    EXPECT_EQ(ModalSeam::shown().last().kind, QStringLiteral("optOutSettings"));
    // A fresh dialog reads the file again, so the checks below see what was stored and not the
    // state of the first dialog's widgets.
    TfrmOptOutSettings check(kvdat());
    check.FormShow();
    EXPECT_TRUE(check.cbCloseMultTabs->isChecked());
    EXPECT_FALSE(check.cbStashprobeMediaTool->isChecked());
    EXPECT_TRUE(check.cbOpenDownloadedFile->isChecked());
}

TEST(ExceptionHandlerTest, DroppedErrorReleasesAHeldWindowUpdateLockWithoutAMessage)
{
    ScriptedDialogs scripted;
    QWidget window;
    // The flag and the frozen window are two separate pieces of state. Both are set here, and the
    // handler has to clear both.
    bWindowUpdateLocked = true;
    LockWindowUpdateForHandle(&window);
    // Shows that the lock was really held; otherwise the release check at the end would pass
    // without testing anything.
    ASSERT_EQ(WindowWithFrozenUpdates(), &window);
    AppExceptionHandler(&window, std::make_exception_ptr(std::runtime_error("Tab index error 1")));
    // The lock is already gone at this point, so this call and the next show that the handler
    // copes with nothing to release. The last one also passes no window and an exception that is
    // not derived from std::exception.
    AppExceptionHandler(&window, std::make_exception_ptr(std::bad_alloc()));
    AppExceptionHandler(nullptr, std::make_exception_ptr(42));
    EXPECT_FALSE(bWindowUpdateLocked);
    EXPECT_EQ(WindowWithFrozenUpdates(), nullptr);
    EXPECT_TRUE(ModalSeam::shown().isEmpty());
}

// A small program with the programs' application object throws from its event handlers.
TEST(ExceptionHandlerTest, ProgramsGoOnAfterAnErrorAndEndOnPrivilegedFaultOrDuringDestruction)
{
    TempUserTree tree;
    struct Case
    {
        const char *mode;
        bool wentOn;
        bool warned;
    };
    for (const Case c :
         { Case { "drop", true, false }, Case { "privileged", false, true }, Case { "destroy", false, false } }) {
        SCOPED_TRACE(c.mode);
        const QString log = tree.path(QStringLiteral("dialogs-%1.log").arg(QLatin1String(c.mode)));
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the probe run without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The probe is another process, so its dialogs do not appear in this process's ModalSeam.
        // It writes them to this file, a separate one per mode so that a case reads only its own.
        env.insert(QStringLiteral("CORVALON_DIALOG_LOG"), log);
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(CORVALON_EXCEPTION_PROBE), { QLatin1String(c.mode) });
        ASSERT_TRUE(probe.waitForFinished(30000));
        // The process must end normally with code 0 in all three modes, even after the privileged
        // fault. What tells the modes apart is the "went on" output and the warning.
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe.exitCode(), 0);
        EXPECT_EQ(probe.readAllStandardOutput().contains("went on"), c.wentOn);
        const QByteArray shown = fileBytes(log);
        EXPECT_EQ(shown.contains("Corval has encountered an error and needs to close."), c.warned);
        if (c.warned) {
            // fromJson accepts a single document. A second logged dialog would make parsing fail
            // and leave the object empty, so these checks also hold the probe to one warning.
            const QJsonObject o = QJsonDocument::fromJson(shown.trimmed()).object();
            EXPECT_EQ(o.value(QStringLiteral("title")).toString(), QStringLiteral("Corvalon - Warning"));
            EXPECT_EQ(o.value(QStringLiteral("text")).toString(),
                      QStringLiteral("\r\rCorval has encountered an error and needs to close.\r\r(error: privileged "
                                     "instruction)\r\r"));
        }
    }
}

TEST(ListEntryDialogTest, EnterAddsTheTypedTextAndClosingCancels)
{
    // Both ways out run on a new form, so the second round starts with an empty field and an
    // undecided result.
    for (const bool pressEnter : { true, false }) {
        TfrmAddAllowBlock form;
        EXPECT_TRUE(form.rbAllow->isChecked());
        EXPECT_EQ(form.btnOK->text(), QStringLiteral(" Add "));
        // Queued before exec and run inside its loop, where the bring-to-front timer is already
        // active and key events can be handled.
        QTimer::singleShot(0, &form, [&] {
            EXPECT_TRUE(form.timerBringToFront->isActive());
            form.editDomainOrURL->setFocus();
            QTest::keyClicks(form.editDomainOrURL, QStringLiteral("http://example.com/*"));
            if (pressEnter)
                QTest::keyClick(form.editDomainOrURL, Qt::Key_Return);
            else
                form.close();
        });
        const int result = form.exec();
        EXPECT_EQ(result, pressEnter ? QDialog::Accepted : QDialog::Rejected);
        // The typed text stays in the field after cancelling too, so only the dialog's result
        // tells a caller whether to add the entry.
        EXPECT_EQ(form.editDomainOrURL->text(), QStringLiteral("http://example.com/*"));
        EXPECT_FALSE(form.timerBringToFront->isActive());
    }
}
