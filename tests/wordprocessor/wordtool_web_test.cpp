// The define command in a real main window over a served page: Ctrl+D on a selected word opens
// the Word Tool on its base form, and the Word Tool's "Web search" opens the search in a tab; the
// word commands take the tab in front once the menu of a right click has gone, and the word
// processor's word while its editor is focused.
#include "support/browserpagefixture.h"
#include "wwgenerator.h"

#include "favourites/favouritesmodule.h"
#include "favourites/searchengines.h"
#include "foundation/imgbtn.h"
#include "foundation/startupglobals.h"
#include "navigation/navigationmodule.h"
#include "platform/modalseam.h"
#include "wordprocessor/dictionarymodule.h"
#include "wordprocessor/wordprocessormodule.h"
#include "wordprocessor/wordtoolwindow.h"
#include "wordprocessor/wwengine/wwdata.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTextCursor>
#include <QTextEdit>
#include <QTest>
#include <QWebEngineScript>

#include <gtest/gtest.h>

// Runs the word commands in a real main window on pages served over loopback. Dialogs do not open
// for a user: a responder set in ModalSeam records each request and returns the answer, so a test
// sets its responder first, then sends the key, click or call, and then reads the requests.
// Scripts, selections and tabs finish later than the call that starts them, so the tests wait for
// each state before the next step. The resolver rule keeps the searches that open in tabs from
// reaching outside hosts.
static void resolveNoOutsideHosts()
{
    // Flags already in the environment are kept and the rule is added behind them; the trim
    // removes the leading blank when there were none.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += " --host-resolver-rules=\"MAP * ~NOTFOUND, EXCLUDE 127.0.0.1\"";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}
// Runs during static initialisation, before main, because the web engine takes these flags from
// the environment when it starts.
Q_CONSTRUCTOR_FUNCTION(resolveNoOutsideHosts)

namespace {

// Each test gets a window with the "/words" page in its first tab, reached through wb, and a small
// dictionary of its own.
class WordToolWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        server.page("/words",
                    "<html><head><title>Words</title></head><body>"
                    "<p id='w'>Flocks of geese fly south</p><p id='t'>I am very happy today</p></body></html>");
        openWindow();
        // The user data folder is moved into the test's own tree before the dictionary is built
        // there, so a test may delete the file without touching another's.
        sUserDataDir = tree->path(QStringLiteral("appdata/tester/"));
        QDir().mkpath(sUserDataDir);
        BuildDictionaryFromWordNet(CORVALON_WORDNET_FIXTURE, (sUserDataDir + QStringLiteral("Glsm.gm3")).toStdString());
        browser->activateWindow();
        ASSERT_TRUE(load(QStringLiteral("/words"), QStringLiteral("  Words ")));
    }
    // Selects characters from..to of the element's first text node, the end not included: 10 to 15
    // of the first paragraph is "geese". The script runs after the call has returned, so callers
    // wait for SelectedText. arg() fills the lowest marker first, so the id goes to %3 although
    // that stands first in the script.
    void select(int from, int to, const char *id = "w")
    {
        wb->page()->runJavaScript(QStringLiteral("(() => { const r = document.createRange();"
                                                 " const t = document.getElementById('%3').firstChild;"
                                                 " r.setStart(t, %1); r.setEnd(t, %2);"
                                                 " getSelection().removeAllRanges(); getSelection().addRange(r); })()")
                                      .arg(from)
                                      .arg(to)
                                      .arg(QLatin1String(id)),
                                  QWebEngineScript::ApplicationWorld);
    }
    // The script hands its result to a callback, so the method waits for done before it returns
    // the text.
    QString textOf(const char *id)
    {
        QString text;
        bool done = false;
        wb->page()->runJavaScript(QStringLiteral("document.getElementById('%1').textContent").arg(QLatin1String(id)),
                                  QWebEngineScript::ApplicationWorld, [&](const QVariant &v) {
                                      text = v.toString();
                                      done = true;
                                  });
        waitFor([&] { return done; });
        return text;
    }
    // Gives the first slot, counted from 1, that shows the address, or 0 for none. The address
    // recorded for the tab counts as well as the loaded one, since a search page cannot load when
    // its host does not resolve. Comparing as QUrl ignores mere differences of spelling that
    // parsing removes.
    int slotShowing(const QString &address)
    {
        for (int n = 1; n <= TNavigationModule::kSlotCount; ++n)
            if (TEmbeddedWB *w = browser->TabSlots->Slot[n].EWB)
                if (QUrl(w->LocationURL()) == QUrl(address) || QUrl(browser->Slots.Tab[n].sURL) == QUrl(address))
                    return n;
        return 0;
    }
};

} // namespace

