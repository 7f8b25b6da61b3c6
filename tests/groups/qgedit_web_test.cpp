// The dialogs of the QuickGroups page in a real main window, reached by the page's buttons: a
// new group saved from the open tabs (a bad name refused first), the highlighted group replaced
// by the current tab, a group renamed, and a page edited and another inserted with the page
// editor.
#include "qgpagefixture.h"

#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefstore.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "groups/groupsmodule.h"
#include "groups/qgroupfile.h"
#include "groups/qgsearchdialog.h"
#include "groups/tabsetdialogs.h"
#include "platform/atomicfile.h"
#include "platform/modalseam.h"
#include "slots/tabslotsmodule.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>

// Readable QString values in failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

class QGEditWebTest : public QGPageFixture
{
protected:
    void SetUp() override
    {
        QGPageFixture::SetUp();
        serveNamedPages({ "one", "two", "three" });
        openWindow({ QStringLiteral("AlLnChoPtn=2") });
    }

    void click(const char *name)
    {
        auto *b = browser->findChild<QAbstractButton *>(QLatin1String(name));
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << name;
        b->click();
    }

    static ModalAnswer answer(int result, const QString &text = QString())
    {
        ModalAnswer a;
        a.result = result;
        a.text = text;
        return a;
    }

    // Right-clicks a row of a list and chooses the entry of that caption; the boxes the entry
    // shows get `answers` in turn.
    void chooseFromRowMenu(QTreeWidget *list, int row, const QString &caption, QList<ModalAnswer> answers = {})
    {
        ModalSeam::setResponder([caption, answers](const ModalRequest &request) mutable {
            if (request.kind == QStringLiteral("menu")) {
                ModalAnswer a;
                a.index = int(request.options.indexOf(caption));
                return a;
            }
            return answers.isEmpty() ? answer(2) : answers.takeFirst();
        });
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        Q_EMIT list->customContextMenuRequested(r.center());
        ModalSeam::setResponder({});
    }

    static QString lastMessage()
    {
        const QList<ModalRequest> shown = ModalSeam::shown();
        return shown.isEmpty() ? QString() : shown.last().text;
    }
};

