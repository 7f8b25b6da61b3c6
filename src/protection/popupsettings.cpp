// The popup blocker's levels, its menu, the one-shot "allow 1 set of popups", the Pop Catcher's
// warning, the routing of new windows and the popup page of the preferences.
#include "protection/popupsettings.h"

#include "protectionmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/controlhost.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/imgbtn.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefsfile.h"
#include "foundation/prefstore.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/warnonce.h"
#include "foundation/windowsearch.h"
#include "mainwindow/windowhost.h"
#include "protection/popuprules.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>

namespace PopupSettings {

// A value out of range falls back to kExtPeskyWindows, unlike PopupRules::ValidPopupLevel, which
// falls back to its strictest level.
int ValidExternalLevel(int level)
{
    return level >= kExtAllowAll && level <= kExtAllWindows ? level : kExtPeskyWindows;
}

QString InternalHintLine(int level)
{
    switch (level) {
    case 1:
        return QStringLiteral("       Internal Popups:  Allow all");
    case 2:
        return QStringLiteral("       Internal Popups:  Allow user-requested     (if still blocked, press OK to allow "
                              "popups on next click) ");
    case 3:
        return QStringLiteral("       Internal Popups:  Block all                         (press OK to allow 1 set of "
                              "popups on next click) ");
    default:
        return {};
    }
}

QString ExternalHintLine(int level)
{
    switch (level) {
    case 11:
        return QStringLiteral("       External Popups:  Allow all IE windows  ");
    case 12:
        return QStringLiteral("       External Popups:  Block IE popups from pesky domains  ");
    case 13:
        return QStringLiteral("       External Popups:  Block IE windows from pesky domains  ");
    case 14:
        return QStringLiteral("       External Popups:  Block all lone IE popups  ");
    case 15:
        return QStringLiteral("       External Popups:  Block ALL IE windows  ");
    default:
        return {};
    }
}

// Builds the button's hint from both levels and the session count; "\r" separates its lines. A
// level outside the known numbers leaves its line blank, and a count of 1 alone takes the singular
// wording.
QString ZapperHint(int internalLevel, int externalLevel, int blockedCount)
{
    return QStringLiteral("  Popup Blocker Status: \r\r") + InternalHintLine(internalLevel) + QStringLiteral("\r") +
        ExternalHintLine(externalLevel) + QStringLiteral("\r") +
        QStringLiteral("     Secure/SSL Pages:  (never blocked)") + QStringLiteral("\r\r") + QStringLiteral("     (") +
        QString::number(blockedCount) +
        (blockedCount == 1 ? QStringLiteral(" popup blocked this session)")
                           : QStringLiteral(" popups blocked this session)")) +
        QStringLiteral("     Ctrl+Alt+P to switch between Allow all/Block all popups  ");
}

// Both conditions must hold: levels 2 and 13 pass, while 3 and 12 do not. The answer decides the
// button's picture and whether the menu offers to allow or to block everything.
bool AtMinimumRecommendedLevel(int internalLevel, int externalLevel)
{
    return internalLevel >= 2 && externalLevel >= 13;
}

// Keeps `keep` characters from either end once the text exceeds `maxLength`. With 10 and 3,
// "abcdefghijkl" becomes "abc...jkl". The result has 2 * keep + 3 characters when the text is at
// least `keep` long, so the caller must choose `keep` to suit the limit.
QString Shortened(const QString &text, int maxLength, int keep)
{
    if (text.size() <= maxLength)
        return text;
    return text.left(keep) + QStringLiteral("...") + text.right(keep);
}

// A test of shape, not of whether the address exists. Upper-casing serves the comparison and
// leaves the caller's entry as it was. "a.com" fails for want of the "http" start.
bool IsValidUrlEntry(const QString &entry)
{
    const QString test = entry.trimmed().toUpper();
    return test.contains(QLatin1Char('.')) && test.startsWith(QLatin1String("HTTP")) &&
        test.contains(QLatin1Char('/')) && test.size() >= 6;
}

// The length limit counts the whole trimmed entry: "ab.com" has six characters and passes, "a.com"
// has five and fails.
bool IsValidDomainEntry(const QString &entry)
{
    const QString test = entry.trimmed().toUpper();
    return test.contains(QLatin1Char('.')) && !test.startsWith(QLatin1String("HTTP")) && test.size() >= 6;
}

QString InvalidUrlWarning(const QString &entry)
{
    return QStringLiteral("\r\rNot a valid URL:\r\r") + entry;
}

QString InvalidDomainWarning(const QString &entry)
{
    return QStringLiteral("\r\rNot a valid Domain  (no 'http' prefix allowed, must include a '.':\r\r") + entry;
}

// Replaces the first line with this value, whatever its tag, or appends a new one, and returns the
// line's index. Replacing in place matters because earlier lines win in the look-ups: flipping a
// verdict does not change the entry's rank. `value` must come trimmed, since it is compared with
// trimmed text, and letter case counts.
int ReplaceOrAppend(QStringList &lines, bool allow, const QString &value)
{
    const QString line = PopupLists::MakeLine(allow, value);
    for (int i = 0; i < lines.size(); ++i) {
        // The value starts at character 18, after the 16-character tag and two blanks that
        // MakeLine writes.
        if (lines.at(i).mid(18).trimmed() == value) {
            lines[i] = line;
            return i;
        }
    }
    lines.append(line);
    return int(lines.size()) - 1;
}

// Matches the complete line, tag included, and removes the first one found. FALSE means the list
// was left unchanged.
bool RemoveLine(QStringList &lines, const QString &line)
{
    const int at = int(lines.indexOf(line));
    if (at < 0)
        return false;
    lines.removeAt(at);
    return true;
}

QString DeleteQuestion(const QString &line, bool urlList)
{
    return QStringLiteral("\r   Confirm deletion of \r\r     ") + line + QStringLiteral("\r\r") +
        (urlList ? QStringLiteral("   from the URL popups allowed/blocked list?")
                 : QStringLiteral("   from the domain popups allowed/blocked list?")) +
        QStringLiteral("\r");
}

// Places the menu 200 pixels left of the button and just below it, moving it left when it would
// come too near the right edge. With a window at 100, a screen of 1280 and a menu of 500, a button
// at 700 gives x = 600. A button at 1000 gives 780 < 920, so x = 1280 - 505 = 775.
QPoint MenuPosition(const TMenuPlace &p)
{
    int x = p.windowLeft + p.buttonLeft - 200;
    // The test uses 180 where the position uses 200, so an unmoved menu keeps at least 20 pixels
    // free at the right edge; a moved one keeps 5.
    if (p.screenWidth - p.menuWidth < p.windowLeft + p.buttonLeft - 180)
        x = p.screenWidth - (p.menuWidth + 5);
    const int y = p.windowTop + p.buttonTop + p.buttonHeight + p.topBorderHeight + p.titleBarHeight;
    return { x, y };
}

} // namespace PopupSettings

