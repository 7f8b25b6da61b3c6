// The page watch that feeds the mouse gestures (mousegestures.cpp) and the page moves, and the
// colour buttons of the appearance preferences (the title-bar, border, font and gesture-trail
// colours, with the screen eyedropper).
//
// A stroke is drawn with the left button held over the active tab's page, or with the right
// button. The page view's surface (its focus proxy, the widget the engine takes the mouse
// through) is watched by one small event filter. The left button's press and release go on to
// the page as always (a drag over text selects it and never becomes a gesture; the moves between
// are the page-move handler's). The right button's press is held back from the engine while the
// stroke is drawn; when the button comes up without a stroke the press and release are handed
// on, so that the page's own menu still opens on a plain right click.
#include "pagemoves.h"

#include "browsercontrols.h"
#include "foundation/basiccontrols.h"
#include "foundation/controlhost.h"
#include "foundation/guardedstep.h"
#include "foundation/inputhelpers.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefsfile.h"
#include "foundation/tabpanel.h"
#include "foundation/imgbtn.h"
#include "mastertimer.h"
#include "navigation/navigationmodule.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"
#include "titlebar.h"
#include "windowhost.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>

using namespace gestures;

namespace {

const QString kPrf = QStringLiteral("prf");

} // namespace

// Watches the main window's mouse moves (handed to the page-move handler), the active page
// view's surface for the right button's strokes, and ends a running eyedropper pick on the next
// button press anywhere in the program.
class TGesturePageFilter : public QObject
{
public:
    TGesturePageFilter(TPageMoves &moves, TWindowHost &window)
        : QObject(&window.Window())
        , m_moves(moves)
        , m_window(window)
    {
        setObjectName(QStringLiteral("GesturePageFilter"));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
            type != QEvent::ContextMenu)
            return false;
        if (m_replaying)
            return false;
        if (type == QEvent::MouseButtonPress && m_moves.MasterTimer &&
            m_moves.MasterTimer->state.bEyedropperActive) {
            // The click that ends the eyedropper picks the colour and goes nowhere else.
            m_window.EndEyedropperPickOnClick();
            return true;
        }
        QWidget *surface = activeSurface();
        if (type == QEvent::MouseMove && !m_stroke) {
            // Every move over the main window, once (a move that goes on to the parents of its
            // widget is seen again on the way).
            auto *mouse = static_cast<QMouseEvent *>(event);
            auto *widget = qobject_cast<QWidget *>(watched);
            if (!widget || widget->window() != &m_window.Window() ||
                (mouse->timestamp() == m_lastMoveStamp && mouse->globalPosition() == m_lastMoveAt))
                return false;
            m_lastMoveStamp = mouse->timestamp();
            m_lastMoveAt = mouse->globalPosition();
            const QPoint global = mouse->globalPosition().toPoint();
            QWidget *view = m_moves.Host.Slots.pGlobalActiveTabsWB;
            const QPoint p = view ? view->mapFromGlobal(global) : QPoint(-1, -1);
            m_moves.PageMouseMove(p, global, mouse->buttons(), mouse->modifiers());
            return false;
        }
        if (!surface || watched != surface)
            return false;
        if (type == QEvent::ContextMenu) {
            // The page's menu opens neither while a stroke is drawn nor after it.
            return m_stroke || m_swallowMenu;
        }
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint p = mouse->position().toPoint();
        switch (type) {
        case QEvent::MouseButtonPress:
            m_swallowMenu = false;
            if (mouse->button() == Qt::LeftButton) {
                m_moves.Gestures->LeftButtonStrokeStart(p, mouse->globalPosition().toPoint());
                return false;
            }
            if (mouse->button() != Qt::RightButton || !m_moves.MasterTimer->bracket.bGesturesOn)
                return false;
            m_pressPos = p;
            m_pressGlobal = mouse->globalPosition();
            m_pressModifiers = mouse->modifiers();
            m_stroke = true;
            m_moves.Gestures->GestureStrokeStart(p);
            return true;
        case QEvent::MouseMove:
            m_moves.Gestures->ClassifyPageMouseMove(p);
            if (!(mouse->buttons() & Qt::RightButton)) {
                m_stroke = false;
                m_moves.MasterTimer->bracket.ResetDrawingFlagsRedrawIfTrueParam(false);
                return false;
            }
            m_moves.Gestures->GestureStrokeMove(p, true);
            return true;
        case QEvent::MouseButtonRelease: {
            if (mouse->button() == Qt::LeftButton) {
                m_moves.Gestures->LeftButtonStrokeEnd(p, mouse->globalPosition().toPoint());
                return false;
            }
            if (mouse->button() != Qt::RightButton || !m_stroke)
                return false;
            m_stroke = false;
            if (m_moves.Gestures->GestureStrokeEnd(p)) {
                // The master timer gives the page the focus back as a click away from the
                // stroke would (the released button never reached the page).
                if (!m_moves.PointIsInAnyVisibleOverlayPanels(mouse->globalPosition().toPoint()))
                    m_moves.MasterTimer->Arm(&TCountdowns::iTitleBarClickTicksLeft, 1);
                m_swallowMenu = true;
                return true;
            }
            // No stroke: the engine gets the held-back press, then this release, as a plain
            // right click.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(m_pressPos), QPointF(m_pressPos), m_pressGlobal,
                              Qt::RightButton, Qt::RightButton, m_pressModifiers);
            m_replaying = true;
            QApplication::sendEvent(surface, &press);
            m_replaying = false;
            return false;
        }
        default:
            return false;
        }
    }

