// The favourite buttons' options panel and menu, the icon chooser, showing and hiding the
// buttons, and the favourites menu of the user's own favourites folder.
#include "favbuttonrules.h"
#include "favouritesmodule.h"

#include "foundation/controlhost.h"
#include "foundation/controlimages.h"
#include "foundation/favib.h"
#include "foundation/filehelpers.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/hintwindow.h"
#include "foundation/imgbtn.h"
#include "foundation/inputbox.h"
#include "foundation/mastertimerport.h"
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/runstate.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/texthelpers.h"
#include "foundation/windowhelpers.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsport.h"
#include "mainwindow/windowhost.h"
#include "platform/processes.h"
#include "navigation/navigationport.h"
#include "protection/protectionport.h"
#include "slots/tabslotsport.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QVariant>

#include <cstdlib>

using namespace FavButtonRules;

namespace {

// The state lives in the control host, not in this module, and comes back by reference, so a write
// here is at once visible to every other reader of the same host.
TFavButtonState &favState()
{
    return ControlHost().FavButtons;
}

// The mouse over the favourite-bar switch arms the momentary show.
class TOnOffWatch : public QObject
{
public:
    explicit TOnOffWatch(TFavouritesModule &module)
        : m_module(module)
    { }

protected:
    // The position handed on is local to the switch, as the glyph zone test expects. The event
    // goes on to the base class, so the switch still gets its own moves and clicks.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            m_module.btnFavoriteButtonsONOFFMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
        return QObject::eventFilter(watched, event);
    }

private:
    TFavouritesModule &m_module;
};

// The icon chooser's list: clicks, keys and hot tracking.
class TIconListWatch : public QObject
{
public:
    TIconListWatch(TFavouritesModule &module, QListWidget *list)
        : m_module(module)
        , m_list(list)
    { }

protected:
    // The same filter sits on the list and on its viewport: key presses reach the list, mouse
    // events reach the viewport. Presses and the three closing keys are consumed, while moves and
    // other keys, such as the arrows, go on to the list.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(event);
            // The handler takes its choice from the current item, so the item under the pointer
            // has to become current first. A press on empty space gives a null item, nothing is
            // current then, and the handler returns without a choice.
            if (m_list)
                m_list->setCurrentItem(m_list->itemAt(me->position().toPoint()));
            m_module.GFXIconSelectMouseDown(me->button());
            // Consuming the press keeps the list's own press handling from running after the
            // chooser has already acted and hidden itself.
            return true;
        }
        case QEvent::MouseMove:
            m_module.GFXIconSelectMouseMove(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                m_module.GFXIconSelectKeyDown(key);
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TFavouritesModule &m_module;
    // The list belongs to the window's controls, so the guarded pointer turns null if the list is
    // destroyed first.
    QPointer<QListWidget> m_list;
};

// The address bar's page icon starts a drag by itself (the icon keeps the mouse while its button
// is down): released over the button factory, it makes a favourite button of the active tab's
// page.
class TPageIconDragWatch : public QObject
{
public:
    explicit TPageIconDragWatch(TFavouritesModule &module)
        : m_module(module)
    { }

protected:
    // Press, move and release form a small state machine: a press on the icon sets m_pressed,
    // enough movement sets m_dragging, and release or a lost button goes through stop(). No event
    // is consumed, so the icon's ordinary click still works.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (watched == m_module.Controls.imageCGActive && me->button() == Qt::LeftButton) {
                m_pressed = true;
                m_start = me->globalPosition().toPoint();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (!m_pressed)
                break;
            // The left button is already up although no release came through here, so the drag is
            // dropped and its cursor taken back.
            if (!(me->buttons() & Qt::LeftButton)) {
                stop();
                break;
            }
            const QPoint at = me->globalPosition().toPoint();
            // A drag starts once the pointer has gone the platform's drag distance and the factory
            // accepts the icon. With a distance of 10, a move from (10,10) to (16,15) counts 6 + 5
            // = 11 and starts it, while (14,13) counts 7 and remains a click.
            if (!m_dragging && (at - m_start).manhattanLength() >= QApplication::startDragDistance() &&
                m_module.ButtonFactoryDragOver(m_module.Controls.imageCGActive)) {
                // From here on exactly one override cursor is on the application's stack, and
                // m_dragging is the record of it that stop() goes by.
                m_dragging = true;
                QApplication::setOverrideCursor(Qt::DragMoveCursor);
            }
            // changeOverrideCursor replaces the top cursor instead of pushing another, so the
            // single restore in stop() is enough however many moves arrive.
            if (m_dragging)
                QApplication::changeOverrideCursor(overFactory(at) ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (!m_pressed || me->button() != Qt::LeftButton)
                break;
            // This must be worked out before stop(), which clears m_dragging.
            const bool drop = m_dragging && overFactory(me->globalPosition().toPoint());
            const QPoint at = me->globalPosition().toPoint();
            stop();
            if (drop) {
                // The module pointer is captured rather than this filter, because the filter
                // belongs to the icon and may be gone when the timer fires.
                TFavouritesModule *module = &m_module;
                // The drop runs from the event loop, after the icon has finished with its release
                // event. The window is the timer's context, so a drop still waiting when the
                // window is destroyed is cancelled.
                QTimer::singleShot(0, &module->Window.Window(), [module, at] {
                    // The factory is asked for again, since it may have gone between the release
                    // and this call.
                    if (QWidget *factory = module->ButtonFactory()) {
                        const QPoint local = factory->mapFromGlobal(at);
                        module->ButtonFactoryDragDrop(factory, module->Controls.imageCGActive, local.x(), local.y());
                    }
                });
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A missing or hidden factory counts as not under the pointer, which gives the forbidden
    // cursor during a drag and no drop at its end.
    bool overFactory(const QPoint &global) const
    {
        QWidget *factory = m_module.ButtonFactory();
        return factory && factory->isVisible() && factory->rect().contains(factory->mapFromGlobal(global));
    }
    // It can be called in any state: the cursor is restored just when a drag had pushed one, so a
    // plain click does not pop a cursor that somebody else set.
    void stop()
    {
        if (m_dragging)
            QApplication::restoreOverrideCursor();
        m_pressed = false;
        m_dragging = false;
    }

    TFavouritesModule &m_module;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_start;
};

// The parent owns the button, and the height is the same 22 pixels for the whole row. The object
// name is set so that the button can be found by name.
QPushButton *panelButton(QWidget *parent, const char *name, const QString &caption, int x, int y, int w)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, y, w, 22);
    return b;
}

