#pragma once

#include "webdocument.h"
#include "webpagefacts.h"
#include "webprint.h"
#include "websecurity.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWebEngineView>

#include <functional>
#include <memory>

// The window or frame an event concerns. The engine only tells the top document from a frame.
struct TWebDispatch
{
    bool topLevel = true;
};

// What the page's context menu was opened on.
struct TContextMenuInfo
{
    QPoint pos; // in the browser's coordinates
    QString linkUrl;
    QString linkText;
    QString mediaUrl;
    int mediaType = 0; // QWebEngineContextMenuRequest::MediaType
    QString selectedText;
    bool editable = false;
};

// Ready states of a document.
constexpr int READYSTATE_UNINITIALIZED = 0;
constexpr int READYSTATE_LOADING = 1;
constexpr int READYSTATE_LOADED = 2;
constexpr int READYSTATE_INTERACTIVE = 3;
constexpr int READYSTATE_COMPLETE = 4;

// Commands of OnCommandStateChange.
constexpr int CSC_UPDATECOMMANDS = -1;
constexpr int CSC_NAVIGATEFORWARD = 1;
constexpr int CSC_NAVIGATEBACK = 2;

// Flags of OnNewWindow3.
constexpr quint32 NWMF_UNLOADING = 0x1;
constexpr quint32 NWMF_USERINITED = 0x2;
constexpr quint32 NWMF_FIRST = 0x4;
constexpr quint32 NWMF_OVERRIDEKEY = 0x8;
constexpr quint32 NWMF_SHOWHELP = 0x10;
constexpr quint32 NWMF_HTMLDIALOG = 0x20;
constexpr quint32 NWMF_FROMDIALOGCHILD = 0x40;

// Values of OnSetSecureLockIcon.
constexpr int secureLockIconUnsecure = 0;
constexpr int secureLockIconMixed = 1;
constexpr int secureLockIconSecureUnknownBits = 2;
constexpr int secureLockIconSecure40Bit = 3;
constexpr int secureLockIconSecure56Bit = 4;
constexpr int secureLockIconSecureFortezza = 5;
constexpr int secureLockIconSecure128Bit = 6;

// Commands of ExecWB and their options.
constexpr int OLECMDID_SAVEAS = 4;
constexpr int OLECMDID_PRINT = 6;
constexpr int OLECMDID_PRINTPREVIEW = 7;
constexpr int OLECMDID_PAGESETUP = 8;
constexpr int OLECMDID_CUT = 11;
constexpr int OLECMDID_COPY = 12;
constexpr int OLECMDID_PASTE = 13;
constexpr int OLECMDID_SELECTALL = 17;
constexpr int OLECMDID_CLEARSELECTION = 18;
constexpr int OLECMDID_ZOOM = 19;
constexpr int OLECMDID_REFRESH = 22;
constexpr int OLECMDID_STOP = 23;
constexpr int OLECMDID_OPTICAL_ZOOM = 63;
constexpr int OLECMDEXECOPT_DODEFAULT = 0;
constexpr int OLECMDEXECOPT_PROMPTUSER = 1;
constexpr int OLECMDEXECOPT_DONTPROMPTUSER = 2;

// Kinds of the page's context menu (dwID of OnShowContextMenu).
constexpr quint32 CONTEXT_MENU_DEFAULT = 0;
constexpr quint32 CONTEXT_MENU_IMAGE = 1;
constexpr quint32 CONTEXT_MENU_CONTROL = 2;
constexpr quint32 CONTEXT_MENU_TEXTSELECT = 4;
constexpr quint32 CONTEXT_MENU_ANCHOR = 5;

// Message boxes of OnShowMessage: the style a script's box asks for, and the button pressed
// (the platform's MB_* and ID* values, kept apart from other message-box code).
namespace WebBox {
constexpr quint32 MB_OK = 0x0;
constexpr quint32 MB_OKCANCEL = 0x1;
constexpr quint32 MB_ICONQUESTION = 0x20;
constexpr quint32 MB_ICONEXCLAMATION = 0x30;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
} // namespace WebBox

