// The three tab layers: the layer switch, the layer buttons with their parts, counts, looks
// and hints, showing and hiding them, the layer keys and the snapshot of tab positions.
#include "tabslotsmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/errorlog.h"
#include "foundation/hintwindow.h"
#include "foundation/imgbtn.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/wbpanel.h"
#include "foundation/windowupdatelock.h"
#include "foundation/prefstore.h"
#include "foundation/guardedstep.h"
#include "foundation/mastertimerport.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "platform/webbrowser.h"
#include "slots/slotpictures.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

using namespace TabModel;

namespace {

// Hands the mouse moves and size changes of the layer buttons and of the floating tab-button
// panel to the slots module, as the form binds those controls' events to its handlers.
class TSlotControlsFilter : public QObject
{
public:
    TSlotControlsFilter(TTabSlotsModule &m, QObject *parent)
        : QObject(parent)
        , m(m)
    { }
    // Held by reference, so the module must outlive the filter. The filter itself is made once in
    // MakeLayerControls with the window as its parent, and Qt deletes it together with that
    // window.
    TTabSlotsModule &m;

    // Sorts events by the watched object alone. One filter object serves the layer buttons, the
    // page area, the floating panel, that panel's buttons and their children, so a control newly
    // given this filter falls into one of the else branches unless it gets a test of its own.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::Enter:
            // The floating panel and the three layer buttons are tested first. What remains are
            // the buttons inside the floating panel and their child widgets, which share one
            // handler that gets the widget as its sender.
            if (watched == m.Controls.pnlPortable.data())
                m.pnlPortableMouseMove(watched);
            else if (m.Controls.btnMasterPanel1 == watched || m.Controls.btnMasterPanel2 == watched ||
                     m.Controls.btnMasterPanelBottom == watched)
                m.btnMasterPanel1MouseMove(watched);
            else
                m.imagePnlButtonMouseMove(watched);
            break;
        case QEvent::Resize:
            if (watched == m.Controls.pnlMaster.data()) {
                // The tab strip and the pages follow the page area's size.
                m.GoAdjustHeightofAnyPnlWBs1to32AsNeeded();
                m.AdjustTabSizesForActiveLayer();
            } else {
                // The active layer is passed again not to change it, but to have the edge
                // pictures, count label and close button placed anew for the new size.
                m.SwapLayerBitmapsAndFontsForActiveLayer(m.Slots.iActiveLayer);
            }
            break;
        default:
            break;
        }
        // False lets the event travel on to the control, so the filter only listens and the
        // buttons keep their own mouse and resize handling.
        return false;
    }
};

// Layers are numbered from 1 to 3. Any other number gives a null pointer, as does a button that
// was not created, so callers test the result before using it.
TImgBtn *layerButton(const TTabSlotsControls &b, int layer)
{
    switch (layer) {
    case 1:
        return b.btnMasterPanel1;
    case 2:
        return b.btnMasterPanel2;
    case 3:
        return b.btnMasterPanelBottom;
    default:
        return nullptr;
    }
}

TImgBtn *closeLayerButton(const TTabSlotsControls &b, int layer)
{
    switch (layer) {
    case 1:
        return b.btnCloseLayer1;
    case 2:
        return b.btnCloseLayer2;
    case 3:
        return b.btnCloseLayer3;
    default:
        return nullptr;
    }
}

} // namespace

