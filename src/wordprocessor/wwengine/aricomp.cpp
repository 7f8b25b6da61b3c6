/*
 * Codes a run of small symbols into one binary fraction and reads it back, taking the odds of each
 * symbol from a table picked by the symbol before it. Encoder and decoder narrow the same
 * Low..High interval with the same integer arithmetic, so any change to the rounding or to a table
 * must hit both sides alike and makes existing codes unreadable. The interval lives on between
 * calls, so several runs under different models can share one code if they are decoded in the same
 * order. Flush comes after the last Encode and before Code.
 */
#include "aricomp.h"

#include "wwerrors.h"

namespace {

#include "keymodel.inc"

// The row is the previous symbol and the count of symbol s is row[s] - row[s + 1]: in row 0,
// symbol 0 has 7712 - 7293 = 419 of 7712. Every step is at least 1, so any symbol can follow any
// other.
const uint16_t kRelationRows[13][14] = {
    { 7712, 7293, 7109, 7108, 6497, 6496, 6478, 6477, 5236, 5235, 5233, 5199, 4639, 0 },
    { 1307, 677, 333, 332, 331, 330, 323, 322, 93, 92, 91, 90, 89, 0 },
    { 231, 218, 217, 215, 214, 213, 212, 51, 31, 30, 29, 26, 25, 0 },
    { 7172, 6994, 6993, 6992, 5456, 5455, 5454, 5453, 5452, 5451, 5450, 5449, 5448, 0 },
    { 433, 415, 414, 413, 412, 393, 392, 138, 77, 76, 75, 69, 68, 0 },
    { 19240, 19239, 19238, 19237, 19236, 19235, 9430, 9429, 8172, 8169, 8168, 8167, 8166, 0 },
    { 64982, 62987, 62874, 62872, 62871, 62821, 61299, 60543, 50175, 35239, 35238, 35037, 35036, 0 },
    { 64937, 64932, 64931, 64930, 64929, 64928, 63789, 63788, 15269, 15268, 15267, 15266, 15265, 0 },
    { 19447, 19381, 19376, 19375, 19374, 19373, 13078, 13016, 10393, 9042, 9041, 9040, 9039, 0 },
    { 101, 100, 99, 98, 97, 96, 95, 94, 93, 92, 84, 83, 82, 0 },
    { 3349, 2628, 2286, 2285, 2284, 2283, 2282, 2281, 2096, 2095, 2094, 775, 96, 0 },
    { 21909, 20472, 20228, 20227, 20226, 20225, 20224, 20223, 20222, 20221, 20220, 18644, 11469, 0 },
    { 65092, 63909, 63880, 63737, 60461, 60234, 60233, 9896, 9796, 9760, 9708, 9602, 792, 0 },
};

struct TWordNumberRow
{
    uint16_t q[29];
    constexpr TWordNumberRow()
        : q { 65056, 4384, 665, 237, 105, 65, 43, 31, 25, 22, 19 }
    {
        // The tail falls by one per entry, which gives each rare symbol a count of 1 and ends in
        // the required 0 at q[28].
        for (int i = 11; i < 29; ++i)
            q[i] = static_cast<uint16_t>(28 - i);
    }
};
constexpr TWordNumberRow kWordNumberRow;

struct TCountRow
{
    uint16_t q[130];
    constexpr TCountRow()
        : q { 65535, 60197, 11929, 4994, 2743, 1747, 1219, 882, 677, 554, 446, 373, 306, 268, 234,
              214,   196,   182,   163,  155,  140,  133,  126, 120, 116, 113, 111, 110, 107, 104,
              103,   102,   100,   98,   97,   96,   95,   94,  93,  91,  90,  89,  88 }
    {
        for (int i = 43; i < 130; ++i)
            q[i] = static_cast<uint16_t>(129 - i);
    }
};
constexpr TCountRow kCountRow;

const uint16_t *KeyRow(int context)
{
    // A null row is how both coder directions learn that a context is outside the model.
    return context >= 0 && context < 44 ? kKeyModelRows[context] : nullptr;
}
const uint16_t *RelationRow(int context)
{
    return context >= 0 && context < 13 ? kRelationRows[context] : nullptr;
}
const uint16_t *WordNumberRow(int)
{
    return kWordNumberRow.q;
}
const uint16_t *CountRow(int)
{
    return kCountRow.q;
}

constexpr uint32_t kHalf = 0x80000000u;
constexpr uint32_t kQuarter = 0x40000000u;

} // namespace

const TArithModel KeyModel { KeyRow, 44 };
const TArithModel RelationTypeModel { RelationRow, 13 };
const TArithModel WordNumberModel { WordNumberRow, 28 };
const TArithModel CountModel { CountRow, 129 };

void TArithEncoder::Bit(bool one)
{
    const size_t byte = BitCount / 8;
    if (Out.size() <= byte)
        Out.resize(byte + 1, 0);
    if (one)
        Out[byte] |= static_cast<uint8_t>(0x80u >> (BitCount % 8));
    ++BitCount;
}

