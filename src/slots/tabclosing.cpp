// Closing tabs: the single close (blanking a layer's last tab), the retirement of a closed
// tab's browser and its handlers, the multi-close commands and the close-all commands.
#include "tabslotsmodule.h"

#include "favourites/favouritesport.h"
#include "foundation/basiccontrols.h"
#include "foundation/controlimages.h"
#include "foundation/imgbtn.h"
#include "foundation/inputhelpers.h"
#include "foundation/messagedlg.h"
#include "foundation/prefkeys.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/warnonce.h"
#include "foundation/wbpanel.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsport.h"
#include "foundation/prefstore.h"
#include "foundation/guardedstep.h"
#include "foundation/mastertimerport.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "platform/webbrowser.h"
#include "platform/websecurity.h"
#include "protection/protectionport.h"
#include "slotpictures.h"
#include "tabclose.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace TabModel;

namespace {

// Override cursors set during a close, all taken back when it ends.
class TCursorScope
{
public:
    ~TCursorScope() { normal(); }
    void busy(Qt::CursorShape shape = Qt::BusyCursor)
    {
        // Qt keeps override cursors on a stack, so each one set needs its own restore. The count
        // covers this object's cursors alone and leaves those of an outer scope in place.
        QApplication::setOverrideCursor(shape);
        ++m_count;
    }
    void normal()
    {
        // Counts down to zero, so calling normal() early and again from the destructor restores
        // nothing twice.
        for (; m_count > 0; --m_count)
            QApplication::restoreOverrideCursor();
    }

private:
    int m_count = 0;
};

void uncheck(TTabPanel *tab)
{
    // Also accepts no tab and a tab without a check box. The flag and the picture are set together
    // because the picture does not follow the flag by itself.
    if (!tab || !tab->CheckBx)
        return;
    tab->CheckBx->bChecked = false;
    setPicture(tab->CheckBx, QStringLiteral("imageUnChecked11x11"));
}

} // namespace

// --- The single close.

