/*
 * Turns a web engine view into a browser control that reports to its host through event callbacks.
 * An address given to Navigate passes through pageAcceptNavigation, where the host may cancel and
 * the site's policy is applied, then through the loading signals, which raise the begin, arrival
 * and completion events in that order. The engine page is created late, so members hold the
 * settings until then. Work inside documents goes out as numbered requests to a script in the
 * page, and the bridge methods bring the answers back. Handlers may delete the browser, hence the
 * guarded pointers around callbacks.
 */
#include "webbrowser.h"

#include "blankpage.h"
#include "filedialogs.h"
#include "looptrace.h"
#include "modalseam.h"
#include "pagesave.h"
#include "shellfolders.h"
#include "system.h"
#include "webdownload.h"
#include "webengineenv.h"
#include "webpage.h"
#include "webprofile.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFindTextResult>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

#include <utility>

namespace {

const QString kScriptBoxCaption = QStringLiteral("Message from webpage");
// The scale of OnProgressChange: the engine's 37 percent is reported as 3700 of 10000. The end of
// a load is reported as -1 on the same scale.
constexpr int kProgressMax = 10000;
constexpr int kEngineReloadId = 6041;
constexpr int kEngineHardReloadId = 6042;
// Default font sizes (pixels) of the five text sizes, smallest to largest.
constexpr int kTextSizes[5] = { 11, 13, 16, 19, 23 };
// Shares its index with kTextSizes, so both tables must keep the same length and order: level 2
// gives 16 pixels for normal text and 13 for fixed-width text. SetTextSize keeps the index within
// 0 to 4.
constexpr int kFixedTextSizes[5] = { 9, 11, 13, 16, 19 };

// Joins four 32-bit numbers from the system's generator into 32 hex digits. The padding keeps the
// length fixed: 0x1f becomes "0000001f", where the bare number would add two digits.
QString randomSecret()
{
    QString s;
    for (int i = 0; i < 4; ++i)
        s += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, QLatin1Char('0'));
    return s;
}

// Maps the engine's navigation type to the number handed to OnBeforeNavigate2. Redirects would
// fall under the default, but pageAcceptNavigation returns before it asks for them.
int navigationKind(int type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return NAVKIND_LINK;
    case QWebEnginePage::NavigationTypeTyped:
        return NAVKIND_TYPED;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return NAVKIND_FORM;
    case QWebEnginePage::NavigationTypeBackForward:
        return NAVKIND_BACKFORWARD;
    case QWebEnginePage::NavigationTypeReload:
        return NAVKIND_RELOAD;
    default:
        return NAVKIND_OTHER;
    }
}

// Counts how deep the engine's callbacks are nested, so that handlers calling back into the
// browser (Navigate from a before-navigate handler) are carried out after the callback.
struct CallbackScope
{
    // Scopes may nest, since a handler can cause another callback; the depth is back at 0 when the
    // outermost one ends. Navigate and Stop look at the depth and put their work off while it is
    // above 0.
    explicit CallbackScope(int &depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~CallbackScope() { --m_depth; }
    int &m_depth;
};

ModalAnswer answerWith(int result)
{
    ModalAnswer a;
    a.result = result;
    return a;
}

// The box of a page's script shows the page's text as written, never as markup.
QMessageBox::StandardButton pageMessageBox(QWidget *owner, QMessageBox::Icon icon, const QString &text,
                                           QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, kScriptBoxCaption, text, buttons, owner);
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Wraps the text in brackets so that a bare value such as 5 or null is a whole JSON document: "5"
// is parsed as "[5]" and gives 5. Broken text gives a null value, which the callers treat as no
// answer.
QJsonValue parseJsonValue(const QString &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + json.toUtf8() + QByteArray("]"));
    return doc.isArray() ? doc.array().at(0) : QJsonValue();
}

} // namespace

// Starts no engine page: that waits for ensurePage, called on the first show or the first real
// navigation. The secret is made here because ensurePage passes it to each page this browser
// creates.
TEmbeddedWB::TEmbeddedWB(QWidget *parent)
    : QWebEngineView(parent)
    , m_secret(randomSecret())
{
    LoopTrace::Start();
}

// Probe requests that are still open are dropped without a call, so their callbacks never run
// after the browser is gone. replacePage, where the browser lives on, answers them with a null
// value instead.
TEmbeddedWB::~TEmbeddedWB()
{
    // The page is the view's child; the view lets go of it and deletes it, unless a print
    // still needs it (the print keeps it until the engine made the PDF). A print that shares
    // the browser's printer goes on; the print preview's ends here.
    m_requests.clear();
    // Cut before the members go, so that no late signal of the page reaches a half-destroyed
    // browser. The print job below is disconnected for the same reason.
    if (m_page)
        m_page->disconnect(this);
    if (m_printJob) {
        m_printJob->disconnect(this);
        m_printJob->KeepPage(m_page);
        m_printJob->BrowserGone();
    }
}

namespace {
// Holds the one browser made ahead of need. A QPointer, so it turns null by itself when the widget
// is deleted by someone else.
QPointer<TEmbeddedWB> g_preparedBrowser;
}

// Makes the engine's first start happen before the user asks for a page. A second call while a
// prepared browser is waiting does nothing. The page is not marked used, so the browser can still
// adopt a new window without replacePage.
void TEmbeddedWB::PrepareFirstBrowser()
{
    if (g_preparedBrowser)
        return;
    auto *wb = new TEmbeddedWB();
    wb->ensurePage();
    // A script in the page's empty first document: the engine page starts, and its page process
    // with it. The page stays unused: the first navigation is still the tab's own.
    wb->m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld);
    g_preparedBrowser = wb;
}

// The caller becomes the owner of the browser, which has no parent either way. The global pointer
// is emptied in the same step, so two callers can't get the same browser: the second one gets a
// new one.
TEmbeddedWB *TEmbeddedWB::TakePreparedBrowser()
{
    if (g_preparedBrowser)
        return std::exchange(g_preparedBrowser, nullptr).data();
    return new TEmbeddedWB();
}

TEmbeddedWB *TEmbeddedWB::PreparedBrowser()
{
    return g_preparedBrowser.data();
}

// The pointer is emptied before the delete runs, so code reached from the destructor finds no
// prepared browser. With none waiting this deletes null, which does nothing.
void TEmbeddedWB::DiscardPreparedBrowser()
{
    delete std::exchange(g_preparedBrowser, nullptr).data();
}

// Null for a null page and for a page of any other class, because qobject_cast answers null for
// both.
TEmbeddedWB *TEmbeddedWB::fromPage(QWebEnginePage *page)
{
    auto *p = qobject_cast<TWebPage *>(page);
    return p ? p->browser() : nullptr;
}

// For a host that goes away before the browser does: the places that fire an event test it for
// null first, so an unbound event is simply skipped. A new event member needs its own line here,
// or it would go on calling into the old host.
void TEmbeddedWB::UnbindAllEvents()
{
    OnBeforeNavigate2 = nullptr;
    OnRequestBlockerPrepare = nullptr;
    OnNavigateComplete2 = nullptr;
    OnDocumentComplete = nullptr;
    OnNewWindow2 = nullptr;
    OnNewWindow3 = nullptr;
    OnScriptWindowRefused = nullptr;
    OnTitleChange = nullptr;
    OnStatusTextChange = nullptr;
    OnProgressChange = nullptr;
    OnCommandStateChange = nullptr;
    OnDownloadBegin = nullptr;
    OnDownloadComplete = nullptr;
    OnWindowClosing = nullptr;
    OnSetSecureLockIcon = nullptr;
    OnNavigateError = nullptr;
    OnShowMessage = nullptr;
    OnScriptError = nullptr;
    OnFileDownload = nullptr;
    OnShowContextMenu = nullptr;
    OnEnableModeless = nullptr;
    OnRefresh = nullptr;
    OnQueryService = nullptr;
    OnClientToHostWindow = nullptr;
    OnVisible = nullptr;
    OnWindowSetLeft = nullptr;
    OnWindowSetTop = nullptr;
    OnWindowSetWidth = nullptr;
    OnWindowSetHeight = nullptr;
    OnFullScreen = nullptr;
}

// The wish is kept in a member and also given to the page if there is one; ensurePage applies the
// member to a page made later. Zoom, text size, muting and script windows follow the same pattern,
// so a setting can be changed before the first page and survives replacePage.
void TEmbeddedWB::SetRegisterAsDropTarget(bool on)
{
    m_dropTarget = on;
    if (m_page)
        m_page->settings()->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, on);
}

void TEmbeddedWB::SetWindowsWithoutUserAction(bool on)
{
    // The engine sends its settings to the page's process on every change: only real ones.
    if (on == m_windowsWithoutUserAction)
        return;
    m_windowsWithoutUserAction = on;
    if (m_page)
        m_page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, on);
}

void TEmbeddedWB::bridgeWindowRefused()
{
    // Only while windows are refused: otherwise a null comes from the page's own choice
    // (a window it closed at once, an opener it asked to go without).
    if (!m_windowsWithoutUserAction && OnScriptWindowRefused) {
        CallbackScope scope(m_callbackDepth);
        OnScriptWindowRefused(this);
    }
}

// ---- the engine page -------------------------------------------------------------------------

TWebPage *TEmbeddedWB::ensurePage()
{
    // Calls after the first return the same page. To get a fresh one, m_page has to be null first,
    // as replacePage arranges. The stored settings are applied before anything is loaded, so the
    // first document already sees them.
    if (m_page)
        return m_page;
    m_page = new TWebPage(TWebProfile::instance()->engineProfile(), this, m_secret);
    QWebEngineSettings *s = m_page->settings();
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, m_dropTarget);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, m_windowsWithoutUserAction);
    // With this off, a page that loads does not pull the keyboard focus into the view while the
    // user types elsewhere. SetFocusToDoc moves the focus there on request.
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    // Site icons are the program's own business (it fetches and caches them itself): the
    // engine does not ask the site for them a second time.
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    // A page's full-screen request reaches OnFullScreen, which refuses it unless bound.
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    // m_textSize indexes both tables directly, without a check here; SetTextSize is where it is
    // bounded.
    s->setFontSize(QWebEngineSettings::DefaultFontSize, kTextSizes[m_textSize]);
    s->setFontSize(QWebEngineSettings::DefaultFixedFontSize, kFixedTextSizes[m_textSize]);
    m_page->setZoomFactor(m_zoom);
    m_page->setAudioMuted(m_audioMuted);
    // Connected before setPage, so a signal raised while the view takes the page over is already
    // handled.
    connectPage();
    setPage(m_page);
    return m_page;
}

// Swaps the engine page for a fresh one while the browser, its settings and its events stay.
// m_page is set to null first, because ensurePage would otherwise return the old page.
void TEmbeddedWB::replacePage()
{
    TWebPage *old = m_page;
    m_page = nullptr;
    // The open requests are taken out of the member before anything else happens. Late answers
    // from the old page then find no entry in bridgeReply, and callbacks can start new requests
    // without changing the list walked below.
    const auto pending = std::exchange(m_requests, {});
    if (old) {
        // The old page must not report into the browser any more. It is deleted from the event
        // loop, so a signal of it that is still on the stack can finish, unless the print job
        // keeps it for its own use.
        old->disconnect(this);
        if (!m_printJob || !m_printJob->KeepPage(old))
            old->deleteLater();
    }
    ensurePage();
    // Runs after the new page is in place, so a callback that asks for something else finds a
    // valid page. The null value means no answer, the same as a request that timed out.
    for (const auto &done : pending)
        done(QJsonValue());
}

