// The word processor's tool bar in the main window: Replace (find next, replace, replace all,
// the question at the end of the document), font size one step up and down, toggle case,
// the paragraph's background colour, the non-printing characters and Paste Special.
#include "wpwindowfixture.h"

#include "foundation/messagedlg.h"
#include "platform/modalseam.h"
#include "wordprocessor/wpdocfile.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QTimer>
#include <QToolButton>

#include <deque>

#include <gtest/gtest.h>

// Drives the word processor's tool bar with mouse clicks and checks the resulting text, formats,
// undo steps and dialogs. A scripted responder stands in for the dialogs: a test stores its
// answers in the fixture's fields, clicks, then reads back which requests were made and what the
// document became. The responder reads those fields at the moment a dialog is requested, so they
// must be set before the click, and they keep their value until changed. Replace commands are
// different: they form a queue that is used up one per dialog. Positions passed to the helpers are
// document positions, where a paragraph break counts as one character.
class WPEditCmdsWindowTest : public WPWindowTest
{
protected:
    // The base fixture is set up first. The responder is installed before altW(), so a request
    // raised from that call onwards already gets its answer from here.
    void SetUp() override
    {
        WPWindowTest::SetUp();
        ModalSeam::setResponder([this](const ModalRequest &r) {
            shown << r;
            ModalAnswer a;
            // The replace dialog comes back after a command, so one click can use up several
            // steps. With the queue empty the default answer goes out, and that cancels the dialog
            // and ends the loop.
            if (r.kind == QLatin1String("replace")) {
                if (!replaceSteps.empty()) {
                    a = replaceSteps.front();
                    replaceSteps.pop_front();
                }
            } else if (r.kind == QLatin1String("choice")) {
                // The form is chosen by its text, not its position, so a test does not depend on
                // the order of the options. A text that is not on offer gives -1.
                a.index = int(r.options.indexOf(choice));
            } else if (r.kind == QLatin1String("saveFile")) {
                a.text = savePath;
            } else if (r.kind == QLatin1String("color")) {
                // Three outcomes share one field: empty gives 0 (cancelled), kNone gives the
                // special "no colour" result, and another value gives 1 with the colour name as
                // text.
                a.result = colour.isEmpty() ? 0 : colour == kNone ? TWordProcessorModule::kNoColourResult : 1;
                a.text = colour == kNone ? QString() : colour;
            } else {
                // Requests of the remaining kinds, such as message boxes, get messageAnswer, which
                // is Yes unless a test changes it.
                a.result = messageAnswer;
            }
            return a;
        });
        altW();
    }
    // Finds a button by its object name. ASSERT_NE cannot be used in a function that returns a
    // value, so a missing button is recorded as a failure and null is still returned.
    QToolButton *bar(const char *name) const
    {
        auto *b = browser->findChild<QToolButton *>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    void click(const char *name) { QTest::mouseClick(bar(name), Qt::LeftButton); }
    // One command of the replace dialog with the texts and options it is given.
    static ModalAnswer step(int command, const QString &what, const QString &with, bool matchCase)
    {
        ModalAnswer a;
        a.result = command;
        a.text = what;
        // The replacement text travels as the first entry of paths, because text already holds
        // what is looked for.
        a.paths = QStringList { with };
        a.checked = matchCase;
        a.index = 0;
        return a;
    }
    // Selects the characters from "from" up to but not including "to", with the caret left at
    // "to". Equal values just place the caret: select(7, 7) selects nothing.
    void select(int from, int to)
    {
        QTextCursor c(editor()->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        editor()->setTextCursor(c);
    }
    // Gives the format of the character at pos. A cursor reports the format of the character
    // before it, hence pos + 1: for character 6 the cursor stands at 7.
    QTextCharFormat formatAt(int pos) const
    {
        QTextCursor c(editor()->document());
        c.setPosition(pos + 1);
        return c.charFormat();
    }

    // Paragraph numbers whose paragraphs have a background.
    QList<int> colouredParagraphs() const
    {
        QList<int> numbers;
        for (QTextBlock b = editor()->document()->begin(); b.isValid(); b = b.next())
            if (b.blockFormat().hasProperty(QTextFormat::BackgroundBrush))
                numbers << b.blockNumber();
        return numbers;
    }

    // Commands for the coming replace dialogs, taken from the front.
    std::deque<ModalAnswer> replaceSteps;
    QString choice;
    QString colour; // the picker's answer: a colour name, kNone, or empty for Cancel
    QString savePath; // the file the Save As dialog answers
    // Serves both as the marker a test puts into colour and as the exact button text the picker is
    // expected to offer.
    static inline const QString kNone = QStringLiteral("No Color");
    int messageAnswer = kResultYes;
};

// Result codes of the replace dialog's commands, passed to step() as the answer's result.
enum { kFindNext = 2, kReplace = 3, kReplaceAll = 4 };

TEST_F(WPEditCmdsWindowTest, TheButtonsStandInTheBarsWithTheirHints)
{
    const struct
    {
        const char *name;
        const char *hint;
    } buttons[] = {
        { "btnReplaceWPDoc", "Replace..." },
        { "btnIncreaseFontWPDoc", "Increase font size" },
        { "btnDecreaseFontWPDoc", "Decrease font size" },
        { "btnParaColorWPDoc", "Paragraph background color" },
        { "btnShowSpecCharsWPDoc", "Show/hide non-printing characters (reveal codes)" },
        { "btnToggleCaseWPDoc", "Toggle character case (UPPER > Mixed > lower)" },
        { "btnPasteSpecialWPDoc", "Paste Special..." },
    };
    for (const auto &b : buttons) {
        QToolButton *button = bar(b.name);
        // Stops the test here when the button is missing, since the checks below dereference the
        // pointer.
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible()) << b.name;
        EXPECT_EQ(button->toolTip(), QLatin1String(b.hint));
    }
}

TEST_F(WPEditCmdsWindowTest, ReplaceFindsReplacesOneAndAllAndOneUndoTakesAllBack)
{
    type(QStringLiteral("one cat, two cat, Cat and cat"));
    // Typing leaves the caret at the end, and the search starts from the caret, so without this
    // the first Find Next would run into the end-of-document question.
    editor()->moveCursor(QTextCursor::Start);
    const QString cat = QStringLiteral("cat");
    const QString dog = QStringLiteral("dog");
    // Find Next selects the first, Replace replaces it and selects the next; Replace All takes
    // the rest (the capital one is another word when the case must match).
    replaceSteps = { step(kFindNext, cat, dog, true), step(kReplace, cat, dog, true) };
    click("btnReplaceWPDoc");
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("one dog, two cat, Cat and cat"));
    EXPECT_EQ(editor()->textCursor().selectedText(), cat);
    // In "one dog, two cat, ..." the second "cat" starts at 13. "dog" is as long as "cat", so the
    // replacement did not shift it.
    EXPECT_EQ(editor()->textCursor().selectionStart(), 13);
    ASSERT_EQ(requests("replace").size(), 3); // the third is cancelled
    EXPECT_EQ(requests("replace")[0].title, QStringLiteral("Replace"));

