// The cookie exemption rule, the exempted list file, the outside cleanup program's argument and
// the files each cleanup item deletes, without a window.
#include "protection/cookierules.h"
#include "protection/privacyrules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace CookieRules;
using namespace PrivacyRules;

namespace {

// The expiry is left unset, so each cookie made here is a session cookie. The value is a fixed
// "v", since the entry test looks at host, path and the number of cookies only.
QNetworkCookie cookie(const char *name, const char *domain, const char *path)
{
    QNetworkCookie c(name, "v");
    c.setDomain(QLatin1String(domain));
    c.setPath(QLatin1String(path));
    return c;
}

// Makes missing parent folders first, since QFile::open creates the file but not its folder.
// WriteOnly truncates, so touching a file that exists leaves one byte in it. The ASSERT returns
// from this helper only: a failed open marks the test as failed, but the caller runs on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

// Every file and link below `root`, relative to it.
QSet<QString> filesBelow(const QString &root)
{
    QSet<QString> files;
    // Hidden is needed to see temp/.hidden, and System to list links whose target is gone.
    // FollowSymlinks is not among the flags, so a linked folder is not entered and files reached
    // through it are not counted.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    return files;
}

} // namespace

TEST(CookieRules, EntriesAreHostAndPathWithTheUserName)
{
    const QList<QNetworkCookie> cookies { cookie("a", "www.Example.com", "/"), cookie("b", ".example.com", "/"),
                                          cookie("c", "www.example.com", "/shop/"),
                                          cookie("d", "www.example.com", "/") };
    // Entries stand in the order in which their first cookie appears: a opens entry 0, b entry 1
    // and c entry 2, while d, though last, joins entry 0.
    const QList<TCookieEntry> entries = GroupCookieEntries(cookies, QStringLiteral("tester"));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].sSourceName, QStringLiteral("Cookie:tester@www.example.com/"));
    EXPECT_EQ(entries[0].Cookies.size(), 2); // a and d share host and path
    EXPECT_EQ(entries[1].sSourceName, QStringLiteral("Cookie:tester@example.com/"));
    EXPECT_EQ(entries[2].sSourceName, QStringLiteral("Cookie:tester@www.example.com/shop/"));
    // The caption drops the text up to and including the @ as well as the closing slash.
    EXPECT_EQ(RowCaption(entries[2].sSourceName), QStringLiteral("www.example.com/shop"));
    // A line made from a caption keeps the host alone: the path is cut off, and a caption without
    // a path comes back unchanged.
    EXPECT_EQ(ExemptedLineForCaption(QStringLiteral("www.example.com/shop")), QStringLiteral("www.example.com"));
    EXPECT_EQ(ExemptedLineForCaption(QStringLiteral("www.example.com")), QStringLiteral("www.example.com"));
}

TEST(CookieRules, ExemptionMatchesTheExactHostAndPath)
{
    struct Case
    {
        const char *sourceName;
        const char *line;
        bool exempt;
    };
    // The entry loses its closing slash before the comparison, the typed line does not: an entry
    // for /shop/ therefore fits the line ending in /shop but not the one ending in /shop/.
    const Case cases[] = {
        { "Cookie:tester@www.example.com/", "www.example.com", true },
        { "Cookie:tester@www.example.com/", "  WWW.Example.COM  ", true }, // any case, blanks ignored
        { "Cookie:tester@www.example.com/", "example.com", false }, // a domain covers no subdomain
        { "Cookie:tester@example.com/", "www.example.com", false },
        { "Cookie:tester@www.example.com/shop/", "www.example.com", false }, // nor a path below it
        { "Cookie:tester@www.example.com/shop/", "www.example.com/shop", true },
        { "Cookie:tester@www.example.com/shop/", "www.example.com/shop/", false },
        { "Cookie:tester@www.example.com/", "", false }, // a blank line spares nothing
        { "Cookie:tester@www.example.com/", "   ", false },
        { "Cookie:tester@127.0.0.1/keep/", "127.0.0.1/KEEP", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sourceName) + " / '" + c.line + "'");
        // The line under test comes second, so a match has to be found past a line that does not
        // fit, and a blank line must not count as a match for everything.
        EXPECT_EQ(IsExempted(QLatin1String(c.sourceName), { QStringLiteral("other.org"), QLatin1String(c.line) }),
                  c.exempt);
    }
    // The key is what follows the @, without the closing slash and in upper case, so that letter
    // case plays no part in the comparison.
    EXPECT_EQ(CookieExemptionKey(QStringLiteral("Cookie:tester@www.example.com/shop/")),
              QStringLiteral("WWW.EXAMPLE.COM/SHOP"));
}

