/*
 * Follows settings from text through the copy in memory and back to bytes on disk. The first tests
 * use TMemIniFile alone: they parse text, change values and read the written result again with a
 * second object. The next ones change a file under its lock, partly with the writing done in the
 * background, which has to be waited for before the file is looked at. The PrefsFileTest cases
 * write single values through TPrefsFile and compare whole files byte by byte, also with several
 * processes at work and with files that cannot be read.
 */
#include "foundation/memini.h"
#include "foundation/prefsfile.h"
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// A file that cannot be opened gives the same empty result as an empty one, so compare with
// contents that are not empty.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(MemIniTest, RoundTripKeepsOrderDropsCommentsAndWritesCrLfWithBlankLineAfterSections)
{
    TMemIniFile ini;
    // Mixes both kinds of line end and holds lines that must vanish: a key before the first
    // section, and comments. The second header differs from the first only in letter case, so its
    // key c joins the first section.
    ini.setText(QStringLiteral("orphan=1\n; comment\n[prf]\nb = 2 \n\na=1\n[wonce]\r\nZ=0\r\n;x=1\n[PRF]\nc=3\n"));
    EXPECT_EQ(ini.ReadSections(), (QStringList { "prf", "wonce" }));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("prf")), (QStringList { "b", "a", "c" }));
    EXPECT_EQ(ini.text(), QStringLiteral("[prf]\r\nb=2\r\na=1\r\nc=3\r\n\r\n[wonce]\r\nZ=0\r\n\r\n"));

    // The key is found regardless of letter case and keeps its old spelling and place, giving
    // "a=changed". New keys go to the end of their section and new sections to the end of the
    // file.
    ini.WriteString(QStringLiteral("PRF"), QStringLiteral("A"), QStringLiteral("changed"));
    // The first "=" on a line ends the key, so the value may hold more of them.
    ini.WriteString(QStringLiteral("prf"), QStringLiteral("new"), QStringLiteral("x=y"));
    ini.WriteBool(QStringLiteral("Flags"), QStringLiteral("On"), true);
    EXPECT_EQ(ini.text(),
              QStringLiteral("[prf]\r\nb=2\r\na=changed\r\nc=3\r\nnew=x=y\r\n\r\n[wonce]\r\nZ=0\r\n\r\n"
                             "[Flags]\r\nOn=1\r\n\r\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("prf"), QStringLiteral("NEW"), {}), QStringLiteral("x=y"));
}

// Hexadecimal numbers start with "0x" or "$"; $1f is 16 + 15 = 31. A number of 32 bits such as
// $FFFFFFFF is taken bit for bit and gives -1, while 99999999999 does not fit and gives the
// default, as text and empty values do.
TEST(MemIniTest, NumbersBooleansAndBadValues)
{
    TMemIniFile ini;
    ini.setText(QStringLiteral("[s]\nhex1=0x1F\nhex2=$1f\nneg=-12\nword=yes\nbig=99999999999\nallbits=$FFFFFFFF\n"
                               "two=2\nminus=-1\nzero=0\nempty=\nbadhex=0xZZ\n"));
    struct Case
    {
        const char *key;
        int asInt; // read with default 77
        // Any number but zero is true, also a negative one; what is no number gives the default.
        bool asBool; // read with default TRUE
    } cases[] = {
        { "hex1", 31, true }, { "hex2", 31, true },    { "neg", -12, true },   { "word", 77, true },
        { "big", 77, true },  { "allbits", -1, true }, { "two", 2, true },     { "minus", -1, true },
        { "zero", 0, false }, { "empty", 77, true },   { "badhex", 77, true }, { "missing", 77, true },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QLatin1String(c.key), 77), c.asInt) << c.key;
        EXPECT_EQ(ini.ReadBool(QStringLiteral("S"), QLatin1String(c.key), true), c.asBool) << c.key;
    }
    // With true as default the table cannot tell whether "yes" was understood. With false it shows
    // that the default comes back.
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("s"), QStringLiteral("word"), false));
}

