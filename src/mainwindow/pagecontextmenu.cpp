// The page's context menu popCtx: its items, made from the item table, and the one handler of
// their clicks. The navigation module decides which items a right click shows
// (navigation/navcontextmenu.cpp); the commands run here, where every module is at hand.
#include "browserwindow.h"

#include "downloads/downloadsmodule.h"
#include "downloads/mediamodule.h"
#include "favourites/favouritesmodule.h"
#include "foundation/desktoplink.h"
#include "foundation/helpercontrol.h"
#include "foundation/messagedlg.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "groups/groupsmodule.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/navigatorpad.h"
#include "mainwindow/pagemenuselection.h"
#include "mainwindow/pagespellcheck.h"
#include "mainwindow/zoomer.h"
#include "navigation/ctxmenuitems.h"
#include "navigation/navigationmodule.h"
#include "pictures/picturesmodule.h"
#include "platform/webbrowser.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <optional>

// Fills popCtx in one pass over the item table, so a submenu's entry has to stand before the
// entries that name it as their parent. Each action carries its table name as its object name, and
// that name is what OurContextMenuClicks goes by.
void TfrmBrowser::BuildPageContextMenu()
{
    // A second call keeps the first menu, so pointers to it stay good and no action is connected
    // twice.
    if (popCtx)
        return;
    popCtx = new QMenu(this);
    popCtx->setObjectName(QStringLiteral("popCtx"));
    QHash<QString, QMenu *> submenus;
    for (const CtxMenuItems::TItemDef &d : CtxMenuItems::Items()) {
        // An empty parent means the top level. value() gives null for a submenu that has not been
        // made yet, and the entry is then skipped.
        QMenu *owner = d.parent.isEmpty() ? popCtx : submenus.value(d.parent);
        if (!owner)
            continue;
        // Tested before the submenu search, so a separator gets neither a name nor a handler.
        if (d.name == QLatin1String("-")) {
            owner->addSeparator();
            continue;
        }
        // An entry that has items of its own is a submenu.
        const bool isSubmenu = std::any_of(CtxMenuItems::Items().cbegin(), CtxMenuItems::Items().cend(),
                                           [&d](const CtxMenuItems::TItemDef &i) { return i.parent == d.name; });
        // The parent menu shows a submenu through its menuAction, so the table name goes there and
        // the QMenu itself takes the name with "Menu" added: an entry X gives the action X and the
        // menu XMenu. Neither is connected to the handler; a click on the entry only opens the
        // submenu.
        if (isSubmenu) {
            QMenu *sub = owner->addMenu(d.caption);
            sub->setObjectName(d.name + QStringLiteral("Menu"));
            sub->menuAction()->setObjectName(d.name);
            submenus.insert(d.name, sub);
            continue;
        }
        QAction *a = owner->addAction(d.caption);
        a->setObjectName(d.name);
        if (!d.shortcut.isEmpty())
            a->setShortcut(QKeySequence(d.shortcut)); // shown only: the keys are the message hook's
        // An action's default shortcut context is the whole window, where the key would trigger it
        // a second time beside the hook. The widget context ties the key to the menu itself.
        a->setShortcutContext(Qt::WidgetShortcut);
        // The action hands itself on as the sender, because the handler needs both its name and
        // its chain of parents.
        connect(a, &QAction::triggered, this, [this, a] { OurContextMenuClicks(a); });
    }
    // Navigation must exist by now. The record is filled before the bind call, so whatever that
    // call reaches can already find the menu there.
    Navigation->Controls.popCtx = popCtx; // the record of the window's controls repeats it
    Navigation->BindPageContextMenu();
}

namespace {

// TRUE for an item of the page menu (or of its submenus); the handler also serves an item of the
// word double-click menu, which has no page of a right click.
bool isPageMenuItem(const QObject *sender, const QMenu *pageMenu)
{
    // addAction and addMenu make the new object a child of the menu, so an item in a submenu
    // climbs from action to submenu to popCtx and is found. An item of the word menu climbs to the
    // window without meeting popCtx. A null sender or a null menu ends the loop at once with
    // false.
    for (const QObject *o = sender; o && pageMenu; o = o->parent())
        if (o == pageMenu)
            return true;
    return false;
}

} // namespace

