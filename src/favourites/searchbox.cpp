// The search box, its engines and the search shelf: the single entry of every search
// (comboUSearchKeyUp), the search history of the box, the engine slots and their pictures, the
// engine selector, search-all, the box's menu with its three widths, and the visibility of the
// search group.
#include "favouritesmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/clickrelay.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/imgbtn.h"
#include "foundation/inputhelpers.h"
#include "foundation/mastertimerport.h"
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/prefkeys.h"
#include "foundation/prefsfile.h"
#include "foundation/prefstore.h"
#include "foundation/runstate.h"
#include "foundation/startupglobals.h"
#include "foundation/windowupdatelock.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "platform/atomicfile.h"
#include "platform/picturefile.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

using namespace SearchEngines;

namespace {

const QString kHistoryFile = QStringLiteral("searchcrit.dt");
const QString kWebSearchHint =
    QStringLiteral("Web search mode.   Ctrl+E to focus,  Alt+1-9 to search,  Ctrl+F for find text mode");
// The countdown row of the shelf's pictures: engines 1..8, search-all 9.
constexpr int kSearchAllEntry = 9;

QString historyPath()
{
    return sUserKvdatDir + kHistoryFile;
}

// A missing file and an unreadable one both count as an empty history, so a first start needs no
// special case.
QStringList readHistoryLines()
{
    bool exists = false;
    bool ok = false;
    const QByteArray bytes = readWholeFile(historyPath(), &exists, &ok);
    if (!exists || !ok)
        return {};
    return DefinitionLines(bytes);
}

bool writeHistoryLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return writeFileAtomically(historyPath(), bytes);
}

// The file `name` in the install folder's engine folder, else in the user's; empty when neither
// holds it.
QString engineFile(const QString &name)
{
    for (const QString &dir : { sInstallSrchDir, sUserSrchDir })
        if (!dir.isEmpty() && QFile::exists(dir + name))
            return dir + name;
    return {};
}

// An engine icon file (the usual icon format) at 16 x 16; null when it cannot be read.
QImage readEngineIcon(const QString &path)
{
    QImage icon = ReadPictureFile(path, "ico", QSize(16, 16));
    if (icon.isNull())
        return {};
    // The size passed to the reader does not guarantee the size of the result, so anything else is
    // scaled here, without regard to its proportions, to fit the 16 x 16 pictures.
    if (icon.size() != QSize(16, 16))
        icon = icon.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The icon drawn on a plain background (screens of few colours, and the selector's white list).
QImage onBackground(const QImage &icon, const QColor &background)
{
    QImage flat(icon.size(), QImage::Format_ARGB32_Premultiplied);
    flat.fill(background);
    QPainter p(&flat);
    p.drawImage(0, 0, icon);
    return flat;
}

// Gives the slot number 1 to 8 of a shelf picture, or 0 for any other sender, the search-all
// picture included. The null test matters because a missing picture is a null entry in the array
// and would otherwise match a null sender.
int shelfIndexOf(const TFavouritesControls &controls, const QObject *sender)
{
    for (int i = 0; i < 8; ++i)
        if (sender && sender == controls.imageWebSearch[i])
            return i + 1;
    return 0;
}

// Mouse clicks and focus of the search box's line, and the selector list's keys: passed on to
// the module, never swallowed (the line still places its cursor).
class TSearchBoxWatcher : public QObject
{
public:
    // Keeps a reference to the module, which must outlive the watcher; ConnectSearchControls puts
    // the watcher in the module's own searchControlsWatcher.
    explicit TSearchBoxWatcher(TFavouritesModule &module)
        : m(module)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QLineEdit *line = m.Controls.comboUSearch ? m.Controls.comboUSearch->lineEdit() : nullptr;
        if (watched == line) {
            if (event->type() == QEvent::MouseButtonPress &&
                static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                GuardedStep([&] { m.comboUSearchClick(); });
            else if (event->type() == QEvent::FocusIn)
                GuardedStep([&] {
                    m.Navigation->comboUSearchEnter();
                    m.FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
                });
            else if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
                     (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
                      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter)) {
                // Enter runs the box's search once, as the key comes up. Left to them, the line
                // edit and its combo box would each take the press (the box hands it back to the
                // line edit), and the search would run twice: a find would skip a match.
                const auto *key = static_cast<QKeyEvent *>(event);
                // A key held down delivers repeated releases marked as auto-repeat. Skipping them
                // leaves one search, at the moment the key really comes up.
                if (key->type() == QEvent::KeyRelease && !key->isAutoRepeat())
                    GuardedStep([&] { m.comboUSearchKeyUp(m.Controls.comboUSearch, key->key()); });
                return true;
            } else if (event->type() == QEvent::ContextMenu && m.popupSearchOpts) {
                m.popupSearchOpts->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
                // Reporting the event as handled keeps the line edit from opening its standard
                // menu on top of this one.
                return true;
            }
        } else if (watched == m.Controls.GFXSearchSelect && event->type() == QEvent::KeyPress) {
            // Escape closes the selector and leaves the slot as it was. Keys other than Escape and
            // Enter fall through to the list, so the arrows still move the selection.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape) {
                m.SearchSelectPanel()->hide();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                chooseSelected();
                return true;
            }
        }
        return false;
    }

public:
    // The selector's choice installs the engine in the slot whose button opened it.
    void chooseSelected()
    {
        // Hiding the panel does not change the list's current item, so it can still be read
        // afterwards. With an empty list there is none, and the slot stays unchanged.
        m.SearchSelectPanel()->hide();
        QListWidgetItem *item = m.Controls.GFXSearchSelect ? m.Controls.GFXSearchSelect->currentItem() : nullptr;
        // The row shows the file name without its ending, as LoadIconsIntoGFXSearchSelector cut
        // it, so the ending is put back here. iSearchShelfSlotInUse was set by the mouse release
        // that opened the selector.
        if (item)
            m.LoadSearchButtonAndSave(m.iSearchShelfSlotInUse, item->text() + QStringLiteral(".srch"), true);
    }

private:
    TFavouritesModule &m;
};

} // namespace

