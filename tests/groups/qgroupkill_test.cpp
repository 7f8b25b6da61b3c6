// A QuickGroup file survives its writer being killed at any moment: after each SIGKILL the
// group file and its backup read whole, as one of the versions that were written.
#include "groups/qgroupfile.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include <signal.h>

using namespace QGroupFile;

namespace {

constexpr int kLargest = 40;

// Checks one file: a header and k whole pages, 1 <= k <= kLargest, each exactly as the writer
// made it for version k.
void ExpectWholeVersion(const QString &path)
{
    bool exists = false;
    const QByteArray bytes = readWholeFile(path, &exists);
    ASSERT_TRUE(exists) << path.toStdString();
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    const QStringList lines = SplitLines(bytes);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("General||")));
    const int pages = int(lines.size()) - 1;
    ASSERT_LE(pages, kLargest);
    for (int position = 0; position < pages; ++position) {
        const TPageLine page = ReadPageLine(lines.at(position + 1));
        ASSERT_TRUE(page.prefixComplete);
        ASSERT_TRUE(page.hasIconField);
        EXPECT_EQ(page.icon, QStringLiteral("def_ico"));
        EXPECT_EQ(page.url, QStringLiteral("http://example.com/%1/%2").arg(pages).arg(position));
        EXPECT_EQ(page.title, QStringLiteral("Page %1 of %2 ").arg(position).arg(pages) + QString(120, u'x'));
    }
}

} // namespace

// Starts the writer with `arguments` after the folder and the largest page count, kills it at a
// random moment once it has written a first version, 200 times, and checks the folder each time.
static void KillTheWriterAtRandomMoments(unsigned seed, const QStringList &arguments,
                                         const std::function<void(const QDir &)> &expectWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::mt19937 random(seed);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        QProcess writer;
        writer.start(QStringLiteral(CORVALON_QGWRITER_PATH),
                     QStringList { dir.path(), QString::number(kLargest) } + arguments);
        ASSERT_TRUE(writer.waitForStarted(30000));
        while (!writer.readAllStandardOutput().contains("ready"))
            ASSERT_TRUE(writer.waitForReadyRead(30000));
        QThread::usleep(random() % 20000);
        ::kill(pid_t(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished(30000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit);
        expectWhole(QDir(dir.path()));
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

TEST(QGroupKill, FilesReadWholeAfterTheWriterIsKilled)
{
    KillTheWriterAtRandomMoments(4242, {}, [](const QDir &dir) {
        ExpectWholeVersion(dir.filePath(QStringLiteral("Killed.tbs")));
        ExpectWholeVersion(dir.filePath(QStringLiteral("Killed.qgb")));
    });
}

namespace {

// One layer's session file as the autosave writes it: a header and k whole pages of that layer,
// all from the same save (every address names the layer and the save's page count).
void ExpectWholeSession(const QString &path, int layer)
{
    bool exists = false;
    const QByteArray bytes = readWholeFile(path, &exists);
    ASSERT_TRUE(exists) << path.toStdString();
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    const QStringList lines = SplitLines(bytes);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("General||")));
    const int pages = int(lines.size()) - 1;
    if (layer == 3) {
        EXPECT_EQ(pages % 2, 0);
    }
    for (int position = 0; position < pages; ++position) {
        const TPageLine page = ReadPageLine(lines.at(position + 1));
        ASSERT_TRUE(page.hasIconField);
        EXPECT_EQ(page.url, QStringLiteral("http://example.com/layer%1/%2/%3").arg(layer).arg(pages).arg(position));
    }
}

} // namespace

// The session autosave rewrites every layer anew after a tab closed: killed at any moment, the
// files of the layers that hold tabs are never missing nor cut short.
TEST(QGroupKill, SessionFilesReadWholeAfterTheAutosaveIsKilled)
{
    KillTheWriterAtRandomMoments(777, { QStringLiteral("session") }, [](const QDir &dir) {
        for (int layer : { 2, 3 })
            ExpectWholeSession(dir.filePath(QStringLiteral("zz session - layer %1.tbs").arg(layer)), layer);
    });
}
