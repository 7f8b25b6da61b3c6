/*
 * Answers questions about widgets and the desktop, such as stacking order, ancestry, hit tests and
 * taskbar geometry, and makes small changes to windows, list views and icons. Most functions stand
 * alone and keep nothing between calls. Two pieces hold state: the activation list, which a zero
 * timer starts once the event loop runs and which GetZOrder reads for top-level windows, and
 * iTaskbarEdge, which GetTaskBarHeightAllowanceFunc sets from the screen geometry. Deferred work
 * runs through an event filter that lives as long as its widget.
 */
#include "windowhelpers.h"

#include "platform/system.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <exception>

int iTaskbarEdge = 999;

namespace {

// The program's top-level windows in the order the user last activated them, the most recent
// first: the desktop's stacking order as far as the program can know it.
class ActivationOrder
{
public:
    static ActivationOrder &instance()
    {
        static ActivationOrder order;
        return order;
    }

    // May be called repeatedly; only the first successful call connects. Without a GUI application
    // the flag stays false, so a later call tries again.
    void follow()
    {
        auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        if (m_following || !app)
            return;
        m_following = true;
        // A window that is already active sends no change signal, so it is recorded here.
        noteActive();
        QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [this](QWindow *) { noteActive(); });
    }

    // Lists the activated windows first, then the rest in the order Qt gives them. With B
    // activated after A and C never activated, the result is B, A, C.
    QList<QWidget *> windows()
    {
        follow();
        // Reads the active window again at the moment of asking, so the first entry does not
        // depend on the signal having arrived.
        noteActive();
        QList<QWidget *> result;
        for (const QPointer<QWidget> &w : std::as_const(m_order))
            if (w && isOrdinaryWindow(w))
                result.append(w);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (isOrdinaryWindow(w) && !result.contains(w))
                result.append(w);
        return result;
    }

private:
    // Leaves out popups and tooltips, which come and go above the real windows and would shift
    // their numbers.
    static bool isOrdinaryWindow(const QWidget *w)
    {
        switch (w->windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::Desktop:
        case Qt::ForeignWindow:
            return false;
        default:
            return w->isWindow();
        }
    }

    void noteActive()
    {
        QWidget *active = QApplication::activeWindow();
        // While no window of the program is active, the last known order is kept.
        if (!active || (!m_order.isEmpty() && m_order.first() == active))
            return;
        // Removing before prepending keeps each window in the list once: with C activated, A, B, C
        // becomes C, A, B. The null entries dropped next belong to destroyed widgets.
        m_order.removeAll(QPointer<QWidget>(active));
        m_order.removeAll(QPointer<QWidget>());
        m_order.prepend(active);
    }

    bool m_following = false;
    // QPointer turns null when its widget is destroyed, so the list owns nothing and never holds a
    // dangling pointer.
    QList<QPointer<QWidget>> m_order;
};

// Starts following activations as soon as the application runs, so the order is known before
// anyone asks.
void followActivationsOnceRunning()
{
    QTimer::singleShot(0, [] { ActivationOrder::instance().follow(); });
}

// Keeps the order of children(), which is the stacking order with the top one last. Dialogs and
// other windows owned by the parent are left out, as they do not stack among its children. The
// parent must not be null.
QList<QWidget *> childWidgetsOf(const QWidget *parent)
{
    QList<QWidget *> result;
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !w->isWindow())
            result.append(w);
    }
    return result;
}

// Runs its action when the watched widget is first shown, before it is painted.
class TFirstShowWatch : public QObject
{
public:
    // The watched widget is the QObject parent, so a watch whose widget is never shown is
    // destroyed with it.
    TFirstShowWatch(QWidget *watched, std::function<void()> onFirstShow)
        : QObject(watched)
        , m_onFirstShow(std::move(onFirstShow))
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_onFirstShow) {
            // The action is taken out and the filter removed before the action runs, so a show
            // event caused by the action itself cannot run it again.
            const std::function<void()> action = std::exchange(m_onFirstShow, nullptr);
            watched->removeEventFilter(this);
            // A plain delete would destroy this object while its own handler is still running.
            deleteLater();
            action();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onFirstShow;
};

} // namespace

