// The main window's floating utility panels and the handlers many of its controls share: the
// hide routine of the panels, the shared double-click, mouse-move and mouse-up handlers, the
// application's hints in the program's own hint window, the neutral look of the navigation
// buttons and the zoom buttons, the tools menu with the help and online entries, and the small
// handlers of the control panel's background, the busy animation and the Antifreeze note.
#include "floatingpanels.h"

#include "browserbuttons.h"
#include "browserframestate.h"
#include "mainwindow/windowhost.h"

#include "controlindex.h"
#include "cvnform.h"
#include "downloads/downloadsmodule.h"
#include "downloads/mediamodule.h"
#include "favourites/favouritesmodule.h"
#include "floatingforms.h"
#include "foundation/basiccontrols.h"
#include "foundation/clickrelay.h"
#include "foundation/controlhost.h"
#include "foundation/guardedstep.h"
#include "foundation/hintwindow.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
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

    // The window is the parent, so Qt deletes the router with it at the latest;
    // DestroyFloatingFormsAndUtilityHandlers deletes it sooner. Host supplies the cursor position,
    // and Panels holds the last hint and shows the new one.
    TUtilityMouseRouter(QWidget &window, TControlHost &host, TFloatingPanels &panels)
        : QObject(&window)
        , Window(window)
        , Host(host)
        , Panels(panels)
    { }

    // `control` takes the events (for a list, its viewport); `sender` is what the handler is told.
    void route(QWidget *control, QEvent::Type type, TMouseHandler handler, QObject *sender = nullptr)
    {
        // Callers pass the result of a look-up by name as it comes, so a control that was not
        // found arrives here as null and simply gets no route.
        if (!control)
            return;
        QWidget *target = control;
        // Qt delivers the mouse events of an item view to its viewport, so the route is keyed by
        // that. The handler is still told the view itself, which is what GenericDblClick compares
        // its senders with.
        if (auto *view = qobject_cast<QAbstractItemView *>(control))
            target = view->viewport();
        // Without mouse tracking Qt sends a widget move events only while a button is held, and a
        // handler for plain hovering would not run.
        if (type == QEvent::MouseMove)
            target->setMouseTracking(true);
        // Routes add up: a second route for the same control and event type does not replace the
        // first, and both run in the order they were added.
        m_routes[target].append({ type, std::move(handler), sender ? sender : control });
    }

    // A control of a panel or page the window makes when it is first needed: routed as it is
    // first polished, which it is before it first shows and takes events.
    void routeWhenMade(const QString &name, QEvent::Type type, TMouseHandler handler)
    {
        // Nothing is looked up here. The entry waits until a control of this name in the window or
        // one of its forms is polished, and routeIfWaitedFor then turns it into a normal route.
        m_waiting.append({ name, type, std::move(handler) });
    }

    // The hint of a control: its own or, when it has none, its nearest parent's.
    static QString HintOf(const QWidget *w)
    {
        // Walks outward from the control. A label without a hint in a panel whose hint is "Zoom"
        // answers "Zoom". A null control skips the loop and gives an empty string, which
        // followHint relies on when the pointer is over none of the window's controls.
        for (; w; w = w->parentWidget()) {
            const QString hint = ControlHint(w);
            if (!hint.isEmpty())
                return hint;
            // At the same level the program's own hint wins over the tool tip, and a tool tip here
            // wins over a hint farther out.
            if (!w->toolTip().isEmpty())
                return w->toolTip();
            // The window itself has been asked by now. Stopping here keeps a floating form from
            // taking the hint of the main window that is its parent.
            if (w->isWindow())
                break;
        }
        return QString();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Runs for the events of the whole application, so the uninteresting ones must leave
        // quickly. The answer is true, which swallows the event, just for tool tips of the
        // window's own controls; whatever is routed still reaches the control afterwards.
        const QEvent::Type type = event->type();
        if (type == QEvent::Polish && !m_waiting.isEmpty())
            routeIfWaitedFor(watched);
        if (type == QEvent::Enter || type == QEvent::Leave)
            followHint(watched);
        else if (type == QEvent::ToolTip && ours(watched))
            return true; // the window's own hint window shows the hint
        // Besides sparing the table look-up for other events, this test is what makes the cast to
        // QMouseEvent below valid: Qt uses that class for these three types.
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
            return false;
        const auto it = m_routes.constFind(watched);
        if (it == m_routes.constEnd())
            return false;
        // A control can have routes for several event types in one list, so the type is compared
        // again here. Each handler runs in a guarded step of its own.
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
    QWidget &Window;
    TControlHost &Host;
    TFloatingPanels &Panels;
    // Keyed by the widget that receives the events, so a list is found under its viewport and not
    // under itself. TRoute::sender keeps the control the handlers know.
    QHash<QObject *, QList<TRoute>> m_routes;
    struct TWaitingRoute
    {
        QString name;
        QEvent::Type type;
        TMouseHandler handler;
    };
    // Holds the routes whose control does not exist yet. An entry leaves the list when it is used,
    // and once the list is empty eventFilter skips the check on polish events.
    QList<TWaitingRoute> m_waiting;

    void routeIfWaitedFor(QObject *watched)
    {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !ours(w))
            return;
        const QString name = w->objectName();
        // The index moves on only when nothing was taken, because takeAt shifts the next entry
        // into the same place. With A, B, A waiting and A polished, the first A goes at 0, B is
        // passed at 0, the second A goes at 1, and B is left.
        for (qsizetype i = 0; i < m_waiting.size();) {
            if (m_waiting.at(i).name == name) {
                TWaitingRoute waiting = m_waiting.takeAt(i);
                // The entry has been moved out of the list before it is routed, so it serves one
                // control: a later control of the same name is not routed by it.
                route(w, waiting.type, std::move(waiting.handler));
            } else {
                ++i;
            }
        }
    }

    // True for widgets in the main window and in top-level forms whose direct parent is the main
    // window. Objects that are not widgets, and forms parented one level deeper, do not count.
    bool ours(QObject *watched) const
    {
        auto *w = qobject_cast<QWidget *>(watched);
        return w && (w->window() == &Window || w->window()->parentWidget() == &Window);
    }

    // The enter or leave event is just the occasion to look. Which control counts is decided by
    // the cursor position, because a leave event names the widget that was left and not the one
    // the pointer is over now.
    void followHint(QObject *watched)
    {
        if (!ours(watched))
            return;
        QWidget *under = QApplication::widgetAt(Host.CursorPos());
        // A widget of some other window is treated like no widget, so its tool tip is not taken
        // over. The hint then becomes empty, and the handler still runs once to take the old hint
        // away.
        if (under && !ours(under))
            under = nullptr;
        const QString hint = HintOf(under);
        // Moving between two controls with the same text, or from a child to the parent whose hint
        // it borrows, leaves the shown hint alone instead of hiding and showing it again.
        if (hint == Panels.sLastAppHint)
            return;
        // Must be stored before the call, since ApplicationEvents1Hint reads its text from
        // sLastAppHint. The window stands in as sender when there is no control, because a null
        // sender would select a pending link hint instead.
        Panels.sLastAppHint = hint;
        Panels.ApplicationEvents1Hint(under ? static_cast<QObject *>(under) : &Window);
    }
};

