// A dictionary generated from a hand-written WordNet fixture, looked up end to end; damaged
// copies of it end in errors, never in a crash.
#include "wwgenerator.h"

#include "wordprocessor/wwengine/wwdata.h"
#include "wordprocessor/wwengine/wwerrors.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>

namespace {

// Generates one small dictionary file for the whole suite and runs real look-ups on it through
// TWWDatabase. The file and a copy of its bytes in memory are static and shared, so tests must not
// change them; the damage tests alter copies and write those to another file in the same temporary
// folder. Each test makes its own TWWDatabase, so cache, loaded index and selected sense start
// fresh. Heads and Words flatten results into short strings for comparison.
class WWDatabase : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // This runs once before the first test, since generating the dictionary for each test
        // would be repeated work. Bytes is read after the generator has finished and holds the
        // complete file.
        Dir = new QTemporaryDir;
        File = Dir->filePath("Glsm.gm3").toStdString();
        BuildDictionaryFromWordNet(CORVALON_WORDNET_FIXTURE, File);
        std::ifstream in(File, std::ios::binary);
        Bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Deleting the QTemporaryDir also removes the folder with the dictionary and the files the
    // tests wrote there.
    static void TearDownTestSuite() { delete Dir; }

    // Lists the senses in look-up order as section letter and head word, such as "n:stop v:stop",
    // so one comparison covers which senses were found and their order.
    static std::string Heads(TWWDatabase &db)
    {
        std::string s;
        for (const auto &sense : db.Lookup.Senses)
            s += (s.empty() ? "" : " ") + std::string(1, kSectionLetters[sense->Section]) + ":" + sense->HeadWord;
        return s;
    }
    static std::string Words(const TFlaggedList &list)
    {
        std::string s;
        for (const auto &w : list)
            s += (s.empty() ? "" : ",") + w.Word;
        return s;
    }
    std::string Write(const std::string &bytes)
    {
        const std::string path = Dir->filePath("damaged.gm3").toStdString();
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the path is returned. Each call overwrites the same file.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static inline QTemporaryDir *Dir = nullptr;
    static inline std::string File, Bytes;
};

} // namespace

TEST_F(WWDatabase, InflectedAndPlainWordsFindTheirSenses)
{
    TWWDatabase db;
    db.SetFileName(File);
    const struct
    {
        const char *word, *heads;
    } cases[] = {
        { "children", "n:child" },
        { "stopped", "v:stop" },
        { "stop", "n:stop v:stop" },
        { "geese", "n:goose" },
        { "cats", "n:cat" },
        { "dog's", "n:dog" },
        { "happier", "a:happy" },
        { "walked", "v:walk" },
        { "making", "v:make" },
        { "went", "v:go" },
        { "paris", "n:paris n:Paris" },
        { "Paris", "n:Paris n:paris" },
        { "nonsense", "" },
    };
    for (const auto &c : cases) {
        // Most rows reach their base form through the morphology. For "paris" and "Paris" both
        // entries are found, and the spelling typed comes first. An unknown word gives no senses
        // and does not throw.
        db.LookUpWord(c.word);
        EXPECT_EQ(Heads(db), c.heads) << c.word;
    }

    db.LookUpWord("children");
    const TSynset &child = *db.Lookup.Senses.at(0);
    EXPECT_EQ(child.Gloss, "a young person of either sex");
    ASSERT_EQ(child.Examples.size(), 2u);
    // The ^ stays in the example as stored; the look-up does not put the word in its place.
    EXPECT_EQ(child.Examples[1], "a ^ of six");
    // The synonyms take the looked-up word's inflection.
    EXPECT_EQ(Words(db.Lookup.Synonyms), "kids");
    EXPECT_EQ(Words(db.Lookup.RelatedWordsOfType(6)), "juveniles");
    // The plural is formed by the regular rule here: the irregular "children" is not carried over
    // to the compound.
    EXPECT_EQ(Words(db.Lookup.RelatedWordsOfType(7)), "schoolchilds");
    // One bit per relation type, so types 6 and 7 give 64 + 128.
    EXPECT_EQ(db.Lookup.AvailableRelations, (1 << 6) | (1 << 7));

    db.LookUpWord("stop");
    EXPECT_EQ(Words(db.Lookup.Synonyms), "halt");
    EXPECT_EQ(Words(db.Lookup.RelatedWordsOfType(0)), "go"); // antonym of the verb's first word
    // Both synsets are on show: neither is listed as the other's derived word.
    EXPECT_EQ(Words(db.Lookup.RelatedWordsOfType(3)), "");
    // Sense 0 is the noun. With it alone selected, the verb is no longer on show and appears as a
    // derived word, and the verb's synonym "halt" goes. Passing -1 selects all senses again.
    db.Lookup.SelectSense(0);
    EXPECT_EQ(Words(db.Lookup.Synonyms), "");
    EXPECT_EQ(Words(db.Lookup.RelatedWordsOfType(3)), "stop");
    db.Lookup.SelectSense(-1);
    EXPECT_EQ(Words(db.Lookup.Synonyms), "halt");

    db.LookUpWord("glad");
    EXPECT_EQ(Words(db.Lookup.RelatedWordsOfType(11)), "happy");
}

