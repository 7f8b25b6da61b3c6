// The page menus' spell check in a real window over a page of the loopback server: " Check
// Spelling" over a text box walks its misspelt words through the spelling dialog and writes the
// corrections back; a cancel leaves the box as it was; " Spell Check Word" checks a selection of
// the page's text; both reach into a frame of another origin.
#include "support/browserpagefixture.h"

#include "foundation/messagedlg.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/notifypanel.h"

#include <QApplication>
#include <QMenu>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Builds what a responder returns to play the user who presses Change: the button's result
// together with the word that replaces the misspelt one.
ModalAnswer change(const QString &to)
{
    ModalAnswer a;
    a.result = 1; // Change
    a.text = to;
    return a;
}

} // namespace

class PageSpellWebTest : public BrowserPageTest
{
protected:
    // A failed ASSERT in here keeps gtest from running the test body, so each test can rely on the
    // page being loaded. The base class has to be set up first, because the server used next
    // belongs to it.
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        // The fixed positions are part of the tests, which click at plain window points: (150, 40)
        // falls in the text box and (100, 115) in the password box. The password is misspelt on
        // purpose, so that reading it would bring up a spelling dialog.
        server.page("/form",
                    "<html><head><title>Form</title></head><body style='margin:0'>"
                    "<textarea id='t' style='position:absolute;left:0;top:0;width:300px;height:80px'>"
                    "Ths is a tset, fish &amp; chips at example.com</textarea>"
                    "<input id='pw' type='password' value='secrt' style='position:absolute;left:0;"
                    "top:100px;width:200px;height:30px'>"
                    "<p id='p' style='position:absolute;left:0;top:160px;margin:0;font-size:24px'>"
                    "A wrod here</p></body></html>");
        openWindow();
        browser->activateWindow();
        QApplication::setActiveWindow(browser);
        ASSERT_TRUE(load(QStringLiteral("/form"), QStringLiteral("  Form ")));
        QTest::qWait(200);
    }

    QVariant run(const QString &script) { return runScript(script); }

    // The left click first puts the caret into the element under the point, then the right click
    // opens the page menu there. The item is found by its object name, so its caption may change.
    // An ASSERT here leaves only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    void rightClickAndChoose(const QPoint &at, const char *item)
    {
        QMenu *menu = browser->popCtx;
        QTest::mouseClick(surface(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseClick(surface(), Qt::RightButton, Qt::NoModifier, at);
        ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }, 10000));
        QAction *a = menu->findChild<QAction *>(QLatin1String(item));
        // A hidden item can still be triggered from code, so its visibility is checked to prove
        // that a user could have chosen it.
        ASSERT_TRUE(a && a->isVisible()) << item;
        a->trigger();
        // Triggering an action from code does not close the menu, so it is hidden by hand before
        // the next step clicks the page.
        menu->hide();
    }

    // The seam records message boxes as well, so only requests of the spelling kind are counted;
    // each comparison adds 0 or 1.
    int spellingDialogs() const
    {
        int n = 0;
        for (const ModalRequest &r : ModalSeam::shown())
            n += r.kind == QLatin1String("spelling");
        return n;
    }

    QString notice() const
    {
        // The panel pointer can be null, and then the notice counts as empty. This lets a waitFor
        // poll the text before any notice has been shown.
        TNotifyPanel *p = browser->MasterTimer->notify.pnlNotify;
        return p ? p->Caption().trimmed() : QString();
    }
};

