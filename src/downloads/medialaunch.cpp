/*
 * Decides whether a link to a media or document file is taken from the browser, and stores the
 * user's choice per extension. Decide works out the extension, returns at once when the list lacks
 * it, then reads the stored choice and asks through the callback only when that gives no usable
 * action. It knows the store just as an interface; the registry class further down fills that in
 * with registry keys, xdg-mime and desktop entries. The action rows translate between the
 * file-type editor's texts, row numbers and action codes.
 */
#include "medialaunch.h"

#include "foundation/preferencepages.h"
#include "foundation/urlhelpers.h"
#include "platform/registry.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace MediaLaunch {

namespace {

// An extension is looked up with a dot on both sides, so every entry needs its dots, the last one
// included: "MP3" is found as ".MP3.", while "MP" is not, because ".MP." stands nowhere in the
// text.
const QString kListed =
    QStringLiteral(".MP3.WMA.RAM.CDR.TIFF.TIF.WMF.PPT.PPS.XLS.WAV.RA.RM.RMM.RMP.RPM..AVI.MOV.QT.FLV."
                   "F4V.MPG.MPEG.M1V.M2V.M3V.M4V.MP2.MP3.MP4.MPA.MPE.M2A.MPGA..DIB.WMV.ASF.ASX.DOC."
                   "WPD.MID.MIDI.RTF.AIFF.AIF.WRI.PSD..VCS.ZIP.PDF.RAR.OGG.");

// The codes a stored choice may carry. A stored 2 or 5, or a number outside the enum, becomes "not
// specified" in Decide, which then may ask again.
bool KnownCode(int code)
{
    return code == kLaunchInProgram || code == kPlayDocked || code == kOpenInNewTab || code == kDownload ||
        code == kDownloadThenOpen;
}

} // namespace

bool ThisIsAFilenameThatNeedsMediaLaunchEval(const QString &ext, QString *typeName)
{
    const QString e = ext.trimmed().toUpper();
    // Cleared before the first return, so a refused extension cannot leave an old type name with
    // the caller.
    if (typeName)
        typeName->clear();
    // An address that ends in "." has no extension, whatever the list's doubled dots say.
    if (e.isEmpty() || e.contains(QLatin1Char('.')) || !kListed.contains(QLatin1Char('.') + e + QLatin1Char('.')))
        return false;
    if (typeName) {
        *typeName = QStringLiteral("Media");
        // The comparison uses the upper-cased extension, so a row is found only when its own
        // extension is written in capitals.
        for (const TFileTypeRow &row : FileActionTypes())
            if (e == QLatin1String(row.extension)) {
                *typeName = QString::fromLatin1(row.description);
                break;
            }
    }
    return true;
}

QString DecisionExtension(const QString &url, const QString &ext)
{
    const QString text = !ext.isEmpty() ? QLatin1Char('.') + ext
                                        : ReplaceLonghandHexCharsWithCommonOnes(url.toUpper().trimmed()).right(5);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return text.mid(dot + 1).toUpper().trimmed();
}

QString DialogFileName(const QString &url, bool cutQuery)
{
    QString name = ReplaceLonghandHexCharsWithCommonOnes(url);
    if (cutQuery && name.contains(QLatin1Char('?')))
        name = name.left(name.indexOf(QLatin1Char('?')));
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        name = name.mid(slash + 1);
    static const QString bad = QStringLiteral("\\/:;*?\"<>|");
    QString clean;
    // Forbidden characters drop out without a substitute, so an uncut "a.mp3?x=1" is shown as
    // "a.mp3x=1".
    for (QChar c : name)
        if (!bad.contains(c))
            clean += c;
    clean = clean.trimmed();
    return clean.isEmpty() ? QStringLiteral("(temporary)") : clean;
}

bool UsesProgram(int action)
{
    return action == kLaunchInProgram || action == kDownloadThenOpen;
}

const QList<ActionRow> &ActionRows()
{
    // The row order matters: the file-type editor uses these positions directly as indexes of its
    // action combo box, so both lists must keep the same order.
    static const QList<ActionRow> rows = {
        { QStringLiteral("Try to open it in a new tab"), kOpenInNewTab },
        { QStringLiteral("Play/Open URL in selected program"), kLaunchInProgram },
        { QStringLiteral("Play URL in Corval's Media Window"), kPlayDocked },
        { QStringLiteral("Download using Download Manager"), kDownload },
        { QStringLiteral("Download then play/open in selected program"), kDownloadThenOpen },
        { QStringLiteral("(not specified)"), kNotSpecified },
    };
    return rows;
}

int ActionRowOfCode(int code)
{
    const QList<ActionRow> &rows = ActionRows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].code == code)
            return i;
    // Index of the "(not specified)" row. Adding or moving rows means changing this number here
    // and in ActionRowOfText.
    return 5;
}

int ActionRowOfText(const QString &text)
{
    const QList<ActionRow> &rows = ActionRows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].text == text)
            return i;
    return 5;
}

int ActionCodeOfRow(int row)
{
    const QList<ActionRow> &rows = ActionRows();
    // A combo box without a selection reports -1, which ends as "not specified" like any row past
    // the end.
    return row >= 0 && row < rows.size() ? rows[row].code : kNotSpecified;
}