// --- Running a search.

void TFavouritesModule::comboUSearchKeyUp(QObject *Sender, int key)
{
    // Searches arrive here in three ways: the watcher passes the box when Enter comes up, a shelf
    // picture passes itself, and the page menu passes null after storing its term in
    // PendingLookups. The steps are history, focus, find mode, request, navigation. Other keys,
    // and calls during start-up, do nothing.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || Run.bStartingUp)
        return;
    // Runs before the term is read further down. The update may clear and refill the box, but it
    // puts the typed text back at its end, so the term is still there.
    GuardedStep([&] { LoadOrReinitTheSearchComboAsNeeded(); });
    // A shelf picture, a shortcut or search-all used within the last second keeps the focus
    // where it is; otherwise the page takes it.
    bool anyHeld = false;
    // The countdown entries are numbered like the slots, with 9 for search-all, so the loop starts
    // at 1. A value of 0 still counts as held.
    for (int i = 1; i <= kSearchAllEntry; ++i)
        anyHeld = anyHeld || MasterTimer->Ticks(&TCountdowns::iSearchClickTicks, i) >= 0;
    if (!anyHeld)
        GuardedStep([&] { TabSlots->GoFocusTheCurrentWBIfConditionsPermit(); });
    // In the find modes Enter finds the box's text in the page (the next match, as F3 does).
    if (MasterTimer->state.iUSearchMode == 2) {
        // Find mode leaves before a pending lookup is taken. That is why the page menu and the
        // shelf pictures set iUSearchMode to 1 before they call this method.
        Navigation->btnFindTextClick(nullptr);
        return;
    }
    TRequest request;
    // A pending term takes precedence over the sender, and the text in the box plays no part in
    // that request.
    if (const std::optional<TPendingTake> pending = TakePendingLookup(PendingLookups))
        request = FixedLookupRequest(pending->kind, pending->term);
    else if (Sender) {
        // Enter in the box itself uses the engine in slot 1; a shelf picture uses its own slot. A
        // sender that is neither gives 0 and ends the search.
        const int n = Sender == Controls.comboUSearch ? 1 : shelfIndexOf(Controls, Sender);
        if (n < 1)
            return;
        const QString term = Controls.comboUSearch ? Controls.comboUSearch->currentText() : QString();
        request = EngineRequest(SearchEngineSlots[n], term);
    }
    // Nothing to look up (no pending term, no sender, or an engine slot that never got its
    // definition): no request, so no tab is emptied by a blank address.
    if (request.address.trimmed().isEmpty())
        return;
    // The trust level for the new page is the Tag of the security button at this moment, or 0 when
    // there is no such button.
    const int trust = Controls.btnSetSecurityMode ? Controls.btnSetSecurityMode->Tag() : 0;
    Navigation->NavToURLInCurrentORNextAvailTabifTRUE(true, request.address, trust, false, request.headers, false);
}

