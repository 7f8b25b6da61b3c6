// The word processor's page: the editor, its document life cycle (new, open, save, save as),
// the recent documents, the autosave and its recovery, the preset layouts and the word count.
#include "wordprocessormodule.h"

#include "foundation/controlhost.h"
#include "foundation/layoutport.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "foundation/startupglobals.h"
#include "mainwindow/windowhost.h"
#include "platform/filedialogs.h"
#include "platform/outsidetext.h"
#include "wpdocfile.h"
#include "wpdocread.h"
#include "wpflowlayout.h"
#include "wprtf.h"
#include "wpruler.h"
#include "wprules.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFrame>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Marks a document that has never had a name: SaveDocumentAs recognises this file name and
// proposes one made from the text instead.
const QString kUntitled = QStringLiteral("untitled.cwp");
const QString kModified = QStringLiteral("Modified");
// Serves as a state as well as a text: ClearRecentListClick does nothing while the menu item shows
// it.
const QString kRecentEmpty = QStringLiteral("(recent document list is empty)");
const QString kClearRecent = QStringLiteral("Clear the recent documents list");
const QString kRecoverPrefix = QStringLiteral("Recover document - autosaved on ");
const QString kFilters = QStringLiteral("CorvalWP Files (*.cwp);;Rich Text Format (*.rtf);;Text Files (*.txt);;"
                                        "Word 97-2003 Documents (*.doc);;All Files (*)");
// Word documents are only read.
const QString kSaveFilters =
    QStringLiteral("CorvalWP Files (*.cwp);;Rich Text Format (*.rtf);;Text Files (*.txt);;All Files (*)");
constexpr auto kMainBox = TfrmMessageDlg::Variant::MainWindow;

// File names are appended directly to the result, so it has to end in a separator. The home folder
// gets one here; sWPDocsDir must bring its own.
QString docsDir()
{
    return sWPDocsDir.isEmpty() ? QDir::homePath() + QLatin1Char('/') : sWPDocsDir;
}

QToolButton *toolButton(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// The document's pages as the printer would lay them out (at least one).
int pageCount(QTextDocument &doc)
{
    return std::max(1, doc.pageCount());
}

// A double-click in the editor: the master timer runs the double-click action a little later,
// after the editor has selected the word.
class TDoubleClickWatch : public QObject
{
public:
    TDoubleClickWatch(QObject *parent, std::function<void()> onDoubleClick)
        : QObject(parent)
        , m_onDoubleClick(std::move(onDoubleClick))
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            m_onDoubleClick();
        // The event is passed on, not consumed, so the editor still selects the word under the
        // pointer.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onDoubleClick;
};

} // namespace

// Only records where the page will live; the controls are made later by BuildPage, which does
// nothing until a page has been placed. The notifier slot is an address that BuildPage writes to,
// so it must stay valid until then.
void TWordProcessorModule::PlacePage(TPageControl *tools, TTabSheet *page, QLabel **notifierSlot)
{
    pcPowerTools = tools;
    tsCorvalWP = page;
    lblWPNotifierSlot = notifierSlot;
}