void TTabSlotsModule::Closethistab2Click(QObject *Sender)
{
    // 1.
    if (bClosingTab)
        return;
    TMasterTimerPort &timer = *MasterTimer;
    TCursorScope cursor;
    // 2.
    GuardedStep([&] {
        if (Controls.pnlFlagger && isShown(Controls.pnlFlagger))
            Controls.pnlFlagger->hide();
    });
    // From here to the checks of step 3 the flags change even when the close is then refused.
    bFocusWBAfterTabClick = true;
    const bool bMovePointer = !bNoPointerMoveOnNextClose;
    // The request not to move the pointer holds for one close. It is read into bMovePointer first
    // and then cleared, so it cannot leak into a later close.
    bNoPointerMoveOnNextClose = false;
    // 3.
    if (Run.bStartingUp || (!Run.bMultiLoadComplete && !Run.bShuttingDown))
        return;
    // A dialog may open and events may be processed before the close is done. A QPointer turns
    // null if its object is destroyed meanwhile, where a plain pointer would dangle.
    QPointer<TTabPanel> tab = Slots.pGlobalActiveTP;
    QPointer<TEmbeddedWB> wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
    if (!tab)
        return;
    // 4.
    const int layer = Slots.iActiveLayer;
    // IsLayer comes first because the layer number indexes the count array. A layer with exactly
    // one tab is blanked further down instead of losing it.
    const bool last = IsLayer(layer) && Slots.iLayerTabCount[layer] == 1;
    // 5. The layer's only tab is already blank.
    if (last && wb) {
        // Stays false if the address cannot be read, and the close then takes the normal way. For
        // a tab that is already blank just the check mark, the address bar and the ad blocker
        // button are put right; the return comes before bClosingTab is set, so the tail with its
        // autosave is not needed.
        bool alreadyBlank = false;
        GuardedStep([&] { alreadyBlank = wb->LocationURL() == kAboutBlank; });
        if (alreadyBlank) {
            GuardedStep([&] { uncheck(tab); });
            GuardedStep([&] {
                if (Controls.editAddress && !Controls.editAddress->text().trimmed().isEmpty())
                    Favourites->ClearAddressBarAndShowDefaultIcon();
            });
            GuardedStep([&] {
                if (Protection)
                    Protection->GoCheckAndSetAdBlockerButtonGraphicForThisActiveWB(wb);
            });
            return;
        }
    }
    // 6. A secure page closed by a gesture or a shortcut asks first.
    if (!timer.state.bClosingMultipleTabs && tab->Tab().bSecure && Sender) {
        // The title stays empty for a sender that is neither the gesture nor the shortcut sender,
        // for example the close button, and no question is asked then. Multi-closes skip this
        // block through bClosingMultipleTabs and also pass a null sender.
        QString title;
        QString text;
        if (Sender == pGestureSender) {
            title = QStringLiteral("Secure Page - Gesture Confirmation");
            text = QStringLiteral("\r\r   Close this secure tab?\r\r   ('Close Current Tab' gesture invoked)\r");
        } else if (Sender == pShortcutSender) {
            title = QStringLiteral("Confirm - Close Secure Tab Via Shortcut");
            text = QStringLiteral("\r\r   Close this secure tab?\r\r   (mouse or keyboard shortcut invoked)\r");
        }
        if (!title.isEmpty()) {
            // Starts as No, so a dialog that gives no answer leaves the secure tab open.
            int answer = kResultNo;
            GuardedStep([&] {
                answer = MessageDlgCorval(title, text, kGlyphQuestion, kButtonsYesNo, 0,
                                          TfrmMessageDlg::Variant::MainWindow);
            });
            if (answer != kResultYes)
                return;
        }
    }
    // 7.
    bClosingTab = true;
    // Whatever is thrown in here ends in the catch below, so the tail is reached and bClosingTab
    // is cleared. If the flag stayed set, the test at the top would turn away all later closes.
    try {
        if (last) {
            // 8. The layer keeps its tab: it is blanked and its history wiped.
            const int slot = tab->Tab().iSlot;
            // Queued before the tab is blanked, while it still holds the page that is being
            // deleted.
            if (!Run.bShuttingDown)
                GuardedStep([&] {
                    if (Groups)
                        Groups->WritePageDeletionToPendingMemoryQueue(tab, true);
                });
            int freeSlot = 0;
            GuardedStep([&] { freeSlot = GetNextAvailablePanel(); });
            // Navigates at one of two places, depending on whether a free slot was found. It does
            // nothing without a browser or a navigation module.
            const auto blank = [&] {
                GuardedStep([&] {
                    if (wb && Navigation)
                        Navigation->Go(wb, kAboutBlank);
                });
            };
            // With no free slot the tab is blanked here, ahead of the window lock and the busy
            // cursor, and its check mark is taken off. With a free slot the opposite test below
            // blanks it under the lock. The two tests exclude each other, so the navigation is
            // started once.
            if (!IsSlot(freeSlot)) {
                blank();
                GuardedStep([&] {
                    if (tab && tab->CheckBx)
                        tab->CheckBx->bChecked = false;
                });
            }
            // Remembers whether this call took the window lock. When a multi-close already holds
            // it, the flag is set on entry and the lock is neither taken nor released here, so the
            // caller's lock lasts until the caller ends it.
            bool locked = false;
            if (!bWindowUpdateLocked && Controls.pnlMaster) {
                bWindowUpdateLocked = true;
                LockWindowUpdateForHandle(Controls.pnlMaster);
                locked = true;
            }
            if (!Run.bShuttingDown)
                cursor.busy(Qt::BusyCursor);
            if (IsSlot(freeSlot))
                blank();
            // The blanked tab has nowhere to go back or forward to, so the history arrows, the
            // buttons, their pictures and the two button states are all brought in line. Controls
            // looked up by name may be absent and are skipped then.
            GuardedStep([&] {
                for (const char *name : { "btnBackHistory", "btnFwdHistory" })
                    if (QWidget *b = Window.Window().findChild<QWidget *>(QLatin1String(name)))
                        b->hide();
                for (QWidget *b : std::initializer_list<QWidget *> { Controls.btnBack, Controls.btnFwd })
                    if (b)
                        b->setEnabled(false);
                for (const char *name : { "btnBack2", "btnFwd2" })
                    if (QWidget *b = Window.Window().findChild<QWidget *>(QLatin1String(name)))
                        b->setEnabled(false);
                setPicture(Controls.imageBack, QStringLiteral("imageBackDisabled"));
                setPicture(Controls.imageForward, QStringLiteral("imageForwardDisabled"));
                // The 3D navigator pad draws its back and forward parts from btnBack and btnFwd.
                if (QWidget *pad = Window.frm3DNavigator())
                    pad->update();
                iBackBtnState = 2;
                iFwdBtnState = 2;
            });
            // Queued events run inside this call, and a click on a close button may be among them.
            // bClosingTab is set by now, so such a second close returns at once.
            if (!bTimerTHXEnabled)
                GuardedStep([] { QCoreApplication::processEvents(); });
            GuardedStep([&] { ResetTheActiveTabsStuff(true); });
            // Back and forward entries are held in several places: the browser panel's list, the
            // tab's two lists, the slot's two flags and the browser's own travel log. They are
            // wiped together, as one left over could still offer a closed page. The captures are
            // by value because a copy of this function lives on in the load handler below, after
            // the locals here are gone.
            const auto wipeHistory = [this, slot](TTabPanel *t, TEmbeddedWB *browser) {
                GuardedStep([&] {
                    if (TWBPanel *panel = Slot[slot].PnlWB)
                        panel->slistURLBackHist.clear();
                    if (t) {
                        t->Tab().slistBackHist.clear();
                        t->Tab().slistFwdHist.clear();
                    }
                    Slot[slot].bSlotCanGoBack = false;
                    Slot[slot].bSlotCanGoForward = false;
                    if (ConnectToTravelLogForThisWB(browser))
                        ClearHistoryForThisWB();
                });
            };
            wipeHistory(tab, wb);
            // The blank page commits after this handler returned; its arrival would put the
            // closed pages back on the travel log and the tab's back list. The wipe runs once
            // more when it has loaded, so the blanked tab leads nowhere back.
            if (wb) {
                // The handler gets guarded pointers of its own, as the tab or the browser may be
                // gone by the time the page has loaded.
                QPointer<TTabPanel> t = tab;
                QPointer<TEmbeddedWB> w = wb;
                // The browser is also the context object, so the connection ends with it, and the
                // single-shot type removes the connection after its first call. Without that,
                // later pages loaded in this tab would run the handler too.
                QObject::connect(
                    wb, &QWebEngineView::loadFinished, wb,
                    [this, t, w, slot, wipeHistory](bool) {
                        // By now the slot may hold another browser or another tab, or the user may
                        // have opened a new page. In these cases the history no longer belongs to
                        // the blanked page and is left alone.
                        if (!w || !t || Slot[slot].EWB != w || Slots.TP[slot] != t || w->LocationURL() != kAboutBlank)
                            return;
                        wipeHistory(t, w);
                        // The shared controls show the active tab, so they are reset just when
                        // this slot is still the active one.
                        if (iActivePanelNum == slot)
                            GuardedStep([&] { ResetTheActiveTabsStuff(true); });
                    },
                    Qt::SingleShotConnection);
            }
            GuardedStep([&] {
                if (Protection)
                    Protection->GoCheckAndSetAdBlockerButtonGraphicForThisActiveWB(wb);
            });
            // Released after the controls have been reset, so the steps in between are not painted
            // one by one.
            if (locked)
                UnlockWindowUpdateAndClearLockFlag();
            GuardedStep([&] {
                if (QLabel *label = lblLayerButton[layer]) {
                    label->hide();
                    label->move(CountLabelLeft(0), label->y());
                }
            });
            cursor.normal();
        } else {
            // 9. The tab goes; its browser is retired.
            GuardedStep([&] {
                if (Controls.frmMySpecialMenu && isShown(Controls.frmMySpecialMenu))
                    Controls.frmMySpecialMenu->hide();
            });
            // Set around the retirement below, in which another tab becomes active, and cleared
            // right after it.
            timer.state.bTabSwitchInProgress = true;
            // Has to come before DestroyBrowserNumber, which takes the tab out of the slot table
            // and schedules its deletion.
            GuardedStep([&] {
                if (Groups)
                    Groups->WritePageDeletionToPendingMemoryQueue(tab, false);
            });
            GuardedStep(
                [&] { DestroyBrowserNumber(Sender, tab->Tab().iSlot, true, tab->Tab().iTabIndex, bMovePointer); });
            timer.state.bTabSwitchInProgress = false;
            // While more than three pages are counted the multi-load overlay stays up. At three or
            // fewer the count is set to zero and the overlay is hidden.
            GuardedStep([&] {
                if (Controls.frmMultiLoadOverLay && isShown(Controls.frmMultiLoadOverLay) &&
                    timer.state.iMultiPageCount <= 3) {
                    timer.state.iMultiPageCount = 0;
                    Controls.frmMultiLoadOverLay->hide();
                }
            });
            // Marks the session as due for a rewrite and asks for the delayed autosave. If its
            // timer is then pending, the tail skips the immediate write.
            bSessionRewritePending = true;
            GuardedStep([&] {
                if (Groups)
                    Groups->GoDoDelayedAutosave();
            });
        }
    } catch (...) { }
    // 10. The tail runs whatever happened.
    cursor.normal();
    GuardedStep([&] {
        if (pnlHistSelect && isShown(pnlHistSelect))
            pnlHistSelect->hide();
    });
    // Skipped during a multi-close and under a window lock, where a redraw would show a state that
    // is still changing.
    if (!timer.state.bClosingMultipleTabs && !bWindowUpdateLocked)
        GuardedStep([&] { RedrawWindowNowUnlessLocked(&Window.Window()); });
    // Unless a delayed autosave is waiting, the layers' sessions are written at once.
    GuardedStep([&] {
        if (Groups && !Groups->AutosaveTimerPending())
            Groups->DoStandardQGroupAutosaveCurrentLayer(true);
    });
    // Cleared last, so the tail is protected against a nested close as well.
    bClosingTab = false;
}

