// The word processor's formatting tool bar and the editor actions it runs: fonts and sizes,
// character styles, superscript and subscript, colours, paragraph alignment, spacing and
// indents, lists, tables, pictures, page breaks, find, undo and printing.
#include "wordprocessormodule.h"

#include "wpflowlayout.h"
#include "wplinks.h"
#include "wptables.h"

#include "foundation/controlhost.h"
#include "foundation/inputbox.h"
#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "foundation/windowhelpers.h"
#include "mainwindow/windowhost.h"
#include "platform/filedialogs.h"
#include "platform/modalseam.h"
#include "platform/picturefile.h"
#include "platform/printdialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr auto kMainBox = TfrmMessageDlg::Variant::MainWindow;

// Makes a tool button and appends it to `row`, so the order of the calls is the order on the bar.
// A checkable button has already changed its state when it sends clicked, and the handler receives
// the new state.
QToolButton *button(QWidget *parent, QLayout *row, const char *name, const QString &text, const QString &hint,
                    bool checkable = false)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setCheckable(checkable);
    row->addWidget(b);
    return b;
}

} // namespace

// The list is made after its neighbours, hence the index: it goes in at the place kept for it and
// not at the end of the row.
QFontComboBox *TWordProcessorModule::MakeFontNameCombo(QWidget *bar, TWPFlowLayout *row, int index, const char *name)
{
    auto *combo = new QFontComboBox(bar);
    combo->setObjectName(QLatin1String(name));
    combo->setToolTip(QStringLiteral("Change the font for current selection/caret position"));
    combo->setEditable(true);
    combo->setMaximumWidth(170);
    row->insertWidget(index, combo);
    combo->show(); // the bar is showing: with it, not a turn of the message loop later
    // `activated` is sent for a choice by the user, not when the program sets the font, so showing
    // the font at the caret does not format text.
    QObject::connect(combo, &QComboBox::activated, combo, [this, combo] { cmbFontClick(combo); });
    QObject::connect(combo->lineEdit(), &QLineEdit::returnPressed, combo, [this, combo] { cmbFontClick(combo); });
    return combo;
}

// The box comes back without an edit field. Until the bar is first shown it offers only the
// standard sizes, and text set on it has no effect.
QComboBox *TWordProcessorModule::MakeFontSizeCombo(QWidget *bar, TWPFlowLayout *row, const char *name)
{
    auto *combo = new QComboBox(bar);
    combo->setObjectName(QLatin1String(name));
    combo->setToolTip(QStringLiteral("Change font size for current selection/caret position"));
    for (int size : QFontDatabase::standardSizes())
        combo->addItem(QString::number(size));
    combo->setMaximumWidth(60);
    row->addWidget(combo);
    QObject::connect(combo, &QComboBox::activated, combo, [this, combo] { cmbFontSizeClick(combo); });
    // Its edit field is made when the bar first shows, and then shows the size at the caret.
    RunOnFirstShow(bar, [this, combo] {
        // The line edit exists only once the box is editable, so the connection to Return has to
        // come after this.
        combo->setEditable(true);
        // Otherwise Return would add the typed size to the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        QObject::connect(combo->lineEdit(), &QLineEdit::returnPressed, combo, [this, combo] { cmbFontSizeClick(combo); });
        if (RichViewEdit1)
            RichViewEdit1CurTextStyleChanged();
    });
    return combo;
}

// Further calls do nothing once the list exists. Before BuildFormattingBar has set the row and the
// bar there is no place for it, and the call is passed over.
void TWordProcessorModule::EnsureFontCombo()
{
    if (cmbFont || !fontComboRow || !ToolBarWPDoc2)
        return;
    cmbFont = MakeFontNameCombo(ToolBarWPDoc2, fontComboRow, fontComboIndex, "cmbFont");
    // It shows the font at the caret from the start, as the other controls of the bar do.
    if (RichViewEdit1)
        RichViewEdit1CurTextStyleChanged();
}

