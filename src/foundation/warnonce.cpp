#include "warnonce.h"

#include "foundation/prefsfile.h"
#include "prefkeys.h"

namespace {

const WarnOnceInfo kWarnings[] = {
    { 501, "CloseMultTabs", " Don't warn me about this again", true },
    { 502, "CloseMultTabsOnExit", " Don't warn me about this again", true },
    { 510, "OpenDownloadedFile", " Just download files (don't ask me about opening/playing them)", false },
    { 530, "ShowReminderOnExit", " Don't remind me about this again as I exit the browser", false },
    { 540, "AskAbtDefBrowser", " Don't ask me about this again", false },
    { 550, "CloseThenAutoRestoreOnLaunch", " Don't show me this message again (just do it)", true },
    { 560, "LockedPicInstrs", " Don't warn me about this again", false },
    { 580, "PpcchWrn", " Don't warn me about this again", false },
    { 590, "ttLvAdUws", " Don't warn me about the security risk of Trusted-site mode again", false },
    { 600, "AdblkrWrn", " Don't warn me about this again", false },
    { 780, "StshPrbRqs", " Don't show me this again", false },
};

} // namespace

const WarnOnceInfo *WarnOnceForCode(int code)
{
    for (const WarnOnceInfo &w : kWarnings)
        if (w.code == code)
            return &w;
    return nullptr;
}

bool UserHasOptedOutOfWarningForFunc(const TPrefsFile &prefs, int code)
{
    const WarnOnceInfo *w = WarnOnceForCode(code);
    if (!w)
        return false;
    bool exists = false;
    return prefs.Read1BoolFromPrefs(QLatin1String(kWarnOnceSection), QLatin1String(w->key), exists);
}

bool RecordWarnOnceChoice(const TPrefsFile &prefs, int code, bool boxTicked, bool answeredYes)
{
    const WarnOnceInfo *w = WarnOnceForCode(code);
    if (!w || !boxTicked || (w->storeOnlyAfterYes && !answeredYes))
        return false;
    return prefs.Write1ToPrefs(QLatin1String(kWarnOnceSection), QLatin1String(w->key), TPrefsFile::KindBool, true, 0,
                               QString());
}
