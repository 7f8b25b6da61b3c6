// The word processor's document files: the own .cwp format and RTF keep bold text, a table, a
// list and a picture through a save and a load; unrtf reads the RTF written; damaged, foreign
// and newer files are refused; text files of the usual encodings are read; page breaks and tables
// add no paragraphs through saves as RTF. A document's pictures come from the file itself (a path,
// pipe or device its text names is never read, nor saved into it); files and their parts are read
// within limits; a read reports its progress and stops when told to.
#include "platform/outsidetext.h"
#include "platform/picturefile.h"
#include "support/openwatch.h"
#include "wordprocessor/cwpfiles.h"
#include "wordprocessor/wordprocessormodule.h"
#include "wordprocessor/wpdocfile.h"
#include "wordprocessor/wpreadprogress.h"
#include "wordprocessor/wprtf.h"
#include "wordprocessor/wpspell.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QSyntaxHighlighter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>
#include <functional>
#include <iostream>
#include <zip.h>

using namespace WPDocFile;

namespace {

// A letter with a bold word, a two-by-two table, a bullet list and a 12 x 8 red picture.
void fill(QTextDocument &doc)
{
    // The cursor starts at the beginning of the empty document and moves along with what it
    // inserts, so the order of these calls is the order of the content.
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Dear Ann, "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("thanks"), bold);
    // The empty format is passed on purpose: without one, insertText() would go on with the
    // cursor's current format and make this run bold too. The dash and the accent check that text
    // beyond ASCII survives.
    c.insertText(QStringLiteral(" – café"), QTextCharFormat());
    c.insertBlock();
    QImage red(12, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The picture is stored under the same address as the image format's name below. That name is
    // the sole link between the two, and inspect() finds the pixels through it.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:red")), red);
    QTextImageFormat image;
    image.setName(QStringLiteral("mem:red"));
    image.setWidth(12);
    image.setHeight(8);
    c.insertImage(image);
    c.insertBlock();
    QTextTable *table = c.insertTable(2, 2);
    // Two cells on the diagonal are filled and two left empty, so a cell that is lost, or rows and
    // columns that are swapped in number, change the expected list.
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("a1"));
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("b2"));
    // insertTable() leaves the cursor in the first cell. One position past the table's last is the
    // paragraph after it; without this step the list would be written into the table.
    c.setPosition(table->lastPosition() + 1);
    c.insertText(QStringLiteral("Items:"));
    c.insertBlock();
    // The list takes in the current, still empty paragraph. insertBlock() carries the block format
    // on, so "second" joins the same list without another call.
    c.createList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("first"));
    c.insertBlock();
    c.insertText(QStringLiteral("second"));
    // frameFormat() returns a copy, so the margins take effect only once it is set on the root
    // frame again.
    QTextFrameFormat ff = doc.rootFrame()->frameFormat();
    ff.setLeftMargin(72);
    ff.setTopMargin(120);
    doc.rootFrame()->setFrameFormat(ff);
}

// What inspect() found in a document. The defaults stand for "not there": an invalid size and
// colour, which no expected picture matches.
struct Found
{
    bool boldThanks = false;
    QStringList cells;
    QStringList listItems;
    QSize picture;
    QColor pictureColour;
};

// Walks the blocks for text, lists and pictures, then the tables through the root frame. The block
// walk enters table cells too, so a list or a picture inside a cell would be counted. With several
// pictures, the last one is reported.
Found inspect(const QTextDocument &doc)
{
    Found f;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.textList())
            f.listItems << b.text();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            if (it.fragment().text() == QLatin1String("thanks") && cf.fontWeight() == QFont::Bold)
                f.boldThanks = true;
            if (cf.isImageFormat()) {
                // The picture is asked for as the document itself would ask, by its name. If
                // nothing usable is stored under it, the image is null, its size is 0 x 0 and the
                // colour stays invalid.
                const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(cf.toImageFormat().name()));
                const QImage img = v.value<QImage>();
                f.picture = img.size();
                f.pictureColour = img.isNull() ? QColor() : img.pixelColor(2, 2);
            }
        }
    }
    // childFrames() gives the direct children of the root frame, so a table nested in a cell would
    // not be visited.
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if (auto *t = qobject_cast<QTextTable *>(frame))
            for (int r = 0; r < t->rows(); ++r)
                for (int c = 0; c < t->columns(); ++c) {
                    QTextCursor cur = t->cellAt(r, c).firstCursorPosition();
                    // The selection runs from the cell's first position to its last, which takes
                    // in its whole content. With more than one paragraph, selectedText() would
                    // hold U+2029 between them.
                    cur.setPosition(t->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    f.cells << cur.selectedText();
                }
    return f;
}

// Encodes the image in memory, so a test can put the bytes into an archive or a file of its own.
QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Lays the document out and paints it, as the editor shows it.
void show(QTextDocument &doc)
{
    // A fixed width gives the layout a line length to break at. Layout and painting are when a
    // document asks for the pictures its text names, so a test that must see no file opened has to
    // run this.
    doc.setTextWidth(500);
    (void)doc.documentLayout()->documentSize();
    QImage canvas(500, 400, QImage::Format_RGB32);
    QPainter painter(&canvas);
    doc.drawContents(&painter);
}

