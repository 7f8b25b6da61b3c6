#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QDialog;

// Every modal dialog of the programs is shown through this seam. For a person it runs the real
// dialog. When scripted (tests, or a program started with CORVALON_DIALOG_SCRIPT naming a JSON
// file of answers) it never blocks: it records what would have been shown and returns the next
// scripted answer, or the dialog's "cancelled" answer when no answer is left.
struct ModalRequest
{
    QString kind; // "message", "input", "openFile", "saveFile", "folder", "choice", ...
    QString title;
    QString text;
    QStringList options; // buttons, choices or file filters
    QString initial; // preset text, folder or file name
    QVariantMap extra;
};

struct ModalAnswer
{
    int result = 0; // the dialog's result code (button, accepted/rejected)
    QString text; // entered text or chosen path
    QStringList paths; // several chosen files
    int index = -1; // chosen item of a chooser
    bool checked = false; // the dialog's check box ("don't warn me again")
};

class ModalSeam
{
public:
    using Dialog = std::function<ModalAnswer()>;
    using Responder = std::function<ModalAnswer(const ModalRequest &)>;

    // Shows one modal. `dialog` runs the real dialog; `cancelled` is what a scripted run returns
    // when no answer is queued.
    static ModalAnswer run(const ModalRequest &request, const Dialog &dialog, const ModalAnswer &cancelled = {});
    // Shows one of the programs' own dialog forms modally, as run does: for a person the form's
    // exec() result, and `collect` (when given) fills further fields of the answer from the form
    // as it was closed; when scripted, the next answer, or one with `cancelledResult`.
    static ModalAnswer runDialog(QDialog &dialog, const ModalRequest &request, int cancelledResult,
                                 const std::function<void(ModalAnswer &)> &collect = {});

    static bool isScripted();
    static void setScripted(bool scripted);
    static void pushAnswer(const ModalAnswer &answer); // answered in the order pushed
    static void setResponder(Responder responder); // answers computed from the request
    static QList<ModalRequest> shown();
    static void reset(); // scripted off, answers, responder and record cleared

    // Reads CORVALON_DIALOG_SCRIPT (a JSON array of answers) and CORVALON_DIALOG_LOG (a file
    // that receives one JSON line per dialog shown). Called once by each program's main.
    static void configureFromEnvironment();
    static ModalAnswer answerFromJson(const QVariantMap &map);
};
