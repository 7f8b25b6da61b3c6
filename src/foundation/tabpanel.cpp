/*
 * Builds the button of one tab from child images, shapes and a caption, lays them out by the
 * button's width, and turns mouse events on them into activating, closing, dragging, menus and the
 * hover look. TabPanelModel holds the parts that need no widget, and the panel applies their
 * answers. Events on the children come through eventFilter, which picks a handler by the child
 * that was hit. The tab's facts lie in the record behind m_tab and the state shared by all tabs in
 * ControlHost(), whose run flags the mouse handlers test before they act. Opening or closing a tab
 * is left to the host.
 */
#include "tabpanel.h"

#include "controlhost.h"
#include "controlimages.h"
#include "platform/system.h"
#include "urlhelpers.h"
#include "windowupdatelock.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <cmath>

namespace {

const char *const kRediZevuOnHint =
    " RediZevu are ACTIVE on this tab\r    (clicked links will open in new background tabs)     Alt+Z ";
const char *const kRediZevuOffHint =
    " Click to activate RediZevu on this tab\r    (to open clicked links in new background tabs)     Alt+Z ";
const char *const kTrustHintPrefix = "Page Security Mode/Trust Level:  ";

} // namespace

namespace TabPanelModel {

// W picks the layout row and w, the panel's real width, places the parts that hang on the right
// edge; the two differ when the caller plans for another width. Fields a row does not set keep the
// initial values of TTabPanelMetrics. For W = w = 60 the third row applies: the check box starts
// at 36, the close image at 47 and the caption at 36.
TTabPanelMetrics MetricsFor(int W, int w)
{
    TTabPanelMetrics m;
    if (W >= 82) {
        m.row = 1;
        m.trust = QRect(3, 5, 16, 16);
        m.trustSet = 1;
        m.rediShown = true;
        m.rediPlaced = true;
        m.redi = QRect(21, 9, 8, 8);
        m.glyph = QRect(32, 5, 16, 16);
        m.titlePlaced = true;
        m.titleLeft = 47;
        m.progressWidth = 8;
        m.progressLeft = w - 14;
        m.check = QRect(w - 32, 8, 11, 11);
        m.close = QRect(w - 17, 8, 11, 11);
    } else if (W >= 70) {
        m.row = 2;
        m.trust = QRect(2, 5, 16, 16);
        m.trustSet = 1;
        // Only the indicator's place is set in this row; rediShown is left at its initial value.
        m.rediPlaced = true;
        m.redi = QRect(11, 9, 8, 8);
        m.glyph = QRect(21, 5, 16, 16);
        m.titlePlaced = true;
        m.titleLeft = 36;
        m.progressWidth = 7;
        m.progressLeft = w - 14;
        m.check = QRect(w - 32, 8, 11, 11);
        m.close = QRect(w - 17, 8, 11, 11);
    } else if (W >= 56) {
        m.row = 3;
        m.trust = QRect(2, 7, 12, 12);
        m.trustSet = 2;
        m.trustPictures16 = false;
        m.glyph = QRect(15, 5, 16, 16);
        m.titlePlaced = true;
        m.titleLeft = 36;
        m.progressWidth = 6;
        m.progressLeft = w - 12;
        m.check = QRect(w - 24, 9, 9, 9);
        m.checkPictures11 = false;
        m.close = QRect(w - 13, 9, 9, 9);
    } else if (W >= 47) {
        m.row = 4;
        m.trust = QRect(2, 7, 12, 12);
        m.trustSet = 2;
        m.trustPictures16 = false;
        m.glyph = QRect(15, 7, 12, 12);
        // From this row down no caption place is given, so the label keeps the left edge of the
        // last wider layout. At w = 50 the check box starts at 28, left of a caption at 36, so the
        // caption has no room.
        m.progressWidth = 5;
        m.progressLeft = w - 12;
        m.check = QRect(w - 22, 9, 7, 9);
        m.checkPictures11 = false;
        m.close = QRect(w - 13, 9, 9, 9);
    } else if (W >= 38) {
        m.row = 5;
        m.trust = QRect(3, 9, 8, 8);
        m.trustSet = 2;
        m.glyph = QRect(12, 7, 12, 12);
        m.progressWidth = 5;
        m.progressLeft = w - 11;
        m.check = QRect(w - 22, 9, 7, 9);
        m.checkPictures11 = false;
        m.close = QRect(w - 13, 9, 9, 9);
    } else if (W >= 27) {
        m.row = 6;
        m.trust = QRect(3, 9, 8, 8);
        m.trustSet = 2;
        m.glyph = QRect(12, 7, 12, 12);
        m.progressWidth = 4;
        m.progressLeft = w - 9;
        m.check = QRect(w - 20, 9, 7, 9);
        m.checkPictures11 = false;
        m.close = QRect(w - 11, 9, 7, 9);
    } else {
        m.row = 7;
        m.trustShown = false;
        // 0 means that this row picks no trust picture set, so the set noted in the tab's record
        // stays as it was while the indicator is hidden.
        m.trustSet = 0;
        m.glyph = QRect(3, 7, 12, 12);
        m.progressWidth = 4;
        m.progressLeft = w - 8;
        m.check = QRect(w - 18, 9, 7, 9);
        m.checkPictures11 = false;
        m.close = QRect(w - 10, 9, 7, 9);
    }
    return m;
}

// The caption ends at the leftmost control that needs the space. In the widest row with w = 120
// that is x 88 with a check box or a loading indicator, 103 with only the close image, and 120
// with none. The loading indicator counts as the check box, although it lies further right.
int TitleWidth(bool checkShown, bool progressShown, bool closeShown, int checkLeft, int closeLeft, int panelWidth,
               int titleLeft)
{
    if (checkShown || progressShown)
        return TitleWidthTo(checkLeft, titleLeft);
    if (closeShown)
        return TitleWidthTo(closeLeft, titleLeft);
    return TitleWidthTo(panelWidth, titleLeft);
}

// A level other than 5, 3 or 1 gives an empty name, which loadPicture turns into a cleared
// picture. TrustLevelName differs: it calls such a level "Jungle-safe".
QString TrustPictureName(int level, bool set16)
{
    switch (level) {
    case 5:
        return set16 ? QStringLiteral("ImageTRUSTEDBitmap") : QStringLiteral("imageTrusted12x12");
    case 3:
        return set16 ? QStringLiteral("ImageCAUTIOUSBitmap") : QStringLiteral("imageCautious12x12");
    case 1:
        return set16 ? QStringLiteral("ImageJUNGLEBitmap") : QStringLiteral("imageJungle12x12");
    default:
        return {};
    }
}

QString TrustLevelName(int level)
{
    switch (level) {
    case 5:
        return QStringLiteral("Trusted-site");
    case 3:
        return QStringLiteral("Cautious");
    default:
        return QStringLiteral("Jungle-safe");
    }
}

} // namespace TabPanelModel

// A picture loaded by name, so that tests and re-layouts can tell which one is shown.
static void loadPicture(TImage *image, const QString &name)
{
    if (!image)
        return;
    if (name.isEmpty()) {
        image->clearPicture();
        return;
    }
    image->setPicture(ControlPicture(name));
    image->setPictureName(name);
}

TPrettyCheck::TPrettyCheck(QWidget *parent)
    : TImage(parent)
{ }

