// The program Corvalon hands most starts over to a user's copy: it must not load the GUI,
// network or web engine libraries for that, only Qt Core and the system's libraries. The
// loader's own list of what the program pulls in, directly or through other libraries, tells.
#include "support/programlibraries.h"

#include <gtest/gtest.h>

TEST(LauncherProgram, LoadsQtCoreAndNoOtherQtLibrary)
{
    QString output;
    const QStringList qtLibraries = qtLibrariesLoadedBy(QStringLiteral(CORVALON_BROWSER_PROGRAM), &output);
    EXPECT_EQ(qtLibraries, QStringList { QStringLiteral("libQt6Core") }) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("libcorvalonbrowser")))
        << "the browser library is loaded only when a window opens";
    EXPECT_FALSE(output.contains(QStringLiteral("not found"))) << output.toStdString();
}
