// The built browser in a temporary home, on a virtual X server, closed as a user closes it: the
// window manager's close (WM_DELETE_WINDOW, what the title bar's close button and Alt+F4 send)
// after a loopback page loaded. Within a few seconds nothing of it is left: no web-engine process
// carrying the test's home, no helper program of the install folder (the link-preview helper and
// the cleanup helper with their engines), except the pre-started browser a close may leave for the
// next launch; that one's engine processes end with it.
#include "foundation/helpercontrol.h"
#include "foundation/windowsearch.h"
#include "platform/windirectory.h"
#include "support/httpserver.h"
#include "support/programenv.h"
#include "support/testenv.h"
#include "support/virtualxserver.h"
#include "support/waitfor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstring>
#include <functional>
#include <list>
#include <memory>

#include <signal.h>
#include <unistd.h>

namespace {

// A process as /proc shows it.
struct ProcessInfo
{
    qint64 pid = 0;
    qint64 parent = 0;
    QString exe;
    QStringList arguments;
};

QByteArray readProcFile(qint64 pid, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every process whose environment names `home` as HOME, but the test's own.
QList<ProcessInfo> processesOfHome(const QString &home)
{
    const QByteArray wanted = "HOME=" + QFile::encodeName(home);
    QList<ProcessInfo> found;
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (!ok || pid == ::getpid() || !readProcFile(pid, "environ").split('\0').contains(wanted))
            continue;
        ProcessInfo info;
        info.pid = pid;
        for (const QByteArray &line : readProcFile(pid, "status").split('\n'))
            if (line.startsWith("PPid:"))
                info.parent = line.mid(5).trimmed().toLongLong();
        info.exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        for (const QByteArray &argument : readProcFile(pid, "cmdline").split('\0'))
            info.arguments << QFile::decodeName(argument);
        found << info;
    }
    return found;
}

QString describe(const QList<ProcessInfo> &processes)
{
    QString text;
    for (const ProcessInfo &p : processes)
        text += QStringLiteral("  %1 (parent %2) %3\n").arg(p.pid).arg(p.parent).arg(p.arguments.join(QLatin1Char(' ')).left(120));
    return text;
}

// Whether `pid` is `ancestor` or a process below it.
bool descendsFrom(const QList<ProcessInfo> &processes, qint64 pid, qint64 ancestor)
{
    for (int depth = 0; depth < 16 && pid > 1; ++depth) {
        if (pid == ancestor)
            return true;
        qint64 parent = 0;
        for (const ProcessInfo &p : processes)
            if (p.pid == pid)
                parent = p.parent;
        pid = parent;
    }
    return false;
}

// The test's own X server, and the window manager's close of a window on it.
class VirtualDisplay : public VirtualXServer
{
public:
    // The window manager's close of the top-level window of `pid` whose name ends in `suffix`:
    // the client message a window manager sends when the user closes a window. False when none
    // is found.
    bool closeWindow(qint64 pid, const QString &suffix) const
    {
        xcb_connection_t *connection = xcb_connect(name().toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return false;
        }
        const auto atom = [&](const char *name) {
            xcb_intern_atom_reply_t *reply =
                xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
            const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
            return value;
        };
        const xcb_atom_t protocols = atom("WM_PROTOCOLS");
        const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
        const xcb_atom_t wmPid = atom("_NET_WM_PID");
        const xcb_atom_t wmName = atom("_NET_WM_NAME");
        const xcb_atom_t utf8 = atom("UTF8_STRING");
        const auto property = [&](xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
            xcb_get_property_reply_t *reply = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, window, name, type, 0, 1024), nullptr);
            QByteArray value;
            if (reply)
                value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                                   xcb_get_property_value_length(reply));
            std::free(reply);
            return value;
        };
        bool sent = false;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr);
        const int count = tree ? xcb_query_tree_children_length(tree) : 0;
        const xcb_window_t *children = tree ? xcb_query_tree_children(tree) : nullptr;
        for (int i = 0; i < count && !sent; ++i) {
            const QByteArray windowPid = property(children[i], wmPid, XCB_ATOM_CARDINAL);
            if (windowPid.size() != 4 || *reinterpret_cast<const quint32 *>(windowPid.constData()) != quint32(pid) ||
                !QString::fromUtf8(property(children[i], wmName, utf8)).endsWith(suffix))
                continue;
            xcb_client_message_event_t event {};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = children[i];
            event.type = protocols;
            event.data.data32[0] = deleteWindow;
            event.data.data32[1] = XCB_CURRENT_TIME;
            // Checked: the server has taken the message before the connection closes.
            xcb_generic_error_t *error = xcb_request_check(
                connection, xcb_send_event_checked(connection, 0, children[i], XCB_EVENT_MASK_NO_EVENT,
                                                   reinterpret_cast<const char *>(&event)));
            sent = error == nullptr;
            std::free(error);
        }
        std::free(tree);
        xcb_disconnect(connection);
        return sent;
    }
};

} // namespace

