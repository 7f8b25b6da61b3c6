#pragma once

#include "browsercontrols.h"
#include "browserframestate.h"
#include "cleanscreen.h"
#include "floatingpanels.h"
#include "foundation/controlhost.h"
#include "mainwindow/gesturerules.h"
#include "mainwindow/startrecords.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "mainwindow/titlebar.h"
#include "mainwindow/titlebarlook.h"
#include "mainwindow/windowhost.h"
#include "mainwindow/windowlayout.h"
#include "platform/webdocument.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QMenu;
class QTimer;
class TDownloadsModule;
class TMediaModule;
class TFavouritesModule;
class TGroupsModule;
class TMiniBrowserModule;
class TNavigationModule;
class TNewsModule;
class TPicturesModule;
class TBrowserPreviewHost;
class TProtectionModule;
class TPrivacyModule;
class TTabSlotsModule;
class TWordProcessorModule;
class TDictionaryModule;
class TOfflineMode;
class THandOvers;
class TMasterTimer;
class TBrowserTimerJobs;
class TBrowserServices;
class TfrmMySpecialMenu;
class TBrowserFrame;
class TShutDown;
struct TMinMaxResult;
struct TDocSnapshot;
class TfrmMultiLoadOverLay;
class TfrmBigThumb;
class TWindowButtons;
class QPainter;
class Tfrm3DNavigator;
class TNavigatorPad;
class TMagnifier;
class TDisplayCheck;
class TDesktopIntegration;
class TSessionSettings;
class TMouseGestures;
class TPageMoves;
class TPreferencePages;
class TMessageHook;
class TBrowserHost;
class TKeyCommands;