// The panel sits in the master panel when there is one, else in owner. With a null tab it makes
// and owns a record; a record passed in is only borrowed and must live as long as the panel or
// until KeepOwnTab. m_tab is initialised from m_ownTab, so m_ownTab must stay declared first in
// the class.
TTabPanel::TTabPanel(QWidget *owner, TTabState *tab)
    : TPanel(ControlHost().Widgets.pnlMaster ? ControlHost().Widgets.pnlMaster.data() : owner)
    , m_ownTab(tab ? nullptr : std::make_unique<TTabState>())
    , m_tab(tab ? tab : m_ownTab.get())
{
    TControlHost &host = ControlHost();
    // 1. The panel itself.
    hide();
    m_tab->dwCreateTick = PlatformSystem::GetTickCount();
    setTag(99);
    // Without a master panel the width is 0 and the places counted from the right edge below come
    // out negative, until a later resize lays the parts out again.
    resize(host.Widgets.pnlMaster ? host.Widgets.pnlMaster->width() : 0, 31);
    setCaption(QString());
    setColor(QColor(255, 255, 0));
    setMouseTracking(true);
    // 2. State: the table's initial values are the members' initialisers; the zoom follows the
    // session zoom while the user keeps it.
    m_tab->iZoomPct = host.Marks.bKeepSessionZoom ? int(std::lround(host.Marks.fSessionZoom * 100.0)) : 100;

    const int w = width();
    // 4. The active-tab strip along the top edge.
    ActiveTabStrip = new TShape(this);
    ActiveTabStrip->setGeometry(0, 0, w, 3);
    ActiveTabStrip->setBrushColor(colorFromPlatformInt(host.Metrics.iActiveTabColor));
    ActiveTabStrip->setPenColor(QColor()); // the pen has the brush's colour and no width
    // 5. The grey edges.
    LeftPiece = new TShape(this);
    LeftPiece->setGeometry(0, 0, 2, height());
    LeftPiece->setBrushColor(QColor(216, 216, 216));
    LeftPiece->setPenColor(QColor());
    RightPiece = new TShape(this);
    RightPiece->setGeometry(w - 2, 0, 2, height());
    RightPiece->setBrushColor(QColor(216, 216, 216));
    RightPiece->setPenColor(QColor());
    // 6. The background picture, shown by the slot code.
    ButtonImage = new TImage(this);
    ButtonImage->setGeometry(1, 0, w - 2, 27);
    ButtonImage->setStretch(true);
    loadPicture(ButtonImage, QStringLiteral("imageInactiveTab"));
    ButtonImage->hide();
    // 7. The trust indicator.
    TrustInd = new TImage(this);
    TrustInd->setGeometry(3, 5, 16, 16);
    TrustInd->setTransparent(true);
    TrustInd->setStretch(true);
    // 8. The RediZevu indicator.
    RediZevuInd = new TImage(this);
    RediZevuInd->setGeometry(21, 9, 8, 8);
    RediZevuInd->setTransparent(true);
    // 9. The loading indicator, sized by the progress handler while a page loads.
    ProgressInd = new TShape(this);
    ProgressInd->setShape(TShape::RoundRect);
    ProgressInd->setGeometry(w - 14, 18, 8, 0);
    ProgressInd->setPenColor(QColor());
    // 10. The caption.
    TitleLabel = new TTabEllipsisLabel(this);
    TitleLabel->setTag(99);
    QFont titleFont(host.Metrics.sInterfaceFontName);
    titleFont.setPointSize(8);
    TitleLabel->setFont(titleFont);
    TitleLabel->setFontColor(Qt::black);
    // The tab's own hint is its title, so that pointing anywhere on the tab shows it, also where
    // the tab is too narrow to show its caption.
    connect(TitleLabel, &TEllipsisLabelBase::captionChanged, this,
            [this](const QString &caption) { SetControlHint(this, caption.trimmed()); });
    // Both places end at y 20 (7 + 13 and 5 + 15). On a denser screen the 8-point text is taller,
    // so the label grows upwards.
    if (host.Metrics.iScreenLogPixelsY <= 110)
        TitleLabel->setGeometry(47, 7, qMax(0, w - 52), 13);
    else
        TitleLabel->setGeometry(47, 5, qMax(0, w - 52), 15);
    // 11. The site icon.
    PageGlyph = new TImage(this);
    PageGlyph->setGeometry(32, 5, 16, 16);
    PageGlyph->setStretch(true);
    // 12. The check box.
    CheckBx = new TPrettyCheck(this);
    CheckBx->bChecked = false;
    CheckBx->hide();
    CheckBx->setGeometry(w - 32, 8, 11, 11);
    CheckBx->setStretch(true);
    loadPicture(CheckBx, QStringLiteral("imageUnChecked11x11"));
    // 13. The close image.
    CloseBtnImage = new TImage(this);
    CloseBtnImage->setStretch(true);
    loadPicture(CloseBtnImage, QStringLiteral("imageTabClose11x11"));
    SetControlHint(CloseBtnImage, QStringLiteral("Close this tab"));
    CloseBtnImage->hide();
    CloseBtnImage->setGeometry(w - 17, 8, 11, 11);
    CloseBtnImage->raise();

    // 15. The handlers: every child's mouse events come through eventFilter.
    for (QWidget *child :
         { static_cast<QWidget *>(ActiveTabStrip), static_cast<QWidget *>(ButtonImage),
           static_cast<QWidget *>(TrustInd), static_cast<QWidget *>(RediZevuInd), static_cast<QWidget *>(ProgressInd),
           static_cast<QWidget *>(TitleLabel), static_cast<QWidget *>(PageGlyph), static_cast<QWidget *>(CheckBx),
           static_cast<QWidget *>(CloseBtnImage), static_cast<QWidget *>(LeftPiece),
           static_cast<QWidget *>(RightPiece) }) {
        // One filter serves all the children. Mouse tracking is needed on each one, because Qt
        // otherwise sends a widget moves only while a button is down.
        child->installEventFilter(this);
        child->setMouseTracking(true);
    }
    // Set only now that every child exists: eventFilter and resizeEvent test it, and the layout
    // they lead to uses the children without null checks.
    m_handlersBound = true;

    // 16. Indicator hints and pictures, caption, colours, the default page icon.
    SetControlHint(TrustInd, QLatin1String(kTrustHintPrefix) + QStringLiteral("Jungle-safe"));
    loadPicture(TrustInd, QStringLiteral("ImageJUNGLEBitmap"));
    SetControlHint(RediZevuInd, QLatin1String(kRediZevuOffHint));
    loadPicture(RediZevuInd, QStringLiteral("imageRediZevuInactive"));
    PageGlyph->clearPicture();
    // Raised after the close image, the caption lies above the other children and takes the
    // presses on the pixels it covers. Its width must therefore end before the check box and the
    // close image, or clicks meant for them would count as clicks on the caption.
    TitleLabel->raise();
    TitleLabel->setCaption(QString());
    ProgressInd->setBrushColor(QColor(57, 178, 255));
    CheckBx->bChecked = false;
    loadPicture(PageGlyph, QStringLiteral("ilistCorvalAndSessionICONS_0"));
    // Keeps the record in step with the picture just loaded, which has number 0.
    m_tab->iIconIndex = 0;
}

