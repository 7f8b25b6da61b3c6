/*
 * Edits the table of address bar shortcuts in a grid of controls and stores it in the settings
 * file. Showing the dialog reloads the controls from the file while bFormReady is false, so that
 * filling them does not count as editing. After that, edits go through changed(), which sets
 * bDataChanged and enables btnSave. Applying collects the controls into a table, writes it and
 * only then passes it to the callback. A timer keeps the dialog in front and is stopped while the
 * group picker or the close question is open.
 */
#include "addrbarshortcutsform.h"

#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"

#include <QApplication>
#include <QCheckBox>
#include <QHideEvent>
#include <QShowEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using AddressBar::kShortcutRows;
using AddressBar::RowKey;

namespace {

QLabel *headLabel(const QString &text, const QString &hint = {})
{
    auto *label = new QLabel(text);
    label->setToolTip(hint);
    return label;
}

} // namespace

// The widgets are created without a parent; adding them to layouts that end up in the outer one
// makes this dialog their owner.
TfrmAddrBarShortcuts::TfrmAddrBarShortcuts(const QString &iniFile, std::function<bool(QString &)> pickGroup,
                                           std::function<void(const AddressBar::TShortcutTable &)> applied)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                  Qt::WindowTitleHint)
    , m_iniFile(iniFile)
    , m_pickGroup(std::move(pickGroup))
    , m_applied(std::move(applied))
{
    setObjectName(QStringLiteral("frmAddrBarShortcuts"));
    setWindowTitle(QStringLiteral("Single Character Shortcuts for Web Pages and QuickGroups"));
    auto *outer = new QVBoxLayout(this);
    auto *instructions = new QLabel(QStringLiteral(
        "To enable a shortcut enter the URL for the web page (OR check a checkbox to select from one of your "
        "QuickGroups) next to the letter or number that corresponds to the desired shortcut.    To use the "
        "shortcut, enter its character into Corval's address bar and press <Enter> or <Go>.    (For search "
        "engines you can also type a space and your search terms after the shortcut.)    You can also invoke "
        "the shortcut by pressing the hotkey combination of < Shift + Ctrl  + Character> while the main browser "
        "window is active.  URL's beginning with \"javascript:\" are always navigated in the current tab."));
    instructions->setTextFormat(Qt::PlainText);
    instructions->setWordWrap(true);
    outer->addWidget(instructions);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    const QString qgHint = QStringLiteral("Check the checkbox to use that shortcut to launch one of your QuickGroups");
    const QString fixHint = QStringLiteral("(advanced feature)   Enter a search engine prefix and/or suffix string to "
                                           "use with a search engine");
    // Two blocks of 18 rows side by side; each block has its column heads.
    for (int block = 0; block < 2; ++block) {
        // Each block takes six grid columns, of which the rows fill five; the sixth stays empty
        // between the blocks.
        const int c = block * 6;
        grid->addWidget(headLabel(QStringLiteral("QG?"), qgHint), 0, c);
        grid->addWidget(headLabel(QStringLiteral("QuickGroup"), qgHint), 0, c + 2);
        grid->addWidget(headLabel(QStringLiteral("URL or")), 1, c + 2);
        grid->addWidget(headLabel(QStringLiteral("Search Prefix, Suffix (if any)"), fixHint), 0, c + 3, 1, 2);
    }
    for (int r = 0; r < kShortcutRows; ++r) {
        TRowControls &row = Rows[r];
        const QString key = RowKey(r);
        // Grid rows 0 and 1 hold the heads. Row 25 (Z) lands in grid row 2 + 25 % 18 = 9 and, as
        // 25 / 18 is 1, starts at column 6.
        const int gridRow = 2 + r % 18;
        const int c = (r / 18) * 6;
        row.chk = new QCheckBox;
        row.chk->setObjectName(QStringLiteral("chk") + key);
        // The asterisk points to the note about Shift+Ctrl+Z below the grid.
        row.label = new QLabel(r == 25 ? QStringLiteral("* Z") : key);
        row.edit = new QLineEdit;
        row.edit->setObjectName(r == 7 ? QStringLiteral("edith") : QStringLiteral("edit") + key);
        row.editpre = new QLineEdit;
        row.editpre->setObjectName(QStringLiteral("editpre") + key);
        row.editsuf = new QLineEdit;
        row.editsuf->setObjectName(QStringLiteral("editsuf") + key);
        row.btnQGrp = new QPushButton(QStringLiteral("..."));
        row.btnQGrp->setObjectName(QStringLiteral("btnQGrp") + key);
        row.btnQGrp->setToolTip(QStringLiteral("Select QuickGroup"));
        row.btnQGrp->setFixedWidth(24);
        auto *target = new QHBoxLayout;
        target->setSpacing(0);
        target->addWidget(row.edit);
        target->addWidget(row.btnQGrp);
        grid->addWidget(row.chk, gridRow, c);
        grid->addWidget(row.label, gridRow, c + 1);
        grid->addLayout(target, gridRow, c + 2);
        grid->addWidget(row.editpre, gridRow, c + 3);
        grid->addWidget(row.editsuf, gridRow, c + 4);
        // textChanged also fires when the code sets the text, which is why editDataChangeTracker
        // checks bFormReady.
        for (QLineEdit *edit : { row.edit, row.editpre, row.editsuf })
            connect(edit, &QLineEdit::textChanged, this, [this] { editDataChangeTracker(); });
        // clicked is not emitted by setChecked, so loading the table does not run chkBoxClick,
        // which would empty the row's fields. The lambda holds its own copy of r, the row it was
        // made for.
        connect(row.chk, &QCheckBox::clicked, this, [this, r] { chkBoxClick(r); });
        connect(row.btnQGrp, &QPushButton::clicked, this, [this, r] { btnQGrpClick(r); });
    }
    outer->addWidget(new QLabel(QStringLiteral("* some web page edit regions use the Shift+Ctrl+Z hotkey for 'redo'")));
    outer->addWidget(new QLabel(QStringLiteral("(leave this hotkey unused to preserve that functionality)")));
    auto *buttons = new QHBoxLayout;
    btnSave = new QPushButton(QStringLiteral(" Apply Changes "));
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setDefault(true);
    btnSave->setEnabled(false);
    btnClose = new QPushButton(QStringLiteral(" Close "));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    outer->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    timerBringToFront = new QTimer(this);
    // Only the interval is set here; FormShow starts the timer.
    timerBringToFront->setInterval(500);
    connect(timerBringToFront, &QTimer::timeout, this, [this] { timerBringToFrontTimer(); });

    // Must be false before the load, because the textChanged connections already exist.
    bFormReady = false;
    bDataChanged = false;
    LoadEditFieldsFromINI();
}

