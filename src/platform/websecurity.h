#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <QtGlobal>

#include <functional>

// The security side of the web-browser control: result codes, URL actions and their policies,
// download-control flags, the service identifiers a browser asks its host for, and the security
// manager component that answers URL actions for one browser.
//
// Before each top-level navigation a browser asks its host (OnQueryService) for a security
// manager and asks that manager about the actions the engine can carry out:
//   URLACTION_SCRIPT_RUN           -> scripts of the page (and its script files are not fetched)
//   URLACTION_ACTIVEX_RUN          -> the engine's plug-ins (the PDF viewer); its answer is also
//                                     recorded as the ActiveX answer, there being no ActiveX
//   URLACTION_SHELL_POPUPMGR       -> recorded: "allow" means a pop-up manager is in use, and the
//                                     new-window events are that manager, so the engine lets
//                                     every request through to them
//   URLACTION_SHELL_FILE_DOWNLOAD  -> engine downloads of the page; refused ones are cancelled
//   URLACTION_SCRIPT_PASTE         -> scripts may write the clipboard (reading it stays the
//                                     user's own paste)
//   URLACTION_HTML_SUBFRAME_NAVIGATE -> frames of other hosts than the page's; refused ones are
//                                     not loaded
//   URLACTION_HTML_SUBMIT_FORMS    -> form submissions of the page and its frames
//   URLACTION_HTML_FONT_DOWNLOAD   -> web fonts
//   URLACTION_HTML_MIXED_CONTENT   -> plain-http files of an https page
//   URLACTION_CROSS_DOMAIN_DATA    -> local pages reading remote addresses
//   URLACTION_JAVA_PERMISSIONS     -> recorded only (no Java)
// Pictures follow the download-control flag DLCTL_DLIMAGES, as they do on the platform; the
// flags DLCTL_NO_SCRIPTS and DLCTL_NO_RUNACTIVEXCTLS switch scripts and plug-ins off whatever
// the manager says. A browser without a manager, or an answer left to the platform
// (INET_E_DEFAULT_ACTION), gets the engine's own defaults, which no answer loosens. A "query"
// answer counts as refused (nobody can be asked in the middle of a load), except for
// downloads, where OnFileDownload is that question. Pages never get the camera, microphone,
// location, notifications or the pointer lock: no URL action grants device access.
// The answers apply to the document that the navigation loads; frames share their page's.

using HRESULT = qint32;

namespace WebResult {
constexpr HRESULT Ok = 0; // S_OK
constexpr HRESULT False = 1; // S_FALSE
constexpr HRESULT NoInterface = static_cast<HRESULT>(0x80004002); // E_NOINTERFACE
constexpr HRESULT Pointer = static_cast<HRESULT>(0x80004003); // E_POINTER
constexpr HRESULT Fail = static_cast<HRESULT>(0x80004005); // E_FAIL
constexpr HRESULT InvalidArg = static_cast<HRESULT>(0x80070057); // E_INVALIDARG
constexpr HRESULT DefaultAction = static_cast<HRESULT>(0x800C0011); // INET_E_DEFAULT_ACTION
} // namespace WebResult

// URL actions (the platform's URLACTION_* numbers).
constexpr quint32 URLACTION_DOWNLOAD_SIGNED_ACTIVEX = 0x1001;
constexpr quint32 URLACTION_DOWNLOAD_UNSIGNED_ACTIVEX = 0x1004;
constexpr quint32 URLACTION_ACTIVEX_RUN = 0x1200;
constexpr quint32 URLACTION_SCRIPT_RUN = 0x1400;
constexpr quint32 URLACTION_SCRIPT_JAVA_USE = 0x1402;
constexpr quint32 URLACTION_CROSS_DOMAIN_DATA = 0x1406;
constexpr quint32 URLACTION_SCRIPT_PASTE = 0x1407;
constexpr quint32 URLACTION_HTML_SUBMIT_FORMS = 0x1601;
constexpr quint32 URLACTION_HTML_FONT_DOWNLOAD = 0x1604;
constexpr quint32 URLACTION_HTML_JAVA_RUN = 0x1605;
constexpr quint32 URLACTION_HTML_SUBFRAME_NAVIGATE = 0x1607;
constexpr quint32 URLACTION_HTML_MIXED_CONTENT = 0x1609;
constexpr quint32 URLACTION_SHELL_FILE_DOWNLOAD = 0x1803;
constexpr quint32 URLACTION_SHELL_POPUPMGR = 0x1809;
constexpr quint32 URLACTION_COOKIES = 0x1A02;
constexpr quint32 URLACTION_JAVA_PERMISSIONS = 0x1C00;
constexpr quint32 URLACTION_FEATURE_DATA_BINDING = 0x2106;
constexpr quint32 URLACTION_INPRIVATE_BLOCKING = 0x2700;

// URL policies (URLPOLICY_*).
constexpr quint32 URLPOLICY_ALLOW = 0x00;
constexpr quint32 URLPOLICY_QUERY = 0x01;
constexpr quint32 URLPOLICY_DISALLOW = 0x03;
constexpr quint32 URLPOLICY_JAVA_PROHIBIT = 0x00000;
constexpr quint32 URLPOLICY_JAVA_HIGH = 0x10000;
constexpr quint32 URLPOLICY_JAVA_MEDIUM = 0x20000;
constexpr quint32 URLPOLICY_JAVA_LOW = 0x30000;

