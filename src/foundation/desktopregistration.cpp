/*
 * Registers the browser with the desktop as a web browser and as the program for its own document
 * types. The text builders produce the desktop entry and the MIME package, and WriteDesktopFiles
 * puts them and the icons under the user's data folder, touching only files whose bytes differ.
 * Two flags remember such changes until NotifyAssociationsChanged has rebuilt the matching cache,
 * so it belongs after the writers. Default applications are set by the xdg tools, run through
 * RunTool while the lock on the defaults file is held.
 */
#include "desktopregistration.h"

#include "foundation/texthelpers.h"

#include "foundation/helpercontrol.h"
#include "foundation/programicon.h"
#include "foundation/startupglobals.h"
#include "foundation/userfolders.h"
#include "platform/atomicfile.h"
#include "platform/registry.h"
#include "platform/shellfolders.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace DesktopIntegration {
namespace {

// A tool that does not end within this time is given up (and ended).
constexpr int kToolTimeoutMs = 20000;

// Set when a writer changed one of our files since the desktop's caches were last rebuilt.
bool s_mimePackageChanged = false;
bool s_desktopEntryChanged = false;

// Ends in a slash whatever Qt returns, because the callers append relative paths directly.
QString dataHome()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The desktop's default applications live in one file that xdg-mime and xdg-settings rewrite
// through a temporary file of a fixed name. The window registers the document types while the
// updater it started may be making the browser the default, so two of our processes could rewrite
// the file at once and one would lose the other's change: every edit of the defaults by this
// program holds the file's lock (FileLock) while its tools run.
QString DefaultApplicationsFile()
{
    return ShellFolders::config() + QStringLiteral("mimeapps.list");
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Writes `bytes` unless the file already holds exactly them; `changed` tells which happened.
bool writeIfDifferent(const QString &path, const QByteArray &bytes, bool *changed)
{
    bool exists = false;
    bool ok = false;
    const QByteArray old = readWholeFile(path, &exists, &ok);
    // A file that exists but cannot be read counts as different and is written again.
    if (exists && ok && old == bytes)
        return true;
    if (!writeFileAtomically(path, bytes))
        return false;
    // The flag is only ever raised, never cleared, so one flag can collect the outcome of several
    // writes.
    if (changed)
        *changed = true;
    return true;
}

// The extensions here must match DocumentExtensions: one listed only there would appear in the
// desktop entry's MimeType line without being defined in the MIME package.
const char *const kDocumentTypeComments[][2] = {
    { "cwp", "Corval word processor document" },
    { "cwpe", "Corval word processor document (exported)" },
};

} // namespace

QStringList DocumentExtensions()
{
    return { QStringLiteral("cwp"), QStringLiteral("cwpe") };
}

// Lower-casing makes "CWP" and "cwp" give the same type, application/x-corvalon-cwp, which must
// equal the name declared in the MIME package.
QString DocumentMimeType(const QString &extension)
{
    return QStringLiteral("application/x-corvalon-") + extension.toLower();
}

QString QuoteExecArgument(const QString &argument)
{
    return DesktopEntryExecValue(argument);
}

QString DesktopEntryText(const QString &programPath, const QString &icon)
{
    QStringList mimeTypes = { QStringLiteral("text/html"), QStringLiteral("application/xhtml+xml"),
                              QStringLiteral("x-scheme-handler/http"), QStringLiteral("x-scheme-handler/https") };
    for (const QString &extension : DocumentExtensions())
        mimeTypes << DocumentMimeType(extension);
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Version=1.0\n");
    text += QStringLiteral("Name=Corvalon\n");
    text += QStringLiteral("GenericName=Web Browser\n");
    text += QStringLiteral("Comment=Browse the web and write documents\n");
    // The %u stays outside the quoted program path, since the desktop replaces this field code
    // with the address to open.
    text += QStringLiteral("Exec=") + QuoteExecArgument(programPath) + QStringLiteral(" %u\n");
    text += QStringLiteral("Icon=") + icon + QStringLiteral("\n");
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("StartupNotify=true\n");
    text += QStringLiteral("Categories=Network;WebBrowser;\n");
    // The join puts semicolons between the types only; the last one is added by hand because list
    // values in a desktop entry end with it.
    text += QStringLiteral("MimeType=") + mimeTypes.join(QLatin1Char(';')) + QStringLiteral(";\n");
    return text;
}

QString MimePackageText()
{
    QString text;
    text += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    text += QStringLiteral("<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const auto &type : kDocumentTypeComments) {
        const QString extension = QLatin1String(type[0]);
        text += QStringLiteral("  <mime-type type=\"") + DocumentMimeType(extension) + QStringLiteral("\">\n");
        text += QStringLiteral("    <comment>") + xmlEscaped(QLatin1String(type[1])) + QStringLiteral("</comment>\n");
        text += QStringLiteral("    <generic-icon name=\"x-office-document\"/>\n");
        text += QStringLiteral("    <glob pattern=\"*.") + extension + QStringLiteral("\"/>\n");
        text += QStringLiteral("  </mime-type>\n");
    }
    text += QStringLiteral("</mime-info>\n");
    return text;
}

QString ApplicationsFolder()
{
    return dataHome() + QStringLiteral("applications/");
}

QString DesktopEntryFile()
{
    return ApplicationsFolder() + QLatin1String(kDesktopFileId);
}

QString MimePackageFile()
{
    return dataHome() + QStringLiteral("mime/packages/corvalon.xml");
}

QString IconFile(int size)
{
    return dataHome() + QStringLiteral("icons/hicolor/%1x%1/apps/").arg(size) + QLatin1String(kIconName) +
        QStringLiteral(".png");
}

QString ScalableIconFile()
{
    return dataHome() + QStringLiteral("icons/hicolor/scalable/apps/") + QLatin1String(kIconName) +
        QStringLiteral(".svg");
}

// The installed copy is preferred over the running one, so a process started from another folder
// still registers the installed program. The running file's path is used when no install folder is
// set or the program file is missing there.
QString BrowserProgramPath()
{
    if (!sInstallDir.isEmpty()) {
        const QString installed = sInstallDir + QLatin1String(kBrowserProgramFile);
        if (QFileInfo(installed).isFile())
            return installed;
    }
    return QCoreApplication::applicationFilePath();
}

QString OpenCommandText(const QString &programPath)
{
    // The %1 is literal text here, not a Qt placeholder: it marks where the opened document's path
    // goes. A path /opt/x/prog gives "/opt/x/prog" "%1", with both parts quoted so that spaces do
    // not split them.
    return QLatin1Char('"') + programPath + QStringLiteral("\" \"%1\"");
}

QString DocumentIconText(const QString &extension, const QString &programPath)
{
    const QString folder = QFileInfo(programPath).absolutePath() + QLatin1Char('/');
    // Only "cwp" takes its icon from the helper program beside the browser, and only if that file
    // exists; "cwpe" always gets the browser's own icon. The ",0" picks the first icon in the
    // file.
    if (extension.compare(QLatin1String("cwp"), Qt::CaseInsensitive) == 0) {
        const QString helper = folder + QLatin1String(kSweepwardenProgram);
        if (QFileInfo(helper).isFile())
            return helper + QStringLiteral(",0");
    }
    return programPath + QStringLiteral(",0");
}

bool WriteDesktopFiles(const QString &programPath)
{
    // A failed step clears this but does not stop the rest, so one unwritable icon does not keep
    // the desktop entry or the MIME package from being written.
    bool ok = true;
    // The icon, drawn at each size the desktops look for, and as a drawing that scales.
    bool iconChanged = false;
    for (int size : ProgramIcon::Sizes()) {
        // The picture is encoded in memory first, so that its bytes can be compared with the
        // existing file before anything is written.
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !ProgramIcon::Picture(size).save(&buffer, "PNG") ||
            !writeIfDifferent(IconFile(size), png, &iconChanged))
            ok = false;
    }
    if (!writeIfDifferent(ScalableIconFile(), ProgramIcon::Svg(), &iconChanged))
        ok = false;
    if (!writeIfDifferent(DesktopEntryFile(), DesktopEntryText(programPath, QLatin1String(kIconName)).toUtf8(),
                          &s_desktopEntryChanged))
        ok = false;
    if (!writeIfDifferent(MimePackageFile(), MimePackageText().toUtf8(), &s_mimePackageChanged))
        ok = false;
    return ok;
}

