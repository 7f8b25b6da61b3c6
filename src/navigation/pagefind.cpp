/*
 * Turns the text of a search box into highlight terms, builds the HTML summary that lists them,
 * and decides whether a repeated find goes on and which frame takes the summary. The functions
 * share constants only, so what must last between finds, such as the last page key, is passed in
 * by the caller. The summary is header, rows and end joined in that order: the header leaves two
 * nested tables open, and only the end closes them.
 */
#include "navigation/pagefind.h"

#include "foundation/texthelpers.h"
#include "platform/webdocument.h"

#include <QRegularExpression>

#include <algorithm>

namespace PageFind {

namespace {

const QLatin1String kQuote("\"");

// Appends a word to a list unless the list holds it already in any case.
void appendOnce(QStringList &list, const QString &word)
{
    if (!list.contains(word, Qt::CaseInsensitive))
        list << word;
}

QString esc(const QString &text)
{
    return WebDocument::escapeHtml(text);
}

// The quoted value after the `nth` " SRC=" (or " SRC =") of upper-cased markup, or empty when
// there is none or it is not quoted.
QString quotedSrcValue(const QString &upper, int nth)
{
    // The blank before SRC keeps a longer name such as DATA-SRC from matching. The pattern is
    // case-sensitive and allows one blank before the equals sign, so it relies on upper-cased
    // markup with its blanks collapsed.
    static const QRegularExpression src(QStringLiteral(" SRC ?="));
    QRegularExpressionMatchIterator it = src.globalMatch(upper);
    for (int i = 1; it.hasNext(); ++i) {
        const QRegularExpressionMatch m = it.next();
        if (i < nth)
            continue;
        const qsizetype at = m.capturedEnd();
        if (at >= upper.size())
            return QString();
        const QChar q = upper.at(at);
        if (q != QLatin1Char('"') && q != QLatin1Char('\''))
            return QString();
        const qsizetype end = upper.indexOf(q, at + 1);
        return end < 0 ? QString() : upper.mid(at + 1, end - at - 1);
    }
    return QString();
}

// A rows or cols value with a "*" before its first "," (a value without "," never has one).
bool starBeforeFirstComma(const QString &value)
{
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    return comma >= 0 && value.left(comma).contains(QLatin1Char('*'));
}

} // namespace

bool IsHighlightStopWord(const QString &word)
{
    static const QStringList stop {
        QStringLiteral("THE"), QStringLiteral("OF"),  QStringLiteral("AND"),  QStringLiteral("TO"),
        QStringLiteral("IN"),  QStringLiteral("IS"),  QStringLiteral("IT"),   QStringLiteral("HE"),
        QStringLiteral("FOR"), QStringLiteral("WAS"), QStringLiteral("ON"),   QStringLiteral("ARE"),
        QStringLiteral("AS"),  QStringLiteral("AT"),  QStringLiteral("BE"),   QStringLiteral("OR"),
        QStringLiteral("BY"),  QStringLiteral("NOT"), QStringLiteral("WE"),   QStringLiteral("AN"),
        QStringLiteral("IF"),  QStringLiteral("DO"),  QStringLiteral("UP"),   QStringLiteral("SO"),
        QStringLiteral("NO"),  QStringLiteral("ITS"), QStringLiteral("IT'S"), QStringLiteral("MY")
    };
    return stop.contains(word.toUpper());
}

bool SearchTermLengthCompare(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// Gathers the whole text, the quoted phrases and the single words, then sorts them together. The
// text "the red car" has no quotes, so it is a term itself, "the" is excluded, and the result is
// "car", "red", "the red car" with "(excluded: the)".
TTerms SplitHighlightTerms(const QString &boxText)
{
    const QString text = boxText.trimmed();
    // 1. The whole text is a phrase of its own when it has blanks and either no quotes or one
    // pair of quotes around all of it.
    bool wholePhrase = false;
    if (text.contains(QLatin1Char(' '))) {
        if (!text.contains(kQuote))
            wholePhrase = true;
        else if (text.startsWith(kQuote) && text.indexOf(kQuote, 1) == text.size() - 1)
            wholePhrase = true;
    }
    // 2. Quoted phrases.
    QStringList phrases;
    QString rest = text;
    // Each pass cuts rest to what follows the closing quote; an opening quote without a partner
    // adds no phrase. When wholePhrase is set, rest ends as either the full text (no quotes) or
    // nothing (one pair around all).
    for (qsizetype q = rest.indexOf(kQuote); q >= 0; q = rest.indexOf(kQuote)) {
        rest = rest.mid(q + 1);
        const qsizetype close = rest.indexOf(kQuote);
        if (close < 0)
            break;
        phrases << rest.left(close);
        rest = rest.mid(close + 1);
    }
    // Blank runs and line breaks count as one blank here too, so that the rest and the whole text
    // are one term when they differ only in their blanks.
    rest = ReplaceCRSandLFSandMultiSpacesWithSingleSpacesFunc(rest.trimmed());
    // 3. The text with its blanks collapsed; as a term it is dropped when it equals the rest.
    const QString collapsed = ReplaceCRSandLFSandMultiSpacesWithSingleSpacesFunc(text);
    QString whole = collapsed == rest ? QString() : collapsed;
    // 4. Single words of the collapsed text: stop words and single characters are excluded, the
    // last piece only when a word was kept before it and it is not the whole text.
    QStringList words;
    QStringList excluded;
    QString remaining = collapsed;
    while (!remaining.isEmpty()) {
        const qsizetype blank = remaining.indexOf(QLatin1Char(' '));
        const bool last = blank < 0;
        const QString word = last ? remaining : remaining.left(blank);
        remaining = last ? QString() : remaining.mid(blank + 1);
        if (word.isEmpty())
            continue;
        bool exclude = IsHighlightStopWord(word) || word.size() == 1;
        // A last piece is spared while no word has been kept, so that a search made only of stop
        // words still has a term: for "to be", "to" is excluded and "be" is kept. For "red a" the
        // word "red" is kept already, so "a" is excluded.
        if (last && exclude)
            exclude = !words.isEmpty() && word != text;
        if (exclude)
            appendOnce(excluded, word);
        else
            appendOnce(words, word);
    }
    // With no excluded word this is "(excluded: ", which the trim and the bracket turn into
    // "(excluded:)". HighlightSummaryEnd compares with exactly that text to leave out its row, so
    // the two spellings must change together.
    QString exclusion = QStringLiteral("(excluded: ") + excluded.join(QStringLiteral(", "));
    exclusion = exclusion.trimmed() + QLatin1Char(')');
    // 5. A quoted phrase that is the rest or the whole text is not repeated.
    for (const QString &p : phrases) {
        if (p == rest)
            rest.clear();
        if (p == whole)
            whole.clear();
    }
    // 6.
    QStringList terms;
    if (wholePhrase) {
        if (!rest.isEmpty())
            terms << rest;
        if (!whole.isEmpty() && whole != rest)
            terms << whole;
    }
    terms << phrases << words;
    // An empty pair of quotes has put an empty phrase in the list; it is dropped here so that no
    // empty term reaches the caller.
    terms.removeAll(QString());
    std::stable_sort(terms.begin(), terms.end(), SearchTermLengthCompare);
    return { terms, exclusion };
}

QString HighlightColor(int serial)
{
    static const char *const palette[] = { "Yellow",  "Lime",    "#FFCCFF", "#FFC166", "Aqua",   "#B9FE16", "#53A9FF",
                                           "#FF75C1", "#66CDAA", "#F0E68C", "#D9A3E7", "Silver", "#01C563", "#FD8D6C" };
    // Counting from zero inside the modulo keeps 14 at 14 instead of 0: 13 % 14 + 1 = 14. The 14
    // must match the palette's length, or colours are skipped or the index runs past the end.
    const int n = serial < 1 ? 1 : (serial - 1) % 14 + 1;
    return QLatin1String(palette[n - 1]);
}

QString HighlightStamp(const QDateTime &when)
{
    // After hh, mm means minutes in Qt's format. Day 7 at 14:05:09.042 gives "07140509042". The
    // stamp holds no month or year, so it can recur in another month.
    return when.toString(QStringLiteral("ddhhmmsszzz"));
}

QString WithoutTextTag(const QString &address)
{
    const qsizetype at = address.indexOf(QLatin1String(kTextTagMarker));
    return at < 0 ? address : address.left(at);
}

QString HighlightLinkAddress(const QString &pageAddress, const QString &stamp)
{
    QString base = WithoutTextTag(pageAddress);
    // The marker is itself a fragment, and an address has only one, so an existing fragment must
    // go first: "page.htm#part" becomes "page.htm#CorvalTextTag_" plus the stamp.
    const qsizetype hash = base.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        base.truncate(hash);
    return base + QLatin1String(kTextTagMarker) + QLatin1Char('_') + stamp;
}

QString HighlightSummaryHeader()
{
    const QString nbsp = QStringLiteral("&nbsp;").repeated(39);
    return QStringList {
        QStringLiteral("<p></p><p></p>"),
        QStringLiteral("<table border=\"1\" width=\"100%\" bordercolorlight=\"#FFFFFF\" bordercolordark=\"#CADBDA\" "
                       "bgcolor=\"#CEFFD9\" cellpadding=\"12\">"),
        QStringLiteral("<tr><td>"),
        QStringLiteral("<p align=\"center\"><b><font face=\"Arial\" size=\"3\" color=\"#000080\">Corval has "
                       "highlighted the following search terms:</font></b></p>"),
        QStringLiteral("<table align=\"center\" border=\"0\" width=\"800\" bgcolor=\"#CEFFD9\" bordercolor=\"#CEFFD9\" "
                       "bordercolorlight=\"#C0C0C0\" bordercolordark=\"#C0C0C0\" cellspacing=\"0\" cellpadding=\"2\">"),
        QStringLiteral("<tr><td width=\"150\"></td>"
                       "<td width=\"128\" align=\"center\"><u><font face=\"Arial\" size=\"2\" color=\"#000080\"># of "
                       "occurrences</font></u></td>"
                       "<td align=\"left\"><u><font face=\"Arial\" size=\"2\" color=\"#000080\">Search term "
                       "highlighted</font></u>") +
            nbsp + QStringLiteral("</td></tr>"),
    }
        .join(QStringLiteral("\r\n"));
}

QString HighlightLinkedTerm(const QString &href, const QString &color, const QString &term)
{
    return QStringLiteral("<a href=\"") + esc(href) + QStringLiteral("\" target=\"_self\"><font color=\"Black\">") +
        QStringLiteral("<span style=\"background-color: ") + esc(color) + QStringLiteral("; font-weight: bolder;\">") +
        esc(term) + QStringLiteral("</span></font></a>");
}

// The linked term goes in as markup, unescaped, so it has to come from HighlightLinkedTerm, which
// escapes the term, and not from plain text.
QString HighlightSummaryRow(int count, const QString &linkedTerm)
{
    return QStringLiteral("\r\n<tr><td width=\"150\"></td><td width=\"128\" align=\"center\"><font face=\"Arial\" "
                          "size=\"2\" color=\"Black\">") +
        QString::number(count) +
        QStringLiteral("</font></td><td align=\"left\"><font face=\"Arial\" size=\"2\" color=\"Black\">") + linkedTerm +
        QStringLiteral("</font></td></tr>");
}

QString HighlightSummaryEnd(const QString &exclusion, bool framesetTargetFound)
{
    QString end;
    if (exclusion != QLatin1String("(excluded:)"))
        end += QStringLiteral("\r\n<tr><td width=\"150\"></td><td width=\"128\" align=\"center\"></td><td "
                              "align=\"left\"><font face=\"Arial\" size=\"2\" color=\"Black\">") +
            esc(exclusion) + QStringLiteral("</font></td></tr>");
    const QString repeat = framesetTargetFound ? QStringLiteral(" ") : QStringLiteral(" F4 to repeat; ");
    end += QStringLiteral("\r\n</table>\r\n<p align=\"center\"><font face=\"Arial\" size=\"1\" color=\"#000080\">"
                          "(Click highlighted term to jump to first match,") +
        repeat +
        QStringLiteral("Refresh to clear; Some matches may be in hidden objects, some pages/subframes may suppress "
                       "jumping.)</font></p>\r\n</td></tr></table>\r\n<p></p>");
    return end;
}

QString StripFindQuotes(const QString &text)
{
    QString t = text.trimmed();
    // A lone quote character both starts and ends with a quote; the length test keeps it as the
    // text to find. Only one outer pair is removed.
    if (t.size() >= 2 &&
        ((t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) ||
         (t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))))
        t = t.mid(1, t.size() - 2).trimmed();
    return t;
}

QString FindPageKey(const QString &address)
{
    const QString a = address.trimmed();
    const qsizetype at = a.indexOf(QLatin1String(kTextTagMarker));
    // Two addresses with the same anchor part have the same key whatever stands before it:
    // "page.htm#CorvalTextTag_1" gives "#CorvalTextTag_1".
    return at < 0 ? a : a.mid(at);
}

bool ContinueFind(const QString &address, const QString &lastKey, qint64 msSinceLastFind, int minutes)
{
    // A negative time, as after the clock was set back, ends the repeat, because it would
    // otherwise pass as recent. Whole minutes count: with minutes = 6, 359999 ms gives 5 and goes
    // on, 360000 ms gives 6 and stops.
    if (lastKey.isEmpty() || msSinceLastFind < 0 || msSinceLastFind / 60000 >= minutes)
        return false;
    return FindPageKey(address) == lastKey;
}

TFramesetTarget ChooseFramesetTarget(const QString &rows, const QString &cols, const QString &outerHtml)
{
    TFramesetTarget t;
    const QString upper = ReplaceCRSandLFSandMultiSpacesWithSingleSpacesFunc(outerHtml.toUpper());
    if (!upper.contains(QLatin1String(" SRC"))) {
        t.frameset = false;
        return t;
    }
    if (!rows.isEmpty()) {
        // With rows such as "*,100" no address is needed, since the first frame is chosen by its
        // position; target stays empty.
        if (starBeforeFirstComma(rows)) {
            t.rowsToStarStar = true;
            t.firstFrame = true;
            return t;
        }
        t.target = quotedSrcValue(upper, 2);
    } else if (!cols.isEmpty()) {
        // Cols "*,200" picks the first SRC and "200,*" the second. The target stays empty when
        // that SRC is absent or unquoted.
        t.target = quotedSrcValue(upper, starBeforeFirstComma(cols) ? 1 : 2);
    }
    // Frames are matched by address, so the fragment and the query go: "MENU.HTM?A=1#TOP" becomes
    // "MENU.HTM?A=1" and then "MENU.HTM".
    for (const QChar cut : { QLatin1Char('#'), QLatin1Char('?') }) {
        const qsizetype at = t.target.indexOf(cut);
        if (at >= 0)
            t.target.truncate(at);
    }
    return t;
}

} // namespace PageFind
