#include "texthelpers.h"

#include "urlhelpers.h"

#include <QtGlobal>

#include <algorithm>

#include <exception>

namespace {

bool isLowChar(QChar c)
{
    return c.unicode() <= 32;
}

struct Step
{
    const char16_t *what;
    const char16_t *with;
};

void runSteps(QString &text, const Step *steps, size_t count, bool trimEach)
{
    for (size_t i = 0; i < count; ++i)
        ReplaceWhilePresent(text, QString::fromUtf16(steps[i].what), QString::fromUtf16(steps[i].with), trimEach);
}

template<size_t N>
void runSteps(QString &text, const Step (&steps)[N], bool trimEach)
{
    runSteps(text, steps, N, trimEach);
}

// The HTML pass, in its fixed order. Characters are the Windows-1252 characters of the bytes the
// pass was made for (see the header).
const Step kHtmlBeforeQuotes[] = {
    { u"&amp;", u"&" }, { u"&lt;", u"<" },   { u"&gt;", u">" },   { u"&nbsp;", u" " },
    { u"nbsp;", u" " }, { u"&quot;", u"'" }, { u"\u2019", u"'" }, // 0x92 right single quote
};

const Step kHtmlCurlyDoubleQuotes[] = {
    { u"\u201C", u"\"" }, // 0x93
    { u"\u201D", u"\"" }, // 0x94
};

const Step kHtmlAfterQuotes[] = {
    // UTF-8 sequences read as 8-bit text: E2 80 99, E2 80 98, E2 80 9C, E2 80 9D, E2 80 94, E2 80 93
    { u"\u00E2\u20AC\u2122", u"'" },
    { u"&apos;", u"'" },
    { u"\u00E2\u20AC\u02DC", u"'" },
    { u"\u00E2\u20AC\u0153", u"\"" },
    { u"\u00E2\u20AC\u009D", u"\"" },
    { u"\u00E2\u20AC\u201D", u"-" },
    { u"\u00E2\u20AC\u201C", u"-" },
    { u"\u2014", u"-" }, // 0x97 em dash; 0x96 en dash is kept
    { u"\u00C2", u"" }, // lead byte C2 of two-byte UTF-8 sequences
    { u"&#39;", u"'" },
    { u"#39;", u"'" },
    { u"&hellip;", u"..." },
    // named references of the Latin-1 symbols
    { u"&yen;", u"\u00A5" },
    { u"&uml;", u"\u00A8" },
    { u"&not;", u"\u00AC" },
    { u"&shy;", u"\u00AD" },
    { u"&reg;", u"\u00AE" },
    { u"&deg;", u"\u00B0" },
    { u"&sup1;", u"\u00B9" },
    { u"&ordm;", u"\u00BA" },
    { u"&macr;", u"\u00AF" },
    { u"&sup2;", u"\u00B2" },
    { u"&sup3;", u"\u00B3" },
    { u"&cent;", u"\u00A2" },
    { u"&sect;", u"\u00A7" },
    { u"&copy;", u"\u00A9" },
    { u"&ordf;", u"\u00AA" },
    { u"&para;", u"\u00B6" },
    { u"&iexcl;", u"\u00A1" },
    { u"&cedil;", u"\u00B8" },
    { u"&raquo;", u"\u00BB" },
    { u"&pound;", u"\u00A3" },
    { u"&laquo;", u"\u00AB" },
    { u"&acute;", u"\u00B4" },
    { u"&micro;", u"\u00B5" },
    { u"&plusmn;", u"\u00B1" },
    { u"&middot;", u"\u00B7" },
    { u"&curren;", u"\u00A4" },
    { u"&brvbar;", u"\u00A6" },
    { u"&frac14;", u"\u00BC" },
    { u"&frac12;", u"\u00BD" },
    { u"&frac34;", u"\u00BE" },
    { u"&iquest;", u"\u00BF" },
};

// Decimal references above 255 that have a Windows-1252 character, in their fixed order.
const Step kHtmlWindowsReferences[] = {
    { u"&#338;", u"\u0152" },  { u"&#339;", u"\u0153" },  { u"&#352;", u"\u0160" },  { u"&#353;", u"\u0161" },
    { u"&#376;", u"\u0178" },  { u"&#402;", u"\u0192" },  { u"&#8211;", u"\u2013" }, { u"&#8212;", u"\u2014" },
    { u"&#8216;", u"\u2018" }, { u"&#8217;", u"\u2019" }, { u"&#8218;", u"\u201A" }, { u"&#8220;", u"\u201C" },
    { u"&#8221;", u"\u201D" }, { u"&#8222;", u"\u201E" }, { u"&#8224;", u"\u2020" }, { u"&#8225;", u"\u2021" },
    { u"&#8226;", u"\u2022" }, { u"&#8230;", u"\u2026" }, { u"&#8240;", u"\u2030" }, { u"&#8364;", u"\u20AC" },
    { u"&#8482;", u"\u2122" },
};

void replaceDecimalReferences(QString &text, int from, int to)
{
    if (!text.contains(QLatin1String("&#")))
        return; // none of them is there
    for (int code = from; code <= to; ++code)
        ReplaceWhilePresent(text, QStringLiteral("&#%1;").arg(code), QString(QChar(code)), true);
}

} // namespace