// The shortcut way in. It ignores its own sender and passes pShortcutSender, which makes a secure
// tab ask first and keeps the pointer where it is.
void TTabSlotsModule::Closethistab1Click(QObject *)
{
    TCursorScope cursor;
    if (!Run.bShuttingDown)
        cursor.busy(Qt::BusyCursor);
    GuardedStep([&] { Closethistab2Click(pShortcutSender); });
}

// --- Retiring a slot.

void TTabSlotsModule::DestroyBrowserNumber(QObject *Sender, int iSlot, bool bSingle, int iTabIndex, bool bMovePointer)
{
    // Retirement has two stages. This method takes the tab button away, cuts the browser off from
    // the program and sends it to the blank page; when that page completes,
    // DyingWBDocumentComplete starts the countdown to disposal. With bSingle the method also
    // closes the gap in the positions and activates the next tab. A multi-close passes false and
    // does both itself.
    const int n = iSlot;
    if (!IsSlot(n))
        return;
    TMasterTimerPort &timer = *MasterTimer;
    bool locked = false;
    try {
        // 1.
        QPointer<TTabPanel> tab = Slots.TP[n];
        // 0 means no opener to return to, and a neighbour is chosen in step 10.
        int opener = 0;
        if (bSingle) {
            const bool backAfterClose =
                Prf.boolValue(QStringLiteral("BkAftClsCpdPp")) || Prf.boolValue(QStringLiteral("BkAftClsCtxSch"));
            // The opener counts when one of the two preferences is on, the closing tab is fresh or
            // captured, and the opener's slot is valid, has a browser and is not the closing slot
            // itself.
            if (tab && backAfterClose && (bFreshTabActive || tab->Tab().bCaptured) && IsSlot(tab->Tab().iOpenerSlot) &&
                Slot[tab->Tab().iOpenerSlot].EWB && tab->Tab().iOpenerSlot != n)
                opener = tab->Tab().iOpenerSlot;
            // A hidden window or a program shutting down needs no lock. As in the single close,
            // the local flag makes sure that this call releases just a lock it took itself.
            if (isShown(&Window.Window()) && !Run.bShuttingDown && !bWindowUpdateLocked && Controls.pnlMaster) {
                bWindowUpdateLocked = true;
                LockWindowUpdateForHandle(Controls.pnlMaster);
                locked = true;
            }
        }
        // 2.
        timer.state.bUserClicked = false;
        if (Navigation)
            Navigation->ForgetContextMenuNewWindow();
        const int activeLayer = Slots.iActiveLayer;
        // A negative iTabIndex stands for the layer's active position. It is read now because step
        // 10 changes the stored positions.
        const int position = iTabIndex >= 0 ? iTabIndex : (IsLayer(activeLayer) ? iActivePageNDX[activeLayer] : 0);
        // 3.
        Slot[n].bSlotClosed = true;
        if (Navigation)
            Navigation->ForgetSlotPage(n);
        Slot[n].sFormerAddress.clear();
        Slot[n].sPendingTabURL.clear();
        // Kept in a guarded pointer beside the slot table, as the browser is still needed after
        // the tab button is gone.
        QPointer<TEmbeddedWB> wb = Slot[n].EWB;
        // Declared outside the inner try because step 10 lowers the count of this layer. Without a
        // tab button the active layer is assumed.
        int layer = tab ? tab->Tab().iLayer : activeLayer;
        // If unhooking fails halfway, the inner catch still lets the tag, the shared pointers and
        // the layer count be updated below.
        try {
            if (wb) {
                // 4. Unhooked from the program (its script errors and service queries stay).
                if (Navigation)
                    Navigation->ForgetRedirectTo(wb->LocationURL().trimmed());
                wb->Silent = true;
                // The normal handlers go before the protection calls of step 5, so events raised
                // by those calls do not reach them. OnShowMessage and OnNewWindow2 are not cleared
                // here but replaced in step 6.
                wb->OnBeforeNavigate2 = nullptr;
                wb->OnWindowClosing = nullptr;
                wb->OnCommandStateChange = nullptr;
                wb->OnNavigateComplete2 = nullptr;
                wb->OnDocumentComplete = nullptr;
                wb->OnProgressChange = nullptr;
                wb->OnShowContextMenu = nullptr;
                wb->OnStatusTextChange = nullptr;
                wb->OnTitleChange = nullptr;
                wb->OnRefresh = nullptr;
                wb->OnNavigateError = nullptr;
                wb->OnFileDownload = nullptr;
                wb->OnSetSecureLockIcon = nullptr;
                wb->OnNewWindow3 = nullptr;
                wb->OnScriptWindowRefused = nullptr;
                wb->OnEnableModeless = nullptr;
                // 5.
                GuardedStep([&] { Protection->DisableScriptsJavaActiveXThisWB(wb); });
                GuardedStep([&] { Protection->NeutralizeSelectedWindowAndDocumentEventHandlers(wb, true, false, 0); });
                // 6.
                wb->OnBeforeNavigate2 = [this](TEmbeddedWB *s, const TWebDispatch &, const QString &url,
                                               const QVariant &, const QString &, const QByteArray &, const QString &,
                                               bool &cancel) { DyingWBBeforeNavigate2(s, url, cancel); };
                wb->OnShowMessage = [this](TEmbeddedWB *s, const QString &, const QString &, quint32, const QString &,
                                           quint32, int &result) { return DyingWBShowMessage(s, result); };
                wb->OnNewWindow2 = [this](TEmbeddedWB *s, TEmbeddedWB *&disp, bool &cancel) {
                    DyingWBNewWindow2(s, disp, cancel);
                };
                // The completion handler gets the top-level mark along, so that it can ignore
                // frames.
                wb->OnDocumentComplete = [this](TEmbeddedWB *s, const TWebDispatch &d, const QString &) {
                    DyingWBDocumentComplete(s, d.topLevel);
                };
            }
            // 7. The floating tab panel may sit on the closing tab.
            GuardedStep([&] { HidePnlPortableAndResetItsButtonPositions(); });
            // A Qt widget deletes its children with it. Moving the panel back to pnlControls keeps
            // it alive when the tab button it may sit on is deleted.
            GuardedStep([&] {
                if (Controls.pnlPortable) {
                    Controls.pnlPortable->hide();
                    Controls.pnlPortable->setParent(Controls.pnlControls);
                }
            });
            // 8. The tab button goes (later, as the close may come from its own close button).
            if (tab) {
                layer = tab->Tab().iLayer;
                tab->hide();
                // The shared pointer and the slot entry are cleared at once, because the deletion
                // comes later. Until then a lookup by slot must not return the dying button, and
                // the reindexing in step 10 must pass it by.
                if (Slots.pGlobalActiveTP == tab)
                    Slots.pGlobalActiveTP = nullptr;
                Slots.TP[n] = nullptr;
                tab->KeepOwnTab();
                // Without a name the button can no longer be found by one while it waits for its
                // deletion.
                tab->setObjectName(QString());
                tab->deleteLater();
            }
            if (TWBPanel *panel = Slot[n].PnlWB)
                panel->hide();
        } catch (...) { }
        // 9.
        if (wb && !IsRetiredTag(wb->Tag))
            wb->Tag = wb->Tag * kRetiredTagFactor;
        // Shared references are cleared when they point at this browser or slot. In a multi-close
        // the active tab may be another one that stays, and its references must survive.
        if (Slots.pGlobalActiveTabsWB == wb)
            Slots.pGlobalActiveTabsWB = nullptr;
        if (pGlobalActiveDoc == wb)
            pGlobalActiveDoc = nullptr;
        if (iActivePanelNum == n)
            iActivePanelNum = 0;
        // 10.
        if (!Run.bShuttingDown && IsLayer(layer)) {
            // Counted down once for each retired tab and held at zero or above. At shutdown the
            // counts and labels are left as they are.
            Slots.iLayerTabCount[layer] = qMax(0, Slots.iLayerTabCount[layer] - 1);
            const int count = Slots.iLayerTabCount[layer];
            if (QLabel *label = lblLayerButton[layer])
                label->setText(QString::number(count));
            // A multi-close leaves out this part: it activates a tab once at the end instead of
            // after each closing. With no tab left there is nothing to activate.
            if (!Run.bDestroying && bSingle && count > 0) {
                // 10.1
                StoreCurrentLAYERTPIndexes(activeLayer);
                // The closed tab's entry is already null, so just the tabs to its right move down
                // by one. This must come before the lookup by position below, which would
                // otherwise meet the gap.
                ReindexTPsOnLAYERforDeletedOrMovedTabIndex(layer, position);
                // 10.2 and 10.3: the opener of a captured or fresh tab, else a neighbour.
                int next = 0;
                // The opener may have been closed or moved to another layer since. A result of 0
                // or less falls through to the neighbour.
                if (opener > 0)
                    next = TabNumberStillExistsOnThisLayerOrNotFunc(layer, opener);
                if (next <= 0) {
                    // Example: position 1 of four tabs closes and count is 3. With
                    // bActivateLeftAfterClose the index is 0; without it the index is 1, where the
                    // former right neighbour now sits.
                    const int index = TabClose::ActivePositionAfterClose(position, count, bActivateLeftAfterClose);
                    iActivePageNDX[layer] = index;
                    next = GetNumberOfTabPanelAtActivePageIndexFunc(layer, index);
                }
                if (IsSlot(next)) {
                    MakeTabActiveTabAndSetiActivePageNDX(layer, next, false);
                    if (TTabPanel *nextTab = Slots.TP[next]) {
                        AdjustPageTabSizeProc(layer, nextTab->Tab().iTabIndex);
                        // A tab whose document was not parsed yet is scheduled for it as it
                        // becomes active. A running parse timer is left alone, since
                        // iParseTimerSlot holds one slot and would be overwritten. The two about
                        // pages named here are not parsed.
                        if (!Navigation->ParseTimerRunning() && !nextTab->Tab().bDocParsed &&
                            nextTab->Tab().sURL != QLatin1String("about:blank") &&
                            nextTab->Tab().sURL != QLatin1String("about:clicks")) {
                            iParseTimerSlot = next;
                            GuardedStep([&] { Navigation->GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled(); });
                        }
                        // 10.5 The pointer follows onto the new tab's close button when it was
                        // on the tab row (not for the timer, shortcut or navigator pad closes).
                        GuardedStep([&] {
                            if (!bMovePointer)
                                return;
                            // The timer may show up as the sender in two forms, as the window's
                            // timer object or as the port, so both are compared.
                            if (Sender &&
                                (Sender == &Window.timerMASTER() ||
                                 (MasterTimer && dynamic_cast<TMasterTimerPort *>(Sender) == MasterTimer.get()) ||
                                 Sender == pShortcutSender))
                                return;
                            MovePointerOntoIfOnTabRow(nextTab->CloseBtnImage, QPoint(3, 5));
                        });
                    }
                }
                // 10.4
                ApplyCountLabelRule(layer);
                AdjustAlignmentOfLayerCountLabels(layer);
            }
        }
        // 11.
        if (locked) {
            UnlockWindowUpdateAndClearLockFlag();
            // Taken back so that the catch below does not release the lock a second time.
            locked = false;
        }
        // 12. The blank page's completion starts the disposal countdown.
        if (wb)
            GuardedStep([&] { wb->Navigate(kAboutBlank); });
    } catch (...) {
        // 13. Recover on the first tab of the active layer.
        GuardedStep([&] {
            // Position 0 is used because the stored active position may not be valid after a
            // failure halfway through.
            const int layer = Slots.iActiveLayer;
            const int first = GetNumberOfTabPanelAtActivePageIndexFunc(layer, 0);
            if (IsSlot(first))
                MakeTabActiveTabAndSetiActivePageNDX(layer, first, false);
            AdjustPageTabSizeProc(layer, IsLayer(layer) ? iActivePageNDX[layer] : 0);
        });
        if (locked)
            UnlockWindowUpdateAndClearLockFlag();
    }
}

