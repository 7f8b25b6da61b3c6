#pragma once

#include <QString>

// The launcher: the copy of the browser in the install folder. It decides which user a launch
// belongs to and passes the launch argument on in the cheapest way that works: to the user's
// running browser window, to the user's hidden pre-started instance, or by starting the user's
// own copy of the browser. Every path ends the process through QuitAtStart.

// Builds the user list from sExeDir, chooses the user (asking when several users exist and an
// argument was given) and hands sLaunchArg over.
void RunLauncher();

// The hand-over to sChosenUser.
void HandOverToChosenUser();

// Another process is a launcher still choosing a user (see the definition).
bool LauncherIsChoosing();

// The starting process's main thread, priorities, program folder and shell folders, for a
// launcher (`launcherMode`) or a user's browser.
void SetUpStartingProcess(const QString &programFolder, bool launcherMode);

// Only the copy in the install folder, with the user set-up program beside it, is a launcher
// (readable before any application object exists).
bool StartedAsLauncher();

// The launcher's start when it has nothing to ask (one user, a supported platform, no
// updater): it hands over as RunLauncher does, needing only the core application, and ends the
// process. FALSE, with nothing changed, when this start needs the GUI (a user's own copy, a
// question, a message, the user set-up or the updater).
bool HandOverWithoutGui();
