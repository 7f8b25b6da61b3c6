// The tab strip on the widgets: tab widths and places, captions, the tab and page glyphs, the
// active tab's address bar, newsfeed button and Back/Forward buttons, the title bar and window
// caption, error captions, browser panel heights, the floating tab-button panel's hover
// pictures, the layer buttons' hover and the repair of inactive tabs' pictures.
#include "tabslotsmodule.h"

#include "favourites/favouritesport.h"
#include "foundation/basiccontrols.h"
#include "foundation/controlimages.h"
#include "foundation/ellipsislabel.h"
#include "foundation/imgbtn.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"
#include "foundation/wbpanel.h"
#include "foundation/windowupdatelock.h"
#include "foundation/guardedstep.h"
#include "foundation/mastertimerport.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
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
    // A missing control, or one with no area yet, keeps whatever mask it has.
    if (!w || w->width() <= 0 || w->height() <= 0)
        return;
    QPainterPath path;
    // `corner` is the full width of the rounding, so half of it is the radius: 10 gives corners of
    // radius 5. The mask is cut for the present size and doesn't follow a resize, so callers call
    // this again after each change of geometry.
    path.addRoundedRect(QRectF(0, 0, w->width(), w->height()), corner / 2.0, corner / 2.0);
    w->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

} // namespace

// --- Tab layout.

void TTabSlotsModule::RepairColours()
{
    // Acts only while the window colour is exactly kWhite; a window of another colour is left
    // alone. That makes it cheap enough to call for each tab of a layout pass.
    if (Window.Window().palette().color(QPalette::Window) == colorFromPlatformInt(TabLayout::kWhite)) {
        const QColor repair = colorFromPlatformInt(TabLayout::kRepairColor);
        QPalette p = Window.Window().palette();
        p.setColor(QPalette::Window, repair);
        Window.Window().setPalette(p);
        // The master panel takes the same colour in the same step, so that the two don't differ.
        if (auto *master = qobject_cast<TPanel *>(Controls.pnlMaster.data()))
            master->setColor(repair);
    }
}

// Gives the title the room left by whichever of the progress indicator, check box and close image
// are showing. It reads the tab's current width and the children's current left edges, so it has
// to run after the tab has its new geometry. The tab must not be null.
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

// Gathers the layer's tabs into a plain input record, lets TabLayout::LayOutTabStrip work out the
// places, then applies the result to the widgets. The second argument is ignored.
void TTabSlotsModule::AdjustPageTabSizeProc(int iLayer, int)
{
    try {
        if (Run.bShuttingDown || Run.bDestroying || !IsLayer(iLayer) || !Controls.pnlMaster)
            return;
        TabLayout::TStripInput in;
        in.masterWidth = Controls.pnlMaster->width();
        in.addTabWidth = TabLayout::kAddTabWidth;
        in.tabCount = Slots.iLayerTabCount[iLayer];
        const auto *active = qobject_cast<const TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
        // The active slot is known from the active browser's Tag; -1 stands for no active browser.
        in.activeSlot = active ? active->Tag : -1;
        in.startingUp = Run.bStartingUp;
        in.layerIsFirst = iLayer == 1;
        // The tabs are collected in slot order, which need not be their order on the strip;
        // iTabIndex carries the position along for the layout.
        for (int n = 1; n <= kSlotCount; ++n)
            if (const TTabPanel *tp = Slots.TP[n]; tp && tp->Tab().iLayer == iLayer)
                in.tabs.append(TabLayout::TStripTab { n, tp->Tab().iTabIndex, tp->Tab().bIsActiveTab });
        const TabLayout::TStripLayout layout = TabLayout::LayOutTabStrip(in);
        // An unfinished layout changes nothing: the widgets and the layer's stored tab width stay
        // as they were.
        if (!layout.done)
            return;
        iLayerTabWidth[iLayer] = layout.W;

        for (const TabLayout::TStripTabGeometry &g : layout.tabs) {
            TTabPanel *tab = Slots.TP[g.slot];
            if (!tab)
                continue;
            // A pending width is written into the tab's own record along with the flag that says
            // to use it, so both must be set together.
            if (g.metricsWidthPending) {
                tab->Tab().bUseTabWidth = true;
                tab->Tab().iTabWidth = g.metricsWidth;
            }
            // A tab the layout didn't place keeps its left edge and takes only the new width.
            const int left = g.placed ? g.left : tab->x();
            tab->setGeometry(left, TabLayout::kTabTop, g.width, tab->height());
            tab->ButtonImage->resize(g.buttonImageWidth, tab->ButtonImage->height());
            LayOutCaption(tab);
            RepairColours();
            // The outline was cut for the old width, so it is cut again once the geometry is set;
            // otherwise a widened tab would stay clipped to its former shape.
            GuardedStep([&] { makeRounded(tab, TabLayout::kCornerSize); });
            // Stretched tabs are painted at once instead of waiting for the event loop, except
            // during start-up.
            if (g.stretched && !Run.bStartingUp)
                tab->repaint();
        }
        if (!layout.addTabPlaced || !Controls.pnlAddTab)
            return;
        TPanel *add = Controls.pnlAddTab;
        add->setGeometry(layout.addTabLeft, add->y(), layout.addTabWidth, add->height());
        if (Controls.imageAddTab)
            Controls.imageAddTab->setGeometry(1, 0, layout.addTabWidth, Controls.imageAddTab->height());
        if (Controls.lblAddTab)
            Controls.lblAddTab->move(3, -2);
        GuardedStep([&] { makeRounded(add, TabLayout::kCornerSize); });
        // The add-tab panel goes beneath its siblings, so where it overlaps a tab the tab is seen.
        add->lower();
    } catch (const std::exception &) { }
}

