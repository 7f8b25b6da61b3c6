/*
 * Turns dictionary records into synsets and back, and keeps the senses found for a lookup together
 * with the words related to them. A record is expanded and parsed into words, gloss, examples and
 * relations; SelectWord then narrows the synset to one head word. The lookup owns its senses in
 * section order, and selecting some or one of them decides which synonyms and relation types are
 * on offer. RelatedWords follows the relations of that selection into the database and caches the
 * merged list until the selection or the mask changes.
 */
#include "datatyp.h"

#include "datcomp.h"
#include "wwdata.h"
#include "wwerrors.h"

#include <algorithm>
#include <cstring>

// The index is the relation type stored in the records and also the bit number in relation masks,
// so the order is fixed.
const char *const kRelationNames[12] = { "Antonyms", "Attribs", "Causes",  "Derived",    "Entails",  "Parts",
                                         "Type of",  "Types",   "Part of", "Participle", "See also", "Similar" };
const char *const kSectionNames[9] = { "Noun",        "Verb",    "Adjective",    "Adverb", "Preposition",
                                       "Conjunction", "Pronoun", "Interjection", "Other" };

namespace {

void PutU24(std::string &out, uint32_t v)
{
    // Low byte first, as LoadFromBytes reads it: 0x012345 becomes 45 23 01. Only 24 bits are kept,
    // so offsets must stay below 0x1000000.
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>((v >> 16) & 0xFF));
}

} // namespace

// Section and Offset are left as they were; they do not come from the record text.
void TSynset::Clear()
{
    HeadWord.clear();
    Gloss.clear();
    Label.clear();
    Words.clear();
    WordsWithFlags.clear();
    Examples.clear();
    Relations.clear();
    Inflection = 0;
    HeadFlags = 0;
}

// A record is the coded relation header, a 3-byte target offset for each relation, then the
// compressed text up to a zero byte. Sizes are checked before anything is read past the header,
// and damage throws with the synset only partly filled.
void TSynset::LoadFromBytes(const uint8_t *data, size_t size, const TDataCompressor &compressor)
{
    Clear();
    size_t headerLength = 0;
    const TRelationHeader header = DecodeRelationHeader(data, size, headerLength);
    const size_t n = header.Types.size();
    // The header carries two word numbers, source and target, for each relation.
    if (header.WordNumbers.size() != 2 * n || headerLength + 3 * n > size)
        throw EWWError("Dictionary file damaged (synset record)");
    size_t pos = headerLength;
    Relations.resize(n);
    for (size_t i = 0; i < n; ++i, pos += 3) {
        TRelation &r = Relations[i];
        r.RelationType = header.Types[i];
        r.TargetOffset = uint32_t(data[pos]) | uint32_t(data[pos + 1]) << 8 | uint32_t(data[pos + 2]) << 16;
        r.SourceWordNo = header.WordNumbers[2 * i];
        r.TargetWordNo = header.WordNumbers[2 * i + 1];
    }
    const uint8_t *text = data + pos;
    const uint8_t *end = static_cast<const uint8_t *>(memchr(text, 0, size - pos));
    if (!end)
        throw EWWError("Dictionary file damaged (synset text)");
    ParseText(compressor.Expand(std::string(reinterpret_cast<const char *>(text), static_cast<size_t>(end - text))));
    HeadWord.clear();
}

// Writes from WordsWithFlags, so the head word taken out of Words is still saved. Relations
// dropped by SelectWord are not, so save before selecting a word.
std::string TSynset::SaveToBytes(const TDataCompressor &compressor) const
{
    TRelationHeader header;
    for (const TRelation &r : Relations) {
        header.Types.push_back(r.RelationType);
        header.WordNumbers.push_back(r.SourceWordNo);
        header.WordNumbers.push_back(r.TargetWordNo);
    }
    std::string out = EncodeRelationHeader(header);
    for (const TRelation &r : Relations)
        PutU24(out, r.TargetOffset);
    const std::string text = FormatText();
    const std::string packed = compressor.Compress(text);
    // The reader ends the text at the first zero byte, so a zero inside the packed text would cut
    // it short.
    if (packed.find('\0') != std::string::npos || compressor.Expand(packed) != text)
        throw EWWError("Synset text does not survive compression: " + text.substr(0, 40));
    out += packed;
    out.push_back('\0');
    return out;
}

