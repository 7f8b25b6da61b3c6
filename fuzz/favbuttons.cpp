// The favourite buttons' records: the sections [Fav1] .. [Fav100] of bopt.ini as the window
// loads them, the place a button loads at from its stored corner and distances, the place a
// save stores, and the hints made of a button's title and address.
//
// Input: two bytes of window size (width, height in tens of pixels), then bopt.ini's bytes.
// Invariants: every record reads, with a trust level of 1, 3 or 5 and never the old icon name;
// a button written as it was read reads back the same; a button saved where it loaded keeps its
// corner and distances (those a load does not move); the hints never fail.

#include "fuzzsupport.h"

#include "favourites/favbuttonrules.h"
#include "foundation/memini.h"

using namespace FavButtonRules;

namespace {

bool same(const TStoredButton &a, const TStoredButton &b)
{
    return a.active == b.active && a.name == b.name && a.url == b.url && a.trustLevel == b.trustLevel &&
        a.userIconFile == b.userIconFile && a.quad == b.quad && a.left == b.left && a.top == b.top;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    const int w = input.size() > 0 ? 10 * quint8(input.at(0)) : 800;
    const int h = input.size() > 1 ? 10 * quint8(input.at(1)) : 600;
    TMemIniFile ini;
    ini.setBytes(input.mid(2));

    // The buttons the file has, and the first and last number.
    QList<int> numbers { 1, kMaxButtons };
    for (const QString &section : ini.ReadSections()) {
        bool ok = false;
        const int n = section.mid(3).toInt(&ok);
        if (section.startsWith(QLatin1String("Fav"), Qt::CaseInsensitive) && ok && n >= 1 && n <= kMaxButtons)
            numbers << n;
    }
    for (const int n : numbers) {
        const TStoredButton b = ReadButton(ini, n);
        FUZZ_CHECK(b.trustLevel == 1 || b.trustLevel == 3 || b.trustLevel == 5);
        FUZZ_CHECK(b.userIconFile != QLatin1String("right.ico"));

        // Written as read (an active button), it reads back the same.
        TMemIniFile copy;
        copy.setText(ini.text());
        WriteButton(copy, n, b.name, b.url, b.trustLevel, b.userIconFile, TSavedPlace { b.quad, b.left, b.top });
        TStoredButton expected = b;
        expected.active = true;
        TMemIniFile reread;
        reread.setBytes(copy.bytes());
        FUZZ_CHECK(same(ReadButton(reread, n), expected));

        // Loaded and saved again in place: a corner 1..4 and distances a load keeps stay.
        const QPoint at = LoadedPosition(b.quad, b.left, b.top, w, h);
        const TSavedPlace place = SavedPlace(at.x(), at.y(), w, h, true, b.quad);
        if (b.quad >= 1 && b.quad <= 4) {
            FUZZ_CHECK(place.quad == b.quad);
            if (b.left >= 39 && b.top >= 14 && b.left <= 100000 && b.top <= 100000) {
                FUZZ_CHECK(place.left == b.left);
                FUZZ_CHECK(place.top == b.top);
            }
        } else {
            FUZZ_CHECK(place.quad >= 1 && place.quad <= 4);
        }
        IconHint(b.name, b.url);
        PlusHint(b.name, b.url, QStringLiteral("Tahoma"));
        TrustItem(b.trustLevel);
    }
    return 0;
}
