// The mini browser window's page menu: the main window's page menu, shown for this window's
// page, with the items that concern the page's window run here.
#include "browsepop.h"

#include "minibrowsermodule.h"

#include "favourites/favouritesmodule.h"
#include "foundation/guardedstep.h"
#include "foundation/inputbox.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "foundation/urlhelpers.h"
#include "groups/groupsmodule.h"
#include "groups/qgpagerules.h"
#include "groups/qgroupfile.h"
#include "groups/qgroupstore.h"
#include "mainwindow/windowhost.h"
#include "platform/webbrowser.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>
#include <QToolButton>

namespace {

// Both filing commands below pass this category to the store along with the group's name.
const QString kGeneralCategory = QStringLiteral("General");

} // namespace

// Shows the main window's menu with this window's state in a TPageMenuOwner. A chosen item comes
// back through owner.command to RunPageMenuCommand, whose false answer tells the menu that the
// item does not belong to this window.
HRESULT TfrmBrowsePop::WBShowContextMenu(quint32 dwID, const QPoint &ppt, const TContextMenuInfo &Info)
{
    // The engine's own menu never shows; without the main window's menu there is none.
    if (bClosing || !Module.PageContextMenu)
        return WebResult::Ok;
    // The main window's commands work on this window's page.
    if (TMasterTimerPort *timer = Module.MasterTimer.get())
        timer->state.iMenuFromBrowsePop = true;
    // These module fields are shared, so they are set before the menu opens: a command chosen from
    // it must find this window's trust level and browser already in place.
    Module.iBrowsePopTrustLevel = iTrustLevel;
    Module.pGlobalPopWB = WB;
    TPageMenuOwner owner;
    owner.canGoBack = btnBack->isEnabled();
    owner.canGoForward = btnFwd->isEnabled();
    owner.secure = PageSecure();
    if (TMasterTimerPort *timer = Module.MasterTimer.get())
        owner.adsBlocked = !timer->state.bShowAds;
    // The menu holds the callback apart from this window's lifetime. If the window is gone when an
    // item is chosen, the pointer is null and the answer is false, not a call into a deleted
    // object.
    QPointer<TfrmBrowsePop> self(this);
    owner.command = [self](const QString &item, const QString &link) {
        return self && self->RunPageMenuCommand(item, link);
    };
    // Ok is set first, so a guarded step that ends before the assignment still returns a valid
    // result.
    HRESULT result = WebResult::Ok;
    GuardedStep([&] { result = Module.PageContextMenu(WB, dwID, ppt, Info, owner); });
    return result;
}

// The answer says whose item it is, not whether anything was done: Back with its button disabled
// still returns true. For a false answer the shared menu state stays as WBShowContextMenu left it.
bool TfrmBrowsePop::RunPageMenuCommand(const QString &item, const QString &link)
{
    auto is = [&item](const char *name) { return item == QLatin1String(name); };
    // This list and the branches below must name the same items. A name missing here returns false
    // before its branch is reached; a name missing below is claimed and does nothing.
    const bool own = is("Back1") || is("Forward1") || is("Refresh1") || is("AddtoaQuickGroup1") ||
        is("AddtotheHoldingTankQuickGroup1") || is("StartanewQuickGroupwiththistab3") || is("AddtoFavorties1") ||
        is("Showthispagesads1");
    // A closing window still claims its own items, so they are not passed on, but it runs none of
    // them.
    if (!own || bClosing)
        return own;
    // These work on this window alone: the main window's commands are not served.
    if (TMasterTimerPort *timer = Module.MasterTimer.get())
        timer->state.iMenuFromBrowsePop = false;
    GuardedStep([&] {
        if (is("Back1")) {
            if (btnBack->isEnabled())
                btnBackClick();
        } else if (is("Forward1")) {
            if (btnFwd->isEnabled())
                btnFwdClick();
        } else if (is("Refresh1")) {
            btnRefreshClick();
        } else if (is("AddtoaQuickGroup1")) {
            btnAddToExistingQGClick();
        } else if (is("AddtotheHoldingTankQuickGroup1")) {
            btnAddToHoldingTankClick(link);
        } else if (is("StartanewQuickGroupwiththistab3")) {
            CreateanewQuickGroupUsingThisWB();
        } else if (is("Showthispagesads1")) {
            ShowThisBPopsAdsOnce();
        } else if (is("AddtoFavorties1")) {
            // The link under the menu, else the page.
            if (TFavouritesModule *favourites = Module.Favourites.get()) {
                // A link is filed with an empty title, because the name at hand belongs to the
                // page and not to the link's target.
                if (!link.trimmed().isEmpty())
                    favourites->AddPageToFavorites(link, QString());
                else
                    favourites->AddPageToFavorites(WB->LocationURL(), WB->LocationName());
            }
        }
    });
    return true;
}

