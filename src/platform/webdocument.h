#pragma once

#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// What the page probe reports about documents. The probe is one script of ours that runs in an
// isolated world in every frame of a page; pages cannot see or change it. Frames of the same
// origin as their parent are read directly, cross-origin frames answer through messages to
// their parent, so every frame of a page is covered. A frame that cannot answer within the
// wait (still loading, or showing an engine page where the probe does not run) is listed
// with its address and no content, and the snapshot is marked incomplete. All texts and
// addresses are as the page gives them, never interpreted; addresses are absolute.
//
// Every text is bounded (the limits below): longer texts are cut, and an address longer than
// the engine's longest is left out (empty), since a cut one would name another place. The
// probe cuts at the same bounds; the parsers here cut again, so that no report, however it was
// made, hands the program more.

// An element that the probe has reported and can act on later. Empty when none.
struct TElementRef
{
    QString id;
    bool isNull() const { return id.isEmpty(); }
    bool operator==(const TElementRef &o) const { return id == o.id; }
};

// A frame between the top document and an element, outermost first.
struct TFrameHop
{
    QString tag; // "IFRAME" or "FRAME"
    QString name;
    QString src; // the frame element's address
    QString url; // the address of the document inside it
};

// The element of the user's last click or key press in one document of a page, as the page last
// reported it (a frame element when the user last acted inside that frame).
struct TUserActionReport
{
    QString tag; // upper case; empty when the user has not acted in the document
    QString outerHtml; // capped
    int frames = 0; // the frame elements the document holds
};

// The element at a point of the page (or under the pointer).
struct TPointerInfo
{
    bool valid = false;
    QPoint pos; // in the browser's coordinates
    QString tag; // upper case
    QString href; // the element's own link: A, AREA or LINK with a non-blank href
    QString anchorHref; // the nearest A with a non-blank href among the 8 nearest ancestors
    QString anchorTarget;
    // The element is (or lies in) a link whose href is empty: it names no address, whatever the
    // engine's status text makes of it (the page's own address).
    bool emptyLink = false;
    QString imageSrc; // an IMG's address
    QString cursor; // computed cursor style of the element
    QStringList cursors; // of the element and its 3 nearest ancestors, nearest first
    QStringList ancestorTags; // up to 8 ancestors, nearest first, upper case
    QString outerHtml; // capped
    // The parent element's outer HTML, capped; given only when the element's own HTML (its
    // first 1,000 characters) names no link, address or onclick script, as the real-domain
    // strip then reads the parent instead. Its tag is ancestorTags' first.
    QString parentOuterHtml;
    QString onClick; // the element's onclick attribute text, capped
    QString documentUrl; // the document that holds the element
    QString documentTitle;
    QList<TFrameHop> frames; // empty for the top document
    bool editable = false;
    bool editableHasContent = false; // a content-editable element whose markup is not blank
    QString codeBase; // an OBJECT's codebase attribute
    QString frameSrc; // a FRAME's or IFRAME's own address (its document did not answer)
    TElementRef ref;
    qint64 stampMs = 0; // when the page reported it (monotonic clock of this process)
};

struct TLinkInfo
{
    QString href;
    QString text; // capped
    QString target;
    QString tag; // "A" or "AREA"
    QString type;
    QString rel;
    TElementRef ref;
};

struct TImageInfo
{
    QString src;
    QString alt;
    QString longDesc;
    int width = 0;
    int height = 0;
    int naturalWidth = 0;
    int naturalHeight = 0;
    QString enclosingHref; // the link it sits in, if any
    TElementRef ref;
};

struct TEmbedInfo
{
    QString tag; // "EMBED" or "OBJECT"
    QString src; // src or data
    QString type;
    QString classId;
    QString codeBase;
    int width = 0;
    int height = 0;
    TElementRef ref;
};

struct TFrameInfo
{
    QString tag; // "IFRAME" or "FRAME"
    QString name;
    QString src;
    QRect rect; // in its document's viewport
    bool visible = true;
    TElementRef ref;
};

struct TFeedInfo
{
    QString href;
    QString title;
    QString type;
};

struct TFocusedInfo
{
    QString tag; // empty when nothing has the focus
    QString type;
    QString value;
    QString innerText;
    QString outerText;
    QString href;
    QString onClick;
    QString onKeyPress;
    bool editable = false;
    TElementRef ref;
};