// The items follow the order of the radio group: 0 trusted, 1 cautious. Whatever else comes in,
// including -1 for no selection, gets the jungle picture.
QString trustPictureName(int item)
{
    switch (item) {
    case 0:
        return QStringLiteral("ImageTRUSTEDBitmap");
    case 1:
        return QStringLiteral("ImageCAUTIOUSBitmap");
    default:
        return QStringLiteral("ImageJUNGLEBitmap");
    }
}

} // namespace

// -------------------------------------------------------------------------------- the panels

void TFavouritesModule::BuildFavButtonPanels()
{
    // The window is the parent of both panels and also the context of the connections below, so
    // they end with the window. The lambdas hold this module's pointer, which therefore has to
    // stay valid as long as the window can send clicks.
    QWidget &window = Window.Window();
    // The options panel.
    pnlFavBtnOpts = new TPanel(&window);
    pnlFavBtnOpts->setObjectName(QStringLiteral("pnlFavBtnOpts"));
    pnlFavBtnOpts->setColor(QColor(0xEE, 0xF3, 0xFA));
    pnlFavBtnOpts->setGeometry(0, 0, 330, 196);
    pnlFavBtnOpts->hide();
    auto *title = new QLabel(QStringLiteral("Favorite Button Properties"), pnlFavBtnOpts);
    title->setGeometry(10, 4, 300, 18);
    auto *lblName = new QLabel(QStringLiteral("Name"), pnlFavBtnOpts);
    lblName->setGeometry(10, 28, 40, 20);
    editPageTitle = new QLineEdit(pnlFavBtnOpts);
    editPageTitle->setObjectName(QStringLiteral("editPageTitle"));
    editPageTitle->setGeometry(50, 28, 270, 20);
    auto *lblURL = new QLabel(QStringLiteral("URL"), pnlFavBtnOpts);
    lblURL->setGeometry(10, 52, 40, 20);
    editPageURL = new QLineEdit(pnlFavBtnOpts);
    editPageURL->setObjectName(QStringLiteral("editPageURL"));
    editPageURL->setGeometry(50, 52, 270, 20);
    rgButtonTrustLevel = new TTrRadioGroup(pnlFavBtnOpts);
    rgButtonTrustLevel->setObjectName(QStringLiteral("rgButtonTrustLevel"));
    rgButtonTrustLevel->setTitle(QStringLiteral(" Your Trust Level setting for this page "));
    // As wide as its caption needs; the trust picture stands inside it on the right, the page
    // icon and its button beside it, and the panel widens with it.
    const int groupWidth =
        qMax(196, rgButtonTrustLevel->fontMetrics().horizontalAdvance(rgButtonTrustLevel->title()) + 24);
    // The right edge of the group places what follows. A caption 230 wide gives a group of 254, a
    // right edge at 264, a panel of 264 + 8 + 110 + 10 = 392 and edit fields of 332. At the least
    // group width of 196 the edge is 206 and the panel 334.
    const int groupRight = 10 + groupWidth;
    rgButtonTrustLevel->setGeometry(10, 76, groupWidth, 80);
    pnlFavBtnOpts->resize(qMax(330, groupRight + 8 + 110 + 10), pnlFavBtnOpts->height());
    // The fields start at x 50 and leave 10 free on the right, hence the 60. They were laid out
    // for the first panel width, so they follow once the final one is known.
    editPageTitle->resize(pnlFavBtnOpts->width() - 60, editPageTitle->height());
    editPageURL->resize(pnlFavBtnOpts->width() - 60, editPageURL->height());
    rgButtonTrustLevel->setItems(
        { QStringLiteral("Trusted-site"), QStringLiteral("Cautious"), QStringLiteral("Jungle-safe") });
    // This reports the user's own clicks. Setting the item from code fires no click, and the
    // methods that fill or correct the group rely on that.
    QObject::connect(rgButtonTrustLevel, &TCustomTrRadioGroup::OnClick, &window,
                     [this] { rgButtonTrustLevelClick(rgButtonTrustLevel->ItemIndex()); });
    // The picture's panel is a child of the options panel, not of the group, so its place is in
    // panel coordinates: 60 left of the group's edge and 52 wide, which leaves 8 inside the frame.
    // It is created after the group and so lies above it.
    auto *pnlTrustSetBack = new TPanel(pnlFavBtnOpts);
    pnlTrustSetBack->setObjectName(QStringLiteral("pnlTrustSetBack"));
    pnlTrustSetBack->setGeometry(groupRight - 60, 96, 52, 52);
    imageFavTrust = new TImage(pnlTrustSetBack);
    imageFavTrust->setObjectName(QStringLiteral("imageFavTrust"));
    imageFavTrust->setGeometry(2, 2, 48, 48);
    auto *pnlIcon = new TPanel(pnlFavBtnOpts);
    pnlIcon->setObjectName(QStringLiteral("pnlIcon"));
    pnlIcon->setColor(Qt::white);
    pnlIcon->setGeometry(groupRight + 8, 96, 22, 22);
    imageShowPageIcon = new TImage(pnlIcon);
    imageShowPageIcon->setObjectName(QStringLiteral("imageShowPageIcon"));
    imageShowPageIcon->setGeometry(3, 3, 16, 16);
    QPushButton *btnChangePageIcon =
        panelButton(pnlFavBtnOpts, "btnChangePageIcon", QStringLiteral("Change icon..."), groupRight + 8, 124, 110);
    QPushButton *btnSave =
        panelButton(pnlFavBtnOpts, "btnSaveButtonChanges", QStringLiteral("Save changes"), 10, 164, 90);
    QPushButton *btnCancel =
        panelButton(pnlFavBtnOpts, "btnCancelButtonChanges", QStringLiteral("Cancel"), 104, 164, 60);
    QPushButton *btnDelete = panelButton(pnlFavBtnOpts, "btnDeleteFavButton", QStringLiteral("Delete"), 168, 164, 60);
    QPushButton *btnConvert = panelButton(pnlFavBtnOpts, "btnAssimilate", QStringLiteral("Convert..."), 232, 164, 88);
    btnConvert->setToolTip(QStringLiteral("Convert this Favorite Button into a QuickGroup or QuickGroup Page..."));
    QObject::connect(btnChangePageIcon, &QPushButton::clicked, &window,
                     [this, btnChangePageIcon] { btnChangePageIconClick(btnChangePageIcon); });
    QObject::connect(btnSave, &QPushButton::clicked, &window, [this, btnSave] { btnSaveButtonChangesClick(btnSave); });
    QObject::connect(btnCancel, &QPushButton::clicked, &window,
                     [this, btnCancel] { btnCloseQuickPageSettingsPanelClick(btnCancel); });
    QObject::connect(btnDelete, &QPushButton::clicked, &window,
                     [this, btnDelete] { btnDeleteFavButtonClick(btnDelete); });
    QObject::connect(btnConvert, &QPushButton::clicked, &window,
                     [this, btnConvert] { btnAssimilateClick(btnConvert); });

    // The icon chooser: the window's icon list in a panel of its own.
    pnlIconSelect = new TPanel(&window);
    pnlIconSelect->setObjectName(QStringLiteral("pnlIconSelect"));
    pnlIconSelect->setGeometry(0, 0, 206, 206);
    pnlIconSelect->hide();
    // The list already exists among the window's controls and is moved into this panel. If it is
    // missing or of another type, the panel stays without a list, and the methods that use the
    // list return early.
    if (auto *list = qobject_cast<QListWidget *>(Controls.GFXIconSelect)) {
        list->setParent(pnlIconSelect);
        list->setGeometry(3, 3, 200, 200);
        // Without tracking, moves would arrive just while a button is held, and the highlight
        // would not follow the pointer.
        list->setMouseTracking(true);
        // Giving a widget a new parent hides it, so it has to be shown again. It still stays out
        // of sight until the panel itself is shown.
        list->show();
        iconSelectWatch = new TIconListWatch(*this, list);
        iconSelectWatch->setParent(list);
        list->viewport()->installEventFilter(iconSelectWatch);
        list->installEventFilter(iconSelectWatch);
    }

    // The buttons' menu.
    if (QMenu *menu = Controls.popFavButton) {
        // The object name matters here: FavoriteButtonPopMenuChoice tells the entries apart by it,
        // so a renamed action would do nothing. The popup component is read from the menu when the
        // entry is chosen, not now, so one set of actions serves all the buttons.
        const auto item = [&](const char *name, const QString &caption) {
            QAction *a = menu->addAction(caption);
            a->setObjectName(QLatin1String(name));
            QObject::connect(a, &QAction::triggered, &window, [this, a, menu] {
                FavoriteButtonPopMenuChoice(a, menu->property("PopupComponent").value<QObject *>());
            });
            return a;
        };
        item("FavoriteButtonOptions1", QStringLiteral("Favorite Button options..."));
        item("ChangeIcon1", QStringLiteral("Change icon..."));
        // This entry works on the current page rather than on a button, so it is connected
        // directly and does not go through the choice by name.
        QAction *addIcon = menu->addAction(QStringLiteral("Add current web page's icon to the custom icon list"));
        addIcon->setObjectName(QStringLiteral("Addthistabpagesicontothecustomiconlist1"));
        QObject::connect(addIcon, &QAction::triggered, &window, [this] { AddCurrentPageIconToCustomIconList(); });
        item("DeleteFavoriteButton1", QStringLiteral("Delete this button        (recover from the Undo Recycler)"));
        menu->addSeparator()->setObjectName(QStringLiteral("N44"));
        // No handler is needed, because choosing any entry closes the menu.
        menu->addAction(QStringLiteral("Close this menu"))->setObjectName(QStringLiteral("Closethismenu15"));
    }

    // The address bar's page icon, dragged onto the factory.
    if (TImage *pageIcon = Controls.imageCGActive) {
        auto *watch = new TPageIconDragWatch(*this);
        // The icon owns its filter, so the two go together.
        watch->setParent(pageIcon);
        pageIcon->installEventFilter(watch);
    }

    // The bar's switch: the mouse resting on its glyph.
    if (TImgBtn *onOff = Controls.btnFavoriteButtonsONOFF) {
        // Tracking makes moves arrive with no button held, which is what resting the mouse on the
        // switch produces.
        onOff->setMouseTracking(true);
        auto *watch = new TOnOffWatch(*this);
        watch->setParent(onOff);
        onOff->installEventFilter(watch);
    }
}

