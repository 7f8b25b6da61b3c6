/*
 * Turns the facts gathered at a process's start into decisions: which role the process takes, what
 * becomes of its argument, which user, font and start-up choices apply. The functions keep no
 * state between calls; questions to the person and changes to settings go through the hooks the
 * caller passes in, and a missing hook counts as a neutral answer. Several functions trim the raw
 * argument again themselves, so a caller may pass it untrimmed there. In the deciding functions
 * the order of the tests is the order of precedence.
 */
#include "startupdecisions.h"

#include "filehelpers.h"
#include "helpercontrol.h"
#include "sessionwindows.h"
#include "texthelpers.h"
#include "urlhelpers.h"

#include <QFile>

#include <exception>

namespace {

const QLatin1String kHtmlMarker("CORVALHTML\\");
const QLatin1String kUpdaterMarker("UPGUSR:");
const QLatin1String kPrestarted("[sfl]");
const QLatin1Char kQuote('"');
constexpr int kShownNameLength = 60;

QString shortened(const QString &text)
{
    // Keeps the end of a long text: 70 characters become "..." and the last 60, 63 in all, while
    // exactly 60 stay whole.
    return text.size() > kShownNameLength ? QStringLiteral("...") + text.right(kShownNameLength) : text;
}

} // namespace

QString CleanLaunchArgument(const QString &firstArgument)
{
    const QString a = TrimLowChars(firstArgument);
    // The position found in the upper-cased copy is used to cut a itself, so the two must keep the
    // same length.
    const qsizetype at = UpperAscii(a).indexOf(kHtmlMarker);
    if (at < 0)
        return a;
    QString kept = a.left(at);
    // The cut can take the closing quote away with the marker. A kept text of one lone quote both
    // begins and ends with it, so it gets no second one.
    if (kept.startsWith(kQuote) && !kept.endsWith(kQuote))
        kept += kQuote;
    return kept;
}

QString UpdaterHandOffUser(const QString &firstArgument, const QStringList &users)
{
    const QString a = TrimLowChars(firstArgument);
    if (!a.startsWith(kUpdaterMarker))
        return {};
    const QString name = a.mid(kUpdaterMarker.size());
    return !name.isEmpty() && users.contains(name) ? name : QString();
}

bool IsSupportedWindowsVersion(const PlatformSystem::PlatformVersion &v, bool *vistaOrLater)
{
    if (v.platformId < 2)
        return false;
    // A platformId above 2 passes on that alone, without a look at the version and without
    // touching *vistaOrLater.
    if (v.platformId != 2)
        return true;
    if (v.major < 5)
        return false;
    if (v.major == 5) {
        if (v.minor == 0)
            return false;
        // Reached for 5.1 and above within major 5. Only an empty text or exactly "Service Pack 1"
        // is refused; "Service Pack 3" passes.
        return !(v.servicePack.isEmpty() || v.servicePack == QLatin1String("Service Pack 1"));
    }
    // The flag is only ever set, not cleared, so the caller has to start it at false.
    if (vistaOrLater)
        *vistaOrLater = true;
    return true;
}

StartRole DecideStartRole(const StartRoleFacts &facts)
{
    if (!facts.supportedPlatform)
        return StartRole::EndUnsupported;
    if (facts.launcherWindowExists)
        return StartRole::EndSilently;
    // Tested before the set-up folder, so a hand-off is carried out even by a copy that would
    // otherwise act as a launcher.
    if (!UpdaterHandOffUser(facts.firstArgument, facts.handOffUsers).isEmpty())
        return StartRole::UpdaterHandOff;
    if (facts.userSetupBesideProgram)
        return StartRole::Launcher;
    return StartRole::UserBrowser;
}

bool EndsWithTrustMarker(const QString &argument)
{
    const QString a = TrimLowChars(argument);
    for (const char *marker : { kTrustMarkerTrusted, kTrustMarkerCautious, kTrustMarkerJungle })
        if (a.endsWith(QLatin1String(marker)))
            return true;
    return false;
}