    // A replacement that holds the text looked for is not replaced again.
    replaceSteps = { step(kReplaceAll, cat, QStringLiteral("cats"), true) };
    click("btnReplaceWPDoc");
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("one dog, two cats, Cat and cats"));
    ASSERT_FALSE(requests("message").isEmpty());
    EXPECT_TRUE(requests("message").last().text.contains(QStringLiteral("Replacements made: 2")));
    // A single undo has to bring back both replacements, so Replace All must be one edit block.
    editor()->undo();
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("one dog, two cat, Cat and cat"));

    // Past the last one the user is asked whether to go on from the beginning: No leaves the
    // caret; Yes finds the first one again, whatever its case.
    editor()->moveCursor(QTextCursor::End);
    messageAnswer = kResultNo;
    // Earlier steps have already shown messages, so the count is taken here and exactly one more
    // is expected.
    const qsizetype before = requests("message").size();
    replaceSteps = { step(kFindNext, cat, dog, false) };
    click("btnReplaceWPDoc");
    ASSERT_EQ(requests("message").size(), before + 1);
    EXPECT_TRUE(requests("message").last().text.contains(QStringLiteral("Continue from the beginning?")));
    EXPECT_FALSE(editor()->textCursor().hasSelection());
    messageAnswer = kResultYes;
    replaceSteps = { step(kFindNext, cat, dog, false) };
    click("btnReplaceWPDoc");
    // The search wrapped from the end of the text to the first match, at 13 again, because the
    // text is back to what it was before Replace All.
    EXPECT_EQ(editor()->textCursor().selectionStart(), 13);

    // Text that is nowhere is reported, and nothing changes.
    const QString text = editor()->toPlainText();
    replaceSteps = { step(kReplaceAll, QStringLiteral("zebra"), dog, false) };
    click("btnReplaceWPDoc");
    EXPECT_TRUE(requests("message").last().text.contains(QStringLiteral("Text not found: zebra")));
    EXPECT_EQ(editor()->toPlainText(), text);
}

