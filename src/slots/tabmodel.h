#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The tab model: what the per-slot tables and the per-layer state of the main window hold, and
// the rules that decide on them, as functions over plain values. The slots module keeps the
// tables next to the widgets and asks these functions; tests ask them without a window.
//
// Slots are numbered 1 to 32 (0 is "no slot"); layers 1 to 3; a tab's position on its layer
// counts from 0. Walks over the slots always go in ascending slot order.
namespace TabModel {

constexpr int kSlotCount = 32;
constexpr int kLayerCount = 3;
constexpr int kIdle = -9; // an idle countdown
constexpr int kRetiredTagFactor = 1000; // a retired browser's tag is its slot times this
constexpr int kDisposeTicks = 3; // ticks from retirement to the disposal of a slot's leftovers
constexpr int kMinActiveTabWidth = 323;
constexpr int kTabSeenDelayMs = 2000;

inline bool IsSlot(int n)
{
    return n >= 1 && n <= kSlotCount;
}
inline bool IsLayer(int layer)
{
    return layer >= 1 && layer <= kLayerCount;
}

// The slot a browser's tag names: 1..32 as it is, anything else (a retired browser's n * 1000
// among them) names no slot and gives 0.
int SlotFromTag(int tag);
// A retired browser waits to be freed: its tag is 1000 or more.
inline bool IsRetiredTag(int tag)
{
    return tag >= kRetiredTagFactor;
}

// Component names and per-slot file names ("TP7", "SecurityManager7", "recentfav7.ico",
// "tempthumb7.bmp").
QString TabPanelName(int slot);
QString SecurityManagerName(int slot);
QString RecentFavIconFileName(int slot);
QString TempThumbFileName(int slot);
// The slot of a tab panel name "TP<n>", 0 when the name is none.
int SlotFromTabPanelName(const QString &name);

// --- Free-slot search.

// What the free-slot search reads of the slots and what it does to a tab-less browser that
// still shows a page. BrowserLocation may throw: the slot is then skipped.
class TSlotProbe
{
public:
    virtual ~TSlotProbe() = default;
    virtual bool HasTab(int slot) = 0;
    virtual bool HasBrowser(int slot) = 0;
    virtual QString BrowserLocation(int slot) = 0;
    virtual int DisposeTicks(int slot) = 0;
    // Retirement, in this order: the browser's tag becomes slot * 1000; the security manager's
    // URL-action handler is detached (its own guard: a failure there is ignored); the disposal
    // countdown is set.
    virtual void SetBrowserTag(int slot, int tag) = 0;
    virtual void DetachUrlActionHandler(int slot) = 0;
    virtual void SetDisposeTicks(int slot, int ticks) = 0;
};

// The first free slot, 0 when none: a slot without a tab that has no browser, or whose
// browser shows exactly "about:blank" (compared case-sensitively, untrimmed). A tab-less
// browser that shows anything else (an empty address too) is retired on the way unless its
// disposal is already pending, and the search goes on.
int GetNextAvailablePanel(TSlotProbe &probe);

// --- Tabs on the layers.

// One tab as the layer rules see it.
struct TTabEntry
{
    int slot = 0;
    int layer = 0;
    int tabIndex = -1;
    bool isActiveTab = false;
    QString caption; // the caption label's text
    QString url; // the page's address (the tab's sURL)
};
// The tabs in ascending slot order (the caller builds the list from TP[1..32]).
using TTabList = QList<TTabEntry>;

// The slot of the tab at that position of that layer: the lowest slot when several claim it,
// 0 when none does.
int SlotAtPosition(const TTabList &tabs, int layer, int tabIndex);
// `slot` when that slot holds a tab on `layer`, else 0 (also for a slot outside 1..32).
int TabNumberStillExistsOnThisLayer(const TTabList &tabs, int layer, int slot);
// The number of tabs on a layer.
int TabCountOnLayer(const TTabList &tabs, int layer);
// Whether closing the browser closes several tabs: some layer holds more than one tab, or more
// than one layer holds a single tab showing a real page (not blank, not empty once trimmed).
bool SeveralTabsOpen(const TTabList &tabs);

// Which tab a switch to `layer` activates and which position sizes its strip: the tab marked
// active (the highest slot wins when several are marked) at its own position, else the lowest
// slot on the layer at position 0. `slot` is 0 when the layer has no tab.
struct TLayerChoice
{
    int slot = 0;
    int position = 0;
    int firstSlot = 0;
};
TLayerChoice ChooseLayerActiveTab(const TTabList &tabs, int layer);

// The layer after `layer` in the cycle of the layer key: 1 to 2, 2 to 3, 3 to 1.
int NextLayer(int layer);
// The layer whose button a control of the layer panel belongs to (its object name), 0 when
// it belongs to none.
int LayerForControlName(const QString &name);

// Each slot's saved position on `layer`: its tab's position, or -9 when it has no tab there
// (index 0 unused).
std::array<int, kSlotCount + 1> SavedTabIndexes(const TTabList &tabs, int layer);

// --- Layer buttons: count labels, hints and look.

// A count label is hidden when its layer holds exactly one tab and that tab shows
// "about:blank" or nothing (after trimming).
bool CountLabelHidden(int count, const QString &urlOfOnlyTab);
// Its left edge: 7 below 10 tabs, 4 from 10 on.
int CountLabelLeft(int count);

// The page lists of the three layer buttons (index 0 unused), before the final clean-up:
// "Pages on Layer n - \r" and, for every tab of the layer in slot order, "\r - " + its caption
// with doubled ampersands made single.
std::array<QString, kLayerCount + 1> AssembleLayerHintTexts(const TTabList &tabs);
// The hint a layer button gets from its assembled text: vertical bars removed, and a layer of
// one tab with an empty caption said as " (no pages on layer n) ".
QString FinalLayerHint(int layer, const QString &assembled);

// Where the parts of the active layer's button go and which pictures its edges show.
struct TLayerLook
{
    bool reduced = false; // the page area is below 250 pixels: the reduced layout
    bool showClose = true;
    // The count label: shown by the count-label rule (labelByRule) or always; labelPlaced false
    // leaves it where it is.
    bool labelPlaced = true;
    bool labelByRule = false;
    int labelTop = 0;
    int closeTop = 0;
    // Pictures of imageLayerTop1, imageLayerBottom1, imageLayerTop2, imageLayerBottom2,
    // imageLayerTop3 (with "Reduced" appended in the reduced layout).
    std::array<QString, 5> edgePictures;
};
TLayerLook LayerButtonLook(int activeLayer, int masterHeight, int buttonHeight, int labelHeight, int closeHeight);
// Font colours of the count labels as platform colour integers (0x00BBGGRR).
constexpr int kActiveCountLabelColor = 10242819;
constexpr int kInactiveCountLabelColor = 16099676;

// --- Activation.

// A click-captured tab becomes seen when it is activated more than 2000 ms after its creation
// (32-bit tick counts, so the difference wraps).
bool TabBecomesSeen(quint32 nowTick, quint32 createTick, bool alreadySeen, bool capturedByClick);

// The hints of the Back and Forward controls from the tab's own lists (newest or nearest
// first): the back hint needs two lines, the forward hint one; empty otherwise.
QString BackHintFromHistory(const QStringList &backHistory);
QString ForwardHintFromHistory(const QStringList &forwardHistory);
// The title of a history line: the text after its first "||", cut to 70 characters, trimmed,
// with every "|" turned into "-".
QString HistoryLineHintTitle(const QString &line);

// What decides whether the active page may take the keyboard focus after a switch.
struct TFocusConditions
{
    bool titleBarActive = true;
    bool maxWorkspace = false;
    bool haveBrowser = true;
    int browserHeight = 0;
    bool leftButtonUp = true;
    bool focusAfterTabClick = false;
    int layerSwitchFocusTicks = -9;
    int addressEditPanelNum = 0;
    bool browserBusy = false;
    bool pageSecure = false;
};
bool FocusConditionsPermit(const TFocusConditions &c);

// --- Captions.

// The title-bar caption of a page title: cut before a find anchor "#CorvalTextTag", a first
// "#" that is the last character dropped, trimmed.
QString TitleBarCaptionText(const QString &title);
// The main window's caption: "Corvalon - " + the first 100 characters of the caption (trimmed)
// + "     (" + user + ")", or "Corvalon     (" + user + ")" when the caption is empty.
QString MainWindowCaptionText(const QString &titleBarCaption, const QString &userName);
// The error caption of a tab: "  Error " + the cleaned document title.
QString ErrorCaptionText(const QString &cleanedTitle);

// The notification a layer switch shows.
QString LayerNotificationText(int layer);
// The notification of a request that needs more tabs than are free (code 18).
constexpr int kNotEnoughTabsNotifyCode = 18;
constexpr int kNotEnoughTabsNotifyTicks = 175;
// The notification that tells which neighbour becomes active when a tab closes.
constexpr int kTabDirectionNotifyCode = 13;
constexpr int kTabDirectionNotifyTicks = 175;
inline const char *kNotEnoughTabsText = "(Not enough tabs available)";

} // namespace TabModel
