/*
 * Runs a window of three pages for listing, creating and deleting users. The second and third
 * pages are panels laid over the first, and which of them is hidden is the only record of the
 * current page. FormCreate comes before the window is shown; showing it fills the list, and each
 * return to the first page reads the users again. Creating and deleting follow one path: check,
 * confirm, work under a busy cursor, then report. Scripted actions call the same click handlers,
 * so they pass the same checks and questions.
 */
#include "setuphelper.h"

#include "foundation/messagedlg.h"
#include "usersetup.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>

namespace {

constexpr int kClientWidth = 792;
constexpr int kClientHeight = 554;
// The pages start 6 pixels above the lower edge of the 105 pixel banner and cover that strip of
// it. Their height is 554 - 99 = 455, which bounds the y positions used on them.
constexpr int kPageTop = 99;

QPixmap drawBanner()
{
    QPixmap pm(kClientWidth, 105);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, kClientWidth, 105);
    sky.setColorAt(0, QColor(0x0b, 0x3d, 0x91));
    sky.setColorAt(1, QColor(0x3f, 0x8f, 0xe0));
    p.fillRect(pm.rect(), sky);
    // A ring of three arcs, the browser's mark.
    p.setPen(QPen(QColor(255, 255, 255, 230), 7, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles in sixteenths of a degree. The arcs start at 90, 210 and 330 degrees and
    // span 95 each, which leaves 25 degrees between them, less what the round pen ends take. The
    // ring and the dot drawn below share the centre (64, 52), so move them together.
    for (int i = 0; i < 3; ++i)
        p.drawArc(QRectF(30, 18, 68, 68), (90 + i * 120) * 16, 95 * 16);
    p.setBrush(QColor(255, 255, 255, 230));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(55, 43, 18, 18));
    QFont title = QApplication::font();
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(122, 12, 640, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvalon"));
    QFont sub = QApplication::font();
    sub.setPixelSize(18);
    p.setFont(sub);
    p.setPen(QColor(0xdd, 0xea, 0xfb));
    p.drawText(QRect(124, 58, 640, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("User Setup"));
    return pm;
}

QIcon drawAppIcon()
{
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1f, 0x6f, 0xd1));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 46, 46), 9, 9);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    // The same angles as in the banner, on a ring centred in the 48 pixel square; a change to the
    // mark has to be made in both places.
    for (int i = 0; i < 3; ++i)
        p.drawArc(QRectF(9, 9, 30, 30), (90 + i * 120) * 16, 95 * 16);
    return QIcon(pm);
}

// The position is relative to the parent, which also owns the button and deletes it. Callers keep
// the pointer only for use while the parent lives.
QPushButton *button(const char *caption, QWidget *parent, int x, int y, int w, int h = 32)
{
    auto *b = new QPushButton(QLatin1String(caption), parent);
    b->setGeometry(x, y, w, h);
    return b;
}

QLabel *label(const QString &text, QWidget *parent, int x, int y, int w, int h)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    return l;
}

QWidget *whitePage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, Qt::white);
    page->setPalette(pal);
    // Without its own background the page would let the controls of the first page show through.
    page->setAutoFillBackground(true);
    page->setGeometry(0, kPageTop, kClientWidth, kClientHeight - kPageTop);
    // Hidden explicitly, because VisiblePage and the Enter key go by this flag to tell which page
    // is open.
    page->hide();
    return page;
}

