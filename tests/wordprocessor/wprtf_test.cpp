// The word processor's RTF reader and writer on text as other programs write it: documents in
// the Windows and double-byte code pages (the document's, each font's character set and code
// page, Unicode with its fallbacks) read as their writers meant; hidden text is not shown,
// capitals and small capitals are drawn and saved; list items get the bullets and numbers the
// file gives; the writer's Unicode fallback is a byte; and every RTF file of the project reads
// back the same through five saves.
#include "wordprocessor/wprtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(CORVALON_RTF_FIXTURES "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString read(const QByteArray &rtf)
{
    QTextDocument doc;
    QString error;
    EXPECT_TRUE(ReadRtf(doc, rtf, &error)) << error.toStdString();
    return doc.toPlainText();
}

// What a reader of the document sees of it, one line a paragraph: its table cell, its list's
// kind and the number drawn, its text, and each run's formats where they differ from the run
// before.
std::string describe(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString line;
        if (const QTextFrame *frame = doc.frameAt(b.position()); qobject_cast<const QTextTable *>(frame)) {
            const auto *table = static_cast<const QTextTable *>(frame);
            const QTextTableCell cell = table->cellAt(b.position());
            line += QStringLiteral("[cell %1,%2 of %3x%4] ")
                        .arg(cell.row())
                        .arg(cell.column())
                        .arg(table->rows())
                        .arg(table->columns());
        }
        if (const QTextList *list = b.textList())
            line += QStringLiteral("[list %1 %2 %3] ")
                        .arg(int(list->format().style()))
                        .arg(list->format().indent())
                        .arg(list->itemText(b));
        if (b.blockFormat().alignment() & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify))
            line += QStringLiteral("[align %1] ").arg(int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask));
        QString formats;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            // Control characters aside: RTF has no way to say them.
            QString text;
            for (const QChar c : it.fragment().text())
                if (c.unicode() >= 0x20 || c == QLatin1Char('\t'))
                    text += c;
            if (text.isEmpty())
                continue;
            const QTextCharFormat f = it.fragment().charFormat();
            QString codes;
            if (f.fontWeight() >= QFont::Bold)
                codes += QStringLiteral("b");
            if (f.fontItalic())
                codes += QStringLiteral("i");
            if (f.fontUnderline())
                codes += QStringLiteral("u");
            if (f.fontStrikeOut())
                codes += QStringLiteral("s");
            if (f.fontCapitalization() == QFont::AllUppercase)
                codes += QStringLiteral("C");
            if (f.fontCapitalization() == QFont::SmallCaps)
                codes += QStringLiteral("S");
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                codes += QStringLiteral(" ") + f.foreground().color().name();
            // A run without a font or size of its own is drawn in the document's.
            const QString family = f.fontFamilies().toStringList().value(0, doc.defaultFont().family());
            codes += QStringLiteral(" ") + family +
                QStringLiteral(" %1").arg(f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF());
            if (codes != formats)
                line += QStringLiteral("{") + codes + QStringLiteral("}");
            formats = codes;
            line += text;
        }
        out << line;
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// A document in each of four code pages reads as its writer meant: the document's code page,
// each font's character set (a Latin font in a Cyrillic document, a font that takes the
// document's), the fonts' names in their own code page, and two-byte characters whose second
// byte is written as it is or as an escaped character.
TEST(WPRtf, DocumentsInTheirCodePagesReadAsWritten)
{
    const struct
    {
        const char *file;
        const char *text;
        const char *font; // the first paragraph's
    } cases[] = {
        { "polish-1250.rtf", "Zażółć gęślą jaźń.\nŁódź, Świnoujście i Gdańsk café", "Arial CE" },
        { "russian-1251.rtf", "Съешь же ещё этих мягких французских булок, да выпей чаю.\nnaïve мир Ёлка", "Calibri" },
        { "chinese-936.rtf", "中文测试：你好，世界。\n价格 12 €", "宋体" },
        { "japanese-932.rtf", "日本語のテキスト、アイ表\n東京あ Tokyo", "ＭＳ 明朝" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray rtf = fixture(c.file);
        ASSERT_FALSE(rtf.isEmpty());
        QTextDocument doc;
        QString error;
        ASSERT_TRUE(ReadRtf(doc, rtf, &error)) << error.toStdString();
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.text));
        EXPECT_EQ(doc.begin().begin().fragment().charFormat().fontFamilies().toStringList().value(0),
                  QString::fromUtf8(c.font));
    }
}

