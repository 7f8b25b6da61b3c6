/*
 * Asks what to open when the program starts, in one dialog shown at start-up and one for changing
 * the settings, and carries out the choice. The Run functions at the end read the saved groups and
 * settings, build a form, run it through ShowModal and take its CloseOutcome. That outcome is
 * worked out by functions that touch no window or file; ApplyLaunchOutcome alone then changes the
 * settings file and the shared launch globals. Both forms share a base class for the list, the
 * counts, the four launch-mode radios and the timer that keeps them in front. A form's saved
 * settings must be shown before ShowModal, and its outcome read after it.
 */
#include "groups/sessiondialogs.h"

#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/sessionwindows.h"
#include "foundation/startupglobals.h"
#include "foundation/urlhelpers.h"
#include "groups/qgroupfile.h"
#include "groups/qgroupstore.h"
#include "platform/atomicfile.h"
#include "platform/modalseam.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace SessionLaunch {

namespace {

const QString kLaunchSection = QStringLiteral("QGs2Launch");
const QString kFlagsSection = QStringLiteral("Flags");
const QString kLaunchModeKey = QStringLiteral("LnchMod");

QString SettingsPath(const QString &kvdatDir)
{
    return QDir(kvdatDir).filePath(QStringLiteral("uprf.ini"));
}

} // namespace

// A text that matches none of the modes, such as an empty or damaged setting, falls back to
// showing the launcher, so the user is asked and nothing starts unasked.
TLaunchRadio RadioForLaunchMode(const QString &mode)
{
    if (mode == kLaunchGroups)
        return TLaunchRadio::LaunchGroups;
    if (mode == kRestorePrevious)
        return TLaunchRadio::RestorePrevious;
    if (mode == kNormalSession)
        return TLaunchRadio::NormalSession;
    return TLaunchRadio::ShowLauncher;
}

// The reverse of RadioForLaunchMode. ShowLauncher leaves the switch for the last return, which
// also catches a value outside the enum.
QString LaunchModeForRadio(TLaunchRadio radio)
{
    switch (radio) {
    case TLaunchRadio::LaunchGroups:
        return kLaunchGroups;
    case TLaunchRadio::RestorePrevious:
        return kRestorePrevious;
    case TLaunchRadio::NormalSession:
        return kNormalSession;
    case TLaunchRadio::ShowLauncher:
        break;
    }
    return kShowLauncher;
}

// Looks for the texts anywhere in the name and without regard to case, so a user's group that
// merely contains one of them is left out as well.
bool IsLeftOutOfLaunchList(const QString &name)
{
    return name.contains(QStringLiteral("zz session - layer"), Qt::CaseInsensitive) ||
        name.contains(QStringLiteral("zz session, prev"), Qt::CaseInsensitive) ||
        name.contains(QGroupFile::kHoldingTankName, Qt::CaseInsensitive);
}

// Turns the lines of one group file into indented titles for the session info. An empty file gives
// an empty list, since the loop starts beyond the header at index 0.
QStringList FillStringListWithQGroupTitles(const QStringList &groupLines)
{
    QStringList titles;
    for (qsizetype i = 1; i < groupLines.size(); ++i) {
        const QGroupFile::TPageLine page = QGroupFile::ReadPageLine(groupLines.at(i));
        // A line with no address is no page that could be restored, so it must not reach the
        // caller's page count either.
        if (IsBlankAddress(page.url))
            continue;
        QString title = page.title.trimmed().isEmpty() ? QStringLiteral("  (untitled page)")
                                                       : QStringLiteral("  ") + page.title.trimmed();
        // A doubled ampersand becomes a single one: the title "Mail && News" ends up as "        -
        // Mail & News".
        title.replace(QStringLiteral("&&"), QStringLiteral("&"));
        titles << QStringLiteral("        - ") + title;
    }
    return titles;
}

// Counts UTF-16 units and includes the indent. A line of 55 passes unchanged and one of 60 becomes
// 55 plus three dots. The 12 characters that FillStringListWithQGroupTitles puts in front leave 43
// for the title itself.
QString SessionInfoLine(const QString &line)
{
    constexpr qsizetype kShown = 55;
    if (line.size() <= kShown)
        return line;
    qsizetype cut = kShown;
    // A character outside the basic plane is kept whole or left out whole.
    if (line.at(cut - 1).isHighSurrogate())
        --cut;
    return line.left(cut) + QStringLiteral("...");
}

