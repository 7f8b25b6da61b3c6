// The title bar's look in the main window: the gradient gradTBar that fills the title bar, the
// look's controls on the first preference page (style, roll, colour balance, animation, the
// presets and the nickname), the colour setters and the eyedropper, and the title bar painted
// active or inactive.
#include "browserwindow.h"

#include "cvnform.h"
#include "downloads/downloadsmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/gradient.h"
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "foundation/windowhelpers.h"
#include "foundation/windowsearch.h"
#include "foundation/windowupdatelock.h"
#include "foundation/imgbtn.h"
#include "mastertimer.h"
#include "pictures/picturesmodule.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QSlider>

#include <functional>

namespace {

// Runs a handler when a key is let go in a control.
class TKeyUpRelay : public QObject
{
public:
    TKeyUpRelay(QObject *control, std::function<void(int)> handler)
        : QObject(control)
        , m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease && watched == parent())
            m_handler(static_cast<QKeyEvent *>(event)->key());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> m_handler;
};

void setTextColor(QWidget *control, QPalette::ColorRole role, const QColor &color)
{
    if (!control)
        return;
    QPalette palette = control->palette();
    palette.setColor(role, color);
    control->setPalette(palette);
}

void paintShape(TShape *shape, const QColor &color, bool pen)
{
    if (!shape)
        return;
    shape->setBrushColor(color);
    if (pen)
        shape->setPenColor(color);
}

// The eyedropper's buttons in the order in which a disabled one claims the pick.
enum TDropper { DropColor1, DropColor2, DropBorder, DropFont, DropGesture, DropNone };
constexpr const char *kDropperButtons[] = { "btnEyedrop1", "btnEyedrop2", "btnEyedropBorderColor",
                                            "btnEyedropFontColor", "btnEyedropGestureColor" };

bool isOwnWindowOfClass(const QWidget *w, const char *className)
{
    return w->inherits(className) || w->objectName() == QLatin1String(className);
}

} // namespace

// --- Building and connecting.

void TfrmBrowser::BuildTitleBarLook()
{
    // The gradient fills the title bar behind its labels and pictures and lets the mouse through
    // to the title bar.
    TitleBar->gradTBar = new TGradient(Panels.pnlFeuxTop);
    TitleBar->gradTBar->setObjectName(QStringLiteral("gradTBar"));
    TitleBar->gradTBar->setFillsParent(true);

    QWidget *g = Panels.tsGeneralPrefs;
    auto button = [g](const char *name, const QString &caption, int x, int y, int w) {
        auto *b = new TImgBtn(g);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        b->setGeometry(x, y, w, 20);
        return b;
    };
    const int px = PrefPages.btnPresetTitleWave1->x();
    const int py = PrefPages.btnPresetTitleWave1->y();
    TitleBar->btnPresetSave1 = button("btnPresetSave1", QStringLiteral(" Save "), px + 104, py, 50);
    TitleBar->btnPresetTitleWave2 = button("btnPresetTitleWave2", QStringLiteral(" User Preset 2 "), px, py + 24, 100);
    TitleBar->btnPresetSave2 = button("btnPresetSave2", QStringLiteral(" Save "), px + 104, py + 24, 50);
    TitleBar->btnDefaultTitleWave2 = button("btnDefaultTitleWave2", QStringLiteral(" Default Scheme 2 "), px,
                                  PrefPages.btnDefaultTitleWave1->y() + 24, 154);
    TitleBar->btnApplyNicknameToTitlebar = button("btnApplyNicknameToTitlebar", QStringLiteral(" Apply "),
                                        PrefPages.lblNickName2->geometry().right() + 6, PrefPages.editUsernameOrNickname->y(), 50);

    TitleBar->lblIntensityCaption = new QLabel(QStringLiteral("Colour balance:"), g);
    TitleBar->lblIntensityCaption->setObjectName(QStringLiteral("lblIntensityCaption"));
    TitleBar->lblIntensityCaption->setGeometry(8, PrefPages.trackIntensity->y(), 60, 18);
    TitleBar->lblIntensity = new QLabel(g);
    TitleBar->lblIntensity->setObjectName(QStringLiteral("lblIntensity"));
    TitleBar->lblIntensity->setGeometry(PrefPages.lblRotation->x(), PrefPages.trackIntensity->y(), PrefPages.lblRotation->width(), 18);
}

