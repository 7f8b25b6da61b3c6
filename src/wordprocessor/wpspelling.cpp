// Spelling in the word processor: live marks under misspelt words, their suggestions in the
// editor's menu, and the spell button that walks from one misspelt word to the next.
#include "wordprocessormodule.h"

#include "foundation/controlhost.h"
#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "mainwindow/windowhost.h"
#include "wpspell.h"

#include <QAction>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

// Can be called again at will: the speller and the highlighter are made once, and later calls only
// attach the marks to the document the editor holds now.
void TWordProcessorModule::StartLiveSpelling()
{
    if (!RichViewEdit1)
        return;
    // The file name is fixed here, from the user name at the time the speller is made.
    if (!Speller)
        Speller = std::make_unique<TWPSpeller>(sUserDataDir + sUserName + QStringLiteral("_words.dic"));
    if (!SpellMarks) {
        SpellMarks = new TWPSpellHighlighter(RichViewEdit1->document(), *Speller);
        // The constructor made the document its parent. Under the editor instead, the highlighter
        // survives the replacement of that document.
        SpellMarks->setParent(RichViewEdit1);
    } else {
        SpellMarks->setDocument(RichViewEdit1->document());
    }
}

// Returns true only when entries were added. `wordCursor` must have the word selected, and `menu`
// must live until an entry is chosen, because it is the context of the handlers.
bool TWordProcessorModule::AddSpellingEntries(QMenu *menu, const QTextCursor &wordCursor)
{
    if (!Speller)
        return false;
    const QString word = wordCursor.selectedText();
    if (word.isEmpty() || Speller->Check(word))
        return false;
    const QStringList suggestions = Speller->Suggest(word);
    for (const QString &s : suggestions) {
        QAction *a = menu->addAction(s);
        QObject::connect(a, &QAction::triggered, menu, [this, wordCursor, s] {
            // The copied cursor still has the misspelt word selected, so inserting the suggestion
            // replaces it.
            QTextCursor c = wordCursor;
            c.insertText(s);
            RichViewEdit1->setTextCursor(c);
        });
    }
    if (suggestions.isEmpty())
        menu->addAction(QStringLiteral("(no suggestions)"))->setEnabled(false);
    menu->addSeparator();
    QObject::connect(menu->addAction(QStringLiteral("Ignore All")), &QAction::triggered, menu, [this, word] {
        Speller->IgnoreAll(word);
        // The word may stand in many places, so the whole document is marked afresh.
        SpellMarks->rehighlight();
    });
    QObject::connect(menu->addAction(QStringLiteral("Add to Dictionary")), &QAction::triggered, menu, [this, word] {
        Speller->AddWord(word);
        SpellMarks->rehighlight();
    });
    return true;
}

void TWordProcessorModule::btnSpellWPDocClick()
{
    if (!RichViewEdit1)
        return;
    StartLiveSpelling();
    if (!Speller->Load()) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\r") + Speller->LoadError(),
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    // The next misspelt word after the caret (or after the selection).
    QTextDocument *doc = RichViewEdit1->document();
    // Starting from the selection's end makes repeated clicks advance. With a word selected at 10
    // to 15, `from` is 15 and that word is skipped, since 10 + 5 <= 15; with the caret inside it
    // at 12 it is still checked.
    const int from = RichViewEdit1->textCursor().selectionEnd();
    for (QTextBlock b = doc->findBlock(from); b.isValid(); b = b.next()) {
        for (const auto &w : TWPSpellHighlighter::Words(b.text())) {
            // Words counts from the start of the paragraph, the cursor from the start of the
            // document.
            const int start = b.position() + w.first;
            if (start + w.second <= from || Speller->Check(b.text().mid(w.first, w.second)))
                continue;
            QTextCursor c(doc);
            c.setPosition(start);
            c.setPosition(start + w.second, QTextCursor::KeepAnchor);
            RichViewEdit1->setTextCursor(c);
            RichViewEdit1->ensureCursorVisible();
            QMenu menu(RichViewEdit1);
            AddSpellingEntries(&menu, c);
            const QRect r = RichViewEdit1->cursorRect(c);
            Window.WriteSupplementalModelessFlag(false);
            PopupMenuThroughSeam(&menu, RichViewEdit1->viewport()->mapToGlobal(r.bottomLeft()));
            Window.WriteSupplementalModelessFlag(true);
            // One word is handled per click; the next click goes on from the selection left here.
            return;
        }
    }
    SimpleCorvalInfoMessage(QStringLiteral("\r\rSpell check complete."), TfrmMessageDlg::Variant::MainWindow);
}