InstanceStart DecideInstanceStart(const QString &firstArgument, const QString &launchArg, bool waitingInstanceExists)
{
    // The whole trimmed argument must be "[sfl]". With an instance waiting already, a second
    // pre-start wakes that one instead of waiting beside it.
    if (TrimLowChars(firstArgument) == kPrestarted)
        return waitingInstanceExists ? InstanceStart::WakeWaitingInstance : InstanceStart::Prestarted;
    // A window reopening another window's session is a browser window of its own.
    if (SessionWindows::WindowOfRecoveryArgument(launchArg) > 0)
        return InstanceStart::Ordinary;
    if (!waitingInstanceExists)
        return InstanceStart::Ordinary;
    if (launchArg.isEmpty())
        return InstanceStart::WakeWaitingInstance;
    if (EndsWithTrustMarker(launchArg))
        return InstanceStart::Ordinary;
    return InstanceStart::HandToWaitingInstance;
}

LauncherChoice DecideLauncherChoice(int userCount, const QString &launchArg)
{
    if (userCount <= 0)
        return LauncherChoice::NoUsers;
    if (userCount == 1)
        return LauncherChoice::OnlyUser;
    return launchArg.isEmpty() ? LauncherChoice::StartUserSetup : LauncherChoice::Chooser;
}

int ChooserPreselection(const QStringList &users, const QString &runningBrowserUser, int mostRecentIndex)
{
    // A running user who is not in the list gives -1 from indexOf and so falls back to
    // mostRecentIndex, which is passed on as given.
    const int running = runningBrowserUser.isEmpty() ? -1 : int(users.indexOf(runningBrowserUser));
    return running >= 0 ? running : mostRecentIndex;
}

ChooserTexts ChooserLabelTexts(const QString &launchArg)
{
    ChooserTexts t;
    t.explain = QStringLiteral("Please select a user to launch this URL/File");
    t.filename = QStringLiteral(". . .");
    try {
        QString f = DecodeUrlForDisplay(launchArg);
        if (f.startsWith(kQuote))
            f = TrimLowChars(f.mid(1));
        const qsizetype quote = f.indexOf(kQuote);
        // Cuts a closing quote only when it is the first quote left in the text. The test for
        // quote >= 0 matters for an empty text, where indexOf and size() - 1 are both -1 and would
        // match.
        if (quote >= 0 && quote == f.size() - 1)
            f = TrimLowChars(f.left(quote));
        t.hint = f;
        if (UpperAscii(f).startsWith(QLatin1String("HTTP"))) {
            const QString domain = DomainOfUrl(f);
            const QString page = shortened(PageNameOfUrl(f));
            t.explain = QStringLiteral("Please select a user to launch this web page:");
            t.filename =
                QStringLiteral("Domain:   ") + domain + QStringLiteral("\r") + QStringLiteral("Page:   ") + page;
        } else {
            const QString name = TrimLowChars(GetFilenameFromPathFunc(f));
            // Only the upper-case extension counts here.
            t.explain = name.endsWith(QLatin1String(".CWP"))
                ? QStringLiteral("Please select a user to open this CorvalWP file:")
                : QStringLiteral("Please select a user to open this file:");
            t.filename = QStringLiteral("Filename:   ") + shortened(name);
        }
    } catch (const std::exception &) {
        // Resets all three texts, since the failure may have come after the hint or the
        // explanation was already set.
        t = ChooserTexts { QStringLiteral("Please select a user to launch this URL/File"), QStringLiteral(". . ."),
                           QString() };
    }
    return t;
}

QString RunningBrowserLaunchText(const QString &launchArg)
{
    return QStringLiteral("CVNPStr: D:[") + StripTrustMarkers(launchArg) + QStringLiteral("]<]");
}

QString WaitingInstanceLaunchText(const QString &launchArg)
{
    if (launchArg.isEmpty())
        return kPrestarted;
    return QStringLiteral("[sfl][") + StripTrustMarkers(launchArg) + QStringLiteral("]<]");
}

QStringList UserCopyArguments(const QString &launchArg)
{
    if (launchArg.isEmpty())
        return {};
    return { launchArg };
}

QString ChooseInterfaceFontName(const InterfaceFontFacts &facts, bool *fontsAdded)
{
    if (fontsAdded)
        *fontsAdded = false;
    if (facts.tahomaInstalled)
        return QStringLiteral("Tahoma");
    if (!facts.otherMainFormExists) {
        // A missing addFontFiles counts as no fonts added, which leads on to the installed-font
        // test below.
        const int added = facts.addFontFiles ? facts.addFontFiles() : 0;
        if (added > 0) {
            if (fontsAdded)
                *fontsAdded = true;
            return QStringLiteral("MS Sans Serif");
        }
        return facts.msSansSerifInstalled ? QStringLiteral("MS Sans Serif") : QStringLiteral("Arial");
    }
    return QStringLiteral("MS Sans Serif");
}

