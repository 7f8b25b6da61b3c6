#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Rich Text Format for the word processor (Qt reads and writes none): the writer puts out the
// document's fonts, sizes, bold, italic, underline, strike-through, colours, paragraph
// alignment and indents, lists, tables and pictures (PNG); the reader takes the same back, and
// from other programs' files what it knows of these, skipping the rest.
bool ReadRtf(QTextDocument &doc, const QByteArray &rtf, QString *error);
QByteArray WriteRtf(const QTextDocument &doc);

// 8-bit text read as Windows-1252 (older documents and RTF's escaped bytes).
QString Cp1252ToString(const QByteArray &bytes);
QChar Cp1252ToChar(uchar byte);
