/*
 * Turns plain counts, flags and strings into answers the caller applies to its controls; nothing
 * is stored here, and only Recount changes an argument, the tracking its caller keeps between
 * calls. ButtonStates comes first when a selection changes, since both menu functions take its
 * result instead of the selection. The name functions share one forbidden-character list, so
 * checking, cleaning and the message to the user agree. The trust functions map between list
 * positions, stored codes and tab levels, each with its own fallback.
 */
#include "qgpagerules.h"

#include <algorithm>

namespace QGPageRules {

namespace {
constexpr int kTabSlots = 32;
constexpr int kMinToolsHeight = 115;
constexpr int kRowHeight = 17;
} // namespace

void Recount(TCheckTracking &tracking, int checkedNow, int rowOfEvent)
{
    tracking.count = checkedNow;
    // The comparison has to come before prevCount is overwritten. Going from 2 to 3 checked rows
    // sets justChecked; an equal or lower count clears it and leaves justCheckedRow at its earlier
    // row.
    tracking.justChecked = checkedNow > tracking.prevCount;
    tracking.prevCount = checkedNow;
    if (tracking.justChecked)
        tracking.justCheckedRow = rowOfEvent;
}

int CheckedPageSum(TFocusedList focus, const QStringList &checkedGroupPageCells, int checkedPageRows)
{
    switch (focus) {
    case TFocusedList::Groups: {
        int sum = 0;
        for (const QString &cell : checkedGroupPageCells) {
            bool ok = false;
            const int pages = cell.trimmed().toInt(&ok);
            // Negative counts are skipped as well as unreadable ones, so cells "4", "x" and "-2"
            // sum to 4.
            if (ok && pages > 0)
                sum += pages;
        }
        return sum;
    }
    case TFocusedList::Pages:
        return std::max(0, checkedPageRows);
    case TFocusedList::None:
        break;
    }
    return 0;
}

int FreeTabSlots(int tabsLayer1, int tabsLayer2, int tabsLayer3)
{
    // The result is not clamped: 10, 5 and 2 tabs leave 15, and counts totalling more than 32 give
    // a negative number.
    return kTabSlots - tabsLayer1 - tabsLayer2 - tabsLayer3;
}

QString CountsText(int checkedPages, int freeSlots)
{
    return QStringLiteral("  QuickGroup pages checked: %1    Available tabs: %2").arg(checkedPages).arg(freeSlots);
}

bool FloatingButtonsAllowed(const TPageState &state)
{
    return !state.startingUp && state.toolsHeight >= kMinToolsHeight && state.pageActive;
}

int FloatingButtonTop(int justCheckedRow, int topVisibleRow, int extraTop)
{
    // With row 7 checked, row 3 at the top and extraTop 20, the result is 4 * 17 + 20 = 88. A row
    // scrolled above the top row counts negatively.
    return (justCheckedRow - topVisibleRow) * kRowHeight + extraTop;
}

TButtonStates ButtonStates(bool groupRowSelected, bool pageRowSelected)
{
    // The values follow the field order of TButtonStates, so the page list's "New" depends on a
    // selected group, not on a selected page.
    return { groupRowSelected, groupRowSelected, pageRowSelected };
}

TGroupMenuState GroupMenuState(const TButtonStates &buttons, bool groupLaunchButtonVisible, int layerTabs,
                               bool checkedTabNearActive)
{
    // newGroup and addCurrentTab are not assigned below and keep their default of true, so they
    // stay enabled without a selected group.
    TGroupMenuState m;
    m.launchSelected = buttons.groupButtons;
    m.launchChecked = groupLaunchButtonVisible;
    m.edit = buttons.groupButtons;
    m.remove = buttons.groupButtons;
    m.changeIcon = buttons.groupButtons;
    m.addAllTabs = layerTabs > 1;
    m.addCheckedTabs = checkedTabNearActive;
    m.duplicate = buttons.groupButtons;
    return m;
}

TPageMenuState PageMenuState(const TButtonStates &buttons, bool pageLaunchButtonVisible, int pageRows, int layerTabs,
                             bool checkedTabNearActive)
{
    TPageMenuState m;
    m.launchSelected = buttons.pageButtons;
    m.launchChecked = pageLaunchButtonVisible;
    m.edit = buttons.pageButtons;
    m.remove = buttons.pageButtons;
    m.changeIcon = buttons.pageButtons;
    m.move = buttons.pageButtons;
    m.startNew = buttons.pageButtons;
    // With no page rows the three add items keep their default of false, while newPage stays
    // enabled.
    if (pageRows > 0) {
        m.addCurrentTab = true;
        m.addAllTabs = layerTabs > 1;
        m.addCheckedTabs = checkedTabNearActive;
    }
    return m;
}

int RowAfterGroupDelete(int deletedIndex, bool wasLast, int rowsLeft)
{
    if (rowsLeft <= 1 || deletedIndex <= 0)
        return 0;
    if (wasLast || deletedIndex >= rowsLeft)
        return rowsLeft - 1;
    // The row that followed the deleted one has moved up into its index. Deleting index 2 of 5
    // rows selects 2 again; deleting index 4 leaves 4 rows and selects 3.
    return deletedIndex;
}

int RowAfterPageDelete(int deletedIndex, int rowsLeft)
{
    if (rowsLeft <= 1 || deletedIndex <= 0)
        return 0;
    if (deletedIndex >= rowsLeft)
        return rowsLeft - 1;
    return deletedIndex;
}

QStringList MovedRows(const QStringList &rows, int fromRow, int targetRow)
{
    const int count = int(rows.size());
    if (fromRow < 0 || fromRow >= count || targetRow < 0 || targetRow >= count || fromRow == targetRow)
        return rows;
    QStringList moved = rows;
    // The new line goes in first; the old one is then one further down when it lay below.
    moved.insert(targetRow, rows.at(fromRow));
    // Moving row 3 of A B C D to row 1 gives A D B C D, then index 4 is removed. Moving row 0 to
    // row 2 gives A B A C D, then index 0 is removed, leaving B A C D.
    moved.removeAt(fromRow > targetRow ? fromRow + 1 : fromRow);
    return moved;
}

TRowColours RowColours(bool selected, bool checked, bool searchMatch, bool specialGroup)
{
    const unsigned font = specialGroup ? 0x0000FFu : 0x000000u;
    // The order of the tests is the precedence: selected, checked, then search match. Selection
    // also replaces the font colour, so a special group's own colour shows only while its row is
    // unselected.
    if (selected)
        return { 0xC4E4FBu, 0x0000C1u };
    if (checked)
        return { 0xFFFFAEu, font };
    if (searchMatch)
        return { 0xCAFFBBu, font };
    return { 0xF4FAFFu, font };
}

bool IsSpecialGroupCaption(const QString &caption)
{
    return caption.contains(QStringLiteral("zz session - layer")) ||
        caption.contains(QStringLiteral("zz session, prev")) || caption.contains(QStringLiteral("( Holding Tank )"));
}

bool SearchMarksCaption(const QString &searchText, const QString &caption)
{
    const QString text = searchText.trimmed();
    // The empty test is needed because every string contains the empty string, which would mark
    // every row.
    return !text.isEmpty() && caption.contains(text, Qt::CaseInsensitive);
}

QString ForbiddenNameCharacters()
{
    return QStringLiteral("\\/:;*?\"<>|");
}

TNameProblem CheckGroupName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return TNameProblem::Blank;
    const QString forbidden = ForbiddenNameCharacters();
    for (const QChar c : name)
        if (forbidden.contains(c))
            return TNameProblem::ForbiddenCharacter;
    if (trimmed == QStringLiteral(".") || trimmed == QStringLiteral(".."))
        return TNameProblem::NotAFileName;
    // This scans the untrimmed name, so a tab or line break at either end is still caught although
    // trimming would drop it. A name made only of such whitespace has already returned Blank.
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return TNameProblem::NotAFileName;
    return TNameProblem::None;
}

