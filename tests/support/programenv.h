#pragma once

// The environment an end-to-end test starts one of the built programs in.

#include <QProcessEnvironment>
#include <QString>

#include <unistd.h>

// The program sets its own engine flags and logging (the test's would replace the ones it
// needs), draws offscreen, runs without the engine's sandbox as root (the engine refuses it),
// and takes its dialogs' answers from `dialogScript`.
inline QProcessEnvironment ProgramEnvironment(const QString &dialogScript)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "QTWEBENGINE_CHROMIUM_FLAGS", "CORVALON_ENGINE_LOG", "QT_LOGGING_RULES", "CORVALON_STANDIN_LOG" })
        env.remove(QLatin1String(name));
    if (::geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("CORVALON_DIALOG_SCRIPT"), dialogScript);
    return env;
}