// Closes the gap that a removed tab leaves in the position order of its layer. With positions 0 to
// 4 and 2 removed, 3 becomes 2 and 4 becomes 3, while 0 and 1 stay. It must run once for each
// removal: a second call would give two tabs the same position. Slots are numbered from 1.
void TTabSlotsModule::ReindexTPsOnLAYERforDeletedOrMovedTabIndex(int iLayer, int iTabIndex)
{
    for (int n = 1; n <= kSlotCount; ++n) {
        TTabPanel *tab = Slots.TP[n];
        if (tab && tab->Tab().iLayer == iLayer && tab->Tab().iTabIndex > iTabIndex)
            tab->Tab().iTabIndex -= 1;
    }
}

// --- Retired browsers.

void TTabSlotsModule::DyingWBBeforeNavigate2(TEmbeddedWB *, const QString &URL, bool &Cancel)
{
    // The blank page has to pass, because its completion leads to the disposal. Any other address
    // is cancelled, so a script or redirect of the closed page cannot load anything more.
    if (URL != kAboutBlank)
        Cancel = true;
}

// Gives 0 both as the message result and as the return value and opens no dialog, so a closed page
// cannot hold up the user with a message.
int TTabSlotsModule::DyingWBShowMessage(TEmbeddedWB *, int &plResult)
{
    plResult = 0;
    return 0;
}

