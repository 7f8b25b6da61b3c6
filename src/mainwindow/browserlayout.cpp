// The main window's layout: the control panel at every width and size mode, the panel stack and
// its splitter, the tools area with its pages and tabs, and the maximised workspace. The places
// come from the plain-value geometry (panelgeometry.h); this file applies them to the controls.
#include "windowlayout.h"

#include "browsercreate.h"
#include "browserframestate.h"
#include "cleanscreen.h"
#include "clicklessrules.h"
#include "controlindex.h"
#include "downloads/downloadsmodule.h"
#include "downloads/mediamodule.h"
#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/imagelistanim.h"
#include "foundation/imgbtn.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefkeys.h"
#include "foundation/prefsfile.h"
#include "foundation/prefstore.h"
#include "foundation/standin.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/wallcalendar.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsmodule.h"
#include "mastertimer.h"
#include "navigation/navigationmodule.h"
#include "news/newsmodule.h"
#include "panelgeometry.h"
#include "pictures/picturesmodule.h"
#include "platform/webbrowser.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"
#include "splitterbar.h"
#include "windowhost.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>
#include <QTreeWidget>

#include <optional>
#include <utility>

using PanelGeometry::TShow;

namespace {

// The window-update lock of a layout step, taken only when asked and no one holds it.
struct TLayoutLock
{
    // Empty when the lock was not taken. The destructor then releases nothing, so in nested layout
    // steps the outermost holder keeps the window frozen until its own work is done, for example
    // while closing the tools area first leaves the maximised workspace.
    std::optional<TUpdateLockScope> scope;
    TLayoutLock(QWidget *window, bool take)
    {
        if (take && !bWindowUpdateLocked)
            scope.emplace(window, TUpdateLockForm::MainWindow);
    }
};

// The suffix is glued to a control name to find the hidden template with the pictures of that
// size: "btnNewQGroup" in mode 2 becomes "btnNewQGroupMedium". Any mode other than 3 or 2 counts
// as Light.
QString modeSuffix(int mode)
{
    return mode == 3 ? QStringLiteral("Full") : (mode == 2 ? QStringLiteral("Medium") : QStringLiteral("Light"));
}

// Tests the widget's own hidden flag and not isVisible, which is false as long as a parent is
// hidden. So the layout gets the right answer before the window is on screen. Null counts as not
// shown.
bool shown(const QWidget *w)
{
    return w && !w->isHidden();
}

// The active browser's Tag is its slot number and indexes the table of tab panels. Without an
// active browser, or with a Tag outside 1 to 32, the result is null, and callers must test for it.
TTabPanel *activeTabPanel(const TSlotTable &slotTable)
{
    const auto *wb = qobject_cast<const TEmbeddedWB *>(slotTable.pGlobalActiveTabsWB.data());
    return wb && wb->Tag >= 1 && wb->Tag <= 32 ? slotTable.TP[wb->Tag].data() : nullptr;
}

// A picture that fills a rectangle with a vertical gradient, for the control panel's
// background and the tools area's tabs.
QPixmap gradientPicture(QSize size, const QColor &top, const QColor &bottom)
{
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(pm.rect(), g);
    return pm;
}

// One end or the middle of a rounded field (the address and search images): white inside a
// blue-grey border, rounded at the ends.
QPixmap fieldPicture(QSize size, int part, const QColor &border)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border, 1));
    p.setBrush(Qt::white);
    // The half-pixel inset puts the centre of the one-pixel border on whole pixels; without it
    // antialiasing would smear the line over two rows.
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    const qreal radius = size.height() / 2.5;
    // At 10 by 26 the radius is 10.4, so the rectangle's right edge moves from 9.5 to 30.3 and its
    // right-hand corners fall outside the picture. What remains is a left end that is open on the
    // right. Part 2 mirrors this.
    if (part == 0) { // left end: the rounding continues past the right edge
        p.drawRoundedRect(r.adjusted(0, 0, radius * 2, 0), radius, radius);
    } else if (part == 2) {
        p.drawRoundedRect(r.adjusted(-radius * 2, 0, 0, 0), radius, radius);
    } else {
        // The middle gets a top and a bottom line but no side lines, so it can be stretched to any
        // width and still join both ends without a seam.
        p.fillRect(QRectF(0, 1, size.width(), size.height() - 2), Qt::white);
        p.drawLine(QPointF(0, 0.5), QPointF(size.width(), 0.5));
        p.drawLine(QPointF(0, size.height() - 0.5), QPointF(size.width(), size.height() - 0.5));
    }
    return pm;
}

QPixmap roundedPanelPicture(QSize size, const QColor &fill, const QColor &border)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border, 1));
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, fill.lighter(115));
    g.setColorAt(1, fill);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 8, 8);
    return pm;
}

// The close cross of the tools area.
QPixmap closeCrossPicture()
{
    QPixmap pm(13, 13);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // No pen while the red square is filled, so it has no outline; the white pen for the cross is
    // set only afterwards.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0x3C, 0x28));
    p.drawRoundedRect(QRectF(0, 0, 13, 13), 3, 3);
    p.setPen(QPen(Qt::white, 1.8));
    p.drawLine(QPointF(3.5, 3.5), QPointF(9.5, 9.5));
    p.drawLine(QPointF(9.5, 3.5), QPointF(3.5, 9.5));
    return pm;
}

} // namespace

// Splits the bundle of controls into its groups and picks single widgets, metrics and run flags
// out of the shared host, so that the methods below can name them directly. Nothing is placed or
// drawn here; ConnectLayoutHandlers and DrawLayoutPictures are separate calls.
TWindowLayout::TWindowLayout(TWindowHost &window, TControlHost &host, TBrowserControls &controls,
                             TBrowserFrameState &state, TPrefsSnapshot &prf, TPrefStore &prefStore,
                             TCleanScreen &cleanScreen, QPointer<QLabel> &lblStatusLink,
                             QAction *&changeTitleBarLookEntry, TWindowLayoutPeers peers)
    : TWindowLayoutPeers(std::move(peers))
    , Host(window)
    , Shared(host)
    , Panels(controls.Panels)
    , TitleStrip(controls.TitleStrip)
    , ControlPanel(controls.ControlPanel)
    , TabArea(controls.TabArea)
    , StatusBar(controls.StatusBar)
    , FeaturePages(controls.FeaturePages)
    , Reminder(controls.Reminder)
    , PrefPages(controls.PrefPages)
    , ToolsFrame(controls.ToolsFrame)
    , State(state)
    , Prf(prf)
    , PrefStore(prefStore)
    , CleanScreen(cleanScreen)
    , lblStatusLink(lblStatusLink)
    , Changetitlebarcolorandanimationsettings1(changeTitleBarLookEntry)
    , Run(host.Run)
    , Slots(host.Slots)
    , pnlMaster(host.Widgets.pnlMaster)
    , AnimateImage1(host.Widgets.AnimateImage1)
    , ImageURLBackMiddle(host.Widgets.ImageURLBackMiddle)
    , btnRSSAvailable(host.Widgets.btnRSSAvailable)
    , pnlHistSelect(host.Widgets.pnlHistSelect)
    , lblVidoZidire(host.Widgets.lblVidoZidire)
    , iSideBorderCX(host.Metrics.iSideBorderCX)
    , iTabRowHeight(host.Metrics.iTabRowHeight)
    , bGenerateThumbs(host.TabStrip.bGenerateThumbs)
    , sInterfaceFontName(host.Metrics.sInterfaceFontName)
{ }

QWidget &TWindowLayout::Form() const
{
    return Host.Window();
}

// Looks in the cache first and walks the window only for a name not found there. The result is
// null when the window has no such control, so callers test it.
QWidget *TWindowLayout::LayoutControl(const QString &name)
{
    if (QWidget *known = m_layoutControls.value(name))
        return known;
    FindLayoutControls({ name });
    return m_layoutControls.value(name);
}

void TWindowLayout::FindLayoutControls(const QSet<QString> &names)
{
    QSet<QString> unknown;
    // A name counts as unknown when it was never cached and also when its cached pointer is null,
    // so such a control is searched for again.
    for (const QString &name : names)
        if (!m_layoutControls.value(name))
            unknown.insert(name);
    if (unknown.isEmpty())
        return;
    // The window's own controls of those names, not the hidden picture templates, found in one
    // walk of the window; a name the window has no control of stays unknown and is looked for
    // again next time.
    const QHash<QString, QWidget *> found = FirstWidgetsNamed(Form(), unknown, Panels.pnlImageTemplates);
    for (auto it = found.constBegin(); it != found.constEnd(); ++it)
        m_layoutControls.insert(it.key(), it.value());
}

// --- Pictures of the layout's own images.