bool TfrmAddrBarShortcuts::LoadEditFieldsFromINI()
{
    bool readable = true;
    const TMemIniFile ini(m_iniFile, &readable);
    AddressBar::TShortcutTable table;
    table.LoadFrom(ini);
    // Sets values only. Which controls a row shows follows from its box, so
    // AdjustCtrlVisibilityForShortCutTypeURLorQG has to run after a load.
    for (int r = 0; r < kShortcutRows; ++r) {
        Rows[r].edit->setText(table.rows[r].target);
        Rows[r].editpre->setText(table.rows[r].prefix);
        Rows[r].editsuf->setText(table.rows[r].suffix);
        Rows[r].chk->setChecked(table.rows[r].quickGroup);
    }
    return readable;
}

AddressBar::TShortcutTable TfrmAddrBarShortcuts::FieldsAsTable() const
{
    AddressBar::TShortcutTable table;
    for (int r = 0; r < kShortcutRows; ++r) {
        // Outer blanks are dropped from the table but stay in the edit, so " abc " is stored as
        // "abc" while the field keeps its text until the next load.
        table.rows[r].target = Rows[r].edit->text().trimmed();
        table.rows[r].prefix = Rows[r].editpre->text().trimmed();
        table.rows[r].suffix = Rows[r].editsuf->text().trimmed();
        table.rows[r].quickGroup = Rows[r].chk->isChecked();
    }
    return table;
}

bool TfrmAddrBarShortcuts::SaveEditFieldsToINI()
{
    bool readable = true;
    TMemIniFile ini(m_iniFile, &readable);
    const AddressBar::TShortcutTable table = FieldsAsTable();
    table.SaveTo(ini);
    // A failed write returns before the callback, so the receiver does not get a table that was
    // not stored.
    if (!ini.UpdateFile())
        return false;
    // Calling an empty std::function throws, so the callback may be left out.
    if (m_applied)
        m_applied(table);
    return true;
}