// Splits the folder's group files in two: ordinary groups become rows of the launch list, and
// autosaved layers become text with a running page count. An empty or missing folder gives no rows
// and no folder entries in the text.
TSessionDialogData ReadSessionDialogData(const QString &kvdatDir, bool ownLayers, const QList<int> &otherWindows)
{
    TSessionDialogData data;
    // The heading is added even when the file holds no page, so the text can be filled while the
    // count is still 0; SessionInfoMessage therefore goes by the count.
    const auto addSessionInfo = [&data](const QString &heading, const QString &path) {
        data.sSessionInfo += QStringLiteral("\r\r    ") + heading + QStringLiteral(" - \r");
        for (const QString &title : FillStringListWithQGroupTitles(QGroupFile::ReadGroupFileLines(path))) {
            ++data.iSessionPageCount;
            data.sSessionInfo += SessionInfoLine(title) + QStringLiteral("\r");
        }
    };
    const QDir folder(kvdatDir);
    const QFileInfoList files =
        folder.entryInfoList({ QStringLiteral("*.tbs") }, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &file : files) {
        // Cuts off the four characters of ".tbs" that the name filter has matched.
        const QString name = file.fileName().chopped(4);
        if (!QGroupFile::IsValidGroupName(name))
            continue;
        if (IsLeftOutOfLaunchList(name)) {
            // A left-out name never becomes a row. It reaches the session info only if the primary
            // window's layers were asked for and the name belongs to that window.
            if (!ownLayers || SessionWindows::WindowOfSessionName(name) != SessionWindows::kPrimaryWindow)
                continue;
            const int layer = SessionWindows::LayerOfSessionName(name);
            addSessionInfo(QStringLiteral("Autosaved on Layer ") + QString::number(layer), file.filePath());
            continue;
        }
        const QStringList lines = QGroupFile::ReadGroupFileLines(file.filePath());
        TLaunchListRow row;
        row.name = name;
        // The first line is the header, so a file of 6 lines has 5 pages. An empty file would give
        // -1 and is held at 0. Unlike the session count, this one includes lines with a blank
        // address.
        row.pages = std::max(0, int(lines.size()) - 1);
        // value(0) yields an empty string for a file without lines, where at(0) would be out of
        // range.
        row.iconName = QGroupFile::ReadHeaderLine(lines.value(0)).icon;
        data.rows << row;
    }
    // These files are looked up by their exact names, three layers for each window, so the text
    // follows the order of otherWindows. A layer without a file is passed over.
    for (const int window : otherWindows)
        for (int layer = 1; layer <= 3; ++layer) {
            const QString path =
                folder.filePath(SessionWindows::SessionNameFor(layer, window) + QStringLiteral(".tbs"));
            if (QFileInfo(path).isFile())
                addSessionInfo(QStringLiteral("Browser window %1, autosaved on Layer %2").arg(window).arg(layer), path);
        }
    SortLaunchRows(data.rows);
    return data;
}

// A count of 0 drops the collected text altogether, so headings with no page under them are not
// shown.
QString SessionInfoMessage(const QString &sessionInfo, int sessionPageCount)
{
    if (sessionPageCount == 0)
        return QStringLiteral("\r\rThere were no autosaved pages/tabs in your previous session.");
    return QStringLiteral("\r") + sessionInfo;
}

// Being stable, the sort leaves names that differ only in case in the order they came in.
void SortLaunchRows(QList<TLaunchListRow> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const TLaunchListRow &a, const TLaunchListRow &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

// Sets every row, so a row that is not named loses its check. A name must match as a whole, though
// in any case.
void CheckRowsNamed(QList<TLaunchListRow> &rows, const QStringList &names)
{
    for (TLaunchListRow &row : rows)
        row.checked = names.contains(row.name, Qt::CaseInsensitive);
}

// Decides what closing the launcher changes, without changing it. Any mode but 2 yields the empty
// outcome, which ApplyLaunchOutcome passes over without effect. Changes count whichever button
// closed the dialog, because the result code is not looked at.
TLaunchCloseOutcome RestoreSessCloseQuery(const TLaunchCloseState &state)
{
    TLaunchCloseOutcome outcome;
    if (state.mode != 2)
        return outcome;
    const bool doubleClicked = !state.doubleClickedGroup.isEmpty();
    // Each of the three reasons replaces the launch list, but only launchCheckedNow puts names
    // into it. A changed mode or a saved list alone thus leaves it empty, and no group opens in
    // this session.
    if (state.launchCheckedNow || state.launchModeChanged || state.saveListChanges) {
        // The launch list is made anew from what the dialog was closed with.
        outcome.replaceLaunchList = true;
        outcome.decideLaunch = true;
        if (state.launchModeChanged) {
            outcome.writeLaunchMode = true;
            outcome.launchMode = LaunchModeForRadio(state.radio);
        }
        outcome.rewriteGroups = state.saveListChanges;
        for (qsizetype i = 0; i < state.rows.size(); ++i) {
            const TLaunchListRow &row = state.rows.at(i);
            if (!row.checked)
                continue;
            if (state.launchCheckedNow)
                outcome.launchList << row.name;
            // The key is the row's place in the whole list, so checking the first and third rows
            // writes keys 0 and 2. The gap does no harm, and the keys stay unique.
            if (state.saveListChanges)
                outcome.groups.push_back({ QString::number(i), row.name });
        }
    }
    // Must come after the block above: it swaps any list of checked groups for the one group,
    // while the mode and the saved groups already decided there stay in the outcome.
    if (doubleClicked) {
        // The double-clicked group opens now, whatever else the dialog saved.
        outcome.replaceLaunchList = true;
        outcome.decideLaunch = true;
        outcome.launchList = QStringList { state.doubleClickedGroup };
    }
    return outcome;
}

// Saving here always writes both the mode and the groups, changed or not. decideLaunch is left
// alone, so ApplyLaunchOutcome does not touch bLaunchQuickGroupsAtStart, though it does replace
// the launch list.
TLaunchCloseOutcome LaunchSettingsCloseQuery(bool saveClicked, TLaunchRadio radio, const QList<TLaunchListRow> &rows)
{
    TLaunchCloseOutcome outcome;
    if (!saveClicked)
        return outcome;
    outcome.replaceLaunchList = true;
    outcome.writeLaunchMode = true;
    outcome.launchMode = LaunchModeForRadio(radio);
    outcome.rewriteGroups = true;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).checked)
            continue;
        outcome.launchList << rows.at(i).name;
        outcome.groups.push_back({ QString::number(i), rows.at(i).name });
    }
    return outcome;
}

