// The double-click menus over a page and the look-ups of the page's selected text: the word
// menu's web look-ups, the picture menu's commands and the close items. The page menu's web
// actions call the same look-ups.
#include "browserwindow.h"

#include "favourites/favouritesmodule.h"
#include "favourites/searchengines.h"
#include "foundation/messagedlg.h"
#include "foundation/tabpanel.h"
#include "mainwindow/mastertimer.h"
#include "minibrowser/minibrowsermodule.h"
#include "navigation/navigationmodule.h"
#include "navigation/navlookups.h"
#include "pictures/picturesmodule.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"
#include "wordprocessor/dictionarymodule.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

using PageLookups::TService;

namespace {

// Translates a look-up service into the search engine table's own kind. The switch has no default
// branch, so a compiler that warns about unhandled enumerators will point here when TService
// grows; a value it does not name becomes a plain web search.
SearchEngines::TLookup lookupOf(TService service)
{
    switch (service) {
    case TService::Picture:
        return SearchEngines::TLookup::Picture;
    case TService::Dictionary:
        return SearchEngines::TLookup::Dictionary;
    case TService::Encyclopedia:
        return SearchEngines::TLookup::Encyclopedia;
    case TService::Map:
        return SearchEngines::TLookup::Map;
    }
    return SearchEngines::TLookup::Web;
}

// Makes a flat menu, without submenus, that belongs to the owner through Qt's parentage. Nothing
// is connected here: BuildDblClickMenus finds the actions again by the object names set below.
QMenu *menuFromTable(QWidget *owner, const QString &name, const QList<PageLookups::TMenuEntry> &entries)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(name);
    for (const PageLookups::TMenuEntry &e : entries) {
        if (e.name == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        QAction *a = menu->addAction(e.caption);
        a->setObjectName(e.name);
        if (!e.shortcut.isEmpty())
            a->setShortcut(QKeySequence(e.shortcut)); // shown only: the keys are the message hook's
        a->setShortcutContext(Qt::WidgetShortcut);
    }
    return menu;
}

} // namespace

// Makes the two menus from their tables and then ties a handler to each named item. Navigation has
// to exist already, since its record of controls receives both pointers at the end.
void TfrmBrowser::BuildDblClickMenus()
{
    popupDictionaryThesaurus = menuFromTable(this, QStringLiteral("popupDictionaryThesaurus"), PageLookups::WordMenu());
    popupImageDblClickMenu = menuFromTable(this, QStringLiteral("popupImageDblClickMenu"), PageLookups::PictureMenu());
    auto bind = [this](QMenu *menu, const char *name, std::function<void(QAction *)> handler) {
        // The name must be one from the menu's table, for findChild gives null otherwise and the
        // item would have no handler. The handler is captured by value because bind's own
        // arguments are gone by the time of a click.
        QAction *a = menu->findChild<QAction *>(QLatin1String(name));
        connect(a, &QAction::triggered, this, [a, handler] { handler(a); });
    };
    QMenu *word = popupDictionaryThesaurus;
    bind(word, "Dictionarywordtool1", [this](QAction *a) { Dictionary->Dictionarywordtool1Click(a); });
    // The page menu's handler serves this item too. It finds no popCtx above the action, so it
    // begins no page menu command run for it.
    bind(word, "Spellling1", [this](QAction *a) { OurContextMenuClicks(a); });
    bind(word, "Thesaurus1", [this](QAction *a) { Dictionary->Thesaurus1Click(a); });
    bind(word, "Websearchinnewtab1", [this](QAction *) {
        // The source is chosen while the mark still stands, and only then is the mark cleared.
        // With no mark the search is given null.
        TEmbeddedWB *source = MasterTimer->state.iMenuFromBrowsePop
            ? qobject_cast<TEmbeddedWB *>(MiniBrowser->pGlobalPopWB.data())
            : nullptr;
        MasterTimer->state.iMenuFromBrowsePop = false;
        Favourites->Websearchinnewtab1Click(source);
    });
    bind(word, "Webpicturesearch1", [this](QAction *a) { Webpicturesearch1Click(a); });
    bind(word, "OnlineDictionary1", [this](QAction *a) { OnlineDictionary1Click(a); });
    bind(word, "Webencyclopedialookupinnewtab1", [this](QAction *a) { Webencyclopedialookupinnewtab1Click(a); });
    bind(word, "CloseWordDblClickMenu", [this](QAction *a) { CloseWordDblClickMenuClick(a); });
    QMenu *picture = popupImageDblClickMenu;
    // The picture's address is read at the click, not when the menu is built, so it is that of the
    // latest picture.
    bind(picture, "StorethisimagetoYourPictures1",
         [this](QAction *) { Pictures->StorethisimagetoYourPictures1Click(UnderMouse.sImgSrcUnderMouse); });
    bind(picture, "CopythisimageintoCorvalWP1", [this](QAction *a) { CopythisimageintoCorvalWP1Click(a); });
    bind(picture, "Viewthisimageinanewtab1", [this](QAction *a) { Viewthisimageinanewtab1Click(a); });
    bind(picture, "CloseImageDblClickMenu", [this](QAction *a) { CloseImageDblClickMenuClick(a); });
    Navigation->Controls.popupDictionaryThesaurus = popupDictionaryThesaurus;
    Navigation->Controls.popupImageDblClickMenu = popupImageDblClickMenu;
}

