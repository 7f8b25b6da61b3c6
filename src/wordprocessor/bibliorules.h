#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The bibliography's entries and how they print: the 20-line entry record, its sort key, the
// .bbd file of records, and the APA and MLA forms of an entry.
namespace Biblio {

// The ten reference types by their codes 10..100.
enum class TRefType {
    WebPageArticle = 10,
    WebPageOther = 20,
    WebSite = 30,
    OnlineDatabase = 40,
    BookPrinted = 50,
    BookOnline = 60,
    PeriodicalPrinted = 70,
    EncyclopediaPrinted = 80,
    OtherOnline = 90,
    Other = 100
};

// The twelve text fields in record order (lines 4 to 15).
enum TField {
    Author,
    Title,
    PubDate,
    PubName,
    Issue,
    Pages,
    Publisher,
    URL,
    City,
    DbName,
    DbLibrary,
    DbCompany,
    kFieldCount
};

struct TEntry
{
    TRefType type = TRefType::WebPageArticle;
    std::array<QString, kFieldCount> fields;
    QDate accessed;
};

// Which of the optional fields a type shows (author, published date and publication name always
// show); the three database fields go together.
bool FieldShown(TRefType type, TField field);
// The caption of the title field for a type; empty where the type keeps the last caption.
QString TitleCaption(TRefType type);

// The text a field is stored with: blanks and control characters trimmed, line breaks inside
// replaced by blanks, so that a record keeps its 20 lines.
QString CleanField(const QString &text);
// A field counts as missing when empty or "(not found)" in any letter case.
bool Missing(const QString &text);

// What the entry form refuses: the warning text, or empty when the entry may be added.
QString ValidationMessage(const TEntry &entry);

// The sort key: author (or title, or publication name) + the second of these + "mmddyyhhnnss".
QString SortKey(const TEntry &entry, const QDateTime &added);

// The 20 lines of an entry's record with `key` on line 1; the date accessed as yyyy-mm-dd.
QStringList Record(const TEntry &entry, const QString &key);
// An entry read back from the 20 lines at `index` of `lines`; the date accessed is read as
// yyyy-mm-dd, or in the order `shortFormat` gives (files of older versions); `today` when it
// cannot be read. nullopt when fewer than 20 lines are left.
std::optional<TEntry> EntryAt(const QStringList &lines, int index, const QString &shortFormat, const QDate &today);

// The bibliography in memory: the records in the order added, and the keys in print order.
struct TBibliography
{
    QStringList entries; // 20 lines an entry
    QStringList keys; // sorted ignoring letter case, unique

    int Count() const { return int(keys.size()); }
    // Adds the entry with a key made from `added`; a key already present gets a counter, so no
    // entry is hidden behind another's key.
    QString Add(const TEntry &entry, const QDateTime &added);
    void Clear();
    // The .bbd text: the records, every line ended by CR LF.
    QByteArray FileText() const;
    // Reads a .bbd text. A file whose line count is not a whole number of records is refused
    // (with `error` set) and leaves the bibliography as it was.
    bool Load(const QByteArray &bytes, QString *error);
};

// One piece of a printed entry.
struct TPiece
{
    QString text;
    bool italic = false;
};
// An entry as APA or MLA prints it; only the fields its type shows are printed.
QList<TPiece> FormatEntry(const TEntry &entry, bool apa);
// The plain text of pieces.
QString PlainText(const QList<TPiece> &pieces);
// The heading: "References" (APA) or "Works Cited" (MLA).
QString Heading(bool apa);
// The file name Save proposes: "Bibliography_" + mm-dd-yy + ".bbd".
QString ProposedFileName(const QDate &today);

} // namespace Biblio