TEST(CookieRules, ExemptedListKeepsLinesAsTypedWithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("exmptdck.dat"));
    EXPECT_TRUE(ReadExemptedList(path).isEmpty()); // missing: empty
    // Blanks at both ends and an empty last line are what trimming or splitting would easily lose;
    // all of them have to survive the round trip.
    const QStringList lines { QStringLiteral("  Www.Example.com "), QStringLiteral("bank.example"),
                              QStringLiteral("") };
    ASSERT_TRUE(SaveExemptedList(path, lines));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each line is closed by its own CR LF, the empty one too: three lines, three line ends. If CR
    // LF only stood between lines, an empty last line could not be told from a final line end.
    EXPECT_EQ(f.readAll(), QByteArray("  Www.Example.com \r\nbank.example\r\n\r\n"));
    EXPECT_EQ(ReadExemptedList(path), lines);
    // No lines give a file of no bytes. A single empty line would take two bytes, its CR LF, so
    // the two cases stay apart.
    ASSERT_TRUE(SaveExemptedList(path, {}));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_TRUE(ReadExemptedList(path).isEmpty());
}

TEST(CookieRules, SortCodesAndRowOrder)
{
    // A sort code is the column number plus one, negative for descending order, and 0 before a
    // column is chosen. The added one lets column 0 carry a sign; without it both of its
    // directions would be 0.
    EXPECT_EQ(NextSortCode(0, 0), 1);
    EXPECT_EQ(NextSortCode(1, 0), -1); // the same column again: reversed
    EXPECT_EQ(NextSortCode(-1, 0), 1);
    EXPECT_EQ(NextSortCode(-1, 3), 4); // another column: ascending
    const QDateTime early(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime late(QDate(2031, 1, 1), QTime(0, 0), Qt::UTC);
    // Row a is greater than b in the first two fields and smaller in the third, so the sign of
    // each result shows which field the sort code picked.
    const TRowKey a { QStringLiteral("b.com"), late, QStringLiteral("x") };
    const TRowKey b { QStringLiteral("a.com"), early, QStringLiteral("y") };
    const TRowKey session { QStringLiteral("B.com"), QDateTime(), QStringLiteral("z") };
    EXPECT_GT(CompareRows(1, a, b), 0);
    EXPECT_LT(CompareRows(-1, a, b), 0);
    EXPECT_GT(CompareRows(1, a, session), 0); // case-sensitive: "B" before "b"
    EXPECT_GT(CompareRows(4, a, b), 0);
    EXPECT_LT(CompareRows(4, session, b), 0); // a session entry before any time
    EXPECT_EQ(CompareRows(5, a, b), 0); // the file name column gives no order
    // A time before 1980 and one far ahead give the same fixed text. The late one is not held at
    // an upper limit: 2200 also falls back to the start of 1980.
    EXPECT_EQ(ExpiryText(QDateTime(QDate(1970, 6, 1), QTime(0, 0), Qt::UTC)), QStringLiteral("01/01/80 12:00:00 AM"));
    EXPECT_EQ(ExpiryText(QDateTime(QDate(2200, 6, 1), QTime(0, 0), Qt::UTC)), QStringLiteral("01/01/80 12:00:00 AM"));
}

TEST(PrivacyRules, HelperArgumentForEveryOptionSet)
{
    // Representative rows as the user ticks them.
    struct Case
    {
        // The boxes stand in the order of their letters: cache, history, form data and passwords
        // take positions one to four, and the cookie choice takes position five.
        bool cache, history, form, passwords;
        CookieChoice cookies;
        int engine;
        const char *letters;
    };
    // A box that is off leaves an x in its place, so the string keeps its seven letters and the
    // position alone tells what is asked for.
    const Case cases[] = {
        { true, true, false, false, CookieChoice::All, 7, "CHxxCxx" },
        { true, true, false, false, CookieChoice::None, 7, "CHxxxxx" },
        { false, false, true, true, CookieChoice::None, 7, "xxFPxxx" },
        { false, false, false, false, CookieChoice::AllButExempted, 7, "xxxxxxx" }, // never the outside program
        { true, true, true, true, CookieChoice::All, 6, "xxxxxxx" }, // the older engine: done in the window
    };
    for (const Case &c : cases) {
        TCleanupOptions o;
        o.bIECacheFiles = c.cache;
        o.bIEHistory = c.history;
        o.bIEFormData = c.form;
        o.bIEPasswords = c.passwords;
        o.Cookies = c.cookies;
        EXPECT_EQ(HelperLetters(o, c.engine), QLatin1String(c.letters));
    }
    // Every set of the options that reach the outside program: each position answers its own box.
    for (int bits = 0; bits < 16; ++bits) {
        // Sixteen bit patterns by three cookie choices make 48 sets. With bits = 5 and All, cache
        // and form data are on: the letters are CxFxCxx and the argument is PC_CxFxCxx.
        for (const CookieChoice choice : { CookieChoice::All, CookieChoice::AllButExempted, CookieChoice::None }) {
            TCleanupOptions o;
            o.bIECacheFiles = bits & 1;
            o.bIEHistory = bits & 2;
            o.bIEFormData = bits & 4;
            o.bIEPasswords = bits & 8;
            o.Cookies = choice;
            // The program's own boxes change nothing of the argument.
            o.bCVNTyped = bits & 1;
            o.bWindowsTempDirs = bits & 2;
            const QString letters = HelperLetters(o, 7);
            SCOPED_TRACE(letters.toStdString());
            // Only All sets the second C. AllButExempted gives the same letters as None.
            const QString expected = QString(o.bIECacheFiles ? "C" : "x") + (o.bIEHistory ? "H" : "x") +
                (o.bIEFormData ? "F" : "x") + (o.bIEPasswords ? "P" : "x") + (choice == CookieChoice::All ? "C" : "x") +
                "xx";
            EXPECT_EQ(HelperArgument(letters), QStringLiteral("PC_") + expected);
            // With no box ticked there is a job only when all cookies are to go; AllButExempted
            // alone leaves seven x and must answer false.
            EXPECT_EQ(AnyHelperJob(letters), bits != 0 || choice == CookieChoice::All);
        }
    }
    // These arguments use the two positions that HelperLetters leaves at x: false puts a Z in the
    // seventh, true a Y in the sixth, and neither sets both.
    EXPECT_EQ(AllEngineItemsArgument(false), QStringLiteral("PC_xxxxxxZ"));
    EXPECT_EQ(AllEngineItemsArgument(true), QStringLiteral("PC_xxxxxYx"));
}

// A scratch data folder holding every file of every item, with neighbours that must survive.
class PrivacyFiles : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so this tree is made afresh and no
    // test sees what another deleted.
    void SetUp() override
    {
        // The closing slash lets relative names be appended directly, here and in the tests.
        root = dir.path() + QStringLiteral("/");
        // The order of the values matters, as they fill the fields by position. The temporary
        // folder lies inside the data folder, so deleting by folder alone would mix up their
        // files.
        folders = TUserFolders { root + "kvdat/", root + "kvdat/temp/", root + "kvgrf/siteico/", root + "kvgrf/thb/" };
        const QStringList files { "kvdat/listhistchr.dt", "kvdat/listhistvis.dt", "kvdat/listhisttyp.dt",
                                  "kvdat/searchcrit.dt", "kvdat/ndo.ini", "kvdat/dfavs.ini", "kvdat/ddetail.ini",
                                  "kvdat/dpages.ini", "kvdat/dgroups.ini", "kvdat/dfeeds.ini", "kvdat/dpeop.ini",
                                  "kvdat/News.tbk", "kvdat/fdip.dat", "kvdat/error.log", "kvgrf/siteico/a.ico",
                                  "kvgrf/thb/t.bmp", "kvgrf/thb/t.jpg", "kvgrf/thb/t.ico", "kvdat/temp/one.tmp",
                                  "kvdat/temp/.hidden",
                                  // Neighbours: the user's settings, groups and lists, look-alikes, files below the
                                  // folders and files outside the program's folders.
                                  "kvdat/uprf.ini", "kvdat/News.tbs", "kvdat/News.qgb", "kvdat/listhistchr.dt.old",
                                  "kvdat/exmptdck.dat", "kvdat/zz session - layer 4.tbs", "kvdat/temp/sub/deep.tmp",
                                  "kvgrf/siteico/keep.png", "kvgrf/thb/keep.png", "kvgrf/avat/me.jpg",
                                  "outside/listhistvis.dt", "outside/x.ico" };
        for (const QString &f : files)
            touch(root + f);
        // Two kinds, three layers and three endings make 18 autosave files. The layer 4 file above
        // follows the same pattern but lies past the last layer, so it has to stay.
        for (const char *kind : { "zz session - layer ", "zz session, previous - layer " })
            for (int layer = 1; layer <= 3; ++layer)
                for (const char *ext : { ".tbs", ".tbk", ".qgb" })
                    touch(root + "kvdat/" + kind + QString::number(layer) + ext);
        // A link in the thumbnail folder that names a file outside: the link may go, never the file.
        ASSERT_TRUE(QFile::link(root + "outside/x.ico", root + "kvgrf/thb/link.ico"));
    }

    // QTemporaryDir removes the whole tree when the fixture object goes, whatever a test has left
    // in it.
    QTemporaryDir dir;
    QString root;
    TUserFolders folders;
};

