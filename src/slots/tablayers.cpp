// The three tab layers: the layer switch, the layer buttons with their parts, counts, looks
// and hints, showing and hiding them, the layer keys and the snapshot of tab positions.
#include "tabslotsmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/errorlog.h"
#include "foundation/hintwindow.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/wbpanel.h"
#include "foundation/windowupdatelock.h"
#include "mainwindow/browserwindow.h"
#include "mainwindow/cvnform.h"
#include "mainwindow/imgbtn.h"
#include "mainwindow/mastertimer.h"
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
    TTabSlotsModule &m;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::Enter:
            if (watched == m.Browser.pnlPortable.data())
                m.pnlPortableMouseMove(watched);
            else if (m.Browser.btnMasterPanel1 == watched || m.Browser.btnMasterPanel2 == watched ||
                     m.Browser.btnMasterPanelBottom == watched)
                m.btnMasterPanel1MouseMove(watched);
            else
                m.imagePnlButtonMouseMove(watched);
            break;
        case QEvent::Resize:
            if (watched == m.Browser.pnlMaster.data()) {
                // The tab strip and the pages follow the page area's size.
                m.GoAdjustHeightofAnyPnlWBs1to32AsNeeded();
                m.AdjustTabSizesForActiveLayer();
            } else {
                m.SwapLayerBitmapsAndFontsForActiveLayer(m.Browser.Slots.iActiveLayer);
            }
            break;
        default:
            break;
        }
        return false;
    }
};

TImgBtn *layerButton(TfrmBrowser &b, int layer)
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

TImgBtn *closeLayerButton(TfrmBrowser &b, int layer)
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

void TTabSlotsModule::MakeLayerControls()
{
    if (m_layerControlsMade || !Browser.btnMasterPanel1)
        return;
    m_layerControlsMade = true;
    auto *filter = new TSlotControlsFilter(*this, &Browser);

    for (int layer = 1; layer <= 3; ++layer) {
        TImgBtn *button = layerButton(Browser, layer);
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
        label->move(CountLabelLeft(0), 0);
        label->hide();
        lblLayerButton[layer] = label;
        if (TImgBtn *close = closeLayerButton(Browser, layer)) {
            close->setParent(button);
            SetControlHint(close, QStringLiteral("Close all tabs on this layer     Ctrl+F4"));
            close->hide();
        }
        button->setMouseTracking(true);
        button->installEventFilter(filter);
        QObject::connect(button, &TImgBtn::mouseDown, button,
                         [this, button](Qt::MouseButton b) { LayerButtonMouseDown(button, b); });
    }
    if (Browser.pnlMaster)
        Browser.pnlMaster->installEventFilter(filter);
    if (Browser.btnLayersOnOff)
        QObject::connect(Browser.btnLayersOnOff, &TImgBtn::clicked, Browser.btnLayersOnOff,
                         [this] { btnLayersOnOffClick(Browser.btnLayersOnOff); });

    // The floating tab-button panel holds its buttons in a row: move left, history back, back,
    // forward, refresh, close all others, scroll down, move right.
    if (QWidget *portable = Browser.pnlPortable) {
        int x = 1;
        for (QWidget *w : std::initializer_list<QWidget *> { Browser.pnlButtonMoveLeft, Browser.pnlButtonHistBack,
                                                             Browser.pnlBtnBackTabNav, Browser.pnlButtonForward,
                                                             Browser.pnlButtonRefresh, Browser.pnlButtonCloseExcept,
                                                             Browser.pnlScrollDown, Browser.pnlButtonMoveRight }) {
            if (!w)
                continue;
            w->setParent(portable);
            const bool narrow = w == Browser.pnlButtonMoveLeft || w == Browser.pnlButtonMoveRight;
            w->setGeometry(x, 1, narrow ? 12 : 20, 20);
            w->show();
            x += w->width() + 1;
            w->setMouseTracking(true);
            w->installEventFilter(filter);
            for (QWidget *child : w->findChildren<QWidget *>()) {
                child->setMouseTracking(true);
                child->installEventFilter(filter);
            }
        }
        portable->resize(x, 22);
        portable->setMouseTracking(true);
        portable->installEventFilter(filter);
        setPicture(Browser.imageHistBack, QStringLiteral("imageHistBackDormant"));
        setPicture(Browser.imageBack, QStringLiteral("imageBackDisabled"));
        setPicture(Browser.imageForward, QStringLiteral("imageForwardDisabled"));
        setPicture(Browser.imageRefresh, QStringLiteral("imageRefreshDormant"));
        setPicture(Browser.imageCloseExcept, QStringLiteral("imageCloseExceptDormant"));
        setPicture(Browser.imageScrollDown, QStringLiteral("imageScrollDownDormant"));
        iBackBtnState = 2;
        iFwdBtnState = 2;
        iHistBackBtnState = 2;
        EnableDisableTabMoveLeftMoveRightButtsBasedOnLayerTabCount();
        HidePnlPortableAndResetItsButtonPositions();
    }
    // The window's padlock shows the picture of the tabs' padlock glyph.
    setPicture(Browser.imageSecureLock, QStringLiteral("imagePadlockBMP"));

    SwapLayerBitmapsAndFontsForActiveLayer(Browser.Slots.iActiveLayer);
}

