/*
 * Builds the favourite button from nested panels and images and turns mouse events on those parts
 * into navigation, colour changes and a menu. The constructor makes the button the event filter of
 * its parts, and eventFilter picks the handler by the part watched. The handlers share state
 * through ControlHost(): its Run flags hold actions back, iFavButtonsHoverTicks[0] is reset by
 * them, and pActiveFavButton names the button the icon chooser serves. A press lowers a part by
 * one pixel and the release lifts it, so both handlers and the constructor must agree on the
 * resting positions.
 */
#include "favib.h"

#include "controlhost.h"
#include "controlimages.h"
#include "hintwindow.h"
#include "inputhelpers.h"
#include "windowupdatelock.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>

TBorder::TBorder(QWidget *parent)
    : TPanel(parent)
{ }

void TBorder::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintPanel(p);
    // With the default values 4 and 12 the factors are 116 and 148: the light edge is 16 %
    // brighter than the panel, and the dark one has its brightness divided by 1.48.
    const QColor light = Color().lighter(100 + 4 * BorderLight);
    const QColor dark = Color().darker(100 + 4 * BorderDark);
    for (int i = 0; i < BorderWidthNew; ++i) {
        // Each pass draws one ring further inward. The dark lines come last and so take the
        // bottom-left and top-right corner pixels they share with the light ones.
        const QRect r = rect().adjusted(i, i, -1 - i, -1 - i);
        p.setPen(light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(dark);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    if (BorderFrameShow) {
        p.setPen(Qt::black);
        // A one-pixel pen makes drawRect cover one pixel more than the rectangle's width and
        // height, so the rectangle is made smaller by one to keep the right and bottom lines
        // inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// For a 1000x600 window, a 300x200 panel and a 21-pixel-high button at (900, 500): 600 - 200 = 400
// is less than 500 + 21 + 35 = 556, so the panel goes above, at top 300; 1000 - 300 = 700 is less
// than 932, so left becomes 668. When it opens below, the panel overlaps the button's last pixel
// row.
QPoint IconChooserPlacement(int windowWidth, int windowHeight, int panelWidth, int panelHeight, int buttonLeft,
                            int buttonTop, int buttonHeight)
{
    int top;
    if (windowHeight - panelHeight < buttonTop + buttonHeight + 35)
        top = buttonTop - panelHeight;
    else
        top = buttonTop + buttonHeight - 1;
    int left = buttonLeft;
    if (windowWidth - panelWidth < left + 32)
        left = windowWidth - panelWidth - 32;
    return QPoint(left, top);
}

QColor FavButtonHoverColor(int trustLevel)
{
    switch (trustLevel) {
    case 1:
        return QColor(57, 195, 35);
    case 3:
        return QColor(255, 255, 0);
    case 5:
        return QColor(3, 134, 255);
    default:
        // MouseEnter tests isValid(), so levels without a colour here, such as 2 and 4, leave the
        // button as it is.
        return QColor();
    }
}

QColor TFavIB::RestingColor()
{
    return colorFromPlatformInt(ControlHost().FavButtons.iFavButtonColor);
}

// The host's main window becomes the parent whenever there is one; `owner` counts only without it.
// The button's position is then relative to that window, whose size the icon chooser's placement
// also uses.
TFavIB::TFavIB(QWidget *owner)
    : TBorder(ControlHost().Widgets.mainWindow ? ControlHost().Widgets.mainWindow.data() : owner)
{
    TControlHost &host = ControlHost();
    // 1.
    setTag(99);
    raise();
    hide();
    resize(41, 21);
    setColor(RestingColor());
    setCaption(QString());
    BorderFrameShow = false;
    BorderWidthNew = 2;
    BorderDark = 12;
    BorderLight = 4;
    // 2. The white frame of the icon.
    pnlFavImg = new TPanel(this);
    pnlFavImg->setTag(99);
    pnlFavImg->setColor(Qt::white);
    pnlFavImg->setGeometry(2, 2, 17, 16);
    // 3. The icon, aligned left in its frame.
    imageFav = new TImage(pnlFavImg);
    imageFav->setGeometry(0, 0, 16, 16);
    imageFav->setTransparent(true);
    SetControlHint(imageFav, QString());
    // 4. The plus sign.
    pnlPlus = new TPanel(this);
    pnlPlus->setTag(99);
    pnlPlus->setFontColor(QColor(5, 88, 171));
    pnlPlus->setColor(RestingColor());
    pnlPlus->setGeometry(22, 3, 9, 14);
    pnlPlus->setCaption(QStringLiteral("+"));
    QFont plusFont(QStringLiteral("Tahoma"));
    // Point sizes grow with the resolution: 10 points at 96 dpi and 8 points at 120 dpi both come
    // to about 13 pixels, which fits the panel's height of 14.
    plusFont.setPointSize(host.Metrics.iScreenLogPixelsY <= 110 ? 10 : 8);
    pnlPlus->setFont(plusFont);
    SetControlHint(pnlPlus, QString());
    // 5. The drag handle.
    imageDrag = new TImage(this);
    imageDrag->setGeometry(32, 3, 7, 11);
    imageDrag->setPicture(ControlPicture(QStringLiteral("imageDragCloner")));
    imageDrag->setCursor(Qt::SizeAllCursor);
    SetControlHint(
        imageDrag,
        QStringLiteral("Relocate this Favorite Button anywhere in the browser by clicking here and dragging"));
    imageDrag->setTransparent(true);
    // 6. The menu arrow.
    imageArrow = new TImage(this);
    imageArrow->setGeometry(32, 13, 7, 6);
    imageArrow->setPicture(ControlPicture(QStringLiteral("imageArrowCloner")));
    SetControlHint(imageArrow, QStringLiteral("Click arrow to change button description, delete button, etc..."));
    imageArrow->setObjectName(QStringLiteral("imageArrow"));
    imageArrow->setTransparent(true);

    // pnlFavImg is not watched: it is 17 pixels wide and the icon 16, so a press on its last
    // column runs none of the part handlers.
    for (QWidget *child : { static_cast<QWidget *>(imageFav), static_cast<QWidget *>(pnlPlus),
                            static_cast<QWidget *>(imageDrag), static_cast<QWidget *>(imageArrow) })
        child->installEventFilter(this);
}

TFavIB::~TFavIB()
{
    // A button that goes with its window (the window already left as the host) has nothing to
    // clear.
    if (!HasControlHost())
        return;
    TControlHost &host = ControlHost();
    // ShowIconChangePanelForGlobalFavButton dereferences this pointer, so it must not outlive the
    // button it names.
    if (host.FavButtons.pActiveFavButton == this)
        host.FavButtons.pActiveFavButton = nullptr;
}

// The press and release handlers test this on top of bStartingUp, so no click navigates once one
// of these flags is set.
bool TFavIB::closingGuard() const
{
    const TControlHost &host = ControlHost();
    return host.Run.bShuttingDown || host.Run.bDestroying || host.Run.bCloseOrRelaunchBtnDown;
}

bool TFavIB::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends this event in place of the second press of a double click. Handled as a press, it
    // keeps every release paired with a lowered part.
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        ptPressGlobal = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        if (watched == imageFav)
            ImageFavMouseDown(button);
        else if (watched == pnlPlus)
            PnlPlusMouseDown(button);
        else if (watched == imageDrag || watched == imageArrow)
            GuardedStep([&] { ControlHost().FavButtonPanelMouseDown(watched, button); });
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        // The position is relative to the watched part, the same part the bounds check receives.
        // Qt delivers the release to the pressed widget even when the pointer has left it, so the
        // values can lie outside. Releases on the drag handle and the arrow are consumed without
        // action.
        const QPoint p = me->position().toPoint();
        if (watched == imageFav)
            ImageFavMouseUp(me->button(), p.x(), p.y());
        else if (watched == pnlPlus)
            PnlPlusMouseUp(me->button(), p.x(), p.y());
        return true;
    }
    case QEvent::ContextMenu: {
        auto *ce = static_cast<QContextMenuEvent *>(event);
        // The menu's entries act on the button whose part opened it.
        if (QMenu *menu = ControlHost().Widgets.popFavButton)
            menu->setProperty("PopupComponent", QVariant::fromValue<QObject *>(watched));
        PopupMenuThroughSeam(ControlHost().Widgets.popFavButton, ce->globalPos());
        return true;
    }
    default:
        break;
    }
    return TBorder::eventFilter(watched, event);
}

