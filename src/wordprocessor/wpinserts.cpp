// The word processor's thesaurus, page background, special character, page-break removal and
// file import buttons.
#include "wordprocessormodule.h"

#include "dictionarymodule.h"
#include "wordtoolrules.h"
#include "wpdocfile.h"
#include "wpflowlayout.h"

#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "mainwindow/windowhost.h"
#include "platform/filedialogs.h"
#include "platform/modalseam.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

constexpr auto kMainBox = TfrmMessageDlg::Variant::MainWindow;

// The character sets of the special character dialog: a name and the code points it shows.
struct TSymbolSet
{
    // The name is what the combo box shows. It goes through QLatin1String, so it has to stay
    // within Latin-1.
    const char *name;
    // Both ends belong to the set, since symbolsOf() runs from first up to and including last.
    char32_t first;
    char32_t last;
};

// The order here is the order of the combo box, whose index goes straight into this array in
// ShowSet(). A new set needs only a line here.
constexpr TSymbolSet kSymbolSets[] = {
    { "Latin-1 Supplement", 0x00A1, 0x00FF },
    { "Latin Extended-A", 0x0100, 0x017F },
    { "Greek", 0x0391, 0x03C9 },
    { "General Punctuation", 0x2010, 0x205E },
    { "Currency", 0x20A0, 0x20C0 },
    { "Letterlike Symbols", 0x2100, 0x214F },
    { "Arrows", 0x2190, 0x21FF },
    { "Mathematical Operators", 0x2200, 0x22FF },
    { "Geometric Shapes", 0x25A0, 0x25FF },
    { "Miscellaneous Symbols", 0x2600, 0x26FF },
};

// The characters of one set that fonts can show (code points without a character are left out).
QStringList symbolsOf(const TSymbolSet &set)
{
    QStringList chars;
    // Greek, for example, spans 57 code points from 0x0391 to 0x03C9, but 0x03A2 has no character,
    // so 56 are returned. The list therefore has no fixed relation between index and code point.
    for (char32_t c = set.first; c <= set.last; ++c) {
        const QChar::Category cat = QChar::category(c);
        if (cat == QChar::Other_NotAssigned || cat == QChar::Other_Control || cat == QChar::Other_Format ||
            cat == QChar::Separator_Space)
            continue;
        // Built from the 32-bit code point, so a set above 0xFFFF would give a surrogate pair, a
        // string of two QChars, and not a cut-off value.
        chars << QString::fromUcs4(&c, 1);
    }
    return chars;
}

// The special character dialog: a set of characters in a grid; the chosen one goes in with
// "Insert" (or a double click), "Close" inserts nothing.
class TSymbolDialog : public QDialog
{
public:
    explicit TSymbolDialog(QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("SymbolDialog"));
        setWindowTitle(QStringLiteral("Insert Symbol"));
        auto *v = new QVBoxLayout(this);
        Sets = new QComboBox(this);
        // Filled before the signal is connected below: the first item added changes the index from
        // -1 to 0, and ShowSet() would then run while Grid is still null.
        for (const TSymbolSet &s : kSymbolSets)
            Sets->addItem(QLatin1String(s.name));
        v->addWidget(Sets);
        Grid = new QTableWidget(this);
        Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        Grid->setSelectionMode(QAbstractItemView::SingleSelection);
        Grid->horizontalHeader()->hide();
        Grid->verticalHeader()->hide();
        Grid->horizontalHeader()->setDefaultSectionSize(28);
        Grid->verticalHeader()->setDefaultSectionSize(28);
        // Room for the 16 columns of ShowSet() at 28 pixels each, with 24 more for the scroll bar
        // and frame, and for 8 rows.
        Grid->setMinimumSize(16 * 28 + 24, 8 * 28);
        v->addWidget(Grid, 1);
        auto *h = new QHBoxLayout;
        Chosen = new QLabel(this);
        h->addWidget(Chosen, 1);
        auto *insert = new QPushButton(QStringLiteral("&Insert"), this);
        auto *close = new QPushButton(QStringLiteral("Close"), this);
        // Enter inserts the current character without a click on the button.
        insert->setDefault(true);
        h->addWidget(insert);
        h->addWidget(close);
        v->addLayout(h);
        connect(Sets, &QComboBox::currentIndexChanged, this, [this](int i) { ShowSet(i); });
        // Shows the code point of the current character in at least four hex digits: 0xA1 becomes
        // "U+00a1" and then "U+00A1". A cell without an item gives null here, which empties the
        // label.
        connect(Grid, &QTableWidget::currentItemChanged, this, [this](QTableWidgetItem *item) {
            Chosen->setText(
                item ? QStringLiteral("U+%1").arg(item->text().toUcs4().value(0), 4, 16, QLatin1Char('0')).toUpper()
                     : QString());
        });
        // The double-clicked cell is the current one by then, so Symbol() returns it just as it
        // does after Insert.
        connect(Grid, &QTableWidget::itemDoubleClicked, this, &QDialog::accept);
        connect(insert, &QPushButton::clicked, this, &QDialog::accept);
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        // The combo box already stands at its first set, so no index change will come to fill the
        // grid; it is filled by hand.
        ShowSet(0);
    }
    // Empty when the current cell holds no item, as with the cells after the last character in the
    // bottom row. The caller then inserts nothing.
    QString Symbol() const { return Grid->currentItem() ? Grid->currentItem()->text() : QString(); }
    QStringList SetNames() const
    {
        QStringList names;
        for (const TSymbolSet &s : kSymbolSets)
            names << QLatin1String(s.name);
        return names;
    }

