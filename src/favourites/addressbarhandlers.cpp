// The address bar on the main window: typing, Enter, Alt+Enter, Esc, Up and Down, the Go
// button, autocomplete over the history list in use, the select-all click, and the
// one-character shortcuts with their dialog.
#include "addrbarshortcutsform.h"
#include "favouritesmodule.h"
#include "historylists.h"

#include "foundation/basiccontrols.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/imgbtn.h"
#include "foundation/inputhelpers.h"
#include "foundation/mastertimerport.h"
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/prefstore.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/standin.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsport.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsport.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kAboutBlankText = QStringLiteral("about:blank");

// Hands the edit's keys, clicks and focus changes to the module's handlers.
class TAddressBarEvents : public QObject
{
public:
    explicit TAddressBarEvents(TFavouritesModule &module)
        : m_module(module)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            // The filter runs before the edit handles the key, so the key-down handler still sees
            // the old text, while the handler on release sees the new one.
            m_module.editAddressKeyDown(key->key(), key->modifiers());
            // Enter and Esc are handled on their release; the edit makes no sound of them.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape)
                return true;
            break;
        }
        case QEvent::KeyRelease: {
            auto *key = static_cast<QKeyEvent *>(event);
            // Releases made by auto-repeat are skipped: a key held down is acted on once, when it
            // is really let go.
            if (!key->isAutoRepeat())
                m_module.editAddressKeyUp(key->key(), key->modifiers());
            break;
        }
        // The button is copied now because the event is gone by the time the queued call runs.
        // With the edit as context, the call is dropped if the edit is destroyed first.
        case QEvent::MouseButtonRelease:
            // After the edit has placed its caret, so a select-all stays.
            QMetaObject::invokeMethod(
                watched,
                [this, button = static_cast<QMouseEvent *>(event)->button()] { m_module.editAddressMouseUp(button); },
                Qt::QueuedConnection);
            break;
        case QEvent::FocusIn:
            m_module.editAddressEnter();
            break;
        case QEvent::FocusOut:
            m_module.editAddressExit();
            break;
        default:
            break;
        }
        // Letting the event through leaves typing, caret and focus to the edit itself; returning
        // true would keep them from it.
        return false;
    }

private:
    TFavouritesModule &m_module;
};

// A single typed word becomes its ".com" address; the edit's hint repeats the new text.
void expandTypedWord(QLineEdit *edit)
{
    const QString expanded = AddressBar::ExpandTypedText(edit->text());
    // Setting an equal text would still move the caret to the end and clear the edit's undo
    // history.
    if (expanded == edit->text())
        return;
    edit->setText(expanded);
    SetControlHint(edit, expanded);
}

} // namespace

void TFavouritesModule::ConnectAddressBar()
{
    // The event filter doubles as the mark that the connections exist. A second pass would connect
    // the Go button again, and one click would then navigate twice.
    if (!Controls.editAddress || addressBarEvents)
        return;
    addressBarEvents = std::make_unique<TAddressBarEvents>(*this);
    Controls.editAddress->installEventFilter(addressBarEvents.get());
    QObject::connect(Controls.btnGo, &TImgBtn::clicked, &Window.Window(), [this] { btnGoClick(); });
    for (TImgBtn *button : { Controls.btnAddrBarShortcutSettings, Controls.btnShortcutsOnQG })
        if (button)
            QObject::connect(button, &TImgBtn::clicked, &Window.Window(),
                             [this] { btnAddrBarShortcutSettingsClick(); });
    // The drop-down holds the three history lists; the list named by the history-type button
    // (visited when it names none) is the one in use. The history drop-down, bound first,
    // has usually placed them already.
    if (Controls.pnlURLSearch && !Controls.pnlURLSearch->layout()) {
        auto *layout = new QVBoxLayout(Controls.pnlURLSearch);
        layout->setContentsMargins(1, 1, 1, 1);
        const int type =
            Controls.btnHistoryType && Controls.btnHistoryType->Tag() >= 1 && Controls.btnHistoryType->Tag() <= 3
            ? Controls.btnHistoryType->Tag()
            : 1;
        int kind = 1;
        for (QListWidget *list : { Controls.GFXListBoxVisited, Controls.GFXListBoxTyped, Controls.GFXListBoxChrono }) {
            if (!list)
                continue;
            // Changing the parent hides a widget, so the visibility has to be set afterwards.
            list->setParent(Controls.pnlURLSearch);
            layout->addWidget(list);
            // This hidden state is also the record of which list is in use: CurrentHistoryList
            // reads it back.
            list->setVisible(kind++ == type);
        }
    }
    bool exists = false;
    const bool stop = PrefStore.Read(prf::StpLodOnAdBInt, &exists);
    // A preference that was never stored counts as switched on; a stored value is taken as it is.
    bStopLoadingOnAddrBarInteraction = exists ? stop : true;
    if (Controls.cbxStopLoadingOnAddrBarInteraction)
        QObject::connect(Controls.cbxStopLoadingOnAddrBarInteraction, &QCheckBox::toggled, &Window.Window(),
                         [this](bool on) { bStopLoadingOnAddrBarInteraction = on; });
}

