#pragma once

// The text compressor of the dictionary file (a byte stands for a text of up to 12 characters)
// and the coded parts built on the arithmetic coder: word keys, synset counts, relation headers.

#include <cstdint>
#include <string>
#include <vector>

class TDataCompressor
{
public:
    TDataCompressor();
    static constexpr size_t kMaxText = 12;

    // The stored table: u32 count, then per record a code byte, a length byte and the text.
    // Reading stops at `end`; a short or malformed table is an EWWError. Returns the bytes read.
    size_t LoadTable(const uint8_t *data, size_t size);
    std::string SaveTable() const;
    // Adds a record (writer side); refuses a code or text that would break the round trip.
    void AddCode(uint8_t code, const std::string &text);
    void Clear();

    std::string Expand(const std::string &text) const;
    std::string Compress(const std::string &text) const;
    int Count() const { return static_cast<int>(Codes.size()); }

private:
    std::string Texts[256];
    std::vector<uint8_t> Codes;
};

// The key form of a word: digits and letters in capitals (accented Latin-1 letters by their base
// letter), up to the first "[" and at most 256 characters.
std::string KeyForm(const std::string &word);
constexpr size_t kMaxKeyForm = 256;

std::string EncodeKey(const std::string &keyForm);
uint16_t IndexKeyOf(const std::string &word);
// Orders keys as the directory does: first code byte high, so a higher ordered key holds
// alphabetically earlier words.
inline int OrderedKey(uint16_t key)
{
    return (key & 0xFF) * 256 + (key >> 8);
}
inline uint16_t KeyFromOrdered(int ordered)
{
    return static_cast<uint16_t>(((ordered & 0xFF) << 8) | ((ordered >> 8) & 0xFF));
}

std::string EncodeCounts(const std::vector<uint8_t> &counts);
// The counts and the number of code bytes they take.
std::vector<uint8_t> DecodeCounts(const uint8_t *data, size_t size, size_t &codeLength);

struct TRelationHeader
{
    std::vector<uint8_t> Types; // 0..11
    std::vector<uint8_t> WordNumbers; // source, target per relation (0..27)
};
std::string EncodeRelationHeader(const TRelationHeader &header);
TRelationHeader DecodeRelationHeader(const uint8_t *data, size_t size, size_t &codeLength);

constexpr size_t kMaxBlockWords = 4200;
constexpr size_t kMaxRelations = 1250;
