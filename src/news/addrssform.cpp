/*
 * Lays out the newsfeed dialog in code and adds two behaviours: it fills in the source from the
 * address of a new feed, and it keeps itself in front while shown. Save and Cancel just close the
 * dialog with a result; the entered values stay in the public widgets to be read from there.
 * iFeedDialogMode has to be set before the user leaves the address box, because editRSSURLExit
 * checks it.
 */
#include "addrssform.h"

#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"
#include "news/newsrules.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Passing the window flags explicitly replaces the default set, so the title bar gets just the
// buttons named here.
TfrmAddRSS::TfrmAddRSS(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                  Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAddRSS"));
    setWindowTitle(QStringLiteral("Corvalon RSS Newsfeed Details       "));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    lblAddSubscription = new QLabel(QStringLiteral("Add Newsfeed"), this);
    lblAddSubscription->setObjectName(QStringLiteral("lblAddSubscription"));
    QFont heading = lblAddSubscription->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 2);
    lblAddSubscription->setFont(heading);
    layout->addWidget(lblAddSubscription);

    auto *form = new QFormLayout;
    // Makes the three text boxes alike; the minimum width also sets how wide the form becomes.
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(380);
        return e;
    };
    editFeedName = edit("editFeedName");
    editRSSURL = edit("editRSSURL");
    editFeedSource = edit("editFeedSource");
    form->addRow(QStringLiteral("Newsfeed Name"), editFeedName);
    form->addRow(QStringLiteral("Feed URL"), editRSSURL);
    form->addRow(QStringLiteral("Publisher/Source"), editFeedSource);
    comboFreqMins = new QComboBox(this);
    comboFreqMins->setObjectName(QStringLiteral("comboFreqMins"));
    comboFreqMins->addItems(NewsRules::UpdateIntervalTexts());
    comboFreqMins->setMaxVisibleItems(11);
    auto *freqRow = new QHBoxLayout;
    freqRow->addWidget(comboFreqMins);
    freqRow->addWidget(new QLabel(QStringLiteral("(1 hour or longer recommended)"), this));
    freqRow->addStretch(1);
    form->addRow(QStringLiteral("Check this feed for updates every"), freqRow);
    lblLastUpdate = new QLabel(QStringLiteral("(new)"), this);
    lblLastUpdate->setObjectName(QStringLiteral("lblLastUpdate"));
    form->addRow(QStringLiteral("Stories last updated:"), lblLastUpdate);
    layout->addLayout(form);
    lblFeedAddedMethod = new QLabel(this);
    lblFeedAddedMethod->setObjectName(QStringLiteral("lblFeedAddedMethod"));
    layout->addWidget(lblFeedAddedMethod);
    // This label and the next are in no layout. They are hidden explicitly, as a child widget
    // would otherwise appear in the dialog's top left corner when the dialog is shown.
    lblFeedname = new QLabel(this);
    lblFeedname->setObjectName(QStringLiteral("lblFeedname"));
    lblFeedname->hide();
    lblSourceName = new QLabel(this);
    lblSourceName->setObjectName(QStringLiteral("lblSourceName"));
    lblSourceName->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("Save"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Enter in a text box triggers Save.
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // editingFinished comes when the box loses focus and also on Enter, so the source can be
    // filled in without leaving the box by mouse or Tab.
    connect(editRSSURL, &QLineEdit::editingFinished, this, &TfrmAddRSS::editRSSURLExit);

    // Only set up here; showEvent starts it and hideEvent stops it.
    timerBringToFront = new QTimer(this);
    timerBringToFront->setInterval(500);
    connect(timerBringToFront, &QTimer::timeout, this, [this] {
        raise();
        activateWindow();
    });
}

void TfrmAddRSS::editRSSURLExit()
{
    // Mode 9 is a new feed. In other modes the source is left alone, even when it is empty.
    if (iFeedDialogMode != 9)
        return;
    const QString url = editRSSURL->text().trimmed();
    // The address must start with "http" in any case, so "example.com/feed" fills in nothing. A
    // source that holds more than blanks is kept, which also means that changing the address later
    // does not replace a domain filled in earlier.
    if (!UpperAscii(url).startsWith(QLatin1String("HTTP")) || !editFeedSource->text().trimmed().isEmpty())
        return;
    editFeedSource->setText(DomainOfUrl(NewsRules::DecodeUrlShortEscapes(url)));
}

void TfrmAddRSS::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Starting a running timer restarts it, so repeated show events do not add up.
    timerBringToFront->start();
}

void TfrmAddRSS::hideEvent(QHideEvent *event)
{
    // Accepting and rejecting both hide the dialog, so the timer stops on those ways out too. Left
    // running, it would go on raising and activating a dialog that is no longer shown.
    timerBringToFront->stop();
    QDialog::hideEvent(event);
}
