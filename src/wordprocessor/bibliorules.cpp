/*
 * Turns one reference into its stored and its printed form. An entry becomes a 20-line record
 * under a sort key. The bibliography keeps the records in the order added and a separate list of
 * keys in print order, and the key on a record's first line joins the two. FileText writes the
 * records alone, and Load makes the key list anew from them. ValidationMessage only judges an
 * entry: Add does not call it, so the caller has to. FormatEntry reads an entry through the table
 * of shown fields and gives pieces of plain or italic text.
 */
#include "bibliorules.h"

#include "wprules.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace Biblio {

namespace {

// Title, issue, pages, publisher, date accessed, URL, city, database group.
struct TShown
{
    TRefType type;
    bool title, issue, pages, publisher, accessed, url, city, database;
};
// The row for Other must stay at index 9, since shown() falls back to it. FormatEntry follows this
// table through FieldShown, so a false here also keeps a filled field out of print.
constexpr TShown kShown[] = {
    { TRefType::WebPageArticle, true, false, false, true, true, true, false, false },
    { TRefType::WebPageOther, true, false, false, true, true, true, false, false },
    { TRefType::WebSite, false, false, false, true, true, true, false, false },
    { TRefType::OnlineDatabase, true, true, true, true, true, true, false, true },
    { TRefType::BookPrinted, false, false, true, true, false, false, true, false },
    { TRefType::BookOnline, false, false, true, true, true, true, true, false },
    { TRefType::PeriodicalPrinted, true, true, true, true, false, false, false, false },
    { TRefType::EncyclopediaPrinted, true, false, true, true, false, false, true, false },
    { TRefType::OtherOnline, true, false, false, true, true, true, false, false },
    { TRefType::Other, true, true, true, true, true, true, true, false },
};

const TShown &shown(TRefType type)
{
    for (const TShown &s : kShown)
        if (s.type == type)
            return s;
    return kShown[9];
}

// Trims first, so a blank after the mark does not lead to a second mark: "Dogs. " gives "Dogs."
// and so does "Dogs". Empty text would give the bare mark, so FormatEntry tests for empty text
// before each call.
QString ensure(const QString &text, QChar end)
{
    const QString t = text.trimmed();
    return t.endsWith(end) ? t : t + end;
}

// The collator is set up once, on the first call, from the system's locale. Add and Load must both
// order by this function, because the binary search in Add relies on a list sorted in the same
// way.
bool keyLess(const QString &a, const QString &b)
{
    static const QCollator collator = [] {
        QCollator c(QLocale::system());
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b) < 0;
}

bool sameKey(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One line for the key, one for "A", one for the type code, twelve for the fields, one for the
// date and four empty ones: 1 + 1 + 1 + 12 + 1 + 4 = 20. Record, EntryAt and Load have to agree on
// this layout.
constexpr int kRecordLines = 20;

} // namespace

bool FieldShown(TRefType type, TField field)
{
    const TShown &s = shown(type);
    switch (field) {
    case Author:
    case PubDate:
    case PubName:
        return true;
    case Title:
        return s.title;
    case Issue:
        return s.issue;
    case Pages:
        return s.pages;
    case Publisher:
        return s.publisher;
    case URL:
        return s.url;
    case City:
        return s.city;
    case DbName:
    case DbLibrary:
    case DbCompany:
        return s.database;
    case kFieldCount:
        break;
    }
    return false;
}

QString TitleCaption(TRefType type)
{
    switch (type) {
    case TRefType::WebPageArticle:
    case TRefType::OtherOnline:
        return QStringLiteral("Article Name or Page Title");
    case TRefType::WebPageOther:
        return QStringLiteral("Web Page Title");
    case TRefType::OnlineDatabase:
        return QStringLiteral("Article or Item Name");
    case TRefType::PeriodicalPrinted:
    case TRefType::EncyclopediaPrinted:
        return QStringLiteral("Article Name");
    case TRefType::Other:
        return QStringLiteral("Article, Title, Section");
    // The types left over, the web site and both kinds of book, are those whose title field the
    // table hides.
    default:
        return {};
    }
}

QString CleanField(const QString &text)
{
    QString t = text;
    // Each break character becomes one blank, so a CR LF inside the text leaves two. This runs
    // before the trimming so that line and paragraph separators at the ends, whose codes lie far
    // above 32, are trimmed too.
    for (QChar &c : t)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    qsizetype start = 0;
    qsizetype end = t.size();
    while (start < end && t[start].unicode() <= 32)
        ++start;
    while (end > start && t[end - 1].unicode() <= 32)
        --end;
    return t.mid(start, end - start);
}

bool Missing(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t.compare(QLatin1String("(not found)"), Qt::CaseInsensitive) == 0;
}

QString ValidationMessage(const TEntry &e)
{
    // Only blank text counts as absent here; "(not found)" passes as filled, unlike in Missing.
    const bool author = !e.fields[Author].trimmed().isEmpty();
    const bool title = !e.fields[Title].trimmed().isEmpty();
    const bool name = !e.fields[PubName].trimmed().isEmpty();
    switch (e.type) {
    case TRefType::BookPrinted:
    case TRefType::BookOnline:
        if (!author)
            return QStringLiteral("\r\r    Author Name cannot be blank.");
        if (!name)
            return QStringLiteral("\r\r    Book Name cannot be blank.");
        return {};
    case TRefType::WebSite:
        if (!author && !name)
            return QStringLiteral("\r\rAuthor and Site/Publication/Book Name fields cannot both be blank.");
        return {};
    default:
        if (!author && !title)
            return QStringLiteral("\r\rAuthor and Article/Title fields cannot both be blank.");
        return {};
    }
}

// An author "Smith, J." with the title "Dogs", added on 5 March 2024 at 14:07:09, gives "Smith,
// J.Dogs030524140709". The time tells apart entries with the same names; two added within one
// second still get equal keys, which Add then numbers.
QString SortKey(const TEntry &e, const QDateTime &added)
{
    const QString author = e.fields[Author].trimmed();
    const QString title = e.fields[Title].trimmed();
    const QString name = Missing(e.fields[PubName]) ? QString() : e.fields[PubName].trimmed();
    QString primary;
    QString secondary;
    if (!Missing(author)) {
        primary = author;
        secondary = Missing(title) ? name : title;
    } else if (!Missing(title)) {
        primary = title;
        secondary = name;
    } else if (!name.isEmpty()) {
        primary = name;
    } else {
        primary = QStringLiteral("ZZZZZ (No sort field available)");
    }
    primary = CleanField(primary);
    secondary = CleanField(secondary);
    if (secondary.isEmpty())
        secondary = QStringLiteral(" ZZZZZ ");
    return primary + secondary + QLocale::c().toString(added, QStringLiteral("MMddyyhhmmss"));
}

// EntryAt reads by the same offsets: the type at 2, the fields from 3 and the date at 15. Load
// looks for the "A" at 1. The last four lines are empty and only fill the record up.
QStringList Record(const TEntry &e, const QString &key)
{
    QStringList lines { CleanField(key), QStringLiteral("A"), QString::number(int(e.type)) };
    for (const QString &f : e.fields)
        lines << CleanField(f);
    lines << (e.accessed.isValid() ? e.accessed.toString(Qt::ISODate) : QString());
    for (int i = 0; i < 4; ++i)
        lines << QString();
    return lines;
}

std::optional<TEntry> EntryAt(const QStringList &lines, int index, const QString &shortFormat, const QDate &today)
{
    // Keeps every index below inside the list; a record that ends exactly at the last line is
    // still read.
    if (index < 0 || index + kRecordLines > lines.size())
        return std::nullopt;
    TEntry e;
    bool ok = false;
    const int code = lines[index + 2].trimmed().toInt(&ok);
    // Only 10 to 100 in steps of ten may be cast to the enum. A code such as 55, or text that is
    // no number, reads as Other.
    e.type = ok && code >= 10 && code <= 100 && code % 10 == 0 ? TRefType(code) : TRefType::Other;
    for (int f = 0; f < kFieldCount; ++f)
        e.fields[size_t(f)] = lines[index + 3 + f];
    const QString date = lines[index + 15].trimmed();
    e.accessed = QDate::fromString(date, Qt::ISODate);
    if (!e.accessed.isValid()) {
        const std::optional<QDate> old = WPRules::ParseDate(date, WPRules::DateOrderFromFormat(shortFormat),
                                                            WPRules::DateSeparatorFromFormat(shortFormat),
                                                            WPRules::CenturyBaseFor(today.year()), false);
        // The parser's result can be present and still hold a null date, hence both tests before
        // today's date steps in.
        e.accessed = old && old->isValid() ? *old : today;
    }
    return e;
}

QString TBibliography::Add(const TEntry &entry, const QDateTime &added)
{
    const QString base = SortKey(entry, added);
    QString key = base;
    // Tries " #2", " #3" and so on until no key matches: with "k" and "k #2" present, the next "k"
    // becomes "k #3".
    for (int n = 2; std::any_of(keys.begin(), keys.end(), [&](const QString &k) { return sameKey(k, key); }); ++n)
        key = base + QStringLiteral(" #%1").arg(n);
    entries << Record(entry, key);
    // The record went to the end of the entries, but its key goes to its sorted place, so the
    // index of a key says nothing about the place of its record. Upper bound puts it behind keys
    // that rank as equal.
    keys.insert(std::upper_bound(keys.begin(), keys.end(), key, keyLess), key);
    return key;
}

void TBibliography::Clear()
{
    entries.clear();
    keys.clear();
}

QByteArray TBibliography::FileText() const
{
    QByteArray bytes;
    for (const QString &line : entries)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

bool TBibliography::Load(const QByteArray &bytes, QString *error)
{
    QString text = QString::fromUtf8(bytes);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // An empty file splits into one empty line, which goes here, so it loads as an empty
    // bibliography.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line
    if (lines.size() % kRecordLines != 0) {
        if (error)
            *error = QStringLiteral("The file is not a bibliography file, or it is damaged: it does not hold whole "
                                    "entries of 20 lines.");
        return false;
    }
    // The keys so far in any letter case (two keys are the same key when they differ in letter
    // case alone: both compare by the same case folding), and for each key that was taken the
    // counter to try next: every key is looked up once or so, however many records share one (a
    // file of thousands of records with one key held the window for minutes).
    TBibliography loaded;
    QSet<QString> taken;
    QHash<QString, int> nextCounter;
    for (int i = 0; i < lines.size(); i += kRecordLines) {
        // A second line other than "A" shows that the records are out of step even though the line
        // count fits. Nothing has been stored in this object yet, so returning leaves it
        // unchanged.
        if (lines[i + 1] != QLatin1String("A")) {
            if (error)
                *error = QStringLiteral("The file is not a bibliography file, or it is damaged.");
            return false;
        }
        const QString base = lines[i].isEmpty() ? QStringLiteral("ZZZZZ (No sort field available)") : lines[i];
        const QString folded = base.toCaseFolded();
        QString key = base;
        if (taken.contains(folded)) {
            // With three records under "x", the second becomes "x #2" and the third starts at 3.
            // The loop is still needed, because the file may itself hold a key spelled "x #3".
            int n = nextCounter.value(folded, 2);
            while (taken.contains(folded + QStringLiteral(" #%1").arg(n)))
                ++n;
            key = base + QStringLiteral(" #%1").arg(n);
            nextCounter.insert(folded, n + 1);
        }
        taken.insert(key.toCaseFolded());
        // The record must carry the changed key too, or the key list would point to no record.
        lines[i] = key;
        loaded.keys << key;
    }
    // In print order; keys the order takes as equal stay in the order read.
    std::stable_sort(loaded.keys.begin(), loaded.keys.end(), keyLess);
    loaded.entries = lines;
    *this = loaded;
    return true;
}

QList<TPiece> FormatEntry(const TEntry &e, bool apa)
{
    // Hidden and missing fields both come out empty, so the code below needs to test for empty
    // text only.
    const auto field = [&](TField f) {
        return FieldShown(e.type, f) && !Missing(e.fields[size_t(f)]) ? e.fields[size_t(f)].trimmed() : QString();
    };
    const QString author = field(Author);
    const QString title = field(Title);
    const QString date = field(PubDate);
    const QString name = field(PubName);
    const QString issue = field(Issue);
    const QString pages = field(Pages);
    const QString publisher = field(Publisher);
    const QString url = field(URL);
    QList<TPiece> p;
    const auto add = [&](const QString &text, bool italic = false) { p.append({ text, italic }); };
    if (!author.isEmpty())
        add(ensure(author, QLatin1Char('.')) + QLatin1Char(' '));
    if (apa) {
        if (!title.isEmpty())
            add(ensure(title, QLatin1Char('.')) + QLatin1Char(' '));
        if (!date.isEmpty())
            add(QStringLiteral("(") + date + QStringLiteral("). "));
    } else if (!title.isEmpty()) {
        add(QStringLiteral("\"") + ensure(title, QLatin1Char('.')) + QStringLiteral("\" "));
    }
    // The name ends with a comma when an issue follows and with a full stop otherwise: "Nature
    // Today, " before "12, ", but "Nature Today. " alone.
    if (!name.isEmpty())
        add(ensure(name, issue.isEmpty() ? QLatin1Char('.') : QLatin1Char(',')) + QLatin1Char(' '), true);
    if (!issue.isEmpty())
        add(issue + QStringLiteral(", "), true);
    if (apa) {
        if (!pages.isEmpty())
            add(ensure(pages, QLatin1Char('.')) + QLatin1Char(' '));
    } else {
        // For a printed source, the date "2004" and pages "5-7" give "2004: 5-7. ", and the date
        // alone gives "2004 ".
        if (!date.isEmpty() && url.isEmpty())
            add(date);
        if (!pages.isEmpty())
            add((date.isEmpty() ? QString() : QStringLiteral(": ")) + ensure(pages, QLatin1Char('.')) +
                QLatin1Char(' '));
        else if (!date.isEmpty())
            add(QStringLiteral(" "));
    }
    if (!publisher.isEmpty())
        add(ensure(publisher, QLatin1Char('.')) + QLatin1Char(' '));
    if (!url.isEmpty()) {
        // The C locale keeps the month names English on any system. For 5 March 2024, APA prints
        // "Retrieved March 5, 2024, from " and MLA prints "5 Mar. 2024 " before the address.
        const QDate accessed = e.accessed.isValid() ? e.accessed : QDate::currentDate();
        if (apa)
            add(QStringLiteral("Retrieved ") + QLocale::c().toString(accessed, QStringLiteral("MMMM d, yyyy")) +
                QStringLiteral(", from ") + url);
        else
            add(QLocale::c().toString(accessed, QStringLiteral("d MMM. yyyy")) + QStringLiteral(" <") + url +
                QStringLiteral(">"));
    }
    for (TField f : { City, DbName, DbLibrary, DbCompany }) {
        const QString t = field(f);
        if (!t.isEmpty())
            add(t + QStringLiteral(". "));
    }
    return p;
}

QString PlainText(const QList<TPiece> &pieces)
{
    QString t;
    for (const TPiece &p : pieces)
        t += p.text;
    return t;
}

QString Heading(bool apa)
{
    return apa ? QStringLiteral("References") : QStringLiteral("Works Cited");
}

QString ProposedFileName(const QDate &today)
{
    // For 5 March 2024 this gives "Bibliography_03-05-24.bbd".
    return QStringLiteral("Bibliography_") + QLocale::c().toString(today, QStringLiteral("MM-dd-yy")) +
        QStringLiteral(".bbd");
}

} // namespace Biblio
