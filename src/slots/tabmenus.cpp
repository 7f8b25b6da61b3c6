// The menus around the tab strip (the tab menu and the new-tab mode menu) and the stop of a
// multi-page load.
#include "tabslotsmodule.h"

#include "favourites/favouritesport.h"
#include "foundation/basiccontrols.h"
#include "foundation/controlhost.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/helpercontrol.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/tabpanel.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsport.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "protection/protectionport.h"

#include <QAction>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

constexpr int kDefaultActiveTabColor = 6939152; // 69E210 (blue-green-red order)
const QString kNoFreeTabs = QStringLiteral("\r\r  There are no free tabs available");
const QString kUserCanceled = QStringLiteral("  (user canceled loading)");

// The menu owns the action it creates, so the returned pointer stays valid for as long as the menu
// lives. The object name is the fixed handle of the entry, independent of the caption.
QAction *addEntry(QMenu *menu, const char *name, const QString &caption)
{
    auto *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

// The platform's named colours (value in blue-green-red order).
struct TNamedColor
{
    // Red sits in the lowest byte: 0x0000FF is clRed and 0xFF0000 is clBlue, the reverse of the
    // usual "#RRGGBB" reading.
    int value;
    const char *name;
};
constexpr TNamedColor kNamedColors[] = {
    { 0x000000, "clBlack" },      { 0x000080, "clMaroon" },  { 0x008000, "clGreen" }, { 0x008080, "clOlive" },
    { 0x800000, "clNavy" },       { 0x800080, "clPurple" },  { 0x808000, "clTeal" },  { 0x808080, "clGray" },
    { 0xC0C0C0, "clSilver" },     { 0x0000FF, "clRed" },     { 0x00FF00, "clLime" },  { 0x00FFFF, "clYellow" },
    { 0xFF0000, "clBlue" },       { 0xFF00FF, "clFuchsia" }, { 0xFFFF00, "clAqua" },  { 0xFFFFFF, "clWhite" },
    { 0xC0DCC0, "clMoneyGreen" }, { 0xF0CAA6, "clSkyBlue" }, { 0xF0FBFF, "clCream" }, { 0xA4A0A0, "clMedGray" },
};

// A "$" + 8 hexadecimal digits colour name.
bool IsHexColorName(const QString &name)
{
    // Nine characters are the "$" and eight digits. The fixed length is what lets the colour
    // dialog code cut the last six digits out with mid(3, 6).
    if (name.size() != 9 || !name.startsWith(QLatin1Char('$')))
        return false;
    bool ok = false;
    // Eight hex digits cannot overflow 32 bits. The unsigned conversion also accepts values from
    // 80000000 up, which would not fit a signed int.
    name.mid(1).toUInt(&ok, 16);
    return ok;
}

} // namespace

// A named colour wins over the hexadecimal form, so 255 gives "clRed", while 6939152 is not in the
// table and gives "$0069E210". Names from the table begin with "cl" and the others with "$";
// Changetheactivetabscolor1Click relies on that difference.
QString TTabSlotsModule::ColorToString(int color)
{
    for (const TNamedColor &named : kNamedColors)
        if (named.value == color)
            return QLatin1String(named.name);
    return QStringLiteral("$%1").arg(static_cast<quint32>(color), 8, 16, QLatin1Char('0')).toUpper();
}

// --- Making the menus.

