// The search requests as plain values: a search term's escaping in each space mode, the engine
// definition files, the five fixed look-ups and which pending one runs, and the search
// history's update rules.
#include "favourites/searchengines.h"

#include <gtest/gtest.h>

using namespace SearchEngines;

namespace {

// Runs request building, definition parsing and history updates on plain values, with no window or
// network. Most tests walk a table of cases, and a scoped trace names the row, so one failing row
// is reported while the others still run. Raw definition bytes go through line splitting into an
// engine, and an engine plus a term gives an address with headers. Pending look-ups are the
// exception to the tables: there one object is changed by successive calls, so the order of the
// statements matters.
const QString kPlainPrefix = QStringLiteral("https://search.example/?q=");

TEST(SearchTermEscaping, EachSpaceModeSendsTheTermAsTyped)
{
    struct Case
    {
        const char *mode;
        QString term;
        // The prefix is an input because it can change the escaping of a quoted term. It is not
        // part of the expected result, which holds the escaped term alone.
        QString prefix;
        const char *sent;
    };
    // The percent sign is itself escaped, and only once: "c# 100%" in PL mode turns "#" into
    // "%23", the blank into "+" and "%" into "%25", giving "c%23+100%25".
    const Case cases[] = {
        // Blanks by mode; "+" always reaches the engine as a plus sign.
        { "NP", QStringLiteral("a+b c"), kPlainPrefix, "a%2Bb%20c" },
        { "PL", QStringLiteral("a+b c"), kPlainPrefix, "a%2Bb+c" },
        { "HP", QStringLiteral("a+b c"), kPlainPrefix, "a%2Bb-c" },
        // A quoted term: "%20" for blanks, unless the engine is the short-message service.
        { "PL", QStringLiteral("\"a b\""), kPlainPrefix, "%22a%20b%22" },
        { "PL", QStringLiteral("\"a b\""), QStringLiteral("https://twitter.com/search?q="), "%22a+b%22" },
        // Characters that would end or change the query.
        { "NP", QStringLiteral("fish & chips"), kPlainPrefix, "fish%20%26%20chips" },
        { "PL", QStringLiteral("c# 100%"), kPlainPrefix, "c%23+100%25" },
        { "PL", QStringLiteral("x=1&y=2"), kPlainPrefix, "x%3D1%26y%3D2" },
        { "HP", QStringLiteral("a/b?c"), kPlainPrefix, "a%2Fb%3Fc" },
        // Non-ASCII text as UTF-8.
        { "NP", QStringLiteral("café"), kPlainPrefix, "caf%C3%A9" },
        { "PL", QStringLiteral("日本 語"), kPlainPrefix, "%E6%97%A5%E6%9C%AC+%E8%AA%9E" },
        // Left as they are.
        { "NP", QStringLiteral("A-z_0.9~"), kPlainPrefix, "A-z_0.9~" },
        { "PL", QString(), kPlainPrefix, "" },
        // Modes are compared exactly: anything else sends blanks as "%20".
        { "pl", QStringLiteral("a b"), kPlainPrefix, "a%20b" },
        { "XX", QStringLiteral("a b"), kPlainPrefix, "a%20b" },
    };
    for (const Case &c : cases) {
        // Both values go in through one arg call, so a percent sign inside a term is not taken for
        // a place marker.
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 [%2]").arg(QLatin1String(c.mode), c.term)));
        EXPECT_EQ(EscapeSearchTerm(c.term, QLatin1String(c.mode), c.prefix), QLatin1String(c.sent));
    }
}

TEST(SearchEngineDefinition, LinesGiveAddressPartsModeAndHeaders)
{
    struct Case
    {
        QByteArray file;
        // The initialisers fill prefix, suffix, mode and headers in that order, and an empty
        // initialiser leaves all four empty.
        TSearchEngine engine;
    };
    const Case cases[] = {
        // Three lines: no extra headers; an empty suffix line.
        { "https://s.example/?q=\r\n\r\nPL\r\n", { "https://s.example/?q=", "", "PL", "" } },
        // LF ends, no final line end; prefix, suffix and mode as written.
        { "https://s.example/find/\n&x=1 \nNP ", { "https://s.example/find/", "&x=1 ", "NP ", "" } },
        // Further lines: each trimmed and ended by CR LF, in order.
        { "https://s.example/?q=\r\n\r\nHP\r\n  Referer: https://s.example/ \r\nAccept-Language: en-us\r\n",
          { "https://s.example/?q=", "", "HP", "Referer: https://s.example/\r\nAccept-Language: en-us\r\n" } },
        // A short file: the missing lines are empty.
        { "https://s.example/?q=", { "https://s.example/?q=", "", "", "" } },
        { "", {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.constData());
        EXPECT_EQ(ParseEngineDefinition(DefinitionLines(c.file)), c.engine);
    }
}

TEST(SearchEngineRequest, PrefixEscapedTrimmedTermSuffixAndHeaders)
{
    // The suffix is joined on unescaped, so it has to bring its own "&" to start a further
    // parameter.
    const TSearchEngine engine { QStringLiteral("https://s.example/?q="), QStringLiteral("&lang=en"),
                                 QStringLiteral("PL"), QStringLiteral("Referer: https://s.example/\r\n") };
    // Trimming has to come before escaping: the outer blanks would otherwise be sent as "+" in PL
    // mode. What is left, "rock & roll", becomes "rock+%26+roll".
    EXPECT_EQ(EngineRequest(engine, QStringLiteral("  rock & roll ")),
              (TRequest { QStringLiteral("https://s.example/?q=rock+%26+roll&lang=en"),
                          QStringLiteral("Referer: https://s.example/\r\n") }));
    // An empty term still makes the engine's address.
    EXPECT_EQ(EngineRequest(engine, QStringLiteral("   ")).address, QStringLiteral("https://s.example/?q=&lang=en"));
}

TEST(FixedLookups, SecureAddressesWithTheTermAsOneQueryValue)
{
    // Unescaped, "&" would start another parameter and "#" would cut off the rest as a fragment,
    // so this term shows whether it stays one value.
    const QString term = QStringLiteral("salt & pepper #1");
    struct Case
    {
        TLookup kind;
        const char *startsWith;
        // This fragment runs past the term into the next parameter where there is one, which pins
        // the term's end too. Blanks are "%20" in four look-ups and "+" in the encyclopedia's.
        const char *holds;
        int headerLines;
    };
    const Case cases[] = {
        { TLookup::Picture, "https://", "q=salt%20%26%20pepper%20%231&btnG=Search+Images", 4 },
        { TLookup::Web, "https://", "/search?biw=&hl=en&q=salt%20%26%20pepper%20%231&btnG=", 3 },
        { TLookup::Dictionary, "https://", "/search?q=salt%20%26%20pepper%20%231&db=*", 3 },
        { TLookup::Map, "https://", "/?q=salt%20%26%20pepper%20%231", 3 },
        { TLookup::Encyclopedia, "https://", "/wiki/Special:Search?search=salt+%26+pepper+%231&go=Go", 5 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        const TRequest r = FixedLookupRequest(c.kind, term);
        EXPECT_TRUE(r.address.startsWith(QLatin1String(c.startsWith))) << qPrintable(r.address);
        EXPECT_TRUE(r.address.contains(QLatin1String(c.holds))) << qPrintable(r.address);
        // The count of line ends and the check for a final one belong together: they show that the
        // last header is terminated as well, so another could be appended.
        EXPECT_EQ(r.headers.count(QLatin1String("\r\n")), c.headerLines);
        EXPECT_TRUE(r.headers.endsWith(QLatin1String("\r\n")));
        EXPECT_TRUE(r.headers.contains(QLatin1String("Referer: https://"))) << qPrintable(r.headers);
        EXPECT_FALSE(r.headers.contains(QLatin1String("http://")));
    }
    // A containment check can't show that nothing follows the term, so the map address is also
    // checked at its end.
    EXPECT_TRUE(FixedLookupRequest(TLookup::Map, QStringLiteral("x")).address.endsWith(QLatin1String("?q=x")));
}

TEST(FixedLookups, FirstNonEmptyPendingTermRunsAndTheOthersWait)
{
    TPendingLookups pending;
    pending[TLookup::Web] = QStringLiteral(" web words ");
    // A term of blanks counts as empty, so Picture is passed over here although its turn comes
    // before Web's.
    pending[TLookup::Picture] = QStringLiteral("   ");
    pending[TLookup::Encyclopedia] = QStringLiteral("encyclopedia");
    std::optional<TPendingTake> taken = TakePendingLookup(pending);
    // An assert, not an expect, because the lines below dereference the optional.
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->kind, TLookup::Web);
    EXPECT_EQ(taken->term, QStringLiteral("web words"));
    // Taking a term empties its slot, otherwise the next call would run the same look-up again.
    EXPECT_TRUE(pending[TLookup::Web].isEmpty());
    EXPECT_EQ(pending[TLookup::Encyclopedia], QStringLiteral("encyclopedia"));

    // Picture is filled first but would win anyway: the choice goes by kind, as Encyclopedia,
    // waiting since the start, still comes last.
    pending[TLookup::Picture] = QStringLiteral("picture");
    pending[TLookup::Web] = QStringLiteral("web");
    taken = TakePendingLookup(pending);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->kind, TLookup::Picture);
    EXPECT_EQ(pending[TLookup::Web], QStringLiteral("web"));
    EXPECT_EQ(TakePendingLookup(pending)->kind, TLookup::Web);
    EXPECT_EQ(TakePendingLookup(pending)->kind, TLookup::Encyclopedia);
    // With all slots drained the result is an empty optional.
    EXPECT_FALSE(TakePendingLookup(pending));
}

TEST(SearchHistory, NewTextsGoFirstRepeatsAreOnlySelected)
{
    const QString clear = QString::fromLatin1(kClearHistoryItem);
    const QString none = QString::fromLatin1(kNoLastSearch);
    struct Case
    {
        const char *name;
        QStringList file;
        QString box;
        QString last;
        bool changed;
        bool write;
        QStringList newFile; // when written
        // An index into the drop-down items, where the clear item holds 0. History entry "a",
        // second in the file, is therefore 2.
        int selected;
        // The remembered text is trimmed while the history keeps the outer blanks, which is why
        // "Test " after "Test" counts as no change.
        QString newLast;
    };
    const QStringList ba = { QStringLiteral("b"), QStringLiteral("a") };
    const Case cases[] = {
        { "first text", {}, QStringLiteral("hello"), none, true, true, { QStringLiteral("hello") }, 1,
          QStringLiteral("hello") },
        { "newest first", ba, QStringLiteral("c"), none, true, true,
          { QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a") }, 1, QStringLiteral("c") },
        { "an older text is selected, not moved", ba, QStringLiteral("a"), QStringLiteral("b"), true, false, {}, 2,
          QStringLiteral("a") },
        { "case is ignored", { QStringLiteral("test") }, QStringLiteral("Test"), none, true, false, {}, 1,
          QStringLiteral("Test") },
        { "kept as typed", ba, QStringLiteral(" spaced "), none, true, true,
          { QStringLiteral(" spaced "), QStringLiteral("b"), QStringLiteral("a") }, 1, QStringLiteral("spaced") },
        { "the same text again with a blank", ba, QStringLiteral("Test "), QStringLiteral("Test"), false, false, {},
          -1, QStringLiteral("Test") },
        { "empty", ba, QStringLiteral("   "), none, false, false, {}, -1, none },
        { "the find prompt", ba, QString::fromLatin1(kFindPrompt), none, false, false, {}, -1, none },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const THistoryUpdate u = EnterIntoHistory(c.file, c.box, c.last);
        EXPECT_EQ(u.changed, c.changed);
        EXPECT_EQ(u.writeFile, c.write);
        EXPECT_EQ(u.lastText, c.newLast);
        // An unchanged result is not checked for its selection or items, so the -1 in those rows
        // is only a filler.
        if (!c.changed)
            continue;
        EXPECT_EQ(u.selected, c.selected);
        // When nothing is written, the items still have to be built from the file's lines as they
        // were: "Test" selects the stored "test" without replacing it.
        const QStringList history = c.write ? c.newFile : c.file;
        if (c.write) {
            EXPECT_EQ(u.fileLines, c.newFile);
        }
        // The clear item appears in the drop-down only; the lines to be written, compared above,
        // don't contain it.
        EXPECT_EQ(u.items, QStringList { clear } + history);
    }
}

} // namespace
