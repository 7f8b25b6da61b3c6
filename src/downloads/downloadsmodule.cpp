#include "downloadsmodule.h"
#include "downloads/downloadform.h"
#include "downloads/downloadnames.h"
#include "platform/webdownload.h"

#include <QWebEngineDownloadRequest>

#include "foundation/basiccontrols.h"
#include "foundation/helpercontrol.h"
#include "foundation/messagedlg.h"
#include "foundation/standin.h"
#include "foundation/startupglobals.h"
#include "mainwindow/browserwindow.h"
#include "mainwindow/imgbtn.h"
#include "mainwindow/mastertimer.h"
#include "platform/atomicfile.h"
#include "platform/registry.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

TDownloadsModule::TDownloadsModule(TfrmBrowser &browser)
    : Browser(browser)
{ }

TDownloadsModule::~TDownloadsModule()
{
    delete DownloadForm.data();
}

// --- The download manager window.

TDownloadForm *TDownloadsModule::Form() const
{
    return qobject_cast<TDownloadForm *>(DownloadForm.data());
}

void TDownloadsModule::CreateDownloadForm()
{
    if (DownloadForm)
        return;
    DownloadShared.sDesktopDir = sDesktopDir;
    // A window of its own, owned by the application: it outlives a hidden main window that
    // waits for its downloads.
    DownloadForm = new TDownloadForm(Browser, DownloadShared);
}

int TDownloadsModule::DownloadFormRequestMethod()
{
    const TDownloadForm *form = Form();
    return form && form->IEDownload1()->Method == TBindVerbOption::Post ? 1 : 0;
}

void TDownloadsModule::SetDownloadFormRequestMethod(int method)
{
    if (TDownloadForm *form = Form())
        form->IEDownload1()->Method = method == 1 ? TBindVerbOption::Post : TBindVerbOption::Get;
}

void TDownloadsModule::ShowDownloadFolderOnDownloadForm()
{
    if (TDownloadForm *form = Form())
        form->ShowDefaultFolderInLabel();
}

bool TDownloadsModule::DownloadManagerHoldsDownloads()
{
    const TDownloadForm *form = Form();
    return form && form->isVisible() && form->RowCount() > 0;
}

void TDownloadsModule::btnDownloadMgrClick(QObject *)
{
    if (bStartingUp || Browser.MasterTimer->state.bPostStartupLoading)
        return;
    const bool wasVisible = DownloadForm && DownloadForm->isVisible();
    if (!Check4AndCreateDLFormIfNeeded(0))
        return;
    TDownloadForm *form = Form();
    if (!form)
        return;
    if (!form->isVisible())
        form->show();
    if (!wasVisible || form->isMinimized()) {
        if (form->isMinimized())
            form->showNormal();
        form->raise();
        if (QGuiApplication::applicationState() == Qt::ApplicationActive)
            form->activateWindow();
    }
}

void TDownloadsModule::GoSetMiscDownloadManagerCaptionsIncDownloadForm()
{
    GuardedStep([&] {
        if (Browser.btnDownloadMgr)
            SetControlHint(Browser.btnDownloadMgr,
                           bEnableDownloadManager ? Browser.sDownloadMgrOnHint : Browser.sDownloadMgrOffHint);
        if (Browser.EnableDownloadManager1)
            Browser.EnableDownloadManager1->setText(bEnableDownloadManager
                                                        ? QStringLiteral("Disable the Download Manager")
                                                        : QStringLiteral("Enable the Download Manager"));
        // The download window's status label and switch follow it too once it exists.
        if (TDownloadForm *form = Form())
            form->SetManagerSwitchTexts(bEnableDownloadManager, false);
    });
}

