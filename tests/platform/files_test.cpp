#include "platform/atomicfile.h"
#include "platform/shellfolders.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

class FilesTest : public TempHomeTest
{
};

TEST_F(FilesTest, AtomicWriteCreatesFoldersReplacesWholeAndLeavesNoTemporaryFile)
{
    const QString path = tree->path(QStringLiteral("a/b/file.txt"));
    ASSERT_TRUE(writeFileAtomically(path, "first version, longer"));
    ASSERT_TRUE(writeFileAtomically(path, "second"));
    bool exists = false;
    EXPECT_EQ(readWholeFile(path, &exists), QByteArray("second"));
    EXPECT_TRUE(exists);
    EXPECT_EQ(QDir(tree->path(QStringLiteral("a/b"))).entryList(QDir::Files | QDir::Hidden),
              QStringList { "file.txt" });
}

TEST_F(FilesTest, AtomicWriteIntoAnUnwritableFolderFailsAndKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const QString dir = tree->path(QStringLiteral("ro"));
    QDir().mkpath(dir);
    ASSERT_TRUE(writeFileAtomically(dir + QLatin1String("/f"), "old"));
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(writeFileAtomically(dir + QLatin1String("/f"), "new"));
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readWholeFile(dir + QLatin1String("/f")), QByteArray("old"));
}

TEST_F(FilesTest, MissingFileReadsEmptyAndAbsent)
{
    bool exists = true, ok = false;
    EXPECT_TRUE(readWholeFile(tree->path(QStringLiteral("none")), &exists, &ok).isEmpty());
    EXPECT_FALSE(exists);
    EXPECT_TRUE(ok);
}

TEST_F(FilesTest, ShellFoldersFollowTheEnvironmentAndEndInASlash)
{
    EXPECT_EQ(ShellFolders::applicationData(), tree->dataHome() + QLatin1Char('/'));
    EXPECT_EQ(ShellFolders::config(), tree->configHome() + QLatin1Char('/'));
    EXPECT_EQ(ShellFolders::runtime(), tree->runtimeDir() + QLatin1Char('/'));
    for (const QString &p : { ShellFolders::documents(), ShellFolders::pictures(), ShellFolders::desktop(),
                              ShellFolders::videos(), ShellFolders::temp(), ShellFolders::installFolder() }) {
        EXPECT_TRUE(p.endsWith(QLatin1Char('/'))) << p.toStdString();
    }
    EXPECT_TRUE(ShellFolders::documents().startsWith(tree->home())) << ShellFolders::documents().toStdString();
    EXPECT_EQ(ShellFolders::withSlash(QStringLiteral("/x")), QStringLiteral("/x/"));
    EXPECT_EQ(ShellFolders::withSlash(QStringLiteral("/x/")), QStringLiteral("/x/"));
}