private:
    // Replaces the grid's contents with one set, row by row, and makes its first character
    // current, so Insert has something to take straight after a change of set.
    void ShowSet(int index)
    {
        // A combo box reports -1 when nothing is chosen; the clamp turns that into the first set
        // instead of reading before the array.
        const QStringList chars = symbolsOf(kSymbolSets[std::clamp(index, 0, int(std::size(kSymbolSets)) - 1)]);
        constexpr int cols = 16;
        Grid->clear();
        Grid->setColumnCount(cols);
        // Rounded up so that a partly filled last row is counted: 56 characters give (56 + 15) /
        // 16 = 4 rows, the last with 8 cells filled.
        Grid->setRowCount((int(chars.size()) + cols - 1) / cols);
        for (int i = 0; i < chars.size(); ++i) {
            auto *item = new QTableWidgetItem(chars[i]);
            item->setTextAlignment(Qt::AlignCenter);
            // The table takes ownership of the item, and Grid->clear() deletes it at the next
            // change of set. Character 17 lands in row 1, column 1.
            Grid->setItem(i / cols, i % cols, item);
        }
        Grid->setCurrentCell(0, 0);
    }
    QComboBox *Sets = nullptr;
    QTableWidget *Grid = nullptr;
    QLabel *Chosen = nullptr;
};

// The bar is the button's parent and so its owner. The object name matters beyond styling:
// placeAfter() finds a neighbour by it, and only among the bar's direct children.
QToolButton *makeButton(QWidget *bar, const char *name, const QString &text, const QString &hint)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// Puts `b` on the row right after the bar's button `after` (at the end when it is not there).
void placeAfter(QWidget *bar, TWPFlowLayout *row, QToolButton *b, const char *after)
{
    QWidget *neighbour = bar->findChild<QWidget *>(QLatin1String(after), Qt::FindDirectChildrenOnly);
    // A neighbour that is a child of the bar but not on this row also gives -1, so the button goes
    // to the end in that case too.
    const int at = neighbour ? row->indexOf(neighbour) : -1;
    row->insertWidget(at < 0 ? row->count() : at + 1, b);
}

// The paragraph whose format holds the page break at the caret: the caret's own paragraph when
// a break comes before it, else the paragraph before when a break follows that one.
QTextBlock pageBreakBlockAt(const QTextCursor &caret)
{
    // An invalid block means there is no page break at the caret; both callers test isValid(). The
    // policy is a set of flags and a paragraph can carry both breaks, so single bits are tested
    // and not the whole value.
    const QTextBlock block = caret.block();
    if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        return block;
    // The first paragraph of the document has none before it; previous() is then invalid and must
    // be tested before its format counts.
    const QTextBlock before = block.previous();
    if (before.isValid() && (before.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter))
        return before;
    return {};
}

} // namespace