// Builds the parts of the layer buttons and the row of the floating panel once. The flag stays
// unset while the first layer button does not exist, so a call made too early does nothing and a
// later one can still do the work.
void TTabSlotsModule::MakeLayerControls()
{
    if (m_layerControlsMade || !Controls.btnMasterPanel1)
        return;
    // Must be set before the closing call of SwapLayerBitmapsAndFontsForActiveLayer, which returns
    // at once while this flag is false.
    m_layerControlsMade = true;
    auto *filter = new TSlotControlsFilter(*this, &Window.Window());

    for (int layer = 1; layer <= 3; ++layer) {
        TImgBtn *button = layerButton(Controls, layer);
        if (!button)
            continue;
        auto *picture = new TImage(button);
        picture->setObjectName(layer == 3 ? QStringLiteral("imageLBBottom") : QStringLiteral("imageLB%1").arg(layer));
        picture->setStretch(true);
        picture->setGeometry(button->rect());
        imageLB[layer] = picture;
        auto *top = new TImage(button);
        top->setObjectName(QStringLiteral("imageLayerTop%1").arg(layer));
        top->setStretch(true);
        imageLayerTop[layer] = top;
        // Layer 3 gets a top edge picture but no bottom one, so imageLayerBottom[3] is not filled
        // here. PlaceEdgePictures and the list of five edges in
        // SwapLayerBitmapsAndFontsForActiveLayer keep to the same rule.
        if (layer < 3) {
            auto *bottom = new TImage(button);
            bottom->setObjectName(QStringLiteral("imageLayerBottom%1").arg(layer));
            bottom->setStretch(true);
            imageLayerBottom[layer] = bottom;
        }
        auto *label = new QLabel(QStringLiteral("0"), button);
        label->setObjectName(QStringLiteral("lblLayerButton%1").arg(layer));
        QFont font = label->font();
        font.setBold(true);
        font.setPixelSize(11);
        label->setFont(font);
        label->resize(16, 14);
        // The label starts at the place for a count of 0 and hidden.
        // AdjustAlignmentOfLayerCountLabels later moves it sideways with the count, while the
        // layer look sets its height.
        label->move(CountLabelLeft(0), 0);
        label->hide();
        lblLayerButton[layer] = label;
        if (TImgBtn *close = closeLayerButton(Controls, layer)) {
            // As a child of the layer button the close button is placed in that button's
            // coordinates, which the moves in SwapLayerBitmapsAndFontsForActiveLayer count on.
            close->setParent(button);
            SetControlHint(close, QStringLiteral("Close all tabs on this layer     Ctrl+F4"));
            close->hide();
        }
        button->setMouseTracking(true);
        button->installEventFilter(filter);
        // The button is also the context object of the connection, so Qt drops the connection when
        // the button is destroyed and the captured pointer is not used after that.
        QObject::connect(button, &TImgBtn::mouseDown, button,
                         [this, button](Qt::MouseButton b) { LayerButtonMouseDown(button, b); });
    }
    if (Controls.pnlMaster)
        Controls.pnlMaster->installEventFilter(filter);
    if (Controls.btnLayersOnOff)
        QObject::connect(Controls.btnLayersOnOff, &TImgBtn::clicked, Controls.btnLayersOnOff,
                         [this] { btnLayersOnOffClick(Controls.btnLayersOnOff); });

    // The floating tab-button panel holds its buttons in a row: move left, history back, back,
    // forward, refresh, close all others, scroll down, move right.
    if (QWidget *portable = Controls.pnlPortable) {
        int x = 1;
        for (QWidget *w : std::initializer_list<QWidget *> { Controls.pnlButtonMoveLeft, Controls.pnlButtonHistBack,
                                                             Controls.pnlBtnBackTabNav, Controls.pnlButtonForward,
                                                             Controls.pnlButtonRefresh, Controls.pnlButtonCloseExcept,
                                                             Controls.pnlScrollDown, Controls.pnlButtonMoveRight }) {
            // A button that does not exist takes no room, because x only advances for those that
            // are placed.
            if (!w)
                continue;
            w->setParent(portable);
            const bool narrow = w == Controls.pnlButtonMoveLeft || w == Controls.pnlButtonMoveRight;
            w->setGeometry(x, 1, narrow ? 12 : 20, 20);
            // Changing the parent hides a widget in Qt, so each button has to be shown again.
            w->show();
            x += w->width() + 1;
            w->setMouseTracking(true);
            w->installEventFilter(filter);
            // Qt sends a mouse move to the child under the pointer, and mouse tracking is not
            // inherited. Without this loop, moves over a picture or label inside a button would
            // not be reported while no mouse button is held.
            for (QWidget *child : w->findChildren<QWidget *>()) {
                child->setMouseTracking(true);
                child->installEventFilter(filter);
            }
        }
        // After the loop x is the full width including a right margin of one pixel. With all eight
        // buttons it runs 1, 14, 35 and so on up to 153, so the panel becomes 153 by 22 around
        // buttons 20 high.
        portable->resize(x, 22);
        portable->setMouseTracking(true);
        portable->installEventFilter(filter);
        setPicture(Controls.imageHistBack, QStringLiteral("imageHistBackDormant"));
        setPicture(Controls.imageBack, QStringLiteral("imageBackDisabled"));
        setPicture(Controls.imageForward, QStringLiteral("imageForwardDisabled"));
        setPicture(Controls.imageRefresh, QStringLiteral("imageRefreshDormant"));
        setPicture(Controls.imageCloseExcept, QStringLiteral("imageCloseExceptDormant"));
        setPicture(Controls.imageScrollDown, QStringLiteral("imageScrollDownDormant"));
        iBackBtnState = 2;
        iFwdBtnState = 2;
        iHistBackBtnState = 2;
        EnableDisableTabMoveLeftMoveRightButtsBasedOnLayerTabCount();
        HidePnlPortableAndResetItsButtonPositions();
    }
    // The window's padlock shows the picture of the tabs' padlock glyph.
    setPicture(Controls.imageSecureLock, QStringLiteral("imagePadlockBMP"));

    // Comes last because it fills and places the pictures, labels and close buttons made above.
    SwapLayerBitmapsAndFontsForActiveLayer(Slots.iActiveLayer);
}

