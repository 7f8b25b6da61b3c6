// The word processor's further editing commands: Replace, font size one step up or down, the
// paragraph's background colour, showing the non-printing characters, toggling the case of the
// selection and Paste Special.
#include "wordprocessormodule.h"

#include "wpeditrules.h"
#include "wprtf.h"

#include "foundation/messagedlg.h"
#include "mainwindow/windowhost.h"
#include "platform/modalseam.h"
#include "platform/outsidetext.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDialog>
#include <QGridLayout>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr auto kMainBox = TfrmMessageDlg::Variant::MainWindow;

// The replace dialog. Each of its commands closes it with its own result; the caller carries the
// command out and shows the dialog again until it is cancelled.
class TfrmWPReplace : public QDialog
{
public:
    enum TResult { Cancel = 0, FindNext = 2, ReplaceOne = 3, ReplaceAll = 4 };

    explicit TfrmWPReplace(QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("frmWPReplace"));
        setWindowTitle(QStringLiteral("Replace"));
        auto *grid = new QGridLayout(this);
        // Each label's Alt key goes to its edit.
        auto *findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
        grid->addWidget(findLabel, 0, 0);
        edtFind = new QLineEdit(this);
        findLabel->setBuddy(edtFind);
        grid->addWidget(edtFind, 0, 1);
        auto *replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
        grid->addWidget(replaceLabel, 1, 0);
        edtReplace = new QLineEdit(this);
        replaceLabel->setBuddy(edtReplace);
        grid->addWidget(edtReplace, 1, 1);
        cbMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
        grid->addWidget(cbMatchCase, 2, 1);
        cbWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
        grid->addWidget(cbWholeWord, 3, 1);
        auto *buttons = new QVBoxLayout;
        const auto button = [&](const QString &text, int result) {
            auto *b = new QPushButton(text, this);
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
            buttons->addWidget(b);
            return b;
        };
        button(QStringLiteral("&Find Next"), FindNext)->setDefault(true);
        button(QStringLiteral("&Replace"), ReplaceOne);
        button(QStringLiteral("Replace &All"), ReplaceAll);
        button(QStringLiteral("Cancel"), Cancel);
        buttons->addStretch(1);
        grid->addLayout(buttons, 0, 2, 5, 1);
    }

    QLineEdit *edtFind = nullptr;
    QLineEdit *edtReplace = nullptr;
    QCheckBox *cbMatchCase = nullptr;
    QCheckBox *cbWholeWord = nullptr;
};

QTextDocument::FindFlags FindFlags(bool matchCase, bool wholeWord)
{
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWord)
        flags |= QTextDocument::FindWholeWords;
    return flags;
}

// A name for a picture of the document that no other picture has.
QString NewPictureName()
{
    static int made = 0;
    return QStringLiteral("wpimage:%1-p%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(++made);
}

// The pieces of the text from `start` to `end`, each with the format it has, gathered before any
// of them is changed (a change may join or split the document's pieces).
struct TPiece
{
    int from;
    int to;
    QTextCharFormat format;
};
QList<TPiece> PiecesOf(const QTextDocument &doc, int start, int end)
{
    QList<TPiece> pieces;
    for (QTextBlock b = doc.findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from < to)
                pieces.append({ from, to, fragment.charFormat() });
        }
    }
    return pieces;
}

// Each picture of `from` gets a name of its own in `to` and its image there, so that `from`'s
// text can go into `to` without taking the place of pictures `to` holds already.
void MovePictures(QTextDocument &from, QTextDocument &to)
{
    for (const TPiece &piece : PiecesOf(from, 0, from.characterCount())) {
        if (!piece.format.isImageFormat())
            continue;
        QTextImageFormat f = piece.format.toImageFormat();
        const QVariant image = from.resource(QTextDocument::ImageResource, QUrl(f.name()));
        if (OutsideText::IsRefusedPicture(image))
            continue; // not a picture of `from`: it stays refused by its name
        const QString name = NewPictureName();
        to.addResource(QTextDocument::ImageResource, QUrl(name), image);
        f.setName(name);
        QTextCursor c(&from);
        c.setPosition(piece.from);
        c.setPosition(piece.to, QTextCursor::KeepAnchor);
        c.setCharFormat(f);
    }
}

