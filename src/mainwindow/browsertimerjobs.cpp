#include "browsertimerjobs.h"

#include "browserwindow.h"
#include "cvnform.h"
#include "slots/tabslotsmodule.h"

TBrowserTimerJobs::TBrowserTimerJobs(TfrmBrowser &browser)
    : TMasterTimerJobs(browser)
    , Browser(browser)
{ }

void TBrowserTimerJobs::StartFirstPage()
{
    Browser.StartFirstPage();
}

void TBrowserTimerJobs::BringToFront()
{
    Browser.BringToFront();
}

void TBrowserTimerJobs::RunStartupStage1()
{
    Browser.RunStartupStage1();
}

void TBrowserTimerJobs::RunStartupStage2()
{
    Browser.RunStartupStage2();
}

void TBrowserTimerJobs::UpdateGlobalWindowsSystemMetrics()
{
    Browser.UpdateGlobalWindowsSystemMetrics();
}

bool TBrowserTimerJobs::RunHandOverActions()
{
    return Browser.RunHandOverActions();
}

void TBrowserTimerJobs::CloseHotTab()
{
    Browser.CloseHotTab();
}

void TBrowserTimerJobs::DisposeOfSlotLeftovers(int slot)
{
    if (Browser.TabSlots)
        Browser.TabSlots->DisposeOfSlotLeftovers(slot);
}

void TBrowserTimerJobs::InvokeCorvalHomePageDlgForThisOwnerThisURL(QWidget *owner, const QString &url)
{
    if (frmCVN)
        frmCVN->InvokeCorvalHomePageDlgForThisOwnerThisURL(owner, url);
}

int TBrowserTimerJobs::ControlPanelMode()
{
    return Browser.iControlPanelMode;
}
