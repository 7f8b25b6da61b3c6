/*
 * Builds three tool windows for QuickGroups: a page editor, a group properties editor and a
 * new-group dialog. They share a base that keeps them non-modal and on top, sets bOwnDialogShowing
 * while one is shown, and centres it. Each constructor creates its widgets through the small
 * helpers, lays them out, connects Cancel to close and centres the window as its last step. The
 * other buttons get no handler here; they only emit clicked for outside code to connect. Radio
 * choices travel as numbers, the ids given to the buttons in the order of their captions, and are
 * read and set through the accessors.
 */
#include "groups/tabsetdialogs.h"

#include "foundation/startupglobals.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Qt makes push buttons inside a dialog auto-default, so a focused one would take the Enter key.
// Switching that off leaves Enter to the single button a constructor marks with setDefault(true).
QPushButton *Button(QWidget *parent, const char *name, const QString &caption, const QString &hint = QString())
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

// A maxLength of 0 means no limit of our own: passing 0 on to setMaxLength would give a field that
// accepts no text at all, hence the test.
QLineEdit *Edit(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// The list is returned empty and must be filled before a category can be picked; since it is not
// editable, the user cannot type one in.
QComboBox *Categories(QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("comboCategory"));
    c->setEditable(false);
    return c;
}

const QString kAddCategoryHint = QStringLiteral("Add a new QuickGroup category of your own (QuickGroups can be "
                                                "sorted by category in the QuickGroup Manager)");

} // namespace

// Non-modal, so the browser window stays usable while the dialog is open, for example to switch
// tabs before adding one. The hints request a title and a close button but no minimise or maximise
// button.
TTabsetToolWindow::TTabsetToolWindow(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(false);
}

// Shown and hidden events are used rather than the constructor and destructor, so the flag follows
// visibility: a dialog that exists but is hidden does not set it, and showing it again does.
void TTabsetToolWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    bOwnDialogShowing = true;
}

void TTabsetToolWindow::hideEvent(QHideEvent *event)
{
    bOwnDialogShowing = false;
    QDialog::hideEvent(event);
}

// Call it once all child widgets are in the layout, because adjustSize takes the size from them.
// For example, a 500 x 300 frame on an available area of 1920 x 1040 at the origin has its centre
// moved to (959, 519) and so its corner to (710, 370). Without a primary screen the position is
// left alone.
void TTabsetToolWindow::CentreOnScreen()
{
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        // For a window, move places the corner of the frame, not of the client area, so the frame
        // rectangle is the one to centre.
        move(frame.topLeft());
    }
}

// --- The page editor.

TfrmEditTabsetDetail::TfrmEditTabsetDetail(QWidget *owner)
    : TTabsetToolWindow(owner)
{
    setObjectName(QStringLiteral("frmEditTabsetDetail"));
    setWindowTitle(QStringLiteral("Insert QuickGroup Detail Record   "));
    auto *layout = new QVBoxLayout(this);
    lblForQuickGroup = new QLabel(this);
    lblForQuickGroup->setObjectName(QStringLiteral("lblForQuickGroup"));
    layout->addWidget(lblForQuickGroup);
    auto *fields = new QGridLayout;
    editTitle = Edit(this, "editTitle");
    editURL = Edit(this, "editURL");
    fields->addWidget(new QLabel(QStringLiteral("Page Title"), this), 0, 0);
    fields->addWidget(editTitle, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Page URL"), this), 1, 0);
    fields->addWidget(editURL, 1, 1);
    layout->addLayout(fields);
    cboxRedizevu = new QCheckBox(QStringLiteral("Redizevu Active"), this);
    cboxRedizevu->setObjectName(QStringLiteral("cboxRedizevu"));
    layout->addWidget(cboxRedizevu);
    rgButtonTrustLevel = new QGroupBox(QStringLiteral(" Corval Page Security Mode (trust level) "), this);
    rgButtonTrustLevel->setObjectName(QStringLiteral("rgButtonTrustLevel"));
    auto *trustRow = new QHBoxLayout(rgButtonTrustLevel);
    trustChoices = new QButtonGroup(this);
    // The caption order fixes the ids: 0 Trusted-site, 1 Cautious, 2 Jungle-safe. Reordering the
    // captions changes what TrustChoice returns. The ids are passed explicitly because Qt
    // otherwise assigns negative ones, which TrustChoice would take for no selection.
    int id = 0;
    for (const QString &caption :
         { QStringLiteral(" Trusted-site"), QStringLiteral(" Cautious"), QStringLiteral(" Jungle-safe") }) {
        auto *radio = new QRadioButton(caption, rgButtonTrustLevel);
        trustChoices->addButton(radio, id++);
        trustRow->addWidget(radio);
    }
    trustChoices->button(1)->setChecked(true);
    layout->addWidget(rgButtonTrustLevel);
    btnGetInfoFromCurrPage =
        Button(this, "btnGetInfoFromCurrPage", QStringLiteral(" Get Information from Current Web Page "));
    layout->addWidget(btnGetInfoFromCurrPage, 0, Qt::AlignLeft);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = Button(this, "btnOK", QStringLiteral(" OK "));
    btnOK->setDefault(true);
    btnCancel = Button(this, "btnCancel", QStringLiteral(" Cancel "));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // Both edit fields share a grid column, so this minimum widens the URL field too. It has to
    // come before CentreOnScreen, which sizes the window.
    editTitle->setMinimumWidth(420);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    CentreOnScreen();
}

// checkedId gives -1 when no button is checked; that counts as 1 (Cautious), the same choice the
// constructor preselects.
int TfrmEditTabsetDetail::TrustChoice() const
{
    return trustChoices->checkedId() < 0 ? 1 : trustChoices->checkedId();
}

// setChecked emits its toggled signals before it returns, so a slot running during the call finds
// bSettingTrust TRUE and can tell this change from a click by the user. A number without a button,
// such as 3, leaves the selection as it was.
void TfrmEditTabsetDetail::SetTrustChoice(int choice)
{
    bSettingTrust = true;
    if (QAbstractButton *b = trustChoices->button(choice))
        b->setChecked(true);
    bSettingTrust = false;
}

// --- The group properties.

TfrmEditTabsetMaster::TfrmEditTabsetMaster(QWidget *owner)
    : TTabsetToolWindow(owner)
{
    setObjectName(QStringLiteral("frmEditTabsetMaster"));
    setWindowTitle(QStringLiteral("  Corvalon - QuickGroup Properties"));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    editTabsetName = Edit(this, "editTabsetName", 100);
    editTabsetName->setMinimumWidth(320);
    comboCategory = Categories(this);
    btnAddCategory = Button(this, "btnAddCategory", QStringLiteral(" Add New Category... "), kAddCategoryHint);
    fields->addWidget(new QLabel(QStringLiteral("QuickGroup Name"), this), 0, 0);
    // The name field spans two columns, so it reaches across the category list and its button in
    // the row below.
    fields->addWidget(editTabsetName, 0, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("QuickGroup Category"), this), 1, 0);
    fields->addWidget(comboCategory, 1, 1);
    fields->addWidget(btnAddCategory, 1, 2);
    layout->addLayout(fields);
    auto *adds = new QHBoxLayout;
    btnAddCurrentTab = Button(this, "btnAddCurrentTab", QStringLiteral(" Add Current Tab "),
                              QStringLiteral("Add the current tab to this QuickGroup"));
    btnAddCheckedTabs = Button(this, "btnAddCheckedTabs", QStringLiteral(" Add Checked Tabs "),
                               QStringLiteral("Add all checked tabs (on the current layer) to this QuickGroup"));
    btnAddAllTabs = Button(this, "btnAddAllTabs", QStringLiteral(" Add All Tabs "),
                           QStringLiteral("Add all tabs (on the current layer) to this QuickGroup"));
    adds->addWidget(btnAddCurrentTab);
    adds->addWidget(btnAddCheckedTabs);
    adds->addWidget(btnAddAllTabs);
    layout->addLayout(adds);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = Button(this, "btnOK", QStringLiteral(" Save "));
    btnOK->setDefault(true);
    btnCancel = Button(this, "btnCancel", QStringLiteral(" Cancel "));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    CentreOnScreen();
}

