// Times the newsfeed reader's work on a large feed: the item scan of a 1,000-item RSS 2.0 file
// and the classification of its stories against a story list and archives of 10,000 lines, then
// counts the same file's items with xmllint when it is installed.
#include "foundation/texthelpers.h"
#include "news/newsrules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

using namespace NewsRules;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xml"));
    // Each item carries an entity in its title and markup inside CDATA, so the scan has both to
    // deal with and not plain text alone.
    QByteArray doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>Bench</title>\n";
    for (int i = 1; i <= 1000; ++i)
        doc += "<item><title>Story " + QByteArray::number(i) + " &amp; more</title><link>http://bench.example/" +
            QByteArray::number(i) + "</link><description><![CDATA[<p>Body of story " + QByteArray::number(i) +
            " with <b>some</b> words.</p>]]></description><pubDate>Tue, 15 Dec 2026 10:00:00 GMT</pubDate></item>\n";
    doc += "</channel></rss>\n";
    QFile file(path);
    // A short write counts as a failure, since xmllint would then count another document than the
    // one scanned below.
    if (!file.open(QIODevice::WriteOnly) || file.write(doc) != doc.size())
        return 1;
    // Closing flushes the buffered bytes to the disk, where xmllint reads them later.
    file.close();

    const QDateTime now = QDateTime::currentDateTime();
    auto entities = [](const QString &t) { return ReplaceHTMLFormattedCharsFunc(t, QString()); };
    QElapsedTimer t;
    t.start();
    // The bytes come from memory, so the time covers decoding and scanning but no disk access.
    const TFeedScan scan = ScanFeedDocument(DecodeFeedBytes(doc), QStringLiteral("bench.example"), now, entities);
    const qint64 scanMs = t.elapsed();

    QStringList archive;
    // Every third line is read (0, 3, 6 and so on) and the dates run from today back to 19 days
    // ago, then start again.
    for (int i = 0; i < 10000; ++i) {
        TStory s;
        s.link = QStringLiteral("http://old.example/%1").arg(i);
        s.status = i % 3 == 0 ? QStringLiteral("Read") : QStringLiteral("Unread");
        s.headline = QStringLiteral("Old story %1").arg(i);
        s.description = QStringLiteral("An older story number %1 from the archive").arg(i);
        s.fullDate = FullDateText(now.addDays(-(i % 20)));
        archive << StoryLine(s);
    }
    // The copy shares its data with the archive until the first append below; from then on the
    // archive stays at 10,000 lines while the list grows.
    QStringList storyList = archive;
    t.restart();
    int fresh = 0;
    // Taken by value, so the scanned items stay as they were whatever happens to the story here.
    for (TStory story : scan.items) {
        const int answer = ClassifyStory(story, storyList, archive, archive, archive);
        // A story that is neither listed nor cleared joins the list at once, so later stories are
        // compared with a longer one: up to 11,000 lines if all 1,000 are new.
        if (answer != kClassListed && answer != kClassCleared) {
            storyList << StoryLine(story);
            ++fresh;
        }
    }
    const qint64 mergeMs = t.elapsed();
    out << "items scanned: " << scan.items.size() << " in " << scanMs << " ms\n";
    out << "classified and merged into 10000 lines: " << fresh << " new in " << mergeMs << " ms\n";

    QProcess xmllint;
    t.restart();
    xmllint.start(QStringLiteral("xmllint"), { QStringLiteral("--xpath"), QStringLiteral("count(//item)"), path });
    // The wait fails when xmllint cannot be started or takes over 30 seconds. The time printed
    // includes starting the process and reading the file.
    if (xmllint.waitForFinished(30000) && xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0)
        out << "xmllint count(//item): " << xmllint.readAllStandardOutput().trimmed() << " in " << t.elapsed()
            << " ms\n";
    else
        out << "xmllint: not available\n";
    return 0;
}
