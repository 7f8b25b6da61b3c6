#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QPushButton;
class QTimer;

// The warn-once opt-out dialog: one check box per warning that has a "don't warn me again"
// box; a ticked box means the warning is shown. It reads the user's section "wonce" of
// uprf.ini when shown and writes all eleven keys on Save; Cancel writes nothing. The caller
// creates it, marks the program modal around ShowModal and frees it.
class TfrmOptOutSettings : public QDialog
{
    Q_OBJECT
public:
    // `userKvdatDir` is the user's settings folder (ending in "/"), holding "uprf.ini".
    explicit TfrmOptOutSettings(const QString &userKvdatDir, QWidget *owner = nullptr);

    // Shows the dialog modally through the modal seam. A scripted answer with result 1 saves,
    // after toggling the boxes whose "wonce" keys it lists in `paths`; any other cancels.
    int ShowModal();

    // The rows of the dialog in their order: check box, "wonce" key and caption.
    struct Row
    {
        QCheckBox *box;
        QString key;
    };
    const QList<Row> &Rows() const { return m_rows; }
    QCheckBox *BoxForKey(const QString &key) const;

    // Handlers of the form.
    void FormShow(); // reads the choices into the boxes and starts the timer
    void btnSaveClick();
    void btnCancelClick();
    void timerBringToFrontTimer();

    QWidget *pnlBack;
    QCheckBox *cbCloseMultTabs;
    QCheckBox *cbCloseMultTabsOnExit;
    QCheckBox *cbOpenDownloadedFile;
    QCheckBox *cbShowReminderOnExit;
    QCheckBox *cbAskAboutCorvalAsDefaultBrowser;
    QCheckBox *cbClosethenRelaunchSameTabs;
    QCheckBox *cbInformonLockedPictures;
    QCheckBox *cbWarnAboutFlashKiller;
    QCheckBox *cbShowPopCatcherWarning;
    QCheckBox *cbTrustedSiteModeWarning;
    QCheckBox *cbStashprobeMediaTool;
    QPushButton *btnSave;
    QPushButton *btnCancel;
    QTimer *timerBringToFront;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString m_prefsFile;
    QList<Row> m_rows;
};
