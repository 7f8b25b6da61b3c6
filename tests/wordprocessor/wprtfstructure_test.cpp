// RTF as other programs write it, read and written back: tables whose row properties follow
// their cells, rows of more cells than columns and tables in tables; footnotes, kept in the text
// and written back as footnotes; the page margins and font families a file names (or RTF's own
// when it names none); and what a file holds that the reader cannot keep, named once.
#include "wordprocessor/rtfshape.h"
#include "wordprocessor/wprtf.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

std::string shapeOf(const QByteArray &rtf)
{
    QTextDocument doc;
    QString error;
    EXPECT_TRUE(ReadRtf(doc, rtf, &error)) << error.toStdString();
    return RtfShape(doc);
}

QByteArray pngHex()
{
    QImage blue(2, 2, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    blue.save(&buffer, "PNG");
    return png.toHex();
}

// A nested table as Word writes it: the inner cells' paragraphs at depth 2, their row's
// properties after them, and a fallback for readers that know no nested tables.
const QByteArray kNested = "{\\rtf1\\ansi\\trowd\\cellx4000\\cellx8000\\pard\\intbl\\itap1 outer\\par"
                           "\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell"
                           "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables fallback\\par}"
                           "\\pard\\intbl\\itap2 n3\\nestcell n4\\nestcell"
                           "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables fallback\\par}"
                           "\\pard\\intbl\\itap1 after nested\\cell right\\cell\\row\\pard after\\par}";

} // namespace

TEST(WPRtfStructure, TablesAsOtherProgramsWriteThem)
{
    // A row of 65 cells in a table of the most columns RTF has, 63: the last takes the rest, in
    // their order.
    QByteArray wide = "{\\rtf1\\ansi\\trowd\\cellx100\\pard\\intbl ";
    QStringList wideCells;
    for (int i = 0; i < 65; ++i) {
        wide += "c" + QByteArray::number(i) + "\\cell ";
        if (i < 63)
            wideCells << QStringLiteral("c%1").arg(i);
    }
    wide += "\\row\\pard after\\par}";
    wideCells.last() += QStringLiteral("c63c64");
    const struct
    {
        const char *what;
        QByteArray rtf;
        std::string shape;
    } cases[] = {
        { "a row whose properties follow its cells, with no \\trowd before them",
          "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
          "\\pard\\intbl c\\cell d\\cell\\trowd\\cellx1000\\cellx2000\\row\\pard after\\par}",
          " | [a ; b / c ; d] | after" },
        { "a table whose first row names its cells only after them",
          "{\\rtf1\\ansi\\pard\\intbl a\\cell b\\cell\\trowd\\cellx1000\\cellx2000\\row\\pard after\\par}",
          " | [a ; b] | after" },
        { "the properties before the cells and again before the row's end",
          "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell"
          "\\pard\\intbl{\\trowd\\cellx1000\\cellx2000\\row}"
          "\\trowd\\cellx1000\\cellx2000\\pard\\intbl c\\cell d\\cell\\pard\\intbl{\\trowd\\cellx1000\\cellx2000\\row}"
          "\\pard after\\par}",
          " | [a ; b / c ; d] | after" },
        { "more cells than the row names",
          "{\\rtf1\\ansi\\trowd\\cellx1000\\pard\\intbl a\\cell b\\cell c\\cell\\row\\pard after\\par}",
          " | [a ; b ; c] | after" },
        { "a longer second row adds its columns to the table",
          "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
          "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl c\\cell d\\cell e\\cell\\row\\pard after\\par}",
          " | [a ; b ;  / c ; d ; e] | after" },
        { "a table in a cell, its fallback text not shown", kNested,
          " | [outer | [n1 ; n2 / n3 ; n4] | after nested ; right] | after" },
        { "more cells than a table can have", wide,
          " | [" + wideCells.join(QStringLiteral(" ; ")).toStdString() + "] | after" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shapeOf(c.rtf), c.shape);
    }
}

