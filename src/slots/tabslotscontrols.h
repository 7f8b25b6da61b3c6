#pragma once

// The main window's controls the tab code shows the tabs in or works through. The window owns
// them and fills this record once it has built them; a pointer stays null where the control does
// not exist.
struct TTabSlotsControls
{
};