// Returns whether anything was put into the ini, for the caller that runs it under the file lock.
bool WriteLaunchOutcome(TMemIniFile &ini, const TLaunchCloseOutcome &outcome)
{
    if (outcome.writeLaunchMode)
        ini.WriteString(kFlagsSection, kLaunchModeKey, outcome.launchMode);
    if (outcome.rewriteGroups) {
        // The old section goes first. Otherwise a group unchecked since the last save would live
        // on under a key that no new entry overwrites.
        ini.EraseSection(kLaunchSection);
        for (const auto &[key, name] : outcome.groups)
            ini.WriteString(kLaunchSection, key, name);
    }
    return outcome.writeLaunchMode || outcome.rewriteGroups;
}

// Carries an outcome into the shared globals and the settings file. Each part has its own flag,
// because an empty launch list is a valid choice and must be told apart from no choice at all.
void ApplyLaunchOutcome(const QString &kvdatDir, const TLaunchCloseOutcome &outcome)
{
    if (outcome.writeLaunchMode)
        sLaunchMode = outcome.launchMode;
    // A double-click alone sets neither flag, so it opens a group without the settings file being
    // touched.
    if (outcome.writeLaunchMode || outcome.rewriteGroups) {
        // A settings file that cannot be written leaves the choice for this session only.
        try {
            ChangeIniFileLocked(SettingsPath(kvdatDir),
                                [&outcome](TMemIniFile &ini) { return WriteLaunchOutcome(ini, outcome); });
        } catch (const std::exception &) { }
    }
    if (outcome.replaceLaunchList)
        slQuickGroupsToLaunch = outcome.launchList;
    // The flag follows the list just stored, so an empty choice also switches off a launch that
    // was planned earlier.
    if (outcome.decideLaunch)
        bLaunchQuickGroupsAtStart = !outcome.launchList.isEmpty();
}

// A missing mode key reads as the launcher mode, the same fallback that RadioForLaunchMode uses
// for an unknown text.
TLaunchSettings ReadLaunchSettings(const QString &kvdatDir)
{
    TLaunchSettings settings;
    const TMemIniFile ini(SettingsPath(kvdatDir));
    settings.groups = ini.ReadSectionValues(kLaunchSection);
    settings.launchMode = ini.ReadString(kFlagsSection, kLaunchModeKey, kShowLauncher);
    return settings;
}

} // namespace SessionLaunch

using namespace SessionLaunch;

// ---------------------------------------------------------------------------------------------
// The launch list.

namespace {

// Shared by the list, its delegate and the session dialog. The name column also carries the check
// and the icon.
enum Column { kColName, kColPages };

// The QuickGroup list colours.
const QColor kSelectedRow(0xC4, 0xE4, 0xFB);
const QColor kSelectedText(0x00, 0x00, 0xC1);
const QColor kCheckedRow(0xFF, 0xFF, 0xAE);
const QColor kPlainRow(0xF4, 0xFA, 0xFF);

// Colours a whole row by the check and the name held in its first column, so both cells of a row
// look alike whichever one is being painted.
class TLaunchRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills the option from the model first; run later, it would overwrite
        // settings made below.
        QStyledItemDelegate::initStyleOption(option, index);
        const QModelIndex nameIndex = index.siblingAtColumn(kColName);
        const bool checked = nameIndex.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        const QString name = nameIndex.data(Qt::DisplayRole).toString();
        option->backgroundBrush = checked ? kCheckedRow : kPlainRow;
        option->palette.setColor(QPalette::Highlight, kSelectedRow);
        option->palette.setColor(QPalette::HighlightedText, kSelectedText);
        // Session groups and the holding tank show in blue, all other names in black.
        const bool special = QGroupFile::IsSessionGroupName(name) ||
            name.compare(QGroupFile::kHoldingTankName, Qt::CaseInsensitive) == 0;
        option->palette.setColor(QPalette::Text, special ? QColor(Qt::blue) : QColor(Qt::black));
        option->textElideMode = Qt::ElideRight;
        if (index.column() == kColPages)
            option->displayAlignment = Qt::AlignCenter;
    }
};

// Works from the window's present size, so the size must be set before the call. On an area of
// 1920 by 1040 at the origin, whose centre is (959, 519), a window of 640 by 540 lands at (639,
// 249). Without a screen the window stays where it is.
void CentreOnScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
}

// Radios with the same parent switch each other off, so the four launch modes must all be given
// the same group box.
QRadioButton *MakeRadio(const QString &caption, QWidget *parent, const QString &objectName, int top, int width)
{
    auto *radio = new QRadioButton(caption, parent);
    radio->setObjectName(objectName);
    radio->setGeometry(12, top, width, 22);
    return radio;
}

void BringToFront(QWidget *window)
{
    // A window left behind another program's window stays there until the program is active.
    if (QApplication::applicationState() != Qt::ApplicationActive)
        return;
    window->raise();
    window->activateWindow();
}

} // namespace

TLaunchListView::TLaunchListView(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("listviewQGroupsToLaunch"));
    setColumnCount(2);
    setHeaderLabels({ QStringLiteral("QuickGroup Name"), QStringLiteral("# Pages") });
    header()->resizeSection(kColName, 270);
    header()->resizeSection(kColPages, 55);
    header()->setSectionsMovable(false);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    // The view does not take ownership of a delegate; passing the list as parent is what gets it
    // deleted.
    setItemDelegate(new TLaunchRowDelegate(this));
}

