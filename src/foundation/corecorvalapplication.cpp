/*
 * Stops exceptions at event dispatch, except the unwinding of a cancelled thread: the error is
 * logged and the event reported as not handled.
 */
#include "corecorvalapplication.h"

#include "errorlog.h"

#include <cxxabi.h>
#include <exception>

TCoreCorvalApplication::TCoreCorvalApplication(int &argc, char **argv)
    : QCoreApplication(argc, argv)
{ }

bool TCoreCorvalApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QCoreApplication::notify(receiver, event);
    } catch (abi::__forced_unwind &) {
        // Must stand before the catch-all, which would otherwise swallow the unwinding and make
        // the runtime abort the process.
        throw; // a cancelled thread must finish unwinding
    } catch (...) {
        try {
            QString message = QStringLiteral("unknown exception");
            try {
                // Rethrown only to learn its type; one not derived from std::exception keeps the
                // default text.
                throw;
            } catch (const std::exception &e) {
                message = QString::fromLocal8Bit(e.what());
            } catch (...) { }
            LogTheErrorProc(receiver ? receiver->objectName() : QString(), message,
                            QStringLiteral("Unhandled exception"), QStringLiteral("(app)"));
        } catch (...) { }
        return false;
    }
}
