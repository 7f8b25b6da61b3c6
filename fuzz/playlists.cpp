// The media player's playlist files (M3U, Windows Media playlists, ASX, XSPF), as a page's
// download or the user's own folder hands them over.
//
// Input: one byte whose two lowest bits pick the kind (M3U, WPL, ASX, XSPF), the playlist's text,
// then (after a 0xFF byte) the folder the playlist lies in (below "/").
// Invariants: a failed read says why; a read playlist has a name (the file's base name when it
// names none); every entry has a source, and its duration shows when it is known (the sanitizers
// watch the sums on the way); there are no more entries than bytes, and (with no entity declared
// in the text, whose expansion Qt's XML reader bounds on its own) no entry's text is longer than
// the playlist and its folder together.

#include "fuzzsupport.h"

#include "platform/mediaplaylistfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::Flagged in = Fuzz::flagged(Fuzz::bytes(data, size));
    const QList<QByteArray> p = Fuzz::parts(in.rest, 2);
    const QByteArray &text = p.at(0);
    // The reader is given the playlist's folder as an absolute path.
    const QString folder = p.at(1).isEmpty() ? QString() : QLatin1Char('/') + Fuzz::text(p.at(1));
    static const PlaylistFiles::Kind kinds[] = { PlaylistFiles::Kind::M3U, PlaylistFiles::Kind::WPL,
                                                 PlaylistFiles::Kind::ASX, PlaylistFiles::Kind::XSPF };
    const PlaylistFiles::Kind kind = kinds[in.flags & 3];
    const QString fallback = QStringLiteral("list");

    const PlaylistFiles::ReadResult r = PlaylistFiles::ReadText(kind, text, folder, fallback);
    if (!r.ok) {
        FUZZ_CHECK(!r.error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(!r.playlist.name.isEmpty());
    FUZZ_CHECK(r.playlist.count() <= text.size());
    const bool entities = text.contains("<!ENTITY");
    const qsizetype most = text.size() + folder.size() + 1;
    for (const TMediaItem &item : r.playlist.items) {
        FUZZ_CHECK(!item.isEmpty());
        FUZZ_CHECK(item.durationString().isEmpty() == (item.durationMs < 0));
        if (entities)
            continue;
        for (const QString *field : { &item.name, &item.sourceURL, &item.artist, &item.album, &item.genre })
            FUZZ_CHECK(field->size() <= most);
    }
    if (!entities)
        FUZZ_CHECK(r.playlist.name == fallback || r.playlist.name.size() <= text.size());
    // The kind of a file named by the text (any name at all).
    PlaylistFiles::KindOfFile(Fuzz::text(text.left(300)));
    return 0;
}
