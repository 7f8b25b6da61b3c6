#pragma once

#include "foundation/layoutport.h"
#include "foundation/peer.h"
#include "mainwindow/browsercontrols.h"

#include <Qt>

class QKeyEvent;
class QWidget;

class QObject;
class TControlHost;
class TFloatingPanels;
class TMasterTimer;
class TMessageHook;
class TNavigationModule;
class TTabSlotsModule;
class TWindowHost;
struct TBrowserFrameState;
enum class TShortcutClass;

// The commands the application message hook and its shortcut table run for keys and the wheel
// over pages: the switched-off classes of non-standard shortcuts, the active page's zoom, the tab
// at a position and Backspace back or forward. The window makes it and keeps it as KeyCommands.
class TKeyCommands
{
public:
    TKeyCommands(TWindowHost &window, TControlHost &host, TBrowserControls::TPanelStack &panels,
                 TBrowserControls::TControlPanel &controlPanel, TBrowserControls::TTabArea &tabArea,
                 TBrowserControls::TToolsFrame &toolsFrame, TBrowserControls::TPrefPages &prefPages,
                 TBrowserFrameState &state, TFloatingPanels &floatingPanels, TMessageHook *&messageHook,
                 TPeer<TMasterTimer> masterTimer, TPeer<TTabSlotsModule> tabSlots,
                 TPeer<TNavigationModule> navigation, TPeer<TLayoutPort> layout);
    TKeyCommands(const TKeyCommands &) = delete;
    TKeyCommands &operator=(const TKeyCommands &) = delete;

    // TRUE when the class of non-standard shortcuts is on (AltKeyShortcutsAllowedFunc and its
    // two siblings); a switched-off class shows its notice for 2.5 s.
    bool ShortcutClassAllowed(TShortcutClass shortcutClass);
    // Ctrl+1 .. Ctrl+9: the tab at position n of the active layer becomes active.
    void ActivateTabAtPositionByKey(int n);
    // Backspace (back, when the user wants it) and Ctrl+Backspace (back; with Shift forward);
    // TRUE when the key is taken. Never on a secure page, never while a text field has the focus.
    bool BackspaceBackOrForward(int key, Qt::KeyboardModifiers held);
    // Sends `event` to `target` as a key of the program's own (a Backspace the page keeps, an
    // Alt+letter without its character): the message hook lets it through once.
    void ReplayKey(QWidget *target, QKeyEvent &event);
    // TRUE while such a key is on its way.
    bool bReplayingKey = false;

private:
    TWindowHost &Window;
    TControlHost &Host;
    TBrowserControls::TPanelStack &Panels;
    TBrowserControls::TControlPanel &ControlPanel;
    TBrowserControls::TTabArea &TabArea;
    TBrowserControls::TToolsFrame &ToolsFrame;
    TBrowserControls::TPrefPages &PrefPages;
    TBrowserFrameState &State;
    TFloatingPanels &FloatingPanels;
    TMessageHook *&MessageHook; // the window's hook, made when first attached
    TPeer<TMasterTimer> MasterTimer;
    TPeer<TTabSlotsModule> TabSlots;
    TPeer<TNavigationModule> Navigation;
    TPeer<TLayoutPort> Layout;
};