bool TFavouritesModule::SearchMayReuseBlankTab() const
{
    // During search-all only slot 1 may take over a blank tab, so that the eight searches do not
    // compete for the same one. The answer depends on imageWebSearchMouseUp setting both fields
    // before each of its searches.
    return !bSearchAllRunning || iSearchShelfSlotInUse == 1;
}

// --- The search history.

void TFavouritesModule::InitializeBuiltInSearchCombo()
{
    // Builds the box afresh: the clear row comes first, then the lines of the history file. The
    // clear row must stay at index 0, because comboBuiltInSearchSelect recognises it by that
    // position.
    QComboBox *box = Controls.comboUSearch;
    if (!box)
        return;
    box->clear();
    box->addItem(QString::fromLatin1(kClearHistoryItem));
    box->addItems(readHistoryLines());
    // Adding the first row to an empty combo box makes that row current, so without this step the
    // clear row would stand selected in the box.
    box->setCurrentIndex(-1);
    sLastSearchBoxText = QString::fromLatin1(kNoLastSearch);
    box->setEditText(QString());
}

void TFavouritesModule::LoadOrReinitTheSearchComboAsNeeded()
{
    QComboBox *box = Controls.comboUSearch;
    if (!box)
        return;
    // Keeps a copy of the text as typed, spaces included, because refilling the box below destroys
    // it. Trimming is used just for the comparison with the clear row.
    const QString typed = box->currentText();
    if (typed.trimmed() == QLatin1String(kClearHistoryItem)) {
        const int answer = MessageDlgCorval(QStringLiteral("Confirm"),
                                            QStringLiteral("\r\r                  Clear search history?"),
                                            kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
        if (answer == kResultYes) {
            // The file goes first, since InitializeBuiltInSearchCombo reads it again and would
            // otherwise bring the old lines back.
            QFile::remove(historyPath());
            InitializeBuiltInSearchCombo();
        } else {
            // Any answer but yes keeps the history. The box is emptied all the same, so that the
            // caption of the clear row is not left behind as a search text.
            box->setCurrentIndex(-1);
            box->setEditText(QString());
            sLastSearchBoxText = QString::fromLatin1(kNoLastSearch);
            GuardedStep([&] { TabSlots->GoFocusTheCurrentWBIfConditionsPermit(); });
        }
        return;
    }
    // The update starts from the lines on disk, not from the rows of the box, whose first row may
    // be the clear command and not a search.
    const THistoryUpdate update = EnterIntoHistory(readHistoryLines(), typed, sLastSearchBoxText);
    // Stored before the early return, so the last text is up to date even when the rows need no
    // change.
    sLastSearchBoxText = update.lastText;
    if (!update.changed)
        return;
    TUpdateLockScope lock(box, TUpdateLockForm::MainWindow);
    // The rows can change without the file needing a write, so the two are decided separately.
    if (update.writeFile)
        writeHistoryLines(update.fileLines);
    box->clear();
    box->addItems(update.items);
    box->setCurrentIndex(update.selected);
    // Must come last: clearing the box and selecting a row both replace the edit text, and the
    // caller reads its search term from there.
    box->setEditText(typed);
    box->repaint();
}

void TFavouritesModule::comboBuiltInSearchSelect(int index)
{
    // Picking the clear row runs the question at once, as the box already shows that row's text.
    // Any other row just fills the box and waits for Enter.
    if (index == 0)
        LoadOrReinitTheSearchComboAsNeeded();
}

void TFavouritesModule::comboUSearchClick()
{
    // A click in the box leaves find mode. The page search is reset before the mode changes to 1;
    // if the mode stayed at 2, the next Enter would look for the text in the page instead of on
    // the web.
    Navigation->ResetRecurringPageTextFindAndOrHighlightStuff();
    MasterTimer->state.iUSearchMode = 1;
    SetControlHint(Controls.comboUSearch, kWebSearchHint);
    MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
    MasterTimer->ShowNotifyPanel(true, 4, 1, QStringLiteral("Web search mode"));
}

// --- The page menu's web search.

void TFavouritesModule::Websearchinnewtab1Click(TEmbeddedWB *source)
{
    // Falls back to the page of the active tab when the caller names none. Both the tab slots and
    // the page may be missing; the text then stays empty and nothing is searched.
    TEmbeddedWB *page =
        source ? source : (TabSlots ? TabSlots->GetWBFromPanelNumFunc(TabSlots->iActivePanelNum) : nullptr);
    // The page's own selection, never the clipboard: what the user copied stays theirs.
    QString text;
    GuardedStep([&] { text = page ? page->SelectedText() : QString(); });
    // Line breaks and runs of spaces become single spaces, so a selection over several lines makes
    // one search term, and a selection of nothing but white space counts as empty.
    text = text.simplified();
    if (text.isEmpty())
        return;
    // The term travels through PendingLookups because the call below has no sender. Mode 1 is set
    // for the same call, which in find mode would return before taking the term.
    PendingLookups[TLookup::Web] = text;
    MasterTimer->state.iUSearchMode = 1;
    // Raised just for the search started below and lowered right after it, so that a later search
    // does not inherit the setting.
    bCtxSearchTabPending = Prf.boolValue(QStringLiteral("BkAftClsCtxSch"));
    // A text of up to 100 characters also appears in the box, and from there enters the search
    // history. A longer one is searched in full but not shown.
    if (text.size() <= 100 && Controls.comboUSearch)
        Controls.comboUSearch->setEditText(text);
    GuardedStep([&] { comboUSearchKeyUp(nullptr, Qt::Key_Return); });
    bCtxSearchTabPending = false;
}

// --- Engines in the shelf.

QString TFavouritesModule::DefaultEngineName(int slot)
{
    // These are the engines used when bopt.ini names none for a slot. They double as file names,
    // to which ".sch" and ".srch" are added, so a changed spelling here needs matching files. Slot
    // 1 reads entry 0; a slot outside 1 to 8 gives an empty name.
    static const char *const names[] = { "Google", "Google Images", "Bing", "Merriam-Webster",
                                         "Wikipedia", "SourceForge", "eBay", "IMDb" };
    return slot >= 1 && slot <= 8 ? QString::fromLatin1(names[slot - 1]) : QString();
}

bool TFavouritesModule::ReadEngineDefinition(int n, const QString &name)
{
    // Two endings differ by one letter: ".sch" holds the definition of an engine's request,
    // ".srch" its icon.
    const QString path = engineFile(name + QStringLiteral(".sch"));
    if (path.isEmpty() || n < 1 || n > 8)
        return false;
    bool ok = false;
    const QByteArray bytes = readWholeFile(path, nullptr, &ok);
    if (!ok)
        return false;
    // The slot is replaced after a successful read and not before, so a failure leaves its
    // previous definition working. Entry 0 of the array is not written here.
    SearchEngineSlots[n] = ParseEngineDefinition(DefinitionLines(bytes));
    return true;
}

// Shows engine `name`'s icon (or the program's own when it has none) and hint on slot n's
// picture; FALSE when the icon file exists but cannot be read.
static bool showEngineOnSlot(const TFavouritesModule &m, int n, const QString &name, const QString &iconFileName)
{
    // The caller must pass a slot from 1 to 8, as the index is not checked here.
    TImage *image = m.Controls.imageWebSearch[n - 1];
    if (!image)
        return false;
    QImage icon;
    const QString path = engineFile(iconFileName);
    if (!path.isEmpty()) {
        // The icon is tested before the picture or the hint is touched, so a FALSE from here
        // leaves the slot looking as it did.
        icon = readEngineIcon(path);
        if (icon.isNull())
            return false;
    } else if (m.TabSlots) {
        icon = m.TabSlots->IconOfList(0);
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen && screen->depth() < 24 && !icon.isNull())
        icon = onBackground(icon, QColor(206, 215, 247));
    image->clearPicture();
    image->setPicture(QPixmap::fromImage(icon));
    SetControlHint(image, QStringLiteral("Search in new tab using ") + name + QStringLiteral("     Alt+") +
                              QString::number(n) + QStringLiteral("  (right-click to customize)"));
    return true;
}

void TFavouritesModule::InitialLoadOfSearchShelfButtons()
{
    // The file is read once for the eight slots. Slot n takes its engine from section "SRCHn", key
    // "Name", the same place LoadSearchButtonAndSave writes to.
    const TMemIniFile ini(sUserKvdatDir + QStringLiteral("bopt.ini"));
    for (int n = 1; n <= 8; ++n)
        GuardedStep([&] {
            const QString name =
                ini.ReadString(QStringLiteral("SRCH%1").arg(n), QStringLiteral("Name"), DefaultEngineName(n));
            // A slot whose icon cannot be shown gets no definition either, and a search through it
            // then ends at the empty address in comboUSearchKeyUp.
            if (showEngineOnSlot(*this, n, name, name + QStringLiteral(".srch")))
                ReadEngineDefinition(n, name);
        });
}

bool TFavouritesModule::LoadSearchButtonAndSave(int slot, const QString &iconFileName, bool bSave)
{
    if (slot < 1 || slot > 8 || !iconFileName.endsWith(QLatin1String(".srch")))
        return false;
    // Takes off the five characters of ".srch", whose presence was checked above; the bare name
    // then finds the definition and is what gets stored.
    const QString name = iconFileName.left(iconFileName.size() - 5);
    if (!showEngineOnSlot(*this, slot, name, iconFileName))
        return false;
    // A missing definition keeps the slot's request parts and stores nothing.
    if (!ReadEngineDefinition(slot, name))
        return false;
    // Without bSave the engine is in use for now, but the choice is not written to bopt.ini. With
    // it, the result tells whether the write succeeded.
    if (!bSave)
        return true;
    return ChangeIniFileLocked(sUserKvdatDir + QStringLiteral("bopt.ini"), [&](TMemIniFile &ini) {
        return ini.WriteString(QStringLiteral("SRCH%1").arg(slot), QStringLiteral("Name"), name);
    });
}

QWidget *TFavouritesModule::SearchSelectPanel()
{
    // Creates the panel on the first call and returns the same one afterwards, so callers need not
    // care who comes first.
    if (!Shared.pnlSearchSelect) {
        auto *panel = new QFrame(&Window.Window());
        panel->setObjectName(QStringLiteral("pnlSearchSelect"));
        panel->setFrameShape(QFrame::Box);
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(1, 1, 1, 1);
        if (Controls.GFXSearchSelect) {
            // The layout makes the panel the list's new parent. The list is then marked as shown
            // inside the hidden panel, so that showing or hiding the panel is enough from here on.
            layout->addWidget(Controls.GFXSearchSelect);
            Controls.GFXSearchSelect->show();
        }
        panel->resize(180, 220);
        panel->hide();
        Shared.pnlSearchSelect = panel;
    }
    return Shared.pnlSearchSelect;
}

void TFavouritesModule::LoadIconsIntoGFXSearchSelector()
{
    QListWidget *list = Controls.GFXSearchSelect;
    if (!list)
        return;
    list->clear();
    // Override cursors form a stack, so this call needs its one restore below. Leaving the method
    // from inside the loop would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The install folder's engines; the user's own only when the install folder has none.
    for (const QString &dir : { sInstallSrchDir, sUserSrchDir }) {
        if (dir.isEmpty())
            continue;
        const QStringList files = QDir(dir).entryList({ QStringLiteral("*.srch") }, QDir::Files);
        for (const QString &file : files) {
            const QImage icon = readEngineIcon(dir + file);
            if (icon.isNull())
                continue;
            // The row's text is the engine's name, and chooseSelected builds the icon file name
            // from it again.
            list->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(onBackground(icon, Qt::white))),
                                              file.left(file.size() - 5).trimmed()));
        }
        // What counts is whether the folder has icon files, not whether they could be read: a
        // folder with unreadable icons still ends the search.
        if (!files.isEmpty())
            break;
    }
    QApplication::restoreOverrideCursor();
}

