#include "prefstore.h"

#include "foundation/startupglobals.h"

TPrefStore::TPrefStore() = default;

TPrefStore::TPrefStore(const QString &fileName)
    : m_followUserFolder(false)
    , m_fileName(fileName)
{ }

QString TPrefStore::FileName() const
{
    if (!m_followUserFolder)
        return m_fileName;
    return sUserKvdatDir.isEmpty() ? QString() : sUserKvdatDir + QStringLiteral("uprf.ini");
}

namespace {

QString text(const char *latin1)
{
    return QLatin1String(latin1);
}

} // namespace

bool TPrefStore::Write(const TPrefKey<bool> &key, bool value)
{
    const bool written = File().Write1ToPrefs(text(key.section), text(key.key), TPrefsFile::KindBool, value, 0, {});
    if (written)
        emit PrefChanged(key);
    return written;
}

bool TPrefStore::Write(const TPrefKey<int> &key, int value)
{
    const bool written = File().Write1ToPrefs(text(key.section), text(key.key), TPrefsFile::KindInt, false, value, {});
    if (written)
        emit PrefChanged(key);
    return written;
}

bool TPrefStore::Write(const TPrefKey<QString> &key, const QString &value)
{
    const bool written =
        File().Write1ToPrefs(text(key.section), text(key.key), TPrefsFile::KindString, false, 0, value);
    if (written)
        emit PrefChanged(key);
    return written;
}

bool TPrefStore::Write(const TPrefKey<QDate> &key, const QDate &value)
{
    const bool written = File().Write1DateToPrefs(text(key.section), text(key.key), value);
    if (written)
        emit PrefChanged(key);
    return written;
}

bool TPrefStore::Read(const TPrefKey<bool> &key, bool *exists) const
{
    bool found = false;
    const bool value = File().Read1BoolFromPrefs(text(key.section), text(key.key), found);
    if (exists)
        *exists = found;
    return value;
}

int TPrefStore::Read(const TPrefKey<int> &key, bool *exists) const
{
    bool found = false;
    const int value = File().Read1IntFromPrefs(text(key.section), text(key.key), found);
    if (exists)
        *exists = found;
    return value;
}

QString TPrefStore::Read(const TPrefKey<QString> &key, bool *exists) const
{
    bool found = false;
    const QString value = File().Read1StrFromPrefs(text(key.section), text(key.key), found);
    if (exists)
        *exists = found;
    return value;
}

QDate TPrefStore::Read(const TPrefKey<QDate> &key, bool *exists) const
{
    bool found = false;
    const QDate value = File().Read1DateFromPrefs(text(key.section), text(key.key), found);
    if (exists)
        *exists = found;
    return value;
}

TPrefStore &UserPrefStore()
{
    static TPrefStore store;
    return store;
}
