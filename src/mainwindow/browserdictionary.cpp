/*
 * Lets the dictionary commands act on the window's pages by way of its modules. The flag
 * iMenuFromBrowsePop in the master timer's state picks the mini browser's page or the active tab:
 * SelectionBrowser reads it, while the search, the replay and a button request clear it. A search
 * leaves the maximised workspace, stores its term and then presses Return in the search box.
 * PrepareButtonRequest also sets the stored double-click point to 0, 0, which ReplayDoubleClick
 * takes as nothing to replay.
 */
#include "browserdictionary.h"

#include "browserwindow.h"
#include "floatingpanels.h"
#include "mastertimer.h"
#include "windowlayout.h"

#include "favourites/favouritesmodule.h"
#include "favourites/searchengines.h"
#include "foundation/startupglobals.h"
#include "minibrowser/minibrowsermodule.h"
#include "navigation/navigationmodule.h"
#include "platform/webbrowser.h"
#include "wordprocessor/wordprocessormodule.h"
#include "wordprocessor/wordtoolrules.h"

#include <QApplication>
#include <QMouseEvent>

bool TDictionaryWindowPort::StartingUp() const
{
    return bStartingUp;
}

TEmbeddedWB *TDictionaryWindowPort::SelectionBrowser()
{
    TMasterTimerState &state = W.MasterTimer->state;
    // The order decides: the mini browser's page first, then the page whose context menu is being
    // served, then the active tab.
    if (state.iMenuFromBrowsePop && W.MiniBrowser)
        return qobject_cast<TEmbeddedWB *>(W.MiniBrowser->pGlobalPopWB.data());
    if (TEmbeddedWB *menu = W.Navigation ? W.Navigation->CtxMenuBrowserWhileServed() : nullptr)
        return menu;
    return qobject_cast<TEmbeddedWB *>(W.Slots.pGlobalActiveTabsWB.data());
}

QString TDictionaryWindowPort::WordProcessorWord()
{
    return W.WordProcessor ? W.WordProcessor->WordForLookUp() : QString();
}

void TDictionaryWindowPort::RunWordToolSearch(int result, const QString &term)
{
    using SearchEngines::TLookup;
    const TLookup kind = result == WordTool::kOnlineDictionary ? TLookup::Dictionary
        : result == WordTool::kImageSearch                     ? TLookup::Picture
                                                               : TLookup::Web;
    if (W.Layout && W.Layout->bMaxWorkSpace) {
        try {
            W.Layout->SetMaxWorkSpace(false, true);
        } catch (const std::exception &) {
            // The view stays as it is; the search still runs.
        }
    }
    // The key handler below receives only a key, so the term must already wait under its lookup
    // kind.
    W.Favourites->PendingLookups[kind] = term;
    W.MasterTimer->state.iUSearchMode = 1;
    try {
        W.Favourites->comboUSearchKeyUp(nullptr, Qt::Key_Return);
    } catch (const std::exception &) {
        // A failed search opens nothing.
    }
    W.MasterTimer->state.iMenuFromBrowsePop = false;
}

void TDictionaryWindowPort::ReplayDoubleClick()
{
    TMasterTimerState &state = W.MasterTimer->state;
    const QPoint at = state.ptDblClickPT;
    TEmbeddedWB *browser = state.iMenuFromBrowsePop && W.MiniBrowser
        ? qobject_cast<TEmbeddedWB *>(W.MiniBrowser->pGlobalPopWB.data())
        : qobject_cast<TEmbeddedWB *>(W.Slots.pGlobalActiveTabsWB.data());
    // Cleared after the browser is chosen and before the early return, so an abandoned replay
    // leaves no flag behind either.
    state.iMenuFromBrowsePop = false;
    if (at == QPoint(0, 0) || !browser)
        return;
    // A web view takes its input through its focus proxy, so the stored screen point is mapped
    // into that widget's coordinates.
    QWidget *target = browser->focusProxy() ? browser->focusProxy() : browser;
    const QPointF local = target->mapFromGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

void TDictionaryWindowPort::PrepareButtonRequest()
{
    if (W.FloatingPanels) {
        try {
            W.FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
        } catch (const std::exception &) {
            // The panels stay; the Word Tool opens all the same.
        }
    }
    W.MasterTimer->state.iMenuFromBrowsePop = false;
    W.MasterTimer->state.ptDblClickPT = QPoint(0, 0);
}
