// The tab strip on the widgets: tab widths and places, captions, the tab and page glyphs, the
// active tab's address bar, newsfeed button and Back/Forward buttons, the title bar and window
// caption, error captions, browser panel heights, the floating tab-button panel's hover
// pictures, the layer buttons' hover and the repair of inactive tabs' pictures.
#include "tabslotsmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/controlimages.h"
#include "foundation/ellipsislabel.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"
#include "foundation/wbpanel.h"
#include "foundation/windowupdatelock.h"
#include "mainwindow/browserwindow.h"
#include "mainwindow/imgbtn.h"
#include "mainwindow/mastertimer.h"
#include "navigation/navigationmodule.h"
#include "platform/webbrowser.h"
#include "slots/slotpictures.h"
#include "slots/tablayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include <stdexcept>

using namespace TabModel;

namespace {

// A round-rectangle outline over the control (its window region).
void makeRounded(QWidget *w, int corner)
{
    if (!w || w->width() <= 0 || w->height() <= 0)
        return;
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, w->width(), w->height()), corner / 2.0, corner / 2.0);
    w->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

} // namespace

// --- Tab layout.

void TTabSlotsModule::RepairColours()
{
    if (Browser.palette().color(QPalette::Window) == colorFromPlatformInt(TabLayout::kWhite)) {
        const QColor repair = colorFromPlatformInt(TabLayout::kRepairColor);
        QPalette p = Browser.palette();
        p.setColor(QPalette::Window, repair);
        Browser.setPalette(p);
        if (auto *master = qobject_cast<TPanel *>(Browser.pnlMaster.data()))
            master->setColor(repair);
    }
}

void TTabSlotsModule::LayOutCaption(TTabPanel *tab)
{
    TabLayout::TCaptionInputs c;
    c.progressVisible = isShown(tab->ProgressInd);
    c.checkVisible = isShown(tab->CheckBx);
    c.checkTicked = tab->CheckBx->bChecked;
    c.closeVisible = isShown(tab->CloseBtnImage);
    c.progressLeft = tab->ProgressInd->x();
    c.checkLeft = tab->CheckBx->x();
    c.closeLeft = tab->CloseBtnImage->x();
    c.tabWidth = tab->width();
    tab->TitleLabel->resize(TabLayout::CaptionWidth(c, tab->TitleLabel->x()), tab->TitleLabel->height());
}

void TTabSlotsModule::AdjustPageTabSizeProc(int iLayer, int)
{
    try {
        if (Browser.Run.bShuttingDown || Browser.Run.bDestroying || !IsLayer(iLayer) || !Browser.pnlMaster)
            return;
        TabLayout::TStripInput in;
        in.masterWidth = Browser.pnlMaster->width();
        in.addTabWidth = TabLayout::kAddTabWidth;
        in.tabCount = Browser.Slots.iLayerTabCount[iLayer];
        const auto *active = qobject_cast<const TEmbeddedWB *>(Browser.Slots.pGlobalActiveTabsWB.data());
        in.activeSlot = active ? active->Tag : -1;
        in.startingUp = Browser.Run.bStartingUp;
        in.layerIsFirst = iLayer == 1;
        for (int n = 1; n <= kSlotCount; ++n)
            if (const TTabPanel *tp = Browser.Slots.TP[n]; tp && tp->iLayer == iLayer)
                in.tabs.append(TabLayout::TStripTab { n, tp->iTabIndex, tp->bIsActiveTab });
        const TabLayout::TStripLayout layout = TabLayout::LayOutTabStrip(in);
        if (!layout.done)
            return;
        iLayerTabWidth[iLayer] = layout.W;

        for (const TabLayout::TStripTabGeometry &g : layout.tabs) {
            TTabPanel *tab = Browser.Slots.TP[g.slot];
            if (!tab)
                continue;
            if (g.metricsWidthPending) {
                tab->bUseTabWidth = true;
                tab->iTabWidth = g.metricsWidth;
            }
            const int left = g.placed ? g.left : tab->x();
            tab->setGeometry(left, TabLayout::kTabTop, g.width, tab->height());
            tab->ButtonImage->resize(g.buttonImageWidth, tab->ButtonImage->height());
            LayOutCaption(tab);
            RepairColours();
            GuardedStep([&] { makeRounded(tab, TabLayout::kCornerSize); });
            if (g.stretched && !Browser.Run.bStartingUp)
                tab->repaint();
        }
        if (!layout.addTabPlaced || !Browser.pnlAddTab)
            return;
        TPanel *add = Browser.pnlAddTab;
        add->setGeometry(layout.addTabLeft, add->y(), layout.addTabWidth, add->height());
        if (Browser.imageAddTab)
            Browser.imageAddTab->setGeometry(1, 0, layout.addTabWidth, Browser.imageAddTab->height());
        if (Browser.lblAddTab)
            Browser.lblAddTab->move(3, -2);
        GuardedStep([&] { makeRounded(add, TabLayout::kCornerSize); });
        add->lower();
    } catch (const std::exception &) { }
}

