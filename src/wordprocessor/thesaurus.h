#pragma once

// The thesaurus: MyThes over the system's English thesaurus (Debian's mythes-en-us), opened at
// its first use.

#include <QList>
#include <QString>
#include <QStringList>

struct DocumentsTable;

struct TThesaurusMeaning
{
    QString Definition; // the part of speech and the sense's head, as "(noun)|word"
    QStringList Synonyms;
};

class TThesaurus
{
public:
    // Without paths, the system's English thesaurus.
    explicit TThesaurus(QString indexFile = QString(), QString dataFile = QString());
    ~TThesaurus();
    TThesaurus(const TThesaurus &) = delete;
    TThesaurus &operator=(const TThesaurus &) = delete;
    // Opens the files once; false (with Error set) when they cannot be read or the thesaurus
    // library cannot be loaded.
    bool Open();
    QString Error;
    // The meanings of word; its lower-case form when the word itself is not listed.
    QList<TThesaurusMeaning> Lookup(const QString &word);

private:
    QString IndexFile, DataFile;
    const DocumentsTable *Module = nullptr;
    void *Thes = nullptr; // the documents module's thesaurus
};
