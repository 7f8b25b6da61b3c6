/*
 * Builds the transparent controls and keeps a radio group's buttons in step with its item list.
 * The plain controls just hand their arguments to the base class; the work lies in the group. A
 * change of items makes or deletes buttons, then checks and places them. A user's click goes from
 * the button to the group, which unchecks the previous button and emits OnClick. Group and buttons
 * point at each other, so whichever is destroyed first has to undo the link.
 */
#include "transparentcontrols.h"

#include <QEvent>
#include <QFontMetrics>

TTrRadioButton::TTrRadioButton(QWidget *parent)
    : TTransparentMixin<QRadioButton>(parent)
{ }

TTrRadioButton::TTrRadioButton(const QString &text, QWidget *parent)
    : TTransparentMixin<QRadioButton>(text, parent)
{ }

TCustomTrCheckBox::TCustomTrCheckBox(QWidget *parent)
    : TTransparentMixin<QCheckBox>(parent)
{ }

TTrCheckBox::TTrCheckBox(QWidget *parent)
    : TCustomTrCheckBox(parent)
{ }

TTrCheckBox::TTrCheckBox(const QString &text, QWidget *parent)
    : TCustomTrCheckBox(parent)
{
    setText(text);
}

TCustomTrGroupBox::TCustomTrGroupBox(QWidget *parent)
    : TTransparentMixin<QGroupBox>(parent)
{ }

TTrGroupBox::TTrGroupBox(QWidget *parent)
    : TCustomTrGroupBox(parent)
{ }

TTrGroupBox::TTrGroupBox(const QString &title, QWidget *parent)
    : TCustomTrGroupBox(parent)
{
    setTitle(title);
}

namespace RadioGroupModel {

QList<QRect> ButtonRects(int count, int columns, int width, int height, int textHeight)
{
    QList<QRect> rects;
    if (count <= 0)
        return rects;
    columns = ClampColumns(columns);
    const int buttonWidth = (width - 10) / columns;
    const int perColumn = (count + columns - 1) / columns;
    const int I = height - textHeight - 5;
    const int buttonHeight = I / perColumn;
    const int topMargin = textHeight + (I % perColumn) / 2 + 1;
    for (int i = 0; i < count; ++i)
        rects << QRect(buttonWidth * (i / perColumn) + 8, topMargin + (i % perColumn) * buttonHeight, buttonWidth,
                       buttonHeight);
    return rects;
}

} // namespace RadioGroupModel

TTrGroupButton::TTrGroupButton(TCustomTrRadioGroup *group)
    : TTrRadioButton(group)
    , m_group(group)
{
    hide();
    // An auto-exclusive button refuses to be unchecked while it is the checked one, so
    // setItemIndex(-1) could not clear the group.
    setAutoExclusive(false);
    setEnabled(group->isEnabled());
    group->m_buttons << this;
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_group)
            m_group->ButtonClicked(this);
    });
}

TTrGroupButton::~TTrGroupButton()
{
    if (m_group)
        m_group->m_buttons.removeOne(this);
}

void TTrGroupButton::nextCheckState()
{
    if (m_group && m_group->CanModify())
        setChecked(true);
}

TCustomTrRadioGroup::TCustomTrRadioGroup(QWidget *parent)
    : TCustomTrGroupBox(parent)
{ }

TCustomTrRadioGroup::~TCustomTrRadioGroup()
{
    const QList<TTrGroupButton *> buttons = m_buttons;
    // The base destructor deletes the child buttons after m_buttons is gone; without this their
    // destructors would still reach for the list.
    for (TTrGroupButton *b : buttons)
        b->m_group = nullptr;
    m_buttons.clear();
}

void TCustomTrRadioGroup::ArrangeButtons()
{
    if (m_buttons.isEmpty() || m_reading)
        return;
    const QList<QRect> rects = RadioGroupModel::ButtonRects(int(m_buttons.size()), m_columns, width(), height(),
                                                            QFontMetrics(font()).height());
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setGeometry(rects.at(i));
        m_buttons[i]->show();
    }
}

void TCustomTrRadioGroup::UpdateButtons()
{
    // Each new button appends itself to m_buttons in its constructor, which is what ends this
    // loop.
    while (m_buttons.size() < m_items.size())
        new TTrGroupButton(this);
    while (m_buttons.size() > m_items.size())
        delete m_buttons.last(); // the destructor takes it off the list
    m_updating = true;
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setText(m_items.at(i));
        m_buttons[i]->setChecked(i == m_itemIndex);
    }
    m_updating = false;
    ArrangeButtons();
    update();
}

void TCustomTrRadioGroup::setItems(const QStringList &items)
{
    m_items = items;
    // With 3 items left an index of 4 becomes 2, and an empty list gives -1. During reading the
    // index is kept, as its items may still be to come.
    if (!m_reading && m_itemIndex > int(m_items.size()) - 1)
        m_itemIndex = int(m_items.size()) - 1;
    UpdateButtons();
}

void TCustomTrRadioGroup::setItemIndex(int index)
{
    if (m_reading) {
        m_itemIndex = index;
        return;
    }
    index = RadioGroupModel::ClampItemIndex(index, int(m_buttons.size()));
    if (index == m_itemIndex)
        return;
    if (m_itemIndex >= 0 && m_itemIndex < m_buttons.size())
        m_buttons[m_itemIndex]->setChecked(false);
    m_itemIndex = index;
    if (m_itemIndex >= 0)
        m_buttons[m_itemIndex]->setChecked(true);
}

void TCustomTrRadioGroup::setColumns(int columns)
{
    columns = RadioGroupModel::ClampColumns(columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    ArrangeButtons();
    update();
}

void TCustomTrRadioGroup::EndReading()
{
    m_reading = false;
    const int index = m_itemIndex;
    // Clearing the index first unchecks every button and keeps setItemIndex from returning early
    // on an equal value; it then clamps the stored index to the buttons that exist.
    m_itemIndex = -1;
    UpdateButtons();
    setItemIndex(index);
}

void TCustomTrRadioGroup::ButtonClicked(TTrGroupButton *button)
{
    if (m_updating)
        return;
    // The clicked button has checked itself by now, so this mainly unchecks the old one. A click
    // on the current button changes nothing but still emits OnClick.
    setItemIndex(int(m_buttons.indexOf(button)));
    Q_EMIT OnClick();
}

void TCustomTrRadioGroup::resizeEvent(QResizeEvent *event)
{
    TCustomTrGroupBox::resizeEvent(event);
    ArrangeButtons();
}

void TCustomTrRadioGroup::changeEvent(QEvent *event)
{
    TCustomTrGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ArrangeButtons();
}

TTrRadioGroup::TTrRadioGroup(QWidget *parent)
    : TCustomTrRadioGroup(parent)
{ }