void TEmbeddedWB::connectPage()
{
    connect(m_page, &QWebEnginePage::loadingChanged, this, &TEmbeddedWB::onLoadingChanged);
    connect(m_page, &QWebEnginePage::urlChanged, this, &TEmbeddedWB::onUrlChanged);
    connect(m_page, &QWebEnginePage::newWindowRequested, this, &TEmbeddedWB::onNewWindowRequested);
    connect(m_page, &QWebEnginePage::titleChanged, this, [this](const QString &title) {
        // A document of the engine's internal scheme without a title of its own is titled with its
        // address. The scheme is swapped for "about:", so the scheme followed by ":blank" is shown
        // as "about:blank".
        QString t = title;
        const QString prefix = WebEngineEnv::internalScheme() + QLatin1Char(':');
        if (t.startsWith(prefix))
            t = QLatin1String("about:") + t.mid(prefix.size());
        if (m_busy && m_commitPending) {
            // The page script reports the new document's arrival through the channel, which
            // can come a good while after the engine read its title. Where the history already
            // holds the new document, the title is its own: the arrival is reported first.
            if (loadArrivedInHistory()) {
                // fireNavigateComplete runs host code that may delete the browser, so it is tested
                // before the title goes out. The order matters to the host: first the arrival of
                // the document, then its title.
                QPointer<TEmbeddedWB> self(this);
                fireNavigateComplete(TWebProfile::toDisplayUrl(m_page->url()));
                if (self)
                    deliverTitle(t);
                return;
            }
            // The title belongs to a document whose arrival is not reported yet, so it waits. A
            // later title replaces it, and fireNavigateComplete or the end of a stopped load
            // delivers the last one.
            m_titlePending = true;
            m_pendingTitle = t;
            return;
        }
        deliverTitle(t);
    });
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int percent) {
        // Progress outside a load is dropped, so the host sees no progress step between the final
        // -1 and the next load's start.
        if (m_busy && OnProgressChange)
            OnProgressChange(this, percent * kProgressMax / 100, kProgressMax);
    });
    connect(m_page, &QWebEnginePage::linkHovered, this, [this](const QString &url) {
        setStatus(url.isEmpty() ? QString() : TWebProfile::toDisplayUrl(QUrl(url)));
    });
    connect(m_page, &QWebEnginePage::geometryChangeRequested, this, [this](const QRect &g) {
        // The page moves or sizes its window: each side as asked, the frame the host's business.
        QPointer<TEmbeddedWB> self(this);
        // Holds pointers to the event members rather than copies, so each one is looked up just
        // before its call. A handler that unbinds the events stops the remaining calls.
        const std::pair<TWindowSetEvent *, int> asks[] = { { &OnWindowSetLeft, g.x() },
                                                           { &OnWindowSetTop, g.y() },
                                                           { &OnWindowSetWidth, g.width() },
                                                           { &OnWindowSetHeight, g.height() } };
        // The test of self has to stand before *event: the event is a member of the browser, and
        // an earlier handler in this loop may have deleted it.
        for (const auto &[event, value] : asks)
            if (self && *event)
                (*event)(this, value);
    });
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, [this] {
        bool cancel = false;
        if (OnWindowClosing)
            OnWindowClosing(this, false, cancel);
        // Closes the widget only when it is a window of its own. A browser embedded in another
        // widget stays, and its host acts on OnWindowClosing instead.
        if (!cancel && isWindow())
            close();
    });
    connect(m_page, &QWebEnginePage::fullScreenRequested, this, [this](QWebEngineFullScreenRequest request) {
        bool accept = false;
        if (OnFullScreen)
            OnFullScreen(this, request.toggleOn(), accept);
        if (accept)
            request.accept();
        else
            request.reject();
    });
    // No URL action grants a page the camera, the microphone, the location, notifications or
    // the pointer lock: every such request is refused at once.
    connect(m_page, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, QWebEnginePage::Feature feature) {
                if (m_page)
                    m_page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
    connect(m_page, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError &) {
        // The engine refuses the page (nothing here accepts a bad certificate): no padlock.
        m_certificateError = true;
    });
}

// ---- navigation ------------------------------------------------------------------------------

bool TEmbeddedWB::Navigate(const QString &URL, const QVariant &Flags, const QString &TargetFrameName,
                           const QByteArray &PostData, const QString &Headers)
{
    // True means that the request was accepted, not that a page loaded; the outcome comes through
    // the events. An address that is invalid or has no scheme gives false before any state is
    // touched, and an empty one opens the blank page.
    QString address = URL.trimmed();
    if (address.isEmpty())
        address = kAboutBlank;
    TOwnNavigation nav;
    nav.url = TWebProfile::toEngineUrl(address);
    nav.flags = Flags;
    nav.target = TargetFrameName;
    nav.postData = PostData;
    nav.headers = Headers;
    if (!nav.url.isValid() || nav.url.scheme().isEmpty())
        return false;
    // Tells onUrlChanged that the next change of address belongs to a load, not to a move inside
    // the document. It stays set until the load starts, the address changes or answerItself has
    // shown the blank page.
    m_expectLoad = true;
    const bool script = nav.url.scheme() == QLatin1String("javascript");
    // A script runs in the page and replaces no navigation; every other address does.
    const quint64 serial = script ? m_navigateSerial : ++m_navigateSerial;
    // Lets a delayed start find out that it is out of date. Navigate(A) takes serial 1 and
    // Navigate(B) serial 2; when the timer for A fires, 1 differs from 2 and A is dropped. A
    // script is never out of date, as it replaces no page.
    const auto superseded = [this, script, serial] { return !script && serial != m_navigateSerial; };
    if (script || (!m_page && nav.url == QUrl(kAboutBlank) && PostData.isEmpty())) {
        // Answered here: a script address runs in the page; a never-used browser shows its blank
        // page without starting an engine page. A blank page asked for just before a real
        // address must not load over it.
        QTimer::singleShot(0, this, [this, nav, superseded] {
            if (!superseded())
                answerItself(nav);
        });
        return true;
    }
    // Inside a callback the engine is still busy with its own question, so the load starts from
    // the event loop. Outside a callback it starts at once, and an older one that is still waiting
    // drops itself by its serial.
    if (m_callbackDepth > 0)
        QTimer::singleShot(0, this, [this, nav, superseded] {
            if (!superseded())
                startOwnNavigation(nav);
        });
    else
        startOwnNavigation(nav);
    return true;
}

// Turns the stored request into an engine load. The navigation is copied because the headers that
// pass the checks are added to it, for interceptRequest to set again on the page request.
void TEmbeddedWB::startOwnNavigation(const TOwnNavigation &navigation)
{
    ensurePage();
    // Marked before the load is asked for: probes, saving and printing refuse a page that is not
    // used, and adoptNewWindow replaces one that is.
    m_page->markUsed();
    TOwnNavigation nav = navigation;
    QWebEngineHttpRequest request(nav.url);
    // Lines end at "\n" or "\r\n"; the trimming below takes the "\r".
    const QStringList lines = nav.headers.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const int colon = line.indexOf(QLatin1Char(':'));
        // Splits at the first colon, so "X-Test: a:b" gives the name "X-Test" and the value "a:b".
        // A line without a colon, or with nothing before it, is skipped and the rest still count.
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLatin1();
        const QByteArray value = line.mid(colon + 1).trimmed().toUtf8();
        // A header with line breaks or a broken name would change the request itself.
        if (name.isEmpty() || name.contains(' ') || value.contains('\r') || value.contains('\n'))
            continue;
        request.setHeader(name, value);
        nav.headerList.append({ name, value });
    }
    // Listed before load(), because pageAcceptNavigation looks the entry up to give the host the
    // target, post data and headers, which the engine's question does not carry.
    m_ownNavigations.append(nav);
    // An entry whose navigation is never asked about would stay for good. The limit drops the
    // oldest: adding a ninth entry removes the first.
    while (m_ownNavigations.size() > 8)
        m_ownNavigations.removeFirst();
    // The body decides the method: with post data the request is a POST, without it the engine's
    // default stays.
    if (!nav.postData.isEmpty()) {
        request.setMethod(QWebEngineHttpRequest::Post);
        request.setPostData(nav.postData);
    }
    m_page->load(request);
}

// Plays a navigation without an engine load. For the blank page it raises the same events in the
// same order as a real load, so a host needs no special case; for a script it asks
// OnBeforeNavigate2 and then runs the code.
void TEmbeddedWB::answerItself(const TOwnNavigation &nav)
{
    const bool script = nav.url.scheme() == QLatin1String("javascript");
    if (!script && m_page) {
        startOwnNavigation(nav); // the page came meanwhile (the browser was shown)
        return;
    }
    QPointer<TEmbeddedWB> self(this);
    const QString display = script ? nav.url.toString() : kAboutBlank;
    bool cancel = false;
    if (OnBeforeNavigate2) {
        CallbackScope scope(m_callbackDepth);
        OnBeforeNavigate2(this, TWebDispatch { true }, display, QVariant(NAVKIND_TYPED), nav.target, nav.postData,
                          nav.headers, cancel);
    }
    // A refusal leaves the location, the ready state and the page as they were. The test of self
    // comes first, since cancel is of no use to a browser that is gone.
    if (!self || cancel)
        return;
    if (script) {
        // "javascript:" is 11 characters long, so mid(11) leaves the code: "javascript:f()" gives
        // "f()". It runs in the page's own world, where it can see the page's variables. Without a
        // page, or with scripts switched off by the policy, nothing runs.
        if (m_page && m_page->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled))
            m_page->runJavaScript(nav.url.toString(QUrl::FullyDecoded).mid(11), QWebEngineScript::MainWorld);
        return;
    }
    // Set by hand, because no loading signal will come to do it. If m_expectLoad stayed true,
    // onUrlChanged would take the next move inside a document for a load and not report it.
    m_expectLoad = false;
    m_busy = false;
    m_readyState = READYSTATE_COMPLETE;
    m_location = kAboutBlank;
    if (OnDownloadBegin)
        OnDownloadBegin(this);
    if (!self)
        return;
    fireNavigateComplete(kAboutBlank);
    if (!self)
        return;
    if (OnTitleChange)
        OnTitleChange(this, kAboutBlank);
    if (self && OnDownloadComplete)
        OnDownloadComplete(this);
    if (self && OnDocumentComplete)
        OnDocumentComplete(this, TWebDispatch { true }, kAboutBlank);
}

void TEmbeddedWB::Stop()
{
    // A stopped navigation must not lend its target, headers or post data to a later one with the
    // same address, so the list is emptied even when there is no page yet.
    m_ownNavigations.clear();
    if (!m_page)
        return;
    // Inside a callback the stop waits for the event loop, as Navigate does. The page is tested
    // again then, because it may have gone in the meantime.
    if (m_callbackDepth > 0) {
        QTimer::singleShot(0, this, [this] {
            if (m_page)
                m_page->triggerAction(QWebEnginePage::Stop);
        });
        return;
    }
    m_page->triggerAction(QWebEnginePage::Stop);
}

void TEmbeddedWB::Refresh()
{
    // A browser without a used page has nothing the engine could reload. If it shows the blank
    // page, Navigate plays the events again; if it has shown nothing, nothing happens.
    if (!m_page || !m_page->used()) {
        if (m_location == kAboutBlank)
            Navigate(kAboutBlank);
        return;
    }
    m_expectLoad = true;
    // The program's own refresh: not the engine's reload action, which raises OnRefresh.
    QTimer::singleShot(0, this, [this] {
        // Naming the base class calls its version directly and goes past an override in TWebPage.
        if (m_page)
            m_page->QWebEnginePage::triggerAction(QWebEnginePage::Reload);
    });
}

bool TEmbeddedWB::CanGoBack() const
{
    return m_page && m_page->history()->canGoBack();
}

bool TEmbeddedWB::CanGoForward() const
{
    return m_page && m_page->history()->canGoForward();
}

bool TEmbeddedWB::GoBack()
{
    return TravelTo(-1);
}

bool TEmbeddedWB::GoForward()
{
    return TravelTo(1);
}

// The entries come in the engine's order, and TravelLogIndex gives the position of the current one
// in this list. Without a page the list is empty and the index is -1.
QList<TEmbeddedWB::TTravelLogEntry> TEmbeddedWB::TravelLog() const
{
    QList<TTravelLogEntry> log;
    if (!m_page)
        return log;
    const QList<QWebEngineHistoryItem> items = m_page->history()->items();
    for (const QWebEngineHistoryItem &item : items)
        log << TTravelLogEntry { TWebProfile::toDisplayUrl(item.url()), item.title() };
    return log;
}

int TEmbeddedWB::TravelLogIndex() const
{
    return m_page ? m_page->history()->currentItemIndex() : -1;
}

// Moves by a signed number of history entries. With three entries and the last one current (index
// 2), -1 leads to index 1, while +1 gives 3 and is refused. True means that the move was
// scheduled.
bool TEmbeddedWB::TravelTo(int offset)
{
    if (!m_page || offset == 0)
        return false;
    QWebEngineHistory *history = m_page->history();
    const int index = history->currentItemIndex() + offset;
    if (index < 0 || index >= history->count())
        return false;
    const QWebEngineHistoryItem item = history->itemAt(index);
    if (!item.isValid())
        return false;
    m_expectLoad = true;
    QPointer<TEmbeddedWB> self(this);
    // Travels from the event loop, so that a call from inside a handler does not re-enter the
    // engine. The entry itself is captured, not its index, because the history may shift before
    // the timer fires.
    QTimer::singleShot(0, this, [self, item] {
        if (self && self->m_page)
            self->m_page->history()->goToItem(item);
    });
    return true;
}

