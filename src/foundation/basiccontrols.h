#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

// Light-weight counterparts of the component library's picture, shape and panel controls, from
// which the tab button, the browser panel and the favourite button are built. They only paint;
// their owners bind the mouse handling through an event filter, as the original forms bind
// handlers to their children's events.

// A picture control: shows a pixmap at its top-left corner, centred, or stretched to its size.
class TImage : public QWidget
{
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);

    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);
    void clearPicture() { setPicture(QPixmap()); }
    bool hasPicture() const { return !m_picture.isNull(); }
    // The name of the picture last loaded, for tests and for reloading after a size change.
    QString pictureName() const { return m_pictureName; }
    void setPictureName(const QString &name) { m_pictureName = name; }

    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);
    bool Proportional() const { return m_proportional; }
    void setProportional(bool on);
    bool Center() const { return m_center; }
    void setCenter(bool on);
    // A transparent picture control lets its parent show where the picture does not cover it;
    // an opaque one fills its rectangle with its parent's background colour first.
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);
    // Auto size: the control takes the size of the picture whenever the picture changes.
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QString m_pictureName;
    bool m_stretch = false;
    bool m_proportional = false;
    bool m_center = false;
    bool m_transparent = false;
    bool m_autoSize = false;
};

// A shape control: a rectangle or rounded rectangle with a brush and a pen.
class TShape : public QWidget
{
    Q_OBJECT
public:
    enum ShapeKind { Rectangle, RoundRect };
    explicit TShape(QWidget *parent = nullptr);

    ShapeKind Shape() const { return m_shape; }
    void setShape(ShapeKind shape);
    QColor BrushColor() const { return m_brush; }
    void setBrushColor(const QColor &color);
    // An invalid pen colour draws no outline (a clear pen).
    QColor PenColor() const { return m_pen; }
    void setPenColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ShapeKind m_shape = Rectangle;
    QColor m_brush = Qt::white;
    QColor m_pen = Qt::black;
};

// A panel: a coloured rectangle with an optional caption drawn in its middle and an optional
// one-pixel outer bevel (none by default).
class TPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TPanel(QWidget *parent = nullptr);

    // The outer bevel: raised (light top and left edges, dark bottom and right ones), lowered
    // (the other way round, a pressed look) or none.
    enum class TBevel { None, Raised, Lowered };
    TBevel BevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(TBevel bevel);

    QColor Color() const { return m_color; }
    void setColor(const QColor &color);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color);
    // Tag 99 marks controls made in code; the skinning leaves them alone.
    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Draws colour and caption; subclasses draw further decoration over it.
    void paintPanel(QPainter &painter);

private:
    QColor m_color = QColor(240, 240, 240);
    QColor m_fontColor = Qt::black;
    QString m_caption;
    int m_tag = 0;
    TBevel m_bevelOuter = TBevel::None;
};

// Platform colour integers (0x00BBGGRR) as the settings store them, and back.
QColor colorFromPlatformInt(int bgr);
int platformIntFromColor(const QColor &color);

// The hint of a control, as the program's own text (a "\r" in it breaks the line). The tool
// tip shows it with real line breaks.
void SetControlHint(QWidget *w, const QString &hint);
QString ControlHint(const QWidget *w);

// A widget counts as shown when it is not hidden itself, whether or not its parent is on screen
// (the Visible property of the component library).
inline bool isShown(const QWidget *w)
{
    return w && !w->isHidden();
}
