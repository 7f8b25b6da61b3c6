#include "userfolders.h"

#include "startupglobals.h"

#include <QApplication>
#include <QCursor>

#include <exception>

// The first run's files under the busy cursor: apart from the user folders' rules, which the
// launcher program uses without any GUI library.

void CopyFirstRunFiles()
{
    const bool withCursor = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    if (withCursor)
        QApplication::setOverrideCursor(Qt::BusyCursor); // the application-start cursor
    try {
        if (!sUserDataDir.isEmpty())
            CopyUserStartFiles(sInstallDir, sUserDataDir);
        WriteRegistryValueByPath(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\"
                                                "FeatureControl\\FEATURE_BLOCK_LMZ_SCRIPT"),
                                 QStringLiteral("Corvalon.exe"), QStringLiteral("integer"), 0, QString(), false);
    } catch (const std::exception &) {
        // the cursor comes back all the same
    }
    if (withCursor)
        QApplication::restoreOverrideCursor();
}
