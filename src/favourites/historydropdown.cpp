#include "historydropdown.h"
#include "historylists.h"

#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/controlhost.h"
#include "foundation/ellipsislabel.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/imgbtn.h"
#include "foundation/inputbox.h"
#include "foundation/messagedlg.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/standin.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/windowupdatelock.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "pictures/picturesport.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "protection/protectionport.h"
#include "slots/siteicons.h"
#include "slots/tabslotsport.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr int kMaxDropDownRows = 20;
constexpr int kMaxSessionRows = 24;

const char *const kListFiles[] = { "", "listhistvis.dt", "listhisttyp.dt", "listhistchr.dt" };

// Hands the mouse presses and keys of a list box to the drop-down's shared handlers.
class TListWatch : public QObject
{
public:
    TListWatch(THistoryDropDown &owner, QListWidget *list)
        : QObject(list)
        , m_owner(owner)
        , m_list(list)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched == m_list->viewport()) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            m_owner.GFXListBoxVisitedMouseDown(m_list, mouse->button(), mouse->position().toPoint());
            return mouse->button() == Qt::RightButton;
        }
        if (event->type() == QEvent::MouseMove && watched == m_list->viewport()) {
            m_owner.GFXListBoxVisitedMouseMove(m_list, static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return false;
        }
        if (event->type() == QEvent::KeyPress && watched == m_list)
            return m_owner.GFXListBoxVisitedKeyDown(m_list, static_cast<QKeyEvent *>(event)->key());
        if (event->type() == QEvent::KeyRelease && watched == m_list) {
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_Delete:
                if (m_list->count() > 0 && m_list->isVisible())
                    m_owner.ExtractAndShowHintAndThumbIfAnyForHoverORKeyDown(m_list);
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    THistoryDropDown &m_owner;
    QListWidget *m_list;
};

// Hands a right press on a Home button to the session history.
class THomeWatch : public QObject
{
public:
    THomeWatch(THistoryDropDown &owner, QObject *parent)
        : QObject(parent)
        , m_owner(owner)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            m_owner.btnHomeMouseDown(watched, Qt::RightButton);
            return true;
        }
        return false;
    }

private:
    THistoryDropDown &m_owner;
};

void selectAfterDelete(QListWidget *list, int deleted)
{
    if (list->count() > 0)
        list->setCurrentRow(qMax(0, deleted - 1));
}

} // namespace

THistoryDropDown::THistoryDropDown(TFavouritesModule &favourites)
    : Window(favourites.Window)
    , Run(favourites.Run)
    , Slots(favourites.Slots)
    , Shared(favourites.Shared)
    , Controls(favourites.Controls)
    , TabSlots(favourites.TabSlots)
    , Navigation(favourites.Navigation)
    , Protection(favourites.Protection)
    , Pictures(favourites.Pictures)
    , FloatingPanels(favourites.FloatingPanels)
    , Favourites(favourites)
{ }

void THistoryDropDown::Bind()
{
    if (TPanel *panel = Controls.pnlURLSearch) {
        if (!panel->layout()) {
            auto *layout = new QVBoxLayout(panel);
            layout->setContentsMargins(1, 1, 1, 1);
            layout->setSpacing(0);
        }
        for (QListWidget *list : { Controls.GFXListBoxVisited, Controls.GFXListBoxTyped, Controls.GFXListBoxChrono }) {
            if (!list || list->parentWidget() == panel)
                continue;
            list->setParent(panel);
            list->setFrameShape(QFrame::NoFrame);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            panel->layout()->addWidget(list);
            list->setVisible(list == Controls.GFXListBoxTyped);
        }
    }
    if (Controls.btnHistoryType)
        Controls.btnHistoryType->setTag(HistoryLists::Typed);
    for (QListWidget *list : { Controls.GFXListBoxVisited, Controls.GFXListBoxTyped, Controls.GFXListBoxChrono,
                               Controls.GFXHistList, Controls.GFXHistListBackFwd }) {
        if (!list)
            continue;
        auto *watch = new TListWatch(*this, list);
        list->installEventFilter(watch);
        list->viewport()->installEventFilter(watch);
        list->viewport()->setMouseTracking(true); // the hover follows the mouse without a button
    }
    for (QWidget *home : { static_cast<QWidget *>(Controls.btnHome), static_cast<QWidget *>(Controls.btnHome2) })
        if (home)
            home->installEventFilter(new THomeWatch(*this, home));
}

// --- The drop-down.

