// The media-launch decision over a fake store: which links it judges, what a stored choice does,
// what the dialog is asked and what "always" keeps; the action list's rows and codes.
#include "downloads/medialaunch.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace MediaLaunch;

namespace {

// Keeps the choices in a map under the key it is given. Tests seed it with a dot and lower-case
// letters (".mp3"), the form Decide looks up, although DecisionExtension itself answers "MP3".
class FakeStore final : public IFileActionStore
{
public:
    QMap<QString, StoredChoice> stored;
    QStringList runnable { "/usr/bin/player", "player" };
    QString defaultProgram = "/usr/bin/player";
    std::optional<StoredChoice> Read(const QString &ext) override
    {
        if (!stored.contains(ext))
            return std::nullopt;
        return stored.value(ext);
    }
    bool Write(const QString &ext, int action, const QString &program) override
    {
        // Action 0 means no choice, so the entry goes and a later Read answers nullopt instead of
        // a choice with code 0.
        if (action == 0)
            stored.remove(ext);
        else
            stored.insert(ext, { action, program });
        return true;
    }
    QString DefaultProgram(const QString &) override { return defaultProgram; }
    QString RunnableProgram(const QString &program) override
    {
        // A listed path comes back as it is and a listed bare name gets its folder ("player" gives
        // "/usr/bin/player"). Whatever is not in the list gives an empty string, which is how a
        // test makes a program impossible to start.
        return runnable.contains(program) ? (program.startsWith('/') ? program : "/usr/bin/" + program) : QString();
    }
};

struct Asked
{
    QList<AskInput> inputs;
    AskAnswer answer;
    // The returned function holds a pointer to this object, so the object must outlive it.
    // `answer` is read when the dialog would open, so a test can set it anew between two calls of
    // Decide.
    std::function<AskAnswer(const AskInput &)> fn()
    {
        return [this](const AskInput &in) {
            inputs << in;
            return answer;
        };
    }
};

} // namespace

TEST(MediaLaunch, WhichLinksAreJudged)
{
    QString type;
    // Both letter cases are accepted, and `type` receives either a name of its own for the
    // extension or the general "Media".
    EXPECT_TRUE(ThisIsAFilenameThatNeedsMediaLaunchEval("mp3", &type));
    EXPECT_EQ(type, "MP3 Audio");
    EXPECT_TRUE(ThisIsAFilenameThatNeedsMediaLaunchEval("VCS", &type));
    EXPECT_EQ(type, "Media");
    EXPECT_FALSE(ThisIsAFilenameThatNeedsMediaLaunchEval("HTML", &type));
    // An address ending in "." has no extension: an ordinary page, not "Media".
    EXPECT_FALSE(ThisIsAFilenameThatNeedsMediaLaunchEval("", &type));
    EXPECT_EQ(DecisionExtension("http://example.com/a.", {}), "");
    EXPECT_EQ(DecisionExtension("http://example.com/song.MP3", {}), "MP3");
    // The query is no part of the extension, and the result is in upper case whatever the case of
    // the input.
    EXPECT_EQ(DecisionExtension("http://example.com/song.mp3?x=1", "mp3"), "MP3");
    EXPECT_EQ(DecisionExtension("http://example.com/page", {}), "");

    FakeStore store;
    Asked asked;
    for (const char *url : { "http://example.com/a.", "http://example.com/index.html", "http://example.com/x" }) {
        // Asking is allowed afresh for each address, so the empty list of inputs below shows that
        // these links are not judged at all, not merely that the dialog was barred.
        bool mayAsk = true;
        EXPECT_FALSE(Decide(url, {}, mayAsk, store, asked.fn()).cancel) << url;
    }
    EXPECT_TRUE(asked.inputs.isEmpty());
    EXPECT_EQ(DialogFileName("http://example.com/dir/My%20Song.mp3?id=1", true), "My Song.mp3");
    EXPECT_EQ(DialogFileName("http://example.com/dir/", false), "(temporary)");
}