// ------------------------------------------------------------------- options panel and menu

void TFavouritesModule::GoAssignGlobalActiveFavButtonBasedOnPopupComponent(QObject *component)
{
    // The component the menu was opened for is a part inside a favourite button, so the search
    // goes upwards: its parent or grandparent must carry the section name of button n. Slot
    // numbers run from 1 to kMaxButtons and empty slots are skipped. A null component, or one
    // without a match, leaves the active button null.
    TFavButtonState &state = favState();
    state.pActiveFavButton = nullptr;
    QObject *parent = component ? component->parent() : nullptr;
    for (int n = 1; n <= kMaxButtons && parent; ++n) {
        TFavIB *b = FavIB[size_t(n)];
        if (!b)
            continue;
        const QString name = SectionName(n);
        if (parent->objectName() == name || (parent->parent() && parent->parent()->objectName() == name)) {
            state.pActiveFavButton = b;
            break;
        }
    }
    // The button being edited is replaced on a match and otherwise keeps its value. It is held
    // apart from the active button because the options panel goes on working on it after the menu
    // has closed.
    if (state.pActiveFavButton)
        pFavButtonBeingEdited = state.pActiveFavButton;
}

// The panel is placed and filled before it is shown, from the button that
// GoAssignGlobalActiveFavButtonBasedOnPopupComponent or another caller has put into
// pFavButtonBeingEdited. Without a button or a panel nothing happens.
void TFavouritesModule::ShowFavButtonOptionsPanelForAppropriateButtonAtAppropriateLocation()
{
    TFavIB *b = pFavButtonBeingEdited;
    if (!b || !pnlFavBtnOpts)
        return;
    GuardedStep([&] {
        const QWidget &window = Window.Window();
        // 1. - 2.
        pnlFavBtnOpts->move(PanelPlacement(window.width(), window.height(), pnlFavBtnOpts->width(),
                                           pnlFavBtnOpts->height(), b->geometry(), -2));
        // 3.
        editPageTitle->setText(b->sTitle);
        editPageURL->setText(b->sURL);
        // The icon file is kept as a pending copy. The chooser changes the copy, and the button
        // gets it at Save, so Cancel has nothing to undo.
        sPendingFavButtonIconFile = b->sUserIconFile;
        // 4. The level's item and picture, without the click handler's warning.
        const int item = TrustItem(b->iTrustLevel);
        // A level with no item of its own gives a negative number, and then the group and the
        // picture stay as they are.
        if (item >= 0) {
            rgButtonTrustLevel->setItemIndex(item); // fires no click
            ShowTrustPicture(item);
        }
        // 5.
        if (imageShowPageIcon)
            imageShowPageIcon->setPicture(FavIconPicture(b->sUserIconFile));
        // 6.
        pnlFavBtnOpts->show();
        // Raising puts the panel above sibling widgets that were created or raised after it.
        pnlFavBtnOpts->raise();
    });
}