void TTabSlotsModule::MakeTabMenus()
{
    // The new-tab menu pointer doubles as the mark that both menus are built. Methods here that
    // touch the entries call this first, and a second pass would add every entry of the tab menu
    // again and connect it anew.
    if (popupNewTabOptions)
        return;
    // The name is taken over as it is read, but the number only when a value is stored; otherwise
    // iActiveTabColor keeps what it had.
    sActiveTabColorName = Prf.stringValue(QStringLiteral("actbclr"));
    if (Prf.value(QStringLiteral("actbclri")).isValid())
        iActiveTabColor = Prf.intValue(QStringLiteral("actbclri"));

    // The new-tab mode menu.
    auto *modes = new QMenu(&Window.Window());
    modes->setObjectName(QStringLiteral("popupNewTabOptions"));
    // The mark tested at the top is set here, before the entries exist, so the rest of the method
    // has to run through to the end for the menus to be complete.
    popupNewTabOptions = modes;
    OpenNewTabCautious = addEntry(modes, "OpenNewTabCautious", QStringLiteral("Open a new tab in Cautious mode"));
    OpenNewTabJungle = addEntry(modes, "OpenNewTabJungle", QStringLiteral("Open a new tab in Jungle-safe mode"));
    OpenNewTabTrusted = addEntry(modes, "OpenNewTabTrusted", QStringLiteral("Open a new tab in Trusted-site mode"));
    modes->addSeparator();
    Openaboutclicksinanewtab1 =
        addEntry(modes, "Openaboutclicksinanewtab1", QStringLiteral("Open about:clicks in a new tab"));
    modes->addSeparator();
    // No handler is connected: choosing any entry closes a menu, and this one has nothing else to
    // do. That is also why it is left out of the loop below.
    addEntry(modes, "Closethismenu2", QStringLiteral("Close this menu"));
    // Each connection hands its own entry to the shared handler, which tells the modes apart by
    // comparing that pointer. The main window is the context object, so the connections end when
    // it is destroyed.
    for (QAction *entry : { OpenNewTabCautious, OpenNewTabJungle, OpenNewTabTrusted, Openaboutclicksinanewtab1 })
        QObject::connect(entry, &QAction::triggered, &Window.Window(),
                         [this, entry] { OpenNewTabInASpecificModeMIClick(entry); });

    // The tab menu: the host made it empty; its entries go in here.
    if (!Controls.PopupTabPanel) {
        auto *menu = new QMenu(&Window.Window());
        menu->setObjectName(QStringLiteral("PopupTabPanel"));
        Controls.PopupTabPanel = menu;
    }
    QMenu *menu = Controls.PopupTabPanel;
    // Ties an entry to a method of this class and passes the entry as Sender. That way one method
    // can serve several entries, as Insertanewblanktab1Click does for Before and After.
    auto bind = [this](QAction *entry, void (TTabSlotsModule::*handler)(QObject *)) {
        QObject::connect(entry, &QAction::triggered, &Window.Window(),
                         [this, entry, handler] { (this->*handler)(entry); });
    };
    Newblanktab1 = addEntry(menu, "Newblanktab1", QStringLiteral(" New Tab"));
    bind(Newblanktab1, &TTabSlotsModule::Newblanktab1Click);
    Closethistab1 = addEntry(menu, "Closethistab1", QStringLiteral(" Close this Tab"));
    bind(Closethistab1, &TTabSlotsModule::Closethistab1Click);
    menu->addSeparator();
    Insertanewblanktabbeforethistab1 =
        addEntry(menu, "Insertanewblanktabbeforethistab1", QStringLiteral(" Insert New Tab Before"));
    // Both insert entries share this handler. It recognises this one by its pointer, so the member
    // has to be assigned before the menu can be used.
    bind(Insertanewblanktabbeforethistab1, &TTabSlotsModule::Insertanewblanktab1Click);
    Insertanewblanktab1 = addEntry(menu, "Insertanewblanktab1", QStringLiteral(" Insert New Tab After"));
    bind(Insertanewblanktab1, &TTabSlotsModule::Insertanewblanktab1Click);

    auto *duplicate = menu->addMenu(QStringLiteral(" Open a duplicate of this tab..."));
    duplicate->setObjectName(QStringLiteral("Openaduplicateofthistab1"));
    Openduplicateofthispageinanewtab1 =
        addEntry(duplicate, "Openduplicateofthispageinanewtab1", QStringLiteral("...in a new tab"));
    bind(Openduplicateofthispageinanewtab1, &TTabSlotsModule::Openduplicateofthispageinanewtab1Click);
    Openaduplicateofthiswebpageinanewbrowser1 =
        addEntry(duplicate, "Openaduplicateofthiswebpageinanewbrowser1", QStringLiteral("...in a new browser"));
    bind(Openaduplicateofthiswebpageinanewbrowser1, &TTabSlotsModule::Openaduplicateofthiswebpageinanewbrowser1Click);
    menu->addSeparator();

    Changetheactivetabscolor1 =
        addEntry(menu, "Changetheactivetabscolor1", QStringLiteral(" Change the active tab color..."));
    bind(Changetheactivetabscolor1, &TTabSlotsModule::Changetheactivetabscolor1Click);
    // The entries other subsystems serve: the window's shared button handler, the QuickGroups
    // and the favourites.
    auto bindTo = [this](QAction *entry, auto handler) {
        // Takes any callable instead of a member of this class. Whether a port exists is tested
        // inside the callable at each click, so a port that is set after the menus were built
        // still gets the call.
        QObject::connect(entry, &QAction::triggered, &Window.Window(), [entry, handler] { handler(entry); });
    };
    AddTabIconToCustomList1 =
        addEntry(menu, "AddTabIconToCustomList1", QStringLiteral(" Add this tab page's icon to the custom icon list"));
    bindTo(AddTabIconToCustomList1, [this](QObject *sender) { Window.btnGenericButtonClick(sender); });
    menu->addSeparator();
    AddtothisQuickGroup1 =
        addEntry(menu, "AddtothisQuickGroup1", QStringLiteral(" Add Tab Page to an Existing QuickGroup...     "));
    bindTo(AddtothisQuickGroup1, [this](QObject *sender) {
        if (Groups)
            Groups->AddtothisQuickGroup1Click(sender);
    });
    StartNewQuickGroup1 =
        addEntry(menu, "StartNewQuickGroup1", QStringLiteral(" Start a New QuickGroup with Current Tab Page...     "));
    bindTo(StartNewQuickGroup1, [this](QObject *sender) {
        if (Groups)
            Groups->StartNewQuickGroup1Click(sender);
    });
    AddToHoldingTank1 =
        addEntry(menu, "AddToHoldingTank1", QStringLiteral(" Add Tab Page to the Holding Tank QuickGroup     "));
    bindTo(AddToHoldingTank1, [this](QObject *sender) {
        if (Groups)
            Groups->AddToHoldingTank1Click(sender);
    });
    AddthistabtoyourIEFavorites1 =
        addEntry(menu, "AddthistabtoyourIEFavorites1", QStringLiteral(" Add Tab Page to IE Favorites..."));
    bindTo(AddthistabtoyourIEFavorites1, [this](QObject *sender) {
        if (Favourites)
            Favourites->AddthistabtoyourIEFavorites1Click(sender);
    });
    menu->addSeparator();

    CloseAllTabsOnThisLayer1 =
        addEntry(menu, "CloseAllTabsOnThisLayer1", QStringLiteral(" Close all tabs on this layer"));
    bind(CloseAllTabsOnThisLayer1, &TTabSlotsModule::btnKillAllTClick);
    Closealltabsonalllayers1 =
        addEntry(menu, "Closealltabsonalllayers1", QStringLiteral(" Close all tabs on all layers"));
    bind(Closealltabsonalllayers1, &TTabSlotsModule::Closealltabsonalllayers1Click);
    auto *closeSome = menu->addMenu(QStringLiteral(" Close selected tabs (this layer)..."));
    closeSome->setObjectName(QStringLiteral("Closeselectedtabs1"));
    CloseAllTabsExcept1 = addEntry(closeSome, "CloseAllTabsExcept1", QStringLiteral("Close ALL tabs except this one"));
    bind(CloseAllTabsExcept1, &TTabSlotsModule::CloseAllTabsExcept1Click);
    CloseAllTabsAfter1 = addEntry(closeSome, "CloseAllTabsAfter1", QStringLiteral("Close all tabs AFTER this one"));
    bind(CloseAllTabsAfter1, &TTabSlotsModule::CloseAllTabsAfter1Click);
    CloseAllTabsBefore1 = addEntry(closeSome, "CloseAllTabsBefore1", QStringLiteral("Close all tabs BEFORE this one"));
    bind(CloseAllTabsBefore1, &TTabSlotsModule::CloseAllTabsBefore1Click);
    // This entry and the next stay hidden until PopupTabPanelPopup finds a checked tab; it decides
    // anew each time the menu is about to show.
    PopupCloseAllCheckedTabs =
        addEntry(closeSome, "PopupCloseAllCheckedTabs", QStringLiteral("Close all checked tabs"));
    bind(PopupCloseAllCheckedTabs, &TTabSlotsModule::PopupCloseAllCheckedTabsClick);
    PopupCloseAllUncheckedTabs =
        addEntry(closeSome, "PopupCloseAllUncheckedTabs", QStringLiteral("Close all unchecked tabs"));
    bind(PopupCloseAllUncheckedTabs, &TTabSlotsModule::PopupCloseAllUncheckedTabsClick);
    menu->addSeparator();
    addEntry(menu, "Closethismenu1", QStringLiteral(" Close this menu"));
}

