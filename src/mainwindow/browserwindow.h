#pragma once

#include "browsercontrols.h"
#include "browserframestate.h"
#include "cleanscreen.h"
#include "floatingpanels.h"
#include "foundation/controlhost.h"
#include "mainwindow/gesturerules.h"
#include "mainwindow/mousegestures.h"
#include "mainwindow/pagemoves.h"
#include "mainwindow/sessionsettings.h"
#include "mainwindow/shutdown.h"
#include "mainwindow/startrecords.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "mainwindow/titlebar.h"
#include "mainwindow/titlebarlook.h"
#include "mainwindow/windowhost.h"
#include "mainwindow/windowlayout.h"
#include "platform/webdocument.h"

#include <QMainWindow>

#include <memory>

class QTimer;
class TDownloadsModule;
class TFavouritesModule;
class TGroupsModule;
class TMiniBrowserModule;
class TNavigationModule;
class TNewsModule;
class TPicturesModule;
class TProtectionModule;
class TTabSlotsModule;
class TWordProcessorModule;
class TMasterTimer;
class TBrowserTimerJobs;
class TBrowserServices;
class TfrmMySpecialMenu;
class TBrowserFrame;
struct TMinMaxResult;
struct TDocSnapshot;
class TfrmMultiLoadOverLay;
class TfrmBigThumb;
class TUtilityMouseRouter;
class QPainter;
class TfrmZoomer;
class Tfrm3DNavigator;
class TMouseGestures;
class TGesturePageFilter;
class TEmbeddedWB;
class TMessageHook;
enum class TShortcutClass;

