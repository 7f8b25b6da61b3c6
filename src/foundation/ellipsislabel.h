#pragma once

#include <QColor>
#include <QWidget>

// Labels that paint their caption on one line and end it with an ellipsis when it is too long.
// An ampersand is painted as itself, never taken as an accelerator mark. The background is left
// to the parent (a transparent label).
class TEllipsisLabelBase : public QWidget
{
    Q_OBJECT
public:
    explicit TEllipsisLabelBase(Qt::Alignment alignment, QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color);
    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The text as painted in the current width (for tests).
    QString elidedCaption() const;

signals:
    void captionChanged(const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    QColor m_fontColor = Qt::black;
    Qt::Alignment m_alignment;
    int m_tag = 0;
};

// The tab button's caption.
class TTabEllipsisLabel : public TEllipsisLabelBase
{
    Q_OBJECT
public:
    explicit TTabEllipsisLabel(QWidget *parent = nullptr);
};

// The title bar's caption, centred.
class TTitleBarEllipsisLabelCenterAlign : public TEllipsisLabelBase
{
    Q_OBJECT
public:
    explicit TTitleBarEllipsisLabelCenterAlign(QWidget *parent = nullptr);
};

// The status bar's texts, left aligned.
class TStatusEllipsisLabelLeftAlign : public TEllipsisLabelBase
{
    Q_OBJECT
public:
    explicit TStatusEllipsisLabelLeftAlign(QWidget *parent = nullptr);
};
