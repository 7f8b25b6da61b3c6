#pragma once

#include <QPointer>

class QWidget;
class TfrmBrowser;

// The mini browser windows: small popup browser windows with their own handlers that take
// commands from the main window. The number of open mini browser windows (iBrowsePopCount) and
// the mark of a menu raised in one (iMenuFromBrowsePop) are kept with the master timer's state.
class TMiniBrowserModule
{
public:
    explicit TMiniBrowserModule(TfrmBrowser &browser);
    TfrmBrowser &Browser;

    int iBrowsePopTrustLevel = 1; // the level of the mini browser window that raised the menu
    int iActivePopTrustLevel = 1; // the level of the mini browser window active last
    QPointer<QWidget> pGlobalPopWB; // the browser control of the mini browser window active last
};
