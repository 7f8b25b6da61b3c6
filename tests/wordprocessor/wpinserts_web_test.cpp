// The word processor's inserting buttons in the main window, and pictures dragged into it from
// the page in the active tab: a picture pressed on and dragged over the document is fetched by
// the picture tool and lands on a paragraph of its own; the thesaurus replaces the word at the
// caret; Remove Page Break is there only where a break is; a special character goes in at the
// caret; an imported document keeps its own pictures and leaves the current one's alone; the
// page background (colour or picture) shows and survives a save and reopen.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "platform/modalseam.h"
#include "platform/outsidetext.h"
#include "wordprocessor/wordprocessormodule.h"
#include "wordprocessor/wpdocfile.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Makes a picture of one solid colour, so any single pixel read back in a test stands for the
// whole picture. RGB32 has no transparency, so nothing behind it can tint that pixel.
QImage filled(int w, int h, Qt::GlobalColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Encodes the picture in memory rather than through a file. The buffer writes straight into
// `bytes` and has to be open for writing before the image is saved to it. The result serves as the
// body of an HTTP response.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct TPicture
{
    // Zero-based paragraph number: a picture in the second paragraph has 1.
    int block;
    // Null where the document names a picture but holds no usable data for it, so an entry in the
    // list does not by itself mean that a picture is displayed.
    QImage image;
};

} // namespace

