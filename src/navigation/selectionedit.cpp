/*
 * Turns the name of a menu item into an edit and carries it out on the page's selection. ForItem
 * looks the name up in a constant table and returns a TItemEdit; when its asksText() is true, the
 * user's text has to be collected before Apply is called with both. Apply picks the operation by
 * kind: formatting goes through execCommand, comments and pastes through InsertMarkupAtSelection.
 * Both routes hand over the callback made by finish, so the selection is cleared before `done`
 * hears the answer. Without a document an operation returns at once and `done` is not called.
 */
#include "selectionedit.h"

#include "platform/webbrowser.h"
#include "platform/webdocument.h"

#include <QHash>
#include <QPointer>

namespace SelectionEdit {

namespace {

// A row holds plain literal pointers, so the table can be constexpr; the QStrings are made in
// ForItem. `number` is 0 for the kinds that do not use it.
struct TItemRow
{
    const char *item;
    TKind kind;
    const char *value;
    int number; // the font size, or the position of a paste
};

// The items of the Highlight, Font and Text Mark-up submenus, with what each does.
constexpr TItemRow kItems[] = {
    { "Yellow1", TKind::BackColor, "#FFFF99", 0 },
    { "Pink1", TKind::BackColor, "#FFCCFF", 0 },
    { "Blue1", TKind::BackColor, "#99FFFF", 0 },
    { "Green1", TKind::BackColor, "#99FF99", 0 },
    { "White1", TKind::BackColor, "#FFFFFF", 0 },
    { "Black1", TKind::BackColor, "#000000", 0 },
    { "Red2", TKind::BackColor, "#FF3300", 0 },
    { "Black2", TKind::ForeColor, "#000000", 0 },
    { "White2", TKind::ForeColor, "#FFFFFF", 0 },
    { "Red1", TKind::ForeColor, "#FF3300", 0 },
    { "Blue2", TKind::ForeColor, "#0000FF", 0 },
    { "Green2", TKind::ForeColor, "#00CC00", 0 },
    { "Yellow2", TKind::ForeColor, "#FFFF00", 0 },
    { "N81", TKind::FontSize, "", 1 },
    { "N101", TKind::FontSize, "", 2 },
    { "N121", TKind::FontSize, "", 3 },
    { "N141", TKind::FontSize, "", 4 },
    { "N181", TKind::FontSize, "", 5 },
    { "N241", TKind::FontSize, "", 6 },
    { "Bold1", TKind::Command, "Bold", 0 },
    { "Italic1", TKind::Command, "Italic", 0 },
    { "Underline1", TKind::Command, "Underline", 0 },
    { "Arial1", TKind::FontName, "Helvetica", 0 },
    { "TimesNewRoman1", TKind::FontName, "Times", 0 },
    { "Cursive1", TKind::FontName, "Cursive", 0 },
    { "CourierNew1", TKind::FontName, "Courier", 0 },
    { "Insertacomment1", TKind::Comment, "", 1 },
    { "Deleteselectedblock1", TKind::Command, "Delete", 0 },
    { "Replaceselectionwithtext1", TKind::Paste, "", 3 },
    { "InsertalineofHTMLbefore1", TKind::Paste, "", 1 },
    { "InsertalineofHTMLafter1", TKind::Paste, "", 2 },
    { "InsertabreakBRbeforetheselection1", TKind::Paste, "<br>", 1 },
    { "JustifyCenter1", TKind::Command, "JustifyCenter", 0 },
    { "JustifyLeft1", TKind::Command, "JustifyLeft", 0 },
    { "JustifyRight1", TKind::Command, "JustifyRight", 0 },
    { "Indent1", TKind::Command, "Indent", 0 },
    { "Outdent1", TKind::Command, "Outdent", 0 },
    { "RemoveFormatting1", TKind::Command, "RemoveFormat", 0 },
};

const QHash<QString, TItemRow> &itemTable()
{
    // Built once, on the first call, and shared by later lookups.
    static const QHash<QString, TItemRow> table = [] {
        QHash<QString, TItemRow> t;
        // Inserting a name twice would replace the earlier row, so item names must be unique. The
        // digit in a name does not tell the kind: "Black1" is a highlight, but "Red1" is a font
        // colour.
        for (const TItemRow &r : kItems)
            t.insert(QString::fromLatin1(r.item), r);
        return t;
    }();
    return table;
}

// The page's answer: the browser's selection is cleared whatever happened, then the caller is
// told.
TEmbeddedWB::TCountCallback finish(TEmbeddedWB *browser, TDone done)
{
    // The browser may be gone by the time the page answers. The QPointer is null then, so clearing
    // is skipped, while `done` still gets the answer.
    return [wb = QPointer<TEmbeddedWB>(browser), done](int answer) {
        if (wb)
            wb->ClearSelection();
        if (done)
            done(answer);
    };
}

// The browser has a document to edit.
bool hasDocument(TEmbeddedWB *browser)
{
    return browser && browser->HasEnginePage();
}

// The common path of the formatting operations. `value` is empty for commands that need none, such
// as "Bold".
void execCommand(TEmbeddedWB *browser, const QString &command, const QString &value, TDone done)
{
    if (!hasDocument(browser))
        return;
    browser->ExecCommandOnSelection(command, value, finish(browser, std::move(done)));
}

} // namespace

TItemEdit ForItem(const QString &itemName)
{
    // An unknown name returns this default edit, whose kind None makes Apply do nothing.
    TItemEdit e;
    const auto it = itemTable().constFind(itemName);
    if (it == itemTable().cend())
        return e;
    e.kind = it->kind;
    e.value = QString::fromLatin1(it->value);
    // The row's number means different things by kind, so it goes into one field or the other:
    // "N181" gives size 5 and leaves position 0, while "InsertalineofHTMLafter1" gives position 2
    // and leaves size 0.
    if (e.kind == TKind::FontSize)
        e.size = it->number;
    if (e.kind == TKind::Paste || e.kind == TKind::Comment)
        e.position = it->number;
    // Setting a caption is what makes asksText() true, so it must stay empty for items that run
    // without input.
    if (e.kind == TKind::Comment) {
        e.caption = QStringLiteral("  Insert Comment");
        e.label = QStringLiteral("Comment:");
    } else if (e.kind == TKind::Paste && e.value.isEmpty()) {
        // A paste asks only when its row has no value. "InsertabreakBRbeforetheselection1" carries
        // "<br>" and gets no caption; "Replaceselectionwithtext1" has an empty value and position
        // 3, so it asks with the "Replace" caption.
        e.caption =
            e.position == 3 ? QStringLiteral("  Replace with Text or HTML") : QStringLiteral("  Insert Text or HTML");
        e.label = QStringLiteral("Text or HTML:");
    }
    return e;
}

QString MarkupFromTypedText(const QString &text)
{
    // One "<" anywhere switches the whole text to HTML: "a b" becomes "a&nbsp;b", but "<b>a b</b>"
    // stays as it is. An "&" is not escaped in either case, so typed entities keep their meaning.
    if (text.contains(QLatin1Char('<')))
        return text;
    QString s = text;
    return s.replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
}

QString CommentMarkup(const QString &comment)
{
    // Escaping comes before the blanks are replaced; the other way round, the "&" of each "&nbsp;"
    // would be escaped too and show as text. The "<" test reads the original comment, because
    // escaping changes that character.
    QString text = WebDocument::escapeHtml(comment);
    if (!comment.contains(QLatin1Char('<')))
        text.replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
    return QStringLiteral("<font color=\"Blue\"><span style=\"background-color: #FFFFFF; font-weight: bolder;\"> ") +
        text + QStringLiteral(" </span></font>");
}

void HighlightMostRecentContextMenuInvokedWBSelectedTextWithThisColor(TEmbeddedWB *browser, const QString &color,
                                                                      TDone done)
{
    execCommand(browser, QStringLiteral("BackColor"), color, std::move(done));
}

void ForeColorMostRecentContextMenuInvokedWBSelectedTextWithThisColor(TEmbeddedWB *browser, const QString &color,
                                                                      TDone done)
{
    execCommand(browser, QStringLiteral("ForeColor"), color, std::move(done));
}

void FontSizeMostRecentContextMenuInvokedWBSelectedTextWithThisParam(TEmbeddedWB *browser, int size, TDone done)
{
    // The size is passed as a digit, so item "N181" sends "5", not a point size.
    execCommand(browser, QStringLiteral("FontSize"), QString::number(size), std::move(done));
}

void FontNameMostRecentContextMenuInvokedWBSelectedTextWithThisParam(TEmbeddedWB *browser, const QString &name,
                                                                     TDone done)
{
    execCommand(browser, QStringLiteral("FontName"), name, std::move(done));
}

void ExecThisCommandOnTheSelection(TEmbeddedWB *browser, const QString &command, TDone done)
{
    execCommand(browser, command, QString(), std::move(done));
}

// Takes the comment as typed. CommentMarkup does the escaping, so text escaped beforehand would
// show its entities.
void PasteThisTextCommentBeforeThisRange(TEmbeddedWB *browser, const QString &comment, TDone done)
{
    if (!hasDocument(browser))
        return;
    browser->InsertMarkupAtSelection(CommentMarkup(comment), TEmbeddedWB::SelectionPlace::Before,
                                     finish(browser, std::move(done)));
}

// `html` goes in without escaping; plain text has to pass through MarkupFromTypedText first, as
// Apply does. Despite the name, `position` has three outcomes: 1 before, 2 after, and anything
// else, including 0, replaces the selection.
void PasteThisHTMLBeforeThisRangeIfTrueAfterIfFalse(TEmbeddedWB *browser, const QString &html, int position, TDone done)
{
    if (!hasDocument(browser))
        return;
    const TEmbeddedWB::SelectionPlace where = position == 1 ? TEmbeddedWB::SelectionPlace::Before
        : position == 2                                     ? TEmbeddedWB::SelectionPlace::After
                                                            : TEmbeddedWB::SelectionPlace::Replace;
    browser->InsertMarkupAtSelection(html, where, finish(browser, std::move(done)));
}

void Apply(TEmbeddedWB *browser, const TItemEdit &edit, const QString &typed, TDone done)
{
    // There is no default branch, so a compiler can warn when a new TKind is not handled here.
    // `typed` matters just for Comment and for a Paste that asks.
    switch (edit.kind) {
    case TKind::None:
        return;
    case TKind::BackColor:
        HighlightMostRecentContextMenuInvokedWBSelectedTextWithThisColor(browser, edit.value, std::move(done));
        return;
    case TKind::ForeColor:
        ForeColorMostRecentContextMenuInvokedWBSelectedTextWithThisColor(browser, edit.value, std::move(done));
        return;
    case TKind::FontSize:
        FontSizeMostRecentContextMenuInvokedWBSelectedTextWithThisParam(browser, edit.size, std::move(done));
        return;
    case TKind::FontName:
        FontNameMostRecentContextMenuInvokedWBSelectedTextWithThisParam(browser, edit.value, std::move(done));
        return;
    case TKind::Command:
        ExecThisCommandOnTheSelection(browser, edit.value, std::move(done));
        return;
    case TKind::Comment:
        PasteThisTextCommentBeforeThisRange(browser, typed, std::move(done));
        return;
    case TKind::Paste:
        // Only typed text is converted; a fixed value such as "<br>" is already markup and is used
        // directly.
        PasteThisHTMLBeforeThisRangeIfTrueAfterIfFalse(
            browser, edit.asksText() ? MarkupFromTypedText(typed) : edit.value, edit.position, std::move(done));
        return;
    }
}

} // namespace SelectionEdit