namespace {

QAction *menuItem(QMenu *menu, const char *name, const QString &caption, bool checkable = false)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setCheckable(checkable);
    return a;
}

// The name goes to the action that opens the submenu, and the submenu itself gets the name with
// "Menu" added, so a search by object name can tell them apart. `item` receives that action, which
// the parent menu shows as its entry.
QMenu *subMenu(QMenu *parent, const char *name, const QString &caption, QAction *&item)
{
    QMenu *menu = parent->addMenu(caption);
    menu->setObjectName(QLatin1String(name) + QStringLiteral("Menu"));
    item = menu->menuAction();
    item->setObjectName(QLatin1String(name));
    return menu;
}

// Finds a button that serves as a source of pictures. The result is null when the template panel
// is absent or has no button of that name.
TImgBtn *templateButton(const TProtectionControls &controls, const char *name)
{
    return controls.pnlImageTemplates ? controls.pnlImageTemplates->findChild<TImgBtn *>(QLatin1String(name)) : nullptr;
}

const QString kArmedHint =
    QStringLiteral("1 set of popups will be allowed on next click only  (click to disallow)     Ctrl+Alt+1");
const QString kNotArmedHint = QStringLiteral("Click to allow 1 set of popups (on next click only)     Ctrl+Alt+1");

} // namespace