// The main browser window. It owns the window, its controls (TBrowserControls, under their
// names), the master timer and one module object per feature subsystem, which holds that
// subsystem's state and operations. The host of the shared controls (TBrowserHost, Host) is made
// first; the window reaches the host's fields (foundation/controlhost.h) under their names.
//
// Life: the constructor builds the form and runs the creation handler FormCreate (the window
// stays hidden, maximised, its updates marked locked, the master timer off). Showing the window
// runs FormShow, which places it, reads the command line, creates the first tabs and starts the
// master timer; the timer then finishes the start-up in two deferred stages.
class TfrmBrowser : public QMainWindow,
                    public TBrowserControls,
                    public TWindowHost
{
    Q_OBJECT
public:
    explicit TfrmBrowser(QWidget *parent = nullptr);
    ~TfrmBrowser() override;

    // --- The shared controls' host (browserhost.h), made first and installed from creation until
    // the window goes; its fields under their names.
    std::unique_ptr<TBrowserHost> Host;
    TRunState &Run;
    TSharedWidgets &Widgets;
    TWindowMetrics &Metrics;
    TWindowMarks &Marks;
    TTabStripState &TabStrip;
    TElementUnderMouse &UnderMouse;
    TFavButtonState &FavButtons;
    THintWindows &Hints;
    TSlotTable &Slots;

    // --- Feature modules (subsystems 3 to 12).
    std::unique_ptr<TTabSlotsModule> TabSlots;
    std::unique_ptr<TNavigationModule> Navigation;
    std::unique_ptr<TProtectionModule> Protection;
    std::unique_ptr<TPrivacyModule> Privacy; // the cookie manager and the privacy cleanup
    std::unique_ptr<TGroupsModule> Groups;
    std::unique_ptr<TFavouritesModule> Favourites;
    std::unique_ptr<TDownloadsModule> Downloads;
    std::unique_ptr<TMediaModule> Media;
    std::unique_ptr<TMiniBrowserModule> MiniBrowser;
    std::unique_ptr<TDictionaryModule> Dictionary;
    std::unique_ptr<TWordProcessorModule> WordProcessor;
    std::unique_ptr<TPicturesModule> Pictures;
    std::unique_ptr<TBrowserPreviewHost> PreviewHost; // what the link previews see of the window
    std::unique_ptr<TNewsModule> News;
    // --- The window's own features.
    std::unique_ptr<TOfflineMode> Offline;
    // Hand-over actions and the pending tab close, run by the master timer (handovers.h).
    std::unique_ptr<THandOvers> HandOvers;
    std::unique_ptr<TMouseGestures> Gestures;
    std::unique_ptr<TWindowButtons> Buttons; // Home and the title bar's pictures
    std::unique_ptr<TPreferencePages> PreferencePages;
    // The state of the window's own features, made with the window: the title bar and its look,
    // the layout, the clean screen and its scroller, the mouse moves over the page, the floating
    // panels and hints, the start-up records, the session's platform settings and the close.
    std::unique_ptr<TTitleBar> TitleBar; // made first in the constructor
    std::unique_ptr<TWindowLayout> Layout; // made first in the constructor
    std::unique_ptr<TCleanScreen> CleanScreen; // made first in the constructor
    std::unique_ptr<TPageMoves> PageMoves; // made before the layout in the constructor
    std::unique_ptr<TFloatingPanels> FloatingPanels; // made first in the constructor
    std::unique_ptr<TStartRecords> StartRecords = std::make_unique<TStartRecords>();
    std::unique_ptr<TShutDown> ShutDown;
    // The window's texts, hints, home page and sender markers (browserframestate.h).
    TBrowserFrameState State;

    // --- The master timer (10 ms) and the work it hands to this window.
    std::unique_ptr<TBrowserTimerJobs> TimerJobs;
    std::unique_ptr<TMasterTimer> MasterTimer;
    QTimer &timerMASTER() override;

    // --- What the shared hand-over and start-up code asks of this window (browserservices.h),
    // installed from creation until the window goes.
    std::unique_ptr<TBrowserServices> Services;

    // --- The navigator pad, the magnifier, the display check, the desktop integration and the
    // session's platform settings: made with the window after the peers they are handed, and
    // going before them.
    std::unique_ptr<TNavigatorPad> NavPad;
    std::unique_ptr<TMagnifier> Magnifier;
    std::unique_ptr<TDisplayCheck> DisplayCheck;
    std::unique_ptr<TDesktopIntegration> Desktop;
    std::unique_ptr<TSessionSettings> SessionSettings;

    // The [prf] values as the start-up read them (the process's StartupPrefs()).
    TPrefsSnapshot &Prf;
    // The user's settings file (the process's UserPrefStore()): every setting is read and
    // written through it.
    TPrefStore &PrefStore;

    // --- Creation (FormCreate and what it runs).
    void FormCreate();
    // Its steps, in order (browsercreate.cpp).
    void SetUpTextsAndPlatformObjects();
    void SetUpTitleBarHintsAndLabels();
    void SetUpSlotsAndPlaces();
    void SetUpSessionListsAndPictures();
    void SetUpSettingsAndNavigation();
    void SetUpPlacementAndModes();
    void SetMainButtonHints(); // the set-hints routine

    // --- Home page Apply: a route to PreferencePages, which applies the settings at creation
    // and holds the preference handlers (preferencepages.h).
    void btnAHpClick(QObject *sender) override;
    // A click on the real-domain strip hides it.
    void pnlNxFxClick(QObject *sender) override;

    // --- Show (FormShow and what it runs).
    void FormShow();
    void CreateStartupBlankTabOnLayer(int layer, int slot, const QString &url, int trustLevel);
    void CreateFirstTab(); // slot 1, sent to the first page at once when there is one
    void SetBrowserControlFeatureSwitches();
    void ApplyStartupCommand(); // step 14: the first page from the command line
    void ForgetTheWelcomePage(); // the welcome page is shown at the first start only

    // --- Screen metrics, window parameters and priorities.
    void ReadScreenLogPixelsY();
    void UpdateGlobalWindowsSystemMetrics() override;
    void SetThreadPriorities(int code) override;
    void DisplayChanged();

    // --- Deferred start-up (run by the master timer).
    void StartFirstPage();
    void OpenFirstPageInSlot1();
    void BringToFront();
    void RunStartupStage1();
    void RunStartupStage2();


    // --- The program's own drop-down menu form (the host's frmMySpecialMenu), made with the
    // window; null once it went.
    TfrmMySpecialMenu *SpecialMenu() const;

    // --- The custom frame, the window messages and activation (browserframe.h): the frame
    // object paints the border, resizes and moves the window through the window manager, and
    // handles the window's events, its activation and the desktop session's end.
    std::unique_ptr<TBrowserFrame> Frame;
    // A route to the frame for the callers that hold the window.
    void MainWindowHoldsTheActivationAgain() override;
    bool BrowsePopDeactivated() const override; // the frame's bBrowsePopDeactivated
    // The close (shutdown.h) ends the process once no download and no mini browser window is left.
    void EndWaitingCloseIfNothingLeft() override;
    // The close and relaunch pictures' action (a route to the close): `relaunch` asks whether to
    // reopen the same tabs.
    void CloseThenRelaunchSameTabs(bool relaunch) override;

    // --- The floating forms, the utility panels and the shared handlers (utilitypanels.cpp):
    // the widgets other features add to. The tools menu (btnTools) and the Antifreeze note of the
    // preference pages, made by FloatingPanels with its set-up.
    QMenu *popupTools = nullptr;
    QLabel *Label57 = nullptr;

    // --- Layout (windowlayout.h): the modules call its operations through its port
    // (foundation/layoutport.h), made from Layout.
    void PaintPageAreaBackground();

    // --- The master timer's parts and the pointer as the modules see them (windowhost.h); the
    // shared controls reach the same through Host.
    void EnableTimerTHXIfTrue(bool enable) override;
    void WriteSupplementalModelessFlag(bool modeless) override;
    void ResetToCorvalLogoIfNotShowing(bool flag) override;
    // The window as its modules see it (windowhost.h), over the fields above.
    QWidget &Window() override { return *this; }
    bool IsModalUIUp() const override { return Marks.bModalUIUp; }
    void SetTitleBarActive(bool active) override { Marks.bTitleBarActive = active; }
    int ActiveLayer() const override { return Slots.iActiveLayer; }
    int LayerTabCount(int layer) const override { return Slots.iLayerTabCount[layer]; }
    // The tabs' (src/slots): the offline mark of the timer jobs.
    bool IsGlobalOffline() override;
    // The window's measures and menu slot as the protection module reads them (windowhost.h).
    int TopBorderMetric() const override { return TitleBar->iTopBorderMetric; }
    int TopBorderCY() const override { return Metrics.iTopBorderCY; }
    int FeuxTopHeight() const override { return TitleBar->iFeuxTopHeight; }
    int SecModeMenuSlot() const override { return TabStrip.iSecModeMenuSlot; }
    QPoint CursorPos() override;

    // --- The window's buttons and pictures (browserform.cpp): every one is connected to its
    // handler here, the feature modules' handlers included. Home routes to Buttons.
    void BuildPageMenus();
    void ConnectButtonHandlers();
    void btnHomeClick(QObject *sender) override;
    // Opens the tools area on the preference pages, or closes it when they show.
    void btnUserPrefsClick(QObject *sender);
    // --- The window's shared button handler (of buttons and menu entries made by the window
    // and its modules; the tab menu's icon entry among them), routed to the module that owns
    // the sender (browserwindow.cpp).
    void btnGenericButtonClick(QObject *sender) override;
    // The border repaint, a route to the frame (browserframe.h).
    void DoNCBorderRedrawNow() override;
    // The screen magnifier's window once it was opened (else null).
    QWidget *frmZoomer() override;
    // The message hook, the clickless scroller and the 3D navigator pad.
    void ReattachApplicationMessageHook() override;
    QWidget *frm3DNavigator() override;
    void ShowOrHide3DNavigatorForAppState(bool refocus) override;
    // --- Offline mode (offlinemode.h, Offline), as the tools menu asks for it.
    bool WorkingOffline() override;
    void WorkOffline1Click(QObject *sender) override;

    // --- The title bar (titlebarlookform.cpp, TitleBar): painted active or inactive.
    void MakeTitleBarActiveIfTrue(bool active) override { TitleBar->MakeTitleBarActiveIfTrue(active); }
    QPixmap ButtonPicture(const QString &name, QSize points) const override;
    void AdoptControls(QWidget &root) override;
    // The colour swatches' route (utilitypanels.cpp) to the title bar.
    void btnDefaultGestColorClick(QObject *sender) override { TitleBar->btnDefaultGestColorClick(sender); }
    // The button press that ends a running pick (pageclicks.cpp): the pick ends, the colour is
    // taken and the navigator pad is put back after 35 ticks.
    void EndEyedropperPickOnClick() override;

    // --- The preference pages (preferencepages.cpp, PreferencePages); its controls are in the
    // PrefPages record. The title bar's menu entry that opens them (the layout reads it).
    QAction *Changetitlebarcolorandanimationsettings1 = nullptr;
    // The bottom bar on (Tag 1) or off (Tag 0): a route of the layout, the scroller and the
    // shortcuts to the preference pages.
    void btnControlBottomOnOFFClick(QObject *sender) override;

    // --- The clean screen (cleanscreen.h): the scroller idle again.
    void ResetClicklessScroller() override;

    // --- The 3D navigator pad (navigatorpad.cpp, NavPad): a child of this window, null while off.
    QObject *NavigatorPadCross() const override;

    // The form's own parts, for tests: the layout pass count and the first-show count.
    int LayoutPassCount() const { return Layout->LayoutPassCount(); }
    int ShowCount() const override { return m_showCount; }
    bool PopupHomeInNewTab() override;
    bool PopupShowHelpPage() override;
    QString HomePageURL() const override;
    bool AppCommandsOffOnSecurePages() const override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

public:
    // --- Keyboard, wheel and clicks over pages (messagehook.cpp, keycommands.h): the
    // application message hook and the commands of its shortcut table.
    TMessageHook *MessageHook = nullptr; // a child of the window; made when first attached
    std::unique_ptr<TKeyCommands> KeyCommands;

private:
    void BuildForm(); // browserform.cpp
    void BuildTitleBar();
    void BuildControlPanel();
    void BuildTabArea();
    void BuildBottomArea();
    void BuildFeaturePages();
    void BuildPictureTemplates();
    void BuildFrame(); // makes the frame object (browserwindow.cpp)
    // The page's context menu popCtx and its commands (pagecontextmenu.cpp).
    void BuildPageContextMenu();
    // The InfoCenter's controls the master timer and the close update, as the news module makes them.
    void TakeInfoCenterControls();

public:
    QMenu *popCtx = nullptr;
    // The one handler of the page menu's items: finds the clicked item by its name, in a fixed
    // order, and runs its command on what the last right click found.
    void OurContextMenuClicks(QObject *Sender);

    // --- The double-click menus over a page, the look-ups of the page's selected text and the
    // picture commands of both page menus (pagelookups.cpp, pagepicturecommands.cpp).
    QMenu *popupDictionaryThesaurus = nullptr; // the word menu
    QMenu *popupImageDblClickMenu = nullptr; // the picture menu
    // The look-ups: the selection of the browser the menu was raised in goes to the search box as
    // that service's pending term, and the search box opens the service's page in a new tab.
    void Webpicturesearch1Click(QObject *Sender);
    void OnlineDictionary1Click(QObject *Sender);
    void Webencyclopedialookupinnewtab1Click(QObject *Sender);
    void WebMapLookupinnewtab1Click(QObject *Sender);
    // The picture under the double click into the word processor (through the picture tool).
    void CopythisimageintoCorvalWP1Click(QObject *Sender);
    void Viewthisimageinanewtab1Click(QObject *Sender);
    // Opens the picture at `src` in the next free tab; a message when there is no address.
    void GoViewThePictureInANewTab(const QString &src);
    void CloseImageDblClickMenuClick(QObject *Sender);
    void CloseWordDblClickMenuClick(QObject *Sender);
    // The page menu's picture, look-up and background items: TRUE when `item` is one of them
    // (and its command ran).
    bool PagePictureOrLookupCommand(const QString &item, QObject *Sender);

private:
    void BuildDblClickMenus();
    void runPageLookup(int service);
    void finishPageLookup(int service, const QString &selected);
    void replayClickAtDblClickPoint();
    // The picture commands' steps (pagepicturecommands.cpp).
    void askTinyPictureThen(const QString &src, std::function<void()> go);
    void savePictureAs(const QString &src, bool wallpaper);
    void lockOrUnlockPicture(bool unlock);
    void copyPicture();
    void printPicture(const QString &src);
    void saveOrCopyBackground(bool copy);

private:
    void FillFavouritesControls(); // browserform.cpp: the favourites code's record of controls
    void FillProtectionControls(); // the protection module's record of the controls it uses
    void ConnectFormHandlers(); // browsersettings.cpp
    void AttachToMasterTimer();
    void ApplyStartValues(); // browserstartvalues.cpp

    int m_showCount = 0;

};

// The process's main window and shared-operations form.
extern TfrmBrowser *frmBrowser;
