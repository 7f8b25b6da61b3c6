#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// A small modal window that collects one entry for one of the program's block or exception
// lists. It validates nothing: the caller sets the texts, shows it and, after " Add ", reads
// editDomainOrURL. While shown it brings itself to the front every half second, but only
// while the program is the active application.
class TListEntryDialog : public QDialog
{
    Q_OBJECT
public:
    QLabel *lblDomainOrURL = nullptr;
    QLineEdit *editDomainOrURL = nullptr;
    QLabel *lblExample = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QTimer *timerBringToFront = nullptr;

protected:
    // Builds the shared controls in a window of the given client size; the edit spans
    // editLeft to the right margin.
    TListEntryDialog(QWidget *parent, const QString &objectName, const QString &caption, int width, int height,
                     const QString &label, int editLeft, const QString &example, int exampleHeight);

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void BringToFrontTick();
};

// The entry of a domain for the download manager's exclusion list.
class TfrmAddDLExcludeDom : public TListEntryDialog
{
    Q_OBJECT
public:
    explicit TfrmAddDLExcludeDom(QWidget *parent = nullptr);
};

// The entry of a URL or domain for the permanent popup lists, with the choice to allow or
// block popups there (allow is chosen at first).
class TfrmAddAllowBlock : public TListEntryDialog
{
    Q_OBJECT
public:
    explicit TfrmAddAllowBlock(QWidget *parent = nullptr);

    QLabel *lblAllowOrBlock = nullptr;
    QRadioButton *rbAllow = nullptr;
    QRadioButton *rbBlock = nullptr;
};

// The entry of a domain or URL for the ad blocker's whitelist.
class TfrmAdWhitelist : public TListEntryDialog
{
    Q_OBJECT
public:
    explicit TfrmAdWhitelist(QWidget *parent = nullptr);
};
