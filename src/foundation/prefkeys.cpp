/*
 * Turns the key list of the header into a table, and answers key lookups and default values from
 * it. The start-up load walks that table once to read each value with its default, then corrects
 * the resulting snapshot. The corrections come second because most of them judge the values just
 * read. Some corrections also write to the ini object and mark it as changed, but saving it is
 * left to the caller.
 */
#include "prefkeys.h"

#include "foundation/memini.h"

namespace {

using K = PrefKind;
using D = PrefDefault;

// The row uses the key's text and drops the name, because a key such as "1xUsStaIns" is no valid
// C++ identifier and is listed under a name with a leading underscore.
#define CORVALON_PRF_TABLE_ROW(name, text, kind, fixedDefault, rule) { text, K::kind, fixedDefault, D::rule },
const std::vector<PrefKeyInfo> kTable = { CORVALON_PRF_KEYS(CORVALON_PRF_TABLE_ROW) };
#undef CORVALON_PRF_TABLE_ROW

// Folder keys whose empty value is replaced by the default folder and written back.
const char *const kFilledFolderKeys[] = { "defsvfdr", "usrchspsaf", "dsspfldr1", "UFd4sMas", "UFdDlfMda" };

bool isFilledFolderKey(const QString &key)
{
    for (const char *name : kFilledFolderKeys)
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Converts the table's text to the key's kind, so that callers get a typed value. Only "1" is true
// for a Bool, and an Int text that does not parse gives 0. A Date has no fixed text form and gives
// a null date.
QVariant fixedValue(const PrefKeyInfo &info)
{
    const QString text = QString::fromLatin1(info.fixedDefault);
    switch (info.kind) {
    case PrefKind::Bool:
        return text == QLatin1String("1");
    case PrefKind::Int:
        return text.toInt();
    case PrefKind::Str:
        return text;
    case PrefKind::Date:
        return QDate();
    }
    return {};
}

} // namespace

const std::vector<PrefKeyInfo> &PrfKeyTable()
{
    return kTable;
}

// The pointer refers to an entry of the constant table, so it stays valid and must not be deleted.
// An unknown key gives null.
const PrefKeyInfo *FindPrfKey(const QString &key)
{
    for (const PrefKeyInfo &info : kTable)
        if (key.compare(QLatin1String(info.key), Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

int SearchBoxWidthDefault(int screenWidth)
{
    // The limit itself counts as small: 1024 gives 123 and 1025 gives 343.
    return screenWidth > 1024 ? 343 : 123;
}

QVariant PrfDefault(const PrefKeyInfo &info, const PrefsStartContext &c)
{
    switch (info.rule) {
    case PrefDefault::Fixed:
        return fixedValue(info);
    case PrefDefault::UserName:
        return c.userName;
    case PrefDefault::Today:
        return c.today;
    case PrefDefault::PlacementLeft:
        return c.defaultPlacement.left();
    case PrefDefault::PlacementTop:
        return c.defaultPlacement.top();
    case PrefDefault::PlacementWidth:
        return c.defaultPlacement.width();
    case PrefDefault::PlacementHeight:
        return c.defaultPlacement.height();
    case PrefDefault::SearchBoxWidth:
        return SearchBoxWidthDefault(c.screenWidth);
    case PrefDefault::DesktopFolder:
        return c.desktopFolder;
    case PrefDefault::PicturesFolder:
        return c.picturesFolder;
    case PrefDefault::VideosFolder:
        return c.videosFolder;
    case PrefDefault::WordProcessorFolder:
        // The subfolder is appended directly, so documentsFolder must already end in "/".
        return c.documentsFolder + QLatin1String("CorvalWP/");
    }
    return {};
}

TPrefsSnapshot LoadPrfSection(TMemIniFile &ini, const PrefsStartContext &c, bool *changed)
{
    const QString prf = QLatin1String(kPrefsSection);
    bool dirty = false;
    TPrefsSnapshot snap;
    for (const PrefKeyInfo &info : kTable) {
        const QString key = QLatin1String(info.key);
        // The filled folder keys are read empty first; the correction below fills them.
        const QVariant def = isFilledFolderKey(key) ? QVariant(QString()) : PrfDefault(info, c);
        switch (info.kind) {
        case PrefKind::Bool:
            snap.set(key, ini.ReadBool(prf, key, def.toBool()));
            break;
        case PrefKind::Int:
            snap.set(key, ini.ReadInteger(prf, key, def.toInt()));
            break;
        case PrefKind::Str:
            snap.set(key, ini.ReadString(prf, key, def.toString()));
            break;
        case PrefKind::Date:
            snap.set(key, ini.ReadDate(prf, key, def.toDate()));
            break;
        }
    }

    // Colour texts: an empty text brings back both default colours, whatever the number holds.
    const struct
    {
        const char *text, *value;
    } colours[] = { { "actbclr", "actbclri" }, { "GGstClr", "GGstClri" } };
    for (const auto &pair : colours) {
        // The file is asked again because the snapshot already holds the default text when the key
        // is missing, which would hide the case. With no "actbclr" but "actbclri" at 255, the
        // snapshot gets "$0069E210" and 6939152, the same colour in both forms. Neither is written
        // back.
        if (ini.ReadString(prf, QLatin1String(pair.text), QString()).isEmpty()) {
            // The lookup result is dereferenced untested, so the keys named in these pairs must
            // exist in the table.
            snap.set(QLatin1String(pair.text), PrfDefault(*FindPrfKey(QLatin1String(pair.text)), c));
            snap.set(QLatin1String(pair.value), PrfDefault(*FindPrfKey(QLatin1String(pair.value)), c));
        }
    }

    // The search box has three widths; anything else falls back to the screen's default.
    const int width = snap.intValue(QStringLiteral("SrBoSzeWdt"));
    // A stored 200 on a screen 1920 wide becomes 343, in the snapshot and in the ini.
    if (width != 123 && width != 221 && width != 343) {
        const int fixedWidth = SearchBoxWidthDefault(c.screenWidth);
        snap.set(QStringLiteral("SrBoSzeWdt"), fixedWidth);
        ini.WriteInteger(prf, QStringLiteral("SrBoSzeWdt"), fixedWidth);
        dirty = true;
    }

    // Reopening the same tabs is a one-shot request for the next ordinary start; the value read
    // still decides this start.
    if (snap.boolValue(QStringLiteral("URRlncOCl")) && c.firstArgument.trimmed() != QLatin1String("[sfl]")) {
        // Only the ini is cleared; the snapshot keeps true for this start. When the first argument
        // is "[sfl]" the request stays in the file for a later start.
        ini.WriteBool(prf, QStringLiteral("URRlncOCl"), false);
        dirty = true;
    }

    // PrfDefault is called here for the real folder, as the first pass put an empty text in its
    // place. Folder keys outside this list, such as "UF4CwpDcs1", got their default in that pass
    // and are not written back.
    for (const char *name : kFilledFolderKeys) {
        const QString key = QLatin1String(name);
        if (snap.stringValue(key).isEmpty()) {
            const QString folder = PrfDefault(*FindPrfKey(key), c).toString();
            snap.set(key, folder);
            ini.WriteString(prf, key, folder);
            dirty = true;
        }
    }

    // The caller may pass null. Otherwise the flag is overwritten, with false too, so an earlier
    // true is not kept.
    if (changed)
        *changed = dirty;
    return snap;
}