// Sizes move along a list with uneven gaps, not by a fixed amount: 8 goes to 9 while 12 goes to
// 14. Two steps down then give 9, 8, 7 and 14, 12, 11. Parts of different size in one selection
// must each step from their own size instead of being levelled to a common one.
TEST_F(WPEditCmdsWindowTest, FontSizeStepsEachPartOfTheSelectionAndTheSizeBoxFollows)
{
    type(QStringLiteral("small big"));
    QTextCursor c(editor()->document());
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    QTextCharFormat eight;
    eight.setFontPointSize(8);
    c.mergeCharFormat(eight);
    c.setPosition(6);
    c.setPosition(9, QTextCursor::KeepAnchor);
    QTextCharFormat twelve;
    twelve.setFontPointSize(12);
    c.mergeCharFormat(twelve);

    select(0, 9);
    click("btnIncreaseFontWPDoc");
    EXPECT_DOUBLE_EQ(formatAt(0).fontPointSize(), 9);
    EXPECT_DOUBLE_EQ(formatAt(6).fontPointSize(), 14);
    click("btnDecreaseFontWPDoc");
    click("btnDecreaseFontWPDoc");
    EXPECT_DOUBLE_EQ(formatAt(0).fontPointSize(), 7);
    EXPECT_DOUBLE_EQ(formatAt(6).fontPointSize(), 11);
    // The selection has to survive the clicks, otherwise the second Decrease would act on
    // something else than the first.
    EXPECT_EQ(editor()->textCursor().selectedText(), QStringLiteral("small big"));

    // With the caret in a word: that word, and the size box shows the new size.
    select(7, 7);
    click("btnIncreaseFontWPDoc");
    EXPECT_DOUBLE_EQ(formatAt(6).fontPointSize(), 12);
    EXPECT_DOUBLE_EQ(formatAt(0).fontPointSize(), 7);
    EXPECT_EQ(wp->cmbFontSize->currentText(), QStringLiteral("12"));
}

TEST_F(WPEditCmdsWindowTest, ToggleCaseCyclesTheSelectionAndKeepsItsFormatting)
{
    type(QStringLiteral("hello big world"));
    QTextCursor c(editor()->document());
    // Makes "big" (6 to 8) bold, so the selection holds two formats. Replacing the text as one run
    // would give all of it a single format, and the weight checks in the loop would show that.
    c.setPosition(6);
    c.setPosition(9, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.mergeCharFormat(bold);

    editor()->selectAll();
    const QString cycle[] = { QStringLiteral("HELLO BIG WORLD"), QStringLiteral("Hello Big World"),
                              QStringLiteral("hello big world") };
    // Starting from lower case the order is upper, mixed, lower. The next click works on the
    // selection the last one left, so the text must stay selected for the cycle to go on.
    for (const QString &expected : cycle) {
        click("btnToggleCaseWPDoc");
        EXPECT_EQ(editor()->toPlainText(), expected);
        EXPECT_EQ(editor()->textCursor().selectedText(), expected);
        EXPECT_EQ(formatAt(6).fontWeight(), int(QFont::Bold)) << expected.toStdString();
        EXPECT_NE(formatAt(0).fontWeight(), int(QFont::Bold)) << expected.toStdString();
    }
    // One Undo takes one click back.
    editor()->undo();
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Hello Big World"));

    // Without a selection: the word at the caret.
    select(2, 2);
    click("btnToggleCaseWPDoc");
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("hello Big World"));
}

