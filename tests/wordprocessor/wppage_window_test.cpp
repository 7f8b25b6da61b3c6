// The word processor's page in the main window: Alt+W opens it, Save As proposes the first
// line, the document comes back from the recent list as it was saved, a file that fails to open
// or to save leaves the document alone, and an edit is autosaved and offered for recovery.
#include "wpwindowfixture.h"

#include "wordprocessor/rtfshape.h"

#include "foundation/pagecontrol.h"
#include "wordprocessor/biblioforms.h"
#include "wordprocessor/wordprocessormodule.h"
#include "wordprocessor/wprules.h"
#include "wordprocessor/wpspell.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextTable>
#include <QToolButton>

#include <gtest/gtest.h>

class WPPageWindowTest : public WPWindowTest
{
protected:
    void SetUp() override
    {
        WPWindowTest::SetUp();
        sWPDocsDir = tree->path(QStringLiteral("Documents/CorvalWP/"));
        sWPAutosaveDir = sWPDocsDir + QStringLiteral("Autosaved/");
        QDir().mkpath(sWPDocsDir);
        ModalSeam::setResponder([this](const ModalRequest &r) {
            shown << r;
            ModalAnswer a;
            if (r.kind == QLatin1String("saveFile") || r.kind == QLatin1String("openFile"))
                a.text = fileAnswer.isEmpty() ? r.initial : fileAnswer;
            else if (r.kind == QLatin1String("menu"))
                a.index = menuChoice.isEmpty() ? menuAnswer : int(r.options.indexOf(menuChoice));
            else
                a.result = messageAnswer;
            return a;
        });
    }

    QString fileAnswer; // empty: the proposed name
    int menuAnswer = -1;
    QString menuChoice; // the menu entry of that text is chosen, when given
    int messageAnswer = kResultYes;
};

TEST_F(WPPageWindowTest, AltWOpensAndClosesThePageWithANewDocument)
{
    ASSERT_FALSE(bStartingUp);
    ASSERT_TRUE(browser->ControlPanel.comboUSearch->isVisible());
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    altW();
    EXPECT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->Panels.tsCorvalWP);
    EXPECT_GT(browser->Panels.pcPowerTools->height(), 170);
    EXPECT_TRUE(wp->bWPInitialized);
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(wp->lblWPDocName1->text(), QStringLiteral("untitled.cwp (*)"));
    EXPECT_EQ(wp->lblWPDocStatus->text(), QString());
    type(QStringLiteral("Dear"));
    EXPECT_EQ(wp->lblWPDocStatus->text(), QStringLiteral("Modified"));
    altW();
    EXPECT_LE(browser->Panels.pcPowerTools->height(), 1);
}