// Adds the five buttons to the main bar and ties them to their click methods. Four of them name a
// neighbour made just before or already on the bar, and from Unbreak onwards each is placed after
// the one before it, so changing the order of these calls sends buttons to the end of the row. The
// editor must exist by now, because its signals are connected here.
void TWordProcessorModule::BuildInsertButtons(QWidget *mainBar, TWPFlowLayout *mainRow)
{
    // The button is also the context of the connection, so the handler goes when the button does.
    const auto on = [](QToolButton *b, auto f) { QObject::connect(b, &QToolButton::clicked, b, f); };
    QToolButton *thesaurus = makeButton(mainBar, "btnThesaurusWPDoc", QStringLiteral("Th"),
                                        QStringLiteral("Look up current word in Thesaurus..."));
    placeAfter(mainBar, mainRow, thesaurus, "btnSpellWPDoc");
    on(thesaurus, [this] { btnThesaurusWPDocClick(); });

    // Kept in a member because its enabled state follows the caret; the other buttons need no
    // further handling after this method.
    btnRemovePageBreakWPDoc = makeButton(mainBar, "btnRemovePageBreakWPDoc", QStringLiteral("Unbreak"),
                                         QStringLiteral("Remove page break at caret"));
    placeAfter(mainBar, mainRow, btnRemovePageBreakWPDoc, "btnInsertPageBreakWPDoc");
    on(btnRemovePageBreakWPDoc, [this] { btnRemovePageBreakWPDocClick(); });
    QToolButton *symbol = makeButton(mainBar, "btnInsertSpecialCharWPDoc", QStringLiteral("Ω"),
                                     QStringLiteral("Insert special character/symbol"));
    placeAfter(mainBar, mainRow, symbol, "btnRemovePageBreakWPDoc");
    on(symbol, [this] { btnInsertSpecialCharWPDocClick(); });
    QToolButton *importFile = makeButton(mainBar, "btnInsertImportFileWPDoc", QStringLiteral("Import"),
                                         QStringLiteral("Insert or import a file into current document..."));
    placeAfter(mainBar, mainRow, importFile, "btnInsertSpecialCharWPDoc");
    on(importFile, [this] { btnInsertImportFileWPDocClick(); });
    QToolButton *background = makeButton(mainBar, "btnPageBackgroundWPDoc", QStringLiteral("Background"),
                                         QStringLiteral("Page background color/picture..."));
    placeAfter(mainBar, mainRow, background, "btnInsertImportFileWPDoc");
    on(background, [this] { btnPageBackgroundWPDocClick(); });

    // Remove Page Break is there only where a page break is: before the caret's paragraph.
    const auto follow = [this] {
        if (RichViewEdit1 && btnRemovePageBreakWPDoc)
            btnRemovePageBreakWPDoc->setEnabled(pageBreakBlockAt(RichViewEdit1->textCursor()).isValid());
    };
    // Both signals are needed: moving the caret changes which paragraph counts, while a break put
    // in or taken out can change the answer with the caret standing still.
    QObject::connect(RichViewEdit1, &QTextEdit::cursorPositionChanged, btnRemovePageBreakWPDoc, follow);
    QObject::connect(RichViewEdit1, &QTextEdit::textChanged, btnRemovePageBreakWPDoc, follow);
    // Sets the state for the document as it is now, before either signal has come.
    follow();
}

// Looks up the selection or the word at the caret and puts the chosen word in its place. An empty
// replacement leaves the text alone, and the editor gets the focus back in either case.
void TWordProcessorModule::btnThesaurusWPDocClick()
{
    if (!bWPInitialized)
        DoCorvalWPInitialization();
    QTextEdit *e = RichViewEdit1;
    // The selection, or else the word at the caret.
    QTextCursor word = e->textCursor();
    // `word` is a copy of the editor's cursor, so selecting here does not show in the editor if
    // the user picks nothing.
    if (!word.hasSelection())
        word.select(QTextCursor::WordUnderCursor);
    const QString selection = word.selectedText();
    // The lookup gets the text without outer blanks, " big " as "big", while the replacement below
    // is worked out from the untrimmed selection, because that is the stretch insertText()
    // overwrites.
    const QString chosen = Dictionary.RunThesaurus(selection.trimmed());
    // The chosen word takes the looked-up word's place, keeping the blanks the selection had.
    const QString replacement = WordTool::ThesaurusReplacement(selection, chosen);
    if (!replacement.isEmpty()) {
        word.insertText(replacement);
        // Puts the editor's caret behind the new word, since only the copied cursor was used so
        // far.
        e->setTextCursor(word);
    }
    e->setFocus();
}

