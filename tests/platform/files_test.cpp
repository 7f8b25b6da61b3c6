/*
 * Checks the file and folder helpers against real files, links, pipes and modes in a test's own
 * tree. Most tests prepare their state with writeFileAtomically, call the function concerned and
 * read the result back from disk, so a failure in that writer shows up in several of them. The
 * PrivateFolderCheck test is the exception and judges plain values without touching the disk.
 * Results can depend on the user: root skips the read-only folder test, and only root runs the
 * last part of the runtime folder test.
 */
#include "platform/atomicfile.h"
#include "platform/pagesave.h"
#include "platform/shellfolders.h"
#include "platform/winipcwire.h"
#include "support/testenv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

// Adds nothing to its base, which supplies the `tree` whose paths the tests use; the name only
// groups them.
class FilesTest : public TempHomeTest
{
};

TEST_F(FilesTest, AtomicWriteCreatesFoldersReplacesWholeAndLeavesNoTemporaryFile)
{
    const QString path = tree->path(QStringLiteral("a/b/file.txt"));
    ASSERT_TRUE(writeFileAtomically(path, "first version, longer"));
    // The second text is shorter on purpose: writing over the first in place without cutting it
    // would leave its tail behind.
    ASSERT_TRUE(writeFileAtomically(path, "second"));
    bool exists = false;
    EXPECT_EQ(readWholeFile(path, &exists), QByteArray("second"));
    EXPECT_TRUE(exists);
    // Hidden files are listed too, because the writer's temporary names begin with a dot.
    EXPECT_EQ(QDir(tree->path(QStringLiteral("a/b"))).entryList(QDir::Files | QDir::Hidden),
              QStringList { "file.txt" });
}

TEST_F(FilesTest, AtomicWriteIntoAnUnwritableFolderFailsAndKeepsTheOldFile)
{
    // Permission bits do not hold root back, so the write expected to fail would succeed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const QString dir = tree->path(QStringLiteral("ro"));
    QDir().mkpath(dir);
    ASSERT_TRUE(writeFileAtomically(dir + QLatin1String("/f"), "old"));
    // Without write permission no entry can be made or renamed in the folder, while the file in it
    // stays readable.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(writeFileAtomically(dir + QLatin1String("/f"), "new"));
    // Write permission comes back before the test ends, as a folder without it does not let its
    // entries be deleted.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readWholeFile(dir + QLatin1String("/f")), QByteArray("old"));
}

TEST_F(FilesTest, MissingFileReadsEmptyAndAbsent)
{
    // Both flags start at the opposite of what is expected, so the call has to set them. A missing
    // file counts as a good read: `ok` is true and only `exists` is false.
    bool exists = true, ok = false;
    EXPECT_TRUE(readWholeFile(tree->path(QStringLiteral("none")), &exists, &ok).isEmpty());
    EXPECT_FALSE(exists);
    EXPECT_TRUE(ok);
}

TEST_F(FilesTest, AnOutsideFileIsReadOnlyWhenRegularAndWithinItsLimit)
{
    const QString small = tree->path(QStringLiteral("list.m3u"));
    ASSERT_TRUE(writeFileAtomically(small, "0123456789"));
    const QString pipe = tree->path(QStringLiteral("pipe.m3u"));
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a reader
    // that opened it plainly would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString toZero = tree->path(QStringLiteral("zero.m3u"));
    // /dev/zero never ends and reports no size, so comparing a reported size with the limit would
    // not stop the read.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), toZero));
    struct Case
    {
        QString path;
        qint64 limit;
        FileRead::Outcome outcome;
        QByteArray bytes;
    };
    // The limit is inclusive: ten bytes pass at 10 and are too large at 9. A limit of 0 is a real
    // limit and does not mean unlimited.
    const Case cases[] = {
        { small, 10, FileRead::Read, "0123456789" },
        { small, 9, FileRead::TooLarge, {} },
        { small, 0, FileRead::TooLarge, {} },
        { pipe, 1000, FileRead::NotRegular, {} },
        { toZero, 1000, FileRead::NotRegular, {} },
        { tree->home(), 1000, FileRead::NotRegular, {} },
        { tree->path(QStringLiteral("none")), 1000, FileRead::Missing, {} },
    };
    for (const Case &c : cases) {
        const FileRead read = readOutsideFile(c.path, c.limit);
        EXPECT_EQ(read.outcome, c.outcome) << c.path.toStdString() << " limit " << c.limit;
        EXPECT_EQ(read.bytes, c.bytes) << c.path.toStdString();
        // The problem text is empty for a successful read alone; even a missing file gets a
        // message.
        EXPECT_EQ(fileReadProblem(read, c.limit).isEmpty(), c.outcome == FileRead::Read);
    }
    // 64 << 20 is 67108864 bytes, so the message counts a megabyte as 1048576 bytes.
    EXPECT_EQ(fileReadProblem({ FileRead::TooLarge, {} }, 64 << 20), QStringLiteral("The file is larger than 64 MB."));
}