// Builds the controls once; later calls return at the first test, so other methods may call it
// freely before they use the editor.
void TWordProcessorModule::BuildPage()
{
    if (PageBuilt() || !tsCorvalWP)
        return;
    TTabSheet *page = tsCorvalWP;
    iWPDefaultDocStyle = Prf.intValue(QStringLiteral("WPUlayPrfMgn"));
    // The stored preset may be missing or out of range. Index 0 is the entry that applies no
    // formatting, so a new document starts from 1 to 5, and a stored 0 or 9 becomes 1.
    if (iWPDefaultDocStyle < 1 || iWPDefaultDocStyle > 5)
        iWPDefaultDocStyle = 1;

    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(4, 24, 4, 4);
    pnlCorvalWPtsBack = new QWidget(page);
    pnlCorvalWPtsBack->setObjectName(QStringLiteral("pnlCorvalWPtsBack"));
    outer->addWidget(pnlCorvalWPtsBack);
    auto *v = new QVBoxLayout(pnlCorvalWPtsBack);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    // The editor reads no picture a document or a paste names by a path or an address.
    RichViewEdit1 = new TOutsideTextEdit(pnlCorvalWPtsBack);
    RichViewEdit1->setObjectName(QStringLiteral("RichViewEdit1"));
    RichViewEdit1->setAcceptRichText(true);

    // The main tool bar.
    auto *bar = new QWidget(pnlCorvalWPtsBack);
    bar->setObjectName(QStringLiteral("ToolBarWPDoc1"));
    ToolBarWPDoc1 = bar;
    auto *h = new TWPFlowLayout(bar);
    btnNewWPDoc = toolButton(bar, "btnNewWPDoc", QStringLiteral("&New"), QStringLiteral("New blank document"));
    btnOpenWPDoc = toolButton(bar, "btnOpenWPDoc", QStringLiteral("Open"),
                              QStringLiteral("Open a document... / Click drop-down for recent documents"));
    btnSaveWPDoc = toolButton(bar, "btnSaveWPDoc", QStringLiteral("Save"), QStringLiteral("Save document"));
    btnSaveAsWPDoc = toolButton(bar, "btnSaveAsWPDoc", QStringLiteral("Save As"),
                                QStringLiteral("Save document as (also export to other formats)..."));
    btnLifesaver = toolButton(bar, "btnLifesaver", QStringLiteral("Lifesaver"),
                              QStringLiteral("Recover an autosaved copy of your document"));
    for (QToolButton *b : { btnNewWPDoc, btnOpenWPDoc, btnSaveWPDoc, btnSaveAsWPDoc, btnLifesaver })
        h->addWidget(b);
    BuildFormattingBar(pnlCorvalWPtsBack, bar, h);
    h->addGap(16);
    btnWordCount = new QPushButton(QStringLiteral(" Word Count... "), bar);
    btnWordCount->setObjectName(QStringLiteral("btnWordCount"));
    h->addWidget(btnWordCount);
    v->addWidget(bar);
    v->addWidget(ToolBarWPDoc2);

    // The strip under the tool bars: document name, notices, status and presets.
    auto *strip = new QWidget(pnlCorvalWPtsBack);
    strip->setObjectName(QStringLiteral("pnlWPDocSeparator1"));
    auto *s = new QHBoxLayout(strip);
    s->setContentsMargins(2, 0, 2, 0);
    lblWPDocName1 = new QLabel(QStringLiteral("document filename"), strip);
    lblWPDocName1->setObjectName(QStringLiteral("lblWPDocName1"));
    lblWPDocName1->setTextFormat(Qt::PlainText); // a file's name, whatever it looks like
    lblWPNotifier = new QLabel(QStringLiteral("Autosaving..."), strip);
    lblWPNotifier->setObjectName(QStringLiteral("lblWPNotifier"));
    lblWPNotifier->hide();
    lblWPDocStatus = new QLabel(strip);
    lblWPDocStatus->setObjectName(QStringLiteral("lblWPDocStatus"));
    comboWPDocStyle = new QComboBox(strip);
    comboWPDocStyle->setObjectName(QStringLiteral("comboWPDocStyle"));
    comboWPDocStyle->setToolTip(QStringLiteral("Format the document with standard style presets"));
    // One entry per preset in the same order, because comboWPDocStyleChange uses the combo's index
    // directly as an index into Presets().
    for (const WPRules::TPreset &p : WPRules::Presets())
        comboWPDocStyle->addItem(QString::fromUtf8(p.text));
    s->addWidget(lblWPDocName1, 1);
    s->addWidget(lblWPNotifier);
    s->addWidget(lblWPDocStatus);
    s->addWidget(comboWPDocStyle);
    v->addWidget(strip);

    // The document: the ruler over the editor, the margin strip on the right.
    pnlDocBackBehind = new QWidget(pnlCorvalWPtsBack);
    pnlDocBackBehind->setObjectName(QStringLiteral("pnlDocBackBehind"));
    auto *behind = new QHBoxLayout(pnlDocBackBehind);
    behind->setContentsMargins(0, 0, 0, 0);
    pnlDocAndRulerBackInFront = new QWidget(pnlDocBackBehind);
    pnlDocAndRulerBackInFront->setObjectName(QStringLiteral("pnlDocAndRulerBackInFront"));
    auto *front = new QVBoxLayout(pnlDocAndRulerBackInFront);
    front->setContentsMargins(0, 0, 0, 0);
    front->setSpacing(1);
    RVRuler1 = new TWPRuler(pnlDocAndRulerBackInFront);
    // The ruler starts hidden to match the " Show Ruler " text the button is built with. Changing
    // one without the other would make the first click do the opposite of what it says.
    RVRuler1->hide();
    front->addWidget(RVRuler1);
    // The editor was created on the outer panel, before the panel it belongs in existed; here it
    // moves under the ruler and takes all the spare height.
    RichViewEdit1->setParent(pnlDocAndRulerBackInFront);
    front->addWidget(RichViewEdit1, 1);
    RVRuler1->FollowPage(RichViewEdit1->viewport());
    behind->addWidget(pnlDocAndRulerBackInFront, 1);
    BuildMarginStrip(pnlDocBackBehind);
    v->addWidget(pnlDocBackBehind, 1);

    // The recent documents under the Open button's drop-down.
    popupRecentDocs = new QMenu(btnOpenWPDoc);
    popupRecentDocs->setObjectName(QStringLiteral("popupRecentDocs"));
    // The twelve items are made once and reused: popupRecentDocsPopup only sets their texts and
    // shows as many as the list needs. Its loop has the same limit of 12.
    for (int i = 0; i < 12; ++i) {
        QAction *a = popupRecentDocs->addAction(QStringLiteral("recent"));
        a->setObjectName(QStringLiteral("RecentItem%1").arg(i + 1));
        a->setVisible(false);
        // The text is read at the moment of the click, since the item is given a different path
        // each time the menu opens. The text is the path itself, so shortening it for display
        // would change which file opens.
        QObject::connect(a, &QAction::triggered, btnOpenWPDoc, [this, a] { RecentItemClick(a->text()); });
        RecentItems[size_t(i)] = a;
    }
    popupRecentDocs->addSeparator();
    mitemClearRecentDocs = popupRecentDocs->addAction(kClearRecent);
    mitemClearRecentDocs->setObjectName(QStringLiteral("mitemClearRecentDocs"));
    QObject::connect(mitemClearRecentDocs, &QAction::triggered, btnOpenWPDoc, [this] { ClearRecentListClick(); });
    QObject::connect(popupRecentDocs, &QMenu::aboutToShow, btnOpenWPDoc, [this] { popupRecentDocsPopup(); });
    btnOpenWPDoc->setMenu(popupRecentDocs);
    // The button has two parts: a click on its face opens the file dialog, and its arrow opens the
    // recent documents.
    btnOpenWPDoc->setPopupMode(QToolButton::MenuButtonPopup);

    // The autosaved copies under the lifesaver.
    popupRecoverAutosavedDoc = new QMenu(btnLifesaver);
    popupRecoverAutosavedDoc->setObjectName(QStringLiteral("popupRecoverAutosavedDoc"));
    for (int i = 0; i < 3; ++i) {
        QAction *a = popupRecoverAutosavedDoc->addAction(QString());
        a->setObjectName(i == 0 ? QStringLiteral("ASDoc1") : QStringLiteral("AsDoc%1").arg(i + 1));
        a->setVisible(false);
        // Items are numbered from 1 for ASDocClick, so the item at index 0 passes 1 and the one at
        // index 2 passes 3.
        QObject::connect(a, &QAction::triggered, btnLifesaver, [this, i] { ASDocClick(i + 1); });
        ASDocs[size_t(i)] = a;
    }
    mitNoASDocsAvail = popupRecoverAutosavedDoc->addAction(QStringLiteral("(no autosaved documents available)"));
    mitNoASDocsAvail->setObjectName(QStringLiteral("mitNoASDocsAvail"));
    mitNoASDocsAvail->setVisible(false);
    // Choosing the note closes the menu, as "Close this menu" does.
    QObject::connect(mitNoASDocsAvail, &QAction::triggered, popupRecoverAutosavedDoc,
                     [this] { popupRecoverAutosavedDoc->close(); });
    popupRecoverAutosavedDoc->addSeparator();
    popupRecoverAutosavedDoc->addAction(QStringLiteral("Close this menu"));

    QObject::connect(btnNewWPDoc, &QToolButton::clicked, btnNewWPDoc, [this] { btnNewWPDocSimpleClick(btnNewWPDoc); });
    QObject::connect(btnOpenWPDoc, &QToolButton::clicked, btnOpenWPDoc, [this] { OpenDialogClick(); });
    QObject::connect(btnSaveWPDoc, &QToolButton::clicked, btnSaveWPDoc, [this] { SaveDocument(); });
    QObject::connect(btnSaveAsWPDoc, &QToolButton::clicked, btnSaveAsWPDoc, [this] { SaveDocumentAs(); });
    QObject::connect(btnLifesaver, &QToolButton::clicked, btnLifesaver, [this] { btnLifesaverClick(); });
    QObject::connect(btnWordCount, &QPushButton::clicked, btnWordCount, [this] { btnWordCountClick(); });
    // QComboBox::activated comes only from a choice by the user. The setCurrentIndex calls
    // elsewhere in this class therefore never reformat the document; the code that wants a preset
    // applied calls the method itself with false.
    QObject::connect(comboWPDocStyle, &QComboBox::activated, comboWPDocStyle, [this] { comboWPDocStyleChange(true); });
    QObject::connect(RichViewEdit1, &QTextEdit::textChanged, RichViewEdit1, [this] { RichViewEdit1Change(); });
    // Mouse events of a QTextEdit arrive at its viewport, so the filter is installed there and not
    // on the editor. The editor owns the filter object.
    RichViewEdit1->viewport()->installEventFilter(new TDoubleClickWatch(RichViewEdit1, [this] {
        if (MasterTimer)
            MasterTimer->Arm(&TCountdowns::iWPDblClickTicksLeft, 25);
    }));
    WatchEditorDrops();
    WatchEditorLinks();

    // The reduced bar, under the two full bars in its place; its buttons copy theirs.
    BuildReducedBar(v, v->indexOf(ToolBarWPDoc2) + 1);
    // The buttons are given by object name, so a name set above, such as btnNewWPDoc, has to be
    // changed in this list as well.
    WatchDialogButtons(pnlCorvalWPtsBack,
                       { QStringLiteral("btnFontColorWPDoc"), QStringLiteral("btnFontBackColorWPDoc"),
                         QStringLiteral("btnFontsWPDoc"), QStringLiteral("btnFontsAdvancedWPDoc"),
                         QStringLiteral("btnBulletsAndNumberingWPDoc"), QStringLiteral("btnObjectPropertiesWPDoc"),
                         QStringLiteral("btnNewWPDoc"), QStringLiteral("btnPageBackgroundWPDoc"),
                         QStringLiteral("btnFindTextWPDoc"), QStringLiteral("btnFindNextWPDoc"),
                         QStringLiteral("btnReplaceWPDoc"), QStringLiteral("btnInsertHyperlinkWPDoc"),
                         QStringLiteral("btnInsertTableWPDoc"), QStringLiteral("btnPasteSpecialWPDoc"),
                         QStringLiteral("btnParagraphPropertiesWPDoc"), QStringLiteral("btnParaBordersAndBGroundWPDoc"),
                         QStringLiteral("btnParaColorWPDoc"), QStringLiteral("btnInsertSpecialCharWPDoc"),
                         QStringLiteral("btnNewWPDocSimple"), QStringLiteral("btnFindTextWPDocSimple"),
                         QStringLiteral("btnFindNextWPDocSimple"), QStringLiteral("btnFontsWPDocSimple"),
                         QStringLiteral("btnFontColorWPDocSimple"), QStringLiteral("btnParagraphPropertiesWPDocSimple") });
    // Hands the label to the holder that PlacePage named, now that the label exists.
    if (lblWPNotifierSlot)
        *lblWPNotifierSlot = lblWPNotifier;
}