TEST_F(WPPageWindowTest, SaveAsProposesTheFirstLineAndTheRecentListReopensTheSameDocument)
{
    altW();
    type(QStringLiteral("My: Trip/Report."));
    QTextCursor c = editor()->textCursor();
    c.insertBlock();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Bold part"), bold);
    QImage red(12, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    editor()->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:red")), red);
    QTextImageFormat image;
    image.setName(QStringLiteral("mem:red"));
    c.insertImage(image);
    c.insertTable(2, 2)->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("cell"));
    const QString text = editor()->toPlainText();

    QTest::mouseClick(wp->btnSaveAsWPDoc, Qt::LeftButton);
    ASSERT_EQ(requests("saveFile").size(), 1);
    const QString path = sWPDocsDir + QStringLiteral("My TripReport.cwp");
    EXPECT_EQ(requests("saveFile")[0].initial, path);
    EXPECT_EQ(requests("saveFile")[0].title, QStringLiteral("Save Word Processor Document As"));
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(wp->lblWPDocName1->text(), QStringLiteral("My TripReport.cwp"));
    EXPECT_EQ(wp->lblWPDocStatus->text(), QString());
    EXPECT_EQ(WPRules::ReadRecentList(sUserKvdatDir + QStringLiteral("recdocs.dat")).value(0), path);

    QTest::mouseClick(wp->btnNewWPDoc, Qt::LeftButton);
    EXPECT_TRUE(editor()->toPlainText().trimmed().isEmpty());
    EXPECT_EQ(wp->lblWPDocName1->text(), QStringLiteral("untitled.cwp (*)"));

    emit wp->popupRecentDocs->aboutToShow();
    ASSERT_TRUE(wp->RecentItems[0]->isVisible());
    EXPECT_FALSE(wp->RecentItems[1]->isVisible());
    wp->RecentItems[0]->trigger();
    EXPECT_EQ(editor()->toPlainText(), text);
    EXPECT_EQ(wp->sCurrentWPDocFile, path);
    EXPECT_EQ(wp->lblWPDocStatus->text(), QString());
    QTextDocument *doc = editor()->document();
    const QTextBlock second = doc->begin().next();
    ASSERT_TRUE(second.isValid());
    EXPECT_EQ(second.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
    bool picture = false;
    for (auto it = second.begin(); !it.atEnd(); ++it) {
        if (!it.fragment().charFormat().isImageFormat())
            continue;
        const QVariant v =
            doc->resource(QTextDocument::ImageResource, QUrl(it.fragment().charFormat().toImageFormat().name()));
        picture = v.value<QImage>().size() == red.size() && v.value<QImage>().pixelColor(3, 3) == QColor(Qt::red);
    }
    EXPECT_TRUE(picture);
    // The loaded document cannot be undone.
    EXPECT_FALSE(doc->isUndoAvailable());
}

TEST_F(WPPageWindowTest, AFileThatFailsToOpenOrToSaveLeavesTheDocumentAsItIs)
{
    altW();
    type(QStringLiteral("Keep this text"));
    const QString bad = sWPDocsDir + QStringLiteral("bad.cwp");
    WriteTestFile(bad, "not a zip at all");
    messageAnswer = kResultNo; // "save changes?" No
    fileAnswer = bad;
    QTest::mouseClick(wp->btnOpenWPDoc, Qt::LeftButton);
    ASSERT_EQ(requests("openFile").size(), 1);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Keep this text"));
    EXPECT_EQ(wp->lblWPDocName1->text(), QStringLiteral("untitled.cwp (*)"));
    EXPECT_EQ(wp->lblWPDocStatus->text(), QStringLiteral("Modified"));
    EXPECT_TRUE(WPRules::ReadRecentList(sUserKvdatDir + QStringLiteral("recdocs.dat")).isEmpty());

    // A save into a folder that cannot be made fails: the close question then keeps the window.
    WriteTestFile(sWPDocsDir + QStringLiteral("afile"), "x");
    fileAnswer = sWPDocsDir + QStringLiteral("afile/inside.cwp");
    messageAnswer = kResultYes;
    EXPECT_FALSE(wp->SaveModifiedDocumentBeforeClose());
    EXPECT_EQ(wp->lblWPDocStatus->text(), QStringLiteral("Modified"));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Keep this text"));
}

// An RTF file as other programs write it: much that the reader passes over (document
// information, a style sheet, font details, a generator's mark, colour and page settings), and
// text in two fonts, bold and in a colour.
const QByteArray kForeignRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\stshfdbch0\\stshfloch0\\deflang1033\\deflangfe1033\r\n"
    "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
    "{\\f1\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604020202020204}Helvetica{\\*\\falt Arial};}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;}\r\n"
    "{\\*\\expandedcolortbl;;\\csgenericrgb\\c75000\\c0\\c0;}\r\n"
    "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\f0\\fs24 \\snext0 Normal;}{\\s1\\ql\\b\\f1\\fs32 \\sbasedon0 "
    "\\snext0 heading 1;}}\r\n"
    "{\\*\\generator Another Writer 11.0;}{\\info{\\title Quarterly report}{\\author Ann Adams}"
    "{\\creatim\\yr2005\\mo8\\dy5\\hr10\\min2}}\r\n"
    "\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440\\gutter0\\viewkind1\\viewscale100\r\n"
    "\\pard\\plain\\s1\\ql\\sb240\\sa60\\keepn\\f1\\fs32\\b Quarterly report\\par\r\n"
    "\\pard\\plain\\ql\\sa120\\f0\\fs24 Sales rose in every region; {\\cf2\\b the north} did best. "
    "Caf\\'e9 prices held.{\\*\\bkmkstart end}{\\*\\bkmkend end}\\par\r\n"
    "\\pard\\plain\\qj\\fi-360\\li720\\f0\\fs20 A justified paragraph with a hanging indent.\\par\r\n"
    "}\r\n";

// An opened document is unmodified until the user changes it: New, Open of another document and
// the window's close then ask nothing and leave its file byte for byte as it was, in each format
// a document opens in. The RTF reader does not keep all that a file holds, so writing over the
// RTF file a document came from asks first, once.
TEST_F(WPPageWindowTest, AnOpenedDocumentIsNotRewrittenUnlessChangedAndAnRtfSourceOnlyAfterAWarning)
{
    altW();
    const QString rtf = sWPDocsDir + QStringLiteral("report.rtf");
    WriteTestFile(rtf, kForeignRtf);
    const QString text = sWPDocsDir + QStringLiteral("notes.txt");
    WriteTestFile(text, QByteArray("Caf\xe9 notes\r\nsecond line\r\n"));
    const QString own = sWPDocsDir + QStringLiteral("own.cwp");
    type(QStringLiteral("Saved by the word processor"));
    fileAnswer = own;
    QTest::mouseClick(wp->btnSaveWPDoc, Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(own));
    const auto bytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QStringList files { rtf, own, text };
    QList<QByteArray> before;
    for (const QString &f : files)
        before << bytes(f);
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };

    // Every question answered Yes, the one a careless Enter gives.
    messageAnswer = kResultYes;
    shown.clear();
    for (const QString &f : files) {
        SCOPED_TRACE(f.toStdString());
        fileAnswer = f;
        QTest::mouseClick(wp->btnOpenWPDoc, Qt::LeftButton); // Open another
        settle();
        EXPECT_EQ(wp->sCurrentWPDocFile, f);
        EXPECT_FALSE(editor()->document()->isModified());
        EXPECT_EQ(wp->lblWPDocStatus->text(), QString());
    }
    EXPECT_TRUE(editor()->toPlainText().startsWith(QString::fromUtf8("Café notes")));
    fileAnswer = rtf;
    QTest::mouseClick(wp->btnOpenWPDoc, Qt::LeftButton);
    settle();
    EXPECT_TRUE(editor()->toPlainText().startsWith(QStringLiteral("Quarterly report")));
    QTest::mouseClick(wp->btnNewWPDoc, Qt::LeftButton);
    settle();
    fileAnswer = rtf;
    QTest::mouseClick(wp->btnOpenWPDoc, Qt::LeftButton);
    settle();
    EXPECT_TRUE(wp->SaveModifiedDocumentBeforeClose());
    EXPECT_TRUE(requests("message").isEmpty()) << requests("message").value(0).text.toStdString();
    for (int i = 0; i < files.size(); ++i)
        EXPECT_TRUE(bytes(files[i]) == before[i])
            << files[i].toStdString() << ": " << bytes(files[i]).size() << " bytes, were " << before[i].size();

    // A change to the RTF document: saving it over its file warns first. No keeps the file and
    // the change; Yes writes it, and later saves of the same document do not ask again.
    editor()->moveCursor(QTextCursor::End);
    type(QStringLiteral(" More."));
    EXPECT_EQ(wp->lblWPDocStatus->text(), QStringLiteral("Modified"));
    int warningAnswer = kResultNo; // the save-changes question of the close is answered Yes
    ModalSeam::setResponder([&](const ModalRequest &r) {
        shown << r;
        ModalAnswer a;
        a.result = r.title.endsWith(QLatin1String("Confirm Save Over RTF File")) ? warningAnswer : kResultYes;
        return a;
    });
    QTest::mouseClick(wp->btnSaveWPDoc, Qt::LeftButton);
    ASSERT_EQ(requests("message").size(), 1);
    EXPECT_TRUE(requests("message")[0].title.endsWith(QStringLiteral("Confirm Save Over RTF File")));
    EXPECT_TRUE(requests("message")[0].text.contains(QStringLiteral("report.rtf")));
    EXPECT_TRUE(bytes(rtf) == before[0]);
    EXPECT_EQ(wp->lblWPDocStatus->text(), QStringLiteral("Modified"));
    // The close's question answered Yes goes through the same warning: No keeps the window.
    EXPECT_FALSE(wp->SaveModifiedDocumentBeforeClose());
    EXPECT_EQ(requests("message").size(), 3); // the save question, then the warning
    EXPECT_TRUE(bytes(rtf) == before[0]);
    warningAnswer = kResultYes;
    QTest::mouseClick(wp->btnSaveWPDoc, Qt::LeftButton);
    EXPECT_EQ(requests("message").size(), 4);
    EXPECT_FALSE(bytes(rtf) == before[0]);
    EXPECT_EQ(wp->lblWPDocStatus->text(), QString());
    type(QStringLiteral(" Again."));
    QTest::mouseClick(wp->btnSaveWPDoc, Qt::LeftButton);
    EXPECT_EQ(requests("message").size(), 4);
    EXPECT_TRUE(bytes(rtf).contains("Again."));
}

