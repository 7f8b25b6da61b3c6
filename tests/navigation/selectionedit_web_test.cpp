// The page menu's selected-text commands in a real window over served pages, driven through the
// menu's handler as the menu's clicks are: the selection is highlighted, recoloured, resized,
// deleted, commented and replaced in the live page, also inside a frame of another origin; typed
// comments stay text whatever they hold, and the page's own text, non-ASCII included, is kept.
#include "support/browserpagefixture.h"

#include "navigation/selectionedit.h"
#include "platform/modalseam.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QWebEngineScript>

#include <gtest/gtest.h>

namespace {

// The frame's page answers its parent's messages: "select" selects the text of the element named,
// "dump" posts back its body's markup and text.
const QByteArray kFrameScript =
    "<script>addEventListener('message',function(e){var d=e.data||{};"
    "if(d.op==='select'){var r=document.createRange();r.selectNodeContents(document.getElementById(d.id));"
    "getSelection().removeAllRanges();getSelection().addRange(r);parent.postMessage({selected:getSelection()"
    ".toString()},'*');}"
    "else if(d.op==='dump'){parent.postMessage({html:document.body.innerHTML,text:document.body.innerText,"
    "sel:getSelection().toString()},'*');}});</script>";

} // namespace

class SelectionEditWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        openWindow();
    }

    QVariant script(const QString &code)
    {
        QVariant answer;
        bool done = false;
        wb->page()->runJavaScript(code, QWebEngineScript::MainWorld, [&](const QVariant &v) {
            answer = v;
            done = true;
        });
        waitFor([&] { return done; });
        return answer;
    }
    QString text(const QString &code) { return script(code).toString(); }

    // Selects the text of the element with the id in the top document, once the last command's
    // answer is in. The program clears the selection when the answer comes, which can be after
    // the page shows the command's change, and the clearing reaches the page by another way than
    // the scripts here: the selection is made again until it stays.
    void select(const QString &id)
    {
        ASSERT_TRUE(waitFor([&] { return wb->ProbeRequestsWaiting() == 0; }, 10000));
        const QString code = QStringLiteral("(function(){var r=document.createRange();"
                                            "r.selectNodeContents(document.getElementById('%1'));"
                                            "getSelection().removeAllRanges();getSelection().addRange(r);})()")
                                 .arg(id);
        ASSERT_TRUE(waitFor(
            [&] {
                script(code);
                QTest::qWait(50);
                return !text(QStringLiteral("getSelection().toString()")).isEmpty();
            },
            10000));
    }

    // Clicks a page-menu item as the menu does.
    void click(const char *item)
    {
        QAction *a = browser->popCtx->findChild<QAction *>(QString::fromLatin1(item));
        ASSERT_TRUE(a) << item;
        browser->OurContextMenuClicks(a);
    }

    // Waits for `code` (a JS expression) to give `expected`.
    bool becomes(const QString &code, const QString &expected)
    {
        return waitFor([&] { return text(code) == expected; }, 10000);
    }

    // The frame's answer to a message of the top document, as JSON.
    QJsonObject askFrame(const QString &message)
    {
        script(QStringLiteral("window.__answer=null;addEventListener('message',function(e){"
                              "if(e.data&&!e.data.__cvn)window.__answer=JSON.stringify(e.data);},{once:true});"
                              "frames[0].postMessage(%1,'*');")
                   .arg(message));
        QString answer;
        waitFor([&] { return !(answer = text(QStringLiteral("window.__answer||''"))).isEmpty(); }, 10000);
        return QJsonDocument::fromJson(answer.toUtf8()).object();
    }
    QJsonObject frameDump() { return askFrame(QStringLiteral("{op:'dump'}")); }
};

