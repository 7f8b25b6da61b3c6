// The platform settings of a browser session, and the registry writer.
//
// On Linux the browser changes nothing of the desktop's own settings: what it sets for its
// session lives in its own process. The show switches the application's menu effects off (menus
// open at once, as the browser wants them) and reads the web engine's version and the system's
// product name; the creation sets the default trust level for new tabs; the restore puts the
// menu effects back once no browser or mini browser window of any user is visible any more.
// Because nothing outside the process is silenced, no platform value needs to be remembered in
// the user's settings files, and none can be lost between sessions.
#include "browserwindow.h"
#include "cvnform.h"

#include "foundation/guardedstep.h"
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

void TfrmBrowser::ReinitPrimarySessionSuppressYuckySoundsPlusOtherUserRegSettings()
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

void TfrmBrowser::LoadBrowserSettingsINIProc()
{
    // New tabs open at the Cautious level until the user chooses another.
    GuardedStep([this] { Protection->ChangeTrustLevelButtonAndLevelTo(3); });
}

void TfrmBrowser::RestoModRegistryFlagsOnCLOSEIfNoVisibleCorvalsInOceanAnyUser()
{
    // A visible browser or mini browser window of any user (this window too, while it still
    // shows) keeps the session's settings.
    bool windowLeft = true;
    GuardedStep([&] {
        bOtherVisibleBrowserAnyUser = false;
        FindAnyOtherVisibleBrowserWindow();
        windowLeft = bOtherVisibleBrowserAnyUser || isVisible();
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
                                                              const QString &kind, qint64 intValue,
                                                              const QString &stringValue, bool boolValue)
{
    using Registry::Hive;
    using Registry::ValueKind;
    // 1. The root: one of the long root names.
    const int sep = keyPath.indexOf(QLatin1Char('\\'));
    Hive hive = Hive::CurrentUser;
    if (!Registry::splitRootedPath(sep < 0 ? keyPath : keyPath.left(sep), &hive, nullptr))
        return false;
    const QStringList parts =
        (sep < 0 ? QString() : keyPath.mid(sep + 1)).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (parts.size() > kMaxRegistryPathParts)
        return false;
    // 2. The walk: a missing first key counts as there; each further key is made with the keys
    // above it.
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (!Registry::createKey(hive, parts.mid(0, i + 1).join(QLatin1Char('\\'))))
            return false;
    // 3. The value, written only when it is missing or differs.
    if (kind.isEmpty())
        return true;
    const QString key = parts.join(QLatin1Char('\\'));
    if (key.isEmpty() || !Registry::createKey(hive, key))
        return false;
    const ValueKind present = Registry::valueKind(hive, key, valueName);
    if (kind == QLatin1String("integer") || kind == QLatin1String("boolean")) {
        const qint64 wanted = kind == QLatin1String("integer") ? intValue : (boolValue ? 1 : 0);
        if (present == ValueKind::Integer && Registry::readInteger(hive, key, valueName) == wanted)
            return true;
        return Registry::writeInteger(hive, key, valueName, wanted);
    }
    if (kind == QLatin1String("string")) {
        if (present == ValueKind::String && Registry::readString(hive, key, valueName) == stringValue)
            return true;
        return Registry::writeString(hive, key, valueName, stringValue);
    }
    return true;
}
