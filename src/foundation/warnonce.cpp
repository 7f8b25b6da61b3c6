/*
 * Finds a warning by its numeric code in one constant table, then reads or writes that warning's
 * opt-out in the preference store. Reading and recording share the lookup, so a code needs a row
 * here before it can be silenced.
 */
#include "warnonce.h"

#include "foundation/prefstore.h"

namespace {

// Codes must stay unique: the lookup stops at the first match.
const WarnOnceInfo kWarnings[] = {
    { 501, wonce::CloseMultTabs.key, " Don't warn me about this again", true },
    { 502, wonce::CloseMultTabsOnExit.key, " Don't warn me about this again", true },
    { 510, wonce::OpenDownloadedFile.key, " Just download files (don't ask me about opening/playing them)", false },
    { 530, wonce::ShowReminderOnExit.key, " Don't remind me about this again as I exit the browser", false },
    { 540, wonce::AskAbtDefBrowser.key, " Don't ask me about this again", false },
    { 550, wonce::CloseThenAutoRestoreOnLaunch.key, " Don't show me this message again (just do it)", true },
    { 560, wonce::LockedPicInstrs.key, " Don't warn me about this again", false },
    { 580, wonce::PpcchWrn.key, " Don't warn me about this again", false },
    { 590, wonce::ttLvAdUws.key, " Don't warn me about the security risk of Trusted-site mode again", false },
    { 600, wonce::AdblkrWrn.key, " Don't warn me about this again", false },
    { 780, wonce::StshPrbRqs.key, " Don't show me this again", false },
};

} // namespace

// The result points into the static table, so it stays valid and must not be freed.
const WarnOnceInfo *WarnOnceForCode(int code)
{
    for (const WarnOnceInfo &w : kWarnings)
        if (w.code == code)
            return &w;
    return nullptr;
}

bool UserHasOptedOutOfWarningForFunc(const TPrefStore &prefs, int code)
{
    const WarnOnceInfo *w = WarnOnceForCode(code);
    if (!w)
        return false;
    return prefs.Read(TPrefKey<bool>(kWarnOnceSection, w->key));
}

bool RecordWarnOnceChoice(TPrefStore &prefs, int code, bool boxTicked, bool answeredYes)
{
    const WarnOnceInfo *w = WarnOnceForCode(code);
    // The null test must come first. With the box ticked and a No answer, 501 stores nothing,
    // while 510 goes on to the write.
    if (!w || !boxTicked || (w->storeOnlyAfterYes && !answeredYes))
        return false;
    return prefs.Write(TPrefKey<bool>(kWarnOnceSection, w->key), true);
}