void TTabSlotsModule::HideAllUncheckedTabPanelCheckBoxes()
{
    for (int n = 1; n <= kSlotCount; ++n) {
        TTabPanel *tp = Browser.Slots.TP[n];
        if (tp && tp->iLayer == Browser.Slots.iActiveLayer && !tp->bIsActiveTab && !tp->CheckBx->bChecked)
            tp->CheckBx->hide();
    }
}

void TTabSlotsModule::HideAllTabPanelCloseButtons()
{
    for (int n = 1; n <= kSlotCount; ++n) {
        TTabPanel *tp = Browser.Slots.TP[n];
        if (tp && tp->iLayer == Browser.Slots.iActiveLayer && !tp->bIsActiveTab)
            tp->CloseBtnImage->hide();
    }
}

// --- Glyphs.

QImage TTabSlotsModule::IconOfList(int index) const
{
    if (ilistCorvalAndSessionICONS.isEmpty())
        return ControlPicture(QStringLiteral("ilistCorvalAndSessionICONS_0")).toImage();
    if (index < 0 || index >= ilistCorvalAndSessionICONS.size())
        index = 0;
    return ilistCorvalAndSessionICONS[index];
}

void TTabSlotsModule::DrawGlyph(TImage *target, int iconIndex, const QString &url, int fill, bool markTransparent)
{
    if (!target)
        return;
    const QImage icon = IconOfList(iconIndex).scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The icon over black decides: a black or white bottom-left pixel is the icon's background.
    QImage work(16, 16, QImage::Format_ARGB32);
    work.fill(Qt::black);
    {
        QPainter p(&work);
        p.drawImage(0, 0, icon);
    }
    const bool transparent = TabLayout::GlyphDrawnTransparent(work.pixel(0, 15), url, iDisplayColorDepth);
    const QColor background = colorFromPlatformInt(fill);
    QImage glyph(16, 16, QImage::Format_ARGB32);
    glyph.fill(background);
    {
        QPainter p(&glyph);
        if (transparent) {
            // The corner colour of the icon becomes see-through.
            QImage cut = icon.convertToFormat(QImage::Format_ARGB32);
            const QRgb corner = work.pixel(0, 15);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    QRgb c = cut.pixel(x, y);
                    if (qAlpha(c) == 0 || (c & 0xFFFFFF) == (corner & 0xFFFFFF))
                        cut.setPixel(x, y, qRgba(0, 0, 0, 0));
                }
            p.drawImage(0, 0, cut);
        } else {
            QImage opaque(16, 16, QImage::Format_ARGB32);
            opaque.fill(background);
            QPainter q(&opaque);
            q.drawImage(0, 0, icon);
            q.end();
            p.drawImage(0, 0, opaque);
        }
    }
    target->setPicture(QPixmap::fromImage(glyph));
    target->setTransparent(markTransparent);
    if (bWindowUpdateLocked)
        target->update();
    else
        target->repaint();
}

