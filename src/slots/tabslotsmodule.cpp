#include "tabslotsmodule.h"

#include "foundation/tabpanel.h"
#include "mainwindow/browserwindow.h"
#include "mainwindow/cvnform.h"
#include "mainwindow/imgbtn.h"
#include "mainwindow/mastertimer.h"
#include "platform/webbrowser.h"

TTabSlotsModule::TTabSlotsModule(TfrmBrowser &browser)
    : Browser(browser)
{ }

void TTabSlotsModule::FillPerSlotTables()
{
    for (int n = 1; n <= kSlotCount; ++n) {
        sTempThumbFile[n] = QStringLiteral("tempthumb%1.bmp").arg(n);
        sRecentFavIconFile[n] = QStringLiteral("recentfav%1.ico").arg(n);
        sPendingTabURL[n] = Browser.sAboutBlank;
        Browser.MasterTimer->cd.iSlotDisposeTicksLeft[n] = kCountdownIdle;
        sFormerAddress[n].clear();
    }
}

void TTabSlotsModule::InitLayerTabIndexesAndCounts()
{
    Browser.iActiveLayer = 1;
    for (int layer = 1; layer <= 3; ++layer) {
        iActivePageNDX[layer] = 0;
        Browser.iLayerTabCount[layer] = 0;
    }
    sActiveTPName[1] = QStringLiteral("TP1");
    sActiveTPName[2] = QStringLiteral("TP31");
    sActiveTPName[3] = QStringLiteral("TP32");
}

void TTabSlotsModule::SetFirstSlotAsActiveAtStartup()
{
    iActivePanelNum = 1;
    Browser.pGlobalActiveTP = Browser.TP[1];
    Browser.pGlobalActiveTabsWB = EWB[1].data();
    pGlobalActiveDoc = EWB[1].data(); // the control stands for its document
}

TTabPanel *TTabSlotsModule::GetTabPanelFromPanelNumFunc(int slot) const
{
    if (slot < 1 || slot > kSlotCount)
        return nullptr;
    return Browser.TP[slot];
}

TEmbeddedWB *TTabSlotsModule::GetWBFromPanelNumFunc(int slot) const
{
    if (slot < 1 || slot > kSlotCount)
        return nullptr;
    return EWB[slot];
}

void TTabSlotsModule::PreCreateRemainingBrowsersAndWBPanels() { } // seam: built with tabs and browser slots

void TTabSlotsModule::CreateNextWBandNavIt(int, int, const QString &, int) {
} // seam: built with tabs and browser slots

int TTabSlotsModule::GetNextAvailablePanel()
{
    return 0; // seam: built with tabs and browser slots (no slot exists yet, so none is free)
}

void TTabSlotsModule::AdjustPageTabSizeProc(int, int) { } // seam: built with tabs and browser slots

void TTabSlotsModule::NavToURLInCurrentORNextAvailTabifTRUE(bool, const QString &, int, bool, const QString &, bool,
                                                            bool)
{ } // seam: built with tabs and browser slots

void TTabSlotsModule::Closethistab2Click(QObject *) { } // seam: built with tabs and browser slots

void TTabSlotsModule::Restore3DNavigatorFromSavedPosition() { } // seam: built with tabs and browser slots

void TTabSlotsModule::btnTabDirectionAfterCloseClick(QObject *)
{
    TImgBtn *button = Browser.btnTabDirectionAfterClose;
    if (!button)
        return;
    const bool toLeft = button->Tag() != 1;
    button->setTag(toLeft ? 1 : 0);
    const QString mode = Browser.iControlPanelMode == 2 ? QStringLiteral("Medium") : QStringLiteral("Full");
    const QString templateName = QStringLiteral("btnTabDirectionAfterClose") +
        (toLeft ? QStringLiteral("LEFT") : QStringLiteral("RIGHT")) + mode;
    button->TakePicturesFrom(Browser.findChild<TImgBtn *>(templateName));
    if (Browser.bStartingUp)
        return;
    // seam: built with main window frame and preferences (notification "Tab activation on tab close: ...")
    frmCVN->Write1ToPrefs(QStringLiteral("prf"), QStringLiteral("AcTb2Lf"), 1, toLeft, 0, QString());
}
