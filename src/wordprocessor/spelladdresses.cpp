/*
 * Splits a text into runs of address characters and keeps the runs that look like an address or a
 * path. Spans makes the list in one pass, and Inside then tests a single word against it.
 * Positions are UTF-16 offsets into the text given to Spans, so words must be measured in that
 * same text.
 */
#include "spelladdresses.h"

namespace SpellAddresses {

namespace {

bool IsAddressChar(QChar c)
{
    if (c.isLetterOrNumber())
        return true;
    // Marks such as "?", "=", "&" and "#" keep an address and its query in one run.
    switch (c.unicode()) {
    case u'-': case u'_': case u'\\': case u'.': case u':': case u'/': case u'~': case u'%':
    case u'*': case u'$': case u'[': case u']': case u'?': case u'!': case u'\'': case u'@':
    case u'=': case u'&': case u'#': case u'+':
        return true;
    default:
        return false;
    }
}

bool IsAddress(QStringView run)
{
    return run.startsWith(u'/') || run.contains(u'@') || run.contains(u"://") || run.contains(u":\\") ||
        run.startsWith(u"www.", Qt::CaseInsensitive);
}

} // namespace

QList<QPair<int, int>> Spans(const QString &text)
{
    QList<QPair<int, int>> spans;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!IsAddressChar(text.at(i))) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && IsAddressChar(text.at(i)))
            ++i;
        // A sentence's full stop or question mark after an address is not part of it.
        qsizetype end = i;
        while (end > start && QStringView(u".?!:").contains(text.at(end - 1)))
            --end;
        const QStringView run = QStringView(text).sliced(start, end - start);
        if (!run.isEmpty() && IsAddress(run))
            spans.append({ int(start), int(end - start) });
    }
    return spans;
}

bool Inside(const QList<QPair<int, int>> &spans, int start, int length)
{
    for (const auto &span : spans)
        if (start >= span.first && start + length <= span.first + span.second)
            return true;
    return false;
}

} // namespace SpellAddresses