// The form is words:{label}gloss, then one example per line. "big;large:{size}of great extent\na
// big house" gives two words, the label "size", the gloss and one example. Only the first colon
// divides, so the gloss may hold more of them. Words may carry flag letters after a caret.
void TSynset::ParseText(const std::string &text)
{
    Words.clear();
    WordsWithFlags.clear();
    Examples.clear();
    Label.clear();
    const size_t colon = text.find(':');
    const std::string words = text.substr(0, colon);
    std::string rest = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    size_t start = 0;
    while (start <= words.size()) {
        size_t semi = words.find(';', start);
        if (semi == std::string::npos)
            semi = words.size();
        std::string w = words.substr(start, semi - start);
        int flags = 0;
        const size_t caret = w.find('^');
        if (caret != std::string::npos) {
            flags = FlagsFromLetters(w.substr(caret + 1));
            w.resize(caret);
        }
        if (!w.empty())
            WordsWithFlags.push_back({ w, flags });
        start = semi + 1;
    }
    // Both lists start equal; SelectWord later shortens Words, while WordsWithFlags keeps the full
    // numbering that relations refer to.
    Words = WordsWithFlags;
    if (!rest.empty() && rest[0] == '{') {
        const size_t close = rest.find('}');
        // Without a closing brace the text stays part of the gloss.
        if (close != std::string::npos) {
            Label = rest.substr(1, close - 1);
            rest.erase(0, close + 1);
        }
    }
    const size_t lf = rest.find('\n');
    Gloss = rest.substr(0, lf);
    if (lf != std::string::npos) {
        size_t s = lf + 1;
        while (s <= rest.size()) {
            size_t e = rest.find('\n', s);
            if (e == std::string::npos)
                e = rest.size();
            if (e > s)
                Examples.push_back(rest.substr(s, e - s));
            s = e + 1;
        }
    }
    // A synset without a gloss shows its words instead, such as "big, large".
    if (Gloss.empty()) {
        for (size_t i = 0; i < Words.size(); ++i)
            Gloss += (i ? ", " : "") + Words[i].Word;
    }
}

std::string TSynset::FormatText() const
{
    std::string t;
    for (size_t i = 0; i < WordsWithFlags.size(); ++i) {
        if (i)
            t.push_back(';');
        t += WordsWithFlags[i].Word;
        if (WordsWithFlags[i].Flags)
            t += "^" + LettersFromFlags(WordsWithFlags[i].Flags);
    }
    t.push_back(':');
    if (!Label.empty())
        t += "{" + Label + "}";
    t += Gloss;
    for (const std::string &e : Examples)
        t += "\n" + e;
    return t;
}

// Makes one word the head: it leaves Words, so that the rest are its synonyms, and relations
// belonging to other words are dropped for good. An exact spelling wins over a match by key form,
// and HeadWord takes the synset's own spelling. Throws if neither matches.
void TSynset::SelectWord(const std::string &word)
{
    size_t pos = Words.size();
    for (size_t i = 0; i < Words.size(); ++i)
        if (Words[i].Word == word) {
            pos = i;
            break;
        }
    if (pos == Words.size()) {
        const std::string key = KeyForm(word);
        for (size_t i = 0; i < Words.size(); ++i)
            if (KeyForm(Words[i].Word) == key) {
                pos = i;
                break;
            }
    }
    if (pos == Words.size())
        throw EWWKeyWordError("Key does not exist in synset");
    HeadWord = Words[pos].Word;
    Words.erase(Words.begin() + static_cast<long>(pos));
    // The position must come from WordsWithFlags, as Words has just lost an entry.
    size_t withFlags = 0;
    while (withFlags < WordsWithFlags.size() && WordsWithFlags[withFlags].Word != HeadWord)
        ++withFlags;
    HeadFlags = WordFlags(withFlags);
    // Word numbers start at 1 and 0 stands for the whole synset, so for the second word the
    // relations numbered 0 and 2 stay.
    const int number = static_cast<int>(withFlags) + 1;
    std::vector<TRelation> kept;
    for (const TRelation &r : Relations)
        if (r.SourceWordNo == 0 || r.SourceWordNo == number)
            kept.push_back(r);
    Relations.swap(kept);
}

