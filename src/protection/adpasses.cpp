// The document special service: the ad blocker's passes over a loaded page and its frames, and
// the request gate that refuses ads before they load.
//
// A pass asks the page probe for the facts of every element of the mode's tag name in every
// document of the page, decides each element (AdService), and has the probe remove the ones that
// go. The probe answers asynchronously, so the message loop runs between the passes in any case;
// a page that navigates meanwhile answers the removal with nothing removed, since its elements
// are gone.
#include "protectionmodule.h"

#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/mastertimerport.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "platform/blankpage.h"
#include "platform/system.h"
#include "platform/webbrowser.h"
#include "protection/adservice.h"
#include "protection/harmfuldomains.h"
#include "slots/tabslotsport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QWebEngineUrlRequestInfo>

#include <memory>
#include <mutex>

namespace {

// At most this many frames of one document are serviced.
constexpr int kFramesPerDocument = 100;

AdService::TElementFacts factsOf(const TAdElementFacts &f, const QString &documentUrl)
{
    AdService::TElementFacts e;
    e.src = f.src;
    e.text = f.text;
    e.htmlFor = f.htmlFor;
    e.parentIsLink = f.parentIsLink;
    e.parentLink = f.parentLink;
    e.gifOfKnownSize = f.gifOfKnownSize;
    e.hasFrameDocument = f.hasFrameDocument;
    e.frameDocumentUrl = f.frameDocumentUrl;
    e.frameMarkupHead = f.frameMarkupHead;
    e.classId = f.classId;
    e.baseAddress = f.baseAddress;
    e.movie = f.movie;
    e.name = f.name;
    e.altHtml = f.altHtml;
    e.outerHtml = f.outerHtml;
    e.documentUrl = documentUrl;
    return e;
}

// The address an element loads from, as its request named it.
QString addressOf(const TAdElementFacts &f)
{
    if (f.tag == QLatin1String("IFRAME"))
        return f.frameDocumentUrl;
    if (f.tag == QLatin1String("OBJECT"))
        return f.baseAddress;
    return f.src;
}

// The engine's own pages (the error page of a refused or failed frame) are not the page's.
bool enginePage(const QString &url)
{
    return url.startsWith(QLatin1String("chrome-error:"), Qt::CaseInsensitive) ||
        url.startsWith(QLatin1String("chrome:"), Qt::CaseInsensitive);
}

// The documents a pass services: every document of the page, but at most 100 frames of each
// document (and nothing inside the frames left out).
QList<bool> servicedDocuments(const TAdFactsSnapshot &snap)
{
    QList<bool> serviced(snap.docs.size(), true);
    QHash<int, int> framesOf;
    for (int i = 0; i < snap.docs.size(); ++i) {
        const int parent = snap.docs.at(i).parent;
        if (enginePage(snap.docs.at(i).url))
            serviced[i] = false;
        else if (parent >= 0 && (parent >= i || !serviced.at(parent) || ++framesOf[parent] > kFramesPerDocument))
            serviced[i] = false;
    }
    return serviced;
}

AdService::RequestKind requestKind(int resourceType)
{
    switch (resourceType) {
    case QWebEngineUrlRequestInfo::ResourceTypeScript:
        return AdService::RequestKind::Script;
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
        return AdService::RequestKind::Image;
    case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
        return AdService::RequestKind::SubFrame;
    case QWebEngineUrlRequestInfo::ResourceTypeObject:
    case QWebEngineUrlRequestInfo::ResourceTypePluginResource:
        return AdService::RequestKind::Object;
    default:
        return AdService::RequestKind::Other;
    }
}

// The gate of one browser: made anew on the main thread for each navigation, read by the
// request interceptor on whatever thread the engine asks it.
struct TGateHolder
{
    std::mutex lock;
    std::shared_ptr<const AdService::TRequestGate> gate;

    std::shared_ptr<const AdService::TRequestGate> current()
    {
        std::lock_guard<std::mutex> hold(lock);
        return gate;
    }
    void set(std::shared_ptr<const AdService::TRequestGate> g)
    {
        std::lock_guard<std::mutex> hold(lock);
        gate = std::move(g);
    }
};

} // namespace

void TProtectionModule::CountRemovedAds(int slot, int count)
{
    if (slot <= 0 || count <= 0)
        return;
    TTabPanel *tab = TabSlots->GetTabPanelFromPanelNumFunc(slot);
    if (!tab)
        return;
    tab->Tab().iAdsBlockedCount += count;
    if (tab == Slots.pGlobalActiveTP.data() && Controls.lblAdsObjsKilled)
        Controls.lblAdsObjsKilled->setText(QString::number(TMasterTimerPort::BlockedAdsShownCount(tab->Tab().iAdsBlockedCount)));
}

