#pragma once

#include "foundation/floatingpanelsport.h"
#include "foundation/layoutport.h"
#include "foundation/peer.h"
#include "mainwindow/browsercontrols.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QtGlobal>

class QAction;
class QLabel;
class QMenu;
class QObject;
struct TBrowserFrameState;
class TControlHost;
class TDownloadsModule;
class TMediaModule;
class TFavouritesModule;
class TfrmBigThumb;
class TfrmMultiLoadOverLay;
class TGroupsModule;
class TMasterTimer;
class TNavigationModule;
class TPicturesModule;
class TPrefStore;
class TPrefsSnapshot;
class TTabSlotsModule;
class TUtilityMouseRouter;
class TWindowButtons;
class TWindowHost;

// The floating utility panels, the application's hints and the floating forms (the multi-load
// overlay, the big thumbnail), the handlers many of the window's controls share, the tools menu
// with its help and online entries, and the neutral look of the navigation and zoom buttons
// (utilitypanels.cpp). The window makes it with what it works through and keeps it as
// FloatingPanels; its set-up builds the forms, the tools menu's entries and the shared routing.
// The feature modules reach its overlay, panel and help operations through TFloatingPanelsPort.
class TFloatingPanels : public TFloatingPanelsPort
{
public:
    // `popupTools` and `Label57` are the window's tools menu and the Antifreeze note of the
    // preference pages: the set-up makes them, other features of the window add to them.
    TFloatingPanels(TWindowHost &window, TControlHost &host, TBrowserControls &controls, TBrowserFrameState &state,
                    TPrefsSnapshot &prf, TPrefStore &prefStore, QMenu *&popupTools, QLabel *&label57,
                    TPeer<TMasterTimer> masterTimer, TPeer<TTabSlotsModule> tabSlots,
                    TPeer<TNavigationModule> navigation, TPeer<TFavouritesModule> favourites,
                    TPeer<TPicturesModule> pictures, TPeer<TGroupsModule> groups, TPeer<TDownloadsModule> downloads,
                    TPeer<TMediaModule> media, TPeer<TWindowButtons> buttons, TPeer<TLayoutPort> layout);
    ~TFloatingPanels();
    TFloatingPanels(const TFloatingPanels &) = delete;
    TFloatingPanels &operator=(const TFloatingPanels &) = delete;

    QPointer<QWidget> frmMultiLoadOverLay; // the multi-load overlay while it exists
    // The search-engine chooser: null until the address bar makes it; the hide routine skips a
    // panel that does not exist.
    QPointer<QWidget> pnlSearchSelect;
    QString sPendingWPLinkHint; // a link hint the word processor left for the next hint event
    QString sLastAppHint; // the hint of the control under the mouse, as last handed on
    qint64 dwLastPanelMoveTick = 0; // monotonic ms of the last control-panel mouse move acted on
    qint64 dwLastUserInputTick = 0; // monotonic ms of the last mouse move over the controls
    bool bPriorityRestorePending = false; // the plug-in hover's raised priority is to go back
    bool bAntifreezeTestMode = false; // the message hook sends CorvalSweepwarden no heartbeat
    bool bMultiLoadCancelled = false; // the overlay's cancel: the message hook stops the batch
    bool bMultiOverlayMoved = false; // the user dragged the overlay: it keeps its place

    // The entries of the tools menu (btnTools).
    QAction *WorkOffline1 = nullptr;
    QAction *PrintMenu1 = nullptr;
    QAction *IEFavorites1 = nullptr;
    QAction *IEHistory1 = nullptr;
    QAction *ShowFlaggedWordspanel1 = nullptr;
    QAction *menuDividerSmMet = nullptr;
    QAction *Help1 = nullptr;
    QAction *Reportabuglaunchesinnewtab1 = nullptr;
    QAction *CorvalFeedbackForum1 = nullptr;
    QAction *CorvalBlog1 = nullptr;
    QAction *CorvalWiki1 = nullptr;
    QAction *CorvalShopping1 = nullptr;
    QAction *AboutCorvalon1 = nullptr;
    QAction *CorvalHomePagelaunchesinanewtab1 = nullptr;
    QAction *Checkforupdates1 = nullptr;

    // --- Set-up and end.
    // Makes the floating forms, the tools menu and its entries and the Antifreeze note, and
    // routes the shared handlers' sources (those made so far: run after the form's builder).
    void BuildFloatingFormsAndUtilityHandlers();
    // The routing ends and the floating forms and the special menu go, while the window is whole.
    void DestroyFloatingFormsAndUtilityHandlers();

