/*
 * Holds the fixed table of effects and runs one of them on a picture by its name. The table gives
 * the strength range, defaults and repeat rule that callers read through Entries and Find, while
 * RunEffect uses it to check the name and to send named filters to Fx::RunNamedFilter. The
 * remaining names go through a chain of comparisons that scales the strength to what the pixel
 * routine takes. There is no state besides the constant table, and one call makes one pass, so
 * repeating is up to the caller.
 */
#include "effects/effectslist.h"

#include "effects/fxpixels.h"

#include <QPainter>

namespace FxEffects {

namespace {

using enum Kind;
using enum Repeats;

// name, kind, strength min..max, default, feather, repeats, filter
const QList<TEffectEntry> kEntries = {
    { "Brighten", ProEffect, 1, 100, 20, 5, Yes, "" },
    { "Contrast +", ProEffect, 1, 100, 20, 5, Yes, "" },
    { "Color, De-saturate", ProEffect, 1, 100, 40, 5, Yes, "" },
    { "Color, Saturate", ProEffect, 1, 100, 25, 5, Yes, "" },
    { "Darken", ProEffect, 1, 100, 20, 5, Yes, "" },
    { "Diffuse, Bright", Filter, 0, 0, 0, 8, Yes, "Maximum" },
    { "Diffuse, Dark", Filter, 0, 0, 0, 8, Yes, "Minimum" },
    { "Disintegrate", OwnFilter, 3, 150, 20, 14, PreviewOnly, "" },
    { "Double Edges", Filter, 0, 0, 0, 5, Yes, "Min Max" },
    { "Emboss", Filter, 0, 0, 0, 2, Yes, "Emboss" },
    { "Emboss, Color", Filter, 0, 0, 0, 5, Yes, "Emboss Color" },
    { "Fisheye", ProEffect, 1, 100, 70, 8, Yes, "" },
    { "Flip", OwnFilter, 0, 0, 0, 2, No, "" },
    { "Frame, Beveled", OwnFilter, 20, 255, 110, 2, PreviewOnly, "" },
    { "Frame, Solid", OwnFilter, 0, 0, 0, 2, PreviewOnly, "" },
    { "Grayscale", ProEffect, 0, 0, 0, 5, No, "" },
    { "Mirror", OwnFilter, 0, 0, 0, 2, No, "" },
    { "Negative", ProEffect, 0, 0, 0, 2, No, "" },
    { "Neon", Filter, 0, 0, 0, 2, Yes, "Prewitt Edge" },
    { "Neon Boost", Filter, 0, 0, 0, 2, Yes, "Sobel Edge" },
    { "Noise, Color", ProEffect, 1, 100, 30, 5, Yes, "" },
    { "Noise, Monochrome", ProEffect, 1, 100, 30, 5, Yes, "" },
    { "Oil Paint", Filter, 0, 0, 0, 5, Yes, "Max Min" },
    { "Pixelate", OwnFilter, 2, 30, 5, 8, PreviewOnly, "" },
    { "Posterize", ProEffect, 1, 100, 45, 8, Yes, "" },
    { "Remove Grain", Filter, 0, 0, 0, 2, Yes, "Degrain" },
    { "Sand Spray", OwnFilter, 3, 255, 20, 14, PreviewOnly, "" },
    { "Sepia Tone", OwnFilter, 10, 255, 34, 5, PreviewOnly, "" },
    { "Sharpen", Filter, 0, 0, 0, 5, Yes, "Unsharp Mask" },
    { "Slices", OwnFilter, 3, 255, 10, 2, PreviewOnly, "" },
    { "Soften", Filter, 0, 0, 0, 5, Yes, "Blur" },
    { "Soften, Blur", Filter, 0, 0, 0, 8, Yes, "Blur More" },
    { "Solarize", ProEffect, 1, 100, 50, 8, Yes, "" },
    { "Starry Night", Filter, 0, 0, 0, 2, Yes, "High Pass" },
    { "Tile", ProEffect, 1, 100, 30, 5, Yes, "" },
    { "Trace", ProEffect, 0, 0, 0, 8, Yes, "" },
    { "Twist", ProEffect, 1, 100, 25, 14, Yes, "" },
    { "Wave", OwnFilter, 2, 100, 20, 14, PreviewOnly, "" },
    { "Zone Red", OwnFilter, -10, 10, 10, 5, PreviewOnly, "" },
    { "Zone Green", OwnFilter, -10, 10, 10, 5, PreviewOnly, "" },
    { "Zone Blue", OwnFilter, -10, 10, 10, 5, PreviewOnly, "" },
};

} // namespace

const QList<TEffectEntry> &Entries()
{
    return kEntries;
}

QStringList EntryNames()
{
    QStringList names;
    for (const TEffectEntry &e : kEntries)
        names << QString::fromLatin1(e.name);
    return names;
}

// Compares the whole name, case included, against the table. The pointer leads into the constant
// table, so it stays usable for as long as the program runs and must not be deleted.
const TEffectEntry *Find(const QString &name)
{
    for (const TEffectEntry &e : kEntries)
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

void DrawSolidFrame(QImage &picture, int width, QColor colour)
{
    // Converted before the width test, so the picture changes its format even when no frame is
    // drawn.
    picture = Fx::To24(picture);
    if (width <= 0)
        return;
    // The pen lies inside the picture's edge, as an inside-frame pen does.
    QPainter p(&picture);
    const int w = picture.width();
    const int h = picture.height();
    // Half the picture, rounded up, is the widest useful border. A 5 x 9 picture with width 4 gets
    // min(4, 3, 5) = 3, and the left and right strips then overlap in the middle column and cover
    // the picture completely.
    const int b = std::min({ width, (w + 1) / 2, (h + 1) / 2 });
    p.fillRect(0, 0, w, b, colour);
    p.fillRect(0, h - b, w, b, colour);
    p.fillRect(0, 0, b, h, colour);
    p.fillRect(w - b, 0, b, h, colour);
}

// An unknown name returns before the picture is touched. For a known one the picture is converted
// first and then changed in place, so a caller that wants the old pixels back has to keep its own
// copy.
bool RunEffect(QImage &picture, const QString &name, int p, int frameWidth, QColor frameColour)
{
    const TEffectEntry *entry = Find(name);
    if (!entry)
        return false;
    picture = Fx::To24(picture);
    if (entry->kind == Filter)
        return Fx::RunNamedFilter(picture, QLatin1String(entry->filterName));
    // The names below must match the table letter for letter: an entry that is not a named filter
    // and has no branch here ends in the last else and returns false. The percentages are scaled
    // in integers: De-saturate at 40 passes 255 - 102 = 153, Saturate at 25 passes 63 + 255 = 318,
    // and Posterize at 45 passes 114 + 1 = 115.
    auto is = [&name](const char *n) { return name == QLatin1String(n); };
    if (is("Brighten"))
        Fx::Lightness(picture, p * 2);
    else if (is("Contrast +"))
        Fx::Contrast(picture, p * 3);
    else if (is("Color, De-saturate"))
        Fx::Saturation(picture, 255 - p * 255 / 100);
    else if (is("Color, Saturate"))
        Fx::Saturation(picture, p * 255 / 100 + 255);
    else if (is("Darken"))
        Fx::Darkness(picture, p * 2);
    else if (is("Disintegrate"))
        Fx::RippleRandom(picture, p);
    else if (is("Fisheye"))
        Fx::FishEye(picture, p * 0.02);
    else if (is("Flip"))
        Fx::FlipVertical24(picture);
    else if (is("Frame, Beveled"))
        Fx::Buttonize(picture, frameWidth, p);
    else if (is("Frame, Solid"))
        DrawSolidFrame(picture, frameWidth, frameColour);
    else if (is("Grayscale"))
        Fx::GrayScale(picture);
    else if (is("Mirror"))
        Fx::MirrorHorizontal24(picture);
    else if (is("Negative"))
        Fx::Invert(picture);
    else if (is("Noise, Color"))
        Fx::AddColorNoise(picture, p * 3);
    else if (is("Noise, Monochrome"))
        Fx::AddMonoNoise(picture, p * 3);
    else if (is("Pixelate"))
        Fx::Mosaic(picture, p);
    else if (is("Posterize"))
        Fx::Posterize(picture, p * 255 / 100 + 1);
    else if (is("Sand Spray"))
        Fx::Spray(picture, p);
    else if (is("Sepia Tone"))
        Fx::BitmapVariableSepia(picture, p);
    else if (is("Slices"))
        Fx::RippleTooth(picture, p);
    else if (is("Solarize"))
        Fx::Solarize(picture, 255 - p * 255 / 100);
    else if (is("Tile"))
        Fx::Tile(picture, p / 10);
    else if (is("Trace")) {
        // The colours are reduced first, so that the tracing works on the flat areas this leaves.
        // The strength plays no part here, which agrees with the zero range of the Trace entry.
        Fx::Posterize(picture, 80);
        Fx::Trace(picture);
    } else if (is("Twist"))
        Fx::Twist(picture, 201 - p * 4);
    else if (is("Wave"))
        Fx::Wave(picture, p, 1, 0);
    else if (is("Zone Red"))
        Fx::KeepRed(picture, p * 0.1);
    else if (is("Zone Green"))
        Fx::KeepGreen(picture, p * 0.1);
    else if (is("Zone Blue"))
        Fx::KeepBlue(picture, p * 0.1);
    else
        return false;
    return true;
}

} // namespace FxEffects