// Selects the next `what` from the caret (from the beginning when the user agrees).
bool FindNextForReplace(QTextEdit *editor, const QString &what, QTextDocument::FindFlags flags)
{
    QTextDocument *doc = editor->document();
    QTextCursor found = doc->find(what, editor->textCursor(), flags);
    if (found.isNull()) {
        if (MessageDlgCorval(QStringLiteral("Replace"),
                             QStringLiteral("\r\rThe end of the document was reached.\r\rContinue from the beginning?"),
                             kGlyphQuestion, kButtonsYesNo, 0, kMainBox) != kResultYes)
            return false;
        found = doc->find(what, 0, flags);
        if (found.isNull()) {
            SimpleCorvalInfoMessage(QStringLiteral("\r\rText not found: ") + what, kMainBox);
            return false;
        }
    }
    editor->setTextCursor(found);
    return true;
}

// Replaces the selection when it is `what`, as Find Next selected it.
bool ReplaceSelectionIfFound(QTextEdit *editor, const QString &what, const QString &replacement,
                             QTextDocument::FindFlags flags)
{
    QTextCursor c = editor->textCursor();
    if (!c.hasSelection())
        return false;
    QTextCursor start(editor->document());
    start.setPosition(c.selectionStart());
    const QTextCursor match = editor->document()->find(what, start, flags);
    if (match.isNull() || match.selectionStart() != c.selectionStart() || match.selectionEnd() != c.selectionEnd())
        return false;
    c.insertText(replacement);
    editor->setTextCursor(c);
    return true;
}

// Replaces every `what` of the document, in one step of Undo, and says how many it replaced.
int ReplaceAll(QTextEdit *editor, const QString &what, const QString &replacement, QTextDocument::FindFlags flags)
{
    QTextDocument *doc = editor->document();
    QTextCursor edit(doc);
    edit.beginEditBlock();
    int count = 0;
    // Each search starts behind the last replacement, so a replacement that holds the text
    // looked for is not replaced again.
    QTextCursor found = doc->find(what, 0, flags);
    while (!found.isNull()) {
        found.insertText(replacement);
        ++count;
        found = doc->find(what, found, flags);
    }
    edit.endEditBlock();
    if (count == 0)
        SimpleCorvalInfoMessage(QStringLiteral("\r\rText not found: ") + what, kMainBox);
    else
        SimpleCorvalInfoMessage(QStringLiteral("\r\rReplacements made: %1").arg(count), kMainBox);
    return count;
}

// The selection, or else the word at the caret (as the formatting buttons take it).
QTextCursor SelectionOrWord(QTextEdit *editor)
{
    QTextCursor c = editor->textCursor();
    if (!c.hasSelection())
        c.select(QTextCursor::WordUnderCursor);
    return c;
}

} // namespace

QToolButton *TWordProcessorModule::AddEditCommand(const char *name, QWidget *bar, QLayout *row)
{
    struct TCommand
    {
        const char *name;
        const char *caption;
        const char *hint;
        bool checkable;
        void (TWordProcessorModule::*run)();
    };
    static const TCommand commands[] = {
        { "btnPasteSpecialWPDoc", "Paste Special", "Paste Special...", false,
          &TWordProcessorModule::PasteSpecialClick },
        { "btnReplaceWPDoc", "Replace", "Replace...", false, &TWordProcessorModule::ReplaceClick },
        { "btnIncreaseFontWPDoc", "A+", "Increase font size", false, &TWordProcessorModule::IncreaseFontClick },
        { "btnDecreaseFontWPDoc", "A-", "Decrease font size", false, &TWordProcessorModule::DecreaseFontClick },
        { "btnToggleCaseWPDoc", "Aa", "Toggle character case (UPPER > Mixed > lower)", false,
          &TWordProcessorModule::ToggleCaseClick },
        { "btnParaColorWPDoc", "Para", "Paragraph background color", false, &TWordProcessorModule::ParaColorClick },
        { "btnShowSpecCharsWPDoc", "¶", "Show/hide non-printing characters (reveal codes)", true,
          &TWordProcessorModule::ShowSpecCharsClick },
    };
    for (const TCommand &command : commands) {
        if (qstrcmp(command.name, name) != 0)
            continue;
        auto *b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(command.caption));
        b->setToolTip(QString::fromUtf8(command.hint));
        b->setAutoRaise(true);
        b->setCheckable(command.checkable);
        row->addWidget(b);
        QObject::connect(b, &QToolButton::clicked, b, [this, run = command.run] { (this->*run)(); });
        if (command.run == &TWordProcessorModule::ShowSpecCharsClick)
            btnShowSpecCharsWPDoc = b;
        else if (command.run == &TWordProcessorModule::ParaColorClick)
            btnParaColorWPDoc = b;
        return b;
    }
    Q_ASSERT_X(false, "AddEditCommand", name);
    return nullptr;
}

