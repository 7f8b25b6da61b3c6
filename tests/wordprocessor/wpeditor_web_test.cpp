// The word processor's editor in the main window. Drops: text selected on the page in the active
// tab goes in as plain text on a paragraph of its own after the paragraph under the pointer, and
// the page's selection is cleared; after the editor's own drop the master timer puts the view
// back and the caret after the dropped paragraph. Links: a typed address becomes one, the mouse
// over it shows its hint, and Ctrl+Click opens it in the next free tab; the Insert Hyperlink
// button links the selected word.
#include "support/browserpagefixture.h"

#include "foundation/hintwindow.h"
#include "platform/modalseam.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

class WPEditorWebTest : public BrowserPageTest
{
protected:
    void openWordProcessor()
    {
        // The page opens once the start-up is over.
        for (int i = 0; i < 300 && browser->Marks.iPostStartupTicksLeft != kCountdownIdle; ++i)
            tick();
        ASSERT_FALSE(bStartingUp);
        browser->activateWindow();
        QApplication::setActiveWindow(browser);
        waitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 5000);
        QTest::keyClick(browser->ControlPanel.comboUSearch, Qt::Key_W, Qt::AltModifier);
        ASSERT_TRUE(waitFor([&] { return editor()->isVisible(); }));
    }
    QTextEdit *editor() const { return browser->WordProcessor->RichViewEdit1; }
    QScrollBar *scroll() const { return editor()->verticalScrollBar(); }
    // The point of the editor's page over character `pos` of the document.
    QPoint over(int pos) const
    {
        QTextCursor c(editor()->document());
        c.setPosition(pos);
        return editor()->cursorRect(c).center();
    }
    // Lets go of a drag carrying `text` over `at` of the editor's page, as the window system
    // hands a drag to the window: it enters, moves and drops.
    void drop(const QString &text, QPoint at)
    {
        QMimeData data;
        data.setText(text);
        QWindow *window = browser->windowHandle();
        const QPointF in = QPointF(browser->mapFromGlobal(editor()->viewport()->mapToGlobal(at)));
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(in.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        QDragMoveEvent move(in.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &move);
        QDropEvent dropped(in, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &dropped);
    }
    int restoreTicks() const { return browser->MasterTimer->Ticks(&TCountdowns::iWPViewRestoreTicksLeft); }
    QStringList paragraphs() const { return editor()->toPlainText().split(QLatin1Char('\n')); }
};

TEST_F(WPEditorWebTest, TheSelectedPageTextGoesInOnAParagraphOfItsOwnAndThePageSelectionGoes)
{
    server.page("/notes",
                "<html><head><title>Notes</title></head><body>"
                "<p id='q'>   The quick   brown fox   </p><p>Other text</p></body></html>");
    openWindow();
    ASSERT_TRUE(load(QStringLiteral("/notes"), QStringLiteral("  Notes ")));
    openWordProcessor();
    editor()->textCursor().insertText(QStringLiteral("First line\nSecond line"));
    wb->page()->runJavaScript(QStringLiteral("var r = document.createRange();"
                                             "r.selectNodeContents(document.getElementById('q'));"
                                             "getSelection().removeAllRanges(); getSelection().addRange(r);"));
    ASSERT_TRUE(waitFor([&] { return wb->hasSelection(); }));

    // Dropped over the middle of the first line: the page's text, not the drag's, after that line.
    drop(QStringLiteral("what the drag carries"), over(3));
    EXPECT_EQ(paragraphs(),
              QStringList({ QStringLiteral("First line "), QStringLiteral("The quick brown fox"),
                            QStringLiteral("Second line") }));
    EXPECT_EQ(restoreTicks(), 3);
    EXPECT_TRUE(waitFor([&] { return !wb->hasSelection(); }));

    // The restore keeps the caret after the inserted text and gives the editor the focus.
    tick(3);
    EXPECT_EQ(restoreTicks(), kCountdownIdle);
    EXPECT_EQ(editor()->textCursor().block().text(), QStringLiteral("The quick brown fox"));
    EXPECT_TRUE(editor()->textCursor().atBlockEnd());
    EXPECT_TRUE(editor()->hasFocus());

    // Without a selection on the page, the drag's own text goes where it is dropped.
    drop(QStringLiteral("XY"), over(2));
    EXPECT_EQ(paragraphs().first(), QStringLiteral("FiXYrst line "));
}

