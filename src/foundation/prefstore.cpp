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

// One read through the file's reader of that kind; `exists` (when given) says whether the key
// was there.
template <class T, class Reader>
T readWith(const TPrefsFile &file, Reader reader, const TPrefKeyId &key, bool *exists)
{
    bool found = false;
    const T value = (file.*reader)(text(key.section), text(key.key), found);
    if (exists)
        *exists = found;
    return value;
}

} // namespace

bool TPrefStore::Announced(const TPrefKeyId &key, bool written)
{
    if (written)
        emit PrefChanged(key);
    return written;
}

bool TPrefStore::Write(const TPrefKey<bool> &key, bool value)
{
    return Announced(key, File().Write1ToPrefs(text(key.section), text(key.key), TPrefsFile::KindBool, value, 0, {}));
}

bool TPrefStore::Write(const TPrefKey<int> &key, int value)
{
    return Announced(key,
                     File().Write1ToPrefs(text(key.section), text(key.key), TPrefsFile::KindInt, false, value, {}));
}

bool TPrefStore::Write(const TPrefKey<QString> &key, const QString &value)
{
    return Announced(key,
                     File().Write1ToPrefs(text(key.section), text(key.key), TPrefsFile::KindString, false, 0, value));
}

bool TPrefStore::Write(const TPrefKey<QDate> &key, const QDate &value)
{
    return Announced(key, File().Write1DateToPrefs(text(key.section), text(key.key), value));
}

bool TPrefStore::Read(const TPrefKey<bool> &key, bool *exists) const
{
    return readWith<bool>(File(), &TPrefsFile::Read1BoolFromPrefs, key, exists);
}

int TPrefStore::Read(const TPrefKey<int> &key, bool *exists) const
{
    return readWith<int>(File(), &TPrefsFile::Read1IntFromPrefs, key, exists);
}

QString TPrefStore::Read(const TPrefKey<QString> &key, bool *exists) const
{
    return readWith<QString>(File(), &TPrefsFile::Read1StrFromPrefs, key, exists);
}

QDate TPrefStore::Read(const TPrefKey<QDate> &key, bool *exists) const
{
    return readWith<QDate>(File(), &TPrefsFile::Read1DateFromPrefs, key, exists);
}

TPrefStore &UserPrefStore()
{
    static TPrefStore store;
    return store;
}

// Its meta-object code lives with it, not in the folder's shared moc object, so that a program using
// the store without the widgets of this folder (the cleanup helper) does not link Qt Widgets.
#include "moc_prefstore.cpp"
