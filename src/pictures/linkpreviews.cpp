// The link previews: the picture of the page behind a link the pointer rests on, made by the
// thumbnail helper CorvalKindlemaster and shown in the enlarged-thumbnail form.
#include "picturesmodule.h"

#include "foundation/copydatamessages.h"
#include "foundation/guardedstep.h"
#include "foundation/helpercontrol.h"
#include "foundation/startupglobals.h"
#include "foundation/thumbnails.h"
#include "foundation/urlhelpers.h"
#include "foundation/windowsearch.h"
#include "pictures/previewhost.h"
#include "platform/windirectory.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>

// Takes down whatever belongs to a link preview: the rules' state, the poll, the notice and the
// form. The rules are reset even when there is no host. Callers that want a notice afterwards must
// show it after this call, which hides any that is up.
void TPicturesModule::ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded()
{
    LinkRules.Reset();
    if (!PreviewHost)
        return;
    GuardedStep([&] {
        // Read before the hiding below changes the answer. The page gets the focus back only if a
        // link preview was really on show.
        const bool wasShowing = PreviewHost->LinkPreviewActive() && PreviewHost->PreviewFormVisible();
        // A negative count means no poll is running; LinkPreviewHover tests for 0 or more.
        PreviewHost->SetPollTicks(-9);
        if (!PreviewHost->NoticeText().isEmpty())
            PreviewHost->HideNotice();
        if (PreviewHost->PreviewFormVisible())
            PreviewHost->HidePreviewForm();
        if (wasShowing)
            PreviewHost->FocusCurrentPage();
    });
}

namespace {

const QString kBlankNotice = QStringLiteral("(Retrieved link preview was blank)");
const QString kScriptNotice = QStringLiteral("(Safe preview not available: script redirect URL)");
const QString kLocalFileNotice = QStringLiteral("(Safe preview not available: local file URL)");

QString fetchingNotice(int attempt)
{
    return QStringLiteral("Fetching safe preview (attempt %1) ...").arg(attempt);
}

// The address ends in its first "#": a script jump rather than a page.
bool endsInHash(const QString &url)
{
    const int hash = url.indexOf(QLatin1Char('#'));
    return hash >= 0 && hash == url.size() - 1;
}

} // namespace

// Finds the helper by its window class and by the user's suffix in the caption, so that another
// user's helper is passed over. True means that a window was found and the request posted, not
// that the helper has taken it. The windowFound pointer may be null.
bool TPicturesModule::SendThumbHelperRequest(const QString &text, bool *windowFound)
{
    if (windowFound)
        *windowFound = false;
    for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows()) {
        if (w.className != QLatin1String(kClassKindlemaster) || !CaptionHasUserSuffix(w.caption, sUserName))
            continue;
        if (windowFound)
            *windowFound = true;
        // The window never waits for the helper: the request goes out beside it, in the order
        // the requests were made. One a hung helper does not take is dropped after a short
        // wait, and the looks that find no picture end with a restart of the helper.
        const CopyDataFrame frame = BuildCopyDataFrame(text);
        CopyDataTransport::post(w.handle, hBrowserMainWnd, frame.dataCode, frame.data, 1500);
        return true;
    }
    return false;
}

