#include "downloadsmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/standin.h"
#include "mainwindow/browserwindow.h"
#include "mainwindow/imgbtn.h"
#include "platform/atomicfile.h"

#include <QAction>
#include <QComboBox>

TDownloadsModule::TDownloadsModule(TfrmBrowser &browser)
    : Browser(browser)
{ }

void TDownloadsModule::CreateDownloadForm()
{
    CVN_STANDIN("downloads", "CreateDownloadForm"); // DownloadForm stays nil
}

int TDownloadsModule::DownloadFormRequestMethod()
{
    CVN_STANDIN("downloads", "DownloadFormRequestMethod");
    return 0;
}

void TDownloadsModule::SetDownloadFormRequestMethod(int)
{
    CVN_STANDIN("downloads", "SetDownloadFormRequestMethod");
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
        // seam: built with downloads and media (the download window's status label and switch)
    });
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

void TDownloadsModule::FindCDDrivesForEjectButtons() { } // seam: built with downloads and media

QStringList TDownloadsModule::MixerDeviceNames()
{
    return {}; // seam: built with downloads and media (no mixer device is reported yet)
}

void TDownloadsModule::cbMixersChange(QObject *) { } // seam: built with downloads and media

void TDownloadsModule::DoInitialVolumeTestAndResetIfZero() { } // seam: built with downloads and media

bool TDownloadsModule::MediaPlayerFullScreen()
{
    return false; // seam: built with downloads and media (no media player exists yet)
}

bool TDownloadsModule::MoveLinkToNewRediZevuTab(TEmbeddedWB *, int, int, const QString &, const QString &,
                                                const QByteArray &, bool &)
{
    return false; // seam: built with downloads and media (the link stays in its tab)
}
