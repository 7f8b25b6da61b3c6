// The delayed session autosave that other parts of the window ask for.
#include "groupsmodule.h"

void TGroupsModule::GoDoDelayedAutosave() { } // seam: built with QuickGroups, tabsets and sessions
