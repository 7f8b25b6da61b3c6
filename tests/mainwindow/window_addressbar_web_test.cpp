// The address bar in a real window over served pages: autocomplete from the visited list and
// Enter opening the chosen entry, Esc restoring the former address, a typed shortcut with
// search words, the Shift+Ctrl hotkey opening a shortcut in a new tab, and the shortcut
// dialog dropping edits that were not applied.
#include "support/browserpagefixture.h"

#include "favourites/historydropdown.h"
#include "favourites/historylists.h"

#include "favourites/addrbarshortcutsform.h"
#include "favourites/favouritesmodule.h"
#include "favourites/searchengines.h"
#include "foundation/messagedlg.h"
#include "platform/modalseam.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

class AddressBarWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        serveNamedPages({ "one", "two" });
    }
    void open()
    {
        openWindow();
        browser->activateWindow();
        QApplication::setActiveWindow(browser);
    }
    bool loadPage(const QString &path)
    {
        return browser->Navigation->Go(wb, url(path)) &&
            waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == url(path); });
    }
    // Adds lines to section [ABSCts] of the user's settings, as the dialog's Apply stores them.
    void storeShortcuts(const QByteArray &lines)
    {
        QFile file(prefsPath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("\r\n[ABSCts]\r\n" + lines);
        file.close();
        browser->Favourites->LoadShortcutTableFromINI();
    }
    QLineEdit *edit() const { return browser->ControlPanel.editAddress; }
    void typeInto(const QString &text)
    {
        edit()->setFocus();
        edit()->clear();
        QTest::keyClicks(edit(), text);
    }
    QString hostAndPath(const QString &path) const
    {
        const QUrl u = server.url(path);
        return u.host() + QLatin1Char(':') + QString::number(u.port()) + u.path();
    }
};

TEST_F(AddressBarWebTest, TypingTheStartOfAVisitedAddressSelectsItAndEnterOpensIt)
{
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/one")));
    QListWidget *visited = browser->FeaturePages.GFXListBoxVisited;
    browser->Favourites->History->ChangeDropdownHistoryWithoutShowingTo(HistoryLists::Visited);
    visited->clear();
    visited->addItems({ QStringLiteral("other.example     (Other)"),
                        hostAndPath(QStringLiteral("/two")) + QStringLiteral("     (Page Two)") });
    ASSERT_EQ(browser->Favourites->CurrentHistoryList(), visited);

    typeInto(hostAndPath(QStringLiteral("/tw")).left(6));
    EXPECT_TRUE(browser->ToolsFrame.pnlURLSearch->isVisible());
    EXPECT_EQ(visited->currentRow(), 1);
    // Typing goes on in the address bar while the list shows.
    EXPECT_TRUE(edit()->hasFocus() || !QApplication::focusWidget());

    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_FALSE(browser->ToolsFrame.pnlURLSearch->isVisible());
    EXPECT_EQ(edit()->text(), hostAndPath(QStringLiteral("/two")));
    EXPECT_FALSE(tp->Tab().bAddressTyped); // taken from the list, not typed
    EXPECT_TRUE(waitFor([&] { return wb->LocationURL() == url(QStringLiteral("/two")); }))
        << qPrintable(wb->LocationURL());

    // A typed address that ends as a finished one hides the list; Enter marks it typed.
    typeInto(QStringLiteral("other.example/"));
    EXPECT_FALSE(browser->ToolsFrame.pnlURLSearch->isVisible());
}

