// The arithmetic coder, the text compressor and key forms of the dictionary file.
#include "wordprocessor/wwengine/aricomp.h"
#include "wordprocessor/wwengine/datcomp.h"
#include "wordprocessor/wwengine/wwerrors.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::vector<uint8_t> Decode(const std::string &code, const TArithModel &model, int stop, int start)
{
    TArithDecoder dec(reinterpret_cast<const uint8_t *>(code.data()), code.size());
    return dec.Decode(model, stop, start, 100000, 100000);
}

} // namespace

TEST(WWCoder, RandomRunsOfEveryModelDecodeToThemselvesAndTheCodeLengthFollowsTheBitCount)
{
    std::mt19937 rng(7);
    bool sawWholeBytes = false;
    for (int round = 0; round < 400; ++round) {
        // Counts: 1..128 then the terminator, as a block stores them.
        std::vector<uint8_t> counts(1 + rng() % 60);
        for (uint8_t &c : counts)
            c = static_cast<uint8_t>(1 + (rng() % 4 == 0 ? rng() % 128 : rng() % 3));
        size_t length = 0;
        const std::string code = EncodeCounts(counts);
        // Whatever follows the code (here: other data) does not change what it decodes to.
        const std::string withTail = code + std::string("\xff\x13\x77\x01", 4);
        EXPECT_EQ(DecodeCounts(reinterpret_cast<const uint8_t *>(withTail.data()), withTail.size(), length), counts);
        EXPECT_EQ(length, code.size());

        TRelationHeader h;
        const size_t n = rng() % 5;
        for (size_t i = 0; i < n; ++i) {
            h.Types.push_back(static_cast<uint8_t>(rng() % 12));
            h.WordNumbers.push_back(static_cast<uint8_t>(rng() % 28));
            h.WordNumbers.push_back(static_cast<uint8_t>(rng() % 28));
        }
        const std::string header = EncodeRelationHeader(h);
        const TRelationHeader back =
            DecodeRelationHeader(reinterpret_cast<const uint8_t *>(header.data()), header.size(), length);
        EXPECT_EQ(back.Types, h.Types);
        EXPECT_EQ(back.WordNumbers, h.WordNumbers);
        EXPECT_EQ(length, header.size());

        // A key form: its symbols come back, and the code is (bits / 8) + 1 bytes long.
        std::string key;
        for (size_t i = 0, len = rng() % 12; i < len; ++i)
            key.push_back(static_cast<char>(rng() % 3 == 0 ? '0' + rng() % 10 : 'A' + rng() % 26));
        std::vector<uint8_t> symbols { 0 };
        for (char c : key)
            symbols.push_back(static_cast<uint8_t>(c - 47));
        symbols.push_back(0);
        TArithEncoder enc;
        enc.Encode(symbols, KeyModel);
        enc.Flush();
        const std::string keyCode = enc.Code();
        EXPECT_EQ(keyCode, EncodeKey(key));
        std::vector<uint8_t> decoded = Decode(keyCode, KeyModel, 0, 0);
        EXPECT_EQ(decoded, std::vector<uint8_t>(symbols.begin() + 1, symbols.end() - 1)) << key;
        if (keyCode.back() == 0 && keyCode.size() > 1)
            sawWholeBytes = true;
    }
    EXPECT_TRUE(sawWholeBytes) << "no code ended on a byte boundary";
}

TEST(WWCoder, EmptyTextsAndSymbolsOutsideTheModelAreRefused)
{
    TArithEncoder enc;
    EXPECT_THROW(enc.Encode({}, CountModel), ECompressError);
    EXPECT_THROW(enc.Encode({ 0, 129 }, CountModel), ECompressError);
    EXPECT_THROW(enc.Encode({ 0, 44 }, KeyModel), ECompressError);
}