// The engine keeps the current entry when it clears the history, so the shown page stays. Back and
// forward are then reported anew where their state changed.
void TEmbeddedWB::ClearTravelLog()
{
    if (m_page)
        m_page->history()->clear();
    updateCommandState(false);
}

// Three separate traces have to be absent: a Navigate call other than a script, a blank page
// answered without the engine, and a used engine page. The last covers windows adopted from
// another page, which never pass through Navigate.
bool TEmbeddedWB::NeverNavigated() const
{
    return m_navigateSerial == 0 && m_location.isEmpty() && !(m_page && m_page->used());
}

// The engine's address wins where there is one. m_location covers the blank page that answerItself
// shows while no engine page exists, and is empty in a browser that has shown nothing.
QString TEmbeddedWB::LocationURL() const
{
    if (m_page && !m_page->url().isEmpty())
        return TWebProfile::toDisplayUrl(m_page->url());
    return m_location;
}

// Falls back to the address when the document has no title, so SaveAs still has something to build
// a file name from.
QString TEmbeddedWB::LocationName() const
{
    if (!m_page || m_page->url().isEmpty())
        return m_location;
    const QString title = m_page->title();
    return title.isEmpty() ? LocationURL() : title;
}

// ---- the engine's questions ------------------------------------------------------------------

bool TEmbeddedWB::pageAcceptNavigation(const QUrl &url, int type, bool isMainFrame)
{
    // A user name or password inside an address is never used: such addresses disguise the
    // host they lead to.
    if (!url.userInfo().isEmpty()) {
        // The message shows the address without its user part. A frame's address is refused
        // without a message, since it is not the one the user asked for.
        if (isMainFrame)
            setStatus(QStringLiteral("Addresses that carry a user name or password are not opened: %1")
                          .arg(url.toDisplayString(QUrl::RemoveUserInfo)));
        return false;
    }
    if (type == QWebEnginePage::NavigationTypeRedirect) {
        // The platform asks nothing again on a server redirect; the policy follows the address.
        if (isMainFrame)
            applyPolicy(url);
        return true;
    }
    const QString display = TWebProfile::toDisplayUrl(url);
    // Stays empty for navigations the page starts itself, so the host then sees no target, post
    // data or headers.
    TOwnNavigation own;
    if (isMainFrame && type == QWebEnginePage::NavigationTypeTyped) {
        for (int i = 0; i < m_ownNavigations.size(); ++i) {
            // Compared with path segments normalised, because the engine resolves them before it
            // asks: a request for "/a/../b" comes back as "/b" and still has to match.
            if (m_ownNavigations.at(i).url.adjusted(QUrl::NormalizePathSegments) ==
                url.adjusted(QUrl::NormalizePathSegments)) {
                own = m_ownNavigations.at(i);
                // Drops the match and the entries before it, which this navigation has overtaken.
                // With A, B and C listed and B matched, i is 1, two entries go and C remains.
                m_ownNavigations.remove(0, i + 1);
                break;
            }
        }
    }
    bool cancel = false;
    QPointer<TEmbeddedWB> self(this);
    // The host is asked before any state changes, so a refused navigation leaves the running load,
    // the policy and the stored headers alone. Frames are asked about too, with the dispatch
    // saying whether it is the main frame.
    if (OnBeforeNavigate2) {
        CallbackScope scope(m_callbackDepth);
        OnBeforeNavigate2(this, TWebDispatch { isMainFrame }, display, QVariant(navigationKind(type)), own.target,
                          own.postData, own.headers, cancel);
    }
    if (!self || cancel)
        return false;
    if (isMainFrame) {
        // The engine reports no new start for a navigation that begins while a load still runs
        // (a link followed before the page's pictures are in, an address given before the
        // previous page arrived): the load under way is now this one, and its arrival is reported.
        if (m_busy) {
            // bridgeReadyState and loadArrivedInHistory compare with this address, so it has to
            // name the new target; with the old one, the new document's arrival would be taken for
            // a stray report. The history is marked anew for the same comparison.
            m_loadUrl = url;
            m_commitPending = true;
            markLoadStart();
            m_readyState = READYSTATE_LOADING;
        }
        // Kept for handleEngineDownload: an answer that turns out to be a file is recognised by
        // this address, and the flag tells it that the request carried form data.
        m_lastMainNavigation = url;
        m_lastMainNavigationFormAnswer = type == QWebEnginePage::NavigationTypeFormSubmitted || !own.postData.isEmpty();
        // Replaced on each main navigation, also by an empty list, so headers meant for one
        // address do not stay behind for the next.
        m_ownHeadersUrl = url;
        m_ownHeaders = own.headerList;
        // Has to happen before the engine is told to go on, as interceptRequest judges the page's
        // requests by the stored policy.
        applyPolicy(url);
    }
    return true;
}

// Asks the host for its manager each time, so a host can change it between pages. No handler, or
// an answer other than Ok, gives null, and evaluatePolicy then uses its fallback values.
TSecurityManager *TEmbeddedWB::querySecurityManager()
{
    if (!OnQueryService)
        return nullptr;
    TServiceObject obj;
    const HRESULT hr = OnQueryService(this, IID_IInternetSecurityManager, IID_IInternetSecurityManager, obj);
    return hr == WebResult::Ok ? obj.SecurityManager : nullptr;
}

// Collects the answers for one address into a record and changes nothing in the browser;
// applyPolicy puts the record to work. DownloadOptions can take scripts and plugins away even
// where the manager allows them.
TWebPolicy TEmbeddedWB::evaluatePolicy(const QString &url)
{
    TWebPolicy p;
    p.url = url;
    TSecurityManager *manager = querySecurityManager();
    p.hasManager = manager != nullptr;
    // The fallback counts when there is no manager and when the manager does not answer Ok. Most
    // fallbacks allow, so a browser without a manager runs scripts unless DownloadOptions forbids
    // them.
    const auto ask = [&](quint32 action, quint32 fallback) {
        if (!manager)
            return fallback;
        quint32 policy = fallback;
        return manager->QueryUrlAction(url, action, policy) == WebResult::Ok ? policy : fallback;
    };
    // A "query" answer counts as refused: there is nobody to ask in the middle of a load.
    p.scripts = ask(URLACTION_SCRIPT_RUN, URLPOLICY_ALLOW) == URLPOLICY_ALLOW && !(DownloadOptions & DLCTL_NO_SCRIPTS);
    p.activeXPolicy = ask(URLACTION_ACTIVEX_RUN, URLPOLICY_ALLOW);
    p.plugins = p.activeXPolicy == URLPOLICY_ALLOW && !(DownloadOptions & DLCTL_NO_RUNACTIVEXCTLS);
    // Kept as the manager's own number and not cut down to yes or no, like the ActiveX and Java
    // answers, so a reader of the record can still tell a "query" from a refusal.
    p.popupPolicy = ask(URLACTION_SHELL_POPUPMGR, URLPOLICY_ALLOW);
    // Downloads the user is asked about still reach OnFileDownload, which is that question.
    p.downloads = ask(URLACTION_SHELL_FILE_DOWNLOAD, URLPOLICY_ALLOW) != URLPOLICY_DISALLOW;
    p.javaPolicy = ask(URLACTION_JAVA_PERMISSIONS, URLPOLICY_JAVA_HIGH);
    // Images follow DownloadOptions alone; the manager is not asked about them.
    p.images = (DownloadOptions & DLCTL_DLIMAGES) != 0;
    p.clipboard = ask(URLACTION_SCRIPT_PASTE, URLPOLICY_ALLOW) == URLPOLICY_ALLOW;
    p.foreignFrames = ask(URLACTION_HTML_SUBFRAME_NAVIGATE, URLPOLICY_ALLOW) == URLPOLICY_ALLOW;
    p.forms = ask(URLACTION_HTML_SUBMIT_FORMS, URLPOLICY_ALLOW) == URLPOLICY_ALLOW;
    p.fonts = ask(URLACTION_HTML_FONT_DOWNLOAD, URLPOLICY_ALLOW) == URLPOLICY_ALLOW;
    p.mixedContent = ask(URLACTION_HTML_MIXED_CONTENT, URLPOLICY_ALLOW) == URLPOLICY_ALLOW;
    // The engine keeps local pages from reading remote addresses unless a manager allows it.
    p.localReadsRemote = manager && ask(URLACTION_CROSS_DOMAIN_DATA, URLPOLICY_DISALLOW) == URLPOLICY_ALLOW;
    return p;
}

namespace {

// A host without case, trailing dot or leading "www.", for telling a page's frames apart.
QString frameHost(const QUrl &url)
{
    QString host = url.host().toLower();
    while (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    if (host.startsWith(QStringLiteral("www.")))
        host = host.mid(4);
    return host;
}

} // namespace

bool TEmbeddedWB::PolicyRefusesRequest(const TWebPolicy &policy, const QUrl &url, const QUrl &pageUrl, int resourceType,
                                       int navigationType)
{
    using Info = QWebEngineUrlRequestInfo;
    // Decides from its arguments alone: first by the kind of resource, then by form use, then by
    // mixed content. A request that passes one group can still be refused by a later one.
    switch (resourceType) {
    case Info::ResourceTypeSubFrame:
        if (!policy.foreignFrames && frameHost(url) != frameHost(pageUrl))
            return true;
        break;
    // Workers run code like any script does, so they share its switch.
    case Info::ResourceTypeScript:
    case Info::ResourceTypeWorker:
    case Info::ResourceTypeSharedWorker:
    case Info::ResourceTypeServiceWorker:
        if (!policy.scripts)
            return true;
        break;
    case Info::ResourceTypeImage:
    case Info::ResourceTypeFavicon:
        if (!policy.images)
            return true;
        break;
    case Info::ResourceTypeFontResource:
        if (!policy.fonts)
            return true;
        break;
    default:
        break;
    }
    // Applies to forms that load the page or a frame. A form's address is refused here even if its
    // host would pass the frame test above.
    if ((resourceType == Info::ResourceTypeMainFrame || resourceType == Info::ResourceTypeSubFrame) &&
        navigationType == Info::NavigationTypeFormSubmitted && !policy.forms)
        return true;
    // A plain-http file of an https page (frames and the page itself are navigations of their own).
    if (!policy.mixedContent && resourceType != Info::ResourceTypeMainFrame &&
        pageUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
        url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        return true;
    return false;
}

// Runs for each accepted main navigation and again for each redirect of it, so the settings in
// force belong to the address the page ends up at. Without a page it does nothing.
void TEmbeddedWB::applyPolicy(const QUrl &url)
{
    if (!m_page)
        return;
    // The record is stored before the host's blocker hook runs, so a hook that looks at the
    // browser's policy sees that of the new address.
    m_policy = evaluatePolicy(TWebProfile::toDisplayUrl(url));
    QWebEngineSettings *s = m_page->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, m_policy.scripts);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, m_policy.plugins);
    s->setAttribute(QWebEngineSettings::AutoLoadImages, m_policy.images);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, m_policy.clipboard);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, m_policy.localReadsRemote);
    if (OnRequestBlockerPrepare)
        OnRequestBlockerPrepare(this, url);
}

// The policy has the first word and the host's blocker the second; the blocker is not asked about
// a request that the policy already refused. Headers are added only to a request that passed both.
void TEmbeddedWB::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (PolicyRefusesRequest(m_policy, info.requestUrl(), info.firstPartyUrl(), int(info.resourceType()),
                             int(info.navigationType()))) {
        info.block(true);
        return;
    }
    if (RequestBlocker) {
        TWebRequest r;
        r.url = info.requestUrl();
        r.firstPartyUrl = info.firstPartyUrl();
        r.resourceType = static_cast<int>(info.resourceType());
        r.method = info.requestMethod();
        if (RequestBlocker(r)) {
            info.block(true);
            return;
        }
    }
    // The engine puts its own Accept line on a page request; the program's headers win.
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame && !m_ownHeaders.isEmpty() &&
        info.requestUrl() == m_ownHeadersUrl) {
        // Used up by the first matching page request, so a later reload or a second visit goes out
        // without them. A redirect to another address does not match and carries none from here.
        for (const auto &h : std::as_const(m_ownHeaders))
            info.setHttpHeader(h.first, h.second);
        m_ownHeaders.clear();
    }
}

