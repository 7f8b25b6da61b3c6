#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// The user's permanent popup lists: one of page addresses (an entry may end in "*") and one of
// domains, each entry allowing or blocking the popups of what it names. The files PrmPpUrl.dt and
// PrmPpDom.dt hold one entry per line: a 16-character tag ("[popups allowed]" or
// "[popups blocked]"), two blanks, the value.
namespace PopupLists {

// The answers of every look-up.
inline constexpr int kAllow = 1;
inline constexpr int kBlock = 2;
inline constexpr int kNoRule = 3;

inline const QString kAllowedTag = QStringLiteral("[popups allowed]");
inline const QString kBlockedTag = QStringLiteral("[popups blocked]");
inline const QString kUrlListFile = QStringLiteral("PrmPpUrl.dt");
inline const QString kDomainListFile = QStringLiteral("PrmPpDom.dt");

// One line read: the verdict of its tag (any tag but "[popups allowed]" blocks) and its value,
// characters 19 onward, trimmed.
struct TPopupRule
{
    int verdict = kBlock;
    QString value;
};
TPopupRule ParseLine(const QString &line);
// The line written for a value.
QString MakeLine(bool allow, const QString &value);

// The URL list as a look-up. An entry without "*" names one address: it answers for that address
// only (an address with nothing after its host is the same as the one with "/"), never for longer
// addresses that begin with it, so "http://bank.com" says nothing about
// "http://bank.com.evil.net/". An entry whose only "*" is its last character answers for every
// address beginning with the text before the "*". Comparisons keep letter case. The first line of
// the list that answers decides, as the user ordered the lines.
class TUrlRules
{
public:
    explicit TUrlRules(const QStringList &lines = {});
    int Lookup(const QString &url) const;
    bool IsEmpty() const { return m_exact.isEmpty() && m_prefixes.empty(); }

private:
    struct TEntry
    {
        int verdict;
        int order; // the line's place in the list
    };
    QHash<QString, TEntry> m_exact; // first line of each address
    struct TPrefix
    {
        QString text;
        TEntry entry;
    };
    std::vector<TPrefix> m_prefixes; // sorted by text; the first line of each text
};

// The domain list as a look-up: the domain of the address (with any "www." and port, upper case)
// equal to an entry, or to "WWW." + an entry. An entry without "www." covers the site with and
// without it; other subdomains need their own entries. The first line of the list that answers
// decides.
class TDomainRules
{
public:
    explicit TDomainRules(const QStringList &lines = {});
    int Lookup(const QString &url) const;
    int LookupDomain(const QString &domain) const; // a domain as ReturnDomainFromURL gives it
    bool IsEmpty() const { return m_entries.isEmpty(); }

private:
    struct TEntry
    {
        int verdict;
        int order;
    };
    QHash<QString, TEntry> m_entries; // upper-cased value -> first line
};

// What a list file looked like when it was read: another process of the user may rewrite it, and
// a changed stamp tells the reader to read it again.
struct TFileStamp
{
    bool exists = false;
    qint64 modifiedMs = 0;
    qint64 size = 0;
    bool operator==(const TFileStamp &) const = default;
};
TFileStamp StampOf(const QString &path);

// Reads a list file: its lines (8-bit text, CR LF or LF between lines), a missing file gives no
// lines. FALSE when the file exists but cannot be read; `lines` is then left as it was.
bool ReadListFile(const QString &path, QStringList &lines);
// The format shared by the program's list files (the popup lists, the ad whitelist): one entry a
// line, 8-bit text, every line ended by CR LF (a lone LF is read too).
QByteArray ListFileBytes(const QStringList &lines);
QStringList ParseListFile(const QByteArray &bytes);

// Both lists together: the URL list first, the domain list when the URL list has no rule.
int CombinedLookup(const TUrlRules &urls, const TDomainRules &domains, const QString &url);

} // namespace PopupLists
