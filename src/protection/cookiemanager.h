#pragma once

#include "protection/cookierules.h"

#include <QDialog>
#include <QHash>
#include <QPlainTextEdit>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;
class TWebProfile;

// The exempted list's editor: it takes rows dragged from the cookie list (the form decides).
class TExemptedCookieMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;
    std::function<bool(QObject *source)> DragOver;
    std::function<void(QObject *source)> DragDrop;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// The cookie manager: lists the cookie entries of the user's web profile (one row per host and
// path), removes the ticked, the selected or all but the exempted ones, and keeps the user's
// exempted list (exmptdck.dat). The engine keeps no hit counts or access times, so the list
// shows the domain, the expiry and the entry's name.
class TfrmCookieMgr : public QDialog
{
    Q_OBJECT
public:
    // `exemptedListPath`: the user's exmptdck.dat; `userName` goes into the entries' names.
    TfrmCookieMgr(QWidget *parent, TWebProfile &profile, const QString &exemptedListPath, const QString &userName);

    // The list's columns.
    enum Column { ColDomain = 0, ColExpires = 1, ColFileName = 2 };

    QTreeWidget *CookieListView = nullptr;
    QLabel *lblCookiesFoundTxt = nullptr;
    QLabel *lblNumCookies = nullptr;
    QPushButton *btnCheckAll = nullptr;
    QPushButton *btnUncheckAll = nullptr;
    QPushButton *btnRemoveChecked = nullptr;
    QPushButton *btnRemoveSelected = nullptr;
    QPushButton *btnRemoveAllExceptExempted = nullptr;
    QCheckBox *cbxExemptFrom = nullptr;
    QLabel *Label1 = nullptr;
    TExemptedCookieMemo *memoExemptedCookieList = nullptr;
    QPushButton *btnSaveList = nullptr;
    QLabel *lblHelpText = nullptr;
    QPushButton *btnDone = nullptr;
    QTimer *timerBringToFront = nullptr;

    // 0: not sorted; else the sorted column's number (Domain 1, Expiration Date 4, Cookie
    // Filename 5), negative for the reverse order.
    int iCookieSortColumn = 0;

    // Fills the list afresh from the profile's cookies.
    void LoadCookieListView();
    void UpdateCookieButtons();
    void btnCheckAllClick(QObject *Sender); // ticks (Tag 1) or unticks (Tag 0) every row
    void btnRemoveCheckedClick();
    void btnRemoveSelectedClick();
    void btnRemoveAllExceptExemptedClick();
    void btnSaveListClick();
    // A click on a column's header (its index in the list).
    void CookieListViewColumnClick(int column);
    // The exempted list takes a drag only from the cookie list with a row selected; a drop puts
    // the first selected row's host at the top of the list.
    bool memoExemptedCookieListDragOver(QObject *source) const;
    void memoExemptedCookieListDragDrop(QObject *source);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void AddCookieListRow(const CookieRules::TCookieEntry &entry);
    void RemoveEntries(const QStringList &sourceNames);
    void LoadExemptedList();
    void FormActivate();

    TWebProfile &Profile;
    QString sExemptedListPath;
    QString sUserName;
    QHash<QString, CookieRules::TCookieEntry> Entries; // by source name
};
