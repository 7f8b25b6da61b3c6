// Moving tabs with the mouse: dragging a tab button and dropping it on another tab (to move it
// before or after that tab) or on a tab's page glyph or a browser (to replace that tab), and the
// re-indexing of a layer's positions after a tab was inserted or moved.
#include "tabslotsmodule.h"

#include "favourites/favouritesport.h"
#include "foundation/controlhost.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/imgbtn.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/wbpanel.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsport.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "platform/webbrowser.h"
#include "tabmodel.h"
#include "tabreindex.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

using namespace TabModel;

namespace {

// The tab button a control stands for: the control's parent when that is a tab button, else
// the control itself when it is one.
TTabPanel *tabOfControl(QObject *control)
{
    if (!control)
        return nullptr;
    if (auto *tab = qobject_cast<TTabPanel *>(control->parent()))
        return tab;
    return qobject_cast<TTabPanel *>(control);
}

bool containsGlobal(const QWidget *w, const QPoint &globalPos)
{
    return w && w->isVisible() && w->rect().contains(w->mapFromGlobal(globalPos));
}

// The widget is what shows at that screen point, not only a widget lying under another there
// (a browser reaches under the tools area).
bool showsAtGlobal(const QWidget *w, const QPoint &globalPos)
{
    if (!containsGlobal(w, globalPos))
        return false;
    const QWidget *top = QApplication::widgetAt(globalPos);
    return !top || top == w || w->isAncestorOf(top);
}

// Takes the window-update lock of the page area unless a caller holds it; releases it at the
// end of the scope only when it took it.
class TDropLock
{
public:
    explicit TDropLock(QWidget *pnlMaster)
    {
        if (!bWindowUpdateLocked && pnlMaster) {
            bWindowUpdateLocked = true;
            LockWindowUpdateForHandle(pnlMaster);
            m_took = true;
        }
    }
    ~TDropLock()
    {
        if (m_took)
            UnlockWindowUpdateAndClearLockFlag();
    }
    TDropLock(const TDropLock &) = delete;
    TDropLock &operator=(const TDropLock &) = delete;

private:
    bool m_took = false;
};

} // namespace

