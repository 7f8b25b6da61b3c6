#include "prefkeys.h"

#include "foundation/memini.h"

namespace {

using K = PrefKind;
using D = PrefDefault;

const std::vector<PrefKeyInfo> kTable = {
    // Main window, start and frame
    { "mXdOneX", K::Bool, "1" },
    { "iLFonExi", K::Int, "", D::PlacementLeft },
    { "iTPonExi", K::Int, "", D::PlacementTop },
    { "iWDonExi", K::Int, "", D::PlacementWidth },
    { "iHTonExi", K::Int, "", D::PlacementHeight },
    { "lgtpctp", K::Int, "2" },
    { "bctls", K::Bool, "1" },
    { "lbts", K::Bool, "1" },
    { "fvbtshhi", K::Bool, "1" },
    { "visclscr", K::Bool, "1" },
    { "visskpd", K::Bool, "1" },
    { "visclscrDAUC", K::Bool, "0" },
    { "clscrsp", K::Int, "2" },
    { "clskdprg", K::Int, "2" },
    { "ApHntsOn", K::Bool, "1" },
    { "PtrAutoPos", K::Bool, "1" },
    { "1xUsStaIns", K::Bool, "1" },
    { "Onthlpdcs", K::Bool, "1" },
    { "CkdUdtsAu", K::Bool, "1" },
    { "dLsVupCk3", K::Date, "", D::Today },
    { "nVrAv4DlgTu", K::Bool, "0" },
    { "DpQkLdIon", K::Bool, "1" },
    { "URRlncOCl", K::Bool, "0" },
    { "UDlHePae", K::Bool, "0" },
    { "AlLnChoPtn", K::Int, "1" },
    // Title bar and border
    { "ShTonTBr", K::Bool, "1" },
    { "Unamnicktitl", K::Bool, "1" },
    { "Unamniktistr", K::Str, "", D::UserName },
    { "Tbar1Clri", K::Int, "13372160" },
    { "Tbar2Clri", K::Int, "16638340" },
    { "TbarFtClo", K::Int, "16710650" },
    { "TWvBdClrLt", K::Int, "14306344" },
    { "TWvBdClrDk", K::Int, "12999712" },
    { "TBWvTypdx", K::Int, "14" },
    { "TBAnNoYSpe", K::Int, "0" },
    { "TBRottAmut", K::Int, "0" },
    { "TBClorBlnc", K::Int, "0" },
    { "TBRvrsCrs", K::Bool, "0" },
    { "TBRvrsADrc", K::Bool, "0" },
    { "OnyAnWvOnPPrg", K::Bool, "0" },
    // Keyboard, mouse and gestures
    { "NnStAltKSx1", K::Bool, "1" },
    { "NnStCtrKSx2", K::Bool, "1" },
    { "NnStFunKSx3", K::Bool, "1" },
    { "NvBkOBkpc", K::Bool, "0" },
    { "ImwsDsOSec", K::Bool, "1" },
    { "gestops", K::Bool, "0" },
    { "cgstGoBack", K::Bool, "1" },
    { "cgstGoFwd", K::Bool, "1" },
    { "cgstGoTop", K::Bool, "0" },
    { "cgstGoBottom", K::Bool, "0" },
    { "cgstNewTab", K::Bool, "0" },
    { "cgstCloseTab", K::Bool, "0" },
    { "cgstNextTab", K::Bool, "0" },
    { "cgstPreviousTab", K::Bool, "0" },
    { "cgstHomePage", K::Bool, "0" },
    { "GGstClr", K::Str, "$00DB864D" },
    { "GGstClri", K::Int, "14386765" },
    { "UDbCPcMu", K::Bool, "1" },
    { "UDbCTxMu", K::Bool, "1" },
    { "StpLodOnAdBInt", K::Bool, "1" },
    // Tabs, previews and the navigator pad
    { "AcTb2Lf", K::Bool, "1" },
    { "actbclr", K::Str, "$0069E210" },
    { "actbclri", K::Int, "6939152" },
    { "GnPgThbs", K::Bool, "0" },
    { "TbThbPrvDelai", K::Int, "15" },
    { "LgrFltgPrvs", K::Bool, "1" },
    { "lkprvonof", K::Bool, "0" },
    { "3dnscrlspd", K::Int, "50" },
    { "3DtrspDLay100", K::Int, "0" },
    { "3dalphblndv", K::Int, "160" },
    { "3dmouvertrsplv", K::Int, "225" },
    // Popups, ads and protection
    { "IntPopZapL", K::Int, "2" },
    { "ExtIEPopL", K::Int, "13" },
    { "ppctonof", K::Bool, "0" },
    { "AlNwWn2MiniPps", K::Bool, "0" },
    { "gfsnfrnt1", K::Bool, "1" },
    { "klflshwads", K::Bool, "1" },
    { "EEvIsCptr", K::Bool, "1" },
    { "ClsCpdTbOnBk", K::Bool, "0" },
    { "BrgCpdPpFrt", K::Bool, "0" },
    { "BrgPpsFrntDn", K::Bool, "0" },
    { "BkAftClsCpdPp", K::Bool, "1" },
    { "BkAftClsCtxSch", K::Bool, "1" },
    // Pages, downloads, media and folders
    { "txzmlvl", K::Int, "2" },
    { "AlrWhFlgWFd", K::Bool, "0" },
    { "DoDMgAct", K::Bool, "0" },
    { "dalshsa", K::Bool, "0" },
    { "ShwActFlDlg", K::Bool, "0" },
    { "defsvfdr", K::Str, "", D::DesktopFolder },
    { "usrchspsaf", K::Str, "", D::PicturesFolder },
    { "dsspfldr1", K::Str, "", D::PicturesFolder },
    { "UFd4sMas", K::Str, "", D::VideosFolder },
    { "UFdDlfMda", K::Str, "", D::VideosFolder },
    { "UF4CwpDcs1", K::Str, "", D::WordProcessorFolder },
    { "UF4DPcStr1", K::Str, "", D::PicturesFolder },
    { "UFd4sMasCacheGrab", K::Str, "" },
    { "UpCl2C", K::Bool, "1" },
    { "SupNvNPC", K::Bool, "1" },
    { "sDisPgTx", K::Str, "10" },
    { "SrBoSzeWdt", K::Int, "", D::SearchBoxWidth },
    // News, InfoCenter, QuickGroups, word processor, cleanup helper
    { "LaNfdNTb", K::Bool, "1" },
    { "LaNfCautMd", K::Bool, "0" },
    { "wAkNwSts", K::Int, "1" },
    { "ShClCldr", K::Bool, "1" },
    { "ShRemCtdn", K::Bool, "1" },
    { "HdInCtOAr", K::Bool, "1" },
    { "UAuAlm", K::Bool, "0" },
    { "AlCntdnMd", K::Bool, "0" },
    { "sRmMsgStg", K::Str, "Reminder Alarm!" },
    { "sEditSnoozeText", K::Str, "5" },
    { "ClQMgOnG", K::Bool, "1" },
    { "URnQSch", K::Bool, "1" },
    { "WPUlayPrfMgn", K::Int, "1" },
    { "InitCAgRspCk", K::Int, "60000" },
    { "AWhlCAgRspCk", K::Int, "180000" },
    // Read at start-up and used nowhere else
    { "AupOlChckd", K::Bool, "0" },
    { "dkmplch", K::Bool, "0" },
    { "hiunrecy", K::Bool, "0" },
    { "sDisSiTx", K::Str, "0" },
    { "FlActDlgExcls", K::Str, "" },
};

// Folder keys whose empty value is replaced by the default folder and written back.
const char *const kFilledFolderKeys[] = { "defsvfdr", "usrchspsaf", "dsspfldr1", "UFd4sMas", "UFdDlfMda" };

bool isFilledFolderKey(const QString &key)
{
    for (const char *name : kFilledFolderKeys)
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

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

const PrefKeyInfo *FindPrfKey(const QString &key)
{
    for (const PrefKeyInfo &info : kTable)
        if (key.compare(QLatin1String(info.key), Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

int SearchBoxWidthDefault(int screenWidth)
{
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
        if (ini.ReadString(prf, QLatin1String(pair.text), QString()).isEmpty()) {
            snap.set(QLatin1String(pair.text), PrfDefault(*FindPrfKey(QLatin1String(pair.text)), c));
            snap.set(QLatin1String(pair.value), PrfDefault(*FindPrfKey(QLatin1String(pair.value)), c));
        }
    }

    // The search box has three widths; anything else falls back to the screen's default.
    const int width = snap.intValue(QStringLiteral("SrBoSzeWdt"));
    if (width != 123 && width != 221 && width != 343) {
        const int fixedWidth = SearchBoxWidthDefault(c.screenWidth);
        snap.set(QStringLiteral("SrBoSzeWdt"), fixedWidth);
        ini.WriteInteger(prf, QStringLiteral("SrBoSzeWdt"), fixedWidth);
        dirty = true;
    }

    // Reopening the same tabs is a one-shot request for the next ordinary start; the value read
    // still decides this start.
    if (snap.boolValue(QStringLiteral("URRlncOCl")) && c.firstArgument.trimmed() != QLatin1String("[sfl]")) {
        ini.WriteBool(prf, QStringLiteral("URRlncOCl"), false);
        dirty = true;
    }

    for (const char *name : kFilledFolderKeys) {
        const QString key = QLatin1String(name);
        if (snap.stringValue(key).isEmpty()) {
            const QString folder = PrfDefault(*FindPrfKey(key), c).toString();
            snap.set(key, folder);
            ini.WriteString(prf, key, folder);
            dirty = true;
        }
    }

    if (changed)
        *changed = dirty;
    return snap;
}
