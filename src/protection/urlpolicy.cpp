#include "urlpolicy.h"

#include "downloads/downloadsport.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/tabpanel.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "platform/webbrowser.h"
#include "protectionmodule.h"
#include "slots/tabslotsport.h"

#include <QUrl>
#include <QtEndian>

namespace {

struct Row
{
    quint32 action;
    quint32 cautious; // level 3
    quint32 jungle; // level 1
};

constexpr quint32 A = URLPOLICY_ALLOW;
constexpr quint32 Q = URLPOLICY_QUERY;
constexpr quint32 D = URLPOLICY_DISALLOW;

// Levels 3 and 1.
constexpr Row kTable[] = {
    // Active content, scripts, sub-frames, downloads and documents: allowed only when Cautious.
    { 0x1001, A, D }, // DOWNLOAD_SIGNED_ACTIVEX
    { 0x1200, A, D }, // ACTIVEX_RUN
    { 0x1202, A, D }, // ACTIVEX_OVERRIDE_DATA_SAFETY
    { 0x1204, A, D }, // ACTIVEX_CONFIRM_NOOBJECTSAFETY
    { 0x1208, A, D }, // ACTIVEX_OVERRIDE_OPTIN
    { 0x1400, A, D }, // SCRIPT_RUN
    { 0x1401, A, D }, // SCRIPT_OVERRIDE_SAFETY
    { 0x1405, A, D }, // SCRIPT_SAFE_ACTIVEX
    { 0x1407, A, D }, // SCRIPT_PASTE
    { 0x1605, A, D }, // HTML_JAVA_RUN
    { 0x1607, A, D }, // HTML_SUBFRAME_NAVIGATE
    { 0x1609, A, D }, // HTML_MIXED_CONTENT
    { 0x160A, A, D }, // HTML_INCLUDE_FILE_PATH
    { 0x1803, A, D }, // SHELL_FILE_DOWNLOAD
    { 0x1808, A, D }, // SHELL_EXECUTE_LOWRISK
    { 0x1809, A, D }, // SHELL_POPUPMGR
    { 0x1A04, A, D }, // CLIENT_CERT_PROMPT
    { 0x2000, A, D }, // BEHAVIOR_RUN
    { 0x2001, A, D },
    { 0x2004, A, D },
    { 0x2100, A, D }, // FEATURE_MIME_SNIFFING
    { 0x2106, A, D }, // FEATURE_DATA_BINDING
    { 0x2200, A, D }, // AUTOMATIC_DOWNLOAD_UI
    { 0x2201, A, D }, // AUTOMATIC_ACTIVEX_UI
    { 0x2400, A, D }, // WINDOWS_BROWSER_APPLICATIONS
    { 0x2401, A, D }, // XPS_DOCUMENTS
    { 0x2402, A, D }, // LOOSE_XAML
    { 0x2600, A, D }, // WINFX_SETUP
    // Never allowed (see kNeverAllowed).
    { 0x1004, D, D }, // DOWNLOAD_UNSIGNED_ACTIVEX
    { 0x1201, D, D }, // ACTIVEX_OVERRIDE_OBJECT_SAFETY
    { 0x1203, D, D }, // ACTIVEX_OVERRIDE_SCRIPT_SAFETY
    { 0x1206, D, D }, // ACTIVEX_NO_WEBOC_SCRIPT
    { 0x1209, D, D }, // ACTIVEX_SCRIPTLET_RUN
    { 0x1406, D, D }, // CROSS_DOMAIN_DATA
    { 0x1805, D, D }, // SHELL_WEBVIEW_VERB
    { 0x1806, D, D }, // SHELL_SHELLEXECUTE
    // Allowed at both levels.
    { 0x1408, A, A }, // ALLOW_XDOMAIN_SUBFRAME_RESIZE
    { 0x1601, A, A }, // HTML_SUBMIT_FORMS
    { 0x1602, A, A }, // HTML_SUBMIT_FORMS_FROM
    { 0x1603, A, A }, // HTML_SUBMIT_FORMS_TO
    { 0x1606, A, A }, // HTML_USERDATA_SAVE
    { 0x1608, A, A }, // HTML_META_REFRESH
    { 0x1802, A, A }, // SHELL_MOVE_OR_COPY
    { 0x180A, A, A }, // SHELL_RTF_OBJECTS_LOAD
    { 0x180B, A, A }, // SHELL_ENHANCED_DRAGDROP_SECURITY
    { 0x1A03, A, A }, // COOKIES_SESSION
    { 0x1A06, A, A }, // COOKIES_SESSION_THIRD_PARTY
    { 0x2103, A, A }, // FEATURE_SCRIPT_STATUS_BAR
    // Fonts and cookies: the user is asked when Jungle-safe.
    { 0x1604, A, Q }, // HTML_FONT_DOWNLOAD
    { 0x1A02, A, Q }, // COOKIES
    { 0x1A05, A, Q }, // COOKIES_THIRD_PARTY
    { 0x1A10, A, Q }, // COOKIES_ENABLED
    { 0x1800, Q, D }, // SHELL_INSTALL_DTITEMS
    { 0x1804, Q, D }, // SHELL_VERB
    // Policies of their own kind.
    { 0x1402, URLPOLICY_JAVA_HIGH, URLPOLICY_JAVA_PROHIBIT }, // SCRIPT_JAVA_USE
    { 0x1C00, URLPOLICY_JAVA_HIGH, URLPOLICY_JAVA_PROHIBIT }, // JAVA_PERMISSIONS
    { 0x1A00, URLPOLICY_CREDENTIALS_CONDITIONAL_PROMPT, URLPOLICY_CREDENTIALS_MUST_PROMPT }, // CREDENTIALS_USE
    { 0x1E05, URLPOLICY_CHANNEL_SOFTDIST_PRECACHE, URLPOLICY_CHANNEL_SOFTDIST_PROHIBIT }, // CHANNEL_SOFTDIST
    // Running moderate-risk files and entering a more trusted zone are not a page's to decide:
    // refused at both levels (whether the page came over https or ads are shown says nothing
    // about trusting it).
    { 0x1807, D, D }, // SHELL_EXECUTE_MODRISK
    { 0x2101, D, D }, // FEATURE_ZONE_ELEVATION
};

// Actions no level allows, Trusted-site included: they would let a page run or install code
// outside the page, override the safety of controls and scripts or read other domains' data.
constexpr quint32 kNeverAllowed[] = { 0x1004, 0x1201, 0x1203, 0x1206, 0x1209, 0x1406, 0x1805, 0x1806, 0x1807 };

const Row *find(quint32 action)
{
    for (const Row &row : kTable)
        if (row.action == action)
            return &row;
    return nullptr;
}

TUrlPolicyAnswer answer(quint32 policy)
{
    return { WebResult::Ok, policy };
}

} // namespace