// Stretches the background over the whole button and lays the edge pictures along its top and
// bottom. It reads the current sizes on each call, so it can be repeated after any resize.
void TTabSlotsModule::PlaceEdgePictures()
{
    for (int layer = 1; layer <= 3; ++layer) {
        TImgBtn *button = layerButton(Controls, layer);
        if (!button)
            continue;
        const int w = button->width();
        // Edges are 4 pixels high while the page area is lower than 250, otherwise 8, also when
        // there is no page area. For a button 100 high and a page area of 240 the bottom edge
        // starts at 96.
        const int edge = Controls.pnlMaster && Controls.pnlMaster->height() < 250 ? 4 : 8;
        if (TImage *picture = imageLB[layer])
            picture->setGeometry(0, 0, w, button->height());
        if (TImage *top = imageLayerTop[layer])
            top->setGeometry(0, 0, w, edge);
        if (layer < 3)
            if (TImage *bottom = imageLayerBottom[layer])
                bottom->setGeometry(0, button->height() - edge, w, edge);
    }
}

// Writes the layer's tab count and decides whether it shows. The decision needs the address of the
// layer's active tab, found from its position through the slot to the panel; without a panel an
// empty address is used.
void TTabSlotsModule::ApplyCountLabelRule(int layer)
{
    // The layer is checked before it indexes the array, so a number outside the layers ends as a
    // null label and the method leaves.
    QLabel *label = IsLayer(layer) ? lblLayerButton[layer].data() : nullptr;
    if (!label)
        return;
    const int count = Slots.iLayerTabCount[layer];
    const TTabPanel *tab = GetTabPanelFromPanelNumFunc(SlotAtPosition(TabList(), layer, iActivePageNDX[layer]));
    label->setText(QString::number(count));
    label->setVisible(!CountLabelHidden(count, tab ? tab->Tab().sURL : QString()));
}