void TTabSlotsModule::PlaceEdgePictures()
{
    for (int layer = 1; layer <= 3; ++layer) {
        TImgBtn *button = layerButton(Browser, layer);
        if (!button)
            continue;
        const int w = button->width();
        const int edge = Browser.pnlMaster && Browser.pnlMaster->height() < 250 ? 4 : 8;
        if (TImage *picture = imageLB[layer])
            picture->setGeometry(0, 0, w, button->height());
        if (TImage *top = imageLayerTop[layer])
            top->setGeometry(0, 0, w, edge);
        if (layer < 3)
            if (TImage *bottom = imageLayerBottom[layer])
                bottom->setGeometry(0, button->height() - edge, w, edge);
    }
}

void TTabSlotsModule::ApplyCountLabelRule(int layer)
{
    QLabel *label = IsLayer(layer) ? lblLayerButton[layer].data() : nullptr;
    if (!label)
        return;
    const int count = Browser.Slots.iLayerTabCount[layer];
    const TTabPanel *tab = GetTabPanelFromPanelNumFunc(SlotAtPosition(TabList(), layer, iActivePageNDX[layer]));
    label->setText(QString::number(count));
    label->setVisible(!CountLabelHidden(count, tab ? tab->sURL : QString()));
}

void TTabSlotsModule::SwapLayerBitmapsAndFontsForActiveLayer(int iLayer)
{
    if (!m_layerControlsMade || !IsLayer(iLayer))
        return;
    GuardedStep([&] {
        PlaceEdgePictures();
        for (int layer = 1; layer <= 3; ++layer) {
            if (TImgBtn *close = closeLayerButton(Browser, layer)) {
                close->move(1, close->y());
                close->setVisible(layer == iLayer);
                close->raise();
            }
            setPicture(imageLB[layer],
                       layer == iLayer ? QStringLiteral("imageActiveLayer") : QStringLiteral("imageInactiveLayer"));
        }
        TImgBtn *button = layerButton(Browser, iLayer);
        QLabel *label = lblLayerButton[iLayer];
        TImgBtn *close = closeLayerButton(Browser, iLayer);
        const int masterHeight = Browser.pnlMaster ? Browser.pnlMaster->height() : 0;
        const TLayerLook look = LayerButtonLook(iLayer, masterHeight, button ? button->height() : 0,
                                                label ? label->height() : 0, close ? close->height() : 0);
        if (label) {
            if (look.labelPlaced)
                label->move(label->x(), look.labelTop);
            if (look.labelByRule)
                ApplyCountLabelRule(iLayer);
            else
                label->show();
            label->raise();
        }
        if (close)
            close->move(close->x(), look.closeTop);
        const std::array<TImage *, 5> edges = { imageLayerTop[1], imageLayerBottom[1], imageLayerTop[2],
                                                imageLayerBottom[2], imageLayerTop[3] };
        for (int i = 0; i < 5; ++i)
            setPicture(edges[i], look.edgePictures[i]);
        for (int layer = 1; layer <= 3; ++layer)
            if (QLabel *l = lblLayerButton[layer]) {
                const QColor colour =
                    colorFromPlatformInt(layer == iLayer ? kActiveCountLabelColor : kInactiveCountLabelColor);
                l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
            }
        if (!bWindowUpdateLocked && !Browser.Run.bStartingUp && !Browser.Run.bShuttingDown && !Browser.Run.bCloseOrRelaunchBtnDown)
            RedrawWindowNowUnlessLocked(Browser.pnlLayerPanel);
    });
}

