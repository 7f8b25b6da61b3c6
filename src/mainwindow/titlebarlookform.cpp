// The title bar's look in the main window: the gradient gradTBar that fills the title bar, the
// look's controls on the first preference page (style, roll, colour balance, animation, the
// presets and the nickname), the colour setters and the eyedropper, and the title bar painted
// active or inactive.
#include "titlebar.h"

#include "browserframestate.h"
#include "downloads/downloadsmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/controlhost.h"
#include "foundation/ellipsislabel.h"
#include "foundation/gradient.h"
#include "foundation/guardedstep.h"
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "foundation/windowhelpers.h"
#include "foundation/windowsearch.h"
#include "foundation/windowupdatelock.h"
#include "foundation/imgbtn.h"
#include "foundation/mastertimerport.h"
#include "platform/modalseam.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "windowhost.h"
#include "pictures/picturesmodule.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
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
    // The relay is made a child of the control it watches, so the control deletes it and callers
    // need not keep the pointer.
    TKeyUpRelay(QObject *control, std::function<void(int)> handler)
        : QObject(control)
        , m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The handler runs before the control sees the key release. The event is then passed on as
        // usual, so the control still gets it.
        if (event->type() == QEvent::KeyRelease && watched == parent())
            m_handler(static_cast<QKeyEvent *>(event)->key());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> m_handler;
};

// Changes one palette role and puts the palette back, so the control's other colours stay. A null
// control is skipped, which lets callers pass controls that may not have been built.
void setTextColor(QWidget *control, QPalette::ColorRole role, const QColor &color)
{
    if (!control)
        return;
    QPalette palette = control->palette();
    palette.setColor(role, color);
    control->setPalette(palette);
}

// Without `pen` the outline keeps its colour. The border samples are painted with it, so that
// brush and outline look like one area.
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
// The index into this array is used as a TDropper value, so both lists must keep the same order.
// The texts are the buttons' object names, by which they are looked up in the main window.
constexpr const char *kDropperButtons[] = { "btnEyedrop1", "btnEyedrop2", "btnEyedropBorderColor",
                                            "btnEyedropFontColor", "btnEyedropGestureColor" };

bool isOwnWindowOfClass(const QWidget *w, const char *className)
{
    // A window counts by its Qt class or by its object name, so one of a plain class is also found
    // if it bears the name.
    return w->inherits(className) || w->objectName() == QLatin1String(className);
}

void setTicked(QAbstractButton *control, bool ticked)
{
    if (control && control->isChecked() != ticked)
        control->setChecked(ticked);
}

// Red 77, green 134, blue 219; the same colour as the hexadecimal text DB864D used for the
// dialog's first custom colour.
constexpr int kDefaultGestureTrailColor = 14386765;

} // namespace

TTitleBar::TTitleBar(TWindowHost &window, TControlHost &host, TBrowserControls::TPanelStack &panels,
                     TBrowserControls::TTitleStrip &titleStrip, TBrowserControls::TControlPanel &controlPanel,
                     TBrowserControls::TStatusBar &statusBar, TBrowserControls::TPrefPages &prefPages,
                     TBrowserFrameState &state, TPrefsSnapshot &prf, TPrefStore &prefStore,
                     TPeer<TMasterTimerPort> masterTimer, TPeer<TDownloadsModule> downloads,
                     TPeer<TPicturesModule> pictures)
    : Window(window)
    , Host(host)
    , Run(host.Run)
    , Panels(panels)
    , TitleStrip(titleStrip)
    , ControlPanel(controlPanel)
    , StatusBar(statusBar)
    , PrefPages(prefPages)
    , State(state)
    , Prf(prf)
    , PrefStore(prefStore)
    , MasterTimer(std::move(masterTimer))
    , Downloads(std::move(downloads))
    , Pictures(std::move(pictures))
{
}

// --- Building and connecting.

