/*
 * Sets the newsfeed module up and tears it down, keeps the update busy flag in the master timer's
 * state, and switches the reminder's time controls and the Newsfeeds button between their two
 * looks. The constructor only stores what it is given. The controls and the button's hints arrive
 * later, so the two reminder switches, which use their controls without a null test, may run only
 * after the window has handed them over.
 */
#include "newsmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/imgbtn.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "foundation/timeedit.h"
#include "foundation/windowupdatelock.h"
#include "mainwindow/windowhost.h"
#include "news/addrssform.h"
#include "news/feedfetch.h"
#include "news/newsupdatethread.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

// The references are kept, not copied, so their targets must outlive the module. That includes the
// mode: a later change to it shows at the next picture choice.
TNewsModule::TNewsModule(TWindowHost &window, TRunState &run, TSlotTable &slotTable, TPrefStore &prefStore,
                         const int &iControlPanelMode, TPeer<TLayoutPort> layout, TPeer<TNavigationPort> navigation,
                         TPeer<TMasterTimerPort> masterTimer, TPeer<TTabSlotsPort> tabSlots,
                         std::function<void()> infoCenterBuilt)
    : Window(window)
    , Run(run)
    , Slots(slotTable)
    , PrefStore(prefStore)
    , iControlPanelMode(iControlPanelMode)
    , Layout(layout)
    , Navigation(navigation)
    , MasterTimer(masterTimer)
    , TabSlots(tabSlots)
    , m_infoCenterBuilt(std::move(infoCenterBuilt))
{ }

TNewsModule::~TNewsModule()
{
    // A run by hand still fetching ends without a word: its answer finds no module.
    m_feedFetch.reset();
    // The run is dropped without calling its `done`. Qt stacks override cursors, so one is popped
    // only if a run was there.
    if (m_updateRun) {
        m_updateRun.reset();
        QApplication::restoreOverrideCursor();
    }
    // A batch still running finds no module to merge into: it drops its result and stops after
    // the feed it is fetching.
    if (m_batch) {
        m_batch->Abandon();
        m_batch->requestInterruption();
        // Waits five seconds at most and ignores the outcome, so the thread may still be running
        // afterwards; Abandon therefore has to come first.
        m_batch->wait(5000);
    }
}

void TNewsModule::TakeStartValues()
{
    iNewsMode = -1;
    bHeadlineSortAscending = { true, true, true };
    iHeadlineSortColumn = { -1, -1, -1, -1 };
    dReminderLastShown = QDateTime::currentDateTime().addDays(-1);
}

void TNewsModule::SetNewsfeedsButtonHints(const QString &normal, const QString &arrived)
{
    sNewsfeedsHint = normal;
    sNewsArrivedHint = arrived;
}

bool TNewsModule::NewsUpdateBusy() const
{
    // Without a master timer this reads false, and SetNewsUpdateBusy(true) leaves no trace.
    return MasterTimer && MasterTimer->state.bNewsUpdateRunning;
}

void TNewsModule::SetNewsUpdateBusy(bool busy)
{
    if (MasterTimer)
        MasterTimer->state.bNewsUpdateRunning = busy;
}

QString TNewsModule::dataDir() const
{
    return sUserKvdatDir;
}

TFeedStore TNewsModule::Store() const
{
    return TFeedStore(dataDir());
}

void TNewsModule::showMessage(const QString &text)
{
    SimpleCorvalInfoMessage(text, TfrmMessageDlg::Variant::MainWindow);
}

void TNewsModule::ShowClockModeControls()
{
    Controls.editTimeFormat->show();
    Controls.editMinsFromNow->hide();
    Controls.spinMinsFromNow->hide();
    Controls.lblMinsFromNow1->hide();
    Controls.lblMinsFromNow2->hide();
}

void TNewsModule::ShowCountdownModeControls()
{
    Controls.editTimeFormat->hide();
    Controls.editMinsFromNow->show();
    Controls.spinMinsFromNow->show();
    Controls.lblMinsFromNow1->show();
    Controls.lblMinsFromNow2->show();
}

// --- The new-story signal.

void TNewsModule::ChangebtnNewsPics(int state)
{
    TImgBtn *button = Controls.btnNews;
    if (!button)
        return;
    const int mode = iControlPanelMode;
    const QString suffix =
        mode == 3 ? QStringLiteral("Full") : (mode == 2 ? QStringLiteral("Medium") : QStringLiteral("Light"));
    // The page is asked about only when the state is not 1; if it shows, an arrival still gets the
    // normal look.
    const bool normal = state == 1 || Layout->IsPowerToolsPageShowingFunc(QStringLiteral("tsNewsfeeds"), 171);
    // An arrival in mode 2 looks up "btnNewsArrivedMedium". If no such button is found the old
    // pictures stay, but hint and tag still change.
    if (auto *source = FindImgBtn(Window.Window(), 
            (normal ? QStringLiteral("btnNewsNormal") : QStringLiteral("btnNewsArrived")) + suffix))
        button->TakePicturesFrom(source);
    SetControlHint(button, normal ? sNewsfeedsHint : sNewsArrivedHint);
    button->setTag(normal ? 1 : 100);
    // repaint() draws at once instead of waiting for the event loop.
    if (!normal && !bWindowUpdateLocked)
        button->repaint();
}