// Works the word processor through its widgets and reads the results back from the editor's
// document. Dialogs go to the responder installed in SetUp, which records the request in `shown`
// and lets `answer` decide the reply. A test therefore sets `answer` before it clicks a button
// that asks something.
class WPInsertsWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        // Has to come first: the paths below are built from `tree`, which this class does not
        // create itself.
        BrowserPageTest::SetUp();
        sMyPicturesDir = tree->path(QStringLiteral("pictures/"));
        sUserTempDir = tree->path(QStringLiteral("appdata/tester/kvdat/temp/"));
        sWPDocsDir = tree->path(QStringLiteral("Documents/CorvalWP/"));
        QDir().mkpath(sUserTempDir);
        // The tests write documents and pictures straight into this folder, and opening a file for
        // writing does not create its parent folder.
        QDir().mkpath(sWPDocsDir);
        // The request is recorded before it is answered, so a test can check what was asked
        // whatever the reply was. Calling an empty std::function throws, hence the check: with no
        // `answer` set, the reply is a default ModalAnswer.
        ModalSeam::setResponder([this](const ModalRequest &r) {
            shown << r;
            return answer ? answer(r) : ModalAnswer {};
        });
    }

    // Opens the word processor with Alt+W, sent to the search combo box. It returns void because
    // gtest's ASSERT macros leave the function with a plain return.
    void openWordProcessor()
    {
        openWindow();
        browser->activateWindow();
        QApplication::setActiveWindow(browser);
        // Activation comes back from the window system asynchronously, so the event loop has to
        // run for a while before the key is sent.
        waitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 5000);
        QTest::keyClick(browser->ControlPanel.comboUSearch, Qt::Key_W, Qt::AltModifier);
        ASSERT_TRUE(waitFor([&] { return editor()->isVisible(); }));
    }
    QTextEdit *editor() const { return browser->WordProcessor->RichViewEdit1; }
    // Finds a button by its object name. A missing one is a non-fatal failure and comes back as
    // null, so a caller that must not go on has to check the pointer, as click() does.
    QToolButton *button(const char *name) const
    {
        auto *b = browser->findChild<QToolButton *>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Visibility and enabled state are checked first because a simulated click on a disabled
    // button has no effect, and the test would then fail later in a less obvious place.
    void click(const char *name)
    {
        QToolButton *b = button(name);
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Types at the present caret; a selection is replaced, as with real keys. It does not move the
    // caret, so placeCaret() has to come before it where the position matters.
    void type(const QString &text)
    {
        editor()->setFocus();
        QTest::keyClicks(editor(), text);
    }
    // An empty paragraph gives an empty string. A picture appears in the plain text as one object
    // replacement character, and a soft line break would split the text just as a paragraph end
    // does.
    QStringList paragraphs() const { return editor()->toPlainText().split(QChar(u'\n')); }
    // The document's pictures: the paragraph each stands in and the picture it shows.
    QList<TPicture> pictures() const
    {
        // Goes through the blocks and their fragments in document order, so the list is ordered by
        // position. Qt joins neighbouring characters of identical format into one fragment, so two
        // equal pictures side by side would count once.
        QList<TPicture> found;
        QTextDocument *doc = editor()->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()) {
                    // The character format carries just a name; the pixels are looked up in the
                    // document's resources under that name.
                    const QString name = it.fragment().charFormat().toImageFormat().name();
                    const QVariant image = doc->resource(QTextDocument::ImageResource, QUrl(name));
                    // A picture the document does not hold shows the placeholder: no picture.
                    found << TPicture { b.blockNumber(),
                                        OutsideText::IsRefusedPicture(image) ? QImage() : image.value<QImage>() };
                }
        return found;
    }
    // Positions count characters, with one for the end of each paragraph. The fresh cursor has no
    // selection, so any earlier selection is dropped. The cursor is a separate object, and the
    // editor's caret moves when it is handed back with setTextCursor().
    void placeCaret(int pos)
    {
        QTextCursor c(editor()->document());
        c.setPosition(pos);
        editor()->setTextCursor(c);
    }
    // The point lies in the coordinates of the editor's viewport, which is what drop() expects.
    QPoint over(int pos) const
    {
        QTextCursor c(editor()->document());
        c.setPosition(pos);
        return editor()->cursorRect(c).center();
    }
    // Lets go of a drag carrying `data` over `at` of the editor's page, as the window system
    // hands a drag to the window.
    void drop(QMimeData &data, QPoint at)
    {
        // The events go to the window, not to the editor, so Qt itself finds the widget under the
        // point and the application's own drag handling takes part. The point is therefore
        // converted from the viewport to the browser window. Enter, move and drop have to come in
        // this order, since a drop goes to a target that an earlier drag event has found.
        QWindow *window = browser->windowHandle();
        const QPoint in = browser->mapFromGlobal(editor()->viewport()->mapToGlobal(at));
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(in, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        QDragMoveEvent move(in, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &move);
        QDropEvent dropped(QPointF(in), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &dropped);
    }
    // Where the web view hands its focus to an inner widget, mouse input has to be sent to that
    // one; otherwise the view itself takes it.
    QWidget *surface() const { return wb->focusProxy() ? wb->focusProxy() : wb.data(); }
    // Moves the pointer over the page until the page reports the element at `at` with `tag`,
    // then presses and releases the left button there.
    bool pressOnPage(const QPoint &at, const QString &tag)
    {
        // The page answers pointer moves asynchronously and may miss one while it is still
        // settling, so the move is repeated up to ten times, with up to a second's wait after
        // each.
        bool reported = false;
        for (int attempt = 0; attempt < 10 && !reported; ++attempt) {
            QTest::mouseMove(surface(), at);
            reported = QTest::qWaitFor(
                [&] {
                    const TPointerInfo p = wb->ElementUnderPointer();
                    // The position is compared as well as the tag, so a report left over from an
                    // earlier place does not count. For (40, 35) a report at (41, 35) passes,
                    // while (41, 36) is two steps away and does not.
                    return p.valid && p.tag == tag && (p.pos - at).manhattanLength() <= 1;
                },
                1000);
        }
        if (!reported)
            return false;
        // The press lists the left button as held and the release lists none, as in real mouse
        // events. sendEvent() returns after delivery, so a drop that follows comes after both.
        QMouseEvent press(QEvent::MouseButtonPress, at, surface()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(surface(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, surface()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(surface(), &release);
        return true;
    }
    // Writes the editor's document to a file and opens it again, so that later checks see what the
    // file kept. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    QString saveAndReopen(const QString &name)
    {
        const QString path = sWPDocsDir + name;
        QString error;
        EXPECT_TRUE(WPDocFile::Save(*editor()->document(), path, WPDocFile::TFormat::Native, &error))
            << error.toStdString();
        EXPECT_TRUE(browser->WordProcessor->OpenDocumentFile(path, int(WPDocFile::TFormat::Native)));
        return path;
    }

    // Requests in the order they were made. Tests clear the list before a click to count that
    // click's requests alone.
    QList<ModalRequest> shown;
    // A test's lambda may hold references to its local variables. The fixture outlives those, so
    // no dialog may be asked for once the test body has ended.
    std::function<ModalAnswer(const ModalRequest &)> answer;
};

TEST_F(WPInsertsWebTest, APictureDraggedFromThePageIsFetchedAndLandsOnAParagraphOfItsOwn)
{
    TestHttpServer::Response picture;
    picture.contentType = "image/png";
    picture.body = png(filled(40, 30, Qt::red));
    server.route("/img/red.png", picture);
    server.page("/pic",
                "<html><head><title>Pic</title></head><body style='margin:0'>"
                "<img id='p' src='/img/red.png' style='position:absolute;left:20px;top:20px'>"
                "<p style='position:absolute;left:120px;top:20px;margin:0'>Plain words here</p></body></html>");
    // Says yes to whatever is asked, without looking at the kind of request.
    answer = [](const ModalRequest &) {
        ModalAnswer a;
        a.result = kResultYes;
        return a;
    };
    openWordProcessor();
    ASSERT_TRUE(load(QStringLiteral("/pic"), QStringLiteral("  Pic ")));
    type(QStringLiteral("First line"));
    QTest::keyClick(editor(), Qt::Key_Return);
    type(QStringLiteral("Second line"));
    const QString address = url(QStringLiteral("/img/red.png"));
    // The drag offers the picture both as an address and as HTML. The second half of the test
    // drops the same data after a press on text, so the press alone makes the difference.
    QMimeData data;
    data.setUrls({ QUrl(address) });
    data.setHtml(QStringLiteral("<img src=\"%1\">").arg(address));

    // Pressed on the picture, dropped over the first line: the picture follows once fetched.
    ASSERT_TRUE(pressOnPage(QPoint(40, 35), QStringLiteral("IMG")));
    drop(data, over(3));
    // Dropping at position 3 does not split the first line. An empty paragraph is opened below it
    // at once, and the picture is still to come.
    EXPECT_EQ(paragraphs(), QStringList({ QStringLiteral("First line "), QString(), QStringLiteral("Second line") }));
    EXPECT_EQ(browser->MasterTimer->pnlNotify()->Caption(), QStringLiteral("Requesting image..."));
    // The ticks are driven by hand inside the wait, so the countdown and the network reply can
    // both make progress.
    ASSERT_TRUE(waitFor([&] {
        tick();
        return !pictures().isEmpty();
    }));
    const QList<TPicture> in = pictures();
    ASSERT_EQ(in.size(), 1);
    // Block 1 is the paragraph that was empty right after the drop.
    EXPECT_EQ(in[0].block, 1);
    EXPECT_EQ(in[0].image.size(), QSize(40, 30));
    EXPECT_EQ(QColor(in[0].image.pixel(5, 5)), QColor(Qt::red));

    // No picture drag: a press on the page's text before the same drop, or a press on the
    // picture before a drop of other words. The drop is the editor's own; no picture is asked for.
    QMimeData words;
    words.setText(QStringLiteral("other words"));
    struct
    {
        QPoint press;
        const char *tag;
        QMimeData *dropped;
    } const cases[] = { { QPoint(140, 28), "P", &data }, { QPoint(40, 35), "IMG", &words } };
    for (const auto &c : cases) {
        ASSERT_TRUE(pressOnPage(c.press, QLatin1String(c.tag)));
        drop(*c.dropped, over(2));
        // An idle countdown right after the drop shows that no fetch was scheduled; the twenty
        // ticks below give a late one the chance to show itself.
        EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iImageToWPTicksLeft), kCountdownIdle) << c.tag;
        for (int i = 0; i < 20; ++i)
            tick();
        const QList<TPicture> after = pictures();
        // Counts pictures with real pixels. The editor's own handling of the dropped HTML may
        // leave a picture entry without data, and that must not count beside the red one fetched
        // earlier.
        EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const TPicture &p) { return !p.image.isNull(); }), 1)
            << c.tag;
    }
    EXPECT_TRUE(editor()->toPlainText().contains(QStringLiteral("other words")));
}

