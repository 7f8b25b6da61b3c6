#include "webpagefacts.h"

#include "webdocument.h"

#include <QJsonObject>

namespace {

QString capped(const QJsonObject &o, const char *key, qsizetype limit)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString().left(limit) : QString();
}

qint64 wholeNumber(const QJsonObject &o, const char *key)
{
    const double d = o.value(QLatin1String(key)).toDouble();
    // Sizes and dates of a real document, nothing a page could make absurd.
    return d >= 1 && d < 9.0e15 ? qint64(d) : 0;
}

} // namespace

TPageDocFacts TPageDocFacts::fromJson(const QJsonValue &v)
{
    TPageDocFacts f;
    const QJsonObject o = v.toObject();
    if (!o.value(QLatin1String("found")).toBool())
        return f;
    f.found = true;
    const QString url = o.value(QLatin1String("url")).toString();
    f.url = url.size() > WebDocument::kAddressLimit ? QString() : url;
    f.title = capped(o, "title", WebDocument::kTitleLimit);
    f.contentType = capped(o, "type", WebDocument::kNameLimit);
    f.bytes = wholeNumber(o, "bytes");
    f.modifiedMs = wholeNumber(o, "modified");
    return f;
}

TSelectionMarkup TSelectionMarkup::fromJson(const QJsonValue &v)
{
    TSelectionMarkup m;
    const QJsonObject o = v.toObject();
    if (!o.value(QLatin1String("found")).toBool())
        return m;
    m.found = true;
    // A markup that does not fit is not cut (a cut one would not be the selection): it goes.
    const QString html = o.value(QLatin1String("html")).toString();
    m.html = html.size() > kLimit ? QString() : html;
    m.text = capped(o, "text", kLimit);
    return m;
}