// --- The shelf's pictures.

void TFavouritesModule::imageWebSearchMouseDown(QObject *Sender, Qt::MouseButton button)
{
    // First half of a click on the shelf: it starts the countdown that imageWebSearchMouseUp
    // checks and moves the picture down. The search itself waits for the release.
    if (Run.bStartingUp || Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    auto *image = qobject_cast<QWidget *>(Sender);
    if (!image)
        return;
    if (Sender == Controls.imageSearchAll) {
        if (button != Qt::LeftButton)
            return;
        MasterTimer->Arm(&TCountdowns::iSearchClickTicks, kSearchAllEntry, 100);
    } else {
        const int n = shelfIndexOf(Controls, Sender);
        // The middle button leaves before the countdown and the move; the release ignores it as
        // well, so the picture stays in place.
        if (n < 1 || button == Qt::MiddleButton)
            return;
        // The selector stays: the release closes it when it is open.
        GuardedStep([&] { FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(SearchSelectPanel(), true); });
        MasterTimer->Arm(&TCountdowns::iSearchClickTicks, n, 100);
    }
    // Pressed: one pixel down until the release.
    image->move(image->x(), image->y() + 1);
    // The property records that the picture was moved, so the release moves it back once and does
    // not shift a picture that was not pressed.
    image->setProperty("searchPressed", true);
    if (Sender == Controls.imageSearchAll)
        GuardedStep([&] { FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true); });
}

