#pragma once

#include "foundation/peer.h"
#include "mainwindow/browsercontrols.h"

#include <QPointer>
#include <QWidget>
#include <QtGlobal>

class QObject;
struct TBrowserFrameState;
class TControlHost;
class TMasterTimerPort;
class TNavigationModule;
class TPrefsSnapshot;
class TWindowHost;

// The window's own buttons: Home, and the title bar's pictures (minimise, maximise/restore,
// close, relaunch) with the maximise/restore toggle the title bar's double click also uses
// (browserbuttons.cpp). The window makes it with what the buttons work through and keeps it as
// Buttons; the window connects every button to its handler.
class TWindowButtons
{
public:
    // `dwSysBtnDownTick` is the title bar's stamp of the last press on one of its pictures;
    // `frmMultiLoadOverLay` the multi-load overlay, which the minimise picture hides.
    TWindowButtons(TWindowHost &window, TControlHost &host, TBrowserControls &controls, TBrowserFrameState &state,
                   TPrefsSnapshot &prf, qint64 &dwSysBtnDownTick, QPointer<QWidget> &frmMultiLoadOverLay,
                   TPeer<TMasterTimerPort> masterTimer, TPeer<TNavigationModule> navigation);
    TWindowButtons(const TWindowButtons &) = delete;
    TWindowButtons &operator=(const TWindowButtons &) = delete;

    // The home button: the home page in the active tab.
    void btnHomeClick(QObject *sender);
    // The title bar's pictures: pressed while held; released inside (within 2 s) they act.
    void SysImageButtonsMouseDown(QObject *sender, Qt::MouseButton button);
    void SysImageButtonsMouseUp(QObject *sender, Qt::MouseButton button, bool inside);
    // Maximises a normal window and restores a maximised one, its title bar's labels hidden
    // while the window changes.
    void MaximizeRestoreToggle();

private:
    TWindowHost &Window;
    TControlHost &Host;
    TBrowserControls &Controls;
    TBrowserFrameState &State;
    TPrefsSnapshot &Prf;
    qint64 &dwSysBtnDownTick;
    QPointer<QWidget> &frmMultiLoadOverLay;
    TPeer<TMasterTimerPort> MasterTimer;
    TPeer<TNavigationModule> Navigation;
};