// The words of code pages and Unicode one at a time, as other programs write them.
TEST(WPRtf, CodePagesAndUnicodeFallbacks)
{
    const struct
    {
        const char *what;
        QByteArray rtf;
        const char *text;
    } cases[] = {
        { "Windows-1252 without a code page named", "{\\rtf1\\ansi caf\\'e9 \\'80\\par}", "café €" },
        { "a font's own code page", "{\\rtf1\\ansi{\\fonttbl{\\f0\\cpg1253 Greek;}}\\f0 \\'e1\\'e2\\par}", "αβ" },
        { "the default font's character set for text before any font",
          "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 A;}{\\f1\\fcharset204 B;}}\\'c4\\'e0 {\\f0 \\'c4}\\par}", "Да Ä" },
        { "\\plain goes back to the default font",
          "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 A;}"
          "{\\f1\\fcharset0 B;}}\\f1 \\'c4\\plain \\'c4\\par}",
          "ÄД" },
        { "Macintosh Roman", "{\\rtf1\\mac caf\\'8e\\par}", "café" },
        { "Unicode with the default fallback of one", "{\\rtf1\\ansi \\u8364\\'80 and \\u-3 x\\par}",
          "€ and \xef\xbf\xbd" },
        { "\\uc in a group is that group's", "{\\rtf1\\ansi\\ansicpg936{\\uc2\\u20013\\'d6\\'d0}\\u25991?x\\par}",
          "中文x" },
        { "\\uc0: no fallback", "{\\rtf1\\ansi\\uc0\\u8364 x\\par}", "€x" },
        { "a control word in the fallback counts as one character",
          "{\\rtf1\\ansi{\\uc2\\u8364\\'80\\'80 a}\\u8364\\lquote b\\par}", "€ a€b" },
        { "a group's end ends the fallback", "{\\rtf1\\ansi{\\uc3\\u8364}b\\par}", "€b" },
        { "a double-byte character's second byte as an escaped brace or backslash",
          "{\\rtf1\\ansi\\ansicpg932 \\'95\\\\\\'96\\{\\'96\\'7b\\par}", "表本本" },
        { "a lead byte without its second byte is dropped", "{\\rtf1\\ansi\\ansicpg936 {a\\'d6}b\\par}", "ab" },
        { "a lead byte before a control word is dropped", "{\\rtf1\\ansi\\ansicpg936 a\\'d6\\par b\\par}", "a\nb" },
        { "UTF-8 as the code page", "{\\rtf1\\ansi\\ansicpg65001 \\'e4\\'b8\\'ad\xe6\x96\x87\\par}", "中文" },
        { "a code page there is no reader for is read as Windows-1252", "{\\rtf1\\ansi\\ansicpg77777 \\'e9\\par}",
          "é" },
        { "the Symbol font's characters, as bytes, text and Unicode",
          "{\\rtf1\\ansi{\\fonttbl{\\f3\\fcharset2 Symbol;}}{\\f3 a\\'b3b\\u-3913\\'b7}\\par}", "α≥β•" },
        { "Wingdings' bullets", "{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset2 Wingdings;}}{\\f1 \\'a7\\'fc}\\par}", "▪✓" },
        { "a font's name in Unicode", "{\\rtf1\\ansi{\\fonttbl{\\f0 \\u23435\\'3f\\u20307\\'3f;}}\\f0 x\\par}", "x" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read(c.rtf), QString::fromUtf8(c.text));
    }
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(doc, "{\\rtf1\\ansi{\\fonttbl{\\f0 \\u23435\\'3f\\u20307\\'3f;}}\\f0 x\\par}", nullptr));
    EXPECT_EQ(doc.begin().begin().fragment().charFormat().fontFamilies().toStringList().value(0),
              QString::fromUtf8("宋体"));
}