// Creates the popup blocker's menu and connects its entries to the handlers. Building comes first
// because the connections capture the stored action pointers. Other methods test popupPopupKiller
// or popitemPopZaprOnOff for null, so they can run before this one has.
void TProtectionModule::BuildPopupKillerMenu()
{
    popupPopupKiller = new QMenu(&Window.Window());
    popupPopupKiller->setObjectName(QStringLiteral("popupPopupKiller"));
    QMenu *m = popupPopupKiller;
    // This caption is a starting value. ApplyPopupLevelsFromPrefs and btnPopZapperClick set it
    // again from the levels in force.
    popitemPopZaprOnOff = menuItem(m, "popitemPopZaprOnOff", PopupSettings::kAllowAllCaption);
    Allow1setofpopupsonnextclick1 =
        menuItem(m, "Allow1setofpopupsonnextclick1", QStringLiteral("Allow 1 set of popups on next click"));
    m->addSeparator();
    QMenu *internal =
        subMenu(m, "ControlInternalPopups1", QStringLiteral("Control Internal Popups"), ControlInternalPopups1);
    // The order is part of the meaning: PopupLevelOfControl turns a position into a level, the
    // first entry being 1. Inserting or moving an entry would change the level it selects.
    InternalLevelItems = {
        menuItem(internal, "AllowallCorvalpopups1", QStringLiteral("Allow all Corval popups"), true),
        menuItem(internal, "BlockallCorvalpopupsunlessIclickthemouseorpressEnter1",
                 QStringLiteral("Block all Corval popups unless I click the mouse or press Enter  (recommended)"),
                 true),
        menuItem(internal, "Blockallinternalpopupsexceptthoseonmyallowedlist1",
                 QStringLiteral("Block all internal popups except those on my allowed list"), true),
    };
    QMenu *external =
        subMenu(m, "ControlExternalIEPopups1", QStringLiteral("Control External IE Popups"), ControlExternalIEPopups1);
    // Positions here stand for the levels from 11 upward, in the same order as the cases of
    // ExternalHintLine.
    ExternalLevelItems = {
        menuItem(external, "AllowallexternalInternetExplorerwindowsandpopups1",
                 QStringLiteral("Allow all external Internet Explorer windows and popups"), true),
        menuItem(external, "StopallexternalIEpopupstylewindowswithadvertiserURLs1",
                 QStringLiteral("Stop all external IE popup-style windows with advertiser URLs"), true),
        menuItem(external, "StopallexternalIEwindowsfrompeskywebsites1",
                 QStringLiteral("Stop all external IE windows from pesky websites  (recommended)"), true),
        menuItem(external, "BlockallloneexternalIEwindowswithoutaddressbarsorfullIEparentwindows1",
                 QStringLiteral("Block all lone external IE windows without address bars or full IE parent windows"),
                 true),
        menuItem(external, "KillallInternetExplorerwindowswhileinCorval",
                 QStringLiteral("Kill all Internet Explorer windows while in Corval"), true),
    };
    m->addSeparator();
    QMenu *perPage =
        subMenu(m, "PermanentPagePopupSettings", QStringLiteral("Allow or Block Popups for this URL or Domain"),
                PermanentPagePopupSettings);
    ThisURLPermAllow = menuItem(perPage, "ThisURLPermAllow", QString(), true);
    ThisURLPermBlock = menuItem(perPage, "ThisURLPermBlock", QString(), true);
    ThisDomainPermAllow = menuItem(perPage, "ThisDomainPermAllow", QString(), true);
    ThisDomainPermBlock = menuItem(perPage, "ThisDomainPermBlock", QString(), true);
    invalidURL1 = menuItem(perPage, "invalidURL1", QStringLiteral("(No valid URL found for current page)"));
    perPage->addSeparator();
    EditPopupSettingsAndLists =
        menuItem(perPage, "EditPopupSettingsAndLists", QStringLiteral("Edit popup settings and lists..."));
    OtherPopupSettings = menuItem(m, "OtherPopupSettings", QStringLiteral("Other popup settings..."));

    // The menu is the context object of these connections, so they end when the menu is destroyed.
    QObject::connect(popitemPopZaprOnOff, &QAction::triggered, m,
                     [this] { popitemPopZaprOnOffClick(popitemPopZaprOnOff); });
    QObject::connect(Allow1setofpopupsonnextclick1, &QAction::triggered, m,
                     [this] { Allow1PopupNextClickClick(Allow1setofpopupsonnextclick1); });
    // The check marks are set just before a submenu appears, so they follow a level changed
    // elsewhere, for instance by the allow/block switch.
    QObject::connect(internal, &QMenu::aboutToShow, m,
                     [this] { SetPopupLevelMenuBulletsClick(ControlInternalPopups1); });
    QObject::connect(external, &QMenu::aboutToShow, m,
                     [this] { SetPopupLevelMenuBulletsClick(ControlExternalIEPopups1); });
    for (QAction *a : InternalLevelItems + ExternalLevelItems)
        QObject::connect(a, &QAction::triggered, m, [this, a] { rbSecurityLevelClick(a); });
    // The page entries start without captions, and this handler runs each time the submenu is
    // about to open, when the current page is known.
    QObject::connect(perPage, &QMenu::aboutToShow, m,
                     [this] { PermanentPagePopupSettingsClick(PermanentPagePopupSettings); });
    for (QAction *a : { ThisURLPermAllow, ThisURLPermBlock })
        QObject::connect(a, &QAction::triggered, m, [this, a] { ThisURLPermAllowORBlockClick(a); });
    for (QAction *a : { ThisDomainPermAllow, ThisDomainPermBlock })
        QObject::connect(a, &QAction::triggered, m, [this, a] { ThisDomainPermAllowORBlockClick(a); });
    // The stand-in entry for a tab without a page says so once more when chosen.
    QObject::connect(invalidURL1, &QAction::triggered, m, [] {
        SimpleCorvalInfoMessage(PopupSettings::kNoValidUrlNotice, TfrmMessageDlg::Variant::MainWindow);
    });
    for (QAction *a : { EditPopupSettingsAndLists, OtherPopupSettings })
        QObject::connect(a, &QAction::triggered, m, [this, a] { EditQuickSettingsClick(a); });
}

