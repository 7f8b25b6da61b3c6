// The main window's host operations that belong to navigation.
#include "mainwindow/browserwindow.h"
#include "navigationmodule.h"
#include "platform/webbrowser.h"

void TfrmBrowser::Go(QWidget *wb, const QString &url, const QString &flags, const QString &frameName,
                     const QString &headers)
{
    // Navigation may still be null, and the call then does nothing. qobject_cast turns a widget of
    // another type into null, which the module's Go answers with false; that result is dropped
    // here.
    if (Navigation)
        Navigation->Go(qobject_cast<TEmbeddedWB *>(wb), url, flags, frameName, QString(), headers);
}

bool TfrmBrowser::ParseTimerRunning()
{
    return Navigation && Navigation->ParseTimerRunning();
}

void TfrmBrowser::GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled()
{
    if (Navigation)
        Navigation->GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled();
}
