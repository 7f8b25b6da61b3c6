#include "wordprocessormodule.h"

#include "biblioforms.h"
#include "dictionarymodule.h"
#include "wpdocfile.h"
#include "wpspell.h"

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <memory>

TWordProcessorModule::TWordProcessorModule(TWindowHost &window, TSlotTable &slotTable, TPrefsSnapshot &prf,
                                           TPrefStore &prefStore, TDictionaryModule &dictionary,
                                           TPeer<TLayoutPort> layout, TPeer<TMasterTimerPort> masterTimer)
    : Window(window)
    , Slots(slotTable)
    , Prf(prf)
    , PrefStore(prefStore)
    , Dictionary(dictionary)
    , Layout(std::move(layout))
    , MasterTimer(std::move(masterTimer))
{ }

TWordProcessorModule::~TWordProcessorModule()
{
    delete frmAddBiblioItem; // a window of its own
}

void TWordProcessorModule::SetSpellAndThesaurusDictionaryPaths()
{
    // The speller finds the system's dictionaries itself; the user's word list lies in the
    // user's data folder.
    bSpellPathsSet = true;
}

// --- Work the master timer's tick hands to this module.

void TWordProcessorModule::DoWPDoubleClickActionForSelection()
{
    // A double-clicked word opens the Word Tool on it.
    if (!RichViewEdit1 || !RichViewEdit1->textCursor().hasSelection())
        return;
    const QTextCursor selection = RichViewEdit1->textCursor();
    const QString word = selection.selectedText().trimmed();
    if (!word.isEmpty() && !word.contains(QChar::ObjectReplacementCharacter)) {
        Dictionary.ShowWordToolsAndDefFor(word, true);
        return;
    }
    // A double-clicked picture opens in the effects editor, which can put the edited picture back
    // in its place.
    if (selection.selectedText() != QString(QChar::ObjectReplacementCharacter) || !EditPictureInEffects)
        return;
    QTextCursor at(RichViewEdit1->document());
    at.setPosition(selection.selectionStart());
    at.setPosition(selection.selectionEnd(), QTextCursor::KeepAnchor);
    const QTextCharFormat format = at.charFormat(); // the picture's: the character before the end
    if (!format.isImageFormat())
        return;
    const QImage picture = WPDocFile::PictureOf(*RichViewEdit1->document(), format.toImageFormat().name());
    auto place = std::make_shared<QTextCursor>(at);
    QPointer<QTextEdit> editor(RichViewEdit1);
    EditPictureInEffects(picture, [this, editor, place](const QImage &edited) {
        return editor && editor == RichViewEdit1 && ReplacePictureAt(*place, edited);
    });
}

bool TWordProcessorModule::ReplacePictureAt(QTextCursor &at, const QImage &picture)
{
    if (!RichViewEdit1 || picture.isNull() || at.isNull() || at.document() != RichViewEdit1->document() ||
        at.selectedText() != QString(QChar::ObjectReplacementCharacter) || !at.charFormat().isImageFormat())
        return false;
    // The edited picture is kept in the document under a name of its own; the place keeps the
    // picture's alignment and selects the new picture, ready for the next update.
    static int replaced = 0;
    const QString name = QStringLiteral("wpimage:%1-fx%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(++replaced);
    RichViewEdit1->document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    QTextImageFormat f = at.charFormat().toImageFormat();
    f.setName(name);
    f.setWidth(picture.width());
    f.setHeight(picture.height());
    const int start = at.selectionStart();
    at.insertImage(f);
    at.setPosition(start);
    at.setPosition(start + 1, QTextCursor::KeepAnchor);
    return true;
}

bool TWordProcessorModule::WPEditorIsOpenAndFocused() const
{
    return RichViewEdit1 && RichViewEdit1->isVisible() && RichViewEdit1->hasFocus();
}

QString TWordProcessorModule::WordForLookUp()
{
    if (!WPEditorIsOpenAndFocused())
        return QString();
    QTextCursor cursor = RichViewEdit1->textCursor();
    if (!cursor.hasSelection()) {
        cursor.select(QTextCursor::WordUnderCursor);
        RichViewEdit1->setTextCursor(cursor);
    }
    // A picture among the words is no word.
    return cursor.selectedText().remove(QChar::ObjectReplacementCharacter).trimmed();
}

void TWordProcessorModule::OpenWPPageForPaste()
{
    if (!WPPageShowing(6))
        btnCorvalWPClick(nullptr);
    if (!bWPInitialized)
        DoCorvalWPInitialization();
}

void TWordProcessorModule::PasteClipboardIntoEditor()
{
    if (!RichViewEdit1)
        return;
    if (!bWPInitialized)
        DoCorvalWPInitialization();
    RichViewEdit1->paste();
}

namespace {

// A document that never loads a resource: markup from outside is read into it and cleaned there
// before any of it reaches the editor, whose document would load a named picture or style sheet
// from the local files.
class TInertDocument : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

bool webOrMailLink(const QString &href)
{
    const QString scheme = QUrl(href.trimmed()).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

void clearBackgroundPictures(QTextFrame *frame)
{
    QTextFrameFormat f = frame->frameFormat();
    if (f.hasProperty(QTextFormat::BackgroundImageUrl)) {
        f.clearProperty(QTextFormat::BackgroundImageUrl);
        frame->setFrameFormat(f);
    }
    if (auto *table = qobject_cast<QTextTable *>(frame))
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                QTextCharFormat cf = cell.format();
                if (cell.row() == r && cell.column() == c && cf.hasProperty(QTextFormat::BackgroundImageUrl)) {
                    cf.clearProperty(QTextFormat::BackgroundImageUrl);
                    cell.setFormat(cf);
                }
            }
    for (QTextFrame *child : frame->childFrames())
        clearBackgroundPictures(child);
}

// Takes out of `doc` what would reach outside it: pictures, background pictures and links that
// lead anywhere but to web pages and mail.
void stripOutsideReferences(QTextDocument &doc)
{
    clearBackgroundPictures(doc.rootFrame());
    struct TEdit
    {
        int from = 0;
        int length = 0;
        bool remove = false;
        QTextCharFormat format;
    };
    QList<TEdit> edits;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat bf = block.blockFormat();
        if (bf.hasProperty(QTextFormat::BackgroundImageUrl)) {
            bf.clearProperty(QTextFormat::BackgroundImageUrl);
            QTextCursor(block).setBlockFormat(bf);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat cf = fragment.charFormat();
            if (cf.isImageFormat()) {
                edits.append({ fragment.position(), fragment.length(), true, {} });
                continue;
            }
            bool changed = false;
            if (cf.hasProperty(QTextFormat::BackgroundImageUrl)) {
                cf.clearProperty(QTextFormat::BackgroundImageUrl);
                changed = true;
            }
            if ((cf.isAnchor() || cf.hasProperty(QTextFormat::AnchorHref)) && !webOrMailLink(cf.anchorHref())) {
                cf.setAnchor(false);
                cf.clearProperty(QTextFormat::AnchorHref);
                changed = true;
            }
            if (changed)
                edits.append({ fragment.position(), fragment.length(), false, cf });
        }
    }
    // From the end, so that the positions before stay where they are.
    for (auto e = edits.crbegin(); e != edits.crend(); ++e) {
        QTextCursor cursor(&doc);
        cursor.setPosition(e->from);
        cursor.setPosition(e->from + e->length, QTextCursor::KeepAnchor);
        if (e->remove)
            cursor.removeSelectedText();
        else
            cursor.setCharFormat(e->format);
    }
}

} // namespace

