// Tables in the word processor's document: the quick size grid under the Table button (a click
// on a cell inserts a table of that size) and the table-editing button, whose menu inserts and
// deletes rows and columns, selects, aligns, borders, merges and splits the cells of the table
// at the caret.
#include "wptables.h"

#include "wordprocessormodule.h"

#include "foundation/controlhost.h"
#include "foundation/inputbox.h"
#include "mainwindow/windowhost.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>
#include <QToolButton>
#include <QWidgetAction>

#include <functional>

namespace WPTables {

namespace {

// The largest table the quick grid offers; bigger ones go through the Insert Table box.
constexpr int kGridRows = 8;
constexpr int kGridCols = 8;

// The caret's table and the cells the selection covers (the caret's cell without one).
struct TCellRange
{
    // Null when the caret is outside a table. The other fields then keep their defaults, a range
    // of one cell, which the menu relies on when it decides what to enable.
    QTextTable *table = nullptr;
    int row = 0, col = 0, rows = 1, cols = 1;
};

TCellRange cellRange(const QTextCursor &c)
{
    TCellRange r;
    r.table = c.currentTable();
    if (!r.table)
        return r;
    // A complex selection is one that covers whole cells. Text selected inside a single cell is
    // not complex, so it counts as that cell.
    if (c.hasComplexSelection()) {
        c.selectedTableCells(&r.row, &r.rows, &r.col, &r.cols);
    } else {
        const QTextTableCell cell = r.table->cellAt(c);
        // For a merged cell these are the row and column of its top left corner.
        r.row = cell.row();
        r.col = cell.column();
    }
    return r;
}

// `rows` and `cols` must be at least 1: the last cell is counted as row + rows - 1, so row 1 with
// 2 rows ends in row 2.
void selectCells(QTextEdit *edit, QTextTable *table, int row, int col, int rows, int cols)
{
    QTextCursor c = table->cellAt(row, col).firstCursorPosition();
    c.setPosition(table->cellAt(row + rows - 1, col + cols - 1).lastCursorPosition().position(),
                  QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
}

// Gives every cell of the range the format change `apply` makes.
void formatCells(const TCellRange &r, const std::function<void(QTextTableCellFormat &)> &apply)
{
    for (int row = r.row; row < r.row + r.rows; ++row)
        for (int col = r.col; col < r.col + r.cols; ++col) {
            // A merged cell is met once for every grid position it covers. The change therefore
            // has to set fixed values, as the callers do, and not add to what it finds.
            QTextTableCell cell = r.table->cellAt(row, col);
            // Starting from the cell's present format keeps the properties that `apply` does not
            // touch.
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            apply(f);
            cell.setFormat(f);
        }
}

} // namespace

// `rows` and `cols` must be at least 1, because the new table is used without a test.
void InsertTableAtCaret(QTextEdit *edit, int rows, int cols)
{
    QTextTableFormat f;
    f.setBorder(1);
    f.setCellPadding(3);
    f.setCellSpacing(0);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    // This is a copy of the editor's cursor, so the editor's own caret has to be set explicitly
    // afterwards.
    QTextCursor c = edit->textCursor();
    QTextTable *table = c.insertTable(rows, cols, f);
    // Typing goes on in the first cell.
    edit->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    edit->setFocus();
}

// Runs while the tool bar is built, possibly before the editor is initialised, so the handlers
// read wp.RichViewEdit1 at the click. `wp` is held by reference and must outlive the buttons.
void BuildTableButtons(TWordProcessorModule &wp, QWidget *bar, QLayout *row, QToolButton *insertTable)
{
    // The drop-down: a grid of cells, each inserting a table of its size.
    auto *sizes = new QMenu(insertTable);
    sizes->setObjectName(QStringLiteral("pmFakeDropDown"));
    auto *grid = new QWidget(sizes);
    grid->setObjectName(QStringLiteral("pnlQuickTableGrid"));
    auto *cells = new QGridLayout(grid);
    cells->setContentsMargins(4, 4, 4, 4);
    cells->setSpacing(1);
    for (int r = 1; r <= kGridRows; ++r)
        for (int c = 1; c <= kGridCols; ++c) {
            auto *cell = new QToolButton(grid);
            // Names and hints give the columns first, while InsertTableAtCaret takes the rows
            // first: the cell at r = 2, c = 3 is "quickTable3x2" and inserts 2 rows of 3 columns.
            cell->setObjectName(QStringLiteral("quickTable%1x%2").arg(c).arg(r));
            cell->setToolTip(QStringLiteral("%1 x %2 table").arg(c).arg(r));
            cell->setFixedSize(16, 16);
            cells->addWidget(cell, r - 1, c - 1);
            QObject::connect(cell, &QToolButton::clicked, sizes, [&wp, sizes, r, c] {
                // The cells are plain buttons inside the menu, not menu entries, so a click on one
                // does not close the menu by itself.
                sizes->close();
                if (!wp.bWPInitialized)
                    wp.DoCorvalWPInitialization();
                InsertTableAtCaret(wp.RichViewEdit1, r, c);
            });
        }
    // A menu holds actions, not widgets; the widget action carries the grid into it and takes
    // ownership of it.
    auto *holder = new QWidgetAction(sizes);
    holder->setDefaultWidget(grid);
    sizes->addAction(holder);
    insertTable->setMenu(sizes);
    // The arrow opens the grid, while the button itself still sends its own click.
    insertTable->setPopupMode(QToolButton::MenuButtonPopup);

    // The table-editing button and its menu, made afresh for the caret's table at each click.
    auto *edit = new QToolButton(bar);
    edit->setObjectName(QStringLiteral("btnTableOperationsWPDoc"));
    edit->setText(QStringLiteral("Edit Table"));
    edit->setToolTip(QStringLiteral("Insert or edit table..."));
    edit->setAutoRaise(true);
    row->addWidget(edit);
    QObject::connect(edit, &QToolButton::clicked, edit, [&wp, edit] {
        QTextEdit *e = wp.RichViewEdit1;
        if (!e)
            return;
        // Taken once, before the menu opens, and copied into the entries, so they act on the cells
        // that were selected at the click.
        const TCellRange at = cellRange(e->textCursor());
        QMenu menu;
        menu.setObjectName(QStringLiteral("popupTableReplacement"));
        // Adds an entry that passes the range to `run` and then gives the focus back to the
        // editor. With `needsTable` false the entry can run with a null table. The action is
        // returned so that a caller can narrow when it is enabled.
        const auto item = [&](const QString &text, bool needsTable, std::function<void(const TCellRange &)> run) {
            QAction *a = menu.addAction(text);
            a->setEnabled(!needsTable || at.table);
            QObject::connect(a, &QAction::triggered, &menu, [e, at, run] {
                run(at);
                e->setFocus();
            });
            return a;
        };
        // Outside a table this is an invalid cell, which makes `merged` false.
        const QTextTableCell caretCell = at.table ? at.table->cellAt(at.row, at.col) : QTextTableCell();
        const bool merged = caretCell.isValid() && (caretCell.rowSpan() > 1 || caretCell.columnSpan() > 1);
        item(QStringLiteral("Insert Table..."), false, [&wp](const TCellRange &) { wp.InsertTableClick(); });
        item(QStringLiteral("Table Properties..."), true, [&wp](const TCellRange &r) {
            TfrmCorvalInput box(&wp.Window.Window());
            box.setWindowTitle(QStringLiteral("Table Properties"));
            box.Label1->setText(QStringLiteral("Border width and cell padding in pixels (for example 1,3):"));
            const QTextTableFormat f = r.table->format();
            // Numbers are written with a decimal point, which leaves the comma free as the
            // separator: 1.5 and 3 give "1.5,3".
            box.Edit1->setText(QStringLiteral("%1,%2").arg(f.border()).arg(f.cellPadding()));
            wp.Window.WriteSupplementalModelessFlag(false);
            const int result = box.ShowModal();
            wp.Window.WriteSupplementalModelessFlag(true);
            if (result != 1)
                return;
            const QStringList parts = box.Edit1->text().split(QLatin1Char(','));
            bool okBorder = false;
            // Stays true when the padding is left out: "2" sets the border to 2 and keeps the
            // present padding.
            bool okPadding = true;
            const double border = parts.value(0).trimmed().toDouble(&okBorder);
            const double padding = parts.size() > 1 ? parts.value(1).trimmed().toDouble(&okPadding) : f.cellPadding();
            // Both limits are included: a border of 20 is accepted, while 21 beeps and leaves the
            // table as it was.
            if (!okBorder || !okPadding || border < 0 || border > 20 || padding < 0 || padding > 50) {
                QApplication::beep();
                return;
            }
            // Changing a copy keeps the table's other settings, such as its cell spacing.
            QTextTableFormat changed = f;
            changed.setBorder(border);
            changed.setCellPadding(padding);
            r.table->setFormat(changed);
        });
        menu.addSeparator();
        item(QStringLiteral("Insert Row Above"), true, [](const TCellRange &r) { r.table->insertRows(r.row, 1); });
        // Rows are inserted before the given index, so "below" means one past the range: rows 1
        // and 2 selected give index 3. At the last row this equals the row count, which appends.
        item(QStringLiteral("Insert Row Below"), true,
             [](const TCellRange &r) { r.table->insertRows(r.row + r.rows, 1); });
        item(QStringLiteral("Insert Column Left"), true, [](const TCellRange &r) { r.table->insertColumns(r.col, 1); });
        item(QStringLiteral("Insert Column Right"), true,
             [](const TCellRange &r) { r.table->insertColumns(r.col + r.cols, 1); });
        menu.addSeparator();
        item(QStringLiteral("Delete Rows"), true, [](const TCellRange &r) { r.table->removeRows(r.row, r.rows); });
        item(QStringLiteral("Delete Columns"), true,
             [](const TCellRange &r) { r.table->removeColumns(r.col, r.cols); });
        // Taking out all rows removes the table itself, not just its contents.
        item(QStringLiteral("Delete Table"), true,
             [](const TCellRange &r) { r.table->removeRows(0, r.table->rows()); });
        menu.addSeparator();
        // The select entries share selectCells and differ in which direction is widened to the
        // full table.
        item(QStringLiteral("Select Table"), true,
             [e](const TCellRange &r) { selectCells(e, r.table, 0, 0, r.table->rows(), r.table->columns()); });
        item(QStringLiteral("Select Column"), true,
             [e](const TCellRange &r) { selectCells(e, r.table, 0, r.col, r.table->rows(), r.cols); });
        item(QStringLiteral("Select Row"), true,
             [e](const TCellRange &r) { selectCells(e, r.table, r.row, 0, r.rows, r.table->columns()); });
        item(QStringLiteral("Select Cell"), true,
             [e](const TCellRange &r) { selectCells(e, r.table, r.row, r.col, 1, 1); });
        menu.addSeparator();
        const struct
        {
            const char *text;
            QTextCharFormat::VerticalAlignment align;
        } aligns[] = { { "Align Cell Top", QTextCharFormat::AlignTop },
                       { "Align Cell Middle", QTextCharFormat::AlignMiddle },
                       { "Align Cell Bottom", QTextCharFormat::AlignBottom } };
        // The alignment is copied into the handler, which runs after this loop has ended.
        for (const auto &a : aligns)
            item(QLatin1String(a.text), true, [align = a.align](const TCellRange &r) {
                formatCells(r, [align](QTextTableCellFormat &f) { f.setVerticalAlignment(align); });
            });
        item(QStringLiteral("Cell Borders On"), true, [](const TCellRange &r) {
            // Width and style are set together, on all four sides of the cell; the table's own
            // border is a separate setting.
            formatCells(r, [](QTextTableCellFormat &f) {
                f.setBorder(1);
                f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            });
        });
        item(QStringLiteral("Cell Borders Off"), true, [](const TCellRange &r) {
            formatCells(r, [](QTextTableCellFormat &f) {
                f.setBorder(0);
                f.setBorderStyle(QTextFrameFormat::BorderStyle_None);
            });
        });
        menu.addSeparator();
        // Merging needs more than one selected cell; splitting, a merged cell.
        item(QStringLiteral("Merge Cells"), true, [](const TCellRange &r) {
            // The setEnabled after this replaces the table test made in `item`. It still holds
            // without a table, because the default range is 1 x 1 and the product is 1.
            r.table->mergeCells(r.row, r.col, r.rows, r.cols);
        })->setEnabled(at.rows * at.cols > 1);
        item(QStringLiteral("Split Cell"), true, [](const TCellRange &r) {
            // splitCell wants the top left corner of the merged cell. The size 1 x 1 then undoes
            // the merge completely: a 2 x 2 cell becomes four single cells again.
            const QTextTableCell cell = r.table->cellAt(r.row, r.col);
            r.table->splitCell(cell.row(), cell.column(), 1, 1);
        })->setEnabled(merged);
        // The menu is a local object, so the popup has to finish before this handler returns; the
        // flag is down for just that time.
        wp.Window.WriteSupplementalModelessFlag(false);
        PopupMenuThroughSeam(&menu, edit->mapToGlobal(QPoint(0, edit->height())));
        wp.Window.WriteSupplementalModelessFlag(true);
    });
}

} // namespace WPTables
