#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What the browser and the thumbnail helper CorvalKindlemaster share about page pictures: the
// file-name stem made from a page address, the picture files in the user's thumbnail folder, and
// the request text the browser sends the helper. Both programs compute the stem themselves from
// the same address; the name itself is never sent.

// The file-name stem of a page address: trimmed, one leading "http://" or "https://" dropped
// (any letter case), the characters \ / : ; * ? " < > | removed, and a stem longer than 70
// characters shortened round by round (the last 30 kept whole, the head before them thinned to
// its first four and every even position from the sixth on) until it is 70 or shorter. An empty
// address gives an empty stem.
QString ChewUpURLandSpitOutThumbNameFunc(const QString &url);

// The page picture of an address in the thumbnail folder `thumbDir` (ending in "/"): stem + ".jpg".
QString ThumbPicturePath(const QString &thumbDir, const QString &url);
// The small tab-button picture of browser slot 1..32: "tempthumb" + slot + ".bmp".
QString TempThumbFileName(int slot);

// Size of the page picture and of the tab-button picture.
inline constexpr int kPreviewWidth = 684;
inline constexpr int kPreviewHeight = 384;
inline constexpr int kButtonThumbWidth = 57;
inline constexpr int kButtonThumbHeight = 32;
// A page picture smaller than this many bytes is blank.
inline constexpr qint64 kMinUsableThumbBytes = 5500;

// A thumbnail request: "CVNTbrec: " + three-digit slot (000 the link preview, 001..032 the browser
// slots) + flag ("1": the page picture is current, only the tab-button picture is wanted) + 15
// blanks + the page address.
struct TThumbRequest
{
    int slot = 0;
    bool previewCurrent = false;
    QString url;
};
QString BuildThumbRequestText(int slot, bool previewCurrent, const QString &url);
// The request in a received text; nothing when the text is no well-formed request (no request
// word, slot or flag unreadable, or an address that is not http or https). A well-formed request
// may name a slot outside 0..32; the caller drops those.
std::optional<TThumbRequest> ParseThumbRequestText(const QString &text);

// An address the helper may load for a picture: http or https only, so local files, the
// program's own pages and script links are never opened by it, and one that parses as an
// address with a host.
bool IsPreviewableAddress(const QString &url);
// The link names a file rather than a page (PDF, archives, media, office files, programs):
// the last five characters of the decoded address, or of its part before a "?" (there without
// EXE and DLL), hold a dot followed by a listed type.
bool IsFileTypeLink(const QString &decodedUrl);
// The helper's navigation filter: the same test on the whole decoded address, then on its part
// before each of "?", "#", "&", ";" and "+" (there without EXE and DLL).
bool IsFileTypeNavigation(const QString &decodedUrl);