// Answers from a recent picture on disk when there is one, else asks the helper and starts the
// poll. PreviewHost must be set, as it is used here without a test; LinkPreviewHover makes that
// test.
void TPicturesModule::GoSendRequestForTheThisLinksThumbnail(const QString &url)
{
    TPreviewHost &host = *PreviewHost;
    const TLinkHoverView v = host.HoverView();
    // The pointer has moved on when neither the link under it nor the status text is this address
    // any more; a request would then be for the wrong link.
    if (url != v.href && url != v.status) {
        LinkRules.iLinkPreviewAttempts = 0;
        host.SetPollTicks(-9);
        host.HideNotice();
        return;
    }
    const QString picture = ThumbPicturePath(sUserThbDir, url);
    const QFileInfo info(picture);
    if (info.isFile() && info.isReadable()) {
        if (host.PreviewBlocked()) {
            ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
            return;
        }
        // Only whole minutes count: an age of 299,000 ms gives 4 and the picture is used, 300,000
        // ms gives 5 and a new one is requested. qAbs treats a file time ahead of the clock by its
        // distance.
        const qint64 ageMs = qAbs(info.lastModified().msecsTo(QDateTime::currentDateTime()));
        if (ageMs / 60000 < 5) {
            // So small a file counts as a blank picture. It is deleted so that a later hover does
            // not find it again.
            if (info.size() < kMinUsableThumbBytes) {
                QFile::remove(picture);
                ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
                host.ShowNotice(20, 100, kBlankNotice);
                return;
            }
            LinkRules.iLinkPreviewAttempts = 0;
            host.SetPollTicks(-9);
            host.HideNotice();
            const QPixmap pixmap(picture);
            // Asked afresh after the picture is loaded, not taken from v: the preview is dropped
            // if it is now blocked, the pointer has left the page or the link has just been
            // opened.
            if (host.PreviewBlocked() || !host.HoverView().inPage || host.JustNavigatedTo(url)) {
                ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
                return;
            }
            host.SetLinkPreviewActive(true);
            if (endsInHash(url))
                host.ShowNotice(22, 175, kScriptNotice);
            if (!host.ControlsActiveSincePageActivity())
                host.ShowPreviewPicture(pixmap);
            return;
        }
    }
    if (host.PreviewBlocked()) {
        ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
        return;
    }
    // Only web addresses go to the helper: never local files, program pages or script links.
    if (!IsPreviewableAddress(url))
        return;
    GuardedStep([] { LaunchCorvalKindlemasterForThisUserIfNotInMemory(); });
    const QString request = BuildThumbRequestText(0, false, url);
    // A helper that is still starting has no window yet: the request waits for the next look.
    bool windowFound = false;
    // Without a window the text is kept, and LinkPreviewPoll sends it once the helper's window
    // appears. With a window the pending text is emptied, which also drops one left from an
    // earlier link.
    SendThumbHelperRequest(request, &windowFound);
    sThumbHelperRequestPending = windowFound ? QString() : request;
    // CheckForPreviewThumbFunc compares the picture's age with this tick to tell a new picture
    // from an old one.
    dwLinkPreviewRequestTick = v.now;
    host.SetPollTicks(TLinkPreviewRules::kFirstLookTicks);
    LinkRules.iLinkPreviewAttempts = 0;
    host.ShowNotice(1, -9, fetchingNotice(1));
}

// One look for the requested picture. True means the looking is over, whether the picture was
// shown, was blank, or is no longer wanted; false means it is not there yet, and LinkPreviewPoll
// counts a miss. PreviewHost must be set.
bool TPicturesModule::CheckForPreviewThumbFunc()
{
    TPreviewHost &host = *PreviewHost;
    if (host.PreviewBlocked()) {
        ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
        return true;
    }
    if (!host.HoverView().inPage) {
        host.HideNotice();
        host.HidePreviewForm();
        LinkRules.sLinkPreviewURL = QLatin1String(kNoPreviewLeftPage);
        return true;
    }
    const QString url = LinkRules.sLinkPreviewURL;
    const QString picture = ThumbPicturePath(sUserThbDir, url);
    const QFileInfo info(picture);
    if (!info.isFile() || !info.isReadable())
        return false;
    // A picture from before the request is the old one the request is to replace.
    const qint64 writtenAgoMs = info.lastModified().msecsTo(QDateTime::currentDateTime());
    const qint64 requestAgoMs = host.HoverView().now - dwLinkPreviewRequestTick;
    // Allows a second of difference between the file's time and the tick. For a request 3000 ms
    // ago, a picture written 3500 ms ago is taken, while one written 10,000 ms ago is the old one
    // and the look counts as missed.
    if (writtenAgoMs > requestAgoMs + 1000)
        return false;
    if (info.size() < kMinUsableThumbBytes) {
        QFile::remove(picture);
        ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
        host.ShowNotice(20, 100, kBlankNotice);
        return true;
    }
    LinkRules.iLinkPreviewAttempts = 0;
    host.SetPollTicks(-9);
    host.HideNotice();
    const QPixmap pixmap(picture);
    if (host.PreviewBlocked()) {
        ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
        return true;
    }
    host.SetLinkPreviewActive(true);
    if (endsInHash(url))
        host.ShowNotice(22, 175, kScriptNotice);
    if (!host.ControlsActiveSincePageActivity())
        host.ShowPreviewPicture(pixmap);
    // Puts the start of the hover a second ahead; LinkPreviewHover hands this tick to the rules on
    // its next run.
    dwLinkPreviewHoverTick = host.HoverView().now + 1000;
    return true;
}

