#pragma once

// The fixed-model arithmetic coder of the dictionary file: 32-bit low/high with deferred bits,
// most significant bit first. The models are constants of the file format, shared by the
// generator and the reader.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TArithModel
{
    // The cumulative counts for a context, descending, q[0] the total and q[Symbols] == 0.
    const uint16_t *(*Row)(int context);
    int Symbols;
};

extern const TArithModel KeyModel; // symbols 0..43: "/", "0".."9", "A".."Z" less 47
extern const TArithModel RelationTypeModel; // 0..11 relation types, 12 terminator
extern const TArithModel WordNumberModel; // 0..27
extern const TArithModel CountModel; // 1..128 synset counts, 0 terminator

class TArithEncoder
{
public:
    // Encodes symbols[1..] each in the context of the symbol before it (symbols[0] is only a
    // context). An empty text is refused.
    void Encode(const std::vector<uint8_t> &symbols, const TArithModel &model);
    void Flush();
    // The code: whole bytes up to and including the byte that would take the next bit.
    std::string Code() const;

private:
    void Bit(bool one);
    uint32_t High = 0xFFFFFFFFu, Low = 0, Pending = 0;
    size_t BitCount = 0;
    std::vector<uint8_t> Out;
};

class TArithDecoder
{
public:
    // Bytes past the end of the input read as zero, so a code may end anywhere.
    TArithDecoder(const uint8_t *input, size_t size);
    // Decodes symbols, each in the context of the last one stored (startContext first), until a
    // stop symbol (not stored) or `limit` symbols are stored. More than `maxSymbols` without a
    // stop is a damaged input (EWWError).
    std::vector<uint8_t> Decode(const TArithModel &model, int stopSymbol, int startContext, size_t limit,
                                size_t maxSymbols);

private:
    int NextBit();
    const uint8_t *In;
    size_t Size, BitPos = 0;
    uint32_t High = 0xFFFFFFFFu, Low = 0, Code = 0;
};