namespace {

// Pops a menu through the modal seam; when the chosen entry opens a submenu, that one pops up in
// turn at the same place.
void PopupWithSubmenus(QMenu *menu, const QPoint &globalPos)
{
    // Null means that nothing was chosen. In a live menu Qt opens submenus by itself, so the
    // second popup is needed only when the answers are scripted and the answer names the parent
    // entry of a submenu.
    QAction *chosen = PopupMenuThroughSeam(menu, globalPos);
    if (chosen && chosen->menu() && ModalSeam::isScripted())
        PopupWithSubmenus(chosen->menu(), globalPos);
}

} // namespace

// The order matters. Building first guarantees that Controls.PopupTabPanel is not null, and the
// refresh has to come before the popup because it sets which entries are visible and enabled for
// the tab that is active now.
void TTabSlotsModule::ShowPopupTabPanel(const QPoint &globalPos)
{
    MakeTabMenus();
    PopupTabPanelPopup(Controls.PopupTabPanel);
    PopupWithSubmenus(Controls.PopupTabPanel, globalPos);
}

// Same sequence as for the tab menu: build, refresh the visible modes, then pop up.
void TTabSlotsModule::ShowPopupNewTabOptions(const QPoint &globalPos)
{
    MakeTabMenus();
    popupNewTabOptionsPopup(popupNewTabOptions);
    PopupWithSubmenus(popupNewTabOptions, globalPos);
}

