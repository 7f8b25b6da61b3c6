/*
 * Turns the profile's single cookies into named entries, and holds the rules for exempting,
 * showing and sorting them. GroupCookieEntries gathers cookies under the name that SourceNameFor
 * builds; the other functions take that name apart again, so its form, with "@" before the host
 * and "/" at the end, must stay in step with them. The exempted list is read and written here too,
 * as lines of text. Nothing is kept between calls.
 */
#include "cookierules.h"

#include "platform/atomicfile.h"

#include <QLocale>

namespace CookieRules {

QString SourceNameFor(const QNetworkCookie &cookie, const QString &userName)
{
    QString host = cookie.domain().trimmed();
    while (host.startsWith(QLatin1Char('.')))
        host.remove(0, 1);
    QString path = cookie.path().trimmed();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!path.isEmpty() && !path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    return QStringLiteral("Cookie:") + userName + QLatin1Char('@') + host.toLower() + path + QLatin1Char('/');
}

QList<TCookieEntry> GroupCookieEntries(const QList<QNetworkCookie> &cookies, const QString &userName)
{
    QList<TCookieEntry> entries;
    for (const QNetworkCookie &cookie : cookies) {
        const QString name = SourceNameFor(cookie, userName);
        TCookieEntry *entry = nullptr;
        for (TCookieEntry &known : entries) {
            if (known.sSourceName == name) {
                entry = &known;
                break;
            }
        }
        if (!entry) {
            entries.append(TCookieEntry { name, QDateTime(), {} });
            // The pointer is used only until the next append, which may move the list's elements.
            entry = &entries.last();
        }
        entry->Cookies.append(cookie);
        // The entry shows the latest expiry among its cookies. Session cookies do not count, so
        // the date stays invalid only when no cookie has one.
        if (!cookie.isSessionCookie() && cookie.expirationDate().isValid() &&
            (!entry->dtExpires.isValid() || cookie.expirationDate() > entry->dtExpires))
            entry->dtExpires = cookie.expirationDate();
    }
    return entries;
}

QString CookieExemptionKey(const QString &sourceName)
{
    const qsizetype at = sourceName.indexOf(QLatin1Char('@'));
    QString key = sourceName.mid(at + 1).trimmed();
    key.chop(1);
    return key.toUpper();
}

bool ExemptedLineMatches(const QString &line, const QString &key)
{
    const QString wanted = line.trimmed().toUpper();
    // A blank line matches nothing, and the whole key must be equal; part of it is not enough.
    return !wanted.isEmpty() && wanted == key;
}

bool IsExempted(const QString &sourceName, const QStringList &exemptedLines)
{
    const QString key = CookieExemptionKey(sourceName);
    for (const QString &line : exemptedLines) {
        if (ExemptedLineMatches(line, key))
            return true;
    }
    return false;
}

QString RowCaption(const QString &sourceName)
{
    const qsizetype at = sourceName.indexOf(QLatin1Char('@'));
    QString caption = sourceName.mid(at + 1).left(260);
    // The cut to 260 characters may already have removed the closing slash, hence the test.
    if (caption.endsWith(QLatin1Char('/')))
        caption.chop(1);
    return caption;
}

QString ExemptedLineForCaption(const QString &caption)
{
    const qsizetype slash = caption.indexOf(QLatin1Char('/'));
    return slash >= 0 ? caption.left(slash) : caption;
}

QString ExpiryText(const QDateTime &expires)
{
    if (!expires.isValid())
        return QStringLiteral("(end of session)");
    const QDateTime local = expires.toLocalTime();
    const int year = local.date().year();
    if (year < 1980 || year > 2107)
        return QStringLiteral("01/01/80 12:00:00 AM");
    const QLocale locale = QLocale::system();
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
        locale.toString(local.time(), QLocale::LongFormat);
}

QStringList ReadExemptedList(const QString &path, bool *ok)
{
    bool exists = false;
    bool readOk = true;
    const QByteArray bytes = readWholeFile(path, &exists, &readOk);
    if (ok)
        *ok = readOk;
    if (!exists || !readOk || bytes.isEmpty())
        return {};
    QString text = QString::fromUtf8(bytes);
    // Pairs go first; otherwise each "\r\n" would turn into two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Saving ends every line with a line break, so one is dropped here to avoid an extra empty
    // line at the end.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

bool SaveExemptedList(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return writeFileAtomically(path, bytes, LinkAtTarget::ReplaceLink);
}

int CompareRows(int sortCode, const TRowKey &a, const TRowKey &b)
{
    int result = 0;
    switch (qAbs(sortCode)) {
    case 1:
        result = QString::compare(a.sCaption, b.sCaption, Qt::CaseSensitive);
        break;
    case 4: {
        // A session entry has no expiry time: it comes before every dated one.
        const qint64 ta = a.dtExpires.isValid() ? a.dtExpires.toMSecsSinceEpoch() : LLONG_MIN;
        const qint64 tb = b.dtExpires.isValid() ? b.dtExpires.toMSecsSinceEpoch() : LLONG_MIN;
        result = ta < tb ? -1 : (ta > tb ? 1 : 0);
        break;
    }
    default:
        result = 0;
    }
    result = result < 0 ? -1 : (result > 0 ? 1 : 0);
    // Turning the sign round leaves equal rows equal. In reverse order the session entries come
    // last.
    return sortCode < 0 ? -result : result;
}

int NextSortCode(int currentCode, int clickedColumnNumber)
{
    // The added one keeps column 0 from giving code 0, which has no negative. Clicking column
    // number 3 repeatedly gives 4, -4, 4.
    const int code = clickedColumnNumber + 1;
    return qAbs(currentCode) == code ? -currentCode : code;
}

} // namespace CookieRules
