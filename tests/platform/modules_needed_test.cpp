// The libraries each built file names as NEEDED in its dynamic section: the libraries only some
// features use (Qt Multimedia, the sound server's client, zip, spelling, thesaurus, scanning, PDF)
// are named only by the modules that call them, never by the browser library or the cache tool,
// which load those modules when a feature first needs them.
#include <QFile>
#include <QString>
#include <QStringList>

#include <elf.h>

#include <cstring>

#include <gtest/gtest.h>

namespace {

template <class T>
bool readAt(const QByteArray &data, quint64 offset, T &out)
{
    if (offset > quint64(data.size()) || quint64(data.size()) - offset < sizeof(T))
        return false;
    std::memcpy(&out, data.constData() + offset, sizeof(T));
    return true;
}

// The DT_NEEDED names of a 64-bit ELF file; *error says why when it cannot be read.
QStringList neededOf(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    // Mapped, not read: the browser library with its debug information is some hundred MB.
    const uchar *mapped = file.map(0, file.size());
    if (!mapped) {
        *error = file.errorString();
        return {};
    }
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), file.size());
    Elf64_Ehdr header;
    if (!readAt(data, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64) {
        *error = QStringLiteral("not a 64-bit ELF file");
        return {};
    }
    QList<Elf64_Phdr> segments;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr ph;
        if (!readAt(data, header.e_phoff + quint64(i) * header.e_phentsize, ph)) {
            *error = QStringLiteral("cut short");
            return {};
        }
        segments << ph;
    }
    // Addresses in the dynamic section are where the file is mapped; the loaded segments say
    // where that lies in the file.
    auto fileOffset = [&](quint64 address) -> qint64 {
        for (const Elf64_Phdr &ph : segments)
            if (ph.p_type == PT_LOAD && address >= ph.p_vaddr && address < ph.p_vaddr + ph.p_filesz)
                return qint64(address - ph.p_vaddr + ph.p_offset);
        return -1;
    };
    for (const Elf64_Phdr &ph : segments) {
        if (ph.p_type != PT_DYNAMIC)
            continue;
        QList<quint64> names;
        qint64 strings = -1;
        for (quint64 at = ph.p_offset; at + sizeof(Elf64_Dyn) <= ph.p_offset + ph.p_filesz; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            if (!readAt(data, at, entry) || entry.d_tag == DT_NULL)
                break;
            if (entry.d_tag == DT_NEEDED)
                names << entry.d_un.d_val;
            else if (entry.d_tag == DT_STRTAB)
                strings = fileOffset(entry.d_un.d_ptr);
        }
        if (strings < 0) {
            *error = QStringLiteral("no string table");
            return {};
        }
        QStringList needed;
        for (quint64 name : names)
            if (strings + qint64(name) < data.size())
                needed << QString::fromLatin1(data.constData() + strings + name);
        return needed;
    }
    *error = QStringLiteral("no dynamic section");
    return {};
}

bool lists(const QStringList &needed, const char *library)
{
    for (const QString &n : needed)
        if (n.startsWith(QLatin1String(library)))
            return true;
    return false;
}

TEST(MediaModulesNeeded, MultimediaAndPulseOnlyInTheirModules)
{
    struct Row
    {
        const char *what;
        const char *file;
        const char *library; // the start of the library's file name
        bool needed;
    };
    const Row rows[] = {
        { "browser library", CORVALON_BROWSER_LIBRARY, "libQt6Multimedia.so", false },
        { "browser library", CORVALON_BROWSER_LIBRARY, "libQt6MultimediaWidgets.so", false },
        { "browser library", CORVALON_BROWSER_LIBRARY, "libpulse.so", false },
        { "browser library", CORVALON_BROWSER_LIBRARY, "libQt6WebEngineWidgets.so", true },
        { "cache tool", CORVALON_CACHE_TOOL, "libQt6Multimedia.so", false },
        { "cache tool", CORVALON_CACHE_TOOL, "libQt6MultimediaWidgets.so", false },
        { "cache tool", CORVALON_CACHE_TOOL, "libpulse.so", false },
        { "multimedia module", CORVALON_MULTIMEDIA_MODULE, "libQt6Multimedia.so", true },
        { "multimedia module", CORVALON_MULTIMEDIA_MODULE, "libQt6MultimediaWidgets.so", true },
        { "multimedia module", CORVALON_MULTIMEDIA_MODULE, "libQt6WebEngineCore.so", false },
        { "mixer module", CORVALON_MIXER_MODULE, "libpulse.so", true },
        { "mixer module", CORVALON_MIXER_MODULE, "libQt6Multimedia.so", false },
    };
    for (const Row &row : rows) {
        QString error;
        const QStringList needed = neededOf(QString::fromUtf8(row.file), &error);
        ASSERT_TRUE(error.isEmpty()) << row.file << ": " << error.toStdString();
        EXPECT_EQ(lists(needed, row.library), row.needed) << row.what << " (" << row.file << ") and " << row.library << "; NEEDED: "
                                     << needed.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(DocModulesNeeded, TheBrowserLibraryLeavesEachLibraryToItsModule)
{
    const QString folder = QStringLiteral(CORVALON_MODULE_FOLDER) + QLatin1Char('/');
    QString error;
    const QStringList browser = neededOf(folder + QStringLiteral("libcorvalonbrowser.so"), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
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
        const QStringList module = neededOf(folder + QStringLiteral("corvalon-%1.so").arg(QLatin1String(c.module)), &error);
        EXPECT_TRUE(lists(module, c.library)) << module.join(u' ').toStdString();
    }
}

} // namespace
