// The history lists as the start-up reads them off the window's thread and hands them to their
// list boxes: big files read back whole and in order, and the lines recorded before the files'
// lines arrived kept beside them.
#include "favourites/favouritesmodule.h"
#include "favourites/historylists.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace HistoryLists;

namespace {

// The return type must be void, because a failing ASSERT leaves the function with a plain return.
// It leaves just this helper, and the calling test goes on.
void writeFile(const QString &path, const QStringList &lines, const char *lineEnd)
{
    // The file is closed when f goes out of scope, so the lines are on disk before the caller
    // reads them back. Without the Text flag the line end is written exactly as given.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString &line : lines)
        f.write(line.toUtf8() + lineEnd);
}

QStringList texts(const QListWidget &list)
{
    QStringList lines;
    for (int i = 0; i < list.count(); ++i)
        lines << list.item(i)->text();
    return lines;
}

} // namespace

TEST(HistoryListFiles, BigFilesReadBackWholeVisitedAndTypedSorted)
{
    // 200,000 lines in the order a user's visits left them, letter case mixed, some repeated.
    QStringList visited, chrono;
    for (int i = 0; i < 200000; ++i) {
        const QString host = (i % 3 ? QStringLiteral("Site%1.example") : QStringLiteral("site%1.EXAMPLE")).arg(i % 150000);
        visited << host + QStringLiteral("/page     (Page \u00e9 %1)     [12/01/2026 09:15 am]").arg(i);
        chrono << QStringLiteral("[Tue 12/01/2026 09:15 am]   %1/page     (Page %2)").arg(host).arg(i);
    }
    // The constant seed makes the engine give the same numbers on each run, so a failure can be
    // repeated.
    std::mt19937 random(41);
    std::shuffle(visited.begin(), visited.end(), random);
    QStringList sorted = visited;
    // A stable sort leaves lines that compare equal in the file's order, which makes the expected
    // list exact down to the place of each line.
    std::stable_sort(sorted.begin(), sorted.end(), LineSortsBefore);

    const struct
    {
        const char *lineEnd;
        bool typedFile; // FALSE: the typed list's file is missing
    } cases[] = { { "\r\n", true }, { "\n", false } };
    for (const auto &c : cases) {
        // Each round has its own directory, removed at the end of the round. The typed file of the
        // first round therefore cannot be found in the second, which needs it missing.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString kvdat = dir.path() + QLatin1Char('/');
        writeFile(kvdat + QStringLiteral("listhistvis.dt"), visited, c.lineEnd);
        if (c.typedFile)
            writeFile(kvdat + QStringLiteral("listhisttyp.dt"), visited.mid(0, 1000), c.lineEnd);
        writeFile(kvdat + QStringLiteral("listhistchr.dt"), chrono, c.lineEnd);

        const LoadedLists read = ReadListFiles(kvdat);
        // The list must be present before it is dereferenced on the next line, so this is an
        // ASSERT.
        ASSERT_TRUE(read.visited) << c.lineEnd;
        EXPECT_EQ(*read.visited, sorted);
        // A missing file shows as an absent list, which is not the same as a list with no lines.
        ASSERT_EQ(bool(read.typed), c.typedFile);
        if (c.typedFile) {
            // The expectation is sorted from the same 1,000 shuffled lines that were written, not
            // cut from the sorted whole, which would hold other lines.
            QStringList typed = visited.mid(0, 1000);
            std::stable_sort(typed.begin(), typed.end(), LineSortsBefore);
            EXPECT_EQ(*read.typed, typed);
        }
        ASSERT_TRUE(read.chrono);
        EXPECT_EQ(*read.chrono, chrono) << "the chronological list keeps the file's order";
    }
}

