#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// An INI file held in memory, read whole and written whole, in the program's own format:
// "[section]" lines, "key=value" lines, CR LF line ends, one empty line after each section.
// Sections and keys keep their file order and are matched without regard to case. Blank lines,
// lines starting with ";" and lines before the first section are dropped when the file is read.
// Booleans are "1"/"0"; integers are decimal, read also as hexadecimal after "$" or "0x".
// The file is UTF-8. A line whose bytes are not valid UTF-8 reads with U+FFFD in their place,
// but as long as nothing changes its value it is written back with the very bytes it had.
// Sections and keys are found through a hash of their case-folded names, so reading or
// writing a section of many keys takes time in proportion to its size.
class TMemIniFile
{
public:
    TMemIniFile() = default;
    // Reads `fileName`; a missing file gives an empty copy. `ok` is false when the file exists
    // but cannot be read; such a copy is never written back over the file (UpdateFile fails).
    explicit TMemIniFile(const QString &fileName, bool *ok = nullptr);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName)
    {
        m_fileName = fileName;
        m_unreadFile = false;
    }

    void setText(const QString &text);
    QString text() const; // the whole file as it is written, as text (see bytes() for the bytes)
    // The file's bytes as read from and written to disk (see above for lines that are not
    // valid UTF-8; a byte-order mark at the start is dropped).
    void setBytes(const QByteArray &bytes);
    QByteArray bytes() const;

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString &section) const; // key names in file order
    QStringList ReadSectionValues(const QString &section) const; // the values in file order

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    QDate ReadDate(const QString &section, const QString &key, const QDate &def) const;

    // Writers keep a key's place, append a new key at the end of its section and a new
    // section at the end of the file. Line breaks in values are dropped, so a value can never
    // start a line of its own, and values are trimmed as the reader trims them. A section name
    // or key that the reader would not give back as itself is refused: nothing changes, a
    // warning is logged and the writer returns FALSE. That is a name with a line break or
    // surrounding white space, a key holding "=" or starting with ";", a key whose line would
    // read as a section ("[a" with the value "b]"), and a name that is not valid UTF-16.
    bool WriteString(const QString &section, const QString &key, const QString &value);
    bool WriteInteger(const QString &section, const QString &key, int value);
    bool WriteBool(const QString &section, const QString &key, bool value);
    bool WriteDate(const QString &section, const QString &key, const QDate &value);

    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);
    void Clear();

    // Writes the whole copy to its file atomically. False when that failed, or when the copy
    // was read from this file and the file could not be read: writing would lose its values.
    bool UpdateFile() const;

    // Value conversions of the format, shared with other readers of these files.
    static bool parseInteger(const QString &text, int *value);
    static QString dateText(const QDate &date); // the fixed form written: yyyy-MM-dd
    static QDate parseDate(const QString &text); // that form or the locale's short form

private:
    struct Entry
    {
        QString key;
        QString value;
        QByteArray raw; // the line as read when its bytes are not valid UTF-8, else empty
    };
    struct Section
    {
        QString name;
        QByteArray rawHeader; // as Entry::raw, for the "[section]" line
        std::vector<Entry> entries;
        QHash<QString, qsizetype> index; // case-folded key -> place in entries
        void reindex();
    };
    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    const Entry *findEntry(const QString &section, const QString &key) const;
    void addLine(const QString &line, const QByteArray &raw, qsizetype &current);
    void reindex();

    QString m_fileName;
    bool m_unreadFile = false; // read from m_fileName, which exists but could not be read
    std::vector<Section> m_sections;
    QHash<QString, qsizetype> m_index; // case-folded section name -> place in m_sections
};

// Changes an INI file shared by several processes: takes the file's lock, reads the file
// afresh under it, runs `change` on the copy and writes it back atomically when `change`
// returns true. Returns false when the file could not be read, locked or written.
bool ChangeIniFileLocked(const QString &fileName, const std::function<bool(TMemIniFile &)> &change);
// The same, but the changed file is written back by a worker thread, which keeps the file's lock
// until the new file is in place (written, flushed to the disk and renamed over the old one): the
// caller goes on at once instead of waiting for the disk. Every later change of the file, in this
// process or another, waits for that lock as before; the program waits for the writers as it ends
// (WaitForIniWriters). Returns false when the file could not be read or locked.
bool ChangeIniFileLockedWriteBehind(const QString &fileName, const std::function<bool(TMemIniFile &)> &change);
// Waits until every file handed to a worker by ChangeIniFileLockedWriteBehind is written.
void WaitForIniWriters();
