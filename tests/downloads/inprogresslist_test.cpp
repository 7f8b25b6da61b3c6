// The unfinished downloads file fdip.dat: the line's exact form, the fields read back, which
// lines the load keeps, and how a download's line is replaced in place, kept apart from other
// downloads' lines and removed.
#include "downloads/inprogresslist.h"

#include "platform/atomicfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a record in which only the fields that tests vary are given; size, times and speed are
// fixed. The initializer follows the order of the struct's members, so a change there has to be
// repeated here. The last member, the validator, is left unset, meaning that nothing is known
// about it. That differs from a validator that is set but empty, which stands for a server that
// named none.
TDLInProgressRec rec(const QString &status, const QString &name, const QString &url, const QString &folder,
                     const QString &percent = QStringLiteral("40%"))
{
    return { status,
             name,
             QStringLiteral("1000"),
             percent,
             QStringLiteral("00:00:05"),
             QStringLiteral("00:00:07"),
             QStringLiteral("12 KB/sec"),
             url,
             folder,
             std::nullopt };
}

const QString kSep = QStringLiteral(" <<-|f|->> ");

TEST(InProgressLine, NineFieldsJoinedBySeparator)
{
    const TDLInProgressRec r =
        rec(QStringLiteral("Paused"), QStringLiteral("a.zip"), QStringLiteral("http://h/a.zip"), QStringLiteral("/d/"));
    // The literal fixes the order of the fields as well as the separator with one space on each
    // side. A change to either would make files already on disk unreadable, which a mere round
    // trip would not reveal.
    EXPECT_EQ(InProgress::JoinRecord(r),
              QStringLiteral("Paused <<-|f|->> a.zip <<-|f|->> 1000 <<-|f|->> 40% <<-|f|->> 00:00:05 <<-|f|->> "
                             "00:00:07 <<-|f|->> 12 KB/sec <<-|f|->> http://h/a.zip <<-|f|->> /d/"));
    EXPECT_EQ(InProgress::SplitRecord(InProgress::JoinRecord(r)), r);

    // Empty fields keep their separators and read back empty.
    TDLInProgressRec sparse;
    // Only three fields are filled; the other six stay empty and still have to take up their
    // places.
    sparse.Status = QStringLiteral("Downloading");
    sparse.URL = QStringLiteral("http://h/x");
    sparse.Folder = QStringLiteral("/d/");
    const QString line = InProgress::JoinRecord(sparse);
    // Nine fields need eight separators. Were an empty field left out, every field after it would
    // move one place forward when read.
    EXPECT_EQ(line.count(QStringLiteral("<<-|f|->>")), 8);
    EXPECT_EQ(InProgress::SplitRecord(line), sparse);
}

// A separator inside a field is written in another form, with %7C for its bars, and turned back on
// reading. The count of separators and the round trip are both needed: the first shows that no
// additional field arises, the second that the text is unchanged.
TEST(InProgressLine, AFieldHoldingTheSeparatorCannotBreakTheRecord)
{
    // The samples cover a separator with spaces, two back to back, texts that already look like
    // the written form, and a separator with further angle brackets around it. The ones that look
    // written must come back as they were and not be decoded into bars.
    const QString urls[] = {
        QStringLiteral("http://h/x?a= <<-|f|->> b"),
        QStringLiteral("http://h/<<-|f|->><<-|f|->>"),
        QStringLiteral("http://h/<<-%7Cf%7C->>"), // the written form itself
        QStringLiteral("http://h/<<-%25"),
        QStringLiteral("http://h/<<<-|f|->>>"),
    };
    for (const QString &url : urls) {
        // The file name holds the separator too, so two fields of the same record have to be
        // protected at once.
        const TDLInProgressRec r = rec(QStringLiteral("Paused"), QStringLiteral("n <<-|f|->> m.zip"), url, QStringLiteral("/d/"));
        const QString line = InProgress::JoinRecord(r);
        EXPECT_EQ(line.count(QStringLiteral("<<-|f|->>")), 8) << url.toStdString();
        EXPECT_EQ(InProgress::SplitRecord(line), r) << url.toStdString();
    }
}

