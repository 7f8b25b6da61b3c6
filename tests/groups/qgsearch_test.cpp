// The QuickGroup search's match rule as a table: the text trimmed, case ignored, the address
// searched only when asked.
#include "groups/qgsearch.h"

#include <gtest/gtest.h>

using namespace QGSearch;

namespace {

TEST(QGSearch, MatchesTitleAlwaysAndAddressOnlyWhenAsked)
{
    const TPage news { QStringLiteral("  Daily NEWS "), QStringLiteral("http://example.org/daily") };
    const TPage weather { QStringLiteral("  Weather "), QStringLiteral("http://news.example.org/w") };
    const struct
    {
        const char *text;
        const TPage &page;
        bool includeUrls;
        bool match;
    } rows[] = {
        { "  news ", news, false, true }, // trimmed, case ignored
        { "daily news", news, false, true }, { "news", weather, false, false }, // only the address holds it
        { "news", weather, true, true },     { "example.org/daily", news, true, true },
        { "   ", news, true, false }, // blank text: nothing
        { "sport", news, true, false },
    };
    for (const auto &r : rows)
        EXPECT_EQ(Matches(QLatin1String(r.text), r.page, r.includeUrls), r.match)
            << r.text << " in " << r.page.caption.toStdString() << " urls " << r.includeUrls;
    EXPECT_EQ(TrustLevelOfName(QStringLiteral("Trusted-site")), 5);
    EXPECT_EQ(TrustLevelOfName(QStringLiteral("Trusted")), 5);
    EXPECT_EQ(TrustLevelOfName(QStringLiteral("Cautious")), 3);
    EXPECT_EQ(TrustLevelOfName(QStringLiteral("Jungle-safe")), 1);
    EXPECT_EQ(TrustLevelOfName(QString()), 1);
}

} // namespace
