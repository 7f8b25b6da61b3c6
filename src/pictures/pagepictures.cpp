/*
 * Turns page and picture addresses into the names and paths under which edited pictures are kept,
 * and back again. EditedCopyPath joins a page's key and a picture's name into one file name;
 * LockPlace later cuts that name at "]-" and puts the rest into a folder named after the key.
 * LockItemTag tries both places to see which state a picture is in. Nothing here changes a file,
 * but LockPlace and LockItemTag look at the file system, and PathOfFileUrl depends on the global
 * sUserTempDir. The marks "[-]", "]-", "[,]" and "-[" are shared by the functions that build and
 * parse names, so they must change together.
 */
#include "pagepictures.h"

#include "foundation/filehelpers.h"
#include "foundation/startupglobals.h"
#include "foundation/urlhelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace PagePictures {

namespace {

const QString kIllegal = QStringLiteral("\\/:;*?\"<>|");

QString withoutIllegal(QString s)
{
    for (const QChar c : kIllegal)
        s.remove(c);
    return s;
}

// An address ending in a slash gives an empty name, which PageKey relies on for folder addresses.
QString lastPathElement(const QString &s)
{
    const qsizetype slash = s.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? s : s.mid(slash + 1);
}

// The name without its extension: a dot within its last five characters and what follows.
QString withoutExtension(const QString &name)
{
    // "photo.jpeg" has 10 characters and its dot at 5, so it is cut to "photo"; "a.backup" has its
    // dot at 1, before 8 - 5 = 3, and stays whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && dot >= name.size() - 5 ? name.left(dot) : name;
}

// Accepts just a single path component, so that joining it to a folder adds exactly one level.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
        !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// The folder a path lies in, symbolic links resolved where the path exists.
QString realFolderOf(const QString &path)
{
    // For an existing file the link is followed first, so a link in the temporary folder counts as
    // lying where its target lies. If the folder itself does not exist, its canonical path is
    // empty and the written path is used.
    const QFileInfo info(path);
    const QString folder = info.exists() ? QFileInfo(info.canonicalFilePath()).absolutePath() : info.absolutePath();
    const QString real = QFileInfo(folder).canonicalFilePath();
    return QDir::cleanPath(real.isEmpty() ? folder : real);
}

} // namespace

QString PageKey(const QString &pageUrl)
{
    QString u = ReplaceLonghandHexCharsWithCommonOnes(pageUrl);
    if (const qsizetype hash = u.indexOf(QLatin1Char('#')); hash >= 0)
        u = u.left(hash).trimmed();
    if (const qsizetype q = u.indexOf(QLatin1Char('?')); q >= 0)
        u = u.left(q).trimmed();

    QString name = lastPathElement(u);
    if (name == QLatin1String("(filename error)"))
        name.clear();
    if (!name.isEmpty()) {
        name = withoutIllegal(name).trimmed();
        if (name.isEmpty())
            name = QStringLiteral("(temporary)");
    }
    // Taken before the extension goes, because the directory text still ends in the full name and
    // is shortened by this length further down.
    const qsizetype nameLen = name.size();
    if (!name.isEmpty()) {
        name = withoutExtension(name);
        const QString upper = name.toUpper();
        // Such a page gets the same key as its bare folder: "/a/index.html" and "/a/" both end up
        // with the directory "a_" and the name "nOfN".
        if (upper == QLatin1String("INDEX") || upper == QLatin1String("DEFAULT") || upper == QLatin1String("MAIN"))
            name.clear();
    }
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("nOfN");
    if (name.size() > 50)
        name = name.right(50);

    QString host = ReturnDomainWithoutWWWorPortFromURL(u);
    if (host.isEmpty())
        return {};
    QString dir;
    const qsizetype at = u.toUpper().indexOf(host.toUpper());
    if (at >= 0)
        dir = u.mid(at + host.size() + 1).trimmed();
    if (dir.isEmpty()) {
        dir = QStringLiteral("nOdI");
    } else if (dir.contains(QLatin1Char(':'))) {
        const qsizetype slash = dir.indexOf(QLatin1Char('/'));
        dir = slash < 0 ? QStringLiteral("nOdI") : dir.mid(slash + 1).trimmed();
    }
    dir.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (nameLen > 0)
        dir.chop(qMin(nameLen, dir.size()));
    dir = withoutIllegal(dir).trimmed();
    if (dir.isEmpty())
        dir = QStringLiteral("nOdI");
    if (dir.size() > 40)
        dir = dir.right(40);

    QString top;
    // Looks for a last part of two to five characters, the shortest first: "bbc.co.uk" splits into
    // "bbc.co" and "uk". A host without a dot at these places, such as "localhost", has no key.
    for (int back : { 2, 3, 4, 5 }) {
        const qsizetype i = host.size() - 1 - back;
        if (i >= 0 && host.at(i) == QLatin1Char('.')) {
            top = host.mid(i + 1);
            host = host.left(i);
            break;
        }
    }
    if (top.isEmpty())
        return {};
    host = host.toUpper().trimmed().left(30);
    top = top.toUpper().trimmed().left(5);
    const QString key = host + QStringLiteral("[-]") + top + QStringLiteral("[-]") + dir + QStringLiteral("[-]") +
        name + QStringLiteral("[-]");
    // The host is the only part the cleaning above does not reach.
    return isPlainName(key) && withoutIllegal(key) == key ? key : QString();
}