// Asks for the list's own hidden flag instead of isVisible(), which would be false for all three
// lists while the drop-down around them is closed. The list in use is therefore known before the
// drop-down opens.
QListWidget *TFavouritesModule::CurrentHistoryList() const
{
    for (QListWidget *list : { Controls.GFXListBoxVisited, Controls.GFXListBoxTyped, Controls.GFXListBoxChrono })
        if (list && !list->isHidden())
            return list;
    return nullptr;
}

bool TFavouritesModule::URLSearchPanelShown() const
{
    return Controls.pnlURLSearch && !Controls.pnlURLSearch->isHidden();
}

void TFavouritesModule::HideURLSearchPanel()
{
    // Many paths call this without knowing whether the drop-down is open; returning here spares
    // them a redraw of the window.
    if (!URLSearchPanelShown())
        return;
    Controls.pnlURLSearch->hide();
    RedrawWindowNowUnlessLocked(&Window.Window());
}

QString TFavouritesModule::GetTabURLOfSlotFunc(int slot) const
{
    // Slots run from 1 to 32. A caller without an active tab passes 0 and gets an empty address.
    if (slot < 1 || slot > 32 || !Navigation)
        return QString();
    return Navigation->Slot[slot].sTabURL;
}

void TFavouritesModule::StartAddressEditingProc(bool stopLoading)
{
    const int active = TabSlots ? TabSlots->iActivePanelNum : 0;
    // Recorded before the early returns, so the tab whose address is being edited is known even
    // when no loading is stopped. Enter and Go set it back to 0.
    Shared.iAddressEditPanelNum = active;
    // Stopping needs both the caller's wish and the user's preference.
    if (!stopLoading || !bStopLoadingOnAddrBarInteraction)
        return;
    TTabPanel *tp = Slots.pGlobalActiveTP;
    // A tab marked secure keeps loading while its address is edited.
    if (!tp || tp->Tab().bSecure)
        return;
    GuardedStep([&] {
        TEmbeddedWB *wb = TabSlots ? TabSlots->GetWBFromPanelNumFunc(active) : nullptr;
        if (wb && wb->Busy() && wb->LocationURL() != kAboutBlankText)
            wb->Stop();
    });
}

void TFavouritesModule::editAddressKeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (AddressBar::KeyStartsTyping(key, shift))
        StartAddressEditingProc(true);
}