TEST_F(WPInsertsWebTest, TheThesaurusButtonReplacesTheWordAtTheCaretOrTheSelection)
{
    openWordProcessor();
    // Other kinds of request get a default answer, so the replacement can come from the thesaurus
    // alone.
    answer = [](const ModalRequest &r) {
        ModalAnswer a;
        if (r.kind == QLatin1String("thesaurus")) {
            a.result = QDialog::Accepted;
            a.text = QStringLiteral("glad");
        }
        return a;
    };
    struct
    {
        int anchor, position; // the selection (equal: the caret alone)
        const char *after;
    } const cases[] = {
        { 9, 9, "I am a glad man" }, // the caret inside the word
        { 6, 12, "I am a glad man" }, // a selection with the blank before it
        { 1, 4, "I glad a happy man" }, // another word, selected with the blank before it
    };
    for (const auto &c : cases) {
        editor()->clear();
        type(QStringLiteral("I am a happy man"));
        QTextCursor sel(editor()->document());
        // The first call moves both ends of the cursor and the second moves one. With 9 and 9
        // nothing is selected, and the button has to find the word around the caret itself.
        sel.setPosition(c.anchor);
        sel.setPosition(c.position, QTextCursor::KeepAnchor);
        editor()->setTextCursor(sel);
        // The dialog is expected to receive the word without the selected blank.
        const QString lookedUp = sel.hasSelection() ? sel.selectedText().trimmed() : QStringLiteral("happy");
        shown.clear();
        click("btnThesaurusWPDoc");
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].kind, QStringLiteral("thesaurus"));
        EXPECT_EQ(shown[0].text, lookedUp);
        EXPECT_EQ(editor()->toPlainText(), QLatin1String(c.after)) << c.anchor;
    }
    EXPECT_EQ(button("btnThesaurusWPDoc")->toolTip(), QStringLiteral("Look up current word in Thesaurus..."));
}