void TTabSlotsModule::HideAllUncheckedTabPanelCheckBoxes()
{
    for (int n = 1; n <= kSlotCount; ++n) {
        TTabPanel *tp = Slots.TP[n];
        // A ticked box stays visible on an inactive tab, so the user's selection can still be
        // seen. Tabs of other layers and the active tab are not touched.
        if (tp && tp->Tab().iLayer == Slots.iActiveLayer && !tp->Tab().bIsActiveTab && !tp->CheckBx->bChecked)
            tp->CheckBx->hide();
    }
}

void TTabSlotsModule::HideAllTabPanelCloseButtons()
{
    for (int n = 1; n <= kSlotCount; ++n) {
        TTabPanel *tp = Slots.TP[n];
        // Unlike the check boxes, the close images have no state worth keeping in view, so each
        // inactive tab of the active layer loses its own.
        if (tp && tp->Tab().iLayer == Slots.iActiveLayer && !tp->Tab().bIsActiveTab)
            tp->CloseBtnImage->hide();
    }
}

// --- Glyphs.

QString TTabSlotsModule::IconFileOfList(int index) const
{
    if (index < 0 || index >= slistSessionIconFiles.size())
        return QStringLiteral("def_ico");
    return slistSessionIconFiles.at(index);
}

QImage TTabSlotsModule::IconOfList(int index) const
{
    // The empty list has to be handled first: the fall-back to index 0 below is only valid when
    // the list has at least one icon.
    if (ilistCorvalAndSessionICONS.isEmpty())
        return ControlPicture(QStringLiteral("ilistCorvalAndSessionICONS_0")).toImage();
    if (index < 0 || index >= ilistCorvalAndSessionICONS.size())
        index = 0;
    return ilistCorvalAndSessionICONS[index];
}

