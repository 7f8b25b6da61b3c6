#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include <vector>

class QWidget;

// The pictures of the main window's image buttons: the control panel, the title bar's workspace
// buttons, the layer buttons of the tab area and the bottom and status bars, together with the
// hidden template buttons whose pictures the buttons take for each control-panel mode and the
// look-holders of the on/off switches.
//
// Standard actions (back, forward, reload, home, stop, print, find, downloads, media, trust
// levels...) come from the desktop's icon theme, with the Tango theme (public domain, full
// colour) the install script puts on the machine as the fallback theme; the program's own pictures (QuickGroups, the
// word tools, the visual history, the popup and ad switches, the clean-screen toggles...) and every standard picture no
// theme offers are drawn here. Pictures are made at twice the density of the screen's points, so that a button drawing
// them scaled to its own size stays sharp.
namespace ButtonPictures {

// The button sizes of the control panel's modes, in points: full 28, medium 24, small 20. A
// template's size follows its name (…Full, …Medium, …Light).
constexpr int kFullPoints = 28;
constexpr int kMediumPoints = 24;
constexpr int kLightPoints = 20;
int PointsForTemplateName(const QString &controlName, int otherwise);

// Makes the icon themes reachable: the system's icon folders are searched, and a theme that
// lacks an icon (or no desktop theme at all, as under a bare X server) falls back to Tango.
// Runs once; later calls do nothing.
void UseIconThemes();
// The icon folders the picture look-ups search, out of the given ones: without folders that do not
// exist and without those that hold nothing but other programs' uncached application icons.
QStringList IconFoldersWorthSearching(const QStringList &folders);
// The fallback theme's name.
QString FallbackThemeName();

// A picture by its name in the table below ("back", "quickgroups", "adsoff", ...), for a
// rectangle of the given size in points; a null pixmap for an unknown name. Pictures are made
// once per name and size.
QPixmap Picture(const QString &picture, const QSize &points);
// The undo button's face, `width` pixels wide: the bin over its quick-undo spot and, when there
// is room, a small arrow at its right end for the list.
QPixmap UndoButtonPicture(const QPixmap &bin, int width);
// Keeps the made pictures in that file between starts (empty: in memory only). The pictures in
// memory are dropped; the file is read before the next picture is asked for. Pictures kept for
// other program code or other icon themes, and a damaged file's, are made anew.
void UsePictureCache(const QString &file);
// The file the pictures are kept in within a user's graphics folder (empty for none).
QString PictureCacheFileIn(const QString &graphicsFolder);
// Starts reading that kept file on a thread of its own, while the start does other work; the
// first picture asked for from the same file takes what it read. Pictures kept under another key
// than the one in force when the first picture is asked for are made anew, as without it.
void ReadPictureCacheAhead(const QString &file);
// Writes the pictures made so far to that file when some were made since it was read or written;
// whether it wrote them. The file is replaced whole, never left half written.
bool SavePictureCache();
// Whether that picture is a standard action the icon theme in use supplies (for tests).
bool PictureComesFromIconTheme(const QString &picture);
// Every picture name the table knows.
QStringList PictureNames();

// Which picture a control shows, and its size in points (0 x 0: by the template's name, else
// the full size).
struct PictureOfControl
{
    const char *control;
    const char *picture;
    QSize points;
};
const std::vector<PictureOfControl> &PicturesOfControls();

// The visible buttons that show a template's pictures, chosen by the button's Tag the way the
// features that switch them choose (for a button no feature has switched yet).
QString TemplateForButton(const QString &control, int tag);

// Gives every control of the form named in the table its picture: image buttons get it as
// their normal picture (the hover, pressed and disabled looks derive from it), picture holders
// that have none get it too. Names the form does not hold are skipped, so controls made later
// in the form get theirs as soon as this runs after them. Buttons without a hint keep their
// caption as the hint. Then the visible switches take the pictures of the template that
// matches their Tag, as their features do.
void AssignButtonPictures(QWidget &form);

} // namespace ButtonPictures
