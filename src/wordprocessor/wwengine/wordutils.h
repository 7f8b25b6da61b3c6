#pragma once

// English word forms (base forms of an inflected word and inflections of a base), the usage
// flags with their labels, and pronunciation display. The rule texts come from the dictionary
// file; everything else is fixed here.

#include <string>
#include <vector>

// A word with its usage flags (0: none).
struct TFlaggedWord
{
    std::string Word;
    int Flags = 0;
};
using TFlaggedList = std::vector<TFlaggedWord>;

// Inflection codes.
enum : int {
    kBaseForm = 0,
    kNounPlural = 1,
    kThirdPerson = 2,
    kPastTense = 3,
    kPastParticiple = 4,
    kPresentParticiple = 5,
    kComparative = 6,
    kSuperlative = 7
};

constexpr int kRegionBits = 1023;
constexpr int kRegisterBits = 3072;

int FlagsFromLetters(const std::string &letters);
std::string LettersFromFlags(int flags);
std::string UsageLabelText(int flags);
int RegionFlags(int flags);
// Adds each word of source with its flags to dest (kept sorted, compared without regard to
// case, no duplicates); a word already there gets the merged flags.
void MergeFlaggedWords(TFlaggedList &dest, const TFlaggedList &source);
void AddSortedWord(TFlaggedList &dest, const std::string &word, int flags);

std::string LowerAscii(std::string s);
std::string UpperAscii(std::string s);
// The position (1-based) of word in text, compared in capitals, not inside a longer word; 0 when
// absent.
size_t FindWholeWord(const std::string &word, const std::string &text);

std::string PronunciationVariant(const std::string &p, int region);
std::string ExpandPronunciation(const std::string &p, int region);

class TWordMorpher
{
public:
    // The seven rule texts in file order.
    std::string IrregularNouns, IrregularVerbs, IrregularAdjectives, ComparedAdjectives, DoublingVerbs,
        BritishDoublingVerbs, SpellingVariants;
    bool BritishSpelling = false;
    bool InflectAll = false;

    // Reads the seven counted texts; returns the bytes read (EWWError on a short text).
    size_t LoadWordFormTexts(const unsigned char *data, size_t size);
    std::string SaveWordFormTexts() const;

    std::string PluralForm(const std::string &noun) const;
    std::string VerbForm(const std::string &verb, int code) const;
    std::string RegularVerbForm(const std::string &verb, int code) const;
    std::string CompareForm(const std::string &adjective, int code) const;
    std::string InflectWord(const std::string &word, int code) const;
    void InflectList(TFlaggedList &list, int code) const;
    void AddInflections(const std::string &word, int section, std::vector<std::string> &list) const;
    std::string WordFormsText(const std::string &word, int section) const;

    int NounBaseForms(const std::string &word, std::vector<std::string> &list, bool check) const;
    int VerbBaseForms(const std::string &word, std::vector<std::string> &list, bool check, int &code) const;
    int AdjectiveBaseForms(const std::string &word, std::vector<std::string> &list, bool check, int &code) const;
    int FindIrregularBase(const std::string &form, std::vector<std::string> &list, int group) const;
    bool DoublesFinalConsonant(const std::string &stem) const;

    std::string ConvertSpelling(const std::string &text, int mode) const;

private:
    const std::string &Group(int group) const;
    // The fields after the base of the line for base in text; false when it has no line.
    static bool FindLine(const std::string &text, const std::string &base, std::vector<std::string> &fields);
    static bool HasLine(const std::string &text, const std::string &line);
    void AddChecked(const std::string &word, const std::string &candidate, int group, int code,
                    std::vector<std::string> &list, bool check) const;
    void AddVerbChecked(const std::string &word, const std::string &candidate, int code, std::vector<std::string> &list,
                        bool check) const;
};
