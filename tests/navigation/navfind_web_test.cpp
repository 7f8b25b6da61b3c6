// Find text and find-and-highlight in a real window over served pages: Ctrl+H highlights the
// search box's terms in the page and in a frame of another origin and puts the summary at the
// top, page text and typed terms never become markup, typing, Enter and F3 walk the visible
// matches across the frame and start over after the last one, and F4 walks a followed summary
// term.
#include "support/browserpagefixture.h"

#include "mainwindow/mastertimer.h"
#include "mainwindow/notifypanel.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QWebEngineScript>

#include <gtest/gtest.h>

class FindWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        openWindow();
        browser->activateWindow();
        QApplication::setActiveWindow(browser);
    }
    TNavigationModule &nav() { return *browser->Navigation; }
    QComboBox *box() { return browser->ControlPanel.comboUSearch; }
    QWidget *page() { return wb->focusProxy(); }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        page()->setFocus();
        QTest::keyClick(page(), Qt::Key(k), mods);
    }
    QString notice() const
    {
        TNotifyPanel *panel = browser->MasterTimer->notify.pnlNotify;
        return panel && panel->isVisible() ? panel->Caption() : QString();
    }
    // Runs a script in the page's own world and returns its answer.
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
    bool idle()
    {
        return waitFor([&] { return !nav().bHighlightRunning && !nav().bFindRunning; });
    }
    // The id of the element around the top document's selection ("" when it is elsewhere).
    QString selectedId()
    {
        return script(QStringLiteral("(function(){var s=getSelection();if(!s.rangeCount)return '';"
                                     "var n=s.anchorNode;n=n.nodeType===1?n:n.parentElement;"
                                     "var e=n&&n.closest('[id]');return e?e.id:'';})()"))
            .toString();
    }
};

TEST_F(FindWebTest, CtrlHHighlightsTermsInThePageAndItsFrameOfAnotherOrigin)
{
    server.page("/inner", "<html><body><p>red pear apple red</p></body></html>");
    server.page("/page",
                "<html><head><title>Fruit</title></head><body><p id=one>apple red pear. An apple is red.</p>"
                "<span style=\"visibility:hidden\">apple</span><div style=\"display:none\">apple red</div>"
                "<iframe src=\"" +
                    server.otherOriginUrl(QStringLiteral("/inner")).toString().toUtf8() +
                    "\" width=400 height=100></iframe></body></html>");
    ASSERT_TRUE(load(QStringLiteral("/page"), QStringLiteral("  Fruit ")));
    ASSERT_TRUE(waitFor([&] { return script(QStringLiteral("frames.length")).toInt() == 1; }));
    QTest::qWait(300); // the frame's document is there

    box()->setEditText(QStringLiteral("apple red pear"));
    key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return notice().startsWith(QLatin1String("Highlighted")); })) << qPrintable(notice());
    ASSERT_TRUE(idle());
    // red 2+2, pear 1+1, apple 2+1, the whole phrase once; hidden and undisplayed text uncounted.
    EXPECT_EQ(notice(), QStringLiteral("Highlighted 10"));
    EXPECT_EQ(nav().iHighlightTotalCount, 10);

    // The summary at the top lists the terms shortest first, each linked to its anchor.
    const QJsonArray rows =
        QJsonDocument::fromJson(
            script(QStringLiteral(
                       "JSON.stringify(Array.from(document.body.querySelectorAll('table table tr')).slice(1).map("
                       "function(r){var a=r.querySelector('a');return [r.cells[1].innerText.trim(),"
                       "r.cells[2].innerText.trim(),a?a.getAttribute('href'):'',"
                       "a?a.querySelector('span').style.backgroundColor:'']}))"))
                .toString()
                .toUtf8())
            .array();
    ASSERT_EQ(rows.size(), 4);
    const QStringList terms { "red", "pear", "apple", "apple red pear" };
    const QStringList counts { "4", "2", "3", "1" };
    const QStringList colors { "yellow", "lime", "rgb(255, 204, 255)", "rgb(255, 193, 102)" };
    for (int i = 0; i < 4; ++i) {
        const QJsonArray r = rows[i].toArray();
        EXPECT_EQ(r[0].toString(), counts[i]) << i;
        EXPECT_EQ(r[1].toString(), terms[i]) << i;
        EXPECT_EQ(r[3].toString(), colors[i]) << i;
        const QString href = r[2].toString();
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^http://[^#]+/page#CorvalTextTag_\\d{11}$")).match(href).hasMatch())
            << qPrintable(href);
        const QString name = href.mid(href.indexOf(QLatin1Char('#')) + 1);
        EXPECT_EQ(script(QStringLiteral("document.getElementsByName('%1').length").arg(name)).toInt(), 1)
            << qPrintable(name);
    }
    EXPECT_EQ(script(QStringLiteral("document.body.firstElementChild.tagName")).toString(), QStringLiteral("P"));
    // Hidden text stays as it was.
    EXPECT_EQ(script(QStringLiteral("document.querySelector('span[style*=hidden]').children.length")).toInt(), 0);
    EXPECT_EQ(script(QStringLiteral("document.querySelector('div[style*=none]').children.length")).toInt(), 0);
    EXPECT_EQ(browser->MasterTimer->state.iUSearchMode, 2);
}