QListWidget *THistoryDropDown::ListOfKind(int kind) const
{
    switch (kind) {
    case HistoryLists::Visited:
        return Controls.GFXListBoxVisited;
    case HistoryLists::Typed:
        return Controls.GFXListBoxTyped;
    case HistoryLists::Chrono:
        return Controls.GFXListBoxChrono;
    case HistoryLists::PanelPages:
        return Controls.GFXHistList;
    case HistoryLists::PanelBackFwd:
        return Controls.GFXHistListBackFwd;
    default:
        return nullptr;
    }
}

int THistoryDropDown::KindOfList(const QObject *list) const
{
    for (int kind = HistoryLists::Visited; kind <= HistoryLists::PanelBackFwd; ++kind)
        if (list && ListOfKind(kind) == list)
            return kind;
    return 0;
}

QWidget *THistoryDropDown::PanelOfList(const QListWidget *list) const
{
    const int kind = KindOfList(list);
    if (kind == HistoryLists::PanelPages || kind == HistoryLists::PanelBackFwd)
        return Shared.pnlHistSelect;
    return Controls.pnlURLSearch;
}

void THistoryDropDown::ChangeDropdownHistoryWithoutShowingTo(int kind)
{
    if (kind < HistoryLists::Visited || kind > HistoryLists::Chrono)
        return;
    if (TImgBtn *button = Controls.btnHistoryType) {
        button->setTag(kind);
        static const char *const pictures[] = { "", "btnHistoryTypeVisited", "btnHistoryTypeTyped",
                                                "btnHistoryTypeChrono" };
        if (auto *source = FindImgBtn(Window.Window(), QLatin1String(pictures[kind])))
            button->TakePicturesFrom(source);
    }
    for (int k = HistoryLists::Visited; k <= HistoryLists::Chrono; ++k)
        if (QListWidget *list = ListOfKind(k))
            list->setVisible(k == kind);
    if (kind == HistoryLists::Chrono)
        if (QListWidget *chrono = Controls.GFXListBoxChrono; chrono && chrono->count() > 0)
            chrono->setCurrentRow(0);
    RedrawWindowNowUnlessLocked(&Window.Window());
}

void THistoryDropDown::ShowURLSearchListForHistoryType(bool sizeOnly, QListWidget *list, int kind, bool keepOpen)
{
    TPanel *panel = Controls.pnlURLSearch;
    if (!panel || !list)
        return;
    // The drop-down shows a list whole.
    Favourites.FinishHistoryListFill();
    // The keep-open mark of the address bar's completion is the address bar's own; this
    // drop-down never asks to stay open.
    Q_UNUSED(keepOpen);
    const int rowHeight = list->count() > 0 ? qMax(1, list->sizeHintForRow(0)) : 18;
    panel->resize(panel->width(), HistoryLists::DropDownHeight(list->count(), rowHeight, kMaxDropDownRows));
    if (list->count() == 0) {
        panel->hide();
        return;
    }
    if (sizeOnly)
        return;
    if (kind == HistoryLists::Chrono || list->currentRow() < 0)
        list->setCurrentRow(0);
    list->scrollToItem(list->currentItem());
    panel->raise();
    panel->show();
    list->setFocus();
}

void THistoryDropDown::btnHistoryTypeClick(QObject *)
{
    if (bStartingUp || !Controls.btnHistoryType)
        return;
    Favourites.bHistListUpdating = false; // the list may hide again when left
    const int kind = HistoryLists::NextKind(Controls.btnHistoryType->Tag());
    ChangeDropdownHistoryWithoutShowingTo(kind);
    ShowURLSearchListForHistoryType(false, ListOfKind(kind), kind, false);
}

void THistoryDropDown::btnOpenURLListClick(QObject *)
{
    if (bStartingUp)
        return;
    Favourites.bHistListUpdating = false;
    if (Navigation)
        Navigation->SelectAllOnNextAddressClick();
    FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(Controls.pnlURLSearch, true);
    TPanel *panel = Controls.pnlURLSearch;
    if (!panel)
        return;
    if (panel->isVisible()) {
        panel->hide();
        RedrawWindowNowUnlessLocked(&Window.Window());
        return;
    }
    const int kind = Controls.btnHistoryType ? Controls.btnHistoryType->Tag() : HistoryLists::Typed;
    ShowURLSearchListForHistoryType(false, ListOfKind(kind), kind, false);
}

// --- The list boxes.

QString THistoryDropDown::AddressOfRow(QListWidget *list, int row) const
{
    if (!list || row < 0 || row >= list->count())
        return QString();
    return HistoryLists::LineAddress(list->item(row)->text(), KindOfList(list));
}