// Clears only the flag of the break that pageBreakBlockAt() found: "before" on the caret's
// paragraph or "after" on the one preceding it.
void TWordProcessorModule::btnRemovePageBreakWPDocClick()
{
    QTextCursor caret = RichViewEdit1->textCursor();
    const QTextBlock block = pageBreakBlockAt(caret);
    if (!block.isValid()) {
        QApplication::beep();
        return;
    }
    QTextCursor c(block);
    // setBlockFormat() replaces the whole format, so it starts from a copy that keeps alignment,
    // margins and the rest.
    QTextBlockFormat f = block.blockFormat();
    // Which flag to clear follows from which paragraph was returned. With both flags on the
    // caret's paragraph, 0x11, only AlwaysBefore (0x01) goes and 0x10 remains, so a break after
    // that paragraph is kept.
    f.setPageBreakPolicy(QTextFormat::PageBreakFlags(
        f.pageBreakPolicy() &
        ~(block == caret.block() ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_AlwaysAfter)));
    // The cursor has no selection, so just this one paragraph is changed. The edit also raises
    // textChanged, which brings the button's enabled state up to date.
    c.setBlockFormat(f);
    RichViewEdit1->setFocus();
}

void TWordProcessorModule::btnInsertSpecialCharWPDocClick()
{
    if (!bWPInitialized)
        DoCorvalWPInitialization();
    TSymbolDialog dialog(&Window.Window());
    ModalRequest request;
    request.kind = QStringLiteral("symbol");
    request.title = dialog.windowTitle();
    request.options = dialog.SetNames();
    // The flag is off only while the dialog runs and is set again before the answer is looked at,
    // so no early return can leave it off.
    Window.WriteSupplementalModelessFlag(false);
    // The symbol is copied into the answer by the callback, and the insertion below works from the
    // answer alone.
    const ModalAnswer answer = ModalSeam::runDialog(dialog, request, QDialog::Rejected,
                                                    [&dialog](ModalAnswer &a) { a.text = dialog.Symbol(); });
    Window.WriteSupplementalModelessFlag(true);
    // Both tests are needed: Insert can be pressed on an empty cell. insertText() replaces a
    // selection if there is one.
    if (answer.result == QDialog::Accepted && !answer.text.isEmpty())
        RichViewEdit1->textCursor().insertText(answer.text);
    RichViewEdit1->setFocus();
}

void TWordProcessorModule::btnInsertImportFileWPDocClick()
{
    if (!bWPInitialized)
        DoCorvalWPInitialization();
    // The word processor's own folder when one is set, else the home folder, given with a closing
    // slash.
    const QString folder = sWPDocsDir.isEmpty() ? QDir::homePath() + QLatin1Char('/') : sWPDocsDir;
    Window.WriteSupplementalModelessFlag(false);
    const QString path = FileDialogs::openFileName(
        &Window.Window(), QStringLiteral("Insert File"), folder,
        QStringLiteral("CorvalWP Files (*.cwp);;Rich Text Format (*.rtf);;Text Files (*.txt);;"
                       "Word 97-2003 Documents (*.doc);;All Files (*)"));
    Window.WriteSupplementalModelessFlag(true);
    if (path.isEmpty())
        return;
    QString error;
    if (!InsertFileAtCaret(path, &error)) {
        Window.WriteSupplementalModelessFlag(false);
        SimpleCorvalWarningMessage(QStringLiteral("\r\rThe file could not be inserted:\r") + path +
                                       (error.isEmpty() ? QString() : QStringLiteral("\r\r") + error),
                                   kMainBox);
        Window.WriteSupplementalModelessFlag(true);
    }
    RichViewEdit1->setFocus();
}

// Reads the file into a document of its own, renames the pictures there while copying them to the
// editor's document, then inserts the whole at the caret. When reading fails it returns false with
// the reason in `error`, which may be null, and the editor's document is untouched.
bool TWordProcessorModule::InsertFileAtCaret(const QString &path, QString *error)
{
    QTextDocument *target = RichViewEdit1->document();
    QString why;
    const std::unique_ptr<QTextDocument> read = ReadDocumentFile(path, int(WPDocFile::FormatForPath(path)), &why);
    if (!read) {
        if (error)
            *error = why;
        return false;
    }
    QTextDocument &scratch = *read;
    // The file's pictures come along under names of their own: two documents both hold a
    // "Pictures/1.png", and the current document's own must stay what it is.
    static int imported = 0;
    // The counter tells apart pictures imported within one run of the program, and the time stamp
    // those from different runs, which may meet in a saved document. With stamp 5000 and two
    // pictures so far, the next is "wpimport:5000-3".
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    // Old name to new name, so a picture used several times in the file is stored once and all its
    // places share the new name.
    QHash<QString, QString> renamed;
    for (QTextBlock block = scratch.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            QString name = renamed.value(image.name());
            if (name.isEmpty()) {
                const QImage picture = WPDocFile::PictureOf(scratch, image.name());
                if (picture.isNull())
                    continue;
                name = QStringLiteral("wpimport:%1-%2").arg(stamp).arg(++imported);
                // The picture goes into the editor's document, not the scratch one: the text
                // carries only a picture's name, and the name is looked up in the document that
                // shows it.
                target->addResource(QTextDocument::ImageResource, QUrl(name), picture);
                renamed.insert(image.name(), name);
            }
            // Only the name changes in this copy of the format, so the width and height set in the
            // file stay.
            image.setName(name);
            QTextCursor c(&scratch);
            c.setPosition(fragment.position());
            // Covers the fragment to its end, so every image character in it gets the new name.
            c.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(image);
        }
    }
    // Done last, because the fragment is a copy of the scratch document and would not pick up
    // later renaming. A selection in the editor is replaced.
    RichViewEdit1->textCursor().insertFragment(QTextDocumentFragment(&scratch));
    return true;
}

