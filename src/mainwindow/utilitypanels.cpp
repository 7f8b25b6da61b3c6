// The main window's floating utility panels and the handlers many of its controls share: the
// hide routine of the panels, the shared double-click, mouse-move and mouse-up handlers, the
// application's hints in the program's own hint window, the neutral look of the navigation
// buttons and the zoom buttons, the tools menu with the help and online entries, and the small
// handlers of the control panel's background, the busy animation and the Antifreeze note.
#include "browserwindow.h"

#include "cvnform.h"
#include "downloads/downloadsmodule.h"
#include "downloads/mediamodule.h"
#include "favourites/favouritesmodule.h"
#include "floatingforms.h"
#include "foundation/basiccontrols.h"
#include "foundation/clickrelay.h"
#include "foundation/guardedstep.h"
#include "foundation/hintwindow.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefsfile.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsmodule.h"
#include "foundation/imgbtn.h"
#include "mastertimer.h"
#include "navigation/navigationmodule.h"
#include "pictures/picturesmodule.h"
#include "platform/system.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"
#include "foundation/utilityrules.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTreeWidget>
#include <QUrl>

#include <functional>

// Routes the mouse of plain controls (panels, pictures, labels, lists) to the window's shared
// handlers: a double click, a move or a release on a control calls the handler with the control
// as the sender. It also follows the control under the mouse for the application's hints: when
// the hint there changes, the window's hint handler runs, and the toolkit's own tool tips of the
// window's controls give way to it. It filters the application's events (it sees each event of
// a routed control once, also one a child passes on to its parent).
class TUtilityMouseRouter : public QObject
{
public:
    using TMouseHandler = std::function<void(QObject *sender, QMouseEvent *event)>;

    TUtilityMouseRouter(TfrmBrowser &browser)
        : QObject(&browser)
        , Browser(browser)
    { }

    // `control` takes the events (for a list, its viewport); `sender` is what the handler is told.
    void route(QWidget *control, QEvent::Type type, TMouseHandler handler, QObject *sender = nullptr)
    {
        if (!control)
            return;
        QWidget *target = control;
        if (auto *view = qobject_cast<QAbstractItemView *>(control))
            target = view->viewport();
        if (type == QEvent::MouseMove)
            target->setMouseTracking(true);
        m_routes[target].append({ type, std::move(handler), sender ? sender : control });
    }

    // The hint of a control: its own or, when it has none, its nearest parent's.
    static QString HintOf(const QWidget *w)
    {
        for (; w; w = w->parentWidget()) {
            const QString hint = ControlHint(w);
            if (!hint.isEmpty())
                return hint;
            if (!w->toolTip().isEmpty())
                return w->toolTip();
            if (w->isWindow())
                break;
        }
        return QString();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Enter || type == QEvent::Leave)
            followHint(watched);
        else if (type == QEvent::ToolTip && ours(watched))
            return true; // the window's own hint window shows the hint
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
            return false;
        const auto it = m_routes.constFind(watched);
        if (it == m_routes.constEnd())
            return false;
        for (const TRoute &r : *it)
            if (r.type == type)
                GuardedStep([&] { r.handler(r.sender, static_cast<QMouseEvent *>(event)); });
        return false;
    }

private:
    struct TRoute
    {
        QEvent::Type type;
        TMouseHandler handler;
        QObject *sender;
    };
    TfrmBrowser &Browser;
    QHash<QObject *, QList<TRoute>> m_routes;

    bool ours(QObject *watched) const
    {
        auto *w = qobject_cast<QWidget *>(watched);
        return w && (w->window() == &Browser || w->window()->parentWidget() == &Browser);
    }

    void followHint(QObject *watched)
    {
        if (!ours(watched))
            return;
        QWidget *under = QApplication::widgetAt(Browser.CursorPos());
        if (under && !ours(under))
            under = nullptr;
        const QString hint = HintOf(under);
        if (hint == Browser.FloatingPanels->sLastAppHint)
            return;
        Browser.FloatingPanels->sLastAppHint = hint;
        Browser.ApplicationEvents1Hint(under ? static_cast<QObject *>(under) : &Browser);
    }
};

