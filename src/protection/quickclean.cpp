/*
 * Builds and runs the privacy cleanup dialog: it gathers the user's ticks, asks for confirmation
 * and hands the chosen work to the privacy module, which does the actual deleting. The constructor
 * creates the widgets with their starting ticks and hides what the installed engine version does
 * not offer. A click on the checked-items button turns the boxes into one options value, which is
 * then translated into a letter string for the engine's items and a set for the program's own; the
 * other cleanup buttons ignore the boxes. A half-second timer keeps the dialog raised while it is
 * visible, so the code that opens another window from here stops it first. Each cleanup holds a
 * wait cursor in an inner block that ends before the closing message appears.
 */
#include "quickclean.h"

#include "foundation/messagedlg.h"
#include "protection/privacymodule.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace PrivacyRules;

namespace {

// Scope guard for the wait cursor. Qt keeps override cursors on a stack, so each set needs exactly
// one restore; the destructor gives it on every way out of the block, early returns included.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore a second time in its destructor and pop a cursor that it had not
    // pushed, hence no copying.
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// The result of the message box that Confirm takes as agreement; any other value counts as a
// refusal.
constexpr int kAnswerYes = 6;

// Both texts are converted with QString::fromLatin1, so they must stay within Latin-1: a character
// stored as several UTF-8 bytes would show as several wrong ones.
const char *const kRefusal =
    "\r\rPlease close all other Corvalon windows belonging to this Corvalon user (popup windows, download manager "
    "windows, and separate main browser windows) and try again.\r\rIf you still receive this message after closing "
    "those visible windows you may need to reboot your computer before trying again.";
const char *const kFinished =
    "\r\rAll requested cleanup tasks have been initiated.\r\r(Most or all cleanup tasks are complete - any remaining "
    "cleanup progress dialogs will close shortly.  You may now exit Corval or continue browsing.)";

} // namespace