// Refuses the window in both ways open to the handler, by the cancel flag and by handing back no
// browser, and counts it as one popup.
void TTabSlotsModule::DyingWBNewWindow2(TEmbeddedWB *, TEmbeddedWB *&ppDisp, bool &Cancel)
{
    Cancel = true;
    ppDisp = nullptr;
    GuardedStep([&] {
        if (Protection)
            Protection->IncrementAndShowPopupNotification(1);
    });
}

// Second stage of the retirement. A completed frame is ignored, as the rest of the page may still
// be loading.
void TTabSlotsModule::DyingWBDocumentComplete(TEmbeddedWB *Sender, bool topLevel)
{
    if (!Sender || !topLevel)
        return;
    const bool retired = IsRetiredTag(Sender->Tag);
    // A retired tag is the slot number times kRetiredTagFactor, so dividing gives the slot back. A
    // tag not yet multiplied is taken as the slot itself, and the range test below covers both
    // forms.
    const int n = retired ? Sender->Tag / kRetiredTagFactor : Sender->Tag;
    if (!IsSlot(n))
        return;
    GuardedStep([&] { Sender->ClearTravelLog(); });
    // The browser is not deleted inside its own event handler. The countdown for slot n is set to
    // kDisposeTicks and the disposal is left to the timer.
    MasterTimer->Arm(&TCountdowns::iSlotDisposeTicksLeft, n, kDisposeTicks);
    GuardedStep([&] {
        if (TImage *icon = Slot[n].TabIconImage)
            icon->setPicture(QPixmap());
    });
    // Done for a retired tag alone; with a plain tag the slot's security manager stays bound.
    if (retired)
        UnbindSecurityManager(n);
}

// A retired mini browser window's control has nothing to do when a page completes: this
// handler only takes the place of its own.
void TTabSlotsModule::DyingBPopDocumentComplete(TEmbeddedWB *) { }

// --- Several tabs.

