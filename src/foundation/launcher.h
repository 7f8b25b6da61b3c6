#pragma once

// The launcher: the copy of the browser in the install folder. It decides which user a launch
// belongs to and passes the launch argument on in the cheapest way that works: to the user's
// running browser window, to the user's hidden pre-started instance, or by starting the user's
// own copy of the browser. Every path ends the process through QuitAtStart.

// Builds the user list from sExeDir, chooses the user (asking when several users exist and an
// argument was given) and hands sLaunchArg over.
void RunLauncher();

// The hand-over to sChosenUser.
void HandOverToChosenUser();
