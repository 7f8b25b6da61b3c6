// The documents module: the calls into libzip, Hunspell and MyThes behind DocumentsTable.
#include "wordprocessor/documentstable.h"

#include "platform/loadablemodule.h"

#include <QFile>

#include <hunspell/hunspell.hxx>
#include <mythes.hxx>
#include <zip.h>

#include <cstdio>
#include <memory>

namespace {

// ---- zip ----------------------------------------------------------------------------------------

void *zipOpen(const QString &path)
{
    // The code libzip puts here is dropped, so a caller learns of a failure only from the null
    // result.
    int err = 0;
    return zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
}

void *zipOpenBytes(const QByteArray &bytes)
{
    zip_error_t zerr;
    // Each zip_error_init in this module is paired with a zip_error_fini on every way out, since
    // the error may own memory.
    zip_error_init(&zerr);
    // The source reads the caller's bytes where they are (no copy, not freed by libzip).
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &zerr);
    zip_t *z = source ? zip_open_from_source(source, ZIP_RDONLY, &zerr) : nullptr;
    // A successful open takes the source over, and closing the zip then frees it. After a failed
    // open it still belongs to this function, and without this call it would leak.
    if (source && !z)
        zip_source_free(source);
    zip_error_fini(&zerr);
    return z;
}

void zipClose(void *zip)
{
    // Discarding closes the zip without writing anything, which suits zips opened read only.
    if (zip)
        zip_discard(static_cast<zip_t *>(zip));
}

QList<QByteArray> zipNames(void *zip)
{
    auto *z = static_cast<zip_t *>(zip);
    QList<QByteArray> names;
    const zip_int64_t count = zip_get_num_entries(z, 0);
    // An entry without a readable name is skipped, so the list can be shorter than the count and
    // its positions are not entry indexes. Names stay raw bytes, the form zipRead takes.
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char *name = zip_get_name(z, zip_uint64_t(i), 0))
            names << QByteArray(name);
    return names;
}

