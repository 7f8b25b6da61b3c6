/*
 * Reads and writes a dictionary file made of synset records, index blocks, a block directory, the
 * compression table, word form texts, a notice and a fixed trailer. A lookup loads the index once,
 * turns the word into a 16-bit key, finds that key's block through the directory, and passes
 * matching entries to a callback that reads their synsets and collects the senses. Base forms
 * proposed by the morpher go the same way, limited to one part of speech. Reads need the stream
 * open, so callers hold a counted open bracket around them. The writer produces the same layout in
 * two passes, and its limits and byte order have to agree with the checks made on loading.
 */
#include "wwdata.h"

#include "wwerrors.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// Eleven 32-bit numbers: the start of the index blocks, the start of the directory and nine
// section limits, so 11 * 4 = 44 bytes.
constexpr size_t kTrailerSize = 44;
constexpr size_t kNoticeSize = 598;
// No record length is stored beside a synset pointer, so the reader fetches up to this many bytes
// and the writer refuses longer records. Raising it in the writer alone would cut records off on
// reading.
constexpr size_t kMaxSynsetRecord = 4096;
// Pointers and block offsets take three bytes, so neither the synset area nor the block area may
// outgrow this.
constexpr uint32_t kU24Limit = 1u << 24;

// Assembles the value byte by byte, low byte first, so the result does not depend on the machine's
// byte order. The caller must have checked that four bytes are there.
uint32_t U32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t U24(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}
void PutU32(std::string &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU24(std::string &out, uint32_t v)
{
    for (int i = 0; i < 3; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Empty fields are kept, so positions in parallel lists stay aligned: "a;;b" gives three parts and
// an empty string gives one empty part.
std::vector<std::string> Split(const std::string &s, char sep)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

[[noreturn]] void Damaged(const char *what)
{
    throw EWWError(std::string("Dictionary file damaged (") + what + ")");
}

// Info without a backslash yields 0 at once, which spares parsing it for each word in a nearby
// list.
int IndexRecUsageFlags(const TIndexRec &entry)
{
    const size_t slash = entry.Info.find('\\');
    if (slash == std::string::npos)
        return 0;
    TWordRootInfo info;
    info.SetInfo(entry.Info);
    return info.UsageFlags(0);
}

} // namespace

// --- Index blocks ---

void TIndexDiskRec::ParseBlock(uint16_t key, const uint8_t *data, size_t size, const TDataCompressor &compressor)
{
    // A block holds the compressed words up to a zero byte, the infos up to a second zero byte,
    // the encoded sense counts, and then three bytes for each pointer. Words and infos are joined
    // with semicolons and matched by position.
    BlockKey = key;
    Words.clear();
    if (size == 0 || data[0] == 0)
        return;
    // The first zero byte ends the word list, which works because the writer rejects compressed
    // text that contains a zero.
    const uint8_t *wEnd = static_cast<const uint8_t *>(memchr(data, 0, size));
    if (!wEnd)
        Damaged("index block words");
    const std::vector<std::string> words = Split(
        compressor.Expand(std::string(reinterpret_cast<const char *>(data), static_cast<size_t>(wEnd - data))), ';');
    size_t pos = static_cast<size_t>(wEnd - data) + 1;
    const uint8_t *rEnd = pos < size ? static_cast<const uint8_t *>(memchr(data + pos, 0, size - pos)) : nullptr;
    if (!rEnd)
        Damaged("index block infos");
    const std::vector<std::string> infos =
        Split(std::string(reinterpret_cast<const char *>(data + pos), static_cast<size_t>(rEnd - (data + pos))), ';');
    pos = static_cast<size_t>(rEnd - data) + 1;
    // Receives the number of bytes the encoded counts took, which is where the pointers begin.
    size_t codeLength = 0;
    const std::vector<uint8_t> counts = DecodeCounts(data + pos, size - pos, codeLength);
    // Each word needs its own count. With a mismatch, the pointers after it would be dealt out to
    // the wrong words.
    if (counts.size() != words.size())
        throw EWWError("Glossmere index error");
    pos += codeLength;
    Words.reserve(words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        TIndexRec rec;
        rec.Word = words[i];
        // A short info list is tolerated, and the remaining words get empty info.
        rec.Info = i < infos.size() ? infos[i] : std::string();
        // Checked before reading the word's pointers: a word with 4 senses needs 12 more bytes.
        if (pos + 3u * counts[i] > size)
            Damaged("index block pointers");
        for (unsigned k = 0; k < counts[i]; ++k, pos += 3)
            rec.Pointers.push_back(U24(data + pos));
        Words.emplace_back(KeyForm(rec.Word), std::move(rec));
    }
    // Run searches by bisection and needs key form order, while the file keeps the writer's order.
    // The stable sort leaves words with equal key forms in file order.
    std::stable_sort(Words.begin(), Words.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
}

// Each of the 256 buckets is a count byte followed by that many entries of one low key byte and a
// three-byte offset. Returns the bytes used, so the caller can find the table that follows.
// BlockAreaSize must already be set, as offsets are checked against it.
size_t TIndexLookup::LoadDirectory(const uint8_t *data, size_t size)
{
    size_t pos = 0;
    uint32_t previous = 0;
    for (auto &bucket : Directory) {
        bucket.clear();
        if (pos >= size)
            Damaged("index directory");
        const uint8_t n = data[pos++];
        if (pos + 4u * n > size)
            Damaged("index directory");
        for (unsigned i = 0; i < n; ++i, pos += 4) {
            const uint8_t low = data[pos];
            const uint32_t offset = U24(data + pos + 1);
            // Low bytes must rise strictly within a bucket for the binary search. Offsets may not
            // fall, even from one bucket to the next, since LocateBlock gets a length by
            // subtracting neighbouring offsets.
            if ((i > 0 && low <= bucket.back().first) || offset < previous || offset > BlockAreaSize)
                Damaged("index directory order");
            previous = offset;
            bucket.emplace_back(low, offset);
        }
    }
    return pos;
}

// Binary search that sets position to the match or, failing that, to where the byte would be
// inserted. An empty bucket gives false and position 0.
bool TIndexLookup::FindInBucket(int bucket, uint8_t lowByte, size_t &position) const
{
    const auto &entries = Directory[static_cast<size_t>(bucket)];
    long lo = 0, hi = static_cast<long>(entries.size()) - 1;
    bool found = false;
    while (hi >= lo) {
        const long mid = (lo + hi) / 2;
        if (entries[static_cast<size_t>(mid)].first < lowByte) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (entries[static_cast<size_t>(mid)].first == lowByte) {
                found = true;
                // With hi now at mid - 1, this ends the loop and leaves lo on the match.
                lo = mid;
            }
        }
    }
    position = static_cast<size_t>(lo);
    return found;
}

// The key's high byte picks the bucket and its low byte the entry. Lengths are not stored: with
// blocks at 0 and 500 in an area of 1200 bytes, the first is 500 long and the last 700.
bool TIndexLookup::LocateBlock(uint16_t key, uint32_t &offset, uint32_t &length) const
{
    const int bucket = key >> 8;
    size_t pos = 0;
    if (!FindInBucket(bucket, static_cast<uint8_t>(key & 0xFF), pos))
        return false;
    const auto &entries = Directory[static_cast<size_t>(bucket)];
    offset = entries[pos].second;
    uint32_t end = BlockAreaSize;
    if (pos + 1 < entries.size()) {
        end = entries[pos + 1].second;
    } else {
        // The block runs to the first block of the next bucket that has one.
        for (size_t b = static_cast<size_t>(bucket) + 1; b < 256; ++b)
            if (!Directory[b].empty()) {
                end = Directory[b].front().second;
                break;
            }
    }
    length = end - offset;
    return true;
}

// Makes CurrentBlock the block for key, from the cache or the file. A false result means the key
// has no block; CurrentBlock is then the empty block, so Run can still be called and finds
// nothing. A read needs the database open.
bool TIndexLookup::LoadBlock(uint16_t key)
{
    for (size_t i = 0; i < BlockCache.size(); ++i) {
        if (BlockCache[i]->BlockKey == key) {
            // A hit moves to the back, so the front is the least recently used block. Only the
            // owning pointer moves; the block itself keeps its address.
            auto hit = std::move(BlockCache[i]);
            BlockCache.erase(BlockCache.begin() + static_cast<long>(i));
            BlockCache.push_back(std::move(hit));
            CurrentBlock = BlockCache.back().get();
            return true;
        }
    }
    uint32_t offset = 0, length = 0;
    if (!LocateBlock(key, offset, length)) {
        CurrentBlock = &EmptyBlock;
        return false;
    }
    const std::string bytes = Database.ReadAt(uint64_t(Database.IndexBlockBase) + offset, length);
    auto block = std::make_unique<TIndexDiskRec>();
    block->ParseBlock(key, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), Database.Compressor);
    ++BlockReads;
    // Eviction waits until the new block has been read and parsed, so an exception above leaves
    // the cache and CurrentBlock as they were. The block dropped may be the current one, hence the
    // reassignment below.
    if (BlockCache.size() >= MaxCachedBlocks)
        BlockCache.pop_front();
    BlockCache.push_back(std::move(block));
    CurrentBlock = BlockCache.back().get();
    return true;
}

// Gives the half-open range of positions in CurrentBlock whose key form equals keyForm; both ends
// are equal when there is none. The positions hold only until another block is loaded.
std::pair<size_t, size_t> TIndexLookup::Run(const std::string &keyForm) const
{
    const auto &w = CurrentBlock->Words;
    auto lo =
        std::lower_bound(w.begin(), w.end(), keyForm, [](const auto &a, const std::string &k) { return a.first < k; });
    auto hi =
        std::upper_bound(w.begin(), w.end(), keyForm, [](const std::string &k, const auto &a) { return k < a.first; });
    return { static_cast<size_t>(lo - w.begin()), static_cast<size_t>(hi - w.begin()) };
}

// Reports entries sharing the word's key form first, then those of its base forms. The callback
// gets the entry and a mask of the sections whose senses count.
void TIndexLookup::FindWord(const std::string &word, bool useMorphology, const TCallback &callback)
{
    LastKey = KeyForm(word);
    LastWord = word;
    LoadBlock(IndexKeyOf(word));
    {
        const auto [first, last] = Run(LastKey);
        // Entries are copied because Root and Inflection are filled in for this search, and the
        // cached block must not carry them into the next one.
        std::vector<TIndexRec> run;
        for (size_t i = first; i < last; ++i)
            run.push_back(CurrentBlock->Words[i].second);
        // The spelling exactly as typed goes first, ahead of others with the same key form.
        // Without one, exact equals run.end() and the loop below skips nothing.
        auto exact = std::find_if(run.begin(), run.end(), [&word](const TIndexRec &r) { return r.Word == word; });
        if (exact != run.end()) {
            exact->Root = LastKey;
            exact->Inflection = 0;
            callback(*exact, kAllSections);
        }
        for (auto it = run.begin(); it != run.end(); ++it) {
            if (it == exact)
                continue;
            it->Root = LastKey;
            it->Inflection = 0;
            callback(*it, kAllSections);
        }
    }
    if (!useMorphology)
        return;
    const TWordMorpher &m = Database.Morpher;
    // j is both the kind of word tried and the section number its senses must have: 0 noun, 1
    // verb, 2 adjective.
    for (int j = 0; j < 3; ++j) {
        std::vector<std::string> candidates;
        // Stays as it is for nouns; the verb and adjective calls can replace it. One code serves
        // the whole candidate list.
        int code = kNounPlural;
        if (j == 0)
            m.NounBaseForms(word, candidates, true);
        else if (j == 1)
            m.VerbBaseForms(word, candidates, true, code);
        else
            m.AdjectiveBaseForms(word, candidates, true, code);
        for (const std::string &candidate : candidates) {
            const std::string key = KeyForm(candidate);
            // Entries under this key were already reported above with all sections, so repeating
            // them would duplicate senses.
            if (key == LastKey)
                continue;
            LoadBlock(IndexKeyOf(key));
            const auto [first, last] = Run(key);
            std::vector<TIndexRec> run;
            for (size_t i = first; i < last; ++i)
                run.push_back(CurrentBlock->Words[i].second);
            for (TIndexRec &entry : run) {
                for (uint32_t p : entry.Pointers) {
                    // One pointer in section j is enough to report the entry, and the break keeps
                    // it to one report. The mask then drops its other senses: for a verb, 1 << 1 =
                    // 2 admits section 1 only.
                    if (Database.SectionOf(p) == j) {
                        entry.Root = key;
                        entry.Inflection = code;
                        callback(entry, 1 << j);
                        break;
                    }
                }
            }
        }
    }
}

// Fills list with words from blocks around the given word, or around the last search when word is
// empty, and returns the position to highlight. Returns -1 when there is no key to start from or
// nothing was gathered. CurrentBlock is left on whichever block was visited last.
int TIndexLookup::ListNearbyWords(TFlaggedList &list, int n, const std::string &word)
{
    const std::string key = word.empty() ? LastKey : KeyForm(word);
    if (key.empty())
        return -1;
    // Holds the file open across the many block reads below.
    TWWDatabase::TOpenBracket open(Database);
    const int own = OrderedKey(IndexKeyOf(key));
    std::vector<std::pair<std::string, TFlaggedWord>> gathered;
    int earlier = 0;
    for (int ok = own; ok <= 65535 && earlier < n; ++ok) {
        if (!LoadBlock(KeyFromOrdered(ok)))
            continue;
        const auto &w = CurrentBlock->Words;
        const size_t take = std::min(w.size(), static_cast<size_t>(n - earlier));
        for (size_t i = w.size() - take; i < w.size(); ++i)
            gathered.push_back({ w[i].first, { w[i].second.Word, IndexRecUsageFlags(w[i].second) } });
        earlier += static_cast<int>(take);
    }
    int later = 0;
    for (int ok = own - 1; ok >= 0 && later < n; --ok) {
        if (!LoadBlock(KeyFromOrdered(ok)))
            continue;
        const auto &w = CurrentBlock->Words;
        const size_t take = std::min(w.size(), static_cast<size_t>(n - later + 1));
        for (size_t i = 0; i < take; ++i)
            gathered.push_back({ w[i].first, { w[i].second.Word, IndexRecUsageFlags(w[i].second) } });
        later += static_cast<int>(take);
    }
    // The two walks gather words out of order, so they are sorted by key form before the position
    // is sought. List is then copied in the same order, which lets one index serve both.
    std::stable_sort(gathered.begin(), gathered.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    list.clear();
    for (auto &g : gathered)
        list.push_back(g.second);
    if (list.empty())
        return -1;
    const auto at = std::lower_bound(gathered.begin(), gathered.end(), key,
                                     [](const auto &a, const std::string &k) { return a.first < k; });
    // A word that sorts after everything gathered would give a position one past the end, so it is
    // held to the last entry.
    return std::min(static_cast<int>(at - gathered.begin()), static_cast<int>(list.size()) - 1);
}

// --- The database ---

TWWDatabase::TWWDatabase()
    : Lookup(*this)
{ }

// Closes the stream whatever the open count still says.
TWWDatabase::~TWWDatabase()
{
    if (Stream)
        std::fclose(Stream);
}

// Refused while open, because the stream and FileSize belong to the old name until the last close.
void TWWDatabase::SetFileName(const std::string &name)
{
    if (OpenCount > 0)
        throw EWWError("Cannot change open database file");
    Name = name;
}

// Opens are counted: only the first touches the file and measures it. The count rises last, so a
// failed open leaves it at 0 and needs no matching close.
void TWWDatabase::OpenFile()
{
    if (OpenCount == 0) {
        Stream = std::fopen(Name.c_str(), "rb");
        if (!Stream)
            throw EWWError("The dictionary file cannot be opened: " + Name);
        std::fseek(Stream, 0, SEEK_END);
        const long size = std::ftell(Stream);
        FileSize = size > 0 ? static_cast<uint64_t>(size) : 0;
    }
    ++OpenCount;
}

// The stream closes when the count returns to 0; a surplus call does nothing.
void TWWDatabase::CloseFile()
{
    if (OpenCount > 0 && --OpenCount == 0 && Stream) {
        std::fclose(Stream);
        Stream = nullptr;
    }
}

std::string TWWDatabase::ReadAt(uint64_t offset, size_t length)
{
    // Comparing length with what remains after offset avoids a sum that could overflow. The offset
    // test must come first, or the subtraction would wrap.
    if (!Stream || offset > FileSize || length > FileSize - offset)
        Damaged("read past the end");
    std::string bytes(length, '\0');
    if (std::fseek(Stream, static_cast<long>(offset), SEEK_SET) != 0 ||
        (length && std::fread(bytes.data(), 1, length, Stream) != length))
        throw EWWError("The dictionary file cannot be read: " + Name);
    return bytes;
}

// Loads the directory, compression table and word form texts once; later calls return at once.
// Index is assigned last, so a load that throws leaves it unset and the next call tries again.
void TWWDatabase::LoadIndex()
{
    if (Index)
        return;
    auto index = std::make_unique<TIndexLookup>(*this);
    TOpenBracket open(*this);
    if (FileSize < kTrailerSize)
        Damaged("too short");
    const std::string trailer = ReadAt(FileSize - kTrailerSize, kTrailerSize);
    const auto *t = reinterpret_cast<const uint8_t *>(trailer.data());
    const uint32_t a = U32(t), b = U32(t + 4);
    uint32_t limits[9];
    for (int s = 0; s < 9; ++s)
        limits[s] = U32(t + 8 + 4 * s);
    const uint64_t indexEnd = FileSize - kTrailerSize;
    // The areas must lie in order before the trailer, and the synset and block areas must each fit
    // three-byte offsets.
    if (a > b || b > indexEnd || a > kU24Limit || b - a > kU24Limit)
        Damaged("trailer");
    // Limits are running ends of the sections, so they may repeat but not fall, and none may pass
    // the end of the synset area.
    for (int s = 0; s < 9; ++s)
        if ((s > 0 && limits[s] < limits[s - 1]) || limits[s] > a)
            Damaged("section limits");
    // Needed before LoadDirectory, which checks block offsets against it.
    index->BlockAreaSize = b - a;
    const std::string part = ReadAt(b, static_cast<size_t>(indexEnd - b));
    const auto *p = reinterpret_cast<const uint8_t *>(part.data());
    // The parts carry no positions of their own: each loader returns the bytes it used, and the
    // next starts there. This order must match the writer's.
    size_t pos = index->LoadDirectory(p, part.size());
    pos += Compressor.LoadTable(p + pos, part.size() - pos);
    Morpher.LoadWordFormTexts(p + pos, part.size() - pos);
    Morpher.BritishSpelling = BritishSpellingLocale;
    IndexBlockBase = a;
    DirectoryStart = b;
    std::copy(limits, limits + 9, SectionLimit);
    Index = std::move(index);
}

// Finds the first section whose limit lies above the offset. With limits 100, 100, 250, offset 99
// is in section 0 and offset 100 in section 2, section 1 being empty. A negative offset or one
// past the last limit throws.
int TWWDatabase::SectionOf(int64_t offset) const
{
    for (int s = 0; s < 9; ++s)
        if (offset >= 0 && offset < SectionLimit[s])
            return s;
    throw EWWError("Invalid database pointer");
}

std::unique_ptr<TSynset> TWWDatabase::ReadSynset(uint32_t offset)
{
    const int section = SectionOf(offset);
    TOpenBracket open(*this);
    // Reads the longest possible record, cut at the end of the synset area, so bytes of later
    // records may follow the wanted one. SectionOf has already shown that offset lies below
    // IndexBlockBase, so the subtraction cannot wrap.
    const size_t length = std::min<size_t>(kMaxSynsetRecord, IndexBlockBase - offset);
    const std::string bytes = ReadAt(offset, length);
    auto synset = std::make_unique<TSynset>();
    synset->LoadFromBytes(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), Compressor);
    synset->Offset = offset;
    synset->Section = offset > 0 ? section : 0;
    return synset;
}

const std::string &TWWDatabase::LastSearchedWord() const
{
    // Static, so the returned reference stays valid when no index is loaded.
    static const std::string none;
    return Index ? Index->LastWord : none;
}

// Callback for FindWord: turns an entry's pointers into senses, keeping those whose section is in
// the mask, then records the entry's root info.
void TWWDatabase::AddIndexEntry(const TIndexRec &entry, int sectionMask)
{
    for (uint32_t offset : entry.Pointers) {
        const int section = SectionOf(offset);
        if (!(sectionMask & (1 << section)))
            continue;
        std::unique_ptr<TSynset> synset = ReadSynset(offset);
        // Must precede the inflecting below: entry.Word is the indexed form, which the list may no
        // longer contain afterwards.
        synset->SelectWord(entry.Word);
        if (entry.Inflection && InflectSynonyms) {
            Morpher.InflectList(synset->Words, entry.Inflection);
            synset->Inflection = entry.Inflection;
        }
        Lookup.AddSense(std::move(synset));
    }
    Lookup.AddRootInfo(entry.Word, entry.Info);
}

// Replaces the current results with those for the typed word. An empty word clears them and just
// makes sure the index is loaded.
void TWWDatabase::LookUpWord(const std::string &typed)
{
    Lookup.Clear();
    if (typed.empty()) {
        LoadIndex();
        return;
    }
    std::string word = typed;
    // A possessive ending is cut, so "dog's" is looked up as "dog", while "it's" stays whole as a
    // word of its own. The length test keeps a bare "'s" from becoming empty.
    if (word.size() > 2) {
        const char apostrophe = word[word.size() - 2], s = word.back();
        if ((apostrophe == '\'' || apostrophe == '`') && (s == 's' || s == 'S') && UpperAscii(word) != "IT'S")
            word.resize(word.size() - 2);
    }
    // Keeps one stream open for the index load and for the block and synset reads that follow.
    TOpenBracket open(*this);
    LoadIndex();
    LastWord = word;
    Index->FindWord(word, UseMorphology, [this](const TIndexRec &e, int mask) { AddIndexEntry(e, mask); });
    // Selecting and ordering wait until the search has delivered its senses.
    Lookup.SelectAllSenses(kAllSections);
    Lookup.OrderSenses(word);
}

// --- The writer ---

std::string TWWDatabaseWriter::Write()
{
    // Pass 1: record sizes (a relation's offset is three bytes whatever its value).
    std::vector<uint32_t> offsets(Synsets.size());
    uint32_t limits[9] = {};
    uint32_t at = 0;
    int lastSection = 0;
    for (size_t i = 0; i < Synsets.size(); ++i) {
        const TSynset &s = Synsets[i];
        // Sections must not fall from one synset to the next, because SectionOf tells them apart
        // by offset alone.
        if (s.Section < lastSection || s.Section > 8)
            throw EWWError("Synsets are not in section order");
        lastSection = s.Section;
        if (s.Relations.size() > kMaxRelations)
            throw EWWError("Synset with more than 1250 relations: " + s.FormatText().substr(0, 40));
        // In the writer's input, TargetOffset is an index into Synsets; pass 2 replaces it with
        // the file offset.
        for (const TRelation &r : s.Relations)
            if (r.RelationType > 11 || r.SourceWordNo > 27 || r.TargetWordNo > 27 || r.TargetOffset >= Synsets.size())
                throw EWWError("Relation out of range in synset: " + s.FormatText().substr(0, 40));
        const size_t size = s.SaveToBytes(Compressor).size();
        if (size > kMaxSynsetRecord)
            throw EWWError("Synset record longer than 4096 bytes: " + s.FormatText().substr(0, 40));
        offsets[i] = at;
        at += static_cast<uint32_t>(size);
        if (at >= kU24Limit)
            throw EWWError("Synset area larger than 16 MiB");
    }
    // Each limit is the end of the last synset in that section or an earlier one. Sizes 40, 60 and
    // 50 in sections 0, 0 and 2 give 100, 100, 150, and 150 again for the rest.
    for (int sec = 0; sec < 9; ++sec) {
        uint32_t limit = 0;
        for (size_t i = 0; i < Synsets.size(); ++i)
            if (Synsets[i].Section <= sec)
                limit = offsets[i] +
                    static_cast<uint32_t>(i + 1 < Synsets.size() ? offsets[i + 1] - offsets[i] : at - offsets[i]);
        limits[sec] = limit;
    }
    // Pass 2: the records with their targets' offsets.
    std::string file;
    file.reserve(at);
    // Taken by value, so the caller's synsets keep their indexes. The sizes match pass 1 because
    // only three-byte offsets change.
    for (TSynset s : Synsets) {
        for (TRelation &r : s.Relations)
            r.TargetOffset = offsets[r.TargetOffset];
        file += s.SaveToBytes(Compressor);
    }
    const uint32_t a = at;

    // Index blocks, grouped by the key of each word's key form.
    std::map<uint16_t, std::vector<const TWordEntry *>> blocks;
    for (const TWordEntry &w : Words) {
        // A semicolon separates entries and a zero byte ends the lists, so neither may occur
        // inside one. The explicit length 2 is what gets the zero into the search set.
        if (w.Word.empty() || w.Word.find_first_of(std::string(";\0", 2)) != std::string::npos ||
            w.Info.find_first_of(std::string(";\0", 2)) != std::string::npos)
            throw EWWError("Index word cannot be stored: " + w.Word);
        if (w.SynsetIds.empty() || w.SynsetIds.size() > 128)
            throw EWWError("Index word with no or more than 128 senses: " + w.Word);
        blocks[IndexKeyOf(w.Word)].push_back(&w);
    }
    std::array<std::vector<std::pair<uint8_t, uint32_t>>, 256> directory;
    std::map<int, std::string> blockBytes; // by bucket then low byte
    for (const auto &[key, words] : blocks) {
        if (words.size() > kMaxBlockWords)
            throw EWWError("Index block with more than 4200 words");
        std::string joined, infos;
        std::vector<uint8_t> counts;
        for (const TWordEntry *w : words) {
            joined += (joined.empty() ? "" : ";") + w->Word;
            // Tests counts rather than infos, since the first info may be empty: an empty info
            // followed by "x" must give ";x" to stay aligned with the words.
            infos += (counts.empty() ? "" : ";") + w->Info;
            counts.push_back(static_cast<uint8_t>(w->SynsetIds.size()));
        }
        const std::string packed = Compressor.Compress(joined);
        // A zero byte would end the word list early in ParseBlock, and text that does not expand
        // back exactly would make words unfindable.
        if (packed.find('\0') != std::string::npos || Compressor.Expand(packed) != joined)
            throw EWWError("Index words do not survive compression: " + joined.substr(0, 40));
        std::string block = packed;
        block.push_back('\0');
        block += infos;
        block.push_back('\0');
        block += EncodeCounts(counts);
        for (const TWordEntry *w : words)
            for (uint32_t id : w->SynsetIds) {
                if (id >= Synsets.size())
                    throw EWWError("Index word points past the synsets: " + w->Word);
                PutU24(block, offsets[id]);
            }
        // The map's number puts blocks in order of bucket, then low byte, the order LoadDirectory
        // insists on.
        blockBytes[(key >> 8) * 256 + (key & 0xFF)] = std::move(block);
    }
    uint32_t blockArea = 0;
    for (auto &[order, bytes] : blockBytes) {
        const size_t bucket = static_cast<size_t>(order / 256);
        // The directory stores a bucket's size in one byte.
        if (directory[bucket].size() >= 255)
            throw EWWError("Index bucket with more than 255 blocks");
        directory[bucket].emplace_back(static_cast<uint8_t>(order % 256), blockArea);
        blockArea += static_cast<uint32_t>(bytes.size());
        if (blockArea >= kU24Limit)
            throw EWWError("Index block area larger than 16 MiB");
        file += bytes;
    }
    const uint32_t b = a + blockArea;
    // Empty buckets are written too, as a zero count, because the reader expects 256 of them.
    for (const auto &bucket : directory) {
        file.push_back(static_cast<char>(bucket.size()));
        for (const auto &[low, offset] : bucket) {
            file.push_back(static_cast<char>(low));
            PutU24(file, offset);
        }
    }
    file += Compressor.SaveTable();
    file += Morpher.SaveWordFormTexts();
    // Cut or padded with spaces to a fixed size.
    std::string notice = Notice.substr(0, kNoticeSize);
    notice.resize(kNoticeSize, ' ');
    file += notice;
    // The trailer comes last so that LoadIndex can find it from the file's end: 4 + 4 + 9 * 4 = 44
    // bytes.
    PutU32(file, a);
    PutU32(file, b);
    for (uint32_t limit : limits)
        PutU32(file, limit);
    return file;
}