// Needs the editor to exist: many handlers keep the pointer `e` taken below, so they go on
// addressing this editor and not one put in its place later. The signals that refresh the buttons
// are connected last, when the buttons they set have been made.
void TWordProcessorModule::BuildFormattingBar(QWidget *parent, QWidget *mainBar, TWPFlowLayout *mainRow)
{
    ToolBarWPDoc2 = new QWidget(parent);
    ToolBarWPDoc2->setObjectName(QStringLiteral("ToolBarWPDoc2"));
    auto *row = new TWPFlowLayout(ToolBarWPDoc2);
    QTextEdit *e = RichViewEdit1;
    // The button is also the context of its connection, so the handler goes when the button does.
    const auto on = [&](QToolButton *b, auto f) { QObject::connect(b, &QToolButton::clicked, b, f); };

    // The editing, inserting, finding and printing commands share the main bar with the
    // document commands; the formatting bar keeps fonts, styles and paragraphs. One row of all
    // of them is wider than a normal window.
    mainRow->addGap(8);
    on(button(mainBar, mainRow, "btnUndoWPDoc", QStringLiteral("Undo"), QStringLiteral("Undo")), [e] { e->undo(); });
    on(button(mainBar, mainRow, "btnRedoWPDoc", QStringLiteral("Redo"), QStringLiteral("Redo")), [e] { e->redo(); });
    on(button(mainBar, mainRow, "btnCutWPDoc", QStringLiteral("Cut"), QStringLiteral("Cut     Ctrl+X")),
       [e] { e->cut(); });
    on(button(mainBar, mainRow, "btnCopyWPDoc", QStringLiteral("Copy"), QStringLiteral("Copy     Ctrl+C")),
       [e] { e->copy(); });
    on(button(mainBar, mainRow, "btnPasteWPDoc", QStringLiteral("Paste"), QStringLiteral("Paste     Ctrl+V")),
       [e] { e->paste(); });
    AddEditCommand("btnPasteSpecialWPDoc", mainBar, mainRow);
    mainRow->addGap(8);

    // The font list is made when the bar first shows (EnsureFontCombo): listing every family
    // of the system, each with its writing systems, is the dearest part of the tool bar, and a
    // start that never opens the word processor never needs it.
    fontComboRow = row;
    // Taken before the size box is added, so the font list later lands to the left of it.
    fontComboIndex = row->count();
    RunOnFirstShow(ToolBarWPDoc2, [this] { EnsureFontCombo(); });
    cmbFontSize = MakeFontSizeCombo(ToolBarWPDoc2, row, "cmbFontSize");
    AddEditCommand("btnIncreaseFontWPDoc", ToolBarWPDoc2, row);
    AddEditCommand("btnDecreaseFontWPDoc", ToolBarWPDoc2, row);

    btnBoldWPDoc = button(ToolBarWPDoc2, row, "btnBoldWPDoc", QStringLiteral("B"), QStringLiteral("Bold"), true);
    // `down` is the state after the click. The format carries the weight alone, so merging it
    // leaves the font, size and colour of the text as they are; the next three buttons work the
    // same way.
    on(btnBoldWPDoc, [this](bool down) {
        QTextCharFormat f;
        f.setFontWeight(down ? QFont::Bold : QFont::Normal);
        MergeFormat(f);
    });
    btnItalicWPDoc = button(ToolBarWPDoc2, row, "btnItalicWPDoc", QStringLiteral("I"), QStringLiteral("Italic"), true);
    on(btnItalicWPDoc, [this](bool down) {
        QTextCharFormat f;
        f.setFontItalic(down);
        MergeFormat(f);
    });
    btnUnderlineWPDoc =
        button(ToolBarWPDoc2, row, "btnUnderlineWPDoc", QStringLiteral("U"), QStringLiteral("Underline"), true);
    on(btnUnderlineWPDoc, [this](bool down) {
        QTextCharFormat f;
        f.setFontUnderline(down);
        MergeFormat(f);
    });
    btnStrikeThruWPDoc =
        button(ToolBarWPDoc2, row, "btnStrikeThruWPDoc", QStringLiteral("S"), QStringLiteral("Strike-through"), true);
    on(btnStrikeThruWPDoc, [this](bool down) {
        QTextCharFormat f;
        f.setFontStrikeOut(down);
        MergeFormat(f);
    });
    btnSuperscriptWPDoc =
        button(ToolBarWPDoc2, row, "btnSuperscriptWPDoc", QStringLiteral("x²"), QStringLiteral("Superscript"), true);
    // The button's new state is not used here. The handler looks at the text's own format to
    // decide between setting and taking back, and then corrects the button.
    on(btnSuperscriptWPDoc, [this] { btnSuperscriptWPDocClick(false); });
    btnSubscriptWPDoc =
        button(ToolBarWPDoc2, row, "btnSubscriptWPDoc", QStringLiteral("x₂"), QStringLiteral("Subscript"), true);
    on(btnSubscriptWPDoc, [this] { btnSuperscriptWPDocClick(true); });
    AddEditCommand("btnToggleCaseWPDoc", ToolBarWPDoc2, row);
    on(button(ToolBarWPDoc2, row, "btnFontColorWPDoc", QStringLiteral("A"), QStringLiteral("Font color")),
       [this] { ChooseColour(false); });
    on(button(ToolBarWPDoc2, row, "btnFontBackColorWPDoc", QStringLiteral("ab"), QStringLiteral("Font back color")),
       [this] { ChooseColour(true); });

    const auto align = [&](const char *name, const QString &text, const QString &hint, Qt::Alignment a) {
        QToolButton *b = button(ToolBarWPDoc2, row, name, text, hint, true);
        on(b, [e, a] { e->setAlignment(a); });
        return b;
    };
    // AlignAbsolute makes left mean the left side in right-to-left paragraphs too, where plain
    // AlignLeft would be mirrored.
    btnAlignLeftWPDoc = align("btnAlignLeftWPDoc", QStringLiteral("Left"),
                              QStringLiteral("Align paragraph/object left"), Qt::AlignLeft | Qt::AlignAbsolute);
    btnAlignCenterWPDoc = align("btnAlignCenterWPDoc", QStringLiteral("Center"),
                                QStringLiteral("Align paragraph/object center"), Qt::AlignHCenter);
    btnAlignRightWPDoc = align("btnAlignRightWPDoc", QStringLiteral("Right"),
                               QStringLiteral("Align paragraph/object right"), Qt::AlignRight | Qt::AlignAbsolute);
    btnAlignFullWPDoc = align("btnAlignFullWPDoc", QStringLiteral("Justify"),
                              QStringLiteral("Align paragraph full justification"), Qt::AlignJustify);

    on(button(ToolBarWPDoc2, row, "btnSingleSpacingWPDoc", QStringLiteral("1.0"),
              QStringLiteral("Single space paragraph")),
       [this] { SetLineSpacing(100); });
    on(button(ToolBarWPDoc2, row, "btnOneAndAHalfSpacingWPDoc", QStringLiteral("1.5"),
              QStringLiteral("One-and-a-half space paragraph")),
       [this] { SetLineSpacing(150); });
    on(button(ToolBarWPDoc2, row, "btnDoubleSpacingWPDoc", QStringLiteral("2.0"),
              QStringLiteral("Double space paragraph")),
       [this] { SetLineSpacing(200); });
    const auto indent = [e](int step) {
        QTextCursor c = e->textCursor();
        QTextBlockFormat f = c.blockFormat();
        // Decreasing stops at the margin: an indent of 1 becomes 0, and 0 stays 0.
        f.setIndent(std::max(0, f.indent() + step));
        c.setBlockFormat(f);
    };
    on(button(ToolBarWPDoc2, row, "btnIndentDecreaseWPDoc", QStringLiteral("<<"),
              QStringLiteral("Decrease paragraph indent")),
       [indent] { indent(-1); });
    on(button(ToolBarWPDoc2, row, "btnIndentIncreaseWPDoc", QStringLiteral(">>"),
              QStringLiteral("Increase paragraph indent")),
       [indent] { indent(1); });
    btnNumberedWPDoc =
        button(ToolBarWPDoc2, row, "btnNumberedWPDoc", QStringLiteral("1."), QStringLiteral("Numbering"));
    on(btnNumberedWPDoc, [this] { InsertList(QTextListFormat::ListDecimal); });
    btnBulletsWPDoc = button(ToolBarWPDoc2, row, "btnBulletsWPDoc", QStringLiteral("•"), QStringLiteral("Bullets"));
    on(btnBulletsWPDoc, [this] { InsertList(QTextListFormat::ListDisc); });
    AddEditCommand("btnParaColorWPDoc", ToolBarWPDoc2, row);
    AddEditCommand("btnShowSpecCharsWPDoc", ToolBarWPDoc2, row);

    btnInsertPictureWPDoc = button(mainBar, mainRow, "btnInsertPictureWPDoc", QStringLiteral("Picture"),
                                   QStringLiteral("Insert picture..."));
    on(btnInsertPictureWPDoc, [this] { InsertPictureClick(); });
    btnInsertTableWPDoc = button(mainBar, mainRow, "btnInsertTableWPDoc", QStringLiteral("Table"),
                                 QStringLiteral("Insert table... / Click drop-down for quick table insertion"));
    on(btnInsertTableWPDoc, [this] { InsertTableClick(); });
    // The table button must exist by now, because the drop-down grid is hung on it.
    WPTables::BuildTableButtons(*this, mainBar, mainRow, btnInsertTableWPDoc);
    WPLinks::BuildInsertLinkButton(*this, mainBar, mainRow);
    on(button(mainBar, mainRow, "btnInsertHLineWPDoc", QStringLiteral("—"), QStringLiteral("Insert horizontal line")),
       [e] { e->textCursor().insertHtml(QStringLiteral("<hr/>")); });
    on(button(mainBar, mainRow, "btnInsertPageBreakWPDoc", QStringLiteral("Break"),
              QStringLiteral("Insert a page break at caret (for printing)")),
       [e] {
           QTextCursor c = e->textCursor();
           // A fresh format, so the new paragraph does not take over the indent or alignment of
           // the old one. The text after the caret moves into the new paragraph, and the policy
           // puts that paragraph at the top of a page.
           QTextBlockFormat f;
           f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
           c.insertBlock(f);
       });
    mainRow->addGap(8);
    btnFindTextWPDoc =
        button(mainBar, mainRow, "btnFindTextWPDoc", QStringLiteral("Find"), QStringLiteral("Find text..."));
    on(btnFindTextWPDoc, [this] { FindText(false); });
    on(button(mainBar, mainRow, "btnFindNextWPDoc", QStringLiteral("Next"), QStringLiteral("Find next")),
       [this] { FindText(true); });
    AddEditCommand("btnReplaceWPDoc", mainBar, mainRow);
    btnQuickPrintWPDoc =
        button(mainBar, mainRow, "btnQuickPrintWPDoc", QStringLiteral("Print"), QStringLiteral("Print..."));
    on(btnQuickPrintWPDoc, [this] { PrintDocument(); });
    on(button(mainBar, mainRow, "btnPrintPreviewWPDoc", QStringLiteral("Preview"),
              QStringLiteral("Print with preview...")),
       [this] { PrintPreview(); });
    btnSpellWPDoc =
        button(mainBar, mainRow, "btnSpellWPDoc", QStringLiteral("ABC"), QStringLiteral("Spell check the document"));
    on(btnSpellWPDoc, [this] { btnSpellWPDocClick(); });
    on(button(mainBar, mainRow, "btnSelectAllWPDoc", QStringLiteral("All"), QStringLiteral("Select all     Ctrl+A")),
       [e] { e->selectAll(); });
    BuildInsertButtons(mainBar, mainRow);

    // The editor's menu: the suggestions for a misspelt word above the editing entries.
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(e, &QTextEdit::customContextMenuRequested, e, [this, e](const QPoint &pos) {
        // The caller owns the standard menu, so it is held here until the popup is over.
        std::unique_ptr<QMenu> menu(e->createStandardContextMenu(pos));
        // The word under the mouse, which need not be the one at the caret. This is a separate
        // cursor, so the editor's caret stays where it is unless a suggestion is chosen.
        QTextCursor word = e->cursorForPosition(pos);
        word.select(QTextCursor::WordUnderCursor);
        // Owns the spelling actions, which the standard menu merely shows, and is the context of
        // their handlers. It therefore has to live until the popup has returned.
        QMenu spelling;
        if (AddSpellingEntries(&spelling, word)) {
            // Null for an empty menu, in which case the entries are appended.
            QAction *first = menu->actions().value(0);
            menu->insertActions(first, spelling.actions());
            menu->insertSeparator(first);
        }
        Window.WriteSupplementalModelessFlag(false);
        PopupMenuThroughSeam(menu.get(), e->viewport()->mapToGlobal(pos));
        Window.WriteSupplementalModelessFlag(true);
    });
    QObject::connect(e, &QTextEdit::currentCharFormatChanged, e, [this] { RichViewEdit1CurTextStyleChanged(); });
    // Needed beside the format signal: moving between paragraphs can change the alignment while
    // the character format stays the same.
    QObject::connect(e, &QTextEdit::cursorPositionChanged, e, [this] { RichViewEdit1CurTextStyleChanged(); });
}

