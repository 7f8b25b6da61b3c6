// The browser library does not list the zip, spelling, thesaurus, scanning or PDF libraries among
// the libraries every start loads: each lives in a module of its own, which lists it instead.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <elf.h>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// The DT_NEEDED entries of a 64-bit ELF file; empty when it cannot be read as one.
QStringList neededOf(const QString &path)
{
    // Every failure before the section loop gives an empty list, the same answer as a file that
    // needs nothing, so a caller must tell the two apart itself.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // A range may end exactly at the end of the file: of 100 bytes, offset 36 with size 64 is
    // given and offset 37 with size 64 yields nullptr.
    const auto at = [&](quint64 offset, quint64 size) -> const char * {
        return offset + size <= quint64(bytes.size()) ? bytes.constData() + offset : nullptr;
    };
    Elf64_Ehdr header;
    const char *h = at(0, sizeof header);
    if (!h || std::memcmp(h, ELFMAG, SELFMAG) != 0 || h[EI_CLASS] != ELFCLASS64)
        return {};
    // Structures are copied out rather than cast in place, since an offset taken from the file
    // need not be aligned for them.
    std::memcpy(&header, h, sizeof header);
    const auto section = [&](quint64 index, Elf64_Shdr *out) {
        // The step between headers is the entry size the file itself states, while the copy takes
        // the size of the structure.
        const char *s = at(header.e_shoff + index * header.e_shentsize, sizeof(Elf64_Shdr));
        if (s)
            std::memcpy(out, s, sizeof *out);
        return s != nullptr;
    };
    QStringList needed;
    for (quint64 i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr dynamic;
        Elf64_Shdr strings;
        // For a dynamic section, sh_link is the index of the string table that holds its names.
        if (!section(i, &dynamic) || dynamic.sh_type != SHT_DYNAMIC || !section(dynamic.sh_link, &strings))
            continue;
        // Only whole entries are read: with 16-byte entries and a section of 40 bytes, k is 0 and
        // 16, and 32 stops the loop.
        for (quint64 k = 0; k + sizeof(Elf64_Dyn) <= dynamic.sh_size; k += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            const char *e = at(dynamic.sh_offset + k, sizeof entry);
            if (!e)
                break;
            std::memcpy(&entry, e, sizeof entry);
            // DT_NULL ends the table even when the section goes on behind it.
            if (entry.d_tag == DT_NULL)
                break;
            // The value is an offset into the string table, not a name; one past the table's end
            // is dropped.
            if (entry.d_tag == DT_NEEDED && entry.d_un.d_val < strings.sh_size)
                if (const char *name = at(strings.sh_offset + entry.d_un.d_val, 1))
                    needed << QString::fromLatin1(name, int(qstrnlen(name, strings.sh_size - entry.d_un.d_val)));
        }
    }
    return needed;
}

bool lists(const QStringList &needed, const char *library)
{
    // A prefix is enough because the listed names carry version suffixes: "libzip.so" matches
    // "libzip.so.5".
    for (const QString &n : needed)
        if (n.startsWith(QLatin1String(library)))
            return true;
    return false;
}

} // namespace

TEST(DocModulesNeeded, TheBrowserLibraryLeavesEachLibraryToItsModule)
{
    const QString folder = QStringLiteral(CORVALON_MODULE_FOLDER) + QLatin1Char('/');
    const QStringList browser = neededOf(folder + QStringLiteral("libcorvalonbrowser.so"));
    // Without this stop an unreadable library would give an empty list, and each EXPECT_FALSE
    // below would pass having checked nothing.
    ASSERT_TRUE(lists(browser, "libQt6Core.so")) << "not read: " << browser.join(u' ').toStdString();
    struct Case
    {
        const char *library; // the start of its file name
        const char *module;
    };
    const Case cases[] = {
        { "libzip.so", "documents" },  { "libhunspell", "documents" }, { "libmythes", "documents" },
        { "libsane.so", "scanner" },   { "libQt6Pdf.so", "pdf" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.library);
        EXPECT_FALSE(lists(browser, c.library));
        const QStringList module = neededOf(folder + QStringLiteral("corvalon-%1.so").arg(QLatin1String(c.module)));
        // This also shows that the module was read and that the prefix is spelled as the linker
        // records it, which the absence above cannot show.
        EXPECT_TRUE(lists(module, c.library)) << module.join(u' ').toStdString();
    }
}
