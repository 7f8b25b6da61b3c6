#include "webdocument.h"

#include <QJsonArray>

namespace {

QString str(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

int num(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toInt();
}

TElementRef ref(const QJsonObject &o)
{
    return TElementRef { str(o, "ref") };
}

QList<QJsonObject> objects(const QJsonObject &o, const char *key)
{
    QList<QJsonObject> list;
    const QJsonArray a = o.value(QLatin1String(key)).toArray();
    list.reserve(a.size());
    for (const QJsonValue &v : a)
        list << v.toObject();
    return list;
}

TDocInfo docFromJson(const QJsonObject &o)
{
    TDocInfo d;
    d.parent = o.value(QLatin1String("parent")).toInt(-1);
    d.url = str(o, "url");
    d.frameTag = str(o, "frameTag");
    d.frameName = str(o, "frameName");
    d.crossOrigin = o.value(QLatin1String("crossOrigin")).toBool();
    d.title = str(o, "title");
    d.baseUrl = str(o, "baseUrl");
    d.readyState = str(o, "readyState");
    for (const QJsonObject &l : objects(o, "links"))
        d.links << TLinkInfo { str(l, "href"), str(l, "text"), str(l, "target"), str(l, "tag"), str(l, "type"),
                               str(l, "rel"),  ref(l) };
    for (const QJsonObject &i : objects(o, "images")) {
        TImageInfo img;
        img.src = str(i, "src");
        img.alt = str(i, "alt");
        img.longDesc = str(i, "longDesc");
        img.width = num(i, "width");
        img.height = num(i, "height");
        img.naturalWidth = num(i, "naturalWidth");
        img.naturalHeight = num(i, "naturalHeight");
        img.enclosingHref = str(i, "enclosingHref");
        img.ref = ref(i);
        d.images << img;
    }
    for (const QJsonObject &e : objects(o, "embeds"))
        d.embeds << TEmbedInfo { str(e, "tag"),      str(e, "src"),   str(e, "type"),   str(e, "classId"),
                                 str(e, "codeBase"), num(e, "width"), num(e, "height"), ref(e) };
    for (const QJsonObject &f : objects(o, "frames"))
        d.frames << TFrameInfo { str(f, "tag"),
                                 str(f, "name"),
                                 str(f, "src"),
                                 QRect(num(f, "x"), num(f, "y"), num(f, "w"), num(f, "h")),
                                 f.value(QLatin1String("visible")).toBool(true),
                                 ref(f) };
    for (const QJsonObject &f : objects(o, "feeds"))
        d.feeds << TFeedInfo { str(f, "href"), str(f, "title"), str(f, "type") };
    d.bodyText = str(o, "bodyText");
    d.bodyMarkup = str(o, "bodyMarkup");
    d.textCapped = o.value(QLatin1String("textCapped")).toBool();
    d.markupCapped = o.value(QLatin1String("markupCapped")).toBool();
    d.selection = str(o, "selection");
    const QJsonObject f = o.value(QLatin1String("focused")).toObject();
    d.focused.tag = str(f, "tag");
    d.focused.type = str(f, "type");
    d.focused.value = str(f, "value");
    d.focused.innerText = str(f, "innerText");
    d.focused.outerText = str(f, "outerText");
    d.focused.href = str(f, "href");
    d.focused.onClick = str(f, "onClick");
    d.focused.onKeyPress = str(f, "onKeyPress");
    d.focused.editable = f.value(QLatin1String("editable")).toBool();
    d.focused.ref = ref(f);
    d.scrollHeight = num(o, "scrollHeight");
    d.scrollWidth = num(o, "scrollWidth");
    d.scrollTop = num(o, "scrollTop");
    d.scrollLeft = num(o, "scrollLeft");
    return d;
}

} // namespace

QList<TLinkInfo> TDocSnapshot::allLinks() const
{
    QList<TLinkInfo> all;
    for (const TDocInfo &d : docs)
        all += d.links;
    return all;
}

QList<TImageInfo> TDocSnapshot::allImages() const
{
    QList<TImageInfo> all;
    for (const TDocInfo &d : docs)
        all += d.images;
    return all;
}

TDocSnapshot TDocSnapshot::fromJson(const QJsonObject &o)
{
    TDocSnapshot s;
    s.ok = true;
    s.complete = o.value(QLatin1String("complete")).toBool();
    for (const QJsonObject &d : objects(o, "docs"))
        s.docs << docFromJson(d);
    return s;
}

namespace WebDocument {

TPointerInfo pointerFromJson(const QJsonObject &o)
{
    TPointerInfo p;
    if (o.isEmpty() || str(o, "tag").isEmpty())
        return p;
    p.valid = true;
    p.pos = QPoint(num(o, "x"), num(o, "y"));
    p.tag = str(o, "tag");
    p.href = str(o, "href");
    p.anchorHref = str(o, "anchorHref");
    p.anchorTarget = str(o, "anchorTarget");
    p.imageSrc = str(o, "imageSrc");
    p.cursor = str(o, "cursor");
    for (const QJsonValue &v : o.value(QLatin1String("cursors")).toArray())
        p.cursors << v.toString();
    for (const QJsonValue &v : o.value(QLatin1String("ancestorTags")).toArray())
        p.ancestorTags << v.toString();
    p.outerHtml = str(o, "outerHtml");
    p.onClick = str(o, "onClick");
    p.documentUrl = str(o, "documentUrl");
    p.documentTitle = str(o, "documentTitle");
    for (const QJsonObject &f : objects(o, "frames"))
        p.frames << TFrameHop { str(f, "tag"), str(f, "name"), str(f, "src"), str(f, "url") };
    p.editable = o.value(QLatin1String("editable")).toBool();
    p.ref = ref(o);
    return p;
}

QString escapeHtml(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

} // namespace WebDocument