// Hidden text is not shown (nor its paragraph mark); capitals and small capitals are drawn as
// such; list items of the list table, of old-style numbering and of neither get the bullet or
// number the file gives them, drawn once.
TEST(WPRtf, HiddenTextCapitalsAndListItemsAsTheFileGivesThem)
{
    QTextDocument doc;
    QString error;
    ASSERT_TRUE(ReadRtf(doc, fixture("formats.rtf"), &error)) << error.toStdString();
    EXPECT_EQ(doc.toPlainText(),
              QString::fromUtf8("Shown text visible.\n"
                                "Joined here.\n"
                                "capital letters and Small Caps\n"
                                "Symbols: α≥β\n"
                                "First bullet\nInner bullet\n"
                                "One\nSub a\nSub b\nTwo\nSub again\n"
                                "3.\tThird from three\n"
                                "Old bullet\nOld roman\n"
                                "•\tOnly text"));
    const auto block = [&](const char *start) {
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            if (b.text().endsWith(QString::fromUtf8(start)))
                return b;
        ADD_FAILURE() << start;
        return QTextBlock();
    };
    const auto capitalsOf = [&](const QString &text) {
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().text() == text)
                    return it.fragment().charFormat().fontCapitalization();
        return QFont::Capitalization(-1);
    };
    EXPECT_EQ(capitalsOf(QStringLiteral("capital letters")), QFont::AllUppercase);
    EXPECT_EQ(capitalsOf(QStringLiteral(" and ")), QFont::MixedCase);
    EXPECT_EQ(capitalsOf(QStringLiteral("Small Caps")), QFont::SmallCaps);

    const struct
    {
        const char *paragraph;
        QTextListFormat::Style style; // ListStyleUndefined: not in a list
        const char *number;
        int indent;
    } items[] = {
        { "First bullet", QTextListFormat::ListDisc, "", 1 },
        { "Inner bullet", QTextListFormat::ListCircle, "", 2 },
        { "One", QTextListFormat::ListDecimal, "1.", 1 },
        { "Sub a", QTextListFormat::ListLowerAlpha, "a)", 2 },
        { "Sub b", QTextListFormat::ListLowerAlpha, "b)", 2 },
        { "Two", QTextListFormat::ListDecimal, "2.", 1 },
        { "Sub again", QTextListFormat::ListLowerAlpha, "a)", 2 }, // again after an item above it
        { "Third from three", QTextListFormat::ListStyleUndefined, "", 0 }, // drawn as the file's text
        { "Old bullet", QTextListFormat::ListDisc, "", 1 },
        { "Old roman", QTextListFormat::ListLowerRoman, "i)", 1 },
        { "Only text", QTextListFormat::ListStyleUndefined, "", 0 },
    };
    for (const auto &item : items) {
        SCOPED_TRACE(item.paragraph);
        const QTextBlock b = block(item.paragraph);
        if (item.style == QTextListFormat::ListStyleUndefined) {
            EXPECT_EQ(b.textList(), nullptr);
            continue;
        }
        ASSERT_NE(b.textList(), nullptr);
        EXPECT_EQ(b.textList()->format().style(), item.style);
        EXPECT_EQ(b.textList()->format().indent(), item.indent);
        if (*item.number) {
            EXPECT_EQ(b.textList()->itemText(b), QString::fromUtf8(item.number));
        }
    }
}

