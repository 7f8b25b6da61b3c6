// The popup blocker's word on the boxes a page's script opens (alert, confirm, prompt): without
// a click of the user (at the popup level's terms) the box does not appear.
#include "protectionmodule.h"

#include "foundation/tabpanel.h"
#include "mainwindow/browserwindow.h"
#include "mainwindow/mastertimer.h"
#include "platform/webbrowser.h"
#include "protection/popuprules.h"
#include "slots/tabmodel.h"

#include <algorithm>

bool TProtectionModule::PageDialogMayShow(TEmbeddedWB *WB)
{
    if (!WB)
        return true;
    TMasterTimer *timer = Browser.MasterTimer.get();
    const QUrl page(WB->LocationURL());
    m_allowedPageDialogs.erase(std::remove_if(m_allowedPageDialogs.begin(), m_allowedPageDialogs.end(),
                                              [](const auto &entry) { return entry.first.isNull(); }),
                               m_allowedPageDialogs.end());
    auto allowed = std::find_if(m_allowedPageDialogs.begin(), m_allowedPageDialogs.end(),
                                [WB](const auto &entry) { return entry.first == WB; });

    PopupRules::TPageDialogFacts facts;
    facts.activeTabSecure = Browser.pGlobalActiveTP && Browser.pGlobalActiveTP->bSecure;
    facts.pageAlreadyAllowed = allowed != m_allowedPageDialogs.end() && allowed->second == page;
    facts.level = iIntPopZapLevel;
    facts.userClicked = timer && timer->state.bUserClicked;
    facts.allow1 = timer && timer->state.bAllow1PopupNextClick;
    // The click is used up by whatever the page's box gets.
    if (timer)
        timer->state.bUserClicked = false;
    switch (PopupRules::PageDialogVerdict(facts)) {
    case PopupRules::TPageDialogVerdict::Show:
        return true;
    case PopupRules::TPageDialogVerdict::ShowAndRemember:
        if (allowed != m_allowedPageDialogs.end())
            allowed->second = page;
        else
            m_allowedPageDialogs.emplace_back(WB, page);
        return true;
    case PopupRules::TPageDialogVerdict::Block:
        break;
    }
    // The page's scripts go off for the moment and come back as the tab's trust allows (the
    // larger of its own level and its zone's).
    DisableScriptsJavaActiveXThisWB(WB);
    TTabPanel *tp = WB->Tag >= 1 && WB->Tag <= TabModel::kSlotCount ? Browser.GetTabPanelFromPanelNumFunc(WB->Tag)
                                                                    : Browser.pGlobalActiveTP.data();
    const int level = tp ? std::max(tp->iTrustLevel, tp->iZoneTrustLevel) : 1;
    AdjustScriptsJavaActiveXonWBforTrustLevel(WB, level);
    IncrementAndShowPopupNotification(1);
    return false;
}