// Restores the normal cursor however the steps end.
struct BusyCursor
{
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore; tying the
    // pair to a scope also covers exceptions.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take an outer override off the stack.
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

TfrmCorvalSetupHelper::TfrmCorvalSetupHelper(const QString &installFolder, QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                  Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , m_installFolder(installFolder)
{
    setObjectName(QStringLiteral("frmCorvalSetupHelper"));
    setWindowTitle(QStringLiteral("Corvalon User Setup"));
    setFixedSize(kClientWidth, kClientHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    imageBanner = new QLabel(this);
    imageBanner->setGeometry(0, 0, kClientWidth, 105);
    imageBanner->setPixmap(drawBanner());

    // First page: the window itself.
    listviewUsers = new QTreeWidget(this);
    listviewUsers->setObjectName(QStringLiteral("listviewUsers"));
    listviewUsers->setGeometry(40, 128, 300, 372);
    listviewUsers->setColumnCount(1);
    listviewUsers->setHeaderLabels({ QStringLiteral("Current Corval Users") });
    listviewUsers->setColumnWidth(0, 253);
    listviewUsers->header()->setSectionsClickable(false);
    listviewUsers->header()->setSectionsMovable(false);
    listviewUsers->setRootIsDecorated(false);
    listviewUsers->setItemsExpandable(false);
    listviewUsers->setSelectionBehavior(QAbstractItemView::SelectRows);
    listviewUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    listviewUsers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont listFont = listviewUsers->font();
    listFont.setBold(true);
    listviewUsers->setFont(listFont);
    QPalette listPal = listviewUsers->palette();
    listPal.setColor(QPalette::Text, QColor(0, 0, 0xcc));
    // The selection stays visible while the list does not have the focus.
    listPal.setColor(QPalette::Inactive, QPalette::Highlight, listPal.color(QPalette::Active, QPalette::Highlight));
    listPal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     listPal.color(QPalette::Active, QPalette::HighlightedText));
    listviewUsers->setPalette(listPal);

    btnSetupNewUser = button(" Set Up a New Corvalon User ", this, 380, 128, 372, 40);
    btnDeleteSelectedUser = button(" Delete Selected User ", this, 380, 184, 372);
    btnBackupUserData = button(" Backup Selected User's Browser Data ", this, 380, 226, 372);
    btnBackupUserData->hide();
    btnBackupUserData->setEnabled(false);
    btnInfo = button(" Privacy Notice... ", this, 380, 468, 180);
    btnCloseFrom1stPanel = button(" Close ", this, 642, 508, 110);

    // Second page: the name of a new user.
    pnlUserSetup2ndPage = whitePage(this);
    QLabel *title2 = label(QStringLiteral(" Create a New Corvalon User"), pnlUserSetup2ndPage, 36, 28, 700, 32);
    QFont titleFont = title2->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    title2->setFont(titleFont);
    label(QStringLiteral("New Username"), pnlUserSetup2ndPage, 40, 92, 300, 20);
    eUsername = new QLineEdit(pnlUserSetup2ndPage);
    eUsername->setObjectName(QStringLiteral("eUsername"));
    eUsername->setGeometry(40, 114, 300, 28);
    // This caps typed and inserted text at 16 characters; the lower bound and the other rules are
    // left to the name checks.
    eUsername->setMaxLength(16);
    label(QStringLiteral("(Enter a username from 2-16 characters long)"), pnlUserSetup2ndPage, 352, 118, 400, 20);
    QLabel *privacy = label(QStringLiteral("Privacy Notice:  This username is used only on your computer and is "
                                           "never sent to us or anyone else over the Internet."),
                            pnlUserSetup2ndPage, 40, 166, 700, 40);
    privacy->setWordWrap(true);
    // The progress label and bar stay hidden until a creation runs, and are hidden again after it
    // whatever its result.
    lblProgress = label(QStringLiteral("Creating User..."), pnlUserSetup2ndPage, 40, 236, 600, 20);
    lblProgress->hide();
    pbProgress = new QProgressBar(pnlUserSetup2ndPage);
    pbProgress->setGeometry(40, 260, 600, 22);
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    pbProgress->hide();
    btnPrev2ndPanel = button(" Previous ", pnlUserSetup2ndPage, 40, 405, 110);
    btnCreateAcct2ndPanel = button(" Create User ", pnlUserSetup2ndPage, 512, 405, 130);
    btnCancel2ndPanel = button(" Cancel ", pnlUserSetup2ndPage, 652, 405, 100);

    // Third page: after a creation.
    pnlUserSetup3rdPage = whitePage(this);
    QLabel *title3 = label(QStringLiteral("What would you like to do next?"), pnlUserSetup3rdPage, 40, 36, 700, 32);
    title3->setFont(titleFont);
    btnCreateAnotherAccount3rdPanel =
        button(" Go Back to the Corval Users List ", pnlUserSetup3rdPage, 40, 96, 372, 36);
    btnQuit3rdPanel = button(" Quit ", pnlUserSetup3rdPage, 40, 146, 372, 36);

    timerFocusListView = new QTimer(this);
    // It acts as a single shot, since its handler stops it. It is started when the window is shown
    // and again after a deletion.
    timerFocusListView->setInterval(100);

    connect(btnSetupNewUser, &QPushButton::clicked, this, &TfrmCorvalSetupHelper::btnSetupNewUserClick);
    connect(btnDeleteSelectedUser, &QPushButton::clicked, this, &TfrmCorvalSetupHelper::btnDeleteSelectedUserClick);
    connect(btnCloseFrom1stPanel, &QPushButton::clicked, this, &TfrmCorvalSetupHelper::btnCloseFrom1stPanelClick);
    connect(btnInfo, &QPushButton::clicked, this, &TfrmCorvalSetupHelper::btnInfoClick);
    // textChanged is also sent when the program changes the text, not just for typing. Code that
    // sets the text without wanting the check has to block the field's signals first.
    connect(eUsername, &QLineEdit::textChanged, this, &TfrmCorvalSetupHelper::eUsernameChange);
    connect(btnCreateAcct2ndPanel, &QPushButton::clicked, this, &TfrmCorvalSetupHelper::btnCreateAcct2ndPanelClick);
    connect(btnPrev2ndPanel, &QPushButton::clicked, this, &TfrmCorvalSetupHelper::btnPrev2ndPanelClick);
    connect(btnCancel2ndPanel, &QPushButton::clicked, this, &TfrmCorvalSetupHelper::btnCancel2ndPanelClick);
    connect(btnCreateAnotherAccount3rdPanel, &QPushButton::clicked, this,
            &TfrmCorvalSetupHelper::btnCreateAnotherAccount3rdPanelClick);
    connect(btnQuit3rdPanel, &QPushButton::clicked, this, &TfrmCorvalSetupHelper::btnQuit3rdPanelClick);
    connect(timerFocusListView, &QTimer::timeout, this, &TfrmCorvalSetupHelper::timerFocusListViewTimer);
}

// A false answer means that the user has been told why, and the caller ends the program without
// showing the window.
bool TfrmCorvalSetupHelper::FormCreate()
{
    // The message form comes first, as the version check below may have a message to show.
    CreateMessageDlgForm(true);
    // The major version is the whole leading number: "11.0" is eleven, not one.
    const QString version = UserSetup::ReadPlatformWebControlVersion().trimmed();
    // Counts the leading ASCII digits; isDigit alone would also accept the digits of other
    // scripts. "5.5" gives 5 and is refused, "11.0" gives 11 and passes. A version that is empty
    // or starts with something else gives no digits and passes too.
    int digits = 0;
    while (digits < version.size() && version.at(digits).isDigit() && version.at(digits).unicode() < 128)
        ++digits;
    if (digits > 0 && version.left(digits).toInt() < 6) {
        SimpleCorvalInfoMessage(
            QStringLiteral("\r\rTo use Corvalon you must have Microsoft Internet Explorer version 6 or higher "
                           "installed on your computer.\r\rThe version currently installed on your computer is "
                           "version ") +
            QString::number(version.left(digits).toInt()) + QStringLiteral("\r\r") +
            QStringLiteral("Microsoft offers the newest version of Internet Explorer as a free download from:") +
            QStringLiteral("\r\r") + QStringLiteral("       https://www.microsoft.com/download"));
        return false;
    }
    return true;
}

void TfrmCorvalSetupHelper::FormShow()
{
    CheckForAndPopulateOrRepopulateUserListIfAny();
    timerFocusListView->start();
    const QIcon icon = drawAppIcon();
    // Set on the application as well, so that its other windows, which have no icon of their own,
    // show the same one.
    QApplication::setWindowIcon(icon);
    setWindowIcon(icon);
}

void TfrmCorvalSetupHelper::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window
    // returns. Filling the list for those would throw away the user's selection.
    if (!event->spontaneous())
        FormShow();
}

// Enter presses the focused button if there is one. Otherwise it creates the user on the second
// page and opens that page from the first; on the third page it does nothing. The name field has
// no handler of its own for Enter, so the key arrives here from it.
void TfrmCorvalSetupHelper::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (auto *focused = qobject_cast<QPushButton *>(focusWidget())) {
        focused->click();
        return;
    }
    // The page's default button.
    if (!pnlUserSetup2ndPage->isHidden())
        btnCreateAcct2ndPanel->click();
    else if (pnlUserSetup3rdPage->isHidden())
        btnSetupNewUser->click();
}

