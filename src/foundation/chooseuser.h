#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;

// The launcher's user chooser: asks which user a web page or file given to the launcher
// belongs to. It stays on top, shows on the task bar and cannot be resized.
class TfrmChooseUser : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmChooseUser(QWidget *parent = nullptr);

    // One row per user in list order; the preselected row is selected and scrolled into view.
    void FillUsers(const QStringList &users, int preselected);
    // The labels for the launch argument.
    void FillLabels(const QString &launchArg);
    // The trimmed caption of the selected row, empty when none is selected.
    QString SelectedUser() const;

    void FormShow();
    void timerShowFocusTimer();
    void listviewUsersClick();
    void listviewUsersSelectItem();
    void listviewUsersDblClick();

    QLabel *lblExplainText;
    QLabel *lblFilename;
    QTreeWidget *listviewUsers;
    QLabel *Label1;
    QLabel *pnlF;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QTimer *timerShowFocus;

protected:
    void showEvent(QShowEvent *event) override;
};

// Shows the chooser through the modal seam: the users, the row selected first and the launch
// argument. Answers the chosen user, or empty when the person cancelled or closed it. A scripted
// answer picks the user by its `index` (the preselected row when it gives none) with result 1.
QString ChooseUserForLaunch(const QStringList &users, int preselected, const QString &launchArg);