TEST_F(PrivacyFiles, EachItemDeletesExactlyItsFiles)
{
    // These loops mirror the ones in SetUp; keep both in step when a layer or an ending is added.
    QStringList sessions;
    for (const char *kind : { "zz session - layer ", "zz session, previous - layer " })
        for (int layer = 1; layer <= 3; ++layer)
            for (const char *ext : { ".tbs", ".tbk", ".qgb" })
                sessions << QStringLiteral("kvdat/") + kind + QString::number(layer) + ext;
    struct Case
    {
        ProgramItem item;
        // Paths are relative to the root, like those filesBelow returns, so both can be compared
        // directly.
        QStringList gone;
    };
    // The six session .tbk files belong to two items, the undo list and the autosaves, so the
    // second of these cases needs them put back. The thumbnail folder's link.ico is listed under
    // no item: it has to stay although its ending fits.
    const QList<Case> cases {
        { ProgramItem::Chrono, { "kvdat/listhistchr.dt" } },
        { ProgramItem::Visited, { "kvdat/listhistvis.dt" } },
        { ProgramItem::Typed, { "kvdat/listhisttyp.dt" } },
        { ProgramItem::SearchCrit, { "kvdat/searchcrit.dt" } },
        { ProgramItem::TempGraphics,
          { "kvgrf/siteico/a.ico", "kvgrf/thb/t.bmp", "kvgrf/thb/t.jpg", "kvgrf/thb/t.ico" } },
        { ProgramItem::UndoList,
          { "kvdat/ndo.ini", "kvdat/dfavs.ini", "kvdat/ddetail.ini", "kvdat/dpages.ini", "kvdat/dgroups.ini",
            "kvdat/dfeeds.ini", "kvdat/dpeop.ini", "kvdat/News.tbk", "kvdat/zz session - layer 1.tbk",
            "kvdat/zz session - layer 2.tbk", "kvdat/zz session - layer 3.tbk",
            "kvdat/zz session, previous - layer 1.tbk", "kvdat/zz session, previous - layer 2.tbk",
            "kvdat/zz session, previous - layer 3.tbk" } },
        { ProgramItem::SessionAutosaves, sessions },
        { ProgramItem::DownloadMgrHistory, { "kvdat/fdip.dat" } },
        { ProgramItem::Always, { "kvdat/temp/one.tmp", "kvdat/temp/.hidden", "kvdat/error.log" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gone.value(0).toStdString());
        const QSet<QString> before = filesBelow(root);
        const QStringList named = FilesOfItem(c.item, folders);
        // The number deleted has to equal the number named, so a file that is named but not
        // deleted fails here.
        EXPECT_EQ(DeleteFiles(named), named.size());
        const QSet<QString> after = filesBelow(root);
        QSet<QString> expected = before;
        for (const QString &f : c.gone)
            expected.remove(f);
        // Comparing whole sets catches both mistakes at once: a file left behind and a neighbour
        // lost.
        EXPECT_EQ(after, expected);
        // Put the item's files back for the next case.
        for (const QString &f : c.gone)
            touch(root + f);
    }
    // Nothing outside the program's folders or below the temporary folder went in any case.
    for (const char *kept : { "outside/listhistvis.dt", "outside/x.ico", "kvdat/temp/sub/deep.tmp",
                              "kvgrf/thb/link.ico", "kvdat/uprf.ini", "kvdat/exmptdck.dat" })
        EXPECT_TRUE(QFileInfo(root + kept).exists() || QFileInfo(root + kept).isSymLink()) << kept;
}

TEST_F(PrivacyFiles, TempFolderStepEmptiesOnlyTheProgramsOwnFolder)
{
    ASSERT_TRUE(QFile::link(root + "outside", root + "kvdat/temp/outside-link"));
    // ProgramItem::Always leaves temp/sub/deep.tmp alone, but this step has to clear subfolders
    // too, or the emptiness check below would fail.
    EXPECT_GT(EmptyOwnTempFolder(folders.sTemp), 0);
    EXPECT_TRUE(QDir(folders.sTemp).exists());
    // By default QDir::isEmpty passes over hidden entries. The extra flags make a leftover .hidden
    // or a dangling link count.
    EXPECT_TRUE(QDir(folders.sTemp).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    // The link went; what it named did not.
    EXPECT_TRUE(QFileInfo::exists(root + "outside/listhistvis.dt"));
    EXPECT_TRUE(QFileInfo::exists(root + "kvdat/uprf.ini"));
}

TEST_F(PrivacyFiles, SiteDataFoldersOnlyInsideTheStorageFolder)
{
    const QString storage = root + "webdata/";
    touch(storage + "Local Storage/leveldb/000003.log");
    touch(storage + "IndexedDB/x/y");
    // A plain file beside the site folders: it must be neither listed nor removed.
    touch(storage + "Cookies");
    touch(root + "outside/db/keep");
    ASSERT_TRUE(QFile::link(root + "outside/db", storage + "databases")); // a link is no site folder
    const QStringList found = SiteDataFolders(storage);
    // Local Storage and IndexedDB count; the Cookies file and the databases link do not. The
    // ASSERT ends the test on any other number, before a wrong folder reaches the removal below.
    ASSERT_EQ(found.size(), 2);
    for (const QString &f : found)
        EXPECT_TRUE(RemoveFolderInside(f, storage)) << f.toStdString();
    EXPECT_FALSE(QFileInfo::exists(storage + "Local Storage"));
    EXPECT_FALSE(QFileInfo::exists(storage + "IndexedDB"));
    EXPECT_TRUE(QFileInfo::exists(storage + "Cookies"));
    EXPECT_TRUE(QFileInfo::exists(root + "outside/db/keep"));
    EXPECT_FALSE(RemoveFolderInside(root + "outside", storage));
    // This path begins with the storage folder's own text and yet leads to its sibling, so
    // comparing prefixes is not enough: the ".." has to be resolved before the check.
    EXPECT_FALSE(RemoveFolderInside(storage + "../outside", storage));
    // Checked once more because the two refused calls must also have deleted nothing.
    EXPECT_TRUE(QFileInfo::exists(root + "outside/db/keep"));
}
