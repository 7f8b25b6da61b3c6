#pragma once

#include "mastertimerjobs.h"

class TfrmBrowser;

// The work the master timer hands to the main window: the deferred start-up (first page, bring
// to front, the two start-up stages), the metrics, the hand-over actions and the pending tab
// close, and the home-page dialog. Everything else keeps the scheduler's own defaults until its
// owner routes it.
class TBrowserTimerJobs : public TMasterTimerJobs
{
public:
    explicit TBrowserTimerJobs(TfrmBrowser &browser);
    TfrmBrowser &Browser;

    void StartFirstPage() override;
    void BringToFront() override;
    void RunStartupStage1() override;
    void RunStartupStage2() override;
    void UpdateGlobalWindowsSystemMetrics() override;
    bool RunHandOverActions() override;
    void CloseHotTab() override;
    void DisposeOfSlotLeftovers(int slot) override;
    void InvokeCorvalHomePageDlgForThisOwnerThisURL(QWidget *owner, const QString &url) override;
    int ControlPanelMode() override;
};