// A file of `size` bytes that takes no room on the disk.
QString sparseFile(const QTemporaryDir &dir, const char *name, qint64 size)
{
    // Growing an empty file with resize() leaves a hole where the file system allows it, so limits
    // of hundreds of megabytes can be tested quickly. EXPECT_ is used because ASSERT_ returns
    // without a value, which a function returning a string cannot do.
    QFile f(dir.filePath(QLatin1String(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_TRUE(f.resize(size));
    return f.fileName();
}

} // namespace

TEST(WPDocFile, OwnFormatAndRtfKeepBoldTablesListsAndPictures)
{
    // The folder is declared first and so outlives the documents; it deletes the saved files when
    // the test ends.
    QTemporaryDir dir;
    QTextDocument doc;
    fill(doc);
    for (const char *name : { "letter.cwp", "letter.rtf" }) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QLatin1String(name));
        QString error;
        ASSERT_TRUE(Save(doc, path, FormatForPath(path), &error)) << error.toStdString();
        QTextDocument back;
        ASSERT_TRUE(Load(back, path, FormatForPath(path), &error)) << error.toStdString();
        // The check is made on a second document, filled from the file alone, so nothing left over
        // from the source can make it pass.
        const Found f = inspect(back);
        EXPECT_TRUE(f.boldThanks);
        // Row by row: a1 and an empty cell, then an empty cell and b2. Empty cells must come back
        // as cells.
        EXPECT_EQ(f.cells, (QStringList { "a1", "", "", "b2" }));
        EXPECT_EQ(f.listItems, (QStringList { "first", "second" }));
        EXPECT_EQ(f.picture, QSize(12, 8));
        EXPECT_EQ(f.pictureColour, QColor(Qt::red));
        // This sentence spans three runs, plain, bold and plain, so it also checks that no blank
        // is lost or added where the formats change.
        EXPECT_TRUE(back.toPlainText().contains(QStringLiteral("Dear Ann, thanks – café")));
        EXPECT_DOUBLE_EQ(back.rootFrame()->frameFormat().leftMargin(), 72);
        // Filling a document counts as editing it, so Load() has to leave the flag cleared, or a
        // file just opened would seem to have changes to save.
        EXPECT_FALSE(back.isModified());
    }
}

