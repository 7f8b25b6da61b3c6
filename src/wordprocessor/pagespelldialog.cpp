/*
 * Builds the spelling dialog once and reuses it for one word after another. Each call of Ask
 * refills the widgets, runs the dialog modally through ModalSeam and turns the result into a
 * TChoice. The buttons end the dialog with their choice as its result code, and picking a
 * suggestion copies it into the edit line, whose text becomes the replacement.
 */
#include "pagespelldialog.h"

#include "platform/modalseam.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPageSpell::TfrmPageSpell(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPageSpell"));
    setWindowTitle(QStringLiteral("Corvalon - Spelling"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Not in dictionary:"), this), 0, 0);
    lblWord = new QLabel(this);
    lblWord->setObjectName(QStringLiteral("lblWord"));
    // The word comes from a page, so markup-like text must be shown as it is and not rendered.
    lblWord->setTextFormat(Qt::PlainText);
    grid->addWidget(lblWord, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Change to:"), this), 1, 0);
    edtChangeTo = new QLineEdit(this);
    edtChangeTo->setObjectName(QStringLiteral("edtChangeTo"));
    grid->addWidget(edtChangeTo, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Suggestions:"), this), 2, 0, Qt::AlignTop);
    lstSuggestions = new QListWidget(this);
    lstSuggestions->setObjectName(QStringLiteral("lstSuggestions"));
    grid->addWidget(lstSuggestions, 2, 1);
    auto *buttons = new QVBoxLayout;
    // The choice is captured by value because the click comes long after the constructor has
    // returned. Cancel is 0, the same as QDialog::Rejected, so closing the window with Esc also
    // means Cancel.
    const auto button = [&](const char *name, const QString &caption, TChoice choice) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, choice] { done(choice); });
        return b;
    };
    btnChange = button("btnChange", QStringLiteral("Change"), Change);
    btnIgnore = button("btnIgnore", QStringLiteral("Ignore"), Ignore);
    btnIgnoreAll = button("btnIgnoreAll", QStringLiteral("Ignore All"), IgnoreAll);
    btnAdd = button("btnAdd", QStringLiteral("Add to Dictionary"), Add);
    btnCancel = button("btnCancel", QStringLiteral("Cancel"), Cancel);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 2, 3, 1);
    btnChange->setDefault(true);
    connect(lstSuggestions, &QListWidget::currentTextChanged, edtChangeTo, &QLineEdit::setText);
    connect(lstSuggestions, &QListWidget::itemDoubleClicked, this, [this] { done(Change); });
    resize(460, 260);
}

TfrmPageSpell::TChoice TfrmPageSpell::Ask(const QString &word, const QStringList &suggestions, QString &replacement)
{
    lblWord->setText(word);
    lstSuggestions->clear();
    lstSuggestions->addItems(suggestions);
    // Without suggestions the word itself is offered for editing.
    edtChangeTo->setText(suggestions.isEmpty() ? word : suggestions.first());
    if (!suggestions.isEmpty())
        lstSuggestions->setCurrentRow(0);
    edtChangeTo->setFocus();
    ModalRequest request;
    request.kind = QStringLiteral("spelling");
    request.title = windowTitle();
    request.text = word;
    request.options = suggestions;
    // Read only after the list has its current row, so that it holds the text the user really
    // starts from.
    request.initial = edtChangeTo->text();
    const ModalAnswer answer =
        ModalSeam::runDialog(*this, request, Cancel, [this](ModalAnswer &a) { a.text = edtChangeTo->text(); });
    // An emptied edit line does not delete the word: if "teh" was offered as "the" and the line is
    // cleared, the replacement is "the". It is set for every choice, but matters only for Change.
    replacement = answer.text.isEmpty() ? request.initial : answer.text;
    switch (answer.result) {
    case Change:
    case Ignore:
    case IgnoreAll:
    case Add:
        return TChoice(answer.result);
    // Any result code outside the known choices counts as Cancel.
    default:
        return Cancel;
    }
}
