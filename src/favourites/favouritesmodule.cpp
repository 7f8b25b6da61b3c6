#include "favouritesmodule.h"

#include "addrbarshortcutsform.h"
#include "addressbar.h"
#include "historydropdown.h"
#include "historylists.h"

#include "foundation/basiccontrols.h"
#include "foundation/controlhost.h"
#include "foundation/countdown.h"
#include "foundation/guardedstep.h"
#include "foundation/imgbtn.h"
#include "foundation/prefsfile.h"
#include "foundation/prefstore.h"
#include "foundation/runstate.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "pictures/picturesport.h"
#include "platform/atomicfile.h"
#include "slots/siteicons.h"
#include "slots/tabslotsport.h"

#include <QAbstractButton>
#include <QDir>
#include <QIcon>
#include <QImage>

#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <limits>

TFavouritesModule::TFavouritesModule(TWindowHost &window, TRunState &run, TSlotTable &slotTable, TPrefsSnapshot &prf,
                                     TPrefStore &prefStore, TFavouritesWindowValues shared,
                                     TPeer<TMasterTimerPort> masterTimer, TPeer<TTabSlotsPort> tabSlots,
                                     TPeer<TNavigationPort> navigation, TPeer<TGroupsPort> groups,
                                     TPeer<TProtectionPort> protection, TPeer<TPicturesPort> pictures,
                                     TPeer<TLayoutPort> layout, TPeer<TFloatingPanelsPort> floatingPanels)
    : Window(window)
    , Run(run)
    , Slots(slotTable)
    , Prf(prf)
    , PrefStore(prefStore)
    , Shared(shared)
    , MasterTimer(masterTimer)
    , TabSlots(tabSlots)
    , Navigation(navigation)
    , Groups(groups)
    , Protection(protection)
    , Pictures(pictures)
    , Layout(layout)
    , FloatingPanels(floatingPanels)
    , History(std::make_unique<THistoryDropDown>(*this))
{ }

TFavouritesModule::~TFavouritesModule()
{
    // Lines still waiting for their list box are no list's items yet.
    for (const THistoryFill &fill : std::as_const(HistoryFills))
        qDeleteAll(fill.recorded);
}

void TFavouritesModule::BindHistoryDropDown()
{
    History->Bind();
}

bool TFavouritesModule::LoadHistoryList(QListWidget *list, const QString &fileName)
{
    if (!list)
        return false;
    list->clear();
    bool exists = false;
    bool ok = false;
    const QByteArray bytes = readWholeFile(fileName, &exists, &ok);
    if (!exists || !ok)
        return false;
    list->addItems(HistoryLists::ParseListFile(bytes));
    return true;
}

void TFavouritesModule::LoadHistoryListsFromFiles(const QString &kvdatDir)
{
    HistoryLoad.Start(
        &Window.Window(), [kvdatDir] { return HistoryLists::ReadListFiles(kvdatDir); },
        [this](HistoryLists::LoadedLists &&lists) {
            const struct
            {
                QListWidget *list;
                const std::optional<QStringList> &lines;
                int kind;
            } read[] = { { Controls.GFXListBoxVisited, lists.visited, HistoryLists::Visited },
                         { Controls.GFXListBoxTyped, lists.typed, HistoryLists::Typed },
                         { Controls.GFXListBoxChrono, lists.chrono, HistoryLists::Chrono } };
            for (const auto &r : read)
                if (r.lines)
                    GuardedStep([&] { FillLoadedHistoryList(r.list, *r.lines, r.kind); });
            // A drop-down open now shows its list whole at once, rather than growing under the
            // user's eyes and keys.
            if (URLSearchPanelShown())
                FinishHistoryListFill();
        });
    // The upper-cased copies autocomplete reads are made a while after start-up, when the
    // program is idle, rather than on the first keystroke in the address bar.
    for (QListWidget *list : { Controls.GFXListBoxVisited, Controls.GFXListBoxTyped, Controls.GFXListBoxChrono })
        if (list)
            QTimer::singleShot(3000, list, [list] { AddressBar::AutocompleteTexts(list); });
}