namespace {

// The object name matters beyond look-ups: ShowCorvalHelpPage hands it to MakersPageAddress to
// choose the page, so renaming an entry also changes where it leads.
QAction *toolsEntry(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

// A widget of another class is passed over silently, so the callers can hand in whatever a look-up
// by name gave them, as long as it is not null.
void showNormalPicture(QWidget *w)
{
    if (auto *button = qobject_cast<TImgBtn *>(w))
        button->ShowNormalPicture();
}

} // namespace

// Takes over the references and peers and does nothing more. The forms, the menu, the note and the
// routing are made by BuildFloatingFormsAndUtilityHandlers, which has to run before the handlers
// that use them. In initializers such as `popupTools(popupTools)` the inner name is the parameter.
TFloatingPanels::TFloatingPanels(TWindowHost &window, TControlHost &host, TBrowserControls &controls,
                                 TBrowserFrameState &state, TPrefsSnapshot &prf, TPrefStore &prefStore,
                                 QMenu *&popupTools, QLabel *&label57, TPeer<TMasterTimer> masterTimer,
                                 TPeer<TTabSlotsModule> tabSlots, TPeer<TNavigationModule> navigation,
                                 TPeer<TFavouritesModule> favourites, TPeer<TPicturesModule> pictures,
                                 TPeer<TGroupsModule> groups, TPeer<TDownloadsModule> downloads,
                                 TPeer<TMediaModule> media, TPeer<TWindowButtons> buttons,
                                 TPeer<TLayoutPort> layout)
    : Window(window)
    , Host(host)
    , Controls(controls)
    , State(state)
    , Prf(prf)
    , PrefStore(prefStore)
    , popupTools(popupTools)
    , Label57(label57)
    , MasterTimer(std::move(masterTimer))
    , TabSlots(std::move(tabSlots))
    , Navigation(std::move(navigation))
    , Favourites(std::move(favourites))
    , Pictures(std::move(pictures))
    , Groups(std::move(groups))
    , Downloads(std::move(downloads))
    , Media(std::move(media))
    , Buttons(std::move(buttons))
    , Layout(std::move(layout))
{ }

TFloatingPanels::~TFloatingPanels() = default;

QString TFloatingPanels::UpdateCheckBaseAddress()
{
    // The closing slash is needed: ShowCorvalHelpPage appends the version marker and ".html"
    // straight to this text.
    return QStringLiteral("https://updates.corvalon.example/");
}

// ---- building and connecting --------------------------------------------------------------------

void TFloatingPanels::BuildFloatingFormsAndUtilityHandlers()
{
    QWidget *window = &Window.Window();
    frmMultiLoadOverLay =
        new TfrmMultiLoadOverLay(*window, Host, Controls.Panels, MasterTimer, bMultiOverlayMoved, bMultiLoadCancelled);
    Host.Widgets.frmBigThumb = new TfrmBigThumb(*window, Host);

    // The tools menu under btnTools.
    popupTools = new QMenu(window);
    // The menu and its entries carry object names so that they can be found and told apart by
    // name, as MakersPageAddress does with the entries.
    popupTools->setObjectName(QStringLiteral("popupTools"));
    WorkOffline1 = toolsEntry(popupTools, "WorkOffline1", QStringLiteral("Work Offline"));
    PrintMenu1 = toolsEntry(popupTools, "PrintMenu1", QStringLiteral(" Print Menu"));
    IEFavorites1 = toolsEntry(popupTools, "IEFavorites1", QStringLiteral("Favorites"));
    IEHistory1 = toolsEntry(popupTools, "IEHistory1", QStringLiteral("History"));
    ShowFlaggedWordspanel1 = toolsEntry(popupTools, "ShowFlaggedWordspanel1", QStringLiteral(" Veda Vuzo"));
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
    // The window is given as the context object of these connections, so Qt drops them when the
    // window is destroyed. The lambdas capture `this`, which therefore has to live as long as the
    // entries can be triggered.
    QObject::connect(WorkOffline1, &QAction::triggered, window, [this] { Window.WorkOffline1Click(WorkOffline1); });
    QObject::connect(PrintMenu1, &QAction::triggered, window, [this] { Navigation->btnPrintClick(PrintMenu1); });
    QObject::connect(IEFavorites1, &QAction::triggered, window, [this] { Favourites->btnFavsClick(IEFavorites1); });
    QObject::connect(IEHistory1, &QAction::triggered, window, [this] { Favourites->btnHistoryClick(IEHistory1); });
    QObject::connect(ShowFlaggedWordspanel1, &QAction::triggered, window,
                     [this] { Navigation->ShowFlaggedWordspanel1Click(); });
    // These nine entries share one handler and differ in the sender they pass. The update check is
    // recognised by its pointer, the maker's pages by object name, and Help1 matches neither,
    // which leads it to the help that comes with the program.
    for (QAction *entry : { Help1, Reportabuglaunchesinnewtab1, CorvalFeedbackForum1, CorvalBlog1, CorvalWiki1,
                            CorvalShopping1, CorvalHomePagelaunchesinanewtab1, Checkforupdates1, AboutCorvalon1 })
        QObject::connect(entry, &QAction::triggered, window, [this, entry] { ShowCorvalHelpPage(entry); });

    // The Antifreeze note of the preference pages: a double click starts the Antifreeze test.
    if (Controls.Panels.tsFoldersAntifreeze) {
        // Made only when the preference page exists. The parent page owns the label, and the route
        // for its double click is added at the end of this method.
        Label57 = new QLabel(Controls.Panels.tsFoldersAntifreeze);
        Label57->setObjectName(QStringLiteral("Label57"));
        Label57->setText(QStringLiteral("CVN Antifreeze restarts Corvalon when it stops responding."));
        // Puts the note 24 pixels above the bottom edge of the page as it is now: a height of 200
        // gives y 176, while a height of 10 would give -14 and is raised to 0.
        Label57->setGeometry(8, qMax(0, Controls.Panels.tsFoldersAntifreeze->height() - 24), 420, 18);
    }

    // The help picture of the title bar: pressed while held, the help page on release.
    TClickRelay::OnMouseDown(Controls.TitleStrip.imageHelp, [this](Qt::MouseButton b) { imageHelpMouseDown(Controls.TitleStrip.imageHelp, b); });
    // The release handler is also told whether the pointer was still on the picture, so a press
    // can be called off by dragging away before letting go.
    TClickRelay::OnMouseUp(Controls.TitleStrip.imageHelp,
                           [this](Qt::MouseButton b, bool inside) { imageHelpMouseUp(Controls.TitleStrip.imageHelp, b, inside); });

    // The shared handlers, by their sources. Controls of feature pages not made yet
    // (listviewFlagged, ListViewMediaFiles, ListViewHeadlines, RichViewEdit1, btnHighlightFlagged,
    // btnFindFlagged, gradientWPMain, shpGestureColorBackground) and those the control panel's
    // layout adds (imageNavBk, imageMnGrad, imageClosePowerTools, gradTBar) are looked up by name,
    // so each is routed as soon as it exists when the form is made; the moves over the controls
    // of the later panels are routed when those are made.
    auto *router = new TUtilityMouseRouter(*window, Host, *this);
    m_mouseRouter = router;
    // Filtering at the application object lets one router see the events of the main window and of
    // its floating forms. It stays in effect until the router is deleted, since Qt removes the
    // filter of a destroyed object by itself.
    qApp->installEventFilter(router);
    // One walk of the window's tree answers every name below (most are not made yet: a findChild
    // that finds nothing walks the whole tree).
    const TControlIndex controls(*window);
    // The index is built here, so it knows the controls that exist now. A name not found gives
    // null, which route ignores; a control that is made later needs routeWhenMade instead.
    auto named = [&controls](const char *name) { return controls.find<QWidget>(name); };
    auto dblClick = [this](QObject *sender, QMouseEvent *) { GenericDblClick(sender); };
    for (QWidget *source :
         { static_cast<QWidget *>(Controls.Panels.pnlFeuxTop), named("gradTBar"), static_cast<QWidget *>(Controls.ControlPanel.lblZoomPercent),
           static_cast<QWidget *>(Controls.ControlPanel.imagePercentSign), static_cast<QWidget *>(Controls.FeaturePages.imagePicStore),
           static_cast<QWidget *>(Controls.FeaturePages.ListViewItems), static_cast<QWidget *>(Controls.FeaturePages.ListView1),
           static_cast<QWidget *>(Controls.FeaturePages.ListViewQuickGroups), named("listviewFlagged"), named("ListViewMediaFiles"),
           named("ListViewHeadlines"), named("RichViewEdit1") })
        router->route(source, QEvent::MouseButtonDblClick, dblClick);
    auto mouseMove = [this](QObject *sender, QMouseEvent *) { GenericMouseMove(sender); };
    for (QWidget *source : { static_cast<QWidget *>(Controls.NavPanels.imageMoveLeft), static_cast<QWidget *>(Controls.NavPanels.imageMoveRight),
                             static_cast<QWidget *>(Controls.NavPanels.pnlButtonMoveLeft), static_cast<QWidget *>(Controls.NavPanels.pnlButtonMoveRight) })
        router->route(source, QEvent::MouseMove, mouseMove);
    // Veda Vuzo's panel and the word processor's page make these when they are first needed.
    for (const char *name : { "btnHighlightFlagged", "btnFindFlagged", "gradientWPMain" }) {
        // Either the control is there and is routed at once, or the name is put on the waiting
        // list. Doing both would run the handler twice for each move.
        if (QWidget *source = named(name))
            router->route(source, QEvent::MouseMove, mouseMove);
        else
            router->routeWhenMade(QLatin1String(name), QEvent::MouseMove, mouseMove);
    }
    // Moves over the panel and over imageNavBk go to different handlers, but both end in
    // pnlControlsMouseMove; the second resets the navigation pictures first.
    router->route(Controls.Panels.pnlControls, QEvent::MouseMove,
                  [this](QObject *sender, QMouseEvent *) { pnlControlsMouseMove(sender); });
    router->route(named("imageNavBk"), QEvent::MouseMove,
                  [this](QObject *sender, QMouseEvent *) { imageNavBkMouseMove(sender); });
    auto mouseUp = [this](QObject *sender, QMouseEvent *event) {
        auto *w = qobject_cast<QWidget *>(sender);
        // Qt sends the release to the widget that took the press, even when the pointer has left
        // it, so the position has to be tested. Going through global coordinates keeps the test
        // right whatever widget the event's own position refers to.
        const bool inside = w && w->rect().contains(w->mapFromGlobal(event->globalPosition().toPoint()));
        GenericMultiUseMouseUp(sender, event->button(), inside);
    };
    // (The search shelf's hide button is a button: the window hands its releases on itself.)
    for (QWidget *source :
         { named("imageClosePowerTools"), static_cast<QWidget *>(Controls.PrefPages.shapeTBarGrad1),
           static_cast<QWidget *>(Controls.PrefPages.shapeTBarGrad2),
           static_cast<QWidget *>(Controls.StatusBar.shpGestColor), named("shpGestureColorBackground") })
        router->route(source, QEvent::MouseButtonRelease, mouseUp);
    // The control is tested before it is used, because this goes to the click relay and not
    // through route, which would have skipped a null.
    if (QWidget *background = named("imageMnGrad"))
        TClickRelay::OnClick(background, [this, background] { imageMnGradClick(background); });
    if (QWidget *anim = Host.Widgets.AnimateImage1)
        router->route(anim, QEvent::MouseButtonRelease, [this](QObject *sender, QMouseEvent *event) {
            auto *w = qobject_cast<QWidget *>(sender);
            // A click means here that the left button was released over the picture; a release
            // after dragging off it, or of another button, does nothing.
            if (event->button() == Qt::LeftButton && w && w->rect().contains(event->position().toPoint()))
                AnimateImage1Click(sender);
        });
    router->route(Label57, QEvent::MouseButtonDblClick,
                  [this](QObject *sender, QMouseEvent *) { Label57DblClick(sender); });
}

void TFloatingPanels::DestroyFloatingFormsAndUtilityHandlers()
{
    // The router goes first: as long as it is installed, the events that come with deleting the
    // forms below would still pass through it and could run the hint handler and the routed
    // handlers.
    delete m_mouseRouter; // the application's events no longer reach the window
    m_mouseRouter = nullptr;
    // Deleting a null pointer does nothing, so a form that was not made or is already gone needs
    // no test here.
    delete frmMultiLoadOverLay.data();
    delete Host.Widgets.frmBigThumb.data();
    delete Host.Widgets.frmMySpecialMenu.data(); // its leave handler asks the window for the cursor
}

// Gives null when the form is gone or is not of this class, so the callers in this section test
// the result before they touch the overlay.
TfrmMultiLoadOverLay *TFloatingPanels::MultiLoadOverlay() const
{
    return qobject_cast<TfrmMultiLoadOverLay *>(frmMultiLoadOverLay.data());
}

TfrmBigThumb *TFloatingPanels::BigThumb() const
{
    return qobject_cast<TfrmBigThumb *>(Host.Widgets.frmBigThumb.data());
}

// ---- the multi-load overlay ---------------------------------------------------------------------

bool TFloatingPanels::MultiLoadOverlayVisible()
{
    return frmMultiLoadOverLay && frmMultiLoadOverLay->isVisible();
}

QWidget *TFloatingPanels::MultiLoadOverlayForm()
{
    return MultiLoadOverlay();
}

void TFloatingPanels::ShowMultiLoadPageCount(int count)
{
    TfrmMultiLoadOverLay *overlay = MultiLoadOverlay();
    if (!overlay || !overlay->lblPgCount)
        return;
    // Setting the text merely schedules a paint, which waits for the event loop. The repaint calls
    // draw at once, so the new count shows even while loading keeps the loop busy.
    overlay->lblPgCount->setText(QString::number(count));
    overlay->lblPgCount->repaint();
    RedrawWindowNowUnlessLocked(&Window.Window());
    overlay->repaint();
}

bool TFloatingPanels::ShowMultiLoadFormIfAppropriate()
{
    TfrmMultiLoadOverLay *overlay = MultiLoadOverlay();
    if (!overlay)
        return false;
    // An overlay that is already up counts as success without checking the conditions again;
    // taking it down is the work of HideMultiLoadFormIfAppropriate.
    if (overlay->isVisible())
        return true;
    bool shown = false;
    GuardedStep([&] {
        // Three pages are too few, the fourth brings the overlay up, provided that the window is
        // not minimized and both the title bar and the application are active. This return leaves
        // just the guarded step, so the method then answers false.
        if (MasterTimer->state.iMultiPageCount < 4 || Window.Window().isMinimized() || !Host.Marks.bTitleBarActive || !Host.ApplicationActive())
            return;
        overlay->lblPgCount->setText(QString::number(MasterTimer->state.iMultiPageCount));
        overlay->show();
        overlay->raise();
        // Read back from the form instead of assumed, so the caller learns whether it is really
        // visible after the call.
        shown = overlay->isVisible();
    });
    return shown;
}

void TFloatingPanels::HideMultiLoadFormIfAppropriate(bool force)
{
    GuardedStep([&] {
        TfrmMultiLoadOverLay *overlay = MultiLoadOverlay();
        // Mirrors the conditions for showing, with one difference: a page count that has fallen
        // below four does not hide the overlay. With `force` it goes whatever the state of the
        // window.
        if (overlay && overlay->isVisible() && (Window.Window().isMinimized() || force || !Host.Marks.bTitleBarActive || !Host.ApplicationActive()))
            overlay->hide();
    });
}

void TFloatingPanels::RePositionTheMultiOverlayPanel()
{
    if (TfrmMultiLoadOverLay *overlay = MultiLoadOverlay(); overlay && overlay->isVisible())
        overlay->RePositionTheMultiOverlayPanel();
}

// ---- the utility panels -------------------------------------------------------------------------

bool TFloatingPanels::WeAreInExpandedRect(QWidget *panel, const QPoint &point, int margin)
{
    // A missing panel counts as not near the pointer. TPanelSweep relies on this, because it works
    // out the rule before hideIf tests whether the panel exists.
    if (!panel)
        return false;
    // The panel's bounds in this window's client coordinates, wherever the panel sits (a
    // floating form included).
    const QRect bounds(Window.Window().mapFromGlobal(panel->mapToGlobal(QPoint(0, 0))), panel->size());
    return UtilityRules::InExpandedRect(bounds, point, margin);
}

namespace {

// Hides the shown panels whose rule holds and notes whether any went; `outside` tells whether the
// mouse is farther than a margin from a panel.
class TPanelSweep
{
public:
    // The cursor is read once and turned into the window's client coordinates, the ones
    // WeAreInExpandedRect expects. So one sweep measures its panels against the same point, even
    // if the mouse moves meanwhile.
    TPanelSweep(TFloatingPanels &panels, QWidget &window, TControlHost &host)
        : m_panels(panels)
        , m_cursor(window.mapFromGlobal(host.CursorPos()))
    { }
    // The rule is an argument and has been evaluated before the call, also for a panel that is
    // null or hidden. `hidden` is set only when a visible panel really went, which is what decides
    // on a repaint afterwards.
    void hideIf(QWidget *panel, bool rule)
    {
        if (panel && panel->isVisible() && rule) {
            panel->hide();
            hidden = true;
        }
    }
    bool outside(QWidget *panel, int margin) const { return !m_panels.WeAreInExpandedRect(panel, m_cursor, margin); }
    bool hidden = false;

private:
    TFloatingPanels &m_panels;
    QPoint m_cursor;
};

} // namespace

// Works in two ways: with `hideAll` the panels go wherever the mouse is, except `panelToKeep`;
// without it, distance from the mouse decides and `panelToKeep` is not looked at.
void TFloatingPanels::HideUtilityPanelsAndRepaintIfNeeded(QWidget *panelToKeep, bool hideAll)
{
    bool hidden = false;
    GuardedStep([&] {
        TPanelSweep sweep(*this, Window.Window(), Host);
        const auto hideIf = [&](QWidget *panel, bool rule) { sweep.hideIf(panel, rule); };
        const auto outside = [&](QWidget *panel, int margin) { return sweep.outside(panel, margin); };
        const bool linkPreview = TabSlots->bLinkPreviewActive;
        if (hideAll) {
            // The zoomer goes only when the caller names a panel to keep. Calls that pass null,
            // such as a click on the background or opening a help page, leave it up.
            if (panelToKeep)
                hideIf(Window.frmZoomer(), true);
            // While a modal window is up these panels stay. The icon and search selection panels
            // below have no such condition and go in that case too.
            for (QWidget *panel : { static_cast<QWidget *>(Controls.ToolsFrame.pnlURLSearch), Host.Widgets.pnlHistSelect.data(),
                                    static_cast<QWidget *>(Controls.TabArea.pnlVisualHistory) })
                hideIf(panel, panel != panelToKeep && !Host.Marks.bModalUIUp);
            hideIf(Host.Widgets.pnlIconSelect, Host.Widgets.pnlIconSelect != panelToKeep);
            hideIf(pnlSearchSelect, pnlSearchSelect != panelToKeep);
            hideIf(Host.Widgets.pnlFavBtnOpts, Host.Widgets.pnlFavBtnOpts != panelToKeep && !Host.Marks.bModalUIUp);
            hideIf(Host.Widgets.frmBigThumb, !Host.Marks.bModalUIUp && !linkPreview);
        } else {
            // The mouse moved: a panel goes when the mouse went far enough from it.
            hideIf(Host.Widgets.pnlHistSelect, !Host.Marks.bModalUIUp && outside(Host.Widgets.pnlHistSelect, 35));
            // The two selection panels have a tighter margin than the history panels: with the
            // pointer 20 pixels away they go, while the history panels, with their margin of 35,
            // stay.
            hideIf(Host.Widgets.pnlIconSelect, outside(Host.Widgets.pnlIconSelect, 10));
            hideIf(pnlSearchSelect, outside(pnlSearchSelect, 10));
            // Has to come before the big picture, whose rule asks whether this panel is still
            // visible. When the panel goes here, the picture can follow in the same sweep.
            hideIf(Controls.TabArea.pnlVisualHistory, !Host.Marks.bModalUIUp && outside(Controls.TabArea.pnlVisualHistory, 35));
            hideIf(Host.Widgets.frmBigThumb,
                   !Host.Marks.bModalUIUp && !linkPreview && (!Controls.TabArea.pnlVisualHistory->isVisible() || outside(Controls.TabArea.pnlVisualHistory, 10)));
        }
        // Copied as the last act of the step. If the step does not get this far, the flag stays
        // false and neither focus nor painting is touched.
        hidden = sweep.hidden;
    });
    // With nothing hidden there is nothing to repaint, and while painting is locked the method
    // leaves focus and painting alone; imageMnGradClick unlocks and updates by itself for that
    // reason.
    if (!hidden || bWindowUpdateLocked)
        return;
    GuardedStep([&] {
        // Focus goes back to the page only when this number is 0; otherwise it stays where it is
        // and the window is just redrawn.
        if (Host.Marks.iAddressEditPanelNum == 0)
            Host.GoFocusTheCurrentWBIfConditionsPermit();
        RedrawWindowNowUnlessLocked(&Window.Window());
    });
}

// Hides by distance like the mouse-move branch of HideUtilityPanelsAndRepaintIfNeeded, but also
// weighs the countdowns, the filling of the address drop-down and the hovered tab. It repaints
// without moving the focus, so it can run while the user is typing.
void TFloatingPanels::AutoHidePopOutPanels()
{
    bool hidden = false;
    GuardedStep([&] {
        TPanelSweep sweep(*this, Window.Window(), Host);
        const auto hideIf = [&](QWidget *panel, bool rule) { sweep.hideIf(panel, rule); };
        const auto outside = [&](QWidget *panel, int margin) { return sweep.outside(panel, margin); };
        // The address drop-down stays while it is being filled or was opened from the keyboard.
        const bool dropDownKept = Favourites && Favourites->bHistListUpdating;
        hideIf(Controls.ToolsFrame.pnlURLSearch, !Host.Marks.bModalUIUp && !dropDownKept && outside(Controls.ToolsFrame.pnlURLSearch, 35));
        hideIf(Host.Widgets.pnlHistSelect, !Host.Marks.bModalUIUp && outside(Host.Widgets.pnlHistSelect, 35));
        hideIf(Controls.TabArea.pnlVisualHistory, !Host.Marks.bModalUIUp && outside(Controls.TabArea.pnlVisualHistory, 35));
        const auto *bigThumb = qobject_cast<TfrmBigThumb *>(Host.Widgets.frmBigThumb.data());
        // A rested tab's picture stays while the pointer is still on that tab: leaving the tab
        // hides it. Without this the picture would go within half a second of showing.
        const TTabPanel *hoveredTab = Host.Slots.TP[qBound(0, Host.TabStrip.iHoverTabSlot, 32)];
        // The hovered slot is clamped to 0 through 32 before it is used as an index, so -9 reads
        // slot 0 and 40 reads slot 32. The tab must also be visible, and its rectangle is taken in
        // global coordinates because the cursor position is global.
        const bool onItsTab = bigThumb && bigThumb->bBigThumbForTab && hoveredTab && hoveredTab->isVisible() &&
            QRect(hoveredTab->mapToGlobal(QPoint(0, 0)), hoveredTab->size()).contains(Host.CursorPos());
        const bool staysOpen = bigThumb && (bigThumb->bBigThumbStaysOpen || onItsTab);
        // The visual history was judged a few lines earlier, so if it has just been hidden it no
        // longer keeps the picture up. The margin is 35 here and 10 in the mouse-move branch: at
        // 20 pixels this method keeps the picture and that one hides it.
        const bool nearVisualHistory =
            Controls.TabArea.pnlVisualHistory && Controls.TabArea.pnlVisualHistory->isVisible() && !outside(Controls.TabArea.pnlVisualHistory, 35);
        hideIf(Host.Widgets.frmBigThumb, !nearVisualHistory && !staysOpen && !TabSlots->bLinkPreviewActive);
        // The panel goes when its countdown has fallen below 0 and the pointer is more than 10
        // pixels away; either one alone keeps it open. The search panel below follows the same
        // pattern with a countdown of the master timer.
        hideIf(Host.Widgets.pnlIconSelect, Host.FavButtons.iIconSelectTicksLeft < 0 && outside(Host.Widgets.pnlIconSelect, 10));
        hideIf(pnlSearchSelect,
               MasterTimer->Ticks(&TCountdowns::iSearchSelectTicksLeft) < 0 && outside(pnlSearchSelect, 10));
        hidden = sweep.hidden;
    });
    if (hidden && !bWindowUpdateLocked)
        GuardedStep([&] { RedrawWindowNowUnlessLocked(&Window.Window()); });
}

void TFloatingPanels::imageMnGradClick(QObject *)
{
    // Hiding comes first and, while painting is locked, ends without a repaint. The unlock and the
    // update that follow then bring the window up to date, so this order has to stay.
    HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    if (bWindowUpdateLocked)
        UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm::MainWindow);
    Window.Window().update();
}

