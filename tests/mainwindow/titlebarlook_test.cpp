// The title bar's look as plain values: the colour arithmetic of the border colours, colour
// texts, the page title's place, the built-in schemes and the user presets in uprf.ini.
#include "foundation/memini.h"
#include "foundation/prefkeys.h"
#include "mainwindow/titlebarlook.h"

#include <gtest/gtest.h>

namespace {

constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

std::string text(int c)
{
    return "(" + std::to_string(c & 0xFF) + "," + std::to_string((c >> 8) & 0xFF) + "," +
        std::to_string((c >> 16) & 0xFF) + ")";
}

} // namespace

TEST(TitleBarColorTest, SaturateColorBy)
{
    struct Case
    {
        int color, amount, expected;
    };
    const Case cases[] = {
        // A grey: blue is nudged to 129 as it equals red, then leads.
        { rgb(128, 128, 128), 15, rgb(113, 113, 144) },
        // White: the ties make red and green 254, both fall, blue stays at the top.
        { rgb(255, 255, 255), 15, rgb(239, 239, 255) },
        { rgb(40, 76, 218), 15, rgb(25, 61, 233) },
        // Black: blue is nudged to 1 (its tie with red); red and green cannot fall below 0.
        { rgb(0, 0, 0), 15, rgb(0, 0, 16) },
        // Red leads; the first channel equal to the largest rises, not above 255.
        { rgb(250, 10, 20), 15, rgb(255, 0, 5) },
        // Two leading channels: only the first of red, green, blue rises.
        { rgb(200, 200, 100), 10, rgb(210, 200, 90) },
        // Blue tied with green at 255.
        { rgb(10, 255, 255), 5, rgb(5, 249, 255) },
        { rgb(128, 128, 128), 0, rgb(128, 128, 129) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(SaturateColorBy(c.color, c.amount)), text(c.expected)) << text(c.color) << " by " << c.amount;
}

TEST(TitleBarColorTest, DarkenColorByPercent)
{
    struct Case
    {
        int color, percent, expected;
    };
    const Case cases[] = {
        { rgb(25, 61, 233), 15, rgb(22, 53, 203) },
        { rgb(100, 200, 255), 0, rgb(100, 200, 255) },
        { rgb(100, 200, 255), 100, rgb(50, 100, 128) }, // 127.5 rounds to the even 128
        { rgb(1, 3, 5), 100, rgb(0, 2, 2) }, // 0.5 to 0, 1.5 to 2, 2.5 to 2: halves to even
        { rgb(100, 100, 100), 300, rgb(25, 25, 25) },
        { rgb(100, 50, 10), -50, rgb(200, 100, 20) }, // a negative percentage brightens
        // Errors give the colour unchanged: a division by zero or less, a result beyond a byte.
        { rgb(100, 50, 10), -100, rgb(100, 50, 10) },
        { rgb(100, 50, 10), -150, rgb(100, 50, 10) },
        { rgb(200, 50, 10), -50, rgb(200, 50, 10) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(DarkenColorByPercent(c.color, c.percent)), text(c.expected))
            << text(c.color) << " by " << c.percent << "%";
}

TEST(TitleBarColorTest, BorderShadowAndColourTexts)
{
    EXPECT_EQ(text(BorderShadowColor(rgb(40, 76, 218))), text(rgb(22, 53, 203)));
    const std::pair<int, const char *> texts[] = {
        { 14386765, "$00DB864D" }, { 0x0000FF, "clRed" }, { 0xFFFFFF, "clWhite" }, { 0, "clBlack" },
        { rgb(1, 2, 3), "$00030201" }, { 0xF0CAA6, "clSkyBlue" },
    };
    for (const auto &[color, name] : texts)
        EXPECT_EQ(ColorTextOf(color), QLatin1String(name));
}

TEST(TitleBarColorTest, PageTitlePlace)
{
    struct Case
    {
        int panel, centre, left, width;
    };
    const Case cases[] = {
        { 1024, 512, 170, 684 },
        { 1024, 300, -42, 684 },
        { 360, 180, 170, 20 }, // the narrowest that still shows
        { 300, 150, 170, -40 }, // narrower than the margins: the caller hides it
    };
    for (const Case &c : cases) {
        const TTitleCaptionPlace place = TitleCaptionPlace(c.panel, c.centre);
        EXPECT_EQ(place.left, c.left) << c.panel;
        EXPECT_EQ(place.width, c.width) << c.panel;
    }
}

TEST(TitleBarLookTest, BuiltInSchemes)
{
    const TTitleBarLook one = TTitleBarLook::DefaultScheme(1);
    EXPECT_EQ(one.iWaveTypeIndex, 14);
    EXPECT_EQ(one.iColorBalance, -11);
    EXPECT_EQ(one.iColor1, rgb(10, 0, 185));
    EXPECT_EQ(one.iColor2, rgb(132, 225, 253));
    EXPECT_EQ(one.iFontColor, rgb(244, 250, 255));
    EXPECT_EQ(one.iBorderLightColor, rgb(40, 76, 218));
    EXPECT_EQ(one.iBorderDarkColor, rgb(32, 92, 198));
    EXPECT_FALSE(one.bReverseColors);
    const TTitleBarLook two = TTitleBarLook::DefaultScheme(2);
    EXPECT_EQ(two.iWaveTypeIndex, 10);
    EXPECT_EQ(two.iColorBalance, 33);
    EXPECT_EQ(two.iColor1, rgb(1, 53, 233));
    EXPECT_EQ(two.iBorderLightColor, rgb(93, 169, 249));
    EXPECT_EQ(two.iBorderDarkColor, rgb(58, 133, 239));
    EXPECT_TRUE(two.bReverseColors);
    for (const TTitleBarLook &look : { one, two }) {
        EXPECT_EQ(look.iAnimSpeed, 0);
        EXPECT_EQ(look.iRotation, 0);
        EXPECT_FALSE(look.bReverseDirection);
        EXPECT_FALSE(look.bAnimOnlyWhileLoading);
    }
}

TEST(TitleBarLookTest, PresetsAndPrefsKeysRoundTrip)
{
    TTitleBarLook look;
    look.iWaveTypeIndex = 22;
    look.iAnimSpeed = 3;
    look.iRotation = -40;
    look.iColorBalance = 12;
    look.iColor1 = 1;
    look.iColor2 = 2;
    look.iFontColor = 3;
    look.iBorderLightColor = 4;
    look.iBorderDarkColor = 5;
    look.bAnimOnlyWhileLoading = true;
    look.bReverseColors = true;
    look.bReverseDirection = true;

    TMemIniFile ini;
    look.WritePreset(ini, 2);
    EXPECT_EQ(ini.ReadSection(QStringLiteral("tbrpst2")),
              QStringList({ "WveTpeIdex", "RtatonAount", "Cloralace", "CL1", "CL2", "TBFClr", "iAimSpd", "BdClrLt",
                            "BdClrDk", "OnAnOnPrg", "Rvrsolos", "RvrsnDiec" }));
    EXPECT_EQ(TTitleBarLook::ReadPreset(ini, 2), look);
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("tbrpst1")));

    // Missing and unreadable values of a preset read as their defaults.
    TMemIniFile partial;
    partial.setText(QStringLiteral("[tbrpst1]\r\nCL1=oops\r\nWveTpeIdex=3\r\n"));
    TTitleBarLook expected;
    expected.iWaveTypeIndex = 3;
    EXPECT_EQ(TTitleBarLook::ReadPreset(partial, 1), expected);

    // The [prf] keys: written, loaded by the start-up load and taken back.
    TMemIniFile prefs;
    look.WritePrefs(prefs);
    EXPECT_EQ(prefs.ReadSection(QStringLiteral("prf")).size(), 12);
    bool changed = false;
    const TPrefsSnapshot snapshot = LoadPrfSection(prefs, PrefsStartContext(), &changed);
    EXPECT_EQ(TTitleBarLook::FromPrefs(snapshot), look);
    TPrefsSnapshot stored;
    look.StoreIn(stored);
    EXPECT_EQ(TTitleBarLook::FromPrefs(stored), look);
}
