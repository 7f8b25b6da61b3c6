#include "webpage.h"

#include "webbrowser.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestInfo>

#include <future>
#include <mutex>
#include <system_error>

// The page scripts are compiled into this static library; make sure they are registered.
static void initWebScripts()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(webscripts);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

QString resourceText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The scripts every page is given, read and compacted once: ahead, on a thread of their own,
// where the start asked for it (TWebPage::ReadScriptsAhead), else by the first page.
struct TPageScripts
{
    QString channel;
    QString probe;
    QString windowOpen;
};

TPageScripts readPageScripts()
{
    initWebScripts();
    return { CompactPageScript(resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js"))),
             CompactPageScript(resourceText(QStringLiteral(":/webscripts/probe.js"))),
             CompactPageScript(resourceText(QStringLiteral(":/webscripts/windowopen.js"))) };
}

std::mutex g_scriptsMutex;
std::future<TPageScripts> g_scriptsAhead;
bool g_scriptsTaken = false;

const TPageScripts &pageScripts()
{
    static const TPageScripts scripts = [] {
        std::future<TPageScripts> ahead;
        {
            const std::lock_guard lock(g_scriptsMutex);
            ahead = std::move(g_scriptsAhead);
            g_scriptsTaken = true;
        }
        return ahead.valid() ? ahead.get() : readPageScripts();
    }();
    return scripts;
}

QWebEngineScript isolatedScript(const QString &name, const QString &source, bool subFrames)
{
    QWebEngineScript s;
    s.setName(name);
    s.setSourceCode(source);
    s.setWorldId(QWebEngineScript::ApplicationWorld);
    s.setInjectionPoint(QWebEngineScript::DocumentCreation);
    s.setRunsOnSubFrames(subFrames);
    return s;
}

} // namespace

QString CompactPageScript(const QString &source)
{
    QString out;
    out.reserve(source.size());
    for (QStringView line : QStringView(source).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("//")))
            continue;
        // A line break inside a template text or after a string's backslash belongs to the
        // text: leading blanks there are the text's own.
        if (line.count(QLatin1Char('`')) % 2 != 0 || line.endsWith(QLatin1Char('\\')))
            return source;
        out += line;
        out += QLatin1Char('\n');
    }
    return out;
}

TWebBridge::TWebBridge(TEmbeddedWB *browser, QObject *parent)
    : QObject(parent)
    , m_browser(browser)
{ }

void TWebBridge::hover(const QString &json)
{
    if (m_browser)
        m_browser->bridgeHover(json);
}

void TWebBridge::action(const QString &json)
{
    if (m_browser)
        m_browser->bridgeUserAction(json);
}

void TWebBridge::reply(int id, const QString &json)
{
    if (m_browser)
        m_browser->bridgeReply(id, json);
}

void TWebBridge::readyState(const QString &state, const QString &url)
{
    if (m_browser)
        m_browser->bridgeReadyState(state, url);
}

void TWebBridge::windowRefused()
{
    if (m_browser)
        m_browser->bridgeWindowRefused();
}

void TWebBridge::keyPress(bool activates)
{
    if (m_browser)
        m_browser->bridgeKeyPress(activates);
}

TPageRequestInterceptor::TPageRequestInterceptor(TEmbeddedWB *browser, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , m_browser(browser)
{ }

void TPageRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (m_browser)
        m_browser->interceptRequest(info);
    else
        info.block(true);
}

TWebPage::TWebPage(QWebEngineProfile *profile, TEmbeddedWB *browser, const QString &secret)
    : QWebEnginePage(profile, browser)
    , m_browser(browser)
    , m_channel(new QWebChannel(this))
    , m_bridge(new TWebBridge(browser, m_channel))
    , m_interceptor(new TPageRequestInterceptor(browser, this))
{
    m_channel->registerObject(QStringLiteral("cvnBridge"), m_bridge);
    setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);
    setUrlRequestInterceptor(m_interceptor);

    // The channel's client in the top frame's isolated world, then the probe in every frame.
    const TPageScripts &texts = pageScripts();
    QString probeJs = texts.probe;
    probeJs.replace(QLatin1String("@@SECRET@@"), secret);
    scripts().insert(isolatedScript(QStringLiteral("cvn-webchannel"), texts.channel, false));
    scripts().insert(isolatedScript(QStringLiteral("cvn-probe"), probeJs, true));
    // The page's window.open tells the probe of a window the engine refused.
    QWebEngineScript windowOpen = isolatedScript(QStringLiteral("cvn-window-open"), texts.windowOpen, true);
    windowOpen.setWorldId(QWebEngineScript::MainWorld);
    scripts().insert(windowOpen);
}

void TWebPage::ReadScriptsAhead()
{
    const std::lock_guard lock(g_scriptsMutex);
    if (g_scriptsTaken || g_scriptsAhead.valid())
        return;
    try {
        g_scriptsAhead = std::async(std::launch::async, readPageScripts);
    } catch (const std::system_error &) {
        // No thread to spare: the first page reads them.
    }
}

void TWebPage::forgetBrowser()
{
    m_browser = nullptr;
    m_bridge->forgetBrowser();
    m_interceptor->forgetBrowser();
}

void TWebPage::triggerAction(WebAction action, bool checked)
{
    // The engine's own reload (its context menu) goes through the control's refresh event.
    if ((action == Reload || action == ReloadAndBypassCache) && (!m_browser || !m_browser->pageRefreshAction()))
        return;
    QWebEnginePage::triggerAction(action, checked);
}

bool TWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    m_used = true;
    return m_browser && m_browser->pageAcceptNavigation(url, type, isMainFrame);
}

QWebEnginePage *TWebPage::createWindow(WebWindowType)
{
    // New windows are decided in the browser's new-window events; one nobody took is refused.
    return nullptr;
}

void TWebPage::javaScriptAlert(const QUrl &, const QString &msg)
{
    if (m_browser)
        m_browser->pageAlert(msg);
}

bool TWebPage::javaScriptConfirm(const QUrl &, const QString &msg)
{
    return m_browser && m_browser->pageConfirm(msg);
}

bool TWebPage::javaScriptPrompt(const QUrl &, const QString &msg, const QString &defaultValue, QString *result)
{
    return m_browser && m_browser->pagePrompt(msg, defaultValue, result);
}

void TWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                        const QString &sourceID)
{
    if (m_browser)
        m_browser->pageConsoleMessage(static_cast<int>(level), message, lineNumber, sourceID);
}
