#include "newsmodule.h"

#include "foundation/standin.h"
#include "mainwindow/browserwindow.h"
#include "mainwindow/imgbtn.h"

#include <QLabel>
#include <QLineEdit>

TNewsModule::TNewsModule(TfrmBrowser &browser)
    : Browser(browser)
{ }

void TNewsModule::ShowClockModeControls()
{
    Browser.editTimeFormat->show();
    Browser.editMinsFromNow->hide();
    Browser.spinMinsFromNow->hide();
    Browser.lblMinsFromNow1->hide();
    Browser.lblMinsFromNow2->hide();
}

void TNewsModule::ShowCountdownModeControls()
{
    Browser.editTimeFormat->hide();
    Browser.editMinsFromNow->show();
    Browser.spinMinsFromNow->show();
    Browser.lblMinsFromNow1->show();
    Browser.lblMinsFromNow2->show();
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