void THistoryDropDown::ChooseLine(QListWidget *list, int row)
{
    const int kind = KindOfList(list);
    if (!list || row < 0 || row >= list->count())
        return;
    if (kind == HistoryLists::PanelPages || kind == HistoryLists::PanelBackFwd) {
        // The tab history code owns the choice of its two lists.
        emit list->itemClicked(list->item(row));
        return;
    }
    auto *wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
    if (!wb)
        return;
    const QString address = AddressOfRow(list, row);
    if (Controls.editAddress) {
        Controls.editAddress->setText(address);
        Controls.editAddress->setToolTip(address);
    }
    if (Controls.pnlURLSearch)
        Controls.pnlURLSearch->hide();
    RedrawWindowNowUnlessLocked(&Window.Window());
    // A line chosen from the drop-down is no typed address.
    if (TTabPanel *tp = Slots.pGlobalActiveTP)
        tp->Tab().bAddressTyped = false;
    const int icon = qMax(0, list->item(row)->data(HistoryLists::kPictureIndexRole).toInt());
    if (icon > 0 && TabSlots)
        TabSlots->SetGlyphsForActiveTabPanelIfNeeded(icon);
    if (Navigation)
        Navigation->Go(wb, HistoryLists::OpenableAddress(address));
}

void THistoryDropDown::GFXListBoxVisitedMouseDown(QListWidget *list, Qt::MouseButton button, const QPoint &pos)
{
    if (bStartingUp || !list)
        return;
    Favourites.FinishHistoryListFill();
    QListWidgetItem *item = list->itemAt(pos);
    if (button == Qt::LeftButton) {
        const int kind = KindOfList(list);
        // The two panel lists choose on the click itself (the tab history code's handler).
        if (item && kind >= HistoryLists::Visited && kind <= HistoryLists::Chrono)
            ChooseLine(list, list->row(item));
        return;
    }
    if (button != Qt::RightButton)
        return;
    const QPoint at = QCursor::pos();
    iHistPopupListKind = KindOfList(list);
    iHistPopupItemIndex = item ? list->row(item) : -1;
    if (!item)
        return;
    list->setCurrentItem(item);
    ExtractAndShowHintAndThumbIfAnyForHoverORKeyDown(list);
    PopupHistoryPopup();
    Window.WriteSupplementalModelessFlag(false);
    PopupMenuThroughSeam(PopupHistory(), at);
    Window.WriteSupplementalModelessFlag(true);
}

