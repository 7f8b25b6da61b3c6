#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// The image button of the main window and its feature pages: it shows its normal picture at
// rest, the over picture while the mouse is over it, the down picture while it is pressed and
// the up picture after a release under the mouse. Buttons whose pictures are taken from hidden
// template buttons (names ending in Full, Medium or Light) get all four at once. A button
// without pictures draws a plain face with its caption.
class TImgBtn : public QWidget
{
    Q_OBJECT
public:
    explicit TImgBtn(QWidget *parent = nullptr);

    QPixmap Picture() const { return m_picture; }
    QPixmap OverPicture() const { return m_over; }
    QPixmap UpPicture() const { return m_up; }
    QPixmap DownPicture() const { return m_down; }
    void setPicture(const QPixmap &picture);
    void setOverPicture(const QPixmap &picture);
    void setUpPicture(const QPixmap &picture);
    void setDownPicture(const QPixmap &picture);
    // Takes the normal, over, up and down pictures of another button.
    void TakePicturesFrom(const TImgBtn *source);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Which picture shows now (for tests): 0 normal, 1 over, 2 down, 3 up.
    int ShownState() const { return m_state; }
    // Back to the normal picture, whatever the mouse did last (the window's neutral buttons).
    void ShowNormalPicture()
    {
        m_state = 0;
        update();
    }

Q_SIGNALS:
    void clicked();
    void mouseDown(Qt::MouseButton button);
    void mouseUp(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap currentPicture() const;

    QPixmap m_picture;
    QPixmap m_over;
    QPixmap m_up;
    QPixmap m_down;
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

// Freezes a button's look: its hover and up pictures become its current picture, so it does not
// change under the mouse.
void ResetImgBtnPicturesToCurrent(TImgBtn *button);
