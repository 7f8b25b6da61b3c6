/*
 * Keeps an INI file in memory as sections and entries in file order, with hash indexes from
 * case-folded names to positions. Bytes are split into lines, parsed and added one by one; lookups
 * go through the indexes, and whatever moves an element must rebuild the index it belongs to. A
 * line that does not survive decoding keeps its raw bytes until its value changes, so saving does
 * not damage it. Comments, blank lines and entries before the first section are not kept. The
 * functions at the end read, change and write a file under its lock, either at once or on a
 * background thread.
 */
#include "memini.h"

#include "platform/atomicfile.h"

#include <QDebug>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Lines are joined, not cut: "a", a line break and "b" become "ab". A break left in a value would
// start a second line in the file, which would read back as something else.
QString stripLineBreaks(QString s)
{
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

// One line as the reader sees it. Both the reader and the writers' checks use it, so a name
// the writers accept is exactly a name the reader gives back.
struct ParsedLine
{
    enum Kind { Skip, Section, Entry } kind = Skip;
    QString name; // the section name or the key
    QString value;
};

// The bracket test comes before the search for "=", so "[a=b]" is a section named "a=b". An entry
// splits at its first "=": "url = x=y" gives key "url" and value "x=y". A line with neither form
// counts as Skip.
ParsedLine parseLine(const QString &raw)
{
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
        return {};
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
        return { ParsedLine::Section, line.mid(1, line.size() - 2).trimmed(), {} };
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return {};
    return { ParsedLine::Entry, line.left(eq).trimmed(), line.mid(eq + 1).trimmed() };
}

// The text of one line of the file. Invalid bytes become U+FFFD; a byte-order mark inside the
// file stays a character (only the one that starts the file is dropped, by setBytes).
QString decodeLine(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}

// How a written line reads back: the line as the file will hold it, read as the reader reads.
ParsedLine readBack(const QString &line)
{
    // The trip through UTF-8 alters what it cannot carry, such as half of a surrogate pair, so a
    // name holding one comes back different and the caller's comparison fails.
    const QByteArray bytes = line.toUtf8();
    // A line break would make two lines of this one in the file; the Skip result makes WriteString
    // refuse it.
    if (bytes.contains('\r') || bytes.contains('\n'))
        return {};
    return parseLine(decodeLine(bytes));
}

// The name by which sections and keys are matched: each character case-folded as
// QString::compare(..., Qt::CaseInsensitive) folds it, so two names share a hash key exactly
// when that comparison finds them equal. (The first half of a surrogate pair stays as it is, as
// in that comparison; the pair's second half takes the folded character's.)
QString foldedName(const QString &name)
{
    QString out = name;
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i];
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(d[i + 1])) {
            // Just the low half is replaced, so the text keeps its length and the loop can fold in
            // place.
            d[i + 1] = QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(c, d[i + 1])));
            ++i;
        } else {
            d[i] = static_cast<char16_t>(QChar::toCaseFolded(static_cast<char32_t>(c)));
        }
    }
    return out;
}

void warnRefused(const QString &fileName, const QString &section, const QString &key)
{
    qWarning().nospace() << "Settings " << fileName << ": section " << section << ", key " << key
                         << " not written: the name would not read back as itself";
}

} // namespace

// After a failed read the object can still be used, but m_unreadFile makes UpdateFile refuse, so
// that a file whose content is unknown is not replaced by the little that was set here.
TMemIniFile::TMemIniFile(const QString &fileName, bool *ok)
    : m_fileName(fileName)
{
    bool readOk = true;
    const QByteArray data = readWholeFile(fileName, nullptr, &readOk);
    if (ok)
        *ok = readOk;
    setBytes(data);
    m_unreadFile = !readOk;
}

// Needed after an entry is erased, because the positions behind it shift: with entry 1 of four
// gone, old entries 2 and 3 sit at 1 and 2. The first of equal names wins, as in addLine.
void TMemIniFile::Section::reindex()
{
    index.clear();
    for (qsizetype i = 0; i < qsizetype(entries.size()); ++i) {
        const QString folded = foldedName(entries[size_t(i)].key);
        if (!index.contains(folded))
            index.insert(folded, i);
    }
}

// The same for the sections' positions; each section's own index moves along with it and stays
// valid.
void TMemIniFile::reindex()
{
    m_index.clear();
    for (qsizetype i = 0; i < qsizetype(m_sections.size()); ++i) {
        const QString folded = foldedName(m_sections[size_t(i)].name);
        if (!m_index.contains(folded))
            m_index.insert(folded, i);
    }
}