TEST_F(AddressBarWebTest, AnEntryChosenWithEnterGivesTheTabTheEntrysIconWhileItLoads)
{
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/one")));
    // A page of another site that never finishes loading (its picture stalls): no fetched icon
    // replaces the one the entry gave.
    server.page("/stall",
                "<html><head><title>Stall</title></head><body>"
                "<img src=\"/download/x.bin?size=4000&cut=10&stall=1\"></body></html>");
    const QUrl stall = server.otherOriginUrl(QStringLiteral("/stall"));
    const QString entryAddress = stall.host() + QLatin1Char(':') + QString::number(stall.port()) + stall.path();
    QImage green(16, 16, QImage::Format_ARGB32);
    green.fill(Qt::green);
    const int entryIcon = browser->TabSlots->IconIndexOfName(QStringLiteral("entry.ico"), green);
    ASSERT_GT(entryIcon, 0);
    ASSERT_NE(tp->Tab().iIconIndex, entryIcon);

    QListWidget *visited = browser->FeaturePages.GFXListBoxVisited;
    browser->Favourites->History->ChangeDropdownHistoryWithoutShowingTo(HistoryLists::Visited);
    enum Way { EnterInTheAddressBar, EnterInTheList };
    for (const Way way : { EnterInTheAddressBar, EnterInTheList }) {
        SCOPED_TRACE(way == EnterInTheAddressBar ? "Enter in the address bar" : "Enter in the list");
        ASSERT_TRUE(loadPage(QStringLiteral("/one")));
        visited->clear();
        auto *entry = new QListWidgetItem(entryAddress + QStringLiteral("     (Stall)"));
        entry->setData(HistoryLists::kPictureIndexRole, entryIcon);
        visited->addItem(entry);
        if (way == EnterInTheAddressBar) {
            typeInto(entryAddress.left(6)); // autocomplete selects the entry
            ASSERT_TRUE(browser->ToolsFrame.pnlURLSearch->isVisible());
            QTest::keyClick(edit(), Qt::Key_Return);
        } else {
            typeInto(QString());
            QTest::keyClick(edit(), Qt::Key_Down); // opens the list and gives it the keys
            ASSERT_TRUE(browser->ToolsFrame.pnlURLSearch->isVisible());
            ASSERT_EQ(visited->currentRow(), 0);
            QTest::keyClick(visited, Qt::Key_Return);
        }
        EXPECT_EQ(tp->Tab().iIconIndex, entryIcon);
        // The address bar's text has no scheme: the tab keeps the icon through the start of the
        // other site's navigation only by the mark that the page events read.
        if (way == EnterInTheAddressBar) {
            EXPECT_TRUE(browser->Navigation->bNavFromVisitedList);
        }
        ASSERT_TRUE(waitFor([&] { return wb->LocationURL() == stall.toString(); })) << qPrintable(wb->LocationURL());
    }
}

TEST_F(AddressBarWebTest, EscRestoresTheFormerAddressAndTypedTextIsNavigatedAsTyped)
{
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/one")));
    const QString former = browser->TabSlots->Slot[1].sFormerAddress;
    ASSERT_FALSE(former.isEmpty());
    typeInto(QStringLiteral("something else"));
    EXPECT_EQ(browser->Marks.iAddressEditPanelNum, 1); // typing marks the tab being edited
    QTest::keyClick(edit(), Qt::Key_Escape);
    EXPECT_EQ(edit()->text(), former);

    // A full address goes to the active tab unchanged and is marked typed.
    typeInto(url(QStringLiteral("/two")));
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(browser->Marks.iAddressEditPanelNum, 0);
    EXPECT_TRUE(tp->Tab().bAddressTyped);
    EXPECT_TRUE(waitFor([&] { return wb->LocationURL() == url(QStringLiteral("/two")); }));
}

TEST_F(AddressBarWebTest, TextThatCannotBeAnAddressIsSearchedWithTheSearchBoxEngine)
{
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/one")));
    server.page("/found", "<html><head><title>Found</title></head><body>found</body></html>");
    // The search box's engine (slot 1), as its definition file gives it: blanks as "+".
    browser->Favourites->SearchEngineSlots[1] =
        SearchEngines::ParseEngineDefinition({ url(QStringLiteral("/found?q=")), QStringLiteral("&from=bar"),
                                               QStringLiteral("PL"), QStringLiteral("X-Engine: 1") });
    // An address with a blank in its path is still navigated as an address.
    server.page("/a b", "<html><head><title>Spaced</title></head><body>x</body></html>");
    typeInto(url(QStringLiteral("/a b")));
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return tp->TitleLabel->Caption() == QStringLiteral("  Spaced "); }))
        << qPrintable(wb->LocationURL());

    const auto searched = [&](const QByteArray &target) {
        return waitFor([&] {
            for (const TestHttpServer::Request &r : server.requests())
                if (r.target == target && r.header("X-Engine") == "1")
                    return true;
            return false;
        });
    };
    struct Case
    {
        const char *typed;
        enum { Enter, AltEnter, Go } how;
        QByteArray target;
    };
    const Case cases[] = {
        { "hello world", Case::Enter, "/found?q=hello+world&from=bar" },
        { " fish & chips=1 ", Case::Go, "/found?q=fish+%26+chips%3D1&from=bar" },
        { "two words", Case::AltEnter, "/found?q=two+words&from=bar" }, // last: the new tab is active
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const int tabs = browser->Slots.iLayerTabCount[browser->Slots.iActiveLayer];
        const QString before = wb->LocationURL();
        typeInto(QString::fromLatin1(c.typed));
        if (c.how == Case::Go)
            browser->Favourites->btnGoClick();
        else
            QTest::keyClick(edit(), Qt::Key_Return, c.how == Case::AltEnter ? Qt::AltModifier : Qt::NoModifier);
        ASSERT_TRUE(searched(c.target));
        if (c.how == Case::AltEnter) {
            // In a new tab; the page the user was on stays.
            EXPECT_TRUE(waitFor([&] { return browser->Slots.iLayerTabCount[browser->Slots.iActiveLayer] == tabs + 1; }));
            EXPECT_EQ(wb->LocationURL(), before);
        } else {
            EXPECT_TRUE(waitFor([&] { return wb->LocationURL() == url(QString::fromLatin1(c.target)); }))
                << qPrintable(wb->LocationURL());
        }
    }
}