// --- The new-group dialog.

TfrmAddTabsetMaster::TfrmAddTabsetMaster(QWidget *owner)
    : TTabsetToolWindow(owner)
{
    setObjectName(QStringLiteral("frmAddTabsetMaster"));
    setWindowTitle(QStringLiteral("  Corvalon - Add a New QuickGroup           "));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    editTabsetName = Edit(this, "editTabsetName", 100);
    editTabsetName->setMinimumWidth(320);
    comboCategory = Categories(this);
    btnAddCategory = Button(this, "btnAddCategory", QStringLiteral(" Add New Category... "), kAddCategoryHint);
    fields->addWidget(new QLabel(QStringLiteral("New QuickGroup Name"), this), 0, 0);
    fields->addWidget(editTabsetName, 0, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Category"), this), 1, 0);
    fields->addWidget(comboCategory, 1, 1);
    fields->addWidget(btnAddCategory, 1, 2);
    layout->addLayout(fields);
    rgTabsToSave = new QGroupBox(
        QStringLiteral("  Select which tabs (on current layer) to save with this new QuickGroup  "), this);
    rgTabsToSave->setObjectName(QStringLiteral("rgTabsToSave"));
    auto *choices = new QVBoxLayout(rgTabsToSave);
    tabChoices = new QButtonGroup(this);
    // The ids follow the captions: 0 current tab, 1 all tabs, 2 checked tabs, 3 empty group. Here
    // "all" comes before "checked", the reverse of the button order in the properties dialog, so
    // positions must not be carried over from there.
    int id = 0;
    for (const QString &caption :
         { QStringLiteral(" Current tab"), QStringLiteral(" All tabs"), QStringLiteral(" Checked tabs"),
           QStringLiteral(" Make an empty QuickGroup  (add pages later)") }) {
        auto *radio = new QRadioButton(caption, rgTabsToSave);
        tabChoices->addButton(radio, id++);
        choices->addWidget(radio);
    }
    tabChoices->button(3)->setChecked(true);
    layout->addWidget(rgTabsToSave);
    auto *buttons = new QHBoxLayout;
    btnSaveNewTabSet = Button(this, "btnSaveNewTabSet", QStringLiteral(" Save New QuickGroup "));
    // Enter creates a new group; replacing the highlighted one takes a deliberate click.
    btnSaveNewTabSet->setDefault(true);
    btnReplaceExistingTabset =
        Button(this, "btnReplaceExistingTabset", QStringLiteral(" Replace the currently highlighted QuickGroup "));
    btnCancel = Button(this, "btnCancel", QStringLiteral(" Cancel "));
    buttons->addWidget(btnSaveNewTabSet);
    buttons->addWidget(btnReplaceExistingTabset);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    CentreOnScreen();
}

// With nothing checked the answer is 3, an empty group, so no tabs are taken without an explicit
// choice; the constructor preselects the same button.
int TfrmAddTabsetMaster::TabChoice() const
{
    return tabChoices->checkedId() < 0 ? 3 : tabChoices->checkedId();
}

// Takes the ids 0 to 3; any other number finds no button and keeps the current choice.
void TfrmAddTabsetMaster::SetTabChoice(int choice)
{
    if (QAbstractButton *b = tabChoices->button(choice))
        b->setChecked(true);
}
