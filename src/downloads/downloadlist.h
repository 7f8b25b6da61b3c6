#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// The rules of the download manager window's list as plain functions over texts and numbers:
// the file name a download gets, the checks of a URL the user adds, the folder label, the
// enabled states of the commands, the progress bar's steps, the speed's hysteresis and the
// decisions taken when a transfer ends, when its target exists and when the list is cleaned up.
// The window (downloadform.cpp) applies them to its rows.

namespace DownloadList {

// --- Row status texts (column 0).
inline const QString kRequestSent = QStringLiteral("Request sent");
inline const QString kDownloading = QStringLiteral("Downloading");
inline const QString kPaused = QStringLiteral("Paused");
inline const QString kCanceled = QStringLiteral("Canceled");
inline const QString kDone = QStringLiteral("Done");
// The file name of a download whose name only the server's answer will give.
inline const QString kAwaitingResponse = QStringLiteral("(awaiting response)");
inline const QString kUnknownSize = QStringLiteral("(unknown)");
// The notice of a row whose server named no validator (no ETag, no Last-Modified) for its file:
// nothing tells a later request whether the server still has the file begun, so a resume
// fetches it anew from byte 0.
inline const QString kCannotResumeNotice =
    QStringLiteral("This server cannot resume this download: Pause will start it again from the beginning");

// The list's columns.
enum Column {
    ColStatus = 0,
    ColFileName = 1,
    ColFileSize = 2,
    ColProgress = 3,
    ColPercent = 4,
    ColElapsed = 5,
    ColToGo = 6,
    ColSpeed = 7,
    ColURL = 8,
    ColFolder = 9,
    ColForceOpen = 10,
    ColumnCount = 11,
};

// A row whose download has not ended: "Downloading", "Paused" or "Request sent".
bool IsIncompleteStatus(const QString &status);

// --- Names.
// The text after the last "/" of a URL (trimmed); "(awaiting response)" for a URL ending in "/".
QString ReturnTheURLFileNameFunc(const QString &url);
// The text after the last "/" of a path; the whole text when it holds none.
QString ReturnTheFileNameFunc(const QString &path);
// The file-name rule: drops \ / : ; * ? " < > | and leading dots (UnhiddenFileName) and shortens a
// name longer than 180 characters to its first 90 characters, "-" and its last 90, then to at most
// 255 bytes (ShortenLongFileName).
QString CleanDownloadFileName(const QString &name);
// The name a started download gets: the given file name decoded, or else the decoded URL's last
// part before any query ("(awaiting response)" for a URL ending in "/"); then the file-name rule.
QString DownloadFileNameFor(const QString &url, const QString &fileName);

// --- Add a URL.
// The URL begins with "http://", "https://", "ftp://" or "file:///" (any letter case).
bool AddURLSchemeAccepted(const QString &url);
// The URL's last part can serve as the file name: it is no bare scheme, holds a "." and does not
// end like a host name (".COM", ".ORG"...).
bool AddURLNameCandidateUsable(const QString &candidate);
// A name for Add a URL cleaned: decoded, cut before a query that follows its first ".", then the
// file-name rule.
QString AddURLCleanName(const QString &name);

// --- The default folder's label: "Desktop" for the desktop folder, else the folder itself.
QString FolderLabelText(const QString &folder);

// --- Enabled states of the commands (buttons and their menu items).
struct ButtonStates
{
    bool selectAll = false;
    bool openPlay = false;
    bool clear = false;
    bool cancel = false;
    bool pause = false;
    bool resume = false;
    bool properties = false;
    bool operator==(const ButtonStates &) const = default;
};
ButtonStates ButtonStatesFor(int rowCount, const QStringList &selectedStatuses);

// --- Progress.
// ulProgress / ulProgressMax x 100 rounded to the nearest whole number, halves to even; 0 when
// the maximum is 0.
int RoundedPercent(qint64 progress, qint64 progressMax);
// The bar's new position for a percentage: the percentage when it is one of the 26 steps and
// beyond `position`, else `position` unchanged.
int BarStepFor(int percent, int position);
// The whole number before "K" of a speed text; false when the text does not begin with a digit
// or holds no whole number there.
bool SpeedNumber(const QString &speed, qint64 &number);
// The shown speed is replaced: it is empty or 0, or the new number lies outside 97 % to 103 % of
// it. Texts that are no whole numbers leave the shown speed alone.
bool SpeedShouldChange(const QString &shown, const QString &incoming);

// --- A transfer ended with a failure (result not 0): what the row becomes.
struct FailureOutcome
{
    QString status; // the row's new status
    bool removeInProgressLine = false;
};
FailureOutcome FailureOutcomeFor(bool hadStream, bool isAbort, const QString &status, const QString &resultText);

// --- The target exists: the engine's action from the user's answers.
// Action 0 continue, 1 overwrite, 2 cancel, 3 write to the save-as name.
struct ExistingTargetAnswer
{
    int action = 0;
    bool confirmOverwrite = false; // the overwrite was confirmed: no save dialog for a while
    bool minimise = false; // the user cancelled the question
};
// `saveAsRequested`: a save dialog was asked for (no question); `question`: the answer of the
// overwrite question (6 Yes, 7 No, else cancelled) when one was asked; `saveDialogAccepted`: the
// save dialog's answer when one was shown.
ExistingTargetAnswer ExistingTargetAnswerFor(bool saveAsRequested, int question, bool saveDialogAccepted);

// --- Open/Play of a file that is not done: media files can be played while they arrive.
bool PlayableBeforeDone(const QString &fileName);

// --- Clean-up of the list.
// Where the clean-up was asked from: its button (also the quick privacy cleanup, with `silent`),
// or the window's closing.
struct CleanupPlan
{
    bool proceed = false; // the clean-up goes on (rows are cleared)
    bool refuseClose = false; // the user cancelled: the window stays open
    bool keepIncomplete = false; // only the complete rows are cleared
    bool deleteInProgressFile = false;
    QStringList asked; // the titles of the questions asked, in order
};
// `ask(title, incompleteCount)` shows a question and answers 6 Yes, 7 No or 2 Cancel.
CleanupPlan PlanCleanup(bool fromButton, bool silent, int rowCount, int incompleteCount,
                        const std::function<int(const QString &title, int incompleteCount)> &ask);

} // namespace DownloadList
