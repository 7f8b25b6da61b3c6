// Trust levels: the names and their converters, the menu of the default level for new tabs, and
// clearing the window handlers of pages below Cautious (before a browser leaves its page, and
// after a tab's page has loaded).
#include "protectionmodule.h"

#include "foundation/controlhost.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/imgbtn.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "mainwindow/windowhost.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsport.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QPoint>
#include <QScreen>

// ---- names ------------------------------------------------------------------------------------

QString TProtectionPort::ReturnSecurityLevelStringFromInteger(int level)
{
    // The shared controls' names are the program's one list of the level names.
    return TabPanelModel::TrustLevelName(level);
}

int TProtectionModule::ReturnSecurityLevelIntegerFromString(const QString &name)
{
    if (name == ReturnSecurityLevelStringFromInteger(5) || name == QLatin1String("Trusted"))
        return 5;
    if (name == ReturnSecurityLevelStringFromInteger(3))
        return 3;
    return 1;
}

// ---- the default level's menu -------------------------------------------------------------------

void TProtectionModule::BuildSecModesMenu()
{
    popupSecModes = new QMenu(&Window.Window());
    popupSecModes->setObjectName(QStringLiteral("popupSecModes"));
    const auto item = [this](const char *name, const char *caption) {
        QAction *a = popupSecModes->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    SwitchtoJungle1 = item("SwitchtoJungle1", " Set new tab security default to:  Jungle-safe mode");
    SwitchtoCautious1 = item("SwitchtoCautious1", " Set new tab security default to:  Cautious mode");
    popupSecModes->addSeparator();
    // Closing the menu is all its last entry does.
    Closemenu1 = item("Closemenu1", " Close this menu");
    for (QAction *a : { SwitchtoJungle1, SwitchtoCautious1 })
        QObject::connect(a, &QAction::triggered, popupSecModes, [this, a] { SwitchDefaulttoTrustLevelClick(a); });
}

int TProtectionModule::SecModesMenuWidth(int captionWidth)
{
    return captionWidth > 0 ? captionWidth + 69 : 321;
}

QPoint TProtectionModule::SecModesMenuPosition(const TSecModesMenuPlace &p)
{
    const bool large = p.controlPanelMode == 3 || p.controlPanelMode == 2;
    const int margin = large ? 312 : 320;
    const int fromRight = large ? 317 : 325;
    const int right = p.windowLeft + p.windowWidth;
    const int x = p.screenWidth - p.menuWidth < right - margin ? p.screenWidth - (p.menuWidth + 5) : right - fromRight;
    const int y = p.windowTop + p.buttonTop + p.buttonHeight + p.topBorderCY + p.feuxTopHeight;
    return { x, y };
}

void TProtectionModule::btnSetSecurityModeClick(QObject *)
{
    if (Run.bStartingUp || !popupSecModes)
        return;
    FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    TImgBtn *button = Controls.btnSetSecurityMode;
    const int level = button ? button->Tag() : 3;
    SwitchtoCautious1->setVisible(level != 3);
    SwitchtoJungle1->setVisible(level != 1);
    GuardedStep([&] {
        // The width of the entry that stays: Jungle-safe while the default is Cautious.
        const QAction *shown = level == 3 ? SwitchtoJungle1 : SwitchtoCautious1;
        const int captionWidth = QFontMetrics(QApplication::font("QMenu")).horizontalAdvance(shown->text());
        TSecModesMenuPlace place;
        place.windowLeft = Window.Window().x();
        place.windowWidth = Window.Window().width();
        place.windowTop = Window.Window().y();
        const QScreen *screen = Window.Window().screen() ? Window.Window().screen() : QGuiApplication::primaryScreen();
        place.screenWidth = screen ? screen->geometry().width() : Window.Window().width();
        place.menuWidth = SecModesMenuWidth(captionWidth);
        place.controlPanelMode = Layout->ControlPanelMode();
        place.buttonTop = button ? button->y() : 0;
        place.buttonHeight = button ? button->height() : 0;
        place.topBorderCY = Window.TopBorderCY();
        place.feuxTopHeight = Window.FeuxTopHeight();
        const QPoint at = SecModesMenuPosition(place);
        Window.WriteSupplementalModelessFlag(false);
        struct Bracket
        {
            TWindowHost &b;
            ~Bracket() { b.WriteSupplementalModelessFlag(true); }
        } bracket { Window };
        PopupMenuThroughSeam(popupSecModes, at);
    });
}

void TProtectionModule::SwitchDefaulttoTrustLevelClick(QObject *Sender)
{
    if (Sender == SwitchtoCautious1)
        ChangeTrustLevelButtonAndLevelTo(3);
    else if (Sender == SwitchtoJungle1)
        ChangeTrustLevelButtonAndLevelTo(1);
}

// ---- clearing page handlers ---------------------------------------------------------------------

TProtectionModule::TLeavingPageVerdict TProtectionModule::LeavingPageHandlersVerdict(const TLeavingPageFacts &f)
{
    TLeavingPageVerdict v;
    // 1. Not while starting, while every popup is allowed or one set of them is, nor for a
    // browser that is missing or going.
    if (f.startingUp || f.allPopupsAllowed || f.allow1PopupArmed || !f.hasBrowser || f.browserGoingAway)
        return v;
    // 2. The level: the caller's for a browser of no tab, else the tab's (forced to Jungle-safe
    // first when asked); a tab's browser without its tab counts as Jungle-safe.
    int level = 1;
    if (f.notATab) {
        level = f.passedLevel;
    } else if (f.hasTab) {
        v.setTabJungleSafe = f.forceJungleSafe;
        level = f.forceJungleSafe ? 1 : f.tabLevel;
    }
    const bool hasTab = !f.notATab && f.hasTab;
    // 4. Only below Cautious, and never for a tab whose page lies in the trusted-sites zone.
    if (level >= 3 || (hasTab && f.tabZoneLevel == 5))
        return v;
    // 5. Nothing to clear on a blank page or in a browser that has loaded nothing yet.
    if (f.url.isEmpty() || f.url == QLatin1String("about:blank") || f.readyState == 0)
        return v;
    // 6.
    v.clearHandlers = f.hasDocument;
    return v;
}

bool TProtectionModule::LoadedPageHandlersToClear(bool hasDocument, bool hasTab, int tabLevel, int tabZoneLevel)
{
    return hasDocument && hasTab && tabLevel < 3 && tabZoneLevel < 3;
}

void TProtectionModule::NeutralizeSelectedWindowAndDocumentEventHandlers(TEmbeddedWB *WB, bool bForceJungleSafe,
                                                                         bool bNotATab, int iTrustLevel)
{
    TLeavingPageFacts f;
    f.startingUp = Run.bStartingUp;
    f.allPopupsAllowed = iIntPopZapLevel == 1;
    f.allow1PopupArmed = Allow1PopupButtonArmed();
    f.hasBrowser = WB != nullptr;
    f.browserGoingAway = Run.bDestroying;
    f.notATab = bNotATab;
    f.passedLevel = iTrustLevel;
    f.forceJungleSafe = bForceJungleSafe;
    TTabPanel *tab = nullptr;
    if (WB && !bNotATab && TabSlots)
        tab = TabSlots->GetTabPanelFromPanelNumFunc(TabSlots->SlotOfBrowser(WB));
    f.hasTab = tab != nullptr;
    if (tab) {
        f.tabLevel = tab->Tab().iTrustLevel;
        f.tabZoneLevel = tab->Tab().iZoneTrustLevel;
    }
    if (WB) {
        f.url = ReplaceLonghandHexCharsWithCommonOnes(WB->LocationURL()).trimmed();
        f.readyState = WB->ReadyState();
        f.hasDocument = WB->HasEnginePage() && !WB->LocationURL().isEmpty();
    }
    const TLeavingPageVerdict verdict = LeavingPageHandlersVerdict(f);
    // The forced level stays on the tab, which is being closed.
    if (verdict.setTabJungleSafe && tab)
        tab->Tab().iTrustLevel = 1;
    if (verdict.clearHandlers)
        GuardedStep([&] { WB->NeutralizePageHandlers({}, false); });
}

void TProtectionModule::DeNatureWorstParentWindowOnHandlersIfNotTrusted(TEmbeddedWB *WB)
{
    if (!WB)
        return;
    const TTabPanel *tab = TabSlots ? TabSlots->GetTabPanelFromPanelNumFunc(TabSlots->SlotOfBrowser(WB)) : nullptr;
    const bool hasDocument = WB->HasEnginePage() && !WB->LocationURL().isEmpty();
    if (!LoadedPageHandlersToClear(hasDocument, tab != nullptr, tab ? tab->Tab().iTrustLevel : 3,
                                   tab ? tab->Tab().iZoneTrustLevel : 3))
        return;
    GuardedStep([&] { WB->NeutralizePageHandlers({}, true); });
}
