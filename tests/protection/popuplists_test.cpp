// The permanent popup lists and the wording test of page message boxes, without a window.
#include "foundation/texthelpers.h"
#include "protection/dialogwording.h"
#include "protection/popuplists.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PopupLists;

namespace {

// Both tags are 16 characters long and are followed by exactly two spaces, so a value starts at
// offset 18 in either kind of line. They are QString objects, which makes A + "..." a string
// concatenation and not pointer arithmetic.
const QString A = QStringLiteral("[popups allowed]  ");
const QString B = QStringLiteral("[popups blocked]  ");

} // namespace

TEST(PopupLists, LinesReadTagAndTrimmedValue)
{
    struct Case
    {
        const char *line;
        int verdict;
        const char *value;
    };
    // The expected verdict is kAllow only for the exact lower-case tag; anything else falls to
    // kBlock. "[whatever tag!!]" has the same 16 characters as a real tag, so that row fails on
    // the wording and not on the length. "short" ends before a value could begin and must still
    // give a rule, with an empty value.
    const Case cases[] = {
        { "[popups allowed]  http://a.com/", kAllow, "http://a.com/" },
        { "[popups blocked]  http://a.com/", kBlock, "http://a.com/" },
        { "[popups allowed]    spaced.com   ", kAllow, "spaced.com" },
        { "[Popups Allowed]  other-case.com", kBlock, "other-case.com" }, // any other tag blocks
        { "[whatever tag!!]  x.com", kBlock, "x.com" },
        { "short", kBlock, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const TPopupRule r = ParseLine(QString::fromLatin1(c.line));
        EXPECT_EQ(r.verdict, c.verdict);
        EXPECT_EQ(r.value, QString::fromLatin1(c.value));
    }
    // MakeLine is compared with the literal prefix, spaces included, because its lines go into the
    // list files that ParseLine reads back. The round trip below checks that both sides agree on
    // the format.
    EXPECT_EQ(MakeLine(true, QStringLiteral("v.com")), A + QStringLiteral("v.com"));
    EXPECT_EQ(MakeLine(false, QStringLiteral("v.com")), B + QStringLiteral("v.com"));
    EXPECT_EQ(ParseLine(MakeLine(true, QStringLiteral("v.com"))).verdict, kAllow);
}

TEST(PopupLists, UrlLookup)
{
    // The order of these lines is part of the test, since the first matching line answers. The
    // lone "*" and the empty value stand last: if the star counted as a wildcard, its empty prefix
    // would match every address and the kNoRule rows below would turn into kAllow.
    const TUrlRules rules({
        A + "http://bank.com",
        B + "http://shop.com/deals/*",
        A + "http://shop.com/deals/ok",
        A + "http://odd.com/a*b",
        A + "http://two.com/**",
        B + "http://first.com/x*",
        A + "http://first.com/*",
        A + "*",
        B + "",
    });
    struct Case
    {
        const char *what;
        const char *url;
        int answer;
    };
    const Case cases[] = {
        { "the listed address", "http://bank.com", kAllow },
        { "the listed host's root page", "http://bank.com/", kAllow },
        { "an address that merely begins with the entry", "http://bank.com.evil.net/", kNoRule },
        { "a longer path without a wildcard", "http://bank.com/login", kNoRule },
        { "a port after the host", "http://bank.com:8080/", kNoRule },
        { "wildcard: every address under it", "http://shop.com/deals/today?x=1", kBlock },
        { "wildcard: the text before the star itself", "http://shop.com/deals/", kBlock },
        { "the earlier wildcard line decides over a later exact line", "http://shop.com/deals/ok", kBlock },
        { "wildcard compares letter case", "HTTP://SHOP.COM/DEALS/today", kNoRule },
        { "exact compares letter case", "http://BANK.com/", kNoRule },
        { "a star inside is literal", "http://odd.com/a*b", kAllow },
        { "a star inside is no wildcard", "http://odd.com/aXb", kNoRule },
        { "two stars are literal", "http://two.com/**", kAllow },
        { "two stars: no wildcard", "http://two.com/page", kNoRule },
        { "first line of two overlapping wildcards", "http://first.com/xyz", kBlock },
        { "the later wildcard where the first does not reach", "http://first.com/y", kAllow },
        { "a lone star and an empty value never match", "http://else.com/", kNoRule },
        { "empty address", "", kNoRule },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rules.Lookup(QString::fromLatin1(c.url)), c.answer);
    }
    // Rules built from no lines must be usable as they are: they report themselves empty and
    // answer kNoRule for an address that the list above allows.
    EXPECT_TRUE(TUrlRules().IsEmpty());
    EXPECT_EQ(TUrlRules().Lookup(QStringLiteral("http://bank.com/")), kNoRule);
}

