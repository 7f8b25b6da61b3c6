#pragma once

#include "foundation/peer.h"
#include "mainwindow/browsercontrols.h"
#include "mainwindow/titlebarlook.h"

#include <QString>

#include <QtGlobal>

class QColor;
class QLabel;
class QObject;
class QPoint;
class TControlHost;
class TDownloadsModule;
class TGradient;
class TImgBtn;
class TMasterTimerPort;
class TPicturesModule;
class TPrefStore;
class TPrefsSnapshot;
class TWindowHost;
struct TBrowserFrameState;
struct TRunState;

// The window's title bar and its look: the controls the form's builder adds for the look, the
// look's own state, the title bar's metrics, and the look's operations (applying it, its
// handlers, the colour setters and buttons, the eyedropper, the animation's gradient, active and
// inactive). The window makes it with what it uses and keeps it as TitleBar; the look's other
// values are the [prf] values the window holds in its Prf snapshot, the animation's in the
// master timer's state.
class TTitleBar
{
public:
    TTitleBar(TWindowHost &window, TControlHost &host, TBrowserControls::TPanelStack &panels,
              TBrowserControls::TTitleStrip &titleStrip, TBrowserControls::TControlPanel &controlPanel,
              TBrowserControls::TStatusBar &statusBar, TBrowserControls::TPrefPages &prefPages,
              TBrowserFrameState &state, TPrefsSnapshot &prf, TPrefStore &prefStore,
              TPeer<TMasterTimerPort> masterTimer, TPeer<TDownloadsModule> downloads, TPeer<TPicturesModule> pictures);
    TTitleBar(const TTitleBar &) = delete;
    TTitleBar &operator=(const TTitleBar &) = delete;

    // --- Controls of the look.
    TGradient *gradTBar = nullptr; // fills the title bar pnlFeuxTop behind its labels and pictures
    TImgBtn *btnPresetTitleWave2 = nullptr; // " User Preset 2 "
    TImgBtn *btnPresetSave1 = nullptr; // " Save " of user preset 1
    TImgBtn *btnPresetSave2 = nullptr;
    TImgBtn *btnDefaultTitleWave2 = nullptr; // " Default Scheme 2 "
    TImgBtn *btnApplyNicknameToTitlebar = nullptr; // " Apply "
    QLabel *lblIntensity = nullptr; // the colour balance as a number
    QLabel *lblIntensityCaption = nullptr;
    // The colour buttons of the appearance preferences: a change button and an eyedropper per
    // title-bar colour, and the gesture trail's colour (the gesture code builds them).
    TImgBtn *btnChangeTBarColor1 = nullptr;
    TImgBtn *btnChangeTBarColor2 = nullptr;
    TImgBtn *btnChangeFontColor = nullptr;
    TImgBtn *btnChangeBorderColor = nullptr;
    TImgBtn *btnEyedrop1 = nullptr;
    TImgBtn *btnEyedrop2 = nullptr;
    TImgBtn *btnEyedropFontColor = nullptr;
    TImgBtn *btnEyedropBorderColor = nullptr;
    TImgBtn *btnChangeGestColor = nullptr;
    TImgBtn *btnEyedropGestureColor = nullptr;
    TImgBtn *btnDefaultGestColor = nullptr;

    // --- State of the look.
    int iBorderLightColor = 14306344; // the active border colours ([prf] TWvBdClrLt, TWvBdClrDk)
    int iBorderDarkColor = 12999712;
    int iGestureTrailColor = 14386765; // [prf] GGstClri, and its text form GGstClr
    QString sGestureTrailColorName = QStringLiteral("$00DB864D");
    // One-shot: the next run of the style handler does not write the style (set when the
    // active look is put back on activation, which changes nothing the user chose).
    bool bNoWaveTypeSaveOnce = false;
    bool bActiveTitleLookApplied = false; // the title bar shows the user's look, not the inactive one
    bool bEyedropperForSFX = false; // the special-effects editor owns the running eyedropper