    // --- The floating forms.
    // The multi-load overlay and the big thumbnail, made with the window; null once they went.
    TfrmMultiLoadOverLay *MultiLoadOverlay() const;
    TfrmBigThumb *BigThumb() const;
    // Shows the overlay when 4 or more pages are pending and the window is active; TRUE when it
    // shows. Hides it when forced, or when the window is minimised or no longer active.
    bool ShowMultiLoadFormIfAppropriate() override;
    void HideMultiLoadFormIfAppropriate(bool force) override;
    // The layout pass places the overlay again while it shows (unless the user dragged it).
    void RePositionTheMultiOverlayPanel();
    bool MultiLoadOverlayVisible() override;
    // The overlay as a widget (null while it is not made), and its count of pages still to load
    // showing `count`, painted at once.
    QWidget *MultiLoadOverlayForm() override;
    void ShowMultiLoadPageCount(int count) override;

    // --- The utility panels.
    // TRUE when `point` (the window's client coordinates) lies in the panel's bounds grown by
    // `margin` on every side.
    bool WeAreInExpandedRect(QWidget *panel, const QPoint &point, int margin);
    // Hides the utility panels except `panelToKeep` (all with `hideAll`, else those the mouse
    // left) and repaints when any went.
    void HideUtilityPanelsAndRepaintIfNeeded(QWidget *panelToKeep, bool hideAll) override;
    // The master timer's sweep: the pop-out panels the mouse left go.
    void AutoHidePopOutPanels();
    void imageMnGradClick(QObject *sender);
    void AnimateImage1Click(QObject *sender);

    // --- The handlers many controls share, branching on the sender.
    void GenericDblClick(QObject *sender) override;
    void GenericMouseMove(QObject *sender);
    void GenericMultiUseMouseUp(QObject *sender, Qt::MouseButton button, bool inside);
    // The application's hint event: the hint of the control under the mouse in the program's
    // own hint window (a null sender: the word processor's pending link hint).
    void ApplicationEvents1Hint(QObject *sender);
    bool AppHintsOn() const; // all hints show, not only those that explain a state or a shortcut

    // --- The control panel's mouse moves and the neutral buttons.
    // A mouse move over the window's controls: notes the user's input (now, returned) and ends
    // a plug-in hover.
    qint64 NoteUserMoveOverControls() override;
    void pnlControlsMouseMove(QObject *sender);
    void imageNavBkMouseMove(QObject *sender);
    void SetNavButtonsToNeutralBitmapsExcluding(QObject *excluded);
    void SetNeutralImageButtonsTop();
    void EnableDisableOpticalZoomInZoomOutControlsBasedOnCurrentPct() override;

    // --- Help, the tools menu and the Antifreeze test.
    // The help and online entries of the tools menu, the help image and the help command.
    void ShowCorvalHelpPage(QObject *sender) override;
    void imageHelpMouseDown(QObject *sender, Qt::MouseButton button);
    void imageHelpMouseUp(QObject *sender, Qt::MouseButton button, bool inside);
    void btnToolsClick(QObject *sender); // the tools menu under its button
    void popupToolsPopup(); // the tools menu's entries as the window's state says
    void Label57DblClick(QObject *sender);
    // The maker's pages behind the online entries of the tools menu, by entry name.
    static QString MakersPageAddress(const QString &entryName);
    // The update check's site; "Check for updates" opens its page of this version.
    static QString UpdateCheckBaseAddress();

private:
    TWindowHost &Window;
    TControlHost &Host;
    TBrowserControls &Controls;
    TBrowserFrameState &State;
    TPrefsSnapshot &Prf;
    TPrefStore &PrefStore;
    QMenu *&popupTools;
    QLabel *&Label57;
    TPeer<TMasterTimer> MasterTimer;
    TPeer<TTabSlotsModule> TabSlots;
    TPeer<TNavigationModule> Navigation;
    TPeer<TFavouritesModule> Favourites;
    TPeer<TPicturesModule> Pictures;
    TPeer<TGroupsModule> Groups;
    TPeer<TDownloadsModule> Downloads;
    TPeer<TMediaModule> Media;
    TPeer<TWindowButtons> Buttons;
    TPeer<TLayoutPort> Layout;
    TUtilityMouseRouter *m_mouseRouter = nullptr;
};