QString PathOfFileUrl(const QString &address)
{
    const QString a = address.trimmed();
    if (a.startsWith(QLatin1String("cvnpicture:"), Qt::CaseInsensitive))
        return PathOfTempPictureUrl(sUserTempDir, a);
    if (!a.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive))
        return {};
    return QLatin1Char('/') + QUrl::fromPercentEncoding(a.mid(8).toUtf8());
}

QString TempPictureUrl(const QString &tempDir, const QString &path)
{
    if (tempDir.isEmpty())
        return {};
    const QString root = QDir::cleanPath(QFileInfo(tempDir).absoluteFilePath());
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The added slash keeps a sibling such as "/tmp/ab" from passing as part of "/tmp/a". This
    // compares cleaned paths as text and follows no links.
    if (!file.startsWith(root + QLatin1Char('/')))
        return {};
    const QString relative = file.mid(root.size() + 1);
    QStringList parts;
    // Escaping each part separately keeps the slashes between them, while a "?" or "#" in a file
    // name is escaped and survives the cut in PathOfTempPictureUrl.
    for (const QString &part : relative.split(QLatin1Char('/')))
        parts << QString::fromLatin1(QUrl::toPercentEncoding(part));
    return QStringLiteral("cvnpicture://copy/") + parts.join(QLatin1Char('/'));
}

QString PathOfTempPictureUrl(const QString &tempDir, const QString &address)
{
    const QString a = address.trimmed();
    if (tempDir.isEmpty() || !a.startsWith(QLatin1String("cvnpicture:"), Qt::CaseInsensitive))
        return {};
    QString relative = a.mid(11);
    if (const qsizetype cut = relative.indexOf(QRegularExpression(QStringLiteral("[?#]"))); cut >= 0)
        relative.truncate(cut);
    if (relative.startsWith(QLatin1String("//copy/"), Qt::CaseInsensitive))
        relative.remove(0, 6);
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    const QStringList parts = relative.split(QLatin1Char('/'));
    QStringList decoded;
    // Split before decoding, so that an escaped slash ends up inside a part and is refused, as are
    // an escaped ".." and an empty part. The result is built from text only; the file need not
    // exist.
    for (const QString &part : parts) {
        const QString d = QUrl::fromPercentEncoding(part.toUtf8());
        if (!isPlainName(d))
            return {};
        decoded << d;
    }
    QString root = QDir::cleanPath(QFileInfo(tempDir).absoluteFilePath());
    return root + QLatin1Char('/') + decoded.join(QLatin1Char('/'));
}

