// The one URL-action policy of the browser slots, read as a whole table.
#include "protection/urlpolicy.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {

constexpr quint32 A = URLPOLICY_ALLOW;
constexpr quint32 Q = URLPOLICY_QUERY;
constexpr quint32 D = URLPOLICY_DISALLOW;
constexpr quint32 Platform = 0xFFFFFFFF; // left to the platform (INET_E_DEFAULT_ACTION)

quint32 ask(int trust, int zone, quint32 action)
{
    TUrlPolicyFacts facts;
    facts.trustLevel = trust;
    facts.zoneTrustLevel = zone;
    const TUrlPolicyAnswer a = UrlActionPolicy(facts, action);
    if (a.result == WebResult::DefaultAction)
        return Platform;
    EXPECT_EQ(a.result, WebResult::Ok);
    return a.policy;
}

// Every action of the table with its answer at Cautious (3), Jungle-safe (1) and Trusted-site (5).
struct Row
{
    quint32 action;
    quint32 cautious, jungle, trusted;
};

const Row kRows[] = {
    // Allowed only from Cautious up.
    { 0x1001, A, D, A },
    { 0x1200, A, D, A },
    { 0x1202, A, D, A },
    { 0x1204, A, D, A },
    { 0x1208, A, D, A },
    { 0x1400, A, D, A },
    { 0x1401, A, D, A },
    { 0x1405, A, D, A },
    { 0x1407, A, D, A },
    { 0x1605, A, D, A },
    { 0x1607, A, D, A },
    { 0x1609, A, D, A },
    { 0x160A, A, D, A },
    { 0x1803, A, D, A },
    { 0x1808, A, D, A },
    { 0x1809, A, D, A },
    { 0x1A04, A, D, A },
    { 0x2000, A, D, A },
    { 0x2001, A, D, A },
    { 0x2004, A, D, A },
    { 0x2100, A, D, A },
    { 0x2106, A, D, A },
    { 0x2200, A, D, A },
    { 0x2201, A, D, A },
    { 0x2400, A, D, A },
    { 0x2401, A, D, A },
    { 0x2402, A, D, A },
    { 0x2600, A, D, A },
    // No level allows these, Trusted-site included.
    { 0x1004, D, D, D },
    { 0x1201, D, D, D },
    { 0x1203, D, D, D },
    { 0x1206, D, D, D },
    { 0x1209, D, D, D },
    { 0x1406, D, D, D },
    { 0x1805, D, D, D },
    { 0x1806, D, D, D },
    { 0x1807, D, D, D },
    // Allowed at every level.
    { 0x1408, A, A, A },
    { 0x1601, A, A, A },
    { 0x1602, A, A, A },
    { 0x1603, A, A, A },
    { 0x1606, A, A, A },
    { 0x1608, A, A, A },
    { 0x1802, A, A, A },
    { 0x180A, A, A, A },
    { 0x180B, A, A, A },
    { 0x1A03, A, A, A },
    { 0x1A06, A, A, A },
    { 0x2103, A, A, A },
    // Asked when Jungle-safe, or when Cautious.
    { 0x1604, A, Q, A },
    { 0x1A02, A, Q, A },
    { 0x1A05, A, Q, A },
    { 0x1A10, A, Q, A },
    { 0x1800, Q, D, A },
    { 0x1804, Q, D, A },
    // Policies of their own kind.
    { 0x1402, 0x10000, 0x00000, A },
    { 0x1C00, 0x10000, 0x00000, 0x30000 },
    { 0x1A00, 0x20000, 0x10000, A },
    { 0x1E05, 0x20000, 0x10000, 0x30000 },
    // Entering a more trusted zone: refused below Trusted-site.
    { 0x2101, D, D, A },
    // Outside the table.
    { 0x2700, Platform, D, A },
    { 0x1E00, Platform, D, A },
};

} // namespace

TEST(UrlPolicy, EveryActionAtEveryLevel)
{
    for (const Row &r : kRows) {
        EXPECT_EQ(ask(3, 3, r.action), r.cautious) << std::hex << r.action << " Cautious";
        EXPECT_EQ(ask(1, 1, r.action), r.jungle) << std::hex << r.action << " Jungle-safe";
        EXPECT_EQ(ask(5, 5, r.action), r.trusted) << std::hex << r.action << " Trusted-site";
        // A level that is none of the three is read as Jungle-safe.
        EXPECT_EQ(ask(0, 0, r.action), r.jungle) << std::hex << r.action << " level 0";
    }
}

TEST(UrlPolicy, TheZoneLiftsOrHoldsTheTabsLevel)
{
    const struct
    {
        int trust, zone, effective;
    } cases[] = {
        { 1, 5, 5 }, // a Jungle-safe tab on a trusted site
        { 3, 1, 1 }, // a Cautious tab on a restricted site
        { 5, 1, 1 }, // restricted wins over the tab's own Trusted-site
        { 3, 3, 3 }, { 5, 3, 5 }, { 1, 1, 1 }, { 5, 5, 5 },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(UrlActionTrustLevel(c.trust, c.zone), c.effective) << c.trust << "/" << c.zone;
        EXPECT_EQ(ask(c.trust, c.zone, 0x1400), c.effective == 1 ? D : A) << c.trust << "/" << c.zone;
    }
    // A Trusted-site level reached by the zone alone still runs nothing outside the page.
    EXPECT_EQ(ask(1, 5, 0x1806), D);
    EXPECT_EQ(ask(1, 5, 0x1004), D);
    EXPECT_EQ(ask(1, 5, 0x1C00), 0x30000u);
}

TEST(UrlPolicy, ClosingWindowAndSlotsWithoutATabRefuseEverything)
{
    TUrlPolicyFacts closing;
    closing.closing = true;
    closing.trustLevel = closing.zoneTrustLevel = 5;
    TUrlPolicyFacts noTab;
    noTab.hasTab = false;
    TUrlPolicyFacts noTabAtStart = noTab;
    noTabAtStart.startingUp = true;
    for (const quint32 action : { 0x1400u, 0x1601u, 0x2106u, 0x2700u, 0x9999u }) {
        EXPECT_EQ(UrlActionPolicy(closing, action).policy, D) << std::hex << action;
        EXPECT_EQ(UrlActionPolicy(noTab, action).policy, D) << std::hex << action;
        const bool startAllowed = action == 0x2106 || action == 0x2700;
        EXPECT_EQ(UrlActionPolicy(noTabAtStart, action).policy, startAllowed ? A : D) << std::hex << action;
    }
}

TEST(UrlPolicy, TheAnswerIsWrittenOnlyIntoABufferOfFourBytes)
{
    quint8 buffer[8] = { 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA };
    const TUrlPolicyAnswer allowJava { WebResult::Ok, 0x30000 };
    EXPECT_EQ(WriteUrlPolicyAnswer(allowJava, buffer, 2), WebResult::False);
    EXPECT_EQ(buffer[0], 0xAA);
    EXPECT_EQ(WriteUrlPolicyAnswer(allowJava, buffer, 8), WebResult::Ok);
    EXPECT_EQ(qFromLittleEndian<quint32>(buffer), 0x30000u);
    EXPECT_EQ(buffer[4], 0xAA);
    EXPECT_EQ(WriteUrlPolicyAnswer(TUrlPolicyAnswer {}, buffer, 8), WebResult::DefaultAction);
    EXPECT_EQ(WriteUrlPolicyAnswer(allowJava, nullptr, 8), WebResult::False);
}