namespace {

QAction *toolsEntry(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

void showNormalPicture(QWidget *w)
{
    if (auto *button = qobject_cast<TImgBtn *>(w))
        button->ShowNormalPicture();
}

} // namespace

// ---- building and connecting --------------------------------------------------------------------

void TfrmBrowser::BuildFloatingFormsAndUtilityHandlers()
{
    FloatingPanels->frmMultiLoadOverLay = new TfrmMultiLoadOverLay(*this);
    frmBigThumb = new TfrmBigThumb(*this);

    // The tools menu under btnTools.
    popupTools = new QMenu(this);
    popupTools->setObjectName(QStringLiteral("popupTools"));
    WorkOffline1 = toolsEntry(popupTools, "WorkOffline1", QStringLiteral("Work Offline"));
    PrintMenu1 = toolsEntry(popupTools, "PrintMenu1", QStringLiteral("Print..."));
    IEFavorites1 = toolsEntry(popupTools, "IEFavorites1", QStringLiteral("Favorites"));
    IEHistory1 = toolsEntry(popupTools, "IEHistory1", QStringLiteral("History"));
    ShowFlaggedWordspanel1 =
        toolsEntry(popupTools, "ShowFlaggedWordspanel1", QStringLiteral("Veda Vuzo flagged words"));
    menuDividerSmMet = popupTools->addSeparator();
    menuDividerSmMet->setObjectName(QStringLiteral("menuDividerSmMet"));
    Help1 = toolsEntry(popupTools, "Help1", QStringLiteral("Help"));
    Reportabuglaunchesinnewtab1 =
        toolsEntry(popupTools, "Reportabuglaunchesinnewtab1", QStringLiteral("Report a bug  (launches in new tab)"));
    CorvalFeedbackForum1 = toolsEntry(popupTools, "CorvalFeedbackForum1", QStringLiteral("Corvalon Feedback Forum"));
    CorvalBlog1 = toolsEntry(popupTools, "CorvalBlog1", QStringLiteral("Corvalon Blog"));
    CorvalWiki1 = toolsEntry(popupTools, "CorvalWiki1", QStringLiteral("Corvalon Wiki"));
    CorvalShopping1 = toolsEntry(popupTools, "CorvalShopping1", QStringLiteral("Corvalon Shop"));
    CorvalHomePagelaunchesinanewtab1 = toolsEntry(popupTools, "CorvalHomePagelaunchesinanewtab1",
                                                  QStringLiteral("Corvalon Home Page  (launches in a new tab)"));
    Checkforupdates1 = toolsEntry(popupTools, "Checkforupdates1", QStringLiteral("Check for updates"));
    AboutCorvalon1 = toolsEntry(popupTools, "AboutCorvalon1", QStringLiteral("About Corvalon"));
    connect(WorkOffline1, &QAction::triggered, this, [this] { WorkOffline1Click(WorkOffline1); });
    connect(PrintMenu1, &QAction::triggered, this, [this] { Navigation->Print1Click(PrintMenu1); });
    connect(IEFavorites1, &QAction::triggered, this, [this] { Favourites->btnFavsClick(IEFavorites1); });
    connect(IEHistory1, &QAction::triggered, this, [this] { Favourites->btnHistoryClick(IEHistory1); });
    connect(ShowFlaggedWordspanel1, &QAction::triggered, this,
            [this] { Navigation->btnWordFlaggerClick(ShowFlaggedWordspanel1); });
    for (QAction *entry : { Help1, Reportabuglaunchesinnewtab1, CorvalFeedbackForum1, CorvalBlog1, CorvalWiki1,
                            CorvalShopping1, CorvalHomePagelaunchesinanewtab1, Checkforupdates1, AboutCorvalon1 })
        connect(entry, &QAction::triggered, this, [this, entry] { ShowCorvalHelpPage(entry); });

    // The Antifreeze note of the preference pages: a double click starts the Antifreeze test.
    if (Panels.tsFoldersAntifreeze) {
        Label57 = new QLabel(Panels.tsFoldersAntifreeze);
        Label57->setObjectName(QStringLiteral("Label57"));
        Label57->setText(QStringLiteral("CVN Antifreeze restarts Corvalon when it stops responding."));
        Label57->setGeometry(8, qMax(0, Panels.tsFoldersAntifreeze->height() - 24), 420, 18);
    }

    // The help picture of the title bar: pressed while held, the help page on release.
    TClickRelay::OnMouseDown(TitleStrip.imageHelp, [this](Qt::MouseButton b) { imageHelpMouseDown(TitleStrip.imageHelp, b); });
    TClickRelay::OnMouseUp(TitleStrip.imageHelp,
                           [this](Qt::MouseButton b, bool inside) { imageHelpMouseUp(TitleStrip.imageHelp, b, inside); });

    // The shared handlers, by their sources. Controls of feature pages not made yet
    // (listviewFlagged, ListViewMediaFiles, ListViewHeadlines, RichViewEdit1, btnHighlightFlagged,
    // btnFindFlagged, gradientWPMain, shpGestureColorBackground) and those the control panel's
    // layout adds (imageNavBk, imageMnGrad, imageClosePowerTools, gradTBar) are looked up by name,
    // so each is routed as soon as it exists when the form is made.
    auto *router = new TUtilityMouseRouter(*this);
    m_mouseRouter = router;
    qApp->installEventFilter(router);
    auto named = [this](const char *name) { return findChild<QWidget *>(QLatin1String(name)); };
    auto dblClick = [this](QObject *sender, QMouseEvent *) { GenericDblClick(sender); };
    for (QWidget *source :
         { static_cast<QWidget *>(Panels.pnlFeuxTop), named("gradTBar"), static_cast<QWidget *>(ControlPanel.lblZoomPercent),
           static_cast<QWidget *>(ControlPanel.imagePercentSign), static_cast<QWidget *>(FeaturePages.imagePicStore),
           static_cast<QWidget *>(FeaturePages.ListViewItems), static_cast<QWidget *>(FeaturePages.ListView1),
           static_cast<QWidget *>(FeaturePages.ListViewQuickGroups), named("listviewFlagged"), named("ListViewMediaFiles"),
           named("ListViewHeadlines"), named("RichViewEdit1") })
        router->route(source, QEvent::MouseButtonDblClick, dblClick);
    auto mouseMove = [this](QObject *sender, QMouseEvent *) { GenericMouseMove(sender); };
    for (QWidget *source : { static_cast<QWidget *>(NavPanels.imageMoveLeft), static_cast<QWidget *>(NavPanels.imageMoveRight),
                             static_cast<QWidget *>(NavPanels.pnlButtonMoveLeft), static_cast<QWidget *>(NavPanels.pnlButtonMoveRight),
                             named("btnHighlightFlagged"), named("btnFindFlagged"), named("gradientWPMain") })
        router->route(source, QEvent::MouseMove, mouseMove);
    router->route(Panels.pnlControls, QEvent::MouseMove,
                  [this](QObject *sender, QMouseEvent *) { pnlControlsMouseMove(sender); });
    router->route(named("imageNavBk"), QEvent::MouseMove,
                  [this](QObject *sender, QMouseEvent *) { imageNavBkMouseMove(sender); });
    auto mouseUp = [this](QObject *sender, QMouseEvent *event) {
        auto *w = qobject_cast<QWidget *>(sender);
        const bool inside = w && w->rect().contains(w->mapFromGlobal(event->globalPosition().toPoint()));
        GenericMultiUseMouseUp(sender, event->button(), inside);
    };
    for (QWidget *source : { named("imageClosePowerTools"), static_cast<QWidget *>(ControlPanel.btnHideSearchShelf),
                             static_cast<QWidget *>(PrefPages.shapeTBarGrad1), static_cast<QWidget *>(PrefPages.shapeTBarGrad2),
                             static_cast<QWidget *>(StatusBar.shpGestColor), named("shpGestureColorBackground") })
        router->route(source, QEvent::MouseButtonRelease, mouseUp);
    if (QWidget *background = named("imageMnGrad"))
        TClickRelay::OnClick(background, [this, background] { imageMnGradClick(background); });
    if (QWidget *anim = AnimateImage1)
        router->route(anim, QEvent::MouseButtonRelease, [this](QObject *sender, QMouseEvent *event) {
            auto *w = qobject_cast<QWidget *>(sender);
            if (event->button() == Qt::LeftButton && w && w->rect().contains(event->position().toPoint()))
                AnimateImage1Click(sender);
        });
    router->route(Label57, QEvent::MouseButtonDblClick,
                  [this](QObject *sender, QMouseEvent *) { Label57DblClick(sender); });
}

void TfrmBrowser::DestroyFloatingFormsAndUtilityHandlers()
{
    delete m_mouseRouter; // the application's events no longer reach the window
    m_mouseRouter = nullptr;
    delete FloatingPanels->frmMultiLoadOverLay.data();
    delete frmBigThumb.data();
    delete frmMySpecialMenu.data(); // its leave handler asks the window for the cursor
}

TfrmMultiLoadOverLay *TfrmBrowser::MultiLoadOverlay() const
{
    return qobject_cast<TfrmMultiLoadOverLay *>(FloatingPanels->frmMultiLoadOverLay.data());
}

TfrmBigThumb *TfrmBrowser::BigThumb() const
{
    return qobject_cast<TfrmBigThumb *>(frmBigThumb.data());
}

// ---- the multi-load overlay ---------------------------------------------------------------------

bool TfrmBrowser::MultiLoadOverlayVisible()
{
    return FloatingPanels->frmMultiLoadOverLay && FloatingPanels->frmMultiLoadOverLay->isVisible();
}

bool TfrmBrowser::ShowMultiLoadFormIfAppropriate()
{
    TfrmMultiLoadOverLay *overlay = MultiLoadOverlay();
    if (!overlay)
        return false;
    if (overlay->isVisible())
        return true;
    bool shown = false;
    GuardedStep([&] {
        if (MasterTimer->state.iMultiPageCount < 4 || isMinimized() || !bTitleBarActive || !ApplicationActive())
            return;
        overlay->lblPgCount->setText(QString::number(MasterTimer->state.iMultiPageCount));
        overlay->show();
        overlay->raise();
        shown = overlay->isVisible();
    });
    return shown;
}

void TfrmBrowser::HideMultiLoadFormIfAppropriate(bool force)
{
    GuardedStep([&] {
        TfrmMultiLoadOverLay *overlay = MultiLoadOverlay();
        if (overlay && overlay->isVisible() && (isMinimized() || force || !bTitleBarActive || !ApplicationActive()))
            overlay->hide();
    });
}

void TfrmBrowser::RePositionTheMultiOverlayPanel()
{
    if (TfrmMultiLoadOverLay *overlay = MultiLoadOverlay(); overlay && overlay->isVisible())
        overlay->RePositionTheMultiOverlayPanel();
}

// ---- the utility panels -------------------------------------------------------------------------

bool TfrmBrowser::WeAreInExpandedRect(QWidget *panel, const QPoint &point, int margin)
{
    if (!panel)
        return false;
    // The panel's bounds in this window's client coordinates, wherever the panel sits (a
    // floating form included).
    const QRect bounds(mapFromGlobal(panel->mapToGlobal(QPoint(0, 0))), panel->size());
    return UtilityRules::InExpandedRect(bounds, point, margin);
}

namespace {

// Hides the shown panels whose rule holds and notes whether any went; `outside` tells whether the
// mouse is farther than a margin from a panel.
class TPanelSweep
{
public:
    explicit TPanelSweep(TfrmBrowser &browser)
        : m_browser(browser)
        , m_cursor(browser.mapFromGlobal(browser.CursorPos()))
    { }
    void hideIf(QWidget *panel, bool rule)
    {
        if (panel && panel->isVisible() && rule) {
            panel->hide();
            hidden = true;
        }
    }
    bool outside(QWidget *panel, int margin) const { return !m_browser.WeAreInExpandedRect(panel, m_cursor, margin); }
    bool hidden = false;

private:
    TfrmBrowser &m_browser;
    QPoint m_cursor;
};

} // namespace

void TfrmBrowser::HideUtilityPanelsAndRepaintIfNeeded(QWidget *panelToKeep, bool hideAll)
{
    bool hidden = false;
    GuardedStep([&] {
        TPanelSweep sweep(*this);
        const auto hideIf = [&](QWidget *panel, bool rule) { sweep.hideIf(panel, rule); };
        const auto outside = [&](QWidget *panel, int margin) { return sweep.outside(panel, margin); };
        const bool linkPreview = TabSlots->bLinkPreviewActive;
        if (hideAll) {
            if (panelToKeep)
                hideIf(frmZoomer(), true);
            for (QWidget *panel : { static_cast<QWidget *>(ToolsFrame.pnlURLSearch), pnlHistSelect.data(),
                                    static_cast<QWidget *>(TabArea.pnlVisualHistory) })
                hideIf(panel, panel != panelToKeep && !bModalUIUp);
            hideIf(pnlIconSelect, pnlIconSelect != panelToKeep);
            hideIf(FloatingPanels->pnlSearchSelect, FloatingPanels->pnlSearchSelect != panelToKeep);
            hideIf(pnlFavBtnOpts, pnlFavBtnOpts != panelToKeep && !bModalUIUp);
            hideIf(frmBigThumb, !bModalUIUp && !linkPreview);
        } else {
            // The mouse moved: a panel goes when the mouse went far enough from it.
            hideIf(pnlHistSelect, !bModalUIUp && outside(pnlHistSelect, 35));
            hideIf(pnlIconSelect, outside(pnlIconSelect, 10));
            hideIf(FloatingPanels->pnlSearchSelect, outside(FloatingPanels->pnlSearchSelect, 10));
            hideIf(TabArea.pnlVisualHistory, !bModalUIUp && outside(TabArea.pnlVisualHistory, 35));
            hideIf(frmBigThumb,
                   !bModalUIUp && !linkPreview && (!TabArea.pnlVisualHistory->isVisible() || outside(TabArea.pnlVisualHistory, 10)));
        }
        hidden = sweep.hidden;
    });
    if (!hidden || bWindowUpdateLocked)
        return;
    GuardedStep([&] {
        if (iAddressEditPanelNum == 0)
            GoFocusTheCurrentWBIfConditionsPermit();
        RedrawWindowNowUnlessLocked(this);
    });
}

void TfrmBrowser::AutoHidePopOutPanels()
{
    bool hidden = false;
    GuardedStep([&] {
        TPanelSweep sweep(*this);
        const auto hideIf = [&](QWidget *panel, bool rule) { sweep.hideIf(panel, rule); };
        const auto outside = [&](QWidget *panel, int margin) { return sweep.outside(panel, margin); };
        // The address drop-down stays while it is being filled or was opened from the keyboard.
        const bool dropDownKept = Favourites && Favourites->bHistListUpdating;
        hideIf(ToolsFrame.pnlURLSearch, !bModalUIUp && !dropDownKept && outside(ToolsFrame.pnlURLSearch, 35));
        hideIf(pnlHistSelect, !bModalUIUp && outside(pnlHistSelect, 35));
        hideIf(TabArea.pnlVisualHistory, !bModalUIUp && outside(TabArea.pnlVisualHistory, 35));
        const auto *bigThumb = qobject_cast<TfrmBigThumb *>(frmBigThumb.data());
        const bool staysOpen = bigThumb && bigThumb->bBigThumbStaysOpen;
        const bool nearVisualHistory =
            TabArea.pnlVisualHistory && TabArea.pnlVisualHistory->isVisible() && !outside(TabArea.pnlVisualHistory, 35);
        hideIf(frmBigThumb, !nearVisualHistory && !staysOpen && !TabSlots->bLinkPreviewActive);
        hideIf(pnlIconSelect, iIconSelectTicksLeft < 0 && outside(pnlIconSelect, 10));
        hideIf(FloatingPanels->pnlSearchSelect,
               MasterTimer->Ticks(&TCountdowns::iSearchSelectTicksLeft) < 0 && outside(FloatingPanels->pnlSearchSelect, 10));
        hidden = sweep.hidden;
    });
    if (hidden && !bWindowUpdateLocked)
        GuardedStep([&] { RedrawWindowNowUnlessLocked(this); });
}

void TfrmBrowser::imageMnGradClick(QObject *)
{
    HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    if (bWindowUpdateLocked)
        UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm::MainWindow);
    update();
}

