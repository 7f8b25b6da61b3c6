/*
 * Looks words up through the documents module, which is loaded and given the file names at the
 * first look-up that needs it. Lookup calls Open each time; once the handle exists, that costs
 * nothing.
 */
#include "thesaurus.h"

#include "documentstable.h"

#include <QFile>

TThesaurus::TThesaurus(QString indexFile, QString dataFile)
    : IndexFile(indexFile.isEmpty() ? QStringLiteral("/usr/share/mythes/th_en_US_v2.idx") : indexFile)
    , DataFile(dataFile.isEmpty() ? QStringLiteral("/usr/share/mythes/th_en_US_v2.dat") : dataFile)
{ }

TThesaurus::~TThesaurus()
{
    // Thes is only ever set after Module, so a handle implies a table to close it with.
    if (Thes)
        Module->thesaurusClose(Thes);
}

bool TThesaurus::Open()
{
    if (Thes)
        return true;
    if (!QFile::exists(IndexFile) || !QFile::exists(DataFile)) {
        Error = QStringLiteral("The thesaurus files are missing: ") + IndexFile;
        return false;
    }
    QString why;
    Module = DocumentsModule(&why);
    if (!Module) {
        Error = QStringLiteral("The thesaurus is not available: ") + why;
        return false;
    }
    // Earlier failures leave Thes null, so each later call tries again; a success wipes their
    // message.
    Error.clear();
    Thes = Module->thesaurusOpen(QFile::encodeName(IndexFile), QFile::encodeName(DataFile));
    return true;
}

QList<TThesaurusMeaning> TThesaurus::Lookup(const QString &word)
{
    QList<TThesaurusMeaning> meanings;
    if (!Open() || word.trimmed().isEmpty())
        return meanings;
    // "Happy" is tried as typed, then as "happy" only if the first form gave nothing.
    for (const QString &form : { word.trimmed(), word.trimmed().toLower() }) {
        for (const auto &[definition, synonyms] : Module->thesaurusLookup(Thes, form))
            meanings << TThesaurusMeaning { definition, synonyms };
        if (!meanings.isEmpty())
            break;
    }
    return meanings;
}