// Kinds of navigation in the Flags of OnBeforeNavigate2.
constexpr int NAVKIND_LINK = 0;
constexpr int NAVKIND_TYPED = 1; // the program's own Navigate
constexpr int NAVKIND_FORM = 2;
constexpr int NAVKIND_BACKFORWARD = 3;
constexpr int NAVKIND_RELOAD = 4;
constexpr int NAVKIND_OTHER = 5; // scripts, frames loading their content, meta refresh

class TWebPage;
class TWebBridge;
class TWebDownload;
class QWebEngineDownloadRequest;
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;
class QWebEngineUrlRequestInfo;
class QPrinter;

// The web-browser control: one per browser slot, mini browser and thumbnail helper. It speaks
// the control's terms (Navigate, GoBack, LocationURL, ReadyState, ExecWB, the events below) on
// Qt WebEngine.
//
// A browser that has never loaded anything owns no engine page and no renderer: it answers a
// navigation to "about:blank" itself (location "about:blank", ready state complete, its events
// raised as for a real load) and makes its engine page on the first real navigation or when it
// is first shown.
//
// Arguments the engine cannot give, and what the events carry instead:
// - OnBeforeNavigate2: PostData and Headers are those of the program's own Navigate call; for a
//   page's own navigations (links, forms, scripts, frames) they are empty. TargetFrameName is
//   the one given to Navigate, else empty. Flags carries the kind of navigation (NAVKIND_*).
//   Server redirects raise no event (the policy is applied again to the new address).
// - pDisp of every event only tells the top document from a frame (TWebDispatch::topLevel).
// - OnNavigateComplete2 and OnDocumentComplete come for the top document only: once per page
//   load, after it committed and after it finished. Frames complete silently.
// - OnNavigateError: StatusCode is the HTTP status for HTTP errors, else the engine's
//   (negative) network error number; Frame is empty; Cancel is read but the engine's error
//   page has already been shown.
// - OnNewWindow3: dwFlags is NWMF_USERINITED | NWMF_FIRST for a window the user's action
//   opened, else 0, with NWMF_OVERRIDEKEY added for the new-tab gesture (middle button or
//   Ctrl+click on a link); bstrUrlContext is the opener's address. A key press is such an action
//   only where it activates the focused element (LastInputIsAKeyThatActivatesNothing): after any
//   other key press the flags are 0. OnNewWindow2 follows unless OnNewWindow3 cancelled. A
//   request nobody cancels or takes opens in a window of its own.
// - OnScriptError: ErrorCharacter and ErrorCode are "0"; ContinueScript FALSE turns scripts
//   off for the rest of that page, a moment later (the switch reaches the page by message; the
//   next navigation applies the policy again). ShowDialog is read; no box is ever shown.
// - OnSetSecureLockIcon: secureLockIconSecure128Bit for an https page, else
//   secureLockIconUnsecure; mixed content is not told apart.
// - OnShowMessage: comes for alert and confirm (prompt shows the platform's own input box).
// - OnStatusTextChange: the link under the pointer ("" when it leaves), "Waiting for <address>..."
//   when a load starts and "Done" when it ends; a script's window.status is not reported.
// - OnProgressChange: Progress in 1/100 percent of ProgressMax 10000; -1 when the load ended.
// - OnClientToHostWindow: raised on the browser that takes a page's new window, before the page
//   goes into it, with the content size the page asked for (window.open's width and height);
//   only when it asked for one. OnVisible(true) follows once the page is in the browser: the
//   new window may show.
// - OnWindowSetLeft/Top/Width/Height: the page's own moveTo/resizeTo (and the like), as the
//   page asked, the size that of its content.
// - OnGetExternal, OnShowDialog, OnShowUI, OnResizeBorder: never raised (nothing to ask).
class TEmbeddedWB : public QWebEngineView
{
    Q_OBJECT
public:
    explicit TEmbeddedWB(QWidget *parent = nullptr);
    ~TEmbeddedWB() override;

    // The browser that owns an engine page, or null.
    static TEmbeddedWB *fromPage(QWebEnginePage *page);

    // The first tab's browser, made as soon as the profile is open: its engine page is started
    // at once, so that the engine's page process comes up while the window is still being built
    // (an engine page starts its process only when first used, and the first page's load
    // otherwise waits for it). The first browser a tab asks for is this one.
    static void PrepareFirstBrowser();
    // The prepared browser, once; after that (or without one) a new browser.
    static TEmbeddedWB *TakePreparedBrowser();
    // The prepared browser while no tab has taken it, else null.
    static TEmbeddedWB *PreparedBrowser();
    // Deletes a prepared browser no tab took (before the profile goes).
    static void DiscardPreparedBrowser();

