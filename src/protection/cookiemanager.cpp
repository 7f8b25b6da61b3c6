/*
 * Runs the dialog in which the user looks through the profile's cookies and deletes them.
 * LoadCookieListView groups the cookies into entries, keeps these in Entries by source name and
 * adds a row for each, with that name in the file name column. The removal buttons gather names
 * from the rows and hand them to RemoveEntries, which finds the entries, deletes their cookies and
 * loads the list again. The exempted list is a text editor filled from a file; the text in it,
 * saved or not, decides what the third removal button spares. Rows can be dragged into it through
 * two callbacks that the form sets.
 */
#include "cookiemanager.h"

#include "platform/webprofile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace CookieRules;

namespace {

// The hourglass while a list operation runs.
class BusyCursor
{
public:
    // Override cursors form a stack, so each one set must be restored exactly once. The destructor
    // sees to that on every way out of the scope.
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time when destroyed, so copying is ruled out.
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// The expiry column keeps the real date under this role beside its text, because the text follows
// the system's locale and would not sort by time.
constexpr int kExpiresRole = Qt::UserRole + 1;

// The column numbers the sort code counts by, for the list's columns.
int SortColumnNumber(int column)
{
    // NextSortCode adds one to these numbers, so 0, 3 and 4 become the sort codes 1, 4 and 5. They
    // are not the list's own column indexes, which are 0, 1 and 2.
    switch (column) {
    case TfrmCookieMgr::ColDomain:
        return 0;
    case TfrmCookieMgr::ColExpires:
        return 3;
    default:
        return 4;
    }
}

// Reads back from a row what AddCookieListRow put there, so sorting needs no look-up in Entries.
// The expiry comes from the stored date and is invalid for a session entry.
TRowKey RowKey(const QTreeWidgetItem *row)
{
    return TRowKey { row->text(TfrmCookieMgr::ColDomain),
                     row->data(TfrmCookieMgr::ColExpires, kExpiresRole).toDateTime(),
                     row->text(TfrmCookieMgr::ColFileName) };
}

} // namespace

// --- The exempted list's editor.

void TExemptedCookieMemo::dragEnterEvent(QDragEnterEvent *event)
{
    // Without a DragOver callback every drag is refused. The base class is not called here, so the
    // editor's usual rules for dragged text do not apply.
    if (DragOver && DragOver(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TExemptedCookieMemo::dragMoveEvent(QDragMoveEvent *event)
{
    // The same question is put again on each move, so the answer follows the form's state at that
    // moment and not the one on entry.
    if (DragOver && DragOver(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TExemptedCookieMemo::dropEvent(QDropEvent *event)
{
    // The base class is left out on purpose of the result: the only text that a drop adds is what
    // the DragDrop callback inserts.
    if (DragOver && DragOver(event->source())) {
        event->acceptProposedAction();
        if (DragDrop)
            DragDrop(event->source());
    } else {
        event->ignore();
    }
}

// --- The form.

TfrmCookieMgr::TfrmCookieMgr(QWidget *parent, TWebProfile &profile, const QString &exemptedListPath,
                             const QString &userName)
    : QDialog(parent)
    , Profile(profile)
    , sExemptedListPath(exemptedListPath)
    , sUserName(userName)
{
    setObjectName(QStringLiteral("TfrmCookieMgr"));
    setWindowTitle(QStringLiteral("Corvalon Cookie Manager"));
    setSizeGripEnabled(true);
    setMinimumSize(805, 587);
    resize(882, 587);

    CookieListView = new QTreeWidget(this);
    CookieListView->setObjectName(QStringLiteral("CookieListView"));
    CookieListView->setColumnCount(3);
    CookieListView->setHeaderLabels(
        { QStringLiteral("Domain of Cookie"), QStringLiteral("Expiration Date"), QStringLiteral("Cookie Filename") });
    CookieListView->setRootIsDecorated(false);
    CookieListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    CookieListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    CookieListView->setDragEnabled(true);
    CookieListView->setDragDropMode(QAbstractItemView::DragOnly);
    CookieListView->setColumnWidth(ColDomain, 200);
    CookieListView->setColumnWidth(ColExpires, 150);
    CookieListView->setColumnWidth(ColFileName, 1000);
    CookieListView->headerItem()->setTextAlignment(ColExpires, Qt::AlignCenter);
    CookieListView->header()->setSectionsClickable(true);
    CookieListView->header()->setStretchLastSection(false);

    lblCookiesFoundTxt = new QLabel(QStringLiteral("Cookies Found: "), this);
    lblNumCookies = new QLabel(QStringLiteral("0"), this);
    lblNumCookies->setObjectName(QStringLiteral("lblNumCookies"));
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Keeps these buttons from becoming the dialog's default button, so pressing Enter
        // elsewhere in the dialog does not set off a removal.
        b->setAutoDefault(false);
        return b;
    };
    btnCheckAll = button("btnCheckAll", QStringLiteral(" Check All "));
    // btnCheckAllClick serves both buttons and tells them apart by this property: 1 ticks the
    // rows, 0 unticks them.
    btnCheckAll->setProperty("Tag", 1);
    btnUncheckAll = button("btnUncheckAll", QStringLiteral(" Uncheck All "));
    btnUncheckAll->setProperty("Tag", 0);
    btnRemoveChecked = button("btnRemoveChecked", QStringLiteral(" Remove All Checked "));
    btnRemoveSelected = button("btnRemoveSelected", QStringLiteral(" Remove Selected "));
    btnRemoveAllExceptExempted =
        button("btnRemoveAllExceptExempted", QStringLiteral(" Remove All Cookies Unless Exempted Below "));
    cbxExemptFrom = new QCheckBox(QStringLiteral(" Exempt the following domains' cookies when selecting"), this);
    cbxExemptFrom->setObjectName(QStringLiteral("cbxExemptFrom"));
    cbxExemptFrom->setChecked(true);
    Label1 = new QLabel(QStringLiteral("\"Remove All Cookies Unless Exempted Below\""), this);
    memoExemptedCookieList = new TExemptedCookieMemo(this);
    memoExemptedCookieList->setObjectName(QStringLiteral("memoExemptedCookieList"));
    memoExemptedCookieList->setAcceptDrops(true);
    memoExemptedCookieList->setLineWrapMode(QPlainTextEdit::NoWrap);
    btnSaveList = button("btnSaveList", QStringLiteral(" Save List "));
    btnSaveList->setEnabled(false);
    lblHelpText = new QLabel(
        QStringLiteral("One domain a line (for example:  www.example.com ), not case-sensitive. Type the domains, "
                       "or drag them from the list above. Domains with sub-domains must also be on the list to "
                       "avoid their cookies' deletion."),
        this);
    lblHelpText->setWordWrap(true);
    btnDone = button("btnDone", QStringLiteral(" Done "));
    timerBringToFront = new QTimer(this);
    // Twice a second, while the dialog is shown, the timer raises it above the program's other
    // windows, but only when the program is the active one.
    timerBringToFront->setInterval(500);

    auto *counts = new QHBoxLayout;
    counts->addWidget(lblCookiesFoundTxt);
    counts->addWidget(lblNumCookies);
    counts->addStretch();
    counts->addWidget(btnCheckAll);
    counts->addWidget(btnUncheckAll);
    auto *removals = new QHBoxLayout;
    removals->addWidget(btnRemoveChecked);
    removals->addWidget(btnRemoveSelected);
    removals->addWidget(btnRemoveAllExceptExempted);
    removals->addStretch();
    auto *exempt = new QHBoxLayout;
    exempt->addWidget(cbxExemptFrom);
    exempt->addWidget(Label1);
    exempt->addStretch();
    auto *memoRow = new QHBoxLayout;
    memoRow->addWidget(memoExemptedCookieList, 2);
    auto *memoSide = new QVBoxLayout;
    memoSide->addWidget(lblHelpText);
    memoSide->addWidget(btnSaveList, 0, Qt::AlignLeft);
    memoSide->addStretch();
    memoSide->addWidget(btnDone, 0, Qt::AlignRight);
    memoRow->addLayout(memoSide, 1);
    auto *all = new QVBoxLayout(this);
    all->addWidget(CookieListView, 3);
    all->addLayout(counts);
    all->addLayout(removals);
    all->addLayout(exempt);
    all->addLayout(memoRow, 2);

    connect(btnCheckAll, &QPushButton::clicked, this, [this] { btnCheckAllClick(btnCheckAll); });
    connect(btnUncheckAll, &QPushButton::clicked, this, [this] { btnCheckAllClick(btnUncheckAll); });
    connect(btnRemoveChecked, &QPushButton::clicked, this, [this] { btnRemoveCheckedClick(); });
    connect(btnRemoveSelected, &QPushButton::clicked, this, [this] { btnRemoveSelectedClick(); });
    connect(btnRemoveAllExceptExempted, &QPushButton::clicked, this, [this] { btnRemoveAllExceptExemptedClick(); });
    connect(btnSaveList, &QPushButton::clicked, this, [this] { btnSaveListClick(); });
    connect(btnDone, &QPushButton::clicked, this, &QDialog::reject);
    connect(CookieListView, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateCookieButtons(); });
    connect(CookieListView, &QTreeWidget::itemClicked, this, [this] { UpdateCookieButtons(); });
    connect(CookieListView->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { CookieListViewColumnClick(column); });
    connect(timerBringToFront, &QTimer::timeout, this, [this] {
        if (QApplication::applicationState() == Qt::ApplicationActive && isVisible())
            raise();
    });
    // The editor knows nothing of the cookie list, so the form answers its two questions: whether
    // a drag is welcome and what a drop does.
    memoExemptedCookieList->DragOver = [this](QObject *source) { return memoExemptedCookieListDragOver(source); };
    memoExemptedCookieList->DragDrop = [this](QObject *source) { memoExemptedCookieListDragDrop(source); };

    // Must come after all the widgets are made, since loading ends in UpdateCookieButtons, which
    // uses the buttons and the count label.
    LoadCookieListView();
    // The exempted list is read before its change is watched, so reading it leaves Save List off.
    LoadExemptedList();
    connect(memoExemptedCookieList, &QPlainTextEdit::textChanged, this, [this] { btnSaveList->setEnabled(true); });
    // Needs the rows to be loaded, as it selects the first one.
    FormActivate();
}

void TfrmCookieMgr::LoadExemptedList()
{
    bool ok = true;
    const QStringList lines = ReadExemptedList(sExemptedListPath, &ok);
    // A failed read shows as an empty editor. Setting the text emits textChanged, which is why the
    // constructor connects that signal only afterwards.
    memoExemptedCookieList->setPlainText(ok ? lines.join(QLatin1Char('\n')) : QString());
}

void TfrmCookieMgr::FormActivate()
{
    // With an empty list topLevelItem gives null and nothing is selected, which leaves Remove
    // Selected disabled.
    if (QTreeWidgetItem *first = CookieListView->topLevelItem(0)) {
        CookieListView->setCurrentItem(first);
        first->setSelected(true);
    }
    UpdateCookieButtons();
}

void TfrmCookieMgr::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    timerBringToFront->start();
    CookieListView->setFocus();
}

void TfrmCookieMgr::hideEvent(QHideEvent *event)
{
    // Done hides the dialog through reject, so the timer has to stop here as well as on closing.
    timerBringToFront->stop();
    QDialog::hideEvent(event);
}

void TfrmCookieMgr::closeEvent(QCloseEvent *event)
{
    timerBringToFront->stop();
    QDialog::closeEvent(event);
}

void TfrmCookieMgr::AddCookieListRow(const TCookieEntry &entry)
{
    // Passing the list as parent appends the row and makes the list its owner.
    auto *row = new QTreeWidgetItem(CookieListView);
    row->setText(ColDomain, RowCaption(entry.sSourceName));
    row->setText(ColExpires, ExpiryText(entry.dtExpires));
    row->setData(ColExpires, kExpiresRole, entry.dtExpires);
    row->setTextAlignment(ColExpires, Qt::AlignCenter);
    // This column holds the full source name, the key into Entries. The caption in the first
    // column may be shortened, so it must not be used to find an entry.
    row->setText(ColFileName, entry.sSourceName);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
    row->setCheckState(ColDomain, Qt::Unchecked);
}

void TfrmCookieMgr::LoadCookieListView()
{
    BusyCursor busy;
    // Clearing and filling would otherwise send selection signals while the list is half built. As
    // the signals are held back, the buttons are brought up to date by hand at the end.
    const QSignalBlocker blocker(CookieListView);
    // This deletes the row objects, so no row pointer may be kept across a reload. The removal
    // methods pass names for that reason.
    CookieListView->clear();
    Entries.clear();
    for (const TCookieEntry &entry : GroupCookieEntries(Profile.cookies(), sUserName)) {
        Entries.insert(entry.sSourceName, entry);
        AddCookieListRow(entry);
    }
    UpdateCookieButtons();
}

void TfrmCookieMgr::UpdateCookieButtons()
{
    const int rows = CookieListView->topLevelItemCount();
    // These four act on the rows as a whole and need only a row to exist, whereas Remove Selected
    // needs a selection. Save List follows the editor's text and is not touched here.
    for (QPushButton *b : { btnCheckAll, btnUncheckAll, btnRemoveChecked, btnRemoveAllExceptExempted })
        b->setEnabled(rows > 0);
    btnRemoveSelected->setEnabled(!CookieListView->selectedItems().isEmpty());
    lblNumCookies->setText(QString::number(rows));
}

void TfrmCookieMgr::btnCheckAllClick(QObject *Sender)
{
    BusyCursor busy;
    // A null sender or one without the property counts as untick.
    const bool tick = Sender && Sender->property("Tag").toInt() == 1;
    for (int i = 0; i < CookieListView->topLevelItemCount(); ++i)
        CookieListView->topLevelItem(i)->setCheckState(ColDomain, tick ? Qt::Checked : Qt::Unchecked);
    UpdateCookieButtons();
}

// Deletes the cookies of the named entries, then rebuilds the list from the profile. Entries stays
// unchanged during the loop, which keeps the iterator valid; only the reload replaces it. An empty
// list of names deletes nothing but still reloads.
void TfrmCookieMgr::RemoveEntries(const QStringList &sourceNames)
{
    {
        BusyCursor busy;
        for (const QString &name : sourceNames) {
            const auto it = Entries.constFind(name);
            // A name with no entry is passed over, and the other names are still handled.
            if (it == Entries.constEnd())
                continue;
            // One row can stand for several cookies of the same host and path, and all of them go.
            for (const QNetworkCookie &cookie : it->Cookies)
                Profile.deleteCookie(cookie);
        }
    }
    LoadCookieListView();
}

void TfrmCookieMgr::btnRemoveCheckedClick()
{
    QStringList names;
    for (int i = 0; i < CookieListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = CookieListView->topLevelItem(i);
        if (row->checkState(ColDomain) == Qt::Checked)
            names << row->text(ColFileName);
    }
    RemoveEntries(names);
}

void TfrmCookieMgr::btnRemoveSelectedClick()
{
    QStringList names;
    // Works on the highlighted rows; their tick boxes play no part.
    for (const QTreeWidgetItem *row : CookieListView->selectedItems())
        names << row->text(ColFileName);
    RemoveEntries(names);
}

void TfrmCookieMgr::btnRemoveAllExceptExemptedClick()
{
    // The list as it is being edited, saved or not.
    const QStringList exempted = memoExemptedCookieList->toPlainText().split(QLatin1Char('\n'));
    const bool spare = cbxExemptFrom->isChecked();
    QStringList names;
    for (int i = 0; i < CookieListView->topLevelItemCount(); ++i) {
        const QString name = CookieListView->topLevelItem(i)->text(ColFileName);
        // With the box unticked nothing is spared, and every listed entry is removed.
        if (!(spare && IsExempted(name, exempted)))
            names << name;
    }
    RemoveEntries(names);
}

void TfrmCookieMgr::btnSaveListClick()
{
    const QString text = memoExemptedCookieList->toPlainText();
    // Splitting an empty text would give one empty line, which would be written as a blank line.
    // An empty list gives an empty file instead.
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    // After a failed save the button stays enabled, so the user can try again.
    if (SaveExemptedList(sExemptedListPath, lines))
        btnSaveList->setEnabled(false);
}

void TfrmCookieMgr::CookieListViewColumnClick(int column)
{
    iCookieSortColumn = NextSortCode(iCookieSortColumn, SortColumnNumber(column));
    QList<QTreeWidgetItem *> rows;
    const QSignalBlocker blocker(CookieListView);
    // Taken rows belong to nobody until they are added back below, so nothing may leave the method
    // in between. They are moved, not rebuilt, and so keep their tick marks.
    while (CookieListView->topLevelItemCount() > 0)
        rows << CookieListView->takeTopLevelItem(0);
    const int code = iCookieSortColumn;
    // A stable sort keeps rows that compare equal in the order they had before the click.
    std::stable_sort(rows.begin(), rows.end(), [code](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return CompareRows(code, RowKey(a), RowKey(b)) < 0;
    });
    CookieListView->addTopLevelItems(rows);
    UpdateCookieButtons();
}

bool TfrmCookieMgr::memoExemptedCookieListDragOver(QObject *source) const
{
    // The list or its viewport may be named as the source of a drag. A drag from another program
    // has no source object and is refused.
    return source && (source == CookieListView || source == CookieListView->viewport()) &&
        !CookieListView->selectedItems().isEmpty();
}

void TfrmCookieMgr::memoExemptedCookieListDragDrop(QObject *source)
{
    // Checked again, because this method is public and can be called without a preceding drag
    // test.
    if (!memoExemptedCookieListDragOver(source))
        return;
    // The first selected row in the list's order.
    QTreeWidgetItem *first = nullptr;
    for (int i = 0; i < CookieListView->topLevelItemCount() && !first; ++i) {
        if (CookieListView->topLevelItem(i)->isSelected())
            first = CookieListView->topLevelItem(i);
    }
    if (!first)
        return;
    const QString line = ExemptedLineForCaption(first->text(ColDomain));
    // A cursor of its own leaves the user's typing position out of it. The insertion emits
    // textChanged, which enables Save List.
    QTextCursor cursor(memoExemptedCookieList->document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(memoExemptedCookieList->document()->isEmpty() ? line : line + QLatin1Char('\n'));
}
