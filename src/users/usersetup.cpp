/*
 * Checks names for new users, creates a user's folders, program copies and shortcuts, and finds or
 * stops what runs from them. A name passes the typing rules first and then stricter rules that
 * also look into the install folder; CreateUser repeats none of these checks, so CheckNewUserName
 * has to run before it. Each user has a program folder of their own, and UserProcesses relies on
 * that to tell by path which processes belong to whom. The functions keep no state between calls:
 * paths are worked out again from the name and the install folder.
 */
#include "usersetup.h"

#include "foundation/texthelpers.h"

#include "foundation/userfolders.h"

#include "platform/atomicfile.h"
#include "platform/processes.h"
#include "platform/registry.h"
#include "platform/shellfolders.h"
#include "platform/windirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace UserSetup {

namespace {

// The class of the hidden first form that every browser process shows.
const char *const kClassCorvalonMain = "TfrmCorvalonMain";

const char *const kReservedFolders[] = { "kvdat", "abouts", "kvgrf" };

// Program files of the install folder whose names no user may take, beyond the reserved
// prefixes: a user folder of that name would collide with the program itself.
const char *const kInstallProgramNames[] = { "CorvalUsers",       "CorvalSweepwarden", "CorvalKindlemaster",
                                             "CVNCacheMediaTool", "CVNUpdater",        "CVNPrivacyCleanup" };

// Each entry is joined to both the install folder and the user's program folder. CreateUser
// compares three of these names to report progress, so a name changed here must be changed there
// too.
const char *const kProgramCopyList[] = {
    "Corvalon",    "CorvalSweepwarden", "CorvalKindlemaster", "CVNPrivacyCleanup",
    "mplayer.flv", "CVNMediapLg.ocx",   "CVNMediap.ocx",      "CVNCacheMediaTool"
};

// Both limits are inclusive: 2 and 16 characters pass, 1 and 17 do not. NameProblemText spells the
// two numbers out in its messages, so they must change together.
constexpr int kMinNameLength = 2;
constexpr int kMaxNameLength = 16;

} // namespace

// Cuts characters with a code of 32 or less, so tabs and line ends go as well as blanks, but a
// no-break space (160) stays. For a blank, "Anna" and a tab, from ends at 1 and to at 5, which
// leaves the four letters. The second loop stops at from, so a text of blanks alone gives an empty
// string.
QString TrimmedName(const QString &s)
{
    int from = 0;
    int to = s.size();
    while (from < to && s.at(from).unicode() <= 32)
        ++from;
    while (to > from && s.at(to - 1).unicode() <= 32)
        --to;
    return s.mid(from, to - from);
}