// --- The page.

void TWordProcessorModule::btnCorvalWPClick(QObject *)
{
    // The button works as a three-way switch. A closed panel opens on this page, a panel on
    // another page changes to this one, and a panel already on this page closes, unless the
    // workspace is maximised.
    if (bStartingUp || !pcPowerTools || !Layout)
        return;
    BuildPage();
    // A closed panel is one squeezed to a height of 1 or less, as the last branch below leaves it,
    // or one that is not visible at all.
    if (pcPowerTools->height() <= 1 || !pcPowerTools->isVisible()) {
        Layout->ShowPowerToolsPage(tsCorvalWP);
        Layout->ResizeObjsForPowerToolsPnlSizeChangeTo(462, false, nullptr, true);
        if (RichViewEdit1->isVisible())
            RichViewEdit1->setFocus();
    } else if (pcPowerTools->ActivePage() != tsCorvalWP) {
        Layout->ShowPowerToolsPage(tsCorvalWP);
    } else if (!Layout->MaxWorkspaceOn()) {
        Layout->ResizeObjsForPowerToolsPnlSizeChangeTo(1, false, nullptr, false);
    }
    if (!bWPInitialized)
        DoCorvalWPInitialization();
}

// Gives the editor its first blank document. The flag is set before the reset, so code reached
// from the reset that tests it does not begin a second initialisation.
void TWordProcessorModule::DoCorvalWPInitialization()
{
    BuildPage();
    if (!RichViewEdit1)
        return;
    bWPInitialized = true;
    ResetToNewWPDocumentWithoutSave();
}