// A document with tables reads back the same through five saves, and the file a save writes no
// longer changes after the first: tables of others' RTF, tables in tables (with paragraphs around
// them in their cell), and cells the user merged.
TEST(WPRtfStructure, ADocumentWithTablesReadsBackTheSameAfterFiveSaves)
{
    QTextDocument built;
    QTextCursor c(&built);
    c.insertText(QStringLiteral("before"));
    QTextTable *outer = c.insertTable(2, 3);
    outer->mergeCells(0, 0, 1, 2);
    outer->mergeCells(0, 2, 2, 1);
    QTextCursor cell = outer->cellAt(0, 0).firstCursorPosition();
    cell.insertText(QStringLiteral("wide"));
    outer->cellAt(0, 2).firstCursorPosition().insertText(QStringLiteral("tall"));
    cell = outer->cellAt(1, 0).firstCursorPosition();
    cell.insertText(QStringLiteral("above"));
    QTextTable *inner = cell.insertTable(1, 2);
    inner->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("in"));
    cell.setPosition(inner->lastPosition() + 1);
    cell.insertText(QStringLiteral("below"));
    c.setPosition(outer->lastPosition() + 1);
    c.insertText(QStringLiteral("after"));
    ASSERT_EQ(RtfShape(built), "before | [wide ; ^ ; tall / above | [ ; in] | below ;  ; ^] | after");

    QTextDocument others;
    QString error;
    ASSERT_TRUE(ReadRtf(others, kNested, &error));
    for (const QTextDocument *doc : { &built, &others }) {
        const std::string shape = RtfShape(*doc);
        SCOPED_TRACE(shape);
        QByteArray rtf = WriteRtf(*doc);
        QByteArray second;
        for (int save = 1; save <= 5; ++save) {
            SCOPED_TRACE(save);
            QTextDocument back;
            ASSERT_TRUE(ReadRtf(back, rtf, &error)) << error.toStdString();
            EXPECT_EQ(RtfShape(back), shape);
            rtf = WriteRtf(back);
            if (save == 1)
                second = rtf;
        }
        EXPECT_EQ(rtf, second);
    }

    // A frame of another kind in a cell: its paragraphs are the cell's.
    QTextDocument framed;
    QTextCursor f(&framed);
    QTextCursor inCell = f.insertTable(1, 1)->cellAt(0, 0).firstCursorPosition();
    inCell.insertText(QStringLiteral("one"));
    inCell.insertFrame(QTextFrameFormat())->firstCursorPosition().insertText(QStringLiteral("framed"));
    QTextDocument back;
    ASSERT_TRUE(ReadRtf(back, WriteRtf(framed), &error));
    EXPECT_EQ(RtfShape(back), " | [one | framed | ] | ");
}

// A footnote stays where the text refers to it: its mark, then its text (in lines for its
// paragraphs); in a table's cell the text after it stays in the cell. A save writes each back as
// a footnote, its mark as the automatic number, and the document reads back the same.
TEST(WPRtfStructure, FootnotesAreKeptAndWrittenBack)
{
    const struct
    {
        const char *what;
        QByteArray rtf;
        std::string shape;
    } cases[] = {
        { "a footnote of two paragraphs",
          "{\\rtf1\\ansi Sales rose{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Source: the report.\\par "
          "Second line.}, as planned.\\par}",
          "Sales rose1 Source: the report./Second line., as planned." },
        { "footnotes in a table's cells",
          "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\pard\\intbl a{\\super\\chftn}{\\footnote\\pard\\plain\\s2 "
          "{\\super\\chftn}note\\par}b\\cell c{\\super\\chftn}{\\footnote\\pard\\plain second}\\cell\\row"
          "\\pard after\\par}",
          " | [a1noteb ; c2second] | after" },
        { "a footnote with a mark of its own",
          "{\\rtf1\\ansi Text{\\super *}{\\footnote\\pard\\plain * custom} end\\par}", "Text** custom end" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        QString error;
        ASSERT_TRUE(ReadRtf(doc, c.rtf, &error));
        EXPECT_EQ(RtfShape(doc), c.shape);
        EXPECT_TRUE(RtfNotKept(doc).isEmpty()) << RtfNotKept(doc).join(QLatin1Char(',')).toStdString();
        const int notes = int(c.rtf.count("\\footnote"));
        QByteArray rtf = WriteRtf(doc);
        for (int save = 1; save <= 5; ++save) {
            SCOPED_TRACE(save);
            EXPECT_EQ(rtf.count("{\\footnote"), notes) << rtf.toStdString();
            EXPECT_EQ(rtf.count("\\chftn}{\\footnote"), c.rtf.count("\\chftn}{\\footnote"));
            QTextDocument back;
            ASSERT_TRUE(ReadRtf(back, rtf, &error));
            EXPECT_EQ(RtfShape(back), c.shape);
            rtf = WriteRtf(back);
        }
    }

    // What the user sees: the mark as the note's number, the note's text marked as such, the
    // text around it as it was.
    QTextDocument doc;
    QString error;
    ASSERT_TRUE(ReadRtf(doc, cases[0].rtf, &error));
    QStringList runs;
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        runs << it.fragment().text() + QLatin1Char('=') +
                (f.hasProperty(kRtfNoteMark) ? QStringLiteral("mark ") + f.stringProperty(kRtfNoteMark) : QString()) +
                (f.hasProperty(kRtfNote) ? QStringLiteral("note %1").arg(f.intProperty(kRtfNote)) : QString()) +
                (f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? QStringLiteral(" super") : QString()) +
                (f.underlineStyle() == QTextCharFormat::DotLine ? QStringLiteral(" dotted") : QString());
    }
    EXPECT_EQ(runs.join(QLatin1String(" | ")).toStdString(),
              "Sales rose= | 1=mark 1 super | " +
                  QString(QStringLiteral(" Source: the report.") + QChar::LineSeparator +
                          QStringLiteral("Second line.=note 1 dotted | , as planned.="))
                      .toStdString());
}