void TFloatingPanels::AnimateImage1Click(QObject *)
{
    Host.ResetToCorvalLogoIfNotShowing(true);
}

// ---- the shared handlers ------------------------------------------------------------------------

void TFloatingPanels::GenericDblClick(QObject *sender)
{
    if (!sender)
        return;
    // The zoom label is exempt from this test, so its reset can work in states where the other
    // controls are ignored. The percent sign next to it has no exemption, and the reset still
    // refuses during startup further down.
    if (sender != Controls.ControlPanel.lblZoomPercent &&
        (Host.Run.bCloseOrRelaunchBtnDown ||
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
        if (sender == Controls.FeaturePages.imagePicStore) {
            Pictures->OpenSpecialEffectsEditor();
        } else if (sender == Controls.FeaturePages.ListViewItems) {
            Groups->LaunchSelectedQuickGroupItem();
        } else if (sender == Controls.FeaturePages.ListView1) {
            // Without a current row there is nothing to play. The row passed on is the index among
            // the top-level items, counted from 0.
            if (Controls.FeaturePages.ListView1->currentItem())
                Media->PlaySelectedPlaylistRow(Controls.FeaturePages.ListView1->indexOfTopLevelItem(Controls.FeaturePages.ListView1->currentItem()));
        } else if (sender == Controls.Panels.pnlFeuxTop || sender == Controls.TitleStrip.lblTitleBarCaption || name == QLatin1String("gradTBar")) {
            Buttons->MaximizeRestoreToggle();
        } else if (sender == Controls.ControlPanel.lblZoomPercent || sender == Controls.ControlPanel.imagePercentSign ||
                   name == QLatin1String("miReturnPageTo100Pct")) {
            // The label got past the test at the top of the method, so startup needs its own test
            // here. The return leaves just the guarded step, after which the method ends anyway.
            if (bStartingUp)
                return;
            TTabPanel *tab = Host.Slots.pGlobalActiveTP;
            auto *wb = qobject_cast<TEmbeddedWB *>(Host.Slots.pGlobalActiveTabsWB.data());
            auto zoomPageTo100 = [&] {
                if (!wb)
                    return;
                // The order matters: the label must read 100 before the zoom buttons are set,
                // because their state is worked out from the label's text. Without a browser the
                // lambda changes nothing at all.
                if (tab)
                    tab->Tab().iZoomPct = 100;
                Navigation->ChangePageZoomIfNeeded(wb, 100, true);
                Controls.ControlPanel.lblZoomPercent->setText(QStringLiteral("100"));
                EnableDisableOpticalZoomInZoomOutControlsBasedOnCurrentPct();
            };
            // A label of "125" over a loaded page zooms that page back. Over a blank page, or with
            // no document, there is nothing to zoom, so the tab's own value and the controls are
            // reset instead.
            if (Controls.ControlPanel.lblZoomPercent->text().trimmed() != QLatin1String("100")) {
                const QString address = tab ? tab->Tab().sURL.trimmed() : QString();
                if (tab && wb && Host.WBHasDocument(wb) && !address.isEmpty() && address != State.sAboutBlank) {
                    zoomPageTo100();
                } else {
                    if (tab)
                        tab->Tab().iZoomPct = 100;
                    Navigation->ResetControlsTo100OnBadOrOtherZoomReset(true);
                }
            } else {
                // The label already reads 100, yet the zoom is applied again, which brings the
                // page and the tab's stored value into line with the label should they differ.
                zoomPageTo100();
            }
        } else if (sender == Controls.FeaturePages.ListViewQuickGroups) {
            if (Controls.FeaturePages.ListViewQuickGroups->currentItem())
                Groups->LoadHighlightedQuickGroup();
        }
    });
}

