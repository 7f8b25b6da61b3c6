#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

class TMemIniFile;

// The rules of the favourite buttons that need no window: their sections [Fav1] .. [Fav100] of
// bopt.ini, the corner a button is measured from, the hints, snapping one button to another
// after a move, the trash can's hit test and the on/off glyph zones.
namespace FavButtonRules {

inline constexpr int kMaxButtons = 100;
inline constexpr const char *kDefaultIcon = "def_ico";

// "Fav1" .. "Fav100": the section, the button's component name.
QString SectionName(int n);

// One stored button as the load reads it.
struct TStoredButton
{
    bool active = false;
    QString name;
    QString url;
    int trustLevel = 1; // 1, 3 or 5
    QString userIconFile = QString::fromLatin1(kDefaultIcon);
    int quad = 1; // as stored, also outside 1..4
    int left = 0; // stored distances (or the defaults of the section)
    int top = 0;
};

// The stored Left and Top a section without them is read with.
QPoint DefaultStoredPosition(int n);
// Stored distances are read within this many pixels either way (no window is that large), so
// the sums of a load and a save cannot overflow.
inline constexpr int kMaxStoredDistance = 1000000;
// The trust level a button opens at: TrustLevel when stored (not 0), else 5 for the older
// Trusted = 1, else 1. A stored level other than 1, 3 and 5 opens at 1, the safest.
int TrustFromStored(int trustLevel, bool trusted);
// "right.ico" is the old name of the default icon.
QString IconFromStored(const QString &icon);
TStoredButton ReadButton(const TMemIniFile &ini, int n);

// The place a button loads at in a window of outer size w x h, from its stored corner and
// distances.
QPoint LoadedPosition(int quad, int storedLeft, int storedTop, int w, int h);

// What a save writes of a button's place: its corner and the distances from it.
struct TSavedPlace
{
    int quad = 1;
    int left = 0;
    int top = 0;
};
// `keepQuad` keeps a corner 1..4 the button already has; otherwise the window half the button
// lies in decides (a button on a half line counts as lower and left).
TSavedPlace SavedPlace(int left, int top, int w, int h, bool keepQuad, int currentQuad);

// Writes the button's section: Active, Name, URL, TrustLevel, UserIconFile, Quad, Left, Top.
// Other keys of the section (an old Trusted) stay.
void WriteButton(TMemIniFile &ini, int n, const QString &name, const QString &url, int trustLevel,
                 const QString &userIconFile, const TSavedPlace &place);

// The two hints of a button: of its icon (opens in the current tab) and of its "+" (a new
// tab). `interfaceFont` decides how typographic characters of the title are shown.
QString IconHint(const QString &title, const QString &url, const QString &interfaceFont = QString());
QString PlusHint(const QString &title, const QString &url, const QString &interfaceFont = QString());

// After a move: the place where a button of geometry `moved` snaps to one of `others` (flush to
// its right, left, below or above, within 6 pixels), the first rule of the first button that
// holds; nothing when none does. `index` names the button it snapped to.
struct TSnap
{
    int index = -1;
    QPoint position;
};
std::optional<TSnap> SnapPosition(const QRect &moved, const QList<QRect> &others, int windowWidth, int windowHeight);

// The trash can takes a button released over it: `trashLeft`, `trashTop` (its place in the
// window) and its size, and the bottom bar's height (a bar of 5 pixels or less is collapsed
// and takes nothing).
bool OnTrashCan(const QRect &button, int trashLeft, int trashTop, int trashWidth, int trashHeight, int bottomBarHeight);

// The on/off button's glyph: where the mouse-move arms the momentary show (the button's own
// coordinates), and where the master timer still finds the mouse on it (window coordinates,
// the button's place given in the same).
bool InGlyphArmZone(const QPoint &local);
bool InGlyphTimerZone(const QPoint &inWindow, const QPoint &buttonTopLeft);

// The options panel's place beside its button: below it unless there is too little room, and
// pulled left to stay 32 pixels inside the window's right edge. `leftOffset` is -2 for the
// options panel, 0 for the icon chooser.
QPoint PanelPlacement(int windowWidth, int windowHeight, int panelWidth, int panelHeight, const QRect &button,
                      int leftOffset);

// Radio item of the options panel for a trust level (0 Trusted-site, 1 Cautious, 2 Jungle-safe;
// -1 for other levels) and back (-1 for no item: unchanged).
int TrustItem(int trustLevel);
int TrustOfItem(int item, int unchanged);

} // namespace FavButtonRules
