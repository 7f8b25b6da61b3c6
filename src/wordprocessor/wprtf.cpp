#include "wprtf.h"

#include "platform/outsidetext.h"
#include "wpreadprogress.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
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
// Writing.

namespace {

constexpr int kTwipsPerPixel = 15; // 1440 twips an inch, 96 pixels an inch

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
            head += "{\\f" + QByteArray::number(i) + "\\fnil " + escape(m_fonts[i]) + ";}";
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
                // as Unicode with a question mark for readers that know no Unicode.
                int byte = -1;
                for (int b = 0x80; b <= 0xFF && byte < 0; ++b)
                    if (Cp1252ToChar(uchar(b)).unicode() == u)
                        byte = b;
                if (byte >= 0)
                    out += "\\'" + QByteArray::number(byte, 16);
                else
                    out += "\\u" + QByteArray::number(qint16(u)) + "?";
            }
        }
        return out;
    }
    int fontIndex(const QString &family)
    {
        int i = int(m_fonts.indexOf(family));
        if (i < 0) {
            m_fonts << family;
            i = int(m_fonts.size()) - 1;
        }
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

    void writeTable(QTextTable *table)
    {
        const int cols = table->columns();
        const int width = 9000; // twips of the whole row
        for (int r = 0; r < table->rows(); ++r) {
            m_body += "\\trowd\\trgaph60";
            for (int c = 0; c < cols; ++c)
                m_body += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
                    QByteArray::number(width * (c + 1) / cols);
            m_body += "\n";
            for (int c = 0; c < cols; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                QTextBlock b = table->document()->findBlock(cell.firstPosition());
                bool first = true;
                while (b.isValid() && b.position() <= cell.lastPosition()) {
                    if (!first)
                        m_body += "\\par\n";
                    writeBlock(b, true, true);
                    first = false;
                    b = b.next();
                }
                m_body += "\\cell\n";
            }
            m_body += "\\row\n";
        }
        m_body += "\\pard\n";
    }

    void writeBlock(const QTextBlock &block, bool inTable, bool noPar)
    {
        const QTextBlockFormat bf = block.blockFormat();
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            m_body += "\\page\n";
        m_body += "\\pard";
        if (inTable)
            m_body += "\\intbl";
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
            const bool bullet = list->format().style() == QTextListFormat::ListDisc ||
                list->format().style() == QTextListFormat::ListCircle ||
                list->format().style() == QTextListFormat::ListSquare;
            m_body += bullet ? "{\\*\\pn\\pnlvlblt\\pnindent360{\\pntxtb\\'b7}}"
                             : "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}";
            m_body += "{\\pntext " +
                (bullet ? QByteArray("\\'b7") : QByteArray::number(list->itemNumber(block) + 1) + ".") + "\\tab}";
        }
        for (auto it = block.begin(); !it.atEnd(); ++it)
            writeFragment(it.fragment());
        if (!noPar && block != m_doc.lastBlock())
            m_body += "\\par\n";
    }

    void writeFragment(const QTextFragment &fragment)
    {
        const QTextCharFormat f = fragment.charFormat();
        if (f.isImageFormat()) {
            writePicture(f.toImageFormat());
            return;
        }
        QByteArray codes = "{";
        const QStringList families = f.fontFamilies().toStringList();
        codes +=
            "\\f" + QByteArray::number(fontIndex(families.isEmpty() ? m_doc.defaultFont().family() : families.first()));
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

    const QTextDocument &m_doc;
    QStringList m_fonts;
    QList<QColor> m_colours;
    QByteArray m_body;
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
        m_cursor = QTextCursor(&m_doc);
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
                ++m_pos;
                if (m_stack.size() > 500) {
                    *error = QStringLiteral("The document is nested too deeply.");
                    return false;
                }
                m_stack.push_back(m_stack.back());
                m_stack.back().destination = m_stack.back().skip ? Dest::Skip : m_stack.back().destination;
            } else if (c == '}') {
                flush();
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
                text(QChar(uchar(c)).unicode() < 0x80 ? QChar(uchar(c)) : Cp1252ToChar(uchar(c)));
            }
        }
        // A paragraph begun after a table and holding nothing ends the document after the table,
        // not in the table's last cell (whose format it took).
        if (m_table && !m_para.inTable && m_pending.isEmpty())
            leaveTable();
        // The last paragraph mark ends the last paragraph: no empty one follows it.
        const QTextBlock last = m_cursor.block();
        flush();
        if (!m_table && last.text().isEmpty() && last.previous().isValid() && m_lastParEnd == m_cursor.position() &&
            !m_pardAfterPar) {
            m_cursor.deletePreviousChar();
        } else {
            finishParagraph();
        }
        m_doc.setModified(false);
        return true;
    }

