#include "minibrowsermodule.h"

TMiniBrowserModule::TMiniBrowserModule(TfrmBrowser &browser)
    : Browser(browser)
{ }
