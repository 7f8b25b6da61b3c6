/*
 * Checks how drawing by GPU or by software is chosen, from the machine's render nodes, the command
 * line and an environment variable. The first test builds a small device tree for each case and
 * hands its two folders to choose, so the real hardware has no say. The second turns switches and
 * variable texts into a forced choice without any tree. The last runs the whole step on an
 * argument list, which changes both that list and the process environment, and so puts the
 * variable back.
 */
#include "platform/gpuchoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace GpuChoice;

namespace {

// A /sys/class/drm and /dev/dri of their own: render nodes whose device names a kernel driver.
struct TDrmFixture
{
    // Deletes the whole tree when the fixture goes, so it must outlive each use of the paths
    // below.
    QTemporaryDir root;
    QString sys() const { return root.filePath(QStringLiteral("sys/class/drm")); }
    QString dev() const { return root.filePath(QStringLiteral("dev/dri")); }

    TDrmFixture()
    {
        QDir().mkpath(sys());
        QDir().mkpath(dev());
        QDir().mkpath(root.filePath(QStringLiteral("sys/bus/drivers")));
    }
    // A render node; `driver` empty: its device names no driver. `deviceFile`: /dev/dri has it.
    void addNode(const QString &node, const QString &driver, bool deviceFile = true)
    {
        // The layout is <node>/device/driver, where the last part is a link; the driver's name is
        // the last part of the link's target.
        const QString device = sys() + QLatin1Char('/') + node + QStringLiteral("/device");
        QDir().mkpath(device);
        if (!driver.isEmpty()) {
            const QString target = root.filePath(QStringLiteral("sys/bus/drivers/") + driver);
            // The target folder is made before the link so that the link does not dangle.
            QDir().mkpath(target);
            QFile::link(target, device + QStringLiteral("/driver"));
        }
        if (deviceFile) {
            // An empty file is enough to stand for the device, since the node only has to be
            // there.
            QFile file(dev() + QLatin1Char('/') + node);
            file.open(QIODevice::WriteOnly);
        }
    }
};

} // namespace

TEST(GpuChoiceTest, TheMachineDecidesUnlessASwitchForcesTheChoice)
{
    // One hardware driver is enough, whatever stands beside it, but its device file must exist
    // too. A forced choice overrides both findings: Gpu holds with no node at all.
    const struct
    {
        const char *what;
        QStringList nodes; // "renderD128=i915", "renderD129=vgem", "renderD130=i915!" (no device file)
        Forced forced;
        Drawing expected;
    } cases[] = {
        { "no render node", {}, Forced::None, Drawing::Software },
        { "a software driver's node only", { "renderD128=vgem", "renderD129=vkms" }, Forced::None, Drawing::Software },
        { "a node without a driver", { "renderD128=" }, Forced::None, Drawing::Software },
        { "a hardware node", { "renderD128=i915" }, Forced::None, Drawing::Gpu },
        { "a hardware node beside a software one",
          { "renderD128=vgem", "renderD129=amdgpu" },
          Forced::None,
          Drawing::Gpu },
        { "a hardware node whose device file is not here", { "renderD128=i915!" }, Forced::None, Drawing::Software },
        { "forced on without a node", {}, Forced::Gpu, Drawing::Gpu },
        { "forced off with a hardware node", { "renderD128=i915" }, Forced::Software, Drawing::Software },
    };
    for (const auto &c : cases) {
        // A new tree for each case, or nodes of an earlier case would count in the next.
        TDrmFixture drm;
        for (const QString &node : c.nodes) {
            // "renderD128=i915!" splits into the node "renderD128" and "i915!"; the mark clears
            // deviceFile and is then cut off, leaving "i915". "renderD128=" gives an empty driver.
            QString driver = node.section(QLatin1Char('='), 1);
            const bool deviceFile = !driver.endsWith(QLatin1Char('!'));
            driver.remove(QLatin1Char('!'));
            drm.addNode(node.section(QLatin1Char('='), 0, 0), driver, deviceFile);
        }
        EXPECT_EQ(choose(c.forced, drm.sys(), drm.dev()), c.expected) << c.what;
    }
}

TEST(GpuChoiceTest, SwitchesAndTheEnvironmentForceTheChoice)
{
    // A switch outweighs the variable, and "--gpu" followed by "--no-gpu" ends in Software. The
    // variable's text is taken without regard to case or surrounding spaces, and an unknown word
    // such as "maybe" forces nothing.
    const struct
    {
        QStringList arguments;
        const char *environment;
        Forced expected;
    } cases[] = {
        { {}, "", Forced::None },
        { {}, "1", Forced::Gpu },
        { {}, " On ", Forced::Gpu },
        { {}, "0", Forced::Software },
        { {}, "off", Forced::Software },
        { {}, "maybe", Forced::None },
        { { "--gpu" }, "0", Forced::Gpu },
        { { "--no-gpu" }, "1", Forced::Software },
        { { "--gpu", "--no-gpu" }, "", Forced::Software },
        { { "http://example.org/" }, "", Forced::None },
    };
    for (const auto &c : cases)
        EXPECT_EQ(forcedFrom(c.arguments, c.environment), c.expected)
            << c.arguments.join(' ').toStdString() << " / " << c.environment;
}

TEST(GpuChoiceTest, AProgramsSwitchesLeaveItsCommandLineAndPassToWhatItStarts)
{
    const QByteArray before = qgetenv(kEnvironmentVariable);
    // Cleared first, so that the "0" found at the end can only come from the call.
    qunsetenv(kEnvironmentVariable);
    char program[] = "Corvalon", gpu[] = "--no-gpu", page[] = "http://example.org/";
    // The closing nullptr is not counted in argc. Once the switch is taken out, the page moves
    // from 2 to 1 and the nullptr from 3 to 2.
    char *argv[] = { program, gpu, page, nullptr };
    int argc = 3;
    EXPECT_EQ(chooseForProgram(argc, argv), Drawing::Software);
    ASSERT_EQ(argc, 2);
    EXPECT_STREQ(argv[1], page);
    EXPECT_EQ(argv[2], nullptr);
    // Child processes inherit the environment, so the choice reaches them as "0", which forcedFrom
    // reads as Software.
    EXPECT_EQ(qgetenv(kEnvironmentVariable), QByteArray("0"));
    if (before.isNull())
        qunsetenv(kEnvironmentVariable);
    else
        qputenv(kEnvironmentVariable, before);
}