// Handles a key after the edit has taken it. Enter, Esc and the arrows are dealt with in the
// switch and return there; a key that reaches the end of the switch asks for autocomplete.
void TFavouritesModule::editAddressKeyUp(int key, Qt::KeyboardModifiers shift)
{
    // The flag swallows a single release and clears itself, so the next key counts again.
    if (bAddressFocusKeyPending) {
        bAddressFocusKeyPending = false;
        return;
    }
    if (Run.bStartingUp)
        return;
    // The keys complete from, and walk, the whole lists.
    FinishHistoryListFill();
    // Cleared at each release that gets this far; the Enter branch sets it again when a list entry
    // with an icon is opened.
    if (Navigation)
        Navigation->bNavFromVisitedList = false;
    QListWidget *list = CurrentHistoryList();
    // The keys below need a list in use, Enter and Esc included, even when the drop-down stays
    // closed.
    if (!list || !Controls.editAddress)
        return;
    QLineEdit *edit = Controls.editAddress;
    TTabPanel *tp = Slots.pGlobalActiveTP;
    const int active = TabSlots ? TabSlots->iActivePanelNum : 0;
    // A new address is being typed: the old site icon goes.
    const QString text = edit->text();
    qsizetype lead = 0;
    while (lead < text.size() && text.at(lead).isSpace())
        ++lead;
    // Only leading blanks are left out: "  ab " has 5 characters and 2 leading blanks, so it
    // counts as 3 and clears the icon.
    const qsizetype leftTrimmed = text.size() - lead;
    if (leftTrimmed == 2 || leftTrimmed == 3) {
        if (Controls.imageCGActive)
            Controls.imageCGActive->clearPicture();
        if (TabSlots && active >= 1)
            if (TImage *icon = TabSlots->Slot[active].TabIconImage)
                icon->clearPicture();
    }
    // Makes the next click in the edit select the whole text; editAddressMouseUp passes the flag
    // to AddressClick.
    auto selectAllNext = [&] {
        if (Navigation)
            Navigation->bSelectAllOnAddressClick = true;
    };
    switch (key) {
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        Shared.iAddressEditPanelNum = 0;
        selectAllNext();
        // The shortcut comes before everything else. An empty result means no shortcut, or one
        // whose address is now in the edit; in both cases the edit's text is navigated below.
        const QString r = ApplyAddressBarShortcutFunc();
        // The script has already been run by ApplyAddressBarShortcutFunc. Going on would take its
        // first letter for a key and launch the shortcut stored under J.
        if (r.toUpper().startsWith(QLatin1String("JAVASCRIPT:")))
            return;
        if (!r.isEmpty()) {
            GoIfAddressIsSingleCharShortcut(r.at(0));
            return;
        }
        // Exactly Alt is wanted, so Alt together with Shift or Ctrl does not count. The keypad
        // modifier is left out of the mask, which lets the keypad's Enter work here too.
        if ((shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ==
            Qt::AltModifier) {
            expandTypedWord(edit);
            const QString address = edit->text().trimmed();
            // False means the text is no search or no search could be started; it is then opened
            // as an address.
            if (SearchFromAddressBar(address, true))
                return;
            // An empty address would clear the tab it lands in.
            if (!address.isEmpty() && Navigation)
                Navigation->NavToURLInCurrentORNextAvailTabifTRUE(
                    true, address, Controls.btnSetSecurityMode ? Controls.btnSetSecurityMode->Tag() : 3, false,
                    QString(), false);
            return;
        }
        // With the drop-down open, Enter takes the highlighted entry in place of the typed text
        // and marks the tab's address as not typed. Without a highlighted entry the edit's text
        // stays and is navigated.
        if (URLSearchPanelShown()) {
            if (tp)
                tp->Tab().bAddressTyped = false;
            const int tag = Controls.btnHistoryType ? Controls.btnHistoryType->Tag() : 1;
            QListWidget *named = tag == 2 ? Controls.GFXListBoxTyped
                : tag == 3                ? Controls.GFXListBoxChrono
                                          : Controls.GFXListBoxVisited;
            // The list named by the button may be missing or hidden; the list actually in use then
            // takes its place.
            if (!named || named->isHidden())
                named = list;
            if (QListWidgetItem *item = named->currentItem()) {
                // A chronological entry has other text in front of its address, so EntryAddress
                // must be told which kind of list the entry comes from.
                edit->setText(AddressBar::EntryAddress(item->text(), named == Controls.GFXListBoxChrono));
                SetControlHint(edit, edit->text());
                int icon = 0;
                // A negative picture index becomes 0, which below counts as having no icon to
                // keep.
                GuardedStep([&] { icon = std::max(0, item->data(HistoryLists::kPictureIndexRole).toInt()); });
                if (TabSlots)
                    TabSlots->SetGlyphsForActiveTabPanelIfNeeded(icon);
                // The tab keeps the entry's icon while the page loads, as a click on the entry.
                if (icon > 0 && Navigation)
                    Navigation->bNavFromVisitedList = true;
            }
            HideURLSearchPanel();
        } else {
            if (tp)
                tp->Tab().bAddressTyped = true;
            expandTypedWord(edit);
            const QString address = edit->text().trimmed();
            if (address.isEmpty())
                return;
            if (AddressBar::IsSearchText(address)) {
                // A search is no typed address: its result page stays out of the typed list.
                if (tp)
                    tp->Tab().bAddressTyped = false;
                // When no search can be made the text is navigated after all, so the mark removed
                // above is put back below.
                if (SearchFromAddressBar(address, false))
                    return;
                if (tp)
                    tp->Tab().bAddressTyped = true;
            }
            // The tab's icon is kept only when the new address has the domain the tab already
            // shows, compared without regard to case. An image file counts as another site even on
            // the same domain.
            const bool sameSite = !IsImageFileURLFunc(address) &&
                ReturnDomainFromURL(address).toUpper() == ReturnDomainFromURL(GetTabURLOfSlotFunc(active)).toUpper();
            if (!sameSite) {
                if (TabSlots && active >= 1)
                    TabSlots->SetGlyphsForPassedTabPanel(active, 0);
                if (Controls.imageCGActive) {
                    Controls.imageCGActive->clearPicture();
                    Controls.imageCGActive->update();
                }
            }
        }
        // An empty address would clear the active tab.
        if (Navigation && TabSlots && !edit->text().trimmed().isEmpty())
            if (TEmbeddedWB *wb = TabSlots->GetWBFromPanelNumFunc(active))
                Navigation->Go(wb, edit->text().trimmed());
        return;
    }
    case Qt::Key_Escape:
        // Puts the tab's former address back without navigating; the hint is set afterwards so
        // that it repeats the restored text.
        ResetEditAddressToFormerAddress();
        SetControlHint(edit, edit->text());
        if (URLSearchPanelShown()) {
            HideURLSearchPanel();
            // The list may hold the focus while the drop-down is open, so closing it gives the
            // keyboard back to the edit.
            edit->setFocus();
            selectAllNext();
        }
        return;
    case Qt::Key_Down:
        selectAllNext();
        if (tp)
            tp->Tab().bAddressTyped = false;
        // Without a current row the index is -1, so Down works as soon as the list has one entry.
        // On the last row, and in an empty list, nothing happens.
        if (list->currentRow() < list->count() - 1) {
            if (URLSearchPanelShown()) {
                list->setFocus();
                list->setCurrentRow(list->currentRow() + 1);
            } else {
                // The first Down only opens the drop-down on the row remembered by the list;
                // moving starts with the next one.
                ShowURLSearchListForHistoryType(false, list,
                                                Controls.btnHistoryType ? Controls.btnHistoryType->Tag() : 1, true);
            }
        }
        return;
    case Qt::Key_Up:
        selectAllNext();
        if (tp)
            tp->Tab().bAddressTyped = false;
        // Up does not open the drop-down and stops at the first row.
        if (list->currentRow() > 0 && URLSearchPanelShown()) {
            list->setFocus();
            list->setCurrentRow(list->currentRow() - 1);
            if (QListWidgetItem *item = list->currentItem()) {
                edit->setText(AddressBar::EntryAddress(item->text(), list == Controls.GFXListBoxChrono));
                SetControlHint(edit, edit->text());
            }
        }
        return;
    // These keys return before autocomplete, so deleting a letter does not bring up an entry for
    // what is left.
    case Qt::Key_Backspace:
    case Qt::Key_Space:
    case Qt::Key_Control:
        selectAllNext();
        HideURLSearchPanel();
        return;
    default:
        break;
    }
    // Autocomplete: the first entry of the list in use that the typed text selects.
    selectAllNext();
    // A match only highlights an entry and leaves the edit's text alone here; a following Enter
    // takes that entry because the drop-down is then open.
    const int match = AddressBar::AutocompleteMatchUpper(AddressBar::AutocompleteTexts(list), edit->text(),
                                                         list == Controls.GFXListBoxChrono);
    if (match < 0) {
        HideURLSearchPanel();
        return;
    }
    // Set before the rows change, so that code reacting to the list's signals already finds it
    // true.
    bHistListUpdating = true;
    list->setUpdatesEnabled(false);
    // Clearing the row first makes the next call a real change, with its signal, even when the
    // match is the row already current. Updates are off meanwhile, so the list is not painted
    // without a selection.
    list->setCurrentRow(-1);
    list->setCurrentRow(match);
    list->setUpdatesEnabled(true);
    if (!URLSearchPanelShown()) {
        // The floor of 1 covers a size hint of -1 or 0, and 18 stands in while there is no row to
        // measure.
        const int rowHeight = list->count() > 0 ? std::max(1, list->sizeHintForRow(0)) : 18;
        Controls.pnlURLSearch->resize(Controls.pnlURLSearch->width(),
                                      AddressBar::DropDownHeight(list->count(), rowHeight));
        PositionAndShowURLSearchPanel();
    }
}