TEST_F(WPEditCmdsWindowTest, TheParagraphColourGoesToEveryParagraphOfTheSelection)
{
    type(QStringLiteral("first"));
    QTest::keyClick(editor(), Qt::Key_Return);
    type(QStringLiteral("second"));
    QTest::keyClick(editor(), Qt::Key_Return);
    type(QStringLiteral("third"));
    // The paragraphs start at 0, 6 and 13, so 2 to 9 covers the first two only in part. The colour
    // is a paragraph format and still has to fill both completely.
    select(2, 9); // from the first into the second paragraph

    colour = QStringLiteral("#ffff00");
    click("btnParaColorWPDoc");
    ASSERT_EQ(requests("color").size(), 1);
    EXPECT_EQ(requests("color")[0].title, QStringLiteral("Color Picker"));
    const QTextDocument *doc = editor()->document();
    EXPECT_EQ(doc->findBlockByNumber(0).blockFormat().background().color(), QColor(Qt::yellow));
    EXPECT_EQ(doc->findBlockByNumber(1).blockFormat().background().color(), QColor(Qt::yellow));
    // A paragraph without a background reports an empty brush, so this shows that the third one
    // was not touched.
    EXPECT_EQ(doc->findBlockByNumber(2).blockFormat().background().style(), Qt::NoBrush);
    // The click opens a modal dialog while the button is being handled. The button must not be
    // left looking pressed afterwards.
    EXPECT_FALSE(bar("btnParaColorWPDoc")->isDown());

    // Cancelled: nothing changes.
    colour.clear();
    select(12, 12);
    click("btnParaColorWPDoc");
    EXPECT_EQ(doc->findBlockByNumber(2).blockFormat().background().style(), Qt::NoBrush);
}

TEST_F(WPEditCmdsWindowTest, NoColorTakesTheParagraphColourOffInOneUndoStepAndItStaysOffInTheFiles)
{
    // Return follows the first three lines but not "fourth", which is typed after the loop, so
    // there are exactly four paragraphs and no empty one at the end.
    for (const QString &line : { QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third") }) {
        type(line);
        QTest::keyClick(editor(), Qt::Key_Return);
    }
    type(QStringLiteral("fourth"));
    editor()->selectAll();
    colour = QStringLiteral("#ffff00");
    click("btnParaColorWPDoc");
    ASSERT_EQ(colouredParagraphs(), (QList<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(requests("color")[0].options, QStringList { kNone });

    // From the second into the third paragraph: both lose the colour, the others keep it.
    colour = kNone;
    // Here "second" takes 6 to 11 and "third" 13 to 17, so 8 to 15 starts in paragraph 1 and ends
    // in paragraph 2.
    select(8, 15);
    click("btnParaColorWPDoc");
    EXPECT_EQ(colouredParagraphs(), (QList<int> { 0, 3 }));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("first\nsecond\nthird\nfourth"));
    EXPECT_FALSE(bar("btnParaColorWPDoc")->isDown());
    // One undo brings both colours back, one redo takes them off again.
    editor()->undo();
    EXPECT_EQ(colouredParagraphs(), (QList<int> { 0, 1, 2, 3 }));
    editor()->redo();
    EXPECT_EQ(colouredParagraphs(), (QList<int> { 0, 3 }));

    // Saved and opened again, in the program's own format and in RTF.
    for (const auto format : { WPDocFile::TFormat::Native, WPDocFile::TFormat::Rtf }) {
        const QString path = tree->path(format == WPDocFile::TFormat::Rtf ? QStringLiteral("colours.rtf")
                                                                          : QStringLiteral("colours.cwp"));
        savePath = path;
        click("btnSaveAsWPDoc");
        ASSERT_TRUE(QFileInfo::exists(path));
        ASSERT_TRUE(wp->OpenDocumentFile(path, int(format)));
        EXPECT_EQ(editor()->toPlainText(), QStringLiteral("first\nsecond\nthird\nfourth"));
        EXPECT_EQ(colouredParagraphs(), (QList<int> { 0, 3 })) << path.toStdString();
        // colouredParagraphs() tells only that a background exists, so the colour itself is
        // checked separately.
        EXPECT_EQ(editor()->document()->findBlockByNumber(3).blockFormat().background().color(), QColor(Qt::yellow));
    }
}

TEST_F(WPEditCmdsWindowTest, NoColorTakesTheTextBackColourOffAndKeepsTheOtherFormats)
{
    type(QStringLiteral("plain marked plain"));
    // Characters 6 to 11 are "marked". They get bold as well as a back colour, so that the test
    // can tell removing the colour from clearing the whole format.
    select(6, 12);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    editor()->textCursor().mergeCharFormat(bold);
    colour = QStringLiteral("#00ff00");
    click("btnFontBackColorWPDoc");
    ASSERT_TRUE(formatAt(8).hasProperty(QTextFormat::BackgroundBrush));
    EXPECT_EQ(requests("color").last().options, QStringList { kNone });

    colour = kNone;
    // Covers characters 4 to 9: the end of the unmarked "plain" and the first part of "marked".
    // Character 8 must lose its back colour, while 10 is the first one past the selection and
    // keeps it.
    select(4, 10);
    click("btnFontBackColorWPDoc");
    EXPECT_FALSE(formatAt(8).hasProperty(QTextFormat::BackgroundBrush));
    EXPECT_TRUE(formatAt(10).hasProperty(QTextFormat::BackgroundBrush)); // past the selection
    EXPECT_EQ(formatAt(8).fontWeight(), int(QFont::Bold));
    editor()->undo();
    EXPECT_TRUE(formatAt(8).hasProperty(QTextFormat::BackgroundBrush));

    // A text colour is always some colour: its picker offers no "No Color".
    colour.clear();
    click("btnFontColorWPDoc");
    EXPECT_TRUE(requests("color").last().options.isEmpty());
}

TEST_F(WPEditCmdsWindowTest, ThePickerItselfOffersNoColor)
{
    type(QStringLiteral("shaded"));
    colour = QStringLiteral("#ffff00");
    click("btnParaColorWPDoc");
    ASSERT_EQ(colouredParagraphs(), QList<int> { 0 });

    // The picker as a person uses it: "No Color" pressed.
    ModalSeam::setScripted(false);
    QString pressed;
    QTimer watch;
    // The click that opens the picker does not return while the dialog is open, so the button
    // inside has to be pressed from a timer, which keeps firing in the dialog's own event loop. A
    // tick that finds no colour dialog yet just waits for the next one.
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        // Once pressed is filled in, later ticks do nothing, so the button is clicked a single
        // time.
        if (!dialog || !pressed.isEmpty())
            return;
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            if (b->text() == kNone && b->isVisible()) {
                // The title is read before the click, because the click may close the dialog.
                pressed = dialog->windowTitle();
                QTest::mouseClick(b, Qt::LeftButton);
            }
    });
    // Must be running before the click below, which blocks until the picker is closed.
    watch.start(20);
    click("btnParaColorWPDoc");
    watch.stop();
    // Scripted answers are switched on again so that later requests do not open real dialogs.
    ModalSeam::setScripted(true);
    EXPECT_EQ(pressed, QStringLiteral("Color Picker"));
    EXPECT_TRUE(colouredParagraphs().isEmpty());
}

