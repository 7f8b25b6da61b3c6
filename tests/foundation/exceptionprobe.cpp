// Throws from an event handler inside a program that runs on the programs' application object,
// then reports whether the program went on. The first argument names the case:
//   drop        an ordinary error
//   privileged  a privileged-instruction fault
//   destroy     an ordinary error after the main window's destruction has begun
#include "foundation/exceptionhandler.h"
#include "platform/modalseam.h"

#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace {

class Thrower : public QObject
{
public:
    explicit Thrower(QString mode)
        : m_mode(std::move(mode))
    { }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        if (m_mode == QLatin1String("privileged"))
            throw EPrivilege("privileged instruction");
        throw std::runtime_error("Impossible Error #896");
    }

private:
    QString m_mode;
};

} // namespace

int main(int argc, char **argv)
{
    TCorvalApplication app(argc, argv);
    ModalSeam::configureFromEnvironment();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("destroy"))
        bDestroyStarted = true;
    Thrower thrower(mode);
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QTimer::singleShot(50, &app, [] {
        std::fputs("went on\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return app.exec();
}
