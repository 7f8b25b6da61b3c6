#pragma once

#include <QString>

// The text cleaning helpers every part of the programs shares: HTML reference replacement,
// caption cleaning, ampersands, line breaks, pipes, simple tags, fixed-width numbers and
// hexadecimal numbers. All of them are pure functions of their arguments.
//
// Texts are Unicode strings that stand for the 8-bit Windows-1252 texts the lists and files of
// the system were made of: a byte value named here is the Windows-1252 character of that byte
// (0x92 is U+2019, 0x93 U+201C, 0xC2 U+00C2 "Â" and so on), so that a UTF-8 sequence read as
// 8-bit text ("â€™") is handled as the same three characters. Positions count from 0.
//
// Two conventions run through them:
// - trimming removes every character of code 32 or below at both ends (blanks, tabs, line
//   breaks, other control characters), nothing else;
// - upper-casing changes only the letters a to z.

// Trims every character of code 32 or below from both ends.
QString TrimLowChars(const QString &text);
// Upper-cases the letters a to z only.
QString UpperAscii(const QString &text);
// The replacement step of all cleaning passes: while `text` still contains `what`, replace its
// first occurrence by `with` (so an occurrence that a replacement creates is replaced too). With
// `trimEach` the whole text is trimmed after every single replacement. Answers whether anything
// was replaced. A `with` that contains `what` is replaced once per original occurrence only.
bool ReplaceWhilePresent(QString &text, const QString &what, const QString &with, bool trimEach = false);

// The interface font under which the Windows-1252 curly double quotes are kept as they are.
inline constexpr const char *kFontKeepingCurlyQuotes = "Tahoma";

// Replaces a fixed list of HTML character references and typographic characters by plain
// characters (page titles, feed headlines, favourite-button names, QuickGroup titles). The
// whole text is trimmed after every replacement; a text in which nothing is replaced comes back
// untrimmed. Curly double quotes stay when `interfaceFontName` (the interface font chosen at
// start-up, sInterfaceFontName) is "Tahoma".
QString ReplaceHTMLFormattedCharsFunc(const QString &text, const QString &interfaceFontName);

// Cleans a page title for tabs, the title bar and the mini browser: HTML references, ampersand
// runs, percent escapes, and the platform's own error-page title renamed to the program.
QString GoCleanUpNaughtyCharactersInTheCaptionString(const QString &caption, const QString &interfaceFontName);

// Cuts the text before the in-page anchor marker "#CorvalTextTag" and doubles every "&", so a
// menu or label caption shows each ampersand instead of an accelerator mark.
QString DoubleAmpersandsAndCorvalBookmarkTagsEtAlFunc(const QString &text);
// Reduces every run of two or more "&" to a single one.
QString RemoveAnyDoubleAmpersandsFunc(const QString &text);

// CR LF, CR, LF and double blanks to single blanks (trimming after each replacement).
QString ReplaceCRSandLFSandMultiSpacesWithSingleSpacesFunc(const QString &text);
// The same, then every tab to a blank.
QString ReplaceCRSandLFSandMultiSpacesandTabsFunc(const QString &text);
// Removes CR LF, CR and LF, joining the pieces directly (trimming after each replacement).
QString RemoveCRsAndLFsFunc(const QString &text);
// The words of a text, on one or more lines, joined by ", ".
QString SpacesToCommaSeparatedListFunc(const QString &text);

// Keeps letters, digits, "_", "-", "'" and the right single quote (0x92); every other character
// becomes a blank. The text is trimmed first.
QString ReplaceAllNonAlphaNumericFuncWithSpaces(const QString &text);

// Drops every "|", or makes each one "-", before a text goes into a "|"-separated record.
QString ReturnStringWithoutPipes(const QString &text);
QString ReplacePipesWithHyphens(const QString &text);
// Replaces every occurrence of the single character `oneChar` by `replacement` (which may be
// empty or longer). A `oneChar` that is not exactly one character changes nothing.
QString ReplaceFirstCharWithSecondString(const QString &text, const QString &oneChar, const QString &replacement);

// The trimmed text after the first "<TAG>" (the tag written without attributes, any case) up to
// the next "<". Empty when the text holds no such tag.
QString GetStringContentInsideSimpleTagFunc(const QString &tagName, const QString &text);

// Puts `pad` in front of `text` `length` times and keeps the last `length` characters: the
// fixed-width fields of QuickGroup and visual-history records. A length of 0 or less gives "".
QString LeftPadToLengthFunc(int length, const QString &pad, const QString &text);

// The value of a hexadecimal text in 32-bit arithmetic: a character that is no hexadecimal
// digit adds nothing but still takes its place, and a ninth digit from the right has no weight.
int HexToDec(const QString &hexText);

// A value of a freedesktop desktop entry: backslashes and line breaks escaped.
QString DesktopEntryValue(const QString &text);
// A program path as the Exec key's argument, quoted and escaped for the Exec rules and then for
// the entry's value: a path with blanks, quotes, "$", "`", "\" or "%" starts that program only.
QString DesktopEntryExecValue(const QString &programPath);