void TFavIB::enterEvent(QEnterEvent *event)
{
    TBorder::enterEvent(event);
    MouseEnter();
}

void TFavIB::leaveEvent(QEvent *event)
{
    TBorder::leaveEvent(event);
    MouseLeave();
}

// A press on the button closes the icon chooser, the options panel and the hint first.
void TFavIB::HideOptionPanelsAndHint(TControlHost &host)
{
    if (host.Widgets.pnlIconSelect && host.Widgets.pnlIconSelect->isVisible())
        host.Widgets.pnlIconSelect->hide();
    if (host.Widgets.pnlFavBtnOpts && host.Widgets.pnlFavBtnOpts->isVisible())
        host.Widgets.pnlFavBtnOpts->hide();
    HideHintIfVisible();
}

void TFavIB::ImageFavMouseDown(Qt::MouseButton button)
{
    TControlHost &host = ControlHost();
    if (host.Run.bStartingUp)
        return;
    HideOptionPanelsAndHint(host);
    if (button == Qt::LeftButton && !closingGuard())
        pnlFavImg->move(pnlFavImg->x(), 3);
}

void TFavIB::ImageFavMouseUp(Qt::MouseButton button, int X, int Y)
{
    TControlHost &host = ControlHost();
    if (host.Run.bStartingUp)
        return;
    host.HideUtilityPanelsAndRepaintIfNeeded(host.Widgets.pnlIconSelect, true);
    HideHintIfVisible();
    if (button != Qt::LeftButton || closingGuard())
        return;
    // Lifted before the bounds check, so that a release away from the icon, which cancels the
    // click, still restores its position.
    pnlFavImg->move(pnlFavImg->x(), 2);
    if (XorYOutOfButtonBoundsFunc(X, Y, imageFav))
        return;
    if (host.FavButtons.iFavButtonsHoverTicks[0] > 0)
        host.FavButtons.iFavButtonsHoverTicks[0] = 110;
    // The leading false sets this call apart from the one in PnlPlusMouseUp, which passes true to
    // open the URL in a new tab.
    host.NavToURLInCurrentORNextAvailTabifTRUE(false, sURL, iTrustLevel, bRediZevu, QString(), true, false);
}