// Keeps only a reference to the privacy module, so the module must outlive the dialog. The widgets
// are created as children of the dialog and Qt deletes them with it. Visibility is settled last,
// once all the widgets exist.
TfrmQuickClean::TfrmQuickClean(QWidget *parent, TPrivacyModule &privacy)
    : QDialog(parent)
    , Privacy(privacy)
{
    setObjectName(QStringLiteral("TfrmQuickClean"));
    setWindowTitle(QStringLiteral("Corvalon Privacy Cleanup"));
    // The object name repeats the member's name, which lets the widget be found by name or
    // addressed in a style sheet.
    auto box = [this](const char *name, const QString &caption, bool ticked) {
        auto *b = new QCheckBox(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setChecked(ticked);
        return b;
    };
    // Radio buttons exclude one another when they share a parent. These start as children of the
    // dialog and move together into the shared group box when its layout takes them, so the three
    // stay one exclusive group.
    auto radio = [this](const char *name, const QString &caption, bool chosen) {
        auto *b = new QRadioButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setChecked(chosen);
        return b;
    };
    // In a QDialog push buttons are auto-default unless told otherwise, and Enter could then press
    // one of them. Switching this off keeps a stray Enter from starting a cleanup.
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cbxClearIECacheFiles =
        box("cbxClearIECacheFiles",
            QStringLiteral(" Temporary Internet Files  (cached web pages, images, media, etc.)"), true);
    cbxClearIEHistory =
        box("cbxClearIEHistory",
            QStringLiteral(" IE History   (list of sites you've visited in Corval and Internet Explorer)"), true);
    cbxClearIEFormData = box("cbxClearIEFormData",
                             QStringLiteral(" Autocomplete Form Data   (information you've typed into forms in Corval "
                                            "and Internet Explorer)"),
                             false);
    cbxClearIEPasswords = box("cbxClearIEPasswords",
                              QStringLiteral(" Autocomplete Passwords   (passwords you've asked Corval or Internet "
                                             "Explorer to remember)"),
                              false);
    lblIE6AutocompleteVerbg = new QLabel(QStringLiteral("(Autocomplete Form Data and Autocomplete Passwords must be "
                                                        "cleared manually in IE6 using the Internet Options dialog)"),
                                         this);
    rbuttClearAllCookies = radio("rbuttClearAllCookies",
                                 QStringLiteral(" Clear all cookies   (clearing cookies may reset session-to-session "
                                                "website settings including those that keep you logged in)"),
                                 false);
    rbuttClearAllButExemptedCookies =
        radio("rbuttClearAllButExemptedCookies",
              QStringLiteral(" Clear all cookies except for those in my Corval exempted list   (manage exempted "
                             "domains using Corval's Cookie Manager)"),
              false);
    // Starts chosen, so exactly one cookie choice is set from the beginning and cookies are left
    // alone until the user picks another.
    rbuttClearNoCookies = radio("rbuttClearNoCookies", QStringLiteral(" Don't clear any cookies"), true);
    cbxClearCVNChrono = box("cbxClearCVNChrono",
                            QStringLiteral(" Corval 'Chrono' (chonological) History + Corval Session Consolidated "
                                           "History"),
                            true);
    cbxClearCVNVisited = box("cbxClearCVNVisited", QStringLiteral(" Corval 'Visited' History"), true);
    cbxClearCVNTyped = box("cbxClearCVNTyped", QStringLiteral(" Corval 'Typed' History"), false);
    cbxClearCVNTempGraphics = box("cbxClearCVNTempGraphics",
                                  QStringLiteral(" Corval Visual History and Link Preview Thumbnail Graphics (if any) "
                                                 "and Temporary Website Icons"),
                                  true);
    cbxClearCVNSearchCrit =
        box("cbxClearCVNSearchCrit",
            QStringLiteral(" Corval Search Criteria Entries   (in 'Search Shelf' drop-down list)"), false);
    cbxClearCVNUndoListItems = box("cbxClearCVNUndoListItems",
                                   QStringLiteral(" Corval 'Undo List' items   (this removes items like deleted "
                                                  "QuickGroups, closed tabs, etc. normally available for 'Undo' "
                                                  "recovery)"),
                                   true);
    cbxClearCVNDownloadMgrHistory = box("cbxClearCVNDownloadMgrHistory",
                                        QStringLiteral(" Corval Download Manager History and Pending Download Items   "
                                                       "(warning: will remove any downloading files currently in "
                                                       "progress)"),
                                        false);
    cbxClearCVNSessionAutosaveQGs =
        box("cbxClearCVNSessionAutosaveQGs", QStringLiteral(" Corval Session Autosave QuickGroups"), true);
    cbxClearWindowsTempDirs = box("cbxClearWindowsTempDirs",
                                  QStringLiteral(" Clear Corval's own temporary folder ('kvdat/temp' in the user's data "
                                                 "folder)"),
                                  false);
    cbxClearWindowsTempDirs->setToolTip(QStringLiteral(
        "Corval keeps the temporary data of pages, previews and downloads in this folder"));

    btnCleanCheckedOnly = button("btnCleanCheckedOnly", QStringLiteral(" Clean Up All Checked Items "));
    btnDeleteAllIEItems = button("btnDeleteAllIEItems", QStringLiteral(" Clean Up All Internet Explorer Items... "));
    btnDeleteAllIEItemsExceptAddOn =
        button("btnDeleteAllIEItemsExceptAddOn",
               QStringLiteral(" Clean Up All Internet Explorer Items Except Browser Add-ons Data and Windows Temp "
                              "Dirs... "));
    btnDeleteAllCorvalItems = button("btnDeleteAllCorvalItems", QStringLiteral(" Clean Up All Corval Items... "));
    btnShowCookieManager = button("btnShowCookieManager", QStringLiteral(" Cookie Manager... "));
    btnCheckAll = button("btnCheckAll", QStringLiteral(" Check Default Items "));
    btnCheckAll->setToolTip(
        QStringLiteral("(click to check those items most directly related to your browsing history)"));
    btnUncheckAll = button("btnUncheckAll", QStringLiteral(" Uncheck All "));
    btnCancel = button("btnCancel", QStringLiteral(" Done "));
    // Only prepared here: showEvent starts it and hideEvent stops it, so it does not tick for a
    // dialog that has not been shown.
    timerBringToFront = new QTimer(this);
    timerBringToFront->setInterval(500);

    auto *shared = new QGroupBox(
        QStringLiteral("History, Cache, and Other Temporary Data Items Shared by Corval and Internet Explorer"), this);
    auto *sharedLayout = new QVBoxLayout(shared);
    // The element type is spelled out because the list mixes check boxes with a label, and the
    // compiler cannot deduce a common type from different pointer types. Adding a widget to this
    // layout also makes it a child of the group box.
    for (QWidget *w : std::initializer_list<QWidget *> { cbxClearIECacheFiles, cbxClearIEHistory, cbxClearIEFormData,
                                                         cbxClearIEPasswords, lblIE6AutocompleteVerbg })
        sharedLayout->addWidget(w);
    sharedLayout->addWidget(new QLabel(QStringLiteral("Cookie Cleanup Options  (select one)  -"), shared));
    for (QWidget *w : std::initializer_list<QWidget *> { rbuttClearAllCookies, rbuttClearAllButExemptedCookies,
                                                         rbuttClearNoCookies, cbxClearWindowsTempDirs })
        sharedLayout->addWidget(w);
    auto *own = new QGroupBox(QStringLiteral("History and Cache Items Used Only by Corval"), this);
    auto *ownLayout = new QVBoxLayout(own);
    for (QWidget *w : std::initializer_list<QWidget *> {
             cbxClearCVNChrono, cbxClearCVNVisited, cbxClearCVNTyped, cbxClearCVNTempGraphics, cbxClearCVNSearchCrit,
             cbxClearCVNUndoListItems, cbxClearCVNDownloadMgrHistory, cbxClearCVNSessionAutosaveQGs })
        ownLayout->addWidget(w);
    auto *note = new QLabel(QStringLiteral("(Individual tab histories for currently open tabs will NOT be cleared "
                                           "during this process. They will be cleared when they are closed (or when "
                                           "you exit Corval)"),
                            own);
    note->setWordWrap(true);
    // Two lines of room: the fixed-size window is laid out before the label knows its width.
    note->setMinimumHeight(note->fontMetrics().lineSpacing() * 2 + 4);
    ownLayout->addWidget(note);
    // This row and the two layouts after it are created without a parent. The addLayout calls
    // below pass them on to the dialog's main layout, which then owns them and gives their widgets
    // the right parent.
    auto *checks = new QHBoxLayout;
    checks->addWidget(btnCheckAll);
    checks->addWidget(btnUncheckAll);
    checks->addStretch();
    checks->addWidget(btnShowCookieManager);
    auto *actions = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *> { btnCleanCheckedOnly, btnDeleteAllIEItems,
                                                         btnDeleteAllIEItemsExceptAddOn, btnDeleteAllCorvalItems })
        actions->addWidget(w);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(actions);
    bottom->addStretch();
    bottom->addWidget(btnCancel, 0, Qt::AlignBottom);
    auto *all = new QVBoxLayout(this);
    all->addWidget(shared);
    all->addWidget(own);
    all->addLayout(checks);
    all->addLayout(bottom);

    // Passing the dialog as the context object ties each connection to its lifetime, so no lambda
    // runs with a dangling pointer after the dialog is gone.
    connect(btnCleanCheckedOnly, &QPushButton::clicked, this, [this] { btnCleanCheckedOnlyClick(); });
    connect(btnDeleteAllIEItems, &QPushButton::clicked, this, [this] { btnDeleteAllIEItemsClick(); });
    connect(btnDeleteAllIEItemsExceptAddOn, &QPushButton::clicked, this,
            [this] { btnDeleteAllIEItemsExceptAddOnClick(); });
    connect(btnDeleteAllCorvalItems, &QPushButton::clicked, this, [this] { btnDeleteAllCorvalItemsClick(); });
    connect(btnShowCookieManager, &QPushButton::clicked, this, [this] { btnShowCookieManagerClick(); });
    connect(btnCheckAll, &QPushButton::clicked, this, [this] { btnCheckAllClick(); });
    connect(btnUncheckAll, &QPushButton::clicked, this, [this] { btnUncheckAllClick(); });
    // Closing this way undoes nothing: cleanups run as soon as they are confirmed. The dialog has
    // no accepting path here, so its result code does not tell whether anything was cleaned.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Raises the dialog only while this application is the active one; otherwise it would keep
    // pushing itself in front of other programs the user is working in.
    connect(timerBringToFront, &QTimer::timeout, this, [this] {
        if (QApplication::applicationState() == Qt::ApplicationActive && isVisible())
            raise();
    });

    // The newer engine offers the autocomplete items and the cleanup without the add-ons' data.
    const bool newer = Newer();
    // Hiding a box does not clear its tick, which is why Options tests the engine version again
    // for the two autocomplete items.
    btnDeleteAllIEItemsExceptAddOn->setVisible(newer);
    cbxClearIEFormData->setVisible(newer);
    cbxClearIEPasswords->setVisible(newer);
    lblIE6AutocompleteVerbg->setVisible(!newer);
}

