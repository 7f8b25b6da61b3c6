#pragma once
// What a program loads, as the system's loader lists it (ldd): the program's own libraries and
// those they pull in.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The Qt libraries in the loader's list of `program` ("libQt6Core", ...); *output receives the
// whole list, or why it could not be made.
inline QStringList qtLibrariesLoadedBy(const QString &program, QString *output)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), { program });
    if (!ldd.waitForFinished(60000) || ldd.exitCode() != 0) {
        *output = QStringLiteral("ldd failed: ") + QString::fromLocal8Bit(ldd.readAllStandardError());
        return {};
    }
    *output = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    QStringList qtLibraries;
    const QRegularExpression qtLibrary(QStringLiteral("^\\s*(libQt6\\w+)\\.so"), QRegularExpression::MultilineOption);
    for (auto it = qtLibrary.globalMatch(*output); it.hasNext();)
        qtLibraries << it.next().captured(1);
    return qtLibraries;
}
