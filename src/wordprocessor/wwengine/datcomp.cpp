/*
 * Turns dictionary text, word keys, synset counts and relation headers into their compact stored
 * form and back. Text goes through a substitution table: Compress escapes reserved bytes and then
 * puts codes in place of listed texts, and Expand undoes both, so the same table must be loaded
 * first for both. Words are reduced to a key form, coded arithmetically and cut to a 16-bit index
 * key. The readers of counts and relation headers learn how many bytes they used by encoding the
 * decoded values again.
 */
#include "datcomp.h"

#include "aricomp.h"
#include "wwerrors.h"

TDataCompressor::TDataCompressor()
{
    Clear();
}

// Byte 0 maps to an empty text and the other bytes to themselves, so a length other than 1 marks a
// byte that needs care. AddCode and Compress rely on that test.
void TDataCompressor::Clear()
{
    Codes.clear();
    Texts[0].clear();
    for (int b = 1; b < 256; ++b)
        Texts[b] = std::string(1, static_cast<char>(b));
}

void TDataCompressor::AddCode(uint8_t code, const std::string &text)
{
    // A code must never be the escape or the terminator, and its text must hold neither of them
    // nor another code byte: then every compressed text expands back to itself.
    if (code == 0 || code == '/' || Codes.size() >= 256)
        throw EWWError("Invalid substitution code");
    if (text.size() < 2 || text.size() > kMaxText)
        throw EWWError("Invalid substitution text length");
    if (Texts[code].size() != 1)
        throw EWWError("Substitution code used twice");
    for (unsigned char c : text) {
        if (c == 0 || c == '/' || c == code || Texts[c].size() != 1)
            throw EWWError("Substitution text holds a reserved byte");
    }
    for (uint8_t other : Codes) {
        if (Texts[other].find(static_cast<char>(code)) != std::string::npos)
            throw EWWError("Substitution code occurs in an earlier text");
    }
    Texts[code] = text;
    Codes.push_back(code);
}

size_t TDataCompressor::LoadTable(const uint8_t *data, size_t size)
{
    Clear();
    if (size < 4)
        throw EWWError("Dictionary file damaged (substitution table)");
    const uint32_t n = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
    if (n > 256)
        throw EWWError("Dictionary file damaged (substitution table)");
    size_t pos = 4;
    for (uint32_t i = 0; i < n; ++i) {
        if (pos + 2 > size)
            throw EWWError("Dictionary file damaged (substitution table)");
        const uint8_t code = data[pos];
        const uint8_t len = data[pos + 1];
        pos += 2;
        if (len > kMaxText || pos + len > size)
            throw EWWError("Dictionary file damaged (substitution table)");
        Texts[code] = std::string(reinterpret_cast<const char *>(data + pos), len);
        Codes.push_back(code);
        pos += len;
    }
    return pos;
}

std::string TDataCompressor::SaveTable() const
{
    std::string out;
    const uint32_t n = static_cast<uint32_t>(Codes.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    for (uint8_t code : Codes) {
        out.push_back(static_cast<char>(code));
        out.push_back(static_cast<char>(Texts[code].size()));
        out += Texts[code];
    }
    return out;
}

// One pass is enough, since AddCode keeps code bytes out of the table texts. With an empty table
// "/" is plain text here, as Compress escapes nothing in that case.
std::string TDataCompressor::Expand(const std::string &text) const
{
    if (Codes.empty())
        return text;
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // A "/" passes the next byte through untouched, so "//" gives "/"; one at the very end is
        // dropped. Byte 0 without an escape expands to nothing.
        if (b == '/') {
            if (i + 1 < text.size())
                out.push_back(text[++i]);
        } else {
            out += Texts[b];
        }
    }
    return out;
}

std::string TDataCompressor::Compress(const std::string &text) const
{
    if (Codes.empty())
        return text;
    std::string out;
    out.reserve(text.size() + 8);
    for (unsigned char c : text) {
        // Escaping has to come before substitution: afterwards a code byte from the text could not
        // be told from one that was put in. Byte 0 is escaped too.
        if (c == '/' || Texts[c].size() != 1)
            out.push_back('/');
        out.push_back(static_cast<char>(c));
    }
    // Codes run in table order, so an earlier record wins where texts overlap: with "th" before
    // "he", "the" becomes the code for "th" and a plain "e".
    for (uint8_t code : Codes) {
        const std::string &t = Texts[code];
        std::string next;
        next.reserve(out.size());
        size_t i = 0;
        while (i < out.size()) {
            // Escaped bytes stay as they are: a table text never holds "/" or a code byte.
            if (out[i] == '/' && i + 1 < out.size()) {
                next.append(out, i, 2);
                i += 2;
            } else if (out.compare(i, t.size(), t) == 0) {
                next.push_back(static_cast<char>(code));
                i += t.size();
            } else {
                next.push_back(out[i++]);
            }
        }
        out.swap(next);
    }
    return out;
}

