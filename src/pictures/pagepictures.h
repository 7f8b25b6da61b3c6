#pragma once

#include <QString>

// Plain rules of the picture commands of a page: the locked-pictures key of a page, where an
// edited picture is locked to and unlocked from, the tiny-picture test and the file name a
// saved picture is offered under.
namespace PagePictures {

// The locked-pictures key of a page address: upper-case domain "[-]" top-level part "[-]"
// directory part "[-]" page name "[-]"; empty when the address has no host with a dot near its
// end. The key never holds a slash, a backslash or another character a file name cannot hold.
QString PageKey(const QString &pageUrl);
// The path of a "file:///" address (percent escapes decoded), or of a picture address of the
// program's own (see TempPictureUrl) in the user's temporary folder; empty for any other address.
QString PathOfFileUrl(const QString &address);
// The address under which pages are shown a picture file of the user's temporary folder
// `tempDir` (an edited or locked copy): "cvnpicture://copy/" + its path below the folder, escaped;
// empty for a file outside the folder.
QString TempPictureUrl(const QString &tempDir, const QString &path);
// The file of such an address, only inside `tempDir` (no ".." leads out); empty otherwise.
QString PathOfTempPictureUrl(const QString &tempDir, const QString &address);

// The picture name of a picture address: its file name, or for an address that names no picture
// type the text after its "#" or "?" (so "/show.php?id=5" gives "id=5"); the characters a file name
// cannot hold are dropped.
QString PictureName(const QString &pictureUrl);
// The edited copy of the picture at `pictureUrl` on the page `pageUrl`: `tempDir` + page key +
// "]-" + base + "[,]" + ext + "-[.jpg"; empty when the picture has no usable name or the page no
// key.
QString EditedCopyPath(const QString &tempDir, const QString &pictureUrl, const QString &pageUrl);
// The picture name a locked copy's file name stands for: base, then "." + ext when ext is set.
QString LockedSourceName(const QString &lockedFileName);

// Where a lock or an unlock of the edited picture at `pictureAddress` on the page `pageUrl`
// works, inside the user's temporary folder `tempDir` (ending in "/").
struct TLockPlace
{
    bool ok = false;
    QString file; // the picture's own file
    QString key; // the page's key
    QString name; // the locked copy's name: the picture file's name from its "]-"
    QString folder; // tempDir + key + "/"
    QString target; // folder + name
};
// Only a picture that is a file of the program's own (directly in `tempDir` for a lock, in the
// page's folder below it for an unlock) with a well-formed name, on a page with a key, gives a
// place: the page's picture address never leads anywhere outside `tempDir`.
TLockPlace LockPlace(const QString &tempDir, const QString &pictureAddress, const QString &pageUrl, bool forUnlock);

// The page menu's lock item for the picture at `pictureAddress` on the page `pageUrl`: 1 for a
// locked copy (" Unlock this Edited Picture"), 2 for an edited copy not locked yet (" Lock this
// Edited Picture for this URL"), 0 for any other picture (the item stays hidden).
int LockItemTag(const QString &tempDir, const QString &pictureAddress, const QString &pageUrl);

// A picture narrower than 5 and lower than 5 pixels may be a transparent spacer.
bool IsTinyPicture(int width, int height);
// The question asked before a tiny picture is used; `nameProp` is the picture's file name.
QString TinyPictureQuestion(const QString &nameProp);

// The file name a picture at `address` is offered under in the save dialog, and the extension
// (with its dot) a name typed without one gets.
struct TSaveName
{
    QString name;
    QString defaultExt;
};
TSaveName ProposedSaveName(const QString &address);

} // namespace PagePictures