// The dividing line for the whole dialog: version 6 gives false and 7 or higher gives true. It
// decides which widgets show, which options count and which module calls a cleanup makes.
bool TfrmQuickClean::Newer() const
{
    return Privacy.EngineVersion() >= 7;
}

// Focus goes to the Done button so that a Space pressed right after opening closes the dialog
// instead of starting a cleanup or flipping a tick.
void TfrmQuickClean::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    timerBringToFront->start();
    btnCancel->setFocus();
}

void TfrmQuickClean::hideEvent(QHideEvent *event)
{
    timerBringToFront->stop();
    QDialog::hideEvent(event);
}

// Returns a copy of the current choices, so later changes to the boxes do not affect a cleanup
// already working from it.
TCleanupOptions TfrmQuickClean::Options() const
{
    TCleanupOptions o;
    const bool newer = Newer();
    o.bIECacheFiles = cbxClearIECacheFiles->isChecked();
    o.bIEHistory = cbxClearIEHistory->isChecked();
    // Form data and passwords need both the tick and the newer engine. With version 6 a box ticked
    // by code while hidden still yields false here.
    o.bIEFormData = newer && cbxClearIEFormData->isChecked();
    o.bIEPasswords = newer && cbxClearIEPasswords->isChecked();
    // The two clearing choices are tested in turn, and anything else falls through to None, so an
    // unset group would leave the cookies alone.
    o.Cookies = rbuttClearAllCookies->isChecked()      ? CookieChoice::All
        : rbuttClearAllButExemptedCookies->isChecked() ? CookieChoice::AllButExempted
                                                       : CookieChoice::None;
    o.bCVNChrono = cbxClearCVNChrono->isChecked();
    o.bCVNVisited = cbxClearCVNVisited->isChecked();
    o.bCVNTyped = cbxClearCVNTyped->isChecked();
    o.bCVNTempGraphics = cbxClearCVNTempGraphics->isChecked();
    o.bCVNSearchCrit = cbxClearCVNSearchCrit->isChecked();
    o.bCVNUndoListItems = cbxClearCVNUndoListItems->isChecked();
    o.bCVNDownloadMgrHistory = cbxClearCVNDownloadMgrHistory->isChecked();
    o.bCVNSessionAutosaveQGs = cbxClearCVNSessionAutosaveQGs->isChecked();
    o.bWindowsTempDirs = cbxClearWindowsTempDirs->isChecked();
    return o;
}