TEST_F(WPInsertsWebTest, RemovePageBreakIsThereOnlyWhereABreakIsAndTakesItOut)
{
    openWordProcessor();
    type(QStringLiteral("Page one"));
    QToolButton *remove = button("btnRemovePageBreakWPDoc");
    EXPECT_FALSE(remove->isEnabled());
    click("btnInsertPageBreakWPDoc");
    type(QStringLiteral("Page two"));
    QTextDocument *doc = editor()->document();
    ASSERT_EQ(doc->blockCount(), 2);
    // The break is a property of the paragraph after it, not a character in the text. That is why
    // taking it out below leaves both paragraphs as they were.
    EXPECT_TRUE(doc->lastBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_TRUE(remove->isEnabled());
    // Moving the caret is enough to update the button; position 3 is in the first paragraph, which
    // has no break.
    placeCaret(3);
    EXPECT_FALSE(remove->isEnabled());
    // "Page one" fills positions 0 to 8 and the second paragraph starts at 9, so 12 lies inside
    // "Page two".
    placeCaret(12);
    click("btnRemovePageBreakWPDoc");
    EXPECT_EQ(int(doc->lastBlock().blockFormat().pageBreakPolicy()), int(QTextFormat::PageBreak_Auto));
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(paragraphs(), QStringList({ QStringLiteral("Page one"), QStringLiteral("Page two") }));
    // Undo brings the break back.
    editor()->undo();
    EXPECT_TRUE(doc->lastBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
}

TEST_F(WPInsertsWebTest, TheSpecialCharacterGoesInAtTheCaretAndCloseInsertsNothing)
{
    openWordProcessor();
    type(QStringLiteral("Price 5"));
    // Position 6 is between the blank and the 5.
    placeCaret(6);
    // The rejected round comes first, while the text is still unchanged. Both rounds hand back the
    // same character, so the result code alone decides whether it goes in.
    for (const auto &[result, expected] :
         { std::pair { int(QDialog::Rejected), "Price 5" }, std::pair { int(QDialog::Accepted), "Price €5" } }) {
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        // It is captured by value, as the lambda is kept in the fixture beyond this round.
        const int given = result;
        answer = [given](const ModalRequest &r) {
            ModalAnswer a;
            if (r.kind == QLatin1String("symbol")) {
                a.result = given;
                a.text = QStringLiteral("€");
            }
            return a;
        };
        shown.clear();
        click("btnInsertSpecialCharWPDoc");
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].options.contains(QStringLiteral("Currency")));
        EXPECT_EQ(editor()->toPlainText(), QString::fromUtf8(expected));
    }

    // The dialog itself, as a person uses it: the arrows, the right arrow picked, Insert.
    ModalSeam::setScripted(false);
    bool picked = false;
    QTimer watch;
    // The click further down does not return while the dialog is open, so the dialog has to be
    // worked from a timer that runs in its event loop. `picked` keeps a later timeout from working
    // it a second time.
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || picked)
            return;
        picked = true;
        auto *sets = dialog->findChild<QComboBox *>();
        auto *grid = dialog->findChild<QTableWidget *>();
        ASSERT_TRUE(sets && grid);
        // The set is chosen before the search, since the grid is searched for a character of that
        // set.
        sets->setCurrentIndex(sets->findText(QStringLiteral("Arrows")));
        const QList<QTableWidgetItem *> found = grid->findItems(QStringLiteral("→"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        grid->setCurrentItem(found[0]);
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            if (b->text() == QLatin1String("&Insert"))
                b->click();
    });
    // Has to run before the click, which blocks until Insert has closed the dialog.
    watch.start(20);
    placeCaret(0);
    click("btnInsertSpecialCharWPDoc");
    watch.stop();
    EXPECT_TRUE(picked);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("→Price €5"));
}