// Takes over stored levels: it corrects values out of range and brings the button, menu and
// preferences page into line. Unlike rbSecurityLevelClick it neither writes the settings nor sends
// a message itself. The fields must be set first, because everything after them reads them.
void TProtectionModule::ApplyPopupLevelsFromPrefs(int internalLevel, int externalLevel)
{
    iIntPopZapLevel = PopupRules::ValidPopupLevel(internalLevel);
    iExtIEPopLevel = PopupSettings::ValidExternalLevel(externalLevel);
    const bool on = IsThePopZaprAtMinimumRecommendedLevelFunc();
    if (popitemPopZaprOnOff)
        popitemPopZaprOnOff->setText(on ? PopupSettings::kAllowAllCaption : PopupSettings::kBlockAllCaption);
    SetPopZaprButtonBmpsAndHint(on);
    SetUserPrefPopupPageControls();
}

bool TProtectionModule::IsThePopZaprAtMinimumRecommendedLevelFunc()
{
    return PopupSettings::AtMinimumRecommendedLevel(iIntPopZapLevel, iExtIEPopLevel);
}

// `on` chooses the picture alone. The hint is built from the level fields and the blocked count,
// so callers must update those before calling.
void TProtectionModule::SetPopZaprButtonBmpsAndHint(bool on)
{
    TImgBtn *button = Controls.btnPopZapper;
    if (!button)
        return;
    // A failed picture copy still leaves the hint set.
    GuardedStep([&] { button->TakePicturesFrom(templateButton(Controls, on ? "btnPopZaprOn" : "btnPopZaprOff")); });
    GuardedStep([&] { SetControlHint(button, ConstructThePopupZapperHintFunc()); });
}

QString TProtectionModule::ConstructThePopupZapperHintFunc()
{
    return PopupSettings::ZapperHint(iIntPopZapLevel, iExtIEPopLevel, iPopupsBlockedCount);
}