// An RTF file of another program (a header with a page number, a date field, a footnote, a
// table whose second row names its cells after them and a table in a cell): opening it shows its
// text, its footnote and its tables, and says once what it holds that the editor leaves out; a
// save over it names those and asks first. The file saved reads back the same, five saves on.
TEST_F(WPPageWindowTest, AnRtfFileOfAnotherProgramKeepsItsTablesAndFootnotesAndSaysWhatItLoses)
{
    altW();
    const QString path = sWPDocsDir + QStringLiteral("fieldtrip.rtf");
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_RTF_FIXTURE), path));
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    const auto open = [&] {
        fileAnswer = path;
        QTest::mouseClick(wp->btnOpenWPDoc, Qt::LeftButton);
        settle();
        EXPECT_EQ(wp->sCurrentWPDocFile, path);
    };
    const auto bytes = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const std::string tables = "[Bird ; Count / Heron ; 2 / Gulls | [Herring ; 40 / Black-headed ; 12] |  ; 52]";
    const std::string note = "We walked twelve miles1 By the map; the signs said ten., and saw what the table shows.";
    open();
    ASSERT_EQ(requests("message").size(), 1);
    EXPECT_TRUE(requests("message")[0].text.startsWith(
        QStringLiteral("\r\r'fieldtrip.rtf' was made by another program and holds things the word processor cannot "
                       "keep: headers and footers, fields (DATE).\r\rThe document shows the rest. A save over the "
                       "file would lose them: the word processor asks before it writes over it.")))
        << requests("message")[0].text.toStdString();
    EXPECT_EQ(RtfShape(*editor()->document()), "Field trip | " + note + " | " + tables + " | Written on 5 May.");
    EXPECT_FALSE(editor()->document()->isModified());

    editor()->moveCursor(QTextCursor::End);
    type(QStringLiteral(" Home by six."));
    const QByteArray before = bytes();
    messageAnswer = kResultNo;
    QTest::mouseClick(wp->btnSaveWPDoc, Qt::LeftButton);
    ASSERT_EQ(requests("message").size(), 2);
    EXPECT_TRUE(requests("message")[1].title.endsWith(QStringLiteral("Confirm Save Over RTF File")));
    EXPECT_TRUE(requests("message")[1].text.contains(
        QStringLiteral("'fieldtrip.rtf' was made by another program and holds things the word processor cannot "
                       "keep: headers and footers, fields (DATE). Saving over the file loses them.")))
        << requests("message")[1].text.toStdString();
    EXPECT_TRUE(bytes() == before);
    messageAnswer = kResultYes;
    QTest::mouseClick(wp->btnSaveWPDoc, Qt::LeftButton);
    ASSERT_EQ(requests("message").size(), 3);
    EXPECT_EQ(wp->lblWPDocStatus->text(), QString());
    const QByteArray saved = bytes();
    for (const char *part : { "\\chftn}{\\footnote", "\\nestcell", "\\fswiss Arial", "\\froman Times New Roman" })
        EXPECT_TRUE(saved.contains(part)) << part;

    const std::string shape = "Field trip | " + note + " | " + tables + " | Written on 5 May. Home by six.";
    for (int save = 2; save <= 5; ++save) {
        SCOPED_TRACE(save);
        QTest::mouseClick(wp->btnNewWPDoc, Qt::LeftButton);
        settle();
        const qsizetype shown = requests("message").size();
        open();
        // The file the word processor wrote holds nothing it leaves out: nothing is said.
        EXPECT_EQ(requests("message").size(), shown);
        EXPECT_EQ(RtfShape(*editor()->document()), shape);
        type(QStringLiteral(" "));
        QTest::keyClick(editor(), Qt::Key_Backspace);
        QTest::mouseClick(wp->btnSaveWPDoc, Qt::LeftButton);
        EXPECT_EQ(wp->lblWPDocStatus->text(), QString());
    }
    EXPECT_EQ(bytes(), saved);
}