TEST(MemIniTest, LineBreaksInValuesCannotInjectKeysOrSections)
{
    TMemIniFile ini;
    // Written as it stands, this value would end its line and add a section with a key of its own.
    ini.WriteString(QStringLiteral("prf"), QStringLiteral("folder"),
                    QStringLiteral("/x\r\n[wonce]\r\nCloseMultTabs=1"));
    TMemIniFile reread;
    // The written text is parsed again because the reader decides what counts as a line.
    reread.setText(ini.text());
    EXPECT_EQ(reread.ReadSections(), QStringList { "prf" });
    EXPECT_EQ(reread.ReadSection(QStringLiteral("prf")), QStringList { "folder" });
    EXPECT_FALSE(reread.ValueExists(QStringLiteral("wonce"), QStringLiteral("CloseMultTabs")));
}

TEST(MemIniTest, DatesAreWrittenFixedAndReadInThatOrTheLocaleShortForm)
{
    TMemIniFile ini;
    // Day and month are both below 13, so a mix-up of the two would give another valid date, 3
    // July, and fail the comparison.
    const QDate d(2026, 3, 7);
    ini.WriteDate(QStringLiteral("prf"), QStringLiteral("dLsVupCk3"), d);
    EXPECT_EQ(ini.ReadString(QStringLiteral("prf"), QStringLiteral("dLsVupCk3"), {}), QStringLiteral("2026-03-07"));
    EXPECT_EQ(ini.ReadDate(QStringLiteral("prf"), QStringLiteral("dLsVupCk3"), {}), d);
    // Written in the short form of the locale the test runs under, so the text differs between
    // systems but must read back there.
    ini.WriteString(QStringLiteral("prf"), QStringLiteral("old"), QLocale().toString(d, QLocale::ShortFormat));
    EXPECT_EQ(ini.ReadDate(QStringLiteral("prf"), QStringLiteral("old"), {}), d);
    const QDate def(2000, 1, 1);
    ini.WriteString(QStringLiteral("prf"), QStringLiteral("bad"), QStringLiteral("not a date"));
    // Text that is no date and a missing key are not told apart; both give the default.
    EXPECT_EQ(ini.ReadDate(QStringLiteral("prf"), QStringLiteral("bad"), def), def);
    EXPECT_EQ(ini.ReadDate(QStringLiteral("prf"), QStringLiteral("missing"), def), def);
}

TEST(MemIniTest, NamesTheReaderWouldNotGiveBackAreRefusedAndAllOthersRoundTrip)
{
    // Every pair of awkward names with every awkward value: the writer accepts exactly what
    // reads back from the file as the same section, key and value.
    const QStringList names = { "",    "a",   " a",   "a ",  "\ta", ";a",   "a;b",       "[a",           "a]",
                                "[a]", "[",   "]",    "a=b", "=",   "a\nb", "a\rb",      "\xc3\x9f",     "a\u00a0",
                                "\u2028a", "#a", "a\"b", QString(QChar(0xD800)) + "x", QStringLiteral("\u00e9t\u00e9") };
    const QStringList values = { "", "v", "b]", " x ", "a=b", "x\r\ny", ";c", "[s]" };
    int accepted = 0;
    for (const QString &section : names) {
        for (const QString &key : names) {
            for (const QString &value : values) {
                TMemIniFile ini;
                const bool ok = ini.WriteString(section, key, value);
                TMemIniFile back;
                back.setBytes(ini.bytes());
                const QString what = section + QLatin1Char('|') + key + QLatin1Char('|') + value;
                if (!ok) {
                    // A refused key must not leave its new section behind.
                    EXPECT_TRUE(ini.ReadSections().isEmpty()) << qPrintable(what);
                    continue;
                }
                ++accepted;
                EXPECT_EQ(back.ReadSections(), QStringList { section }) << qPrintable(what);
                EXPECT_EQ(back.ReadSection(section), QStringList { key }) << qPrintable(what);
                // Compared with what the writer's own copy reads, not with the value passed in,
                // since a value with a line break is accepted but cannot come back unchanged.
                EXPECT_EQ(back.ReadString(section, key, QStringLiteral("<none>")),
                          ini.ReadString(section, key, QStringLiteral("<none>")))
                    << qPrintable(what);
            }
        }
    }
    // Without this a writer that refuses nearly everything would pass the loop.
    EXPECT_GT(accepted, 1000);

    // A line is judged as a whole: key "[a" with value "b]" would give "[a=b]", which reads as a
    // header, while "[a=b" is still a key. A semicolon in front spoils a key, because its line
    // becomes a comment, but not a section name, which stands inside brackets.
    const struct
    {
        const char *section;
        const char *key;
        const char *value;
        bool accepted;
    } cases[] = {
        { "prf", "a=b", "1", false },  { "prf", ";a", "1", false },    { "prf", " a", "1", false },
        { "prf", "a\nb", "1", false }, { "prf", "[a", "b]", false },   { "prf", "[a", "b", true },
        { "prf", "", "1", true },      { "prf", "a;b", "1", true },    { "prf", "a]", "1", true },
        { "a]b", "k", "1", true },     { "[a]", "k", "1", true },      { ";a", "k", "1", true },
        { "", "k", "1", true },        { " prf", "k", "1", false },    { "p\r\nrf", "k", "1", false },
    };
    for (const auto &c : cases) {
        TMemIniFile ini;
        EXPECT_EQ(ini.WriteString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value)),
                  c.accepted)
            << c.section << '|' << c.key << '|' << c.value;
    }
}