// Follows a tab drag: the pointer shows whether the control under it takes the tab; releasing
// the left button drops the tab there, Escape or any other button ends the drag without a drop.
class TTabDragWatch : public QObject
{
public:
    TTabDragWatch(TTabSlotsModule &owner, TTabPanel *tab)
        : QObject(qApp)
        , m_slots(owner)
        , m_tab(tab)
    {
        QApplication::setOverrideCursor(Qt::DragMoveCursor);
        m_cursorSet = true;
        qApp->installEventFilter(this);
    }
    ~TTabDragWatch() override { restoreCursor(); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(event);
            // The release went elsewhere (another application took the mouse): no drop.
            if (!(me->buttons() & Qt::LeftButton)) {
                finish();
                break;
            }
            const QPoint pos = me->globalPosition().toPoint();
            QPoint local;
            const bool takes = m_slots.TabDropTargetAt(pos, local) != nullptr;
            if (m_cursorSet)
                QApplication::changeOverrideCursor(takes ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto *me = static_cast<QMouseEvent *>(event);
            const QPoint pos = me->globalPosition().toPoint();
            const bool drop = me->button() == Qt::LeftButton;
            finish();
            // The drop runs once the release is delivered: it may close tabs and ask a question.
            if (drop && m_tab) {
                TTabSlotsModule *owner = &m_slots;
                QPointer<TTabPanel> tab = m_tab;
                QTimer::singleShot(0, &owner->Window.Window(), [owner, tab, pos] {
                    if (tab)
                        owner->DropDraggedTabAt(tab, pos);
                });
            }
            break;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
                finish();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void restoreCursor()
    {
        if (m_cursorSet) {
            m_cursorSet = false;
            QApplication::restoreOverrideCursor();
        }
    }
    void finish()
    {
        qApp->removeEventFilter(this);
        restoreCursor();
        deleteLater();
    }

    TTabSlotsModule &m_slots;
    QPointer<TTabPanel> m_tab;
    bool m_cursorSet = false;
};

// ------------------------------------------------------------------------------ re-indexing

std::array<int, TTabSlotsModule::kSlotCount + 1> TTabSlotsModule::SavedTPIndexes() const
{
    std::array<int, kSlotCount + 1> saved;
    for (int n = 0; n <= kSlotCount; ++n)
        saved[n] = Slot[n].iSavedTPIndex;
    return saved;
}

void TTabSlotsModule::ReindexTPsOnLAYERforInsertedTab(int iLayer, int iInsertPos, bool bAtPos,
                                                      const QString &sNewTabName)
{
    TTabList tabs = TabList();
    TabReindex::ForInsertedTab(tabs, SavedTPIndexes(), iLayer, iInsertPos, bAtPos, SlotFromTabPanelName(sNewTabName));
    ApplyTabIndexes(tabs);
}

void TTabSlotsModule::ReindexTPsOnLAYERforRelocatedTab(int iLayer, int iFromPos, int iToPos, bool bMovedRight,
                                                       bool bToIsNewPos, const QString &sMovedTabName)
{
    TTabList tabs = TabList();
    TabReindex::ForRelocatedTab(tabs, SavedTPIndexes(), iLayer, iFromPos, iToPos, bMovedRight, bToIsNewPos,
                                SlotFromTabPanelName(sMovedTabName));
    ApplyTabIndexes(tabs);
}

void TTabSlotsModule::ApplyTabIndexes(const TTabList &tabs)
{
    for (const TTabEntry &entry : tabs)
        if (TTabPanel *tab = GetTabPanelFromPanelNumFunc(entry.slot); tab && tab->Tab().iTabIndex != entry.tabIndex)
            tab->Tab().iTabIndex = entry.tabIndex;
}

// ------------------------------------------------------------------------------- dragging

void TTabSlotsModule::BeginTabDrag(TTabPanel *tab)
{
    if (!tab || m_tabDrag || Run.bStartingUp || Run.bShuttingDown || tab->Tab().iLayer != Slots.iActiveLayer)
        return;
    // The drag goes on only while the left button is still down.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    m_tabDrag = new TTabDragWatch(*this, tab);
}

bool TTabSlotsModule::TabDragActive() const
{
    return !m_tabDrag.isNull();
}

bool TTabSlotsModule::FromTabPanelOrEWBDragOverAccept(QObject *Source) const
{
    // Rows of the newsfeed headline list come through DropPageRowAt, not as a source here.
    return tabOfControl(Source) != nullptr;
}

QObject *TTabSlotsModule::TabDropTargetAt(const QPoint &globalPos, QPoint &local) const
{
    const int layer = Slots.iActiveLayer;
    for (int n = 1; n <= kSlotCount; ++n) {
        TTabPanel *tab = Slots.TP[n];
        if (!tab || tab->Tab().iLayer != layer || !containsGlobal(tab, globalPos))
            continue;
        if (containsGlobal(tab->PageGlyph, globalPos)) {
            local = tab->PageGlyph->mapFromGlobal(globalPos);
            return tab->PageGlyph;
        }
        local = tab->mapFromGlobal(globalPos);
        return tab;
    }
    for (int n = 1; n <= kSlotCount; ++n) {
        TEmbeddedWB *wb = Slot[n].EWB;
        TTabPanel *tab = Slots.TP[n];
        if (wb && tab && tab->Tab().iLayer == layer && containsGlobal(wb, globalPos)) {
            local = wb->mapFromGlobal(globalPos);
            return wb;
        }
    }
    // The favourite-button factory makes a button of the tab's page.
    if (QWidget *factory = Favourites ? Favourites->ButtonFactory() : nullptr;
        factory && containsGlobal(factory, globalPos)) {
        local = factory->mapFromGlobal(globalPos);
        return factory;
    }
    // The layer buttons take tabs: they move them to their layer.
    for (TImgBtn *button : { Controls.btnMasterPanel1, Controls.btnMasterPanel2, Controls.btnMasterPanelBottom }) {
        if (containsGlobal(button, globalPos)) {
            local = button->mapFromGlobal(globalPos);
            return button;
        }
    }
    // The undo button closes the tab.
    if (QWidget *undo = ControlHost().Widgets.btnUndoBanger;
        undo && undo->isVisible() && containsGlobal(undo, globalPos)) {
        local = undo->mapFromGlobal(globalPos);
        return undo;
    }
    return nullptr;
}

void TTabSlotsModule::DropDraggedTabAt(TTabPanel *source, const QPoint &globalPos)
{
    // The QuickGroups page's lists file a tab let go over them.
    bool filed = false;
    if (source && Groups)
        GuardedStep([&] { filed = Groups->DropTabOnQuickGroupLists(source, globalPos); });
    if (filed)
        return;
    QPoint local;
    QObject *target = TabDropTargetAt(globalPos, local);
    if (!target || !FromTabPanelOrEWBDragOverAccept(source))
        return;
    GuardedStep([&] {
        if (target == ControlHost().Widgets.btnUndoBanger.data()) {
            // The active tab (the one being dragged) closes once the drag has ended.
            if (Run.bMultiLoadComplete)
                QTimer::singleShot(0, &Window.Window(),
                                   [this] { GuardedStep([&] { Closethistab2Click(pShortcutSender); }); });
        } else if (Favourites && target == Favourites->ButtonFactory())
            Favourites->ButtonFactoryDragDrop(target, source, local.x(), local.y());
        else if (qobject_cast<TTabPanel *>(target))
            TPDragDropOnTP(target, source, local.x(), local.y());
        else if (qobject_cast<TImgBtn *>(target))
            btnMasterPanelDragDrop(target, source, local.x(), local.y());
        else
            TPDragDropOnPageGlyphOrEWB(target, source, local.x(), local.y());
    });
}

// ---------------------------------------------------------------------------------- drops

void TTabSlotsModule::TPDragDropOnTP(QObject *Sender, QObject *Source, int X, int Y)
{
    if (Run.bStartingUp || !Run.bMultiLoadComplete)
        return;
    // 1. and 2.
    TTabPanel *target = tabOfControl(Sender);
    if (!target)
        return;
    TTabPanel *source = tabOfControl(Source);
    if (!source) {
        // A page row of the QuickGroup lists would open as a new tab at the drop; those lists are
        // not made yet.
        return;
    }
    // 3. Both tabs lie on the active layer (only its tabs are shown); a tab on itself stays.
    const int layer = Slots.iActiveLayer;
    if (source->Tab().iSlot == target->Tab().iSlot || source->Tab().iLayer != layer || target->Tab().iLayer != layer)
        return;

    // 4. The half is decided in the target tab's own coordinates, also when the drop landed on
    // one of its parts.
    StoreCurrentLAYERTPIndexes(layer);
    QPoint at(X, Y);
    if (auto *part = qobject_cast<QWidget *>(Sender); part && part != target)
        at = part->mapTo(target, at);
    const bool leftHalf = at.x() < target->width() / 2;
    TDropLock lock(Controls.pnlMaster);

    // 6.
    const int from = source->Tab().iTabIndex;
    const TabReindex::TDropMove move =
        TabReindex::DropOnTab(from, target->Tab().iTabIndex, Slots.iLayerTabCount[layer], leftHalf);
    source->Tab().iTabIndex = move.newPos;
    ReindexTPsOnLAYERforRelocatedTab(layer, from, move.reindexTo, move.movedRight, move.toIsNewPos,
                                     source->objectName());
    MakeTabActiveTabAndSetiActivePageNDX(layer, source->Tab().iSlot, false);
    AdjustPageTabSizeProc(layer, iActivePageNDX[layer]);
}

bool TTabSlotsModule::LayerButtonDropsIgnored() const
{
    return Run.bStartingUp || !Run.bMultiLoadComplete || Run.bClosingAllTabs ||
        (MasterTimer && MasterTimer->state.bClosingMultipleTabs) || Run.bShuttingDown ||
        (FloatingPanels && FloatingPanels->MultiLoadOverlayVisible());
}

bool TTabSlotsModule::DropQuickGroupRowAt(bool groupRow, const QPoint &globalPos)
{
    for (TImgBtn *button : { Controls.btnMasterPanel1, Controls.btnMasterPanel2, Controls.btnMasterPanelBottom }) {
        if (containsGlobal(button, globalPos)) {
            GuardedStep([&] { QuickGroupRowDropOnLayerButton(button, groupRow); });
            return true;
        }
    }
    if (containsGlobal(Controls.pnlAddTab, globalPos)) {
        // "+" opens the group, or the page in the next free tab.
        if (!Run.bStartingUp && Groups)
            GuardedStep([&] { Groups->LaunchDroppedQuickGroupRow(groupRow); });
        return true;
    }
    return false;
}

void TTabSlotsModule::QuickGroupRowDropOnLayerButton(QObject *Sender, bool groupRow)
{
    if (LayerButtonDropsIgnored() || !Groups)
        return;
    int target = 0;
    for (QObject *o = Sender; o && target == 0; o = o->parent())
        target = TabModel::LayerForControlName(o->objectName());
    // A drop beside the button's parts names no other layer: the row opens on the active one.
    if (TabModel::IsLayer(target) && target != Slots.iActiveLayer) {
        TImgBtn *button = target == 1 ? Controls.btnMasterPanel1
            : target == 2             ? Controls.btnMasterPanel2
                                      : Controls.btnMasterPanelBottom;
        LayerButtonMouseDown(button, Qt::LeftButton);
    }
    Groups->LaunchDroppedQuickGroupRow(groupRow);
}

void TTabSlotsModule::btnMasterPanelDragDrop(QObject *Sender, QObject *Source, int, int)
{
    if (LayerButtonDropsIgnored())
        return;
    // 1. and 2. A tab, moved to the layer of the button it was let go on (any part of it).
    TTabPanel *source = tabOfControl(Source);
    int target = 0;
    for (QObject *o = Sender; o && target == 0; o = o->parent())
        target = TabModel::LayerForControlName(o->objectName());
    const int active = Slots.iActiveLayer;
    if (!source || !TabModel::IsLayer(target) || target == active || source->Tab().iLayer != active)
        return;
    const int slot = source->Tab().iSlot;
    const auto blankAt = [this](int layer, int position) {
        const TTabPanel *t = GetTabPanelFromPanelNumFunc(TabModel::SlotAtPosition(TabList(), layer, position));
        return !t || IsBlankAddress(t->Tab().sURL);
    };
    try {
        // 4.1 The target layer holds only a blank tab: the moved tab takes its place.
        const bool targetOnlyBlank = Slots.iLayerTabCount[target] == 1 && blankAt(target, 0);
        TDropLock lock(Controls.pnlMaster);
        // 4.2 The layer the tab leaves keeps a tab.
        if (Slots.iLayerTabCount[active] <= 1)
            MakeNewBlankTabAndSetBlankPageGlyphsAndCaptions();
        // 4.3
        source->hide();
        if (TWBPanel *panel = Slot[slot].PnlWB)
            panel->hide();
        const int from = source->Tab().iTabIndex;
        source->Tab().iLayer = target;
        source->Tab().iTabIndex = Slots.iLayerTabCount[target];
        source->Tab().bIsActiveTab = false;
        // 4.4 The leaving layer closes its gap; its neighbour becomes active.
        Slots.iLayerTabCount[active] = qMax(0, Slots.iLayerTabCount[active] - 1);
        ReindexTPsOnLAYERforDeletedOrMovedTabIndex(active, from);
        iActivePageNDX[active] = qMax(0, from - 1);
        if (const int next = GetNumberOfTabPanelAtActivePageIndexFunc(active, iActivePageNDX[active]); next > 0) {
            MakeTabActiveTabAndSetiActivePageNDX(active, next, true);
            AdjustPageTabSizeProc(active, iActivePageNDX[active]);
        }
        // 4.5
        if (targetOnlyBlank) {
            const int blank = TabModel::SlotAtPosition(TabList(), target, 0);
            source->Tab().bIsActiveTab = true;
            Slots.iLayerTabCount[target] += 1;
            iActivePageNDX[target] = 0;
            source->Tab().iTabIndex = 0;
            if (blank > 0 && blank != slot) {
                // Closed as one of several, so that the closing makes no tab of the hidden layer
                // the active one.
                DestroyBrowserNumber(pShortcutSender, blank, false, 0, false);
                ReindexTPsOnLAYERforDeletedOrMovedTabIndex(target, 0);
            }
            AdjustPageTabSizeProc(target, 0);
        } else {
            Slots.iLayerTabCount[target] += 1;
        }
        // 4.6
        for (int layer = 1; layer <= 3; ++layer)
            ApplyCountLabelRule(layer);
        AdjustAlignmentOfLayerCountLabels(0);
    } catch (const std::exception &) { }
    // 4.7 The sessions of the layers follow.
    bSessionRewritePending = true;
    if (Groups) {
        GuardedStep([&] {
            for (int layer = 1; layer <= 3; ++layer)
                Groups->MarkLayerSessionForAutosave(layer, !(Slots.iLayerTabCount[layer] == 1 && blankAt(layer, 0)));
        });
        GuardedStep([&] { Groups->DoStandardQGroupAutosaveCurrentLayer(true); });
    }
}

void TTabSlotsModule::TPDragDropOnPageGlyphOrEWB(QObject *Sender, QObject *Source, int, int)
{
    if (Run.bStartingUp)
        return;
    // 1.
    TTabPanel *target = nullptr;
    bool onBrowser = false;
    for (int n = 1; n <= kSlotCount; ++n) {
        if (Slot[n].EWB && Sender == Slot[n].EWB) {
            target = Slots.TP[n];
            onBrowser = true;
            break;
        }
    }
    if (!onBrowser)
        target = tabOfControl(Sender);
    if (!target)
        return;
    // 2.
    TTabPanel *source = tabOfControl(Source);
    if (!source) {
        // Newsfeed headlines load into the target tab through DropPageRowAt.
        return;
    }
    // 4.
    const int layer = Slots.iActiveLayer;
    if (source->Tab().iSlot == target->Tab().iSlot || source->Tab().iLayer != layer || target->Tab().iLayer != layer)
        return;
    if (!onBrowser) {
        int answer = kResultNo;
        GuardedStep([&] {
            answer = MessageDlgCorval(QStringLiteral("Confirm"),
                                      QStringLiteral("\r\r   Overwrite current tab with the dropped tab?"),
                                      kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
        });
        if (answer != kResultYes)
            return;
    }

    // 5.
    TDropLock lock(Controls.pnlMaster);
    const int targetPos = target->Tab().iTabIndex;
    const int from = source->Tab().iTabIndex;
    const int targetSlot = target->Tab().iSlot;
    StoreCurrentLAYERTPIndexes(layer);
    GuardedStep([&] { DestroyBrowserNumber(nullptr, targetSlot, true, targetPos, false); });
    const TabReindex::TDropMove move = TabReindex::DropReplacingTab(from, targetPos);
    source->Tab().iTabIndex = move.newPos;
    // The closed tab is no longer on the layer: the snapshot leaves it out.
    if (IsSlot(targetSlot) && !TabNumberStillExistsOnThisLayerOrNotFunc(layer, targetSlot))
        Slot[targetSlot].iSavedTPIndex = kIdle;
    ReindexTPsOnLAYERforRelocatedTab(layer, from, move.reindexTo, move.movedRight, move.toIsNewPos,
                                     source->objectName());
    MakeTabActiveTabAndSetiActivePageNDX(layer, source->Tab().iSlot, false);
    AdjustPageTabSizeProc(layer, iActivePageNDX[layer]);
}

// ------------------------------------------------------------------------ dropped list rows

namespace {

// The tab whose page glyph or browser lies at the screen point, on `layer`.
TTabPanel *pageRowTargetTab(const TTabSlotsModule &module, int layer, const QPoint &globalPos, bool *onBrowser)
{
    for (int n = 1; n <= TTabSlotsModule::kSlotCount; ++n) {
        TTabPanel *tab = module.Slots.TP[n];
        if (tab && tab->Tab().iLayer == layer && containsGlobal(tab->PageGlyph, globalPos)) {
            *onBrowser = false;
            return tab;
        }
    }
    for (int n = 1; n <= TTabSlotsModule::kSlotCount; ++n) {
        TTabPanel *tab = module.Slots.TP[n];
        if (tab && tab->Tab().iLayer == layer && showsAtGlobal(module.Slot[n].EWB, globalPos)) {
            *onBrowser = true;
            return tab;
        }
    }
    return nullptr;
}

} // namespace

bool TTabSlotsModule::PageRowDropTargetAt(const QPoint &globalPos) const
{
    bool onBrowser = false;
    return containsGlobal(Controls.pnlAddTab, globalPos) ||
        pageRowTargetTab(*this, Slots.iActiveLayer, globalPos, &onBrowser) != nullptr;
}

bool TTabSlotsModule::OpenPageRowBesideTab(const TDroppedPageRow &row, const QPoint &globalPos)
{
    const int layer = Slots.iActiveLayer;
    TTabPanel *target = nullptr;
    for (int n = 1; n <= kSlotCount && !target; ++n)
        if (TTabPanel *tab = Slots.TP[n]; tab && tab->Tab().iLayer == layer && containsGlobal(tab, globalPos))
            target = tab;
    if (!target)
        return false;
    // A batch of tabs opening owns the strip: the drop is taken but does nothing.
    if (!Run.bMultiLoadComplete)
        return true;
    StoreCurrentLAYERTPIndexes(layer);
    const bool leftHalf = target->mapFromGlobal(globalPos).x() < target->width() / 2;
    const int at = target->Tab().iTabIndex;
    const QPointer<TTabPanel> anchor = target;
    TDropLock lock(Controls.pnlMaster);
    GuardedStep([&] {
        // A blank tab, made at the end of the layer and active, moves beside the tab let go on.
        const int before = Slots.iLayerTabCount[layer];
        Navigation->UserWantsNewTabNEW(true, false);
        if (Slots.iLayerTabCount[layer] != before + 1)
            return; // no free slot: the new-tab command has said so
        TTabPanel *made = pTabPanelFromTabIndex(layer, Slots.iLayerTabCount[layer] - 1);
        if (!made || made == anchor)
            return;
        made->Tab().iTabIndex = leftHalf ? at : at + 1;
        ReindexTPsOnLAYERforInsertedTab(layer, at, leftHalf, made->objectName());
        // Made active again at its new position, so that the layer's active position follows it.
        MakeTabActiveTabAndSetiActivePageNDX(layer, made->Tab().iSlot, true);
        AdjustTabSizesForActiveLayer();
        made->ChangeTabPanelTrustStatusTo(row.trustLevel, false, QString());
        made->ChangeRediZevUtatusTo(nullptr, row.rediZevu);
        if (TEmbeddedWB *wb = Slot[made->Tab().iSlot].EWB)
            Navigation->Go(wb, row.address.trimmed());
    });
    return true;
}

bool TTabSlotsModule::DropPageRowAt(const TDroppedPageRow &row, const QPoint &globalPos)
{
    if (Run.bStartingUp || row.address.trimmed().isEmpty() || !Navigation)
        return false;
    const QString address = row.address.trimmed();
    // The add-tab panel opens the page in the next free tab.
    if (containsGlobal(Controls.pnlAddTab, globalPos)) {
        bool opened = false;
        GuardedStep([&] {
            Navigation->NavToURLInCurrentORNextAvailTabifTRUE(true, address, row.trustLevel, row.rediZevu, QString(),
                                                              false);
            opened = true;
        });
        return opened;
    }
    // A page glyph or a browser: the page loads into that tab, which comes to the front first.
    bool onBrowser = false;
    TTabPanel *target = pageRowTargetTab(*this, Slots.iActiveLayer, globalPos, &onBrowser);
    if (!target && row.besideTab)
        return OpenPageRowBesideTab(row, globalPos);
    if (!target)
        return false;
    bool loaded = false;
    GuardedStep([&] {
        if (target != Slots.pGlobalActiveTP) {
            TDropLock lock(Controls.pnlMaster);
            MakeTabActiveTabAndSetiActivePageNDX(Slots.iActiveLayer, target->Tab().iSlot, true);
            AdjustTabSizesForActiveLayer();
        }
        target->ChangeTabPanelTrustStatusTo(row.trustLevel, false, QString());
        target->ChangeRediZevUtatusTo(nullptr, row.rediZevu);
        TEmbeddedWB *wb = Slot[target->Tab().iSlot].EWB;
        if (wb)
            loaded = Navigation->Go(wb, address);
    });
    return loaded;
}
