#pragma once

#include "groups/undoring.h"

#include <QList>
#include <QString>

#include <array>

class QObject;
class QPoint;
class TTabPanel;

// What the other modules call of the groups, sessions and undo (groups/groupsmodule.h, which implements it): they hold
// a peer of this interface and need no more of the module.
class TGroupsPort
{
public:
    // Whether the next autosave writes layer `layer`'s (1..3) session: after its tabs changed
    // (`write`), or not when it holds nothing worth keeping.
    virtual void MarkLayerSessionForAutosave(int layer, bool write = true) = 0;
    virtual bool LayerSessionDirty(int layer) const = 0;

    // Writes the changed layers' sessions now (`deleteFirst`: the layers are written anew, as
    // after a tab was closed or moved), then refreshes the QuickGroups list.
    virtual void DoStandardQGroupAutosaveCurrentLayer(bool deleteFirst) = 0;
    // A closed tab's page for the undo list: at once (`now`) or through the pending queue,
    // which the next timed session autosave writes out.
    virtual void WritePageDeletionToPendingMemoryQueue(TTabPanel *tab, bool now) = 0;
    // Starts the short autosave delay when a layer's session changed (a tab closed, its icon or
    // page changed) and nothing is closing.
    virtual void GoDoDelayedAutosave() = 0;
    // One page of a batch launch has loaded (`all`: the batch is over); the loading overlay
    // hides when none is left.
    virtual void GoDecrementMultiPageCountAndHideOverlayFormAsNeeded(bool all) = 0;
    // The tabs closed together by a multi-close: their record in dgroups.ini and one kind-3
    // entry.
    virtual void WriteClosedTabGroupToUndoList(const QList<TClosedTab> &tabs) = 0;
    // A deleted favourite button: its record in dfavs.ini and its entry in the undo list. False
    // when either could not be written.
    virtual bool WriteFavButtonToUndoList(const QString &url, const QString &title, int trust, bool rediZevu,
                                          const QString &icon) = 0;
    virtual void StartNewQuickGroup1Click(QObject *Sender) = 0;
    // The address bar's QuickGroup shortcut: every page of the named group, whose row shows
    // `pageCount` pages, as one batch (announced, opened, counted as opened, and the
    // not-enough-tabs notice when the slots ran out).
    virtual bool LaunchQGroupDetailRecs(const QString &groupName, int pageCount) = 0;
    // Lets the user pick a group in the Select QuickGroup dialog; FALSE when none was chosen.
    virtual bool GetQGNameFromQGList(bool withPageTitle, const QString &caption, QString &groupName,
                                     QString &pageTitle) = 0;
    // A delayed autosave is waiting.
    virtual bool AutosaveTimerPending() const = 0;
    virtual void AddtothisQuickGroup1Click(QObject *Sender) = 0;
    virtual void AddToHoldingTank1Click(QObject *Sender) = 0;
    // A dragged tab let go at a screen point: the QuickGroups page's lists take it there (a page
    // of the group shown, or the last page of the group row under it). TRUE when they took it.
    virtual bool DropTabOnQuickGroupLists(TTabPanel *tab, const QPoint &globalPos) = 0;
    // A row of the QuickGroups page let go on a layer button or "+": the selected group
    // (`groupRow`) or the selected page opens.
    virtual void LaunchDroppedQuickGroupRow(bool groupRow) = 0;
    // The icon chooser opened by the QuickGroups page gave an icon file: target 2 is the selected
    // page of the selected group, 3 the selected group.
    virtual void QuickGroupIconChosen(int target, const QString &iconFile) = 0;
    // "Convert..." of the favourite-button options panel: the button being edited becomes the
    // first page of a new group the user names, of a group picked in the picker, or of the
    // holding tank; then the user may delete the button.
    enum class TFavFiling { NewGroup, ExistingGroup, HoldingTank };
    virtual void FileFavButtonBeingEdited(TFavFiling how) = 0;

protected:
    TGroupsPort() = default;
    ~TGroupsPort() = default;
};
