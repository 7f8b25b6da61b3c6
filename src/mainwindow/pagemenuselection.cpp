// The page menu's commands on the selected text. The formatting and mark-up commands edit the
// selection in the live page (navigation/selectionedit.h); the others hand the selected text on.
// The selection is always read from the page, never through the clipboard.
#include "pagemenuselection.h"

#include "browserwindow.h"

#include "downloads/downloadsmodule.h"
#include "favourites/favouritesmodule.h"
#include "foundation/guardedstep.h"
#include "foundation/inputbox.h"
#include "foundation/mastertimerport.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "mainwindow/mastertimer.h"
#include "minibrowser/minibrowsermodule.h"
#include "navigation/navigationmodule.h"
#include "navigation/selectionedit.h"
#include "platform/webbrowser.h"
#include "protection/protectionmodule.h"
#include "wordprocessor/dictionarymodule.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

// The browser whose selection a command takes: a mini browser window's when its menu is being
// served (the mark is used up), else the one that raised the page menu while that menu's command
// runs, else the active tab's.
TEmbeddedWB *selectionBrowser(TfrmBrowser &w)
{
    TMasterTimerState &state = w.MasterTimer->state;
    if (state.iMenuFromBrowsePop) {
        state.iMenuFromBrowsePop = false;
        return w.MiniBrowser ? qobject_cast<TEmbeddedWB *>(w.MiniBrowser->pGlobalPopWB.data()) : nullptr;
    }
    if (TEmbeddedWB *menu = w.Navigation->CtxMenuBrowserWhileServed())
        return menu;
    return qobject_cast<TEmbeddedWB *>(w.Slots.pGlobalActiveTabsWB.data());
}

// The input box of a mark-up item; FALSE when the user cancelled.
bool askForText(TfrmBrowser &w, const SelectionEdit::TItemEdit &edit, QString &text)
{
    bOwnDialogShowing = true;
    bool ok = false;
    GuardedStep([&] {
        TfrmCorvalInput box(&w);
        box.setWindowTitle(edit.caption);
        box.Label1->setText(edit.label);
        box.Edit1->clear();
        box.resize(600, box.height());
        ok = box.ShowModal() == 1;
        text = box.Edit1->text();
    });
    bOwnDialogShowing = false;
    return ok;
}

// " Launch selected URL in a New Tab" (Jungle-safe or at the default level): the selected text,
// trimmed, opens as an address in a new tab beside the active one, which stays active.
void launchSelectedInNewTab(TfrmBrowser &w, bool jungleSafe)
{
    TNavigationModule &nav = *w.Navigation;
    TEmbeddedWB *wb = selectionBrowser(w);
    QString text;
    GuardedStep([&] { text = wb ? wb->SelectedText().trimmed() : QString(); });
    if (text.isEmpty())
        text = nav.Ctx.info.selectedText.trimmed(); // the selection the menu was raised on
    nav.sLinkUnderMouse = text;
    if (jungleSafe)
        w.Protection->ChooseNewTabTrustLevel(1);
    else
        w.Protection->ClearNewTabTrustLevel();
    nav.bNewLinkTabGoesActive = false;
    nav.bNewWindowByContextMenu = true;
    // The text is no link of the page: no click of the page's is replayed for it.
    nav.UserWantsNewTabNEW(false, true);
}

// " Paste into CorvalWP": the selection, read from the page, goes in at the word processor's
// caret. The clipboard is neither used nor changed: the engine's copy would fill it only after
// the paste had read what it held before.
void pasteSelectionIntoWP(TfrmBrowser &w)
{
    TEmbeddedWB *wb = selectionBrowser(w);
    if (!wb)
        return;
    // The engine's text of the selection (a text box's too) and the menu's, for a page whose
    // probe does not answer.
    QString text;
    GuardedStep([&] { text = wb->SelectedText(); });
    if (text.trimmed().isEmpty())
        text = w.Navigation->Ctx.info.selectedText;
    QPointer<TfrmBrowser> window(&w);
    wb->ReadSelectionMarkup([window, text](const TSelectionMarkup &selection) {
        if (!window || window->Run.bShuttingDown || window->Run.bDestroying)
            return;
        TWordProcessorModule &wp = *window->WordProcessor;
        if (!wp.bWPInitialized)
            GuardedStep([&] { wp.DoCorvalWPInitialization(); });
        const bool read = selection.found && !selection.text.trimmed().isEmpty();
        GuardedStep([&] {
            wp.PasteSelectionIntoEditor(read ? selection.html : QString(), read ? selection.text : text);
        });
    });
}

} // namespace

bool RunSelectedTextMenuCommand(TfrmBrowser &w, const QString &item)
{
    const SelectionEdit::TItemEdit edit = SelectionEdit::ForItem(item);
    if (edit.kind != SelectionEdit::TKind::None) {
        QString typed;
        if (edit.asksText() && !askForText(w, edit, typed))
            return true;
        SelectionEdit::Apply(selectionBrowser(w), edit, typed);
        return true;
    }
    auto is = [&item](const char *name) { return item == QLatin1String(name); };
    if (is("LaunchSelectedinaNewTab1") || is("LaunchSelectedinaNewTabJunglesafe1")) {
        launchSelectedInNewTab(w, is("LaunchSelectedinaNewTabJunglesafe1"));
    } else if (is("DownloadasaURLwithCorvalDownloadManager1")) {
        const TNavigationModule &nav = *w.Navigation;
        w.Downloads->UserDownloadMgrSmartSorterForLinkURLorSelectedTextThenDownload(
            selectionBrowser(w), nav.Ctx.bContextMenuOnLink, nav.sLinkUnderMouse);
    } else if (is("WebActionDoaWebSearchforSelected1")) {
        w.Favourites->Websearchinnewtab1Click(selectionBrowser(w));
    } else if (is("PasteSelectedintoCorvalWP1")) {
        pasteSelectionIntoWP(w);
    } else if (is("DefineSelectedTextCorvalWordTool1")) {
        w.Dictionary->GetSelectedWordDefinition(false);
    } else if (is("ShowThesaurusforSelected1")) {
        w.Dictionary->InvokeThesaurusForSelectedWord();
    } else {
        return false;
    }
    return true;
}