// Carries out what can be done at once and tells the caller what remains: an address is put into
// the edit, a script is run, and a group is only reported by its key. An empty result leaves the
// edit's text to be navigated.
QString TFavouritesModule::ApplyAddressBarShortcutFunc()
{
    if (!Controls.editAddress)
        return QString();
    const AddressBar::TShortcutUse use = AddressBar::ApplyShortcut(Controls.editAddress->text(), Shortcuts());
    switch (use.kind) {
    case AddressBar::TShortcutUse::None:
        return QString();
    case AddressBar::TShortcutUse::QuickGroup:
        // One character is enough: GoIfAddressIsSingleCharShortcut looks the key up again and
        // finds the group's name.
        return QString(use.key);
    case AddressBar::TShortcutUse::Address:
        Controls.editAddress->setText(use.text);
        return QString();
    case AddressBar::TShortcutUse::Script:
        GuardedStep([&] {
            const int active = TabSlots ? TabSlots->iActivePanelNum : 0;
            if (TEmbeddedWB *wb = TabSlots ? TabSlots->GetWBFromPanelNumFunc(active) : nullptr)
                Navigation->Go(wb, use.text);
        });
        // Returned even when no browser was there to run it, so that the caller does not navigate
        // to the typed key instead.
        return use.text;
    }
    return QString();
}

