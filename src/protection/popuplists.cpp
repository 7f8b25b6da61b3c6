/*
 * Turns the text lines of a popup list into look-up tables and answers allow, block or no rule for
 * an address. ReadListFile gets the lines from disk through ParseListFile, and the constructors of
 * TUrlRules and TDomainRules split them with ParseLine and keep each entry's line index. When
 * several entries match an address, the smallest index wins, so the order of the lines carries
 * meaning from file to answer. The tables are built once in the constructors, so changed lines
 * need new objects. MakeLine and ParseLine must agree that a value starts 18 characters in.
 */
#include "protection/popuplists.h"

#include "foundation/urlhelpers.h"
#include "platform/atomicfile.h"

#include <QFileInfo>

#include <algorithm>

namespace PopupLists {

TPopupRule ParseLine(const QString &line)
{
    TPopupRule rule;
    // Only the exact tag allows, so a damaged tag blocks. A line of 18 characters or fewer yields
    // an empty value, which the table constructors skip.
    rule.verdict = line.left(16) == kAllowedTag ? kAllow : kBlock;
    rule.value = line.mid(18).trimmed();
    return rule;
}

QString MakeLine(bool allow, const QString &value)
{
    return (allow ? kAllowedTag : kBlockedTag) + QStringLiteral("  ") + value;
}

namespace {

// An address naming a host alone stands for the host's root page.
QString addressKey(const QString &url)
{
    const int scheme = url.indexOf(QStringLiteral("://"));
    if (scheme > 0 && url.indexOf(QLatin1Char('/'), scheme + 3) < 0 && url.indexOf(QLatin1Char('?'), scheme + 3) < 0 &&
        url.indexOf(QLatin1Char('#'), scheme + 3) < 0)
        return url + QLatin1Char('/');
    return url;
}

} // namespace

TUrlRules::TUrlRules(const QStringList &lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        const TPopupRule rule = ParseLine(lines.at(i));
        if (rule.value.isEmpty())
            continue;
        // The index counts skipped lines too, so exact and prefix entries stay comparable by their
        // place in the list.
        const TEntry entry { rule.verdict, i };
        const int star = rule.value.indexOf(QLatin1Char('*'));
        if (star >= 0 && star == rule.value.size() - 1) {
            const QString text = rule.value.left(star);
            if (text.isEmpty())
                continue;
            m_prefixes.push_back({ text, entry });
        } else {
            // A "*" elsewhere is part of the address.
            const QString key = addressKey(rule.value);
            if (!m_exact.contains(key))
                m_exact.insert(key, entry);
        }
    }
    // The sort must be stable: entries with equal text stay in list order, so the unique step
    // below keeps the earliest line.
    std::stable_sort(m_prefixes.begin(), m_prefixes.end(),
                     [](const TPrefix &a, const TPrefix &b) { return a.text < b.text; });
    // Only the first line of each prefix can ever answer.
    m_prefixes.erase(std::unique(m_prefixes.begin(), m_prefixes.end(),
                                 [](const TPrefix &a, const TPrefix &b) { return a.text == b.text; }),
                     m_prefixes.end());
}

int TUrlRules::Lookup(const QString &url) const
{
    const TEntry *best = nullptr;
    const auto exact = m_exact.constFind(addressKey(url));
    if (exact != m_exact.constEnd())
        best = &exact.value();
    // Every prefix of the address that is listed: each one is found by a binary search on the
    // address's first n characters, so the work grows with the address's length, not the list's.
    if (!m_prefixes.empty()) {
        for (int n = 1; n <= url.size(); ++n) {
            const QString head = url.left(n);
            const auto it = std::lower_bound(m_prefixes.begin(), m_prefixes.end(), head,
                                             [](const TPrefix &p, const QString &t) { return p.text < t; });
            if (it != m_prefixes.end() && it->text == head && (!best || it->entry.order < best->order))
                best = &it->entry;
        }
    }
    return best ? best->verdict : kNoRule;
}

TDomainRules::TDomainRules(const QStringList &lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        const TPopupRule rule = ParseLine(lines.at(i));
        const QString key = rule.value.toUpper();
        if (!key.isEmpty() && !m_entries.contains(key))
            m_entries.insert(key, { rule.verdict, i });
    }
}

int TDomainRules::LookupDomain(const QString &domain) const
{
    const QString d = domain.trimmed().toUpper();
    if (d.isEmpty())
        return kNoRule;
    const TEntry *best = nullptr;
    const auto whole = m_entries.constFind(d);
    if (whole != m_entries.constEnd())
        best = &whole.value();
    if (d.startsWith(QStringLiteral("WWW."))) {
        const auto bare = m_entries.constFind(d.mid(4));
        if (bare != m_entries.constEnd() && (!best || bare->order < best->order))
            best = &bare.value();
    }
    return best ? best->verdict : kNoRule;
}

int TDomainRules::Lookup(const QString &url) const
{
    return LookupDomain(ReturnDomainFromURL(url));
}

TFileStamp StampOf(const QString &path)
{
    const QFileInfo info(path);
    TFileStamp stamp;
    // Missing files give equal default stamps, so a file that stays absent does not look changed.
    if (!info.exists())
        return stamp;
    stamp.exists = true;
    stamp.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    stamp.size = info.size();
    return stamp;
}

bool ReadListFile(const QString &path, QStringList &lines)
{
    bool exists = false;
    bool ok = false;
    const QByteArray bytes = readWholeFile(path, &exists, &ok);
    if (!exists) {
        lines.clear();
        return true;
    }
    if (!ok)
        return false;
    lines = ParseListFile(bytes);
    return true;
}

QByteArray ListFileBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

QStringList ParseListFile(const QByteArray &bytes)
{
    QStringList lines;
    // "a\r\nb\r\n" splits into "a\r", "b\r" and an empty piece, which gives the lines "a" and "b".
    // A blank line in the middle is kept.
    const QList<QByteArray> read = bytes.split('\n');
    for (qsizetype i = 0; i < read.size(); ++i) {
        QByteArray line = read[i];
        if (line.endsWith('\r'))
            line.chop(1);
        // The break after the last line starts no line of its own.
        if (i == read.size() - 1 && line.isEmpty())
            break;
        lines << QString::fromLatin1(line);
    }
    return lines;
}

int CombinedLookup(const TUrlRules &urls, const TDomainRules &domains, const QString &url)
{
    const int byUrl = urls.Lookup(url);
    return byUrl != kNoRule ? byUrl : domains.Lookup(url);
}

} // namespace PopupLists
