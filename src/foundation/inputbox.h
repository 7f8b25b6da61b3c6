#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The two small always-in-front dialogs beside the message box. Each is created per use by
// its caller, filled, shown modally through ShowModal (the modal seam, so scripted runs never
// block) and freed.

// The one-line input box. The caller sets the caption, the prompt Label1, the initial text of
// Edit1 and, as needed, the width; a result of 1 (OK) means Edit1 holds the answer.
class TfrmCorvalInput : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCorvalInput(QWidget *owner = nullptr);

    // 1 (OK) or 2 (Cancel, also for closing the box).
    int ShowModal();

    QLabel *Label1;
    QLineEdit *Edit1;
    QWidget *pnlFloat;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QTimer *timerBringToFront;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

// The download item properties box, filled by the download manager: six labelled fields and OK.
class TfrmDLItemProperties : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDLItemProperties(QWidget *owner = nullptr);

    int ShowModal(); // 1 for OK; 2 when the box was closed otherwise

    QLineEdit *Edit1; // URL
    QLineEdit *Edit2; // save location
    QLineEdit *Edit3; // file size
    QLineEdit *Edit4; // status
    QLineEdit *Edit5; // percent complete
    QLineEdit *Edit6; // other info
    QPushButton *btnOK;
    QTimer *timerBringToFront;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