bool zipRead(void *zip, const char *name, qint64 maxSize, QByteArray *out)
{
    auto *z = static_cast<zip_t *>(zip);
    zip_stat_t st;
    zip_stat_init(&st);
    // The size is checked before any memory is taken. An entry whose size is not known is refused
    // too; with a maxSize of 1000, 1000 bytes pass and 1001 do not.
    if (zip_stat(z, name, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > zip_uint64_t(maxSize))
        return false;
    zip_file_t *f = zip_fopen(z, name, 0);
    if (!f)
        return false;
    // From here on *out is changed even if the read fails, so its content counts only when the
    // result is true.
    out->resize(qsizetype(st.size));
    // An empty entry skips the read and gives 0, which equals its size, so it succeeds with an
    // empty *out.
    const zip_int64_t n = st.size ? zip_fread(f, out->data(), st.size) : 0;
    zip_fclose(f);
    return n == zip_int64_t(st.size);
}

bool zipPack(const QList<TZipPackEntry> &entries, QByteArray *out)
{
    // The zip is made in memory, so that the caller writes the file in one go.
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t *target = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (!target) {
        zip_error_fini(&zerr);
        return false;
    }
    zip_t *z = zip_open_from_source(target, ZIP_TRUNCATE, &zerr);
    // Closing or discarding the archive drops one reference to the target. The extra one taken
    // here keeps the target alive for the read-back and is dropped by the zip_source_free at the
    // end; if the open failed, that call drops the only reference.
    if (z)
        zip_source_keep(target); // the archive's bytes are read from it after the close
    bool ok = z != nullptr;
    for (const TZipPackEntry &e : entries) {
        if (!ok)
            break;
        // libzip copies nothing: the bytes live (in `entries`) until zip_close below.
        zip_source_t *s = zip_source_buffer(z, e.bytes.constData(), zip_uint64_t(e.bytes.size()), 0);
        // Once added, the source belongs to the archive. A failed add leaves it with this
        // function, hence the free below.
        const zip_int64_t index = s ? zip_file_add(z, e.name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (s)
                zip_source_free(s);
            ok = false;
            break;
        }
        // Entries without `store` keep libzip's default compression.
        if (e.store)
            zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (z) {
        // After a failed add zip_close is not even tried, so no partial zip is written. A
        // zip_close that succeeds frees z, while one that fails leaves it open, so the discard is
        // needed in both failing cases and must not follow a success.
        if (!ok || zip_close(z) != 0) {
            zip_discard(z);
            ok = false;
        }
    }
    if (ok && zip_source_open(target) == 0) {
        // The length of the finished zip is found by seeking to its end; the position must go back
        // to the start before the bytes are read.
        zip_source_seek(target, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(target);
        zip_source_seek(target, 0, SEEK_SET);
        out->resize(qsizetype(size < 0 ? 0 : size));
        // A short read counts as a failure, just as an unknown size does.
        ok = size >= 0 && zip_source_read(target, out->data(), zip_uint64_t(size)) == size;
        zip_source_close(target);
    } else {
        ok = false;
    }
    zip_source_free(target);
    zip_error_fini(&zerr);
    return ok;
}

// ---- spelling -----------------------------------------------------------------------------------

void *spellerCreate(const QByteArray &affFile, const QByteArray &dicFile)
{
    // The handle is a plain heap object that the caller owns until it passes it to spellerDestroy.
    return new Hunspell(affFile.constData(), dicFile.constData());
}

void spellerDestroy(void *speller)
{
    delete static_cast<Hunspell *>(speller);
}

bool spellerCheck(void *speller, const QString &word)
{
    return static_cast<Hunspell *>(speller)->spell(word.toStdString());
}

QStringList spellerSuggest(void *speller, const QString &word, int most)
{
    QStringList list;
    for (const std::string &s : static_cast<Hunspell *>(speller)->suggest(word.toStdString())) {
        list << QString::fromStdString(s);
        // The limit is tested after the append, so `most` has to be at least 1 to be kept exactly.
        if (list.size() >= most)
            break;
    }
    return list;
}

void spellerAdd(void *speller, const QString &word)
{
    // The word is known to this speller object only; Hunspell does not write it to the .dic file,
    // so it is gone once the speller is destroyed.
    static_cast<Hunspell *>(speller)->add(word.toStdString());
}

// ---- thesaurus ----------------------------------------------------------------------------------

struct TThes
{
    std::unique_ptr<MyThes> thes;
    // Chosen once at opening and used in both directions: for the form asked and for the texts
    // that come back.
    bool utf8 = true;
};

void *thesaurusOpen(const QByteArray &indexFile, const QByteArray &dataFile)
{
    auto *t = new TThes;
    t->thes = std::make_unique<MyThes>(indexFile.constData(), dataFile.constData());
    const char *encoding = t->thes->get_th_encoding();
    // A file that names no encoding is taken as UTF-8, and whatever is not UTF-8 is read as
    // Latin-1. The upper-casing lets "utf-8" match as well.
    t->utf8 = !encoding || QByteArray(encoding).toUpper().contains("UTF-8");
    return t;
}

void thesaurusClose(void *thesaurus)
{
    delete static_cast<TThes *>(thesaurus);
}

QList<QPair<QString, QStringList>> thesaurusLookup(void *thesaurus, const QString &form)
{
    auto *t = static_cast<TThes *>(thesaurus);
    QList<QPair<QString, QStringList>> meanings;
    const QByteArray bytes = t->utf8 ? form.toUtf8() : form.toLatin1();
    mentry *entries = nullptr;
    // MyThes allocates the entries and keeps them valid until CleanUpAfterLookup, so the loop
    // below copies every text into Qt strings first.
    const int count = t->thes->Lookup(bytes.constData(), static_cast<int>(bytes.size()), &entries);
    const auto text = [t](const char *s) { return t->utf8 ? QString::fromUtf8(s) : QString::fromLatin1(s); };
    for (int i = 0; i < count; ++i) {
        QPair<QString, QStringList> m;
        m.first = text(entries[i].defn ? entries[i].defn : "");
        for (int k = 0; k < entries[i].count; ++k)
            if (entries[i].psyns[k])
                m.second << text(entries[i].psyns[k]);
        meanings << m;
    }
    // The clean-up needs the same count that Lookup returned, as it frees the strings of that many
    // entries.
    if (entries)
        t->thes->CleanUpAfterLookup(&entries, count);
    return meanings;
}

// The order must follow the fields of DocumentsTable exactly. Several functions share a signature,
// such as zipClose, spellerDestroy and thesaurusClose, so swapping two of them would still
// compile.
const DocumentsTable table {
    sizeof(DocumentsTable),
    &zipOpen, &zipClose, &zipNames, &zipRead, &zipPack, &zipOpenBytes,
    &spellerCreate, &spellerDestroy, &spellerCheck, &spellerSuggest, &spellerAdd,
    &thesaurusOpen, &thesaurusClose, &thesaurusLookup,
};

} // namespace

CORVALON_MODULE_TABLE(table)
