#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The Select QuickGroup dialog: the user's groups (without the session groups) to choose one
// from, with an optional page title to edit.
class TfrmQGList : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmQGList(QWidget *owner);

    QTreeWidget *ListViewQuickGroups;
    QLabel *lblPageTitle;
    QLineEdit *edtPageTitle;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    // Fills the list with a copy of the rows of `source` (the main window's list), leaving out
    // the session groups, and selects `lastPicked` (else the first row).
    void FillFrom(const QTreeWidget *source, const QString &lastPicked);
    // Selects the row of that caption in this dialog's list.
    void ScrollIntoViewAndSelectSpecifiedQGroupThisDlgOnly(const QString &name);
    // The trimmed caption of the selected row, empty when none.
    QString SelectedGroup() const;
    // The captions of the rows, in list order.
    QStringList Groups() const;
};
