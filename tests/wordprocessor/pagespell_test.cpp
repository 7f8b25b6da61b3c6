// The page's spell check as a walk over a text box's text: which words are asked about, what
// stays untouched, and what goes back into the page.
#include "wordprocessor/pagespellwalk.h"
#include "wordprocessor/wpspell.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

using namespace PageSpellWalk;

TEST(PageSpellWalk, AsksAboutWordsOnlyAndKeepsEverythingElse)
{
    const QHash<QString, QString> fixes { { QStringLiteral("teh"), QStringLiteral("the") },
                                          { QStringLiteral("wrold"), QStringLiteral("world") } };
    const struct
    {
        const char *source;
        const char *asked; // the words handed to the checker, "|" between them
        const char *back; // what goes back into the page
    } rows[] = {
        { "teh wrold", "teh|wrold", "the world" },
        { "a&nbsp;b &amp; c", "a|b|c", "a&nbsp;b &amp; c" }, // entity names
        { "see www.example.com today", "see|today", "see www.example.com today" }, // an address
        { "mail jo@site.org now", "mail|now", "mail jo@site.org now" }, // both sides of the @
        { "<b class=\"x\">teh</b> end", "teh|end", "<b class=\"x\">the</b> end" }, // tags as they are
        { "keep <unclosed teh tag", "keep", "keep <unclosed teh tag" }, // the rest copied
        { "snake_case words", "words", "snake_case words" },
        { "caf\u00e9 au lait", "caf\u00e9|au|lait", "caf\u00e9 au lait" }, // one word, not two
        { "it's well-known", "it's|well-known", "it's well-known" },
        { "line one\nteh 42", "line|one|teh", "line one\nthe 42" },
    };
    for (const auto &r : rows) {
        QStringList asked;
        const TResult result = Walk(QString::fromUtf8(r.source), [&](const QString &w) -> std::optional<QString> {
            asked << w;
            return fixes.value(w, w);
        });
        EXPECT_FALSE(result.cancelled) << r.source;
        EXPECT_EQ(asked.join(u'|'), QString::fromUtf8(r.asked)) << r.source;
        EXPECT_EQ(result.asked, asked.size()) << r.source;
        EXPECT_EQ(WriteBack(result).value_or(QStringLiteral("(nothing)")), QString::fromUtf8(r.back)) << r.source;
    }
}

TEST(PageSpellWalk, ACancelStopsAtOnceAndNothingGoesBack)
{
    QStringList asked;
    const TResult cancelled = Walk(QStringLiteral("one two three"), [&](const QString &w) -> std::optional<QString> {
        asked << w;
        if (w == QLatin1String("two"))
            return std::nullopt;
        return w;
    });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(asked, QStringList({ QStringLiteral("one"), QStringLiteral("two") }));
    EXPECT_FALSE(WriteBack(cancelled).has_value());

    // Blanks only are never written back; one trailing blank of the text's own stays.
    const auto keep = [](const QString &w) -> std::optional<QString> { return w; };
    EXPECT_FALSE(WriteBack(Walk(QStringLiteral("   "), keep)).has_value());
    EXPECT_EQ(WriteBack(Walk(QStringLiteral("word "), keep)).value_or(QString()), QStringLiteral("word "));
}

// Addresses, e-mail addresses and paths are passed over whole by both spell checks (the page's
// walk and the word processor's marks); the words around them are still checked.
TEST(SpellAddresses, AddressesAndPathsAreNotCheckedTheWordsAroundThemAre)
{
    const struct
    {
        const char *text;
        const char *words; // the words checked, "|" between them
    } rows[] = {
        { "go to https://www.example.com/usr/env?x=1&y=dev now", "go|to|now" },
        { "run /usr/bin/env python", "run|python" },
        { "in C:\\Program Files\\teh", "in|Files|teh" },
        { "write to jo.smith@example.org.", "write|to" },
        { "see www.debian.org, then ftp://dev.host:21/pub!", "see|then" },
        { "and/or either", "and|or|either" }, // a slash inside a word is no path
        { "teh end.", "teh|end" },
    };
    for (const auto &r : rows) {
        const QString text = QString::fromUtf8(r.text);
        QStringList walked;
        Walk(text, [&](const QString &w) -> std::optional<QString> {
            walked << w;
            return w;
        });
        EXPECT_EQ(walked.join(u'|'), QString::fromUtf8(r.words)) << r.text;
        QStringList marked;
        for (const auto &w : TWPSpellHighlighter::Words(text))
            marked << text.mid(w.first, w.second);
        EXPECT_EQ(marked.join(u'|'), QString::fromUtf8(r.words)) << r.text;
    }
}
