#pragma once

// The Media Link Downloader's scan: the addresses of movie, audio and document files named
// anywhere in a page's HTML (links, embedded players, script variables), found by their file
// extensions, walked back to the start of the address and made absolute against the page's own
// base address.
#include <QList>
#include <QString>

#include <functional>

namespace MediaLinks {

enum class Category { Video, Audio, Document };

struct Extension
{
    QString ext; // with its dot, upper case: ".FLV"
    Category category;
    QString kind; // the kind text the media link window shows
};
// The 30 extensions in the order they are searched.
const QList<Extension> &Extensions();
// The kind text of an extension given without its dot ("MP3"); empty for any other.
QString KindText(const QString &ext);

struct Found
{
    QString ext; // without its dot, upper case
    QString url; // with its query when one follows the extension
    QString asFound;
    bool operator==(const Found &) const = default;
};

struct Switches
{
    bool video = true;
    bool audio = true;
    bool documents = true;
};

// Per document and per extension limits.
constexpr int kMaxDocumentChars = 250000;
constexpr int kMaxHitsPerExtension = 200;
constexpr int kMaxWalkBack = 2048;

// Scans `text` and appends what it finds to `found` (an address already listed is skipped).
// Relative addresses resolve against `base`. `progress` hears each extension after the first
// before it is searched.
void ScanText(const QString &text, const QString &base, QList<Found> &found, const Switches &switches = {},
              const std::function<void(const QString &ext)> &progress = {});
// The same scan, one extension after the other over the whole text: what ScanText does when
// upper-casing changes the text's length (and the measure its one walk over the text is held to).
void ScanTextByExtension(const QString &text, const QString &base, QList<Found> &found,
                         const Switches &switches = {}, const std::function<void(const QString &ext)> &progress = {});

// Every "&amp;" becomes "&", again and again (so a doubly escaped one ends as "&").
QString ReplaceAmpEntities(QString text);
// A document's HTML as it is scanned: its first 250,000 characters, percent-decoded, "&amp;"
// decoded, with one blank in front.
QString DocumentScanText(const QString &html);

} // namespace MediaLinks