void TfrmBrowser::ConnectTitleBarLookHandlers()
{
    connect(PrefPages.cmbWaveType, &QComboBox::currentIndexChanged, this, [this] { cmbWaveTypeChange(PrefPages.cmbWaveType); });
    for (QSlider *bar : { PrefPages.trackRotation, PrefPages.trackIntensity })
        connect(bar, &QSlider::valueChanged, this, [this, bar] { trackRotationorColorBalanceChange(bar); });
    for (QRadioButton *radio : { PrefPages.rbAnimNO, PrefPages.rbAnimSlow, PrefPages.rbAnimMedium, PrefPages.rbAnimFast })
        connect(radio, &QAbstractButton::toggled, this, [this, radio] { rbAnimNOClick(radio); });
    for (TImgBtn *b : { PrefPages.btnPresetTitleWave1, TitleBar->btnPresetTitleWave2, TitleBar->btnPresetSave1, TitleBar->btnPresetSave2, PrefPages.btnDefaultTitleWave1,
                        TitleBar->btnDefaultTitleWave2 })
        connect(b, &TImgBtn::clicked, this, [this, b] { btnPresetTitleWave1Click(b); });
    connect(PrefPages.editUsernameOrNickname, &QLineEdit::textChanged, this,
            [this] { editUsernameOrNicknameChange(PrefPages.editUsernameOrNickname); });
    new TKeyUpRelay(PrefPages.editUsernameOrNickname,
                    [this](int key) { editUsernameOrNicknameKeyUp(PrefPages.editUsernameOrNickname, key); });
    connect(TitleBar->btnApplyNicknameToTitlebar, &TImgBtn::clicked, this,
            [this] { btnApplyNicknameToTitlebarClick(TitleBar->btnApplyNicknameToTitlebar); });
}

// --- The look applied and stored.

TTitleBarLook TfrmBrowser::CurrentTitleBarLook() const
{
    TTitleBarLook look = TTitleBarLook::FromPrefs(Prf);
    look.iBorderLightColor = TitleBar->iBorderLightColor;
    look.iBorderDarkColor = TitleBar->iBorderDarkColor;
    return look;
}

void TfrmBrowser::ApplyTitleBarLook()
{
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown) {
        TitleBar->bNoWaveTypeSaveOnce = false;
        return;
    }
    try {
        const TTitleBarLook look = CurrentTitleBarLook();
        const QColor font = colorFromPlatformInt(look.iFontColor);
        setTextColor(TitleStrip.lblUsernameNickOtherTitlebar, QPalette::WindowText, font);
        if (TitleStrip.lblTitleBarCaption)
            TitleStrip.lblTitleBarCaption->setFontColor(font);
        cmbWaveTypeChange(PrefPages.cmbWaveType);
        TitleBar->gradTBar->setColorBegin(colorFromPlatformInt(look.iColor1));
        TitleBar->gradTBar->setColorEnd(colorFromPlatformInt(look.iColor2));
        TitleBar->gradTBar->setRotation(look.iRotation);
        TitleBar->gradTBar->setShift(look.iColorBalance);
        PrefPages.lblRotation->setText(QString::number(look.iRotation));
        TitleBar->lblIntensity->setText(QString::number(look.iColorBalance));
        if (TitleBar->gradTBar->Reverse() != look.bReverseColors)
            TitleBar->gradTBar->setReverse(look.bReverseColors);
        for (TImgBtn *b : { ControlPanel.btnReturntoBrowserMode, ControlPanel.btnQ, ControlPanel.btnM, ControlPanel.btnW, ControlPanel.btnP, ControlPanel.btnN, ControlPanel.btnI, ControlPanel.btnU })
            setTextColor(b, QPalette::ButtonText, font);
        TitleAnimationFollowsControls();
        DoNCBorderRedrawNow();
    } catch (const std::exception &) {
        // what was applied stays
    }
}

