// The registry's hive files, read by every registry access from the user's config folder.
//
// Input: a hive file's bytes.
// Invariants: the reader never fails; what it writes back for a hive is itself a hive, and reads
// and writes back to the same bytes (written-then-read gives back what was written).

#include "fuzzsupport.h"

#include "platform/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QByteArray> written = Registry::rewrittenHiveFile(Fuzz::bytes(data, size));
    if (!written)
        return 0;
    const std::optional<QByteArray> again = Registry::rewrittenHiveFile(*written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *written);
    return 0;
}