// Shows an OK box with the raise timer paused. The earlier timer state is remembered because this
// may be called while the timer is not running, and it should not be started as a side effect.
void TfrmQuickClean::Inform(const QString &text)
{
    // The window's own boxes stay above it: its bring-to-front timer waits meanwhile.
    const bool running = timerBringToFront->isActive();
    timerBringToFront->stop();
    MessageDlgCorval(QStringLiteral("Information"), text, kGlyphInformation, kButtonsOK, 0,
                     TfrmMessageDlg::Variant::MainWindow);
    if (running)
        timerBringToFront->start();
}

// Asks a yes/no question with the same timer pause as Inform. Only the value 6 gives true, so a
// box that ends with any other result leaves everything untouched.
bool TfrmQuickClean::Confirm(const QString &question)
{
    const bool running = timerBringToFront->isActive();
    timerBringToFront->stop();
    const int answer = MessageDlgCorval(QStringLiteral("Confirm"), question, kGlyphQuestion, kButtonsYesNo, 0,
                                        TfrmMessageDlg::Variant::MainWindow);
    if (running)
        timerBringToFront->start();
    return answer == kAnswerYes;
}

// Called after the wait cursor is gone. The text speaks of tasks initiated, not completed, since
// cleanup progress dialogs may still be open at this point.
void TfrmQuickClean::ShowFinished()
{
    if (QWidget *top = window())
        top->activateWindow();
    Inform(QString::fromLatin1(kFinished));
}