// --- Replace.

void TWordProcessorModule::ReplaceClick()
{
    TfrmWPReplace dialog(&Window.Window());
    const QString selected = RichViewEdit1->textCursor().selectedText();
    dialog.edtFind->setText(!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator) ? selected
                                                                                                 : sLastFindText);
    dialog.edtReplace->setText(sLastReplaceText);
    for (;;) {
        dialog.edtFind->setFocus();
        dialog.edtFind->selectAll();
        ModalRequest request;
        request.kind = QStringLiteral("replace");
        request.title = dialog.windowTitle();
        request.initial = dialog.edtFind->text();
        request.text = dialog.edtReplace->text();
        request.options = QStringList { QStringLiteral("Find Next"), QStringLiteral("Replace"),
                                        QStringLiteral("Replace All"), QStringLiteral("Cancel") };
        Window.WriteSupplementalModelessFlag(false);
        // The answer: the text to find, the replacement (first of `paths`), match case (`checked`)
        // and whole words (`index` 1; -1 keeps the dialog's choice).
        const ModalAnswer answer =
            ModalSeam::runDialog(dialog, request, TfrmWPReplace::Cancel, [&dialog](ModalAnswer &a) {
                a.text = dialog.edtFind->text();
                a.paths = QStringList { dialog.edtReplace->text() };
                a.checked = dialog.cbMatchCase->isChecked();
                a.index = dialog.cbWholeWord->isChecked() ? 1 : 0;
            });
        Window.WriteSupplementalModelessFlag(true);
        if (answer.result != TfrmWPReplace::FindNext && answer.result != TfrmWPReplace::ReplaceOne &&
            answer.result != TfrmWPReplace::ReplaceAll)
            break;
        if (!answer.text.isEmpty())
            dialog.edtFind->setText(answer.text);
        if (!answer.paths.isEmpty())
            dialog.edtReplace->setText(answer.paths.first());
        dialog.cbMatchCase->setChecked(answer.checked);
        if (answer.index >= 0)
            dialog.cbWholeWord->setChecked(answer.index == 1);
        const QString what = dialog.edtFind->text();
        if (what.isEmpty())
            continue;
        sLastFindText = what;
        sLastReplaceText = dialog.edtReplace->text();
        const QTextDocument::FindFlags flags =
            FindFlags(dialog.cbMatchCase->isChecked(), dialog.cbWholeWord->isChecked());
        switch (answer.result) {
        case TfrmWPReplace::ReplaceAll:
            ReplaceAll(RichViewEdit1, what, sLastReplaceText, flags);
            break;
        case TfrmWPReplace::ReplaceOne:
            ReplaceSelectionIfFound(RichViewEdit1, what, sLastReplaceText, flags);
            FindNextForReplace(RichViewEdit1, what, flags);
            break;
        default:
            FindNextForReplace(RichViewEdit1, what, flags);
            break;
        }
    }
    RichViewEdit1->setFocus();
}

// --- Font size one step up or down: each part of the selection keeps its own size relations.

void TWordProcessorModule::IncreaseFontClick()
{
    StepFontSize(true);
}

void TWordProcessorModule::DecreaseFontClick()
{
    StepFontSize(false);
}