// --- The new-tab mode menu.

void TTabSlotsModule::popupNewTabOptionsPopup(QObject *)
{
    MakeTabMenus();
    // The three flags are read at each popup, so a change of the offered modes shows the next time
    // the menu opens. The about:clicks and close entries do not depend on them.
    OpenNewTabTrusted->setVisible(bTrustedModeOffered);
    OpenNewTabCautious->setVisible(bCautiousModeOffered);
    OpenNewTabJungle->setVisible(bJungleModeOffered);
}

// Maps the chosen entry to a trust level (Trusted 5, Cautious 3, Jungle-safe 1), adds a blank tab
// and then sets the level on it. Everything that can stop the action comes before the tab is made.
// A return inside the lambda leaves the guarded step, which is the whole method here.
void TTabSlotsModule::OpenNewTabInASpecificModeMIClick(QObject *Sender)
{
    GuardedStep([&] {
        if (!Sender)
            return;
        // Handled first because it opens an address instead of a blank tab and needs no level
        // worked out. The 3 is passed in the place where the duplicate command passes the tab's
        // trust level, and equals the Cautious level below.
        if (Sender == Openaboutclicksinanewtab1) {
            if (Navigation)
                Navigation->NavToURLInCurrentORNextAvailTabifTRUE(true, sAboutClicks, 3, false, QString(), false);
            return;
        }
        int level = 0;
        if (Sender == OpenNewTabTrusted) {
            // A false answer ends the action before a slot is looked for, so nothing has to be
            // undone.
            if (Protection && !Protection->ShowTrustedLevelWONCEWarningIfNotOptedOut(QStringLiteral("on the new tab")))
                return;
            level = 5;
        } else if (Sender == OpenNewTabCautious) {
            level = 3;
        } else if (Sender == OpenNewTabJungle) {
            level = 1;
        } else {
            // An unknown sender does nothing; without this return it would go on with level 0,
            // which belongs to none of the entries.
            return;
        }
        // When no slot was free the add-tab action says so and makes nothing; the tab that
        // stays active keeps its level then.
        if (GetNextAvailablePanel() == 0) {
            SimpleCorvalInfoMessage(kNoFreeTabs, TfrmMessageDlg::Variant::MainWindow);
            return;
        }
        if (Navigation)
            Navigation->btnBlankTabMouseDown(Sender, Qt::LeftButton);
        // The level goes to the tab that is active after the add-tab call, so this line has to
        // stay behind it: before the call pGlobalActiveTP is still the old tab.
        if (TTabPanel *tab = Slots.pGlobalActiveTP)
            tab->ChangeTabPanelTrustStatusTo(level, false, QString());
    });
}