void TfrmCorvalSetupHelper::CheckForAndPopulateOrRepopulateUserListIfAny()
{
    // This deletes the items, so pointers to them from before the call are no longer valid. It
    // also leaves ListedUsers empty and SelectedIndex at -1 if the next step finds no users.
    listviewUsers->clear();
    const QStringList users = UserSetup::ListUsers(m_installFolder);
    // Without users there is nothing to select or delete, so both controls go, and
    // focusListIfVisible then leaves the focus alone.
    if (users.isEmpty()) {
        listviewUsers->hide();
        btnDeleteSelectedUser->hide();
        btnSetupNewUser->setText(QStringLiteral(" Set Up Your First Corvalon User "));
        return;
    }
    // Kept in step with the users: the date at each index belongs to the name at that index, and
    // the chosen index refers to the same order.
    QList<QDateTime> dates;
    for (const QString &user : users)
        dates << UserSetup::HistoryDate(user);
    m_runningBrowserUser = UserSetup::FindRunningBrowserUser();
    const int chosen = UserSetup::ChooseUserIndex(users, dates, QDateTime::currentDateTime(), m_runningBrowserUser);
    for (const QString &user : users)
        listviewUsers->addTopLevelItem(new QTreeWidgetItem(QStringList { user }));
    // topLevelItem answers null for an index outside the list, so an answer such as -1 simply
    // leaves no user selected.
    if (QTreeWidgetItem *item = listviewUsers->topLevelItem(chosen)) {
        listviewUsers->setCurrentItem(item);
        item->setSelected(true);
        listviewUsers->scrollToItem(item);
    }
    // Undoes the state of an empty list, which matters after the first user has been created.
    listviewUsers->show();
    btnDeleteSelectedUser->show();
    btnSetupNewUser->setText(QStringLiteral(" Set Up a New Corvalon User "));
}