// True means the user has already been told and the caller must stop. The program's own items are
// the ones guarded this way; cleanups of engine items alone do not ask.
bool TfrmQuickClean::RefusedForOtherWindows()
{
    if (!Privacy.OtherWindowOfUserOpen())
        return false;
    Inform(QString::fromLatin1(kRefusal));
    return true;
}

// Cleans what is ticked, in a fixed order: engine items, then the program's own items, then the
// temporary folders. It closes the dialog on refusal and after finishing, but a "No" to the
// question leaves it open with the ticks as they were.
void TfrmQuickClean::btnCleanCheckedOnlyClick()
{
    // One snapshot serves the window test, the older-engine branch and every later step, so they
    // all act on the same choices.
    const TCleanupOptions options = Options();
    // The test for other windows, and its message, is skipped when AnyProgramItem reports nothing;
    // with only the cache ticked, for example, other open windows need not block the cleanup.
    if (options.AnyProgramItem() && RefusedForOtherWindows()) {
        reject();
        return;
    }
    if (!Confirm(QStringLiteral("\r\r        Clean up all checked items?\r\r              (cannot be undone)\r")))
        return;
    {
        BusyCursor busy;
        const bool newer = Newer();
        if (!newer) {
            // The older engine's way: the window clears these itself.
            TCleanupOptions here;
            // Only cache, history and cookies are copied; the other fields keep their defaults, so
            // this call cannot pick up anything else that was ticked.
            here.bIECacheFiles = options.bIECacheFiles;
            here.bIEHistory = options.bIEHistory;
            here.Cookies = options.Cookies;
            // The fixed 7 makes HelperLetters build the string by the rules for version 7,
            // although this branch runs only below 7. The call further down passes the real
            // version instead.
            Privacy.ClearEngineItemsHere(HelperLetters(here, 7));
        }
        // Sparing the exempted cookies is a call of its own, made for both engine generations and
        // separate from the letter string.
        if (options.Cookies == CookieChoice::AllButExempted)
            Privacy.DeleteAllCookiesButExempted();
        // Built with the real engine version. The string is tested first, so ClearEngineItems is
        // not called when it holds no job.
        const QString letters = HelperLetters(options, Privacy.EngineVersion());
        if (AnyHelperJob(letters))
            Privacy.ClearEngineItems(letters);
        // Called even when no program item is ticked; the set made from the options decides what
        // is done.
        Privacy.CleanProgramItems(TickedProgramItems(options));
        // The temporary folders depend on their own box alone and come last, after the other
        // cleanups have been called.
        if (options.bWindowsTempDirs)
            Privacy.EmptyProgramTempFolders();
    }
    // The block above has ended, so the normal cursor is back before this message waits for the
    // user. Unlike the three bulk cleanups, this one then closes the dialog.
    ShowFinished();
    reject();
}

