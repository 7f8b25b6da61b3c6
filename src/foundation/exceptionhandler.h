#pragma once

#include <QApplication>

#include <exception>
#include <stdexcept>

// The last line of defence of a program: what escapes an event handler reaches
// AppExceptionHandler, which keeps the program alive. It frees the screen when a window-update
// lock was left on and drops the error without a word; it ends the process only once the main
// window's destruction has begun, and on a privileged-instruction fault.

// A privileged-instruction fault, raised where code meets an instruction it may not run.
class EPrivilege : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Set as the very first act of the main window's destroy handler and cleared by its creation.
extern bool bDestroyStarted;

// The application's exception event; `exception` is what escaped a handler of `sender`.
void AppExceptionHandler(QObject *sender, const std::exception_ptr &exception);

// A QApplication whose event delivery passes every exception that escapes a handler to
// AppExceptionHandler instead of letting it end the program.
class TCorvalApplication : public QApplication
{
public:
    TCorvalApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