class LeftoversEndToEnd : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        ASSERT_TRUE(display.start()) << "no virtual X server (Xvfb)";
        ASSERT_TRUE(server.start());
        server.page("/page", "<html><head><title>Loopback</title></head><body><a href='/other'>a link</a></body></html>");
        install = tree->installDir() + QLatin1Char('/');
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_PROGRAM), install + QStringLiteral("Corvalon")));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(CORVALON_BROWSER_LIBRARY), install + QStringLiteral("libcorvalonbrowser.so")));
        CopyFolder(QStringLiteral(CORVALON_DATA_DIR) + QLatin1Char('/'), install);
        const QString script = tree->path(QStringLiteral("no-answers.json"));
        QFile empty(script);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        empty.write("[]");
        empty.close();
        env = ProgramEnvironment(script);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display.name());
    }

    void TearDown() override
    {
        // Whatever is left of this test's programs goes, found by the test's home.
        if (tree) {
            for (const ProcessInfo &p : left())
                ::kill(pid_t(p.pid), SIGKILL);
        }
        for (QProcess &program : programs)
            program.waitForFinished(5000);
        TempHomeTest::TearDown();
    }

    // The processes of this test's home, but its X server.
    QList<ProcessInfo> left() const
    {
        QList<ProcessInfo> found;
        for (const ProcessInfo &p : processesOfHome(tree->home()))
            if (p.pid != display.processId())
                found << p;
        return found;
    }

    // A settled user, with its helper programs in its folder.
    void addUser(const QString &name, bool linkPreviews, bool prestart)
    {
        const QString folder = install + name + QLatin1Char('/');
        QDir().mkpath(folder);
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_PROGRAM), folder + QStringLiteral("Corvalon")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_KINDLEMASTER_PROGRAM), folder + QLatin1String(kKindlemasterProgram)));
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_SWEEPWARDEN_PROGRAM), folder + QLatin1String(kSweepwardenProgram)));
        const QString kvdat = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                  .filePath(QStringLiteral("Corvalon Web Browser/%1/kvdat/").arg(name));
        QDir().mkpath(kvdat);
        QFile prefs(kvdat + QStringLiteral("uprf.ini"));
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write("[prf]\r\n1xUsStaIns=0\r\nUDlHePae=0\r\nOnthlpdcs=0\r\nlkprvonof=" + QByteArray(linkPreviews ? "1" : "0") +
                    "\r\nDpQkLdIon=" + QByteArray(prestart ? "1" : "0") + "\r\n\r\n[absesstrm]\r\nprim=0\r\n");
    }

    QProcess &start(const QString &user, const QString &path)
    {
        QProcess &program = programs.emplace_back();
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(install + user + QStringLiteral("/Corvalon"), { server.url(path).toString() });
        EXPECT_TRUE(program.waitForStarted());
        return program;
    }

    // Engine processes below `pid`.
    int engineProcessesOf(qint64 pid) const
    {
        const QList<ProcessInfo> processes = left();
        int count = 0;
        for (const ProcessInfo &p : processes)
            count += p.exe.endsWith(QLatin1String("/QtWebEngineProcess")) && descendsFrom(processes, p.parent, pid);
        return count;
    }

    qint64 runningProgram(const QString &file) const
    {
        for (const ProcessInfo &p : left())
            if (p.exe == file)
                return p.pid;
        return 0;
    }

    VirtualDisplay display;
    TestHttpServer server;
    QString install;
    QProcessEnvironment env;
    std::list<QProcess> programs;
};