TEST_F(FilesTest, ShellFoldersFollowTheEnvironmentAndEndInASlash)
{
    EXPECT_EQ(ShellFolders::applicationData(), tree->dataHome() + QLatin1Char('/'));
    EXPECT_EQ(ShellFolders::config(), tree->configHome() + QLatin1Char('/'));
    EXPECT_EQ(ShellFolders::runtime(), tree->runtimeDir() + QLatin1Char('/'));
    // Callers can append a file name directly only if each of these ends in a slash.
    for (const QString &p : { ShellFolders::documents(), ShellFolders::pictures(), ShellFolders::desktop(),
                              ShellFolders::videos(), ShellFolders::temp(), ShellFolders::installFolder() }) {
        EXPECT_TRUE(p.endsWith(QLatin1Char('/'))) << p.toStdString();
    }
    EXPECT_TRUE(ShellFolders::documents().startsWith(tree->home())) << ShellFolders::documents().toStdString();
    // Adding the slash twice must change nothing, so a path that already has one comes back as it
    // was.
    EXPECT_EQ(ShellFolders::withSlash(QStringLiteral("/x")), QStringLiteral("/x/"));
    EXPECT_EQ(ShellFolders::withSlash(QStringLiteral("/x/")), QStringLiteral("/x/"));
}

TEST_F(FilesTest, AtomicWriteKeepsTheReplacedFilesModeAndReplacesTheFileALinkNames)
{
    const QString real = tree->path(QStringLiteral("real/settings.ini"));
    ASSERT_TRUE(writeFileAtomically(real, "old"));
    // A mode that new files do not commonly get, so finding it afterwards means it was carried
    // over from the replaced file.
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    const QString link = tree->path(QStringLiteral("settings.ini"));
    ASSERT_TRUE(QFile::link(real, link));

    ASSERT_TRUE(writeFileAtomically(link, "new"));
    // Renaming a temporary file onto the link's own path would turn the link into a plain file and
    // leave the real one old; both are checked.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readWholeFile(real), QByteArray("new"));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    // The mask drops the file type bits, which st_mode holds beside the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FilesTest, StaleTemporaryFilesOfInterruptedWritesAreRemovedAndNothingElse)
{
    const QString dir = tree->path(QStringLiteral("kvdat/"));
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    // The lambda returns nothing because ASSERT_TRUE needs a void function; a failure there leaves
    // the lambda, not the test.
    const auto make = [&](const QString &name, const QDateTime &when) {
        QFile f(dir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write("[prf]\r\n");
        // The bytes must reach the file before its time is set, or the later write on closing
        // would move the time back to now.
        f.flush();
        f.setFileTime(when, QFileDevice::FileModificationTime);
    };
    QDir().mkpath(dir);
    make(QStringLiteral(".uprf.ini.partial-a1b2c3d4"), old); // left by a killed write: removed
    // left before the clock was set back an hour: removed too
    make(QStringLiteral(".uprf.ini.partial-f0f0f0f0"), QDateTime::currentDateTime().addSecs(3600));
    make(QStringLiteral(".uprf.ini.partial-e5f6g7h8"), QDateTime::currentDateTime()); // a write going on
    make(QStringLiteral(".uprf.ini.partial-e5e5e5e5"), QDateTime::currentDateTime().addSecs(60)); // and one a clock apart
    make(QStringLiteral("uprf.ini.partial-a1b2c3d4"), old); // not hidden: not the writer's
    // This name has capitals in its suffix and the next has six characters instead of eight. Both
    // files are an hour old, so only their names keep them.
    make(QStringLiteral(".uprf.ini.partial-A1B2C3D4"), old);
    make(QStringLiteral(".uprf.ini.partial-a1b2c3"), old);
    make(QStringLiteral("uprf.ini"), old);
    QDir().mkpath(dir + QStringLiteral(".sub.partial-a1b2c3d4")); // a folder
    // The name fits and the target is an hour old, so it stays only if the link itself is looked
    // at.
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("uprf.ini"), dir + QStringLiteral(".x.partial-b1b2c3d4")));

    // The count covers the first two files made above: one an hour old, one an hour ahead. A
    // minute ahead is still within the tolerance.
    EXPECT_EQ(removeStaleTemporaryFiles(dir), 2);
    QStringList left = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // QDir sorts without regard to case by default, while this sort goes by character code and
    // puts "A1B2C3D4" before "a1b2c3", as the expected text has it.
    left.sort();
    EXPECT_EQ(left.join(QLatin1Char(' ')).toStdString(),
              ".sub.partial-a1b2c3d4 .uprf.ini.partial-A1B2C3D4 .uprf.ini.partial-a1b2c3 .uprf.ini.partial-e5e5e5e5 "
              ".uprf.ini.partial-e5f6g7h8 .x.partial-b1b2c3d4 uprf.ini uprf.ini.partial-a1b2c3d4");
    EXPECT_EQ(removeStaleTemporaryFiles(QString()), 0); // never the current folder
}

