/*
 * Builds the dictionary from WordNet's text files in passes that depend on each other. The four
 * data files become synsets first, and their pointers are turned into synset indexes once all are
 * read. The index files then group the synsets under the spellings of each word and collect the
 * adjectives that the morphology needs. Last come the inflection lists, the compression table made
 * from the finished synset texts, and the output file. Inconsistent input throws, so nothing is
 * written from it.
 */
#include "wwgenerator.h"

#include "wordprocessor/wwengine/wwdata.h"
#include "wordprocessor/wwengine/wwerrors.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

namespace {

// The position in this array is also the section number: SectionOfPos gives the same numbers, and
// the index files look up their synsets by it. The order must not change alone.
const char *const kPosFiles[4] = { "noun", "verb", "adj", "adv" };

// Splits at any run of white space, so no field is empty.
std::vector<std::string> Fields(const std::string &line)
{
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string s; in >> s;)
        f.push_back(s);
    return f;
}

// A missing file throws if it is required and otherwise counts as empty, which is how the
// exception lists are read. Lines that start with a blank are left out, as WordNet's licence text
// at the head of its files is written that way.
std::vector<std::string> ReadLines(const std::string &path, bool required)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (required)
            throw std::runtime_error("cannot read " + path);
        return {};
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != ' ')
            lines.push_back(line);
    }
    return lines;
}