TEST_F(PageSpellWebTest, CheckSpellingCorrectsTheTextBoxWordByWord)
{
    QStringList asked;
    // Requests of another kind get the default answer and stay out of the list, so asked holds
    // just the words of the spelling dialogs, in the order they came up.
    ModalSeam::setResponder([&](const ModalRequest &r) {
        if (r.kind != QLatin1String("spelling"))
            return ModalAnswer {};
        asked << r.text;
        return change(r.text == QLatin1String("Ths") ? QStringLiteral("This") : QStringLiteral("test"));
    });
    ASSERT_NO_FATAL_FAILURE(rightClickAndChoose(QPoint(150, 40), "CheckSpellinginCurrentTextBox1"));
    // The check goes on after the menu call returns, so the page is polled. The wait ends as soon
    // as the box starts with "This", and the expectations below then need both words corrected:
    // the box must be written once, after the last word, and not word by word.
    ASSERT_TRUE(waitFor([&] {
        return run(QStringLiteral("document.getElementById('t').value")).toString().startsWith(QLatin1String("This"));
    }));
    // The known words and the address ending were never asked about.
    EXPECT_EQ(asked, QStringList({ QStringLiteral("Ths"), QStringLiteral("tset") }));
    EXPECT_EQ(run(QStringLiteral("document.getElementById('t').value")).toString(),
              QStringLiteral("This is a test, fish & chips at example.com"));
    EXPECT_EQ(notice(), QStringLiteral("Spell check complete."));
}

TEST_F(PageSpellWebTest, ACancelLeavesTheBoxAndAPasswordBoxIsNeverRead)
{
    // The first misspelt word is cancelled: nothing changes.
    ASSERT_NO_FATAL_FAILURE(rightClickAndChoose(QPoint(150, 40), "CheckSpellinginCurrentTextBox1"));
    // No responder is set here, and the default answer counts as a cancel. The waits come before
    // the text is compared, since an unchanged box proves nothing until the check has ended. One
    // dialog also shows that "tset" was not asked after the cancel.
    ASSERT_TRUE(waitFor([&] { return spellingDialogs() == 1; }));
    ASSERT_TRUE(waitFor([&] { return notice() == QLatin1String("User canceled spell check."); }));
    EXPECT_EQ(run(QStringLiteral("document.getElementById('t').value")).toString(),
              QStringLiteral("Ths is a tset, fish & chips at example.com"));

    // Over a password box there is nothing to check.
    ASSERT_NO_FATAL_FAILURE(rightClickAndChoose(QPoint(100, 115), "CheckSpellinginCurrentTextBox1"));
    // The password box answers with a message box instead of a spelling dialog. The empty test
    // guards last(), which must not be called on an empty list.
    ASSERT_TRUE(waitFor([&] {
        return !ModalSeam::shown().isEmpty() &&
            ModalSeam::shown().last().title.endsWith(QLatin1String("Message (Corval Spell Checker)"));
    }));
    // The count is still the one from the text box, so no word of the password was offered for
    // correction.
    EXPECT_EQ(spellingDialogs(), 1);
}

TEST_F(PageSpellWebTest, SpellCheckWordChecksTheSelectedText)
{
    ModalSeam::setResponder([&](const ModalRequest &r) {
        return r.kind == QLatin1String("spelling") ? change(QStringLiteral("word")) : ModalAnswer {};
    });
    // Nothing selected: nothing is asked and nothing said.
    browser->OurContextMenuClicks(browser->findChild<QAction *>(QStringLiteral("Spellling1")));
    // Nothing is expected to happen, so there is no condition to poll for; a fixed wait gives an
    // unwanted dialog time to appear.
    QTest::qWait(500);
    EXPECT_EQ(spellingDialogs(), 0);

    // Removing the old ranges first makes the paragraph the whole selection. The action is then
    // sent straight to the handler, because the left click in rightClickAndChoose would collapse
    // the selection.
    run(QStringLiteral("var r=document.createRange();r.selectNodeContents(document.getElementById('p'));"
                       "getSelection().removeAllRanges();getSelection().addRange(r);"));
    browser->OurContextMenuClicks(browser->findChild<QAction *>(QStringLiteral("Spellling1")));
    // Only the misspelt word inside the selection is replaced; the words around it must survive,
    // although the selection covered them too.
    ASSERT_TRUE(waitFor([&] {
        return run(QStringLiteral("document.getElementById('p').textContent")).toString() ==
            QLatin1String("A word here");
    }));
    EXPECT_EQ(spellingDialogs(), 1);
}

