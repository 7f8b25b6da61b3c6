// CorvalSweepwarden runs beside every browser for the whole session: it must load Qt Core and no
// GUI library. Its Antifreeze prompt is shown by a second process of the same program, which
// loads the widgets module; the prompt's caption, text, buttons and answer pass between them.
#include "sweepwarden/antifreezeprompt.h"

#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include "support/programlibraries.h"

#include <gtest/gtest.h>

// The Qt list is compared as a whole, so one more Qt library fails the test, and so does an empty
// list.
TEST(SweepwardenProgram, LoadsQtCoreAndNoOtherQtLibrary)
{
    QString output;
    const QStringList qtLibraries = qtLibrariesLoadedBy(QStringLiteral(CORVALON_SWEEPWARDEN_PROGRAM), &output);
    EXPECT_EQ(qtLibraries, QStringList { QStringLiteral("libQt6Core") }) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("not found"))) << output.toStdString();
}

class SweepwardenPrompt : public TempHomeTest
{
protected:
    void TearDown() override
    {
        // The variables live in the environment of the test process itself, so without this they
        // would still be set for the next test in the same program. Unsetting one that was never
        // set does no harm, which matters for tests that do not call script().
        qunsetenv("CORVALON_DIALOG_SCRIPT");
        qunsetenv("CORVALON_DIALOG_LOG");
        TempHomeTest::TearDown();
    }
    // The prompt process answers from `answers` (a JSON array) and logs what it showed.
    void script(const QByteArray &answers)
    {
        // Must run before ShowAntifreezePrompt(): the answers and the log path reach the prompt
        // process through environment variables set here, not through arguments of the call.
        const QString file = tree->path(QStringLiteral("answers.json"));
        WriteTestFile(file, answers);
        qputenv("CORVALON_DIALOG_SCRIPT", QFile::encodeName(file));
        qputenv("CORVALON_DIALOG_LOG", QFile::encodeName(log()));
    }
    QString log() const { return tree->path(QStringLiteral("dialogs.log")); }
    QByteArray shown() const
    {
        QFile file(log());
        // A log that was never written reads as empty, the same as a log without entries.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(SweepwardenPrompt, TheSecondProcessShowsThePromptAndHandsBackTheAnswer)
{
    // One round of the prompt: `answers` is what the second process is told to reply, and `result`
    // and `checked` are what the caller must get back from it.
    struct Case
    {
        QByteArray answers;
        bool restartOffered;
        int result;
        bool checked;
    };
    // In the second row the answer has no "checked" key, which must arrive as false. In the third
    // the list of answers is empty, and the caller gets ResultIgnoreAWhile, though the restart
    // button was on offer.
    const Case cases[] = {
        { "[{\"result\":6,\"checked\":true}]", true, 6, true },
        { "[{\"result\":555}]", false, 555, false },
        { "[]", true, TAntifreezePrompt::ResultIgnoreAWhile, false }, // closed without an answer
    };
    for (const Case &c : cases) {
        // Each round expects exactly one logged line, so the line of the round before must be gone
        // first.
        QFile::remove(log());
        script(c.answers);
        TAntifreezePrompt prompt;
        prompt.caption = QStringLiteral("Corvalon - Corval Antifreeze Helper     (Problem Instance: bob)");
        // The text is chosen to be hard to pass between processes: an empty line, a letter beyond
        // ASCII, and both quotes and backslashes inside a quoted title.
        prompt.lines =
            QStringList { QStringLiteral("It appears that Corvalon has been unresponsive."), QString(),
                          QStringLiteral("Window Title of Problem Instance:  \"Caf\u00e9 \\\"quoted\\\"\"") };
        prompt.restartOffered = c.restartOffered;
        const ModalAnswer answer = ShowAntifreezePrompt(prompt, QStringLiteral(CORVALON_SWEEPWARDEN_PROGRAM));
        EXPECT_EQ(answer.result, c.result) << c.answers.constData();
        EXPECT_EQ(answer.checked, c.checked) << c.answers.constData();

        // Splitting an empty log also gives one element, an empty one. The line count would then
        // still hold, and the comparison of "kind" below is what fails.
        const QList<QByteArray> lines = shown().trimmed().split('\n');
        ASSERT_EQ(lines.size(), 1) << shown().constData();
        const QJsonObject logged = QJsonDocument::fromJson(lines.first()).object();
        // The request is built a second time in this process, so the buttons logged by the other
        // process are compared with what the same prompt data yields here.
        const ModalRequest expected = AntifreezePromptRequest(prompt);
        EXPECT_EQ(logged.value(QStringLiteral("kind")).toString(), QStringLiteral("antifreeze"));
        EXPECT_EQ(logged.value(QStringLiteral("title")).toString(), prompt.caption);
        // The lines travel as one text joined by line feeds; the empty middle line shows as two
        // line feeds in a row.
        EXPECT_EQ(logged.value(QStringLiteral("text")).toString(), prompt.lines.join(QLatin1Char('\n')));
        EXPECT_EQ(logged.value(QStringLiteral("options")).toVariant().toStringList(), expected.options);
        // Compares two booleans, so the button must be present when a restart is offered and
        // absent when it is not, as in the second row.
        EXPECT_EQ(expected.options.contains(QStringLiteral(" Restart Corval ")), c.restartOffered);
    }
}

TEST_F(SweepwardenPrompt, APromptThatCannotBeShownCountsAsIgnoreForAWhile)
{
    TAntifreezePrompt prompt;
    prompt.caption = QStringLiteral("Corvalon - Corval Antifreeze Helper     (Problem Instance: bob)");
    // Nothing creates this file in the temporary tree, so no second process can start. The caller
    // still gets a usable answer, the same one as for a prompt closed without a choice.
    const ModalAnswer answer = ShowAntifreezePrompt(prompt, tree->path(QStringLiteral("no-such-program")));
    EXPECT_EQ(answer.result, TAntifreezePrompt::ResultIgnoreAWhile);
    EXPECT_FALSE(answer.checked);
}

TEST_F(SweepwardenPrompt, AUserCopyOfTheHelperFindsThePromptModuleInTheInstallFolder)
{
    // Installed, the helper runs as a copy in the user's folder; the modules lie in the install
    // folder above it.
    const QString install = tree->installDir() + QLatin1Char('/');
    QDir().mkpath(install + QStringLiteral("bob"));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(CORVALON_SWEEPWARDEN_PROGRAM), install + QStringLiteral("bob/CorvalSweepwarden")));
    TAntifreezePrompt prompt;
    prompt.caption = QStringLiteral("Corvalon - Corval Antifreeze Helper     (Problem Instance: bob)");
    // One script serves both calls. Had the first call shown the prompt, it would have returned 7;
    // getting ResultIgnoreAWhile instead tells that no prompt was answered.
    script("[{\"result\":7}]");
    EXPECT_EQ(ShowAntifreezePrompt(prompt, install + QStringLiteral("bob/CorvalSweepwarden")).result,
              int(TAntifreezePrompt::ResultIgnoreAWhile))
        << "without the module the prompt cannot be shown";
    // The module is copied only after the first call and goes into the install folder, not into
    // bob's. The helper in bob/ must therefore look one folder up, and the scripted 7 then comes
    // back as ResultIgnoreSession.
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(CORVALON_PROMPT_MODULE), install + QStringLiteral("corvalon-sweepwardenprompt.so")));
    EXPECT_EQ(ShowAntifreezePrompt(prompt, install + QStringLiteral("bob/CorvalSweepwarden")).result,
              int(TAntifreezePrompt::ResultIgnoreSession));
}