QString PictureName(const QString &pictureUrl)
{
    QString t = ReplaceLonghandHexCharsWithCommonOnes(pictureUrl);
    // The slash and the "?" stay for now, since the steps below still need them to find the name.
    for (const QChar c : QStringLiteral(":;*\"<>|"))
        t.remove(c);
    const QString upper = t.trimmed().toUpper();
    static const char *const kinds[] = { ".JPG", ".JPE", ".JPEG", ".GIF", ".PNG", ".BMP",
                                         ".ICO", ".TIF", ".TIFF", ".PSD", ".PDD" };
    bool named = false;
    for (const char *kind : kinds) {
        const qsizetype at = upper.indexOf(QLatin1String(kind));
        if (at >= 0 && at + qsizetype(qstrlen(kind)) == upper.size())
            named = true;
    }
    // A "#" or "?" at the very end has nothing after it and is skipped: "/pic?" gives "pic". The
    // last path element is taken afterwards, so "/show.php?f=img/7" gives "7".
    if (!named) {
        if (const qsizetype hash = t.indexOf(QLatin1Char('#')); hash >= 0 && hash != t.size() - 1)
            t = t.mid(hash + 1).trimmed();
        if (const qsizetype q = t.indexOf(QLatin1Char('?')); q >= 0 && q != t.size() - 1)
            t = t.mid(q + 1).trimmed();
    }
    return withoutIllegal(lastPathElement(t.trimmed()));
}

QString EditedCopyPath(const QString &tempDir, const QString &pictureUrl, const QString &pageUrl)
{
    const QString name = PictureName(pictureUrl);
    const QString key = PageKey(pageUrl);
    if (name.isEmpty() || name == QLatin1String("(filename error)") || key.isEmpty() || tempDir.isEmpty())
        return {};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const bool hasExt = dot >= 0 && dot >= name.size() - 5;
    // The copy's own extension is .jpg, so the source's is kept inside the name: "cat.png" ends as
    // "]-cat[,]png-[.jpg", from which LockedSourceName recovers "cat.png".
    const QString base = (hasExt ? name.left(dot) : name).right(50);
    const QString ext = hasExt ? name.mid(dot + 1) : QString();
    QString dir = tempDir;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + key + QStringLiteral("]-") + base + QStringLiteral("[,]") + ext + QStringLiteral("-[.jpg");
}

QString LockedSourceName(const QString &lockedFileName)
{
    const qsizetype comma = lockedFileName.indexOf(QLatin1String("[,]"));
    // Covers a missing "[,]" (-1) as well as one too early to leave room for the two characters of
    // "]-". In "]-cat[,]png-[.jpg" the mark is at 5, so the base is the 3 characters from 2.
    if (comma < 2)
        return {};
    const QString base = lockedFileName.mid(2, comma - 2);
    const qsizetype end = lockedFileName.indexOf(QLatin1String("-["), comma + 3);
    const QString ext = end < 0 ? QString() : lockedFileName.mid(comma + 3, end - comma - 3);
    return ext.isEmpty() ? base : base + QLatin1Char('.') + ext;
}