TEST_F(SelectionEditWebTest, FormattingItemsChangeOnlyTheSelectedTextAndClearTheSelection)
{
    server.page("/fmt",
                "<html><head><title>Fmt</title></head><body>"
                "<p id=p1>before <b id=s1>Zürich 東京</b> after</p><p id=p2>keep <i id=s2>this</i></p>"
                "</body></html>");
    ASSERT_TRUE(load(QStringLiteral("/fmt"), QStringLiteral("  Fmt ")));
    // The computed style of the selected text: `prop` of the element holding "Zürich", or, for the
    // background, of the nearest element up to the paragraph that has one.
    auto styleOfText = [](const char *prop) {
        return QStringLiteral("(function(){var w=document.createTreeWalker(document.getElementById('p1'),"
                              "NodeFilter.SHOW_TEXT),n;while((n=w.nextNode())&&n.data.indexOf('Z\u00fcrich')<0);"
                              "if(!n)return '';var e=n.parentElement,p='%1';if(p!=='backgroundColor')"
                              "return getComputedStyle(e)[p];for(;e&&e.id!=='p1';e=e.parentElement){"
                              "var c=getComputedStyle(e)[p];if(c!=='rgba(0, 0, 0, 0)')return c;}return '';})()")
            .arg(QLatin1String(prop));
    };
    struct Case
    {
        const char *item;
        const char *prop;
        const char *expected;
    };
    const Case cases[] = {
        { "Yellow1", "backgroundColor", "rgb(255, 255, 153)" },
        { "Red1", "color", "rgb(255, 51, 0)" },
        { "N241", "fontSize", "32px" },
        { "CourierNew1", "fontFamily", "Courier" },
        // Bold switches: the bold text loses its bold.
        { "Bold1", "fontWeight", "400" },
    };
    for (const Case &c : cases) {
        select(QStringLiteral("s1"));
        click(c.item);
        EXPECT_TRUE(becomes(styleOfText(c.prop), QString::fromLatin1(c.expected)))
            << c.item << ": " << qPrintable(text(styleOfText(c.prop)));
        EXPECT_EQ(text(QStringLiteral("getSelection().toString()")), QString()) << c.item;
        // The page's text is all there, non-ASCII included, and the other paragraph untouched.
        EXPECT_EQ(text(QStringLiteral("document.getElementById('p1').innerText")),
                  QStringLiteral("before Zürich 東京 after"))
            << c.item;
        EXPECT_EQ(text(QStringLiteral("document.getElementById('p2').innerHTML")),
                  QStringLiteral("keep <i id=\"s2\">this</i>"))
            << c.item;
    }
    // The formats add up, and the page stays a page: it is not left editable.
    EXPECT_EQ(text(styleOfText("fontSize")), QStringLiteral("32px"));
    EXPECT_EQ(text(styleOfText("backgroundColor")), QStringLiteral("rgb(255, 255, 153)"));
    EXPECT_EQ(text(QStringLiteral("document.designMode")), QStringLiteral("off"));
}

TEST_F(SelectionEditWebTest, DeleteAndHighlightWorkInAFrameOfAnotherOrigin)
{
    server.page("/inner",
                "<html><body><p id=f1>frame words <span id=f2>to go</span> end</p>" + kFrameScript + "</body></html>");
    server.page("/outer",
                "<html><head><title>Outer</title></head><body><p id=t1>top text</p><iframe src=\"" +
                    server.otherOriginUrl(QStringLiteral("/inner")).toEncoded() +
                    "\" width=400 height=100></iframe></body></html>");
    ASSERT_TRUE(load(QStringLiteral("/outer"), QStringLiteral("  Outer ")));
    ASSERT_TRUE(waitFor([&] { return script(QStringLiteral("frames.length")).toInt() == 1; }));
    ASSERT_EQ(askFrame(QStringLiteral("{op:'select',id:'f2'}")).value(QLatin1String("selected")).toString(),
              QStringLiteral("to go"));

    click("Deleteselectedblock1");
    ASSERT_TRUE(waitFor(
        [&] { return !frameDump().value(QLatin1String("text")).toString().contains(QLatin1String("to go")); }, 10000));
    QJsonObject dump = frameDump();
    EXPECT_EQ(dump.value(QLatin1String("text")).toString().simplified(), QStringLiteral("frame words end"));
    EXPECT_EQ(text(QStringLiteral("document.body.innerText")).simplified(), QStringLiteral("top text"));

    askFrame(QStringLiteral("{op:'select',id:'f1'}"));
    click("Pink1");
    ASSERT_TRUE(waitFor(
        [&] {
            return frameDump()
                .value(QLatin1String("html"))
                .toString()
                .contains(QLatin1String("background-color: rgb(255, 204, 255)"));
        },
        10000))
        << qPrintable(frameDump().value(QLatin1String("html")).toString());
    dump = frameDump();
    EXPECT_EQ(dump.value(QLatin1String("sel")).toString(), QString());
    // The top document is untouched.
    EXPECT_EQ(text(QStringLiteral("document.getElementById('t1').outerHTML")),
              QStringLiteral("<p id=\"t1\">top text</p>"));
}

