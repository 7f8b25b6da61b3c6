#pragma once

#include <QCoreApplication>

// The application of a helper program that runs without windows (Qt Core only): like
// TCorvalApplication, an exception that escapes an event handler is logged and dropped instead
// of ending the program.
class TCoreCorvalApplication : public QCoreApplication
{
public:
    TCoreCorvalApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