void TArithEncoder::Encode(const std::vector<uint8_t> &symbols, const TArithModel &model)
{
    if (symbols.empty())
        throw ECompressError("");
    for (size_t i = 1; i < symbols.size(); ++i) {
        const uint16_t *q = model.Row(symbols[i - 1]);
        const int s = symbols[i];
        // A symbol with a zero count would get an empty interval that no code can point into.
        if (!q || s >= model.Symbols || q[s] <= q[s + 1])
            throw ECompressError("symbol outside its model");
        const uint32_t range = High - Low;
        const uint32_t t = q[0];
        const uint32_t oldLow = Low;
        // High is the last value inside the interval, hence the - 1; the 64-bit product keeps q *
        // range from overflowing. With WordNumberModel and a fresh encoder, symbol 27 gets
        // 0..66018 and puts out 15 zero bits, while symbol 0 puts out none.
        High = oldLow + static_cast<uint32_t>(uint64_t(q[s]) * range / t) - 1;
        Low = oldLow + static_cast<uint32_t>(uint64_t(q[s + 1]) * range / t);
        for (;;) {
            if (High < kHalf) {
                Bit(false);
                // The deferred bits are the opposite of the bit that settles them.
                for (; Pending; --Pending)
                    Bit(true);
            } else if (Low >= kHalf) {
                Bit(true);
                for (; Pending; --Pending)
                    Bit(false);
            } else if (Low >= kQuarter && High < kHalf + kQuarter) {
                // The interval straddles the middle, so the next bit is still open; count it and
                // widen around the middle. This keeps the range above a quarter of 2^32, so even a
                // count of 1 in 65535 has room.
                ++Pending;
                Low -= kQuarter;
                High -= kQuarter;
            } else {
                break;
            }
            Low = Low * 2;
            High = High * 2 + 1;
        }
    }
}

void TArithEncoder::Flush()
{
    // Either 01 or 10 names a quarter lying wholly inside the interval, so whatever bits follow
    // cannot change the decoded symbols.
    const bool low = Low < kQuarter;
    Bit(!low);
    for (uint32_t i = 0; i < Pending + 1; ++i)
        Bit(low);
    Pending = 0;
}

std::string TArithEncoder::Code() const
{
    // After exactly 8 bits this gives two bytes, the second zero, which Out does not hold yet.
    std::string code(BitCount / 8 + 1, '\0');
    for (size_t i = 0; i < code.size() && i < Out.size(); ++i)
        code[i] = static_cast<char>(Out[i]);
    return code;
}

TArithDecoder::TArithDecoder(const uint8_t *input, size_t size)
    : In(input)
    , Size(size)
{
    for (int i = 0; i < 32; ++i)
        Code = (Code << 1) | static_cast<uint32_t>(NextBit());
}

int TArithDecoder::NextBit()
{
    const size_t byte = BitPos / 8;
    const int bit = byte < Size ? (In[byte] >> (7 - BitPos % 8)) & 1 : 0;
    ++BitPos;
    return bit;
}

std::vector<uint8_t> TArithDecoder::Decode(const TArithModel &model, int stopSymbol, int startContext, size_t limit,
                                           size_t maxSymbols)
{
    std::vector<uint8_t> out;
    int context = startContext;
    while (out.size() < limit) {
        const uint16_t *q = model.Row(context);
        if (!q)
            throw EWWError("Dictionary data damaged (coder context)");
        const uint32_t t = q[0];
        const uint32_t range = High - Low;
        if (range == 0 || t == 0)
            throw EWWError("Dictionary data damaged (coder state)");
        // Inverts the encoder's rounding down exactly: q[i] <= scaled holds just when the bound
        // computed from q[i] is not above Code.
        const uint64_t value = (uint64_t(Code - Low) + 1) * t - 1;
        const uint64_t scaled = value / range;
        int s = model.Symbols - 1;
        // The first bound not above scaled closes the symbol's interval. In the WordNumberModel
        // row, scaled 50 passes 65 and stops at q[6] = 43, so s is 5.
        for (int i = 1; i <= model.Symbols; ++i) {
            if (q[i] <= scaled) {
                s = i - 1;
                break;
            }
        }
        const uint32_t oldLow = Low;
        High = oldLow + static_cast<uint32_t>(uint64_t(q[s]) * range / t) - 1;
        Low = oldLow + static_cast<uint32_t>(uint64_t(q[s + 1]) * range / t);
        for (;;) {
            // The first two cases need no adjustment, since the doubling below drops the settled
            // top bit from all three values.
            if (High < kHalf) {
            } else if (Low >= kHalf) {
            } else if (Low >= kQuarter && High < kHalf + kQuarter) {
                Low -= kQuarter;
                High -= kQuarter;
                Code -= kQuarter;
            } else {
                break;
            }
            Low = Low * 2;
            High = High * 2 + 1;
            Code = Code * 2 + static_cast<uint32_t>(NextBit());
        }
        if (s == stopSymbol)
            break;
        // Tested after the stop symbol, so a run of exactly maxSymbols followed by a stop is still
        // accepted.
        if (out.size() >= maxSymbols)
            throw EWWError("Dictionary data damaged (coded run too long)");
        out.push_back(static_cast<uint8_t>(s));
        context = s;
    }
    return out;
}
