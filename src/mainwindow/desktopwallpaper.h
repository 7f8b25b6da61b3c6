#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The desktop wallpaper, set through the desktop's own settings: the GNOME family, Cinnamon and
// MATE through gsettings, KDE Plasma through its wallpaper tool. Other desktops offer no setting
// the browser can change.
namespace DesktopWallpaper {

struct TCommand
{
    QString tool;
    QStringList arguments;
    bool required = true; // FALSE: a key only newer versions of the desktop have
};
// The commands that make `file` the wallpaper of the desktop named `desktop` (the value of
// XDG_CURRENT_DESKTOP, entries separated by ":"), tiled or centred; none for a desktop the
// browser does not know.
QList<TCommand> Commands(const QString &desktop, const QString &file, bool tiled);

enum class TResult { Set, NoDesktopSetting, Failed };
// Makes `file` the wallpaper of the running desktop.
TResult Set(const QString &file, bool tiled);

} // namespace DesktopWallpaper
