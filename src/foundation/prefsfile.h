#pragma once

#include <QDate>
#include <QString>

// The five access operations on a user's settings file uprf.ini. Each call reads the file
// afresh; each write changes one value under the file's lock and replaces the file atomically,
// so the browser, its helpers and the cache tool can write different keys at the same time.
// Nothing here throws or shows a message: failures give FALSE or the empty value.
class TPrefsFile
{
public:
    enum Kind { KindBool = 1, KindInt = 2, KindString = 3 };

    explicit TPrefsFile(const QString &fileName = {});
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    // Kind 1 writes `b`, 2 writes `i`, 3 writes `s`; any other kind writes the file unchanged.
    // TRUE when the file was read and written; FALSE also when the section or key was refused
    // because it would not read back as itself (see TMemIniFile::WriteString).
    bool Write1ToPrefs(const QString &section, const QString &key, int kind, bool b, int i, const QString &s) const;
    // TRUE when the file was read and written.
    bool Write1DateToPrefs(const QString &section, const QString &key, const QDate &date) const;

    QString Read1StrFromPrefs(const QString &section, const QString &key, bool &exists) const;
    bool Read1BoolFromPrefs(const QString &section, const QString &key, bool &exists) const;
    int Read1IntFromPrefs(const QString &section, const QString &key, bool &exists) const;
    QDate Read1DateFromPrefs(const QString &section, const QString &key, bool &exists) const;

private:
    QString m_fileName;
};
