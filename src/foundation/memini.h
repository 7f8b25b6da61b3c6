#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// An INI file held in memory, read whole and written whole, in the program's own format:
// "[section]" lines, "key=value" lines, CR LF line ends, one empty line after each section.
// Sections and keys keep their file order and are matched without regard to case. Blank lines,
// lines starting with ";" and lines before the first section are dropped when the file is read.
// Booleans are "1"/"0"; integers are decimal, read also as hexadecimal after "$" or "0x".
class TMemIniFile
{
public:
    TMemIniFile() = default;
    // Reads `fileName`; a missing file gives an empty copy. `ok` is false when the file exists
    // but cannot be read.
    explicit TMemIniFile(const QString &fileName, bool *ok = nullptr);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    void setText(const QString &text);
    QString text() const; // the whole file as it is written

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
    // section at the end of the file. Line breaks in names and values are dropped, so a value
    // can never start a line of its own.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void WriteDate(const QString &section, const QString &key, const QDate &value);

    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);
    void Clear();

    // Writes the whole copy to its file atomically. False when that failed.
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
    };
    struct Section
    {
        QString name;
        std::vector<Entry> entries;
    };
    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    const Entry *findEntry(const QString &section, const QString &key) const;

    QString m_fileName;
    std::vector<Section> m_sections;
};

// Changes an INI file shared by several processes: takes the file's lock, reads the file
// afresh under it, runs `change` on the copy and writes it back atomically when `change`
// returns true. Returns false when the file could not be read, locked or written.
bool ChangeIniFileLocked(const QString &fileName, const std::function<bool(TMemIniFile &)> &change);