bool TWordProcessorModule::WPPageShowing(int minHeight)
{
    return Layout && Layout->IsPowerToolsPageShowingFunc(QStringLiteral("tsCorvalWP"), minHeight);
}

void TWordProcessorModule::FitWPToolBars()
{
    // The tool bars, the reduced one among them, sit in layouts that give each the page's
    // width; the first showing of the page sets the word processor up.
    if (!bWPInitialized)
        DoCorvalWPInitialization();
    SizeWPDocAndRulerPanels();
}

void TWordProcessorModule::SizeWPDocAndRulerPanels()
{
    // The document area starts under the tool bars that show: the reduced bar, or the two full
    // bars (hidden bars take no room in the page's rows).
    if (pnlCorvalWPtsBack && pnlCorvalWPtsBack->layout())
        pnlCorvalWPtsBack->layout()->activate();
}

void TWordProcessorModule::FocusEditor()
{
    if (!bWPInitialized)
        DoCorvalWPInitialization();
    if (RichViewEdit1 && RichViewEdit1->isVisible())
        RichViewEdit1->setFocus();
}

bool TWordProcessorModule::TheWPDocumentContainsActualStuff()
{
    return RichViewEdit1 && WPRules::DocumentContainsActualStuff(*RichViewEdit1->document());
}

// Counts text fragments per paragraph, with at least one for each. An empty paragraph followed by
// one with plain, bold and plain text gives 1 + 3 = 4.
int TWordProcessorModule::WPDocumentItemCount()
{
    if (!RichViewEdit1)
        return 0;
    // Runs of text in one format, pictures and empty lines, as the editor holds them.
    int items = 0;
    for (QTextBlock b = RichViewEdit1->document()->begin(); b.isValid(); b = b.next()) {
        int inBlock = 0;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            ++inBlock;
        items += std::max(1, inBlock);
    }
    return items;
}

QString TWordProcessorModule::WPDocStatusText()
{
    return lblWPDocStatus ? lblWPDocStatus->text() : QString();
}

bool TWordProcessorModule::EditorHasSelection()
{
    return RichViewEdit1 && RichViewEdit1->textCursor().hasSelection();
}

// --- Documents.

void TWordProcessorModule::ReplaceDocument(QTextDocument *doc)
{
    // A QPointer, because setDocument deletes the previous document itself when the editor is its
    // parent. The pointer is then null, and the deleteLater below is skipped instead of touching a
    // dead object.
    QPointer<QTextDocument> old = RichViewEdit1->document();
    // The editor becomes the owner, which is why callers pass a document they have released.
    doc->setParent(RichViewEdit1);
    RichViewEdit1->setDocument(doc);
    ApplyRevealCodes(*doc, bShowSpecialCharacters); // the editor's choice, whatever the document
    StartLiveSpelling();
    // The ruler, the edits and the sliders show the document's own margins.
    bTakeMarginsFromDocument = true;
    RVRuler1MarginChanged();
    if (old && old != doc)
        old->deleteLater();
}

// Records which file the editor's document belongs to and marks it unmodified. It also clears the
// status and the RTF notes, so callers that want a modified document or an RTF warning must set
// those afterwards.
void TWordProcessorModule::DocumentFileChanged(const QString &fileName, bool isNew)
{
    sCurrentWPDocFile = fileName;
    bDocumentIsNew = isNew;
    const QString name = QFileInfo(fileName).fileName();
    if (isNew) {
        // A new document shows its proposed name with a star, as in "untitled.cwp (*)". A document
        // with a file shows a shortened name, and its full path in the tip.
        lblWPDocName1->setText(name + QStringLiteral(" (*)"));
        lblWPDocName1->setToolTip(OutsideText::PlainTip(name + QStringLiteral(" (*)")));
    } else {
        lblWPDocName1->setText(WPRules::ShortenDocLabel(name));
        lblWPDocName1->setToolTip(OutsideText::PlainTip(fileName));
    }
    RichViewEdit1->document()->setModified(false);
    lblWPDocStatus->clear();
    sRtfSourceUnconfirmed.clear();
    sRtfSourceNotKept.clear();
}

