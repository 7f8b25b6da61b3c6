/*
 * Turns plain values about slots, layers, pages and histories into answers the window code can act
 * on: a slot, a layer, a position or a text. Nothing is remembered between calls, and only
 * GetNextAvailablePanel changes anything, through the probe it is given. The questions about tabs
 * take the same list in ascending slot order, and that order settles ties. A slot or layer that
 * cannot be found comes back as 0.
 */
#include "tabmodel.h"

#include "tabhistory.h"

#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"

#include <exception>

namespace TabModel {

int SlotFromTag(int tag)
{
    return IsSlot(tag) ? tag : 0;
}

QString TabPanelName(int slot)
{
    return QStringLiteral("TP%1").arg(slot);
}

QString SecurityManagerName(int slot)
{
    return QStringLiteral("SecurityManager%1").arg(slot);
}

QString RecentFavIconFileName(int slot)
{
    return QStringLiteral("recentfav%1.ico").arg(slot);
}

QString TempThumbFileName(int slot)
{
    return QStringLiteral("tempthumb%1.bmp").arg(slot);
}

int SlotFromTabPanelName(const QString &name)
{
    if (!name.startsWith(QLatin1String("TP")))
        return 0;
    bool ok = false;
    const int n = name.mid(2).toInt(&ok);
    // Building the name again and comparing rejects other spellings of the same number: "TP07"
    // reads as 7, but the name of slot 7 is "TP7", so the result is 0.
    return ok && IsSlot(n) && TabPanelName(n) == name ? n : 0;
}

// If slot 1 has a tab, slot 2 an idle browser on a page without a tab, and slot 3 nothing, then
// slot 2 is retired (tag 2000, countdown 3) and 3 is returned. The retired slot itself is not
// offered by this call.
int GetNextAvailablePanel(TSlotProbe &probe)
{
    for (int n = 1; n <= kSlotCount; ++n) {
        try {
            if (probe.HasTab(n))
                continue;
            if (!probe.HasBrowser(n))
                return n;
            if (probe.BrowserLocation(n) == kAboutBlank)
                return n; // an idle browser is re-used
            // The browser still shows a page although its tab is gone: retire it, unless its
            // disposal is already under way.
            if (probe.DisposeTicks(n) == kIdle) {
                probe.SetBrowserTag(n, n * kRetiredTagFactor);
                try {
                    probe.DetachUrlActionHandler(n);
                } catch (const std::exception &) { }
                // Reached even when the detach fails. Moving the countdown off kIdle makes later
                // searches leave this browser alone instead of starting its disposal afresh.
                probe.SetDisposeTicks(n, kDisposeTicks);
            }
        } catch (const std::exception &) {
            // this slot is skipped; the search goes on
        }
    }
    return 0;
}

int SlotAtPosition(const TTabList &tabs, int layer, int tabIndex)
{
    for (const TTabEntry &t : tabs)
        if (t.layer == layer && t.tabIndex == tabIndex)
            return t.slot;
    return 0;
}

int TabNumberStillExistsOnThisLayer(const TTabList &tabs, int layer, int slot)
{
    if (!IsSlot(slot))
        return 0;
    // A slot holds at most one tab, so its first entry decides, even when that tab is on another
    // layer.
    for (const TTabEntry &t : tabs)
        if (t.slot == slot)
            return t.layer == layer ? slot : 0;
    return 0;
}

int TabCountOnLayer(const TTabList &tabs, int layer)
{
    int count = 0;
    for (const TTabEntry &t : tabs)
        if (t.layer == layer)
            ++count;
    return count;
}

bool SeveralTabsOpen(const TTabList &tabs)
{
    // One real page on each of two layers gives 2 and true; a real page and a blank one give 1 and
    // false.
    int layersWithOnePage = 0;
    for (int layer = 1; layer <= 3; ++layer) {
        const int count = TabCountOnLayer(tabs, layer);
        // Here blank tabs count too: two of them on one layer are enough.
        if (count > 1)
            return true;
        if (count != 1)
            continue;
        for (const TTabEntry &t : tabs)
            if (t.layer == layer && !IsBlankAddress(t.url))
                ++layersWithOnePage;
    }
    return layersWithOnePage > 1;
}

TLayerChoice ChooseLayerActiveTab(const TTabList &tabs, int layer)
{
    // With slots 3, 5 and 9 on the layer and 5 marked at position 2, the answer is slot 5,
    // position 2, firstSlot 3. Without a mark it is slot 3 at position 0, whatever position that
    // tab has itself.
    TLayerChoice choice;
    int markedSlot = 0;
    int markedPosition = 0;
    for (const TTabEntry &t : tabs) {
        if (t.layer != layer)
            continue;
        if (choice.firstSlot == 0)
            choice.firstSlot = t.slot;
        // No break here: a later mark replaces an earlier one.
        if (t.isActiveTab) {
            markedSlot = t.slot;
            markedPosition = t.tabIndex;
        }
    }
    if (markedSlot > 0) {
        choice.slot = markedSlot;
        choice.position = markedPosition;
    } else {
        choice.slot = choice.firstSlot;
        choice.position = 0;
    }
    return choice;
}

int NextLayer(int layer)
{
    // A layer outside the range, such as 0 or 4, also leads to 1.
    return layer >= 1 && layer < kLayerCount ? layer + 1 : 1;
}

int LayerForControlName(const QString &name)
{
    static const QStringList layer1 = { QStringLiteral("btnMasterPanel1"), QStringLiteral("imageLB1"),
                                        QStringLiteral("lblLayerButton1"), QStringLiteral("imageLayerTop1"),
                                        QStringLiteral("imageLayerBottom1") };
    static const QStringList layer2 = { QStringLiteral("btnMasterPanel2"), QStringLiteral("imageLB2"),
                                        QStringLiteral("lblLayerButton2"), QStringLiteral("imageLayerTop2"),
                                        QStringLiteral("imageLayerBottom2") };
    static const QStringList layer3 = { QStringLiteral("btnMasterPanelBottom"), QStringLiteral("imageLBBottom"),
                                        QStringLiteral("lblLayerButton3"), QStringLiteral("imageLayerTop3") };
    if (layer1.contains(name))
        return 1;
    if (layer2.contains(name))
        return 2;
    if (layer3.contains(name))
        return 3;
    return 0;
}

std::array<int, kSlotCount + 1> SavedTabIndexes(const TTabList &tabs, int layer)
{
    std::array<int, kSlotCount + 1> saved;
    // Position 0 is a real position, so "no tab here" needs the separate value -9.
    saved.fill(kIdle);
    for (const TTabEntry &t : tabs)
        if (IsSlot(t.slot) && t.layer == layer)
            saved[t.slot] = t.tabIndex;
    return saved;
}

bool CountLabelHidden(int count, const QString &urlOfOnlyTab)
{
    if (count != 1)
        return false;
    return IsBlankAddress(urlOfOnlyTab);
}

int CountLabelLeft(int count)
{
    // A second digit needs more width, so the label starts three pixels further left.
    return count < 10 ? 7 : 4;
}

std::array<QString, kLayerCount + 1> AssembleLayerHintTexts(const TTabList &tabs)
{
    std::array<QString, kLayerCount + 1> texts;
    for (int layer = 1; layer <= kLayerCount; ++layer)
        texts[layer] = QStringLiteral("Pages on Layer %1 - \r").arg(layer);
    for (const TTabEntry &t : tabs)
        if (IsLayer(t.layer))
            texts[t.layer] += QStringLiteral("\r - ") + RemoveAnyDoubleAmpersandsFunc(t.caption);
    return texts;
}

QString FinalLayerHint(int layer, const QString &assembled)
{
    const QString text = ReturnStringWithoutPipes(assembled);
    // One tab with an empty caption leaves a line that ends in "- "; trimming takes the last
    // space, hence the "-" at the end of the compared text.
    if (TrimLowChars(text) == QStringLiteral("Pages on Layer %1 - \r\r -").arg(layer))
        return QStringLiteral(" (no pages on layer %1) ").arg(layer);
    return text;
}

TLayerLook LayerButtonLook(int activeLayer, int masterHeight, int H, int labelHeight, int closeHeight)
{
    TLayerLook look;
    look.reduced = masterHeight < 250;
    if (look.reduced) {
        // The label shows by the count-label rule; a button below 30 pixels leaves its place.
        look.labelByRule = true;
        // Divisions are whole-number and come before the multiplication. With a label height of 12
        // and a close height of 10, H = 42 gives labelTop 6 * 3 - 6 = 12 and closeTop 6 * 5 - 5 +
        // 1 = 26.
        if (H < 30) {
            // labelTop stays 0 here and means nothing, so labelPlaced has to be checked first.
            look.labelPlaced = false;
            look.closeTop = H / 2 - closeHeight / 2;
        } else if (H < 60) {
            look.labelTop = (H / 7) * 3 - labelHeight / 2;
            look.closeTop = (H / 7) * 5 - closeHeight / 2 + 1;
        } else {
            look.labelTop = (H / 9) * 4 - labelHeight / 3;
            look.closeTop = (H / 7) * 5 - closeHeight / 2 + 1;
        }
    } else {
        look.labelTop = H / 2 - labelHeight / 2;
        look.closeTop = (H / 3) * 2 - closeHeight / 2 + 2;
    }
    // One row per active layer, with columns in the order of edgePictures.
    static const std::array<std::array<const char *, 5>, 3> table = { {
        { "imageLayerTop1Active", "imageBottomActiveToInactive", "imageTopActiveToInactive",
          "imageBottomInactivetoInactive", "imageTopInactiveToInactive" },
        { "imageLayerTop1Inactive", "imageBottomInactivetoActive", "imageTopInactiveToActive",
          "imageBottomActiveToInactive", "imageTopActiveToInactive" },
        { "imageLayerTop1Inactive", "imageBottomInactivetoInactive", "imageTopInactiveToInactive",
          "imageBottomInactivetoActive", "imageTopInactiveToActive" },
    } };
    // An invalid layer gets the look of layer 1.
    const int row = IsLayer(activeLayer) ? activeLayer - 1 : 0;
    for (int i = 0; i < 5; ++i)
        look.edgePictures[i] = QLatin1String(table[row][i]) + (look.reduced ? QLatin1String("Reduced") : QString());
    return look;
}

bool TabBecomesSeen(quint32 nowTick, quint32 createTick, bool alreadySeen, bool capturedByClick)
{
    // Created at 4294967000 and activated at 2000, the tab is 2296 ms old, so it counts as seen.
    const quint32 elapsed = nowTick - createTick; // wraps like the tick counts themselves
    return !alreadySeen && capturedByClick && elapsed > quint32(kTabSeenDelayMs);
}

QString HistoryLineHintTitle(const QString &line)
{
    const qsizetype bars = line.indexOf(QLatin1String("||"));
    return bars < 0 ? QString() : TabHistory::HintTitle(line.mid(bars + 2));
}

QString BackHintFromHistory(const QStringList &backHistory)
{
    if (backHistory.size() < 2)
        return {};
    return TabHistory::BackHint(HistoryLineHintTitle(backHistory.first()));
}

QString ForwardHintFromHistory(const QStringList &forwardHistory)
{
    if (forwardHistory.isEmpty())
        return {};
    return TabHistory::ForwardHint(HistoryLineHintTitle(forwardHistory.first()));
}

bool FocusConditionsPermit(const TFocusConditions &c)
{
    if (!c.titleBarActive || c.maxWorkspace || !c.haveBrowser || c.browserHeight <= 100)
        return false;
    // A held mouse button blocks the focus unless a tab click asked for it or the layer-switch
    // countdown is still above 0.
    if (!c.leftButtonUp && !c.focusAfterTabClick && c.layerSwitchFocusTicks <= 0)
        return false;
    if (c.addressEditPanelNum != 0)
        return false;
    return !c.browserBusy && !c.pageSecure;
}

QString TitleBarCaptionText(const QString &title)
{
    QString text = title;
    const int anchor = text.indexOf(QLatin1String("#CorvalTextTag"));
    if (anchor >= 0)
        text.truncate(anchor);
    // Runs after the cut, which can expose a last "#". "Page #" becomes "Page", but "C# and F#"
    // stays, because its first "#" is not the last character.
    const int hash = text.indexOf(QLatin1Char('#'));
    if (hash >= 0 && hash == text.size() - 1)
        text.chop(1);
    return text.trimmed();
}

QString MainWindowCaptionText(const QString &titleBarCaption, const QString &userName)
{
    const QString caption = titleBarCaption.trimmed();
    if (caption.isEmpty())
        return QStringLiteral("Corvalon     (") + userName + QLatin1Char(')');
    // Trimmed again, because the cut at 100 characters can fall right behind a space.
    return QStringLiteral("Corvalon - ") + caption.left(100).trimmed() + QStringLiteral("     (") + userName +
        QLatin1Char(')');
}

QString ErrorCaptionText(const QString &cleanedTitle)
{
    return QStringLiteral("  Error ") + cleanedTitle;
}

QString LayerNotificationText(int layer)
{
    return QStringLiteral("Working on 3D Layer %1").arg(layer);
}

} // namespace TabModel
