#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

// The image button of the main window and its feature pages: it shows its normal picture at
// rest, the over picture while the mouse is over it, the down picture while it is pressed, the
// up picture after a release under the mouse and the disabled picture while it is disabled.
// Buttons whose pictures are taken from hidden template buttons (names ending in Full, Medium or
// Light) get the first four at once. A look the button holds no picture for is derived from the
// normal picture (lighter when hot, darker and shifted when pressed, grey when disabled). The
// picture is drawn scaled to fit the button, keeping its aspect, centred. A button without
// pictures draws a plain face with its caption.
class TImgBtn : public QWidget
{
    Q_OBJECT
public:
    explicit TImgBtn(QWidget *parent = nullptr);

    QPixmap Picture() const { return m_picture; }
    QPixmap OverPicture() const { return m_over; }
    QPixmap UpPicture() const { return m_up; }
    QPixmap DownPicture() const { return m_down; }
    QPixmap DisabledPicture() const { return m_disabled; }
    void setPicture(const QPixmap &picture);
    void setOverPicture(const QPixmap &picture);
    void setUpPicture(const QPixmap &picture);
    void setDownPicture(const QPixmap &picture);
    void setDisabledPicture(const QPixmap &picture);
    // Takes the normal, over, up and down pictures of another button (nothing else).
    void TakePicturesFrom(const TImgBtn *source);

    // The picture each look shows: the button's own, or the one derived from its normal picture.
    QPixmap HotLook() const;
    QPixmap DownLook() const;
    QPixmap UpLook() const;
    QPixmap DisabledLook() const;
    // The picture shown now, by state and enabled state.
    QPixmap ShownPicture() const;
    // Drops the hot look: the button shows its normal picture until the mouse enters it again.
    void ShowNormalPicture();

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Which picture shows now (for tests): 0 normal, 1 over, 2 down, 3 up.
    int ShownState() const { return m_state; }

Q_SIGNALS:
    void clicked();
    void mouseDown(Qt::MouseButton button);
    // The same press with its point in the button's coordinates.
    void mouseDownAt(Qt::MouseButton button, const QPoint &pos);
    void mouseUp(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap derived(QPixmap &cache, qint64 &cacheKey, QImage (*look)(const QImage &)) const;

    QPixmap m_picture;
    QPixmap m_over;
    QPixmap m_up;
    QPixmap m_down;
    QPixmap m_disabled;
    // Derived looks and the scaled picture last painted, each with the key of its source.
    mutable QPixmap m_derivedHot, m_derivedDown, m_derivedDisabled, m_scaled;
    mutable qint64 m_derivedHotKey = 0, m_derivedDownKey = 0, m_derivedDisabledKey = 0, m_scaledKey = 0;
    mutable QSize m_scaledSize;
    QString m_caption;
    int m_tag = 0;
    int m_state = 0;
};

// A small up-and-down spin button that steps a number shown elsewhere (its owner's label).
class TSpinButton : public QWidget
{
    Q_OBJECT
public:
    explicit TSpinButton(QWidget *parent = nullptr);

Q_SIGNALS:
    void UpClick();
    void DownClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// The looks derived from a normal picture (pure functions over its pixels; alpha is kept, the
// disabled look is also half transparent).
QImage ImgBtnHotLook(const QImage &normal); // every colour a third of the way to white
QImage ImgBtnDownLook(const QImage &normal); // a fifth darker, one point right and down
QImage ImgBtnDisabledLook(const QImage &normal); // grey by luminance, lightened, half alpha
// Where a picture of the given size is drawn in a rectangle: as large as fits, aspect kept,
// centred (in whole pixels).
QRect ImgBtnFitRect(const QSize &picture, const QRect &into);

// Freezes a button's look: its hover and up pictures become its current picture, so it does not
// change under the mouse.
void ResetImgBtnPicturesToCurrent(TImgBtn *button);

// The image button named `name` in `window`'s tree, as window.findChild<TImgBtn *>(name) finds
// it: the picture templates and look-holders are looked up by name whenever a button changes its
// look. A look-up of a name not remembered walks the window's tree once and remembers every
// button in it, so later look-ups in the same window do not walk it again; a name not found is
// looked for each time.
TImgBtn *FindImgBtn(const QWidget &window, const QString &name);