// Applies the properties set in `format` and leaves the others alone. Without a selection the word
// at the caret is changed, and where there is no word only the text typed next.
void TWordProcessorModule::MergeFormat(const QTextCharFormat &format)
{
    QTextCursor c = RichViewEdit1->textCursor();
    if (!c.hasSelection())
        c.select(QTextCursor::WordUnderCursor);
    c.mergeCharFormat(format);
    // The cursor above is a copy, so the editor's own typing format has to be changed as well.
    RichViewEdit1->mergeCurrentCharFormat(format);
    // The command may have come from a box on the bar; typing should go on in the text.
    RichViewEdit1->setFocus();
}

// Serves the full and the reduced bar alike, since the box that was used comes in as `sender`. An
// empty name changes nothing and just returns the focus.
void TWordProcessorModule::cmbFontClick(QComboBox *sender)
{
    if (bWPFontComboSyncing || !sender)
        return;
    const QString family = sender->currentText().trimmed();
    if (!family.isEmpty()) {
        QTextCharFormat f;
        f.setFontFamilies({ family });
        MergeFormat(f);
    }
    RichViewEdit1->setFocus();
}

// Takes whole point sizes from 1 to 1638. "12" is applied, while "0", "1639", "12.5" or a word
// beeps and puts the text's real size back into the box.
void TWordProcessorModule::cmbFontSizeClick(QComboBox *sender)
{
    if (bWPFontComboSyncing || !sender)
        return;
    bool ok = false;
    const int size = sender->currentText().trimmed().toInt(&ok);
    if (ok && size > 0 && size <= 1638) {
        QTextCharFormat f;
        f.setFontPointSize(size);
        MergeFormat(f);
    } else {
        QApplication::beep();
        RichViewEdit1CurTextStyleChanged(); // the size the text has
    }
    RichViewEdit1->setFocus();
}