void TProtectionModule::LoopThruThisDocsFramesForSpecialAdAndOrFlashService(TEmbeddedWB *wb, bool forced,
                                                                            bool flashOnly, bool pumpMessages, int mode,
                                                                            int slot, const QString &address)
{
    // The probe answers through the message loop, so every pass lets other events run;
    // `pumpMessages` asks for nothing more.
    Q_UNUSED(pumpMessages);
    if (!wb)
        return;
    AdService::TPassSwitches sw;
    sw.showAds = MasterTimer ? MasterTimer->state.bShowAds : true;
    sw.forceAdService = forced;
    sw.flashOnly = flashOnly;
    sw.keepFlash = !(Controls.cbKillAllFlashWithAdBlocker && Controls.cbKillAllFlashWithAdBlocker->isChecked());
    const QString tag = AdService::TagOfMode(mode);
    if (tag.isEmpty() || (!AdService::RunsAdSourcePass(sw) && !AdService::RunsFlashPass(sw, mode)))
        return;
    QPointer<QObject> alive(&m_lifetime);
    TProtectionModule *self = this;
    QPointer<TEmbeddedWB> guard(wb);
    wb->RequestAdFacts(tag, [alive, self, guard, sw, mode, slot, address, tag](const TAdFactsSnapshot &snap) {
        if (!alive || !guard || !snap.ok)
            return;
        AdService::TPageContext page;
        page.pageBaseDomain = AdService::PageBaseDomain(address);
        page.isHarmful = [self](const QString &domain) { return self->IsDomainInTheDatabaseOfEvil(domain); };
        const QList<bool> serviced = servicedDocuments(snap);
        // Elements whose address the request gate refused were counted then.
        const QSet<QString> refused = self->RefusedAdAddresses.value(slot);
        QList<TElementRef> doomed;
        QList<TElementRef> counted;
        for (int i = 0; i < snap.docs.size(); ++i) {
            if (!serviced.at(i))
                continue;
            const TAdFactsDoc &doc = snap.docs.at(i);
            for (const TAdElementFacts &f : doc.elements) {
                if (f.tag != tag || f.ref.isNull())
                    continue;
                try {
                    if (AdService::PassVerdict(mode, sw, factsOf(f, doc.url), page))
                        (refused.contains(addressOf(f)) ? doomed : counted) << f.ref;
                } catch (...) {
                    // An element that cannot be judged stays.
                }
            }
        }
        if (!doomed.isEmpty())
            guard->RemoveElements(doomed);
        if (!counted.isEmpty())
            guard->RemoveElements(counted, [alive, self, slot](int removed) {
                if (alive && removed > 0)
                    self->CountRemovedAds(slot, removed);
            });
    });
}

namespace {

// The passes of a full service, in their order; a Jungle-safe tab runs no scripts, so only its
// pictures are looked at.
QList<int> fullServiceModes(int trustLevel)
{
    if (trustLevel == 1)
        return { AdService::ModeImages };
    return { AdService::ModeScripts, AdService::ModeIFrames, AdService::ModeObjects, AdService::ModeEmbeds,
             AdService::ModeImages };
}

} // namespace

void TProtectionModule::DoAdPassOnSlot(int slot)
{
    TMasterTimerPort *timer = MasterTimer.get();
    if (!timer)
        return;
    const bool afterRefresh = bAdPassAfterRefresh;
    bAdPassAfterRefresh = false;
    TTabPanel *tab = TabSlots->GetTabPanelFromPanelNumFunc(slot);
    TEmbeddedWB *wb = TabSlots ? TabSlots->GetWBFromPanelNumFunc(slot) : nullptr;
    if (timer->state.bShowAds || !tab || !wb || tab->Tab().bSecure || tab->Tab().bAdPassOff)
        return;
    const QString location = wb->LocationURL();
    if (location == kAboutBlank)
        return;
    if (IsDomainOrURLOnAdblockWhitelistFunc(location))
        return;
    // A page is serviced once by the deferred pass, unless a refresh asked for it again.
    if (!afterRefresh && !tab->Tab().sAdPassedURL.isEmpty() && tab->Tab().sAdPassedURL == tab->Tab().sURL)
        return;
    tab->Tab().sAdPassedURL = tab->Tab().sURL;
    bool &busy = timer->state.bAdFlashFrameLoopBusy;
    for (int mode : fullServiceModes(tab->Tab().iTrustLevel)) {
        busy = true;
        LoopThruThisDocsFramesForSpecialAdAndOrFlashService(wb, false, false, false, mode, slot, location);
        busy = false;
    }
    // A refreshed page that is still loading gets another pass when it is further on.
    if (afterRefresh && wb->ReadyState() < READYSTATE_COMPLETE &&
        PlatformSystem::monotonicMs() - dwRefreshTick < 10000) {
        bAdPassAfterRefresh = true;
        timer->ArmAdPass(slot, 85);
    }
}

