// The browser program Corvalon. Every start runs the same entry: the hidden first form decides
// whether this process is a launcher, a user's browser or a pre-started instance, and only a
// browser goes on to create its main window and run the message loop.
#include "foundation/corvalonmain.h"
#include "foundation/exceptionhandler.h"
#include "foundation/launcher.h"
#include "foundation/standin.h"
#include "foundation/startupglobals.h"
#include "mainwindow/browserwindow.h"
#include "mainwindow/createbrowserwindows.h"
#include "mainwindow/cvnform.h"
#include "mainwindow/terminatesignal.h"
#include "platform/modalseam.h"
#include "platform/webengineenv.h"
#include "platform/webprofile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <exception>
#include <optional>

int main(int argc, char *argv[])
{
    // A launcher is often started by a program that reads its output and closes the pipe once
    // the launcher has ended; the user's browser it started shares that pipe and must not end
    // with it the first time it writes a line.
    std::signal(SIGPIPE, SIG_IGN);
    StandIn::KeepOffTerminalUnlessAsked();
    // The graphics card draws where the machine has a hardware driver for one (--gpu, --no-gpu or
    // CORVALON_GPU force the choice); the switches leave the command line here.
    WebEngineEnv::prepare(WebEngineEnv::Use::Program, GpuChoice::chooseForProgram(argc, argv));
    InstallBrowserStartupServices();
    if (StartedAsLauncher()) {
        // A launcher with nothing to ask hands the launch over before any GUI starts: no
        // display connection, no fonts, no widgets. Every other start (a user's own copy
        // included, which never makes this core application) goes on below.
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Corvalon"));
        try {
            if (HandOverWithoutGui())
                return 0;
        } catch (const std::exception &) {
            // the GUI start below tries again
        }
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

    bQuitAtStart = false;
    auto *form = new TfrmCorvalonMain;
    form->FormCreate();
    TBrowserWindows windows;
    if (!bQuitAtStart) {
        // The user's own web profile keeps the pages' cookies, site storage and disk cache in the
        // user's data folder. A page keeps the profile it was made with, so it opens first. The
        // user's first window may have been started by a browser of the user that is still
        // ending (a pre-started instance, a relaunch): it waits for that one to let go of it.
        if (!sUserDataDir.isEmpty())
            TWebProfile::openForUser(sUserDataDir, bIsPrimaryInstance ? 15000 : 0);
        // The word processor's action module will be made first, and the enlarged-thumbnail form
        // after the windows, once those features exist. The tab drop-down menu form comes with
        // the main window.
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
    } catch (const std::exception &) { }
    // The engine writes what the profile still holds in memory (the newest cookies and site
    // storage) only when it ends in order, and it ends with the application object: that goes
    // before the hidden first form ends the process.
    app.reset();
    delete form;
    return 0;
}