// `current` is the position of the section that is open, carried from line to line by the caller;
// -1 means that no header has come yet, and entries met then are dropped. `raw` is empty when the
// text alone can rebuild the line.
void TMemIniFile::addLine(const QString &line, const QByteArray &raw, qsizetype &current)
{
    const ParsedLine parsed = parseLine(line);
    switch (parsed.kind) {
    case ParsedLine::Skip:
        return;
    case ParsedLine::Section: {
        const QString folded = foldedName(parsed.name);
        const auto it = m_index.constFind(folded);
        if (it != m_index.cend()) {
            current = *it; // a repeated section continues the first one
        } else {
            current = qsizetype(m_sections.size());
            m_sections.push_back(Section { parsed.name, raw, {}, {} });
            m_index.insert(folded, current);
        }
        return;
    }
    case ParsedLine::Entry: {
        if (current < 0)
            return;
        Section &s = m_sections[size_t(current)];
        const QString folded = foldedName(parsed.name);
        if (s.index.contains(folded))
            return; // the first of two equal keys is the one read and written
        s.index.insert(folded, qsizetype(s.entries.size()));
        s.entries.push_back(Entry { parsed.name, parsed.value, raw });
        return;
    }
    }
}

// Lines set from text carry no raw bytes, so bytes() builds each of them from its parsed parts.
void TMemIniFile::setText(const QString &text)
{
    Clear();
    QString all = text;
    // Pairs are replaced first; otherwise the next step would turn one CR LF into two line ends.
    all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    qsizetype current = -1;
    for (const QString &line : all.split(QLatin1Char('\n')))
        addLine(line, {}, current);
}

// Splits before decoding, so a bad byte affects just its own line and that line's bytes can be
// kept. A leading byte-order mark is dropped and bytes() does not write it again.
void TMemIniFile::setBytes(const QByteArray &bytes)
{
    Clear();
    QByteArray all = bytes;
    if (all.startsWith("\xEF\xBB\xBF"))
        all.remove(0, 3);
    all.replace("\r\n", "\n");
    all.replace('\r', '\n');
    qsizetype current = -1;
    for (const QByteArray &raw : all.split('\n')) {
        // Example: a lone byte E9 decodes to U+FFFD, which encodes as EF BF BD. That differs from
        // the input, so addLine receives the original bytes.
        const QString line = decodeLine(raw);
        // Only a line that text cannot carry keeps its bytes.
        addLine(line, line.toUtf8() == raw ? QByteArray() : raw, current);
    }
}

// Ignores the raw bytes, so an undecodable character shows as U+FFFD here; what goes to disk comes
// from bytes().
QString TMemIniFile::text() const
{
    QString out;
    for (const Section &s : m_sections) {
        out += QLatin1Char('[') + s.name + QLatin1String("]\r\n");
        for (const Entry &e : s.entries)
            out += e.key + QLatin1Char('=') + e.value + QLatin1String("\r\n");
        out += QLatin1String("\r\n");
    }
    return out;
}

// An empty raw field means "build the line from its parts", giving "key=value" without the spaces
// the file may have had around "=". A kept raw line goes out unchanged, spacing included.
QByteArray TMemIniFile::bytes() const
{
    QByteArray out;
    for (const Section &s : m_sections) {
        out += s.rawHeader.isEmpty() ? (QLatin1Char('[') + s.name + QLatin1Char(']')).toUtf8() : s.rawHeader;
        out += "\r\n";
        for (const Entry &e : s.entries) {
            out += e.raw.isEmpty() ? (e.key + QLatin1Char('=') + e.value).toUtf8() : e.raw;
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

// The pointer leads into the vector, so adding or erasing a section can invalidate it.
const TMemIniFile::Section *TMemIniFile::findSection(const QString &name) const
{
    const auto it = m_index.constFind(foldedName(name));
    return it == m_index.cend() ? nullptr : &m_sections[size_t(*it)];
}

TMemIniFile::Section *TMemIniFile::findSection(const QString &name)
{
    // Casting const away is allowed because this overload runs on a non-const object.
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

// Null when either the section or the key is missing; the callers turn that into their default.
const TMemIniFile::Entry *TMemIniFile::findEntry(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    const auto it = s->index.constFind(foldedName(key));
    return it == s->index.cend() ? nullptr : &s->entries[size_t(*it)];
}

bool TMemIniFile::SectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

// A key with an empty value exists too.
bool TMemIniFile::ValueExists(const QString &section, const QString &key) const
{
    return findEntry(section, key) != nullptr;
}

QStringList TMemIniFile::ReadSections() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names << s.name;
    return names;
}

QStringList TMemIniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            keys << e.key;
    return keys;
}

// In the same order as ReadSection, so the two lists match position by position.
QStringList TMemIniFile::ReadSectionValues(const QString &section) const
{
    QStringList values;
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            values << e.value;
    return values;
}

// The default stands for a missing key, not for an empty value, which is returned as it is.
QString TMemIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const Entry *e = findEntry(section, key);
    return e ? e->value : def;
}

// Accepts decimal, "$" and "0x" forms with an optional sign: "+7" is 7, "$1F" is 31 and "-0x10" is
// -16. On failure `*value` is left alone; a null `value` just tests the text.
bool TMemIniFile::parseInteger(const QString &text, int *value)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t = t.mid(1);
    }
    bool ok = false;
    qint64 n = 0;
    if (t.startsWith(QLatin1Char('$')) || t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(t.startsWith(QLatin1Char('$')) ? 1 : 2);
        // Eight digits fill 32 bits; a ninth is refused even if it is a leading zero.
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        // Hexadecimal values fill the 32 bits: $FFFFFFFF is -1, as colour values expect.
        n = static_cast<qint32>(digits.toUInt(&ok, 16));
    } else {
        // Parsed in 64 bits so that a number too large for an int is noticed and refused instead
        // of wrapping round.
        n = t.toLongLong(&ok, 10);
        if (ok && (n > std::numeric_limits<qint32>::max() || n < std::numeric_limits<qint32>::min()))
            ok = false;
    }
    if (!ok)
        return false;
    if (value)
        *value = static_cast<int>(negative ? -n : n);
    return true;
}

