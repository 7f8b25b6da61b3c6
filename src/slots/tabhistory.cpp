/*
 * Packs one visited page into a single text line, takes such lines apart again, and moves them
 * between a back and a forward list. A line has fixed columns: two digits of trust level, a T or F
 * and a space, seven characters of icon index from index 4, date and time from 11, then the
 * address, "||" and the title. The readers cut by position, so a change to a field's width must be
 * made in writer and readers together. Both lists keep the nearest page first.
 */
#include "tabhistory.h"

#include "foundation/tabpanel.h"
#include "foundation/texthelpers.h"

#include <QLocale>

namespace TabHistory {

namespace {

// Skips letters, digits, spaces and quotes, so "dd.MM.yyyy" gives a full stop. Returning a single
// character keeps the line's columns in place.
QChar firstSeparator(const QString &format, QChar fallback)
{
    for (const QChar c : format)
        if (!c.isLetterOrNumber() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    return fallback;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The index of the "||" that ends the address, -1 when there is none.
qsizetype barsIndex(const QString &line)
{
    if (line.size() <= kUrlIndex)
        return -1;
    return line.indexOf(QLatin1String("||"), kUrlIndex);
}

// A field that is not a number, or that lies beyond the end of a short line, reads as 0.
int numberAt(const QString &line, int index, int width)
{
    bool ok = false;
    const int n = line.mid(index, width).trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

TSeparators LocaleSeparators()
{
    const QLocale locale = QLocale::system();
    TSeparators s;
    s.date = firstSeparator(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
    s.time = firstSeparator(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    return s;
}

// Gives 19 characters for a four-digit year: 00:05 is written as 12:05 am and 13:05 as 01:05 pm.
QString RecordingTime(const QDateTime &when, TSeparators separators)
{
    const QDate d = when.date();
    const QTime t = when.time();
    int hour = t.hour() % 12;
    if (hour == 0)
        hour = 12;
    return twoDigits(d.month()) + separators.date + twoDigits(d.day()) + separators.date +
        QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')) + QLatin1Char(' ') + twoDigits(hour) +
        separators.time + twoDigits(t.minute()) + QLatin1Char(' ') +
        (t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

// 42 becomes 0000042. An index of -1 becomes 00000-1, which IconIndexOfLine reads back as 0.
QString IconField(int iconIndex)
{
    return (QStringLiteral("0000000") + QString::number(iconIndex)).right(7);
}

QString TabDynamicHistoryRec(int trustLevel, bool rediZevu, int iconIndex, const QDateTime &when, const QString &url,
                             const QString &title, TSeparators separators)
{
    // Two characters whatever the level: a line keeps its address at character 31.
    const QString trust = (QStringLiteral("00") + QString::number(qBound(0, trustLevel, 99))).right(2);
    return trust + (rediZevu ? QStringLiteral("T ") : QStringLiteral("F ")) + IconField(iconIndex) +
        RecordingTime(when, separators) + url + QStringLiteral("||") + title;
}

QString TabDynamicHistoryRec(int trustLevel, bool rediZevu, int iconIndex, const QDateTime &when, const QString &url,
                             const QString &title)
{
    return TabDynamicHistoryRec(trustLevel, rediZevu, iconIndex, when, url, title, LocaleSeparators());
}

QString UrlOfLine(const QString &line)
{
    if (line.size() <= kUrlIndex)
        return {};
    const qsizetype bars = barsIndex(line);
    // Without the bars, the whole rest of the line counts as the address.
    return (bars < 0 ? line.mid(kUrlIndex) : line.mid(kUrlIndex, bars - kUrlIndex)).trimmed();
}

QString TitleOfLine(const QString &line)
{
    const qsizetype bars = barsIndex(line);
    return bars < 0 ? QString() : line.mid(bars + 2).trimmed();
}

QString LineWithTitle(const QString &line, const QString &title)
{
    const qsizetype bars = barsIndex(line);
    return bars < 0 ? line : line.left(bars + 2) + title;
}

int TrustLevelOfLine(const QString &line)
{
    return numberAt(line, 0, 2);
}

int IconIndexOfLine(const QString &line)
{
    return numberAt(line, 4, 7);
}

// The date and its space take 11 characters from index 11, so the clock starts at 22 and runs for
// eight, as in "01:05 pm".
QString ClockOfLine(const QString &line)
{
    return line.mid(22, 8);
}

// The second trim removes a space that the cut at 70 may leave at the end.
QString HintTitle(const QString &title)
{
    return ReplacePipesWithHyphens(title.trimmed().left(70).trimmed());
}

QString BackHint(const QString &title)
{
    return QStringLiteral("Back to ") + HintTitle(title) +
        QStringLiteral("     (Ctrl+Click goes to first)     Alt+Left");
}

QString ForwardHint(const QString &title)
{
    return QStringLiteral("Forward to ") + HintTitle(title) +
        QStringLiteral("     (Ctrl+Click goes to last)     Alt+Right");
}

void RecordLine(bool backList, QStringList &back, QStringList &forward, const QString &line)
{
    QStringList &to = backList ? back : forward;
    QStringList &from = backList ? forward : back;
    to.prepend(line);
    if (!from.isEmpty())
        from.removeFirst();
}

// Returns the line to go to, or an empty string with both lists untouched when there are too few
// entries. Going back 3 from X with back list A, B, C puts X, then A, then B at the head of the
// forward list, giving B, A, X, and returns C. The returned line is then in neither list.
QString StepThroughLists(bool back, int steps, QStringList &backList, QStringList &forwardList,
                         const QString &currentLine)
{
    QStringList &from = back ? backList : forwardList;
    QStringList &to = back ? forwardList : backList;
    if (steps < 1 || from.size() < steps)
        return QString();
    if (!currentLine.isEmpty())
        to.prepend(currentLine);
    for (int i = 0; i < steps - 1; ++i)
        to.prepend(from.takeFirst());
    return from.takeFirst();
}

// Only titles are compared, not addresses: if the head has the title just left, it alone is
// dropped and the rest stays reachable.
TForwardPrune PruneForwardAfterLeaving(QStringList &forward, const QString &leftCaption)
{
    if (forward.isEmpty())
        return TForwardPrune::Untouched;
    if (TitleOfLine(forward.first()) != leftCaption.trimmed()) {
        forward.clear();
        return TForwardPrune::Emptied;
    }
    forward.removeFirst();
    return TForwardPrune::DroppedHead;
}

namespace {

// A page title as a list box shows it: the in-page highlight anchor cut off. (The list boxes
// draw their text as it is, so ampersands stay single.)
QString listTitle(const QString &title)
{
    const qsizetype tag = title.indexOf(QLatin1String("#CorvalTextTag"));
    return tag >= 0 ? title.left(tag) : title;
}

} // namespace

QString BackFwdListItemText(const QString &line)
{
    QString title = TitleOfLine(line);
    if (title.size() > 60)
        title = title.left(60) + QStringLiteral("...");
    // The 600 spaces push the address far to the right of the title while keeping it in the item's
    // text.
    return listTitle(title) + QString(600, QLatin1Char(' ')) + QStringLiteral(" - URL: ") + UrlOfLine(line);
}

// A level that cannot be read counts as 0 and so gets picture 2.
int BackFwdListPicture(const QString &line)
{
    switch (TrustLevelOfLine(line)) {
    case 5:
        return 0;
    case 3:
        return 1;
    default:
        return 2;
    }
}

QString PageListItemText(const QString &line)
{
    const int level = TrustLevelOfLine(line);
    // Levels other than 5 and 3 share the name of level 1, so a 4 is shown like a 1.
    const QString name = TabPanelModel::TrustLevelName(level == 5 || level == 3 ? level : 1);
    return ClockOfLine(line) + QStringLiteral(" - (") + name + QStringLiteral(") - ") + listTitle(TitleOfLine(line)) +
        QStringLiteral(" - URL: ") + UrlOfLine(line);
}

} // namespace TabHistory