TEST(InProgressLine, LinesOfOlderFilesReadAsTheyStand)
{
    // The line has uneven spacing: two spaces before the name, one single space standing for an
    // empty field, and two at the end.
    const QString line = QStringLiteral("Paused <<-|f|->>  a b.zip <<-|f|->> 1000 <<-|f|->> 40% <<-|f|->> 00:00:05 "
                                        "<<-|f|->> <<-|f|->> 1 KB/sec <<-|f|->> http://h/%7C%25?q=<<- <<-|f|->> /d/  ");
    const TDLInProgressRec r = InProgress::SplitRecord(line);
    EXPECT_EQ(r.Status, QStringLiteral("Paused"));
    EXPECT_EQ(r.FileName, QStringLiteral("a b.zip"));
    // Only one space stands between the two separators here, where JoinRecord would write two. The
    // field must still count as present and empty, or the speed would be read into its place.
    EXPECT_EQ(r.ToGo, QString());
    EXPECT_EQ(r.Speed, QStringLiteral("1 KB/sec"));
    // A %7C or %25 that is not part of a written separator stays as it is, and so does a lone
    // "<<-". Decoding each percent code would change addresses that older files hold.
    EXPECT_EQ(r.URL, QStringLiteral("http://h/%7C%25?q=<<-"));
    EXPECT_EQ(r.Folder, QStringLiteral("/d/"));
}

TEST(InProgressLoad, WhichLinesStay)
{
    // Each case is a whole record and the verdict on its line; the text in what names the case
    // when it fails.
    struct Case
    {
        const char *what;
        TDLInProgressRec r;
        bool kept;
    };
    // This record lacks the size, the percentage and the elapsed time together, and is dropped
    // even though its status is "Downloading".
    TDLInProgressRec unknown = rec(QStringLiteral("Downloading"), QStringLiteral("a.zip"), QStringLiteral("http://h/a"),
                                   QStringLiteral("/d/"), QString());
    unknown.Size = QStringLiteral("(unknown)");
    unknown.Elapsed.clear();
    // The mixed case of the extension shows that it is compared without regard to case. Size and
    // times are present, so the missing percentage is what drops the line.
    TDLInProgressRec phpNoPercent = rec(QStringLiteral("Paused"), QStringLiteral("index.PhP"), QStringLiteral("http://h/i"),
                                        QStringLiteral("/d/"), QString());
    // Differs from the record above only in its name. It is kept without a percentage, so the rule
    // looks at the end of the name and a missing percentage alone does not drop a line.
    TDLInProgressRec phpInside = phpNoPercent;
    phpInside.FileName = QStringLiteral("a.php.zip");
    const Case cases[] = {
        { "paused with size, percentage and times", rec(QStringLiteral("Paused"), QStringLiteral("a.zip"), QStringLiteral("http://h/a"), QStringLiteral("/d/")), true },
        { "downloading", rec(QStringLiteral("Downloading"), QStringLiteral("a.zip"), QStringLiteral("http://h/a"), QStringLiteral("/d/")), true },
        { "done", rec(QStringLiteral("Done"), QStringLiteral("a.zip"), QStringLiteral("http://h/a"), QStringLiteral("/d/")), false },
        { "an error status", rec(QStringLiteral("Error: Server answered 500"), QStringLiteral("a.zip"), QStringLiteral("http://h/a"), QStringLiteral("/d/")), false },
        { "unknown size, no percentage, no time", unknown, false },
        { "a .php page without percentage", phpNoPercent, false },
        { "a .php page with percentage and time",
          rec(QStringLiteral("Paused"), QStringLiteral("index.php"), QStringLiteral("http://h/i"), QStringLiteral("/d/")), true },
        { "\".php\" inside the name", phpInside, true },
        // "error" in a URL or a file name is no failed download.
        { "\"error\" in the URL", rec(QStringLiteral("Paused"), QStringLiteral("a.zip"), QStringLiteral("http://h/error/a.zip"), QStringLiteral("/d/")), true },
        { "\"Error\" in the name", rec(QStringLiteral("Paused"), QStringLiteral("ErrorCodes.pdf"), QStringLiteral("http://h/e.pdf"), QStringLiteral("/d/")), true },
    };
    // The verdict is taken on the joined line, as the load meets it in the file, and not on the
    // record.
    for (const Case &c : cases)
        EXPECT_EQ(InProgress::KeepLineAtLoad(InProgress::JoinRecord(c.r)), c.kept) << c.what;
}