QStringList TfrmCorvalSetupHelper::ListedUsers() const
{
    QStringList users;
    for (int i = 0; i < listviewUsers->topLevelItemCount(); ++i)
        users << listviewUsers->topLevelItem(i)->text(0);
    return users;
}

int TfrmCorvalSetupHelper::SelectedIndex() const
{
    const QList<QTreeWidgetItem *> selected = listviewUsers->selectedItems();
    // An empty selection gives -1, which callers have to tell apart from row 0.
    return selected.size() == 1 ? listviewUsers->indexOfTopLevelItem(selected.first()) : -1;
}

int TfrmCorvalSetupHelper::VisiblePage() const
{
    // isHidden tells whether the page itself was hidden, while isVisible would also be false
    // whenever the window is not shown. The third page is asked first because it counts as the
    // open one even if the second was left showing.
    if (!pnlUserSetup3rdPage->isHidden())
        return 3;
    if (!pnlUserSetup2ndPage->isHidden())
        return 2;
    return 1;
}

void TfrmCorvalSetupHelper::showPage(QWidget *page)
{
    page->setGeometry(0, kPageTop, kClientWidth, kClientHeight - kPageTop);
    page->show();
    // The page is a sibling of the first page's controls and has to lie above them to cover them.
    page->raise();
}