// The main browser window. It owns the window, its controls (TBrowserControls, under their
// names), the master timer and one module object per feature subsystem, which holds that
// subsystem's state and operations. It is also the host of the shared controls: the host's
// fields (foundation/controlhost.h) are this window's state variables.
//
// Life: the constructor builds the form and runs the creation handler FormCreate (the window
// stays hidden, maximised, its updates marked locked, the master timer off). Showing the window
// runs FormShow, which places it, reads the command line, creates the first tabs and starts the
// master timer; the timer then finishes the start-up in two deferred stages.
class TfrmBrowser : public QMainWindow,
                    public TControlHost,
                    public TBrowserControls,
                    public TWindowHost,
                    public TGestureWindow
{
    Q_OBJECT
public:
    explicit TfrmBrowser(QWidget *parent = nullptr);
    ~TfrmBrowser() override;

    // --- Feature modules (subsystems 3 to 12).
    std::unique_ptr<TTabSlotsModule> TabSlots;
    std::unique_ptr<TNavigationModule> Navigation;
    std::unique_ptr<TProtectionModule> Protection;
    std::unique_ptr<TGroupsModule> Groups;
    std::unique_ptr<TFavouritesModule> Favourites;
    std::unique_ptr<TDownloadsModule> Downloads;
    std::unique_ptr<TMiniBrowserModule> MiniBrowser;
    std::unique_ptr<TWordProcessorModule> WordProcessor;
    std::unique_ptr<TPicturesModule> Pictures;
    std::unique_ptr<TNewsModule> News;
    // --- The window's own features.
    std::unique_ptr<TMouseGestures> Gestures;
    // The state of the window's own features, made with the window: the title bar and its look,
    // the layout, the clean screen and its scroller, the mouse moves over the page, the floating
    // panels and hints, the start-up records, the session's platform settings and the close.
    std::unique_ptr<TTitleBar> TitleBar; // made first in the constructor
    std::unique_ptr<TWindowLayout> Layout = std::make_unique<TWindowLayout>();
    std::unique_ptr<TCleanScreen> CleanScreen = std::make_unique<TCleanScreen>();
    std::unique_ptr<TPageMoves> PageMoves = std::make_unique<TPageMoves>();
    std::unique_ptr<TFloatingPanels> FloatingPanels = std::make_unique<TFloatingPanels>();
    std::unique_ptr<TStartRecords> StartRecords = std::make_unique<TStartRecords>();
    std::unique_ptr<TSessionSettings> SessionSettings = std::make_unique<TSessionSettings>();
    std::unique_ptr<TShutDown> ShutDown = std::make_unique<TShutDown>();
    // The window's texts, hints, home page and sender markers (browserframestate.h).
    TBrowserFrameState State;

    // --- The master timer (10 ms) and the work it hands to this window.
    std::unique_ptr<TBrowserTimerJobs> TimerJobs;
    std::unique_ptr<TMasterTimer> MasterTimer;
    QTimer &timerMASTER() override;

    // --- What the shared hand-over and start-up code asks of this window (browserservices.h),
    // installed from creation until the window goes.
    std::unique_ptr<TBrowserServices> Services;

    // The [prf] values as the start-up read them (the process's StartupPrefs()).
    TPrefsSnapshot &Prf;
    // The user's settings file (the process's UserPrefStore()): every setting is read and
    // written through it.
    TPrefStore &PrefStore;

    // --- Creation (FormCreate and what it runs).
    void FormCreate();
    void SetMainButtonHints(); // the set-hints routine
    static void MakeSamePictures(TImgBtn *button); // the same-pictures routine
    // The names of the image buttons that get the same-pictures treatment, in order.
    static const QStringList &SamePictureButtonNames();
    // Default place and size on a screen of that size with that task-bar allowance (-1 when
    // it could not be read).
    static QRect DefaultWindowGeometry(int screenWidth, int screenHeight, int taskbarAllowance);
    // The height the tools area opens with for a window `height` pixels high.
    static int StandardPowerToolsHeight(int height);
    // Loads a strip of frames (a PNG file) into an image list; FALSE when it cannot be read.
    static bool LoadImageListStrip(TImageList *list, const QString &fileName);

    // --- Settings applied at creation, home page and first run.
    void ApplySettingsToControls();
    void ApplyAdBlockerButtonLook();
    void DoFirstRunWork();
    // The platform browser's start page (empty when missing) and the user's home page (the
    // registry's "Hpg" key, else the platform start page).
    static QString ReadPlatformStartPageFunc();
    static QString ReadUserHomePageFunc(const QString &userName);
    // Home page Apply and the three launch-choice buttons.
    void btnAHpClick(QObject *sender);
    void rbHomePageChoicesClick(QObject *sender);
    // The shared handler of the preference check boxes and radio buttons: sets the state and,
    // after start-up, writes the key.
    void cbGenericPreferencesCheckboxClick(QObject *sender);
    // The gesture switch: Tag 1 turns gestures off, otherwise on.
    void btnGesturesONOFFClick(QObject *sender);
    // The gesture check boxes: gestures on or off, and the nine gesture switches.
    void cbxGestureSettingsClick(QObject *sender);
    // A click on the real-domain strip hides it.
    void pnlNxFxClick(QObject *sender) override;

    // --- Show (FormShow and what it runs).
    void FormShow();
    void CreateStartupBlankTabOnLayer(int layer, int slot, const QString &url, int trustLevel);
    void CreateFirstTab(); // slot 1, sent to the first page at once when there is one
    void SetBrowserControlFeatureSwitches();
    void ApplyStartupCommand(); // step 14: the first page from the command line
    void ForgetTheWelcomePage(); // the welcome page is shown at the first start only
    static QString MakersForumAddress();
    static QString UpdateCheckBaseAddress();

    // --- Screen metrics, window parameters and priorities.
    void ReadScreenLogPixelsY();
    void UpdateGlobalWindowsSystemMetrics();
    void SetThreadPriorities(int code) override;
    void DisplayChanged();

    // --- Deferred start-up (run by the master timer).
    void StartFirstPage();
    void OpenFirstPageInSlot1();
    void BringToFront();
    void RunStartupStage1();
    void RunStartupStage2();

    // --- Hand-over actions and the pending tab close (run by the master timer).
    bool RunHandOverActions();
    void CloseHotTab();
    // The address and level a handed-over page or file opens with; asks the Jungle-safe
    // question for a local file unless the default level for new tabs is Jungle-safe.
    struct THandOverTarget
    {
        QString address;
        int trustLevel = 3;
    };
    THandOverTarget PrepareHandOverTarget(const QString &target);

    // --- The program's own drop-down menu form (the host's frmMySpecialMenu), made with the
    // window; null once it went.
    TfrmMySpecialMenu *SpecialMenu() const;

    // --- The custom frame, the window messages and activation (browserframe.cpp,
    // browseractivation.cpp). The frame object paints the border, resizes and moves the window
    // through the window manager and hands the window's events to the handlers below.
    std::unique_ptr<TBrowserFrame> Frame;
    // The nick label: a left press or a right release pops up the window menu.
    void lblUsernameNickOtherTitlebarMouseDown(QObject *sender, Qt::MouseButton button);
    void lblUsernameNickOtherTitlebarMouseUp(QObject *sender, Qt::MouseButton button);
    // The window menu at a screen point, with the title-bar countdowns of its opening.
    void WMPopupSystemMenu(const QPoint &globalPos);
    // The maximised place and size for the screen the window is on; sets iTaskbarEdge and
    // bMaximizedNow.
    TMinMaxResult WMGetMinMaxInfo();
    // A maximised window takes the maximised place and size.
    void ApplyMaximizedPlacement();
    // The window was activated (1), activated by a click (2) or deactivated (0).
    void WMActivate(int how);
    // An application command (1 back, 2 forward, 3 refresh, 4 stop, 5 search, 6 favourites,
    // 7 home, 27 help, 33 print): TRUE when it was taken (not passed on).
    bool WMAppCommand(int command);
    // The window holds the activation again: the flags of media, plug-ins, mini browsers and
    // foreign dialogs that held it are cleared and the navigator pad shows again shortly.
    void MainWindowHoldsTheActivationAgain();
    // A mouse move over the window's controls: notes the user's input (now, returned) and ends
    // a plug-in hover.
    qint64 NoteUserMoveOverControls();
    // The desktop session ends: the query saves (once per process), the real end shuts down.
    void WMQueryEndSession();
    void WMEndSession();
    void EndSessionShutDown(bool final);
    // --- The close (browsershutdown.cpp). The close query decides (FALSE: the window stays, or
    // waits hidden as "CVN Waiting..." for downloads and mini browser windows); the hide saves the
    // session's state and frees the browsers; the close ends the message loop; the destruction
    // runs as the window is deleted after a close.
    bool FormCloseQuery();
    // The user's close command (the close picture, the window menu, the desktop's close): asks
    // before closing several tabs unless the user opted out; FALSE refuses the close.
    bool CloseCommandApproved();
    void FormHide();
    void FormClose();
    void FormDestroy();
    // The waiting window ends the process once no download and no mini browser window is left.
    void EndWaitingCloseIfNothingLeft() override;
    // The desktop session's real end was reached: every close handler ends the process at once.
    bool SessionEnding() const;
    // The close and relaunch pictures' action: `relaunch` asks whether to reopen the same tabs.
    void CloseThenRelaunchSameTabs(bool relaunch);
    // Activation and deactivation of the application and of the window.
    void ApplicationEvents1Activate(QObject *sender);
    void ApplicationEvents1Deactivate(QObject *sender);
    void FormActivate(QObject *sender);
    void FormDeactivate(QObject *sender);
    // TRUE when one of the program's own floating windows holds the activation.
    bool OwnFloatingWindowActive();
    // TRUE when a screen point lies over the active page (scroll bars excluded).
    bool PointOverPageArea(const QPoint &globalPos);
    // Asks the active page whether it can scroll and holds a selection, and arms the
    // activation click from the answer (ActivationClickDecision).
    void AskForActivationClickIfPageWantsIt();
    void ActivationClickDecision(const TDocSnapshot &snapshot, int viewHeight);
    // Asks the active page for the editable element that has its focus and remembers it
    // (Frame->rememberedEditable) for the next activation click.
    void RememberEditableElementOfActivePage();
    // One of the program's helpers took the activation: while starting up the session question or
    // the main window comes to the front, afterwards the main window takes it back unless a mini
    // browser or the download window lies over it; the active page gets the focus.
    void TakeTheActivationBackFromAHelper(bool startingUp);
    // The desktop's composition state (always on here).
    void SetAeroGlassEnabledFlag();

    // --- The floating forms, the utility panels and the shared handlers (floatingforms.cpp,
    // utilitypanels.cpp).
    // The multi-load overlay and the big thumbnail, made with the window; null once they went.
    TfrmMultiLoadOverLay *MultiLoadOverlay() const;
    TfrmBigThumb *BigThumb() const;
    // Shows the overlay when 4 or more pages are pending and the window is active; TRUE when it
    // shows. Hides it when forced, or when the window is minimised or no longer active.
    bool ShowMultiLoadFormIfAppropriate() override;
    void HideMultiLoadFormIfAppropriate(bool force) override;
    // The layout pass places the overlay again while it shows (unless the user dragged it).
    void RePositionTheMultiOverlayPanel();
    // TRUE when `point` (the window's client coordinates) lies in the panel's bounds grown by
    // `margin` on every side.
    bool WeAreInExpandedRect(QWidget *panel, const QPoint &point, int margin);
    bool MultiLoadOverlayVisible() override;
    // The handlers many controls share, branching on the sender.
    void GenericDblClick(QObject *sender);
    void GenericMouseMove(QObject *sender);
    void GenericMultiUseMouseUp(QObject *sender, Qt::MouseButton button, bool inside);
    // The application's hint event: the hint of the control under the mouse in the program's
    // own hint window (a null sender: the word processor's pending link hint).
    void ApplicationEvents1Hint(QObject *sender);
    bool AppHintsOn() const; // all hints show, not only those that explain a state or a shortcut
    void pnlControlsMouseMove(QObject *sender);
    void imageNavBkMouseMove(QObject *sender);
    void SetNavButtonsToNeutralBitmapsExcluding(QObject *excluded);
    void EnableDisableOpticalZoomInZoomOutControlsBasedOnCurrentPct();
    // The help and online entries of the tools menu, the help image and the help command.
    void ShowCorvalHelpPage(QObject *sender);
    void imageHelpMouseDown(QObject *sender, Qt::MouseButton button);
    void imageHelpMouseUp(QObject *sender, Qt::MouseButton button, bool inside);
    void btnToolsClick(QObject *sender); // the tools menu under its button
    void popupToolsPopup(); // the tools menu's entries as the window's state says
    void imageMnGradClick(QObject *sender);
    void AnimateImage1Click(QObject *sender);
    void Label57DblClick(QObject *sender);
    // The tools menu (btnTools) and the Antifreeze note of the preference pages.
    QMenu *popupTools = nullptr;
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
    QLabel *Label57 = nullptr;
    // The maker's pages behind the online entries of the tools menu, by entry name.
    static QString MakersPageAddress(const QString &entryName);

    // --- Layout (browserlayout.cpp): the control panel at every width and size mode, the panel
    // stack, the splitter, the tools area and the maximised workspace.
    void SetControlPanelControlMetrics(int mode, bool keepFavouritePictures) override;
    void AdjustNavAndRightOfNavButtonPlacements() override;
    void ResizeMasterPanels() override;
    void FormResize();
    void DoFakeFormResize() override;
    void PaintPageAreaBackground();
    void splitterPrimaryMoved();
    bool splitterPrimaryCanResize();
    // The tools area.
    void GenericPowerToolsCloseClick();
    void pcPowerToolsChanging(bool &allowChange);
    void pcPowerToolsChange();
    void pcPowerToolsDrawTab(QPainter &painter, int index, const QRect &rect, bool active);
    void pcPowerToolsDragDrop(const QPoint &pos);
    // Opens the tools area at `page` (making room for it as its page change does).
    void ShowPowerToolsPage(QWidget *page) override;
    void SetMaxWorkSpace(bool on, bool relayoutAfter);
    void btnMaxWorkSpaceClick(QObject *sender);
    void btnReturntoBrowserModeClick(QObject *sender);
    QString sLastSelectedQGName;
    // The control of this window named `name`, null when it has none.
    QWidget *LayoutControl(const QString &name);

    // --- Host operations routed to the modules (browserhost.cpp). Every operation of the
    // shared controls' host (foundation/controlhost.h) is here; each goes to the module that
    // owns it, or is this window's own.
    // Tabs and browser slots.
    void MakeTabActiveTabAndSetiActivePageNDX(int layer, int slot, bool showTabMoveButtons, bool flag1,
                                              bool flag2) override;
    void AdjustTabSizesForActiveLayer() override;
    void AdjustPageTabSizeProc(int layer, int position) override;
    int GetNumberOfTabPanelAtActivePageIndexFunc(int layer, int index) override;
    void Closethistab2Click(QObject *sender) override;
    void HideAllUncheckedTabPanelCheckBoxes() override;
    void HideAllTabPanelCloseButtons() override;
    void EnableDisableTabMoveLeftMoveRightButtsBasedOnLayerTabCount() override;
    void HidePnlPortableAndResetItsButtonPositions() override;
    TTabPanel *GetTabPanelFromPanelNumFunc(int slot) override;
    QWidget *GetWBFromPanelNumFunc(int slot) override;
    int LayerPanelAdjWidthFunc() override;
    void TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(int buttonCode) override;
    bool GoFocusTheCurrentWBIfConditionsPermit() override;
    void NavToURLInCurrentORNextAvailTabifTRUE(bool nextFreeTab, const QString &url, int trustLevel, bool rediZevu,
                                               const QString &headers, bool tabFlag, bool lastFlag) override;
    void BeginTabDrag(TTabPanel *tab) override;
    void ShowPopupTabPanel(const QPoint &globalPos) override;
    void SwitchPageTrustLevelClick(QAction *item) override;
    // A slot's web-browser control, as the tab button's trust change drives it.
    void SetWBSilent(QWidget *wb, bool silent) override;
    void DetachWBEventHandlers(QWidget *wb) override;
    void AttachWBEventHandlers(QWidget *wb) override;
    void NavigateWB(QWidget *wb, const QString &url) override;
    int WBReadyState(QWidget *wb) override;
    QString WBLocationURL(QWidget *wb) override;
    bool WBHasDocument(QWidget *wb) override;
    bool WBDocumentHasFocus(QWidget *wb) override;
    // Navigation.
    void Go(QWidget *wb, const QString &url, const QString &flags, const QString &frameName,
            const QString &headers) override;
    bool ParseTimerRunning() override;
    void GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled() override;
    // Protection.
    void DisableScriptsJavaActiveXThisWB(QWidget *wb) override;
    void AdjustScriptsJavaActiveXonWBforTrustLevel(QWidget *wb, int trustLevel) override;
    void NeutralizeSelectedWindowAndDocumentEventHandlers(QWidget *wb, bool bForceJungleSafe, bool bNotATab,
                                                          int iTrustLevel) override;
    // Favourites and the address bar.
    void ChangeEditAddressWidthProcPerbtnRSSVisibility(int width, bool rssVisible) override;
    void ShowHideFavButtonsChecksForOnOffFlags(bool show) override;
    void ClearAndReloadGFXIconSelector() override;
    bool IsGFXIconSelectEmpty() override;
    void FavButtonPanelMouseDown(QObject *sender, Qt::MouseButton button) override;
    QString AddressBarText() override;
    void ClearAddressBarAndShowDefaultIcon() override;
    // Pictures.
    QString ChewUpURLandSpitOutThumbNameFunc(const QString &url) override;
    bool PictureCaptureOnHover() override;
    // This window's own: the master timer's parts and the frame.
    bool MaxWorkspaceOn() override;
    void EnableTimerTHXIfTrue(bool enable) override;
    void ShowOrHideExtraControlPanelButtons(bool show, int code) override;
    void ShowOrHideExtraBottomPanelButtons(bool show, int code) override;
    void WriteSupplementalModelessFlag(bool modeless) override;
    void ResetToCorvalLogoIfNotShowing(bool flag) override;
    // The window as its modules see it (windowhost.h), over the fields above.
    QWidget &Window() override { return *this; }
    bool IsModalUIUp() const override { return bModalUIUp; }
    void SetTitleBarActive(bool active) override { bTitleBarActive = active; }
    int ActiveLayer() const override { return Slots.iActiveLayer; }
    int LayerTabCount(int layer) const override { return Slots.iLayerTabCount[layer]; }
    // The tabs' (src/slots): the offline mark of the timer jobs.
    bool IsGlobalOffline() override;
    // The window's measures and menu slot as the protection module reads them (windowhost.h).
    int ControlPanelMode() const override { return Layout->iControlPanelMode; }
    int TopBorderMetric() const override { return TitleBar->iTopBorderMetric; }
    int TopBorderCY() const override { return iTopBorderCY; }
    int FeuxTopHeight() const override { return TitleBar->iFeuxTopHeight; }
    int PowerToolsPnlHeight() const override { return Layout->iPowerToolsPnlHeight; }
    int SecModeMenuSlot() const override { return iSecModeMenuSlot; }
    void SetNeutralImageButtonsTop() override;
    void HideUtilityPanelsAndRepaintIfNeeded(QWidget *panelToKeep, bool hideAll) override;
    bool ApplicationActive() override;
    QPoint CursorPos() override;
    QWidget *FindTopmostControlAtPos(const QPoint &globalPos) override;
    void DelayAndProcessAppMessagesForNMilliseconds(int ms) override;
    // The batch-load overlay as the QuickGroups code sees it (windowhost.h).
    QWidget *MultiLoadOverlayForm() override;
    void ShowMultiLoadPageCount(int count) override;

    // --- The window's buttons and pictures (browserbuttons.cpp): every one is connected to its
    // handler here, the feature modules' handlers included.
    void ConnectButtonHandlers();
    // Home: the active tab goes to the home page (a tab below Cautious is switched to Cautious
    // with the home page as its reload).
    void btnHomeClick(QObject *sender) override;
    // The title bar's minimise, maximise/restore, close and relaunch pictures: a press marks
    // the picture pressed; the release over it within 2 s runs its action.
    void SysImageButtonsMouseDown(QObject *sender, Qt::MouseButton button);
    void SysImageButtonsMouseUp(QObject *sender, Qt::MouseButton button, bool inside);
    // Switches the window between maximised and normal.
    void MaximizeRestoreToggle();
    // Work of this window not built yet (browserparts.cpp): each announces itself as a stand-in.
    // Opens the tools area on the preference pages, or closes it when they show.
    void btnUserPrefsClick(QObject *sender);
    void rbNewWindowChoiceClick(QObject *sender); // where new windows open
    // Cycles the control panel's size mode (the down toggle 1, 2, 3; otherwise 1, 3, 2).
    void btnCleanScreenToggleUpClick(QObject *sender) override;
    void btnInvoke3DNavClick(QObject *sender); // the 3D navigator pad
    void popupClicklessClick(QAction *item); // the clickless scroller's menu
    // --- The window's shared button handler (of buttons and menu entries made by the window
    // and its modules; the tab menu's icon entry among them).
    void btnGenericButtonClick(QObject *sender) override;
    // --- Parts of the window the master timer's tick asks for that are not built yet
    // (browserparts.cpp): each is a stand-in with the neutral answer.
    // The frame and activation (browserframe.cpp, browseractivation.cpp): the end of a frame
    // drag with the minimum-size check, the activation click and the border repaint.
    void GoDoFormMinSizeCheckAndFinalNCBorderHDCReleaseIfTrue();
    void FeuxClickDisplaceUpclickThenMoveCursorBackToOrigPT(); // the activation click
    void DoNCBorderRedrawNow() override;
    // The multi-load overlay and the screen magnifier (zoomer.cpp): the magnifier window once it
    // was opened (else null), its live mode and the refresh of its picture.
    QWidget *frmZoomer();
    bool MagnifierLiveMovieMode();
    void UpdateZoomerImageAtCursor();
    bool IsPowerToolsPageShowingFunc(const QString &page, int minHeight) override;
    bool PowerToolsOpen();
    bool WPPageActive();
    bool QGPageActive();
    // Hover look-ups and pop-out panels.
    bool PluginHoverLookup(); // TRUE when the tick is to end
    void ControlAreaHover();
    void AutoHidePopOutPanels();
    // The message hook, the clickless scroller and the 3D navigator pad.
    void ReattachApplicationMessageHook();
    void BottomControlsAutoHide();
    bool ClicklessScrollerStep(); // TRUE when the tick ends here (a slow zone's wait)
    QWidget *frm3DNavigator() override;
    void ShowOrHide3DNavigatorForAppState(bool refocus);
    // --- Parts of the window that its creation, show and start-up steps ask for and that are
    // not built yet (browserparts.cpp): each is a stand-in with the neutral answer.
    // The display-mode check (displaymodefix.cpp): warns of an inadequate screen; TRUE, the
    // program goes on.
    bool GoCheckColorDepthAndDimensionsAndForceIfInadequateOrSuperHalt();
    // The custom frame: a press on the title bar (it moves the window) and a double click on it.
    void pnlFeuxTopMouseDown(QObject *sender, Qt::MouseButton button);
    // Offline mode (browseroffline.cpp): whether the program works offline, the switch that
    // takes the whole program offline or online and gives the active tab its zone's trust level
    // again, the tools menu's entry and the status bar's "Click to Connect" panel.
    bool WorkingOffline();
    void SetGlobalOfflineAndShowActiveTabZoneIcon(bool offline, QWidget *wb);
    void WorkOffline1Click(QObject *sender);
    void pnlWorkingOfflineClick(QObject *sender);
    // The tools area opened to `height` pixels above the status and bottom bars (0 or 1 closes
    // it), under a window-update lock when `lock`; `onlyGrow` never lowers the bottom area.
    void ResizeObjsForPowerToolsPnlSizeChangeTo(int height, bool lock, QObject *sender, bool onlyGrow) override;

    // --- The title bar (titlebarlookform.cpp, TitleBar): painted active or inactive.
    void MakeTitleBarActiveIfTrue(bool active) override { TitleBar->MakeTitleBarActiveIfTrue(active); }
    // Routes of the activation code (browseractivation.cpp) and the colour swatches
    // (utilitypanels.cpp) to the title bar.
    bool BrowsePopOrDownloadWindowIsOnTopFunc(const QPoint &screenPt, bool downloadOnly, bool &pointInside)
    {
        return TitleBar->BrowsePopOrDownloadWindowIsOnTopFunc(screenPt, downloadOnly, pointInside);
    }
    void btnDefaultGestColorClick(QObject *sender) { TitleBar->btnDefaultGestColorClick(sender); }
    // The button press that ends a running pick (pageclicks.cpp): the pick ends, the colour is
    // taken and the navigator pad is put back after 35 ticks.
    void EndEyedropperPickOnClick();

    // --- The preference pages (preferencepages.cpp): the controls of the folder, Antifreeze and
    // file-action settings, the buttons that open further dialogs, and the shared handlers of the
    // pages' spin buttons, combo boxes, folder choosers and tabs.
    QCheckBox *cbxEnableCorvalAntifreeze = nullptr; // [wonce] DntShwAFrz4Evr, stored as not ticked
    QComboBox *comboInitialAntifreezeMinutes = nullptr; // [prf] InitCAgRspCk
    QComboBox *comboIgnoreAWhileMinutes = nullptr; // [prf] AWhlCAgRspCk
    QLineEdit *edFolderDLMgr = nullptr;
    QLineEdit *edFolderSavePicsAs = nullptr;
    QLineEdit *edFolderCorvalSlideshow = nullptr;
    QLineEdit *edFolderSaveMediaAs = nullptr;
    QLineEdit *edFolderDMedia = nullptr;
    QLineEdit *edFolderPicStore = nullptr;
    QLineEdit *edFolderWPDocs = nullptr;
    TImgBtn *btnBrowseFolderDlgMgr = nullptr;
    TImgBtn *btnBrowseFolderSavePicsAs = nullptr;
    TImgBtn *btnBrowserFolderCorvalSlideshow = nullptr;
    TImgBtn *btnBrowseFolderSaveMediaAs = nullptr;
    TImgBtn *btnBrowseFolderDMedia = nullptr;
    TImgBtn *btnBrowseFolderPicStore = nullptr;
    TImgBtn *btnBrowseFolderWPDocs = nullptr;
    QTreeWidget *ListViewMediaFiles = nullptr; // the file-action list
    TImgBtn *btnOptOutSettings = nullptr; // " Second Chance Warning Settings... "
    TImgBtn *btnSessionLauncherSettings = nullptr; // " Browser Session Launcher Settings... "
    QAction *CorvalUserOptions1 = nullptr; // the tools menu's entry of the preference pages
    QAction *InternetOptions1 = nullptr; // " Internet Options"
    QAction *Changetitlebarcolorandanimationsettings1 = nullptr; // the title bar's menu entry
    void BuildPreferencePages(); // the controls above; called by the form's builder
    // The spin buttons: the number in the spin's label one up or down (1 to 99, wrapping).
    void GenericSpinUpClick(QObject *sender);
    void GenericSpinDownClick(QObject *sender);
    // The Antifreeze combo boxes: the chosen minutes are written as milliseconds.
    void comboGenericComboChange(QObject *sender);
    // A folder's " Browse... " button: the folder dialog, then the folder's key and variable.
    void btnBrowseToSetUserFolderClick(QObject *sender);
    // The preference pages' page change (fills the chosen page) and their owner-drawn tabs.
    void pcUserPrefsChange();
    void pcUserPrefsDrawTab(TPageControl *pages, QPainter &painter, int index, const QRect &rect, bool active);
    // The dialogs the preference pages open, each modally inside the modal bracket.
    void btnOptOutSettingsClick(QObject *sender);
    void btnSessionLauncherSettingsClick(QObject *sender);
    void btnInternetOptionsClick(QObject *sender);
    // The bottom bar on (Tag 1) or off (Tag 0), and its show and hide.
    void btnControlBottomOnOFFClick(QObject *sender);
    void ShowHideBottomControls(bool show);
    // --- The screen magnifier, the display-mode check (zoomer.cpp, displaymodefix.cpp).
    // The tools menu's " Zoomer" entry and its key Ctrl+Alt+Z; called by the form's builder.
    void BuildZoomerEntries();
    // Opens the magnifier (made on first use) and starts its refresh.
    void ShowZoomer1Click(QObject *sender);
    TfrmZoomer *Zoomer() const;
    QAction *ShowZoomer1 = nullptr;
    // Colour bits of the screen as the display check last measured them.
    int iScreenColorBits = 0;
    // At least 16 colour bits and 1024 x 600 pixels (a platform without a display passes).
    bool GraphicsCardColorDepthAndDimensionsAreAdequate();
    // --- The desktop: home page import, the word processor's document types and the default
    // web browser (browserdesktop.cpp, desktopintegration.h), and the platform settings of a
    // session (sessionsettings.cpp).
    TImgBtn *btnIHP = nullptr; // " Import My IE Home Page "
    TImgBtn *btnMakeDefaultWB = nullptr; // " Make Corval My Default Web Browser "
    void BuildDesktopIntegration(); // the two buttons on the first preference page
    // A home-page text holds a "." or is exactly "about:clicks" or "about:blank".
    static bool HomePageTextIsValid(const QString &text);
    // Puts the platform start page into the home-page edit and applies it when it is valid.
    void btnIHPClick(QObject *sender);
    // Makes the browser the desktop's default web browser (xdg-settings).
    void btnMakeDefaultWBClick(QObject *sender);
    // The hide's default-browser offer and document-type registration: the default-browser
    // test; in the primary instance, unless the test or the user's opt-out forbids it, the
    // "Default Browser Confirmation" question; then the "cwp" and "cwpe" document types, and
    // the desktop told that associations changed. Each step is guarded on its own.
    void OfferDefaultBrowserAndRegisterDocumentTypes();
    // The platform settings of a session: what the show sets for the session (the
    // application's menu effects off; the web engine's version and the system's product name
    // read), what the creation sets (the default trust level for new tabs), and the restore
    // when no browser or mini browser window of any user is visible any more.
    void ReinitPrimarySessionSuppressYuckySoundsPlusOtherUserRegSettings();
    void LoadBrowserSettingsINIProc();
    void RestoModRegistryFlagsOnCLOSEIfNoVisibleCorvalsInOceanAnyUser();

    // --- The clean screen, the bottom bar's pop-up and auto-hide and the clickless scroller
    // (browserscroller.cpp, clicklessrules.h).
    void BuildClicklessScroller(); // connects the scroller, the status bar and the bottom bar
    // F11 and the tools menu's full-screen entry: the bottom bar and the control panel's mode
    // together (small -> full with the bar, full -> medium and medium -> small without it).
    void ToggleNextCleanScreenState();
    void StatusBarControlsForBottomShowMouseMove(QObject *sender, int x);
    void RestoreCollapsedBottomControlsBar();
    void pnlBottomControlsMouseMove(int x);
    void imageClicklessScrollClick();
    void ResetClicklessScroller() override; // the scroller idle again: no offset, no dwell, no click
    // The bottom bar's places for its width (the scroller centred, the on/off buttons at the
    // right end) and its room rules (what runs into the scroller hides).
    void LayOutBottomControls();
    void DrawBottomBarPictures(); // the scroller's and the skid pad's pictures
    bool ApplyBottomBarRoomRules(); // TRUE when a control was shown or hidden
    void imageBottomControlsDblClick(); // shows or hides the page counter
    void FullScreen1Click(QObject *sender); // the tools menu's screen-mode entry
    QAction *FullScreen1 = nullptr;

    // --- The 3D navigator pad (navigatorpad.cpp): a child of this window, null while it is off.
    void BuildNavigatorPad(); // its settings from [prf]
    Tfrm3DNavigator *NavigatorPad() const override;
    QObject *NavigatorPadCross() const override;
    // F2: turns a shown pad off, otherwise makes one at the pointer and saves its place.
    void Invoke3DNavigatorAtCursor();
    // The page menu's " 3D Navigator": the pad (made when there is none) goes to the pointer.
    void Menu3DNavigatorAtCursor();
    void Move3DNavigatorToCursorAndSavePosition();
    void Save3DNavigatorPosition(); // bopt.ini [ThreeDeeNav]: Quad, Left, Top, UserHasMoved3DNav
    void EraseStoredPositionOf3DNavigator();
    void Restore3DNavigatorFromSavedPosition(); // at the delayed start-up
    void Place3DNavigatorByCorner(); // keeps the pad's distances from its corner
    void Show3DNavigatorPad(bool refocus);
    void Start3DNavigatorHoverDelay();
    bool Is3DNavigatorBlockedFunc();
    void Go3DNavLayerUp();
    void Go3DNavLayerDown();
    void image3DNavDragBarMouseDown(Qt::MouseButton button, int y);
    int i3DNavHoverDelay = 0; // [prf] 3DtrspDLay100: ticks before the mouse-over alpha

    // The form's own parts, for tests: the layout pass count and the first-show count.
    int LayoutPassCount() const { return m_layoutPasses; }
    int ShowCount() const { return m_showCount; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

public:
    // --- Keyboard, wheel and clicks over pages (messagehook.cpp, shortcuttable.cpp): the
    // application message hook and the commands of its shortcut table.
    TMessageHook *MessageHook = nullptr; // a child of the window; made when first attached
    // TRUE when the class of non-standard shortcuts is on (AltKeyShortcutsAllowedFunc and its
    // two siblings); a switched-off class shows its notice for 2.5 s.
    bool ShortcutClassAllowed(TShortcutClass shortcutClass);
    // Zoom of the active page 10 % in or out (the keys and Ctrl+wheel).
    static constexpr int kMinZoomPercent = 30;
    static constexpr int kMaxZoomPercent = 500;
    static int SpunZoomPercent(int percent, bool in);
    void btnSpinZoomInClick(QObject *sender);
    void btnSpinZoomOutClick(QObject *sender);
    void SpinZoom(bool in);
    // Ctrl+1 .. Ctrl+9: the tab at position n of the active layer becomes active.
    void ActivateTabAtPositionByKey(int n);
    // Backspace (back, when the user wants it) and Ctrl+Backspace (back; with Shift forward);
    // TRUE when the key is taken. Never on a secure page, never while a text field has the focus.
    bool BackspaceBackOrForward(int key, Qt::KeyboardModifiers held);
    // --- End of the keyboard, wheel and clicks block.

private:
    void BuildForm(); // browserform.cpp
    void BuildTitleBar();
    void BuildControlPanel();
    void BuildTabArea();
    void BuildBottomArea();
    void BuildFeaturePages();
    void BuildPictureTemplates();
    void BuildFrame(); // browserframe.cpp
    void FillFavouritesControls(); // browserform.cpp: the favourites code's record of controls
    void FillProtectionControls(); // the protection module's record of the controls it uses
    void LayOutBottomBar();
    void ConnectFormHandlers(); // browsersettings.cpp
    void AttachToMasterTimer();
    void ApplyStartValues(); // browserstartvalues.cpp

    void BuildFloatingFormsAndUtilityHandlers(); // utilitypanels.cpp
    void DestroyFloatingFormsAndUtilityHandlers();
    TUtilityMouseRouter *m_mouseRouter = nullptr;
    void ApplyControlPanelPlaces();
    void AlignPanels();
    int BottomBarsHeight() const;
    bool m_powerToolsWaitCursor = false; // the tools area's page change shows the hourglass
    bool m_powerToolsTabClicked = false; // the page change comes from a click on the area's tab row
    void ShowOrHideBottomAndStatusForWidth();
    void DrawLayoutPictures();
    void ConnectLayoutHandlers();
    void MakeRoomForPowerToolsPage(int requested, bool compareWithRequestOnly = false);
    QHash<QString, QPointer<QWidget>> m_layoutControls;
    int m_layoutPasses = 0;
    int m_showCount = 0;

    // The close's own steps (browsershutdown.cpp).
    void ShowReminderNoticeOnClose();
    void HideForClose();
    void WatchWaitingClose();
    void SaveSettingsOnHide();
    void ClearActiveSlotForClose();
    void SwitchMagnifierOffForClose();
    QMetaObject::Connection m_waitingWatch;
    bool m_destroyWhenDeleted = false; // the window closed: its deletion runs the destruction
    // The magnifier window: a window of its own (no owner), made on first use, kept until the
    // main window goes.
    std::unique_ptr<TfrmZoomer> m_frmZoomer;
    QPointer<Tfrm3DNavigator> m_pad; // the 3D navigator pad
    void Go3DNavLayer(int layer);

    // --- Mouse moves and gestures over the page and the colour buttons (browsergestures.cpp,
    // browserpagemoves.cpp). Points are page points: the page view's own coordinates.
public:
    // A mouse move over the window: `p` is the page point (the active page view's coordinates),
    // `globalPos` the screen point. Never swallows the move.
    void PageMouseMove(const QPoint &p, const QPoint &globalPos, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers modifiers);
    // Whether the left-button drag at the pointer may draw a gesture: Ctrl held, the page's
    // background, or a plain text element while no text is selected.
    bool LeftDragIsGesture(Qt::KeyboardModifiers modifiers);
    void EndFavouriteBarHover();
    // The link of an element the page reported under the pointer, its picture and whether the
    // link is a web address: into sHRefFromAnchor, sHRefUnderMouse, sImgSrcUnderMouse,
    // bHRefIsHTTP and the link preview's address. Returns the link (empty when none).
    QString GetHRefFromAnchor(const TPointerInfo &element);
    // The element the page found inside a FRAME or IFRAME at ptFrameHitPoint (the probe walks
    // nested frames itself): the frame's offset into ptFrameDrillOffset, the IFRAME kept, and the
    // element's link recorded as for the top document.
    void DrillToFrameElement(const TPointerInfo &element, bool isIFrame);
    // A screen point on one of the window's visible drop-down panels or the magnifier.
    bool PointIsInAnyVisibleOverlayPanels(const QPoint &screenPt) override;
    // The gestures' view of the window (mousegestures.h).
    QObject *GestureSender() const override { return State.pGestureSender; }
    QObject *ShortcutSender() const override { return State.pShortcutSender; }
    int GestureTrailColor() const override { return TitleBar->iGestureTrailColor; }
    // The status link on the real-domain strip, and the picture tool's notice that the link under
    // the pointer names a picture that can be captured.
    QPointer<QLabel> lblStatusLink;
    QPointer<QLabel> lblImageDownloadAvail;

private:
    int SkidPadRange() const; // 2 large, 3 medium, 4 small, from the skid pad's menu
    void BuildGestures(); // the trail overlay, the page watch and the colour buttons
    void BuildPageMoveLabels(); // the status link and the picture tool's " available " labels
    // The steps of a mouse move over the page (browserpagemoves.cpp); each returns FALSE when
    // the move needs nothing more.
    bool NavigatorSkidPadMove(const QPoint &globalPos, Qt::MouseButtons buttons, TEmbeddedWB *wb);
    bool BottomSkidPadMove(const QPoint &globalPos, Qt::MouseButtons buttons, TEmbeddedWB *wb);
    bool NavigatorPadReachMove(const QPoint &globalPos);
    void LookUpElementUnderPointer(const QPoint &p, qint64 now, TEmbeddedWB *wb);
    void AfterPageLookUp(const QPoint &p);
    void ShowStatusLinkForElement(const TPointerInfo &element, bool withDomains);
    bool LinkPreviewShowing() const;
    TGesturePageFilter *m_gestureFilter = nullptr;
    // --- End of the mouse moves and gestures.
};

// The process's main window and shared-operations form.
extern TfrmBrowser *frmBrowser;
