// The dictionary reader on any file: a generated dictionary cut short or with flipped bytes, or
// anything else.
//
// Input: the bytes of a dictionary file.
// Invariant: every look-up ends normally or with one of the engine's errors; nothing reads or
// writes out of bounds (ASan), whatever the trailer, directory, blocks or records say.

#include "fuzzsupport.h"

#include "wordprocessor/wwengine/wwdata.h"
#include "wordprocessor/wwengine/wwerrors.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string DictionaryPath()
{
    return "/tmp/corvalon-fuzz-wwdatabase-" + std::to_string(getpid()) + ".gm3";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The input goes to a file of this process's own, which goes when the process ends.
    static const std::string path = [] {
        std::atexit([] { std::remove(DictionaryPath().c_str()); });
        return DictionaryPath();
    }();
    if (std::FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    TWWDatabase db;
    db.SetFileName(path);
    for (const char *word : { "children", "stopped", "goose", "happier", "a", "" }) {
        try {
            db.LookUpWord(word);
            db.Lookup.RelatedWordsOfType(6);
            db.Lookup.RelatedWordsOfType(12);
            if (db.Index) {
                TFlaggedList near;
                db.Index->ListNearbyWords(near, 50, word);
            }
        } catch (const EWWError &) {
        } catch (const EWWKeyWordError &) {
        } catch (const ECompressError &) { }
    }
    return 0;
}
