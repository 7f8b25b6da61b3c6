#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QList>
#include <QRadioButton>
#include <QRect>
#include <QStringList>

// Check box, radio button, group box and radio group that show their parent's background (the
// gradient and picture backgrounds of the tool pages) instead of a grey rectangle. Qt children
// paint over their parent already; Transparent FALSE gives them a solid background again.

// The Transparent switch shared by the classes below.
template<class Base>
class TTransparentMixin : public Base
{
public:
    using Base::Base;
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on)
    {
        if (on == m_transparent)
            return;
        m_transparent = on;
        this->setAutoFillBackground(!on);
        this->update();
    }

private:
    bool m_transparent = true;
};

class TTrRadioButton : public TTransparentMixin<QRadioButton>
{
    Q_OBJECT
public:
    explicit TTrRadioButton(QWidget *parent = nullptr);
    explicit TTrRadioButton(const QString &text, QWidget *parent = nullptr);
};

class TCustomTrCheckBox : public TTransparentMixin<QCheckBox>
{
    Q_OBJECT
public:
    explicit TCustomTrCheckBox(QWidget *parent = nullptr);
};

class TTrCheckBox : public TCustomTrCheckBox
{
    Q_OBJECT
public:
    explicit TTrCheckBox(QWidget *parent = nullptr);
    explicit TTrCheckBox(const QString &text, QWidget *parent = nullptr);
};

class TCustomTrGroupBox : public TTransparentMixin<QGroupBox>
{
    Q_OBJECT
public:
    explicit TCustomTrGroupBox(QWidget *parent = nullptr);
};

class TTrGroupBox : public TCustomTrGroupBox
{
    Q_OBJECT
public:
    explicit TTrGroupBox(QWidget *parent = nullptr);
    explicit TTrGroupBox(const QString &title, QWidget *parent = nullptr);
};

namespace RadioGroupModel {
// Rectangles of `count` buttons in `columns` columns inside a group of the given size, whose
// font is `textHeight` pixels high: columns filled top to bottom, then left to right.
QList<QRect> ButtonRects(int count, int columns, int width, int height, int textHeight);
inline int ClampColumns(int columns)
{
    return columns < 1 ? 1 : (columns > 16 ? 16 : columns);
}
inline int ClampItemIndex(int index, int count)
{
    return index < -1 ? -1 : (index > count - 1 ? count - 1 : index);
}
} // namespace RadioGroupModel

class TCustomTrRadioGroup;

// A button the radio group makes for one of its items.
class TTrGroupButton : public TTrRadioButton
{
    Q_OBJECT
public:
    explicit TTrGroupButton(TCustomTrRadioGroup *group);
    ~TTrGroupButton() override;

protected:
    // A click checks the button; only the group unchecks it again.
    void nextCheckState() override;

private:
    friend class TCustomTrRadioGroup;
    TCustomTrRadioGroup *m_group;
};

// A group box with one radio button per item, arranged in columns; ItemIndex is the checked one.
class TCustomTrRadioGroup : public TCustomTrGroupBox
{
    Q_OBJECT
public:
    explicit TCustomTrRadioGroup(QWidget *parent = nullptr);
    ~TCustomTrRadioGroup() override;

    QStringList Items() const { return m_items; }
    void setItems(const QStringList &items);
    int ItemIndex() const { return m_itemIndex; }
    void setItemIndex(int index);
    int Columns() const { return m_columns; }
    void setColumns(int columns);
    QList<TTrGroupButton *> Buttons() const { return m_buttons; }
    bool CanModify() const { return true; }

    // While the group reads its properties (form loading) ItemIndex is only stored.
    void BeginReading() { m_reading = true; }
    void EndReading();

Q_SIGNALS:
    void OnClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class TTrGroupButton;
    QStringList m_items;
    int m_itemIndex = -1;
    int m_columns = 1;
    bool m_reading = false;
    bool m_updating = false;
    QList<TTrGroupButton *> m_buttons;

    void ArrangeButtons();
    void UpdateButtons();
    void ButtonClicked(TTrGroupButton *button);
};

class TTrRadioGroup : public TCustomTrRadioGroup
{
    Q_OBJECT
public:
    explicit TTrRadioGroup(QWidget *parent = nullptr);
};
