#pragma once

// The rules of the QuickGroups page over plain values: check tracking and the counts text,
// which floating launch button shows, which buttons and menu items are enabled, and which row
// is selected after a delete. The page (groupspage.cpp) reads its controls into these values
// and applies the answers.

#include <QString>
#include <QStringList>

namespace QGPageRules {

// The tracking of the checked rows of one list.
struct TCheckTracking
{
    int count = 0; // checked rows at the last recount
    int prevCount = 0; // checked rows at the recount before
    bool justChecked = false; // the last recount found more checked rows than the one before
    int justCheckedRow = 0; // the row checked last
};

// A recount of one list: just-checked when more rows are checked than before; the row is
// remembered only then.
void Recount(TCheckTracking &tracking, int checkedNow, int rowOfEvent);

enum class TFocusedList { None, Groups, Pages };

// The pages the checked rows stand for: with the group list focused the sum of the checked
// groups' "# Pages" cells (a cell that is not a number adds nothing), with the page list
// focused one per checked page row, else 0.
int CheckedPageSum(TFocusedList focus, const QStringList &checkedGroupPageCells, int checkedPageRows);

// Free tab slots of the window (32 in all, shared by the three layers).
int FreeTabSlots(int tabsLayer1, int tabsLayer2, int tabsLayer3);

// "  QuickGroup pages checked: <n>    Available tabs: <m>" for the status bar.
QString CountsText(int checkedPages, int freeSlots);

// What the page's state allows the floating "launch checked" buttons to do.
struct TPageState
{
    bool startingUp = false;
    int toolsHeight = 0; // height of the tools area
    bool pageActive = false; // the QuickGroups page is the tools area's active page
};

// A floating launch button can show at all (the page is open at a usable height).
bool FloatingButtonsAllowed(const TPageState &state);

// Top of the floating button beside the row checked last (`extraTop`: what lies above the
// list's first row inside the button's parent).
int FloatingButtonTop(int justCheckedRow, int topVisibleRow, int extraTop);

// Enabled states of the page's buttons.
struct TButtonStates
{
    bool groupButtons = false; // "Launch Group", "Edit", "Delete", "Change Icon" of the group list
    bool pageNew = false; // "New" of the page list
    bool pageButtons = false; // "Launch Page", "Edit", "Delete", "Change Icon" of the page list
};
TButtonStates ButtonStates(bool groupRowSelected, bool pageRowSelected);

// The group list's context menu.
struct TGroupMenuState
{
    bool launchSelected = false;
    bool launchChecked = false;
    bool newGroup = true;
    bool edit = false;
    bool remove = false;
    bool changeIcon = false;
    bool addCurrentTab = true;
    bool addAllTabs = false;
    bool addCheckedTabs = false;
    bool duplicate = false;
};
// `layerTabs`: tabs of the active layer; `checkedTabNearActive`: a tab before or after the
// active tab is checked, or the active tab's check box is ticked.
TGroupMenuState GroupMenuState(const TButtonStates &buttons, bool groupLaunchButtonVisible, int layerTabs,
                               bool checkedTabNearActive);

// The page list's context menu.
struct TPageMenuState
{
    bool launchSelected = false;
    bool launchChecked = false;
    bool newPage = true;
    bool edit = false;
    bool remove = false;
    bool changeIcon = false;
    bool addCurrentTab = false;
    bool addAllTabs = false;
    bool addCheckedTabs = false;
    bool move = false;
    bool startNew = false;
};
TPageMenuState PageMenuState(const TButtonStates &buttons, bool pageLaunchButtonVisible, int pageRows, int layerTabs,
                             bool checkedTabNearActive);

// The group row to select after the row at `deletedIndex` was deleted and the list reloaded
// with `rowsLeft` rows (`wasLast`: it had been the last row). 0 for an empty list.
int RowAfterGroupDelete(int deletedIndex, bool wasLast, int rowsLeft);

// The page row to select after the row at `deletedIndex` was deleted, `rowsLeft` rows staying.
int RowAfterPageDelete(int deletedIndex, int rowsLeft);

// A page row moved by dragging it onto the row `targetRow` of the same list: it goes before
// that row. Returns the rows in their new order (unchanged for a drop on itself or on no row).
QStringList MovedRows(const QStringList &rows, int fromRow, int targetRow);

// The colours a row of either list is drawn in (0xRRGGBB).
struct TRowColours
{
    unsigned brush;
    unsigned font;
};
// `searchMatch`: the search text (trimmed, not empty) is in the caption, case ignored (group
// list only); `specialGroup`: a session group or the holding tank (group list only).
TRowColours RowColours(bool selected, bool checked, bool searchMatch, bool specialGroup);
// The caption is a session group's or the holding tank's.
bool IsSpecialGroupCaption(const QString &caption);
// The trimmed search text is in the caption (case ignored); a blank text is in none.
bool SearchMarksCaption(const QString &searchText, const QString &caption);

// --- The group and page dialogs.

// What is wrong with a QuickGroup name typed into a group dialog.
enum class TNameProblem {
    None,
    Blank, // empty or only blanks
    ForbiddenCharacter, // holds one of ForbiddenNameCharacters()
    NotAFileName, // "." or "..", or a control character: no file of the data folder
};
// The characters a QuickGroup name must not hold, in the order the user is told them.
QString ForbiddenNameCharacters();
TNameProblem CheckGroupName(const QString &name);
// The text the user is shown for a problem (empty for None).
QString NameProblemText(TNameProblem problem, bool newGroup);

// The page editor's trust choices: 0 " Trusted-site", 1 " Cautious", 2 " Jungle-safe".
// The choice shown for a page's stored trust code (a code the editor does not offer shows the
// last choice) and the code written for a choice.
int TrustChoiceForStoredCode(const QString &code);
QString TrustCodeForChoice(int choice);
// The choice for a tab's trust level when the editor takes the current page (other levels
// show " Cautious").
int TrustChoiceForTabLevel(int level);
// The caption stored for a page title typed into the editor: two blanks, the trimmed title and
// one blank.
QString PageCaptionText(const QString &title);

// --- Filing into groups.

// A name cleaned of the characters a QuickGroup name must not hold (they are dropped).
QString CleanGroupName(const QString &name);
// The name proposed for a new group made from a tab: the first 30 characters of its caption,
// trimmed and cleaned, + " QuickGroup"; "(New QuickGroup)" for a blank caption.
QString ProposedGroupNameForTab(const QString &caption);
// The title of a link filed from the page menu: the link's text with its line breaks and blank
// runs made single blanks, then " (shortcut from " + the page's title + ")"; without a text,
// "(shortcut from " + the page's title + ")".
QString LinkShortcutTitle(const QString &linkText, const QString &pageTitle);
// How notices name a group: the trimmed name when it holds "QUICKGROUP" (any case), else the
// trimmed name + " QuickGroup".
QString GroupLabel(const QString &name);

// The tab choice the new-group dialog starts with: " Checked tabs" (2) when a tab of the
// active layer is checked, else " Make an empty QuickGroup" (3).
int PresetTabChoice(bool anyTabChecked);

} // namespace QGPageRules