// Draws an icon at 16 by 16 over the fill colour and hands it to the target. A first drawing over
// black is used only to decide whether the icon's corner colour counts as background; the picture
// shown is then composed separately.
void TTabSlotsModule::DrawGlyph(TImage *target, int iconIndex, const QString &url, int fill, bool markTransparent)
{
    if (!target)
        return;
    const QImage icon = IconOfList(iconIndex).scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The icon over black decides: a black or white bottom-left pixel is the icon's background.
    QImage work(16, 16, QImage::Format_ARGB32);
    // Over black, see-through pixels of the icon come out black, so a transparent corner and a
    // black one are judged alike.
    work.fill(Qt::black);
    {
        QPainter p(&work);
        p.drawImage(0, 0, icon);
    }
    // Pixel (0, 15) is the bottom-left one, as rows run from 0 at the top to 15 at the bottom.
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
                    // The colours are compared without their alpha byte and must match exactly.
                    // With a white corner, 0xFFFFFFFF is cut because its low 24 bits are 0xFFFFFF,
                    // while 0xFFFEFEFE stays. The match covers the whole icon, not just the area
                    // joined to the corner.
                    if (qAlpha(c) == 0 || (c & 0xFFFFFF) == (corner & 0xFFFFFF))
                        cut.setPixel(x, y, qRgba(0, 0, 0, 0));
                }
            p.drawImage(0, 0, cut);
        } else {
            // Here no colour is cut out. The icon's own see-through pixels still show the fill,
            // because the icon is drawn over it.
            QImage opaque(16, 16, QImage::Format_ARGB32);
            opaque.fill(background);
            QPainter q(&opaque);
            q.drawImage(0, 0, icon);
            // The inner painter is ended before its image is used as a source, so that the drawing
            // on it is complete.
            q.end();
            p.drawImage(0, 0, opaque);
        }
    }
    target->setPicture(QPixmap::fromImage(glyph));
    target->setTransparent(markTransparent);
    // While window updates are locked the paint is only queued; otherwise the glyph is painted at
    // once.
    if (bWindowUpdateLocked)
        target->update();
    else
        target->repaint();
}

// Sets both the slot's icon holder and the tab's page glyph, and records the index in the tab.
// ChangeToTabGlyphAndResetTabStuff later draws the glyph beside the address bar from that recorded
// index.
void TTabSlotsModule::SetGlyphsForPassedTabPanel(int iSlot, int iIconIndex)
{
    try {
        TTabPanel *tab = GetTabPanelFromPanelNumFunc(iSlot);
        // The slot table is indexed directly, so the number is checked first; the tab look-up
        // above does its own check and gives nil.
        TImage *holder = IsSlot(iSlot) ? Slot[iSlot].TabIconImage.data() : nullptr;
        // A negative index becomes 0, so -1 shows and records the first icon. An index past the
        // end is recorded as given, and IconOfList draws icon 0 for it.
        const int index = iIconIndex < 0 ? 0 : iIconIndex;
        if (holder)
            holder->setPicture(QPixmap::fromImage(IconOfList(index)));
        // The holder has been updated by now, so a slot without a tab still gets its icon there.
        if (!tab)
            return;
        // Recorded before the padlock case returns, so a secure tab still knows its site icon
        // although its glyph doesn't show it.
        tab->Tab().iIconIndex = index;
        tab->PageGlyph->clearPicture();
        if (tab->Tab().bSecure) {
            setPicture(tab->PageGlyph, QStringLiteral("imagePadlockBMP"));
            return;
        }
        DrawGlyph(tab->PageGlyph, index, tab->Tab().sURL, TabLayout::kTabGlyphFill, true);
    } catch (const std::exception &) { }
}

void TTabSlotsModule::SetGlyphsForActiveTabPanelIfNeeded(int iIconIndex)
{
    const TTabPanel *tab = GetTabPanelFromPanelNumFunc(iActivePanelNum);
    // An unchanged index is skipped, which spares a redraw of the glyph.
    if (tab && tab->Tab().iIconIndex != iIconIndex)
        SetGlyphsForPassedTabPanel(iActivePanelNum, iIconIndex);
}

void TTabSlotsModule::ShowGenericGlyphForPanelNumber(int iSlot)
{
    GuardedStep([&] { SetGlyphsForPassedTabPanel(iSlot, 0); });
}

