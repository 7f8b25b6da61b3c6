// The page context menu's choices: which items a right click shows, the link it acts on, and
// the real-domain label's texts.
#include "navigation/ctxmenuitems.h"
#include "navigation/vidozidire.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace CtxMenuItems;

namespace {

// Only the kind is set. The other fields keep what TFacts starts them with, and the tests lean on
// that: Back1 is expected to be disabled on a fresh kPage until canGoBack is switched on.
TFacts facts(quint32 kind)
{
    TFacts f;
    f.kind = kind;
    return f;
}

// One click and a partial expectation of its plan. An item named in neither list is not checked,
// so a row can be narrow: the RediZevu row tests a single item and hides nothing.
struct PlanCase
{
    const char *what;
    TFacts facts;
    QStringList shown;
    QStringList hidden;
};

QStringList l(std::initializer_list<const char *> names)
{
    QStringList r;
    for (const char *n : names)
        r << QString::fromLatin1(n);
    return r;
}

} // namespace

TEST(CtxMenuPlan, EachKindOfClickShowsItsItemSet)
{
    // Also the base of rediZevuLink below, which differs by one flag. OpenHereIgnoresredizevuon1
    // is expected hidden for this one and shown for the copy, so that flag alone must decide it.
    TFacts link = facts(kAnchor);
    link.onLink = true;
    link.link = QStringLiteral("http://a.example/x.html");
    // The kind is the picture's, yet onLink is set as well, so picture items and link items must
    // appear together. Here ShowtheZoomer2 takes the place of the ShowtheZoomer1 that a plain page
    // shows.
    TFacts pictureInLink = facts(kImage);
    pictureInLink.onLink = true;
    pictureInLink.link = QStringLiteral("http://a.example/");
    pictureInLink.imageSrc = QStringLiteral("http://a.example/cat.png");
    TFacts selection = facts(kSelection);
    selection.textSelected = true;
    selection.selectedText = QStringLiteral("two words");
    // Being over a frame adds to the page's menu and does not replace it: the row expects the two
    // frame items and still Back1.
    TFacts frame = facts(kPage);
    frame.overFrame = true;
    // The "&session=1" follows the extension directly, with no "?" before it. The media item must
    // still be shown, so the extension has to be read as ending at the "&".
    TFacts media = facts(kAnchor);
    media.onLink = true;
    media.link = QStringLiteral("http://a.example/song.mp3&session=1");
    // Both items these two fields bring up are listed as hidden in the plain page row, which has
    // the same kind.
    TFacts extras = facts(kPage);
    extras.adsRemovedCount = 2;
    extras.offerAllowPopups = true;
    // The kind stays kPage, so the edit items come from this flag. The set is smaller than for
    // kControl: cut, copy, paste and spelling are shown, while UndoPerContext and DeletePerContext
    // stay hidden.
    TFacts editableText = facts(kPage);
    editableText.editableWithContent = true;
    // Openaboutclickshere1 is shown for a plain page and must vanish here, while Back1 stays.
    TFacts mini = facts(kPage);
    mini.fromMiniBrowser = true;
    TFacts rediZevuLink = link;
    rediZevuLink.rediZevu = true;
    const QList<PlanCase> cases = {
        { "a plain page", facts(kPage),
          l({ "Back1", "Forward1", "Refresh1", "ClosethisTab2", "ViewSource2", "SelectAllPerContext", "Properties1",
              "Openaboutclickshere1", "ShowtheZoomer1", "AddtoaQuickGroup1" }),
          l({ "OpeninNewTabDefaultsafety1", "Savetargetas1", "CopyFrameURL1", "Breakthispageoutofitsparentframe1",
              "SaveImageAs1", "CopyPerContext", "DefineSelectedTextCorvalWordTool1", "Showthispagesads1",
              "Allow1setofpopupsonnextclick1", "ShowtheZoomer2", "OpenHereIgnoresredizevuon1" }) },
        { "a link", link,
          l({ "OpeninNewTabDefaultsafety1", "OpeninNewTabandgotheredefaultsafety1", "OpeninNewTabJunglesafe1",
              "OpeninNewTabandgothereJunglesafe1", "OpeninNewWindow1", "Savetargetas1", "Download1", "DownloadAs1",
              "CopyShortcut1", "SelectAllPerContext", "Properties1" }),
          l({ "Back1", "Refresh1", "SaveImageAs1", "OpenthisMediaURLinCorvalsMediaWindow1", "CopyFrameURL1",
              "OpenHereIgnoresredizevuon1" }) },
        { "a link in a RediZevu tab", rediZevuLink, l({ "OpenHereIgnoresredizevuon1" }), {} },
        { "a picture inside a link", pictureInLink,
          l({ "SaveImageAs1", "ViewthisImageinaNewTab2", "PictureFXMore1", "OpeninNewTabDefaultsafety1",
              "CopyShortcut1", "CopyPerContext", "ShowtheZoomer2" }),
          l({ "ShowtheZoomer1", "Back1", "LockMyModifiedImageonthisPage1" }) },
        { "an edit field", facts(kControl),
          l({ "UndoPerContext", "RedoPerContext", "CutPerContext", "CopyPerContext", "PastePerContext",
              "DeletePerContext", "CheckSpellinginCurrentTextBox1", "SelectAllPerContext" }),
          l({ "OpeninNewTabDefaultsafety1", "Back1", "SaveImageAs1" }) },
        { "a content-editable element with text", editableText,
          l({ "CutPerContext", "CopyPerContext", "PastePerContext", "CheckSpellinginCurrentTextBox1" }),
          l({ "UndoPerContext", "DeletePerContext" }) },
        { "a selection", selection,
          l({ "DefineSelectedTextCorvalWordTool1", "ShowThesaurusforSelected1", "HighlightSelected1", "FontSelected1",
              "TextActions1", "TreatSelectedasaURL1", "CopyPerContext", "ClearSelectionPerContext" }),
          l({ "Back1", "OpeninNewTabDefaultsafety1" }) },
        { "a frame", frame, l({ "CopyFrameURL1", "Breakthispageoutofitsparentframe1", "Back1" }), {} },
        { "a media link with a query after &", media, l({ "OpenthisMediaURLinCorvalsMediaWindow1" }), {} },
        { "removed ads and blocked popups", extras, l({ "Showthispagesads1", "Allow1setofpopupsonnextclick1" }), {} },
        { "the mini browser's menu", mini, l({ "Back1" }), l({ "Openaboutclickshere1" }) },
    };
    // EXPECT checks do not stop the test, so one run reports each wrong item of each row. Visible
    // items are tested by membership only, so their order is left open.
    for (const PlanCase &c : cases) {
        const TPlan p = Plan(c.facts);
        for (const QString &n : c.shown)
            EXPECT_TRUE(p.visible.contains(n)) << c.what << ": " << n.toStdString() << " hidden";
        for (const QString &n : c.hidden)
            EXPECT_FALSE(p.visible.contains(n)) << c.what << ": " << n.toStdString() << " shown";
        // " Save Target As..." is never disabled, " Select All" never hidden.
        EXPECT_FALSE(p.disabled.contains(QStringLiteral("Savetargetas1"))) << c.what;
        EXPECT_TRUE(p.visible.contains(QStringLiteral("SelectAllPerContext"))) << c.what;
        // Every name the plan uses is an item of the menu.
        for (const QString &n : p.visible)
            EXPECT_TRUE(std::any_of(Items().cbegin(), Items().cend(), [&n](const TItemDef &d) { return d.name == n; }))
                << n.toStdString();
    }
}

