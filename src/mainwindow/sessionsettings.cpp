// The platform settings of a browser session, and the registry writer.
//
// On Linux the browser changes nothing of the desktop's own settings: what it sets for its
// session lives in its own process. The show switches the application's menu effects off (menus
// open at once, as the browser wants them) and reads the web engine's version and the system's
// product name; the creation sets the default trust level for new tabs; the restore puts the
// menu effects back once no browser or mini browser window of any user is visible any more.
// Because nothing outside the process is silenced, no platform value needs to be remembered in
// the user's settings files, and none can be lost between sessions.
#include "sessionsettings.h"

#include "cvnform.h"
#include "windowhost.h"

#include "foundation/guardedstep.h"
#include "foundation/userfolders.h"
#include "foundation/windowsearch.h"
#include "platform/registry.h"
#include "protection/protectionmodule.h"

#include <QApplication>
#include <QSysInfo>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

namespace {

// The walk of the registry writer goes at most this many keys deep below the root.
constexpr int kMaxRegistryPathParts = 20;

} // namespace

TSessionSettings::TSessionSettings(TWindowHost &window, TPeer<TProtectionModule> protection)
    : Window(window)
    , Protection(std::move(protection))
{ }

void TSessionSettings::ReinitPrimarySessionSuppressYuckySoundsPlusOtherUserRegSettings()
{
    // Menu animation off, for this program only. The effects as they were before are kept
    // from the first show, so that a later show never takes its own setting for the original.
    GuardedStep([this] {
        if (!bMenuEffectsSwitchedOff) {
            bMenuAnimateWasOn = QApplication::isEffectEnabled(Qt::UI_AnimateMenu);
            bMenuFadeWasOn = QApplication::isEffectEnabled(Qt::UI_FadeMenu);
            bMenuEffectsSwitchedOff = true;
        }
        QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
        QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
    });
    // The browser's version (the web engine's) and the system's product name.
    GuardedStep([this] {
        sBrowserVersion = QString::fromLatin1(qWebEngineChromiumVersion());
        bool ok = false;
        const int major = sBrowserVersion.section(QLatin1Char('.'), 0, 0).toInt(&ok);
        iBrowserVersion = ok ? major : 0;
    });
    GuardedStep([this] { sPlatformProductName = QSysInfo::prettyProductName(); });
}

void TSessionSettings::LoadBrowserSettingsINIProc()
{
    // New tabs open at the Cautious level until the user chooses another.
    GuardedStep([this] { Protection->ChangeTrustLevelButtonAndLevelTo(3); });
}

void TSessionSettings::RestoModRegistryFlagsOnCLOSEIfNoVisibleCorvalsInOceanAnyUser()
{
    // A visible browser or mini browser window of any user (this window too, while it still
    // shows) keeps the session's settings.
    bool windowLeft = true;
    GuardedStep([&] {
        bOtherVisibleBrowserAnyUser = false;
        FindAnyOtherVisibleBrowserWindow();
        windowLeft = bOtherVisibleBrowserAnyUser || Window.Window().isVisible();
    });
    if (windowLeft)
        return;
    GuardedStep([this] {
        if (!bMenuEffectsSwitchedOff)
            return;
        QApplication::setEffectEnabled(Qt::UI_AnimateMenu, bMenuAnimateWasOn);
        QApplication::setEffectEnabled(Qt::UI_FadeMenu, bMenuFadeWasOn);
        bMenuEffectsSwitchedOff = false;
    });
}

bool TfrmCVN::CreateThisRegistryKeyIfNeededThenWriteValueIfAny(const QString &keyPath, const QString &valueName,
                                                               const QString &kind, int intValue,
                                                               const QString &stringValue, bool boolValue)
{
    // 1. The root: one of the long root names.
    Registry::Hive hive = Registry::Hive::CurrentUser;
    QString key;
    if (!Registry::splitRootedPath(keyPath, &hive, &key))
        return false;
    const QStringList parts = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (parts.size() > kMaxRegistryPathParts)
        return false;
    // 2. Only the keys: a missing first key counts as there; each further key is made with the
    // keys above it.
    if (kind.isEmpty()) {
        for (qsizetype i = 1; i < parts.size(); ++i)
            if (!Registry::createKey(hive, parts.mid(0, i + 1).join(QLatin1Char('\\'))))
                return false;
        return true;
    }
    // 3. A value of a known kind: the keys and the value, written only when missing or different.
    if (kind == QLatin1String("integer") || kind == QLatin1String("string") || kind == QLatin1String("boolean"))
        return WriteRegistryValueByPath(keyPath, valueName, kind, intValue, stringValue, boolValue);
    return !parts.isEmpty() && Registry::createKey(hive, key);
}
