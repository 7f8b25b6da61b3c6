// Drops into the word processor's editor: text selected on the page in the active tab goes in as
// plain text at the end of the caret's paragraph, a picture dragged from that page goes in once
// the picture tool has fetched it; any other drop is the editor's own. After dropped text the
// master timer puts the editor's view back a few ticks later, where the drop left it jumping.
#include "wordprocessormodule.h"

#include "foundation/mastertimerport.h"
#include "foundation/slottable.h"
#include "platform/webbrowser.h"
#include "wprules.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <QWebEnginePage>

#include <algorithm>
#include <functional>

namespace {

constexpr int kDropRestoreTicks = 3;
constexpr int kKeepCaret = -99;

// Hands the editor's drops to the module before the editor takes them.
class TDropWatch : public QObject
{
public:
    TDropWatch(QObject *parent, std::function<bool(QDropEvent *)> onDrop)
        : QObject(parent)
        , m_onDrop(std::move(onDrop))
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Drop && m_onDrop(static_cast<QDropEvent *>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QDropEvent *)> m_onDrop;
};

// The drop brings files from the desktop rather than text.
bool bringsFiles(const QMimeData &data)
{
    const QList<QUrl> urls = data.urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &u) { return u.isLocalFile(); });
}

// The dragged data names the picture at `address`: among its addresses, or in its mark-up.
bool namesPicture(const QMimeData &data, const QString &address)
{
    const QList<QUrl> urls = data.urls();
    if (std::any_of(urls.begin(), urls.end(), [&](const QUrl &u) { return u.toString() == address; }))
        return true;
    const QString html = data.html();
    return data.hasHtml() && (html.contains(address) || html.contains(address.toHtmlEscaped()));
}

} // namespace

void TWordProcessorModule::WatchEditorDrops()
{
    RichViewEdit1->viewport()->installEventFilter(
        new TDropWatch(RichViewEdit1, [this](QDropEvent *event) { return RichViewEdit1OleDrop(event); }));
}

bool TWordProcessorModule::RichViewEdit1OleDrop(QDropEvent *event)
{
    QTextEdit *edit = RichViewEdit1;
    QTextDocument *doc = edit->document();
    QScrollBar *scroll = edit->verticalScrollBar();

    // The caret goes to the end of the paragraph the drop is over (dropped page text goes in
    // after it), without moving the view: the editor's own drop goes where the pointer is.
    // Text dragged within the document keeps its selection, which its move takes out.
    const auto *from = qobject_cast<const QWidget *>(event->source());
    const bool ownDrag = from && (from == edit || edit->isAncestorOf(from));
    const bool hasItems = !doc->isEmpty() && !ownDrag;
    QTextCursor caret = hasItems ? edit->cursorForPosition(event->position().toPoint()) : edit->textCursor();
    if (hasItems) {
        const int scrollPos = scroll->value();
        caret.movePosition(QTextCursor::EndOfBlock);
        edit->setTextCursor(caret);
        scroll->setValue(scrollPos);
    }

    auto *wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
    const QMimeData *data = event->mimeData();
    const QString pageText = wb && wb->hasSelection() ? wb->selectedText().trimmed() : QString();
    // A drag that began with a press on a picture of the page brings that picture: the engine's
    // drag names it (its address, or its mark-up). The press is used up by this drop, whatever
    // the drop brings.
    const QString pictureAddress = TakePageImagePress ? TakePageImagePress() : QString();
    const bool pictureDrag = !ownDrag && !pictureAddress.isEmpty() && data && !bringsFiles(*data) &&
        namesPicture(*data, pictureAddress) && RequestPictureForWP;
    bool taken = false;
    if (!ownDrag && !pageText.isEmpty() && data && data->hasText() && !bringsFiles(*data)) {
        // The page's selection as plain text, on a paragraph of its own, the view kept where it was.
        const int scrollPos = scroll->value();
        caret.insertText(QStringLiteral(" \r") + pageText);
        edit->setTextCursor(caret);
        scroll->setValue(scrollPos);
        event->setDropAction(Qt::CopyAction);
        event->accept();
        taken = true;
        if (MasterTimer && !pictureDrag)
            MasterTimer->ArmWPViewRestore(scroll->value(), kKeepCaret, 0, kDropRestoreTicks);
    }
    if (pictureDrag) {
        // The picture goes on a paragraph of its own once the picture tool has fetched it: the
        // dragged data holds at best its address, not the picture the page shows.
        const int scrollPos = scroll->value();
        caret.insertText(QStringLiteral(" \r"));
        edit->setTextCursor(caret);
        scroll->setValue(scrollPos);
        event->setDropAction(Qt::CopyAction);
        event->accept();
        taken = true;
        if (MasterTimer) {
            MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 275);
            MasterTimer->ShowNotifyPanel(true, 10, 5, QStringLiteral("Requesting image..."));
        }
        RequestPictureForWP(pictureAddress);
    } else if (!taken && MasterTimer) {
        // The editor's own drop goes ahead; the caret comes back after the dropped text (a
        // drag within the document leaves it there itself).
        const QTextBlock block = caret.block();
        MasterTimer->ArmWPViewRestore(scroll->value(), hasItems ? block.blockNumber() : kKeepCaret,
                                      hasItems ? block.length() - 1 : 0, kDropRestoreTicks);
    }

    // The page's selection is used up.
    if (wb && wb->hasSelection())
        wb->triggerPageAction(QWebEnginePage::Unselect);
    return taken;
}

void TWordProcessorModule::RestoreWPView(int scrollPos, int itemNo, int itemOffs)
{
    QTextEdit *edit = RichViewEdit1;
    if (!edit)
        return;
    QTextDocument *doc = edit->document();
    if (itemNo != kKeepCaret) {
        const WPRules::TCaretSpot spot = WPRules::DropRestoreCaret(doc->blockCount(), itemNo, itemOffs);
        const QTextBlock block = doc->findBlockByNumber(spot.block);
        if (block.isValid()) {
            const int inBlock = block.length() - 1;
            const int offset = spot.offset < 0 ? inBlock : std::min(spot.offset, inBlock);
            QTextCursor c(doc);
            c.setPosition(block.position() + offset);
            edit->setTextCursor(c);
        }
    }
    // Placing the caret scrolls to it: the view is put back afterwards.
    edit->viewport()->update();
    edit->verticalScrollBar()->setValue(scrollPos);
    edit->setFocus();
}