void TFloatingPanels::GenericMouseMove(QObject *sender)
{
    if (!sender)
        return;
    const QString name = sender->objectName();
    if (name == QLatin1String("btnHighlightFlagged") || name == QLatin1String("btnFindFlagged")) {
        // Moving over these two buttons takes away a hint that is showing; the return keeps the
        // later cases from being tried.
        HideHintIfVisible();
        return;
    }
    if (sender == Controls.NavPanels.imageMoveLeft || sender == Controls.NavPanels.imageMoveRight || sender == Controls.NavPanels.pnlButtonMoveLeft ||
        sender == Controls.NavPanels.pnlButtonMoveRight) {
        if (bStartingUp)
            return;
        // Only the tab-move picture stays hot.
        Host.TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(15);
        // Runs on moves over the tab-move pictures and their panels, after the hot tab pictures
        // have been turned off, and not during startup.
        Favourites->FavButtonsAutoHide();
        return;
    }
    if (name == QLatin1String("gradientWPMain")) {
        // A drag the message hook follows shows the drag cursor over the word processor's bar.
        auto *w = qobject_cast<QWidget *>(sender);
        // The flag alone is not enough: the left button must also be down at this moment, so a
        // flag left over from an earlier drag does not change the cursor on a plain hover.
        if (w && MasterTimer->state.bDragStarted && (QApplication::mouseButtons() & Qt::LeftButton))
            w->setCursor(Qt::DragMoveCursor);
    }
}