// Both ways of saving ask this before writing. It returns true when the path is not the RTF file
// the document was read from, or when the user agrees; false means that nothing may be written.
bool TWordProcessorModule::MaySaveOverRtfSource(const QString &path)
{
    // Both paths are made absolute before they are compared, so a relative and a full spelling of
    // the same file match.
    if (sRtfSourceUnconfirmed.isEmpty() ||
        QFileInfo(path).absoluteFilePath() != QFileInfo(sRtfSourceUnconfirmed).absoluteFilePath())
        return true;
    const QString name = QFileInfo(path).fileName();
    // A file that holds things the reader left out names them: a save over it loses them.
    const QString loses = sRtfSourceNotKept.isEmpty()
        ? QStringLiteral("\r\rThis document was read from the RTF file '") + name +
            QStringLiteral("'. The word processor keeps only the formatting it can read: saving over "
                           "the file loses the rest of its formatting.")
        : QStringLiteral("\r\r'") + name +
            QStringLiteral("' was made by another program and holds things the word processor cannot keep: ") +
            sRtfSourceNotKept.join(QStringLiteral(", ")) + QStringLiteral(". Saving over the file loses them.");
    if (MessageDlgCorval(QStringLiteral("Confirm Save Over RTF File"),
                         loses + QStringLiteral("\r\rSave over '") + name +
                             QStringLiteral("' all the same?\r\r(No saves nothing: Save As keeps the file as "
                                            "it is and puts the document beside it.)"),
                         kGlyphQuestion, kButtonsYesNo, 0, kMainBox) != kResultYes)
        return false;
    // Asked once: the file holds what the word processor writes from now on.
    sRtfSourceUnconfirmed.clear();
    sRtfSourceNotKept.clear();
    return true;
}

void TWordProcessorModule::ResetToNewWPDocumentWithoutSave()
{
    // The preset comes after ReplaceDocument, since it formats the document that is in the editor.
    // DocumentFileChanged comes after the preset, so the formatting, or the letter text of preset
    // 5, does not leave the new document marked as modified.
    auto *doc = new TOutsideTextDocument;
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(12);
    doc->setDefaultFont(font);
    ReplaceDocument(doc);
    comboWPDocStyle->setCurrentIndex(iWPDefaultDocStyle);
    comboWPDocStyleChange(false);
    DocumentFileChanged(docsDir() + kUntitled, true);
    if (RichViewEdit1->isVisible())
        RichViewEdit1->setFocus();
}

// Returns true when the caller may discard the current document: it is unmodified, it has been
// saved, or the user answered No. Cancel gives false.
bool TWordProcessorModule::AskToSaveModifiedWPDocument()
{
    if (!RichViewEdit1 || !RichViewEdit1->document()->isModified())
        return true;
    const int answer = MessageDlgCorval(QStringLiteral("Confirm Save Changes"),
                                        QStringLiteral("\rSave changes to current document '") +
                                            QFileInfo(sCurrentWPDocFile).fileName() + QStringLiteral("'?") +
                                            QStringLiteral("\r\r") + QStringLiteral("(document was modified)"),
                                        kGlyphQuestion, kButtonsYesNoCancel, 0, kMainBox);
    if (answer == kResultYes) {
        // A save that fails or is cancelled keeps the document: the caller stops.
        if (!SaveDocument())
            return false;
        lblWPDocStatus->clear();
        return true;
    }
    return answer == kResultNo;
}

bool TWordProcessorModule::MayCloseDocument()
{
    return AskToSaveModifiedWPDocument();
}

void TWordProcessorModule::btnNewWPDocSimpleClick(QObject *)
{
    if (!bWPInitialized)
        DoCorvalWPInitialization();
    bNewDocRefused = !MayCloseDocument();
    if (!bNewDocRefused)
        ResetToNewWPDocumentWithoutSave();
    bNewDocRefused = false;
}

void TWordProcessorModule::OpenDialogClick()
{
    // Initialisation has to come first, since it puts a blank document in the editor; done later,
    // it would replace what was opened.
    if (!bWPInitialized)
        DoCorvalWPInitialization();
    // The question comes before the file dialog, so a user who cancels it is not asked for a file
    // first.
    if (!MayCloseDocument())
        return;
    // The flag is lowered for as long as the dialog runs and raised again right after it, before
    // any early return. SaveDocumentAs and btnLifesaverClick keep the same pairing.
    Window.WriteSupplementalModelessFlag(false);
    const QString path = FileDialogs::openFileName(&Window.Window(), QStringLiteral("Open"), docsDir(), kFilters);
    Window.WriteSupplementalModelessFlag(true);
    if (!path.isEmpty())
        OpenDocumentFile(path, int(WPDocFile::FormatForPath(path)));
}

