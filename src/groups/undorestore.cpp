/*
 * Brings a deleted item back after the user picks it from the undo menu. UndoItem turns the menu
 * position into a kind and a ring slot, Restore picks the restorer for that kind, and the restorer
 * works from the key the ring holds for the slot. It reads the item's stored record, has the
 * window services or an ini file take the item back, and removes the record last. The ring drops
 * its entry after a true result, so a failed restore can be repeated. The ring's BuildMenu must
 * have run first, since the menu and the keys come from there.
 */
#include "groups/undorestore.h"

#include "foundation/memini.h"
#include "groups/qgroupfile.h"

#include <QFile>

namespace {

// A stored trust level: 1, 3 or 5; anything else (a damaged record) opens at 1, the safest.
int trustLevel(int stored)
{
    return (stored == 1 || stored == 3 || stored == 5) ? stored : 1;
}

int readTrust(const TMemIniFile &ini, const QString &section)
{
    // A record that is missing altogether reads as 1 as well, so an item without a record comes
    // back at the lowest level.
    return trustLevel(ini.ReadInteger(section, QStringLiteral("Trust"), 1));
}

QString readIcon(const TMemIniFile &ini, const QString &section, const QString &key)
{
    const QString icon = ini.ReadString(section, key, QGroupFile::kDefaultPageIcon);
    // A stored "right.ico" in any mix of capitals counts as no icon of its own and gives the
    // default page icon, as a missing key does.
    return icon.compare(QLatin1String("right.ico"), Qt::CaseInsensitive) == 0 ? QGroupFile::kDefaultPageIcon : icon;
}

// Erases a detail record from its store, under the store's lock: several browser windows of
// the user write the stores.
bool eraseRecord(const TMemIniFile &store, const QString &section)
{
    // The store passed in supplies just the file name. The section is erased in the TMemIniFile
    // handed to the lambda, so the caller's object still shows the record afterwards.
    return ChangeIniFileLocked(store.fileName(), [&](TMemIniFile &ini) {
        if (!ini.SectionExists(section))
            return false;
        ini.EraseSection(section);
        return true;
    });
}

} // namespace

namespace Undo {

QString MsgNoFavButtonFree()
{
    return QStringLiteral("\r\rNo more Favorite Buttons available (100 already in use)\r\r"
                          "(you may delete an existing button and try again)");
}

QString MsgNoTabFree()
{
    return QStringLiteral(
        "\r\rNot enough free tabs available to restore the tab.\r\r(close an open tab and try again)");
}

QString MsgGroupNameTaken(const QString &name)
{
    return QStringLiteral("\r\rThe QuickGroup '") + name +
        QStringLiteral("' was not restored: a QuickGroup of that name exists.\r\r"
                       "(rename or delete that QuickGroup and try again)");
}

QString MsgGroupPageRestored(const QString &group)
{
    return QStringLiteral("\r\rQuickGroup detail item restored to the '") + group + QStringLiteral("' QuickGroup.");
}

// The group named here is the one that received the page, not the one it was deleted from:
// RestoreDeletedDetailRec passes the holding tank.
QString MsgGroupPageRedirected(const QString &group)
{
    return MsgGroupPageRestored(group) +
        QStringLiteral("\r\r(a session QuickGroup is rewritten from the open tabs at the next autosave)");
}

QString MsgNewsfeedRestored(const QString &feedName)
{
    return QStringLiteral("\r\rNewsfeed '") + feedName + QStringLiteral("' restored (see Newsfeed Manager).");
}

} // namespace Undo

TUndoRestorers::TUndoRestorers(TUndoRing &ring, IUndoRestoreServices &services)
    : m_ring(ring)
    , m_services(services)
{ }

QString TUndoRestorers::StorePath(const char *fileName) const
{
    return m_ring.FilePath(QString::fromLatin1(fileName));
}