TEST_F(WordToolWebTest, CtrlDOnASelectedPluralShowsItsBaseAndWebSearchOpensATab)
{
    select(10, 15);
    ASSERT_TRUE(waitFor([&] { return wb->SelectedText() == QLatin1String("geese"); }));
    QList<ModalRequest> tools;
    // Only the Word Tool gets the answer 34, after which the search is expected in a tab; any
    // other dialog gets a default answer.
    ModalSeam::setResponder([&](const ModalRequest &r) {
        ModalAnswer a;
        if (r.kind == QLatin1String("wordtool")) {
            tools << r;
            a.result = 34;
        }
        return a;
    });
    // Qt WebEngine takes keyboard input in a child widget, the view's focus proxy, so the key is
    // sent there when there is one.
    QWidget *page = wb->focusProxy() ? wb->focusProxy() : wb.data();
    QTest::keyClick(page, Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !tools.isEmpty(); }));
    EXPECT_EQ(tools[0].title, QStringLiteral("Corval Word Tool - Selected Text: geese"));
    // The dictionary text is for the base form "goose", while the title keeps the word as it was
    // selected.
    EXPECT_TRUE(tools[0].text.contains(QStringLiteral("Noun: goose"))) << tools[0].text.toStdString();
    EXPECT_TRUE(tools[0].text.contains(QStringLiteral("Web-footed long-necked migratory aquatic bird")));

    // The search is for the selected "geese" and not for the base form. The address comes from the
    // same function the program offers for fixed look-ups, so the test does not repeat its format.
    const QString expected =
        SearchEngines::FixedLookupRequest(SearchEngines::TLookup::Web, QStringLiteral("geese")).address;
    EXPECT_TRUE(waitFor([&] { return slotShowing(expected) != 0; })) << expected.toStdString();
}

TEST_F(WordToolWebTest, NoSelectionOpensAnEmptyWordToolAndClosingItSearchesNothing)
{
    QList<ModalRequest> tools;
    // Every dialog is answered as closed, so a search started now could not come from a choice in
    // the Word Tool.
    ModalSeam::setResponder([&](const ModalRequest &r) {
        if (r.kind == QLatin1String("wordtool"))
            tools << r;
        ModalAnswer closed;
        closed.result = QDialog::Rejected;
        return closed;
    });
    browser->Dictionary->GetSelectedWordDefinition(false);
    // The request is already recorded when the direct call returns, so no wait is needed here,
    // unlike after a key press.
    ASSERT_EQ(tools.size(), 1);
    EXPECT_EQ(tools[0].title, QStringLiteral("Corval Word Tool"));
    EXPECT_TRUE(browser->Dictionary->Database->IndexLoaded());
    // No look-up may be left pending for the web search after a plain close.
    EXPECT_EQ(browser->Favourites->PendingLookups[SearchEngines::TLookup::Web], QString());

    // A missing dictionary is said, and the Word Tool stays shut.
    QFile::remove(sUserDataDir + QStringLiteral("Glsm.gm3"));
    // The index was loaded by the first call, so removing the file is not enough: the copy in
    // memory has to go too before the dictionary counts as missing.
    browser->Dictionary->Database->Index.reset();
    QList<ModalRequest> messages;
    ModalSeam::setResponder([&](const ModalRequest &r) {
        (r.kind == QLatin1String("wordtool") ? tools : messages) << r;
        return ModalAnswer {};
    });
    select(10, 15);
    ASSERT_TRUE(waitFor([&] { return wb->SelectedText() == QLatin1String("geese"); }));
    browser->Dictionary->GetSelectedWordDefinition(false);
    // The list was not cleared, so 1 is still the request from the first half and shows that no
    // second Word Tool came up.
    EXPECT_EQ(tools.size(), 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("cannot be opened")));
}