// Brings the controls around the page in line with the active tab. Step 1 runs for whichever slot
// is passed; everything after it needs that slot to be the active one and to have a tab.
void TTabSlotsModule::ChangeToTabGlyphAndResetTabStuff(int iSlot)
{
    try {
        // 1.
        MasterTimer->StopAnimationInclResetCorvalLogoAndResetProgBarProc();
        if (Navigation)
            Navigation->ForgetContextMenuNewWindow();
        TTabPanel *tab = GetTabPanelFromPanelNumFunc(iSlot);
        // The address bar and buttons belong to the active tab, so a call for a background slot
        // must not reach them.
        if (iSlot != iActivePanelNum || !tab)
            return;
        auto *wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());

        // 2a. The address bar, unless the user is typing an address.
        if (iAddressEditPanelNum == 0 && Controls.editAddress) {
            // The browser's own address is used only when the tab has none recorded and the
            // browser isn't on a blank page. With an empty sURL and a browser at a real page, that
            // page's address is shown; with both blank, the field ends up empty.
            QString location;
            GuardedStep([&] { location = wb ? wb->LocationURL().trimmed() : QString(); });
            QString text =
                tab->Tab().sURL.trimmed().isEmpty() && !IsBlankAddress(location) ? location : tab->Tab().sURL;
            // The blank page's address is never shown to the user; the field and its hint are
            // emptied instead.
            if (text == sAboutBlank)
                text.clear();
            Controls.editAddress->setText(text);
            SetControlHint(Controls.editAddress, text);
        }

        // 2b. The newsfeed button.
        if (QWidget *rss = Controls.btnRSSAvailable) {
            const int middle = Controls.ImageURLBackMiddle ? Controls.ImageURLBackMiddle->width() : 0;
            const bool feeds = !tab->Tab().slistNewsfeeds.isEmpty();
            // The address field's width is adjusted before the button is shown or hidden, with the
            // same `feeds` value, so the two stay in step.
            Favourites->ChangeEditAddressWidthProcPerbtnRSSVisibility(middle, feeds);
            rss->setVisible(feeds);
            rss->update();
            for (QWidget *w : std::initializer_list<QWidget *> { Controls.imageURLBack, Controls.ImageURLBackMiddle,
                                                                 Controls.imageURLBackRight })
                if (w)
                    w->update();
            if (!Run.bStartingUp && !bWindowUpdateLocked && (feeds || !Run.bShuttingDown))
                RedrawWindowNowUnlessLocked(Controls.pnlControls);
        }

        // 3. The page glyph beside the address bar.
        DrawGlyph(Controls.imageCGActive, tab->Tab().iIconIndex, tab->Tab().sURL, TabLayout::kPageGlyphFill, false);

        // 4. and 5. Back and Forward.
        // The small mode's Back and Forward follow the full ones; the list drop-downs show while
        // the tab has pages in that direction.
        const bool canBack = Slot[iSlot].bSlotCanGoBack;
        for (QWidget *b : std::initializer_list<QWidget *> { Controls.btnBack, Controls.btnBack2 })
            if (b) {
                b->setEnabled(canBack);
                b->setAttribute(Qt::WA_AlwaysShowToolTips, canBack);
            }
        // The floating panel's picture has its own state and is changed through
        // ShowBackOrForwardPicture, apart from enabling the buttons above.
        ShowBackOrForwardPicture(true, canBack);
        const bool canForward = Slot[iSlot].bSlotCanGoForward;
        for (QWidget *b : std::initializer_list<QWidget *> { Controls.btnFwd, Controls.btnFwd2 })
            if (b)
                b->setEnabled(canForward);
        ShowBackOrForwardPicture(false, canForward);
        const TTabPanel *hist = Slots.TP[iSlot];
        if (Controls.btnBackHistory && hist)
            Controls.btnBackHistory->setVisible(iControlPanelMode != 1 && !Slots.Tab[iSlot].slistBackHist.isEmpty());
        if (Controls.btnFwdHistory && hist)
            Controls.btnFwdHistory->setVisible(iControlPanelMode != 1 && !Slots.Tab[iSlot].slistFwdHist.isEmpty());
        // The 3D navigator pad draws its back and forward pictures from these buttons' states.

        // 6. The history-back button.
        const TWBPanel *panel = Slot[iSlot].PnlWB;
        // Completed pages are appended to this list, so a single entry is the page on show and
        // going back needs at least two. The state is 2 below that and 0 from two pages on, and is
        // only written when it changes; a hot state of 1 is also reset here.
        const int pages = panel ? int(panel->slistURLBackHist.size()) : 0;
        if (pages < 2 && iHistBackBtnState != 2) {
            iHistBackBtnState = 2;
            setPicture(Controls.imageHistBack, QStringLiteral("imageHistBackDormant"));
        } else if (pages >= 2 && iHistBackBtnState != 0) {
            iHistBackBtnState = 0;
            setPicture(Controls.imageHistBack, QStringLiteral("imageHistBackDormant"));
        }
    } catch (const std::exception &) { }
}

