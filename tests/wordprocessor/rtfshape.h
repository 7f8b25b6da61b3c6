#pragma once

// A document's structure as one line, to compare documents read from RTF: its paragraphs by
// their text joined by " | "; a table as "[rows]", the rows joined by " / ", a row's cells by
// " ; ", and a cell's paragraphs and tables as the document's; "^" for a place a merged cell
// covers.
#include <QStringList>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <string>

inline QString RtfShapeOf(QTextFrame::iterator it)
{
    QStringList out;
    for (; !it.atEnd(); ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            QStringList rows;
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    cells << (cell.row() == r && cell.column() == c ? RtfShapeOf(cell.begin()) : QStringLiteral("^"));
                }
                rows << cells.join(QStringLiteral(" ; "));
            }
            out << QLatin1Char('[') + rows.join(QStringLiteral(" / ")) + QLatin1Char(']');
        } else if (!it.currentFrame()) {
            out << it.currentBlock().text().replace(QChar::LineSeparator, QLatin1Char('/'));
        }
    }
    return out.join(QStringLiteral(" | "));
}

inline std::string RtfShape(const QTextDocument &doc)
{
    return RtfShapeOf(doc.rootFrame()->begin()).toStdString();
}
