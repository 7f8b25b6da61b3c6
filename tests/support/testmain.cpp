// Entry of every test program: a QApplication on the offscreen platform and a private home for
// the whole run, so that no test reaches the real one even before its own fixture runs.
#include "testenv.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <unistd.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine in tests: no GPU, no background traffic, and no sandbox when run as root
    // (the engine refuses to start sandboxed as root). Programs the tests start inherit these.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("CORVALON_TEST_HELPER"))
        qputenv("CORVALON_TEST_HELPER", CORVALON_TEST_HELPER_PATH);
    TempUserTree processTree;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