TEST_F(WPEditCmdsWindowTest, TheNonPrintingCharactersShowInEveryDocumentUntilSwitchedOff)
{
    // Asks the editor for its document at each call, so the same check also holds for the document
    // created further down.
    const auto marksShown = [this] {
        return editor()->document()->defaultTextOption().flags().testFlag(QTextOption::ShowTabsAndSpaces);
    };
    type(QStringLiteral("a b"));
    EXPECT_FALSE(marksShown());
    click("btnShowSpecCharsWPDoc");
    EXPECT_TRUE(marksShown());
    EXPECT_TRUE(bar("btnShowSpecCharsWPDoc")->isChecked());
    // One button controls two flags: tabs and spaces, and the line and paragraph marks.
    EXPECT_TRUE(
        editor()->document()->defaultTextOption().flags().testFlag(QTextOption::ShowLineAndParagraphSeparators));

    // A new document shows them too (the unsaved one is let go without saving).
    messageAnswer = kResultNo;
    click("btnNewWPDoc");
    EXPECT_EQ(editor()->toPlainText(), QString());
    EXPECT_TRUE(marksShown());

    click("btnShowSpecCharsWPDoc");
    EXPECT_FALSE(marksShown());
    EXPECT_FALSE(bar("btnShowSpecCharsWPDoc")->isChecked());
}