// Changes only the look of a row and leaves its text alone, so it can run after a load without
// losing values; clearing fields is up to the callers.
void TfrmAddrBarShortcuts::setRowKind(int r, bool quickGroup)
{
    TRowControls &row = Rows[r];
    row.btnQGrp->setVisible(quickGroup);
    row.editpre->setVisible(!quickGroup);
    row.editsuf->setVisible(!quickGroup);
    // Read-only stops typing, so a group's name comes from the pick button; setText still works
    // from code.
    row.edit->setReadOnly(quickGroup);
    QFont font = row.edit->font();
    font.setBold(quickGroup);
    row.edit->setFont(font);
    QPalette palette = row.edit->palette();
    palette.setColor(QPalette::Text, quickGroup ? QColor(Qt::blue) : QColor(Qt::black));
    row.edit->setPalette(palette);
}

void TfrmAddrBarShortcuts::AdjustCtrlVisibilityForShortCutTypeURLorQG()
{
    for (int r = 0; r < kShortcutRows; ++r)
        setRowKind(r, Rows[r].chk->isChecked());
}

void TfrmAddrBarShortcuts::FormShow()
{
    // The load sits between clearing and setting bFormReady, so that it leaves bDataChanged false
    // and btnSave disabled. Edits not applied in an earlier showing are replaced by the file's
    // values.
    bFormReady = false;
    bDataChanged = false;
    btnSave->setEnabled(false);
    LoadEditFieldsFromINI();
    AdjustCtrlVisibilityForShortCutTypeURLorQG();
    bFormReady = true;
    timerBringToFront->start();
}

void TfrmAddrBarShortcuts::FormHide()
{
    timerBringToFront->stop();
}

void TfrmAddrBarShortcuts::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Running FormShow for them would reload the file over edits in progress.
    if (!event->spontaneous())
        FormShow();
}

void TfrmAddrBarShortcuts::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // The same test as in showEvent, so that FormShow and FormHide stay paired and minimising does
    // not stop the timer.
    if (!event->spontaneous())
        FormHide();
}

void TfrmAddrBarShortcuts::timerBringToFrontTimer()
{
    // Raises the dialog only while this application is the active one, so that it does not take
    // the focus from other programs.
    if (QApplication::applicationState() == Qt::ApplicationActive) {
        raise();
        activateWindow();
    }
}

void TfrmAddrBarShortcuts::changed()
{
    bDataChanged = true;
    btnSave->setEnabled(true);
}

void TfrmAddrBarShortcuts::editDataChangeTracker()
{
    // Drops the textChanged signals that come from loading the fields.
    if (bFormReady)
        changed();
}

void TfrmAddrBarShortcuts::chkBoxClick(int r)
{
    if (!bFormReady)
        return;
    TRowControls &row = Rows[r];
    // clicked arrives after the box has switched, so this is the new state.
    const bool quickGroup = row.chk->isChecked();
    setRowKind(r, quickGroup);
    // Emptying a field counts as an edit through the change tracker.
    row.edit->clear();
    // Going back to a URL row empties the prefix and suffix. In the other direction they are only
    // hidden here, and btnQGrpClick empties them once a group is chosen.
    if (!quickGroup) {
        row.editpre->clear();
        row.editsuf->clear();
    }
}

void TfrmAddrBarShortcuts::btnQGrpClick(int r)
{
    // A tick during the picker would raise this dialog over it. The timer starts again before the
    // test of the result, so that a cancelled pick restarts it too.
    timerBringToFront->stop();
    QString group;
    bool chosen = false;
    // Without a picker, chosen stays false and the click ends like a cancelled one.
    if (m_pickGroup)
        chosen = m_pickGroup(group);
    timerBringToFront->start();
    bOwnDialogShowing = true; // the shortcut dialog is still open
    if (!chosen)
        return;
    // Called directly because picking the group that is already shown leaves the text equal, and
    // textChanged would then not fire.
    changed();
    Rows[r].edit->setText(group);
    Rows[r].editpre->clear();
    Rows[r].editsuf->clear();
}

void TfrmAddrBarShortcuts::btnSaveClick()
{
    // On failure bDataChanged and btnSave stay as they are, so the user can try again and closing
    // still asks.
    if (!SaveEditFieldsToINI()) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rThe shortcuts could not be saved."),
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    bDataChanged = false;
    btnSave->setEnabled(false);
}

void TfrmAddrBarShortcuts::btnCloseClick()
{
    // Stopped first so that a tick does not raise the dialog over the question. Answering anything
    // but yes starts it again and keeps the edits.
    timerBringToFront->stop();
    if (bDataChanged &&
        MessageDlgCorval(QStringLiteral("Confirm"), QStringLiteral("\r\rClose without applying changes?"), kGlyphQuestion,
                         kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) != kResultYes) {
        timerBringToFront->start();
        return;
    }
    // Hides the dialog, which brings hideEvent and FormHide; stopping the timer a second time
    // there has no effect.
    reject();
}