void TFavouritesModule::btnGoClick()
{
    // A click during start-up, shutdown or relaunch is ignored, as tabs and browsers may not be
    // usable then.
    if (Run.bStartingUp || Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown || !Controls.editAddress)
        return;
    Shared.iAddressEditPanelNum = 0;
    if (Navigation) {
        Navigation->bNavFromVisitedList = false;
        Navigation->bSelectAllOnAddressClick = true;
    }
    FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    QLineEdit *edit = Controls.editAddress;
    if (edit->text().trimmed().isEmpty())
        return;
    const QString r = ApplyAddressBarShortcutFunc();
    if (!r.isEmpty()) {
        GoIfAddressIsSingleCharShortcut(r.at(0));
        return;
    }
    const int active = TabSlots ? TabSlots->iActivePanelNum : 0;
    // Fetched after the shortcut step, because launching a group does not need a browser in the
    // active tab.
    TEmbeddedWB *wb = TabSlots ? TabSlots->GetWBFromPanelNumFunc(active) : nullptr;
    if (!wb)
        return;
    expandTypedWord(edit);
    // Comes before the typed mark is set below, so a search started here does not mark the tab's
    // address as typed.
    if (SearchFromAddressBar(edit->text(), false))
        return;
    if (TTabPanel *tp = Slots.pGlobalActiveTP)
        tp->Tab().bAddressTyped = true;
    Navigation->Go(wb, edit->text().trimmed());
}

