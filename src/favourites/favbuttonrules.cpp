/*
 * Converts favourite buttons between their ini sections and window positions, and answers the
 * geometry and text questions that arise while they are used. A load goes through ReadButton and
 * then LoadedPosition; a save goes through SavedPlace, whose result WriteButton stores. The two
 * position functions undo each other, so their corner arithmetic must change together. Nothing
 * here keeps state: results depend on the arguments and, for reading, on the ini.
 */
#include "favbuttonrules.h"

#include "foundation/memini.h"
#include "foundation/texthelpers.h"

#include <algorithm>
#include <cstdlib>

namespace FavButtonRules {

// Reading and writing both build the section name here without padding or a range check, so 7
// gives "Fav7"; a changed format would no longer find stored buttons.
QString SectionName(int n)
{
    return QStringLiteral("Fav") + QString::number(n);
}

// Steps 50 pixels right for each of the first four buttons; every other number shares (438, 11).
QPoint DefaultStoredPosition(int n)
{
    switch (n) {
    case 1:
        return QPoint(238, 6);
    case 2:
        return QPoint(288, 6);
    case 3:
        return QPoint(338, 6);
    case 4:
        return QPoint(388, 6);
    default:
        return QPoint(438, 11);
    }
}

int TrustFromStored(int trustLevel, bool trusted)
{
    // Zero also stands for a missing key, since ReadButton passes 0 as its default. Any other
    // level outranks Trusted, so an old Trusted left in the section no longer counts once a
    // nonzero level is saved.
    if (trustLevel == 0)
        return trusted ? 5 : 1;
    return (trustLevel == 1 || trustLevel == 3 || trustLevel == 5) ? trustLevel : 1;
}

QString IconFromStored(const QString &icon)
{
    // The match is exact and case-sensitive; any other text, even an empty one, passes through.
    return icon == QLatin1String("right.ico") ? QString::fromLatin1(kDefaultIcon) : icon;
}

TStoredButton ReadButton(const TMemIniFile &ini, int n)
{
    const QString s = SectionName(n);
    TStoredButton b;
    b.active = ini.ReadBool(s, QStringLiteral("Active"), false);
    b.name = ini.ReadString(s, QStringLiteral("Name"), QString());
    b.url = ini.ReadString(s, QStringLiteral("URL"), QString());
    b.trustLevel = TrustFromStored(ini.ReadInteger(s, QStringLiteral("TrustLevel"), 0),
                                   ini.ReadBool(s, QStringLiteral("Trusted"), false));
    b.userIconFile =
        IconFromStored(ini.ReadString(s, QStringLiteral("UserIconFile"), QString::fromLatin1(kDefaultIcon)));
    // Quad is not checked here: LoadedPosition treats values outside 2..4 as the upper left
    // corner, and SavedPlace picks a new corner for those outside 1..4.
    b.quad = ini.ReadInteger(s, QStringLiteral("Quad"), 1);
    const QPoint def = DefaultStoredPosition(n);
    b.left = std::clamp(ini.ReadInteger(s, QStringLiteral("Left"), def.x()), -kMaxStoredDistance, kMaxStoredDistance);
    b.top = std::clamp(ini.ReadInteger(s, QStringLiteral("Top"), def.y()), -kMaxStoredDistance, kMaxStoredDistance);
    return b;
}

QPoint LoadedPosition(int quad, int storedLeft, int storedTop, int w, int h)
{
    // The lower bounds keep part of a button reachable whatever was stored. Measured from the
    // right, a distance below 39 counts as 39, so x is at most w - 43; from the bottom, y is at
    // most h - 14.
    const int fromLeft = std::max(storedLeft, -10);
    const int fromRight = w - std::max(storedLeft, 39) - 4;
    const int fromTop = std::max(storedTop, -9);
    const int fromBottom = h - std::max(storedTop, 14);
    switch (quad) {
    case 2:
        return QPoint(fromRight, fromTop);
    case 3:
        return QPoint(fromLeft, fromBottom);
    case 4:
        return QPoint(fromRight, fromBottom);
    default:
        return QPoint(fromLeft, fromTop);
    }
}

TSavedPlace SavedPlace(int left, int top, int w, int h, bool keepQuad, int currentQuad)
{
    TSavedPlace p;
    if (keepQuad && currentQuad >= 1 && currentQuad <= 4) {
        p.quad = currentQuad;
    } else {
        const bool upper = top < h / 2;
        const bool right = left > w / 2;
        p.quad = upper ? (right ? 2 : 1) : (right ? 4 : 3);
    }
    // Inverse of LoadedPosition, with the same 4 pixels on the right side. With w = 1000 and left
    // = 900 it stores 96, and loading gives 1000 - 96 - 4 = 900 again.
    p.left = (p.quad == 2 || p.quad == 4) ? w - left - 4 : left;
    p.top = (p.quad == 3 || p.quad == 4) ? h - top : top;
    return p;
}

void WriteButton(TMemIniFile &ini, int n, const QString &name, const QString &url, int trustLevel,
                 const QString &userIconFile, const TSavedPlace &place)
{
    const QString s = SectionName(n);
    ini.WriteBool(s, QStringLiteral("Active"), true);
    ini.WriteString(s, QStringLiteral("Name"), name);
    ini.WriteString(s, QStringLiteral("URL"), url);
    ini.WriteInteger(s, QStringLiteral("TrustLevel"), trustLevel);
    ini.WriteString(s, QStringLiteral("UserIconFile"), userIconFile);
    ini.WriteInteger(s, QStringLiteral("Quad"), place.quad);
    ini.WriteInteger(s, QStringLiteral("Left"), place.left);
    ini.WriteInteger(s, QStringLiteral("Top"), place.top);
}

namespace {

QString namePart(const QString &title, const QString &font)
{
    return ReplaceHTMLFormattedCharsFunc(RemoveAnyDoubleAmpersandsFunc(title.trimmed()), font);
}

// Trimming again after the cut avoids a space before the dots; the result has at most 78
// characters.
QString urlPart(const QString &url)
{
    const QString trimmed = url.trimmed();
    if (trimmed.size() <= 75)
        return trimmed;
    return url.left(75).trimmed() + QStringLiteral("...");
}

// `where` must begin with the quote that closes the title, as the opening one is written here. A
// carriage return separates the two lines.
QString hint(const QString &where, const QString &title, const QString &url, const QString &font)
{
    return QStringLiteral(" Launch '") + namePart(title, font) + where + QLatin1Char('\r') +
        QStringLiteral("    URL: ") + urlPart(url) + QStringLiteral("  ");
}

} // namespace

QString IconHint(const QString &title, const QString &url, const QString &interfaceFont)
{
    return hint(QStringLiteral("' in the current tab  "), title, url, interfaceFont);
}

QString PlusHint(const QString &title, const QString &url, const QString &interfaceFont)
{
    return hint(QStringLiteral("' in a new tab  "), title, url, interfaceFont);
}

// Edges are computed as x + width because QRect::right() is one less. A button of width 40 dropped
// at (104, 22) beside one at (60, 20), also 40 wide, is 4 and 2 pixels off and snaps to (100, 20).
// The window limits test the dropped place, not the snapped one, and when one fails the remaining
// rules for that neighbour are still tried.
std::optional<TSnap> SnapPosition(const QRect &moved, const QList<QRect> &others, int windowWidth, int windowHeight)
{
    const int L = moved.x(), T = moved.y(), W = moved.width(), H = moved.height();
    for (qsizetype i = 0; i < others.size(); ++i) {
        const QRect &m = others.at(i);
        const int Lm = m.x(), Tm = m.y(), Wm = m.width(), Hm = m.height();
        std::optional<QPoint> at;
        if (std::abs(L - (Lm + Wm)) < 7 && std::abs(T - Tm) < 7 && L + W < windowWidth + 10)
            at = QPoint(Lm + Wm, Tm);
        else if (std::abs(L + W - Lm) < 7 && std::abs(T - Tm) < 7 && L > -10)
            at = QPoint(Lm - W, Tm);
        else if (std::abs(L - Lm) < 7 && std::abs(T - (Tm + Hm)) < 7 && T < windowHeight - 10)
            at = QPoint(Lm, Tm + Hm);
        else if (std::abs(L - Lm) < 7 && std::abs(T + H - Tm) < 7 && T > -10)
            at = QPoint(Lm, Tm - H);
        if (at)
            return TSnap { int(i), *at };
    }
    return std::nullopt;
}

bool OnTrashCan(const QRect &button, int trashLeft, int trashTop, int trashWidth, int trashHeight, int bottomBarHeight)
{
    if (bottomBarHeight <= 5)
        return false;
    const int L = button.x(), T = button.y();
    // Mere contact is not enough on the left, top and bottom. With the can at x = 100 and a button
    // 40 wide, L must exceed 65, so the button reaches more than 5 pixels into the can.
    return trashLeft - button.width() + 5 < L && L < trashLeft + trashWidth && trashTop - button.height() + 3 < T &&
        T < trashTop + trashHeight - 4;
}

bool InGlyphArmZone(const QPoint &local)
{
    return local.x() >= 6 && local.x() <= 29 && local.y() >= 7 && local.y() <= 21;
}

// The strict comparisons make this zone slightly smaller than the arming one: offsets 7..27 across
// and 8..21 down, against 6..29 and 7..21.
bool InGlyphTimerZone(const QPoint &inWindow, const QPoint &buttonTopLeft)
{
    const int x = inWindow.x(), y = inWindow.y();
    return x > buttonTopLeft.x() + 6 && x < buttonTopLeft.x() + 28 && y > buttonTopLeft.y() + 7 &&
        y < buttonTopLeft.y() + 22;
}

QPoint PanelPlacement(int windowWidth, int windowHeight, int panelWidth, int panelHeight, const QRect &button,
                      int leftOffset)
{
    // This is the button's last pixel row, so a panel placed below overlaps it by one pixel.
    const int below = button.y() + button.height() - 1;
    const int top = below + 35 > windowHeight - panelHeight ? button.y() - panelHeight : below;
    // In a window 800 wide, a panel of 300 beside a button at x = 480 goes to 468, since 500 <
    // 512; at x = 468 it still follows the button.
    const int left =
        windowWidth - panelWidth < button.x() + 32 ? windowWidth - panelWidth - 32 : button.x() + leftOffset;
    return QPoint(left, top);
}

int TrustItem(int trustLevel)
{
    switch (trustLevel) {
    case 5:
        return 0;
    case 3:
        return 1;
    case 1:
        return 2;
    default:
        return -1;
    }
}

// Undoes TrustItem. Its -1 lands in the default branch, so passing the current level as
// `unchanged` preserves a level that has no radio item.
int TrustOfItem(int item, int unchanged)
{
    switch (item) {
    case 0:
        return 5;
    case 1:
        return 3;
    case 2:
        return 1;
    default:
        return unchanged;
    }
}

} // namespace FavButtonRules
