#include "downloadnames.h"

#include "downloads/iedownload.h"
#include "foundation/errorlog.h"
#include "foundation/startupglobals.h"
#include "foundation/texthelpers.h"

#include <QDir>
#include <QFile>
#include <QHash>

QStringList slistMimeExtensions;

namespace {

// The MIME table: each type with its extensions, in file order.
struct MimeTable
{
    bool loaded = false;
    QHash<QString, QStringList> extensions; // first line of a type wins
};

MimeTable &mimeTable()
{
    static MimeTable table;
    return table;
}

int loadInto(MimeTable &table, const QString &path)
{
    table.loaded = true;
    table.extensions.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LogTheErrorProc(QStringLiteral("LoadMimeTableFromFile"), path, file.errorString(), QStringLiteral("(ours)"));
        return 0;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const int tab = line.indexOf('\t');
        if (tab <= 0)
            continue;
        const QString type = QString::fromUtf8(line.left(tab));
        if (table.extensions.contains(type))
            continue;
        table.extensions.insert(type, QString::fromUtf8(line.mid(tab + 1)).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    return int(table.extensions.size());
}

const MimeTable &loadedMimeTable()
{
    MimeTable &table = mimeTable();
    if (!table.loaded)
        loadInto(table, sInstallKvdatDir + QStringLiteral("mimeext.dat"));
    return table;
}

bool isLeadingFill(QChar c)
{
    return c == QLatin1Char(':') || c == QLatin1Char('=') || c == QLatin1Char('"') || c == QLatin1Char('\'') ||
        c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t');
}

QString stripLeadingFill(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && isLeadingFill(text.at(i)))
        ++i;
    return text.mid(i);
}

// `ext` occurs in `name` (ignoring case) for the first time at its very end.
bool firstOccurrenceEndsName(const QString &name, const QString &ext)
{
    const qsizetype at = name.indexOf(ext, 0, Qt::CaseInsensitive);
    return at >= 0 && at + ext.size() == name.size();
}

// The value of an extended file-name parameter (after "filename*"): "=", then charset, "'",
// language, "'" and the percent-encoded name, up to ";" or the line's end. UTF-8 and ISO-8859-1
// names are decoded; a value without the two apostrophes is taken as it stands.
QString extendedFileNameValue(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char('=') || text.at(i) == QLatin1Char(' ')))
        ++i;
    qsizetype end = i;
    while (end < text.size() && text.at(end) != QLatin1Char(';') && text.at(end) != QLatin1Char('\r') &&
           text.at(end) != QLatin1Char('\n'))
        ++end;
    QString value = text.mid(i, end - i).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    const qsizetype first = value.indexOf(QLatin1Char('\''));
    const qsizetype second = first >= 0 ? value.indexOf(QLatin1Char('\''), first + 1) : -1;
    if (second < 0)
        return value;
    const QString charset = value.left(first).trimmed().toUpper();
    const QByteArray bytes = QByteArray::fromPercentEncoding(value.mid(second + 1).toLatin1());
    return charset == QLatin1String("UTF-8") ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

} // namespace

QString GetDefaultDownloadFolderFunc(const TDownloadShared &shared)
{
    const QString folder = shared.sDownloadFolder.isEmpty() ? shared.sDesktopDir : shared.sDownloadFolder;
    if (!folder.isEmpty())
        QDir().mkpath(folder); // a failure shows when the file is created
    return folder;
}

int LoadMimeTableFromFile(const QString &path)
{
    return loadInto(mimeTable(), path);
}

int MimeTableSize()
{
    return int(loadedMimeTable().extensions.size());
}

QStringList MimeExtensionsFor(const QString &mimeType)
{
    return loadedMimeTable().extensions.value(mimeType);
}

void FillExtensionListForMimeType(const QString &mimeType)
{
    slistMimeExtensions = MimeExtensionsFor(mimeType);
}