TEST_F(QGEditWebTest, ANewGroupHoldsTheTabsAndReplaceKeepsTheHighlightedGroup)
{
    ASSERT_TRUE(load("/one", "  Page One "));
    ASSERT_NE(openTab("/two"), 0);
    writeGroup(QStringLiteral("Alpha"), { url("/three") });
    writeGroup(QStringLiteral("Beta"), { url("/three") });
    ASSERT_NO_FATAL_FAILURE(openOn(QStringLiteral("Alpha")));

    ASSERT_NO_FATAL_FAILURE(click("btnAddNewQG"));
    TfrmAddTabsetMaster *d = browser->Groups->AddTabsetMasterDialog();
    ASSERT_TRUE(d && d->isVisible());
    EXPECT_EQ(d->TabChoice(), 3); // no tab is checked: an empty group is proposed
    EXPECT_EQ(d->comboCategory->currentText(), QStringLiteral("General"));

    // A name that is no file name is refused and the dialog stays.
    d->editTabsetName->setText(QStringLiteral("news: today"));
    d->SetTabChoice(1);
    d->btnSaveNewTabSet->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("not allowed in QuickGroup names")))
        << lastMessage().toStdString();
    EXPECT_FALSE(QFileInfo::exists(tbs(QStringLiteral("news: today"))));

    d->editTabsetName->setText(QStringLiteral("  My tabs "));
    d->btnSaveNewTabSet->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(urlsOf(QStringLiteral("My tabs")), QStringList({ url("/one"), url("/two") }));
    ASSERT_TRUE(groups()->currentItem());
    EXPECT_EQ(groups()->currentItem()->text(0), QStringLiteral("My tabs"));
    EXPECT_EQ(items()->topLevelItemCount(), 2);

    // Replace: the highlighted group takes the current tab and keeps its name; the typed name
    // only had to be valid, and the replaced group is the one selected afterwards.
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("Beta")));
    ASSERT_NO_FATAL_FAILURE(click("btnAddNewQG"));
    d->editTabsetName->setText(QStringLiteral("Anything"));
    d->SetTabChoice(0);
    ModalSeam::pushAnswer(answer(kResultYes));
    d->btnReplaceExistingTabset->click();
    EXPECT_EQ(lastMessage().trimmed(), QStringLiteral("Replace 'Beta' with the new QuickGroup?"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(urlsOf(QStringLiteral("Beta")), QStringList({ url("/two") }));
    EXPECT_FALSE(QFileInfo::exists(tbs(QStringLiteral("Anything"))));
    ASSERT_TRUE(groups()->currentItem());
    EXPECT_EQ(groups()->currentItem()->text(0), QStringLiteral("Beta"));
    EXPECT_EQ(groups()->currentItem()->text(1), QStringLiteral("General"));

    // Renaming onto an existing group asks first; No keeps the dialog and both groups.
    ASSERT_NO_FATAL_FAILURE(click("btnEditHighlightedQG"));
    TfrmEditTabsetMaster *p = browser->Groups->EditTabsetMasterDialog();
    ASSERT_TRUE(p && p->isVisible());
    EXPECT_EQ(p->editTabsetName->text(), QStringLiteral("Beta"));
    p->editTabsetName->setText(QStringLiteral("Alpha"));
    ModalSeam::pushAnswer(answer(kResultNo));
    p->btnOK->click();
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(urlsOf(QStringLiteral("Alpha")), QStringList({ url("/three") }));
    // A new name renames it (Yes to dropping the original).
    p->editTabsetName->setText(QStringLiteral("Gamma"));
    ModalSeam::pushAnswer(answer(kResultYes));
    p->btnOK->click();
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(urlsOf(QStringLiteral("Gamma")), QStringList({ url("/two") }));
    EXPECT_FALSE(QFileInfo::exists(tbs(QStringLiteral("Beta"))));
    ASSERT_TRUE(groups()->currentItem());
    EXPECT_EQ(groups()->currentItem()->text(0), QStringLiteral("Gamma"));
}

TEST_F(QGEditWebTest, ThePageEditorEditsAPageAndInsertsOneAfterTheSelectedPage)
{
    writeGroup(QStringLiteral("Reading"), { url("/one"), url("/two"), url("/three") });
    ASSERT_NO_FATAL_FAILURE(openOn(QStringLiteral("Reading")));
    ASSERT_EQ(items()->topLevelItemCount(), 3);

    items()->setFocus();
    items()->setCurrentItem(items()->topLevelItem(1));
    ASSERT_NO_FATAL_FAILURE(click("btnEditQGItem"));
    TfrmEditTabsetDetail *d = browser->Groups->EditTabsetDetailDialog();
    ASSERT_TRUE(d && d->isVisible());
    EXPECT_EQ(d->editTitle->text(), QStringLiteral("page 2"));
    EXPECT_EQ(d->editURL->text(), url("/two"));
    EXPECT_EQ(d->TrustChoice(), 1);
    d->editTitle->setText(QStringLiteral("   Renamed  "));
    d->trustChoices->button(2)->click();
    d->btnOK->click();
    EXPECT_FALSE(d->isVisible());
    QStringList lines = linesOf(QStringLiteral("Reading"));
    ASSERT_EQ(lines.size(), 4);
    const QGroupFile::TPageLine edited = QGroupFile::ReadPageLine(lines.at(2));
    EXPECT_EQ(edited.title, QStringLiteral("Renamed"));
    EXPECT_EQ(edited.trust(), QStringLiteral("01"));
    EXPECT_EQ(edited.url, url("/two"));
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral("||  Renamed ||uIco||")));
    EXPECT_EQ(items()->topLevelItem(1)->text(0).trimmed(), QStringLiteral("Renamed"));
    EXPECT_EQ(items()->topLevelItem(1)->text(1), QStringLiteral("Jungle-safe"));

    // Insert after the first page: blank fields are refused, a typed address is stored trimmed.
    items()->setCurrentItem(items()->topLevelItem(0));
    ASSERT_NO_FATAL_FAILURE(click("btnInsertQGItem"));
    ASSERT_TRUE(d->isVisible());
    EXPECT_TRUE(d->editTitle->text().isEmpty());
    d->editTitle->setText(QStringLiteral("Added"));
    d->btnOK->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(lastMessage().trimmed(), QStringLiteral("Title and URL cannot be blank."));
    d->editURL->setText(QStringLiteral("  ") + url("/three") + QStringLiteral("#added  "));
    d->btnOK->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(urlsOf(QStringLiteral("Reading")),
              QStringList({ url("/one"), url("/three") + "#added", url("/two"), url("/three") }));
    ASSERT_EQ(items()->topLevelItemCount(), 4);
    EXPECT_EQ(items()->topLevelItem(1)->text(0).trimmed(), QStringLiteral("Added"));
    EXPECT_EQ(items()->topLevelItem(1)->text(1), QStringLiteral("Cautious"));
}

