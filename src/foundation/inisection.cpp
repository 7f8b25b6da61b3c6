#include "inisection.h"

#include <QByteArray>
#include <QUrl>

namespace {

// Printable ASCII that stays as it is inside the "%" form.
const QByteArray kKeep = QByteArrayLiteral(" !\"#$&'()*+,-./:;<=>?@[\\]^_`{|}~");

bool isPlainKey(const QString &key)
{
    if (key.isEmpty() || key.startsWith(QLatin1Char('%')) || key != key.trimmed() || !key.isValidUtf16())
        return false;
    for (const QChar c : key)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

// The "%" form; `bangEscaped` FALSE gives it as files written before the "%!" mark was kept
// apart from it; `capitals` encodes the letters A to Z as well.
QString percentForm(const QString &key, bool bangEscaped, bool capitals = false)
{
    static const QByteArray kCapitals = QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString encoded = QString::fromLatin1(key.toUtf8().toPercentEncoding(kKeep, capitals ? kCapitals : QByteArray()));
    if (bangEscaped && encoded.startsWith(QLatin1Char('!')))
        encoded.replace(0, 1, QStringLiteral("%21"));
    // A section name loses blanks at its end when read back.
    qsizetype end = encoded.size();
    while (end > 0 && encoded.at(end - 1) == QLatin1Char(' '))
        --end;
    for (qsizetype i = end; i < encoded.size(); i += 3)
        encoded.replace(i, 1, QStringLiteral("%20"));
    return QLatin1Char('%') + encoded;
}

} // namespace

QString IniSectionOfKey(const QString &key)
{
    return isPlainKey(key) ? key : percentForm(key, true);
}

QString CaseSafeIniSectionOfKey(const QString &key)
{
    return isPlainKey(key) && key == key.toLower() ? key : percentForm(key, true, true);
}

QString KeyOfIniSection(const QString &section)
{
    if (!section.startsWith(QLatin1Char('%')))
        return section;
    if (section.startsWith(QLatin1String("%!"))) {
        const QString key = QUrl::fromPercentEncoding(section.mid(2).toLatin1());
        if (QLatin1String("%!") + QString::fromLatin1(QUrl::toPercentEncoding(key)) == section)
            return key;
    }
    const QString key = QString::fromUtf8(QByteArray::fromPercentEncoding(section.mid(1).toLatin1()));
    if (!isPlainKey(key) && (percentForm(key, true) == section || percentForm(key, false) == section))
        return key;
    if (key != key.toLower() && (percentForm(key, true, true) == section || percentForm(key, false, true) == section))
        return key;
    return section;
}