void TFloatingPanels::GenericMultiUseMouseUp(QObject *sender, Qt::MouseButton button, bool inside)
{
    if (!sender)
        return;
    const QString name = sender->objectName();
    if (name == QLatin1String("imageClosePowerTools")) {
        // The picture goes back to y 0 whether or not the release was on it, so it does not stay
        // displaced when the user drags off. Just the release inside closes the panel.
        if (auto *w = qobject_cast<QWidget *>(sender))
            w->move(w->x(), 0);
        if (inside)
            Layout->GenericPowerToolsCloseClick();
        return;
    }
    // `inside` is not asked for here, unlike the close picture above; the left button is the only
    // condition.
    if (sender == Controls.ControlPanel.btnHideSearchShelf) {
        if (button == Qt::LeftButton)
            Layout->btnCleanScreenToggleUpClick(sender);
        return;
    }
    if (sender == Controls.PrefPages.shapeTBarGrad1 || sender == Controls.PrefPages.shapeTBarGrad2 || sender == Controls.StatusBar.shpGestColor ||
        name == QLatin1String("shpGestureColorBackground")) {
        // Not while a click of the colour buttons is still being guarded.
        if (MasterTimer->Ticks(&TCountdowns::iClickGuardTicks) != -9)
            return;
        // Each coloured surface stands for a button: the first gradient for btnChangeTBarColor1,
        // the second for btnChangeTBarColor2, and both gesture surfaces for btnChangeGestColor.
        const char *colourButton = sender == Controls.PrefPages.shapeTBarGrad1 ? "btnChangeTBarColor1"
            : sender == Controls.PrefPages.shapeTBarGrad2                      ? "btnChangeTBarColor2"
                                                            : "btnChangeGestColor";
        // The handler receives the button and not the surface that was clicked, so a click on
        // either takes the same path. The look-up gives null if no such button exists.
        Window.btnDefaultGestColorClick(Window.Window().findChild<QObject *>(QLatin1String(colourButton)));
    }
}

