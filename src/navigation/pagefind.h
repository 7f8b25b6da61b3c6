#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The decisions of find text and find-and-highlight that need no page: how the search box's
// text becomes terms, the colours and anchor names of the highlights, the summary table's markup,
// and when a repeated find continues after its last match.
namespace PageFind {

// The search box's placeholder; never searched for.
inline constexpr const char *kSearchBoxPrompt = "(enter text to find)";
// The marker of a highlight anchor in a page address.
inline constexpr const char *kTextTagMarker = "#CorvalTextTag";

// The terms of one find-and-highlight run, shortest first, and the exclusion text
// ("(excluded: the, a)", or "(excluded:)" when nothing was excluded).
struct TTerms
{
    QStringList terms;
    QString exclusion;
};
TTerms SplitHighlightTerms(const QString &boxText);

// A word the highlight leaves out when it is one of several (compared in upper case).
bool IsHighlightStopWord(const QString &word);
// The terms' order: shorter first, equal lengths in case-insensitive alphabetical order.
bool SearchTermLengthCompare(const QString &a, const QString &b);

// The colour of the highlight serial 1..14 (0 counts as 1, 15 wraps to 1).
QString HighlightColor(int serial);
// The anchor stamp "ddhhnnsszzz" of a local time.
QString HighlightStamp(const QDateTime &when);
// The address a summary link goes to: the page's address cut before "#CorvalTextTag" and then
// before any "#", followed by "#CorvalTextTag_" and the stamp.
QString HighlightLinkAddress(const QString &pageAddress, const QString &stamp);
// An address cut before its "#CorvalTextTag" part (whole when it has none).
QString WithoutTextTag(const QString &address);

// The summary block. Every text that comes from the page or the user is escaped.
QString HighlightSummaryHeader();
// The linked term of a summary row (the term as typed, in the term's colour).
QString HighlightLinkedTerm(const QString &href, const QString &color, const QString &term);
QString HighlightSummaryRow(int count, const QString &linkedTerm);
// The exclusion row (none for "(excluded:)") and the closing part; the repeat hint is " F4 to
// repeat; ", or one blank on a frameset page whose summary frame was found.
QString HighlightSummaryEnd(const QString &exclusion, bool framesetTargetFound);

// The find text without one pair of surrounding double or single quotes, trimmed.
QString StripFindQuotes(const QString &text);
// The key of a page for a repeated find: its address, or its part from "#CorvalTextTag" on.
QString FindPageKey(const QString &address);
// A repeated find continues after its last match: the same page key, fewer than `minutes` whole
// minutes after the last find (11 for F3, 6 for F4).
bool ContinueFind(const QString &address, const QString &lastKey, qint64 msSinceLastFind, int minutes);

// Where the summary goes on a frameset page, from the frameset element's rows and cols and its
// outer markup.
struct TFramesetTarget
{
    bool frameset = true; // false: no SRC at all, the page counts as one without frames
    bool firstFrame = false; // the first frame document met receives the summary
    bool rowsToStarStar = false; // the rows become "*, *"
    QString target; // upper case; a frame whose address contains it receives the summary
};
TFramesetTarget ChooseFramesetTarget(const QString &rows, const QString &cols, const QString &outerHtml);

} // namespace PageFind
