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
    // RowProps: a nested table row's properties, ended by "\nestrow".
    enum class Dest { Text, Skip, FontTable, ColourTable, Picture, ListText, ListKind, FieldInst, RowProps };
    struct State
    {
        Dest destination = Dest::Text;
        bool skip = false; // "\*": an unknown destination is skipped
        QTextCharFormat chars;
        int uc = 1;
        int note = 0; // the footnote whose text this is, 0 in none
        bool alternative = false; // in another form of a picture ("\nonshppict")
    };
    struct Para
    {
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignAbsolute;
        int leftTwips = 0;
        int lineSpacing = 0; // percent, 0 for single
        int list = 0; // 0 none, 1 bullets, 2 numbers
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
            if (w == "f")
                m_fontPending = param;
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
        if (s.destination != Dest::Text)
            return;
        // Characters.
        if (w == "par") {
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
        if (m_lastParEnd == m_cursor.position() && m_cursor.block().text().isEmpty()) {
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

QStringList RtfNotKept(const QTextDocument &doc)
{
    return doc.property(kNotKeptProperty).toStringList();
}

QByteArray WriteRtf(const QTextDocument &doc)
{
    RtfWriter writer(doc);
    return writer.write();
}