// Gives the level that a menu entry or radio button stands for, or 0 for anything else. This lets
// one handler, rbSecurityLevelClick, serve both kinds of control.
int TProtectionModule::PopupLevelOfControl(const QObject *control) const
{
    if (!control)
        return 0;
    // For a radio button the cast gives null, which the menu list does not hold, so the index is
    // -1 and the search goes on.
    const int internal = int(InternalLevelItems.indexOf(const_cast<QAction *>(qobject_cast<const QAction *>(control))));
    if (internal >= 0)
        return 1 + internal;
    // The second external entry has index 1 and gives level 12.
    const int external = int(ExternalLevelItems.indexOf(const_cast<QAction *>(qobject_cast<const QAction *>(control))));
    if (external >= 0)
        return 11 + external;
    const QRadioButton *const radios[] = {
        Controls.rbInternalAllowAll,
        Controls.rbInternalDisallowUnlessClick,
        Controls.rbInternalDisallowAll,
        Controls.rbExternalAllowAll,
        Controls.rbExternalKillOnlyIntrusivePops,
        Controls.rbExternalKillAllIntrusiveWindows,
        Controls.rbExternalKillAllLonePopStyle,
        Controls.rbExternalKillAllIEWindows,
    };
    // Runs parallel to the radio buttons above: a button and its level must keep the same index in
    // both arrays.
    const int levels[] = { 1, 2, 3, 11, 12, 13, 14, 15 };
    for (int i = 0; i < 8; ++i)
        if (radios[i] && radios[i] == control)
            return levels[i];
    return 0;
}

// Marks the entry of the current level in both submenus and clears the others. The sender plays no
// part, so SetUserPrefPopupPageControls can pass null.
void TProtectionModule::SetPopupLevelMenuBulletsClick(QObject *)
{
    // Setting a check mark triggers nothing: only a person's choice runs the level's handler.
    for (int i = 0; i < InternalLevelItems.size(); ++i)
        InternalLevelItems.at(i)->setChecked(iIntPopZapLevel == 1 + i);
    for (int i = 0; i < ExternalLevelItems.size(); ++i)
        ExternalLevelItems.at(i)->setChecked(iExtIEPopLevel == 11 + i);
}

// Makes the radio buttons and the menu marks show the levels held in the fields. Levels below 11
// are compared with the internal field and the rest with the external one. A control that does not
// exist is skipped.
void TProtectionModule::SetUserPrefPopupPageControls()
{
    const std::pair<QRadioButton *, int> radios[] = {
        { Controls.rbInternalAllowAll, 1 },
        { Controls.rbInternalDisallowUnlessClick, 2 },
        { Controls.rbInternalDisallowAll, 3 },
        { Controls.rbExternalAllowAll, 11 },
        { Controls.rbExternalKillOnlyIntrusivePops, 12 },
        { Controls.rbExternalKillAllIntrusiveWindows, 13 },
        { Controls.rbExternalKillAllLonePopStyle, 14 },
        { Controls.rbExternalKillAllIEWindows, 15 },
    };
    // The radio buttons run their handler on a click only, so setting them here changes nothing.
    for (const auto &[radio, level] : radios)
        if (radio)
            radio->setChecked(level == (level < 11 ? iIntPopZapLevel : iExtIEPopLevel));
    SetPopupLevelMenuBulletsClick(nullptr);
}

// Applies a level chosen by the user. The field changes first, since the picture, hint, caption
// and marks are derived from it; sending and storing come last, so a failure there finds the
// display already up to date.
void TProtectionModule::rbSecurityLevelClick(QObject *Sender)
{
    const int level = PopupLevelOfControl(Sender);
    if (level == 0)
        return;
    // One choice changes one field: 1 to 3 belong to the internal level, 11 to 15 to the external
    // one.
    if (level < 11)
        iIntPopZapLevel = level;
    else
        iExtIEPopLevel = level;
    const bool on = IsThePopZaprAtMinimumRecommendedLevelFunc();
    GuardedStep([&] { SetPopZaprButtonBmpsAndHint(on); });
    if (popitemPopZaprOnOff)
        popitemPopZaprOnOff->setText(on ? PopupSettings::kAllowAllCaption : PopupSettings::kBlockAllCaption);
    // Choosing a checkable entry toggles its own mark, so picking the current level again would
    // leave it unmarked without this refresh. It also clears the mark of the level left behind.
    SetUserPrefPopupPageControls();
    GuardedStep([&] {
        // An external level is sent on as a message before it is stored; an internal level is
        // stored alone.
        if (level >= 11) {
            SendTheSweepwardenACopyDataMessage(level);
            PrefStore.Write(prf::ExtIEPopL, level);
        } else {
            PrefStore.Write(prf::IntPopZapL, level);
        }
    });
}

