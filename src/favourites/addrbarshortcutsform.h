#pragma once

#include "addressbar.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The dialog "Single Character Shortcuts for Web Pages and QuickGroups": 36 rows (A..Z, 1..9,
// 0), each a QuickGroup box chkK, a target edit editK (edith for H), a prefix edit editpreK, a
// suffix edit editsufK and a pick button btnQGrpK. It edits its own copy of the table: Apply
// writes [ABSCts] and hands the table to `applied`; closing without Apply drops the edits.
class TfrmAddrBarShortcuts : public QDialog
{
public:
    // `iniFile`: the user's settings file; `pickGroup`: lets the user choose a QuickGroup's
    // name (FALSE when none was chosen); `applied`: receives the table Apply has stored.
    TfrmAddrBarShortcuts(const QString &iniFile, std::function<bool(QString &)> pickGroup,
                         std::function<void(const AddressBar::TShortcutTable &)> applied);

    struct TRowControls
    {
        QCheckBox *chk = nullptr;
        QLabel *label = nullptr;
        QLineEdit *edit = nullptr;
        QLineEdit *editpre = nullptr;
        QLineEdit *editsuf = nullptr;
        QPushButton *btnQGrp = nullptr;
    };
    std::array<TRowControls, AddressBar::kShortcutRows> Rows;
    QPushButton *btnSave = nullptr;
    QPushButton *btnClose = nullptr;
    QTimer *timerBringToFront = nullptr;
    bool bFormReady = false;
    bool bDataChanged = false;

    // Each of the 144 values into its control; FALSE when the file could not be read.
    bool LoadEditFieldsFromINI();
    // All 144 values into [ABSCts] at once; FALSE when the file could not be written.
    bool SaveEditFieldsToINI();
    void AdjustCtrlVisibilityForShortCutTypeURLorQG();
    AddressBar::TShortcutTable FieldsAsTable() const;

    void FormShow();
    void FormHide();
    void timerBringToFrontTimer();
    void editDataChangeTracker();
    void chkBoxClick(int row);
    void btnQGrpClick(int row);
    void btnSaveClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setRowKind(int row, bool quickGroup);
    void changed();
    QString m_iniFile;
    std::function<bool(QString &)> m_pickGroup;
    std::function<void(const AddressBar::TShortcutTable &)> m_applied;
};