// Drives the load events. A start raises OnDownloadBegin; an end raises the arrival if it is still
// owed, then progress -1, OnDownloadComplete and OnDocumentComplete. m_busy spans the load, and
// m_commitPending the part before the document's arrival is reported.
void TEmbeddedWB::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    QPointer<TEmbeddedWB> self(this);
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        // The engine reports the start of a load it was refused (an address with a user name
        // or password): nothing loads, and the address is not shown.
        if (!info.url().userInfo().isEmpty())
            return;
        m_actions.clear(); // the new page's documents report their own
        m_expectLoad = false;
        m_loadUrl = info.url();
        m_busy = true;
        m_readyState = READYSTATE_LOADING;
        m_commitPending = true;
        // Remembers where the history stood, so that loadArrivedInHistory can later tell a new
        // entry from the one the load began at.
        markLoadStart();
        LoopTrace::Mark("load-started", info.url().toString());
        // A certificate error counts for one load. Were it left set, the next https page would
        // show no padlock.
        m_certificateError = false;
        if (OnDownloadBegin)
            OnDownloadBegin(this);
        if (self)
            setStatus(QStringLiteral("Waiting for %1...").arg(TWebProfile::toDisplayUrl(info.url())));
        return;
    // A stopped load ends without OnNavigateComplete2 and OnDocumentComplete, as its document may
    // never have arrived. A title held back for it is still delivered.
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        m_busy = false;
        m_commitPending = false;
        deliverPendingTitle();
        if (!self)
            return;
        // A document that had already reached the interactive state keeps it, since stopping did
        // not complete it; from any lower state it goes to complete, so nobody waits on it for
        // ever.
        if (m_readyState < READYSTATE_INTERACTIVE)
            m_readyState = READYSTATE_COMPLETE;
        if (OnProgressChange)
            OnProgressChange(this, -1, kProgressMax);
        if (self && OnDownloadComplete)
            OnDownloadComplete(this);
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
    case QWebEngineLoadingInfo::LoadFailedStatus:
        break;
    }
    if (!m_busy)
        return; // a load that was never reported as started (the engine's own error page)
    const bool failed = info.status() == QWebEngineLoadingInfo::LoadFailedStatus;
    LoopTrace::Mark(failed ? "load-failed" : "load-finished", info.url().toString());
    // Prefers the address the page has now, which after a redirect differs from the one asked for.
    // The signal's own address serves when the page has none.
    const QString display = TWebProfile::toDisplayUrl(m_page && !m_page->url().isEmpty() ? m_page->url() : info.url());
    m_busy = false;
    m_readyState = READYSTATE_COMPLETE;
    if (failed && OnNavigateError) {
        bool cancel = false;
        // One number carries both kinds of failure. An HTTP status stays positive, so 404 is
        // passed as 404; an error of another domain is made negative, so 105 and -105 both arrive
        // as -105.
        const int status = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain ? info.errorCode()
                                                                                             : -qAbs(info.errorCode());
        OnNavigateError(this, TWebDispatch { true }, TWebProfile::toDisplayUrl(info.url()), QString(), status, cancel);
        if (!self)
            return;
    }
    // The load can end before the page's script has reported the document. The arrival is then
    // raised here, so the host still gets it ahead of OnDocumentComplete. It is raised once,
    // because fireNavigateComplete clears the flag.
    if (m_commitPending)
        fireNavigateComplete(display);
    if (!self)
        return;
    // The empty address has no https scheme, so this takes the padlock away whatever address
    // failed.
    if (failed)
        updateSecureLock(QUrl());
    // The browser is tested before each further event from here on, because any handler may delete
    // it, and reading the next event member would then touch freed memory.
    if (self && OnProgressChange)
        OnProgressChange(this, -1, kProgressMax);
    if (self && OnDownloadComplete)
        OnDownloadComplete(this);
    if (self)
        setStatus(QStringLiteral("Done"));
    if (self)
        updateCommandState(false);
    if (self && OnDocumentComplete)
        OnDocumentComplete(this, TWebDispatch { true }, display);
}

void TEmbeddedWB::onUrlChanged(const QUrl &url)
{
    if (url.isEmpty())
        return;
    const QString display = TWebProfile::toDisplayUrl(url);
    // While a load is due or under way, the address change is part of it, and the arrival is
    // reported elsewhere. m_expectLoad covers a change that comes before the load has been
    // reported as started.
    if (m_busy || m_commitPending || m_expectLoad) {
        if (m_busy)
            m_loadUrl = url; // a redirect, or the address the load commits with
        m_expectLoad = false;
        return;
    }
    // A move inside the document (an anchor, the history API): no load follows.
    if (display != m_location)
        fireNavigateComplete(display);
}

void TEmbeddedWB::bridgeReadyState(const QString &state, const QString &url)
{
    if (!m_page || QUrl(url) != m_page->url())
        return; // a report of the document being left
    // The page's reports can lag behind the engine: one of the document being left may arrive
    // after the next load started, while the page still names the old address. Only the
    // document of the load under way says that it is there.
    if (m_busy && QUrl(url) != m_loadUrl)
        return;
    // The document's own report is the usual sign that it has arrived; the title handler and the
    // end of the load raise the same event if they come first. Whichever is first clears
    // m_commitPending, so the others skip it.
    if (m_busy && m_commitPending)
        fireNavigateComplete(TWebProfile::toDisplayUrl(m_page->url()));
    // Only ever raises the state: a late "interactive" does not pull a completed page back.
    if (m_busy && state == QLatin1String("interactive") && m_readyState < READYSTATE_INTERACTIVE)
        m_readyState = READYSTATE_INTERACTIVE;
}

// Reports that a document is in place: the lock first, then OnNavigateComplete2, the back and
// forward state, and last a title held back for it. The members are set before any of these, so a
// handler that asks sees the new state.
void TEmbeddedWB::fireNavigateComplete(const QString &url)
{
    m_commitPending = false;
    m_location = url;
    QPointer<TEmbeddedWB> self(this);
    updateSecureLock(m_page ? m_page->url() : QUrl());
    if (self && OnNavigateComplete2)
        OnNavigateComplete2(this, TWebDispatch { true }, url);
    // Passes true, so the host hears the back and forward state after each arrival even when
    // neither changed.
    if (self)
        updateCommandState(true);
    if (self)
        deliverPendingTitle();
}

// A snapshot of how many entries there are, which one is current and its address. The address is
// read only when there is an entry; without a page the mark keeps its default values.
TEmbeddedWB::THistoryMark TEmbeddedWB::historyMark() const
{
    THistoryMark mark;
    if (!m_page)
        return mark;
    const QWebEngineHistory *history = m_page->history();
    mark.count = history->count();
    mark.index = history->currentItemIndex();
    if (mark.count > 0)
        mark.url = history->currentItem().url();
    return mark;
}

void TEmbeddedWB::markLoadStart()
{
    m_historyAtLoadStart = historyMark();
}

bool TEmbeddedWB::loadArrivedInHistory() const
{
    if (!m_page || !m_busy || !m_commitPending || m_loadUrl.isEmpty())
        return false;
    // The current entry names the address of the load and is not the entry the load began
    // from. A load that leaves the history as it was (a reload) waits for the page's report.
    const THistoryMark now = historyMark();
    // From index 2 of 3, a new page makes index 3 of 4: the mark differs, and the address matches.
    // A second visit to the same address also counts once it has an entry of its own.
    return now.url == m_loadUrl && now.url == m_page->url() && now != m_historyAtLoadStart;
}

void TEmbeddedWB::deliverTitle(const QString &title)
{
    if (OnTitleChange)
        OnTitleChange(this, title);
}

// The flag and the text are cleared before the event, so a handler that leads back here does not
// deliver the title twice. Only a local copy is used after that.
void TEmbeddedWB::deliverPendingTitle()
{
    if (!m_titlePending)
        return;
    m_titlePending = false;
    const QString title = std::exchange(m_pendingTitle, QString());
    deliverTitle(title);
}

void TEmbeddedWB::dropLeadingBlankHistory()
{
    // The blank page a browser shows before its first page is the program's own, not a page the
    // person visited: Back never leads to it.
    if (!m_page)
        return;
    // With the blank page and A in the history and A current, the blank entry goes and A stays,
    // since the engine keeps the current entry on a clear.
    QWebEngineHistory *history = m_page->history();
    const int current = history->currentItemIndex();
    if (current <= 0 || TWebProfile::toDisplayUrl(history->currentItem().url()) == kAboutBlank)
        return;
    // One real page before the current one is enough to keep the whole history: blank, A, B stays
    // as it is when B is current, because A would be lost with the blank page.
    for (int i = 0; i < current; ++i)
        if (TWebProfile::toDisplayUrl(history->itemAt(i).url()) != kAboutBlank)
            return;
    history->clear();
}

// Reports back and forward when they changed, or both when always is true. The blank page is
// dropped first; otherwise the host would be told of a way back that leads only to it.
void TEmbeddedWB::updateCommandState(bool always)
{
    QPointer<TEmbeddedWB> self(this);
    dropLeadingBlankHistory();
    const int back = CanGoBack() ? 1 : 0;
    const int forward = CanGoForward() ? 1 : 0;
    if (always || back != m_lastBack) {
        // Stored before the event, so a handler that brings the code here again compares with the
        // value it was just told.
        m_lastBack = back;
        if (OnCommandStateChange)
            OnCommandStateChange(this, CSC_NAVIGATEBACK, back != 0);
    }
    if (self && (always || forward != m_lastForward)) {
        m_lastForward = forward;
        if (OnCommandStateChange)
            OnCommandStateChange(this, CSC_NAVIGATEFORWARD, forward != 0);
    }
}

// Secure needs both an https address and a load without a certificate error. The host is called on
// a change only, so moving between two https pages raises nothing.
void TEmbeddedWB::updateSecureLock(const QUrl &url)
{
    const int icon = url.scheme() == QLatin1String("https") && !m_certificateError ? secureLockIconSecure128Bit
                                                                                   : secureLockIconUnsecure;
    if (icon == m_secureLock)
        return;
    m_secureLock = icon;
    if (OnSetSecureLockIcon)
        OnSetSecureLockIcon(this, icon);
}

void TEmbeddedWB::setStatus(const QString &text)
{
    if (OnStatusTextChange)
        OnStatusTextChange(this, text);
}

// ---- new windows -----------------------------------------------------------------------------

void TEmbeddedWB::onNewWindowRequested(QWebEngineNewWindowRequest &request)
{
    // Finds a browser for the window a page asks for. OnNewWindow3 is asked first, then
    // OnNewWindow2 unless the first cancelled; both work on the same target, so the second sees
    // and may replace the choice of the first.
    QPointer<TEmbeddedWB> self(this);
    TEmbeddedWB *target = nullptr;
    bool cancel = false;
    quint32 flags = request.isUserInitiated() ? (NWMF_USERINITED | NWMF_FIRST) : 0;
    // The engine's new-tab gesture (middle button, Ctrl+click): the key that overrides the
    // page's choice of window.
    if (request.destination() == QWebEngineNewWindowRequest::InNewBackgroundTab)
        flags |= NWMF_OVERRIDEKEY;
    // The engine counts any key press as the user's action, and a window.open while Ctrl is held
    // as the new-tab gesture: after a key that activates nothing the user chose, the page's
    // request is none of the user's.
    if (LastInputIsAKeyThatActivatesNothing())
        flags = 0;
    const QString url = TWebProfile::toDisplayUrl(request.requestedUrl());
    if (OnNewWindow3) {
        CallbackScope scope(m_callbackDepth);
        OnNewWindow3(this, target, cancel, flags, LocationURL(), url);
    }
    // Either handler may delete this browser, and the members read next would be gone with it.
    // Returning without openIn leaves the request unanswered, so no window opens.
    if (!self)
        return;
    if (!cancel && OnNewWindow2) {
        CallbackScope scope(m_callbackDepth);
        OnNewWindow2(this, target, cancel);
    }
    if (!self || cancel)
        return;
    if (!target) {
        // Nobody took it: a window of the platform's own, as the control would open.
        target = new TEmbeddedWB(nullptr);
        target->setAttribute(Qt::WA_DeleteOnClose);
        // Each side falls back on its own: a request for 300 by 0 opens at 300 by 600.
        const QRect g = request.requestedGeometry();
        target->resize(g.width() > 0 ? g.width() : 800, g.height() > 0 ? g.height() : 600);
        target->show();
    }
    target->adoptNewWindow(request);
}

