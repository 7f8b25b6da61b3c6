// Runs the built updater from a temporary install folder: it makes the installed browser the
// desktop's default web browser, and finishes the upgrade of a user's copy, after which the
// user's (upgraded) browser starts again.
#include "foundation/desktopregistration.h"
#include "support/desktopenv.h"
#include "support/testenv.h"
#include "support/waitfor.h"
#include "updater/updater.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

namespace DI = DesktopIntegration;

namespace {

struct UpdaterRun
{
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

class UpdaterProgramTest : public DesktopHomeTest
{
protected:
    void SetUp() override
    {
        DesktopHomeTest::SetUp();
        inst = tree->installDir() + QLatin1Char('/');
        QDir().mkpath(inst);
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_UPDATER_PROGRAM), inst + QStringLiteral("CVNUpdater")));
    }

    UpdaterRun run(const QStringList &arguments)
    {
        QProcess process;
        process.start(inst + QStringLiteral("CVNUpdater"), arguments);
        UpdaterRun r;
        r.finished = process.waitForFinished(60000);
        r.exitCode = process.exitCode();
        r.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(process.readAllStandardError());
        return r;
    }

    // A program file: a shell script that writes its own path into `marker` when it runs.
    static void writeProgram(const QString &path, const QString &marker, const QDateTime &date)
    {
        WriteTestFile(path, "#!/bin/sh\necho \"$0\" > '" + QFile::encodeName(marker) + "'\n");
        QFile f(path);
        ASSERT_TRUE(f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        setDate(path, date);
    }
    static void writeFile(const QString &path, const QByteArray &bytes, const QDateTime &date)
    {
        WriteTestFile(path, bytes);
        setDate(path, date);
    }
    static void setDate(const QString &path, const QDateTime &date)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
    }
    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    static QString defaultFor(const QString &mimeType)
    {
        QString answer;
        DI::RunTool(QStringLiteral("xdg-mime"), { QStringLiteral("query"), QStringLiteral("default"), mimeType },
                    &answer);
        return answer;
    }

    QString inst;
};

} // namespace

TEST_F(UpdaterProgramTest, DefaultBrowserParameterMakesTheInstalledBrowserTheDesktopsDefault)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdg-settings")).isEmpty())
        GTEST_SKIP() << "xdg-mime and xdg-settings are not installed (package xdg-utils)";
    installOtherBrowserAsDefault();
    const QStringList types { QStringLiteral("text/html"), QStringLiteral("x-scheme-handler/http"),
                              QStringLiteral("x-scheme-handler/https") };

    // Without the browser program beside it the updater says so, and the desktop keeps its choice.
    UpdaterRun r = run({ QStringLiteral("CVNDEFBROWSER") });
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, Updater::kExitFailed);
    EXPECT_TRUE(r.err.contains(inst + QStringLiteral("Corvalon is missing"))) << r.err.toStdString();
    for (const QString &type : types)
        EXPECT_EQ(defaultFor(type), QStringLiteral("other-browser.desktop")) << type.toStdString();

    writeProgram(inst + QStringLiteral("Corvalon"), tree->path(QStringLiteral("ran")), QDateTime::currentDateTime());
    r = run({ QStringLiteral("\"CVNDEFBROWSER\"") });
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, Updater::kExitDone) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QLatin1String("is the default web browser")));
    for (const QString &type : types)
        EXPECT_EQ(defaultFor(type), QLatin1String(DI::kDesktopFileId)) << type.toStdString();
    EXPECT_EQ(DI::DefaultWebBrowser(), QLatin1String(DI::kDesktopFileId));
    // The desktop entry starts the install folder's launcher.
    EXPECT_TRUE(contents(DI::DesktopEntryFile()).contains("Exec=\"" + QFile::encodeName(inst) + "Corvalon\" %u"));
    // A program without a GUI draws the icon too, at each size.
    for (int size : { 16, 48, 256 })
        EXPECT_EQ(QImage(DI::IconFile(size)).size(), QSize(size, size)) << size;

    // Arguments it does not understand change nothing and say how it is used.
    r = run({ QStringLiteral("UPGUSR:../x") });
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, Updater::kExitBadArguments);
    EXPECT_TRUE(r.err.contains(QLatin1String("not a plain user name")));
    EXPECT_TRUE(r.err.contains(QLatin1String("Usage: CVNUpdater CVNDEFBROWSER | CVNUpdater UPGUSR:<user>")));
}

