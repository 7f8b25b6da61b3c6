/*
 * Turns a page title and address into a small desktop entry file. Create asks FileNameFor for a
 * usable file name, looks for a free variant of it in the folder, then writes what EntryText
 * returns in one atomic step. The file name and the entry's Name are derived separately, so
 * characters dropped from the one stay in the other.
 */
#include "desktoplink.h"

#include "platform/atomicfile.h"
#include "texthelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace DesktopLink {

namespace {

QString CleanName(const QString &text)
{
    QString name;
    for (const QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            name += QLatin1Char(' ');
        else
            name += c;
    }
    // Collapsing white space first brings a leading dot to the front, where the loop below can
    // strip it: " ..a/b" ends as "a b".
    name = name.simplified();
    while (name.startsWith(QLatin1Char('.')))
        name = name.mid(1).trimmed();
    if (name.size() > 80)
        name = name.left(80).trimmed();
    return name;
}

} // namespace

QString FileNameFor(const QString &title, const QString &url)
{
    QString name = CleanName(title);
    if (name.isEmpty())
        name = CleanName(QUrl(url).host());
    if (name.isEmpty())
        name = QStringLiteral("Web Page");
    return name + QStringLiteral(".desktop");
}

QString EntryText(const QString &title, const QString &url)
{
    QString name = title.simplified();
    if (name.isEmpty())
        name = url;
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Link\n");
    text += QStringLiteral("Version=1.0\n");
    text += QStringLiteral("Name=") + DesktopEntryValue(name) + QLatin1Char('\n');
    text += QStringLiteral("URL=") + DesktopEntryValue(url) + QLatin1Char('\n');
    text += QStringLiteral("Icon=text-html\n");
    return text;
}

QString Create(const QString &folder, const QString &title, const QString &url)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    const QString fileName = FileNameFor(title, url);
    const QString base = fileName.chopped(8); // without ".desktop"
    const QDir dir(folder);
    QString path = dir.filePath(fileName);
    // The number runs from 2 to 999; if "(999)" is taken as well, the result is empty and nothing
    // is written.
    for (int n = 2; QFileInfo::exists(path); ++n) {
        if (n > 999)
            return {};
        path = dir.filePath(base + QStringLiteral(" (%1).desktop").arg(n));
    }
    return writeFileAtomically(path, EntryText(title, url).toUtf8()) ? path : QString();
}

} // namespace DesktopLink