TEST_F(SelectionEditWebTest, TypedCommentsStayTextAndTypedHtmlGoesBeforeAfterOrInPlace)
{
    server.page("/mark",
                "<html><head><title>Mark</title></head><body>"
                "<p id=c>Ærøskøbing <span id=cs>Straße 東京</span> end</p>"
                "<p id=h>one <span id=hs>two</span> three</p></body></html>");
    ASSERT_TRUE(load(QStringLiteral("/mark"), QStringLiteral("  Mark ")));

    // A comment holding quotes, markup and a script end stays text, before the selection.
    const QString comment = QStringLiteral("Grüße \"q\" 'a' </script><b>bold</b><script>document.title='x'</script>");
    ModalAnswer typed;
    typed.result = 1;
    typed.text = comment;
    ModalSeam::pushAnswer(typed);
    select(QStringLiteral("cs"));
    click("Insertacomment1");
    ASSERT_TRUE(becomes(QStringLiteral("(function(){var s=document.querySelector('#c font span');"
                                       "return s?s.textContent:''})()"),
                        QStringLiteral(" ") + comment + QStringLiteral(" ")));
    EXPECT_EQ(text(QStringLiteral("document.querySelector('#c font').getAttribute('color')")), QStringLiteral("Blue"));
    EXPECT_EQ(script(QStringLiteral("document.querySelectorAll('#c b, #c script').length")).toInt(), 0);
    EXPECT_EQ(text(QStringLiteral("document.title")), QStringLiteral("Mark"));
    // The comment comes first in the selection, whose own text follows unchanged.
    EXPECT_EQ(text(QStringLiteral("document.getElementById('cs').firstChild.tagName")), QStringLiteral("FONT"));
    EXPECT_EQ(text(QStringLiteral("document.getElementById('cs').lastChild.data")), QStringLiteral("Straße 東京"));
    EXPECT_EQ(text(QStringLiteral("document.getElementById('c').firstChild.data")), QStringLiteral("Ærøskøbing "));
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    EXPECT_EQ(ModalSeam::shown().first().title, QStringLiteral("  Insert Comment"));
    EXPECT_EQ(ModalSeam::shown().first().text, QStringLiteral("Comment:"));

    // Text or HTML: plain text keeps its blanks, HTML is put in as typed; before, after, in place.
    struct Case
    {
        const char *item;
        const char *typed;
        const char *markup; // the paragraph afterwards
    };
    const Case cases[] = {
        { "InsertalineofHTMLbefore1", "<i>pre</i>", "one <span id=\"hs\"><i>pre</i>two</span> three" },
        { "InsertalineofHTMLafter1", "x  y", "one <span id=\"hs\"><i>pre</i>twox&nbsp;&nbsp;y</span> three" },
        { "InsertabreakBRbeforetheselection1", "", "one <span id=\"hs\"><br><i>pre</i>twox&nbsp;&nbsp;y</span> three" },
        { "Replaceselectionwithtext1", "<u>new</u><script>document.title='ran'</script>",
          "one <span id=\"hs\"><u>new</u><script>document.title='ran'</script></span> three" },
    };
    for (const Case &c : cases) {
        if (*c.typed) {
            ModalAnswer a;
            a.result = 1;
            a.text = QString::fromUtf8(c.typed);
            ModalSeam::pushAnswer(a);
        }
        select(QStringLiteral("hs"));
        click(c.item);
        EXPECT_TRUE(becomes(QStringLiteral("document.getElementById('h').innerHTML"), QString::fromUtf8(c.markup)))
            << c.item << ": " << qPrintable(text(QStringLiteral("document.getElementById('h').innerHTML")));
    }
    // A script in typed HTML never runs.
    EXPECT_EQ(text(QStringLiteral("document.title")), QStringLiteral("Mark"));
}