// Switches raised or lowered text on and off, judging by the format at the caret and not by the
// state of the button.
void TWordProcessorModule::btnSuperscriptWPDocClick(bool subscript)
{
    const QTextCharFormat::VerticalAlignment wanted =
        subscript ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignSuperScript;
    const QTextCharFormat current = RichViewEdit1->currentCharFormat();
    QTextCharFormat f;
    if (current.verticalAlignment() == wanted) {
        // Pressed again: back to normal text.
        f.setVerticalAlignment(QTextCharFormat::AlignNormal);
    } else {
        // Text without a size of its own reports 0, so the document's default font supplies it.
        const double size = current.fontPointSize() > 0 ? current.fontPointSize()
                                                        : RichViewEdit1->document()->defaultFont().pointSizeF();
        // One point smaller, then 3 (subscript: 2) less, never below 6 points.
        f.setFontPointSize(std::max(6.0, size - 1 - (subscript ? 2 : 3)));
        if (!subscript)
            f.setFontFamilies({ QStringLiteral("Arial") });
        f.setVerticalAlignment(wanted);
    }
    MergeFormat(f);
    // The click has already flipped the button that was pressed, so its state is set again from
    // the text.
    RichViewEdit1CurTextStyleChanged();
}

// Brings the bar into line with the text at the caret. The size box stands for the whole bar: once
// it exists the buttons are used without a test, so this must not be called while
// BuildFormattingBar is still between the two.
void TWordProcessorModule::RichViewEdit1CurTextStyleChanged()
{
    if (!cmbFontSize)
        return;
    // While this is set, cmbFontClick and cmbFontSizeClick return at once, so filling the boxes
    // cannot change the text.
    bWPFontComboSyncing = true;
    const QTextCharFormat f = RichViewEdit1->currentCharFormat();
    const QFont font = f.font();
    // The font lists are made when their tool bar first shows.
    for (QFontComboBox *combo : { cmbFont, cmbFontSimple })
        if (combo)
            combo->setCurrentFont(font);
    const double size =
        f.fontPointSize() > 0 ? f.fontPointSize() : RichViewEdit1->document()->defaultFont().pointSizeF();
    for (QComboBox *combo : { cmbFontSize, cmbFontSizeSimple })
        if (combo)
            combo->setEditText(QString::number(size));
    // Weights heavier than bold count as bold too, while demi-bold does not.
    btnBoldWPDoc->setChecked(font.weight() >= QFont::Bold);
    btnItalicWPDoc->setChecked(font.italic());
    btnUnderlineWPDoc->setChecked(font.underline());
    btnStrikeThruWPDoc->setChecked(font.strikeOut());
    btnSuperscriptWPDoc->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    btnSubscriptWPDoc->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSubScript);
    const Qt::Alignment a = RichViewEdit1->alignment();
    // Alignments are combined flags: the Left button sets AlignLeft together with AlignAbsolute,
    // so a comparison for equality could miss it.
    btnAlignLeftWPDoc->setChecked(a & Qt::AlignLeft);
    btnAlignCenterWPDoc->setChecked(a & Qt::AlignHCenter);
    btnAlignRightWPDoc->setChecked(a & Qt::AlignRight);
    btnAlignFullWPDoc->setChecked(a & Qt::AlignJustify);
    // The reduced bar's twins show what their full-set buttons show.
    for (const auto &[full, twin] : SimpleTwins)
        if (twin->isCheckable())
            twin->setChecked(full->isChecked());
    // There is no early return after the flag was set; one added above would leave the font boxes
    // without effect.
    bWPFontComboSyncing = false;
}

