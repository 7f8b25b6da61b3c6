#pragma once

// The window's layout: the control panel at every width and size mode, the panel stack and its
// splitter, the tools area with its pages and tabs, and the maximised workspace
// (browserlayout.cpp). It holds the screen metrics the layout pass uses, the control panel's
// size mode, the window's default place and minimum-size state, the tools area's height and the
// maximised workspace; the shared controls and feature modules read its fields through the
// window's queries and their records, and the modules call its operations through its port
// (foundation/layoutport.h). The window makes it with what it works on.
#include "foundation/controlhost.h"
#include "foundation/layoutport.h"
#include "foundation/peer.h"
#include "mainwindow/browsercontrols.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QAction;
class QLabel;
class QPainter;
class QPoint;
class QWidget;
class TCleanScreen;
class TDownloadsModule;
class TMediaModule;
class TFavouritesModule;
class TFloatingPanelsPort;
class TGroupsModule;
class TMasterTimer;
class TNavigationModule;
class TNewsModule;
class TPicturesModule;
class TPrefStore;
class TPrefsSnapshot;
class TProtectionModule;
class TTabSlotsModule;
class TWindowHost;
class TWordProcessorModule;
struct TBrowserFrameState;

// The modules whose operations the layout calls.
struct TWindowLayoutPeers
{
    TPeer<TMasterTimer> MasterTimer;
    TPeer<TTabSlotsModule> TabSlots;
    TPeer<TNavigationModule> Navigation;
    TPeer<TProtectionModule> Protection;
    TPeer<TGroupsModule> Groups;
    TPeer<TFavouritesModule> Favourites;
    TPeer<TDownloadsModule> Downloads;
    TPeer<TMediaModule> Media;
    TPeer<TWordProcessorModule> WordProcessor;
    TPeer<TPicturesModule> Pictures;
    TPeer<TNewsModule> News;
    TPeer<TFloatingPanelsPort> FloatingPanels;
};

class TWindowLayout : public TLayoutPort, private TWindowLayoutPeers
{
public:
    TWindowLayout(TWindowHost &window, TControlHost &host, TBrowserControls &controls, TBrowserFrameState &state,
                  TPrefsSnapshot &prf, TPrefStore &prefStore, TCleanScreen &cleanScreen, QPointer<QLabel> &lblStatusLink,
                  QAction *&changeTitleBarLookEntry, TWindowLayoutPeers peers);
    TWindowLayout(const TWindowLayout &) = delete;
    TWindowLayout &operator=(const TWindowLayout &) = delete;

    int iVScrollWidth = 17;
    int iPowerToolsPnlHeight = 0; // the height the tools area opens with
    int iControlPanelMode = 3; // 1 small, 2 medium, 3 full
    QRect rcDefaultGeometry; // the window's default place and size
    int iMinSizeState = 0;
    int iSavedBigBottomHeight = 0; // the bottom area's height while the workspace is maximised
    bool bScreenModeCycleAllowedWhileStarting = false;
    bool bUserSizedPowerTools = false;
    bool bMaxWorkSpace = false;
    bool bBottomControlsHiddenForMaxSpace = false;
    bool bResizingMasterPanels = false;
    QString sLastSelectedQGName;

    // --- The control panel.
    void DrawLayoutPictures(); // the pictures of the layout's own images; called by the form's builder
    void ConnectLayoutHandlers(); // the splitter's and the tools area's handlers
    void SetControlPanelControlMetrics(int mode, bool keepFavouritePictures) override;
    void AdjustNavAndRightOfNavButtonPlacements() override;
    void ShowOrHideExtraControlPanelButtons(bool mouseMove, int x);
    // Cycles the control panel's size mode (the down toggle 1, 2, 3; otherwise 1, 3, 2).
    void btnCleanScreenToggleUpClick(QObject *sender) override;
    // The control of the window named `name`, null when it has none.
    QWidget *LayoutControl(const QString &name);
    // Looks up the controls of all of `names` that LayoutControl does not know yet in one walk.
    void FindLayoutControls(const QSet<QString> &names);

