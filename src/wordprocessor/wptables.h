#pragma once

class QLayout;
class QTextEdit;
class QToolButton;
class QWidget;
class TWordProcessorModule;

// The word processor's tables: the quick size grid under the Table button and the table button
// whose menu edits the table at the caret.
namespace WPTables {

// A table of `rows` x `cols` cells with thin borders at the caret of `edit`.
void InsertTableAtCaret(QTextEdit *edit, int rows, int cols);
// Gives `insertTable` its drop-down of table sizes and puts the table-editing button after it
// on `bar` (laid out by `row`).
void BuildTableButtons(TWordProcessorModule &wp, QWidget *bar, QLayout *row, QToolButton *insertTable);

} // namespace WPTables