// The state numbers are 0 for dormant, 1 for hot and 2 for disabled. They are shared with
// imagePnlButtonMouseMove, which sets 1, so a hot button that can still be used returns to dormant
// here. The picture is only replaced when the state differs, and picture and state must change
// together.
void TTabSlotsModule::ShowBackOrForwardPicture(bool back, bool can)
{
    int &state = back ? iBackBtnState : iFwdBtnState;
    TImage *image = back ? Controls.imageBack : Controls.imageForward;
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
    // Once closing has begun, the title bar and window caption keep their last text.
    if (Run.bShuttingDown || Run.bCloseOrRelaunchBtnDown)
        return;
    const QString caption = TitleBarCaptionText(sText);
    if (Controls.lblTitleBarCaption) {
        Controls.lblTitleBarCaption->setCaption(caption);
        SetControlHint(Controls.lblTitleBarCaption, caption);
    }
    Window.Window().setWindowTitle(MainWindowCaptionText(caption, sUserName));
}

void TTabSlotsModule::AssignTabPanelErrorStrings(int iSlot)
{
    TTabPanel *tab = GetTabPanelFromPanelNumFunc(iSlot);
    TEmbeddedWB *wb = GetWBFromPanelNumFunc(iSlot);
    // This method has no handler of its own, so callers must expect the exception when the slot
    // lacks a tab or a browser.
    if (!tab || !wb)
        throw std::runtime_error("no tab or browser in the slot");
    tab->TitleLabel->setCaption(
        ErrorCaptionText(GoCleanUpNaughtyCharactersInTheCaptionString(wb->LocationName(), sInterfaceFontName)));
    // The caption says there was an error; the hint keeps the address that failed.
    SetControlHint(tab->TitleLabel, ReplaceLonghandHexCharsWithCommonOnes(wb->LocationURL()).trimmed());
    // The title bar copies the label's caption, so this has to come after the caption is set. An
    // inactive tab must not change the title bar.
    if (tab->Tab().bIsActiveTab)
        AssignTitleBarCaptionAndHint(tab->TitleLabel->Caption());
}

void TTabSlotsModule::MakeNewBlankTabAndSetBlankPageGlyphsAndCaptions()
{
    if (Navigation)
        Navigation->UserWantsNewTabNEW(true, false);
    // iActivePanelNum is read after the request for a new tab, so these steps act on the slot that
    // is active by then, not the one active on entry.
    SetGlyphsForPassedTabPanel(iActivePanelNum, 0);
    if (TTabPanel *tab = GetTabPanelFromPanelNumFunc(iActivePanelNum)) {
        tab->TitleLabel->setCaption(QString());
        SetControlHint(tab->TitleLabel, sAboutBlank);
        SetControlHint(tab->PageGlyph, QString());
        AssignTitleBarCaptionAndHint(tab->TitleLabel->Caption());
    }
}

// --- Browser panels.