TEST(PopupLists, DomainLookup)
{
    // "example.com" is listed twice with opposite tags, so the kAllow rows below also prove that
    // the first line wins. "  Spaced.Org  " carries extra spaces and capitals, which must be gone
    // or ignored by the time "spaced.org" is looked up.
    const TDomainRules rules({
        A + "example.com", B + "www.only-www.com", A + "ported.com:8080", B + "sub.example.com", A + "  Spaced.Org  ",
        B + "example.com", // a later line of the same domain never answers
    });
    struct Case
    {
        const char *what;
        const char *url;
        int answer;
    };
    const Case cases[] = {
        { "entry without www: the bare host", "http://example.com/page", kAllow },
        { "entry without www: the www host", "http://www.example.com/", kAllow },
        { "any case", "https://EXAMPLE.com/", kAllow },
        { "another subdomain has its own entry", "http://sub.example.com/", kBlock },
        { "an unlisted subdomain", "http://other.example.com/", kNoRule },
        { "entry with www: the www host", "http://www.only-www.com/", kBlock },
        { "entry with www: not the bare host", "http://only-www.com/", kNoRule },
        { "a port is part of the domain", "http://ported.com:8080/x", kAllow },
        { "the same host on another port", "http://ported.com/x", kNoRule },
        { "a trimmed entry", "http://spaced.org/", kAllow },
        { "a host that only ends like an entry", "http://notexample.com/", kNoRule },
        { "a host that only begins like an entry", "http://example.com.evil.net/", kNoRule },
        { "no host", "about:blank", kNoRule },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rules.Lookup(QString::fromLatin1(c.url)), c.answer);
    }
}

TEST(PopupLists, UrlRuleComesBeforeDomainRule)
{
    const TUrlRules urls({ B + "http://site.com/bad" });
    const TDomainRules domains({ A + "site.com" });
    EXPECT_EQ(CombinedLookup(urls, domains, QStringLiteral("http://site.com/bad")), kBlock);
    EXPECT_EQ(CombinedLookup(urls, domains, QStringLiteral("http://site.com/good")), kAllow);
    EXPECT_EQ(CombinedLookup(urls, domains, QStringLiteral("http://other.com/")), kNoRule);
}

TEST(PopupLists, ReadsListFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char *what;
        QByteArray bytes; // empty with `missing`
        bool missing;
        QStringList lines;
    };
    // A closing line break must not add an empty line, so the two CR LF rows expect the same list.
    // Only a blank line between two others becomes an empty string. In the last row the single
    // byte E9 must become the character U+00E9; read as UTF-8 it would be an invalid sequence.
    const Case cases[] = {
        { "missing file", {}, true, {} },
        { "empty file", "", false, {} },
        { "CR LF lines",
          "[popups allowed]  a.com\r\n[popups blocked]  b.com\r\n",
          false,
          { A + "a.com", B + "b.com" } },
        { "no break after the last line",
          "[popups allowed]  a.com\r\n[popups blocked]  b.com",
          false,
          { A + "a.com", B + "b.com" } },
        { "LF lines and a blank line kept in place",
          "[popups allowed]  a.com\n\n[popups blocked]  b.com\n",
          false,
          { A + "a.com", QString(), B + "b.com" } },
        { "8-bit text",
          "[popups allowed]  http://caf\xe9.com/\r\n",
          false,
          { A + QStringLiteral("http://caf\u00e9.com/") } },
    };
    const QString path = dir.filePath(kUrlListFile);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The path is shared by all rows, so the previous row's file has to go first; otherwise
        // the "missing" row would depend on its place in the table.
        QFile::remove(path);
        if (!c.missing) {
            // The file object ends with this block, which flushes and closes it before
            // ReadListFile opens the same path.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        // The old entry shows that ReadListFile replaces the list and does not append to it. This
        // matters most for the missing and the empty file, where the call still returns true and
        // must leave nothing behind.
        QStringList lines { QStringLiteral("stale") };
        EXPECT_TRUE(ReadListFile(path, lines));
        EXPECT_EQ(lines, c.lines);
        // Missing and empty files give the same empty list; the stamp is what tells them apart.
        EXPECT_EQ(StampOf(path).exists, !c.missing);
    }
}

