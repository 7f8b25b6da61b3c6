#pragma once

// The desktop as the freedesktop.org tools see it, kept inside a test's private home: no system
// folders of desktop entries or MIME types (XDG_DATA_DIRS names an empty folder), no desktop
// environment and no $BROWSER, so that xdg-mime and xdg-settings answer from the private home
// alone. The variables come back when the guard goes.
#include "support/testenv.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class DesktopEnvGuard
{
public:
    explicit DesktopEnvGuard(const TempUserTree &tree)
        : m_tree(tree)
    {
        QDir().mkpath(tree.path(QStringLiteral("system-data")));
        set("XDG_DATA_DIRS", QFile::encodeName(tree.path(QStringLiteral("system-data"))));
        for (const char *name : { "BROWSER", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                  "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "XDG_SESSION_DESKTOP" })
            set(name, QByteArray());
    }
    ~DesktopEnvGuard()
    {
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first.constData());
            else
                qputenv(it->first.constData(), it->second);
        }
    }
    DesktopEnvGuard(const DesktopEnvGuard &) = delete;
    DesktopEnvGuard &operator=(const DesktopEnvGuard &) = delete;

    // Another web browser, installed and chosen as the default web browser.
    void installOtherBrowserAsDefault() const
    {
        const QString applications = m_tree.dataHome() + QStringLiteral("/applications/");
        QDir().mkpath(applications);
        QFile entry(applications + QStringLiteral("other-browser.desktop"));
        if (entry.open(QIODevice::WriteOnly))
            entry.write("[Desktop Entry]\nType=Application\nName=Other Browser\nExec=/bin/true %u\n"
                        "MimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;\n");
        QFile list(m_tree.configHome() + QStringLiteral("/mimeapps.list"));
        if (list.open(QIODevice::WriteOnly))
            list.write("[Default Applications]\ntext/html=other-browser.desktop\n"
                       "x-scheme-handler/http=other-browser.desktop\nx-scheme-handler/https=other-browser.desktop\n");
    }

private:
    void set(const char *name, const QByteArray &value)
    {
        m_saved.append({ QByteArray(name), qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray() });
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    const TempUserTree &m_tree;
    QList<QPair<QByteArray, QByteArray>> m_saved;
};

// A private home with the desktop guard above.
class DesktopHomeTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        desktop = std::make_unique<DesktopEnvGuard>(*tree);
    }
    void TearDown() override
    {
        desktop.reset();
        TempHomeTest::TearDown();
    }
    void installOtherBrowserAsDefault() const { desktop->installOtherBrowserAsDefault(); }
    std::unique_ptr<DesktopEnvGuard> desktop;
};
