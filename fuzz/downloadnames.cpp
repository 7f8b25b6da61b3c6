// The names of downloaded files: the name a server's response headers carry
// (Content-Disposition, completed with the extension of the Content-Type), the decoding of the
// common URL escapes, and the reduction to a safe name inside the download folder.
//
// Input: response headers as text (one byte a character, as the engine passes them); cut at 0xFF
// bytes it also gives a name to announce, and its first byte a byte limit for a shortened name.
// Invariants: the readers never fail; a safe name holds none of the characters a file name cannot
// hold, is no "." or "..", begins with no blank and fits the file system; a shortened name fits
// its limit; a safe name announced in quotes reads back as it was announced; a safe name never
// begins with a dot.

#include "fuzzsupport.h"

#include "downloads/downloadnames.h"

namespace {

void checkSafe(const QString &name)
{
    for (const QChar c : name) {
        FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7F);
        FUZZ_CHECK(!QStringLiteral("\\/:;*?\"<>|").contains(c));
    }
    FUZZ_CHECK(name != QLatin1String(".") && name != QLatin1String(".."));
    // No name a server gives makes a hidden file.
    FUZZ_CHECK(!name.startsWith(QLatin1Char('.')));
    // Trimmed before it is shortened: a name cut to fit may end in a blank, never begin with one.
    FUZZ_CHECK(name.isEmpty() || !name.front().isSpace());
    FUZZ_CHECK(name.toUtf8().size() <= kMaxFileNameBytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool tableLoaded = LoadMimeTableFromFile(QStringLiteral(CORVALON_DATA_DIR "/kvdat/mimeext.dat")) > 0;
    FUZZ_CHECK(tableLoaded);

    const QByteArray input = Fuzz::bytes(data, size);
    const QList<QByteArray> p = Fuzz::parts(input, 2);
    const QString headers = QString::fromLatin1(p.at(0));
    const QString named = FileNameFromResponseHeadersFunc(headers);
    checkSafe(SafeDownloadFileName(DecodeCommonUrlEscapesFunc(named)));
    checkSafe(SafeDownloadFileName(Fuzz::text(input)));
    NameAfterLastBackslashFunc(named);

    const Fuzz::Flagged limit = Fuzz::flagged(p.at(1));
    const QString name = Fuzz::text(limit.rest);
    FUZZ_CHECK(FitFileNameToBytes(name, limit.flags).toUtf8().size() <= limit.flags);
    FUZZ_CHECK(ShortenLongFileName(name).toUtf8().size() <= kMaxFileNameBytes);

    // A safe name announced by a server as a quoted file name of a download (the header's name
    // is read trimmed).
    const QString safe = SafeDownloadFileName(name);
    if (!safe.isEmpty() && safe == safe.trimmed()) {
        const QString announced = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                                                 "Content-Disposition: attachment; filename=\"") +
            QString::fromLatin1(safe.toUtf8()) + QStringLiteral("\"\r\n");
        FUZZ_CHECK(FileNameFromResponseHeadersFunc(announced) == safe);
    }
    return 0;
}
