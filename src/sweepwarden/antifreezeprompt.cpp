/*
 * Carries the Antifreeze prompt and its answer between two processes as JSON. ShowAntifreezePrompt
 * starts the child, writes the prompt to its standard input and waits in a local event loop; the
 * child goes through RunAntifreezePromptProcess into the loaded module and prints the answer on
 * standard output. A child that fails, or an answer that cannot be read, becomes
 * ResultIgnoreAWhile, so the caller gets an answer in either case.
 */
#include "antifreezeprompt.h"

#include "platform/loadablemodule.h"
#include "sweepwarden/antifreezepromptmodule.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <csignal>
#include <cstdio>

#include <sys/prctl.h>

QByteArray TAntifreezePrompt::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("caption"), caption);
    o.insert(QStringLiteral("lines"), QJsonArray::fromStringList(lines));
    o.insert(QStringLiteral("glyph"), glyphCode);
    o.insert(QStringLiteral("restart"), restartOffered);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The caption and the lines are required, while a missing or mistyped glyph or restart falls back
// to 103 and true. The checks come before the first assignment, so prompt is untouched when this
// returns false.
bool TAntifreezePrompt::fromJson(const QByteArray &json, TAntifreezePrompt &prompt)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject o = document.object();
    if (!o.value(QStringLiteral("caption")).isString() || !o.value(QStringLiteral("lines")).isArray())
        return false;
    prompt.caption = o.value(QStringLiteral("caption")).toString();
    prompt.lines.clear();
    for (const QJsonValue &line : o.value(QStringLiteral("lines")).toArray())
        prompt.lines << line.toString();
    prompt.glyphCode = o.value(QStringLiteral("glyph")).toInt(103);
    prompt.restartOffered = o.value(QStringLiteral("restart")).toBool(true);
    return true;
}

ModalRequest AntifreezePromptRequest(const TAntifreezePrompt &prompt)
{
    ModalRequest request;
    request.kind = QStringLiteral("antifreeze");
    request.title = prompt.caption;
    request.text = prompt.lines.join(QLatin1Char('\n'));
    request.options =
        QStringList { TAntifreezePrompt::IgnoreAWhileCaption(), TAntifreezePrompt::IgnoreSessionCaption() };
    if (prompt.restartOffered)
        request.options << TAntifreezePrompt::RestartCaption();
    request.options << TAntifreezePrompt::CloseCaption();
    return request;
}

QByteArray AntifreezeAnswerToJson(const ModalAnswer &answer)
{
    QJsonObject o;
    o.insert(QStringLiteral("result"), answer.result);
    o.insert(QStringLiteral("checked"), answer.checked);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

ModalAnswer AntifreezeAnswerFromJson(const QByteArray &json)
{
    ModalAnswer answer;
    // Set before parsing, so that the early return below already carries the fallback.
    answer.result = TAntifreezePrompt::ResultIgnoreAWhile;
    // The answer is the last line: anything a library printed before it is skipped.
    const QList<QByteArray> lines = json.trimmed().split('\n');
    // Splitting an empty array still gives one empty element, so last() has something to return
    // for empty input. That element does not parse to an object, and the fallback is returned.
    const QJsonDocument document = QJsonDocument::fromJson(lines.last());
    if (!document.isObject() || !document.object().value(QStringLiteral("result")).isDouble())
        return answer;
    answer.result = document.object().value(QStringLiteral("result")).toInt();
    answer.checked = document.object().value(QStringLiteral("checked")).toBool();
    return answer;
}

ModalAnswer ShowAntifreezePrompt(const TAntifreezePrompt &prompt, const QString &program)
{
    QProcess process;
    process.setProgram(program.isEmpty() ? QCoreApplication::applicationFilePath() : program);
    process.setArguments({ QString::fromLatin1(kAntifreezePromptSwitch) });
    // Only the error channel is passed through to the helper's own; standard output stays
    // captured, because the answer is read from it.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The prompt belongs to this helper: when the helper ends, its prompt goes with it.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A program that fails to start never emits finished, so the loop has to be ended from here as
    // well. Errors while the process is still running do not end the wait.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart || process.state() == QProcess::NotRunning)
            loop.quit();
    });
    process.start();
    // A start can fail inside start() itself. The quit from the error handler would then come
    // before exec() and have no effect, and the loop would wait forever, so it is entered only for
    // a process that is starting or running.
    if (process.state() != QProcess::NotRunning) {
        process.write(prompt.toJson());
        // The child reads its input to the end; without closing the channel it would wait for more
        // while this side waits for its answer.
        process.closeWriteChannel();
        loop.exec();
    }
    // An answer counts only from a child that ended normally with exit code 0, so output written
    // before a crash is not used.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        process.error() == QProcess::FailedToStart) {
        std::fprintf(stderr, "The Antifreeze prompt could not be shown: %s\n", qPrintable(process.errorString()));
        return AntifreezeAnswerFromJson(QByteArray());
    }
    return AntifreezeAnswerFromJson(process.readAllStandardOutput());
}

// Returns 1 when the module cannot be loaded. The waiting side takes any exit code other than 0 as
// a prompt that was not shown and goes on as for "Ignore for a while".
int RunAntifreezePromptProcess(int &argc, char **argv)
{
    QString error;
    const auto *module = PlatformModules::table<TAntifreezePromptModule>("sweepwardenprompt", &error);
    if (!module) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return module->run(argc, argv);
}