void TfrmBrowser::AnimateImage1Click(QObject *)
{
    ResetToCorvalLogoIfNotShowing(true);
}

// ---- the shared handlers ------------------------------------------------------------------------

void TfrmBrowser::GenericDblClick(QObject *sender)
{
    if (!sender)
        return;
    if (sender != ControlPanel.lblZoomPercent &&
        (Run.bCloseOrRelaunchBtnDown ||
         MasterTimer->bracket.StartingUpShuttingDownORAnyFormOfBusinessOrAppNotVisibleORActive()))
        return;
    const QString name = sender->objectName();
    GuardedStep([&] {
        if (name == QLatin1String("listviewFlagged") || name == QLatin1String("ListViewHeadlines") ||
            name == QLatin1String("ListViewMediaFiles") || name == QLatin1String("RichViewEdit1")) {
            // Lists of feature pages that are made with their features, which handle their own
            // double clicks.
            return;
        }
        if (sender == FeaturePages.imagePicStore) {
            Pictures->OpenSpecialEffectsEditor();
        } else if (sender == FeaturePages.ListViewItems) {
            Groups->LaunchSelectedQuickGroupItem();
        } else if (sender == FeaturePages.ListView1) {
            if (FeaturePages.ListView1->currentItem())
                Media->PlaySelectedPlaylistRow(FeaturePages.ListView1->indexOfTopLevelItem(FeaturePages.ListView1->currentItem()));
        } else if (sender == Panels.pnlFeuxTop || sender == TitleStrip.lblTitleBarCaption || name == QLatin1String("gradTBar")) {
            MaximizeRestoreToggle();
        } else if (sender == ControlPanel.lblZoomPercent || sender == ControlPanel.imagePercentSign ||
                   name == QLatin1String("miReturnPageTo100Pct")) {
            if (bStartingUp)
                return;
            TTabPanel *tab = Slots.pGlobalActiveTP;
            auto *wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
            auto zoomPageTo100 = [&] {
                if (!wb)
                    return;
                if (tab)
                    tab->Tab().iZoomPct = 100;
                Navigation->ChangePageZoomIfNeeded(wb, 100, true);
                ControlPanel.lblZoomPercent->setText(QStringLiteral("100"));
                EnableDisableOpticalZoomInZoomOutControlsBasedOnCurrentPct();
            };
            if (ControlPanel.lblZoomPercent->text().trimmed() != QLatin1String("100")) {
                const QString address = tab ? tab->Tab().sURL.trimmed() : QString();
                if (tab && wb && WBHasDocument(wb) && !address.isEmpty() && address != State.sAboutBlank) {
                    zoomPageTo100();
                } else {
                    if (tab)
                        tab->Tab().iZoomPct = 100;
                    Navigation->ResetControlsTo100OnBadOrOtherZoomReset(true);
                }
            } else {
                zoomPageTo100();
            }
        } else if (sender == FeaturePages.ListViewQuickGroups) {
            if (FeaturePages.ListViewQuickGroups->currentItem())
                Groups->LoadHighlightedQuickGroup();
        }
    });
}