// 100 is single spacing, and 150 makes a line one and a half times its normal height. The format
// is merged, so the alignment and indent of the paragraphs stay.
void TWordProcessorModule::SetLineSpacing(int percent)
{
    QTextCursor c = RichViewEdit1->textCursor();
    QTextBlockFormat f;
    f.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    c.mergeBlockFormat(f);
    RichViewEdit1->setFocus();
}

// `style` is a QTextListFormat::Style passed as a number. A paragraph already in a list of that
// style leaves it; one in a list of another style goes on to createList and gets a new list of the
// wanted kind.
void TWordProcessorModule::InsertList(int style)
{
    QTextCursor c = RichViewEdit1->textCursor();
    if (QTextList *list = c.currentList(); list && list->format().style() == QTextListFormat::Style(style)) {
        // Pressed again: the paragraphs leave the list.
        for (QTextBlock b = c.document()->findBlock(c.selectionStart());
             b.isValid() && b.position() <= c.selectionEnd(); b = b.next())
            list->remove(b);
        // Read after the removal, when the format no longer ties the paragraph to the list.
        // Leaving a list turns the list's indent into one of the paragraph, which the next line
        // takes off.
        QTextBlockFormat f = c.blockFormat();
        f.setIndent(0);
        c.setBlockFormat(f);
        return;
    }
    QTextListFormat f;
    f.setStyle(QTextListFormat::Style(style));
    c.createList(f);
    RichViewEdit1->setFocus();
}