// Replaces all rows; every item pointer handed out before is dead afterwards. onRecount is not
// called, so the count labels are the caller's to refresh.
void TLaunchListView::SetRows(const QList<TLaunchListRow> &rows, const QList<QIcon> &images)
{
    clear();
    for (const TLaunchListRow &row : rows) {
        auto *item = new QTreeWidgetItem(this);
        item->setText(kColName, row.name);
        item->setText(kColPages, QString::number(row.pages));
        item->setTextAlignment(kColPages, Qt::AlignCenter);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A row shows a check box only once it has a check state, so Unchecked is set explicitly
        // too.
        item->setCheckState(kColName, row.checked ? Qt::Checked : Qt::Unchecked);
        // An index outside the images, such as -1 or any index when the list is empty, leaves the
        // row without an icon.
        if (row.imageIndex >= 0 && row.imageIndex < images.size())
            item->setIcon(kColName, images.at(row.imageIndex));
    }
    if (topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
    viewport()->update();
}

// Reads the rows back from what the list shows, in its order. Only the name, page count and check
// are recovered; icon name and image index keep their defaults.
QList<TLaunchListRow> TLaunchListView::Rows() const
{
    QList<TLaunchListRow> rows;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = topLevelItem(i);
        TLaunchListRow row;
        row.name = item->text(kColName);
        row.pages = item->text(kColPages).toInt();
        row.checked = item->checkState(kColName) == Qt::Checked;
        rows << row;
    }
    return rows;
}

// Checks exactly the named rows and clears the others. It does not call onRecount, so a recount
// has to follow, as in ShowLaunchSettings.
void TLaunchListView::CheckNamed(const QStringList &names)
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = topLevelItem(i);
        item->setCheckState(kColName,
                            names.contains(item->text(kColName), Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
    }
}

// Gives the first row whose whole name matches in any case, or null when there is none. The list
// keeps ownership of the item.
QTreeWidgetItem *TLaunchListView::ItemNamed(const QString &name) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->text(kColName).compare(name, Qt::CaseInsensitive) == 0)
            return topLevelItem(i);
    return nullptr;
}

// Flips the check, so naming a group that is already checked clears it. An unknown name changes
// nothing and returns false.
bool TLaunchListView::ToggleNamed(const QString &name)
{
    QTreeWidgetItem *item = ItemNamed(name);
    if (!item)
        return false;
    item->setCheckState(kColName, item->checkState(kColName) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return true;
}

int TLaunchListView::CheckedCount() const
{
    int count = 0;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->checkState(kColName) == Qt::Checked)
            ++count;
    return count;
}

// Adds up the numbers shown in the page column, so that column must hold plain digits; other text
// would count as 0.
int TLaunchListView::CheckedPages() const
{
    int pages = 0;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->checkState(kColName) == Qt::Checked)
            pages += topLevelItem(i)->text(kColPages).toInt();
    return pages;
}

// The base class handles the key first, so the recount sees the row's final check state.
void TLaunchListView::keyReleaseEvent(QKeyEvent *event)
{
    QTreeWidget::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Space && onRecount)
        onRecount();
}

// A click on a check box takes effect in the base class's release handling, so a recount before
// that call would still see the old state. Clicks elsewhere cause a recount that changes nothing.
void TLaunchListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
    if (onRecount)
        onRecount();
}

// ---------------------------------------------------------------------------------------------
// The session dialog.

namespace {

constexpr int kAbnormalWidth = 470;
constexpr int kAbnormalHeight = 196;
constexpr int kNormalWidth = 640;
constexpr int kNormalHeight = 540;

QLabel *MakeLabel(const QString &text, QWidget *parent, const QRect &geometry, const QString &objectName = {})
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

QLabel *MakeInfoLink(QWidget *parent, const QRect &geometry, const QString &objectName)
{
    // The address is a mere placeholder: the label does not open links itself, and a click only
    // raises linkActivated, which SessionInfoClick answers.
    auto *label = new QLabel(QStringLiteral("<a href=\"#\">previous session info...</a>"), parent);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setGeometry(geometry);
    label->setObjectName(objectName);
    return label;
}

QPushButton *MakeButton(const QString &caption, QWidget *parent, const QRect &geometry, const QString &objectName)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setObjectName(objectName);
    // Keeps Enter from pressing whichever button has the focus; it acts only on a button made the
    // default, as btnYes is.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Sets up only what needs no controls. The list, radios and count labels are made by the derived
// constructors, so the methods here that use them must not be called before those have run.
TSessionDialogBase::TSessionDialogBase(QWidget *parent, const QString &groupCountText, const QString &pageCountText)
    : QDialog(parent)
    , m_groupCountText(groupCountText)
    , m_pageCountText(pageCountText)
{
    // Shown before the main window at start-up: closing it must not end the program as the
    // last window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Twice a second the dialog is brought to the front while the program is active. The timer
    // runs only between showEvent and hideEvent.
    timerBringToFront = new QTimer(this);
    timerBringToFront->setObjectName(QStringLiteral("timerBringToFront"));
    timerBringToFront->setInterval(500);
    connect(timerBringToFront, &QTimer::timeout, this, [this] { BringToFront(this); });
}

void TSessionDialogBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    bOwnDialogShowing = true;
    timerBringToFront->start();
}

void TSessionDialogBase::hideEvent(QHideEvent *event)
{
    timerBringToFront->stop();
    bOwnDialogShowing = false;
    QDialog::hideEvent(event);
}

// Escape and the title bar's close button arrive here. Their result is that of the Normal new
// session button, and differs from both buttons of the abnormal-end question.
void TSessionDialogBase::reject()
{
    done(kSessDlgCancel);
}

