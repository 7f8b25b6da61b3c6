#pragma once

#include "foundation/layoutport.h"
#include "foundation/peer.h"

#include <QString>

class QWidget;
class TControlHost;
class TGroupsModule;
class TMasterTimer;
class TTabSlotsModule;
class TWindowHost;
class TWordProcessorModule;
struct TBrowserFrameState;
struct TControlPanel;
struct TPanelStack;

// Work handed over from outside the window's own message handling, carried out by the master
// timer on a tick of the running window: the command word "updQGA", a word-processor document
// (1201) or a page or file (1202) from another instance or the command line, and the close of
// the tab under the mouse after a click in the tab row.
class THandOvers
{
public:
    THandOvers(TWindowHost &window, TControlHost &host, TPanelStack &panels, TControlPanel &controlPanel,
               TBrowserFrameState &state, TPeer<TMasterTimer> masterTimer, TPeer<TTabSlotsModule> tabSlots,
               TPeer<TGroupsModule> groups, TPeer<TWordProcessorModule> wordProcessor,
               TPeer<TLayoutPort> layout);
    THandOvers(const THandOvers &) = delete;
    THandOvers &operator=(const THandOvers &) = delete;

    // The pending hand-over (the command word, a document or a page); FALSE: the tick goes on.
    bool RunHandOverActions();
    // The tab under the mouse closes after a click on its close picture in the tab row.
    void CloseHotTab();
    // The address and level a handed-over page or file opens with; asks the Jungle-safe
    // question for a local file unless the default level for new tabs is Jungle-safe.
    struct THandOverTarget
    {
        QString address;
        int trustLevel = 3;
    };
    THandOverTarget PrepareHandOverTarget(const QString &target);

private:
    TWindowHost &Window;
    QWidget &Form;
    TControlHost &Host;
    TPanelStack &Panels;
    TControlPanel &ControlPanel;
    TBrowserFrameState &State;
    TPeer<TMasterTimer> MasterTimer;
    TPeer<TTabSlotsModule> TabSlots;
    TPeer<TGroupsModule> Groups;
    TPeer<TWordProcessorModule> WordProcessor;
    TPeer<TLayoutPort> Layout;
};
