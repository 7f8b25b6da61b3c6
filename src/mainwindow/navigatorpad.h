#pragma once

#include "navigatorpadrules.h"

#include <QWidget>

class TfrmBrowser;
class QLabel;
class QRadioButton;
class QSlider;

// The 3D navigator pad: a small frameless, semi-transparent pad over the main window with the
// most used tab and page commands (Refresh, Back, Forward, Close tab / new tab, a four-way cross
// for the previous and next tab and the layers above and below, scroll up and down while held,
// top or bottom of the page, a skid pad) and a drag bar that hides it, moves it and opens its
// options (resting and mouse-over transparency, the mouse-over delay, the scroll speed).
//
// It is a child of the main window, placed in the window's coordinates. The pad performs no
// command itself: each part calls the window's own command.
class Tfrm3DNavigator : public QWidget
{
    Q_OBJECT
public:
    explicit Tfrm3DNavigator(TfrmBrowser &browser);

    // The pad's parts, numbered as the hot-picture bookkeeping counts them; 0 is none.
    enum Part {
        None = 0,
        CrossLeft = 1,
        CrossUp,
        CrossRight,
        CrossDown,
        ScrollUp,
        ScrollDown,
        TopOfPage,
        Refresh,
        Back,
        Forward,
        CloseTab,
        SkidPad = 20,
        DragBar,
    };
    // The part under a point of the closed pad (90 x 73).
    static Part PartAt(const QPoint &pos);
    static QRect PartRect(Part part);
    // The skid pad's rectangle in the pad.
    static QRect SkidPadRect() { return PartRect(SkidPad); }

    static constexpr int kClosedHeight = 73;
    static constexpr int kOpenHeight = 152;

    // The four-way cross, as the sender of its tab commands: a tab switched from the cross
    // shows no move buttons and leaves the pointer where it is.
    QObject *image3DNavMain = nullptr;

    bool bUserHasMoved = true; // every pad that exists has been placed
    bool bLoadingSettings = false;
    TPadCorner corner; // iQuad, iStoredLeft, iStoredTop

    // Alpha, 0 transparent to 255 opaque, as the pad is drawn.
    int Alpha() const { return m_alpha; }
    void SetAlpha(int alpha);
    // Puts every hot part but `part` back to its resting look (None: all).
    void ClearHot3DNavImagesExcept(int part);
    int HotPart() const { return m_hot; }
    bool OptionsOpen() const { return height() > kClosedHeight; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void BuildOptions();
    void PartRelease(Part part, Qt::MouseButton button, const QPoint &pos);
    TfrmBrowser &m_browser;
    int m_alpha = 160;
    int m_hot = None;
    Part m_pressed = None;
    Qt::MouseButton m_pressButton = Qt::NoButton;
    QPoint m_dragOffset; // the drag bar's thumb: where the press hit the pad
    bool m_dragging = false;
    QSlider *tbarTransparency = nullptr;
    QSlider *tbarMouseoverTransparency = nullptr;
    QLabel *lblMouseoverDelay = nullptr;
    QRadioButton *rbFast = nullptr;
    QRadioButton *rbFaster = nullptr;
};