// Startup functions are called while the application object is still being constructed; the zero
// timer in the function puts the real work off until events are processed.
Q_COREAPP_STARTUP_FUNCTION(followActivationsOnceRunning)

int GetZOrder(const QWidget *window)
{
    if (!window)
        return -1;
    QList<QWidget *> level;
    if (window->isWindow()) {
        level = ActivationOrder::instance().windows();
        const qsizetype at = level.indexOf(const_cast<QWidget *>(window));
        return at < 0 ? -1 : int(at);
    }
    // children lie in stacking order, the last one on top
    level = childWidgetsOf(window->parentWidget());
    const qsizetype at = level.indexOf(const_cast<QWidget *>(window));
    // Turns a position counted from the bottom into one counted from the front: of three children
    // the first gives 3 - 1 - 0 = 2 and the last gives 0.
    return at < 0 ? -1 : int(level.size() - 1 - at);
}

bool AnyOfNGenerationsOfGetParentofHandle1IsEqualToHandle2(int N, const QWidget *child, const QWidget *ancestor)
{
    const QWidget *w = child;
    for (int i = 0; i < N && w; ++i) {
        // Steps up before comparing, so the child itself never matches. parentWidget() also
        // crosses window borders, so the owner of a dialog counts as a generation.
        w = w->parentWidget();
        if (w && w == ancestor)
            return true;
    }
    return false;
}

QWidget *GetIEHandle(QWidget *browser, const QString &className)
{
    QWidget *w = browser;
    while (w) {
        const QList<QWidget *> children = childWidgetsOf(w);
        // Only the first child is followed at each level; its siblings are not searched, and the
        // starting control is not compared either.
        w = children.isEmpty() ? nullptr : children.first();
        if (w && QLatin1String(w->metaObject()->className()) == className)
            return w;
    }
    return nullptr;
}

QWidget *FindTopmostControlAtPos(QWidget *parent, const QPoint &screenPt)
{
    if (!parent || parent->isHidden())
        return nullptr;
    const QList<QWidget *> children = childWidgetsOf(parent);
    // Children are asked before the parent's own rectangle is tested, so a child is found even
    // where it reaches outside its parent.
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (QWidget *found = FindTopmostControlAtPos(*it, screenPt))
            return found;
    const QPoint local = parent->mapFromGlobal(screenPt);
    // The right and bottom borders are exclusive: a width of 100 accepts 0 to 99.
    if (local.x() >= 0 && local.x() < parent->width() && local.y() >= 0 && local.y() < parent->height())
        return parent;
    return nullptr;
}

void HighlightFirstListviewItemOrItemIndexPassed(QAbstractItemView *listView, int itemIndex)
{
    if (!listView || !listView->isVisible() || !listView->model())
        return;
    const auto focusIfPossible = [listView] {
        if (listView->isEnabled() && listView->focusPolicy() != Qt::NoFocus)
            listView->setFocus(Qt::OtherFocusReason);
    };
    QAbstractItemModel *model = listView->model();
    const int rows = model->rowCount(listView->rootIndex());
    if (rows == 0) {
        focusIfPossible();
        listView->setCurrentIndex(QModelIndex());
        return;
    }
    // Returns before the focus is touched, so a negative index leaves the view as it was.
    if (itemIndex < 0)
        return; // no such item
    // With 5 rows, index 7 falls back to row 0.
    const QModelIndex item = model->index(itemIndex < rows ? itemIndex : 0, 0, listView->rootIndex());
    // An item view that gains the focus without a current item may choose one itself, so the focus
    // comes first and the wanted item is set afterwards.
    focusIfPossible();
    if (QItemSelectionModel *selection = listView->selectionModel())
        selection->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        listView->setCurrentIndex(item);
    listView->scrollTo(item, QAbstractItemView::EnsureVisible);
}

