/*
 * Turns the probe's JSON reports into the plain structs the program works with, cutting texts and
 * dropping overlong addresses on the way. The two snapshot parsers walk the report's documents and
 * the lists inside them, while pointerFromJson reads a single element; all three go through the
 * same small helpers. Those rely on Qt's JSON conversions, which give an empty or default value
 * for a missing or wrongly typed member, so a malformed report yields sparse structs instead of an
 * error. No state is kept between calls.
 */
#include "webdocument.h"

#include <QJsonArray>

using namespace WebDocument;

namespace {

// A text of a report, cut at `limit` characters.
QString str(const QJsonObject &o, const char *key, qsizetype limit)
{
    // A missing member or one that is not a string reads as an empty text.
    QString text = o.value(QLatin1String(key)).toString();
    if (text.size() > limit)
        text.truncate(qMax<qsizetype>(limit, 0));
    return text;
}

// For short fields such as tags and types, which share the one limit of 1,000 characters.
QString name(const QJsonObject &o, const char *key)
{
    return str(o, key, kNameLimit);
}

// An address of a report; one longer than the engine's longest is no address.
QString address(const QJsonObject &o, const char *key)
{
    const QString text = o.value(QLatin1String(key)).toString();
    // An address of exactly 2,097,152 characters is kept whole; one more character and the result
    // is empty.
    return text.size() > kAddressLimit ? QString() : text;
}

// A list of texts of a report: at most `count` of them, each cut at `limit`.
QStringList names(const QJsonObject &o, const char *key, qsizetype count)
{
    QStringList list;
    const QJsonArray a = o.value(QLatin1String(key)).toArray();
    // The first entries win: of 12 ancestor tags with a count of 8, the 8 nearest remain, as the
    // lists run nearest first. An entry that is not a string stays as an empty text, so later ones
    // keep their positions.
    for (qsizetype i = 0; i < a.size() && i < count; ++i) {
        QString text = a.at(i).toString();
        text.truncate(kNameLimit);
        list << text;
    }
    return list;
}

// QJsonValue::toInt accepts whole numbers only, so 12.5 gives 0, just as a missing member does.
int num(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toInt();
}

// An element reported without a reference gets an empty id, for which isNull is true.
TElementRef ref(const QJsonObject &o)
{
    return TElementRef { name(o, "ref") };
}

// An entry that is not an object becomes an empty one instead of being skipped. The list thus
// keeps the report's length and order, which the `parent` indexes of the documents depend on.
QList<QJsonObject> objects(const QJsonObject &o, const char *key)
{
    QList<QJsonObject> list;
    const QJsonArray a = o.value(QLatin1String(key)).toArray();
    list.reserve(a.size());
    for (const QJsonValue &v : a)
        list << v.toObject();
    return list;
}

// Of `options` only the two text limits matter here; parts that were not asked for are simply
// absent from the report and stay empty.
TDocInfo docFromJson(const QJsonObject &o, const TSnapshotOptions &options)
{
    TDocInfo d;
    // The default must be -1: with 0, a document lacking this member would pass for a child of the
    // first one.
    d.parent = o.value(QLatin1String("parent")).toInt(-1);
    d.url = address(o, "url");
    d.frameTag = name(o, "frameTag");
    d.frameName = name(o, "frameName");
    d.crossOrigin = o.value(QLatin1String("crossOrigin")).toBool();
    d.title = str(o, "title", kTitleLimit);
    d.baseUrl = address(o, "baseUrl");
    d.readyState = name(o, "readyState");
    // Links, embeds, frames and feeds are filled by position, so the values must follow the field
    // order in the header. Swapping two texts would still compile.
    for (const QJsonObject &l : objects(o, "links"))
        d.links << TLinkInfo { address(l, "href"),
                               str(l, "text", kLinkTextLimit),
                               name(l, "target"),
                               name(l, "tag"),
                               name(l, "type"),
                               name(l, "rel"),
                               ref(l) };
    for (const QJsonObject &i : objects(o, "images")) {
        TImageInfo img;
        img.src = address(i, "src");
        img.alt = name(i, "alt");
        img.longDesc = address(i, "longDesc");
        img.width = num(i, "width");
        img.height = num(i, "height");
        img.naturalWidth = num(i, "naturalWidth");
        img.naturalHeight = num(i, "naturalHeight");
        img.enclosingHref = address(i, "enclosingHref");
        img.ref = ref(i);
        d.images << img;
    }
    for (const QJsonObject &e : objects(o, "embeds"))
        d.embeds << TEmbedInfo { name(e, "tag"),         address(e, "src"), name(e, "type"),  name(e, "classId"),
                                 address(e, "codeBase"), num(e, "width"),   num(e, "height"), ref(e) };
    // A frame counts as visible unless the report says otherwise, matching the default in
    // TFrameInfo.
    for (const QJsonObject &f : objects(o, "frames"))
        d.frames << TFrameInfo { name(f, "tag"),
                                 name(f, "name"),
                                 address(f, "src"),
                                 QRect(num(f, "x"), num(f, "y"), num(f, "w"), num(f, "h")),
                                 f.value(QLatin1String("visible")).toBool(true),
                                 ref(f) };
    for (const QJsonObject &f : objects(o, "feeds"))
        d.feeds << TFeedInfo { address(f, "href"), str(f, "title", kTitleLimit), name(f, "type") };
    d.bodyText = str(o, "bodyText", options.textLimit);
    d.bodyMarkup = str(o, "bodyMarkup", options.markupLimit);
    // Both flags come from the report; a cut made by str above does not set them.
    d.textCapped = o.value(QLatin1String("textCapped")).toBool();
    d.markupCapped = o.value(QLatin1String("markupCapped")).toBool();
    d.selection = str(o, "selection", options.textLimit);
    // Without a focused element this object is empty, which leaves the tag empty and so means that
    // nothing has the focus.
    const QJsonObject f = o.value(QLatin1String("focused")).toObject();
    d.focused.tag = name(f, "tag");
    d.focused.type = name(f, "type");
    d.focused.value = str(f, "value", kInnerTextLimit);
    d.focused.innerText = str(f, "innerText", kInnerTextLimit);
    d.focused.outerText = str(f, "outerText", kInnerTextLimit);
    d.focused.href = address(f, "href");
    d.focused.onClick = str(f, "onClick", kScriptLimit);
    d.focused.onKeyPress = str(f, "onKeyPress", kScriptLimit);
    d.focused.editable = f.value(QLatin1String("editable")).toBool();
    d.focused.ref = ref(f);
    d.scrollHeight = num(o, "scrollHeight");
    d.scrollWidth = num(o, "scrollWidth");
    d.scrollTop = num(o, "scrollTop");
    d.scrollLeft = num(o, "scrollLeft");
    return d;
}

} // namespace