TEST_F(WPInsertsWebTest, AnImportedDocumentKeepsItsPicturesAndLeavesTheCurrentOnesAlone)
{
    openWordProcessor();
    // Two documents, each with a picture of its own stored under the same entry name.
    const auto write = [&](const QString &name, const QString &text, Qt::GlobalColor colour) {
        QTextDocument doc;
        QTextCursor c(&doc);
        c.insertText(text);
        // Both files use the name "p" for different pixels. An import that kept the name unchanged
        // would make the two pictures share one resource.
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), filled(12, 8, colour));
        QTextImageFormat f;
        f.setName(QStringLiteral("p"));
        f.setWidth(12);
        f.setHeight(8);
        c.insertImage(f);
        const QString path = sWPDocsDir + name;
        EXPECT_TRUE(WPDocFile::Save(doc, path, WPDocFile::TFormat::Native, nullptr));
        return path;
    };
    const QString current = write(QStringLiteral("current.cwp"), QStringLiteral("Mine "), Qt::red);
    const QString other = write(QStringLiteral("other.cwp"), QStringLiteral("Theirs "), Qt::blue);
    QFile broken(sWPDocsDir + QStringLiteral("broken.cwp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a document");
    broken.close();
    ASSERT_TRUE(browser->WordProcessor->OpenDocumentFile(current, int(WPDocFile::TFormat::Native)));

    QString chosen;
    // `chosen` is held by reference, so the same responder returns a different file once the
    // variable is changed.
    answer = [&chosen](const ModalRequest &r) {
        ModalAnswer a;
        if (r.kind == QLatin1String("openFile"))
            a.text = chosen;
        else
            a.result = kResultOK;
        return a;
    };
    // With the caret at the end, the imported text and picture follow the current ones, which
    // fixes the order of the list checked below.
    QTextCursor end(editor()->document());
    end.movePosition(QTextCursor::End);
    editor()->setTextCursor(end);
    chosen = other;
    click("btnInsertImportFileWPDoc");
    // The replacement characters that stand for the two pictures are removed before the
    // comparison. No line break is expected: the import continues the paragraph the caret is in.
    EXPECT_EQ(editor()->toPlainText().remove(QChar::ObjectReplacementCharacter), QStringLiteral("Mine Theirs "));
    const QList<TPicture> in = pictures();
    ASSERT_EQ(in.size(), 2);
    EXPECT_EQ(QColor(in[0].image.pixel(1, 1)), QColor(Qt::red));
    EXPECT_EQ(QColor(in[1].image.pixel(1, 1)), QColor(Qt::blue));
    EXPECT_EQ(browser->WordProcessor->lblWPDocStatus->text(), QStringLiteral("Modified"));

    // A file that is no document is said so, and the document stays as it is.
    const QString before = editor()->toHtml();
    shown.clear();
    chosen = broken.fileName();
    click("btnInsertImportFileWPDoc");
    // The first request is the file choice and the second the message.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].text.contains(QStringLiteral("could not be inserted"))) << shown[1].text.toStdString();
    // HTML is compared rather than plain text, so a change of formatting or of a picture's name
    // would show too.
    EXPECT_EQ(editor()->toHtml(), before);
}