TEST_F(WordToolWebTest, TheThesaurusReplacesTheSelectedWordKeepingItsBlanks)
{
    select(9, 16, "t"); // " happy "
    // Only the trimmed word is awaited, because the selection may be reported with or without its
    // outer blanks.
    ASSERT_TRUE(waitFor([&] { return wb->SelectedText().trimmed() == QLatin1String("happy"); }));
    const QString selection = wb->SelectedText();
    QList<ModalRequest> shown;
    // Plays a user who picks "glad" and accepts.
    ModalSeam::setResponder([&](const ModalRequest &r) {
        shown << r;
        ModalAnswer a;
        a.result = QDialog::Accepted;
        a.text = QStringLiteral("glad");
        return a;
    });
    browser->Dictionary->InvokeThesaurusForSelectedWord();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, QStringLiteral("thesaurus"));
    // The thesaurus is asked for the bare word, although the selection on the page had blanks
    // around it.
    EXPECT_EQ(shown[0].text, QStringLiteral("happy"));
    EXPECT_TRUE(shown[0].options.join(QLatin1Char('|')).contains(QStringLiteral("glad")))
        << shown[0].options.join(QLatin1Char('|')).toStdString();
    // Put together from the blanks the selection was reported with, and printed with it when the
    // check below fails.
    const QString expected = QStringLiteral("I am very") +
        (selection.startsWith(QLatin1Char(' ')) ? QStringLiteral(" ") : QString()) + QStringLiteral("glad") +
        (selection.endsWith(QLatin1Char(' ')) ? QStringLiteral(" ") : QString()) + QStringLiteral("today");
    EXPECT_TRUE(waitFor([&] {
        // A no-break space counts as a blank here, since editing in a page may leave one beside
        // the replaced word.
        return textOf("t").replace(QChar(0xA0), QLatin1Char(' ')) == QStringLiteral("I am very glad today");
    })) << textOf("t").toStdString()
        << " selection [" << selection.toStdString() << "] " << expected.toStdString();
}

// The page of a right click is the word commands' only while its menu is up or its command runs:
// afterwards Ctrl+D and the double-click menu's " Thesaurus" work on the tab in front.
TEST_F(WordToolWebTest, TheWordCommandsForgetTheRightClickedTabOnceItsMenuHasGone)
{
    server.page("/other", "<html><head><title>Other</title></head><body><p id='o'>Ducks swim north</p></body></html>");
    select(10, 15); // "geese" in the first tab
    ASSERT_TRUE(waitFor([&] { return wb->SelectedText() == QLatin1String("geese"); }));
    // A right click on it, and the menu closed without a command.
    QWidget *first = wb->focusProxy() ? wb->focusProxy() : wb.data();
    // The right click makes the first tab the one the word commands refer to while the menu is up,
    // which is the state that has to be gone later.
    QTest::mouseClick(first, Qt::RightButton, Qt::NoModifier, QPoint(100, 25));
    ASSERT_TRUE(waitFor([&] { return browser->popCtx && browser->popCtx->isVisible(); }, 10000));
    browser->popCtx->hide();
    // Hiding the menu is not the end of it; the test goes on only when the module's own flag has
    // dropped too.
    ASSERT_TRUE(waitFor([&] { return !browser->Navigation->bContextMenuBuilding; }));

    // Another tab in front, its word selected.
    const int other = openTab(QStringLiteral("/other"));
    ASSERT_GT(other, 0);
    // The new tab must really be in front, or the checks below would say nothing about which tab
    // the commands choose.
    ASSERT_EQ(browser->TabSlots->iActivePanelNum, other);
    TEmbeddedWB *front = browser->TabSlots->Slot[other].EWB;
    // select() works on the first tab only, so the same selection is made here by hand: 0 to 5 is
    // "Ducks".
    front->page()->runJavaScript(QStringLiteral("(() => { const r = document.createRange();"
                                                " const t = document.getElementById('o').firstChild;"
                                                " r.setStart(t, 0); r.setEnd(t, 5);"
                                                " getSelection().removeAllRanges(); getSelection().addRange(r); })()"),
                                 QWebEngineScript::ApplicationWorld);
    ASSERT_TRUE(waitFor([&] { return front->SelectedText() == QLatin1String("Ducks"); }));

    QList<ModalRequest> shown;
    ModalSeam::setResponder([&](const ModalRequest &r) {
        shown << r;
        ModalAnswer a;
        // Closes the Word Tool without a search and accepts the thesaurus, so one responder serves
        // both commands.
        a.result = r.kind == QLatin1String("thesaurus") ? int(QDialog::Accepted) : int(QDialog::Rejected);
        a.text = QStringLiteral("Geese");
        return a;
    });
    QWidget *page = front->focusProxy() ? front->focusProxy() : front;
    QTest::keyClick(page, Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
    // The first tab still has its own word, "geese", from before; a command that kept to the
    // right-clicked tab would show that instead.
    EXPECT_EQ(shown[0].title.toStdString(), "Corval Word Tool - Selected Text: Ducks");

    shown.clear();
    // The action is looked up by its object name and triggered directly, so the double-click menu
    // need not be opened.
    QAction *thesaurus = browser->popupDictionaryThesaurus
        ? browser->popupDictionaryThesaurus->findChild<QAction *>(QStringLiteral("Thesaurus1"))
        : nullptr;
    ASSERT_TRUE(thesaurus);
    thesaurus->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, QStringLiteral("thesaurus"));
    EXPECT_EQ(shown[0].text.toStdString(), "Ducks");
    // The chosen word goes into the tab in front; the right-clicked tab keeps its words.
    const auto textIn = [&](TEmbeddedWB *w, const char *id) {
        QString text;
        bool done = false;
        w->page()->runJavaScript(QStringLiteral("document.getElementById('%1').textContent").arg(QLatin1String(id)),
                                 QWebEngineScript::ApplicationWorld, [&](const QVariant &v) {
                                     text = v.toString();
                                     done = true;
                                 });
        waitFor([&] { return done; });
        return text;
    };
    EXPECT_TRUE(waitFor([&] { return textIn(front, "o").startsWith(QStringLiteral("Geese")); }))
        << textIn(front, "o").toStdString();
    // The replacement begins with a capital and this text does not, so a change in the wrong tab
    // would show.
    EXPECT_EQ(textOf("w").toStdString(), "Flocks of geese fly south");
}