TEST(PrivateFolderCheck, OnlyTheUsersOwnRealFolderIsUsedAndItIsMadePrivate)
{
    using ShellFolders::FolderFacts;
    using ShellFolders::PrivateFolderCheck;
    // Plain numbers serve as user ids, since the check works from the facts handed to it; no such
    // users need exist.
    const uint me = 1000, other = 1001;
    const struct
    {
        // The facts are, in order: is a symbolic link, is a folder, owner, mode. Only 0700 exactly
        // is used as it stands; even the sticky bit in 01700 calls for a change. Another owner's
        // folder is refused even at 0700, as its owner could open it again at will.
        FolderFacts facts;
        PrivateFolderCheck check;
    } cases[] = {
        { { false, true, me, 0700 }, PrivateFolderCheck::Use },
        { { false, true, me, 0777 }, PrivateFolderCheck::MakePrivate },
        { { false, true, me, 0750 }, PrivateFolderCheck::MakePrivate },
        { { false, true, me, 01700 }, PrivateFolderCheck::MakePrivate },
        { { false, true, other, 0700 }, PrivateFolderCheck::Refuse },
        { { false, true, other, 01777 }, PrivateFolderCheck::Refuse },
        { { true, false, me, 0777 }, PrivateFolderCheck::Refuse }, // a symbolic link
        { { false, false, me, 0700 }, PrivateFolderCheck::Refuse }, // a file
    };
    for (const auto &c : cases) {
        QString why;
        EXPECT_EQ(ShellFolders::checkPrivateFolder(c.facts, me, &why), c.check)
            << c.facts.isSymLink << c.facts.isDir << ' ' << c.facts.owner << ' ' << std::oct << c.facts.mode;
        // A reason is given for a refusal and for nothing else; MakePrivate leaves it empty.
        EXPECT_EQ(why.isEmpty(), c.check != PrivateFolderCheck::Refuse);
    }
}