// ---- the application's hints --------------------------------------------------------------------

bool TFloatingPanels::AppHintsOn() const
{
    // Without the check box, for instance before its page is made, hints count as switched on.
    return !Controls.PrefPages.cbShowHints || Controls.PrefPages.cbShowHints->isChecked();
}

void TFloatingPanels::ApplicationEvents1Hint(QObject *sender)
{
    // The old hint goes before the tests below, so it also disappears when no new one may be
    // shown, for instance while shutting down or when the pointer moved to a control without a
    // hint.
    HideHintIfVisible();
    if (Host.Run.bShuttingDown || Host.Run.bDestroying || Host.Run.bCloseOrRelaunchBtnDown || Host.Marks.bTimerTHXEnabled)
        return;
    GuardedStep([&] {
        QString text;
        bool isLink = false;
        // A null sender asks for the waiting link hint, if there is one. The mouse router passes a
        // control or the window, so its calls take the other branch and show sLastAppHint.
        if (!sender && !sPendingWPLinkHint.isEmpty()) {
            text = sPendingWPLinkHint;
            isLink = UtilityRules::IsLinkHintText(text);
        } else {
            text = sLastAppHint;
        }
        // Cleared whether or not it was used, so a link hint is shown once at most and cannot turn
        // up later over something unrelated. The text was copied before, so the current hint keeps
        // it.
        sPendingWPLinkHint.clear();
        if (!UtilityRules::HintShows(text, AppHintsOn(), isLink, Host.Hints.bComboDroppedDown))
            return;
        // Text of nothing but blanks would otherwise bring up an empty box.
        if (text.trimmed().isEmpty())
            return;
        TMenuItemHint *hint = Host.Hints.MenuItemHintWnd;
        if (!hint)
            return;
        const bool captureTool = Pictures->ScreenCaptureToolExists();
        QPalette palette = hint->palette();
        palette.setColor(QPalette::Window, UtilityRules::HintColor(text, isLink, captureTool));
        hint->setPalette(palette);
        const QStringList lines = UtilityRules::HintLines(text);
        const QFontMetrics metrics(hint->font());
        // Measured with the hint window's own font, so the box fits the text it will draw. The
        // line height and the width of each line come from the same metrics.
        const QSize textSize = UtilityRules::HintTextSize(
            lines, metrics.height(), [&](const QString &line) { return metrics.horizontalAdvance(line); });
        QRect rect;
        if (UtilityRules::HintAtScreenTopLeft(text, captureTool)) {
            // Takes the window's screen, else the primary one, and if there is neither the point
            // 0,0. The width gets 7 pixels extra: text of 100 by 30 makes a box of 107 by 30.
            const QScreen *s = Window.Window().screen() ? Window.Window().screen() : QGuiApplication::primaryScreen();
            rect = QRect(s ? s->geometry().topLeft() : QPoint(0, 0), QSize(textSize.width() + 7, textSize.height()));
        } else {
            QWidget &window = Window.Window();
            // The place is worked out in the window's coordinates and then moved to the screen's.
            // A box at 50,40 in a window whose client area starts at 200,100 ends up at 250,140.
            const QPoint cursor = window.mapFromGlobal(Host.CursorPos());
            rect = UtilityRules::HintRect(cursor, textSize, window.width(), window.height())
                       .translated(window.mapToGlobal(QPoint(0, 0)));
        }
        hint->ActivateHint(rect, lines.join(QLatin1Char('\n')));
    });
}