void TFavouritesModule::imageWebSearchMouseUp(QObject *Sender, Qt::MouseButton button, const QPoint &at)
{
    if (Run.bStartingUp || Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown ||
        button == Qt::MiddleButton)
        return;
    auto *image = qobject_cast<QWidget *>(Sender);
    if (!image)
        return;
    // Undoes the press before time and position are checked, so a release that comes too late or
    // beside the picture still brings it back to its place.
    if (image->property("searchPressed").toBool()) {
        image->move(image->x(), image->y() - 1);
        image->setProperty("searchPressed", false);
    }
    const bool searchAll = Sender == Controls.imageSearchAll;
    const int n = searchAll ? kSearchAllEntry : shelfIndexOf(Controls, Sender);
    if (n < 1)
        return;
    // Noted for the right button too: chooseSelected later installs the chosen engine in this
    // slot.
    if (!searchAll)
        iSearchShelfSlotInUse = n;
    // Only a release within a second of the press, on the picture or just beside it, counts.
    if (MasterTimer->Ticks(&TCountdowns::iSearchClickTicks, n) < (searchAll ? 0 : 1) ||
        XorYOutOfButtonBoundsFunc(at.x(), at.y(), image))
        return;
    if (searchAll) {
        // Nothing typed: eight empty searches would only fill eight tabs with engine pages.
        if (!Controls.comboUSearch || Controls.comboUSearch->currentText().trimmed().isEmpty())
            return;
        for (int slot = 1; slot <= 8; ++slot) {
            // Slot, flag and mode are set anew in each pass, since events handled at the end of
            // the previous pass may have changed them. The armed countdown tells comboUSearchKeyUp
            // to leave the focus alone.
            iSearchShelfSlotInUse = slot;
            MasterTimer->Arm(&TCountdowns::iSearchClickTicks, slot, 100);
            bSearchAllRunning = true;
            MasterTimer->state.iUSearchMode = 1;
            GuardedStep([&] { comboUSearchKeyUp(Controls.imageWebSearch[slot - 1], Qt::Key_Return); });
            // Lowered before the waiting events run, so that a search started by one of them is
            // not treated as part of search-all.
            bSearchAllRunning = false;
            QCoreApplication::processEvents();
        }
        return;
    }
    MasterTimer->state.iUSearchMode = 1;
    SetControlHint(Controls.comboUSearch, kWebSearchHint);
    MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
    MasterTimer->ShowNotifyPanel(true, 4, 1, QStringLiteral("Web search mode"));
    // The selector is kept open while the other panels close; its visibility decides below whether
    // the right button opens or closes it.
    QWidget *panel = SearchSelectPanel();
    GuardedStep([&] { FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(panel, true); });
    if (button == Qt::LeftButton) {
        // The picture goes along as the sender, and its place in the shelf selects the engine.
        comboUSearchKeyUp(Sender, Qt::Key_Return);
        return;
    }
    // The right button opens the engine selector below the button, or closes it.
    if (panel->isVisible()) {
        panel->hide();
        Window.Window().update();
        return;
    }
    // The icon files are read when the selector is first opened, which keeps that work out of
    // start-up; later openings reuse the rows.
    if (!bSearchSelectorLoaded) {
        LoadIconsIntoGFXSearchSelector();
        bSearchSelectorLoaded = true;
    }
    // Finds the lower left corner of the picture in window coordinates. The panel is a child of
    // the same window, so the point can be used for its move directly.
    const QPoint below = image->mapTo(&Window.Window(), QPoint(0, image->height()));
    panel->move(below.x() - 3, below.y());
    MasterTimer->Arm(&TCountdowns::iSearchSelectTicksLeft, 150);
    panel->show();
    // Brings the panel in front of its sibling widgets, which could otherwise cover it.
    panel->raise();
    // The list needs the focus so that Enter and Escape reach the watcher.
    if (Controls.GFXSearchSelect)
        Controls.GFXSearchSelect->setFocus(Qt::PopupFocusReason);
}

