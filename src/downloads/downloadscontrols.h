#pragma once

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;
class TPanel;

// The main window's controls the downloads code shows its state in or works through. The window
// owns them and fills this record once it has built them; a pointer stays null where the
// control does not exist.
struct TDownloadsControls
{
    QWidget *btnDownloadMgr = nullptr; // the status-bar button, its hint follows the switch
    QAction *EnableDownloadManager1 = nullptr; // the button's menu item: the switch
    QCheckBox *cbUseCorvalDLMgr = nullptr; // the preference box that switches the manager
    QLineEdit *edFolderDLMgr = nullptr; // the preference page's download folder
    QComboBox *cmbDLMgrExcludedDomains = nullptr; // the preference page's excluded domains
    QWidget *pnlMaster = nullptr; // the tab area
};
