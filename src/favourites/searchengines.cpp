/*
 * Turns search text into request addresses with header lines, and works out what a search does to
 * the history list. The functions hold no state of their own: results come back as values, and
 * only the pending look-ups are changed in place. An engine's file text passes through
 * DefinitionLines and ParseEngineDefinition into a slot that EngineRequest combines with a term. A
 * pending look-up is taken first, and its kind and term then go to FixedLookupRequest. Both
 * request paths escape the term through encodeKeepingBlanks, so they differ only in what a blank
 * becomes.
 */
#include "searchengines.h"

#include <QUrl>

namespace SearchEngines {

namespace {

const QLatin1String kLineEnd("\r\n");

QString headerLines(std::initializer_list<QString> lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + kLineEnd;
    return text;
}

// Percent-encodes the term as UTF-8, leaving letters, digits and "-._~" (and the blank, which
// the caller replaces).
QString encodeKeepingBlanks(const QString &term)
{
    // The second argument lists characters to leave alone. The encoded result is pure ASCII, so
    // reading it as Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(term, QByteArrayLiteral(" ")));
}

const QString kAcceptLanguage = QStringLiteral("Accept-Language: en-us");
const QString kAcceptEncoding = QStringLiteral("Accept-Encoding: gzip, deflate");

} // namespace

QStringList DefinitionLines(const QByteArray &fileText)
{
    QString text = QString::fromUtf8(fileText);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting "a\n" gives "a" and "", and empty text gives one empty string, so an empty file
    // ends as an empty list. Only one trailing entry goes; earlier blank lines keep their place
    // because the first three lines count by position.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TSearchEngine ParseEngineDefinition(const QStringList &lines)
{
    TSearchEngine e;
    // value() yields an empty string past the end of the list, so a short file needs no length
    // check.
    e.sSearchPrefix = lines.value(0);
    e.sSearchSuffix = lines.value(1);
    e.sSearchSpaceMode = lines.value(2);
    for (qsizetype i = 3; i < lines.size(); ++i)
        e.sSearchHeaders += lines[i].trimmed() + kLineEnd;
    return e;
}

QString EscapeSearchTerm(const QString &term, const QString &spaceMode, const QString &prefix)
{
    QString blank = QStringLiteral("%20");
    if (spaceMode == QLatin1String("HP"))
        blank = QStringLiteral("-");
    else if (spaceMode == QLatin1String("PL")) {
        const bool quoted = term.contains(QLatin1Char('"'));
        if (!quoted || prefix.toUpper().contains(QLatin1String(kMicroblogMarker)))
            blank = QStringLiteral("+");
    }
    // Encoding has to come before the blanks are replaced: the other way round, an inserted "%20"
    // would turn into "%2520" and an inserted "+" into "%2B". In "PL" mode "a+b c" becomes
    // "a%2Bb+c", which keeps a typed plus distinct from a blank.
    return encodeKeepingBlanks(term).replace(QLatin1Char(' '), blank);
}

std::optional<TPendingTake> TakePendingLookup(TPendingLookups &pending)
{
    for (int i = 0; i < kLookupCount; ++i) {
        const QString term = pending.terms[i].trimmed();
        if (term.isEmpty())
            continue;
        // Cleared only after the term has been copied out, so the same look-up is not taken twice.
        // Returning here leaves later kinds pending.
        pending.terms[i].clear();
        return TPendingTake { static_cast<TLookup>(i), term };
    }
    return std::nullopt;
}

TRequest FixedLookupRequest(TLookup kind, const QString &term)
{
    // Query values: every blank "%20" except where the service reads "+" as its blank.
    const QString q = EscapeSearchTerm(term, QStringLiteral("NP"), QString());
    switch (kind) {
    case TLookup::Picture:
        return { QStringLiteral("https://www.google.com/images?gbv=2&hl=en&q=") + q +
                     QStringLiteral("&btnG=Search+Images"),
                 headerLines({ QStringLiteral("Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
                                              "application/msword, application/vnd.ms-excel, "
                                              "application/x-shockwave-flash, */*"),
                               QStringLiteral("Referer: https://www.google.com/imghp?hl=en&tab=wi"),
                               kAcceptLanguage, kAcceptEncoding }) };
    case TLookup::Web:
        return { QStringLiteral("https://www.google.com/search?biw=&hl=en&q=") + q +
                     QStringLiteral("&btnG=Google+Search"),
                 headerLines({ QStringLiteral("Referer: https://www.google.com/"), kAcceptLanguage,
                               kAcceptEncoding }) };
    case TLookup::Dictionary:
        return { QStringLiteral("https://www.dictionary.com/search?q=") + q + QStringLiteral("&db=*"),
                 headerLines({ QStringLiteral("Referer: https://www.dictionary.com/"), kAcceptLanguage,
                               kAcceptEncoding }) };
    case TLookup::Map:
        return { QStringLiteral("https://maps.google.com/?q=") + q,
                 headerLines({ QStringLiteral("Referer: https://maps.google.com/"), kAcceptLanguage,
                               kAcceptEncoding }) };
    case TLookup::Encyclopedia:
        return { QStringLiteral("https://en.wikipedia.org/wiki/Special:Search?search=") +
                     encodeKeepingBlanks(term).replace(QLatin1Char(' '), QLatin1Char('+')) + QStringLiteral("&go=Go"),
                 headerLines({ QStringLiteral("Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
                                              "application/x-shockwave-flash, application/vnd.ms-excel, "
                                              "application/vnd.ms-powerpoint, application/msword, */*"),
                               QStringLiteral("Referer: https://en.wikipedia.org/wiki/Main_Page"), kAcceptLanguage,
                               kAcceptEncoding, QStringLiteral("Connection: Keep-Alive") }) };
    }
    // Reached only by a value outside the enumerators; address and headers are then empty.
    return {};
}

TRequest EngineRequest(const TSearchEngine &engine, const QString &term)
{
    return { engine.sSearchPrefix + EscapeSearchTerm(term.trimmed(), engine.sSearchSpaceMode, engine.sSearchPrefix) +
                 engine.sSearchSuffix,
             engine.sSearchHeaders };
}

THistoryUpdate EnterIntoHistory(const QStringList &fileLines, const QString &boxText, const QString &lastText)
{
    THistoryUpdate u;
    u.lastText = lastText;
    const QString t = boxText.trimmed();
    // The early return leaves both lists empty and selected at -1, so they are meaningful only
    // when changed is true.
    if (t.isEmpty() || t == lastText || t == QLatin1String(kFindPrompt))
        return u;
    u.changed = true;
    u.lastText = t;
    u.fileLines = fileLines;
    u.items = QStringList { QString::fromLatin1(kClearHistoryItem) } + fileLines;
    // The search starts at the clear item, so typing its text selects index 0 and writes nothing.
    for (qsizetype i = 0; i < u.items.size(); ++i)
        if (u.items[i].compare(boxText, Qt::CaseInsensitive) == 0) {
            u.selected = int(i);
            return u;
        }
    // Index 1 keeps the clear item on top, so history line k stays at item k + 1. Entering "c"
    // into "a", "b" gives the file "c", "a", "b" and selects item 1.
    u.items.insert(1, boxText);
    u.fileLines.prepend(boxText);
    u.writeFile = true;
    u.selected = 1;
    return u;
}

} // namespace SearchEngines