int UrlActionTrustLevel(int trustLevel, int zoneTrustLevel)
{
    if (zoneTrustLevel == 5)
        return 5;
    if (zoneTrustLevel == 1)
        return 1;
    return trustLevel;
}

TUrlPolicyAnswer UrlActionPolicy(const TUrlPolicyFacts &facts, quint32 action)
{
    if (facts.closing || !facts.hasTab) {
        if (facts.startingUp && !facts.hasTab && !facts.closing &&
            (action == URLACTION_FEATURE_DATA_BINDING || action == URLACTION_INPRIVATE_BLOCKING))
            return answer(URLPOLICY_ALLOW);
        return answer(URLPOLICY_DISALLOW);
    }
    const int level = UrlActionTrustLevel(facts.trustLevel, facts.zoneTrustLevel);
    if (level == 5) {
        for (const quint32 never : kNeverAllowed)
            if (never == action)
                return answer(URLPOLICY_DISALLOW);
        if (action == URLACTION_JAVA_PERMISSIONS)
            return answer(URLPOLICY_JAVA_LOW);
        if (action == URLACTION_CHANNEL_SOFTDIST_PERMISSIONS)
            return answer(URLPOLICY_CHANNEL_SOFTDIST_AUTOINSTALL);
        return answer(URLPOLICY_ALLOW);
    }
    const Row *row = find(action);
    if (!row)
        return level == 3 ? TUrlPolicyAnswer {} : answer(URLPOLICY_DISALLOW);
    return answer(level == 3 ? row->cautious : row->jungle);
}