// Clears the engine's side whatever the boxes say, with a different question and module call for
// each engine generation. The dialog stays open afterwards, so further cleanups can follow.
void TfrmQuickClean::btnDeleteAllIEItemsClick()
{
    const bool newer = Newer();
    const QString question = newer
        ? QStringLiteral("\r\rClean up all Internet Explorer items including data and settings associated with "
                         "browser add-ons?\r\r   (ignores checked/unchecked items, cannot be undone)\r")
        : QStringLiteral("\r\rClean up allL Internet Explorer history and cache items?\r\r   (ignores "
                         "checked/unchecked items, cannot be undone)\r");
    if (!Confirm(question))
        return;
    {
        BusyCursor busy;
        // The string is given directly instead of coming from HelperLetters, which is how the
        // ticks are left out of account.
        if (newer)
            Privacy.ClearEngineItems(QStringLiteral("xxxxxxZ"));
        else
            Privacy.ClearEngineCacheHistoryAndCookies();
        // These two steps run for both engine generations. The temporary folders are emptied here
        // even if their box is not ticked.
        Privacy.DeleteErrorLog();
        Privacy.EmptyProgramTempFolders();
    }
    ShowFinished();
}

// Differs from the full engine cleanup in the string it passes and in leaving the temporary
// folders alone. Its button is hidden with the older engine, but the method is public, so a direct
// call still finds a branch for that case.
void TfrmQuickClean::btnDeleteAllIEItemsExceptAddOnClick()
{
    if (!Confirm(QStringLiteral("\r\rClean up all Internet Explorer items except data and settings associated with "
                                "browser add-ons?\r\r   (ignores checked/unchecked items, cannot be undone)\r")))
        return;
    {
        BusyCursor busy;
        if (Newer())
            Privacy.ClearEngineItems(QStringLiteral("xxxxxYx"));
        else
            Privacy.ClearEngineCacheHistoryAndCookies();
        Privacy.DeleteErrorLog();
    }
    ShowFinished();
}

// Looks for other windows before asking, so the user is not made to confirm something that will
// then be refused. A refusal leaves the dialog open, unlike in the checked-items cleanup.
void TfrmQuickClean::btnDeleteAllCorvalItemsClick()
{
    if (RefusedForOtherWindows())
        return;
    if (!Confirm(QStringLiteral("\r\rClean up all Corval history and cache items?\r\r   (ignores checked/unchecked "
                                "items, cannot be undone)\r")))
        return;
    {
        BusyCursor busy;
        // Takes the complete set of program items in place of the ticked one; the rest of the work
        // is the same module call that the checked-items cleanup makes.
        Privacy.CleanProgramItems(AllProgramItems());
    }
    ShowFinished();
}

// The timer is paused so that this dialog does not raise itself over the cookie manager during the
// call. It is restarted without looking at its former state, which fits a call from a button on
// the visible dialog.
void TfrmQuickClean::btnShowCookieManagerClick()
{
    timerBringToFront->stop();
    Privacy.ShowCookieManager(this);
    timerBringToFront->start();
}

// Also the first step of btnCheckAllClick, so a change here alters the default selection too. The
// autocomplete boxes are cleared even when the engine version hides them.
void TfrmQuickClean::btnUncheckAllClick()
{
    for (QCheckBox *b :
         { cbxClearIECacheFiles, cbxClearIEHistory, cbxClearIEFormData, cbxClearIEPasswords, cbxClearCVNChrono,
           cbxClearCVNVisited, cbxClearCVNTyped, cbxClearCVNTempGraphics, cbxClearCVNSearchCrit,
           cbxClearCVNUndoListItems, cbxClearCVNDownloadMgrHistory, cbxClearCVNSessionAutosaveQGs })
        b->setChecked(false);
    // Qt does not let the chosen button of an exclusive group be unchecked, so the cookie choice
    // is reset by choosing the harmless one instead.
    rbuttClearNoCookies->setChecked(true);
}

// Sets a fixed selection rather than adding to the present one. Clearing first matters: a ticked
// "Typed" history or passwords box, neither of which is in the list below, ends up unticked.
void TfrmQuickClean::btnCheckAllClick()
{
    btnUncheckAllClick();
    for (QCheckBox *b :
         { cbxClearIECacheFiles, cbxClearIEHistory, cbxClearCVNChrono, cbxClearCVNVisited, cbxClearCVNTempGraphics,
           cbxClearCVNUndoListItems, cbxClearCVNDownloadMgrHistory, cbxClearCVNSessionAutosaveQGs })
        b->setChecked(true);
    rbuttClearNoCookies->setChecked(true);
}
