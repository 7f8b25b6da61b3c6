/*
 * Puts two dialogs on the tools menu, the cookie manager and the privacy cleanup, and does the
 * clearing behind them. Browser data goes through the web profile or, when it can be started, an
 * outside helper program; the program's own data goes item by item, emptying list boxes and
 * deleting the files that FilesOfItem names. The cleanup dialog receives this module, so its
 * requests come back to the methods here. The feature modules and the profile may be absent, in
 * which case the step that needs them is skipped.
 */
#include "privacymodule.h"

#include "downloads/downloadform.h"
#include "downloads/downloadsmodule.h"
#include "favourites/favouritesmodule.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/mastertimerport.h"
#include "foundation/startupglobals.h"
#include "foundation/windowsearch.h"
#include "groups/groupsmodule.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationmodule.h"
#include "platform/modalseam.h"
#include "platform/processes.h"
#include "platform/webprofile.h"
#include "protection/cookiemanager.h"
#include "protection/cookierules.h"
#include "protection/quickclean.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QWebEngineProfile>

using namespace PrivacyRules;

// The window and the session history are kept as references, so both must outlive the module;
// clearing the history here clears the window's own list.
TPrivacyModule::TPrivacyModule(TWindowHost &window, QStringList &sessionHistory, TPeer<TMasterTimerPort> masterTimer,
                               TPeer<TFavouritesModule> favourites, TPeer<TGroupsModule> groups,
                               TPeer<TDownloadsModule> downloads, TPeer<TNavigationModule> navigation,
                               TPeer<TFloatingPanelsPort> floatingPanels)
    : Window(window)
    , slistSessionHistory(sessionHistory)
    , MasterTimer(std::move(masterTimer))
    , Favourites(std::move(favourites))
    , Groups(std::move(groups))
    , Downloads(std::move(downloads))
    , Navigation(std::move(navigation))
    , FloatingPanels(std::move(floatingPanels))
{ }

TPrivacyModule::~TPrivacyModule() = default;

void TPrivacyModule::BuildToolsEntries(QMenu *popupTools)
{
    // Without a menu nothing is built and both action pointers stay null.
    if (!popupTools)
        return;
    // At the end of the menu, after a divider of their own.
    popupTools->addSeparator()->setObjectName(QStringLiteral("menuDividerPrivacy"));
    CookieManager1 = popupTools->addAction(QStringLiteral(" Cookie Manager..."));
    CookieManager1->setObjectName(QStringLiteral("CookieManager1"));
    QuickPrivacyCleanup1 = popupTools->addAction(QStringLiteral(" Privacy Cleanup..."));
    QuickPrivacyCleanup1->setObjectName(QStringLiteral("QuickPrivacyCleanup1"));
    // The menu is the context object, so the connections end with it. The lambdas hold a bare
    // this, so the module must still exist whenever an entry can be clicked.
    QObject::connect(CookieManager1, &QAction::triggered, popupTools, [this] { CookieManager1Click(); });
    QObject::connect(QuickPrivacyCleanup1, &QAction::triggered, popupTools, [this] { QuickPrivacyCleanup1Click(); });
}

TWebProfile *TPrivacyModule::Profile() const
{
    // Fetched anew on each call and possibly null, so callers test it before use.
    return TWebProfile::instance();
}

void TPrivacyModule::ShowCookieManager(QWidget *parent)
{
    TWebProfile *profile = Profile();
    if (!profile)
        return;
    // The path is the same one DeleteAllCookiesButExempted reads; change both together, or the
    // dialog and the cleanup will use different exemption lists.
    TfrmCookieMgr form(parent, *profile, sUserKvdatDir + CookieRules::kExemptedListFile, sUserName);
    ModalRequest request;
    request.kind = QStringLiteral("form");
    request.title = form.windowTitle();
    ModalSeam::runDialog(form, request, QDialog::Rejected);
}

void TPrivacyModule::CookieManager1Click()
{
    if (FloatingPanels)
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    // The flag is set here and not in ShowCookieManager, so a caller that already has a dialog of
    // its own up keeps its flag when the manager closes.
    bOwnDialogShowing = true;
    ShowCookieManager(&Window.Window());
    bOwnDialogShowing = false;
}

