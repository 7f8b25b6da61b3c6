// A fetched feed document as the newsfeed reader takes it: the decoding its XML declaration
// names and the scan of its items into stories (the fetch by hand and the batch thread run the
// same two steps on what a server sent).
//
// Input: a flag byte (bit 0: the feed's host is unknown; bit 1: the interface font keeps curly
// quotes), then the document's bytes.
// Invariants: a document without an XML declaration decodes as UTF-8; the scan keeps to its pass
// limit; every story has a link and a date, its publisher is the channel and its source the
// host, and it is dated by its own date or the fetch's time; no story field holds a line break
// or the field separator, so the story line and the batch's result line written of it read back
// as the same story, for the feed it came from.

#include "fuzzsupport.h"

#include "foundation/texthelpers.h"
#include "news/newsrules.h"

#include <QRegularExpression>

using namespace NewsRules;

namespace {

bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::Flagged f = Fuzz::flagged(Fuzz::bytes(data, size));
    const QString domain = f.flag(0) ? QStringLiteral("(host read error)") : QStringLiteral("www.example.com");
    const QString font = f.flag(1) ? QStringLiteral("Tahoma") : QStringLiteral("Segoe UI");

    const QString text = DecodeFeedBytes(f.rest);
    static const QRegularExpression declaration(QStringLiteral("^\\s*<\\?xml"));
    if (!declaration.match(QString::fromLatin1(f.rest.left(200))).hasMatch())
        FUZZ_CHECK(text == QString::fromUtf8(f.rest));

    const QDateTime now(QDate(2026, 12, 1), QTime(9, 15, 30));
    const TFeedScan scan = ScanFeedDocument(
        text, domain, now, [&font](const QString &t) { return ReplaceHTMLFormattedCharsFunc(t, font); });
    FUZZ_CHECK(!scan.channel.isEmpty());
    FUZZ_CHECK(scan.items.size() <= size_t(kMaxScanPasses));

    const QString feedLine =
        ComposeFeedLine(QStringLiteral("Example news"), QStringLiteral("https://www.example.com/feed"));
    for (const TStory &story : scan.items) {
        // (A title or description of markup alone, "<b></b>", is left empty.)
        FUZZ_CHECK(!story.link.isEmpty());
        FUZZ_CHECK(story.publisher == scan.channel);
        FUZZ_CHECK(story.source == domain);
        FUZZ_CHECK(story.status == QLatin1String("Unread"));
        FUZZ_CHECK(story.pubDate.isValid());
        FUZZ_CHECK(story.fullDate == FullDateText(story.pubDate));
        if (story.headline.endsWith(kNoPubDate))
            FUZZ_CHECK(story.pubDate == now);

        const QString fields[] = { story.link,        story.status,    story.displayDate, story.headline,
                                   story.description, story.publisher, story.source,      story.fullDate };
        for (const QString &field : fields) {
            FUZZ_CHECK(!holdsLineBreak(field));
            FUZZ_CHECK(!field.contains(kStorySep));
        }

        // The story line (the story list and the archives) reads back as the story.
        const QString line = StoryLine(story);
        const TStory back = ParseStoryLine(line);
        FUZZ_CHECK(back.link == story.link.trimmed());
        FUZZ_CHECK(back.status == story.status);
        FUZZ_CHECK(back.displayDate == story.displayDate);
        FUZZ_CHECK(back.headline == story.headline.trimmed());
        FUZZ_CHECK(back.description == story.description.trimmed());
        FUZZ_CHECK(back.publisher == story.publisher.trimmed());
        FUZZ_CHECK(back.source == story.source.trimmed());
        FUZZ_CHECK(back.fullDate == story.fullDate.trimmed());
        FUZZ_CHECK(StoryLine(back) == line);

        // The batch's result line reads back for the feed it was fetched for.
        QString resultFeed;
        TStory result;
        FUZZ_CHECK(ParseResultLine(ResultLine(feedLine, story), &resultFeed, &result));
        FUZZ_CHECK(resultFeed == feedLine);
        FUZZ_CHECK(StoryLine(result) == line);
    }
    return 0;
}