void TTabSlotsModule::MakeLayerActive(int iLayer)
{
    if (!IsLayer(iLayer))
        return;
    try {
        // 1.
        if (Browser.pnlFlagger && isShown(Browser.pnlFlagger)) {
            Browser.pnlFlagger->hide();
            RedrawWindowNowUnlessLocked(&Browser);
        }
        // 2. and 3.
        for (int n = 1; n <= kSlotCount; ++n) {
            TTabPanel *tp = Browser.Slots.TP[n];
            if (!tp)
                continue;
            if (tp->iLayer != iLayer) {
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
            const int n = GetNextAvailablePanel();
            if (n == 0)
                return;
            CreateNextWBandNavIt(iLayer, n, 0, false, QString(), true, Browser.sAboutBlank, QString(), QString(),
                                 QString(), QString(), false, 0, false, false);
            choice = ChooseLayerActiveTab(TabList(), iLayer);
            if (choice.slot == 0)
                return;
        }
        // 5.
        try {
            MakeTabActiveTabAndSetiActivePageNDX(iLayer, choice.slot, false);
            AdjustPageTabSizeProc(iLayer, choice.position);
        } catch (const std::exception &e) {
            LogTheErrorProc(QStringLiteral("MakeLayerActive"), sErrLogNote, QString::fromUtf8(e.what()),
                            QStringLiteral("(ours)"));
        }
        // 6.
        if (!Browser.Run.bStartingUp && !Browser.Run.bShuttingDown) {
            Browser.MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
            Browser.MasterTimer->ShowNotifyPanel(true, 7, 9, LayerNotificationText(iLayer));
        }
        // 7. The page of the new layer gets its final parse.
        if (choice.slot > 0) {
            GuardedStep([&] {
                TTabPanel *tp = GetTabPanelFromPanelNumFunc(choice.slot);
                if (!tp || Browser.ParseTimerRunning() || tp->bDocParsed || tp->sURL == Browser.sAboutBlank ||
                    tp->sURL == Browser.sAboutClicks)
                    return;
                Browser.iParseTimerSlot = choice.slot;
                Browser.GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled();
            });
        }
    } catch (const std::exception &) { }
}

void TTabSlotsModule::LayerButtonMouseDown(QObject *Sender, Qt::MouseButton Button)
{
    // 1.
    if (Browser.pnlFlagger && isShown(Browser.pnlFlagger)) {
        Browser.pnlFlagger->hide();
        RedrawWindowNowUnlessLocked(&Browser);
    }
    // 2. to 4.
    if (Button == Qt::MiddleButton)
        return;
    bOwnDialogShowing = false;
    if (!bRecoveringSessions && (Browser.Run.bStartingUp || !Browser.Run.bMultiLoadComplete))
        return;
    // 5.
    if (Browser.MenuItemHintWnd && Browser.MenuItemHintWnd->isVisible())
        Browser.MenuItemHintWnd->hide();
    // 6.
    const int layer = Sender ? LayerForControlName(Sender->objectName()) : 0;
    if (layer > 0 && layer != Browser.Slots.iActiveLayer) {
        LockWindowUpdateForHandle(&Browser);
        try {
            SwapLayerBitmapsAndFontsForActiveLayer(layer);
            Browser.Slots.iActiveLayer = layer;
            MakeLayerActive(layer);
        } catch (const std::exception &) { }
        UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm::MainWindow);
    }
    // 7.
    for (int l = 1; l <= 3; ++l) {
        if (Browser.Slots.iLayerTabCount[l] != 1 || !lblLayerButton[l])
            continue;
        const TTabPanel *tab = GetTabPanelFromPanelNumFunc(SlotAtPosition(TabList(), l, 0));
        lblLayerButton[l]->setVisible(!CountLabelHidden(1, tab ? tab->sURL : QString()));
    }
    // 8. and 9.
    SetLayerSwitchFocusTicks(20);
    GuardedStep([&] {
        auto *wb = qobject_cast<TEmbeddedWB *>(Browser.Slots.pGlobalActiveTabsWB.data());
        if (wb && wb->LocationURL() == Browser.sAboutBlank) {
            if (Browser.editAddress)
                Browser.editAddress->setFocus();
        } else {
            GoFocusTheCurrentWBIfConditionsPermit();
        }
    });
}