QString NameProblemText(TNameProblem problem, bool newGroup)
{
    switch (problem) {
    case TNameProblem::None:
        return QString();
    case TNameProblem::Blank:
        return newGroup ? QStringLiteral("\r\r    Please enter a QuickGroup name to proceed.")
                        : QStringLiteral("\r\r    QuickGroup Name cannot be blank.");
    case TNameProblem::ForbiddenCharacter:
        return QStringLiteral("\r\rThe following characters are not allowed in QuickGroup names:\r\r   ") +
            ForbiddenNameCharacters();
    case TNameProblem::NotAFileName:
        return QStringLiteral("\r\rThis name cannot be used for a QuickGroup.\r\rPlease choose another name.");
    }
    return QString();
}

int TrustChoiceForStoredCode(const QString &code)
{
    if (code == QStringLiteral("05"))
        return 0;
    if (code == QStringLiteral("03"))
        return 1;
    // "01" lands here together with every unknown code.
    return 2;
}

QString TrustCodeForChoice(int choice)
{
    switch (choice) {
    case 0:
        return QStringLiteral("05");
    case 2:
        return QStringLiteral("01");
    // Choice 1 and any out-of-range choice, such as -1, give "03".
    default:
        return QStringLiteral("03");
    }
}

int TrustChoiceForTabLevel(int level)
{
    switch (level) {
    case 5:
        return 0;
    case 1:
        return 2;
    default:
        return 1;
    }
}

QString PageCaptionText(const QString &title)
{
    return QStringLiteral("  ") + title.trimmed() + u' ';
}

QString CleanGroupName(const QString &name)
{
    QString clean;
    const QString forbidden = ForbiddenNameCharacters();
    for (const QChar c : name)
        if (!forbidden.contains(c) && c.category() != QChar::Other_Control)
            clean += c;
    return clean;
}

QString ProposedGroupNameForTab(const QString &caption)
{
    // The cut to 30 comes before cleaning, so dropped characters are not made up from the rest of
    // the caption. The second trim removes blanks that cleaning exposes: "News |" becomes "News "
    // and then "News". A caption of forbidden characters alone ends up empty and takes the
    // fallback name.
    const QString name = CleanGroupName(caption.left(30).trimmed()).trimmed();
    if (name.isEmpty())
        return QStringLiteral("(New QuickGroup)");
    return name + QStringLiteral(" QuickGroup");
}

QString LinkShortcutTitle(const QString &linkText, const QString &pageTitle)
{
    const QString text = linkText.simplified();
    const QString from = QStringLiteral("(shortcut from ") + pageTitle.trimmed() + u')';
    return text.isEmpty() ? from : text + u' ' + from;
}

QString GroupLabel(const QString &name)
{
    const QString trimmed = name.trimmed();
    // The test finds the word anywhere, so "My QuickGroups" stays as it is while "Work" becomes
    // "Work QuickGroup".
    if (trimmed.contains(QStringLiteral("QUICKGROUP"), Qt::CaseInsensitive))
        return trimmed;
    return trimmed + QStringLiteral(" QuickGroup");
}

int PresetTabChoice(bool anyTabChecked)
{
    return anyTabChecked ? 2 : 3;
}

} // namespace QGPageRules