QString TrimLowChars(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isLowChar(text.at(begin)))
        ++begin;
    while (end > begin && isLowChar(text.at(end - 1)))
        --end;
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

QString UpperAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(u - (u'a' - u'A'));
    }
    return result;
}

bool ReplaceWhilePresent(QString &text, const QString &what, const QString &with, bool trimEach)
{
    if (what.isEmpty() || !text.contains(what))
        return false;
    // One pass that builds the result instead of replacing inside the text, so the work grows
    // with the length of the text and not with the length times the number of replacements.
    // `out` holds the part already read, which never contains `what` (past `barrier`); `rest`
    // from `i` to `end` is still to be read. An occurrence can only end at the character just
    // read, so it is the leftmost one of the whole text: the same one the literal loop, which
    // searches the text from its start after every replacement, would replace next. A
    // replacement is read again together with what follows it, unless it holds `what` itself:
    // then it is kept as it is and the search goes on after it.
    const qsizetype whatSize = what.size();
    const QChar lastOfWhat = what.back();
    const bool canRecreate = !with.contains(what);
    QString rest = text;
    qsizetype i = 0;
    qsizetype end = rest.size();
    QString out;
    out.reserve(rest.size());
    qsizetype outStart = 0; // characters of `out` before it were trimmed away
    qsizetype barrier = 0; // no occurrence starts in `out` before it
    while (i < end) {
        // Characters other than the last one of `what` cannot end an occurrence.
        const qsizetype next = QStringView(rest).sliced(i, end - i).indexOf(lastOfWhat);
        const qsizetype take = next < 0 ? end - i : next + 1;
        out.append(QStringView(rest).sliced(i, take));
        i += take;
        const qsizetype start = out.size() - whatSize;
        if (next < 0 || start < qMax(outStart, barrier) || QStringView(out).sliced(start) != what)
            continue;
        out.truncate(start);
        if (!canRecreate) {
            out.append(with);
            barrier = out.size();
        } else if (i >= with.size()) {
            // Read already, so free: the replacement goes there and is read next.
            i -= with.size();
            std::copy(with.cbegin(), with.cend(), rest.begin() + i);
        } else {
            rest = with + rest.sliced(i, end - i);
            i = 0;
            end = rest.size();
        }
        if (trimEach) {
            // The whole text, `out` followed by the rest, loses its low characters at both ends.
            while (outStart < out.size() && isLowChar(out.at(outStart)))
                ++outStart;
            if (outStart == out.size()) {
                while (i < end && isLowChar(rest.at(i)))
                    ++i;
            }
            while (end > i && isLowChar(rest.at(end - 1)))
                --end;
            if (end == i) {
                while (out.size() > outStart && isLowChar(out.back()))
                    out.chop(1);
            }
        }
    }
    text = outStart > 0 ? out.sliced(outStart) : out;
    return true;
}

QString ReplaceHTMLFormattedCharsFunc(const QString &text, const QString &interfaceFontName)
{
    QString s = text;
    runSteps(s, kHtmlBeforeQuotes, true);
    if (interfaceFontName != QLatin1String(kFontKeepingCurlyQuotes))
        runSteps(s, kHtmlCurlyDoubleQuotes, true);
    runSteps(s, kHtmlAfterQuotes, true);
    replaceDecimalReferences(s, 32, 47);
    replaceDecimalReferences(s, 58, 63);
    ReplaceWhilePresent(s, QStringLiteral("&#151;"), QStringLiteral("-"), true);
    ReplaceWhilePresent(s, QStringLiteral("&#160;"), QStringLiteral(" "), true);
    replaceDecimalReferences(s, 161, 191);
    runSteps(s, kHtmlWindowsReferences, true);
    return s;
}

QString GoCleanUpNaughtyCharactersInTheCaptionString(const QString &caption, const QString &interfaceFontName)
{
    QString s = caption;
    try {
        s = ReplaceHTMLFormattedCharsFunc(s, interfaceFontName);
        s = RemoveAnyDoubleAmpersandsFunc(s);
        s = ReplaceLonghandHexCharsWithCommonOnes(s);
        if (UpperAscii(TrimLowChars(s)).startsWith(QLatin1String("INTERNET EXPLORER CANNOT DISPLAY"))) {
            const qsizetype at = s.indexOf(QLatin1String("Internet Explorer"));
            if (at >= 0)
                s.replace(at, 17, QStringLiteral("Corvalon"));
        }
    } catch (const std::exception &) {
        // the text as far as it got
    }
    return s;
}

QString DoubleAmpersandsAndCorvalBookmarkTagsEtAlFunc(const QString &text)
{
    QString s = text;
    const qsizetype tag = s.indexOf(QLatin1String("#CorvalTextTag"));
    if (tag >= 0)
        s.truncate(tag);
    return ReplaceFirstCharWithSecondString(s, QStringLiteral("&"), QStringLiteral("&&"));
}

