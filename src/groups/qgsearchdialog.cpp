/*
 * Lets the user tick or pick rows in a modal list of found pages and launch them. The code here
 * adds no rows, so the caller fills ListViewItems and sets freeSlots and launchRow before the
 * dialog is shown; showEvent then writes the labels and picks the first row. A changed tick raises
 * itemChanged, which recounts the ticks and shows or hides the small launch button beside the
 * list. A single row is launched through launchRow while the dialog is still open. Launching all
 * or the checked rows only ends the dialog with a result code, and opening those pages is left to
 * the caller.
 */
#include "groups/qgsearchdialog.h"

#include "foundation/messagedlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmQGSearchResults::TfrmQGSearchResults(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmQGSearchResults"));
    setWindowTitle(QStringLiteral("QuickGroup Search Results      "));
    auto *layout = new QVBoxLayout(this);
    auto *labels = new QHBoxLayout;
    lblNumberOfResults = new QLabel(this);
    lblNumberOfResults->setObjectName(QStringLiteral("lblNumberOfResults"));
    lblNumberChecked = new QLabel(this);
    lblNumberChecked->setObjectName(QStringLiteral("lblNumberChecked"));
    labels->addWidget(lblNumberOfResults);
    labels->addStretch(1);
    labels->addWidget(lblNumberChecked);
    layout->addLayout(labels);
    auto *listRow = new QHBoxLayout;
    listRow->setSpacing(0);
    // The launch button has no layout of its own: it is a child of this fixed strip, so
    // ShowOrHideLaunchCheckedButton can move it freely beside the list.
    auto *margin = new QWidget(this);
    margin->setFixedWidth(21);
    btnLaunchCheckQGDetailItems = new QToolButton(margin);
    btnLaunchCheckQGDetailItems->setObjectName(QStringLiteral("btnLaunchCheckQGDetailItems"));
    btnLaunchCheckQGDetailItems->setToolTip(QStringLiteral("Click to launch all checked web pages in new tabs"));
    btnLaunchCheckQGDetailItems->setText(QStringLiteral("\u25B6"));
    btnLaunchCheckQGDetailItems->setGeometry(1, 0, 19, 19);
    btnLaunchCheckQGDetailItems->hide();
    listRow->addWidget(margin);
    ListViewItems = new QTreeWidget(this);
    ListViewItems->setObjectName(QStringLiteral("ListViewItems"));
    ListViewItems->setColumnCount(5);
    ListViewItems->setHeaderLabels({ QStringLiteral("             Page Title"), QStringLiteral("Trust Level"),
                                     QStringLiteral("Redizevu"), QStringLiteral("URL"),
                                     QStringLiteral("From QuickGroup") });
    // The widths follow the order of the Column enum, as do the header labels; a new column needs
    // an entry in all three and a higher column count.
    const int widths[] = { 295, 85, 54, 200, 200 };
    for (int c = 0; c < 5; ++c)
        ListViewItems->setColumnWidth(c, widths[c]);
    ListViewItems->setRootIsDecorated(false);
    ListViewItems->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewItems->setMinimumSize(760, 320);
    listRow->addWidget(ListViewItems, 1);
    layout->addLayout(listRow, 1);
    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, const QString &caption, const QString &hint = QString()) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        // Without this a focused button would take Enter for itself, and Enter would no longer
        // reach the default button set below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnLaunchSelected =
        button("btnLaunchSelected", QStringLiteral("Launch selected"),
               QStringLiteral("Click to launch selected web page in new tabs  (or double-click an item to launch)"));
    btnLaunchQGItemsAll = button("btnLaunchQGItemsAll", QStringLiteral("Launch all"),
                                 QStringLiteral("Click to launch all search results into new tabs"));
    btnCheckAll = button("btnCheckAll", QStringLiteral("Check all"));
    btnUncheckAll = button("btnUncheckAll", QStringLiteral("Uncheck all"));
    buttons->addStretch(1);
    btnCloseResults = button("btnCloseResults", QStringLiteral("Close"));
    layout->addLayout(buttons);

    btnLaunchSelected->setDefault(true); // Enter launches the selected row
    connect(btnLaunchSelected, &QPushButton::clicked, this, [this] { LaunchSelected(); });
    connect(btnLaunchQGItemsAll, &QPushButton::clicked, this, [this] { done(kOpenAll); });
    connect(btnCloseResults, &QPushButton::clicked, this, [this] { done(kClosed); });
    connect(btnLaunchCheckQGDetailItems, &QToolButton::clicked, this, [this] {
        if (CheckedCount() > 0)
            done(kOpenChecked);
        else
            MessageDlgCorval(QStringLiteral("Message"), QStringLiteral("\rNo detail items are checked."),
                             kGlyphInformation, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
    });
    // Each row whose state really changes raises itemChanged, so the labels and the launch button
    // follow without a call here. The price is a full recount per changed row.
    connect(btnCheckAll, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < ListViewItems->topLevelItemCount(); ++i)
            ListViewItems->topLevelItem(i)->setCheckState(kColTitle, Qt::Checked);
    });
    connect(btnUncheckAll, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < ListViewItems->topLevelItemCount(); ++i)
            ListViewItems->topLevelItem(i)->setCheckState(kColTitle, Qt::Unchecked);
    });
    // itemChanged also reports changes of text or icon in other columns; only the title column
    // carries the tick, so the rest is ignored.
    connect(ListViewItems, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int column) {
        if (column == kColTitle)
            RecountAndDisplayQGCheckedPagesAndAvailableTabCount();
    });
    connect(ListViewItems, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *row) { btnLaunchSelected->setEnabled(row != nullptr); });
    connect(ListViewItems, &QTreeWidget::itemDoubleClicked, this, [this] { LaunchSelected(); });
    btnLaunchSelected->setEnabled(false);
    resize(840, 480);
}