bool THistoryDropDown::GFXListBoxVisitedKeyDown(QListWidget *list, int key)
{
    if (bStartingUp || !list || !Slots.pGlobalActiveTabsWB)
        return false;
    Favourites.FinishHistoryListFill();
    auto clearStatus = [&] {
        if (Controls.lblStatusText)
            Controls.lblStatusText->clear();
    };
    switch (key) {
    case Qt::Key_Delete: {
        const int row = list->currentRow();
        if (row >= 0) {
            delete list->takeItem(row);
            selectAfterDelete(list, row);
        }
        clearStatus();
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        clearStatus();
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ChooseLine(list, list->currentRow());
        return true;
    case Qt::Key_Escape: {
        if (TabSlots && Controls.editAddress) {
            const int n = TabSlots->iActivePanelNum;
            if (n >= 1 && n <= TTabSlotsPort::kSlotCount)
                Controls.editAddress->setText(TabSlots->Slot[n].sFormerAddress);
        }
        if (QWidget *panel = PanelOfList(list))
            panel->hide();
        RedrawWindowNowUnlessLocked(&Window.Window());
        if (Controls.editAddress)
            Controls.editAddress->setFocus();
        return true;
    }
    default:
        return false;
    }
}

void THistoryDropDown::ExtractAndShowHintAndThumbIfAnyForHoverORKeyDown(QListWidget *list)
{
    if (!list || !list->currentItem())
        return;
    const int kind = KindOfList(list);
    const QString line = list->currentItem()->text();
    QString status;
    if (kind == HistoryLists::PanelPages) {
        const QString trimmed = line.trimmed();
        const qsizetype close = trimmed.indexOf(QLatin1Char(')'));
        const qsizetype url = trimmed.indexOf(QStringLiteral(" - URL: "));
        if (close >= 0 && url > close)
            status = trimmed.mid(close + 4, url - close - 4);
    } else if (kind == HistoryLists::PanelBackFwd) {
        const qsizetype url = line.indexOf(QStringLiteral(" - URL: "));
        status = (url < 0 ? line : line.left(url)).trimmed();
    } else {
        status = HistoryLists::LineTitle(line, kind);
    }
    // The status bar's text, where the page's status shows.
    if (Controls.lblStatusText)
        Controls.lblStatusText->setText(QLatin1Char(' ') + status.replace(QStringLiteral("&&"), QStringLiteral("&")));
    QString address = HistoryLists::LineAddress(line, kind);
    if (!address.startsWith(QLatin1String("HTTP"), Qt::CaseInsensitive))
        address.prepend(QStringLiteral("http://"));
    list->setToolTip(address);

    // The page's thumbnail, while page thumbnails are on and no tab is still loading its page.
    if (!Shared.bGenerateThumbs || !TabSlots)
        return;
    for (int n = 1; n <= 32; ++n) {
        const TEmbeddedWB *wb = TabSlots->Slot[n].EWB;
        if (wb && wb->HasEnginePage() && wb->ReadyState() < READYSTATE_INTERACTIVE)
            return;
    }
    const QString plain = HistoryLists::LineAddress(line, kind).trimmed();
    if (plain.isEmpty() || plain == QLatin1String("about:blank")) {
        Shared.sLastHoverThumbName = QStringLiteral("about:blank");
        if (Controls.AnimateImage1)
            Controls.AnimateImage1->show();
        if (Controls.pnlHDTVThumb) {
            Controls.pnlHDTVThumb->hide();
            Controls.pnlHDTVThumb->update();
        }
        return;
    }
    if (Pictures)
        Pictures->ShowBigThumbOfAddress(plain);
}

void THistoryDropDown::GFXListBoxVisitedMouseMove(QListWidget *list, const QPoint &globalPos)
{
    if (!list || bStartingUp || m_hoverBusy)
        return;
    if (qAbs(globalPos.x() - m_lastHoverPos.x()) <= 4 && qAbs(globalPos.y() - m_lastHoverPos.y()) <= 2)
        return;
    m_hoverBusy = true;
    m_lastHoverPos = globalPos;
    const bool done = GuardedStep([&] {
        QListWidgetItem *item = list->itemAt(list->viewport()->mapFromGlobal(globalPos));
        if (item)
            list->setCurrentItem(item);
        else
            list->setCurrentRow(-1);
        ExtractAndShowHintAndThumbIfAnyForHoverORKeyDown(list);
    });
    if (!done && Controls.lblStatusText)
        Controls.lblStatusText->setText(QStringLiteral(" "));
    m_hoverBusy = false;
}

// --- The session history.

void THistoryDropDown::btnHomeMouseDown(QObject *Sender, Qt::MouseButton button)
{
    if (button != Qt::RightButton || bStartingUp || Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    Shared.iHideHintTicks = 3;
    ShowSessionCompleteHistory(Sender);
}

void THistoryDropDown::ShowSessionCompleteHistory(QObject *button)
{
    FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    QWidget *panel = Shared.pnlHistSelect;
    QListWidget *list = Controls.GFXHistList;
    if (!panel || !list || !TabSlots)
        return;
    panel->hide();
    if (!TabSlots->PopulateTabBackHistMenu(button, TabSlots->iActivePanelNum, true))
        return;
    const int rowHeight = list->count() > 0 ? qMax(1, list->sizeHintForRow(0)) : 18;
    panel->resize(panel->width(), HistoryLists::DropDownHeight(list->count(), rowHeight, kMaxSessionRows));
    panel->raise();
    if (Controls.GFXHistListBackFwd)
        Controls.GFXHistListBackFwd->hide();
    list->show();
    panel->show();
    list->clearSelection();
    list->setCurrentRow(-1);
    list->setFocus();
}

// --- The history popup.

QMenu *THistoryDropDown::PopupHistory()
{
    if (m_popup)
        return m_popup;
    auto *menu = new QMenu(&Window.Window());
    menu->setObjectName(QStringLiteral("PopupHistory"));
    auto add = [&](const char *name, const QString &caption, auto handler) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        QObject::connect(action, &QAction::triggered, &Window.Window(), handler);
        return action;
    };
    add("LaunchFromHistoryinNewTabCautious", QStringLiteral("Launch URL in new tab  (Cautious mode)"),
        [this] { LaunchURLInNewTabFromHistoryClick(3); });
    add("LaunchFromHistoryinNewTabJungle", QStringLiteral("Launch URL in new tab  (Jungle-safe mode)"),
        [this] { LaunchURLInNewTabFromHistoryClick(1); });
    add("LaunchFromHistoryinNewTabTrusted", QStringLiteral("Launch URL in new tab  (Trusted-site mode)"),
        [this] { LaunchURLInNewTabFromHistoryClick(5); });
    menu->addSeparator();
    add("CopyURLtoClipFromHistory", QStringLiteral("Copy highlighted URL to clipboard"),
        [this] { CopyURLtoClipFromHistoryClick(); });
    add("Deletethishistoryitem1", QStringLiteral("Delete highlighted history item"),
        [this] { Deletethishistoryitem1Click(); });
    add("Clearthishistorylist1", QStringLiteral("Clear this history list"),
        [this] { ClearThisHistoryListAndDeleteItsDiskFileIfAny(); });
    add("AddaURLtotheTypedHistory1", QStringLiteral("Add a URL to the Typed History..."), [this] {
        AddaURLtotheTypedHistory1Click();
    })->setVisible(false);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Close this menu"))->setObjectName(QStringLiteral("Closethismenu4"));
    m_popup = menu;
    return menu;
}

void THistoryDropDown::PopupHistoryPopup()
{
    QMenu *menu = PopupHistory();
    for (QAction *action : menu->actions()) {
        const QString name = action->objectName();
        if (name == QLatin1String("Deletethishistoryitem1"))
            action->setVisible(iHistPopupListKind != HistoryLists::PanelBackFwd);
        else if (name == QLatin1String("AddaURLtotheTypedHistory1"))
            action->setVisible(iHistPopupListKind == HistoryLists::Typed);
        else if (name == QLatin1String("LaunchFromHistoryinNewTabCautious"))
            action->setVisible(Shared.bCautiousModeOffered);
        else if (name == QLatin1String("LaunchFromHistoryinNewTabJungle"))
            action->setVisible(Shared.bJungleModeOffered);
        else if (name == QLatin1String("LaunchFromHistoryinNewTabTrusted"))
            action->setVisible(Shared.bTrustedModeOffered);
    }
}

void THistoryDropDown::LaunchURLInNewTabFromHistoryClick(int level)
{
    if (level == 5 && Protection &&
        !Protection->ShowTrustedLevelWONCEWarningIfNotOptedOut(QStringLiteral("on the new tab")))
        return;
    QListWidget *list = ListOfKind(iHistPopupListKind);
    const QString address = AddressOfRow(list, iHistPopupItemIndex);
    if (QWidget *panel = PanelOfList(list))
        panel->hide();
    if (!address.isEmpty() && Navigation)
        Navigation->NavToURLInCurrentORNextAvailTabifTRUE(true, HistoryLists::OpenableAddress(address), level, false,
                                                          QString(), false);
}

void THistoryDropDown::CopyURLtoClipFromHistoryClick()
{
    QListWidget *list = ListOfKind(iHistPopupListKind);
    const QString address = AddressOfRow(list, iHistPopupItemIndex).trimmed();
    if (QWidget *panel = PanelOfList(list))
        panel->hide();
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(address);
    }
}