private:
    QWidget *activeSurface() const
    {
        QWidget *view = m_moves.Host.Slots.pGlobalActiveTabsWB;
        if (!view)
            return nullptr;
        return view->focusProxy() ? view->focusProxy() : view;
    }

    TPageMoves &m_moves;
    TWindowHost &m_window;
    bool m_stroke = false; // the right button went down on the page and is still held
    bool m_replaying = false;
    bool m_swallowMenu = false;
    quint64 m_lastMoveStamp = 0;
    QPointF m_lastMoveAt;
    QPoint m_pressPos;
    QPointF m_pressGlobal;
    Qt::KeyboardModifiers m_pressModifiers;
};

// --- Building.

TPageMoves::~TPageMoves()
{
    // The page watch reports to this object: it goes with it.
    delete m_gestureFilter.data();
}

void TPageMoves::BuildGestures()
{
    m_gestureFilter = new TGesturePageFilter(*this, Window);
    qApp->installEventFilter(m_gestureFilter);

    auto button = [this](QWidget *page, TImgBtn *&slot, const char *name, const QString &caption, int x, int y, int w) {
        slot = new TImgBtn(page);
        slot->setObjectName(QLatin1String(name));
        slot->setCaption(caption);
        slot->setGeometry(x, y, w, 20);
        TImgBtn *b = slot;
        QObject::connect(b, &TImgBtn::clicked, b, [this, b] { TitleBar->btnDefaultGestColorClick(b); });
    };
    // The title-bar colours: a change button and an eyedropper beside each colour's swatches.
    QWidget *g = Controls.Panels.tsGeneralPrefs;
    int x = Controls.PrefPages.shapeBorderColorDk->geometry().right() + 8;
    const int y = Controls.PrefPages.shapeTBarGrad1->y();
    const std::tuple<TImgBtn **, TImgBtn **, const char *, const char *, const char *> colours[] = {
        { &TitleBar->btnChangeTBarColor1, &TitleBar->btnEyedrop1, "btnChangeTBarColor1", "btnEyedrop1", " Colour 1 " },
        { &TitleBar->btnChangeTBarColor2, &TitleBar->btnEyedrop2, "btnChangeTBarColor2", "btnEyedrop2", " Colour 2 " },
        { &TitleBar->btnChangeFontColor, &TitleBar->btnEyedropFontColor, "btnChangeFontColor", "btnEyedropFontColor", " Font " },
        { &TitleBar->btnChangeBorderColor, &TitleBar->btnEyedropBorderColor, "btnChangeBorderColor", "btnEyedropBorderColor", " Border " },
    };
    for (const auto &[change, dropper, changeName, dropperName, caption] : colours) {
        button(g, *change, changeName, QLatin1String(caption), x, y, 56);
        button(g, *dropper, dropperName, QString(), x + 58, y, 20);
        SetControlHint(*dropper, QStringLiteral("Pick the colour from the screen"));
        x += 84;
    }
    // The trail colour, under the gesture switches.
    QWidget *f = Controls.Panels.tsFlaggerGestures;
    const int gy = Controls.PrefPages.cbxHomePage->geometry().bottom() + 8;
    button(f, TitleBar->btnChangeGestColor, "btnChangeGestColor", QStringLiteral(" Trail Colour "), Controls.PrefPages.cbxHomePage->x(), gy, 90);
    button(f, TitleBar->btnEyedropGestureColor, "btnEyedropGestureColor", QString(), Controls.PrefPages.cbxHomePage->x() + 92, gy, 20);
    SetControlHint(TitleBar->btnEyedropGestureColor, QStringLiteral("Pick the colour from the screen"));
    button(f, TitleBar->btnDefaultGestColor, "btnDefaultGestColor", QStringLiteral(" Default "), Controls.PrefPages.cbxHomePage->x() + 116, gy, 60);

    BuildPageMoveLabels();
}