void TFavouritesModule::HoldHistoryListsLoad(const QString &kvdatDir)
{
    sHeldHistoryKvdatDir = kvdatDir;
}

void TFavouritesModule::StartHeldHistoryListsLoad()
{
    if (!sHeldHistoryKvdatDir)
        return;
    const QString kvdatDir = *sHeldHistoryKvdatDir;
    sHeldHistoryKvdatDir.reset();
    LoadHistoryListsFromFiles(kvdatDir);
}

void TFavouritesModule::WaitForHistoryLists()
{
    StartHeldHistoryListsLoad();
    HistoryLoad.Wait();
    FinishHistoryListFill();
}

TFavouritesModule::THistoryFill *TFavouritesModule::PendingHistoryFill(QListWidget *list)
{
    for (THistoryFill &fill : HistoryFills)
        if (list && fill.list == list)
            return &fill;
    return nullptr;
}

void TFavouritesModule::FillLoadedHistoryList(QListWidget *list, QStringList lines, int kind)
{
    if (!list)
        return;
    // A list filled again (a later load) first takes in whatever the earlier fill still had.
    if (PendingHistoryFill(list))
        FinishHistoryListFill();
    // The lines recorded since the start come out now (from the end, which moves nothing).
    THistoryFill fill;
    fill.list = list;
    fill.lines = std::move(lines);
    fill.kind = kind;
    fill.recorded.reserve(list->count());
    while (list->count() > 0)
        fill.recorded.prepend(list->takeItem(list->count() - 1));
    // The upper-cased copy the address bar's keys read is begun now, while the list box is
    // empty: it then follows each slice as it goes in, instead of copying the whole list at once
    // later.
    AddressBar::AutocompleteTexts(list);
    // The first list takes its first slice now; a list queued behind another waits for the
    // passes already due, so the lists read together take one slice between them here.
    const bool first = HistoryFills.isEmpty();
    HistoryFills.append(std::move(fill));
    if (first)
        fillHistorySlice(kHistoryFillSlice);
}

void TFavouritesModule::fillHistorySlice(int slice)
{
    qsizetype room = std::max(1, slice);
    while (!HistoryFills.isEmpty() && room > 0) {
        THistoryFill &f = HistoryFills.first();
        if (!f.list) {
            qDeleteAll(f.recorded);
            HistoryFills.removeFirst();
            continue;
        }
        const qsizetype count = std::min(room, f.lines.size() - f.next);
        if (count > 0) {
            f.list->addItems(f.next == 0 && count == f.lines.size() ? f.lines : f.lines.mid(f.next, count));
            f.next += count;
            room -= count;
        }
        if (f.next < f.lines.size())
            break;
        // The whole file is in: the lines recorded before and during the fill join it.
        THistoryFill done = HistoryFills.takeFirst();
        GuardedStep([&] { JoinRecordedHistoryLines(done.list, done.lines, done.kind, done.recorded); });
    }
    if (HistoryFills.isEmpty() || bHistoryFillPassDue)
        return;
    if (!HistoryFillPass)
        HistoryFillPass = std::make_unique<QObject>();
    bHistoryFillPassDue = true;
    QTimer::singleShot(0, HistoryFillPass.get(), [this] {
        bHistoryFillPassDue = false;
        fillHistorySlice(kHistoryFillSlice);
    });
}

bool TFavouritesModule::FinishHistoryListFill()
{
    if (HistoryFills.isEmpty())
        return false;
    while (!HistoryFills.isEmpty())
        fillHistorySlice(std::numeric_limits<int>::max());
    return true;
}

void TFavouritesModule::TakeLoadedHistoryList(QListWidget *list, const QStringList &lines, int kind)
{
    if (!list)
        return;
    // The lines recorded since the start come out (from the end, which moves nothing) and go
    // back once the file's lines are in, all added at once.
    QList<QListWidgetItem *> recorded;
    recorded.reserve(list->count());
    while (list->count() > 0)
        recorded.prepend(list->takeItem(list->count() - 1));
    list->addItems(lines);
    JoinRecordedHistoryLines(list, lines, kind, recorded);
}