TEST(HistoryListBoxes, TheFilesLinesJoinTheLinesRecordedBeforeThem)
{
    // The two stamps differ so that a merged line shows whether it came from the file or was
    // recorded before the file arrived.
    const QString old = QStringLiteral("     [11/20/2026 08:00 am]");
    const QString now = QStringLiteral("     [12/01/2026 09:15 am]");
    const QStringList file { QStringLiteral("a.example     (A)") + old, QStringLiteral("b.example     (B)") + old,
                             QStringLiteral("d.example     (D)") + old };
    const QStringList chronoFile { QStringLiteral("[Fri 11/20/2026 08:00 am]   b.example     (B)"),
                                   QStringLiteral("[Fri 11/20/2026 07:00 am]   a.example     (A)") };
    // In the second row "B.example" matches the file's "b.example" despite the capital: the file's
    // text and stamp stay, and picture 7 moves to that line. In the third row c goes between b and
    // d, and z to the end, each with its own picture.
    const struct
    {
        const char *what;
        int kind;
        QStringList lines; // as read, visited and typed sorted
        QStringList recorded; // already in the list box, each with picture 7, 8, ...
        QStringList expected;
        QList<int> pictures; // the picture index of each expected line, -9 for none
    } cases[] = {
        { "no line recorded", Visited, file, {}, file, { -9, -9, -9 } },
        { "a page the file has keeps the file's line and takes the picture",
          Visited,
          file,
          { QStringLiteral("B.example     (B again)") + now },
          file,
          { -9, 7, -9 } },
        { "a page the file lacks goes where the order puts it",
          Typed,
          file,
          { QStringLiteral("c.example     (C)") + now, QStringLiteral("z.example     (Z)") + now },
          { file.at(0), file.at(1), QStringLiteral("c.example     (C)") + now, file.at(2),
            QStringLiteral("z.example     (Z)") + now },
          { -9, -9, 7, -9, 8 } },
        { "an empty file keeps the recorded lines",
          Visited,
          {},
          { QStringLiteral("c.example     (C)") + now },
          { QStringLiteral("c.example     (C)") + now },
          { 7 } },
        { "the recorded chronological lines stay on top, newest first",
          Chrono,
          chronoFile,
          { QStringLiteral("[Tue 12/01/2026 09:16 am]   c.example     (C)"),
            QStringLiteral("[Tue 12/01/2026 09:15 am]   b.example     (B)") },
          QStringList { QStringLiteral("[Tue 12/01/2026 09:16 am]   c.example     (C)"),
                        QStringLiteral("[Tue 12/01/2026 09:15 am]   b.example     (B)") } +
              chronoFile,
          { 7, 8, -9, -9 } },
    };
    for (const auto &c : cases) {
        QListWidget list;
        // Pictures are numbered from 7 in the order recorded, so each expected index points to one
        // recorded line.
        int picture = 7;
        for (const QString &line : c.recorded) {
            auto *item = new QListWidgetItem(line);
            item->setData(kPictureIndexRole, picture++);
            list.addItem(item);
        }
        TFavouritesModule::TakeLoadedHistoryList(&list, c.lines, c.kind);
        EXPECT_EQ(texts(list), c.expected) << c.what;
        // Equal counts are required before the loop below indexes the expected pictures by row.
        ASSERT_EQ(list.count(), c.pictures.size()) << c.what;
        for (int i = 0; i < list.count(); ++i) {
            const QVariant index = list.item(i)->data(kPictureIndexRole);
            // An item without a picture has an invalid value, whose toInt would give 0 and look
            // like picture 0. The -9 keeps the two apart.
            EXPECT_EQ(index.isValid() ? index.toInt() : -9, c.pictures.at(i)) << c.what << " line " << i;
        }
    }
}

TEST(HistoryListTrim, ExpiredLinesGoAndTheKeptOnesStayTheSameItemsInOrder)
{
    const QDateTime now(QDate(2010, 2, 10), QTime(12, 0));
    const QString fresh = QStringLiteral("[Tue 02/09/2010 10:00 am]   a.example     (A)");
    const QString old = QStringLiteral("[Fri 01/01/2010 10:00 am]   b.example     (B)");
    const QString undated = QStringLiteral("c.example     (C)");
    // Many expired lines among kept ones, as a list not trimmed for a long time holds.
    QStringList lines;
    // Fresh, expired and undated lines alternate, 100 of each, so the removals are spread over the
    // whole list rather than forming one block.
    for (int i = 0; i < 300; ++i)
        lines << (i % 3 == 0 ? fresh : i % 3 == 1 ? old : undated);
    QListWidget list;
    for (const QString &line : lines) {
        auto *item = new QListWidgetItem(line);
        // The count is read before the item is added, so each picture index equals the item's
        // original row.
        item->setData(kPictureIndexRole, int(list.count()));
        list.addItem(item);
    }
    list.addItem(QStringLiteral(" "));
    list.addItem(QString());
    // The pointers are gathered before the trim, and the loop ends at lines.size(), which leaves
    // out the two blank items added last. That makes 200 items expected to survive.
    QList<QListWidgetItem *> kept;
    for (int i = 0; i < lines.size(); ++i)
        if (i % 3 != 1)
            kept << list.item(i);

    TFavouritesModule::TrimExpiredHistoryLines(&list, 5, true, now);
    ASSERT_EQ(list.count(), kept.size());
    for (int i = 0; i < list.count(); ++i)
        EXPECT_EQ(list.item(i), kept.at(i)) << i; // the same item, so its picture stays with it
    // Row 1 held an expired line, so the item from row 2 moves up into its place and still carries
    // picture 2.
    EXPECT_EQ(list.item(1)->data(kPictureIndexRole).toInt(), 2);

    // Nothing expired: the list stays as it is.
    TFavouritesModule::TrimExpiredHistoryLines(&list, 5, true, now);
    EXPECT_EQ(list.count(), kept.size());
}