TEST_F(QGEditWebTest, TheListsMenusFileTabsAndEnterLaunchesTheSelectedGroup)
{
    ASSERT_TRUE(load("/one", "  Page One "));
    ASSERT_NE(openTab("/two"), 0);
    writeGroup(QStringLiteral("Reading"), { url("/three") });
    ASSERT_NO_FATAL_FAILURE(openOn(QStringLiteral("Reading")));

    // "Add all tabs" from the group list's menu puts both tabs into the selected group.
    chooseFromRowMenu(groups(), groups()->indexOfTopLevelItem(groupRow(QStringLiteral("Reading"))),
                      QStringLiteral("Add all tabs (current layer) to this QuickGroup"));
    EXPECT_EQ(urlsOf(QStringLiteral("Reading")).size(), 3);
    EXPECT_TRUE(urlsOf(QStringLiteral("Reading")).contains(url("/one")));
    EXPECT_EQ(groupRow(QStringLiteral("Reading"))->text(3), QStringLiteral("3"));

    // A page row into a new group of its own, named in the input box; the page stays where it was.
    items()->setFocus();
    items()->setCurrentItem(items()->topLevelItem(2));
    chooseFromRowMenu(items(), 2, QStringLiteral("Start a new QuickGroup with this page..."),
                      { answer(1, QStringLiteral("Kept: page")) });
    EXPECT_EQ(urlsOf(QStringLiteral("Kept page")), QStringList({ url("/three") }));
    EXPECT_EQ(urlsOf(QStringLiteral("Reading")).size(), 3);
    ASSERT_TRUE(groups()->currentItem());
    EXPECT_EQ(groups()->currentItem()->text(0), QStringLiteral("Kept page"));

    // Duplicating onto an existing group asks first; No leaves that group as it was.
    chooseFromRowMenu(groups(), groups()->indexOfTopLevelItem(groups()->currentItem()),
                      QStringLiteral("Duplicate this QuickGroup as..."),
                      { answer(1, QStringLiteral("Reading")), answer(kResultNo) });
    EXPECT_EQ(urlsOf(QStringLiteral("Reading")).size(), 3);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("already exists"))) << lastMessage().toStdString();

    // The holding tank is made on its first page, from the active tab.
    browser->Groups->btnAddToHoldingTankClick(nullptr);
    EXPECT_EQ(urlsOf(QStringLiteral("( Holding Tank )")), QStringList({ url("/two") }));
    ASSERT_TRUE(groupRow(QStringLiteral("( Holding Tank )")));

    // "Close panel on multi-page launches" is kept in the settings at once.
    QCheckBox *closeBox = browser->PrefPages.cbCloseQuickGroupManagerOnLaunch;
    ASSERT_TRUE(closeBox->isChecked());
    closeBox->click();
    bool found = false;
    EXPECT_FALSE(UserPrefStore().Read(prf::ClQMgOnG, &found));
    EXPECT_TRUE(found);

    // Enter on a group row opens its pages; the panel stays open as just chosen.
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("Kept page")));
    QTest::keyClick(groups(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] {
        for (int pos = 0; pos < browser->Slots.iLayerTabCount[1]; ++pos)
            if (TTabPanel *t = browser->TabSlots->pTabPanelFromTabIndex(1, pos); t && t->Tab().sURL == url("/three"))
                return true;
        return false;
    }));
    EXPECT_TRUE(groups()->isVisible());
}

