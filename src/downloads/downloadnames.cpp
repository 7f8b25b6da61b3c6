#include "downloadnames.h"

#include "downloads/iedownload.h"
#include "foundation/errorlog.h"
#include "foundation/startupglobals.h"
#include "foundation/texthelpers.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QHash>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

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
    // The install folder's table; only a regular file is read.
    bool exists = false;
    bool ok = false;
    const QByteArray bytes = readWholeFile(path, &exists, &ok);
    if (!exists || !ok) {
        LogTheErrorProc(QStringLiteral("LoadMimeTableFromFile"), path,
                        exists ? QStringLiteral("Not a regular file, or unreadable")
                               : QStringLiteral("No such file or directory"),
                        QStringLiteral("(ours)"));
        return 0;
    }
    const QList<QByteArray> lines = bytes.split('\n');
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

// The Content-Disposition header's value: the first header line of that name (the name compared
// without regard to case), without the name and its colon; empty when there is none.
QString contentDispositionValue(const QString &headers)
{
    static const QLatin1String kName("content-disposition");
    const QStringList lines = headers.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0 && QStringView(line).left(colon).trimmed().compare(kName, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1);
    }
    return QString();
}

struct DispositionParameter
{
    QString name; // lower case
    QString value; // quoted strings unquoted and unescaped
};

// The parameters after the disposition type: split at ";" outside quoted strings, each
// "name=value" with blanks allowed around the "="; a quoted value loses its quotes and its
// backslash escapes, an unquoted one is trimmed. A quoted string left open runs to the end.
QList<DispositionParameter> dispositionParameters(const QString &value)
{
    QList<DispositionParameter> parameters;
    qsizetype i = value.indexOf(QLatin1Char(';'));
    while (i >= 0 && i < value.size()) {
        ++i; // past the ";"
        const qsizetype equals = value.indexOf(QLatin1Char('='), i);
        const qsizetype semicolon = value.indexOf(QLatin1Char(';'), i);
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            i = semicolon; // a parameter without a value
            continue;
        }
        DispositionParameter parameter;
        parameter.name = value.mid(i, equals - i).trimmed().toLower();
        i = equals + 1;
        while (i < value.size() && (value.at(i) == QLatin1Char(' ') || value.at(i) == QLatin1Char('\t')))
            ++i;
        if (i < value.size() && value.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < value.size() && value.at(i) != QLatin1Char('"')) {
                if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size())
                    ++i;
                parameter.value += value.at(i);
                ++i;
            }
            i = value.indexOf(QLatin1Char(';'), i); // whatever follows the closing quote is dropped
        } else {
            const qsizetype end = value.indexOf(QLatin1Char(';'), i);
            parameter.value = value.mid(i, end < 0 ? -1 : end - i).trimmed();
            i = end;
        }
        parameters.append(parameter);
    }
    return parameters;
}

// The header text holds the received bytes one to a character. A plain name whose bytes form
// valid UTF-8 (as servers commonly send non-ASCII names) is read as UTF-8, else as Latin-1.
QString plainNameFromBytes(const QString &text)
{
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return text;
        ascii = ascii && c.unicode() < 0x80;
    }
    if (ascii)
        return text;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(text.toLatin1());
    return decoder.hasError() ? text : decoded;
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
        (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// An extended value charset'language'percent-encoded-name, decoded; null when it is malformed
// (no two apostrophes, a charset other than UTF-8 or ISO-8859-1, a broken escape, a character
// that must be escaped, bytes that are not valid in the charset).
QString decodeExtendedValue(const QString &value)
{
    const qsizetype first = value.indexOf(QLatin1Char('\''));
    const qsizetype second = first >= 0 ? value.indexOf(QLatin1Char('\''), first + 1) : -1;
    if (second < 0)
        return QString();
    const QString charset = value.left(first).trimmed().toUpper();
    const bool utf8 = charset == QLatin1String("UTF-8");
    if (!utf8 && charset != QLatin1String("ISO-8859-1"))
        return QString();
    const QString encoded = value.mid(second + 1);
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const QChar c = encoded.at(i);
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F)
            return QString();
        if (c == QLatin1Char('%')) {
            if (i + 2 >= encoded.size() || !isHexDigit(encoded.at(i + 1)) || !isHexDigit(encoded.at(i + 2)))
                return QString();
            i += 2;
        }
    }
    const QByteArray bytes = QByteArray::fromPercentEncoding(encoded.toLatin1());
    if (!utf8)
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(bytes);
    return decoder.hasError() ? QString() : decoded;
}

