#pragma once

#include "foundation/prefkeys.h"

class TMemIniFile;
class TfrmBrowser;
class TfrmCVN;

// What the program's entry calls to bring the browser's two per-process objects to life, after
// its hidden first form decided that this process is a user's browser.

// The [prf] preferences as the start read them (process-wide; the main window works on them).
TPrefsSnapshot &StartupPrefs();
// What the defaults and corrections of the preferences depend on, for this process.
PrefsStartContext BrowserPrefsStartContext();
// Reads the "prf" section of the settings copy into StartupPrefs() with the start-up
// corrections; TRUE when the corrections changed values in `ini` (the caller saves it).
bool LoadStartupPrefs(TMemIniFile &ini);

// Installs the browser program's start-up services (foundation/corvalonmain.h: the [prf]
// preferences the hidden first form reads and changes, and the end of the process). Called once,
// before the hidden first form is created.
void InstallBrowserStartupServices();

struct TBrowserWindows
{
    TfrmCVN *cvn = nullptr;
    TfrmBrowser *browser = nullptr;
};

// Creates the hidden helper form TfrmCVN and then the main window TfrmBrowser (whose creation
// runs at once; the window stays hidden until shown). When the preferences were not read yet,
// reads them from the user's uprf.ini first.
TBrowserWindows CreateBrowserWindows();
