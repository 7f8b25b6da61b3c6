/*
 * Catches what escapes event delivery in notify and hands it to one handler, so that the event
 * loop can go on. The handler works in a fixed order: it releases a window-update lock, ends the
 * process if destruction has begun, reads the message out of the exception, and then either warns
 * and ends or logs.
 */
#include "exceptionhandler.h"

#include "errorlog.h"
#include "helpercontrol.h"
#include "messagedlg.h"
#include "programicon.h"
#include "windowupdatelock.h"

#include <cxxabi.h>
#include <typeinfo>

bool bDestroyStarted = false;

void AppExceptionHandler(QObject *sender, const std::exception_ptr &exception)
{
    // notify calls this from inside its own catch block, so an exception leaving here would escape
    // into Qt's event loop; the outer try stops that.
    try {
        try {
            if (bWindowUpdateLocked)
                UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm::MainWindow);
        } catch (...) { }

        if (bDestroyStarted)
            KillOwnProcess();

        QString message;
        bool privileged = false;
        try {
            if (exception)
                std::rethrow_exception(exception);
        } catch (const std::exception &e) {
            // typeid compares the exact dynamic type: a class derived from EPrivilege would be
            // logged like any other error.
            privileged = typeid(e) == typeid(EPrivilege);
            message = QString::fromLocal8Bit(e.what());
        } catch (...) {
            message = QStringLiteral("unknown exception");
        }

        if (privileged) {
            SimpleCorvalWarningMessage(QStringLiteral("\r\rCorval has encountered an error and needs to close.\r\r(") +
                                       QStringLiteral("error: privileged instruction") + QStringLiteral(")"));
            KillOwnProcess();
        }

        LogTheErrorProc(sender ? sender->objectName() : QString(), message, QStringLiteral("Unhandled exception"),
                        QStringLiteral("(app)"));
    } catch (...) { }
}

TCorvalApplication::TCorvalApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Every window of the programs shows their icon, at the size the desktop draws it.
    setWindowIcon(ProgramIcon::Icon());
}

bool TCorvalApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (abi::__forced_unwind &) {
        throw; // a cancelled thread must finish unwinding
    } catch (...) {
        AppExceptionHandler(receiver, std::current_exception());
        return false;
    }
}