// --- The box's width and the group's visibility.

int TFavouritesModule::SearchBoxWidth() const
{
    const int w = Prf.intValue(QStringLiteral("SrBoSzeWdt"));
    // A stored value other than the three widths, such as 200, is read as 123, so the layout gets
    // no odd size.
    return w == 123 || w == 221 || w == 343 ? w : 123;
}

void TFavouritesModule::SearchBoxSizeFromPopMenuClick(int width)
{
    // Here an unknown width becomes the medium 221, unlike in SearchBoxWidth, where it becomes
    // 123.
    const int w = width == 343 || width == 123 ? width : 221;
    if (w == SearchBoxWidth())
        return;
    // Set before the layout runs, so that SearchBoxWidth already returns the new width during it.
    // The inner block ends the update lock before the value goes to PrefStore.
    Prf.set(QStringLiteral("SrBoSzeWdt"), w);
    {
        TUpdateLockScope lock(Controls.pnlControls, TUpdateLockForm::MainWindow);
        GuardedStep([&] { Layout->AdjustNavAndRightOfNavButtonPlacements(); });
    }
    PrefStore.Write(prf::SrBoSzeWdt, w);
}

void TFavouritesModule::ShowUSearchComboAndWebSearchButtons()
{
    const int mode = Shared.iControlPanelMode;
    // In mode 1 a window narrower than 778 pixels gets nothing shown. The method does not hide
    // controls, so whatever was visible stays visible.
    if (mode == 1 && Window.Window().width() < 778)
        return;
    auto show = [](QWidget *w) {
        if (w)
            w->show();
    };
    for (QWidget *w :
         { static_cast<QWidget *>(Controls.imageUSearchBack), static_cast<QWidget *>(Controls.imageUSearchBackMiddle),
           static_cast<QWidget *>(Controls.imageUSearchBackRight), static_cast<QWidget *>(Controls.comboUSearch) })
        show(w);
    for (int i = 0; i < 4; ++i)
        show(Controls.imageWebSearch[i]);
    // Slots 5 to 8 and search-all need more room than the first four. They appear in mode 3, or
    // when the middle part of the background is at least 310 pixels wide.
    if (mode == 3 || (Controls.imageUSearchBackMiddle && Controls.imageUSearchBackMiddle->width() >= 310)) {
        for (int i = 4; i < 8; ++i)
            show(Controls.imageWebSearch[i]);
        show(Controls.imageSearchAll);
    }
    show(Controls.btnFindAndHighlightText);
    show(Controls.btnFindText);
    if (mode == 3)
        show(Controls.btnHideSearchShelf);
}