void WriteDocumentType(const QString &extension, const QString &programPath)
{
    using Registry::Hive;
    // For "cwp" the key ".cwp" points to "cwpfile", which carries the icon and the open command.
    const QString typeKey = extension + QStringLiteral("file");
    // The classes-root record, each row on its own.
    Registry::writeString(Hive::ClassesRoot, QLatin1Char('.') + extension, QString(), typeKey);
    Registry::createKey(Hive::ClassesRoot, typeKey);
    Registry::writeString(Hive::ClassesRoot, typeKey + QStringLiteral("\\DefaultIcon"), QString(),
                          DocumentIconText(extension, programPath));
    Registry::writeString(Hive::ClassesRoot, typeKey + QStringLiteral("\\shell\\open\\command"), QString(),
                          OpenCommandText(programPath));
    // The desktop's side: the files, then our entry as the type's default application.
    if (WriteDesktopFiles(programPath)) {
        // Taken only after the files are written and held until the tool returns, which keeps
        // another process's edit of the defaults from overlapping this one.
        const FileLock lock(DefaultApplicationsFile());
        RunTool(QStringLiteral("xdg-mime"),
                { QStringLiteral("default"), QLatin1String(kDesktopFileId), DocumentMimeType(extension) });
    }
}

void NotifyAssociationsChanged()
{
    const QString mimeFolder = dataHome() + QStringLiteral("mime");
    // A missing cache file forces a rebuild even when this process changed nothing, for instance
    // when an earlier run wrote the package but could not run the tool.
    if (s_mimePackageChanged || !QFileInfo::exists(mimeFolder + QStringLiteral("/mime.cache"))) {
        // The flag drops only after the tool succeeded, so a failed rebuild is tried again on the
        // next call.
        if (QFileInfo::exists(MimePackageFile()) && RunTool(QStringLiteral("update-mime-database"), { mimeFolder }))
            s_mimePackageChanged = false;
    }
    const QString applications = ApplicationsFolder();
    if (s_desktopEntryChanged || !QFileInfo::exists(applications + QStringLiteral("mimeinfo.cache"))) {
        // cleanPath removes the trailing slash that ApplicationsFolder adds.
        if (QFileInfo::exists(DesktopEntryFile()) &&
            RunTool(QStringLiteral("update-desktop-database"), { QDir::cleanPath(applications) }))
            s_desktopEntryChanged = false;
    }
}