TEST_F(SelectionEditWebTest, WithoutSelectionOrWithTheBoxCancelledNothingChanges)
{
    server.page("/none",
                "<html><head><title>None</title></head><body><p id=a>alpha</p><p id=b>beta</p>"
                "</body></html>");
    ASSERT_TRUE(load(QStringLiteral("/none"), QStringLiteral("  None ")));
    const QString before = text(QStringLiteral("document.body.innerHTML"));

    // Nothing selected: the page answers that, and nothing changes.
    QList<int> answers;
    SelectionEdit::HighlightMostRecentContextMenuInvokedWBSelectedTextWithThisColor(wb, QStringLiteral("#FFFF99"),
                                                                                    [&](int a) { answers << a; });
    SelectionEdit::ExecThisCommandOnTheSelection(wb, QStringLiteral("Delete"), [&](int a) { answers << a; });
    SelectionEdit::PasteThisTextCommentBeforeThisRange(wb, QStringLiteral("c"), [&](int a) { answers << a; });
    ASSERT_TRUE(waitFor([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers, QList<int>({ 0, 0, 0 }));
    EXPECT_EQ(text(QStringLiteral("document.body.innerHTML")), before);

    // A cancelled box inserts nothing and leaves the selection as it was.
    select(QStringLiteral("a"));
    click("Insertacomment1"); // no scripted answer: the box is cancelled
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    EXPECT_EQ(text(QStringLiteral("getSelection().toString()")), QStringLiteral("alpha"));
    EXPECT_EQ(text(QStringLiteral("document.body.innerHTML")), before);
}

TEST_F(SelectionEditWebTest, SelectedTextOpensInANewTabBesideTheActiveOne)
{
    server.page("/target", "<html><head><title>Target</title></head><body>target</body></html>");
    const QString address = url(QStringLiteral("/target"));
    server.page("/list",
                "<html><head><title>List</title></head><body><p>see <span id=u> " + address.toUtf8() +
                    " </span> here</p></body></html>");
    ASSERT_TRUE(load(QStringLiteral("/list"), QStringLiteral("  List ")));
    const QString clipboardBefore = QStringLiteral("the user's own clipboard text");
    QGuiApplication::clipboard()->setText(clipboardBefore);

    select(QStringLiteral("u"));
    click("LaunchSelectedinaNewTabJunglesafe1");
    int made = 0;
    ASSERT_TRUE(waitFor([&] {
        for (int n = 2; n <= TNavigationModule::kSlotCount && !made; ++n)
            if (TEmbeddedWB *w = browser->TabSlots->Slot[n].EWB; w && w->LocationURL() == address)
                made = n;
        return made != 0;
    }));
    ASSERT_TRUE(browser->Slots.TP[made]);
    EXPECT_EQ(browser->Slots.Tab[made].iTrustLevel, 1); // Jungle-safe
    EXPECT_EQ(browser->TabSlots->iActivePanelNum, 1); // the page stays in front
    EXPECT_EQ(position(made), position(1) + 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), clipboardBefore);

    // With neither a link nor a selection, the download item says so.
    script(QStringLiteral("getSelection().removeAllRanges()"));
    click("DownloadasaURLwithCorvalDownloadManager1");
    bool told = false;
    for (const ModalRequest &r : ModalSeam::shown())
        told = told || r.text.contains(QLatin1String("No valid link or selected text to download."));
    EXPECT_TRUE(told);
}
