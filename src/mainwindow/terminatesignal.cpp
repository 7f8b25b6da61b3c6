/*
 * Turns SIGTERM into an ordinary close of the main window. The signal handler does nothing but
 * write one byte to a pipe, since little else is allowed in a handler; a socket notifier on the
 * read end then closes the window from the event loop, where Qt may be called.
 */
#include "terminatesignal.h"

#include <QObject>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

int g_terminatePipe[2] = { -1, -1 };
bool g_endRequestedBySystem = false;

void onTerminateSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_terminatePipe[1], &byte, 1);
}

} // namespace

void CloseOnTerminateSignal(QWidget *window)
{
    if (!window || g_terminatePipe[0] >= 0 || ::pipe2(g_terminatePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_terminatePipe[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char byte = 0;
        while (::read(g_terminatePipe[0], &byte, 1) > 0) { }
        // Set before close(), so that whatever the close runs already finds it true.
        g_endRequestedBySystem = true;
        window->close();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

bool EndRequestedBySystem()
{
    return g_endRequestedBySystem;
}
