#include "handoverreceivers.h"

#include "copydatamessages.h"
#include "handoverseams.h"
#include "memini.h"
#include "startupglobals.h"
#include "texthelpers.h"

#include "platform/looptrace.h"

#include <exception>

namespace {

const QLatin1String kCommandPrefix("CVNPStr: ");
const QLatin1String kLaunchPrefix("CVNPStr: D:[");
const QLatin1String kTargetEnd("]<]");
const QLatin1String kWakeUp("[sfl]");
const QLatin1String kWakeUpWithPage("[sfl][");

// The text after the first `opener`, cut before the first "]<]" that follows; empty when that
// end mark is missing.
QString enclosedAfter(const QString &text, QLatin1String opener)
{
    const qsizetype start = text.indexOf(opener);
    if (start < 0)
        return {};
    const QString rest = text.mid(start + opener.size());
    const qsizetype end = rest.indexOf(kTargetEnd);
    return end >= 0 ? rest.left(end) : QString();
}

} // namespace

namespace TfrmBrowserCopyData {

qint64 WMCopyData(const CopyDataMessage &message)
{
    if (!CopyDataCodeIsText(message.dataCode))
        return kLaunchRefused;
    const QString text = CopyDataFrameText(message);
    if (!text.contains(kCommandPrefix))
        return 0;
    if (!text.contains(kLaunchPrefix)) {
        // A command word; the prefix is expected at the start of the text.
        bPendingCopyDataWord = true;
        sPendingCopyDataWord = TrimLowChars(text.mid(kCommandPrefix.size()));
        return 0;
    }
    sPendingLaunchTarget = TrimLowChars(enclosedAfter(text, kLaunchPrefix));
    LoopTrace::Mark("handover-received", sPendingLaunchTarget);
    THandOverServices *services = HandOverServices();
    if (!services) {
        // No main window to take it.
        iPendingLaunchAction = 0;
        return kLaunchRefused;
    }
    if (UpperAscii(sPendingLaunchTarget).endsWith(QLatin1String(".CWP"))) {
        if (services->WPInitialized() && services->TheWPDocumentContainsActualStuff()) {
            iPendingLaunchAction = 0;
            return kLaunchRefused;
        }
        iPendingLaunchAction = kLaunchActionDocument;
        return kLaunchTaken;
    }
    if (services->GetNextAvailablePanel() != 0) {
        iPendingLaunchAction = kLaunchActionNewTab;
        return kLaunchTaken;
    }
    iPendingLaunchAction = 0;
    return kLaunchRefused;
}

} // namespace TfrmBrowserCopyData

namespace TfrmCorvalonMainCopyData {

qint64 WMCopyData(const CopyDataMessage &message, TWakeUpTarget &form)
{
    if (CopyDataCodeIsText(message.dataCode))
        HandleCopyDataText(CopyDataFrameText(message), form);
    return 0;
}

} // namespace TfrmCorvalonMainCopyData

void HandleCopyDataText(const QString &text, TWakeUpTarget &form)
{
    try {
        // A wake-up is for the hidden main window; without one there is nothing to show.
        THandOverServices *services = HandOverServices();
        if (!text.contains(kWakeUp) || !services || services->TfrmBrowserVisible())
            return;
        // Without the pre-started mark no later start takes this process for a waiting one.
        form.SetCaption(QStringLiteral("Corvalon Main     (") + sUserName + QLatin1Char(')'));
        if (form.CheckForNewerVersionOfUserExesInstalledAndGiveUserUpgradeNowOption())
            return; // the process is ending for the upgrade
        bIsPrimaryInstance = true;
        if (!sUserKvdatDir.isEmpty()) {
            try {
                ChangeIniFileLocked(sUserKvdatDir + QStringLiteral("uprf.ini"), [](TMemIniFile &ini) {
                    bLastSessionAbnormal = ini.ReadBool(QStringLiteral("absesstrm"), QStringLiteral("prim"), false);
                    ini.WriteBool(QStringLiteral("absesstrm"), QStringLiteral("prim"), true);
                    ini.WriteBool(QStringLiteral("wonce"), QStringLiteral("DntShwAFrzSess"), false);
                    ini.WriteBool(QStringLiteral("prf"), QStringLiteral("URRlncOCl"), false);
                    return true;
                });
            } catch (const std::exception &) {
                // the wake-up goes on without the settings step
            }
        }
        form.DoWhatUsedToBeAllTheMainFormShowStartUpStuff(text);
        if (text.contains(kWakeUpWithPage)) {
            sPendingCopyDataWord = enclosedAfter(text, kWakeUpWithPage);
            bPendingSflFirstPage = true;
        }
        // The choices may have run a dialog: the window is asked for again.
        if (THandOverServices *window = HandOverServices())
            window->ShowTfrmBrowser();
    } catch (const std::exception &) {
        // the main window stays hidden
    }
}
