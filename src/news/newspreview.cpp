/*
 * Renders news story HTML in a web view that stays cut off from the network. The view hands markup
 * to its page, which runs on a locked-down profile whose interceptor screens resource requests.
 * Navigation is judged separately by the page: loads started by the view pass, while a followed
 * link goes to the OpenLink callback. The view raises bOwnNavigation just before each setHtml, and
 * the page lowers it on the next request it accepts.
 */
#include "newspreview.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

namespace {

// Only the document itself (and inline data) may load: no request leaves the machine.
class TNoNetworkInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QString scheme = info.requestUrl().scheme().toLower();
        if (scheme != QLatin1String("data") && scheme != QLatin1String("about"))
            info.block(true);
    }
};

QWebEngineProfile *PreviewProfile(QObject *parent)
{
    auto *profile = new QWebEngineProfile(parent); // off the record: nothing kept on disk
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // The profile does not take ownership of an interceptor, so parenting it to the profile ties
    // their lifetimes together.
    profile->setUrlRequestInterceptor(new TNoNetworkInterceptor(profile));
    QWebEngineSettings *s = profile->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    return profile;
}

} // namespace

TNewsPreviewPage::TNewsPreviewPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{ }

bool TNewsPreviewPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    // The flag is good for one navigation: left set, it would let the next clicked link load in
    // the preview.
    if (bOwnNavigation || url.scheme() == QLatin1String("data") || url.toString() == QLatin1String("about:blank")) {
        bOwnNavigation = false;
        return true;
    }
    // Frames inside a story are refused without reaching OpenLink, so an embedded frame cannot
    // launch a link by itself.
    if (!isMainFrame)
        return false;
    if (OpenLink)
        OpenLink(url);
    return false;
}

QWebEnginePage *TNewsPreviewPage::createWindow(WebWindowType)
{
    return nullptr;
}

// The page belongs to the view but its profile to profileParent, which must outlive the view
// because a profile has to outlast its pages.
TNewsPreviewView::TNewsPreviewView(QWidget *parent, QObject *profileParent)
    : QWebEngineView(parent)
    , m_page(new TNewsPreviewPage(PreviewProfile(profileParent), this))
{
    setObjectName(QStringLiteral("WBNewsfeedDisplay"));
    setPage(m_page);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void TNewsPreviewView::ShowStoryHtml(const QString &html)
{
    m_used = true;
    m_page->bOwnNavigation = true;
    m_page->setHtml(html, QUrl(QStringLiteral("about:blank")));
}

void TNewsPreviewView::Blank()
{
    // A view that never showed a story has no renderer yet: it stays that way.
    if (!m_used)
        return;
    m_page->bOwnNavigation = true;
    m_page->setHtml(QString(), QUrl(QStringLiteral("about:blank")));
}