// Asks for the size in words and inserts the table at the caret. A box closed with a result other
// than 1 changes nothing.
void TWordProcessorModule::InsertTableClick()
{
    TfrmCorvalInput box(&Window.Window());
    box.setWindowTitle(QStringLiteral("Insert Table"));
    box.Label1->setText(QStringLiteral("Columns x rows (for example 3x2):"));
    box.Edit1->setText(QStringLiteral("2x2"));
    Window.WriteSupplementalModelessFlag(false);
    const int result = box.ShowModal();
    Window.WriteSupplementalModelessFlag(true);
    if (result != 1)
        return;
    // Lower case first, so that "3X2" is accepted as well. "3x2" splits into 3 columns and 2 rows,
    // while a lone "3" has no second part, which fails as a number and leads to the warning.
    const QStringList parts = box.Edit1->text().toLower().split(QLatin1Char('x'));
    bool okCols = false;
    bool okRows = false;
    const int cols = parts.value(0).trimmed().toInt(&okCols);
    const int rows = parts.value(1).trimmed().toInt(&okRows);
    if (!okCols || !okRows || cols < 1 || rows < 1 || cols > 63 || rows > 500) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rPlease give the columns and rows as two numbers, such as 3x2."),
                                   kMainBox);
        return;
    }
    // The rows go first here, the reverse of the order in which they were typed.
    WPTables::InsertTableAtCaret(RichViewEdit1, rows, cols);
}

void TWordProcessorModule::InsertPictureClick()
{
    Window.WriteSupplementalModelessFlag(false);
    const QString path =
        FileDialogs::openFileName(&Window.Window(), QStringLiteral("Insert Picture"), sWPDocsDir,
                                  QStringLiteral("Pictures (*.png *.jpg *.jpeg *.gif *.bmp *.webp);;All Files (*)"));
    Window.WriteSupplementalModelessFlag(true);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // Stays empty or comes back with its own leading line breaks, so it can be put straight after
    // the path in the message.
    QString problem;
    const QImage image = ReadChosenPicture(path, &problem);
    if (image.isNull()) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rThe picture could not be loaded:\r") + path + problem, kMainBox);
        return;
    }
    InsertPictureAtCaret(image);
    RichViewEdit1->setFocus();
}

// Writes to `problem` only when the reader reports one, and otherwise leaves the caller's text as
// it was. The caller judges success by the image, not by the text.
QImage TWordProcessorModule::ReadChosenPicture(const QString &path, QString *problem)
{
    const PictureRead read = ReadPicture(path);
    if (!read.problem.isEmpty())
        *problem = QStringLiteral("\r\r") + read.problem;
    return read.image;
}

