// The updater's parameters: the two jobs, the quotes a caller may put around them, and the user
// name of an upgrade, which must be a plain name of an existing user.
#include "updater/updater.h"

#include <gtest/gtest.h>

using Updater::Job;

TEST(UpdaterArgumentsTest, TwoJobsAndOnlyPlainNamesOfExistingUsers)
{
    const QStringList users { QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("\u00c8ve") };
    const struct
    {
        const char *name;
        QStringList arguments;
        Job job;
        QString user;
    } rows[] = {
        { "default browser", { "CVNDEFBROWSER" }, Job::MakeDefaultBrowser, {} },
        { "default browser in quotes", { "\"CVNDEFBROWSER\"" }, Job::MakeDefaultBrowser, {} },
        { "upgrade", { "UPGUSR:alice" }, Job::UpgradeUser, "alice" },
        { "upgrade in quotes, with blanks around", { " \"UPGUSR:bob\" " }, Job::UpgradeUser, "bob" },
        { "user name beyond ASCII", { "UPGUSR:\u00c8ve" }, Job::UpgradeUser, "\u00c8ve" },
        { "no parameter", {}, Job::Invalid, {} },
        { "two parameters", { "CVNDEFBROWSER", "UPGUSR:alice" }, Job::Invalid, {} },
        { "another case", { "cvndefbrowser" }, Job::Invalid, {} },
        { "marker not at the start", { "x UPGUSR:alice" }, Job::Invalid, {} },
        { "unknown user", { "UPGUSR:mallory" }, Job::Invalid, {} },
        { "user name in another case", { "UPGUSR:Alice" }, Job::Invalid, {} },
        { "no user name", { "UPGUSR:" }, Job::Invalid, {} },
        { "the parent folder", { "UPGUSR:.." }, Job::Invalid, {} },
        { "a path up and back", { "UPGUSR:../alice" }, Job::Invalid, {} },
        { "an absolute path", { "UPGUSR:/home/alice" }, Job::Invalid, {} },
        { "a Windows path", { "UPGUSR:x\\alice" }, Job::Invalid, {} },
        { "a line end inside", { "UPGUSR:al\nice" }, Job::Invalid, {} },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const Updater::Request request = Updater::ParseArguments(row.arguments, users);
        EXPECT_EQ(request.job, row.job);
        EXPECT_EQ(request.user, row.user);
        EXPECT_EQ(request.problem.isEmpty(), row.job != Job::Invalid) << request.problem.toStdString();
    }
    // A path is refused as such, before the user list is looked at.
    EXPECT_TRUE(Updater::ParseArguments({ QStringLiteral("UPGUSR:../alice") }, { QStringLiteral("../alice") })
                    .problem.contains(QLatin1String("not a plain user name")));
}
