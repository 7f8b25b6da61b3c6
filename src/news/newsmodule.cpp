#include "newsmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/standin.h"
#include "foundation/windowupdatelock.h"
#include "foundation/imgbtn.h"
#include "mainwindow/windowhost.h"

#include <QLabel>
#include <QLineEdit>

TNewsModule::TNewsModule(TWindowHost &window, const int &iControlPanelMode, TPeer<TLayoutPort> layout)
    : Window(window)
    , iControlPanelMode(iControlPanelMode)
    , Layout(layout)
{ }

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

void TNewsModule::ShowAddRSSFeedForm(bool, const QString &, const QString &)
{
    CVN_STANDIN("news", "ShowAddRSSFeedForm");
}

// --- Handlers of the main window's controls for work not built yet.

void TNewsModule::btnCalendarClockClick(QObject *)
{
    CVN_STANDIN("news", "btnCalendarClockClick");
}

void TNewsModule::btnNewsfeedsClick(QObject *)
{
    CVN_STANDIN("news", "btnNewsfeedsClick");
}

void TNewsModule::btnRSSAvailableClick(QObject *)
{
    CVN_STANDIN("news", "btnRSSAvailableClick");
}

void TNewsModule::cbAlarmAudibleClick(QObject *)
{
    CVN_STANDIN("news", "cbAlarmAudibleClick");
}

void TNewsModule::cbHideInfoCenterOnArmClick(QObject *)
{
    CVN_STANDIN("news", "cbHideInfoCenterOnArmClick");
}

void TNewsModule::cbShowClockCalendarClick(QObject *)
{
    CVN_STANDIN("news", "cbShowClockCalendarClick");
}

void TNewsModule::cbShowReminderStatusPanelClick(QObject *)
{
    CVN_STANDIN("news", "cbShowReminderStatusPanelClick");
}

void TNewsModule::spinMinsFromNowClick(QObject *)
{
    CVN_STANDIN("news", "spinMinsFromNowClick");
}

// --- Work the master timer's tick hands to this module.

void TNewsModule::ResetReminderAlarmToStart(int)
{
    CVN_STANDIN("news", "ResetReminderAlarmToStart");
}

void TNewsModule::LoadFeedsFromINI()
{
    CVN_STANDIN("news", "LoadFeedsFromINI");
}

void TNewsModule::InitializeNewsFilterCombo()
{
    CVN_STANDIN("news", "InitializeNewsFilterCombo");
}

bool TNewsModule::FeedManagerHasItems()
{
    CVN_STANDIN("news", "FeedManagerHasItems");
    return false;
}

void TNewsModule::Check4AndPerformNewsUpdatesDue()
{
    CVN_STANDIN("news", "Check4AndPerformNewsUpdatesDue");
}

void TNewsModule::ChangebtnNewsPics(int state)
{
    TImgBtn *button = Controls.btnNews;
    if (!button)
        return;
    const int mode = iControlPanelMode;
    const QString suffix =
        mode == 3 ? QStringLiteral("Full") : (mode == 2 ? QStringLiteral("Medium") : QStringLiteral("Light"));
    const bool normal = state == 1 || Layout->IsPowerToolsPageShowingFunc(QStringLiteral("tsNewsfeeds"), 171);
    if (auto *source = Window.Window().findChild<TImgBtn *>(
            (normal ? QStringLiteral("btnNewsNormal") : QStringLiteral("btnNewsArrived")) + suffix))
        button->TakePicturesFrom(source);
    SetControlHint(button, normal ? sNewsfeedsHint : sNewsArrivedHint);
    button->setTag(normal ? 1 : 100);
    if (!normal && !bWindowUpdateLocked)
        button->repaint();
}

void TNewsModule::ListViewColumnClick(int)
{
    CVN_STANDIN("news", "ListViewColumnClick");
}

void TNewsModule::PruneNewsArchives(int)
{
    CVN_STANDIN("news", "PruneNewsArchives");
}

// --- The commands the keyboard shortcuts run, not built yet.

void TNewsModule::btnInfoCenterClick(QObject *)
{
    CVN_STANDIN("news", "btnInfoCenterClick");
}

void TNewsModule::btnClear1Click(QObject *)
{
    CVN_STANDIN("news", "btnClear1Click");
}