// Returns false when nothing was inserted: the picture is null, there is no editor, or a document
// is being read.
bool TWordProcessorModule::InsertPictureAtCaret(const QImage &picture)
{
    // Comes before the test of RichViewEdit1, so that a page built by this call is already taken
    // into account.
    BuildPage();
    // Not while a document file is read: the document it would go into is about to be replaced.
    if (picture.isNull() || !RichViewEdit1 || bReadingDocument)
        return false;
    if (!bWPInitialized)
        DoCorvalWPInitialization();
    // The picture is kept in the document itself, under a name of its own (two pictures inserted
    // in the same millisecond get names of their own too).
    static int inserted = 0;
    // The counter keeps names apart within one run, and the time keeps them apart from those of
    // pictures inserted in an earlier run.
    const QString name = QStringLiteral("wpimage:%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(++inserted);
    // Stored before the image is inserted, and under the same name, because the text holds just
    // the name and the picture is looked up by it when it is drawn.
    RichViewEdit1->document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    QTextImageFormat f;
    f.setName(name);
    // The size is given in the picture's own pixels, without scaling it to the page.
    f.setWidth(picture.width());
    f.setHeight(picture.height());
    f.setVerticalAlignment(QTextCharFormat::AlignBaseline);
    RichViewEdit1->textCursor().insertImage(f);
    return true;
}

// Three outcomes: a cancelled picker changes nothing, an accepted answer without a valid colour
// clears the background, and a real colour is merged into the text.
void TWordProcessorModule::ChooseColour(bool background)
{
    const QTextCharFormat current = RichViewEdit1->currentCharFormat();
    // Text without a background has an empty brush whose colour is black, so the picker starts
    // from white instead.
    const QColor start = background
        ? (current.background().style() == Qt::NoBrush ? QColor(Qt::white) : current.background().color())
        : current.foreground().color();
    // A text colour is always some colour; a back colour can be taken off again.
    const TPickedColour picked = PickColour(start, background);
    if (!picked.accepted)
        return;
    // Only the "No Color" button leads here, and it is offered for the back colour alone.
    if (!picked.colour.isValid()) {
        ClearCharBackground();
        return;
    }
    QTextCharFormat f;
    if (background)
        f.setBackground(picked.colour);
    else
        f.setForeground(picked.colour);
    MergeFormat(f);
}

void TWordProcessorModule::ClearCharBackground()
{
    QTextCursor c = RichViewEdit1->textCursor();
    // Without a selection the word at the caret is cleared, and so is the format for the text
    // typed next.
    const bool typedNext = !c.hasSelection();
    if (typedNext)
        c.select(QTextCursor::WordUnderCursor);
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    QTextDocument *doc = RichViewEdit1->document();
    // A merge cannot take a property off, so each run of characters gets its own format back
    // without the background.
    QTextCursor edit(doc);
    // Groups the changes to the separate runs into one undo step.
    edit.beginEditBlock();
    if (start < end) {
        for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end;
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Cuts the run to the selection: for a selection from 5 to 12 and a run from 8 to
                // 18, the piece from 8 to 12 is changed. A run outside gives from >= to and is
                // passed over.
                const int from = std::max(start, fragment.position());
                const int to = std::min(end, fragment.position() + fragment.length());
                QTextCharFormat f = fragment.charFormat();
                if (from >= to || !f.hasProperty(QTextFormat::BackgroundBrush))
                    continue;
                f.clearBackground();
                edit.setPosition(from);
                edit.setPosition(to, QTextCursor::KeepAnchor);
                // Replaces the format of the run instead of merging it, which is what makes the
                // missing background count.
                edit.setCharFormat(f);
            }
        }
    }
    edit.endEditBlock();
    if (typedNext) {
        QTextCharFormat f = RichViewEdit1->currentCharFormat();
        f.clearBackground();
        RichViewEdit1->setCurrentCharFormat(f);
    }
    RichViewEdit1->setFocus();
}