void TWindowLayout::DrawLayoutPictures()
{
    const QColor border(0x7F, 0x9D, 0xB9);
    // The number beside each image is the part fieldPicture draws: 0 for the left end, 2 for the
    // right end. The middle, part 1, is handled separately because it is held as a plain widget
    // and must be cast first.
    for (auto [image, part] : { std::pair { ControlPanel.imageURLBack, 0 }, { ControlPanel.imageURLBackRight, 2 } })
        image->setPicture(fieldPicture(QSize(10, 26), part, border));
    if (auto *middle = qobject_cast<TImage *>(ImageURLBackMiddle.data())) {
        middle->setStretch(true);
        middle->setPicture(fieldPicture(QSize(64, 26), 1, border));
    }
    ToolsFrame.imageUSearchBack->setPicture(fieldPicture(QSize(10, 26), 0, border));
    ToolsFrame.imageUSearchBackRight->setPicture(fieldPicture(QSize(10, 26), 2, border));
    ToolsFrame.imageUSearchBackMiddle->setStretch(true);
    ToolsFrame.imageUSearchBackMiddle->setPicture(fieldPicture(QSize(64, 26), 1, border));
    // The ends are drawn at 10 by 26 and stretched to whatever place the layout gives them, so a
    // change of height needs no new picture.
    for (TImage *image : { ControlPanel.imageURLBack, ControlPanel.imageURLBackRight, ToolsFrame.imageUSearchBack, ToolsFrame.imageUSearchBackRight })
        image->setStretch(true);
    ToolsFrame.imageNavBk->setPicture(roundedPanelPicture(QSize(236, 33), QColor(0xC9, 0xDA, 0xF0), QColor(0x9F, 0xB6, 0xD6)));
    ToolsFrame.imageNavTopBackground->setPicture(QPixmap());
    ToolsFrame.imageBevelBack->setPicture(roundedPanelPicture(QSize(142, 90), QColor(0x8E, 0xA9, 0xCF), QColor(0x5D, 0x7C, 0xAA)));
    ToolsFrame.imagePToolTabActive->setPicture(gradientPicture(QSize(80, 26), QColor(0xFF, 0xFF, 0xFF), QColor(0xDD, 0xE8, 0xF6)));
    ToolsFrame.imagePToolTabInactive->setPicture(
        gradientPicture(QSize(80, 26), QColor(0x4A, 0x78, 0xC0), QColor(0x23, 0x4E, 0x9A)));
    ToolsFrame.imageClosePowerTools->setPicture(closeCrossPicture());
    SetControlHint(ToolsFrame.imageClosePowerTools, QStringLiteral("Close this panel     Alt+X"));
}

// --- The control panel.

void TWindowLayout::SetControlPanelControlMetrics(int mode, bool keepFavouritePictures)
{
    // During shutdown or a relaunch the controls may be on their way out, so nothing is redrawn or
    // moved and the current mode stays as it was.
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    // Any mode outside 1 to 3 becomes the full panel, so the code below can count on one of three
    // values.
    if (mode < 1 || mode > 3)
        mode = 3;
    // The pictures that depend on the size mode: the switches first, then the mode's sets.
    GuardedStep([&] {
        // Both buttons are given their own present Tag again: their state does not change, but
        // their pictures are picked anew.
        Protection->ChangeTrustLevelButtonAndLevelTo(ControlPanel.btnSetSecurityMode->Tag());
        News->ChangebtnNewsPics(ControlPanel.btnNews->Tag());
        // The argument is the reverse of the button's state: Tag 1 passes 0, any other Tag passes
        // 1. Plain window resizes ask to keep these pictures, and during start-up they are left
        // alone as well.
        if (!keepFavouritePictures && !bStartingUp)
            Favourites->ChangebtnFavoriteButtonsONOFFPics(ControlPanel.btnFavoriteButtonsONOFF->Tag() == 1 ? 0 : 1);
    });
    GuardedStep([&] {
        // Full is 99 pixels high, medium 76 and light 32. The height is set before the places are
        // worked out, because the background and the stack below read it from the panel.
        const int height = mode == 3 ? 99 : (mode == 2 ? 76 : 32);
        Panels.pnlControls->resize(Panels.pnlControls->width(), height);
        ToolsFrame.imageMnGrad->setPicture(gradientPicture(QSize(16, height), QColor(0xEE, 0xF4, 0xFC), QColor(0xC9, 0xD9, 0xEE)));
        const QString suffix = modeSuffix(mode);
        // Copies a template's pictures to a live button. When the window has no template of that
        // name the button keeps the pictures it has.
        auto take = [this](TImgBtn *button, const QString &templateName) {
            if (auto *source = FindImgBtn(Form(), templateName); source && button)
                button->TakePicturesFrom(source);
        };
        take(ControlPanel.btnToggleQGs, QStringLiteral("QG") + suffix);
        take(ControlPanel.btnNewQGroup, QStringLiteral("btnNewQGroup") + suffix);
        if (mode != 1) {
            if (ControlPanel.imageBigThumb)
                ControlPanel.imageBigThumb->setPicture(mode == 3 ? ControlPanel.imageCorval->Picture() : ControlPanel.imageCorvalMedium->Picture());
            auto *anim = qobject_cast<TAnimateImage *>(AnimateImage1.data());
            TImageList *strip = mode == 3 ? ControlPanel.ImageListLargeAnim : ControlPanel.ImageListMediumAnim;
            // This method runs on every window resize, so the strip is completed and assigned only
            // when the mode really changed it.
            if (anim && strip && anim->Images() != strip) {
                CompleteAnimationStrip(strip);
                anim->setImages(strip);
            }
            // Each button finds its template by its own object name plus the suffix, so renaming
            // one of these buttons means renaming its templates too.
            for (TImgBtn *b : { ControlPanel.btnMediaPlayer, ControlPanel.btnCorvalWP, ControlPanel.btnPicStore, ControlPanel.btnWordFlagger, ControlPanel.btnShowVisHist,
                                ControlPanel.btnCalendarClock, ControlPanel.btnUserPrefs, ControlPanel.btnFindStuff })
                take(b, b->objectName() + suffix);
            take(ControlPanel.btnWordExplorer1, QStringLiteral("btnWordExplorer") + suffix);
            // The picture is replaced only when the template exists and holds one; otherwise the
            // old picture stays instead of going blank.
            if (const auto *factory = Form().findChild<TImage *>(QStringLiteral("imageButtonFactory") + suffix);
                factory && ToolsFrame.imageButtonFactory && !factory->Picture().isNull())
                ToolsFrame.imageButtonFactory->setPicture(factory->Picture());
            // The name carries the direction as well as the size: with Tag 1 in full mode it is
            // "btnTabDirectionAfterCloseLEFTFull", with any other Tag the RIGHT template is taken.
            take(ControlPanel.btnTabDirectionAfterClose,
                 QStringLiteral("btnTabDirectionAfterClose") +
                     (ControlPanel.btnTabDirectionAfterClose->Tag() == 1 ? QStringLiteral("LEFT") : QStringLiteral("RIGHT")) +
                     suffix);
        } else {
            take(ControlPanel.btnWordExplorer1, QStringLiteral("btnWordExplorerLight"));
            // The small logo is filled once and then kept. The medium picture is preferred, and
            // the full one stands in when the medium one is empty.
            if (ToolsFrame.imageCorvalLogoSmallest->Picture().isNull())
                ToolsFrame.imageCorvalLogoSmallest->setPicture(
                    ControlPanel.imageCorvalMedium->Picture().isNull() ? ControlPanel.imageCorval->Picture() : ControlPanel.imageCorvalMedium->Picture());
        }
    });
    // The places of the mode, then the cluster and what lies right of it; the address images
    // show even after a failure above.
    iControlPanelMode = mode;
    // Reads the mode from iControlPanelMode, so the assignment has to come before it. Both stand
    // outside the guarded steps, and so the panel is placed for the new mode even when a picture
    // failed.
    AdjustNavAndRightOfNavButtonPlacements();
    for (QWidget *w :
         { static_cast<QWidget *>(ControlPanel.imageURLBack), ImageURLBackMiddle.data(), static_cast<QWidget *>(ControlPanel.imageURLBackRight) })
        if (w)
            w->show();
}

// Two separate guards: a failure while placing the control panel does not keep the bottom and
// status bars from being adjusted.
void TWindowLayout::AdjustNavAndRightOfNavButtonPlacements()
{
    GuardedStep([&] { ApplyControlPanelPlaces(); });
    GuardedStep([&] { ShowOrHideBottomAndStatusForWidth(); });
}