// Removing rows raises no itemChanged, so the launch button is hidden by hand. Both labels keep
// their old text until the next showEvent or changed tick.
void TfrmQGSearchResults::Clear()
{
    ListViewItems->clear();
    btnLaunchCheckQGDetailItems->hide();
    btnLaunchSelected->setEnabled(false);
}

// The count is read from the rows each time and kept nowhere, so it cannot drift from what the
// list shows.
int TfrmQGSearchResults::CheckedCount() const
{
    int count = 0;
    for (int i = 0; i < ListViewItems->topLevelItemCount(); ++i)
        if (ListViewItems->topLevelItem(i)->checkState(kColTitle) == Qt::Checked)
            ++count;
    return count;
}

// With no freeSlots function set, the label reports 0 available tabs instead of calling an empty
// function.
void TfrmQGSearchResults::RecountAndDisplayQGCheckedPagesAndAvailableTabCount()
{
    lblNumberChecked->setText(
        QStringLiteral("Pages checked: %1    Available tabs: %2").arg(CheckedCount()).arg(freeSlots ? freeSlots() : 0));
    ShowOrHideLaunchCheckedButton();
}

void TfrmQGSearchResults::ShowOrHideLaunchCheckedButton()
{
    const bool any = CheckedCount() > 0;
    btnLaunchCheckQGDetailItems->setVisible(any);
    if (any) {
        // Centred beside the rows.
        const int rows = ListViewItems->topLevelItemCount() * 17;
        // Takes 17 pixels a row and caps the sum at the list's height less 17. With a list 320
        // high, 5 rows give 85 / 2 + 10 = 52, while 100 rows are capped at 303 and give 161.
        btnLaunchCheckQGDetailItems->move(1, std::min(rows, ListViewItems->height() - 17) / 2 + 10);
    }
}

// Rows must be in place before the dialog is shown, because the number of results is written only
// here. Making the first row current also enables the launch button through currentItemChanged.
void TfrmQGSearchResults::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    lblNumberOfResults->setText(QStringLiteral("Number of results: %1").arg(ListViewItems->topLevelItemCount()));
    RecountAndDisplayQGCheckedPagesAndAvailableTabCount();
    if (ListViewItems->topLevelItemCount() > 0) {
        ListViewItems->setCurrentItem(ListViewItems->topLevelItem(0));
        ListViewItems->setFocus();
    }
}

// Serves both the button and a double-click. launchRow gets the row's position in the list, so the
// caller's own records must be in the same order as the rows.
void TfrmQGSearchResults::LaunchSelected()
{
    QTreeWidgetItem *row = ListViewItems->currentItem();
    if (!row) {
        MessageDlgCorval(QStringLiteral("Message"),
                         QStringLiteral("No detail item is selected.\r\r(please select an item first)\r\r(You can "
                                        "also double-click on an item to launch it)"),
                         kGlyphInformation, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    if (launchRow)
        launchRow(ListViewItems->indexOfTopLevelItem(row));
    // The page has already been handed to launchRow, so the result is the one that asks the caller
    // for nothing more.
    done(kClosed);
}