// Cuts the panel loose from a borrowed record by copying it and using the copy from then on. Later
// changes to the lender's record no longer reach this panel. A panel that already owns its record
// is left as it is.
void TTabPanel::KeepOwnTab()
{
    if (m_ownTab)
        return;
    m_ownTab = std::make_unique<TTabState>(*m_tab);
    m_tab = m_ownTab.get();
}

TTabPanel::~TTabPanel()
{
    // Resizes and child events set off by the steps below must no longer reach the handlers of a
    // panel that is going away.
    m_handlersBound = false;
    // A tab that goes with its window (the window already left as the host) has no table to
    // leave.
    if (!HasControlHost())
        return;
    TControlHost &host = ControlHost();
    // The pointers would clear themselves only later in the destruction. Cleared here, they keep
    // code run by the steps below from finding a half-destroyed panel in the table.
    for (int slot = 1; slot <= 32; ++slot)
        if (host.Slots.TP[slot] == this)
            host.Slots.TP[slot] = nullptr;
    // The floating tab-button panel rides on the active tab; it outlives the tab.
    if (QWidget *portable = host.Widgets.pnlPortable; portable && portable->parentWidget() == this) {
        portable->hide();
        // Qt deletes a widget's children with it, so the shared panel has to change its parent
        // before this destructor ends. Without a master panel it stays hidden and has no parent.
        portable->setParent(host.Widgets.pnlMaster ? host.Widgets.pnlMaster.data() : nullptr);
    }
}

bool TTabPanel::closingGuard() const
{
    // The handlers leave at once while one of these flags is set, so that they start no tab work
    // in a window that is closing or relaunching.
    const TControlHost &host = ControlHost();
    return host.Run.bShuttingDown || host.Run.bDestroying || host.Run.bCloseOrRelaunchBtnDown;
}

bool TTabPanel::leftButtonHeld() const
{
    // The button counts as held when either the toolkit or the program's own mark says so; a hover
    // thumbnail is started only when both agree that it is up.
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) || !ControlHost().Marks.bLeftButtonUp;
}

void TTabPanel::setTitleWidth(int w)
{
    TitleLabel->resize(TabPanelModel::ClampTitleWidth(w), TitleLabel->height());
}

// Takes the x at which the caption should end, where setTitleWidth takes a width. With the label
// at 47 and an end at 88 there is room for 41 pixels.
void TTabPanel::setTitleRight(int right)
{
    TitleLabel->resize(TabPanelModel::TitleWidthTo(right, TitleLabel->x()), TitleLabel->height());
}

bool TTabPanel::CheckBoxShownOnHover() const
{
    // On a tab too narrow for a caption the box would come up over the site icon, so it shows
    // there only if it is checked or the tab is active. At a width of 44 the box starts at 22,
    // left of a caption at 36 or 47.
    return m_tab->bIsActiveTab || CheckBx->bChecked || TabPanelModel::TitleWidthTo(CheckBx->x(), TitleLabel->x()) > 0;
}

void TTabPanel::loadTrustPicture(bool set16)
{
    TrustInd->clearPicture();
    loadPicture(TrustInd, TabPanelModel::TrustPictureName(m_tab->iTrustLevel, set16));
}

// ---------------------------------------------------------------- layout

void TTabPanel::AdjustTabPanelControlMetrics()
{
    if (closingGuard())
        return;
    // A tab width noted in the record picks the layout row in place of the present width. It holds
    // for one layout only: the flag is cleared as it is read, and the next layout goes by the real
    // width again.
    int W = width();
    if (m_tab->bUseTabWidth) {
        W = m_tab->iTabWidth;
        m_tab->bUseTabWidth = false;
    }
    const int w = width();
    const TTabPanelMetrics m = TabPanelModel::MetricsFor(W, w);

    TrustInd->setVisible(m.trustShown);
    if (m.trustShown)
        TrustInd->setGeometry(m.trust);
    // The picture is loaded only when the set changes. The middle and narrow rows that share set 2
    // keep the loaded picture, and the stretching image fits it to the new size.
    if (m.trustSet != 0 && m.trustSet != m_tab->iTrustIndSize) {
        m_tab->iTrustIndSize = m.trustSet;
        loadTrustPicture(m.trustPictures16);
    }
    RediZevuInd->setVisible(m.rediShown);
    if (m.rediPlaced)
        RediZevuInd->setGeometry(m.redi);
    PageGlyph->setGeometry(m.glyph);
    // A row without a caption place leaves the label where it is and does not hide it; the width
    // set at the end decides whether any of it shows.
    if (m.titlePlaced) {
        TitleLabel->show();
        TitleLabel->move(m.titleLeft, TitleLabel->y());
    }
    // Only the left edge and the width belong to the layout. The top and the height carry the
    // state of the loading page and are kept.
    ProgressInd->setGeometry(m.progressLeft, ProgressInd->y(), m.progressWidth, ProgressInd->height());
    ProgressInd->setShape(TShape::RoundRect);
    CheckBx->setGeometry(m.check);
    // The picture has to match both the box size of this row and the checked state, so it is
    // loaded again at each layout.
    if (m.checkPictures11)
        loadPicture(CheckBx,
                    CheckBx->bChecked ? QStringLiteral("imageChecked11x11") : QStringLiteral("imageUnChecked11x11"));
    else
        loadPicture(CheckBx,
                    CheckBx->bChecked ? QStringLiteral("imageChecked9x9") : QStringLiteral("imageUnChecked9x9"));
    CloseBtnImage->setGeometry(m.close);
    CloseBtnImage->setStretch(true);
    loadPicture(CloseBtnImage, QStringLiteral("imageTabClose11x11"));
    // Has to follow the placing of the check box, because the floating panel is placed from its
    // left edge.
    PlacePortablePanel();
    // The strip and the edges follow the panel's size.
    ActiveTabStrip->resize(w, 3);
    LeftPiece->setGeometry(0, 0, 2, height());
    RightPiece->setGeometry(w - 2, 0, 2, height());
    ButtonImage->resize(qMax(0, w - 2), 27);

    // Comes last, since it reads the places set above and which controls are shown just now.
    setTitleWidth(TabPanelModel::TitleWidth(isShown(CheckBx), isShown(ProgressInd), isShown(CloseBtnImage),
                                            CheckBx->x(), CloseBtnImage->x(), w, TitleLabel->x()));
}

void TTabPanel::PlacePortablePanel()
{
    QWidget *portable = ControlHost().Widgets.pnlPortable;
    // The floating panel is shared by all tabs; while it rides on another tab this one must not
    // move it.
    if (!portable || portable->parentWidget() != this)
        return;
    // Leaves one pixel between the two: with the check box at 88 and a panel 40 wide, it is put at
    // 47 and covers 47 to 86.
    portable->move(CheckBx->x() - portable->width() - 1, 4);
}

void TTabPanel::resizeEvent(QResizeEvent *event)
{
    TPanel::resizeEvent(event);
    if (m_handlersBound)
        AdjustTabPanelControlMetrics();
}

// ---------------------------------------------------------------- event routing