void TFavIB::PnlPlusMouseDown(Qt::MouseButton button)
{
    TControlHost &host = ControlHost();
    if (host.Run.bStartingUp)
        return;
    HideOptionPanelsAndHint(host);
    if (button == Qt::LeftButton && !closingGuard())
        pnlPlus->move(pnlPlus->x(), 4);
}

void TFavIB::PnlPlusMouseUp(Qt::MouseButton button, int X, int Y)
{
    TControlHost &host = ControlHost();
    // Unlike ImageFavMouseUp, this leaves at once for other mouse buttons and hides no panels or
    // hint.
    if (button != Qt::LeftButton || host.Run.bStartingUp || closingGuard())
        return;
    pnlPlus->move(pnlPlus->x(), 3);
    if (XorYOutOfButtonBoundsFunc(X, Y, pnlPlus))
        return;
    if (host.FavButtons.iFavButtonsHoverTicks[0] > 0)
        host.FavButtons.iFavButtonsHoverTicks[0] = 110;
    host.NavToURLInCurrentORNextAvailTabifTRUE(true, sURL, iTrustLevel, bRediZevu, QString(), true, false);
}

void TFavIB::MouseEnter()
{
    TControlHost &host = ControlHost();
    if (host.Run.bStartingUp || closingGuard())
        return;
    // Entering raises a positive counter to 875 and leaving drops it to 110. A counter at 0 is
    // left alone by both, so hovering cannot start it.
    if (host.FavButtons.iFavButtonsHoverTicks[0] > 0)
        host.FavButtons.iFavButtonsHoverTicks[0] = 875;
    const QColor hover = FavButtonHoverColor(iTrustLevel);
    if (hover.isValid()) {
        setColor(hover);
        pnlPlus->setColor(hover);
    }
    // MouseLeave does not put the resting colour back. The host-wide flag and this button's own
    // countdown record that a fade is due, and both are set even for a level without a hover
    // colour.
    host.FavButtons.bFavFadePending = true;
    iHoverCountdown = 25;
}

void TFavIB::MouseLeave()
{
    TControlHost &host = ControlHost();
    if (closingGuard())
        return;
    if (host.FavButtons.iFavButtonsHoverTicks[0] > 0)
        host.FavButtons.iFavButtonsHoverTicks[0] = 110;
}

void TFavIB::ShowIconChangePanelForGlobalFavButton()
{
    TControlHost &host = ControlHost();
    // 1.
    if (host.FavButtons.iFavButtonsHoverTicks[0] > 0)
        host.FavButtons.iFavButtonsHoverTicks[0] = 3500;
    QWidget *panel = host.Widgets.pnlIconSelect;
    TFavIB *button = host.FavButtons.pActiveFavButton;
    if (!panel)
        return;
    // 2.
    if (panel->isVisible()) {
        // Closing takes back the 3500 set above, so the counter continues from the same value as
        // after a click.
        if (host.FavButtons.iFavButtonsHoverTicks[0] > 0)
            host.FavButtons.iFavButtonsHoverTicks[0] = 110;
        panel->hide();
        RedrawWindowNowUnlessLocked(host.Widgets.mainWindow, TUpdateLockForm::SharedControls);
        return;
    }
    // Tested only after the closing branch, so an open chooser can still be closed when its button
    // has been destroyed and the pointer cleared.
    if (!button)
        return;
    // 3.
    if (host.IsGFXIconSelectEmpty())
        host.ClearAndReloadGFXIconSelector();
    // 4. - 5.
    const QWidget *window = host.Widgets.mainWindow ? host.Widgets.mainWindow.data() : panel->parentWidget();
    const int winW = window ? window->width() : 0;
    const int winH = window ? window->height() : 0;
    // Moved before show(), so that the panel does not appear first at the place of an earlier
    // button.
    panel->move(
        IconChooserPlacement(winW, winH, panel->width(), panel->height(), button->x(), button->y(), button->height()));
    // 6.
    host.FavButtons.iIconSelectTarget = 1;
    host.FavButtons.iIconSelectSubTarget = 1;
    host.FavButtons.iIconSelectTicksLeft = 150;
    panel->show();
    panel->raise();
    if (host.Widgets.GFXIconSelect && host.Widgets.GFXIconSelect->isVisible())
        host.Widgets.GFXIconSelect->setFocus();
}
