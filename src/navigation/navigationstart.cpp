// Bookkeeping at the start of a navigation: the blocks the before-navigation handler runs.
#include "foundation/basiccontrols.h"
#include "foundation/controlimages.h"
#include "foundation/ellipsislabel.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/standin.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/userfolders.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsport.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/windowhost.h"
#include "navdecisions.h"
#include "navigationmodule.h"
#include "platform/webbrowser.h"
#include "protection/protectionport.h"
#include "slots/tabhistory.h"
#include "slots/tabslotsport.h"

#include <QFile>
#include <QLineEdit>
#include <QUrl>

using namespace NavDecisions;

void TNavigationModule::RecordTopLevelDomain(int n, const QString &address)
{
    // The slot's own entry only: every slot's security manager reads its own domain.
    if (n < 1 || n > kSlotCount)
        return;
    QString host = QUrl(address.trimmed()).host().toUpper();
    if (host.startsWith(QStringLiteral("WWW.")))
        host = host.mid(4);
    Slot[n].sSlotTopDomain = host;
}

void TNavigationModule::ResetAdStateForNavigation(int n, bool topLevel)
{
    if (MasterTimer && MasterTimer->state.bShowAds)
        return;
    TTabPanel *active = Slots.pGlobalActiveTP;
    if (n == activeSlot() && active && !active->bSecure) {
        sLastCompleteURL.clear();
        iSameURLCompleteCount = 0;
        active->sAdPassedURL.clear();
        if (topLevel)
            active->iAdsBlockedCount = 0;
    }
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
    if (!topLevel && tp && tp->iDocCompletes < 3)
        tp->iBackgroundDocCompletes = 0;
}

void TNavigationModule::ResetPageStateForTopLevelNavigation(int n)
{
    sLastCompleteURL.clear();
    iSameURLCompleteCount = 0;
    if (TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n)) {
        tp->iDocCompletes = 0;
        tp->sAdPassedURL.clear();
        tp->iAdsBlockedCount = 0;
        tp->bAdsAnnounced = false;
        tp->iBackgroundDocCompletes = 0;
    }
    if (n == activeSlot()) {
        if (Controls.pnlFlagger && Controls.pnlFlagger->isVisible())
            Controls.pnlFlagger->hide();
        if (Controls.pnlNxFx && Controls.pnlNxFx->isVisible())
            Controls.pnlNxFx->hide();
    }
    if (n >= 1 && n <= kSlotCount)
        Slot[n].bIconRequested = false;
}

void TNavigationModule::MarkXmlPage(int n, const QString &ext)
{
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
    if (!tp || ext != QStringLiteral("XML"))
        return;
    tp->iFeedState = 1;
    tp->sFeedTitle.clear();
    const QString t = tp->TitleLabel->Caption().trimmed();
    if (t != QStringLiteral("(web page)") && !tp->TitleLabel->Caption().toUpper().contains(QStringLiteral("LOADING")))
        tp->sFeedTitle = t;
}

void TNavigationModule::ApplyZoneTrustForNavigation(int n, TEmbeddedWB *Sender, const QString &sNavURL)
{
    const bool active = n == activeSlot();
    TTabPanel *tp = active ? Slots.pGlobalActiveTP.data() : TabSlots->GetTabPanelFromPanelNumFunc(n);
    if (!tp)
        return;
    // The zone of the address being opened; the active slot shows its zone icon.
    applyZoneTrust(Sender, tp, active, sNavURL);
}

void TNavigationModule::RecordBackHistoryIfAllowed(int n)
{
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
    if (!tp || Run.bStartingUp || Slot[n].bBackFwdNav || Slot[n].bRefreshNav ||
        tp->TitleLabel->Caption().trimmed().isEmpty())
        return;
    if (TabSlots)
        TabSlots->AddBackBtnHistAndUpdateBtnHint(tp);
}