void TTabSlotsModule::SetGlyphsForPassedTabPanel(int iSlot, int iIconIndex)
{
    try {
        TTabPanel *tab = GetTabPanelFromPanelNumFunc(iSlot);
        TImage *holder = IsSlot(iSlot) ? Slot[iSlot].TabIconImage.data() : nullptr;
        const int index = iIconIndex < 0 ? 0 : iIconIndex;
        if (holder)
            holder->setPicture(QPixmap::fromImage(IconOfList(index)));
        if (!tab)
            return;
        tab->iIconIndex = index;
        tab->PageGlyph->clearPicture();
        if (tab->bSecure) {
            setPicture(tab->PageGlyph, QStringLiteral("imagePadlockBMP"));
            return;
        }
        DrawGlyph(tab->PageGlyph, index, tab->sURL, TabLayout::kTabGlyphFill, true);
    } catch (const std::exception &) { }
}

void TTabSlotsModule::SetGlyphsForActiveTabPanelIfNeeded(int iIconIndex)
{
    const TTabPanel *tab = GetTabPanelFromPanelNumFunc(iActivePanelNum);
    if (tab && tab->iIconIndex != iIconIndex)
        SetGlyphsForPassedTabPanel(iActivePanelNum, iIconIndex);
}

void TTabSlotsModule::ShowGenericGlyphForPanelNumber(int iSlot)
{
    GuardedStep([&] { SetGlyphsForPassedTabPanel(iSlot, 0); });
}

void TTabSlotsModule::ChangeToTabGlyphAndResetTabStuff(int iSlot)
{
    try {
        // 1.
        Browser.MasterTimer->bracket.StopAnimationInclResetCorvalLogoAndResetProgBarProc();
        if (Browser.Navigation)
            Browser.Navigation->ForgetContextMenuNewWindow();
        TTabPanel *tab = GetTabPanelFromPanelNumFunc(iSlot);
        if (iSlot != iActivePanelNum || !tab)
            return;
        auto *wb = qobject_cast<TEmbeddedWB *>(Browser.Slots.pGlobalActiveTabsWB.data());

        // 2a. The address bar, unless the user is typing an address.
        if (Browser.iAddressEditPanelNum == 0 && Browser.editAddress) {
            QString location;
            GuardedStep([&] { location = wb ? wb->LocationURL().trimmed() : QString(); });
            QString text = tab->sURL.trimmed().isEmpty() && !IsBlankAddress(location) ? location : tab->sURL;
            if (text == Browser.sAboutBlank)
                text.clear();
            Browser.editAddress->setText(text);
            SetControlHint(Browser.editAddress, text);
        }

        // 2b. The newsfeed button.
        if (QWidget *rss = Browser.btnRSSAvailable) {
            const int middle = Browser.ImageURLBackMiddle ? Browser.ImageURLBackMiddle->width() : 0;
            const bool feeds = !tab->slistNewsfeeds.isEmpty();
            Browser.ChangeEditAddressWidthProcPerbtnRSSVisibility(middle, feeds);
            rss->setVisible(feeds);
            rss->update();
            for (QWidget *w : std::initializer_list<QWidget *> { Browser.imageURLBack, Browser.ImageURLBackMiddle,
                                                                 Browser.imageURLBackRight })
                if (w)
                    w->update();
            if (!Browser.Run.bStartingUp && !bWindowUpdateLocked && (feeds || !Browser.Run.bShuttingDown))
                RedrawWindowNowUnlessLocked(Browser.pnlControls);
        }

        // 3. The page glyph beside the address bar.
        DrawGlyph(Browser.imageCGActive, tab->iIconIndex, tab->sURL, TabLayout::kPageGlyphFill, false);

        // 4. and 5. Back and Forward.
        // The small mode's Back and Forward follow the full ones; the list drop-downs show while
        // the tab has pages in that direction.
        const bool canBack = Slot[iSlot].bSlotCanGoBack;
        for (QWidget *b : std::initializer_list<QWidget *> { Browser.btnBack, Browser.btnBack2 })
            if (b) {
                b->setEnabled(canBack);
                b->setAttribute(Qt::WA_AlwaysShowToolTips, canBack);
            }
        ShowBackOrForwardPicture(true, canBack);
        const bool canForward = Slot[iSlot].bSlotCanGoForward;
        for (QWidget *b : std::initializer_list<QWidget *> { Browser.btnFwd, Browser.btnFwd2 })
            if (b)
                b->setEnabled(canForward);
        ShowBackOrForwardPicture(false, canForward);
        const TTabPanel *hist = Browser.Slots.TP[iSlot];
        if (Browser.btnBackHistory && hist)
            Browser.btnBackHistory->setVisible(Browser.iControlPanelMode != 1 && !hist->slistBackHist.isEmpty());
        if (Browser.btnFwdHistory && hist)
            Browser.btnFwdHistory->setVisible(Browser.iControlPanelMode != 1 && !hist->slistFwdHist.isEmpty());
        // The 3D navigator pad's pictures would follow them too; the pad is not made yet.

        // 6. The history-back button.
        const TWBPanel *panel = Slot[iSlot].PnlWB;
        const int pages = panel ? int(panel->slistURLBackHist.size()) : 0;
        if (pages < 2 && iHistBackBtnState != 2) {
            iHistBackBtnState = 2;
            setPicture(Browser.imageHistBack, QStringLiteral("imageHistBackDormant"));
        } else if (pages >= 2 && iHistBackBtnState != 0) {
            iHistBackBtnState = 0;
            setPicture(Browser.imageHistBack, QStringLiteral("imageHistBackDormant"));
        }
    } catch (const std::exception &) { }
}