// Opens a file in place of the current document without asking about unsaved changes; the menu and
// dialog handlers here call MayCloseDocument first. Returns false, with the old document still in
// the editor, when the file cannot be read.
bool TWordProcessorModule::OpenDocumentFile(const QString &fileName, int format)
{
    BuildPage();
    if (!RichViewEdit1)
        return false;
    if (!bWPInitialized)
        DoCorvalWPInitialization();
    if (format == int(WPDocFile::TFormat::Doc) && !WPDocFile::DocConverterAvailable()) {
        SimpleCorvalInfoMessage(
            QStringLiteral("\r\rDocument converter not found for *.doc file (attempting text import)"), kMainBox);
        format = int(WPDocFile::TFormat::Text);
    }
    // The file is read into a document of its own: a file that fails, or a read the user
    // cancels, leaves the editor's document as it was.
    QString error;
    std::unique_ptr<QTextDocument> doc = ReadDocumentFile(fileName, format, &error);
    if (!doc) {
        // No document and no error text means that the user cancelled the read, so no message is
        // shown.
        if (!error.isEmpty())
            SimpleCorvalWarningMessage(QStringLiteral("\r\rThe document could not be opened:\r") + fileName +
                                           QStringLiteral("\r\r") + error,
                                       kMainBox);
        return false;
    }
    // Collected while this method still owns the document, and shown only at the end, when the new
    // document is in place.
    const QStringList notKept =
        WPDocFile::TFormat(format) == WPDocFile::TFormat::Rtf ? RtfNotKept(*doc) : QStringList();
    ReplaceDocument(doc.release());
    // The list gets the file that was really opened. For a Word document that is the .doc itself,
    // not the .cwp name derived from it below.
    AddFilenameToRecentList(fileName);
    // An opened document keeps its own formatting, so the combo goes to the entry that stands for
    // no preset.
    comboWPDocStyle->setCurrentIndex(0);
    // This tests the path and not the format variable, which may have been changed to Text above
    // when there is no converter. For example, report.doc becomes the new document report.cwp in
    // the same folder, and the first save goes through SaveDocumentAs.
    if (WPDocFile::FormatForPath(fileName) == WPDocFile::TFormat::Doc) {
        // A Word document's text comes in as a new document named after it: a save never
        // writes over the Word file.
        const QFileInfo info(fileName);
        DocumentFileChanged(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".cwp"),
                            true);
    } else {
        DocumentFileChanged(fileName, false);
        if (WPDocFile::TFormat(format) == WPDocFile::TFormat::Rtf) {
            // Set after DocumentFileChanged, which clears both fields. From here on, the first
            // save to this path goes through the question in MaySaveOverRtfSource.
            sRtfSourceUnconfirmed = fileName;
            sRtfSourceNotKept = notKept;
        }
    }
    // Said once, on opening: what the document holds that the editor does not show.
    if (!notKept.isEmpty())
        SimpleCorvalInfoMessage(QStringLiteral("\r\r'") + QFileInfo(fileName).fileName() +
                                    QStringLiteral("' was made by another program and holds things the word "
                                                   "processor cannot keep: ") +
                                    notKept.join(QStringLiteral(", ")) +
                                    QStringLiteral(".\r\rThe document shows the rest. A save over the file would "
                                                   "lose them: the word processor asks before it writes over it."),
                                kMainBox);
    return true;
}

// Reads a file into a document that the caller owns, or returns null. The error pointer is written
// without a test, so it must not be null.
std::unique_ptr<QTextDocument> TWordProcessorModule::ReadDocumentFile(const QString &path, int format, QString *error)
{
    // One read at a time: a second one (a start handing a document over) while the first runs
    // is refused.
    if (bReadingDocument) {
        *error = QStringLiteral("Another document is being opened.");
        return nullptr;
    }
    // The flag covers exactly the time of the read; while it is set, a call arriving from
    // elsewhere gets the refusal above.
    bReadingDocument = true;
    TDocRead read = ReadDocumentWithProgress(&Window.Window(), path, WPDocFile::TFormat(format),
                                             RichViewEdit1->document()->defaultFont());
    bReadingDocument = false;
    *error = read.error;
    return std::move(read.doc);
}

bool TWordProcessorModule::SaveDocument()
{
    if (!RichViewEdit1)
        return false;
    // A new document has only a proposed name, never confirmed by the user, so a plain save turns
    // into Save As.
    if (bDocumentIsNew)
        return SaveDocumentAs();
    if (!MaySaveOverRtfSource(sCurrentWPDocFile))
        return false;
    // The extension alone decides the format, so a document opened from an .rtf file is written
    // back as RTF.
    const WPDocFile::TFormat format = WPDocFile::FormatForPath(sCurrentWPDocFile);
    QString error;
    if (!WPDocFile::Save(*RichViewEdit1->document(), sCurrentWPDocFile, format, &error)) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rThe document was not saved:\r") + sCurrentWPDocFile +
                                       QStringLiteral("\r\r") + error,
                                   kMainBox);
        return false;
    }
    // Reached only after a successful write. A failed save returns earlier and leaves the document
    // marked as modified, so the question about unsaved changes still comes.
    RichViewEdit1->document()->setModified(false);
    lblWPDocStatus->clear();
    AddFilenameToRecentList(sCurrentWPDocFile);
    return true;
}

// Asks for a name, writes the file and makes it the current document. Every return before the
// write leaves the current name and the modified state as they were, so a cancelled Save As
// changes neither.
bool TWordProcessorModule::SaveDocumentAs()
{
    if (!RichViewEdit1)
        return false;
    QString proposal = sCurrentWPDocFile;
    // Only the untitled name is replaced by a proposal from the first line of text. A recovered
    // document also carries that name; one that came from report.doc keeps report.cwp.
    if (QFileInfo(sCurrentWPDocFile).fileName() == kUntitled)
        proposal = docsDir() + WPRules::ProposeDocumentName(WPRules::FirstTextLine(*RichViewEdit1->document()));
    // The folder is created before the dialog opens, so the dialog can start in it.
    QDir().mkpath(QFileInfo(proposal).absolutePath());
    Window.WriteSupplementalModelessFlag(false);
    const QString path = FileDialogs::saveFileName(&Window.Window(), QStringLiteral("Save Word Processor Document As"),
                                                   proposal, kSaveFilters, QStringLiteral("cwp"));
    Window.WriteSupplementalModelessFlag(true);
    if (path.isEmpty())
        return false;
    const WPDocFile::TFormat format = WPDocFile::FormatForPath(path);
    if (format == WPDocFile::TFormat::Text &&
        MessageDlgCorval(QStringLiteral("Confirm"),
                         QStringLiteral("\r\rAs a text file the document keeps only its text: fonts, pictures and "
                                        "tables are lost.\r\rSave as text?"),
                         kGlyphQuestion, kButtonsYesNo, 0, kMainBox) != kResultYes)
        return false;
    if (!MaySaveOverRtfSource(path))
        return false;
    QString error;
    if (!WPDocFile::Save(*RichViewEdit1->document(), path, format, &error)) {
        SimpleCorvalWarningMessage(
            QStringLiteral("\r\rThe document was not saved:\r") + path + QStringLiteral("\r\r") + error, kMainBox);
        return false;
    }
    // The RTF notes need no attention here: DocumentFileChanged clears them, as the document now
    // belongs to the new file.
    AddFilenameToRecentList(path);
    DocumentFileChanged(path, false);
    return true;
}

