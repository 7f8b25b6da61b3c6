#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <QtGlobal>

// The state of the floating utility panels, the application's hints and the floating forms
// (utilitypanels.cpp, floatingforms.cpp). The window makes it with itself and keeps it as
// FloatingPanels.
class TFloatingPanels
{
public:
    QPointer<QWidget> frmMultiLoadOverLay; // the multi-load overlay while it exists
    // The search-engine chooser: null until the address bar makes it; the hide routine skips a
    // panel that does not exist.
    QPointer<QWidget> pnlSearchSelect;
    QString sPendingWPLinkHint; // a link hint the word processor left for the next hint event
    QString sLastAppHint; // the hint of the control under the mouse, as last handed on
    qint64 dwLastPanelMoveTick = 0; // monotonic ms of the last control-panel mouse move acted on
    qint64 dwLastUserInputTick = 0; // monotonic ms of the last mouse move over the controls
    bool bPriorityRestorePending = false; // the plug-in hover's raised priority is to go back
    bool bAntifreezeTestMode = false; // the message hook sends CorvalSweepwarden no heartbeat
    bool bMultiLoadCancelled = false; // the overlay's cancel: the message hook stops the batch
    bool bMultiOverlayMoved = false; // the user dragged the overlay: it keeps its place
};