void TfrmBrowser::GenericMouseMove(QObject *sender)
{
    if (!sender)
        return;
    const QString name = sender->objectName();
    if (name == QLatin1String("btnHighlightFlagged") || name == QLatin1String("btnFindFlagged")) {
        HideHintIfVisible();
        return;
    }
    if (sender == NavPanels.imageMoveLeft || sender == NavPanels.imageMoveRight || sender == NavPanels.pnlButtonMoveLeft ||
        sender == NavPanels.pnlButtonMoveRight) {
        if (bStartingUp)
            return;
        // Only the tab-move picture stays hot.
        TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(15);
        Favourites->FavButtonsAutoHide();
        return;
    }
    if (name == QLatin1String("gradientWPMain")) {
        // A drag the message hook follows shows the drag cursor over the word processor's bar.
        auto *w = qobject_cast<QWidget *>(sender);
        if (w && MasterTimer->state.bDragStarted && (QApplication::mouseButtons() & Qt::LeftButton))
            w->setCursor(Qt::DragMoveCursor);
    }
}

void TfrmBrowser::GenericMultiUseMouseUp(QObject *sender, Qt::MouseButton button, bool inside)
{
    if (!sender)
        return;
    const QString name = sender->objectName();
    if (name == QLatin1String("imageClosePowerTools")) {
        if (auto *w = qobject_cast<QWidget *>(sender))
            w->move(w->x(), 0);
        if (inside)
            GenericPowerToolsCloseClick();
        return;
    }
    if (sender == ControlPanel.btnHideSearchShelf) {
        if (button == Qt::LeftButton)
            btnCleanScreenToggleUpClick(sender);
        return;
    }
    if (sender == PrefPages.shapeTBarGrad1 || sender == PrefPages.shapeTBarGrad2 || sender == StatusBar.shpGestColor ||
        name == QLatin1String("shpGestureColorBackground")) {
        // Not while a click of the colour buttons is still being guarded.
        if (MasterTimer->Ticks(&TCountdowns::iClickGuardTicks) != -9)
            return;
        const char *colourButton = sender == PrefPages.shapeTBarGrad1 ? "btnChangeTBarColor1"
            : sender == PrefPages.shapeTBarGrad2                      ? "btnChangeTBarColor2"
                                                            : "btnChangeGestColor";
        btnDefaultGestColorClick(findChild<QObject *>(QLatin1String(colourButton)));
    }
}