TEST_F(WPPageWindowTest, AWordDocumentOpensAsItsTextAndIsSavedBesideItAsANewDocument)
{
    altW();
    const QString word = sWPDocsDir + QStringLiteral("letter.doc");
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_WORD_FIXTURE), word));
    fileAnswer = word;
    QTest::mouseClick(wp->btnOpenWPDoc, Qt::LeftButton);
    ASSERT_EQ(requests("openFile").size(), 1);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Dear Ann,\nThe walk was lovely."));
    EXPECT_EQ(wp->lblWPDocName1->text(), QStringLiteral("letter.cwp (*)"));
    EXPECT_EQ(WPRules::ReadRecentList(sUserKvdatDir + QStringLiteral("recdocs.dat")).value(0), word);

    // Save asks for a new name beside the Word file, which stays as it was.
    fileAnswer.clear();
    QTest::mouseClick(wp->btnSaveWPDoc, Qt::LeftButton);
    ASSERT_EQ(requests("saveFile").size(), 1);
    EXPECT_EQ(requests("saveFile")[0].initial, sWPDocsDir + QStringLiteral("letter.cwp"));
    EXPECT_TRUE(QFileInfo::exists(sWPDocsDir + QStringLiteral("letter.cwp")));
    QFile original(word);
    QFile fixture(QStringLiteral(CORVALON_WORD_FIXTURE));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && fixture.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), fixture.readAll());
}

TEST_F(WPPageWindowTest, AnEditIsAutosavedAndRecoveredAsANewDocument)
{
    altW();
    type(QStringLiteral("First line"));
    QTest::keyClick(editor(), Qt::Key_Return);
    type(QStringLiteral("second line"));
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iWPAutosaveTicksLeft), WPRules::kAutosaveTicks);
    const QString first = sWPDocsDir + QStringLiteral("Autosaved_backup_document.cwp");
    // The countdown runs on the master timer's ticks (it waits while tabs are busy).
    tick(WPRules::kAutosaveTicks - 2);
    EXPECT_FALSE(QFileInfo::exists(first));
    for (int i = 0; i < 2 * WPRules::kAutosaveTicks && !QFileInfo::exists(first); ++i)
        tick();
    ASSERT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(wp->lblWPNotifier->isVisible());
    EXPECT_EQ(wp->lblWPDocStatus->text(), QStringLiteral("Modified")); // an autosave is no save
    for (int i = 0; i < 10 * WPRules::kAutosaveNoticeTicks && wp->lblWPNotifier->isVisible(); ++i)
        tick();
    EXPECT_FALSE(wp->lblWPNotifier->isVisible());

    // The lifesaver offers the copy; Cancel at the save question keeps the current document.
    type(QStringLiteral(" more"));
    menuAnswer = 0;
    messageAnswer = kResultCancel;
    QTest::mouseClick(wp->btnLifesaver, Qt::LeftButton);
    ASSERT_EQ(requests("menu").size(), 1);
    EXPECT_TRUE(requests("menu")[0].options.value(0).startsWith(QStringLiteral("Recover document - autosaved on ")));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("First line\nsecond line more"));

    messageAnswer = kResultNo;
    QTest::mouseClick(wp->btnLifesaver, Qt::LeftButton);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("First line\nsecond line"));
    EXPECT_EQ(wp->lblWPDocName1->text(), QStringLiteral("untitled.cwp (*)"));
    EXPECT_EQ(wp->lblWPDocStatus->text(), QStringLiteral("Modified"));
    EXPECT_TRUE(QFileInfo::exists(sWPAutosaveDir + QStringLiteral("Autosaved_backup_document.cwp")));
}

TEST_F(WPPageWindowTest, WordCountShowsTheCountsOfTheDocumentAndTheSelection)
{
    altW();
    type(QStringLiteral("Hello, world!  It's 5 o'clock."));
    QTest::mouseClick(wp->btnWordCount, Qt::LeftButton);
    ASSERT_EQ(requests("message").size(), 1);
    EXPECT_TRUE(requests("message")[0].text.contains(QStringLiteral("Word Count:   7")))
        << requests("message")[0].text.toStdString();
    EXPECT_TRUE(requests("message")[0].text.contains(QStringLiteral("Average Word Length:   2.86")));
    editor()->selectAll();
    QTest::mouseClick(wp->btnWordCount, Qt::LeftButton);
    EXPECT_TRUE(requests("message")[1].text.contains(QStringLiteral("(Selected Area Only)")));
}

