// The page probe in a real engine: the pointer cache, snapshots across same-origin and
// cross-origin frames, and the commands that change a page.
#include "webtestkit.h"

#include "platform/webdocument.h"
#include "platform/webpage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

// Moves the pointer to `pos` until the page reports what `done` waits for.
bool hover(TEmbeddedWB *b, const QPoint &pos, const std::function<bool()> &done)
{
    // Ten attempts of up to a second each, so a point that never brings the awaited report costs
    // about ten seconds before the answer is false.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // The x shifts by one pixel on odd attempts, so a retry is a real movement and not a
        // second move to the place the pointer already has. For 50, 50 the pointer goes to 50, 51,
        // 50 and so on; a position passed in therefore has to hit the same element one pixel
        // further right.
        QTest::mouseMove(b->focusProxy(), pos + QPoint(attempt % 2, 0));
        if (QTest::qWaitFor(done, 1000))
            return true;
    }
    return false;
}

} // namespace

// The page scripts are handed to every frame without their comment lines and indentation; a
// script whose line breaks belong to a text keeps every line as it was written.
TEST(PageScriptTest, CommentLinesAndIndentationGoAndTextsThatCrossLinesStay)
{
    // The pairs are compared exactly, line ends included: in the second one "\r\n" becomes "\n",
    // the leading tab goes, and the lines of the block comment lose their indentation but stay. A
    // backquote inside a comment line does not count as a text that crosses lines.
    const struct
    {
        const char *source;
        const char *compact;
    } cases[] = {
        { "// head\n(function () {\n    'use strict';\n\n    // a note\n    const a = 1; // kept\n})();\n",
          "(function () {\n'use strict';\nconst a = 1; // kept\n})();\n" },
        { "\tx = '//not a comment';\r\n  /* block\n   * star line\n   */\n",
          "x = '//not a comment';\n/* block\n* star line\n*/\n" },
        { "// `quoted` in a comment\ny = `one line`;\n", "y = `one line`;\n" },
        // A template text over two lines, a string continued past the line's end.
        { "t = `first\n    second`;\n", "t = `first\n    second`;\n" },
        { "s = 'first \\\n    second';\n", "s = 'first \\\n    second';\n" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompactPageScript(QString::fromUtf8(c.source)), QString::fromUtf8(c.compact)) << c.source;
}

// Adds nothing to the common fixture but a suite name of its own; the pages WebDocumentTest serves
// are not there, so the test serves its own.
class PageScriptsAheadTest : public WebTest
{
};

// The scripts read on a thread ahead of the first page are the ones every page is given: the
// channel's client and the probe compacted, the probe with its page's secret, and they work.
TEST_F(PageScriptsAheadTest, TheFirstPageTakesTheScriptsReadAheadAndTheyWork)
{
    // Asked for before the first browser of this test is made, since a page takes its scripts from
    // what was read by then.
    TWebPage::ReadScriptsAhead();
    server.page("/ahead", "<html><head><title>Ahead</title></head><body><a href='/next'>next</a></body></html>");
    TEmbeddedWB *b = newBrowser(false);
    ASSERT_TRUE(load(b, server.url("/ahead").toString()));
    // Gives an empty text when the page has no script of that name, so first() is not called on an
    // empty list and a missing script shows up as an empty source.
    const auto source = [&](const char *name) {
        const QList<QWebEngineScript> found = b->enginePage()->scripts().find(QLatin1String(name));
        return found.isEmpty() ? QString() : found.first().sourceCode();
    };
    // Also answers with an empty text when the resource cannot be opened, which the callers have
    // to tell apart from a real script.
    const auto resource = [](const char *path) {
        QFile f { QString::fromLatin1(path) };
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString channel = resource(":/qtwebchannel/qwebchannel.js");
    // Without this check a missing resource and a missing script would both be empty, and as an
    // empty text compacts to an empty text the comparison below would pass for nothing.
    ASSERT_FALSE(channel.isEmpty());
    EXPECT_EQ(source("cvn-webchannel"), CompactPageScript(channel));
    const QString probe = source("cvn-probe");
    ASSERT_FALSE(probe.isEmpty());
    // The placeholder in the resource has to be replaced before the page gets the script, so the
    // probe cannot be compared text for text the way the channel's client is.
    EXPECT_FALSE(probe.contains(QLatin1String("@@SECRET@@")));
    // Shorter than the resource even with the secret filled in, which shows that the probe was
    // compacted. A resource that could not be read has size 0 and makes this fail as well.
    EXPECT_LT(probe.size(), resource(":/webscripts/probe.js").size());
    // Having the right text installed does not prove that it runs; a snapshot that finds the
    // page's one link does.
    const TDocSnapshot s = snapshot(b);
    ASSERT_TRUE(s.ok);
    ASSERT_EQ(s.top()->links.size(), 1);
    // Asked again once a page took them, the read ahead does nothing; the next page gets the same.
    TWebPage::ReadScriptsAhead();
    TEmbeddedWB *other = newBrowser(false);
    ASSERT_TRUE(load(other, server.url("/ahead").toString()));
    ASSERT_FALSE(other->enginePage()->scripts().find(QStringLiteral("cvn-webchannel")).isEmpty());
    // The channel's client is the same text for both pages. The probe is left out of this
    // comparison because it carries the secret of its own page.
    EXPECT_EQ(other->enginePage()->scripts().find(QStringLiteral("cvn-webchannel")).first().sourceCode(),
              source("cvn-webchannel"));
}

// Serves one page with a same-origin and a cross-origin frame at fixed places. The tests point at
// coordinates and count documents, links and pictures in this layout, so a change to the markup
// changes the numbers expected further down.
class WebDocumentTest : public WebTest
{
protected:
    void SetUp() override
    {
        WebTest::SetUp();
        // The frame's full address is written into the markup of the outer page, so it has to be
        // known before that page is put together.
        const QByteArray cross = server.otherOriginUrl("/cross").toString().toUtf8();
        // With no body margin the styles are the page coordinates: the link covers 0 to 300 by 0
        // to 200, the same-origin frame x 400 to 700 and y 0 to 200, the cross-origin frame x 0 to
        // 400 and y 300 to 550.
        server.page("/outer",
                    "<html><head><title>Outer</title>"
                    "<link rel='alternate' type='application/rss+xml' title='News' href='/feed.xml'></head>"
                    "<body style='margin:0'>"
                    "<a id='big' href='/top-link' style='display:block;width:300px;height:200px'>top link</a>"
                    "<img src='/icon.ico' width='16' height='16' alt='icon'>"
                    "<embed type='application/x-test' src='/movie.swf' width='10' height='10'>"
                    "<iframe id='same' name='sameframe' src='/same' style='position:absolute;left:400px;top:0;"
                    "width:300px;height:200px;border:0'></iframe>"
                    "<iframe id='cross' name='crossframe' src='" +
                        cross +
                        "' style='position:absolute;left:0;top:300px;width:400px;height:250px;border:0'></iframe>"
                        "</body></html>");
        // The query after the icon's address lets a test tell this picture from the one in the
        // outer page, though both name the same file.
        server.page("/same",
                    "<html><head><title>Same</title></head><body style='margin:0'>"
                    "<a href='/same-link'>same link</a><img src='/icon.ico?same' alt='same'></body></html>");
        // The bold text sits inside the anchor, so the element under the pointer is not the link
        // itself. It inherits the anchor's crosshair cursor. The picture stands outside the
        // anchor, and the word "cats" is there for the highlight test.
        server.page("/cross",
                    "<html><head><title>Cross</title></head><body style='margin:0'>"
                    "<a href='/cross-link' style='display:block;width:200px;height:100px;cursor:crosshair'>"
                    "<b>cross link</b></a><img src='/icon.ico?cross' width='16' height='16' alt='cross'>"
                    "<p>cats live here</p></body></html>");
    }

    // Uses EXPECT and not ASSERT because a fatal gtest check can only stand in a function that
    // returns void. After a failure the browser is still returned and the calling test goes on.
    TEmbeddedWB *openOuter()
    {
        TEmbeddedWB *b = newBrowser();
        EXPECT_TRUE(load(b, server.url("/outer").toString()));
        // The frames have loaded when the snapshot covers all three documents.
        EXPECT_TRUE(waitFor([&] {
            const TDocSnapshot s = snapshot(b);
            // The count is checked before last() is called, so an empty snapshot during loading
            // just means another round of waiting.
            return s.complete && s.docs.size() == 3 && s.docs.last().readyState == QLatin1String("complete");
        }));
        return b;
    }
};

TEST_F(WebDocumentTest, SnapshotListsLinksPicturesAndFramesOfEveryDocument)
{
    TEmbeddedWB *b = openOuter();
    const TDocSnapshot s = snapshot(b);
    ASSERT_TRUE(s.ok);
    EXPECT_TRUE(s.complete);
    ASSERT_EQ(s.docs.size(), 3);

    const TDocInfo &top = s.docs[0];
    // The parent is an index into docs: -1 marks the top document, and the cross-origin frame
    // below has 0, the place of the outer page.
    EXPECT_EQ(top.parent, -1);
    EXPECT_EQ(top.title, QStringLiteral("Outer"));
    EXPECT_EQ(top.url, server.url("/outer").toString());
    ASSERT_EQ(top.frames.size(), 2);
    EXPECT_EQ(top.frames[0].name, QStringLiteral("sameframe"));
    // The rectangle is the one from the frame's style, in the coordinates of the page that holds
    // the frame.
    EXPECT_EQ(top.frames[1].rect, QRect(0, 300, 400, 250));
    ASSERT_EQ(top.embeds.size(), 1);
    EXPECT_EQ(top.embeds[0].src, server.url("/movie.swf").toString());
    ASSERT_EQ(top.feeds.size(), 1);
    EXPECT_EQ(top.feeds[0].title, QStringLiteral("News"));
    EXPECT_EQ(top.feeds[0].href, server.url("/feed.xml").toString());

    // Looked up by title so that the test does not depend on the order in which the two frames are
    // listed. The pointers lead into s.docs, which is const and outlives the map.
    QMap<QString, const TDocInfo *> byTitle;
    for (const TDocInfo &d : s.docs)
        byTitle.insert(d.title, &d);
    // operator[] on this map would insert a null pointer for a missing title, and the lines below
    // would follow it.
    ASSERT_TRUE(byTitle.contains(QStringLiteral("Same")) && byTitle.contains(QStringLiteral("Cross")));
    EXPECT_FALSE(byTitle[QStringLiteral("Same")]->crossOrigin);
    EXPECT_EQ(byTitle[QStringLiteral("Same")]->frameName, QStringLiteral("sameframe"));
    EXPECT_TRUE(byTitle[QStringLiteral("Cross")]->crossOrigin);
    EXPECT_EQ(byTitle[QStringLiteral("Cross")]->url, server.otherOriginUrl("/cross").toString());
    EXPECT_EQ(byTitle[QStringLiteral("Cross")]->parent, 0);

    QStringList links;
    for (const TLinkInfo &l : s.allLinks())
        links << l.href;
    // Both lists are sorted, as the order of links across documents is not what is tested. For the
    // pictures the alt text in front settles the order: cross, icon, same.
    links.sort();
    QStringList expected { server.url("/top-link").toString(), server.url("/same-link").toString(),
                           server.otherOriginUrl("/cross-link").toString() };
    expected.sort();
    EXPECT_EQ(links, expected);
    QStringList pictures;
    for (const TImageInfo &i : s.allImages())
        pictures << i.alt + QLatin1Char('=') + i.src;
    pictures.sort();
    EXPECT_EQ(pictures,
              QStringList({ QStringLiteral("cross=") + server.otherOriginUrl("/icon.ico?cross").toString(),
                            QStringLiteral("icon=") + server.url("/icon.ico").toString(),
                            QStringLiteral("same=") + server.url("/icon.ico?same").toString() }));
    // The picture comes after the anchor's end tag in its frame, so no link encloses it.
    EXPECT_TRUE(byTitle[QStringLiteral("Cross")]->images[0].enclosingHref.isEmpty());
    EXPECT_TRUE(byTitle[QStringLiteral("Cross")]->bodyText.contains(QLatin1String("cats live here")));

    // Text and markup are capped on request.
    TSnapshotOptions capped;
    capped.parts = TSnapshotOptions::Text | TSnapshotOptions::Markup;
    capped.textLimit = 5;
    capped.markupLimit = 20;
    capped.includeFrames = false;
    const TDocSnapshot c = snapshot(b, capped);
    ASSERT_EQ(c.docs.size(), 1);
    // The outer page's text begins with "top link", eight characters, so a limit of 5 really cuts
    // it and the flag has to be set.
    EXPECT_EQ(c.docs[0].bodyText.size(), 5);
    EXPECT_TRUE(c.docs[0].textCapped);
    EXPECT_EQ(c.docs[0].bodyMarkup.size(), 20);
}

TEST_F(WebDocumentTest, PointerCacheAndHitTestAnswerTheLinkUnderAPoint)
{
    TEmbeddedWB *b = openOuter();
    const QString topLink = server.url("/top-link").toString();
    // Waits for the address and not just for a report, because an earlier report may still
    // describe another element.
    ASSERT_TRUE(hover(b, QPoint(50, 50), [&] { return b->ElementUnderPointer().href == topLink; }));
    TPointerInfo p = b->ElementUnderPointer();
    EXPECT_EQ(p.tag, QStringLiteral("A"));
    EXPECT_EQ(p.cursor, QStringLiteral("pointer"));
    EXPECT_TRUE(p.frames.isEmpty());
    EXPECT_EQ(p.documentUrl, server.url("/outer").toString());

    // Inside the cross-origin frame: the bold text's link is its anchor, the frame is named.
    const QString crossLink = server.otherOriginUrl("/cross-link").toString();
    // y 310 is 10 pixels into the frame, on the bold text. The wait is on anchorHref because the B
    // element has no href of its own; waiting on href would run out.
    ASSERT_TRUE(hover(b, QPoint(30, 310), [&] { return b->ElementUnderPointer().anchorHref == crossLink; }));
    p = b->ElementUnderPointer();
    EXPECT_EQ(p.tag, QStringLiteral("B"));
    EXPECT_TRUE(p.href.isEmpty());
    // value(0) gives an empty string for an empty list, so a missing ancestor fails the comparison
    // and does not read past the end.
    EXPECT_EQ(p.ancestorTags.value(0), QStringLiteral("A"));
    EXPECT_EQ(p.cursor, QStringLiteral("crosshair"));
    ASSERT_EQ(p.frames.size(), 1);
    EXPECT_EQ(p.frames[0].tag, QStringLiteral("IFRAME"));
    EXPECT_EQ(p.frames[0].name, QStringLiteral("crossframe"));
    EXPECT_EQ(p.frames[0].url, server.otherOriginUrl("/cross").toString());
    // The position is in the outer page's coordinates: about 310, not the 10 that the frame's own
    // document would see.
    EXPECT_NEAR(p.pos.y(), 310, 2);

    // The same answers by asking the page directly.
    const struct
    {
        // The third point lies in the same-origin frame at 10, 5, on its link. The last one is
        // below both frames, the lower of which ends at y 550; in a page without a doctype the
        // body fills the window, so BODY is what is hit there.
        QPoint at;
        QString href;
        QString tag;
        int frames;
    } cases[] = { { QPoint(50, 50), topLink, QStringLiteral("A"), 0 },
                  { QPoint(30, 310), QString(), QStringLiteral("B"), 1 },
                  { QPoint(410, 5), server.url("/same-link").toString(), QStringLiteral("A"), 1 },
                  { QPoint(700, 580), QString(), QStringLiteral("BODY"), 0 } };
    for (const auto &c : cases) {
        // Reset for each case, so the answer for the previous point cannot pass as the answer for
        // this one.
        bool answered = false;
        TPointerInfo hit;
        b->ElementAtPoint(c.at, [&](const TPointerInfo &i) {
            hit = i;
            answered = true;
        });
        ASSERT_TRUE(waitFor([&] { return answered; }));
        EXPECT_EQ(hit.tag, c.tag) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(hit.href, c.href) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(hit.frames.size(), c.frames) << c.at.x() << "," << c.at.y();
    }
}

// Only the user's own pointer moves count: a page dispatching a mousemove of its own over a
// link does not make the link the element under the pointer. What is reported is bounded.
TEST_F(WebDocumentTest, PointerCacheTakesOnlyTheUsersMovesAndBoundedTexts)
{
    // A megabyte of text inside a script comment makes a valid handler that does nothing and is
    // far longer than what a report may carry.
    const QByteArray script(1024 * 1024, 'x');
    // The link is 2000 pixels to the left, out of the pointer's reach, while the page's own event
    // claims 50, 50. If the link is ever reported, it can only come from that event.
    server.page("/forged",
                "<html><head><title>" + QByteArray(5000, 'T') +
                    "</title></head><body style='margin:0'>"
                    "<div id='plain' onclick='/*" +
                    script +
                    "*/' style='width:400px;height:200px'>plain</div>"
                    "<a id='far' href='/far' style='position:absolute;left:-2000px'>far</a>"
                    "<script>document.getElementById('far').dispatchEvent("
                    "new MouseEvent('mousemove', { bubbles: true, clientX: 50, clientY: 50 }));</script>"
                    "</body></html>");
    TEmbeddedWB *b = newBrowser();
    ASSERT_TRUE(load(b, server.url("/forged").toString()));
    // The answer to a request travels behind any report the page's event made.
    ASSERT_TRUE(snapshot(b).ok);
    EXPECT_FALSE(b->ElementUnderPointer().valid) << qPrintable(b->ElementUnderPointer().href);

    // A real move to the very point the page's event named finds the DIV. It also shows that the
    // cache works on this page, so the empty answer before it means the event was ignored.
    ASSERT_TRUE(hover(b, QPoint(50, 50), [&] { return b->ElementUnderPointer().tag == QLatin1String("DIV"); }));
    const TPointerInfo p = b->ElementUnderPointer();
    EXPECT_TRUE(p.href.isEmpty() && p.anchorHref.isEmpty());
    // Equal to the limit, not below it: a long text is cut and its beginning kept, as the next
    // line confirms, and not dropped altogether.
    EXPECT_EQ(p.onClick.size(), WebDocument::kScriptLimit);
    EXPECT_TRUE(p.onClick.startsWith(QLatin1String("/*xxx")));
    EXPECT_EQ(p.documentTitle.size(), WebDocument::kTitleLimit);
    EXPECT_LE(p.outerHtml.size(), WebDocument::kOuterHtmlLimit);
}

// A report is bounded when it is read as well, whoever made it.
TEST(WebDocumentReports, AreBoundedWhenRead)
{
    // Each text a little longer than any bound it could meet; addresses longer than the engine's.
    const QString longText(WebDocument::kOuterHtmlLimit + WebDocument::kTitleLimit, QLatin1Char('x'));
    // The 19 characters in front of the repeated letter put this address over the limit whatever
    // the limit is; the other address has 119 characters and has to come through unchanged.
    const QString longAddress = QStringLiteral("http://example.com/") + QString(WebDocument::kAddressLimit, QLatin1Char('p'));
    const QString address = QStringLiteral("http://example.com/") + QString(100, QLatin1Char('p'));
    QJsonArray hops;
    QJsonArray tags;
    // A hundred entries are meant to exceed both list limits. The first hop alone gets the
    // over-long address, so the first and last hops kept show both outcomes.
    for (int k = 0; k < 100; ++k) {
        hops.append(QJsonObject { { QStringLiteral("tag"), QStringLiteral("IFRAME") },
                                  { QStringLiteral("name"), longText },
                                  { QStringLiteral("src"), address },
                                  { QStringLiteral("url"), k == 0 ? longAddress : address } });
        tags.append(longText);
    }
    const QJsonObject pointer { { QStringLiteral("tag"), QStringLiteral("A") },
                                { QStringLiteral("href"), longAddress },
                                { QStringLiteral("anchorHref"), address },
                                { QStringLiteral("onClick"), longText },
                                { QStringLiteral("outerHtml"), longText },
                                { QStringLiteral("documentTitle"), longText },
                                { QStringLiteral("cursor"), longText },
                                { QStringLiteral("ancestorTags"), tags },
                                { QStringLiteral("frames"), hops } };
    // The JSON is handed straight to the reader, without a page or the probe, so the bounds seen
    // here are those of the reading side alone.
    const TPointerInfo p = WebDocument::pointerFromJson(pointer);
    ASSERT_TRUE(p.valid);
    EXPECT_TRUE(p.href.isEmpty()); // longer than any address the engine goes to
    EXPECT_EQ(p.anchorHref, address);
    EXPECT_EQ(p.onClick.size(), WebDocument::kScriptLimit);
    EXPECT_EQ(p.outerHtml.size(), WebDocument::kOuterHtmlLimit);
    EXPECT_EQ(p.documentTitle.size(), WebDocument::kTitleLimit);
    EXPECT_EQ(p.cursor.size(), WebDocument::kNameLimit);
    // Two bounds apply to the tags: the list is cut to its limit, and a tag within it to the
    // length of a name.
    EXPECT_EQ(p.ancestorTags.size(), WebDocument::kAncestorLimit);
    EXPECT_EQ(p.ancestorTags.first().size(), WebDocument::kNameLimit);
    ASSERT_EQ(p.frames.size(), WebDocument::kFrameHopLimit);
    EXPECT_EQ(p.frames.first().name.size(), WebDocument::kNameLimit);
    // Addresses are treated unlike other texts: one that is too long becomes empty, since a
    // shortened address would name a different place.
    EXPECT_TRUE(p.frames.first().url.isEmpty());
    EXPECT_EQ(p.frames.last().url, address);

    const QJsonObject focused { { QStringLiteral("tag"), QStringLiteral("INPUT") },
                                { QStringLiteral("value"), longText },
                                { QStringLiteral("onClick"), longText },
                                { QStringLiteral("onKeyPress"), longText } };
    const QJsonObject doc { { QStringLiteral("url"), address },
                            { QStringLiteral("title"), longText },
                            { QStringLiteral("bodyText"), longText },
                            { QStringLiteral("bodyMarkup"), longText },
                            { QStringLiteral("selection"), longText },
                            { QStringLiteral("focused"), focused },
                            { QStringLiteral("links"),
                              QJsonArray { QJsonObject { { QStringLiteral("href"), longAddress },
                                                         { QStringLiteral("text"), longText } } } } };
    // These limits are given again when the snapshot is read, so a document that carries more than
    // was asked for is cut to them.
    TSnapshotOptions options;
    options.textLimit = 100;
    options.markupLimit = 200;
    const TDocSnapshot s = TDocSnapshot::fromJson(QJsonObject { { QStringLiteral("docs"), QJsonArray { doc } } }, options);
    ASSERT_EQ(s.docs.size(), 1);
    const TDocInfo &d = s.docs.first();
    EXPECT_EQ(d.url, address);
    EXPECT_EQ(d.title.size(), WebDocument::kTitleLimit);
    EXPECT_EQ(d.bodyText.size(), 100);
    EXPECT_EQ(d.bodyMarkup.size(), 200);
    // The selection follows the text limit of the request, like the body text, while the title and
    // the focused field have fixed limits.
    EXPECT_EQ(d.selection.size(), 100);
    EXPECT_EQ(d.focused.value.size(), WebDocument::kInnerTextLimit);
    EXPECT_EQ(d.focused.onClick.size(), WebDocument::kScriptLimit);
    EXPECT_EQ(d.focused.onKeyPress.size(), WebDocument::kScriptLimit);
    ASSERT_EQ(d.links.size(), 1);
    EXPECT_TRUE(d.links.first().href.isEmpty());
    EXPECT_EQ(d.links.first().text.size(), WebDocument::kLinkTextLimit);
}

TEST_F(WebDocumentTest, HighlightKeepsPageTextAsText)
{
    // The entities make the tag plain text on the page. If highlighting put that text back as
    // markup, a picture would appear, fail to load and change the title; the checks below look for
    // exactly these traces.
    server.page("/text",
                "<html><head><title>Text</title></head><body>"
                "<p id='t'>&lt;img src=x onerror=\"document.title='pwned'\"&gt; cats and CATS</p>"
                "<iframe src='" +
                    server.otherOriginUrl("/cross").toString().toUtf8() + "'></iframe></body></html>");
    TEmbeddedWB *b = newBrowser();
    ASSERT_TRUE(load(b, server.url("/text").toString()));
    ASSERT_TRUE(waitFor([&] { return snapshot(b).complete && snapshot(b).docs.size() == 2; }));

    const int found = runCount(b, [&](auto done) {
        // Two of the terms look like markup themselves. The last one occurs nowhere in the text
        // and adds nothing to the count.
        b->HighlightTerms({ QStringLiteral("cats"), QStringLiteral("<img src=x"), QStringLiteral("</span><b>") },
                          { QStringLiteral("yellow"), QStringLiteral("#80ff80") }, false, done);
    });
    EXPECT_EQ(found, 4); // "cats", "CATS", the frame's "cats" and the escaped tag's text
    TSnapshotOptions o;
    // Pictures have to be part of the request, or the empty picture list below would prove
    // nothing.
    o.parts = TSnapshotOptions::Markup | TSnapshotOptions::Text | TSnapshotOptions::Images;
    TDocSnapshot s = snapshot(b, o);
    ASSERT_GE(s.docs.size(), 1);
    EXPECT_TRUE(s.docs[0].images.isEmpty());
    EXPECT_TRUE(s.docs[0].bodyMarkup.contains(QLatin1String("&lt;img src=x")));
    EXPECT_TRUE(
        s.docs[0].bodyText.contains(QLatin1String("<img src=x onerror=\"document.title='pwned'\"> cats and CATS")));
    // Three of the four marks are in the top document; the fourth is in the frame, whose markup
    // belongs to another entry of docs.
    EXPECT_EQ(s.docs[0].bodyMarkup.count(QLatin1String("background-color")), 3);
    EXPECT_EQ(s.docs[0].title, QStringLiteral("Text"));

    // Clearing reports as many marks as were set, the one in the frame included, and the text
    // afterwards reads as it did before.
    EXPECT_EQ(runCount(b, [&](auto done) { b->ClearHighlights(done); }), 4);
    s = snapshot(b, o);
    EXPECT_EQ(s.docs[0].bodyMarkup.count(QLatin1String("background-color")), 0);
    EXPECT_TRUE(
        s.docs[0].bodyText.contains(QLatin1String("<img src=x onerror=\"document.title='pwned'\"> cats and CATS")));
}

TEST_F(WebDocumentTest, CommandsActOnElementsInEveryFrame)
{
    TEmbeddedWB *b = openOuter();
    TDocSnapshot s = snapshot(b);
    TImageInfo crossImage;
    TLinkInfo sameLink;
    for (const TImageInfo &i : s.allImages())
        if (i.alt == QLatin1String("cross"))
            crossImage = i;
    for (const TLinkInfo &l : s.allLinks())
        if (l.href.endsWith(QLatin1String("/same-link")))
            sameLink = l;
    // A null reference means the loop above did not find the element, and the commands below would
    // then have nothing to act on.
    ASSERT_FALSE(crossImage.ref.isNull());
    ASSERT_FALSE(sameLink.ref.isNull());

    EXPECT_EQ(runCount(b, [&](auto done) { b->ResizePicture(crossImage.ref, 40, 30, done); }), 1);
    EXPECT_EQ(runCount(b, [&](auto done) { b->ActOnElement(sameLink.ref, TEmbeddedWB::ElementAction::Remove, done); }),
              1);
    EXPECT_EQ(runCount(b,
                       [&](auto done) {
                           // A reference that belongs to no document is answered with a count of
                           // 0, so the callback still comes and the caller is not left waiting.
                           b->ActOnElement(TElementRef { QStringLiteral("nobody:1") },
                                           TEmbeddedWB::ElementAction::Remove, done);
                       }),
              0);
    EXPECT_EQ(runCount(b,
                       [&](auto done) {
                           // The outer page holds the one embed among the three documents, hence a
                           // count of 1.
                           b->ActOnSelector(QStringLiteral("embed"), TEmbeddedWB::ElementAction::Remove, true, done);
                       }),
              1);
    s = snapshot(b);
    for (const TImageInfo &i : s.allImages()) {
        if (i.alt == QLatin1String("cross")) {
            // The markup gave this picture 16 by 16, so 40 by 30 can only come from the command,
            // which reached into the cross-origin frame.
            EXPECT_EQ(QSize(i.width, i.height), QSize(40, 30));
        }
    }
    // One link in each of the three documents, less the one removed from the same-origin frame.
    EXPECT_EQ(s.allLinks().size(), 2);
    EXPECT_TRUE(s.docs[0].embeds.isEmpty());

    // Program markup goes where it is asked; page handlers are cleared in every frame.
    EXPECT_EQ(runCount(b,
                       [&](auto done) {
                           b->InsertMarkup(QStringLiteral("<p id='notice'>inserted</p>"),
                                           TEmbeddedWB::InsertAt::BodyStart, done);
                       }),
              1);
    TSnapshotOptions text;
    text.parts = TSnapshotOptions::Text;
    text.includeFrames = false;
    // The inserted paragraph comes before "top link", which was the start of the text until now.
    EXPECT_TRUE(snapshot(b, text).docs[0].bodyText.startsWith(QLatin1String("inserted")));
    // The count is per document: the outer page and its two frames.
    EXPECT_EQ(runCount(b, [&](auto done) { b->NeutralizePageHandlers(done); }), 3);
}

TEST_F(WebDocumentTest, ScrollingAndPageHandlers)
{
    // The page's title tells whether its handlers are still set. The timer rewrites it every 50
    // milliseconds, so the test can watch them go without running a script of its own in the page.
    server.page("/long",
                "<html><head><title>long</title><script>"
                "window.onerror = function () {}; window.onbeforeunload = function () { return 'stay'; };"
                "setInterval(function () { document.title = window.onerror || window.onbeforeunload ? 'armed' : "
                "'clear'; }, 50);"
                "</script></head><body><div style='height:5000px'>tall</div></body></html>");
    TEmbeddedWB *b = newBrowser();
    ASSERT_TRUE(load(b, server.url("/long").toString()));
    // Seen armed first, so that "clear" at the end shows a change and not handlers that were never
    // set.
    ASSERT_TRUE(waitFor([&] { return pageTitle(b) == QLatin1String("armed"); }));
    TSnapshotOptions metrics;
    metrics.parts = TSnapshotOptions::Metrics;
    // At least 5000 and not exactly, as the body's default margins add to the height of the tall
    // block.
    EXPECT_GE(snapshot(b, metrics).docs[0].scrollHeight, 5000);

    EXPECT_EQ(runCount(b, [&](auto done) { b->ScrollBy(0, 700, true, done); }), 1);
    EXPECT_TRUE(waitFor([&] { return snapshot(b, metrics).docs[0].scrollTop == 700; }));
    runCount(b, [&](auto done) { b->ScrollToEnd(true, done); });
    // The end position is the page's height less the height of the view, so the exact number
    // depends on the window. Above 4000 holds for a view up to about 1000 pixels high.
    EXPECT_TRUE(waitFor([&] { return snapshot(b, metrics).docs[0].scrollTop > 4000; }));
    runCount(b, [&](auto done) { b->ScrollToTop(true, done); });
    EXPECT_TRUE(waitFor([&] { return snapshot(b, metrics).docs[0].scrollTop == 0; }));

    // This page has no frames, so one document is counted.
    EXPECT_EQ(runCount(b, [&](auto done) { b->NeutralizePageHandlers(done); }), 1);
    EXPECT_TRUE(waitFor([&] { return pageTitle(b) == QLatin1String("clear"); }));
}

TEST_F(WebDocumentTest, BlankAndProbeLessPagesAnswerAtOnce)
{
    TEmbeddedWB *b = newBrowser(false);
    ASSERT_TRUE(load(b, QStringLiteral("about:blank")));
    TDocSnapshot s = snapshot(b);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.top()->url, QStringLiteral("about:blank"));
    int count = 0;
    // Adding 100 keeps the outcomes apart: 0 means the callback was not called, 100 that it was
    // given 0, and 99 that it was given -1. Nothing waits between the call and the check, so the
    // answer has to come before ScrollBy returns.
    b->ScrollBy(0, 10, true, [&](int n) { count = n + 100; });
    EXPECT_EQ(count, 99); // no page: -1 at once
}