// ---- the application's hints --------------------------------------------------------------------

bool TfrmBrowser::AppHintsOn() const
{
    return !PrefPages.cbShowHints || PrefPages.cbShowHints->isChecked();
}

void TfrmBrowser::ApplicationEvents1Hint(QObject *sender)
{
    HideHintIfVisible();
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown || bTimerTHXEnabled)
        return;
    GuardedStep([&] {
        QString text;
        bool isLink = false;
        if (!sender && !FloatingPanels->sPendingWPLinkHint.isEmpty()) {
            text = FloatingPanels->sPendingWPLinkHint;
            isLink = UtilityRules::IsLinkHintText(text);
        } else {
            text = FloatingPanels->sLastAppHint;
        }
        FloatingPanels->sPendingWPLinkHint.clear();
        if (!UtilityRules::HintShows(text, AppHintsOn(), isLink, bComboDroppedDown))
            return;
        if (text.trimmed().isEmpty())
            return;
        TMenuItemHint *hint = MenuItemHintWnd;
        if (!hint)
            return;
        const bool captureTool = Pictures->ScreenCaptureToolExists();
        QPalette palette = hint->palette();
        palette.setColor(QPalette::Window, UtilityRules::HintColor(text, isLink, captureTool));
        hint->setPalette(palette);
        const QStringList lines = UtilityRules::HintLines(text);
        const QFontMetrics metrics(hint->font());
        const QSize textSize = UtilityRules::HintTextSize(
            lines, metrics.height(), [&](const QString &line) { return metrics.horizontalAdvance(line); });
        QRect rect;
        if (UtilityRules::HintAtScreenTopLeft(text, captureTool)) {
            const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
            rect = QRect(s ? s->geometry().topLeft() : QPoint(0, 0), QSize(textSize.width() + 7, textSize.height()));
        } else {
            const QPoint cursor = mapFromGlobal(CursorPos());
            rect = UtilityRules::HintRect(cursor, textSize, width(), height()).translated(mapToGlobal(QPoint(0, 0)));
        }
        hint->ActivateHint(rect, lines.join(QLatin1Char('\n')));
    });
}