std::string KeyForm(const std::string &word)
{
    std::string key;
    for (unsigned char c : word) {
        if (c == '[')
            break;
        char k = 0;
        if (c >= '0' && c <= '9')
            k = static_cast<char>(c);
        else if (c >= 'A' && c <= 'Z')
            k = static_cast<char>(c);
        else if (c >= 'a' && c <= 'z')
            k = static_cast<char>(c - 32);
        else if (c >= 0xC0) {
            // Small accented letters lie 0x20 above their capitals, so 0xE9 becomes 0xC9 and
            // yields 'E'. 0xFF has no such capital and is tested by its own value.
            const unsigned char l = c >= 0xE0 ? static_cast<unsigned char>(c - 0x20) : c; // fold case
            if (l <= 0xC5)
                k = 'A';
            else if (l == 0xC7)
                k = 'C';
            else if (l >= 0xC8 && l <= 0xCB)
                k = 'E';
            else if (l >= 0xCC && l <= 0xCF)
                k = 'I';
            else if (l == 0xD1)
                k = 'N';
            else if ((l >= 0xD2 && l <= 0xD6) || l == 0xD8)
                k = 'O';
            else if (l >= 0xD9 && l <= 0xDC)
                k = 'U';
            else if (c == 0xFF)
                k = 'Y';
        } else if (c == 0x8A || c == 0x9A) {
            k = 'S';
        } else if (c == 0x8E || c == 0x9E) {
            k = 'Z';
        } else if (c == 0x9F) {
            k = 'Y';
        }
        // Blanks, hyphens and other bytes without a base letter leave k at 0 and drop out, so
        // "ice-cream" and "ice cream" share the key form ICECREAM.
        if (k) {
            if (key.size() >= kMaxKeyForm)
                break;
            key.push_back(k);
        }
    }
    return key;
}

// '0' becomes 1, '9' 10, 'A' 18 and 'Z' 43, which leaves 0 free to open and close the word. Pass
// in the result of KeyForm, since '/' would collide with 0.
std::string EncodeKey(const std::string &keyForm)
{
    std::vector<uint8_t> symbols;
    symbols.reserve(keyForm.size() + 2);
    symbols.push_back(0);
    for (char c : keyForm)
        symbols.push_back(static_cast<uint8_t>(static_cast<unsigned char>(c) - 47));
    symbols.push_back(0);
    TArithEncoder enc;
    enc.Encode(symbols, KeyModel);
    enc.Flush();
    return enc.Code();
}

// Takes the first two code bytes, the first one low: 0x12 0x34 give 0x3412, which OrderedKey turns
// into 0x1234. A missing second byte counts as 0, and different words may share a key.
uint16_t IndexKeyOf(const std::string &word)
{
    const std::string code = EncodeKey(KeyForm(word));
    const uint8_t lo = static_cast<uint8_t>(code[0]);
    const uint8_t hi = code.size() > 1 ? static_cast<uint8_t>(code[1]) : 0;
    return static_cast<uint16_t>(lo | hi << 8);
}

std::string EncodeCounts(const std::vector<uint8_t> &counts)
{
    std::vector<uint8_t> symbols;
    symbols.reserve(counts.size() + 2);
    symbols.push_back(' ');
    symbols.insert(symbols.end(), counts.begin(), counts.end());
    symbols.push_back(0);
    TArithEncoder enc;
    enc.Encode(symbols, CountModel);
    enc.Flush();
    return enc.Code();
}

std::vector<uint8_t> DecodeCounts(const uint8_t *data, size_t size, size_t &codeLength)
{
    TArithDecoder dec(data, size);
    std::vector<uint8_t> counts = dec.Decode(CountModel, 0, 0, kMaxBlockWords + 1, kMaxBlockWords);
    // EncodeCounts must reproduce the stored bytes exactly; a change to its framing or model would
    // shift whatever is read after the counts.
    codeLength = EncodeCounts(counts).size();
    return counts;
}

std::string EncodeRelationHeader(const TRelationHeader &header)
{
    TArithEncoder enc;
    std::vector<uint8_t> types;
    types.push_back(12);
    types.insert(types.end(), header.Types.begin(), header.Types.end());
    types.push_back(12);
    enc.Encode(types, RelationTypeModel);
    if (!header.WordNumbers.empty()) {
        std::vector<uint8_t> numbers;
        numbers.push_back(' ');
        numbers.insert(numbers.end(), header.WordNumbers.begin(), header.WordNumbers.end());
        enc.Encode(numbers, WordNumberModel);
    }
    enc.Flush();
    return enc.Code();
}

TRelationHeader DecodeRelationHeader(const uint8_t *data, size_t size, size_t &codeLength)
{
    TArithDecoder dec(data, size);
    TRelationHeader header;
    header.Types = dec.Decode(RelationTypeModel, 12, 12, kMaxRelations + 1, kMaxRelations);
    // The word numbers are written without an end mark, so their number follows from the types: 3
    // relations ask for 6 numbers. When encoding, WordNumbers must therefore hold two entries per
    // type.
    if (!header.Types.empty())
        header.WordNumbers = dec.Decode(WordNumberModel, 255, 0, 2 * header.Types.size(), 2 * kMaxRelations);
    codeLength = EncodeRelationHeader(header).size();
    return header;
}