TEST_F(FindWebTest, PageTextAndTypedTermsNeverBecomeMarkup)
{
    server.page("/esc",
                "<html><head><title>Escape</title></head><body><p>&lt;img src=x "
                "onerror=document.title='pwned'&gt; shown as text</p></body></html>");
    ASSERT_TRUE(load(QStringLiteral("/esc"), QStringLiteral("  Escape ")));
    box()->setEditText(QStringLiteral("<img src=x onerror=document.title='pwned'>"));
    key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return notice().startsWith(QLatin1String("Highlighted")); })) << qPrintable(notice());
    ASSERT_TRUE(idle());
    QTest::qWait(300);
    EXPECT_EQ(script(QStringLiteral("document.images.length")).toInt(), 0);
    EXPECT_EQ(script(QStringLiteral("document.title")).toString(), QStringLiteral("Escape"));
    EXPECT_TRUE(script(QStringLiteral("document.body.innerText"))
                    .toString()
                    .contains(QStringLiteral("<img src=x onerror=document.title='pwned'> shown as text")));
    // The summary shows the typed terms as text too.
    EXPECT_TRUE(script(QStringLiteral("document.querySelector('table').innerText"))
                    .toString()
                    .contains(QStringLiteral("onerror=document.title='pwned'>")));
}

TEST_F(FindWebTest, TypingAndF3WalkTheVisibleMatchesAcrossTheFrameAndStartOver)
{
    server.page("/kin", "<html><body><p id=f1>a kiwi here</p></body></html>");
    server.page("/kiwi",
                "<html><head><title>Kiwi</title></head><body><p id=k1>one kiwi</p>"
                "<p style=\"visibility:hidden\" id=h>hidden kiwi</p><p id=k2>two kiwi</p>"
                "<iframe src=\"" +
                    server.otherOriginUrl(QStringLiteral("/kin")).toString().toUtf8() +
                    "\" width=400 height=100></iframe></body></html>");
    ASSERT_TRUE(load(QStringLiteral("/kiwi"), QStringLiteral("  Kiwi ")));
    ASSERT_TRUE(waitFor([&] { return script(QStringLiteral("frames.length")).toInt() == 1; }));
    QTest::qWait(300);

    // Ctrl+F sets the find-text mode and gives the box the keys; typing searches the page.
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(browser->MasterTimer->state.bFindTextMode);
    EXPECT_EQ(browser->MasterTimer->state.iUSearchMode, 2);
    box()->lineEdit()->selectAll();
    QTest::keyClicks(box()->lineEdit(), QStringLiteral("kiwi"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(notice(), QStringLiteral("Text found, F3 for next"));
    EXPECT_EQ(selectedId(), QStringLiteral("k1"));

    // Enter in the box finds the next match, passing over the hidden one; F3 goes on into the
    // frame, reports the end and starts over.
    QTest::keyClick(box()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(idle());
    EXPECT_EQ(selectedId(), QStringLiteral("k2"));
    key(Qt::Key_F3);
    ASSERT_TRUE(idle());
    EXPECT_EQ(notice(), QStringLiteral("Text found, F3 for next"));
    EXPECT_EQ(nav().sLastFoundDocURL, server.otherOriginUrl(QStringLiteral("/kin")).toString());
    key(Qt::Key_F3);
    ASSERT_TRUE(idle());
    EXPECT_EQ(notice(), QStringLiteral("Text not found (reached end)"));
    key(Qt::Key_F3);
    ASSERT_TRUE(idle());
    EXPECT_EQ(notice(), QStringLiteral("Text found, F3 for next"));
    EXPECT_EQ(selectedId(), QStringLiteral("k1"));
}

TEST_F(FindWebTest, F4WalksTheTermOfAFollowedSummaryLink)
{
    server.page("/plum",
                "<html><head><title>Plum</title></head><body><p id=p1>plum one</p><p id=p2>plum two</p>"
                "<p id=p3>plum three</p></body></html>");
    ASSERT_TRUE(load(QStringLiteral("/plum"), QStringLiteral("  Plum ")));
    box()->setEditText(QStringLiteral("plum"));
    key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return notice() == QLatin1String("Highlighted 3"); })) << qPrintable(notice());
    ASSERT_TRUE(idle());
    // The user follows the summary link to the first match.
    script(QStringLiteral("document.querySelector('a[href*=CorvalTextTag]').click()"));
    ASSERT_TRUE(waitFor([&] { return nav().bTagLinkClicked; }));
    EXPECT_EQ(nav().sHighlightTermClicked, QStringLiteral("plum"));
    // The summary's link and the match jumped to come first: F4 goes on to the next one.
    key(Qt::Key_F4);
    ASSERT_TRUE(idle());
    EXPECT_EQ(notice(), QStringLiteral("Highlighted text found, F4 for next"));
    EXPECT_EQ(selectedId(), QStringLiteral("p2"));
    key(Qt::Key_F4);
    ASSERT_TRUE(idle());
    EXPECT_EQ(selectedId(), QStringLiteral("p3"));
    key(Qt::Key_F4);
    ASSERT_TRUE(idle());
    EXPECT_EQ(notice(), QStringLiteral("Text not found (reached end)"));
}
