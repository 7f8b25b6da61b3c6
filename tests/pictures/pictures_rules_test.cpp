// The picture store's rules on plain values: extensions by address, kind text and first bytes,
// harvested names and their "(n)" suffixes, the harvest's filter, the run stamp and report texts.
#include "pictures/pagepictures.h"
#include "pictures/picturerules.h"
#include "pictures/quickeffects.h"
#include "pictures/screencapture.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PictureRules;

namespace {

// Opening WriteOnly truncates, so a second call on one path replaces its content. The QFile closes
// when the helper returns, so the bytes are on disk before the caller looks at the file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT_TRUE returns from this helper only, which is why it must be void. The failure is
    // recorded, but the calling test carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Both functions read the same address but differ in what they return. For photo.jpeg the usable
// one gives ".jpg" and the actual one ".jpeg"; for an address without an extension they give
// ".jpg" and an empty string.
TEST(PictureRules, ExtensionsByAddress)
{
    struct Case
    {
        const char *url;
        const char *usable;
        const char *actual;
    } cases[] = {
        { "http://h.com/a/photo.jpeg", ".jpg", ".jpeg" },
        { "http://h.com/a/pic.GIF", ".GIF", ".gif" },
        { "http://h.com/a/banner", ".jpg", "" },
        { "http://h.com/a/x.jpe", ".jpg", ".jpe" },
        { "http://h.com/photo.JPG?w=200", ".jpg", ".jpg" },
        { "http://h.com/img.png?size=large", ".png", ".png" },
        { "http://h.com/x.pngx", ".pngx", ".png" }, // five characters from the first dot
        { "http://h.com/a.bmp/show", ".bmp", ".bmp" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(UsableExtension(QLatin1String(c.url)), QLatin1String(c.usable)) << c.url;
        EXPECT_EQ(ActualExtension(QLatin1String(c.url)), QLatin1String(c.actual)) << c.url;
    }
}

// A picture extension in the address wins over the kind text: pic.jpeg with "PNG Image" stays jpg.
// The kind text decides when the address has none, and jpg is the fallback when neither helps.
TEST(PictureRules, ExtensionByAddressAndKindText)
{
    struct Case
    {
        const char *url;
        const char *kind;
        // Written without a dot and in lower case, unlike the dotted forms of the test above.
        const char *ext;
    } cases[] = {
        { "http://h.com/a/pic.TIFF", "", "tif" },       { "http://h.com/a/pic.jpeg", "PNG Image", "jpg" },
        { "http://h.com/a/x.PSP", "", "psp" },          { "http://h.com/a/x", "", "jpg" },
        { "http://h.com/a/x", "Bitmap Image", "bmp" },  { "http://h.com/a/x", "GIF Image", "gif" },
        { "http://h.com/a/x", "GIF", "jpg" }, // the blank after the word counts
        { "http://h.com/x.ico?v=2", "", "ico" },        { "http://h.com/x%2Epng", "", "png" },
        { "http://h.com/x", "Adobe Photoshop", "psd" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExtensionForAddressAndKind(QLatin1String(c.url), QLatin1String(c.kind)), QLatin1String(c.ext))
            << c.url;
}

// The check renames or deletes the file it is given, so each row writes a real file. The base
// names differ, so no renamed file lands on the name of another row.
TEST(PictureRules, TypeCheckBySignature)
{
    QTemporaryDir dir;
    const QString d = dir.path() + QLatin1Char('/');
    struct Case
    {
        const char *file;
        QByteArray bytes;
        // The extension the download was expected to have. The first bytes overrule it: PNG bytes
        // in x.jpg end up in x.png.
        const char *wanted;
        bool picture;
        const char *after; // empty: deleted
    } cases[] = {
        { "a.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4), ".jpg", true, "a.jpg" },
        { "x.jpg", QByteArray("\x89PNG\r\n", 6), ".jpg", true, "x.png" },
        { "g.jpg", QByteArray("GIF89a"), ".jpg", true, "g.gif" },
        { "b.png", QByteArray("BM...."), ".png", true, "b.bmp" },
        { "e.jpg", QByteArray("<html>"), ".jpg", false, "" },
        { "empty.jpg", QByteArray(), ".jpg", false, "" },
        { "one.gif", QByteArray("G"), ".gif", false, "" },
        // a five-character extension is replaced whole
        { "n.pngx", QByteArray("\x89P", 2), ".pngx", true, "n.png" },
    };
    for (const Case &c : cases) {
        const QString path = d + QLatin1String(c.file);
        writeFile(path, c.bytes);
        // The returned path is where the file lies after the check, which may not be the path
        // passed in.
        const TTypeCheck check = VerifyFileFormatOrDeleteBadDownload(path, QLatin1String(c.wanted));
        EXPECT_EQ(check.isPicture, c.picture) << c.file;
        if (c.picture) {
            EXPECT_EQ(check.path, d + QLatin1String(c.after)) << c.file;
            EXPECT_TRUE(QFileInfo::exists(check.path)) << c.file;
            // The moved flag must agree with the path: false for a.jpg, which keeps its name, true
            // for x.jpg, which becomes x.png.
            EXPECT_EQ(check.moved, check.path != path) << c.file;
        } else {
            EXPECT_FALSE(QFileInfo::exists(path)) << c.file;
        }
    }
    // The proper name is taken by another file: that file stays as it was, the picture goes to a
    // free "(n)" name.
    writeFile(d + QStringLiteral("taken.gif"), "keep me");
    // GIF bytes under a .jpg name make taken.gif the proper name, and the line above has just
    // occupied it. The first suffix tried is "(2)", not "(1)".
    writeFile(d + QStringLiteral("taken.jpg"), "GIF89a");
    const TTypeCheck moved =
        VerifyFileFormatOrDeleteBadDownload(d + QStringLiteral("taken.jpg"), QStringLiteral(".jpg"));
    EXPECT_EQ(moved.path, d + QStringLiteral("taken(2).gif"));
    QFile kept(d + QStringLiteral("taken.gif"));
    // An assertion, because reading from a file that failed to open would give empty bytes and a
    // misleading mismatch.
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
    // A file that cannot be opened is no picture and stays.
    EXPECT_FALSE(
        VerifyFileFormatOrDeleteBadDownload(d + QStringLiteral("missing.jpg"), QStringLiteral(".jpg")).isPicture);
}

// PlanLine turns one address into what a download needs: the extension, the address to request and
// a file name without its extension. Escapes are decoded first, so my%20cat becomes "my cat",
// while %3A%3F becomes ":?", of which nothing usable is left, and so gives "(temporary)".
TEST(PictureRules, HarvestedNames)
{
    struct Case
    {
        const char *url;
        const char *ext;
        const char *download;
        // True when the address to request is shorter than the one found: "photo.JPG?w=200" is
        // requested as "photo.JPG".
        bool cut;
        // Only the last extension comes off, so x.y.z.bmp gives "x.y.z". The one-letter name "a"
        // gets a prefix and becomes "image-a".
        const char *name;
    } cases[] = {
        { "http://h.com/p/photo.jpeg", ".jpg", "http://h.com/p/photo.jpeg", false, "photo" },
        { "http://h.com/p/photo.JPG?w=200", ".jpg", "http://h.com/p/photo.JPG", true, "photo" },
        { "http://h.com/p/a.gif", ".gif", "http://h.com/p/a.gif", false, "image-a" },
        { "http://h.com/p/%3A%3F.png", ".png", "http://h.com/p/%3A%3F.png", false, "(temporary)" },
        { "http://h.com/p/my%20cat.png", ".png", "http://h.com/p/my%20cat.png", false, "my cat" },
        { "http://h.com/p/x.y.z.bmp", ".bmp", "http://h.com/p/x.y.z.bmp", false, "x.y.z" },
    };
    for (const Case &c : cases) {
        const TLinePlan plan = PlanLine(QLatin1String(c.url));
        EXPECT_EQ(plan.ext, QLatin1String(c.ext)) << c.url;
        EXPECT_EQ(plan.downloadUrl, QLatin1String(c.download)) << c.url;
        EXPECT_EQ(plan.cut, c.cut) << c.url;
        EXPECT_EQ(plan.name, QLatin1String(c.name)) << c.url;
    }
}

// A round thins the first 50 characters and leaves the rest alone, so the start and the end of a
// long name stay recognisable.
TEST(PictureRules, LongNamesShrinkInRoundsKeepingTheirEnd)
{
    QString name;
    for (int i = 0; i < 200; ++i)
        name += QChar(QLatin1Char('a' + i % 26));
    // A round takes away 23 characters, so 200 shrink to 177, 154, 131, 108, 85 and then 62, the
    // first length within the limit of 70.
    const QString cleaned = CleanFileName(name);
    EXPECT_LE(cleaned.size(), 70);
    // The last 30 characters lie outside the first 50 as long as the name has at least 80, and the
    // last round here starts from 85.
    EXPECT_TRUE(cleaned.endsWith(name.right(30)));
    EXPECT_TRUE(cleaned.startsWith(name.left(4)));
    // one round: of 80 characters the first 50 become positions 1-4 and 6, 8 ... 50
    const QString eighty = QString(50, QLatin1Char('x')) + QString(30, QLatin1Char('y'));
    // The even positions 6 to 50 are 23 characters, so the result has 57. That is already below
    // 70, so no second round follows.
    EXPECT_EQ(CleanFileName(eighty).size(), 4 + 23 + 30);
    // Path separators are dropped, not replaced, so a harvested name cannot point into another
    // folder.
    EXPECT_EQ(CleanFileName(QStringLiteral("a/b\\c")), QStringLiteral("abc"));
    // Two dots would name the parent folder, so the fallback name takes their place.
    EXPECT_EQ(CleanFileName(QStringLiteral("..")), QStringLiteral("(temporary)"));
}

TEST(PictureRules, FreeNamesNeverOverwrite)
{
    QTemporaryDir dir;
    const QString d = dir.path() + QLatin1Char('/');
    // The folder is passed with a trailing slash here and without one in the next call. Both must
    // give the same kind of path.
    EXPECT_EQ(FreeTargetName(d, QStringLiteral("name"), QStringLiteral(".jpg")), d + QStringLiteral("name.jpg"));
    writeFile(d + QStringLiteral("name.jpg"), "1");
    EXPECT_EQ(FreeTargetName(dir.path(), QStringLiteral("name"), QStringLiteral(".jpg")),
              d + QStringLiteral("name(2).jpg"));
    // Fills "(2)" up to the candidate just below the limit. A gap would leave a lower free name
    // and the next check would get that one instead.
    for (int n = 2; n < kMaxCandidates; ++n)
        writeFile(d + QStringLiteral("name(%1).jpg").arg(n), "1");
    // The loop stops one short of kMaxCandidates, so the last free name carries the limit itself.
    // The literal 3000 ties this test to that constant: a change of the constant needs a change
    // here.
    EXPECT_EQ(FreeTargetName(d, QStringLiteral("name"), QStringLiteral(".jpg")), d + QStringLiteral("name(3000).jpg"));
    writeFile(d + QStringLiteral("name(3000).jpg"), "1");
    // With the last candidate taken too, the result is an empty string. Callers have to test for
    // it before they use the result as a path.
    EXPECT_TRUE(FreeTargetName(d, QStringLiteral("name"), QStringLiteral(".jpg")).isEmpty());
}

TEST(PictureRules, HarvestTakesPlainPictureAddressesOnly)
{
    // Twelve candidates, out of order and with a.jpg twice. Eight drop out: the duplicate, the
    // query, the https address, the folder, the three page types in either letter case and the
    // name without extension.
    const QStringList candidates = {
        QStringLiteral("http://h.com/b.jpg"),      QStringLiteral("http://h.com/a.jpg"),
        QStringLiteral("http://h.com/a.jpg"),      QStringLiteral("http://h.com/q.jpg?x=1"),
        QStringLiteral("https://h.com/s.jpg"),     QStringLiteral("http://h.com/dir/"),
        QStringLiteral("http://h.com/page.html"),  QStringLiteral("http://h.com/page.PHP"),
        QStringLiteral("http://h.com/noext"),      QStringLiteral("http://h.com/x.shtml"),
        QStringLiteral("http://h.com/d.png#frag"), QStringLiteral("http://h.com/A.gif"),
    };
    // The lists are compared element by element, so the sorted order is part of the rule. A
    // fragment does not disqualify an address and stays attached to it.
    EXPECT_EQ(HarvestList(candidates),
              (QStringList { QStringLiteral("http://h.com/A.gif"), QStringLiteral("http://h.com/a.jpg"),
                             QStringLiteral("http://h.com/b.jpg"), QStringLiteral("http://h.com/d.png#frag") }));
}

// Three of the five backgrounds count. The style rule is not a background attribute and the drive
// path is no web address, so both are left out, and the bare "http" that ends the source adds
// nothing.
TEST(PictureRules, BackgroundPicturesOfThePageSource)
{
    const QString source =
        QStringLiteral("<html><body background=\"bg/tile.gif\"><td background='../../img/cell.png\" x>"
                       "<table background=\"http://other.com/t.jpg\"><div style=\"background: url(a.png)\">"
                       "<p background=\"c:/x.jpg\"> http");
    // The result keeps the order of the source. Relative addresses are put at the root of the
    // host, with its port: "../../img/cell.png" loses its leading steps. That attribute also opens
    // with a single quote and closes with a double one, which must not spoil it.
    EXPECT_EQ(BackgroundPictures(source, QStringLiteral("www.h.com:8080")),
              (QStringList { QStringLiteral("http://www.h.com:8080/bg/tile.gif"),
                             QStringLiteral("http://www.h.com:8080/img/cell.png"),
                             QStringLiteral("http://other.com/t.jpg") }));
}

TEST(PictureRules, StampsAndTexts)
{
    // The stamp is month, day, two-digit year, hour, minute, second, each padded to two digits: 01
    // 02 26 03 04 05.
    EXPECT_EQ(RunStamp(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))), QStringLiteral("010226030405"));
    // An afternoon time shows that the hour runs to 23: 14:45:30 gives 144530.
    EXPECT_EQ(RunStamp(QDateTime(QDate(2026, 12, 13), QTime(14, 45, 30))), QStringLiteral("121326144530"));
    // The first number includes the discarded pictures, so 7 with 2 discarded reports 5 copied.
    EXPECT_EQ(
        HarvestSummary(7, 2, QStringLiteral("/p/Corval Harvested/"), 10),
        QStringLiteral("\r\rCopied 5 to the '/p/Corval Harvested/' folder.\r\r(2 images under 10 KB were discarded "
                       "upon download, per your request)"));
    EXPECT_EQ(HarvestQuestion(5, true, QStringLiteral(" 10 ")),
              QStringLiteral(
                  "\rWill attempt to harvest 5 images from this page.\r\r(Images under 10 KB will be discarded per "
                  "your request)\r\rProceed with harvest attempt?"));
    // With the size limit switched off the limit text plays no part, so an empty one is fine.
    EXPECT_TRUE(HarvestQuestion(1, false, QString())
                    .contains(QStringLiteral("(no images will be discarded for size per your request)")));
    EXPECT_EQ(DiscardKB(true, QStringLiteral(" 12 ")), 12);
    // A limit that is no number falls back to 3 KB instead of switching the discarding off.
    EXPECT_EQ(DiscardKB(true, QStringLiteral("ab")), 3);
    // The switch wins over the text: 12 is a valid limit, yet 0 comes back because discarding is
    // off.
    EXPECT_EQ(DiscardKB(false, QStringLiteral("12")), 0);
    EXPECT_EQ(PreviewCaption("jpeg", 48213, 640, 480), QStringLiteral("loaded as JPG: 48213 bytes, 640 w x 480 h"));
    EXPECT_EQ(PreviewKind("xpm"), QStringLiteral("unknown: "));
    // Only the last extension counts, so a .jpeg in the middle of the name does not make this a
    // picture.
    EXPECT_FALSE(PreviewTakes(QStringLiteral("photo.jpeg.txt")));
    EXPECT_TRUE(PreviewTakes(QStringLiteral("photo.TIFF")));
}

TEST(PictureRules, ClickCaptureTakesTheLinkedPictureOnlyWhenAskedAndItIsOne)
{
    // The clicked picture itself, which is the answer whenever the link is not wanted or does not
    // end in a picture extension.
    const QString img = QStringLiteral("http://h.com/thumb.png");
    struct Case
    {
        bool linkedFirst;
        const char *link;
        const char *want;
    } cases[] = {
        { true, "http://h.com/big.jpg", "http://h.com/big.jpg" },
        { true, " http://h.com/BIG.JPEG ", "http://h.com/BIG.JPEG" }, // any letter case, trimmed
        { true, "http://h.com/scan.Bmp", "http://h.com/scan.Bmp" },
        { true, "http://h.com/big.jpg?s=2", "http://h.com/thumb.png" }, // not at the end
        { true, "http://h.com/gallery.html", "http://h.com/thumb.png" },
        { true, "", "http://h.com/thumb.png" },
        { false, "http://h.com/big.jpg", "http://h.com/thumb.png" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClickCaptureTarget(c.linkedFirst, QString::fromLatin1(c.link), img), QLatin1String(c.want)) << c.link;
    // With neither a link nor a picture there is nothing to capture, and the result is empty.
    EXPECT_TRUE(ClickCaptureTarget(true, QString(), QString()).isEmpty());
}

// ---- edited and locked copies of page pictures ------------------------------------------------

TEST(PagePictureRules, PictureNamesAndEditedCopies)
{
    // The name is what follows the last slash, question mark or hash, with escapes decoded and
    // letter case kept. So show.php?id=5 gives "id=5", and a.jpg/view gives "view" although a.jpg
    // stands before it.
    struct Case
    {
        const char *picture;
        const char *name;
    } cases[] = {
        { "http://h.com/a/photo.jpg", "photo.jpg" }, { "http://h.com/show.php?id=5", "id=5" },
        { "http://h.com/a/b.gif#x", "x" },           { "http://h.com/a/my%20pic.PNG", "my pic.PNG" },
        { "http://h.com/a.jpg/view", "view" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(PagePictures::PictureName(QLatin1String(c.picture)), QLatin1String(c.name)) << c.picture;

    const QString page = QStringLiteral("http://www.example.com/a/b/page.html?x=1");
    // The copy's name is built from the page and the picture. The site stands in capitals without
    // www, the folders a/b/ become a_b_, the page loses its extension and query, and the dot of
    // photo.jpg becomes "[,]". The copy itself ends in .jpg.
    EXPECT_EQ(
        PagePictures::EditedCopyPath(QStringLiteral("/t/"), QStringLiteral("http://cdn.example.com/p/photo.jpg"), page),
        QStringLiteral("/t/EXAMPLE[-]COM[-]a_b_[-]page[-]]-photo[,]jpg-[.jpg"));
    // No extension: ext is empty, and the name is found again from the copy's file name.
    const QString edited =
        PagePictures::EditedCopyPath(QStringLiteral("/t/"), QStringLiteral("http://h.com/show.php?id=5"), page);
    EXPECT_TRUE(edited.endsWith(QStringLiteral("]-id=5[,]-[.jpg")));
    // The way back from a copy to its picture: "[,]" turns into a dot again, and with nothing
    // after it the dot goes too, so "id=5" comes back unchanged.
    EXPECT_EQ(PagePictures::LockedSourceName(QStringLiteral("]-id=5[,]-[.jpg")), QStringLiteral("id=5"));
    EXPECT_EQ(PagePictures::LockedSourceName(QStringLiteral("]-photo[,]jpg-[.jpg")), QStringLiteral("photo.jpg"));
    // A page without a site key gives no copy.
    EXPECT_TRUE(PagePictures::EditedCopyPath(QStringLiteral("/t/"), QStringLiteral("http://h/p.jpg"),
                                             QStringLiteral("http://intranet/x"))
                    .isEmpty());
}

// The two functions are inverses inside the temporary folder. Anything that would lead outside it
// gives an empty string in either direction.
TEST(PagePictureRules, ProgramPictureAddressesStayInTheTemporaryFolder)
{
    const QString temp = QStringLiteral("/home/u/kvdat/temp/");
    const QString file = temp + QStringLiteral("EXAMPLE[-]COM[-]nOdI[-]nOfN[-]/]-a b[,]jpg-[.jpg");
    const QString url = PagePictures::TempPictureUrl(temp, file);
    EXPECT_TRUE(url.startsWith(QStringLiteral("cvnpicture:/")));
    // The file name above holds a blank, which has to be escaped in the address. The next check
    // shows that the way back restores it.
    EXPECT_FALSE(url.contains(QLatin1Char(' ')));
    EXPECT_EQ(PagePictures::PathOfTempPictureUrl(temp, url), file);
    // A query after the address is ignored when the path is worked out.
    EXPECT_EQ(PagePictures::PathOfTempPictureUrl(temp, url + QStringLiteral("?v=3")), file);
    EXPECT_TRUE(PagePictures::TempPictureUrl(temp, QStringLiteral("/etc/passwd")).isEmpty());
    // The escaped forms matter as much as the plain one: %2E%2E becomes ".." and %2F becomes a
    // slash once decoded, so the path must be judged after decoding. The last entry has a foreign
    // scheme.
    for (const char *bad :
         { "cvnpicture:/../../etc/passwd", "cvnpicture:/%2E%2E/x.jpg", "cvnpicture:/a/%2F..%2Fb", "http://x/y" })
        EXPECT_TRUE(PagePictures::PathOfTempPictureUrl(temp, QLatin1String(bad)).isEmpty()) << bad;
}

// The tag is 2 for an edited copy of this page, 1 once that copy lies at its lock place, and 0
// where no lock item applies.
TEST(PagePictureRules, LockItemFollowsTheCopyOnDisk)
{
    QTemporaryDir dir;
    const QString temp = dir.path() + QLatin1Char('/');
    const QString page = QStringLiteral("http://www.example.com/news/today.html");
    const QString editedPath =
        PagePictures::EditedCopyPath(temp, QStringLiteral("http://www.example.com/p/cat.jpg"), page);
    writeFile(editedPath, "\xFF\xD8");
    EXPECT_EQ(PagePictures::LockItemTag(temp, PagePictures::TempPictureUrl(temp, editedPath), page), 2);
    const PagePictures::TLockPlace place =
        PagePictures::LockPlace(temp, PagePictures::TempPictureUrl(temp, editedPath), page, false);
    ASSERT_TRUE(place.ok);
    // A rename does not create folders, so the target's folder has to exist first.
    ASSERT_TRUE(QDir().mkpath(place.folder));
    ASSERT_TRUE(QFile::rename(editedPath, place.target));
    EXPECT_EQ(PagePictures::LockItemTag(temp, PagePictures::TempPictureUrl(temp, place.target), page), 1);
    // A page's own picture and a copy of another page get no lock item.
    EXPECT_EQ(PagePictures::LockItemTag(temp, QStringLiteral("http://www.example.com/p/cat.jpg"), page), 0);
    // The locked copy still exists here. Only the page differs, and that alone takes the item
    // away.
    EXPECT_EQ(PagePictures::LockItemTag(temp, PagePictures::TempPictureUrl(temp, place.target),
                                        QStringLiteral("http://other.org/x.html")),
              0);
}

TEST(QuickEffectRules, TurnsMirrorsAndSizes)
{
    // Five pixels of three bytes make 15, which QImage pads to 16 per row. An odd width therefore
    // shows whether a mirror that works on rows keeps the padding out of the picture.
    QImage strip(5, 1, QImage::Format_RGB888);
    for (int x = 0; x < 5; ++x)
        strip.setPixelColor(x, 0, QColor(x * 50, 0, 0));
    const QImage mirrored = QuickEffects::MirrorHorizontal24(strip);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(mirrored.pixelColor(x, 0).red(), (4 - x) * 50) << x;

    QImage tall(3, 2, QImage::Format_RGB888);
    // A new QImage has undefined pixels, so it is filled before one corner is marked. A single
    // white corner is enough to tell a right turn from a left one.
    tall.fill(Qt::black);
    tall.setPixelColor(0, 0, Qt::white); // top left
    const QImage right = QuickEffects::Apply(QStringLiteral("RotatePictureRight90Degrees1"), tall);
    // The size is asserted before pixels are read, since a position outside the picture would give
    // no meaningful colour.
    ASSERT_EQ(right.size(), QSize(2, 3));
    EXPECT_EQ(right.pixelColor(1, 0), QColor(Qt::white)); // top left goes top right
    const QImage left = QuickEffects::Apply(QStringLiteral("RotatePictureLeft90Degrees1"), tall);
    EXPECT_EQ(left.pixelColor(0, 2), QColor(Qt::white)); // top left goes bottom left
    // Half as large again: 3 by 2 becomes 4.5 by 3, and the half is rounded up to 5.
    EXPECT_EQ(QuickEffects::Apply(QStringLiteral("PictureFXEnlarge501"), tall).size(), QSize(5, 3));
    EXPECT_EQ(
        QuickEffects::Apply(QStringLiteral("PictureFXReduceto501"), QImage(100, 40, QImage::Format_RGB888)).size(),
        QSize(50, 20));
    // An item that Apply does not carry out itself returns a null image, not an unchanged copy.
    EXPECT_TRUE(QuickEffects::Apply(QStringLiteral("PictureFXEditinSpecialFX1"), tall).isNull());

    // Predicts the shown size from the item's name without touching a picture: a quarter turn
    // swaps the sides, a mirror keeps them, and a reduction to 75 percent makes 100 by 60 into 75
    // by 45.
    struct Case
    {
        const char *item;
        QSize after;
    } cases[] = {
        { "RotatePictureRight90Degrees1", QSize(60, 100) },
        { "PictureFXEnlarge1001", QSize(200, 120) },
        { "PictureFXReduceto751", QSize(75, 45) },
        { "PictureFXMirror1", QSize(100, 60) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuickEffects::ShownSizeAfter(QLatin1String(c.item), QSize(100, 60)), c.after) << c.item;
}

// The corners come in shown pixels and the scale in percent, so each coordinate is multiplied by
// 100 and divided by the scale. At 200 percent 10 to 50 becomes 5 to 25, a width of 20.
TEST(ScreenCaptureRules, SelectionsAreInPicturePixelsAtAnyScale)
{
    // The last row ends at 420, 320, beyond this size. It is cut at 400 and 300, which leaves 10
    // by 10.
    const QSize picture(400, 300);
    struct Case
    {
        QPoint start, end;
        int scale;
        QRect expected;
    } cases[] = {
        { { 10, 10 }, { 50, 50 }, 100, QRect(10, 10, 40, 40) },
        { { 10, 10 }, { 50, 50 }, 200, QRect(5, 5, 20, 20) },
        { { 10, 10 }, { 50, 50 }, 50, QRect(20, 20, 80, 80) },
        { { 50, 50 }, { 10, 10 }, 100, QRect() }, // dragged up and left: no selection
        { { 390, 290 }, { 420, 320 }, 100, QRect(390, 290, 10, 10) }, // kept inside the picture
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScreenCaptureRules::PictureRectOfSelection(c.start, c.end, c.scale, picture), c.expected) << c.scale;
    // One percent of 10 by 3 is less than a pixel each way, so both sides are held at 1.
    EXPECT_EQ(ScreenCaptureRules::ShownSize(QSize(10, 3), 1), QSize(1, 1));
    // Times that the unpadded form mixed up give names of their own.
    EXPECT_EQ(ScreenCaptureRules::QuickSaveName(QDateTime(QDate(2026, 1, 11), QTime(1, 11, 5))),
              QStringLiteral("QSaved-011126-011105"));
    EXPECT_EQ(ScreenCaptureRules::QuickSaveName(QDateTime(QDate(2026, 11, 1), QTime(11, 1, 5))),
              QStringLiteral("QSaved-110126-110105"));
    EXPECT_EQ(ScreenCaptureRules::SizeText(QSize(640, 480)), QStringLiteral(" Height: 480 pixels  Width: 640 pixels "));
}