// With the word processor's editor focused, Ctrl+D and the Word Tool's button look up the
// editor's word: the word at the caret, or the editor's selection; the page's selection is not
// asked.
TEST_F(WordToolWebTest, CtrlDAndTheWordButtonInTheWordProcessorLookUpItsWord)
{
    // A word is selected on the page on purpose: if a command asked the page and not the editor,
    // "happy" would turn up in the title.
    select(9, 16, "t"); // " happy " on the page
    ASSERT_TRUE(waitFor([&] { return wb->SelectedText().trimmed() == QLatin1String("happy"); }));
    TWordProcessorModule &wp = *browser->WordProcessor;
    wp.btnCorvalWPClick(nullptr);
    ASSERT_TRUE(wp.RichViewEdit1);
    ASSERT_TRUE(waitFor([&] { return wp.RichViewEdit1->isVisible(); }));
    wp.RichViewEdit1->setPlainText(QStringLiteral("Flocks of geese fly south"));
    browser->activateWindow();
    QApplication::setActiveWindow(browser);
    wp.RichViewEdit1->setFocus();
    // The commands go by which widget has the focus, so it must have arrived in the editor before
    // the first case starts.
    ASSERT_TRUE(waitFor([&] { return wp.RichViewEdit1->hasFocus(); }));

    QList<ModalRequest> tools;
    ModalSeam::setResponder([&](const ModalRequest &r) {
        if (r.kind == QLatin1String("wordtool"))
            tools << r;
        ModalAnswer closed;
        closed.result = QDialog::Rejected;
        return closed;
    });
    struct
    {
        bool button; // the Word Tool's button, else Ctrl+D in the editor
        // Positions count in the sentence set above: "geese" is 10 to 15, so a caret at 12 lies
        // inside it, and 17 lies inside "fly", 16 to 19. The ranges 0 to 9 and 20 to 25 are real
        // selections, and the first shows that two words are taken together.
        int from, to; // the editor's selection (from == to: only the caret there)
        const char *word;
    } const cases[] = {
        { false, 12, 12, "geese" },
        { true, 17, 17, "fly" },
        { false, 0, 9, "Flocks of" },
        { true, 20, 25, "south" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        tools.clear();
        QTextCursor caret(wp.RichViewEdit1->document());
        caret.setPosition(c.from);
        // Moving with KeepAnchor leaves the anchor at from, which makes the selection; with equal
        // positions it is just a caret.
        caret.setPosition(c.to, QTextCursor::KeepAnchor);
        wp.RichViewEdit1->setTextCursor(caret);
        // The focus is set again in each round, since the dialog or the button click of the round
        // before may have moved it.
        wp.RichViewEdit1->setFocus();
        if (c.button)
            QTest::mouseClick(browser->ControlPanel.btnWordExplorer1, Qt::LeftButton);
        else
            QTest::keyClick(wp.RichViewEdit1, Qt::Key_D, Qt::ControlModifier);
        // The list was emptied at the start of the round, so the first entry belongs to this case.
        ASSERT_TRUE(waitFor([&] { return !tools.isEmpty(); }));
        EXPECT_EQ(tools[0].title.toStdString(), std::string("Corval Word Tool - Selected Text: ") + c.word);
        // The word at the caret is selected for the look-up.
        EXPECT_EQ(wp.RichViewEdit1->textCursor().selectedText().toStdString(), c.word);
    }
}