TEST_F(AddressBarWebTest, ShortcutsOpenTheirAddressWithSearchWordsAndByHotkeyInANewTab)
{
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/one")));
    storeShortcuts("tG=" + url(QStringLiteral("/two")).toUtf8() + "\r\ntpreG=?q=\r\n");

    // "g" + words in the address bar: the words are one query value, as typed.
    typeInto(QStringLiteral("g a&b=c #1"));
    QTest::keyClick(edit(), Qt::Key_Return);
    const QString expected = url(QStringLiteral("/two")) + QStringLiteral("?q=a%26b%3Dc%20%231");
    EXPECT_EQ(edit()->text(), expected);
    EXPECT_TRUE(waitFor([&] {
        for (const TestHttpServer::Request &r : server.requests())
            if (r.target == "/two?q=a%26b%3Dc%20%231")
                return true;
        return false;
    }));

    // Shift+Ctrl+G opens the target in a new tab.
    const int tabsBefore = browser->Slots.iLayerTabCount[browser->Slots.iActiveLayer];
    QWidget *page = browser->TabSlots->Slot[1].EWB->focusProxy();
    QTest::keyClick(page ? page : static_cast<QWidget *>(wb), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([&] { return browser->Slots.iLayerTabCount[browser->Slots.iActiveLayer] == tabsBefore + 1; }));
    const int slot = browser->TabSlots->iActivePanelNum;
    EXPECT_NE(slot, 1);
    TEmbeddedWB *made = browser->TabSlots->GetWBFromPanelNumFunc(slot);
    ASSERT_TRUE(made);
    EXPECT_TRUE(waitFor([&] { return made->LocationURL() == url(QStringLiteral("/two")); }));
    // A key without a shortcut is not taken.
    EXPECT_FALSE(browser->Favourites->GoIfAddressIsSingleCharShortcut(QChar(u'K')));
}

TEST_F(AddressBarWebTest, TheDialogDropsEditsThatWereNotAppliedAndApplyStoresThem)
{
    open();
    storeShortcuts("tA=https://stored.example/\r\n");
    TfrmAddrBarShortcuts *form = browser->Favourites->AddrBarShortcutsForm();
    form->show();
    ASSERT_TRUE(form->bFormReady);
    EXPECT_EQ(form->Rows[0].edit->text(), QStringLiteral("https://stored.example/"));
    EXPECT_FALSE(form->btnSave->isEnabled());

    // An edit, then Close and Yes: the stored shortcut stays in force.
    form->Rows[0].edit->setText(QStringLiteral("https://edited.example/"));
    EXPECT_TRUE(form->bDataChanged);
    EXPECT_TRUE(form->btnSave->isEnabled());
    ModalAnswer yes;
    yes.result = kResultYes;
    ModalSeam::pushAnswer(yes);
    form->btnCloseClick();
    EXPECT_FALSE(form->isVisible());
    browser->Favourites->LoadShortcutTableFromINI();
    QString target, prefix, suffix;
    bool quickGroup = false;
    ASSERT_TRUE(browser->Favourites->Shortcuts().TestedCharIsValidShortcut(u'a', target, prefix, suffix, quickGroup));
    EXPECT_EQ(target, QStringLiteral("https://stored.example/"));

    // Shown again: the stored values, no edit pending. Checking a web row's box empties it.
    form->show();
    EXPECT_EQ(form->Rows[0].edit->text(), QStringLiteral("https://stored.example/"));
    EXPECT_FALSE(form->bDataChanged);
    form->Rows[7].edit->setText(QStringLiteral("https://h.example/"));
    form->btnSaveClick();
    EXPECT_FALSE(form->bDataChanged);
    EXPECT_FALSE(form->btnSave->isEnabled());
    EXPECT_TRUE(form->isVisible()); // Apply keeps the dialog open
    ASSERT_TRUE(browser->Favourites->Shortcuts().TestedCharIsValidShortcut(u'h', target, prefix, suffix, quickGroup));
    EXPECT_EQ(target, QStringLiteral("https://h.example/"));
    QFile file(prefsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\r\nth=https://h.example/\r\n"));
    form->Rows[1].chk->click();
    EXPECT_TRUE(form->Rows[1].btnQGrp->isVisibleTo(form));
    EXPECT_FALSE(form->Rows[1].editpre->isVisibleTo(form));
    form->btnCloseClick(); // nothing changed by the click on an empty row: no question
    EXPECT_FALSE(form->isVisible());
}