HRESULT WriteUrlPolicyAnswer(const TUrlPolicyAnswer &answer, quint8 *pPolicy, quint32 cbPolicy)
{
    if (answer.result != WebResult::Ok)
        return answer.result;
    if (!pPolicy || cbPolicy < 4)
        return WebResult::False;
    qToLittleEndian<quint32>(answer.policy, pPolicy);
    return WebResult::Ok;
}

// ---- the slots' security managers -------------------------------------------------------------

const QStringList &TProtectionModule::WebmailHostPrefixes()
{
    static const QStringList prefixes { QStringLiteral("MAIL.GOOGLE."), QStringLiteral("OUTLOOK.LIVE.COM"),
                                        QStringLiteral("MAIL.YAHOO.COM") };
    return prefixes;
}

bool TProtectionModule::IsWebmailHost(const QString &upperHost)
{
    for (const QString &prefix : WebmailHostPrefixes()) {
        if (!prefix.endsWith(QLatin1Char('.'))) {
            if (upperHost == prefix)
                return true;
            continue;
        }
        // "MAIL.GOOGLE." + a top-level domain of one or two labels ("COM", "CO.UK"), never a
        // host that merely begins with the name ("MAIL.GOOGLE.COM.EXAMPLE.NET").
        if (!upperHost.startsWith(prefix))
            continue;
        const QString rest = upperHost.mid(prefix.size());
        if (!rest.isEmpty() && rest.count(QLatin1Char('.')) <= 1 && !rest.startsWith(QLatin1Char('.')) &&
            !rest.endsWith(QLatin1Char('.')))
            return true;
    }
    return false;
}

HRESULT TProtectionModule::ProcessUrlActionPolicyForTab(const TTabPanel *tab, const QString &, quint32 action,
                                                        quint8 *pPolicy, quint32 cbPolicy)
{
    TUrlPolicyFacts facts;
    facts.closing = Run.bShuttingDown || Run.bDestroying;
    facts.hasTab = tab != nullptr;
    facts.startingUp = Run.bStartingUp;
    if (tab) {
        facts.trustLevel = tab->Tab().iTrustLevel;
        facts.zoneTrustLevel = tab->Tab().iZoneTrustLevel;
    }
    return WriteUrlPolicyAnswer(UrlActionPolicy(facts, action), pPolicy, cbPolicy);
}

HRESULT TProtectionModule::SecurityManagerProcessUrlAction(int slot, const QString &url, quint32 action,
                                                           quint8 *pPolicy, quint32 cbPolicy, quint32 *)
{
    try {
        const TTabPanel *tab = TabSlots ? TabSlots->GetTabPanelFromPanelNumFunc(slot) : nullptr;
        return ProcessUrlActionPolicyForTab(tab, url, action, pPolicy, cbPolicy);
    } catch (const std::exception &) {
        return WebResult::False;
    }
}

HRESULT TProtectionModule::EWBQueryService(int slot, const QUuid &rsid, const QUuid &iid, TServiceObject &obj)
{
    obj = TServiceObject();
    if (Run.bClosingAllTabs || Run.bShuttingDown || Run.bDestroying)
        return WebResult::NoInterface;
    try {
        const bool validSlot = TabSlots && slot >= 1 && slot <= 32;
        if (rsid == IID_IInternetSecurityManager || rsid == IID_IInternetSecurityManagerEx ||
            rsid == IID_IInternetSecurityManagerEx2) {
            if (iid != rsid || !validSlot || (Navigation && IsWebmailHost(Navigation->Slot[slot].sSlotTopDomain)))
                return WebResult::NoInterface;
            TSecurityManager *manager = TabSlots->Slot[slot].SecurityManager.get();
            if (!manager)
                return WebResult::NoInterface;
            obj.SecurityManager = manager;
            return WebResult::Ok;
        }
        if (rsid == IID_IDownloadManager && Downloads) {
            TEmbeddedWB *browser = validSlot ? TabSlots->Slot[slot].EWB : nullptr;
            obj.DownloadManager = Downloads->DownloadManagerFor(slot, browser);
            return obj.DownloadManager ? WebResult::Ok : WebResult::NoInterface;
        }
    } catch (const std::exception &) {
        obj = TServiceObject();
    }
    return WebResult::NoInterface;
}
