/*
 * Finds the programs that can open a file, lets the user pick one and starts it. The file's MIME
 * type and its parent types are matched against the desktop entries in the data folders, and the
 * matches become a sorted list. The chosen entry's Exec line is split into words first and has its
 * field codes replaced afterwards, so blanks in the file's name cannot split an argument. The
 * first resulting word is the program and the rest are its arguments.
 */
#include "openwith.h"

#include "platform/modalseam.h"
#include "platform/processes.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>

namespace {

// What one desktop file yields. If the file cannot be opened, name and exec stay empty, and
// DesktopAppsForMime passes over such an entry.
struct TEntry
{
    QString name;
    QString exec;
    QStringList mimeTypes;
    bool hidden = false;
};

// The [Desktop Entry] group of a desktop file: the keys this chooser reads.
TEntry ReadDesktopEntry(const QString &path)
{
    TEntry e;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return e;
    QTextStream in(&file);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Other groups, such as those for desktop actions, can have their own Name and Exec, which
        // must not replace the main ones.
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inGroup || line.startsWith(QLatin1Char('#')))
            continue;
        // The first "=" ends the key, so an Exec value may contain more of them. A line without
        // one, or with nothing before it, is ignored.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Keys must match exactly, so a translated "Name[de]" does not replace the plain Name.
        if (key == QLatin1String("Name"))
            e.name = value;
        else if (key == QLatin1String("Exec"))
            e.exec = value;
        else if (key == QLatin1String("MimeType"))
            e.mimeTypes = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        else if ((key == QLatin1String("NoDisplay") || key == QLatin1String("Hidden")) &&
                 value == QLatin1String("true"))
            e.hidden = true;
        else if (key == QLatin1String("Type") && value != QLatin1String("Application"))
            e.hidden = true;
    }
    return e;
}

// Splits an Exec line into its words: blanks separate, double quotes group, and inside quotes a
// backslash escapes the next character. False for an unclosed quote.
bool SplitExec(const QString &exec, QStringList &words)
{
    QString word;
    // inWord is kept apart from the word's text so that an empty pair of quotes still counts as a
    // word: app "a b" "" gives three words, the last one empty.
    bool inWord = false, quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size())
                word += exec.at(++i);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                word += c;
        } else if (c == QLatin1Char('"')) {
            quoted = inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The words found so far stay in the list, so a caller must check the result before using
    // them.
    if (quoted)
        return false;
    if (inWord)
        words << word;
    return true;
}

} // namespace

QStringList DesktopDataDirs()
{
    QStringList dirs;
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    dirs << (home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home);
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    dirs << system.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return dirs;
}