void TFavouritesModule::ShowTrustPicture(int item)
{
    if (imageFavTrust)
        imageFavTrust->setPicture(ControlPicture(trustPictureName(item)));
}

// The button is resolved first because each branch depends on it: the options use the button being
// edited, the icon change the active one. A name that matches none of the three does nothing more.
void TFavouritesModule::FavoriteButtonPopMenuChoice(QObject *Sender, QObject *component)
{
    GuardedStep([&] {
        GoAssignGlobalActiveFavButtonBasedOnPopupComponent(component);
        const QString name = Sender ? Sender->objectName() : QString();
        if (name == QLatin1String("FavoriteButtonOptions1")) {
            ShowFavButtonOptionsPanelForAppropriateButtonAtAppropriateLocation();
        } else if (name == QLatin1String("ChangeIcon1")) {
            // This return leaves the lambda, so just the guarded step ends here.
            if (!favState().pActiveFavButton)
                return;
            RedrawWindowNowUnlessLocked(&Window.Window());
            TFavIB::ShowIconChangePanelForGlobalFavButton();
        } else if (name == QLatin1String("DeleteFavoriteButton1")) {
            btnDeleteFavButtonClick(nullptr);
        }
    });
}

// The edited values go into the button first. Hints, the stored entry and the picture are then all
// made from the button, so the assignments have to come before those three calls.
void TFavouritesModule::btnSaveButtonChangesClick(QObject *)
{
    TFavIB *b = pFavButtonBeingEdited;
    GuardedStep([&] {
        // A running show is given its full 110 ticks again, so the buttons do not vanish right
        // after the panel closes. The test for above zero keeps an idle countdown from being
        // started here.
        if (favState().iFavButtonsHoverTicks[0] > 0)
            favState().iFavButtonsHoverTicks[0] = 110;
        if (!b)
            return;
        b->sTitle = ReplacePipesWithHyphens(editPageTitle->text().trimmed());
        b->sURL = editPageURL->text().trimmed();
        b->iTrustLevel = TrustOfItem(rgButtonTrustLevel->ItemIndex(), b->iTrustLevel);
        b->sUserIconFile = sPendingFavButtonIconFile.trimmed();
        SetFavButtonHints(b);
        SaveFavButtonPositionAndValues(b, true);
        LoadUserIconIntoFavButton(b, b->sUserIconFile);
    });
    // The hide stands outside the guarded step, so the panel also closes when there was no button
    // to save.
    if (pnlFavBtnOpts)
        pnlFavBtnOpts->hide();
}

// Nothing is written to the button. The abandoned texts and pending icon may stay behind, because
// opening the panel fills all of them again from the button.
void TFavouritesModule::btnCloseQuickPageSettingsPanelClick(QObject *)
{
    if (pnlFavBtnOpts)
        pnlFavBtnOpts->hide();
    if (favState().iFavButtonsHoverTicks[0] > 0)
        favState().iFavButtonsHoverTicks[0] = 110;
}

// Choosing the trusted level asks for the user's consent first. If it is refused, item 0 becomes
// item 1, the group moves to Cautious and the cautious picture is shown. Setting the index fires
// no click, so this handler is not entered again.
void TFavouritesModule::rgButtonTrustLevelClick(int item)
{
    if (item == 0 && Protection &&
        !Protection->ShowTrustedLevelWONCEWarningIfNotOptedOut(QStringLiteral("for this Favorite Button's page"))) {
        rgButtonTrustLevel->setItemIndex(1);
        item = 1;
    }
    ShowTrustPicture(item);
}

void TFavouritesModule::btnChangePageIconClick(QObject *)
{
    TFavIB *b = pFavButtonBeingEdited;
    if (!pnlIconSelect)
        return;
    // The icons are read from disk at the first need, and later openings reuse the filled list.
    // Target 1 with sub-target 2 tells GFXIconSelectMouseDown that the choice belongs to the
    // options panel and has to wait for Save.
    GuardedStep([&] {
        if (IsGFXIconSelectEmpty())
            ClearAndReloadGFXIconSelector();
        favState().pActiveFavButton = b;
        if (b) {
            const QWidget &window = Window.Window();
            pnlIconSelect->move(PanelPlacement(window.width(), window.height(), pnlIconSelect->width(),
                                               pnlIconSelect->height(), b->geometry(), 0));
        }
        favState().iIconSelectTarget = 1;
        favState().iIconSelectSubTarget = 2;
        favState().iIconSelectTicksLeft = 150;
    });
    pnlIconSelect->show();
    pnlIconSelect->raise();
    // The list needs the focus for Return, Enter and Escape to reach its filter. The test comes
    // after the panel is shown, because a list in a hidden panel does not count as visible.
    if (QWidget *list = ControlHost().Widgets.GFXIconSelect; list && list->isVisible())
        list->setFocus();
}

// ---------------------------------------------------------------------------- icon chooser

