#pragma once

// Document files made and read by the tests with libzip itself: a .cwp of the program's own
// parts with any text and further entries, and the entries of a saved one.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <zip.h>

// Writes a zip of `entries` (name, bytes) at `path`.
inline bool writeZip(const QString &path, const QList<QPair<QByteArray, QByteArray>> &entries)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    for (const auto &[name, bytes] : entries) {
        zip_source_t *source = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source || zip_file_add(z, name.constData(), source, ZIP_FL_OVERWRITE) < 0) {
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

// A .cwp of the program's own parts with `html` as its text and `extra` entries beside them.
inline bool writeCwp(const QString &path, const QByteArray &html,
                     const QList<QPair<QByteArray, QByteArray>> &extra = {},
                     const QByteArray &meta = "{\"format\":\"CorvalWP\",\"version\":1}")
{
    QList<QPair<QByteArray, QByteArray>> entries { { "mimetype", "application/x-corvalwp" },
                                                   { "meta.json", meta },
                                                   { "content.html", html } };
    entries << extra;
    return writeZip(path, entries);
}

// The entries of a zip and their bytes.
inline QList<QPair<QByteArray, QByteArray>> readZip(const QString &path)
{
    QList<QPair<QByteArray, QByteArray>> entries;
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        QByteArray bytes(qsizetype(st.size), '\0');
        if (zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0)) {
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
        entries.append({ QByteArray(st.name), bytes });
    }
    zip_discard(z);
    return entries;
}
