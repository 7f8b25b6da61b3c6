#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The QuickGroup file format: a header line and one line per page, CR LF line ends. A page line
// starts with a fixed-width prefix of 69 characters (cut by width, never searched) and goes on
// with free text, URL, title and icon, separated by "||" and "||uIco||".
namespace QGroupFile {

inline constexpr int kPrefixLength = 69;
// The widths of the prefix fields, in file order.
inline constexpr int kPrefixWidths[17] = { 2, 3, 2, 3, 3, 3, 3, 2, 2, 2, 8, 2, 8, 3, 9, 8, 6 };

inline const QString kFieldSeparator = QStringLiteral("||");
inline const QString kIconSeparator = QStringLiteral("||uIco||");
inline const QString kDefaultPageIcon = QStringLiteral("def_ico");
inline const QString kDefaultGroupIcon = QStringLiteral("multi_def");
inline const QString kBlankTitle = QStringLiteral("  (web page) ");
inline const QString kNoFreeText = QStringLiteral("(none)");
inline const QString kHoldingTankName = QStringLiteral("( Holding Tank )");

// One page line as read. Fields the line is too short to hold are empty.
struct TPageLine
{
    QString prefixFields[17]; // the prefix cut by kPrefixWidths
    bool prefixComplete = false; // the line holds all 69 prefix characters
    QString freeText; // as stored (not trimmed)
    QString url; // trimmed
    QString title; // trimmed, decoded (see EncodeTitle)
    QString icon; // trimmed; "def_ico" when missing or not a safe file name
    bool hasIconField = false; // the line holds "||uIco||" after the URL
    qsizetype iconSeparatorAt = -1; // where that "||uIco||" starts in the line, -1 when none

    QString activate() const { return prefixFields[7]; } // columns 20-21
    QString trust() const { return prefixFields[8]; } // columns 22-23
    QString rediZevu() const { return prefixFields[9]; } // columns 24-25
    QString reservedNumber() const { return prefixFields[12]; } // columns 36-43
};

TPageLine ReadPageLine(const QString &line);

// What a writer puts into a page line. The constant prefix fields that some writers vary are
// here too, with the values every other writer uses.
struct TPageFields
{
    QString dragPosition = QStringLiteral("000"); // columns 8-10
    QString activate = QStringLiteral("FF"); // columns 20-21, "TT" for the layer's active tab
    QString trust = QStringLiteral("03"); // columns 22-23, two characters
    bool rediZevu = false; // columns 24-25
    QString checked = QStringLiteral("FF"); // columns 34-35
    bool blankReservedNumber = false; // columns 64-69 as six blanks instead of "000000"
    QString freeText = kNoFreeText;
    QString url;
    QString title;
    QString icon = kDefaultPageIcon;
};

// The page line for these fields. Text that would forge fields or lines is neutralised here:
// in the free text every run of "|" becomes one "|" (so no "||" can appear), a "|" ending it is
// dropped, and line breaks become blanks; the title is written by EncodeTitle; in the URL "|"
// becomes "%7C", CR "%0D" and LF "%0A" (the same address); an icon that is not a safe file
// name is written as "def_ico".
QString BuildPageLine(const TPageFields &fields);

// The title as written into a page line. Line breaks become blanks. A title that holds "||", or
// that would run into the "||uIco||" around it, is written encoded so that it reads back whole:
// "||%" followed by the title with each "%" written "%25" and each "|" written "%7C". Every other
// title is written as it is. No title written plainly holds "||", so no plain title reads as an
// encoded one.
QString EncodeTitle(const QString &title);
// The title of a page line as read (already trimmed): an encoded title is decoded and trimmed;
// any other text, also one that begins with "||%" but holds a "|" or another "%" escape, comes
// back unchanged.
QString DecodeTitle(const QString &field);

// The trust column for a trust level: the decimal number padded with "0" to two characters, of
// which the last two are used.
QString TrustCode(int trustLevel);

// A header line as read.
struct THeaderLine
{
    QString category; // the text before the first "||"
    QString timeText; // the text between the first "||" and "||uIco||" (not parsed)
    QString icon; // trimmed text after "||uIco||"; "multi_def" when missing or not safe
    bool hasIconField = false;
};

THeaderLine ReadHeaderLine(const QString &line);
// category + "||" + the time + ("||uIco||" + icon when `icon` is not empty). The category is
// neutralised as a title is; an unsafe icon is written as "multi_def".
QString BuildHeaderLine(const QString &category, const QDateTime &when, const QString &icon = QString());
// "mm/dd/yyyy hh:nn am/pm": two-digit month, day, hour (12-hour clock) and minutes, am/pm in
// lower case.
QString FormatSaveTime(const QDateTime &when);
// The header line with its icon part set to `icon`: appended when it has none, else everything
// after the first "||uIco||" replaced.
QString WithHeaderIcon(const QString &header, const QString &icon);

// A tab's URL as stored: everything from "#CorvalTextTag" on cut off and the rest trimmed; then
// a first "#" that is the URL's last character removed.
QString CleanPageUrl(const QString &url);

// Neutralising helpers used by the builders (see BuildPageLine).
QString NeutraliseText(const QString &text);
// The free text is followed by the URL's "||": a last "|" would join it, so it is dropped too.
QString NeutraliseFreeText(const QString &text);
QString NeutraliseUrl(const QString &url);

// Icon names are plain file names inside the icon folders: FALSE for a name that is blank after
// trimming or holds "/", "\", "..", "||" or a control character.
bool IsSafeIconName(const QString &icon);
// The trimmed icon when it is safe, else `fallback`.
QString SafeIconName(const QString &icon, const QString &fallback = kDefaultPageIcon);

// Group names map to files in the data folder only: FALSE for a name that is blank after
// trimming, holds "/", "\" or a control character, or is "." or "..".
bool IsValidGroupName(const QString &name);
// The lines of a group file; none when it is missing or could not be read (`readable` FALSE).
QStringList ReadGroupFileLines(const QString &path, bool *readable = nullptr);
// "about:blank" (any case) or an empty address, blanks around it ignored.
bool IsBlankPageUrl(const QString &url);
// The audit list's entry of a group: its line count as five digits, then its name.
QString AuditEntry(int lineCount, const QString &name);

// The six session groups of the primary window: "zz session - layer 1".."3",
// "zz session, previous - layer 1".."3".
QStringList SessionGroupNames();
// The session of a layer of this process's browser window: "zz session - layer " + layer for
// the primary window, with " (window " + w + ")" after it for a further window w.
QString SessionGroupNameForLayer(int layer);
// The copy the primary browser keeps of a layer's session from before its start.
QString PreviousSessionGroupNameForLayer(int layer); // "zz session, previous - layer " + layer
// One of the six above or a further window's session or previous session (trimmed,
// case-insensitive).
bool IsSessionGroupName(const QString &name);

// The file's lines. Accepts CR LF and LF line ends; a last line without a line end counts. The
// bytes are read as UTF-8, or as Latin-1 when they are not valid UTF-8 (older 8-bit files).
QStringList SplitLines(const QByteArray &bytes);
// Every line (the last one too) followed by CR LF, as UTF-8.
QByteArray JoinLines(const QStringList &lines);

// The page title the holding tank stores for a link filed from a tab with this caption: a
// caption beginning with "use this title:" gives the trimmed rest after those 15 characters,
// any other caption "(shortcut from " + the trimmed caption + ")".
QString HoldingTankLinkTitle(const QString &caption);

} // namespace QGroupFile
