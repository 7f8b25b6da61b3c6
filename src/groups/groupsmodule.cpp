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

void TGroupsModule::GoDoDelayedAutosave() { } // seam: built with QuickGroups, tabsets and sessions (session autosave)
