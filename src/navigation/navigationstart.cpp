// Bookkeeping at the start of a navigation: the blocks the before-navigation handler runs.
#include "foundation/basiccontrols.h"
#include "foundation/controlimages.h"
#include "foundation/ellipsislabel.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/userfolders.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsport.h"
#include "foundation/mastertimerport.h"
#include "mainwindow/windowhost.h"
#include "navdecisions.h"
#include "navigationmodule.h"
#include "platform/webbrowser.h"
#include "pictures/picturesport.h"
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
    if (n == activeSlot() && active && !active->Tab().bSecure) {
        sLastCompleteURL.clear();
        iSameURLCompleteCount = 0;
        active->Tab().sAdPassedURL.clear();
        if (topLevel)
            active->Tab().iAdsBlockedCount = 0;
    }
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
    if (!topLevel && tp && tp->Tab().iDocCompletes < 3)
        tp->Tab().iBackgroundDocCompletes = 0;
}

void TNavigationModule::ResetPageStateForTopLevelNavigation(int n)
{
    sLastCompleteURL.clear();
    iSameURLCompleteCount = 0;
    if (TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n)) {
        tp->Tab().iDocCompletes = 0;
        tp->Tab().sAdPassedURL.clear();
        tp->Tab().iAdsBlockedCount = 0;
        tp->Tab().bAdsAnnounced = false;
        tp->Tab().iBackgroundDocCompletes = 0;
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
    tp->Tab().iFeedState = 1;
    tp->Tab().sFeedTitle.clear();
    const QString t = tp->TitleLabel->Caption().trimmed();
    if (t != QStringLiteral("(web page)") && !tp->TitleLabel->Caption().toUpper().contains(QStringLiteral("LOADING")))
        tp->Tab().sFeedTitle = t;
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
    // A local file or folder has no security zone the window can name: the zone icon says so.
    // Only for the active tab, whose page the icon describes: a tab loading a file behind it
    // leaves the icon of the page shown.
    if (n == activeSlot() && Protection)
        Protection->ShowZoneIconIfTRUEFoPassedURLReturnEquivCorvalTrustLevel(true, QString());
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
    if (topLevel && tp) {
        const QString startPage = StartPageFile().toUpper();
        const QString shown = sNavURL.toUpper().contains(startPage) ? sAboutClicks : sNavURL;
        if (n == activeSlot() && Controls.editAddress) {
            Controls.editAddress->setText(shown);
            Controls.editAddress->setToolTip(shown);
        }
        tp->Tab().sURL = shown;
        tp->TitleLabel->setCaption(sTwoSpaces + shown);
        SetControlHint(tp->PageGlyph, shown);
        SetControlHint(tp->TitleLabel, QStringLiteral("(local or network file/folder)"));
        if (tp == Slots.pGlobalActiveTP)
            assignTitleBar(tp->TitleLabel->Caption());
    }
    // The page's own icon comes with no page events: the tab shows the generic one.
    if (TabSlots)
        TabSlots->ShowGenericGlyphForPanelNumber(n);
    sHRefUnderMouse.clear();
    if (Pictures)
        Pictures->ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
}

void TNavigationModule::RecordTopLevelNavigationStart(int n, const QString &sNavURL, bool bActiveTPWasNil)
{
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
    if (!tp)
        return;
    if (!IsBlankAddress(sNavURL) && Groups && tp->Tab().iLayer >= 1 && tp->Tab().iLayer <= 3)
        Groups->MarkLayerSessionForAutosave(tp->Tab().iLayer);
    tp->Tab().iFeedState = 0;
    tp->Tab().sFeedTitle.clear();
    if (n == activeSlot())
        sHRefUnderMouse.clear();
    tp->Tab().bDocParsed = false;
    // A background tab whose new-tab highlight is over shows that it is loading a page: the
    // navigate-warning picture, until the highlight rounds put the inactive-tab picture back.
    if (!tp->Tab().bIsActiveTab && tp->Tab().iYellowArmTicks > 99 && tp->ButtonImage) {
        tp->ButtonImage->setPicture(ControlPicture(QStringLiteral("imageNavigateWarning")));
        tp->ButtonImage->setPictureName(QStringLiteral("imageNavigateWarning"));
        if (!bWindowUpdateLocked)
            tp->ButtonImage->repaint();
        tp->Tab().iYellowTicks = 0;
    }

    TBackRecordFacts facts;
    facts.navUrl = sNavURL;
    facts.tabUrl = tp->Tab().sURL;
    if (!tp->Tab().slistBackHist.isEmpty())
        facts.newestBackUrl = TabHistory::UrlOfLine(tp->Tab().slistBackHist.first());
    facts.startingUp = Run.bStartingUp;
    facts.activeTPWasNil = bActiveTPWasNil;
    facts.backFwdNav = Slot[n].bBackFwdNav;
    facts.refreshNav = Slot[n].bRefreshNav;
    facts.caption = tp->TitleLabel->Caption();
    facts.scriptLink = TProtectionPort::URLIsAlmostCertainlyAJavascriptLinkFunc(sNavURL, tp->Tab().sURL, false);
    if (ShouldRecordBackHistory(facts) && TabSlots)
        TabSlots->AddBackBtnHistAndUpdateBtnHint(tp);

    // The level the new page's security zone implies, beside the tab's own: the page's
    // switches and the slot's security manager answer for it from the first request on.
    if (!facts.scriptLink)
        if (TEmbeddedWB *wb = browserOf(n))
            applyZoneTrust(wb, tp, n == activeSlot(), sNavURL);
}

void TNavigationModule::UpdateCapturedTabState(TTabPanel *TP, const QString &sNavURL, const QString &TargetFrameName)
{
    if (!TP)
        return;
    TTabState &tab = TP->Tab();
    TCapturedTabMarks marks;
    marks.captured = tab.bCaptured;
    marks.byClick = tab.bCapturedByClick;
    marks.byMarkedClick = tab.bCapturedByMarkedClick;
    marks.capturedUrl = tab.sCapturedURL;
    marks.capturedFrameName = tab.sCapturedFrameName;
    marks.openerSlot = tab.iOpenerSlot;
    const TCapturedTabStep step =
        CapturedTabMarksForNavigation(marks, tab.sURL, sNavURL, TargetFrameName, bNavFromVisitedList);
    tab.bCaptured = step.marks.captured;
    tab.bCapturedByClick = step.marks.byClick;
    tab.sCapturedURL = step.marks.capturedUrl;
    tab.sCapturedFrameName = step.marks.capturedFrameName;
    tab.iOpenerSlot = step.marks.openerSlot;
    if (step.showGenericGlyph && TabSlots)
        TabSlots->ShowGenericGlyphForPanelNumber(tab.iSlot);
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