// Gives each test an empty temporary folder, so fdip.dat is missing until the test or the list
// writes it. The file is compared as raw bytes, which makes the line ends part of what is checked.
class InProgressFile : public ::testing::Test
{
protected:
    QString path() const { return dir.path() + QStringLiteral("/fdip.dat"); }
    QByteArray fileBytes() const { return readWholeFile(path()); }
    void writeFile(const QByteArray &bytes) { ASSERT_TRUE(writeFileAtomically(path(), bytes)); }
    // Googletest makes a new fixture object for each test, and the folder is deleted along with
    // it.
    QTemporaryDir dir;
};

TEST_F(InProgressFile, LoadPrunesRewritesAndRestoresThePausedAndRunning)
{
    const QString keep1 = InProgress::JoinRecord(rec(QStringLiteral("Paused"), QStringLiteral("a.zip"), QStringLiteral("http://h/a"), QStringLiteral("/d/")));
    // The address contains "error" on purpose: the load must not take this for a failed download.
    const QString keep2 = InProgress::JoinRecord(rec(QStringLiteral("Downloading"), QStringLiteral("b.zip"), QStringLiteral("http://h/error/b"), QStringLiteral("/d/")));
    const QString gone = InProgress::JoinRecord(rec(QStringLiteral("Done"), QStringLiteral("c.zip"), QStringLiteral("http://h/c"), QStringLiteral("/d/")));
    // An older writer's file: LF line ends, a blank line.
    writeFile((keep1 + QStringLiteral("\n\n") + gone + QStringLiteral("\n") + keep2 + QStringLiteral("\n")).toUtf8());
    // The list is made after the file has been written, as at a program start with a file from
    // before.
    TDLInProgressList list(path());
    const QList<TDLInProgressRec> restored = list.Load();
    ASSERT_EQ(restored.size(), 2);
    EXPECT_EQ(restored.at(0).FileName, QStringLiteral("a.zip"));
    EXPECT_EQ(restored.at(1).URL, QStringLiteral("http://h/error/b"));
    // Loading also writes the file anew. Of the four lines, the blank one and the "Done" one are
    // gone, the other two keep their order, and LF has become CR LF.
    EXPECT_EQ(fileBytes(), (keep1 + QStringLiteral("\r\n") + keep2 + QStringLiteral("\r\n")).toUtf8());
    // Loaded once per window.
    EXPECT_TRUE(list.Load().isEmpty());
}

// The first start has no file: loading must neither fail nor leave an empty file behind.
TEST_F(InProgressFile, LoadOfAMissingFileIsEmptyAndWritesNothing)
{
    TDLInProgressList list(path());
    EXPECT_TRUE(list.Load().isEmpty());
    EXPECT_FALSE(QFile::exists(path()));
}

