// The Media Link Downloader's scan: what a page's text yields, in which order, and what it does
// not take for an address.
#include "downloads/medialinks.h"

#include <gtest/gtest.h>

using namespace MediaLinks;

namespace {
QStringList Urls(const QString &html, const QString &base = QStringLiteral("http://www.example.org/dir/page.html"))
{
    QList<Found> found;
    ScanText(DocumentScanText(html), base, found);
    QStringList out;
    for (const Found &f : found)
        out << f.ext + QLatin1Char(' ') + f.url;
    return out;
}
} // namespace

TEST(MediaLinks, ScannerCases)
{
    const QString base = QStringLiteral("http://www.example.org/dir/page.html");
    struct Case
    {
        const char *html;
        QStringList expected;
    } cases[] = {
        // Root-relative and relative addresses resolve against the page's base.
        { "<a href=\"/media/clip.flv\">x</a>", { "FLV http://www.example.org/media/clip.flv" } },
        { "<a href='../up/a.avi'>", { "AVI http://www.example.org/up/a.avi" } },
        // "&amp;" is decoded first and the query runs up to the closing quote.
        { "<embed src=\"song.mp3?id=7&amp;x=1\">", { "MP3 http://www.example.org/dir/song.mp3?id=7&x=1" } },
        // An unquoted address in running text, with its host as written; https is kept.
        { "see http://Host.Example/a/b.mp3 now", { "MP3 http://Host.Example/a/b.mp3" } },
        { "see https://host.example/b.mp3 now", { "MP3 https://host.example/b.mp3" } },
        { "<a href=\"https://host.example/c.pdf\">", { "PDF https://host.example/c.pdf" } },
        // Not a file extension: followed by a letter, "/" and so on.
        { "'movie.mp4x' 'file.mp3/' 'a.pdf_' 'b.zip.gz'", {} },
        // Twice the same address: once; with and without a query: twice.
        { "'a.mp3' \"a.mp3\" 'a.mp3?x=1'",
          { "MP3 http://www.example.org/dir/a.mp3", "MP3 http://www.example.org/dir/a.mp3?x=1" } },
        // A PDF before an MP3 in the text still lists the MP3 first (audio is searched first).
        { "'d.pdf' 'e.mp3'", { "MP3 http://www.example.org/dir/e.mp3", "PDF http://www.example.org/dir/d.pdf" } },
        // Only a blank before the name: no address.
        { "play clip.mp3 now", {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Urls(QString::fromUtf8(c.html), base), c.expected) << c.html;
}

TEST(MediaLinks, LimitsAndKinds)
{
    // An extension that occurs 250 times yields at most 200 addresses.
    QString many;
    for (int i = 0; i < 250; ++i)
        many += QStringLiteral("'f%1.mp3' ").arg(i);
    EXPECT_EQ(Urls(many).size(), 200);
    // Only the first 250,000 characters of a document are scanned.
    const QString late = QString(260000, QLatin1Char(' ')) + QStringLiteral("'late.mp3'");
    EXPECT_TRUE(Urls(late).isEmpty());
    const QString early = QString(240000, QLatin1Char(' ')) + QStringLiteral("'early.mp3'");
    EXPECT_EQ(Urls(early).size(), 1);
    // Switches and progress.
    QList<Found> found;
    QStringList progress;
    Switches audioOnly { false, true, false };
    ScanText(QStringLiteral("'a.flv' 'b.mp3' 'c.pdf'"), QStringLiteral("http://h.example/"), found, audioOnly,
             [&](const QString &ext) { progress << ext; });
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].ext, QStringLiteral("MP3"));
    EXPECT_EQ(progress.size(), 29);
    EXPECT_EQ(progress.first(), QStringLiteral(".FLV"));
    EXPECT_EQ(KindText(QStringLiteral("mp3")), QStringLiteral("Audio, Mpeg Layer 3"));
    EXPECT_EQ(KindText(QStringLiteral("XML")), QStringLiteral("Document, XML"));
    EXPECT_EQ(KindText(QStringLiteral("EXE")), QString());
    EXPECT_EQ(ReplaceAmpEntities(QStringLiteral("a&amp;amp;b")), QStringLiteral("a&b"));
    // The text is trimmed once anything was replaced, and only then.
    EXPECT_EQ(ReplaceAmpEntities(QStringLiteral(" &amp;amp;x &amp; ")), QStringLiteral("&x &"));
    EXPECT_EQ(ReplaceAmpEntities(QStringLiteral(" a&b ")), QStringLiteral(" a&b "));
    EXPECT_EQ(ReplaceAmpEntities(QStringLiteral("&&amp;amp;amp;;")), QStringLiteral("&&;"));
}

