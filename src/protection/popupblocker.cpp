// The popup blocker's decision, its count of blocked popups and the tests the new-window
// decision asks of the protection code.
#include "protectionmodule.h"

#include "foundation/standin.h"
#include "mainwindow/browserwindow.h"
#include "mainwindow/mastertimer.h"
#include "platform/webbrowser.h"
#include "protection/popuprules.h"

#include <QUrl>

bool TProtectionModule::ShouldZapPop_PassTRUEifaClick(bool bIsAClick, bool bAllowAnyway) const
{
    // The level is read from [prf] IntPopZapL and changed by the popup blocker's menu once they
    // are built (btnPopZapperClick stands in for the menu); until then it stays at its default 2.
    return PopupRules::ShouldZapPop(iIntPopZapLevel, bIsAClick, bAllowAnyway);
}

bool TProtectionModule::TheActiveElementIsABannedTagForPopups(TEmbeddedWB *WB) const
{
    // The page's focused element and the walk through its frames are not built yet: the element
    // the page last reported under the pointer stands for the one the user acted on; it is
    // already the innermost element of any frame.
    CVN_STANDIN("protection", "TheActiveElementIsABannedTagForPopups");
    if (!WB)
        return true;
    const TPointerInfo pointer = WB->ElementUnderPointer();
    if (!pointer.valid)
        return true;
    return PopupRules::ElementIsABannedTagForPopups(pointer.tag.toUpper(), pointer.outerHtml.toUpper());
}

void TProtectionModule::IncrementAndShowPopupNotification(int iKind)
{
    TMasterTimer *timer = Browser.MasterTimer.get();
    if (timer) {
        timer->CancelDblClickMenu();
    }
    ++iPopupsBlockedCount;
    if (!timer || !Browser.isVisible() || Browser.isMinimized())
        return;
    QString text;
    if (iKind == 3)
        text = QStringLiteral("A popup (from a popup window) was blocked");
    else if (iKind == 4)
        text = QStringLiteral("A popup (from a background tab) was blocked");
    timer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 200);
    timer->ShowNotifyPanel(true, 11, 9, text);
}

int TProtectionModule::WeShouldAllowPopupsThisURLorDomainFunc(TEmbeddedWB *, const QString &)
{
    // The permanent popup lists are not built yet: no rule.
    CVN_STANDIN("protection", "WeShouldAllowPopupsThisURLorDomainFunc");
    return 3;
}

bool TProtectionModule::URLMightBeAJavascriptLinkFunc(const QString &url)
{
    // The script-link heuristics are not built yet: an address that is almost certainly a script
    // link might be one.
    CVN_STANDIN("protection", "URLMightBeAJavascriptLinkFunc");
    return URLIsAlmostCertainlyAJavascriptLinkFunc(url, QString(), true);
}

bool TProtectionModule::ExamineStringHeuristicsForAdVerbiage(const QString &, bool, bool)
{
    // The ad heuristics are not built yet: nothing looks like an advertisement.
    CVN_STANDIN("protection", "ExamineStringHeuristicsForAdVerbiage");
    return false;
}

QStringList TProtectionModule::ExtractAndReturnNDomainsFromString(const QString &text, int maxCount, bool)
{
    // The harmful-domain list's host extraction is not built yet: the host of the text read as
    // one address.
    CVN_STANDIN("protection", "ExtractAndReturnNDomainsFromString");
    QStringList hosts;
    const QString host = QUrl(text.trimmed()).host();
    if (maxCount > 0 && !host.isEmpty())
        hosts << host;
    return hosts;
}

bool TProtectionModule::IsDomainInTheDatabaseOfEvil(const QString &)
{
    // The harmful-domain list is not built yet: no domain is listed.
    CVN_STANDIN("protection", "IsDomainInTheDatabaseOfEvil");
    return false;
}
