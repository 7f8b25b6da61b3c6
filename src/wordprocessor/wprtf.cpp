#include "wprtf.h"

#include "platform/outsidetext.h"
#include "wpreadprogress.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <map>

QChar Cp1252ToChar(uchar byte)
{
    // The bytes 0x80..0x9F are where Windows-1252 differs from Latin-1.
    static const char16_t high[32] = { 0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                       0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178 };
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(high[byte - 0x80]);
    return QChar(byte);
}

QString Cp1252ToString(const QByteArray &bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (const char c : bytes)
        s += Cp1252ToChar(uchar(c));
    return s;
}

// ---------------------------------------------------------------------------------------------
// Code pages: the bytes of RTF's "\'xx" and of 8-bit text are in the code page of the font they
// are in (its character set or its own code page), else in the document's.

namespace {

// The Windows code page of a font's character set ("\fcharsetN"); 0 where the font takes the
// document's code page, -1 for the Symbol font's own encoding.
int CodepageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252; // ANSI
    case 1:
        return 0; // the default: the document's
    case 2:
        return -1; // Symbol
    case 77:
        return 10000; // Macintosh Roman
    case 128:
        return 932; // Japanese (Shift-JIS)
    case 129:
        return 949; // Korean
    case 134:
        return 936; // Simplified Chinese (GBK)
    case 136:
        return 950; // Traditional Chinese (Big5)
    case 161:
        return 1253; // Greek
    case 162:
        return 1254; // Turkish
    case 163:
        return 1258; // Vietnamese
    case 177:
        return 1255; // Hebrew
    case 178:
        return 1256; // Arabic
    case 186:
        return 1257; // Baltic
    case 204:
        return 1251; // Cyrillic
    case 222:
        return 874; // Thai
    case 238:
        return 1250; // Central European
    case 254:
        return 437; // PC 437
    case 255:
        return 850; // OEM
    default:
        return 0;
    }
}

// Whether a byte begins a two-byte character in a double-byte code page.
bool IsLeadByte(int codepage, uchar b)
{
    switch (codepage) {
    case 932:
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950:
        return b >= 0x81 && b <= 0xFE;
    default:
        return false;
    }
}