// One bit per type present: types 0 and 6 give 1 + 64 = 65.
int TSynset::RelationTypes() const
{
    int set = 0;
    for (const TRelation &r : Relations)
        if (r.RelationType <= 15)
            set |= 1 << r.RelationType;
    return set;
}

// The first backslash parts pronunciations from usage; without one, usage is empty.
void TWordRootInfo::SetInfo(const std::string &info)
{
    const size_t slash = info.find('\\');
    Pronunciations = info.substr(0, slash);
    Usage = slash == std::string::npos ? std::string() : info.substr(slash + 1);
}

std::string TWordRootInfo::EquivalentWord() const
{
    const size_t eq = Usage.find('=');
    return eq == std::string::npos ? std::string() : Usage.substr(eq + 1);
}

// Usage may be limited to one section by a letter before a bar. For "n|ab=cd" the flags come from
// "ab", but asking for section 'v' gives 0. A zero sectionLetter accepts any section, and usage
// without a bar applies to all.
int TWordRootInfo::UsageFlags(char sectionLetter) const
{
    const size_t bar = Usage.find('|');
    std::string letters = Usage;
    if (bar != std::string::npos) {
        if (sectionLetter && (bar == 0 || Usage[bar - 1] != sectionLetter))
            return 0;
        letters = Usage.substr(bar + 1);
    }
    return FlagsFromLetters(letters.substr(0, letters.find('=')));
}

// SelectedSenses holds plain pointers into Senses, so the two must be emptied together.
void TWordLookup::Clear()
{
    Senses.clear();
    SelectedSenses.clear();
    Related.clear();
    Synonyms.clear();
    RelatedWordList.clear();
    RootInfos.clear();
    LastRelationMask = 0;
    AvailableRelations = 0;
    CurrentSense = -1;
    SectionsShown = kAllSections;
    Dirty = false;
}

// Inserts a sense so that sections stay in ascending order and senses with the same head word stay
// together. The list is walked from the back: adding a section 1 "run" to 0 "run", 1 "run", 1
// "jog" first notes the place after "jog", then settles on the one after the section 1 "run".
void TWordLookup::AddSense(std::unique_ptr<TSynset> synset)
{
    constexpr long kNone = -2, kFront = -1;
    long pos = kNone;
    bool found = false;
    const std::string &lastWord = Database.LastSearchedWord();
    for (long i = static_cast<long>(Senses.size()) - 1; i >= 0; --i) {
        const TSynset &s = *Senses[static_cast<size_t>(i)];
        // Stands before the skip below so that the whole list is searched for duplicates, even
        // once the place is known. Offset -1 marks senses that are never compared this way.
        if (s.Offset != -1 && s.Offset == synset->Offset)
            return; // the same synset reached a second way
        if (found || s.Section > synset->Section)
            continue;
        if (s.Section < synset->Section || s.HeadWord == synset->HeadWord) {
            pos = i;
            // A sense of the searched word goes ahead of other head words when its section is the
            // first in the list.
            found = true;
        } else if (synset->HeadWord == lastWord && i == 0) {
            pos = kFront;
        } else if (pos == kNone) {
            pos = i;
        }
    }
    // Here the walk skipped every sense and left pos at kNone, which would otherwise append the
    // new sense behind higher sections.
    if (!Senses.empty() && Senses.front()->Section > synset->Section)
        Senses.insert(Senses.begin(), std::move(synset));
    else if (pos == kFront)
        Senses.insert(Senses.begin(), std::move(synset));
    else if (pos == kNone)
        Senses.push_back(std::move(synset));
    else
        Senses.insert(Senses.begin() + pos + 1, std::move(synset));
}