void TTabSlotsModule::ShowBackOrForwardPicture(bool back, bool can)
{
    int &state = back ? iBackBtnState : iFwdBtnState;
    TImage *image = back ? Browser.imageBack : Browser.imageForward;
    if (can) {
        if (state != 0) {
            setPicture(image, back ? QStringLiteral("imageBackDormant") : QStringLiteral("imageForwardDormant"));
            state = 0;
        }
    } else if (state != 2) {
        setPicture(image, back ? QStringLiteral("imageBackDisabled") : QStringLiteral("imageForwardDisabled"));
        state = 2;
    }
}

// --- Captions.

void TTabSlotsModule::AssignTitleBarCaptionAndHint(const QString &sText)
{
    if (Browser.Run.bShuttingDown || Browser.Run.bCloseOrRelaunchBtnDown)
        return;
    const QString caption = TitleBarCaptionText(sText);
    if (Browser.lblTitleBarCaption) {
        Browser.lblTitleBarCaption->setCaption(caption);
        SetControlHint(Browser.lblTitleBarCaption, caption);
    }
    Browser.setWindowTitle(MainWindowCaptionText(caption, sUserName));
}

void TTabSlotsModule::AssignTabPanelErrorStrings(int iSlot)
{
    TTabPanel *tab = GetTabPanelFromPanelNumFunc(iSlot);
    TEmbeddedWB *wb = GetWBFromPanelNumFunc(iSlot);
    if (!tab || !wb)
        throw std::runtime_error("no tab or browser in the slot");
    tab->TitleLabel->setCaption(
        ErrorCaptionText(GoCleanUpNaughtyCharactersInTheCaptionString(wb->LocationName(), Browser.sInterfaceFontName)));
    SetControlHint(tab->TitleLabel, ReplaceLonghandHexCharsWithCommonOnes(wb->LocationURL()).trimmed());
    if (tab->bIsActiveTab)
        AssignTitleBarCaptionAndHint(tab->TitleLabel->Caption());
}