bool TWordProcessorModule::PasteSelectionIntoEditor(const QString &html, const QString &text)
{
    BuildPage();
    if (!RichViewEdit1 || (html.trimmed().isEmpty() && text.isEmpty()))
        return false;
    if (!bWPInitialized)
        DoCorvalWPInitialization();
    QTextCursor caret = RichViewEdit1->textCursor();
    if (html.trimmed().isEmpty()) {
        caret.insertText(text);
    } else {
        TInertDocument page;
        page.setHtml(html);
        stripOutsideReferences(page);
        caret.insertFragment(QTextDocumentFragment(&page));
    }
    RichViewEdit1->setTextCursor(caret);
    return true;
}

bool TWordProcessorModule::SaveModifiedDocumentBeforeClose()
{
    if (!bWPInitialized || WPDocStatusText() != QLatin1String("Modified"))
        return true;
    return AskToSaveModifiedWPDocument();
}

void TWordProcessorModule::SaveOpenDocumentForSessionEnd()
{
    // No one is there to answer: a document with a file of its own is saved to it, a new one
    // (or one whose RTF file the user has not agreed to write over) into the next autosave
    // file, where the lifesaver offers it at the next start.
    if (!bWPInitialized || !RichViewEdit1 || !RichViewEdit1->document()->isModified())
        return;
    if (bDocumentIsNew || !sRtfSourceUnconfirmed.isEmpty() ||
        !WPDocFile::Save(*RichViewEdit1->document(), sCurrentWPDocFile, WPDocFile::FormatForPath(sCurrentWPDocFile),
                         nullptr))
        AutosaveWPDocumentToNextBackup();
}

void TWordProcessorModule::ReleaseSpellCheckerDictionaries()
{
    // The marks stay until the text changes; the dictionary is loaded again when needed.
    if (Speller)
        Speller->Release();
}

// --- The editor and bibliography commands the keyboard shortcuts run, not built yet.

void TWordProcessorModule::ExecuteAction(TWPAction action)
{
    switch (action) {
    case TWPAction::Undo:
        if (RichViewEdit1)
            RichViewEdit1->undo();
        break;
    case TWPAction::SelectAll:
        if (RichViewEdit1)
            RichViewEdit1->selectAll();
        break;
    case TWPAction::FontBold:
        if (RichViewEdit1)
            RichViewEdit1->setFontWeight(RichViewEdit1->fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
        break;
    case TWPAction::FontItalic:
        if (RichViewEdit1)
            RichViewEdit1->setFontItalic(!RichViewEdit1->fontItalic());
        break;
    case TWPAction::FontUnderline:
        if (RichViewEdit1)
            RichViewEdit1->setFontUnderline(!RichViewEdit1->fontUnderline());
        break;
    case TWPAction::Find:
        if (RichViewEdit1)
            FindText(false);
        break;
    case TWPAction::Print:
        if (RichViewEdit1)
            PrintDocument();
        break;
    case TWPAction::Save:
        SaveDocument();
        break;
    case TWPAction::Open:
        OpenDialogClick();
        break;
    }
}