// Picks the address, makes the holding tank if it is not there, puts the page line first in it,
// and only after a successful write touches the status bar and the group list.
void TfrmBrowsePop::btnAddToHoldingTankClick(const QString &link)
{
    TGroupsModule *groups = Module.Groups.get();
    if (bStartingUp || !groups)
        return;
    // The link under the menu; over no link, the page itself.
    QString address = link.trimmed();
    if (address.isEmpty())
        address = WB->LocationURL().trimmed();
    if (QGroupFile::IsBlankPageUrl(address)) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rNo valid URL found for current page."),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    const QString tank = QGroupFile::kHoldingTankName;
    bool created = false;
    bool written = false;
    // Both flags start as false, so a step that breaks off before the write leaves written false
    // and no success text appears.
    GuardedStep([&] {
        created = groups->Store().CreateAndLoadQuickGroupIfDoesntAlreadyExistAndNameIt(tank, kGeneralCategory);
        QGroupFile::TPageFields fields;
        fields.trust = QGroupFile::TrustCode(iTrustLevel);
        fields.url = address;
        fields.title = WB->LocationName().trimmed();
        // A page without a title is filed under its address, so the line never has an empty title
        // unless the address is empty too.
        if (fields.title.isEmpty())
            fields.title = address;
        written = groups->Store().AddPageLineAsFirstPage(tank, fields);
    });
    if (!written)
        return;
    BlackNormalTheStatusBarText();
    StatusBar1Panel0->setText(QStringLiteral(" Added URL to Holding Tank QuickGroup."));
    // The write is already done here, so this display work has a guarded step of its own. The list
    // is reloaded before the selection because a newly created group has no row to select until
    // then.
    GuardedStep([&] {
        groups->ShowFilingNotice(QStringLiteral("Added link URL to ") + tank.trimmed());
        if (created)
            groups->LoadExistingQGroupsIntoListView(false);
        groups->ScrollIntoViewAndSelectSpecifiedQGroup(tank);
    });
}

// Asks for a name, then files this window's page as the first page of that group. Cancelling, an
// empty name and a name the rules refuse end in the same "not saved" message.
void TfrmBrowsePop::CreateanewQuickGroupUsingThisWB()
{
    TGroupsModule *groups = Module.Groups.get();
    if (bStartingUp || !groups)
        return;
    // Address and title are read before the box opens, so the page that gets filed is the one
    // shown when the command was chosen, even if the window navigates while the user types.
    const QString address = WB->LocationURL().trimmed();
    if (QGroupFile::IsBlankPageUrl(address)) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rNo valid URL found for current page."),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    const QString title = WB->LocationName().trimmed();
    QString typed;
    {
        TfrmCorvalInput box(this);
        box.setWindowTitle(QStringLiteral("  Corvalon - Add a New QuickGroup"));
        box.Label1->setText(QStringLiteral("Enter a name for the new QuickGroup"));
        box.Edit1->setText(title);
        box.resize(350, box.height());
        // The flag is lowered just before the modal box and raised right after it, whether or not
        // the user accepted. The two calls must stay paired.
        GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(false); });
        // Any result other than 1 leaves typed empty, which the check below treats as not saved.
        if (box.ShowModal() == 1)
            typed = box.Edit1->text().trimmed();
        GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(true); });
    }
    // The cleaned name is the one checked, stored and later selected, so the three agree even when
    // cleaning changed what was typed.
    const QString name = QGPageRules::CleanGroupName(typed).trimmed();
    if (typed.isEmpty() || QGPageRules::CheckGroupName(name) != QGPageRules::TNameProblem::None) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\r  (QuickGroup not saved)"), TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    bool created = false;
    bool written = false;
    GuardedStep([&] {
        created = groups->Store().CreateAndLoadQuickGroupIfDoesntAlreadyExistAndNameIt(name, kGeneralCategory);
        QGroupFile::TPageFields fields;
        fields.trust = QGroupFile::TrustCode(iTrustLevel);
        fields.url = address;
        fields.title = title.isEmpty() ? address : title;
        written = groups->Store().AddPageLineAsFirstPage(name, fields);
    });
    if (!written)
        return;
    GuardedStep([&] {
        if (created)
            groups->LoadExistingQGroupsIntoListView(false);
        groups->ScrollIntoViewAndSelectSpecifiedQGroup(name);
    });
    BlackNormalTheStatusBarText();
    StatusBar1Panel1->setText(QStringLiteral(" Saved new QuickGroup:  ") + name);
}

// ---- the double-click menus ------------------------------------------------------------------

