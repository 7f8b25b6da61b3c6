#pragma once

// The dictionary file: its trailer, index directory, cached index blocks and synset records,
// and the look-up of a typed word (with the base forms of an inflected word).

#include "datatyp.h"
#include "datcomp.h"
#include "wordutils.h"

#include <array>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One word of an index block.
struct TIndexRec
{
    std::string Word; // display spelling
    std::string Info;
    std::vector<uint32_t> Pointers; // synset offsets in sense order
    std::string Root; // key form it was found under
    int Inflection = 0;
};

// One parsed index block: its entries sorted by key form (ordinal, duplicates kept).
struct TIndexDiskRec
{
    uint16_t BlockKey = 0;
    std::vector<std::pair<std::string, TIndexRec>> Words;
    void ParseBlock(uint16_t key, const uint8_t *data, size_t size, const TDataCompressor &compressor);
};

class TWWDatabase;

class TIndexLookup
{
public:
    explicit TIndexLookup(TWWDatabase &database)
        : Database(database)
    { }
    using TCallback = std::function<void(const TIndexRec &entry, int sectionMask)>;

    TWWDatabase &Database;
    std::array<std::vector<std::pair<uint8_t, uint32_t>>, 256> Directory;
    uint32_t BlockAreaSize = 0;
    static constexpr size_t MaxCachedBlocks = 12;
    std::deque<std::unique_ptr<TIndexDiskRec>> BlockCache; // least recently used first
    std::string LastKey, LastWord;
    TIndexDiskRec EmptyBlock;
    TIndexDiskRec *CurrentBlock = &EmptyBlock;
    int BlockReads = 0; // blocks read from the file (the cache's misses)

    // Reads the directory from the index part; returns the bytes used.
    size_t LoadDirectory(const uint8_t *data, size_t size);
    bool LocateBlock(uint16_t key, uint32_t &offset, uint32_t &length) const;
    bool FindInBucket(int bucket, uint8_t lowByte, size_t &position) const;
    bool LoadBlock(uint16_t key);
    void FindWord(const std::string &word, bool useMorphology, const TCallback &callback);
    // The index words around word (the last word searched when empty): display words with their
    // usage flags, in key-form order; returns the word's position, -1 when there is no word.
    int ListNearbyWords(TFlaggedList &list, int n, const std::string &word);

private:
    // The range [first, last) of entries of CurrentBlock with this key form.
    std::pair<size_t, size_t> Run(const std::string &keyForm) const;
};

class TWWDatabase
{
public:
    TWWDatabase();
    ~TWWDatabase();
    TWWDatabase(const TWWDatabase &) = delete;
    TWWDatabase &operator=(const TWWDatabase &) = delete;

    void SetFileName(const std::string &name);
    const std::string &FileName() const { return Name; }
    void OpenFile();
    void CloseFile();
    struct TOpenBracket
    {
        explicit TOpenBracket(TWWDatabase &db)
            : Db(db)
        {
            Db.OpenFile();
        }
        ~TOpenBracket() { Db.CloseFile(); }
        TWWDatabase &Db;
    };

    // Reads the index part once; a failed read leaves no index, so the next call tries again.
    void LoadIndex();
    bool IndexLoaded() const { return Index != nullptr; }
    int SectionOf(int64_t offset) const;
    std::unique_ptr<TSynset> ReadSynset(uint32_t offset);
    void LookUpWord(const std::string &word);
    const std::string &LastSearchedWord() const;
    // Reads `length` bytes at `offset` of the open file (EWWError when short).
    std::string ReadAt(uint64_t offset, size_t length);

    std::string LastWord;
    std::unique_ptr<TIndexLookup> Index;
    bool UseMorphology = true;
    bool InflectSynonyms = true;
    TWordLookup Lookup;
    TWordMorpher Morpher;
    TDataCompressor Compressor;
    bool BritishSpellingLocale = false;
    uint32_t IndexBlockBase = 0, DirectoryStart = 0;
    uint32_t SectionLimit[9] = {};

private:
    void AddIndexEntry(const TIndexRec &entry, int sectionMask);
    std::string Name;
    std::FILE *Stream = nullptr;
    int OpenCount = 0;
    uint64_t FileSize = 0;
};

// Writes a whole dictionary file from synsets and index words (the generator's side).
class TWWDatabaseWriter
{
public:
    struct TWordEntry
    {
        std::string Word, Info;
        std::vector<uint32_t> SynsetIds; // indices into Synsets, in sense order
    };
    // Synsets in section order; each relation's TargetOffset holds the target's index into
    // Synsets until Write replaces it by the record's offset.
    std::vector<TSynset> Synsets;
    std::vector<TWordEntry> Words;
    TDataCompressor Compressor;
    TWordMorpher Morpher;
    std::string Notice;

    // The file's bytes; EWWError when a limit of the format is passed.
    std::string Write();
};