// ---- the control panel's mouse moves and the neutral buttons ------------------------------------

qint64 TFloatingPanels::NoteUserMoveOverControls()
{
    // The user is at work: the tab thumbnail waits, and a hover over a plug-in ends (its
    // priorities are restored once a batch has loaded).
    const qint64 now = PlatformSystem::monotonicMs();
    // The time is also returned, so pnlControlsMouseMove measures its pause with the same reading
    // instead of asking the clock twice.
    dwLastUserInputTick = now;
    Host.TabStrip.iTabThumbTicksLeft = -9;
    TMasterTimerState &state = MasterTimer->state;
    // -9 marks that no hover is being counted. A count of 5 with the batch loaded asks for the
    // priorities to be restored; the count then becomes -9, so the next move does not ask again.
    // While the batch is still loading the count is reset without that request.
    if (state.iPluginHoverTicks >= -8 && Host.Run.bMultiLoadComplete)
        bPriorityRestorePending = true;
    state.iPluginHoverTicks = -9;
    return now;
}

void TFloatingPanels::pnlControlsMouseMove(QObject *)
{
    if (Host.Run.bShuttingDown || Host.Run.bDestroying || Host.Run.bCloseOrRelaunchBtnDown || bStartingUp)
        return;
    const qint64 now = NoteUserMoveOverControls();
    TMasterTimerState &state = MasterTimer->state;
    // Only a running countdown is cut short: 12 becomes 0, while 0 and the negative values stay as
    // they are.
    if (Host.Marks.iBottomControlsHideTicks > 0)
        Host.Marks.iBottomControlsHideTicks = 0;
    // These resets run on each move, ahead of the pause test below, so hovering over the thumbnail
    // buttons starts afresh: the counting flag is off, the countdown is back at 20 and the last
    // hovered name is forgotten.
    MasterTimer->Arm(&TCountdowns::iThumbButtonsQuietTicks, 0);
    state.bThumbButtonsHoverCounting = false;
    MasterTimer->Arm(&TCountdowns::iThumbButtonsHoverTicks, 20);
    Host.TabStrip.sLastHoverThumbName.clear();
    // The rest at most every 334 ms.
    if (now - dwLastPanelMoveTick < 334)
        return;
    // Stamped only when the slower part runs. After a run at 1000, moves at 1200 and 1333 return
    // early and one at 1334 passes. Stamping each move would keep pushing the time forward, and
    // steady movement would hold that part off.
    dwLastPanelMoveTick = now;
    GuardedStep([&] { Host.ResetToCorvalLogoIfNotShowing(true); });
    GuardedStep([&] { SetNeutralImageButtonsTop(); });
}

void TFloatingPanels::imageNavBkMouseMove(QObject *sender)
{
    // Done on each move and ahead of the call below, which repeats it at most every 334 ms and
    // returns early in some states.
    SetNavButtonsToNeutralBitmapsExcluding(nullptr);
    pnlControlsMouseMove(sender);
}

// Resets both sets of navigation buttons, leaving out `excluded`, which can thus keep its current
// picture. Null excludes nothing.
void TFloatingPanels::SetNavButtonsToNeutralBitmapsExcluding(QObject *excluded)
{
    QWidget &window = Window.Window();
    // The buttons of the second set are looked up on each call, so they are found whenever they
    // come to exist, and a missing one is skipped by the null test.
    auto named = [&window](const char *name) { return window.findChild<QWidget *>(QLatin1String(name)); };
    for (QWidget *button :
         { static_cast<QWidget *>(Controls.ControlPanel.btnRefresh), static_cast<QWidget *>(Controls.ControlPanel.btnHome), static_cast<QWidget *>(Controls.ControlPanel.btnStop),
           named("btnRefresh2"), named("btnHome2"), named("btnStop2") })
        if (button && button != excluded)
            showNormalPicture(button);
    // Back and forward can be disabled, and a disabled one is left alone so that the normal
    // picture does not replace the one it shows. The buttons in the first loop are reset whether
    // enabled or not.
    for (QWidget *button :
         { static_cast<QWidget *>(Controls.ControlPanel.btnBack), static_cast<QWidget *>(Controls.ControlPanel.btnFwd), named("btnBack2"), named("btnFwd2") })
        if (button && button != excluded && button->isEnabled())
            showNormalPicture(button);
}