// --- Wiring.

void TFavouritesModule::ConnectSearchControls()
{
    // Runs once, after Controls has been filled: a second call would connect the handlers again
    // and one click would count twice. The watcher is made first because both the box and the
    // selector list install it as their event filter.
    auto *watcher = new TSearchBoxWatcher(*this);
    searchControlsWatcher.reset(watcher);
    if (QComboBox *box = Controls.comboUSearch) {
        // Left to itself, the combo box would add the typed text as a row on Enter. Its rows come
        // from the search history alone, through the two methods that fill it.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMaxVisibleItems(20);
        if (QLineEdit *line = box->lineEdit())
            line->installEventFilter(watcher);
        // This signal follows a choice by the user and not a change of index in code, so refilling
        // the box does not set off the clear question.
        QObject::connect(box, &QComboBox::activated, &Window.Window(),
                         [this](int index) { comboBuiltInSearchSelect(index); });
        SetControlHint(box, QStringLiteral("Enter text to search the web or find in current page  (right-click for "
                                           "options)"));
    }
    // The box's menu: the edit commands and the three widths.
    popupSearchOpts = new QMenu(&Window.Window());
    popupSearchOpts->setObjectName(QStringLiteral("popupSearchOpts"));
    QAction *cut = popupSearchOpts->addAction(QStringLiteral("Cut"));
    QAction *copy = popupSearchOpts->addAction(QStringLiteral("Copy"));
    QAction *paste = popupSearchOpts->addAction(QStringLiteral("Paste"));
    QAction *selectAll = popupSearchOpts->addAction(QStringLiteral("Select All"));
    popupSearchOpts->addSeparator();
    struct Size
    {
        const char *name, *caption;
        int width;
    };
    const Size sizes[] = { { "LargeSearchBox1", "Large Search Box", 343 },
                           { "MediumSearchBox1", "Medium Search Box", 221 },
                           { "SmallerSearchBox1", "Small Search Box", 123 } };
    QList<QAction *> sizeItems;
    for (const Size &s : sizes) {
        QAction *item = popupSearchOpts->addAction(QString::fromLatin1(s.caption));
        item->setObjectName(QString::fromLatin1(s.name));
        item->setCheckable(true);
        // Copied into a local so that the handler holds the number itself; a reference to the
        // array entry would be dead by the time the item is clicked.
        const int width = s.width;
        QObject::connect(item, &QAction::triggered, &Window.Window(),
                         [this, width] { SearchBoxSizeFromPopMenuClick(width); });
        sizeItems << item;
    }
    // The states are worked out anew at each opening, as selection, clipboard and control panel
    // mode change in between.
    QObject::connect(popupSearchOpts, &QMenu::aboutToShow, &Window.Window(),
                     [this, cut, copy, paste, selectAll, sizeItems] {
                         QLineEdit *line = Controls.comboUSearch ? Controls.comboUSearch->lineEdit() : nullptr;
                         const bool selection = line && line->hasSelectedText();
                         cut->setEnabled(selection);
                         copy->setEnabled(selection);
                         const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
                         paste->setEnabled(clip && clip->hasText() && !clip->text().isEmpty());
                         // Off when the whole text is already selected, and also for an empty
                         // line, where both texts are empty and therefore equal.
                         selectAll->setEnabled(line && line->selectedText() != line->text());
                         // Must keep the order of the sizes array, because the items are matched
                         // by position.
                         const int widths[] = { 343, 221, 123 };
                         const bool sizable = Shared.iControlPanelMode == 2 || Shared.iControlPanelMode == 3;
                         for (int i = 0; i < 3; ++i) {
                             // A click flips the tick of a checkable item by itself, even on the
                             // width already in use. Setting the three ticks here brings them back
                             // in line with the stored width.
                             sizeItems[i]->setChecked(SearchBoxWidth() == widths[i]);
                             sizeItems[i]->setEnabled(sizable);
                         }
                     });
    // The handlers look the line edit up when they run, so none of them holds a pointer to it, and
    // a missing box makes them do nothing.
    auto line = [this] { return Controls.comboUSearch ? Controls.comboUSearch->lineEdit() : nullptr; };
    QObject::connect(cut, &QAction::triggered, &Window.Window(), [line] {
        if (QLineEdit *l = line())
            l->cut();
    });
    QObject::connect(copy, &QAction::triggered, &Window.Window(), [line] {
        if (QLineEdit *l = line())
            l->copy();
    });
    QObject::connect(paste, &QAction::triggered, &Window.Window(), [line] {
        // Spaces and line breaks around the copied text are dropped, and inserting replaces
        // whatever is selected in the line.
        if (QLineEdit *l = line())
            l->insert(QGuiApplication::clipboard()->text().trimmed());
    });
    QObject::connect(selectAll, &QAction::triggered, &Window.Window(), [line] {
        if (QLineEdit *l = line())
            l->selectAll();
    });

    // The shelf's pictures: press, and release with its point.
    QList<TImage *> pictures(std::begin(Controls.imageWebSearch), std::end(Controls.imageWebSearch));
    // Search-all joins the eight engine pictures, as the same pair of handlers serves it and tells
    // it apart by the sender. Pictures that do not exist are skipped.
    pictures << Controls.imageSearchAll;
    for (TImage *picture : pictures) {
        if (!picture)
            continue;
        TClickRelay::OnMouseDown(picture, [this, picture](Qt::MouseButton button) {
            imageWebSearchMouseDown(picture, button);
        });
        TClickRelay::OnMouseUpAt(picture, [this, picture](Qt::MouseButton button, const QPoint &at) {
            imageWebSearchMouseUp(picture, button, at);
        });
    }
    SetControlHint(Controls.imageSearchAll, QStringLiteral("Peform all searches at once (each in a new tab)"));

    // The selector: a left click or Enter installs the engine, the mouse selects what it is over.
    SearchSelectPanel();
    if (QListWidget *list = Controls.GFXSearchSelect) {
        list->installEventFilter(watcher);
        // Without mouse tracking the list would report the row under the mouse only while a button
        // is held, and the selection would not follow the pointer.
        list->setMouseTracking(true);
        QObject::connect(list, &QListWidget::itemEntered, list, [list](QListWidgetItem *item) {
            list->setCurrentItem(item);
        });
        // The watcher is the context of this connection, so the connection ends with it and the
        // handler cannot run on a deleted object.
        QObject::connect(list, &QListWidget::itemClicked, watcher, [watcher] { watcher->chooseSelected(); });
    }
}