void TfrmBrowser::SaveTitleBarLookToPrefs()
{
    const TTitleBarLook look = CurrentTitleBarLook();
    ChangeIniFileLocked(PrefStore.FileName(), [&look](TMemIniFile &ini) {
        look.WritePrefs(ini);
        return true;
    });
}

void TfrmBrowser::TitleAnimationFollowsControls()
{
    TMasterTimerState &state = MasterTimer->state;
    state.iTitleAnimSpeed = PrefPages.rbAnimSlow->isChecked() ? 1 : PrefPages.rbAnimMedium->isChecked() ? 2 : PrefPages.rbAnimFast->isChecked() ? 3 : 0;
    state.bTitleGradientReverse = PrefPages.cbxReverseGradient->isChecked();
    state.bTitleAnimUpward = PrefPages.cbxReverseAnimDirection->isChecked();
    state.bTitleAnimOnlyWhileBusy = PrefPages.cbxOnlyAnimateWhilePageIsLoading->isChecked();
}

// --- The look's handlers.

void TfrmBrowser::cmbWaveTypeChange(QObject *)
{
    const int index = PrefPages.cmbWaveType->currentIndex();
    // The one-shot flag holds for this run only, whether or not the program is starting up, so
    // that it never swallows a later change the user makes.
    const bool noSave = TitleBar->bNoWaveTypeSaveOnce;
    TitleBar->bNoWaveTypeSaveOnce = false;
    if (index < 0)
        return;
    try {
        TitleBar->gradTBar->setGradientStyle(index > 22 ? 15 : index + 1);
        Prf.set(QStringLiteral("TBWvTypdx"), index);
        if (!bStartingUp && !noSave)
            PrefStore.Write(prf::TBWvTypdx, index);
    } catch (const std::exception &) {
    }
}

void TfrmBrowser::trackRotationorColorBalanceChange(QObject *sender)
{
    const bool roll = sender == PrefPages.trackRotation;
    QSlider *bar = roll ? PrefPages.trackRotation : PrefPages.trackIntensity;
    const int value = bar->value();
    const TPrefKey<int> &key = roll ? prf::TBRottAmut : prf::TBClorBlnc;
    Prf.set(QLatin1String(key.key), value);
    if (roll) {
        TitleBar->gradTBar->setRotation(value);
        PrefPages.lblRotation->setText(QString::number(value));
    } else {
        TitleBar->gradTBar->setShift(value);
        TitleBar->lblIntensity->setText(QString::number(value));
    }
    if (!bStartingUp)
        PrefStore.Write(key, value);
}

void TfrmBrowser::rbAnimNOClick(QObject *sender)
{
    auto *radio = qobject_cast<QRadioButton *>(sender);
    // Only the button that became ticked speaks.
    if (!radio || !radio->isChecked())
        return;
    const int speed = radio == PrefPages.rbAnimSlow ? 1 : radio == PrefPages.rbAnimMedium ? 2 : radio == PrefPages.rbAnimFast ? 3 : 0;
    MasterTimer->state.iTitleAnimSpeed = speed;
    Prf.set(QStringLiteral("TBAnNoYSpe"), speed);
    EnableAnimationControls();
    TitleAnimationFollowsControls();
    if (!bStartingUp)
        PrefStore.Write(prf::TBAnNoYSpe, speed);
}

