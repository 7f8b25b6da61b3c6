// The download manager window's rules as plain values: the name a download gets, the checks of
// an added URL, the folder label, the command states by selection, the progress bar's steps and
// the speed's hysteresis, and what a failed transfer, an existing target and a clean-up lead to.
#include "downloads/downloadlist.h"

#include "foundation/messagedlg.h"

#include <gtest/gtest.h>

using namespace DownloadList;

namespace {

// An empty second argument makes DownloadFileNameFor take the name from the URL. A given name
// replaces the URL's one, and both go through the same decoding and cleaning, so the rows mix the
// two sources.
TEST(DownloadFileName, FromTheGivenNameOrTheURL)
{
    // The two halves use different letters so the result shows which ends were kept. The 300
    // characters become 90 "a", a "-" and 90 "b", 181 in all.
    const QString longName = QString(150, QLatin1Char('a')) + QString(150, QLatin1Char('b'));
    // 176 characters and the 4 of ".zip" make 180, the longest name the 90/90 rule leaves alone.
    const QString exactly180 = QString(176, QLatin1Char('c')) + QStringLiteral(".zip");
    struct Case
    {
        QString url;
        QString fileName;
        QString expected;
    };
    // The last row has only 104 characters, so the 90/90 rule does not touch it, but it takes 304
    // bytes in UTF-8. Each Han character needs 3 bytes: 83 of them and ".pdf" make 253, while 84
    // would make 256, one over the limit.
    const Case cases[] = {
        // From the URL: the last part, without the query, decoded.
        { QStringLiteral("http://h.example/dir/file.zip"), {}, QStringLiteral("file.zip") },
        { QStringLiteral("http://h.example/dir/my%20file.zip?token=1/2"), {}, QStringLiteral("my file.zip") },
        { QStringLiteral("http://h.example/get.php?id=7"), {}, QStringLiteral("get.php") },
        // A URL ending in "/" (also once the query is cut) waits for the server's name.
        { QStringLiteral("http://h.example/dir/"), {}, kAwaitingResponse },
        { QStringLiteral("http://h.example/dir/?x=1"), {}, kAwaitingResponse },
        // A given name wins over the URL and is decoded too.
        { QStringLiteral("http://h.example/x"), QStringLiteral("report%20final.pdf"), QStringLiteral("report final.pdf") },
        // Characters no file name may hold go.
        { QStringLiteral("http://h.example/x"), QStringLiteral("a:b*c?d\"e<f>g|h;i.txt"), QStringLiteral("abcdefghi.txt") },
        // ... and so do leading dots: the file would hide in its folder.
        { QStringLiteral("http://h.example/x"), QStringLiteral("..\\..\\evil.exe"), QStringLiteral("evil.exe") },
        { QStringLiteral("http://h.example/x"), QStringLiteral(".profile"), QStringLiteral("profile") },
        { QStringLiteral("http://h.example/dir/.bashrc"), {}, QStringLiteral("bashrc") },
        // 300 characters become the first 90, "-" and the last 90; 180 stay whole.
        { QStringLiteral("http://h.example/x"), longName, QString(90, QLatin1Char('a')) + QLatin1Char('-') + QString(90, QLatin1Char('b')) },
        { QStringLiteral("http://h.example/x"), exactly180, exactly180 },
        // Over the 255 bytes a file system stores: shortened before the extension.
        { QStringLiteral("http://h.example/x"), QStringLiteral("报").repeated(100) + QStringLiteral(".pdf"),
          QStringLiteral("报").repeated(83) + QStringLiteral(".pdf") },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DownloadFileNameFor(c.url, c.fileName), c.expected) << c.url.toStdString() << " / "
                                                                      << c.fileName.toStdString();
}

// A cut name has 90 + 1 + 90 = 181 characters, one more than the longest name left whole. Code
// that checks or stores these names must therefore allow 181, not 180. A name of 181 "x" has the
// same size cut or uncut, so the row with 1000 is the one that proves the cut.
TEST(DownloadFileName, TheLongNameRuleKeeps181Characters)
{
    EXPECT_EQ(CleanDownloadFileName(QString(181, QLatin1Char('x'))).size(), 181);
    EXPECT_EQ(CleanDownloadFileName(QString(1000, QLatin1Char('x'))).size(), 181);
}

TEST(AddAURL, SchemeAndNameChecks)
{
    struct SchemeCase
    {
        const char *url;
        bool accepted;
    };
    const SchemeCase schemes[] = {
        { "http://a.example/f.zip", true },  { "HTTP://A.EXAMPLE/F.ZIP", true }, { "https://a.example/f.zip", true },
        { "ftp://a.example/f.zip", true },   { "file:///tmp/f.zip", true },     { "file://tmp/f.zip", false },
        { "a.example/f.zip", false },        { "www.example.com", false },      { "javascript:alert(1)", false },
    };
    for (const SchemeCase &c : schemes)
        EXPECT_EQ(AddURLSchemeAccepted(QString::fromUtf8(c.url)), c.accepted) << c.url;

    struct NameCase
    {
        const char *url;
        bool usable;
    };
    const NameCase names[] = {
        { "http://a.example/f.zip", true },
        { "http://a.example/readme", false }, // no "."
        { "http://www.example.com", false }, // a bare host: ".COM"
        { "http://www.example.org", false },
        { "http://example.info", false },
        { "http://a.example/", false }, // "(awaiting response)" holds no "."
        { "http://a.example/page.html", true },
    };
    // The name is first taken from the URL and then judged, so a wrong row can come from either
    // function. For a URL without a path the host itself ends up as the name, which is why a dot
    // alone is not enough to make a name usable.
    for (const NameCase &c : names)
        EXPECT_EQ(AddURLNameCandidateUsable(ReturnTheURLFileNameFunc(QString::fromUtf8(c.url))), c.usable) << c.url;

    // A query is cut only when it follows the name's first ".".
    EXPECT_EQ(AddURLCleanName(QStringLiteral("f.zip?x=1")), QStringLiteral("f.zip"));
    // Here the "?" stands before the first ".", so nothing is cut as a query. The "?" itself still
    // goes as a character no file name may hold, which joins "get" and "f.zip".
    EXPECT_EQ(AddURLCleanName(QStringLiteral("get?f.zip")), QStringLiteral("getf.zip"));
    EXPECT_EQ(AddURLCleanName(QStringLiteral("my%20f.zip")), QStringLiteral("my f.zip"));
}

TEST(DownloadFolderLabel, TheDesktopByName)
{
    EXPECT_EQ(FolderLabelText(QStringLiteral("/home/u/Desktop/")), QStringLiteral("Desktop"));
    EXPECT_EQ(FolderLabelText(QStringLiteral("/home/u/Downloads/")), QStringLiteral("/home/u/Downloads/"));
    // This path contains the desktop folder but does not end with it, so it keeps its full text. A
    // test for "Desktop" anywhere in the path would hide the subfolder from the user.
    EXPECT_EQ(FolderLabelText(QStringLiteral("/home/u/Desktop/sub/")), QStringLiteral("/home/u/Desktop/sub/"));
}

// Select all depends only on the list having rows, and open/play needs exactly one selected row.
// Clear and properties need at least one. Cancel, pause and resume are on as soon as one selected
// row allows them, so a selection of a downloading and a paused row has both pause and resume.
TEST(DownloadButtons, StatesBySelectionAndStatus)
{
    struct Case
    {
        const char *what;
        int rows;
        // One status text for each selected row, so the length of the list is also the size of the
        // selection. An error text matches none of the named states and gives the same buttons as
        // a finished row.
        QStringList selected;
        ButtonStates expected; // selectAll, openPlay, clear, cancel, pause, resume, properties
    };
    const Case cases[] = {
        { "empty list", 0, {}, { false, false, false, false, false, false, false } },
        { "rows, none selected", 3, {}, { true, false, false, false, false, false, false } },
        { "one downloading", 3, { kDownloading }, { true, true, true, true, true, false, true } },
        { "one paused", 3, { kPaused }, { true, true, true, true, false, true, true } },
        { "one request sent", 3, { kRequestSent }, { true, true, true, true, false, false, true } },
        { "one done", 3, { kDone }, { true, true, true, false, false, false, true } },
        { "one canceled", 3, { kCanceled }, { true, true, true, false, false, false, true } },
        { "an error row", 3, { QStringLiteral("Error: Server answered 404 Not Found") },
          { true, true, true, false, false, false, true } },
        { "done and paused", 3, { kDone, kPaused }, { true, false, true, true, false, true, true } },
        { "downloading and paused", 3, { kDownloading, kPaused }, { true, false, true, true, true, true, true } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ButtonStatesFor(c.rows, c.selected), c.expected) << c.what;
}

TEST(DownloadProgress, BarMovesOnlyAtItsStepsAndForward)
{
    struct Case
    {
        qint64 progress;
        qint64 max;
        // Where the bar stands before the call. The result depends on it: 40 % with the bar at 45
        // leaves it at 45.
        int position;
        int percent;
        int bar;
    };
    const Case cases[] = {
        { 3, 100, 2, 3, 2 }, // 3 % shows "3%" while the bar stays at 2
        { 4, 100, 2, 4, 4 },
        { 1, 100, 0, 1, 1 },
        { 91, 100, 90, 91, 90 },
        { 92, 100, 90, 92, 92 },
        { 100, 100, 98, 100, 100 },
        { 40, 100, 45, 40, 45 }, // never backwards
        { 25, 200, 10, 12, 10 }, // 12.5 goes to the even neighbour
        { 5, 200, 1, 2, 2 }, // 2.5 rounds to 2, a step
        { 7, 200, 2, 4, 4 }, // 3.5 rounds to 4
        { 0, 0, 0, 0, 0 },
        // Sizes beyond 4 GiB keep their proportion.
        { 5'000'000'000LL, 10'000'000'000LL, 45, 50, 50 },
    };
    for (const Case &c : cases) {
        // Halves round to the even neighbour, so 5 of 200 (2.5) gives 2 but 7 of 200 (3.5) gives
        // 4. A total of 0 gives 0 instead of a division by zero.
        const int percent = RoundedPercent(c.progress, c.max);
        EXPECT_EQ(percent, c.percent) << c.progress << "/" << c.max;
        // The bar gets the rounded percent, not the raw sizes, so rounding can decide whether a
        // step is hit: 2.5 % becomes 2 and moves the bar from 1 to 2.
        EXPECT_EQ(BarStepFor(percent, c.position), c.bar) << c.progress << "/" << c.max;
    }
}

// The limit itself does not count as a change: from 100, both 97 and 103 keep the old text, while
// 96 and 104 replace it. An empty shown text takes the first speed, and from 0 a speed of 1 is a
// change. If either text holds no number otherwise, the shown one stays.
TEST(DownloadProgress, TheSpeedChangesBeyondThreePerCent)
{
    struct Case
    {
        const char *shown;
        const char *incoming;
        bool change;
    };
    const Case cases[] = {
        { "", "12 KB/sec", true },       { "0 KB/sec", "1 KB/sec", true },     { "100 KB/sec", "102 KB/sec", false },
        { "100 KB/sec", "103 KB/sec", false }, { "100 KB/sec", "104 KB/sec", true }, { "100 KB/sec", "97 KB/sec", false },
        { "100 KB/sec", "96 KB/sec", true },   { "100 KB/sec", "fast", false },      { "slow", "100 KB/sec", false },
        { "100 KB/sec", "", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpeedShouldChange(QString::fromUtf8(c.shown), QString::fromUtf8(c.incoming)), c.change)
            << c.shown << " -> " << c.incoming;
}

// In each row the new status is the result text passed in. The old status matters for the
// in-progress line: an abort removes it unless the row was downloading, and a failure that is no
// abort leaves it in place.
TEST(DownloadCompletion, AFailureTurnsTheRowAsItsStatusSays)
{
    const QString error = QStringLiteral("Error: Server answered 500 Internal Server Error");
    struct Case
    {
        bool hadStream;
        bool abort;
        QString status;
        QString resultText;
        FailureOutcome expected;
    };
    const Case cases[] = {
        { false, true, kRequestSent, kCanceled, { kCanceled, true } },
        { true, true, kPaused, kCanceled, { kCanceled, true } },
        { true, true, kDone, kCanceled, { kCanceled, true } },
        // A running download cancelled or failed keeps its line for a later resume.
        { true, true, kDownloading, kCanceled, { kCanceled, false } },
        { true, false, kDownloading, error, { error, false } },
        { false, false, kRequestSent, error, { error, false } },
    };
    for (const Case &c : cases) {
        const FailureOutcome got = FailureOutcomeFor(c.hadStream, c.abort, c.status, c.resultText);
        EXPECT_EQ(got.status, c.expected.status) << c.status.toStdString();
        EXPECT_EQ(got.removeInProgressLine, c.expected.removeInProgressLine) << c.status.toStdString();
    }
}

TEST(DownloadExistingTarget, TheActionFollowsTheAnswers)
{
    struct Case
    {
        const char *what;
        bool saveAs;
        // The answer to the overwrite question. The save-as rows pass 0 because there the name
        // dialog alone decides.
        int question;
        bool dialogAccepted;
        // In these rows 1 goes with overwriting, 2 with a cancel at either dialog and 3 with a
        // newly picked name.
        int action;
        bool confirm;
        // Set only when the question itself is cancelled. Cancelling the name dialog gives the
        // same action 2 but leaves this false.
        bool minimise;
    };
    const Case cases[] = {
        { "save-as asked, picked", true, 0, true, 3, false, false },
        { "save-as asked, cancelled", true, 0, false, 2, false, false },
        { "overwrite", false, kResultYes, false, 1, true, false },
        { "another name, picked", false, kResultNo, true, 3, false, false },
        { "another name, cancelled", false, kResultNo, false, 2, false, false },
        { "question cancelled", false, kResultCancel, false, 2, false, true },
    };
    for (const Case &c : cases) {
        const ExistingTargetAnswer a = ExistingTargetAnswerFor(c.saveAs, c.question, c.dialogAccepted);
        EXPECT_EQ(a.action, c.action) << c.what;
        EXPECT_EQ(a.confirmOverwrite, c.confirm) << c.what;
        EXPECT_EQ(a.minimise, c.minimise) << c.what;
    }
}

TEST(DownloadOpenPlay, MediaPlaysBeforeItIsDone)
{
    EXPECT_TRUE(PlayableBeforeDone(QStringLiteral("song.mp3")));
    // The extension compares without case.
    EXPECT_TRUE(PlayableBeforeDone(QStringLiteral("Clip.FLV")));
    EXPECT_FALSE(PlayableBeforeDone(QStringLiteral("setup.zip")));
    EXPECT_FALSE(PlayableBeforeDone(QStringLiteral("tool.exe")));
}

// Closing asks only when incomplete rows exist, while the button asks its own question instead.
// The in-progress file is deleted exactly when the clean-up proceeds and keeps no incomplete rows.
TEST(DownloadCleanup, AnswersDecideWhatIsCleared)
{
    struct Case
    {
        const char *what;
        bool fromButton;
        bool silent;
        int rows;
        int incomplete;
        QList<int> answers; // in the order asked
        QStringList asked;
        bool proceed;
        // Only a Cancel while closing sets this. Declining the button's question, or having an
        // empty list, stops the clean-up without holding the window open.
        bool refuse;
        bool keepIncomplete;
        bool deleteFile;
    };
    const QString incomplete = QStringLiteral("Incomplete Download(s) Found");
    const QString confirm = QStringLiteral("Confirm Clear All");
    const Case cases[] = {
        { "empty list", false, false, 0, 0, {}, {}, false, false, false, false },
        { "closing, only finished rows", false, false, 3, 0, {}, {}, true, false, false, true },
        { "closing, Yes clears all", false, false, 3, 2, { kResultYes }, { incomplete }, true, false, false, true },
        { "closing, No keeps the incomplete", false, false, 3, 2, { kResultNo }, { incomplete }, true, false, true, false },
        { "closing, Cancel refuses", false, false, 3, 2, { kResultCancel }, { incomplete }, false, true, false, false },
        { "button, confirmed", true, false, 3, 2, { kResultYes }, { confirm }, true, false, false, true },
        { "button, declined", true, false, 3, 2, { kResultNo }, { confirm }, false, false, false, false },
        { "privacy cleanup, silent", true, true, 3, 2, {}, {}, true, false, false, true },
    };
    for (const Case &c : cases) {
        // The callback takes answers off the list, and the cases are const, so each run works on
        // its own copy.
        QList<int> answers = c.answers;
        // Once the prepared answers are used up the callback returns Cancel, since takeFirst on an
        // empty list is not allowed. An unexpected question then shows as a failed comparison and
        // not as a crash.
        const CleanupPlan plan = PlanCleanup(c.fromButton, c.silent, c.rows, c.incomplete,
                                             [&](const QString &, int) { return answers.isEmpty() ? kResultCancel : answers.takeFirst(); });
        // The titles are compared in order, so a question too many, a missing one or the wrong one
        // fails even if the rest of the plan is right.
        EXPECT_EQ(plan.asked, c.asked) << c.what;
        EXPECT_EQ(plan.proceed, c.proceed) << c.what;
        EXPECT_EQ(plan.refuseClose, c.refuse) << c.what;
        EXPECT_EQ(plan.keepIncomplete, c.keepIncomplete) << c.what;
        EXPECT_EQ(plan.deleteInProgressFile, c.deleteFile) << c.what;
    }
}

} // namespace