// The scan's one walk over the text finds what the search of the whole text for one extension
// after the other finds, in the same order, with the same limits and progress: random texts of
// extensions, address parts and delimiters, every switch setting.
TEST(MediaLinks, TheOneWalkListsWhatTheSearchByExtensionLists)
{
    const QStringList parts = { ".mp3", ".MPEG", ".mpe", ".mpg", ".mp4", ".qt", ".rm", ".ram", ".pdf", ".doc",
                                "x", "/", "'", "\"", "=", "?", "?a=1", " ", "http://h.example/", "https://",
                                "..", "5", "_", "&", "ß", ":" };
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    const QString base = QStringLiteral("http://www.example.org/dir/page.html");
    for (int round = 0; round < 400; ++round) {
        QString text = QStringLiteral(" ");
        const int length = 1 + int(next() % 200);
        for (int i = 0; i < length; ++i)
            text += parts[int(next() % parts.size())];
        // Past the per-extension limit now and then.
        if (round % 50 == 0)
            for (int i = 0; i < 230; ++i)
                text += QStringLiteral(" 'f%1.mp3'").arg(i % 210);
        const quint32 bits = next();
        Switches switches;
        switches.video = bits & 1;
        switches.audio = bits & 2;
        switches.documents = bits & 4;
        QList<Found> walked { { QStringLiteral("MP3"), base, base } }, searched = walked;
        QStringList walkedProgress, searchedProgress;
        ScanText(text, base, walked, switches, [&](const QString &e) { walkedProgress << e; });
        ScanTextByExtension(text, base, searched, switches, [&](const QString &e) { searchedProgress << e; });
        ASSERT_EQ(walked, searched) << text.toStdString();
        ASSERT_EQ(walkedProgress, searchedProgress);
    }
}

// "&amp;" becomes "&" again and again, and the text is trimmed once anything was replaced; a
// page's worth of them takes no longer than any page (one at a time from the start, half a
// million of them took minutes, the 50,000 a page's first 250,000 characters hold, seconds).
TEST(MediaLinks, AmpEntitiesAreReplacedOverAndOverInOnePass)
{
    const struct
    {
        QString text;
        QString replaced;
    } cases[] = {
        { QStringLiteral("a&amp;b"), QStringLiteral("a&b") },
        { QStringLiteral("a&amp;amp;amp;b &amp;&amp;"), QStringLiteral("a&b &&") },
        { QStringLiteral("&&amp;amp;;amp;"), QStringLiteral("&&;amp;") },
        { QStringLiteral("  x &amp;  "), QStringLiteral("x &") },
        { QStringLiteral("  no entity &am p; "), QStringLiteral("  no entity &am p; ") },
        { QStringLiteral("&AMP; &amp"), QStringLiteral("&AMP; &amp") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReplaceAmpEntities(c.text), c.replaced) << c.text.toStdString();

    QString many;
    for (int i = 0; i < 500000; ++i)
        many += QStringLiteral("&amp;");
    EXPECT_EQ(ReplaceAmpEntities(many), QString(500000, QLatin1Char('&')));
    QString nested = QStringLiteral("&");
    for (int i = 0; i < 500000; ++i)
        nested += QStringLiteral("amp;");
    EXPECT_EQ(ReplaceAmpEntities(nested), QStringLiteral("&"));
}
