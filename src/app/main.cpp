// The browser program Corvalon. Every start runs the same entry: the hidden first form decides
// whether this process is a launcher, a user's browser or a pre-started instance, and only a
// browser goes on to create its main window and run the message loop.
#include "foundation/copydatamessages.h"
#include "foundation/corvalonmain.h"
#include "foundation/exceptionhandler.h"
#include "foundation/handoverreceivers.h"
#include "foundation/handoverseams.h"
#include "foundation/helpercontrol.h"
#include "foundation/memini.h"
#include "foundation/startupglobals.h"
#include "foundation/windowsearch.h"
#include "mainwindow/prefkeys.h"
#include "platform/modalseam.h"
#include "platform/shellfolders.h"
#include "platform/webengineenv.h"
#include "platform/windirectory.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include <csignal>
#include <exception>

namespace {

// The "prf" preferences as the start read them.
TPrefsSnapshot &StartupPrefs()
{
    static TPrefsSnapshot prefs;
    return prefs;
}

// The main window's default geometry: 1024 x 768 at (50, 50) on screens wider than 1024
// pixels, else the screen's width less 9 with room for the task bar.
QRect DefaultPlacement(const QRect &screen)
{
    if (screen.width() > 1024)
        return QRect(50, 50, 1024, 768);
    const int taskbarAllowance = 65 + 4;
    return QRect(0, 0, 1015, (screen.height() < 768 ? 600 : 768) - taskbarAllowance);
}

void InstallSettingsReader()
{
    TStartupServices &services = StartupServices();
    services.LoadPrfKeys = [](TMemIniFile &ini) {
        PrefsStartContext context;
        context.userName = sUserName;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            context.screenWidth = screen->geometry().width();
            context.defaultPlacement = DefaultPlacement(screen->geometry());
        } else {
            context.defaultPlacement = DefaultPlacement(QRect(0, 0, 1280, 1024));
        }
        context.firstArgument = FirstCommandLineArgument();
        context.desktopFolder = sDesktopDir;
        context.picturesFolder = sMyPicturesDir;
        context.videosFolder = sMyVideosDir;
        context.documentsFolder = sMyDocumentsDir;
        context.today = QDate::currentDate();
        bool changed = false;
        StartupPrefs() = LoadPrfSection(ini, context, &changed);

        // The user's own folders for documents and pictures replace the desktop's.
        const QString documents = StartupPrefs().stringValue(QStringLiteral("UF4CwpDcs1"));
        if (!documents.isEmpty()) {
            sWPDocsDir = ShellFolders::withSlash(documents);
            sWPAutosaveDir = sWPDocsDir + QStringLiteral("Autosaved/");
        }
        const QString pictures = StartupPrefs().stringValue(QStringLiteral("UF4DPcStr1"));
        if (!pictures.isEmpty()) {
            sMyPicturesDir = ShellFolders::withSlash(pictures);
            sHarvestedDir = sMyPicturesDir + QStringLiteral("Corval Harvested/");
            sCapturedDir = sMyPicturesDir + QStringLiteral("Corval Captured/");
        }
        return changed;
    };
    services.PrfBool = [](const QString &key) { return StartupPrefs().boolValue(key); };
    services.SetPrfBool = [](const QString &key, bool value) { StartupPrefs().set(key, value); };
}

// seam: built with the main window (creates the word processor's actions, TfrmCVN, TfrmBrowser,
// TfrmBigThumb and TfrmMySpecialMenu). Until then a plain window stands in for TfrmBrowser: it
// is listed as the user's browser window, takes launch targets handed over by copy-data and
// shows pages, without tabs, trust levels or settings.
void CreateBrowserWindows()
{
    auto *window = new QMainWindow;
    window->setObjectName(QStringLiteral("frmBrowser"));
    window->setWindowTitle(QStringLiteral("Corvalon     (") + sUserName + QLatin1Char(')'));
    window->resize(1024, 768);
    hBrowserMainWnd =
        WindowDirectory::attachWidget(window, QLatin1String(kClassBrowser), TfrmBrowserCopyData::WMCopyData);

    const auto open = [window](const QString &target) {
        auto *view = qobject_cast<QWebEngineView *>(window->centralWidget());
        if (!view) {
            view = new QWebEngineView(window);
            window->setCentralWidget(view);
        }
        const QString address = StripTrustMarkers(target);
        if (!address.isEmpty())
            view->load(QUrl::fromUserInput(address, QDir::currentPath()));
    };

    THandOverServices &services = HandOverServices();
    services.TfrmBrowserVisible = [window] { return window->isVisible(); };
    services.GetNextAvailablePanel = [] { return 1; };
    services.ShowTfrmBrowser = [window, open] {
        window->show();
        QString first;
        if (bPendingSflFirstPage) {
            bPendingSflFirstPage = false;
            first = sPendingCopyDataWord;
        } else {
            const QString argument = FirstCommandLineArgument().trimmed();
            if (!argument.isEmpty() && argument != QLatin1String("[sfl]"))
                first = argument;
        }
        if (first.isEmpty() && QFileInfo::exists(sInstallAboutsDir + QStringLiteral("clicks.htm")))
            first = QUrl::fromLocalFile(sInstallAboutsDir + QStringLiteral("clicks.htm")).toString();
        open(first.isEmpty() ? QStringLiteral("about:blank") : first);
        bStartingUp = false;
    };

    // Launch targets handed over by copy-data are opened on the next tick.
    auto *timer = new QTimer(window);
    QObject::connect(timer, &QTimer::timeout, window, [open] {
        if (iPendingLaunchAction > 0 && !sPendingLaunchTarget.isEmpty()) {
            const QString target = sPendingLaunchTarget;
            iPendingLaunchAction = 0;
            sPendingLaunchTarget.clear();
            open(target);
        }
    });
    timer->start(10);
}

} // namespace

int main(int argc, char *argv[])
{
    // A launcher is often started by a program that reads its output and closes the pipe once
    // the launcher has ended; the user's browser it started shares that pipe and must not end
    // with it the first time it writes a line.
    std::signal(SIGPIPE, SIG_IGN);
    WebEngineEnv::prepare(WebEngineEnv::Use::Program);
    // The application object carries the program's exception handler.
    TCorvalApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvalon"));
    ModalSeam::configureFromEnvironment();
    InstallSettingsReader();

    bQuitAtStart = false;
    auto *form = new TfrmCorvalonMain;
    form->FormCreate();
    if (!bQuitAtStart) {
        CreateBrowserWindows();
        // As the first form, the hidden form is shown when the message loop starts.
        QTimer::singleShot(0, form, &TfrmCorvalonMain::FormShow);
        try {
            QApplication::exec();
        } catch (const std::exception &) {
            // the process ends below
        }
    }
    // Destroying the hidden form ends the process.
    delete form;
    return 0;
}
