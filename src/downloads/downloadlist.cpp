/*
 * Turns the texts and numbers of download rows into names, command states and decisions, and
 * returns each result as a value, leaving the caller to act on it. A row's state is its status
 * text, so the rules compare with the shared constants such as kPaused, and those texts must stay
 * the same wherever a status is set. Both ways of naming a download decode first, cut the query
 * next and end in CleanDownloadFileName. Questions to the user stay outside: PlanCleanup asks
 * through a callback, and ExistingTargetAnswerFor receives answers already given.
 */
#include "downloadlist.h"

#include "downloadnames.h"

#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"
#include "foundation/messagedlg.h"

#include <cmath>

namespace DownloadList {

bool IsIncompleteStatus(const QString &status)
{
    return status == kDownloading || status == kPaused || status == kRequestSent;
}

QString ReturnTheURLFileNameFunc(const QString &url)
{
    const QString s = TrimLowChars(url);
    if (s.endsWith(QLatin1Char('/')))
        return kAwaitingResponse;
    return s.mid(s.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ReturnTheFileNameFunc(const QString &path)
{
    // Without a "/" lastIndexOf gives -1, and -1 + 1 starts at 0, so the whole text comes back; a
    // path ending in "/" gives an empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString CleanDownloadFileName(const QString &name)
{
    static const QString kDropped = QStringLiteral("\\/:;*?\"<>|");
    QString cleaned;
    cleaned.reserve(name.size());
    for (const QChar c : name)
        if (!kDropped.contains(c))
            cleaned += c;
    // The forbidden characters go first, because dropping one can bring a dot to the front:
    // ":.profile" becomes ".profile" and then "profile".
    return ShortenLongFileName(UnhiddenFileName(cleaned));
}

QString DownloadFileNameFor(const QString &url, const QString &fileName)
{
    QString name;
    if (!fileName.isEmpty()) {
        name = ReplaceLonghandHexCharsWithCommonOnes(fileName);
    } else {
        QString u = ReplaceLonghandHexCharsWithCommonOnes(url);
        const qsizetype query = u.indexOf(QLatin1Char('?'));
        if (query >= 0)
            u = u.left(query);
        name = ReturnTheURLFileNameFunc(u);
    }
    // The name of a download still waiting for the server keeps its brackets; every other name
    // goes through the file-name rule.
    if (name == kAwaitingResponse)
        return name;
    return CleanDownloadFileName(name);
}

bool AddURLSchemeAccepted(const QString &url)
{
    // https is taken like http: a secure address is as good a download as a plain one.
    for (const char *scheme : { "http://", "https://", "ftp://", "file:///" })
        if (url.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    return false;
}

bool AddURLNameCandidateUsable(const QString &candidate)
{
    const QString s = UpperAscii(TrimLowChars(candidate));
    if (s == QLatin1String("HTTP://") || s == QLatin1String("HTTPS://") || s == QLatin1String("FTP://") ||
        s == QLatin1String("FILE:///"))
        return false;
    if (!s.contains(QLatin1Char('.')))
        return false;
    for (const char *ending : { ".TV", ".COM", ".ORG", ".NET", ".EDU", ".GOV", ".BIZ", ".INFO" })
        if (s.endsWith(QLatin1String(ending)))
            return false;
    return true;
}

QString AddURLCleanName(const QString &name)
{
    QString s = ReplaceLonghandHexCharsWithCommonOnes(name);
    const qsizetype query = s.indexOf(QLatin1Char('?'));
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    // "f.zip?x=1" is cut to "f.zip". In "a?b.zip" the first dot comes after the "?", so nothing is
    // cut, and the file-name rule merely drops the "?", giving "ab.zip".
    if (query >= 0 && dot >= 0 && dot < query)
        s = s.left(query);
    return CleanDownloadFileName(s);
}

QString FolderLabelText(const QString &folder)
{
    return folder.endsWith(QLatin1String("Desktop/")) ? QStringLiteral("Desktop") : folder;
}

ButtonStates ButtonStatesFor(int rowCount, const QStringList &selectedStatuses)
{
    ButtonStates s;
    s.selectAll = rowCount > 0;
    s.openPlay = selectedStatuses.size() == 1;
    if (selectedStatuses.isEmpty())
        return s;
    // The flags add up over the selection: one downloading and one paused row together enable
    // pause, resume and cancel.
    for (const QString &status : selectedStatuses) {
        if (status == kDownloading)
            s.pause = s.cancel = true;
        else if (status == kPaused)
            s.resume = s.cancel = true;
        else if (status == kRequestSent)
            s.cancel = true;
    }
    s.clear = s.properties = s.selectAll = true;
    return s;
}

int RoundedPercent(qint64 progress, qint64 progressMax)
{
    if (progressMax == 0)
        return 0;
    // 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives 38. Progress beyond the maximum
    // gives more than 100.
    return int(std::nearbyint(double(progress) / double(progressMax) * 100.0)); // halves to even
}

int BarStepFor(int percent, int position)
{
    static const int kSteps[] = { 1,  2,  4,  8,  10, 15, 20, 25, 30, 35, 40, 45, 50,
                                  55, 60, 65, 70, 75, 80, 85, 90, 92, 94, 96, 98, 100 };
    // The bar does not move back, and a percentage between two steps leaves it where it is: at 45,
    // a 47 keeps 45 and a 50 moves it to 50.
    if (percent <= position)
        return position;
    for (int step : kSteps)
        if (step == percent)
            return percent;
    return position;
}

bool SpeedNumber(const QString &speed, qint64 &number)
{
    const QString s = speed.trimmed();
    if (s.isEmpty() || !s.at(0).isDigit())
        return false;
    // "120 KB/s" is cut to "120 " and read as 120. "1.5 KB/s" fails, because "1.5" is no whole
    // number.
    const qsizetype k = s.indexOf(QLatin1Char('K'));
    bool ok = false;
    number = (k >= 0 ? s.left(k) : s).trimmed().toLongLong(&ok);
    return ok;
}

bool SpeedShouldChange(const QString &shown, const QString &incoming)
{
    qint64 fresh = 0;
    if (!SpeedNumber(incoming, fresh))
        return false;
    if (shown.trimmed().isEmpty())
        return true;
    qint64 old = 0;
    if (!SpeedNumber(shown, old))
        return false;
    // Both sides are multiplied by 100 to stay in whole numbers. With 200 shown the limits are
    // 19400 and 20600, so 194 to 206 leave the text alone and 193 or 207 replace it.
    return old == 0 || fresh * 100 < old * 97 || fresh * 100 > old * 103;
}

FailureOutcome FailureOutcomeFor(bool hadStream, bool isAbort, const QString &status, const QString &resultText)
{
    // An abort before any stream existed, on a row still waiting for its answer, counts as
    // canceled whatever the result text says.
    if (!hadStream && isAbort && status == kRequestSent)
        return { kCanceled, true };
    // A downloading row with the same result text falls through to the last return: it also
    // becomes "Canceled", but removeInProgressLine stays false.
    if ((status == kPaused || status == kDone || status == kRequestSent) && resultText == kCanceled)
        return { kCanceled, true };
    return { resultText, false };
}

ExistingTargetAnswer ExistingTargetAnswerFor(bool saveAsRequested, int question, bool saveDialogAccepted)
{
    ExistingTargetAnswer a;
    if (saveAsRequested) {
        a.action = saveDialogAccepted ? 3 : 2;
        return a;
    }
    if (question == kResultYes) {
        a.action = 1;
        a.confirmOverwrite = true;
    } else if (question == kResultNo) {
        a.action = saveDialogAccepted ? 3 : 2;
    } else {
        // Only dismissing the question itself sets minimise; answering No and then leaving the
        // save dialog cancels without it.
        a.action = 2;
        a.minimise = true;
    }
    return a;
}

bool PlayableBeforeDone(const QString &fileName)
{
    const QString s = UpperAscii(fileName);
    for (const char *ext : { ".WMV", ".ASF", ".WMA", ".ASX", ".WAV", ".RM", ".RA", ".FLV", ".MP4", ".F4V", ".MPA",
                             ".MP2", ".M1V", ".F4P", ".F4A", ".F4B", ".MP3" })
        if (s.contains(QLatin1String(ext)))
            return true;
    return false;
}

CleanupPlan PlanCleanup(bool fromButton, bool silent, int rowCount, int incompleteCount,
                        const std::function<int(const QString &, int)> &ask)
{
    CleanupPlan plan;
    // An empty list leaves proceed and refuseClose both false: there is nothing to clear and no
    // reason to keep the window open.
    if (rowCount <= 0)
        return plan;
    // Yes is the starting answer, so a silent clean-up, or a closing with no incomplete rows,
    // clears everything without a question.
    int answer = kResultYes;
    if (!fromButton && !silent && incompleteCount > 0) {
        const QString title = QStringLiteral("Incomplete Download(s) Found");
        plan.asked << title;
        answer = ask(title, incompleteCount);
        if (answer != kResultYes && answer != kResultNo) {
            plan.refuseClose = true;
            return plan;
        }
    }
    if (fromButton && !silent) {
        const QString title = QStringLiteral("Confirm Clear All");
        plan.asked << title;
        // Declining here ends the clean-up without setting refuseClose. The answer is not stored,
        // so after a Yes the plan below still rests on the starting value.
        if (ask(title, incompleteCount) != kResultYes)
            return plan;
    }
    plan.proceed = true;
    // This can be true only when the window closes and its question was answered No; the button's
    // path clears incomplete rows too.
    plan.keepIncomplete = answer == kResultNo;
    plan.deleteInProgressFile = answer == kResultYes;
    return plan;
}

} // namespace DownloadList