void TfrmCorvalSetupHelper::focusListIfVisible()
{
    if (!listviewUsers->isHidden())
        listviewUsers->setFocus();
}

void TfrmCorvalSetupHelper::timerFocusListViewTimer()
{
    // Stopped first, so the focus is moved once; a running timer would pull it back to the list
    // every 100 ms.
    timerFocusListView->stop();
    focusListIfVisible();
}

void TfrmCorvalSetupHelper::btnSetupNewUserClick()
{
    showPage(pnlUserSetup2ndPage);
    eUsername->setFocus();
}

void TfrmCorvalSetupHelper::btnPrev2ndPanelClick()
{
    pnlUserSetup2ndPage->hide();
    // This calls eUsernameChange, which returns at once for an empty field, so no message appears.
    // The page opens empty the next time.
    eUsername->clear();
    CheckForAndPopulateOrRepopulateUserListIfAny();
    focusListIfVisible();
}

void TfrmCorvalSetupHelper::btnCancel2ndPanelClick()
{
    btnPrev2ndPanelClick();
}

void TfrmCorvalSetupHelper::btnCreateAnotherAccount3rdPanelClick()
{
    pnlUserSetup3rdPage->hide();
    // The second page is hidden as well, so this leads back to the first page from either of the
    // others; RunScriptedActions relies on that.
    pnlUserSetup2ndPage->hide();
    CheckForAndPopulateOrRepopulateUserListIfAny();
    focusListIfVisible();
}

void TfrmCorvalSetupHelper::btnCloseFrom1stPanelClick()
{
    close();
}

void TfrmCorvalSetupHelper::btnQuit3rdPanelClick()
{
    close();
}

void TfrmCorvalSetupHelper::btnInfoClick()
{
    SimpleCorvalInfoMessage(QStringLiteral("\r\rPrivacy Notice:  Corval usernames are used only on your own computer "
                                           "and are never sent to Corvalon or anyone else over the Internet."));
}

// Checks the name after each change of the field. A bad character costs only the last edit, while
// any other problem empties the field. Blank text is let through, so the user can clear the field
// and start again without a message.
void TfrmCorvalSetupHelper::eUsernameChange()
{
    const QString text = eUsername->text();
    if (UserSetup::TrimmedName(text).isEmpty())
        return;
    const UserSetup::NameProblem problem = UserSetup::CheckTypedUserName(text);
    if (problem != UserSetup::NameProblem::None && problem != UserSetup::NameProblem::BadCharacter) {
        SimpleCorvalWarningMessage(UserSetup::NameProblemText(problem, text));
        eUsername->clear();
        return;
    }
    if (problem == UserSetup::NameProblem::BadCharacter) {
        SimpleCorvalWarningMessage(UserSetup::NameProblemText(problem, text));
        // Takes back the last edit, be it one key or a whole paste: if a refused character follows
        // "ab", "ab" remains. The undo changes the text, so this handler runs again inside the
        // call, this time on the restored text.
        eUsername->undo();
    }
    // Clear the field's undo history, so the next undo takes back one edit only.
    const int cursor = eUsername->cursorPosition();
    // setText is what empties the undo history. It also moves the cursor to the end, hence the
    // saved position, and the blocker keeps it from calling this handler again.
    const QSignalBlocker quiet(eUsername);
    eUsername->setText(eUsername->text());
    eUsername->setCursorPosition(cursor);
}