// --- Recent documents.

QString TWordProcessorModule::RecentListFile() const
{
    return sUserKvdatDir + QStringLiteral("recdocs.dat");
}

// The list lives on disk, not in memory: each addition reads the file, adds the name and writes
// the list back. Opening a document and both kinds of save end up here.
void TWordProcessorModule::AddFilenameToRecentList(const QString &fileName)
{
    WPRules::WriteRecentList(RecentListFile(),
                             WPRules::AddToRecentList(WPRules::ReadRecentList(RecentListFile()), fileName));
}

// Fills the menu each time it is about to show. All items are hidden first, so entries from a
// longer earlier list do not remain.
void TWordProcessorModule::popupRecentDocsPopup()
{
    for (QAction *a : RecentItems)
        a->setVisible(false);
    mitemClearRecentDocs->setText(kClearRecent);
    // A missing file means an empty list. The Clear item then carries the note, which also makes a
    // click on it do nothing.
    if (!QFileInfo::exists(RecentListFile())) {
        mitemClearRecentDocs->setText(kRecentEmpty);
        return;
    }
    const QStringList list = WPRules::ReadRecentList(RecentListFile());
    for (int i = 0; i < list.size() && i < 12; ++i) {
        RecentItems[size_t(i)]->setText(list[i]);
        RecentItems[size_t(i)]->setVisible(true);
    }
}

void TWordProcessorModule::ClearRecentListClick()
{
    if (mitemClearRecentDocs->text() == kRecentEmpty)
        return;
    if (MessageDlgCorval(QStringLiteral("Confirm"), QStringLiteral("\r\rClear the recent documents list?"),
                         kGlyphQuestion, kButtonsYesNo, 0, kMainBox) == kResultNo)
        return;
    mitemClearRecentDocs->setText(kRecentEmpty);
    // Removing the file is what empties the list; the items themselves are hidden the next time
    // the menu opens.
    QFile::remove(RecentListFile());
}

void TWordProcessorModule::RecentItemClick(const QString &path)
{
    if (!bWPInitialized)
        DoCorvalWPInitialization();
    if (!MayCloseDocument())
        return;
    // A recent file may have been moved or deleted since it was listed. A folder of that name is
    // turned away as well.
    if (!QFileInfo(path).isFile()) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rRequested file not found."), kMainBox);
        return;
    }
    OpenDocumentFile(path, int(WPDocFile::FormatForPath(path)));
}

// --- Autosave.

void TWordProcessorModule::RichViewEdit1Change()
{
    // The editor also reports changes while a document is being put in place or formatted by the
    // program. Text that is not marked as modified needs neither the status nor an autosave.
    if (!RichViewEdit1->document()->isModified())
        return;
    lblWPDocStatus->setText(kModified);
    // The countdown is armed only when idle, so it runs from the first change and not the last.
    // Arming it at every change would put the autosave off for as long as the user keeps typing.
    if (MasterTimer && MasterTimer->Ticks(&TCountdowns::iWPAutosaveTicksLeft) == kCountdownIdle)
        MasterTimer->Arm(&TCountdowns::iWPAutosaveTicksLeft, WPRules::kAutosaveTicks);
}

// Writes a copy of the document into one of three files in turn. The document's own name and its
// modified mark are left alone, so the user is still asked to save it.
void TWordProcessorModule::AutosaveWPDocumentToNextBackup()
{
    if (!RichViewEdit1)
        return;
    const auto &names = WPRules::AutosaveFileNames();
    // A file that does not exist keeps an invalid date, which is how the slot choice can tell an
    // unused slot from a used one.
    std::array<QDateTime, 3> dates;
    for (size_t i = 0; i < 3; ++i) {
        const QFileInfo fi(docsDir() + names[i]);
        if (fi.exists())
            dates[i] = fi.lastModified();
    }
    // Slots are numbered from 1 to 3, hence the slot - 1 in the file name below: slot 1 writes
    // names[0].
    const int slot = WPRules::ChooseAutosaveSlot(iLastAutosaveSlot, dates);
    iLastAutosaveSlot = slot;
    // The notice is shown before the write, and its countdown starts after it, so the time spent
    // writing does not shorten the notice.
    lblWPNotifier->show();
    QDir().mkpath(docsDir());
    // The file is replaced whole, so a failed write leaves the last good copy.
    WPDocFile::Save(*RichViewEdit1->document(), docsDir() + names[size_t(slot - 1)], WPDocFile::TFormat::Native,
                    nullptr);
    if (MasterTimer)
        MasterTimer->Arm(&TCountdowns::iWPNotifierTicksLeft, WPRules::kAutosaveNoticeTicks);
}