QList<TDesktopApp> DesktopAppsForMime(const QString &mimeType, const QStringList &dataDirs)
{
    // Parent types widen the match: a program that names only text/plain is also offered for a C
    // source file.
    QSet<QString> wanted { mimeType };
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    if (type.isValid())
        for (const QString &parent : type.allAncestors())
            wanted.insert(parent);
    QList<TDesktopApp> apps;
    QSet<QString> seenFiles;
    for (const QString &dir : dataDirs) {
        const QDir folder(dir + QStringLiteral("/applications"));
        for (const QFileInfo &info : folder.entryInfoList({ QStringLiteral("*.desktop") }, QDir::Files, QDir::Name)) {
            if (seenFiles.contains(info.fileName()))
                continue;
            // The name is recorded before the entry is checked, so a hidden entry in the user's
            // folder also suppresses the system entry of the same file name.
            seenFiles.insert(info.fileName());
            const TEntry e = ReadDesktopEntry(info.filePath());
            if (e.hidden || e.exec.isEmpty() || e.name.isEmpty())
                continue;
            const bool fits = std::any_of(e.mimeTypes.cbegin(), e.mimeTypes.cend(),
                                          [&wanted](const QString &m) { return wanted.contains(m); });
            if (fits)
                apps.append({ e.name, e.exec, info.filePath() });
        }
    }
    std::sort(apps.begin(), apps.end(), [](const TDesktopApp &a, const TDesktopApp &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return apps;
}

// Works in two passes, splitting and then replacing. With the file "/tmp/a b.txt", the line "view
// --in=%f" gives "view" and "--in=/tmp/a b.txt", while plain "view" gives "view" and "/tmp/a
// b.txt".
QStringList DesktopExecArguments(const QString &exec, const QString &file, const QString &name)
{
    QStringList words;
    if (!SplitExec(exec, words) || words.isEmpty())
        return {};
    QStringList args;
    bool fileUsed = false;
    for (const QString &word : words) {
        // A field code standing alone may become the file itself (one argument whatever it holds).
        if (word == QLatin1String("%f") || word == QLatin1String("%F") || word == QLatin1String("%u") ||
            word == QLatin1String("%U")) {
            // A further standalone file code is dropped once the file has been used, so "app %f
            // %U" passes it once.
            if (!fileUsed)
                args << file;
            fileUsed = true;
            continue;
        }
        QString out;
        for (qsizetype i = 0; i < word.size(); ++i) {
            // A "%" at the very end of a word has no code after it and is kept as it stands.
            if (word.at(i) != QLatin1Char('%') || i + 1 >= word.size()) {
                out += word.at(i);
                continue;
            }
            // Stepping over the code character keeps it from being read again: "%%f" becomes the
            // text "%f", not the file.
            const QChar code = word.at(++i);
            if (code == QLatin1Char('%')) {
                out += QLatin1Char('%');
            } else if (code == QLatin1Char('c')) {
                out += name;
            } else if (QStringLiteral("fFuU").contains(code)) {
                out += file;
                fileUsed = true;
            }
            // Other field codes (%i, %k, the deprecated ones) are left out.
        }
        // A word made of left-out field codes alone is no argument.
        if (!out.isEmpty())
            args << out;
    }
    if (args.isEmpty())
        return {};
    // fileUsed is also set by a code inside a longer word, so the file is not added a second time.
    if (!fileUsed)
        args << file;
    return args;
}

// Runs the whole sequence from type lookup to program start. Cancelling returns false and leaves
// error untouched, whereas having no matching program, an unreadable Exec line or a failed start
// sets its text when error is not null.
bool OpenWithChooser(QWidget *owner, const QString &file, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString mime = QMimeDatabase().mimeTypeForFile(file).name();
    const QList<TDesktopApp> apps = DesktopAppsForMime(mime, DesktopDataDirs());
    if (apps.isEmpty())
        return fail(QStringLiteral("No program on this computer opens files of the type ") + mime + QLatin1Char('.'));
    // The names follow the order of apps, because the answer comes back as an index that is then
    // used on apps.
    QStringList names;
    for (const TDesktopApp &app : apps)
        names << app.name;
    ModalRequest request;
    request.kind = QStringLiteral("choice");
    request.title = QStringLiteral("Open With");
    request.text = QFileInfo(file).fileName();
    request.options = names;
    // The function passed here shows the real dialog and turns its outcome into a ModalAnswer,
    // with index -1 when the user cancels.
    const ModalAnswer answer = ModalSeam::run(request, [&] {
        ModalAnswer a;
        bool ok = false;
        const QString chosen = QInputDialog::getItem(
            owner, request.title, QStringLiteral("Open \"") + request.text + QStringLiteral("\" with:"), names, 0,
            false, &ok);
        a.result = ok ? QDialog::Accepted : QDialog::Rejected;
        a.index = ok ? int(names.indexOf(chosen)) : -1;
        return a;
    });
    // Covers the -1 of a cancelled dialog and keeps an index outside the list from reaching
    // apps.at.
    if (answer.index < 0 || answer.index >= apps.size())
        return false;
    const TDesktopApp &app = apps.at(answer.index);
    QStringList args = DesktopExecArguments(app.exec, file, app.name);
    if (args.isEmpty())
        return fail(QStringLiteral("The program's start line cannot be read: ") + app.entryFile);
    // Taking the program off the front leaves just its arguments in args. A name without a slash
    // is looked up in the executable search path; if it is not found, program becomes empty and
    // the check below reports that it could not be started.
    QString program = args.takeFirst();
    if (!program.contains(QLatin1Char('/')))
        program = QStandardPaths::findExecutable(program);
    if (program.isEmpty() || !Processes::started(Processes::startProgram(program, args)))
        return fail(QStringLiteral("Could not start ") + app.name + QLatin1Char('.'));
    return true;
}