// Draws the given layer as the active one and the others as inactive. It goes by its argument and
// not by Slots.iActiveLayer, since LayerButtonMouseDown calls it just before that field changes.
void TTabSlotsModule::SwapLayerBitmapsAndFontsForActiveLayer(int iLayer)
{
    if (!m_layerControlsMade || !IsLayer(iLayer))
        return;
    GuardedStep([&] {
        PlaceEdgePictures();
        for (int layer = 1; layer <= 3; ++layer) {
            if (TImgBtn *close = closeLayerButton(Controls, layer)) {
                close->move(1, close->y());
                // Only the layer drawn as active shows its close button. The height set here is
                // the old one; the active layer's button gets its new top further down, once the
                // look is known.
                close->setVisible(layer == iLayer);
                close->raise();
            }
            setPicture(imageLB[layer],
                       layer == iLayer ? QStringLiteral("imageActiveLayer") : QStringLiteral("imageInactiveLayer"));
        }
        TImgBtn *button = layerButton(Controls, iLayer);
        QLabel *label = lblLayerButton[iLayer];
        TImgBtn *close = closeLayerButton(Controls, iLayer);
        const int masterHeight = Controls.pnlMaster ? Controls.pnlMaster->height() : 0;
        // The look is computed from plain heights, with 0 standing in for a control that does not
        // exist, so the calculation needs no widgets.
        const TLayerLook look = LayerButtonLook(iLayer, masterHeight, button ? button->height() : 0,
                                                label ? label->height() : 0, close ? close->height() : 0);
        if (label) {
            if (look.labelPlaced)
                label->move(label->x(), look.labelTop);
            // Only some looks leave the label's visibility to the count rule, which also renews
            // its text. In the others the label is shown whatever the count, and its text stays as
            // it was.
            if (look.labelByRule)
                ApplyCountLabelRule(iLayer);
            else
                label->show();
            // The label shares its parent with the stretched pictures and would be covered by them
            // if it were not on top.
            label->raise();
        }
        if (close)
            close->move(close->x(), look.closeTop);
        // The order must match that of look.edgePictures, because the two are paired by index.
        // Swapping entries would put a picture on the wrong edge.
        const std::array<TImage *, 5> edges = { imageLayerTop[1], imageLayerBottom[1], imageLayerTop[2],
                                                imageLayerBottom[2], imageLayerTop[3] };
        for (int i = 0; i < 5; ++i)
            setPicture(edges[i], look.edgePictures[i]);
        for (int layer = 1; layer <= 3; ++layer)
            if (QLabel *l = lblLayerButton[layer]) {
                const QColor colour =
                    colorFromPlatformInt(layer == iLayer ? kActiveCountLabelColor : kInactiveCountLabelColor);
                // The label draws no background of its own: only its text colour changes.
                QPalette palette = l->palette();
                palette.setColor(QPalette::WindowText, colour);
                l->setPalette(palette);
            }
        // The immediate redraw is left out while updates are locked, during start and shutdown,
        // and while the close or relaunch button is down.
        if (!bWindowUpdateLocked && !Run.bStartingUp && !Run.bShuttingDown && !Run.bCloseOrRelaunchBtnDown)
            RedrawWindowNowUnlessLocked(Controls.pnlLayerPanel);
    });
}

// Shows the tabs of one layer, picks its active tab and activates it. It does not set
// Slots.iActiveLayer; LayerButtonMouseDown does that before the call. Standard exceptions end here
// and do not reach the caller.
void TTabSlotsModule::MakeLayerActive(int iLayer)
{
    if (!IsLayer(iLayer))
        return;
    try {
        // 1.
        if (Controls.pnlFlagger && isShown(Controls.pnlFlagger)) {
            Controls.pnlFlagger->hide();
            RedrawWindowNowUnlessLocked(&Window.Window());
        }
        // 2. and 3.
        for (int n = 1; n <= kSlotCount; ++n) {
            TTabPanel *tp = Slots.TP[n];
            if (!tp)
                continue;
            // Tabs of the other layers are hidden together with their browser panels. For the new
            // layer only the tab buttons are shown, and its browser panels are not touched in this
            // loop.
            if (tp->Tab().iLayer != iLayer) {
                tp->hide();
                if (TWBPanel *panel = Slot[n].PnlWB)
                    panel->hide();
            } else {
                tp->show();
            }
        }
        TLayerChoice choice = ChooseLayerActiveTab(TabList(), iLayer);
        // 4. Every layer keeps a tab; one found without any gets a blank tab instead of ending
        // the program.
        if (choice.slot == 0) {
            LogTheErrorProc(QStringLiteral("MakeLayerActive"), sErrLogNote, QStringLiteral("Layer without tabs"),
                            QStringLiteral("(ours)"));
            // A result of 0 means that no slot is free. The layer then stays without a tab, and
            // activation, notification and parse are all left out.
            const int n = GetNextAvailablePanel();
            if (n == 0)
                return;
            CreateNextWBandNavIt(iLayer, n, 0, false, QString(), true, sAboutBlank, QString(), QString(), QString(),
                                 QString(), false, 0, false, false);
            // The first choice was made before the blank tab existed, so it has to be made again
            // to get that tab's slot and position.
            choice = ChooseLayerActiveTab(TabList(), iLayer);
            if (choice.slot == 0)
                return;
        }
        // 5.
        try {
            // Activation goes by the slot number, whereas the size adjustment goes by the position
            // within the layer. The two differ as soon as a layer's tabs are not in slots of
            // matching order, so they must not be exchanged.
            MakeTabActiveTabAndSetiActivePageNDX(iLayer, choice.slot, false);
            // The inner try keeps a failed activation from cutting off the notification and the
            // parse below; the failure is logged instead.
            AdjustPageTabSizeProc(iLayer, choice.position);
        } catch (const std::exception &e) {
            LogTheErrorProc(QStringLiteral("MakeLayerActive"), sErrLogNote, QString::fromUtf8(e.what()),
                            QStringLiteral("(ours)"));
        }
        // 6.
        if (!Run.bStartingUp && !Run.bShuttingDown) {
            MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
            MasterTimer->ShowNotifyPanel(true, 7, 9, LayerNotificationText(iLayer));
        }
        // 7. The page of the new layer gets its final parse.
        if (choice.slot > 0) {
            GuardedStep([&] {
                TTabPanel *tp = GetTabPanelFromPanelNumFunc(choice.slot);
                // Nothing is started while a parse timer already runs, when the page has been
                // parsed, or for the two built-in addresses.
                if (!tp || Navigation->ParseTimerRunning() || tp->Tab().bDocParsed || tp->Tab().sURL == sAboutBlank ||
                    tp->Tab().sURL == sAboutClicks)
                    return;
                // The slot is stored before the timer is turned on, so it already names the right
                // tab when the timer fires.
                iParseTimerSlot = choice.slot;
                Navigation->GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled();
            });
        }
    } catch (const std::exception &) { }
}