void TTabSlotsModule::CycleToNextLayerByKey()
{
    if (!Browser.Run.bMultiLoadComplete)
        return;
    if (Browser.pnlLayerPanel && Browser.pnlLayerPanel->isHidden())
        btnLayersOnOffClick(Browser.btnLayersOnOff);
    if (TImgBtn *button = layerButton(Browser, NextLayer(Browser.Slots.iActiveLayer)))
        LayerButtonMouseDown(button, Qt::LeftButton);
}

void TTabSlotsModule::StoreCurrentLAYERTPIndexes(int iLayer)
{
    const std::array<int, kSlotCount + 1> saved = SavedTabIndexes(TabList(), iLayer);
    for (int n = 1; n <= kSlotCount; ++n)
        Slot[n].iSavedTPIndex = saved[n];
}

void TTabSlotsModule::AdjustAlignmentOfLayerCountLabels(int iLayer)
{
    for (int layer = 1; layer <= 3; ++layer) {
        if (iLayer != 0 && layer != iLayer)
            continue;
        if (QLabel *label = lblLayerButton[layer])
            label->move(CountLabelLeft(Browser.Slots.iLayerTabCount[layer]), label->y());
    }
}

void TTabSlotsModule::ShowHideLayerButtons(bool bShow)
{
    bool tookLock = false;
    if (!bWindowUpdateLocked) {
        bWindowUpdateLocked = true;
        LockWindowUpdateForHandle(&Browser);
        tookLock = true;
    }
    if (Browser.pnlLayerPanel)
        Browser.pnlLayerPanel->setVisible(bShow);
    if (!Browser.Run.bStartingUp)
        GuardedStep([&] { Browser.DoFakeFormResize(); });
    if (tookLock)
        UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm::MainWindow);
    if (!Browser.Run.bStartingUp && frmCVN)
        frmCVN->Write1ToPrefs(QStringLiteral("prf"), QStringLiteral("lbts"), 1, bShow, 0, QString());
}

void TTabSlotsModule::btnLayersOnOffClick(QObject *)
{
    if (Browser.Run.bStartingUp || !Browser.Run.bMultiLoadComplete || Browser.Run.bClosingAllTabs ||
        Browser.MasterTimer->state.bClosingMultipleTabs || !Browser.btnLayersOnOff)
        return;
    if (Browser.btnLayersOnOff->Tag() == 1) {
        Browser.btnLayersOnOff->setTag(0);
        ShowHideLayerButtons(false);
    } else {
        Browser.btnLayersOnOff->setTag(1);
        ShowHideLayerButtons(true);
    }
}

int TTabSlotsModule::LayerPanelAdjWidthFunc() const
{
    return Browser.pnlLayerPanel && isShown(Browser.pnlLayerPanel) ? Browser.pnlLayerPanel->width() : 0;
}

void TTabSlotsModule::AdjustTabSizesForActiveLayer()
{
    if (IsLayer(Browser.Slots.iActiveLayer))
        AdjustPageTabSizeProc(Browser.Slots.iActiveLayer, iActivePageNDX[Browser.Slots.iActiveLayer]);
}

void TTabSlotsModule::AssembleLAYERHintStringsProc()
{
    Browser.MasterTimer->state.bLayerHintShown = true;
    Browser.MasterTimer->Arm(&TCountdowns::iLayerHintTicks, 85);
    const auto texts = AssembleLayerHintTexts(TabList());
    for (int layer = 1; layer <= 3; ++layer) {
        TImgBtn *button = layerButton(Browser, layer);
        if (!button || texts[layer] == ControlHint(button))
            continue;
        SetControlHint(button, FinalLayerHint(layer, texts[layer]));
    }
}