void TWindowLayout::ApplyControlPanelPlaces()
{
    PanelGeometry::TControlPanelInput in;
    in.mode = iControlPanelMode;
    in.formWidth = Form().width();
    in.panelWidth = Panels.pnlControls->width();
    in.feuxTopWidth = Panels.pnlFeuxTop->width();
    // A hidden title bar counts as height 0, so the geometry gives its room to what lies below.
    in.feuxTopHeight = shown(Panels.pnlFeuxTop) ? Panels.pnlFeuxTop->height() : 0;
    in.sideBorder = iSideBorderCX;
    in.layerPanelAdjWidth = Shared.LayerPanelAdjWidthFunc();
    in.masterWidth = pnlMaster ? pnlMaster->width() : in.panelWidth;
    bool zoomRead = false;
    // The label holds the bare number, as the percent sign is an image of its own. "150" gives
    // 150; text that is no number gives -1, which tells the geometry that the zoom is not known.
    const int zoom = ControlPanel.lblZoomPercent->text().trimmed().toInt(&zoomRead);
    in.zoomPercent = zoomRead ? zoom : -1;
    const int box = Prf.intValue(QStringLiteral("SrBoSzeWdt"));
    // Only the three widths 123, 221 and 343 are accepted from the preferences. A stored 200, or
    // no stored value, falls back to 123.
    in.searchBoxWidth = box == 123 || box == 221 || box == 343 ? box : 123;
    in.feedButtonVisible = shown(btnRSSAvailable.data());
    in.searchShelfVisible = shown(ToolsFrame.imageUSearchBack) || iControlPanelMode != 3;
    in.showPageTitle = !PrefPages.cbShowPageTitleOnTitleBar || PrefPages.cbShowPageTitleOnTitleBar->isChecked();
    in.generateThumbs = bGenerateThumbs;
    in.mediaPageOpen = IsPowerToolsPageShowingFunc(QStringLiteral("tsCorvalMedia"), 6);
    in.maxWorkspace = bMaxWorkSpace;
    // The nickname takes the width of its text, up to the title's margin.
    if (TitleStrip.lblUsernameNickOtherTitlebar) {
        // The text's width plus 4 pixels, but at most 146. It must be set before nickRightEdge is
        // read below, since the geometry is given the label's right edge.
        const int textWidth =
            TitleStrip.lblUsernameNickOtherTitlebar->fontMetrics().horizontalAdvance(TitleStrip.lblUsernameNickOtherTitlebar->text()) + 4;
        TitleStrip.lblUsernameNickOtherTitlebar->resize(qMin(textWidth, 146), TitleStrip.lblUsernameNickOtherTitlebar->height());
    }
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the first free
    // one. A hidden nickname gives 0.
    in.nickRightEdge = shown(TitleStrip.lblUsernameNickOtherTitlebar) ? TitleStrip.lblUsernameNickOtherTitlebar->geometry().right() + 1 : 0;

    const PanelGeometry::TPlaces places = PanelGeometry::ControlPanelPlaces(in);
    // All names are looked up together first, so one walk of the window finds every missing
    // control. The loop below then mostly reads the cache.
    QSet<QString> names;
    for (const auto &entry : places.all())
        names.insert(entry.first);
    FindLayoutControls(names);
    for (const auto &[name, place] : places.all()) {
        QWidget *w = LayoutControl(name);
        if (!w)
            continue;
        QRect r = place.rect;
        // Heights that belong to others: the page title's (set by the screen's density) and the
        // address drop-down's (by its list).
        if (name == QLatin1String("lblTitleBarCaption") || name == QLatin1String("pnlURLSearch"))
            r.setHeight(w->height());
        if (w->geometry() != r)
            w->setGeometry(r);
        // A place may ask for neither showing nor hiding; the control then keeps the visibility
        // that other code gave it.
        if (place.show == TShow::Show)
            w->show();
        else if (place.show == TShow::Hide)
            w->hide();
    }
    if (QWidget *anim = AnimateImage1.data())
        anim->resize(ControlPanel.pnlAnimatedProgress->size());
    ToolsFrame.imageMnGrad->setGeometry(0, 0, Panels.pnlControls->width(), Panels.pnlControls->height());
    // The cluster's background lies under its buttons, the panel's picture under everything.
    ToolsFrame.imageBevelBack->stackUnder(ControlPanel.pnlAnimatedProgress);
    // Each lower() sends its widget to the very bottom, so the order of these two lines counts:
    // the gradient goes last and ends up under the cluster's background. Swapped, it would cover
    // it.
    ToolsFrame.imageNavBk->lower();
    ToolsFrame.imageMnGrad->lower();
    if (ToolsFrame.pnlSecureIcon)
        ToolsFrame.pnlSecureIcon->raise();
    // The address edit follows its image's middle width (the newsfeed button takes room).
    if (QWidget *middle = ImageURLBackMiddle.data())
        Shared.ChangeEditAddressWidthProcPerbtnRSSVisibility(middle->width(), in.feedButtonVisible);
    // Reached only when the pass ran through to its end, so a pass broken off by a failure is not
    // counted.
    ++m_layoutPasses;
}

// Step 7 of the cluster's placement: what the status and bottom bars show at this width.
void TWindowLayout::ShowOrHideBottomAndStatusForWidth()
{
    // Before the window has its size the bars' widths say nothing yet.
    if (!Panels.pnlClient || Panels.pnlClient->height() < Panels.pnlFeuxTop->height() + Panels.pnlControls->height() + Panels.pnlStatus->height())
        return;
    // The bottom bar: what runs into the scroller hides (browserscroller.cpp).
    CleanScreen.ApplyBottomBarRoomRules();
    // Read after the room rules above have run, so a change they make to the bottom bar is already
    // included.
    const int scrollerRight = StatusBar.imageClicklessScroll->geometry().right() + 1;
    // Shown only while ads are being blocked and at least 3 pixels remain after the scroller: if
    // the scroller ends at 500, the label needs an x of 503 or more.
    StatusBar.lblAdsObjsKilled->setVisible(StatusBar.lblAdsObjsKilled->x() >= scrollerRight + 3 && !MasterTimer->state.bShowAds);
    FeaturePages.pnlClockCalendar->setVisible(Panels.pnlStatus2->width() > 399 && Reminder.cbShowClockCalendar && Reminder.cbShowClockCalendar->isChecked());
    Panels.ProgressBar1->setVisible(Form().width() > 349);
}

// With mouseMove true, x decides what the pointer's position brings up. With it false, the zoom
// controls fall back to their resting state: hidden at 100 percent, shown at any other zoom.
// During start-up nothing happens.
void TWindowLayout::ShowOrHideExtraControlPanelButtons(bool mouseMove, int x)
{
    if (bStartingUp)
        return;
    bool changed = false;
    const QList<QWidget *> zoom = { ControlPanel.imagePercentSign, ControlPanel.lblZoomPercent, ControlPanel.btnZoomIn, ControlPanel.btnZoomOut };
    auto setZoomShown = [&](bool on) {
        // isHidden() equal to the wanted visibility means the two disagree, so only those controls
        // are switched. The changed flag then limits the repaint at the end to calls that altered
        // something.
        for (QWidget *w : zoom)
            if (w->isHidden() == on) {
                w->setVisible(on);
                changed = true;
            }
    };
    if (iControlPanelMode == 1) {
        if (mouseMove && x > ControlPanel.btnStop->x())
            Favourites->ShowUSearchComboAndWebSearchButtons();
    } else if (mouseMove) {
        if (x > ControlPanel.btnStop->geometry().right() + 1) {
            GuardedStep([&] { SetControlHint(ControlPanel.btnPopZapper, Protection->ConstructThePopupZapperHintFunc()); });
            // On hover the zoom buttons appear only where the first of them starts at or beyond
            // the right edge of btnNext1, so on a narrow window they do not overlap it.
            setZoomShown(ControlPanel.btnZoomIn->x() >= StatusBar.btnNext1->geometry().right() + 1);
        }
    } else {
        const TTabPanel *tab = activeTabPanel(Slots);
        const bool read = tab != nullptr;
        const int zoomNow = tab ? tab->Tab().iZoomPct : 100;
        // Without an active tab the zoom is not known: the 100 is only a filler, so the controls
        // are shown and the label keeps its last text.
        if (read && zoomNow == 100) {
            setZoomShown(false);
        } else {
            if (read)
                ControlPanel.lblZoomPercent->setText(QString::number(zoomNow));
            setZoomShown(true);
        }
    }
    if (changed)
        Panels.pnlControls->repaint();
}

// --- The panel stack.

// The bottom area's two bars: the status bar and, while it shows, the bottom control bar.
int TWindowLayout::BottomBarsHeight() const
{
    // The status bar counts even while it is hidden; only the bottom control bar depends on being
    // shown.
    return Panels.pnlStatus->height() + (shown(Panels.pnlBottomControls) ? Panels.pnlBottomControls->height() : 0);
}

