// barewebview: the plainest browser window Qt WebEngine makes, the yardstick the start-up
// benchmark holds Corvalon against. One view per address given, in tabs; the window's title is
// the first page's title, followed by " [all loaded]" once every view finished loading and came
// to the front. Each view comes to the front once its page has loaded, as each page handed to a
// browser does, one after the other, and stays there kFrontMs before the next: a view that was
// never drawn holds none of the memory of a drawn one, and a view brought to the front and sent
// back in one turn of the event loop (pages that finish loading together) is never drawn. The
// benchmark hands Corvalon its pages one by one, each once the one before shows its title, so
// each of its tabs stays in front longer than that. The window opens maximised, as Corvalon's
// does.
//
//   barewebview [--draw-as-corvalon] [--profile FOLDER] [--address-line] URL [URL...]
//
// --draw-as-corvalon  draws as Corvalon draws on this machine: with the graphics card where it
//                     has a hardware driver, otherwise in software with no OpenGL set up at all
//                     (the same engine switch, scene-graph renderer and window-system setting).
// --profile FOLDER    keeps cookies, site storage and the disk cache in FOLDER, as Corvalon keeps
//                     a user's; without it the engine's default profile keeps nothing on disk.
// --address-line      puts an address line above the views, as plain as the window: Enter loads
//                     its text in the view in front, Alt+D takes the keys there.
//
// With CORVALON_LOOP_TRACE set, the window writes its pages' load starts and ends and the
// main thread's stalls to that file as Corvalon does (platform/looptrace.h).
#include "platform/gpuchoice.h"
#include "platform/looptrace.h"

#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTabWidget>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cstring>
#include <deque>
#include <functional>
#include <set>
#include <vector>

// How long each view stays in front before the next loaded one comes: enough for the engine to
// draw its page.
constexpr int kFrontMs = 300;

static void drawInSoftware()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += flags.isEmpty() ? "--disable-gpu" : " --disable-gpu";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

int main(int argc, char **argv)
{
    QString profileFolder;
    bool drawAsCorvalon = false;
    bool addressLine = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--draw-as-corvalon") == 0)
            drawAsCorvalon = true;
        else if (std::strcmp(argv[i], "--profile") == 0 && i + 1 < argc)
            profileFolder = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--address-line") == 0)
            addressLine = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // Corvalon started without a switch: the machine decides, or CORVALON_GPU.
    if (drawAsCorvalon &&
        GpuChoice::choose(GpuChoice::forcedFrom({}, qgetenv(GpuChoice::kEnvironmentVariable))) ==
            GpuChoice::Drawing::Software)
        drawInSoftware();
    QApplication app(argc, argv);
    LoopTrace::Start();
    QStringList urls = app.arguments().mid(1);
    if (urls.isEmpty())
        urls << QStringLiteral("about:blank");

    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    if (!profileFolder.isEmpty()) {
        const QString folder = QDir(profileFolder).absolutePath();
        profile = new QWebEngineProfile(QStringLiteral("barewebview"), &app);
        profile->setPersistentStoragePath(folder + QStringLiteral("/webdata"));
        profile->setCachePath(folder + QStringLiteral("/webcache"));
        profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    }

    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLineEdit *line = nullptr;
    if (addressLine) {
        line = new QLineEdit(&window);
        column->addWidget(line);
    }
    QTabWidget &tabs = *new QTabWidget(&window);
    column->addWidget(&tabs);
    std::vector<QWebEngineView *> views;
    std::set<QWebEngineView *> loaded;
    std::deque<QWebEngineView *> waiting; // loaded, not yet brought to the front
    bool holding = false;                 // a view is in its time in front
    const auto retitle = [&] {
        QString title = views.front()->title();
        if (loaded.size() == views.size() && waiting.empty() && !holding)
            title += QStringLiteral(" [all loaded]");
        window.setWindowTitle(title);
    };
    std::function<void()> nextToFront = [&] {
        holding = !waiting.empty();
        if (holding) {
            tabs.setCurrentWidget(waiting.front());
            waiting.pop_front();
            QTimer::singleShot(kFrontMs, &tabs, nextToFront);
        }
        retitle();
    };
    for (const QString &url : urls) {
        auto *view = new QWebEngineView(&tabs);
        view->setPage(new QWebEnginePage(profile, view));
        views.push_back(view);
        tabs.addTab(view, url);
        QObject::connect(view, &QWebEngineView::titleChanged, &tabs, retitle);
        QObject::connect(view, &QWebEngineView::loadStarted, &tabs,
                         [view] { LoopTrace::Mark("load-started", view->url().toString()); });
        QObject::connect(view, &QWebEngineView::loadFinished, &tabs, [&, view](bool ok) {
            LoopTrace::Mark(ok ? "load-finished" : "load-failed", view->url().toString());
            if (loaded.insert(view).second) {
                waiting.push_back(view);
                if (!holding)
                    nextToFront();
            }
            retitle();
        });
        view->load(QUrl::fromUserInput(url));
    }
    if (line) {
        QObject::connect(line, &QLineEdit::returnPressed, &tabs, [&] {
            if (auto *view = qobject_cast<QWebEngineView *>(tabs.currentWidget()))
                view->load(QUrl::fromUserInput(line->text()));
        });
        auto *focus = new QShortcut(QKeySequence(QStringLiteral("Alt+D")), &window);
        QObject::connect(focus, &QShortcut::activated, line, [line] {
            line->setFocus(Qt::ShortcutFocusReason);
            line->selectAll();
        });
    }
    // Maximised, as Corvalon's window opens: both draw their pages at the same size, and a page
    // drawn in software holds a picture of that size.
    window.showMaximized();
    const int result = app.exec();
    // The views and their pages go before the profile they use.
    for (QWebEngineView *view : views)
        delete view;
    return result;
}