// The Symbol font's characters (bytes 0x20 to 0xFF) in Unicode.
QChar SymbolToChar(uchar byte)
{
    // clang-format off
    static const char16_t table[224] = {
        0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220D, // 0x20
        0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F, // 0x28
        0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, // 0x30
        0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, // 0x38
        0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, // 0x40
        0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, // 0x48
        0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, // 0x50
        0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, // 0x58
        0xF8E5, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, // 0x60
        0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, // 0x68
        0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, // 0x70
        0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0xFFFD, // 0x78
        0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, // 0x80
        0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, // 0x88
        0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, // 0x90
        0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, // 0x98
        0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, // 0xA0
        0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193, // 0xA8
        0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, // 0xB0
        0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0xF8E6, 0xF8E7, 0x21B5, // 0xB8
        0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, // 0xC0
        0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, // 0xC8
        0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, // 0xD0
        0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, // 0xD8
        0x22C4, 0x2329, 0xF8E8, 0xF8E9, 0xF8EA, 0x2211, 0xF8EB, 0xF8EC, // 0xE0
        0xF8ED, 0xF8EE, 0xF8EF, 0xF8F0, 0xF8F1, 0xF8F2, 0xF8F3, 0xF8F4, // 0xE8
        0xFFFD, 0x232A, 0x222B, 0x2320, 0xF8F5, 0x2321, 0xF8F6, 0xF8F7, // 0xF0
        0xF8F8, 0xF8F9, 0xF8FA, 0xF8FB, 0xF8FC, 0xF8FD, 0xF8FE, 0xFFFD, // 0xF8
    };
    // clang-format on
    if (byte < 0x20)
        return QChar(byte);
    return QChar(table[byte - 0x20]);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Writing.

namespace {

constexpr int kTwipsPerPixel = 15; // 1440 twips an inch, 96 pixels an inch
constexpr const char *kNotKeptProperty = "rtfNotKept";
constexpr const char *kFieldsLost = "fields"; // stands for the list of the fields' names

class RtfWriter
{
public:
    explicit RtfWriter(const QTextDocument &doc)
        : m_doc(doc)
    { }

    QByteArray write()
    {
        writeFrame(m_doc.rootFrame(), false);
        QByteArray head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            head += "{\\f" + QByteArray::number(i) + "\\f" + m_fontFamilies[i] + " " + escape(m_fonts[i]) + ";}";
        head += "}\n{\\colortbl;";
        for (const QColor &c : m_colours)
            head += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                QByteArray::number(c.blue()) + ";";
        head += "}\n";
        const QTextFrameFormat ff = m_doc.rootFrame()->frameFormat();
        head += "\\margl" + QByteArray::number(qRound(ff.leftMargin()) * kTwipsPerPixel) + "\\margr" +
            QByteArray::number(qRound(ff.rightMargin()) * kTwipsPerPixel) + "\\margt" +
            QByteArray::number(qRound(ff.topMargin()) * kTwipsPerPixel) + "\\margb" +
            QByteArray::number(qRound(ff.bottomMargin()) * kTwipsPerPixel) + "\n";
        return head + m_body + "}\n";
    }

private:
    static QByteArray escape(const QString &text)
    {
        QByteArray out;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == '\t') {
                out += "\\tab ";
            } else if (u == QChar::LineSeparator || u == '\n') {
                out += "\\line ";
            } else if (u == QChar::Nbsp) {
                out += "\\~";
            } else if (u < 0x80 && u >= 0x20) {
                out += char(u);
            } else if (u >= 0x80) {
                // Windows-1252 characters as escaped bytes, which every reader knows; the rest
                // as Unicode with a question mark for readers that know no Unicode (as a byte:
                // a literal one some readers take for the first character after it).
                int byte = -1;
                for (int b = 0x80; b <= 0xFF && byte < 0; ++b)
                    if (Cp1252ToChar(uchar(b)).unicode() == u)
                        byte = b;
                if (byte >= 0)
                    out += "\\'" + QByteArray::number(byte, 16);
                else
                    out += "\\u" + QByteArray::number(qint16(u)) + "\\'3f";
            }
        }
        return out;
    }
    // `kind`: the font's family as the file it came from named it, empty when none did.
    int fontIndex(const QString &family, const QString &kind)
    {
        static const QStringList kFamilies { QStringLiteral("roman"),  QStringLiteral("swiss"),
                                             QStringLiteral("modern"), QStringLiteral("script"),
                                             QStringLiteral("decor"),  QStringLiteral("tech"),
                                             QStringLiteral("bidi") };
        int i = int(m_fonts.indexOf(family));
        if (i < 0) {
            m_fonts << family;
            m_fontFamilies << "nil";
            i = int(m_fonts.size()) - 1;
        }
        if (m_fontFamilies[i] == "nil" && kFamilies.contains(kind))
            m_fontFamilies[i] = kind.toLatin1();
        return i;
    }
    int colourIndex(const QColor &c)
    {
        int i = int(m_colours.indexOf(c));
        if (i < 0) {
            m_colours << c;
            i = int(m_colours.size()) - 1;
        }
        return i + 1; // entry 0 is the automatic colour
    }

    void writeFrame(QTextFrame *frame, bool inTable)
    {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(child))
                    writeTable(table);
                else
                    writeFrame(child, inTable);
            } else {
                writeBlock(it.currentBlock(), inTable, false);
            }
        }
    }

    // A table in a table's cell is written as RTF writes nested tables: its paragraphs at their
    // depth ("\itap"), its cells ended by "\nestcell", and each row's properties after its cells
    // with "\nestrow", followed by a paragraph mark for readers that know no nested tables.
    void writeTable(QTextTable *table)
    {
        const int cols = table->columns();
        const int width = 9000; // twips of the whole row
        m_tableDepth.push_back(table);
        const bool nested = m_tableDepth.size() > 1;
        for (int r = 0; r < table->rows(); ++r) {
            QByteArray props = "\\trowd\\trgaph60";
            for (int c = 0; c < cols; ++c) {
                // Merged cells: the first holds the text, the others are marked as merged into it.
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.rowSpan() > 1 || cell.row() != r)
                    props += cell.row() == r ? "\\clvmgf" : "\\clvmrg";
                if (cell.columnSpan() > 1 || cell.column() != c)
                    props += cell.column() == c ? "\\clmgf" : "\\clmrg";
                props += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
                    QByteArray::number(width * (c + 1) / cols);
            }
            if (!nested)
                m_body += props + "\n";
            for (int c = 0; c < cols; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // A merged cell's text is written once, in its first place.
                if (cell.row() == r && cell.column() == c)
                    writeCell(cell);
                m_body += nested ? "\\nestcell\n" : "\\cell\n";
            }
            m_body += nested ? "{\\*\\nesttableprops" + props + "\\nestrow}{\\nonesttables\\par}\n" : "\\row\n";
        }
        m_tableDepth.pop_back();
        if (!nested)
            m_body += "\\pard\n";
    }

    // The cell's paragraphs, each but the last ended by a paragraph mark, and its tables.
    void writeCell(const QTextTableCell &cell)
    {
        bool afterBlock = false;
        writeCellItems(cell.begin(), &afterBlock);
    }

    void writeCellItems(QTextFrame::iterator it, bool *afterBlock)
    {
        for (; !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(child)) {
                    if (*afterBlock)
                        m_body += "\\par\n";
                    *afterBlock = false;
                    writeTable(table);
                } else {
                    writeCellItems(child->begin(), afterBlock); // another frame's paragraphs
                }
                continue;
            }
            if (*afterBlock)
                m_body += "\\par\n";
            writeBlock(it.currentBlock(), true, true);
            *afterBlock = true;
        }
    }

    void writeBlock(const QTextBlock &block, bool inTable, bool noPar)
    {
        const QTextBlockFormat bf = block.blockFormat();
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            m_body += "\\page\n";
        m_body += "\\pard";
        if (inTable)
            m_body += "\\intbl";
        if (inTable && m_tableDepth.size() > 1)
            m_body += "\\itap" + QByteArray::number(m_tableDepth.size());
        const Qt::Alignment a = bf.alignment();
        if (a & Qt::AlignHCenter)
            m_body += "\\qc";
        else if (a & Qt::AlignRight)
            m_body += "\\qr";
        else if (a & Qt::AlignJustify)
            m_body += "\\qj";
        else
            m_body += "\\ql";
        const int indentTwips = bf.indent() * 40 * kTwipsPerPixel + qRound(bf.leftMargin()) * kTwipsPerPixel;
        if (indentTwips > 0)
            m_body += "\\li" + QByteArray::number(indentTwips);
        if (bf.lineHeightType() == QTextBlockFormat::ProportionalHeight && bf.lineHeight() != 100 &&
            bf.lineHeight() > 0)
            m_body += "\\sl" + QByteArray::number(qRound(240 * bf.lineHeight() / 100.0)) + "\\slmult1";
        if (bf.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            m_body += "\\brdrb\\brdrs\\brdrw10";
        if (bf.background().style() == Qt::SolidPattern)
            m_body += "\\cbpat" + QByteArray::number(colourIndex(bf.background().color())); // the paragraph's shading
        m_body += " ";
        if (QTextList *list = block.textList()) {
            const QTextListFormat lf = list->format();
            const QTextListFormat::Style style = lf.style();
            const bool bullet = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                style == QTextListFormat::ListSquare;
            // A list inside another: its level, which other readers take only with a list of
            // the list table.
            if (lf.indent() > 1)
                m_body += "\\ilvl" + QByteArray::number(std::min(lf.indent(), 9) - 1);
            if (bullet) {
                const QByteArray mark = style == QTextListFormat::ListCircle ? QByteArray("o")
                    : style == QTextListFormat::ListSquare                   ? escape(QString(QChar(0x25AA)))
                                                                             : QByteArray("\\'b7");
                m_body += "{\\*\\pn\\pnlvlblt\\pnindent360{\\pntxtb " + mark + "}}{\\pntext " + mark + "\\tab}";
            } else {
                const QByteArray kind = style == QTextListFormat::ListLowerAlpha ? "\\pnlcltr"
                    : style == QTextListFormat::ListUpperAlpha                   ? "\\pnucltr"
                    : style == QTextListFormat::ListLowerRoman                   ? "\\pnlcrm"
                    : style == QTextListFormat::ListUpperRoman                   ? "\\pnucrm"
                                                                                 : "\\pndec";
                m_body += "{\\*\\pn\\pnlvlbody" + kind + "\\pnstart1\\pnindent360";
                if (!lf.numberPrefix().isEmpty())
                    m_body += "{\\pntxtb " + escape(lf.numberPrefix()) + "}";
                // A list that names no suffix draws a full stop.
                const QString suffix =
                    lf.hasProperty(QTextFormat::ListNumberSuffix) ? lf.numberSuffix() : QStringLiteral(".");
                m_body += "{\\pntxta " + escape(suffix) + "}}";
                m_body += "{\\pntext " + escape(list->itemText(block)) + "\\tab}";
            }
        }
        for (auto it = block.begin(); !it.atEnd(); ++it)
            writeFragment(it.fragment());
        closeNote();
        if (!noPar && block != m_doc.lastBlock())
            m_body += "\\par\n";
    }

    void writeFragment(const QTextFragment &fragment)
    {
        const QTextCharFormat f = fragment.charFormat();
        // A footnote's text goes into a footnote of its own, with the automatic number as its
        // mark when its mark stands right before it.
        const int note = f.intProperty(kRtfNote);
        if (note != m_openNote) {
            closeNote();
            if (note != 0) {
                m_body += m_markWritten ? "{\\footnote\\pard\\plain {\\super\\chftn}" : "{\\footnote\\pard\\plain ";
                m_openNote = note;
            }
        }
        m_markWritten = false;
        if (f.isImageFormat()) {
            writePicture(f.toImageFormat());
            return;
        }
        QByteArray codes = "{";
        const QStringList families = f.fontFamilies().toStringList();
        codes += "\\f" +
            QByteArray::number(fontIndex(families.isEmpty() ? m_doc.defaultFont().family() : families.first(),
                                         f.stringProperty(kRtfFontFamily)));
        const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : m_doc.defaultFont().pointSizeF();
        codes += "\\fs" + QByteArray::number(qRound(pt * 2));
        if (f.fontWeight() >= QFont::Bold)
            codes += "\\b";
        if (f.fontItalic())
            codes += "\\i";
        if (f.fontUnderline())
            codes += "\\ul";
        if (f.fontStrikeOut())
            codes += "\\strike";
        if (f.fontCapitalization() == QFont::AllUppercase)
            codes += "\\caps";
        else if (f.fontCapitalization() == QFont::SmallCaps)
            codes += "\\scaps";
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            codes += "\\super";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            codes += "\\sub";
        if (f.hasProperty(QTextFormat::ForegroundBrush))
            codes += "\\cf" + QByteArray::number(colourIndex(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            codes += "\\highlight" + QByteArray::number(colourIndex(f.background().color()));
        QString text = fragment.text();
        text.remove(QChar::ObjectReplacementCharacter);
        // A footnote's mark: the automatic number (a mark the user changed, or typed on, stays
        // text).
        const QString mark = f.stringProperty(kRtfNoteMark);
        if (!mark.isEmpty() && text == mark) {
            m_body += codes + "\\chftn}";
            m_markWritten = true;
            return;
        }
        if (f.isAnchor() && !f.anchorHref().isEmpty()) {
            m_body += "{\\field{\\*\\fldinst HYPERLINK \"" + escape(f.anchorHref()) + "\"}{\\fldrslt " + codes + " " +
                escape(text) + "}}}";
            return;
        }
        m_body += codes + " " + escape(text) + "}";
    }

    void writePicture(const QTextImageFormat &f)
    {
        const QVariant v = m_doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
        if (OutsideText::IsRefusedPicture(v))
            return;
        QImage image;
        if (v.metaType().id() == QMetaType::QImage)
            image = v.value<QImage>();
        else if (v.metaType().id() == QMetaType::QByteArray)
            image = QImage::fromData(v.toByteArray());
        else if (v.canConvert<QImage>())
            image = v.value<QImage>();
        if (image.isNull())
            return;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const int w = f.width() > 0 ? qRound(f.width()) : image.width();
        const int h = f.height() > 0 ? qRound(f.height()) : image.height();
        m_body += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
            QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(w * kTwipsPerPixel) + "\\pichgoal" +
            QByteArray::number(h * kTwipsPerPixel) + "\n";
        const QByteArray hex = png.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128)
            m_body += hex.mid(i, 128) + "\n";
        m_body += "}";
    }

    void closeNote()
    {
        if (m_openNote != 0)
            m_body += "}";
        m_openNote = 0;
    }

    const QTextDocument &m_doc;
    QStringList m_fonts;
    QList<QByteArray> m_fontFamilies; // each font's family ("nil" when unknown)
    QList<QColor> m_colours;
    QByteArray m_body;
    std::vector<QTextTable *> m_tableDepth; // the tables being written, outermost first
    int m_openNote = 0; // the footnote whose text is being written
    bool m_markWritten = false; // the last thing written is a footnote's mark
};

// ---------------------------------------------------------------------------------------------
// Reading.

class RtfReader
{
public:
    RtfReader(QTextDocument &doc, const QByteArray &rtf, TDocReadProgress *progress)
        : m_doc(doc)
        , m_in(rtf)
        , m_cursor(&doc)
        , m_progress(progress)
    { }

    bool read(QString *error)
    {
        if (!m_in.startsWith("{\\rtf")) {
            *error = QStringLiteral("The file is not in Rich Text Format.");
            return false;
        }
        m_doc.clear();
        m_doc.setProperty(kNotKeptProperty, QStringList());
        m_cursor = QTextCursor(&m_doc);
        // The page margins RTF gives a document that names none (1800 twips left and right,
        // 1440 top and bottom).
        QTextFrameFormat margins = m_doc.rootFrame()->frameFormat();
        margins.setLeftMargin(1800.0 / kTwipsPerPixel);
        margins.setRightMargin(1800.0 / kTwipsPerPixel);
        margins.setTopMargin(1440.0 / kTwipsPerPixel);
        margins.setBottomMargin(1440.0 / kTwipsPerPixel);
        m_doc.rootFrame()->setFrameFormat(margins);
        m_stack.push_back(State {});
        qsizetype nextReport = 0;
        while (m_pos < m_in.size()) {
            if (m_progress && m_pos >= nextReport) {
                if (m_progress->cancelled()) {
                    *error = QStringLiteral("The reading was cancelled.");
                    return false;
                }
                m_progress->set(double(m_pos) / double(m_in.size()));
                nextReport = m_pos + kReportEvery;
            }
            const char c = m_in[m_pos];
            if (c == '{') {
                flush();
                m_skipChars = 0; // a group's brace ends the fallback of a "\u"
                ++m_pos;
                if (m_stack.size() > 500) {
                    *error = QStringLiteral("The document is nested too deeply.");
                    return false;
                }
                m_stack.push_back(m_stack.back());
                m_stack.back().destination = m_stack.back().skip ? Dest::Skip : m_stack.back().destination;
            } else if (c == '}') {
                flush();
                m_skipChars = 0;
                ++m_pos;
                endGroup();
                if (m_stack.size() <= 1)
                    break;
                m_stack.pop_back();
            } else if (c == '\\') {
                ++m_pos;
                controlWord();
            } else if (c == '\r' || c == '\n') {
                ++m_pos;
            } else {
                ++m_pos;
                literal(uchar(c));
            }
        }
        // A paragraph begun after a table and holding nothing ends the document after the table,
        // not in the table's last cell (whose format it took).
        if (!m_tables.empty() && depth(m_para) == 0 && m_pending.isEmpty())
            enterLevel(0);
        // The last paragraph mark ends the last paragraph: no empty one follows it.
        const QTextBlock last = m_cursor.block();
        flush();
        if (m_tables.empty() && last.text().isEmpty() && last.previous().isValid() &&
            m_lastParEnd == m_cursor.position() && !m_pardAfterPar) {
            m_cursor.deletePreviousChar();
        } else {
            finishParagraph();
        }
        QStringList notKept = m_notKept;
        const qsizetype fields = notKept.indexOf(QLatin1String(kFieldsLost));
        if (fields >= 0)
            notKept[fields] = QStringLiteral("fields (%1)").arg(m_lostFields.join(QStringLiteral(", ")));
        m_doc.setProperty(kNotKeptProperty, notKept);
        m_doc.setModified(false);
        return true;
    }

private:
    enum class Dest {
        Text,
        Skip,
        FontTable,
        ColourTable,
        Picture,
        ListText,
        ListKind,
        FieldInst,
        ListKindBefore, // "\pntxtb": the text before an old-style list's number or its bullet
        ListKindAfter, // "\pntxta": the text after the number
        ListTable,
        LevelText,
        ListOverrides,
        RowProps // a nested table row's properties, ended by "\nestrow"
    };
    struct State
    {
        Dest destination = Dest::Text;
        bool skip = false; // "\*": an unknown destination is skipped
        QTextCharFormat chars;
        int uc = 1;
        int font = -1; // "\fN" in force; -1: the document's default font
        bool hidden = false; // "\v": text that is not shown
        int note = 0; // the footnote whose text this is, 0 in none
        bool alternative = false; // in another form of a picture ("\nonshppict")
    };
    struct Para
    {
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignAbsolute;
        int leftTwips = 0;
        int lineSpacing = 0; // percent, 0 for single
        int list = 0; // 0 none, 1 bullets, 2 numbers
        QTextListFormat::Style numbering = QTextListFormat::ListDecimal; // of the numbers
        QString listBefore; // "\pntxtb"
        QString listAfter; // "\pntxta"
        bool listAfterSeen = false;
        int ls = 0; // "\lsN": the list of the list table it is an item of
        int ilvl = 0; // its level in that list
        bool inTable = false;
        int itap = 0; // the depth of tables the paragraph is in ("\itap"), when named
        bool ruleBelow = false;
        QColor background; // invalid: none
    };
    // Tables nest at most so deep, and have at most so many columns (as RTF gives them).
    static constexpr int kMaxTableDepth = 16;
    static constexpr int kMaxColumns = 63;
    struct Level
    {
        QTextTable *table;
        int row;
        int col; // the cell the text is for
        bool rowEnded; // what comes next begins a row
        bool entered; // the cursor is in that cell
        std::vector<int> mergeDownFrom {}; // each column's row where merged cells below begin, or -1
    };
    // How a row's cell is merged with its neighbours (RTF's \clmgf, \clmrg, \clvmgf, \clvmrg).
    static constexpr int kMergeFirst = 1;
    static constexpr int kMergeNext = 2;
    static constexpr int kMergeDownFirst = 4;
    static constexpr int kMergeDownNext = 8;
    std::vector<int> m_rowCells; // the row's cells as its definition gives them
    std::vector<int> m_nestRowCells; // the same of a table in a cell
    int m_cellMerge = 0; // of the cell whose definition is being read

    State &st() { return m_stack.back(); }
    // The destination of the group around the current one: the text, for a group in the body.
    Dest outerDestination() const { return m_stack.size() >= 2 ? m_stack[m_stack.size() - 2].destination : Dest::Skip; }
    // How many tables deep the paragraph is.
    static int depth(const Para &p)
    {
        if (p.itap > 0)
            return p.itap;
        return p.inTable ? 1 : 0;
    }
    // The paragraph the text goes into: in a footnote, the one the footnote stands in.
    const Para &contextPara() const { return m_noteDepth != 0 ? m_noteOuter : m_para; }
    void notKept(const QString &what)
    {
        if (!m_notKept.contains(what))
            m_notKept << what;
    }

    QByteArray word(qsizetype *paramStart)
    {
        QByteArray w;
        while (m_pos < m_in.size() && std::isalpha(uchar(m_in[m_pos])))
            w += m_in[m_pos++];
        *paramStart = m_pos;
        return w;
    }

    void controlWord()
    {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in[m_pos];
        if (!std::isalpha(uchar(c))) {
            ++m_pos;
            // Another control symbol than a byte ends the bytes before it (a double-byte
            // character's second byte aside), and in a "\u"'s fallback counts as one character.
            if (c != '\'' && !(m_leadPending && (c == '\\' || c == '{' || c == '}'))) {
                flushBytes();
                if (m_skipChars > 0) {
                    --m_skipChars;
                    return;
                }
            }
            switch (c) {
            case '\\':
            case '{':
            case '}':
                if (m_leadPending)
                    byte(uchar(c));
                else
                    text(QChar(c));
                break;
            case '~':
                text(QChar::Nbsp);
                break;
            case '_':
                text(QChar('-'));
                break;
            case '*':
                // "\*": a destination that a reader may not know. Whatever group it opens (in the
                // text, the font table, a picture), the group is skipped whole unless the control
                // word after it names a destination this reader takes (a field's instruction, a
                // paragraph's list kind).
                st().skip = true;
                st().destination = Dest::Skip;
                break;
            case '\'': {
                const QByteArray hex = m_in.mid(m_pos, 2);
                m_pos += 2;
                bool ok = false;
                const int b = hex.toInt(&ok, 16);
                if (ok)
                    byte(uchar(b));
                break;
            }
            case '\n':
            case '\r':
                paragraph();
                break;
            default:
                break;
            }
            return;
        }
        flushBytes();
        qsizetype p = 0;
        const QByteArray w = word(&p);
        bool hasParam = false;
        int param = 0;
        if (m_pos < m_in.size() && (m_in[m_pos] == '-' || std::isdigit(uchar(m_in[m_pos])))) {
            const qsizetype start = m_pos;
            ++m_pos;
            while (m_pos < m_in.size() && std::isdigit(uchar(m_in[m_pos])) && m_pos - start < 10)
                ++m_pos;
            param = m_in.mid(start, m_pos - start).toInt(&hasParam);
        }
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        // In the fallback of a "\u" a control word counts as one character, and is passed over.
        if (m_skipChars > 0 && w != "bin") {
            --m_skipChars;
            return;
        }
        handle(w, hasParam, param);
    }

    // The text gathered in one format goes into the document in one piece.
    void flush()
    {
        flushBytes();
        if (m_pending.isEmpty())
            return;
        m_cursor.insertText(m_pending, m_pendingFormat);
        m_pending.clear();
    }

    void handle(const QByteArray &w, bool hasParam, int param)
    {
        if (st().destination == Dest::Text && w != "u" && w != "tab" && w != "line" && w != "emdash" && w != "endash" &&
            w != "bullet" && w != "lquote" && w != "rquote" && w != "ldblquote" && w != "rdblquote")
            flush();
        State &s = st();
        const bool on = !hasParam || param != 0;
        // Destinations.
        if (w == "fonttbl") {
            s.destination = Dest::FontTable;
            return;
        }
        if (w == "colortbl") {
            s.destination = Dest::ColourTable;
            m_colourPending = QColor(0, 0, 0);
            return;
        }
        if (w == "pict") {
            s.destination = Dest::Picture;
            m_pictHex.clear();
            m_pictKind.clear();
            m_pictW = m_pictH = 0;
            return;
        }
        if (w == "pntext" || w == "listtext") {
            s.destination = Dest::ListText;
            m_listText.clear();
            return;
        }
        if (w == "listtable") {
            s.destination = Dest::ListTable;
            s.skip = false;
            return;
        }
        if (w == "listoverridetable") {
            s.destination = Dest::ListOverrides;
            s.skip = false;
            return;
        }
        if (w == "fldinst") {
            // Its groups (other programs put the instruction's text in one of its own) are the
            // instruction's too.
            s.destination = Dest::FieldInst;
            s.skip = false;
            m_fieldInst.clear();
            return;
        }
        if (w == "fldrslt") {
            // A field's result is text where the field stands in the text: not from a header.
            if (outerDestination() != Dest::Text) {
                s.destination = Dest::Skip;
                return;
            }
            s.destination = Dest::Text;
            s.skip = false;
            const QString instruction = m_fieldInst.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
            if (!instruction.isEmpty() && instruction != QLatin1String("HYPERLINK")) {
                // Only the result is kept: the field (a page number, a date, a contents list)
                // no longer updates.
                notKept(QLatin1String(kFieldsLost));
                QString name;
                for (const QChar c : instruction.left(24))
                    if (c.isLetterOrNumber() && c.unicode() < 0x80)
                        name += c;
                if (!name.isEmpty() && !m_lostFields.contains(name) && m_lostFields.size() < 8)
                    m_lostFields << name;
            }
            // HYPERLINK "target": the result text links to the target.
            if (m_fieldInst.trimmed().startsWith(QLatin1String("HYPERLINK"))) {
                const QString target = m_fieldInst.section(QLatin1Char('"'), 1, 1);
                if (!target.isEmpty()) {
                    s.chars.setAnchor(true);
                    s.chars.setAnchorHref(target);
                }
            }
            return;
        }
        if (w == "footnote") {
            startNote();
            return;
        }
        if (w == "chftn") {
            if (s.destination == Dest::Text && s.note == 0)
                insertNoteMark();
            return;
        }
        if (w == "nesttableprops") {
            if (outerDestination() == Dest::Text && s.note == 0) {
                s.destination = Dest::RowProps;
                s.skip = false;
            }
            return;
        }
        if (w == "nonshppict")
            s.alternative = true;
        if (outerDestination() == Dest::Text) {
            // What the text holds and the reader leaves out.
            if (w == "header" || w == "footer" || w == "headerl" || w == "headerr" || w == "headerf" ||
                w == "footerl" || w == "footerr" || w == "footerf")
                notKept(QStringLiteral("headers and footers"));
            else if (w == "object")
                notKept(QStringLiteral("embedded objects"));
            else if (w == "shp" || w == "shpinst" || w == "do")
                notKept(QStringLiteral("drawing shapes"));
            else if (w == "annotation")
                notKept(QStringLiteral("comments"));
        }
        if (w == "pn") {
            // The paragraph's old-style numbering: what kind of list it is, its numbers' style
            // and the text around them (a bullet's character), and nothing else.
            s.destination = Dest::ListKind;
            s.skip = false; // its groups are its texts
            m_para.listBefore.clear();
            m_para.listAfter.clear();
            m_para.listAfterSeen = false;
            m_para.numbering = QTextListFormat::ListDecimal;
            return;
        }
        if (s.destination == Dest::ListKind) {
            // Only here: the same words in a section's numbering levels ("\pnseclvl") describe
            // no paragraph.
            if (w == "pnlvlblt") {
                m_para.list = 1;
            } else if ((w == "pnlvlbody" || w == "pndec" || w == "pnucrm" || w == "pnlcrm" || w == "pnucltr" ||
                        w == "pnlcltr") &&
                       m_para.list == 0) {
                m_para.list = 2;
            }
            if (w == "pnucrm")
                m_para.numbering = QTextListFormat::ListUpperRoman;
            else if (w == "pnlcrm")
                m_para.numbering = QTextListFormat::ListLowerRoman;
            else if (w == "pnucltr")
                m_para.numbering = QTextListFormat::ListUpperAlpha;
            else if (w == "pnlcltr")
                m_para.numbering = QTextListFormat::ListLowerAlpha;
            else if (w == "pntxtb")
                s.destination = Dest::ListKindBefore;
            else if (w == "pntxta") {
                s.destination = Dest::ListKindAfter;
                m_para.listAfterSeen = true;
            }
            return;
        }
        if (s.destination == Dest::ListTable) {
            listTableWord(w, param);
            return;
        }
        if (s.destination == Dest::ListOverrides) {
            if (w == "listoverride")
                m_overrideListId = -1;
            else if (w == "listid")
                m_overrideListId = param;
            else if (w == "ls" && m_overrideListId >= 0)
                m_lsToListId.insert(param, m_overrideListId);
            return;
        }
        if (w == "info" || w == "stylesheet" || w == "header" || w == "footer" || w == "headerl" || w == "headerr" ||
            w == "footerl" || w == "footerr" || w == "listtable" || w == "listoverridetable" || w == "rsidtbl" ||
            w == "generator" || w == "xmlnstbl" || w == "themedata" || w == "colorschememapping" ||
            w == "latentstyles" || w == "datastore" || w == "object" || w == "nonshppict" || w == "headerf" ||
            w == "footerf" || w == "nonesttables") {
            s.destination = Dest::Skip;
            return;
        }
        if (s.destination == Dest::ColourTable) {
            if (w == "red")
                m_colourPending.setRed(std::clamp(param, 0, 255));
            else if (w == "green")
                m_colourPending.setGreen(std::clamp(param, 0, 255));
            else if (w == "blue")
                m_colourPending.setBlue(std::clamp(param, 0, 255));
            return;
        }
        if (s.destination == Dest::FontTable) {
            if (w == "u")
                unicode(param); // a font's name in Unicode
            else if (w == "uc")
                s.uc = std::max(0, param);
            else if (w == "f")
                m_fontPending = param;
            else if (w == "fcharset")
                m_fontCodepages.insert(m_fontPending, CodepageOfCharset(param));
            else if (w == "cpg" && param > 0)
                m_fontCodepages.insert(m_fontPending, param);
            else if (w == "froman" || w == "fswiss" || w == "fmodern" || w == "fscript" || w == "fdecor" ||
                     w == "ftech" || w == "fbidi")
                m_fontFamilies.insert(m_fontPending, QString::fromLatin1(w.mid(1)));
            return;
        }
        if (s.destination == Dest::RowProps) {
            if (w == "nestrow")
                endRow(std::max(2, depth(contextPara())), m_nestRowCells);
            else
                rowProperty(w, &m_nestRowCells);
            return;
        }
        if (s.destination == Dest::Picture) {
            if (w == "pngblip" || w == "jpegblip")
                m_pictKind = w;
            else if (w == "picwgoal")
                m_pictW = param;
            else if (w == "pichgoal")
                m_pictH = param;
            else if (w == "bin")
                m_pos += std::max(0, param); // raw bytes are not read
            return;
        }
        // The text of a list item's number or bullet, and of a list level's, takes the words of
        // characters and of their font; the rest is of the paragraph, not of that text.
        static const QSet<QByteArray> kListTextWords = { "tab",    "u",      "uc",     "bullet",    "emdash",
                                                         "endash", "lquote", "rquote", "ldblquote", "rdblquote",
                                                         "f",      "plain",  "fs",     "b",         "i",
                                                         "ul",     "ulnone", "cf" };
        const bool listText = s.destination == Dest::ListText || s.destination == Dest::LevelText ||
            s.destination == Dest::ListKindBefore || s.destination == Dest::ListKindAfter;
        if (s.destination != Dest::Text && !(listText && kListTextWords.contains(w)))
            return;
        // The document's code page and default font.
        if (w == "ansicpg") {
            if (param > 0)
                m_ansiCodepage = param;
            return;
        }
        if (w == "ansi" || w == "mac" || w == "pc" || w == "pca") {
            m_ansiCodepage = w == "ansi" ? 1252 : w == "mac" ? 10000 : w == "pc" ? 437 : 850;
            return;
        }
        if (w == "deff") {
            m_defaultFont = param;
            return;
        }
        // Characters.
        if (w == "par") {
            if (s.hidden)
                return; // a hidden paragraph mark joins its paragraph to the next
            paragraph();
        } else if (w == "line") {
            text(QChar::LineSeparator);
        } else if (w == "tab") {
            text(QChar('\t'));
        } else if (w == "page" && s.note != 0) {
            // No page breaks in a footnote's text.
        } else if (w == "page") {
            // A page break marks no paragraph: right after a paragraph mark (where this writer
            // and other programs put it) it only sends the next paragraph to a new page.
            if (m_lastParEnd != m_cursor.position())
                paragraph();
            m_pageBreakNext = true;
        } else if (w == "u") {
            unicode(param);
        } else if (w == "uc") {
            s.uc = std::max(0, param);
        } else if (w == "emdash") {
            text(QChar(0x2014));
        } else if (w == "endash") {
            text(QChar(0x2013));
        } else if (w == "bullet") {
            text(QChar(0x2022));
        } else if (w == "lquote") {
            text(QChar(0x2018));
        } else if (w == "rquote") {
            text(QChar(0x2019));
        } else if (w == "ldblquote") {
            text(QChar(0x201C));
        } else if (w == "rdblquote") {
            text(QChar(0x201D));
        } else if (w == "plain") {
            s.chars = QTextCharFormat();
            s.font = -1;
            s.hidden = false;
        } else if (w == "v") {
            s.hidden = on;
        } else if (w == "caps") {
            s.chars.setFontCapitalization(on ? QFont::AllUppercase : QFont::MixedCase);
        } else if (w == "scaps") {
            s.chars.setFontCapitalization(on ? QFont::SmallCaps : QFont::MixedCase);
        } else if (w == "b") {
            s.chars.setFontWeight(on ? QFont::Bold : QFont::Normal);
        } else if (w == "i") {
            s.chars.setFontItalic(on);
        } else if (w == "ul") {
            s.chars.setFontUnderline(on);
        } else if (w == "ulnone") {
            s.chars.setFontUnderline(false);
        } else if (w == "strike") {
            s.chars.setFontStrikeOut(on);
        } else if (w == "super") {
            s.chars.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        } else if (w == "sub") {
            s.chars.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        } else if (w == "nosupersub") {
            s.chars.setVerticalAlignment(QTextCharFormat::AlignNormal);
        } else if (w == "fs" && param > 0) {
            s.chars.setFontPointSize(param / 2.0);
        } else if (w == "f") {
            s.font = param;
            if (m_fonts.contains(param))
                s.chars.setFontFamilies({ m_fonts.value(param) });
            if (m_fontFamilies.contains(param))
                s.chars.setProperty(kRtfFontFamily, m_fontFamilies.value(param));
            else
                s.chars.clearProperty(kRtfFontFamily);
        } else if (w == "cf") {
            if (param > 0 && param <= m_colours.size())
                s.chars.setForeground(m_colours[param - 1]);
            else
                s.chars.clearForeground();
        } else if (w == "highlight" || w == "cb" || w == "chcbpat") {
            if (param > 0 && param <= m_colours.size())
                s.chars.setBackground(m_colours[param - 1]);
            else
                s.chars.clearBackground();
        } else if (w == "pard") {
            m_para = Para {};
            m_pardAfterPar = true;
        } else if (w == "margl" || w == "margr" || w == "margt" || w == "margb") {
            QTextFrameFormat ff = m_doc.rootFrame()->frameFormat();
            const double px = std::clamp(param, 0, 20000) / double(kTwipsPerPixel);
            if (w == "margl")
                ff.setLeftMargin(px);
            else if (w == "margr")
                ff.setRightMargin(px);
            else if (w == "margt")
                ff.setTopMargin(px);
            else
                ff.setBottomMargin(px);
            m_doc.rootFrame()->setFrameFormat(ff);
        } else if (w == "ql") {
            m_para.align = Qt::AlignLeft | Qt::AlignAbsolute;
        } else if (w == "qc") {
            m_para.align = Qt::AlignHCenter;
        } else if (w == "qr") {
            m_para.align = Qt::AlignRight | Qt::AlignAbsolute;
        } else if (w == "qj") {
            m_para.align = Qt::AlignJustify;
        } else if (w == "li") {
            m_para.leftTwips = std::max(0, param);
        } else if (w == "sl") {
            m_slTwips = param;
        } else if (w == "slmult") {
            if (param == 1 && m_slTwips > 0)
                m_para.lineSpacing = qRound(m_slTwips * 100.0 / 240.0);
        } else if (w == "brdrb") {
            m_para.ruleBelow = true;
        } else if (w == "cbpat") {
            m_para.background = param > 0 && param <= m_colours.size() ? m_colours[param - 1] : QColor();
        } else if (w == "ls") {
            m_para.ls = param;
        } else if (w == "ilvl") {
            m_para.ilvl = std::clamp(param, 0, 8);
        } else if (w == "intbl") {
            m_para.inTable = true;
        } else if (w == "itap") {
            m_para.itap = std::clamp(param, 0, kMaxTableDepth);
        } else if (s.note != 0 && (w == "cell" || w == "nestcell")) {
            // A footnote holds no table: its cells are lines of its text.
            m_noteBreak = true;
        } else if (s.note != 0 && (w == "trowd" || w == "cellx" || w == "row" || w == "nestrow")) {
        } else if (w == "trowd" || w == "cellx" || w.startsWith("clm") || w.startsWith("clvm")) {
            // The row begins with its first cell: other programs put the row's properties after
            // its cells (as well).
            rowProperty(w, &m_rowCells);
        } else if (w == "cell" || w == "nestcell") {
            // "\cell" ends a cell of the outermost table, "\nestcell" one of a table in a cell.
            enterLevel(w == "cell" ? 1 : std::max(2, depth(m_para)));
            finishParagraph();
            ++m_tables.back().col;
            m_tables.back().entered = false;
        } else if (w == "row") {
            endRow(1, m_rowCells);
        } else if (w == "nestrow") {
            endRow(std::max(2, depth(m_para)), m_nestRowCells);
        }
    }

    // A word of a row's definition: its cells, and which of them are merged.
    void rowProperty(const QByteArray &w, std::vector<int> *cells)
    {
        if (w == "trowd") {
            if (cells == &m_rowCells)
                m_cellCount = 0;
            cells->clear();
            m_cellMerge = 0;
        } else if (w == "cellx") {
            if (cells == &m_rowCells)
                ++m_cellCount;
            if (int(cells->size()) < kMaxColumns)
                cells->push_back(m_cellMerge);
            m_cellMerge = 0;
        } else if (w == "clmgf") {
            m_cellMerge |= kMergeFirst;
        } else if (w == "clmrg") {
            m_cellMerge |= kMergeNext;
        } else if (w == "clvmgf") {
            m_cellMerge |= kMergeDownFirst;
        } else if (w == "clvmrg") {
            m_cellMerge |= kMergeDownNext;
        }
    }

    // The row of the table `level` deep, defined by `cells`, ends: its merged cells are merged,
    // and what follows in that table begins the next row.
    void endRow(int level, const std::vector<int> &cells)
    {
        if (int(m_tables.size()) < level)
            return;
        flush();
        while (int(m_tables.size()) > level)
            leaveTable();
        Level &t = m_tables.back();
        mergeCells(t, cells);
        t.rowEnded = true;
        t.col = 0;
        t.entered = false;
    }

    void mergeCells(Level &t, const std::vector<int> &cells)
    {
        const int cols = std::min(int(cells.size()), t.table->columns());
        t.mergeDownFrom.resize(size_t(t.table->columns()), -1);
        for (int c = 0; c < cols; ++c) {
            if (cells[size_t(c)] & kMergeFirst) {
                int n = 1;
                while (c + n < cols && (cells[size_t(c + n)] & kMergeNext))
                    ++n;
                if (n > 1)
                    t.table->mergeCells(t.row, c, 1, n);
            }
            int &from = t.mergeDownFrom[size_t(c)];
            if (cells[size_t(c)] & kMergeDownFirst)
                from = t.row;
            else if ((cells[size_t(c)] & kMergeDownNext) && from >= 0)
                t.table->mergeCells(from, c, t.row - from + 1, 1);
            else
                from = -1;
        }
    }

    void endGroup()
    {
        State &s = st();
        if (s.destination == Dest::Picture &&
            (m_stack.size() < 2 || m_stack[m_stack.size() - 2].destination != Dest::Picture))
            insertPicture();
        if (m_noteDepth != 0 && m_stack.size() == m_noteDepth) {
            // The footnote ends: the paragraph it stands in goes on as it was.
            m_para = m_noteOuter;
            m_pardAfterPar = m_noteOuterPard;
            m_noteDepth = 0;
            m_noteBreak = false;
        }
    }

    // "\footnote": the group's text is a footnote's, kept in the text right where it stands.
    void startNote()
    {
        State &s = st();
        if (s.destination != Dest::Text || s.note != 0)
            return; // in a footnote already, its text goes on
        s.note = m_notePending != 0 ? m_notePending : ++m_noteCount;
        m_notePending = 0;
        m_noteDepth = m_stack.size();
        m_noteOuter = m_para;
        m_noteOuterPard = m_pardAfterPar;
        m_noteBreak = false;
    }

    // "\chftn" in the text: the footnote's automatic number, the mark of the note that follows.
    void insertNoteMark()
    {
        flush();
        ensureContext();
        QTextCharFormat f = st().chars;
        const QString mark = QString::number(++m_noteMarks);
        f.setProperty(kRtfNoteMark, mark);
        m_cursor.insertText(mark, f);
        m_notePending = ++m_noteCount;
    }

    // "\uN": a character in Unicode, then its fallback of "\ucN" characters for readers without
    // Unicode, which are passed over. A negative N is the character's code less 65536; in a
    // symbol font the characters are at U+F020..U+F0FF, as the font's bytes from 0x20.
    void unicode(int param)
    {
        if (param >= -32768 && param <= 65535) {
            const char16_t u = char16_t(param < 0 ? param + 65536 : param);
            if (codepage() == -1 && u >= 0xF020 && u <= 0xF0FF)
                text(symbolChar(uchar(u - 0xF000)));
            else
                text(QChar(u));
        }
        m_skipChars = st().uc;
    }

    // Text of the current destination.
    void text(QChar c)
    {
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        flushBytes();
        put(c);
    }

    // A character of the text itself (not of a control word): in a symbol font it stands for
    // the font's character of that byte.
    void literal(uchar c)
    {
        // The second byte of a double-byte character may be any from 0x40.
        if (m_leadPending && c >= 0x40 && c != 0x7F) {
            byte(c);
            return;
        }
        const Dest d = st().destination;
        if (c < 0x80 && (c < 0x20 || (d != Dest::Text && d != Dest::ListText) || codepage() != -1)) {
            text(QChar(c));
            return;
        }
        byte(c);
    }

    // A byte of text ("\'xx" or 8-bit text) in the code page of the font in force.
    void byte(uchar b)
    {
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        if (m_leadPending) {
            m_bytes += char(b);
            m_leadPending = false;
            return;
        }
        const int cp = codepage();
        if (cp == -1 || cp == 1252 || !decoder(cp)) {
            flushBytes();
            put(cp == -1 ? symbolChar(b) : Cp1252ToChar(b));
            return;
        }
        if (!m_bytes.isEmpty() && m_bytesCodepage != cp)
            flushBytes();
        m_bytesCodepage = cp;
        m_bytes += char(b);
        m_leadPending = IsLeadByte(cp, b);
    }

    // The bytes gathered, as text.
    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        QStringDecoder *d = decoder(m_bytesCodepage);
        const QString decoded = d ? d->decode(m_bytes) : Cp1252ToString(m_bytes);
        m_bytes.clear();
        m_leadPending = false;
        for (const QChar c : decoded)
            put(c);
    }

    // The code page of the text in the current destination: that of its font, else the
    // document's; -1 for a symbol font.
    int codepage()
    {
        const State &s = st();
        if (s.destination == Dest::FontTable) {
            // A font's name is in the font's code page (a symbol font's in the document's).
            const int cp = m_fontCodepages.value(m_fontPending, 0);
            return cp > 0 ? cp : m_ansiCodepage;
        }
        const int cp = m_fontCodepages.value(s.font >= 0 ? s.font : m_defaultFont, 0);
        return cp != 0 ? cp : m_ansiCodepage;
    }

    // The decoder of a code page, or null where there is none (Windows-1252 is read without).
    QStringDecoder *decoder(int codepage)
    {
        auto it = m_decoders.find(codepage);
        if (it == m_decoders.end()) {
            // A file names few code pages; past a few dozen the rest are read as Windows-1252.
            if (m_decoders.size() >= 32)
                return nullptr;
            const QByteArray name = codepage == 10000 ? QByteArray("macintosh")
                : codepage == 65001                   ? QByteArray("UTF-8")
                : codepage == 437 || codepage == 850  ? "IBM" + QByteArray::number(codepage)
                                                      : "windows-" + QByteArray::number(codepage);
            it = m_decoders.emplace(codepage, QStringDecoder(name.constData(), QStringDecoder::Flag::Stateless)).first;
        }
        return it->second.isValid() ? &it->second : nullptr;
    }

    // A byte in the symbol font in force: the Symbol font's own characters, the bullets of
    // Wingdings, and the rest as Windows-1252.
    QChar symbolChar(uchar b)
    {
        const State &s = st();
        const QString family = m_fonts.value(s.font >= 0 ? s.font : m_defaultFont);
        if (family.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
            return SymbolToChar(b);
        if (family.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive)) {
            static const std::pair<uchar, char16_t> bullets[] = { { 0x6C, 0x25CF }, { 0x6E, 0x25A0 }, { 0x75, 0x25C6 },
                                                                  { 0x76, 0x2756 }, { 0xA7, 0x25AA }, { 0xD8, 0x27A2 },
                                                                  { 0xFC, 0x2713 } };
            for (const auto &[byte, u] : bullets)
                if (byte == b)
                    return QChar(u);
        }
        return b < 0x80 ? QChar(b) : Cp1252ToChar(b);
    }

    // A character of the current destination's text.
    void put(QChar c)
    {
        State &s = st();
        switch (s.destination) {
        case Dest::Text:
            if (s.hidden)
                return;
            break;
        case Dest::ListText:
            if (m_listText.isEmpty())
                m_listTextFormat = s.chars;
            m_listText += c;
            return;
        case Dest::ListKindBefore:
            m_para.listBefore += c;
            return;
        case Dest::ListKindAfter:
            m_para.listAfter += c;
            return;
        case Dest::LevelText:
            if (!m_listDefs.empty() && !m_listDefs.back().levels.empty())
                m_listDefs.back().levels.back().text += c;
            return;
        case Dest::FontTable:
            if (c == QLatin1Char(';')) {
                m_fonts.insert(m_fontPending, m_fontName.trimmed());
                m_fontName.clear();
            } else {
                m_fontName += c;
            }
            return;
        case Dest::ColourTable:
            if (c == QLatin1Char(';')) {
                if (m_colourSeen)
                    m_colours << m_colourPending;
                m_colourSeen = true; // the first entry is the automatic colour
                m_colourPending = QColor(0, 0, 0);
            }
            return;
        case Dest::Picture:
            if (std::isxdigit(c.unicode()) && c.unicode() < 0x80)
                m_pictHex += char(c.unicode());
            return;
        case Dest::FieldInst:
            m_fieldInst += c;
            return;
        default:
            return;
        }
        if (m_pending.isEmpty()) {
            ensureContext();
            m_pendingFormat = s.chars;
            if (s.note != 0) {
                m_pendingFormat.setProperty(kRtfNote, s.note);
                if (m_pendingFormat.underlineStyle() == QTextCharFormat::NoUnderline)
                    m_pendingFormat.setUnderlineStyle(QTextCharFormat::DotLine);
            }
        }
        if (s.note != 0 && m_noteBreak) {
            // A paragraph of the footnote after the first: a new line in its text.
            m_pending += QChar::LineSeparator;
            m_noteBreak = false;
        }
        m_pending += c;
    }

    // Before text: a table cell opens its table (and the tables it is in), text after a table
    // leaves it.
    void ensureContext() { enterLevel(depth(contextPara())); }

    // Puts the cursor into the cell of the table `level` deep that the text is for (the
    // document's own text for 0), opening and leaving tables on the way.
    void enterLevel(int level)
    {
        while (int(m_tables.size()) > level)
            leaveTable();
        while (int(m_tables.size()) < level)
            openTable();
        if (m_tables.empty())
            return;
        Level &t = m_tables.back();
        if (t.rowEnded) {
            t.table->appendRows(1);
            ++t.row;
            t.rowEnded = false;
            t.entered = false;
        }
        // More cells than the row named columns for: another column (up to the most RTF has).
        if (t.col >= t.table->columns() && t.table->columns() < kMaxColumns)
            t.table->appendColumns(std::min(t.col + 1, kMaxColumns) - t.table->columns());
        if (t.col >= t.table->columns()) {
            // Past the most: the last cell goes on.
            t.col = t.table->columns() - 1;
            t.entered = true;
        }
        if (!t.entered) {
            m_cursor = t.table->cellAt(t.row, t.col).firstCursorPosition();
            m_lastParEnd = -1;
            t.entered = true;
        }
    }

    void openTable()
    {
        // Right after a paragraph mark the table follows that paragraph: the empty paragraph the
        // mark began holds nothing of the file (the table is what comes next in it).
        // An empty item of a list before it stays an item: the table would take its place.
        const QTextBlock before = m_cursor.block().previous();
        const bool emptyItemBefore = before.isValid() && before.textList() && before.text().isEmpty();
        if (m_lastParEnd == m_cursor.position() && m_cursor.block().text().isEmpty() && !emptyItemBefore) {
            m_cursor.deletePreviousChar();
            m_lastParEnd = -1;
        }
        // A table in a cell learns its columns from its cells (its row's properties follow them).
        const int cols = m_tables.empty() ? std::clamp(m_cellCount, 1, kMaxColumns) : 1;
        QTextTableFormat f;
        f.setBorder(1);
        f.setCellPadding(3);
        f.setCellSpacing(0);
        f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        QTextTable *table = m_cursor.insertTable(1, cols, f);
        m_tables.push_back(Level { table, 0, 0, false, true });
        m_tables.back().mergeDownFrom.assign(size_t(cols), -1);
        m_cursor = table->cellAt(0, 0).firstCursorPosition();
    }

    void leaveTable()
    {
        m_cursor.setPosition(m_tables.back().table->lastPosition() + 1);
        m_tables.pop_back();
    }

    void paragraph()
    {
        flush();
        if (st().note != 0) {
            m_noteBreak = true;
            return;
        }
        ensureContext();
        finishParagraph();
        m_cursor.insertBlock(QTextBlockFormat(), st().chars);
        m_lastParEnd = m_cursor.position();
        m_pardAfterPar = false;
    }

    // The paragraph properties in force at its end are the paragraph's.
    void finishParagraph()
    {
        QTextBlockFormat bf;
        bf.setAlignment(m_para.align);
        if (m_para.leftTwips > 0)
            bf.setLeftMargin(m_para.leftTwips / double(kTwipsPerPixel));
        if (m_para.lineSpacing > 0 && m_para.lineSpacing != 100)
            bf.setLineHeight(m_para.lineSpacing, QTextBlockFormat::ProportionalHeight);
        if (m_pageBreakNext) {
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            m_pageBreakNext = false;
        }
        if (m_para.ruleBelow)
            bf.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                           QTextLength(QTextLength::PercentageLength, 100));
        if (m_para.background.isValid())
            bf.setBackground(m_para.background);
        m_cursor.setBlockFormat(bf);
        const QTextBlock block = m_cursor.block();
        if (!listTableItem(block, bf) && m_para.list != 0)
            oldStyleListItem(block, bf);
        // An item's number or bullet that no list here draws is the paragraph's text.
        if (!block.textList() && !m_listText.isEmpty())
            QTextCursor(block).insertText(m_listText, m_listTextFormat);
        m_listText.clear();
    }

    static QTextListFormat::Style bulletStyle(const QString &bullet)
    {
        const char16_t b = bullet.isEmpty() ? 0 : bullet.at(0).unicode();
        if (b == 'o' || b == 0x25CB || b == 0x25E6)
            return QTextListFormat::ListCircle;
        if (b == 0xA7 || b == 0x25AA || b == 0x25A0 || b == 0xF0A7 || b == 0xF06E)
            return QTextListFormat::ListSquare;
        return QTextListFormat::ListDisc;
    }

    // A number as a list draws it or a file gives it, blanks and control characters aside.
    static QString numberText(const QString &text)
    {
        QString out;
        for (const QChar c : text)
            if (!c.isSpace() && c.unicode() >= 0x20)
                out += c;
        return out;
    }

    // The item (from 1) a list of the style numbers with `number` (without its prefix and
    // suffix); 0 where there is none.
    static int itemOfNumber(QTextListFormat::Style style, const QString &number)
    {
        if (number.isEmpty() || number.size() > 12)
            return 0;
        qint64 n = 0;
        switch (style) {
        case QTextListFormat::ListDecimal: {
            bool ok = false;
            const int v = number.toInt(&ok);
            return ok && v > 0 ? v : 0;
        }
        case QTextListFormat::ListLowerAlpha:
        case QTextListFormat::ListUpperAlpha: {
            const char16_t base = style == QTextListFormat::ListLowerAlpha ? 'a' : 'A';
            for (const QChar c : number) {
                if (c.unicode() < base || c.unicode() > base + 25)
                    return 0;
                n = n * 26 + (c.unicode() - base + 1);
            }
            return n < 1000000 ? int(n) : 0;
        }
        case QTextListFormat::ListLowerRoman:
        case QTextListFormat::ListUpperRoman: {
            int above = 0;
            for (qsizetype i = number.size() - 1; i >= 0; --i) {
                static const QString letters = QStringLiteral("IVXLCDM");
                static const int values[] = { 1, 5, 10, 50, 100, 500, 1000 };
                const qsizetype at = letters.indexOf(number.at(i).toUpper());
                if (at < 0)
                    return 0;
                const int v = values[at];
                n += v < above ? -v : v;
                above = std::max(above, v);
            }
            return n > 0 && n < 1000000 ? int(n) : 0;
        }
        default:
            return 0;
        }
    }

    // A paragraph of old-style numbering ("\pn") is an item of the list of the paragraph before
    // it when that list is of the same kind; a numbered one whose number the file gives, of the
    // list of its kind that number goes on (a list goes on after the items of another inside
    // it), else of a list of its own. A number no list here would draw as the file gives it is
    // left to the file's text.
    void oldStyleListItem(const QTextBlock &block, const QTextBlockFormat &bf)
    {
        const QTextListFormat lf = oldStyleListFormat();
        const QString kind = QString::number(int(lf.style())) + QLatin1Char(' ') + QString::number(lf.indent()) +
            QLatin1Char('\n') + lf.numberPrefix() + QLatin1Char('\n') + lf.numberSuffix();
        const QString given = m_para.list == 2 ? numberText(m_listText) : QString();
        const auto joins = [&](QTextList *list) {
            list->add(block);
            if (given.isEmpty() || numberText(list->itemText(block)) == given)
                return true;
            m_cursor.setBlockFormat(bf); // out of the list again
            return false;
        };
        QTextList *list = nullptr;
        if (m_list && m_listKind == kind && m_lastListBlock == block.blockNumber() - 1 && joins(m_list))
            list = m_list;
        const QString prefix = numberText(lf.numberPrefix());
        const QString suffix = numberText(lf.numberSuffix());
        if (!list && given.size() > prefix.size() + suffix.size() && given.startsWith(prefix) &&
            given.endsWith(suffix)) {
            const int item =
                itemOfNumber(lf.style(), given.mid(prefix.size(), given.size() - prefix.size() - suffix.size()));
            // The first list made of those with one item fewer (the others are after it in the
            // file); lists that have since grown are passed over.
            if (item > 1) {
                std::deque<QPointer<QTextList>> &fewer = m_numberedLists[kind][item - 1];
                while (!fewer.empty() && !list) {
                    QTextList *before = fewer.front();
                    fewer.pop_front();
                    if (before && before->count() == item - 1 && joins(before))
                        list = before;
                }
            }
        }
        if (!list) {
            list = m_cursor.createList(lf);
            if (!given.isEmpty() && numberText(list->itemText(block)) != given) {
                m_cursor.setBlockFormat(bf);
                return;
            }
        }
        if (m_para.list == 2)
            m_numberedLists[kind][list->count()].push_back(list);
        m_list = list;
        m_listKind = kind;
        m_lastListBlock = block.blockNumber();
    }

    // The list of a paragraph's old-style numbering ("\pn").
    QTextListFormat oldStyleListFormat() const
    {
        QTextListFormat lf;
        lf.setIndent(m_para.ilvl + 1); // a list inside another: "\ilvlN", as the writer puts it
        if (m_para.list == 1) {
            lf.setStyle(bulletStyle(m_para.listBefore));
        } else {
            lf.setStyle(m_para.numbering);
            if (!m_para.listBefore.isEmpty())
                lf.setNumberPrefix(m_para.listBefore);
            if (m_para.listAfterSeen)
                lf.setNumberSuffix(m_para.listAfter);
        }
        return lf;
    }

    // The words of the list table: its lists and their levels' kinds of number.
    void listTableWord(const QByteArray &w, int param)
    {
        if (w == "list") {
            m_listDefs.push_back({});
        } else if (m_listDefs.empty()) {
            return;
        } else if (w == "listid") {
            m_listDefs.back().id = param;
            m_listIndex.insert(param, qsizetype(m_listDefs.size()) - 1);
        } else if (w == "listlevel") {
            if (m_listDefs.back().levels.size() < 9)
                m_listDefs.back().levels.push_back({});
            else
                m_listDefs.back().levels.back() = {}; // no more than nine levels: the rest are passed over
        } else if (m_listDefs.back().levels.empty()) {
            return;
        } else if (w == "levelnfc") {
            m_listDefs.back().levels.back().nfc = param;
        } else if (w == "leveltext") {
            st().destination = Dest::LevelText;
            m_listDefs.back().levels.back().text.clear();
        }
    }

    // A paragraph that is an item of a list of the list table ("\lsN", "\ilvlN") is made an item
    // of a list here where the level's kind is one such a list draws (bullets; numbers of one
    // level, in figures, letters or Roman figures) and it draws the number the file gives.
    bool listTableItem(const QTextBlock &block, const QTextBlockFormat &bf)
    {
        const int id = m_lsToListId.value(m_para.ls, -1);
        if (m_para.ls <= 0 || id < 0 || !m_listIndex.contains(id))
            return false;
        const ListDef &def = m_listDefs[size_t(m_listIndex.value(id))];
        if (m_para.ilvl >= def.levels.size())
            return false;
        const LevelDef &level = def.levels[m_para.ilvl];
        const QString body = level.text.mid(1, level.text.isEmpty() ? 0 : level.text.at(0).unicode());
        QTextListFormat lf;
        lf.setIndent(m_para.ilvl + 1);
        if (level.nfc == 23) {
            lf.setStyle(bulletStyle(body));
        } else {
            static const QTextListFormat::Style styles[] = {
                QTextListFormat::ListDecimal, QTextListFormat::ListUpperRoman, QTextListFormat::ListLowerRoman,
                QTextListFormat::ListUpperAlpha, QTextListFormat::ListLowerAlpha
            };
            if (level.nfc < 0 || level.nfc > 4)
                return false;
            lf.setStyle(styles[level.nfc]);
            // One number, the level's own, between its prefix and suffix.
            qsizetype at = -1;
            for (qsizetype i = 0; i < body.size(); ++i) {
                if (body.at(i).unicode() >= 9)
                    continue;
                if (at >= 0 || body.at(i).unicode() != m_para.ilvl)
                    return false;
                at = i;
            }
            if (at < 0)
                return false;
            lf.setNumberPrefix(body.left(at));
            lf.setNumberSuffix(body.mid(at + 1));
        }
        // A level's numbers start again after an item of a level above it.
        for (int l = m_para.ilvl + 1; l < 9; ++l)
            m_lsLists.erase({ m_para.ls, l });
        const auto known = m_lsLists.find({ m_para.ls, m_para.ilvl });
        QTextList *list = known != m_lsLists.end() ? known->second.data() : nullptr;
        if (list)
            list->add(block);
        else
            list = m_cursor.createList(lf);
        if (level.nfc != 23) {
            const QString given = numberText(m_listText);
            if (!given.isEmpty() && numberText(list->itemText(block)) != given) {
                // Numbered otherwise (a list that starts at another number, say): the file's text.
                m_cursor.setBlockFormat(bf);
                return false;
            }
        }
        m_lsLists[{ m_para.ls, m_para.ilvl }] = list;
        return true;
    }

    void insertPicture()
    {
        if (m_pictKind.isEmpty() && !m_pictHex.isEmpty() && !st().alternative)
            notKept(QStringLiteral("pictures in formats other than PNG and JPEG"));
        if (m_pictKind.isEmpty() || m_pictHex.isEmpty())
            return;
        // In the format the file names: the bytes are not handed to every reader Qt has.
        const QImage image =
            OutsideText::DecodePicture(QByteArray::fromHex(m_pictHex), m_pictKind == "pngblip" ? "png" : "jpeg");
        m_pictHex.clear();
        if (image.isNull())
            return;
        const QString name = QStringLiteral("rtfimage:%1").arg(++m_pictures);
        m_doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        f.setName(name);
        f.setWidth(m_pictW > 0 ? m_pictW / double(kTwipsPerPixel) : image.width());
        f.setHeight(m_pictH > 0 ? m_pictH / double(kTwipsPerPixel) : image.height());
        ensureContext();
        m_cursor.insertImage(f);
    }

    // The progress is told (and asked about a cancel) once in so many bytes.
    static constexpr qsizetype kReportEvery = 16 * 1024;

    QTextDocument &m_doc;
    const QByteArray m_in;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    TDocReadProgress *m_progress = nullptr;
    std::vector<State> m_stack;
    Para m_para;
    int m_slTwips = 0;
    bool m_pageBreakNext = false;
    int m_lastParEnd = -1; // the position right after the last paragraph mark
    bool m_pardAfterPar = false; // a paragraph was begun after the last paragraph mark
    QString m_pending; // text not yet inserted, all in m_pendingFormat
    QTextCharFormat m_pendingFormat;
    int m_skipChars = 0;
    int m_ansiCodepage = 1252; // the document's ("\ansicpgN")
    int m_defaultFont = -1; // "\deffN"
    QHash<int, int> m_fontCodepages; // of the fonts that name theirs
    QByteArray m_bytes; // bytes of text not yet decoded, in m_bytesCodepage
    int m_bytesCodepage = 1252;
    bool m_leadPending = false; // the last byte began a double-byte character
    std::map<int, QStringDecoder> m_decoders;
    QString m_listText; // the number or bullet the paragraph's "\pntext" or "\listtext" gives
    QTextCharFormat m_listTextFormat;
    struct LevelDef
    {
        int nfc = 0; // "\levelnfcN": 0 decimal, 1 and 2 Roman, 3 and 4 letters, 23 bullet
        QString text; // "\leveltext": its length, then the text with the levels' numbers as 0..8
    };
    struct ListDef
    {
        int id = 0;
        QList<LevelDef> levels;
    };
    std::vector<ListDef> m_listDefs;
    QHash<int, qsizetype> m_listIndex; // of m_listDefs, by "\listid"
    QHash<int, int> m_lsToListId; // "\lsN": the list it stands for
    int m_overrideListId = -1;
    std::map<std::pair<int, int>, QPointer<QTextList>> m_lsLists; // the lists made, by "\lsN" and level
    QHash<int, QString> m_fonts;
    int m_fontPending = 0;
    QString m_fontName;
    QList<QColor> m_colours;
    QColor m_colourPending;
    bool m_colourSeen = false;
    QByteArray m_pictHex;
    QByteArray m_pictKind;
    int m_pictW = 0;
    int m_pictH = 0;
    int m_pictures = 0;
    QString m_fieldInst;
    std::vector<Level> m_tables; // the tables the text is in, outermost first
    int m_cellCount = 0;
    // Footnotes.
    int m_noteCount = 0;
    int m_noteMarks = 0; // automatic numbers given
    int m_notePending = 0; // the note whose mark was just put in the text
    size_t m_noteDepth = 0; // the depth of the group of the footnote being read, 0 in none
    Para m_noteOuter; // the paragraph the footnote stands in
    bool m_noteOuterPard = false;
    bool m_noteBreak = false; // the footnote's text goes on in a new line
    QHash<int, QString> m_fontFamilies;
    QStringList m_notKept;
    QStringList m_lostFields;
    // Lists are held as guarded pointers: a list whose last item leaves it is deleted.
    QPointer<QTextList> m_list;
    QString m_listKind; // m_list's style, indent, prefix and suffix
    // The numbered lists of old-style numbering by kind and number of items, in the order made.
    QHash<QString, QHash<int, std::deque<QPointer<QTextList>>>> m_numberedLists;
    int m_lastListBlock = -2;
};

} // namespace

bool ReadRtf(QTextDocument &doc, const QByteArray &rtf, QString *error)
{
    return ReadRtf(doc, rtf, error, nullptr);
}

bool ReadRtf(QTextDocument &doc, const QByteArray &rtf, QString *error, TDocReadProgress *progress)
{
    QString ignored;
    RtfReader reader(doc, rtf, progress);
    return reader.read(error ? error : &ignored);
}

QStringList RtfNotKept(const QTextDocument &doc)
{
    return doc.property(kNotKeptProperty).toStringList();
}

QByteArray WriteRtf(const QTextDocument &doc)
{
    RtfWriter writer(doc);
    return writer.write();
}
