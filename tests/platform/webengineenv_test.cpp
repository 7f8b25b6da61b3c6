#include "platform/webengineenv.h"

#include <gtest/gtest.h>

// The engine ends a process run as root on its first page unless its sandbox is switched off;
// the programs ask first, so that the user reads why instead of a crash.
TEST(WebEngineEnv, TheSandboxRefusesRootOnlyWhileItIsOn)
{
    const struct
    {
        bool root;
        const char *disable;
        const char *flags;
        bool refused;
    } cases[] = {
        { false, "", "", false },
        { true, "", "", true },
        { true, "0", "--disable-gpu", true },
        { true, "1", "", false },
        { true, "", "--disable-gpu --no-sandbox", false },
        { true, "", "--no-sandboxing", true },
        { false, "0", "", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(WebEngineEnv::sandboxRefusesUser(c.root, c.disable, c.flags), c.refused)
            << c.root << " '" << c.disable << "' '" << c.flags << "'";
}