// The writer: a character Windows-1252 lacks is written as Unicode with the byte of a question
// mark for readers without Unicode (a literal one is taken by some for the next character);
// capitals, small capitals and the lists' kinds of bullet and number are written and read back.
TEST(WPRtf, WriterFallsBackToAByteAndKeepsCapitalsAndListKinds)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat base;
    base.setFontFamilies({ QStringLiteral("Arial") });
    base.setFontPointSize(12);
    c.insertText(QString::fromUtf8("Ωmega café "), base);
    QTextCharFormat caps = base;
    caps.setFontCapitalization(QFont::AllUppercase);
    c.insertText(QStringLiteral("loud"), caps);
    QTextCharFormat small = base;
    small.setFontCapitalization(QFont::SmallCaps);
    c.insertText(QStringLiteral(" quiet"), small);
    const struct
    {
        QTextListFormat::Style style;
        const char *suffix;
    } lists[] = { { QTextListFormat::ListCircle, "." },     { QTextListFormat::ListSquare, "." },
                  { QTextListFormat::ListUpperRoman, ")" }, { QTextListFormat::ListLowerAlpha, "." },
                  { QTextListFormat::ListUpperAlpha, "" },  { QTextListFormat::ListDecimal, ":" } };
    for (const auto &l : lists) {
        c.insertBlock(QTextBlockFormat(), base);
        QTextListFormat lf;
        lf.setStyle(l.style);
        lf.setNumberSuffix(QString::fromUtf8(l.suffix));
        c.createList(lf);
        c.insertText(QStringLiteral("one"), base);
        c.insertBlock();
        c.insertText(QStringLiteral("two"), base);
    }
    const QByteArray rtf = WriteRtf(doc);
    EXPECT_TRUE(rtf.contains("\\u937\\'3f")) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains("?")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("caf\\'e9"));
    QTextDocument back;
    QString error;
    ASSERT_TRUE(ReadRtf(back, rtf, &error)) << error.toStdString();
    EXPECT_EQ(describe(back), describe(doc));
    EXPECT_NE(describe(back).find("{C "), std::string::npos);

    // Numbered lists whose items take turns keep their numbers: each item goes on its own list.
    QTextDocument turns;
    QTextCursor t(&turns);
    QList<QTextList *> made;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 12; ++i) {
            if (round + i > 0)
                t.insertBlock(QTextBlockFormat(), base);
            if (round == 0)
                made << t.createList(QTextListFormat::ListDecimal);
            else
                made[i]->add(t.block());
            t.insertText(QStringLiteral("list %1").arg(i), base);
        }
    }
    QTextDocument turnsBack;
    ASSERT_TRUE(ReadRtf(turnsBack, WriteRtf(turns), &error)) << error.toStdString();
    EXPECT_EQ(describe(turnsBack), describe(turns));
    EXPECT_EQ(turnsBack.lastBlock().textList()->itemText(turnsBack.lastBlock()), QStringLiteral("3."));
}

// Every RTF file of the project (the tests' fixtures and the fuzz corpus) reads back the same
// through five saves: the writer puts out all the reader takes from them.
TEST(WPRtf, EveryRtfFileOfTheProjectReadsBackTheSameThroughFiveSaves)
{
    QStringList files;
    for (const char *dir : { CORVALON_RTF_FIXTURES, CORVALON_RTF_CORPUS })
        for (const QFileInfo &f : QDir(QString::fromUtf8(dir)).entryInfoList(QDir::Files, QDir::Name))
            files << f.filePath();
    ASSERT_GE(files.size(), 10);
    int read = 0;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray source = f.readAll();
        QTextDocument first;
        QString error;
        if (!ReadRtf(first, source, &error))
            continue; // not RTF at all
        ++read;
        const std::string expected = describe(first);
        QByteArray rtf = WriteRtf(first);
        for (int save = 1; save <= 5; ++save) {
            SCOPED_TRACE(save);
            QTextDocument back;
            ASSERT_TRUE(ReadRtf(back, rtf, &error)) << error.toStdString();
            ASSERT_EQ(describe(back), expected);
            rtf = WriteRtf(back);
        }
    }
    EXPECT_GE(read, 10);
}

// An empty numbered item right before a table in a cell stays an item: the table took its place,
// the next item's number then matched no list and became text, one more on every save.
TEST(WPRtf, AnEmptyListItemBeforeATableInACellKeepsItsPlace)
{
    const QByteArray cases[] = {
        "{\\rtf\\pn\\pnlvlbody}\\itap2\\cell,", // as the fuzzer found it
        "{\\rtf1\\pard\\intbl{\\*\\pn\\pnlvlbody\\pndec}{\\pntext 1.\\tab}\\par\\pard\\intbl\\itap2{\\*\\pn\\pnlvlbody"
        "\\pndec}{\\pntext 2.\\tab}Two\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\nestrow}\\pard\\intbl\\cell\\row}",
    };
    const auto words = [](const QTextDocument &doc) { return doc.toPlainText().simplified().remove(u' '); };
    for (const QByteArray &rtf : cases) {
        QTextDocument doc;
        QString error;
        ASSERT_TRUE(ReadRtf(doc, rtf, &error)) << error.toStdString();
        bool emptyItem = false;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            emptyItem = emptyItem || (b.textList() && b.text().isEmpty());
        EXPECT_TRUE(emptyItem) << rtf.constData();
        QByteArray written = WriteRtf(doc);
        for (int save = 0; save < 3; ++save) {
            QTextDocument again;
            ASSERT_TRUE(ReadRtf(again, written, &error)) << error.toStdString();
            EXPECT_EQ(words(again), words(doc)) << rtf.constData() << " save " << save;
            written = WriteRtf(again);
        }
    }
}
