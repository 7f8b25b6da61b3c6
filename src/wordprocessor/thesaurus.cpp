#include "thesaurus.h"

#include <QFile>

#include <mythes.hxx>

TThesaurus::TThesaurus(QString indexFile, QString dataFile)
    : IndexFile(indexFile.isEmpty() ? QStringLiteral("/usr/share/mythes/th_en_US_v2.idx") : indexFile)
    , DataFile(dataFile.isEmpty() ? QStringLiteral("/usr/share/mythes/th_en_US_v2.dat") : dataFile)
{ }

TThesaurus::~TThesaurus() = default;

bool TThesaurus::Open()
{
    if (Thes)
        return true;
    if (!QFile::exists(IndexFile) || !QFile::exists(DataFile)) {
        Error = QStringLiteral("The thesaurus files are missing: ") + IndexFile;
        return false;
    }
    Thes = std::make_unique<MyThes>(QFile::encodeName(IndexFile).constData(), QFile::encodeName(DataFile).constData());
    const char *encoding = Thes->get_th_encoding();
    Utf8 = !encoding || QByteArray(encoding).toUpper().contains("UTF-8");
    return true;
}

QList<TThesaurusMeaning> TThesaurus::Lookup(const QString &word)
{
    QList<TThesaurusMeaning> meanings;
    if (!Open() || word.trimmed().isEmpty())
        return meanings;
    for (const QString &form : { word.trimmed(), word.trimmed().toLower() }) {
        const QByteArray bytes = Utf8 ? form.toUtf8() : form.toLatin1();
        mentry *entries = nullptr;
        const int count = Thes->Lookup(bytes.constData(), static_cast<int>(bytes.size()), &entries);
        for (int i = 0; i < count; ++i) {
            TThesaurusMeaning m;
            auto text = [this](const char *s) { return Utf8 ? QString::fromUtf8(s) : QString::fromLatin1(s); };
            m.Definition = text(entries[i].defn ? entries[i].defn : "");
            for (int k = 0; k < entries[i].count; ++k)
                if (entries[i].psyns[k])
                    m.Synonyms << text(entries[i].psyns[k]);
            meanings << m;
        }
        if (entries)
            Thes->CleanUpAfterLookup(&entries, count);
        if (!meanings.isEmpty())
            break;
    }
    return meanings;
}