// Returns `accepted` false after a cancel. Accepted with an invalid colour means "No Color", which
// is possible only if `offerNoColour` was set.
TWordProcessorModule::TPickedColour TWordProcessorModule::PickColour(const QColor &start, bool offerNoColour)
{
    const QString noColour = QStringLiteral("No Color");
    ModalRequest r;
    r.kind = QStringLiteral("color");
    r.title = QStringLiteral("Color Picker");
    r.initial = start.name();
    if (offerNoColour)
        r.options = QStringList { noColour };
    Window.WriteSupplementalModelessFlag(false);
    const ModalAnswer a = ModalSeam::run(r, [&] {
        QColorDialog dialog(start, &Window.Window());
        dialog.setWindowTitle(r.title);
        if (offerNoColour) {
            // The desktop's own picker has no place for a further button: the program's is shown.
            dialog.setOption(QColorDialog::DontUseNativeDialog);
            // The button box can be found because the dialog is built from Qt's own widgets; the
            // option above has to be set first.
            if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
                QPushButton *none = buttons->addButton(noColour, QDialogButtonBox::ResetRole);
                none->setObjectName(QStringLiteral("btnNoColour"));
                QDialog &asDialog = dialog; // done() is public on the base
                // Closes the dialog with a result of its own. That number must differ from 0 and
                // 1, which stand for cancel and OK.
                QObject::connect(none, &QPushButton::clicked, &dialog, [&asDialog] { asDialog.done(kNoColourResult); });
            }
        }
        ModalAnswer answer;
        answer.result = dialog.exec();
        // After a cancel this is still a readable colour name, so the result has to be looked at
        // before the text.
        answer.text = dialog.selectedColor().name();
        return answer;
    });
    Window.WriteSupplementalModelessFlag(true);
    TPickedColour picked;
    if (a.result == kNoColourResult && offerNoColour) {
        // The colour is left invalid on purpose, as the sign that none is wanted.
        picked.accepted = true;
    } else if (a.result == 1 && QColor::isValidColorName(a.text)) {
        // The name was checked first because an unreadable one would give an invalid colour, which
        // ChooseColour would take for "No Color".
        picked.accepted = true;
        picked.colour = QColor::fromString(a.text);
    }
    return picked;
}

// Searches on from the caret. `again` repeats the last text without asking, unless nothing has
// been searched for yet.
void TWordProcessorModule::FindText(bool again)
{
    if (!again || sLastFindText.isEmpty()) {
        TfrmCorvalInput box(&Window.Window());
        box.setWindowTitle(QStringLiteral("Find"));
        box.Label1->setText(QStringLiteral("Text to find:"));
        // Selected text is proposed first, otherwise the text of the last search.
        box.Edit1->setText(RichViewEdit1->textCursor().selectedText().isEmpty()
                               ? sLastFindText
                               : RichViewEdit1->textCursor().selectedText());
        Window.WriteSupplementalModelessFlag(false);
        const int result = box.ShowModal();
        Window.WriteSupplementalModelessFlag(true);
        if (result != 1 || box.Edit1->text().isEmpty())
            return;
        sLastFindText = box.Edit1->text();
    }
    // A hit is selected and scrolled into view by the editor, and the next search goes on behind
    // it.
    if (RichViewEdit1->find(sLastFindText))
        return;
    // Not found below the caret: from the beginning once the user agrees.
    QTextCursor c = RichViewEdit1->textCursor();
    if (MessageDlgCorval(QStringLiteral("Find"),
                         QStringLiteral("\r\rThe end of the document was reached.\r\rContinue from the beginning?"),
                         kGlyphQuestion, kButtonsYesNo, 0, kMainBox) != kResultYes)
        return;
    RichViewEdit1->moveCursor(QTextCursor::Start);
    if (!RichViewEdit1->find(sLastFindText)) {
        // The search from the top failed too, so the caret goes back from the start of the
        // document to where the user left it.
        RichViewEdit1->setTextCursor(c);
        SimpleCorvalInfoMessage(QStringLiteral("\r\rText not found: ") + sLastFindText, kMainBox);
    }
}

// The dialog fills in the printer, so the document is drawn only after it was accepted. The flag
// is set again once the printing is over.
void TWordProcessorModule::PrintDocument()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(sCurrentWPDocFile).fileName());
    Window.WriteSupplementalModelessFlag(false);
    if (RunPrintDialog(printer, &Window.Window()))
        PrintEditorDocument(&printer);
    Window.WriteSupplementalModelessFlag(true);
}

void TWordProcessorModule::PrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(sCurrentWPDocFile).fileName());
    ModalRequest r;
    r.kind = QStringLiteral("printPreview");
    r.title = QStringLiteral("Print Preview");
    Window.WriteSupplementalModelessFlag(false);
    ModalSeam::run(r, [&] {
        // Declared after the printer and so destroyed before it, which matters because the dialog
        // keeps using the printer through its pointer.
        QPrintPreviewDialog dialog(&printer, &Window.Window());
        dialog.setWindowState(Qt::WindowMaximized);
        // The preview asks for the pages when it opens and again when its settings change, so
        // PrintEditorDocument can run several times for one dialog.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [this](QPrinter *p) { PrintEditorDocument(p); });
        ModalAnswer answer;
        answer.result = dialog.exec() == QDialog::Accepted ? 1 : 0;
        return answer;
    });
    Window.WriteSupplementalModelessFlag(true);
}