// Returns true when the text has been dealt with as a search. On false nothing has been navigated,
// and the caller goes on with the text as an address.
bool TFavouritesModule::SearchFromAddressBar(const QString &text, bool nextFreeTab)
{
    const SearchEngines::TSearchEngine &engine = SearchEngineSlots[1];
    // A blank prefix means the engine in slot 1 is not set up, so there is nowhere to send the
    // term.
    if (!AddressBar::IsSearchText(text) || engine.sSearchPrefix.trimmed().isEmpty() || !Navigation)
        return false;
    // The engine's own escaping: the term goes into the address as one query value.
    const SearchEngines::TRequest request = SearchEngines::EngineRequest(engine, text);
    if (nextFreeTab) {
        Navigation->NavToURLInCurrentORNextAvailTabifTRUE(
            true, request.address, Controls.btnSetSecurityMode ? Controls.btnSetSecurityMode->Tag() : 3, false,
            request.headers, false);
        return true;
    }
    const int active = TabSlots ? TabSlots->iActivePanelNum : 0;
    TEmbeddedWB *wb = TabSlots ? TabSlots->GetWBFromPanelNumFunc(active) : nullptr;
    if (!wb)
        return false;
    // The request's headers go along with its address, as they do for the next free tab above.
    Navigation->Go(wb, request.address, QString(), QString(), QString(), request.headers);
    return true;
}

void TFavouritesModule::editAddressMouseUp(Qt::MouseButton button)
{
    if (button != Qt::LeftButton || Run.bStartingUp || Run.bShuttingDown || Run.bDestroying ||
        Run.bCloseOrRelaunchBtnDown || !Controls.editAddress || !Navigation)
        return;
    QLineEdit *edit = Controls.editAddress;
    // The click state is spread over Navigation and this module. It is gathered into one value so
    // that the rule itself stays a plain function.
    AddressBar::TClickState state { Navigation->bSelectAllOnAddressClick, bAddressClickArmed, iLastSelectAllLength };
    const AddressBar::TClickAction action =
        AddressBar::AddressClick(state, int(edit->text().size()), int(edit->selectedText().size()));
    // All three values are written back before the action is looked at, since a click that selects
    // nothing may still arm or disarm the next one.
    Navigation->bSelectAllOnAddressClick = state.selectAllOnClick;
    bAddressClickArmed = state.clickArmed;
    iLastSelectAllLength = state.lastSelectAllLength;
    if (action != AddressBar::TClickAction::SelectAll)
        return;
    edit->selectAll();
    // The tab's address is handed over while it is still whole, as the next key typed replaces the
    // selected text.
    if (TabSlots)
        TabSlots->RememberFormerAddress(TabSlots->iActivePanelNum, edit->text());
    HideURLSearchPanel();
}

void TFavouritesModule::editAddressEnter()
{
    // Each time the edit gains or loses the focus, the next click is made to select the whole text
    // again.
    if (Navigation)
        Navigation->bSelectAllOnAddressClick = true;
    if (!Run.bStartingUp)
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
}

void TFavouritesModule::editAddressExit()
{
    if (Navigation)
        Navigation->bSelectAllOnAddressClick = true;
    // Skipped while the program closes, when there is no point in touching the edit any more.
    if (!Run.bShuttingDown && !Run.bDestroying && !Run.bCloseOrRelaunchBtnDown && Controls.editAddress)
        MoveEditCaretToTextStart(Controls.editAddress);
}

void TFavouritesModule::ResetEditAddressToFormerAddress()
{
    // Done before the early returns, so the typed mark is removed even when there is no address to
    // put back.
    if (TTabPanel *tp = Slots.pGlobalActiveTP)
        tp->Tab().bAddressTyped = false;
    if (!TabSlots || !Controls.editAddress)
        return;
    const int active = TabSlots->iActivePanelNum;
    if (active < 1 || active > 32)
        return;
    Controls.editAddress->setText(TabSlots->Slot[active].sFormerAddress);
    const int icon = Slots.pGlobalActiveTP ? Slots.pGlobalActiveTP->Tab().iIconIndex : 0;
    // An index of -1 stands for no icon and is passed on as 0.
    TabSlots->SetGlyphsForPassedTabPanel(active, icon == -1 ? 0 : icon);
}

