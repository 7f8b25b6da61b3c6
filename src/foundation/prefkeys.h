#pragma once

#include <QDate>
#include <QHash>
#include <QRect>
#include <QString>
#include <QVariant>

#include <vector>

class TMemIniFile;

// The keys of the user's preferences (uprf.ini section "prf"), their kinds and defaults, and
// the corrections the start-up load applies. One table serves the loader, the preference
// pages and the tests.
enum class PrefKind { Bool, Int, Str, Date };

// Defaults that depend on the machine or the user rather than being fixed texts.
enum class PrefDefault {
    Fixed,
    UserName,
    Today,
    PlacementLeft,
    PlacementTop,
    PlacementWidth,
    PlacementHeight,
    SearchBoxWidth,
    DesktopFolder,
    PicturesFolder,
    VideosFolder,
    WordProcessorFolder,
};

struct PrefKeyInfo
{
    const char *key;
    PrefKind kind;
    const char *fixedDefault; // for PrefDefault::Fixed: "1"/"0", a number or the text
    PrefDefault rule = PrefDefault::Fixed;
};

const std::vector<PrefKeyInfo> &PrfKeyTable();
const PrefKeyInfo *FindPrfKey(const QString &key);

// What the defaults and corrections of the start-up load depend on.
struct PrefsStartContext
{
    QString userName;
    int screenWidth = 0; // 0: unknown
    QString firstArgument; // the program's first command-line argument
    QRect defaultPlacement; // the main window's default geometry
    QString desktopFolder; // all folders end in "/"
    QString picturesFolder;
    QString videosFolder;
    QString documentsFolder;
    QDate today;
};

// Section names of uprf.ini.
inline constexpr const char *kPrefsSection = "prf";
inline constexpr const char *kWarnOnceSection = "wonce";
inline constexpr const char *kSessionSection = "absesstrm";
inline constexpr const char *kFlagsSection = "Flags";
inline constexpr const char *kQuickGroupsToLaunchSection = "QGs2Launch";
inline constexpr const char *kAddressShortcutsSection = "ABSCts";

// The "prf" values as the start-up load leaves them, by key (case-insensitive).
class TPrefsSnapshot
{
public:
    void set(const QString &key, const QVariant &value) { m_values.insert(key.toLower(), value); }
    bool contains(const QString &key) const { return m_values.contains(key.toLower()); }
    QVariant value(const QString &key) const { return m_values.value(key.toLower()); }
    bool boolValue(const QString &key) const { return value(key).toBool(); }
    int intValue(const QString &key) const { return value(key).toInt(); }
    QString stringValue(const QString &key) const { return value(key).toString(); }
    QDate dateValue(const QString &key) const { return value(key).toDate(); }
    int size() const { return int(m_values.size()); }

private:
    QHash<QString, QVariant> m_values;
};

// The default of one key in this context.
QVariant PrfDefault(const PrefKeyInfo &info, const PrefsStartContext &context);
// The search box width default: 123 on screens up to 1,024 pixels wide (or of unknown width),
// else 343.
int SearchBoxWidthDefault(int screenWidth);

// Reads every "prf" key of `ini` with its default and applies the start-up corrections. Values
// that the corrections write back are written into `ini`; `changed` tells whether the caller
// must save it.
TPrefsSnapshot LoadPrfSection(TMemIniFile &ini, const PrefsStartContext &context, bool *changed);
