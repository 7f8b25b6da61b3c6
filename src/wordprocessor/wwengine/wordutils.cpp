/*
 * Supplies the word tools of the dictionary: sorted word lists with usage flags, pronunciation
 * text, and rules that inflect English words or trace a form back to its base. The morpher
 * consults seven texts filled by LoadWordFormTexts; without them the regular rules alone apply.
 * Going forward, InflectWord picks the plural, verb or comparison method by code, and each tries
 * its irregular line before the ending rules; an empty result means no form. Going back, the
 * BaseForms methods search the irregular lines first and otherwise strip endings, which yields
 * candidates still to be looked up.
 */
#include "wordutils.h"

#include "datcomp.h"
#include "wwerrors.h"

#include <algorithm>
#include <cstring>

namespace {

// The place of a letter is its bit number: "BA" gives 2 + 4 = 6. Bits 12 to 17 are written as '0',
// which reads back as bit 0, so the round trip holds for bits 0 to 11.
const char kFlagLetters[] = "0BACEUINZSVO000000";

bool EndsWith(const std::string &s, const char *tail)
{
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

bool IsVowel(char c)
{
    return std::strchr("aeiou", c) != nullptr && c != 0;
}

bool IsKeyChar(unsigned char c)
{
    return !KeyForm(std::string(1, static_cast<char>(c))).empty();
}

// Folds ASCII letters alone; other bytes compare by value, and a word sorts before its own
// extensions. AddSortedWord searches by this order, so lists sorted in another way must not be
// passed to it.
int CompareNoCase(const std::string &a, const std::string &b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// 0 stands for no restriction and wins over a label. Otherwise regions are joined, and other bits
// stay where both sides have them; if the result holds both 2 and 4, the regions cancel out.
// Merging 2 with 4 gives 0, a word without a label.
int MergeFlags(int a, int b)
{
    if (a == 0 || b == 0)
        return 0;
    int r = (a & b) | ((a | b) & kRegionBits);
    if ((r & 2) && (r & 4))
        r = (a & b) & ~kRegionBits;
    return r;
}

uint32_t ReadI32(const unsigned char *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

int FlagsFromLetters(const std::string &letters)
{
    int flags = 0;
    for (char c : letters) {
        const char *at = std::strchr(kFlagLetters, c);
        if (c && at)
            flags |= 1 << (at - kFlagLetters);
    }
    return flags;
}

std::string LettersFromFlags(int flags)
{
    std::string s;
    for (int i = 0; i < 18; ++i)
        if (flags & (1 << i))
            s.push_back(kFlagLetters[i]);
    return s;
}

std::string UsageLabelText(int f)
{
    std::string s;
    if (f & 2)
        s += "Brit, ";
    else if (f & 16)
        s += "UK, ";
    if (f & 4)
        s += (f & 8) ? "N. Amer, " : "US, ";
    else if (f & 8)
        s += "Can, ";
    if (f & 32)
        s += "Austral, ";
    if (f & 128)
        s += "NZ, ";
    if (f & 64)
        s += "Ireland, ";
    if (f & 256)
        s += "S.Africa, ";
    if (f & 512)
        s += "Asia, ";
    if (f & 1024)
        s += "vulgar, ";
    if (f & 2048)
        s += "offensive, ";
    if (EndsWith(s, ", "))
        s.resize(s.size() - 2);
    return s;
}

int RegionFlags(int flags)
{
    const int r = flags & ~kRegisterBits;
    return r ? r : kRegionBits;
}

// dest must already be in CompareNoCase order for the binary search to hold. A duplicate keeps the
// spelling that came first and merges the flags.
void AddSortedWord(TFlaggedList &dest, const std::string &word, int flags)
{
    auto it = std::lower_bound(dest.begin(), dest.end(), word, [](const TFlaggedWord &a, const std::string &w) {
        return CompareNoCase(a.Word, w) < 0;
    });
    if (it != dest.end() && CompareNoCase(it->Word, word) == 0)
        it->Flags = MergeFlags(it->Flags, flags);
    else
        dest.insert(it, TFlaggedWord { word, flags });
}

void MergeFlaggedWords(TFlaggedList &dest, const TFlaggedList &source)
{
    for (const TFlaggedWord &w : source)
        AddSortedWord(dest, w.Word, w.Flags);
}

std::string LowerAscii(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return s;
}

std::string UpperAscii(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

// Returns the position counted from 1, leaving 0 for not found. A hit that touches a letter or
// digit is passed over: for "cat" in "concat cat" the hit at index 3 is refused and the one at
// index 7 gives 8.
size_t FindWholeWord(const std::string &word, const std::string &text)
{
    if (word.empty())
        return 0;
    const std::string w = UpperAscii(word), t = UpperAscii(text);
    for (size_t at = t.find(w); at != std::string::npos; at = t.find(w, at + 1)) {
        const bool before = at > 0 && IsKeyChar(static_cast<unsigned char>(t[at - 1]));
        const bool after = at + w.size() < t.size() && IsKeyChar(static_cast<unsigned char>(t[at + w.size()]));
        if (!before && !after)
            return at + 1;
    }
    return 0;
}

// The part before the bar belongs to regions 2 and 3, the part after it to 1 and 6. Other regions
// keep both, and ExpandPronunciation then labels them.
std::string PronunciationVariant(const std::string &p, int region)
{
    const size_t bar = p.find('|');
    if (bar == std::string::npos)
        return p;
    if (region == 1 || region == 6)
        return p.substr(bar + 1);
    if (region == 2 || region == 3)
        return p.substr(0, bar);
    return p;
}

std::string ExpandPronunciation(const std::string &p, int region)
{
    std::string out;
    bool variants = false;
    for (unsigned char c : p) {
        switch (c) {
        case ':':
            out += " or ";
            break;
        case 'A':
            out += "ey";
            break;
        case 'C':
            out += "ch";
            break;
        case 'D':
            out += "dh";
            break;
        case 'E':
            out += "eu";
            break;
        case 'N':
            out += "ng";
            break;
        case 'O':
            out += "ow";
            break;
        case 'R':
            out += "ur";
            break;
        case 'S':
            out += "sh";
            break;
        case 'T':
            out += "th";
            break;
        case 'W':
            out += "aw";
            break;
        case 'X':
            out += "xh";
            break;
        case 'Y':
            out += "oy";
            break;
        case 'Z':
            out += "zh";
            break;
        case '|':
            // This label closes the part before the bar; the one for the second part is added
            // after the loop, so "a|b" becomes "a [N. Amer], b [Brit]".
            out += " [N. Amer], ";
            variants = true;
            break;
        case 0xAE:
            out += region == 2 ? "r" : "(r)";
            break;
        case 0xE3:
            out += (region == 2 || region == 3) ? std::string("a") : std::string(1, char(0xE3));
            break;
        case 0xE4:
            out += "aa";
            break;
        case 0xE8:
            out += "eh";
            break;
        case 0xEB:
            out += "ee";
            break;
        case 0xF2:
            out += "\xF3w";
            break;
        case 0xF6:
            out += "oo";
            break;
        case 0xFF:
            out += region == 1 ? "yoo" : (region == 2 ? "oo" : "(y)oo");
            break;
        default:
            out.push_back(static_cast<char>(c));
        }
    }
    if (variants)
        out += " [Brit]";
    return out;
}

size_t TWordMorpher::LoadWordFormTexts(const unsigned char *data, size_t size)
{
    // The order of the seven texts is part of the file format and must match SaveWordFormTexts.
    std::string *texts[7] = { &IrregularNouns, &IrregularVerbs,       &IrregularAdjectives, &ComparedAdjectives,
                              &DoublingVerbs,  &BritishDoublingVerbs, &SpellingVariants };
    size_t pos = 0;
    for (std::string *t : texts) {
        if (pos + 4 > size)
            throw EWWError("Dictionary file damaged (word-form texts)");
        const int32_t len = static_cast<int32_t>(ReadI32(data + pos));
        pos += 4;
        t->clear();
        if (len > 0) {
            // The length is compared with the bytes left, because adding it to pos first could
            // overflow. A length of zero or below leaves the text empty.
            if (static_cast<size_t>(len) > size - pos)
                throw EWWError("Dictionary file damaged (word-form texts)");
            t->assign(reinterpret_cast<const char *>(data + pos), static_cast<size_t>(len));
            pos += static_cast<size_t>(len);
        }
    }
    return pos;
}

std::string TWordMorpher::SaveWordFormTexts() const
{
    std::string out;
    for (const std::string *t : { &IrregularNouns, &IrregularVerbs, &IrregularAdjectives, &ComparedAdjectives,
                                  &DoublingVerbs, &BritishDoublingVerbs, &SpellingVariants }) {
        const uint32_t n = static_cast<uint32_t>(t->size());
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
        out += *t;
    }
    return out;
}

const std::string &TWordMorpher::Group(int group) const
{
    return group == 0 ? IrregularNouns : (group == 1 ? IrregularVerbs : IrregularAdjectives);
}

// The line break before the base and the comma after it pin down a whole first field: the line
// "go,went,gone" gives "went" and "gone" for "go", and "forgo" is not mistaken for it. The text
// must therefore start with a line break. Empty fields are kept, so that a field's position keeps
// its meaning.
bool TWordMorpher::FindLine(const std::string &text, const std::string &base, std::vector<std::string> &fields)
{
    fields.clear();
    if (base.empty())
        return false;
    const std::string probe = "\n" + base + ",";
    const size_t at = text.find(probe);
    if (at == std::string::npos)
        return false;
    const size_t start = at + probe.size();
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
        end = text.size();
    std::string field;
    for (size_t i = start; i < end; ++i) {
        if (text[i] == ',') {
            fields.push_back(field);
            field.clear();
        } else {
            field.push_back(text[i]);
        }
    }
    fields.push_back(field);
    return true;
}

// Needs a line break on both sides, so the first and last entries are found only if the text
// begins and ends with one.
bool TWordMorpher::HasLine(const std::string &text, const std::string &line)
{
    return !line.empty() && text.find("\n" + line + "\n") != std::string::npos;
}

// Asks both lists whatever BritishSpelling says, because a form to be traced back may use either
// spelling. VerbForm, which makes forms, does respect the setting.
bool TWordMorpher::DoublesFinalConsonant(const std::string &stem) const
{
    const std::string key = KeyForm(stem);
    return HasLine(DoublingVerbs, key) || HasLine(BritishDoublingVerbs, key);
}

std::string TWordMorpher::PluralForm(const std::string &noun) const
{
    if (noun.empty())
        return {};
    std::vector<std::string> f;
    if (FindLine(IrregularNouns, noun, f) && !f.empty() && !f[0].empty())
        return f[0];
    if (noun.size() == 1)
        return noun + "s";
    const size_t blank = noun.find(' ');
    // The first noun takes the plural here: "piece of cake" becomes "pieces of cake", unless the
    // whole phrase has an irregular line.
    if (blank != std::string::npos && noun.compare(blank + 1, 3, "of ") == 0 && LowerAscii(noun) == noun) {
        const std::string first = PluralForm(noun.substr(0, blank));
        return first.empty() ? std::string() : first + noun.substr(blank);
    }
    // Unless InflectAll is set, other phrases and words like "Paris", a capital followed by a
    // small letter, get no plural. "DVD" passes because its second letter is a capital, and
    // becomes "DVDs".
    const bool lowerFirst = noun[0] >= 'a' && noun[0] <= 'z';
    const bool lowerSecond = noun[1] >= 'a' && noun[1] <= 'z';
    if (!InflectAll && (blank != std::string::npos || !(lowerFirst || !lowerSecond)))
        return {};
    const char last = noun.back(), before = noun[noun.size() - 2];
    if (last == 's' || last == 'x' || last == 'z' || (last == 'h' && (before == 'c' || before == 's')))
        return noun + "es";
    if (last == 'y')
        return IsVowel(before) ? noun + "s" : noun.substr(0, noun.size() - 1) + "ies";
    return noun + "s";
}

std::string TWordMorpher::VerbForm(const std::string &verb, int code) const
{
    if (verb.size() < 2)
        return {};
    std::vector<std::string> f;
    // The fields are past tense, past participle, present participle and third person. Short lines
    // are padded to four, and an empty field falls back to the regular rule. The past participle
    // tries the past tense first, so "say,said" gives "said" for both, then "saying" and "says".
    if (FindLine(IrregularVerbs, verb, f)) {
        f.resize(std::max<size_t>(f.size(), 4));
        switch (code) {
        case kPastTense:
            return f[0].empty() ? RegularVerbForm(verb, code) : f[0];
        case kPastParticiple:
            return !f[1].empty() ? f[1] : (!f[0].empty() ? f[0] : RegularVerbForm(verb, code));
        case kPresentParticiple:
            return f[2].empty() ? RegularVerbForm(verb, code) : f[2];
        case kThirdPerson:
            return f[3].empty() ? RegularVerbForm(verb, code) : f[3];
        default:
            return verb;
        }
    }
    const std::string key = KeyForm(verb);
    // The British list counts only with BritishSpelling, so a "travel" listed there gives
    // "travelled" or else "traveled". The third person doubles s and z alone: "quiz" gives
    // "quizzes" but "stop" gives "stops".
    if (HasLine(DoublingVerbs, key) || (BritishSpelling && HasLine(BritishDoublingVerbs, key))) {
        const char last = verb.back();
        switch (code) {
        case kThirdPerson:
            return (last == 's' || last == 'z') ? verb + last + "es" : verb + "s";
        case kPresentParticiple:
            return verb + last + "ing";
        case kPastTense:
        case kPastParticiple:
            return verb + last + "ed";
        default:
            return verb;
        }
    }
    return RegularVerbForm(verb, code);
}

std::string TWordMorpher::RegularVerbForm(const std::string &verb, int code) const
{
    if (verb.size() < 2)
        return {};
    const size_t blank = verb.find(' ');
    if (blank != std::string::npos) {
        // Goes back through VerbForm so that the first word may be irregular, as in "gave up" for
        // "give up". The recursion ends there, as the part passed on has no blank.
        const std::string first = VerbForm(verb.substr(0, blank), code);
        return first.empty() ? std::string() : first + verb.substr(blank);
    }
    const char last = verb.back(), before = verb[verb.size() - 2];
    std::string stem = verb;
    switch (code) {
    case kPresentParticiple:
        // The ie test must come first: "die" has to give "dying", while the e rule would make
        // "diing". A double e stays, as in "seeing".
        if (EndsWith(stem, "ie"))
            stem = stem.substr(0, stem.size() - 2) + "y";
        else if (last == 'e' && before != 'e')
            stem.pop_back();
        return stem + "ing";
    case kPastTense:
    case kPastParticiple:
        if (last == 'y')
            return IsVowel(before) ? verb + "ed" : verb.substr(0, verb.size() - 1) + "ied";
        if (last == 'e')
            return verb + "d";
        return verb + "ed";
    case kThirdPerson:
        if (last == 'y')
            return IsVowel(before) ? verb + "s" : verb.substr(0, verb.size() - 1) + "ies";
        if (last == 'e')
            return verb + "s";
        // Here o takes es too, as in "goes"; PluralForm gives such nouns a plain s.
        if (last == 'o' || last == 's' || last == 'x' || last == 'z' ||
            (last == 'h' && (before == 'c' || before == 's')))
            return verb + "es";
        return verb + "s";
    default:
        return verb;
    }
}

std::string TWordMorpher::CompareForm(const std::string &adj, int code) const
{
    if (adj.size() < 2)
        return {};
    std::vector<std::string> f;
    if (FindLine(IrregularAdjectives, adj, f)) {
        const size_t i = code == kComparative ? 0 : 1;
        return i < f.size() ? f[i] : std::string();
    }
    const bool sup = code == kSuperlative;
    const char last = adj.back(), before = adj[adj.size() - 2];
    std::string regular;
    if (last == 'e')
        regular = adj + (sup ? "st" : "r");
    else if (last == 'y' && IsVowel(before))
        regular = adj + (sup ? "est" : "er");
    else if (last == 'y')
        regular = adj.substr(0, adj.size() - 1) + (sup ? "iest" : "ier");
    else
        regular = adj + (sup ? "est" : "er");
    // Cutting er or est leaves the stem that ComparedAdjectives lists in capitals: "large" gives
    // LARG and "happy" gives HAPPI in both degrees. WordFormsText and AdjectiveBaseForms look up
    // the same stems, so the three must change together.
    const std::string stem = regular.substr(0, regular.size() - (sup ? 3 : 2));
    if (HasLine(ComparedAdjectives, UpperAscii(stem)))
        return regular;
    if (sup)
        return "most " + adj;
    // An unlisted comparative in un turns into its opposite: "unusual" gives "less usual", which
    // AdjectiveBaseForms leads back. The superlative has already returned "most unusual".
    if (adj.size() > 5 && adj.compare(0, 2, "un") == 0)
        return "less " + adj.substr(2);
    return "more " + adj;
}

std::string TWordMorpher::InflectWord(const std::string &word, int code) const
{
    if (code == kNounPlural)
        return PluralForm(word);
    // Verb codes are tested as a range, so the two past forms must stay between these values.
    if (code >= kThirdPerson && code <= kPresentParticiple)
        return VerbForm(word, code);
    if (code == kComparative || code == kSuperlative)
        return CompareForm(word, code);
    return word;
}

// A word without a form stays in the list with "*" added. The order is still that of the base
// words, so merge further words with AddSortedWord before this step, not after it.
void TWordMorpher::InflectList(TFlaggedList &list, int code) const
{
    for (TFlaggedWord &w : list) {
        const std::string inflected = InflectWord(w.Word, code);
        w.Word = inflected.empty() ? w.Word + "*" : inflected;
    }
}

void TWordMorpher::AddInflections(const std::string &word, int section, std::vector<std::string> &list) const
{
    auto add = [&list](const std::string &s) {
        if (!s.empty())
            list.push_back(s);
    };
    if (section == 0) {
        add(PluralForm(word));
    } else if (section == 1) {
        add(VerbForm(word, kPresentParticiple));
        add(VerbForm(word, kThirdPerson));
        add(VerbForm(word, kPastTense));
    } else if (section == 2) {
        add(CompareForm(word, kComparative));
        add(CompareForm(word, kSuperlative));
    }
}

std::string TWordMorpher::WordFormsText(const std::string &word, int section) const
{
    if (section < 0 || section > 2)
        return {};
    const std::string &text = Group(section);
    const std::string probe = "\n" + word + ",";
    const size_t at = text.find(probe);
    if (at != std::string::npos) {
        if (section == 1 && word == "be")
            return "am,are,is,was,were,been,being";
        size_t end = text.find('\n', at + probe.size());
        if (end == std::string::npos)
            end = text.size();
        std::string out;
        int commas = 0;
        // The fourth comma opens the extra forms, and commas of empty fields are left out:
        // "go,went,gone,,goes,x" becomes "went,gone,goes, also x".
        for (size_t i = at + probe.size(); i < end && out.size() < 200; ++i) {
            const char c = text[i];
            if (c != ',') {
                out.push_back(c);
                continue;
            }
            ++commas;
            if (commas == 4) {
                if (!out.empty() && out.back() == ',')
                    out.pop_back();
                out += ", also ";
            } else if (!out.empty() && out.back() != ',' && !EndsWith(out, ", also ")) {
                out.push_back(',');
            }
        }
        // Empty fields at the end leave a dangling comma or ", also", removed here. The final cut
        // is needed because ", also " can carry the text past the loop's limit of 200.
        while (!out.empty() && (out.back() == ',' || out.back() == ' '))
            out.pop_back();
        if (EndsWith(out, ", also"))
            out.resize(out.size() - 6);
        if (out.size() > 200)
            out.resize(200);
        return out;
    }
    if (section == 2) {
        std::string stem = word;
        if (!stem.empty() && stem.back() == 'e')
            stem.pop_back();
        else if (stem.size() > 1 && stem.back() == 'y' && !IsVowel(stem[stem.size() - 2]))
            stem.back() = 'i';
        if (HasLine(ComparedAdjectives, UpperAscii(stem)))
            return stem + "er," + stem + "est";
        return {};
    }
    if (section == 1 && !word.empty() && DoublesFinalConsonant(word)) {
        const std::string lower = LowerAscii(word);
        const std::string doubled = lower + lower.back();
        auto forms = [&word](const std::string &s) {
            const bool sz = word.back() == 's' || word.back() == 'z';
            return (sz ? s + "es," : std::string()) + s + "ed," + s + "ing";
        };
        // The British list is asked first, because its verbs show two spellings: "travel" gives
        // "travelled,travelling, or [US] traveled,traveling" with BritishSpelling, and the plain
        // forms first, then [UK], without it.
        if (HasLine(BritishDoublingVerbs, KeyForm(word)))
            return BritishSpelling ? forms(doubled) + ", or [US] " + forms(lower)
                                   : forms(lower) + ", or [UK] " + forms(doubled);
        return forms(doubled);
    }
    return {};
}

// Counts the commas from the line start up to the hit, so "gone" in "go,went,gone" returns 2 and
// adds "go". Further lines holding the form add their bases too, but the number is that of the
// last hit. 0 means none, as a hit has at least one comma.
int TWordMorpher::FindIrregularBase(const std::string &form, std::vector<std::string> &list, int group) const
{
    if (form.size() < 2)
        return 0;
    const std::string &text = Group(group);
    const std::string probe = "," + form;
    int field = 0;
    for (size_t at = text.find(probe); at != std::string::npos; at = text.find(probe, at + 1)) {
        const size_t after = at + probe.size();
        if (after < text.size() && text[after] != '\n' && text[after] != ',')
            continue;
        const size_t lineStart = text.rfind('\n', at);
        const size_t start = lineStart == std::string::npos ? 0 : lineStart + 1;
        const size_t comma = text.find(',', start);
        list.push_back(text.substr(start, comma - start));
        field = static_cast<int>(
            std::count(text.begin() + static_cast<long>(start), text.begin() + static_cast<long>(at) + 1, ','));
    }
    return field;
}

// With check on, refuses a candidate whose irregular line contradicts the word: "goed" does not
// lead to "go", as that line neither holds it nor yields it through VerbForm. A candidate without
// such a line is accepted as it is, so the list may hold strings that are no words.
void TWordMorpher::AddChecked(const std::string &word, const std::string &candidate, int group, int code,
                              std::vector<std::string> &list, bool check) const
{
    if (candidate.empty())
        return;
    std::vector<std::string> f;
    if (check && FindLine(Group(group), candidate, f)) {
        const bool listed = std::find(f.begin(), f.end(), word) != f.end();
        // Covers regular forms of irregular verbs, whose fields are empty: "says" is not in the
        // line "say,said", but VerbForm makes it.
        const bool formed = group == 1 && VerbForm(candidate, code) == word;
        if (!listed && !formed)
            return;
    }
    list.push_back(candidate);
}

void TWordMorpher::AddVerbChecked(const std::string &word, const std::string &candidate, int code,
                                  std::vector<std::string> &list, bool check) const
{
    // A verb that must double its consonant is refused when the doubling is absent: "stoped" does
    // not lead to "stop". The British list is not asked, since "traveled" is a valid American
    // form.
    if (check && HasLine(DoublingVerbs, KeyForm(candidate)))
        return;
    AddChecked(word, candidate, 1, code, list, check);
}

// Returns 1 for an irregular hit, even if several bases were added, and otherwise the number of
// candidates. Rules may overlap: "boxes" gives "box" by the es rule and then "boxe" by the s rule.
int TWordMorpher::NounBaseForms(const std::string &word, std::vector<std::string> &list, bool check) const
{
    const size_t before = list.size();
    if (FindIrregularBase(LowerAscii(word), list, 0) || FindIrregularBase(word, list, 0))
        return 1;
    list.resize(before);
    if (word.size() > 4) {
        const size_t n = word.size();
        if (EndsWith(word, "ies"))
            AddChecked(word, word.substr(0, n - 3) + "y", 0, kNounPlural, list, check);
        if (EndsWith(word, "es")) {
            const char c = word[n - 3];
            if (c == 'o' || c == 's' || c == 'x' || c == 'z' ||
                (c == 'h' && (word[n - 4] == 'c' || word[n - 4] == 's')))
                AddChecked(word, word.substr(0, n - 2), 0, kNounPlural, list, check);
        }
        const size_t blank = word.find(' ');
        if (blank != std::string::npos && blank > 0) {
            std::vector<std::string> firsts;
            NounBaseForms(word.substr(0, blank), firsts, check);
            for (const std::string &b : firsts)
                list.push_back(b + word.substr(blank));
        }
    }
    if (!word.empty() && word.back() == 's')
        AddChecked(word, word.substr(0, word.size() - 1), 0, kNounPlural, list, check);
    return static_cast<int>(list.size() - before);
}

int TWordMorpher::VerbBaseForms(const std::string &word, std::vector<std::string> &list, bool check, int &code) const
{
    const size_t before = list.size();
    if (word == "am") {
        code = kBaseForm;
        list.push_back("be");
        return 1;
    }
    const std::string w = LowerAscii(word);
    const int field = FindIrregularBase(w, list, 1);
    if (field) {
        // Indexed by the field number, with 0 unused; forms after the fourth field count as past
        // tense.
        static const int codes[] = { 0, kPastTense, kPastParticiple, kPresentParticiple, kThirdPerson };
        code = field <= 4 ? codes[field] : kPastTense;
        return 1;
    }
    list.resize(before);
    // From here code is set even if no candidate turns up, so callers must look at the return
    // value before using it.
    code = kThirdPerson;
    const size_t n = w.size();
    if (n > 2) {
        if (EndsWith(w, "ied") || EndsWith(w, "ies")) {
            if (w.back() == 'd')
                code = kPastTense;
            AddChecked(w, w.substr(0, n - 3) + "y", 1, code, list, check);
            AddChecked(w, w.substr(0, n - 1), 1, code, list, check);
        } else if (EndsWith(w, "ed") || EndsWith(w, "es")) {
            if (w.back() == 'd')
                code = kPastTense;
            // The doubled letter is dropped only for listed verbs: "stopped" gives "stop", while
            // "missed" gives "misse" and "miss".
            if (n > 4 && w[n - 3] == w[n - 4] && DoublesFinalConsonant(w.substr(0, n - 3))) {
                AddChecked(w, w.substr(0, n - 3), 1, code, list, check);
            } else {
                AddChecked(w, w.substr(0, n - 1), 1, code, list, check);
                AddVerbChecked(w, w.substr(0, n - 2), code, list, check);
            }
        } else if (EndsWith(w, "ing")) {
            code = kPresentParticiple;
            if (n > 5 && w[n - 4] == w[n - 5] && DoublesFinalConsonant(w.substr(0, n - 4))) {
                list.push_back(w.substr(0, n - 4));
            } else {
                // A lost e or ie is restored as a guess, and those two skip AddChecked: "making"
                // gives "make" and "mak", "dying" gives "dye", "dy" and "die".
                const std::string stem = w.substr(0, n - 3);
                list.push_back(stem + "e");
                AddVerbChecked(w, stem, code, list, check);
                if (!stem.empty() && stem.back() == 'y')
                    list.push_back(stem.substr(0, stem.size() - 1) + "ie");
            }
        } else if (w.back() == 's') {
            AddChecked(w, w.substr(0, n - 1), 1, code, list, check);
        }
    }
    const size_t blank = word.find(' ');
    if (blank != std::string::npos && blank > 0) {
        std::vector<std::string> firsts;
        int firstCode = code;
        VerbBaseForms(word.substr(0, blank), firsts, check, firstCode);
        if (!firsts.empty())
            code = firstCode;
        // KeyForm drops the blank and writes capitals, so "looked up" gives "lookUP" among others.
        // Its key form equals that of "look up", so it suits a search by key rather than display.
        const std::string rest = KeyForm(word.substr(blank));
        for (const std::string &b : firsts)
            list.push_back(b + rest);
    }
    return static_cast<int>(list.size() - before);
}

int TWordMorpher::AdjectiveBaseForms(const std::string &word, std::vector<std::string> &list, bool check,
                                     int &code) const
{
    const size_t before = list.size();
    const int field = FindIrregularBase(LowerAscii(word), list, 2);
    if (field) {
        // Fields 1 and 3 are comparatives and the others superlatives, so a line may hold a second
        // pair.
        code = (field == 1 || field == 3) ? kComparative : kSuperlative;
        return 1;
    }
    list.resize(before);
    const std::string w = LowerAscii(word);
    const size_t n = w.size();
    if (n > 3) {
        std::string stem;
        if (EndsWith(w, "er"))
            stem = w.substr(0, n - 2);
        else if (EndsWith(w, "est"))
            stem = w.substr(0, n - 3);
        // With check on, the stem must be a listed one. "happier" has the stem HAPPI and yields
        // "happy", then "happi" and "happie" from the plain er rule, which "larger" needs to reach
        // "large".
        if (!stem.empty() && (!check || HasLine(ComparedAdjectives, UpperAscii(stem)))) {
            if (n >= 5 && EndsWith(w, "iest")) {
                code = kSuperlative;
                AddChecked(w, w.substr(0, n - 4) + "y", 2, code, list, check);
            } else if (EndsWith(w, "ier")) {
                code = kComparative;
                AddChecked(w, w.substr(0, n - 3) + "y", 2, code, list, check);
            }
            if (EndsWith(w, "est")) {
                code = kSuperlative;
                AddChecked(w, w.substr(0, n - 3), 2, code, list, check);
                AddChecked(w, w.substr(0, n - 2), 2, code, list, check);
            } else if (EndsWith(w, "er")) {
                code = kComparative;
                AddChecked(w, w.substr(0, n - 2), 2, code, list, check);
                AddChecked(w, w.substr(0, n - 1), 2, code, list, check);
            }
        }
    }
    // Undoes the phrases made by CompareForm: "more careful" gives "CAREFUL" and "less usual"
    // gives "unUSUAL", again meant for a search by key.
    if (word.size() > 5 && word[4] == ' ' && word.find(' ') == 4) {
        const std::string head = word.substr(0, 4), rest = KeyForm(word.substr(5));
        if (head == "more") {
            code = kComparative;
            list.push_back(rest);
        } else if (head == "less") {
            code = kComparative;
            list.push_back("un" + rest);
        } else if (head == "most") {
            code = kSuperlative;
            list.push_back(rest);
        }
    }
    return static_cast<int>(list.size() - before);
}

// Replaces whole runs of letters and digits and copies the rest, so blanks and punctuation
// survive. The search minds case: an entry "colour=color" leaves "Colour" alone.
std::string TWordMorpher::ConvertSpelling(const std::string &text, int mode) const
{
    if (mode == 2 || SpellingVariants.empty())
        return text;
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (!IsKeyChar(static_cast<unsigned char>(text[i]))) {
            out.push_back(text[i++]);
            continue;
        }
        size_t j = i;
        while (j < text.size() && IsKeyChar(static_cast<unsigned char>(text[j])))
            ++j;
        const std::string word = text.substr(i, j - i);
        const std::string probe = "\n" + word + "=";
        const std::string hay = "\n" + SpellingVariants;
        const size_t at = hay.find(probe);
        if (at == std::string::npos) {
            out += word;
        } else {
            size_t end = hay.find('\n', at + probe.size());
            std::string repl =
                hay.substr(at + probe.size(), (end == std::string::npos ? hay.size() : end) - at - probe.size());
            // A leading semicolon marks a replacement that mode 3 skips, keeping the word; the
            // other modes that get this far apply it without the semicolon.
            if (!repl.empty() && repl[0] == ';')
                out += mode == 3 ? word : repl.substr(1);
            else
                out += repl;
        }
        i = j;
    }
    return out;
}
