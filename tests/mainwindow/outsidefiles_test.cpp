// The readers of files from outside (pictures) and of the program's own lists that sit in
// folders anything may be put in (the install folder's domain and MIME lists, a picture run's
// address list): a named pipe would hold the reader until some writer came, a link to a device
// be read without end. Each refuses both at once; a reader with a limit refuses a longer file
// unread.
#include "downloads/downloadnames.h"
#include "pictures/harvestworker.h"
#include "platform/picturefile.h"
#include "protection/harmfuldomains.h"
#include "support/testenv.h"

#include <QFile>
#include <QSignalSpy>

#include <sys/stat.h>

#include <functional>

namespace {

class OutsideFilesTest : public TempHomeTest
{
};

// A small valid PNG (24 x 12 pixels).
const QByteArray kPng = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAABgAAAAMCAYAAAB4MH11AAAAH0lEQVR42mPgqjjxn5aYYdQ"
                                               "Ckiz4JSI3GkSjFoxECwButJIh7wOIqQAAAABJRU5ErkJggg==");

} // namespace

TEST_F(OutsideFilesTest, EveryReaderRefusesAPipeAndADeviceAtOnceAndALongerFileThanItsLimit)
{
    struct Reader
    {
        const char *name;
        QString fileName; // the name the reader expects
        qint64 limit; // 0: no limit of its own (the program's own file)
        QByteArray content; // what it reads when the file is a regular one
        // Reads `path`; the reason it gives when nothing was read ("" when it read the file).
        std::function<QString(const QString &path)> read;
    };
    const QString notRegular =
        QStringLiteral("This is not a regular file (a folder, device or pipe cannot be opened).");
    const Reader readers[] = {
        { "picture file", QStringLiteral("picture.png"), kMaxPictureFileBytes, kPng,
          [](const QString &path) {
              const PictureRead read = ReadPicture(path);
              EXPECT_EQ(read.image.isNull(), !read.problem.isEmpty()) << path.toStdString();
              EXPECT_EQ(ReadPictureFile(path).isNull(), !read.problem.isEmpty()) << path.toStdString();
              return read.problem;
          } },
        { "harmful-domain list", QStringLiteral("thedoe.dat"), 0, "bad.example\r\n",
          [](const QString &path) {
              return HarmfulDomains::ListedDomains(path).contains(QStringLiteral("BAD.EXAMPLE")) ? QString()
                                                                                                 : QStringLiteral("-");
          } },
        { "MIME table", QStringLiteral("mimeext.dat"), 0, "audio/x-test\ttst\n",
          [](const QString &path) { return LoadMimeTableFromFile(path) == 1 ? QString() : QStringLiteral("-"); } },
        { "picture run's address list", QStringLiteral("harvestdllist"), 0, "http://127.0.0.1:9/a.png\r\n",
          [this](const QString &path) {
              THarvestJob job;
              job.listFolder = QFileInfo(path).absolutePath() + QLatin1Char('/');
              job.listName = QFileInfo(path).fileName();
              job.targetFolder = tree->path(QStringLiteral("harvested/"));
              TImageDLThrx worker(job);
              QSignalSpy finished(&worker, &TImageDLThrx::Finished);
              worker.Execute();
              // A list that was not read finishes at once; one that was tries its address first.
              if (finished.isEmpty()) {
                  EXPECT_TRUE(finished.wait(10000)) << path.toStdString();
              }
              const bool read = !finished.isEmpty() && finished.at(0).at(0).value<THarvestResult>().listCount == 1;
              return read ? QString() : QStringLiteral("-");
          } },
    };
    int n = 0;
    for (const Reader &r : readers) {
        const QString folder = tree->path(QStringLiteral("case%1/").arg(++n));
        QDir().mkpath(folder);
        const QString path = folder + r.fileName;
        SCOPED_TRACE(r.name);

        // A named pipe in the file's place.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QString why = r.read(path);
        EXPECT_FALSE(why.isEmpty());
        if (r.limit > 0) {
            EXPECT_EQ(why, notRegular);
        }
        QFile::remove(path);

        // A link to a device.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        why = r.read(path);
        EXPECT_FALSE(why.isEmpty());
        if (r.limit > 0) {
            EXPECT_EQ(why, notRegular);
        }
        QFile::remove(path);

        // The file itself is read.
        WriteTestFile(path, r.content);
        EXPECT_EQ(r.read(path), QString());

        // Past the limit (the file's content and then nothing, a sparse file): refused unread.
        if (r.limit > 0) {
            ASSERT_TRUE(QFile::resize(path, r.limit + 1));
            EXPECT_EQ(r.read(path), QStringLiteral("The file is larger than %1 MB.").arg(r.limit >> 20));
        }
    }
}
