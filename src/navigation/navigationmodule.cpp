#include "navigationmodule.h"

#include "mainwindow/browserwindow.h"

TNavigationModule::TNavigationModule(TfrmBrowser &browser)
    : Browser(browser)
{ }

void TNavigationModule::ClearPerSlotNavigationState()
{
    for (int n = 0; n <= kSlotCount; ++n) {
        sTabURL[n].clear();
        sTabTitle[n].clear();
        bCommandStateMark[n] = false;
        bBeforeNavMark[n] = false;
        bBeforeNavUserMark[n] = false;
    }
}

void TNavigationModule::ClearBeforeNavMarks(int slot)
{
    if (slot < 1 || slot > kSlotCount)
        return;
    bBeforeNavMark[slot] = false;
    bBeforeNavUserMark[slot] = false;
}

void TNavigationModule::UpdateVedaVuzoButtonHintAndMenuCaption() {
} // seam: built with navigation, page events and page commands