void TWordProcessorModule::StepFontSize(bool grow)
{
    QTextDocument *doc = RichViewEdit1->document();
    const double defaultSize = doc->defaultFont().pointSizeF();
    const auto sizeOf = [defaultSize](const QTextCharFormat &f) {
        return f.fontPointSize() > 0 ? f.fontPointSize() : defaultSize;
    };
    QTextCursor c = SelectionOrWord(RichViewEdit1);
    c.beginEditBlock();
    if (c.hasSelection()) {
        for (const TPiece &piece : PiecesOf(*doc, c.selectionStart(), c.selectionEnd())) {
            QTextCursor part(doc);
            part.setPosition(piece.from);
            part.setPosition(piece.to, QTextCursor::KeepAnchor);
            QTextCharFormat f;
            f.setFontPointSize(WPEditRules::NextFontSize(sizeOf(piece.format), grow));
            part.mergeCharFormat(f);
        }
    }
    c.endEditBlock();
    if (!c.hasSelection()) {
        // The caret between words: what is typed next there takes the next size.
        QTextCharFormat typed;
        typed.setFontPointSize(WPEditRules::NextFontSize(sizeOf(RichViewEdit1->currentCharFormat()), grow));
        RichViewEdit1->mergeCurrentCharFormat(typed);
    }
    RichViewEdit1CurTextStyleChanged();
    RichViewEdit1->setFocus();
}

// --- Toggle case.

void TWordProcessorModule::ToggleCaseClick()
{
    QTextCursor c = SelectionOrWord(RichViewEdit1);
    if (!c.hasSelection()) {
        QApplication::beep();
        return;
    }
    QTextDocument *doc = RichViewEdit1->document();
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    // The whole selection decides the next case; each piece then keeps its own format.
    QString text;
    for (int pos = start; pos < end; ++pos)
        text += doc->characterAt(pos);
    const QString toggled = WPEditRules::ToggledCase(text);
    if (toggled != text) {
        c.beginEditBlock();
        for (const TPiece &piece : PiecesOf(*doc, start, end)) {
            const QString part = toggled.mid(piece.from - start, piece.to - piece.from);
            if (piece.format.isImageFormat() || part == text.mid(piece.from - start, piece.to - piece.from))
                continue;
            QTextCursor span(doc);
            span.setPosition(piece.from);
            span.setPosition(piece.to, QTextCursor::KeepAnchor);
            span.insertText(part, piece.format);
        }
        c.endEditBlock();
    }
    // The same text stays selected, so that the next click goes on round the cycle.
    QTextCursor selection(doc);
    selection.setPosition(start);
    selection.setPosition(end, QTextCursor::KeepAnchor);
    RichViewEdit1->setTextCursor(selection);
    RichViewEdit1->setFocus();
}

// --- Paragraph background colour.

void TWordProcessorModule::ParaColorClick()
{
    const QTextCursor c = RichViewEdit1->textCursor();
    const QBrush current = c.blockFormat().background();
    // The button shows down while the colour is being chosen.
    if (btnParaColorWPDoc)
        btnParaColorWPDoc->setDown(true);
    const TPickedColour picked = PickColour(current.style() == Qt::NoBrush ? QColor(Qt::white) : current.color(), true);
    if (btnParaColorWPDoc)
        btnParaColorWPDoc->setDown(false);
    if (picked.accepted && !picked.colour.isValid()) {
        ClearParagraphBackground();
    } else if (picked.accepted) {
        QTextBlockFormat f;
        f.setBackground(picked.colour);
        QTextCursor paragraphs = c;
        paragraphs.mergeBlockFormat(f); // every paragraph the selection touches
    }
    RichViewEdit1->setFocus();
}

void TWordProcessorModule::ClearParagraphBackground()
{
    const QTextCursor c = RichViewEdit1->textCursor();
    QTextDocument *doc = RichViewEdit1->document();
    const QTextBlock last = doc->findBlock(c.selectionEnd());
    // A merge cannot take a property off: each paragraph gets its own format back without it.
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (QTextBlock block = doc->findBlock(c.selectionStart()); block.isValid(); block = block.next()) {
        QTextBlockFormat f = block.blockFormat();
        if (f.hasProperty(QTextFormat::BackgroundBrush)) {
            f.clearBackground();
            edit.setPosition(block.position());
            edit.setBlockFormat(f);
        }
        if (block == last)
            break;
    }
    edit.endEditBlock();
}

// --- Non-printing characters.

void TWordProcessorModule::ShowSpecCharsClick()
{
    bShowSpecialCharacters = btnShowSpecCharsWPDoc && btnShowSpecCharsWPDoc->isChecked();
    ApplyRevealCodes(*RichViewEdit1->document(), bShowSpecialCharacters);
    RichViewEdit1->setFocus();
}

