#include "groupsmodule.h"

#include "foundation/standin.h"
#include "mainwindow/browserwindow.h"

TGroupsModule::TGroupsModule(TfrmBrowser &browser)
    : Browser(browser)
{ }

void TGroupsModule::ResetCheckedQGroupsTracking()
{
    iCheckedQGroupsCount = 0;
    iPrevCheckedQGroupsCount = 0;
    bQGroupJustChecked = false;
    iQGroupJustCheckedRow = 0;
}

void TGroupsModule::ResetCheckedQGItemsTracking()
{
    iCheckedQGItemsCount = 0;
    iPrevCheckedQGItemsCount = 0;
    bQGItemJustChecked = false;
    iQGItemJustCheckedRow = 0;
}

void TGroupsModule::CreateQuickGroupDialogsIfNeeded() { } // seam: built with QuickGroups, tabsets and sessions

void TGroupsModule::CheckAndLoadQuickGroups1stTimeIfNeededProc() {
} // seam: built with QuickGroups, tabsets and sessions

void TGroupsModule::MoveNewerAutosaveFilesToOlder(int) { } // seam: built with QuickGroups, tabsets and sessions

void TGroupsModule::RecoverReloadAutosavedSessions() { } // seam: built with QuickGroups, tabsets and sessions

void TGroupsModule::LoadLaunchQuickGroups() { } // seam: built with QuickGroups, tabsets and sessions

int TGroupsModule::ShowRestoreSessionDialog(const QString &, int)
{
    CVN_STANDIN("groups", "ShowRestoreSessionDialog");
    return 0; // no dialog: neither choice
}

void TGroupsModule::GoDecrementMultiPageCountAndHideOverlayFormAsNeeded(bool) {
} // seam: built with QuickGroups, tabsets and sessions (batch launches)

void TGroupsModule::WritePageDeletionToPendingMemoryQueue(TTabPanel *, bool) {
} // seam: built with QuickGroups, tabsets and sessions (undo list)

void TGroupsModule::WriteToMasterUndoList(int, const QString &, int) {
} // seam: built with QuickGroups, tabsets and sessions (undo list)

void TGroupsModule::DoStandardQGroupAutosaveCurrentLayer(bool) {
} // seam: built with QuickGroups, tabsets and sessions (session autosave)

void TGroupsModule::GoDoDelayedAutosave()
{
    CVN_STANDIN("groups", "GoDoDelayedAutosave");
}

void TGroupsModule::AddtothisQuickGroup1Click(QObject *)
{
    CVN_STANDIN("groups", "AddtothisQuickGroup1Click");
}

void TGroupsModule::StartNewQuickGroup1Click(QObject *)
{
    CVN_STANDIN("groups", "StartNewQuickGroup1Click");
}

void TGroupsModule::AddToHoldingTank1Click(QObject *)
{
    CVN_STANDIN("groups", "AddToHoldingTank1Click");
}

// --- Handlers of the main window's controls for work not built yet.

void TGroupsModule::btnNewQGroupClick(QObject *)
{
    CVN_STANDIN("groups", "btnNewQGroupClick");
}

void TGroupsModule::btnToggleQGsClick(QObject *)
{
    CVN_STANDIN("groups", "btnToggleQGsClick");
}

void TGroupsModule::btnUndoBangerClick(QObject *)
{
    CVN_STANDIN("groups", "btnUndoBangerClick");
}

void TGroupsModule::cbCloseQuickGroupManagerOnLaunchClick(QObject *)
{
    CVN_STANDIN("groups", "cbCloseQuickGroupManagerOnLaunchClick");
}

// --- Work the master timer's tick hands to this module.

void TGroupsModule::AuditQuickGroupsAndRestoreZeroedGroupsIfAny()
{
    CVN_STANDIN("groups", "AuditQuickGroupsAndRestoreZeroedGroupsIfAny");
}

void TGroupsModule::GoSizeQGControls()
{
    CVN_STANDIN("groups", "GoSizeQGControls");
}
