// The percent-decoders and the HTML-reference and caption cleaners, on texts from pages (titles,
// link addresses, feed headlines) and from the command line.
//
// Input: a text; its first byte also chooses the interface font (Tahoma keeps curly quotes).
// Invariants: no decoder or cleaner makes a text longer (every step replaces a sequence by a
// shorter one); a percent-decoded text decodes to itself; the ampersand doubling at most
// doubles a text and the reduction undoes it.

#include "fuzzsupport.h"

#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::Flagged f = Fuzz::flagged(Fuzz::bytes(data, size));
    const QString text = Fuzz::text(f.rest);
    const QString font = f.flag(0) ? QString::fromLatin1(kFontKeepingCurlyQuotes) : QStringLiteral("Segoe UI");

    for (const QString &decoded :
         { ReplaceLonghandHexCharsWithCommonOnes(text), DecodeUrlForDisplay(text),
           ReplaceHTMLFormattedCharsFunc(text, font), GoCleanUpNaughtyCharactersInTheCaptionString(text, font),
           RemoveAnyDoubleAmpersandsFunc(text), ReplaceCRSandLFSandMultiSpacesWithSingleSpacesFunc(text),
           ReplaceCRSandLFSandMultiSpacesandTabsFunc(text), RemoveCRsAndLFsFunc(text), TrimLowChars(text) })
        FUZZ_CHECK(decoded.size() <= text.size());

    // A decoded text decodes to itself: no replacement puts a "%" or a hexadecimal digit in.
    const QString once = ReplaceLonghandHexCharsWithCommonOnes(text);
    FUZZ_CHECK(ReplaceLonghandHexCharsWithCommonOnes(once) == once);
    const QString shown = DecodeUrlForDisplay(text);
    FUZZ_CHECK(DecodeUrlForDisplay(shown) == shown);

    const QString doubled = DoubleAmpersandsAndCorvalBookmarkTagsEtAlFunc(text);
    FUZZ_CHECK(doubled.size() <= 2 * text.size());
    if (!text.contains(QLatin1String("&&")) && !text.contains(QLatin1String("#CorvalTextTag")))
        FUZZ_CHECK(RemoveAnyDoubleAmpersandsFunc(doubled) == text);

    const QString words = SpacesToCommaSeparatedListFunc(text);
    FUZZ_CHECK(!words.contains(QLatin1String("  ")));
    ReplaceAllNonAlphaNumericFuncWithSpaces(text);
    GetStringContentInsideSimpleTagFunc(QStringLiteral("title"), text);
    HexToDec(text);
    return 0;
}
