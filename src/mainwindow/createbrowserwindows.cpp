/*
 * Gets the browser's preferences ready and then creates its windows. A single snapshot for the
 * process is filled from the settings, either through the start-up services or, if it is still
 * empty, just before the windows are made. Each load builds a new context from the user, screen,
 * folders and date, so defaults fit the present state of the machine. The services read and change
 * that same snapshot, so their changes are there for the main window.
 */
#include "createbrowserwindows.h"

#include "browserwindow.h"
#include "browsercreate.h"
#include "cvnform.h"
#include "foundation/corvalonmain.h"
#include "foundation/helpercontrol.h"
#include "foundation/memini.h"
#include "foundation/startupglobals.h"
#include "foundation/userfolders.h"
#include "foundation/windowhelpers.h"
#include "platform/shellfolders.h"

#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>
#include <QScreen>

// Made on first use, so a caller does not depend on the order in which static objects are set up.
TPrefsSnapshot &StartupPrefs()
{
    static TPrefsSnapshot prefs;
    return prefs;
}

PrefsStartContext BrowserPrefsStartContext()
{
    PrefsStartContext context;
    context.userName = sUserName;
    const QScreen *screen = QGuiApplication::primaryScreen();
    context.screenWidth = screen ? screen->geometry().width() : 0;
    // value(1) gives an empty string when the program was started without a parameter.
    context.firstArgument = QCoreApplication::arguments().value(1);
    // Without a screen the placement is worked out for 1024 x 768 with an allowance of -1, while
    // screenWidth above stays 0.
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    context.defaultPlacement =
        DefaultWindowGeometry(s.width(), s.height(), screen ? GetTaskBarHeightAllowanceFunc() : -1);
    // The shell folders as the start found them; the desktop's own until then.
    auto folder = [](const QString &found, QString (*fallback)()) { return found.isEmpty() ? fallback() : found; };
    context.desktopFolder = folder(sDesktopDir, &ShellFolders::desktop);
    context.picturesFolder = folder(sMyPicturesDir, &ShellFolders::pictures);
    context.videosFolder = folder(sMyVideosDir, &ShellFolders::videos);
    context.documentsFolder = folder(sMyDocumentsDir, &ShellFolders::documents);
    context.today = QDate::currentDate();
    return context;
}

bool LoadStartupPrefs(TMemIniFile &ini)
{
    bool changed = false;
    StartupPrefs() = LoadPrfSection(ini, BrowserPrefsStartContext(), &changed);
    return changed;
}

namespace {

// The start-up services of the browser program: they work on StartupPrefs(), which exists before
// the main window.
class TBrowserStartupServices final : public TStartupServices
{
public:
    bool LoadPrfKeys(TMemIniFile &ini) override
    {
        const bool changed = LoadStartupPrefs(ini);
        // The user's own folders for documents and pictures replace the desktop's.
        const QString documents = StartupPrefs().stringValue(QStringLiteral("UF4CwpDcs1"));
        // An empty preference leaves the folder already in force. This has to follow the load,
        // which fills the snapshot read here.
        if (!documents.isEmpty())
            SetWPDocsFolder(ShellFolders::withSlash(documents));
        const QString pictures = StartupPrefs().stringValue(QStringLiteral("UF4DPcStr1"));
        if (!pictures.isEmpty())
            SetPicturesFolder(ShellFolders::withSlash(pictures));
        return changed;
    }
    bool PrfBool(const QString &key) override { return StartupPrefs().boolValue(key); }
    void SetPrfBool(const QString &key, bool value) override { StartupPrefs().set(key, value); }
    void EndProcessNow() override { KillOwnProcess(); }
    void QuitApplication() override { QCoreApplication::quit(); }
};

} // namespace

void InstallBrowserStartupServices()
{
    // Static because only its address is handed over: the object must outlive this call.
    static TBrowserStartupServices services;
    SetStartupServices(&services);
}

TBrowserWindows CreateBrowserWindows()
{
    // An empty snapshot stands for "not read yet". Without a user folder there is no file to read,
    // and the windows are made with the snapshot empty.
    if (StartupPrefs().size() == 0 && !sUserKvdatDir.isEmpty()) {
        ChangeIniFileLocked(sUserKvdatDir + QStringLiteral("uprf.ini"),
                            [](TMemIniFile &ini) { return LoadStartupPrefs(ini); });
    }
    TBrowserWindows windows;
    // Both are made without a parent and returned as plain pointers.
    windows.cvn = new TfrmCVN;
    windows.browser = new TfrmBrowser;
    return windows;
}