void TEmbeddedWB::adoptNewWindow(QWebEngineNewWindowRequest &request)
{
    // The engine can only open a window into a page that has shown nothing yet.
    if (m_page && m_page->used())
        replacePage();
    // Needed when the browser had no page at all; after replacePage it just returns the new one.
    // The page is marked used before the engine fills it, so no second window is opened into it.
    ensurePage();
    m_page->markUsed();
    m_expectLoad = true;
    QPointer<TEmbeddedWB> self(this);
    const QRect g = request.requestedGeometry();
    if (g.width() > 0 && g.height() > 0 && OnClientToHostWindow) {
        int cx = g.width();
        int cy = g.height();
        OnClientToHostWindow(this, cx, cy);
        // The host's size handler may have closed this browser. The page would be gone with it, so
        // the request is left alone.
        if (!self)
            return;
    }
    // From here the engine loads the window's address into this page, and its progress comes
    // through the usual signals. OnVisible follows, so the host shows a browser that already has
    // its content on the way.
    request.openIn(m_page);
    if (self && OnVisible)
        OnVisible(this, true);
}

// ---- script boxes, errors and downloads ------------------------------------------------------

HRESULT TEmbeddedWB::enableModeless(bool enable)
{
    // Without a handler this does nothing and answers Ok. Callers use it in pairs around a modal
    // box: false before it opens, true once it has closed, on each way out.
    return OnEnableModeless ? OnEnableModeless(this, enable) : WebResult::Ok;
}

// The host gets the first chance to show the message; an Ok from it means that it did, and no box
// of our own follows. In silent mode the alert is swallowed and the script goes on.
void TEmbeddedWB::pageAlert(const QString &text)
{
    int result = WebBox::IDOK;
    if (OnShowMessage &&
        OnShowMessage(this, text, kScriptBoxCaption, WebBox::MB_OK | WebBox::MB_ICONEXCLAMATION, QString(), 0,
                      result) == WebResult::Ok)
        return;
    if (Silent)
        return;
    ModalRequest r;
    r.kind = QStringLiteral("message");
    r.title = kScriptBoxCaption;
    r.text = text;
    r.options = QStringList { QStringLiteral("OK") };
    enableModeless(false);
    // The request describes the box in plain data, while the lambda shows the real one. Both have
    // to offer the same buttons.
    ModalSeam::run(r, [&] {
        pageMessageBox(this, QMessageBox::Warning, text, QMessageBox::Ok);
        return answerWith(WebBox::IDOK);
    });
    enableModeless(true);
}

bool TEmbeddedWB::pageConfirm(const QString &text)
{
    // Starts as Cancel, so a host that answers Ok but sets no result counts as a refusal. Silent
    // mode refuses as well, because nobody was there to agree.
    int result = WebBox::IDCANCEL;
    if (OnShowMessage &&
        OnShowMessage(this, text, kScriptBoxCaption, WebBox::MB_OKCANCEL | WebBox::MB_ICONQUESTION, QString(), 0,
                      result) == WebResult::Ok)
        return result == WebBox::IDOK;
    if (Silent)
        return false;
    ModalRequest r;
    r.kind = QStringLiteral("message");
    r.title = kScriptBoxCaption;
    r.text = text;
    r.options = QStringList { QStringLiteral("OK"), QStringLiteral("Cancel") };
    enableModeless(false);
    const ModalAnswer a = ModalSeam::run(
        r,
        [&] {
            const auto b = pageMessageBox(this, QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel);
            return answerWith(b == QMessageBox::Ok ? WebBox::IDOK : WebBox::IDCANCEL);
        },
        answerWith(WebBox::IDCANCEL));
    enableModeless(true);
    return a.result == WebBox::IDOK;
}

// False means cancelled, and result is then left untouched; an accepted empty text gives true with
// an empty string. The host has no event for this box, so silent mode is the one thing that skips
// it.
bool TEmbeddedWB::pagePrompt(const QString &text, const QString &defaultValue, QString *result)
{
    if (Silent)
        return false;
    ModalRequest r;
    r.kind = QStringLiteral("input");
    r.title = kScriptBoxCaption;
    r.text = text;
    r.initial = defaultValue;
    enableModeless(false);
    const ModalAnswer a = ModalSeam::run(r, [&] {
        QInputDialog dialog(this);
        dialog.setWindowTitle(kScriptBoxCaption);
        dialog.setLabelText(text);
        dialog.setTextValue(defaultValue);
        // The page's text as written, never as markup.
        for (QLabel *label : dialog.findChildren<QLabel *>())
            label->setTextFormat(Qt::PlainText);
        ModalAnswer answer;
        answer.result = dialog.exec() == QDialog::Accepted ? WebBox::IDOK : WebBox::IDCANCEL;
        answer.text = dialog.textValue();
        return answer;
    });
    enableModeless(true);
    if (a.result != WebBox::IDOK)
        return false;
    if (result)
        *result = a.text;
    return true;
}

// Engine messages below the error level are not reported.
void TEmbeddedWB::pageConsoleMessage(int level, const QString &message, int line, const QString &source)
{
    if (level != QWebEnginePage::ErrorMessageLevel || !OnScriptError)
        return;
    bool continueScript = true;
    bool showDialog = false;
    OnScriptError(this, QString::number(line), QStringLiteral("0"), QStringLiteral("0"), message,
                  TWebProfile::toDisplayUrl(QUrl(source)), continueScript, showDialog);
    // Switches scripts off for the page until applyPolicy sets them again, which happens with the
    // next main navigation that is accepted.
    if (!continueScript && m_page)
        m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
}

// True lets the reload go on; without a handler it always does. Refresh() takes another way, so a
// reload the host started is not reported back to it.
bool TEmbeddedWB::pageRefreshAction()
{
    bool cancel = false;
    if (OnRefresh)
        OnRefresh(this, kEngineReloadId, cancel);
    return !cancel;
}

bool TEmbeddedWB::activeFormAnswer(const QUrl &url) const
{
    return m_lastMainNavigationFormAnswer && url == m_lastMainNavigation;
}

// Sorts downloads into three kinds: pages saved by SaveAs, fetches asked for by DownloadToFile,
// and files a page offers. The first two were requested by the program, so they skip the policy
// and the host's question that the third has to pass.
void TEmbeddedWB::handleEngineDownload(QWebEngineDownloadRequest *request)
{
    if (request->isSavePageDownload()) {
        request->accept(); // our own SaveAs; its path is set
        const QString staged = QDir(request->downloadDirectory()).filePath(request->downloadFileName());
        // Looked up by the cleaned staging path, the same form SaveAs stored; without cleaning, a
        // doubled slash would miss the entry. take() also removes it, so a save is finished once.
        const QString target = m_pendingSaves.take(QDir::cleanPath(staged));
        if (target.isEmpty())
            return;
        // The staged page replaces the user's file only when the engine wrote all of it.
        QPointer<TEmbeddedWB> self(this);
        // The request is the context object, not the browser: the move onto the target still
        // happens when the browser has been closed meanwhile. Only the signal needs the browser,
        // hence the test of self.
        connect(request, &QWebEngineDownloadRequest::isFinishedChanged, request, [self, request, staged, target] {
            if (!request->isFinished())
                return;
            const bool ok =
                PageSave::Finish(staged, target, request->state() == QWebEngineDownloadRequest::DownloadCompleted);
            if (self)
                Q_EMIT self->pageSaved(target, ok);
        });
        return;
    }
    // A fetch the program itself asked for (a picture the user saves) goes to its staging place.
    for (qsizetype i = 0; i < m_pendingFetches.size(); ++i) {
        // The address is the only thing that links a download to its fetch. Two fetches of one
        // address are served in the order they were asked for, as each match is taken out of the
        // list.
        if (m_pendingFetches.at(i).url != request->url())
            continue;
        const TPendingFetch fetch = m_pendingFetches.takeAt(i);
        const QFileInfo staged(fetch.staged);
        request->setDownloadDirectory(staged.absolutePath());
        request->setDownloadFileName(staged.fileName());
        request->accept();
        connect(request, &QWebEngineDownloadRequest::isFinishedChanged, request, [request, fetch] {
            if (!request->isFinished())
                return;
            const bool ok = PageSave::Finish(fetch.staged, fetch.target,
                                             request->state() == QWebEngineDownloadRequest::DownloadCompleted);
            if (fetch.done)
                fetch.done(ok);
        });
        return;
    }
    TWebDownload download(request);
    download.setFormAnswer(activeFormAnswer(request->url()));
    // Refused here, before the host is asked, so a site whose downloads are off cannot make the
    // host show its question.
    if (!m_policy.downloads) {
        download.cancel();
        setStatus(QStringLiteral("Downloads are off at this trust level"));
        return;
    }
    QPointer<TEmbeddedWB> self(this);
    // True when the file came in place of the page itself, as after a click on a link to an
    // archive, and not from a download the page started on the side.
    const bool activeDocument = request->url() == m_lastMainNavigation;
    bool cancel = false;
    if (OnFileDownload) {
        CallbackScope scope(m_callbackDepth);
        OnFileDownload(this, activeDocument, cancel, download);
    }
    if (!self || cancel) {
        download.cancel();
        return;
    }
    // The host may have accepted or cancelled the download itself; a second decision must not
    // follow. The same test stands after the download manager's turn below.
    if (download.isDecided())
        return;
    // The host's download manager is the second choice, asked when OnFileDownload left the matter
    // open. Without one, or if it does not decide either, the file goes to the user's download
    // folder.
    if (OnQueryService) {
        TServiceObject obj;
        if (OnQueryService(this, IID_IDownloadManager, IID_IDownloadManager, obj) == WebResult::Ok &&
            obj.DownloadManager) {
            obj.DownloadManager->Download(this, download);
            if (download.isDecided())
                return;
        }
    }
    // The server's name, made free in the folder by our own rule (the engine's own pick
    // depends on the folder it was set up with).
    const QString folder = ShellFolders::downloads();
    const QString name =
        download.suggestedFileName().isEmpty() ? request->downloadFileName() : download.suggestedFileName();
    download.accept(TWebDownload::freeFileName(folder, name));
}

// ---- view and commands -----------------------------------------------------------------------

void TEmbeddedWB::showEvent(QShowEvent *event)
{
    // The first show is what creates the engine page of a browser that has not navigated, so one
    // that is never shown costs none. Later shows find the page in place.
    ensurePage();
    QWebEngineView::showEvent(event);
}

// The engine's input goes to a child widget that the view creates, not to the view itself.
// Filtering each widget as it is added is what lets eventFilter see the keys and clicks.
void TEmbeddedWB::childEvent(QChildEvent *event)
{
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    QWebEngineView::childEvent(event);
}