void TFavouritesModule::JoinRecordedHistoryLines(QListWidget *list, const QStringList &lines, int kind,
                                                 const QList<QListWidgetItem *> &recorded)
{
    if (!list) {
        qDeleteAll(recorded);
        return;
    }
    if (kind == HistoryLists::Chrono) {
        for (qsizetype i = recorded.size() - 1; i >= 0; --i)
            list->insertItem(0, recorded.at(i));
        return;
    }
    // A page the file already lists keeps its line and date and takes the recorded picture.
    QList<QListWidgetItem *> added;
    for (QListWidgetItem *item : std::as_const(recorded)) {
        const QString address = HistoryLists::LineAddress(item->text(), kind);
        const auto listed = std::find_if(lines.cbegin(), lines.cend(),
                                         [&](const QString &line) { return SiteIcons::EntryMatches(line, address); });
        if (listed == lines.cend()) {
            added << item;
            continue;
        }
        QListWidgetItem *line = list->item(int(listed - lines.cbegin()));
        line->setData(HistoryLists::kPictureIndexRole, item->data(HistoryLists::kPictureIndexRole));
        line->setIcon(item->icon());
        delete item;
    }
    for (QListWidgetItem *item : std::as_const(added))
        AddHistoryLineSorted(list, item);
}

void TFavouritesModule::RemoveExpiredHistoryLines(QListWidget *list, int maxDays, bool bracketDate)
{
    if (!list)
        return;
    WaitForHistoryLists();
    GuardedStep([&] { TrimExpiredHistoryLines(list, maxDays, bracketDate, QDateTime::currentDateTime()); });
}

void TFavouritesModule::TrimExpiredHistoryLines(QListWidget *list, int maxDays, bool bracketDate, const QDateTime &now)
{
    if (!list)
        return;
    while (list->count() > 0 && list->item(list->count() - 1)->text().trimmed().isEmpty())
        delete list->takeItem(list->count() - 1);
    // The whole list is walked: a line that repeats the last one is no reason to stop early.
    const auto expired = [&](const QListWidgetItem *item) {
        return HistoryLists::EntryExpired(item->text(), bracketDate, maxDays, now);
    };
    int first = 0;
    while (first < list->count() && !expired(list->item(first)))
        ++first;
    if (first == list->count())
        return;
    // The lines from the first expired one on are taken out from the end (no shifting) and the
    // kept ones go back in their order, as the same items, so they keep their pictures.
    QList<QListWidgetItem *> tail;
    tail.reserve(list->count() - first);
    while (list->count() > first)
        tail << list->takeItem(list->count() - 1);
    for (auto it = tail.crbegin(); it != tail.crend(); ++it) {
        if (expired(*it))
            delete *it;
        else
            list->addItem(*it);
    }
}

void TFavouritesModule::SaveHistoryListsToFiles(int which)
{
    if (!bIsPrimaryInstance || sUserKvdatDir.isEmpty() || !QDir().mkpath(sUserKvdatDir))
        return;
    WaitForHistoryLists();
    const struct
    {
        int kind;
        QListWidget *list;
        const char *file;
    } lists[] = {
        { HistoryLists::Visited, Controls.GFXListBoxVisited, "listhistvis.dt" },
        { HistoryLists::Typed, Controls.GFXListBoxTyped, "listhisttyp.dt" },
        { HistoryLists::Chrono, Controls.GFXListBoxChrono, "listhistchr.dt" },
    };
    for (const auto &l : lists) {
        if (!l.list || (which != 5 && which != l.kind))
            continue;
        GuardedStep([&] {
            QStringList lines;
            lines.reserve(l.list->count());
            for (int i = 0; i < l.list->count(); ++i)
                lines << l.list->item(i)->text();
            HistoryLists::SaveList(lines, QDir(sUserKvdatDir).filePath(QLatin1String(l.file)));
        });
    }
}