void THistoryDropDown::Deletethishistoryitem1Click()
{
    QListWidget *list = ListOfKind(iHistPopupListKind);
    if (!list || iHistPopupItemIndex < 0 || iHistPopupItemIndex >= list->count() ||
        iHistPopupListKind == HistoryLists::PanelBackFwd)
        return;
    delete list->takeItem(iHistPopupItemIndex);
    if (iHistPopupListKind <= HistoryLists::Chrono)
        ShowURLSearchListForHistoryType(true, list, iHistPopupListKind, false);
    selectAfterDelete(list, iHistPopupItemIndex);
}

void THistoryDropDown::ClearThisHistoryListAndDeleteItsDiskFileIfAny()
{
    // A list still being read would come back after the clearing.
    Favourites.WaitForHistoryLists();
    QListWidget *list = ListOfKind(iHistPopupListKind);
    if (!list)
        return;
    if (MessageDlgCorval(QStringLiteral("Confirm"), QStringLiteral("\r\r               Clear this history list?"),
                         kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) == kResultYes) {
        list->clear();
        if (iHistPopupListKind >= HistoryLists::Visited && iHistPopupListKind <= HistoryLists::Chrono &&
            !sUserKvdatDir.isEmpty())
            QFile::remove(QDir(sUserKvdatDir).filePath(QLatin1String(kListFiles[iHistPopupListKind])));
    }
    if (Shared.pnlHistSelect)
        Shared.pnlHistSelect->hide();
}