void TTabSlotsModule::CloseMultipleTabsProc(int, int iMode, int iWhich, bool bKeepActive)
{
    // Callers pass the active layer; the walk works on it throughout.
    TMasterTimerPort &timer = *MasterTimer;
    // Read once, so that all steps work on the same layer. The layer argument has no name and is
    // not used.
    const int layer = Slots.iActiveLayer;
    if (!IsLayer(layer))
        return;
    // 1.
    GuardedStep([&] { Window.SetThreadPriorities(128); });
    // While this is set, Closethistab2Click asks no question about secure pages and leaves out its
    // redraw.
    timer.state.bClosingMultipleTabs = true;
    TCursorScope cursor;
    // Filled before the first tab goes and written as one group at the end.
    QList<TClosedTab> closed; // the tabs that go, for the undo list
    bool locked = false;
    // The throws below serve as jumps: they skip the rest of the work and land on the shared
    // ending, which resets the flags and the cursor.
    try {
        // 2.
        const TabModel::TTabList all = TabList();
        const int count = TabCountOnLayer(all, layer);
        // PlanMultiClose closes nothing on a layer of one tab, so closing every tab without a kept
        // one is sent to the single close here, which blanks the tab. The undo list stays empty in
        // this case, and no group record is written.
        if (!Run.bShuttingDown && count == 1 && iWhich == TabClose::kEveryTab && !bKeepActive) {
            cursor.busy(Qt::BusyCursor);
            Closethistab2Click(nullptr);
            throw 0; // nothing more to do: to the end
        }
        if (count <= 1)
            throw 0;
        // 3.
        if (!bWindowUpdateLocked && Controls.pnlMaster) {
            // Held over the whole walk. DestroyBrowserNumber and Closethistab2Click see the flag
            // and leave the lock alone, so the window is not repainted between two closings.
            bWindowUpdateLocked = true;
            LockWindowUpdateForHandle(Controls.pnlMaster);
            locked = true;
        }
        if (!Run.bShuttingDown)
            cursor.busy(Qt::BusyCursor);
        timer.state.bTabSwitchInProgress = true;
        // 0 tells PlanMultiClose that no tab is kept.
        int keepSlot = 0;
        if (bKeepActive)
            keepSlot = SlotFromTabPanelName(sActiveTPName[layer]);
        // 4. The walk, decided over the layer's tabs in position order.
        QList<TabClose::TCloseTab> tabs;
        // Collects the tabs from left to right and stops at the first position without one, so the
        // list given to the plan has no holes.
        for (int pos = 0; pos < count; ++pos) {
            const int slot = GetNumberOfTabPanelAtActivePageIndexFunc(layer, pos);
            TTabPanel *tab = IsSlot(slot) ? Slots.TP[slot].data() : nullptr;
            if (!tab)
                break;
            tabs.append({ slot, tab->CheckBx && tab->CheckBx->bChecked });
        }
        const TabClose::TMultiClosePlan plan = TabClose::PlanMultiClose(tabs, iMode, iWhich, keepSlot);
        // Addresses and trust levels are copied now, because the tabs leave the slot table as they
        // are destroyed. closedSlots is used and not destroyedSlots, so a tab that is merely
        // blanked can be restored too.
        for (int slot : plan.closedSlots)
            if (TTabPanel *tab = Slots.TP[slot])
                closed.append({ tab->Tab().sURL, tab->Tab().iTrustLevel, tab->Tab().bRediZevu });
        try {
            for (int slot : plan.destroyedSlots) {
                TTabPanel *tab = Slots.TP[slot];
                if (!tab)
                    continue;
                // The position is read afresh for each tab, as earlier closings have shifted it.
                // With slots 5, 3, 8 at positions 0, 1, 2, slot 3 is at 0 once slot 5 has gone.
                const int pos = tab->Tab().iTabIndex;
                DestroyBrowserNumber(nullptr, slot, false, pos, false);
                // DestroyBrowserNumber does not reindex when bSingle is false, so it happens here,
                // before the next tab's position is read.
                ReindexTPsOnLAYERforDeletedOrMovedTabIndex(layer, pos);
            }
            // 5. The layer's last tab that qualified is blanked.
            if (plan.blankedSlot != 0 && Slots.TP[plan.blankedSlot]) {
                // Closethistab2Click works on the active tab, so the remaining tab has to be made
                // active first. The layer's count is normally down to 1 by then, which leads to
                // the branch that blanks the tab.
                iActivePageNDX[layer] = 0;
                cursor.busy(Qt::BusyCursor);
                MakeTabActiveTabAndSetiActivePageNDX(layer, plan.blankedSlot, false);
                Closethistab2Click(nullptr);
            }
            if (Slots.iLayerTabCount[layer] == 1)
                iActivePageNDX[layer] = 0;
            ApplyCountLabelRule(layer);
        } catch (...) { }
        // Finish.
        cursor.normal();
        // The finish follows the inner catch, so a layer whose closing broke off still gets an
        // active tab and fitting tab sizes.
        GuardedStep([&] { AdjustAlignmentOfLayerCountLabels(layer); });
        int active = plan.activeSlot;
        // The planned tab may be missing if the closing did not go as planned; the tab at the
        // first position is used then.
        if (!IsSlot(active) || !Slots.TP[active])
            active = GetNumberOfTabPanelAtActivePageIndexFunc(layer, 0);
        if (IsSlot(active))
            GuardedStep([&] { MakeTabActiveTabAndSetiActivePageNDX(layer, active, false); });
        GuardedStep([&] { AdjustTabSizesForActiveLayer(); });
    } catch (...) { }
    // Released after the new active tab and the sizes are set, so the window shows the final
    // state.
    if (locked)
        UnlockWindowUpdateAndClearLockFlag();
    // These resets stand outside the try, so the early exits pass through them as well.
    timer.state.bTabSwitchInProgress = false;
    cursor.normal();
    // 6. The undo record of the group.
    if (!closed.isEmpty())
        GuardedStep([&] {
            if (Groups)
                Groups->WriteClosedTabGroupToUndoList(closed);
        });
    timer.state.bClosingMultipleTabs = false;
    GuardedStep([&] { Window.SetThreadPriorities(32); });
}

