// The popup blocker's decision, its count of blocked popups and the tests the new-window
// decision asks of the protection code.
#include "protectionmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/guardedstep.h"
#include "foundation/imgbtn.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/mastertimerport.h"
#include "mainwindow/windowhost.h"
#include "platform/webbrowser.h"
#include "protection/adheuristics.h"
#include "protection/harmfuldomains.h"
#include "protection/popuprules.h"
#include "slots/tabmodel.h"
#include "slots/tabslotsport.h"

#include <QUrl>

bool TProtectionModule::ShouldZapPop_PassTRUEifaClick(bool bIsAClick, bool bAllowAnyway) const
{
    // The level is read from [prf] IntPopZapL at start-up and changed by the popup blocker's menu
    // and preference page.
    return PopupRules::ShouldZapPop(iIntPopZapLevel, bIsAClick, bAllowAnyway);
}

bool TProtectionModule::TheActiveElementIsABannedTagForPopups(TEmbeddedWB *WB) const
{
    // The element each document of the page counts as the one the user acted on is the target of
    // the user's own last click or key press there, never the focus: a page's script can move the
    // focus to any element (a hidden link) just before or as the user clicks elsewhere. The
    // documents report these elements at each action (the new-window request asks at once,
    // without waiting on the page); they are laid out as the walk through the frames reads them,
    // the top document first, each document's frames in page order.
    if (!WB)
        return true;
    const QHash<QString, TUserActionReport> reports = WB->UserActionElements();
    if (reports.isEmpty()) {
        // The page has not reported yet: the element it last reported under the pointer is the
        // best account of what the user acted on.
        const TPointerInfo pointer = WB->ElementUnderPointer();
        return !pointer.valid ||
            PopupRules::ElementIsABannedTagForPopups(pointer.tag.toUpper(), pointer.outerHtml.toUpper());
    }
    QList<PopupRules::TFocusDocument> docs;
    QStringList paths { QString() };
    constexpr int kMostDocuments = 1000;
    for (int i = 0; i < paths.size(); ++i) {
        PopupRules::TFocusDocument doc;
        const auto it = reports.constFind(paths.at(i));
        if (it != reports.constEnd()) {
            doc.readable = true;
            doc.tag = it->tag.toUpper();
            doc.markup = it->outerHtml.toUpper();
            for (int f = 0; f < it->frames && paths.size() < kMostDocuments; ++f) {
                doc.frames << int(paths.size());
                paths << (paths.at(i).isEmpty() ? QString::number(f)
                                                : paths.at(i) + QLatin1Char('.') + QString::number(f));
            }
        }
        docs << doc;
    }
    bool enterWithClickPending = false;
    if (const TMasterTimerPort *timer = MasterTimer.get())
        enterWithClickPending = timer->state.bUserPressedEnter && timer->Ticks(&TCountdowns::iUserClickTicksLeft) > 0;
    return PopupRules::FocusedElementIsBannedForPopups(docs, enterWithClickPending);
}

void TProtectionModule::IncrementAndShowPopupNotification(int iKind)
{
    TMasterTimerPort *timer = MasterTimer.get();
    if (timer) {
        timer->CancelDblClickMenu();
    }
    ++iPopupsBlockedCount;
    // The button's hint names the count: it follows at once, not only when the pointer next
    // crosses the control bar. It is the control's own hint, the one the window's hint shows.
    if (Controls.btnPopZapper)
        GuardedStep([&] { SetControlHint(Controls.btnPopZapper, ConstructThePopupZapperHintFunc()); });
    if (!timer || !Window.Window().isVisible() || Window.Window().isMinimized())
        return;
    QString text;
    if (iKind == 3)
        text = QStringLiteral("A popup (from a popup window) was blocked");
    else if (iKind == 4)
        text = QStringLiteral("A popup (from a background tab) was blocked");
    timer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 200);
    timer->ShowNotifyPanel(true, 11, 9, text);
}

int TProtectionModule::WeShouldAllowPopupsThisURLorDomainFunc(TEmbeddedWB *Sender, const QString &url)
{
    if (url.trimmed().isEmpty() || IsBlankAddress(url))
        return PopupLists::kNoRule;
    // The tab of the asking browser, or the active tab.
    TTabPanel *tp = nullptr;
    if (Sender) {
        if (Sender->Tag >= 1 && Sender->Tag <= TabModel::kSlotCount)
            tp = TabSlots->GetTabPanelFromPanelNumFunc(Sender->Tag);
    } else {
        tp = Slots.pGlobalActiveTP;
    }
    if (!tp)
        return PopupLists::kNoRule;
    // Popups of secure pages are never blocked.
    if (tp->Tab().bSecure)
        return PopupLists::kAllow;
    const int byUrl = GetURLPopupsPERMAListStatusFunc(url);
    return byUrl != PopupLists::kNoRule ? byUrl : GetDomainPopupsPERMAListStatusFunc(url);
}

bool TProtectionPort::URLMightBeAJavascriptLinkFunc(const QString &url)
{
    return AdHeuristics::MightBeScriptLink(url);
}

bool TProtectionPort::ExamineStringHeuristicsForAdVerbiage(const QString &text, bool flag1, bool flag2)
{
    return AdHeuristics::LooksLikeAdOrTracker(text, flag1, flag2);
}

QStringList TProtectionPort::ExtractAndReturnNDomainsFromString(const QString &rawText, int maxCount,
                                                                  bool baseDomainsOnly)
{
    // Every "http://" and "https://" in the text, in the order found: the host name after it (up
    // to the first character no host name holds), without a leading "www.". 0 asks for up to 1,000.
    // Escaped addresses inside a text ("?u=http%3A%2F%2F...") count as written out.
    const QString text = ReplaceLonghandHexCharsWithCommonOnes(rawText);
    const int limit = maxCount <= 0 ? 1000 : maxCount;
    QStringList hosts;
    // The schemes are found by hand: this runs for the first page of every start, and a pattern
    // would bring the regular-expression engine in for it.
    qsizetype from = 0;
    while (hosts.size() < limit) {
        const qsizetype at = text.indexOf(QLatin1String("http"), from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        qsizetype start = at + 4;
        if (start < text.size() && (text.at(start) == QLatin1Char('s') || text.at(start) == QLatin1Char('S')))
            ++start;
        if (!QStringView(text).sliced(start).startsWith(QLatin1String("://"))) {
            from = at + 1;
            continue;
        }
        start += 3;
        from = start;
        qsizetype end = start;
        while (end < text.size() &&
               (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('.') ||
                text.at(end) == QLatin1Char('-') || text.at(end) == QLatin1Char('_')))
            ++end;
        QString host = text.mid(start, end - start).toLower();
        while (host.endsWith(QLatin1Char('.')))
            host.chop(1);
        if (host.startsWith(QLatin1String("www.")))
            host = host.mid(4);
        // The site of a host is its registrable domain: "shop.bbc.co.uk" is "bbc.co.uk", never
        // the "co.uk" that every British site shares.
        if (baseDomainsOnly)
            host = HarmfulDomains::RegistrableDomainOfHost(host);
        // A name without a dot ("http://intranet/") is no internet host.
        if (host.contains(QLatin1Char('.')))
            hosts << host;
    }
    return hosts;
}

bool TProtectionModule::IsDomainInTheDatabaseOfEvil(const QString &domain)
{
    return HarmfulDomains::IsListed(sInstallKvdatDir + QStringLiteral("thedoe.dat"), domain);
}