TEST_F(LeftoversEndToEnd, NothingOfTheBrowserOutlivesItsCloseButAPrestartedOneWhoseEngineEndsWithIt)
{
    enum class Close { WindowManager, System };
    struct Case
    {
        const char *user;
        bool linkPreviews; // the thumbnail helper runs with an engine of its own
        bool prestart;     // the user chose a pre-started browser for the next launch
        Close close;
        bool prestarted; // the close leaves one
    };
    const Case cases[] = {
        { "alice", true, true, Close::WindowManager, true },
        { "bob", false, false, Close::WindowManager, false },
        // The system's end (SIGTERM) closes the window the same way, but leaves no pre-started
        // browser for the system to end again.
        { "carol", true, true, Close::System, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        const QString user = QString::fromLatin1(c.user);
        addUser(user, c.linkPreviews, c.prestart);
        const int hitsBefore = server.hits("/page");
        QProcess &browser = start(user, QStringLiteral("/page"));
        const qint64 browserPid = browser.processId();
        ASSERT_TRUE(waitFor([&] { return server.hits("/page") > hitsBefore; })) << "the page did not load";
        // The main window's caption ends in the user's name (the page's title comes before it).
        const QString suffix = QStringLiteral("     (%1)").arg(user);
        ASSERT_TRUE(waitFor([&] {
            for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
                if (w.processId == browserPid && w.className == QLatin1String(kClassBrowser) && w.visible &&
                    w.caption.endsWith(suffix))
                    return true;
            return false;
        })) << "no main window";
        ASSERT_TRUE(waitFor([&] { return engineProcessesOf(browserPid) > 0; })) << describe(left()).toStdString();
        const QString helper = install + user + QLatin1Char('/') + QLatin1String(kKindlemasterProgram);
        if (c.linkPreviews) {
            ASSERT_TRUE(waitFor([&] {
                const qint64 pid = runningProgram(helper);
                return pid != 0 && engineProcessesOf(pid) > 0;
            })) << "the link-preview helper does not run with its engine:\n"
                << describe(left()).toStdString();
        }

        // The cleanup helper, which the window starts once its start-up is done, runs too.
        const QString cleanup = install + user + QLatin1Char('/') + QLatin1String(kSweepwardenProgram);
        ASSERT_TRUE(waitFor([&] { return runningProgram(cleanup) != 0; })) << "the cleanup helper does not run:\n"
                                                                            << describe(left()).toStdString();

        // The window's close, as the user asks for it from the window manager.
        if (c.close == Close::WindowManager)
            ASSERT_TRUE(waitFor([&] { return display.closeWindow(browserPid, suffix); }, 20000))
                << "no X window of the browser";
        else
            ::kill(pid_t(browserPid), SIGTERM);
        // (The loopback server answers while the browser closes.)
        ASSERT_TRUE(waitFor([&] { return browser.state() == QProcess::NotRunning; })) << "the browser did not close";

        // What may stay: a pre-started browser of the user and the processes below it.
        const auto prestarted = [&] {
            for (const ProcessInfo &p : left())
                if (p.exe == install + user + QStringLiteral("/Corvalon") && p.arguments.value(1) == QLatin1String("[sfl]"))
                    return p.pid;
            return qint64(0);
        };
        QList<ProcessInfo> leftovers;
        const bool clean = waitFor(
            [&] {
                const QList<ProcessInfo> processes = left();
                const qint64 kept = prestarted();
                leftovers.clear();
                for (const ProcessInfo &p : processes)
                    if (kept == 0 || !descendsFrom(processes, p.pid, kept))
                        leftovers << p;
                return leftovers.isEmpty();
            },
            10000);
        EXPECT_TRUE(clean) << "left after the close:\n" << describe(leftovers).toStdString();

        const qint64 kept = prestarted();
        if (c.prestarted) {
            ASSERT_NE(kept, 0) << "no pre-started browser:\n" << describe(left()).toStdString();
            // Its engine runs; ended as the system ends a program, it goes with its engine.
            ASSERT_TRUE(waitFor([&] { return engineProcessesOf(kept) > 0; })) << describe(left()).toStdString();
            ::kill(pid_t(kept), SIGTERM);
        } else {
            EXPECT_EQ(kept, 0) << describe(left()).toStdString();
        }
        EXPECT_TRUE(waitFor([&] { return left().isEmpty(); }, 20000))
            << "left after the pre-started browser ended:\n" << describe(left()).toStdString();
        for (const ProcessInfo &p : left())
            ::kill(pid_t(p.pid), SIGKILL);
    }
}