void TNavigationModule::PresentLocalFileNavigation(int n, const QString &sNavURL, bool topLevel)
{
    RecordBackHistoryIfAllowed(n);
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
    if (topLevel && tp) {
        const QString startPage = StartPageFile().toUpper();
        const QString shown = sNavURL.toUpper().contains(startPage) ? sAboutClicks : sNavURL;
        if (n == activeSlot() && Controls.editAddress) {
            Controls.editAddress->setText(shown);
            Controls.editAddress->setToolTip(shown);
        }
        tp->sURL = shown;
        tp->TitleLabel->setCaption(sTwoSpaces + shown);
        SetControlHint(tp->PageGlyph, shown);
        SetControlHint(tp->TitleLabel, QStringLiteral("(local or network file/folder)"));
        if (tp == Slots.pGlobalActiveTP)
            assignTitleBar(tp->TitleLabel->Caption());
    }
    sHRefUnderMouse.clear();
}

void TNavigationModule::RecordTopLevelNavigationStart(int n, const QString &sNavURL, bool bActiveTPWasNil)
{
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
    if (!tp)
        return;
    if (!IsBlankAddress(sNavURL) && Groups && tp->iLayer >= 1 && tp->iLayer <= 3)
        Groups->bLayerSessionDirty[tp->iLayer] = true;
    tp->iFeedState = 0;
    tp->sFeedTitle.clear();
    if (n == activeSlot())
        sHRefUnderMouse.clear();
    tp->bDocParsed = false;
    // A background tab whose new-tab highlight is over shows that it is loading a page: the
    // navigate-warning picture, until the highlight rounds put the inactive-tab picture back.
    if (!tp->bIsActiveTab && tp->iYellowArmTicks > 99 && tp->ButtonImage) {
        tp->ButtonImage->setPicture(ControlPicture(QStringLiteral("imageNavigateWarning")));
        tp->ButtonImage->setPictureName(QStringLiteral("imageNavigateWarning"));
        if (!bWindowUpdateLocked)
            tp->ButtonImage->repaint();
        tp->iYellowTicks = 0;
    }

    TBackRecordFacts facts;
    facts.navUrl = sNavURL;
    facts.tabUrl = tp->sURL;
    if (!tp->slistBackHist.isEmpty())
        facts.newestBackUrl = TabHistory::UrlOfLine(tp->slistBackHist.first());
    facts.startingUp = Run.bStartingUp;
    facts.activeTPWasNil = bActiveTPWasNil;
    facts.backFwdNav = Slot[n].bBackFwdNav;
    facts.refreshNav = Slot[n].bRefreshNav;
    facts.caption = tp->TitleLabel->Caption();
    facts.scriptLink = TProtectionPort::URLIsAlmostCertainlyAJavascriptLinkFunc(sNavURL, tp->sURL, false);
    if (ShouldRecordBackHistory(facts) && TabSlots)
        TabSlots->AddBackBtnHistAndUpdateBtnHint(tp);

    // The level the new page's security zone implies, beside the tab's own: the page's
    // switches and the slot's security manager answer for it from the first request on.
    if (!facts.scriptLink)
        if (TEmbeddedWB *wb = browserOf(n))
            applyZoneTrust(wb, tp, n == activeSlot(), sNavURL);
}

void TNavigationModule::UpdateCapturedTabState(TTabPanel *, const QString &, const QString &)
{
    // A captured tab keeps its captured mark and its opener when it navigates elsewhere: the
    // marks of the click that captured it (by a click, by a marked click, into which frame) are
    // not recorded yet, so the rules that clear them cannot run.
    CVN_STANDIN("navigation", "UpdateCapturedTabState");
}

void TNavigationModule::ResetSlotIconStateOnce(int n)
{
    // The slot's own icon state only.
    if (n < 1 || n > kSlotCount || Slot[n].bNavIconReset)
        return;
    Slot[n].bNavIconReset = true;
    Slot[n].bIconRequested = false;
    if (TabSlots && !sUserThbDir.isEmpty())
        QFile::remove(sUserThbDir + TabSlots->Slot[n].sRecentFavIconFile);
}
