#pragma once

#include "platform/modalseam.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The Antifreeze prompt of CorvalSweepwarden, as the helper asks for it. The helper runs on Qt
// Core alone; the prompt's dialog (messagedlgcleanup.h) lives in the module
// corvalon-sweepwardenprompt.so, which a second process of the helper's own program loads when
// started with kAntifreezePromptSwitch: it reads the prompt from its standard input as JSON,
// shows the dialog and writes the answer to its standard output.

// The window class the prompt is listed under, so that no second helper shows another meanwhile.
inline constexpr const char *kClassMessageDlgCleanup = "TfrmMessageDlgCleanup";
inline constexpr const char *kAntifreezePromptSwitch = "--antifreeze-prompt";

struct TAntifreezePrompt
{
    // The prompt's answers.
    enum { ResultClose = 555, ResultRestart = 6, ResultIgnoreSession = 7, ResultIgnoreAWhile = 2 };

    QString caption;
    QStringList lines;
    int glyphCode = 103; // 101 information, 102 question, 103 warning
    bool restartOffered = true; // the "Restart" button is shown

    // The buttons' captions.
    static QString CloseCaption() { return QStringLiteral(" Close Corval "); }
    static QString RestartCaption() { return QStringLiteral(" Restart Corval "); }
    static QString IgnoreSessionCaption() { return QStringLiteral(" Ignore for the rest of this session "); }
    static QString IgnoreAWhileCaption() { return QStringLiteral(" Ignore for a while "); }

    QByteArray toJson() const;
    // False when `json` holds no prompt.
    static bool fromJson(const QByteArray &json, TAntifreezePrompt &prompt);
};

// What the modal seam records for the prompt: its caption, its text and its buttons.
ModalRequest AntifreezePromptRequest(const TAntifreezePrompt &prompt);

// The answer as the prompt process writes it, and read back (result and check box); an answer
// that cannot be read is "Ignore for a while", as a prompt closed otherwise.
QByteArray AntifreezeAnswerToJson(const ModalAnswer &answer);
ModalAnswer AntifreezeAnswerFromJson(const QByteArray &json);

// Shows the prompt to the user: starts the helper's program `program` (this program when empty)
// with the prompt switch and waits for its answer. Events go on meanwhile, as under a modal
// dialog: the schedule keeps ticking and commands keep arriving.
ModalAnswer ShowAntifreezePrompt(const TAntifreezePrompt &prompt, const QString &program = QString());

// The program's part when started with the prompt switch: loads the prompt module and runs it;
// the process's exit code.
int RunAntifreezePromptProcess(int &argc, char **argv);
