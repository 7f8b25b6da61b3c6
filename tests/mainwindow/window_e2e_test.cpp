// The built browser started as a user's copy in a temporary home and install folder: it shows
// its main window under the caption the other programs match, and its first start is recorded
// once the deferred start-up ran. (The launcher's hand-over to this copy is tested with the
// start-up.)
#include "foundation/memini.h"
#include "platform/processes.h"
#include "platform/registry.h"
#include "platform/windirectory.h"
#include "support/programenv.h"
#include "support/testenv.h"
#include "support/waitfor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <functional>

#include <unistd.h>

namespace {

QString listedWindows()
{
    QString text;
    for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
        text +=
            QStringLiteral("%1 \"%2\" visible %3 pid %4\n").arg(w.className, w.caption).arg(w.visible).arg(w.processId);
    return text;
}

} // namespace

class BrowserEndToEnd : public TempHomeTest
{
protected:
    void TearDown() override
    {
        for (qint64 pid : started)
            Processes::terminateProcess(pid, 2000);
        TempHomeTest::TearDown();
    }
    QList<qint64> started;
};

TEST_F(BrowserEndToEnd, FirstStartShowsTheMainWindowAndRecordsTheFirstRun)
{
    const QString install = tree->installDir() + QLatin1Char('/');
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_PROGRAM), install + QStringLiteral("Corvalon")));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(CORVALON_BROWSER_LIBRARY), install + QStringLiteral("libcorvalonbrowser.so")));
    QDir().mkpath(install + QStringLiteral("alice"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_PROGRAM), install + QStringLiteral("alice/Corvalon")));
    CopyFolder(QStringLiteral(CORVALON_DATA_DIR) + QLatin1Char('/'), install);

    // The first start's home-page question is answered Yes (keep about:clicks).
    const QString script = tree->path(QStringLiteral("dialogs.json"));
    QFile s(script);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("[{\"result\":6}]");
    s.close();
    QProcess program;
    QProcessEnvironment env = ProgramEnvironment(script);
    env.insert(QStringLiteral("CORVALON_DIALOG_LOG"), tree->path(QStringLiteral("dialogs.log")));
    program.setProcessEnvironment(env);
    program.start(install + QStringLiteral("alice/Corvalon"), {});
    ASSERT_TRUE(program.waitForStarted());
    started << program.processId();

    // The browser of the user shows its window, named after the user.
    WindowDirectory::WindowInfo browser;
    ASSERT_TRUE(waitFor([&] {
        for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows()) {
            if (w.className == QLatin1String("TfrmBrowser") && w.visible &&
                w.caption.startsWith(QLatin1String("Corvalon")) && w.caption.endsWith(QLatin1String("     (alice)"))) {
                browser = w;
                return true;
            }
        }
        return false;
    })) << "no visible main window among:\n"
        << listedWindows().toStdString() << program.readAllStandardError().toStdString();
    EXPECT_EQ(browser.processId, program.processId());

    // The first start is recorded: no question next time, the help page shown once, the
    // home page kept as about:clicks.
    const QString prefs = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                              .filePath(QStringLiteral("Corvalon Web Browser/alice/kvdat/uprf.ini"));
    const auto prf = [&](const char *key) {
        return TMemIniFile(prefs).ReadString(QStringLiteral("prf"), QLatin1String(key), QStringLiteral("(missing)"));
    };
    ASSERT_TRUE(waitFor([&] {
        return prf("1xUsStaIns") == QLatin1String("0") && prf("Onthlpdcs") == QLatin1String("0");
    })) << prefs.toStdString();
    EXPECT_EQ(prf("UDlHePae"), QStringLiteral("1"));
    EXPECT_EQ(
        Registry::readString(Registry::Hive::CurrentUser, QStringLiteral("SOFTWARE\\Corvalon\\alice\\Hpg"), QString()),
        QStringLiteral("about:clicks"));
    QFile log(tree->path(QStringLiteral("dialogs.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("One-time Corval User Home Page Setup"));

    // The web engine keeps its own diagnostics off the terminal, and the program its stand-ins
    // (the window's start calls several).
    const QByteArray errors = program.readAllStandardError();
    for (const char *noise : { "qt.webenginecontext", "Init Parameters", "Sandboxing disabled", ":ERROR:", "stand-in:" })
        EXPECT_FALSE(errors.contains(noise)) << noise << " in:\n" << errors.toStdString();
}