// Download-control flags of a browser (DLCTL_*).
constexpr quint32 DLCTL_DLIMAGES = 0x00000010;
constexpr quint32 DLCTL_VIDEOS = 0x00000020;
constexpr quint32 DLCTL_BGSOUNDS = 0x00000040;
constexpr quint32 DLCTL_NO_SCRIPTS = 0x00000080;
constexpr quint32 DLCTL_NO_JAVA = 0x00000100;
constexpr quint32 DLCTL_NO_RUNACTIVEXCTLS = 0x00000200;
constexpr quint32 DLCTL_NO_DLACTIVEXCTLS = 0x00000400;
constexpr quint32 DLCTL_SILENT = 0x40000000;

// User-interface flag of a browser: scripts of an inactive document stay off.
constexpr quint32 DOCHOSTUIFLAG_DISABLE_SCRIPT_INACTIVE = 0x00000010;

// Services a browser asks its host for.
inline const QUuid IID_IInternetSecurityManager { "{79EAC9EE-BAF9-11CE-8C82-00AA004BA90B}" };
inline const QUuid IID_IInternetSecurityManagerEx { "{F164EDF1-CC7C-4F0D-9A94-34222625C393}" };
inline const QUuid IID_IInternetSecurityManagerEx2 { "{F1E50292-A795-4117-8E09-2B560A72AC60}" };
inline const QUuid IID_IDownloadManager { "{988934A4-064B-11D3-BB80-00104B35E7F9}" };

class TSecurityManager;
class TWebDownload;
class TEmbeddedWB;

// A host's download manager: a browser hands it each engine download that its OnFileDownload
// handler did not cancel. The manager accepts the download (TWebDownload::accept), cancels it,
// or fetches the address itself and cancels the engine's copy.
class IDownloadManager
{
public:
    virtual ~IDownloadManager() = default;
    virtual HRESULT Download(TEmbeddedWB *Sender, TWebDownload &download) = 0;
};

// What a service query hands back: the object for the asked service, or nothing.
struct TServiceObject
{
    TSecurityManager *SecurityManager = nullptr;
    IDownloadManager *DownloadManager = nullptr;
};

// The security manager of one browser. The host binds its handlers; the browser asks
// QueryUrlAction. The three events of the platform's manager are kept: a newer engine calls the
// Ex2 handler when one is bound, then Ex, then the plain one; with no handler bound the
// UrlPolicy options answer.
class TSecurityManager
{
public:
    // pPolicy receives the policy (4 bytes, little-endian); cbPolicy is its size. pdwOutFlags is
    // null for the plain event.
    using TProcessUrlActionEvent = std::function<HRESULT(
        TSecurityManager *Sender, const QString &pwszUrl, quint32 dwAction, quint8 *pPolicy, quint32 cbPolicy,
        const quint8 *pContext, quint32 cbContext, quint32 dwFlags, quint32 dwReserved, quint32 *pdwOutFlags)>;

    // The options the component answers with when no handler is bound.
    struct TUrlPolicyOptions
    {
        quint32 ActiveX = URLPOLICY_DISALLOW;
        quint32 CrossDomainData = URLPOLICY_DISALLOW;
        quint32 JavaPermissions = URLPOLICY_JAVA_PROHIBIT;
        quint32 Scripts = URLPOLICY_DISALLOW;
        quint32 SubmitForms = URLPOLICY_DISALLOW;
    };

    explicit TSecurityManager(const QString &name = QString())
        : Name(name)
    { }

    QString Name;
    TUrlPolicyOptions UrlPolicy;
    TProcessUrlActionEvent OnProcessUrlAction;
    TProcessUrlActionEvent OnProcessUrlActionEx;
    TProcessUrlActionEvent OnProcessUrlActionEx2;
    void *Data = nullptr; // free for the host (e.g. its slot)

    // Asks the bound handler (or the options) about one action. Returns Ok with `policy` set,
    // DefaultAction when the platform is to decide, or another code on failure.
    HRESULT QueryUrlAction(const QString &url, quint32 action, quint32 &policy);
};

// The answers a browser applied to a page, kept for the host to read.
struct TWebPolicy
{
    bool hasManager = false; // a security manager was handed out for the page
    bool scripts = true;
    bool plugins = true;
    bool images = true;
    bool downloads = true;
    quint32 popupPolicy = URLPOLICY_ALLOW; // URLACTION_SHELL_POPUPMGR
    quint32 activeXPolicy = URLPOLICY_ALLOW; // URLACTION_ACTIVEX_RUN
    quint32 javaPolicy = URLPOLICY_JAVA_HIGH; // URLACTION_JAVA_PERMISSIONS
    bool clipboard = true; // scripts may write the clipboard
    bool foreignFrames = true; // frames of other hosts load
    bool forms = true; // forms may be submitted
    bool fonts = true; // web fonts load
    bool mixedContent = true; // plain-http files of an https page load (where the engine lets them)
    bool localReadsRemote = false; // a local page may read remote addresses
    QString url; // the address the answers were asked for
};
