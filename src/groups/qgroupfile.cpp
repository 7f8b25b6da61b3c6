/*
 * Translates between the text lines of a QuickGroup file and their fields. A header line holds
 * category, save time and icon; a page line holds a fixed-width prefix, then free text, URL, title
 * and icon between separators. The builders clean or encode page fields so that the readers, which
 * search from left to right, find the same boundaries again. Whole files come in through
 * ReadGroupFileLines and SplitLines and go out through JoinLines. The other functions check names,
 * form audit entries and pass session names on to SessionWindows.
 */
#include "groups/qgroupfile.h"

#include "foundation/sessionwindows.h"
#include "platform/atomicfile.h"

#include <QLocale>
#include <QStringDecoder>

namespace QGroupFile {

namespace {

bool HasControlCharacter(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

} // namespace

// Reading does not fail: a line that ends early returns the fields found so far, with the default
// icon. Callers tell a stored icon from that default by hasIconField, and a damaged line by
// prefixComplete.
TPageLine ReadPageLine(const QString &line)
{
    TPageLine page;
    qsizetype at = 0;
    for (int i = 0; i < 17; ++i) {
        // QString::mid past the end gives an empty string, so a short line just leaves its later
        // columns empty.
        page.prefixFields[i] = line.mid(at, kPrefixWidths[i]);
        at += kPrefixWidths[i];
    }
    page.prefixComplete = line.size() >= kPrefixLength;
    if (!page.prefixComplete) {
        page.icon = kDefaultPageIcon;
        return page;
    }

    // Free text up to the first "||", URL up to the next one, then title and icon.
    const qsizetype freeEnd = line.indexOf(kFieldSeparator, kPrefixLength);
    // The search starts behind the prefix, so bars inside the fixed columns cannot be taken for a
    // separator.
    if (freeEnd < 0) {
        page.freeText = line.mid(kPrefixLength);
        page.icon = kDefaultPageIcon;
        return page;
    }
    page.freeText = line.mid(kPrefixLength, freeEnd - kPrefixLength);
    const qsizetype urlStart = freeEnd + kFieldSeparator.size();
    const qsizetype urlEnd = line.indexOf(kFieldSeparator, urlStart);
    if (urlEnd < 0) {
        page.url = line.mid(urlStart).trimmed();
        page.icon = kDefaultPageIcon;
        return page;
    }
    page.url = line.mid(urlStart, urlEnd - urlStart).trimmed();
    const qsizetype titleStart = urlEnd + kFieldSeparator.size();
    // The URL's closing "||" may itself begin "||uIco||" (an empty title).
    const qsizetype iconAt = line.indexOf(kIconSeparator, urlEnd);
    if (iconAt < 0) {
        page.title = DecodeTitle(line.mid(titleStart).trimmed());
        page.icon = kDefaultPageIcon;
        return page;
    }
    page.hasIconField = true;
    // This is a position in the whole line, so an edit such as SetPageIconLine can keep everything
    // up to the separator and replace just the icon.
    page.iconSeparatorAt = iconAt;
    // For "url||uIco||star.png" the icon separator starts at the URL's own closing bars, two
    // characters before titleStart. The length would be negative, so the title is set empty
    // instead.
    page.title = iconAt >= titleStart ? DecodeTitle(line.mid(titleStart, iconAt - titleStart).trimmed()) : QString();
    page.icon = SafeIconName(line.mid(iconAt + kIconSeparator.size()));
    return page;
}

// A run of bars shrinks to one, so "a|||b" becomes "a|b" and no field separator can remain. Line
// breaks become spaces because each record must stay on one line.
QString NeutraliseText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'|' && out.endsWith(u'|'))
            continue;
        if (c == u'\r' || c == u'\n')
            out += u' ';
        else
            out += c;
    }
    return out;
}

QString NeutraliseFreeText(const QString &text)
{
    QString out = NeutraliseText(text);
    // A final bar would join the separator written behind it: "note|" plus "||" reads as three
    // bars, and the reader would cut one character too early. Runs are already single here, so one
    // chop is enough.
    if (out.endsWith(u'|'))
        out.chop(1);
    return out;
}

