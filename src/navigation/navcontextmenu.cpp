// The page's context menu: a right click in a page shows the program's own menu `popCtx`, built
// from what lies under the pointer; the engine's own menu never shows.
#include "navigationmodule.h"

#include "ctxmenuitems.h"
#include "foundation/imgbtn.h"
#include "foundation/mastertimerport.h"
#include "foundation/mastertimerstate.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "pictures/pagepictures.h"
#include "platform/webbrowser.h"
#include "protection/protectionport.h"
#include "slots/tabslotsport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QWebEngineContextMenuRequest>

namespace {

bool isFrameTag(const QString &tag)
{
    return tag == QLatin1String("IFRAME") || tag == QLatin1String("FRAME");
}

bool isEditTag(const TPointerInfo &e)
{
    return e.tag == QLatin1String("INPUT") || e.tag == QLatin1String("TEXTAREA") ||
        ((e.tag == QLatin1String("DIV") || e.tag == QLatin1String("SPAN")) && e.editable);
}

} // namespace

void TNavigationModule::BindPageContextMenu()
{
    QMenu *menu = Controls.popCtx;
    if (!menu)
        return;
    QObject::connect(menu, &QMenu::triggered, menu, [this](QAction *) { Ctx.bCommandChosen = true; });
    // The click's command runs right after the menu hides; the close is looked at after it.
    // A new right click before that look leaves its own marks alone.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [this, alive = std::weak_ptr<int>(m_alive)] {
        const quint64 request = m_ctxRequest;
        QTimer::singleShot(0, [this, alive, request] {
            if (!alive.expired() && request == m_ctxRequest)
                PageContextMenuClosed();
        });
    });
}

void TNavigationModule::PageContextMenuClosed()
{
    bModalUIUp = false;
    bContextMenuBuilding = false;
    if (!Ctx.bCommandChosen) {
        bNewWindowByContextMenu = false;
        bNavigateByContextMenu = false;
        if (m_ctxCommandsRunning == 0)
            EndOfPageMenuService();
    }
}

TEmbeddedWB *TNavigationModule::CtxMenuBrowserWhileServed() const
{
    const bool served = m_ctxCommandsRunning > 0 || (Controls.popCtx && Controls.popCtx->isVisible());
    return served ? Ctx.browser.data() : nullptr;
}

TNavigationModule::TCtxMenuCommandRun::TCtxMenuCommandRun(TNavigationModule &nav)
    : m_nav(nav)
{
    ++m_nav.m_ctxCommandsRunning;
}

TNavigationModule::TCtxMenuCommandRun::~TCtxMenuCommandRun()
{
    if (--m_nav.m_ctxCommandsRunning == 0)
        m_nav.EndOfPageMenuService();
}

void TNavigationModule::EndOfPageMenuService()
{
    // The menu of a mini browser window marked that the window's page is served; nothing is
    // served for it any longer.
    if (Ctx.owner && MasterTimer)
        MasterTimer->state.iMenuFromBrowsePop = false;
}

HRESULT TNavigationModule::anyWBShowContextMenu(TEmbeddedWB *Sender, quint32 dwID, const QPoint &ppt,
                                                const TContextMenuInfo &Info)
{
    // Whatever happens, the engine's own menu does not show.
    if (windowGoingAway() || !Sender)
        return WebResult::Ok;
    if (!Controls.popCtx)
        MakePageContextMenu();
    if (!Controls.popCtx)
        return WebResult::Ok;
    bModalUIUp = true;
    bContextMenuBuilding = true;
    ++m_ctxRequest;
    Ctx = TCtxMenuState();
    Ctx.browser = Sender;
    Ctx.kind = dwID;
    Ctx.info = Info;
    ptLinkPoint = Info.pos;
    if (Protection)
        Protection->ClearNewTabTrustLevel(); // no trust level chosen yet
    if (dwID == CtxMenuItems::kAnchor || dwID == CtxMenuItems::kImage) {
        bNewWindowByContextMenu = true;
        bNavigateByContextMenu = true;
    }
    bSelectAllOnAddressClick = true;
    // The element under the pointer is asked of the page (its frames too); the menu shows when
    // the page has answered.
    QPointer<TEmbeddedWB> browser(Sender);
    Sender->ElementAtPoint(Info.pos, [this, browser, ppt, alive = std::weak_ptr<int>(m_alive)](const TPointerInfo &e) {
        if (alive.expired())
            return;
        if (!browser || windowGoingAway() || !Controls.popCtx) {
            PageContextMenuClosed();
            return;
        }
        ShowPageContextMenu(e, ppt);
    });
    return WebResult::Ok;
}

HRESULT TNavigationModule::ShowPageContextMenuForWindow(TEmbeddedWB *Sender, quint32 dwID, const QPoint &ppt,
                                                        const TContextMenuInfo &Info,
                                                        const TCtxMenuState::TOwner &owner)
{
    const HRESULT result = anyWBShowContextMenu(Sender, dwID, ppt, Info);
    // The menu shows once the page has answered: the owner is known by then.
    if (Ctx.browser == Sender)
        Ctx.owner = owner;
    return result;
}

