#pragma once

#include <QString>

// A page saved to a file is written by the engine into a hidden folder beside the target and
// only moved onto the target once it is complete, so a save that fails or is cancelled keeps
// the file (and its "_files" folder) that was there before.
namespace PageSave {

// Makes the hidden staging folder in the target's folder (made first when missing) and returns the path the engine
// should write to (the target's own file name inside it), or empty when no folder can be made.
QString StagingPathFor(const QString &target);

// The folder a complete page keeps its pictures and styles in: the file's path without its
// extension, followed by "_files".
QString FilesFolderOf(const QString &file);

// Ends a save: when `completed`, the staged file (and its files folder, if the engine made one)
// replaces the target (and the target's files folder); otherwise the target is left alone. The
// staging folder is removed in both cases. True when the target now holds the new page.
bool Finish(const QString &staged, const QString &target, bool completed);

} // namespace PageSave
