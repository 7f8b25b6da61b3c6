#pragma once

#include "gpuchoice.h"

#include <QString>

// Engine set-up for every program and test that shows pages, in one place. It must run before
// the QApplication is constructed: it registers the internal scheme of the program's own pages,
// sets up the drawing (in software unless the program chose the graphics card, GpuChoice) and
// picks the platform.
namespace WebEngineEnv {

enum class Use {
    Program, // a visible program: the desktop's platform, sandbox on
    HiddenProgram, // a program that never shows its pages: offscreen platform, sandbox on
    Test, // tests and measuring tools: offscreen platform; sandbox off only when run as root
};

void prepare(Use use, GpuChoice::Drawing drawing = GpuChoice::Drawing::Software);
// The drawing prepare() set up.
GpuChoice::Drawing drawing();
// CORVALON_ENGINE_LOG=1 lets the engine (and the sound libraries, see
// multimedia/sounddiagnostics.cpp) print their own diagnostics on the terminal.
bool engineLogWanted();
bool isPrepared();

// The engine refuses to start its sandbox for the system's administrator (root) and then ends
// the process on its first page. TRUE when it would: run as root, with neither
// QTWEBENGINE_DISABLE_SANDBOX set nor --no-sandbox among the engine's flags.
bool sandboxRefusesUser(bool runAsRoot, const QByteArray &disableSandbox, const QByteArray &chromiumFlags);
bool sandboxRefusesThisUser();
// What a program tells the user then.
QString sandboxRefusalText();

// Around the construction of a program's GUI application: when the pages are drawn in software,
// the window system's OpenGL support is not loaded in this process, unless QT_XCB_GL_INTEGRATION
// asks for it. The switch lives in the environment only meanwhile, so that programs started
// later (a user's own copy, a file opened in another program) keep theirs.
void beginGuiApplication();
void endGuiApplication();

// The scheme that serves the program's own pages; "about:<name>" is shown for its addresses.
QString internalScheme();
// The scheme of pictures the program serves to web pages itself ("cvnpicture:/<name>").
QString picturesScheme();

} // namespace WebEngineEnv
