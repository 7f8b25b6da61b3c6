/*
 * Walks the desktop's top-level windows and picks out the program's own windows and its helpers by
 * class name, usually together with the user name in parentheses at the end of the caption. The
 * caption tests come first and feed the walks, which all go through walkWindows. A walk reports by
 * its return value or through globals, and some also send a text or end a process. The found flags
 * are only raised here, never lowered, so a caller wanting a fresh answer must reset them first.
 */
#include "windowsearch.h"

#include "copydatamessages.h"
#include "helpercontrol.h"
#include "startupglobals.h"
#include "texthelpers.h"

#include "platform/processes.h"
#include "platform/windirectory.h"

#include <exception>
#include <functional>

namespace {

using WindowDirectory::WindowInfo;

bool isClass(const WindowInfo &w, const char *className)
{
    // Class names are read as Windows gives them: at most 255 characters.
    return w.className.left(255) == QLatin1String(className);
}

// Runs `visit` over every top-level window in enumeration order; `visit` answers false to stop.
void walkWindows(const std::function<bool(const WindowInfo &)> &visit)
{
    // Also catches what a visitor throws; whatever it had set by then stays set.
    try {
        for (const WindowInfo &w : WindowDirectory::windows())
            if (!visit(w))
                break;
    } catch (const std::exception &) {
        // a failing walk ends without effect on the rest
    }
}

} // namespace

bool CaptionHasUserSuffix(const QString &caption, const QString &user)
{
    const QString s = TrimLowChars(caption);
    const QString t = QStringLiteral(" (") + user + QLatin1Char(')');
    // The suffix must end the caption and occur only once. For user ann, "News (ann)" matches but
    // "A (ann) (ann)" does not: the first hit is at 1, not at 13 - 6 = 7. The leading space is
    // part of the suffix, and case matters.
    return s.endsWith(t) && s.indexOf(t) == s.size() - t.size();
}

bool CaptionHasPrestartedMark(const QString &caption)
{
    return caption.contains(QLatin1String(kPrestartedMark));
}

bool CaptionHasWaitingMark(const QString &caption)
{
    return caption.contains(QLatin1String(kWaitingMark));
}

bool CaptionIsLauncherCaption(const QString &caption)
{
    return TrimLowChars(caption) == QLatin1String(kLauncherCaption);
}

// Takes the text of the last pair of parentheses. A caption without a closing pair clears the
// user, while a blank name leaves it unchanged.
void TakeUserFromCaption(const QString &caption, QString &user)
{
    const QString s = TrimLowChars(caption);
    if (!s.contains(QLatin1Char('(')) || !s.endsWith(QLatin1Char(')'))) {
        user.clear();
        return;
    }
    // From the second-to-last character back to the second one.
    for (qsizetype i = s.size() - 2; i >= 1; --i) {
        if (s.at(i) == QLatin1Char('(')) {
            // In "Page (x) (bob)", 14 characters long, the search stops at 9 and takes 14 - 2 - 9
            // = 3 characters from 10: bob.
            const QString found = s.mid(i + 1, s.size() - 2 - i);
            if (!TrimLowChars(found).isEmpty())
                user = found;
            return;
        }
    }
}

bool FindLauncherWindow()
{
    bool found = false;
    walkWindows([&found](const WindowInfo &w) {
        if (isClass(w, kClassCorvalonMain) && w.handle != hCorvalonMainWnd && CaptionIsLauncherCaption(w.caption)) {
            found = true;
            // One hit settles the answer, so the walk stops.
            return false;
        }
        return true;
    });
    return found;
}

bool FindOtherCorvalonMainWindow()
{
    bool found = false;
    walkWindows([&found](const WindowInfo &w) {
        if (isClass(w, kClassCorvalonMain) && w.handle != hCorvalonMainWnd)
            found = true;
        return true;
    });
    return found;
}

// The code chooses what counts as an instance; an unknown code matches nothing. Every window is
// visited even after a hit, so with several matches the stored handle is that of the last one.
bool FindInstanceWindow(int code)
{
    bool found = false;
    walkWindows([code, &found](const WindowInfo &w) {
        switch (code) {
        case 1:
        case 3:
            // Looks for a main window of this user that carries the prestarted mark; visibility
            // does not matter here.
            if (isClass(w, kClassCorvalonMain) && w.handle != hCorvalonMainWnd &&
                CaptionHasUserSuffix(w.caption, sUserName) && CaptionHasPrestartedMark(w.caption)) {
                hPrestartedInstanceWnd = w.handle;
                found = true;
                bIsPrimaryInstance = false;
            }
            break;
        case 4:
            if (isClass(w, kClassBrowser) && w.visible && CaptionHasUserSuffix(w.caption, sUserName)) {
                hUserBrowserWnd = w.handle;
                found = true;
                bIsPrimaryInstance = false;
            }
            break;
        case 5:
            // Stricter than code 4: it finds nothing in launcher mode and skips windows with the
            // waiting mark. It also stores no handle.
            if (!bLauncherMode && isClass(w, kClassBrowser) && w.visible &&
                CaptionHasUserSuffix(w.caption, sUserName) && !CaptionHasWaitingMark(w.caption)) {
                found = true;
                bIsPrimaryInstance = false;
            }
            break;
        case 2:
            if (isClass(w, kClassBrowser) && w.visible) {
                // Accepts any user's visible browser, so bIsPrimaryInstance is left alone. A later
                // window without a name in parentheses clears a name found earlier.
                TakeUserFromCaption(w.caption, sRunningBrowserUser);
                found = true;
            }
            break;
        default:
            break;
        }
        return true;
    });
    return found;
}