void TFloatingPanels::SetNeutralImageButtonsTop()
{
    SetNavButtonsToNeutralBitmapsExcluding(nullptr);
    EnableDisableOpticalZoomInZoomOutControlsBasedOnCurrentPct();
}

void TFloatingPanels::EnableDisableOpticalZoomInZoomOutControlsBasedOnCurrentPct()
{
    if (!Controls.ControlPanel.lblZoomPercent)
        return;
    // The text of the label is the input, so whoever changes the zoom must set the label before
    // calling this, as zoomPageTo100 does. A text the rule does not know leaves both buttons as
    // they were.
    const UtilityRules::TZoomButtonStates states = UtilityRules::ZoomButtonStates(Controls.ControlPanel.lblZoomPercent->text());
    if (!states.known)
        return;
    if (Controls.ControlPanel.btnZoomIn)
        Controls.ControlPanel.btnZoomIn->setEnabled(states.zoomInEnabled);
    if (Controls.ControlPanel.btnZoomOut)
        Controls.ControlPanel.btnZoomOut->setEnabled(states.zoomOutEnabled);
}

// ---- help, the tools menu and the Antifreeze test -----------------------------------------------

QString TFloatingPanels::MakersPageAddress(const QString &entryName)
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
    // An empty answer means that the entry has no page. The home page entry is different: it is in
    // the table with an empty path, so it gives the bare site address and not an empty one.
    if (it == pages.constEnd())
        return QString();
    return QStringLiteral("https://www.corvalon.example/") + *it;
}

void TFloatingPanels::ShowCorvalHelpPage(QObject *sender)
{
    if (bStartingUp)
        return;
    // The panels go first, so none is left floating over the page about to open.
    HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    QString address;
    GuardedStep([&] {
        const QString name = sender ? sender->objectName() : QString();
        // The help picture passes null, which also gives an empty name. The null test keeps such a
        // call from matching Checkforupdates1 if that entry had not been made.
        if (sender && sender == Checkforupdates1) {
            const QDate today = QDate::currentDate();
            // Both values always go into the preferences in memory; they are written to the store
            // only while frmCVN exists. The two blocks must keep to the same values.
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
    // The address is filled in inside the guarded step, so it is still empty if that step ended
    // early, and no tab is then opened.
    if (address.isEmpty())
        return;
    Host.NavToURLInCurrentORNextAvailTabifTRUE(true, address, 3, false, QString(), false, false);
}

void TFloatingPanels::imageHelpMouseDown(QObject *, Qt::MouseButton button)
{
    if (button == Qt::RightButton || !Controls.TitleStrip.imageHelp)
        return;
    // The picture sits at y 1 and drops to y 2 while it is held. Only y changes, so the place the
    // layout gave it across the title bar is kept.
    Controls.TitleStrip.imageHelp->move(Controls.TitleStrip.imageHelp->x(), 2);
}

void TFloatingPanels::imageHelpMouseUp(QObject *, Qt::MouseButton button, bool inside)
{
    if (button == Qt::RightButton || !Controls.TitleStrip.imageHelp)
        return;
    // Raised again before the test for `inside`, otherwise dragging off the picture would leave it
    // looking pressed.
    Controls.TitleStrip.imageHelp->move(Controls.TitleStrip.imageHelp->x(), 1);
    if (!inside)
        return;
    // With the maximized workspace on, its button's handler runs before the help page is opened.
    if (Layout->MaxWorkspaceOn())
        Layout->btnMaxWorkSpaceClick(Controls.StatusBar.btnMaxMySpace);
    ShowCorvalHelpPage(nullptr);
}

void TFloatingPanels::btnToolsClick(QObject *)
{
    if (bStartingUp || !Host.Run.bMultiLoadComplete || !popupTools)
        return;
    // Belongs together with the opposite call at the end: nothing between them returns from the
    // method, and a new early return has to go above this line or set the flag back itself.
    Window.WriteSupplementalModelessFlag(false);
    GuardedStep([&] {
        popupToolsPopup();
        // Below the button, as the window's frame places it on the screen.
        const QPoint at = Controls.ControlPanel.btnTools->mapToGlobal(QPoint(0, Controls.ControlPanel.btnTools->height()));
        // Comes after popupToolsPopup, which sets the captions and decides which entries are
        // shown, so the menu opens with its final contents.
        PopupMenuThroughSeam(popupTools, at);
    });
    Window.WriteSupplementalModelessFlag(true);
}

void TFloatingPanels::popupToolsPopup()
{
    GuardedStep([&] {
        // Set afresh each time the menu opens, so the caption follows the connection state even
        // when it was changed elsewhere.
        WorkOffline1->setText(Window.WorkingOffline() ? QStringLiteral("Click to Connect (Work Online)")
                                               : QStringLiteral("Work Offline"));
        // The small control panel hides these buttons; the menu offers them instead.
        const std::pair<QAction *, QWidget *> stand[] = { { PrintMenu1, Controls.ControlPanel.btnPrint },
                                                          { IEFavorites1, Controls.ControlPanel.btnFavs },
                                                          { IEHistory1, Controls.ControlPanel.btnHistory },
                                                          { ShowFlaggedWordspanel1, Controls.ControlPanel.btnWordFlagger } };
        // isHidden tells whether the button itself was hidden; a hidden parent alone does not
        // count, so hiding the whole control panel does not bring these entries out. A button that
        // does not exist leaves its entry hidden.
        for (const auto &[entry, button] : stand)
            entry->setVisible(button && button->isHidden());
        // Has to follow the loop, because it reads the visibility just set there. With Favorites
        // alone on show the divider is shown; with none of these three it goes.
        menuDividerSmMet->setVisible(PrintMenu1->isVisible() || IEFavorites1->isVisible() || IEHistory1->isVisible());
    });
}

void TFloatingPanels::Label57DblClick(QObject *)
{
    // Raises the flag and changes the note, and does nothing else itself. The flag is not lowered
    // here, in keeping with the note's request to restart after the test.
    bAntifreezeTestMode = true;
    if (Label57)
        Label57->setText(QStringLiteral("Testing CVN Antifreeze! (Please restart Corvalon after test.)"));
}
