#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;

// The QuickGroup search's results: the pages found, with the group each comes from, to open one,
// the checked ones or all of them. Its modal results: 6 open all, 1 open the checked ones, 2
// nothing more.
class TfrmQGSearchResults : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmQGSearchResults(QWidget *owner);

    enum { kOpenAll = 6, kOpenChecked = 1, kClosed = 2 };
    enum Column { kColTitle, kColTrust, kColRediZevu, kColUrl, kColGroup };

    QTreeWidget *ListViewItems;
    QLabel *lblNumberOfResults;
    QLabel *lblNumberChecked;
    QPushButton *btnLaunchSelected;
    QPushButton *btnLaunchQGItemsAll;
    QToolButton *btnLaunchCheckQGDetailItems;
    QPushButton *btnCheckAll;
    QPushButton *btnUncheckAll;
    QPushButton *btnCloseResults;

    // The free tab slots, for the counts label.
    std::function<int()> freeSlots;
    // Opens the selected row's page; the dialog then closes.
    std::function<void(int row)> launchRow;

    // Clears the rows and the check tracking.
    void Clear();
    void RecountAndDisplayQGCheckedPagesAndAvailableTabCount();
    int CheckedCount() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LaunchSelected();
    void ShowOrHideLaunchCheckedButton();
};