// ---- the control panel's mouse moves and the neutral buttons ------------------------------------

qint64 TfrmBrowser::NoteUserMoveOverControls()
{
    // The user is at work: the tab thumbnail waits, and a hover over a plug-in ends (its
    // priorities are restored once a batch has loaded).
    const qint64 now = PlatformSystem::monotonicMs();
    FloatingPanels->dwLastUserInputTick = now;
    iTabThumbTicksLeft = -9;
    TMasterTimerState &state = MasterTimer->state;
    if (state.iPluginHoverTicks >= -8 && Run.bMultiLoadComplete)
        FloatingPanels->bPriorityRestorePending = true;
    state.iPluginHoverTicks = -9;
    return now;
}

void TfrmBrowser::pnlControlsMouseMove(QObject *)
{
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown || bStartingUp)
        return;
    const qint64 now = NoteUserMoveOverControls();
    TMasterTimerState &state = MasterTimer->state;
    if (iBottomControlsHideTicks > 0)
        iBottomControlsHideTicks = 0;
    MasterTimer->Arm(&TCountdowns::iThumbButtonsQuietTicks, 0);
    state.bThumbButtonsHoverCounting = false;
    MasterTimer->Arm(&TCountdowns::iThumbButtonsHoverTicks, 20);
    sLastHoverThumbName.clear();
    // The rest at most every 334 ms.
    if (now - FloatingPanels->dwLastPanelMoveTick < 334)
        return;
    FloatingPanels->dwLastPanelMoveTick = now;
    GuardedStep([&] { ResetToCorvalLogoIfNotShowing(true); });
    GuardedStep([&] { SetNeutralImageButtonsTop(); });
}

