#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The plain-value rules of the preference pages: the spin buttons' steps, the Antifreeze combo
// boxes' minutes, the folder choosers' trailing separator and the file-action list's rows.

// One step of a spin button's number (1 to 99, wrapping: up from 99 gives 1, down from 1 gives
// 99). Text that is not a number counts as `defaultValue`.
int StepSpinValue(const QString &text, int defaultValue, bool up);

// The Antifreeze combo boxes: the first waits before the cleanup helper's first check, the
// second is how long a "wait a while" answer lasts.
enum class TAntifreezeCombo { InitialMinutes, IgnoreAWhileMinutes };
// The milliseconds stored for a combo's item index; an index outside the list stores 60,000
// (first combo) or 300,000 (second).
int AntifreezeComboMilliseconds(TAntifreezeCombo combo, int index);
// The item index that shows stored milliseconds; a value not in the list selects index 1 (first
// combo) or 4 (second).
int AntifreezeComboIndex(TAntifreezeCombo combo, int milliseconds);
// The items of each combo, in order ("0.5" ... "3.0"; "1" ... "60").
QStringList AntifreezeComboItems(TAntifreezeCombo combo);

// A chosen folder with the trailing separator stored folders keep ("/").
QString FolderWithTrailingSeparator(const QString &folder);

// The file types of the file-action list, in their fixed order: extension (capitals) and
// description.
struct TFileTypeRow
{
    const char *extension;
    const char *description;
};
const std::array<TFileTypeRow, 46> &FileActionTypes();
// The text shown for a stored action (100, 110, 150, 200, 210; anything else is "(not
// specified)"), and whether its row shows the program.
QString FileActionText(int action);
bool FileActionShowsProgram(int action);