void TTabSlotsModule::MakeNewBlankTabAndSetBlankPageGlyphsAndCaptions()
{
    if (Browser.Navigation)
        Browser.Navigation->UserWantsNewTabNEW(true, false);
    SetGlyphsForPassedTabPanel(iActivePanelNum, 0);
    if (TTabPanel *tab = GetTabPanelFromPanelNumFunc(iActivePanelNum)) {
        tab->TitleLabel->setCaption(QString());
        SetControlHint(tab->TitleLabel, Browser.sAboutBlank);
        SetControlHint(tab->PageGlyph, QString());
        AssignTitleBarCaptionAndHint(tab->TitleLabel->Caption());
    }
}

// --- Browser panels.

void TTabSlotsModule::GoAdjustHeightofAnyPnlWBs1to32AsNeeded()
{
    if (!Browser.pnlMaster)
        return;
    const int target = TabLayout::BrowserPanelHeight(Browser.pnlMaster->height(), Browser.iTabRowHeight);
    for (int n = 1; n <= kSlotCount; ++n) {
        GuardedStep([&] {
            TWBPanel *panel = Slot[n].PnlWB;
            if (Browser.Slots.TP[n] && panel && panel->height() != target)
                panel->setGeometry(panel->x(), Browser.pnlMaster->height() - target, panel->width(), target);
        });
    }
}

// --- The floating tab-button panel.

void TTabSlotsModule::HidePnlPortableAndResetItsButtonPositions()
{
    if (Browser.pnlPortable)
        Browser.pnlPortable->hide();
    if (Browser.imageHistBack)
        Browser.imageHistBack->move(2, 2);
    for (TImage *image : { Browser.imageBack, Browser.imageForward, Browser.imageRefresh, Browser.imageCloseExcept })
        if (image)
            image->move(1, 1);
    if (Browser.imageScrollDown)
        Browser.imageScrollDown->move(1, 2);
    for (TPanel *panel : { Browser.pnlButtonHistBack, Browser.pnlBtnBackTabNav, Browser.pnlButtonForward,
                           Browser.pnlButtonRefresh, Browser.pnlButtonCloseExcept, Browser.pnlScrollDown })
        if (panel)
            panel->setBevelOuter(TPanel::TBevel::Raised);
}

void TTabSlotsModule::imagePnlButtonMouseMove(QObject *Sender)
{
    if (Browser.Run.bStartingUp || !Sender)
        return;
    const auto is = [Sender](QWidget *panel, QWidget *image) { return Sender == panel || Sender == image; };
    int code = 0;
    int *state = nullptr;
    TImage *image = nullptr;
    QString hot;
    if (is(Browser.pnlButtonHistBack, Browser.imageHistBack)) {
        code = 1;
        state = &iHistBackBtnState;
        image = Browser.imageHistBack;
        hot = QStringLiteral("imageHistBackHot");
    } else if (is(Browser.pnlBtnBackTabNav, Browser.imageBack)) {
        code = 2;
        state = &iBackBtnState;
        image = Browser.imageBack;
        hot = QStringLiteral("imageBackHot");
    } else if (is(Browser.pnlButtonForward, Browser.imageForward)) {
        code = 3;
        state = &iFwdBtnState;
        image = Browser.imageForward;
        hot = QStringLiteral("ImageForwardHot");
    } else if (is(Browser.pnlButtonRefresh, Browser.imageRefresh)) {
        code = 5;
        state = &iRefreshBtnState;
        image = Browser.imageRefresh;
        hot = QStringLiteral("imageRefreshHot");
    } else if (is(Browser.pnlButtonCloseExcept, Browser.imageCloseExcept)) {
        code = 8;
        state = &iCloseExceptBtnState;
        image = Browser.imageCloseExcept;
        hot = QStringLiteral("imageCloseExceptHot");
    } else if (is(Browser.pnlScrollDown, Browser.imageScrollDown)) {
        code = 10;
        state = &iScrollDownBtnState;
        image = Browser.imageScrollDown;
        hot = QStringLiteral("imageScrollDownHot");
    } else {
        return;
    }
    const bool disabledToo = code == 2 || code == 3;
    if (*state != 1 && !(disabledToo && *state == 2)) {
        TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(code);
        if (code == 8 && Browser.Slots.iLayerTabCount[Browser.Slots.iActiveLayer] <= 1)
            return; // a lone tab has nothing to close besides itself
        *state = 1;
        setPicture(image, hot);
    }
    // The active tab under the panel shows its check box.
    auto *w = qobject_cast<QWidget *>(Sender);
    QWidget *up = w ? w->parentWidget() : nullptr;
    auto *tab = up ? qobject_cast<TTabPanel *>(up->parentWidget()) : nullptr;
    if (!tab && up && up->parentWidget())
        tab = qobject_cast<TTabPanel *>(up->parentWidget()->parentWidget());
    if (tab && tab->bIsActiveTab)
        tab->CheckBx->show();
    if (code != 10)
        Browser.ShowHideFavButtonsChecksForOnOffFlags(true);
}