QString FileNameFromResponseHeadersFunc(const QString &headers)
{
    const QString upper = headers.toUpper();
    const qsizetype at = upper.indexOf(QLatin1String("FILENAME"));
    if (at < 0)
        return QString();
    QString name;
    if (headers.mid(at + 8, 1) == QLatin1String("*")) {
        // The extended form filename*=charset'language'percent-encoded-name: its own end (";" or
        // CR) and its own decoding, else the name would keep "*=UTF-8''" and the escapes.
        name = extendedFileNameValue(headers.mid(at + 9));
    } else {
        const QString rest = stripLeadingFill(headers.mid(at + 8));
        const qsizetype quote = rest.indexOf(QLatin1Char('"'));
        const qsizetype cr = rest.indexOf(QLatin1Char('\r'));
        qsizetype end = -1;
        if (quote >= 0 && (cr < 0 || quote < cr))
            end = quote;
        else if (cr >= 0)
            end = cr;
        if (end < 0)
            return QString();
        name = rest.left(end).trimmed();
    }
    if (name.isEmpty())
        return name;

    const qsizetype typeAt = upper.indexOf(QLatin1String("CONTENT-TYPE:"));
    if (typeAt < 0)
        return name;
    const QString typeText = stripLeadingFill(headers.mid(typeAt + 13));
    const qsizetype semicolon = typeText.indexOf(QLatin1Char(';'));
    const qsizetype typeEnd = typeText.indexOf(QLatin1Char('\r'));
    QString type;
    if (typeEnd >= 0)
        type = (semicolon >= 0 && semicolon < typeEnd ? typeText.left(semicolon) : typeText.left(typeEnd)).trimmed();

    if (type.contains(QLatin1String("/octet-stream")) || type.contains(QLatin1String("/x-msdownload")))
        return name;
    const qsizetype assoc = type.indexOf(QLatin1String("zz-application/zz-winassoc"));
    if (assoc >= 0) {
        const qsizetype slash = type.indexOf(QLatin1String("/zz-winassoc"), assoc);
        const QString ext = QLatin1Char('.') + type.mid(slash + 13).trimmed().toLower();
        if (firstOccurrenceEndsName(name, ext) || ext == QLatin1String("."))
            return name;
        return name + ext;
    }
    FillExtensionListForMimeType(type);
    for (const QString &ext : std::as_const(slistMimeExtensions))
        if (!ext.isEmpty() && firstOccurrenceEndsName(name, ext))
            return name;
    if (!slistMimeExtensions.isEmpty())
        name += slistMimeExtensions.first();
    return name;
}

QString DecodeCommonUrlEscapesFunc(const QString &text)
{
    static const struct
    {
        const char *escape;
        char character;
    } kEscapes[] = {
        { "%20", ' ' }, { "%21", '!' }, { "%23", '#' }, { "%24", '$' }, { "%26", '&' }, { "%27", '\'' }, { "%28", '(' },
        { "%29", ')' }, { "%40", '@' }, { "%60", '`' }, { "%2A", '*' }, { "%2B", '+' }, { "%2C", ',' },  { "%2D", '-' },
        { "%2E", '.' }, { "%2F", '/' }, { "%3A", ':' }, { "%3B", ';' }, { "%3C", '<' }, { "%3D", '=' },  { "%3E", '>' },
        { "%3F", '?' }, { "%5F", '_' }, { "%7E", '~' }, { "%2a", '*' }, { "%2b", '+' }, { "%2c", ',' },  { "%2d", '-' },
        { "%2e", '.' }, { "%2f", '/' }, { "%3a", ':' }, { "%3b", ';' }, { "%3c", '<' }, { "%3d", '=' },  { "%3e", '>' },
        { "%3f", '?' }, { "%5f", '_' }, { "%7e", '~' },
    };
    // Each pass reads the text once. Trimming after every single replacement ends the same as
    // trimming once after all of them: no escape holds a blank, so cutting blanks off the ends
    // neither makes nor breaks an escape, and a decoded blank at an end goes either way.
    QString s = text;
    // "%25" can make a new "%25" of the digits after it ("%2525"), so the first-occurrence
    // rule is followed to the end by the replacement step of the text cleaners.
    bool replaced = ReplaceWhilePresent(s, QStringLiteral("%25"), QStringLiteral("%"));
    // None of the other characters is "%" or a hexadecimal digit, so a replacement never makes
    // a new escape and replacing every occurrence in one pass is the same.
    for (const auto &e : kEscapes) {
        const qsizetype before = s.size();
        s.replace(QLatin1String(e.escape), QLatin1String(&e.character, 1));
        replaced = replaced || s.size() != before;
    }
    return replaced ? s.trimmed() : s;
}

QString NameAfterLastBackslashFunc(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

QString SafeDownloadFileName(const QString &name)
{
    const qsizetype cut = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    QString base;
    for (const QChar c : name.mid(cut + 1)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral(":;*?\"<>|").contains(c))
            continue;
        base += c;
    }
    base = base.trimmed();
    if (base.size() > 180)
        base = base.left(90) + QLatin1Char('-') + base.right(90);
    bool dotsOnly = true;
    for (const QChar c : std::as_const(base))
        dotsOnly = dotsOnly && c == QLatin1Char('.');
    return dotsOnly ? QString() : base;
}