int TWindowLayout::PowerToolsAreaHeight() const
{
    // A hidden tools area has height 0 whatever the bottom area measures. While it shows, its
    // height is what the bars leave, for example 300 less 46 gives 254, and never less than 0.
    if (!Panels.pcPowerTools || !shown(Panels.pcPowerTools))
        return 0;
    return std::max(0, Panels.pnlBigBottom->height() - BottomBarsHeight());
}

void TWindowLayout::ResizeMasterPanels()
{
    // While this is set, FormResize and splitterPrimaryMoved return at once, so resizes caused by
    // this method do not start it again. It is cleared near the end, so an early return added in
    // between must clear it too.
    bResizingMasterPanels = true;
    PanelGeometry::TStackInput in;
    in.clientHeight = Panels.pnlClient->height();
    in.outerHeight = Form().height();
    // Before the window belongs to a screen the primary one is used, and without any screen a
    // height of 1024.
    const QScreen *screen = Form().screen() ? Form().screen() : QGuiApplication::primaryScreen();
    in.screenHeight = screen ? screen->geometry().height() : 1024;
    in.feuxTopHeight = shown(Panels.pnlFeuxTop) ? Panels.pnlFeuxTop->height() : 0;
    in.controlsHeight = shown(Panels.pnlControls) ? Panels.pnlControls->height() : 0;
    in.tabRowHeight = iTabRowHeight;
    in.splitterHeight = ToolsFrame.splitterPrimary->height();
    in.statusHeight = shown(Panels.pnlStatus) ? Panels.pnlStatus->height() : 0;
    in.bottomControlsHeight = shown(Panels.pnlBottomControls) ? Panels.pnlBottomControls->height() : 0;
    in.bigBottomHeight = Panels.pnlBigBottom->height();
    in.maxWorkspace = bMaxWorkSpace;
    in.startingUp = bStartingUp;
    in.mediaPageOpen = IsPowerToolsPageShowingFunc(QStringLiteral("tsCorvalMedia"), 6);
    in.userSizedPowerTools = bUserSizedPowerTools;
    // The heights are computed from plain values before any control is touched, so the steps below
    // work from one consistent result.
    const PanelGeometry::TStackResult r = PanelGeometry::MasterPanelHeights(in);

    // 1.-2. The bottom area's height, the tools area's tabs.
    GuardedStep([&] {
        Panels.pcPowerTools->setTabHeight(r.tabHeight);
        // Must come before AlignPanels, which does not receive the new height but reads it from
        // the panel.
        Panels.pnlBigBottom->resize(Panels.pnlBigBottom->width(), r.bigBottomHeight);
        if (r.powerToolsHidden)
            Panels.pcPowerTools->hide();
    });
    // 3.-4. The stack, the layer buttons, the slots' browser panels and the layer pictures.
    GuardedStep([&] { AlignPanels(); });
    GuardedStep([&] {
        // Runs after the alignment because the slots' browser panels and the layer pictures depend
        // on the tab area's new height.
        TabSlots->GoAdjustHeightofAnyPnlWBs1to32AsNeeded();
        TabSlots->SwapLayerBitmapsAndFontsForActiveLayer(Slots.iActiveLayer);
    });
    // 5.-6. The QuickGroup and word-processor pages lay themselves out while they show.
    if (!bStartingUp && IsPowerToolsPageShowingFunc(QStringLiteral("tsQuickGroups"), 6))
        GuardedStep([&] { Groups->GoSizeQGControls(); });
    if (IsPowerToolsPageShowingFunc(QStringLiteral("tsCorvalWP"), 6))
        GuardedStep([&] { WordProcessor->FitWPToolBars(); });
    // 8. The opening height, for the next opening.
    iPowerToolsPnlHeight = r.powerToolsPnlHeight;
    // 11. Favourite buttons the tools area would cover.
    GuardedStep([&] { Favourites->HideOrShowFavButtonsVisAVisPowerTools(); });
    // 12. The tools area's tabs share its width.
    GuardedStep([&] {
        // At least one page is assumed, to avoid dividing by zero. With a width of 1020 and 8
        // pages each tab gets 1000 / 8 - 1 = 124 pixels.
        const int pages = qMax(1, Panels.pcPowerTools->PageCount());
        Panels.pcPowerTools->setTabWidth((Panels.pcPowerTools->width() - 20) / pages - 1);
        if (Panels.pcUserPrefs) {
            // The preferences never become lower than their page, but may stay higher. Their tabs
            // share the width as well: 1012 pixels and 6 pages give 168 - 4 = 164 each, and on a
            // tiny width at least 1.
            Panels.pcUserPrefs->resize(Panels.pcPowerTools->width() - 8, qMax(Panels.pcUserPrefs->height(), Panels.tsQuickSettings->height()));
            Panels.pcUserPrefs->setTabWidth(qMax(1, Panels.pcUserPrefs->width() / qMax(1, Panels.pcUserPrefs->PageCount()) - 4));
        }
    });
    // 16. The calendar on the information page.
    GuardedStep([&] {
        TWallCalendar *calendar = FeaturePages.calendarCorval;
        if (!calendar)
            return;
        // Once the InfoCenter has taken it, a low page lowers it (the day rows follow).
        const QWidget *page = calendar->parentWidget();
        // The calendar starts in the clock's panel and may later be moved to a page. Only then
        // does the page's height limit it; -1 says there is no such limit.
        const bool onPage = page && page != FeaturePages.pnlClockCalendar;
        calendar->setFixedSize(PanelGeometry::CalendarSize(Form().width(), onPage ? page->height() : -1));
    });
    // The return in the calendar step above leaves only its lambda, so this line is reached with
    // or without a calendar.
    bResizingMasterPanels = false;
    // 17. The multi-load overlay follows the window.
    GuardedStep([&] {
        QWidget *overlay = FloatingPanels->MultiLoadOverlayForm();
        if (!bStartingUp && overlay && overlay->isVisible())
            overlay->update();
    });
}

// The status bar: the progress bar, the clock and the bottom bar's switch at its right end, the
// status text filling the rest.
void TWindowLayout::LayOutBottomBar()
{
    // The right end is laid out from the bar's width. At 1000 pixels the clock runs from 700 to
    // 860, the progress bar starts at 867, the switch stands at 980 and the status buttons end at
    // 690.
    const int w = Panels.pnlStatus->width();
    Panels.ProgressBar1->move(w - 133, Panels.ProgressBar1->y());
    StatusBar.lblDateTime->setGeometry(w - 300, 1, 160, 16);
    StatusBar.btnControlBottomOnOFF->move(w - 20, 1);
    Panels.pnlForStatButtonsRightAlign->move(w - 310 - Panels.pnlForStatButtonsRightAlign->width(), 0);
    // What the first panels, the status buttons and a fixed 96 pixels leave over; on a narrow
    // window it stops at 0 instead of going negative.
    const int status2Width =
        qMax(0, w - Panels.pnlStatus1->width() - Panels.pnlSecMode->width() - Panels.pnlForStatButtonsRightAlign->width() - 96);
    const int status2Left = Panels.pnlSecMode->x() + Panels.pnlSecMode->width();
    Panels.pnlStatus2->setGeometry(status2Left, 0, status2Width, Panels.pnlStatus->height());
    // The clock's panel lies behind the clock; the reminder's countdown stands left of the status
    // buttons, as wide as its caption and time need. Neither stays in the bar's corner over the
    // zone icon and the first status panel.
    if (QWidget *clock = FeaturePages.pnlClockCalendar) {
        clock->setGeometry(StatusBar.lblDateTime->geometry());
        clock->stackUnder(StatusBar.lblDateTime);
    }
    if (QWidget *reminder = FeaturePages.pnlReminderIn) {
        // The larger of the present and the needed width, so the panel grows for a longer text but
        // does not shrink again when the text gets shorter.
        const int width = qMax(reminder->width(), reminder->sizeHint().width());
        reminder->setGeometry(qMax(status2Left, Panels.pnlForStatButtonsRightAlign->x() - width - 2), 0, width,
                              Panels.pnlStatus->height());
        reminder->raise();
    }
    // The status text ends before the clock; on a narrow window the clock gives way to it.
    const bool clockFits = StatusBar.lblDateTime->x() - status2Left >= 120;
    // With the clock at 700 and the status area starting at 300 there are 400 pixels, so the clock
    // stays and the text gets 396. With the clock at 400 only 100 remain, fewer than the 120
    // required: the clock hides and the text may use the full status width.
    StatusBar.lblDateTime->setVisible(clockFits);
    const int textRoom = clockFits ? StatusBar.lblDateTime->x() - status2Left - 4 : status2Width;
    Panels.pnlStatusBarCaption->setGeometry(0, 0, status2Width, Panels.pnlStatus->height());
    Panels.pnlHelpButton->move(qMax(0, status2Width - Panels.pnlHelpButton->width()), 0);
    if (StatusBar.lblStatusCaption)
        StatusBar.lblStatusCaption->setGeometry(
            2, StatusBar.lblStatusCaption->y(),
            qMax(0, qMin(Panels.pnlStatusBarCaption->width() - Panels.pnlHelpButton->width(), textRoom) - 2),
            StatusBar.lblStatusCaption->height());
    // Both labels share one rectangle, so this has to follow the placing of the caption.
    if (StatusBar.lblStatusText && StatusBar.lblStatusCaption)
        StatusBar.lblStatusText->setGeometry(StatusBar.lblStatusCaption->geometry());
}