// Even a single bar is escaped, so the URL cannot merge with the separators around it. A "%" is
// left alone, which keeps escapes already in the URL as they are.
QString NeutraliseUrl(const QString &url)
{
    QString out = url;
    out.replace(u'|', QStringLiteral("%7C"));
    out.replace(u'\r', QStringLiteral("%0D"));
    out.replace(u'\n', QStringLiteral("%0A"));
    return out;
}

namespace {

// "||" never begins a title written plainly; the "%" keeps the encoded text from running into
// the "||uIco||" behind it (the text holds no "|" of its own, but could be "uIco").
const QString kEncodedTitleMarker = QStringLiteral("||%");
// The percent sign needs an escape of its own, or a title with the literal text "%7C" would come
// back as a bar.
const QString kEscapedPercent = QStringLiteral("%25");
const QString kEscapedBar = QStringLiteral("%7C");

} // namespace

QString EncodeTitle(const QString &title)
{
    QString plain = title;
    plain.replace(u'\r', u' ');
    plain.replace(u'\n', u' ');
    // Written plainly, the title must end exactly where the "||uIco||" behind it begins, when
    // searched for from the "||" in front of it, as the readers do.
    const QString probe = kFieldSeparator + plain + kIconSeparator;
    // The title "uIco" fails the second test: the probe "||uIco||uIco||" has its first match at 0,
    // not at 6, so it is stored as "||%uIco". "A||B" fails the first test and is stored as
    // "||%A%7C%7CB".
    if (!plain.contains(kFieldSeparator) && probe.indexOf(kIconSeparator) == kFieldSeparator.size() + plain.size())
        return plain;
    QString encoded = kEncodedTitleMarker;
    encoded.reserve(plain.size() + 16);
    for (const QChar c : plain) {
        if (c == u'%')
            encoded += kEscapedPercent;
        else if (c == u'|')
            encoded += kEscapedBar;
        else
            encoded += c;
    }
    return encoded;
}

// Reverses EncodeTitle: "||%A%7C%7CB" gives "A||B". A field that EncodeTitle could not have
// written is returned unchanged, so no text is lost.
QString DecodeTitle(const QString &field)
{
    if (!field.startsWith(kEncodedTitleMarker))
        return field;
    // Only what EncodeTitle writes is decoded: no "|" after the marker, and every "%" starting
    // one of the two escapes.
    QString decoded;
    decoded.reserve(field.size());
    for (qsizetype i = kEncodedTitleMarker.size(); i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c == u'|')
            return field;
        if (c != u'%') {
            decoded += c;
            continue;
        }
        // An escape cut off by the end of the field yields a shorter view, matches neither form
        // and returns the field as it is.
        const QStringView escape = QStringView(field).mid(i, 3);
        if (escape == kEscapedBar) {
            decoded += u'|';
        } else if (escape == kEscapedPercent) {
            decoded += u'%';
        } else {
            return field;
        }
        // Together with the loop's own increment this steps over the three characters of the
        // escape.
        i += 2;
    }
    return decoded.trimmed();
}

// Always fills the two-column trust field: 5 gives "05", and of a longer number the last two
// digits remain.
QString TrustCode(int trustLevel)
{
    return QString::number(trustLevel).rightJustified(2, u'0').right(2);
}

