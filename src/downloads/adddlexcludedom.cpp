/*
 * Builds a small fixed-size dialog with one text field for a domain, a sample line under it, and
 * OK and Cancel buttons that end it as accepted or rejected.
 */
#include "adddlexcludedom.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmAddDLExcludeDom::TfrmAddDLExcludeDom(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddDLExcludeDom"));
    setWindowTitle(QStringLiteral("Corvalon - Add Domain to Download Manager Domain Exclusion List"));
    // The children are placed by absolute coordinates, so the size is fixed with them: the field
    // ends at 160 + 396 = 556, as Cancel does at 472 + 84, leaving a 16-pixel margin in the
    // 572-pixel width.
    setFixedSize(572, 146);
    lblDomainOrURL = new QLabel(QStringLiteral("Domain to Exclude"), this);
    lblDomainOrURL->setObjectName(QStringLiteral("lblDomainOrURL"));
    lblDomainOrURL->setGeometry(16, 18, 140, 20);
    editDomainOrURL = new QLineEdit(this);
    editDomainOrURL->setObjectName(QStringLiteral("editDomainOrURL"));
    editDomainOrURL->setGeometry(160, 16, 396, 24);
    lblExample = new QLabel(QStringLiteral("(example:  mail.example.com)"), this);
    lblExample->setObjectName(QStringLiteral("lblExample"));
    lblExample->setGeometry(160, 46, 396, 20);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(380, 104, 84, 28);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(472, 104, 84, 28);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}