void SendTheSweepwardenACopyDataMessage(int code)
{
    // Built once before the walk, with this process's own id, so each matching window gets the
    // same text.
    const QString text = SweepwardenCommandText(code, Processes::currentProcessId());
    walkWindows([code, &text](const WindowInfo &w) {
        if (!isClass(w, kClassSweepwarden))
            return true;
        // Must stand before the caption test, which would limit it to the current user's helper.
        if (code == 7488) { // every user's helper, whatever its caption
            KillStuckProcessbyProcessID(w.processId);
            return true;
        }
        if (!CaptionHasUserSuffix(w.caption, sUserName))
            return true;
        switch (code) {
        case 998:
            bSweepwardenWindowFound = true;
            return true;
        case 7471:
            bSweepwardenWindowFound = true;
            iSweepwardenWalkPid = w.processId;
            // The process id of the first match is kept, so the walk ends here.
            return false;
        default:
            // Codes without a text of their own send nothing.
            if (!text.isEmpty())
                SendCopyDataString(text, w.handle);
            return true;
        }
    });
}

void EnumKindlemastWindows(int code)
{
    walkWindows([code](const WindowInfo &w) {
        if (!isClass(w, kClassKindlemaster))
            return true;
        // Like 7488 above, this comes before the caption test and so reaches the helpers of all
        // users.
        if (code == 8388) {
            KillStuckProcessbyProcessID(w.processId);
            return true;
        }
        if (!CaptionHasUserSuffix(w.caption, sUserName))
            return true;
        bKindlemastWindowFound = true;
        if (code == 2 && !sThumbHelperRequest.isEmpty()) {
            // The request is copied and cleared before it is sent, so only the first matching
            // window receives it; later ones find it empty.
            const QString request = sThumbHelperRequest;
            sThumbHelperRequest.clear();
            SendCopyDataString(request, w.handle);
        } else if (code == 5) {
            // The walk goes on, so with several matches the last process id remains.
            iKindlemastWalkPid = w.processId;
        }
        return true;
    });
}

bool FoundAPrimaryWindowInMemoryForThisUser()
{
    bool found = false;
    walkWindows([&found](const WindowInfo &w) {
        const bool download = isClass(w, kClassDownloadForm);
        if (!(isClass(w, kClassBrowser) || isClass(w, kClassBrowsePop) || download))
            return true;
        // A download form counts only while visible, whereas browser and popup windows count even
        // when hidden. This instance's own browser window never counts.
        if (w.handle == hBrowserMainWnd || (download && !w.visible))
            return true;
        if (CaptionHasUserSuffix(w.caption, sUserName))
            found = true;
        return true;
    });
    return found;
}

void EnumerateTfrmBrowserWindowsForThisUserOtherThanThisWindow(int code)
{
    walkWindows([code](const WindowInfo &w) {
        if (!isClass(w, kClassBrowser) || w.handle == hBrowserMainWnd || CaptionHasWaitingMark(w.caption) ||
            !CaptionHasUserSuffix(w.caption, sUserName))
            return true;
        // Code 2 also counts hidden browsers; 3 and 248 need a visible one, and 248 sends each of
        // these a message as well.
        if (code == 2) {
            bOtherBrowserOfUser = true;
        } else if ((code == 3 || code == 248) && w.visible) {
            bOtherVisibleBrowserOfUser = true;
            if (code == 248)
                SendCopyDataString(QStringLiteral("CVNPStr: updQGA"), w.handle);
        }
        return true;
    });
}

void FindAnyOtherVisibleBrowserWindow()
{
    walkWindows([](const WindowInfo &w) {
        // The caption is not examined, so browsers of other users and waiting ones count too.
        if ((isClass(w, kClassBrowser) || isClass(w, kClassBrowsePop)) && w.visible && w.handle != hBrowserMainWnd)
            bOtherVisibleBrowserAnyUser = true;
        return true;
    });
}