void TTitleBar::BuildTitleBarLook()
{
    // The gradient fills the title bar behind its labels and pictures and lets the mouse through
    // to the title bar.
    gradTBar = new TGradient(Panels.pnlFeuxTop);
    // The child pointers stay null until this method has run. The gradient belongs to the title
    // panel and the other controls to the preference page, as their Qt parents, so this class
    // deletes none of them.
    gradTBar->setObjectName(QStringLiteral("gradTBar"));
    gradTBar->setFillsParent(true);

    QWidget *g = Panels.tsGeneralPrefs;
    auto button = [g](const char *name, const QString &caption, int x, int y, int w) {
        auto *b = new TImgBtn(g);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        b->setGeometry(x, y, w, 20);
        return b;
    };
    // The new buttons take their places from controls the form's builder has already placed, so
    // those need their final position by now. With px = 10 the preset button covers 10 to 109 and
    // its Save button starts at 114; the 154 of the default scheme button is the width of that
    // pair, 104 + 50.
    const int px = PrefPages.btnPresetTitleWave1->x();
    const int py = PrefPages.btnPresetTitleWave1->y();
    btnPresetSave1 = button("btnPresetSave1", QStringLiteral(" Save "), px + 104, py, 50);
    btnPresetTitleWave2 = button("btnPresetTitleWave2", QStringLiteral(" User Preset 2 "), px, py + 24, 100);
    btnPresetSave2 = button("btnPresetSave2", QStringLiteral(" Save "), px + 104, py + 24, 50);
    btnDefaultTitleWave2 = button("btnDefaultTitleWave2", QStringLiteral(" Default Scheme 2 "), px,
                                  PrefPages.btnDefaultTitleWave1->y() + 24, 154);
    btnApplyNicknameToTitlebar = button("btnApplyNicknameToTitlebar", QStringLiteral(" Apply "),
                                        PrefPages.lblNickName2->geometry().right() + 6, PrefPages.editUsernameOrNickname->y(), 50);

    // Short as "Roll:" above it: the caption has the 60 pixels left of the number.
    lblIntensityCaption = new QLabel(QStringLiteral("Balance:"), g);
    lblIntensityCaption->setObjectName(QStringLiteral("lblIntensityCaption"));
    lblIntensityCaption->setGeometry(8, PrefPages.trackIntensity->y(), 60, 18);
    lblIntensity = new QLabel(g);
    lblIntensity->setObjectName(QStringLiteral("lblIntensity"));
    // Takes its column from the roll's number and its row from the balance slider, so that the two
    // numbers stand one below the other.
    lblIntensity->setGeometry(PrefPages.lblRotation->x(), PrefPages.trackIntensity->y(), PrefPages.lblRotation->width(), 18);
}

void TTitleBar::ConnectTitleBarLookHandlers()
{
    // The window is the context object of these connections, so Qt cuts them when the window is
    // destroyed. BuildTitleBarLook has to run first, because several of its buttons are connected
    // here.
    QObject::connect(PrefPages.cmbWaveType, &QComboBox::currentIndexChanged, &Window.Window(), [this] { cmbWaveTypeChange(PrefPages.cmbWaveType); });
    for (QSlider *bar : { PrefPages.trackRotation, PrefPages.trackIntensity })
        QObject::connect(bar, &QSlider::valueChanged, &Window.Window(), [this, bar] { trackRotationorColorBalanceChange(bar); });
    // toggled fires for the button that loses its mark as well as for the one that gets it;
    // rbAnimNOClick sorts out the first.
    for (QRadioButton *radio : { PrefPages.rbAnimNO, PrefPages.rbAnimSlow, PrefPages.rbAnimMedium, PrefPages.rbAnimFast })
        QObject::connect(radio, &QAbstractButton::toggled, &Window.Window(), [this, radio] { rbAnimNOClick(radio); });
    // One handler serves the presets, their Save buttons and the default schemes, and tells them
    // apart by the sender's address.
    for (TImgBtn *b : { PrefPages.btnPresetTitleWave1, btnPresetTitleWave2, btnPresetSave1, btnPresetSave2, PrefPages.btnDefaultTitleWave1,
                        btnDefaultTitleWave2 })
        QObject::connect(b, &TImgBtn::clicked, &Window.Window(), [this, b] { btnPresetTitleWave1Click(b); });
    QObject::connect(PrefPages.editUsernameOrNickname, &QLineEdit::textChanged, &Window.Window(),
                     [this] { editUsernameOrNicknameChange(PrefPages.editUsernameOrNickname); });
    new TKeyUpRelay(PrefPages.editUsernameOrNickname,
                    [this](int key) { editUsernameOrNicknameKeyUp(PrefPages.editUsernameOrNickname, key); });
    QObject::connect(btnApplyNicknameToTitlebar, &TImgBtn::clicked, &Window.Window(),
                     [this] { btnApplyNicknameToTitlebarClick(btnApplyNicknameToTitlebar); });
}

// --- The look shown in its controls.