// Handles a press on a layer button, and also the layer key, which arrives through
// CycleToNextLayerByKey. Every button but the middle one counts. The layer comes from the sender's
// object name, so renaming the buttons affects the switch.
void TTabSlotsModule::LayerButtonMouseDown(QObject *Sender, Qt::MouseButton Button)
{
    // 1.
    if (Controls.pnlFlagger && isShown(Controls.pnlFlagger)) {
        Controls.pnlFlagger->hide();
        RedrawWindowNowUnlessLocked(&Window.Window());
    }
    // 2. to 4.
    if (Button == Qt::MiddleButton)
        return;
    bOwnDialogShowing = false;
    // Session recovery lifts this block: while it runs, a press is accepted even during start or
    // before all tabs are loaded.
    if (!bRecoveringSessions && (Run.bStartingUp || !Run.bMultiLoadComplete))
        return;
    // 5.
    if (MenuItemHintWnd && MenuItemHintWnd->isVisible())
        MenuItemHintWnd->hide();
    // 6.
    const int layer = Sender ? LayerForControlName(Sender->objectName()) : 0;
    // Pressing the button of the layer that is already active skips the switch, but the labels and
    // the focus below are still refreshed.
    if (layer > 0 && layer != Slots.iActiveLayer) {
        LockWindowUpdateForHandle(&Window.Window());
        try {
            SwapLayerBitmapsAndFontsForActiveLayer(layer);
            // Set between the two calls: the look is already drawn for the new layer, and whatever
            // MakeLayerActive sets off finds the new number in place.
            Slots.iActiveLayer = layer;
            MakeLayerActive(layer);
        } catch (const std::exception &) { }
        // Reached after a failed switch as well, because standard exceptions are swallowed above;
        // otherwise the window would stay locked.
        UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm::MainWindow);
    }
    // 7.
    for (int l = 1; l <= 3; ++l) {
        // Only layers with exactly one tab are looked at, so position 0 is that tab. Labels of
        // layers with other counts keep their visibility.
        if (Slots.iLayerTabCount[l] != 1 || !lblLayerButton[l])
            continue;
        const TTabPanel *tab = GetTabPanelFromPanelNumFunc(SlotAtPosition(TabList(), l, 0));
        lblLayerButton[l]->setVisible(!CountLabelHidden(1, tab ? tab->Tab().sURL : QString()));
    }
    // 8. and 9.
    SetLayerSwitchFocusTicks(20);
    GuardedStep([&] {
        // The cast gives null when there is no active browser or it is of another type, and the
        // focus then takes the second branch. On a blank page the address field gets it, ready for
        // typing.
        auto *wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
        if (wb && wb->LocationURL() == sAboutBlank) {
            if (Controls.editAddress)
                Controls.editAddress->setFocus();
        } else {
            GoFocusTheCurrentWBIfConditionsPermit();
        }
    });
}

// Uses the same path as a left press on the next layer's button, so key and mouse have the same
// effects and the same blocks.
void TTabSlotsModule::CycleToNextLayerByKey()
{
    if (!Run.bMultiLoadComplete)
        return;
    // Brings back a hidden layer panel first. The click handler toggles by the button's Tag, so
    // this shows the panel only if Tag is not 1 while the panel is hidden.
    if (Controls.pnlLayerPanel && Controls.pnlLayerPanel->isHidden())
        btnLayersOnOffClick(Controls.btnLayersOnOff);
    if (TImgBtn *button = layerButton(Controls, NextLayer(Slots.iActiveLayer)))
        LayerButtonMouseDown(button, Qt::LeftButton);
}