// Sets place and width only; the height has to be set by the caller beforehand, as both callers
// here do.
void TFavouritesModule::PositionAndShowURLSearchPanel()
{
    QWidget *panel = Controls.pnlURLSearch;
    if (!panel || !panel->parentWidget())
        return;
    FinishHistoryListFill();
    // Under the address bar's frame, from its left end to the window's right edge.
    QPoint at = panel->pos();
    if (Controls.imageURLBack)
        at = Controls.imageURLBack->mapTo(panel->parentWidget()->window(), QPoint(2, 25));
    // The point goes by way of the window because the frame need not lie inside the drop-down's
    // parent, and mapTo works only towards an ancestor.
    at = panel->parentWidget()->mapFrom(panel->parentWidget()->window(), at);
    // In a parent 1000 pixels wide with the left end at 200 the width is 798, which leaves 2
    // pixels free on the right.
    const int width = panel->parentWidget()->width() - at.x() - 2;
    if (panel->width() != width)
        panel->resize(width, panel->height());
    if (panel->pos() != at)
        panel->move(at);
    // Raised first, so that the widgets beside it in the same parent do not cover it.
    panel->raise();
    panel->show();
}

void TFavouritesModule::ShowURLSearchListForHistoryType(bool sizeOnly, QListWidget *list, int historyType,
                                                        bool keepOpen)
{
    // Cleared on entry, also ending what autocomplete left set; it becomes true again below only
    // for a caller that wants the drop-down kept open.
    bHistListUpdating = false;
    if (!list || !Controls.pnlURLSearch)
        return;
    // The rows must be complete before the height is worked out from their number.
    FinishHistoryListFill();
    const int rowHeight = list->count() > 0 ? std::max(1, list->sizeHintForRow(0)) : 18;
    Controls.pnlURLSearch->resize(Controls.pnlURLSearch->width(), AddressBar::DropDownHeight(list->count(), rowHeight));
    int i = list->currentRow();
    // A list without a current row starts at its first one.
    if (i < 0)
        i = list->count() == 0 ? -1 : 0;
    if (list->count() == 0) {
        HideURLSearchPanel();
        return;
    }
    if (keepOpen)
        bHistListUpdating = true;
    // With sizeOnly the height is set, but selection, position, visibility and focus stay as they
    // are.
    if (sizeOnly)
        return;
    list->setUpdatesEnabled(false);
    list->setCurrentRow(-1);
    // The chronological list, type 3, starts at its top each time; the other two go back to the
    // row they had.
    list->setCurrentRow(historyType == 3 ? 0 : i);
    list->setUpdatesEnabled(true);
    PositionAndShowURLSearchPanel();
    list->setFocus();
}

// --- The one-character shortcuts.

void TFavouritesModule::LoadShortcutTableFromINI()
{
    bool readable = true;
    // An empty folder gives an empty file name, as the bare name would mean a file in the current
    // directory.
    const TMemIniFile ini(sUserKvdatDir.isEmpty() ? QString() : sUserKvdatDir + QStringLiteral("uprf.ini"), &readable);
    ShortcutTable = {};
    ShortcutTable.LoadFrom(ini);
    // Set even when the file holds no shortcuts, so an empty table is not read again at each
    // lookup.
    bShortcutTableLoaded = true;
}

const AddressBar::TShortcutTable &TFavouritesModule::Shortcuts()
{
    // The file is read at the first lookup; later ones answer from memory until the dialog
    // replaces or reloads the table.
    if (!bShortcutTableLoaded)
        LoadShortcutTableFromINI();
    return ShortcutTable;
}