// Finds the button's record, claims a free number in bopt.ini, has the window show the button and
// then erases the record. The key is the button's address and goes back unchanged as its URL.
bool TUndoRestorers::RestoreDeletedFavIconButton(const QString &key)
{
    TMemIniFile favs(StorePath(Undo::kFavsFile));
    // Records written before capitals were encoded are under the plain name, which is taken
    // only when it matches in case as well.
    QString section = Undo::FavRecordSectionName(key);
    if (!favs.SectionExists(section) && favs.ReadSections().contains(Undo::DetailSectionName(key)))
        section = Undo::DetailSectionName(key);
    // With no record under either name the defaults apply: the address serves as title, trust is
    // 1, RediZevu is off and the icon is the default one. The button is still restored.
    const QString title = favs.ReadString(section, QStringLiteral("Title"), key);
    const int trust = readTrust(favs, section);
    const bool rediZevu = favs.ReadBool(section, QStringLiteral("RT"), false);
    const QString icon = readIcon(favs, section, QStringLiteral("Icon"));

    // The stored button sections are the slot table: a number is taken while its section is
    // active. The number is chosen and its section written under the file's lock, so two
    // windows cannot take the same one.
    const QPoint at = m_services.FavButtonFactoryPosition();
    // The stored name holds no vertical bar: "News | Sport" is saved as "News - Sport".
    QString name = title;
    name.replace(QLatin1Char('|'), QLatin1Char('-'));
    // Stays 0 until a free number is found, which also ends the search. With Fav1 and Fav2 active
    // and no section Fav3, the missing section reads as inactive and the result is 3.
    int number = 0;
    const bool saved = ChangeIniFileLocked(m_ring.FilePath(QStringLiteral("bopt.ini")), [&](TMemIniFile &bopt) {
        for (int n = 1; n <= Undo::kFavButtonCount && number == 0; ++n)
            if (bopt.ReadInteger(QStringLiteral("Fav") + QString::number(n), QStringLiteral("Active"), 0) == 0)
                number = n;
        if (number == 0)
            return false;
        // The section as the favourite buttons save it, anchored top-left under the factory.
        const QString fav = QStringLiteral("Fav") + QString::number(number);
        bopt.WriteBool(fav, QStringLiteral("Active"), true);
        bopt.WriteString(fav, QStringLiteral("Name"), name);
        bopt.WriteString(fav, QStringLiteral("URL"), key);
        bopt.WriteInteger(fav, QStringLiteral("TrustLevel"), trust);
        bopt.WriteString(fav, QStringLiteral("UserIconFile"), icon);
        bopt.WriteInteger(fav, QStringLiteral("Quad"), 1);
        bopt.WriteInteger(fav, QStringLiteral("Left"), at.x());
        bopt.WriteInteger(fav, QStringLiteral("Top"), at.y());
        return true;
    });
    // Two failures are told apart here: with all numbers taken the user gets the message, while a
    // file that could not be changed returns false without one.
    if (saved && number == 0)
        m_services.ShowInfoMessage(Undo::MsgNoFavButtonFree());
    if (!saved || number == 0)
        return false;
    // Must follow the write above, because the window shows the button from its section in
    // bopt.ini.
    m_services.ShowRestoredFavButton(number, rediZevu);
    // The record goes last, so the early returns above leave it in place for another try.
    eraseRecord(favs, section);
    return true;
}

// Reopens one page in a new tab. The key is the address itself, so the page opens even when its
// record is gone, then with trust 1 and RediZevu off.
bool TUndoRestorers::RestoreClosedTabPage(const QString &key)
{
    m_services.RepaintWindow();
    TMemIniFile pages(StorePath(Undo::kPagesFile));
    const QString section = Undo::DetailSectionName(key);
    const int trust = readTrust(pages, section);
    const bool rediZevu = pages.ReadBool(section, QStringLiteral("RT"), false);

    // Taken before CreateTab, which is told to activate the new tab; read later, it would name the
    // new tab instead of the one that was active.
    const int opener = m_services.ActiveSlot();
    const int slot = m_services.GetNextAvailablePanel();
    if (slot == 0) {
        m_services.ShowInfoMessage(Undo::MsgNoTabFree());
        return false;
    }
    // False means a lock was already held. It is then left alone below, since ending it here would
    // release it under its holder.
    const bool locked = m_services.BeginWindowUpdateLock();
    m_services.CreateTab(slot, key, trust, rediZevu, opener, true);
    eraseRecord(pages, section);
    if (locked)
        m_services.EndWindowUpdateLock();
    return true;
}