// CloseMultipleTabsProc works on the active layer, so each layer is made active before it is
// closed. Going from 3 down to 1 leaves layer 1 active at the end.
void TTabSlotsModule::CloseAllTabsOnAllLayers()
{
    for (int layer = 3; layer >= 1; --layer) {
        GuardedStep([&] {
            if (layer != Slots.iActiveLayer) {
                if (layer == 1)
                    SwapLayerBitmapsAndFontsForActiveLayer(1);
                Slots.iActiveLayer = layer;
                MakeLayerActive(layer);
            }
            CloseMultipleTabsProc(layer, TabClose::kCloseAll, TabClose::kEveryTab, false);
        });
    }
}

// Holds one entry for each position up to the layer's tab count. A position without a tab gives
// false instead of being left out, so the indexes keep matching iActivePageNDX. Without a valid
// layer the list is empty, and both tests below answer false.
QList<bool> TTabSlotsModule::ActiveLayerCheckMarks()
{
    QList<bool> checked;
    const int layer = Slots.iActiveLayer;
    if (!IsLayer(layer))
        return checked;
    for (int pos = 0; pos < Slots.iLayerTabCount[layer]; ++pos) {
        const int slot = GetNumberOfTabPanelAtActivePageIndexFunc(layer, pos);
        TTabPanel *tab = IsSlot(slot) ? Slots.TP[slot].data() : nullptr;
        checked.append(tab && tab->CheckBx && tab->CheckBx->bChecked);
    }
    return checked;
}

bool TTabSlotsModule::ThereAreCheckedTabsBeforeActiveTabFunc()
{
    const int layer = Slots.iActiveLayer;
    // IsLayer is tested first, because the layer number indexes iActivePageNDX.
    return IsLayer(layer) && TabClose::CheckedTabsBefore(ActiveLayerCheckMarks(), iActivePageNDX[layer]);
}

bool TTabSlotsModule::ThereAreCheckedTabsAfterActiveTabFunc()
{
    const int layer = Slots.iActiveLayer;
    return IsLayer(layer) && TabClose::CheckedTabsAfter(ActiveLayerCheckMarks(), iActivePageNDX[layer]);
}

// --- Commands.

void TTabSlotsModule::RunMultiCloseCommand(int iMode, int iWhich, bool bKeepActive)
{
    // Common path of the commands that close several tabs but ask no question.
    GuardedStep([&] { CloseMultipleTabsProc(Slots.iActiveLayer, iMode, iWhich, bKeepActive); });
    // The pending rewrite is dropped because the session is written directly below, after the tabs
    // have gone.
    bSessionRewritePending = false;
    GuardedStep([&] {
        if (Groups)
            Groups->DoStandardQGroupAutosaveCurrentLayer(false);
    });
}

void TTabSlotsModule::CloseAllTabsExcept1Click(QObject *)
{
    RunMultiCloseCommand(TabClose::kCloseAll, TabClose::kEveryTab, true);
}

void TTabSlotsModule::CloseAllTabsAfter1Click(QObject *)
{
    RunMultiCloseCommand(TabClose::kCloseAfter, TabClose::kEveryTab, true);
}

void TTabSlotsModule::CloseAllTabsBefore1Click(QObject *)
{
    RunMultiCloseCommand(TabClose::kCloseBefore, TabClose::kEveryTab, true);
}

// The active tab is kept here even when it is checked itself. The drop-down row for checked tabs
// does not keep it.
void TTabSlotsModule::PopupCloseAllCheckedTabsClick(QObject *)
{
    RunMultiCloseCommand(TabClose::kCloseAll, TabClose::kCheckedTabs, true);
}

void TTabSlotsModule::PopupCloseAllUncheckedTabsClick(QObject *)
{
    RunMultiCloseCommand(TabClose::kCloseAll, TabClose::kUncheckedTabs, true);
}

namespace {

// The drop-down rows ignore the middle button, hide the menu and redraw the window first.
bool menuRowPressed(TTabSlotsModule &module, Qt::MouseButton button)
{
    // False tells the row's handler to do nothing; the menu stays open then.
    if (button == Qt::MiddleButton)
        return false;
    GuardedStep([&] {
        if (module.Controls.frmMySpecialMenu)
            module.Controls.frmMySpecialMenu->hide();
    });
    // Removes the menu from the screen before the closing starts and the window is locked.
    RedrawWindowNowUnlessLocked(&module.Window.Window());
    return true;
}

} // namespace

void TTabSlotsModule::GenerMenuItemCloseAllTabs_MouseDown(QObject *, Qt::MouseButton Button)
{
    if (menuRowPressed(*this, Button))
        RunMultiCloseCommand(TabClose::kCloseAll, TabClose::kEveryTab, true);
}

void TTabSlotsModule::GenerMenuItemCloseAllTabsBefore_MouseDown(QObject *, Qt::MouseButton Button)
{
    if (menuRowPressed(*this, Button))
        RunMultiCloseCommand(TabClose::kCloseBefore, TabClose::kEveryTab, true);
}

void TTabSlotsModule::GenerMenuItemCloseAllTabsAfter_MouseDown(QObject *, Qt::MouseButton Button)
{
    if (menuRowPressed(*this, Button))
        RunMultiCloseCommand(TabClose::kCloseAfter, TabClose::kEveryTab, true);
}

// No tab is kept, so a checked active tab goes too, as the caption "including this one" announces.
// If all tabs are checked, the last one is blanked.
void TTabSlotsModule::GenerMenuItemCLOSECHECKEDTABS_MouseDown(QObject *, Qt::MouseButton Button)
{
    if (menuRowPressed(*this, Button))
        RunMultiCloseCommand(TabClose::kCloseAll, TabClose::kCheckedTabs, false);
}

