// Links in the word processor's document: a web address typed before Tab, Enter or Space
// becomes a link, the mouse over a link shows its address, and Ctrl+Click opens it in the next
// free tab.
#include "wplinks.h"

#include "wordprocessormodule.h"
#include "wprules.h"

#include "foundation/inputbox.h"
#include "foundation/messagedlg.h"
#include "mainwindow/windowhost.h"

#include <QColor>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Hands the editor's keys and the mouse over its page to the module; the editor still gets them.
class TLinkWatch : public QObject
{
public:
    // The editor is the parent and deletes the watch, so nobody else needs to keep or free it.
    TLinkWatch(QTextEdit *editor, TWordProcessorModule &wp)
        : QObject(editor)
        , m_wp(wp)
        , m_edit(editor)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The editor's own pointer: while the window's widgets are destroyed the module may be
        // gone already, and the editor's children still send events through here.
        QTextEdit *edit = m_edit;
        // The filter runs before the editor handles the key, so the text before the caret still
        // ends with the address and not with the blank or line break being typed.
        if (watched == edit && event->type() == QEvent::KeyPress) {
            m_wp.RichViewEdit1KeyDown(static_cast<QKeyEvent *>(event)->key());
        } else if (edit && watched == edit->viewport()) {
            // Mouse events reach the viewport and not the editor itself. Their positions are in
            // viewport coordinates, which is what anchorAt() takes.
            if (event->type() == QEvent::MouseMove) {
                m_wp.RichViewEdit1RVMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
            } else if (event->type() == QEvent::MouseButtonRelease) {
                const auto *mouse = static_cast<QMouseEvent *>(event);
                // A plain click stays free for placing the caret; only Ctrl with the left button
                // follows a link.
                if (mouse->button() == Qt::LeftButton && mouse->modifiers().testFlag(Qt::ControlModifier)) {
                    const QString target = edit->anchorAt(mouse->position().toPoint());
                    if (!target.isEmpty())
                        m_wp.RichViewEdit1Jump(target);
                }
            }
        }
        // The base class returns false, so the event goes on to the editor.
        return QObject::eventFilter(watched, event);
    }

private:
    // A reference cannot show whether the module still lives, so it is used only after the event
    // was matched to a living m_edit.
    TWordProcessorModule &m_wp;
    QPointer<QTextEdit> m_edit;
};

// The format of linked text, and of the text typed after a link.
QTextCharFormat linkFormat(const QString &target)
{
    QTextCharFormat linked;
    linked.setAnchor(true);
    linked.setAnchorHref(target);
    linked.setFontUnderline(true);
    linked.setForeground(QColor(Qt::blue));
    return linked;
}

// Sets the format for what is typed next and keeps the font and size. It expects a caret without a
// selection, since setCurrentCharFormat() would otherwise restyle the selected text.
void endLinkAtCaret(QTextEdit *edit)
{
    QTextCharFormat plain = edit->textCursor().charFormat();
    plain.setAnchor(false);
    // Switching the anchor off leaves its address in the format, so that is removed separately.
    plain.clearProperty(QTextFormat::AnchorHref);
    plain.setFontUnderline(false);
    plain.clearForeground();
    edit->setCurrentCharFormat(plain);
}

} // namespace