void TFavouritesModule::RecordPageInHistoryLists(TTabPanel *tab, const QString &url, const QString &title, bool pdf,
                                                 bool picture, int iconIndex)
{
    GuardedStep([&] {
        const QString shown = HistoryLists::AddressPart(url);
        const QString part = SiteIcons::TitlePart(title, pdf, picture);
        const QDateTime now = QDateTime::currentDateTime();
        const QIcon icon = TabSlots ? QIcon(QPixmap::fromImage(TabSlots->IconOfList(iconIndex))) : QIcon();
        auto lineWithPicture = [&](const QString &text) {
            auto *item = new QListWidgetItem(text);
            item->setData(HistoryLists::kPictureIndexRole, iconIndex);
            item->setIcon(icon);
            return item;
        };
        auto givePicture = [&](QListWidgetItem *item) {
            item->setData(HistoryLists::kPictureIndexRole, iconIndex);
            item->setIcon(icon);
        };
        // A line of the address already there only takes the new picture; its date stays. While
        // a list is being filled, the lines it held before (which join the file's with its last
        // slice, and give their pictures to the file's lines of their addresses) come first, then
        // the file's lines, in the list box or still to come.
        auto takePictureIfListed = [&](QListWidget *list) {
            THistoryFill *fill = PendingHistoryFill(list);
            if (fill)
                for (QListWidgetItem *item : std::as_const(fill->recorded))
                    if (SiteIcons::EntryMatches(item->text(), shown)) {
                        givePicture(item);
                        return true;
                    }
            for (int i = 0; i < list->count(); ++i)
                if (SiteIcons::EntryMatches(list->item(i)->text(), shown)) {
                    givePicture(list->item(i));
                    return true;
                }
            if (fill)
                for (qsizetype i = fill->next; i < fill->lines.size(); ++i)
                    if (SiteIcons::EntryMatches(fill->lines.at(i), shown)) {
                        // The file's line takes this line's picture when it joins.
                        fill->recorded << lineWithPicture(SiteIcons::TypedOrVisitedEntry(shown, part, now));
                        return true;
                    }
            return false;
        };
        auto addSorted = [&](QListWidget *list, QListWidgetItem *item) {
            if (THistoryFill *fill = PendingHistoryFill(list))
                fill->recorded << item;
            else
                AddHistoryLineSorted(list, item);
        };
        if (QListWidget *typed = Controls.GFXListBoxTyped)
            if (!takePictureIfListed(typed) && tab && tab->Tab().bAddressTyped)
                addSorted(typed, lineWithPicture(SiteIcons::TypedOrVisitedEntry(shown, part, now)));
        if (QListWidget *visited = Controls.GFXListBoxVisited)
            if (!takePictureIfListed(visited))
                addSorted(visited, lineWithPicture(SiteIcons::TypedOrVisitedEntry(shown, part, now)));
        if (QListWidget *chrono = Controls.GFXListBoxChrono) {
            QListWidgetItem *line = lineWithPicture(SiteIcons::ChronoEntry(shown, part, now));
            if (THistoryFill *fill = PendingHistoryFill(chrono))
                fill->recorded.prepend(line);
            else
                chrono->insertItem(0, line);
        }
    });
    if (tab)
        tab->Tab().bAddressTyped = false;
}

void TFavouritesModule::SortHistoryList(QListWidget *list)
{
    if (!list || list->count() < 2)
        return;
    // Usually the list is in order already (it is sorted as it is read and kept so): nothing
    // moves then.
    bool sorted = true;
    for (int i = 1; i < list->count() && sorted; ++i)
        sorted = !HistoryLists::LineSortsBefore(list->item(i)->text(), list->item(i - 1)->text());
    if (sorted)
        return;
    // The items come out from the end, which moves none of the others.
    QList<QListWidgetItem *> items;
    items.reserve(list->count());
    while (list->count() > 0)
        items.prepend(list->takeItem(list->count() - 1));
    std::stable_sort(items.begin(), items.end(), [](const QListWidgetItem *a, const QListWidgetItem *b) {
        return HistoryLists::LineSortsBefore(a->text(), b->text());
    });
    for (QListWidgetItem *item : items)
        list->addItem(item);
}

