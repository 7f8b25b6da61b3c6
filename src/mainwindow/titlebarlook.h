#pragma once

#include <QColor>
#include <QPointer>
#include <QString>

class QLabel;
class TGradient;
class TImgBtn;
class TMemIniFile;
class TPrefsSnapshot;

// The title bar's look: the colour arithmetic of the border colours, the twelve values of a
// look with their keys in uprf.ini (section "prf" and the user presets "tbrpst1"/"tbrpst2"),
// the two built-in schemes, and the look's controls and state that the main window holds.
// Colours are platform colour values: red in the low byte, then green, then blue.

// Each channel divided by 1 + percent/100, rounded to the nearest integer, halves to even. A
// percentage of -100 or less, or a result beyond a byte, gives the colour unchanged.
int DarkenColorByPercent(int color, int percent);
// Pushes the colour's largest channel up by `amount` and the others down by it (see the .cpp
// for the tie rules that make a grey turn blue).
int SaturateColorBy(int color, int amount);
// The border's shadow colour: the border colour saturated by 15, then darkened by 15 percent.
int BorderShadowColor(int borderColor);
// A colour as text: the name of a standard colour ("clRed"), else "$" and eight hexadecimal
// digits ("$00DB864D").
QString ColorTextOf(int color);
// The page-title label of the title bar: a title panel `panelWidth` wide keeps `margin` pixels
// free at each side; the label is centred on `centreX`. Gives the label's left and width.
struct TTitleCaptionPlace
{
    int left = 0;
    int width = 0;
};
TTitleCaptionPlace TitleCaptionPlace(int panelWidth, int centreX, int margin = 170);

// The fixed look of an inactive title bar.
inline constexpr int kInactiveTitleColor1 = 13791816; // red 72, green 114, blue 210
inline constexpr int kInactiveTitleColor2 = 16571757; // red 109, green 221, blue 252
inline constexpr int kInactiveTitleFontColor = 16640223; // red 223, green 232, blue 253
inline constexpr int kInactiveTitleStyle = 11; // "Linear Vertical"

// The twelve values of a title-bar look.
struct TTitleBarLook
{
    int iWaveTypeIndex = 14; // gradient style index 0..22 (style = index + 1)
    int iAnimSpeed = 0; // 0 none, 1 slower, 2 normal, 3 faster
    int iRotation = 0; // roll
    int iColorBalance = 0;
    int iColor1 = 13372160;
    int iColor2 = 16638340;
    int iFontColor = 16710650;
    int iBorderLightColor = 14306344;
    int iBorderDarkColor = 12999712;
    bool bAnimOnlyWhileLoading = false;
    bool bReverseColors = false;
    bool bReverseDirection = false;

    bool operator==(const TTitleBarLook &) const = default;

    // " Default Scheme 1 " and " Default Scheme 2 " (number 1 or 2).
    static TTitleBarLook DefaultScheme(int number);
    // The section of user preset 1 or 2.
    static QString PresetSection(int number);
    // A user preset's values, each missing or unreadable one with its default.
    static TTitleBarLook ReadPreset(const TMemIniFile &ini, int number);
    void WritePreset(TMemIniFile &ini, int number) const;
    // The values under their [prf] keys.
    static TTitleBarLook FromPrefs(const TPrefsSnapshot &prf);
    void StoreIn(TPrefsSnapshot &prf) const;
    void WritePrefs(TMemIniFile &ini) const;
};