void TNavigationModule::ShowPageContextMenu(const TPointerInfo &e, const QPoint &ppt)
{
    Ctx.element = e;
    const TContextMenuInfo &info = Ctx.info;
    CtxMenuItems::TFacts f;
    f.kind = Ctx.kind;
    // The link: the element's own, or the one around it; an edit field stands for itself.
    QString link;
    if (!e.valid || !isEditTag(e))
        link = CtxLinks::ContextLink(e.href, e.anchorHref, info.linkUrl);
    if (!link.isEmpty())
        link = CtxLinks::ResolveLink(e.documentUrl, link);
    Ctx.bCtxLinkElementFound = !e.href.isEmpty() || !e.anchorHref.isEmpty();
    Ctx.bContextMenuOnLink = f.kind == CtxMenuItems::kAnchor || !link.isEmpty();
    sLinkUnderMouse = link;
    if (!Ctx.owner && Slots.pGlobalActiveTP && Slots.pGlobalActiveTP->Tab().sURL == sAboutClicks)
        sLinkUnderMouse = CleanLinkURLAndResolveHomePageMarker(sLinkUnderMouse, sHomePageURL);
    f.onLink = Ctx.bContextMenuOnLink;
    f.link = sLinkUnderMouse;
    Ctx.sCtxLinkExt = CtxMenuItems::LinkExtension(sLinkUnderMouse);
    // The picture: the element's, else the engine's picture of the click.
    if (e.tag == QLatin1String("IMG"))
        Ctx.sImgSrcUnderMouse = e.imageSrc;
    else if (info.mediaType == QWebEngineContextMenuRequest::MediaTypeImage)
        Ctx.sImgSrcUnderMouse = info.mediaUrl;
    f.imageSrc = Ctx.sImgSrcUnderMouse;
    // The selection as the engine reports it: the clipboard is not touched to read it.
    f.selectedText = info.selectedText;
    f.textSelected = !info.selectedText.trimmed().isEmpty();
    f.editableWithContent = e.editableHasContent;
    // A frame: the innermost document the click reached, else the frame element's own address.
    Ctx.bOverFrame = !e.frames.isEmpty() || isFrameTag(e.tag);
    if (!e.frames.isEmpty()) {
        const TFrameHop &hop = e.frames.last();
        Ctx.sCtxFrameURL = hop.url.isEmpty() ? hop.src : hop.url;
        Ctx.sCtxFrameName = hop.name;
    } else if (isFrameTag(e.tag)) {
        Ctx.sCtxFrameURL = e.frameSrc;
    }
    f.overFrame = Ctx.bOverFrame;
    f.offerAllowPopups =
        Protection && Protection->IntPopZapLevel() != 1 && MasterTimer && !MasterTimer->state.bAllow1PopupNextClick;
    f.rediZevu = Slots.pGlobalActiveTP && Slots.pGlobalActiveTP->Tab().bRediZevu;
    // The ads the blocker took off the active tab's page: the menu offers to show them once.
    f.adsRemovedCount = Slots.pGlobalActiveTP ? Slots.pGlobalActiveTP->Tab().iAdsBlockedCount : 0;
    f.canGoBack = Controls.btnBack && Controls.btnBack->isEnabled();
    f.canGoForward = Controls.btnFwd && Controls.btnFwd->isEnabled();
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    f.canPaste = !clip || clip->hasText();
    if (Ctx.owner) {
        // The page of a window of its own: its history, and none of the tabs' state.
        f.fromMiniBrowser = true;
        f.rediZevu = false;
        // Its ads are its own: offered once while the blocker is on.
        f.adsRemovedCount = Ctx.owner->adsBlocked ? 1 : 0;
        f.canGoBack = Ctx.owner->canGoBack;
        f.canGoForward = Ctx.owner->canGoForward;
    }

    CtxMenuItems::TPlan plan = CtxMenuItems::Plan(f);
    if (Ctx.owner)
        for (const char *tabItem : { "ClosethisTab2", "Captureanareaofthescreen1", "OpenHereIgnoresredizevuon1",
                                     "ShowtheWordFlagger1", "BibliographyAddNewEntry2", "Showthe3DNavigator1" })
            plan.visible.remove(QLatin1String(tabItem));
    Ctx.iCopyTag = plan.copyTag;
    QMenu *menu = Controls.popCtx;
    for (QAction *a : menu->findChildren<QAction *>()) {
        const QString name = a->objectName();
        if (name.isEmpty())
            continue;
        // Items of submenus follow their submenu; the menu's own items follow the plan.
        if (a->parent() == menu || (a->menu() && a->menu()->parent() == menu)) {
            a->setVisible(plan.visible.contains(name));
            a->setEnabled(!plan.disabled.contains(name));
        }
    }
    // The lock item: shown for an edited copy of the program's own (lock) or a locked one
    // (unlock), not over a frame and not on a secure page.
    if (QAction *lock = menu->findChild<QAction *>(QStringLiteral("LockMyModifiedImageonthisPage1"))) {
        const bool secure =
            Ctx.owner ? Ctx.owner->secure : Slots.pGlobalActiveTP && Slots.pGlobalActiveTP->Tab().bSecure;
        const QString page = Ctx.browser ? Ctx.browser->LocationURL() : QString();
        const int tag = f.overFrame || secure || f.imageSrc.isEmpty()
            ? 0
            : PagePictures::LockItemTag(sUserTempDir, f.imageSrc, page);
        lock->setVisible(tag > 0);
        lock->setText(tag == 1 ? QStringLiteral(" Unlock this Edited Picture")
                               : QStringLiteral(" Lock this Edited Picture for this URL"));
        lock->setData(tag);
    }
    if (QAction *fav = menu->findChild<QAction *>(QStringLiteral("AddtoFavorties1"))) {
        fav->setText(plan.addToFavouritesCaption);
        fav->setShortcut(QKeySequence(plan.addToFavouritesShortcut));
    }
    if (QAction *define = menu->findChild<QAction *>(QStringLiteral("DefineSelectedTextCorvalWordTool1"));
        define && !plan.defineCaption.isEmpty())
        define->setText(plan.defineCaption);
    Ctx.bCommandChosen = false;
    menu->popup(ppt);
}
