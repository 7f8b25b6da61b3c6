#include "minibrowsermodule.h"

TMiniBrowserModule::TMiniBrowserModule(TfrmBrowser &browser)
    : Browser(browser)
{ }

TEmbeddedWB *TMiniBrowserModule::CreateBrowsePopForNewWindow(int, const QString &, bool, bool)
{
    // seam: built with the mini browser window (TfrmBrowsePop): no window is made, so a page's
    // popup opens in a tab.
    return nullptr;
}
