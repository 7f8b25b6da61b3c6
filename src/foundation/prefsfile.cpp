/*
 * Reads and writes single values of one ini file, keeping only its name between calls. A write
 * hands ChangeIniFileLocked a function that changes one value and reports whether the name was
 * accepted. A read loads the file into a local object and asks it for the value, so it sees what
 * other programs have saved since.
 */
#include "prefsfile.h"

#include "memini.h"

TPrefsFile::TPrefsFile(const QString &fileName)
    : m_fileName(fileName)
{ }

bool TPrefsFile::Write1ToPrefs(const QString &section, const QString &key, int kind, bool b, int i,
                               const QString &s) const
{
    if (m_fileName.isEmpty())
        return false;
    // Starts as true because an unknown kind calls no writer, yet its rewrite has to go ahead.
    bool written = true; // FALSE when the writer refused the name
    const bool changed = ChangeIniFileLocked(m_fileName, [&](TMemIniFile &ini) {
        switch (kind) {
        case KindBool:
            written = ini.WriteBool(section, key, b);
            break;
        case KindInt:
            written = ini.WriteInteger(section, key, i);
            break;
        case KindString:
            written = ini.WriteString(section, key, s);
            break;
        default:
            break; // an unknown kind still rewrites the file as it is
        }
        return written;
    });
    // Both are needed: if the function above never ran, "written" would still be true and only
    // "changed" could tell of the failure.
    return written && changed;
}

bool TPrefsFile::Write1DateToPrefs(const QString &section, const QString &key, const QDate &date) const
{
    if (m_fileName.isEmpty())
        return false;
    bool written = true; // FALSE when the writer refused the name
    const bool changed = ChangeIniFileLocked(m_fileName, [&](TMemIniFile &ini) {
        written = ini.WriteDate(section, key, date);
        return written;
    });
    return written && changed;
}

QString TPrefsFile::Read1StrFromPrefs(const QString &section, const QString &key, bool &exists) const
{
    const TMemIniFile ini(m_fileName);
    // Asked separately because a missing key and a stored empty text both return an empty string.
    exists = ini.ValueExists(section, key);
    return ini.ReadString(section, key, QString());
}

bool TPrefsFile::Read1BoolFromPrefs(const QString &section, const QString &key, bool &exists) const
{
    const TMemIniFile ini(m_fileName);
    exists = ini.ValueExists(section, key);
    return ini.ReadBool(section, key, false);
}

int TPrefsFile::Read1IntFromPrefs(const QString &section, const QString &key, bool &exists) const
{
    const TMemIniFile ini(m_fileName);
    // Tells a stored 0 from a missing key, which also returns 0.
    exists = ini.ValueExists(section, key);
    return ini.ReadInteger(section, key, 0);
}

QDate TPrefsFile::Read1DateFromPrefs(const QString &section, const QString &key, bool &exists) const
{
    const TMemIniFile ini(m_fileName);
    exists = ini.ValueExists(section, key);
    // The fallback is a null date, so callers can test isValid() as well as "exists".
    return ini.ReadDate(section, key, QDate());
}
