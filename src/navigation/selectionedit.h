#pragma once

#include <QString>

#include <functional>

class TEmbeddedWB;

// Editing the text selected in a page: highlight it, change its font colour, size, face and
// style, indent or justify it, delete it, or put a comment, a line break or the user's own text
// or HTML before it, after it or in its place. The change is made in the live document only (the
// frame that holds the selection, also one of another origin); a reload brings back the page as
// served. Afterwards the selection is cleared.
namespace SelectionEdit {

// What one item of the page menu's selected-text submenus does.
enum class TKind {
    None, // not an editing item
    BackColor, // highlight in `value`
    ForeColor, // font colour `value`
    FontSize, // font size `size` (1 to 6)
    FontName, // font face `value`
    Command, // the editing command `value` (a style switch, delete, indent, justify, ...)
    Comment, // a comment the user types, before the selection
    Paste, // text or HTML the user types (or `value`), at `position`
};

struct TItemEdit
{
    TKind kind = TKind::None;
    QString value;
    int size = 0;
    int position = 0; // Paste: 1 before the selection, 2 after it, any other value in its place
    // The input box of the items that ask for text (empty for the others).
    QString caption;
    QString label;
    bool asksText() const { return !caption.isEmpty(); }
};

// The edit of a menu item by its name ("Yellow1", "N181", "Insertacomment1", ...).
TItemEdit ForItem(const QString &itemName);

// Text the user typed for a mark-up item: when it holds no "<", every blank becomes "&nbsp;" so
// that its spacing shows; otherwise it is HTML and stays as typed.
QString MarkupFromTypedText(const QString &text);

// The comment as it is put before the selection: a bold blue run on white. The comment is text:
// whatever it holds (quotes, "<", "&", "</script>") shows as typed, and its blanks keep their
// spacing unless it holds a "<".
QString CommentMarkup(const QString &comment);

// The page's answer: 1 changed, 0 nothing selected, 2 the document refused, -1 no answer.
using TDone = std::function<void(int)>;

// The seven operations. Each acts on `browser`'s page (nothing happens when the browser has no
// document), then clears the page's selection; `done` gets the page's answer.
void HighlightMostRecentContextMenuInvokedWBSelectedTextWithThisColor(TEmbeddedWB *browser, const QString &color,
                                                                      TDone done = {});
void ForeColorMostRecentContextMenuInvokedWBSelectedTextWithThisColor(TEmbeddedWB *browser, const QString &color,
                                                                      TDone done = {});
void FontSizeMostRecentContextMenuInvokedWBSelectedTextWithThisParam(TEmbeddedWB *browser, int size, TDone done = {});
void FontNameMostRecentContextMenuInvokedWBSelectedTextWithThisParam(TEmbeddedWB *browser, const QString &name,
                                                                     TDone done = {});
void ExecThisCommandOnTheSelection(TEmbeddedWB *browser, const QString &command, TDone done = {});
// Puts the comment (CommentMarkup) before the selection.
void PasteThisTextCommentBeforeThisRange(TEmbeddedWB *browser, const QString &comment, TDone done = {});
// Puts `html` before the selection (1), after it (2) or in its place (any other value).
void PasteThisHTMLBeforeThisRangeIfTrueAfterIfFalse(TEmbeddedWB *browser, const QString &html, int position,
                                                    TDone done = {});

// Runs the edit of a menu item; `typed` is the text the user entered for the items that ask.
void Apply(TEmbeddedWB *browser, const TItemEdit &edit, const QString &typed, TDone done = {});

} // namespace SelectionEdit
