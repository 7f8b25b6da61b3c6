#pragma once

// A shown main window of 1200 x 860, active and past its start-up, over a sound server of the
// test's own (a null sink): the base of the tests that play media and move the mixer. The
// music folder is a folder of the test's temporary tree.
#include "support/browserfixture.h"
#include "support/soundserver.h"

#include "downloads/mediamodule.h"
#include "foundation/startupglobals.h"
#include "mainwindow/browsercontrols.h"
#include "platform/mediaplayer.h"

#include <QApplication>
#include <QDir>

class SoundWindowTest : public BrowserWindowTest
{
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        QString error;
        ASSERT_TRUE(sound.start(&error)) << error.toStdString();
        music = tree->path(QStringLiteral("music/"));
        QDir().mkpath(music + QStringLiteral("lists"));
        sMyMusicDir = music;
        writePrefs({});
        create();
        showAndFinishStartup();
        browser->Run.bStartingUp = false;
        browser->activateWindow();
        QApplication::setActiveWindow(browser);
        ASSERT_TRUE(waitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 5000));
        browser->resize(1200, 860);
        ASSERT_TRUE(waitFor([&] { return browser->width() == 1200; }, 5000));
        browser->ReattachApplicationMessageHook();
        media = browser->Media.get();
    }
    void TearDown() override
    {
        // Nothing plays when the window goes, so nothing is handed to the desktop's player.
        if (media && media->Player())
            media->Player()->stop();
        destroyWindows();
        sound.stop();
        BrowserWindowTest::TearDown();
    }

    TestSoundServer sound;
    QString music;
    TMediaModule *media = nullptr;
};