namespace {

// Upper case by the plain ASCII rule: only a to z change.
QString asciiUpper(const QString &s)
{
    // A full Unicode upper case would turn "ß" into "SS" and a dotless i into "I", and such
    // letters would then pass allowedCharacters.
    QString out = s;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

// Every character, upper-cased by the ASCII rule, is one of A-Z, 0-9, "_", "-" and the blank.
bool allowedCharacters(const QString &s)
{
    static const QString allowed = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ_-0123456789 ");
    for (const QChar c : asciiUpper(s))
        if (!allowed.contains(c))
            return false;
    return true;
}

// An empty path counts as a failure, which is how an unresolved shell folder ends a creation. A
// folder that already exists counts as success.
bool makeFolder(const QString &path)
{
    return !path.isEmpty() && QDir().mkpath(path);
}

// Resolves links and dots, and ends the result in a slash. The result is empty when the folder
// does not exist.
QString canonicalFolder(const QString &folder)
{
    const QString c = QFileInfo(folder).canonicalFilePath();
    return c.isEmpty() ? QString() : ShellFolders::withSlash(c);
}

} // namespace

QStringList ListUsers(const QString &installFolder)
{
    return BuildUserList(installFolder);
}

QString ProgramFolder(const QString &installFolder, const QString &name)
{
    return UserProgramFolder(installFolder, name);
}

QString UserDataRoot(const QString &name)
{
    return UserDataFolder(name);
}

QDateTime HistoryDate(const QString &name)
{
    return UserHistoryDate(name);
}

// A running browser's user takes precedence over the most recent one. The match is case-sensitive,
// and a running user who is not in the list leaves the choice by date as it was.
int ChooseUserIndex(const QStringList &users, const QList<QDateTime> &historyDates, const QDateTime &now,
                    const QString &runningBrowserUser)
{
    int chosen = FindMostRecentUser(users, historyDates, now);
    if (!runningBrowserUser.isEmpty()) {
        const int running = users.indexOf(runningBrowserUser);
        if (running >= 0)
            chosen = running;
    }
    return chosen;
}

// Takes the text between the last "(" and the closing ")". In "Corvalon (Anna)", 15 characters
// long, the search runs back from index 13 to the "(" at 9 and takes 15 - 2 - 9 = 4 characters
// from index 10. A caption without this form clears user, while empty brackets leave the earlier
// value in place.
void EnumRunningBrowserUserProc(const QString &caption, QString &user)
{
    const QString s = TrimmedName(caption);
    if (!s.contains(QLatin1String(" (")) || !s.endsWith(QLatin1Char(')'))) {
        user.clear();
        return;
    }
    for (qsizetype i = s.size() - 2; i >= 1; --i) {
        if (s.at(i) == QLatin1Char('(')) {
            const QString found = s.mid(i + 1, s.size() - 2 - i);
            if (!TrimmedName(found).isEmpty())
                user = found;
            return;
        }
    }
}

QString FindRunningBrowserUser()
{
    QString user;
    // Every window of the class is visited, so the last one that sets or clears user decides. If
    // the listing throws, the value gathered so far is returned.
    try {
        for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
            if (w.className == QLatin1String(kClassCorvalonMain))
                EnumRunningBrowserUserProc(w.caption, user);
    } catch (const std::exception &) { }
    return user;
}

// Judges text that may still be unfinished: an empty field is no problem, and a trailing blank
// passes so that "Anna " can grow into "Anna Lee". Length is left to CheckNewUserName. The
// reserved words are prefixes in any letter case, so "Corvalonia" is refused too.
NameProblem CheckTypedUserName(const QString &text)
{
    const QString name = TrimmedName(text);
    if (name.isEmpty())
        return NameProblem::None;
    if (text.startsWith(QLatin1Char(' ')))
        return NameProblem::LeadingBlank;
    const QString upper = asciiUpper(name);
    if (upper.startsWith(QLatin1String("KVDAT")))
        return NameProblem::ReservedKvdat;
    if (upper.startsWith(QLatin1String("KVGRF")))
        return NameProblem::ReservedKvgrf;
    if (upper.startsWith(QLatin1String("ABOUTS")))
        return NameProblem::ReservedAbouts;
    if (upper.startsWith(QLatin1String("CORVALON")))
        return NameProblem::ReservedCorvalon;
    if (!allowedCharacters(name))
        return NameProblem::BadCharacter;
    return NameProblem::None;
}

// The full test before a creation; the first rule broken is the one reported. Two blanks have a
// valid length and pass the typing rules as an empty name, so the blank test below is what refuses
// them.
NameProblem CheckNewUserName(const QString &name, const QString &installFolder)
{
    if (name.size() < kMinNameLength)
        return NameProblem::TooShort;
    const NameProblem typed = CheckTypedUserName(name);
    if (typed != NameProblem::None)
        return typed;
    // The typing rules look at the trimmed text; what reaches the disk is the whole name.
    if (name.startsWith(QLatin1Char(' ')))
        return NameProblem::LeadingBlank;
    // Tests the untrimmed name, so a tab at either end, which the typing rules trim away, is
    // caught here.
    if (!allowedCharacters(name) || name.endsWith(QLatin1Char(' ')))
        return NameProblem::BadCharacter;
    if (name.size() > kMaxNameLength)
        return NameProblem::TooLong;
    // Refuses these names even when the program's file is absent from the install folder.
    for (const char *program : kInstallProgramNames)
        if (name.compare(QLatin1String(program), Qt::CaseInsensitive) == 0)
            return NameProblem::InUse;
    // Files count as well as folders, hidden ones included. Case is ignored, so "anna" is refused
    // beside "Anna" even where the file system would keep them apart.
    const QDir dir(installFolder);
    for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return NameProblem::InUse;
    return NameProblem::None;
}

// The name appears only in the InUse message; the other texts ignore it.
QString NameProblemText(NameProblem problem, const QString &name)
{
    switch (problem) {
    case NameProblem::None:
        return {};
    case NameProblem::LeadingBlank:
        return QStringLiteral("\r\r    Username cannot begin with a space.");
    case NameProblem::ReservedKvdat:
        return QStringLiteral(
            "\r\rUsername cannot begin with 'kvdat'.  (that prefix is reserved for Corval system folders)");
    case NameProblem::ReservedKvgrf:
        return QStringLiteral(
            "\r\rUsername cannot begin with 'kvgrf'.  (that prefix is reserved for Corval system folders)");
    case NameProblem::ReservedAbouts:
        return QStringLiteral(
            "\r\rUsername cannot begin with 'abouts'.  (that prefix is reserved for Corval system folders)");
    case NameProblem::ReservedCorvalon:
        return QStringLiteral("\r\rUsername cannot begin with 'Corvalon'.  (that prefix is reserved for internal use)");
    case NameProblem::BadCharacter:
        return QStringLiteral("\r\rUsername may contain only alphanumeric, space, hyphen, or underscore characters.");
    case NameProblem::TooShort:
        return QStringLiteral("\r\r    Username must be at least 2 characters long.");
    case NameProblem::TooLong:
        return QStringLiteral("\r\r    Username may be at most 16 characters long.");
    case NameProblem::InUse:
        return QStringLiteral("\r\r    The Username '") + name + QStringLiteral("' is already in use.");
    }
    return {};
}

// Folders come first, then program files, start files, shortcuts and registry values. Only a
// folder that cannot be made ends the creation early; the folders made before it stay on disk.
CreateResult CreateUser(const QString &name, const QString &installFolder, const Progress &progressIn)
{
    // An empty callback is replaced by one that does nothing, so the steps below can call progress
    // without a test.
    const Progress progress = progressIn ? progressIn : [](int) {};
    CreateResult result;
    const QString install = ShellFolders::withSlash(installFolder);
    const QString programFolder = ProgramFolder(install, name);
    const QString dataRoot = UserDataRoot(name);
    const QString userData = dataRoot + QStringLiteral("kvdat/");
    const QString userSearch = dataRoot + QStringLiteral("kvdat/srch/");
    const QString userGraphics = dataRoot + QStringLiteral("kvgrf/");
    const QString userIcons = dataRoot + QStringLiteral("kvgrf/userico/");
    const QString usedIconCache = dataRoot + QStringLiteral("kvgrf/userico/cached/");

    // The shell folders, resolved afresh for this creation.
    const QString documents = ShellFolders::documents();
    const QString pictures = ShellFolders::pictures();
    // A parent that did not resolve gives an empty entry instead of a path such as "CorvalWP/",
    // which would be created relative to the working directory.
    const QStringList folders = {
        programFolder,
        documents,
        documents.isEmpty() ? QString() : documents + QStringLiteral("CorvalWP/"),
        documents.isEmpty() ? QString() : documents + QStringLiteral("CorvalWP/Autosaved/"),
        ShellFolders::music(),
        pictures,
        ShellFolders::videos(),
        pictures.isEmpty() ? QString() : pictures + QStringLiteral("Corval Harvested/"),
        pictures.isEmpty() ? QString() : pictures + QStringLiteral("Corval Captured/"),
        userData,
        userSearch,
        userGraphics,
        dataRoot + QStringLiteral("kvgrf/thb/"),
        dataRoot + QStringLiteral("kvgrf/avat/"),
        dataRoot + QStringLiteral("kvgrf/siteico/"),
        userIcons,
        usedIconCache,
    };
    for (const QString &folder : folders)
        if (!makeFolder(folder))
            return result;
    progress(5);

    // The result of a copy is not looked at, so progress moves on whether or not a file was
    // copied.
    for (const char *file : kProgramCopyList) {
        const QString f = QLatin1String(file);
        CopyFileUnlessPresent(install + f, programFolder + f);
        if (f == QLatin1String("Corvalon"))
            progress(15);
        else if (f == QLatin1String("CorvalSweepwarden"))
            progress(20);
        else if (f == QLatin1String("CorvalKindlemaster"))
            progress(25);
    }

    CopyUserStartFiles(install, dataRoot, progress);

    // Set before the attempt, so that a caller can tell a failed shortcut from a creation that
    // stopped at the folders. A failed shortcut does not keep completed from being set.
    result.shortcutStepReached = true;
    result.shortcutMade = CreateUserShortcuts(name, programFolder);

    // The values the browser relies on, in the program's own registry. A write that fails is
    // skipped.
    const QString lmzKey = QStringLiteral("\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\"
                                          "FEATURE_BLOCK_LMZ_SCRIPT");
    const QString desktop = QStringLiteral("HKEY_CURRENT_USER\\Control Panel\\Desktop");
    const QString browserValue = QStringLiteral("Corvalon.exe");
    // The integer calls carry their value in the fourth argument, the string calls in the fifth.
    WriteRegistryValueByPath(QStringLiteral("HKEY_CURRENT_USER\\Software") + lmzKey, browserValue,
                             QStringLiteral("integer"), 0, {}, false);
    WriteRegistryValueByPath(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE") + lmzKey, browserValue,
                             QStringLiteral("integer"), 0, {}, false);
    WriteRegistryValueByPath(desktop, QStringLiteral("FontSmoothing"), QStringLiteral("string"), 0, QStringLiteral("2"),
                             false);
    WriteRegistryValueByPath(desktop, QStringLiteral("FontSmoothingOrientation"), QStringLiteral("integer"), 1, {},
                             false);
    WriteRegistryValueByPath(desktop, QStringLiteral("FontSmoothingType"), QStringLiteral("integer"), 1, {}, false);
    WriteRegistryValueByPath(desktop, QStringLiteral("HungAppTimeout"), QStringLiteral("string"), 0,
                             QStringLiteral("19000"), false);
    WriteRegistryValueByPath(desktop, QStringLiteral("MenuShowDelay"), QStringLiteral("string"), 0,
                             QStringLiteral("100"), false);

    // The platform's own font smoothing is the desktop's setting on Linux; nothing is changed.
    result.completed = true;
    return result;
}

QString ShortcutFileName(const QString &name)
{
    return name + QStringLiteral("'s Corval.desktop");
}

// Exec has quoting rules of its own in desktop entries, so it goes through a different helper than
// Name and Path.
QString DesktopEntryText(const QString &name, const QString &programFolder)
{
    const QString program = programFolder + QLatin1String(kBrowserProgram);
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Version=1.0\n");
    text += QStringLiteral("Name=") + DesktopEntryValue(name + QStringLiteral("'s Corval")) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + DesktopEntryExecValue(program) + QLatin1Char('\n');
    text += QStringLiteral("Path=") + DesktopEntryValue(programFolder) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("Categories=Network;WebBrowser;\n");
    return text;
}

// The result speaks for the desktop entry alone. The menu entry is written even without a desktop
// folder, and its outcome is not reported.
bool CreateUserShortcuts(const QString &name, const QString &programFolder)
{
    const QByteArray entry = DesktopEntryText(name, programFolder).toUtf8();
    const QString fileName = ShortcutFileName(name);
    const QFileDevice::Permissions executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
        QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    bool made = false;
    const QString desktop = ShellFolders::desktop();
    if (!desktop.isEmpty()) {
        const QString path = desktop + fileName;
        // The desktop starts only entries marked executable.
        made = writeFileAtomically(path, entry) && QFile::setPermissions(path, executable);
    }
    const QString menu = ShellFolders::applicationData() + QStringLiteral("applications/Corvalon Web Browser/");
    writeFileAtomically(menu + fileName, entry);
    return made;
}

// Gives an empty string when the value cannot be read.
QString ReadPlatformWebControlVersion()
{
    return Registry::readString(Registry::Hive::LocalMachine, QStringLiteral("Software\\Microsoft\\Internet Explorer"),
                                QStringLiteral("Version"))
        .value_or(QString());
}

QList<qint64> UserProcesses(const QString &programFolder)
{
    QList<qint64> ids;
    // The closing slash keeps the folder of "Ann" from matching programs under "Anna". The empty
    // test below matters because every path starts with an empty string, which would select all
    // other processes.
    const QString folder = canonicalFolder(programFolder);
    if (folder.isEmpty())
        return ids;
    const qint64 self = Processes::currentProcessId();
    for (const Processes::ProcessEntry &p : Processes::processList())
        if (p.pid != self && p.exePath.startsWith(folder))
            ids << p.pid;
    return ids;
}

// Counts the processes whose termination was reported as successful. The list is taken once, so a
// process started afterwards is not included.
int StopUserProcesses(const QString &programFolder)
{
    int stopped = 0;
    for (qint64 pid : UserProcesses(programFolder))
        if (Processes::terminateProcess(pid, 0))
            ++stopped;
    return stopped;
}

bool MoveFolderToRecycleBin(const QString &path)
{
    QString p = path;
    // Reduces "/a/b//" to "/a/b" but keeps a lone "/". A missing path or a plain file then gives
    // false.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (!QFileInfo(p).isDir())
        return false;
    return QFile::moveToTrash(p);
}

} // namespace UserSetup