// --- The look-ups.

void TfrmBrowser::Webpicturesearch1Click(QObject *)
{
    runPageLookup(static_cast<int>(TService::Picture));
}

void TfrmBrowser::OnlineDictionary1Click(QObject *)
{
    runPageLookup(static_cast<int>(TService::Dictionary));
}

void TfrmBrowser::Webencyclopedialookupinnewtab1Click(QObject *)
{
    runPageLookup(static_cast<int>(TService::Encyclopedia));
}

void TfrmBrowser::WebMapLookupinnewtab1Click(QObject *)
{
    runPageLookup(static_cast<int>(TService::Map));
}

// Finds the term for a look-up and passes it to finishPageLookup, either at once or later from the
// snapshot's callback. In the second case iMenuFromBrowsePop stays set after this method returns,
// until finishPageLookup clears it. The service travels as an int and is cast back there.
void TfrmBrowser::runPageLookup(int service)
{
    TEmbeddedWB *browser = MasterTimer->state.iMenuFromBrowsePop
        ? qobject_cast<TEmbeddedWB *>(MiniBrowser->pGlobalPopWB.data())
        : qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
    // The selection as the engine reports it; the user's clipboard is never used to read it.
    const QString selected = browser ? browser->SelectedText().trimmed() : QString();
    // With no browser there is no page to ask, but the look-up is still finished with an empty
    // term so that the mark is cleared.
    if (!selected.isEmpty() || !browser) {
        finishPageLookup(service, selected);
        return;
    }
    // Nothing the engine reports: every document of the page is asked for its selection, frames
    // of other sites included.
    TSnapshotOptions options;
    options.parts = TSnapshotOptions::Selection;
    options.textLimit = 5000;
    // The answer can come after the window has gone. The pointer is null by then, and the two Run
    // flags cover a window that still exists but is closing.
    QPointer<TfrmBrowser> self(this);
    browser->RequestSnapshot(options, [self, service](const TDocSnapshot &snapshot) {
        if (!self || self->Run.bShuttingDown || self->Run.bDestroying)
            return;
        QString found;
        // The first document with more than blanks selected wins: for the selections "", "  " and
        // " cat " the term is "cat", and later documents are not looked at. If all are blank, the
        // term stays empty.
        for (const TDocInfo &doc : snapshot.docs) {
            if (!doc.selection.trimmed().isEmpty()) {
                found = doc.selection.trimmed();
                break;
            }
        }
        self->finishPageLookup(service, found);
    });
}

// The common end of both paths: it stores the shaped term under its look-up kind, lets the
// selected word go and starts the search by passing a Return key to the search box's handler.
void TfrmBrowser::finishPageLookup(int service, const QString &selected)
{
    const auto kind = static_cast<TService>(service);
    const bool contextTab = PageLookups::OpensContextSearchTab(kind);
    Favourites->PendingLookups[lookupOf(kind)] = PageLookups::ShapeTerm(kind, selected);
    // Has to run before the mark is cleared below, because the replay picks its browser by that
    // mark.
    replayClickAtDblClickPoint();
    MasterTimer->state.iUSearchMode = 1;
    // The preference applies only while this search is being started; the flag goes back to false
    // at the end so that later tabs do not inherit it.
    if (contextTab)
        TabSlots->bCtxSearchTabPending = Prf.boolValue(QStringLiteral("BkAftClsCtxSch"));
    try {
        Favourites->comboUSearchKeyUp(nullptr, Qt::Key_Return);
    } catch (const std::exception &) {
        // A failed search opens nothing; the flags below are put back all the same.
    }
    MasterTimer->state.iMenuFromBrowsePop = false;
    if (contextTab)
        TabSlots->bCtxSearchTabPending = false;
}