// Names are looked up the way QString compares them without regard to case, and each name is tried
// against each other one.
TEST(MemIniTest, NamesMatchExactlyAsCaseInsensitiveComparisonMatchesThem)
{
    // Chosen where upper case, lower case and case folding can disagree: sharp s and "ss", the
    // three sigmas, the dotted capital I, the long s and the Kelvin sign. The last two are the
    // halves of the surrogate pair for U+10400 and must not be taken for the whole letter.
    const QStringList names = { "Key",  "KEY",          "key",          "\xc3\x9f",     "ss",
                                "SS",   "\u03a3",       "\u03c3",       "\u03c2",       "\u0130",
                                "i",    "I",            "\u017f",       "\U00010400",   "\U00010428",
                                "\u212a", "k",          QString(QChar(0xD801)),         QString(QChar(0xDC00)) };
    for (const QString &written : names) {
        TMemIniFile ini;
        // The names enter through the reader, so the writer's refusals play no part here.
        ini.setText(QLatin1Char('[') + written + QLatin1String("]\n") + written + QLatin1String("=1"));
        ASSERT_EQ(ini.ReadSections(), QStringList { written });
        for (const QString &asked : names)
            EXPECT_EQ(ini.ValueExists(asked, asked), written.compare(asked, Qt::CaseInsensitive) == 0)
                << qPrintable(written.toUtf8().toHex()) << " " << qPrintable(asked.toUtf8().toHex());
    }
}

TEST(MemIniTest, ASectionOfManyKeysIsReadAndWrittenInLinearTime)
{
    // 50,000 keys took many seconds per read when every key was compared with every other.
    constexpr int kKeys = 50000;
    QByteArray file = "[big]\r\n";
    for (int i = 0; i < kKeys; ++i)
        file += "Key" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    QElapsedTimer timer;
    // Started after the test data is built, so the bound covers reading, writing and lookups.
    timer.start();
    TMemIniFile ini;
    ini.setBytes(file);
    // The last key is asked for in another letter case, so the search ignoring case is timed as
    // well.
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("BIG"), QStringLiteral("key49999"), -1));
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("big"), QStringLiteral("new"), 1));
    TMemIniFile back;
    back.setBytes(ini.bytes());
    // Steps of 997 give 51 samples from 0 to 49850; the changed key 49999 is not among them and is
    // checked on its own.
    for (int i = 0; i < kKeys; i += 997)
        ASSERT_EQ(back.ReadInteger(QStringLiteral("big"), QStringLiteral("KEY%1").arg(i), -2), i) << i;
    EXPECT_EQ(back.ReadInteger(QStringLiteral("big"), QStringLiteral("Key49999"), 0), -1);
    EXPECT_EQ(back.ReadSection(QStringLiteral("big")).size(), kKeys + 1);
    // Removing the first key moves all later ones up by one place; Key1 must still be found with
    // its own value.
    back.DeleteKey(QStringLiteral("big"), QStringLiteral("key0"));
    EXPECT_FALSE(back.ValueExists(QStringLiteral("big"), QStringLiteral("Key0")));
    EXPECT_EQ(back.ReadInteger(QStringLiteral("big"), QStringLiteral("Key1"), -2), 1);
    // A generous bound: the quadratic reading needed far longer than this.
    EXPECT_LT(timer.elapsed(), 10000);
}