void THistoryDropDown::AddaURLtotheTypedHistory1Click()
{
    // The list is saved whole below: a list still being read is waited for, so its file keeps
    // every line.
    Favourites.WaitForHistoryLists();
    QListWidget *typed = Controls.GFXListBoxTyped;
    if (!typed)
        return;
    TfrmCorvalInput box(&Window.Window());
    box.setWindowTitle(QStringLiteral("  Add a URL to the Typed History List"));
    box.Label1->setText(QStringLiteral("Enter URL (without the leading http://):"));
    box.Edit1->clear();
    box.resize(400, box.height());
    const bool wasShowing = bOwnDialogShowing;
    bOwnDialogShowing = true;
    const int result = box.ShowModal();
    bOwnDialogShowing = wasShowing;
    const QString text = box.Edit1->text().trimmed();
    if (result != 1 || text.isEmpty())
        return;
    auto *item = new QListWidgetItem(
        SiteIcons::TypedOrVisitedEntry(text, QStringLiteral("     (web page)"), QDateTime::currentDateTime()));
    item->setData(HistoryLists::kPictureIndexRole, -1);
    typed->addItem(item);
    TFavouritesModule::SortHistoryList(typed);
    if (!sUserKvdatDir.isEmpty()) {
        QStringList lines;
        for (int i = 0; i < typed->count(); ++i)
            lines << typed->item(i)->text();
        HistoryLists::SaveList(lines, QDir(sUserKvdatDir).filePath(QStringLiteral("listhisttyp.dt")));
    }
}

// --- The history menu of the history button.

QMenu *THistoryDropDown::RebuildHistoryMenu()
{
    if (!m_historyMenu) {
        m_historyMenu = new QMenu(&Window.Window());
        m_historyMenu->setObjectName(QStringLiteral("popupIEHistory"));
    }
    QMenu *menu = m_historyMenu;
    menu->clear();
    Favourites.FinishHistoryListFill();
    QStringList lines;
    if (QListWidget *chrono = Controls.GFXListBoxChrono)
        for (int i = 0; i < chrono->count(); ++i)
            lines << chrono->item(i)->text();
    for (const HistoryLists::MenuDay &day : HistoryLists::BuildMenuTree(lines)) {
        QMenu *dayMenu = menu->addMenu(day.caption);
        for (const HistoryLists::MenuSite &site : day.sites) {
            QMenu *siteMenu = dayMenu->addMenu(site.host);
            for (const HistoryLists::MenuPage &page : site.pages) {
                QAction *action = siteMenu->addAction(page.caption.isEmpty() ? page.address : page.caption);
                action->setToolTip(page.address);
                const QString address = page.address;
                QObject::connect(action, &QAction::triggered, &Window.Window(),
                                 [this, address] { CorvalHistoryMenu1URLSelected(QLatin1Char('|') + address); });
            }
        }
    }
    if (menu->isEmpty())
        menu->addAction(QStringLiteral(" (Empty) "))->setEnabled(false);
    return menu;
}

void THistoryDropDown::btnHistoryClick(QObject *)
{
    if (bStartingUp)
        return;
    FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    if (!Slots.pGlobalActiveTabsWB)
        return;
    QMenu *menu = RebuildHistoryMenu();
    QPoint at;
    if (Controls.btnHistory && Controls.btnHistory->isVisible())
        at = Controls.btnHistory->mapToGlobal(QPoint(-40, Controls.btnHistory->height()));
    else if (Controls.btnTools)
        at = Controls.btnTools->mapToGlobal(QPoint(0, Controls.btnTools->height()));
    Window.WriteSupplementalModelessFlag(false);
    // A chosen day or site opens its own submenu in turn when the run is scripted.
    QAction *chosen = PopupMenuThroughSeam(menu, at);
    while (chosen && chosen->menu() && ModalSeam::isScripted())
        chosen = PopupMenuThroughSeam(chosen->menu(), at);
    Window.WriteSupplementalModelessFlag(true);
}

void THistoryDropDown::CorvalHistoryMenu1URLSelected(const QString &url)
{
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        return;
    const QString address = trimmed.mid(1).trimmed();
    const int level = Controls.btnSetSecurityMode ? Controls.btnSetSecurityMode->Tag() : 3;
    if (Navigation)
        Navigation->NavToURLInCurrentORNextAvailTabifTRUE(true, HistoryLists::OpenableAddress(address), level, false,
                                                          QString(), false);
}
