/*
 * Builds a dialog around a four-column list and lets the user pick one row. FillFrom rebuilds the
 * list from another tree widget, sorts it and makes a row current whenever the list has any. The
 * OK button follows the current row, through a signal and once more at the end of FillFrom.
 * SelectedGroup and Groups keep no result of their own: they read the list widget at the moment of
 * the call.
 */
#include "groups/qgpicker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmQGList::TfrmQGList(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmQGList"));
    setWindowTitle(QStringLiteral("Corvalon - Select QuickGroup"));
    // Passing the dialog as parent installs the layout and gives the dialog ownership, so nothing
    // here needs an explicit delete.
    auto *layout = new QVBoxLayout(this);
    ListViewQuickGroups = new QTreeWidget(this);
    ListViewQuickGroups->setObjectName(QStringLiteral("ListViewQuickGroups"));
    ListViewQuickGroups->setColumnCount(4);
    ListViewQuickGroups->setHeaderLabels({ QStringLiteral("          QuickGroup Name"), QStringLiteral("Category"),
                                           QStringLiteral("Last Updated"), QStringLiteral("# Pages") });
    ListViewQuickGroups->setColumnWidth(0, 215);
    ListViewQuickGroups->setColumnWidth(1, 86);
    ListViewQuickGroups->setColumnWidth(2, 135);
    ListViewQuickGroups->setColumnWidth(3, 52);
    ListViewQuickGroups->setRootIsDecorated(false);
    ListViewQuickGroups->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewQuickGroups->setSortingEnabled(true);
    ListViewQuickGroups->setMinimumSize(520, 300);
    layout->addWidget(ListViewQuickGroups, 1);
    lblPageTitle = new QLabel(QStringLiteral("Save Page Title as"), this);
    edtPageTitle = new QLineEdit(this);
    edtPageTitle->setObjectName(QStringLiteral("edtPageTitle"));
    layout->addWidget(lblPageTitle);
    layout->addWidget(edtPageTitle);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // The list starts empty, so OK stays off until a row becomes current.
    btnOK->setEnabled(false);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The signal also carries the previous row, which the lambda drops. A null row means nothing
    // is current, for instance once the list is cleared.
    connect(ListViewQuickGroups, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *row) { btnOK->setEnabled(row != nullptr); });
    connect(ListViewQuickGroups, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row) {
        if (row)
            accept();
    });
    resize(560, 540);
}

void TfrmQGList::FillFrom(const QTreeWidget *source, const QString &lastPicked)
{
    // With sorting on, a row could move while its columns are still being filled in. Sorting comes
    // back after the loop.
    ListViewQuickGroups->setSortingEnabled(false);
    ListViewQuickGroups->clear();
    // A null source skips the loop, which leaves an empty list and a disabled OK button.
    for (int i = 0; source && i < source->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *from = source->topLevelItem(i);
        const QString caption = from->text(0);
        // The match is case-sensitive and works anywhere in the caption, so padding in front of
        // the name does not matter.
        if (caption.contains(QStringLiteral("zz session - layer")) ||
            caption.contains(QStringLiteral("zz session, prev")))
            continue;
        // The list owns the new row. Text and icon are copied, so the source keeps its own items.
        auto *row = new QTreeWidgetItem(ListViewQuickGroups);
        for (int c = 0; c < 4; ++c)
            row->setText(c, from->text(c));
        row->setIcon(0, from->icon(0));
        row->setTextAlignment(2, Qt::AlignCenter);
        row->setTextAlignment(3, Qt::AlignCenter);
    }
    ListViewQuickGroups->setSortingEnabled(true);
    // Sorting comes before the selection, so the fallback row below is the first by caption and
    // not the first of the source.
    ListViewQuickGroups->sortByColumn(0, Qt::AscendingOrder);
    if (!lastPicked.isEmpty())
        ScrollIntoViewAndSelectSpecifiedQGroupThisDlgOnly(lastPicked);
    // Reached without a current row when lastPicked is empty or matches no caption.
    if (!ListViewQuickGroups->currentItem() && ListViewQuickGroups->topLevelItemCount() > 0)
        ListViewQuickGroups->setCurrentItem(ListViewQuickGroups->topLevelItem(0));
    btnOK->setEnabled(ListViewQuickGroups->currentItem() != nullptr);
}

void TfrmQGList::ScrollIntoViewAndSelectSpecifiedQGroupThisDlgOnly(const QString &name)
{
    for (int i = 0; i < ListViewQuickGroups->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = ListViewQuickGroups->topLevelItem(i);
        // The first match wins. Without one the current row is left alone, which is how FillFrom
        // can tell that it needs its fallback.
        if (row->text(0) == name) {
            ListViewQuickGroups->setCurrentItem(row);
            ListViewQuickGroups->scrollToItem(row);
            return;
        }
    }
}

QString TfrmQGList::SelectedGroup() const
{
    const QTreeWidgetItem *row = ListViewQuickGroups->currentItem();
    return row ? row->text(0).trimmed() : QString();
}

QStringList TfrmQGList::Groups() const
{
    QStringList names;
    for (int i = 0; i < ListViewQuickGroups->topLevelItemCount(); ++i)
        names << ListViewQuickGroups->topLevelItem(i)->text(0).trimmed();
    return names;
}