TEST_F(UpdaterProgramTest, UpgradeReplacesTheUsersOlderCopiesAndStartsTheUsersBrowserAgain)
{
    const QDateTime installed = QDateTime::currentDateTime().addSecs(-60);
    const QDateTime older = installed.addSecs(-3600);
    const QString alice = inst + QStringLiteral("alice/");
    const QString bob = inst + QStringLiteral("bob/");
    const QString marker = tree->path(QStringLiteral("started"));

    // The install folder holds the new version; alice has an older copy of some files and lacks
    // one; a file of the same date and a file outside the table stay as they are; bob is not
    // touched.
    writeProgram(inst + QStringLiteral("Corvalon"), marker, installed);
    writeFile(inst + QStringLiteral("CorvalSweepwarden"), "sweepwarden 2", installed);
    writeFile(inst + QStringLiteral("CorvalKindlemaster"), "kindlemaster 2", installed);
    writeFile(inst + QStringLiteral("CVNCacheMediaTool"), "cache tool 2", installed);
    writeProgram(alice + QStringLiteral("Corvalon"), tree->path(QStringLiteral("old-copy-ran")), older);
    writeFile(alice + QStringLiteral("CorvalSweepwarden"), "sweepwarden 1", older);
    writeFile(alice + QStringLiteral("CVNCacheMediaTool"), "cache tool of the same date", installed);
    writeFile(alice + QStringLiteral("notes.txt"), "mine", older);
    writeProgram(bob + QStringLiteral("Corvalon"), tree->path(QStringLiteral("bob-ran")), older);
    writeFile(bob + QStringLiteral("CorvalSweepwarden"), "sweepwarden 1", older);

    const UpdaterRun r = run({ QStringLiteral("UPGUSR:alice") });
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, Updater::kExitDone) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QLatin1String("upgraded: Corvalon, CorvalKindlemaster, CorvalSweepwarden")))
        << r.out.toStdString();
    EXPECT_EQ(contents(alice + QStringLiteral("Corvalon")), contents(inst + QStringLiteral("Corvalon")));
    EXPECT_TRUE(QFileInfo(alice + QStringLiteral("Corvalon")).isExecutable());
    EXPECT_EQ(contents(alice + QStringLiteral("CorvalSweepwarden")), QByteArray("sweepwarden 2"));
    EXPECT_EQ(contents(alice + QStringLiteral("CorvalKindlemaster")), QByteArray("kindlemaster 2"));
    EXPECT_EQ(contents(alice + QStringLiteral("CVNCacheMediaTool")), QByteArray("cache tool of the same date"));
    EXPECT_EQ(contents(alice + QStringLiteral("notes.txt")), QByteArray("mine"));
    EXPECT_EQ(contents(bob + QStringLiteral("CorvalSweepwarden")), QByteArray("sweepwarden 1"));
    // The browser that started the upgrade has ended: alice's upgraded copy starts.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(marker); }, 20000));
    EXPECT_EQ(contents(marker).trimmed(), QFile::encodeName(alice + QStringLiteral("Corvalon")));
    EXPECT_FALSE(QFile::exists(tree->path(QStringLiteral("old-copy-ran"))));
    EXPECT_FALSE(QFile::exists(tree->path(QStringLiteral("bob-ran"))));

    // Nothing newer is left: a second run replaces nothing.
    QFile::remove(marker);
    const UpdaterRun again = run({ QStringLiteral("UPGUSR:alice") });
    EXPECT_EQ(again.exitCode, Updater::kExitDone);
    EXPECT_TRUE(again.out.contains(QLatin1String("was up to date"))) << again.out.toStdString();
}
