#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;

// The one window of the user set-up program CorvalUsers: the user list (first page), the name
// entry of a new user (second page) and the choice after a creation (third page).
class TfrmCorvalSetupHelper : public QWidget
{
    Q_OBJECT
public:
    // `installFolder` holds the programs and the users' program folders (ends in "/").
    explicit TfrmCorvalSetupHelper(const QString &installFolder, QWidget *parent = nullptr);

    // Start: the message box (always on top), the web-control version test and the shell
    // folders. False when the program must end at once.
    bool FormCreate();
    void FormShow();

    void CheckForAndPopulateOrRepopulateUserListIfAny();
    QStringList ListedUsers() const;
    int SelectedIndex() const;
    QString CurrentUserName() const { return m_currentUserName; }
    QString RunningBrowserUser() const { return m_runningBrowserUser; }
    int VisiblePage() const; // 1, 2 or 3

    // Handlers.
    void btnSetupNewUserClick();
    void btnDeleteSelectedUserClick();
    void btnCloseFrom1stPanelClick();
    void btnInfoClick();
    void eUsernameChange();
    void btnCreateAcct2ndPanelClick();
    void btnPrev2ndPanelClick();
    void btnCancel2ndPanelClick();
    void btnCreateAnotherAccount3rdPanelClick();
    void btnQuit3rdPanelClick();
    void timerFocusListViewTimer();

    // Runs a list of steps without a person, for scripted runs: "create:<name>" types the name
    // into the name field and presses Create User, "delete:<name>" selects the user and presses
    // Delete Selected User. Used only when the program's dialogs are scripted.
    void RunScriptedActions(const QStringList &actions);

    QLabel *imageBanner;
    QPushButton *btnSetupNewUser;
    QTreeWidget *listviewUsers;
    QPushButton *btnDeleteSelectedUser;
    QPushButton *btnCloseFrom1stPanel;
    QPushButton *btnInfo;
    QPushButton *btnBackupUserData;
    QWidget *pnlUserSetup2ndPage;
    QLineEdit *eUsername;
    QPushButton *btnCreateAcct2ndPanel;
    QPushButton *btnPrev2ndPanel;
    QPushButton *btnCancel2ndPanel;
    QLabel *lblProgress;
    QProgressBar *pbProgress;
    QWidget *pnlUserSetup3rdPage;
    QPushButton *btnCreateAnotherAccount3rdPanel;
    QPushButton *btnQuit3rdPanel;
    QTimer *timerFocusListView;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showPage(QWidget *page);
    void focusListIfVisible();
    void typeName(const QString &name);

    QString m_installFolder;
    QString m_currentUserName;
    QString m_runningBrowserUser;
    bool m_inNameChange = false;
};
