#include "platform/registry.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

using namespace Registry;

class RegistryTest : public TempHomeTest
{
};

TEST_F(RegistryTest, ValuesOfEachKindRoundTripAndKeysMatchWithoutCase)
{
    const QString key = QStringLiteral("Software\\Corvalon\\bob");
    EXPECT_TRUE(writeString(Hive::CurrentUser, key, QStringLiteral("Hpg"), QStringLiteral("http://example.org/")));
    EXPECT_TRUE(writeInteger(Hive::CurrentUser, key, QStringLiteral("Count"), -7));
    EXPECT_TRUE(writeBool(Hive::CurrentUser, key, QStringLiteral("On"), true));

    const QString other = QStringLiteral("SOFTWARE/corvalon/BOB");
    EXPECT_EQ(readString(Hive::CurrentUser, other, QStringLiteral("hpg")).value(),
              QStringLiteral("http://example.org/"));
    EXPECT_EQ(readInteger(Hive::CurrentUser, other, QStringLiteral("COUNT")).value(), -7);
    EXPECT_EQ(readBool(Hive::CurrentUser, other, QStringLiteral("on")).value(), true);
    EXPECT_EQ(readString(Hive::CurrentUser, key, QStringLiteral("Count")).value(), QStringLiteral("-7"));
    // Either separator, and empty names between them, lead to the same key.
    EXPECT_EQ(readInteger(Hive::CurrentUser, QStringLiteral("\\Software\\\\Corvalon//bob\\"), QStringLiteral("Count"))
                  .value_or(0),
              -7);
    EXPECT_FALSE(writeInteger(Hive::CurrentUser, QStringLiteral("\\//"), QStringLiteral("Count"), 1));
    EXPECT_FALSE(readString(Hive::CurrentUser, key, QStringLiteral("missing")).has_value());
    EXPECT_FALSE(readInteger(Hive::CurrentUser, key, QStringLiteral("Hpg")).has_value());
    // The hives are apart.
    EXPECT_FALSE(keyExists(Hive::LocalMachine, key));
}

TEST_F(RegistryTest, DefaultValueNestedKeysListingAndDeletion)
{
    const QString key = QStringLiteral("Software\\Classes\\.cwp");
    EXPECT_TRUE(writeString(Hive::CurrentUser, key, QStringLiteral("(default)"), QStringLiteral("CorvalWP")));
    EXPECT_EQ(readString(Hive::CurrentUser, key, QString()).value(), QStringLiteral("CorvalWP"));

    EXPECT_TRUE(createKey(Hive::CurrentUser, QStringLiteral("A\\B\\C\\D")));
    EXPECT_TRUE(keyExists(Hive::CurrentUser, QStringLiteral("a\\b\\c")));
    createKey(Hive::CurrentUser, QStringLiteral("A\\B\\E"));
    EXPECT_EQ(keyNames(Hive::CurrentUser, QStringLiteral("A\\B")), (QStringList { "C", "E" }));

    writeInteger(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("x"), 1);
    writeInteger(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("y"), 2);
    EXPECT_EQ(valueNames(Hive::CurrentUser, QStringLiteral("A")), (QStringList { "x", "y" }));
    EXPECT_TRUE(deleteValue(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("X")));
    EXPECT_FALSE(deleteValue(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("X")));
    EXPECT_EQ(valueNames(Hive::CurrentUser, QStringLiteral("A")), QStringList { "y" });

    EXPECT_TRUE(deleteKey(Hive::CurrentUser, QStringLiteral("a\\B")));
    EXPECT_FALSE(keyExists(Hive::CurrentUser, QStringLiteral("A\\B\\C\\D")));
    EXPECT_TRUE(keyExists(Hive::CurrentUser, QStringLiteral("A")));
    EXPECT_FALSE(deleteKey(Hive::CurrentUser, QStringLiteral("A\\B")));
}

