#pragma once

class QCheckBox;
class QTreeWidget;
class QWidget;
class TImage;
class TPageControl;
class TTabSheet;

// The main window's controls the QuickGroups, sessions and undo code shows its state in or works
// through. The window owns them and fills this record once it has built them; a pointer stays
// null where the control does not exist.
struct TGroupsControls
{
    QTreeWidget *ListViewQuickGroups = nullptr; // the QuickGroups list
    QWidget *btnUndoBanger = nullptr; // the undo button: its menu pops up under it
    TPageControl *pcPowerTools = nullptr; // the tools area
    TTabSheet *tsQuickGroups = nullptr; // its QuickGroups page
    TImage *imageButtonFactory = nullptr; // the favourite-button factory: restored buttons start there
    QWidget *btnMasterPanel1 = nullptr; // the three layer buttons
    QWidget *btnMasterPanel2 = nullptr;
    QWidget *btnMasterPanelBottom = nullptr;
    QTreeWidget *ListViewItems = nullptr; // the pages of the group selected in ListViewQuickGroups
    QCheckBox *cbCloseQuickGroupManagerOnLaunch = nullptr; // "Close panel on multi-page launches"
    QCheckBox *chkbxIncludeURLsInSearch = nullptr; // the preferences' "Include URLs in search"
};