bool TTabPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_handlersBound)
        return TPanel::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // The second press of a quick pair arrives as a double-click event in place of a press.
    // Without this case every second fast click on the check box would be lost.
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (watched == ButtonImage || watched == PageGlyph || watched == TitleLabel || watched == ProgressInd)
            OnTabPanelMouseDown(button);
        else if (watched == TrustInd)
            TrustIndMouseDown(button);
        else if (watched == RediZevuInd)
            RediZevuIndMouseDown(button);
        else if (watched == CheckBx)
            OnTabPanelCheckBoxMouseDown(button);
        else if (watched == CloseBtnImage)
            CloseBtnImageMouseDown(button);
        // Every press on a child ends here, also one on the strip or the edges, which have no
        // handler. Passed on, an unhandled press would travel up to the panel and be handled a
        // second time by mousePressEvent.
        return true;
    }
    case QEvent::MouseButtonRelease:
        // The release of any button calls off a waiting drag, not just that of the left one.
        m_dragArmed = false;
        if (watched != LeftPiece && watched != RightPiece)
            OnTabPanelMouseUp(static_cast<QMouseEvent *>(event)->button());
        return true;
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        // Moves over the page icon, the close image, the strip and the edges skip the hover step,
        // but they still count towards a drag in checkDrag.
        if (watched == ButtonImage || watched == TrustInd || watched == RediZevuInd || watched == ProgressInd ||
            watched == TitleLabel || watched == CheckBx)
            ButtonImageMouseMove();
        checkDrag(me->globalPosition().toPoint());
        return true;
    }
    default:
        break;
    }
    return TPanel::eventFilter(watched, event);
}

void TTabPanel::mousePressEvent(QMouseEvent *event)
{
    // Reached only for presses on the bare panel, as those on a child are used up in eventFilter.
    OnTabPanelMouseDown(event->button());
}

void TTabPanel::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragArmed = false;
    OnTabPanelMouseUp(event->button());
}

void TTabPanel::mouseMoveEvent(QMouseEvent *event)
{
    TabPanelMouseMove();
    checkDrag(event->globalPosition().toPoint());
}

namespace {

// Set while a tab's enter or leave handler runs. The handlers show and hide the tabs' check boxes
// and close buttons; one that comes up under the pointer makes the toolkit send enter and leave
// at once, from inside the handler, and again to the tab the pointer is leaving and the one it
// is entering (the toolkit has not yet noted the move it is handling). Handled, that leave hides
// the entering tab's controls and the enter shows them again, each round deeper on the stack
// until it overflows. Those nested events tell nothing new: the handler running is handling that
// very move.
bool bTabHoverHandlerRunning = false;

} // namespace

void TTabPanel::enterEvent(QEnterEvent *event)
{
    TPanel::enterEvent(event);
    if (bTabHoverHandlerRunning)
        return;
    // One flag serves all tabs, so an event nested in one tab's handler is dropped by the others
    // too. The rollback restores it on every way out, also when MouseEnter throws.
    const QScopedValueRollback running(bTabHoverHandlerRunning, true);
    MouseEnter();
}

void TTabPanel::leaveEvent(QEvent *event)
{
    TPanel::leaveEvent(event);
    if (bTabHoverHandlerRunning)
        return;
    const QScopedValueRollback running(bTabHoverHandlerRunning, true);
    MouseLeave();
}

// Turns a press armed by OnTabPanelMouseDown into a tab drag once the pointer has gone far enough.
void TTabPanel::checkDrag(const QPoint &globalPos)
{
    if (!m_dragArmed)
        return;
    // The release may have gone to another widget, so the button is asked for again before a move
    // counts as dragging.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        m_dragArmed = false;
        return;
    }
    // The distance is the sum of both directions: 6 to the right and 5 down make 11, which is
    // enough for a start distance of 10.
    if ((globalPos - m_dragStart).manhattanLength() < QApplication::startDragDistance())
        return;
    // Disarmed before the drag begins; otherwise moves handled while BeginTabDrag runs could start
    // a second drag.
    m_dragArmed = false;
    GuardedStep([&] { ControlHost().BeginTabDrag(this); });
}

// ---------------------------------------------------------------- shared steps

void TTabPanel::parseTimerArming()
{
    GuardedStep([&] {
        TControlHost &host = ControlHost();
        // A running timer is left alone, so its slot is not changed under it. A parsed document
        // and the two built-in pages need no parsing.
        if (host.ParseTimerRunning() || m_tab->bDocParsed || m_tab->sURL == QLatin1String("about:blank") ||
            m_tab->sURL == QLatin1String("about:clicks"))
            return;
        // The slot is noted before the timer is turned on, so that its first tick already finds
        // the right tab.
        host.Marks.iParseTimerSlot = m_tab->iSlot;
        host.GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled();
    });
}

void TTabPanel::thumbnailArming(int countdown)
{
    TControlHost &host = ControlHost();
    // A blank page has no thumbnail to wait for: the thumbnail panel is shown at once, without the
    // animated picture, and no countdown starts.
    if (IsBlankAddress(m_tab->sURL)) {
        if (host.Widgets.AnimateImage1)
            host.Widgets.AnimateImage1->hide();
        if (host.Widgets.pnlHDTVThumb) {
            host.Widgets.pnlHDTVThumb->show();
            RedrawWindowNowUnlessLocked(host.Widgets.pnlHDTVThumb, TUpdateLockForm::SharedControls);
        }
        return;
    }
    // The multi-tab load overlay is shown only while a batch opens.
    const bool overlayShown = !host.Run.bMultiLoadComplete;
    // The count is set to -9 to stop it, so a value below -8 means that none is running. Testing
    // that together with the slot keeps repeated calls for the same tab from restarting a
    // countdown, which would put the thumbnail off for as long as the pointer moves.
    if (host.TabStrip.bGenerateThumbs && (host.TabStrip.iTabThumbTicksLeft < -8 || host.TabStrip.iHoverTabSlot != m_tab->iSlot) && !overlayShown) {
        host.TabStrip.iHoverTabSlot = m_tab->iSlot;
        host.TabStrip.sHoverThumbName = host.ChewUpURLandSpitOutThumbNameFunc(m_tab->sURL);
        // The hover slot is claimed even when the address gives no thumbnail name; only the
        // countdown is left out then.
        if (!host.TabStrip.sHoverThumbName.isEmpty())
            host.TabStrip.iTabThumbTicksLeft = countdown;
    }
}

void TTabPanel::movePortablePanelHere()
{
    TControlHost &host = ControlHost();
    QWidget *portable = host.Widgets.pnlPortable;
    // Moves come in quick succession, so nothing is done when the floating panel already shows on
    // this tab.
    if (!portable || (isShown(portable) && portable->parentWidget() == this))
        return;
    if (portable->parentWidget() != this) {
        // Qt hides a widget when its parent changes, so the show below is needed even if the panel
        // was visible on the other tab.
        portable->setParent(this);
        PlacePortablePanel();
    }
    host.EnableDisableTabMoveLeftMoveRightButtsBasedOnLayerTabCount();
    portable->show();
    portable->raise();
}

void TTabPanel::activateFromHandler()
{
    TControlHost &host = ControlHost();
    // Held until the function returns, so that one update lock covers both the switch of tabs and
    // the new tab sizes.
    TUpdateLockScope lock(host.Widgets.pnlMaster, TUpdateLockForm::SharedControls, nullptr, false);
    GuardedStep([&] {
        host.MakeTabActiveTabAndSetiActivePageNDX(m_tab->iLayer, m_tab->iSlot, true, true, true);
        host.AdjustTabSizesForActiveLayer();
    });
}

// ---------------------------------------------------------------- mouse moves, enter, leave