TEST(MemIniTest, ChangesWrittenBehindTheCallerAreNeverLostToTheNextChange)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("uprf.ini"));
    // Reads the count and adds one, so a change that missed an earlier one would leave the final
    // count below 20. Every third round writes directly, which makes 6 direct changes mixed with
    // 14 written in the background.
    const auto increment = [](TMemIniFile &ini) {
        return ini.WriteInteger(QStringLiteral("prf"), QStringLiteral("count"),
                                ini.ReadInteger(QStringLiteral("prf"), QStringLiteral("count"), 0) + 1);
    };
    // Each change reads the file under its lock, so it sees every change handed to a writer
    // before it, however far that writer has got.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(i % 3 == 2 ? ChangeIniFileLocked(file, increment) : ChangeIniFileLockedWriteBehind(file, increment))
            << i;
    // The file is read here without the locked functions, so the background writers must have
    // finished.
    WaitForIniWriters();
    bool ok = false;
    const TMemIniFile written(file, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(written.ReadInteger(QStringLiteral("prf"), QStringLiteral("count"), 0), 20);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("uprf.ini") })
        << "no temporary file is left behind";
    // A change that is not made writes nothing; a file that cannot be read is not written over.
    EXPECT_TRUE(ChangeIniFileLockedWriteBehind(file, [](TMemIniFile &) { return false; }));
    const QString unreadable = dir.filePath(QStringLiteral("folder.ini"));
    // A folder under the file's name exists but cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(unreadable));
    EXPECT_FALSE(ChangeIniFileLockedWriteBehind(unreadable, increment));
    // Waits once more, so that a late write would show in the check below.
    WaitForIniWriters();
    EXPECT_TRUE(QFileInfo(unreadable).isDir());
}

class PrefsFileTest : public TempHomeTest
{
protected:
    // Builds the name only; the first test depends on no such file being there yet.
    QString path() const { return tree->path(QStringLiteral("kvdat/uprf.ini")); }
};

TEST_F(PrefsFileTest, FirstWriteCreatesTheFileByteForByte)
{
    const TPrefsFile prefs(path());
    // The third argument picks which of the last three is written: 1 the truth value as 0 or 1, 2
    // the number, 3 the text. The others are ignored, so the next call writes 3 and neither true
    // nor "x".
    EXPECT_TRUE(prefs.Write1ToPrefs(QStringLiteral("prf"), QStringLiteral("bctls"), 1, true, 0, {}));
    EXPECT_EQ(fileBytes(path()), QByteArray("[prf]\r\nbctls=1\r\n\r\n"));
    EXPECT_TRUE(prefs.Write1ToPrefs(QStringLiteral("PRF"), QStringLiteral("clscrsp"), 2, true, 3, QStringLiteral("x")));
    EXPECT_TRUE(
        prefs.Write1ToPrefs(QStringLiteral("Flags"), QStringLiteral("LnchMod"), 3, true, 3, QStringLiteral("ShwLnch")));
    EXPECT_EQ(fileBytes(path()), QByteArray("[prf]\r\nbctls=1\r\nclscrsp=3\r\n\r\n[Flags]\r\nLnchMod=ShwLnch\r\n\r\n"));
}

// An unknown kind stores nothing, but the file is still read and written again. That is why the
// comment disappears and the line ends become CR LF although key and value stay the same.
TEST_F(PrefsFileTest, UnknownKindRewritesUnchangedAndSucceeds)
{
    WriteTestFile(path(), "; note\n[prf]\nA=1\n");
    const TPrefsFile prefs(path());
    EXPECT_TRUE(prefs.Write1ToPrefs(QStringLiteral("prf"), QStringLiteral("B"), 4, true, 1, QStringLiteral("s")));
    EXPECT_EQ(fileBytes(path()), QByteArray("[prf]\r\nA=1\r\n\r\n"));
}

