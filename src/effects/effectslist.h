#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The editor's effects list: 41 entries, each with its engine, strength range, default strength,
// default feather width and repeat rule.
namespace FxEffects {

enum class Kind {
    ProEffect, // an effect of the effect pack: Apply repeats it as often as it was clicked
    Filter, // a named filter: Apply repeats it as often as it was clicked
    OwnFilter, // the editor's own filters, Mirror and Flip: Apply runs it once
};

enum class Repeats {
    Yes, // a second click counts a repeat; the preview and Apply accumulate
    No, // a second click starts over (Grayscale, Negative, Mirror, Flip)
    PreviewOnly, // a second click accumulates on the preview, Apply runs once
};

struct TEffectEntry
{
    const char *name;
    Kind kind;
    int minStrength; // both 0: the effect has no strength
    int maxStrength;
    int defaultStrength;
    int feather; // feather width set with the effect while the user never typed one
    Repeats repeats;
    const char *filterName; // the named filter of a Filter entry
    bool hasStrength() const { return maxStrength != 0; }
};

// The entries in list order.
const QList<TEffectEntry> &Entries();
QStringList EntryNames();
// The entry of that text; null when there is none.
const TEffectEntry *Find(const QString &name);

// Runs an entry's operation once on `picture` with strength `p` (the track bar position) and
// frame width `frameWidth` ("Frame, Beveled"; "Frame, Solid" in `frameColour`). Oil Paint runs
// its filter twice. False for an unknown entry.
bool RunEffect(QImage &picture, const QString &name, int p, int frameWidth, QColor frameColour);

// The solid frame: `width` pixels of `colour` drawn inside the picture's edge.
void DrawSolidFrame(QImage &picture, int width, QColor colour);

} // namespace FxEffects