void TfrmCorvalSetupHelper::btnCreateAcct2ndPanelClick()
{
    QString name;
    {
        // Trimming changes the text and would otherwise start the typing check, which could show a
        // message of its own before the full check below.
        const QSignalBlocker quiet(eUsername);
        eUsername->setText(UserSetup::TrimmedName(eUsername->text()));
        name = eUsername->text();
    }
    // Every rule again on the name as it will be used: what reaches the disk is checked here,
    // not only while typing.
    const UserSetup::NameProblem problem = UserSetup::CheckNewUserName(name, m_installFolder);
    // The name stays in the field so that it can be corrected, and the page stays open.
    if (problem != UserSetup::NameProblem::None) {
        SimpleCorvalWarningMessage(UserSetup::NameProblemText(problem, name));
        eUsername->setFocus();
        return;
    }
    // After any answer but Yes the second page stays open with the name in place, and nothing has
    // been created yet.
    const int answer =
        MessageDlgCorval(QStringLiteral("Confirm New User Creation"),
                         QStringLiteral("\r\r  Create a new Corvalon user?\r\r     Username selected:     ") + name +
                             QStringLiteral("\r"),
                         kGlyphQuestion, kButtonsYesNo, 0);
    // Only Yes creates: closing the box is no consent.
    if (answer != kResultYes) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\r    Please make corrections and try again."));
        return;
    }

    UserSetup::CreateResult result;
    {
        // The scope ends before the result is reported, so the messages below appear with the
        // normal cursor.
        const BusyCursor busy;
        lblProgress->setText(QStringLiteral("Creating User ") + name + QStringLiteral("..."));
        pbProgress->setValue(0);
        lblProgress->show();
        pbProgress->show();
        // Creation runs on this thread and the event loop does not turn meanwhile, so the page is
        // painted at once, here and at each progress step.
        pnlUserSetup2ndPage->repaint();
        m_currentUserName = name;
        // An exception skips the assignment, so the result stays as it was constructed. The
        // messages below are chosen from it, and the page is tidied up in either case.
        try {
            result = UserSetup::CreateUser(name, m_installFolder, [this](int percent) {
                pbProgress->setValue(percent);
                pnlUserSetup2ndPage->repaint();
            });
        } catch (const std::exception &) { }
    }

    // There are three cases: made, tried without success, and not reached. The last leaves the
    // text empty, so the message says nothing about a shortcut.
    QString shortcutText;
    if (result.shortcutStepReached) {
        shortcutText = result.shortcutMade
            ? QStringLiteral("  A desktop shortcut was created for \"") + name + QStringLiteral("\".")
            : QStringLiteral("  (unable to create a desktop shortcut)  ");
    }
    if (result.completed) {
        SimpleCorvalInfoMessage(QStringLiteral("\rNew Corvalon User Created.\r\r") + shortcutText +
                                QStringLiteral("\r\r") +
                                QStringLiteral("(The new user can start Corvalon at once: choose the user when "
                                               "Corvalon starts.)"));
    } else {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rThere was a problem creating the user '") + name +
                                   QStringLiteral("'.\r\r(one of the user's folders could not be made)"));
    }

    // From here on success and failure take the same way: progress and name are reset, and the
    // third page opens even if the creation failed.
    lblProgress->hide();
    lblProgress->clear();
    pbProgress->setValue(0);
    pbProgress->hide();
    eUsername->clear();
    pnlUserSetup2ndPage->hide();
    showPage(pnlUserSetup3rdPage);
}