// Reopens the pages of a closed tab group from the lines URL1, URL2 and so on of its record, using
// the line format of TUndoRing::WriteClosedTabGroup. The tab that was active at the start is the
// opener of the new tabs and is made active again at the end.
bool TUndoRestorers::RestoreClosedQuickGroup(const QString &key)
{
    m_services.RepaintWindow();
    if (m_services.ActiveSlot() == 0)
        return false;
    const int opener = m_services.ActiveSlot();
    TMemIniFile groups(StorePath(Undo::kGroupsFile));
    const QString section = Undo::DetailSectionName(key);
    const bool locked = m_services.BeginWindowUpdateLock();
    // From here to EndBatchLoad there is no return, just a break out of the loop, so the batch and
    // the update lock are closed on both outcomes.
    m_services.BeginBatchLoad();

    bool complete = true;
    // Runs over all possible numbers instead of stopping at the first missing one, so a gap in a
    // hand-edited record does not hide the lines after it.
    for (int i = 1; i <= Undo::kMaxGroupTabs; ++i) {
        const QString line =
            groups.ReadString(section, QStringLiteral("URL") + QString::number(i), QString()).trimmed();
        if (line.isEmpty())
            continue;
        // The line starts with the trust digit and the RediZevu letter, and the address begins at
        // index 2. "3T" plus an address gives trust 3 with RediZevu on. A first character that is
        // no digit yields -1, which trustLevel turns into 1.
        const int digit = line.at(0).digitValue();
        const int trust = trustLevel(digit);
        const bool rediZevu = line.size() > 1 && line.at(1) == QLatin1Char('T');
        const QString url = line.mid(2).trimmed();
        if (url.isEmpty())
            continue;
        // A layer that holds nothing but one blank tab has that tab filled with the first page,
        // which saves a slot. If URL1 is missing or has no address, the blank tab stays and the
        // later pages get tabs of their own.
        if (i == 1 && m_services.ActiveLayerTabCount() == 1 &&
            QGroupFile::IsBlankPageUrl(m_services.ActiveLayerSingleTabUrl())) {
            m_services.NavigateActiveTab(url, trust, rediZevu);
            m_services.CountBatchPage();
            continue;
        }
        const int slot = m_services.GetNextAvailablePanel();
        if (slot == 0) {
            bNotEnoughFreeTabs = true;
            complete = false;
            break;
        }
        // Counted after a slot is found, so the page that ran out of slots is not part of the
        // batch count.
        m_services.CountBatchPage();
        m_services.CreateTab(slot, url, trust, rediZevu, opener, false);
    }
    // Only a group opened whole leaves the store; short of slots, the pages opened so far stay
    // open and the whole group can be restored again later.
    bool result = false;
    if (complete)
        result = eraseRecord(groups, section);
    m_services.MakeTabActive(opener);
    m_services.AdjustTabSizes();
    if (locked)
        m_services.EndWindowUpdateLock();
    m_services.EndBatchLoad();
    // Has to come after the lock is released, because repainting is skipped while updates are
    // locked.
    m_services.RepaintWindow();
    return result;
}

// This kind has no detail record: the group's ".tbk" file is what was kept, and RestoreTbk turns
// it back into a live group. So nothing is erased from a store here.
bool TUndoRestorers::RestoreDeletedTabset(const QString &key)
{
    const QString name = key.trimmed();
    // The name comes from a file: it may only name a file of the data folder.
    if (!QGroupFile::IsValidGroupName(name) || !QFile::exists(m_ring.FilePath(name + QStringLiteral(".tbk"))))
        return false;
    // A group of that name made since the deletion keeps its place; the deleted one waits in
    // its ".tbk" until the name is free.
    if (m_services.GroupExists(name)) {
        m_services.ShowInfoMessage(Undo::MsgGroupNameTaken(name));
        return false;
    }
    if (!m_services.RestoreTbk(name))
        return false;
    m_services.ReloadGroupListAndSelect(name);
    return true;
}

// Puts a deleted page back as the first page of its QuickGroup, or of the holding tank when that
// group cannot take it. The key is the page's address, and it also stands in for a missing title.
bool TUndoRestorers::RestoreDeletedDetailRec(const QString &key)
{
    TMemIniFile detail(StorePath(Undo::kDetailFile));
    const QString section = Undo::DetailSectionName(key);
    const QString title = detail.ReadString(section, QStringLiteral("Title"), key);
    const int trust = readTrust(detail, section);
    const bool rediZevu = detail.ReadBool(section, QStringLiteral("RT"), false);
    const QString tabset = detail.ReadString(section, QStringLiteral("TabsetName"), QString()).trimmed();
    const QString icon = readIcon(detail, section, QStringLiteral("IconFile"));

    const QString rediZevuCode = rediZevu ? QStringLiteral("TT") : QStringLiteral("FF");
    const QString trustCode = QGroupFile::TrustCode(trust);

    // An empty, invalid or no longer existing group name is replaced by the session group of layer
    // 1, and the session check below then looks at that name like any other.
    QString target = tabset;
    if (!QGroupFile::IsValidGroupName(target) || !m_services.GroupExists(target))
        target = QGroupFile::SessionGroupNameForLayer(1);
    // A session group is rewritten from the open tabs at the next autosave, which would drop
    // the page again: it goes to the holding tank instead.
    const bool redirected = QGroupFile::IsSessionGroupName(target);
    if (redirected) {
        target = QGroupFile::kHoldingTankName;
        if (!m_services.GroupExists(target) &&
            !m_services.CreateGroup(target, QString::fromLatin1(Undo::kHoldingTankCategory)))
            return false;
    }
    // A refused insert returns before the record is erased, so the page can still be restored
    // later.
    if (!m_services.InsertPageAsFirstPage(target, title, key, rediZevuCode, trustCode, icon))
        return false;
    m_services.ReloadGroupListAndSelect(target);
    eraseRecord(detail, section);
    m_services.ShowInfoMessage(redirected ? Undo::MsgGroupPageRedirected(target) : Undo::MsgGroupPageRestored(target));
    return true;
}

