// The title bar's look as plain values: colour arithmetic, the look's twelve values, its keys
// and presets.
#include "titlebarlook.h"

#include "foundation/memini.h"
#include "foundation/prefkeys.h"

#include <algorithm>
#include <array>

namespace {

// The channel order in numbers: 0xDB864D has red 0x4D, green 0x86 and blue 0xDB. Bits above the
// third byte are dropped, and rgb() expects each channel to be within 0..255 already.
int red(int c) { return c & 0xFF; }
int green(int c) { return (c >> 8) & 0xFF; }
int blue(int c) { return (c >> 16) & 0xFF; }
int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// num / den rounded to the nearest integer, halves to even (den > 0, num >= 0).
int roundHalfEven(qint64 num, qint64 den)
{
    // Whole numbers make the tie test exact: 150 / 100 gives q = 1 and twice = den, and as 1 is
    // odd it becomes 2, while 250 / 100 stays at 2.
    qint64 q = num / den;
    const qint64 twice = 2 * (num % den);
    if (twice > den || (twice == den && (q % 2) != 0))
        ++q;
    return int(q);
}

const QString kPrf = QStringLiteral("prf");

} // namespace

int DarkenColorByPercent(int color, int percent)
{
    // c / (1 + p/100) = c * 100 / (100 + p), in whole numbers so that halves are exact.
    const qint64 den = 100 + qint64(percent);
    // Keeps the division below from a zero or negative divisor, as a percentage of -100 or less
    // would give.
    if (den <= 0)
        return color;
    // A channel of 100 darkened by 15 percent is 10000 / 115 = 86.96, so 87. A negative percentage
    // lightens: at -50 a channel of 200 would become 400, and then the whole colour is given back
    // as it was rather than one channel being cut off, which would shift the hue.
    std::array<int, 3> ch = { red(color), green(color), blue(color) };
    for (int &c : ch) {
        c = roundHalfEven(qint64(c) * 100, den);
        if (c > 255)
            return color;
    }
    return rgb(ch[0], ch[1], ch[2]);
}