bool TDownloadsModule::GetDefaultDownloadDirectory(QString &folder)
{
    DownloadShared.sDesktopDir = sDesktopDir;
    folder = GetDefaultDownloadFolderFunc(DownloadShared);
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

bool TDownloadsModule::ReadCorvalUserMediaFilePreferenceFromRegistry(const QString &userName, const QString &ext,
                                                                     int &action, QString &program)
{
    if (userName.isEmpty() || ext.isEmpty())
        return false;
    const QString key =
        QStringLiteral("Software\\Corvalon\\") + userName + QStringLiteral("\\FileAssociations\\") + ext;
    try {
        if (!Registry::keyExists(Registry::Hive::CurrentUser, key))
            return false;
        const std::optional<qint64> stored = Registry::readInteger(Registry::Hive::CurrentUser, key, QString());
        if (!stored)
            return false;
        action = int(*stored);
        program = Registry::readString(Registry::Hive::CurrentUser, key, QStringLiteral("p")).value_or(QString());
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString TDownloadsModule::GetCommonNameOfViewerEXEIfAvailable(const QString &programPath)
{
    QString name = QFileInfo(programPath).fileName();
    if (name.isEmpty())
        name = programPath;
    const QString lower = name.toLower();
    if (lower == QLatin1String("wmplayer.exe"))
        return QStringLiteral("Windows Media Player");
    if (lower == QLatin1String("quicktimeplayer.exe"))
        return QStringLiteral("Quicktime Player");
    if (lower.contains(QLatin1String("acrord")))
        return QStringLiteral("Adobe Acrobat Reader");
    return name;
}

void TDownloadsModule::LoadDLMgrExcludedDomains(const QString &kvdatDir)
{
    slistDLMgrExcludedDomains.clear();
    bool exists = false;
    bool ok = false;
    const QByteArray bytes = readWholeFile(kvdatDir + QStringLiteral("ExclDom.dt"), &exists, &ok);
    if (exists && ok) {
        QString text = QString::fromUtf8(bytes);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                slistDLMgrExcludedDomains.append(line);
    }
    bDLMgrExcludedDomainsInUse = !slistDLMgrExcludedDomains.isEmpty();
    if (bDLMgrExcludedDomainsInUse && Browser.cmbDLMgrExcludedDomains) {
        Browser.cmbDLMgrExcludedDomains->clear();
        Browser.cmbDLMgrExcludedDomains->addItems(slistDLMgrExcludedDomains);
        Browser.cmbDLMgrExcludedDomains->setCurrentIndex(0);
    }
}

void TDownloadsModule::FindCDDrivesForEjectButtons()
{
    CVN_STANDIN("media", "FindCDDrivesForEjectButtons");
}

QStringList TDownloadsModule::MixerDeviceNames()
{
    // No mixer device is reported yet.
    CVN_STANDIN("media", "MixerDeviceNames");
    return {};
}

void TDownloadsModule::cbMixersChange(QObject *)
{
    CVN_STANDIN("media", "cbMixersChange");
}

void TDownloadsModule::DoInitialVolumeTestAndResetIfZero()
{
    CVN_STANDIN("media", "DoInitialVolumeTestAndResetIfZero");
}

bool TDownloadsModule::MediaPlayerFullScreen()
{
    // No media player exists yet, so none plays full screen.
    CVN_STANDIN("media", "MediaPlayerFullScreen");
    return false;
}

bool TDownloadsModule::MoveLinkToNewRediZevuTab(TEmbeddedWB *, int, int, const QString &, const QString &,
                                                const QByteArray &, bool &)
{
    // The link is not moved: it opens in its own tab.
    CVN_STANDIN("navigation", "MoveLinkToNewRediZevuTab");
    return false;
}

bool TDownloadsModule::ExamineFileAndFormPost(TEmbeddedWB *, int, const QString &, const QString &, bool,
                                              const QByteArray &, const QString &, bool &)
{
    CVN_STANDIN("downloads", "ExamineFileAndFormPost");
    return false;
}

// --- Handlers of the main window's controls for work not built yet.

void TDownloadsModule::EnableDownloadManager1Click(QObject *)
{
    CVN_STANDIN("downloads", "EnableDownloadManager1Click");
}

void TDownloadsModule::btnMediaPlayerClick(QObject *)
{
    CVN_STANDIN("media", "btnMediaPlayerClick");
}

void TDownloadsModule::btnMuteWavClick(QObject *)
{
    CVN_STANDIN("media", "btnMuteWavClick");
}

void TDownloadsModule::btnMP3smallClick(QObject *)
{
    CVN_STANDIN("media", "btnMP3smallClick");
}

void TDownloadsModule::btnPlaylistShowHideClick(QObject *)
{
    CVN_STANDIN("media", "btnPlaylistShowHideClick");
}

// --- Work the master timer's tick hands to this module.

void TDownloadsModule::PlayNotifySound(const QString &)
{
    CVN_STANDIN("media", "PlayNotifySound");
}

void TDownloadsModule::BuildPopMenuFromPlaylistCollection()
{
    CVN_STANDIN("media", "BuildPopMenuFromPlaylistCollection");
}

bool TDownloadsModule::MediaPlayerHasCurrentItem()
{
    CVN_STANDIN("media", "MediaPlayerHasCurrentItem");
    return false;
}

QString TDownloadsModule::MediaPlayerStatusText()
{
    CVN_STANDIN("media", "MediaPlayerStatusText");
    return {};
}

QString TDownloadsModule::CurrentMediaName(bool &ok)
{
    CVN_STANDIN("media", "CurrentMediaName");
    ok = false;
    return {};
}

QStringList TDownloadsModule::PlaylistCaptions()
{
    CVN_STANDIN("media", "PlaylistCaptions");
    return {};
}

void TDownloadsModule::SelectPlaylistRow(int)
{
    CVN_STANDIN("media", "SelectPlaylistRow");
}

void TDownloadsModule::RedockMediaPlayerIfPageLeft()
{
    CVN_STANDIN("media", "RedockMediaPlayerIfPageLeft");
}

void TDownloadsModule::GoSizeMediaPlayerAndControls()
{
    CVN_STANDIN("media", "GoSizeMediaPlayerAndControls");
}

void TDownloadsModule::PlaySelectedPlaylistRow(int)
{
    CVN_STANDIN("media", "PlaySelectedPlaylistRow");
}

int TDownloadsModule::OwnDownloadsRunning() const
{
    return TRunningDownloads::instance().count();
}

void TDownloadsModule::CancelOwnDownloads()
{
    TRunningDownloads::instance().cancelAll();
}

void TDownloadsModule::HandOffMediaAndFreePlayer()
{
    if (!pMediaPlayer)
        return;
    CVN_STANDIN("media", "HandOffMediaAndFreePlayer");
    delete pMediaPlayer.data();
}

// --- The commands the keyboard shortcuts run.

void TDownloadsModule::PlacePlaylistForShortcut()
{
    TPanel *right = Browser.pnlPlaylistRight;
    if (Browser.width() < 533 && !(right && right->isVisible())) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rThe main window is currently too narrow to display a playlist."),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    CVN_STANDIN("media", "PlacePlaylistForShortcut");
}

void TDownloadsModule::MediaLinkDownloader1Click(QObject *)
{
    CVN_STANDIN("downloads", "MediaLinkDownloader1Click");
}
