#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Plain rules of the picture store: the extension a picture's address or kind text gives, a
// picture file's type by its first bytes, the names harvested pictures are stored under, which
// addresses a harvest takes, the names of a run's list files and the texts a run reports.
namespace PictureRules {

// The usable extension of a picture address (".jpg" when it names no picture type); ".gif",
// ".png" and ".bmp" near the end keep the address's own letter case.
QString UsableExtension(const QString &url);
// The extension the address actually names (".jpeg", ".jpe" kept as they are), empty when it
// names no picture type.
QString ActualExtension(const QString &url);

enum class TPictureKind { None, Jpeg, Gif, Png, Bmp };
// The picture type of a file by its first two bytes; fewer than two bytes is no picture.
TPictureKind KindOfSignature(const QByteArray &firstBytes);
// ".jpg", ".gif", ".png", ".bmp"; empty for no picture.
QString ProperExtension(TPictureKind kind);

// The type check of a stored file: a file that is no JPEG, GIF, PNG or BMP picture is deleted;
// a picture stored under another extension than its own is moved to its own (the extension
// replaced whole, whatever its length), to a free "(n)" name when that is taken, so no other
// file is touched. A file that cannot be opened is reported as no picture and left alone.
struct TTypeCheck
{
    bool isPicture = false;
    QString path; // where the picture is now (the same path when it was not moved)
    bool moved = false;
};
TTypeCheck VerifyFileFormatOrDeleteBadDownload(const QString &path, const QString &wantedExt);

// The extension (without its dot) of a picture by its address and the kind text the page gives
// (the blanks inside the searched words count).
QString ExtensionForAddressAndKind(const QString &url, const QString &kindText);

// A harvested picture's file name made safe: the ten characters a file name cannot hold dropped,
// long names shortened in rounds to at most 70 characters (the last 30 kept whole), "(temporary)"
// when nothing is left.
QString CleanFileName(const QString &name);

// What a run does with one listed address.
struct TLinePlan
{
    QString ext; // the usable extension, lower case, with its dot
    QString downloadUrl; // the address cut right after its picture extension, or the address
    bool cut = false; // downloadUrl is the cut address (the full one is the second try)
    QString name; // the file name without extension
};
TLinePlan PlanLine(const QString &url);

// The first of folder + name + ext, name(2) + ext ... name(3000) + ext that does not exist;
// empty when all 3000 are taken (an existing file is never overwritten).
QString FreeTargetName(const QString &folder, const QString &name, const QString &ext);
constexpr int kMaxCandidates = 3000;

// A harvest takes an address unless it holds "?", is secure, ends in "/" or a page extension, or
// its file name has no ".".
bool HarvestTakes(const QString &url);
// The harvest list: the candidates sorted (case-sensitive), duplicates dropped, then filtered.
QStringList HarvestList(const QStringList &candidates);
// Picture addresses written as background pictures in a page's source (at most the first
// 200,000 characters, at most 200 finds); relative ones are put under "http://" + `domain`.
QStringList BackgroundPictures(const QString &source, const QString &domain);

// The local time stamp of a run's list file: month, day, two-digit year, hour, minutes,
// seconds, each two digits.
QString RunStamp(const QDateTime &when);

// The harvest's question before it starts.
QString HarvestQuestion(int count, bool discarding, const QString &discardText);
// The harvest's summary when it has ended.
QString HarvestSummary(int saved, int discarded, const QString &harvestFolder, int discardKB);
// Discard threshold in KB: the discard number when the box is ticked (3 when that is not a
// number), else 0.
int DiscardKB(bool boxChecked, const QString &discardText);

// What a click on a page picture captures: with `linkedFirst`, the address the picture links to
// when it ends in a picture extension (any letter case), else the picture itself; empty when
// there is neither.
QString ClickCaptureTarget(bool linkedFirst, const QString &linkedAddress, const QString &imageSrc);

// The picture tool's preview takes files of these endings only.
bool PreviewTakes(const QString &fileName);
// The preview's kind caption of a format name as QImageReader reports it ("jpeg", "gif" ...).
QString PreviewKind(const QByteArray &format);
// "loaded as JPG: 48213 bytes, 640 w x 480 h"
QString PreviewCaption(const QByteArray &format, qint64 bytes, int width, int height);

// The caption of a picture a run loaded: "JPG: 48213 bytes, 640 w x 480 h" ("unknown type: "
// for other than JPEG, GIF, PNG and BMP).
QString LoadedCaption(const QByteArray &format, qint64 bytes, int width, int height);

} // namespace PictureRules