// A line belongs to a download by its name, address and folder together. Status and percentage are
// not part of that key, which is why an update finds its line although both have changed.
TEST_F(InProgressFile, UpdatesReplaceInPlaceAndDownloadsKeepTheirOwnLines)
{
    TDLInProgressList list(path());
    list.Load();
    const QString url1 = QStringLiteral("http://one.example/f.zip");
    const QString url2 = QStringLiteral("http://two.example/f.zip");
    list.SaveOrUpdate(rec(QStringLiteral("Downloading"), QStringLiteral("f.zip"), url1, QStringLiteral("/d/"), QStringLiteral("10%")));
    // Same name and folder from another URL; same URL and name into another folder.
    list.SaveOrUpdate(rec(QStringLiteral("Downloading"), QStringLiteral("f.zip"), url2, QStringLiteral("/d/")));
    // Three records share the name f.zip, and each differs from the others in address or folder,
    // so none may replace another.
    list.SaveOrUpdate(rec(QStringLiteral("Downloading"), QStringLiteral("f.zip"), url1, QStringLiteral("/e/")));
    ASSERT_EQ(list.Lines().size(), 3);
    // Repeated writes for the first download replace its line where it stands.
    list.SaveOrUpdate(rec(QStringLiteral("Downloading"), QStringLiteral("f.zip"), url1, QStringLiteral("/d/"), QStringLiteral("50%")));
    // The status changes from "Downloading" to "Paused" along with the percentage, and the line is
    // still found.
    list.SaveOrUpdate(rec(QStringLiteral("Paused"), QStringLiteral("f.zip"), url1, QStringLiteral("/d/"), QStringLiteral("55%")));
    ASSERT_EQ(list.Lines().size(), 3);
    // The first line went from 10% through 50% to 55% and still stands first; appending the update
    // would have moved it to the end.
    EXPECT_EQ(InProgress::SplitRecord(list.Lines().at(0)).Percent, QStringLiteral("55%"));
    EXPECT_EQ(InProgress::SplitRecord(list.Lines().at(0)).Status, QStringLiteral("Paused"));
    // The file is read back without a separate call to save, so each change must already have been
    // written to disk.
    EXPECT_EQ(QString::fromUtf8(fileBytes()), list.Lines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    // A URL equal to another line's folder text does not make that line match.
    list.Remove(QStringLiteral("f.zip"), QStringLiteral("/d/"), QStringLiteral("/d/"));
    EXPECT_EQ(list.Lines().size(), 3);
    // Takes away the middle line only. The other two share its name, and one of them its folder as
    // well.
    list.Remove(QStringLiteral("f.zip"), url2, QStringLiteral("/d/"));
    ASSERT_EQ(list.Lines().size(), 2);
    EXPECT_EQ(InProgress::SplitRecord(list.Lines().at(1)).Folder, QStringLiteral("/e/"));

    list.DeleteFile();
    EXPECT_FALSE(QFile::exists(path()));
    // Nothing deleted comes back with the next write.
    list.SaveOrUpdate(rec(QStringLiteral("Downloading"), QStringLiteral("g.zip"), url1, QStringLiteral("/d/")));
    // Two lines were left before the file was deleted. Had they stayed in memory, this write would
    // bring them back and the count would be 3.
    EXPECT_EQ(list.Lines().size(), 1);
}

// A download's validator has a line of its own after its record: the record's nine fields stay
// as older copies read them, and their load drops the validator line as no download of theirs.
TEST_F(InProgressFile, ValidatorsFollowTheirRecordsAndOlderCopiesDropThem)
{
    const QString url = QStringLiteral("http://h/a.zip");
    TDLInProgressRec withTag = rec(QStringLiteral("Paused"), QStringLiteral("a.zip"), url, QStringLiteral("/d/"));
    // The tag holds the separator itself, so the validator line needs the same protection as a
    // record's fields.
    withTag.Validator = QStringLiteral("\"v1 <<-|f|->> x\"");
    TDLInProgressRec withNone = rec(QStringLiteral("Downloading"), QStringLiteral("b.zip"), url, QStringLiteral("/d/"));
    // A validator that is set but empty, unlike the unset one of the next record. The two must
    // stay apart: this one gets a line of its own with an empty value, the other gets no line.
    withNone.Validator = QString(); // the server named none
    const TDLInProgressRec unknown = rec(QStringLiteral("Paused"), QStringLiteral("c.zip"), url, QStringLiteral("/d/"));

    TDLInProgressList list(path());
    list.Load();
    for (const TDLInProgressRec &r : { withTag, withNone, unknown })
        list.SaveOrUpdate(r);
    // Three records make five lines: two for the tagged one, two for the one whose server named
    // none, and one for the record with nothing known.
    const QStringList expected { InProgress::JoinRecord(withTag),  QStringLiteral("If-Range <<-|f|->> \"v1 <<-%7Cf%7C->> x\""),
                                 InProgress::JoinRecord(withNone), QStringLiteral("If-Range <<-|f|->> "),
                                 InProgress::JoinRecord(unknown) };
    EXPECT_EQ(list.Lines(), expected);
    // These are the two validator lines. Their first field is "If-Range", which is no status the
    // load keeps.
    for (int i : { 1, 3 })
        EXPECT_FALSE(InProgress::KeepLineAtLoad(list.Lines().at(i))) << "an older copy keeps line " << i;
    // The record's line alone reads back with the validator unset, since the tag is found only on
    // the line after it.
    EXPECT_EQ(InProgress::SplitRecord(list.Lines().at(0)), rec(QStringLiteral("Paused"), QStringLiteral("a.zip"), url, QStringLiteral("/d/")));

    // Read back after a restart, each with its own validator.
    TDLInProgressList again(path());
    const QList<TDLInProgressRec> restored = again.Load();
    // All three states survive the file: a value, an empty value and none.
    EXPECT_EQ(restored, (QList<TDLInProgressRec> { withTag, withNone, unknown }));

    // An update changes, adds or drops the validator line in place; a removal takes it along.
    TDLInProgressRec changed = withTag;
    // A validator may also be a date instead of a tag; it takes the place of the old one on the
    // same line.
    changed.Validator = QStringLiteral("Thu, 02 Jan 2025 11:00:00 GMT");
    again.SaveOrUpdate(changed);
    TDLInProgressRec tagged = unknown;
    tagged.Validator = QStringLiteral("\"c\"");
    again.SaveOrUpdate(tagged);
    TDLInProgressRec forgotten = withNone;
    // Unsetting the validator must remove its line while the record stays.
    forgotten.Validator.reset();
    again.SaveOrUpdate(forgotten);
    // A new list reads the file, so this checks what was written and not what is held in memory.
    // The order a, b, c is unchanged by the three updates.
    EXPECT_EQ(TDLInProgressList(path()).Load(), (QList<TDLInProgressRec> { changed, forgotten, tagged }));
    again.Remove(QStringLiteral("a.zip"), url, QStringLiteral("/d/"));
    again.Remove(QStringLiteral("c.zip"), url, QStringLiteral("/d/"));
    // Both removed records had a validator line at that point. One left behind would stand next to
    // a record it does not belong to.
    EXPECT_EQ(again.Lines(), QStringList { InProgress::JoinRecord(forgotten) });
}

// A validator counts only when it directly follows a record that is kept. Otherwise a resumed
// download could be checked against the tag of another file.
TEST_F(InProgressFile, AValidatorLineStaysOnlyAfterAKeptRecord)
{
    const QString kept = InProgress::JoinRecord(rec(QStringLiteral("Paused"), QStringLiteral("a.zip"), QStringLiteral("http://h/a"), QStringLiteral("/d/")));
    const QString gone = InProgress::JoinRecord(rec(QStringLiteral("Done"), QStringLiteral("b.zip"), QStringLiteral("http://h/b"), QStringLiteral("/d/")));
    // The two tags differ so that a wrongly assigned one can be told from the right one.
    const QString tagA = InProgress::JoinValidator(QStringLiteral("\"a\""));
    const QString tagB = InProgress::JoinValidator(QStringLiteral("\"b\""));
    // A validator first, one after a dropped record, one after a blank line, two in a row.
    writeFile((tagB + QStringLiteral("\r\n") + kept + QStringLiteral("\r\n") + tagA + QStringLiteral("\r\n") + tagB +
               QStringLiteral("\r\n") + gone + QStringLiteral("\r\n") + tagB + QStringLiteral("\r\n\r\n") + tagB + QStringLiteral("\r\n"))
                  .toUtf8());
    TDLInProgressList list(path());
    // Of the eight lines read, only the kept record and the tag right after it remain. The second
    // tag in a row must not replace the first, and the one after the dropped record must not pass
    // to the record before that.
    const QList<TDLInProgressRec> restored = list.Load();
    ASSERT_EQ(restored.size(), 1);
    EXPECT_EQ(restored.first().Validator, QStringLiteral("\"a\""));
    // The stray tags are removed from the file too, so the next load does not meet them again.
    EXPECT_EQ(fileBytes(), (kept + QStringLiteral("\r\n") + tagA + QStringLiteral("\r\n")).toUtf8());
}

} // namespace