TEST_F(QGEditWebTest, ThePickerFilesTheCurrentTabAndMovesAPageToTheGroupChosen)
{
    ASSERT_TRUE(load("/one", "  Page One "));
    writeGroup(QStringLiteral("Reading"), { url("/three") });
    writeGroup(QStringLiteral("Later"), { url("/two"), url("/three") });
    ASSERT_NO_FATAL_FAILURE(openOn(QStringLiteral("Later")));

    // The QuickGroups button's menu: the current page into "Reading", under the title typed in
    // the picker. The picker lists no session group.
    auto pick = [](const QString &group, const QString &title) {
        return [group, title](const ModalRequest &request) {
            ModalAnswer a;
            if (request.kind == QStringLiteral("menu")) {
                a.index =
                    int(request.options.indexOf(QStringLiteral(" Add Current Page to an Existing QuickGroup...")));
            } else if (request.kind == QStringLiteral("quickGroupPicker")) {
                a.result = QDialog::Accepted;
                a.index = int(request.options.indexOf(group));
                a.text = title;
            }
            return a;
        };
    };
    ModalSeam::setResponder(pick(QStringLiteral("Reading"), QStringLiteral("Mine")));
    // (the button shares its place with the QuickGroups button and may be behind it)
    auto *plus = browser->findChild<QWidget *>(QStringLiteral("btnNewQGroup"));
    ASSERT_TRUE(plus);
    browser->Groups->btnNewQGroupClick(plus);
    ModalSeam::setResponder({});
    QStringList lines = linesOf(QStringLiteral("Reading"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(QGroupFile::ReadPageLine(lines.at(1)).url, url("/one"));
    EXPECT_EQ(QGroupFile::ReadPageLine(lines.at(1)).title, QStringLiteral("Mine"));
    ASSERT_TRUE(groups()->currentItem());
    EXPECT_EQ(groups()->currentItem()->text(0), QStringLiteral("Reading"));

    // Moving the first page of "Later" to "Reading", Yes to deleting the original.
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("Later")));
    items()->setFocus();
    items()->setCurrentItem(items()->topLevelItem(0));
    // Cancelled in the picker: nothing moves.
    chooseFromRowMenu(items(), 0, QStringLiteral("Move this page to QuickGroup..."), {});
    EXPECT_EQ(urlsOf(QStringLiteral("Later")).size(), 2);
    ModalSeam::setResponder([&](const ModalRequest &request) {
        ModalAnswer a;
        if (request.kind == QStringLiteral("menu"))
            a.index = int(request.options.indexOf(QStringLiteral("Move this page to QuickGroup...")));
        else if (request.kind == QStringLiteral("quickGroupPicker")) {
            a.result = QDialog::Accepted;
            a.index = int(request.options.indexOf(QStringLiteral("Reading")));
            EXPECT_FALSE(request.options.join('|').contains(QStringLiteral("zz session")));
        } else
            a.result = kResultYes;
        return a;
    });
    Q_EMIT items()->customContextMenuRequested(items()->visualItemRect(items()->topLevelItem(0)).center());
    ModalSeam::setResponder({});
    EXPECT_EQ(urlsOf(QStringLiteral("Later")), QStringList({ url("/three") }));
    EXPECT_EQ(urlsOf(QStringLiteral("Reading")), QStringList({ url("/two"), url("/one"), url("/three") }));
}