void TTabPanel::TabPanelMouseMove()
{
    TControlHost &host = ControlHost();
    // While several tabs are loading or a tab-move click is still counting down, hover changes are
    // left out, as they are during start and shutdown.
    if (host.Run.bStartingUp || closingGuard() || !host.Run.bMultiLoadComplete || host.TabStrip.iTabMoveClickTicksLeft > 0)
        return;
    host.TabStrip.pHotTabPanel = this;
    if (host.Widgets.frmBigThumb && host.Widgets.frmBigThumb->isVisible())
        host.Widgets.frmBigThumb->hide();
    host.ShowOrHideExtraControlPanelButtons(false, 0);
    if (m_tab->bIsActiveTab)
        movePortablePanelHere();
    if (host.FavButtons.bFavButtonsLoaded)
        host.ShowHideFavButtonsChecksForOnOffFlags(true);
}

void TTabPanel::ButtonImageMouseMove()
{
    // Runs for each move over most of the children, so it leaves early once the tab is hot and its
    // countdown is under way. Otherwise it gives the tab the hover look if it has none yet and,
    // with the left button up, starts the thumbnail countdown.
    TControlHost &host = ControlHost();
    // 1.
    if (host.Run.bStartingUp || !host.Run.bMultiLoadComplete || closingGuard() || host.TabStrip.iTabMoveClickTicksLeft >= 1)
        return;
    host.TabStrip.pHotTabPanel = this;
    // 2.
    if (m_tab->bIsActiveTab) {
        // Ends a countdown that is still running, so that pointing at the active tab brings up no
        // thumbnail.
        host.TabStrip.iTabThumbTicksLeft = -9;
        movePortablePanelHere();
        return;
    }
    // 3.
    if (host.Widgets.pnlPortable && isShown(host.Widgets.pnlPortable))
        host.HidePnlPortableAndResetItsButtonPositions();
    // 4.
    if (m_tab->bHot && host.TabStrip.iTabThumbTicksLeft >= -8 && host.TabStrip.iHoverTabSlot == m_tab->iSlot)
        return;
    // 5.
    if (!m_tab->bHot)
        MakeTabPanelHotPanel(m_tab->iSlot);
    // 6. Only while the left button is up.
    if (!leftButtonHeld())
        thumbnailArming(host.TabStrip.iTabThumbDelay);
}

// Sets up the hover state when the pointer comes onto the tab. The active tab gets the floating
// panel and no thumbnail; another tab starts the countdown. The hover slot is compared first, so
// the caption and the hint are rebuilt only when the pointer comes from elsewhere.
void TTabPanel::MouseEnter()
{
    TControlHost &host = ControlHost();
    // 1.
    if (host.Run.bStartingUp || !isVisible() || closingGuard())
        return;
    host.TabStrip.pHotTabPanel = this;
    // 2.
    if (host.Widgets.frmBigThumb && host.Widgets.frmBigThumb->isVisible() && (m_tab->bIsActiveTab || host.Widgets.sBigThumbURL != m_tab->sURL))
        host.Widgets.frmBigThumb->hide();
    // 3.
    if (m_tab->bIsActiveTab) {
        host.TabStrip.iTabThumbTicksLeft = -9;
        host.ResetToCorvalLogoIfNotShowing(true);
        movePortablePanelHere();
    }
    // 4.
    if (m_tab->iSlot != host.TabStrip.iHoverTabSlot) {
        GuardedStep([&] {
            MakeHotNotNowWeOverHotOrActiveTabNum(m_tab->iSlot);
            // Trimmed before the two spaces are added, so that repeated visits do not pile them
            // up: "News" and "  News" both give "  News". The panel's own hint follows through
            // captionChanged and is trimmed again.
            const QString caption = QStringLiteral("  ") + TitleLabel->Caption().trimmed();
            TitleLabel->setCaption(caption);
            QString hint =
                caption + QStringLiteral("\r     ") + ControlHint(TitleLabel).trimmed() + QStringLiteral("  ");
            // With neither a title nor a hint only spaces and the line break are left, which trim
            // to nothing.
            if (hint.trimmed().isEmpty())
                hint = QStringLiteral("(no title)");
            SetControlHint(PageGlyph, hint);
            host.SetNeutralImageButtonsTop();
        });
    }
    // 5.
    if (m_tab->bIsActiveTab) {
        host.TabStrip.iHoverTabSlot = m_tab->iSlot;
    } else {
        // With the button held the pointer may be dragging, so no thumbnail is started; the look
        // at the special menu below is skipped too.
        if (leftButtonHeld())
            return;
        // While the other timer is counting, the thumbnail countdown starts at 1 in place of the
        // full delay.
        thumbnailArming(host.Marks.iTimerTHXTicksLeft < -8 ? host.TabStrip.iTabThumbDelay : 1);
    }
    // 6.
    if (host.Widgets.frmMySpecialMenu && host.Widgets.frmMySpecialMenu->isVisible()) {
        // The menu stays up while the pointer is inside it or up to 10 pixels above it, which
        // leaves room to cross the gap from the tab: a menu with its top at 200 counts from 190.
        const QRect bounds = host.Widgets.frmMySpecialMenu->frameGeometry().adjusted(0, -10, 0, 0);
        if (!bounds.contains(host.CursorPos()))
            host.Widgets.frmMySpecialMenu->hide();
    }
}

// Decides what to tidy up from what lies under the pointer now, since a leave event does not say
// where the pointer went. The closing call passes -1, which names no tab, so no tab is given hover
// controls.
void TTabPanel::MouseLeave()
{
    TControlHost &host = ControlHost();
    // 1.
    if (host.Run.bStartingUp || !isVisible() || closingGuard())
        return;
    // 2.
    QWidget *under = nullptr;
    bool found = false;
    try {
        under = host.FindTopmostControlAtPos(host.CursorPos());
        found = under != nullptr;
    } catch (const std::exception &) {
        // A failed search counts as nothing found: the large thumbnail and the hover slot are left
        // alone, but the last step still runs.
        found = false;
    }
    if (found) {
        // 3.
        const bool onTab = qobject_cast<TTabPanel *>(under) ||
            (under->parentWidget() && qobject_cast<TTabPanel *>(under->parentWidget()));
        // The large thumbnail stays up when the pointer goes on to another tab or to a direct
        // child of one, so it does not flicker on the way along the tabs.
        if (!onTab && host.Widgets.frmBigThumb && host.Widgets.frmBigThumb->isVisible())
            host.Widgets.frmBigThumb->hide();
        // 4.
        if (m_tab->iSlot != host.TabStrip.iHoverTabSlot) {
            // No slot has number 0, so the closing call does not stop at its test for an unchanged
            // hover slot.
            host.TabStrip.iHoverTabSlot = 0;
            host.TabStrip.iTabThumbTicksLeft = -9;
            host.TabStrip.sLastHoverThumbName.clear();
            host.ResetToCorvalLogoIfNotShowing(true);
        }
    }
    // 5.
    MakeHotNotNowWeOverHotOrActiveTabNum(-1);
}

// ---------------------------------------------------------------- hover bookkeeping