void TFavouritesModule::ClearAndReloadGFXIconSelector()
{
    // The list is emptied first, so a repeated call does not double the entries. With no icon
    // folder set it simply stays empty.
    auto *list = qobject_cast<QListWidget *>(ControlHost().Widgets.GFXIconSelect.data());
    if (!list)
        return;
    list->clear();
    list->setIconSize(QSize(16, 16));
    // The wait cursor is pushed here and popped once at the end. Nothing between the two returns
    // early, which keeps the cursor stack balanced.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!sUserIconDir.isEmpty()) {
        const QFileInfoList files = QDir(sUserIconDir).entryInfoList({ QStringLiteral("*.ico") }, QDir::Files);
        for (const QFileInfo &file : files) {
            // A file is left out when it cannot be read as an icon, when its clean-up against
            // white fails, or when it yields no 16 by 16 picture. One bad file therefore costs its
            // own entry and not the rest of the list.
            QIcon icon(file.filePath());
            if (icon.isNull() || !CleanThisIconUp(icon, QColor(Qt::white)) || icon.pixmap(16, 16).isNull())
                continue;
            const QString name = file.fileName();
            // The entry shows the name without its four-character ending, and
            // GFXIconSelectMouseDown puts the ending back: star.ico is listed as star and chosen
            // as star.ico. Whoever changes one side must change the other. The list takes
            // ownership of the item.
            list->addItem(new QListWidgetItem(icon, name.left(name.size() - 4).trimmed()));
        }
    }
    QApplication::restoreOverrideCursor();
}

// A missing list counts as empty, so the caller tries to load, and the load returns at once.
bool TFavouritesModule::IsGFXIconSelectEmpty() const
{
    auto *list = qobject_cast<QListWidget *>(ControlHost().Widgets.GFXIconSelect.data());
    return !list || list->count() == 0;
}

// One handler serves every use of the chooser. The target numbers set when the chooser was opened
// decide where the icon goes, so each opener has to set them before the panel is shown.
void TFavouritesModule::GFXIconSelectMouseDown(Qt::MouseButton button)
{
    if (button != Qt::LeftButton || Run.bStartingUp)
        return;
    auto *list = qobject_cast<QListWidget *>(ControlHost().Widgets.GFXIconSelect.data());
    if (!list || !list->currentItem())
        return;
    GuardedStep([&] {
        // 1.
        if (pnlIconSelect)
            pnlIconSelect->hide();
        RedrawWindowNowUnlessLocked(&Window.Window());
        // 2.
        const QString file = list->currentItem()->text() + QStringLiteral(".ico");
        TFavButtonState &state = favState();
        if (state.iIconSelectTarget == 1 && state.iIconSelectSubTarget == 1) {
            // 3. The button's menu: applied and stored at once.
            TFavIB *b = state.pActiveFavButton;
            if (!b)
                return;
            // The name goes into the button before the save, since saving writes the button's own
            // values.
            b->sUserIconFile = file;
            LoadUserIconIntoFavButton(b, file);
            SaveFavButtonPositionAndValues(b, b->iQuad > 0);
        } else if (state.iIconSelectTarget == 1) {
            // 4. The options panel: stored by its Save.
            sPendingFavButtonIconFile = file;
            LoadUserIconIntoFavButtonProperties(file);
        } else if (Groups) {
            // 5. - 6. A page of a QuickGroup or the group itself.
            Groups->QuickGroupIconChosen(state.iIconSelectTarget, file);
        }
    });
}

// Escape closes the chooser and leaves the icon as it was. Any other key passed in counts as a
// left click on the current item, so the event filter forwards just Return and Enter besides it.
void TFavouritesModule::GFXIconSelectKeyDown(int key)
{
    if (Run.bStartingUp)
        return;
    if (key == Qt::Key_Escape) {
        if (pnlIconSelect)
            pnlIconSelect->hide();
        return;
    }
    GFXIconSelectMouseDown(Qt::LeftButton);
}

void TFavouritesModule::GFXIconSelectMouseMove(const QPoint &globalPos)
{
    if (Run.bStartingUp)
        return;
    // Small movements are ignored, and both directions must be small for that. From (100,100) a
    // move to (104,102) changes nothing, while (100,103) selects anew. The stored point moves just
    // when a move counts, so slow steps add up until they do.
    if (std::abs(globalPos.x() - ptLastSelectorMouse.x()) <= 4 &&
        std::abs(globalPos.y() - ptLastSelectorMouse.y()) <= 2)
        return;
    ptLastSelectorMouse = globalPos;
    // The screen position is mapped to the viewport because itemAt expects viewport coordinates.
    if (auto *list = qobject_cast<QListWidget *>(ControlHost().Widgets.GFXIconSelect.data()))
        list->setCurrentItem(list->itemAt(list->viewport()->mapFromGlobal(globalPos)));
}

// ------------------------------------------------------------------------ showing and hiding

QList<TFavIB *> TFavouritesModule::FavouriteButtons()
{
    // The buttons come in slot order with the empty slots left out, so callers can use each
    // pointer without a test.
    QList<TFavIB *> buttons;
    for (int n = 1; n <= kMaxButtons; ++n)
        if (TFavIB *b = FavIB[size_t(n)])
            buttons << b;
    return buttons;
}

void TFavouritesModule::btnFavoriteButtonsONOFFClick(QObject *Sender)
{
    // While this second counter is above zero the mouse-move handler does not arm the hover, so a
    // click is not followed at once by a momentary show from the same pointer position.
    favState().iFavButtonsHoverTicks[1] = 25;
    if (Run.bStartingUp)
        return;
    if (FloatingPanels)
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    // A sender that is null or not an image button falls back to the bar's own switch. Its tag
    // tells the picture change which state to work from.
    auto *button = qobject_cast<TImgBtn *>(Sender);
    if (!button)
        button = Controls.btnFavoriteButtonsONOFF;
    if (button)
        ChangebtnFavoriteButtonsONOFFPics(button->Tag());
}