// Places the aligned panels of the stack from their present heights: the title bar and the
// control panel at the top, the bottom area with the splitter above it at the bottom, the layer
// panel at the left and the tab area filling the rest; inside the bottom area the status bar at
// its top, the bottom bar at its bottom and the tools area between.
void TWindowLayout::AlignPanels()
{
    if (!Panels.pnlClient || !Panels.pnlFeuxTop)
        return;
    const int w = Panels.pnlClient->width();
    const int h = Panels.pnlClient->height();
    // Before the window has its size the client area is a stub: nothing to align yet.
    if (h < Panels.pnlFeuxTop->height() + Panels.pnlControls->height() + Panels.pnlStatus->height() + Panels.pnlBottomControls->height())
        return;
    int top = 0;
    if (shown(Panels.pnlFeuxTop)) {
        Panels.pnlFeuxTop->setGeometry(0, 0, w, Panels.pnlFeuxTop->height());
        top = Panels.pnlFeuxTop->height();
    }
    if (shown(Panels.pnlControls)) {
        Panels.pnlControls->setGeometry(0, top, w, Panels.pnlControls->height());
        top += Panels.pnlControls->height();
    }
    // The bottom area can take at most what the top bars leave: with 800 pixels, of which 130 at
    // the top, a wanted height of 900 becomes 670. A negative height becomes 0.
    const int bottom = qMin(qMax(Panels.pnlBigBottom->height(), 0), h - top);
    Panels.pnlBigBottom->setGeometry(0, h - bottom, w, bottom);
    int pageBottom = h - bottom;
    // The splitter's height comes off the page area, not the bottom area, so the tools area keeps
    // the height that was set for it.
    if (shown(ToolsFrame.splitterPrimary)) {
        ToolsFrame.splitterPrimary->setGeometry(0, pageBottom - ToolsFrame.splitterPrimary->height(), w, ToolsFrame.splitterPrimary->height());
        pageBottom -= ToolsFrame.splitterPrimary->height();
    }
    int right = w;
    if (shown(FeaturePages.pnlPlaylistRight)) {
        FeaturePages.pnlPlaylistRight->setGeometry(w - FeaturePages.pnlPlaylistRight->width(), top, FeaturePages.pnlPlaylistRight->width(), pageBottom - top);
        right -= FeaturePages.pnlPlaylistRight->width();
    }
    // When the bottom area fills everything below the top bars, taking off the splitter puts
    // pageBottom above top; the page height is then 0.
    const int pageHeight = qMax(0, pageBottom - top);
    int left = 0;
    if (shown(Panels.pnlLayerPanel)) {
        Panels.pnlLayerPanel->setGeometry(0, top, Panels.pnlLayerPanel->width(), pageHeight);
        left = Panels.pnlLayerPanel->width();
    }
    Panels.pnlLeftGap->setGeometry(left, top, Panels.pnlLeftGap->width(), pageHeight);
    left += Panels.pnlLeftGap->width();
    if (QWidget *master = pnlMaster.data())
        master->setGeometry(left, top, qMax(0, right - left), pageHeight);
    // Uses the layer panel's height, so it has to come after the panel has been given its place
    // above.
    const PanelGeometry::TLayerButtons b =
        PanelGeometry::LayerButtonPlaces(Panels.pnlLayerPanel->height(), Panels.pnlLayerPanel->width(), iTabRowHeight);
    TabArea.btnMasterPanel1->setGeometry(b.first);
    TabArea.btnMasterPanel2->setGeometry(b.second);
    TabArea.btnMasterPanelBottom->setGeometry(b.bottom);

    // Inside the bottom area.
    int innerTop = 0;
    // From here on the coordinates are relative to the bottom area, so its top is 0 again. A
    // hidden bar takes no room and the tools area grows into it.
    if (shown(Panels.pnlStatus)) {
        Panels.pnlStatus->setGeometry(0, 0, w, Panels.pnlStatus->height());
        innerTop = Panels.pnlStatus->height();
    }
    int innerBottom = bottom;
    if (shown(Panels.pnlBottomControls)) {
        Panels.pnlBottomControls->setGeometry(0, bottom - Panels.pnlBottomControls->height(), w, Panels.pnlBottomControls->height());
        innerBottom -= Panels.pnlBottomControls->height();
    }
    const int toolsHeight = qMax(0, innerBottom - innerTop);
    Panels.pnlLeftSpacer->setGeometry(0, innerTop, Panels.pnlLeftSpacer->width(), toolsHeight);
    Panels.pcPowerTools->setGeometry(Panels.pnlLeftSpacer->width(), innerTop, w - Panels.pnlLeftSpacer->width(), toolsHeight);
    // Normally 5 pixels below the status bar: a bar 24 high gives 29. In the maximised workspace
    // the status bar is hidden, innerTop is 0 and the button stands at 14.
    ToolsFrame.pnlClosePowerTools->move(w - ToolsFrame.pnlClosePowerTools->width() - 6, bMaxWorkSpace ? 14 - innerTop : innerTop + 5);
    ToolsFrame.pnlClosePowerTools->raise();
    // 13. The real-domain strip just above the splitter.
    Panels.pnlNxFx->setGeometry(0, pageBottom - Panels.pnlNxFx->height(), qMax(0, Form().width() - 100), Panels.pnlNxFx->height());
    // The real domain starts at 294. The status link below begins at 3 and is at most 288 wide, so
    // it ends at 291 and the two never overlap.
    if (QWidget *domain = lblVidoZidire.data())
        domain->setGeometry(294, domain->y(), qMax(0, Panels.pnlNxFx->width() - 294 - 3), domain->height());
    // The status link fills the strip's left part, before the real domain.
    if (QWidget *link = lblStatusLink.data())
        link->setGeometry(3, 0, qBound(0, Panels.pnlNxFx->width() - 3, 288), Panels.pnlNxFx->height());
    // Both bars read their own width and height, which were set above, so they are filled last.
    LayOutBottomBar();
    CleanScreen.LayOutBottomControls();
}

void TWindowLayout::FormResize()
{
    // Before the first show there is no useful size yet, and during shutdown the controls may be
    // going away. The first flag stops the resizes that ResizeMasterPanels causes itself.
    if (bResizingMasterPanels || Host.ShowCount() == 0 || Run.bShuttingDown || Run.bDestroying)
        return;
    TLayoutLock lock(&Form(), !bStartingUp && !bWindowUpdateLocked);
    // Painting of the two long lists is switched off for the whole pass and on again after it. The
    // steps between are guarded, so a failure in one of them does not leave the lists frozen.
    QList<QTreeWidget *> lists = { FeaturePages.ListViewQuickGroups, FeaturePages.ListViewItems };
    for (QTreeWidget *list : lists)
        if (list)
            list->setUpdatesEnabled(false);
    // The panels take the new size first (the control panel's places follow the tab area's
    // width), then the control panel and the stack are laid out.
    GuardedStep([&] { AlignPanels(); });
    GuardedStep([&] { SetControlPanelControlMetrics(iControlPanelMode, true); });
    GuardedStep([&] { ResizeMasterPanels(); });
    GuardedStep([&] {
        // The history panel keeps its left edge and ends 8 pixels before the window's right edge:
        // at x 200 in a window 1000 wide it gets 792.
        if (pnlHistSelect && pnlHistSelect->isVisible())
            pnlHistSelect->resize(Form().width() - pnlHistSelect->x() - 8, pnlHistSelect->height());
    });
    GuardedStep([&] { Shared.AdjustTabSizesForActiveLayer(); });
    for (QTreeWidget *list : lists)
        if (list)
            list->setUpdatesEnabled(true);
    GuardedStep([&] { Host.UpdateGlobalWindowsSystemMetrics(); });
    GuardedStep([&] { Host.DoNCBorderRedrawNow(); });
    if (ControlPanel.comboUSearch && ControlPanel.comboUSearch->lineEdit())
        ControlPanel.comboUSearch->lineEdit()->deselect();
}