void TPrivacyModule::QuickPrivacyCleanup1Click()
{
    if (FloatingPanels)
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    bOwnDialogShowing = true;
    {
        // The inner block destroys the form before the flag is cleared below.
        TfrmQuickClean form(&Window.Window(), *this);
        ModalRequest request;
        request.kind = QStringLiteral("form");
        request.title = form.windowTitle();
        ModalSeam::runDialog(form, request, QDialog::Rejected);
    }
    bOwnDialogShowing = false;
}

int TPrivacyModule::EngineVersion() const
{
    // The engine is of the current line; a version class read from a page says the same.
    const int version = MasterTimer ? MasterTimer->state.iIEVersion : 0;
    // Zero stands for no timer or no version read yet: 0 gives 7, while a stored 6 is returned as
    // 6.
    return version == 0 ? 7 : version;
}

bool TPrivacyModule::OtherWindowOfUserOpen() const
{
    return FoundAPrimaryWindowInMemoryForThisUser();
}

QString TPrivacyModule::HelperProgramPath()
{
    // An empty program folder must give an empty path, because QDir would otherwise resolve the
    // name against the current directory.
    return sExeDir.isEmpty() ? QString() : QDir(sExeDir).filePath(kHelperProgram);
}

// FALSE is not a failure: it is returned both when the letters hold no job and when the clearing
// was done here.
bool TPrivacyModule::ClearEngineItems(const QString &letters)
{
    if (!AnyHelperJob(letters))
        return false;
    const QString helper = HelperProgramPath();
    const QFileInfo info(helper);
    if (!helper.isEmpty() && info.isFile() && info.isExecutable()) {
        // Started with its one argument as it stands; the window does not wait for it.
        const bool started = GuardedTimerStep(
            [&] { return Processes::started(Processes::startProgram(helper, { HelperArgument(letters) })); });
        // Only a reported start skips the local clearing; a missing, non-executable or unstartable
        // helper falls through to the profile's calls.
        if (started)
            return true;
    }
    ClearEngineItemsHere(letters);
    return false;
}

void TPrivacyModule::ClearEngineItemsHere(const QString &letters)
{
    // The letters are read by position, up to index 4, so a short string is refused whole: six
    // letters clear nothing, even with a "Y" among them.
    if (letters.size() < 7)
        return;
    // No outside program: the profile's own calls do the same jobs. The engine keeps no form
    // data or passwords, so "F" and "P" have nothing to clear.
    TWebProfile *profile = Profile();
    if (!profile || !profile->engineProfile())
        return;
    QWebEngineProfile *engine = profile->engineProfile();
    // "Y" or "Z" counts at any position and switches on every job below, whatever the other
    // letters are.
    const bool everything = letters.contains(QLatin1Char('Y')) || letters.contains(QLatin1Char('Z'));
    if (everything || letters.at(0) == QLatin1Char('C'))
        GuardedStep([&] { engine->clearHttpCache(); });
    if (everything || letters.at(1) == QLatin1Char('H'))
        GuardedStep([&] { engine->clearAllVisitedLinks(); });
    // The same letter means different things by place: "C" at index 0 clears the cache, at index 4
    // the cookies.
    if (everything || letters.at(4) == QLatin1Char('C'))
        GuardedStep([&] { profile->deleteAllCookies(); });
    if (everything) {
        // The sites' stored data, only inside the profile's own storage folder.
        const QString storage = profile->storagePath();
        for (const QString &folder : SiteDataFolders(storage))
            GuardedStep([&] { RemoveFolderInside(folder, storage); });
    }
}

void TPrivacyModule::DeleteErrorLog()
{
    // Picks the log out of the files every cleanup deletes, so its path is defined in one place.
    GuardedStep(
        [&] { DeleteFiles(FilesOfItem(ProgramItem::Always, UserFolders()).filter(QStringLiteral("/error.log"))); });
}

void TPrivacyModule::ClearEngineCacheHistoryAndCookies()
{
    TWebProfile *profile = Profile();
    if (!profile || !profile->engineProfile())
        return;
    GuardedStep([&] { profile->engineProfile()->clearAllVisitedLinks(); });
    GuardedStep([&] { profile->engineProfile()->clearHttpCache(); });
    GuardedStep([&] { profile->deleteAllCookies(); });
}

