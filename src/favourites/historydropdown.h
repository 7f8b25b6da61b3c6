#pragma once

#include "favouritescontrols.h"

#include "foundation/peer.h"

#include <QPoint>
#include <QPointer>
#include <QString>

class QListWidget;
class QMenu;
class QObject;
class QWidget;
class TFavouritesModule;
class TFloatingPanelsPort;
class TNavigationPort;
class TPicturesPort;
class TProtectionPort;
class TTabSlotsPort;
class TWindowHost;
struct TRunState;
struct TSlotTable;

// The address bar's history drop-down (the visited, typed and chronological list boxes in
// pnlURLSearch), its list-type and open buttons, the history popup PopupHistory with its
// commands, the session history under a right click on Home, and the history menu of the
// history button, built from the chronological list. The list boxes stay the store of the loaded
// history lines: everything here reads and changes their rows.
class THistoryDropDown
{
public:
    // Works through what its favourites module was handed, and the module's own state.
    explicit THistoryDropDown(TFavouritesModule &favourites);
    TWindowHost &Window;
    TRunState &Run;
    TSlotTable &Slots;
    TFavouritesWindowValues Shared;
    const TFavouritesControls &Controls; // the module's record, filled once the window is built
    TPeer<TTabSlotsPort> TabSlots;
    TPeer<TNavigationPort> Navigation;
    TPeer<TProtectionPort> Protection;
    TPeer<TPicturesPort> Pictures;
    TPeer<TFloatingPanelsPort> FloatingPanels;
    TFavouritesModule &Favourites;

    // Puts the three list boxes into the drop-down panel and connects the list boxes, the Home
    // buttons' right click and the popup's commands.
    void Bind();

    // --- The drop-down.
    void ChangeDropdownHistoryWithoutShowingTo(int kind);
    // Sizes the drop-down for `list` (at most 20 rows) and, unless `sizeOnly`, selects its line
    // and shows it with the focus in the list; an empty list hides it.
    void ShowURLSearchListForHistoryType(bool sizeOnly, QListWidget *list, int kind, bool keepOpen);
    void btnHistoryTypeClick(QObject *Sender);
    void btnOpenURLListClick(QObject *Sender);
    QListWidget *ListOfKind(int kind) const;
    int KindOfList(const QObject *list) const;

    // --- The five list boxes' shared mouse and key handling.
    void GFXListBoxVisitedMouseDown(QListWidget *list, Qt::MouseButton button, const QPoint &pos);
    bool GFXListBoxVisitedKeyDown(QListWidget *list, int key);
    // The mouse moving over a list (`globalPos` in screen coordinates): the line under it is
    // selected and its hint shown, unless the mouse moved at most 4 pixels sideways and 2 up or
    // down since the last accepted position.
    void GFXListBoxVisitedMouseMove(QListWidget *list, const QPoint &globalPos);
    // The status-bar text and hint of the selected line.
    void ExtractAndShowHintAndThumbIfAnyForHoverORKeyDown(QListWidget *list);
    // A line chosen by a left click or Enter: the history lists open it in the active tab, the
    // session list at its trust level, a back or forward row steps the tab's own history.
    void ChooseLine(QListWidget *list, int row);

    // --- The session history (right click on Home).
    void btnHomeMouseDown(QObject *Sender, Qt::MouseButton button);
    void ShowSessionCompleteHistory(QObject *button);

    // --- The history popup.
    QMenu *PopupHistory();
    void PopupHistoryPopup();
    void LaunchURLInNewTabFromHistoryClick(int level);
    void CopyURLtoClipFromHistoryClick();
    void Deletethishistoryitem1Click();
    void ClearThisHistoryListAndDeleteItsDiskFileIfAny();
    void AddaURLtotheTypedHistory1Click();
    int iHistPopupListKind = 0;
    int iHistPopupItemIndex = -1;

    // --- The history menu of the history button: day, site, page from the chronological list.
    void btnHistoryClick(QObject *Sender);
    QMenu *RebuildHistoryMenu();
    void CorvalHistoryMenu1URLSelected(const QString &url);

private:
    QWidget *PanelOfList(const QListWidget *list) const;
    QString AddressOfRow(QListWidget *list, int row) const;
    QPoint m_lastHoverPos { -10000, -10000 };
    bool m_hoverBusy = false;
    QPointer<QMenu> m_popup;
    QPointer<QMenu> m_historyMenu;
};