void TfrmCorvalSetupHelper::btnDeleteSelectedUserClick()
{
    const QList<QTreeWidgetItem *> selected = listviewUsers->selectedItems();
    // A hidden list means that there are no users. Both that and a missing selection end here,
    // before anything is asked or touched.
    if (listviewUsers->isHidden() || selected.size() != 1) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\r    Please click on a username above and try again."));
        return;
    }
    // The name is copied now, because the repopulation further down deletes the list items and the
    // last message still needs it.
    const QString name = UserSetup::TrimmedName(selected.first()->text(0));
    m_currentUserName = name;

    // Both confirmations go on only on Yes: closing the box is no consent to a deletion.
    if (MessageDlgCorval(QStringLiteral("Confirm User Deletion - Step 1"),
                         QStringLiteral("\r\r Warning: Deleting a Corval User cannot be undone!  \r\r     Corval User "
                                        "to be deleted:     ") +
                             name + QStringLiteral(" ") + QStringLiteral("\r\r") +
                             QStringLiteral(" Are you sure you wish to delete this user?") + QStringLiteral("\r"),
                         kGlyphWarning, kButtonsYesNo, 0) != kResultYes) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\r      No action taken."));
        return;
    }
    if (MessageDlgCorval(QStringLiteral("Confirm User Deletion - Step 2"),
                         QStringLiteral("\r\r Please re-confirm deletion of the following Corval User:\r\r          ") +
                             name + QStringLiteral("\r\r") +
                             QStringLiteral(" Proceed with deletion? (cannot be undone) ") + QStringLiteral("\r"),
                         kGlyphQuestion, kButtonsYesNo, 0) != kResultYes) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\r      No action taken."));
        return;
    }

    const QString programFolder = UserSetup::ProgramFolder(m_installFolder, name);
    {
        // The processes are stopped before the folder is moved, since a program still running
        // could go on using its files. An exception in either step is dropped here; the check of
        // the folder below decides what is reported.
        const BusyCursor busy;
        try {
            // Every running program of this user lies in its program folder; they end without
            // being asked to save.
            UserSetup::StopUserProcesses(programFolder);
            UserSetup::MoveFolderToRecycleBin(programFolder);
            QCoreApplication::processEvents();
        } catch (const std::exception &) { }
    }
    // Read again after a failure too, so the list follows what is really there instead of assuming
    // that the user is gone.
    CheckForAndPopulateOrRepopulateUserListIfAny();
    timerFocusListView->start();
    // Success is judged by the folder alone: if it still exists, for whatever reason, the user is
    // told that the deletion had a problem.
    if (QFileInfo::exists(programFolder)) {
        SimpleCorvalWarningMessage(
            QStringLiteral("\r\rThere was a problem deleting the user.\r\r(one of this user's files may be locked by a "
                           "running process)\r\rManual removal of this user's folder or a reboot may be required."));
    } else {
        SimpleCorvalInfoMessage(QStringLiteral("\r\r    Corval User '") + name + QStringLiteral("' has been deleted.") +
                                QStringLiteral("\r\r") +
                                QStringLiteral("         (user folder was moved to the Recycle Bin)"));
    }
}

// Inserts one character at a time, so eUsernameChange runs after each as it does for a person
// typing. Setting the whole name at once would check it only once, and one bad character would
// undo all of it.
void TfrmCorvalSetupHelper::typeName(const QString &name)
{
    for (const QChar c : name)
        eUsername->insert(QString(c));
}

void TfrmCorvalSetupHelper::RunScriptedActions(const QStringList &actions)
{
    for (const QString &action : actions) {
        // "create:guest" gives the verb "create" and the name "guest". Without a colon the index
        // is -1, for which left() returns the whole text, so the verb is the entire action and the
        // name is empty. Unknown verbs are passed over.
        const int colon = action.indexOf(QLatin1Char(':'));
        const QString verb = action.left(colon).trimmed();
        const QString name = colon < 0 ? QString() : action.mid(colon + 1);
        if (verb == QLatin1String("create")) {
            // An earlier action may have left another page open; each creation starts from the
            // first page.
            if (VisiblePage() != 1)
                btnCreateAnotherAccount3rdPanelClick();
            btnSetupNewUserClick();
            typeName(name);
            btnCreateAcct2ndPanelClick();
            // The third page means that the creation was carried out, well or badly. The second
            // means that the name was refused or the question not answered with Yes. Both ways
            // lead back to the first page for the next action.
            if (VisiblePage() == 3)
                btnCreateAnotherAccount3rdPanelClick();
            else if (VisiblePage() == 2)
                btnCancel2ndPanelClick();
        } else if (verb == QLatin1String("delete")) {
            // Filling the list preselects a user. Without this, a name that is not listed would
            // leave that user selected and offer the wrong one for deletion; now it ends in the
            // request to click on a username.
            listviewUsers->clearSelection();
            // Matches the whole name and its case, and blanks around the name in the script are
            // not trimmed.
            const QList<QTreeWidgetItem *> found = listviewUsers->findItems(name, Qt::MatchExactly);
            if (!found.isEmpty()) {
                listviewUsers->setCurrentItem(found.first());
                found.first()->setSelected(true);
            }
            btnDeleteSelectedUserClick();
        }
    }
}
