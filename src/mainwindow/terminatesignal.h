#pragma once

class QWidget;

// The system asks the program to end (a plain kill, the machine shutting down): the main window
// closes as its close button closes it, so that what a close keeps (settings, history, the web
// profile's cookies and site storage) is kept. Called once, for the main window.
void CloseOnTerminateSignal(QWidget *window);
// The close under way was asked for by the system: it leaves no pre-started browser behind, which
// the system would only have to end again.
bool EndRequestedBySystem();
