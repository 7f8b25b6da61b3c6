// The address bar's single-word expansion: a plain word becomes a ".com" address.
#include "favourites/favouritesmodule.h"

#include <gtest/gtest.h>

TEST(SingleWordAddressTest, ExpandsOnlyPlainWordsOfTwoTo63Characters)
{
    struct Case
    {
        const char *typed;
        const char *expected;
    };
    const Case cases[] = {
        { "corvalon", "http://corvalon.com" },
        { "  Mixed_Case9  ", "http://Mixed_Case9.com" }, // trimmed, own case kept
        { "ab", "http://ab.com" },
        { "a", "a" }, // too short
        { "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
          "http://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.com" }, // 63
        { "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
          "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" }, // 64
        { "two words", "two words" },
        { "example.org", "example.org" },
        { "my-site", "http://my-site.com" },
        // Only the first hyphen is tested: it may be neither the first nor the last character.
        { "-site", "-site" },
        { "site-", "site-" },
        { "my-site-", "http://my-site-.com" },
        { "", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(TFavouritesModule::ExpandSingleWordToDotComURL(QString::fromLatin1(c.typed)),
                  QString::fromLatin1(c.expected))
            << c.typed;
}
