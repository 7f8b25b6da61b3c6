#pragma once

#include "platform/websecurity.h"

// The one policy behind every browser slot's security manager: the answer to a URL action for
// a tab, from the tab's trust level, the level its page's security zone implies and whether
// the program is closing. A pure table, so that it can be read and tested whole.
//
// Effective level: 5 when the page's zone level is 5 (trusted sites), 1 when it is 1
// (restricted sites, or a Jungle-safe tab on an ordinary page), else the tab's own level.
// Level 5 allows every action except those no level allows (running or installing code
// outside the page: unsigned ActiveX, overriding the safety of controls and scripts, reading
// data across domains, shell verbs and shell execution). Levels 3 and 1 follow their table;
// an action outside it is left to the platform at level 3 and refused at level 1.
struct TUrlPolicyFacts
{
    bool closing = false; // the window is hiding, closing or being destroyed
    bool hasTab = true; // the slot's tab button exists
    bool startingUp = false;
    int trustLevel = 3; // the tab's own level
    int zoneTrustLevel = 3; // the level its page's zone implies
};

struct TUrlPolicyAnswer
{
    HRESULT result = WebResult::DefaultAction; // Ok: `policy` holds the answer
    quint32 policy = 0;
};

// More URL actions and policies the table names.
constexpr quint32 URLACTION_ACTIVEX_OVERRIDE_OBJECT_SAFETY = 0x1201;
constexpr quint32 URLACTION_ACTIVEX_OVERRIDE_DATA_SAFETY = 0x1202;
constexpr quint32 URLACTION_ACTIVEX_OVERRIDE_SCRIPT_SAFETY = 0x1203;
constexpr quint32 URLACTION_ACTIVEX_NO_WEBOC_SCRIPT = 0x1206;
constexpr quint32 URLACTION_ACTIVEX_SCRIPTLET_RUN = 0x1209;
constexpr quint32 URLACTION_HTML_META_REFRESH = 0x1608;
constexpr quint32 URLACTION_SHELL_VERB = 0x1804;
constexpr quint32 URLACTION_SHELL_WEBVIEW_VERB = 0x1805;
constexpr quint32 URLACTION_SHELL_SHELLEXECUTE = 0x1806;
constexpr quint32 URLACTION_SHELL_EXECUTE_MODRISK = 0x1807;
constexpr quint32 URLACTION_CREDENTIALS_USE = 0x1A00;
constexpr quint32 URLACTION_CHANNEL_SOFTDIST_PERMISSIONS = 0x1E05;
constexpr quint32 URLACTION_FEATURE_ZONE_ELEVATION = 0x2101;
constexpr quint32 URLPOLICY_CREDENTIALS_MUST_PROMPT = 0x10000;
constexpr quint32 URLPOLICY_CREDENTIALS_CONDITIONAL_PROMPT = 0x20000;
constexpr quint32 URLPOLICY_CHANNEL_SOFTDIST_PROHIBIT = 0x10000;
constexpr quint32 URLPOLICY_CHANNEL_SOFTDIST_PRECACHE = 0x20000;
constexpr quint32 URLPOLICY_CHANNEL_SOFTDIST_AUTOINSTALL = 0x30000;

// The level the URL actions of a tab are answered for.
int UrlActionTrustLevel(int trustLevel, int zoneTrustLevel);
TUrlPolicyAnswer UrlActionPolicy(const TUrlPolicyFacts &facts, quint32 action);
// Writes an answer into a caller's policy buffer: Ok with the 32-bit policy written when the
// buffer holds 4 bytes, False (nothing written) when it is smaller; DefaultAction passes through.
HRESULT WriteUrlPolicyAnswer(const TUrlPolicyAnswer &answer, quint8 *pPolicy, quint32 cbPolicy);