void TPrivacyModule::DeleteAllCookiesButExempted()
{
    TWebProfile *profile = Profile();
    if (!profile)
        return;
    const QStringList exempted = CookieRules::ReadExemptedList(sUserKvdatDir + CookieRules::kExemptedListFile);
    // Exemption is decided per entry by its source name, so the cookies grouped under one entry
    // are kept or deleted together.
    for (const CookieRules::TCookieEntry &entry : CookieRules::GroupCookieEntries(profile->cookies(), sUserName)) {
        if (CookieRules::IsExempted(entry.sSourceName, exempted))
            continue;
        for (const QNetworkCookie &cookie : entry.Cookies)
            GuardedStep([&] { profile->deleteCookie(cookie); });
    }
}

TUserFolders TPrivacyModule::UserFolders()
{
    // The paths are matched by position, so their order must follow that of TUserFolders.
    return TUserFolders { sUserKvdatDir, sUserTempDir, sUserSiteIcoDir, sUserThbDir };
}

void TPrivacyModule::CleanProgramItems(const QList<ProgramItem> &items)
{
    for (const ProgramItem item : items)
        GuardedStep([&] { CleanProgramItem(item); });
    // Runs after the chosen items, and also when the list is empty.
    GuardedStep([&] { DeleteFiles(FilesOfItem(ProgramItem::Always, UserFolders())); });
}

void TPrivacyModule::EmptyProgramTempFolders()
{
    GuardedStep([&] { EmptyOwnTempFolder(sUserTempDir); });
}

namespace {

void clearList(QListWidget *list)
{
    // The boxes stay null until the window fills Controls.
    if (list)
        list->clear();
}

} // namespace

void TPrivacyModule::CleanProgramItem(ProgramItem item)
{
    const TUserFolders folders = UserFolders();
    // The history lists are read on a thread at start: they are in their boxes before these go,
    // so no line comes back from a load still under way.
    const bool historyList = item == ProgramItem::Chrono || item == ProgramItem::Visited || item == ProgramItem::Typed;
    if (historyList && Favourites)
        Favourites->WaitForHistoryLists();
    switch (item) {
    case ProgramItem::Chrono:
        clearList(Controls.GFXHistListBackFwd);
        slistSessionHistory.clear();
        clearList(Controls.GFXHistList);
        clearList(Controls.GFXListBoxChrono);
        break;
    case ProgramItem::Visited:
        clearList(Controls.GFXListBoxVisited);
        break;
    case ProgramItem::Typed:
        clearList(Controls.GFXListBoxTyped);
        break;
    case ProgramItem::SearchCrit:
        // The files go first, then the search box and the page search are reset. The return skips
        // the shared deletion at the end, which has already been done here.
        DeleteFiles(FilesOfItem(item, folders));
        if (Favourites)
            GuardedStep([&] { Favourites->InitializeBuiltInSearchCombo(); });
        if (Navigation)
            GuardedStep([&] { Navigation->ResetRecurringPageTextFindAndOrHighlightStuff(); });
        return;
    case ProgramItem::TempGraphics:
        if (Favourites)
            GuardedStep([&] { Favourites->ResetVisHistButtonsAndVars(); });
        break;
    case ProgramItem::UndoList:
        break;
    case ProgramItem::SessionAutosaves:
        // Deleted before the list view is loaded again, so that the reload finds the files already
        // gone.
        DeleteFiles(FilesOfItem(item, folders));
        if (Groups)
            GuardedStep([&] { Groups->LoadExistingQGroupsIntoListView(false); });
        return;
    case ProgramItem::DownloadMgrHistory:
        if (Downloads) {
            // An empty form skips the cleanup click but still has its in-progress list file
            // deleted below.
            if (TDownloadForm *form = Downloads->Form(); form && form->RowCount() > 0) {
                form->bSilentDownloadCleanup = true;
                GuardedStep([&] { form->btnCleanupClick(form->btnCleanup); });
                form->bSilentDownloadCleanup = false;
            }
            // The form is asked for again, since the click above may have changed what the module
            // returns.
            if (TDownloadForm *form = Downloads->Form())
                form->InProgressList.DeleteFile();
        }
        break;
    case ProgramItem::Always:
        break;
    }
    // Reached by the cases that break, so their lists and buttons are reset before their files are
    // deleted.
    DeleteFiles(FilesOfItem(item, folders));
}
