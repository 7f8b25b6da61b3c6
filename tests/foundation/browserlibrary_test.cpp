// Where the program Corvalon finds its browser library: its own folder, then its parent folder,
// and a one-line error naming both when neither holds a library that loads.
#include "app/browserlibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/testenv.h"

#include <gtest/gtest.h>

TEST(BrowserLibrary, LookUpTakesTheOwnFolderThenTheParentFolderAndNothingElse)
{
    const QString lib = QString::fromLatin1(BrowserLibrary::kFileName);
    struct Row
    {
        const char *name;
        QStringList present; // relative to the temporary root; the program lives in inst/al/
        QString expected; // relative to the root; empty: not found
    };
    const Row rows[] = {
        { "own folder", { "inst/al/" + lib }, "inst/al/" + lib },
        { "parent folder (a user's copy)", { "inst/" + lib }, "inst/" + lib },
        { "own folder before the parent", { "inst/al/" + lib, "inst/" + lib }, "inst/al/" + lib },
        { "two folders up is not searched", { lib }, {} },
        { "a sibling folder is not searched", { "inst/bob/" + lib }, {} },
        { "a folder of that name is no library", { "inst/al/" + lib + "/x", "inst/" + lib }, "inst/" + lib },
        { "nowhere", {}, {} },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString base = root.path() + QLatin1Char('/');
        QDir().mkpath(base + QStringLiteral("inst/al"));
        for (const QString &file : row.present)
            WriteTestFile(base + file, "x");
        const QString expected = row.expected.isEmpty() ? QString() : base + row.expected;
        EXPECT_EQ(BrowserLibrary::find(base + QStringLiteral("inst/al/")), expected);
        // Without its closing slash the program's folder is the same folder.
        EXPECT_EQ(BrowserLibrary::find(base + QStringLiteral("inst/al")), expected);
    }
}

TEST(BrowserLibrary, SearchFoldersAreTheOwnAndTheParentFolder)
{
    EXPECT_EQ(BrowserLibrary::searchFolders(QStringLiteral("/opt/corvalon/al/")),
              (QStringList { QStringLiteral("/opt/corvalon/al/"), QStringLiteral("/opt/corvalon/") }));
    EXPECT_EQ(BrowserLibrary::searchFolders(QStringLiteral("/opt/")),
              (QStringList { QStringLiteral("/opt/"), QStringLiteral("/") }));
    EXPECT_EQ(BrowserLibrary::searchFolders(QStringLiteral("/")), QStringList { QStringLiteral("/") });
}

TEST(BrowserLibrary, LoadFailuresSayWhereItLookedAndWhy)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString inst = root.path() + QStringLiteral("/inst/");
    const QString own = inst + QStringLiteral("al/");
    QDir().mkpath(own);

    QString error;
    EXPECT_EQ(BrowserLibrary::load(own, &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("Corvalon: libcorvalonbrowser.so was not found in %1, %2").arg(own, inst));

    // A file of that name that is no library: the loader's reason follows.
    WriteTestFile(inst + QLatin1String(BrowserLibrary::kFileName), "not a library");
    error.clear();
    EXPECT_EQ(BrowserLibrary::load(own, &error), nullptr);
    EXPECT_TRUE(error.startsWith(
        QStringLiteral("Corvalon: %1libcorvalonbrowser.so (searched %2, %1) could not be loaded: ").arg(inst, own)))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("libcorvalonbrowser.so:"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QLatin1Char('\n')));
}