// The click handler holds `wp` by reference, so the module has to outlive the button or at least
// its clicks.
void WPLinks::BuildInsertLinkButton(TWordProcessorModule &wp, QWidget *bar, QLayout *row)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QStringLiteral("btnInsertHyperlinkWPDoc"));
    b->setText(QStringLiteral("Link"));
    b->setToolTip(QStringLiteral("Insert hyperlink..."));
    b->setAutoRaise(true);
    row->addWidget(b);
    QObject::connect(b, &QToolButton::clicked, b, [&wp] {
        QTextEdit *edit = wp.RichViewEdit1;
        if (!edit)
            return;
        QTextCursor c = edit->textCursor();
        const QString selected = c.selectedText().trimmed();
        const std::optional<WPRules::TTypedLink> typed = WPRules::TypedLinkBeforeCaret(selected);
        TfrmCorvalInput box(&wp.Window.Window());
        box.setWindowTitle(QStringLiteral("Insert Hyperlink"));
        box.Label1->setText(QStringLiteral("Address of the link:"));
        // The selection is offered only if an address begins it. In a selection starting with "see
        // " the address starts at 4, and the box shows just the prefix.
        box.Edit1->setText(typed && typed->start == 0 ? typed->target : QStringLiteral("http://"));
        wp.Window.WriteSupplementalModelessFlag(false);
        const int result = box.ShowModal();
        wp.Window.WriteSupplementalModelessFlag(true);
        if (result != 1)
            return;
        const QString address = box.Edit1->text().trimmed();
        const std::optional<WPRules::TTypedLink> link = WPRules::TypedLinkBeforeCaret(address);
        // The whole input has to be one address: starting at 0 and as long as the input. An
        // address of 15 characters in an input of 20 is refused.
        if (!link || link->start != 0 || link->length != address.size()) {
            SimpleCorvalWarningMessage(QStringLiteral("\r\rPlease give a web address, such as http://www.example.com."),
                                       TfrmMessageDlg::Variant::MainWindow);
            return;
        }
        // Selected text keeps its wording and only gets the link; without a selection the address
        // itself is inserted as the text.
        if (c.hasSelection()) {
            c.mergeCharFormat(linkFormat(link->target));
        } else {
            c.insertText(address, linkFormat(link->target));
            // Comes before endLinkAtCaret(), which works on the editor's own caret and not on `c`.
            edit->setTextCursor(c);
            endLinkAtCaret(edit);
        }
        edit->setFocus();
    });
}

// Call it once for an editor: each call adds another watch, and a Ctrl+Click would then open its
// link twice.
void TWordProcessorModule::WatchEditorLinks()
{
    auto *watch = new TLinkWatch(RichViewEdit1, *this);
    RichViewEdit1->installEventFilter(watch);
    RichViewEdit1->viewport()->installEventFilter(watch);
    // Without tracking, moves arrive only while a button is held, and no hint would show on merely
    // pointing at a link.
    RichViewEdit1->viewport()->setMouseTracking(true);
}

void TWordProcessorModule::RichViewEdit1KeyDown(int key)
{
    if (key != Qt::Key_Tab && key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        return;
    QTextEdit *edit = RichViewEdit1;
    QTextCursor caret = edit->textCursor();
    // The key is about to replace the selection, so there is no finished address to link.
    if (caret.hasSelection())
        return;
    const QTextBlock block = caret.block();
    const std::optional<WPRules::TTypedLink> link =
        WPRules::TypedLinkBeforeCaret(block.text().left(caret.positionInBlock()));
    if (!link)
        return;
    QTextCursor address(block);
    // The link's start counts from the paragraph, the cursor from the document. In a paragraph
    // beginning at 100, a start of 4 and a length of 15 select 104 to 119.
    address.setPosition(block.position() + link->start);
    address.setPosition(block.position() + link->start + link->length, QTextCursor::KeepAnchor);
    // The target is compared too, so an address edited after it was linked gets its new target.
    if (address.charFormat().isAnchor() && address.charFormat().anchorHref() == link->target)
        return; // a link already
    // Merging changes only the link's properties; bold, font and size of the typed text stay.
    address.mergeCharFormat(linkFormat(link->target));
    // The link ends at the caret: what is typed next is plain text.
    endLinkAtCaret(edit);
}

void TWordProcessorModule::RichViewEdit1Jump(const QString &target)
{
    // The opener is a callback that may be unset, in which case the click does nothing.
    if (OpenLinkInNextTab && !target.trimmed().isEmpty())
        OpenLinkInNextTab(target.trimmed());
}

void TWordProcessorModule::RichViewEdit1RVMouseMove(const QPoint &pos)
{
    const QString target = RichViewEdit1->anchorAt(pos);
    // Moves come in large numbers, so the hint is given only when the link under the mouse
    // changes.
    if (target == sLastLinkUnderMouse)
        return;
    // An empty target is stored as well, so that leaving a link and coming back to it shows the
    // hint again.
    sLastLinkUnderMouse = target;
    if (!target.isEmpty() && ShowLinkHint)
        ShowLinkHint(WPRules::LinkHint(target));
}
