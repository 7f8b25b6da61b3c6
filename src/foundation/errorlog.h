#pragma once

#include <QString>

// The error-log hook that many handlers call with a description of an error they caught: the
// routine's name, a note or the exception's message, the error text and an origin tag such as
// "(ours)". Nothing in the programs reads a log, so it keeps nothing; the lines can be watched
// by enabling the logging category "corvalon.errors" (QT_LOGGING_RULES="corvalon.errors.info=true").
void LogTheErrorProc(const QString &procName, const QString &note, const QString &errorText, const QString &origin);

// The routine now running and a context note, kept by routines for the error log.
extern QString sCurProcName;
extern QString sErrLogNote;