TfrmAddrBarShortcuts *TFavouritesModule::AddrBarShortcutsForm()
{
    // The form is made at the first call and kept. Its first callback lets the user pick a group
    // and succeeds only with a name that is not blank; the second takes over the table it is
    // given, so new shortcuts work without reading the file.
    if (!frmAddrBarShortcuts)
        frmAddrBarShortcuts = std::make_unique<TfrmAddrBarShortcuts>(
            sUserKvdatDir + QStringLiteral("uprf.ini"),
            [this](QString &group) {
                QString pageTitle;
                bool chosen = false;
                GuardedStep([&] { chosen = Groups->GetQGNameFromQGList(false, QString(), group, pageTitle); });
                GuardedStep([&] { Window.WriteSupplementalModelessFlag(false); });
                return chosen && !group.trimmed().isEmpty();
            },
            [this](const AddressBar::TShortcutTable &table) {
                ShortcutTable = table;
                bShortcutTableLoaded = true;
            });
    return frmAddrBarShortcuts.get();
}

void TFavouritesModule::btnAddrBarShortcutSettingsClick()
{
    TfrmAddrBarShortcuts *form = AddrBarShortcutsForm();
    bOwnWindowOpening = true;
    bOwnDialogShowing = true;
    GuardedStep([&] { Window.WriteSupplementalModelessFlag(false); });
    GuardedStep([&] {
        ModalRequest request;
        request.kind = QStringLiteral("dialog");
        request.title = form->windowTitle();
        ModalSeam::runDialog(*form, request, QDialog::Rejected);
    });
    // Turns the flag that was written as false before the dialog back to true, once the dialog has
    // closed.
    GuardedStep([&] { Window.WriteSupplementalModelessFlag(true); });
    bOwnDialogShowing = false;
    // Whatever was not applied is dropped: the lookup answers from what is stored.
    LoadShortcutTableFromINI();
}

void TFavouritesModule::LaunchShortcutQuickGroup(const QString &groupName)
{
    const QString name = groupName.trimmed();
    QTreeWidget *groups = Controls.ListViewQuickGroups;
    QTreeWidgetItem *row = nullptr;
    // Stops at the first row with that name. Blanks around either name are ignored but case is
    // not, and without a group list no row is found, which leads to the message below.
    for (int i = 0; groups && i < groups->topLevelItemCount() && !row; ++i)
        if (groups->topLevelItem(i)->text(0).trimmed() == name)
            row = groups->topLevelItem(i);
    if (!row) {
        SimpleCorvalWarningMessage(
            QStringLiteral("\r\rThe QuickGroup formerly assigned to that shortcut was not found."),
            TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    bool isNumber = false;
    // The fourth column holds the number of pages as text; a text that is no number counts as 0
    // and is reported as an empty group.
    int pages = row->text(3).trimmed().toInt(&isNumber);
    if (!isNumber)
        pages = 0;
    if (pages == 0) {
        SimpleCorvalWarningMessage(
            QStringLiteral("\r\rThe QuickGroup formerly assigned to that shortcut is empty (no items assigned)."),
            TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    Groups->LaunchQGroupDetailRecs(name, pages);
}

// Launches whatever is stored for the key and returns false only when the key has no shortcut. The
// text in the edit plays no part, so words typed after the key are not used here.
bool TFavouritesModule::GoIfAddressIsSingleCharShortcut(QChar c)
{
    const AddressBar::TShortcutLaunch launch = AddressBar::ShortcutLaunchFor(c, Shortcuts());
    switch (launch.kind) {
    case AddressBar::TShortcutLaunch::None:
        return false;
    case AddressBar::TShortcutLaunch::Script:
        GuardedStep([&] {
            const int active = TabSlots ? TabSlots->iActivePanelNum : 0;
            if (TEmbeddedWB *wb = TabSlots ? TabSlots->GetWBFromPanelNumFunc(active) : nullptr)
                Navigation->Go(wb, launch.text);
        });
        return true;
    case AddressBar::TShortcutLaunch::NewTab:
        Navigation->NavToURLInCurrentORNextAvailTabifTRUE(
            true, launch.text, Controls.btnSetSecurityMode ? Controls.btnSetSecurityMode->Tag() : 3, false, QString(),
            false);
        return true;
    case AddressBar::TShortcutLaunch::QuickGroup:
        // On a QuickGroup row the stored target is the group's name, which the call looks up in
        // the list of groups.
        LaunchShortcutQuickGroup(launch.text);
        return true;
    }
    return true;
}