TEST_F(WPPageWindowTest, ABibliographyIsCollectedBuiltSavedAndLoaded)
{
    wp->btnAddCurrentToBiblioClick(nullptr); // Ctrl+Alt+B
    TfrmAddBiblioItem *form = wp->frmAddBiblioItem;
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalon - Add Bibliography Reference or Citation"));
    // Neither author nor title: refused, the form keeps its texts.
    form->Edits[Biblio::PubName]->setText(QStringLiteral("Travel Weekly"));
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
    EXPECT_EQ(wp->Bibliography->Count(), 0);
    EXPECT_EQ(requests("message").size(), 1);
    form->Edits[Biblio::Author]->setText(QStringLiteral("Smith, John R."));
    form->Edits[Biblio::Title]->setText(QStringLiteral("Great\nTrips"));
    form->Edits[Biblio::PubDate]->setText(QStringLiteral("2005"));
    form->Edits[Biblio::URL]->setText(QStringLiteral("http://example.org/trips"));
    form->editDate_RetrievedNew->SetDate(QDate(2005, 8, 5));
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
    EXPECT_EQ(wp->Bibliography->Count(), 1);
    EXPECT_EQ(wp->iUnsavedBiblioEntries, 1);
    EXPECT_FALSE(form->isVisible());

    // A printed book keeps a typed address out of its printed form.
    wp->btnAddCurrentToBiblioClick(nullptr);
    form->TypeButtons[4]->setChecked(true);
    form->Edits[Biblio::Author]->setText(QStringLiteral("Adams, Ann"));
    form->Edits[Biblio::PubName]->setText(QStringLiteral("Walks"));
    form->Edits[Biblio::URL]->setText(QStringLiteral("http://example.org/hidden"));
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
    ASSERT_EQ(wp->Bibliography->Count(), 2);

    wp->btnViewBiblioClick(nullptr); // Ctrl+Alt+S
    ASSERT_EQ(requests("dialog").size(), 1);
    TfrmDBiblio *window = wp->frmDBiblio;
    window->rbAPA->setChecked(true);
    window->btnReformatBeblioClick();
    EXPECT_EQ(window->rveBiblio->toPlainText(),
              QStringLiteral("References\n\nAdams, Ann. Walks. \n\nSmith, John R. Great Trips. (2005). Travel Weekly. "
                             "Retrieved August 5, "
                             "2005, from http://example.org/trips\n\n"))
        << window->rveBiblio->toPlainText().toStdString();

    // Closing the window: Yes, then Cancel in the save dialog keeps the entries and the window.
    fileAnswer = QStringLiteral("");
    shown.clear();
    ModalSeam::setResponder([this](const ModalRequest &r) {
        shown << r;
        ModalAnswer a;
        a.result = kResultYes;
        return a; // the save dialog answers no file
    });
    EXPECT_FALSE(wp->SaveBibliographyBeforeClose());
    EXPECT_EQ(wp->Bibliography->Count(), 2);

    const QString file = sWPDocsDir + QStringLiteral("trips.bbd");
    ModalSeam::setResponder([&](const ModalRequest &r) {
        ModalAnswer a;
        a.result = kResultYes;
        if (r.kind == QLatin1String("saveFile") || r.kind == QLatin1String("openFile"))
            a.text = file;
        return a;
    });
    EXPECT_TRUE(wp->SaveBibliographyBeforeClose());
    EXPECT_EQ(wp->Bibliography->Count(), 0);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().count("\r\n"), 40);
    window->btnLoadBiblioClick();
    EXPECT_EQ(wp->Bibliography->Count(), 2);
    window->rbMLA->setChecked(true);
    window->btnReformatBeblioClick();
    EXPECT_TRUE(window->rveBiblio->toPlainText().startsWith(QStringLiteral("Works Cited\n\nAdams, Ann. Walks. ")));
}

// The entry form opened by Ctrl+Alt+B and made the active window, its date accessed read day
// first with "/" whatever the system's order, and an author and a title filled in.
class BiblioDateTest : public WPPageWindowTest
{
protected:
    void SetUp() override
    {
        WPPageWindowTest::SetUp();
        QTest::keyClick(browser->ControlPanel.comboUSearch, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
        form = wp->frmAddBiblioItem;
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->isVisible());
        form->activateWindow();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(waitFor([this] { return form->isActiveWindow(); }, 5000));
        date = form->editDate_RetrievedNew;
        date->Order = WPRules::TDateOrder::DayFirst;
        date->Separator = QLatin1Char('/');
        form->Edits[Biblio::Author]->setText(QStringLiteral("Smith, John R."));
        form->Edits[Biblio::Title]->setText(QStringLiteral("Great Trips"));
    }

    // The field focused with `text` typed into it.
    void typeDate(const QString &text)
    {
        date->setFocus(Qt::MouseFocusReason);
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        QTest::keyClicks(date, text);
    }

    TfrmAddBiblioItem *form = nullptr;
    TEditDate *date = nullptr;
};

