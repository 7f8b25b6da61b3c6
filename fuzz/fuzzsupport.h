#pragma once

// Shared by the fuzz targets: a check that ends the run with a message (libFuzzer then keeps
// the input), and the cutting of one input into the several texts a parser takes.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace Fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// The input cut at every byte 0xFF (no UTF-8 text holds one) into at least `count` parts; the
// parts the input lacks are empty.
inline QList<QByteArray> parts(const QByteArray &input, int count)
{
    QList<QByteArray> out = input.split('\xFF');
    while (out.size() < count)
        out.append(QByteArray());
    return out;
}

inline QString text(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

// The first byte of an input as a set of flags, and the rest.
struct Flagged
{
    quint8 flags = 0;
    QByteArray rest;
    bool flag(int bit) const { return (flags >> bit) & 1; }
};
inline Flagged flagged(const QByteArray &input)
{
    Flagged f;
    if (!input.isEmpty()) {
        f.flags = static_cast<quint8>(input.at(0));
        f.rest = input.mid(1);
    }
    return f;
}

} // namespace Fuzz