    // --- The panel stack and the splitter.
    void ResizeMasterPanels() override;
    void FormResize() override;
    void DoFakeFormResize() override;
    void LayOutBottomBar(); // the status bar's places for its width
    void splitterPrimaryMoved();
    bool splitterPrimaryCanResize();

    // --- The tools area.
    void GenericPowerToolsCloseClick() override;
    void pcPowerToolsChanging(bool &allowChange);
    void pcPowerToolsChange();
    void pcPowerToolsDrawTab(QPainter &painter, int index, const QRect &rect, bool active);
    void pcPowerToolsDragDrop(const QPoint &pos);
    // Opens the tools area at `page` (making room for it as its page change does).
    void ShowPowerToolsPage(QWidget *page) override;
    // The tools area opened to `height` pixels above the status and bottom bars (0 or 1 closes
    // it), under a window-update lock when `lock`; `onlyGrow` never lowers the bottom area.
    void ResizeObjsForPowerToolsPnlSizeChangeTo(int height, bool lock, QObject *sender, bool onlyGrow) override;
    bool IsPowerToolsPageShowingFunc(const QString &page, int minHeight) override;
    bool PowerToolsOpen();
    bool WPPageActive();
    bool QGPageActive();
    // Opens the tools area on the preference pages, or closes it when they show.
    void btnUserPrefsClick(QObject *sender);

    // --- The maximised workspace.
    void SetMaxWorkSpace(bool on, bool relayoutAfter);
    void btnMaxWorkSpaceClick(QObject *sender) override;
    void btnReturntoBrowserModeClick(QObject *sender);
    bool MaxWorkspaceOn() override;

    // The control panel's size mode and the tools area's full height, as the modules read them.
    int ControlPanelMode() const override { return iControlPanelMode; }
    int PowerToolsPnlHeight() const override { return iPowerToolsPnlHeight; }
    int PowerToolsAreaHeight() const override;

    // The layout passes of the control panel so far.
    int LayoutPassCount() const { return m_layoutPasses; }

private:
    void ApplyControlPanelPlaces();
    void AlignPanels();
    int BottomBarsHeight() const;
    void ShowOrHideBottomAndStatusForWidth();
    void MakeRoomForPowerToolsPage(int requested, bool compareWithRequestOnly = false);
    QWidget &Form() const;

    TWindowHost &Host;
    TControlHost &Shared;
    TBrowserControls::TPanelStack &Panels;
    TBrowserControls::TTitleStrip &TitleStrip;
    TBrowserControls::TControlPanel &ControlPanel;
    TBrowserControls::TTabArea &TabArea;
    TBrowserControls::TStatusBar &StatusBar;
    TBrowserControls::TFeaturePages &FeaturePages;
    TBrowserControls::TReminder &Reminder;
    TBrowserControls::TPrefPages &PrefPages;
    TBrowserControls::TToolsFrame &ToolsFrame;
    TBrowserFrameState &State;
    TPrefsSnapshot &Prf;
    TPrefStore &PrefStore;
    TCleanScreen &CleanScreen;
    QPointer<QLabel> &lblStatusLink;
    QAction *&Changetitlebarcolorandanimationsettings1;
    // The shared fields of the window the layout reads and writes.
    TRunState &Run;
    TSlotTable &Slots;
    QPointer<QWidget> &pnlMaster;
    QPointer<QWidget> &AnimateImage1;
    QPointer<QWidget> &ImageURLBackMiddle;
    QPointer<QWidget> &btnRSSAvailable;
    QPointer<QWidget> &pnlHistSelect;
    QPointer<TStatusEllipsisLabelLeftAlign> &lblVidoZidire;
    int &iSideBorderCX;
    int &iTabRowHeight;
    bool &bGenerateThumbs;
    QString &sInterfaceFontName;
    // The peers: those of TWindowLayoutPeers, under their names.

    QHash<QString, QPointer<QWidget>> m_layoutControls;
    int m_layoutPasses = 0;
    bool m_powerToolsWaitCursor = false; // the tools area's page change shows the hourglass
    bool m_powerToolsTabClicked = false; // the page change comes from a click on the area's tab row
    // The context of the layout's connections: they end when the layout goes.
    QObject m_context;
};
