// The page menu's editing items: what each does with the selection, the input box of those that
// ask for text, and how typed text becomes markup.
#include "navigation/selectionedit.h"

#include <gtest/gtest.h>

using namespace SelectionEdit;

// Checks the fixed rules behind the page menu's editing items as plain function calls, with no
// window or page. ForItem turns an item's name into a record, and the first two tests read
// different fields of it: the edit to make, then the input box to show. The last test covers the
// step after the box, where the typed text becomes markup. The tests share no state, and each
// walks a table whose failing rows are reported without stopping the rest.
TEST(SelectionEditItems, EachItemHasItsEditAndValue)
{
    struct Case
    {
        // The object name of the menu's action, which the window tests also use to find it, so
        // renaming an action breaks the lookup.
        const char *item;
        TKind kind;
        const char *value;
        // For the paste and comment items 1 means before the selection, 2 after it and 3 in its
        // place; other items that are not font sizes expect 0.
        int number; // size or position
    };
    const Case cases[] = {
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
        { "Deleteselectedblock1", TKind::Command, "Delete", 0 },
        { "JustifyCenter1", TKind::Command, "JustifyCenter", 0 },
        { "JustifyLeft1", TKind::Command, "JustifyLeft", 0 },
        { "JustifyRight1", TKind::Command, "JustifyRight", 0 },
        { "Indent1", TKind::Command, "Indent", 0 },
        { "Outdent1", TKind::Command, "Outdent", 0 },
        { "RemoveFormatting1", TKind::Command, "RemoveFormat", 0 },
        { "InsertabreakBRbeforetheselection1", TKind::Paste, "<br>", 1 },
        { "Insertacomment1", TKind::Comment, "", 1 },
        { "InsertalineofHTMLbefore1", TKind::Paste, "", 1 },
        { "InsertalineofHTMLafter1", TKind::Paste, "", 2 },
        { "Replaceselectionwithtext1", TKind::Paste, "", 3 },
        // Not editing items: the menu's other commands serve them.
        { "HighlightSelected1", TKind::None, "", 0 },
        { "CopyPerContext", TKind::None, "", 0 },
        { "", TKind::None, "", 0 },
    };
    for (const Case &c : cases) {
        const TItemEdit e = ForItem(QString::fromLatin1(c.item));
        EXPECT_EQ(e.kind, c.kind) << c.item;
        EXPECT_EQ(e.value, QString::fromLatin1(c.value)) << c.item;
        // One column serves two fields: N241 compares its 6 with size, Insertacomment1 its 1 with
        // position. The field not compared goes unchecked.
        EXPECT_EQ(e.kind == TKind::FontSize ? e.size : e.position, c.number) << c.item;
    }
}

// The kind alone does not decide whether a box appears: the line break item is a Paste like three
// of the asking items, but its markup is fixed, so it must not ask.
TEST(SelectionEditItems, OnlyTheFourTypedItemsAskWithTheirBox)
{
    struct Case
    {
        const char *item;
        const char *caption;
        const char *label;
    };
    const Case cases[] = {
        { "Insertacomment1", "  Insert Comment", "Comment:" },
        { "Replaceselectionwithtext1", "  Replace with Text or HTML", "Text or HTML:" },
        { "InsertalineofHTMLbefore1", "  Insert Text or HTML", "Text or HTML:" },
        { "InsertalineofHTMLafter1", "  Insert Text or HTML", "Text or HTML:" },
        { "InsertabreakBRbeforetheselection1", "", "" },
        { "Yellow1", "", "" },
    };
    for (const Case &c : cases) {
        const TItemEdit e = ForItem(QString::fromLatin1(c.item));
        // An empty caption in the table doubles as the mark of an item that asks nothing.
        EXPECT_EQ(e.asksText(), *c.caption != 0) << c.item;
        EXPECT_EQ(e.caption, QString::fromLatin1(c.caption)) << c.item;
        EXPECT_EQ(e.label, QString::fromLatin1(c.label)) << c.item;
    }
}

TEST(SelectionEditText, TypedTextWithoutTagKeepsItsBlanksAndCommentsStayText)
{
    struct Case
    {
        QString typed;
        QString markup; // for the text-or-HTML items
        // Markup characters are escaped here, yet a tag in the typed text still decides the
        // blanks: "<b>bold</b> text" keeps its plain blank, while "two  words" gets two &nbsp;.
        // The ampersand of an added &nbsp; must not be escaped again.
        QString comment; // the comment's text inside its run
    };
    const Case cases[] = {
        { "two  words", "two&nbsp;&nbsp;words", "two&nbsp;&nbsp;words" },
        { "<b>bold</b> text", "<b>bold</b> text", "&lt;b&gt;bold&lt;/b&gt; text" },
        { "say \"hi\" & 'bye'", "say&nbsp;\"hi\"&nbsp;&&nbsp;'bye'",
          "say&nbsp;&quot;hi&quot;&nbsp;&amp;&nbsp;&#39;bye&#39;" },
        { "</script><script>x()</script>", "</script><script>x()</script>",
          "&lt;/script&gt;&lt;script&gt;x()&lt;/script&gt;" },
        { QStringLiteral("Grüße 東京"), QStringLiteral("Grüße&nbsp;東京"), QStringLiteral("Grüße&nbsp;東京") },
        { "", "", "" },
    };
    // The blank ending this run and the one opening the tail are part of the markup, so an empty
    // comment still yields a run holding two blanks.
    const QString head = QStringLiteral("<font color=\"Blue\"><span style=\"background-color: #FFFFFF; "
                                        "font-weight: bolder;\"> ");
    const QString tail = QStringLiteral(" </span></font>");
    for (const Case &c : cases) {
        EXPECT_EQ(MarkupFromTypedText(c.typed), c.markup) << qPrintable(c.typed);
        EXPECT_EQ(CommentMarkup(c.typed), head + c.comment + tail) << qPrintable(c.typed);
    }
}