// Copies the feed's record back into feeds.ini and has the window reload its feeds.
bool TUndoRestorers::RestoreDeletedNewsfeed(const QString &key)
{
    TMemIniFile store(StorePath(Undo::kFeedsStoreFile));
    const QString section = Undo::DetailSectionName(key);
    // Without its record there is no address to subscribe to: no empty feed is made.
    if (!store.SectionExists(section))
        return false;
    const QString feedName = store.ReadString(section, QStringLiteral("FeedName"), QString());

    // The key is already the feed's section name in feeds.ini, so it is used there without further
    // encoding. The store keeps its record under DetailSectionName of that key, so the two files
    // have different section names for one feed.
    const QString feed = Undo::StoredKey(key);
    const bool saved = ChangeIniFileLocked(m_ring.FilePath(QStringLiteral("feeds.ini")), [&](TMemIniFile &feeds) {
        // The section is not erased first: if feeds.ini already has one of this name, the values
        // below replace their counterparts and other keys in it stay.
        feeds.WriteString(feed, QStringLiteral("FeedN"), feed);
        feeds.WriteString(feed, QStringLiteral("FeedName"), feedName);
        // These are copied as text, so numbers pass through unchanged and a value missing from the
        // store is written as empty.
        for (const char *k : { "URL", "FeedSrc", "UpdFreq", "DelAfter" }) {
            const QString name = QString::fromLatin1(k);
            feeds.WriteString(feed, name, store.ReadString(section, name, QString()));
        }
        feeds.WriteBool(feed, QStringLiteral("ManuAdd"), store.ReadBool(section, QStringLiteral("ManuAdd"), false));
        feeds.WriteBool(feed, QStringLiteral("Checked"), store.ReadBool(section, QStringLiteral("Checked"), true));
        return true;
    });
    if (!saved)
        return false;
    eraseRecord(store, section);
    // Reloading comes after the write to feeds.ini, so that the feed is among those loaded.
    m_services.LoadFeedsFromINI();
    m_services.ShowInfoMessage(Undo::MsgNewsfeedRestored(feedName));
    return true;
}

// Sends the key to the restorer of its kind. An unknown kind gives false, which leaves the ring
// entry where it is.
bool TUndoRestorers::Restore(int kind, const QString &key)
{
    switch (kind) {
    case Undo::kFavButton:
        return RestoreDeletedFavIconButton(key);
    case Undo::kWebPage:
        return RestoreClosedTabPage(key);
    case Undo::kTabGroup:
        return RestoreClosedQuickGroup(key);
    case Undo::kQuickGroup:
        return RestoreDeletedTabset(key);
    case Undo::kGroupPage:
        return RestoreDeletedDetailRec(key);
    case Undo::kNewsfeed:
        return RestoreDeletedNewsfeed(key);
    default:
        return false;
    }
}

TUndoOutcome TUndoRestorers::UndoItem(int itemIndex)
{
    TUndoOutcome outcome;
    const TUndoMenu &menu = m_ring.Menu();
    if (!menu.AnyShown()) {
        outcome.ringEmpty = true;
        return outcome;
    }
    // Menu items count from 1. A hidden item has no entry behind it, so choosing it changes
    // nothing and leaves the outcome at its defaults.
    if (itemIndex < 1 || itemIndex > Undo::kRingSize || !menu.items[size_t(itemIndex)].visible)
        return outcome;
    const int kind = menu.items[size_t(itemIndex)].Kind();
    const int slot = menu.items[size_t(itemIndex)].Slot();
    if (slot < 1 || slot > Undo::kRingSize)
        return outcome;
    // Cleared before the restore, so a value left from an earlier group does not count for this
    // one.
    bNotEnoughFreeTabs = false;
    // Keys are filed by ring slot, not by menu position: the first menu item may well stand for
    // slot 7, and its key is then sUndoKey[7].
    outcome.restored = Restore(kind, m_ring.sUndoKey[size_t(slot)]);
    // A group that was opened in part reports both restored = false and notEnoughTabs = true, and
    // its entry stays in the ring.
    if (kind == Undo::kTabGroup && bNotEnoughFreeTabs) {
        outcome.notEnoughTabs = true;
        bNotEnoughFreeTabs = false;
    }
    if (outcome.restored)
        m_ring.AfterUndo(itemIndex, slot);
    return outcome;
}
