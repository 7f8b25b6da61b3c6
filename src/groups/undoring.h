#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <functional>

// The undo ring: the last 30 things deleted in the main window (favourite buttons, closed tabs,
// groups of tabs closed together, QuickGroups, single QuickGroup pages and newsfeeds), so that
// the user can bring them back from the undo button's menu.
//
// Three layers, all in the user's data folder:
// - the master ring file ndo.ini: [Next] N = the slot the next entry takes (1..30), and one
//   section "1".."30" per entry with Type (kind 1..6), the key under the kind's key name and
//   the menu Caption;
// - one detail store per kind (dfavs.ini, dpages.ini, dgroups.ini, ddetail.ini, dfeeds.ini,
//   and the deleted QuickGroup file renamed to name + ".tbk"), found by the entry's key;
// - the menu, which this class gives as data (BuildMenu); the window shows it.
// Every file is read whole, changed in memory and written back whole at once.
namespace Undo {

enum Kind {
    kFavButton = 1, // key "URL": the button's URL; dfavs.ini
    kWebPage = 2, // key "URL": the closed tab's URL; dpages.ini
    kTabGroup = 3, // key "URL": the dgroups.ini section of tabs closed together
    kQuickGroup = 4, // key "Filename": the group's name; name + ".tbk"
    kGroupPage = 5, // key "URL": the page's URL; ddetail.ini
    kNewsfeed = 6, // key "FeedN": the feed's feeds.ini section; dfeeds.ini
};

inline constexpr int kRingSize = 30;
inline constexpr int kPendingSize = 32; // closed tabs waiting for the ring
inline constexpr int kMaxGroupTabs = 32; // tabs of one closed group

// Files of the data folder.
inline constexpr const char *kRingFile = "ndo.ini";
inline constexpr const char *kFavsFile = "dfavs.ini";
inline constexpr const char *kPagesFile = "dpages.ini";
inline constexpr const char *kGroupsFile = "dgroups.ini";
inline constexpr const char *kDetailFile = "ddetail.ini";
inline constexpr const char *kFeedsStoreFile = "dfeeds.ini";
inline constexpr const char *kPeopleFile = "dpeop.ini";

// Texts of the undo button's menu and of the window's notices and question.
inline constexpr const char *kMenuClear = "Clear the Undo List";
inline constexpr const char *kMenuItemUnfilled = "Undo";
inline constexpr const char *kMenuEmpty = "(Undo List empty)";
inline constexpr const char *kMenuHide = "Hide the Undo List";
inline constexpr const char *kNewestMark = "   <newest>   ";
inline constexpr const char *kNoticeEmpty = "The Undo List is empty"; // notification 7, priority 9, 175 ticks
inline constexpr const char *kNoticeNotEnoughTabs = "(Not enough tabs available)"; // notification 18, 175 ticks
inline constexpr const char *kClearQuestionTitle = "Confirm";
inline constexpr const char *kClearQuestionText =
    "\rAre you sure you want to clear the Undo List?\r\r(this action cannot be undone)";
// The clearing question is asked with the question glyph and Yes and No buttons. Only Yes
// clears: closing the box without an answer leaves the list as it is.
bool ClearAnswerGoesOn(int messageDlgResult);

// The key name of an entry of the kind in ndo.ini: "URL", "Filename" or "FeedN" ("" for a kind
// outside 1..6).
QString KeyName(int kind);
// The first 200 characters of the key, surrounding blanks removed.
QString CutKey(const QString &key);
// "[mm-dd-yy ddd hh:nn am/pm]" with English day names whatever the locale.
QString CaptionTime(const QDateTime &when);
// The menu caption of an entry: the time, "   Restore " and the kind's text ("" for an unknown kind).
QString EntryCaption(int kind, const QString &key, int count, const QDateTime &when);

// A key as ndo.ini gives it back once written as a value: line breaks dropped, surrounding
// blanks removed. Every detail record is filed under this form, so the ring's key finds it.
QString StoredKey(const QString &key);
// The name of the detail-store section for an entry's key: used by every writer and reader of
// dfavs.ini, dpages.ini, dgroups.ini, ddetail.ini and dfeeds.ini. An ordinary address stays as
// it is ("[", "]", ";", "=" and "%" inside a section line read back unchanged, so files written
// before read the same). A key whose name would not read back (empty, or holding control
// characters) is written as "%" followed by its percent-encoded UTF-8, and so is any key that
// begins with "%", which keeps the form reversible. The same naming as feeds.ini's sections
// (foundation/inisection.h).
QString DetailSectionName(const QString &key);
// The key a section name stands for (the reverse of DetailSectionName for stored keys).
QString KeyOfDetailSection(const QString &section);
// The dfavs.ini section of a deleted favourite button's address. Section names are matched
// without regard to case, so an address holding capital letters is written in the "%" form with
// its capitals percent-encoded too: two addresses that differ only in case keep two records.
// An address without capitals keeps the plain form of DetailSectionName, as older files have it.
QString FavRecordSectionName(const QString &key);

// Whether a press at (x, y) of the undo button lies in its quick-undo spot, which undoes the
// newest entry at once instead of showing the menu.
bool IsInQuickUndoSpot(int x, int y);

} // namespace Undo

