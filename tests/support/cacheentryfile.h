// An entry file of the web engine's disk cache, laid out as the engine writes it: a header with
// the key's length, the key, the body, an end record, the response headers (with a digest when
// asked) and a second end record. The cache tool's tests write their cache folders with it.
#pragma once

#include <QByteArray>
#include <QtEndian>

namespace CacheEntryFiles {

inline QByteArray U32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray U64(quint64 v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray EndRecord(quint32 flags, quint32 size)
{
    return U64(0xf4fa6f45970d41d8ULL) + U32(flags) + U32(0) + U32(size) + U32(0);
}

} // namespace CacheEntryFiles

// The whole file of one entry stored under `key`.
inline QByteArray CacheEntryFile(const QByteArray &key, const QByteArray &body,
                                 const QByteArray &headers = QByteArrayLiteral("HTTP/1.1 200 OK"), bool digest = false)
{
    using namespace CacheEntryFiles;
    QByteArray f = U64(0xfcfb6d1ba7725c30ULL) + U32(5) + U32(quint32(key.size())) + U32(0x1234) + U32(0);
    f += key + body + EndRecord(1, 0) + headers;
    if (digest)
        f += QByteArray(32, 'd');
    f += EndRecord(digest ? 3 : 1, quint32(headers.size()));
    return f;
}

// The key the engine gives a page of the loopback server fetched by a page of the same site.
inline QByteArray LoopbackCacheKey(const QByteArray &url)
{
    return "1/0/_dk_http://127.0.0.1 http://127.0.0.1 " + url;
}