TEST_F(QGEditWebTest, SearchListsMatchingPagesOfAllGroupsAndOpensThem)
{
    writeGroup(QStringLiteral("Reading"), { url("/one"), url("/three") });
    writeGroup(QStringLiteral("Later"), { url("/two") });
    ASSERT_NO_FATAL_FAILURE(openOn(QStringLiteral("Reading")));
    auto *box = browser->findChild<QLineEdit *>(QStringLiteral("editSearchQG"));
    auto *withUrls = browser->findChild<QCheckBox *>(QStringLiteral("chkbxIncludeURLsInSearchQG"));
    ASSERT_TRUE(box && box->isVisible() && withUrls);
    EXPECT_FALSE(withUrls->isVisible());

    // Trimmed and case ignored: "page 1" is the first page of both groups, listed once each.
    QStringList listed;
    ModalSeam::setResponder([&](const ModalRequest &request) {
        ModalAnswer a;
        if (request.kind == QStringLiteral("qgSearchResults")) {
            listed = request.options;
            a.result = TfrmQGSearchResults::kOpenAll;
        }
        return a;
    });
    // The browsers made ahead for the free slots have shown their blank page.
    ASSERT_TRUE(waitFor([&] {
        for (int n = 2; n <= 30; ++n)
            if (TEmbeddedWB *w = browser->TabSlots->Slot[n].EWB;
                w && !browser->Slots.TP[n] && w->LocationURL().isEmpty())
                return false;
        return true;
    }));
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("  PAGE 1 "));
    EXPECT_TRUE(withUrls->isVisible());
    const int tabsBefore = browser->Slots.iLayerTabCount[1];
    QTest::keyClick(box, Qt::Key_Return);
    ModalSeam::setResponder({});
    EXPECT_EQ(listed, QStringList({ QStringLiteral("page 1 (Later)"), QStringLiteral("page 1 (Reading)") }));
    ASSERT_TRUE(waitFor([&] { return browser->Slots.iLayerTabCount[1] >= tabsBefore + 1; }));
    QStringList opened;
    ASSERT_TRUE(waitFor([&] {
        opened.clear();
        for (int pos = 0; pos < browser->Slots.iLayerTabCount[1]; ++pos)
            if (TTabPanel *t = browser->TabSlots->pTabPanelFromTabIndex(1, pos))
                opened << t->Tab().sURL;
        return opened.count(url("/one")) + opened.count(url("/two")) >= 2;
    })) << opened.join(' ').toStdString();
    EXPECT_TRUE(opened.contains(url("/one")));
    EXPECT_TRUE(opened.contains(url("/two")));

    // An address matches only with "Include URLs in search" ticked.
    ASSERT_NO_FATAL_FAILURE(openOn(QStringLiteral("Reading")));
    box->setText(QStringLiteral("three"));
    withUrls->setChecked(false);
    browser->Groups->btnGoSearchQGClick(nullptr);
    EXPECT_EQ(lastMessage().trimmed(), QStringLiteral("No detail items were found matching 'three'"));
    withUrls->setChecked(true);
    ModalSeam::setResponder([&](const ModalRequest &request) {
        ModalAnswer a;
        if (request.kind == QStringLiteral("qgSearchResults"))
            listed = request.options;
        a.result = TfrmQGSearchResults::kClosed;
        return a;
    });
    browser->Groups->btnGoSearchQGClick(nullptr);
    ModalSeam::setResponder({});
    EXPECT_EQ(listed, QStringList({ QStringLiteral("page 2 (Reading)") }));
}

