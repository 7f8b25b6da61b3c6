#pragma once

#include <QObject>
#include <QString>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

#include <functional>

class TEmbeddedWB;
class QWebChannel;

// A page script as every frame is given it: without its whole-line comments, blank lines and
// indentation. The engine keeps and compiles the text of each script in every page process, so
// the shorter text is less memory in each. A script whose lines could not be told apart safely
// (a template text or a string that goes on past the end of a line) is returned as it is.
QString CompactPageScript(const QString &source);

// The object the page probe talks to (through the web channel, in the probe's isolated world
// only). Everything arrives as JSON text and is parsed by the browser.
class TWebBridge : public QObject
{
    Q_OBJECT
public:
    explicit TWebBridge(TEmbeddedWB *browser, QObject *parent);
    void forgetBrowser() { m_browser = nullptr; }

public Q_SLOTS:
    void hover(const QString &json);
    void action(const QString &json);
    void reply(int id, const QString &json);
    void readyState(const QString &state, const QString &url);
    void windowRefused();
    void keyPress(bool activates);

private:
    TEmbeddedWB *m_browser;
};

// Per-browser request blocking: the browser's blocker decides for every request of its page.
class TPageRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    TPageRequestInterceptor(TEmbeddedWB *browser, QObject *parent);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
    void forgetBrowser() { m_browser = nullptr; }

private:
    TEmbeddedWB *m_browser;
};

// The engine page of one browser: it hands the engine's questions to its browser.
class TWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    TWebPage(QWebEngineProfile *profile, TEmbeddedWB *browser, const QString &secret);
    // Reads and compacts the scripts every page is given on a thread of its own, for the first
    // page to take: the start calls it before the engine starts its profile.
    static void ReadScriptsAhead();

    TEmbeddedWB *browser() const { return m_browser; }
    // The page outlives its browser (a print keeps it until the engine made its PDF): it no
    // longer reaches the browser, refuses navigations, windows and requests, and answers its
    // script boxes with no.
    void forgetBrowser();
    // True once the page was asked to load anything.
    bool used() const { return m_used; }
    void markUsed() { m_used = true; }

    void triggerAction(WebAction action, bool checked = false) override;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

private:
    TEmbeddedWB *m_browser;
    QWebChannel *m_channel;
    TWebBridge *m_bridge;
    TPageRequestInterceptor *m_interceptor;
    bool m_used = false;
};