void TfrmBrowser::btnPresetTitleWave1Click(QObject *sender)
{
    // Takes a whole look: stores it, writes it, shows it in the controls without their handlers
    // writing, and applies it to the title bar.
    auto take = [this](const TTitleBarLook &look) {
        look.StoreIn(Prf);
        TitleBar->iBorderLightColor = look.iBorderLightColor;
        TitleBar->iBorderDarkColor = look.iBorderDarkColor;
        SaveTitleBarLookToPrefs();
        const bool wasStarting = bStartingUp;
        bStartingUp = true;
        try {
            ShowTitleBarLookInControls();
        } catch (const std::exception &) {
        }
        if (!wasStarting)
            bStartingUp = false;
        ApplyTitleBarLook();
    };
    try {
        if (sender == PrefPages.btnDefaultTitleWave1 || sender == TitleBar->btnDefaultTitleWave2) {
            take(TTitleBarLook::DefaultScheme(sender == PrefPages.btnDefaultTitleWave1 ? 1 : 2));
            return;
        }
        const QString prefsFile = PrefStore.FileName();
        if (sender == PrefPages.btnPresetTitleWave1 || sender == TitleBar->btnPresetTitleWave2) {
            const int number = sender == PrefPages.btnPresetTitleWave1 ? 1 : 2;
            const TMemIniFile ini(prefsFile);
            if (ini.SectionExists(TTitleBarLook::PresetSection(number))) {
                take(TTitleBarLook::ReadPreset(ini, number));
            } else if (!bStartingUp) {
                MessageDlgCorval(QStringLiteral("Preset Not Found"),
                                 QStringLiteral("\r\rTitle Wave User Preset %1 not found.").arg(number),
                                 kGlyphInformation, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
            }
            return;
        }
        if (sender == TitleBar->btnPresetSave1 || sender == TitleBar->btnPresetSave2) {
            const int number = sender == TitleBar->btnPresetSave1 ? 1 : 2;
            const int answer =
                MessageDlgCorval(QStringLiteral("Confirm Overwrite"),
                                 QStringLiteral("\r\r     Overwrite Title Wave User Preset %1?").arg(number),
                                 kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
            if (answer == kResultNo)
                return;
            const TTitleBarLook look = CurrentTitleBarLook();
            ChangeIniFileLocked(prefsFile, [&look, number](TMemIniFile &ini) {
                look.WritePreset(ini, number);
                return true;
            });
            MessageDlgCorval(QStringLiteral("Preset Saved"),
                             QStringLiteral("\r\r   Current Title Wave settings saved as User Preset %1").arg(number),
                             kGlyphInformation, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
        }
    } catch (const std::exception &) {
    }
}

void TfrmBrowser::editUsernameOrNicknameChange(QObject *)
{
    PrefPages.lblNickName2->setText(PrefPages.editUsernameOrNickname->text());
}

void TfrmBrowser::editUsernameOrNicknameKeyUp(QObject *, int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        btnApplyNicknameToTitlebarClick(TitleBar->btnApplyNicknameToTitlebar);
}

void TfrmBrowser::btnApplyNicknameToTitlebarClick(QObject *)
{
    try {
        const QString nick = PrefPages.editUsernameOrNickname->text();
        Prf.set(QStringLiteral("Unamniktistr"), nick);
        PrefStore.Write(prf::Unamniktistr, nick);
        if (PrefPages.cbShowUsernameOrNickOnTitlebar->isChecked()) {
            Prf.set(QStringLiteral("Unamnicktitl"), true);
            TitleStrip.lblUsernameNickOtherTitlebar->setText(nick.trimmed().isEmpty() ? QStringLiteral("Corvalon") : nick);
        } else {
            TitleStrip.lblUsernameNickOtherTitlebar->setText(QStringLiteral("Corvalon"));
        }
        TitleStrip.lblUsernameNickOtherTitlebar->show();
        // The page title: centred on the Home button, clear of both ends of the title bar.
        if (TitleStrip.lblTitleBarCaption && ControlPanel.btnHome) {
            const int homeCentre = ControlPanel.btnHome->mapTo(Panels.pnlClient, ControlPanel.btnHome->rect().center()).x() - Panels.pnlFeuxTop->x();
            const TTitleCaptionPlace place = TitleCaptionPlace(Panels.pnlFeuxTop->width(), homeCentre);
            TitleStrip.lblTitleBarCaption->setGeometry(place.left, TitleStrip.lblTitleBarCaption->y(), qMax(0, place.width),
                                            TitleStrip.lblTitleBarCaption->height());
            TitleStrip.lblTitleBarCaption->setVisible(place.width >= 20 && PrefPages.cbShowPageTitleOnTitleBar->isChecked());
        }
        PrefStore.Write(prf::Unamnicktitl, Prf.boolValue(QStringLiteral("Unamnicktitl")));
    } catch (const std::exception &) {
    }
}

// --- Colours from a colour dialog or the eyedropper.

void TfrmBrowser::SetTitleBarColor1(int color)
{
    Prf.set(QStringLiteral("Tbar1Clri"), color);
    paintShape(PrefPages.shapeTBarGrad1, colorFromPlatformInt(color), false);
    setTextColor(PrefPages.editUsernameOrNickname, QPalette::Base, colorFromPlatformInt(color));
    PrefStore.Write(prf::Tbar1Clri, color);
}

void TfrmBrowser::SetTitleBarColor2(int color)
{
    Prf.set(QStringLiteral("Tbar2Clri"), color);
    paintShape(PrefPages.shapeTBarGrad2, colorFromPlatformInt(color), false);
    paintShape(PrefPages.shapeUsername2, colorFromPlatformInt(color), false);
    PrefStore.Write(prf::Tbar2Clri, color);
}

void TfrmBrowser::SetTitleBarFontColor(int color)
{
    Prf.set(QStringLiteral("TbarFtClo"), color);
    setTextColor(PrefPages.editUsernameOrNickname, QPalette::Text, colorFromPlatformInt(color));
    setTextColor(PrefPages.lblNickName2, QPalette::WindowText, colorFromPlatformInt(color));
    PrefStore.Write(prf::TbarFtClo, color);
}

void TfrmBrowser::SetWindowBorderColor(int color)
{
    TitleBar->iBorderLightColor = color;
    Prf.set(QStringLiteral("TWvBdClrLt"), color);
    paintShape(PrefPages.shapeBorderColorLt1, colorFromPlatformInt(color), true);
    paintShape(PrefPages.shapeBorderColorLt2, colorFromPlatformInt(color), true);
    TitleBar->iBorderDarkColor = BorderShadowColor(color);
    Prf.set(QStringLiteral("TWvBdClrDk"), TitleBar->iBorderDarkColor);
    paintShape(PrefPages.shapeBorderColorDk, colorFromPlatformInt(TitleBar->iBorderDarkColor), true);
    DoNCBorderRedrawNow();
    PrefStore.Write(prf::TWvBdClrLt, color);
    PrefStore.Write(prf::TWvBdClrDk, TitleBar->iBorderDarkColor);
}

void TfrmBrowser::SetGestureTrailColor(int color)
{
    TitleBar->iGestureTrailColor = color;
    paintShape(StatusBar.shpGestColor, colorFromPlatformInt(color), false);
    TitleBar->sGestureTrailColorName = ColorTextOf(color);
    Prf.set(QStringLiteral("GGstClri"), color);
    Prf.set(QStringLiteral("GGstClr"), TitleBar->sGestureTrailColorName);
    PrefStore.Write(prf::GGstClri, color);
    PrefStore.Write(prf::GGstClr, TitleBar->sGestureTrailColorName);
}

// --- The eyedropper.

bool TfrmBrowser::SampleOwnWindowPixel(const QPoint &globalPos, QColor &color)
{
    // Only this program's own windows can be read: the desktop's other windows are not ours to
    // grab. The window under the point is rendered for that one pixel.
    QWidget *window = QApplication::topLevelAt(globalPos);
    if (!window && frameGeometry().contains(globalPos))
        window = this;
    if (!window || !window->isVisible())
        return false;
    const QPoint local = window->mapFromGlobal(globalPos);
    if (!window->rect().contains(local))
        return false;
    const QPixmap pixel = window->grab(QRect(local, QSize(1, 1)));
    if (pixel.isNull())
        return false;
    State.bmpEyedropperPixel = pixel;
    color = pixel.toImage().pixelColor(0, 0);
    return true;
}

void TfrmBrowser::SampleEyedropperColorAtCursor()
{
    try {
        QColor color;
        if (!SampleOwnWindowPixel(CursorPos(), color))
            return;
        if (TitleBar->bEyedropperForSFX) {
            Pictures->ShowSpecialFXDropperSample(color);
            return;
        }
        int dropper = DropNone;
        for (int i = 0; i < DropNone && dropper == DropNone; ++i) {
            auto *b = findChild<QWidget *>(QLatin1String(kDropperButtons[i]));
            if (b && !b->isEnabled())
                dropper = i;
        }
        switch (dropper) {
        case DropColor1:
            paintShape(PrefPages.shapeTBarGrad1, color, false);
            break;
        case DropColor2:
            paintShape(PrefPages.shapeTBarGrad2, color, false);
            break;
        case DropBorder:
            paintShape(PrefPages.shapeBorderColorLt1, color, true);
            paintShape(PrefPages.shapeBorderColorLt2, color, true);
            paintShape(PrefPages.shapeBorderColorDk, colorFromPlatformInt(BorderShadowColor(platformIntFromColor(color))), true);
            break;
        case DropFont:
            setTextColor(PrefPages.editUsernameOrNickname, QPalette::Text, color);
            setTextColor(PrefPages.lblNickName2, QPalette::WindowText, color);
            break;
        case DropGesture:
            paintShape(StatusBar.shpGestColor, color, false);
            break;
        default:
            break;
        }
    } catch (const std::exception &) {
    }
}

void TfrmBrowser::FinishEyedropperPick()
{
    auto releasePick = [] {
        if (QWidget *grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    try {
        QColor color;
        if (!State.bmpEyedropperPixel.isNull())
            color = State.bmpEyedropperPixel.toImage().pixelColor(0, 0);
        if (TitleBar->bEyedropperForSFX) {
            TitleBar->bEyedropperForSFX = false;
            releasePick();
            if (color.isValid())
                Pictures->UpdateColorFromDropperAndEnableButton(color);
            return;
        }
        for (int i = 0; i < DropNone; ++i) {
            auto *b = findChild<QWidget *>(QLatin1String(kDropperButtons[i]));
            if (!b || b->isEnabled())
                continue;
            if (color.isValid()) {
                const int value = platformIntFromColor(color);
                switch (i) {
                case DropColor1: SetTitleBarColor1(value); break;
                case DropColor2: SetTitleBarColor2(value); break;
                case DropBorder: SetWindowBorderColor(value); break;
                case DropFont: SetTitleBarFontColor(value); break;
                default: SetGestureTrailColor(value); break;
                }
            }
            b->setEnabled(true);
            releasePick();
            break;
        }
        raise();
        activateWindow();
        ApplyTitleBarLook();
    } catch (const std::exception &) {
    }
}

// --- The master timer's animation.

int TfrmBrowser::TitleGradientRotation()
{
    return TitleBar->gradTBar ? TitleBar->gradTBar->Rotation() : 0;
}

void TfrmBrowser::SetTitleGradientRotation(int angle)
{
    if (TitleBar->gradTBar)
        TitleBar->gradTBar->setRotation(angle);
}

bool TfrmBrowser::TitleGradientReverse()
{
    return TitleBar->gradTBar && TitleBar->gradTBar->Reverse();
}

void TfrmBrowser::SetTitleGradientReverse(bool reverse)
{
    if (TitleBar->gradTBar)
        TitleBar->gradTBar->setReverse(reverse);
}

// --- Active and inactive.

void TfrmBrowser::MakeTitleBarActiveIfTrue(bool active)
{
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    try {
        if (active) {
            // Putting the user's look back changes nothing the user chose: nothing is written.
            TitleBar->bActiveTitleLookApplied = true;
            TitleBar->bNoWaveTypeSaveOnce = true;
            ApplyTitleBarLook();
        } else {
            const bool helperWindowOpen = MasterTimer->state.iBrowsePopCount > 0 ||
                (Downloads->DownloadForm && Downloads->DownloadForm->isVisible());
            bool inside = false;
            if (helperWindowOpen && BrowsePopOrDownloadWindowIsOnTopFunc(QPoint(200, 200), false, inside))
                bTitleBarActive = false;
            if (!bTitleBarActive || !ApplicationActive()) {
                TitleBar->gradTBar->setColorBegin(colorFromPlatformInt(kInactiveTitleColor1));
                TitleBar->gradTBar->setColorEnd(colorFromPlatformInt(kInactiveTitleColor2));
                TitleBar->gradTBar->setGradientStyle(kInactiveTitleStyle);
                TitleBar->gradTBar->setReverse(false);
                TitleBar->gradTBar->setRotation(0);
                TitleBar->gradTBar->setShift(0);
                const QColor font = colorFromPlatformInt(kInactiveTitleFontColor);
                setTextColor(TitleStrip.lblUsernameNickOtherTitlebar, QPalette::WindowText, font);
                if (TitleStrip.lblTitleBarCaption)
                    TitleStrip.lblTitleBarCaption->setFontColor(font);
                for (TImgBtn *b : { ControlPanel.btnReturntoBrowserMode, ControlPanel.btnQ, ControlPanel.btnM, ControlPanel.btnW, ControlPanel.btnP, ControlPanel.btnN, ControlPanel.btnI, ControlPanel.btnU })
                    setTextColor(b, QPalette::ButtonText, font);
                MasterTimer->state.iTitleAnimPhase = 0;
                TitleBar->bActiveTitleLookApplied = false;
            }
        }
        RedrawWindowNowUnlessLocked(this);
        DoNCBorderRedrawNow();
    } catch (const std::exception &) {
    }
}

bool TfrmBrowser::BrowsePopOrDownloadWindowIsOnTopFunc(const QPoint &screenPt, bool downloadOnly, bool &pointInside)
{
    if (!ApplicationActive())
        return false;
    try {
        // The mini browser and download windows live in this process, so the order in which the
        // user last activated the program's windows (GetZOrder) tells which lie in front.
        const int mainZ = GetZOrder(this);
        QWidget *front = nullptr;
        int frontZ = 0;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            const bool pop = isOwnWindowOfClass(w, kClassBrowsePop);
            if (!pop && !isOwnWindowOfClass(w, kClassDownloadForm))
                continue;
            if (!w->isVisible() || w->isMinimized())
                continue;
            const int z = GetZOrder(w);
            if (z < 0 || (mainZ >= 0 && z > mainZ))
                continue;
            if (!front || z < frontZ) {
                front = w;
                frontZ = z;
            }
        }
        if (!front)
            return false;
        if (!downloadOnly || isOwnWindowOfClass(front, kClassDownloadForm)) {
            pointInside = front->frameGeometry().contains(screenPt);
            return true;
        }
        // A mini browser in front while only the download window was asked for: a click the
        // message hook saw inside it counts as the user's click in the mini browser.
        if (front->frameGeometry().contains(State.ptLastHookMouse) && MasterTimer->Ticks(&TCountdowns::iPopFeuxClickTicks) < 0) {
            MasterTimer->state.bPopUserClicked = true;
            MasterTimer->Arm(&TCountdowns::iPopUserClickTicksLeft, 60);
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