TEST_F(PageSpellWebTest, BothChecksReachAFrameOfAnotherOrigin)
{
    // The frame tells its parent what its text box and paragraph hold when they change, and
    // selects its paragraph when asked.
    server.page("/inner",
                "<html><body style='margin:0'>"
                "<textarea id='t' style='position:absolute;left:0;top:0;width:300px;height:80px'>Ths is fine</textarea>"
                "<p id='p' style='position:absolute;left:0;top:120px;margin:0'>A wrod here</p><script>"
                "const t = document.getElementById('t'), p = document.getElementById('p');"
                "t.addEventListener('input', () => parent.postMessage({ box: t.value }, '*'));"
                "new MutationObserver(() => parent.postMessage({ para: p.textContent }, '*'))"
                "  .observe(p, { childList: true, subtree: true, characterData: true });"
                "addEventListener('message', e => { if (e.data === 'select') {"
                "  const r = document.createRange(); r.selectNodeContents(p);"
                "  getSelection().removeAllRanges(); getSelection().addRange(r); } });"
                "</script></body></html>");
    // The same server is addressed under another origin, so scripts of the outer page cannot read
    // the frame's document. That is why the results come back through postMessage.
    const QByteArray inner = server.otherOriginUrl(QStringLiteral("/inner")).toString().toUtf8();
    // Each message is merged into got, so a report about the paragraph and one about the box stand
    // side by side and can be polled separately. The frame sits at 0,0 without a border, so window
    // points are also points of the inner page.
    server.page("/framed",
                "<html><head><title>Framed</title></head><body style='margin:0'>"
                "<script>window.got = {}; addEventListener('message', e => Object.assign(got, e.data));</script>"
                "<iframe src='" +
                    inner +
                    "' style='position:absolute;left:0;top:0;width:400px;height:200px;border:0'></iframe>"
                    "</body></html>");
    ASSERT_TRUE(load(QStringLiteral("/framed"), QStringLiteral("  Framed ")));
    ASSERT_TRUE(waitFor([&] { return run(QStringLiteral("frames.length")).toInt() == 1; }));
    // The frame counts as soon as its element exists, before its document has loaded. The extra
    // wait gives the inner script time to add its listener; a select message sent earlier would be
    // lost.
    QTest::qWait(300);
    QStringList asked;
    ModalSeam::setResponder([&](const ModalRequest &r) {
        if (r.kind != QLatin1String("spelling"))
            return ModalAnswer {};
        asked << r.text;
        return change(r.text == QLatin1String("Ths") ? QStringLiteral("This") : QStringLiteral("word"));
    });

    // " Spell Check Word" over the frame's selection.
    run(QStringLiteral("frames[0].postMessage('select', '*')"));
    // postMessage only queues the message, so the frame needs a moment to make the selection
    // before the check reads it.
    QTest::qWait(300);
    browser->OurContextMenuClicks(browser->findChild<QAction *>(QStringLiteral("Spellling1")));
    ASSERT_TRUE(waitFor([&] { return run(QStringLiteral("got.para")).toString() == QLatin1String("A word here"); }))
        << run(QStringLiteral("JSON.stringify(got)")).toString().toStdString();

    // " Check Spelling" over the frame's text box, through the page menu.
    ASSERT_NO_FATAL_FAILURE(rightClickAndChoose(QPoint(150, 40), "CheckSpellinginCurrentTextBox1"));
    // The box is reported from an input event, which setting the value by script does not fire by
    // itself. The correction must therefore raise that event too, or this wait runs out even with
    // the right text in the box.
    ASSERT_TRUE(waitFor([&] { return run(QStringLiteral("got.box")).toString() == QLatin1String("This is fine"); }))
        << run(QStringLiteral("JSON.stringify(got)")).toString().toStdString();
    // The paragraph's word was checked first and the box's second, and the correct words of both
    // never reached the dialog.
    EXPECT_EQ(asked, QStringList({ QStringLiteral("wrod"), QStringLiteral("Ths") }));
    EXPECT_EQ(notice(), QStringLiteral("Spell check complete."));
}
