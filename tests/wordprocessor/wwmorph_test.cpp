// English word forms, usage flags and labels, and the order of senses in a look-up.
#include "wordprocessor/wwengine/datatyp.h"
#include "wordprocessor/wwengine/wordutils.h"
#include "wordprocessor/wwengine/wwdata.h"
#include "wordprocessor/wwengine/wwerrors.h"

#include <gtest/gtest.h>

namespace {

// Tests the language side of the dictionary without a dictionary file: base forms from inflected
// words and back, usage flags, the order of senses and the parsing of stored texts. This helper
// builds a morpher with tiny word lists that both morphology tests start from, so changing a list
// can change expectations in either. The look-up tests fill senses by hand instead. Inside several
// tests the steps share one object, and settings or selections made earlier still apply later.
TWordMorpher Rules()
{
    TWordMorpher m;
    // Entries stand between line breaks, including one before the first and one after the last.
    // The base form leads and its irregular forms follow.
    m.IrregularNouns = "\nchild,children\nman,men\ngoose,geese\n";
    // After the base the order is past, past participle, -ing form and -s form; further forms such
    // as "am" and "are" come behind them. Position matters, since it tells which form a word is.
    m.IrregularVerbs = "\ngive,gave,given,giving,gives\nbe,was,been,being,is,were,am,are\n";
    m.IrregularAdjectives = "\ngood,better,best\n";
    // Stems in capitals as they stand before "er" and "est": HAPPI for happier, NIC for nicer.
    m.ComparedAdjectives = "\nHAPPI\nTALL\nNIC\n";
    m.DoublingVerbs = "\nSTOP\nRUN\n";
    m.BritishDoublingVerbs = "\nTRAVEL\n";
    return m;
}

std::string Joined(const std::vector<std::string> &list)
{
    std::string s;
    for (const std::string &w : list)
        s += (s.empty() ? "" : "|") + w;
    return s;
}

} // namespace

TEST(WWMorphology, InflectedWordsGiveTheirBaseForms)
{
    const TWordMorpher m = Rules();
    const struct
    {
        int part; // 0 noun, 1 verb, 2 adjective
        // Candidates are possible spellings joined by "|" in the order they are produced; they
        // need not be real words, as "boxe" shows. Parts in capitals are key forms, where blanks
        // are dropped: "gave up" gives "giveUP".
        const char *word, *candidates;
        // The form that was recognised: 1 plural, 3 past, 4 past participle, 5 -ing, 6
        // comparative, 7 superlative. "am" lies outside the numbered forms and gives 0.
        int code;
    } cases[] = {
        { 0, "children", "child", 1 },
        { 0, "cats", "cat", 1 },
        { 0, "boxes", "box|boxe", 1 },
        { 0, "cities", "city|citie", 1 },
        { 0, "childs", "", 1 }, // child has its own plural
        { 1, "stopped", "stop", 3 },
        { 1, "walked", "walke|walk", 3 },
        { 1, "running", "run", 5 },
        { 1, "making", "make|mak", 5 },
        { 1, "dying", "dye|dy|die", 5 },
        { 1, "gave", "give", 3 },
        { 1, "given", "give", 4 },
        { 1, "am", "be", 0 },
        { 1, "gived", "giv", 3 }, // give is irregular: only the stem less "ed" remains
        { 1, "stoped", "stope", 3 }, // stop doubles its consonant
        { 1, "gave up", "giveUP", 3 },
        { 2, "happier", "happy|happi|happie", 6 },
        { 2, "better", "good", 6 },
        { 2, "more careful", "CAREFUL", 6 },
        { 2, "less happy", "unHAPPY", 6 },
        { 2, "most careful", "CAREFUL", 7 },
        { 2, "paper", "", 2 }, // PAP is no compared stem
    };
    for (const auto &c : cases) {
        std::vector<std::string> list;
        // Nouns have no code result, so theirs is set here. Verbs and adjectives start at 2, and
        // the call replaces it when it recognises a form.
        int code = c.part == 0 ? 1 : 2;
        if (c.part == 0)
            m.NounBaseForms(c.word, list, true);
        else if (c.part == 1)
            m.VerbBaseForms(c.word, list, true, code);
        else
            m.AdjectiveBaseForms(c.word, list, true, code);
        EXPECT_EQ(Joined(list), c.candidates) << c.word;
        // Without a candidate there is no form to name, so the code is left unchecked, as for
        // "childs" and "paper".
        if (*c.candidates) {
            EXPECT_EQ(code, c.code) << c.word;
        }
    }
}

