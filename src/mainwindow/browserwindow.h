#pragma once

#include "browsercontrols.h"
#include "browserframestate.h"
#include "foundation/controlhost.h"
#include "mainwindow/prefkeys.h"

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
class TStatusEllipsisLabelLeftAlign;
class TBrowserServices;

// The main browser window. It owns the window, its controls (TBrowserControls, under their
// names), the master timer and one module object per feature subsystem, which holds that
// subsystem's state and operations. It is also the host of the shared controls: the host's
// fields (foundation/controlhost.h) are this window's state variables.
//
// Life: the constructor builds the form and runs the creation handler FormCreate (the window
// stays hidden, maximised, its updates marked locked, the master timer off). Showing the window
// runs FormShow, which places it, reads the command line, creates the first tabs and starts the
// master timer; the timer then finishes the start-up in two deferred stages.
class TfrmBrowser : public QMainWindow, public TControlHost, public TBrowserControls, public TBrowserFrameState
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

    // --- The master timer (10 ms) and the work it hands to this window.
    std::unique_ptr<TBrowserTimerJobs> TimerJobs;
    std::unique_ptr<TMasterTimer> MasterTimer;
    QTimer &timerMASTER();

    // --- What the shared hand-over and start-up code asks of this window (browserservices.h),
    // installed from creation until the window goes.
    std::unique_ptr<TBrowserServices> Services;

    // The real-domain label of the status bar (an ellipsis label; the shared controls' host
    // field of that name stays empty).
    TStatusEllipsisLabelLeftAlign *lblVidoZidire = nullptr;

    // The [prf] values as the start-up read them (the process's StartupPrefs()).
    TPrefsSnapshot &Prf;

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
    void ShowTitleBarLookInControls();
    void EnableAnimationControls();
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
    void pnlNxFxClick(QObject *sender);

    // --- Show (FormShow and what it runs).
    void FormShow();
    void CreateStartupBlankTabOnLayer(int layer, int slot, const QString &url, int trustLevel);
    void SetBrowserControlFeatureSwitches();
    void ApplyStartupCommand(); // step 14: the first page from the command line
    static QString MakersForumAddress();
    static QString UpdateCheckBaseAddress();

    // --- Screen metrics, window parameters and priorities.
    void ReadScreenLogPixelsY();
    void UpdateGlobalWindowsSystemMetrics();
    void SetThreadPriorities(int code);
    void DisplayChanged();

    // --- Deferred start-up (run by the master timer).
    void StartFirstPage();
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

    // --- Layout.
    void DoFakeFormResize();
    void PaintPageAreaBackground();

    // --- Host operations routed to the modules.
    TTabPanel *GetTabPanelFromPanelNumFunc(int slot) override;
    QWidget *GetWBFromPanelNumFunc(int slot) override;
    void Closethistab2Click(QObject *sender) override;
    void NavToURLInCurrentORNextAvailTabifTRUE(bool nextFreeTab, const QString &url, int trustLevel, bool rediZevu,
                                               const QString &headers, bool tabFlag, bool lastFlag) override;
    void EnableTimerTHXIfTrue(bool enable) override;
    void MakeTabActiveTabAndSetiActivePageNDX(int layer, int slot, bool showTabMoveButtons, bool flag1,
                                              bool flag2) override;
    void AdjustTabSizesForActiveLayer() override;
    void AdjustPageTabSizeProc(int layer, int position) override;
    int GetNumberOfTabPanelAtActivePageIndexFunc(int layer, int index) override;
    void HideAllUncheckedTabPanelCheckBoxes() override;
    void HideAllTabPanelCloseButtons() override;
    void EnableDisableTabMoveLeftMoveRightButtsBasedOnLayerTabCount() override;
    void HidePnlPortableAndResetItsButtonPositions() override;
    int LayerPanelAdjWidthFunc() override;
    void TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(int buttonCode) override;
    bool GoFocusTheCurrentWBIfConditionsPermit() override;
    void BeginTabDrag(TTabPanel *tab) override;
    void ShowPopupTabPanel(const QPoint &globalPos) override;
    // A slot's web-browser control, as the tab button's trust change drives it.
    void SetWBSilent(QWidget *wb, bool silent) override;
    void DetachWBEventHandlers(QWidget *wb) override;
    void AttachWBEventHandlers(QWidget *wb) override;
    void NavigateWB(QWidget *wb, const QString &url) override;
    int WBReadyState(QWidget *wb) override;
    QString WBLocationURL(QWidget *wb) override;
    bool WBHasDocument(QWidget *wb) override;
    // The navigation entry (defined with the navigation module).
    void Go(QWidget *wb, const QString &url, const QString &flags, const QString &frameName,
            const QString &headers) override;
    bool ParseTimerRunning() override;
    void GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled() override;
    void ResetToCorvalLogoIfNotShowing(bool flag) override;

    // The form's own parts, for tests: the layout pass count and the first-show count.
    int LayoutPassCount() const { return m_layoutPasses; }
    int ShowCount() const { return m_showCount; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildForm(); // browserform.cpp
    void BuildTitleBar();
    void BuildControlPanel();
    void BuildTabArea();
    void BuildBottomArea();
    void BuildFeaturePages();
    void BuildPictureTemplates();
    void LayOutControlPanelRow();
    void LayOutBottomBar();
    void ConnectFormHandlers(); // browsersettings.cpp
    void AttachToMasterTimer();
    void ApplyStartValues(); // browserstartvalues.cpp

    int m_layoutPasses = 0;
    int m_showCount = 0;
};

// The process's main window and shared-operations form.
extern TfrmBrowser *frmBrowser;
