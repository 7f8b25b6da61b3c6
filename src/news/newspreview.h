#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>

class QWebEngineProfile;

// The HTML story preview: a web view whose page runs no scripts or plugins, loads nothing from
// the network (a story's markup comes from outside) and hands every navigation a click asks for
// to `OpenLink` instead of following it.
class TNewsPreviewPage : public QWebEnginePage
{
    Q_OBJECT
public:
    TNewsPreviewPage(QWebEngineProfile *profile, QObject *parent);
    std::function<void(const QUrl &)> OpenLink;
    bool bOwnNavigation = false; // the next navigation is the program's own

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
};

class TNewsPreviewView : public QWebEngineView
{
    Q_OBJECT
public:
    // `profileParent` owns the preview's own profile; it must outlive this view.
    TNewsPreviewView(QWidget *parent, QObject *profileParent);
    TNewsPreviewPage *Page() const { return m_page; }
    // Shows a story's markup as a document of its own.
    void ShowStoryHtml(const QString &html);
    void Blank();

private:
    TNewsPreviewPage *m_page;
    bool m_used = false;
};