void TProtectionModule::RunAdPassesAfterRefresh(TEmbeddedWB *wb, int slot, const QString &address)
{
    TMasterTimerPort *timer = MasterTimer.get();
    TTabPanel *tab = TabSlots->GetTabPanelFromPanelNumFunc(slot);
    if (!timer || !wb || !tab || timer->state.bShowAds || tab->Tab().bSecure || tab->Tab().bAdPassOff)
        return;
    if (address.trimmed().isEmpty() || address == kAboutBlank)
        return;
    const QString location = wb->LocationURL();
    if (IsDomainOrURLOnAdblockWhitelistFunc(location))
        return;
    if (!wb->HasEnginePage())
        return;
    // The reloaded page is a new page: its count starts again.
    if (Navigation) {
        Navigation->sLastCompleteURL.clear();
        Navigation->iSameURLCompleteCount = 0;
    }
    tab->Tab().sAdPassedURL = tab->Tab().sURL;
    tab->Tab().iAdsBlockedCount = 0;
    tab->Tab().bAdsAnnounced = false;
    bool &busy = timer->state.bAdFlashFrameLoopBusy;
    for (int mode : fullServiceModes(tab->Tab().iTrustLevel)) {
        busy = true;
        LoopThruThisDocsFramesForSpecialAdAndOrFlashService(wb, false, false, true, mode, slot, location);
        busy = false;
    }
    // The active page is serviced again once the reload is further on.
    const int active = TabSlots ? TabSlots->iActivePanelNum : 0;
    if (slot == active && timer->Ticks(&TCountdowns::iAdPassTicksLeft) == kCountdownIdle) {
        const int state = wb->ReadyState();
        timer->ArmAdPass(slot, state == READYSTATE_COMPLETE ? 35 : state == READYSTATE_INTERACTIVE ? 150 : 250);
        dwRefreshTick = PlatformSystem::monotonicMs();
        bAdPassAfterRefresh = true;
    }
}

void TProtectionModule::InstallAdRequestBlocker(TEmbeddedWB *wb, int slot)
{
    if (!wb)
        return;
    auto holder = std::make_shared<TGateHolder>();
    QPointer<QObject> alive(&m_lifetime);
    TProtectionModule *self = this;
    // Once per navigation, on the main thread: what the page's requests are judged by.
    wb->OnRequestBlockerPrepare = [alive, self, holder, slot](TEmbeddedWB *, const QUrl &url) {
        if (!alive || !self->MasterTimer) {
            holder->set(nullptr);
            return;
        }
        self->RefusedAdAddresses.remove(slot);
        AdService::TRequestGateFacts facts;
        facts.showAds = self->MasterTimer->state.bShowAds;
        facts.pageUrl = url.toString();
        TTabPanel *tab = self->TabSlots->GetTabPanelFromPanelNumFunc(slot);
        facts.adsShownOneTime = !tab || tab->Tab().bAdPassOff;
        if (!facts.showAds && !facts.adsShownOneTime)
            facts.whitelisted = self->IsDomainOrURLOnAdblockWhitelistFunc(facts.pageUrl);
        const QSet<QString> harmful = facts.showAds
            ? QSet<QString>()
            : HarmfulDomains::ListedDomains(sInstallKvdatDir + QStringLiteral("thedoe.dat"));
        holder->set(std::make_shared<const AdService::TRequestGate>(AdService::MakeRequestGate(facts, harmful)));
    };
    // Per request, possibly off the main thread: only the gate is read; a refusal is counted on
    // the main thread.
    wb->RequestBlocker = [holder, alive, self, slot](const TEmbeddedWB::TWebRequest &r) {
        const std::shared_ptr<const AdService::TRequestGate> gate = holder->current();
        if (!gate)
            return false;
        const AdService::RequestKind kind = requestKind(r.resourceType);
        if (!AdService::RefusesRequest(*gate, kind, r.url.toString(), r.firstPartyUrl.toString()))
            return false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive, self, slot, address = r.url.toString()] {
                if (alive) {
                    QSet<QString> &refused = self->RefusedAdAddresses[slot];
                    if (refused.contains(address))
                        return;
                    refused.insert(address);
                    self->CountRemovedAds(slot, 1);
                }
            },
            Qt::QueuedConnection);
        return true;
    };
}