TEST(WWMorphology, BaseFormsInflect)
{
    TWordMorpher m = Rules();
    const struct
    {
        const char *word;
        // The codes are those of the table above, with 2 for a verb's -s form. An empty result
        // means the word is not inflected, as for "Paris" and "ice cream", while "UFO" and "man of
        // war" do get a plural.
        int code;
        const char *form;
    } cases[] = {
        { "dog", 1, "dogs" },
        { "box", 1, "boxes" },
        { "city", 1, "cities" },
        { "day", 1, "days" },
        { "child", 1, "children" },
        { "Paris", 1, "" },
        { "UFO", 1, "UFOs" },
        { "ice cream", 1, "" },
        { "man of war", 1, "men of war" },
        { "x", 1, "xs" },
        { "make", 5, "making" },
        { "die", 5, "dying" },
        { "see", 5, "seeing" },
        { "stop", 3, "stopped" },
        { "stop", 5, "stopping" },
        { "give", 3, "gave" },
        { "give", 2, "gives" },
        { "give up", 2, "gives up" },
        { "try", 3, "tried" },
        { "play", 3, "played" },
        { "watch", 2, "watches" },
        { "happy", 6, "happier" },
        { "happy", 7, "happiest" },
        { "good", 7, "best" },
        { "careful", 6, "more careful" },
        { "careful", 7, "most careful" },
        { "unhappy", 6, "less happy" },
        { "nice", 6, "nicer" },
        { "travel", 3, "traveled" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(m.InflectWord(c.word, c.code), c.form) << c.word << " " << c.code;
    // InflectAll lifts the refusal of names: "Paris" gave an empty text in the table and now gets
    // a plural.
    m.InflectAll = true;
    EXPECT_EQ(m.PluralForm("Paris"), "Parises");
    m.BritishSpelling = true;
    // "travel" doubles its consonant only with British spelling; the table above has "traveled"
    // for the same call.
    EXPECT_EQ(m.VerbForm("travel", 3), "travelled");

    TFlaggedList list { { "dog", 0 }, { "ice cream", 0 } };
    // InflectAll has to be off again here, so that "ice cream" is refused and marked with a star
    // instead of vanishing from the list.
    m.InflectAll = false;
    m.InflectList(list, 1);
    EXPECT_EQ(list[0].Word, "dogs");
    EXPECT_EQ(list[1].Word, "ice cream*");

    // The second argument is the part of speech: 0 noun, 1 verb, 2 adjective. The forms of "be"
    // come in an order of their own, not in that of the irregular list. A regular plural is not
    // worth listing, so "dog" gives nothing.
    EXPECT_EQ(m.WordFormsText("be", 1), "am,are,is,was,were,been,being");
    EXPECT_EQ(m.WordFormsText("give", 1), "gave,given,giving,gives");
    EXPECT_EQ(m.WordFormsText("happy", 2), "happier,happiest");
    EXPECT_EQ(m.WordFormsText("stop", 1), "stopped,stopping");
    EXPECT_EQ(m.WordFormsText("dog", 0), "");
}

TEST(WWMorphology, UsageFlagsLabelsAndMerges)
{
    EXPECT_EQ(FlagsFromLetters("BA"), 6);
    EXPECT_EQ(LettersFromFlags(FlagsFromLetters("EUV")), "EUV");
    const struct
    {
        int flags;
        const char *label;
    } labels[] = {
        { 4 | 8, "N. Amer" },
        { 2 | 16, "Brit" },
        { 16, "UK" },
        { 8, "Can" },
        { 4, "US" },
        { 32 | 128 | 1024, "Austral, NZ, vulgar" },
        { 0, "" },
        { 64 | 256 | 512 | 2048, "Ireland, S.Africa, Asia, offensive" },
    };
    // Some pairs of regions join into one name: 4 and 8 are US and Can alone but N. Amer together.
    // Other flags are listed with commas.
    for (const auto &l : labels)
        EXPECT_EQ(UsageLabelText(l.flags), l.label) << l.flags;
    // Flags that name no region count as valid in all regions, so 1024 alone gives every region
    // bit, while 1024 | 2 keeps just the 2.
    EXPECT_EQ(RegionFlags(1024), kRegionBits);
    EXPECT_EQ(RegionFlags(1024 | 2), 2);

    TFlaggedList dest;
    MergeFlaggedWords(dest, { { "lorry", FlagsFromLetters("B") }, { "Truck", 0 }, { "bum", FlagsFromLetters("BV") } });
    MergeFlaggedWords(
        dest,
        { { "LORRY", FlagsFromLetters("A") }, { "truck", FlagsFromLetters("A") }, { "bum", FlagsFromLetters("B") } });
    // Words match without regard to capitals, so six entries become three. The list is sorted the
    // same way, and the first spelling stays: "lorry", not "LORRY".
    ASSERT_EQ(dest.size(), 3u);
    EXPECT_EQ(dest[0].Word, "bum");
    EXPECT_EQ(dest[0].Flags, FlagsFromLetters("B")); // vulgar only when both say so
    EXPECT_EQ(dest[1].Word, "lorry");
    EXPECT_EQ(dest[1].Flags, 0); // British and US together: no region at all
    EXPECT_EQ(dest[2].Flags, 0); // one side without flags

    EXPECT_EQ(PronunciationVariant("tuhmeytow|tuhmaatow", 4), "tuhmeytow|tuhmaatow");
    EXPECT_EQ(PronunciationVariant("a|b", 1), "b");
    EXPECT_EQ(PronunciationVariant("a|b", 2), "a");
    // Letters of the compact form expand one by one: d stays, A becomes "ey" and T becomes "th".
    EXPECT_EQ(ExpandPronunciation("dAT", 0), "deyth");
    // The position counts from 1. The "dog" inside "hotdog" is passed over, capitals are ignored,
    // and the full stop ends the word.
    EXPECT_EQ(FindWholeWord("dog", "hotdog and Dog."), 12u);
}

TEST(WWLookup, SensesStayGroupedBySectionWithTheTypedWordFirst)
{
    TWWDatabase db; // the look-up's last searched word is empty: no sense goes to the front
    TWordLookup &l = db.Lookup;
    int64_t offset = 0;
    auto add = [&](int section, const char *head) {
        auto s = std::make_unique<TSynset>();
        s->Section = section;
        s->HeadWord = head;
        // Each sense gets its own offset, since the offset is what identifies a synset. It also
        // shows in the result the order in which the senses were added.
        s->Offset = ++offset;
        s->Gloss = std::string(head) + std::to_string(offset);
        l.AddSense(std::move(s));
    };
    add(1, "run");
    add(0, "run");
    add(0, "running");
    add(0, "run");
    add(2, "running");
    add(1, "running");
    std::string order;
    for (const auto &s : l.Senses)
        order += std::to_string(s->Section) + s->HeadWord + std::to_string(s->Offset) + " ";
    // Sections stay together although they were added mixed, and equal head words stay side by
    // side: the second "run" of section 0, offset 4, goes in before "running", which was added
    // earlier.
    EXPECT_EQ(order, "0run2 0run4 0running3 1running6 1run1 2running5 ");
    // A synset reached a second time is dropped.
    auto again = std::make_unique<TSynset>();
    again->Offset = 4;
    l.AddSense(std::move(again));
    EXPECT_EQ(l.Senses.size(), 6u);

    l.SelectAllSenses(kAllSections);
    // One bit for each of the sections 0, 1 and 2.
    EXPECT_EQ(l.SectionsShown, 7);
    l.OrderSenses("running");
    order.clear();
    for (const auto &s : l.Senses)
        order += std::to_string(s->Offset);
    // Here the word outranks the section: the three "running" senses 3, 6, 5 come first, then the
    // "run" senses 2, 4, 1, each group in section order.
    EXPECT_EQ(order, "365241");
    // Six senses are numbered 0 to 5, so 6 is the first number past the end.
    EXPECT_THROW(l.SelectSense(6), EWWError);
}

TEST(WWLookup, SynsetTextsParseAndFormat)
{
    TSynset s;
    // The stored form is the words with optional ^flags, separated by semicolons, then a colon, an
    // optional label in braces, the gloss, and one example per line.
    s.ParseText("lorry^B;truck^A;motortruck:{Vehicles}a wheeled vehicle\nthe ^ was late\nhe drove a truck");
    ASSERT_EQ(s.Words.size(), 3u);
    EXPECT_EQ(s.Words[0].Flags, FlagsFromLetters("B"));
    EXPECT_EQ(s.Label, "Vehicles");
    EXPECT_EQ(s.Gloss, "a wheeled vehicle");
    EXPECT_EQ(s.Examples.size(), 2u);
    // The round trip has to be checked before SelectWord below, which takes a word out of the
    // list.
    EXPECT_EQ(s.FormatText(),
              "lorry^B;truck^A;motortruck:{Vehicles}a wheeled vehicle\nthe ^ was late\nhe drove a truck");
    EXPECT_EQ(TWordLookup::SectionLabel(s), "Vehicles");
    s.SelectWord("TRUCK");
    // The head word takes the stored spelling, not the one searched for, and moves out of Words
    // with its flags, leaving the other two as synonyms.
    EXPECT_EQ(s.HeadWord, "truck");
    EXPECT_EQ(s.HeadFlags, FlagsFromLetters("A"));
    EXPECT_EQ(s.Words.size(), 2u);
    EXPECT_THROW(s.SelectWord("car"), EWWKeyWordError);

    TSynset empty;
    empty.ParseText("a;b:");
    // With no gloss after the colon, the words themselves serve as one.
    EXPECT_EQ(empty.Gloss, "a, b");

    TWordRootInfo info;
    // The pronunciation ends at the backslash. Then come a section letter with its usage flags
    // and, after the equals sign, the equivalent word. A section that is not named, such as 'n',
    // has no flags.
    info.SetInfo("kAr\\v|BE=colour");
    EXPECT_EQ(info.Pronunciations, "kAr");
    EXPECT_EQ(info.EquivalentWord(), "colour");
    EXPECT_EQ(info.UsageFlags('v'), FlagsFromLetters("BE"));
    EXPECT_EQ(info.UsageFlags('n'), 0);
}
