#pragma once

#include "protection/privacyrules.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class TPrivacyModule;

// The quick privacy cleanup: the engine's items (cache, history, form data, passwords, cookies)
// and the program's own lists, thumbnails, undo stores and session files, as ticked, or all of
// one side at once. The work is the privacy module's; the window asks and reports.
class TfrmQuickClean : public QDialog
{
    Q_OBJECT
public:
    TfrmQuickClean(QWidget *parent, TPrivacyModule &privacy);

    QCheckBox *cbxClearIECacheFiles = nullptr;
    QCheckBox *cbxClearIEHistory = nullptr;
    QCheckBox *cbxClearIEFormData = nullptr;
    QCheckBox *cbxClearIEPasswords = nullptr;
    QLabel *lblIE6AutocompleteVerbg = nullptr;
    QRadioButton *rbuttClearAllCookies = nullptr;
    QRadioButton *rbuttClearAllButExemptedCookies = nullptr;
    QRadioButton *rbuttClearNoCookies = nullptr;
    QCheckBox *cbxClearCVNChrono = nullptr;
    QCheckBox *cbxClearCVNVisited = nullptr;
    QCheckBox *cbxClearCVNTyped = nullptr;
    QCheckBox *cbxClearCVNTempGraphics = nullptr;
    QCheckBox *cbxClearCVNSearchCrit = nullptr;
    QCheckBox *cbxClearCVNUndoListItems = nullptr;
    QCheckBox *cbxClearCVNDownloadMgrHistory = nullptr;
    QCheckBox *cbxClearCVNSessionAutosaveQGs = nullptr;
    QCheckBox *cbxClearWindowsTempDirs = nullptr;

    QPushButton *btnCleanCheckedOnly = nullptr;
    QPushButton *btnDeleteAllIEItems = nullptr;
    QPushButton *btnDeleteAllIEItemsExceptAddOn = nullptr;
    QPushButton *btnDeleteAllCorvalItems = nullptr;
    QPushButton *btnShowCookieManager = nullptr;
    QPushButton *btnCheckAll = nullptr;
    QPushButton *btnUncheckAll = nullptr;
    QPushButton *btnCancel = nullptr;
    QTimer *timerBringToFront = nullptr;

    // The options as the boxes stand.
    PrivacyRules::TCleanupOptions Options() const;

    void btnCleanCheckedOnlyClick();
    void btnDeleteAllIEItemsClick();
    void btnDeleteAllIEItemsExceptAddOnClick();
    void btnDeleteAllCorvalItemsClick();
    void btnShowCookieManagerClick();
    void btnCheckAllClick();
    void btnUncheckAllClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool Newer() const;
    // TRUE (after telling the user) when another window of the user is open.
    bool RefusedForOtherWindows();
    bool Confirm(const QString &question);
    void ShowFinished();
    void Inform(const QString &text);

    TPrivacyModule &Privacy;
};