void TfrmBrowser::imageNavBkMouseMove(QObject *sender)
{
    SetNavButtonsToNeutralBitmapsExcluding(nullptr);
    pnlControlsMouseMove(sender);
}

void TfrmBrowser::SetNavButtonsToNeutralBitmapsExcluding(QObject *excluded)
{
    auto named = [this](const char *name) { return findChild<QWidget *>(QLatin1String(name)); };
    for (QWidget *button :
         { static_cast<QWidget *>(ControlPanel.btnRefresh), static_cast<QWidget *>(ControlPanel.btnHome), static_cast<QWidget *>(ControlPanel.btnStop),
           named("btnRefresh2"), named("btnHome2"), named("btnStop2") })
        if (button && button != excluded)
            showNormalPicture(button);
    for (QWidget *button :
         { static_cast<QWidget *>(ControlPanel.btnBack), static_cast<QWidget *>(ControlPanel.btnFwd), named("btnBack2"), named("btnFwd2") })
        if (button && button != excluded && button->isEnabled())
            showNormalPicture(button);
}

void TfrmBrowser::SetNeutralImageButtonsTop()
{
    SetNavButtonsToNeutralBitmapsExcluding(nullptr);
    EnableDisableOpticalZoomInZoomOutControlsBasedOnCurrentPct();
}

void TfrmBrowser::EnableDisableOpticalZoomInZoomOutControlsBasedOnCurrentPct()
{
    if (!ControlPanel.lblZoomPercent)
        return;
    const UtilityRules::TZoomButtonStates states = UtilityRules::ZoomButtonStates(ControlPanel.lblZoomPercent->text());
    if (!states.known)
        return;
    if (ControlPanel.btnZoomIn)
        ControlPanel.btnZoomIn->setEnabled(states.zoomInEnabled);
    if (ControlPanel.btnZoomOut)
        ControlPanel.btnZoomOut->setEnabled(states.zoomOutEnabled);
}

// ---- help, the tools menu and the Antifreeze test -----------------------------------------------