// Takes the snapshot for the given layer but writes to all slots, so values of an earlier snapshot
// do not survive. The array has one element more than there are slots because slots count from 1.
void TTabSlotsModule::StoreCurrentLAYERTPIndexes(int iLayer)
{
    const std::array<int, kSlotCount + 1> saved = SavedTabIndexes(TabList(), iLayer);
    for (int n = 1; n <= kSlotCount; ++n)
        Slot[n].iSavedTPIndex = saved[n];
}

// Layer 0 stands for all three layers. Only the horizontal place changes; the height set by the
// layer look is kept.
void TTabSlotsModule::AdjustAlignmentOfLayerCountLabels(int iLayer)
{
    for (int layer = 1; layer <= 3; ++layer) {
        if (iLayer != 0 && layer != iLayer)
            continue;
        if (QLabel *label = lblLayerButton[layer])
            label->move(CountLabelLeft(Slots.iLayerTabCount[layer]), label->y());
    }
}

void TTabSlotsModule::ShowHideLayerButtons(bool bShow)
{
    bool tookLock = false;
    // The lock is taken only when nobody holds it, and only a lock taken here is released below. A
    // caller that already locked the window therefore keeps its lock until it is done.
    if (!bWindowUpdateLocked) {
        bWindowUpdateLocked = true;
        LockWindowUpdateForHandle(&Window.Window());
        tookLock = true;
    }
    if (Controls.pnlLayerPanel)
        Controls.pnlLayerPanel->setVisible(bShow);
    // The panel takes or frees width, so the form is laid out again as if it had been resized. A
    // failure there is contained, so the unlock still follows.
    if (!Run.bStartingUp)
        GuardedStep([&] { Layout->DoFakeFormResize(); });
    if (tookLock)
        UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm::MainWindow);
    // Calls during start leave the stored setting as it is; only later changes are remembered.
    if (!Run.bStartingUp)
        PrefStore.Write(prf::lbts, bShow);
}

// Tag 1 on the button means that the panel is shown, and each accepted click flips both. Clicks
// are ignored during start, before all tabs are loaded and while tabs are being closed in bulk.
void TTabSlotsModule::btnLayersOnOffClick(QObject *)
{
    if (Run.bStartingUp || !Run.bMultiLoadComplete || Run.bClosingAllTabs || MasterTimer->state.bClosingMultipleTabs ||
        !Controls.btnLayersOnOff)
        return;
    if (Controls.btnLayersOnOff->Tag() == 1) {
        Controls.btnLayersOnOff->setTag(0);
        ShowHideLayerButtons(false);
    } else {
        Controls.btnLayersOnOff->setTag(1);
        ShowHideLayerButtons(true);
    }
}

// Gives 0 for a hidden or absent panel, so callers can subtract the result without asking whether
// it shows.
int TTabSlotsModule::LayerPanelAdjWidthFunc() const
{
    return Controls.pnlLayerPanel && isShown(Controls.pnlLayerPanel) ? Controls.pnlLayerPanel->width() : 0;
}

void TTabSlotsModule::AdjustTabSizesForActiveLayer()
{
    // The check protects the array index, since a resize of the page area can lead here at any
    // time after the filter is installed.
    if (IsLayer(Slots.iActiveLayer))
        AdjustPageTabSizeProc(Slots.iActiveLayer, iActivePageNDX[Slots.iActiveLayer]);
}

// Marks the hint as shown, starts its countdown of 85 ticks and builds the texts of all layers in
// one go. A button whose hint already equals its text is skipped.
void TTabSlotsModule::AssembleLAYERHintStringsProc()
{
    MasterTimer->state.bLayerHintShown = true;
    MasterTimer->Arm(&TCountdowns::iLayerHintTicks, 85);
    const auto texts = AssembleLayerHintTexts(TabList());
    for (int layer = 1; layer <= 3; ++layer) {
        TImgBtn *button = layerButton(Controls, layer);
        if (!button || texts[layer] == ControlHint(button))
            continue;
        SetControlHint(button, FinalLayerHint(layer, texts[layer]));
    }
}