// The order is a contract: ShowLaunchSettings uses a TLaunchRadio value as the index, CheckedRadio
// casts the index back, and a scripted answer picks its radio by the same number. Reordering one
// means reordering all.
QList<QRadioButton *> TSessionDialogBase::Radios() const
{
    return { rbLaunchGroups, rbRestorePrevious, rbShowLauncher, rbNormalSession };
}

// Runs the dialog through the modal seam and reports in `scripted` whether the answer came without
// a real showing. withRows adds the group names to the request and lets a scripted answer act on
// the list and radios.
ModalAnswer TSessionDialogBase::RunModal(ModalRequest request, bool withRows, bool &scripted)
{
    request.title = windowTitle();
    if (withRows)
        for (const TLaunchListRow &row : listviewQGroupsToLaunch->Rows())
            request.options << row.name;
    bool shownForReal = false;
    // The callback is the only sign of a real showing; if it has not run, the answer came from a
    // script.
    const ModalAnswer answer =
        ModalSeam::runDialog(*this, request, kSessDlgCancel, [&](ModalAnswer &) { shownForReal = true; });
    scripted = !shownForReal;
    if (scripted && withRows) {
        // Names are toggled, not set: one that the saved settings have already checked ends up
        // unchecked, and unknown names are ignored.
        for (const QString &name : answer.paths)
            listviewQGroupsToLaunch->ToggleNamed(name);
        RecountChecked();
        // setChecked raises no clicked signal, so handlers for a user's click do not run here;
        // TfrmRestoreSess::ShowModal calls its own afterwards.
        if (answer.index >= 0 && answer.index < 4)
            Radios().at(answer.index)->setChecked(true);
    }
    return answer;
}

// Call it between construction and ShowModal. Setting the radio in code is no click, so a mode
// that is merely loaded does not count as changed by the user.
void TSessionDialogBase::ShowLaunchSettings(const TLaunchSettings &settings)
{
    listviewQGroupsToLaunch->CheckNamed(settings.groups);
    RecountChecked();
    Radios().at(int(RadioForLaunchMode(settings.launchMode)))->setChecked(true);
    LaunchModeShown();
}

void TSessionDialogBase::RecountChecked()
{
    lblGroupCount->setText(m_groupCountText + QString::number(listviewQGroupsToLaunch->CheckedCount()));
    lblPageCount->setText(m_pageCountText + QString::number(listviewQGroupsToLaunch->CheckedPages()));
}

// The radio's place in the list is its enum value. With none checked, the launcher mode is the
// answer.
TLaunchRadio TSessionDialogBase::CheckedRadio() const
{
    const QList<QRadioButton *> radios = Radios();
    for (int i = 0; i < radios.size(); ++i)
        if (radios.at(i)->isChecked())
            return TLaunchRadio(i);
    return TLaunchRadio::ShowLauncher;
}

