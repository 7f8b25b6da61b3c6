/*
 * Checks the helpers that clean and split file names, test whether a file can be read, hand out
 * temporary names and show file and folder dialogs. The name tests are tables of inputs with exact
 * results; the others work in a file tree reached through tree->path. Locking is tested against a
 * real second process that a shell holder keeps alive for the length of a scope. Dialogs run
 * through ModalSeam: a test pushes an answer before the call and reads the recorded request
 * afterwards, and a call that finds no answer left counts as cancelled.
 */
#include "foundation/filehelpers.h"
#include "platform/modalseam.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

namespace {

// A file that cannot be opened gives "<missing>", so a deleted file can be told from an emptied
// one, which gives an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Another process that holds `path` open (for writing or only for reading) until it is killed.
class FileHolder
{
public:
    FileHolder(const QString &path, bool forWriting)
    {
        // Append mode opens for writing without cutting the contents. The path travels as $1, with
        // holder as $0, so the shell never parses blanks or quotes in it.
        const QString redirect = forWriting ? QStringLiteral("exec 3>>\"$1\"") : QStringLiteral("exec 3<\"$1\"");
        // The redirection comes before the echo, so any output proves that descriptor 3 is already
        // open. exec then puts sleep in the shell's place under the same process id, and a later
        // kill hits the process that holds the descriptor.
        m_process.start(QStringLiteral("/bin/sh"),
                        { QStringLiteral("-c"), redirect + QStringLiteral("; echo ready; exec sleep 60"),
                          QStringLiteral("holder"), path });
        // Stays false if the start or the first output takes longer than five seconds, so a test
        // has to assert ready() before it judges the lock.
        m_ready = m_process.waitForStarted(5000) && m_process.waitForReadyRead(5000);
    }
    ~FileHolder()
    {
        // kill() returns at once; only the wait makes sure the descriptor is closed when the scope
        // ends, which a check right after that scope relies on.
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool ready() const { return m_ready; }

private:
    QProcess m_process;
    bool m_ready = false;
};

} // namespace

TEST(FileHelpersTest, SafeFileNames)
{
    // With keepSlashes set, slashes and question marks stay but the colon still goes. Names of
    // nothing but blanks or dots become (temporary), except that ".." survives when slashes are
    // kept. Blanks around real text are not trimmed.
    const struct
    {
        bool keepSlashes;
        QString in;
        QString out;
    } cases[] = {
        { false, "What? Now: Yes/No", "What Now YesNo" },
        { true, "What? Now: Yes/No", "What? Now Yes/No" },
        { false, "a\\b|c*d<e>f\"g;h", "abcdefgh" },
        { false, "???", "(temporary)" },
        { false, " : ; ", "(temporary)" },
        { false, "  keeps blanks  ", "  keeps blanks  " },
        { false, "..", "(temporary)" },
        { false, ".", "(temporary)" },
        { true, "..", ".." },
        { false, QStringLiteral("x") + QChar(0) + QStringLiteral("y"), "xy" },
        // a long name loses only the blanks at the seam before its last 30 characters
        { false, QString(45, 'x') + "   " + QString(30, 'y'), QString(45, 'x') + QString(30, 'y') },
        { false, QString(40, 'x') + "   " + QString(27, 'y'), QString(40, 'x') + "   " + QString(27, 'y') },
    };
    // The 78-character name (45 + 3 + 30) comes out with 75, because its blanks sit just before
    // the last 30. In the 70-character name the last 30 are the three blanks and 27 y, so the
    // blanks lie behind the seam and stay.
    for (const auto &c : cases)
        EXPECT_EQ(CleanIllegalFilenameCharsExceptSlashesAndQMarksIfTRUE(c.keepSlashes, c.in), c.out)
            << qPrintable(c.in) << " keep " << c.keepSlashes;
}

TEST(FileHelpersTest, NamesAndExtensions)
{
    const struct
    {
        const char *name;
        const char *ext;
        // Counts the dot as well: jpeg gives 4 + 1 = 5 and "file." gives 1, while 0 means no
        // extension was accepted, as for the eleven letters of verylongext.
        int length;
        const char *rest;
    } cases[] = {
        { "photo.jpeg", "jpeg", 5, "photo" }, { "archive.tar.gz", "gz", 3, "archive.tar" },
        { "README", "", 0, "README" },        { "a.b.verylongext", "", 0, "a.b.verylongext" },
        { "x.gz.tar.gz", "gz", 3, "x" }, // cut at the first occurrence of the extension
        { "file.", "", 1, "file" },
    };
    for (const auto &c : cases) {
        // Start values that no case expects, so an output the helper forgets to set shows up,
        // above all where the result is empty or 0.
        QString ext = QStringLiteral("old");
        int length = -1;
        QString rest;
        GetFilenameWithoutExt(QLatin1String(c.name), ext, length, rest);
        EXPECT_EQ(ext, QLatin1String(c.ext)) << c.name;
        EXPECT_EQ(length, c.length) << c.name;
        EXPECT_EQ(rest, QLatin1String(c.rest)) << c.name;
    }
    EXPECT_EQ(GetFilenameFromPathFunc(QStringLiteral("/a/b/c.txt")), QStringLiteral("c.txt"));
    EXPECT_EQ(GetFilenameFromPathFunc(QStringLiteral("c.txt")), QStringLiteral("c.txt"));
    EXPECT_EQ(GetFilenameFromPathFunc(QStringLiteral("/a/b/")), QString());
    EXPECT_EQ(GetFilenameFromPathFunc(QString()), QString());
}

class FileHelpersFileTest : public TempHomeTest
{
};

TEST_F(FileHelpersFileTest, ReadableTestSeesWritersOfOtherProcesses)
{
    const QString file = tree->path(QStringLiteral("thb/page.jpg"));
    EXPECT_FALSE(FileExistsAndIsUnlocked(file));
    EXPECT_FALSE(FileExistsAndIsUnlocked(tree->path(QStringLiteral("home"))));
    WriteTestFile(file, "picture");
    EXPECT_TRUE(FileExistsAndIsUnlocked(file));
    {
        // Another process that only reads does not count as a lock; one that has the file open for
        // writing does.
        FileHolder reader(file, false);
        ASSERT_TRUE(reader.ready());
        EXPECT_TRUE(FileExistsAndIsUnlocked(file));
    }
    {
        FileHolder writer(file, true);
        ASSERT_TRUE(writer.ready());
        EXPECT_FALSE(FileExistsAndIsUnlocked(file));
    }
    EXPECT_TRUE(FileExistsAndIsUnlocked(file));
}

TEST_F(FileHelpersFileTest, TemporaryNamesAreUniqueAndNeverDeleteOthersFiles)
{
    const QString temp = tree->path(QStringLiteral("data/kvdat/temp/"));
    // The counter lives as long as the process and earlier calls may have raised it, so the names
    // are computed from its present value. If it stands at 7, files 8 and 9 are taken and the
    // helper has to answer with 10 and then 11.
    const int before = iTempFileCounter;
    // files of another process under the next two numbers
    const QString busy1 = temp + QStringLiteral("cvntemp[%1].tmp").arg(before + 1);
    const QString busy2 = temp + QStringLiteral("cvntemp[%1].tmp").arg(before + 2);
    WriteTestFile(busy1, "in use");
    WriteTestFile(busy2, "in use too");

    const QString first = GetATemporaryFilenameWithThisExtension(QStringLiteral("tmp"), temp);
    const QString second = GetATemporaryFilenameWithThisExtension(QStringLiteral("tmp"), temp);
    EXPECT_EQ(first, temp + QStringLiteral("cvntemp[%1].tmp").arg(before + 3));
    EXPECT_EQ(second, temp + QStringLiteral("cvntemp[%1].tmp").arg(before + 4)); // the first was never written
    EXPECT_EQ(fileBytes(busy1), QByteArray("in use"));
    EXPECT_EQ(fileBytes(busy2), QByteArray("in use too"));
    EXPECT_TRUE(QFileInfo::exists(first)); // reserved, empty, for the caller to write
    EXPECT_EQ(QFileInfo(first).size(), 0);

    // a folder that cannot be made gives no name
    WriteTestFile(tree->path(QStringLiteral("blocked")), "a file where the folder should be");
    // The parent of t is a plain file, so the folder cannot be created. The caller has to check
    // for an empty name, which an empty folder argument gives too.
    EXPECT_EQ(GetATemporaryFilenameWithThisExtension(QStringLiteral("tmp"), tree->path(QStringLiteral("blocked/t/"))),
              QString());
    EXPECT_EQ(GetATemporaryFilenameWithThisExtension(QStringLiteral("tmp"), QString()), QString());
}

TEST_F(FileHelpersFileTest, OpenAndSaveDialogsThroughTheSeam)
{
    ScriptedDialogs scripted;
    const QString folder = tree->path(QStringLiteral("docs"));
    ModalAnswer chosen;
    chosen.text = folder + QStringLiteral("/report.txt");
    ModalSeam::pushAnswer(chosen);
    QString name = QStringLiteral("My Page");
    // The filter text holds pairs of label and patterns split by pipes, and each pair becomes one
    // option, with semicolons turned into blanks. The last argument chooses between saving (false)
    // and opening (true).
    EXPECT_TRUE(OpenSaveFileDialog(nullptr, QStringLiteral("txt"), QStringLiteral("Text|*.txt|Pictures|*.jpg;*.png"),
                                   folder, QStringLiteral("Corvalon - Save"), name, false));
    EXPECT_EQ(name, chosen.text);
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    const ModalRequest save = ModalSeam::shown().at(0);
    EXPECT_EQ(save.kind, QStringLiteral("saveFile"));
    EXPECT_EQ(save.title, QStringLiteral("Corvalon - Save"));
    EXPECT_EQ(save.initial, folder + QStringLiteral("/My Page"));
    EXPECT_EQ(save.options, (QStringList { "Text (*.txt)", "Pictures (*.jpg *.png)" }));
    EXPECT_EQ(save.extra.value(QStringLiteral("defaultSuffix")).toString(), QStringLiteral("txt"));

    // cancelled: FALSE and the name stays
    QString kept = QStringLiteral("/somewhere/else.cwp");
    // The only pushed answer was used up by the save dialog, so this call is cancelled.
    EXPECT_FALSE(OpenSaveFileDialog(nullptr, {}, QStringLiteral("Documents|*.cwp"), folder, {}, kept, true));
    EXPECT_EQ(kept, QStringLiteral("/somewhere/else.cwp"));
    ASSERT_EQ(ModalSeam::shown().size(), 2);
    EXPECT_EQ(ModalSeam::shown().at(1).kind, QStringLiteral("openFile"));
    EXPECT_EQ(ModalSeam::shown().at(1).initial, kept); // a name with a folder of its own
}

TEST_F(FileHelpersFileTest, FolderDialogIsBracketedAsModal)
{
    ScriptedDialogs scripted;
    // Collects the flags in call order: false before the dialog makes the program modal, true
    // after it ends that state.
    QList<bool> bracket;
    const auto modelessFlag = [&bracket](bool modeless) { bracket << modeless; };
    ModalAnswer chosen;
    chosen.text = tree->path(QStringLiteral("pictures"));
    ModalSeam::pushAnswer(chosen);
    EXPECT_EQ(ShowBrowseFolderDialogReturnBlankIfNoValid(QStringLiteral("Pick a folder"), 0x41, nullptr, modelessFlag),
              chosen.text);
    EXPECT_EQ(bracket, (QList<bool> { false, true }));
    EXPECT_EQ(ModalSeam::shown().at(0).kind, QStringLiteral("folder"));
    EXPECT_EQ(ShowBrowseFolderDialogReturnBlankIfNoValid(QStringLiteral("Pick a folder"), 0x41, nullptr, modelessFlag),
              QString());
    // The cancelled call also adds its false and true, so the program is not left modal when
    // nothing is chosen.
    EXPECT_EQ(bracket.size(), 4);
    // a failing bracket does not stop the dialog
    EXPECT_EQ(ShowBrowseFolderDialogReturnBlankIfNoValid({}, 0, nullptr,
                                                         [](bool) { throw std::runtime_error("no cleanup helper"); }),
              QString());
}