void TTabSlotsModule::GoAdjustHeightofAnyPnlWBs1to32AsNeeded()
{
    if (!Controls.pnlMaster)
        return;
    const int target = TabLayout::BrowserPanelHeight(Controls.pnlMaster->height(), iTabRowHeight);
    for (int n = 1; n <= kSlotCount; ++n) {
        GuardedStep([&] {
            TWBPanel *panel = Slot[n].PnlWB;
            // Only a slot with both a tab and a panel is adjusted, and only when the height
            // differs. The panel is aligned to the bottom: with a master height of 700 and a
            // target of 670, its top is at 30, leaving the tab row free above it.
            if (Slots.TP[n] && panel && panel->height() != target)
                panel->setGeometry(panel->x(), Controls.pnlMaster->height() - target, panel->width(), target);
        });
    }
}

// --- The floating tab-button panel.

void TTabSlotsModule::HidePnlPortableAndResetItsButtonPositions()
{
    // Hides the panel and returns each picture to its rest offset and each button to its raised
    // look, so the panel doesn't reappear with a button still pressed. The offsets differ: (2, 2)
    // for history back, (1, 2) for scroll down and (1, 1) for the others.
    if (Controls.pnlPortable)
        Controls.pnlPortable->hide();
    if (Controls.imageHistBack)
        Controls.imageHistBack->move(2, 2);
    for (TImage *image :
         { Controls.imageBack, Controls.imageForward, Controls.imageRefresh, Controls.imageCloseExcept })
        if (image)
            image->move(1, 1);
    if (Controls.imageScrollDown)
        Controls.imageScrollDown->move(1, 2);
    for (TPanel *panel : { Controls.pnlButtonHistBack, Controls.pnlBtnBackTabNav, Controls.pnlButtonForward,
                           Controls.pnlButtonRefresh, Controls.pnlButtonCloseExcept, Controls.pnlScrollDown })
        if (panel)
            panel->setBevelOuter(TPanel::TBevel::Raised);
}

// Finds which button the mouse is over, whether the event came from its panel or its picture, and
// makes that one hot after cooling the others. The code names the button for
// TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept; the state pointer lets one piece of code
// serve all the buttons.
void TTabSlotsModule::imagePnlButtonMouseMove(QObject *Sender)
{
    if (Run.bStartingUp || !Sender)
        return;
    // Sender is known not to be null here, so a control that doesn't exist can't match by
    // accident.
    const auto is = [Sender](QWidget *panel, QWidget *image) { return Sender == panel || Sender == image; };
    int code = 0;
    int *state = nullptr;
    TImage *image = nullptr;
    QString hot;
    if (is(Controls.pnlButtonHistBack, Controls.imageHistBack)) {
        code = 1;
        state = &iHistBackBtnState;
        image = Controls.imageHistBack;
        hot = QStringLiteral("imageHistBackHot");
    } else if (is(Controls.pnlBtnBackTabNav, Controls.imageBack)) {
        code = 2;
        state = &iBackBtnState;
        image = Controls.imageBack;
        hot = QStringLiteral("imageBackHot");
    } else if (is(Controls.pnlButtonForward, Controls.imageForward)) {
        code = 3;
        state = &iFwdBtnState;
        image = Controls.imageForward;
        hot = QStringLiteral("ImageForwardHot");
    } else if (is(Controls.pnlButtonRefresh, Controls.imageRefresh)) {
        code = 5;
        state = &iRefreshBtnState;
        image = Controls.imageRefresh;
        hot = QStringLiteral("imageRefreshHot");
    } else if (is(Controls.pnlButtonCloseExcept, Controls.imageCloseExcept)) {
        code = 8;
        state = &iCloseExceptBtnState;
        image = Controls.imageCloseExcept;
        hot = QStringLiteral("imageCloseExceptHot");
    } else if (is(Controls.pnlScrollDown, Controls.imageScrollDown)) {
        code = 10;
        state = &iScrollDownBtnState;
        image = Controls.imageScrollDown;
        hot = QStringLiteral("imageScrollDownHot");
    } else {
        return;
    }
    // Only Back and Forward treat state 2 as disabled and refuse to turn hot; the other buttons
    // turn hot from any state but 1.
    const bool disabledToo = code == 2 || code == 3;
    if (*state != 1 && !(disabledToo && *state == 2)) {
        // The mouse moves many times over one button, so this is reached only on the change to
        // hot. The other buttons are cooled before this one's state is set.
        TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(code);
        if (code == 8 && Slots.iLayerTabCount[Slots.iActiveLayer] <= 1)
            return; // a lone tab has nothing to close besides itself
        *state = 1;
        setPicture(image, hot);
    }
    // The active tab under the panel shows its check box.
    auto *w = qobject_cast<QWidget *>(Sender);
    // The tab is two levels above a button panel and three above the picture inside it, so both
    // distances are tried.
    QWidget *up = w ? w->parentWidget() : nullptr;
    auto *tab = up ? qobject_cast<TTabPanel *>(up->parentWidget()) : nullptr;
    if (!tab && up && up->parentWidget())
        tab = qobject_cast<TTabPanel *>(up->parentWidget()->parentWidget());
    if (tab && tab->Tab().bIsActiveTab)
        tab->CheckBx->show();
    if (code != 10)
        Favourites->ShowHideFavButtonsChecksForOnOffFlags(true);
}

