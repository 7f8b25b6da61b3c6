/*
 * Answers the calls that controls make on their main window, so that they run without one. Most
 * recorded calls become one line of text in a shared list, in call order, which a test reads
 * directly or through count(). Answers about the page, the cursor and the application come from
 * public fields that a test sets before it acts. A few operations also change the state inherited
 * from TControlHost (Slots, Widgets, Marks), because code that runs later reads it from there.
 */
#pragma once

// The neutral control host for tests (and for the control gallery, a window of controls
// without a main window behind it): it implements every operation of the controls' host
// (foundation/controlhost.h) with a neutral answer, records the calls the tests look at and
// lets a test set the cursor position and the answers of the browser-control operations.
// Do-nothing operations belong here only, never in the program.
#include "foundation/controlhost.h"
#include "foundation/tabpanel.h"
#include "foundation/windowhelpers.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QStringList>

#include <optional>
#include <ostream>
#include <stdexcept>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
// gtest finds these printers by argument-dependent lookup, so they stand in the global namespace
// beside the Qt types. A list of a and b prints as [a | b]; an empty list and a list of one empty
// string both print as [].
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

// An operation with an empty body or a plain answer leaves no trace, so its absence from `calls`
// says nothing about whether it was called. A test that needs to see such a call must first make
// the operation append a line.
class RecordingHost : public TControlHost
{
public:
    // Grows for the life of the host; a test that looks at one step clears it before that step.
    // Flags are written as 1 or 0, so activating slot 3 of layer 0 with only the first flag set
    // gives "MakeTabActive(0,3,1,0,0)".
    QStringList calls;
    // While empty, CursorPos() falls back to the real pointer, whose place a test does not
    // control.
    std::optional<QPoint> cursor;
    // Handed out for whatever slot number is asked, and not owned by the host.
    QWidget *browser = nullptr;
    int readyState = 4;
    bool hasDocument = true;
    bool documentFocused = false;
    QString location = QStringLiteral("https://example.org/");
    bool pictureCapture = false;
    bool applicationActive = true;
    // The "Detach" line is appended before the exception leaves, so a test can see the attempt as
    // well as the failure.
    bool throwOnDetach = false;
    int delays = 0;
    // Makes MakeTabActiveTabAndSetiActivePageNDX mark the tab active, as the slot code does.
    bool activateTabs = true;

    // --- Tabs and browser slots.
    void MakeTabActiveTabAndSetiActivePageNDX(int layer, int slot, bool a, bool b, bool c) override
    {
        calls << QStringLiteral("MakeTabActive(%1,%2,%3,%4,%5)").arg(layer).arg(slot).arg(a).arg(b).arg(c);
        if (!activateTabs)
            return;
        // Slots count from 1 to 32, and those without a panel keep their old flag. With panels in
        // 1 and 3, activating 3 clears the flag of 1 and sets that of 3. The layer is not looked
        // at. For a slot without a panel every existing tab becomes inactive and the active panel
        // becomes null.
        for (int s = 1; s <= 32; ++s)
            if (Slots.TP[s])
                Slots.Tab[s].bIsActiveTab = s == slot;
        Slots.pGlobalActiveTP = GetTabPanelFromPanelNumFunc(slot);
    }
    void AdjustTabSizesForActiveLayer() override { calls << QStringLiteral("AdjustTabSizesForActiveLayer"); }
    void AdjustPageTabSizeProc(int, int) override { }
    int GetNumberOfTabPanelAtActivePageIndexFunc(int, int) override { return 0; }
    void Closethistab2Click(QObject *) override { calls << QStringLiteral("Closethistab2Click"); }
    void HideAllUncheckedTabPanelCheckBoxes() override { calls << QStringLiteral("HideAllUnchecked"); }
    void HideAllTabPanelCloseButtons() override { calls << QStringLiteral("HideAllClose"); }
    void EnableDisableTabMoveLeftMoveRightButtsBasedOnLayerTabCount() override { }
    void HidePnlPortableAndResetItsButtonPositions() override
    {
        if (Widgets.pnlPortable)
            Widgets.pnlPortable->hide();
    }
    TTabPanel *GetTabPanelFromPanelNumFunc(int slot) override
    {
        // The range is tested before the array is indexed, so 0 or 33 gives null like an empty
        // slot.
        return slot >= 1 && slot <= 32 ? Slots.TP[slot].data() : nullptr;
    }
    QWidget *GetWBFromPanelNumFunc(int) override { return browser; }
    int LayerPanelAdjWidthFunc() override { return 0; }
    void TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(int) override { }
    bool GoFocusTheCurrentWBIfConditionsPermit() override
    {
        // Reports success without moving the focus; a test checks the line, not the focus widget.
        calls << QStringLiteral("FocusPage");
        return true;
    }
    void NavToURLInCurrentORNextAvailTabifTRUE(bool next, const QString &url, int level, bool redi, const QString &,
                                               bool, bool) override
    {
        // Only the first four arguments are recorded; a difference in the other three does not
        // show in the line.
        calls << QStringLiteral("Nav(%1,%2,%3,%4)").arg(next).arg(url).arg(level).arg(redi);
    }
    void BeginTabDrag(TTabPanel *tab) override { calls << QStringLiteral("BeginTabDrag(%1)").arg(tab->Tab().iSlot); }
    void ShowPopupTabPanel(const QPoint &globalPos) override { PopupMenuThroughSeam(Widgets.PopupTabPanel, globalPos); }
    void SwitchPageTrustLevelClick(QAction *item) override
    {
        // The object name identifies the item, so an action without a name is recorded with empty
        // parentheses.
        calls << QStringLiteral("SwitchPageTrustLevelClick(%1)").arg(item->objectName());
    }

