#include "memini.h"

#include "platform/atomicfile.h"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace {

QString stripLineBreaks(QString s)
{
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

} // namespace

TMemIniFile::TMemIniFile(const QString &fileName, bool *ok)
    : m_fileName(fileName)
{
    bool readOk = true;
    const QByteArray bytes = readWholeFile(fileName, nullptr, &readOk);
    if (ok)
        *ok = readOk;
    setText(QString::fromUtf8(bytes));
}

void TMemIniFile::setText(const QString &text)
{
    m_sections.clear();
    Section *current = nullptr;
    QString all = text;
    all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &raw : all.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = findSection(name);
            if (!current) {
                m_sections.push_back(Section { name, {} });
                current = &m_sections.back();
            }
            continue;
        }
        if (!current)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        bool seen = false;
        for (const Entry &e : current->entries)
            seen = seen || e.key.compare(key, Qt::CaseInsensitive) == 0;
        if (!seen) // the first of two equal keys is the one read and written
            current->entries.push_back(Entry { key, value });
    }
}

QString TMemIniFile::text() const
{
    QString out;
    for (const Section &s : m_sections) {
        out += QLatin1Char('[') + s.name + QLatin1String("]\r\n");
        for (const Entry &e : s.entries)
            out += e.key + QLatin1Char('=') + e.value + QLatin1String("\r\n");
        out += QLatin1String("\r\n");
    }
    return out;
}

const TMemIniFile::Section *TMemIniFile::findSection(const QString &name) const
{
    for (const Section &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

TMemIniFile::Section *TMemIniFile::findSection(const QString &name)
{
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

const TMemIniFile::Entry *TMemIniFile::findEntry(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    for (const Entry &e : s->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

bool TMemIniFile::SectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(const QString &section, const QString &key) const
{
    return findEntry(section, key) != nullptr;
}

QStringList TMemIniFile::ReadSections() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names << s.name;
    return names;
}

QStringList TMemIniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            keys << e.key;
    return keys;
}

QStringList TMemIniFile::ReadSectionValues(const QString &section) const
{
    QStringList values;
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            values << e.value;
    return values;
}

QString TMemIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const Entry *e = findEntry(section, key);
    return e ? e->value : def;
}

bool TMemIniFile::parseInteger(const QString &text, int *value)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t = t.mid(1);
    }
    bool ok = false;
    qint64 n = 0;
    if (t.startsWith(QLatin1Char('$')) || t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(t.startsWith(QLatin1Char('$')) ? 1 : 2);
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        // Hexadecimal values fill the 32 bits: $FFFFFFFF is -1, as colour values expect.
        n = static_cast<qint32>(digits.toUInt(&ok, 16));
    } else {
        n = t.toLongLong(&ok, 10);
        if (ok && (n > std::numeric_limits<qint32>::max() || n < std::numeric_limits<qint32>::min()))
            ok = false;
    }
    if (!ok)
        return false;
    if (value)
        *value = static_cast<int>(negative ? -n : n);
    return true;
}

int TMemIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const Entry *e = findEntry(section, key);
    int n = 0;
    return e && parseInteger(e->value, &n) ? n : def;
}

bool TMemIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    const Entry *e = findEntry(section, key);
    int n = 0;
    return e && parseInteger(e->value, &n) ? n != 0 : def;
}

QString TMemIniFile::dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate TMemIniFile::parseDate(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid())
        return d;
    // Files written by earlier versions hold the locale's short date form.
    const QLocale locale;
    d = locale.toDate(t, QLocale::ShortFormat);
    if (d.isValid() && d.year() < 1950 && locale.dateFormat(QLocale::ShortFormat).count(QLatin1Char('y')) == 2)
        d = d.addYears(100); // two-digit years mean this century
    return d;
}

QDate TMemIniFile::ReadDate(const QString &section, const QString &key, const QDate &def) const
{
    const Entry *e = findEntry(section, key);
    if (!e)
        return def;
    const QDate d = parseDate(e->value);
    return d.isValid() ? d : def;
}

void TMemIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = stripLineBreaks(section).trimmed();
    const QString keyName = stripLineBreaks(key).trimmed();
    const QString clean = stripLineBreaks(value).trimmed();
    Section *s = findSection(sectionName);
    if (!s) {
        m_sections.push_back(Section { sectionName, {} });
        s = &m_sections.back();
    }
    for (Entry &e : s->entries) {
        if (e.key.compare(keyName, Qt::CaseInsensitive) == 0) {
            e.value = clean;
            return;
        }
    }
    s->entries.push_back(Entry { keyName, clean });
}

void TMemIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TMemIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TMemIniFile::WriteDate(const QString &section, const QString &key, const QDate &value)
{
    WriteString(section, key, dateText(value));
}

void TMemIniFile::DeleteKey(const QString &section, const QString &key)
{
    if (Section *s = findSection(section)) {
        auto &v = s->entries;
        v.erase(std::remove_if(v.begin(), v.end(),
                               [&](const Entry &e) { return e.key.compare(key, Qt::CaseInsensitive) == 0; }),
                v.end());
    }
}

void TMemIniFile::EraseSection(const QString &section)
{
    m_sections.erase(
        std::remove_if(m_sections.begin(), m_sections.end(),
                       [&](const Section &s) { return s.name.compare(section, Qt::CaseInsensitive) == 0; }),
        m_sections.end());
}

void TMemIniFile::Clear()
{
    m_sections.clear();
}

bool TMemIniFile::UpdateFile() const
{
    if (m_fileName.isEmpty())
        return false;
    return writeFileAtomically(m_fileName, text().toUtf8());
}

bool ChangeIniFileLocked(const QString &fileName, const std::function<bool(TMemIniFile &)> &change)
{
    FileLock lock(fileName, FileLock::Exclusive);
    if (!lock.isLocked())
        return false;
    bool ok = true;
    TMemIniFile ini(fileName, &ok);
    if (!ok)
        return false;
    if (!change(ini))
        return true;
    return ini.UpdateFile();
}
