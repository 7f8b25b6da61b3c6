#pragma once

#include <QString>
#include <QtGlobal>

// The words the download manager window shows for the engine's numbers: the status code of a
// progress report and the result code of a finished or failed download (iedownload.h).

// The text of a binding status code ("Downloading data..." for 5); "Bindstatus Unknown" for a
// code outside 1..54.
QString GetBindStatusTextFunc(quint32 statusCode);

// The text of a download result code: "Done" for 0, "Canceled" for the abort code, an "Error: ..."
// text for the known failures, "Error: Server answered <status> <reason>" for an HTTP error
// status, and "Server Error - code: " + the code as a signed decimal number for any other code.
QString GetDownloadResultTextFunc(quint32 resultCode);

// The reason phrase of an HTTP status ("Not Found" for 404); empty for a status it does not know.
QString HttpReasonPhrase(int status);
