#pragma once

#include "platform/mediaitem.h"

#include <QList>
#include <QString>
#include <QStringList>

// Playlist files the player reads: M3U (.m3u, .m3u8), Windows Media playlists (.wpl), ASX
// (.asx, .wax, .wvx, .wmx) and XSPF (.xspf).
namespace PlaylistFiles {

enum class Kind { None, M3U, WPL, ASX, XSPF };

// The limits of the playlist readers: a longer file is not read, a playlist of more entries or
// (XML playlists) with elements nested deeper is refused, each with the reason.
inline constexpr qint64 kMaxPlaylistFileBytes = 8 * 1024 * 1024;
inline constexpr int kMaxPlaylistEntries = 100000;
inline constexpr int kMaxPlaylistDepth = 256;

// The kind of a playlist file, by its whole extension in any letter case; Kind::None for every
// other file ("song.mp3", "x.x", a name without an extension).
Kind KindOfFile(const QString &fileName);
inline bool IsPlaylistFile(const QString &fileName)
{
    return KindOfFile(fileName) != Kind::None;
}

// The kind of playlist text by its beginning: "#EXTM3U" (M3U), "<?wpl" (WPL), an <asx> element
// (ASX) or an XSPF <playlist xmlns="http://xspf.org/ns/0/">; Kind::None for other text.
Kind KindOfContent(const QByteArray &text);
// A playlist by its name, or a local playlist file by its content (one without an extension or
// with the wrong one); only a regular file of at most kMaxPlaylistFileBytes is read for that.
bool IsPlaylist(const QString &fileName);

struct ReadResult
{
    bool ok = false;
    QString error; // why the file could not be read
    TMediaPlaylist playlist; // its name: the file's own title, else the file's base name
    // The entries left out, each with the reason: "fd://0 (the player does not play it)".
    QStringList leftOut;
};

// Reads a playlist file: a regular file of at most kMaxPlaylistFileBytes (`error` says why another
// is not read). Relative entries are taken relative to the playlist's folder; an entry with a
// scheme is an address and stays one; entries the player does not play (PlayerPlaysSource:
// javascript:, data:..., an address that does not parse) are left out and listed in `leftOut`.
// Its kind is the one its content shows (KindOfContent), else the one its name shows.
// An XML playlist that declares or uses entities is not read: `error` says so.
ReadResult Read(const QString &fileName);
// Reads playlist text of the given kind; `baseFolder` resolves relative entries.
ReadResult ReadText(Kind kind, const QByteArray &text, const QString &baseFolder, const QString &fallbackName);

// The library of playlists: every playlist file in `folder` (not its sub-folders), by file name;
// files that cannot be read are left out. `leftOut`, when given, gets for each playlist of the
// library (in the same order) the entries its reader left out (ReadResult::leftOut).
QList<TMediaPlaylist> ReadLibrary(const QString &folder, QList<QStringList> *leftOut = nullptr);

} // namespace PlaylistFiles