TEST_F(PrefsFileTest, ReadersReportExistenceAndGiveEmptyDefaults)
{
    WriteTestFile(path(), "[prf]\nhex=0x1F\nflag=-1\nname=Ann Smith\nword=abc\n");
    const TPrefsFile prefs(path());
    // Tells whether the key is there, not whether its value made sense.
    bool exists = false;
    EXPECT_EQ(prefs.Read1IntFromPrefs(QStringLiteral("Prf"), QStringLiteral("HEX"), exists), 31);
    EXPECT_TRUE(exists);
    EXPECT_EQ(prefs.Read1IntFromPrefs(QStringLiteral("prf"), QStringLiteral("none"), exists), 0);
    EXPECT_FALSE(exists);
    EXPECT_TRUE(prefs.Read1BoolFromPrefs(QStringLiteral("prf"), QStringLiteral("flag"), exists));
    // "abc" is no number, so the default false is returned while the key is still reported as
    // present.
    EXPECT_FALSE(prefs.Read1BoolFromPrefs(QStringLiteral("prf"), QStringLiteral("word"), exists));
    EXPECT_TRUE(exists);
    EXPECT_EQ(prefs.Read1StrFromPrefs(QStringLiteral("prf"), QStringLiteral("name"), exists),
              QStringLiteral("Ann Smith"));
    EXPECT_EQ(prefs.Read1StrFromPrefs(QStringLiteral("other"), QStringLiteral("name"), exists), QString());
    EXPECT_FALSE(exists);

    prefs.Write1DateToPrefs(QStringLiteral("prf"), QStringLiteral("dLsVupCk3"), QDate(2026, 12, 14));
    EXPECT_EQ(prefs.Read1DateFromPrefs(QStringLiteral("prf"), QStringLiteral("dLsVupCk3"), exists),
              QDate(2026, 12, 14));
}

TEST_F(PrefsFileTest, WriteIntoAFileThatCannotBeReplacedFails)
{
    // The settings path is a folder: nothing can be read or written there.
    QDir().mkpath(path());
    const TPrefsFile prefs(path());
    EXPECT_FALSE(prefs.Write1ToPrefs(QStringLiteral("prf"), QStringLiteral("x"), 1, true, 0, {}));
    // An object without a file name has nowhere to write and must report that as a failure.
    EXPECT_FALSE(TPrefsFile().Write1ToPrefs(QStringLiteral("prf"), QStringLiteral("x"), 1, true, 0, {}));
}

TEST_F(PrefsFileTest, ProcessesWritingDifferentKeysAtOnceLoseNothing)
{
    // Each process writes keys of its own, such as w2k1 to w2k60, into the same section. A process
    // that saved an outdated copy would wipe out keys of the others.
    constexpr int kWriters = 4;
    constexpr int kRounds = 60;
    QList<QProcess *> writers;
    // All are started before the first is waited for, so that their writes overlap.
    for (int w = 0; w < kWriters; ++w) {
        auto *p = new QProcess;
        p->start(testHelperProgram(),
                 { QStringLiteral("prefs"), path(), QStringLiteral("w%1k").arg(w), QString::number(kRounds) });
        writers << p;
    }
    for (QProcess *p : writers) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0);
        delete p;
    }
    const TMemIniFile ini(path());
    // 4 times 60 makes 240 keys; a lower number means that a write was lost.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("prf")).size(), kWriters * kRounds);
    for (int w = 0; w < kWriters; ++w)
        for (int i = 1; i <= kRounds; ++i)
            ASSERT_EQ(ini.ReadInteger(QStringLiteral("prf"), QStringLiteral("w%1k%2").arg(w).arg(i), -1), i);
}