// A value that is not a number gives the default, just like a missing key.
int TMemIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const Entry *e = findEntry(section, key);
    int n = 0;
    return e && parseInteger(e->value, &n) ? n : def;
}

// Any number but 0 is true, so "2" and "-1" are; a word such as "true" is not a number and gives
// the default.
bool TMemIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    const Entry *e = findEntry(section, key);
    int n = 0;
    return e && parseInteger(e->value, &n) ? n != 0 : def;
}

// The form is fixed whatever the locale. An invalid date becomes an empty text, which ReadDate
// later answers with its default.
QString TMemIniFile::dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate TMemIniFile::parseDate(const QString &text)
{
    const QString t = text.trimmed();
    // The fixed form is tried first, so the locale cannot reinterpret a date that dateText wrote.
    QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid())
        return d;
    // Files written by earlier versions hold the locale's short date form.
    const QLocale locale;
    d = locale.toDate(t, QLocale::ShortFormat);
    // Qt puts two-digit years in the 1900s: "05" arrives as 1905 and becomes 2005, while "75"
    // stays 1975. Formats with four-digit years are left alone, so a true 1905 survives.
    if (d.isValid() && d.year() < 1950 && locale.dateFormat(QLocale::ShortFormat).count(QLatin1Char('y')) == 2)
        d = d.addYears(100); // two-digit years mean this century
    return d;
}

QDate TMemIniFile::ReadDate(const QString &section, const QString &key, const QDate &def) const
{
    const Entry *e = findEntry(section, key);
    if (!e)
        return def;
    const QDate d = parseDate(e->value);
    return d.isValid() ? d : def;
}

// Changes the copy in memory; the file follows with UpdateFile. False means that the name was
// refused and nothing changed.
bool TMemIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QString clean = stripLineBreaks(value).trimmed();
    // Both lines are built and read back before anything is touched. Key "a=b" would return as
    // "a", ";x" as a comment and " x" without its space, so all three are refused.
    const ParsedLine header = readBack(QLatin1Char('[') + section + QLatin1Char(']'));
    const ParsedLine line = readBack(key + QLatin1Char('=') + clean);
    if (header.kind != ParsedLine::Section || header.name != section || line.kind != ParsedLine::Entry ||
        line.name != key) {
        warnRefused(m_fileName, section, key);
        return false;
    }
    Section *s = findSection(section);
    if (!s) {
        // The index takes the size before the push, which is the position the new section gets.
        m_index.insert(foldedName(section), qsizetype(m_sections.size()));
        m_sections.push_back(Section { section, {}, {}, {} });
        // Taken after the push, since growing the vector may move the sections.
        s = &m_sections.back();
    }
    const QString folded = foldedName(key);
    const auto it = s->index.constFind(folded);
    if (it == s->index.cend()) {
        s->index.insert(folded, qsizetype(s->entries.size()));
        // Stores the value as it read back, so memory holds what a later load of the file will
        // give.
        s->entries.push_back(Entry { key, line.value, {} });
        return true;
    }
    Entry &e = s->entries[size_t(*it)];
    if (e.value != line.value) { // an unchanged value keeps the line's bytes
        e.value = line.value;
        // Without this bytes() would go on writing the old line.
        e.raw.clear();
    }
    return true;
}