void TTabSlotsModule::pnlPortableMouseMove(QObject *Sender)
{
    if (Run.bStartingUp)
        return;
    // Code 0 belongs to none of the buttons, so no button is spared and all of them cool down.
    TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(0);
    auto *w = qobject_cast<QWidget *>(Sender);
    if (auto *tab = w ? qobject_cast<TTabPanel *>(w->parentWidget()) : nullptr; tab && tab->Tab().bIsActiveTab)
        tab->CheckBx->show();
    Favourites->ShowHideFavButtonsChecksForOnOffFlags(true);
}

void TTabSlotsModule::btnMasterPanel1MouseMove(QObject *)
{
    // The layer hint is not built while the window starts, closes or shuts tabs, before the
    // multiple load is complete, or when a hint is already showing.
    if (Run.bStartingUp || Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown || Run.bClosingAllTabs ||
        MasterTimer->state.bClosingMultipleTabs || MasterTimer->state.bLayerHintShown || !Run.bMultiLoadComplete)
        return;
    AssembleLAYERHintStringsProc();
}

// --- The repair of inactive tabs' pictures.

void TTabSlotsModule::GoUpdateAnyPendingYellows(int iRounds)
{
    // The flag is up for the whole pass. The counting below catches its exceptions so that the
    // flag is still lowered at the end.
    bYellowsUpdating = true;
    // Marks the slots whose counter ran out in any of the rounds, so that a picture is replaced
    // once after the counting, however many rounds were asked for.
    std::array<bool, kSlotCount + 1> ended {};
    try {
        for (int round = 0; round < iRounds; ++round)
            for (int n = 1; n <= kSlotCount; ++n)
                if (TTabPanel *tp = Slots.TP[n])
                    if (TabLayout::AdvanceRepairCounters(tp->Tab().iYellowTicks, tp->Tab().iYellowArmTicks))
                        ended[n] = true;
    } catch (const std::exception &) { }
    GuardedStep([&] {
        for (int n = 1; n <= kSlotCount; ++n) {
            TTabPanel *tp = Slots.TP[n];
            // The active tab's counters advance like the others', but its picture is never
            // replaced with the inactive one.
            if (!ended[n] || !tp || tp->Tab().bIsActiveTab)
                continue;
            tp->ButtonImage->setPicture(ControlPicture(QStringLiteral("imageInactiveTab")));
            tp->ButtonImage->setPictureName(QStringLiteral("imageInactiveTab"));
            if (!bWindowUpdateLocked)
                tp->ButtonImage->repaint();
        }
        for (int n = 1; n <= kSlotCount; ++n) {
            TTabPanel *tp = Slots.TP[n];
            // A second repair, independent of `ended`: an inactive tab whose button image is still
            // hidden when its arm counter stands at 50 or more gets the image back. At 49 it is
            // left for a later call.
            if (tp && tp->ButtonImage->isHidden() && !tp->Tab().bIsActiveTab && tp->Tab().iYellowArmTicks >= 50) {
                tp->ButtonImage->show();
                tp->setColor(Qt::white);
            }
        }
    });
    bYellowsUpdating = false;
}
