// The QuickGroup store on real files in a temporary folder, with a fake window and layers:
// the layer writer, the adders, the one-line edits, the list readers, the audit and the undo
// store of deleted groups. Message boxes go through the scripted modal seam.
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/sessionwindows.h"
#include "groups/qgroupstore.h"
#include "platform/atomicfile.h"
#include "platform/modalseam.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace QGroupFile;

namespace {

// Stands in for the window the store reports to. The flags are public so a test can flip them
// between two calls; the defaults describe a visible window that is neither starting nor closing.
// Notices are kept whole and broadcasts only counted, so a test can also prove that nothing was
// sent.
class FakeHost : public IQGroupHost
{
public:
    bool visible = true;
    bool shuttingDown = false;
    bool startingUp = false;
    struct Notice
    {
        int code, priority, ticks;
        QString text;
    };
    QList<Notice> notices;
    int broadcasts = 0;

    bool MainWindowVisible() const override { return visible; }
    bool ShuttingDown() const override { return shuttingDown; }
    bool StartingUp() const override { return startingUp; }
    void ShowNotice(int code, int priority, int ticks, const QString &text) override
    {
        notices.append({ code, priority, ticks, text });
    }
    void BroadcastQuickGroupsChanged() override { ++broadcasts; }
};

// Holds the tabs that the store reads by layer and position. The arrays are indexed by the layer
// number itself; the tests fill layers 1 to 3, and index 0 stays empty and not dirty.
class FakeLayers : public IQGroupLayerModel
{
public:
    int active = 1;
    QList<TTabFacts> tabs[4];
    bool dirty[4] = { false, true, true, true };
    int extraPositions[4] = { 0, 0, 0, 0 }; // positions counted that map to no tab

    int ActiveLayer() const override { return active; }
    // May promise more than TabAt can deliver: with one tab and one extra position it answers 2,
    // while TabAt fails for position 1. That is how a test builds a layer table that contradicts
    // itself.
    int LayerTabCount(int layer) const override { return int(tabs[layer].size()) + extraPositions[layer]; }
    bool TabAt(int layer, int position, TTabFacts &facts) const override
    {
        // A position past the real tabs answers FALSE and leaves facts untouched, so the extra
        // positions counted by LayerTabCount end here.
        if (position < 0 || position >= tabs[layer].size())
            return false;
        facts = tabs[layer].at(position);
        return true;
    }
    bool IsLayerSessionDirty(int layer) const override { return dirty[layer]; }
    // Really clears the flag, so a test can read dirty afterwards to see which layers the store
    // reset.
    void ClearLayerSessionDirty(int layer) override { dirty[layer] = false; }
};

TTabFacts Tab(const QString &url, const QString &caption, bool checked = false, bool active = false)
{
    TTabFacts t;
    t.url = url;
    t.caption = caption;
    t.checked = checked;
    t.isActiveTab = active;
    return t;
}

ModalAnswer Answer(int result)
{
    ModalAnswer a;
    a.result = result;
    return a;
}

// Gives each test its own folder, fakes and store. Members are destroyed in reverse order, so the
// store goes before the dialogs, the host it was given and the folder its files lie in; keep it
// declared last.
class QGroupStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    FakeHost host;
    FakeLayers layers;
    ScriptedDialogs dialogs;
    std::unique_ptr<TQuickGroupStore> store;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The store gets these four folders by path. They are made first, so that a failed write
        // in a test points to the store and not to a missing folder.
        for (const char *sub : { "kvdat", "used", "icons", "siteico" })
            QDir(dir.path()).mkpath(QString::fromLatin1(sub));
        store = std::make_unique<TQuickGroupStore>(path("kvdat"), path("used"), path("icons"), path("siteico"), host);
    }
    QString path(const QString &relative) const { return dir.path() + u'/' + relative; }
    QString tbs(const QString &name) const { return store->TbsPath(name); }
    QString qgb(const QString &name) const { return store->QgbPath(name); }
    QStringList lines(const QString &file) const { return SplitLines(readWholeFile(file)); }
    QByteArray bytes(const QString &file) const { return readWholeFile(file); }
    // A group file of the given page titles (URLs "http://<title>/"), written as the writers do.
    void makeGroup(const QString &name, const QStringList &titles, bool backup = true)
    {
        QStringList out { QStringLiteral("General||01/01/2026 10:00 am") };
        for (const QString &title : titles) {
            TPageFields f;
            f.title = title;
            f.url = QStringLiteral("http://") + title + u'/';
            out << BuildPageLine(f);
        }
        ASSERT_TRUE(writeFileAtomically(tbs(name), JoinLines(out)));
        // Session groups are made with backup = false, because the tests check that saving them
        // leaves no .qgb file; one made here would hide a wrong write.
        if (backup) {
            ASSERT_TRUE(writeFileAtomically(qgb(name), JoinLines(out)));
        }
    }
    // Reads the titles back through ReadPageLine, which drops the blanks around them. Tests that
    // care about stored blanks compare the raw line instead.
    QStringList titles(const QString &name) const
    {
        QStringList out;
        const QStringList all = lines(tbs(name));
        // Starts at 1 to pass over the header line.
        for (qsizetype i = 1; i < all.size(); ++i)
            out << ReadPageLine(all.at(i)).title;
        return out;
    }
    QList<ModalRequest> messages() const { return ModalSeam::shown(); }
};

} // namespace

TEST_F(QGroupStoreTest, LayerWriterSavesAllTabsCleanedAndInOrder)
{
    // One plain tab and two that need cleaning: a caption of blanks, which is saved as "(web
    // page)", and an address ending in a bare "#", which loses it.
    layers.tabs[1] = { Tab("http://a.com/", "A"), Tab("about:blank", "  "), Tab("http://c.com/x#", "C") };
    EXPECT_TRUE(store->SaveCurrentQGroupAs_TrueIfDidntExist("Three", "", "Work", 0, 1, false, false, layers));
    const QStringList l = lines(tbs("Three"));
    // One header and three pages.
    ASSERT_EQ(l.size(), 4);
    EXPECT_TRUE(l.at(0).startsWith(QStringLiteral("Work||")));
    EXPECT_EQ(ReadPageLine(l.at(1)).url, QStringLiteral("http://a.com/"));
    EXPECT_EQ(ReadPageLine(l.at(2)).url, QStringLiteral("about:blank"));
    // The raw line keeps blanks around the title, while the parsed title in the next check has
    // none. Both are checked because other code may read either form.
    EXPECT_TRUE(l.at(2).contains(QStringLiteral("||  (web page) ||uIco||def_ico")));
    EXPECT_EQ(ReadPageLine(l.at(2)).title, QStringLiteral("(web page)"));
    EXPECT_EQ(ReadPageLine(l.at(3)).url, QStringLiteral("http://c.com/x"));
    EXPECT_TRUE(bytes(tbs("Three")).endsWith("\r\n"));
    EXPECT_EQ(bytes(qgb("Three")), bytes(tbs("Three")));
    // An audit entry is the file's line count in five digits, directly followed by the group name.
    // Header plus three pages gives 4, hence "00004Three".
    EXPECT_EQ(store->slistQGroupAudit, QStringList { "00004Three" });
    // Saving again over an existing file answers FALSE.
    EXPECT_FALSE(store->SaveCurrentQGroupAs_TrueIfDidntExist("Three", "", "Work", 0, 1, false, false, layers));
}