// Links come in document order, the top document's first, with duplicates kept. The result no
// longer tells which document a link belongs to.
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

// `ok` is set without looking at the report, so call this only once the probe has answered. An
// empty object gives a snapshot that is ok but incomplete, with no documents, and top() is then
// null.
TDocSnapshot TDocSnapshot::fromJson(const QJsonObject &o, const TSnapshotOptions &options)
{
    TDocSnapshot s;
    s.ok = true;
    s.complete = o.value(QLatin1String("complete")).toBool();
    for (const QJsonObject &d : objects(o, "docs"))
        s.docs << docFromJson(d, options);
    return s;
}

namespace WebDocument {

// `stampMs` is not read from the report and stays 0 for the caller to fill.
TPointerInfo pointerFromJson(const QJsonObject &o)
{
    TPointerInfo p;
    // A report without a tag describes no element, so the default result goes back with `valid`
    // false.
    if (o.isEmpty() || name(o, "tag").isEmpty())
        return p;
    p.valid = true;
    p.pos = QPoint(num(o, "x"), num(o, "y"));
    p.tag = name(o, "tag");
    p.href = address(o, "href");
    p.anchorHref = address(o, "anchorHref");
    p.anchorTarget = name(o, "anchorTarget");
    p.emptyLink = o.value(QLatin1String("emptyLink")).toBool();
    p.imageSrc = address(o, "imageSrc");
    p.cursor = name(o, "cursor");
    p.cursors = names(o, "cursors", kAncestorLimit);
    p.ancestorTags = names(o, "ancestorTags", kAncestorLimit);
    p.outerHtml = str(o, "outerHtml", kOuterHtmlLimit);
    p.parentOuterHtml = str(o, "parentOuterHtml", kOuterHtmlLimit);
    p.onClick = str(o, "onClick", kScriptLimit);
    p.documentUrl = address(o, "documentUrl");
    p.documentTitle = str(o, "documentTitle", kTitleLimit);
    const QList<QJsonObject> hops = objects(o, "frames");
    // Hops run from the outermost inwards, so past 64 it is the innermost ones that are left out.
    for (qsizetype i = 0; i < hops.size() && i < kFrameHopLimit; ++i)
        p.frames << TFrameHop { name(hops[i], "tag"), name(hops[i], "name"), address(hops[i], "src"),
                                address(hops[i], "url") };
    p.editable = o.value(QLatin1String("editable")).toBool();
    p.editableHasContent = o.value(QLatin1String("editableHasContent")).toBool();
    p.codeBase = address(o, "codeBase");
    p.frameSrc = address(o, "frameSrc");
    p.ref = ref(o);
    return p;
}

// toHtmlEscaped leaves apostrophes alone, which would end an attribute value in single quotes.
// They are replaced afterwards, since the ampersand of their entity would otherwise be escaped
// again.
QString escapeHtml(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

} // namespace WebDocument

TAdFactsSnapshot TAdFactsSnapshot::fromJson(const QJsonObject &o)
{
    TAdFactsSnapshot s;
    // Here the report itself shows whether the probe answered: a `docs` array, even an empty one,
    // is enough. Without it `complete` is false too, whatever the report claims.
    s.ok = o.value(QLatin1String("docs")).isArray();
    s.complete = s.ok && o.value(QLatin1String("complete")).toBool();
    for (const QJsonObject &d : objects(o, "docs")) {
        TAdFactsDoc doc;
        doc.parent = d.value(QLatin1String("parent")).toInt(-1);
        doc.url = address(d, "url");
        // The same members are read for each tag; those that do not belong to an element's kind
        // are expected to be absent and stay empty.
        for (const QJsonObject &e : objects(d, "elements")) {
            TAdElementFacts f;
            f.tag = name(e, "tag");
            f.ref = ref(e);
            f.src = address(e, "src");
            f.text = str(e, "text", kElementTextLimit);
            f.htmlFor = name(e, "htmlFor");
            f.parentIsLink = e.value(QLatin1String("parentIsLink")).toBool();
            f.parentLink = address(e, "parentLink");
            f.gifOfKnownSize = e.value(QLatin1String("gifOfKnownSize")).toBool();
            f.hasFrameDocument = e.value(QLatin1String("hasFrameDocument")).toBool();
            f.frameDocumentUrl = address(e, "frameDocumentUrl");
            f.frameMarkupHead = str(e, "frameMarkupHead", kMarkupHeadLimit);
            f.classId = name(e, "classId");
            f.baseAddress = address(e, "baseAddress");
            f.movie = address(e, "movie");
            f.name = name(e, "name");
            f.altHtml = str(e, "altHtml", kElementTextLimit);
            f.outerHtml = str(e, "outerHtml", kOuterHtmlLimit);
            doc.elements << f;
        }
        // A document without elements is added as well, since leaving it out would shift the
        // indexes that `parent` refers to.
        s.docs << doc;
    }
    return s;
}