// Switches between allowing and blocking everything, then shows and stores the new levels. The
// earlier choice is not remembered: starting from 2 and 15, one click gives 1 and 11, and the next
// gives 3 and 13.
void TProtectionModule::popitemPopZaprOnOffClick(QObject *)
{
    if (Run.bStartingUp || !popitemPopZaprOnOff)
        return;
    // The timer may be null. The levels still change then; the notice and the reset of the
    // one-shot permission are skipped.
    TMasterTimerPort *timer = MasterTimer.get();
    QString text;
    // The caption is the state of this switch: it names what the click will do, so the "allow all"
    // text means that blocking is on now. Code that changes the levels must therefore keep the
    // caption in step.
    if (popitemPopZaprOnOff->text() == PopupSettings::kAllowAllCaption) {
        // With everything allowed the one-shot permission has nothing left to do. Left set, the
        // flag could still let popups through after blocking is switched on again.
        if (timer)
            timer->state.bAllow1PopupNextClick = false;
        popitemPopZaprOnOff->setText(PopupSettings::kBlockAllCaption);
        iIntPopZapLevel = 1;
        iExtIEPopLevel = 11;
        GuardedStep([&] { SetPopZaprButtonBmpsAndHint(false); });
        text = QStringLiteral("Allowing all popups");
    } else {
        popitemPopZaprOnOff->setText(PopupSettings::kAllowAllCaption);
        iIntPopZapLevel = 3;
        iExtIEPopLevel = 13;
        GuardedStep([&] { SetPopZaprButtonBmpsAndHint(true); });
        text = QStringLiteral("Blocking all popups");
    }
    // Both fields changed, so both are stored, although the message carries the external level
    // alone.
    GuardedStep([&] {
        SendTheSweepwardenACopyDataMessage(iExtIEPopLevel);
        PrefStore.Write(prf::ExtIEPopL, iExtIEPopLevel);
        PrefStore.Write(prf::IntPopZapL, iIntPopZapLevel);
    });
    GuardedStep([&] {
        if (timer) {
            timer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
            timer->ShowNotifyPanel(true, 16, 9, text);
        }
    });
    SetUserPrefPopupPageControls();
}

// Opens the blocker's menu below its button. Captions and visibility are settled first, because
// the menu width is measured from a caption.
void TProtectionModule::btnPopZapperClick(QObject *)
{
    if (Run.bStartingUp || !popupPopupKiller)
        return;
    FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    // Needed before the menu opens, as popitemPopZaprOnOffClick reads this caption to decide which
    // way to switch.
    popitemPopZaprOnOff->setText(IsThePopZaprAtMinimumRecommendedLevelFunc() ? PopupSettings::kAllowAllCaption
                                                                             : PopupSettings::kBlockAllCaption);
    // Without an active tab the address is empty, which hides the per-page submenu just as a blank
    // page does.
    const TTabPanel *tab = Slots.pGlobalActiveTP;
    const QString url = tab ? tab->Tab().sURL.trimmed() : QString();
    PermanentPagePopupSettings->setVisible(!url.isEmpty() && !IsBlankAddress(url));
    GuardedStep([&] {
        TImgBtn *button = Controls.btnPopZapper;
        PopupSettings::TMenuPlace place;
        place.windowLeft = Window.Window().x();
        place.windowTop = Window.Window().y();
        if (button) {
            // Maps the button's top left corner into window coordinates. MenuPosition adds the
            // window's own position and the heights of the border and title bar.
            const QPoint inWindow = button->mapTo(&Window.Window(), QPoint(0, 0));
            place.buttonLeft = inWindow.x();
            place.buttonTop = inWindow.y();
            place.buttonHeight = button->height();
        }
        const QScreen *screen = Window.Window().screen();
        place.screenWidth = screen ? screen->geometry().width() : 0;
        // The position must be known before the menu is on screen, so its width is estimated from
        // the per-page caption plus a shortcut text, measured in the font used for menus.
        const int captionWidth =
            QFontMetrics(QApplication::font("QMenu"))
                .horizontalAdvance(PermanentPagePopupSettings->text() + QStringLiteral("   Ctrl+Alt+P"));
        place.menuWidth = PopupSettings::MenuWidth(captionWidth);
        place.topBorderHeight = Window.TopBorderMetric();
        place.titleBarHeight = Window.FeuxTopHeight();
        const QPoint at = PopupSettings::MenuPosition(place);
        // The flag is lowered while the menu call runs. The destructor of Bracket raises it again
        // on leaving the step, also when the call throws. It sets TRUE rather than restoring an
        // earlier value.
        Window.WriteSupplementalModelessFlag(false);
        struct Bracket
        {
            TWindowHost &b;
            ~Bracket() { b.WriteSupplementalModelessFlag(true); }
        } bracket { Window };
        PopupMenuThroughSeam(popupPopupKiller, at);
    });
}