bool TEmbeddedWB::eventFilter(QObject *watched, QEvent *event)
{
    // Only notes what the user did last and hands the event on. onNewWindowRequested relies on
    // that note, and bridgeKeyPress corrects m_keyActivates when the page has judged the key.
    switch (event->type()) {
    case QEvent::InputMethod:
        // Text the input method hands over is typed; its other events (a reset as the focus
        // moves) are none of the user's keys.
        if (static_cast<QInputMethodEvent *>(event)->commitString().isEmpty())
            break;
        Q_FALLTHROUGH();
    case QEvent::KeyPress:
        // Activates nothing until the page tells otherwise: a page that never tells (no probe in
        // the document that has the focus, a report still on its way) opens no window with it.
        m_lastInput = TUserInput::Key;
        m_keyActivates = false;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        m_lastInput = TUserInput::Pointer;
        break;
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}

void TEmbeddedWB::contextMenuEvent(QContextMenuEvent *event)
{
    QWebEngineContextMenuRequest *req = m_page ? lastContextMenuRequest() : nullptr;
    // Without a request from the engine there is nothing to describe, and the event is left to the
    // parent widget.
    if (!req) {
        event->ignore();
        return;
    }
    TContextMenuInfo info;
    info.pos = req->position();
    info.linkUrl = req->linkUrl().isEmpty() ? QString() : TWebProfile::toDisplayUrl(req->linkUrl());
    info.linkText = req->linkText();
    info.mediaUrl = req->mediaUrl().isEmpty() ? QString() : req->mediaUrl().toString();
    info.mediaType = static_cast<int>(req->mediaType());
    info.selectedText = req->selectedText();
    info.editable = req->isContentEditable();
    // The first match wins, so the order is a ranking: picture, link, edit field, selected text.
    // Selected text inside an edit field therefore counts as the field, with the text still filled
    // in.
    quint32 kind = CONTEXT_MENU_DEFAULT;
    // A picture inside a link is a picture request (with its link), as the control reports it.
    if (req->mediaType() == QWebEngineContextMenuRequest::MediaTypeImage)
        kind = CONTEXT_MENU_IMAGE;
    else if (!info.linkUrl.isEmpty())
        kind = CONTEXT_MENU_ANCHOR;
    else if (info.editable)
        kind = CONTEXT_MENU_CONTROL;
    else if (!info.selectedText.isEmpty())
        kind = CONTEXT_MENU_TEXTSELECT;
    if (OnShowContextMenu && OnShowContextMenu(this, kind, event->globalPos(), info) == WebResult::Ok)
        return;
    // Shown when the host does not answer Ok. The menu opens without blocking, so it has to delete
    // itself on closing.
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

double TEmbeddedWB::ZoomFactor() const
{
    return m_page ? m_page->zoomFactor() : m_zoom;
}

// Held within 0.25 and 5.0: a factor of 7 is stored as 5.0. The bounded value goes to the member
// too, so a page made later starts with the same zoom.
void TEmbeddedWB::SetZoomFactor(double factor)
{
    m_zoom = qBound(0.25, factor, 5.0);
    if (m_page)
        m_page->setZoomFactor(m_zoom);
}

// Level 9 becomes 4 and -1 becomes 0, which keeps the index inside the two size tables here and in
// ensurePage.
void TEmbeddedWB::SetTextSize(int level)
{
    m_textSize = qBound(0, level, 4);
    if (!m_page)
        return;
    m_page->settings()->setFontSize(QWebEngineSettings::DefaultFontSize, kTextSizes[m_textSize]);
    m_page->settings()->setFontSize(QWebEngineSettings::DefaultFixedFontSize, kFixedTextSizes[m_textSize]);
}

void TEmbeddedWB::SetAudioMuted(bool muted)
{
    m_audioMuted = muted;
    if (m_page)
        m_page->setAudioMuted(muted);
}

// Two groups of commands: the first works in any browser, the second needs a document. False means
// that the command is unknown, has no document to act on, or is a save that did not start.
bool TEmbeddedWB::ExecWB(int cmdID, int cmdExecOpt, const QVariant &in, QVariant *out)
{
    switch (cmdID) {
    case OLECMDID_ZOOM:
        // A valid input sets the level, and the output is read afterwards, so it gives the value
        // after bounding: in 9, out 4. An invalid input only asks for the level.
        if (in.isValid())
            SetTextSize(in.toInt());
        if (out)
            *out = m_textSize;
        return true;
    case OLECMDID_OPTICAL_ZOOM:
        // Percent outside, a factor inside: 150 sets 1.5, and the answer is rounded back to 150.
        if (in.isValid())
            SetZoomFactor(in.toInt() / 100.0);
        if (out)
            *out = qRound(ZoomFactor() * 100);
        return true;
    case OLECMDID_STOP:
        Stop();
        return true;
    case OLECMDID_REFRESH:
        Refresh();
        return true;
    default:
        break;
    }
    if (!m_page || !m_page->used())
        return false; // no document to act on
    switch (cmdID) {
    case OLECMDID_SAVEAS:
        // Without prompting, the input is the path to save to. SaveAs asks for one when it gets an
        // empty string, so an empty input brings up the dialog after all.
        return SaveAs(cmdExecOpt == OLECMDEXECOPT_DONTPROMPTUSER ? in.toString() : QString());
    case OLECMDID_PRINT:
        Print(cmdExecOpt != OLECMDEXECOPT_DONTPROMPTUSER);
        return true;
    case OLECMDID_PRINTPREVIEW:
        PrintPreview();
        return true;
    case OLECMDID_PAGESETUP:
        PageSetup();
        return true;
    case OLECMDID_CUT:
        Cut();
        return true;
    case OLECMDID_COPY:
        Copy();
        return true;
    case OLECMDID_PASTE:
        Paste();
        return true;
    case OLECMDID_SELECTALL:
        SelectAll();
        return true;
    case OLECMDID_CLEARSELECTION:
        ClearSelection();
        return true;
    default:
        return false;
    }
}

void TEmbeddedWB::Cut()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Cut);
}

void TEmbeddedWB::Copy()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Copy);
}

void TEmbeddedWB::Paste()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Paste);
}

void TEmbeddedWB::SelectAll()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::SelectAll);
}

void TEmbeddedWB::ClearSelection()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Unselect);
}

QString TEmbeddedWB::SelectedText() const
{
    return m_page ? m_page->selectedText() : QString();
}

// True means that the save was started; pageSaved tells how it ended. False covers a page that is
// not used, a cancelled dialog and a target without a staging path.
bool TEmbeddedWB::SaveAs(const QString &filePath)
{
    if (!m_page || !m_page->used())
        return false;
    QString path = filePath;
    if (path.isEmpty()) {
        const QString title = LocationName();
        const QString suggested = TWebDownload::freeFileName(ShellFolders::documents(), title + QLatin1String(".htm"));
        enableModeless(false);
        path = FileDialogs::saveFileName(
            this, QStringLiteral("Save Webpage"), suggested,
            QStringLiteral("Webpage, complete (*.htm *.html);;Web Archive, single file (*.mht *.mhtml)"));
        enableModeless(true);
        if (path.isEmpty())
            return false;
    }
    // The suffix picks the format, whatever its case: "a.MHT" is written as a single archive file,
    // and anything else as a page with its files beside it.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const auto format = (suffix == QLatin1String("mht") || suffix == QLatin1String("mhtml"))
        ? QWebEngineDownloadRequest::MimeHtmlSaveFormat
        : QWebEngineDownloadRequest::CompleteHtmlSaveFormat;
    // The engine writes beside the target under a hidden name; the page is moved onto the target
    // once complete (handleEngineDownload), so a failed save keeps the user's file.
    const QString target = QFileInfo(path).absoluteFilePath();
    const QString staged = PageSave::StagingPathFor(target);
    if (staged.isEmpty())
        return false;
    // Stored before save(), because handleEngineDownload takes the target from here when the
    // engine reports the download.
    m_pendingSaves.insert(QDir::cleanPath(staged), target);
    m_page->save(staged, format);
    return true;
}

// Fetches through the engine into a staging file that replaces the target when complete. With
// false, done is never called; with true, it is called when the download finishes, with whether
// the file is in place.
bool TEmbeddedWB::DownloadToFile(const QUrl &url, const QString &filePath, std::function<void(bool)> done)
{
    if (!m_page || !url.isValid() || filePath.isEmpty())
        return false;
    const QString target = QFileInfo(filePath).absoluteFilePath();
    const QString staged = PageSave::StagingPathFor(target);
    if (staged.isEmpty())
        return false;
    // Listed before download(), since the engine's report is matched against this list. done is
    // moved into the entry and must not be used after this line.
    m_pendingFetches.append({ url, staged, target, std::move(done) });
    m_page->download(url, QFileInfo(staged).fileName());
    return true;
}

// Made on first use and kept, so the settings the user chose in one print dialog are there for the
// next. It is shared, so a print job can go on drawing after the browser has gone.
QPrinter *TEmbeddedWB::printer()
{
    if (!m_printer)
        m_printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    return m_printer.get();
}

// Creates the job for one print; the callers have made sure that none is running, as m_printJob
// holds a single one. A borrowed printer belongs to the preview dialog, and the pointer made for
// it counts no owner, so the job never deletes it.
TWebPrintJob *TEmbeddedWB::startPrint(QPrinter *borrowed)
{
    std::shared_ptr<QPrinter> target;
    if (borrowed) {
        target = std::shared_ptr<QPrinter>(std::shared_ptr<QPrinter>(), borrowed); // not the job's to own
    } else {
        printer();
        target = m_printer;
    }
    m_printJob = new TWebPrintJob(m_page, target, borrowed != nullptr);
    connect(m_printJob, &TWebPrintJob::finished, this, [this](bool ok) {
        m_printJob = nullptr; // the next print may start at once
        Q_EMIT printFinished(ok);
    });
    return m_printJob;
}

// Asked before each way of printing. The reason is shown to the user unless the browser is silent;
// the result is false in both cases.
bool TEmbeddedWB::printingAvailable()
{
    QString error;
    if (TWebPrintJob::Available(&error))
        return true;
    if (Silent)
        return false;
    ModalRequest r;
    r.kind = QStringLiteral("message");
    r.title = QStringLiteral("Print");
    r.text = error;
    r.options = QStringList { QStringLiteral("OK") };
    enableModeless(false);
    ModalSeam::run(r, [&] {
        QMessageBox box(QMessageBox::Warning, r.title, error, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return answerWith(QMessageBox::Ok);
    });
    enableModeless(true);
    return false;
}

void TEmbeddedWB::Print(bool promptUser)
{
    if (!m_page || m_printJob || !printingAvailable())
        return;
    if (promptUser) {
        if (Silent)
            return;
        ModalRequest r;
        r.kind = QStringLiteral("print");
        r.title = QStringLiteral("Print");
        enableModeless(false);
        const ModalAnswer a = ModalSeam::run(r, [&] {
            QPrintDialog dialog(printer(), this);
            return answerWith(dialog.exec() == QDialog::Accepted ? 1 : 0);
        });
        enableModeless(true);
        // Tested again, because the dialog ran an event loop in which the page may have gone or
        // another print may have begun.
        if (a.result != 1 || !m_page || m_printJob)
            return;
    }
    startPrint(nullptr);
}

// Prints an address without showing it: a second browser loads it off screen, prints to the
// printer chosen here and deletes itself. It has no parent, so it can finish after this browser is
// closed.
void TEmbeddedWB::PrintTarget(const QString &url)
{
    const QUrl target(url);
    if (Silent || !target.isValid() || target.isRelative() || !printingAvailable())
        return;
    ModalRequest r;
    r.kind = QStringLiteral("print");
    r.title = QStringLiteral("Print");
    r.text = url;
    enableModeless(false);
    const ModalAnswer a = ModalSeam::run(r, [&] {
        QPrintDialog dialog(printer(), this);
        return answerWith(dialog.exec() == QDialog::Accepted ? 1 : 0);
    });
    enableModeless(true);
    if (a.result != 1)
        return;
    // Makes sure that m_printer exists before it is shared, as the lambda above creates it only if
    // it ran.
    printer();
    auto *job = new TEmbeddedWB(nullptr);
    job->m_printer = m_printer; // the printer and settings the user just chose
    // The widget is shown as far as Qt is concerned, so showEvent runs and the page gets a size to
    // lay itself out in, but no window appears.
    job->setAttribute(Qt::WA_DontShowOnScreen);
    job->resize(size().isEmpty() ? QSize(800, 600) : size());
    job->show();
    connect(job, &QWebEngineView::printFinished, job, &QObject::deleteLater);
    connect(job, &QWebEngineView::loadFinished, job, [job](bool ok) {
        // A page may finish loading more than once; a print already under way keeps its job. A
        // failed load prints nothing and ends the hidden browser.
        if (job->m_printJob)
            return;
        if (ok)
            job->startPrint(nullptr);
        else
            job->deleteLater();
    });
    // Comes last, after the connections, so no load can finish before somebody listens.
    job->Navigate(target.toString());
}

void TEmbeddedWB::PrintPreview()
{
    if (!m_page || Silent || m_printJob || !printingAvailable())
        return;
    ModalRequest r;
    r.kind = QStringLiteral("printPreview");
    r.title = QStringLiteral("Print Preview");
    enableModeless(false);
    ModalSeam::run(r, [&] {
        QPrintPreviewDialog dialog(printer(), this);
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) {
            // The preview asks again when its settings change. A request that comes while the
            // nested loop below is waiting for a print is dropped, as only one job can run.
            if (!m_page || m_printJob)
                return;
            // The engine prints asynchronously; the preview needs the pages now. Its printer
            // lives with the dialog: the print is cancelled if this browser goes.
            QEventLoop loop;
            connect(startPrint(p), &TWebPrintJob::finished, &loop, &QEventLoop::quit);
            loop.exec();
        });
        return answerWith(dialog.exec() == QDialog::Accepted ? 1 : 0);
    });
    enableModeless(true);
}

void TEmbeddedWB::PageSetup()
{
    // The printer of a print under way is drawn on by the print's thread.
    if (Silent || m_printJob)
        return;
    ModalRequest r;
    r.kind = QStringLiteral("pageSetup");
    r.title = QStringLiteral("Page Setup");
    enableModeless(false);
    ModalSeam::run(r, [&] {
        QPageSetupDialog dialog(printer(), this);
        return answerWith(dialog.exec() == QDialog::Accepted ? 1 : 0);
    });
    enableModeless(true);
}

void TEmbeddedWB::ViewSource(const QString &url)
{
    if (!m_page || m_page->url().isEmpty())
        return;
    // An empty address means the current page. An address that already is a source view is
    // refused, so no source of a source is opened.
    const QUrl source = url.isEmpty() ? m_page->url() : QUrl(url);
    if (!source.isValid() || source.scheme().compare(QLatin1String("view-source"), Qt::CaseInsensitive) == 0)
        return;
    auto *viewer = new TEmbeddedWB(nullptr);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->resize(size().isEmpty() ? QSize(800, 600) : size());
    viewer->setWindowTitle(QLatin1String("Source of ") + (url.isEmpty() ? LocationURL() : url));
    viewer->show();
    viewer->Navigate(QLatin1String("view-source:") + source.toString());
}