// Both panels are built in either mode, although one stays hidden, because CloseState and the base
// class read the list and radios of the normal panel. Mode 1 shows the question after an abnormal
// end, any other value the launcher.
TfrmRestoreSess::TfrmRestoreSess(int mode, const TSessionDialogData &data, const QList<QIcon> &images, QWidget *parent)
    : TSessionDialogBase(parent, QStringLiteral("Groups checked: "), QStringLiteral("Total pages checked: "))
    , iDialogMode(mode)
    , iSessionPageCount(data.iSessionPageCount)
    , sSessionInfo(data.sSessionInfo)
{
    setObjectName(QStringLiteral("frmRestoreSess"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QApplication::windowIcon());
    BuildAbnormalPanel();
    BuildNormalPanel(data, images);

    // Only the panel of the mode shows, at the top left; the window takes its size.
    QFrame *shown = iDialogMode == 1 ? pnlAbnormal : pnlNormal;
    (iDialogMode == 1 ? pnlNormal : pnlAbnormal)->hide();
    shown->move(0, 0);
    shown->show();
    setFixedSize(shown->size());
    CentreOnScreen(this);
}

void TfrmRestoreSess::BuildAbnormalPanel()
{
    pnlAbnormal = new QFrame(this);
    pnlAbnormal->setObjectName(QStringLiteral("pnlAbnormal"));
    pnlAbnormal->resize(kAbnormalWidth, kAbnormalHeight);
    MakeLabel(QStringLiteral("Your previous browsing session ended abnormally."), pnlAbnormal, QRect(24, 18, 420, 20));
    MakeLabel(QStringLiteral("Would you like to restore your previous session?"), pnlAbnormal, QRect(24, 46, 420, 20));
    MakeLabel(QStringLiteral("(all pages will be loaded in tabs set to the appropriate trust levels)"), pnlAbnormal,
              QRect(24, 70, 430, 20));
    lblSessionInfo = MakeInfoLink(pnlAbnormal, QRect(24, 100, 200, 20), QStringLiteral("lblSessionInfo"));
    connect(lblSessionInfo, &QLabel::linkActivated, this, [this] { SessionInfoClick(); });
    btnYes = MakeButton(QStringLiteral(" &Yes "), pnlAbnormal, QRect(110, 140, 110, 30), QStringLiteral("btnYes"));
    btnYes->setDefault(true);
    btnNormalStartup = MakeButton(QStringLiteral(" &Normal start-up "), pnlAbnormal, QRect(236, 140, 140, 30),
                                  QStringLiteral("btnNormalStartup"));
    // The two answers have separate results, OK to restore and Retry for a normal start, and
    // closing the window gives Cancel, so the caller can tell all three apart.
    connect(btnYes, &QPushButton::clicked, this, [this] { done(kSessDlgOK); });
    connect(btnNormalStartup, &QPushButton::clicked, this, [this] { done(kSessDlgRetry); });
}

// Builds the launcher. Its ways out differ by result: OK restores the previous session, Cancel
// starts a new one, and Yes launches groups, either the checked ones or one double-clicked.
void TfrmRestoreSess::BuildNormalPanel(const TSessionDialogData &data, const QList<QIcon> &images)
{
    pnlNormal = new QFrame(this);
    pnlNormal->setObjectName(QStringLiteral("pnlNormal"));
    pnlNormal->resize(kNormalWidth, kNormalHeight);
    MakeLabel(QStringLiteral("Check any QuickGroups to launch on start-up"), pnlNormal, QRect(16, 12, 345, 20));
    listviewQGroupsToLaunch = new TLaunchListView(pnlNormal);
    listviewQGroupsToLaunch->setGeometry(16, 34, 350, 250);
    // Every row gets its image in the launcher; the question after an abnormal end loads none.
    QList<TLaunchListRow> rows = data.rows;
    if (iDialogMode != 2)
        for (TLaunchListRow &row : rows)
            row.imageIndex = -1;
    listviewQGroupsToLaunch->SetRows(rows, images);
    listviewQGroupsToLaunch->onRecount = [this] { RecountChecked(); };
    connect(listviewQGroupsToLaunch, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { ListDoubleClick(item); });
    lblGroupCount = MakeLabel(QStringLiteral("Groups checked: 0"), pnlNormal, QRect(16, 290, 160, 20),
                              QStringLiteral("lblGroupCount"));
    lblPageCount = MakeLabel(QStringLiteral("Total pages checked: 0"), pnlNormal, QRect(186, 290, 180, 20),
                             QStringLiteral("lblPageCount"));
    cboxSaveQGroupListChanges =
        new QCheckBox(QStringLiteral("Apply changes to this list to future sessions"), pnlNormal);
    cboxSaveQGroupListChanges->setObjectName(QStringLiteral("cboxSaveQGroupListChanges"));
    cboxSaveQGroupListChanges->setGeometry(16, 314, 350, 22);
    MakeLabel(QStringLiteral("or double-click a QuickGroup to launch it now"), pnlNormal, QRect(16, 340, 350, 20));

    btnRestorePrevious = MakeButton(QStringLiteral(" Restore my previous session "), pnlNormal, QRect(384, 34, 240, 30),
                                    QStringLiteral("btnRestorePrevious"));
    lblSessionInfo2 = MakeInfoLink(pnlNormal, QRect(390, 68, 210, 20), QStringLiteral("lblSessionInfo2"));
    btnNormalSession = MakeButton(QStringLiteral(" Normal new session "), pnlNormal, QRect(384, 100, 240, 30),
                                  QStringLiteral("btnNormalSession"));
    btnLaunchChecked = MakeButton(QStringLiteral(" Launch QuickGroups checked below "), pnlNormal,
                                  QRect(384, 142, 240, 30), QStringLiteral("btnLaunchChecked"));
    connect(lblSessionInfo2, &QLabel::linkActivated, this, [this] { SessionInfoClick(); });
    connect(btnRestorePrevious, &QPushButton::clicked, this, [this] { done(kSessDlgOK); });
    // Nothing was autosaved (the first start, or a session closed with no page): there is no
    // previous session to restore, so the launcher does not offer it; its info link says why.
    if (iDialogMode == 2 && iSessionPageCount == 0) {
        btnRestorePrevious->setEnabled(false);
        btnRestorePrevious->setToolTip(QStringLiteral("There were no autosaved pages/tabs in your previous session."));
    }
    connect(btnNormalSession, &QPushButton::clicked, this, [this] { done(kSessDlgCancel); });
    connect(btnLaunchChecked, &QPushButton::clicked, this, [this] {
        // A double-click also ends with kSessDlgYes. This flag is what tells RestoreSessCloseQuery
        // that the checked rows are meant.
        bLaunchCheckedNow = true;
        done(kSessDlgYes);
    });

    gboxFutureLaunch = new QGroupBox(QStringLiteral(" Future session launch settings "), pnlNormal);
    gboxFutureLaunch->setObjectName(QStringLiteral("gboxFutureLaunch"));
    gboxFutureLaunch->setGeometry(16, 370, 608, 130);
    rbLaunchGroups =
        MakeRadio(QStringLiteral(" Always launch checked QuickGroups on start-up  (don't show this dialog)"),
                  gboxFutureLaunch, QStringLiteral("rbLaunchGroups"), 22, 560);
    rbRestorePrevious =
        MakeRadio(QStringLiteral(" Always restore my previous session on start-up  (don't show this dialog)"),
                  gboxFutureLaunch, QStringLiteral("rbRestorePrevious"), 48, 560);
    rbShowLauncher = MakeRadio(QStringLiteral(" Always show this Session Launcher dialog on start-up"),
                               gboxFutureLaunch, QStringLiteral("rbShowLauncher"), 74, 560);
    rbNormalSession = MakeRadio(QStringLiteral(" Always launch a normal new session  (don't show this dialog)"),
                                gboxFutureLaunch, QStringLiteral("rbNormalSession"), 100, 560);
    // One radio is checked from the start, so a mode is chosen even if ShowLaunchSettings is never
    // called.
    rbShowLauncher->setChecked(true);
    for (QRadioButton *radio : Radios())
        connect(radio, &QRadioButton::clicked, this, [this] { RadioButtonClick(); });
    MakeLabel(QStringLiteral(" You can also adjust these settings in Corval User Preferences"), pnlNormal,
              QRect(16, 508, 608, 20));
}

// Clicking the radio that is already checked counts as a change too; the same mode is then written
// again and the launch list replaced.
void TfrmRestoreSess::RadioButtonClick()
{
    bLaunchModeChanged = true;
    HighlightSelectedRadioButton();
}

// All four radios are redone each time, since the one that lost the check must drop its bold blue
// look. Both text roles are set so that the colour shows whichever of them the style paints with.
void TfrmRestoreSess::HighlightSelectedRadioButton()
{
    for (QRadioButton *radio : Radios()) {
        QFont font = radio->font();
        font.setBold(radio->isChecked());
        radio->setFont(font);
        QPalette palette = radio->palette();
        palette.setColor(QPalette::WindowText, radio->isChecked() ? QColor(Qt::blue) : QColor(Qt::black));
        palette.setColor(QPalette::ButtonText, radio->isChecked() ? QColor(Qt::blue) : QColor(Qt::black));
        radio->setPalette(palette);
    }
}

// The timer stops while the message is open; otherwise its next tick would raise this dialog over
// the message. Afterwards it restarts only if it was running, and the shared showing flag returns
// to this dialog's real state.
void TfrmRestoreSess::SessionInfoClick()
{
    const bool running = timerBringToFront->isActive();
    timerBringToFront->stop();
    bOwnWindowOpening = true;
    bOwnDialogShowing = true;
    SimpleCorvalInfoMessage(SessionInfoMessage(sSessionInfo, iSessionPageCount));
    bOwnWindowOpening = false;
    bOwnDialogShowing = isVisible();
    if (running)
        timerBringToFront->start();
}

// The name is kept before the dialog ends, since CloseState passes it on and a name there
// overrides the checked rows.
void TfrmRestoreSess::ListDoubleClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    sDoubleClickedGroup = item->text(kColName);
    done(kSessDlgYes);
}

