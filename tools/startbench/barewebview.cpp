// barewebview: the plainest browser window Qt WebEngine makes, the yardstick the start-up
// benchmark holds Corvalon against. One view per address given, in tabs; the window's title is
// the first page's title, followed by " [all loaded]" once every view finished loading. Each
// view comes to the front once its page has loaded, as each page handed to a browser does: a
// view that was never shown holds none of the memory of a shown one.
//
//   barewebview URL [URL...]
#include <QApplication>
#include <QTabWidget>
#include <QWebEngineView>

#include <set>
#include <vector>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList urls = app.arguments().mid(1);
    if (urls.isEmpty())
        urls << QStringLiteral("about:blank");
    QTabWidget tabs;
    tabs.resize(1024, 768);
    std::vector<QWebEngineView *> views;
    std::set<QWebEngineView *> loaded;
    const auto retitle = [&] {
        QString title = views.front()->title();
        if (loaded.size() == views.size())
            title += QStringLiteral(" [all loaded]");
        tabs.setWindowTitle(title);
    };
    for (const QString &url : urls) {
        auto *view = new QWebEngineView(&tabs);
        views.push_back(view);
        tabs.addTab(view, url);
        QObject::connect(view, &QWebEngineView::titleChanged, &tabs, retitle);
        QObject::connect(view, &QWebEngineView::loadFinished, &tabs, [&, view] {
            if (loaded.insert(view).second)
                tabs.setCurrentWidget(view);
            retitle();
        });
        view->load(QUrl::fromUserInput(url));
    }
    tabs.show();
    return app.exec();
}