// Selects the senses whose section bit is in mask and, if headWord is given, whose head word
// equals it; mask 3 takes nouns and verbs. Synonyms, relation types and shown sections are
// gathered from just those senses.
void TWordLookup::SelectSenses(const std::string *headWord, int mask)
{
    AvailableRelations = 0;
    SectionsShown = 0;
    Dirty = true;
    if (Senses.empty())
        return;
    SelectedSenses.clear();
    Synonyms.clear();
    for (const auto &s : Senses) {
        if (!(mask & (1 << s->Section)) || (headWord && s->HeadWord != *headWord))
            continue;
        SelectedSenses.push_back(s.get());
        MergeFlaggedWords(Synonyms, s->Words);
        AvailableRelations |= s->RelationTypes();
        SectionsShown |= 1 << s->Section;
    }
    // -1 means that all selected senses count, not a single one.
    CurrentSense = -1;
}

// Narrows the view to one sense, or with -1 goes back to all senses of the sections now shown. The
// index counts in Senses, not in SelectedSenses. Returns the relation types on offer, 0 when
// nothing is selected.
int TWordLookup::SelectSense(int index)
{
    if (SelectedSenses.empty())
        return 0;
    Dirty = true;
    if (index == -1) {
        SelectAllSenses(SectionsShown);
        return AvailableRelations;
    }
    if (index < 0 || static_cast<size_t>(index) >= Senses.size())
        throw EWWError("Invalid sense number");
    CurrentSense = index;
    Synonyms.clear();
    MergeFlaggedWords(Synonyms, Senses[static_cast<size_t>(index)]->Words);
    AvailableRelations = Senses[static_cast<size_t>(index)]->RelationTypes();
    return AvailableRelations;
}

// Covers the senses in view and the targets already collected, so AddRelated neither leads back to
// a shown synset nor lists a target twice.
bool TWordLookup::IsShown(int64_t offset) const
{
    if (CurrentSense >= 0 && static_cast<size_t>(CurrentSense) < Senses.size()) {
        if (Senses[static_cast<size_t>(CurrentSense)]->Offset == offset)
            return true;
    } else {
        for (const TSynset *s : SelectedSenses)
            if (s->Offset == offset)
                return true;
    }
    for (const auto &r : Related)
        if (r->Offset == offset)
            return true;
    return false;
}

// Related grows as the loop runs, so a target reached by two relations is read once and keeps the
// word choice of the first.
void TWordLookup::AddRelated(const TSynset &synset, int typeMask, bool inflect)
{
    for (const TRelation &r : synset.Relations) {
        if (!(typeMask & (1 << r.RelationType)) || IsShown(r.TargetOffset))
            continue;
        std::unique_ptr<TSynset> target = Database.ReadSynset(r.TargetOffset);
        const int t = r.RelationType;
        // Antonyms, parts, both directions of type and similar words take the inflection of the
        // source synset; the other relation types keep their base forms.
        if (inflect && (t == 0 || t == 5 || t == 6 || t == 7 || t == 11) && synset.Inflection)
            Database.Morpher.InflectList(target->Words, synset.Inflection);
        // Word numbers start at 1; 0 or a number past the end keeps the whole list. The word is
        // copied first because assign must not be given a reference into the vector it overwrites.
        if (r.TargetWordNo && target->Words.size() >= r.TargetWordNo) {
            TFlaggedWord only = target->Words[r.TargetWordNo - 1u];
            target->Words.assign(1, only);
        }
        target->Inflection = synset.Inflection;
        Related.push_back(std::move(target));
    }
}

