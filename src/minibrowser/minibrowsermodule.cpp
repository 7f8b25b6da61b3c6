/*
 * Creates the mini browser windows, keeps track of them and destroys those still open when the
 * module goes. Both ways of opening a window end in CreateBrowsePopForNewWindow, which adds it to
 * m_pops and hands back its browser control. The list holds QPointers, so a window deleted
 * elsewhere leaves a null entry, which readers skip and Forget sweeps out.
 */
#include "minibrowsermodule.h"

#include "browsepop.h"

#include "foundation/guardedstep.h"
#include "foundation/mastertimerport.h"
#include "foundation/startupglobals.h"
#include "platform/webbrowser.h"

// The references, including the three flags, are bound and not copied: later changes to a flag
// show here, and what they refer to must outlive the module.
TMiniBrowserModule::TMiniBrowserModule(TWindowHost &window, TPrefsSnapshot &prf, TPrefStore &prefStore,
                                       TNavigationPort &navigation, TProtectionModule &protection,
                                       TPeer<TMasterTimerPort> masterTimer, TPeer<TGroupsModule> groups,
                                       TPeer<TFavouritesModule> favourites, TPeer<TDictionaryModule> dictionary,
                                       TPeer<TNewsPort> news, TPeer<TPicturesModule> pictures,
                                       TPeer<TDownloadsPort> downloads, const bool &trustedModeOffered,
                                       const bool &cautiousModeOffered, const bool &jungleModeOffered)
    : Window(window)
    , Prf(prf)
    , PrefStore(prefStore)
    , Navigation(navigation)
    , Protection(protection)
    , MasterTimer(std::move(masterTimer))
    , Groups(std::move(groups))
    , Favourites(std::move(favourites))
    , Dictionary(std::move(dictionary))
    , News(std::move(news))
    , Pictures(std::move(pictures))
    , Downloads(std::move(downloads))
    , bTrustedModeOffered(trustedModeOffered)
    , bCautiousModeOffered(cautiousModeOffered)
    , bJungleModeOffered(jungleModeOffered)
{ }

TMiniBrowserModule::~TMiniBrowserModule()
{
    // The windows outlive no main window: they go with it, their page events unbound first.
    const auto pops = m_pops;
    // Emptied before the deletions, so a Forget call made during one cannot disturb the loop,
    // which walks the copy.
    m_pops.clear();
    for (const QPointer<TfrmBrowsePop> &pop : pops)
        if (pop) {
            // Unbound while the window is still whole, so no page event reaches a half-destroyed
            // one.
            pop->WB->UnbindAllEvents();
            pop->bCountedOut = true;
            pop->bClosing = true;
            delete pop.data();
        }
}

TEmbeddedWB *TMiniBrowserModule::CreateBrowsePopForNewWindow(int trustLevel, const QString &startUrl, bool allow1,
                                                             bool armAllow1)
{
    auto *pop = new TfrmBrowsePop(*this);
    m_pops << pop;
    pop->setWindowTitle(QStringLiteral("Corval MiniBrowser") + TfrmBrowsePop::CaptionTail());
    pop->bOpenedWithClick = allow1;
    pop->SetTrustLevels(trustLevel);
    iActivePopTrustLevel = trustLevel;
    pop->sOpenedURL = startUrl;
    // Arming runs the button's own handler, with no sender.
    if (armAllow1)
        pop->btnNext1Click(nullptr);
    pop->WB->RegisterAsBrowser = true;
    return pop->WB;
}

TEmbeddedWB *TMiniBrowserModule::MakeBrowsePop(int trustLevel, const QString &startUrl, bool openedWithClick)
{
    bool arm = false;
    if (TMasterTimerPort *timer = MasterTimer.get()) {
        const qint64 since = timer->msSince(timer->state.dwAllow1PopupTick);
        // An age of 3999 ms arms; 0, a negative age or 4000 does not. Without a master timer
        // nothing is armed.
        arm = since > 0 && since < 4000;
    }
    return CreateBrowsePopForNewWindow(trustLevel, startUrl, openedWithClick, arm);
}

QList<TfrmBrowsePop *> TMiniBrowserModule::BrowsePops() const
{
    QList<TfrmBrowsePop *> list;
    for (const QPointer<TfrmBrowsePop> &pop : m_pops)
        if (pop)
            list << pop.data();
    return list;
}

void TMiniBrowserModule::Forget(TfrmBrowsePop *pop)
{
    // Null entries go in the same pass.
    m_pops.removeIf([pop](const QPointer<TfrmBrowsePop> &p) { return !p || p.data() == pop; });
}