bool TMemIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool TMemIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TMemIniFile::WriteDate(const QString &section, const QString &key, const QDate &value)
{
    return WriteString(section, key, dateText(value));
}

// A section that loses its last key stays, with its header. An unknown section or key is ignored.
void TMemIniFile::DeleteKey(const QString &section, const QString &key)
{
    Section *s = findSection(section);
    if (!s)
        return;
    const auto it = s->index.constFind(foldedName(key));
    if (it == s->index.cend())
        return;
    s->entries.erase(s->entries.begin() + *it);
    s->reindex();
}

void TMemIniFile::EraseSection(const QString &section)
{
    const auto it = m_index.constFind(foldedName(section));
    if (it == m_index.cend())
        return;
    m_sections.erase(m_sections.begin() + *it);
    reindex();
}

// The file name and m_unreadFile stay, so clearing does not lift the ban on writing over an unread
// file.
void TMemIniFile::Clear()
{
    m_sections.clear();
    m_index.clear();
}

// Fails for an object without a file name, for a file that could not be read and for a failed
// write.
bool TMemIniFile::UpdateFile() const
{
    if (m_fileName.isEmpty())
        return false;
    if (m_unreadFile) {
        qWarning("Settings %s could not be read and is not written over", qPrintable(m_fileName));
        return false;
    }
    return writeFileAtomically(m_fileName, bytes());
}

namespace {

// The threads writing settings files behind their callers; the last of them is waited for when the
// program's static objects end, if nothing waited before.
struct IniWriters
{
    std::mutex mutex;
    std::vector<std::thread> threads;

    void waitForAll()
    {
        // The list is swapped out under the mutex and joined outside it, so other callers can
        // start writers meanwhile; those are left for the next wait.
        std::vector<std::thread> running;
        {
            std::lock_guard guard(mutex);
            running.swap(threads);
        }
        for (std::thread &t : running)
            t.join();
    }
    // Destroying a std::thread that was not joined would end the program.
    ~IniWriters() { waitForAll(); }
};

IniWriters &iniWriters()
{
    // Made at the first use; its destructor runs at program exit and does the last wait.
    static IniWriters writers;
    return writers;
}

// A copy of a settings file read afresh under the file's lock, after `change` ran on it.
struct LockedChange
{
    // Travels with the copy so that the file stays locked from the read until the write is done.
    std::unique_ptr<FileLock> lock;
    TMemIniFile ini;
    bool changed = false;
};

// Takes the file's lock, reads the file under it and runs `change` on the copy; nothing when the
// file could not be locked or read.
std::optional<LockedChange> ChangeUnderLock(const QString &fileName, const std::function<bool(TMemIniFile &)> &change)
{
    // The lock comes before the read: a change by another holder of the lock cannot slip in
    // between and be lost when this copy is written.
    auto lock = std::make_unique<FileLock>(fileName, FileLock::Exclusive);
    if (!lock->isLocked())
        return std::nullopt;
    bool ok = true;
    TMemIniFile ini(fileName, &ok);
    if (!ok)
        return std::nullopt;
    const bool changed = change(ini);
    return LockedChange { std::move(lock), std::move(ini), changed };
}

} // namespace

// True means that the change ran and, if it altered something, that a write was started, not that
// it succeeded; a failed write is just logged.
bool ChangeIniFileLockedWriteBehind(const QString &fileName, const std::function<bool(TMemIniFile &)> &change)
{
    std::optional<LockedChange> locked = ChangeUnderLock(fileName, change);
    if (!locked)
        return false;
    if (!locked->changed)
        return true;
    IniWriters &writers = iniWriters();
    // Guards the list against a waitForAll that swaps it at the same moment.
    std::lock_guard guard(writers.mutex);
    // The bytes are built here on the caller's thread, so the writer needs nothing of the copy.
    // The lock moves into the thread, which holds it until the write has ended; `mutable` lets the
    // thread release it.
    writers.threads.emplace_back([lock = std::move(locked->lock), fileName, bytes = locked->ini.bytes()]() mutable {
        if (!writeFileAtomically(fileName, bytes))
            qWarning("Settings %s could not be written", qPrintable(fileName));
        lock.reset();
    });
    return true;
}

// Waits for the writers started before the call.
void WaitForIniWriters()
{
    iniWriters().waitForAll();
}

// Writes on the caller's thread, so the result tells whether the file was saved. When `change`
// returns false the file is left untouched and the result is true. `locked` keeps the lock until
// the return.
bool ChangeIniFileLocked(const QString &fileName, const std::function<bool(TMemIniFile &)> &change)
{
    const std::optional<LockedChange> locked = ChangeUnderLock(fileName, change);
    if (!locked)
        return false;
    return !locked->changed || locked->ini.UpdateFile();
}