void TTabPanel::MakeTabPanelHotPanel(int Slot)
{
    TControlHost &host = ControlHost();
    m_tab->bHot = true;
    loadPicture(ButtonImage, QStringLiteral("imageHottrackTab"));
    // The loading indicator and the close image share the right end of the tab: in the widest row
    // they start at w - 14 and w - 17. It has to go before the close image shows.
    ProgressInd->hide();
    if (CheckBoxShownOnHover()) {
        // The caption gives way before the control shows, because it lies above it and would cover
        // it.
        setTitleRight(CheckBx->x());
        CheckBx->show();
    } else {
        setTitleRight(CloseBtnImage->x());
    }
    CloseBtnImage->show();
    // Hides the unchecked boxes and the close images of all tabs and then shows those of Slot
    // again, so just one tab ends up with hover controls. It does nothing when this slot is
    // already the hover slot.
    MakeHotNotNowWeOverHotOrActiveTabNum(Slot);
    if (host.Widgets.pnlHistSelect)
        host.Widgets.pnlHistSelect->hide();
}

// Takes a tab back to its resting look. A checked box stays, an active tab keeps its close image,
// and only a tab that is neither gives its whole width to the caption: at 120 pixels in the widest
// row the caption ends at 120 and not at 88.
void TTabPanel::takeHoverLookOff(TTabPanel *tab)
{
    tab->Tab().bHot = false;
    loadPicture(tab->ButtonImage, QStringLiteral("imageInactiveTab"));
    tab->ProgressInd->hide();
    if (tab->CheckBx->bChecked) {
        tab->setTitleRight(tab->CheckBx->x());
        if (!tab->Tab().bIsActiveTab)
            tab->CloseBtnImage->hide();
        tab->CheckBx->show();
    } else if (tab->Tab().bIsActiveTab) {
        tab->setTitleRight(tab->CheckBx->x());
    } else {
        tab->CheckBx->hide();
        tab->CloseBtnImage->hide();
        tab->setTitleRight(tab->width());
    }
}

// Makes N the only tab with hover controls and takes the look off one other hot tab. It is called
// on the tab that handles the event, whose slot becomes the hover slot, while N may name another
// tab or, as -1, none.
void TTabPanel::MakeHotNotNowWeOverHotOrActiveTabNum(int N)
{
    TControlHost &host = ControlHost();
    // 1.
    if (m_tab->iSlot == host.TabStrip.iHoverTabSlot)
        return;
    // Noted before the work starts, so a further call for the same slot returns at once.
    host.TabStrip.iHoverTabSlot = m_tab->iSlot;
    try {
        // 2.
        host.HideAllUncheckedTabPanelCheckBoxes();
        // All tabs are cleared first and N is shown afterwards; in the other order N would lose
        // its controls again.
        host.HideAllTabPanelCloseButtons();
        // 3.
        if (N >= 1 && N <= 32) {
            if (TTabPanel *tab = host.GetTabPanelFromPanelNumFunc(N)) {
                if (tab->CheckBoxShownOnHover()) {
                    tab->setTitleRight(tab->CheckBx->x());
                    tab->CheckBx->show();
                } else {
                    tab->setTitleRight(tab->CloseBtnImage->x());
                }
                tab->CloseBtnImage->show();
            }
        }
        // 4. Only the first hot tab of the active layer other than N is handled.
        for (int slot = 1; slot <= 32; ++slot) {
            TTabPanel *tab = host.GetTabPanelFromPanelNumFunc(slot);
            if (!tab || tab->Tab().iLayer != host.Slots.iActiveLayer || !tab->Tab().bHot || slot == N)
                continue;
            // A hot tab whose count is 99 or less keeps its look for now, and the break below ends
            // the search all the same.
            if (tab->Tab().iYellowTicks > 99)
                takeHoverLookOff(tab);
            break;
        }
    } catch (const std::exception &) {
        // 5. Re-select the active tab of the active layer.
        GuardedStep([&] {
            QWidget *main = host.Widgets.mainWindow;
            // Holds the window's drawing until the call with nullptr below, so that the switch to
            // the active tab and its resizing show in one go.
            LockWindowUpdateForHandle(main);
            const int layer = host.Slots.iActiveLayer;
            const int slot = host.GetNumberOfTabPanelAtActivePageIndexFunc(layer, 0);
            host.MakeTabActiveTabAndSetiActivePageNDX(layer, slot, true, true, false);
            const TTabPanel *active = host.GetTabPanelFromPanelNumFunc(slot);
            // A slot without a tab button gives index 0 here in place of a null pointer being
            // followed.
            host.AdjustPageTabSizeProc(layer, active ? active->Tab().iTabIndex : 0);
            LockWindowUpdateForHandle(nullptr);
        });
    }
}

// ---------------------------------------------------------------- presses

void TTabPanel::OnTabPanelMouseDown(Qt::MouseButton button)
{
    // Activates the tab and gets a drag ready. The marks in step 2 are set during start-up and
    // multi-tab loading too; only the steps after that wait for both to end.
    TControlHost &host = ControlHost();
    // 1.
    if (closingGuard())
        return;
    // 2.
    host.TabStrip.bTabButtonMouseDown = true;
    host.Marks.bScrollDownHeld = false;
    host.Marks.bScrollUpHeld = false;
    // Turning this timer off also drops a pending tab-move count, so the test in step 4 lets the
    // same press through.
    if (host.Marks.bTimerTHXEnabled) {
        host.EnableTimerTHXIfTrue(false);
        if (host.TabStrip.iTabMoveClickTicksLeft > 0)
            host.TabStrip.iTabMoveClickTicksLeft = -9;
    }
    // 3.
    if (host.Run.bStartingUp || !host.Run.bMultiLoadComplete)
        return;
    if (!m_tab->bIsActiveTab && host.Widgets.pnlFlagger && isShown(host.Widgets.pnlFlagger))
        host.Widgets.pnlFlagger->hide();
    // 4.
    if (button == Qt::MiddleButton)
        return;
    // Reached with a count above 0 when the timer was off. That costs this one press: the count is
    // reset and nothing else happens, and the next press works as usual.
    if (host.TabStrip.iTabMoveClickTicksLeft > 0) {
        host.TabStrip.iTabMoveClickTicksLeft = -9;
        return;
    }
    // 5. - 7.
    host.TabStrip.iTabThumbTicksLeft = -9;
    {
        // The lock ends with this block, before the parse timer is started.
        TUpdateLockScope lock(host.Widgets.pnlMaster, TUpdateLockForm::SharedControls, nullptr, false);
        if (!m_tab->bIsActiveTab) {
            host.TabStrip.bFocusWBAfterTabClick = true;
            GuardedStep([&] {
                host.MakeTabActiveTabAndSetiActivePageNDX(host.Slots.iActiveLayer, m_tab->iSlot, true, true, true);
                host.AdjustTabSizesForActiveLayer();
            });
        }
    }
    parseTimerArming();
    // 8.
    if (button == Qt::LeftButton && leftButtonHeld()) {
        // The button is asked for again after the activation, which may have taken long enough for
        // it to be let go; a drag is armed only if it is still down.
        host.TabStrip.iDragTicksLeft = 700;
        if (host.Widgets.btnUndoBanger && host.Widgets.btnUndoBanger->isHidden())
            host.Widgets.btnUndoBanger->show();
        m_dragArmed = true;
        // Taken after the activation, so pointer movement during it does not count towards the
        // drag distance.
        m_dragStart = host.CursorPos();
    }
}

