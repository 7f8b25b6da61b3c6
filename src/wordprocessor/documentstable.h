#pragma once
// The documents module (corvalon-documents.so): the zip library the word processor's own files
// are packed with, the spelling library and the thesaurus library. The program loads it the first
// time a document file, a spell check or a thesaurus look-up needs it (platform/loadablemodule.h).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstddef>

// One entry of a zip file to pack: stored as it is (`store`) or compressed.
struct TZipPackEntry
{
    QString name;
    QByteArray bytes;
    bool store = false;
};

struct DocumentsTable
{
    std::size_t size;

    // Zip files. An opened zip is read only; `zipRead` refuses an entry larger than `maxSize`.
    void *(*zipOpen)(const QString &path); // null when the file is not a zip
    void (*zipClose)(void *zip);
    QList<QByteArray> (*zipNames)(void *zip);
    bool (*zipRead)(void *zip, const char *name, qint64 maxSize, QByteArray *out);
    // The bytes of a zip holding `entries` in their order; false when packing failed.
    bool (*zipPack)(const QList<TZipPackEntry> &entries, QByteArray *out);
    // A zip read from `bytes` (which must stay as they are until zipClose); null when they are
    // not a zip. The file they came from is read by the caller, with its checks and limit.
    void *(*zipOpenBytes)(const QByteArray &bytes);

    // Spelling over a dictionary's .aff and .dic files (paths in the file system's encoding).
    void *(*spellerCreate)(const QByteArray &affFile, const QByteArray &dicFile);
    void (*spellerDestroy)(void *speller);
    bool (*spellerCheck)(void *speller, const QString &word);
    QStringList (*spellerSuggest)(void *speller, const QString &word, int most);
    void (*spellerAdd)(void *speller, const QString &word);

    // The thesaurus over its index and data files; a look-up gives each meaning's definition
    // and synonyms for exactly the form asked.
    void *(*thesaurusOpen)(const QByteArray &indexFile, const QByteArray &dataFile);
    void (*thesaurusClose)(void *thesaurus);
    QList<QPair<QString, QStringList>> (*thesaurusLookup)(void *thesaurus, const QString &form);
};

// The documents module's table, loaded at the first call; null with *error saying why.
const DocumentsTable *DocumentsModule(QString *error = nullptr);