StartupChoices DecideStartupChoices(const StartupChoiceFacts &facts, const StartupChoiceHooks &hooks)
{
    StartupChoices c;
    // "[sfl][" also contains "[sfl]", so a wake-up with a page has to be told apart here before
    // the tests for the plain marker.
    const bool wokenWithPage = facts.text.contains(QLatin1String("[sfl]["));

    // The notice that a newer version is online waits for a start without an argument.
    if (facts.newerVersionOnline && !wokenWithPage &&
        (facts.text.contains(kPrestarted) || facts.noCommandLineParameters)) {
        // Cleared before the question is asked, so the notice is used up whatever the answer is.
        if (hooks.clearNewerVersionOnline)
            hooks.clearNewerVersionOnline();
        if (hooks.askShowUpdatePage && hooks.askShowUpdatePage())
            c.showUpdateCheckPage = true;
    }

    // Returns early: the rescue question and the launch mode below have no say in a relaunch with
    // the same tabs, in a primary window or another.
    if (facts.relaunchSameTabs) {
        if (hooks.clearRelaunchSameTabs)
            hooks.clearRelaunchSameTabs();
        c.showSessionLauncher = false;
        c.recoverSessions = true;
        c.recoverWindows = true;
        if (hooks.ensureCleanupHelper)
            hooks.ensureCleanupHelper();
        return c;
    }

    c.showSessionLauncher = true;
    c.recoverSessions = false;
    // A pre-started instance woken without a page counts as a start without an argument, so a
    // session that ended abnormally is still offered for rescue.
    const bool noArgument = facts.firstArgument.isEmpty() ||
        (facts.firstArgument == kPrestarted && facts.text.contains(kPrestarted) && !wokenWithPage);
    // The rescue: the primary window's own session when it ended abnormally, and the sessions
    // that further windows of the user left when they ended abnormally.
    if (facts.primary && noArgument) {
        // Own tabs count only after an abnormal end, while abandoned windows count in any case.
        // With 0 own tabs and 3 window pages the rescue is still offered, but not for this
        // window's layers.
        const int ownTabs = facts.lastSessionAbnormal && hooks.countSessionTabs ? hooks.countSessionTabs() : 0;
        const int windowPages = hooks.countAbandonedWindowPages ? hooks.countAbandonedWindowPages() : 0;
        if (ownTabs > 0 || windowPages > 0) {
            c.showSessionLauncher = false;
            c.rescueOffered = true;
            const int result = hooks.showSessionRescue ? hooks.showSessionRescue(ownTabs > 0) : kRescueResultNotShown;
            if (result == kRescueResultRecover) {
                // Each half is recovered only if it had something to offer, so an accepted rescue
                // with only window pages leaves recoverSessions false.
                c.recoverSessions = ownTabs > 0;
                c.recoverWindows = windowPages > 0;
            } else {
                if (result == kRescueResultLauncher)
                    c.showSessionLauncher = true;
                // Declined by the person; a dialog that could not be shown decides nothing.
                c.discardWindows = windowPages > 0 && result != kRescueResultNotShown;
            }
            if (hooks.ensureCleanupHelper)
                hooks.ensureCleanupHelper();
        }
    }

    // For a primary window that is not recovering its own layers, the launch mode has the last
    // word on showSessionLauncher, whatever the rescue set above.
    if (!c.recoverSessions && facts.primary) {
        if (facts.launchMode == QLatin1String("LnchQGs")) {
            c.launchQuickGroups = true;
            c.showSessionLauncher = false;
        } else if (facts.launchMode == QLatin1String("RestPrv")) {
            c.recoverSessions = true;
            c.showSessionLauncher = false;
        } else if (facts.launchMode == QLatin1String("DntShwA")) {
            c.showSessionLauncher = false;
        } else {
            // An unknown or empty launch mode ends here as well and behaves like "ShwLnch".
            c.showSessionLauncher = true;
        }
    }
    return c;
}

int CountAutosavedSessionTabs(const QString &kvdatDir)
{
    int count = 0;
    // The layers are not added up: the loop stops at the first one with pages. With 0, 4 and 7
    // pages the result is 4.
    for (int layer = 1; layer <= 3 && count == 0; ++layer)
        count = SessionWindows::SessionFilePages(kvdatDir, layer, SessionWindows::kPrimaryWindow);
    return count;
}
