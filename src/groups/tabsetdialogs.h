#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The three small tool windows that edit QuickGroups: the page editor, the group properties and
// the new-group dialog. They stay on top of the main window and are shown without being modal;
// the QuickGroups module fills them, connects their buttons and does the file work.

// Shows the program's own dialogs as such while they are up (the window's message hook lets
// their messages through).
class TTabsetToolWindow : public QDialog
{
    Q_OBJECT
public:
    explicit TTabsetToolWindow(QWidget *owner);

    bool bMessageUp = false; // a message box of this dialog is open
    bool bFocusNameOnActivate = false;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void CentreOnScreen();
};

// One page of a group: title, address, trust level and Redizevu.
class TfrmEditTabsetDetail : public TTabsetToolWindow
{
    Q_OBJECT
public:
    explicit TfrmEditTabsetDetail(QWidget *owner);

    enum { kEditMode = 2, kInsertMode = 3 };
    int iDetailMode = kInsertMode;
    QString sDetailGroupName;
    int iDetailRow = -1; // the page row the editor works on (insert: the row the page follows)

    QLabel *lblForQuickGroup;
    QLineEdit *editTitle;
    QLineEdit *editURL;
    QCheckBox *cboxRedizevu;
    QGroupBox *rgButtonTrustLevel;
    QButtonGroup *trustChoices; // ids 0 " Trusted-site", 1 " Cautious", 2 " Jungle-safe"
    QPushButton *btnGetInfoFromCurrPage;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    int TrustChoice() const;
    // Selects a choice without running the Trusted-site question.
    void SetTrustChoice(int choice);
    bool bSettingTrust = false; // SetTrustChoice is at work
};

// The name, category and tabs of one group.
class TfrmEditTabsetMaster : public TTabsetToolWindow
{
    Q_OBJECT
public:
    explicit TfrmEditTabsetMaster(QWidget *owner);

    QString sNameAtOpen; // the group being edited
    QString sGroupIcon; // its header icon
    QString sPresetCategory; // the category of its row

    QLineEdit *editTabsetName;
    QComboBox *comboCategory;
    QPushButton *btnAddCategory;
    QPushButton *btnAddCurrentTab;
    QPushButton *btnAddCheckedTabs;
    QPushButton *btnAddAllTabs;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};

// A new group: its name, category and which tabs of the current layer it holds, or the
// highlighted group replaced by them.
class TfrmAddTabsetMaster : public TTabsetToolWindow
{
    Q_OBJECT
public:
    explicit TfrmAddTabsetMaster(QWidget *owner);

    QLineEdit *editTabsetName;
    QComboBox *comboCategory;
    QPushButton *btnAddCategory;
    QGroupBox *rgTabsToSave;
    QButtonGroup *tabChoices; // ids 0 current tab, 1 all tabs, 2 checked tabs, 3 empty group
    QPushButton *btnSaveNewTabSet;
    QPushButton *btnReplaceExistingTabset;
    QPushButton *btnCancel;

    int TabChoice() const;
    void SetTabChoice(int choice);
};