// A click at the point of the double click that opened the word menu: the word the double click
// selected is let go, as after a click of the user's.
void TfrmBrowser::replayClickAtDblClickPoint()
{
    // The point is in screen coordinates, and (0, 0) counts as no point recorded.
    const QPoint at = MasterTimer->state.ptDblClickPT;
    if (at == QPoint(0, 0))
        return;
    TEmbeddedWB *browser = MasterTimer->state.iMenuFromBrowsePop
        ? qobject_cast<TEmbeddedWB *>(MiniBrowser->pGlobalPopWB.data())
        : qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
    if (!browser)
        return;
    // The web engine's view takes its input through a child widget, its focus proxy; mouse events
    // sent to the view itself would not reach the page.
    QWidget *target = browser->focusProxy() ? browser->focusProxy() : browser;
    // For a target whose top left corner is at (100, 200) on the screen, a double click at (340,
    // 260) becomes the local point (240, 60).
    const QPointF local = target->mapFromGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The last button argument is the state after the event: the left button is held after the
    // press, none after the release.
    QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once and does not take the event over, so both events can live on the
    // stack. The press has to go first to make a click.
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// --- The picture menu and the close items.

void TfrmBrowser::CopythisimageintoCorvalWP1Click(QObject *)
{
    // The picture tool stores the picture; the master timer inserts it into the word processor
    // when it arrives within the countdown.
    MasterTimer->Arm(&TCountdowns::iImageToWPTicksLeft, 850);
    // Comes after the countdown is armed, so a picture that arrives at once already finds it
    // running.
    Pictures->StorethisimagetoYourPictures1Click(UnderMouse.sImgSrcUnderMouse);
}

void TfrmBrowser::Viewthisimageinanewtab1Click(QObject *)
{
    GoViewThePictureInANewTab(UnderMouse.sImgSrcUnderMouse);
}

// Opens a picture's address at the trust level of the place it came from: the mini browser's own
// level when the mark is set, else the active tab's, or 1 without an active tab. An empty address
// opens nothing on either path and ends in the message.
void TfrmBrowser::GoViewThePictureInANewTab(const QString &src)
{
    if (MasterTimer->state.iMenuFromBrowsePop) {
        // Cleared before the address is looked at, so that an empty one uses up the mark too.
        MasterTimer->state.iMenuFromBrowsePop = false;
        if (!src.isEmpty())
            Navigation->NavToURLInCurrentORNextAvailTabifTRUE(true, src, MiniBrowser->iBrowsePopTrustLevel, false,
                                                              QString(), false);
    } else if (!src.isEmpty()) {
        TabSlots->bCtxSearchTabPending = Prf.boolValue(QStringLiteral("BkAftClsCtxSch"));
        const int level = Slots.pGlobalActiveTP ? Slots.pGlobalActiveTP->Tab().iTrustLevel : 1;
        try {
            Navigation->NavToURLInCurrentORNextAvailTabifTRUE(true, src, level, false, QString(), false);
        } catch (const std::exception &) {
            // Nothing opened; the flag is put back below.
        }
        // Reached after a failed navigation as well, so the preference holds for this one tab
        // only.
        TabSlots->bCtxSearchTabPending = false;
    }
    if (src.isEmpty())
        SimpleCorvalInfoMessage(QStringLiteral("\r\rBad image source URL - Couldn't download requested picture."),
                                TfrmMessageDlg::Variant::MainWindow);
}

// A menu closes by itself when an item is chosen, so only the mark is left to clear.
void TfrmBrowser::CloseImageDblClickMenuClick(QObject *)
{
    MasterTimer->state.iMenuFromBrowsePop = false;
}

void TfrmBrowser::CloseWordDblClickMenuClick(QObject *)
{
    // The click goes first, while the mark still names the browser. In the other order, a word
    // selected in the mini browser would stay selected and the active tab would get the click.
    replayClickAtDblClickPoint();
    MasterTimer->state.iMenuFromBrowsePop = false;
}