// Gathers everything the close decision needs into plain data, so RestoreSessCloseQuery can work
// without the window.
TLaunchCloseState TfrmRestoreSess::CloseState() const
{
    TLaunchCloseState state;
    state.mode = iDialogMode;
    state.launchCheckedNow = bLaunchCheckedNow;
    state.launchModeChanged = bLaunchModeChanged;
    state.saveListChanges = cboxSaveQGroupListChanges->isChecked();
    state.radio = CheckedRadio();
    state.rows = listviewQGroupsToLaunch->Rows();
    state.doubleClickedGroup = sDoubleClickedGroup;
    return state;
}

// Meaningful once ShowModal has returned, when the flags and the double-clicked name are final. It
// changes nothing and may be called again.
TLaunchCloseOutcome TfrmRestoreSess::CloseOutcome() const
{
    return RestoreSessCloseQuery(CloseState());
}

// Returns the code that closed the dialog. Rows and radios take part only in mode 2, as the
// abnormal-end question offers just its buttons.
int TfrmRestoreSess::ShowModal()
{
    ModalRequest request;
    request.kind = QStringLiteral("restoreSession");
    request.extra.insert(QStringLiteral("mode"), iDialogMode);
    bool scripted = false;
    const ModalAnswer answer = RunModal(request, iDialogMode == 2, scripted);
    if (!scripted)
        return answer.result;
    // Scripted: the same handlers run without a window.
    if (iDialogMode == 2) {
        // RunModal has already set the radio, but silently; this marks the mode as changed, as a
        // user's click would.
        if (answer.index >= 0 && answer.index < 4)
            RadioButtonClick();
        if (answer.checked)
            cboxSaveQGroupListChanges->setChecked(true);
        // The text stands for a double-clicked group. If no row has that name, the answer's own
        // result decides.
        if (!answer.text.isEmpty())
            if (QTreeWidgetItem *item = listviewQGroupsToLaunch->ItemNamed(answer.text)) {
                ListDoubleClick(item);
                return kSessDlgYes;
            }
        // With no double-click, Yes can only mean the button for the checked groups, whose flag is
        // set here in its place.
        if (answer.result == kSessDlgYes)
            bLaunchCheckedNow = true;
    }
    return answer.result;
}

// ---------------------------------------------------------------------------------------------
// The Launch Settings dialog.