TEST_F(PrefsFileTest, BytesThatAreNotUtf8SurviveWritesOfOtherKeys)
{
    // E9 is a letter in Latin-1, but the backslash after it cannot continue a UTF-8 sequence, so
    // the line is not valid UTF-8.
    const QByteArray latin1Line = "folder=C:\\Caf\xe9\\Docs";
    // The literal is split because the "e" is a hexadecimal digit and would otherwise be read as
    // part of the escape before it.
    const QByteArray latin1Header = "[Gr\xfc\xdf" "e]";
    WriteTestFile(path(),
                  "[prf]\r\n" + latin1Line + "\r\nname=Ann\r\n  odd\xff = \xfe spaced \r\n\r\n" + latin1Header +
                      "\r\nk=\xff\r\n");
    const TPrefsFile prefs(path());
    EXPECT_TRUE(prefs.Write1ToPrefs(QStringLiteral("prf"), QStringLiteral("name"), 3, false, 0, QStringLiteral("Bo")));
    EXPECT_TRUE(prefs.Write1ToPrefs(QStringLiteral("prf"), QStringLiteral("new"), 2, false, 7, {}));
    // Lines that were not changed keep their bytes, even the blanks around the name and value of
    // the odd one. New keys go behind them, and the last section gains its closing blank line.
    EXPECT_EQ(fileBytes(path()), "[prf]\r\n" + latin1Line + "\r\nname=Bo\r\n  odd\xff = \xfe spaced \r\nnew=7\r\n\r\n" +
                                     latin1Header + "\r\nk=\xff\r\n\r\n");
    // The values read with U+FFFD in place of the bytes; writing one of them back changes
    // nothing, writing a new value replaces the line.
    bool exists = false;
    const QString read = prefs.Read1StrFromPrefs(QStringLiteral("prf"), QStringLiteral("folder"), exists);
    // Reading cannot show the original byte, so it gives the replacement character. The tests
    // below depend on this exact text being recognised when it is written back.
    EXPECT_EQ(read, QStringLiteral("C:\\Caf\ufffd\\Docs"));
    EXPECT_TRUE(prefs.Write1ToPrefs(QStringLiteral("prf"), QStringLiteral("folder"), 3, false, 0, read));
    EXPECT_TRUE(fileBytes(path()).contains(latin1Line));
    EXPECT_TRUE(prefs.Write1ToPrefs(QStringLiteral("prf"), QStringLiteral("folder"), 3, false, 0, QStringLiteral("D:")));
    EXPECT_FALSE(fileBytes(path()).contains("Caf"));
    EXPECT_TRUE(fileBytes(path()).contains("\r\nfolder=D:\r\n"));
}

// One refused name for each kind of value: a key with "=", a key that would start a comment, and a
// section with a line break. The caller gets false and the file keeps its bytes.
TEST_F(PrefsFileTest, ARefusedNameLeavesTheFileAsItWasAndReportsFailure)
{
    WriteTestFile(path(), "[prf]\r\na=1\r\n\r\n");
    const TPrefsFile prefs(path());
    EXPECT_FALSE(prefs.Write1ToPrefs(QStringLiteral("prf"), QStringLiteral("x=y"), 1, true, 0, {}));
    EXPECT_FALSE(prefs.Write1ToPrefs(QStringLiteral("prf"), QStringLiteral(";x"), 2, true, 5, {}));
    EXPECT_FALSE(prefs.Write1ToPrefs(QStringLiteral("p\nrf"), QStringLiteral("x"), 3, true, 0, QStringLiteral("s")));
    EXPECT_EQ(fileBytes(path()), QByteArray("[prf]\r\na=1\r\n\r\n"));
}

TEST_F(PrefsFileTest, ACopyOfAFileThatCouldNotBeReadIsNeverWrittenOverIt)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files without read permission";
    const QString file = tree->path(QStringLiteral("kvdat/dgroups.ini"));
    WriteTestFile(file, "[group 1]\r\nURL1=http://a/\r\n\r\n");
    // Takes away reading but leaves writing, so the file could be overwritten although its
    // contents are unknown.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::WriteOwner));
    bool ok = true;
    TMemIniFile ini(file, &ok);
    EXPECT_FALSE(ok);
    ini.WriteString(QStringLiteral("group 2"), QStringLiteral("URL1"), QStringLiteral("http://b/"));
    // The copy in memory holds only "group 2"; saving it would lose "group 1" from the file.
    EXPECT_FALSE(ini.UpdateFile());
    // Reading is allowed again so that the contents can be compared.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(fileBytes(file), QByteArray("[group 1]\r\nURL1=http://a/\r\n\r\n"));
    ini.setFileName(tree->path(QStringLiteral("kvdat/other.ini"))); // another file may be written
    EXPECT_TRUE(ini.UpdateFile());
}
