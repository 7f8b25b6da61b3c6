/*
 * Checks how modal dialogs are answered without a person: from a queue of answers, by a responder
 * function, or from a script file named in the environment. ModalSeam's state is shared by the
 * whole process, so each test first makes a ScriptedDialogs or calls reset, and only then queues
 * answers or sets a responder. Requests go in through run, runDialog or the FileDialogs functions,
 * and those answered by script can be read back from shown in the order they were made.
 */
#include "platform/filedialogs.h"
#include "platform/modalseam.h"
#include "support/testenv.h"

#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

TEST(ModalSeamTest, ScriptedAnswersComeInOrderWithoutRunningTheDialog)
{
    ScriptedDialogs scripted;
    ModalAnswer yes;
    yes.result = 6;
    yes.checked = true;
    ModalSeam::pushAnswer(yes);
    bool realDialogRan = false;
    // Passed as the real dialog to both calls below; the flag would reveal a scripted run falling
    // through to it.
    const auto realDialog = [&] {
        realDialogRan = true;
        return ModalAnswer {};
    };
    const ModalAnswer first = ModalSeam::run({ QStringLiteral("message"),
                                               QStringLiteral("Corvalon - Confirm"),
                                               QStringLiteral("Close all tabs?"),
                                               {},
                                               {},
                                               {} },
                                             realDialog);
    EXPECT_EQ(first.result, 6);
    EXPECT_TRUE(first.checked);
    ModalAnswer cancelled;
    cancelled.result = 2;
    // The single queued answer went to the first call, so this one finds the queue empty and
    // returns its third argument, result 2. The request is recorded all the same.
    EXPECT_EQ(
        ModalSeam::run({ QStringLiteral("message"), {}, QStringLiteral("again"), {}, {}, {} }, realDialog, cancelled)
            .result,
        2);
    EXPECT_FALSE(realDialogRan);
    ASSERT_EQ(ModalSeam::shown().size(), 2);
    EXPECT_EQ(ModalSeam::shown().at(0).title, QStringLiteral("Corvalon - Confirm"));
    EXPECT_EQ(ModalSeam::shown().at(1).text, QStringLiteral("again"));
}

TEST(ModalSeamTest, ResponderAndFileDialogsAnswerAtOnce)
{
    ScriptedDialogs scripted;
    ModalSeam::setResponder([](const ModalRequest &r) {
        ModalAnswer a;
        a.text = r.kind == QLatin1String("folder") ? QStringLiteral("/tmp/chosen") : QStringLiteral("/tmp/file.cwp");
        return a;
    });
    EXPECT_EQ(FileDialogs::folderName(nullptr, QStringLiteral("Pick"), QStringLiteral("/tmp")),
              QStringLiteral("/tmp/chosen"));
    EXPECT_EQ(
        FileDialogs::openFileName(nullptr, QStringLiteral("Open"), {}, QStringLiteral("Documents (*.cwp);;All (*)")),
        QStringLiteral("/tmp/file.cwp"));
    // The responder gives one text, which comes back as a list of one name.
    EXPECT_EQ(FileDialogs::openFileNames(nullptr, QStringLiteral("Open"), {}, {}), QStringList { "/tmp/file.cwp" });
    ASSERT_EQ(ModalSeam::shown().size(), 3);
    // The filter string is split at ";;" into the options of the request. Index 1 is the
    // openFileName call, second of the three.
    EXPECT_EQ(ModalSeam::shown().at(1).options, (QStringList { "Documents (*.cwp)", "All (*)" }));
}

// A responder that drives the dialog it answers may make that dialog show a further one (a
// message about a refused entry): the nested dialog is answered too, and both are recorded in
// the order shown.
TEST(ModalSeamTest, AResponderMayShowANestedDialog)
{
    ScriptedDialogs scripted;
    ModalSeam::setResponder([](const ModalRequest &r) {
        ModalAnswer a;
        if (r.kind == QLatin1String("outer")) {
            ModalRequest inner;
            inner.kind = QStringLiteral("message");
            // Calls the seam again from inside the responder: the inner request has kind
            // "message", takes the other branch and gets 7, which becomes part of the outer
            // answer.
            a.text = QStringLiteral("inner answered %1").arg(ModalSeam::run(inner, {}).result);
        } else {
            a.result = 7;
        }
        return a;
    });
    ModalRequest outer;
    outer.kind = QStringLiteral("outer");
    EXPECT_EQ(ModalSeam::run(outer, {}).text, QStringLiteral("inner answered 7"));
    ASSERT_EQ(ModalSeam::shown().size(), 2);
    // The outer request comes first although its answer is finished last, so a request must be
    // recorded before its responder runs.
    EXPECT_EQ(ModalSeam::shown().at(0).kind, QStringLiteral("outer"));
    EXPECT_EQ(ModalSeam::shown().at(1).kind, QStringLiteral("message"));
}