QString TEmbeddedWB::TextEncoding() const
{
    return m_page ? m_page->settings()->defaultTextEncoding() : QString();
}

// An encoding that is already set does nothing. Otherwise the shown page is loaded again, because
// its text was decoded with the old setting.
void TEmbeddedWB::SetTextEncoding(const QString &encoding)
{
    if (!m_page || encoding.isEmpty() || encoding == TextEncoding())
        return;
    m_page->settings()->setDefaultTextEncoding(encoding);
    if (!m_page->url().isEmpty())
        m_page->triggerAction(QWebEnginePage::Reload);
}

// The first part is shown to the user and the second is the name the engine takes.
// PopupEncodingMenu uses positions in this list as its answer; it is built once, so the returned
// reference stays valid.
const QList<QPair<QString, QString>> &TEmbeddedWB::TextEncodings()
{
    static const QList<QPair<QString, QString>> list {
        { QStringLiteral("Unicode (UTF-8)"), QStringLiteral("UTF-8") },
        { QStringLiteral("Western European (Windows)"), QStringLiteral("windows-1252") },
        { QStringLiteral("Western European (ISO)"), QStringLiteral("ISO-8859-1") },
        { QStringLiteral("Central European (Windows)"), QStringLiteral("windows-1250") },
        { QStringLiteral("Central European (ISO)"), QStringLiteral("ISO-8859-2") },
        { QStringLiteral("Cyrillic (Windows)"), QStringLiteral("windows-1251") },
        { QStringLiteral("Cyrillic (KOI8-R)"), QStringLiteral("KOI8-R") },
        { QStringLiteral("Greek (Windows)"), QStringLiteral("windows-1253") },
        { QStringLiteral("Turkish (Windows)"), QStringLiteral("windows-1254") },
        { QStringLiteral("Hebrew (Windows)"), QStringLiteral("windows-1255") },
        { QStringLiteral("Arabic (Windows)"), QStringLiteral("windows-1256") },
        { QStringLiteral("Baltic (Windows)"), QStringLiteral("windows-1257") },
        { QStringLiteral("Vietnamese (Windows)"), QStringLiteral("windows-1258") },
        { QStringLiteral("Thai (Windows)"), QStringLiteral("windows-874") },
        { QStringLiteral("Japanese (Shift-JIS)"), QStringLiteral("Shift_JIS") },
        { QStringLiteral("Japanese (EUC)"), QStringLiteral("EUC-JP") },
        { QStringLiteral("Chinese Simplified (GBK)"), QStringLiteral("GBK") },
        { QStringLiteral("Chinese Traditional (Big5)"), QStringLiteral("Big5") },
        { QStringLiteral("Korean (EUC-KR)"), QStringLiteral("EUC-KR") },
    };
    return list;
}

void TEmbeddedWB::PopupEncodingMenu(const QPoint &globalPos)
{
    if (!m_page)
        return;
    const QString current = TextEncoding();
    ModalRequest r;
    r.kind = QStringLiteral("menu");
    r.title = QStringLiteral("Encoding");
    for (const auto &e : TextEncodings())
        r.options << e.first;
    r.initial = current;
    const ModalAnswer answer = ModalSeam::run(r, [&] {
        QMenu menu(this);
        ModalAnswer chosen;
        for (int i = 0; i < TextEncodings().size(); ++i) {
            QAction *a = menu.addAction(TextEncodings().at(i).first);
            a->setCheckable(true);
            // Compared without case, so the current encoding is ticked even if the engine spells
            // its name differently from the list.
            a->setChecked(TextEncodings().at(i).second.compare(current, Qt::CaseInsensitive) == 0);
            a->setData(i);
        }
        if (QAction *a = menu.exec(globalPos))
            chosen.index = a->data().toInt();
        return chosen;
    });
    // An index outside the list changes nothing.
    if (answer.index >= 0 && answer.index < TextEncodings().size())
        SetTextEncoding(TextEncodings().at(answer.index).second);
}

// Two steps: the widget gets Qt's focus, then the document's window is focused by script, so that
// keys reach the page itself.
void TEmbeddedWB::SetFocusToDoc()
{
    setFocus(Qt::OtherFocusReason);
    if (m_page)
        m_page->runJavaScript(QStringLiteral("window.focus();"), QWebEngineScript::ApplicationWorld);
}

void TEmbeddedWB::FindText(const QString &text, bool backward, bool caseSensitive, std::function<void(bool, int)> done)
{
    // A browser without a page answers at once with no match, before this function returns; with a
    // page the answer comes later.
    if (!m_page) {
        if (done)
            done(false, 0);
        return;
    }
    QWebEnginePage::FindFlags flags;
    if (backward)
        flags |= QWebEnginePage::FindBackward;
    if (caseSensitive)
        flags |= QWebEnginePage::FindCaseSensitively;
    m_page->findText(text, flags, [done](const QWebEngineFindTextResult &r) {
        if (done)
            done(r.numberOfMatches() > 0, r.numberOfMatches());
    });
}

// ---- document access -------------------------------------------------------------------------

void TEmbeddedWB::probeRequest(const QString &op, const QJsonObject &args, std::function<void(const QJsonValue &)> done,
                               int waitMs)
{
    // Sends a request to the probe script in the page and keeps the callback under a number until
    // bridgeReply hands in the answer. A page that is not used answers null at once, so callers
    // must be ready for a callback before this returns.
    if (!m_page || !m_page->used()) {
        if (done)
            done(QJsonValue());
        return;
    }
    const int id = m_nextRequest++;
    // A missing callback is stored as an empty function, so bridgeReply and replacePage can call
    // each entry without a test.
    m_requests.insert(
        id, done ? std::move(done) : [](const QJsonValue &) {});
    QJsonObject a = args;
    a.insert(QStringLiteral("waitMs"), waitMs);
    // The arguments become JSON text inside a JSON array, so quotes in them are escaped and cannot
    // end the script early. Request 7 reads [7,"scroll","{...}"], and apply spreads the three
    // parts as the probe's parameters. With waitMs at 2000, the timer at the end answers null
    // after 5000 ms.
    const QJsonArray call { id, op, QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)) };
    const QString code = QStringLiteral("window.__cvnProbe ? window.__cvnProbe.request.apply(null, %1) : false")
                             .arg(QString::fromUtf8(QJsonDocument(call).toJson(QJsonDocument::Compact)));
    QPointer<TEmbeddedWB> self(this);
    m_page->runJavaScript(code, QWebEngineScript::ApplicationWorld, [self, id](const QVariant &started) {
        if (self && !started.toBool())
            self->bridgeReply(id, QStringLiteral("null")); // no probe in this document
    });
    // A document that goes away before it answers never will.
    QTimer::singleShot(waitMs + 3000, this, [this, id] { bridgeReply(id, QStringLiteral("null")); });
}

void TEmbeddedWB::bridgeReply(int id, const QString &json)
{
    // The first answer wins. The timer, a late report or a repeated one finds no entry for the
    // number and does nothing.
    auto it = m_requests.find(id);
    if (it == m_requests.end())
        return;
    const auto done = std::move(it.value());
    // Removed before the call: the callback may start new requests, which would change the map
    // under the iterator.
    m_requests.erase(it);
    done(parseJsonValue(json));
}

void TEmbeddedWB::bridgeHover(const QString &json)
{
    TPointerInfo info = WebDocument::pointerFromJson(parseJsonValue(json).toObject());
    if (!info.valid)
        return;
    const double z = ZoomFactor();
    // The page reports its own pixels; the view's are larger by the zoom. At 1.5, a point at 100
    // becomes 150. ElementAtPoint does the reverse.
    info.pos = QPoint(qRound(info.pos.x() * z), qRound(info.pos.y() * z));
    info.stampMs = PlatformSystem::monotonicMs();
    m_pointer = info;
    Q_EMIT pointerInfoChanged();
}

void TEmbeddedWB::bridgeKeyPress(bool activates)
{
    // The page's account of the key the user pressed last; a report of a key press that came
    // after a click tells nothing of the click.
    if (m_lastInput == TUserInput::Key)
        m_keyActivates = activates;
}

void TEmbeddedWB::bridgeUserAction(const QString &json)
{
    const QJsonObject o = parseJsonValue(json).toObject();
    QStringList path;
    for (const QJsonValue &v : o.value(QStringLiteral("path")).toArray()) {
        // The path must be made of numbers from 0 up; one other entry discards the whole report.
        // The path 0, 2 gives the key "0.2", which names one document among the nested frames.
        if (!v.isDouble() || v.toInt() < 0)
            return;
        path << QString::number(v.toInt());
    }
    TUserActionReport report;
    // The page supplies these values, so each is cut to a fixed size, and the frame count is held
    // within 0 and 1000.
    report.tag = o.value(QStringLiteral("tag")).toString().left(64).toUpper();
    report.outerHtml = o.value(QStringLiteral("markup")).toString().left(WebDocument::kOuterHtmlLimit);
    report.frames = qBound(0, o.value(QStringLiteral("frames")).toInt(), 1000);
    // A bounded number of documents: a page cannot make the program keep more than this.
    const QString key = path.join(QLatin1Char('.'));
    // With 1000 documents recorded, a new one is ignored, but a known one can still bring its
    // latest action. A new load empties the map.
    if (m_actions.size() >= 1000 && !m_actions.contains(key))
        return;
    m_actions.insert(key, report);
}

// For requests answered with a number. -1 stands for no answer, such as no probe in the document
// or a timeout, and is thus distinct from 0, nothing affected.
void TEmbeddedWB::probeCount(const QString &op, const QJsonObject &args, TCountCallback done)
{
    probeRequest(op, args, [done](const QJsonValue &v) {
        if (done)
            done(v.isDouble() ? v.toInt() : -1);
    });
}

// The view's position is divided by the zoom for the page: 150 at 1.5 asks about 100. The result
// carries the caller's own position again, so no rounding shows in it.
void TEmbeddedWB::ElementAtPoint(const QPoint &pos, std::function<void(const TPointerInfo &)> done)
{
    const double z = ZoomFactor();
    const QJsonObject args { { QStringLiteral("x"), pos.x() / z }, { QStringLiteral("y"), pos.y() / z } };
    probeRequest(QStringLiteral("hit"), args, [pos, done](const QJsonValue &v) {
        TPointerInfo info = WebDocument::pointerFromJson(v.toObject());
        info.pos = pos;
        info.stampMs = PlatformSystem::monotonicMs();
        if (done)
            done(info);
    });
}

void TEmbeddedWB::RequestSnapshot(const TSnapshotOptions &options, std::function<void(const TDocSnapshot &)> done)
{
    if (!m_page || !m_page->used() || LocationURL() == kAboutBlank) {
        // The blank page has nothing to report; it answers at once.
        TDocSnapshot s;
        // Marked as ok and complete, so a caller does not take the blank page for a failed request
        // and try again.
        s.ok = s.complete = true;
        TDocInfo blank;
        blank.url = kAboutBlank;
        blank.readyState = QStringLiteral("complete");
        s.docs << blank;
        if (done)
            done(s);
        return;
    }
    const QJsonObject args { { QStringLiteral("parts"), options.parts },
                             { QStringLiteral("textLimit"), options.textLimit },
                             { QStringLiteral("markupLimit"), options.markupLimit },
                             { QStringLiteral("includeFrames"), options.includeFrames } };
    probeRequest(
        QStringLiteral("snapshot"), args,
        [done, options](const QJsonValue &v) {
            // Anything but an object means that no answer came, and the caller gets a default
            // snapshot instead of waiting for ever.
            if (done)
                done(v.isObject() ? TDocSnapshot::fromJson(v.toObject(), options) : TDocSnapshot());
        },
        2000);
}

// Works like RequestSnapshot, with the facts limited to one tag. An empty tag name is answered at
// once with an empty, complete result.
void TEmbeddedWB::RequestAdFacts(const QString &tagName, std::function<void(const TAdFactsSnapshot &)> done)
{
    if (!m_page || !m_page->used() || LocationURL() == kAboutBlank || tagName.isEmpty()) {
        // The blank page holds no elements; it answers at once.
        TAdFactsSnapshot s;
        s.ok = s.complete = true;
        if (done)
            done(s);
        return;
    }
    probeRequest(
        QStringLiteral("adFacts"), { { QStringLiteral("tag"), tagName } },
        [done](const QJsonValue &v) {
            if (done)
                done(v.isObject() ? TAdFactsSnapshot::fromJson(v.toObject()) : TAdFactsSnapshot());
        },
        2000);
}