// WordNet joins the words of a phrase with underscores, as in "hot_dog".
std::string Spaced(std::string s)
{
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

// A word as the data file spells it, without the adjective markers.
std::string CleanWord(std::string w)
{
    // "galore(ip)" becomes "galore". The size test keeps a word that consists of a marker alone
    // from becoming empty.
    for (const char *marker : { "(ip)", "(a)", "(p)" }) {
        const std::string m = marker;
        if (w.size() > m.size() && w.compare(w.size() - m.size(), m.size(), m) == 0)
            w.resize(w.size() - m.size());
    }
    w = Spaced(w);
    // "^" marks the head word in examples. These characters are kept out of the compression codes
    // in BuildTable as well.
    if (w.find_first_of(";:^\n") != std::string::npos)
        throw std::runtime_error("a word holds a reserved character: " + w);
    return w;
}

// Several symbols share a number: the three part, member and substance forms fall together, and
// instance pointers ("@i", "~i") join the plain ones. A symbol that is not in the table gives -1,
// and the caller leaves that pointer out.
int RelationOf(const std::string &symbol)
{
    static const std::map<std::string, int> map = {
        { "!", 0 },  { "=", 1 },  { ">", 2 }, { "+", 3 },  { "\\", 3 }, { "*", 4 },  { "%p", 5 },
        { "%m", 5 }, { "%s", 5 }, { "@", 6 }, { "@i", 6 }, { "~", 7 },  { "~i", 7 }, { "#p", 8 },
        { "#m", 8 }, { "#s", 8 }, { "<", 9 }, { "^", 10 }, { "&", 11 },
    };
    const auto it = map.find(symbol);
    return it == map.end() ? -1 : it->second;
}

// Satellite adjectives ("s") share the section of the other adjectives, since both stand in
// data.adj. An unknown letter gives -1.
int SectionOfPos(char pos)
{
    switch (pos) {
    case 'n':
        return 0;
    case 'v':
        return 1;
    case 'a':
    case 's':
        return 2;
    case 'r':
        return 3;
    default:
        return -1;
    }
}

bool EndsWith(const std::string &s, const std::string &t)
{
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Replaces the first whole-word occurrence of any of words in the example by "^".
std::string MarkHeadWord(const std::string &example, const TFlaggedList &words)
{
    for (const TFlaggedWord &w : words) {
        // The position counts from 1, and 0 means not found. For "dog" in "the dog ran" it is 5:
        // four characters are kept, "^" follows, then the text from 4 + 3 = 7, which gives "the ^
        // ran". The first word of the list that occurs wins, even if another stands earlier in the
        // example.
        const size_t at = FindWholeWord(w.Word, example);
        if (at)
            return example.substr(0, at - 1) + "^" + example.substr(at - 1 + w.Word.size());
    }
    return example;
}

// A pointer as the data file gives it, kept aside because its target may stand in a later line or
// file and has no index yet. Source and target are word numbers within the synsets, with 0 for the
// whole synset.
struct TRawPointer
{
    int Type;
    int Section;
    uint32_t WnOffset;
    int Source, Target;
};

// The morphology texts from the exception lists.
void BuildMorphology(const std::string &dir, TWordMorpher &m, const std::set<std::string> &adjectives)
{
    // An exception line holds the inflected form first and then its base forms: "mice mouse".
    // Turned round, each base has its list of forms, which is the shape the morpher's texts need.
    auto inverted = [&dir](const char *file) {
        std::map<std::string, std::vector<std::string>> forms; // base -> forms in file order
        for (const std::string &line : ReadLines(dir + "/" + file, false)) {
            const std::vector<std::string> f = Fields(line);
            for (size_t i = 1; i < f.size(); ++i)
                forms[Spaced(f[i])].push_back(Spaced(f[0]));
        }
        return forms;
    };
    // Its lists stay empty, so it shows what the rules alone produce. A form equal to that need
    // not be stored.
    TWordMorpher plain; // regular forms only
    std::string nouns = "\n";
    // Gives lines such as "mouse,mice". The text starts with a line break so that the first entry,
    // like the others, has one before it.
    for (const auto &[base, forms] : inverted("noun.exc")) {
        nouns += base;
        for (const std::string &f : forms)
            nouns += "," + f;
        nouns += "\n";
    }
    m.IrregularNouns = nouns;

    std::string verbs = "\n", doubling = "\n";
    for (const auto &[base, forms] : inverted("verb.exc")) {
        if (base.size() < 2)
            continue;
        const char last = base.back();
        std::vector<std::string> irregular;
        bool doubles = false;
        for (const std::string &f : forms) {
            // The doubled last letter: "stop" + "p" + "ed" is "stopped". Such a form marks the
            // verb as doubling and is also kept for the test further down.
            if (f == base + last + "ed" || f == base + last + "ing" || f == base + last + "es") {
                doubles = true;
                irregular.push_back(f);
            } else if (f != plain.RegularVerbForm(base, kPastTense) &&
                       f != plain.RegularVerbForm(base, kPresentParticiple) &&
                       f != plain.RegularVerbForm(base, kThirdPerson)) {
                irregular.push_back(f);
            }
        }
        // A phrase does not enter the doubling list, which is made of single words.
        if (doubles && base.find(' ') == std::string::npos)
            doubling += KeyForm(base) + "\n";
        bool onlyDoubled = true;
        for (const std::string &f : irregular)
            onlyDoubled =
                onlyDoubled && (f == base + last + "ed" || f == base + last + "ing" || f == base + last + "es");
        // When all the exceptions come from doubling, the entry in the doubling list is enough and
        // the verb gets no line of its own.
        if (irregular.empty() || onlyDoubled)
            continue;
        // Fields: past, past participle, present participle, third person, then any others.
        std::string fields[4];
        // Forms that are neither an "ing" form nor a third person are gathered first, because
        // which of them is the past and which the participle shows only when all are known.
        std::vector<std::string> pasts, others;
        for (const std::string &f : irregular) {
            if (EndsWith(f, "ing") && fields[2].empty())
                fields[2] = f;
            else if ((f == "is" || f == "has" || f == "does" || f == base + "s" || f == base + "es") &&
                     fields[3].empty())
                fields[3] = f;
            else
                pasts.push_back(f);
        }
        // One past form fills just the first field, and the participle stays empty: "buy" becomes
        // "buy,bought,,,".
        if (pasts.size() == 1) {
            fields[0] = pasts[0];
        } else if (pasts.size() >= 2) {
            // The size of the list stands for "not found yet". The participle is the first form
            // ending in "n" (take: took, taken), else the first with a "u" that the base lacks
            // (sing: sang, sung), else the second form.
            size_t pp = pasts.size();
            for (size_t i = 0; i < pasts.size() && pp == pasts.size(); ++i)
                if (EndsWith(pasts[i], "n"))
                    pp = i;
            for (size_t i = 0; i < pasts.size() && pp == pasts.size(); ++i)
                if (pasts[i].find('u') != std::string::npos && base.find('u') == std::string::npos)
                    pp = i;
            if (pp == pasts.size())
                pp = 1;
            fields[1] = pasts[pp];
            // The first form left over is the past, and further ones go behind the four fields.
            // For "take" the line is "take,took,taken,,".
            for (size_t i = 0; i < pasts.size(); ++i)
                if (i != pp) {
                    if (fields[0].empty())
                        fields[0] = pasts[i];
                    else
                        others.push_back(pasts[i]);
                }
        }
        verbs += base;
        // Empty fields are written too, because a form is known by its place in the line.
        for (const std::string &f : fields)
            verbs += "," + f;
        for (const std::string &f : others)
            verbs += "," + f;
        verbs += "\n";
    }
    // The exception list leaves out "being"; the one verb with forms of its own for persons.
    const size_t be = verbs.find("\nbe,");
    // Removes the line made from the exception list, with its closing line break but not the one
    // before it, so the text stays well formed and "be" has a single entry.
    if (be != std::string::npos)
        verbs.erase(be + 1, verbs.find('\n', be + 1) - be);
    verbs += "be,was,been,being,is,were,am,are\n";
    m.IrregularVerbs = verbs;
    m.DoublingVerbs = doubling;

    std::string adjs = "\n";
    std::set<std::string> stems;
    for (const auto &[base, forms] : inverted("adj.exc")) {
        std::string comparative, superlative;
        std::vector<std::string> irregularPairs;
        for (const std::string &f : forms) {
            // The stem is the form without "est" or "er": "biggest" and "bigger" both give "bigg".
            const bool sup = EndsWith(f, "st");
            TWordMorpher probe;
            probe.ComparedAdjectives = "\n" + UpperAscii(f.substr(0, f.size() - (sup ? 3 : 2))) + "\n";
            // If this stem alone leads the morpher to the form, the stem list is enough and the
            // form needs no irregular entry.
            if (probe.CompareForm(base, sup ? kSuperlative : kComparative) == f) {
                stems.insert(UpperAscii(f.substr(0, f.size() - (sup ? 3 : 2))));
                continue;
            }
            (sup ? superlative : comparative) =
                (sup ? superlative : comparative).empty() ? f : (sup ? superlative : comparative);
            // The first comparative and the first superlative hold the two fixed places; a further
            // comparative goes behind them.
            if (!sup && comparative != f)
                irregularPairs.push_back(f);
        }
        if (comparative.empty() && superlative.empty())
            continue;
        // A line has the form "good,better,best". A missing degree leaves its place empty, so the
        // order stays readable.
        adjs += base + "," + comparative + "," + superlative;
        for (const std::string &f : irregularPairs)
            adjs += "," + f;
        adjs += "\n";
    }
    // Short adjectives (one vowel group) take er and est.
    for (const std::string &a : adjectives) {
        // Leaves out phrases, hyphenated words and words with capitals, along with those outside
        // three to six letters.
        if (a.size() < 3 || a.size() > 6 || a.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
            continue;
        int groups = 0;
        bool inVowel = false;
        // Neighbouring vowels count as one group, and "y" is a vowel only at the end. "clean" has
        // one group, "happy" has two and is left out.
        for (size_t i = 0; i < a.size(); ++i) {
            const bool v = std::string("aeiou").find(a[i]) != std::string::npos || (a[i] == 'y' && i + 1 == a.size());
            if (v && !inVowel)
                ++groups;
            inVowel = v;
        }
        // "large" has two groups, loses one for its final "e" and so qualifies.
        if (a.back() == 'e' && a.size() > 3)
            --groups; // a silent final e
        if (groups != 1)
            continue;
        TWordMorpher probe;
        const std::string regular = probe.CompareForm(a, kComparative); // "more a" without stems
        // The stem is what stands before "er" and "est": "large" gives "larg", "dry" gives "dri",
        // and "grey" stays whole because a vowel precedes the "y".
        std::string stem = a;
        if (a.back() == 'e')
            stem.pop_back();
        else if (a.back() == 'y' && std::string("aeiou").find(a[a.size() - 2]) == std::string::npos)
            stem.back() = 'i';
        (void)regular;
        stems.insert(UpperAscii(stem));
    }
    m.IrregularAdjectives = adjs;
    // The set has removed duplicates, such as a stem found both in the exception list and by the
    // vowel count.
    std::string compared = "\n";
    for (const std::string &s : stems)
        compared += s + "\n";
    m.ComparedAdjectives = compared;
}

// The substitution table: frequent words (with a following blank where they have one) get the
// byte values no text uses.
void BuildTable(const std::vector<std::string> &texts, TDataCompressor &compressor)
{
    // A byte that occurs in a text cannot serve as a code, or it could not be told from the text
    // when the substitution is undone.
    bool used[256] = {};
    std::unordered_map<std::string, size_t> counts;
    for (const std::string &t : texts) {
        for (unsigned char c : t)
            used[c] = true;
        size_t i = 0;
        while (i < t.size()) {
            // The cast matters: a byte above 127 may be negative as a plain char, and isalpha() is
            // not defined for such values.
            if (!isalpha(static_cast<unsigned char>(t[i]))) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < t.size() && isalpha(static_cast<unsigned char>(t[j])))
                ++j;
            // Taking the blank along saves one more byte at each use. It also means that "the "
            // and "the" are counted as separate texts.
            if (j < t.size() && t[j] == ' ')
                ++j;
            // A single letter cannot gain from a one-byte code, but with its blank it has length 2
            // and is counted. Texts above the compressor's limit are left out.
            if (j - i >= 2 && j - i <= TDataCompressor::kMaxText)
                ++counts[t.substr(i, j - i)];
            i = j;
        }
    }
    std::vector<uint8_t> codes;
    // Zero and the characters with a meaning in the stored text are held back even if no text uses
    // them.
    for (int b = 1; b < 256; ++b)
        if (!used[b] && b != '/' && b != '\n' && b != ';' && b != ':' && b != '^')
            codes.push_back(static_cast<uint8_t>(b));
    std::vector<std::pair<size_t, std::string>> ranked;
    // The rank is the number of bytes saved, as each use shrinks to one byte: "the " used 1,000
    // times saves 3 x 1,000.
    for (const auto &[text, n] : counts)
        ranked.push_back({ (text.size() - 1) * n, text });
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        // Equal savings are ordered by text. The hash map has no fixed order, so without this the
        // same input could give different dictionaries.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    // Keeps no more texts than there are free codes, which also makes codes[i] valid in the last
    // loop.
    if (ranked.size() > codes.size())
        ranked.resize(codes.size());
    // Longer texts first, so a short one does not break up a longer one.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto &a, const auto &b) { return a.second.size() > b.second.size(); });
    for (size_t i = 0; i < ranked.size(); ++i)
        compressor.AddCode(codes[i], ranked[i].second);
}

} // namespace

TWordNetBuildStats BuildDictionaryFromWordNet(const std::string &dir, const std::string &outFile)
{
    TWordNetBuildStats stats;
    TWWDatabaseWriter writer;
    std::map<std::pair<int, uint32_t>, uint32_t> idOf; // (section, WordNet offset) -> synset index
    // Runs parallel to writer.Synsets: entry i holds the pointers of synset i, so both lists must
    // grow together.
    std::vector<std::vector<TRawPointer>> pointers;

    for (int file = 0; file < 4; ++file) {
        for (const std::string &line : ReadLines(dir + "/data." + kPosFiles[file], true)) {
            // The bar separates the fields from the gloss. Without one, the whole line is taken as
            // fields and the gloss stays empty.
            const size_t bar = line.find(" | ");
            const std::vector<std::string> f = Fields(line.substr(0, bar));
            if (f.size() < 4)
                throw std::runtime_error("malformed line in data." + std::string(kPosFiles[file]));
            TSynset s;
            s.Section = SectionOfPos(f[2][0]);
            if (s.Section != file && !(file == 2 && s.Section == 2))
                throw std::runtime_error("synset of another part of speech in data." + std::string(kPosFiles[file]));
            const uint32_t wnOffset = static_cast<uint32_t>(std::stoul(f[0]));
            // The word count is hexadecimal, so "0a" means ten words; the pointer count further
            // down is decimal.
            const size_t wordCount = std::stoul(f[3], nullptr, 16);
            size_t k = 4;
            // Each word is followed by a number that is not used here, hence the step of two.
            // Afterwards k stands on the pointer count.
            for (size_t w = 0; w < wordCount && k + 1 < f.size(); ++w, k += 2)
                s.WordsWithFlags.push_back({ CleanWord(f[k]), 0 });
            s.Words = s.WordsWithFlags;
            const size_t pcount = k < f.size() ? std::stoul(f[k++]) : 0;
            std::vector<TRawPointer> raw;
            // A pointer has four fields: symbol, offset, part of speech and word numbers. The step
            // is in the loop head so that a skipped symbol still moves on to the next pointer.
            for (size_t p = 0; p < pcount && k + 3 < f.size(); ++p, k += 4) {
                const int type = RelationOf(f[k]);
                if (type < 0)
                    continue;
                // Four hexadecimal digits hold both word numbers: "0102" is source 1 and target 2.
                const unsigned st = static_cast<unsigned>(std::stoul(f[k + 3], nullptr, 16));
                raw.push_back({ type, SectionOfPos(f[k + 2][0]), static_cast<uint32_t>(std::stoul(f[k + 1])),
                                static_cast<int>(st >> 8), static_cast<int>(st & 0xFF) });
            }
            std::string gloss = bar == std::string::npos ? std::string() : line.substr(bar + 3);
            while (!gloss.empty() && gloss.back() == ' ')
                gloss.pop_back();
            // The definition ends where the first quoted example begins. In 'a pet; "the dog ran"'
            // the gloss becomes 'a pet', and the rest starts at the quotation mark.
            const size_t firstQuote = gloss.find("; \"");
            std::string rest;
            if (firstQuote != std::string::npos) {
                rest = gloss.substr(firstQuote + 2);
                gloss.resize(firstQuote);
            } else if (!gloss.empty() && gloss[0] == '"') {
                // The gloss consists of examples only, so no definition is left.
                rest = gloss;
                gloss.clear();
            }
            // Takes the quotation marks in pairs and passes over the text between two examples. A
            // last mark without a partner ends the loop.
            for (size_t q = rest.find('"'); q != std::string::npos;) {
                const size_t close = rest.find('"', q + 1);
                if (close == std::string::npos)
                    break;
                const std::string example = rest.substr(q + 1, close - q - 1);
                if (!example.empty())
                    s.Examples.push_back(MarkHeadWord(example, s.Words));
                q = rest.find('"', close + 1);
            }
            if (!gloss.empty() && gloss[0] == '{')
                gloss.insert(gloss.begin(), ' ');
            s.Gloss = gloss;
            // The index is the place the synset is about to take, so this must come before the
            // push_back.
            idOf[{ s.Section, wnOffset }] = static_cast<uint32_t>(writer.Synsets.size());
            writer.Synsets.push_back(std::move(s));
            pointers.push_back(std::move(raw));
        }
    }
    // A second pass, because a pointer may lead to a synset read later, even in another file. A
    // target that is not in the map stops the build.
    for (size_t i = 0; i < writer.Synsets.size(); ++i) {
        for (const TRawPointer &p : pointers[i]) {
            const auto it = idOf.find({ p.Section, p.WnOffset });
            if (it == idOf.end())
                throw std::runtime_error("a pointer to a missing synset");
            TRelation r;
            r.RelationType = static_cast<uint8_t>(p.Type);
            r.TargetOffset = it->second;
            r.SourceWordNo = static_cast<uint8_t>(p.Source);
            r.TargetWordNo = static_cast<uint8_t>(p.Target);
            if (p.Source > 27 || p.Target > 27) {
                // Word numbers above 27 cannot be stored: the relation then joins whole synsets.
                r.SourceWordNo = 0;
                r.TargetWordNo = 0;
                ++stats.DroppedWordNumbers;
            }
            writer.Synsets[i].Relations.push_back(r);
            ++stats.Relations;
        }
    }

    // The index: each lemma's senses, regrouped by the spellings the synsets use.
    std::map<std::string, TWWDatabaseWriter::TWordEntry> entries;
    // The order in which words first appear. The map is sorted by spelling and would lose it.
    std::vector<std::string> order;
    std::set<std::string> adjectives;
    for (int file = 0; file < 4; ++file) {
        for (const std::string &line : ReadLines(dir + "/index." + kPosFiles[file], true)) {
            const std::vector<std::string> f = Fields(line);
            if (f.size() < 4)
                continue;
            const std::string lemma = Spaced(f[0]);
            if (file == 2)
                adjectives.insert(lemma);
            // The synset offsets are the last fields of the line, one per sense: with 10 fields
            // and 3 senses they are fields 7, 8 and 9.
            const size_t senses = std::stoul(f[2]);
            const size_t firstOffset = f.size() - senses;
            for (size_t k = firstOffset; k < f.size(); ++k) {
                const auto it = idOf.find({ file, static_cast<uint32_t>(std::stoul(f[k])) });
                if (it == idOf.end())
                    throw std::runtime_error("index." + std::string(kPosFiles[file]) + " names a missing synset");
                bool matched = false;
                // The index has lemmas in lower case while the synsets keep their capitals.
                // Comparing in lower case and storing the synset's spelling gives "March" and
                // "march" separate entries.
                for (const TFlaggedWord &w : writer.Synsets[it->second].WordsWithFlags) {
                    if (LowerAscii(w.Word) != lemma)
                        continue;
                    matched = true;
                    // An entry that already exists is kept, so a word used as noun and verb
                    // gathers the synsets of both, nouns first because their file is read first.
                    auto [e, fresh] = entries.try_emplace(w.Word);
                    if (fresh) {
                        e->second.Word = w.Word;
                        order.push_back(w.Word);
                    }
                    // A synset is listed once per word, and a word takes at most 128 of them;
                    // further ones are left out.
                    if (std::find(e->second.SynsetIds.begin(), e->second.SynsetIds.end(), it->second) ==
                            e->second.SynsetIds.end() &&
                        e->second.SynsetIds.size() < 128)
                        e->second.SynsetIds.push_back(it->second);
                }
                if (!matched)
                    throw std::runtime_error("index lemma not in its synset: " + lemma);
            }
        }
    }
    for (const std::string &w : order)
        writer.Words.push_back(entries[w]);
    stats.Synsets = writer.Synsets.size();
    stats.Words = writer.Words.size();

    // Has to follow the index pass, which fills the set of adjectives.
    BuildMorphology(dir, writer.Morpher, adjectives);
    std::vector<std::string> texts;
    texts.reserve(writer.Synsets.size() + 1);
    for (const TSynset &s : writer.Synsets)
        texts.push_back(s.FormatText());
    // The table is made from the synsets' final texts, after the relations were added, so its
    // counts and free bytes fit what FormatText() yields.
    BuildTable(texts, writer.Compressor);
    writer.Notice = "This dictionary is built from WordNet 3.0, Copyright 2006 by Princeton University. "
                    "All rights reserved. The WordNet licence is in the file WordNet-LICENSE beside this file.";

    const std::string bytes = writer.Write();
    // Written under a temporary name and renamed at the end, so a failed write leaves an existing
    // dictionary as it was.
    std::ofstream out(outFile + ".tmp", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream is closed before this test, so an error in flushing the last bytes is noticed
    // before the rename.
    if (!out || std::rename((outFile + ".tmp").c_str(), outFile.c_str()) != 0)
        throw std::runtime_error("cannot write " + outFile);
    stats.Bytes = bytes.size();
    return stats;
}
