// The site-icon operations of the main window: starting a tab's icon fetch, putting the
// fetched or a cached icon on the tab, the icon list, and the update check that follows a fetch.
#include "favourites/favouritesport.h"
#include "favourites/historylists.h"
#include "foundation/runstate.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"
#include "foundation/wbpanel.h"
#include "foundation/windowhelpers.h"
#include "groups/groupsport.h"
#include "foundation/prefstore.h"
#include "foundation/prefkeys.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "platform/atomicfile.h"
#include "platform/webbrowser.h"
#include "platform/webprofile.h"
#include "siteiconfetch.h"
#include "siteicons.h"
#include "updatecheck.h"
#include "slots/tabhistory.h"
#include "tabslotsmodule.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>

using namespace SiteIcons;

namespace {

const QString kDefIco = QStringLiteral("def_ico");

bool fileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

} // namespace

int TTabSlotsModule::IconIndexOfName(const QString &name, const QImage &loaded)
{
    if (name.isEmpty() || name == kDefIco)
        return 0;
    QStringList &names = slistSessionIconFiles;
    const qsizetype known = names.indexOf(name);
    if (known >= 0)
        return int(known);
    try {
        if (loaded.isNull())
            return 0;
        QIcon icon(QPixmap::fromImage(loaded));
        if (!CleanThisIconUp(icon, Qt::white))
            return 0;
        const QImage clean = icon.pixmap(16, 16).toImage();
        if (clean.isNull())
            return 0;
        // The picture list and the name list keep the same order: names the window listed
        // without a picture of their own show the generic icon.
        if (ilistCorvalAndSessionICONS.isEmpty())
            ilistCorvalAndSessionICONS.append(IconOfList(0));
        while (ilistCorvalAndSessionICONS.size() < names.size())
            ilistCorvalAndSessionICONS.append(ilistCorvalAndSessionICONS.first());
        while (names.size() < ilistCorvalAndSessionICONS.size())
            names.append(kDefIco);
        ilistCorvalAndSessionICONS.append(clean);
        names.append(name);
        return int(ilistCorvalAndSessionICONS.size() - 1);
    } catch (const std::exception &) {
        return 0;
    }
}

bool TTabSlotsModule::StartSiteIconFetchThread(SiteIconFetch::TFetchInput input)
{
    if (input.slot < 1 || input.slot > kSlotCount)
        return false;
    // While the program works offline no icon is asked of a site.
    if (TWebProfile::IsGlobalOffline())
        return false;
    // A secure page's icon is asked over TLS too: its host never goes out in the clear.
    input.https = input.pageURL.trimmed().startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    input.thbDir = sUserThbDir;
    input.siteIcoDir = sUserSiteIcoDir;
    input.usedDir = sUserUsedDir;
    const std::weak_ptr<int> alive = m_siteIconsAlive;
    auto *thread = new TSocketThread(
        input, [this, alive](const SiteIconFetch::TFetchInput &in, const SiteIconFetch::TFetchResult &result) {
            if (alive.expired())
                return;
            DisplayTheFetchedIcon(in.slot, result.success, in.pageURL, in.pageTitle, result.iconFile);
            if (!alive.expired() && result.bodyReached)
                RunSiteIconUpdateCheckIfDue();
        });
    thread->Resume();
    return true;
}