TEST_F(WPInsertsWebTest, ThePageBackgroundShowsAndComesBackWithTheDocument)
{
    openWordProcessor();
    type(QStringLiteral("Hello"));
    const QString picturePath = sWPDocsDir + QStringLiteral("tile.png");
    ASSERT_TRUE(filled(6, 6, Qt::green).save(picturePath));
    // The answer to the background menu, read by reference at the time of the click: 0 picks a
    // colour, 1 a picture, 2 no background, and -1 stands for cancelling.
    int choice = 0;
    answer = [&](const ModalRequest &r) {
        ModalAnswer a;
        if (r.kind == QLatin1String("choice")) {
            a.index = choice;
        } else if (r.kind == QLatin1String("color")) {
            a.result = 1;
            a.text = QStringLiteral("#ffeecc");
        } else if (r.kind == QLatin1String("openFile")) {
            a.text = picturePath;
        }
        return a;
    };
    // Reads the format afresh at each call, so it also holds after the document has been reopened.
    const auto background = [&] { return editor()->document()->rootFrame()->frameFormat().background(); };
    // Checks what is painted, not just what is stored. Pending events run first so that the view
    // is up to date. The short text stands at the top, so the middle pixel shows background alone,
    // and taking the middle from the grabbed image itself works at any screen scale.
    const auto shownAt = [&] {
        QApplication::processEvents();
        const QImage seen = editor()->viewport()->grab().toImage();
        return QColor(seen.pixel(seen.width() / 2, seen.height() / 2));
    };

    choice = 0;
    click("btnPageBackgroundWPDoc");
    EXPECT_EQ(background().color(), QColor(QStringLiteral("#ffeecc")));
    EXPECT_EQ(shownAt(), QColor(QStringLiteral("#ffeecc")));
    EXPECT_EQ(browser->WordProcessor->lblWPDocStatus->text(), QStringLiteral("Modified"));
    saveAndReopen(QStringLiteral("coloured.cwp"));
    EXPECT_EQ(background().color(), QColor(QStringLiteral("#ffeecc")));

    choice = 1;
    click("btnPageBackgroundWPDoc");
    // Fatal, as the checks that follow make sense for a picture brush alone.
    ASSERT_EQ(background().style(), Qt::TexturePattern);
    // The tile has one colour, so the result does not depend on where the tiling starts.
    EXPECT_EQ(shownAt(), QColor(Qt::green));
    saveAndReopen(QStringLiteral("tiled.cwp"));
    ASSERT_EQ(background().style(), Qt::TexturePattern);
    // Looks into the reopened brush itself: the picture's pixels have to come back from the file,
    // not just the kind of brush.
    EXPECT_EQ(QColor(background().textureImage().pixel(1, 1)), QColor(Qt::green));
    EXPECT_EQ(shownAt(), QColor(Qt::green));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Hello"));

    // Cancelled: nothing changes; "No Background": the plain page again.
    choice = -1;
    click("btnPageBackgroundWPDoc");
    EXPECT_EQ(background().style(), Qt::TexturePattern);
    choice = 2;
    click("btnPageBackgroundWPDoc");
    EXPECT_EQ(background().style(), Qt::NoBrush);
}