TEST(MediaLaunch, StoredChoicesAndTheDialog)
{
    FakeStore store;
    Asked asked;
    bool mayAsk = true;
    // A stored 110 plays without a dialog.
    store.stored.insert(".mp3", { 110, "" });
    Decision d = Decide("http://example.com/a.mp3", {}, mayAsk, store, asked.fn());
    EXPECT_TRUE(d.cancel);
    EXPECT_EQ(d.action, 110);
    EXPECT_TRUE(asked.inputs.isEmpty());
    // A stored program that can no longer be started: asked again when allowed, else the browser
    // goes on.
    store.stored.insert(".pdf", { 100, "/opt/gone/viewer" });
    mayAsk = false;
    EXPECT_FALSE(Decide("http://example.com/a.pdf", {}, mayAsk, store, asked.fn()).cancel);
    EXPECT_TRUE(asked.inputs.isEmpty());
    mayAsk = true;
    asked.answer = { 200, false, "/usr/bin/player" };
    d = Decide("http://example.com/a.pdf", {}, mayAsk, store, asked.fn());
    ASSERT_EQ(asked.inputs.size(), 1);
    EXPECT_FALSE(mayAsk); // at most one dialog per navigation
    EXPECT_EQ(asked.inputs[0].question, "What would you like to do with this Adobe Acrobat file?");
    EXPECT_EQ(asked.inputs[0].fileName, "a.pdf");
    // The dialog is offered the store's default program, not the stored "/opt/gone/viewer" that
    // could not be started.
    EXPECT_EQ(asked.inputs[0].program, "/usr/bin/player");
    EXPECT_TRUE(d.cancel);
    EXPECT_EQ(d.action, 200);
    // A bare program name is started only when found on the search path.
    store.stored.insert(".doc", { 100, "player" });
    // With asking off, the two results below rest on RunnableProgram alone. If the dialog could
    // still open, the 200 left in `asked.answer` would stop the navigation for "nosuchprogram"
    // too.
    mayAsk = false;
    EXPECT_TRUE(Decide("http://example.com/a.doc", {}, mayAsk, store, asked.fn()).cancel);
    store.stored.insert(".doc", { 100, "nosuchprogram" });
    EXPECT_FALSE(Decide("http://example.com/a.doc", {}, mayAsk, store, asked.fn()).cancel);
}

TEST(MediaLaunch, DialogAnswers)
{
    // One dialog answer with the default program offered, then the expected decision. Ticking
    // "always" is not enough to store a choice: 110 and 210 are kept, while 5, and 100 without a
    // program, are not.
    struct Case
    {
        AskAnswer answer;
        QString defaultProgram;
        bool cancel;
        int action;
        bool stored;
    } cases[] = {
        { { 2, false, "" }, "/usr/bin/player", true, 2, false }, // cancelled: the navigation stops
        { { 5, true, "" }, "/usr/bin/player", false, 5, false }, // ignore and continue
        { { 110, true, kNoValidProgram }, "(no default program specified)", true, 110, true }, // needs no program
        { { 100, false, kNoValidProgram }, "(no default program specified)", false, 5, false }, // no program: goes on
        { { 100, true, kNoValidProgram }, "(no default program specified)", false, 5, false }, // nothing stored
        { { 210, true, "/usr/bin/player" }, "/usr/bin/player", true, 210, true },
        { { 150, false, "" }, "/usr/bin/player", true, 150, false },
    };
    for (const Case &c : cases) {
        // Each row needs its own store: the 110 kept by the third row would otherwise decide the
        // fourth without a dialog.
        FakeStore store;
        store.defaultProgram = c.defaultProgram;
        Asked asked;
        asked.answer = c.answer;
        bool mayAsk = true;
        const Decision d = Decide("http://example.com/a.mp3", {}, mayAsk, store, asked.fn());
        EXPECT_EQ(d.cancel, c.cancel) << c.answer.action;
        EXPECT_EQ(d.action, c.action) << c.answer.action;
        EXPECT_EQ(store.stored.contains(".mp3"), c.stored) << c.answer.action;
        // The 110 row is answered with the kNoValidProgram text in the program field; that
        // placeholder must not reach the store as if it were a program.
        if (c.stored) {
            EXPECT_NE(store.stored.value(".mp3").program, kNoValidProgram);
        }
    }
}

TEST(MediaLaunch, ActionRowsAndCodes)
{
    // The index is the row in the action list. Code, row and text must lead back to one another:
    // row 3 gives 200, 200 gives row 3, and so does the text of row 3. Two rows with the same text
    // would break this.
    const int codes[] = { 150, 100, 110, 200, 210, 0 };
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(ActionCodeOfRow(row), codes[row]);
        EXPECT_EQ(ActionRowOfCode(codes[row]), row);
        EXPECT_EQ(ActionRowOfText(ActionRows()[row].text), row);
    }
    // Unknown codes and texts fall to the last row, 5, whose code is 0, and a row past the end
    // gives 0 as well, so unknown input reads as no choice.
    EXPECT_EQ(ActionRowOfCode(7), 5);
    EXPECT_EQ(ActionRowOfText("something else"), 5);
    EXPECT_EQ(ActionCodeOfRow(9), 0);
}
