#pragma once

// Finds the shown controls of a window whose text does not fit their width in their own font:
// labels, buttons (push, check, radio and tool buttons), combo boxes (their current text) and
// spin boxes. Each finding is one line "window: object (class) 'text' needs N, has M". Controls
// that shorten their text on purpose (the ellipsis labels are no QLabel) and word-wrapped labels
// tall enough for their wrapped text are not findings.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

namespace TextFit {

// The widest line of `text` in `fm` (a mnemonic's '&' takes no room; rich text as it reads).
inline int TextWidth(const QFontMetrics &fm, QString text, bool rich = false)
{
    if (rich) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    int widest = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        line.remove(QLatin1Char('&'));
        line.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        widest = std::max(widest, fm.horizontalAdvance(line));
    }
    return widest;
}

// The room a button's frame and margins take from its width: the style's button margin (both
// sides together) and its frame on either side, as the style's own size of a button counts them.
inline int ButtonMargins(QWidget *button)
{
    QStyle *style = button->style();
    return style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
        2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
}

// What `w` needs and has for its text; false when it shows no text to measure.
inline bool Measure(QWidget *w, QString &text, int &needs, int &has, QRect *where = nullptr)
{
    const QFontMetrics fm(w->font());
    QStyle *style = w->style();
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::MarkdownText)
            return false;
        const bool rich = label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (label->wordWrap() && label->heightForWidth(label->width()) <= label->height())
            return false;
        text = label->text();
        needs = TextWidth(fm, text, rich);
        int indent = label->indent();
        if (indent < 0)
            indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        has = label->contentsRect().width() - 2 * label->margin() -
            ((label->alignment() & (Qt::AlignLeft | Qt::AlignRight)) ? indent : 0);
        if (where)
            *where = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                         QSize(needs, fm.height() * int(text.count(QLatin1Char('\n')) + 1)),
                                         label->contentsRect());
        return true;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        // Blanks around a caption are padding of the caption's own: only the letters must show.
        text = button->text().trimmed();
        if (text.isEmpty())
            return false;
        needs = TextWidth(fm, text);
        const int iconRoom = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        if (auto *check = qobject_cast<QCheckBox *>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(check);
            opt.text = text;
            const QRect area = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, check);
            has = area.width() - iconRoom;
            if (where)
                *where = QStyle::alignedRect(check->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                                             QSize(needs + iconRoom, fm.height()), area);
        } else if (auto *radio = qobject_cast<QRadioButton *>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(radio);
            opt.text = text;
            const QRect area = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, radio);
            has = area.width() - iconRoom;
            if (where)
                *where = QStyle::alignedRect(radio->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                                             QSize(needs + iconRoom, fm.height()), area);
        } else if (auto *tool = qobject_cast<QToolButton *>(w)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                return false;
            const bool beside = tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
            has = tool->contentsRect().width() - ButtonMargins(tool) - (beside ? iconRoom : 0);
            if (tool->popupMode() == QToolButton::MenuButtonPopup)
                has -= style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, tool);
        } else {
            has = button->contentsRect().width() - ButtonMargins(button) - iconRoom;
            if (auto *push = qobject_cast<QPushButton *>(w); push && push->menu())
                has -= style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, push);
        }
        if (where && !qobject_cast<QCheckBox *>(w) && !qobject_cast<QRadioButton *>(w))
            *where = QStyle::alignedRect(button->layoutDirection(), Qt::AlignCenter, QSize(needs, fm.height()),
                                         button->contentsRect());
        return true;
    }
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        text = combo->currentText();
        if (text.isEmpty())
            return false;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        opt.currentText = text;
        needs = fm.horizontalAdvance(text) +
            (combo->itemIcon(combo->currentIndex()).isNull() ? 0 : combo->iconSize().width() + 4);
        has = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width();
        if (combo->isEditable() && combo->lineEdit())
            has = combo->lineEdit()->contentsRect().width() - 4;
        if (where)
            *where = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        return true;
    }
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
        QLineEdit *edit = spin->findChild<QLineEdit *>();
        text = spin->text();
        if (!edit || text.isEmpty())
            return false;
        needs = fm.horizontalAdvance(text);
        // The edit's own room: its contents less the text margins it keeps either side.
        has = edit->contentsRect().width() - 4;
        if (where)
            *where = edit->geometry();
        return true;
    }
    return false;
}

// Where `w` lies under `top`: the names of its named ancestors and its own, outermost first.
inline QString Path(QWidget *w, QWidget *top)
{
    QStringList names;
    for (QWidget *p = w; p && p != top; p = p->parentWidget())
        if (!p->objectName().isEmpty() || p == w)
            names.prepend(p->objectName().isEmpty() ? QStringLiteral("(unnamed)") : p->objectName());
    return names.join(QLatin1Char('/'));
}

// The shown widget stacked above `w` (or above one of its ancestors below `top`) that covers part
// of the text rectangle `r` of `w`, or the ancestor whose edge cuts it off; empty when it all shows.
inline QString HiddenBy(QWidget *w, QWidget *top, QRect r)
{
    for (QWidget *a = w; a && a != top && a->parentWidget(); a = a->parentWidget()) {
        QWidget *parent = a->parentWidget();
        const QRect inParent = r.translated(a->pos());
        if (!parent->rect().contains(inParent))
            return QStringLiteral("the edge of ") + Path(parent, top);
        const QObjectList &siblings = parent->children();
        for (qsizetype i = siblings.indexOf(a) + 1; i < siblings.size(); ++i) {
            auto *s = qobject_cast<QWidget *>(siblings[i]);
            if (s && !s->isWindow() && s->isVisible() && s->geometry().intersects(inParent))
                return Path(s, top);
        }
        r = inParent;
    }
    return {};
}

// Every shown control under `top` (itself included) whose text does not fit, labelled `where`.
inline QStringList Report(QWidget *top, const QString &where)
{
    QStringList out;
    QList<QWidget *> all = top->findChildren<QWidget *>();
    all.prepend(top);
    for (QWidget *w : all) {
        if (!w->isVisible() || w->width() <= 0)
            continue;
        // The edit inside a spin or combo box is measured with its box.
        if (qobject_cast<QAbstractSpinBox *>(w->parentWidget()) || qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        QString text;
        int needs = 0, has = 0;
        QRect textRect;
        if (!Measure(w, text, needs, has, &textRect))
            continue;
        if (needs <= has) {
            const QString cover = HiddenBy(w, top, textRect.intersected(w->rect()));
            if (!cover.isEmpty())
                out << QStringLiteral("%1: %2 (%3) '%4' lies under %5")
                           .arg(where, Path(w, top), QLatin1String(w->metaObject()->className()), text, cover);
            continue;
        }
        out << QStringLiteral("%1: %2 (%3) '%4' needs %5, has %6")
                   .arg(where, Path(w, top), QLatin1String(w->metaObject()->className()), text)
                   .arg(needs)
                   .arg(has);
    }
    return out;
}

} // namespace TextFit