// Copies the autosaves to a folder of their own and offers those copies. An autosave that runs
// later writes to the originals, so it cannot change what a menu item opens.
void TWordProcessorModule::btnLifesaverClick()
{
    for (QAction *a : ASDocs)
        a->setVisible(false);
    mitNoASDocsAvail->setVisible(false);
    QDir().mkpath(sWPAutosaveDir);
    const auto &names = WPRules::AutosaveFileNames();
    bool any = false;
    for (size_t i = 0; i < 3; ++i) {
        const QString source = docsDir() + names[i];
        if (!QFileInfo::exists(source))
            continue;
        const QString copy = sWPAutosaveDir + names[i];
        // QFile::copy refuses to write over an existing file, so the copy from the previous time
        // has to go first.
        QFile::remove(copy);
        if (!QFile::copy(source, copy))
            continue;
        // The date is taken from the original, since it should tell when the autosave was written,
        // not when this copy was made. The C locale keeps the names of the days in English on
        // every system.
        const QDateTime when = QFileInfo(source).lastModified();
        ASDocs[i]->setText(kRecoverPrefix + QLocale::c().toString(when, QStringLiteral("ddd MM/dd/yyyy h:mm ap")));
        ASDocs[i]->setVisible(true);
        any = true;
    }
    if (!any)
        mitNoASDocsAvail->setVisible(true);
    Window.WriteSupplementalModelessFlag(false);
    PopupMenuThroughSeam(popupRecoverAutosavedDoc, btnLifesaver->mapToGlobal(QPoint(0, btnLifesaver->height())));
    Window.WriteSupplementalModelessFlag(true);
}

// Puts the copy chosen in the lifesaver menu into the editor; numbers outside 1 to 3 are ignored.
// It reads from the folder that btnLifesaverClick filled, not from the autosaves themselves.
void TWordProcessorModule::ASDocClick(int number)
{
    if (number < 1 || number > 3)
        return;
    // Cancel at the question keeps the current document.
    if (!AskToSaveModifiedWPDocument())
        return;
    const QString copy = sWPAutosaveDir + WPRules::AutosaveFileNames()[size_t(number - 1)];
    QString error;
    std::unique_ptr<QTextDocument> doc = ReadDocumentFile(copy, int(WPDocFile::TFormat::Native), &error);
    if (!doc) {
        if (!error.isEmpty())
            SimpleCorvalWarningMessage(QStringLiteral("\r\rThe autosaved copy could not be opened.\r\r") + error,
                                       kMainBox);
        return;
    }
    // The recovered text is a new document: saving it asks for a name of its own, so the next
    // recovery, which replaces the copies, cannot take the user's work with it.
    ReplaceDocument(doc.release());
    comboWPDocStyle->setCurrentIndex(0);
    DocumentFileChanged(docsDir() + kUntitled, true);
    // This has to follow DocumentFileChanged, which marks the document unmodified. The recovered
    // text has no file of its own yet, so closing it must raise the question about saving. The
    // status is set by hand because setModified does not emit textChanged.
    RichViewEdit1->document()->setModified(true);
    lblWPDocStatus->setText(kModified);
}

// --- Presets.

void TWordProcessorModule::comboWPDocStyleChange(bool byUser)
{
    const int index = comboWPDocStyle->currentIndex();
    if (index <= 0)
        return;
    if (byUser && TheWPDocumentContainsActualStuff() &&
        MessageDlgCorval(QStringLiteral("Confirm Document Format Change"),
                         QStringLiteral("\rConfirm apply new formatting?\r\r(Will reformat entire document and can't "
                                        "be undone)\r"),
                         kGlyphQuestion, kButtonsYesNo, 0, kMainBox) == kResultNo) {
        // The combo goes back to the entry for no preset, so it does not name a layout that was
        // never applied.
        comboWPDocStyle->setCurrentIndex(0);
        return;
    }
    const WPRules::TPreset &p = WPRules::Presets()[size_t(index)];
    QTextDocument *doc = RichViewEdit1->document();
    // One value serves as both the left and the right margin. Margins set this way do not pass
    // through the slider handler, which would put the combo back to 0.
    ApplyRulerMargins(p.leftRight, p.top, p.bottom, p.leftRight);
    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    // The height is a percentage of the normal line, so 100 is single spacing and 200 is double.
    // Merging changes only this property and leaves alignment, indents and lists as they are.
    spacing.setLineHeight(p.lineSpacing, QTextBlockFormat::ProportionalHeight);
    all.mergeBlockFormat(spacing);
    // The choice also becomes the default: the next new document starts with this preset, and the
    // stored preference carries it over to the next run.
    iWPDefaultDocStyle = index;
    PrefStore.Write(prf::WPUlayPrfMgn, index);
    // Preset 5 is the letter. Its text goes in after the spacing is set, so the new paragraphs
    // inherit it from the paragraph at the cursor.
    if (index == 5)
        RichViewEdit1->textCursor().insertText(WPRules::LetterTemplate(QDate::currentDate()));
    RichViewEdit1->moveCursor(QTextCursor::Start);
}

// --- Word count.

void TWordProcessorModule::btnWordCountClick()
{
    if (!RichViewEdit1)
        return;
    QTextDocument *doc = RichViewEdit1->document();
    const WPRules::TWordCount all = WPRules::ComprehensiveWordCount(doc->toPlainText());
    std::optional<WPRules::TWordCount> selection;
    const QTextCursor c = RichViewEdit1->textCursor();
    // The selection is counted only when there is one; otherwise the optional stays empty and the
    // message gets the document's count alone. The text goes through selection().toPlainText()
    // because selectedText() would separate paragraphs with U+2029 instead of line breaks.
    if (c.hasSelection())
        selection = WPRules::ComprehensiveWordCount(c.selection().toPlainText());
    MessageDlgCorval(QStringLiteral("Word Count"), WPRules::WordCountMessage(all, pageCount(*doc), selection),
                     kGlyphInformation, kButtonsOK, 0, kMainBox);
}
