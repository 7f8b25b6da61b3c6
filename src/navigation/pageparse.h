#pragma once

#include "navpagerules.h"

#include <QList>
#include <QString>

#include <optional>

// The choices of the on-demand document parse, the page zoom and the text size, as pure
// functions of texts and numbers: what the page's text says about feeds and its base address,
// the subscribe prompt's words, and the steps of the zoom and text-size commands.
namespace PageParse {

// ---- the page's text --------------------------------------------------------------------------

// What the parse reads of a page: its bounded text, whether it is an XML file or a feed.
struct TPageText
{
    bool isXML = false;
    bool isRSS = false;
    QString rssTitle; // the title of an RSS file
    QString text; // the page's head (or the start of its text) that feed links are read from
    QString headText; // the start of the page's text that the base address is read from
    QString upper; // the text upper-cased and trimmed
};

// Reads the page at `pageURL` (trimmed and decoded): `source` is the page's saved source,
// `bodyText` the body's outer text (`hasBody` FALSE when the document has none) and
// `bodyMarkup` the body's outer HTML, read when the source is empty.
TPageText ReadPageText(const QString &pageURL, const QString &source, bool hasBody, const QString &bodyText,
                       const QString &bodyMarkup);

// The tab's feed state after the parse (1 no feed, 2 the page is a feed nobody was asked about),
// from its state before. `isRSS` can turn TRUE (an XML file with items). `readLinks` tells
// whether feed links and the base address are read next: not for an XML file.
struct TFeedVerdict
{
    int feedState = 1;
    bool isRSS = false;
    bool readLinks = true;
};
TFeedVerdict JudgeFeedState(int feedStateBefore, const TPageText &page);

// ---- feed links and the base address ---------------------------------------------------------

struct TFeedLink
{
    QString title;
    QString href;
};

// The feed links ("application/rss+xml") the page text announces, in page order, at most 200.
// A relative address is resolved against `documentBase` (the document's own base address, see
// DocumentBaseAddress), keeping its scheme; only http and https feeds are kept. A link without a
// title is named "RSS Newsfeed".
QList<TFeedLink> ExtractFeedLinks(const QString &text, const QString &documentBase);

// One feed line of a tab's feed list: the title, 100 blanks and the address.
QString FeedListLine(const TFeedLink &link);

// The address relative links of the page resolve against: the page's <base href> (itself
// resolved against the page's address), else the page's address.
QString DocumentBaseAddress(const QString &headText, const QString &pageURL);

// The base address kept for the page: its <base href> as given (resolved), else for an http or
// https page the page's folder ("http://host/dir/"), else the page's address.
QString PageBaseAddress(const QString &headText, const QString &pageURL);

// ---- the parse's ad passes -----------------------------------------------------------------

struct TParseAdFacts
{
    bool adsAllowedForPage = false; // the user restored this page's ads
    bool deferredPassPending = false; // the master timer's deferred pass for this slot is armed
    bool alreadyPassed = false; // the passes ran for the tab's address already
    bool showAds = false; // the ad blocker is off
    bool secure = false;
    bool whitelisted = false;
    bool activeSlot = false;
    int adButtonTag = 0; // 1 while the ad button shows the whitelisted look
    int trustLevel = 3;
};
// The passes the parse runs on a page: none when another pass has it or will have it; the ad
// button's look for a whitelisted page or back from it; at trust level 1 only the picture pass.
NavDecisions::TAdServicePlan ParseAdPasses(const TParseAdFacts &facts);

// ---- the subscribe prompt ---------------------------------------------------------------------

// The feed's name in the prompt: the RSS title, else the tab's caption (not a placeholder), else
// the kept feed title with the domain, else the domain + " newsfeed"; decoded and cut to 80
// characters + "...".
QString SubscribePromptName(const QString &rssTitle, const QString &caption, const QString &feedTitle,
                            const QString &domain);
QString SubscribePromptTitle(bool isRSS);
QString SubscribePromptText(const QString &name, const QString &pageURL);

// ---- zoom -------------------------------------------------------------------------------------

// The zoom the tab and its label show runs over what the engine shows, 25 to 500 %
// (UtilityRules::kPageZoomMinPct, kPageZoomMaxPct): a label above or below it would tell a zoom
// the page does not have.

// The zoom buttons' next percentage from the label's percentage along the scale 25, 50, 75, 100,
// 150, 200, 300, 500; the percentage itself beyond the scale's ends, kept within the range.
int ZoomInStepPct(int labelPct);
int ZoomOutStepPct(int labelPct);
// The 10-point commands: the next percentage within the range, or none (zoom-in refused from
// 500, zoom-out from 25).
std::optional<int> SpinZoomInPct(int tabPct);
std::optional<int> SpinZoomOutPct(int tabPct);
// The engine's zoom factor for a percentage: the engine shows 25 to 500 %.
double EngineZoomFactor(int pct);
// The percentage a page takes when its tab's zoom is re-applied: the kept session zoom (within the
// range), else 100.
int ReappliedZoomPct(bool keepSessionZoom, double sessionZoom);
// The session zoom from the zoom label's text: its number / 100, 1.0 when it holds none.
double SessionZoomFromLabel(const QString &labelText);

// ---- text size --------------------------------------------------------------------------------

// The notice text of a text size level 0..4 ("'Smallest'" .. "'Largest'"); empty outside.
QString TextSizeNoticeText(int level);
// One text-size step up or down from `level`.
struct TTextSizeStep
{
    int level = 2;
    bool changed = false;
    QString notice; // the notification's text
};
TTextSizeStep TextSizeStep(int level, bool increase);

} // namespace PageParse