// Hovering matters just while the buttons are not permanently on, and is ignored during start,
// shutdown and relaunch. This method does not show the buttons itself: it loads them if needed and
// arms a short countdown.
void TFavouritesModule::btnFavoriteButtonsONOFFMouseMove(const QPoint &local)
{
    if (bFavButtonsPermaVis || Run.bStartingUp || Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    TFavButtonState &state = favState();
    // 1. The buttons come in on the first hover.
    if (!state.bFavButtonsLoaded && !bFavButtonsOnAtStart) {
        // The loaded flag is set after the load and keeps later moves from reading the stored
        // buttons again.
        bFavButtonsPermaVis = false;
        ChangebtnFavoriteButtonsONOFFPics(1);
        LoadFavButtonsAndFavPeopleFromINI();
        state.bFavButtonsLoaded = true;
    }
    // 2.
    if (state.iFavButtonsHoverTicks[0] <= 0 && state.iFavButtonsHoverTicks[1] <= 0 && InGlyphArmZone(local) &&
        MasterTimer)
        MasterTimer->Arm(&TCountdowns::iFavOnOffHoverTicks, 2);
}

// The master timer's glyph zone: the pointer in the window, less the title bar's height.
static bool pointerOnGlyph(const TFavouritesModule &m)
{
    // The real cursor position is used because the callers run without a mouse event at hand. A
    // missing or hidden switch counts as not pointed at.
    TImgBtn *button = m.Controls.btnFavoriteButtonsONOFF;
    if (!button || !button->isVisible())
        return false;
    QWidget &window = m.Window.Window();
    QPoint p = window.mapFromGlobal(QCursor::pos());
    // The same height comes off the pointer and the switch, so their distance does not change:
    // with a title bar of 30, a pointer at 50 and a switch at 45 become 20 and 15. Change one and
    // the other must follow.
    p.ry() -= m.Controls.pnlFeuxTop ? m.Controls.pnlFeuxTop->height() : 0;
    QPoint at = button->mapTo(&window, QPoint(0, 0));
    at.ry() -= m.Controls.pnlFeuxTop ? m.Controls.pnlFeuxTop->height() : 0;
    return InGlyphTimerZone(p, at);
}

void TFavouritesModule::FavOnOffHover()
{
    // The pointer may have moved on since the countdown was armed, so it is tested again before
    // anything is shown.
    if (!pointerOnGlyph(*this))
        return;
    // The order of these three lines matters. ShowHideFavButtonsChecksForOnOffFlags returns when
    // neither the permanent nor the hover flag is set, so the flag comes first. It also returns
    // while the first counter is above zero, so the 110 ticks are set last.
    bFavButtonsShownByHover = true;
    ShowHideFavButtonsChecksForOnOffFlags(true);
    favState().iFavButtonsHoverTicks[0] = 110;
}

void TFavouritesModule::FavButtonsAutoHide()
{
    TFavButtonState &state = favState();
    // As long as the pointer rests on the switch, the show is extended by another full 110 ticks.
    if (pointerOnGlyph(*this)) {
        state.iFavButtonsHoverTicks[0] = 110;
        return;
    }
    // The counter goes to idle before the hide, because the method called next refuses to act
    // while it is above zero. The hover flag is cleared after the hide for the same reason:
    // without it, and with the permanent flag off, the call would return early.
    state.iFavButtonsHoverTicks[0] = kCountdownIdle;
    if (!bFavButtonsPermaVis)
        ShowHideFavButtonsChecksForOnOffFlags(false);
    bFavButtonsShownByHover = false;
}

// The method first rules out calls that have nothing to do, then switches all buttons in one go
// and records the result in bFavBarShown. Callers have to set the flags and the counter
// beforehand, as FavOnOffHover and FavButtonsAutoHide do.
void TFavouritesModule::ShowHideFavButtonsChecksForOnOffFlags(bool show)
{
    TFavButtonState &state = favState();
    // 1.
    if (!state.bFavButtonsLoaded || state.iFavButtonsHoverTicks[0] > 0)
        return;
    if (!bFavButtonsPermaVis && !bFavButtonsShownByHover)
        return;
    // A show on top of a visible bar is skipped, except during a hover show, which goes through
    // the buttons again.
    if (show && bFavBarShown && !bFavButtonsShownByHover)
        return;
    if (!show && !bFavBarShown)
        return;
    // 2. The bar stays while the pointer is on one of its buttons.
    if (!show && !bFavButtonsShownByHover) {
        QWidget *under = nullptr;
        GuardedStep([&] { under = ControlHost().FindTopmostControlAtPos(QCursor::pos()); });
        // The topmost control may be a part inside the button, so its parent is looked at as well.
        if (under && (qobject_cast<TFavIB *>(under) || qobject_cast<TFavIB *>(under->parentWidget())))
            return;
    }
    // 3. - 5.
    {
        // During start no window is handed to the lock. The inner braces end the lock as soon as
        // the last button is switched.
        TUpdateLockScope lock(Run.bStartingUp ? nullptr : &Window.Window(), TUpdateLockForm::MainWindow);
        // A button that gave way to the power tools stays hidden even on a show;
        // HideOrShowFavButtonsVisAVisPowerTools is what clears its mark.
        for (TFavIB *b : FavouriteButtons())
            b->setVisible(b->bHiddenByPowerTools ? false : show);
    }
    bFavBarShown = show;
    // 6.
    if (!show)
        QToolTip::hideText();
}

void TFavouritesModule::SetFavButtonsPermaVis(bool bOn)
{
    if (Run.bStartingUp)
        return;
    TFavButtonState &state = favState();
    // The first switch to on loads the buttons, with the permanent flag set before the load so
    // that it already holds while the buttons are being made.
    if (!state.bFavButtonsLoaded && bOn) {
        bFavButtonsPermaVis = true;
        LoadFavButtonsAndFavPeopleFromINI();
        state.bFavButtonsLoaded = true;
    }
    // Switching off before anything was loaded leaves no button to hide, so the load is spared.
    if (!state.bFavButtonsLoaded && !bOn)
        return;
    TUpdateLockScope lock(&Window.Window(), TUpdateLockForm::SharedOperations);
    for (TFavIB *b : FavouriteButtons())
        b->setVisible(bOn);
    bFavBarShown = bOn;
}

// Each button is judged anew on every call, so the same method hides buttons when the tools open
// and brings them back when they close.
void TFavouritesModule::HideOrShowFavButtonsVisAVisPowerTools()
{
    if (!bFavButtonsPermaVis || !favState().bFavButtonsLoaded || Run.bStartingUp || Run.bShuttingDown ||
        Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    // A missing or hidden panel takes no room and counts as 0.
    const auto height = [](const QWidget *w) { return w && w->isVisible() ? w->height() : 0; };
    const int pageBottom =
        height(Controls.pnlFeuxTop) + height(Controls.pnlControls) + height(Controls.pnlMaster.data());
    // The bottom panel counts as open tools when it is visible and more than 80 high; at 80 or
    // less no button has to give way.
    const bool toolsOpen = height(Controls.pnlBigBottom) > 80;
    TUpdateLockScope lock(&Window.Window(), TUpdateLockForm::MainWindow);
    for (TFavIB *b : FavouriteButtons()) {
        // A button gives way when its lower edge passes the page's bottom. With panels of 30, 60
        // and 500 the bottom is 590: a button at 570 with height 24 ends at 594 and is hidden, one
        // at 560 ends at 584 and stays.
        b->bHiddenByPowerTools = toolsOpen && b->y() + b->height() > pageBottom;
        b->setVisible(!b->bHiddenByPowerTools);
    }
}

// --------------------------------------------------------------------------- favourites menu

QString TFavouritesModule::FavoritesFolder() const
{
    // The user data folder comes first and the other one is the fallback. With neither set the
    // result is an empty string, which callers must test before they create or list anything.
    // Otherwise the path ends in a slash.
    const QString base = sUserDataDir.isEmpty() ? sUserKvdatDir : sUserDataDir;
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("Favorites")) + QLatin1Char('/');
}

namespace {

// The address of a link file: the URL key of its [InternetShortcut] section.
QString linkFileURL(const QString &path)
{
    // A file without the section or the key gives an empty address. Its entry still appears in the
    // menu, and choosing it does nothing, because FavoritesMenu1URLSelected drops empty addresses.
    const TMemIniFile ini(path);
    return ini.ReadString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString()).trimmed();
}

// Each folder adds its subfolders first and then its links, both by name without regard to case.
// The addresses are read now and stored in the actions, so a change on the disk shows up after the
// next rebuild.
void fillFavoritesFolder(QMenu *menu, const QString &folder, TFavouritesModule &m, int depth)
{
    const QDir dir(folder);
    for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        // The top folder has depth 0, so submenus go down to depth 8, and a folder there lists its
        // links but no further folders. The limit also ends the descent when a linked folder leads
        // back to one of its parents.
        if (depth >= 8)
            break;
        QMenu *subMenu = menu->addMenu(QIcon::fromTheme(QStringLiteral("folder")), sub.fileName());
        fillFavoritesFolder(subMenu, sub.filePath(), m, depth + 1);
    }
    for (const QFileInfo &link :
         dir.entryInfoList({ QStringLiteral("*.url") }, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        const QString url = linkFileURL(link.filePath());
        // Just the last ending is cut off, so a link named news.today.url appears as news.today.
        QAction *a = menu->addAction(link.completeBaseName());
        a->setData(url);
        QObject::connect(a, &QAction::triggered, menu, [&m, url] { m.FavoritesMenu1URLSelected(url); });
    }
}

} // namespace

