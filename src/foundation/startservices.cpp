#include "corvalonmain.h"

#include "startupglobals.h"

#include <QCoreApplication>

#include <exception>
#include <optional>

// What the start asks of the program, the end of a start and the command line as the start
// reads it: shared by the launcher program, which hands a start over without any GUI library,
// and the browser library.

namespace {

TStartupServices *&installedStartupServices()
{
    static TStartupServices *services = nullptr;
    return services;
}

} // namespace

TStartupServices &StartupServices()
{
    TStartupServices *services = installedStartupServices();
    if (!services)
        qFatal("The start-up services of the browser program were not installed.");
    return *services;
}

void SetStartupServices(TStartupServices *services)
{
    installedStartupServices() = services;
}

void QuitAtStart()
{
    bQuitAtStart = true;
    try {
        StartupServices().EndProcessNow();
    } catch (const std::exception &) {
        // the entry sees the flag and creates nothing further
    }
}

namespace {

std::optional<QStringList> &commandLineOverride()
{
    static std::optional<QStringList> arguments;
    return arguments;
}

} // namespace

void SetCommandLineArguments(const std::optional<QStringList> &arguments)
{
    commandLineOverride() = arguments;
}

QString FirstCommandLineArgument()
{
    if (commandLineOverride())
        return commandLineOverride()->value(0);
    const QStringList args = QCoreApplication::arguments();
    return args.size() > 1 ? args.at(1) : QString();
}