// Lays the window out again without a real size change. Unlike FormResize it takes no update lock
// and does not ask whether the window was ever shown. When the stack is already being resized,
// only the alignment and the frame are redone.
void TWindowLayout::DoFakeFormResize()
{
    if (!Panels.pnlClient || !Panels.pnlFeuxTop)
        return;
    if (!bResizingMasterPanels) {
        GuardedStep([&] { AlignPanels(); });
        GuardedStep([&] { SetControlPanelControlMetrics(iControlPanelMode, true); });
        GuardedStep([&] { ResizeMasterPanels(); });
        GuardedStep([&] {
            if (pnlHistSelect && pnlHistSelect->isVisible())
                pnlHistSelect->resize(Form().width() - pnlHistSelect->x() - 8, pnlHistSelect->height());
        });
    }
    GuardedStep([&] { AlignPanels(); });
    GuardedStep([&] { Host.UpdateGlobalWindowsSystemMetrics(); });
    GuardedStep([&] { Host.DoNCBorderRedrawNow(); });
}

bool TWindowLayout::splitterPrimaryCanResize()
{
    // Dragging is refused until start-up and the multi-load are done, and for as long as the
    // countdown armed by the last accepted move is running.
    return !bStartingUp && Run.bMultiLoadComplete && MasterTimer->Ticks(&TCountdowns::iSplitterMovedTicks) <= 0;
}

