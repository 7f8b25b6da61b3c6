#include "minibrowsermodule.h"

#include "foundation/standin.h"

TMiniBrowserModule::TMiniBrowserModule(TWindowHost &window, TPrefsSnapshot &prf, TPrefStore &prefStore,
                                       TNavigationPort &navigation, TProtectionPort &protection)
    : Window(window)
    , Prf(prf)
    , PrefStore(prefStore)
    , Navigation(navigation)
    , Protection(protection)
{
}

TEmbeddedWB *TMiniBrowserModule::CreateBrowsePopForNewWindow(int, const QString &, bool, bool)
{
    // No mini browser window is made, so a page's popup opens in a tab.
    CVN_STANDIN("mini browser", "CreateBrowsePopForNewWindow");
    return nullptr;
}
