/*
 * Turns the facts of a page or link into caption and value rows and shows them in a small dialog.
 * Rows settles which rows exist and words missing values; the dialog adds one pair of labels for
 * each row and keeps the value labels, so that Field can find them by caption.
 */
#include "docproperties.h"

#include "pictures/ctrlprops.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kUnknown = QStringLiteral("(unknown)");

} // namespace

namespace DocProperties {

// The declared type wins over the address. "Text/HTML; charset=utf-8" is cut at the semicolon and
// lowered to "text/html" before the lookup; a name the database doesn't know is returned bare.
QString TypeText(const QString &contentType, const QString &address)
{
    const QMimeDatabase mimes;
    const QString named = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (!named.isEmpty()) {
        const QMimeType type = mimes.mimeTypeForName(named);
        if (type.isValid() && !type.comment().isEmpty())
            return type.comment() + QStringLiteral(" (") + named + QLatin1Char(')');
        return named;
    }
    const QString file = QUrl(address.trimmed()).fileName();
    if (!file.isEmpty()) {
        // Matches by extension only, so no file is opened. The default type means that no pattern
        // fitted, and the text falls through to kUnknown.
        const QMimeType type = mimes.mimeTypeForFile(file, QMimeDatabase::MatchExtension);
        if (!type.isDefault())
            return type.comment();
    }
    return kUnknown;
}

QString DateText(const QDateTime &when)
{
    return when.isValid() ? QLocale::system().toString(when.toLocalTime(), QLocale::LongFormat) : kUnknown;
}

QList<QPair<QString, QString>> Rows(const TDocPropertiesFacts &f)
{
    const QString title = f.title.simplified();
    QList<QPair<QString, QString>> rows;
    rows.append({ f.link ? QStringLiteral("Link text:") : QStringLiteral("Title:"),
                  title.isEmpty() ? QStringLiteral("(none)") : title });
    // A link passes an empty type, so its kind is judged from the target's file name alone.
    rows.append({ QStringLiteral("Type:"), TypeText(f.link ? QString() : f.contentType, f.address) });
    rows.append({ QStringLiteral("Protocol:"), PictureProtocolText(f.address) });
    rows.append({ QStringLiteral("Connection:"), PictureConnectionText(f.address) });
    rows.append({ f.link ? QStringLiteral("Target:") : QStringLiteral("Address:"),
                  f.address.trimmed().isEmpty() ? kUnknown : f.address.trimmed() });
    // Size and dates belong to a page, so a link ends after five rows where a page has eight.
    if (f.link)
        return rows;
    rows.append({ QStringLiteral("Size:"), PictureSizeText(f.bytes) });
    rows.append({ QStringLiteral("Created:"), DateText(f.created) });
    rows.append({ QStringLiteral("Modified:"), DateText(f.modified) });
    return rows;
}

} // namespace DocProperties

// Labels and button are children of the dialog, which deletes them; m_fields only points to them.
TfrmDocProps::TfrmDocProps(const TDocPropertiesFacts &facts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDocProps"));
    setWindowTitle(QStringLiteral("Properties"));
    auto *rows = new QGridLayout;
    rows->setColumnStretch(1, 1);
    rows->setHorizontalSpacing(12);
    int row = 0;
    for (const auto &[caption, value] : DocProperties::Rows(facts)) {
        auto *label = new QLabel(caption, this);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto *field = new QLabel(this);
        // The page's texts are shown as they are, never as markup.
        field->setTextFormat(Qt::PlainText);
        field->setText(value);
        field->setWordWrap(true);
        field->setTextInteractionFlags(Qt::TextSelectableByMouse);
        field->setMinimumWidth(300);
        field->setMaximumWidth(460);
        rows->addWidget(label, row, 0);
        rows->addWidget(field, row, 1);
        m_fields.append({ caption, field });
        ++row;
    }
    btnOK = new QPushButton(QStringLiteral(" OK "), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    auto *all = new QVBoxLayout(this);
    all->addLayout(rows);
    all->addSpacing(8);
    all->addLayout(buttons);
    // The dialog keeps the size its layout asks for, so long values wrap within the 460 pixel
    // limit and the user can't resize it.
    all->setSizeConstraint(QLayout::SetFixedSize);
}

// Captions depend on the kind: "Address:" finds a label for a page but gives null for a link,
// whose row is "Target:".
QLabel *TfrmDocProps::Field(const QString &caption) const
{
    for (const auto &[c, field] : m_fields)
        if (c == caption)
            return field;
    return nullptr;
}
