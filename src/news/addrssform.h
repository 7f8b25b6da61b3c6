#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The newsfeed-details dialog: a feed's name, address, source and update interval, for adding
// (mode 9), subscribing from a page's preview (mode 3) and editing (mode 2).
class TfrmAddRSS : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAddRSS(QWidget *parent = nullptr);

    int iFeedDialogMode = 9;

    QLabel *lblAddSubscription;
    QLineEdit *editFeedName;
    QLineEdit *editRSSURL;
    QLineEdit *editFeedSource;
    QComboBox *comboFreqMins;
    QLabel *lblLastUpdate;
    QLabel *lblFeedAddedMethod;
    QLabel *lblFeedname;
    QLabel *lblSourceName;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QTimer *timerBringToFront;

    // Leaving the address box of a new feed fills an empty source box with the address's domain.
    void editRSSURLExit();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