int SaturateColorBy(int color, int amount)
{
    // Traced with the grey 128, 128, 128 and amount 15: blue ties with red and becomes 129, red
    // and green drop to 113, and blue rises to 144.
    int r = red(color);
    int g = green(color);
    int b = blue(color);
    // Ties with blue are broken in blue's favour first, so that a grey leans to blue.
    if (b == r) {
        // A blue of 255 can't go up to break the tie, so the other channel goes down by one
        // instead. White thus becomes 254, 254, 255 before the amount is applied.
        if (b + 1 > 255) {
            b = 255;
            r = 254;
        } else {
            ++b;
        }
    }
    // Compares the blue that the first test may have raised: red 100, green 101, blue 100 has blue
    // at 101 after the first test, which ties with green and makes it 102.
    if (b == g) {
        if (b + 1 > 255) {
            b = 255;
            g = 254;
        } else {
            ++b;
        }
    }
    const int top = std::max({ r, g, b });
    // The largest channel is fixed in `top` before this loop, and the lowered channels stay below
    // it, so the next loop can still find the largest one by its value.
    for (int *c : { &r, &g, &b })
        if (*c < top)
            *c = std::max(0, *c - amount);
    for (int *c : { &r, &g, &b })
        if (*c == top) {
            *c = std::min(255, *c + amount);
            // Only the first channel at the top is raised. With red and green both at 200, blue at
            // 50 and amount 15, red becomes 215, green stays at 200 and blue has dropped to 35.
            break;
        }
    return rgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

int BorderShadowColor(int borderColor)
{
    // For the default light border (red 40, green 76, blue 218) saturating gives 25, 61, 233 and
    // darkening 22, 53, 203. The built-in schemes carry dark colours of their own and don't go
    // through here.
    return DarkenColorByPercent(SaturateColorBy(borderColor, 15), 15);
}

QString ColorTextOf(int color)
{
    static const std::pair<int, const char *> names[] = {
        { 0x000000, "clBlack" },     { 0x000080, "clMaroon" }, { 0x008000, "clGreen" },  { 0x008080, "clOlive" },
        { 0x800000, "clNavy" },      { 0x800080, "clPurple" }, { 0x808000, "clTeal" },   { 0x808080, "clGray" },
        { 0xC0C0C0, "clSilver" },    { 0x0000FF, "clRed" },    { 0x00FF00, "clLime" },   { 0x00FFFF, "clYellow" },
        { 0xFF0000, "clBlue" },      { 0xFF00FF, "clFuchsia" }, { 0xFFFF00, "clAqua" },  { 0xFFFFFF, "clWhite" },
        { 0xC0DCC0, "clMoneyGreen" }, { 0xF0CAA6, "clSkyBlue" }, { 0xF0FBFF, "clCream" }, { 0xA4A0A0, "clMedGray" },
    };
    for (const auto &[value, name] : names)
        if (value == color)
            return QLatin1String(name);
    // The cast to unsigned keeps a negative value at eight digits: -1 becomes "$FFFFFFFF".
    return QStringLiteral("$%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

TTitleCaptionPlace TitleCaptionPlace(int panelWidth, int centreX, int margin)
{
    TTitleCaptionPlace place;
    // A panel of 1000 with margin 170 leaves 660, and a centre of 500 puts the left at 170. A
    // panel narrower than twice the margin gives a negative width, which the caller has to catch
    // before it uses it as a size.
    place.width = panelWidth - 2 * margin;
    place.left = centreX - place.width / 2;
    return place;
}

TTitleBarLook TTitleBarLook::DefaultScheme(int number)
{
    TTitleBarLook look;
    // Any number but 2 gives scheme 1. What a scheme doesn't set here, such as no animation and no
    // roll, comes from the struct's defaults.
    if (number == 2) {
        look.iWaveTypeIndex = 10;
        look.iColorBalance = 33;
        look.iColor1 = 15283457;
        look.iColor2 = 16638340;
        look.iFontColor = 16775924;
        look.iBorderLightColor = 16361821;
        look.iBorderDarkColor = 15697210;
        look.bReverseColors = true;
        return look;
    }
    look.iWaveTypeIndex = 14;
    look.iColorBalance = -11;
    look.iColor1 = 12124170;
    look.iColor2 = 16638340;
    look.iFontColor = 16775924;
    look.iBorderLightColor = 14306344;
    look.iBorderDarkColor = 12999712;
    return look;
}

QString TTitleBarLook::PresetSection(int number)
{
    return QStringLiteral("tbrpst") + QString::number(number);
}

TTitleBarLook TTitleBarLook::ReadPreset(const TMemIniFile &ini, int number)
{
    const QString s = PresetSection(number);
    // Missing keys fall back to the struct's own defaults, which are not scheme 1: the balance is
    // 0 there and not -11, and colour 1 differs as well.
    const TTitleBarLook d;
    TTitleBarLook look;
    // The key texts, odd spellings included, are the file format and must match those in
    // WritePreset letter for letter. A key changed on one side only would make a saved value read
    // as its default.
    look.iWaveTypeIndex = ini.ReadInteger(s, QStringLiteral("WveTpeIdex"), d.iWaveTypeIndex);
    look.iRotation = ini.ReadInteger(s, QStringLiteral("RtatonAount"), d.iRotation);
    look.iColorBalance = ini.ReadInteger(s, QStringLiteral("Cloralace"), d.iColorBalance);
    look.iColor1 = ini.ReadInteger(s, QStringLiteral("CL1"), d.iColor1);
    look.iColor2 = ini.ReadInteger(s, QStringLiteral("CL2"), d.iColor2);
    look.iFontColor = ini.ReadInteger(s, QStringLiteral("TBFClr"), d.iFontColor);
    look.iAnimSpeed = ini.ReadInteger(s, QStringLiteral("iAimSpd"), d.iAnimSpeed);
    look.iBorderLightColor = ini.ReadInteger(s, QStringLiteral("BdClrLt"), d.iBorderLightColor);
    look.iBorderDarkColor = ini.ReadInteger(s, QStringLiteral("BdClrDk"), d.iBorderDarkColor);
    look.bAnimOnlyWhileLoading = ini.ReadBool(s, QStringLiteral("OnAnOnPrg"), d.bAnimOnlyWhileLoading);
    look.bReverseColors = ini.ReadBool(s, QStringLiteral("Rvrsolos"), d.bReverseColors);
    look.bReverseDirection = ini.ReadBool(s, QStringLiteral("RvrsnDiec"), d.bReverseDirection);
    return look;
}

void TTitleBarLook::WritePreset(TMemIniFile &ini, int number) const
{
    const QString s = PresetSection(number);
    ini.WriteInteger(s, QStringLiteral("WveTpeIdex"), iWaveTypeIndex);
    ini.WriteInteger(s, QStringLiteral("RtatonAount"), iRotation);
    ini.WriteInteger(s, QStringLiteral("Cloralace"), iColorBalance);
    ini.WriteInteger(s, QStringLiteral("CL1"), iColor1);
    ini.WriteInteger(s, QStringLiteral("CL2"), iColor2);
    ini.WriteInteger(s, QStringLiteral("TBFClr"), iFontColor);
    ini.WriteInteger(s, QStringLiteral("iAimSpd"), iAnimSpeed);
    ini.WriteInteger(s, QStringLiteral("BdClrLt"), iBorderLightColor);
    ini.WriteInteger(s, QStringLiteral("BdClrDk"), iBorderDarkColor);
    ini.WriteBool(s, QStringLiteral("OnAnOnPrg"), bAnimOnlyWhileLoading);
    ini.WriteBool(s, QStringLiteral("Rvrsolos"), bReverseColors);
    ini.WriteBool(s, QStringLiteral("RvrsnDiec"), bReverseDirection);
}

TTitleBarLook TTitleBarLook::FromPrefs(const TPrefsSnapshot &prf)
{
    TTitleBarLook look;
    // Asks contains() first, so that a key the snapshot lacks keeps the struct's default instead
    // of whatever the snapshot returns for it.
    auto number = [&prf](const char *key, int def) {
        const QString k = QLatin1String(key);
        return prf.contains(k) ? prf.intValue(k) : def;
    };
    auto flag = [&prf](const char *key, bool def) {
        const QString k = QLatin1String(key);
        return prf.contains(k) ? prf.boolValue(k) : def;
    };
    look.iWaveTypeIndex = number("TBWvTypdx", look.iWaveTypeIndex);
    look.iAnimSpeed = number("TBAnNoYSpe", look.iAnimSpeed);
    look.iRotation = number("TBRottAmut", look.iRotation);
    look.iColorBalance = number("TBClorBlnc", look.iColorBalance);
    look.iColor1 = number("Tbar1Clri", look.iColor1);
    look.iColor2 = number("Tbar2Clri", look.iColor2);
    look.iFontColor = number("TbarFtClo", look.iFontColor);
    look.iBorderLightColor = number("TWvBdClrLt", look.iBorderLightColor);
    look.iBorderDarkColor = number("TWvBdClrDk", look.iBorderDarkColor);
    look.bReverseColors = flag("TBRvrsCrs", look.bReverseColors);
    look.bReverseDirection = flag("TBRvrsADrc", look.bReverseDirection);
    look.bAnimOnlyWhileLoading = flag("OnyAnWvOnPPrg", look.bAnimOnlyWhileLoading);
    return look;
}

void TTitleBarLook::StoreIn(TPrefsSnapshot &prf) const
{
    // Changes only the snapshot in memory; the file gets its values through WritePrefs. A new look
    // value needs its key in FromPrefs, here and in WritePrefs, and in the two preset methods if
    // presets are to carry it.
    prf.set(QStringLiteral("TBWvTypdx"), iWaveTypeIndex);
    prf.set(QStringLiteral("TBAnNoYSpe"), iAnimSpeed);
    prf.set(QStringLiteral("TBRottAmut"), iRotation);
    prf.set(QStringLiteral("TBClorBlnc"), iColorBalance);
    prf.set(QStringLiteral("Tbar1Clri"), iColor1);
    prf.set(QStringLiteral("Tbar2Clri"), iColor2);
    prf.set(QStringLiteral("TbarFtClo"), iFontColor);
    prf.set(QStringLiteral("TWvBdClrLt"), iBorderLightColor);
    prf.set(QStringLiteral("TWvBdClrDk"), iBorderDarkColor);
    prf.set(QStringLiteral("TBRvrsCrs"), bReverseColors);
    prf.set(QStringLiteral("TBRvrsADrc"), bReverseDirection);
    prf.set(QStringLiteral("OnyAnWvOnPPrg"), bAnimOnlyWhileLoading);
}

void TTitleBarLook::WritePrefs(TMemIniFile &ini) const
{
    ini.WriteInteger(kPrf, QStringLiteral("TBWvTypdx"), iWaveTypeIndex);
    ini.WriteInteger(kPrf, QStringLiteral("TBAnNoYSpe"), iAnimSpeed);
    ini.WriteInteger(kPrf, QStringLiteral("TBRottAmut"), iRotation);
    ini.WriteInteger(kPrf, QStringLiteral("TBClorBlnc"), iColorBalance);
    ini.WriteInteger(kPrf, QStringLiteral("Tbar1Clri"), iColor1);
    ini.WriteInteger(kPrf, QStringLiteral("Tbar2Clri"), iColor2);
    ini.WriteInteger(kPrf, QStringLiteral("TbarFtClo"), iFontColor);
    ini.WriteInteger(kPrf, QStringLiteral("TWvBdClrLt"), iBorderLightColor);
    ini.WriteInteger(kPrf, QStringLiteral("TWvBdClrDk"), iBorderDarkColor);
    ini.WriteBool(kPrf, QStringLiteral("TBRvrsCrs"), bReverseColors);
    ini.WriteBool(kPrf, QStringLiteral("TBRvrsADrc"), bReverseDirection);
    ini.WriteBool(kPrf, QStringLiteral("OnyAnWvOnPPrg"), bAnimOnlyWhileLoading);
}