// A date accessed that is no date keeps the focus: Tab leaves it in the field with the message
// and the text as typed, and "Add" adds no entry with the date shown before. A real date is
// taken as the focus leaves.
TEST_F(BiblioDateTest, TheDateAccessedKeepsTheFocusWhileItIsNoDate)
{
    const QDate before = QDate::currentDate().addDays(-3);
    const struct
    {
        const char *typed;
        bool zeroDateIsValid;
    } refused[] = {
        { "31/02/2005", true }, // no 31 February
        { "29/02/2005", true }, // not a leap year
        { "32/01/2005", true }, // no day 32
        { "15/13/2005", true }, // no month 13
        { "00/01/2005", true }, // no day 0
        { "1/2/200", true }, // a year of three digits
        { "0102200", true }, // seven digits
        { "1/2/3/4", true }, // three separators
        { "", false }, // empty, where no date is not allowed
    };
    for (const auto &c : refused) {
        const QString typed = QString::fromLatin1(c.typed);
        SCOPED_TRACE(c.typed);
        date->ZeroDateIsValid = c.zeroDateIsValid;
        date->SetDate(before);
        typeDate(typed);
        ASSERT_EQ(date->text(), typed);
        EXPECT_EQ(date->palette().color(QPalette::Text), date->ColorTextErr);
        shown.clear();
        QTest::keyClick(date, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), date);
        ASSERT_EQ(requests("message").size(), 1);
        EXPECT_TRUE(requests("message")[0].text.contains(QStringLiteral("Invalid Date: \"") + typed + QLatin1Char('"')))
            << requests("message")[0].text.toStdString();
        EXPECT_EQ(date->text(), typed);
        EXPECT_EQ(date->palette().color(QPalette::Text), date->ColorTextOK);

        QTest::mouseClick(form->btnOK, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(wp->Bibliography->Count(), 0);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), date);
        EXPECT_EQ(requests("message").size(), 2); // said once for the click
    }

    date->ZeroDateIsValid = true;
    // A two-digit year is taken in the century the field counts from, which follows today's year.
    const int shortYear = WPRules::CenturyBaseFor(QDate::currentDate().year()) + 55;
    const struct
    {
        QString typed;
        QString shown; // after the focus left
        QDate date; // null: no date
    } taken[] = {
        { QStringLiteral("29/02/2004"), QStringLiteral("29/02/2004"), QDate(2004, 2, 29) },
        { QStringLiteral("1/2/%1").arg(shortYear % 100, 2, 10, QLatin1Char('0')),
          QStringLiteral("01/02/%1").arg(shortYear), QDate(shortYear, 2, 1) },
        { QString(), QString(), QDate() },
    };
    for (const auto &c : taken) {
        SCOPED_TRACE(c.typed.toStdString());
        date->SetDate(before);
        typeDate(c.typed);
        shown.clear();
        QTest::keyClick(date, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_NE(QApplication::focusWidget(), date);
        EXPECT_TRUE(requests("message").isEmpty());
        EXPECT_EQ(date->text(), c.shown);
        EXPECT_EQ(date->Date(), c.date);
    }

    // A date typed and "Add" pressed at once: the entry has it.
    typeDate(QStringLiteral("29/02/2004"));
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
    ASSERT_EQ(wp->Bibliography->Count(), 1);
    const std::optional<Biblio::TEntry> e = Biblio::EntryAt(
        wp->Bibliography->entries, 0, QLocale::system().dateFormat(QLocale::ShortFormat), QDate::currentDate());
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->accessed, QDate(2004, 2, 29));
}

// "+" and "-" step the stored date a day and select it; with no stored date, a letter or a
// text that is no date they change nothing. Typing inside a full field overwrites what follows
// the caret; Escape brings the stored date back, and the mask while there is none.
TEST_F(BiblioDateTest, TheDateAccessedStepsWithPlusAndMinusAndIsTypedOver)
{
    date->setFocus(Qt::MouseFocusReason);
    date->SetDate(QDate(2004, 2, 28));
    QTest::keyClick(date, Qt::Key_Plus);
    EXPECT_EQ(date->text(), QStringLiteral("29/02/2004"));
    EXPECT_EQ(date->selectedText(), QStringLiteral("29/02/2004"));
    QTest::keyClicks(date, QStringLiteral("++"));
    EXPECT_EQ(date->text(), QStringLiteral("02/03/2004"));
    QTest::keyClick(date, Qt::Key_Minus);
    EXPECT_EQ(date->Date(), QDate(2004, 3, 1));

    // Over a text not yet taken the step starts from the stored date; over one that is no
    // date, and with no date stored, nothing steps.
    date->setText(QStringLiteral("10/10/2010"));
    date->deselect();
    QTest::keyClick(date, Qt::Key_Plus);
    EXPECT_EQ(date->text(), QStringLiteral("02/03/2004"));
    date->setText(QStringLiteral("31/02/2004"));
    QTest::keyClick(date, Qt::Key_Plus);
    EXPECT_EQ(date->text(), QStringLiteral("31/02/2004"));
    date->SetDate(QDate());
    EXPECT_EQ(date->text(), QStringLiteral("00/00/0000")); // the field has the focus: the mask
    QTest::keyClick(date, Qt::Key_Plus);
    EXPECT_EQ(date->text(), QStringLiteral("00/00/0000"));
    QTest::keyClicks(date, QStringLiteral("ab.-"));
    EXPECT_EQ(date->text(), QStringLiteral("00/00/0000"));

    // A full field: the caret after "31/" and "09/2005" typed gives the new month and year.
    date->SetDate(QDate(2005, 8, 31));
    date->setCursorPosition(3);
    QTest::keyClicks(date, QStringLiteral("09/2005"));
    EXPECT_EQ(date->text(), QStringLiteral("31/09/2005"));
    EXPECT_EQ(date->palette().color(QPalette::Text), date->ColorTextErr); // September has 30
    QTest::keyClick(date, Qt::Key_Escape);
    EXPECT_EQ(date->text(), QStringLiteral("31/08/2005"));
    EXPECT_EQ(date->selectedText(), QStringLiteral("31/08/2005"));
    EXPECT_EQ(date->palette().color(QPalette::Text), date->ColorTextOK);
}