void TTabSlotsModule::pnlPortableMouseMove(QObject *Sender)
{
    if (Browser.Run.bStartingUp)
        return;
    TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(0);
    auto *w = qobject_cast<QWidget *>(Sender);
    if (auto *tab = w ? qobject_cast<TTabPanel *>(w->parentWidget()) : nullptr; tab && tab->bIsActiveTab)
        tab->CheckBx->show();
    Browser.ShowHideFavButtonsChecksForOnOffFlags(true);
}

void TTabSlotsModule::btnMasterPanel1MouseMove(QObject *)
{
    if (Browser.Run.bStartingUp || Browser.Run.bShuttingDown || Browser.Run.bDestroying || Browser.Run.bCloseOrRelaunchBtnDown ||
        Browser.Run.bClosingAllTabs || Browser.MasterTimer->state.bClosingMultipleTabs ||
        Browser.MasterTimer->state.bLayerHintShown || !Browser.Run.bMultiLoadComplete)
        return;
    AssembleLAYERHintStringsProc();
}

// --- The repair of inactive tabs' pictures.

void TTabSlotsModule::GoUpdateAnyPendingYellows(int iRounds)
{
    bYellowsUpdating = true;
    std::array<bool, kSlotCount + 1> ended {};
    try {
        for (int round = 0; round < iRounds; ++round)
            for (int n = 1; n <= kSlotCount; ++n)
                if (TTabPanel *tp = Browser.Slots.TP[n])
                    if (TabLayout::AdvanceRepairCounters(tp->iYellowTicks, tp->iYellowArmTicks))
                        ended[n] = true;
    } catch (const std::exception &) { }
    GuardedStep([&] {
        for (int n = 1; n <= kSlotCount; ++n) {
            TTabPanel *tp = Browser.Slots.TP[n];
            if (!ended[n] || !tp || tp->bIsActiveTab)
                continue;
            tp->ButtonImage->setPicture(ControlPicture(QStringLiteral("imageInactiveTab")));
            tp->ButtonImage->setPictureName(QStringLiteral("imageInactiveTab"));
            if (!bWindowUpdateLocked)
                tp->ButtonImage->repaint();
        }
        for (int n = 1; n <= kSlotCount; ++n) {
            TTabPanel *tp = Browser.Slots.TP[n];
            if (tp && tp->ButtonImage->isHidden() && !tp->bIsActiveTab && tp->iYellowArmTicks >= 50) {
                tp->ButtonImage->show();
                tp->setColor(Qt::white);
            }
        }
    });
    bYellowsUpdating = false;
}
