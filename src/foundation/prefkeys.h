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

// The keys of section "prf": X(name, key text, kind, fixed default, default rule). The table
// below and the typed keys of prefstore.h are both made from this list.
#define CORVALON_PRF_KEYS(X) \
    /* Main window, start and frame */ \
    X(mXdOneX, "mXdOneX", Bool, "1", Fixed) \
    X(iLFonExi, "iLFonExi", Int, "", PlacementLeft) \
    X(iTPonExi, "iTPonExi", Int, "", PlacementTop) \
    X(iWDonExi, "iWDonExi", Int, "", PlacementWidth) \
    X(iHTonExi, "iHTonExi", Int, "", PlacementHeight) \
    X(lgtpctp, "lgtpctp", Int, "2", Fixed) \
    X(bctls, "bctls", Bool, "1", Fixed) \
    X(lbts, "lbts", Bool, "1", Fixed) \
    X(fvbtshhi, "fvbtshhi", Bool, "1", Fixed) \
    X(visclscr, "visclscr", Bool, "1", Fixed) \
    X(visskpd, "visskpd", Bool, "1", Fixed) \
    X(visclscrDAUC, "visclscrDAUC", Bool, "0", Fixed) \
    X(clscrsp, "clscrsp", Int, "2", Fixed) \
    X(clskdprg, "clskdprg", Int, "2", Fixed) \
    X(ApHntsOn, "ApHntsOn", Bool, "1", Fixed) \
    X(PtrAutoPos, "PtrAutoPos", Bool, "1", Fixed) \
    X(_1xUsStaIns, "1xUsStaIns", Bool, "1", Fixed) \
    X(Onthlpdcs, "Onthlpdcs", Bool, "1", Fixed) \
    X(CkdUdtsAu, "CkdUdtsAu", Bool, "1", Fixed) \
    X(dLsVupCk3, "dLsVupCk3", Date, "", Today) \
    X(nVrAv4DlgTu, "nVrAv4DlgTu", Bool, "0", Fixed) \
    X(DpQkLdIon, "DpQkLdIon", Bool, "1", Fixed) \
    X(URRlncOCl, "URRlncOCl", Bool, "0", Fixed) \
    X(UDlHePae, "UDlHePae", Bool, "0", Fixed) \
    X(AlLnChoPtn, "AlLnChoPtn", Int, "1", Fixed) \
    /* Title bar and border */ \
    X(ShTonTBr, "ShTonTBr", Bool, "1", Fixed) \
    X(Unamnicktitl, "Unamnicktitl", Bool, "1", Fixed) \
    X(Unamniktistr, "Unamniktistr", Str, "", UserName) \
    X(Tbar1Clri, "Tbar1Clri", Int, "13372160", Fixed) \
    X(Tbar2Clri, "Tbar2Clri", Int, "16638340", Fixed) \
    X(TbarFtClo, "TbarFtClo", Int, "16710650", Fixed) \
    X(TWvBdClrLt, "TWvBdClrLt", Int, "14306344", Fixed) \
    X(TWvBdClrDk, "TWvBdClrDk", Int, "12999712", Fixed) \
    X(TBWvTypdx, "TBWvTypdx", Int, "14", Fixed) \
    X(TBAnNoYSpe, "TBAnNoYSpe", Int, "0", Fixed) \
    X(TBRottAmut, "TBRottAmut", Int, "0", Fixed) \
    X(TBClorBlnc, "TBClorBlnc", Int, "0", Fixed) \
    X(TBRvrsCrs, "TBRvrsCrs", Bool, "0", Fixed) \
    X(TBRvrsADrc, "TBRvrsADrc", Bool, "0", Fixed) \
    X(OnyAnWvOnPPrg, "OnyAnWvOnPPrg", Bool, "0", Fixed) \
    /* Keyboard, mouse and gestures */ \
    X(NnStAltKSx1, "NnStAltKSx1", Bool, "1", Fixed) \
    X(NnStCtrKSx2, "NnStCtrKSx2", Bool, "1", Fixed) \
    X(NnStFunKSx3, "NnStFunKSx3", Bool, "1", Fixed) \
    X(NvBkOBkpc, "NvBkOBkpc", Bool, "0", Fixed) \
    X(ImwsDsOSec, "ImwsDsOSec", Bool, "1", Fixed) \
    X(gestops, "gestops", Bool, "0", Fixed) \
    X(cgstGoBack, "cgstGoBack", Bool, "1", Fixed) \
    X(cgstGoFwd, "cgstGoFwd", Bool, "1", Fixed) \
    X(cgstGoTop, "cgstGoTop", Bool, "0", Fixed) \
    X(cgstGoBottom, "cgstGoBottom", Bool, "0", Fixed) \
    X(cgstNewTab, "cgstNewTab", Bool, "0", Fixed) \
    X(cgstCloseTab, "cgstCloseTab", Bool, "0", Fixed) \
    X(cgstNextTab, "cgstNextTab", Bool, "0", Fixed) \
    X(cgstPreviousTab, "cgstPreviousTab", Bool, "0", Fixed) \
    X(cgstHomePage, "cgstHomePage", Bool, "0", Fixed) \
    X(GGstClr, "GGstClr", Str, "$00DB864D", Fixed) \
    X(GGstClri, "GGstClri", Int, "14386765", Fixed) \
    X(UDbCPcMu, "UDbCPcMu", Bool, "1", Fixed) \
    X(UDbCTxMu, "UDbCTxMu", Bool, "1", Fixed) \
    X(StpLodOnAdBInt, "StpLodOnAdBInt", Bool, "1", Fixed) \
    /* Tabs, previews and the navigator pad */ \
    X(AcTb2Lf, "AcTb2Lf", Bool, "1", Fixed) \
    X(actbclr, "actbclr", Str, "$0069E210", Fixed) \
    X(actbclri, "actbclri", Int, "6939152", Fixed) \
    X(GnPgThbs, "GnPgThbs", Bool, "0", Fixed) \
    X(TbThbPrvDelai, "TbThbPrvDelai", Int, "15", Fixed) \
    X(LgrFltgPrvs, "LgrFltgPrvs", Bool, "1", Fixed) \
    X(lkprvonof, "lkprvonof", Bool, "0", Fixed) \
    X(_3dnscrlspd, "3dnscrlspd", Int, "50", Fixed) \
    X(_3DtrspDLay100, "3DtrspDLay100", Int, "0", Fixed) \
    X(_3dalphblndv, "3dalphblndv", Int, "160", Fixed) \
    X(_3dmouvertrsplv, "3dmouvertrsplv", Int, "225", Fixed) \
    /* Popups, ads and protection */ \
    X(IntPopZapL, "IntPopZapL", Int, "2", Fixed) \
    X(ExtIEPopL, "ExtIEPopL", Int, "13", Fixed) \
    X(ppctonof, "ppctonof", Bool, "0", Fixed) \
    X(AlNwWn2MiniPps, "AlNwWn2MiniPps", Bool, "0", Fixed) \
    X(gfsnfrnt1, "gfsnfrnt1", Bool, "1", Fixed) \
    X(klflshwads, "klflshwads", Bool, "1", Fixed) \
    X(EEvIsCptr, "EEvIsCptr", Bool, "1", Fixed) \
    X(ClsCpdTbOnBk, "ClsCpdTbOnBk", Bool, "0", Fixed) \
    X(BrgCpdPpFrt, "BrgCpdPpFrt", Bool, "0", Fixed) \
    X(BrgPpsFrntDn, "BrgPpsFrntDn", Bool, "0", Fixed) \
    X(BkAftClsCpdPp, "BkAftClsCpdPp", Bool, "1", Fixed) \
    X(BkAftClsCtxSch, "BkAftClsCtxSch", Bool, "1", Fixed) \
    /* Pages, downloads, media and folders */ \
    X(txzmlvl, "txzmlvl", Int, "2", Fixed) \
    X(AlrWhFlgWFd, "AlrWhFlgWFd", Bool, "0", Fixed) \
    X(DoDMgAct, "DoDMgAct", Bool, "0", Fixed) \
    X(dalshsa, "dalshsa", Bool, "0", Fixed) \
    X(ShwActFlDlg, "ShwActFlDlg", Bool, "0", Fixed) \
    X(defsvfdr, "defsvfdr", Str, "", DesktopFolder) \
    X(usrchspsaf, "usrchspsaf", Str, "", PicturesFolder) \
    X(dsspfldr1, "dsspfldr1", Str, "", PicturesFolder) \
    X(UFd4sMas, "UFd4sMas", Str, "", VideosFolder) \
    X(UFdDlfMda, "UFdDlfMda", Str, "", VideosFolder) \
    X(UF4CwpDcs1, "UF4CwpDcs1", Str, "", WordProcessorFolder) \
    X(UF4DPcStr1, "UF4DPcStr1", Str, "", PicturesFolder) \
    X(UFd4sMasCacheGrab, "UFd4sMasCacheGrab", Str, "", Fixed) \
    X(UpCl2C, "UpCl2C", Bool, "1", Fixed) \
    X(SupNvNPC, "SupNvNPC", Bool, "1", Fixed) \
    X(sDisPgTx, "sDisPgTx", Str, "10", Fixed) \
    X(SrBoSzeWdt, "SrBoSzeWdt", Int, "", SearchBoxWidth) \
    /* News, InfoCenter, QuickGroups, word processor, cleanup helper */ \
    X(LaNfdNTb, "LaNfdNTb", Bool, "1", Fixed) \
    X(LaNfCautMd, "LaNfCautMd", Bool, "0", Fixed) \
    X(wAkNwSts, "wAkNwSts", Int, "1", Fixed) \
    X(ShClCldr, "ShClCldr", Bool, "1", Fixed) \
    X(ShRemCtdn, "ShRemCtdn", Bool, "1", Fixed) \
    X(HdInCtOAr, "HdInCtOAr", Bool, "1", Fixed) \
    X(UAuAlm, "UAuAlm", Bool, "0", Fixed) \
    X(AlCntdnMd, "AlCntdnMd", Bool, "0", Fixed) \
    X(sRmMsgStg, "sRmMsgStg", Str, "Reminder Alarm!", Fixed) \
    X(sEditSnoozeText, "sEditSnoozeText", Str, "5", Fixed) \
    X(ClQMgOnG, "ClQMgOnG", Bool, "1", Fixed) \
    X(URnQSch, "URnQSch", Bool, "1", Fixed) \
    X(WPUlayPrfMgn, "WPUlayPrfMgn", Int, "1", Fixed) \
    X(InitCAgRspCk, "InitCAgRspCk", Int, "60000", Fixed) \
    X(AWhlCAgRspCk, "AWhlCAgRspCk", Int, "180000", Fixed) \
    /* Read at start-up and used nowhere else */ \
    X(AupOlChckd, "AupOlChckd", Bool, "0", Fixed) \
    X(dkmplch, "dkmplch", Bool, "0", Fixed) \
    X(hiunrecy, "hiunrecy", Bool, "0", Fixed) \
    X(sDisSiTx, "sDisSiTx", Str, "0", Fixed) \
    X(FlActDlgExcls, "FlActDlgExcls", Str, "", Fixed)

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
