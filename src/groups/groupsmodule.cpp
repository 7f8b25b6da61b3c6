/*
 * Sets up the module and keeps the state its other parts share. The constructor makes the services
 * and the launcher, while the store, the undo ring and the restorers are made when first asked for
 * and then kept. The autosave flags of layers 1 to 3 are set and read here through range checks,
 * and the check tracking of both lists is reset here. Start-up requests go to the launcher and are
 * then cleared, while the dialogs are handed the user's folder and, where they need it, the store.
 */
#include "groupsmodule.h"

#include "foundation/guardedstep.h"
#include "foundation/startupglobals.h"
#include "groups/groupswindowservices.h"
#include "groups/qgrouplaunch.h"
#include "groups/qgroupstore.h"
#include "groups/sessiondialogs.h"
#include "groups/undorestore.h"
#include "mainwindow/windowhost.h"

#include <QCheckBox>
#include <QLineEdit>

// The launcher is built on *m_services, so m_services must stay declared before m_launcher in the
// class: members are initialised in declaration order and destroyed in reverse.
TGroupsModule::TGroupsModule(TWindowHost &window, TRunState &run, TSlotTable &slotTable,
                             const QStringList &slistSessionIconFiles, const int &iFeuxTopHeight,
                             bool &bMultiOverlayMoved, TPeer<TMasterTimerPort> masterTimer,
                             TPeer<TTabSlotsPort> tabSlots, TPeer<TNavigationPort> navigation,
                             TPeer<TFavouritesPort> favourites, TPeer<TNewsPort> news,
                             TPeer<TFloatingPanelsPort> floatingPanels, TPeer<TLayoutPort> layout)
    : Window(window)
    , Run(run)
    , Slots(slotTable)
    , MasterTimer(masterTimer)
    , TabSlots(tabSlots)
    , FloatingPanels(floatingPanels)
    , Layout(layout)
    , m_services(std::make_unique<TGroupsWindowServices>(*this, slistSessionIconFiles, iFeuxTopHeight,
                                                         bMultiOverlayMoved, navigation, favourites, news))
    , m_launcher(std::make_unique<TQGroupLauncher>(*m_services))
{ }

// Defined here because the header only forward-declares several types held by unique_ptr, and
// deleting them needs their full definitions.
TGroupsModule::~TGroupsModule() = default;

void TGroupsModule::TakeStartValues()
{
    bQuickGroupsLoadPending = true;
    for (int layer = 1; layer <= 3; ++layer)
        bLayerSessionDirty[size_t(layer)] = true;
}

void TGroupsModule::MarkLayerSessionForAutosave(int layer, bool write)
{
    // The array has four entries and entry 0 is unused, so a layer of 0 or 4 is ignored rather
    // than used as an index.
    if (layer >= 1 && layer <= 3)
        bLayerSessionDirty[size_t(layer)] = write;
}

QLineEdit *TGroupsModule::SearchBox() const
{
    return editSearchQG;
}

QCheckBox *TGroupsModule::IncludeURLsInSearchBox() const
{
    return chkbxIncludeURLsInSearch;
}

bool TGroupsModule::LayerSessionDirty(int layer) const
{
    // The range test comes first and stops the evaluation, so a layer outside 1 to 3 answers false
    // without touching the array.
    return layer >= 1 && layer <= 3 && bLayerSessionDirty[size_t(layer)];
}

TQuickGroupStore &TGroupsModule::Store()
{
    // The folder globals are read at this first call and must be set by then; a later change to
    // them does not make a new store.
    if (!m_store)
        m_store =
            std::make_unique<TQuickGroupStore>(sUserKvdatDir, sUserUsedDir, sUserIconDir, sUserSiteIcoDir, *m_services);
    return *m_store;
}

TUndoRing &TGroupsModule::UndoRing()
{
    if (!m_undoRing)
        m_undoRing = std::make_unique<TUndoRing>(sUserKvdatDir);
    return *m_undoRing;
}

TUndoRestorers &TGroupsModule::Restorers()
{
    if (!m_restorers)
        m_restorers = std::make_unique<TUndoRestorers>(UndoRing(), *m_services);
    return *m_restorers;
}

void TGroupsModule::ResetCheckedQGroupsTracking()
{
    // The previous count and the row go back together with the count, so nothing still refers to
    // rows of a list that was emptied.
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

void TGroupsModule::RecoverReloadAutosavedSessions()
{
    GuardedStep([&] { m_launcher->RecoverReloadAutosavedSessions(); });
    // The request stays set while the launcher works and is dropped afterwards.
    bRecoverSessionsAtStart = false;
}

void TGroupsModule::LoadLaunchQuickGroups()
{
    GuardedStep([&] { m_launcher->LoadLaunchQuickGroups(slQuickGroupsToLaunch); });
    bLaunchQuickGroupsAtStart = false;
}

int TGroupsModule::ShowRestoreSessionDialog(const QString &caption, int mode)
{
    // A window of its own (no owner), so that it has its own taskbar entry at start-up. The
    // question after an abnormal end shows no row images and leaves the QuickGroup store alone.
    return RunRestoreSessionDialog(caption, mode, sUserKvdatDir, mode == 2 ? &Store() : nullptr);
}

int TGroupsModule::ShowLaunchSettingsDialog()
{
    // Store() makes the store here if nothing has used it yet.
    return RunLaunchSettingsDialog(sUserKvdatDir, &Store(), &Window.Window());
}

// --- What the address bar's QuickGroup shortcuts use.

bool TGroupsModule::LaunchQGroupDetailRecs(const QString &groupName, int pageCount)
{
    // Spaces around the name are dropped, as in ShownPagesOfGroup, so a name found there reaches
    // the launcher in trimmed form too.
    return m_launcher->LaunchAnnouncedGroup(groupName.trimmed(), pageCount);
}