// Only the right button does something on release: it opens the tab's menu. The press before it
// has already activated the tab.
void TTabPanel::OnTabPanelMouseUp(Qt::MouseButton button)
{
    TControlHost &host = ControlHost();
    if (button != Qt::RightButton || closingGuard())
        return;
    GuardedStep([&] {
        // The place is read before anything else, so that the menu opens where the button was let
        // go even if the pointer moves on.
        const QPoint pos = host.CursorPos();
        host.WriteSupplementalModelessFlag(false);
        // Sets the flag back to true on every way out, also when showing the menu throws.
        struct Bracket
        {
            TControlHost &h;
            ~Bracket() { h.WriteSupplementalModelessFlag(true); }
        } bracket { host };
        host.ShowPopupTabPanel(pos);
    });
}

void TTabPanel::CloseBtnImageMouseDown(Qt::MouseButton button)
{
    // Closes the tab under one busy flag, one override cursor and one update lock, all given back
    // at the end whatever happens between. The busy flag is set before any work starts, so a
    // second press that comes in while the tab is closing is ignored.
    TControlHost &host = ControlHost();
    // 1.
    if (button != Qt::LeftButton || closingGuard() || host.Run.bStartingUp || !host.Run.bMultiLoadComplete ||
        host.TabStrip.iTabMoveClickTicksLeft > 0 || host.TabStrip.bTabCloseBusy)
        return;
    // 2.
    host.TabStrip.bTabCloseBusy = true;
    host.TabStrip.iTabCloseClickTicksLeft = 20;
    // Closing may delete this panel while its own handler is still running. These pointers turn
    // null then, so the steps afterwards can tell whether the image is still there.
    QPointer<TTabPanel> self(this);
    QPointer<TImage> closeImage(CloseBtnImage);
    // 0 stands for a close image that was not moved, so step 7 has nothing to put back.
    int rememberedSlot = 0;
    bool cursorSet = false;
    try {
        // 3.
        const bool lastBlankTab =
            host.Slots.iLayerTabCount[qBound(1, host.Slots.iActiveLayer, 3)] == 1 && IsBlankAddress(m_tab->sURL);
        // A single blank tab stays as it is, so its close image gets no pressed look.
        if (!lastBlankTab) {
            // Moves the image down one pixel to look pressed: one 11 high goes from 8 to 9, a
            // smaller one from 9 to 10. Step 7 moves it back if the tab survives.
            CloseBtnImage->move(CloseBtnImage->x(), CloseBtnImage->height() == 11 ? 9 : 10);
            // Painted at once, because the update lock taken below would hold the pressed look
            // back until the tab is gone.
            CloseBtnImage->repaint();
            rememberedSlot = m_tab->iSlot;
        }
        // 4.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        // Qt keeps override cursors on a stack, so one is taken off at the end only if one was put
        // on here.
        cursorSet = true;
        bWindowUpdateLocked = true;
        LockWindowUpdateForHandle(host.Widgets.pnlMaster);
        // 5.
        if (!m_tab->bIsActiveTab)
            host.MakeTabActiveTabAndSetiActivePageNDX(m_tab->iLayer, m_tab->iSlot, true, true, true);
        // 6.
        if (!closingGuard())
            QApplication::changeOverrideCursor(Qt::BusyCursor);
        // After this call the panel may no longer exist, so what follows uses only locals, the
        // guarded pointers and the host, not m_tab or the children.
        GuardedStep([&] { host.Closethistab2Click(closeImage); });
        // 7. The last tab was blanked, not closed.
        TTabPanel *active = host.Slots.pGlobalActiveTP;
        // One tab left in the layer, active and in the same slot as the one clicked, means that
        // the tab was emptied and kept. Its close image and check box then go back to their
        // resting state.
        if (rememberedSlot != 0 && host.Slots.iLayerTabCount[qBound(1, host.Slots.iActiveLayer, 3)] == 1 && active &&
            active->Tab().iSlot == rememberedSlot) {
            if (self && closeImage)
                closeImage->move(closeImage->x(), closeImage->height() == 11 ? 8 : 9);
            active->CheckBx->bChecked = false;
            loadPicture(active->CheckBx, QStringLiteral("imageUnChecked11x11"));
            // The page is blank already, but the address bar may still show the old address.
            if (host.WBLocationURL(host.Slots.pGlobalActiveTabsWB) == QLatin1String("about:blank") &&
                !host.AddressBarText().trimmed().isEmpty())
                host.ClearAddressBarAndShowDefaultIcon();
        }
    } catch (const std::exception &) { }
    // 8. Also after a failure.
    UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm::SharedControls);
    RedrawWindowNowUnlessLocked(host.Widgets.mainWindow, TUpdateLockForm::SharedControls);
    host.TabStrip.bTabCloseBusy = false;
    if (cursorSet)
        QApplication::restoreOverrideCursor();
}

void TTabPanel::TrustIndMouseDown(Qt::MouseButton button)
{
    // The left button opens the menu of trust levels without activating the tab. The right button
    // only activates it, and the middle one does nothing.
    TControlHost &host = ControlHost();
    // 1.
    if (button == Qt::MiddleButton || closingGuard())
        return;
    host.TabStrip.iIndicatorClickTicksLeft = 50;
    if (host.Run.bStartingUp || !host.Run.bMultiLoadComplete || host.TabStrip.iTabMoveClickTicksLeft > 0)
        return;
    // 2.
    if (button == Qt::RightButton && !m_tab->bIsActiveTab)
        activateFromHandler();
    // 3.
    parseTimerArming();
    if (button == Qt::RightButton)
        return;
    // 4.
    GuardedStep([&] {
        // The menu belongs to the host and serves every tab, so the visible items have to be set
        // afresh for this tab each time.
        QMenu *menu = host.PageSecModeMenu();
        const auto setShown = [menu](const char *name, bool shown) {
            if (QAction *a = menu->findChild<QAction *>(QLatin1String(name)))
                a->setVisible(shown);
            // An action listed in a menu need not be its child object, so the list is searched as
            // well as the children.
            for (QAction *a : menu->actions())
                if (a->objectName() == QLatin1String(name))
                    a->setVisible(shown);
        };
        // Offers only levels that are enabled and differ from the present one: a tab at level 3 is
        // offered 5 and 1.
        setShown("SwitchToTrustedPage", host.TabStrip.bTrustedModeOffered && m_tab->iTrustLevel != 5);
        setShown("SwitchToCautiousPage", host.TabStrip.bCautiousModeOffered && m_tab->iTrustLevel != 3);
        setShown("SwitchToJunglePage", host.TabStrip.bJungleModeOffered && m_tab->iTrustLevel != 1);
        // Notes the tab the menu was opened for, which need not be the active one.
        host.TabStrip.iSecModeMenuSlot = m_tab->iSlot;
        // Just below the tab button's left edge. The tab's own place on the screen already lies
        // right of the layer panel.
        const QPoint pos = mapToGlobal(QPoint(-3, height() - 8));
        host.WriteSupplementalModelessFlag(false);
        // Restores the flag however the menu ends, as in OnTabPanelMouseUp.
        struct Bracket
        {
            TControlHost &h;
            ~Bracket() { h.WriteSupplementalModelessFlag(true); }
        } bracket { host };
        PopupMenuThroughSeam(menu, pos);
    });
}