// One closed tab waiting in memory for the ring.
struct TPendingPageDeletion
{
    bool used = false;
    QString url;
    QString title;
    int trust = 1;
    bool rediZevu = false;
};

// One tab of a group closed together.
struct TClosedTab
{
    QString url;
    int trust = 1;
    bool rediZevu = false;
};

// One of the menu items Undo1 .. Undo30 after a rebuild.
struct TUndoMenuItem
{
    bool visible = false;
    QString caption; // "Undo" while not filled
    int tag = 0; // slot * 1000 + kind
    int Kind() const { return tag % 1000; }
    int Slot() const { return tag / 1000; }
};

// The undo menu as data: items[1] is Undo1 (the newest entry) .. items[30] Undo30.
struct TUndoMenu
{
    std::array<TUndoMenuItem, Undo::kRingSize + 1> items {};
    bool AnyShown() const;
};

class TUndoRing
{
public:
    using Clock = std::function<QDateTime()>;
    // `userKvdatDir`: the user's data folder; `clock`: the local time for captions and group
    // names (the current time when empty).
    explicit TUndoRing(const QString &userKvdatDir, Clock clock = {});

    QString sUserKvdatDir;
    QString FilePath(const QString &fileName) const;

    // Appends one entry of the kind (1..6) with its key; `count` is the number of tabs of a
    // kind-3 entry. The slot taken is "Next"/"N" (an out-of-range N counts as 1); its previous
    // entry is erased first. The caller writes the detail record. False when the kind is
    // unknown or ndo.ini could not be written.
    bool WriteToMasterUndoList(int kind, const QString &key, int count = 0);

    // Records a tab being closed in the lowest free slot of the pending queue; with `writeNow`
    // the whole queue is written out at once. False when all 32 slots were taken (the page is
    // not recorded).
    bool WritePageDeletionToPendingMemoryQueue(const QString &url, const QString &title, int trust, bool rediZevu,
                                               bool writeNow);
    // Writes the pending pages to the ring (one kind-2 entry each) and to dpages.ini, emptying
    // the queue. Blank pages ("" or "about:blank") never reach the ring. Returns the number of
    // entries written.
    int WritePendingPageDeletionsToUndoBangerAndDelFiles();
    // The queue, slots 1..32 (slot 0 unused).
    const std::array<TPendingPageDeletion, Undo::kPendingSize + 1> &PendingPageDeletions() const { return m_pending; }

    // Rebuilds the menu from ndo.ini: the newest entry first; a missing newest section is
    // walked back over and the corrected "Next" saved. Also fills sUndoKey.
    TUndoMenu BuildMenu();
    // The menu of the last rebuild.
    const TUndoMenu &Menu() const { return m_menu; }
    // sUndoKey[slot], slot 1..30: the entry keys read by the last rebuild.
    std::array<QString, Undo::kRingSize + 1> sUndoKey;

    // After a successful restore of the entry shown as Undo<itemIndex> from `slot` by the last
    // BuildMenu: the slot's section is erased, and for Undo1 "Next" steps back so the next
    // deletion reuses the slot. An entry written to the slot since the menu was built is left
    // alone (false).
    bool AfterUndo(int itemIndex, int slot);

    // Erases the entries "1".."30" ("Next" stays, so the numbering goes on), deletes the detail
    // stores and every "*.tbk" file of the data folder. False when ndo.ini could not be written.
    bool ClearUndoList();

    // Files the tabs of a group closed together: the dgroups.ini section (up to 32 lines
    // "URL<i>" = trust digit + "T"/"F" + URL) and its kind-3 entry. The section is named by the
    // first URL + " deleted " + the time; when a section of that name holds another group
    // already, " #2", " #3" ... is added so neither group overwrites the other. The record is
    // written before the entry, so an entry never lacks its record. Returns the entry's key,
    // which names the section through Undo::DetailSectionName ("" when there was nothing to
    // file or the record could not be written).
    QString WriteClosedTabGroup(const QList<TClosedTab> &tabs);

    // Files a deleted favourite button: its record in dfavs.ini (Title, Trust, RT, Icon, under
    // Undo::FavRecordSectionName of its address; a later button of the same address replaces
    // it) and a kind-1 entry. The record is written first. False when either could not be
    // written.
    bool WriteFavButtonDeletion(const QString &url, const QString &title, int trust, bool rediZevu,
                                const QString &icon);

private:
    QDateTime Now() const;

    Clock m_clock;
    std::array<TPendingPageDeletion, Undo::kPendingSize + 1> m_pending {};
    TUndoMenu m_menu;
    std::array<QString, Undo::kRingSize + 1> m_entryCaption; // the captions read by the last rebuild
};