void TTabSlotsModule::DisplayTheFetchedIcon(int n, bool bSuccess, const QString &sURL, const QString &,
                                            const QString &sIconFile)
{
    if (n < 1 || n > kSlotCount)
        return;
    if (Run.bShuttingDown || Run.bDestroying || !Window.Window().isVisible())
        return;
    TNavigationPort *nav = Navigation.get();
    TTabPanel *tab = GetTabPanelFromPanelNumFunc(n);
    TEmbeddedWB *wb = GetWBFromPanelNumFunc(n);
    QString docTitle;
    try {
        docTitle = wb ? wb->LocationName() : QString();
    } catch (const std::exception &) {
        return;
    }
    if (Slot[n].bSlotClosed || !tab || docTitle.toUpper().contains(QLatin1String("CANNOT DISPLAY THE WEBPAGE"))) {
        Slot[n].bSlotClosed = false;
        if (nav)
            nav->StopTakingNextTitle(n);
        return;
    }

    QString name = sIconFile.isEmpty() ? kDefIco : sIconFile;
    const bool pdf = ReturnTheURLExtFunc(sURL) == QLatin1String("PDF");
    const QString display = DisplayAddress(sURL);
    QString title;
    try {
        title = GoCleanUpNaughtyCharactersInTheCaptionString(docTitle.trimmed(), sInterfaceFontName);
    } catch (const std::exception &) {
        title.clear();
    }
    const bool picture = IsImageFileURLFunc(display);

    int index = 0;
    try {
        const qsizetype known = sIconFile.trimmed().isEmpty() ? -1 : slistSessionIconFiles.indexOf(sIconFile);
        if (known >= 0) {
            index = int(known);
        } else {
            QImage image;
            bool fetched = bSuccess;
            if (fetched) {
                const bool plain = !sIconFile.contains(QLatin1Char('/')) && !sIconFile.isEmpty();
                if (plain && fileExists(sUserSiteIcoDir + sIconFile))
                    image = LoadIconFile(sUserSiteIcoDir + sIconFile);
                else if (fileExists(sUserThbDir + Slot[n].sRecentFavIconFile))
                    image = LoadIconFile(sUserThbDir + Slot[n].sRecentFavIconFile);
                fetched = !image.isNull();
            }
            if (!fetched) {
                const QString host = nav && nav->Slot[n].bIconRequested ? nav->Slot[n].sIconHost : QString();
                const TIconChoice choice =
                    ChooseCachedIcon(host, pdf, picture, sUserSiteIcoDir, sUserKvgrfDir, fileExists);
                name = choice.name;
                image = choice.file.isEmpty() ? QImage() : LoadIconFile(choice.file);
                if (image.isNull()) {
                    name = kDefIco;
                } else if (!choice.copyTo.isEmpty()) {
                    bool exists = false;
                    bool ok = false;
                    const QByteArray bytes = readWholeFile(choice.file, &exists, &ok);
                    if (ok)
                        writeFileAtomically(choice.copyTo, bytes);
                }
            }
            index = IconIndexOfName(name, image);
        }
    } catch (const std::exception &) {
        index = 0;
    }
    if (index < 0)
        index = 0;
    tab->Tab().iIconIndex = index;

    // The session file gets the new icon with the next autosave.
    if (!bStartingUp && Run.bMultiLoadComplete && !Run.bShuttingDown && Groups)
        Groups->GoDoDelayedAutosave();
    if (nav)
        nav->StopTakingNextTitle(n);

    // The session list: the newest record of the address gives way to one with the icon,
    // appended. The slot's page list gets the new record in place of its newest record of the
    // address, so that a page is listed once however late its icon arrives.
    try {
        auto newestOf = [&](const QStringList &lines) -> qsizetype {
            for (qsizetype i = lines.size() - 1; i >= 0; --i)
                if (TabHistory::UrlOfLine(lines.at(i)).trimmed() == tab->Tab().sURL)
                    return i;
            return -1;
        };
        const QString line = TabHistory::TabDynamicHistoryRec(tab->Tab().iTrustLevel, tab->Tab().bRediZevu, index,
                                                              QDateTime::currentDateTime(), tab->Tab().sURL,
                                                              tab->TitleLabel ? tab->TitleLabel->Caption() : QString());
        QStringList &session = slistSessionHistory;
        const qsizetype old = newestOf(session);
        if (old >= 0)
            session.removeAt(old);
        session.append(line);
        if (TWBPanel *panel = GetWBPanelFromPanelNumFunc(n)) {
            const qsizetype mine = newestOf(panel->slistURLBackHist);
            if (mine >= 0)
                panel->slistURLBackHist[mine] = line;
            else
                panel->slistURLBackHist.append(line);
        }
    } catch (const std::exception &) { }

    const bool active = n == iActivePanelNum;
    if (active && Controls.editAddress) {
        const QString text = Controls.editAddress->text().trimmed();
        if (IsBlankAddress(text)) {
            Controls.editAddress->clear();
            Controls.editAddress->setToolTip(QString());
            if (Window.Window().isVisible())
                Controls.editAddress->setFocus();
        }
    }

    // The address bar's history lists (which also clear the tab's typed-navigation mark).
    if (Favourites)
        Favourites->RecordPageInHistoryLists(tab, sURL, title, pdf, picture, index);

    SetGlyphsForPassedTabPanel(n, index);
    tab->Tab().bAddressTyped = false;
    if (active && GetWBFromPanelNumFunc(n))
        ResetTheActiveTabsStuff(true);
}

void TTabSlotsModule::DisplayCacheFavIconSpecifiedTab(const QString &sURL, int n)
{
    TTabPanel *tab = GetTabPanelFromPanelNumFunc(n);
    try {
        int index = 0;
        const TIconChoice choice = ChooseIconForAddress(sURL, sUserSiteIcoDir, sUserKvgrfDir, fileExists);
        const qsizetype known = slistSessionIconFiles.indexOf(choice.name);
        if (known >= 0)
            index = int(known);
        else if (!choice.file.isEmpty())
            index = IconIndexOfName(choice.name, LoadIconFile(choice.file));
        // The glyph shows the cached icon; the tab's own icon index stays as it is.
        const int kept = tab ? tab->Tab().iIconIndex : 0;
        SetGlyphsForPassedTabPanel(n, index);
        if (tab)
            tab->Tab().iIconIndex = kept;
    } catch (const std::exception &) { }
}

void TTabSlotsModule::RunSiteIconUpdateCheckIfDue()
{
    const bool autoCheck =
        Prf.contains(QStringLiteral("CkdUdtsAu")) ? Prf.boolValue(QStringLiteral("CkdUdtsAu")) : true;
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    if (!UpdateCheckDue(autoCheck, Prf.dateValue(QStringLiteral("dLsVupCk3")), now))
        return;
    // Recorded first, so that fetches finishing together run one check.
    Prf.set(QStringLiteral("dLsVupCk3"), today);
    PrefStore.Write(prf::dLsVupCk3, today);
    QFile::remove(sUserKvdatDir + QStringLiteral("updch.tmp"));
    DownloadUpdateServicePage(sUserKvdatDir + QStringLiteral("updch.tmp"));
}

void TTabSlotsModule::DownloadUpdateServicePage(const QString &fileName)
{
    // The answer comes later on this thread; the flag is written then, unless the window has
    // gone meanwhile.
    std::weak_ptr<int> alive = m_updateCheckAlive;
    FetchUpdateServicePage(UpdateServicePageUrl(QLatin1String(kUpdateServiceBase), QLatin1String(sProgramVersionID)),
                           fileName, [this, alive](bool newer) {
                               if (alive.expired())
                                   return;
                               Prf.set(QStringLiteral("nVrAv4DlgTu"), newer);
                               PrefStore.Write(prf::nVrAv4DlgTu, newer);
                           });
}