// --- The tab menu.

void TTabSlotsModule::PopupTabPanelPopup(QObject *)
{
    MakeTabMenus();
    GuardedStep([&] {
        TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(0);
        TTabPanel *active = Slots.pGlobalActiveTP;
        // The two helper tests ask about the tabs before and after the active one, so its own
        // check box is read separately. A missing tab or a missing box counts as not checked.
        const bool ownChecked = active && active->CheckBx && active->CheckBx->bChecked;
        const bool anyChecked =
            ThereAreCheckedTabsBeforeActiveTabFunc() || ThereAreCheckedTabsAfterActiveTabFunc() || ownChecked;
        // Both entries depend on the same test. With nothing checked, closing the unchecked tabs
        // would mean closing all of them, so that entry is hidden as well.
        PopupCloseAllCheckedTabs->setVisible(anyChecked);
        PopupCloseAllUncheckedTabs->setVisible(anyChecked);
        // An icon index of 0 or below counts as having no icon to add, and so does having no
        // active tab.
        AddTabIconToCustomList1->setVisible(active && active->Tab().iIconIndex > 0);
        const int layer = Slots.iActiveLayer;
        // The range test comes first because the layer is then used as an array index. Two tabs on
        // the layer enable the three entries below; with one tab there is no other to close.
        const bool several = layer >= 1 && layer <= 3 && Slots.iLayerTabCount[layer] >= 2;
        CloseAllTabsExcept1->setEnabled(several);
        CloseAllTabsAfter1->setEnabled(several);
        CloseAllTabsBefore1->setEnabled(several);
    });
}

void TTabSlotsModule::Newblanktab1Click(QObject *)
{
    // The same add-tab action as in the mode menu, but with no sender and without a level being
    // set afterwards.
    if (Navigation)
        Navigation->btnBlankTabMouseDown(nullptr, Qt::LeftButton);
}