private:
    enum class Dest { Text, Skip, FontTable, ColourTable, Picture, ListText, ListKind, FieldInst };
    struct State
    {
        Dest destination = Dest::Text;
        bool skip = false; // "\*": an unknown destination is skipped
        QTextCharFormat chars;
        int uc = 1;
    };
    struct Para
    {
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignAbsolute;
        int leftTwips = 0;
        int lineSpacing = 0; // percent, 0 for single
        int list = 0; // 0 none, 1 bullets, 2 numbers
        bool inTable = false;
        bool ruleBelow = false;
        QColor background; // invalid: none
    };

    State &st() { return m_stack.back(); }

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
            switch (c) {
            case '\\':
            case '{':
            case '}':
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
                    text(Cp1252ToChar(uchar(b)));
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
        handle(w, hasParam, param);
    }

    // The text gathered in one format goes into the document in one piece.
    void flush()
    {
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
            s.destination = Dest::Text;
            s.skip = false;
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
        if (w == "pn") {
            // The paragraph's old-style numbering: what kind of list it is, and nothing else.
            s.destination = Dest::ListKind;
            return;
        }
        if (s.destination == Dest::ListKind) {
            // Only here: the same words in a section's numbering levels ("\pnseclvl") describe
            // no paragraph.
            if (w == "pnlvlblt")
                m_para.list = 1;
            else if ((w == "pnlvlbody" || w == "pndec") && m_para.list == 0)
                m_para.list = 2;
            return;
        }
        if (w == "info" || w == "stylesheet" || w == "header" || w == "footer" || w == "headerl" || w == "headerr" ||
            w == "footerl" || w == "footerr" || w == "listtable" || w == "listoverridetable" || w == "rsidtbl" ||
            w == "generator" || w == "xmlnstbl" || w == "themedata" || w == "colorschememapping" ||
            w == "latentstyles" || w == "datastore" || w == "footnote" || w == "object" || w == "nonshppict") {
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
            if (w == "f")
                m_fontPending = param;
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
        if (s.destination != Dest::Text)
            return;
        // Characters.
        if (w == "par") {
            paragraph();
        } else if (w == "line") {
            text(QChar::LineSeparator);
        } else if (w == "tab") {
            text(QChar('\t'));
        } else if (w == "page") {
            // A page break marks no paragraph: right after a paragraph mark (where this writer
            // and other programs put it) it only sends the next paragraph to a new page.
            if (m_lastParEnd != m_cursor.position())
                paragraph();
            m_pageBreakNext = true;
        } else if (w == "u") {
            text(QChar(char16_t(param < 0 ? param + 65536 : param)));
            m_skipChars = s.uc;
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
            if (m_fonts.contains(param))
                s.chars.setFontFamilies({ m_fonts.value(param) });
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
        } else if (w == "intbl") {
            m_para.inTable = true;
        } else if (w == "trowd") {
            m_cellCount = 0;
            if (m_table && m_rowEnded) {
                m_table->appendRows(1);
                ++m_row;
                m_col = 0;
                m_cursor = m_table->cellAt(m_row, 0).firstCursorPosition();
                m_rowEnded = false;
            }
        } else if (w == "cellx") {
            ++m_cellCount;
        } else if (w == "cell") {
            ensureTable();
            finishParagraph();
            if (m_table && m_col + 1 < m_table->columns()) {
                ++m_col;
                m_cursor = m_table->cellAt(m_row, m_col).firstCursorPosition();
            }
        } else if (w == "row") {
            m_rowEnded = true;
        }
    }

    void endGroup()
    {
        State &s = st();
        if (s.destination == Dest::Picture &&
            (m_stack.size() < 2 || m_stack[m_stack.size() - 2].destination != Dest::Picture))
            insertPicture();
    }

    // Text of the current destination.
    void text(QChar c)
    {
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        State &s = st();
        switch (s.destination) {
        case Dest::Text:
            break;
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
        }
        m_pending += c;
    }

    // Before text: a table cell opens its table, text after a table leaves it.
    void ensureContext()
    {
        if (m_para.inTable)
            ensureTable();
        else if (m_table)
            leaveTable();
    }

    void ensureTable()
    {
        if (m_table)
            return;
        // Right after a paragraph mark the table follows that paragraph: the empty paragraph the
        // mark began holds nothing of the file (the table is what comes next in it).
        if (m_lastParEnd == m_cursor.position() && m_cursor.block().text().isEmpty()) {
            m_cursor.deletePreviousChar();
            m_lastParEnd = -1;
        }
        const int cols = std::clamp(m_cellCount, 1, 63);
        QTextTableFormat f;
        f.setBorder(1);
        f.setCellPadding(3);
        f.setCellSpacing(0);
        f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        m_table = m_cursor.insertTable(1, cols, f);
        m_row = 0;
        m_col = 0;
        m_rowEnded = false;
        m_cursor = m_table->cellAt(0, 0).firstCursorPosition();
    }

    void leaveTable()
    {
        m_cursor.setPosition(m_table->lastPosition() + 1);
        m_table = nullptr;
        m_rowEnded = false;
    }

    void paragraph()
    {
        flush();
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
        if (m_para.list != 0) {
            if (m_list && m_listKind == m_para.list && m_lastListBlock == block.blockNumber() - 1) {
                m_list->add(block);
            } else {
                QTextListFormat lf;
                lf.setStyle(m_para.list == 1 ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
                m_list = m_cursor.createList(lf);
                m_listKind = m_para.list;
            }
            m_lastListBlock = block.blockNumber();
        }
    }

    void insertPicture()
    {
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
    QTextTable *m_table = nullptr;
    int m_cellCount = 0;
    int m_row = 0;
    int m_col = 0;
    bool m_rowEnded = false;
    QTextList *m_list = nullptr;
    int m_listKind = 0;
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

QByteArray WriteRtf(const QTextDocument &doc)
{
    RtfWriter writer(doc);
    return writer.write();
}
