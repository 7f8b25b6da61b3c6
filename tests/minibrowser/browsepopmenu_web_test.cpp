// The page menu of a mini browser window, in a real main window and engine against the loopback
// server: its new-tab items open the window's own link beside the active tab, at the level the
// window's trust asks for, and never replay a click into a tab's page; the window's mark is used
// up by the request however it ends.
#include "browsepopfixture.h"

#include "foundation/messagedlg.h"
#include "foundation/slottable.h"
#include "foundation/tabpanel.h"
#include "platform/modalseam.h"

#include <QMenu>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace {

// The window's page: a script link above a link to a page, each a block of its own.
const QPoint kScriptLink(150, 50);
const QPoint kPageLink(150, 150);

} // namespace

class BrowsePopMenuWebTest : public BrowsePopWebTest
{
protected:
    void SetUp() override
    {
        BrowsePopWebTest::SetUp();
        ModalSeam::reset();
        ModalSeam::setScripted(true);
        // The tab's page counts every press it is given and opens the window from a small button.
        server.page("/counting",
                    titled("Source",
                           "<script>var presses = 0; document.addEventListener('mousedown', function () "
                           "{ presses++; }, true);</script>"
                           "<button onclick=\"window.open('/links', '', 'width=400,height=300')\" "
                           "style=\"width:100px;height:40px\">open</button>"));
        server.page("/links",
                    titled("Links",
                           "<a href=\"javascript:void(0)\" style=\"display:block;width:300px;height:100px\">"
                           "script</a><a href=\"/target\" style=\"display:block;width:300px;height:100px\">"
                           "page</a>"));
        server.page("/target", titled("Target", "target"));
    }

    void TearDown() override
    {
        ModalSeam::reset();
        BrowsePopWebTest::TearDown();
    }

    TfrmBrowsePop *openLinksPop()
    {
        if (!loadSource(QStringLiteral("/counting")))
            return nullptr;
        clickAt(sourceWB(), QPoint(40, 20));
        return waitForPop(QStringLiteral("/links"));
    }

    // The presses the tab's page has been given.
    int pressesInTab()
    {
        QVariant value;
        bool done = false;
        sourceWB()->page()->runJavaScript(QStringLiteral("presses"), [&](const QVariant &v) {
            value = v;
            done = true;
        });
        waitFor([&] { return done; });
        return value.toInt();
    }

    // A right click in the window's page where a person makes it; TRUE once the menu shows.
    bool rightClickIn(TfrmBrowsePop *pop, const QPoint &at)
    {
        QWidget *surface = pop->WB->focusProxy() ? pop->WB->focusProxy() : pop->WB;
        QMenu *menu = browser->popCtx;
        if (menu && menu->isVisible())
            menu->hide();
        QTest::mouseMove(surface, at);
        for (int attempt = 0; attempt < 2; ++attempt) {
            QTest::mouseClick(surface, Qt::RightButton, Qt::NoModifier, at);
            if (waitFor([&] { return browser->popCtx && browser->popCtx->isVisible(); }, 6000))
                return true;
        }
        return false;
    }

    void choose(const char *name)
    {
        QAction *a = browser->popCtx->findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_TRUE(a && a->isVisible()) << name;
        a->trigger();
        browser->popCtx->hide();
        QCoreApplication::processEvents();
    }

    int tabCount() const { return browser->Slots.iLayerTabCount[browser->Slots.iActiveLayer]; }

    // The slots other than `source` and `known` whose browsers show `address`.
    QList<int> slotsShowing(const QString &address, const QList<int> &known = {}) const
    {
        QList<int> found;
        for (int n = 1; n <= 32; ++n)
            if (TEmbeddedWB *w = slots_->Slot[n].EWB;
                n != source && !known.contains(n) && w && browser->Slots.TP[n] && w->LocationURL() == address)
                found << n;
        return found;
    }

    static int shownWithText(const QString &text)
    {
        int count = 0;
        for (const ModalRequest &r : ModalSeam::shown())
            count += r.text.contains(text);
        return count;
    }
};

