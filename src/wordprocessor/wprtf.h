#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;
struct TDocReadProgress;

// Rich Text Format for the word processor (Qt reads and writes none): the writer puts out the
// document's fonts, sizes, bold, italic, underline, strike-through, colours, paragraph
// alignment and indents, lists, tables and pictures (PNG); the reader takes the same back, and
// from other programs' files what it knows of these, skipping the rest.
// Pictures come from the file's own bytes only, read in the format the file names (PNG, JPEG).
// Groups nest at most 500 deep. The reader with `progress` reports how far it has come and stops
// (false, "cancelled") once told to.
bool ReadRtf(QTextDocument &doc, const QByteArray &rtf, QString *error);
bool ReadRtf(QTextDocument &doc, const QByteArray &rtf, QString *error, TDocReadProgress *progress);
// A picture the document names but does not hold (a refused name) is left out.
QByteArray WriteRtf(const QTextDocument &doc);

// 8-bit text read as Windows-1252 (older documents and RTF's escaped bytes).
QString Cp1252ToString(const QByteArray &bytes);
QChar Cp1252ToChar(uchar byte);