TEST(PopupLists, StampChangesWhenAnotherWriterRewritesTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(kDomainListFile);
    // Taken before the file exists, so that the comparison below covers its creation as a change.
    const TFileStamp missing = StampOf(path);
    EXPECT_FALSE(missing.exists);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[popups allowed]  a.com\r\n");
    }
    const TFileStamp first = StampOf(path);
    EXPECT_NE(first, missing);
    // Two stamps of an untouched file must be equal, or every comparison would look like a
    // rewrite.
    EXPECT_EQ(StampOf(path), first);
    {
        // A rewrite of another length within the same clock tick still counts as a change.
        QFile f(path);
        // WriteOnly truncates, so the file grows from 25 to 50 bytes. The length has to be part of
        // the comparison, as the modification time alone may be the same for both writes.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[popups allowed]  a.com\r\n[popups blocked]  b.com\r\n");
    }
    EXPECT_NE(StampOf(path), first);
}

TEST(DialogWording, Verdicts)
{
    using DialogWording::TVerdict;
    struct Case
    {
        const char *text;
        TVerdict verdict;
    };
    // Many rows work in pairs that mark the edge of a rule. "Antivirus 2009" is Strong, but Norton
    // in front of it lowers the verdict to Weak; "Run this file" is Weak, but "Run this script" is
    // None. The whole-word rows hide "fix" in "prefix", "free" in "carefree" and "run" in
    // "brunch", so a plain substring search would fail them.
    const Case cases[] = {
        { "Welcome - Thanks for visiting", TVerdict::None },
        { "WinAntiVirus - Your PC is at risk", TVerdict::Strong },
        { "Warning - Install AntiSpyware now", TVerdict::Strong },
        { "Personal Antivirus - click ok", TVerdict::Strong },
        { "Antivirus 2009 has found threats", TVerdict::Strong },
        { "Spyware-Remover2010 ready", TVerdict::Strong },
        { "Norton Antivirus 2009 update", TVerdict::Weak }, // the yearly name with Norton
        { "Page - please run setup", TVerdict::Weak },
        { "Page - Setup is complete", TVerdict::Weak },
        { "Do you want to set up your account", TVerdict::Weak },
        { "Installing components", TVerdict::Weak },
        { "Run this file", TVerdict::Weak },
        { "Would you like to RUN?", TVerdict::Weak },
        { "Run this script", TVerdict::None }, // the run words with "SCRIPT"
        { "Please wait while the JavaScript runs", TVerdict::None },
        { "The anti-aging cream", TVerdict::Weak },
        { "anti spam", TVerdict::Weak },
        { "An antique chair", TVerdict::None },
        { "Scanning your computer", TVerdict::Weak },
        { "Click to fix errors", TVerdict::Weak },
        { "Free download", TVerdict::Weak },
        { "New alerts for you", TVerdict::Weak },
        { "Games tonight", TVerdict::Weak },
        { "Optimize your PC", TVerdict::Weak },
        // Words inside other words are no hits.
        { "Enter the prefix of your number", TVerdict::None },
        { "Your health record was saved", TVerdict::None },
        { "Skill level updated", TVerdict::None },
        { "Message is carefree", TVerdict::None },
        { "Alerted once", TVerdict::None },
        { "The gamekeeper's brunch", TVerdict::None },
        { "Prerun check done", TVerdict::None },
        { "Espionage: a spy story", TVerdict::Weak },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DialogWording::Classify(QString::fromLatin1(c.text)), c.verdict);
    }
}

TEST(DialogWording, QuestionQuotesTheCleanedText)
{
    // The input holds each kind of break once: CR LF, tab, double space, lone CR and lone LF. Each
    // must shrink to one space, so CR LF may not leave two.
    const QString cleaned =
        ReplaceCRSandLFSandMultiSpacesandTabsFunc(QStringLiteral("Setup\r\nwill\trun  now\rplease\nclick"));
    EXPECT_EQ(cleaned, QStringLiteral("Setup will run now please click"));
    const QString weak = DialogWording::Question(DialogWording::TVerdict::Weak, cleaned);
    EXPECT_TRUE(weak.startsWith(QStringLiteral("\rPotential Security Issue   (please read carefully):\r\r")));
    // The cleaned text has to appear unchanged, in double quotes and between the two markers, so
    // that the user can tell the page's words from the program's own.
    EXPECT_TRUE(weak.contains(QStringLiteral("follows --->\r\"Setup will run now please click\"\r<--- end of "
                                             "intercepted dialog's text --->\r\rAllow this dialog to show?")));
    const QString strong = DialogWording::Question(DialogWording::TVerdict::Strong, cleaned);
    EXPECT_TRUE(strong.startsWith(QStringLiteral("\rSecurity Alert!   (please read carefully):")));
    EXPECT_TRUE(strong.endsWith(QStringLiteral("(if you press \"Yes\" the intercepted dialog will show and your "
                                               "computer may be harmed)")));
    // None has no question to ask, so the result is an empty string even though a text was passed.
    EXPECT_TRUE(DialogWording::Question(DialogWording::TVerdict::None, cleaned).isEmpty());
}
