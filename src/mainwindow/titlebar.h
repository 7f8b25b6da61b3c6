#pragma once

#include <QString>

#include <QtGlobal>

class QLabel;
class TGradient;
class TImgBtn;

// The window's title bar and its look: the controls the form's builder adds for the look, the
// look's own state, and the title bar's metrics. The window makes it with itself and keeps it
// as TitleBar; the look's other values are the [prf] values the window holds in its Prf
// snapshot, the animation's in the master timer's state.
class TTitleBar
{
public:
    // --- Controls of the look.
    TGradient *gradTBar = nullptr; // fills the title bar pnlFeuxTop behind its labels and pictures
    TImgBtn *btnPresetTitleWave2 = nullptr; // " User Preset 2 "
    TImgBtn *btnPresetSave1 = nullptr; // " Save " of user preset 1
    TImgBtn *btnPresetSave2 = nullptr;
    TImgBtn *btnDefaultTitleWave2 = nullptr; // " Default Scheme 2 "
    TImgBtn *btnApplyNicknameToTitlebar = nullptr; // " Apply "
    QLabel *lblIntensity = nullptr; // the colour balance as a number
    QLabel *lblIntensityCaption = nullptr;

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
};