    // ---- events ------------------------------------------------------------------------------
    using TBeforeNavigate2Event = std::function<void(TEmbeddedWB *Sender, const TWebDispatch &pDisp, const QString &URL,
                                                     const QVariant &Flags, const QString &TargetFrameName,
                                                     const QByteArray &PostData, const QString &Headers, bool &Cancel)>;
    using TNavigateComplete2Event =
        std::function<void(TEmbeddedWB *Sender, const TWebDispatch &pDisp, const QString &URL)>;
    using TDocumentCompleteEvent = TNavigateComplete2Event;
    using TNewWindow2Event = std::function<void(TEmbeddedWB *Sender, TEmbeddedWB *&ppDisp, bool &Cancel)>;
    using TNewWindow3Event =
        std::function<void(TEmbeddedWB *Sender, TEmbeddedWB *&ppDisp, bool &Cancel, quint32 dwFlags,
                           const QString &bstrUrlContext, const QString &bstrUrl)>;
    using TTextChangeEvent = std::function<void(TEmbeddedWB *Sender, const QString &Text)>;
    using TProgressChangeEvent = std::function<void(TEmbeddedWB *Sender, int Progress, int ProgressMax)>;
    using TCommandStateChangeEvent = std::function<void(TEmbeddedWB *Sender, int Command, bool Enable)>;
    using TNotifyEvent = std::function<void(TEmbeddedWB *Sender)>;
    using TWindowClosingEvent = std::function<void(TEmbeddedWB *Sender, bool IsChildWindow, bool &Cancel)>;
    using TSetSecureLockIconEvent = std::function<void(TEmbeddedWB *Sender, int SecureLockIcon)>;
    using TNavigateErrorEvent = std::function<void(TEmbeddedWB *Sender, const TWebDispatch &pDisp, const QString &URL,
                                                   const QString &Frame, int StatusCode, bool &Cancel)>;
    using TShowMessageEvent =
        std::function<HRESULT(TEmbeddedWB *Sender, const QString &lpstrText, const QString &lpstrCaption,
                              quint32 dwType, const QString &lpstrHelpFile, quint32 dwHelpContext, int &plResult)>;
    using TScriptErrorEvent = std::function<void(
        TEmbeddedWB *Sender, const QString &ErrorLine, const QString &ErrorCharacter, const QString &ErrorCode,
        const QString &ErrorMessage, const QString &ErrorUrl, bool &ContinueScript, bool &ShowDialog)>;
    using TFileDownloadEvent =
        std::function<void(TEmbeddedWB *Sender, bool ActiveDocument, bool &Cancel, TWebDownload &Download)>;
    using TShowContextMenuEvent =
        std::function<HRESULT(TEmbeddedWB *Sender, quint32 dwID, const QPoint &ppt, const TContextMenuInfo &Info)>;
    using TEnableModelessEvent = std::function<HRESULT(TEmbeddedWB *Sender, bool fEnable)>;
    using TRefreshEvent = std::function<void(TEmbeddedWB *Sender, int CmdID, bool &Cancel)>;
    using TClientToHostWindowEvent = std::function<void(TEmbeddedWB *Sender, int &CX, int &CY)>;
    using TVisibleEvent = std::function<void(TEmbeddedWB *Sender, bool Visible)>;
    using TWindowSetEvent = std::function<void(TEmbeddedWB *Sender, int Value)>;
    // The page asks to take the whole screen (FullScreen true) or to leave it; Accept (false
    // unless set) lets the page's element fill the view.
    using TFullScreenEvent = std::function<void(TEmbeddedWB *Sender, bool FullScreen, bool &Accept)>;
    using TQueryServiceEvent =
        std::function<HRESULT(TEmbeddedWB *Sender, const QUuid &rsid, const QUuid &iid, TServiceObject &Obj)>;