TfrmLaunchSettings::TfrmLaunchSettings(const QList<TLaunchListRow> &rows, const QList<QIcon> &images, QWidget *parent)
    : TSessionDialogBase(parent, QStringLiteral("Groups selected: "), QStringLiteral("Pages selected: "))
{
    setObjectName(QStringLiteral("frmLaunchSettings"));
    setWindowTitle(QStringLiteral("Corvalon Launch Settings"));
    setModal(true);
    setFixedSize(740, 440);
    listviewQGroupsToLaunch = new TLaunchListView(this);
    listviewQGroupsToLaunch->setGeometry(16, 16, 350, 268);
    listviewQGroupsToLaunch->SetRows(rows, images);
    listviewQGroupsToLaunch->onRecount = [this] { RecountChecked(); };
    lblGroupCount =
        MakeLabel(QStringLiteral("Groups selected: 0"), this, QRect(16, 290, 160, 20), QStringLiteral("lblGroupCount"));
    lblPageCount =
        MakeLabel(QStringLiteral("Pages selected: 0"), this, QRect(186, 290, 180, 20), QStringLiteral("lblPageCount"));
    auto *box = new QGroupBox(this);
    box->setGeometry(16, 318, 708, 110);
    rbLaunchGroups = MakeRadio(QStringLiteral(" Always launch checked QuickGroups on start-up (without showing the "
                                              "Session Launcher dialog)"),
                               box, QStringLiteral("rbLaunchGroups"), 6, 690);
    rbRestorePrevious = MakeRadio(QStringLiteral(" Always restore my previous session on start-up (without showing "
                                                 "the Session Launcher dialog)"),
                                  box, QStringLiteral("rbRestorePrevious"), 30, 690);
    rbShowLauncher = MakeRadio(QStringLiteral(" Always show the Session Launcher dialog on start-up"), box,
                               QStringLiteral("rbShowLauncher"), 54, 690);
    rbNormalSession =
        MakeRadio(QStringLiteral(" Don't show the Session Launcher dialog (always launch a normal new session)"), box,
                  QStringLiteral("rbNormalSession"), 78, 690);
    // No click handler is attached to these radios: saving writes whichever is checked, so changes
    // need no tracking.
    rbShowLauncher->setChecked(true);
    btnSave = MakeButton(QStringLiteral(" Save Changes "), this, QRect(384, 16, 240, 30), QStringLiteral("btnSave"));
    btnCancel = MakeButton(QStringLiteral(" Cancel "), this, QRect(384, 58, 240, 30), QStringLiteral("btnCancel"));
    connect(btnSave, &QPushButton::clicked, this, [this] {
        // CloseOutcome goes by this flag and not by the result code, so a save without it would
        // change nothing.
        bSaveClicked = true;
        done(kSessDlgOK);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(kSessDlgCancel); });
    CentreOnScreen(this);
}

// Without a save the outcome is empty, whatever was checked or chosen before the dialog closed.
TLaunchCloseOutcome TfrmLaunchSettings::CloseOutcome() const
{
    return LaunchSettingsCloseQuery(bSaveClicked, CheckedRadio(), listviewQGroupsToLaunch->Rows());
}

int TfrmLaunchSettings::ShowModal()
{
    ModalRequest request;
    request.kind = QStringLiteral("launchSettings");
    bool scripted = false;
    const ModalAnswer answer = RunModal(request, true, scripted);
    if (!scripted)
        return answer.result;
    // Scripted: the same handlers run without a window.
    if (answer.result == kSessDlgOK)
        bSaveClicked = true;
    // Anything but OK is reported as Cancel, so a scripted answer cannot return a code that this
    // dialog's buttons do not have.
    return answer.result == kSessDlgOK ? kSessDlgOK : kSessDlgCancel;
}

// ---------------------------------------------------------------------------------------------
// Showing the dialogs.

QList<TLaunchListRow> LaunchSettingsRows(const QString &kvdatDir)
{
    // Only the rows are used; the session text gathered along with them is dropped. Every row gets
    // the same image, whatever icon its file names.
    QList<TLaunchListRow> rows = ReadSessionDialogData(kvdatDir).rows;
    for (TLaunchListRow &row : rows)
        row.imageIndex = 1;
    return rows;
}

// Runs the dialog for the given mode and returns its result. Opening or restoring pages is left to
// the caller, which finds any groups to launch in the globals set by ApplyLaunchOutcome. Without a
// store the rows simply have no icons.
int RunRestoreSessionDialog(const QString &caption, int mode, const QString &kvdatDir, TQuickGroupStore *store,
                            QWidget *parent)
{
    // The rescue offers the primary window's layers when its session ended abnormally, and the
    // sessions further windows left behind.
    TSessionDialogData data = mode == 1 ? ReadSessionDialogData(kvdatDir, bRescueOwnLayers, lstRescueSessionWindows)
                                        : ReadSessionDialogData(kvdatDir);
    QList<QIcon> images;
    if (mode == 2 && store) {
        // The rows' images as the QuickGroups list has them (header icon, else image 1).
        QHash<QString, int> imageOf;
        // The map is keyed by the exact name, case included; a group the store does not list gets
        // image 1.
        for (const TQGroupRow &row : store->ReadGroupRows(false))
            imageOf.insert(row.name, row.imageIndex);
        for (TLaunchListRow &row : data.rows)
            row.imageIndex = imageOf.value(row.name, 1);
        // The indexes set above point into this list, so both have to come from the same store.
        images = store->ilistUserIconMaster4QGsEtc;
    }
    TfrmRestoreSess form(mode, data, images, parent);
    form.setWindowTitle(caption);
    if (mode == 2)
        form.ShowLaunchSettings(ReadLaunchSettings(kvdatDir));
    const int result = form.ShowModal();
    // Runs after every way of closing, so a changed mode or a ticked save box is kept even when
    // the user picks a normal new session.
    if (mode == 2)
        ApplyLaunchOutcome(kvdatDir, form.CloseOutcome());
    return result;
}

// The outcome can be applied without looking at the result, since it is empty unless the changes
// were saved. With no store the rows have no icons.
int RunLaunchSettingsDialog(const QString &kvdatDir, TQuickGroupStore *store, QWidget *parent)
{
    TfrmLaunchSettings form(LaunchSettingsRows(kvdatDir), store ? store->ilistUserIconMaster4QGsEtc : QList<QIcon>(),
                            parent);
    form.ShowLaunchSettings(ReadLaunchSettings(kvdatDir));
    const int result = form.ShowModal();
    ApplyLaunchOutcome(kvdatDir, form.CloseOutcome());
    return result;
}