    // --- Metrics of the title bar and the border.
    int iSideBorderCX2 = 4; // a second copy of the side border
    int iTopBorderMetric = 0;
    int iCaptionHeightMetric = 0;
    int iFeuxTopHeight = 0; // height of the title-bar panel, 0 while it is hidden
    int iTitleMargin = 0; // room kept free at each end of the title label
    qint64 dwSysBtnDownTick = 0; // when a title-bar picture was pressed (monotonic ms)

    // --- Building and connecting (called by the form's builder and the button connections).
    void BuildTitleBarLook(); // the look's own controls
    void ConnectTitleBarLookHandlers();
    // The look's values from the Prf snapshot into the controls, and the animation controls
    // enabled for the animation speed.
    void ShowTitleBarLookInControls();
    void EnableAnimationControls();
    // Applies the whole look to the title bar (nothing but clearing the one-shot no-save flag
    // while the window closes or a close picture is pressed).
    void ApplyTitleBarLook();
    // Writes the twelve look keys of [prf] in one rewrite of uprf.ini.
    void SaveTitleBarLookToPrefs();
    // A colour from a colour dialog or the eyedropper: state, samples and file.
    void SetTitleBarColor1(int color);
    void SetTitleBarColor2(int color);
    void SetTitleBarFontColor(int color);
    void SetWindowBorderColor(int color);
    void SetGestureTrailColor(int color);
    // The colour buttons: a colour dialog, the eyedropper's start, or the default trail colour.
    void btnDefaultGestColorClick(QObject *sender);
    // The eyedropper: the master timer samples while it runs; the click that ends it finishes.
    void SampleEyedropperColorAtCursor();
    void FinishEyedropperPick();
    // The pixel of one of this program's windows at a screen point; FALSE outside them.
    bool SampleOwnWindowPixel(const QPoint &globalPos, QColor &color);
    // The look's handlers.
    void cmbWaveTypeChange(QObject *sender);
    void trackRotationorColorBalanceChange(QObject *sender);
    void rbAnimNOClick(QObject *sender);
    void btnPresetTitleWave1Click(QObject *sender);
    void editUsernameOrNicknameChange(QObject *sender);
    void editUsernameOrNicknameKeyUp(QObject *sender, int key);
    void btnApplyNicknameToTitlebarClick(QObject *sender);
    // The master timer's animation of the gradient.
    int TitleGradientRotation();
    void SetTitleGradientRotation(int angle);
    bool TitleGradientReverse();
    void SetTitleGradientReverse(bool reverse);
    // The animation's state follows the look's check boxes and radio buttons.
    void TitleAnimationFollowsControls();
    // The title bar painted with the user's look (TRUE) or, when appropriate, inactive (FALSE).
    void MakeTitleBarActiveIfTrue(bool active);
    // A visible, not minimised mini browser or download manager window of this program lies in
    // front of the main window; `pointInside` tells whether `screenPt` lies in the front one.
    bool BrowsePopOrDownloadWindowIsOnTopFunc(const QPoint &screenPt, bool downloadOnly, bool &pointInside);
    // The current look, as the window holds it.
    TTitleBarLook CurrentTitleBarLook() const;

private:
    TWindowHost &Window;
    TControlHost &Host;
    TRunState &Run;
    TBrowserControls::TPanelStack &Panels;
    TBrowserControls::TTitleStrip &TitleStrip;
    TBrowserControls::TControlPanel &ControlPanel;
    TBrowserControls::TStatusBar &StatusBar;
    TBrowserControls::TPrefPages &PrefPages;
    TBrowserFrameState &State;
    TPrefsSnapshot &Prf;
    TPrefStore &PrefStore;
    TPeer<TMasterTimerPort> MasterTimer;
    TPeer<TDownloadsModule> Downloads;
    TPeer<TPicturesModule> Pictures;
};
