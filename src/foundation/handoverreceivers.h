#pragma once

#include "platform/copydatatransport.h"

#include <QString>

// The two windows of a running browser process that take copy-data texts. The main window
// TfrmBrowser takes a launch target from a launcher ("CVNPStr: D:[" + target + "]<]") and
// command words from the user's other browsers ("CVNPStr: " + word), answers at once whether it
// takes the target and leaves the work to its master timer. The hidden first form of a
// pre-started instance takes the wake-up "[sfl]", optionally with a first page
// ("[sfl][" + target + "]<]"), and turns into an ordinary started browser.

// Pending hand-over state, cleared by the master timer and the main window's show handler.
inline QString sPendingLaunchTarget; // the target of the last launch text
inline int iPendingLaunchAction = 0; // 1201 open in the word processor, 1202 in a new tab, 0 nothing
inline bool bPendingCopyDataWord = false; // sPendingCopyDataWord holds a command word
inline QString sPendingCopyDataWord; // a command word, or the first page of a woken instance
inline bool bPendingSflFirstPage = false; // sPendingCopyDataWord holds that first page

inline constexpr int kLaunchActionDocument = 1201;
inline constexpr int kLaunchActionNewTab = 1202;

namespace TfrmBrowserCopyData {
// The main window's copy-data handler: 111 when it takes a launch target, 9999 when it refuses
// it (no free slot, or a document while the word processor holds one) or when the frame's data
// code is no text; 0 for anything else.
qint64 WMCopyData(const CopyDataMessage &message);
} // namespace TfrmBrowserCopyData

// The hidden first form's part in the wake-up of a pre-started instance (TfrmCorvalonMain
// implements it; tests put a fake in its place).
class TWakeUpTarget
{
public:
    // The form's caption, in the window directory too.
    virtual void SetCaption(const QString &caption) = 0;
    // The upgrade check; TRUE when the process is ending for the upgrade.
    virtual bool CheckForNewerVersionOfUserExesInstalledAndGiveUserUpgradeNowOption() = 0;
    // The start-up choices, run with the wake-up text.
    virtual void DoWhatUsedToBeAllTheMainFormShowStartUpStuff(const QString &text) = 0;

protected:
    ~TWakeUpTarget() = default;
};

namespace TfrmCorvalonMainCopyData {
// The hidden form's copy-data handler: passes a text frame to HandleCopyDataText; answers 0.
qint64 WMCopyData(const CopyDataMessage &message, TWakeUpTarget &form);
} // namespace TfrmCorvalonMainCopyData

// Wakes a pre-started instance: only for a text that contains "[sfl]" while the main window
// exists and is hidden. Errors are swallowed (the main window then stays hidden).
void HandleCopyDataText(const QString &text, TWakeUpTarget &form);