void TTitleBar::ShowTitleBarLookInControls()
{
    // The snapshot is the source for what follows. Setting a control here can fire its connected
    // handler, which writes to the preferences file unless bStartingUp is true, so a caller that
    // only wants to show values sets that flag around the call, as the preset handler does.
    iBorderLightColor = Prf.intValue(QStringLiteral("TWvBdClrLt"));
    iBorderDarkColor = Prf.intValue(QStringLiteral("TWvBdClrDk"));
    iGestureTrailColor = Prf.intValue(QStringLiteral("GGstClri"));
    sGestureTrailColorName = Prf.stringValue(QStringLiteral("GGstClr"));
    PrefPages.cmbWaveType->setCurrentIndex(Prf.intValue(QStringLiteral("TBWvTypdx")));
    switch (Prf.intValue(QStringLiteral("TBAnNoYSpe"))) {
    case 3:
        PrefPages.rbAnimFast->setChecked(true);
        break;
    case 2:
        PrefPages.rbAnimMedium->setChecked(true);
        break;
    case 1:
        PrefPages.rbAnimSlow->setChecked(true);
        break;
    default:
        PrefPages.rbAnimNO->setChecked(true);
        break;
    }
    setTicked(PrefPages.cbxReverseAnimDirection, Prf.boolValue(QStringLiteral("TBRvrsADrc")));
    setTicked(PrefPages.cbxOnlyAnimateWhilePageIsLoading, Prf.boolValue(QStringLiteral("OnyAnWvOnPPrg")));
    PrefPages.trackRotation->setValue(Prf.intValue(QStringLiteral("TBRottAmut")));
    PrefPages.trackIntensity->setValue(Prf.intValue(QStringLiteral("TBClorBlnc")));
    const QColor gradient1 = colorFromPlatformInt(Prf.intValue(QStringLiteral("Tbar1Clri")));
    const QColor gradient2 = colorFromPlatformInt(Prf.intValue(QStringLiteral("Tbar2Clri")));
    const QColor font = colorFromPlatformInt(Prf.intValue(QStringLiteral("TbarFtClo")));
    // Colour 2 is also painted behind the nickname label, while the nickname edit takes colour 1
    // as its background, so both ends of the gradient can be judged with the font colour.
    PrefPages.shapeTBarGrad1->setBrushColor(gradient1);
    PrefPages.shapeTBarGrad2->setBrushColor(gradient2);
    PrefPages.shapeUsername2->setBrushColor(gradient2);
    QPalette editPalette = PrefPages.editUsernameOrNickname->palette();
    editPalette.setColor(QPalette::Base, gradient1);
    editPalette.setColor(QPalette::Text, font);
    PrefPages.editUsernameOrNickname->setPalette(editPalette);
    QPalette nickPalette = PrefPages.lblNickName2->palette();
    nickPalette.setColor(QPalette::WindowText, font);
    PrefPages.lblNickName2->setPalette(nickPalette);
    setTicked(PrefPages.cbxReverseGradient, Prf.boolValue(QStringLiteral("TBRvrsCrs")));
    const QColor borderLight = colorFromPlatformInt(Prf.intValue(QStringLiteral("TWvBdClrLt")));
    const QColor borderDark = colorFromPlatformInt(Prf.intValue(QStringLiteral("TWvBdClrDk")));
    for (TShape *shape : { PrefPages.shapeBorderColorLt1, PrefPages.shapeBorderColorLt2 }) {
        shape->setBrushColor(borderLight);
        shape->setPenColor(borderLight);
    }
    PrefPages.shapeBorderColorDk->setBrushColor(borderDark);
    PrefPages.shapeBorderColorDk->setPenColor(borderDark);
    // Comes last because it clears the two animation check boxes when there is no animation. Run
    // before the boxes are ticked from the snapshot, it would have its work undone.
    EnableAnimationControls();
}

void TTitleBar::EnableAnimationControls()
{
    const int speed = Prf.intValue(QStringLiteral("TBAnNoYSpe"));
    // The roll can be set by hand only while nothing is animated; with an animation its label,
    // number and slider are hidden.
    const bool still = speed == 0;
    PrefPages.lblRotation->setVisible(still);
    PrefPages.lblRotationAmount->setVisible(still);
    PrefPages.trackRotation->setVisible(still);
    if (speed <= 0) {
        setTicked(PrefPages.cbxOnlyAnimateWhilePageIsLoading, false);
        setTicked(PrefPages.cbxReverseAnimDirection, false);
    }
    PrefPages.cbxOnlyAnimateWhilePageIsLoading->setEnabled(speed > 0);
    PrefPages.cbxReverseAnimDirection->setEnabled(speed > 0);
}

// --- The look applied and stored.

TTitleBarLook TTitleBar::CurrentTitleBarLook() const
{
    // The border colours come from the members and not from the snapshot. Code that changes a
    // border colour must therefore set the member as well, or the old colour is saved and applied.
    TTitleBarLook look = TTitleBarLook::FromPrefs(Prf);
    look.iBorderLightColor = iBorderLightColor;
    look.iBorderDarkColor = iBorderDarkColor;
    return look;
}

void TTitleBar::ApplyTitleBarLook()
{
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown) {
        // The flag is dropped even though nothing is applied; left set, it would keep the user's
        // next style change from being written.
        bNoWaveTypeSaveOnce = false;
        return;
    }
    try {
        const TTitleBarLook look = CurrentTitleBarLook();
        const QColor font = colorFromPlatformInt(look.iFontColor);
        setTextColor(TitleStrip.lblUsernameNickOtherTitlebar, QPalette::WindowText, font);
        if (TitleStrip.lblTitleBarCaption)
            TitleStrip.lblTitleBarCaption->setFontColor(font);
        // Sets the gradient's style from the combo box, not from `look`, so the box must already
        // show the wanted style. This call also uses up the one-shot no-save flag and, without
        // that flag and outside start-up, writes the style to the file.
        cmbWaveTypeChange(PrefPages.cmbWaveType);
        gradTBar->setColorBegin(colorFromPlatformInt(look.iColor1));
        gradTBar->setColorEnd(colorFromPlatformInt(look.iColor2));
        gradTBar->setRotation(look.iRotation);
        gradTBar->setShift(look.iColorBalance);
        PrefPages.lblRotation->setText(QString::number(look.iRotation));
        lblIntensity->setText(QString::number(look.iColorBalance));
        if (gradTBar->Reverse() != look.bReverseColors)
            gradTBar->setReverse(look.bReverseColors);
        // The font colour goes to these control panel buttons too. MakeTitleBarActiveIfTrue has
        // the same list for the inactive colour, and a button added to one needs to be in both, or
        // it keeps the colour of the other state.
        for (TImgBtn *b : { ControlPanel.btnReturntoBrowserMode, ControlPanel.btnQ, ControlPanel.btnM, ControlPanel.btnW, ControlPanel.btnP, ControlPanel.btnN, ControlPanel.btnI, ControlPanel.btnU })
            setTextColor(b, QPalette::ButtonText, font);
        TitleAnimationFollowsControls();
        Window.DoNCBorderRedrawNow();
    } catch (const std::exception &) {
        // what was applied stays
    }
}