TEST_F(RegistryTest, RootedPathsNeedTheLongRootName)
{
    Hive hive {};
    QString path;
    EXPECT_TRUE(splitRootedPath(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\X"), &hive, &path));
    EXPECT_EQ(hive, Hive::LocalMachine);
    EXPECT_EQ(path, QStringLiteral("Software\\X"));
    EXPECT_TRUE(splitRootedPath(QStringLiteral("hkey_current_user"), &hive, &path));
    EXPECT_EQ(hive, Hive::CurrentUser);
    EXPECT_TRUE(path.isEmpty());
    EXPECT_FALSE(splitRootedPath(QStringLiteral("HKCU\\Software"), &hive, &path));
    // Writers refuse the hive root itself.
    EXPECT_FALSE(writeString(Hive::CurrentUser, QString(), QStringLiteral("v"), QStringLiteral("x")));
}

TEST_F(RegistryTest, ValuesWrittenByAnotherProcessAreReadAfterItEnded)
{
    // Read once before, so that the value has to come from the other process's new file.
    writeString(Hive::CurrentUser, QStringLiteral("Software\\Corvalon\\ann"), QStringLiteral("Hpg"), QStringLiteral("old"));
    ASSERT_EQ(readString(Hive::CurrentUser, QStringLiteral("Software\\Corvalon\\ann"), QStringLiteral("Hpg")).value(),
              QStringLiteral("old"));
    QProcess writer;
    writer.start(testHelperProgram(),
                 { QStringLiteral("regwrite"), QStringLiteral("Software\\Corvalon\\ann"), QStringLiteral("Hpg"),
                   QStringLiteral("a value with \"quotes\"") });
    ASSERT_TRUE(writer.waitForFinished(20000));
    ASSERT_EQ(writer.exitCode(), 0);
    EXPECT_EQ(readString(Hive::CurrentUser, QStringLiteral("software\\corvalon\\ANN"), QStringLiteral("hpg")).value(),
              QStringLiteral("a value with \"quotes\""));

    writeString(Hive::CurrentUser, QStringLiteral("Software\\Corvalon\\ann"), QStringLiteral("Back"),
                QStringLiteral("here"));
    QProcess reader;
    reader.start(testHelperProgram(),
                 { QStringLiteral("regread"), QStringLiteral("Software\\Corvalon\\ann"), QStringLiteral("Back") });
    ASSERT_TRUE(reader.waitForFinished(20000));
    EXPECT_EQ(reader.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()), QStringLiteral("here"));
}

// The reader keeps the hive it read last and takes it while the file stays as it was: whatever
// changes the file (an edit in place of the same size, its removal, a new file) is read anew.
TEST_F(RegistryTest, AHiveChangedOnDiskIsReadAnew)
{
    const QString key = QStringLiteral("Software\\Corvalon\\kim");
    ASSERT_TRUE(writeString(Hive::CurrentUser, key, QStringLiteral("Mode"), QStringLiteral("alpha")));
    ASSERT_EQ(readString(Hive::CurrentUser, key, QStringLiteral("Mode")).value(), QStringLiteral("alpha"));
    const QString file = hiveFile(Hive::CurrentUser);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // The same size and the same inode: only the file's times tell (kept a clock tick apart).
    bytes.replace("alpha", "omega");
    ::usleep(20000);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    EXPECT_EQ(readString(Hive::CurrentUser, key, QStringLiteral("mode")).value(), QStringLiteral("omega"));
    EXPECT_EQ(valueNames(Hive::CurrentUser, key), QStringList { QStringLiteral("Mode") });

    ASSERT_TRUE(QFile::remove(file));
    EXPECT_FALSE(readString(Hive::CurrentUser, key, QStringLiteral("Mode")).has_value());
    EXPECT_FALSE(keyExists(Hive::CurrentUser, key));
    // A change after the removal starts from the file (none), not from the hive read before.
    ASSERT_TRUE(writeInteger(Hive::CurrentUser, QStringLiteral("Other"), QStringLiteral("n"), 3));
    EXPECT_FALSE(keyExists(Hive::CurrentUser, key));
    EXPECT_EQ(readInteger(Hive::CurrentUser, QStringLiteral("Other"), QStringLiteral("n")).value_or(0), 3);
}

// A value written again as it stands leaves the file alone: the program records its switches at
// every start, and each rewrite is a flushed file replacement.
TEST_F(RegistryTest, AnUnchangedValueIsNotWrittenAgain)
{
    const QString key = QStringLiteral("Software\\Corvalon\\bob\\ProcessFeatures");
    const auto fileIdentity = [] {
        struct stat st
        {
        };
        return ::stat(hiveFile(Hive::CurrentUser).toLocal8Bit().constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    ASSERT_TRUE(writeInteger(Hive::CurrentUser, key, QStringLiteral("FEATURE_A"), 1));
    ASSERT_TRUE(writeString(Hive::CurrentUser, key, QStringLiteral("Name"), QStringLiteral("5")));
    const ino_t first = fileIdentity();
    ASSERT_NE(first, ino_t(0));

    EXPECT_TRUE(writeInteger(Hive::CurrentUser, key, QStringLiteral("feature_a"), 1));
    EXPECT_TRUE(writeBool(Hive::CurrentUser, key, QStringLiteral("FEATURE_A"), true));
    EXPECT_TRUE(writeString(Hive::CurrentUser, key, QStringLiteral("Name"), QStringLiteral("5")));
    EXPECT_EQ(fileIdentity(), first);

    // A new number, or the same text as another kind, is a change.
    EXPECT_TRUE(writeInteger(Hive::CurrentUser, key, QStringLiteral("FEATURE_A"), 0));
    const ino_t second = fileIdentity();
    EXPECT_NE(second, first);
    EXPECT_TRUE(writeInteger(Hive::CurrentUser, key, QStringLiteral("Name"), 5));
    EXPECT_NE(fileIdentity(), second);
    EXPECT_EQ(readInteger(Hive::CurrentUser, key, QStringLiteral("FEATURE_A")).value(), 0);
    EXPECT_EQ(valueKind(Hive::CurrentUser, key, QStringLiteral("Name")), ValueKind::Integer);

    // Several values in one change: unchanged ones leave the file alone, one new value writes
    // them all.
    const ino_t third = fileIdentity();
    EXPECT_TRUE(writeIntegers(Hive::CurrentUser, key, { { QStringLiteral("feature_a"), 0 }, { QStringLiteral("Name"), 5 } }));
    EXPECT_EQ(fileIdentity(), third);
    EXPECT_TRUE(writeIntegers(Hive::CurrentUser, key,
                              { { QStringLiteral("FEATURE_A"), -1 }, { QStringLiteral("FEATURE_B"), 0 },
                                { QStringLiteral("Name"), 5 } }));
    EXPECT_NE(fileIdentity(), third);
    EXPECT_EQ(readInteger(Hive::CurrentUser, key, QStringLiteral("FEATURE_A")).value(), -1);
    EXPECT_EQ(readInteger(Hive::CurrentUser, key, QStringLiteral("FEATURE_B")).value(), 0);
    EXPECT_EQ(valueNames(Hive::CurrentUser, key), (QStringList { "FEATURE_A", "Name", "FEATURE_B" }));
}

TEST_F(RegistryTest, ADamagedHiveIsSetAsideAndNeverWrittenOver)
{
    const QString key = QStringLiteral("Software\\Corvalon\\many");
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(writeInteger(Hive::CurrentUser, key, QStringLiteral("v%1").arg(i), i));
    const QString file = hiveFile(Hive::CurrentUser);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("x"); // one stray byte
    }
    const QByteArray damaged = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // The write fails and the file, all 100 values in it, is kept aside unchanged.
    EXPECT_FALSE(writeString(Hive::CurrentUser, key, QStringLiteral("new"), QStringLiteral("value")));
    const QDir folder = QFileInfo(file).dir();
    const QStringList aside = folder.entryList({ QStringLiteral("hkcu.json.damaged-*") }, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << folder.entryList().join(QLatin1Char(' ')).toStdString();
    QFile kept(folder.filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    EXPECT_TRUE(rewrittenHiveFile(damaged.chopped(1)).has_value());

    // The next change starts a new hive; the damaged copy stays.
    EXPECT_TRUE(writeString(Hive::CurrentUser, key, QStringLiteral("new"), QStringLiteral("value")));
    EXPECT_EQ(valueNames(Hive::CurrentUser, key), QStringList { "new" });
    EXPECT_TRUE(kept.exists());
}

TEST_F(RegistryTest, AHiveThatCannotBeReadIsLeftAsItIs)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files without read permission";
    ASSERT_TRUE(writeInteger(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("kept"), 1));
    const QString file = hiveFile(Hive::CurrentUser);
    ASSERT_TRUE(QFile::setPermissions(file, QFile::WriteOwner));
    EXPECT_FALSE(writeInteger(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("new"), 2));
    EXPECT_EQ(QFileInfo(file).dir().entryList({ QStringLiteral("hkcu.json*") }, QDir::Files),
              QStringList { "hkcu.json" });
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(valueNames(Hive::CurrentUser, QStringLiteral("A")), QStringList { "kept" });
}

TEST_F(RegistryTest, HiveFileReaderAcceptsOnlyWhatTheWriterWrites)
{
    const QByteArray good = R"({"name":"","keys":[{"name":"A","values":[
        {"name":"s","type":"string","data":"x"},{"name":"n","type":"integer","data":"-7"}],"keys":[]}],"values":[]})";
    const std::optional<QByteArray> written = rewrittenHiveFile(good);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(rewrittenHiveFile(*written), written); // reading what was written changes nothing
    EXPECT_TRUE(rewrittenHiveFile(QByteArray()).has_value()); // an empty file is an empty hive

    const char *damaged[] = {
        "{}x", // bytes after the hive
        "{\"name\":\"\"", // cut short
        "[]", // not an object
        "{\"keys\":{}}", // keys not a list
        "{\"keys\":[1]}",
        "{\"values\":[{\"name\":\"n\",\"type\":\"integer\",\"data\":\"12a\"}]}", // not a number
        "{\"values\":[{\"name\":\"n\",\"type\":\"integer\",\"data\":12}]}", // data not text
        "{\"values\":[{\"name\":\"n\",\"type\":\"binary\",\"data\":\"00\"}]}", // unknown kind
        "{\"values\":[{\"type\":\"string\",\"data\":\"x\"}]}", // value without a name
        "{\"keys\":[{\"name\":\"A\",\"values\":[{\"name\":1,\"type\":\"string\",\"data\":\"x\"}]}]}",
    };
    for (const char *bytes : damaged)
        EXPECT_FALSE(rewrittenHiveFile(QByteArray(bytes)).has_value()) << bytes;
}