// What a file holds that the reader leaves out is named, each thing once; what it keeps (links,
// footnotes, a picture that has a PNG form beside another) is not. Nothing of a header shows in
// the text, not even a field's result in it.
TEST(WPRtfStructure, WhatTheReaderCannotKeepIsNamed)
{
    const QByteArray png = pngHex();
    const struct
    {
        const char *what;
        QByteArray rtf;
        QStringList notKept;
        QString text;
    } cases[] = {
        { "plain text", "{\\rtf1\\ansi Hello\\par}", {}, QStringLiteral("Hello") },
        { "headers and footers, with a field",
          "{\\rtf1\\ansi{\\header\\pard Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}{\\footerf\\pard first}"
          "{\\footer\\pard foot}Body\\par}",
          { QStringLiteral("headers and footers") },
          QStringLiteral("Body") },
        { "fields other than links",
          "{\\rtf1\\ansi{\\field{\\*\\fldinst { TOC \\\\o \"1-3\"}}{\\fldrslt Contents}} "
          "{\\field{\\*\\fldinst DATE}{\\fldrslt 2024}} {\\field{\\*\\fldinst toc}{\\fldrslt again}} "
          "{\\field{\\*\\fldinst HYPERLINK \"http://example.org/\"}{\\fldrslt link}}\\par}",
          { QStringLiteral("fields (TOC, DATE)") },
          QStringLiteral("Contents 2024 again link") },
        { "an embedded object and its picture in a format not read",
          "{\\rtf1\\ansi{\\object\\objemb{\\*\\objclass Excel.Sheet.8}{\\*\\objdata 0102}"
          "{\\result{\\pict\\wmetafile8\\picw2\\pich2 0102}}}Text\\par}",
          { QStringLiteral("embedded objects"), QStringLiteral("pictures in formats other than PNG and JPEG") },
          QStringLiteral("Text") },
        { "a drawing shape",
          "{\\rtf1\\ansi{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 1}}{\\shptxt in a box}}}Text\\par}",
          { QStringLiteral("drawing shapes") },
          QStringLiteral("Text") },
        { "a comment",
          "{\\rtf1\\ansi Text{\\*\\atnid A}{\\*\\annotation{\\*\\atndate 1}\\pard a comment}\\par}",
          { QStringLiteral("comments") },
          QStringLiteral("Text") },
        { "a picture in PNG with another form beside it",
          "{\\rtf1\\ansi{\\*\\shppict{\\pict\\pngblip\\picw2\\pich2 " + png +
              "}}{\\nonshppict{\\pict\\wmetafile8\\picw2\\pich2 0102}}Text\\par}",
          {},
          QChar(QChar::ObjectReplacementCharacter) + QStringLiteral("Text") },
        { "a footnote",
          "{\\rtf1\\ansi Text{\\super\\chftn}{\\footnote\\pard note}\\par}",
          {},
          QStringLiteral("Text1note") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        QString error;
        ASSERT_TRUE(ReadRtf(doc, c.rtf, &error));
        EXPECT_EQ(RtfNotKept(doc).join(QLatin1String(" | ")).toStdString(),
                  c.notKept.join(QLatin1String(" | ")).toStdString());
        EXPECT_EQ(doc.toPlainText().toStdString(), c.text.toStdString());
    }
    // A document read again forgets what the last file held.
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(doc, cases[1].rtf, nullptr));
    ASSERT_TRUE(ReadRtf(doc, cases[0].rtf, nullptr));
    EXPECT_TRUE(RtfNotKept(doc).isEmpty());
}

// A file that names no page margins has RTF's own (1800 twips left and right, 1440 top and
// bottom), and a save writes those; margins it names are kept. A font's family is written back
// as the file named it.
TEST(WPRtfStructure, MarginsAndFontFamiliesAreKept)
{
    const struct
    {
        QByteArray rtf;
        QByteArray margins;
    } margins[] = {
        { "{\\rtf1\\ansi Hello\\par}", "\\margl1800\\margr1800\\margt1440\\margb1440" },
        { "{\\rtf1\\ansi\\margl720\\margr900\\margt360\\margb450 Hello\\par}",
          "\\margl720\\margr900\\margt360\\margb450" },
    };
    for (const auto &m : margins) {
        SCOPED_TRACE(m.rtf.toStdString());
        QTextDocument doc;
        ASSERT_TRUE(ReadRtf(doc, m.rtf, nullptr));
        EXPECT_TRUE(WriteRtf(doc).contains(m.margins)) << WriteRtf(doc).toStdString();
    }

    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(doc,
                        "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman\\fcharset0 Times;}{\\f1\\fswiss Arial;}"
                        "{\\f2\\fmodern Courier New;}{\\f3 Odd;}}\\f0 a\\f1 b\\f2 c\\f3 d\\par}",
                        nullptr));
    QByteArray rtf = WriteRtf(doc);
    for (int save = 1; save <= 2; ++save) {
        for (const char *entry : { "\\froman Times;", "\\fswiss Arial;", "\\fmodern Courier New;", "\\fnil Odd;" })
            EXPECT_TRUE(rtf.contains(entry)) << entry << "\n" << rtf.toStdString();
        QTextDocument back;
        ASSERT_TRUE(ReadRtf(back, rtf, nullptr));
        rtf = WriteRtf(back);
    }
}