void TWordProcessorModule::ApplyRevealCodes(QTextDocument &doc, bool show)
{
    const QTextOption::Flags marks = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators |
        QTextOption::ShowDocumentTerminator;
    QTextOption option = doc.defaultTextOption();
    const QTextOption::Flags wanted = show ? (option.flags() | marks) : (option.flags() & ~marks);
    if (wanted == option.flags())
        return;
    option.setFlags(wanted);
    doc.setDefaultTextOption(option);
}

void TWordProcessorModule::PrintEditorDocument(QPrinter *printer)
{
    // The marks of the non-printing characters are for the screen: the printed copy has none.
    QTextDocument *doc = RichViewEdit1->document();
    if (!bShowSpecialCharacters) {
        doc->print(printer);
        return;
    }
    // The copy's parent is the document, which answers for the pictures the copy does not hold.
    std::unique_ptr<QTextDocument> copy(doc->clone(doc));
    ApplyRevealCodes(*copy, false);
    copy->print(printer);
}

// --- Paste Special.

void TWordProcessorModule::PasteSpecialClick()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    const QList<WPEditRules::TPasteChoice> choices =
        data ? WPEditRules::PasteChoices(*data) : QList<WPEditRules::TPasteChoice> {};
    if (choices.isEmpty()) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rThe clipboard holds nothing that can be pasted here."), kMainBox);
        RichViewEdit1->setFocus();
        return;
    }
    QStringList captions;
    for (const WPEditRules::TPasteChoice &choice : choices)
        captions << choice.caption;
    ModalRequest request;
    request.kind = QStringLiteral("choice");
    request.title = QStringLiteral("Paste Special");
    request.options = captions;
    Window.WriteSupplementalModelessFlag(false);
    const ModalAnswer answer = ModalSeam::run(request, [&] {
        ModalAnswer a;
        bool ok = false;
        const QString chosen = QInputDialog::getItem(&Window.Window(), request.title, QStringLiteral("Paste as:"),
                                                     captions, 0, false, &ok);
        a.result = ok ? QDialog::Accepted : QDialog::Rejected;
        a.index = ok ? int(captions.indexOf(chosen)) : -1;
        return a;
    });
    Window.WriteSupplementalModelessFlag(true);
    if (answer.index < 0 || answer.index >= choices.size()) {
        RichViewEdit1->setFocus();
        return;
    }
    // The clipboard may have changed while the choice was open: what is pasted is read now.
    data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    QTextCursor c = RichViewEdit1->textCursor();
    switch (choices.at(answer.index).form) {
    case WPEditRules::TPasteForm::Native:
    case WPEditRules::TPasteForm::Html: {
        // Read while the window waits: within the limits of what the clipboard may bring. The
        // pictures it names are refused unless they are the document's own.
        const QString html = data->html();
        const QString problem =
            OutsideText::HtmlProblem(html, OutsideText::kMaxPastedChars, OutsideText::kMaxPastedNesting);
        if (!problem.isEmpty()) {
            SimpleCorvalWarningMessage(QStringLiteral("\r\rThe HTML on the clipboard cannot be pasted:\r") + problem,
                                       kMainBox);
            break;
        }
        c.insertFragment(QTextDocumentFragment::fromHtml(html, RichViewEdit1->document()));
        break;
    }
    case WPEditRules::TPasteForm::Rtf: {
        const QByteArray rtf = WPEditRules::RtfOf(*data);
        if (rtf.size() > OutsideText::kMaxPastedChars) {
            SimpleCorvalWarningMessage(QStringLiteral("\r\rThe Rich Text on the clipboard cannot be pasted:\rit is "
                                                      "larger than %1 MB.")
                                           .arg(OutsideText::kMaxPastedChars / (1024 * 1024)),
                                       kMainBox);
            break;
        }
        TOutsideTextDocument scratch;
        QString error;
        if (!ReadRtf(scratch, rtf, &error)) {
            SimpleCorvalWarningMessage(
                QStringLiteral("\r\rThe Rich Text on the clipboard could not be read:\r") + error, kMainBox);
            break;
        }
        MovePictures(scratch, *RichViewEdit1->document());
        c.insertFragment(QTextDocumentFragment(&scratch));
        break;
    }
    case WPEditRules::TPasteForm::Text:
        c.insertText(data->text());
        break;
    case WPEditRules::TPasteForm::Picture:
        InsertPictureAtCaret(qvariant_cast<QImage>(data->imageData()));
        break;
    }
    RichViewEdit1->setFocus();
}
