#pragma once

#include <QList>
#include <QString>

// One media item of the player: what it plays and what is known of it.
struct TMediaItem
{
    QString name; // the title, or the file's name without its extension
    QString sourceURL; // a local path or a URL, as it was given
    QString artist;
    QString album;
    QString genre;
    qint64 durationMs = -1; // -1: not known

    // "mm:ss" or "h:mm:ss"; empty while the duration is not known.
    QString durationString() const;
    // "Artist", "Album" and "WM/Genre"; any other attribute is empty.
    QString getItemInfo(const QString &attribute) const;
    bool isEmpty() const { return sourceURL.isEmpty(); }
};

// A media item for a file name or URL: its name is the file's base name (a URL's last path part),
// its source as given.
TMediaItem MakeMediaItem(const QString &fileOrUrl);

// The scheme of an entry that is an address ("http", "file", "javascript"...) in small letters,
// read from the syntax of addresses alone (two or more letters, digits, "+", "-" or "." from a
// letter up to a colon), so that an address Qt cannot parse (a port that is no number, a space
// in the host) is still known for one; empty for a path. One letter before the colon is a
// drive ("C:\\Music\\a.mp3"), not a scheme.
QString AddressScheme(const QString &entry);

// Whether the player hands `fileOrUrl` to its engine: a local file (a path or a file: URL; one that
// is there must be a regular file) or a stream over http, https, rtsp (rtsps) or mms (mmsh, mmst).
// The engine itself takes more (data:, fd://, v4l2://, udp://, cdda://... play the address
// itself, the process's open files, a camera, a network port), which a playlist or a page must
// not reach. An address that does not parse is neither.
bool PlayerPlaysSource(const QString &fileOrUrl);

// An ordered list of media items with a name: the player's current playlist or one of the
// library's playlists.
class TMediaPlaylist
{
public:
    QString name;
    QList<TMediaItem> items;

    int count() const { return static_cast<int>(items.size()); }
    const TMediaItem &item(int index) const { return items.at(index); }
    // Inserts before `index` (clamped to 0..count).
    void insertItem(int index, const TMediaItem &media);
    // FALSE when `index` is not a row.
    bool removeItem(int index);
    // Takes the item at `from` and puts it at `to` (clamped to the last place); FALSE when `from`
    // is not a row.
    bool moveItem(int from, int to);
};