TEST_F(FilesTest, RuntimeFolderWithoutXdgRuntimeDirIsPrivateAndNeverAnotherUsersFolder)
{
    // The tree restores XDG_RUNTIME_DIR; TMPDIR is restored here.
    struct RestoreTemp
    {
        // Kept apart from the value, because a variable that is set but empty must not come back
        // as unset.
        bool had = qEnvironmentVariableIsSet("TMPDIR");
        QByteArray value = qgetenv("TMPDIR");
        // As a destructor this also runs when a failed ASSERT leaves the test early.
        ~RestoreTemp() { had ? qputenv("TMPDIR", value) : qunsetenv("TMPDIR"); }
    } restoreTemp;
    const QString temp = tree->path(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp));
    // The user id in the name keeps users who share one temporary folder from meeting in the same
    // place.
    const QString folder = temp + QStringLiteral("/corvalon-runtime-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(folder);
    // lstat looks at the entry itself and does not follow a link. A missing entry gives 0, which
    // matches no mode expected below.
    const auto mode = [&] {
        struct stat st
        {
        };
        return ::lstat(native.constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };

    // Made private, and narrowed again when someone widened it.
    EXPECT_EQ(ShellFolders::runtime(), folder + QLatin1Char('/'));
    EXPECT_EQ(mode(), 0700u);
    ASSERT_EQ(::chmod(native.constData(), 0777), 0);
    EXPECT_EQ(ShellFolders::runtime(), folder + QLatin1Char('/'));
    EXPECT_EQ(mode(), 0700u);

    // A symbolic link made there first is refused, and with it the socket folder.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // The target is an ordinary folder of the same user, so code that followed the link would find
    // nothing to object to.
    QDir().mkpath(temp + QStringLiteral("/elsewhere"));
    ASSERT_TRUE(QFile::link(temp + QStringLiteral("/elsewhere"), folder));
    EXPECT_TRUE(ShellFolders::runtime().isEmpty());
    QString why;
    EXPECT_FALSE(WinIpc::prepareFolder(WinIpc::folder(), &why));
    EXPECT_FALSE(why.isEmpty());
    // Refusing is not enough: nothing may have been created through the link either.
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/elsewhere/corvalon")));

    // A folder of another user (only root can make one here) is refused as well.
    if (::geteuid() == 0) {
        // Removes the link and not its target, freeing the name for the real folder made next.
        ASSERT_TRUE(QFile::remove(folder));
        ASSERT_EQ(::mkdir(native.constData(), 0700), 0);
        // Wide open on purpose: narrowing it before looking at the owner would show as 0700 below.
        // mkdir alone could not ensure this mode, as the umask cuts what it is given.
        ASSERT_EQ(::chmod(native.constData(), 0777), 0);
        ASSERT_EQ(::chown(native.constData(), 4242, 4242), 0);
        EXPECT_TRUE(ShellFolders::runtime().isEmpty());
        EXPECT_EQ(mode(), 0777u); // not touched
    }
}

TEST_F(FilesTest, AStagedPageReplacesTheUsersFileOnlyWhenItsSaveCompleted)
{
    const QString target = tree->path(QStringLiteral("saved/page.htm"));
    ASSERT_TRUE(writeFileAtomically(target, "old page"));
    ASSERT_TRUE(writeFileAtomically(PageSave::FilesFolderOf(target) + QStringLiteral("/old.png"), "old picture"));
    // Plays the part of a save in progress: writes a page and its picture to the staging path and
    // returns that path for Finish. It uses EXPECT because ASSERT cannot stand in a function that
    // returns a value.
    const auto stage = [&](const QByteArray &page) {
        const QString staged = PageSave::StagingPathFor(target);
        EXPECT_FALSE(staged.isEmpty());
        // The staged page keeps its file name, so its companion folder has the same name in both
        // places, "page_files".
        EXPECT_EQ(QFileInfo(staged).fileName(), QStringLiteral("page.htm"));
        EXPECT_TRUE(writeFileAtomically(staged, page));
        EXPECT_TRUE(writeFileAtomically(PageSave::FilesFolderOf(staged) + QStringLiteral("/new.png"), "new picture"));
        return staged;
    };
    // Hidden entries are included so that a staging folder left behind would be seen.
    const auto folderHolds = [&] {
        return QDir(tree->path(QStringLiteral("saved")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    // A failed or cancelled save leaves the old page and its files; the staging folder goes.
    EXPECT_FALSE(PageSave::Finish(stage("half a pa"), target, false));
    EXPECT_EQ(readWholeFile(target), QByteArray("old page"));
    EXPECT_TRUE(QFileInfo::exists(PageSave::FilesFolderOf(target) + QStringLiteral("/old.png")));
    EXPECT_EQ(folderHolds(), (QStringList { "page.htm", "page_files" }));

    // A completed one replaces both.
    EXPECT_TRUE(PageSave::Finish(stage("new page"), target, true));
    EXPECT_EQ(readWholeFile(target), QByteArray("new page"));
    // The companion folder is replaced and not merged: old.png must be gone, not lie beside
    // new.png.
    EXPECT_EQ(QDir(PageSave::FilesFolderOf(target)).entryList(QDir::Files), QStringList { "new.png" });
    EXPECT_EQ(folderHolds(), (QStringList { "page.htm", "page_files" }));
}