bool IsTaskbarAutoHideChecked()
{
    return false;
}

// Expects coordinates relative to the screen's top left corner, with right and bottom exclusive.
// On a 1920 x 1080 screen, (0, 0, 1920, 40) gives 3, (0, 0, 60, 1080) gives 1, (1860, 0, 1920,
// 1080) gives 2 and (0, 1040, 1920, 1080) gives 4.
int TaskbarEdgeForRect(int left, int top, int right, int bottom)
{
    // These two cases must come first, since the last line would answer 2 or 4 for them.
    if (top > 32000 && bottom > 32000)
        return 3;
    if (left > 32000 && right > 32000)
        return 1;
    if (top <= 0 && left <= 0)
        return right > bottom ? 3 : 1;
    return left > 0 ? 2 : 4;
}

QRect TaskbarRectFromScreen(const QRect &screen, const QRect &available)
{
    if (!screen.isValid() || !available.isValid() || available == screen)
        return QRect();
    // QRect's right() and bottom() are inclusive, but both rectangles count alike, so the
    // differences are true widths. A 1080 high screen with 1040 available gives 1079 - 1039 = 40
    // at the bottom.
    const int top = available.top() - screen.top();
    const int bottom = screen.bottom() - available.bottom();
    const int left = available.left() - screen.left();
    const int right = screen.right() - available.right();
    // Only the widest band counts when several edges are taken; on a tie the tests below prefer
    // bottom, then top, then left.
    const int widest = std::max({ top, bottom, left, right });
    if (widest <= 0)
        return QRect();
    if (widest == bottom)
        return QRect(screen.left(), available.bottom() + 1, screen.width(), bottom);
    if (widest == top)
        return QRect(screen.left(), screen.top(), screen.width(), top);
    if (widest == left)
        return QRect(screen.left(), screen.top(), left, screen.height());
    return QRect(available.right() + 1, screen.top(), right, screen.height());
}

int GetTaskBarHeightAllowanceFunc()
{
    try {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return 65;
        const QRect geometry = screen->geometry();
        // The edge rule compares with 0, so the bar is moved to the screen's own origin; a primary
        // screen placed elsewhere on the desktop would otherwise be misjudged.
        const QRect bar = TaskbarRectFromScreen(geometry, screen->availableGeometry()).translated(-geometry.topLeft());
        if (bar.isEmpty())
            return 65;
        const int left = bar.x();
        const int top = bar.y();
        // Adds the width instead of using right(), which is one less, so that bottom - top below
        // is the full height.
        const int right = bar.x() + bar.width();
        const int bottom = bar.y() + bar.height();
        iTaskbarEdge = TaskbarEdgeForRect(left, top, right, bottom);
        return iTaskbarEdge == 3 || iTaskbarEdge == 4 ? bottom - top : 0;
    } catch (const std::exception &) {
        return 65;
    }
}

void MakeRounded(QWidget *control, int cornerSize)
{
    if (!control)
        return;
    QPainterPath path;
    // The size is the corner's diameter: 20 gives a radius of 10.
    path.addRoundedRect(QRectF(control->rect()), cornerSize / 2.0, cornerSize / 2.0);
    // The mask is made for the current size and does not follow a resize, so the function must be
    // called again after one.
    control->setMask(QRegion(path.toFillPolygon().toPolygon()));
    control->update();
}

int GetMenuFontSize(const QString &text, int &width)
{
    int size = 0;
    try {
        QFont font = QApplication::font("QMenu");
        size = font.pointSize();
        // A font set in pixels has no point size and reports -1. It is converted through the
        // screen's resolution: 16 pixels at 96 dpi make 12 points.
        if (size <= 0) {
            const QScreen *screen = QGuiApplication::primaryScreen();
            const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
            size = qRound(font.pixelSize() * 72.0 / dpi);
        }
        // Reduces the weight to plain or bold before measuring; a semi-bold menu font is measured
        // as plain.
        font.setBold(font.weight() == QFont::Bold);
        width = QFontMetrics(font).horizontalAdvance(text);
    } catch (const std::exception &) {
        // the size computed so far
    }
    return size;
}

