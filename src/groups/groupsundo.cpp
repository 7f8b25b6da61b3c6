// The undo button and its menu, and the closed tabs that reach the undo ring.
#include "groupsmodule.h"

#include "foundation/controlhost.h"
#include "foundation/ellipsislabel.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/messagedlg.h"
#include "foundation/runstate.h"
#include "foundation/tabpanel.h"
#include "groups/groupswindowservices.h"
#include "groups/undorestore.h"
#include "groups/undoring.h"
#include "mainwindow/windowhost.h"
#include "slots/tabslotsport.h"

#include <QApplication>
#include <QMenu>

namespace {

// Code, priority and duration in ticks of the notice UndoItemClick shows when the ring is empty.
constexpr int kUndoEmptyNotifyCode = 7;
constexpr int kUndoEmptyNotifyPriority = 9;
constexpr int kUndoNotifyTicks = 175;

} // namespace

void TGroupsModule::WritePageDeletionToPendingMemoryQueue(TTabPanel *tab, bool now)
{
    if (!tab)
        return;
    // A tab without a title label is recorded with an empty title, not skipped.
    const QString title = tab->TitleLabel ? tab->TitleLabel->Caption() : QString();
    UndoRing().WritePageDeletionToPendingMemoryQueue(tab->Tab().sURL, title, tab->Tab().iTrustLevel,
                                                     tab->Tab().bRediZevu, now);
}

void TGroupsModule::WriteClosedTabGroupToUndoList(const QList<TClosedTab> &tabs)
{
    UndoRing().WriteClosedTabGroup(tabs);
}

bool TGroupsModule::WriteFavButtonToUndoList(const QString &url, const QString &title, int trust, bool rediZevu,
                                             const QString &icon)
{
    return UndoRing().WriteFavButtonDeletion(url, title, trust, rediZevu, icon);
}

// Builds the menu once and keeps it; btnUndoBangerClick refreshes its texts and visibility at each
// click. Everything that reads Undo[i] or the named actions relies on this having run.
void TGroupsModule::MakeUndoMenu()
{
    if (popupUndoList)
        return;
    popupUndoList = new QMenu(&Window.Window());
    popupUndoList->setObjectName(QStringLiteral("popupUndoList"));
    const auto item = [this](const char *name, const QString &caption) {
        QAction *a = popupUndoList->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    ClearUndoList1 = item("ClearUndoList1", QLatin1String(Undo::kMenuClear));
    QObject::connect(ClearUndoList1, &QAction::triggered, &Window.Window(),
                     [this] { ClearUndoList1Click(ClearUndoList1.data()); });
    N7 = popupUndoList->addSeparator();
    // Entries are numbered from 1 to kRingSize, and Undo[0] is not filled. `Undo::` is the
    // namespace, while `Undo[i]` is this class's array of actions.
    for (int i = 1; i <= Undo::kRingSize; ++i) {
        QAction *a = popupUndoList->addAction(QLatin1String(Undo::kMenuItemUnfilled));
        a->setObjectName(QStringLiteral("Undo") + QString::number(i));
        // The action passes itself as the sender, which is how UndoItemClick finds its number.
        QObject::connect(a, &QAction::triggered, &Window.Window(), [this, a] { UndoItemClick(a); });
        Undo[i] = a;
    }
    UndoEmpty1 = item("UndoEmpty1", QLatin1String(Undo::kMenuEmpty));
    N9 = popupUndoList->addSeparator();
    // Choosing it only closes the menu.
    HidetheUndoList1 = item("HidetheUndoList1", QLatin1String(Undo::kMenuHide));
}

// The press comes before the click and only notes whether it hit the quick-undo spot;
// btnUndoBangerClick then acts on the note. Other mouse buttons leave the last note as it was.
void TGroupsModule::btnUndoBangerMouseDown(QObject *, Qt::MouseButton button, const QPoint &pos)
{
    if (button == Qt::LeftButton || button == Qt::RightButton)
        bUndoHotSpotDown = Undo::IsInQuickUndoSpot(pos.x(), pos.y());
}

QPoint TGroupsModule::UndoMenuPoint() const
{
    // Just below the top of the undo button.
    QWidget *button = Controls.btnUndoBanger;
    // Without the button the menu opens at the window's top left corner.
    if (!button)
        return Window.Window().mapToGlobal(QPoint(0, 0));
    return button->mapToGlobal(QPoint(0, 5));
}

// Rebuilds the entries from the ring, then either undoes the newest one at once or opens the menu,
// depending on where the button was pressed.
void TGroupsModule::btnUndoBangerClick(QObject *)
{
    if (Run.bStartingUp)
        return;
    MakeUndoMenu();
    FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const TUndoMenu menu = UndoRing().BuildMenu();
    for (int i = 1; i <= Undo::kRingSize; ++i) {
        QAction *a = Undo[i];
        const TUndoMenuItem &entry = menu.items[i];
        // A menu takes "&" as the mark of a shortcut letter: captions show it doubled.
        QString caption = entry.visible ? entry.caption : QString::fromLatin1(Undo::kMenuItemUnfilled);
        // For example "Q&A" is set as "Q&&A" and shows as "Q&A". An entry not in use gets the
        // unfilled caption back, so no old title stays behind in it.
        a->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setData(entry.tag);
        a->setVisible(entry.visible);
    }
    QApplication::restoreOverrideCursor();
    // This has to come after BuildMenu, because the restorers work from the menu built last.
    if (bUndoHotSpotDown) {
        // The quick-undo spot: the newest entry comes back at once (or the ring is empty).
        UndoItemClick(Undo[1]);
        return;
    }
    // With entries shown, the clear command and its separator appear; with none, the "empty" line
    // takes their place.
    const bool any = menu.AnyShown();
    UndoEmpty1->setVisible(!any);
    ClearUndoList1->setVisible(any);
    N7->setVisible(any);
    N9->setVisible(true);
    HidetheUndoList1->setVisible(true);
    // The modeless flag is off while the menu is open and has to be set back afterwards.
    Window.WriteSupplementalModelessFlag(false);
    PopupMenuThroughSeam(popupUndoList, UndoMenuPoint());
    Window.WriteSupplementalModelessFlag(true);
}

void TGroupsModule::UndoItemClick(QObject *Sender)
{
    if (Run.bStartingUp)
        return;
    int index = 0;
    // The loop stops at the first match; an index of 0 means the sender is none of the ring's
    // entries, and nothing is undone.
    for (int i = 1; i <= Undo::kRingSize && !index; ++i)
        if (Undo[i] && Undo[i].data() == Sender)
            index = i;
    if (!index)
        return;
    // The restorers read the menu the last click built; an empty ring is reported back.
    const TUndoOutcome outcome = Restorers().UndoItem(index);
    if (outcome.ringEmpty)
        m_services->ShowNotice(kUndoEmptyNotifyCode, kUndoEmptyNotifyPriority, kUndoNotifyTicks,
                               QLatin1String(Undo::kNoticeEmpty));
    // Tested apart from the empty ring, as the two outcomes call for different notices.
    if (outcome.notEnoughTabs)
        TabSlots->ShowNotEnoughFreeTabsNotification();
}

void TGroupsModule::ClearUndoList1Click(QObject *)
{
    const int answer =
        MessageDlgCorval(QLatin1String(Undo::kClearQuestionTitle), QLatin1String(Undo::kClearQuestionText),
                         kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
    // The ring is cleared only when ClearAnswerGoesOn accepts the dialog's answer.
    if (!Undo::ClearAnswerGoesOn(answer))
        return;
    UndoRing().ClearUndoList();
}