TEST(WPDocFile, UnrtfReadsTheRtfWritten)
{
    // unrtf is an optional outside check of the RTF, so its absence skips the test rather than
    // failing it.
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        GTEST_SKIP() << "unrtf is not installed";
    QTemporaryDir dir;
    QTextDocument doc;
    fill(doc);
    const QString path = dir.filePath(QStringLiteral("letter.rtf"));
    // A caller that does not want the reason may pass a null error pointer.
    ASSERT_TRUE(Save(doc, path, TFormat::Rtf, nullptr));
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), { QStringLiteral("--text"), path });
    ASSERT_TRUE(unrtf.waitForFinished(20000));
    // unrtf writes its text in Windows-1252.
    const QString text = Cp1252ToString(unrtf.readAllStandardOutput());
    // The pieces are looked for one by one because unrtf lays out lines, table cells and bullets
    // in its own way.
    for (const char *part : { "Dear Ann, thanks", "café", "a1", "b2", "Items:", "first", "second" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

TEST(WPDocFile, DamagedForeignAndNewerFilesAreRefused)
{
    QTemporaryDir dir;
    // Returns the file's path so that it can stand as an argument of Load(). The QFile is closed
    // as the lambda ends, so the bytes are on disk before Load() opens the file.
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    QTextDocument doc;
    QString error;
    EXPECT_FALSE(Load(doc, write("junk.cwp", "not a zip"), TFormat::Native, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(Load(doc, dir.filePath(QStringLiteral("missing.cwp")), TFormat::Native, &error));
    // Plain text under an .rtf name is refused for want of the RTF header, not taken as text.
    EXPECT_FALSE(Load(doc, write("plain.rtf", "hello"), TFormat::Rtf, &error));

    // A file of a later version of the format.
    const QString newer = dir.filePath(QStringLiteral("newer.cwp"));
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(newer).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    // The archive is well formed and has its parts; the version number 2 is what must cause the
    // refusal, and the error must say so.
    const QByteArray parts[][2] = { { "mimetype", "application/x-corvalwp" },
                                    { "meta.json", "{\"format\":\"CorvalWP\",\"version\":2}" },
                                    { "content.html", "<p>x</p>" } };
    // libzip does not copy the buffer, and the final 0 tells it not to free it. The bytes are read
    // when the archive is closed, so the parts have to live until then.
    for (const auto &p : parts)
        zip_file_add(z, p[0].constData(), zip_source_buffer(z, p[1].constData(), zip_uint64_t(p[1].size()), 0), 0);
    // libzip writes the file at this point; before it there is nothing for Load() to read.
    ASSERT_EQ(zip_close(z), 0);
    EXPECT_FALSE(Load(doc, newer, TFormat::Native, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("newer"))) << error.toStdString();

    // A truncated RTF file still gives what was read, unbalanced groups and all.
    EXPECT_TRUE(Load(doc, write("cut.rtf", "{\\rtf1\\ansi {\\b bold} tail"), TFormat::Rtf, &error));
    // The blank after "\b" ends the control word and is not text, while the one after the closing
    // brace is. The outer group is never closed, and the text is kept all the same.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("bold tail"));
}

TEST(WPDocFile, TextFilesOfTheUsualEncodingsAreRead)
{
    // Four ways to the same letters: UTF-8 without and with a byte order mark, UTF-16 little
    // endian with one, and Windows-1252. In the last, 0xE9 followed by a blank is not valid UTF-8,
    // which marks the bytes as the older encoding, where 0x93, 0x94 and 0x80 are the curly quotes
    // and the euro sign.
    const struct
    {
        // A hex escape takes in any hex digits after it, so "caf" must start a new literal after
        // "\xbf". The UTF-16 bytes contain zeros, so their length, 10, is given; without it the
        // array would end at the first zero.
        QByteArray bytes;
        QString text;
    } cases[] = {
        { "caf\xc3\xa9", QStringLiteral("café") },
        { "\xef\xbb\xbf"
          "caf\xc3\xa9",
          QStringLiteral("café") },
        { QByteArray("\xff\xfe"
                     "c\0a\0f\0\xe9\0",
                     10),
          QStringLiteral("café") },
        { "caf\xe9 \x93quoted\x94 \x80", QString::fromUtf8("café “quoted” €") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeText(c.bytes), c.text);
}

TEST(WPDocFile, RtfFromOtherProgramsGivesItsTextAndFormats)
{
    // Font 0 is the default, yet the text selects font 1. The font table, colour table, generator
    // and info groups hold words that must not end up in the document's text.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss Arial;}}"
                           "{\\colortbl;\\red255\\green0\\blue0;}"
                           "{\\*\\generator Some Writer;}{\\info{\\title T}}"
                           "\\pard\\qc\\f1\\fs28 Centred \\cf1 red\\cf0  \\u8364? euro \\'e9t\\'e9\\par"
                           "\\pard\\ql\\cbpat1\\i italic\\i0  plain{\\*\\unknown skipped}\\line next\\par}";
    QTextDocument doc;
    QString error;
    ASSERT_TRUE(ReadRtf(doc, rtf, &error)) << error.toStdString();
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Centred red € euro été\nitalic plain\nnext"));
    const QTextBlock first = doc.begin();
    EXPECT_TRUE(first.blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_EQ(first.begin().fragment().charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    // "\fs" counts in half points, so 28 is 14 points.
    EXPECT_DOUBLE_EQ(first.begin().fragment().charFormat().fontPointSize(), 14);
    // The colour change splits the paragraph into several fragments, so the one with the word is
    // searched for. Colour 1 is the red, because the empty entry before the table's first
    // semicolon is number 0.
    bool red = false;
    for (auto it = first.begin(); !it.atEnd(); ++it)
        if (it.fragment().text().contains(QStringLiteral("red")))
            red = it.fragment().charFormat().foreground().color() == QColor(255, 0, 0);
    EXPECT_TRUE(red);
    EXPECT_TRUE(first.next().begin().fragment().charFormat().fontItalic());
    // The second paragraph's shading is its background; the first has none.
    EXPECT_FALSE(first.blockFormat().hasProperty(QTextFormat::BackgroundBrush));
    // "\cbpat" takes its number from the same colour table, so 1 is red here too.
    EXPECT_EQ(first.next().blockFormat().background().color(), QColor(255, 0, 0));
}

// "\*" marks a group that a reader may skip whole: its words and text belong to nothing the
// reader keeps, wherever the group stands. Each case is one small file of what other programs
// write; what the reader must have made of it is checked.
TEST(WPDocFile, StarredGroupsAreSkippedWhereverTheyStand)
{
    QImage blue(2, 2, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // The picture case writes these bytes as hex digits. The id in the group before them is hex as
    // well, so a reader that did not skip that group would put the id's bytes in front of the
    // picture and spoil it.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    blue.save(&buffer, "PNG");

    // The family of the very first run of text; an empty string if it names none.
    const auto firstFamily = [](const QTextDocument &doc) {
        return doc.begin().begin().fragment().charFormat().fontFamilies().toStringList().value(0);
    };
    // The size of the first picture in the document. Without a picture it is an invalid size, and
    // an undecodable one gives 0 x 0, so neither equals 2 x 2.
    const auto pictureSize = [](const QTextDocument &doc) {
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    return doc.resource(QTextDocument::ImageResource,
                                        QUrl(it.fragment().charFormat().toImageFormat().name()))
                        .value<QImage>()
                        .size();
        return QSize();
    };
    // The run's text has to match exactly: a link merged with text beside it would not be found
    // and would give an empty address.
    const auto linkOf = [](const QTextDocument &doc, const QString &text) {
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().text() == text)
                    return it.fragment().charFormat().anchorHref();
        return QString();
    };
    const struct
    {
        const char *what;
        QByteArray rtf;
        // Each case brings its own check. The lambdas refer to the helpers above, which live until
        // the end of the test.
        std::function<void(const QTextDocument &)> check;
    } cases[] = {
        { "a panose group in a font's entry",
          "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss\\fcharset0{\\*\\panose 020b0604020202020204}Helvetica;}}"
          "\\f0 Hello\\par}",
          [&](const QTextDocument &doc) {
              // The digits stand inside the font's entry right before its name, so a reader that
              // took them as text would make them part of the family name.
              EXPECT_EQ(firstFamily(doc), QStringLiteral("Helvetica"));
              EXPECT_EQ(doc.toPlainText(), QStringLiteral("Hello"));
          } },
        { "a panose group and another name of the font after it",
          "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman{\\*\\panose 02020603050405020304}Times New Roman{\\*\\falt Times};}"
          "{\\f1\\fnil Arial;}}\\f0 Hi\\par}",
          [&](const QTextDocument &doc) { EXPECT_EQ(firstFamily(doc), QStringLiteral("Times New Roman")); } },
        { "a picture's id before its bytes",
          "{\\rtf1\\ansi{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip\\picw2\\pich2"
          "{\\*\\blipuid 0123456789abcdef0123456789abcdef}" +
              png.toHex() + "}\\par}",
          [&](const QTextDocument &doc) { EXPECT_EQ(pictureSize(doc), QSize(2, 2)); } },
        { "an unknown group in the text",
          "{\\rtf1\\ansi one {\\*\\bkmkstart two}three{\\*\\unknown {four}five}\\par}",
          [&](const QTextDocument &doc) { EXPECT_EQ(doc.toPlainText(), QStringLiteral("one three")); } },
        { "a link whose instruction is in a group of its own",
          "{\\rtf1\\ansi{\\field{\\*\\fldinst {\\rtlch HYPERLINK \"http://example.org/\"}}{\\fldrslt {link}}}\\par}",
          [&](const QTextDocument &doc) {
              // The instruction must not show in the text, yet its address must be kept: this
              // starred group is one the reader knows and does not skip.
              EXPECT_EQ(doc.toPlainText(), QStringLiteral("link"));
              EXPECT_EQ(linkOf(doc, QStringLiteral("link")), QStringLiteral("http://example.org/"));
          } },
        { "a section's numbering level, which makes no list of the paragraph",
          "{\\rtf1\\ansi\\pard{\\*\\pnseclvl1\\pndec\\pnstart1{\\pntxta .}}plain\\par}",
          [&](const QTextDocument &doc) {
              // The group holds a full stop as the text after a number; it must not reach the
              // paragraph either.
              EXPECT_EQ(doc.toPlainText(), QStringLiteral("plain"));
              EXPECT_EQ(doc.begin().textList(), nullptr);
          } },
        { "a paragraph's own numbering, which does",
          "{\\rtf1\\ansi\\pard{\\*\\pn\\pnlvlblt\\pnindent360{\\pntxtb\\'b7}}{\\pntext \\'b7\\tab}item\\par}",
          [&](const QTextDocument &doc) {
              // The "\pntext" group is a ready-made bullet for readers that do not know numbering.
              // It is left out here, since the list itself draws the bullet; keeping it would show
              // two.
              EXPECT_EQ(doc.toPlainText(), QStringLiteral("item"));
              // A fatal check inside a lambda returns from the lambda alone, before the null list
              // would be used. The cases after it still run.
              ASSERT_NE(doc.begin().textList(), nullptr);
              EXPECT_EQ(doc.begin().textList()->format().style(), QTextListFormat::ListDisc);
          } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        QString error;
        ASSERT_TRUE(ReadRtf(doc, c.rtf, &error)) << error.toStdString();
        c.check(doc);
    }
}

// A page break and a table follow the paragraph before them and make no paragraph of their own:
// a document keeps its paragraphs through saves as RTF and openings again (each round gained an
// empty paragraph before every page break and every table), and the RTF of other programs with
// the break or the table right after a paragraph mark gives no empty paragraph either. The empty
// paragraph after a table that ends the document stays after it.
TEST(WPDocFile, PageBreaksAndTablesAddNoParagraphThroughSavesAndOpenings)
{
    // The document's paragraphs and tables in their order, joined by " | ": "[page]" before a
    // paragraph that starts a page, "[table r x c]" for a table.
    const auto shape = [](const QTextDocument &doc) {
        QStringList out;
        // The root frame's iterator stops at its direct children, either a paragraph or a whole
        // frame. Paragraphs inside cells are therefore not listed, and a table counts as one
        // entry.
        for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
            if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
                out << QStringLiteral("[table %1 x %2]").arg(table->rows()).arg(table->columns());
                continue;
            }
            const QTextBlock b = it.currentBlock();
            // The policy is a set of flags, so the one for a break before the paragraph is tested
            // by itself.
            const bool broken = b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
            out << (broken ? QStringLiteral("[page]") : QString()) + b.text();
        }
        return out.join(QStringLiteral(" | ")).toStdString();
    };
    QTextBlockFormat pageStart;
    pageStart.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    const struct
    {
        // The expected shape serves twice, for the document as built and for what comes back from
        // RTF.
        const char *what;
        std::function<void(QTextCursor &)> build;
        std::string shape;
    } documents[] = {
        { "a page break",
          [&](QTextCursor &c) {
              c.insertText(QStringLiteral("one"));
              // The break is a property of the new paragraph, not a character in the text, so it
              // must not cost a paragraph of its own.
              c.insertBlock(pageStart);
              c.insertText(QStringLiteral("two"));
          },
          "one | [page]two" },
        { "a table after a paragraph",
          [](QTextCursor &c) {
              c.insertText(QStringLiteral("before"));
              QTextTable *t = c.insertTable(1, 2);
              t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("a"));
              // Leaves the table for the paragraph that follows it; the cursor is still in the
              // first cell after insertTable().
              c.setPosition(t->lastPosition() + 1);
              c.insertText(QStringLiteral("after"));
          },
          "before | [table 1 x 2] | after" },
        { "a table that opens the document, and another after an empty paragraph",
          [](QTextCursor &c) {
              QTextTable *t = c.insertTable(2, 1);
              c.setPosition(t->lastPosition() + 1);
              // Qt keeps a paragraph before and after a table. So the shape has an empty entry at
              // the start, one between the two tables and one at the end, which show as blanks
              // around the bars.
              c.insertTable(1, 1);
          },
          " | [table 2 x 1] |  | [table 1 x 1] | " },
    };
    for (const auto &d : documents) {
        SCOPED_TRACE(d.what);
        QTextDocument written;
        QTextCursor c(&written);
        d.build(c);
        // Checked before anything is written, so that a later difference can be put down to the
        // RTF and not to how the document was built.
        ASSERT_EQ(shape(written), d.shape);
        QByteArray rtf = WriteRtf(written);
        // Each round reads what the round before wrote. A paragraph gained on each save would show
        // as a shape that grows, and a loss that appears only on a second save is caught as well.
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(round);
            QTextDocument back;
            QString error;
            ASSERT_TRUE(ReadRtf(back, rtf, &error)) << error.toStdString();
            EXPECT_EQ(shape(back), d.shape);
            rtf = WriteRtf(back);
        }
    }

    // The same break written after a paragraph mark, with line ends in the source, and in the
    // middle of a paragraph gives the same shape. The last case has two marks before the table, so
    // its empty paragraph is real and must stay.
    const struct
    {
        const char *rtf;
        std::string shape;
    } others[] = {
        { "{\\rtf1\\ansi one\\par\\page two\\par}", "one | [page]two" },
        { "{\\rtf1\\ansi one\\par\n\\page\n\\pard two}", "one | [page]two" },
        { "{\\rtf1\\ansi one\\page two\\par}", "one | [page]two" },
        { "{\\rtf1\\ansi one\\par\\trowd\\cellx900\\intbl a\\cell\\row\\pard two\\par}", "one | [table 1 x 1] | two" },
        { "{\\rtf1\\ansi one\\par\\par\\trowd\\cellx900\\intbl a\\cell\\row\\pard two\\par}",
          "one |  | [table 1 x 1] | two" },
    };
    for (const auto &o : others) {
        SCOPED_TRACE(o.rtf);
        QTextDocument doc;
        QString error;
        ASSERT_TRUE(ReadRtf(doc, o.rtf, &error)) << error.toStdString();
        EXPECT_EQ(shape(doc), o.shape);
    }

    // A table that ends the document keeps its last cell's format, and the empty paragraph after
    // it (every table has one) its own: the paragraph's format went to the cell.
    QTextDocument written;
    QTextCursor c(&written);
    c.insertText(QStringLiteral("text"));
    QTextTable *table = c.insertTable(1, 1);
    // The cell is centred and the paragraph after the table is a list item, so the two formats can
    // be told apart, and a format that went to the wrong one shows on either side.
    QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cell.setBlockFormat(centred);
    cell.insertText(QStringLiteral("cell"));
    c.setPosition(table->lastPosition() + 1);
    // The closing paragraph has no text; its place in a list is what has to survive.
    c.createList(QTextListFormat::ListDisc);
    QByteArray rtf = WriteRtf(written);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        QTextDocument back;
        QString error;
        ASSERT_TRUE(ReadRtf(back, rtf, &error)) << error.toStdString();
        // Fatal, because the next line takes the first child frame without asking whether there is
        // one.
        ASSERT_EQ(shape(back), "text | [table 1 x 1] | ");
        // The first position inside the table lies in its first cell, so this block is the cell's
        // paragraph.
        const QTextBlock inCell = back.findBlock(back.rootFrame()->childFrames().at(0)->firstPosition());
        EXPECT_EQ(inCell.text(), QStringLiteral("cell"));
        EXPECT_TRUE(inCell.blockFormat().alignment() & Qt::AlignHCenter);
        EXPECT_EQ(inCell.textList(), nullptr);
        ASSERT_NE(back.lastBlock().textList(), nullptr);
        EXPECT_EQ(back.lastBlock().textList()->format().style(), QTextListFormat::ListDisc);
        rtf = WriteRtf(back);
    }
}

// A document just read is unmodified, and stays so through edit blocks that change no text:
// the spell marks' re-highlighting is one.
TEST(WPDocFile, ADocumentJustReadStaysUnmodifiedUntilItsTextChanges)
{
    // Underlines the whole of each block, so that every block with text gets a new format when the
    // highlighter runs.
    class Marks : public QSyntaxHighlighter
    {
    public:
        using QSyntaxHighlighter::QSyntaxHighlighter;

    protected:
        void highlightBlock(const QString &text) override
        {
            QTextCharFormat wavy;
            wavy.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            // The highlighter keeps this format in the block's layout, apart from the document's
            // own character formats, so it is neither saved nor an edit.
            setFormat(0, int(text.size()), wavy);
        }
    };
    QTemporaryDir dir;
    QTextDocument source;
    // Text format is tried with the same source, though a .txt file cannot hold its table or
    // picture; here it is the modified flag that counts.
    fill(source);
    const struct
    {
        const char *name;
        TFormat format;
    } files[] = { { "a.cwp", TFormat::Native }, { "a.rtf", TFormat::Rtf }, { "a.txt", TFormat::Text } };
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        const QString path = dir.filePath(QLatin1String(f.name));
        ASSERT_TRUE(Save(source, path, f.format, nullptr));
        QTextDocument doc;
        QString error;
        ASSERT_TRUE(Load(doc, path, f.format, &error)) << error.toStdString();
        EXPECT_FALSE(doc.isModified());
        // The highlighter becomes a child of the document. It is declared after it and so
        // destroyed first, which takes it off the document's list of children; in the other order
        // the document would delete an object on the stack.
        Marks marks(&doc);
        // Called directly because the constructor merely schedules a pass for the event loop,
        // which does not run here.
        marks.rehighlight();
        EXPECT_FALSE(doc.isModified());
        QTextCursor(&doc).insertText(QStringLiteral("x"));
        // The counterpart: a real insertion must set the flag, so a flag stuck at false cannot
        // pass.
        EXPECT_TRUE(doc.isModified());
    }
}

// Benchmarks, run by hand (--gtest_also_run_disabled_tests): a 300-page document saved and
// opened in each format, and 100,000 words spell-checked beside `hunspell -l`.
TEST(WPDocFile, DISABLED_BenchmarkA300PageDocumentAnd100000Words)
{
    QTemporaryDir dir;
    QTextDocument doc;
    QTextCursor c(&doc);
    const QString line = QStringLiteral("The quick brown fox jumps over the lazy dog near the riverbank today. ");
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // 300 times 8 makes 2,400 paragraphs of some 430 characters, and the last insertBlock() leaves
    // an empty one after them. No page breaks are set; the pages are an estimate by length.
    for (int page = 0; page < 300; ++page) {
        for (int para = 0; para < 8; ++para) {
            c.insertText(QStringLiteral("Page %1 ").arg(page + 1), bold);
            c.insertText(line.repeated(6), QTextCharFormat());
            c.insertBlock();
        }
    }
    for (const char *name : { "big.cwp", "big.rtf" }) {
        const QString path = dir.filePath(QLatin1String(name));
        QElapsedTimer t;
        t.start();
        ASSERT_TRUE(Save(doc, path, FormatForPath(path), nullptr));
        // restart() returns the time so far and begins again, so saving and opening are measured
        // apart with one timer.
        const qint64 saved = t.restart();
        QTextDocument back;
        ASSERT_TRUE(Load(back, path, FormatForPath(path), nullptr));
        std::cout << name << ": save " << saved << " ms, open " << t.elapsed() << " ms, "
                  << QFileInfo(path).size() / 1024 << " KiB" << std::endl;
        EXPECT_EQ(back.blockCount(), doc.blockCount());
    }

    QFile dic(QStringLiteral("/usr/share/hunspell/en_US.dic"));
    // The figures for saving and opening have been printed by now, so a skip here loses the
    // spelling part alone.
    if (!dic.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no en_US dictionary";
    QStringList words;
    const QList<QByteArray> lines = dic.readAll().split('\n');
    // The first line of a .dic file is its number of entries, so reading starts at the second. A
    // slash parts the word from its affix flags.
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            words << QString::fromUtf8(lines[i].split('/').first());
    QStringList text;
    // The large step spreads the picks over the dictionary instead of taking its first words, and
    // the remainder wraps round at its end. The largest product, 99,999 x 7,919, is about 792
    // million and fits an int. Every fiftieth word gets "xq" added, 2,000 in all, so there are
    // misspellings to find.
    for (int i = 0; i < 100000; ++i)
        text << words[(i * 7919) % words.size()] + (i % 50 == 0 ? QStringLiteral("xq") : QString());
    const QString file = dir.filePath(QStringLiteral("words.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.join(QLatin1Char(' ')).toUtf8());
    out.close();
    // The user's dictionary is placed in the temporary folder, so the run neither reads nor
    // changes a real one.
    TWPSpeller speller(dir.filePath(QStringLiteral("user.dic")));
    ASSERT_TRUE(speller.Load());
    QElapsedTimer t;
    t.start();
    int wrong = 0;
    for (const QString &w : text)
        wrong += speller.Check(w) ? 0 : 1;
    std::cout << "speller: " << wrong << " misspelt of 100000 in " << t.elapsed() << " ms" << std::endl;
    if (!QStandardPaths::findExecutable(QStringLiteral("hunspell")).isEmpty()) {
        QProcess h;
        // This time includes starting the process, whereas the speller's Load() ran before its
        // timer; keep that in mind when comparing the two.
        t.restart();
        h.start(QStringLiteral("hunspell"),
                { QStringLiteral("-d"), QStringLiteral("en_US"), QStringLiteral("-l"), file });
        ASSERT_TRUE(h.waitForFinished(600000));
        // With -l, hunspell prints one misspelt word to a line, so the line ends are the count.
        std::cout << "hunspell -l: " << h.readAllStandardOutput().count('\n') << " misspelt in " << t.elapsed() << " ms"
                  << std::endl;
    }
}

TEST(WPDocFile, AWordDocumentIsReadAsItsTextAndNeverWritten)
{
    // A missing converter fails this test, whereas a missing unrtf skips its own.
    ASSERT_TRUE(DocConverterAvailable()) << "antiword is not installed";
    // The ending is compared without regard to case, and the last one in the name decides.
    EXPECT_EQ(FormatForPath(QStringLiteral("/x/Report.DOC")), TFormat::Doc);
    EXPECT_EQ(FormatForPath(QStringLiteral("/x/a.doc.doc")), TFormat::Doc);
    QTemporaryDir dir;
    const QString word = dir.filePath(QStringLiteral("-letter.doc")); // a name like an option
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_WORD_FIXTURE), word));
    QTextDocument doc;
    QString error;
    ASSERT_TRUE(Load(doc, word, TFormat::Doc, &error)) << error.toStdString();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Dear Ann,\nThe walk was lovely."));
    EXPECT_FALSE(doc.isModified());

    // The lambda closes the file again before Save() is tried. If it could not be opened, the
    // bytes would be empty and the comparison below would fail.
    const QByteArray before = [&] {
        QFile f(word);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Saving as a Word document is refused with a reason, and the file must be left byte for byte
    // as it was, neither emptied nor replaced.
    EXPECT_FALSE(Save(doc, word, TFormat::Doc, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile after(word);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);

    // A file that is no Word document fails with the converter's reason.
    const QString fake = dir.filePath(QStringLiteral("notes.doc"));
    QFile out(fake);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("just some text, not a Word document\n");
    out.close();
    QTextDocument other;
    EXPECT_FALSE(Load(other, fake, TFormat::Doc, &error));
    // Only the beginning is compared, since what follows is the converter's own wording.
    EXPECT_TRUE(error.startsWith(QStringLiteral("The Word document could not be converted."))) << error.toStdString();
}

// A document from outside whose text names a device without end, a named pipe or a private
// picture of the user: it opens at once with the placeholder in the picture's place, nothing
// named is read, and a save after an edit holds the document's own picture and no other.
TEST(WPDocFile, APictureTheTextNamesComesFromTheDocumentOnly)
{
    // What must not be read lies in this folder, while the documents go to another. The test opens
    // its own documents all the time, and a watch on a shared folder would report those too.
    QTemporaryDir home;
    const QString privatePicture = home.filePath(QStringLiteral("private.png"));
    {
        // The block closes the file before the watch below begins, so writing the picture does not
        // count as an opening.
        QFile f(privatePicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QImage green(30, 20, QImage::Format_RGB32);
        green.fill(Qt::green);
        f.write(pngOf(green));
    }
    const TPipeWatch pipe(home.filePath(QStringLiteral("pipe")));
    ASSERT_TRUE(pipe.made());
    // The document's own picture is 8 x 6 and the private one 30 x 20, so the size tells which of
    // them was used.
    QImage blue(8, 6, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QTemporaryDir docs;
    TOpenWatch watch(home.path());
    ASSERT_TRUE(watch.valid());
    const struct
    {
        const char *what;
        QString named;
    } cases[] = {
        { "a device without end", QStringLiteral("/dev/zero") },
        { "a named pipe", home.filePath(QStringLiteral("pipe")) },
        { "a private picture of the user", privatePicture },
        { "a private picture by its file address", QUrl::fromLocalFile(privatePicture).toString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = docs.filePath(QStringLiteral("sent.cwp"));
        // The path is named in two places, as the page's background and as a picture in the text,
        // because either could lead to a read. The second picture is a proper part of the document
        // and must still appear.
        const QByteArray html = "<html><body background=\"" + c.named.toUtf8() + "\"><p>Hello <img src=\"" +
            c.named.toUtf8() + "\"> and <img src=\"Pictures/1.png\"></p></body></html>";
        ASSERT_TRUE(writeCwp(path, html, { { "Pictures/1.png", pngOf(blue) } }));

        // As the editor opens it, shows it, and has a word typed and saved.
        TOutsideTextDocument doc;
        QString error;
        ASSERT_TRUE(Load(doc, path, TFormat::Native, &error)) << error.toStdString();
        // Loading alone might not touch the pictures; laying out and painting make the document
        // ask for them.
        show(doc);
        // The answer is the placeholder itself, not a null picture, so the document has something
        // to show and need not look any further.
        EXPECT_TRUE(OutsideText::IsRefusedPicture(doc.resource(QTextDocument::ImageResource, QUrl(c.named))));
        EXPECT_EQ(PictureOf(doc, QStringLiteral("Pictures/1.png")).size(), QSize(8, 6));
        // A new cursor stands at the start of the document, which is why the saved text begins
        // with "Edited. ".
        QTextCursor(&doc).insertText(QStringLiteral("Edited. "));
        const QString saved = docs.filePath(QStringLiteral("saved.cwp"));
        ASSERT_TRUE(Save(doc, saved, TFormat::Native, &error)) << error.toStdString();
        QStringList pictures;
        // The archive is read directly, without Load(), to see what was really stored. The size
        // check catches a foreign picture saved under the document's own name.
        for (const auto &[name, bytes] : readZip(saved)) {
            if (!name.startsWith("Pictures/"))
                continue;
            pictures << QString::fromUtf8(name);
            EXPECT_EQ(QImage::fromData(bytes).size(), QSize(8, 6)) << name.constData();
        }
        // The complete list is compared: a placeholder or a private picture saved as a further
        // part would make a second entry.
        EXPECT_EQ(pictures, QStringList { QStringLiteral("Pictures/1.png") });
        // Nor does RTF carry the refused picture: only the document's own.
        EXPECT_EQ(WriteRtf(doc).count("\\pict"), 1);

        // Read again, and read into a document of Qt's own as a caller may: still nothing read.
        TOutsideTextDocument again;
        ASSERT_TRUE(Load(again, saved, TFormat::Native, &error)) << error.toStdString();
        show(again);
        EXPECT_TRUE(again.toPlainText().startsWith(QStringLiteral("Edited. Hello")));
        // A plain QTextDocument can open local files that its text names, so here the protection
        // has to come from Load() and not from the document's class.
        QTextDocument plain;
        ASSERT_TRUE(Load(plain, path, TFormat::Native, &error)) << error.toStdString();
        EXPECT_TRUE(plain.toPlainText().startsWith(QStringLiteral("Hello")));
        EXPECT_EQ(PictureOf(plain, QStringLiteral("Pictures/1.png")).size(), QSize(8, 6));
        // Checked in each round, so a failure is reported with the case that caused it.
        EXPECT_EQ(watch.opened(), QStringList());
    }
    EXPECT_FALSE(pipe.opened());
}

// Files from outside are read within their limits, each refusal with its reason: what is not a
// regular file, a file past its format's size, and a .cwp whose parts are too large, too many or
// nested too deeply. A page's margins stay within what a page can have.
TEST(WPDocFile, FilesAndTheirPartsAreReadWithinTheirLimits)
{
    // One pipe for each format, since each must be refused before its reader starts. Opening a
    // pipe for reading normally waits for a writer, so a missing check could hang the test rather
    // than fail it.
    QTemporaryDir dir;
    const TPipeWatch cwpPipe(dir.filePath(QStringLiteral("pipe.cwp")));
    const TPipeWatch rtfPipe(dir.filePath(QStringLiteral("pipe.rtf")));
    const TPipeWatch txtPipe(dir.filePath(QStringLiteral("pipe.txt")));
    const TPipeWatch docPipe(dir.filePath(QStringLiteral("pipe.doc")));
    // Builds a document that is valid unless told otherwise: no further parts and settings of
    // version 1. Each case then breaks one limit, and the reason given can be tied to it.
    const auto cwp = [&](const char *name, const QByteArray &html,
                         const QList<QPair<QByteArray, QByteArray>> &extra = {},
                         const QByteArray &meta = "{\"format\":\"CorvalWP\",\"version\":1}") {
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(writeCwp(path, html, extra, meta));
        return path;
    };
    QList<QPair<QByteArray, QByteArray>> many;
    // One part more than the limit of 10,000, and empty, so that their number and not their size
    // is what gets refused.
    for (int i = 0; i < 10001; ++i)
        many.append({ "part" + QByteArray::number(i), QByteArray() });
    const QString notRegular = QStringLiteral("not a regular file");
    // The sizes are one byte past their limits, so a limit that is off by a single byte in the
    // generous direction is noticed.
    const struct
    {
        const char *what;
        QString path;
        QString because;
    } refused[] = {
        { "a named pipe (.cwp)", dir.filePath(QStringLiteral("pipe.cwp")), notRegular },
        { "a named pipe (.rtf)", dir.filePath(QStringLiteral("pipe.rtf")), notRegular },
        { "a named pipe (.txt)", dir.filePath(QStringLiteral("pipe.txt")), notRegular },
        { "a named pipe (.doc)", dir.filePath(QStringLiteral("pipe.doc")), notRegular },
        { "a folder", dir.path() + QStringLiteral("/folder.cwp"), notRegular },
        { "a .cwp over 256 MB", sparseFile(dir, "large.cwp", 256ll * 1024 * 1024 + 1),
          QStringLiteral("larger than 256 MB") },
        { "an RTF file over 64 MB", sparseFile(dir, "large.rtf", 64ll * 1024 * 1024 + 1),
          QStringLiteral("larger than 64 MB") },
        { "a text file over 64 MB", sparseFile(dir, "large.txt", 64ll * 1024 * 1024 + 1),
          QStringLiteral("larger than 64 MB") },
        { "a Word document over 64 MB", sparseFile(dir, "large.doc", 64ll * 1024 * 1024 + 1),
          QStringLiteral("larger than 64 MB") },
        { "100,000 nested blocks", cwp("deep.cwp", QByteArray("<div>").repeated(100000) + "x"),
          QStringLiteral("nested more deeply than 500 levels") },
        { "a text over 16 MB", cwp("long.cwp", QByteArray(16 * 1024 * 1024 + 1, ' ')),
          QStringLiteral("larger than 16 MB") },
        { "settings over 64 KB", cwp("meta.cwp", "<p>x</p>", {}, QByteArray(64 * 1024 + 1, ' ')),
          QStringLiteral("settings are missing or larger than 64 KB") },
        { "a picture over 64 MB",
          cwp("picture.cwp", "<p>x</p>", { { "Pictures/1.png", QByteArray(64 * 1024 * 1024 + 1, '\0') } }),
          QStringLiteral("larger than 64 MB") },
        { "more than 10,000 parts", cwp("parts.cwp", "<p>x</p>", many), QStringLiteral("more than 10000 parts") },
    };
    // The table above holds just the path; the folder has to exist by the time the loop loads it.
    QDir(dir.path()).mkdir(QStringLiteral("folder.cwp"));
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        QString error;
        EXPECT_FALSE(Load(doc, c.path, FormatForPath(c.path), &error));
        // The reason is checked as well as the failure. A file of zeros would be refused as
        // damaged anyway, so without this a limit that no longer worked could go unnoticed.
        EXPECT_TRUE(error.contains(c.because)) << error.toStdString();
    }

    // 500 levels are read; margins far beyond a page are brought back to one.
    QTextDocument doc;
    QString error;
    EXPECT_TRUE(Load(doc, cwp("fine.cwp", QByteArray("<div>").repeated(499) + "x"), TFormat::Native, &error))
        << error.toStdString();
    // The settings here leave out the "format" entry and are still accepted, so the version and
    // the margins are enough.
    ASSERT_TRUE(Load(doc,
                     cwp("margins.cwp", "<p>x</p>", {},
                         "{\"version\":1,\"margins\":{\"left\":1e300,\"top\":-50,\"right\":10,\"bottom\":2e9}}"),
                     TFormat::Native, &error))
        << error.toStdString();
    const QTextFrameFormat ff = doc.rootFrame()->frameFormat();
    // Both 1e300 and 2e9 are brought down to the largest margin, 20000 / 15, about 1333.3. The
    // negative one becomes 0, and 10 lies within the range and stays as it is.
    EXPECT_DOUBLE_EQ(ff.leftMargin(), 20000 / 15.0);
    EXPECT_DOUBLE_EQ(ff.topMargin(), 0);
    EXPECT_DOUBLE_EQ(ff.rightMargin(), 10);
    EXPECT_DOUBLE_EQ(ff.bottomMargin(), 20000 / 15.0);
    EXPECT_EQ(MaxFileSize(TFormat::Native), 256ll * 1024 * 1024);
    EXPECT_EQ(MaxFileSize(TFormat::Rtf), 64ll * 1024 * 1024);
}

// A read reports how far it has come, and a read told to stop gives up and says so.
TEST(WPDocFile, AReadReportsItsProgressAndStopsWhenTold)
{
    QTemporaryDir dir;
    QByteArray rtf = "{\\rtf1\\ansi ";
    // Each turn adds 41 bytes, so this makes some 51,000 paragraphs: a read long enough to have
    // progress to report.
    while (rtf.size() < 2 * 1024 * 1024)
        rtf += "Some {\\b bold} words in a paragraph.\\par\n";
    rtf += "}";
    const QString path = dir.filePath(QStringLiteral("long.rtf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rtf);
    // Closed by hand because the QFile lives to the end of the test, and buffered bytes might
    // otherwise be missing when Load() reads the file.
    f.close();
    const QString cwpPath = dir.filePath(QStringLiteral("long.cwp"));
    ASSERT_TRUE(writeCwp(cwpPath, "<p>words</p>"));
    // The long RTF file and a very small .cwp are both tried: a short read must also end at the
    // full count and heed the cancel flag.
    for (const QString &file : { path, cwpPath }) {
        SCOPED_TRACE(file.toStdString());
        TDocReadProgress progress;
        QTextDocument doc;
        QString error;
        ASSERT_TRUE(Load(doc, file, FormatForPath(file), &error, &progress)) << error.toStdString();
        // Progress is counted in thousandths, and a finished read must reach exactly 1000, or a
        // progress bar would stop short of its end.
        EXPECT_EQ(progress.permille.load(), 1000);

        TDocReadProgress stopped;
        // Set before the read starts, so the outcome does not depend on timing and no second
        // thread is needed.
        stopped.cancel = true;
        EXPECT_FALSE(Load(doc, file, FormatForPath(file), &error, &stopped));
        // The error text left by a cancelled read is fixed, which lets a caller tell it from a
        // damaged file.
        EXPECT_EQ(error, QStringLiteral("The reading was cancelled."));
    }
    // The RTF reader on its own, told to stop once it has begun.
    TDocReadProgress stopped;
    stopped.cancel = true;
    QTextDocument doc;
    QString error;
    // The bytes are handed over directly, without the file handling of Load(), so the reader
    // itself has to notice the flag.
    EXPECT_FALSE(ReadRtf(doc, rtf, &error, &stopped));
    EXPECT_EQ(error, QStringLiteral("The reading was cancelled."));
}

// A picture the user chooses (Insert Picture, a page background) is read as a file from outside:
// a regular file within the limit, refused at once with its reason otherwise.
TEST(WPDocFile, APictureTheUserChoosesIsReadWithinItsLimit)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("chosen.png"));
    {
        // The block ends the QFile's life, so the picture is completely written before it is read
        // below.
        QImage red(5, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pngOf(red));
    }
    QString problem;
    // The size shows that the picture was decoded, not merely that the file was accepted.
    EXPECT_EQ(TWordProcessorModule::ReadChosenPicture(picture, &problem).size(), QSize(5, 4));
    const TPipeWatch pipe(dir.filePath(QStringLiteral("pipe.png")));
    const struct
    {
        QString path;
        QString because;
    } refused[] = {
        { dir.filePath(QStringLiteral("pipe.png")), QStringLiteral("not a regular file") },
        { sparseFile(dir, "large.png", kMaxPictureFileBytes + 1), QStringLiteral("larger than 128 MB") },
    };
    for (const auto &c : refused) {
        // Cleared so that the reason from the case before cannot satisfy the check.
        problem.clear();
        // A null image is how a refusal is told, with the reason in the second argument.
        EXPECT_TRUE(TWordProcessorModule::ReadChosenPicture(c.path, &problem).isNull());
        EXPECT_TRUE(problem.contains(c.because)) << problem.toStdString();
    }
}