bool FlashTheTaskBarButton(QWidget *window, int flashFlags, int count, int timeoutMs)
{
    Q_UNUSED(flashFlags);
    if (!window)
        return false;
    const bool wasActive = window->isActiveWindow();
    const int each = timeoutMs > 0 ? timeoutMs : 500;
    // Qt takes one total duration, so 3 flashes of 500 ms become 1500. Both factors are kept above
    // zero because a duration of 0 would alert until the window is activated.
    QApplication::alert(window, qMax(1, count) * each);
    return wasActive;
}

QString GetWindowsUserNameFunc()
{
    const QString name = PlatformSystem::loginName();
    // A name of 256 characters or more gives an empty result, not a shortened one.
    return name.size() < 256 ? name : QString();
}

bool CheckedAndDisplayedFeatureNotAvailFromPopupMessage(int &iMenuFromBrowsePop,
                                                        const std::function<void(const QString &)> &showInfoMessage)
{
    if (!iMenuFromBrowsePop)
        return false;
    // Cleared before the callback, so a command started while the message shows is not refused as
    // well.
    iMenuFromBrowsePop = 0;
    if (showInfoMessage)
        showInfoMessage(QStringLiteral("\r\rThis feature is not available from a popup window."));
    return true;
}

void ConvertTo32BitImageList(QList<QImage> *imageList)
{
    if (!imageList)
        return;
    for (QImage &image : *imageList)
        if (!image.isNull())
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool CleanThisIconUp(QIcon &icon, const QColor &background)
{
    if (icon.isNull())
        return false;
    // A picture drawn for 16 x 16 is taken as it is; otherwise the largest one is scaled down.
    const QList<QSize> sizes = icon.availableSizes();
    QSize source(16, 16);
    // With sizes 32 and 48 the 48 one is taken. An icon that lists no sizes is simply asked for 16
    // x 16.
    if (!sizes.isEmpty() && !sizes.contains(source))
        source = *std::max_element(sizes.cbegin(), sizes.cend(),
                                   [](const QSize &a, const QSize &b) { return a.height() < b.height(); });
    const QPixmap picture = icon.pixmap(source);
    if (picture.isNull())
        return false;
    // The format has no alpha, so transparent parts of the picture end up in the background
    // colour.
    QImage clean(16, 16, QImage::Format_RGB32);
    clean.fill(background);
    QPainter painter(&clean);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(0, 0, 16, 16), picture);
    // Painting must be finished before the image is read.
    painter.end();
    icon = QIcon(QPixmap::fromImage(clean));
    return true;
}

void PutTheGenericIconIntoThisIcon(QIcon &icon, const QList<QImage> &ilistCorvalAndSessionICONS)
{
    if (ilistCorvalAndSessionICONS.isEmpty() || ilistCorvalAndSessionICONS.first().isNull())
        return;
    icon = QIcon(QPixmap::fromImage(ilistCorvalAndSessionICONS.first()));
}

void KeepWindowInFront(QWidget *window)
{
    if (!window || QApplication::activePopupWidget())
        return;
    QWidget *dialog = QApplication::activeModalWidget();
    if (dialog && dialog != window) {
        if (dialog->isVisible())
            dialog->raise();
        return;
    }
    // Does nothing while another application is in front, so the window does not take the focus
    // from it.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive && !window->isActiveWindow()) {
        window->raise();
        window->activateWindow();
    }
}

void RunOnFirstShow(QWidget *widget, std::function<void()> action)
{
    if (!widget || !action)
        return;
    // A visible widget would send no show event to wait for.
    if (widget->isVisible()) {
        action();
        return;
    }
    // Each call installs its own watch. Qt asks the filter installed last first, so several
    // actions on one widget run in reverse order.
    widget->installEventFilter(new TFirstShowWatch(widget, std::move(action)));
}