// One document of a page: the top one or a frame's.
struct TDocInfo
{
    int parent = -1; // index of the parent document, -1 for the top document
    QString url;
    QString frameTag; // the frame element holding it; empty for the top document
    QString frameName;
    bool crossOrigin = false; // of another origin than its parent; answered by message
    QString title;
    QString baseUrl;
    QString readyState; // "loading", "interactive" or "complete"
    QList<TLinkInfo> links;
    QList<TImageInfo> images;
    QList<TEmbedInfo> embeds;
    QList<TFrameInfo> frames;
    QList<TFeedInfo> feeds;
    QString bodyText; // capped
    QString bodyMarkup; // capped
    bool textCapped = false;
    bool markupCapped = false;
    QString selection;
    TFocusedInfo focused;
    int scrollHeight = 0;
    int scrollWidth = 0;
    int scrollTop = 0;
    int scrollLeft = 0;
};

// What a snapshot query asks for.
struct TSnapshotOptions
{
    enum Part {
        Links = 0x1,
        Images = 0x2,
        Embeds = 0x4,
        Frames = 0x8,
        Feeds = 0x10,
        Text = 0x20,
        Markup = 0x40,
        Selection = 0x80,
        Focus = 0x100,
        Metrics = 0x200,
        All = 0x3FF,
    };
    int parts = All;
    int textLimit = 200000; // characters of body text (and of the selection) per document
    int markupLimit = 200000; // characters of markup per document
    bool includeFrames = true; // also the documents of frames
};

// A snapshot of a page: its documents, the top one first.
struct TDocSnapshot
{
    bool ok = false; // the probe answered
    bool complete = false; // every frame answered in time
    QList<TDocInfo> docs;

    const TDocInfo *top() const { return docs.isEmpty() ? nullptr : &docs.first(); }
    QList<TLinkInfo> allLinks() const;
    QList<TImageInfo> allImages() const;

    // Body texts, markups and selections are cut at the limits of `options`.
    static TDocSnapshot fromJson(const QJsonObject &o, const TSnapshotOptions &options = {});
};

// --- What the ad blocker reads of a page: the elements of one tag name in every document.
// One element: its reference and the facts its kind has (the others stay empty).
struct TAdElementFacts
{
    QString tag; // "SCRIPT", "OBJECT", "EMBED", "IMG" or "IFRAME"
    TElementRef ref;
    QString src; // SCRIPT, EMBED: the source address; IMG: the absolute address
    QString text; // SCRIPT: the script text (kElementTextLimit)
    QString htmlFor; // SCRIPT: the "for" attribute
    bool parentIsLink = false; // IMG: the parent element is an A element
    QString parentLink; // IMG: that link's address
    bool gifOfKnownSize = false; // IMG: a loaded GIF picture
    bool hasFrameDocument = false; // IFRAME: the frame holds (or is loading) a document
    QString frameDocumentUrl; // IFRAME: its address
    QString frameMarkupHead; // IFRAME: the start of its markup (kMarkupHeadLimit)
    QString classId; // OBJECT
    QString baseAddress; // OBJECT: the data address, else the code base
    QString movie; // OBJECT: its movie parameter, else its data address
    QString name; // OBJECT
    QString altHtml; // OBJECT: its fallback markup besides the parameters (kElementTextLimit)
    QString outerHtml; // capped (kOuterHtmlLimit)
};

struct TAdFactsDoc
{
    int parent = -1; // index of the parent document, -1 for the top document
    QString url;
    QList<TAdElementFacts> elements;
};

struct TAdFactsSnapshot
{
    bool ok = false; // the probe answered
    bool complete = false; // every frame answered in time
    QList<TAdFactsDoc> docs;
    static TAdFactsSnapshot fromJson(const QJsonObject &o);
};
// --- end of the ad blocker's block.

namespace WebDocument {
// The bounds of the probe's reports, in characters (platform/webscripts/probe.js has the same).
constexpr qsizetype kOuterHtmlLimit = 10000; // an element's outer markup (2000 while hovering)
constexpr qsizetype kLinkTextLimit = 300;
constexpr qsizetype kInnerTextLimit = 2000; // a focused element's text and value
constexpr qsizetype kScriptLimit = 2000; // an element's onclick and onkeypress scripts
constexpr qsizetype kTitleLimit = 4096;
constexpr qsizetype kNameLimit = 1000; // tag and frame names, targets, types, cursors, alternative texts
constexpr qsizetype kAddressLimit = 2 * 1024 * 1024; // the engine's longest address
constexpr qsizetype kFrameHopLimit = 64; // frames between the top document and an element
constexpr qsizetype kAncestorLimit = 8; // ancestor tags (and cursors) of an element
constexpr qsizetype kElementTextLimit = 10000; // a script's text, an object's fallback markup
constexpr qsizetype kMarkupHeadLimit = 5000; // the start of a frame document's markup

TPointerInfo pointerFromJson(const QJsonObject &o);
// Escapes text for use inside markup the program builds.
QString escapeHtml(const QString &text);
} // namespace WebDocument