    TBeforeNavigate2Event OnBeforeNavigate2;
    TNavigateComplete2Event OnNavigateComplete2;
    TDocumentCompleteEvent OnDocumentComplete;
    TNewWindow2Event OnNewWindow2;
    TNewWindow3Event OnNewWindow3;
    // A script's window.open that the engine refused at once (SetWindowsWithoutUserAction off, no
    // user action): the page's window.open gave it null and no new-window event follows. It comes
    // from the page's own script world, so a page can raise it at will: it only reports.
    std::function<void(TEmbeddedWB *Sender)> OnScriptWindowRefused;
    TTextChangeEvent OnTitleChange;
    TTextChangeEvent OnStatusTextChange;
    TProgressChangeEvent OnProgressChange;
    TCommandStateChangeEvent OnCommandStateChange;
    TNotifyEvent OnDownloadBegin;
    TNotifyEvent OnDownloadComplete;
    TWindowClosingEvent OnWindowClosing;
    TSetSecureLockIconEvent OnSetSecureLockIcon;
    TNavigateErrorEvent OnNavigateError;
    TShowMessageEvent OnShowMessage;
    TScriptErrorEvent OnScriptError;
    TFileDownloadEvent OnFileDownload;
    TShowContextMenuEvent OnShowContextMenu;
    TEnableModelessEvent OnEnableModeless;
    TRefreshEvent OnRefresh;
    TQueryServiceEvent OnQueryService;
    TClientToHostWindowEvent OnClientToHostWindow;
    TVisibleEvent OnVisible;
    TWindowSetEvent OnWindowSetLeft;
    TWindowSetEvent OnWindowSetTop;
    TWindowSetEvent OnWindowSetWidth;
    TWindowSetEvent OnWindowSetHeight;
    TFullScreenEvent OnFullScreen; // unbound: every full-screen request is refused

    // Clears every event handler: a retired browser then answers nothing to the program.
    void UnbindAllEvents();

    // ---- properties --------------------------------------------------------------------------
    int Tag = 0; // the slot number (x 1000 while retired)
    bool Silent = false; // no boxes of the platform's own (script messages, prompts, print)
    quint32 DownloadOptions = DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS;
    quint32 UserInterfaceOptions = 0; // recorded; the engine has no such switches
    bool RegisterAsBrowser = false; // recorded
    void SetRegisterAsDropTarget(bool on); // dropped links navigate the page
    bool RegisterAsDropTarget() const { return m_dropTarget; }
    // Whether the page's scripts may open windows without an action of the user (on load, on a
    // timer). Off, the engine refuses such a window.open at once: the page gets null, as from
    // any popup blocker, and OnScriptWindowRefused reports it. Windows the user's action opens
    // reach the new-window events either way. On by default.
    void SetWindowsWithoutUserAction(bool on);
    bool WindowsWithoutUserAction() const { return m_windowsWithoutUserAction; }
    // TRUE when the user's last input to the page was a key press that activates nothing the
    // user chose: anything but Enter on a link or Enter or Space on a button that the user can
    // see and that got the focus from the user's own click or Tab (the page tells at each key
    // press; one it did not tell of counts as such a key too). The engine takes every key press
    // for the user's action, so a page's window.open in its key handlers, or on a link its script
    // focused, would count as the user's request; after such a key it is none, for the flags of
    // OnNewWindow3 and for the popup decisions.
    bool LastInputIsAKeyThatActivatesNothing() const { return m_lastInput == TUserInput::Key && !m_keyActivates; }

    // ---- navigation --------------------------------------------------------------------------
    // Starts loading an address (a URL, a local path, "about:..."). Headers are lines
    // "Name: value" separated by CR LF; non-empty PostData makes it a POST. False when the
    // address is not usable.
    bool Navigate(const QString &URL, const QVariant &Flags = QVariant(), const QString &TargetFrameName = QString(),
                  const QByteArray &PostData = QByteArray(), const QString &Headers = QString());
    void Stop();
    void Refresh();
    bool GoBack(); // false when there is nothing to go back to
    bool GoForward();
    bool CanGoBack() const;
    bool CanGoForward() const;

    // The travel log: entries oldest first, the current one at TravelLogIndex().
    struct TTravelLogEntry
    {
        QString url;
        QString title;
    };
    QList<TTravelLogEntry> TravelLog() const;
    int TravelLogIndex() const;
    bool TravelTo(int offset); // relative to the current entry: -1 back, +1 forward
    void ClearTravelLog();