// Makes an ordinary new tab and then moves it next to the tab that was active, by replaying a drag
// and drop. The pairs in here have to stay balanced: BeginBlankTab with EndBlankTab, and the
// window lock with its unlock.
void TTabSlotsModule::Insertanewblanktab1Click(QObject *Sender)
{
    if (Run.bStartingUp || Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    TNavigationPort *nav = Navigation.get();
    if (!nav)
        return;
    // Asked before BeginBlankTab, so this return leaves no begun operation behind.
    if (GetNextAvailablePanel() == 0) {
        SimpleCorvalInfoMessage(kNoFreeTabs, TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    // A refusal ends the method without EndBlankTab. Past this line there is no further return, so
    // the closing calls at the end are reached; keep it so when adding steps.
    if (!nav->BeginBlankTab())
        return;
    // Remembered now because making the new tab changes pGlobalActiveTP. The QPointer turns null
    // if the panel is deleted in the meantime, which the test before the move catches.
    QPointer<TTabPanel> anchor = Slots.pGlobalActiveTP.data();
    // Any other sender, null included, means after.
    const bool before = Sender && Sender == Insertanewblanktabbeforethistab1;
    GuardedStep([&] {
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
        if (Window.Window().isVisible() && Controls.editAddress)
            Controls.editAddress->setFocus();
    });
    // The flag and the lock are set together and cleared together by
    // UnlockWindowUpdateAndClearLockFlag. The lock spans both the making and the moving, so the
    // tab is not drawn at its first place in between.
    bWindowUpdateLocked = true;
    LockWindowUpdateForHandle(Controls.pnlMaster);
    try {
        // An exception is swallowed here so that the unlock and EndBlankTab still run.
        MakeNewBlankTabAndSetBlankPageGlyphsAndCaptions();
    } catch (const std::exception &) { }
    GuardedStep([&] {
        // If no tab was made, the active tab is still the anchor, and the comparison keeps it from
        // being dropped on itself.
        TTabPanel *made = Slots.pGlobalActiveTP;
        // The x position of the drop selects the side: 1 is at the left edge of the anchor, and
        // for an anchor 200 pixels wide 198 is at the right edge.
        if (anchor && made && made != anchor)
            TPDragDropOnTP(anchor, made, before ? 1 : anchor->width() - 2, 5);
    });
    UnlockWindowUpdateAndClearLockFlag();
    nav->EndBlankTab();
}

void TTabSlotsModule::Openduplicateofthispageinanewtab1Click(QObject *)
{
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    TTabPanel *tab = Slots.pGlobalActiveTP;
    if (!tab)
        return;
    // The address, trust level and bRediZevu setting all come from the source tab, so the copy is
    // requested under the same conditions. The leading true asks for another tab instead of the
    // current one.
    if (Navigation)
        Navigation->NavToURLInCurrentORNextAvailTabifTRUE(true, tab->Tab().sURL, tab->Tab().iTrustLevel,
                                                          tab->Tab().bRediZevu, QString(), false);
}

void TTabSlotsModule::Openaduplicateofthiswebpageinanewbrowser1Click(QObject *)
{
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    TTabPanel *tab = Slots.pGlobalActiveTP;
    if (!tab)
        return;
    // Only the address is handed over; the trust level is not an argument, so the active tab must
    // still be the one being duplicated.
    OpenThisURLInANewBrowserSameTrustLevelAsActiveTab(tab->Tab().sURL);
}

// --- The active tab's colour.

void TTabSlotsModule::Changetheactivetabscolor1Click(QObject *)
{
    // Rebuilt on each call, so an earlier second colour does not linger. The stored name has two
    // leading digits that are not part of the colour: "$00336699" adds "ColorB=336699".
    slistColorDialogCustomColors = { QStringLiteral("ColorA=69E210") };
    // The second custom colour is the user's own, when it is not a named colour; a name that is
    // not "$" and 8 hex digits gives none.
    if (!sActiveTabColorName.startsWith(QLatin1String("cl")) && iActiveTabColor != kDefaultActiveTabColor &&
        IsHexColorName(sActiveTabColorName))
        slistColorDialogCustomColors << QStringLiteral("ColorB=") + sActiveTabColorName.mid(3, 6);

    // Switched off for the time of the dialog and back on in the last line, which runs after a
    // cancel too. A new early return between the two would leave it off.
    GuardedStep([&] { Window.WriteSupplementalModelessFlag(false); });
    ModalRequest request;
    request.kind = QStringLiteral("color");
    request.options = slistColorDialogCustomColors;
    request.initial = ColorToString(iActiveTabColor);
    // Local copies, so the dialog works with fixed input even if the members change while it is
    // open.
    const QStringList customs = slistColorDialogCustomColors;
    const int current = iActiveTabColor;
    // The answer's text is the chosen colour as "#RRGGBB" or a colour name; result 1 is OK.
    const ModalAnswer answer = ModalSeam::run(request, [&] {
        for (int i = 0; i < customs.size(); ++i) {
            // Reads the hex digits behind the "=", still in blue-green-red order: "ColorA=69E210"
            // becomes 6939152. The custom colours of QColorDialog are shared by the whole
            // application, so this sets them for its other users too.
            const int value = customs.at(i).mid(customs.at(i).indexOf(QLatin1Char('=')) + 1).toInt(nullptr, 16);
            QColorDialog::setCustomColor(i, colorFromPlatformInt(value));
        }
        ModalAnswer a;
        // Qt returns an invalid colour when the user cancels; that becomes result 0 with an empty
        // text.
        const QColor chosen = QColorDialog::getColor(colorFromPlatformInt(current), &Window.Window());
        a.result = chosen.isValid() ? 1 : 0;
        a.text = chosen.isValid() ? chosen.name() : QString();
        return a;
    });
    // The text is red first, the stored number blue first: "#10E269" ends up as 0x69E210. An empty
    // or unreadable text gives an invalid colour, and then nothing is changed or saved.
    const QColor chosen(answer.text);
    if (answer.result == 1 && chosen.isValid()) {
        // The number and the name describe the same colour and have to change together, since the
        // dialog code above tests both.
        iActiveTabColor = platformIntFromColor(chosen);
        sActiveTabColorName = ColorToString(iActiveTabColor);
        if (TTabPanel *tab = Slots.pGlobalActiveTP; tab && tab->ActiveTabStrip) {
            tab->ActiveTabStrip->setBrushColor(chosen);
            tab->ActiveTabStrip->setPenColor(chosen);
        }
        // The pair goes to Prf, from which MakeTabMenus reads it, and to PrefStore under the
        // matching keys.
        Prf.set(QStringLiteral("actbclr"), sActiveTabColorName);
        Prf.set(QStringLiteral("actbclri"), iActiveTabColor);
        PrefStore.Write(prf::actbclr, sActiveTabColorName);
        PrefStore.Write(prf::actbclri, iActiveTabColor);
    }
    GuardedStep([&] { Window.WriteSupplementalModelessFlag(true); });
}

// --- Cancel loading.

void TTabSlotsModule::StopBusyBrowsersOnLayer(int iLayer)
{
    try {
        for (int n = 1; n <= kSlotCount; ++n) {
            // Only a slot with both a browser and a tab can match; a browser whose tab is already
            // gone has no layer to compare and is passed over.
            TEmbeddedWB *wb = Slot[n].EWB;
            TTabPanel *tab = Slots.TP[n];
            if (wb && wb->Busy() && tab && tab->Tab().iLayer == iLayer)
                StopTabBrowserLoading(wb, tab);
        }
    } catch (const std::exception &) { }
}

// Works in two steps: silence the browser, stop it and mark the tab as canceled, then connect the
// events to the navigation port again. Both pointers are required; if either is null nothing
// happens.
void TTabSlotsModule::StopTabBrowserLoading(TEmbeddedWB *WB, TTabPanel *TP)
{
    if (!WB || !TP)
        return;
    GuardedStep([&] {
        // The stopped navigation reports nothing.
        WB->OnTitleChange = nullptr;
        WB->OnBeforeNavigate2 = nullptr;
        WB->OnNavigateComplete2 = nullptr;
        WB->OnDocumentComplete = nullptr;
        // The handlers must be gone before this call; otherwise events raised by the stop could
        // overwrite the caption set next.
        WB->Stop();
        TP->TitleLabel->setCaption(kUserCanceled);
        // The hints still describe the page that was being left or loaded, so they are emptied
        // along with the new caption.
        SetControlHint(TP->TitleLabel, QString());
        SetControlHint(TP->PageGlyph, QString());
        // The title bar speaks for the active tab only, so stopping a tab in the background leaves
        // it alone.
        if (TP == Slots.pGlobalActiveTP)
            AssignTitleBarCaptionAndHint(TP->TitleLabel->Caption());
    });
    // The tab keeps working for later navigations.
    GuardedStep([&] {
        TNavigationPort *nav = Navigation.get();
        if (!nav)
            return;
        // The handlers keep a plain pointer to the port and do not own it, so the port must live
        // as long as they can be called.
        WB->OnTitleChange = [nav](TEmbeddedWB *s, const QString &text) { nav->anyWBTitleChange(s, text); };
        // `cancel` is passed on by reference, so the port's decision to refuse a navigation gets
        // back to the browser.
        WB->OnBeforeNavigate2 = [nav](TEmbeddedWB *s, const TWebDispatch &d, const QString &url, const QVariant &flags,
                                      const QString &target, const QByteArray &post, const QString &headers,
                                      bool &cancel) {
            nav->anyWBBeforeNavigate2(s, d, url, flags, target, post, headers, cancel);
        };
        // This event was not cleared for the stop; it is set here together with the four that
        // were.
        WB->OnWindowClosing = [nav](TEmbeddedWB *s, bool child, bool &cancel) {
            nav->anyWBWindowClosing(s, child, cancel);
        };
        WB->OnNavigateComplete2 = [nav](TEmbeddedWB *s, const TWebDispatch &d, const QString &url) {
            nav->anyWBNavigateComplete2(s, d, url);
        };
        WB->OnDocumentComplete = [nav](TEmbeddedWB *s, const TWebDispatch &d, const QString &url) {
            nav->anyWBDocumentComplete(s, d, url);
        };
    });
}
