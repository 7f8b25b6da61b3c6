#pragma once

// The window the picture tests drive: a real window over pages of a loopback server, with the
// user's picture store and temporary folders in the test's home.
#include "support/browserpagefixture.h"

#include "foundation/startupglobals.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>

class PicturePageTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        sMyPicturesDir = tree->path(QStringLiteral("pictures/"));
        sUserTempDir = tree->path(QStringLiteral("appdata/tester/kvdat/temp/"));
        QDir().mkpath(sUserTempDir);
    }

    // The window, shown and active.
    void open()
    {
        openWindow();
        browser->activateWindow();
        QApplication::setActiveWindow(browser);
    }
    // The page at `path`, loaded completely in the first tab.
    bool loadPage(const QString &path)
    {
        const QString address = url(path);
        return browser->Navigation->Go(wb, address) &&
            waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == address; });
    }
    void servePicture(const QByteArray &path, const QByteArray &type, const QByteArray &bytes)
    {
        TestHttpServer::Response r;
        r.contentType = type;
        r.body = bytes;
        server.route(path, r);
    }
    // A picture of one colour in a file format ("PNG", "JPEG" ...).
    static QByteArray pictureBytes(const char *format, int w, int h, Qt::GlobalColor color = Qt::blue)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }
    // Where the pointer reaches the page.
};
