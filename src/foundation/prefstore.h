#pragma once

#include "foundation/prefkeys.h"
#include "foundation/prefsfile.h"

#include <QDate>
#include <QObject>
#include <QString>

// The name of one setting of uprf.ini: its section and key. The texts have static storage.
struct TPrefKeyId
{
    const char *section;
    const char *key;

    // Sections and keys of the file compare without regard to case.
    bool Is(const TPrefKeyId &other) const
    {
        return QLatin1String(section).compare(QLatin1String(other.section), Qt::CaseInsensitive) == 0 &&
               QLatin1String(key).compare(QLatin1String(other.key), Qt::CaseInsensitive) == 0;
    }
};

// A setting with its value type: bool, int, QString or QDate. Declared once per key below, so a
// call site cannot write a key as one kind and read it as another.
template <typename T>
struct TPrefKey : TPrefKeyId
{
    constexpr TPrefKey(const char *sectionName, const char *keyName)
        : TPrefKeyId { sectionName, keyName }
    { }
};

// The one way the program reads and writes the user's settings. Every read takes the file
// afresh and every write changes one value under the file's lock (TPrefsFile). A write that
// succeeded is announced with PrefChanged, so whoever shows the setting can follow it.
class TPrefStore : public QObject
{
    Q_OBJECT
public:
    // The user's uprf.ini in sUserKvdatDir as it is at each call (no file while it is empty).
    TPrefStore();
    // A store on one fixed file.
    explicit TPrefStore(const QString &fileName);

    // The file the next call works on.
    QString FileName() const;
    TPrefsFile File() const { return TPrefsFile(FileName()); }

    // TRUE when the file was read and written; FALSE also when the section or key was refused.
    bool Write(const TPrefKey<bool> &key, bool value);
    bool Write(const TPrefKey<int> &key, int value);
    bool Write(const TPrefKey<QString> &key, const QString &value);
    bool Write(const TPrefKey<QDate> &key, const QDate &value);

    // The stored value, or false / 0 / empty when the key is missing; `exists` tells which.
    bool Read(const TPrefKey<bool> &key, bool *exists = nullptr) const;
    int Read(const TPrefKey<int> &key, bool *exists = nullptr) const;
    QString Read(const TPrefKey<QString> &key, bool *exists = nullptr) const;
    QDate Read(const TPrefKey<QDate> &key, bool *exists = nullptr) const;

signals:
    void PrefChanged(const TPrefKeyId &key);

private:
    // Announces a write that succeeded; answers whether it did.
    bool Announced(const TPrefKeyId &key, bool written);

    bool m_followUserFolder = true;
    QString m_fileName;
};

// The process's store on the user's uprf.ini.
TPrefStore &UserPrefStore();

// The value type of a key kind of the "prf" table.
template <PrefKind K>
struct TPrefKindType;
template <>
struct TPrefKindType<PrefKind::Bool>
{
    using type = bool;
};
template <>
struct TPrefKindType<PrefKind::Int>
{
    using type = int;
};
template <>
struct TPrefKindType<PrefKind::Str>
{
    using type = QString;
};
template <>
struct TPrefKindType<PrefKind::Date>
{
    using type = QDate;
};

// The "prf" keys, made from the same list as PrfKeyTable(). A key text that starts with a digit
// gets a leading underscore as its name.
namespace prf {
#define CORVALON_PRF_TYPED_KEY(name, text, kind, fixedDefault, rule) \
    inline constexpr TPrefKey<TPrefKindType<PrefKind::kind>::type> name { kPrefsSection, text };
CORVALON_PRF_KEYS(CORVALON_PRF_TYPED_KEY)
#undef CORVALON_PRF_TYPED_KEY
} // namespace prf

// The keys of section "wonce" (warnonce.h gives the coded warnings theirs from here).
namespace wonce {
inline constexpr TPrefKey<bool> CloseMultTabs { kWarnOnceSection, "CloseMultTabs" };
inline constexpr TPrefKey<bool> CloseMultTabsOnExit { kWarnOnceSection, "CloseMultTabsOnExit" };
inline constexpr TPrefKey<bool> AskAbtDefBrowser { kWarnOnceSection, "AskAbtDefBrowser" };
inline constexpr TPrefKey<bool> LockedPicInstrs { kWarnOnceSection, "LockedPicInstrs" };
inline constexpr TPrefKey<bool> OpenDownloadedFile { kWarnOnceSection, "OpenDownloadedFile" };
inline constexpr TPrefKey<bool> ShowReminderOnExit { kWarnOnceSection, "ShowReminderOnExit" };
inline constexpr TPrefKey<bool> CloseThenAutoRestoreOnLaunch { kWarnOnceSection, "CloseThenAutoRestoreOnLaunch" };
inline constexpr TPrefKey<bool> PpcchWrn { kWarnOnceSection, "PpcchWrn" };
inline constexpr TPrefKey<bool> ttLvAdUws { kWarnOnceSection, "ttLvAdUws" };
inline constexpr TPrefKey<bool> AdblkrWrn { kWarnOnceSection, "AdblkrWrn" };
inline constexpr TPrefKey<bool> StshPrbRqs { kWarnOnceSection, "StshPrbRqs" };
inline constexpr TPrefKey<bool> FshAKrWrn { kWarnOnceSection, "FshAKrWrn" };
inline constexpr TPrefKey<bool> DntShwAFrz4Evr { kWarnOnceSection, "DntShwAFrz4Evr" };
inline constexpr TPrefKey<bool> DntShwAFrzSess { kWarnOnceSection, "DntShwAFrzSess" };
} // namespace wonce