    // --- The slot's web-browser control.
    void SetWBSilent(QWidget *, bool on) override { calls << QStringLiteral("Silent(%1)").arg(on); }
    void DetachWBEventHandlers(QWidget *) override
    {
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

    // --- Navigation.
    bool ParseTimerRunning() override { return false; }
    void GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled() override { calls << QStringLiteral("ParseTimer"); }
    void Go(QWidget *, const QString &url, const QString &, const QString &, const QString &) override
    {
        calls << QStringLiteral("Go(%1)").arg(url);
    }

    // --- Protection.
    void DisableScriptsJavaActiveXThisWB(QWidget *) override { }
    void AdjustScriptsJavaActiveXonWBforTrustLevel(QWidget *, int level) override
    {
        calls << QStringLiteral("AdjustScripts(%1)").arg(level);
    }
    void NeutralizeSelectedWindowAndDocumentEventHandlers(QWidget *, bool, bool, int) override { }

    // --- Favourites and the address bar.
    void ChangeEditAddressWidthProcPerbtnRSSVisibility(int, bool) override { }
    void ShowHideFavButtonsChecksForOnOffFlags(bool) override { }
    void ClearAndReloadGFXIconSelector() override { }
    bool IsGFXIconSelectEmpty() override { return false; }
    void FavButtonPanelMouseDown(QObject *sender, Qt::MouseButton) override
    {
        calls << QStringLiteral("FavButtonPanelMouseDown(%1)").arg(sender->objectName());
    }
    QString AddressBarText() override { return QString(); }
    void ClearAddressBarAndShowDefaultIcon() override { }

    // --- Pictures.
    QString ChewUpURLandSpitOutThumbNameFunc(const QString &) override { return QString(); }
    bool PictureCaptureOnHover() override { return pictureCapture; }

    // --- The main window.
    bool MaxWorkspaceOn() override { return false; }
    void EnableTimerTHXIfTrue(bool) override { }
    void ShowOrHideExtraControlPanelButtons(bool, int) override { }
    void ShowOrHideExtraBottomPanelButtons(bool, int) override { calls << QStringLiteral("ExtraBottomButtons"); }
    // Only the window's flag: the fake has no modal bracket behind it.
    void WriteSupplementalModelessFlag(bool modeless) override { Marks.bModalUIUp = !modeless; }
    void ResetToCorvalLogoIfNotShowing(bool) override { }
    void SetNeutralImageButtonsTop() override { calls << QStringLiteral("SetNeutralImageButtonsTop"); }
    void HideUtilityPanelsAndRepaintIfNeeded(QWidget *, bool) override { calls << QStringLiteral("HideUtilityPanels"); }
    bool ApplicationActive() override { return applicationActive; }
    QPoint CursorPos() override { return cursor ? *cursor : QCursor::pos(); }
    QWidget *FindTopmostControlAtPos(const QPoint &globalPos) override
    {
        // The leading :: picks the free function; without it the name would find this member,
        // which takes no window.
        if (Widgets.mainWindow)
            return ::FindTopmostControlAtPos(Widgets.mainWindow, globalPos);
        // Without a main window, as in the gallery, Qt's own lookup among the application's
        // windows answers, and nothing under the point gives null.
        QWidget *w = QApplication::widgetAt(globalPos);
        return w && w->isVisible() ? w : nullptr;
    }
    // Returns at once and handles no events, so timers and queued calls do not advance here; only
    // the number of waits is kept.
    void DelayAndProcessAppMessagesForNMilliseconds(int) override { ++delays; }

    // Matches by prefix, so "Nav" counts both "Nav(...)" and "Navigate(...)" lines, while "Nav("
    // counts only the first kind. An empty prefix counts every line.
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &c : calls)
            n += c.startsWith(prefix);
        return n;
    }
};