void TEmbeddedWB::RemoveElements(const QList<TElementRef> &refs, std::function<void(int)> done)
{
    if (refs.isEmpty()) {
        if (done)
            done(0);
        return;
    }
    QJsonArray list;
    // Null references are left out. If all were null, the request still goes out with an empty
    // list, and the answer is whatever the page counts.
    for (const TElementRef &r : refs)
        if (!r.isNull())
            list.append(r.id);
    probeCount(QStringLiteral("removeRefs"), { { QStringLiteral("refs"), list } }, done);
}

// A limit of 0 gives an empty text and a negative one the whole source. The cut is made after the
// engine has delivered everything, so it saves the caller memory, not the engine work.
void TEmbeddedWB::DocumentSource(int limit, std::function<void(const QString &)> done)
{
    if (!m_page) {
        if (done)
            done(QString());
        return;
    }
    m_page->toHtml([limit, done](const QString &html) {
        if (done)
            done(limit >= 0 ? html.left(limit) : html);
    });
}

void TEmbeddedWB::ReadDocumentFacts(const QString &url, std::function<void(const TPageDocFacts &)> done)
{
    probeRequest(QStringLiteral("docFacts"), { { QStringLiteral("url"), url } }, [done](const QJsonValue &v) {
        if (done)
            done(TPageDocFacts::fromJson(v));
    });
}

void TEmbeddedWB::ReadSelectionMarkup(std::function<void(const TSelectionMarkup &)> done)
{
    probeRequest(QStringLiteral("selectionMarkup"), {}, [done](const QJsonValue &v) {
        if (done)
            done(TSelectionMarkup::fromJson(v));
    });
}

// Moves by a distance. ScrollToTop and ScrollToEnd send the same "scroll" operation with a "to"
// value in place of dx and dy, so a change to that operation concerns all three.
void TEmbeddedWB::ScrollBy(int dx, int dy, bool allFrames, TCountCallback done)
{
    probeCount(
        QStringLiteral("scroll"),
        { { QStringLiteral("dx"), dx }, { QStringLiteral("dy"), dy }, { QStringLiteral("allFrames"), allFrames } },
        done);
}

void TEmbeddedWB::ScrollToTop(bool allFrames, TCountCallback done)
{
    probeCount(QStringLiteral("scroll"),
               { { QStringLiteral("to"), QStringLiteral("top") }, { QStringLiteral("allFrames"), allFrames } }, done);
}

void TEmbeddedWB::ScrollToEnd(bool allFrames, TCountCallback done)
{
    probeCount(QStringLiteral("scroll"),
               { { QStringLiteral("to"), QStringLiteral("end") }, { QStringLiteral("allFrames"), allFrames } }, done);
}

// Terms and colours travel as two separate lists in the caller's order. All frames are included
// here, with no choice for the caller.
void TEmbeddedWB::HighlightTerms(const QStringList &terms, const QStringList &colors, bool caseSensitive,
                                 TCountCallback done)
{
    probeCount(QStringLiteral("highlight"),
               { { QStringLiteral("terms"), QJsonArray::fromStringList(terms) },
                 { QStringLiteral("colors"), QJsonArray::fromStringList(colors) },
                 { QStringLiteral("caseSensitive"), caseSensitive },
                 { QStringLiteral("allFrames"), true } },
               done);
}

void TEmbeddedWB::ClearHighlights(TCountCallback done)
{
    probeCount(QStringLiteral("unhighlight"), {}, done);
}

// The names are the ones the probe expects, so both sides have to change together. The switch has
// no default, which lets a compiler warn when a new action is missing here.
static QString actionName(TEmbeddedWB::ElementAction action)
{
    switch (action) {
    case TEmbeddedWB::ElementAction::Hide:
        return QStringLiteral("hide");
    case TEmbeddedWB::ElementAction::Show:
        return QStringLiteral("show");
    case TEmbeddedWB::ElementAction::Remove:
        return QStringLiteral("remove");
    case TEmbeddedWB::ElementAction::Focus:
        return QStringLiteral("focus");
    case TEmbeddedWB::ElementAction::ScrollIntoView:
        return QStringLiteral("scrollIntoView");
    }
    return QString();
}

void TEmbeddedWB::ActOnElement(const TElementRef &ref, ElementAction action, TCountCallback done)
{
    probeCount(QStringLiteral("element"),
               { { QStringLiteral("ref"), ref.id }, { QStringLiteral("action"), actionName(action) } }, done);
}

void TEmbeddedWB::ActOnSelector(const QString &cssSelector, ElementAction action, bool allFrames, TCountCallback done)
{
    probeCount(QStringLiteral("select"),
               { { QStringLiteral("selector"), cssSelector },
                 { QStringLiteral("action"), actionName(action) },
                 { QStringLiteral("allFrames"), allFrames } },
               done);
}

// Uses the same "element" operation as ActOnElement, with an action of its own that carries the
// size.
void TEmbeddedWB::ResizePicture(const TElementRef &ref, int width, int height, TCountCallback done)
{
    probeCount(QStringLiteral("element"),
               { { QStringLiteral("ref"), ref.id },
                 { QStringLiteral("action"), QStringLiteral("resize") },
                 { QStringLiteral("width"), width },
                 { QStringLiteral("height"), height } },
               done);
}

void TEmbeddedWB::NeutralizePageHandlers(TCountCallback done, bool alsoUnload)
{
    // Each handler in a step of its own: a page that refuses one change keeps that handler only.
    QString clear;
    for (const char *handler : { "onbeforeunload", "onunload", "onerror", "onscroll" }) {
        // The unload handler goes only on request; the other three are cleared on each call.
        if (!alsoUnload && qstrcmp(handler, "onunload") == 0)
            continue;
        clear += QStringLiteral("try { window.%1 = null; } catch (e) {} ").arg(QLatin1String(handler));
    }
    // The top document directly in its own world, whatever its content policy; frames through
    // the probe.
    if (m_page && m_page->used())
        m_page->runJavaScript(clear, QWebEngineScript::MainWorld);
    // The count comes from the probe alone; the script above runs without an answer.
    probeCount(QStringLiteral("neutralize"),
               { { QStringLiteral("allFrames"), true }, { QStringLiteral("alsoUnload"), alsoUnload } }, done);
}

void TEmbeddedWB::InsertMarkup(const QString &html, InsertAt where, TCountCallback done)
{
    const QString at = where == InsertAt::BodyEnd ? QStringLiteral("bodyEnd")
        : where == InsertAt::Selection            ? QStringLiteral("selection")
                                                  : QStringLiteral("bodyStart");
    probeCount(QStringLiteral("insert"), { { QStringLiteral("html"), html }, { QStringLiteral("where"), at } }, done);
}

namespace {

// The page's answer to a selection edit: found and done 1, found and refused 2, none 0.
int selectionEditResult(const QJsonValue &v)
{
    // -1 keeps "the page did not answer" apart from 0, "it answered and found no selection".
    if (!v.isObject())
        return -1;
    const QJsonObject o = v.toObject();
    if (!o.value(QLatin1String("found")).toBool())
        return 0;
    return o.value(QLatin1String("done")).toBool() ? 1 : 2;
}

} // namespace

// Shares the "editSelection" operation with InsertMarkupAtSelection; "kind" tells the page whether
// to run a command or insert markup, and both give their result through selectionEditResult.
void TEmbeddedWB::ExecCommandOnSelection(const QString &command, const QString &value, TCountCallback done)
{
    const QJsonObject args { { QStringLiteral("kind"), QStringLiteral("command") },
                             { QStringLiteral("command"), command },
                             { QStringLiteral("value"), value } };
    probeRequest(QStringLiteral("editSelection"), args, [done](const QJsonValue &v) {
        if (done)
            done(selectionEditResult(v));
    });
}

void TEmbeddedWB::InsertMarkupAtSelection(const QString &html, SelectionPlace where, TCountCallback done)
{
    const QString at = where == SelectionPlace::Before ? QStringLiteral("before")
        : where == SelectionPlace::After               ? QStringLiteral("after")
                                                       : QStringLiteral("replace");
    const QJsonObject args { { QStringLiteral("kind"), QStringLiteral("markup") },
                             { QStringLiteral("html"), html },
                             { QStringLiteral("where"), at } };
    probeRequest(QStringLiteral("editSelection"), args, [done](const QJsonValue &v) {
        if (done)
            done(selectionEditResult(v));
    });
}

// When no answer comes, found is false and both texts are empty, so a caller should look at found
// before the text. WriteSpellCheckText sends a token as well, with the text to put back.
void TEmbeddedWB::ReadSpellCheckText(const QString &token, bool selectionOnly,
                                     std::function<void(const TSpellCheckText &)> done)
{
    const QJsonObject args { { QStringLiteral("token"), token }, { QStringLiteral("selectionOnly"), selectionOnly } };
    probeRequest(QStringLiteral("spellRead"), args, [done](const QJsonValue &v) {
        const QJsonObject o = v.toObject();
        TSpellCheckText t;
        t.found = o.value(QLatin1String("found")).toBool();
        t.kind = o.value(QLatin1String("kind")).toString();
        t.text = o.value(QLatin1String("text")).toString();
        if (done)
            done(t);
    });
}

void TEmbeddedWB::WriteSpellCheckText(const QString &token, const QString &text, TCountCallback done)
{
    const QJsonObject args { { QStringLiteral("token"), token }, { QStringLiteral("text"), text } };
    probeRequest(QStringLiteral("spellWrite"), args, [done](const QJsonValue &v) {
        if (done)
            done(v.isDouble() ? v.toInt() : -1);
    });
}

// No answer gives an empty object, so callers must expect any field to be absent.
void TEmbeddedWB::PrepareHighlight(std::function<void(const QJsonObject &)> done)
{
    probeRequest(QStringLiteral("highlightPrepare"), {}, [done](const QJsonValue &v) {
        if (done)
            done(v.toObject());
    });
}

void TEmbeddedWB::MarkTerm(const QString &term, const QString &color, const QString &stamp, bool anchored,
                           std::function<void(int, bool)> done)
{
    // One term for each request, with a wait of 10000 ms, so the request is given up after 13000
    // ms. A count that is missing or no number becomes -1.
    probeRequest(
        QStringLiteral("markTerm"),
        { { QStringLiteral("term"), term },
          { QStringLiteral("color"), color },
          { QStringLiteral("stamp"), stamp },
          { QStringLiteral("anchored"), anchored } },
        [done, anchored](const QJsonValue &v) {
            const QJsonObject o = v.toObject();
            if (done)
                done(o.value(QStringLiteral("count")).isDouble() ? o.value(QStringLiteral("count")).toInt() : -1,
                     o.value(QStringLiteral("anchored")).toBool(anchored));
        },
        10000);
}

void TEmbeddedWB::InsertHighlightSummary(const QString &html, bool anyDocument, bool firstFrame, const QString &target,
                                         bool rowsStarStar, TCountCallback done)
{
    probeCount(QStringLiteral("summary"),
               { { QStringLiteral("html"), html },
                 { QStringLiteral("anyDocument"), anyDocument },
                 { QStringLiteral("firstFrame"), firstFrame },
                 { QStringLiteral("target"), target },
                 { QStringLiteral("rowsStarStar"), rowsStarStar } },
               done);
}

void TEmbeddedWB::FindNextMatch(const QString &text, bool cont, const QString &startKey, bool byShortcut,
                                std::function<void(const TFindAnswer &)> done)
{
    probeRequest(
        QStringLiteral("findNext"),
        { { QStringLiteral("text"), text },
          { QStringLiteral("cont"), cont },
          { QStringLiteral("startKey"), startKey },
          { QStringLiteral("byShortcut"), byShortcut } },
        [done](const QJsonValue &v) {
            TFindAnswer a;
            const QJsonObject o = v.toObject();
            // Tells a page that did not answer from one that searched and found nothing; found is
            // false in both cases.
            a.answered = v.isObject();
            a.found = o.value(QStringLiteral("found")).toBool();
            a.startSeen = o.value(QStringLiteral("seen")).toBool();
            // The key and the address come from the page and are kept by the caller, so their
            // length is limited: a key of 500 characters is cut to 200.
            a.key = o.value(QStringLiteral("key")).toString().left(200);
            a.url = o.value(QStringLiteral("url")).toString().left(WebDocument::kAddressLimit);
            if (done)
                done(a);
        },
        5000);
}