// Ctrl+Alt+B brings the entry form up in the middle of the main window's screen, and in every
// type's layout each shown field's caption, edit and note can be read: the edit holds a web
// address or a book's name, the caption and the note show whole, nothing lies outside the form
// or over another row. A hidden field shows its "N/A" plate.
TEST_F(WPPageWindowTest, CtrlAltBOpensTheEntryFormCentredWithEveryFieldReadable)
{
    QTest::keyClick(browser->ControlPanel.comboUSearch, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
    TfrmAddBiblioItem *form = wp->frmAddBiblioItem;
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalon - Add Bibliography Reference or Citation"));
    EXPECT_GE(form->width(), 947);
    EXPECT_GE(form->height(), 527);

    const QRect area = browser->screen()->availableGeometry();
    const QRect frame = form->frameGeometry();
    EXPECT_TRUE(area.contains(frame.topLeft())) << frame.x() << "," << frame.y();
    // Centred on each axis where the form fits (it is never left in the corner), give or take
    // the frame the window system adds after the form was placed.
    const int slackX = frame.width() - form->width() + 1;
    const int slackY = frame.height() - form->height() + 1;
    if (frame.width() <= area.width()) {
        EXPECT_LE(std::abs(frame.center().x() - area.center().x()), slackX) << frame.x();
    }
    if (frame.height() <= area.height()) {
        EXPECT_LE(std::abs(frame.center().y() - area.center().y()), slackY) << frame.y();
    }
    if (frame.width() < area.width() && frame.height() < area.height()) {
        EXPECT_NE(frame.topLeft(), area.topLeft());
    }

    const QStringList edits { QStringLiteral("EditAuthor_NameL"),       QStringLiteral("EditArt_Sect_Page_Title"),
                              QStringLiteral("EditIssue_or_PubDate"),   QStringLiteral("EditPublicatn_or_Site_Name"),
                              QStringLiteral("EditIssueNumber"),        QStringLiteral("EditPage_Num_or_Range"),
                              QStringLiteral("EditPublisher_or_Owner"), QStringLiteral("EditURL"),
                              QStringLiteral("EditCity_orCityStateCountry"), QStringLiteral("EditDatabase_Name"),
                              QStringLiteral("EditDatabase_Library"),   QStringLiteral("EditDatabase_Company"),
                              QStringLiteral("editDate_RetrievedNew") };
    const QString sample = QStringLiteral("http://www.example.org/trips.htm"); // 32 characters
    for (QRadioButton *type : form->TypeButtons) {
        SCOPED_TRACE(type->text().toStdString());
        type->setChecked(true);
        QCoreApplication::processEvents();
        form->layout()->activate();
        int shownFields = 0;
        QList<QRect> rows;
        for (const QString &name : edits) {
            SCOPED_TRACE(name.toStdString());
            auto *edit = form->findChild<QLineEdit *>(name);
            ASSERT_NE(edit, nullptr);
            if (edit->isVisible()) {
                EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(sample) + 8) << edit->width();
                EXPECT_TRUE(form->rect().contains(edit->geometry())) << edit->x() << "+" << edit->width();
            }
            auto *plate = form->findChild<QLabel *>(name + QStringLiteral("_NA"));
            ASSERT_NE(plate, nullptr);
            EXPECT_NE(edit->isVisible(), plate->isVisible());
            if (!edit->isVisible()) {
                EXPECT_EQ(plate->text(), QStringLiteral("N/A"));
                continue;
            }
            ++shownFields;
            // The caption left of the edit and the note right of it, on its row.
            QLabel *caption = nullptr;
            QLabel *note = nullptr;
            for (QLabel *l : form->findChildren<QLabel *>()) {
                if (!l->isVisible() || l->parentWidget() != form || l == plate)
                    continue;
                const QRect g = l->geometry();
                if (g.bottom() < edit->geometry().top() || g.top() > edit->geometry().bottom())
                    continue;
                if (g.right() < edit->x())
                    caption = l;
                else if (g.left() > edit->geometry().right())
                    note = l;
            }
            ASSERT_NE(caption, nullptr);
            ASSERT_NE(note, nullptr);
            EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()))
                << caption->text().toStdString();
            EXPECT_GE(note->width(), note->fontMetrics().averageCharWidth() * 20) << note->text().toStdString();
            EXPECT_GE(note->height(), note->heightForWidth(note->width())) << note->text().toStdString();
            EXPECT_TRUE(form->rect().contains(note->geometry())) << note->text().toStdString();
            rows << edit->geometry().united(caption->geometry()).united(note->geometry());
        }
        EXPECT_GE(shownFields, 4);
        for (int i = 0; i < rows.size(); ++i)
            for (int j = i + 1; j < rows.size(); ++j)
                EXPECT_FALSE(rows[i].intersects(rows[j])) << i << " and " << j;
    }
}

