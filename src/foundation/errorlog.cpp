/*
 * Passes each reported error as one "|"-separated line to a logging category whose info level is
 * off by default.
 */
#include "errorlog.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcErrorLog, "corvalon.errors", QtWarningMsg)

QString sCurProcName;
QString sErrLogNote;

void LogTheErrorProc(const QString &procName, const QString &note, const QString &errorText, const QString &origin)
{
    qCInfo(lcErrorLog).noquote() << procName << '|' << note << '|' << errorText << '|' << origin;
}