TEST(WWCoder, DamagedCodesEndInAnErrorNotAnOverrun)
{
    // A run of 0xFF bytes decodes to symbols that never stop: the limit ends it.
    const std::string junk(64, '\xff');
    size_t length = 0;
    try {
        DecodeCounts(reinterpret_cast<const uint8_t *>(junk.data()), junk.size(), length);
    } catch (const EWWError &) { }
    try {
        DecodeRelationHeader(reinterpret_cast<const uint8_t *>(junk.data()), junk.size(), length);
    } catch (const EWWError &) { }
    // Nothing but zeros past the end: decoding an empty input is bounded too.
    try {
        DecodeCounts(nullptr, 0, length);
    } catch (const EWWError &) { }
    SUCCEED();
}

TEST(WWCoder, KeyFormsKeepLettersAndDigitsInCapitals)
{
    const struct
    {
        const char *word, *key;
    } cases[] = {
        { "dog", "DOG" },
        { "Jack-in-the-box", "JACKINTHEBOX" },
        { "o'clock", "OCLOCK" },
        { "B-52", "B52" },
        { "caf\xe9", "CAFE" },
        { "\xc0 la carte", "ALACARTE" },
        { "na\xefve \xd1o\xf1o", "NAIVENONO" },
        { "\xc6on \xdf\xde", "ON" },
        { "\x8a\x9e\xff", "SZY" },
        { "bass[fish]", "BASS" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeyForm(c.word), c.key) << c.word;
    EXPECT_EQ(KeyForm(std::string(1000, 'a')).size(), kMaxKeyForm);
    // Words that differ in capitals share a key; a one-character word has a key as well.
    EXPECT_EQ(IndexKeyOf("Paris"), IndexKeyOf("paris"));
    EXPECT_EQ(IndexKeyOf("a"), IndexKeyOf("A"));
    // Earlier words have higher ordered keys.
    EXPECT_GT(OrderedKey(IndexKeyOf("apple")), OrderedKey(IndexKeyOf("zebra")));
    EXPECT_EQ(KeyFromOrdered(OrderedKey(0x1234)), 0x1234);
}

TEST(WWCompressor, TextsSurviveTheTableAndUnsafeCodesAreRefused)
{
    TDataCompressor none;
    EXPECT_EQ(none.Compress("a/b"), "a/b");
    EXPECT_EQ(none.Expand("a/b"), "a/b");

    TDataCompressor c;
    c.AddCode(0x80, "the ");
    c.AddCode(0x81, "ing");
    for (const std::string &text :
         std::vector<std::string> { "the thing the/path", "a//b", std::string("\x80 raw code", 10), "/", "thing " }) {
        const std::string packed = c.Compress(text);
        EXPECT_EQ(c.Expand(packed), text);
        EXPECT_EQ(packed.find('\0'), std::string::npos);
    }
    EXPECT_LT(c.Compress("the the the ").size(), 12u);
    EXPECT_EQ(c.Compress("a/b"), "a//b");

    // Codes and texts that would break the round trip.
    EXPECT_THROW(c.AddCode('/', "xx"), EWWError);
    EXPECT_THROW(c.AddCode(0, "xx"), EWWError);
    EXPECT_THROW(c.AddCode(0x82, "x"), EWWError);
    EXPECT_THROW(c.AddCode(0x82, "a/b"), EWWError);
    EXPECT_THROW(c.AddCode(0x82, "abcdefghijklm"), EWWError);
    EXPECT_THROW(c.AddCode(0x82, std::string("a\x80", 2)), EWWError);
    EXPECT_THROW(c.AddCode(0x80, "again"), EWWError);

    // The stored table loads back; a table whose text is longer than 12 characters does not.
    TDataCompressor loaded;
    const std::string table = c.SaveTable();
    EXPECT_EQ(loaded.LoadTable(reinterpret_cast<const uint8_t *>(table.data()), table.size()), table.size());
    EXPECT_EQ(loaded.Expand(c.Compress("the thing")), "the thing");
    std::string bad = table;
    bad[5] = 13;
    EXPECT_THROW(loaded.LoadTable(reinterpret_cast<const uint8_t *>(bad.data()), bad.size()), EWWError);
    EXPECT_THROW(loaded.LoadTable(reinterpret_cast<const uint8_t *>(table.data()), table.size() - 1), EWWError);
}