TEST_F(WWDatabase, NearbyWordsSurroundTheWordInAlphabeticalOrder)
{
    TWWDatabase db;
    db.SetFileName(File);
    // The empty look-up loads the index without searching for a word, so db.Index can be used
    // directly afterwards.
    db.LookUpWord("");
    TFlaggedList list;
    // 500 is more than the fixture holds on either side, so the list has every word. The result is
    // the position of "goose" in the list.
    const int at = db.Index->ListNearbyWords(list, 500, "goose");
    const std::string all = Words(list);
    EXPECT_EQ(all,
              "careful,cat,child,dog,glad,go,goose,halt,happy,juvenile,kid,make,Paris,paris,quickly,schoolchild,stop,"
              "unhappy,walk");
    EXPECT_EQ(list.at(static_cast<size_t>(at)).Word, "goose");
    // Only a few words on each side.
    const int few = db.Index->ListNearbyWords(list, 2, "goose");
    EXPECT_EQ(list.at(static_cast<size_t>(few)).Word, "goose");
    // The list held 19 words before the call, so this also shows that the call replaces the
    // content instead of adding to it.
    EXPECT_LE(list.size(), 7u);
    // A word past the last one: the position stays inside the list.
    const int last = db.Index->ListNearbyWords(list, 3, "zzz");
    EXPECT_EQ(last, static_cast<int>(list.size()) - 1);
}

TEST_F(WWDatabase, TheBlockCacheKeepsTwelveBlocksAndDropsTheOldest)
{
    TWWDatabase db;
    db.SetFileName(File);
    // Without morphology a look-up searches just the word itself. Trying base forms as well could
    // read further blocks and upset the counts below.
    db.UseMorphology = false;
    db.LookUpWord("");
    std::vector<std::string> words;
    std::set<uint16_t> keys;
    // Words that share an index key are left out after the first, because a repeated key would
    // find its block in the cache and the 13 look-ups would not make 13 reads.
    for (const char *w : { "careful", "cat", "child", "dog", "glad", "go", "goose", "halt", "happy", "juvenile", "kid",
                           "make", "paris", "quickly", "schoolchild", "stop", "unhappy", "walk" })
        if (keys.insert(IndexKeyOf(w)).second)
            words.push_back(w);
    ASSERT_GE(words.size(), 13u);
    for (size_t i = 0; i < 13; ++i)
        db.LookUpWord(words[i]);
    EXPECT_EQ(db.Index->BlockReads, 13);
    db.LookUpWord(words[12]); // cached
    EXPECT_EQ(db.Index->BlockReads, 13);
    // The 13th block pushed out that of words[0], so this look-up must read it again, and the
    // result must still be right.
    db.LookUpWord(words[0]); // the first one was dropped
    EXPECT_EQ(db.Index->BlockReads, 14);
    EXPECT_EQ(Heads(db), "a:careful");
}

TEST_F(WWDatabase, AMissingFileIsAnErrorAndALaterLookUpTriesAgain)
{
    TWWDatabase db;
    const std::string path = Dir->filePath("later.gm3").toStdString();
    db.SetFileName(path);
    EXPECT_THROW(db.LookUpWord("dog"), EWWError);
    // The failed load must leave the index marked as not loaded; otherwise the second look-up
    // would not try the file again.
    EXPECT_FALSE(db.IndexLoaded());
    std::ofstream(path, std::ios::binary).write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    db.LookUpWord("dog");
    EXPECT_EQ(Heads(db), "n:dog");
    // While the file is held open its name cannot be changed.
    db.OpenFile();
    EXPECT_THROW(db.SetFileName("other"), EWWError);
    db.CloseFile();
}

TEST_F(WWDatabase, TruncatedAndFlippedFilesEndInErrorsNotCrashes)
{
    // Cut at many points: every one is refused when the index loads, or answers.
    for (size_t cut = 0; cut < Bytes.size(); cut += 1 + Bytes.size() / 97) {
        // The step gives at most 97 cuts, from the empty file up to just short of the full length.
        // "dog" is in the whole dictionary, so the error comes from the cut.
        TWWDatabase db;
        db.SetFileName(Write(Bytes.substr(0, cut)));
        EXPECT_THROW(db.LookUpWord("dog"), EWWError) << cut;
    }
    // Flipped bytes anywhere: the look-ups end normally or with one of the engine's errors.
    std::mt19937 rng(11);
    // The fixed seed repeats the same damage in each run. XOR with a value from 1 to 255 is never
    // XOR with 0, so each flip really changes the byte it hits.
    for (int round = 0; round < 300; ++round) {
        std::string bytes = Bytes;
        for (int k = 0; k < 3; ++k)
            bytes[rng() % bytes.size()] ^= static_cast<char>(1 + rng() % 255);
        TWWDatabase db;
        db.SetFileName(Write(bytes));
        for (const char *w : { "children", "stop", "goose", "happier" }) {
            try {
                // The answers are not checked, as damaged data may give odd words. What counts is
                // that nothing but the two engine errors gets out. The same database goes on to
                // the next word, so it also has to stand use after an error.
                db.LookUpWord(w);
                db.Lookup.RelatedWordsOfType(6);
                TFlaggedList near;
                db.Index->ListNearbyWords(near, 20, w);
            } catch (const EWWError &) {
            } catch (const EWWKeyWordError &) { }
        }
    }
}