// Plan is called afresh after each change to the facts, so a pair of expectations around one
// assignment shows what that field does.
TEST(CtxMenuPlan, CopyAndCaptionsFollowTheClick)
{
    // With a picture and no selected text, copying is enabled and carries tag 2. Once textSelected
    // is set, the selection wins over the picture and the tag becomes 1.
    TFacts picture = facts(kImage);
    EXPECT_EQ(Plan(picture).copyTag, 2);
    EXPECT_FALSE(Plan(picture).disabled.contains(QStringLiteral("CopyPerContext")));
    picture.textSelected = true;
    EXPECT_EQ(Plan(picture).copyTag, 1);

    // Neither text nor picture, so there is nothing to copy. The plain page row above lists
    // CopyPerContext as hidden too: an item can be in the disabled set without being in the
    // visible one, whereas Back1 is visible and disabled.
    TFacts page = facts(kPage);
    EXPECT_TRUE(Plan(page).disabled.contains(QStringLiteral("CopyPerContext")));
    EXPECT_TRUE(Plan(page).disabled.contains(QStringLiteral("Back1")));
    page.canGoBack = true;
    page.canPaste = true;
    EXPECT_FALSE(Plan(page).disabled.contains(QStringLiteral("Back1")));
    EXPECT_FALSE(Plan(page).disabled.contains(QStringLiteral("PastePerContext")));
    // Captions are compared character for character, leading blank and dots included, so a change
    // to the menu's wording must be repeated here.
    EXPECT_EQ(Plan(page).addToFavouritesCaption, QStringLiteral(" Add Page to IE Favorties..."));
    EXPECT_EQ(Plan(page).addToFavouritesShortcut, QStringLiteral("Ctrl+Alt+F"));

    // The kind alone picks the link caption, since onLink is not set here. The shortcut belongs to
    // the page caption and must be empty for a link.
    TFacts link = facts(kAnchor);
    EXPECT_EQ(Plan(link).addToFavouritesCaption, QStringLiteral(" Add Link to IE Favorites...."));
    EXPECT_TRUE(Plan(link).addToFavouritesShortcut.isEmpty());

    // The blanks around "word" must not count, or it would pass for several words. The blank that
    // ends each expected prefix matters: " Define Word " cannot match " Define Words ", which has
    // an "s" in that place. What follows the prefix is left unchecked.
    TFacts sel = facts(kSelection);
    sel.textSelected = true;
    sel.selectedText = QStringLiteral("  word  ");
    EXPECT_TRUE(Plan(sel).defineCaption.startsWith(QStringLiteral(" Define Word ")));
    sel.selectedText = QStringLiteral("two words");
    EXPECT_TRUE(Plan(sel).defineCaption.startsWith(QStringLiteral(" Define Words ")));
}

