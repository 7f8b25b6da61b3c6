#pragma once

// A synset (one sense: its words, gloss, examples and typed relations) and the result of a
// look-up: the senses in display order, the selection, synonyms and related words.

#include "wordutils.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDataCompressor;
class TWWDatabase;

struct TRelation
{
    uint8_t RelationType = 0; // 0..11
    uint32_t TargetOffset = 0;
    uint8_t SourceWordNo = 0; // 0: the whole synset, k: its k-th word
    uint8_t TargetWordNo = 0;
};

extern const char *const kRelationNames[12];
extern const char *const kSectionNames[9];
constexpr char kSectionLetters[] = "nvarpcoix";
constexpr int kSynonymsView = 12;
constexpr int kAllSections = 511;

class TSynset
{
public:
    std::string HeadWord, Gloss, Label;
    int Inflection = 0;
    int64_t Offset = -1;
    TFlaggedList Words, WordsWithFlags;
    std::vector<std::string> Examples;
    std::vector<TRelation> Relations;
    int Section = 0;
    int HeadFlags = 0;

    void Clear();
    // Reads a record from at most `size` bytes (the header, target offsets, NUL-terminated text).
    void LoadFromBytes(const uint8_t *data, size_t size, const TDataCompressor &compressor);
    std::string SaveToBytes(const TDataCompressor &compressor) const;
    void ParseText(const std::string &text);
    std::string FormatText() const;
    void SelectWord(const std::string &word);
    int RelationTypes() const;
    int WordFlags(size_t i) const { return i < WordsWithFlags.size() ? WordsWithFlags[i].Flags : 0; }
};

class TWordRootInfo
{
public:
    std::string Pronunciations, Usage;
    void SetInfo(const std::string &info);
    std::string EquivalentWord() const;
    int UsageFlags(char sectionLetter) const;
};

class TWordLookup
{
public:
    explicit TWordLookup(TWWDatabase &database)
        : Database(database)
    { }
    TWWDatabase &Database;
    std::vector<std::unique_ptr<TSynset>> Senses;
    std::vector<TSynset *> SelectedSenses;
    std::vector<std::unique_ptr<TSynset>> Related;
    TFlaggedList Synonyms, RelatedWordList;
    int LastRelationMask = 0, AvailableRelations = 0, SectionsShown = kAllSections;
    int CurrentSense = -1;
    bool Dirty = false;
    // Index words that answered the look-up, in ordinal order, with their infos.
    std::vector<std::pair<std::string, TWordRootInfo>> RootInfos;

    void Clear();
    void AddSense(std::unique_ptr<TSynset> synset);
    void SelectSenses(const std::string *headWord, int sectionMask);
    void SelectAllSenses(int sectionMask) { SelectSenses(nullptr, sectionMask); }
    int SelectSense(int index);
    const TFlaggedList &RelatedWords(int typeMask);
    const TFlaggedList &RelatedWordsOfType(int type) { return RelatedWords(1 << type); }
    bool IsShown(int64_t offset) const;
    void OrderSenses(const std::string &word);
    static std::string SectionLabel(const TSynset &synset);
    const TWordRootInfo *RootInfoFor(const std::string &word) const;
    void AddRootInfo(const std::string &word, const std::string &info);

private:
    void AddRelated(const TSynset &synset, int typeMask, bool inflect);
};
