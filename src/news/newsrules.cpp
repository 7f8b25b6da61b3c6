/*
 * Holds the news reader's rules as functions that keep no state between calls; where the current
 * time matters, the caller passes it in. A feed's bytes are decoded to text, ScanFeedDocument cuts
 * the text into stories, and ClassifyStory compares each story with the story list and the archive
 * lines. Stories are kept as text lines with a fixed order of fields, so the functions that write
 * a line and those that read it must change together. The rest covers feed lines and update times,
 * filtering, sorting and the reminder's times.
 */
#include "newsrules.h"

#include "foundation/inisection.h"
#include "foundation/texthelpers.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimeZone>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace NewsRules {

namespace {

// The C locale gives English day, month and AM/PM names whatever the user's settings are, so a
// date text written on one system can be read back on another.
const QLocale &C()
{
    static const QLocale c = QLocale::c();
    return c;
}

QString Blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Lowers the letters A to Z and leaves other characters alone, so a filter with an accented
// capital does not match its small form.
QString AsciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

// Feeds may deliver the word "null" where a text is absent, so it counts as empty in any letter
// case. Blanks around it are not removed here; callers trim first.
bool IsNullText(const QString &text)
{
    return text.isEmpty() || text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
}

QString AmPm(const QDateTime &d, const char *format)
{
    return C().toString(d, QLatin1String(format));
}

// "ddd mmm d yy": the calendar-day key of the list's date texts.
QString DayKey(const QDateTime &d)
{
    return AmPm(d, "ddd MMM d yy");
}

// How many weeks (Monday first, as ISO 8601 counts them) lie between the week of `when` and the
// week of `now`: 0 for the same week, 1 for the week before. Week numbers alone repeat at the
// year's turn (30 December 2024 and 1 January 2024 are both in a week 1), so the weeks are told
// apart by their Mondays.
qint64 WeeksBetween(const QDate &when, const QDate &now)
{
    // Both dates move back to their Monday: a Wednesday, day 3, moves by -2 days. The distance is
    // then a multiple of 7.
    const QDate mondayWhen = when.addDays(1 - when.dayOfWeek());
    const QDate mondayNow = now.addDays(1 - now.dayOfWeek());
    const qint64 days = mondayWhen.daysTo(mondayNow);
    // A date in a later week gives -1, so that callers take it neither for this week nor for the
    // last one.
    return days >= 0 ? days / 7 : -1;
}

QString LongDate(const QDateTime &d)
{
    return AmPm(d, "ddd MMM d yy hh:mm ap");
}

// LastUpdText writes this form and ParseLastUpd reads it, so a change here makes stored times
// unreadable unless the old form is still tried.
constexpr const char *kLastUpdFormat = "yyyy-MM-dd HH:mm:ss";

// A field as story lines and result lines hold it. Their files are cut into lines at line ends
// and their lines into fields at the separator, so a field holds neither: a line end becomes a
// blank, and the separator gets a blank before its last character (which cannot make another).
QString StoryField(QString text)
{
    static const QString kSeparatorInText = QStringLiteral("<|\\|[ >");
    text.replace(kStorySep, kSeparatorInText);
    // Characters are replaced one for one, so a CR LF pair leaves two blanks.
    for (QChar &c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

} // namespace

// --- Feed lines and feeds.ini.

QString ComposeFeedLine(const QString &name, const QString &url)
{
    // Both parts are trimmed so that no blanks of their own widen the gap at which SplitFeedLine
    // cuts the line again.
    return name.trimmed() + Blanks(kFeedLineGap) + url.trimmed();
}

TFeedLineParts SplitFeedLine(const QString &line)
{
    // The last gap counts, so a name that itself holds a long run of blanks stays whole. If the
    // run is wider than the gap, trimming removes the rest from the name.
    const qsizetype gap = line.lastIndexOf(Blanks(kFeedLineGap));
    if (gap >= 0)
        return { line.left(gap).trimmed(), line.mid(gap).trimmed() };
    static const QRegularExpression scheme(QStringLiteral("https?://"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = scheme.match(line);
    if (m.hasMatch())
        return { line.left(m.capturedStart()).trimmed(), line.mid(m.capturedStart()).trimmed() };
    // With neither a gap nor a scheme the whole line is taken as the address and the name stays
    // empty.
    return { QString(), line.trimmed() };
}

QString FeedSectionName(const QString &feedLine)
{
    return IniSectionOfKey(feedLine);
}

QString FeedLineFromSection(const QString &section)
{
    return KeyOfIniSection(section);
}

QString OlderFeedSectionName(const QString &feedLine)
{
    // A line can name its section as it stands if it is not empty, has no outer blanks or line
    // ends and does not begin with the marker "%!". Any other line is percent-encoded behind that
    // marker. A line that begins with "%!" must be encoded too, or it would look like an encoded
    // one.
    const bool plain = !feedLine.isEmpty() && feedLine == feedLine.trimmed() && !feedLine.contains(QLatin1Char('\r')) &&
        !feedLine.contains(QLatin1Char('\n')) && !feedLine.startsWith(QLatin1String("%!"));
    if (plain)
        return feedLine;
    return QStringLiteral("%!") + QString::fromLatin1(QUrl::toPercentEncoding(feedLine));
}

const QStringList &UpdateIntervalTexts()
{
    // IntervalMinutes finds its number by the position of the text here, so both tables must keep
    // the same order and length.
    static const QStringList texts { QStringLiteral("2 minutes"),  QStringLiteral("5 minutes"),
                                     QStringLiteral("10 minutes"), QStringLiteral("20 minutes"),
                                     QStringLiteral("30 minutes"), QStringLiteral("1 hour"),
                                     QStringLiteral("2 hours"),    QStringLiteral("4 hours"),
                                     QStringLiteral("8 hours"),    QStringLiteral("12 hours"),
                                     QStringLiteral("24 hours") };
    return texts;
}

int IntervalMinutes(const QString &text)
{
    static const int minutes[] = { 2, 5, 10, 20, 30, 60, 120, 240, 480, 720, 1440 };
    const qsizetype row = UpdateIntervalTexts().indexOf(text);
    // "1 hour" stands in row 5 and gives 60. A text that is not in the table counts as 24 hours.
    return row < 0 ? 1440 : minutes[row];
}

QString LastUpdText(const QDateTime &when)
{
    // "0" stands for no time at all, and ParseLastUpd turns it back into an invalid date.
    return when.isValid() ? C().toString(when, QLatin1String(kLastUpdFormat)) : QStringLiteral("0");
}

QDateTime ParseLastUpd(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("0"))
        return {};
    // The stored form is tried first, then the month/day/year forms of ParseFullDate. A text that
    // fits none of them gives an invalid date.
    QDateTime d = C().toDateTime(t, QLatin1String(kLastUpdFormat));
    if (!d.isValid())
        d = ParseFullDate(t);
    return d;
}

bool IsFeedDue(const QDateTime &lastUpdate, const QDateTime &lastCheck, const QString &updFreq, const QDateTime &now)
{
    // A feed that was neither updated nor checked is due at once.
    if (!lastUpdate.isValid() && !lastCheck.isValid())
        return true;
    // The later of the two times counts, so a check that brought nothing new still starts the
    // interval afresh.
    const QDateTime since = !lastCheck.isValid() ? lastUpdate
        : !lastUpdate.isValid()                  ? lastCheck
                                                 : std::max(lastUpdate, lastCheck);
    // The distance counts in either direction: after the clock is set back, a time 90 minutes
    // ahead still makes an hourly feed due. Seconds are cut off, so 119 seconds are 1 minute and
    // not yet enough for "2 minutes".
    const qint64 minutes = std::llabs(since.secsTo(now)) / 60;
    return minutes >= IntervalMinutes(updFreq);
}

QString LastUpdateText(const QDateTime &when, const QDateTime &now, bool editDialog)
{
    if (!when.isValid())
        return QStringLiteral("(new)");
    if (DayKey(when) == DayKey(now))
        return QStringLiteral("  ") + AmPm(when, "h:mm ap") + QStringLiteral(" (today)");
    // The week wordings need the same year as well: on 2 January, 30 December gets no weekday text
    // even if both lie in one week.
    const bool sameYear = when.date().year() == now.date().year();
    const qint64 weeksBack = WeeksBetween(when.date(), now.date());
    if (sameYear && weeksBack == 0)
        return QStringLiteral(" ") + AmPm(when, "dddd") + QStringLiteral(" ") + AmPm(when, "hh:mm ap");
    if (sameYear && weeksBack == 1)
        return QStringLiteral("Last ") + AmPm(when, "dddd") + QStringLiteral(" ") + AmPm(when, "hh:mm ap");
    // Anything older than last week, from another year or from a later week ends here. The edit
    // dialog shows no date for it, the list shows the long form.
    return editDialog ? QStringLiteral("(unknown)") : LongDate(when);
}

// Like LastUpdateText but for a story's date, with "at" before the time and no word for an invalid
// date, so the caller should pass a valid one.
QString FriendlyDate(const QDateTime &when, const QDateTime &now)
{
    if (DayKey(when) == DayKey(now))
        return QStringLiteral("  Today at ") + AmPm(when, "hh:mm ap");
    const bool sameYear = when.date().year() == now.date().year();
    const qint64 weeksBack = WeeksBetween(when.date(), now.date());
    if (sameYear && weeksBack == 0)
        return QStringLiteral(" ") + AmPm(when, "dddd") + QStringLiteral(" at ") + AmPm(when, "hh:mm ap");
    if (sameYear && weeksBack == 1)
        return QStringLiteral("Last ") + AmPm(when, "dddd") + QStringLiteral(" at ") + AmPm(when, "hh:mm ap");
    return LongDate(when);
}

QString FullDateText(const QDateTime &when)
{
    // ParseFullDate reads this form back with its first format. Seconds are the finest step, so
    // fractions of a second are lost in a stored story.
    return AmPm(when, "M/d/yyyy h:mm:ss AP");
}

QDateTime ParseFullDate(const QString &text)
{
    const QString t = text.trimmed();
    // The forms are tried in order and the first that fits wins; the last one is for 24-hour times
    // without AM or PM.
    for (const char *format : { "M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP", "M/d/yyyy H:mm:ss" }) {
        const QDateTime d = C().toDateTime(t, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return {};
}

QDateTime ParseInternetDate(const QString &text)
{
    // The weekday and the seconds may be absent, blanks or hyphens may separate the date's parts,
    // and a month written in full is known by its first three letters. "Tue, 05 Mar 2024 14:30:00
    // -0500" gives an offset of -300 minutes and so 19:30 UTC.
    static const QRegularExpression form(
        QStringLiteral("^(?:[A-Za-z]+,?\\s*)?(\\d{1,2})[\\s-]+([A-Za-z]{3})[A-Za-z]*[\\s-]+(\\d{2,4})\\s+"
                       "(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([A-Za-z]+|[+-]\\d{4}|[+-]\\d{2}:\\d{2})?\\s*$"));
    static const QStringList months {
        "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"
    };
    static const QHash<QString, int> zones { { "GMT", 0 },    { "UT", 0 },     { "UTC", 0 },    { "Z", 0 },
                                             { "EST", -300 }, { "EDT", -240 }, { "CST", -360 }, { "CDT", -300 },
                                             { "MST", -420 }, { "MDT", -360 }, { "PST", -480 }, { "PDT", -420 } };
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // An unknown month gives -1 + 1 = 0, which the check below turns away.
    const int month = int(months.indexOf(m.captured(2).toUpper())) + 1;
    int year = m.captured(3).toInt();
    // Two-digit years below 50 belong to the 2000s: 24 becomes 2024, while 50 becomes 1950 and 99
    // becomes 1999.
    if (m.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, month, m.captured(1).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (month < 1 || !date.isValid() || !time.isValid())
        return {};
    int offsetMinutes = 0;
    const QString zone = m.captured(7).toUpper();
    if (zone.startsWith(QLatin1Char('+')) || zone.startsWith(QLatin1Char('-'))) {
        // Without its colon "+05:30" reads like "+0530": 5 * 60 + 30 = 330 minutes.
        const QString digits = QString(zone.mid(1)).remove(QLatin1Char(':'));
        offsetMinutes = digits.left(2).toInt() * 60 + digits.mid(2, 2).toInt();
        if (zone.startsWith(QLatin1Char('-')))
            offsetMinutes = -offsetMinutes;
    } else if (!zone.isEmpty()) {
        const auto it = zones.constFind(zone);
        // A longer zone name that the table lacks makes the whole date unreadable, since its
        // offset is not known. A text with no zone at all keeps the offset 0 and is read as UTC.
        if (it == zones.cend() && zone.size() != 1)
            return {};
        offsetMinutes = it == zones.cend() ? 0 : *it; // military single letters read as UTC
    }
    // The result is in local time because "today" and the week wordings are worked out from its
    // calendar day.
    return QDateTime(date, time, QTimeZone(offsetMinutes * 60)).toLocalTime();
}

// --- Text rules.

QString DecodeUrlShortEscapes(const QString &text)
{
    static const std::pair<const char *, const char *> escapes[] = {
        { "%20", " " }, { "%23", "#" }, { "%26", "&" }, { "%2B", "+" }, { "%2E", "." }, { "%2F", "/" }, { "%3A", ":" },
        { "%3B", ";" }, { "%3D", "=" }, { "%3F", "?" }, { "%7E", "~" }, { "%2b", "+" }, { "%2e", "." }, { "%2f", "/" },
        { "%3a", ":" }, { "%3b", ";" }, { "%3d", "=" }, { "%3f", "?" }, { "%7e", "~" },
    };
    QString out = text;
    // The escaped percent sign goes first, so text that was encoded twice is decoded too: "%2520"
    // becomes "%20" and then a blank. Escapes missing from the table, such as "%41", stay as they
    // are.
    ReplaceWhilePresent(out, QStringLiteral("%25"), QStringLiteral("%"), true);
    for (const auto &[escape, plain] : escapes)
        ReplaceWhilePresent(out, QLatin1String(escape), QLatin1String(plain), true);
    return out;
}

QString ReplaceCRSandLFSwithHTMLBrsFunc(const QString &text)
{
    QString out = text;
    // The pair must come before its single characters, or one CR LF would give two breaks.
    for (const char *lineBreak : { "\r\n", "\r", "\n" })
        ReplaceWhilePresent(out, QLatin1String(lineBreak), QStringLiteral("<br>"), true);
    return out;
}

namespace {
QString NixBreaksAndBolds(const QString &text, const QString &breakWith)
{
    QString out = text;
    // The double break goes first, so that an empty line between paragraphs gives one replacement
    // and not two.
    ReplaceWhilePresent(out, QStringLiteral("<br><br>"), breakWith, true);
    ReplaceWhilePresent(out, QStringLiteral("<br>"), breakWith, true);
    for (const char *mark : { "<b>", "</b>", "<i>", "</i>" })
        ReplaceWhilePresent(out, QLatin1String(mark), QString(), true);
    return out;
}
} // namespace

QString ReplaceNewsBRsWithCRsAndNixBoldsFunc(const QString &text)
{
    return NixBreaksAndBolds(text, QStringLiteral("\r"));
}

QString ReplaceNewsTitleBRsWithSpacesAndNixBoldsFunc(const QString &text)
{
    return NixBreaksAndBolds(text, QStringLiteral(" "));
}

// Tells whether two texts are nearly the same, so that a small edit does not turn a known story
// into a new one. The pieces come from `a` and are searched in `b`, so swapping the arguments can
// change the answer.
bool TheseStringsAreSimilarEnufFunc(const QString &a, const QString &b)
{
    if (a.isEmpty() != b.isEmpty())
        return false;
    if (a.isEmpty())
        return true;
    const double shorter = double(std::min(a.size(), b.size()));
    const double longer = double(std::max(a.size(), b.size()));
    // Lengths of 100 and 96 go on to the comparison, 100 and 94 do not.
    if (shorter / longer < 0.95)
        return false;
    // Four pieces cover about the first 85 percent of `a`. With 100 characters each piece has 21
    // (21.25 rounded), so they reach to character 84 and a change in the tail does not count.
    const qsizetype q = qsizetype(std::nearbyint(0.85 * double(a.size()) / 4.0)); // halves to even
    int found = 0;
    for (int i = 0; i < 4; ++i) {
        const QString piece = a.mid(i * q, q);
        // A piece may lie anywhere in `b`, so text that has merely moved by a few characters still
        // matches.
        if (!piece.isEmpty() && b.contains(piece))
            ++found;
    }
    // One of the four pieces may be missing, which allows for an edit in one place.
    return found >= 3;
}

// Accepts absolute web addresses with a host. Other schemes, such as file or javascript, are
// refused, and so is a text that strict parsing rejects.
bool IsOpenableStoryLink(const QString &link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty();
}

// --- Stories.

QString StoryLine(const TStory &s)
{
    // ParseStoryLine reads the fields by position, so this order is the file format. The display
    // date is not trimmed because FriendlyDate puts leading blanks into it.
    const QString fields[] = { s.link.trimmed(),      s.status.trimmed(),      s.displayDate,
                               s.headline.trimmed(),  s.description.trimmed(), s.publisher.trimmed(),
                               s.source.trimmed(),    s.fullDate.trimmed() };
    QString line;
    // The last field gets its separator too, so ClassifyStory can look for any field, even the
    // last, together with the separator behind it.
    for (const QString &field : fields)
        line += StoryField(field) + kStorySep;
    return line;
}

TStory ParseStoryLine(const QString &line)
{
    const QStringList f = line.split(kStorySep);
    // A field beyond the end of a short line reads as empty, so a damaged line still gives a
    // story.
    auto field = [&](int i) { return i < f.size() ? f.at(i) : QString(); };
    TStory s;
    s.link = field(0);
    s.status = field(1);
    s.displayDate = field(2);
    s.headline = field(3);
    s.description = field(4);
    s.publisher = field(5);
    s.source = field(6);
    s.fullDate = field(7);
    // The line holds no separate sort date; it is worked out from the full date and is invalid if
    // that cannot be read.
    s.pubDate = ParseFullDate(s.fullDate);
    return s;
}

QString ResultLine(const QString &feedLine, const TStory &s)
{
    // Puts the feed line before the eight story fields and drops the last separator, which leaves
    // the nine fields that ParseResultLine asks for.
    return StoryField(feedLine) + kStorySep + StoryLine(s).chopped(kStorySep.size());
}

bool ParseResultLine(const QString &line, QString *feedLine, TStory *story)
{
    const QStringList f = line.split(kStorySep);
    // A line with fewer fields is refused before anything is written, so both outputs keep their
    // old values.
    if (f.size() < 9)
        return false;
    *feedLine = f.at(0);
    story->link = f.at(1);
    // The status held in the line, field 2, is passed over: a result counts as unread when it
    // arrives.
    story->status = QStringLiteral("Unread");
    story->displayDate = f.at(3);
    story->headline = f.at(4);
    story->description = f.at(5);
    story->publisher = f.at(6);
    story->source = f.at(7);
    story->fullDate = f.mid(8).join(kStorySep).trimmed();
    story->pubDate = ParseFullDate(story->fullDate);
    return true;
}

int StatusPicture(const QString &status)
{
    // The numbers lie in the range 2 to 7 that the row delegate draws. An unknown status gives -1,
    // for which it draws no picture.
    static const QHash<QString, int> pictures { { QStringLiteral("Unread"), 2 },
                                                { QStringLiteral("Read"), 3 },
                                                { QStringLiteral("Saved"), 4 },
                                                { QStringLiteral("Saved (Follow-up)"), 5 },
                                                { QStringLiteral("Saved (High Priority)"), 6 },
                                                { QStringLiteral("Preview"), 7 } };
    return pictures.value(status.trimmed(), -1);
}

namespace {

// The channel title of a well-formed document whose root holds a "channel" element; `found` tells
// whether such an element was there.
QString ChannelTitle(const QString &text, bool *found)
{
    *found = false;
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement())
        return {};
    // Visits the children of the root and skips any other element whole, so a title deeper inside
    // one of them is not taken for the channel's.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("channel")) {
            xml.skipCurrentElement();
            continue;
        }
        *found = true;
        while (xml.readNextStartElement()) {
            // Markup inside the title adds its text; without this mode the reader would stop with
            // an error there.
            if (xml.name() == QLatin1String("title"))
                return xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            xml.skipCurrentElement();
        }
        // The first channel settles the search, so one without a title gives an empty text while
        // `found` stays true.
        return {};
    }
    return {};
}

// The text of element `tag` (upper case) of an item, as the scan reads it; `present` tells
// whether the item holds the element at all.
QString ElementText(const QString &item, const QString &upperItem, const QString &tag, bool *present)
{
    // Places found in `upperItem` are used to cut `item`, so both must have the same length,
    // character for character.
    const qsizetype open = upperItem.indexOf(QLatin1Char('<') + tag);
    *present = open >= 0;
    if (open < 0)
        return {};
    // Skips "<", the name and one character more, the ">" of a plain tag: <TITLE> found at 10
    // gives 10 + 1 + 5 + 1 = 17.
    const qsizetype start = open + 1 + tag.size() + 1;
    const qsizetype close = upperItem.indexOf(QLatin1String("</") + tag, start);
    if (close < 0 || start > close)
        return {};
    QString text = TrimLowChars(item.mid(start, close - start));
    // If the tag carries an xmlns: attribute, the text so far begins with that attribute, and the
    // content starts after the tag's ">".
    if (UpperAscii(text.left(6)) == QLatin1String("XMLNS:")) {
        const qsizetype gt = text.indexOf(QLatin1Char('>'), 1);
        if (gt >= 0)
            text = TrimLowChars(text.mid(gt + 1));
    }
    return text;
}

QString CleanMarkupText(QString text, const std::function<QString(const QString &)> &replaceEntities)
{
    // The function may be empty, and then entities stay as they are. It runs before the CDATA
    // marks are looked for, so marks that it brings to light are removed as well.
    if (replaceEntities)
        text = replaceEntities(text);
    if (text.startsWith(QLatin1String("<![CDATA[")))
        text = text.mid(9);
    // The closing mark is cut when it is the first one in the text; with an earlier one present
    // the text is left as it is.
    if (text.endsWith(QLatin1String("]]>")) && text.indexOf(QLatin1String("]]>")) == text.size() - 3)
        text.chop(3);
    return text;
}

} // namespace

QString DecodeFeedBytes(const QByteArray &bytes)
{
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)"));
    // The first 200 bytes are read as Latin-1, which maps each byte to one character, so the
    // declaration can be searched before the encoding is known.
    const QRegularExpressionMatch m = declaration.match(QString::fromLatin1(bytes.left(200)));
    if (m.hasMatch()) {
        QStringDecoder decoder(m.captured(1).toLatin1().constData());
        if (decoder.isValid())
            return decoder(bytes);
    }
    // Used when there is no declaration or when Qt does not know the encoding it names.
    return QString::fromUtf8(bytes);
}

bool IsAtomFeedDocument(const QString &documentText)
{
    const QString upper = UpperAscii(documentText.left(64 * 1024));
    // An RSS document may mention the Atom namespace for a few extra elements, so an item or an
    // rss tag decides against Atom before that namespace is looked for.
    if (upper.contains(QLatin1String("<ITEM")) || upper.contains(QLatin1String("<RSS")))
        return false;
    static const QRegularExpression atomRoot(QStringLiteral("<(?:[A-Za-z0-9_]+:)?feed\\b[^>]*http://www\\.w3\\.org/2005/Atom"),
                                             QRegularExpression::CaseInsensitiveOption);
    return atomRoot.match(documentText.left(64 * 1024)).hasMatch();
}

QString AtomFeedNotReadText(const QString &url)
{
    return QStringLiteral("\r\rThis newsfeed is an Atom feed. The newsfeed reader reads RSS feeds only, so it has no "
                          "stories to show from it.\r\rURL: ") +
        url;
}

// Cuts the items out by searching for their tags instead of parsing XML, so a document that breaks
// the XML rules can still give stories. The result has the channel name and the Atom mark even
// when there are no items.
TFeedScan ScanFeedDocument(const QString &documentText, const QString &domain, const QDateTime &now,
                           const std::function<QString(const QString &)> &replaceEntities)
{
    TFeedScan scan;
    scan.atom = IsAtomFeedDocument(documentText);
    bool hasChannel = false;
    scan.channel = ChannelTitle(documentText, &hasChannel);
    // Without a readable title the domain stands in as the channel's name.
    if (scan.channel.isEmpty())
        scan.channel = domain;
    // The feed's texts go into story lines: none may end a line or a field there.
    scan.channel = StoryField(scan.channel);

    QString text = documentText;
    // Tags are searched in the upper-case copy and contents cut from `text`, so each cut must be
    // made in both or the copy built again.
    QString upper = UpperAscii(text);
    const qsizetype first = upper.indexOf(QLatin1String("<ITEM"));
    if (first < 0)
        return scan;
    text = text.mid(first);
    upper = upper.mid(first);
    const qsizetype rssEnd = upper.indexOf(QLatin1String("</RSS"));
    if (rssEnd >= 0)
        text.truncate(rssEnd + 1);
    text = ReplaceCRSandLFSwithHTMLBrsFunc(TrimLowChars(text));
    // Built anew because each line end has grown into "<br>", which moves all the places after it.
    upper = UpperAscii(text);

    qsizetype at = 0; // the scan's place in the text: everything before it is dropped
    // Each tag looked at uses up a pass, including the ones skipped just below, so a huge document
    // cannot keep the loop running without end.
    for (int pass = 0; pass < kMaxScanPasses; ++pass) {
        const qsizetype open = upper.indexOf(QLatin1String("<ITEM"), at);
        if (open < 0)
            break;
        // The <items> list of RSS 1.0 begins with the same letters as an item but is not a story.
        if (upper.mid(open, 6) == QLatin1String("<ITEMS")) {
            at = open + 6;
            continue;
        }
        const qsizetype close = upper.indexOf(QLatin1String("</ITEM"), open);
        // An item that is not closed is treated as empty: it gives one story of placeholder texts,
        // and the loop ends after it.
        const QString item = close < 0 ? QString() : text.mid(open, close - open + 1);
        const QString upperItem = UpperAscii(item);

        TStory story;
        bool present = false;
        const QString title =
            CleanMarkupText(ElementText(item, upperItem, QStringLiteral("TITLE"), &present), replaceEntities);
        story.headline =
            IsNullText(title.trimmed()) ? kPressEnter : ReplaceNewsTitleBRsWithSpacesAndNixBoldsFunc(title);
        QString description = TrimLowChars(
            CleanMarkupText(ElementText(item, upperItem, QStringLiteral("DESCRIPTION"), &present), replaceEntities));
        if (IsNullText(description)) {
            description = kPressEnter;
        } else {
            // One leading break goes before the test for markup, so that a line end before plain
            // text does not count as markup: "<br>Hello" becomes "Hello" and gets no prefix, while
            // "<br><p>Hello" gets one.
            if (description.startsWith(QLatin1String("<br>")))
                description = description.mid(4);
            if (description.startsWith(QLatin1Char('<')))
                description = kDoubleClickPrefix + Blanks(100) + description;
        }
        story.description = description;
        const QString link =
            CleanMarkupText(ElementText(item, upperItem, QStringLiteral("LINK"), &present), replaceEntities).trimmed();
        story.link = IsNullText(link) ? kPressEnter : link;

        bool hasDate = false;
        const QString dateText = ElementText(item, upperItem, QStringLiteral("PUBDATE"), &hasDate);
        // Three cases follow: a readable date fills all three date fields; an unreadable one of
        // more than 5 characters is shown as the feed wrote it; otherwise the headline is marked
        // with kNoPubDate. The last two take `now` as the story's date.
        const QDateTime parsed = hasDate ? ParseInternetDate(dateText) : QDateTime();
        if (parsed.isValid()) {
            story.pubDate = parsed;
            story.fullDate = FullDateText(parsed);
            story.displayDate = FriendlyDate(parsed, now);
        } else {
            story.pubDate = now;
            story.fullDate = FullDateText(now);
            if (hasDate && dateText.trimmed().size() > 5) {
                story.displayDate = dateText;
            } else {
                story.headline += kNoPubDate;
                story.displayDate = story.fullDate;
            }
        }
        story.publisher = scan.channel;
        story.source = domain;
        // The publisher is left out because the channel name was cleaned above, and the full date
        // because the program wrote it itself.
        for (QString *field : { &story.link, &story.displayDate, &story.headline, &story.description, &story.source })
            *field = StoryField(*field);
        scan.items.push_back(std::move(story));
        if (close < 0)
            break;
        // Moves past the six characters of "</ITEM"; the next search starts at what follows them.
        at = close + 6;
    }
    return scan;
}

// --- Classifying.

namespace {

bool IsDated(const QString &headline)
{
    return !headline.contains(QLatin1String("(no pub date specified)"));
}

// The same story in an archive file: same link, same date (dated) or headline (undated), and a
// similar description.
bool ArchiveMatches(const TStory &fileStory, const TStory &story)
{
    if (fileStory.link.trimmed() != story.link.trimmed())
        return false;
    // The archived story's headline decides which key counts. An undated story has the time of its
    // scan as its date, which differs from scan to scan, so its headline is compared instead.
    const bool sameKey = IsDated(fileStory.headline) ? fileStory.fullDate.trimmed() == story.fullDate.trimmed()
                                                     : fileStory.headline.trimmed() == story.headline.trimmed();
    return sameKey && TheseStringsAreSimilarEnufFunc(fileStory.description.trimmed(), story.description.trimmed());
}

} // namespace

// Looks for the story in the list, then among the deleted, saved and read lines; the first match
// decides. It sets the status on a match and may remove an outdated line from `storyList`, but
// does not add the story. For a new story the status stays as the caller set it.
int ClassifyStory(TStory &story, QStringList &storyList, const QStringList &deleted, const QStringList &saved,
                  const QStringList &read)
{
    // The separator belongs to the key, so that a link ending in "/1" does not match a line whose
    // link ends in "/12".
    const QString linkKey = story.link.trimmed() + kStorySep;
    const QString headlineKey = story.headline.trimmed() + kStorySep;
    const QString dateKey = story.fullDate.trimmed() + kStorySep;
    const bool dated = IsDated(story.headline);
    for (qsizetype i = 0; i < storyList.size(); ++i) {
        const QString &line = storyList.at(i);
        if (!line.startsWith(linkKey))
            continue;
        // The search starts behind the first character because the line opens with the link. A
        // dated story must match in its date as well as its headline.
        const bool same = line.indexOf(headlineKey, 1) >= 1 && (!dated || line.indexOf(dateKey, 1) >= 1);
        if (same) {
            story.status = QStringLiteral("DUP");
            return kClassListed;
        }
        // The link is the same but the headline or date differs. A line with the status "Saved"
        // stays in the list, and the search goes on.
        if (line.contains(kStorySep + QStringLiteral("Saved") + kStorySep))
            continue;
        // Any other such line is an older form of the story and makes way for it. The loop must
        // end here, as removing a line shifts the ones behind it.
        storyList.removeAt(i);
        break;
    }
    // Archive lines start with their link: only those of this story's link are read whole.
    const QString link = story.link.trimmed();
    for (const QString &line : deleted) {
        // This quick test may let a longer link through; ArchiveMatches then compares the whole
        // link.
        if (!QStringView(line).trimmed().startsWith(link))
            continue;
        if (ArchiveMatches(ParseStoryLine(line), story)) {
            story.status = QStringLiteral("Deleted");
            return kClassCleared;
        }
    }
    static const QStringList savedStatuses { QStringLiteral("Saved"), QStringLiteral("Saved (Follow-up)"),
                                             QStringLiteral("Saved (High Priority)") };
    for (const QString &line : saved) {
        if (!QStringView(line).trimmed().startsWith(link))
            continue;
        const TStory s = ParseStoryLine(line);
        const qsizetype kind = savedStatuses.indexOf(s.status.trimmed());
        if (kind >= 0 && ArchiveMatches(s, story)) {
            story.status = savedStatuses.at(kind);
            // The order of the table gives the class: "Saved (Follow-up)" is at 1 and returns 5,
            // the same number StatusPicture has for it.
            return int(4 + kind);
        }
    }
    for (const QString &line : read) {
        if (!QStringView(line).trimmed().startsWith(link))
            continue;
        const TStory s = ParseStoryLine(line);
        // For read stories the link and a similar description are enough, so a changed headline or
        // date does not make them unread again.
        if (s.status.trimmed() == QLatin1String("Read") && s.link.trimmed() == story.link.trimmed() &&
            TheseStringsAreSimilarEnufFunc(s.description.trimmed(), story.description.trimmed())) {
            story.status = QStringLiteral("Read");
            return kClassRead;
        }
    }
    return kClassNew;
}

int FindStoryLine(const QStringList &storyList, const TStory &story)
{
    const QString linkKey = story.link.trimmed() + kStorySep;
    for (qsizetype i = 0; i < storyList.size(); ++i) {
        const QString &line = storyList.at(i);
        // The link must match in full at the start of the line, while date and description may
        // stand anywhere in it. The first such line wins, and -1 means there is none.
        if (line.startsWith(linkKey) && line.contains(story.fullDate.trimmed()) &&
            line.contains(story.description.trimmed()))
            return int(i);
    }
    return -1;
}

bool PruneArchiveLines(QStringList &lines, const QDateTime &cutoff)
{
    const qsizetype before = lines.size();
    lines.removeIf([&](const QString &line) {
        const QDateTime d = ParseStoryLine(line).pubDate;
        // Lines whose date cannot be read are kept, as their age is unknown. A line dated exactly
        // at the cutoff stays too.
        return d.isValid() && d < cutoff;
    });
    return lines.size() != before;
}

bool StoryPassesFilter(const TStory &story, const QString &filter, bool unreadOnly)
{
    if (unreadOnly && story.status.trimmed() != QLatin1String("Unread"))
        return false;
    // An empty filter lets every story through that passed the unread test. Blanks in a filter are
    // part of the text to find.
    if (filter.isEmpty())
        return true;
    const QString f = AsciiLower(filter);
    return AsciiLower(story.headline).contains(f) || AsciiLower(story.description).contains(f) ||
        AsciiLower(story.publisher).contains(f);
}

bool AddToFilterHistory(QStringList &history, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // The key comes from the untrimmed text, as the filter itself uses it, so "abc" and "abc " are
    // two entries.
    const QString key = AsciiLower(text);
    if (AsciiLower(kClearFilterEntry) == key)
        return false;
    for (const QString &entry : history)
        if (AsciiLower(entry) == key)
            return false;
    // New entries go to the front. A text already in the history was turned away above and keeps
    // its old place.
    history.prepend(text);
    return true;
}

// --- Sorting.

namespace {
// Sorting needs an order in which two equal values are not less than each other, so two unreadable
// values give false both ways round.
template<typename T>
bool LessWithUnreadFirst(const std::optional<T> &a, const std::optional<T> &b)
{
    if (!b)
        return false; // unreadable values come first and are equal among themselves
    if (!a)
        return true;
    return *a < *b;
}
} // namespace

// Compares the dates and not their letters: as text, 1/2/2025 would come before 12/31/2024.
bool DateTextLess(const QString &a, const QString &b)
{
    auto read = [](const QString &t) -> std::optional<QDateTime> {
        const QDateTime d = ParseFullDate(t);
        return d.isValid() ? std::optional<QDateTime>(d) : std::nullopt;
    };
    return LessWithUnreadFirst(read(a), read(b));
}

// Compares by value, so "9" comes before "10"; an empty or unreadable text comes before both.
bool NumberTextLess(const QString &a, const QString &b)
{
    auto read = [](const QString &t) -> std::optional<qlonglong> {
        bool ok = false;
        const qlonglong v = t.trimmed().toLongLong(&ok);
        return ok ? std::optional<qlonglong>(v) : std::nullopt;
    };
    return LessWithUnreadFirst(read(a), read(b));
}

bool TextLess(const QString &a, const QString &b)
{
    return QString::localeAwareCompare(a.toLower(), b.toLower()) < 0;
}

// --- The reminder.

std::optional<QDateTime> ClockAlarmTime(const QString &timeText, const QDateTime &now)
{
    const QString t = timeText.trimmed();
    QTime time;
    // The forms with AM or PM come first, then the 24-hour ones, so "7:30 PM" and "19:30" mean the
    // same time.
    for (const char *format : { "h:mm:ss AP", "h:mm AP", "H:mm:ss", "H:mm" }) {
        time = C().toTime(t, QLatin1String(format));
        if (time.isValid())
            break;
    }
    if (!time.isValid())
        return std::nullopt;
    // A time that has already passed today means tomorrow: "8:00 AM" entered at 9:00 rings the
    // next morning. A time equal to the present one stays today.
    const QDate day = now.time() > time ? now.date().addDays(1) : now.date();
    return QDateTime(day, time, now.timeSpec());
}

std::optional<QDateTime> MinutesAlarmTime(const QString &minutesText, const QDateTime &now)
{
    bool ok = false;
    const int minutes = minutesText.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    // Widened before multiplying, because a large number of minutes times 60 can exceed an int.
    return now.addSecs(qint64(minutes) * 60);
}

bool AlarmTimeValid(const std::optional<QDateTime> &when, const QDateTime &now)
{
    // The alarm must lie less than one day ahead; exactly one day is refused, and so is a missing
    // time.
    return when && when->isValid() && *when < now.addDays(1);
}

QString FixMinutesFromNow(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return QStringLiteral("30");
    if (v > 300)
        return QStringLiteral("300");
    if (v <= 0)
        return QStringLiteral("1");
    // Numbers from 1 to 300 come back as typed. Above that the text becomes 300, at zero or below
    // 1, and an unreadable text 30.
    return text;
}

QString StepMinutesFromNow(const QString &text, bool up)
{
    bool ok = false;
    int v = text.trimmed().toInt(&ok);
    if (!ok)
        v = 30;
    // Steps wrap round at the ends: up from 300 gives 1, and down from 1 gives 300. An unreadable
    // text counts as 30 and so gives 31 or 29.
    if (up)
        return QString::number(v >= 300 ? 1 : v + 1);
    return QString::number(v <= 1 ? 300 : v - 1);
}

QString StepSnooze(const QString &text, bool up)
{
    const QString t = text.trimmed();
    bool ok = false;
    // An empty text counts as 5 and is stepped to 6 or 4, while an unreadable one becomes 5
    // without a step. The range wraps round between 1 and 60.
    int v = t.isEmpty() ? 5 : t.toInt(&ok);
    if (!t.isEmpty() && !ok)
        return QStringLiteral("5");
    if (up)
        return QString::number(v >= 60 ? 1 : v + 1);
    return QString::number(v <= 1 ? 60 : v - 1);
}

int SnoozeMinutes(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // Zero, negative and unreadable texts give 5 minutes, and anything above 60 gives 60.
    return ok && v > 0 ? std::min(v, 60) : 5;
}

QString RemainingText(qint64 msecs)
{
    // Fractions of a second are cut off and a time already past shows as 00:00:00. 3725999 ms are
    // 3725 seconds and show as 01:02:05.
    const qint64 seconds = std::max<qint64>(0, msecs / 1000);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace NewsRules