void TTabPanel::RediZevuIndMouseDown(Qt::MouseButton button)
{
    // A left press switches the state. Turning it off leaves the active tab alone, while turning
    // it on first brings this tab to the front; a right press only activates the tab.
    TControlHost &host = ControlHost();
    // 1.
    if (button == Qt::MiddleButton || closingGuard())
        return;
    host.TabStrip.iIndicatorClickTicksLeft = 50;
    if (host.Run.bStartingUp || !host.Run.bMultiLoadComplete || host.TabStrip.iTabMoveClickTicksLeft > 0)
        return;
    // 2.
    if (button == Qt::RightButton) {
        if (!m_tab->bIsActiveTab)
            activateFromHandler();
        return;
    }
    // 3.
    parseTimerArming();
    if (m_tab->bRediZevu) {
        ChangeRediZevUtatusTo(RediZevuInd, false);
    } else {
        if (!m_tab->bIsActiveTab)
            activateFromHandler();
        ChangeRediZevUtatusTo(RediZevuInd, true);
    }
}

void TTabPanel::ChangeRediZevUtatusTo(QObject *Image, bool TurnOn)
{
    TControlHost &host = ControlHost();
    // The hint count is reset only for a change that comes from this panel's own indicator, not
    // for one made from elsewhere or with a null Image.
    if (Image && Image == RediZevuInd)
        host.Marks.iHideHintTicks = -9;
    m_tab->bRediZevu = TurnOn;
    if (TurnOn) {
        loadPicture(RediZevuInd, QStringLiteral("imageRediZevuActive"));
        SetControlHint(RediZevuInd, QLatin1String(kRediZevuOnHint));
    } else {
        loadPicture(RediZevuInd, QStringLiteral("imageRediZevuInactive"));
        SetControlHint(RediZevuInd, QLatin1String(kRediZevuOffHint));
    }
    // Painted at once where drawing is allowed; during the start or under an update lock the
    // change waits for the next ordinary paint.
    if (!host.Run.bStartingUp && !bWindowUpdateLocked)
        RediZevuInd->repaint();
}

void TTabPanel::OnTabPanelCheckBoxMouseDown(Qt::MouseButton button)
{
    // A left press changes only the box and leaves the active tab as it is; a right press
    // activates the tab and leaves the box.
    TControlHost &host = ControlHost();
    // 1.
    if (button == Qt::MiddleButton || host.Run.bStartingUp || !host.Run.bMultiLoadComplete || host.TabStrip.iTabMoveClickTicksLeft > 0 ||
        closingGuard())
        return;
    // 2.
    if (button == Qt::RightButton && !m_tab->bIsActiveTab)
        activateFromHandler();
    // 3.
    if (button == Qt::LeftButton) {
        CheckBx->bChecked = !CheckBx->bChecked;
        // The layout gives boxes 11, 9 or 7 wide, and the last two both use the 9x9 picture.
        const bool small = CheckBx->width() < 10;
        if (CheckBx->bChecked)
            loadPicture(CheckBx, small ? QStringLiteral("imageChecked9x9") : QStringLiteral("imageChecked11x11"));
        else
            loadPicture(CheckBx, small ? QStringLiteral("imageUnChecked9x9") : QStringLiteral("imageUnChecked11x11"));
    }
    // 4.
    parseTimerArming();
}

// ---------------------------------------------------------------- trust level

void TTabPanel::ChangeTabPanelTrustStatusTo(int NewLevel, bool Reload, const QString &URL)
{
    // Applies a trust level to the tab and its page. Without a reload, or when the level stays the
    // same, only the settings change. Otherwise the page is emptied under the strictest level and
    // loaded again, so that nothing of the old page runs on under the new level.
    TControlHost &host = ControlHost();
    try {
        // 1.
        QWidget *wb = host.GetWBFromPanelNumFunc(m_tab->iSlot);
        m_tab->iPrevTrustLevel = NewLevel;
        if (Reload && NewLevel != m_tab->iTrustLevel) {
            // 2. Reload the page at the new level, passing through a blank page.
            const QString url = URL.isEmpty() ? m_tab->sURL : URL;
            try {
                // The page is silenced and its handlers are taken off first, so that the pass
                // through the blank page is not taken for ordinary browsing. Both are undone
                // below, after the inner catch.
                host.SetWBSilent(wb, true);
                host.DetachWBEventHandlers(wb);
                GuardedStep([&] { host.DisableScriptsJavaActiveXThisWB(wb); });
                GuardedStep([&] { host.NeutralizeSelectedWindowAndDocumentEventHandlers(wb, false, false, 0); });
                // The blank page is loaded at level 1 whatever the old and the new level are.
                m_tab->iTrustLevel = 1;
                m_tab->iZoneTrustLevel = 1;
                if (wb && wb == host.Slots.pGlobalActiveTabsWB) {
                    if (host.Widgets.btnRSSAvailable)
                        host.Widgets.btnRSSAvailable->hide();
                    // The address field is fitted again after the button beside it was hidden, as
                    // its width depends on that button.
                    host.ChangeEditAddressWidthProcPerbtnRSSVisibility(
                        host.Widgets.ImageURLBackMiddle ? host.Widgets.ImageURLBackMiddle->width() : 0, isShown(host.Widgets.btnRSSAvailable));
                }
                host.NavigateWB(wb, QStringLiteral("about:blank"));
                // Waits in steps of 2 ms until the page reports state 4, but for no more than 1000
                // rounds, about two seconds of delay. Messages are processed meanwhile so that the
                // page can load, which also means that other handlers may run here.
                for (int round = 0; round < 1000 && host.WBReadyState(wb) != 4; ++round)
                    host.DelayAndProcessAppMessagesForNMilliseconds(2);
            } catch (const std::exception &) {
                // The blank-page steps ended early; the level is applied and the handlers are
                // re-attached all the same, so the tab never stays silent and deaf.
            }
            m_tab->iTrustLevel = NewLevel;
            m_tab->iZoneTrustLevel = NewLevel;
            // The order matters: the settings for the new level must be in place and the handlers
            // attached before Go starts the load, or the page would begin under the blank page's
            // settings and its events would be missed.
            GuardedStep([&] { host.AdjustScriptsJavaActiveXonWBforTrustLevel(wb, NewLevel); });
            GuardedStep([&] { host.AttachWBEventHandlers(wb); });
            GuardedStep([&] { host.SetWBSilent(wb, false); });
            GuardedStep([&] { host.Go(wb, url, QString(), QString(), QString()); });
        } else {
            // 3.
            m_tab->iTrustLevel = NewLevel;
            m_tab->iZoneTrustLevel = NewLevel;
            host.AdjustScriptsJavaActiveXonWBforTrustLevel(wb, NewLevel);
        }
        // 4.
        if (NewLevel != 5 && NewLevel != 3)
            m_tab->iTrustLevel = 1;
        // By now a level other than 5 or 3 has become 1, so the hint and the picture agree: a
        // NewLevel of 2 shows "Jungle-safe" with the jungle picture, while iZoneTrustLevel keeps
        // the 2.
        SetControlHint(TrustInd, QLatin1String(kTrustHintPrefix) + TabPanelModel::TrustLevelName(m_tab->iTrustLevel));
        // 5.
        loadTrustPicture(m_tab->iTrustIndSize == 1);
        if (!host.Run.bStartingUp && !bWindowUpdateLocked)
            TrustInd->repaint();
    } catch (const std::exception &) { }
}