    QString LocationURL() const;
    QString LocationName() const;
    bool Busy() const { return m_busy; }
    // Nothing has been asked of this browser yet: no address sent, no page opened into it.
    bool NeverNavigated() const;
    int ReadyState() const { return m_readyState; }
    int SecureLockIcon() const { return m_secureLock; }
    TWebPolicy AppliedPolicy() const { return m_policy; }

    // ---- view and commands -------------------------------------------------------------------
    double ZoomFactor() const;
    void SetZoomFactor(double factor); // clamped to 0.25 .. 5.0
    int TextSize() const { return m_textSize; } // 0 smallest .. 4 largest, 2 medium
    void SetTextSize(int level);
    // The page's sound on or off (kept for the pages the browser loads later).
    void SetAudioMuted(bool muted);
    bool AudioMuted() const { return m_audioMuted; }
    // The control's command interface (OLECMDID_*); false when the command is not available.
    bool ExecWB(int cmdID, int cmdExecOpt, const QVariant &in = QVariant(), QVariant *out = nullptr);
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();
    void ClearSelection();
    QString SelectedText() const;
    // Saves the page (complete, with its files) to a path, or asks for one when empty.
    bool SaveAs(const QString &filePath = QString());
    // Fetches `url` through the engine (with the page's cookies and cache) into `filePath`: the
    // engine writes beside the target and the file replaces the target only once complete, so a
    // failed fetch keeps the file that was there. `done` gets whether the target now holds it.
    // FALSE (and no call of `done`) when the browser has no page or no staging place.
    bool DownloadToFile(const QUrl &url, const QString &filePath, std::function<void(bool)> done);
    // Prints the page on the browser's printer (the default printer, unless the print dialog or
    // page setup chose another), asking first with promptUser. QWebEngineView::printFinished
    // tells the end. Nothing happens while a print is under way.
    void Print(bool promptUser);
    // The printer the print commands use; page setup changes it.
    QPrinter *PrinterSettings() { return printer(); }
    // The print under way, or null. It outlives the browser: see TWebPrintJob.
    TWebPrintJob *PrintJob() const { return m_printJob; }
    void PrintPreview();
    // Prints the page at `url` without showing it: the print dialog of this browser's printer
    // first, then the page loads in a hidden browser of its own and prints on that printer.
    void PrintTarget(const QString &url);
    void PageSetup(); // not while a print is under way
    // The source of the page (or of `url`, a frame's document) in a window of its own.
    void ViewSource(const QString &url = QString());
    // The text encoding of the documents that name none of their own, and the control's encoding
    // menu: an encoding chosen there is set and the page reloads with it.
    QString TextEncoding() const;
    void SetTextEncoding(const QString &encoding);
    static const QList<QPair<QString, QString>> &TextEncodings(); // caption, encoding name
    void PopupEncodingMenu(const QPoint &globalPos);
    void SetFocusToDoc();
    // Finds text across the page and its frames and selects the next match.
    void FindText(const QString &text, bool backward, bool caseSensitive,
                  std::function<void(bool found, int matches)> done = {});

    // ---- document access ---------------------------------------------------------------------
    // The element under the pointer as the page last reported it (at once, no waiting).
    TPointerInfo ElementUnderPointer() const { return m_pointer; }
    // The element of the user's last click or key press in each document of the page as the page
    // last reported it (at once, no waiting), by frame path: "" the top document, "1" its second
    // frame, "1.0" that frame's first frame. A document that never reported is missing. Cleared
    // when a page load starts.
    QHash<QString, TUserActionReport> UserActionElements() const { return m_actions; }
    // The element at a point of the view, asked of the page.
    void ElementAtPoint(const QPoint &pos, std::function<void(const TPointerInfo &)> done);
    void RequestSnapshot(const TSnapshotOptions &options, std::function<void(const TDocSnapshot &)> done);
    // The requests to the page's probe not answered yet (their callers not told yet).
    int ProbeRequestsWaiting() const { return int(m_requests.size()); }
    // The ad blocker's facts of every element of one tag name ("SCRIPT", "OBJECT", "EMBED",
    // "IMG", "IFRAME") in every document of the page, frames of other origins too.
    void RequestAdFacts(const QString &tagName, std::function<void(const TAdFactsSnapshot &)> done);
    // Removes the elements named, each with its content, in whichever document holds them;
    // `done` gets how many were removed (-1: no answer).
    void RemoveElements(const QList<TElementRef> &refs, std::function<void(int)> done = {});
    // The page source as the engine has it, capped.
    void DocumentSource(int limit, std::function<void(const QString &)> done);
    // The facts of the page's document at `url` (the top document when empty) for its
    // properties; not found when no document of the page has that address or none answered.
    void ReadDocumentFacts(const QString &url, std::function<void(const TPageDocFacts &)> done);
    // The user's selection in the page as plain markup and text (see TSelectionMarkup).
    void ReadSelectionMarkup(std::function<void(const TSelectionMarkup &)> done);