// One hover step: shows the host's view to LinkRules and carries out the action they return. The
// result is true once the step got past its first tests, even if the action was None; it is false
// when previews are off or suppressed, or the host is missing or not ready.
bool TPicturesModule::LinkPreviewHover()
{
    if (!bLinkPreviewOn || bLinkPreviewSuppressed || !PreviewHost)
        return false;
    bool ran = false;
    GuardedStep([&] {
        TPreviewHost &host = *PreviewHost;
        if (!host.PreviewStepMayRun())
            return;
        // While this notice is up no step runs, so hovering on does not at once ask again for a
        // picture that came out blank.
        if (host.NoticeText().trimmed() == kBlankNotice)
            return;
        ran = true;
        const TLinkHoverView v = host.HoverView();
        // The module and the rules each hold this tick. It is copied in before Hover and back
        // after it, so a change made on either side is kept.
        LinkRules.dwLinkHoverStartTick = dwLinkPreviewHoverTick;
        // Noted before a change of link stops the poll below, so Hover still learns that one was
        // running when the step began.
        const bool pollRunning = host.PollTicks() >= 0;
        if (!LinkRules.SameLink(v))
            host.SetPollTicks(-9);
        const bool wasShowing = host.LinkPreviewActive() && host.PreviewFormVisible();
        const TLinkHoverAction action = LinkRules.Hover(v, pollRunning || host.PollTicks() >= 0);
        dwLinkPreviewHoverTick = LinkRules.dwLinkHoverStartTick;
        switch (action) {
        case TLinkHoverAction::None:
            break;
        case TLinkHoverAction::NewLinkTaken:
        case TLinkHoverAction::HideNotice:
            if (wasShowing) {
                // The reset also resets the rules, so the address they have just taken is saved
                // and put back; otherwise the new link could be lost.
                const QString keep = LinkRules.sLinkPreviewURL;
                ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
                LinkRules.sLinkPreviewURL = keep;
            }
            host.HideNotice();
            break;
        case TLinkHoverAction::NoticeScript:
            // Hover steps repeat while the pointer rests, so the notice is shown only if it is not
            // up already.
            if (host.NoticeText() != kScriptNotice)
                host.ShowNotice(22, 100, kScriptNotice);
            break;
        case TLinkHoverAction::NoticeLocalFile:
            if (host.NoticeText() != kLocalFileNotice)
                host.ShowNotice(25, 100, kLocalFileNotice);
            break;
        case TLinkHoverAction::NoticeNoPreview:
            // Gives way to any notice that is already showing.
            if (host.NoticeText().isEmpty())
                host.ShowNotice(19, 100, QStringLiteral("(Safe link preview not available)"));
            break;
        case TLinkHoverAction::NoticeFileLink:
            break;
        case TLinkHoverAction::Request: {
            if (host.PreviewBlocked()) {
                ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
                break;
            }
            const QString url = LinkRules.sLinkPreviewURL;
            if (IsFileTypeLink(ReplaceLonghandHexCharsWithCommonOnes(url))) {
                host.SetPollTicks(-9);
                host.HideNotice();
                host.ShowNotice(19, 85, QStringLiteral("(Safe link preview not available)"));
                break;
            }
            GoSendRequestForTheThisLinksThumbnail(url);
            break;
        }
        }
        // Comes after the switch so that it also stops a poll the switch has just started: once
        // the user has turned to the controls, neither poll nor form may stay.
        if (host.ControlsActiveSincePageActivity() && (host.PollTicks() >= 0 || host.PreviewFormVisible())) {
            host.SetPollTicks(-9);
            ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
        }
    });
    return ran;
}

// One poll step, in a fixed order: deliver a waiting request, look for the picture, and only then
// count a miss. Each miss sets the ticks for the next look, until the rules give up and the helper
// is restarted.
void TPicturesModule::LinkPreviewPoll()
{
    if (!PreviewHost)
        return;
    GuardedStep([&] {
        // The text is cleared only when a window was found, so a helper that is slow to start is
        // tried again at each look.
        if (!sThumbHelperRequestPending.isEmpty()) {
            bool windowFound = false;
            SendThumbHelperRequest(sThumbHelperRequestPending, &windowFound);
            if (windowFound)
                sThumbHelperRequestPending.clear();
        }
        if (CheckForPreviewThumbFunc()) {
            PreviewHost->SetPollTicks(-9);
            LinkRules.iLinkPreviewAttempts = 0;
            return;
        }
        // The first request was announced as attempt 1, so a return of 1 is shown as attempt 2.
        // Zero or less means no further look.
        const int attempt = LinkRules.LookMissed();
        if (attempt > 0) {
            PreviewHost->ShowNotice(1, -9, fetchingNotice(attempt + 1));
            PreviewHost->SetPollTicks(TLinkPreviewRules::kNextLookTicks);
            return;
        }
        // Sixteen looks without a picture: the helper hangs or died; it is replaced.
        ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
        // Dropped so that the new helper does not get the request that brought no picture.
        sThumbHelperRequestPending.clear();
        // Must come before the launch, which starts a helper only if none is in memory.
        GoKillThisUsersKindlemasterCauseItsNotMakingThumbsOrOnAppHideClose();
        LaunchCorvalKindlemasterForThisUserIfNotInMemory();
    });
}

void TPicturesModule::NoteActiveTabNavigation(int ticks)
{
    // Without a host the navigation is not recorded.
    if (PreviewHost)
        PreviewHost->NoteActiveTabNavigation(ticks);
}

QString TPicturesModule::ChewUpURLandSpitOutThumbNameFunc(const QString &url) const
{
    // The leading "::" picks the free function of the same name; without it the method would call
    // itself without end.
    return ::ChewUpURLandSpitOutThumbNameFunc(url);
}
