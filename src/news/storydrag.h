#pragma once

#include <functional>

class QPoint;
class QTreeWidget;
class QTreeWidgetItem;

// Dragging a row out of a list with the left button: once the pointer has moved the toolkit's
// drag distance from the press, the drag follows it (the cursor says whether `takes` accepts the
// point) until the button is released, and `drop` is handed the pressed row and the release
// point. Escape ends the drag without a drop.
void InstallRowDrag(QTreeWidget *list, std::function<bool(const QPoint &globalPos)> takes,
                    std::function<void(QTreeWidgetItem *row, const QPoint &globalPos)> drop);
