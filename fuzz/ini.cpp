// The settings files: TMemIniFile's reader and writer and TPrefsFile's one-value writes.
//
// Input: the bytes of a file, then (after 0xFF bytes) a section, a key and a value to write.
// Invariants: whatever a file holds, the text written from it reads back to the same sections,
// keys and values; a value written reads back from the file as the writer holds it in memory;
// TPrefsFile's write changes exactly what the same write on a copy in memory changes.

#include "fuzzsupport.h"

#include "foundation/memini.h"
#include "foundation/prefsfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Every section with its keys and values, in file order, as the reader's answers give them.
QStringList shape(const TMemIniFile &ini)
{
    QStringList out;
    for (const QString &section : ini.ReadSections()) {
        out << QStringLiteral("section") << section;
        const QStringList keys = ini.ReadSection(section);
        const QStringList values = ini.ReadSectionValues(section);
        FUZZ_CHECK(keys.size() == values.size());
        for (qsizetype i = 0; i < keys.size(); ++i) {
            out << QStringLiteral("key") << keys.at(i) << QStringLiteral("value") << values.at(i);
            // a key is found under its own name, with its own value
            FUZZ_CHECK(ini.ValueExists(section, keys.at(i)));
        }
    }
    return out;
}

TMemIniFile parsed(const QString &text)
{
    TMemIniFile ini;
    ini.setText(text);
    return ini;
}

QString folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/corvalon-fuzz-ini-XXXXXX"));
    return dir.path();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> p = Fuzz::parts(Fuzz::bytes(data, size), 4);
    const QByteArray &file = p.at(0);
    const QString section = Fuzz::text(p.at(1));
    const QString key = Fuzz::text(p.at(2));
    const QString value = Fuzz::text(p.at(3));

    // The reader on any text, and the writer's text of what it read.
    TMemIniFile ini = parsed(Fuzz::text(file));
    const QString written = ini.text();
    FUZZ_CHECK(shape(parsed(written)) == shape(ini));
    FUZZ_CHECK(parsed(written).text() == written);
    for (const QString &s : ini.ReadSections()) {
        for (const QString &k : ini.ReadSection(s)) {
            ini.ReadInteger(s, k, 0);
            ini.ReadBool(s, k, false);
            ini.ReadDate(s, k, QDate());
        }
    }

    // A write, then the text read back.
    ini.WriteString(section, key, value);
    FUZZ_CHECK(shape(parsed(ini.text())) == shape(ini));

    // The same through files: TPrefsFile's write against the write on a copy in memory.
    const QString path = folder() + QStringLiteral("/uprf.ini");
    if (folder().isEmpty() || !writeFile(path, file))
        return 0;
    TMemIniFile expected(path);
    expected.WriteString(section, key, value);
    TPrefsFile prefs(path);
    if (prefs.Write1ToPrefs(section, key, TPrefsFile::KindString, false, 0, value)) {
        const TMemIniFile after(path);
        FUZZ_CHECK(shape(after) == shape(expected));
        bool exists = false;
        const QString read = prefs.Read1StrFromPrefs(section, key, exists);
        FUZZ_CHECK(exists == expected.ValueExists(section, key));
        FUZZ_CHECK(read == expected.ReadString(section, key, QString()));
    }
    return 0;
}