// Also runs without a kept tab: an unchecked active tab is closed with the others.
void TTabSlotsModule::GenerMenuItemCLOSEUNCHECKEDTABS_MouseDown(QObject *, Qt::MouseButton Button)
{
    if (menuRowPressed(*this, Button))
        RunMultiCloseCommand(TabClose::kCloseAll, TabClose::kUncheckedTabs, false);
}

// Hiding the menu is all this row does, so the result is not needed.
void TTabSlotsModule::GenerMenuItemClose_MouseDown(QObject *, Qt::MouseButton Button)
{
    menuRowPressed(*this, Button);
}

// Stricter than the single close: an unfinished multi-load refuses the command during a shutdown
// as well.
bool TTabSlotsModule::RefuseCloseAll() const
{
    return Run.bStartingUp || !Run.bMultiLoadComplete;
}

namespace {

// The warn-once question of the close-all commands; TRUE to go on.
bool confirmCloseAll(TTabSlotsModule &module, const QString &text)
{
    // One tab or none on the active layer goes ahead without a question.
    const int layer = module.Slots.iActiveLayer;
    if (!IsLayer(layer) || module.Slots.iLayerTabCount[layer] <= 1)
        return true;
    TPrefStore &prefs = module.PrefStore;
    if (UserHasOptedOutOfWarningForFunc(prefs, 501))
        return true;
    // The dialog form is created on first need and must exist before its label is set.
    if (!frmMessageDlg)
        CreateMessageDlgForm();
    frmMessageDlg->lblDontShow->setText(QStringLiteral(" Don't warn me about this again"));
    // Starts as No, so the tabs stay when the dialog gives no answer.
    int answer = kResultNo;
    GuardedStep([&] {
        answer = MessageDlgCorval(QStringLiteral("Confirm"), text, kGlyphQuestion, kButtonsYesNo, 501,
                                  TfrmMessageDlg::Variant::MainWindow);
    });
    RedrawWindowNowUnlessLocked(&module.Window.Window());
    // A No leaves before the check box is read, so "don't warn me again" is stored together with a
    // Yes and cannot silence the question after a refusal.
    if (answer != kResultYes)
        return false;
    if (frmMessageDlg->chkBoxDontShow->isChecked())
        prefs.Write(wonce::CloseMultTabs, true);
    return true;
}

// The close-all commands end alike: no batch launch is left, and the layer's session is
// written at once.
void finishCloseAll(TTabSlotsModule &module)
{
    // Setting the count to zero and hiding the overlay belong together: no page of a batch is
    // expected any more.
    module.MasterTimer->state.iMultiPageCount = 0;
    GuardedStep([&] {
        if (module.Controls.frmMultiLoadOverLay && isShown(module.Controls.frmMultiLoadOverLay))
            module.Controls.frmMultiLoadOverLay->hide();
    });
    module.bSessionRewritePending = false;
    GuardedStep([&] {
        if (module.Groups)
            module.Groups->DoStandardQGroupAutosaveCurrentLayer(false);
    });
}

} // namespace

void TTabSlotsModule::btnKillAllTClick(QObject *)
{
    if (RefuseCloseAll())
        return;
    if (!confirmCloseAll(*this,
                         QStringLiteral("\r  Multiple tabs are currently open on this layer.\r\r  Close and "
                                        "clear all tabs on this layer?")))
        return;
    // Marks the whole run as a close-all. The closing sits in a guarded step, and the flag is
    // cleared directly after it.
    Run.bClosingAllTabs = true;
    GuardedStep([&] { CloseMultipleTabsProc(Slots.iActiveLayer, TabClose::kCloseAll, TabClose::kEveryTab, false); });
    Run.bClosingAllTabs = false;
    finishCloseAll(*this);
    // Comes last, so the layer hints are built from the tabs that are left.
    GuardedStep([&] { AssembleLAYERHintStringsProc(); });
}

void TTabSlotsModule::Closealltabsonalllayers1Click(QObject *)
{
    if (RefuseCloseAll())
        return;
    if (!confirmCloseAll(*this,
                         QStringLiteral("\r  Multiple tabs are currently open on one or more layers.\r\r  "
                                        "Close and clear all tabs on all layers?")))
        return;
    Run.bClosingAllTabs = true;
    TCursorScope cursor;
    if (!Run.bShuttingDown)
        cursor.busy(Qt::BusyCursor);
    bool locked = false;
    // One lock on the whole window spans all three layers. The closings inside find the flag set
    // and neither take nor release a lock, so the switching of layers is not shown.
    if (!bWindowUpdateLocked) {
        bWindowUpdateLocked = true;
        LockWindowUpdateForHandle(&Window.Window());
        locked = true;
    }
    GuardedStep([&] { CloseAllTabsOnAllLayers(); });
    if (locked)
        UnlockWindowUpdateAndClearLockFlag();
    // Cleared before the session is written in finishCloseAll.
    Run.bClosingAllTabs = false;
    cursor.normal();
    finishCloseAll(*this);
}

// --- Bindings.

void TTabSlotsModule::BindCloseControls()
{
    // A second binding would connect the buttons twice, and one click could then close two tabs.
    if (m_closeControlsBound)
        return;
    m_closeControlsBound = true;
    // The button passes itself as the sender. It is neither the gesture nor the shortcut sender,
    // so a secure tab closes without a question and the pointer may follow to the next close
    // button.
    if (TImgBtn *button = Controls.btnCloseTab)
        QObject::connect(button, &TImgBtn::clicked, button, [this, button] { Closethistab2Click(button); });
    // All three buttons run the same command, which works on the active layer and does not look at
    // which button was pressed.
    for (TImgBtn *button : { Controls.btnCloseLayer1, Controls.btnCloseLayer2, Controls.btnCloseLayer3 })
        if (button)
            QObject::connect(button, &TImgBtn::clicked, button, [this, button] { btnKillAllTClick(button); });
}