void TProtectionModule::btnNext1Click(QObject *Sender)
{
    Allow1PopupNextClickClick(Sender);
}

// Arms the one-shot permission, or cancels it when it is already armed. The button's tag, the
// timer's flag and the timer's tick change together, and the picture and hint follow in a guarded
// step, so a failed picture does not undo the new state.
void TProtectionModule::Allow1PopupNextClickClick(QObject *)
{
    TMasterTimerPort *timer = MasterTimer.get();
    if (Run.bStartingUp || !timer)
        return;
    GuardedStep([&] { FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true); });
    TImgBtn *button = Controls.btnNext1;
    // The button's tag decides when there is a button (1 means armed); the timer's flag is the
    // fallback.
    const bool armed = button ? button->Tag() == 1 : timer->state.bAllow1PopupNextClick;
    const qint64 now = timer->monotonicMs();
    QString text;
    if (armed) {
        if (button)
            button->setTag(0);
        timer->state.bAllow1PopupNextClick = false;
        // Canceling sets a time already past and arming sets one ahead. With `now` at 1000000 ms,
        // canceling stores 994999, while arming stores 1180000, three minutes later.
        timer->state.dwAllow1PopupTick = now - 5001;
        GuardedStep([&] {
            if (button) {
                button->TakePicturesFrom(templateButton(Controls, "btnAllow1"));
                SetControlHint(button, kNotArmedHint);
            }
        });
        text = QStringLiteral("'Allow 1 set of popups' canceled");
    } else {
        if (button)
            button->setTag(1);
        timer->state.bAllow1PopupNextClick = true;
        timer->state.dwAllow1PopupTick = now + 180000;
        GuardedStep([&] {
            if (button) {
                button->TakePicturesFrom(templateButton(Controls, "btnAllow1Waiting"));
                SetControlHint(button, kArmedHint);
            }
        });
        text = QStringLiteral("1 set of popups will be allowed");
    }
    GuardedStep([&] {
        timer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
        timer->ShowNotifyPanel(true, 17, 9, text);
    });
}

// Shows the button as armed without touching the timer's flag or tick, which are the caller's
// concern. The tag matters beyond the looks: Allow1PopupNextClickClick reads it, so the next press
// cancels.
void TProtectionModule::ShowAllow1PopupButtonArmed()
{
    TImgBtn *button = Controls.btnNext1;
    if (!button)
        return;
    button->setTag(1);
    button->TakePicturesFrom(templateButton(Controls, "btnAllow1Waiting"));
    SetControlHint(button, kArmedHint);
}

