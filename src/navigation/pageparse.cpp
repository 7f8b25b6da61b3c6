/*
 * Works out what a page's text and address say about feeds and base addresses, and computes the
 * words and numbers for ad passes, the subscribe prompt, zoom and text size. In a parse,
 * ReadPageText comes first; JudgeFeedState takes its result and tells through readLinks whether
 * links are wanted. ExtractFeedLinks then scans the page's text, resolving against the address
 * that DocumentBaseAddress gets from headText. Zoom and text size stand apart from this path.
 */
#include "pageparse.h"

#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"
#include "foundation/utilityrules.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace PageParse {

namespace {

constexpr int kSourceLimit = 12000;
constexpr int kHeadLimit = 8000;
constexpr int kXmlBodyLimit = 3000;
constexpr int kMaxFeedLinks = 200;
constexpr int kMaxLinkSkips = 11;
constexpr int kPromptNameLimit = 80;

bool contains(const QString &text, QLatin1StringView what)
{
    return text.contains(what, Qt::CaseInsensitive);
}

// Searching without case in the original text, not in an upper-cased copy, keeps the offsets valid
// for cutting it and leaves titles and addresses in their own case.
qsizetype find(const QString &text, QLatin1StringView what)
{
    return text.indexOf(what, 0, Qt::CaseInsensitive);
}

// Drops leading equals signs, quotes, blanks and line breaks: what stands between an
// attribute's name and its value.
QString stripAttributeLead(const QString &text)
{
    static const QString strip = QStringLiteral("=\"' \r\n\t");
    qsizetype i = 0;
    while (i < text.size() && strip.contains(text.at(i)))
        ++i;
    return text.mid(i);
}

QString cutAt(const QString &text, QChar c)
{
    const qsizetype at = text.indexOf(c);
    return at < 0 ? text : text.left(at);
}

// The title attribute of a feed link tag (`tag`: the text after "<LINK" up to its ">").
QString linkTitle(const QString &tag)
{
    const qsizetype at = find(tag, QLatin1StringView("TITLE"));
    if (at < 0)
        return QString();
    QString title = stripAttributeLead(tag.mid(at + 5));
    const qsizetype quote = title.indexOf(QLatin1Char('"'));
    const qsizetype href = find(title, QLatin1StringView("HREF"));
    // If HREF comes before the quote, the quote belongs to the address: in News href="a.xml" HREF
    // is at 5 and the quote at 10, so the title is cut at 5.
    if (quote >= 0)
        title = title.left(href >= 0 && href < quote ? href : quote);
    else if (href >= 0)
        title = title.left(href).trimmed();
    return title;
}

QString cleanTitle(QString title)
{
    title = cutAt(title.trimmed(), QLatin1Char('\r')).trimmed();
    title = cutAt(title, QLatin1Char('\n')).trimmed();
    title = cutAt(title, QLatin1Char('\t')).trimmed();
    if (title.isEmpty())
        title = QStringLiteral("RSS Newsfeed");
    return RemoveCRsAndLFsFunc(title);
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The <base href> value of the page's head, as written; null when the head has none.
QString baseHrefOf(const QString &headText)
{
    const qsizetype at = find(headText, QLatin1StringView("<BASE HREF"));
    if (at < 0)
        return QString();
    const QString rest = stripAttributeLead(headText.mid(at + 10));
    const qsizetype quote = rest.indexOf(QLatin1Char('"'));
    // Null means that there is no base tag; an empty, non-null string means a tag whose value has
    // no closing quote. PageBaseAddress treats the two differently, so this must not become
    // QString().
    return quote < 0 ? QStringLiteral("") : rest.left(quote).trimmed();
}

} // namespace

TPageText ReadPageText(const QString &pageURL, const QString &source, bool hasBody, const QString &bodyText,
                       const QString &bodyMarkup)
{
    TPageText page;
    QString body = hasBody ? bodyText.trimmed() : QString();
    page.isXML = hasBody && UpperAscii(body).startsWith(QLatin1String("<?XML "));
    QString tail = UpperAscii(pageURL.trimmed()).right(5);
    if (tail.contains(QLatin1Char('.')))
        tail = tail.mid(tail.indexOf(QLatin1Char('.')) + 1).trimmed();
    if (page.isXML || tail == QLatin1String("XML")) {
        page.isXML = true;
        // The RSS test sees the whole body and has to run before the cut to 3000 characters; the
        // title is read only from what the cut leaves.
        page.isRSS = contains(body, QLatin1StringView("<RSS"));
        body = body.left(kXmlBodyLimit);
        if (page.isRSS && contains(body, QLatin1StringView("<TITLE")))
            page.rssTitle = GetStringContentInsideSimpleTagFunc(QStringLiteral("title"), body).trimmed();
        page.text = page.headText = body;
    } else {
        page.text = source.left(kSourceLimit).trimmed();
        if (page.text.isEmpty())
            page.text = bodyMarkup.left(kSourceLimit).trimmed();
        page.headText = page.text.left(kHeadLimit);
    }
    page.upper = UpperAscii(page.text).trimmed();
    const qsizetype head = page.upper.indexOf(QLatin1String("</HEAD>"));
    if (!page.isXML && head >= 0) {
        // The position was found in upper but cuts text, which works because text was trimmed
        // already and the two run in step. The 7 takes in the closing tag itself.
        page.text = page.text.left(head + 7);
    } else {
        // Without a closing head tag, half of the text is kept, but no less than 3000 characters
        // where there are that many: 5000 gives 3000, 12000 gives 6000, and 1000 stays whole.
        const qsizetype length = page.text.size();
        const qsizetype half = length / 2;
        page.text = page.text.left(half <= kXmlBodyLimit ? qMin<qsizetype>(kXmlBodyLimit, length)
                                                         : qMin<qsizetype>(half, kHeadLimit));
    }
    return page;
}

TFeedVerdict JudgeFeedState(int feedStateBefore, const TPageText &page)
{
    TFeedVerdict v;
    v.feedState = feedStateBefore == 2 ? 2 : 1;
    v.isRSS = page.isRSS;
    if (!page.isXML) {
        v.feedState = 1;
        return v;
    }
    v.readLinks = false;
    if (page.isRSS) {
        v.feedState = 2;
    } else if (page.upper.contains(QLatin1String("<RSS")) && page.upper.contains(QLatin1String("<ITEM"))) {
        v.isRSS = true;
        v.feedState = 2;
    } else {
        // An XML file with a NUL at index 0 to 298 is counted as a feed by its state, while isRSS
        // stays false.
        const qsizetype nul = page.upper.indexOf(QChar(0));
        v.feedState = nul >= 0 && nul < 299 ? 2 : 1;
    }
    return v;
}

QList<TFeedLink> ExtractFeedLinks(const QString &pageText, const QString &documentBase)
{
    static const QLatin1StringView kType("APPLICATION/RSS+XML");
    static const QLatin1StringView kLink("<LINK");
    static const QLatin1StringView kHref("HREF");
    QList<TFeedLink> links;
    const QUrl base(documentBase.trimmed());
    QString text = pageText;
    for (int round = 0; round < kMaxFeedLinks; ++round) {
        // This test also ensures that the first search for a link tag below succeeds; further
        // skips run only when another tag was seen.
        if (!contains(text, kType) || !contains(text, kHref) || !contains(text, kLink))
            break;
        // To the link tag that announces a feed: past every link tag before it (at most 11).
        for (int skips = 0; skips < kMaxLinkSkips; ++skips) {
            text = text.mid(find(text, kLink) + kLink.size());
            const qsizetype link = find(text, kLink);
            const qsizetype type = find(text, kType);
            // The tag is the right one when no further link tag stands before the feed type. With
            // a stylesheet link ahead of the feed link, the first pass goes on and the second
            // stops.
            if (link < 0 || type < 0 || link > type)
                break;
        }
        // The title is read inside this tag only: a tag without one must not take the words
        // of the next tag or of the page's title.
        const qsizetype tagEnd = text.indexOf(QLatin1Char('>'));
        const QString title = cleanTitle(linkTitle(tagEnd < 0 ? text : text.left(tagEnd)));

        const qsizetype hrefAt = find(text, kHref);
        if (hrefAt < 0)
            break;
        text = text.mid(hrefAt + kHref.size());
        QString href = stripAttributeLead(text);
        const qsizetype quote = href.indexOf(QLatin1Char('"'));
        qsizetype end = -1;
        for (const QLatin1StringView ext : { QLatin1StringView(".XML"), QLatin1StringView(".RSS") }) {
            const qsizetype at = find(href, ext);
            if (at > 0) {
                // An unquoted feed.xml ends right after its extension, at 4 + 4 = 8. A quote
                // before the extension ends the value there, because the extension then belongs to
                // later text.
                end = quote >= 0 && quote < at ? quote : at + ext.size();
                break;
            }
        }
        if (end < 0) {
            // With neither a known extension nor a quote, no end can be told; the scan stops and
            // returns the links it has.
            if (quote <= 0)
                break;
            end = quote;
        }
        href = href.left(end).trimmed();
        // The address the page's own links would take: relative to the document's base address,
        // with its scheme ("../" steps cannot climb above the site's root).
        const QUrl resolved = base.resolved(QUrl(href));
        if (!isWebAddress(resolved))
            continue;
        links.append({ title, resolved.toString() });
    }
    return links;
}

QString FeedListLine(const TFeedLink &link)
{
    return link.title + QString(100, QLatin1Char(' ')) + link.href;
}

QString DocumentBaseAddress(const QString &headText, const QString &pageURL)
{
    const QString given = baseHrefOf(headText);
    if (given.isEmpty())
        return pageURL.trimmed();
    return QUrl(pageURL.trimmed()).resolved(QUrl(given)).toString();
}

QString PageBaseAddress(const QString &headText, const QString &pageURL)
{
    const QString given = baseHrefOf(headText);
    if (!given.isNull())
        return given.isEmpty() ? given : QUrl(pageURL.trimmed()).resolved(QUrl(given)).toString();
    const QUrl page(pageURL.trimmed());
    if (!isWebAddress(page))
        return pageURL.trimmed();
    QString path = page.path(QUrl::FullyEncoded);
    // "/a/b.htm" has its last slash at 2 and is cut to "/a/". An empty path gives -1 + 1 = 0,
    // stays empty and becomes "/".
    path.truncate(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (path.isEmpty())
        path = QStringLiteral("/");
    return page.scheme().toLower() + QLatin1String("://") + page.authority(QUrl::FullyEncoded) + path;
}

NavDecisions::TAdServicePlan ParseAdPasses(const TParseAdFacts &f)
{
    NavDecisions::TAdServicePlan plan;
    if (f.adsAllowedForPage || f.deferredPassPending || f.alreadyPassed || f.showAds || f.secure)
        return plan;
    plan.serviced = true;
    // The look is set before the whitelist check, because a whitelisted page still gets its button
    // look even though no modes are added for it.
    plan.look = NavDecisions::ServicedAdButtonLook(f.whitelisted, f.activeSlot, f.adButtonTag);
    if (f.whitelisted)
        return plan;
    if (f.trustLevel != 1)
        plan.modes << 1 << 6 << 2 << 3;
    plan.modes << 4;
    return plan;
}

QString SubscribePromptName(const QString &rssTitle, const QString &caption, const QString &feedTitle,
                            const QString &domain)
{
    QString name;
    const QString shown = caption.trimmed();
    if (!rssTitle.isEmpty())
        name = rssTitle;
    else if (!shown.isEmpty() && shown != QLatin1String("(web page)") &&
             !UpperAscii(shown).contains(QLatin1String("LOADING")))
        name = shown;
    else if (!feedTitle.isEmpty())
        name = feedTitle + QLatin1String(" (") + domain + QLatin1Char(')');
    else
        name = domain + QLatin1String(" newsfeed");
    // Decoding comes before the cut, so that the limit counts decoded characters and no code is
    // cut in half. A cut name can reach 83 characters with its dots.
    name = ReplaceLonghandHexCharsWithCommonOnes(name);
    if (name.size() > kPromptNameLimit)
        name = name.left(kPromptNameLimit).trimmed() + QLatin1String("...");
    return name;
}

QString SubscribePromptTitle(bool isRSS)
{
    return isRSS ? QStringLiteral("Probable RSS Newsfeed (XML File)")
                 : QStringLiteral("Possible RSS Newsfeed (XML File)");
}

QString SubscribePromptText(const QString &name, const QString &pageURL)
{
    return QLatin1String("\rAdd this XML file URL to the Corval Newsfeed Reader?\r\rNewsfeed:  ") + name +
        QLatin1String("\r\r") + QLatin1String("Newsfeed URL:  ") + QLatin1String("\r") + pageURL + QLatin1String("\r");
}

// ---- zoom ---------------------------------------------------------------------------------------

namespace {
// The buttons' scale in percent.
constexpr int kZoomScale[] = { 25, 50, 75, 100, 150, 200, 300, 500 };

int inZoomRange(int pct)
{
    return std::clamp(pct, UtilityRules::kPageZoomMinPct, UtilityRules::kPageZoomMaxPct);
}
} // namespace

// From 110 the highest mark reached is 100, so the step goes to 150. Below 25 no mark is reached
// and the clamp lifts the value to 25. Starting at the last mark but one keeps i + 1 inside the
// table.
int ZoomInStepPct(int labelPct)
{
    // The next mark above the highest mark the percentage has reached.
    for (int i = int(std::size(kZoomScale)) - 2; i >= 0; --i)
        if (labelPct >= kZoomScale[i])
            return inZoomRange(kZoomScale[i + 1]);
    return inZoomRange(labelPct);
}

// From 110 the lowest mark not passed is 150, so the step goes to 100; 25 stays 25.
int ZoomOutStepPct(int labelPct)
{
    // The next mark below the lowest mark the percentage has not passed.
    for (int i = 1; i < int(std::size(kZoomScale)); ++i)
        if (labelPct <= kZoomScale[i])
            return inZoomRange(kZoomScale[i - 1]);
    return inZoomRange(labelPct);
}

std::optional<int> SpinZoomInPct(int tabPct)
{
    if (tabPct >= UtilityRules::kPageZoomMaxPct)
        return std::nullopt;
    // Near the end the step is shortened, not refused: 495 gives 500.
    return inZoomRange(tabPct + 10);
}

std::optional<int> SpinZoomOutPct(int tabPct)
{
    if (tabPct <= UtilityRules::kPageZoomMinPct)
        return std::nullopt;
    return inZoomRange(tabPct - 10);
}

double EngineZoomFactor(int pct)
{
    return qBound(0.25, pct / 100.0, 5.0);
}

int ReappliedZoomPct(bool keepSessionZoom, double sessionZoom)
{
    // The negated comparison also catches NaN, for which > is false, and gives 100.
    if (!keepSessionZoom || !(sessionZoom > 0.0))
        return 100;
    // The min keeps a huge factor within an int before the clamp. Rounding is needed because 1.15
    // * 100.0 lies just below 115 and would be cut to 114.
    return inZoomRange(int(std::lround(std::min(sessionZoom, 100.0) * 100.0)));
}

double SessionZoomFromLabel(const QString &labelText)
{
    bool ok = false;
    const int pct = labelText.trimmed().toInt(&ok);
    // Text such as "150%" is no number and gives 1.0. The number is not clamped here;
    // ReappliedZoomPct does that.
    return ok ? pct / 100.0 : 1.0;
}

// ---- text size ----------------------------------------------------------------------------------

QString TextSizeNoticeText(int level)
{
    static const char *const names[] = { "'Smallest'", "'Smaller'", "'Medium'", "'Larger'", "'Largest'" };
    if (level < 0 || level > 4)
        return QString();
    return QLatin1String(names[level]);
}

TTextSizeStep TextSizeStep(int level, bool increase)
{
    TTextSizeStep step;
    step.level = level;
    if (increase && level < 4)
        step.level = level + 1;
    else if (!increase && level > 0)
        step.level = level - 1;
    // An unchanged level means 4 or more on an increase, or 0 or less on a decrease, so the level
    // alone tells which end was reached.
    step.changed = step.level != level;
    if (step.changed)
        step.notice = TextSizeNoticeText(step.level);
    else
        step.notice = level >= 4 ? QStringLiteral("(already showing largest text size)")
                                 : QStringLiteral("(already showing smallest text size)");
    return step;
}

} // namespace PageParse
