#pragma once

// A main window created in a temporary home for one test: the user's data folder, its uprf.ini
// written by the test, dialogs scripted, the master timer driven tick by tick.
#include "foundation/handoverreceivers.h"
#include "foundation/memini.h"
#include "foundation/servicefakes.h"
#include "foundation/startupglobals.h"
#include "foundation/windowupdatelock.h"
#include "mainwindow/browserwindow.h"
#include "mainwindow/browserhost.h"
#include "mainwindow/createbrowserwindows.h"
#include "mainwindow/cvnform.h"
#include "mainwindow/mastertimer.h"
#include "platform/modalseam.h"
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <functional>
#include <memory>

class BrowserWindowTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        dialogs = std::make_unique<ScriptedDialogs>();
        sUserName = QStringLiteral("tester");
        sExeDir = tree->installDir() + QStringLiteral("/tester/");
        sUserKvdatDir = tree->path(QStringLiteral("appdata/tester/kvdat/"));
        sInstallKvdatDir = tree->installDir() + QStringLiteral("/kvdat/");
        sInstallAboutsDir = tree->installDir() + QStringLiteral("/abouts/");
        QDir().mkpath(sUserKvdatDir);
        bStartingUp = false;
        bIsPrimaryInstance = true;
        bVistaOrLater = true;
        iPendingLaunchAction = 0;
        sPendingLaunchTarget.clear();
        bPendingCopyDataWord = false;
        sPendingCopyDataWord.clear();
        bPendingSflFirstPage = false;
        bShowSessionLauncherAtStart = false;
        bRecoverSessionsAtStart = false;
        bLaunchQuickGroupsAtStart = false;
        bShowUpdateCheckPage = false;
        bWindowUpdateLocked = false;
        StartupPrefs() = TPrefsSnapshot();
    }

    void TearDown() override
    {
        destroyWindows();
        dialogs.reset();
        TempHomeTest::TearDown();
    }

    // The two per-process objects go, with the settings the start read.
    void destroyWindows()
    {
        LockWindowUpdateForHandle(nullptr);
        delete browser;
        delete cvn;
        browser = nullptr;
        cvn = nullptr;
        StartupPrefs() = TPrefsSnapshot();
    }

    QString prefsPath() const { return sUserKvdatDir + QStringLiteral("uprf.ini"); }

    // Writes uprf.ini: a settled user (first run over, launch choice made, help shown) with
    // the given "key=value" lines of section prf on top.
    void writePrefs(const QStringList &lines, bool settled = true)
    {
        QByteArray text = "[prf]\r\n";
        QStringList all = lines;
        if (settled)
            all << QStringLiteral("1xUsStaIns=0") << QStringLiteral("UDlHePae=0") << QStringLiteral("Onthlpdcs=0");
        QStringList seen;
        for (const QString &line : all) {
            const QString key = line.section(QLatin1Char('='), 0, 0).toLower();
            if (seen.contains(key))
                continue;
            seen << key;
            text += line.toUtf8() + "\r\n";
        }
        QFile f(prefsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text + "\r\n");
    }

    // The start's settings load, then the two per-process objects.
    void create(const QString &firstParameter = QString())
    {
        loadPrefs();
        createWindows(firstParameter);
    }
    void loadPrefs()
    {
        ChangeIniFileLocked(prefsPath(), [](TMemIniFile &ini) { return LoadStartupPrefs(ini); });
    }
    // A second start of the same user in the same home.
    void recreate(const QString &firstParameter = QString())
    {
        destroyWindows();
        ModalSeam::reset();
        ModalSeam::setScripted(true);
        create(firstParameter);
    }
    void createWindows(const QString &firstParameter = QString())
    {
        bStartingUp = true;
        const TBrowserWindows windows = CreateBrowserWindows();
        cvn = windows.cvn;
        browser = windows.browser;
        browser->StartRecords->sCommandLineParam = firstParameter;
    }

    // Shows the window (its show handler runs) and ticks until the start-up is over.
    void showAndFinishStartup()
    {
        browser->show();
        for (int i = 0; i < 200 && browser->Marks.iPostStartupTicksLeft != -9; ++i)
            tick();
    }

    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            browser->MasterTimer->timerMASTERTimer();
    }

    QString prf(const QString &key, const QString &def = QStringLiteral("(missing)")) const
    {
        TMemIniFile ini(prefsPath());
        return ini.ReadString(QStringLiteral("prf"), key, def);
    }

    // Lets the event loop run until `done` holds (FALSE after `timeoutMs`); the engine's replies
    // and the window's queued work need it.
    static bool waitFor(const std::function<bool()> &done, int timeoutMs = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > timeoutMs)
                return false;
            QTest::qWait(20);
        }
        return true;
    }

    QStringList shownTitles() const
    {
        QStringList titles;
        for (const ModalRequest &r : ModalSeam::shown())
            titles << r.title;
        return titles;
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
    // The program's ends (the message loop's and the process's) are counted, not taken.
    FakeStartupServices startupServices;
    TfrmCVN *cvn = nullptr;
    TfrmBrowser *browser = nullptr;
};
