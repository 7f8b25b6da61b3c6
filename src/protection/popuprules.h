#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The popup blocker's rules over plain values, shared by the protection module and the
// new-window decision (and usable without a window).
namespace PopupRules {

// The internal popup levels.
constexpr int kAllowAll = 1;
constexpr int kBlockUnlessClicked = 2; // the level a new user starts with
constexpr int kBlockAll = 3;

// A stored level as the blocker uses it: a value outside 1..3 (an edited or damaged settings
// file) counts as the strictest level, so the blocker never fails open.
inline int ValidPopupLevel(int level)
{
    return level >= kAllowAll && level <= kBlockAll ? level : kBlockAll;
}

// The block decision: TRUE blocks the request. `allowAnyway` is "allow 1 set of popups".
inline bool ShouldZapPop(int level, bool isAClick, bool allowAnyway)
{
    level = ValidPopupLevel(level);
    if (level == kAllowAll)
        return false;
    if (allowAnyway)
        return false;
    if (level == kBlockUnlessClicked)
        return !isAClick;
    return true;
}

// Whether a page's scripts may open windows without an action of the user (on load, on a timer),
// as the block decision judges such a request: always on a secure page and on one the allowed
// list names (`listAnswer` 1), never on one the blocked list names (2) unless "allow 1 set" is
// armed, else by the block decision without a click. Where they may not, the engine refuses such
// a window at once, so that the page's window.open gets null.
inline bool WindowsWithoutClickAllowed(int level, bool allow1, bool secure, int listAnswer)
{
    if (secure || listAnswer == 1)
        return true;
    if (listAnswer == 2 && !allow1)
        return false;
    return !ShouldZapPop(level, false, allow1);
}

// The focused-element test for one element: TRUE when the element does not look like something
// the user clicked to open a window. `tag` and `markup` (its outer markup) are upper-cased; an
// empty tag means there is no element. A BODY counts as no element clicked.
inline bool ElementIsABannedTagForPopups(const QString &tag, const QString &markup)
{
    if (tag.isEmpty() || tag == QLatin1String("BODY"))
        return true;
    const bool historyGo = markup.contains(QLatin1String("HISTORY.GO"));
    if (tag == QLatin1String("INPUT"))
        return historyGo;
    static const QStringList structural { QStringLiteral("FRAMESET"), QStringLiteral("HTML"), QStringLiteral("PRE"),
                                          QStringLiteral("LI"), QStringLiteral("HR") };
    static const QStringList neutral { QStringLiteral("A"),    QStringLiteral("BUTTON"), QStringLiteral("OBJECT"),
                                       QStringLiteral("DIV"),  QStringLiteral("TD"),     QStringLiteral("AREA"),
                                       QStringLiteral("SPAN"), QStringLiteral("IFRAME"), QStringLiteral("INPUT") };
    if (structural.contains(tag))
        return true;
    const bool scriptLike = markup.contains(QLatin1String("SCRIPT")) || markup.contains(QLatin1String(");")) ||
        markup.contains(QLatin1String("')")) || markup.contains(QLatin1String("\")"));
    if (!neutral.contains(tag) && scriptLike)
        return true;
    return historyGo;
}

// --- The focused element of a page with frames.

// What is known of one document of a page: its focused element and its frames.
struct TFocusDocument
{
    bool readable = false; // the document and its focused element could be read
    QString tag; // upper-cased tag of its focused element; empty when nothing has the focus
    QString markup; // upper-cased outer markup of that element
    QList<int> frames; // the documents of its frames, in page order (indices into the list)
};

// The focused-element test over a page's documents (index 0 is the top document): TRUE when the
// element that has the focus does not look like something the user clicked to open a window.
// `enterWithClickPending`: the last user action was the Enter key and its click state still runs.
// A page whose frames cannot be read counts as TRUE (the caller cannot tell what was clicked).
bool FocusedElementIsBannedForPopups(const QList<TFocusDocument> &docs, bool enterWithClickPending);

} // namespace PopupRules
