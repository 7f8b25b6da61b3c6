#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

// The popup blocker's settings as plain values: the texts of its status hint, the test of the
// recommended levels, the shortened captions of the per-page menu, the checks of a typed list
// entry and the editing of a permanent popup list's lines.
namespace PopupSettings {

// The outside level (CorvalSweepwarden's, for windows of the platform's own browser).
inline constexpr int kExtAllowAll = 11;
inline constexpr int kExtPeskyPopups = 12;
inline constexpr int kExtPeskyWindows = 13; // the level a new user starts with
inline constexpr int kExtLonePopups = 14;
inline constexpr int kExtAllWindows = 15;

// A stored outside level: a value outside 11..15 (an edited settings file) is the default 13.
int ValidExternalLevel(int level);

// The hint line of an internal level (1..3) and of an outside level (11..15); other values give
// an empty line.
QString InternalHintLine(int level);
QString ExternalHintLine(int level);
// The popup blocker button's hint: both levels, the secure-page note, the session's count and
// the toggle's shortcut.
QString ZapperHint(int internalLevel, int externalLevel, int blockedCount);

// TRUE when the internal level is at least 2 and the outside level at least 13.
bool AtMinimumRecommendedLevel(int internalLevel, int externalLevel);

// The toggle item's caption for that state.
inline const QString kAllowAllCaption = QStringLiteral("Allow All Popup Windows");
inline const QString kBlockAllCaption = QStringLiteral("Block All Popup Windows");

// A text longer than `maxLength` becomes its first `keep` characters, "..." and its last `keep`.
QString Shortened(const QString &text, int maxLength, int keep);
// The page's address and domain in the per-page menu's captions.
inline QString ShownUrl(const QString &url)
{
    return Shortened(url, 81, 39);
}
inline QString ShownDomain(const QString &domain)
{
    return Shortened(domain, 51, 24);
}

// The notice when the active tab shows no page a list entry could name.
inline const QString kNoValidUrlNotice = QStringLiteral("\r\r  No valid URL found for current page.");

// Whether a typed entry may go on a list: a URL holds ".", begins with "HTTP", holds "/" and has
// at least 6 characters; a domain holds ".", does not begin with "HTTP" and has at least 6
// characters (letter case aside).
bool IsValidUrlEntry(const QString &entry);
bool IsValidDomainEntry(const QString &entry);
// The warnings for a refused entry.
QString InvalidUrlWarning(const QString &entry);
QString InvalidDomainWarning(const QString &entry);

// Puts the line for `value` into `lines`: the first line whose trimmed value (characters 19
// onward) equals `value` exactly is replaced in place, otherwise the line is appended. Returns
// the line's index.
int ReplaceOrAppend(QStringList &lines, bool allow, const QString &value);
// Removes the first line equal to `line`; FALSE when there is none.
bool RemoveLine(QStringList &lines, const QString &line);

// The delete question for a list line (`urlList`: the URL list, otherwise the domain list).
QString DeleteQuestion(const QString &line, bool urlList);

// Where the popup blocker menu opens, from the window's and the button's place, the screen's
// width and the menu's width: 200 pixels left of the button, or against the screen's right edge
// when it would reach past it.
struct TMenuPlace
{
    int windowLeft = 0;
    int windowTop = 0;
    int buttonLeft = 0;
    int buttonTop = 0;
    int buttonHeight = 0;
    int screenWidth = 0;
    int menuWidth = 0;
    int topBorderHeight = 0;
    int titleBarHeight = 0;
};
QPoint MenuPosition(const TMenuPlace &place);
// The menu's width: the caption's measured width plus 84, or 321 when it could not be measured.
inline int MenuWidth(int captionWidth)
{
    return captionWidth > 0 ? captionWidth + 84 : 321;
}

} // namespace PopupSettings