TEST_F(BrowsePopMenuWebTest, ANewTabFromTheWindowsMenuTakesItsLinkAndNeverClicksTheTabsPage)
{
    TfrmBrowsePop *pop = openLinksPop();
    ASSERT_TRUE(pop);
    const int pressesBefore = pressesInTab();
    const int tabsBefore = tabCount();
    const QString refusal = QStringLiteral("Can't launch a javascript link into a new tab from a popup window.");

    // A script link cannot become a tab: the program says so, makes no tab, and gives the tab's
    // page no click at the window's point.
    ASSERT_TRUE(rightClickIn(pop, kScriptLink));
    EXPECT_EQ(browser->Navigation->sLinkUnderMouse.toStdString(), "javascript:void(0)");
    choose("OpeninNewTabDefaultsafety1");
    EXPECT_TRUE(waitFor([&] { return shownWithText(refusal) == 1; })) << "no word of the refusal";
    QTest::qWait(500);
    EXPECT_EQ(pressesInTab(), pressesBefore) << "a click went to the tab's page";
    EXPECT_EQ(tabCount(), tabsBefore);
    EXPECT_FALSE(browser->MasterTimer->state.iMenuFromBrowsePop);

    // A page link of a Cautious window opens beside the active tab at the default level; of a
    // Jungle-safe window, Jungle-safe. The active tab stays active, and the mark is used up.
    const QString target = server.url(QStringLiteral("/target")).toString();
    struct
    {
        int windowLevel;
        int tabLevel;
    } const cases[] = { { 3, 3 }, { 1, 1 } };
    QList<int> made;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.windowLevel);
        if (pop->iTrustLevel != c.windowLevel) {
            pop->ChangeTrustLevelButtonAndLevelTo(c.windowLevel);
            ASSERT_TRUE(waitFor([&] {
                return pop->WB->ReadyState() == READYSTATE_COMPLETE &&
                    pop->WB->AppliedPolicy().scripts == (c.windowLevel != 1);
            }));
        }
        ASSERT_TRUE(rightClickIn(pop, kPageLink));
        EXPECT_EQ(browser->Navigation->sLinkUnderMouse.toStdString(), target.toStdString());
        choose("OpeninNewTabDefaultsafety1");
        QList<int> fresh;
        ASSERT_TRUE(waitFor([&] { return !(fresh = slotsShowing(target, made)).isEmpty(); }));
        made << fresh.first();
        EXPECT_EQ(browser->Slots.TP[fresh.first()]->Tab().iTrustLevel, c.tabLevel);
        EXPECT_EQ(slots_->iActivePanelNum, source);
        EXPECT_FALSE(browser->MasterTimer->state.iMenuFromBrowsePop);
    }
    EXPECT_EQ(pressesInTab(), pressesBefore);
}

// Once the window's menu has gone (closed, or its command done), the word commands of the main
// window take the tab in front again, not the window's page.
TEST_F(BrowsePopMenuWebTest, AfterTheWindowsMenuHasGoneTheWordCommandsTakeTheTabInFront)
{
    server.page("/wordsrc",
                titled("Words",
                       "<p id='w' style='margin:0;height:40px'>tabword here</p>"
                       "<button onclick=\"window.open('/wordpop', '', 'width=400,height=300')\" "
                       "style=\"width:100px;height:40px\">open</button>"));
    server.page("/wordpop", titled("Pop words", "<p id='p' style='margin:0;height:100px'>popword here</p>"));
    ASSERT_TRUE(loadSource(QStringLiteral("/wordsrc")));
    clickAt(sourceWB(), QPoint(40, 60));
    TfrmBrowsePop *pop = waitForPop(QStringLiteral("/wordpop"));
    ASSERT_TRUE(pop);
    const auto selectFirstWord = [&](TEmbeddedWB *wb, const char *id, const char *word) {
        wb->page()->runJavaScript(QStringLiteral("(() => { const r = document.createRange();"
                                                 " const t = document.getElementById('%1').firstChild;"
                                                 " r.setStart(t, 0); r.setEnd(t, 7);"
                                                 " getSelection().removeAllRanges(); getSelection().addRange(r); })()")
                                      .arg(QLatin1String(id)),
                                  QWebEngineScript::ApplicationWorld);
        return waitFor([&] { return wb->SelectedText() == QLatin1String(word); });
    };
    QList<ModalRequest> asked;
    ModalSeam::setResponder([&](const ModalRequest &r) {
        if (r.kind == QLatin1String("thesaurus"))
            asked << r;
        return ModalAnswer {};
    });
    QAction *thesaurus = browser->popupDictionaryThesaurus
        ? browser->popupDictionaryThesaurus->findChild<QAction *>(QStringLiteral("Thesaurus1"))
        : nullptr;
    ASSERT_TRUE(thesaurus);
    // The menu closed without a command, and the menu's " Select All" done.
    for (const char *command : { "", "SelectAllPerContext" }) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(selectFirstWord(pop->WB, "p", "popword"));
        ASSERT_TRUE(rightClickIn(pop, QPoint(30, 20)));
        if (*command)
            choose(command);
        else
            browser->popCtx->hide();
        ASSERT_TRUE(waitFor([&] { return !browser->Navigation->bContextMenuBuilding; }));
        QCoreApplication::processEvents();
        ASSERT_TRUE(selectFirstWord(sourceWB(), "w", "tabword"));
        asked.clear();
        thesaurus->trigger();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].text.toStdString(), "tabword");
    }
}
