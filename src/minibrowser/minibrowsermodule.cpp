#include "minibrowsermodule.h"

#include "foundation/standin.h"

TEmbeddedWB *TMiniBrowserModule::CreateBrowsePopForNewWindow(int, const QString &, bool, bool)
{
    // No mini browser window is made, so a page's popup opens in a tab.
    CVN_STANDIN("mini browser", "CreateBrowsePopForNewWindow");
    return nullptr;
}