TEST_F(QGroupStoreTest, LayerWriterModesPickTheirTabs)
{
    // A and C are checked and B is the active tab, so the active, all and checked choices each
    // give a different list and can't be mistaken for one another.
    layers.tabs[1] = { Tab("http://a/", "A", true), Tab("http://b/", "B", false, true), Tab("http://c/", "C", true) };
    layers.tabs[2] = { Tab("http://z/", "Z") };
    struct Case
    {
        int mode, activeLayer;
        QStringList titles;
    };
    // Mode 0 takes the active tab, mode 1 the whole layer, mode 2 the checked tabs. The last row
    // repeats mode 1 with layer 2 active and expects only Z, which shows that the tabs come from
    // the active layer.
    const Case cases[] = {
        { 0, 1, { "B" } },
        { 1, 1, { "A", "B", "C" } },
        { 2, 1, { "A", "C" } },
        { 1, 2, { "Z" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        layers.active = c.activeLayer;
        // Mode and layer both go into the name, giving for example "Mode1-2". Each row then
        // creates a new file, and no result can come from an earlier row.
        const QString name = QStringLiteral("Mode%1-%2").arg(c.mode).arg(c.activeLayer);
        store->SaveCurrentQGroupAs_TrueIfDidntExist(name, "", "General", 0, c.mode, false, false, layers);
        EXPECT_EQ(titles(name), c.titles);
    }
    EXPECT_TRUE(host.notices.isEmpty());
}

TEST_F(QGroupStoreTest, NoMatchingTabLeavesTheFileAndNoticesOnlyAVisibleWindow)
{
    // Neither tab is checked, so the save in mode 2 below finds nothing to write.
    layers.tabs[1] = { Tab("http://a/", "A"), Tab("http://b/", "B") };
    makeGroup("Kept", { "Old" });
    const QByteArray before = bytes(tbs("Kept"));
    struct Case
    {
        bool visible, shuttingDown;
        int notices;
    };
    // A notice needs a visible window that is not shutting down. The other two rows each break one
    // of these conditions and expect silence, while the file stays as it was in all three.
    const Case cases[] = { { true, false, 1 }, { false, false, 0 }, { true, true, 0 } };
    for (const Case &c : cases) {
        host.notices.clear();
        host.visible = c.visible;
        host.shuttingDown = c.shuttingDown;
        EXPECT_FALSE(store->SaveCurrentQGroupAs_TrueIfDidntExist("Kept", "", "General", 0, 2, false, false, layers));
        EXPECT_EQ(bytes(tbs("Kept")), before);
        // Must be an ASSERT: first() below needs a list that is not empty.
        ASSERT_EQ(host.notices.size(), c.notices);
        if (c.notices) {
            EXPECT_EQ(host.notices.first().code, 28);
            EXPECT_EQ(host.notices.first().priority, 1);
            EXPECT_EQ(host.notices.first().ticks, 175);
            EXPECT_EQ(host.notices.first().text, QStringLiteral("No tabs matched your request"));
        }
    }
}

TEST_F(QGroupStoreTest, HeaderOnlyModeCreatesOnlyMissingGroups)
{
    // In mode 3 the store writes just a header and takes no tabs. An existing group must keep its
    // page, so the call has to refuse before it writes.
    makeGroup("There", { "P" });
    const QByteArray before = bytes(tbs("There"));
    EXPECT_FALSE(store->SaveCurrentQGroupAs_TrueIfDidntExist("There", "", "General", 0, 3, false, false, layers));
    EXPECT_EQ(bytes(tbs("There")), before);

    EXPECT_TRUE(store->SaveCurrentQGroupAs_TrueIfDidntExist("New", "", "Shopping", 0, 3, false, false, layers));
    EXPECT_EQ(lines(tbs("New")).size(), 1);
    EXPECT_TRUE(lines(tbs("New")).first().startsWith(QStringLiteral("Shopping||")));
    EXPECT_TRUE(QFileInfo::exists(qgb("New")));
    // The new group counts 1, its header line. "There" has no entry, because makeGroup writes
    // files directly and the refused save logged nothing.
    EXPECT_EQ(store->slistQGroupAudit, QStringList { "00001New" });
    EXPECT_TRUE(host.notices.isEmpty());

    // The creating call follows the same rule: "New" exists by now and gives FALSE, while the
    // holding tank group does not exist yet and is made.
    EXPECT_FALSE(store->CreateAndLoadQuickGroupIfDoesntAlreadyExistAndNameIt("New", "General"));
    EXPECT_TRUE(store->CreateAndLoadQuickGroupIfDoesntAlreadyExistAndNameIt(kHoldingTankName, "General"));
    EXPECT_TRUE(QFileInfo::exists(tbs(kHoldingTankName)));
}

TEST_F(QGroupStoreTest, RefusedGroupNamesWriteNothing)
{
    layers.tabs[1] = { Tab("http://a/", "A") };
    // Lists the folder above the data folder, hidden entries included. A name such as "../escape"
    // would put its file there, so the same listing is compared again after the loop.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const char *name : { "", "  ", "..", "../escape", "sub/name", "bad\\name", "ctl\x01" }) {
        SCOPED_TRACE(name);
        // The refusal shows already in the path: a name that is empty, blank, holds a slash,
        // backslash or control character, or is ".." gets an empty path.
        EXPECT_TRUE(store->TbsPath(QString::fromLatin1(name)).isEmpty());
        EXPECT_FALSE(store->SaveCurrentQGroupAs_TrueIfDidntExist(QString::fromLatin1(name), "", "G", 0, 1, false, false,
                                                                 layers));
        EXPECT_FALSE(store->CreateAndLoadQuickGroupIfDoesntAlreadyExistAndNameIt(QString::fromLatin1(name), "G"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // The data folder must be empty too, hidden files included, so that a leftover temporary file
    // would also be noticed.
    EXPECT_TRUE(QDir(path("kvdat")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(QGroupStoreTest, SessionModeWritesDirtyLayersWithoutBackupOrAudit)
{
    // With an empty caption and "about:blank" as its single tab, this layer has nothing worth
    // restoring. Its old session file is deleted, not rewritten.
    layers.tabs[1] = { Tab("about:blank", "") }; // one blank tab, its old session file exists
    // An empty address and one with blanks around "about:blank" both count as blank, yet two such
    // tabs are kept. The rule for deleting concerns a layer with a single blank tab.
    layers.tabs[2] = { Tab("", ""), Tab(" about:blank ", "") }; // two blank tabs are saved
    layers.tabs[3] = { Tab("http://three/", "T") };
    layers.dirty[3] = false; // unchanged: skipped
    makeGroup("zz session - layer 1", { "Old1" }, false);
    makeGroup("zz session - layer 3", { "Old3" }, false);
    // The bytes are taken before the save, so that a skipped layer can be told from one rewritten
    // with similar content.
    const QByteArray layer3 = bytes(tbs("zz session - layer 3"));

    // Mode -1 goes through the layers and uses the fixed names "zz session - layer N". The name
    // passed in has no effect, and layer 2 is saved although layer 1 is active.
    EXPECT_TRUE(store->SaveCurrentQGroupAs_TrueIfDidntExist("ignored", "", "General", 0, -1, true, true, layers));
    EXPECT_FALSE(QFileInfo::exists(tbs("zz session - layer 1")));
    EXPECT_FALSE(layers.dirty[1]);
    // The header and the two blank tabs.
    EXPECT_EQ(lines(tbs("zz session - layer 2")).size(), 3);
    EXPECT_TRUE(layers.dirty[2]); // only the blank-layer delete clears a flag
    EXPECT_EQ(bytes(tbs("zz session - layer 3")), layer3);
    EXPECT_FALSE(QFileInfo::exists(qgb("zz session - layer 2")));
    // Session saves stay out of the audit list and, as the next check shows, tell no other window,
    // unlike a normal group save.
    EXPECT_TRUE(store->slistQGroupAudit.isEmpty());
    EXPECT_EQ(host.broadcasts, 0);
    EXPECT_TRUE(host.notices.isEmpty());
}

TEST_F(QGroupStoreTest, AFurtherWindowAutosavesUnderItsOwnNamesOnly)
{
    // Stands for the session of the first window. Its bytes must survive each save made below
    // under the second window's claim.
    makeGroup("zz session - layer 1", { "Primary" }, false);
    const QByteArray primary = bytes(tbs("zz session - layer 1"));
    layers.tabs[1] = { Tab("http://a/", "A") };
    layers.tabs[2] = { Tab("http://b/", "B"), Tab("http://c/", "C") };
    layers.tabs[3] = { Tab("about:blank", "") };

    // The claim decides which names the session save uses. With window 2 claimed, layer 1 goes to
    // "zz session - layer 1 (window 2)". It has to come before the save, or the plain names would
    // be used.
    ASSERT_EQ(SessionWindows::ClaimOwnWindow(store->sUserKvdatDir), 2);
    EXPECT_TRUE(store->SaveCurrentQGroupAs_TrueIfDidntExist("", "", "General", 0, -1, true, false, layers));
    EXPECT_EQ(titles("zz session - layer 1 (window 2)"), QStringList { "A" });
    EXPECT_EQ(titles("zz session - layer 2 (window 2)"), (QStringList { "B", "C" }));
    EXPECT_EQ(bytes(tbs("zz session - layer 1")), primary);
    EXPECT_FALSE(QFileInfo::exists(tbs("zz session - layer 2")));

    // Closed normally, the window writes no session any more.
    ASSERT_TRUE(SessionWindows::EndOwnSessions(store->sUserKvdatDir));
    // Marks the layer as changed once more, so that the FALSE below comes from the ended session
    // and not from a layer with nothing new to save.
    layers.dirty[1] = true;
    EXPECT_FALSE(store->SaveCurrentQGroupAs_TrueIfDidntExist("", "", "General", 0, -1, true, false, layers));
    EXPECT_FALSE(QFileInfo::exists(tbs("zz session - layer 1 (window 2)")));
    EXPECT_EQ(bytes(tbs("zz session - layer 1")), primary);
    // The claim is not held by the fixture, so it has to be given back here; otherwise later tests
    // would save their sessions under the names of window 2.
    SessionWindows::ReleaseOwnWindow();
}

TEST_F(QGroupStoreTest, AnInconsistentLayerTableLeavesTheOldFileWhole)
{
    // Two old pages against one readable tab: if the file had been deleted or partly written
    // before the tabs were all read, the byte comparison would fail.
    makeGroup("zz session - layer 1", { "Kept1", "Kept2" }, false);
    makeGroup("Ordinary", { "K" });
    const QByteArray session = bytes(tbs("zz session - layer 1"));
    const QByteArray ordinary = bytes(tbs("Ordinary"));
    layers.tabs[1] = { Tab("http://a/", "A") };
    layers.extraPositions[1] = 1; // position 1 maps to no tab

    // The delete-first session save keeps the old session until a complete new one exists.
    EXPECT_FALSE(store->SaveCurrentQGroupAs_TrueIfDidntExist("", "", "General", 0, -1, false, true, layers));
    EXPECT_EQ(bytes(tbs("zz session - layer 1")), session);
    // The ordinary save in mode 1 obeys the same rule as the session save: one position that can't
    // be read gives up the whole write, not just that tab.
    EXPECT_FALSE(store->SaveCurrentQGroupAs_TrueIfDidntExist("Ordinary", "", "General", 0, 1, false, false, layers));
    EXPECT_EQ(bytes(tbs("Ordinary")), ordinary);
    // A table that can't be read is not the same as no matching tab, so the notice with code 28
    // must not appear.
    EXPECT_TRUE(host.notices.isEmpty());

    // A consistent table with delete-first replaces the session file.
    layers.extraPositions[1] = 0;
    store->SaveCurrentQGroupAs_TrueIfDidntExist("", "", "General", 0, -1, false, true, layers);
    // The two old pages are gone and the single tab is there, so the file was replaced and not
    // added to.
    EXPECT_EQ(titles("zz session - layer 1"), QStringList { "A" });
}

TEST_F(QGroupStoreTest, AddersInsertFirstPagesAndKeepBackupAndAudit)
{
    makeGroup("Target", { "X" });
    store->slistQGroupAudit = { "00002Target" };
    layers.tabs[1] = { Tab("http://a/", "A"), Tab("http://b/", "B"), Tab("http://c/", "C") };
    // The answer is the number of pages added, here all three tabs of the active layer.
    EXPECT_EQ(store->SaveAllorCheckedIfTrueTPsToExistingQG(false, "Target", false, layers), 3);
    // Each page goes in directly below the header, ahead of the one added before it. X becomes A,
    // X, then B, A, X, then C, B, A, X, so the tabs end up in reverse order.
    EXPECT_EQ(titles("Target"), (QStringList { "C", "B", "A", "X" }));
    EXPECT_EQ(bytes(qgb("Target")), bytes(tbs("Target")));
    // The entry moves from 2 to 5 with the three pages, which keeps it equal to the number of
    // lines in the file. The audit relies on that figure.
    EXPECT_EQ(store->slistQGroupAudit, QStringList { "00005Target" });
    EXPECT_TRUE(messages().isEmpty());

    // Checked only, none checked: the message and nothing written.
    const QByteArray before = bytes(tbs("Target"));
    EXPECT_EQ(store->SaveAllorCheckedIfTrueTPsToExistingQG(true, "Target", false, layers), 0);
    EXPECT_EQ(bytes(tbs("Target")), before);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().text.startsWith(QStringLiteral("\r\rNo checked tabs were found.")));

    // A position mapping to no tab ends with 0.
    layers.extraPositions[1] = 1;
    EXPECT_EQ(store->SaveAllorCheckedIfTrueTPsToExistingQG(false, "Target", false, layers), 0);

    // By fields; a missing group fails without a message.
    EXPECT_TRUE(store->AddThePassedQGItemToQuickGroupNamed("", 5, "Target", 99, "http://f/", true));
    const TPageLine first = ReadPageLine(lines(tbs("Target")).at(1));
    EXPECT_EQ(first.title, QStringLiteral("(web page)"));
    EXPECT_EQ(first.trust(), QStringLiteral("05"));
    EXPECT_EQ(first.rediZevu(), QStringLiteral("TT"));
    EXPECT_EQ(first.icon, QStringLiteral("def_ico"));
    // The message about checked tabs is still in the list, so the count before the call is
    // compared, not an empty list.
    const qsizetype shown = messages().size();
    EXPECT_FALSE(store->AddThePassedQGItemToQuickGroupNamed("T", 3, "Missing", 0, "http://f/", false));
    EXPECT_FALSE(QFileInfo::exists(tbs("Missing")));
    EXPECT_EQ(messages().size(), shown);
}

TEST_F(QGroupStoreTest, FiledLinksFollowTheirSource)
{
    makeGroup(kHoldingTankName, {});
    makeGroup("Other", {});
    // The caption carries the prefix "use this title: ", and the tab has its own icon and flag.
    // Every value that could be taken from the wrong source is therefore different from its
    // default.
    TTabFacts tab = Tab("http://tab/", "use this title: Chosen");
    tab.rediZevu = true;
    tab.iconName = QStringLiteral("tab.ico");
    struct Case
    {
        TQGAddSource source;
        QString group;
        const char *url, *title, *icon;
        bool rediZevu;
    };
    // Only a link going to the holding tank loses the prefix and becomes "Chosen"; the same
    // caption filed in another group stays whole. Both link rows take the link's address and
    // default icon and flag, while the tab row takes all of these from the tab.
    const Case cases[] = {
        { TQGAddSource::HoldingTankLink, kHoldingTankName, "http://link/", "Chosen", "def_ico", false },
        { TQGAddSource::QuickGroupLink, "Other", "http://link/", "use this title: Chosen", "def_ico", false },
        { TQGAddSource::Tab, "Other", "http://tab/", "use this title: Chosen", "tab.ico", true },
    };
    for (const Case &c : cases) {
        const TPageFields f = ComposeAddedPage(c.source, c.group, tab, QStringLiteral("http://link/"), QString());
        EXPECT_EQ(f.url, QString::fromLatin1(c.url));
        EXPECT_EQ(f.title, QString::fromLatin1(c.title));
        EXPECT_EQ(f.icon, QString::fromLatin1(c.icon));
        EXPECT_EQ(f.rediZevu, c.rediZevu);
    }
    // A caption without the prefix can't name the link, so the holding tank gets the title
    // "(shortcut from Plain Page)" instead.
    tab.caption = QStringLiteral("Plain Page");
    EXPECT_TRUE(store->AddThePassedTabpanelOrLinkToQuickGroupNamed(tab, TQGAddSource::HoldingTankLink, kHoldingTankName,
                                                                   QStringLiteral("http://link/")));
    EXPECT_EQ(titles(kHoldingTankName), QStringList { "(shortcut from Plain Page)" });
}

TEST_F(QGroupStoreTest, EditingAPageKeepsEveryOtherByte)
{
    // A line starts with 69 fixed columns: trust lies at 21 and 22, the ON/OFF flag at 23 and 24.
    // Free text, address, title and icon follow, parted by "||". The unusual values in the other
    // columns would show if the line were rebuilt from defaults.
    const QString odd = QStringLiteral(
        "50000FF012MMMSSSAAATT02FF00000007TT00000042SPL9999x9999        000000my free||http://old/||  Old "
        "||uIco||keep.ico");
    // This page ends after its title, without an icon part. Saving an edit has to add one.
    const QString noIcon = QStringLiteral("50000FF000MMMSSSAAAFF05TT00000000FF00000000SPL9999x9999              "
                                          "(none)||http://n/||No icon");
    ASSERT_TRUE(writeFileAtomically(tbs("Edit"), JoinLines({ "General||x", odd, noIcon })));
    // The number is the line in the file, so 1 is the first page and 0 would be the header.
    // ModifyAndSaveQGroupDetailRec counts pages from 0 instead; mixing the two would change the
    // neighbouring page.
    EXPECT_TRUE(store->SaveEditedQGroupDetailRec("Edit", 1, "05", "TT", "http://new/", "  New "));
    const QString edited = lines(tbs("Edit")).at(1);
    // The four checks cover the whole line: columns 0 to 20 as before, "02FF" turned into "05TT",
    // columns 25 to 68 as before, then the free text and icon kept around the new address and
    // title.
    EXPECT_EQ(edited.left(21), odd.left(21));
    EXPECT_EQ(edited.mid(21, 4), QStringLiteral("05TT"));
    EXPECT_EQ(edited.mid(25, 44), odd.mid(25, 44));
    EXPECT_EQ(edited.mid(69), QStringLiteral("my free||http://new/||  New ||uIco||keep.ico"));
    EXPECT_EQ(lines(tbs("Edit")).at(2), noIcon);

    EXPECT_TRUE(store->SaveEditedQGroupDetailRec("Edit", 2, "01", "FF", "http://n2/", "N"));
    EXPECT_TRUE(lines(tbs("Edit")).at(2).endsWith(QStringLiteral("(none)||http://n2/||N||uIco||def_ico")));
    EXPECT_EQ(lines(tbs("Edit")).at(2).mid(21, 4), QStringLiteral("01FF"));
    EXPECT_FALSE(QFileInfo::exists(qgb("Edit"))); // one-line edits write no backup

    // Refused: a line outside the file, a trust code that is not two digits.
    const QByteArray before = bytes(tbs("Edit"));
    EXPECT_FALSE(store->SaveEditedQGroupDetailRec("Edit", 3, "05", "TT", "u", "t"));
    EXPECT_FALSE(store->SaveEditedQGroupDetailRec("Edit", 0, "05", "TT", "u", "t"));
    EXPECT_FALSE(store->SaveEditedQGroupDetailRec("Edit", 1, "5|", "TT", "u", "t"));
    EXPECT_EQ(bytes(tbs("Edit")), before);
}

TEST_F(QGroupStoreTest, PageAndGroupIconsAreSetInPlace)
{
    makeGroup("Icons", { "A", "B" });
    QStringList l = lines(tbs("Icons"));
    // Cuts the second page at its icon separator, so setting an icon has to cover both cases:
    // replacing a part and adding a missing one.
    l[2] = l.at(2).left(l.at(2).indexOf(kIconSeparator)); // a page without an icon part
    ASSERT_TRUE(writeFileAtomically(tbs("Icons"), JoinLines(l)));
    EXPECT_TRUE(store->ModifyAndSaveQGroupDetailRec(0, TQuickGroupStore::SetIcon, "one.ico", "Icons"));
    EXPECT_TRUE(store->ModifyAndSaveQGroupDetailRec(1, TQuickGroupStore::SetIcon, "two.ico", "Icons"));
    EXPECT_TRUE(store->ModifyAndSaveQGroupDetailRec(1, TQuickGroupStore::SetIcon, "../evil", "Icons"));
    // Page B was given "two.ico" and then "../evil". The second call also answers TRUE, but a name
    // that leaves the folder is stored as def_ico.
    l = lines(tbs("Icons"));
    EXPECT_TRUE(l.at(1).endsWith(QStringLiteral("||A||uIco||one.ico")));
    EXPECT_TRUE(l.at(2).endsWith(QStringLiteral("||B||uIco||def_ico")));
    // Setting the icon twice must leave a single icon part; appending each time would give two.
    EXPECT_EQ(l.at(2).count(kIconSeparator), 1);

    EXPECT_TRUE(store->ReplaceQGroupIcon("Icons", "g1.ico"));
    EXPECT_TRUE(store->ReplaceQGroupIcon("Icons", "g2.ico"));
    const QString header = lines(tbs("Icons")).first();
    // makeGroup writes no icon into the header. The first call therefore adds the part and the
    // second must replace it, again leaving one.
    EXPECT_EQ(header.count(kIconSeparator), 1);
    EXPECT_TRUE(header.endsWith(QStringLiteral("||uIco||g2.ico")));
}

TEST_F(QGroupStoreTest, InsertedPagesFollowTheirLine)
{
    makeGroup("Ins", { "A", "B" });
    // The header and two pages. The insert below has to raise this figure to 4.
    store->slistQGroupAudit = { "00003Ins" };
    EXPECT_TRUE(
        store->SaveNewQGItemRecFromQGDetailInterfaceOrItemRestore("Ins", 1, "  New ", "http://n/", "TT", "01", ""));
    // The number passed is the line after which the page goes. With 1 it follows A; with 0,
    // further down, it follows the header and becomes the first page.
    EXPECT_EQ(titles("Ins"), (QStringList { "A", "New", "B" }));
    const QString line = lines(tbs("Ins")).at(2);
    // An inserted page has blanks in columns 63 to 68, the last six before the free text.
    EXPECT_EQ(line.mid(63, 6), QStringLiteral("      "));
    EXPECT_TRUE(line.endsWith(QStringLiteral("||uIco||def_ico")));
    EXPECT_EQ(bytes(qgb("Ins")), bytes(tbs("Ins")));
    EXPECT_EQ(store->slistQGroupAudit, QStringList { "00004Ins" });
    EXPECT_TRUE(
        store->SaveNewQGItemRecFromQGDetailInterfaceOrItemRestore("Ins", 0, "First", "http://f/", "FF", "03", "f.ico"));
    EXPECT_EQ(titles("Ins").first(), QStringLiteral("First"));

    makeGroup("zz session - layer 2", { "S" }, false);
    // An insert into a session group changes its file but makes no backup and no audit entry, so
    // the list still holds just the entry for "Ins".
    EXPECT_TRUE(store->SaveNewQGItemRecFromQGDetailInterfaceOrItemRestore("zz session - layer 2", 0, "T", "http://t/",
                                                                          "FF", "03", ""));
    EXPECT_EQ(titles("zz session - layer 2").size(), 2);
    EXPECT_FALSE(QFileInfo::exists(qgb("zz session - layer 2")));
    EXPECT_EQ(store->slistQGroupAudit.size(), 1);
}

TEST_F(QGroupStoreTest, DeletingPagesAsksOnlyForTheLastOne)
{
    struct Case
    {
        const char *name;
        QStringList pages;
        int answer; // queued answer; 0 = none queued (the box closed)
        bool asked, groupGone;
        int pagesLeft;
        const char *audit;
    };
    // With two pages the first goes without a question. With one page the answer decides: Yes
    // removes the group, its backup and its entry, while No or a closed box still removes the page
    // and leaves a header, logged as 1.
    const Case cases[] = {
        { "Two", { "A", "B" }, 0, false, false, 1, "00002Two" },
        { "OnlyYes", { "A" }, kResultYes, true, true, 0, nullptr },
        { "OnlyNo", { "A" }, kResultNo, true, false, 0, "00001OnlyNo" },
        { "OnlyClosed", { "A" }, 0, true, false, 0, "00001OnlyClosed" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the messages of the round before; the check for an asked question would otherwise
        // see an old one.
        ModalSeam::reset();
        ModalSeam::setScripted(true);
        makeGroup(c.name, c.pages);
        // Builds the entry in the store's form: two pages plus the header give 3, padded to
        // "00003Two". The file and the list then agree before the delete.
        store->slistQGroupAudit = { QStringLiteral("%1%2").arg(c.pages.size() + 1, 5, 10, QChar(u'0')).arg(c.name) };
        if (c.answer)
            ModalSeam::pushAnswer(Answer(c.answer));
        bool gone = false;
        EXPECT_TRUE(store->ModifyAndSaveQGroupDetailRec(0, TQuickGroupStore::DeletePage, QString(), c.name, &gone));
        EXPECT_EQ(gone, c.groupGone);
        EXPECT_EQ(!messages().isEmpty(), c.asked);
        if (c.asked) {
            EXPECT_TRUE(messages().first().text.contains(QStringLiteral("will be empty.  Would you like to delete")));
        }
        EXPECT_EQ(QFileInfo::exists(tbs(c.name)), !c.groupGone);
        EXPECT_EQ(QFileInfo::exists(qgb(c.name)), !c.groupGone);
        // If the group stays, its backup must follow the delete too. A backup with the old page
        // would otherwise let the audit bring that page back.
        if (!c.groupGone) {
            EXPECT_EQ(titles(c.name).size(), c.pagesLeft);
            EXPECT_EQ(bytes(qgb(c.name)), bytes(tbs(c.name)));
            EXPECT_EQ(store->slistQGroupAudit, QStringList { QString::fromLatin1(c.audit) });
        } else {
            EXPECT_TRUE(store->slistQGroupAudit.isEmpty());
        }
    }
    // Pages count from 0, so -1 names none and is refused.
    EXPECT_FALSE(store->ModifyAndSaveQGroupDetailRec(-1, TQuickGroupStore::DeletePage, QString(), "Two"));

    // While the question is open another window adds a page (as the first one): Yes deletes
    // neither the group nor a page that moved meanwhile, so nothing is lost.
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    makeGroup("Shared", { "A" });
    // The responder runs while the question is open. A second store on the same folders adds "New"
    // at the top, so page 0 is no longer the page the question was about.
    ModalSeam::setResponder([&](const ModalRequest &) {
        TQuickGroupStore other(path("kvdat"), path("used"), path("icons"), path("siteico"), host);
        FakeLayers added;
        added.tabs[1] = { Tab("http://new/", "New") };
        other.SaveAllorCheckedIfTrueTPsToExistingQG(false, "Shared", false, added);
        return Answer(kResultYes);
    });
    // Starts as TRUE, so the FALSE below proves that the call sets it even when it gives up.
    bool gone = true;
    EXPECT_FALSE(store->ModifyAndSaveQGroupDetailRec(0, TQuickGroupStore::DeletePage, QString(), "Shared", &gone));
    EXPECT_FALSE(gone);
    EXPECT_EQ(titles("Shared"), (QStringList { "New", "A" }));
    // The responder refers to this fixture, so it is dropped before the fixture goes away.
    ModalSeam::reset();
}

TEST_F(QGroupStoreTest, MissingGroupsAreReportedByTheEdits)
{
    // Five edits on a group that has no file. Kept as functions, they can each run with a fresh
    // message list and be held to the same result.
    const std::function<bool()> ops[] = {
        [&] { return store->ModifyAndSaveQGroupDetailRec(0, TQuickGroupStore::SetIcon, "a.ico", "Gone"); },
        [&] { return store->ModifyAndSaveQGroupDetailRec(0, TQuickGroupStore::DeletePage, QString(), "Gone"); },
        [&] { return store->SaveEditedQGroupDetailRec("Gone", 1, "05", "TT", "u", "t"); },
        [&] { return store->SaveNewQGItemRecFromQGDetailInterfaceOrItemRestore("Gone", 0, "t", "u", "FF", "03", ""); },
        [&] { return store->ReplaceQGroupIcon("Gone", "a.ico"); },
    };
    for (const auto &op : ops) {
        ModalSeam::reset();
        ModalSeam::setScripted(true);
        EXPECT_FALSE(op());
        // One message per edit, neither silence nor a second box. The ASSERT also guards first()
        // below.
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().text.startsWith(QStringLiteral("\r\rQuickGroup 'Gone' not found.")));
    }
    // The insert could easily have made the file while trying to save, so its absence is checked
    // at the end.
    EXPECT_FALSE(QFileInfo::exists(tbs("Gone")));
}

TEST_F(QGroupStoreTest, PropertiesSaveUnderNewNames)
{
    makeGroup("Old", { "A", "B" });
    store->slistQGroupAudit = { "00003Old" };
    // Same name: header rewritten, no question.
    EXPECT_TRUE(store->SaveEditedQGHeader("Old", " Old ", "Business", "o.ico"));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(lines(tbs("Old")).first().startsWith(QStringLiteral("Business||")));
    // The name " Old " counts as the same name once its blanks are dropped, so this edit changes
    // the header in place and makes no copy.
    EXPECT_TRUE(lines(tbs("Old")).first().endsWith(QStringLiteral("||uIco||o.ico")));

    // A new name: a copy, and the old group stays until Yes.
    const struct
    {
        int answer;
        bool oldKept;
    } answers[] = { { kResultNo, true }, { kResultYes, false } };
    // Numbers the copies, Copy1 and Copy2, so the second round does not overwrite the first. Yes
    // has to come last, because it deletes the group that both rounds copy.
    int round = 0;
    for (const auto &a : answers) {
        ModalSeam::reset();
        ModalSeam::setScripted(true);
        ModalSeam::pushAnswer(Answer(a.answer));
        const QString newName = QStringLiteral("Copy%1").arg(++round);
        EXPECT_TRUE(store->SaveEditedQGHeader("Old", newName, "General", ""));
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().text.contains(QStringLiteral("saved a copy of this QuickGroup as '") + newName));
        EXPECT_EQ(titles(newName), (QStringList { "A", "B" }));
        // The copy starts without a backup, unlike a group written by a normal save.
        EXPECT_FALSE(QFileInfo::exists(qgb(newName)));
        EXPECT_EQ(QFileInfo::exists(tbs("Old")), a.oldKept);
        // The audit entry shares the fate of the file: it stays after No and goes after Yes. An
        // entry left behind would describe a group that is gone.
        EXPECT_EQ(store->slistQGroupAudit.contains(QStringLiteral("00003Old")), a.oldKept);
    }

    // A group with no page changes no file.
    makeGroup("Empty", {});
    const QByteArray before = bytes(tbs("Empty"));
    // A group with only a header can't be saved under a new name: the call answers FALSE, the
    // source keeps its bytes and no copy appears.
    EXPECT_FALSE(store->SaveEditedQGHeader("Empty", "Empty2", "General", ""));
    EXPECT_EQ(bytes(tbs("Empty")), before);
    EXPECT_FALSE(QFileInfo::exists(tbs("Empty2")));
    EXPECT_FALSE(store->SaveEditedQGHeader("Copy1", "../x", "General", ""));
}

TEST_F(QGroupStoreTest, RenamingOntoAGroupDropsTheReplacedGroupsBackupAndAudit)
{
    makeGroup("Small", { "S1", "S2" });
    makeGroup("Big", { "B1", "B2", "B3", "B4", "B5" });
    store->slistQGroupAudit = { "00003Small", "00006Big" };
    // No keeps "Small", so its entry has to survive while the one for "Big" goes.
    ModalSeam::pushAnswer(Answer(kResultNo));
    EXPECT_TRUE(store->SaveEditedQGHeader("Small", "Big", "General", ""));
    EXPECT_EQ(titles("Big"), (QStringList { "S1", "S2" }));
    // The old backup holds five pages that have nothing to do with the renamed group. Together
    // with the entry "00006Big" it would look like a group that shrank from five pages to two.
    EXPECT_FALSE(QFileInfo::exists(qgb("Big")));
    EXPECT_EQ(store->slistQGroupAudit, QStringList { "00003Small" });
    // The audit must not bring the replaced group's five pages back over the renamed one.
    EXPECT_FALSE(store->AuditQuickGroups([](const QString &name) { return name == u"Big" ? 2 : -1; }));
    EXPECT_EQ(titles("Big"), (QStringList { "S1", "S2" }));
}

TEST_F(QGroupStoreTest, AuditVerdicts)
{
    struct Case
    {
        int shown, expected, backup;
        bool restore;
    };
    // Each row gives the pages shown, expected and in the backup. TRUE needs fewer shown than
    // expected and more in the backup than shown: 3, 5, 4 restores, as 4 is still better than 3.
    // 3, 5, 3 gains nothing, 2, 5, 1 would lose a page, and -1 gives nothing to restore.
    const Case cases[] = {
        { 0, 5, 5, true },   { 3, 5, 3, false }, { 7, 5, 5, false }, { 5, 5, 9, false }, { 0, 5, 0, false },
        { 0, 5, -1, false }, { 3, 5, 4, true },  { 0, 0, 4, false }, { 2, 5, 1, false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(TQuickGroupStore::AuditVerdict(c.shown, c.expected, c.backup), c.restore)
            << c.shown << "/" << c.expected << "/" << c.backup;
}

TEST_F(QGroupStoreTest, AuditLogUpdates)
{
    // This backup has a header and three pages, so it counts as 4 lines when the log has to work
    // out the number itself.
    makeGroup("Backed", { "1", "2", "3" });
    struct Case
    {
        const char *name;
        int count;
        bool add;
        QStringList after;
    };
    // Two entries for "News" and one in small letters, to show which entry is hit and how names
    // are compared.
    const QStringList start { "00006News", "00002backed", "00004News" };
    // Names match without regard to case or outer blanks, and only the first match changes: -1
    // removes it, another count replaces its number. With add, an entry is appended even if one
    // exists. 99999 asks for the backup's line count, 4 for "Backed", and adds nothing without a
    // backup. Absent names and session groups leave the list alone.
    const Case cases[] = {
        { "news", -1, false, { "00002backed", "00004News" } },
        { " NEWS ", 9, false, { "00009News", "00002backed", "00004News" } },
        { "News", 7, true, { "00006News", "00002backed", "00004News", "00007News" } },
        { "Backed", 99999, true, { "00006News", "00002backed", "00004News", "00004Backed" } },
        { "NoBackup", 99999, true, start },
        { "Absent", 3, false, start },
        { "zz session - layer 1", 3, true, start },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store->slistQGroupAudit = start;
        store->UpdateQGBAuditLog(QString::fromLatin1(c.name), c.count, c.add);
        EXPECT_EQ(store->slistQGroupAudit, c.after);
    }
    // A hidden window changes nothing and tells no other window.
    host.visible = false;
    // Set to zero because the updates in the loop may have been announced while the window was
    // visible.
    host.broadcasts = 0;
    store->slistQGroupAudit = start;
    store->UpdateQGBAuditLog("News", -1, false);
    EXPECT_EQ(store->slistQGroupAudit, start);
    EXPECT_EQ(host.broadcasts, 0);
}

TEST_F(QGroupStoreTest, AuditRestoresEmptiedGroupsFromTheirBackups)
{
    makeGroup("Zeroed", { "1", "2", "3", "4", "5" });
    makeGroup("Shrunk", { "1", "2", "3" });
    // Leaves only a header, while the backup still has its five pages.
    ASSERT_TRUE(writeFileAtomically(tbs("Zeroed"), "General||x\r\n"));
    const QByteArray shrunk = bytes(tbs("Shrunk"));
    // Both entries expect five pages. "Shrunk" shows three and its backup has three as well, so
    // there is nothing to win. "xx" is too short to hold a number and must not stop the audit.
    store->slistQGroupAudit = { "00006Zeroed", "00006Shrunk", "xx" };
    // Plays the list on screen: the number of pages shown for a group, or -1 for a group not in
    // the list.
    const auto shown = [](const QString &name) { return name == u"Zeroed" ? 0 : name == u"Shrunk" ? 3 : -1; };

    // During startup the audit must leave files alone, even though "Zeroed" already qualifies for
    // a restore.
    host.startingUp = true;
    EXPECT_FALSE(store->AuditQuickGroups(shown));
    EXPECT_EQ(lines(tbs("Zeroed")).size(), 1);

    host.startingUp = false;
    // TRUE means at least one group was restored. Only "Zeroed" was, and it now equals its backup
    // byte for byte.
    EXPECT_TRUE(store->AuditQuickGroups(shown));
    EXPECT_EQ(bytes(tbs("Zeroed")), bytes(qgb("Zeroed")));
    EXPECT_EQ(bytes(tbs("Shrunk")), shrunk);
}

TEST_F(QGroupStoreTest, DeletedGroupsComeBackOnlyWhenTheNameIsFree)
{
    makeGroup("Del", { "A" });
    // An older deleted group of the same name is already in the undo store. The delete below
    // replaces it, so one deleted version is kept per name.
    ASSERT_TRUE(writeFileAtomically(store->TbkPath("Del"), "older\r\n"));
    store->slistQGroupAudit = { "00002Del" };
    const QByteArray original = bytes(tbs("Del"));
    EXPECT_TRUE(store->MoveGroupToTbk("Del"));
    EXPECT_FALSE(QFileInfo::exists(tbs("Del")));
    EXPECT_FALSE(QFileInfo::exists(qgb("Del")));
    EXPECT_EQ(bytes(store->TbkPath("Del")), original);
    // The entry goes with the group; otherwise the audit would miss its pages.
    EXPECT_TRUE(store->slistQGroupAudit.isEmpty());

    // A new group of that name meanwhile: nothing is overwritten, the deleted one is kept.
    makeGroup("Del", { "New" });
    const QByteArray newer = bytes(tbs("Del"));
    EXPECT_FALSE(store->RestoreTbk("Del"));
    EXPECT_EQ(bytes(tbs("Del")), newer);
    EXPECT_EQ(bytes(store->TbkPath("Del")), original);

    // Frees the name again. The backup of the newer group is removed as well, so the one found
    // after the restore must have been written by the restore.
    QFile::remove(tbs("Del"));
    QFile::remove(qgb("Del"));
    EXPECT_TRUE(store->RestoreTbk("Del"));
    EXPECT_EQ(bytes(tbs("Del")), original);
    EXPECT_EQ(bytes(qgb("Del")), original);
    EXPECT_FALSE(QFileInfo::exists(store->TbkPath("Del")));
    // The restored group is logged anew, with its header and one page.
    EXPECT_EQ(store->slistQGroupAudit, QStringList { "00002Del" });
    // The undo file was used up by the first restore, so a second one has nothing to bring back.
    EXPECT_FALSE(store->RestoreTbk("Del"));
}

TEST_F(QGroupStoreTest, ListRowsAndCategories)
{
    makeGroup("Beta", { "1", "2" });
    // A header with an icon name for which no file exists, and no pages. The row keeps the name as
    // written but has to show a default picture.
    ASSERT_TRUE(writeFileAtomically(tbs("Alpha"), "Work||t||uIco||missing.ico\r\n"));
    makeGroup("zz session - layer 1", { "s" }, false);
    // Besides returning rows, this call fills the audit list from the files, as checked below. The
    // session group appears among the three rows but gets no entry.
    const QList<TQGroupRow> rows = store->ReadGroupRows(true);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).name, QStringLiteral("Alpha"));
    EXPECT_EQ(rows.at(0).category, QStringLiteral("Work"));
    EXPECT_EQ(rows.at(0).pages, 0);
    EXPECT_EQ(rows.at(0).iconName, QStringLiteral("missing.ico"));
    // Index 1 is the picture multi_def, the default for groups. "Beta", with no icon in its
    // header, gets the same one.
    EXPECT_EQ(rows.at(0).imageIndex, 1);
    EXPECT_EQ(rows.at(1).pages, 2);
    EXPECT_EQ(rows.at(1).iconName, QStringLiteral("multi_def"));
    EXPECT_EQ(rows.at(1).imageIndex, 1);
    EXPECT_EQ(rows.at(1).modifiedText, FormatSaveTime(QFileInfo(tbs("Beta")).lastModified()));
    EXPECT_EQ(store->slistQGroupAudit, (QStringList { "00001Alpha", "00003Beta" }));

    const QStringList defaults { "General", "Personal", "Business", "Entertainment", "Shopping" };
    // Without a category file the defaults are returned and also written, one per line with CRLF.
    EXPECT_EQ(store->EnsureCategoriesFile(), defaults);
    EXPECT_EQ(bytes(path("kvdat/tabsetcats.txt")),
              QByteArray("General\r\nPersonal\r\nBusiness\r\nEntertainment\r\nShopping\r\n"));
    // A file that exists is taken as it is, including plain LF line ends and its own order. The
    // defaults are not merged in.
    ASSERT_TRUE(writeFileAtomically(path("kvdat/tabsetcats.txt"), "Mine\nGeneral\n"));
    EXPECT_EQ(store->EnsureCategoriesFile(), (QStringList { "Mine", "General" }));
}

TEST_F(QGroupStoreTest, PageRowsShowWhatCanBeRead)
{
    const QString good = BuildPageLine([] {
        TPageFields f;
        f.trust = "05";
        f.rediZevu = true;
        f.url = "http://a/";
        f.title = "  Tom && Jerry ";
        return f;
    }());
    QString damaged = good;
    // Puts two characters that are no digits into the trust columns, 21 and 22. The rest of the
    // line stays valid, so its address can still be shown.
    damaged.replace(21, 2, QStringLiteral("x?"));
    ASSERT_TRUE(writeFileAtomically(tbs("Rows"), JoinLines({ "General||t", good, damaged, "short" })));
    const QList<TQGPageRow> rows = store->ReadPageRows("Rows");
    ASSERT_EQ(rows.size(), 3);
    // The doubled ampersand is shown as one, and the blanks around the title are kept.
    EXPECT_EQ(rows.at(0).caption, QStringLiteral("  Tom & Jerry "));
    EXPECT_EQ(rows.at(0).trustName, QStringLiteral("Trusted-site"));
    EXPECT_EQ(rows.at(0).rediZevu, QStringLiteral("ON"));
    EXPECT_EQ(rows.at(0).url, QStringLiteral("http://a/"));
    // The page names no icon file, so it gets picture 0, def_ico. Groups fall back to picture 1.
    EXPECT_EQ(rows.at(0).imageIndex, 0);
    EXPECT_FALSE(rows.at(0).damaged);
    EXPECT_TRUE(rows.at(1).damaged);
    EXPECT_EQ(rows.at(1).url, QStringLiteral("http://a/"));
    // "short" ends before the fixed columns do. It still gets a row, marked as damaged and with
    // the flag shown as "off", so that the rows keep matching the lines of the file.
    EXPECT_TRUE(rows.at(2).damaged);
    EXPECT_EQ(rows.at(2).rediZevu, QStringLiteral("off"));
}

TEST_F(QGroupStoreTest, IconsAreCachedFromTheIconFoldersOnly)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // The format is given because Qt would otherwise choose it from the .ico ending.
    ASSERT_TRUE(picture.save(path("siteico/s.ico"), "PNG"));
    ASSERT_TRUE(picture.save(path("siteico/t.ico"), "PNG"));
    ASSERT_TRUE(picture.save(path("icons/u.ico"), "PNG"));
    // A valid picture one level above the icon folders. If "../outside.ico" were followed, it
    // would load and be noticed.
    ASSERT_TRUE(picture.save(path("outside.ico"), "PNG"));

    // A session save loads site icons where they lie; any other save copies them first.
    struct Case
    {
        int mode;
        const char *icon;
        bool copiedToUsed;
    };
    const Case cases[] = { { -1, "s.ico", false }, { 1, "t.ico", true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.icon);
        TTabFacts tab = Tab("http://a/", "A");
        tab.iconName = QString::fromLatin1(c.icon);
        layers.tabs[1] = { tab };
        // The session row needs a changed layer to be saved at all; the other row does not depend
        // on it.
        layers.dirty[1] = true;
        store->SaveCurrentQGroupAs_TrueIfDidntExist("Iconic", "", "General", 0, c.mode, false, false, layers);
        EXPECT_EQ(QFileInfo::exists(path("used/") + c.icon), c.copiedToUsed);
        EXPECT_TRUE(store->slistQGIconNames.contains(QString::fromLatin1(c.icon)));
    }
    // Names and pictures are kept in two lists that share their index. An image index in a row is
    // useful only while both have the same length.
    EXPECT_EQ(store->slistQGIconNames.size(), store->ilistUserIconMaster4QGsEtc.size());
    EXPECT_EQ(store->slistQGIconNames.mid(0, 2), (QStringList { "def_ico", "multi_def" }));

    // Names reaching outside the folders are never looked up nor copied.
    const qsizetype known = store->slistQGIconNames.size();
    // Besides the two paths leading out, the list has a built-in name, an empty one and one
    // without a file. None of them may add a picture or a copy.
    for (const char *name : { "../outside.ico", "../../outside.ico", "def_ico", "", "missing.ico" }) {
        store->MakeSureThisIconIsSavedTo_sUserUsedDir(QString::fromLatin1(name));
        store->SaveIListIconAsUserIconAndAddtoUserQGListUnlessAlreadyOnQGList(QString::fromLatin1(name), false);
    }
    EXPECT_EQ(store->slistQGIconNames.size(), known);
    EXPECT_EQ(QDir(path("used")).entryList(QDir::Files), (QStringList { "t.ico" }));

    // Page rows find user icons; group rows find used and user icons.
    ASSERT_TRUE(writeFileAtomically(tbs("Rows"), JoinLines({ "General||t||uIco||u.ico", [] {
                                                                TPageFields f;
                                                                f.icon = "u.ico";
                                                                return BuildPageLine(f);
                                                            }() })));
    // u.ico has not been loaded up to now, so reading the rows has to find it in the user icon
    // folder and add it to the lists.
    const QList<TQGPageRow> pages = store->ReadPageRows("Rows");
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(store->slistQGIconNames.value(pages.first().imageIndex), QStringLiteral("u.ico"));
    bool found = false;
    for (const TQGroupRow &row : store->ReadGroupRows(false))
        if (row.name == u"Rows") {
            found = true;
            EXPECT_EQ(store->slistQGIconNames.value(row.imageIndex), QStringLiteral("u.ico"));
        }
    EXPECT_TRUE(found);
}

TEST_F(QGroupStoreTest, SpecialFilesNamedLikeGroupsAreNeverWaitedForNorRead)
{
    // Named pipes (that no program writes to) and a device, under group and session names and
    // behind links; each must read as unreadable at once.
    QDir(dir.path()).mkpath(QStringLiteral("elsewhere"));
    // Opening a pipe for reading normally waits until some program opens it for writing. None does
    // here, so code that opened one in the usual way would hang the whole test run.
    const auto fifo = [](const QString &at) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0) << at.toStdString();
    };
    fifo(tbs("Piped"));
    fifo(tbs("zz session - layer 1"));
    fifo(path("elsewhere/pipe"));
    ASSERT_TRUE(QFile::link(path("elsewhere/pipe"), tbs("Linked")));
    // The device delivers zero bytes without end; reading it as a whole file would not finish.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), tbs("Zero")));
    fifo(path("kvdat/ndo.ini"));
    makeGroup("News", { "a" });

    const QString specials[] = { tbs("Piped"), tbs("zz session - layer 1"), tbs("Linked"), tbs("Zero"),
                                 path("kvdat/ndo.ini") };
    for (const QString &special : specials) {
        SCOPED_TRACE(special.toStdString());
        // Starts as TRUE, so FALSE must have been set by the reader. An empty list alone would
        // look the same as an empty but readable file.
        bool readable = true;
        EXPECT_TRUE(ReadGroupFileLines(special, &readable).isEmpty());
        EXPECT_FALSE(readable);
        bool ok = true;
        const TMemIniFile ini(special, &ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(ini.ReadSections().isEmpty());
    }
    // The session file of layer 1 is a pipe here, so the page count has to come back as 0 without
    // waiting.
    EXPECT_EQ(SessionWindows::SessionFilePages(path("kvdat"), 1, SessionWindows::kPrimaryWindow), 0);

    // The list holds the regular groups only.
    const QList<TQGroupRow> rows = store->ReadGroupRows(true);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).name, QStringLiteral("News"));
    // Filling the audit list reads the groups as well, so it too has to pass over the pipes and
    // links.
    EXPECT_EQ(store->slistQGroupAudit, QStringList { "00002News" });
}

TEST_F(QGroupStoreTest, GroupSavesReplaceALinkInTheirPlaceInsteadOfWritingThroughIt)
{
    struct Case
    {
        const char *linkName; // in the data folder
        const char *target; // relative to the test folder
        bool targetExists;
        std::function<void()> save;
        const char *written; // the address the save puts in the file
    };
    const QByteArray outside = "General||01/01/2026 10:00 am\r\n" +
        BuildPageLine([] {
            TPageFields f;
            f.url = "http://kept/";
            f.title = "Kept";
            return f;
        }()).toUtf8() +
        "\r\n";
    // Makes its own tab and marks layer 1 as changed on each call, so every round has something to
    // save.
    const auto sessionSave = [this] {
        layers.tabs[1] = { Tab("http://s/", "S") };
        layers.dirty[1] = true;
        store->SaveCurrentQGroupAs_TrueIfDidntExist("", "", "General", 0, -1, false, false, layers);
    };
    // Adding a page first reads the group "Linked" and then writes both the group and its backup,
    // so the two rows using it cover a link at either file.
    const auto addPage = [this] {
        EXPECT_TRUE(store->AddThePassedQGItemToQuickGroupNamed("New", 3, "Linked", 0, "http://new/", false));
    };
    const Case cases[] = {
        // The session file, linked out of the data folder, to a file or to nothing.
        { "zz session - layer 1.tbs", "elsewhere/victim", true, sessionSave, "http://s/" },
        { "zz session - layer 1.tbs", "elsewhere/none", false, sessionSave, "http://s/" },
        // The session file, linked to another group of the folder.
        { "zz session - layer 1.tbs", "kvdat/Other.tbs", true, sessionSave, "http://s/" },
        // A group and its backup linked out: the group is read through the link, then saved in
        // the folder.
        { "Linked.tbs", "elsewhere/group", true, addPage, "http://new/" },
        { "Linked.qgb", "elsewhere/backup", true, addPage, "http://new/" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.linkName);
        // The rows use the same link names again, so both folders are emptied and made anew before
        // each round.
        QDir(path("elsewhere")).removeRecursively();
        QDir(path("kvdat")).removeRecursively();
        QDir(dir.path()).mkpath(QStringLiteral("elsewhere"));
        QDir(dir.path()).mkpath(QStringLiteral("kvdat"));
        // Unless the link itself takes this name, the group has to exist as a regular file; adding
        // a page to a missing group fails.
        if (QString::fromLatin1(c.linkName) != QStringLiteral("Linked.tbs")) {
            ASSERT_TRUE(writeFileAtomically(tbs("Linked"), outside));
        }
        const QString target = path(QString::fromLatin1(c.target));
        // Without a target file the link leads nowhere. The save then has to replace the link and
        // must not create the file it points to.
        if (c.targetExists) {
            ASSERT_TRUE(writeFileAtomically(target, outside));
        }
        const QString link = path(QStringLiteral("kvdat/") + QString::fromLatin1(c.linkName));
        ASSERT_TRUE(QFile::link(target, link));

        c.save();
        // The entry in the data folder is now a regular file with the new address in it. The
        // target is checked separately: its bytes are unchanged, or it still does not exist.
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(QFileInfo(link).isFile());
        EXPECT_TRUE(bytes(link).contains(c.written));
        if (c.targetExists)
            EXPECT_EQ(bytes(target), outside);
        else
            EXPECT_FALSE(QFileInfo::exists(target));
    }
    // The group read through its link keeps its page under the new one, now in the folder.
    EXPECT_EQ(titles("Linked"), (QStringList { "New", "Kept" }));
}