// The extension counts in either case and ends at an "&": "get.mp3&id=7" is judged by "mp3". An
// address that ends in "/" has no file name, so the dot in its host must not be taken for an
// extension.
TEST(CtxMenuPlan, MediaLinksCountByTheirExtension)
{
    const struct
    {
        const char *link;
        bool media;
    } cases[] = {
        { "http://a.example/song.mp3", true },
        { "http://a.example/clip.MPEG", true },
        { "http://a.example/get.mp3&id=7", true },
        { "http://a.example/page.html", false },
        { "http://a.example/file.m", false }, // ".M." is no listed extension
        { "http://a.example/", false },
        { "", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsMediaLink(QString::fromLatin1(c.link)), c.media) << c.link;
}

// The search climbs at most eight ancestors and ends at the first A, even one whose href is blank.
// The last two rows hold the limit from both sides: a link in ninth place is missed, one in eighth
// place is found. The eighth-place row also shows that a small "a" counts and that the href is
// trimmed.
TEST(CtxLinks, TheAnchorSearchStopsAtTheFirstLink)
{
    using CtxLinks::TAncestor;
    const struct
    {
        const char *what;
        // Innermost first: the row with the bold word lists B before the A around it.
        QList<TAncestor> ancestors;
        bool found;
        const char *url;
    } cases[] = {
        { "a bold word inside a link", { { "B", "" }, { "A", "http://a.example/" } }, true, "http://a.example/" },
        { "an A with a blank href hides the link around it",
          { { "A", "  " }, { "DIV", "" }, { "A", "http://outer.example/" } },
          false,
          "" },
        { "no link", { { "DIV", "" }, { "BODY", "" } }, false, "" },
        { "a link nine levels up is too far",
          { { "I", "" },
            { "I", "" },
            { "I", "" },
            { "I", "" },
            { "I", "" },
            { "I", "" },
            { "I", "" },
            { "I", "" },
            { "A", "http://far.example/" } },
          false,
          "" },
        { "a link eight levels up",
          { { "I", "" },
            { "I", "" },
            { "I", "" },
            { "I", "" },
            { "I", "" },
            { "I", "" },
            { "I", "" },
            { "a", " http://near.example/ " } },
          true,
          "http://near.example/" },
    };
    for (const auto &c : cases) {
        // Filled beforehand to prove that a failed search clears it. The rows that find nothing
        // expect an empty url, which an untouched variable would not give.
        QString url = QStringLiteral("left over");
        EXPECT_EQ(CtxLinks::FoundAnchorAmongAncestors(c.ancestors, url), c.found) << c.what;
        EXPECT_EQ(url, QString::fromLatin1(c.url)) << c.what;
    }
}

TEST(CtxLinks, LinksResolveAsTheEngineResolvesThem)
{
    // Scheme, host and folder each matter to some row: "other.html" keeps all three, "/page.html"
    // drops "/dir/", and "//cdn.example.net/x" takes over only "https:". A blank link must give an
    // empty text, not this address, which plain URL resolution would return.
    const char *base = "https://www.example.org/dir/page.html";
    const struct
    {
        const char *link;
        const char *resolved;
    } cases[] = {
        { "/page.html", "https://www.example.org/page.html" },
        { "//cdn.example.net/x", "https://cdn.example.net/x" },
        { "other.html", "https://www.example.org/dir/other.html" },
        { "http://abs.example/", "http://abs.example/" },
        { "  ", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CtxLinks::ResolveLink(QString::fromLatin1(base), QString::fromLatin1(c.link)),
                  QString::fromLatin1(c.resolved))
            << c.link;
    // The link of a click is the element's, never a text the page shows elsewhere.
    EXPECT_EQ(CtxLinks::ContextLink(QStringLiteral("http://own/"), QStringLiteral("http://around/"),
                                    QStringLiteral("http://engine/")),
              QStringLiteral("http://own/"));
    // The arguments stand in order of preference: the element's own link, then the one around it,
    // then the engine's. Each is used only when those before it are empty.
    EXPECT_EQ(CtxLinks::ContextLink(QString(), QStringLiteral("http://around/"), QString()),
              QStringLiteral("http://around/"));
    EXPECT_EQ(CtxLinks::ContextLink(QString(), QString(), QStringLiteral("http://engine/")),
              QStringLiteral("http://engine/"));
    EXPECT_TRUE(CtxLinks::ContextLink(QString(), QString(), QString()).isEmpty());
}

namespace {

// Hosts of the http(s) addresses in a text, small letters, without "www." (as the protection
// code's search gives them).
VidoZidire::TServices services()
{
    // The text functions get their knowledge of hosts and scripts through these callbacks, so the
    // expected texts below depend on the simple rules given here.
    VidoZidire::TServices s;
    // Hosts come back in the order of the text, repeats included. The link of the two-host row
    // gives z.example, then b.example, so the sorted list in its expected text is the work of
    // LinkText.
    s.hostsIn = [](const QString &text) {
        QStringList hosts;
        static const QRegularExpression re(QStringLiteral("https?://(?:www\\.)?([A-Za-z0-9.-]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
        // The loop header has no step because next() in the body moves the iterator on. Without
        // that call the loop would not end.
        for (auto it = re.globalMatch(text); it.hasNext();)
            hosts << it.next().captured(1).toLower();
        return hosts;
    };
    s.almostCertainlyScript = [](const QString &url, const QString &) { return url.endsWith(QLatin1String(");")); };
    // "javascript:go(%22x%22)" ends in ")" without a semicolon, so the rule above says no and this
    // one alone recognises it.
    s.mightBeScript = [](const QString &url) { return url.contains(QLatin1String("javascript")); };
    return s;
}

} // namespace

TEST(VidoZidireTexts, LinksObjectsAndFramesNameTheirDomains)
{
    using namespace VidoZidire;
    // Needed before the table, because its rows call the text functions while the array is being
    // initialised. The loop afterwards only compares results.
    const TServices s = services();
    const struct
    {
        const char *what;
        TText text;
        // The colour is checked with the text. Rows whose link itself holds a host expect
        // kDarkBlue, the OBJECT that is not Flash expects kRed, and the others kBlue.
        int color;
        // Spacing is part of the expectation, such as the double blank before "(1 domain found)".
        // Escapes and line breaks are resolved: %22 becomes a quote, and "<td>\r\ncell</td>"
        // becomes "<td>cell</td>".
        const char *expected;
    } cases[] = {
        { "one host", LinkText(s, "http://a.example/x", "A", "<a href=\"http://a.example/x\">x</a>", "", ""), kDarkBlue,
          "a.example  (1 domain found)" },
        { "one host, a script ending",
          LinkText(s, "http://a.example/go(1);", "A", "<a href=\"http://a.example/go(1);\">x</a>", "", ""), kDarkBlue,
          "a.example  (1 domain found)  (likely javascript)  URL: http://a.example/go(1);" },
        { "two hosts, sorted",
          LinkText(s, "http://z.example/?u=http://b.example/", "IMG", "<img>", "<a href=\"http://z.example/\">", ""),
          kDarkBlue, "z.example - 2 domains found:  b.example, z.example " },
        { "a script link", LinkText(s, "javascript:go(%22x%22)", "A", "", "", ""), kBlue,
          "(javascript)   script: go(\"x\")" },
        { "another element", LinkText(s, "GetHRefFromAnchor", "TD", "<td>\r\ncell</td>", "", ""), kBlue,
          "Unknown Domain   (tag: TD)   HTML: <td>cell</td>" },
        { "an OBJECT that is not Flash",
          LinkText(s, "GetHRefFromAnchor (OBJECT) Codebase: ", "OBJECT", "<object data=\"x.pdf\"></object>", "", ""),
          kRed, "Unknown Domain   (tag: OBJECT)   HTML: <object data=\"x.pdf\"></object>" },
        { "a Flash clickTAG",
          LinkText(s, "GetHRefFromAnchor", "OBJECT",
                   "<object type=\"application/x-shockwave-flash\"><param name=\"flashvars\" "
                   "value=\"clickTAG=http://ads.example/go\"></object>",
                   "", ""),
          kBlue, "ads.example   (Flash ClickTag)  (1 domain found)" },
        { "a Flash clickTAG past the plug-in maker's page",
          LinkText(s, "GetHRefFromAnchor", "OBJECT",
                   "<object type=\"application/x-shockwave-flash\" "
                   "codebase=\"x\"><param value=\"clickTAG=http://www.macromedia.com/get\"></object>",
                   "", ""),
          kBlue, "Unknown Domain   (Flash Object)" },
        { "an unreachable IFRAME naming one host",
          UnreachableIFrameText(s, "", "http://f.example/doc", "<iframe src=\"http://f.example/doc\"></iframe>"), kBlue,
          "  (1 domain found)" },
        { "an unreachable IFRAME naming no host",
          UnreachableIFrameText(s, "", "", "<iframe src=\"about:blank\"></iframe>"), kBlue,
          "Unknown Domain   (tag: IFRAME)   HTML: <iframe src=\"about:blank\"></iframe>" },
        { "a frame inside a frame", InnerFrameText(s, "<iframe name=\"in\" src=\"http://in.example/p\"></iframe>"),
          kBlue, "in.example   (IFRAME - Possible embedded domains and redirects)  (1 domain found)" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.text.text, QString::fromUtf8(c.expected)) << c.what;
        EXPECT_EQ(c.text.color, c.color) << c.what;
    }
    // An empty host list must add nothing, rather than a count of zero.
    EXPECT_EQ(CountSuffix({}), QString());
}