    // Commands; `done` gets the number of documents or elements acted on (-1: no answer).
    using TCountCallback = std::function<void(int)>;
    void ScrollBy(int dx, int dy, bool allFrames = true, TCountCallback done = {});
    void ScrollToTop(bool allFrames = true, TCountCallback done = {});
    void ScrollToEnd(bool allFrames = true, TCountCallback done = {});
    void HighlightTerms(const QStringList &terms, const QStringList &colors, bool caseSensitive,
                        TCountCallback done = {});
    void ClearHighlights(TCountCallback done = {});
    enum class ElementAction { Hide, Show, Remove, Focus, ScrollIntoView };
    void ActOnElement(const TElementRef &ref, ElementAction action, TCountCallback done = {});
    void ActOnSelector(const QString &cssSelector, ElementAction action, bool allFrames, TCountCallback done = {});
    void ResizePicture(const TElementRef &ref, int width, int height, TCountCallback done = {});
    // Clears the window handlers onbeforeunload, onerror and onscroll of the page and its frames;
    // with `alsoUnload` onunload as well.
    void NeutralizePageHandlers(TCountCallback done = {}, bool alsoUnload = false);
    // Inserts markup the program built into the top document. Page text inside it must be
    // escaped first (WebDocument::escapeHtml): it becomes live markup of the page.
    enum class InsertAt { BodyStart, BodyEnd, Selection };
    void InsertMarkup(const QString &html, InsertAt where, TCountCallback done = {});

    // ---- editing the selection -----------------------------------------------------------------
    // The user's selection is that of the first document, in document order (the top one, then
    // its frames, also of other origins), whose selection holds more than blanks. These change
    // that document only and clear its selection. `done` gets 1 when the change was made, 0 when
    // nothing is selected, 2 when the document refused the change, -1 when the page did not
    // answer.
    // Runs one of the document's editing commands ("Bold", "BackColor", "FontSize", "Delete",
    // "Indent", "RemoveFormat", ...) with its value on the selection.
    void ExecCommandOnSelection(const QString &command, const QString &value, TCountCallback done = {});
    // Puts markup the program built before the selection, after it, or in its place; the page's
    // own nodes stay untouched beside it. Scripts in the markup never run; page or user text meant
    // as text must be escaped first (WebDocument::escapeHtml).
    enum class SelectionPlace { Before, After, Replace };
    void InsertMarkupAtSelection(const QString &html, SelectionPlace where, TCountCallback done = {});

    // ---- the text of the spell check -----------------------------------------------------------
    // The selection as above (frames of other origins too), else with `selectionOnly` FALSE the
    // focused text box (never a password box) or editable element of the first document that has
    // one. The place is kept in the page under `token` until WriteSpellCheckText puts the
    // corrected text there. `kind` is "selection", "value" (a text box) or "html" (editable
    // markup, read and written as markup); `found` FALSE when there is nothing to check or the
    // page did not answer.
    struct TSpellCheckText
    {
        bool found = false;
        QString kind;
        QString text;
    };
    void ReadSpellCheckText(const QString &token, bool selectionOnly,
                            std::function<void(const TSpellCheckText &)> done);
    void WriteSpellCheckText(const QString &token, const QString &text, TCountCallback done = {});

