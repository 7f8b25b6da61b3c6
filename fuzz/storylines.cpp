// The newsfeed reader's stored stories: the story archives (newsread.dt, newssave.dt,
// newsdele.dt), the story list and the batch thread's result file, read line by line, and what
// the reader does with their lines (classifying a fresh story against them, finding a row's line,
// pruning old lines, filtering); the feed lines and their feeds.ini section names; the short
// escapes of the feed dialog's address.
//
// Input: a flag byte (bit 0: only unread stories pass the filter), then a file's bytes, read as
// the archives are read (UTF-8, cut at CR LF, CR or LF, empty lines dropped).
// Invariants: a story line written of any line read holds eight fields and reads back as the
// same story; a result line that reads writes back as itself; classifying answers one of its
// classes and removes at most one line of the story list; pruning removes only lines dated
// before the cutoff and a second prune removes nothing; a feed line splits into the name and
// address it was composed of and its section name gives it back; the short escapes are all
// decoded.

#include "fuzzsupport.h"

#include "news/newsrules.h"

#include <QRegularExpression>

using namespace NewsRules;

namespace {

void checkStoryLineOf(const TStory &story)
{
    const QString line = StoryLine(story);
    FUZZ_CHECK(line.count(kStorySep) == 8);
    const TStory back = ParseStoryLine(line);
    FUZZ_CHECK(StoryLine(back) == line);
    FUZZ_CHECK(back.pubDate == ParseFullDate(back.fullDate));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::Flagged f = Fuzz::flagged(Fuzz::bytes(data, size));
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = Fuzz::text(f.rest).split(lineBreak);
    lines.removeAll(QString());
    lines = lines.mid(0, 64);

    const QDateTime now(QDate(2026, 12, 1), QTime(9, 15, 30));
    for (const QString &line : std::as_const(lines)) {
        const TStory story = ParseStoryLine(line);
        checkStoryLineOf(story);
        FUZZ_CHECK(ParseStoryLine(StoryLine(story)).link == story.link.trimmed());
        StatusPicture(story.status);
        StoryPassesFilter(story, line.left(4), f.flag(0));
        IsOpenableStoryLink(story.link);
        ReplaceNewsBRsWithCRsAndNixBoldsFunc(story.description);
        ReplaceNewsTitleBRsWithSpacesAndNixBoldsFunc(story.headline);

        QString feedLine;
        TStory result;
        if (ParseResultLine(line, &feedLine, &result)) {
            FUZZ_CHECK(result.status == QLatin1String("Unread"));
            const QString written = ResultLine(feedLine, result);
            QString againFeed;
            TStory again;
            FUZZ_CHECK(ParseResultLine(written, &againFeed, &again));
            FUZZ_CHECK(againFeed == feedLine);
            FUZZ_CHECK(ResultLine(againFeed, again) == written);
            checkStoryLineOf(result);
        }

        // Classifying a story against lists made of the file's lines.
        QStringList storyList = lines;
        TStory fresh = story;
        const int answer = ClassifyStory(fresh, storyList, lines, lines, lines);
        FUZZ_CHECK(answer == kClassNew || answer == kClassRead || (answer >= 4 && answer <= 6) ||
                   answer == kClassListed || answer == kClassCleared);
        FUZZ_CHECK(storyList.size() == lines.size() || storyList.size() == lines.size() - 1);
        if (answer == kClassListed)
            FUZZ_CHECK(storyList.size() == lines.size());
        const int row = FindStoryLine(lines, story);
        FUZZ_CHECK(row >= -1 && row < lines.size());

        // The feed line of a line's first two fields, and its section.
        const QString name = story.link;
        const QString url = story.status;
        const QString composed = ComposeFeedLine(name, url);
        if (!url.contains(QString(kFeedLineGap, QLatin1Char(' ')))) {
            const TFeedLineParts parts = SplitFeedLine(composed);
            FUZZ_CHECK(parts.name == name.trimmed());
            FUZZ_CHECK(parts.url == url.trimmed());
        }
        FUZZ_CHECK(FeedLineFromSection(FeedSectionName(line)) == line);
        OlderFeedSectionName(line);

        // The short escapes are all decoded, and decoding never lengthens.
        const QString decoded = DecodeUrlShortEscapes(line);
        FUZZ_CHECK(decoded.size() <= line.size());
        for (const char *escape :
             { "%20", "%23", "%25", "%26", "%2B", "%2E", "%2F", "%3A", "%3B", "%3D", "%3F", "%7E" })
            FUZZ_CHECK(!decoded.contains(QLatin1String(escape), Qt::CaseInsensitive));
    }

    // Pruning the archive: only dated lines before the cutoff go, all of them at once.
    const QDateTime cutoff = now.addDays(-7);
    QStringList pruned = lines;
    const bool removed = PruneArchiveLines(pruned, cutoff);
    FUZZ_CHECK(removed == (pruned.size() != lines.size()));
    qsizetype at = 0;
    for (const QString &line : std::as_const(lines)) {
        const QDateTime d = ParseStoryLine(line).pubDate;
        const bool old = d.isValid() && d < cutoff;
        if (!old) {
            FUZZ_CHECK(at < pruned.size() && pruned.at(at) == line);
            ++at;
        }
    }
    FUZZ_CHECK(at == pruned.size());
    FUZZ_CHECK(!PruneArchiveLines(pruned, cutoff));

    QStringList history = lines.mid(0, 8);
    const qsizetype before = history.size();
    const QString entry = lines.isEmpty() ? QString() : lines.last();
    const bool added = AddToFilterHistory(history, entry);
    FUZZ_CHECK(history.size() == before + (added ? 1 : 0));
    if (added)
        FUZZ_CHECK(history.first() == entry);
    return 0;
}
