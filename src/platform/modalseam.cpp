/*
 * Keeps one process-wide record, guarded by a mutex, that decides how each modal request is met.
 * While scripting is off, run calls the real dialog and records nothing. While it is on, run notes
 * the request, then takes the oldest queued answer, else asks the responder, else returns the
 * caller's cancelled answer. The setters and configureFromEnvironment change that record, and
 * reset empties it, so they take effect from the next run.
 */
#include "modalseam.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QQueue>

namespace {

struct SeamState
{
    QMutex mutex;
    bool scripted = false;
    QQueue<ModalAnswer> answers;
    ModalSeam::Responder responder;
    QList<ModalRequest> shown;
    QString logPath;
};

SeamState &state()
{
    static SeamState s;
    return s;
}

// Called by run with the lock held, so lines from different threads can't mix. The answer's text
// goes under "answerText" because "text" already holds the request's. If the file can't be opened,
// the line is dropped and the dialog's answer is unaffected.
void appendLog(const QString &path, const ModalRequest &r, const ModalAnswer &a)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QJsonObject o;
    o.insert(QStringLiteral("kind"), r.kind);
    o.insert(QStringLiteral("title"), r.title);
    o.insert(QStringLiteral("text"), r.text);
    o.insert(QStringLiteral("options"), QJsonArray::fromStringList(r.options));
    o.insert(QStringLiteral("result"), a.result);
    o.insert(QStringLiteral("answerText"), a.text);
    o.insert(QStringLiteral("index"), a.index);
    f.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace

ModalAnswer ModalSeam::run(const ModalRequest &request, const Dialog &dialog, const ModalAnswer &cancelled)
{
    SeamState &s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.scripted) {
        // A real dialog runs its own event loop, from which another one may enter run on this same
        // thread. The mutex isn't recursive, so holding it here would deadlock.
        lock.unlock();
        return dialog ? dialog() : cancelled;
    }
    s.shown << request;
    ModalAnswer answer = cancelled;
    if (!s.answers.isEmpty())
        answer = s.answers.dequeue();
    else if (s.responder) {
        // The responder may drive the dialog it answers for, and that dialog may show further
        // ones through this seam: it runs without the lock (held, a nested dialog would wait
        // for it forever).
        const Responder responder = s.responder;
        lock.unlock();
        answer = responder(request);
        // Taken again because logPath is shared. Nested dialogs have logged by now, so their lines
        // precede this one, although shown lists this request first.
        lock.relock();
    }
    if (!s.logPath.isEmpty())
        appendLog(s.logPath, request, answer);
    return answer;
}

bool ModalSeam::isScripted()
{
    QMutexLocker lock(&state().mutex);
    return state().scripted;
}

void ModalSeam::setScripted(bool scripted)
{
    QMutexLocker lock(&state().mutex);
    state().scripted = scripted;
}

void ModalSeam::pushAnswer(const ModalAnswer &answer)
{
    QMutexLocker lock(&state().mutex);
    state().answers.enqueue(answer);
}

void ModalSeam::setResponder(Responder responder)
{
    QMutexLocker lock(&state().mutex);
    state().responder = std::move(responder);
}

QList<ModalRequest> ModalSeam::shown()
{
    QMutexLocker lock(&state().mutex);
    return state().shown;
}

void ModalSeam::reset()
{
    QMutexLocker lock(&state().mutex);
    SeamState &s = state();
    s.scripted = false;
    s.answers.clear();
    s.responder = nullptr;
    s.shown.clear();
    s.logPath.clear();
}

// Missing keys keep the defaults: {"result": 1} gives result 1, empty text, no paths, index -1 and
// checked false.
ModalAnswer ModalSeam::answerFromJson(const QVariantMap &map)
{
    ModalAnswer a;
    a.result = map.value(QStringLiteral("result"), 0).toInt();
    a.text = map.value(QStringLiteral("text")).toString();
    a.paths = map.value(QStringLiteral("paths")).toStringList();
    a.index = map.value(QStringLiteral("index"), -1).toInt();
    a.checked = map.value(QStringLiteral("checked"), false).toBool();
    return a;
}

void ModalSeam::configureFromEnvironment()
{
    const QString script = qEnvironmentVariable("CORVALON_DIALOG_SCRIPT");
    const QString log = qEnvironmentVariable("CORVALON_DIALOG_LOG");
    // Either variable alone turns scripting on. With just a log, or a script that can't be read or
    // parsed, no answers are queued from here.
    if (script.isEmpty() && log.isEmpty())
        return;
    QList<ModalAnswer> answers;
    QFile f(script);
    if (!script.isEmpty() && f.open(QIODevice::ReadOnly)) {
        for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll()).array())
            answers << answerFromJson(v.toObject().toVariantMap());
    }
    QMutexLocker lock(&state().mutex);
    SeamState &s = state();
    s.scripted = true;
    s.logPath = log;
    for (const ModalAnswer &a : answers)
        s.answers.enqueue(a);
}
