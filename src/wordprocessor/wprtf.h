#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextFormat>

class QTextDocument;
struct TDocReadProgress;

// Rich Text Format for the word processor (Qt reads and writes none): the writer puts out the
// document's fonts, sizes, bold, italic, underline, strike-through, capitals, colours, paragraph
// alignment and indents, lists, tables and pictures (PNG); the reader takes the same back, and
// from other programs' files what it knows of these, skipping the rest. Their text is read in
// the code pages the file names (the document's, each font's), Windows-1252 where it names none.
// Pictures come from the file's own bytes only, read in the format the file names (PNG, JPEG).
// Groups nest at most 500 deep. The reader with `progress` reports how far it has come and stops
// (false, "cancelled") once told to.
bool ReadRtf(QTextDocument &doc, const QByteArray &rtf, QString *error);
bool ReadRtf(QTextDocument &doc, const QByteArray &rtf, QString *error, TDocReadProgress *progress);
// A picture the document names but does not hold (a refused name) is left out.
QByteArray WriteRtf(const QTextDocument &doc);

// What the last read of `doc` found in the file and could not keep, each named once in the order
// first met ("headers and footers", "fields (PAGE)", ...); empty when it kept everything, and for
// a document not read from RTF.
QStringList RtfNotKept(const QTextDocument &doc);

// A footnote stays in the text where the file refers to it: its mark (the note's number, in a
// run holding the mark's text in kRtfNoteMark) and right after it the note's own text (each of
// its characters holding the note's number in kRtfNote, shown with a dotted underline). The
// writer puts each back as a footnote of its own.
inline constexpr int kRtfNoteMark = QTextFormat::UserProperty + 0x5201;
inline constexpr int kRtfNote = QTextFormat::UserProperty + 0x5202;
// The font's family as the file named it ("roman", "swiss", "modern", "script", "decor",
// "tech", "bidi"), written back in the font table.
inline constexpr int kRtfFontFamily = QTextFormat::UserProperty + 0x5203;

// 8-bit text read as Windows-1252 (older documents, and RTF's bytes where the file names no
// other code page).
QString Cp1252ToString(const QByteArray &bytes);
QChar Cp1252ToChar(uchar byte);