// The file name a Content-Disposition header gives: the "filename*" parameter when it decodes,
// else the "filename" parameter; each name's first occurrence counts.
QString dispositionFileName(const QString &headers)
{
    const QString value = contentDispositionValue(headers);
    if (value.isEmpty())
        return QString();
    QString plain;
    QString extended;
    bool plainSeen = false;
    bool extendedSeen = false;
    for (const DispositionParameter &parameter : dispositionParameters(value)) {
        if (parameter.name == QLatin1String("filename") && !plainSeen) {
            plainSeen = true;
            plain = plainNameFromBytes(parameter.value).trimmed();
        } else if (parameter.name == QLatin1String("filename*") && !extendedSeen) {
            extendedSeen = true;
            extended = decodeExtendedValue(parameter.value).trimmed();
        }
    }
    return extended.isEmpty() ? plain : extended;
}

// UTF-8 is what names are stored as on the disk.
qsizetype utf8Size(QStringView text)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}

// The longest start of `text` that ends on a character boundary (a whole grapheme: no split
// surrogate pair, combining mark or joined emoji) and takes at most `budget` bytes in UTF-8.
QString leftWithinBytes(const QString &text, qsizetype budget)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype fit = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        if (utf8Size(QStringView(text).left(at)) > budget)
            break;
        fit = at;
    }
    return text.left(fit);
}

// A surrogate pair is one character: a cut at `count` characters from either end moves off its
// middle by one.
QString leftWhole(const QString &text, qsizetype count)
{
    return count > 0 && count < text.size() && text.at(count - 1).isHighSurrogate() ? text.left(count - 1)
                                                                                     : text.left(count);
}

QString rightWhole(const QString &text, qsizetype count)
{
    const qsizetype from = text.size() - count;
    return from > 0 && from < text.size() && text.at(from).isLowSurrogate() ? text.right(count - 1)
                                                                             : text.right(count);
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
    QString name = dispositionFileName(headers);
    if (name.isEmpty())
        return name;

    const QString upper = headers.toUpper();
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
    // A name of dots only ("." or "..") has nothing left.
    return ShortenLongFileName(UnhiddenFileName(base.trimmed()));
}

QString UnhiddenFileName(const QString &name)
{
    qsizetype start = 0;
    bool dot = false;
    while (start < name.size() && (name.at(start) == QLatin1Char('.') || name.at(start).isSpace())) {
        dot = dot || name.at(start) == QLatin1Char('.');
        ++start;
    }
    return dot ? name.mid(start) : name;
}

QString FitFileNameToBytes(const QString &name, qsizetype maxBytes)
{
    if (utf8Size(name) <= maxBytes)
        return name;
    // The extension: the part from the last dot, when the dot does not start the name and the
    // part is short enough to be one.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    const qsizetype extBytes = utf8Size(ext);
    if (ext.size() < 2 || extBytes > kMaxExtensionBytes || extBytes >= maxBytes)
        return leftWithinBytes(name, maxBytes);
    return leftWithinBytes(name.left(dot), maxBytes - extBytes) + ext;
}

QString ShortenLongFileName(const QString &name)
{
    QString shortened = name;
    if (shortened.size() > 180)
        shortened = leftWhole(shortened, 90) + QLatin1Char('-') + rightWhole(shortened, 90);
    // Longer than the file system allows (many Chinese or emoji characters), creating the file
    // would fail.
    return FitFileNameToBytes(shortened, kMaxFileNameBytes);
}