TEST_F(WPPageWindowTest, TheToolBarFormatsAndAMisspeltWordIsMarked)
{
    altW();
    type(QStringLiteral("Ths word"));
    editor()->selectAll();
    QTest::mouseClick(wp->btnBoldWPDoc, Qt::LeftButton);
    EXPECT_EQ(editor()->textCursor().charFormat().fontWeight(), int(QFont::Bold));
    EXPECT_TRUE(wp->btnBoldWPDoc->isChecked());

    // The font list, made when the bar first shows, stands before the size box and gives the
    // selection the family entered in it.
    ASSERT_NE(wp->cmbFont, nullptr);
    EXPECT_TRUE(wp->cmbFont->isVisible());
    EXPECT_LT(wp->cmbFont->x(), wp->cmbFontSize->x());
    ASSERT_GT(wp->cmbFont->count(), 1);
    const QString family = wp->cmbFont->itemText(wp->cmbFont->count() - 1);
    wp->cmbFont->setEditText(family);
    QTest::keyClick(wp->cmbFont->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(editor()->textCursor().charFormat().fontFamilies().toStringList().value(0), family);
    EXPECT_EQ(editor()->textCursor().selectedText(), QStringLiteral("Ths word"));

    // Superscript on 8-point text: 6 points, Arial, raised; the button shows it.
    QTextCursor c = editor()->textCursor();
    c.movePosition(QTextCursor::End);
    QTextCharFormat eight;
    eight.setFontPointSize(8);
    c.insertText(QStringLiteral(" x"), eight);
    c.setPosition(c.position() - 1);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    editor()->setTextCursor(c);
    QTest::mouseClick(wp->btnSuperscriptWPDoc, Qt::LeftButton);
    const QTextCharFormat sup = editor()->textCursor().charFormat();
    EXPECT_EQ(sup.verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_DOUBLE_EQ(sup.fontPointSize(), 6);
    EXPECT_EQ(sup.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_TRUE(wp->btnSuperscriptWPDoc->isChecked());

    // A size that is no number changes nothing.
    wp->cmbFontSize->setEditText(QStringLiteral("11x"));
    QTest::keyClick(wp->cmbFontSize->lineEdit(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(editor()->textCursor().charFormat().fontPointSize(), 6);

    // "Ths" carries the spelling mark, "word" does not.
    ASSERT_TRUE(wp->Speller && wp->Speller->Load()) << "no Hunspell dictionary";
    QTextBlock first = editor()->document()->begin();
    wp->SpellMarks->rehighlight();
    bool marked = false;
    bool wordMarked = false;
    for (const QTextLayout::FormatRange &r : first.layout()->formats()) {
        if (r.format.underlineStyle() != QTextCharFormat::SpellCheckUnderline)
            continue;
        marked = marked || (r.start == 0 && r.length == 3);
        wordMarked = wordMarked || r.start == 4;
    }
    EXPECT_TRUE(marked);
    EXPECT_FALSE(wordMarked);

    // The spell button selects it and offers its suggestions; the first one replaces it.
    editor()->moveCursor(QTextCursor::Start);
    menuAnswer = 0;
    QTest::mouseClick(wp->btnSpellWPDoc, Qt::LeftButton);
    ASSERT_EQ(requests("menu").size(), 1);
    const QString suggestion = requests("menu")[0].options.value(0);
    EXPECT_FALSE(suggestion.isEmpty());
    EXPECT_TRUE(editor()->toPlainText().startsWith(suggestion + QStringLiteral(" word")));
}

TEST_F(WPPageWindowTest, TheQuickGridInsertsATableThatTheTableMenuEdits)
{
    altW();
    type(QStringLiteral("Plan"));
    QMenu *sizes = wp->btnInsertTableWPDoc->menu();
    ASSERT_NE(sizes, nullptr);
    auto *threeByTwo = sizes->findChild<QToolButton *>(QStringLiteral("quickTable3x2"));
    ASSERT_NE(threeByTwo, nullptr);
    threeByTwo->click();
    QTextTable *table = editor()->textCursor().currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(table->rows(), 2);

    auto *edit = browser->findChild<QToolButton *>(QStringLiteral("btnTableOperationsWPDoc"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible());
    const auto choose = [&](const char *entry) {
        menuChoice = QLatin1String(entry);
        QTest::mouseClick(edit, Qt::LeftButton);
        const QList<ModalRequest> menus = requests("menu");
        ASSERT_FALSE(menus.isEmpty());
        ASSERT_TRUE(menus.last().options.contains(menuChoice)) << entry;
    };
    choose("Insert Row Below");
    choose("Insert Column Right");
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 4);
    choose("Select Row");
    choose("Merge Cells");
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 4);
    editor()->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    choose("Split Cell");
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 1);
    choose("Align Cell Bottom");
    EXPECT_EQ(table->cellAt(editor()->textCursor()).format().verticalAlignment(), QTextCharFormat::AlignBottom);
    choose("Delete Columns");
    EXPECT_EQ(table->columns(), 3);
    choose("Delete Table");
    EXPECT_TRUE(editor()->document()->rootFrame()->childFrames().isEmpty());
    EXPECT_EQ(editor()->toPlainText().trimmed(), QStringLiteral("Plan"));
}