void TWindowLayout::splitterPrimaryMoved()
{
    if (MasterTimer->Ticks(&TCountdowns::iSplitterMovedTicks) > 0 || bResizingMasterPanels || bStartingUp ||
        Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    // Armed before the work starts, so moves reported in the meantime are dropped by the test
    // above.
    MasterTimer->Arm(&TCountdowns::iSplitterMovedTicks, 10);
    FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    const int bars = BottomBarsHeight();
    // The height the drag leaves for the tools area. With bars of 46, a bottom area of 146 gives
    // 100 and the area stays open; 126 gives 80, which is not above 90, and it snaps shut.
    const int A = bMaxWorkSpace ? Panels.pnlBigBottom->height() + 27 : Panels.pnlBigBottom->height() - bars;
    TLayoutLock lock(&Form(), A > 90 && !bWindowUpdateLocked);
    if (Panels.pnlBigBottom->height() < bars)
        Panels.pnlBigBottom->resize(Panels.pnlBigBottom->width(), bars);
    if (A > 90) {
        // From now on the height is the user's choice: MakeRoomForPowerToolsPage leaves a shown
        // area at this size instead of growing it for a page.
        bUserSizedPowerTools = true;
        ToolsFrame.pnlClosePowerTools->show();
        ResizeMasterPanels();
        Panels.pcPowerTools->show();
    } else {
        // A height of 1 is the agreed way to ask for closing; the called method turns it into 0
        // and hides the area.
        ResizeObjsForPowerToolsPnlSizeChangeTo(1, false, nullptr, false);
        ToolsFrame.pnlClosePowerTools->hide();
    }
    GuardedStep([&] {
        // From a height of 101 the remembered group is selected again. When the page is below 5
        // pixels or not the active one, the present selection is remembered for the next time
        // instead.
        if (IsPowerToolsPageShowingFunc(QStringLiteral("tsQuickGroups"), 101))
            Groups->SelectQuickGroupOrFirst(sLastSelectedQGName);
        else if (!IsPowerToolsPageShowingFunc(QStringLiteral("tsQuickGroups"), 5) && FeaturePages.ListViewQuickGroups) {
            QTreeWidgetItem *item = FeaturePages.ListViewQuickGroups->currentItem();
            sLastSelectedQGName = item ? item->text(0).trimmed() : QString();
        }
    });
    GuardedStep([&] {
        if (IsPowerToolsPageShowingFunc(QStringLiteral("tsNewsfeeds"), 6))
            News->ListViewColumnClick(0);
    });
    MasterTimer->state.iWPLayoutPasses = 20;
    MasterTimer->state.iQGLayoutPasses = 20;
    Form().update();
}

// --- The tools area.

bool TWindowLayout::IsPowerToolsPageShowingFunc(const QString &page, int minHeight)
{
    // In the maximised workspace the answer is true for any page name, even one that is not
    // active. Where the exact page matters, compare ActivePage as WPPageActive and QGPageActive
    // do.
    if (bMaxWorkSpace)
        return true;
    if (!Panels.pcPowerTools || !shown(Panels.pcPowerTools) || Panels.pcPowerTools->height() < minHeight)
        return false;
    const TTabSheet *active = Panels.pcPowerTools->ActivePage();
    // A page inside a page is named after its holder: "tsInfoCenter/tsCalendar".
    const QString outer = page.section(QLatin1Char('/'), 0, 0);
    // Only the part before the slash is compared, so "tsInfoCenter/tsCalendar" is true whenever
    // tsInfoCenter is active, whichever inner page is in front.
    return active && active->objectName() == outer;
}

bool TWindowLayout::PowerToolsOpen()
{
    return Panels.pcPowerTools && shown(Panels.pcPowerTools) && Panels.pcPowerTools->height() > 5;
}

bool TWindowLayout::WPPageActive()
{
    // Looks at the active page only and not at whether the area is open, so it still answers
    // correctly right after the area was closed.
    return Panels.pcPowerTools && Panels.pcPowerTools->ActivePage() == Panels.tsCorvalWP;
}

bool TWindowLayout::QGPageActive()
{
    return Panels.pcPowerTools && Panels.pcPowerTools->ActivePage() == ToolsFrame.tsQuickGroups;
}

bool TWindowLayout::MaxWorkspaceOn()
{
    return bMaxWorkSpace;
}

void TWindowLayout::ResizeObjsForPowerToolsPnlSizeChangeTo(int height, bool lock, QObject *sender, bool onlyGrow)
{
    // Calls that come from the internal sender never take the lock, even when they ask for it.
    TLayoutLock guard(&Form(), sender != State.pInternalSender.data() && lock && !bWindowUpdateLocked);
    // Both 0 and 1 mean closed. Any other height shows the area and its close button.
    if (height == 1)
        height = 0;
    ToolsFrame.pnlClosePowerTools->setVisible(height != 0);
    Panels.pcPowerTools->setVisible(height != 0);
    const int bars = BottomBarsHeight();
    const int wanted = bars + height;
    // The height excludes the bars: 230 with bars of 46 asks for 276. With onlyGrow a bottom area
    // already 300 high stays at 300; without it the area shrinks to 276.
    if (!onlyGrow || wanted > Panels.pnlBigBottom->height())
        Panels.pnlBigBottom->resize(Panels.pnlBigBottom->width(), wanted);
    ResizeMasterPanels();
}

void TWindowLayout::MakeRoomForPowerToolsPage(int requested, bool compareWithRequestOnly)
{
    // With compareWithRequestOnly the bars are left out of the comparison only. A request of 414
    // with bars of 46 leaves an area of 420 alone, while a lower one grows to 414 + 46 = 460.
    const int bars = BottomBarsHeight();
    const int needed = compareWithRequestOnly ? requested : bars + requested;
    if (Panels.pnlBigBottom->height() >= needed && shown(Panels.pcPowerTools))
        return;
    // A height the user dragged is kept and only laid out again. If the area is hidden it has to
    // be opened, so the request applies after all.
    if (bUserSizedPowerTools && shown(Panels.pcPowerTools))
        ResizeMasterPanels();
    else
        ResizeObjsForPowerToolsPnlSizeChangeTo(requested, false, nullptr, true);
}

void TWindowLayout::GenericPowerToolsCloseClick()
{
    if (Panels.pcPowerTools->height() < 2 || !shown(Panels.pcPowerTools))
        return;
    TLayoutLock lock(&Form(), !bWindowUpdateLocked);
    // The workspace must be left before closing, since leaving it restores the saved height and
    // would open the area again. It is told to skip its own layout because the next call does one.
    if (bMaxWorkSpace)
        SetMaxWorkSpace(false, false);
    ResizeObjsForPowerToolsPnlSizeChangeTo(1, false, nullptr, false);
    if (WPPageActive())
        GuardedStep([&] { WordProcessor->ReleaseSpellCheckerDictionaries(); });
}

void TWindowLayout::pcPowerToolsChanging(bool &allowChange)
{
    // Changing pages is refused while the picture store's shell controls are being made.
    allowChange = !Pictures->bCreatingPicStoreShellControls;
    if (!allowChange)
        return;
    // Qt stacks override cursors and each needs its own restore. The flag lets one be set and
    // taken back by pcPowerToolsChange, even when several changes are asked for in a row.
    if (!m_powerToolsWaitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_powerToolsWaitCursor = true;
    }
    GuardedStep([&] {
        // This runs before the page changes, so the active page is still the one being left: its
        // dictionaries are released or its selected group is remembered.
        if (WPPageActive())
            WordProcessor->ReleaseSpellCheckerDictionaries();
        if (QGPageActive() && Panels.pcPowerTools->height() > 100 && FeaturePages.ListViewQuickGroups) {
            QTreeWidgetItem *item = FeaturePages.ListViewQuickGroups->currentItem();
            sLastSelectedQGName = item ? item->text(0).trimmed() : QString();
        }
    });
}

void TWindowLayout::ShowPowerToolsPage(QWidget *page)
{
    auto *sheet = qobject_cast<TTabSheet *>(page);
    if (!sheet)
        return;
    if (Panels.pcPowerTools->ActivePage() != sheet) {
        bool allow = true;
        // Calls the method directly and not the Changing hook, so m_powerToolsTabClicked is not
        // set and the page gets the room it needs.
        pcPowerToolsChanging(allow);
        if (!allow)
            return;
        // The page change runs the change handler (connected to the control's signal).
        Panels.pcPowerTools->setActivePage(sheet);
    } else {
        // Setting the page that is already active would raise no change signal, so the handler is
        // called by hand; this is what opens a closed area on its present page.
        pcPowerToolsChange();
    }
}

void TWindowLayout::pcPowerToolsChange()
{
    TLayoutLock lock(&Form(), !bWindowUpdateLocked);
    GuardedStep([&] { Media->RedockMediaPlayerIfPageLeft(); });
    QWidget *page = Panels.pcPowerTools->ActivePage();
    // A click on the area's tab row keeps the area as high as it is, so that the tabs stay under
    // the pointer; a page opened by its button or shortcut gets the room it needs.
    const bool byTabClick = std::exchange(m_powerToolsTabClicked, false);
    auto makeRoom = [&](int requested, bool compareWithRequestOnly = false) {
        if (byTabClick)
            ResizeMasterPanels();
        else
            MakeRoomForPowerToolsPage(requested, compareWithRequestOnly);
    };
    GuardedStep([&] {
        if (page == ToolsFrame.tsCorvalMedia) {
            Media->GoSizeMediaPlayerAndControls();
            makeRoom(iPowerToolsPnlHeight);
        } else if (page == ToolsFrame.tsQuickGroups) {
            // Asked before the loading, which can change the answer. The first showing uses the
            // remembered opening height, later ones ask for 230.
            const bool pending = Groups->QuickGroupsLoadPending();
            if (pending)
                Groups->CheckAndLoadQuickGroups1stTimeIfNeededProc();
            makeRoom(pending ? iPowerToolsPnlHeight : 230);
            Groups->GoSizeQGControls();
            if (IsPowerToolsPageShowingFunc(QStringLiteral("tsQuickGroups"), 101))
                Groups->SelectQuickGroupOrFirst(sLastSelectedQGName);
        } else if (page == Panels.tsCorvalWP) {
            const int bars = BottomBarsHeight();
            // After a tab click, with enough room, or at a height the user chose, the present
            // height is kept. Otherwise the area is below bars + 231 and is set to 231.
            if (byTabClick || Panels.pnlBigBottom->height() >= bars + 231 || bUserSizedPowerTools) {
                Panels.pcPowerTools->show();
                ToolsFrame.pnlClosePowerTools->show();
                ResizeMasterPanels();
            } else {
                ResizeObjsForPowerToolsPnlSizeChangeTo(231, false, nullptr, false);
            }
            WordProcessor->FitWPToolBars();
            WordProcessor->FocusEditor();
        } else if (page == ToolsFrame.tsPictureStore) {
            makeRoom(463);
            Pictures->CreatePicStoreShellControlsIfNotAlreadyCreated();
        } else if (page == ToolsFrame.tsNewsfeeds) {
            News->ChangebtnNewsPics(1);
            makeRoom(231);
            News->NewsfeedsPageShown();
        } else if (page == ToolsFrame.tsInfoCenter) {
            // The page is made when it first shows, by its tab as by its buttons.
            News->BuildInfoCenterPage();
            makeRoom(463);
        } else if (page == Panels.tsQuickSettings) {
            const int bars = BottomBarsHeight();
            // The bars are taken off because the request has them added again on opening, which
            // makes the bottom area 460 high in total.
            makeRoom(460 - bars, true);
        } else {
            makeRoom(463);
        }
    });
    // The hourglass of the page change (set when the change was allowed) goes.
    if (m_powerToolsWaitCursor) {
        QApplication::restoreOverrideCursor();
        m_powerToolsWaitCursor = false;
    }
    GuardedStep([&] { Host.ReattachApplicationMessageHook(); });
    MasterTimer->timerMASTER.start();
    GuardedStep([&] { Groups->RefreshQuickGroupButtonStates(); });
    Panels.pcPowerTools->update();
}

void TWindowLayout::pcPowerToolsDrawTab(QPainter &p, int index, const QRect &rect, bool active)
{
    // A page that is no TTabSheet gets an empty caption, but its tab is still painted.
    const auto *sheet = qobject_cast<const TTabSheet *>(Panels.pcPowerTools->widget(index));
    QString caption = sheet ? sheet->Caption : QString();
    caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    const TImage *pattern = active ? ToolsFrame.imagePToolTabActive : ToolsFrame.imagePToolTabInactive;
    p.fillRect(rect, QBrush(pattern->Picture().scaled(rect.size())));
    QFont f(sInterfaceFontName.isEmpty() ? QApplication::font().family() : sInterfaceFontName);
    f.setBold(true);
    f.setPointSize(active ? 10 : 8);
    p.setFont(f);
    // Active: red 29, green 52, blue 216; the others red 255, green 236, blue 100.
    p.setPen(active ? QColor(29, 52, 216) : QColor(255, 236, 100));
    p.drawText(rect, Qt::AlignCenter, caption.trimmed());
}

void TWindowLayout::pcPowerToolsDragDrop(const QPoint &pos)
{
    // TabAt gives a negative number away from the tabs, and then nothing moves. The page that
    // moves is the active one, so a drop on its own tab changes nothing.
    const int target = Panels.pcPowerTools->TabAt(pos);
    const int active = Panels.pcPowerTools->currentIndex();
    if (target >= 0 && target != active)
        Panels.pcPowerTools->MovePage(active, target);
}

// Switches the workspace in which the tools area fills the window below the title bar. Both
// branches undo each other step by step, so a control hidden or moved in one needs its counterpart
// in the other. relayoutAfter matters only when switching off.
void TWindowLayout::SetMaxWorkSpace(bool on, bool relayoutAfter)
{
    TLayoutLock lock(&Form(), !bWindowUpdateLocked);
    const QList<TImgBtn *> workspaceButtons = { ControlPanel.btnReturntoBrowserMode, ControlPanel.btnQ, ControlPanel.btnM, ControlPanel.btnW, ControlPanel.btnP, ControlPanel.btnN, ControlPanel.btnI, ControlPanel.btnU };
    const TTabPanel *activeTab = activeTabPanel(Slots);
    const bool secureTab = activeTab && activeTab->Tab().bSecure;
    if (on) {
        // Set first because the stack's heights, the alignment and IsPowerToolsPageShowingFunc all
        // read it in the steps below.
        bMaxWorkSpace = true;
        if (secureTab)
            ToolsFrame.pnlSecureIcon->hide();
        Navigation->sHRefUnderMouse.clear();
        GuardedStep([&] { Pictures->ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded(); });
        for (QLabel *label : { ToolsFrame.lblQuickGroups, ToolsFrame.lblWP, ToolsFrame.lblPictureStore, ToolsFrame.lblNewsfeeds })
            label->move(26, label->y());
        Panels.pnlNxFx->hide();
        GuardedStep([&] { TabSlots->AssignTitleBarCaptionAndHint(QString()); });
        for (TImgBtn *b : workspaceButtons)
            b->show();
        StatusBar.btnMaxMySpace->TakePicturesFrom(ToolsFrame.btnMaxMySpaceDOWN);
        SetControlHint(StatusBar.btnMaxMySpace, ToolsFrame.btnMaxMySpaceDOWN->toolTip());
        // Must be read before the resize further down, as it is the height the area returns to
        // when the workspace ends.
        iSavedBigBottomHeight = Panels.pnlBigBottom->height();
        Panels.pnlStatus->hide();
        ToolsFrame.splitterPrimary->hide();
        Panels.pnlControls->hide();
        Panels.pcPowerTools->setTabHeight(1);
        // Remembers that this method hid the bottom bar, so that leaving the workspace brings it
        // back. A media player with a current item keeps the bar in view.
        bBottomControlsHiddenForMaxSpace = StatusBar.btnControlBottomOnOFF->Tag() == 1 && !Media->MediaPlayerHasCurrentItem();
        // A little more than fits: with a client height of 800 and a title bar of 30 this is 775,
        // which AlignPanels cuts back to the 770 available.
        Panels.pnlBigBottom->resize(Panels.pnlBigBottom->width(), Panels.pnlClient->height() - Panels.pnlFeuxTop->height() + 5);
        // The word processor's document takes the room: the reduced tool bar, no ruler.
        if (WordProcessor && Panels.tsCorvalWP && Panels.pcPowerTools->ActivePage() == Panels.tsCorvalWP)
            GuardedStep([&] { WordProcessor->MaximiseWPDocumentRoom(); });
        if (bBottomControlsHiddenForMaxSpace)
            Host.btnControlBottomOnOFFClick(StatusBar.btnControlBottomOnOFF);
        else
            ResizeMasterPanels();
        // Shown after the stack's layout, because that may hide the tools area.
        Panels.pcPowerTools->show();
        AlignPanels();
        if (IsPowerToolsPageShowingFunc(QStringLiteral("tsCorvalMedia"), 6))
            GuardedStep([&] { Media->GoSizeMediaPlayerAndControls(); });
    } else {
        // The places match the labels in the loop by order, so both lists must be changed
        // together.
        const int lefts[] = { 14, 12, 13, 12 };
        int i = 0;
        for (QLabel *label : { ToolsFrame.lblQuickGroups, ToolsFrame.lblWP, ToolsFrame.lblPictureStore, ToolsFrame.lblNewsfeeds })
            label->move(lefts[i++], label->y());
        bMaxWorkSpace = false;
        GuardedStep([&] {
            TabSlots->AssignTitleBarCaptionAndHint(activeTab && activeTab->TitleLabel ? activeTab->TitleLabel->Caption()
                                                                                      : QString());
        });
        for (TImgBtn *b : workspaceButtons)
            b->hide();
        StatusBar.btnMaxMySpace->TakePicturesFrom(ToolsFrame.btnMaxMySpaceUP);
        SetControlHint(StatusBar.btnMaxMySpace, ToolsFrame.btnMaxMySpaceUP->toolTip());
        Panels.pcPowerTools->setTabHeight(26);
        // The three must be visible again before the layout below, which counts a hidden bar as
        // height 0.
        Panels.pnlControls->show();
        Panels.pnlStatus->show();
        ToolsFrame.splitterPrimary->show();
        if (bBottomControlsHiddenForMaxSpace) {
            bBottomControlsHiddenForMaxSpace = false;
            Host.btnControlBottomOnOFFClick(StatusBar.btnControlBottomOnOFF);
        }
        // Comes after the bottom bar's switch has run, so the saved height is the one that stays.
        Panels.pnlBigBottom->resize(Panels.pnlBigBottom->width(), iSavedBigBottomHeight);
        if (relayoutAfter)
            ResizeMasterPanels();
        AlignPanels();
        AdjustNavAndRightOfNavButtonPlacements();
        if (secureTab)
            ToolsFrame.pnlSecureIcon->show();
    }
}

void TWindowLayout::btnMaxWorkSpaceClick(QObject *)
{
    // Only an open tools area can be enlarged, so a closed one is first opened on its present
    // page.
    if (!bMaxWorkSpace && !PowerToolsOpen())
        ShowPowerToolsPage(Panels.pcPowerTools->ActivePage());
    SetMaxWorkSpace(!bMaxWorkSpace, true);
}

void TWindowLayout::btnReturntoBrowserModeClick(QObject *)
{
    SetMaxWorkSpace(false, true);
}

void TWindowLayout::ConnectLayoutHandlers()
{
    // The hooks capture this object, so they must not be called once it is gone.
    ToolsFrame.splitterPrimary->CanResize = [this] { return splitterPrimaryCanResize(); };
    ToolsFrame.splitterPrimary->Moved = [this] { splitterPrimaryMoved(); };
    Panels.pcPowerTools->DrawTab = [this](QPainter &p, int i, const QRect &r, bool active) {
        pcPowerToolsDrawTab(p, i, r, active);
    };
    Panels.pcPowerTools->Changing = [this] {
        bool allow = true;
        pcPowerToolsChanging(allow);
        // Marks the coming change as a tab click, which keeps the area's height. A refused click
        // leaves the mark off, so a later change by button is not taken for one.
        m_powerToolsTabClicked = allow;
        return allow;
    };
    Panels.pcPowerTools->DragDrop = [this](const QPoint &pos) { pcPowerToolsDragDrop(pos); };
    // Tied to m_context, so Qt drops the connection when that object is destroyed.
    QObject::connect(Panels.pcPowerTools, &QStackedWidget::currentChanged, &m_context, [this] { pcPowerToolsChange(); });
}

void TWindowLayout::btnUserPrefsClick(QObject *sender)
{
    if (bStartingUp || !Run.bMultiLoadComplete)
        return;
    // The title bar's menu entry opens the pages on their first page and never closes them.
    const bool fromTitleBarMenu = sender && sender == Changetitlebarcolorandanimationsettings1;
    FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    TLayoutLock lock(&Form(), true);
    GuardedStep([&] {
        // A closed area opens at exactly 460, an open one switches to the settings page, and a
        // second click on that page closes it. In the maximised workspace or from the menu entry
        // it stays open.
        if (!shown(Panels.pcPowerTools) || Panels.pcPowerTools->height() < 2) {
            ShowPowerToolsPage(Panels.tsQuickSettings);
            ResizeObjsForPowerToolsPnlSizeChangeTo(460, false, nullptr, false);
        } else if (Panels.pcPowerTools->ActivePage() != Panels.tsQuickSettings) {
            ShowPowerToolsPage(Panels.tsQuickSettings);
        } else if (!bMaxWorkSpace && !fromTitleBarMenu) {
            ResizeObjsForPowerToolsPnlSizeChangeTo(1, false, nullptr, false);
        }
    });
    if (fromTitleBarMenu)
        GuardedStep([&] { Panels.pcUserPrefs->setActivePage(Panels.tsGeneralPrefs); });
}

void TWindowLayout::btnCleanScreenToggleUpClick(QObject *sender)
{
    // The flag is a pass for one call during start-up and is used up here; without it, clicks are
    // ignored until the multi-load is complete.
    if (bScreenModeCycleAllowedWhileStarting)
        bScreenModeCycleAllowedWhileStarting = false;
    else if (bStartingUp || !Run.bMultiLoadComplete)
        return;
    // The selection is noted now because the changes of text, mode and layout below can lose it.
    QLineEdit *search = ControlPanel.comboUSearch ? ControlPanel.comboUSearch->lineEdit() : nullptr;
    const bool keepSelection = search && search->hasFocus() && search->hasSelectedText();
    const int selStart = keepSelection ? search->selectionStart() : -1;
    const int selLength = keepSelection ? search->selectedText().size() : 0;
    TLayoutLock lock(&Form(), !bStartingUp);
    // The search box goes to web-search mode.
    GuardedStep([&] {
        MasterTimer->state.iUSearchMode = 1;
        SetControlHint(ControlPanel.comboUSearch,
                       QStringLiteral("Web search mode.   Ctrl+E to focus,  Alt+1-9 to search,  Ctrl+F "
                                      "for find text mode"));
        // Removes only the exact find-mode prompt; text the user typed stays.
        if (ControlPanel.comboUSearch->currentText() == QLatin1String("(enter text to find)"))
            ControlPanel.comboUSearch->setEditText(QString());
        ControlPanel.comboUSearch->repaint();
        MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
        MasterTimer->ShowNotifyPanel(true, 4, 1, QStringLiteral("Web search mode"));
    });
    const int mode = NextControlPanelMode(iControlPanelMode, sender && sender == StatusBar.btnCleanScreenToggleDown);
    // Passes false, unlike the window resizes, so the favourite button's pictures change along
    // with the mode.
    GuardedStep([&] { SetControlPanelControlMetrics(mode, false); });
    // The full panel puts the search box into web-search mode.
    if (mode == 3)
        GuardedStep([&] { Navigation->SetUSearchModeAndFocusForSender(State.pWebSearchModeSender); });
    GuardedStep([&] { ResizeMasterPanels(); });
    GuardedStep([&] { Shared.AdjustTabSizesForActiveLayer(); });
    if (!bStartingUp) {
        // The old selection returns only if the box still has the focus; otherwise any selection
        // the layout left behind is cleared.
        if (keepSelection && search->hasFocus())
            search->setSelection(selStart, selLength);
        else if (search)
            search->deselect();
        GuardedStep([&] {
            // Written only after start-up, so switching modes while starting does not replace the
            // user's stored choice.
            PrefStore.Write(prf::lgtpctp, mode);
        });
    }
}
