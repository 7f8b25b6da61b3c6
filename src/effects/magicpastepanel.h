#pragma once

#include <QFrame>
#include <QPoint>
#include <QRect>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

// The pointer's shape over a panel that is moved or sized by hand: `edges` holds 1 left,
// 2 right, 4 top and 8 bottom for the edge zones under the pointer, 0 inside (moving).
Qt::CursorShape EdgeResizeCursor(int edges);

// The Magic Paste panel: a floating panel over the editor's picture that shows a second picture
// and the controls to blend and paint it. It moves when dragged inside and sizes when dragged at
// its edges (3 pixels wide); the editor blends and paints.
class TFxMagicPastePanel : public QFrame
{
    Q_OBJECT
public:
    explicit TFxMagicPastePanel(QWidget *parent);

    static constexpr int kControlsWidth = 49;
    static constexpr int kMinHeight = 215;

    QLabel *imageMagicPaste; // the shown paste picture
    QWidget *pnlMagicControls;
    QCheckBox *cbxSize2Fit;
    QSlider *trackbarMagicTrans;
    QPushButton *btnPaintMagic;
    QPushButton *btnCloseMagicPanel;
    QLabel *pnlPainted; // "Done"

    // The size of the picture control, left of the controls.
    QSize PictureControlSize() const;
    // The start place and size.
    void ResetMagicPastePanelPlacement();
    // The edges a press at `local` (panel coordinates) drags: 1 left, 2 right, 4 top, 8 bottom;
    // 0 moves the panel.
    int EdgesAt(QPoint local) const;

signals:
    // A move or resize by the mouse has ended.
    void dragged();
    // The mouse pressed on the panel or moved over its picture ("Done" goes).
    void touched();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_dragEdges = -1;
    QPoint m_dragStart;
    QRect m_dragGeometry;
};