QString TfrmBrowser::MakersPageAddress(const QString &entryName)
{
    // The maker's site: the domain of the update check, one page per entry.
    static const QHash<QString, QString> pages {
        { QStringLiteral("Reportabuglaunchesinnewtab1"), QStringLiteral("bugreport.html") },
        { QStringLiteral("CorvalFeedbackForum1"), QStringLiteral("forum/") },
        { QStringLiteral("CorvalBlog1"), QStringLiteral("blog/") },
        { QStringLiteral("CorvalWiki1"), QStringLiteral("wiki/") },
        { QStringLiteral("CorvalShopping1"), QStringLiteral("shop/") },
        { QStringLiteral("AboutCorvalon1"), QStringLiteral("about.html") },
        { QStringLiteral("CorvalHomePagelaunchesinanewtab1"), QString() },
    };
    const auto it = pages.constFind(entryName);
    if (it == pages.constEnd())
        return QString();
    return QStringLiteral("https://www.corvalon.example/") + *it;
}

void TfrmBrowser::ShowCorvalHelpPage(QObject *sender)
{
    if (bStartingUp)
        return;
    HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    QString address;
    GuardedStep([&] {
        const QString name = sender ? sender->objectName() : QString();
        if (sender && sender == Checkforupdates1) {
            const QDate today = QDate::currentDate();
            Prf.set(QStringLiteral("nVrAv4DlgTu"), false);
            Prf.set(QStringLiteral("dLsVupCk3"), today);
            if (frmCVN) {
                PrefStore.Write(prf::nVrAv4DlgTu, false);
                PrefStore.Write(prf::dLsVupCk3, today);
            }
            address = UpdateCheckBaseAddress() + State.sVersionMarker + QStringLiteral(".html");
        } else if (!(address = MakersPageAddress(name)).isEmpty()) {
            // One of the maker's pages.
        } else {
            // The help that comes with the program.
            address = QUrl::fromLocalFile(sInstallKvdatDir + QStringLiteral("help/A to Z Help.htm")).toString();
        }
    });
    if (address.isEmpty())
        return;
    NavToURLInCurrentORNextAvailTabifTRUE(true, address, 3, false, QString(), false, false);
}

void TfrmBrowser::imageHelpMouseDown(QObject *, Qt::MouseButton button)
{
    if (button == Qt::RightButton || !TitleStrip.imageHelp)
        return;
    TitleStrip.imageHelp->move(TitleStrip.imageHelp->x(), 2);
}

void TfrmBrowser::imageHelpMouseUp(QObject *, Qt::MouseButton button, bool inside)
{
    if (button == Qt::RightButton || !TitleStrip.imageHelp)
        return;
    TitleStrip.imageHelp->move(TitleStrip.imageHelp->x(), 1);
    if (!inside)
        return;
    if (MaxWorkspaceOn())
        btnMaxWorkSpaceClick(StatusBar.btnMaxMySpace);
    ShowCorvalHelpPage(nullptr);
}

void TfrmBrowser::btnToolsClick(QObject *)
{
    if (bStartingUp || !Run.bMultiLoadComplete || !popupTools)
        return;
    WriteSupplementalModelessFlag(false);
    GuardedStep([&] {
        popupToolsPopup();
        // Below the button, as the window's frame places it on the screen.
        const QPoint at = ControlPanel.btnTools->mapToGlobal(QPoint(0, ControlPanel.btnTools->height()));
        PopupMenuThroughSeam(popupTools, at);
    });
    WriteSupplementalModelessFlag(true);
}

void TfrmBrowser::popupToolsPopup()
{
    GuardedStep([&] {
        WorkOffline1->setText(WorkingOffline() ? QStringLiteral("Click to Connect (Work Online)")
                                               : QStringLiteral("Work Offline"));
        // The small control panel hides these buttons; the menu offers them instead.
        const std::pair<QAction *, QWidget *> stand[] = { { PrintMenu1, ControlPanel.btnPrint },
                                                          { IEFavorites1, ControlPanel.btnFavs },
                                                          { IEHistory1, ControlPanel.btnHistory },
                                                          { ShowFlaggedWordspanel1, ControlPanel.btnWordFlagger } };
        for (const auto &[entry, button] : stand)
            entry->setVisible(button && button->isHidden());
        menuDividerSmMet->setVisible(PrintMenu1->isVisible() || IEFavorites1->isVisible() || IEHistory1->isVisible());
    });
}

void TfrmBrowser::Label57DblClick(QObject *)
{
    FloatingPanels->bAntifreezeTestMode = true;
    if (Label57)
        Label57->setText(QStringLiteral("Testing CVN Antifreeze! (Please restart Corvalon after test.)"));
}
