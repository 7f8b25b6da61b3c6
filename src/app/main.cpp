// The browser program Corvalon.
#include "platform/modalseam.h"
#include "platform/system.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvalon"));
    ModalSeam::configureFromEnvironment();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Corvalon     (%1)").arg(PlatformSystem::loginName()));
    auto *view = new QWebEngineView(&window);
    window.setCentralWidget(view);
    const QString startPage = QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("abouts/clicks.htm"));
    const QStringList args = QApplication::arguments().mid(1);
    if (!args.isEmpty())
        view->load(QUrl::fromUserInput(args.first(), QDir::currentPath()));
    else if (QFileInfo::exists(startPage))
        view->load(QUrl::fromLocalFile(startPage));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
