/*
 * Turns the text lines of the three history lists into data and back: whole files into line lists,
 * stamps into times, and single lines into addresses, titles and a day/site/page tree. The
 * functions keep no state between calls and touch no widget. EntryTime feeds EntryExpired, which
 * EntriesNotOlderThan uses as its filter; LineAddress and LineTitle supply the pages of
 * BuildMenuTree. The cutting relies on exact separators and column positions, so code that writes
 * these lines must keep the same spacing.
 */
#include "historylists.h"

#include "platform/atomicfile.h"

#include <QRegularExpression>

#include <algorithm>

namespace HistoryLists {

namespace {

// Five spaces and a parenthesis divide address from title. LineAddress cuts before the first
// occurrence and LineTitle after it, so both have to search for the same text.
const QString kKindMarker = QStringLiteral("     (");
const QString kPanelUrlMarker = QStringLiteral(" - URL: ");

} // namespace

bool LineSortsBefore(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// The binary search needs lines already in LineSortsBefore order. With "a", "B", "c" a new "b"
// gets position 2, right behind its equal.
qsizetype SortedInsertPosition(const QStringList &lines, const QString &line)
{
    return std::upper_bound(lines.begin(), lines.end(), line, LineSortsBefore) - lines.begin();
}

std::optional<QDateTime> EntryTime(const QString &entry, bool chronological)
{
    // Month, day, year, hour and minutes with any one-character separators, then am or pm.
    static const QRegularExpression visitedTime(
        QStringLiteral("\\[(\\d{2})\\D(\\d{2})\\D(\\d{4}) (\\d{2})\\D(\\d{2}) ([ap]m)\\]\\s*$"));
    // This stamp is tied to the start of the line and the other to its end, so a date in brackets
    // inside a title is not taken for the recording time.
    static const QRegularExpression chronoTime(
        QStringLiteral("^\\[[A-Za-z]{3} (\\d{2})\\D(\\d{2})\\D(\\d{4}) (\\d{2})\\D(\\d{2}) ([ap]m)\\]"));
    const QRegularExpressionMatch m = (chronological ? chronoTime : visitedTime).match(entry);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    int hour = m.captured(4).toInt();
    // The stamp uses a 12-hour clock, so 00 and 13 are refused here, before the modulo could turn
    // them into plausible hours.
    if (hour < 1 || hour > 12)
        return std::nullopt;
    // Hour 12 becomes 0 first: 12 am gives 0, 12 pm gives 12 and 09 pm gives 21.
    hour %= 12;
    if (m.captured(6) == QLatin1String("pm"))
        hour += 12;
    const QTime time(hour, m.captured(5).toInt());
    // The pattern checks digits, not ranges; month 13 or minute 75 gets this far and is refused
    // here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

bool IsExpired(const QDateTime &when, int days, const QDateTime &now)
{
    // The division drops the part day: with days = 10, an entry aged 10 days and 23 hours stays,
    // and one aged 11 full days goes.
    const qint64 wholeDays = qAbs(when.secsTo(now)) / (24 * 60 * 60);
    return wholeDays > days;
}

bool EntryExpired(const QString &entry, bool chronological, int days, const QDateTime &now)
{
    const std::optional<QDateTime> when = EntryTime(entry, chronological);
    return when && IsExpired(*when, days, now);
}

QStringList EntriesNotOlderThan(const QStringList &entries, bool chronological, int days, const QDateTime &now)
{
    // Blank lines are cut from the end only. One in the middle has no readable time and therefore
    // passes the filter below.
    qsizetype end = entries.size();
    while (end > 0 && entries.at(end - 1).trimmed().isEmpty())
        --end;
    QStringList kept;
    kept.reserve(end);
    for (qsizetype i = 0; i < end; ++i) {
        if (!EntryExpired(entries.at(i), chronological, days, now))
            kept << entries.at(i);
    }
    return kept;
}

QStringList ParseListFile(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a", "b" with a break after each splits into "a", "b" and an empty piece, which is dropped.
    // An empty file likewise gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void SortLines(QStringList &lines)
{
    std::stable_sort(lines.begin(), lines.end(), LineSortsBefore);
}

LoadedLists ReadListFiles(const QString &kvdatDir)
{
    const auto read = [&kvdatDir](const char *name) -> std::optional<QStringList> {
        bool exists = false;
        bool ok = false;
        const QByteArray bytes = readWholeFile(kvdatDir + QLatin1String(name), &exists, &ok);
        // No value means "not read", which differs from an empty list read from an empty file.
        if (!exists || !ok)
            return std::nullopt;
        return ParseListFile(bytes);
    };
    LoadedLists lists;
    lists.visited = read("listhistvis.dt");
    lists.typed = read("listhisttyp.dt");
    lists.chrono = read("listhistchr.dt");
    // The chronological list is left in file order, because BuildMenuTree groups its days by
    // neighbouring lines.
    for (std::optional<QStringList> *sorted : { &lists.visited, &lists.typed })
        if (*sorted)
            SortLines(**sorted);
    return lists;
}

bool SaveList(const QStringList &entries, const QString &fileName)
{
    QByteArray bytes;
    for (const QString &entry : entries)
        bytes += entry.toUtf8() + "\r\n";
    return writeFileAtomically(fileName, bytes);
}

QString AddressPart(const QString &url)
{
    QString rest = url.trimmed();
    QString scheme;
    QString www;
    static const struct
    {
        const char *prefix;
        bool secure;
        bool withWww;
    } schemes[] = { { "HTTP://WWW.", false, true },
                    { "HTTP://", false, false },
                    { "HTTPS://WWW.", true, true },
                    { "HTTPS://", true, false } };
    for (const auto &s : schemes) {
        const QString prefix = QLatin1String(s.prefix);
        if (!rest.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        if (s.withWww) {
            const QString written = rest.mid(prefix.size() - 4, 4);
            if (written == QLatin1String("www.") || written == QLatin1String("WWW."))
                www = written;
        }
        if (s.secure)
            scheme = QStringLiteral("https://");
        rest = rest.mid(prefix.size()).trimmed();
        break;
    }
    // Looking for the first slash limits the cut to a bare host: "host/" becomes "host", while
    // "host/a/" keeps its last slash.
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash >= 0 && slash == rest.size() - 1)
        rest.chop(1);
    return scheme + www + rest;
}

QString LineAddress(const QString &line, int kind)
{
    if (kind == PanelPages || kind == PanelBackFwd) {
        const qsizetype at = line.indexOf(kPanelUrlMarker);
        return at < 0 ? QString() : line.mid(at + kPanelUrlMarker.size()).trimmed();
    }
    QString text = line;
    if (kind == Chrono) {
        const qsizetype bracket = line.indexOf(QLatin1Char(']'));
        if (bracket < 0)
            return QString();
        // Skips the bracket and the three spaces that follow it.
        text = line.mid(bracket + 4);
    }
    const qsizetype at = text.indexOf(kKindMarker);
    return (at < 0 ? text : text.left(at)).trimmed();
}

int PagesLineTrustLevel(const QString &line, const QString &trustedName, const QString &cautiousName)
{
    const auto standsAt12 = [&](const QString &name) {
        const QString marked = QLatin1Char('(') + name + QLatin1Char(')');
        // Offset 11 is the twelfth character. An empty name is refused, since it would otherwise
        // match a literal "()".
        return !name.isEmpty() && line.mid(11, marked.size()) == marked;
    };
    if (standsAt12(trustedName))
        return 5;
    if (standsAt12(cautiousName))
        return 3;
    return 1;
}

int NextKind(int kind)
{
    switch (kind) {
    case Visited:
        return Typed;
    case Typed:
        return Chrono;
    default:
        return Visited;
    }
}

int DropDownHeight(int lines, int rowHeight, int maxRows)
{
    // With 25 lines of 16 pixels and a limit of 20 rows the result is 322; a negative line count
    // is treated as 0 and gives 2.
    return rowHeight * qBound(0, lines, maxRows) + 2;
}

QString LineTitle(const QString &line, int kind)
{
    const qsizetype at = line.indexOf(kKindMarker);
    if (at < 0)
        return QString();
    QString text = line.mid(at + kKindMarker.size());
    if (kind == Chrono) {
        // A chronological line ends with the closing parenthesis, so one character goes. The other
        // kinds have a date behind the title, which must be cut off first.
        text.chop(1);
    } else {
        const qsizetype date = text.indexOf(QStringLiteral("     ["));
        if (date >= 0)
            text = text.left(date);
        if (text.endsWith(QLatin1Char(')')))
            text.chop(1);
    }
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QList<MenuDay> BuildMenuTree(const QStringList &chronoLines)
{
    QList<MenuDay> days;
    for (const QString &line : chronoLines) {
        // "[Wed 02/03/2010 09:05 pm]   address     (title)": the day is the text up to the time.
        if (!line.startsWith(QLatin1Char('[')))
            continue;
        const qsizetype close = line.indexOf(QLatin1Char(']'));
        if (close < 0)
            continue;
        const QString stamp = line.mid(1, close - 1);
        // The search starts four characters before the end to pass over the space before "pm". In
        // "Wed 02/03/2010 09:05 pm" it starts at 19 and finds the space at 14, which leaves "Wed
        // 02/03/2010".
        const qsizetype timeAt = stamp.lastIndexOf(QLatin1Char(' '), stamp.size() - 4);
        const QString day = timeAt > 0 ? stamp.left(timeAt) : stamp;
        const QString address = LineAddress(line, Chrono);
        if (address.isEmpty())
            continue;
        QString host = address;
        const qsizetype schemeEnd = host.indexOf(QStringLiteral("://"));
        if (schemeEnd >= 0)
            host = host.mid(schemeEnd + 3);
        host = host.section(QLatin1Char('/'), 0, 0);
        if (host.isEmpty())
            host = address.left(qMax<qsizetype>(0, schemeEnd)) + QStringLiteral(" files");
        MenuPage page { address, LineTitle(line, Chrono) };
        // Only the last day is compared, so lines of one day must stand together; otherwise that
        // day would appear twice.
        if (days.isEmpty() || days.last().caption != day)
            days.append(MenuDay { day, {} });
        QList<MenuSite> &sites = days.last().sites;
        auto site = std::find_if(sites.begin(), sites.end(),
                                 [&](const MenuSite &s) { return s.host.compare(host, Qt::CaseInsensitive) == 0; });
        if (site == sites.end()) {
            sites.append(MenuSite { host, {} });
            // Appending may move the list's storage, so the iterator is fetched again.
            site = sites.end() - 1;
        }
        site->pages.append(page);
    }
    return days;
}

QString OpenableAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QStringLiteral("://")) || trimmed.startsWith(QLatin1String("about:"),
                                                                                           Qt::CaseInsensitive))
        return trimmed;
    return QStringLiteral("http://") + trimmed;
}

} // namespace HistoryLists