TEST_F(QGEditWebTest, RowsAndTabsAreDraggedIntoGroupsAndOntoTheUndoButton)
{
    ASSERT_TRUE(load("/one", "  Page One "));
    writeGroup(QStringLiteral("Reading"), { url("/one"), url("/two"), url("/three") });
    writeGroup(QStringLiteral("Later"), { url("/two") });
    ASSERT_NO_FATAL_FAILURE(openOn(QStringLiteral("Reading")));
    QWidget *pagesView = items()->viewport();
    // A point on a row's caption (the rows are wider than the lists).
    auto onRow = [](QTreeWidget *list, QTreeWidgetItem *row) {
        const QRect r = list->visualItemRect(row);
        return QPoint(r.left() + 40, r.center().y());
    };
    auto centreOf = [&](QTreeWidget *list, QTreeWidgetItem *row) {
        return list->viewport()->mapToGlobal(onRow(list, row));
    };
    // A press on a page row and its release at a screen point.
    auto dragPage = [&](int row, const QPoint &to) {
        QTest::mousePress(pagesView, Qt::LeftButton, {}, onRow(items(), items()->topLevelItem(row)));
        QTest::mouseRelease(pagesView, Qt::LeftButton, {}, pagesView->mapFromGlobal(to));
    };

    // The third page onto the first: it becomes the first.
    dragPage(2, centreOf(items(), items()->topLevelItem(0)));
    EXPECT_EQ(urlsOf(QStringLiteral("Reading")), QStringList({ url("/three"), url("/one"), url("/two") }));
    // Onto itself: nothing.
    dragPage(1, centreOf(items(), items()->topLevelItem(1)) + QPoint(60, 0));
    EXPECT_EQ(urlsOf(QStringLiteral("Reading")), QStringList({ url("/three"), url("/one"), url("/two") }));

    // A page onto another group's row is copied there; Yes takes it out of its own group.
    ModalSeam::pushAnswer(answer(kResultYes));
    dragPage(0, centreOf(groups(), groupRow(QStringLiteral("Later"))));
    EXPECT_EQ(urlsOf(QStringLiteral("Later")), QStringList({ url("/two"), url("/three") }));
    EXPECT_EQ(urlsOf(QStringLiteral("Reading")), QStringList({ url("/one"), url("/two") }));

    // The active tab let go over a group row becomes that group's last page; over the empty
    // area of the page list, the shown group's first page.
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("Reading")));
    browser->TabSlots->DropDraggedTabAt(tp, centreOf(groups(), groupRow(QStringLiteral("Later"))));
    EXPECT_EQ(urlsOf(QStringLiteral("Later")), QStringList({ url("/two"), url("/three"), url("/one") }));
    ASSERT_TRUE(groups()->currentItem());
    EXPECT_EQ(groups()->currentItem()->text(0), QStringLiteral("Later"));
    browser->TabSlots->DropDraggedTabAt(tp, pagesView->mapToGlobal(QPoint(30, pagesView->height() - 5)));
    EXPECT_EQ(urlsOf(QStringLiteral("Later")).value(0), url("/one"));
    EXPECT_EQ(urlsOf(QStringLiteral("Later")).size(), 4);
    EXPECT_EQ(QGroupFile::ReadPageLine(linesOf(QStringLiteral("Later")).at(1)).title, QStringLiteral("Page One"));

    // A group row let go on the undo button is deleted without a question, restorable.
    QWidget *undo = browser->Groups->WindowControls().btnUndoBanger;
    ASSERT_TRUE(undo && undo->isVisible());
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("Reading")));
    const int shownBefore = int(ModalSeam::shown().size());
    QWidget *groupsView = groups()->viewport();
    QTest::mousePress(groupsView, Qt::LeftButton, {}, onRow(groups(), groupRow(QStringLiteral("Reading"))));
    QTest::mouseRelease(groupsView, Qt::LeftButton, {},
                        groupsView->mapFromGlobal(undo->mapToGlobal(undo->rect().center())));
    EXPECT_FALSE(QFileInfo::exists(tbs(QStringLiteral("Reading"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(sUserKvdatDir).filePath(QStringLiteral("Reading.tbk"))));
    EXPECT_EQ(int(ModalSeam::shown().size()), shownBefore);
    EXPECT_EQ(groupRow(QStringLiteral("Reading")), nullptr);
}