void TTitleBar::SaveTitleBarLookToPrefs()
{
    // The look is collected before the file is locked, so the callback only has to write its
    // twelve values.
    const TTitleBarLook look = CurrentTitleBarLook();
    ChangeIniFileLocked(PrefStore.FileName(), [&look](TMemIniFile &ini) {
        look.WritePrefs(ini);
        return true;
    });
}

void TTitleBar::TitleAnimationFollowsControls()
{
    TMasterTimerState &state = MasterTimer->state;
    // Reads the controls and not the snapshot, so they have to be up to date first. The numbers
    // are those stored under TBAnNoYSpe, and 0 results when none of the three speed buttons is
    // ticked.
    state.iTitleAnimSpeed = PrefPages.rbAnimSlow->isChecked() ? 1 : PrefPages.rbAnimMedium->isChecked() ? 2 : PrefPages.rbAnimFast->isChecked() ? 3 : 0;
    state.bTitleGradientReverse = PrefPages.cbxReverseGradient->isChecked();
    state.bTitleAnimUpward = PrefPages.cbxReverseAnimDirection->isChecked();
    state.bTitleAnimOnlyWhileBusy = PrefPages.cbxOnlyAnimateWhilePageIsLoading->isChecked();
}

// --- The look's handlers.

void TTitleBar::cmbWaveTypeChange(QObject *)
{
    const int index = PrefPages.cmbWaveType->currentIndex();
    // The one-shot flag holds for this run only, whether or not the program is starting up, so
    // that it never swallows a later change the user makes.
    const bool noSave = bNoWaveTypeSaveOnce;
    bNoWaveTypeSaveOnce = false;
    // A combo box without a selection has index -1; the gradient and the stored style then stay as
    // they are.
    if (index < 0)
        return;
    try {
        // Styles count from 1 and the list from 0, so index 4 sets style 5. An index above 22
        // falls back to style 15, the one that belongs to the default index 14.
        gradTBar->setGradientStyle(index > 22 ? 15 : index + 1);
        Prf.set(QStringLiteral("TBWvTypdx"), index);
        if (!bStartingUp && !noSave)
            PrefStore.Write(prf::TBWvTypdx, index);
    } catch (const std::exception &) {
    }
}

void TTitleBar::trackRotationorColorBalanceChange(QObject *sender)
{
    // Any sender but the roll slider is taken for the balance slider. The value goes to the
    // snapshot, the gradient and the number beside the slider at once, so ApplyTitleBarLook isn't
    // needed while dragging.
    const bool roll = sender == PrefPages.trackRotation;
    QSlider *bar = roll ? PrefPages.trackRotation : PrefPages.trackIntensity;
    const int value = bar->value();
    const TPrefKey<int> &key = roll ? prf::TBRottAmut : prf::TBClorBlnc;
    Prf.set(QLatin1String(key.key), value);
    if (roll) {
        gradTBar->setRotation(value);
        PrefPages.lblRotation->setText(QString::number(value));
    } else {
        gradTBar->setShift(value);
        lblIntensity->setText(QString::number(value));
    }
    if (!bStartingUp)
        PrefStore.Write(key, value);
}

void TTitleBar::rbAnimNOClick(QObject *sender)
{
    auto *radio = qobject_cast<QRadioButton *>(sender);
    // Only the button that became ticked speaks.
    if (!radio || !radio->isChecked())
        return;
    const int speed = radio == PrefPages.rbAnimSlow ? 1 : radio == PrefPages.rbAnimMedium ? 2 : radio == PrefPages.rbAnimFast ? 3 : 0;
    MasterTimer->state.iTitleAnimSpeed = speed;
    // The snapshot must have the new speed before EnableAnimationControls, which reads it from
    // there. That call may clear the two animation check boxes, and so
    // TitleAnimationFollowsControls comes after it to hand their final state to the master timer.
    Prf.set(QStringLiteral("TBAnNoYSpe"), speed);
    EnableAnimationControls();
    TitleAnimationFollowsControls();
    if (!bStartingUp)
        PrefStore.Write(prf::TBAnNoYSpe, speed);
}

