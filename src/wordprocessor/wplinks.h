#pragma once

class QLayout;
class QWidget;
class TWordProcessorModule;

namespace WPLinks {

// Puts the Insert Hyperlink button on `bar` (laid out by `row`): the selection, or the address
// itself at the caret, becomes a link to the address the user gives.
void BuildInsertLinkButton(TWordProcessorModule &wp, QWidget *bar, QLayout *row);

} // namespace WPLinks
