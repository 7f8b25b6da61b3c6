// The page-picture rules shared by the browser and its thumbnail helper, as tables.
#include "foundation/thumbnails.h"
#include "pictures/previewrules.h"

#include <gtest/gtest.h>

namespace {

TEST(ThumbnailStem, AddressesGiveTheStemBothProgramsUse)
{
    // Head and tail make 71 characters, one more than the 70 that pass unshortened. A round keeps
    // the first four and the last 30 and drops every second character between them, starting with
    // the fifth: "abcdefgh" becomes "abcdfh". Here 19 of the 37 in between go, which leaves 22 +
    // 30 = 52.
    const QString head = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNO"); // 41
    const QString tail = QStringLiteral("012345678901234567890123456789"); // 30
    const struct
    {
        QString url;
        QString stem;
    } cases[] = {
        { QStringLiteral("  http://www.example.com/a?b=1|c \t"), QStringLiteral("www.example.comab=1c") },
        { QStringLiteral("hTtP://Site.COM/Path"), QStringLiteral("Site.COMPath") },
        { QStringLiteral("https:// spaced.org/x y"), QStringLiteral("spaced.orgx y") },
        { QStringLiteral("HTTPS://http://x.org"), QStringLiteral("httpx.org") },
        { QStringLiteral("ftp://a.b/c;d*e\"f<g>h\\i"), QStringLiteral("ftpa.bcdefghi") },
        { QStringLiteral("http://a.b/%20&x=1#top"), QStringLiteral("a.b%20&x=1#top") },
        { QString(), QString() },
        { QStringLiteral("   "), QString() },
        { QStringLiteral("http://") + QString(70, QLatin1Char('q')), QString(70, QLatin1Char('q')) },
        { QStringLiteral("http://") + head + tail, QStringLiteral("abcdfhjlnprtvxzBDFHJLN") + tail },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChewUpURLandSpitOutThumbNameFunc(c.url), c.stem) << c.url.toStdString();

    // Rounds of shortening: 100 -> 67, 200 -> 117 -> 75 -> 54; the last 30 always survive.
    const QString hundred = QString(70, QLatin1Char('m')) + tail;
    // Of the 66 characters between the first four and the last 30, 33 go; 67 is within the limit
    // of 70, so one round is enough.
    EXPECT_EQ(ChewUpURLandSpitOutThumbNameFunc(hundred).size(), 67);
    const QString twoHundred = QString(170, QLatin1Char('m')) + tail;
    // The second round still leaves 75, over 70, so a third one runs: 41 characters lie in
    // between, 21 go and 54 stay.
    EXPECT_EQ(ChewUpURLandSpitOutThumbNameFunc(twoHundred).size(), 54);
    EXPECT_TRUE(ChewUpURLandSpitOutThumbNameFunc(twoHundred).endsWith(tail));
    // Addresses differing in prefix case or dropped characters share one picture.
    EXPECT_EQ(ThumbPicturePath(QStringLiteral("/t/"), QStringLiteral("HTTP://a.org/x")),
              ThumbPicturePath(QStringLiteral("/t/"), QStringLiteral("http://a.org/x|")));
    // The folder is put in front as it stands, so it has to end with its own slash.
    EXPECT_EQ(ThumbPicturePath(QStringLiteral("/t/"), QStringLiteral("http://a.org/x")),
              QStringLiteral("/t/a.orgx.jpg"));
    EXPECT_EQ(TempThumbFileName(7), QStringLiteral("tempthumb7.bmp"));
}

TEST(ThumbnailRequest, TextsAreBuiltAndReadBack)
{
    // After the "CVNTbrec: " mark come three digits of slot number and one flag digit, so slot 7
    // with a false flag reads 0070. Fifteen spaces separate them from the address.
    EXPECT_EQ(BuildThumbRequestText(7, false, QStringLiteral("http://x/")),
              QStringLiteral("CVNTbrec: 0070               http://x/"));
    EXPECT_EQ(BuildThumbRequestText(0, false, QStringLiteral("http://x/")),
              QStringLiteral("CVNTbrec: 0000               http://x/"));
    const QString pad(15, QLatin1Char(' '));
    // Read back, "0321" is slot 032 with flag 1, and "0052" is slot 5 with flag 2: a flag other
    // than 0 counts as current. A letter among the four digits or a missing colon refuses the
    // whole text. The address keeps its case but loses trailing spaces, and it must begin as a web
    // address; "http" further along does not help.
    const struct
    {
        QString text;
        bool accepted;
        int slot;
        bool current;
        QString url;
    } cases[] = {
        { QStringLiteral("CVNTbrec: 0000") + pad + QStringLiteral("http://a/"), true, 0, false,
          QStringLiteral("http://a/") },
        { QStringLiteral("CVNTbrec: 0321") + pad + QStringLiteral("HTTPS://A/ "), true, 32, true,
          QStringLiteral("HTTPS://A/") },
        { QStringLiteral("CVNTbrec: 0052") + pad + QStringLiteral("http://a/"), true, 5, true,
          QStringLiteral("http://a/") },
        { QStringLiteral("CVNTbrec: 0330") + pad + QStringLiteral("http://a/"), true, 33, false,
          QStringLiteral("http://a/") },
        { QStringLiteral("CVNTbrec: 005x") + pad + QStringLiteral("http://a/"), false, 0, false, {} },
        { QStringLiteral("CVNTbrec: 0a10") + pad + QStringLiteral("http://a/"), false, 0, false, {} },
        { QStringLiteral("CVNTbrec 0000") + pad + QStringLiteral("http://a/"), false, 0, false, {} },
        // Only web addresses: no local files, script links or other schemes for the helper.
        { QStringLiteral("CVNTbrec: 0000") + pad + QStringLiteral("file:///etc/http"), false, 0, false, {} },
        { QStringLiteral("CVNTbrec: 0000") + pad + QStringLiteral("javascript:'http://a'"), false, 0, false, {} },
        { QStringLiteral("CVNTbrec: 0000") + pad + QStringLiteral("about:blank"), false, 0, false, {} },
        // Addresses that do not parse, or name no host, would never load.
        { QStringLiteral("CVNTbrec: 0000") + pad + QStringLiteral("http://[::1"), false, 0, false, {} },
        { QStringLiteral("CVNTbrec: 0040") + pad + QStringLiteral("https://exa mple.com/"), false, 0, false, {} },
        { QStringLiteral("CVNTbrec: 0000") + pad + QStringLiteral("http:///path"), false, 0, false, {} },
        { QStringLiteral("CVNTbrec: 0000") + pad + QStringLiteral("http://[::1]/"), true, 0, false,
          QStringLiteral("http://[::1]/") },
    };
    for (const auto &c : cases) {
        const auto r = ParseThumbRequestText(c.text);
        // A mismatch ends the test here, before an empty result could be dereferenced below. For
        // refused rows the slot, flag and address columns are mere fillers.
        ASSERT_EQ(r.has_value(), c.accepted) << c.text.toStdString();
        if (!r)
            continue;
        EXPECT_EQ(r->slot, c.slot);
        EXPECT_EQ(r->previewCurrent, c.current);
        EXPECT_EQ(r->url, c.url);
    }
}

TEST(LinkPreviewRules, FileLinksGetNoPicture)
{
    // In the true rows a dot stands among the last four characters (".pdf", "/x.", "r.gz"), except
    // in the second, where .pdf is recognised before a query and in capitals. A query after .exe
    // hides it, and "html" is one letter too long for its dot to count.
    const struct
    {
        const char *url;
        bool file;
    } cases[] = {
        { "http://a/b.pdf", true },
        { "http://a/b.PDF?x=1", true },
        { "http://a/b.html", false },
        { "http://a/setup.exe", true },
        { "http://a/setup.exe?id=12345", false },
        { "http://a/x.", true },
        { "http://a/page", false },
        { "http://a/song.mp3", true },
        { "http://a/f.tar.gz", true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsFileTypeLink(QString::fromLatin1(c.url)), c.file) << c.url;
}

// The time is passed in as plain milliseconds, so the tests can step to the exact edge of a pause
// without waiting.
TLinkHoverView at(qint64 now, const QString &href, bool inPage = true)
{
    TLinkHoverView v;
    v.inPage = inPage;
    v.href = href;
    v.now = now;
    return v;
}

TEST(LinkPreviewRules, ARestingPointerAsksAfterItsPause)
{
    const QString link = QStringLiteral("http://a/next");
    // Plain: taken at once, asked for only after more than 900 ms of rest.
    TLinkPreviewRules r;
    // The rest is counted from this first hover at 1000: at 1900 exactly 900 ms have passed, which
    // is not yet enough, and at 1901 it is 901.
    EXPECT_EQ(r.Hover(at(1000, link), false), TLinkHoverAction::NewLinkTaken);
    EXPECT_EQ(r.sLinkPreviewURL, link);
    EXPECT_EQ(r.Hover(at(1900, link), false), TLinkHoverAction::None);
    // A look under way holds the request back but must not restart the rest, or the next call at
    // the same moment could not ask.
    EXPECT_EQ(r.Hover(at(1901, link), true), TLinkHoverAction::None) << "a look is under way";
    EXPECT_EQ(r.Hover(at(1901, link), false), TLinkHoverAction::Request);
    EXPECT_EQ(r.Hover(at(1950, link), false), TLinkHoverAction::None) << "the rest starts again";
    // With Ctrl 50 ms do.
    TLinkPreviewRules c;
    TLinkHoverView v = at(0, link);
    v.ctrl = true;
    c.Hover(v, false);
    v.now = 51;
    EXPECT_EQ(c.Hover(v, false), TLinkHoverAction::Request);
    // A shown picture is not asked for again.
    TLinkPreviewRules s;
    s.Hover(at(0, link), false);
    // At 5000 the rest is long over, so the picture already shown is the only thing that holds the
    // request back.
    TLinkHoverView shown = at(5000, link);
    shown.bigThumbShown = true;
    EXPECT_EQ(s.Hover(shown, false), TLinkHoverAction::None);

    // New hovers over what is not a web link.
    const struct
    {
        QString href;
        bool script;
        bool inPage;
        TLinkHoverAction action;
        const char *marker;
    } cases[] = {
        { QStringLiteral("javascript:go()"), true, true, TLinkHoverAction::NoticeScript, nullptr },
        { QStringLiteral(" file:///home/x"), false, true, TLinkHoverAction::NoticeLocalFile, nullptr },
        { QStringLiteral("mailto:a@b"), false, true, TLinkHoverAction::NoticeNoPreview, nullptr },
        { QStringLiteral("GetHRefFromAnchor"), false, true, TLinkHoverAction::HideNotice, nullptr },
        { QString(), false, true, TLinkHoverAction::HideNotice, kNoPreviewNoLink },
    };
    for (const auto &k : cases) {
        // Fresh rules for each row make every hover a new one, with no link remembered from the
        // row before.
        TLinkPreviewRules n;
        TLinkHoverView w = at(100, k.href, k.inPage);
        w.scriptLink = k.script;
        EXPECT_EQ(n.Hover(w, false), k.action) << k.href.toStdString();
        // Only the row with an empty link names a marker: there the watched address must hold that
        // marker instead of staying empty.
        if (k.marker) {
            EXPECT_EQ(n.sLinkPreviewURL, QLatin1String(k.marker));
        }
    }
    // The status text's address counts when the element carries no link.
    TLinkPreviewRules st;
    TLinkHoverView sv = at(0, QString());
    sv.status = QStringLiteral("http://a/status");
    EXPECT_EQ(st.Hover(sv, false), TLinkHoverAction::NewLinkTaken);
    EXPECT_EQ(st.sLinkPreviewURL, sv.status);
}

TEST(LinkPreviewRules, SixteenMissedLooksRestartTheHelper)
{
    TLinkPreviewRules r;
    // LookMissed returns the running count of misses, and the sixteenth returns 0 instead of 16,
    // which is how a caller learns that the limit is reached and counting starts over.
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(r.LookMissed(), i);
    EXPECT_EQ(r.LookMissed(), 0);
    // Reset leaves a marker in the watched address, not an empty string.
    r.Reset();
    EXPECT_EQ(r.iLinkPreviewAttempts, 0);
    EXPECT_EQ(r.sLinkPreviewURL, QLatin1String(kNoPreviewReset));

    const struct
    {
        int x, y, left, top;
    } places[] = { { 100, 100, 110, 110 }, { 900, 700, 214, 295 }, { 500, 400, 510, 410 }, { 501, 401, -185, -4 } };
    // Up to the middle of the 1000 by 800 area the picture goes 10 pixels right of and below the
    // pointer; past it, 10 pixels to the other side: 900 - 676 - 10 = 214 and 700 - 395 - 10 =
    // 295. The result is not clamped, so one pixel past the middle, at 501, left is -185.
    for (const auto &p : places) {
        const TPlacement got = PlaceBigThumbAtCursor(p.x, p.y, 1000, 800, 676, 395);
        EXPECT_EQ(got.left, p.left) << p.x;
        EXPECT_EQ(got.top, p.top) << p.y;
    }
    // A tab's picture: below the 26-pixel tab row, centred over a window more than 20 pixels
    // wider than the form, else at the pages' left edge.
    const struct
    {
        int windowWidth, left;
    } tabs[] = { { 1200, 100 + 600 - 338 }, { 697, 100 + 348 - 338 }, { 696, 130 }, { 500, 130 } };
    // Width 697 exceeds the form's 676 by 21 and is centred, with halves rounded down: 100 + 348 -
    // 338 = 110. At 696 the excess is just 20, so the form starts at 130. The top is 150 + 26 in
    // each case.
    for (const auto &t : tabs) {
        const TPlacement got = PlaceTabThumbnailForm(100, t.windowWidth, 130, 150, 676);
        EXPECT_EQ(got.left, t.left) << t.windowWidth;
        EXPECT_EQ(got.top, 176);
    }
}

TVisHistEntry page(int n)
{
    return { QStringLiteral("http://p/%1").arg(n), QStringLiteral("Page %1").arg(n), QString() };
}

TEST(VisHistStrip, PagesFillRowsNewestOnTop)
{
    // Buttons count from 1, four to a row, from the top row down. A page that finds the top row
    // full opens a new one above it, so page 5 lands on button 1 and pages 1 to 4 move to buttons
    // 5 to 8. Each row adds 44 pixels of height.
    TVisHistStrip strip;
    for (int n = 1; n <= 5; ++n)
        strip.Post(page(n));
    EXPECT_EQ(strip.RowsUsed(), 2);
    EXPECT_EQ(strip.PanelHeight(), 88);
    EXPECT_EQ(strip.Button(1).url, QStringLiteral("http://p/5"));
    EXPECT_TRUE(strip.Button(2).url.isEmpty());
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(strip.Button(5 + c).url, QStringLiteral("http://p/%1").arg(c + 1));

    // Page 48 fills the twelfth and last row; button 45, which is 11 * 4 + 1, begins the bottom
    // one.
    for (int n = 6; n <= 48; ++n)
        strip.Post(page(n));
    EXPECT_EQ(strip.RowsUsed(), 12);
    EXPECT_EQ(strip.PanelHeight(), 528);
    EXPECT_EQ(strip.Button(45).url, QStringLiteral("http://p/1"));
    // With all rows full, a new top row pushes out the whole bottom row, four pages at once, and
    // the height stays the same.
    strip.Post(page(49));
    EXPECT_EQ(strip.Button(45).url, QStringLiteral("http://p/5")) << "pages 1 to 4 dropped";
    EXPECT_EQ(strip.Button(1).url, QStringLiteral("http://p/49"));
    EXPECT_EQ(strip.PanelHeight(), 528);
    // An emptied strip still counts one row.
    strip.Reset();
    EXPECT_EQ(strip.RowsUsed(), 1);
    EXPECT_TRUE(strip.Button(45).url.isEmpty());

    // A title over 50 characters is cut to 47 plus three dots, which makes 50 again.
    const struct
    {
        QString in, out;
    } titles[] = {
        { QString(51, QLatin1Char('t')), QString(47, QLatin1Char('t')) + QLatin1String("...") },
        { QString(50, QLatin1Char('t')), QString(50, QLatin1Char('t')) },
        { QStringLiteral("   "), QStringLiteral("(web page)") },
        { QStringLiteral(" A | B "), QStringLiteral("A - B") },
    };
    for (const auto &t : titles)
        EXPECT_EQ(TVisHistStrip::PrepareTitle(t.in), t.out);
}

// Arm starts a countdown whose 51st tick asks for a look. Each Missed starts the next countdown
// until the tries run out, after which the poll is idle and Tick stays false.
TEST(VisHistStrip, SlotPollLooksEvery51TicksFor120Looks)
{
    TVisHistSlotPoll poll;
    EXPECT_FALSE(poll.Tick()) << "idle";
    poll.Arm();
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(poll.Tick());
    EXPECT_TRUE(poll.Tick());
    int looks = 1;
    for (;;) {
        poll.Missed();
        // This check has to come before the inner loop, since an idle poll's Tick would never end
        // it.
        if (poll.ticksLeft < 0)
            break;
        while (!poll.Tick()) { }
        ++looks;
    }
    // The first look and 120 repeats make 121; the last miss also sets the tries back to 0, ready
    // for the next Arm.
    EXPECT_EQ(looks, 121);
    EXPECT_EQ(poll.tries, 0);
}

} // namespace
