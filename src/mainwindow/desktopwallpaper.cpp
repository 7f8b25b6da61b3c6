/*
 * Changes the wallpaper by running the desktop's own command-line tools. Commands only builds the
 * list and starts nothing; Set picks the desktop from the environment and runs the list in order.
 * An empty list becomes NoDesktopSetting, which keeps an unknown desktop apart from a failed tool.
 */
#include "desktopwallpaper.h"

#include "desktopintegration.h"

#include <QUrl>

namespace DesktopWallpaper {

QList<TCommand> Commands(const QString &desktop, const QString &file, bool tiled)
{
    // Whole entries are compared without regard to case: "ubuntu:GNOME" gives UBUNTU and GNOME.
    const QStringList names = desktop.toUpper().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    auto is = [&names](const char *name) { return names.contains(QLatin1String(name)); };
    const QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    const QString options = tiled ? QStringLiteral("wallpaper") : QStringLiteral("centered");
    auto set = [](const char *schema, const char *key, const QString &value, bool required = true) {
        return TCommand { QStringLiteral("gsettings"),
                          { QStringLiteral("set"), QLatin1String(schema), QLatin1String(key), value },
                          required };
    };
    // The first match wins, so a desktop naming both CINNAMON and GNOME gets the Cinnamon keys.
    if (is("X-CINNAMON") || is("CINNAMON"))
        return { set("org.cinnamon.desktop.background", "picture-uri", uri),
                 set("org.cinnamon.desktop.background", "picture-options", options) };
    if (is("MATE"))
        return { set("org.mate.background", "picture-filename", file),
                 set("org.mate.background", "picture-options", options) };
    if (is("KDE"))
        return { TCommand { QStringLiteral("plasma-apply-wallpaperimage"), { file }, true } };
    if (is("GNOME") || is("UNITY") || is("BUDGIE") || is("PANTHEON") || is("UBUNTU") || is("GNOME-FLASHBACK"))
        return { set("org.gnome.desktop.background", "picture-uri", uri),
                 set("org.gnome.desktop.background", "picture-uri-dark", uri, false),
                 set("org.gnome.desktop.background", "picture-options", options) };
    return {};
}

TResult Set(const QString &file, bool tiled)
{
    const QList<TCommand> commands = Commands(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), file, tiled);
    if (commands.isEmpty())
        return TResult::NoDesktopSetting;
    for (const TCommand &c : commands) {
        // A failed optional command is passed over. A failed required one ends the run, and
        // settings already made stay.
        if (!DesktopIntegration::RunTool(c.tool, c.arguments) && c.required)
            return TResult::Failed;
    }
    return TResult::Set;
}

} // namespace DesktopWallpaper