// The parts up to the free text add up to 69 columns, with the trust code in columns 22-23 and the
// flag from rediZevu in 24-25. SaveEditedQGroupDetailRec replaces those four by position, so a
// change of any width here must be matched there.
QString BuildPageLine(const TPageFields &fields)
{
    // Fixed-width columns are forced to their widths so that a wrong value can never shift the
    // fields behind it.
    auto fixed = [](const QString &value, int width) {
        QString v = value;
        for (QChar &c : v)
            if (c.unicode() < 0x20 || c == u'|')
                c = u'0';
        // Padding and cutting both work from the left: at width 3, "7" becomes "007" and "12345"
        // becomes "345".
        return v.rightJustified(width, u'0').right(width);
    };
    QString line;
    line.reserve(160);
    line += QStringLiteral("50000FF");
    line += fixed(fields.dragPosition, 3);
    line += QStringLiteral("MMMSSSAAA");
    // Anything but the exact text "TT" is written as "FF", so the column holds one of two values.
    line += fields.activate == QStringLiteral("TT") ? QStringLiteral("TT") : QStringLiteral("FF");
    line += fixed(fields.trust, 2);
    line += fields.rediZevu ? QStringLiteral("TT") : QStringLiteral("FF");
    line += QStringLiteral("00000000");
    line += fields.checked == QStringLiteral("TT") ? QStringLiteral("TT") : QStringLiteral("FF");
    line += QStringLiteral("00000000");
    line += QStringLiteral("SPL");
    line += QStringLiteral("9999x9999");
    line += QStringLiteral("        ");
    // Both forms are six characters wide, so the free text starts at the same column either way.
    line += fields.blankReservedNumber ? QStringLiteral("      ") : QStringLiteral("000000");
    line += NeutraliseFreeText(fields.freeText);
    line += kFieldSeparator;
    line += NeutraliseUrl(fields.url);
    line += kFieldSeparator;
    line += EncodeTitle(fields.title);
    line += kIconSeparator;
    line += SafeIconName(fields.icon);
    return line;
}

// A line without any separator is taken whole as the category, with no time and the default group
// icon.
THeaderLine ReadHeaderLine(const QString &line)
{
    THeaderLine header;
    const qsizetype sep = line.indexOf(kFieldSeparator);
    header.category = sep < 0 ? line : line.left(sep);
    const qsizetype iconAt = line.indexOf(kIconSeparator);
    if (sep >= 0) {
        const qsizetype timeStart = sep + kFieldSeparator.size();
        header.timeText = iconAt >= timeStart ? line.mid(timeStart, iconAt - timeStart) : line.mid(timeStart);
    }
    header.hasIconField = iconAt >= 0;
    // An icon name that is stored but fails IsSafeIconName also falls back to the default, while
    // hasIconField stays true.
    header.icon = header.hasIconField ? SafeIconName(line.mid(iconAt + kIconSeparator.size()), kDefaultGroupIcon)
                                      : kDefaultGroupIcon;
    return header;
}

QString FormatSaveTime(const QDateTime &when)
{
    // The C locale keeps the text independent of the user's language settings. The "ap" part
    // switches to the 12-hour clock, so 14:05 is written as "02:05 pm".
    return QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy hh:mm ap")).toLower();
}

QString BuildHeaderLine(const QString &category, const QDateTime &when, const QString &icon)
{
    QString line = NeutraliseText(category) + kFieldSeparator + FormatSaveTime(when);
    // An empty icon leaves the whole field out, and ReadHeaderLine then reports hasIconField as
    // false.
    if (!icon.isEmpty())
        line += kIconSeparator + SafeIconName(icon, kDefaultGroupIcon);
    return line;
}

// Category and save time stay untouched: just the text behind the icon separator is replaced, or
// the field is appended if the header has none.
QString WithHeaderIcon(const QString &header, const QString &icon)
{
    const QString safe = SafeIconName(icon, kDefaultGroupIcon);
    const qsizetype at = header.indexOf(kIconSeparator);
    if (at < 0)
        return header + kIconSeparator + safe;
    return header.left(at + kIconSeparator.size()) + safe;
}

QString CleanPageUrl(const QString &url)
{
    QString out = url;
    const qsizetype marker = out.indexOf(QStringLiteral("#CorvalTextTag"));
    if (marker >= 0)
        out = out.left(marker).trimmed();
    const qsizetype hash = out.indexOf(u'#');
    // Only a "#" that is both the first and the last character of its kind is dropped:
    // "page.html#" loses it, while "page.html#top" stays whole.
    if (hash >= 0 && hash == out.size() - 1)
        out.chop(1);
    return out;
}