void TTitleBar::btnPresetTitleWave1Click(QObject *sender)
{
    // Takes a whole look: stores it, writes it, shows it in the controls without their handlers
    // writing, and applies it to the title bar.
    auto take = [this](const TTitleBarLook &look) {
        // The order matters: ShowTitleBarLookInControls reads the snapshot, and
        // SaveTitleBarLookToPrefs takes the border colours from the two members, so all of them
        // must hold the new look before either runs.
        look.StoreIn(Prf);
        iBorderLightColor = look.iBorderLightColor;
        iBorderDarkColor = look.iBorderDarkColor;
        SaveTitleBarLookToPrefs();
        // The start-up flag is borrowed to keep the control handlers from writing. Its old value
        // is remembered, so that a call during the real start-up doesn't end that state too early.
        const bool wasStarting = bStartingUp;
        bStartingUp = true;
        try {
            ShowTitleBarLookInControls();
        } catch (const std::exception &) {
        }
        if (!wasStarting)
            bStartingUp = false;
        // Runs with the flag put back, so outside start-up the style is written once more here,
        // with the value that was just saved.
        ApplyTitleBarLook();
    };
    try {
        if (sender == PrefPages.btnDefaultTitleWave1 || sender == btnDefaultTitleWave2) {
            take(TTitleBarLook::DefaultScheme(sender == PrefPages.btnDefaultTitleWave1 ? 1 : 2));
            return;
        }
        const QString prefsFile = PrefStore.FileName();
        if (sender == PrefPages.btnPresetTitleWave1 || sender == btnPresetTitleWave2) {
            const int number = sender == PrefPages.btnPresetTitleWave1 ? 1 : 2;
            const TMemIniFile ini(prefsFile);
            // Asks for the section first, because ReadPreset would answer for a preset that was
            // never saved with a look made of defaults.
            if (ini.SectionExists(TTitleBarLook::PresetSection(number))) {
                take(TTitleBarLook::ReadPreset(ini, number));
            } else if (!bStartingUp) {
                MessageDlgCorval(QStringLiteral("Preset Not Found"),
                                 QStringLiteral("\r\rTitle Wave User Preset %1 not found.").arg(number),
                                 kGlyphInformation, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
            }
            return;
        }
        if (sender == btnPresetSave1 || sender == btnPresetSave2) {
            const int number = sender == btnPresetSave1 ? 1 : 2;
            const int answer =
                MessageDlgCorval(QStringLiteral("Confirm Overwrite"),
                                 QStringLiteral("\r\r     Overwrite Title Wave User Preset %1?").arg(number),
                                 kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
            if (answer == kResultNo)
                return;
            // Taken after the question has been answered, so the preset gets the look as it is at
            // that moment, with the border colours from the members.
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

void TTitleBar::editUsernameOrNicknameChange(QObject *)
{
    PrefPages.lblNickName2->setText(PrefPages.editUsernameOrNickname->text());
}

void TTitleBar::editUsernameOrNicknameKeyUp(QObject *, int key)
{
    // Qt reports the main Return key and the keypad's Enter as two different keys.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        btnApplyNicknameToTitlebarClick(btnApplyNicknameToTitlebar);
}

void TTitleBar::btnApplyNicknameToTitlebarClick(QObject *)
{
    try {
        // The text is stored just as typed. Trimming serves only to find out whether it is blank,
        // in which case the fixed text is shown: "  Ann" keeps its leading spaces on the title
        // bar.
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
            // Brings the centre of the Home button into the title panel's coordinates: a centre at
            // 520 in pnlClient with the panel's x at 20 gives 500. mapTo needs pnlClient to be an
            // ancestor of the button.
            const int homeCentre = ControlPanel.btnHome->mapTo(Panels.pnlClient, ControlPanel.btnHome->rect().center()).x() - Panels.pnlFeuxTop->x();
            const TTitleCaptionPlace place = TitleCaptionPlace(Panels.pnlFeuxTop->width(), homeCentre);
            // In a narrow window the place has a negative width, which becomes 0 here. The test
            // below hides a caption of less than 20 pixels: with the margin of 170 a panel of 360
            // still shows it and one of 359 doesn't.
            TitleStrip.lblTitleBarCaption->setGeometry(place.left, TitleStrip.lblTitleBarCaption->y(), qMax(0, place.width),
                                            TitleStrip.lblTitleBarCaption->height());
            TitleStrip.lblTitleBarCaption->setVisible(place.width >= 20 && PrefPages.cbShowPageTitleOnTitleBar->isChecked());
        }
        PrefStore.Write(prf::Unamnicktitl, Prf.boolValue(QStringLiteral("Unamnicktitl")));
    } catch (const std::exception &) {
    }
}

// --- Colours from a colour dialog or the eyedropper.

void TTitleBar::SetTitleBarColor1(int color)
{
    // Updates the snapshot, the samples and the file but not the gradient on the title bar. The
    // colour dialog and the eyedropper call ApplyTitleBarLook afterwards for that, and a new
    // caller has to do the same.
    Prf.set(QStringLiteral("Tbar1Clri"), color);
    paintShape(PrefPages.shapeTBarGrad1, colorFromPlatformInt(color), false);
    setTextColor(PrefPages.editUsernameOrNickname, QPalette::Base, colorFromPlatformInt(color));
    PrefStore.Write(prf::Tbar1Clri, color);
}

void TTitleBar::SetTitleBarColor2(int color)
{
    Prf.set(QStringLiteral("Tbar2Clri"), color);
    paintShape(PrefPages.shapeTBarGrad2, colorFromPlatformInt(color), false);
    paintShape(PrefPages.shapeUsername2, colorFromPlatformInt(color), false);
    PrefStore.Write(prf::Tbar2Clri, color);
}

void TTitleBar::SetTitleBarFontColor(int color)
{
    Prf.set(QStringLiteral("TbarFtClo"), color);
    setTextColor(PrefPages.editUsernameOrNickname, QPalette::Text, colorFromPlatformInt(color));
    setTextColor(PrefPages.lblNickName2, QPalette::WindowText, colorFromPlatformInt(color));
    PrefStore.Write(prf::TbarFtClo, color);
}

void TTitleBar::SetWindowBorderColor(int color)
{
    // Member and snapshot are set together, because CurrentTitleBarLook reads the member and
    // ShowTitleBarLookInControls the snapshot.
    iBorderLightColor = color;
    Prf.set(QStringLiteral("TWvBdClrLt"), color);
    paintShape(PrefPages.shapeBorderColorLt1, colorFromPlatformInt(color), true);
    paintShape(PrefPages.shapeBorderColorLt2, colorFromPlatformInt(color), true);
    // The dark colour is always worked out from the light one here, so a pick replaces a dark
    // colour that came with a preset or scheme. Both members are set before the border is redrawn.
    iBorderDarkColor = BorderShadowColor(color);
    Prf.set(QStringLiteral("TWvBdClrDk"), iBorderDarkColor);
    paintShape(PrefPages.shapeBorderColorDk, colorFromPlatformInt(iBorderDarkColor), true);
    Window.DoNCBorderRedrawNow();
    PrefStore.Write(prf::TWvBdClrLt, color);
    PrefStore.Write(prf::TWvBdClrDk, iBorderDarkColor);
}

void TTitleBar::SetGestureTrailColor(int color)
{
    iGestureTrailColor = color;
    paintShape(StatusBar.shpGestColor, colorFromPlatformInt(color), false);
    // The trail colour is kept twice, as a number and as text, and the two must change together:
    // 255 goes with "clRed", and 14386765 with "$00DB864D".
    sGestureTrailColorName = ColorTextOf(color);
    Prf.set(QStringLiteral("GGstClri"), color);
    Prf.set(QStringLiteral("GGstClr"), sGestureTrailColorName);
    PrefStore.Write(prf::GGstClri, color);
    PrefStore.Write(prf::GGstClr, sGestureTrailColorName);
}

// --- The colour buttons.

void TTitleBar::btnDefaultGestColorClick(QObject *sender)
{
    auto *pressed = qobject_cast<QWidget *>(sender);
    if (!pressed)
        return;
    // The eyedropper buttons are recognised by their name's beginning and need no branch each;
    // which colour is meant is found later from the button that is disabled.
    const QString name = pressed->objectName();

    if (name.startsWith(QLatin1String("btnEyedrop"))) {
        // The eyedropper: the master timer shows the colour under the pointer; the next button
        // press ends the pick and hands the colour to the pressed button's setter.
        bEyedropperForSFX = false;
        QApplication::setOverrideCursor(Qt::CrossCursor);
        // With the mouse grabbed, the main window receives the click that ends the pick.
        // FinishEyedropperPick undoes both the grab and the override cursor.
        Window.Window().grabMouse();
        // The disabled button is the only record of which colour is being picked. Sampling and
        // finishing both search for it, so nothing else may disable one of these buttons.
        pressed->setEnabled(false);
        MasterTimer->state.bEyedropperActive = true;
        return;
    }
    if (pressed == btnDefaultGestColor) {
        SetGestureTrailColor(kDefaultGestureTrailColor);
        return;
    }

    // A colour dialog, preset to the current colour; custom colours as the dialog keeps them.
    QStringList customs;
    int current = 0;
    std::function<void(int)> apply;
    if (pressed == btnChangeGestColor) {
        customs << QStringLiteral("ColorA=DB864D");
        // A colour stored by name has no digits to offer, and the default is already the first
        // custom colour. From "$00DB864D" mid(3, 6) skips the "$00" and takes "DB864D".
        if (!sGestureTrailColorName.startsWith(QLatin1String("cl")) && iGestureTrailColor != kDefaultGestureTrailColor)
            customs << QStringLiteral("ColorB=") + sGestureTrailColorName.mid(3, 6);
        current = iGestureTrailColor;
        apply = [this](int c) { SetGestureTrailColor(c); };
    } else if (pressed == btnChangeTBarColor1) {
        current = platformIntFromColor(PrefPages.shapeTBarGrad1->BrushColor());
        apply = [this](int c) { SetTitleBarColor1(c); };
    } else if (pressed == btnChangeTBarColor2) {
        current = platformIntFromColor(PrefPages.shapeTBarGrad2->BrushColor());
        apply = [this](int c) { SetTitleBarColor2(c); };
    } else if (pressed == btnChangeFontColor) {
        current = platformIntFromColor(PrefPages.lblNickName2->palette().color(QPalette::WindowText));
        apply = [this](int c) { SetTitleBarFontColor(c); };
    } else if (pressed == btnChangeBorderColor) {
        current = iBorderLightColor;
        apply = [this](int c) { SetWindowBorderColor(c); };
    } else {
        // Any other sender leaves before the modeless flag is touched or a dialog opens.
        return;
    }

    // Paired with the call after the dialog that sets the flag back to true; a return added
    // between the two would leave it false.
    GuardedStep([&] { Window.WriteSupplementalModelessFlag(false); });
    ModalRequest request;
    request.kind = QStringLiteral("color");
    request.options = customs;
    request.initial = colorFromPlatformInt(current).name();
    // The answer's text is the chosen colour as "#RRGGBB"; result 1 is OK.
    const ModalAnswer answer = ModalSeam::run(request, [&] {
        for (int i = 0; i < customs.size(); ++i) {
            // The digits after "=" stand in the order blue, green, red, like the platform number:
            // "ColorA=DB864D" gives blue 0xDB, green 0x86 and red 0x4D. Read as "#RRGGBB" the
            // colour would have red and blue swapped.
            const int value = customs.at(i).mid(customs.at(i).indexOf(QLatin1Char('=')) + 1).toInt(nullptr, 16);
            QColorDialog::setCustomColor(i, colorFromPlatformInt(value));
        }
        ModalAnswer a;
        // A cancelled dialog returns an invalid colour, which becomes result 0 with an empty text;
        // the setter is then not called.
        const QColor chosen = QColorDialog::getColor(colorFromPlatformInt(current), &Window.Window());
        a.result = chosen.isValid() ? 1 : 0;
        a.text = chosen.isValid() ? chosen.name() : QString();
        return a;
    });
    GuardedStep([&] { Window.WriteSupplementalModelessFlag(true); });
    const QColor chosen(answer.text);
    if (answer.result == 1 && chosen.isValid())
        apply(platformIntFromColor(chosen));
    // The trail colour is no part of the title bar's look. For the others the look is applied
    // after a cancel too, which just paints the current one again.
    if (pressed != btnChangeGestColor)
        ApplyTitleBarLook();
}

// --- The eyedropper.

bool TTitleBar::SampleOwnWindowPixel(const QPoint &globalPos, QColor &color)
{
    // Only this program's own windows can be read: the desktop's other windows are not ours to
    // grab. The window under the point is rendered for that one pixel.
    QWidget *window = QApplication::topLevelAt(globalPos);
    // topLevelAt can come back empty, so a point within the main window's frame is still taken as
    // its own.
    if (!window && Window.Window().frameGeometry().contains(globalPos))
        window = &Window.Window();
    if (!window || !window->isVisible())
        return false;
    const QPoint local = window->mapFromGlobal(globalPos);
    // The frame geometry includes the window's frame, but only the area inside can be rendered; a
    // point on the frame gives no sample.
    if (!window->rect().contains(local))
        return false;
    const QPixmap pixel = window->grab(QRect(local, QSize(1, 1)));
    if (pixel.isNull())
        return false;
    // Kept for FinishEyedropperPick, which takes its colour from here. The returns above leave the
    // last good pixel in place.
    State.bmpEyedropperPixel = pixel;
    color = pixel.toImage().pixelColor(0, 0);
    return true;
}

void TTitleBar::SampleEyedropperColorAtCursor()
{
    try {
        QColor color;
        if (!SampleOwnWindowPixel(Host.CursorPos(), color))
            return;
        if (bEyedropperForSFX) {
            Pictures->ShowSpecialFXDropperSample(color);
            return;
        }
        int dropper = DropNone;
        // Stops at the first disabled button, so if several are disabled the array's order
        // decides, just as it does when the pick is finished.
        for (int i = 0; i < DropNone && dropper == DropNone; ++i) {
            auto *b = Window.Window().findChild<QWidget *>(QLatin1String(kDropperButtons[i]));
            if (b && !b->isEnabled())
                dropper = i;
        }
        // Only the samples are painted during the pick. The snapshot, the members and the file
        // stay untouched until FinishEyedropperPick calls the setter.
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
            // Shows the same derived shadow that SetWindowBorderColor will store, so the preview
            // agrees with the result.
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

void TTitleBar::FinishEyedropperPick()
{
    // Undoes what the button press set up. Override cursors are stacked in Qt, so one restore
    // matches the one set at the start, and the checks make the call harmless when nothing is
    // grabbed or overridden.
    auto releasePick = [] {
        if (QWidget *grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    try {
        QColor color;
        // The picked colour is the last pixel the sampling stored, not a new reading at the click.
        // With no pixel stored the colour stays invalid, and the pick ends without changing a
        // colour.
        if (!State.bmpEyedropperPixel.isNull())
            color = State.bmpEyedropperPixel.toImage().pixelColor(0, 0);
        if (bEyedropperForSFX) {
            // The special-effects editor's pick ends here, without a look at the title bar's
            // buttons and without applying the look.
            bEyedropperForSFX = false;
            releasePick();
            if (color.isValid())
                Pictures->UpdateColorFromDropperAndEnableButton(color);
            return;
        }
        for (int i = 0; i < DropNone; ++i) {
            auto *b = Window.Window().findChild<QWidget *>(QLatin1String(kDropperButtons[i]));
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
            // Enabling the button closes the pick even if no colour was found. If it stayed
            // disabled, the next pick could be credited to it.
            b->setEnabled(true);
            releasePick();
            break;
        }
        Window.Window().raise();
        Window.Window().activateWindow();
        // The setters only stored the colour; this brings it to the gradient, the labels and the
        // buttons.
        ApplyTitleBarLook();
    } catch (const std::exception &) {
    }
}

// --- The master timer's animation.

int TTitleBar::TitleGradientRotation()
{
    // Before BuildTitleBarLook there is no gradient, and 0 is given for the angle, as the method
    // below gives false.
    return gradTBar ? gradTBar->Rotation() : 0;
}

void TTitleBar::SetTitleGradientRotation(int angle)
{
    // Turns just the gradient and leaves the snapshot alone, so the roll the user chose is still
    // there for ApplyTitleBarLook to bring back.
    if (gradTBar)
        gradTBar->setRotation(angle);
}

bool TTitleBar::TitleGradientReverse()
{
    return gradTBar && gradTBar->Reverse();
}

void TTitleBar::SetTitleGradientReverse(bool reverse)
{
    if (gradTBar)
        gradTBar->setReverse(reverse);
}

// --- Active and inactive.

void TTitleBar::MakeTitleBarActiveIfTrue(bool active)
{
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    try {
        if (active) {
            // Putting the user's look back changes nothing the user chose: nothing is written.
            bActiveTitleLookApplied = true;
            // Used up by cmbWaveTypeChange inside ApplyTitleBarLook, so it has to be set right
            // before that call.
            bNoWaveTypeSaveOnce = true;
            ApplyTitleBarLook();
        } else {
            const bool helperWindowOpen = MasterTimer->state.iBrowsePopCount > 0 ||
                (Downloads->DownloadWindow() && Downloads->DownloadWindow()->isVisible());
            bool inside = false;
            // Only the return value counts here; the point is a mere placeholder and `inside`
            // isn't read. A mini browser or download window in front marks the title bar as
            // inactive although the application itself is still active.
            if (helperWindowOpen && BrowsePopOrDownloadWindowIsOnTopFunc(QPoint(200, 200), false, inside))
                Host.Marks.bTitleBarActive = false;
            // With the title bar marked active and the application active, a call with false keeps
            // the user's look and only leads to the redraw below.
            if (!Host.Marks.bTitleBarActive || !Host.ApplicationActive()) {
                gradTBar->setColorBegin(colorFromPlatformInt(kInactiveTitleColor1));
                gradTBar->setColorEnd(colorFromPlatformInt(kInactiveTitleColor2));
                // Set directly on the gradient and not through the combo box, so the box, the
                // snapshot and the file keep the user's style for the next activation.
                gradTBar->setGradientStyle(kInactiveTitleStyle);
                gradTBar->setReverse(false);
                gradTBar->setRotation(0);
                gradTBar->setShift(0);
                const QColor font = colorFromPlatformInt(kInactiveTitleFontColor);
                setTextColor(TitleStrip.lblUsernameNickOtherTitlebar, QPalette::WindowText, font);
                if (TitleStrip.lblTitleBarCaption)
                    TitleStrip.lblTitleBarCaption->setFontColor(font);
                for (TImgBtn *b : { ControlPanel.btnReturntoBrowserMode, ControlPanel.btnQ, ControlPanel.btnM, ControlPanel.btnW, ControlPanel.btnP, ControlPanel.btnN, ControlPanel.btnI, ControlPanel.btnU })
                    setTextColor(b, QPalette::ButtonText, font);
                MasterTimer->state.iTitleAnimPhase = 0;
                bActiveTitleLookApplied = false;
            }
        }
        RedrawWindowNowUnlessLocked(&Window.Window());
        Window.DoNCBorderRedrawNow();
    } catch (const std::exception &) {
    }
}

bool TTitleBar::BrowsePopOrDownloadWindowIsOnTopFunc(const QPoint &screenPt, bool downloadOnly, bool &pointInside)
{
    // On this early return `pointInside` isn't written, so the caller has to give it a starting
    // value.
    if (!Host.ApplicationActive())
        return false;
    try {
        // The mini browser and download windows live in this process, so the order in which the
        // user last activated the program's windows (GetZOrder) tells which lie in front.
        const int mainZ = GetZOrder(&Window.Window());
        QWidget *front = nullptr;
        int frontZ = 0;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            const bool pop = isOwnWindowOfClass(w, kClassBrowsePop);
            if (!pop && !isOwnWindowOfClass(w, kClassDownloadForm))
                continue;
            if (!w->isVisible() || w->isMinimized())
                continue;
            const int z = GetZOrder(w);
            // A lower number lies further in front, and a negative one has no place in the order.
            // With the main window at 2, a mini browser at 1 and a download window at 0, both pass
            // and the download window ends up as `front`. If the main window itself has no place,
            // nothing is ruled out by comparison with it.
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
        // Here the result says only that a mini browser is in front; `pointInside` keeps the
        // caller's value, even though just the download window was asked for.
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