void TFavouritesModule::AddHistoryLineSorted(QListWidget *list, QListWidgetItem *item)
{
    if (!list || !item)
        return;
    // A binary search over the list's texts: after every line that does not sort after it.
    int low = 0;
    int high = list->count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (HistoryLists::LineSortsBefore(item->text(), list->item(mid)->text()))
            high = mid;
        else
            low = mid + 1;
    }
    list->insertItem(low, item);
}

void TFavouritesModule::ChangebtnFavoriteButtonsONOFFPics(int state)
{
    ControlHost().FavButtons.iFavButtonsHoverTicks[0] = kCountdownIdle;
    bFavButtonsShownByHover = false;
    TImgBtn *button = Controls.btnFavoriteButtonsONOFF;
    if (!button)
        return;
    const bool on = state != 1;
    QString mode = QStringLiteral("Full");
    if (Shared.iControlPanelMode == 2)
        mode = QStringLiteral("Medium");
    else if (Shared.iControlPanelMode == 1)
        mode = QStringLiteral("Light");
    const QString templateName =
        (on ? QStringLiteral("btnFavoriteButtonsON") : QStringLiteral("btnFavoriteButtonsOFF")) + mode;
    button->TakePicturesFrom(FindImgBtn(Window.Window(), templateName));
    SetControlHint(button, on ? sHideFavButtonsHint : sShowFavButtonsHint);
    button->setTag(on ? 1 : 0);
    bFavButtonsPermaVis = on;
    SetFavButtonsPermaVis(on);
    if (on)
        HideOrShowFavButtonsVisAVisPowerTools();
    if (Run.bStartingUp)
        return;
    // The switch is the setting: what loads the buttons later (the start-up's last stage, a new
    // button, a hover) follows it.
    bFavButtonsOnAtStart = on;
    PrefStore.Write(prf::fvbtshhi, on);
}

QString TFavouritesPort::ExpandSingleWordToDotComURL(const QString &text)
{
    return AddressBar::ExpandSingleWordToDotComURL(text);
}

// --- Handlers of the main window's controls.

void TFavouritesModule::btnHistoryClick(QObject *Sender)
{
    History->btnHistoryClick(Sender);
}

void TFavouritesModule::btnHistoryTypeClick(QObject *Sender)
{
    History->btnHistoryTypeClick(Sender);
}

void TFavouritesModule::btnOpenURLListClick(QObject *Sender)
{
    History->btnOpenURLListClick(Sender);
}

void TFavouritesModule::ResetVisHistButtonsAndVars()
{
    if (Pictures)
        Pictures->ResetVisHistButtonsAndVars();
}

void TFavouritesModule::chkbxIncludeURLsInSearchClick(QObject *Sender)
{
    // The QuickGroups search follows the box through its own connection; the choice is kept at
    // once, so that another window started meanwhile follows it.
    const auto *box = qobject_cast<QAbstractButton *>(Sender);
    if (!box || Run.bStartingUp)
        return;
    PrefStore.Write(prf::URnQSch, box->isChecked());
}

// --- Work the master timer's tick hands to this module.

// ---- operations the shared controls reach through the main window ------------------------------

QString TFavouritesModule::AddressBarText() const
{
    return Controls.editAddress ? Controls.editAddress->text() : QString();
}

void TFavouritesModule::ClearAddressBarAndShowDefaultIcon()
{
    if (Controls.editAddress)
        Controls.editAddress->clear();
    if (Controls.imageCGActive && TabSlots)
        Controls.imageCGActive->setPicture(QPixmap::fromImage(TabSlots->IconOfList(0)));
}

void TFavouritesModule::ChangeEditAddressWidthProcPerbtnRSSVisibility(int width, bool rssVisible)
{
    if (Run.bShuttingDown || Run.bDestroying || !Controls.editAddress)
        return;
    Controls.editAddress->resize(std::max(0, AddressBar::EditWidthFor(width, rssVisible, Shared.iControlPanelMode)),
                                 Controls.editAddress->height());
}