TEST_F(WPEditCmdsWindowTest, PasteSpecialPastesTheChosenFormOfTheClipboard)
{
    // Puts a fresh set of formats on the clipboard. The clipboard takes ownership of the data
    // object, so it is not deleted here.
    const auto put = [](const std::function<void(QMimeData &)> &fill) {
        auto *data = new QMimeData;
        fill(*data);
        QApplication::clipboard()->setMimeData(data);
    };
    const auto boldAt = [this](int pos) { return formatAt(pos).fontWeight() == QFont::Bold; };

    put([](QMimeData &d) {
        d.setHtml(QStringLiteral("<b>Bold</b>"));
        d.setText(QStringLiteral("Bold"));
    });
    editor()->setFocus();
    choice = QStringLiteral("Unformatted text");
    click("btnPasteSpecialWPDoc");
    ASSERT_EQ(requests("choice").size(), 1);
    EXPECT_EQ(requests("choice")[0].title, QStringLiteral("Paste Special"));
    EXPECT_EQ(requests("choice")[0].options,
              (QStringList { QStringLiteral("HTML Format"), QStringLiteral("Unformatted text") }));
    // The clipboard also held bold HTML, so plain "Bold" without the weight shows that the chosen
    // form was used and not the richest one.
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Bold"));
    EXPECT_FALSE(boldAt(0));

    choice = QStringLiteral("HTML Format");
    click("btnPasteSpecialWPDoc");
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("BoldBold"));
    // The second paste went in behind the first, so its first letter is character 4.
    EXPECT_TRUE(boldAt(4));

    // Rich Text from another program, with a picture: the picture gets a name of its own and
    // the document's own picture stays as it was.
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    editor()->moveCursor(QTextCursor::End);
    ASSERT_TRUE(wp->InsertPictureAtCaret(red));
    const QString pictureHex =
        QStringLiteral("89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de"
                       "0000000c49444154789c636060f80f00010301000889c2ec0000000049454e44ae426082");
    put([&](QMimeData &d) {
        d.setData(QStringLiteral("text/rtf"),
                  QStringLiteral("{\\rtf1\\ansi {\\b Heavy} text{\\pict\\pngblip\\picw1\\pich1 %1}}")
                      .arg(pictureHex)
                      .toLatin1());
    });
    choice = QStringLiteral("Rich Text Format");
    click("btnPasteSpecialWPDoc");
    EXPECT_TRUE(editor()->toPlainText().contains(QStringLiteral("Heavy text")));
    // A picture counts as one character in the plain text as in the document, so an index into the
    // text can be used as a position.
    EXPECT_TRUE(boldAt(int(editor()->toPlainText().indexOf(QStringLiteral("Heavy")))));
    QStringList pictures;
    // A picture is a fragment with an image format, and its name is the key of the stored image.
    // Walking from the start lists the older picture first.
    for (QTextBlock b = editor()->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures << it.fragment().charFormat().toImageFormat().name();
    ASSERT_EQ(pictures.size(), 2);
    // Image resources are stored by name. With a shared name the pasted picture would replace the
    // document's own one, and both places would show the same image.
    EXPECT_NE(pictures[0], pictures[1]);
    const QImage first =
        qvariant_cast<QImage>(editor()->document()->resource(QTextDocument::ImageResource, QUrl(pictures[0])));
    const QImage second =
        qvariant_cast<QImage>(editor()->document()->resource(QTextDocument::ImageResource, QUrl(pictures[1])));
    EXPECT_EQ(first.size(), QSize(3, 2));
    EXPECT_EQ(second.size(), QSize(1, 1));

    // A picture on the clipboard goes in as a picture; an empty clipboard is said to be empty.
    put([&](QMimeData &d) { d.setImageData(red); });
    choice = QStringLiteral("Picture");
    click("btnPasteSpecialWPDoc");
    EXPECT_EQ(requests("choice").last().options, QStringList { QStringLiteral("Picture") });
    // One picture inserted directly, one from the RTF and one from this paste make three.
    EXPECT_EQ(editor()->toPlainText().count(QChar::ObjectReplacementCharacter), 3);
    QApplication::clipboard()->clear();
    const qsizetype choices = requests("choice").size();
    click("btnPasteSpecialWPDoc");
    // With nothing to choose from, the selection dialog must not appear at all. The user gets a
    // message instead.
    EXPECT_EQ(requests("choice").size(), choices);
    EXPECT_TRUE(requests("message").last().text.contains(QStringLiteral("nothing that can be pasted")));
}
