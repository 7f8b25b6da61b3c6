// The module corvalon-sweepwardenprompt.so: the process that shows CorvalSweepwarden's
// Antifreeze prompt. It holds what needs Qt Widgets, so that the helper itself runs on Qt Core.
#include "sweepwarden/antifreezepromptmodule.h"

#include "foundation/exceptionhandler.h"
#include "platform/loadablemodule.h"
#include "platform/modalseam.h"
#include "platform/windirectory.h"
#include "sweepwarden/antifreezeprompt.h"
#include "sweepwarden/messagedlgcleanup.h"

#include <QFile>
#include <QScreen>

#include <cstdio>

namespace {

int RunPrompt(int &argc, char **argv)
{
    TCorvalApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corval Cleanup Assistant"));
    ModalSeam::configureFromEnvironment();

    QFile input;
    TAntifreezePrompt prompt;
    if (!input.open(stdin, QIODevice::ReadOnly) || !TAntifreezePrompt::fromJson(input.readAll(), prompt)) {
        std::fprintf(stderr, "The Antifreeze prompt was not given on standard input.\n");
        return 2;
    }

    TfrmMessageDlgCleanup dialog(prompt.caption, prompt.lines, prompt.glyphCode, prompt.restartOffered);
    // Listed under its class, so that no second helper shows another prompt meanwhile.
    WindowDirectory::attachWidget(&dialog, QLatin1String(kClassMessageDlgCleanup));
    if (const QScreen *screen = dialog.screen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    const ModalAnswer answer =
        ModalSeam::runDialog(dialog, AntifreezePromptRequest(prompt), TAntifreezePrompt::ResultIgnoreAWhile,
                             [&dialog](ModalAnswer &a) { a.checked = dialog.chkBoxDontShow.isChecked(); });

    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly))
        return 1;
    output.write(AntifreezeAnswerToJson(answer) + '\n');
    output.flush();
    return 0;
}

const TAntifreezePromptModule kTable { sizeof(TAntifreezePromptModule), &RunPrompt };

} // namespace

CORVALON_MODULE_TABLE(kTable)