// The menu object is made once and then refilled, so pointers to it stay valid across rebuilds.
// clear() deletes the actions the menu owns, and their connections go with them.
void TFavouritesModule::RebuildFavoritesMenu()
{
    if (!popupFavorites) {
        popupFavorites = new QMenu(&Window.Window());
        popupFavorites->setObjectName(QStringLiteral("popupFavorites"));
    }
    popupFavorites->clear();
    // This must stay the first action: both methods that open the menu show or hide it by taking
    // the first entry of the list.
    QAction *add = popupFavorites->addAction(QStringLiteral("Add to IE Favorites"));
    add->setObjectName(QStringLiteral("AddtoIEFavorites1"));
    // Which page is meant is decided when the entry is chosen. While the menu is open for a given
    // page, m_menuPage holds it; otherwise the active tab's page is added.
    QObject::connect(add, &QAction::triggered, popupFavorites, [this] {
        if (m_menuPage)
            AddPageToFavorites(m_menuPage->page, m_menuPage->title);
        else
            AddthistabtoyourIEFavorites1Click(nullptr);
    });
    QAction *organize = popupFavorites->addAction(QStringLiteral("Organize IE Favorites"));
    organize->setObjectName(QStringLiteral("OrganizeIEFavorites1"));
    QObject::connect(organize, &QAction::triggered, popupFavorites, [this] {
        const QString folder = FavoritesFolder();
        // The folder is created if it is not there yet, since it may not exist before the first
        // favourite is saved.
        if (!folder.isEmpty() && QDir().mkpath(folder))
            Processes::openWithDesktop(folder);
    });
    popupFavorites->addSeparator();
    const QString folder = FavoritesFolder();
    if (!folder.isEmpty())
        fillFavoritesFolder(popupFavorites, folder, *this, 0);
}

void TFavouritesModule::btnFavsClick(QObject *)
{
    if (Run.bStartingUp)
        return;
    GuardedStep([&] {
        // 1.
        if (!bFavoritesMenuCreated) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            RebuildFavoritesMenu();
            bFavoritesMenuCreated = true;
            QApplication::restoreOverrideCursor();
        }
        if (FloatingPanels)
            FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
        // 2.
        TTabPanel *tab = Slots.pGlobalActiveTP;
        if (!tab || !Slots.pGlobalActiveTabsWB)
            return;
        // 3.
        const QString url = tab->Tab().sURL.trimmed();
        // A blank tab has nothing to add, so the first entry is hidden for it. That is set again
        // at every opening, because the menu is reused for other pages.
        popupFavorites->actions().constFirst()->setVisible(!url.isEmpty() && url != QLatin1String("about:blank"));
        // 4. - 6. Under the favourites button, kept on the screen.
        QWidget &window = Window.Window();
        // This width stands if the guarded step below does not manage to measure the menu.
        int width = 545;
        GuardedStep([&] { width = popupFavorites->sizeHint().width(); });
        const int right = window.mapToGlobal(QPoint(window.width(), 0)).x();
        const QRect screen = window.screen() ? window.screen()->geometry() : QRect(0, 0, 1920, 1080);
        QPoint at;
        if (QWidget *favs = Controls.btnFavs; favs && favs->isVisible()) {
            // QRect::right() is one less than the real edge, hence the + 1. On a screen 1920 wide
            // with a menu of 545, a window ending at 1920 gives 1375 < 1535 and x = 1370. A window
            // ending at 1200 gives 1375 against 815, so x = 1200 - 405 = 795.
            at.setX(screen.right() + 1 - width < right - 385 ? screen.right() + 1 - (width + 5) : right - 405);
            at.setY(favs->mapToGlobal(QPoint(0, favs->height())).y());
        } else if (QWidget *tools = Controls.btnTools) {
            // With the favourites button hidden or missing the menu goes below the tools button
            // instead.
            at = tools->mapToGlobal(QPoint(0, tools->height()));
        }
        // The flag is lowered for the time the menu is open and raised again afterwards, so the
        // two calls belong together around the popup.
        Window.WriteSupplementalModelessFlag(false);
        PopupMenuThroughSeam(popupFavorites, at);
        Window.WriteSupplementalModelessFlag(true);
    });
}