    // ---- find and highlight of the search box -------------------------------------------------
    // Before a highlight run: whether the top document has a body, and for a frameset its rows,
    // cols and markup ("body", "frameset", "rows", "cols", "outer"); a page without frames gets a
    // little room at its end. An empty object: no answer.
    void PrepareHighlight(std::function<void(const QJsonObject &)> done);
    // Highlights the visible occurrences of `term` in every document of the page in `color`, an
    // anchor "CorvalTextTag_" + stamp before the first one unless `anchored` (one was made
    // already); `done` gets the count (-1: no answer) and whether the anchor now exists.
    void MarkTerm(const QString &term, const QString &color, const QString &stamp, bool anchored,
                  std::function<void(int count, bool anchored)> done);
    // Inserts the summary markup the program built (page and user texts escaped) at the start of
    // the body of one document: the top document (`anyDocument`), else on a frameset page the
    // first frame document (`firstFrame`) or the frame whose upper-cased address holds `target`;
    // `rowsStarStar` makes the frameset's rows "*, *". `done` gets 1 when it was inserted.
    void InsertHighlightSummary(const QString &html, bool anyDocument, bool firstFrame, const QString &target,
                                bool rowsStarStar, TCountCallback done = {});
    // The next visible match of `text` in the page, from the document `startKey` on (the one of
    // the last match; empty: the top document), after its last match when `cont`. The match is
    // selected, scrolled to the top of its window and marked with red lines for a moment.
    struct TFindAnswer
    {
        bool answered = false;
        bool found = false;
        bool startSeen = false; // the document `startKey` still exists
        QString key; // the document of the match
        QString url;
    };
    void FindNextMatch(const QString &text, bool cont, const QString &startKey, bool byShortcut,
                       std::function<void(const TFindAnswer &)> done);

    // ---- blocking ----------------------------------------------------------------------------
    // Decides for every request of this browser's page: true blocks it.
    struct TWebRequest
    {
        QUrl url;
        QUrl firstPartyUrl;
        int resourceType = 0; // QWebEngineUrlRequestInfo::ResourceType
        QByteArray method;
    };
    std::function<bool(const TWebRequest &)> RequestBlocker;
    // Called on the main thread each time the policy of a top-level navigation is made (once per
    // navigation and per server redirect), before the new page makes any request: the place to
    // prepare what RequestBlocker decides by.
    std::function<void(TEmbeddedWB *, const QUrl &)> OnRequestBlockerPrepare;
    // True when a page's policy refuses one of its requests: frames of other hosts, scripts,
    // pictures, fonts, form submissions and plain-http files of an https page, as the policy
    // says (resource and navigation types of QWebEngineUrlRequestInfo).
    static bool PolicyRefusesRequest(const TWebPolicy &policy, const QUrl &url, const QUrl &pageUrl, int resourceType,
                                     int navigationType);

    // ---- for the engine glue ------------------------------------------------------------------
    bool HasEnginePage() const { return m_page != nullptr; }
    TWebPage *enginePage() const { return m_page; }
    void handleEngineDownload(QWebEngineDownloadRequest *request);
    bool pageAcceptNavigation(const QUrl &url, int type, bool isMainFrame);
    void pageAlert(const QString &text);
    bool pageConfirm(const QString &text);
    bool pagePrompt(const QString &text, const QString &defaultValue, QString *result);
    void pageConsoleMessage(int level, const QString &message, int line, const QString &source);
    bool pageRefreshAction();
    void bridgeHover(const QString &json);
    void bridgeUserAction(const QString &json);
    void bridgeReply(int id, const QString &json);
    void bridgeReadyState(const QString &state, const QString &url);
    void bridgeWindowRefused();
    void bridgeKeyPress(bool activates);
    // Per request of the page: the blocker's verdict, and our own navigation's headers.
    void interceptRequest(QWebEngineUrlRequestInfo &info);

Q_SIGNALS:
    // The page reported a new element under the pointer.
    void pointerInfoChanged();
    // A page save of SaveAs ended: `ok` when `path` now holds the saved page; otherwise the
    // file that was there is unchanged.
    void pageSaved(const QString &path, bool ok);

protected:
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // The engine's input widget (the view's focus proxy) is a child the engine adds: the user's
    // key presses and mouse presses are watched there, before the page gets them.
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TOwnNavigation
    {
        QUrl url;
        QVariant flags;
        QString target;
        QByteArray postData;
        QString headers;
        QList<QPair<QByteArray, QByteArray>> headerList;
    };

