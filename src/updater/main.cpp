// The updater CVNUpdater: makes Corvalon the default web browser, or finishes the upgrade of a
// user's copy of the programs (see updater.h).
#include "platform/shellfolders.h"
#include "updater.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("CVNUpdater"));
    const Updater::Outcome outcome = Updater::Run(QCoreApplication::arguments().mid(1), ShellFolders::installFolder());
    if (!outcome.message.isEmpty())
        std::fprintf(outcome.exitCode == Updater::kExitDone ? stdout : stderr, "%s\n", qPrintable(outcome.message));
    return outcome.exitCode;
}
