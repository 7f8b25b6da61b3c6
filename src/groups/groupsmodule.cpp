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

void TGroupsModule::CreateQuickGroupDialogsIfNeeded()
{
    CVN_STANDIN("groups", "CreateQuickGroupDialogsIfNeeded");
}

void TGroupsModule::CheckAndLoadQuickGroups1stTimeIfNeededProc()
{
    CVN_STANDIN("groups", "CheckAndLoadQuickGroups1stTimeIfNeededProc");
}

void TGroupsModule::MoveNewerAutosaveFilesToOlder(int)
{
    CVN_STANDIN("groups", "MoveNewerAutosaveFilesToOlder");
}

void TGroupsModule::RecoverReloadAutosavedSessions()
{
    CVN_STANDIN("groups", "RecoverReloadAutosavedSessions");
}

void TGroupsModule::LoadLaunchQuickGroups()
{
    CVN_STANDIN("groups", "LoadLaunchQuickGroups");
}

int TGroupsModule::ShowRestoreSessionDialog(const QString &, int)
{
    // No dialog: neither choice.
    CVN_STANDIN("groups", "ShowRestoreSessionDialog");
    return 0;
}

int TGroupsModule::ShowLaunchSettingsDialog()
{
    // No dialog: nothing changes.
    CVN_STANDIN("groups", "ShowLaunchSettingsDialog");
    return 0;
}

void TGroupsModule::GoDecrementMultiPageCountAndHideOverlayFormAsNeeded(bool)
{
    CVN_STANDIN("groups", "GoDecrementMultiPageCountAndHideOverlayFormAsNeeded");
}

void TGroupsModule::WritePageDeletionToPendingMemoryQueue(TTabPanel *, bool)
{
    CVN_STANDIN("groups", "WritePageDeletionToPendingMemoryQueue");
}

void TGroupsModule::WriteToMasterUndoList(int, const QString &, int)
{
    CVN_STANDIN("groups", "WriteToMasterUndoList");
}

void TGroupsModule::DoStandardQGroupAutosaveCurrentLayer(bool)
{
    CVN_STANDIN("groups", "DoStandardQGroupAutosaveCurrentLayer");
}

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

void TGroupsModule::SelectQuickGroupOrFirst(const QString &)
{
    CVN_STANDIN("groups", "SelectQuickGroupOrFirst");
}

void TGroupsModule::RefreshQuickGroupButtonStates()
{
    CVN_STANDIN("groups", "RefreshQuickGroupButtonStates");
}

void TGroupsModule::LaunchSelectedQuickGroupItem()
{
    CVN_STANDIN("groups", "LaunchSelectedQuickGroupItem");
}

void TGroupsModule::LoadHighlightedQuickGroup()
{
    CVN_STANDIN("groups", "LoadHighlightedQuickGroup");
}

// --- The QuickGroup commands the keyboard shortcuts run, not built yet.

void TGroupsModule::btnAddToHoldingTankClick(QObject *)
{
    CVN_STANDIN("groups", "btnAddToHoldingTankClick");
}

void TGroupsModule::btnOpenQGClick(QObject *)
{
    CVN_STANDIN("groups", "btnOpenQGClick");
}

void TGroupsModule::btnDeleteQGItemClick(QObject *)
{
    CVN_STANDIN("groups", "btnDeleteQGItemClick");
}

void TGroupsModule::btnDeletedHighlightedQGClick(QObject *)
{
    CVN_STANDIN("groups", "btnDeletedHighlightedQGClick");
}

void TGroupsModule::FileallcheckedtabsintoanexistingQuickGroup1Click(QObject *)
{
    CVN_STANDIN("groups", "FileallcheckedtabsintoanexistingQuickGroup1Click");
}

void TGroupsModule::btnLoadCheckedQuickGroupsClick(QObject *)
{
    CVN_STANDIN("groups", "btnLoadCheckedQuickGroupsClick");
}

void TGroupsModule::btnLaunchQGItemsCheckedClick(QObject *)
{
    CVN_STANDIN("groups", "btnLaunchQGItemsCheckedClick");
}

void TGroupsModule::CreateanewTabsetusingthistab1Click(QObject *)
{
    CVN_STANDIN("groups", "CreateanewTabsetusingthistab1Click");
}

void TGroupsModule::FilethistabintoanexistingQuickGroup1Click(QObject *)
{
    CVN_STANDIN("groups", "FilethistabintoanexistingQuickGroup1Click");
}

bool TGroupsModule::FocusEditSearchQG()
{
    CVN_STANDIN("groups", "FocusEditSearchQG");
    return false;
}

// --- What the address bar's QuickGroup shortcuts use.

void TGroupsModule::LaunchQGroupDetailRecs(const QString &, int)
{
    CVN_STANDIN("groups", "LaunchQGroupDetailRecs");
}

bool TGroupsModule::GetQGNameFromQGList(bool, const QString &, QString &, QString &)
{
    CVN_STANDIN("groups", "GetQGNameFromQGList");
    return false; // no group chosen
}
