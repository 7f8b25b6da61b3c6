#pragma once

#include "sweepwarden/antifreezeprompt.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

// The Antifreeze prompt: a small dialog that stays on top of every window and offers to close a
// frozen browser, to restart it, or to ignore the problem for a while or for the session. Its
// answer is the dialog's result: 555 close, 6 restart, 7 ignore for the session, 2 ignore for a
// while (also when the dialog is closed otherwise).
class TfrmMessageDlgCleanup : public QDialog
{
public:
    enum {
        ResultClose = TAntifreezePrompt::ResultClose,
        ResultRestart = TAntifreezePrompt::ResultRestart,
        ResultIgnoreSession = TAntifreezePrompt::ResultIgnoreSession,
        ResultIgnoreAWhile = TAntifreezePrompt::ResultIgnoreAWhile
    };

    // glyphCode: 101 information, 102 question, 103 warning. `restartOffered`: the restart
    // button is shown (the browser is one of the helper's own user).
    TfrmMessageDlgCleanup(const QString &caption, const QStringList &lines, int glyphCode, bool restartOffered,
                          QWidget *parent = nullptr);

    QLabel imageGlyph;
    QPlainTextEdit MemoText;
    QCheckBox chkBoxDontShow;
    QWidget pnlYesNoCancel;
    QPushButton btnShutdownCorval;
    QPushButton btnYes;
    QPushButton btnNo;
    QPushButton btnCancel;
    QTimer timerBringToFront;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void timerBringToFrontTimer();
};
