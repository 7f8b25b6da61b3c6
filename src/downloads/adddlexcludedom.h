#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The entry form of a domain for the download manager's exclusion list. It validates nothing:
// the caller reads editDomainOrURL after OK.
class TfrmAddDLExcludeDom : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAddDLExcludeDom(QWidget *parent = nullptr);

    QLabel *lblDomainOrURL = nullptr;
    QLineEdit *editDomainOrURL = nullptr;
    QLabel *lblExample = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};