void TfrmBrowsePop::WatchPageDoubleClicks()
{
    // Mouse input for the page goes to the browser's focus proxy, so the filter sits there and not
    // on WB. Calling this again is harmless for an unchanged proxy, and a replaced one gets its
    // own filter.
    QWidget *surface = WB->focusProxy();
    if (!surface || surface == m_dblClickWatched)
        return;
    surface->installEventFilter(this);
    m_dblClickWatched = surface;
}

// Watches the left button and passes the event on to the base class, so the page still receives
// the clicks seen here.
bool TfrmBrowsePop::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_dblClickWatched &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            // Whether the page's left button is held, as the page's own input tells it.
            if (type != QEvent::MouseButtonDblClick)
                m_leftButtonDown = type == QEvent::MouseButtonPress;
            // Qt sends the double-click event in place of the second press, and it leaves
            // m_leftButtonDown alone. The flag is therefore true at menu time only if a further
            // press followed and is still held.
            if (type == QEvent::MouseButtonDblClick)
                PageDoubleClicked(mouse->globalPosition().toPoint());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmBrowsePop::PageDoubleClicked(const QPoint &global)
{
    if (bClosing)
        return;
    m_dblClickPoint = global;
    // A new double click makes earlier timers stale. With serials 7 and 8 inside one interval, the
    // timer for 7 finds 8 in the field and does nothing, so one menu opens, at the later point.
    const quint64 serial = ++m_dblClickSerial;
    QPointer<TfrmBrowsePop> self(this);
    // Waiting one double-click interval gives the engine time to select the word and lets a
    // following press show up in m_leftButtonDown.
    QTimer::singleShot(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this, [self, serial] {
        if (self && self->m_dblClickSerial == serial)
            GuardedStep([&] { self->TestThenInvokeDoubleClickMenuIfApplicable(); });
    });
}

void TfrmBrowsePop::TestThenInvokeDoubleClickMenuIfApplicable()
{
    TMasterTimerPort *timer = Module.MasterTimer.get();
    // Nothing while the button is held again (a drag after the double click).
    if (bClosing || !timer || !Module.PopupDoubleClickMenu || m_leftButtonDown)
        return;
    // Only a double click in the page itself, not on the control panel.
    const QPoint local = mapFromGlobal(m_dblClickPoint);
    // The panel takes the bottom strip. With a height of 600 and a panel of 40, y from 1 to 559
    // passes and 560 is refused.
    if (local.x() < 1 || local.x() >= width() || local.y() < 1 || local.y() >= height() - panelHeight())
        return;
    // What lies under the double click, as the page last reported it.
    const TPointerInfo under = WB->ElementUnderPointer();
    // The report counts only if its distance across plus down is at most 3 pixels: an offset of
    // (2, 1) counts, (2, 2) does not. A report further off is dropped, and the click is handled as
    // one on a word.
    const bool near = under.valid && (under.pos - WB->mapFromGlobal(m_dblClickPoint)).manhattanLength() <= 3;
    const QString tag = near ? under.tag : QString();
    // The x on both sides makes the whole tag match: OPTION is found, OPT is not.
    if (QStringLiteral("xOBJECTxBUTTONxSELECTxOPTIONx").contains(QLatin1Char('x') + tag + QLatin1Char('x')) &&
        !tag.isEmpty())
        return;
    const QString imageSrc = near ? under.imageSrc : QString();
    // An element other than IMG also counts as a picture when its reported image source is a web
    // address.
    const bool picture = tag == QLatin1String("IMG") || imageSrc.startsWith(QLatin1String("HTTP"), Qt::CaseInsensitive);
    if (picture && !timer->state.bImageDblClickMenuOn)
        return;
    if (!picture) {
        if (!timer->state.bWordDblClickMenuOn)
            return;
        // The word the double click selected, as the engine reports it: the clipboard is never
        // used to read it, so the user's clipboard stays as it was.
        if (WB->SelectedText().trimmed().size() < 2)
            return;
    }
    // The main window's items work on this window's page.
    timer->state.iMenuFromBrowsePop = true;
    // The menu's commands read this shared state, so it is filled only after all the tests have
    // passed and before the menu opens.
    Module.pGlobalPopWB = WB;
    Module.iActivePopTrustLevel = iTrustLevel;
    Module.iBrowsePopTrustLevel = iTrustLevel;
    // Closing the word menu gives the page one click at the double click's point.
    timer->state.ptDblClickPT = picture ? QPoint(0, 0) : m_dblClickPoint;
    // The menu opens 4 pixels below the double click, so it does not cover the exact point.
    Module.PopupDoubleClickMenu(picture, imageSrc, m_dblClickPoint + QPoint(0, 4));
}
