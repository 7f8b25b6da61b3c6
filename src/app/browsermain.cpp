// The browser library's entry: the part of the program Corvalon past the launcher step. The
// program (main.cpp) calls it for every start that needs the GUI: the launcher's messages, the
// user chooser and the user set-up, a user's copy and a pre-started instance. The hidden first
// form decides whether this process is a launcher, a user's browser or a pre-started instance,
// and only a browser goes on to create its main window and run the message loop.
#include "app/browserlibrary.h"
#include "foundation/corvalonmain.h"
#include "foundation/exceptionhandler.h"
#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "mainwindow/browsercreate.h"
#include "mainwindow/browserwindow.h"
#include "mainwindow/buttonpictures.h"
#include "mainwindow/createbrowserwindows.h"
#include "mainwindow/cvnform.h"
#include "mainwindow/terminatesignal.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "platform/webpage.h"
#include "platform/webengineenv.h"
#include "platform/webprofile.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>
#include <QTextLayout>
#include <QTimer>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>

namespace {

// A thread that asks for the fonts of `families` the way the window's first texts do (their line
// spacing, leading and a laid-out line). Qt keeps the fonts that stand in for a family the system
// lacks, once found, for every thread; the thread ends before the window is built. No thread to
// spare: the window looks them up itself.
std::jthread LookUpFontFallbacksAhead(QStringList families)
{
    try {
        return std::jthread([families = std::move(families)] {
            for (const QString &family : families) {
                const QFont font(family, 8);
                (void)QFontMetrics(font).lineSpacing();
                (void)QFontMetricsF(font).leading();
                QTextLayout layout(QStringLiteral("Ag"), font);
                layout.beginLayout();
                layout.createLine();
                layout.endLayout();
            }
        });
    } catch (const std::system_error &) {
        return {};
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) int CorvalonBrowserMain(int argc, char **argv, int drawing)
{
    static_assert(std::is_same_v<decltype(&CorvalonBrowserMain), BrowserLibrary::Entry>);
    // The engine's set-up comes before the application object, with the drawing the program
    // chose when it took the graphics switches off the command line.
    WebEngineEnv::prepare(WebEngineEnv::Use::Program, static_cast<GpuChoice::Drawing>(drawing));
    InstallBrowserStartupServices();
    // The system's font configuration (its files and the font caches) is read on a thread of its
    // own while the application object is made: the hidden first form's first font look-up
    // waited about 9 ms for it. The thread has ended before that form is made.
    std::jthread fontConfiguration;
    try {
        fontConfiguration = std::jthread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread to spare: the first font look-up reads the configuration itself.
    }
    // The application object carries the program's exception handler.
    WebEngineEnv::beginGuiApplication();
    std::optional<TCorvalApplication> app;
    app.emplace(argc, argv);
    WebEngineEnv::endGuiApplication();
    QApplication::setApplicationName(QStringLiteral("Corvalon"));
    // The program ends through its own shut-down only. Boxes shown before the main window (the
    // session rescue and its information box) must not end it when the last of them closes.
    QApplication::setQuitOnLastWindowClosed(false);
    ModalSeam::configureFromEnvironment();
    // As root the engine would end the program on its first page; the user learns why instead.
    if (WebEngineEnv::sandboxRefusesThisUser()) {
        std::fprintf(stderr, "%s\n", qPrintable(WebEngineEnv::sandboxRefusalText()));
        SimpleCorvalWarningMessage(WebEngineEnv::sandboxRefusalText());
        return 1;
    }

    if (fontConfiguration.joinable())
        fontConfiguration.join();
    bQuitAtStart = false;
    auto *form = new TfrmCorvalonMain;
    form->FormCreate();
    TBrowserWindows windows;
    if (!bQuitAtStart) {
        // The window's animation strips and its kept button pictures are read on threads of
        // their own while the web engine starts.
        ReadAnimationStripsAhead(sUserKvdatDir);
        ButtonPictures::ReadPictureCacheAhead(ButtonPictures::PictureCacheFileIn(sUserKvgrfDir));
        // So are the scripts every page is given, which the first tab's browser takes once the
        // profile is open, and the fonts that stand in for the window's two families where the
        // system lacks them (the interface font, the desktop's default one): the first text of
        // each family otherwise sorts all the system's fonts for them on the window's build.
        TWebPage::ReadScriptsAhead();
        std::jthread fontsAhead = LookUpFontFallbacksAhead({ sInterfaceFontName, QGuiApplication::font().family() });
        // The user's own web profile keeps the pages' cookies, site storage and disk cache in the
        // user's data folder. A page keeps the profile it was made with, so it opens first. The
        // user's first window may have been started by a browser of the user that is still
        // ending (a pre-started instance, a relaunch): it waits for that one to let go of it.
        if (!sUserDataDir.isEmpty())
            TWebProfile::openForUser(sUserDataDir, bIsPrimaryInstance ? 15000 : 0);
        // The first tab's browser starts its page process now, while the window is built.
        TEmbeddedWB::PrepareFirstBrowser();
        // The word processor's action module will be made first, and the enlarged-thumbnail form
        // after the windows, once those features exist. The tab drop-down menu form comes with
        // the main window.
        if (fontsAhead.joinable())
            fontsAhead.join();
        windows = CreateBrowserWindows(); // TfrmCVN, then TfrmBrowser
        CloseOnTerminateSignal(windows.browser);

        // As the first form, the hidden form is shown when the message loop starts.
        QTimer::singleShot(0, form, &TfrmCorvalonMain::FormShow);
        try {
            QApplication::exec();
        } catch (const std::exception &) {
            // the process ends below
        }
    }
    // The forms go in the reverse order of their creation; the hidden first form, the last,
    // ends the process.
    try {
        delete windows.browser;
        delete windows.cvn;
        TEmbeddedWB::DiscardPreparedBrowser();
        // The pages their views let go of, then the user's profile: the engine writes the
        // profile's newest cookies when the profile ends, not when the engine ends with pages
        // and profile still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TWebProfile::close();
    } catch (const std::exception &) { }
    // The engine writes what the profile still holds in memory (the newest cookies and site
    // storage) only when it ends in order, and it ends with the application object: that goes
    // before the hidden first form ends the process.
    app.reset();
    delete form;
    return 0;
}
