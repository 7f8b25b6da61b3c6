// The module loader: a module's table is found and called, and every way of not finding one is
// an error that says what is missing, never a crash or a call into the wrong table.
#include "testprobemodule.h"

#include "platform/loadablemodule.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct OlderTable { // a table of another build: one member fewer
    std::size_t size;
    int (*add)(int, int);
};

TEST(LoadableModuleTest, ATableIsLoadedOnceAndItsFunctionsRun)
{
    QString error;
    const auto *t = PlatformModules::table<TestProbeTable>("testprobe", &error);
    ASSERT_NE(t, nullptr) << error.toStdString();
    EXPECT_TRUE(PlatformModules::isLoaded("testprobe"));
    EXPECT_EQ(t->add(2, 3), 5);
    EXPECT_EQ(t->greeting(QStringLiteral("Dana")), QStringLiteral("Hello, Dana"));
    EXPECT_EQ(PlatformModules::table<TestProbeTable>("testprobe"), t);
}

TEST(LoadableModuleTest, WhatIsMissingOrDoesNotMatchIsAnError)
{
    QString error;
    EXPECT_EQ(PlatformModules::table<TestProbeTable>("nosuchmodule", &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("corvalon-nosuchmodule.so"))) << error.toStdString();
    EXPECT_FALSE(PlatformModules::isLoaded("nosuchmodule"));

    error.clear();
    EXPECT_EQ(PlatformModules::entry("testprobe", "no_such_entry", &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("no_such_entry"))) << error.toStdString();

    error.clear();
    EXPECT_EQ(PlatformModules::table<OlderTable>("testprobe", &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

TEST(LoadableModuleTest, TheModuleFolderCanBeNamedInTheEnvironment)
{
    QTemporaryDir empty;
    qputenv("CORVALON_MODULE_DIR", QFile::encodeName(empty.path()));
    EXPECT_EQ(PlatformModules::folder("testprobe2"), empty.path());
    QString error;
    EXPECT_EQ(PlatformModules::table<TestProbeTable>("testprobe2", &error), nullptr);
    EXPECT_TRUE(error.contains(empty.path())) << error.toStdString();
    qunsetenv("CORVALON_MODULE_DIR");
    // From the build tree the tree's module folder is used.
    EXPECT_TRUE(QDir(PlatformModules::folder("testprobe")).exists(QStringLiteral("corvalon-testprobe.so")));
}

TEST(LoadableModuleTest, AUsersCopyOfAProgramUsesTheInstallFoldersModules)
{
    QTemporaryDir install;
    const QString user = install.filePath(QStringLiteral("tester"));
    ASSERT_TRUE(QDir().mkpath(user));
    auto touch = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly);
    };
    // Only the install folder holds the module; a missing one is looked for beside the program.
    ASSERT_TRUE(touch(install.filePath(QStringLiteral("corvalon-probe.so"))));
    EXPECT_EQ(PlatformModules::folderFrom(user, "probe"), install.path());
    EXPECT_EQ(PlatformModules::folderFrom(install.path(), "probe"), install.path());
    EXPECT_EQ(PlatformModules::folderFrom(user, "absent"), user);
    // One beside the program comes first.
    ASSERT_TRUE(touch(user + QStringLiteral("/corvalon-probe.so")));
    EXPECT_EQ(PlatformModules::folderFrom(user, "probe"), user);
}

} // namespace