Decision Decide(const QString &url, const QString &ext, bool &mayAsk, IFileActionStore &store,
                const std::function<AskAnswer(const AskInput &)> &ask)
{
    Decision d;
    const QString e = DecisionExtension(url, ext);
    QString typeName;
    if (!ThisIsAFilenameThatNeedsMediaLaunchEval(e, &typeName))
        return d;
    // The file-type editor writes under the same form, a dot and small letters, so both reach the
    // same entry.
    const QString key = QLatin1Char('.') + e.toLower();
    int action = kNotSpecified;
    QString program;
    if (const std::optional<StoredChoice> stored = store.Read(key)) {
        action = KnownCode(stored->action) ? stored->action : kNotSpecified;
        program = stored->program;
        // A stored program that can no longer be started counts as no choice.
        if (!program.isEmpty() && store.RunnableProgram(program).isEmpty()) {
            program = kNoValidProgram;
            action = kNotSpecified;
        }
    }
    // When asking is not allowed, an unspecified action passes through unchanged and the browser
    // keeps the link.
    if (action == kNotSpecified && mayAsk && ask) {
        AskInput in;
        in.question = typeName.isEmpty()
            ? QStringLiteral("What would you like to do with this file?")
            : QStringLiteral("What would you like to do with this ") + typeName + QStringLiteral(" file?");
        in.fileName = DialogFileName(url, !ext.isEmpty());
        // DefaultProgram may answer with a placeholder text instead of a program; the registry
        // store refuses it for its leading bracket, and the dialog then shows kNoValidProgram.
        const QString runnable = store.RunnableProgram(store.DefaultProgram(key));
        in.program = runnable.isEmpty() ? kNoValidProgram : runnable;
        const AskAnswer answer = ask(in);
        // Any answer uses up the permission, a cancelled dialog included.
        mayAsk = false;
        action = answer.action;
        program = answer.program;
        const bool programKnown = !program.isEmpty() && program != kNoValidProgram;
        // "Always" keeps the choice; the actions that start a program need one that is known.
        if (action > 99 && answer.always && (programKnown || !UsesProgram(action)))
            store.Write(key, action, programKnown ? program : QString());
        else if (UsesProgram(action) && program == kNoValidProgram)
            action = kBrowserGoesOn;
    }
    d.action = action;
    d.program = program;
    // kCancelled counts as a cancel too: dismissing the dialog stops the navigation instead of
    // letting the browser follow the link.
    d.cancel = action != kNotSpecified && action != kBrowserGoesOn;
    return d;
}

// --- The registry and the desktop's associations.

TRegistryFileActionStore::TRegistryFileActionStore(QString userName)
    : m_user(std::move(userName))
{ }

namespace {
// One key per user and extension: its unnamed value holds the action, its value "p" the program.
QString KeyOf(const QString &user, const QString &ext)
{
    return QStringLiteral("Software\\Corvalon\\") + user + QStringLiteral("\\FileAssociations\\") + ext;
}
} // namespace

std::optional<StoredChoice> TRegistryFileActionStore::Read(const QString &ext)
{
    if (m_user.isEmpty() || ext.isEmpty())
        return std::nullopt;
    const QString key = KeyOf(m_user, ext);
    if (!Registry::keyExists(Registry::Hive::CurrentUser, key))
        return std::nullopt;
    // A key without a readable action is no choice at all, whereas a missing "p" just means an
    // empty program.
    const std::optional<qint64> action = Registry::readInteger(Registry::Hive::CurrentUser, key, QString());
    if (!action)
        return std::nullopt;
    return StoredChoice {
        int(*action), Registry::readString(Registry::Hive::CurrentUser, key, QStringLiteral("p")).value_or(QString())
    };
}

bool TRegistryFileActionStore::Write(const QString &ext, int action, const QString &program)
{
    if (m_user.isEmpty() || ext.isEmpty())
        return false;
    const QString key = KeyOf(m_user, ext);
    // "Not specified" is kept as the absence of the key, so a later Read finds nothing; a key that
    // is already gone counts as success.
    if (action == kNotSpecified) {
        if (!Registry::keyExists(Registry::Hive::CurrentUser, key))
            return true;
        return Registry::deleteKey(Registry::Hive::CurrentUser, key);
    }
    return Registry::createKey(Registry::Hive::CurrentUser, key) &&
        Registry::writeInteger(Registry::Hive::CurrentUser, key, QString(), action) &&
        Registry::writeString(Registry::Hive::CurrentUser, key, QStringLiteral("p"), program);
}

QString TRegistryFileActionStore::DefaultProgram(const QString &ext)
{
    // The type is judged from a made-up name such as "file.mp3" by its extension alone, so no such
    // file has to exist.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(QStringLiteral("file") + ext, QMimeDatabase::MatchExtension);
    if (!mime.isValid() || mime.isDefault())
        return kNoDefaultProgram;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), { QStringLiteral("query"), QStringLiteral("default"), mime.name() });
    // False after three seconds, but also when xdg-mime could not be started; both mean no default
    // program. The caller is blocked meanwhile.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return kNoDefaultProgram;
    }
    const QString desktopId = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    const QString entry =
        desktopId.isEmpty() ? QString() : QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    QFile file(entry);
    if (entry.isEmpty() || !file.open(QIODevice::ReadOnly))
        return kNoDefaultProgram;
    // Other groups of a desktop entry can have Exec lines of their own, so only those under
    // "[Desktop Entry]" count. "Exec=player %U" splits into "player" and "%U", and the first word
    // is the program.
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(QLatin1String("Exec="))) {
            const QStringList words = QProcess::splitCommand(line.mid(5));
            if (!words.isEmpty())
                return words.first();
        }
    }
    return kNoDefaultProgram;
}

QString TRegistryFileActionStore::RunnableProgram(const QString &program)
{
    const QString p = program.trimmed();
    if (p.isEmpty() || p.startsWith(QLatin1Char('(')))
        return {};
    // A text with a slash is taken as a path and must be absolute: "bin/player" is refused, not
    // searched for.
    if (p.contains(QLatin1Char('/'))) {
        const QFileInfo fi(p);
        return fi.isAbsolute() && fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(p);
}

} // namespace MediaLaunch
