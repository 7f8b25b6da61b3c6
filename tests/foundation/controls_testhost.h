/*
 * Answers the controls' host operations for tests in two ways. Most commands append a formatted
 * entry to calls, in the order they arrive, while queries return public fields that a test sets
 * beforehand and leave no entry. Tab activation also updates the slot table, so code running after
 * it sees the new active tab, and detaching can be made to throw. A test then compares the list
 * whole, looks up an entry's position or counts entries by prefix.
 */
#pragma once

// A control host for tests: records the operations the controls call and lets a test set the
// cursor position and the answers of the browser-control operations.
#include "foundation/controlhost.h"
#include "foundation/tabpanel.h"

#include <QAction>
#include <QStringList>

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay in the
// namespace of the Qt types. The bar keeps entries apart that contain commas themselves, such as
// "MakeTabActive(1,2,1,1,1)".
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

class RecordingHost : public TControlHost
{
public:
    QStringList calls;
    // Global screen coordinates; while unset, CursorPos falls back to the base class.
    std::optional<QPoint> cursor;
    QWidget *browser = nullptr;
    // With 4 a trust change goes on at once; with 1 it keeps waiting through the delay operation.
    int readyState = 4;
    bool hasDocument = true;
    bool documentFocused = false;
    QString location = QStringLiteral("https://example.org/");
    bool pictureCapture = false;
    bool applicationActive = true;
    bool throwOnDetach = false;
    int delays = 0;
    // Makes MakeTabActiveTabAndSetiActivePageNDX mark the tab active, as the slot code does.
    bool activateTabs = true;

    void MakeTabActiveTabAndSetiActivePageNDX(int layer, int slot, bool a, bool b, bool c) override
    {
        // Recorded before the early return, so the request shows even with activateTabs off. The
        // flags print as 1 or 0.
        calls << QStringLiteral("MakeTabActive(%1,%2,%3,%4,%5)").arg(layer).arg(slot).arg(a).arg(b).arg(c);
        if (!activateTabs)
            return;
        // Slots run from 1 to 32 and may be empty. The layer is not looked at, so tabs of other
        // layers lose their active mark too.
        for (int s = 1; s <= 32; ++s)
            if (TP[s])
                TP[s]->bIsActiveTab = s == slot;
        pGlobalActiveTP = GetTabPanelFromPanelNumFunc(slot);
    }
    void AdjustTabSizesForActiveLayer() override { calls << QStringLiteral("AdjustTabSizesForActiveLayer"); }
    void Closethistab2Click(QObject *) override { calls << QStringLiteral("Closethistab2Click"); }
    void HideAllUncheckedTabPanelCheckBoxes() override { calls << QStringLiteral("HideAllUnchecked"); }
    void HideAllTabPanelCloseButtons() override { calls << QStringLiteral("HideAllClose"); }
    QWidget *GetWBFromPanelNumFunc(int) override { return browser; }
    void NavToURLInCurrentORNextAvailTabifTRUE(bool next, const QString &url, int level, bool redi, const QString &,
                                               bool, bool) override
    {
        calls << QStringLiteral("Nav(%1,%2,%3,%4)").arg(next).arg(url).arg(level).arg(redi);
    }
    void SwitchPageTrustLevelClick(QAction *item) override
    {
        calls << QStringLiteral("SwitchPageTrustLevelClick(%1)").arg(item->objectName());
    }
    void SetWBSilent(QWidget *, bool on) override { calls << QStringLiteral("Silent(%1)").arg(on); }
    void DetachWBEventHandlers(QWidget *) override
    {
        // Recorded before the throw, so a failed detach still leaves its entry.
        calls << QStringLiteral("Detach");
        if (throwOnDetach)
            throw std::runtime_error("detach failed");
    }
    void AttachWBEventHandlers(QWidget *) override { calls << QStringLiteral("Attach"); }
    void NavigateWB(QWidget *, const QString &url) override { calls << QStringLiteral("Navigate(%1)").arg(url); }
    int WBReadyState(QWidget *) override { return readyState; }
    QString WBLocationURL(QWidget *) override { return location; }
    bool WBHasDocument(QWidget *) override { return hasDocument; }
    bool WBDocumentHasFocus(QWidget *) override { return documentFocused; }
    void GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled() override { calls << QStringLiteral("ParseTimer"); }
    void Go(QWidget *, const QString &url, const QString &, const QString &, const QString &) override
    {
        calls << QStringLiteral("Go(%1)").arg(url);
    }
    void AdjustScriptsJavaActiveXonWBforTrustLevel(QWidget *, int level) override
    {
        calls << QStringLiteral("AdjustScripts(%1)").arg(level);
    }
    bool GoFocusTheCurrentWBIfConditionsPermit() override
    {
        calls << QStringLiteral("FocusPage");
        return true;
    }
    bool PictureCaptureOnHover() override { return pictureCapture; }
    void SetNeutralImageButtonsTop() override { calls << QStringLiteral("SetNeutralImageButtonsTop"); }
    void ShowOrHideExtraBottomPanelButtons(bool, int) override { calls << QStringLiteral("ExtraBottomButtons"); }
    void HideUtilityPanelsAndRepaintIfNeeded(QWidget *, bool) override { calls << QStringLiteral("HideUtilityPanels"); }
    void FavButtonPanelMouseDown(QObject *sender, Qt::MouseButton) override
    {
        calls << QStringLiteral("FavButtonPanelMouseDown(%1)").arg(sender->objectName());
    }
    void BeginTabDrag(TTabPanel *tab) override { calls << QStringLiteral("BeginTabDrag(%1)").arg(tab->iSlot); }
    bool ApplicationActive() override { return applicationActive; }
    QPoint CursorPos() override { return cursor ? *cursor : TControlHost::CursorPos(); }
    // Counts the round without waiting, so a loop of 1000 delays ends at once.
    void DelayAndProcessAppMessagesForNMilliseconds(int) override { ++delays; }

    // Matches by prefix, so "Nav" would also count "Navigate(...)" entries; add the bracket to
    // tell them apart.
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &c : calls)
            n += c.startsWith(prefix);
        return n;
    }
};
