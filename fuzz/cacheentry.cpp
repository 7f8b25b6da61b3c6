// The cache tool's reader of the web engine's cache files ("<hash>_0": header, key, body, end
// record, response headers, last end record), which pages fill with what they send.
//
// Input: one byte of flags, then either (flag 0) the bytes of the cache file itself, or its key,
// body and headers cut at 0xFF bytes, put together here into a cache file whose sizes agree
// (flag 1: with a key digest before the last end record).
// Invariants: an entry read has its body after the header and key and before the end records;
// its headers lie in the file; its URL is a part of the key; the start of its body read back,
// and its body copied out, are exactly those bytes of the file; what its first bytes and
// headers tell is one of the tool's type codes.

#include "fuzzapp.h"
#include "fuzzsupport.h"

#include "cachetool/cacherules.h"

#include <QFile>
#include <QtEndian>

namespace {

void putU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void putU64(QByteArray &out, quint64 v)
{
    char b[8];
    qToLittleEndian(v, b);
    out.append(b, 8);
}

// An end record: its magic, flags, a checksum left at 0, the stream's size and padding.
QByteArray endRecord(quint32 flags, quint32 size)
{
    QByteArray r;
    putU64(r, 0xf4fa6f45970d41d8ULL);
    putU32(r, flags);
    putU32(r, 0);
    putU32(r, size);
    putU32(r, 0);
    return r;
}

QByteArray builtFile(const Fuzz::Flagged &in)
{
    const QList<QByteArray> p = Fuzz::parts(in.rest, 3);
    const QByteArray &key = p.at(0);
    const QByteArray &body = p.at(1);
    const QByteArray &headers = p.at(2);
    QByteArray file;
    putU64(file, 0xfcfb6d1ba7725c30ULL);
    putU32(file, 5); // version
    putU32(file, quint32(key.size()));
    putU32(file, 0); // key hash
    putU32(file, 0);
    file += key + body + endRecord(1, quint32(body.size())) + headers;
    if (in.flag(1))
        file += QByteArray(32, 'd');
    file += endRecord(in.flag(1) ? 2 : 0, quint32(headers.size()));
    return file;
}

bool isTypeCode(const QString &code)
{
    for (const QChar c : code)
        if (!(c >= QLatin1Char('A') && c <= QLatin1Char('Z')) && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
    return code.size() <= 5;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::Flagged in = Fuzz::flagged(Fuzz::bytes(data, size));
    const QByteArray file = in.flag(0) ? in.rest : builtFile(in);
    const QString path = Fuzz::scratchFile(QStringLiteral("0123456789abcdef_0"), file);

    TCacheEntry entry;
    if (!ReadCacheEntry(path, entry))
        return 0;
    FUZZ_CHECK(entry.entryFile == path);
    FUZZ_CHECK(entry.bodyOffset > 24);
    FUZZ_CHECK(entry.bodySize >= 0 && entry.bodyOffset + entry.bodySize + 2 * 24 <= file.size());
    FUZZ_CHECK(entry.headers.size() <= file.size() - entry.bodyOffset - entry.bodySize - 2 * 24);
    FUZZ_CHECK(QString::fromUtf8(file.mid(24, entry.bodyOffset - 24)).contains(entry.url));

    const QByteArray body = file.mid(entry.bodyOffset, entry.bodySize);
    const QByteArray start = ReadCacheBodyStart(entry, 250);
    FUZZ_CHECK(start == body.left(250));
    const QString copy = Fuzz::scratchFolder() + QStringLiteral("/copy");
    FUZZ_CHECK(ExtractCacheBody(entry, copy));
    QFile copied(copy);
    FUZZ_CHECK(copied.open(QIODevice::ReadOnly) && copied.readAll() == body);

    const THeaderType header = DetectHeaderType(start);
    FUZZ_CHECK(isTypeCode(header.code));
    const QByteArray contentType = CacheContentType(entry);
    FUZZ_CHECK(contentType == contentType.toLower() && !contentType.contains(';'));
    const QString media = CurrentMediaType(contentType, start);
    FUZZ_CHECK(isTypeCode(media));
    for (const QString &code : { header.code, media, ExtensionOfCacheFile(entry.url) }) {
        QString description;
        ClassOfType(code, false, description);
        FUZZ_CHECK(!description.isEmpty());
    }
    CacheDisplayName(entry.url, false);
    DomainForCacheList(entry.url);
    return 0;
}