// TRUE means go ahead: either the user has opted out of this warning, in which case nothing is
// shown, or the answer was Yes.
bool TProtectionModule::ShowPopCatcherWarningIfNotOptedOut()
{
    TPrefStore &prefs = PrefStore;
    if (UserHasOptedOutOfWarningForFunc(prefs, 580))
        return true;
    // The form must exist before the check box label is set, so it is created here on first need.
    if (!frmMessageDlg)
        CreateMessageDlgForm();
    if (const WarnOnceInfo *info = WarnOnceForCode(580))
        frmMessageDlg->lblDontShow->setText(QLatin1String(info->checkBoxLabel));
    const QString text = QStringLiteral(
        "\rWarning:  Capturing all popup windows may disable some web pages' basic functionality, including some "
        "non-secure transactions. (SSL-secured pages are exempted from the Pop Catcher by default)\r\rIf you press "
        "Yes Corval will attempt to catch all popup windows in new tabs until you click this button again.");
    int answer = kResultNo;
    // The check box is read after the dialog has ended, and an unticked box writes nothing.
    const auto rememberOptOut = [&] {
        if (frmMessageDlg->chkBoxDontShow->isChecked())
            prefs.Write(wonce::PpcchWrn, true);
    };
    try {
        answer = MessageDlgCorval(QStringLiteral("Warning - Advanced User Feature"), text, kGlyphWarning, kButtonsYesNo,
                                  580, TfrmMessageDlg::Variant::MainWindow);
    } catch (const std::exception &) {
        // A tick made before the dialog failed is still stored; the bare `throw` then passes the
        // same exception on to the caller.
        rememberOptOut();
        throw;
    }
    // The tick is stored for a No as well as for a Yes, since it concerns the warning and not the
    // answer.
    rememberOptOut();
    return answer == kResultYes;
}

void TProtectionModule::rbCorvalDecideCapWinOrTabsClick(QObject *Sender)
{
    // The null test on the sender matters: a missing radio button is null too, and a null sender
    // would otherwise match it.
    if (Sender && Sender == Controls.rbCorvalDecideCapWinOrTabs) {
        bAllNewWindowsToMiniPops = false;
        if (!Run.bStartingUp)
            PrefStore.Write(prf::AlNwWn2MiniPps, false);
    } else if (Sender && Sender == Controls.rbAllNewWindowsToMiniPops) {
        bAllNewWindowsToMiniPops = true;
        // While starting up the choice is taken into the field alone. Returning here avoids
        // writing the setting and also leaves the Pop Catcher as it is.
        if (Run.bStartingUp)
            return;
        PrefStore.Write(prf::AlNwWn2MiniPps, true);
        // Every new window goes to a mini browser window: the Pop Catcher, which sends them to
        // tabs, goes off.
        if (bPopCatcherOn && Controls.btnPopCatcherONOFF)
            btnPopCatcherONOFFClick(Controls.btnPopCatcherONOFF);
    }
}

// Opens the tools panel at the quick settings, and for the popup and whitelist commands also
// selects the popup page of the preferences.
void TProtectionModule::EditQuickSettingsClick(QObject *Sender)
{
    GuardedStep([&] {
        TPageControl *tools = Controls.pcPowerTools;
        if (!tools || !Controls.tsQuickSettings)
            return;
        // A hidden or too low panel gets the page and then a new height. A panel already tall
        // enough keeps its height and changes page only if another one is active.
        if (!tools->isVisible() || tools->height() < Layout->PowerToolsPnlHeight()) {
            Layout->ShowPowerToolsPage(Controls.tsQuickSettings);
            Layout->ResizeObjsForPowerToolsPnlSizeChangeTo(460, false, nullptr, false);
        } else if (tools->ActivePage() != Controls.tsQuickSettings) {
            Layout->ShowPowerToolsPage(Controls.tsQuickSettings);
        }
    });
    // The whitelist command is recognized by its object name, the two popup entries by their
    // pointers. Other senders, null included, leave the preferences page as it was.
    if (Sender &&
        (Sender == OtherPopupSettings || Sender == EditPopupSettingsAndLists ||
         Sender->objectName() == QLatin1String("ManageAdBlockerWhitelist1")))
        GuardedStep([&] {
            if (Controls.pcUserPrefs && Controls.tsPopups)
                Controls.pcUserPrefs->setActivePage(Controls.tsPopups);
        });
    // Runs for every sender, so the radio buttons match the current levels whichever command
    // opened the panel.
    SetUserPrefPopupPageControls();
}