// Asks for a colour, a picture or no background, prepares the change in a copy of the root frame's
// format, and writes it back at the end. Each early return therefore leaves the document as it
// was.
void TWordProcessorModule::btnPageBackgroundWPDocClick()
{
    if (!bWPInitialized)
        DoCorvalWPInitialization();
    // The positions are the answer's meaning: 0, 1 and 2 are tested below, so the order here and
    // the branches must change together.
    const QStringList choices { QStringLiteral("Color..."), QStringLiteral("Picture..."),
                                QStringLiteral("No Background") };
    ModalRequest request;
    request.kind = QStringLiteral("choice");
    request.title = QStringLiteral("Page Background");
    request.text = QStringLiteral("Give the page a background color, or a picture repeated over the page.");
    request.options = choices;
    Window.WriteSupplementalModelessFlag(false);
    const ModalAnswer choice = ModalSeam::run(request, [&] {
        QMessageBox box(QMessageBox::Question, request.title, request.text, QMessageBox::NoButton, &Window.Window());
        QList<QAbstractButton *> buttons;
        for (const QString &c : choices)
            buttons << box.addButton(c, QMessageBox::ActionRole);
        box.addButton(QMessageBox::Cancel);
        box.exec();
        ModalAnswer a;
        // Cancel is not in the list, so it gives -1 and ends in the last branch, which changes
        // nothing.
        a.index = int(buttons.indexOf(box.clickedButton()));
        return a;
    });
    Window.WriteSupplementalModelessFlag(true);

    QTextDocument *doc = RichViewEdit1->document();
    QTextFrameFormat ff = doc->rootFrame()->frameFormat();
    if (choice.index == 0) {
        const QBrush now = ff.background();
        // The picker starts from the present colour only if the background is a plain one; a
        // picture or no background has no useful colour and starts from white.
        const TPickedColour chosen = PickColour(now.style() == Qt::SolidPattern ? now.color() : QColor(Qt::white));
        if (!chosen.accepted)
            return;
        ff.setBackground(chosen.colour);
    } else if (choice.index == 1) {
        const QString folder = sWPDocsDir.isEmpty() ? QDir::homePath() + QLatin1Char('/') : sWPDocsDir;
        Window.WriteSupplementalModelessFlag(false);
        const QString path = FileDialogs::openFileName(
            &Window.Window(), QStringLiteral("Background Picture"), folder,
            QStringLiteral("Pictures (*.png *.jpg *.jpeg *.gif *.bmp *.webp);;All Files (*)"));
        Window.WriteSupplementalModelessFlag(true);
        if (path.isEmpty())
            return;
        QString problem;
        const QImage picture = ReadChosenPicture(path, &problem);
        if (picture.isNull()) {
            SimpleCorvalWarningMessage(QStringLiteral("\r\rThe picture could not be loaded:\r") + path + problem,
                                       kMainBox);
            return;
        }
        // A brush made from an image is a texture, which is painted as tiles; this is what repeats
        // the picture over the page.
        ff.setBackground(QBrush(picture));
    } else if (choice.index == 2) {
        ff.clearBackground();
    } else {
        return;
    }
    doc->rootFrame()->setFrameFormat(ff);
    // A new background is a change of the document like any other.
    doc->setModified(true);
    // Called directly, so that the module's handling of a changed document runs for this change of
    // frame format as well.
    RichViewEdit1Change();
    RichViewEdit1->viewport()->update();
    RichViewEdit1->setFocus();
}