// Returns a reference to a member list, which a later call or selection may change. The synonyms
// view alone needs no database access.
const TFlaggedList &TWordLookup::RelatedWords(int typeMask)
{
    if (typeMask == (1 << kSynonymsView))
        return Synonyms;
    // An empty result is not treated as cached and is looked up again.
    if (!Dirty && typeMask == LastRelationMask && !Related.empty())
        return RelatedWordList;
    // Must be emptied before collecting, since IsShown would otherwise reject the targets of the
    // previous call.
    Related.clear();
    RelatedWordList.clear();
    // Only the 12 relation bits are kept, so a mask with any higher bit never matches the cache
    // and is rebuilt each time.
    LastRelationMask = typeMask & 0xFFF;
    TWWDatabase::TOpenBracket open(Database);
    if (CurrentSense == -1) {
        for (const TSynset *s : SelectedSenses)
            AddRelated(*s, typeMask, Database.InflectSynonyms);
    } else if (static_cast<size_t>(CurrentSense) < Senses.size()) {
        AddRelated(*Senses[static_cast<size_t>(CurrentSense)], typeMask, Database.InflectSynonyms);
    }
    Dirty = false;
    for (const auto &s : Related)
        MergeFlaggedWords(RelatedWordList, s->Words);
    if (typeMask & (1 << kSynonymsView))
        MergeFlaggedWords(RelatedWordList, Synonyms);
    return RelatedWordList;
}

// Puts the senses of word first and the others after them, each part in its former order, except
// that section 8 senses of word lead, grouped by label. Labels A, B, A in section 8 with a noun
// among them become A, A, B, noun. CurrentSense is an index and is not adjusted, so order the
// senses before choosing one.
void TWordLookup::OrderSenses(const std::string &word)
{
    if (Senses.size() < 2)
        return;
    std::vector<std::unique_ptr<TSynset>> first, second;
    size_t group = 0; // section-8 senses gathered at the front of the first list
    for (auto &s : Senses) {
        if (s->HeadWord != word) {
            second.push_back(std::move(s));
        } else if (s->Section != 8) {
            first.push_back(std::move(s));
        } else {
            // A new label goes to the end of the group, a known one right behind its last sense.
            size_t at = group;
            for (size_t i = group; i-- > 0;)
                if (first[i]->Label == s->Label) {
                    at = i + 1;
                    break;
                }
            first.insert(first.begin() + static_cast<long>(at), std::move(s));
            ++group;
        }
    }
    Senses.clear();
    for (auto &s : first)
        Senses.push_back(std::move(s));
    for (auto &s : second)
        Senses.push_back(std::move(s));
}

std::string TWordLookup::SectionLabel(const TSynset &synset)
{
    // A label of the synset's own takes the place of the section name.
    if (!synset.Label.empty())
        return synset.Label;
    return synset.Section >= 0 && synset.Section < 9 ? kSectionNames[synset.Section] : "";
}

// The binary search relies on the order AddRootInfo keeps. The pointer leads into RootInfos, so do
// not hold it across AddRootInfo or Clear; null means the word has no entry.
const TWordRootInfo *TWordLookup::RootInfoFor(const std::string &word) const
{
    auto it = std::lower_bound(RootInfos.begin(), RootInfos.end(), word,
                               [](const auto &a, const std::string &w) { return a.first < w; });
    return it != RootInfos.end() && it->first == word ? &it->second : nullptr;
}

// Inserts at the lower bound, which keeps the list sorted by word. The first info for a word stays
// and later ones are ignored.
void TWordLookup::AddRootInfo(const std::string &word, const std::string &info)
{
    auto it = std::lower_bound(RootInfos.begin(), RootInfos.end(), word,
                               [](const auto &a, const std::string &w) { return a.first < w; });
    if (it != RootInfos.end() && it->first == word)
        return;
    TWordRootInfo ri;
    ri.SetInfo(info);
    RootInfos.insert(it, { word, ri });
}