    bool m_audioMuted = false;
    TWebPage *ensurePage();
    void replacePage();
    void connectPage();
    void startOwnNavigation(const TOwnNavigation &nav);
    void answerItself(const TOwnNavigation &nav);
    void applyPolicy(const QUrl &url);
    TWebPolicy evaluatePolicy(const QString &url);
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onUrlChanged(const QUrl &url);
    void onNewWindowRequested(QWebEngineNewWindowRequest &request);
    void adoptNewWindow(QWebEngineNewWindowRequest &request);
    void fireNavigateComplete(const QString &url);
    void dropLeadingBlankHistory();
    void updateCommandState(bool always);
    void updateSecureLock(const QUrl &url);
    void setStatus(const QString &text);
    void probeRequest(const QString &op, const QJsonObject &args, std::function<void(const QJsonValue &)> done,
                      int waitMs = 1500);
    void probeCount(const QString &op, const QJsonObject &args, TCountCallback done);
    HRESULT enableModeless(bool enable);
    TSecurityManager *querySecurityManager();
    QPrinter *printer();
    TWebPrintJob *startPrint(QPrinter *borrowed);
    // Whether printing can be done: false, after telling the user why, when its module is missing.
    bool printingAvailable();

    TWebPage *m_page = nullptr;
    TWebBridge *m_bridge = nullptr;
    QString m_secret;
    bool m_busy = false;
    int m_readyState = 0;
    QString m_location; // the display address; "about:blank" of a browser without page
    bool m_commitPending = false; // a load started and has not yet been reported as committed
    // A title that arrived before its page was reported: handed on right after the report, so
    // the title change of a page always follows its navigate-complete.
    bool m_titlePending = false;
    QString m_pendingTitle;
    void deliverTitle(const QString &title);
    void deliverPendingTitle();
    // The page's history as a load began: its current entry changes when the new document
    // arrives, which tells a new page's title from the one of the page being left.
    struct THistoryMark
    {
        int count = 0;
        int index = -1;
        QUrl url;
        bool operator==(const THistoryMark &) const = default;
    };
    THistoryMark m_historyAtLoadStart;
    THistoryMark historyMark() const;
    void markLoadStart();
    bool loadArrivedInHistory() const;
    bool m_expectLoad = false; // a load was asked for and has not yet started
    bool m_certificateError = false;
    QUrl m_lastMainNavigation;
    bool m_lastMainNavigationFormAnswer = false; // it submitted a form or posted data
    // A download of `url` answers the last top-level navigation, which submitted a form.
    bool activeFormAnswer(const QUrl &url) const;
    QUrl m_loadUrl; // the address of the load under way, as the engine last named it
    QUrl m_ownHeadersUrl; // the request that gets the headers of our own navigation
    QList<QPair<QByteArray, QByteArray>> m_ownHeaders;
    double m_zoom = 1.0;
    int m_lastBack = -1;
    int m_lastForward = -1;
    int m_secureLock = 0;
    int m_textSize = 2;
    bool m_dropTarget = false;
    bool m_windowsWithoutUserAction = true;
    enum class TUserInput { None, Pointer, Key };
    TUserInput m_lastInput = TUserInput::None; // the user's last input to the page
    bool m_keyActivates = false; // that key press, as the page told of it
    int m_callbackDepth = 0;
    // Counts the page navigations asked for; a navigation that waits for the event loop is
    // dropped when a later one was asked for meanwhile, as a browser drops a superseded load.
    quint64 m_navigateSerial = 0;
    QList<TOwnNavigation> m_ownNavigations; // started by Navigate, not yet seen by the engine
    TWebPolicy m_policy;
    TPointerInfo m_pointer;
    QHash<QString, TUserActionReport> m_actions;
    int m_nextRequest = 1;
    QHash<int, std::function<void(const QJsonValue &)>> m_requests;
    std::shared_ptr<QPrinter> m_printer; // shared with a print under way
    QPointer<TWebPrintJob> m_printJob;
    QHash<QString, QString> m_pendingSaves; // staged path -> the file the user chose
    // Fetches of DownloadToFile not yet seen by the engine, by their address.
    struct TPendingFetch
    {
        QUrl url;
        QString staged;
        QString target;
        std::function<void(bool)> done;
    };
    QList<TPendingFetch> m_pendingFetches;
};