TEST(ModalSeamTest, UnscriptedFileDialogWithoutAnswerGivesCancelledInTests)
{
    ScriptedDialogs scripted;
    EXPECT_TRUE(FileDialogs::saveFileName(nullptr, QStringLiteral("Save"), QStringLiteral("/tmp/x"), {}).isEmpty());
}

// A form of the programs: shown for a person it runs and its answer is collected from it as it
// closed; scripted it never shows.
TEST(ModalSeamTest, DialogFormsRunForAPersonAndNeverShowWhenScripted)
{
    QDialog form;
    ModalRequest request;
    request.kind = QStringLiteral("input");
    request.title = QStringLiteral("Name");
    int collected = 0;
    const auto collect = [&](ModalAnswer &a) {
        ++collected;
        a.text = form.windowTitle();
    };

    // For a person: the form runs until it closes itself; its result and the collected text.
    ModalSeam::reset();
    // Changed after the request took the title "Name", so the text "typed" can only come from
    // collect reading the form itself.
    form.setWindowTitle(QStringLiteral("typed"));
    // Queued so that it runs inside the dialog's own event loop. Called directly, it would act
    // before the form is shown and leave nothing to end the run.
    QMetaObject::invokeMethod(&form, &QDialog::accept, Qt::QueuedConnection);
    const ModalAnswer shown = ModalSeam::runDialog(form, request, 2, collect);
    EXPECT_EQ(shown.result, int(QDialog::Accepted));
    EXPECT_EQ(shown.text, QStringLiteral("typed"));
    EXPECT_EQ(collected, 1);
    EXPECT_TRUE(ModalSeam::shown().isEmpty());

    // Scripted: the queued answer, then the cancelled result; the form is never shown.
    ScriptedDialogs scripted;
    ModalAnswer ok;
    ok.result = 1;
    ok.text = QStringLiteral("scripted");
    ModalSeam::pushAnswer(ok);
    const ModalAnswer first = ModalSeam::runDialog(form, request, 2, collect);
    EXPECT_EQ(first.result, 1);
    EXPECT_EQ(first.text, QStringLiteral("scripted"));
    // The queue is empty again, so the third argument, 2, is the result.
    EXPECT_EQ(ModalSeam::runDialog(form, request, 2, collect).result, 2);
    // Still 1 from the run for a person: neither scripted run called collect.
    EXPECT_EQ(collected, 1);
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(ModalSeam::shown().size(), 2);
    EXPECT_EQ(ModalSeam::shown().at(0).title, QStringLiteral("Name"));
}

class ModalSeamEnvTest : public TempHomeTest
{
};

TEST_F(ModalSeamEnvTest, ScriptFileAndLogFromTheEnvironment)
{
    const QString script = tree->path(QStringLiteral("answers.json"));
    const QString log = tree->path(QStringLiteral("shown.jsonl"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"([{"result": 1, "text": "bob"}, {"result": 7, "checked": true}])");
    // Closing flushes the script to disk before the seam reads it.
    f.close();
    qputenv("CORVALON_DIALOG_SCRIPT", QFile::encodeName(script));
    qputenv("CORVALON_DIALOG_LOG", QFile::encodeName(log));
    ModalSeam::reset();
    ModalSeam::configureFromEnvironment();
    // Unset at once so that later tests in this process do not inherit them; the answers below
    // still come from the script.
    qunsetenv("CORVALON_DIALOG_SCRIPT");
    qunsetenv("CORVALON_DIALOG_LOG");
    EXPECT_TRUE(ModalSeam::isScripted());
    const ModalAnswer a =
        ModalSeam::run({ QStringLiteral("choice"), QStringLiteral("Choose"), {}, { "bob", "ann" }, {}, {} }, {});
    const ModalAnswer b = ModalSeam::run({ QStringLiteral("message"), {}, QStringLiteral("Sure?"), {}, {}, {} }, {});
    // Comes before the checks, since a failing ASSERT returns early and would leave the scripted
    // state to the next test.
    ModalSeam::reset();
    EXPECT_EQ(a.text, QStringLiteral("bob"));
    EXPECT_EQ(b.result, 7);
    EXPECT_TRUE(b.checked);
    QFile lf(log);
    ASSERT_TRUE(lf.open(QIODevice::ReadOnly));
    // Trimming drops the final newline, which would otherwise add an empty third entry to the
    // split.
    const QList<QByteArray> lines = lf.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(lines.at(1)).object().value(QStringLiteral("text")).toString(),
              QStringLiteral("Sure?"));
}