void TFavouritesModule::PopupFavoritesMenu1()
{
    btnFavsClick(nullptr);
}

// This opens the same menu for a page that need not be in the active tab. The caller gives the
// page, its title, the position and, through open, what to do with a chosen link.
void TFavouritesModule::PopupFavoritesMenuForPage(const QString &page, const QString &title, const QPoint &at,
                                                  const std::function<void(const QString &)> &open)
{
    if (Run.bStartingUp)
        return;
    GuardedStep([&] {
        if (!bFavoritesMenuCreated) {
            RebuildFavoritesMenu();
            bFavoritesMenuCreated = true;
        }
        const QString url = page.trimmed();
        popupFavorites->actions().constFirst()->setVisible(!url.isEmpty() && url != QLatin1String("about:blank"));
        // It has to be set before the menu opens, because the handlers of the menu look at it to
        // tell this page from the active tab.
        m_menuPage = TFavoritesMenuPage { url, title, open };
        // The page's choice is made by the time the menu has closed; the tabs' menu is back after.
        struct TReset
        {
            std::optional<TFavoritesMenuPage> &target;
            ~TReset() { target.reset(); }
        } reset { m_menuPage };
        Window.WriteSupplementalModelessFlag(false);
        PopupMenuThroughSeam(popupFavorites, at);
        Window.WriteSupplementalModelessFlag(true);
    });
}

void TFavouritesModule::FavoritesMenu1URLSelected(const QString &url)
{
    // A caller that supplied its own open gets the address, and the normal navigation is skipped
    // even when the address is empty.
    if (m_menuPage && m_menuPage->open) {
        const QString chosen = url.trimmed();
        if (!chosen.isEmpty())
            m_menuPage->open(chosen);
        return;
    }
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty() || !Navigation)
        return;
    // The trust level comes from the security switch's tag, and 1 is used when there is no such
    // switch.
    const int trust = Controls.btnSetSecurityMode ? Controls.btnSetSecurityMode->Tag() : 1;
    Navigation->NavToURLInCurrentORNextAvailTabifTRUE(true, trimmed, TrustFromStored(trust, false), false, QString(),
                                                      true);
}

void TFavouritesModule::AddthistabtoyourIEFavorites1Click(QObject *)
{
    if (Run.bStartingUp || !Slots.pGlobalActiveTabsWB || !Slots.pGlobalActiveTP)
        return;
    TTabPanel *tab = Slots.pGlobalActiveTP;
    const QString url = tab->Tab().sURL.trimmed();
    // The label's caption becomes the suggested name, and a tab without a title label suggests its
    // address.
    AddPageToFavorites(url, tab->TitleLabel ? tab->TitleLabel->Caption().trimmed() : url);
}

// The page is checked, the folder made sure of, a usable name asked for, a free file name found
// and the link written, in that order. Each refusal returns before the file is touched.
void TFavouritesModule::AddPageToFavorites(const QString &page, const QString &title)
{
    if (Run.bStartingUp)
        return;
    GuardedStep([&] {
        if (FloatingPanels)
            FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
        const QString url = page.trimmed();
        if (url.isEmpty() || url == QLatin1String("about:blank"))
            return;
        const QString folder = FavoritesFolder();
        if (folder.isEmpty() || !QDir().mkpath(folder))
            return;
        TfrmCorvalInput input(&Window.Window());
        input.setWindowTitle(QStringLiteral("Corvalon - Add to Favorites"));
        input.Label1->setText(QStringLiteral("Name of the favorite:"));
        // The name field starts with the title, or with the address when the title is blank.
        input.Edit1->setText(title.trimmed().isEmpty() ? url : title.trimmed());
        // A name with nothing left for a file name (blank, only characters a file name cannot
        // hold, or only dots) is refused: the user is told and asked again.
        QString name;
        for (;;) {
            Window.WriteSupplementalModelessFlag(false);
            const int answer = input.ShowModal();
            Window.WriteSupplementalModelessFlag(true);
            // Any answer other than 1 ends the whole step with nothing saved.
            if (answer != 1)
                return;
            const QString typed = input.Edit1->text().trimmed();
            name = CleanIllegalFilenameCharsExceptSlashesAndQMarksIfTRUE(false, typed).trimmed();
            // The cleaner names what it cannot use "(temporary)"; only dots make a hidden file.
            const QString stand = QStringLiteral("(temporary)");
            if (!typed.isEmpty() && (name != stand || typed == stand) && name.count(QLatin1Char('.')) < name.size())
                break;
            SimpleCorvalWarningMessage(QStringLiteral("\r\rPlease type a name for the favorite."),
                                       TfrmMessageDlg::Variant::MainWindow);
        }
        // A name already in the folder gets a number rather than replacing the other link.
        QString path = QDir(folder).filePath(name + QStringLiteral(".url"));
        // If News.url exists, News (2).url is tried, then News (3).url and so on up to 999. The
        // number is put into the ending before it is joined to the name, so a percent sign typed
        // by the user is left alone.
        for (int i = 2; QFileInfo::exists(path) && i < 1000; ++i)
            path = QDir(folder).filePath(name + QStringLiteral(" (%1).url").arg(i));
        TMemIniFile link;
        link.setFileName(path);
        link.WriteString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), url);
        // UpdateFile is the step that writes the link to the disk, so its result decides whether
        // the user is told of a failure.
        if (!link.UpdateFile()) {
            SimpleCorvalWarningMessage(QStringLiteral("\r\rThe favorite could not be saved."),
                                       TfrmMessageDlg::Variant::MainWindow);
            return;
        }
        // A menu not built yet needs nothing here, because its first opening reads the folder with
        // the new link in it.
        if (bFavoritesMenuCreated)
            RebuildFavoritesMenu();
    });
}