QString RemoveAnyDoubleAmpersandsFunc(const QString &text)
{
    QString s = text;
    ReplaceWhilePresent(s, QStringLiteral("&&"), QStringLiteral("&"));
    return s;
}

namespace {

void foldLineBreaksAndDoubleBlanks(QString &s)
{
    ReplaceWhilePresent(s, QStringLiteral("\r\n"), QStringLiteral(" "), true);
    ReplaceWhilePresent(s, QStringLiteral("\r"), QStringLiteral(" "), true);
    ReplaceWhilePresent(s, QStringLiteral("\n"), QStringLiteral(" "), true);
    ReplaceWhilePresent(s, QStringLiteral("  "), QStringLiteral(" "), true);
}

} // namespace

QString ReplaceCRSandLFSandMultiSpacesWithSingleSpacesFunc(const QString &text)
{
    QString s = text;
    foldLineBreaksAndDoubleBlanks(s);
    return s;
}

QString ReplaceCRSandLFSandMultiSpacesandTabsFunc(const QString &text)
{
    QString s = text;
    foldLineBreaksAndDoubleBlanks(s);
    ReplaceWhilePresent(s, QStringLiteral("\t"), QStringLiteral(" "), true);
    return s;
}

QString RemoveCRsAndLFsFunc(const QString &text)
{
    QString s = text;
    ReplaceWhilePresent(s, QStringLiteral("\r\n"), QString(), true);
    ReplaceWhilePresent(s, QStringLiteral("\r"), QString(), true);
    ReplaceWhilePresent(s, QStringLiteral("\n"), QString(), true);
    return s;
}

QString SpacesToCommaSeparatedListFunc(const QString &text)
{
    QString s = TrimLowChars(text);
    foldLineBreaksAndDoubleBlanks(s);
    if (!s.contains(QLatin1Char(' ')))
        return s;
    QString result;
    qsizetype blank;
    while ((blank = s.indexOf(QLatin1Char(' '))) >= 0) {
        result += s.left(blank) + QLatin1String(", ");
        s = TrimLowChars(s.mid(blank + 1));
    }
    return result + s;
}

QString ReplaceAllNonAlphaNumericFuncWithSpaces(const QString &text)
{
    static const QString kept = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\u2019_-'");
    QString s = TrimLowChars(text);
    for (QChar &c : s) {
        if (!kept.contains(UpperAscii(QString(c)).at(0)))
            c = QLatin1Char(' ');
    }
    return s;
}

QString ReturnStringWithoutPipes(const QString &text)
{
    if (!text.contains(QLatin1Char('|')))
        return text;
    QString s = text;
    s.remove(QLatin1Char('|'));
    return s;
}

QString ReplacePipesWithHyphens(const QString &text)
{
    if (!text.contains(QLatin1Char('|')))
        return text;
    QString s = text;
    s.replace(QLatin1Char('|'), QLatin1Char('-'));
    return s;
}

QString ReplaceFirstCharWithSecondString(const QString &text, const QString &oneChar, const QString &replacement)
{
    if (oneChar.size() != 1 || !text.contains(oneChar))
        return text;
    // Built in one pass: the string class's own replacement moves the rest of the text again for
    // every block of occurrences.
    const QChar c = oneChar.at(0);
    QString s;
    s.reserve(text.size() + text.count(c) * (replacement.size() - 1));
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(c); at >= 0; at = text.indexOf(c, from)) {
        s.append(QStringView(text).sliced(from, at - from));
        s.append(replacement);
        from = at + 1;
    }
    s.append(QStringView(text).sliced(from));
    return s;
}

QString GetStringContentInsideSimpleTagFunc(const QString &tagName, const QString &text)
{
    const QString tag = QLatin1Char('<') + UpperAscii(tagName) + QLatin1Char('>');
    const qsizetype at = UpperAscii(text).indexOf(tag);
    if (at < 0)
        return QString();
    const qsizetype begin = at + tag.size();
    const qsizetype end = text.indexOf(QLatin1Char('<'), begin);
    return TrimLowChars(text.mid(begin, end < 0 ? -1 : end - begin));
}

QString LeftPadToLengthFunc(int length, const QString &pad, const QString &text)
{
    if (length <= 0)
        return QString();
    const QString s = pad.repeated(length) + text;
    return s.right(length);
}

int HexToDec(const QString &hexText)
{
    const QString s = hexText.toUpper();
    quint32 value = 0;
    quint32 weight = 1;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const char16_t c = s.at(i).unicode();
        if (c >= u'1' && c <= u'9')
            value += quint32(c - u'0') * weight;
        else if (c >= u'A' && c <= u'F')
            value += quint32(c - u'A' + 10) * weight;
        weight *= 16;
    }
    return static_cast<int>(value);
}

QString DesktopEntryValue(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

QString DesktopEntryExecValue(const QString &programPath)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return DesktopEntryValue(quoted + QLatin1Char('"'));
}
