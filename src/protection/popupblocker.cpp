// The popup blocker's decision, its count of blocked popups and the tests the new-window
// decision asks of the protection code.
#include "protectionmodule.h"

#include "mainwindow/browserwindow.h"
#include "mainwindow/mastertimer.h"
#include "platform/webbrowser.h"
#include "protection/popuprules.h"

#include <QUrl>

bool TProtectionModule::ShouldZapPop_PassTRUEifaClick(bool bIsAClick, bool bAllowAnyway) const
{
    // seam: built with popup, ad and security protection (the level is read from [prf]
    // IntPopZapL and changed by the popup blocker's menu; until then it stays at its default 2)
    return PopupRules::ShouldZapPop(iIntPopZapLevel, bIsAClick, bAllowAnyway);
}

bool TProtectionModule::TheActiveElementIsABannedTagForPopups(TEmbeddedWB *WB) const
{
    // seam: built with popup, ad and security protection (the page's focused element and the
    // walk through its frames): the element the page last reported under the pointer stands for
    // the one the user acted on; it is already the innermost element of any frame.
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
    // seam: built with popup, ad and security protection (the permanent popup lists): no rule.
    return 3;
}

bool TProtectionModule::URLMightBeAJavascriptLinkFunc(const QString &url)
{
    // seam: built with popup, ad and security protection (the script-link heuristics): an
    // address that is almost certainly a script link might be one.
    return URLIsAlmostCertainlyAJavascriptLinkFunc(url, QString(), true);
}

bool TProtectionModule::ExamineStringHeuristicsForAdVerbiage(const QString &, bool, bool)
{
    // seam: built with popup, ad and security protection (the ad heuristics): nothing looks
    // like an advertisement.
    return false;
}

QStringList TProtectionModule::ExtractAndReturnNDomainsFromString(const QString &text, int maxCount, bool)
{
    // seam: built with popup, ad and security protection (the harmful-domain list's host
    // extraction): the host of the text read as one address.
    QStringList hosts;
    const QString host = QUrl(text.trimmed()).host();
    if (maxCount > 0 && !host.isEmpty())
        hosts << host;
    return hosts;
}

bool TProtectionModule::IsDomainInTheDatabaseOfEvil(const QString &)
{
    // seam: built with popup, ad and security protection (the harmful-domain list): no domain
    // is listed.
    return false;
}