// An empty reply from xdg-settings counts as no answer and leads to the question about the http
// handler. An empty string from that second query is returned as it is, meaning the tool ran but
// named no default; nullopt means that neither tool gave a usable answer.
std::optional<QString> DefaultWebBrowser()
{
    QString answer;
    if (RunTool(QStringLiteral("xdg-settings"), { QStringLiteral("get"), QStringLiteral("default-web-browser") },
                &answer) &&
        !answer.isEmpty())
        return answer;
    if (RunTool(QStringLiteral("xdg-mime"),
                { QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/http") },
                &answer))
        return answer;
    return std::nullopt;
}

bool NamesOurDesktopEntry(const QString &desktopId)
{
    return desktopId.trimmed() == QLatin1String(kDesktopFileId);
}

bool MakeDefaultWebBrowser(const QString &programPath)
{
    // The result is not used, because a failed icon does not matter here; what counts is that the
    // desktop entry exists, since the tools below refer to it by its file id.
    WriteDesktopFiles(programPath);
    if (!QFileInfo::exists(DesktopEntryFile()))
        return false;
    // Held to the end of the function, so the three separate xdg-mime calls and the read-back form
    // one edit for other holders of the lock.
    const FileLock lock(DefaultApplicationsFile());
    if (RunTool(QStringLiteral("xdg-settings"),
                { QStringLiteral("set"), QStringLiteral("default-web-browser"), QLatin1String(kDesktopFileId) }))
        return true;
    // Outside the big desktops xdg-settings finds the program by the first word of the entry's
    // Exec line and cannot read a quoted path; it would then set the same defaults as these.
    for (const char *type : { "text/html", "x-scheme-handler/http", "x-scheme-handler/https" })
        if (!RunTool(QStringLiteral("xdg-mime"),
                     { QStringLiteral("default"), QLatin1String(kDesktopFileId), QLatin1String(type) }))
            return false;
    // After the fallback the default is read back, and only an answer naming our entry counts as
    // success.
    const std::optional<QString> browser = DefaultWebBrowser();
    return browser && NamesOurDesktopEntry(*browser);
}

// Blocks the caller until the tool ends or is given up. A tool that is not found, does not start,
// times out, crashes or exits with a code other than 0 gives FALSE.
bool RunTool(const QString &tool, const QStringList &arguments, QString *output)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return false;
    QProcess process;
    // Keeps the tool's error messages out of the text handed back through `output`.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted() || !process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        // Waits for the killed process to be gone, since a QProcess should not be destroyed while
        // its program still runs.
        process.waitForFinished();
        return false;
    }
    // Filled before the exit code is checked, so a caller can find text here even when the result
    // is FALSE; after a timeout it is left untouched.
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace DesktopIntegration