TLockPlace LockPlace(const QString &tempDir, const QString &pictureAddress, const QString &pageUrl, bool forUnlock)
{
    // ok stays false until the last check has passed. Fields filled before a failed check keep
    // their values, so callers must test ok before they use a path.
    TLockPlace p;
    if (tempDir.isEmpty())
        return p;
    p.file = PathOfTempPictureUrl(tempDir, pictureAddress);
    if (p.file.isEmpty())
        p.file = PathOfFileUrl(pictureAddress);
    p.key = PageKey(pageUrl);
    if (p.file.isEmpty() || !isPlainName(p.key))
        return p;
    const QString fileName = QFileInfo(p.file).fileName();
    const qsizetype mark = fileName.indexOf(QLatin1String("]-"));
    if (mark < 0)
        return p;
    // An edited copy's name loses the key in front of "]-", while a locked copy's name already
    // starts there, so locking and unlocking arrive at the same target.
    p.name = fileName.mid(mark).trimmed();
    if (!isPlainName(p.name) || !p.name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
        return p;
    // Resolved like the picture's folder in realFolderOf, since a temporary folder reached through
    // a link would otherwise never compare equal.
    const QString root =
        QDir::cleanPath(QFileInfo(tempDir).canonicalFilePath().isEmpty() ? QFileInfo(tempDir).absoluteFilePath()
                                                                         : QFileInfo(tempDir).canonicalFilePath());
    p.folder = root + QLatin1Char('/') + p.key + QLatin1Char('/');
    p.target = p.folder + p.name;
    // The picture itself: an edited copy lies in the temporary folder, a locked one in its page's
    // folder there.
    const QString expected = forUnlock ? QDir::cleanPath(p.folder) : root;
    if (realFolderOf(p.file) != expected)
        return p;
    if (QFileInfo(p.target).absolutePath() != QDir::cleanPath(p.folder))
        return p;
    p.ok = true;
    return p;
}

int LockItemTag(const QString &tempDir, const QString &pictureAddress, const QString &pageUrl)
{
    // At most one of the two calls can succeed, as a lock expects the file in the temporary folder
    // and an unlock in this page's folder below it. A copy locked for another page therefore gives
    // 0. LockPlace does not require the file to exist, hence the isFile tests.
    const TLockPlace locked = LockPlace(tempDir, pictureAddress, pageUrl, true);
    if (locked.ok && QFileInfo(locked.file).isFile())
        return 1;
    const TLockPlace edited = LockPlace(tempDir, pictureAddress, pageUrl, false);
    const QString name = QFileInfo(edited.file).fileName();
    if (edited.ok && QFileInfo(edited.file).isFile() && name.contains(QLatin1String("[-]")) &&
        name.contains(QLatin1String("[,]")))
        return 2;
    return 0;
}

bool IsTinyPicture(int width, int height)
{
    // Both sides must be small: a line of 1 x 600 pixels is not tiny.
    return width < 5 && height < 5;
}

QString TinyPictureQuestion(const QString &nameProp)
{
    const QString who =
        nameProp.isEmpty() ? QStringLiteral("This picture ") : QLatin1Char('"') + nameProp + QStringLiteral("\" ");
    return QStringLiteral("\r\r") + who +
        QStringLiteral(
               "is tiny (less than 5x5 pixels) and may just be a transparent spacer meant to foil downloading.  "
               "Do you wish to continue?");
}

TSaveName ProposedSaveName(const QString &address)
{
    QString name = lastPathElement(address);
    // An edited or locked copy is offered under its source's name: "]-cat[,]png-[.jpg" gives
    // "cat.png". With no extension between the marks the name would be "cat.", and the dot is cut
    // off again.
    if (name.contains(QLatin1String("[,]")) && name.contains(QLatin1String("]-"))) {
        const QString r = name.mid(name.indexOf(QLatin1String("]-")) + 2).trimmed();
        const qsizetype comma = r.indexOf(QLatin1String("[,]"));
        const QString base = comma < 0 ? r : r.left(comma);
        QString ext = comma < 0 ? QString() : r.mid(comma + 3);
        const qsizetype end = ext.indexOf(QLatin1String("-["));
        ext = end < 0 ? QString() : ext.left(end);
        name = base + QLatin1Char('.') + ext;
        if (name.startsWith(QLatin1Char('_')))
            name.remove(0, 1);
        name = name.trimmed();
        if (name.indexOf(QLatin1Char('.')) == name.size() - 1)
            name.chop(1);
    }
    name = CleanIllegalFilenameCharsExceptSlashesAndQMarksIfTRUE(false, ReplaceLonghandHexCharsWithCommonOnes(name));
    const QString upper = name.toUpper();
    static const char *const kinds[] = {
        ".JPG", ".JPE", ".GIF", ".PNG", ".BMP", ".ICO", ".TIF", ".PSD", ".PDD", ".PSP"
    };
    // The first kind in table order that occurs anywhere wins, and what follows it is dropped.
    // Each entry has four characters, so "scan.tiff" becomes "scan.tif"; "photo.jpeg" matches
    // ".JPE" and becomes "photo.jpg".
    for (const char *kind : kinds) {
        const qsizetype at = upper.indexOf(QLatin1String(kind));
        if (at < 0)
            continue;
        if (QLatin1String(kind) == QLatin1String(".JPE"))
            return { name.left(at) + QStringLiteral(".jpg"), QStringLiteral(".jpg") };
        return { name.left(at + 4), QString::fromLatin1(kind).toLower() };
    }
    // An unknown type keeps its own extension as the default, ".php" for "view.php"; a name
    // without a dot gets ".jpg".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return { name, dot < 0 ? QStringLiteral(".jpg") : name.mid(dot) };
}

} // namespace PagePictures
