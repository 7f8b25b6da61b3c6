// The program Corvalon hands most starts over to a user's copy: it must not load the GUI,
// network or web engine libraries for that, only Qt Core and the system's libraries. The
// loader's own list of what the program pulls in, directly or through other libraries, tells.
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

TEST(LauncherProgram, LoadsQtCoreAndNoOtherQtLibrary)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), { QStringLiteral(CORVALON_BROWSER_PROGRAM) });
    ASSERT_TRUE(ldd.waitForFinished(60000));
    ASSERT_EQ(ldd.exitCode(), 0) << ldd.readAllStandardError().toStdString();
    const QString output = QString::fromLocal8Bit(ldd.readAllStandardOutput());

    QStringList qtLibraries;
    const QRegularExpression qtLibrary(QStringLiteral("^\\s*(libQt6\\w+)\\.so"), QRegularExpression::MultilineOption);
    for (auto it = qtLibrary.globalMatch(output); it.hasNext();)
        qtLibraries << it.next().captured(1);
    EXPECT_EQ(qtLibraries, QStringList { QStringLiteral("libQt6Core") }) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("libcorvalonbrowser")))
        << "the browser library is loaded only when a window opens";
    EXPECT_FALSE(output.contains(QStringLiteral("not found"))) << output.toStdString();
}