TEST_F(WPEditorWebTest, AfterTheEditorsOwnDropTheViewComesBack)
{
    openWindow();
    openWordProcessor();
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    editor()->textCursor().insertText(lines.join(QLatin1Char('\n')));
    QApplication::processEvents();
    ASSERT_GT(scroll()->maximum(), 400);
    scroll()->setValue(300);
    const QPoint at(editor()->viewport()->width() / 4, editor()->viewport()->height() / 2);
    const int under = editor()->cursorForPosition(at).blockNumber();
    ASSERT_GT(under, 10);

    drop(QStringLiteral("dropped"), at);
    EXPECT_TRUE(paragraphs()[under].contains(QStringLiteral("dropped")));
    ASSERT_EQ(restoreTicks(), 3);
    // Whatever moved the view meanwhile, the restore puts it back where the drop was made, the
    // caret at the end of the paragraph after the one under the pointer.
    scroll()->setValue(0);
    tick(3);
    EXPECT_EQ(restoreTicks(), kCountdownIdle);
    EXPECT_EQ(scroll()->value(), 300);
    EXPECT_EQ(editor()->textCursor().blockNumber(), under + 1);
    EXPECT_TRUE(editor()->textCursor().atBlockEnd());
    EXPECT_TRUE(editor()->hasFocus());
}

TEST_F(WPEditorWebTest, ATypedAddressBecomesALinkThatShowsItsHintAndCtrlClickOpensItInTheNextFreeTab)
{
    serveNamedPages({ "start", "linked" });
    openWindow();
    ASSERT_TRUE(load(QStringLiteral("/start"), QStringLiteral("  Page Start ")));
    openWordProcessor();
    const QString address = url(QStringLiteral("/linked"));
    editor()->setFocus();
    QTest::keyClicks(editor(), QStringLiteral("Read ") + address + QStringLiteral(" today"));
    ASSERT_EQ(editor()->toPlainText(), QStringLiteral("Read ") + address + QStringLiteral(" today"));
    QTextCursor c(editor()->document());
    c.setPosition(8);
    EXPECT_TRUE(c.charFormat().isAnchor());
    EXPECT_EQ(c.charFormat().anchorHref(), address);
    // Typing goes on in plain text after the link.
    c.movePosition(QTextCursor::End);
    EXPECT_FALSE(c.charFormat().isAnchor());
    EXPECT_EQ(editor()->anchorAt(over(int(editor()->toPlainText().size()) - 2)), QString());

    const QPoint at = over(10);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(editor()->viewport()->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor()->viewport(), &move);
    TMenuItemHint *hint = browser->Hints.MenuItemHintWnd;
    ASSERT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("Ctrl+Click to launch ") + address)) << hint->text().toStdString();

    // Ctrl+Click opens the page in a tab of its own.
    QTest::mouseClick(editor()->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    int slot = 0;
    EXPECT_TRUE(waitFor([&] {
        for (int n = 1; n <= TNavigationModule::kSlotCount && !slot; ++n)
            if (TEmbeddedWB *w = browser->TabSlots->Slot[n].EWB)
                if (w->LocationURL() == address)
                    slot = n;
        return slot != 0;
    }));
    EXPECT_NE(slot, 1); // the tab the user was on stays
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/start")));

    // The Insert Hyperlink button links the selected word to the address the user gives, and
    // refuses what is no address.
    QString answer;
    ModalSeam::setResponder([&answer](const ModalRequest &r) {
        ModalAnswer a;
        a.result = 1;
        a.text = r.kind == QLatin1String("input") ? answer : QString();
        return a;
    });
    auto *insertLink = browser->findChild<QToolButton *>(QStringLiteral("btnInsertHyperlinkWPDoc"));
    ASSERT_NE(insertLink, nullptr);
    QTextCursor word(editor()->document());
    word.movePosition(QTextCursor::End);
    word.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
    ASSERT_EQ(word.selectedText(), QStringLiteral("today"));
    const QPoint onWord = over(int(editor()->toPlainText().size()) - 2);
    for (const auto &[given, target] :
         { std::pair { "not an address", "" }, std::pair { "www.example.test", "http://www.example.test" } }) {
        answer = QLatin1String(given);
        editor()->setTextCursor(word);
        QTest::mouseClick(insertLink, Qt::LeftButton);
        EXPECT_EQ(editor()->anchorAt(onWord), QLatin1String(target)) << given;
    }
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Read ") + address + QStringLiteral(" today"));
}