// Runs the command whose name the sender carries. The tests form one chain in which the first
// match wins; a name that no branch claims is offered to RunSelectedTextMenuCommand and then to
// PagePictureOrLookupCommand. The word menu built in BuildDblClickMenus also sends its Spellling1
// item here.
void TfrmBrowser::OurContextMenuClicks(QObject *Sender)
{
    TNavigationModule &nav = *Navigation;
    // Without a sender the name is empty and equals none of the names below.
    const QString item = Sender ? Sender->objectName() : QString();
    // The comparison is exact, case included, so an item renamed in the table has to be renamed
    // here too, or its click no longer reaches its branch.
    auto is = [&item](const char *name) { return item == QLatin1String(name); };
    // The page of the right click is the command's while the command runs, and only then.
    std::optional<TNavigationModule::TCtxMenuCommandRun> serving;
    // The optional lets the run begin on a condition and still last to the end of the function: it
    // ends on the early return and after a caught exception as well. It has to begin before the
    // browser is asked for below.
    if (isPageMenuItem(Sender, popCtx))
        serving.emplace(nav);
    // This can be null, for one when the word menu sent the item, so each branch that works on the
    // page tests it first.
    TEmbeddedWB *wb = nav.CtxMenuBrowserWhileServed();
    // A copy, so the command keeps the link it was given even if sLinkUnderMouse is overwritten
    // meanwhile, as launchSelectedInNewTab does.
    const QString link = nav.sLinkUnderMouse;
    try {
        // A window of its own that raised the menu runs the items of its page itself.
        if (nav.Ctx.owner && nav.Ctx.owner->command && nav.Ctx.owner->command(item, link))
            return;
        if (is("Openaboutclickshere1")) {
            TabSlots->NavToClicksPageInNewOrCurrentTab(false);
        } else if (is("Allow1setofpopupsonnextclick1")) {
            Protection->Allow1PopupNextClickClick(Sender);
        } else if (is("Showthispagesads1")) {
            Protection->miShowAdsThisPageOneTimeClick(Protection->ShowAdsThisPageOneTimeItem());
        } else if (is("Showthe3DNavigator1")) {
            // The navigator is asked for twice: the first test creates it when there is none, and
            // the second moves it only if it exists after that.
            if (!NavPad->NavigatorPad())
                NavPad->btnInvoke3DNavClick(Sender);
            if (NavPad->NavigatorPad())
                NavPad->Move3DNavigatorToCursorAndSavePosition();
        } else if (is("ClosethisTab2")) {
            TabSlots->Closethistab1Click(Sender);
        } else if (is("BibliographyAddNewEntry2")) {
            WordProcessor->btnAddCurrentToBiblioClick(nullptr);
        } else if (is("ShowtheWordFlagger1")) {
            nav.RunWordFlaggerOnTabAndFillFlaggedList(State.pShortcutSender, Slots.pGlobalActiveTP,
                                                      qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data()),
                                                      true);
        } else if (is("Captureanareaofthescreen1")) {
            Pictures->ScreenCaptureTool1Click(Sender);
        } else if (is("CacheMediaTool1")) {
            LaunchStashprobeMediaTool();
        } else if (is("MediaLinkDownloader1")) {
            // The page that raised the menu is taken directly; the general command stands in when
            // there is no such page.
            if (wb)
                Downloads->ParseAndShowMediaURLS(wb);
            else
                Downloads->MediaLinkDownloader1Click(Sender);
        } else if (item.startsWith(QLatin1String("PictureFX")) || item.startsWith(QLatin1String("RotatePicture")) ||
                   is("LockMyModifiedImageonthisPage1")) {
            // The prefixes catch whole families of items and send them straight on, ahead of the
            // selected-text commands that the end of the chain tries first.
            PagePictureOrLookupCommand(item, Sender);
        } else if (is("CopyFrameURL1")) {
            // The prefix test ignores case and lets both http and https through. An address such
            // as about:blank, or none at all, gets the message instead, and the clipboard keeps
            // what it held.
            if (nav.Ctx.sCtxFrameURL.startsWith(QLatin1String("HTTP"), Qt::CaseInsensitive))
                QGuiApplication::clipboard()->setText(nav.Ctx.sCtxFrameURL);
            else
                SimpleCorvalInfoMessage(QStringLiteral("\r\r  No valid frame URL found.\r\r  URL: ") +
                                            nav.Ctx.sCtxFrameURL,
                                        TfrmMessageDlg::Variant::MainWindow);
        } else if (is("Breakthispageoutofitsparentframe1")) {
            if (nav.Ctx.sCtxFrameURL.startsWith(QLatin1String("HTTP"), Qt::CaseInsensitive)) {
                // The frame's page opens at the trust level of the active tab, or at level 1 when
                // no tab is active.
                const int level = Slots.pGlobalActiveTP ? Slots.pGlobalActiveTP->Tab().iTrustLevel : 1;
                nav.NavToURLInCurrentORNextAvailTabifTRUE(true, nav.Ctx.sCtxFrameURL, level, false, QString(), false);
            } else {
                SimpleCorvalInfoMessage(QStringLiteral("\r\r  No valid frame URL found.\r\r  URL: ") +
                                            nav.Ctx.sCtxFrameURL,
                                        TfrmMessageDlg::Variant::MainWindow);
            }
        } else if (is("OpenthisMediaURLinCorvalsMediaWindow1")) {
            // A link of blanks only counts as no link, and nothing opens.
            if (!link.trimmed().isEmpty())
                Media->OpenMediaURLInPanel(link.trimmed());
        } else if (is("StartanewQuickGroupwiththistab3")) {
            Groups->CreateanewTabsetusingthistab1Click(Sender);
        } else if (is("AddtoaQuickGroup1")) {
            Groups->FilethistabintoanexistingQuickGroup1Click(Sender);
        } else if (is("AddtotheHoldingTankQuickGroup1")) {
            Groups->btnAddToHoldingTankClick(Sender);
        } else if (is("OpeninNewTabDefaultsafety1")) {
            nav.UserWantsNewTabNEW(false, false);
        } else if (is("OpeninNewTabandgotheredefaultsafety1")) {
            nav.UserWantsNewTabGoNEW();
        } else if (is("OpeninNewTabJunglesafe1")) {
            nav.UserWantsNewTabJungleNEW();
        } else if (is("OpeninNewTabandgothereJunglesafe1")) {
            nav.UserWantsNewTabJungleGoNEW();
        } else if (is("OpenHereIgnoresredizevuon1")) {
            // An earlier new-tab command can leave this flag true, as launchSelectedInNewTab does,
            // so it is cleared before the link is clicked.
            nav.bNewWindowByContextMenu = false;
            if (wb)
                nav.PhantomClickTheLinkPoint();
        } else if (is("OpeninNewWindow1")) {
            OpenThisURLInANewBrowserSameTrustLevelAsActiveTab(link);
        } else if (is("DownloadAs1") || is("Savetargetas1")) {
            // Both names run the same download as Download1 below; only the second argument
            // differs, true here and false there.
            Downloads->DownloadThisURLWithCorvalDLManager(link, true, false);
        } else if (is("Download1")) {
            Downloads->DownloadThisURLWithCorvalDLManager(link, false, false);
        } else if (is("AddShortcuttoanExistingQuickGroup1")) {
            Groups->FileLinkIntoChosenQuickGroup(link, nav.Ctx.info.linkText);
        } else if (is("AddLinktoHoldingTankQuickGroup1")) {
            Groups->FileLinkIntoHoldingTank(link);
        } else if (is("PrintTarget1")) {
            if (wb)
                wb->PrintTarget(link);
        } else if (is("CopyShortcut1")) {
            QGuiApplication::clipboard()->setText(link);
        } else if (is("CutPerContext")) {
            if (wb)
                wb->Cut();
        } else if (is("CopyPerContext")) {
            // A tag of 2 makes Copy a picture command. With any other value the engine copies from
            // the page.
            if (nav.Ctx.iCopyTag == 2)
                PagePictureOrLookupCommand(item, Sender);
            else if (wb)
                wb->Copy();
        } else if (is("PastePerContext")) {
            if (wb)
                wb->Paste();
        } else if (is("DeletePerContext")) {
            // The application world is kept apart from the page's own scripts, so a page that has
            // replaced document.execCommand does not change what runs here.
            if (wb && wb->page())
                wb->page()->runJavaScript(QStringLiteral("document.execCommand('delete')"),
                                          QWebEngineScript::ApplicationWorld);
        } else if (is("SelectAllPerContext")) {
            if (wb)
                wb->SelectAll();
        } else if (is("AddtoFavorties1")) {
            // The page under the menu is the active tab's.
            Favourites->AddthistabtoyourIEFavorites1Click(Sender);
        } else if (is("Properties1")) {
            // The picture goes before the link: for a picture that is itself a link, the picture's
            // properties are shown.
            if (wb && !nav.Ctx.sImgSrcUnderMouse.isEmpty())
                Pictures->ShowPicturePropertiesDialogThisIMGElementThisAnchorElement(wb, nav.Ctx.info, nav.ptLinkPoint);
            else
                nav.ShowDocumentPropertiesOfLink(link);
        } else if (item.startsWith(QLatin1String("ShowtheZoomer"))) {
            Magnifier->ShowZoomer1Click(Sender);
        } else if (is("Back1")) {
            TabSlots->GoBackIfAvailElseCheckIfShouldCloseSpecialCapdTab(Sender);
        } else if (is("Forward1")) {
            TabSlots->btnFwdClick(Sender);
        } else if (is("Refresh1")) {
            nav.btnRefreshClick();
        } else if (is("ViewSource2")) {
            if (wb)
                wb->ViewSource(nav.Ctx.bOverFrame ? nav.Ctx.sCtxFrameURL : QString());
        } else if (is("ClearSelectionPerContext")) {
            if (wb)
                wb->ClearSelection();
        } else if (is("UndoPerContext")) {
            if (wb)
                wb->triggerPageAction(QWebEnginePage::Undo);
        } else if (is("RedoPerContext")) {
            if (wb)
                wb->triggerPageAction(QWebEnginePage::Redo);
        } else if (is("LanguageEncodingMenu1")) {
            // The encoding menu opens where the cursor is now, which is on the chosen item and no
            // longer at the point of the right click.
            if (wb)
                wb->PopupEncodingMenu(QCursor::pos());
        } else if (is("CreateShortcut1")) {
            // A link to the page on the desktop, as the platform's own command made one.
            if (wb && !wb->LocationURL().isEmpty()) {
                // Create answers with the path of the new file, and an empty path means failure.
                // The success message shows only the file name, the failure message the folder.
                const QString made = DesktopLink::Create(sDesktopDir, wb->LocationName(), wb->LocationURL());
                if (made.isEmpty())
                    SimpleCorvalWarningMessage(
                        QStringLiteral("\r\r  Couldn't create a shortcut on the desktop.\r\r  Folder: ") + sDesktopDir,
                        TfrmMessageDlg::Variant::MainWindow);
                else
                    SimpleCorvalInfoMessage(
                        QStringLiteral("\r\r  A shortcut to this page was placed on your desktop:\r\r  ") +
                            QFileInfo(made).fileName(),
                        TfrmMessageDlg::Variant::MainWindow);
            }
        } else if (is("CheckSpellinginCurrentTextBox1") || is("Spellcheckcurrenttextbox1")) {
            InputSpellCheck(*this, true);
        } else if (is("Spellling1")) {
            // The mark tells which browser raised the word menu and is used up here. Left true, it
            // would make the next look-up read the mini browser's selection when the active tab's
            // was meant.
            MasterTimer->state.iMenuFromBrowsePop = false;
            InputSpellCheck(*this, false);
        } else if (RunSelectedTextMenuCommand(*this, item)) {
            // The selected-text, formatting and mark-up commands (pagemenuselection.cpp).
        } else if (PagePictureOrLookupCommand(item, Sender)) {
            // The picture, look-up and background items (pagepicturecommands.cpp).
        }
    } catch (const std::exception &) {
        // A failed command ends silently, as the page's commands do.
    }
}
