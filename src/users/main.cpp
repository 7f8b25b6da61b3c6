// The user set-up program CorvalUsers: lists the browser's users, creates and deletes them.
#include "foundation/exceptionhandler.h"
#include "platform/modalseam.h"
#include "platform/shellfolders.h"
#include "platform/windirectory.h"
#include "setuphelper.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

int main(int argc, char *argv[])
{
    TCorvalApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corval User Setup"));
    ModalSeam::configureFromEnvironment();

    TfrmCorvalSetupHelper form(ShellFolders::installFolder());
    if (!form.FormCreate())
        return 0;
    // The window is listed under its class, so the other programs can find it.
    WindowDirectory::attachWidget(&form, QStringLiteral("TfrmCorvalSetupHelper"));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    form.show();

    // A scripted run (dialogs answered from a script, as in the end-to-end tests) may name the
    // steps to take instead of a person: "create:<name>" and "delete:<name>", separated by ";".
    const QString actions = qEnvironmentVariable("CORVALON_USERS_TEST_ACTIONS");
    if (ModalSeam::isScripted() && !actions.isEmpty()) {
        QTimer::singleShot(0, &form, [&form, actions] {
            form.RunScriptedActions(actions.split(QLatin1Char(';'), Qt::SkipEmptyParts));
            form.close();
        });
    }
    return app.exec();
}