bool IsSafeIconName(const QString &icon)
{
    const QString name = icon.trimmed();
    if (name.isEmpty())
        return false;
    // Path separators and ".." are refused so that the name stays a plain file name. The field
    // separator is refused because it would break up the line the icon is stored in.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")) ||
        name.contains(kFieldSeparator))
        return false;
    return !HasControlCharacter(name);
}

// The fallback is returned as given, without a check, so callers must pass a usable name.
QString SafeIconName(const QString &icon, const QString &fallback)
{
    return IsSafeIconName(icon) ? icon.trimmed() : fallback;
}

bool IsValidGroupName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed == u'.' || trimmed == QStringLiteral(".."))
        return false;
    // These tests use the untrimmed name, so a line break at its end is refused although trimming
    // would remove it. Dots inside a name are allowed: "a..b" passes.
    if (name.contains(u'/') || name.contains(u'\\'))
        return false;
    return !HasControlCharacter(name);
}

// The readable flag separates an existing empty file from one that is missing or cannot be read,
// since the list is empty in each case. An empty path counts as unreadable.
QStringList ReadGroupFileLines(const QString &path, bool *readable)
{
    bool exists = false;
    bool ok = false;
    const QByteArray bytes = path.isEmpty() ? QByteArray() : readWholeFile(path, &exists, &ok);
    if (readable)
        *readable = exists && ok;
    return exists && ok ? SplitLines(bytes) : QStringList();
}

bool IsBlankPageUrl(const QString &url)
{
    const QString u = url.trimmed();
    return u.isEmpty() || u.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0;
}

// The bounds keep the count at exactly five digits, which AuditEntryName relies on when it cuts at
// position 5. A count of 4 for "Work" gives "00004Work"; negative counts become 0.
QString AuditEntry(int lineCount, const QString &name)
{
    return QString::number(qBound(0, lineCount, 99999)).rightJustified(5, u'0') + name;
}

// Lists six names for the primary window: layers 1 to 3 of the current session, then the same
// layers of the previous one.
QStringList SessionGroupNames()
{
    QStringList names;
    for (int layer = 1; layer <= 3; ++layer)
        names << SessionWindows::SessionNameFor(layer, SessionWindows::kPrimaryWindow);
    for (int layer = 1; layer <= 3; ++layer)
        names << PreviousSessionGroupNameForLayer(layer);
    return names;
}

// Uses the window of this process, whereas the previous-session name below is tied to the primary
// window.
QString SessionGroupNameForLayer(int layer)
{
    return SessionWindows::SessionNameFor(layer, SessionWindows::OwnWindow());
}

QString PreviousSessionGroupNameForLayer(int layer)
{
    return SessionWindows::PreviousSessionNameFor(layer, SessionWindows::kPrimaryWindow);
}

bool IsSessionGroupName(const QString &name)
{
    return SessionWindows::IsPreviousSessionName(name) || SessionWindows::WindowOfSessionName(name) != 0;
}

QStringList SplitLines(const QByteArray &bytes)
{
    QString text;
    {
        // Stateless makes a sequence cut off at the end of the data count as an error. Any error
        // makes the whole file be read as Latin-1, where each byte maps to a character.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text = QString::fromLatin1(bytes);
    }
    // A byte order mark left in place would become part of the header's category.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(u'\n');
    // Empty input splits into one empty string, which is dropped here, so it gives no lines at
    // all. Blank lines before the end are kept.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

// The last line gets a line end too, which SplitLines takes off again; an empty list gives no
// bytes.
QByteArray JoinLines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}

// The marker must open the caption in exactly this case: "use this title: News" gives "News",
// while plain "News" gives "(shortcut from News)".
QString HoldingTankLinkTitle(const QString &caption)
{
    static const QString marker = QStringLiteral("use this title:");
    if (caption.startsWith(marker))
        return caption.mid(marker.size()).trimmed();
    return QStringLiteral("(shortcut from ") + caption.trimmed() + u')';
}

} // namespace QGroupFile
