/*
 * Builds two small modal dialogs in code and runs them through ModalSeam::runDialog. The caller
 * fills the public fields, calls ShowModal and gets 1 for OK or 2 for any other ending. In the
 * input box the accepted text ends up in Edit1, where the caller reads it. While a dialog is
 * visible, its timer keeps raising it above other windows; the show, hide and close handlers start
 * and stop that timer.
 */
#include "inputbox.h"

#include "platform/modalseam.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Works on a copy of the palette and changes the Base role alone, so the text and selection
// colours stay as they were.
void makeWhite(QWidget *w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, Qt::white);
    w->setPalette(p);
}

} // namespace

TfrmCorvalInput::TfrmCorvalInput(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCorvalInput"));
    setModal(true);
    resize(792, 114);

    Label1 = new QLabel(QStringLiteral("Enter something here:"), this);
    Edit1 = new QLineEdit(this);
    makeWhite(Edit1);
    // A prompt with an "&" letter in it thereby moves the focus to the field.
    Label1->setBuddy(Edit1);

    pnlFloat = new QWidget(this);
    btnOK = new QPushButton(QStringLiteral("&OK"), pnlFloat);
    // Enter pressed in the edit field clicks this button.
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), pnlFloat);
    auto *buttons = new QHBoxLayout(pnlFloat);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(1); });
    // 2 is neither of QDialog's own codes: Escape gives 0 (Rejected). ShowModal folds both into 2.
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });

    auto *column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(Edit1);
    column->addStretch(1);
    column->addWidget(pnlFloat);

    timerBringToFront = new QTimer(this);
    timerBringToFront->setInterval(100);
    connect(timerBringToFront, &QTimer::timeout, this, [this] { raise(); });
}

int TfrmCorvalInput::ShowModal()
{
    ModalRequest request;
    request.kind = QStringLiteral("input");
    request.title = windowTitle();
    request.text = Label1->text();
    request.initial = Edit1->text();
    // The callback copies the field's text into the answer, so the text travels with the result.
    const ModalAnswer answer =
        ModalSeam::runDialog(*this, request, 2, [this](ModalAnswer &a) { a.text = Edit1->text(); });
    // Every result but 1 counts as Cancel, and the answer's text is then not written to Edit1.
    if (answer.result != 1)
        return 2;
    // Written back so that Edit1 holds the answer even when it did not come from typing in the
    // field.
    Edit1->setText(answer.text);
    return 1;
}

void TfrmCorvalInput::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    timerBringToFront->start();
}

void TfrmCorvalInput::hideEvent(QHideEvent *event)
{
    // A hidden dialog must not go on raising itself ten times a second.
    timerBringToFront->stop();
    QDialog::hideEvent(event);
}

void TfrmCorvalInput::closeEvent(QCloseEvent *event)
{
    timerBringToFront->stop();
    QDialog::closeEvent(event);
}

TfrmDLItemProperties::TfrmDLItemProperties(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDLItemProperties"));
    setModal(true);
    setWindowTitle(QStringLiteral("Download Item Properties         "));
    resize(889, 271);

    auto *grid = new QGridLayout;
    const char *captions[] = { "URL", "Save location", "File size", "Status", "Percent complete", "Other info" };
    // Runs parallel to the captions: entry i of both arrays makes row i of the grid, so a new
    // field needs an entry in each and a higher loop bound.
    QLineEdit **edits[] = { &Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6 };
    for (int i = 0; i < 6; ++i) {
        auto *edit = new QLineEdit(this);
        // The text can still be selected and copied.
        edit->setReadOnly(true);
        makeWhite(edit);
        *edits[i] = edit;
        auto *label = new QLabel(QLatin1String(captions[i]), this);
        label->setBuddy(edit);
        grid->addWidget(label, i, 0);
        grid->addWidget(edit, i, 1);
    }
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(1); });
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(btnOK);
    auto *column = new QVBoxLayout(this);
    // The grid was made without a parent; adding it here hands it over to the dialog's layout.
    column->addLayout(grid);
    column->addStretch(1);
    column->addLayout(row);

    timerBringToFront = new QTimer(this);
    timerBringToFront->setInterval(500);
    connect(timerBringToFront, &QTimer::timeout, this, [this] { raise(); });
}

int TfrmDLItemProperties::ShowModal()
{
    ModalRequest request;
    request.kind = QStringLiteral("properties");
    request.title = windowTitle();
    request.text = Edit1->text();
    // No callback is passed, since the read-only fields give nothing back.
    const ModalAnswer answer = ModalSeam::runDialog(*this, request, 2);
    return answer.result == 1 ? 1 : 2;
}

void TfrmDLItemProperties::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    timerBringToFront->start();
}

void TfrmDLItemProperties::hideEvent(QHideEvent *event)
{
    timerBringToFront->stop();
    QDialog::hideEvent(event);
}

void TfrmDLItemProperties::closeEvent(QCloseEvent *event)
{
    timerBringToFront->stop();
    QDialog::closeEvent(event);
}
