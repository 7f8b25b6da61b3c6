// The title bar's look in a real window: the presets and built-in schemes, the style, roll,
// balance and animation controls, the nickname, the eyedropper, and the title bar painted
// active and inactive.
#include "support/browserfixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/gradient.h"
#include "foundation/windowsearch.h"
#include "foundation/imgbtn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the title bar through its controls' handlers and compares the results in the stored
// preferences, the gradient object, the controls and the painted picture. Each test begins with
// start(), which builds the window over emptied preferences and notes how many dialogs have been
// shown, so later dialog checks count from there. Clicks and value changes run their handlers at
// once, so the answer to a question has to be queued beforehand. Tests that need screen positions,
// a painted window or window activation also finish the start-up first.
QColor platform(int value) { return colorFromPlatformInt(value); }

// A file that cannot be opened reads as empty, so a missing file compares equal to an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Gives the tests a fixed starting point, direct clicks and a list of the dialogs raised since
// then. m_shownAtStart is an index into the list that ModalSeam keeps, so it has to be set before
// shownSinceStart() means anything.
class TitleBarLookTest : public BrowserWindowTest
{
protected:
    // The order matters. The preferences are written before create() so the new window finds them,
    // and the mark comes last so dialogs raised while the window is built stay out of the tests'
    // lists. The start-up flag is lowered by hand because several tests never go through
    // showAndFinishStartup().
    void start()
    {
        writePrefs({});
        create();
        browser->Run.bStartingUp = false;
        markStart();
    }
    // Emits the signal itself without a mouse event, so it also works on a button that is hidden
    // or whose window was never shown.
    void click(TImgBtn *button) { Q_EMIT button->clicked(); }
    // The dialogs shown since the window was made.
    QList<ModalRequest> shownSinceStart() const { return ModalSeam::shown().mid(m_shownAtStart); }
    QStringList titlesSinceStart() const
    {
        QStringList titles;
        for (const ModalRequest &r : shownSinceStart())
            titles << r.title;
        return titles;
    }
    // Keeps a count, not a copy: with 2 dialogs already listed the mark is 2, and mid(2) yields
    // the third and later ones.
    void markStart() { m_shownAtStart = int(ModalSeam::shown().size()); }
    int m_shownAtStart = 0;
    // Renders at a fixed size, so two pictures can be compared pixel by pixel whatever size the
    // window has.
    QImage titleBar() const { return browser->TitleBar->gradTBar->Render(QSize(320, 16)); }
};

TEST_F(TitleBarLookTest, DefaultSchemeTwoSetsWritesAndShowsTheTwelveValues)
{
    start();
    EXPECT_EQ(browser->TitleBar->btnDefaultTitleWave2->Caption(), QStringLiteral(" Default Scheme 2 "));
    const QImage before = titleBar();
    click(browser->TitleBar->btnDefaultTitleWave2);

    // Colours are stored as integers with red in the lowest byte: 15283457 is 0xE93501, so red is
    // 0x01 = 1, green 0x35 = 53 and blue 0xE9 = 233, the colour the gradient must begin with
    // below.
    const std::pair<const char *, const char *> written[] = {
        { "TBWvTypdx", "10" },        { "TBAnNoYSpe", "0" },        { "TBRottAmut", "0" },
        { "TBClorBlnc", "33" },       { "Tbar1Clri", "15283457" },  { "Tbar2Clri", "16638340" },
        { "TbarFtClo", "16775924" },  { "TWvBdClrLt", "16361821" }, { "TWvBdClrDk", "15697210" },
        { "TBRvrsCrs", "1" },         { "TBRvrsADrc", "0" },        { "OnyAnWvOnPPrg", "0" },
    };
    for (const auto &[key, value] : written)
        EXPECT_EQ(prf(QLatin1String(key)), QLatin1String(value)) << key;
    // The gradient follows.
    TGradient *g = browser->TitleBar->gradTBar;
    EXPECT_EQ(g->GradientStyle(), TGradient::LinearVertical);
    EXPECT_EQ(g->ColorBegin(), QColor(1, 53, 233));
    EXPECT_EQ(g->ColorEnd(), QColor(132, 225, 253));
    // The stored colour balance reaches the gradient as its shift, unchanged.
    EXPECT_EQ(g->Shift(), 33);
    EXPECT_TRUE(g->Reverse());
    EXPECT_NE(titleBar(), before);
    // And the controls, whose handlers wrote nothing of their own.
    EXPECT_EQ(browser->PrefPages.cmbWaveType->currentIndex(), 10);
    EXPECT_EQ(browser->PrefPages.trackIntensity->value(), 33);
    EXPECT_EQ(browser->TitleBar->lblIntensity->text(), QStringLiteral("33"));
    EXPECT_TRUE(browser->PrefPages.cbxReverseGradient->isChecked());
    EXPECT_EQ(browser->PrefPages.shapeTBarGrad1->BrushColor(), QColor(1, 53, 233));
    EXPECT_EQ(browser->PrefPages.shapeBorderColorDk->BrushColor(), QColor(58, 133, 239));
    // The border colour is held as the stored integer, while the shapes on the preference page
    // hold a QColor.
    EXPECT_EQ(browser->TitleBar->iBorderLightColor, 16361821);
    EXPECT_EQ(browser->TitleStrip.lblUsernameNickOtherTitlebar->palette().color(QPalette::WindowText), QColor(244, 250, 255));
    EXPECT_EQ(browser->ControlPanel.btnQ->palette().color(QPalette::ButtonText), QColor(244, 250, 255));
    // The timer state has its own copy of the reverse flag, which must agree with the gradient's.
    EXPECT_TRUE(browser->MasterTimer->state.bTitleGradientReverse);
    EXPECT_FALSE(browser->Run.bStartingUp);
    EXPECT_TRUE(shownSinceStart().isEmpty());
}

TEST_F(TitleBarLookTest, AMissingUserPresetIsReportedAndChangesNothing)
{
    start();
    // Look, picture and file are captured separately, so a change that reaches only one of them is
    // still noticed.
    const TTitleBarLook look = browser->TitleBar->CurrentTitleBarLook();
    const QImage before = titleBar();
    // Comparing raw bytes also catches a write to a key that no check here asks for.
    const QByteArray file = fileBytes(prefsPath());
    click(browser->TitleBar->btnPresetTitleWave2);
    // An assertion that ends the test, because first() below needs a list that is not empty.
    ASSERT_EQ(titlesSinceStart(), QStringList { QStringLiteral("Corvalon - Preset Not Found") });
    // The message box ends every text with a line break of its own.
    EXPECT_EQ(shownSinceStart().first().text, QStringLiteral("\r\rTitle Wave User Preset 2 not found.\r"));
    EXPECT_EQ(browser->TitleBar->CurrentTitleBarLook(), look);
    EXPECT_EQ(titleBar(), before);
    EXPECT_EQ(fileBytes(prefsPath()), file);
}

// Builds a look through the controls, refuses to save it as preset 2, saves it as preset 1, moves
// away with a default scheme and then loads preset 1 again.
TEST_F(TitleBarLookTest, SavedPresetLoadsBackAndButterflyIsStyle23)
{
    start();
    browser->PrefPages.cmbWaveType->setCurrentText(QStringLiteral("Butterfly"));
    EXPECT_EQ(prf(QStringLiteral("TBWvTypdx")), QStringLiteral("22"));
    // The preference holds the position in the list, and the gradient style is one higher: 22
    // gives 23 here, and 14 gives 15 for default scheme 1 below.
    EXPECT_EQ(browser->TitleBar->gradTBar->GradientStyle(), 23);
    browser->PrefPages.trackIntensity->setValue(-20);
    browser->PrefPages.trackRotation->setValue(45);
    EXPECT_EQ(prf(QStringLiteral("TBClorBlnc")), QStringLiteral("-20"));
    EXPECT_EQ(browser->PrefPages.lblRotation->text(), QStringLiteral("45"));
    EXPECT_EQ(browser->TitleBar->gradTBar->Rotation(), 45);
    // Taken after the style, balance and roll are all set, since it is the reference for both the
    // file and the reloaded look.
    const TTitleBarLook saved = browser->TitleBar->CurrentTitleBarLook();

    // Saving asks first; "No" writes nothing.
    ModalAnswer no;
    no.result = kResultNo;
    // Queued before the click, because the question is asked and answered while the click's
    // handler runs.
    ModalSeam::pushAnswer(no);
    click(browser->TitleBar->btnPresetSave2);
    EXPECT_EQ(titlesSinceStart(), QStringList { QStringLiteral("Corvalon - Confirm Overwrite") });
    // Opens the file afresh, so the check sees what is on disk and not values the window holds in
    // memory.
    EXPECT_FALSE(TMemIniFile(prefsPath()).SectionExists(QStringLiteral("tbrpst2")));

    ModalAnswer yes;
    yes.result = kResultYes;
    ModalSeam::pushAnswer(yes);
    click(browser->TitleBar->btnPresetSave1);
    // The list still counts from start(): entry 0 is the refused question, and entries 1 and 2
    // belong to the accepted save.
    EXPECT_EQ(titlesSinceStart(), QStringList({ "Corvalon - Confirm Overwrite", "Corvalon - Confirm Overwrite", "Corvalon - Preset Saved" }));
    EXPECT_EQ(shownSinceStart().at(1).text, QStringLiteral("\r\r     Overwrite Title Wave User Preset 1?\r"));
    EXPECT_EQ(shownSinceStart().at(2).text,
              QStringLiteral("\r\r   Current Title Wave settings saved as User Preset 1\r"));
    EXPECT_EQ(TTitleBarLook::ReadPreset(TMemIniFile(prefsPath()), 1), saved);

    // Moves the look away from the saved one; without this step, loading the preset could do
    // nothing and still pass.
    click(browser->PrefPages.btnDefaultTitleWave1);
    EXPECT_EQ(browser->PrefPages.cmbWaveType->currentIndex(), 14);
    EXPECT_EQ(browser->TitleBar->gradTBar->GradientStyle(), 15);
    click(browser->PrefPages.btnPresetTitleWave1);
    EXPECT_EQ(browser->TitleBar->CurrentTitleBarLook(), saved);
    EXPECT_EQ(browser->PrefPages.cmbWaveType->currentText(), QStringLiteral("Butterfly"));
    EXPECT_EQ(browser->TitleBar->gradTBar->GradientStyle(), 23);
    EXPECT_EQ(browser->TitleBar->gradTBar->Shift(), -20);
    EXPECT_EQ(browser->TitleBar->gradTBar->Rotation(), 45);
    EXPECT_EQ(prf(QStringLiteral("TBRottAmut")), QStringLiteral("45"));
}

// The roll slider and the animation boxes trade places: an animated bar hides the roll controls
// and enables the boxes, a still one does the reverse.
TEST_F(TitleBarLookTest, AnimationSpeedShowsTheRollOrTheAnimationBoxes)
{
    start();
    browser->PrefPages.rbAnimFast->setChecked(true);
    EXPECT_EQ(prf(QStringLiteral("TBAnNoYSpe")), QStringLiteral("3"));
    EXPECT_EQ(browser->MasterTimer->state.iTitleAnimSpeed, 3);
    EXPECT_TRUE(browser->PrefPages.trackRotation->isHidden());
    EXPECT_TRUE(browser->PrefPages.lblRotation->isHidden());
    EXPECT_TRUE(browser->PrefPages.cbxOnlyAnimateWhilePageIsLoading->isEnabled());
    browser->PrefPages.cbxOnlyAnimateWhilePageIsLoading->setChecked(true);
    browser->PrefPages.cbxReverseAnimDirection->setChecked(true);
    EXPECT_TRUE(browser->MasterTimer->state.bTitleAnimOnlyWhileBusy);
    EXPECT_TRUE(browser->MasterTimer->state.bTitleAnimUpward);
    // The timer's steps turn the gradient.
    browser->TitleBar->SetTitleGradientRotation(-37);
    // A negative angle reads back as it was set and is not turned into 323.
    EXPECT_EQ(browser->TitleBar->TitleGradientRotation(), -37);

    browser->PrefPages.rbAnimNO->setChecked(true);
    EXPECT_EQ(prf(QStringLiteral("TBAnNoYSpe")), QStringLiteral("0"));
    EXPECT_EQ(browser->MasterTimer->state.iTitleAnimSpeed, 0);
    EXPECT_FALSE(browser->PrefPages.trackRotation->isHidden());
    EXPECT_FALSE(browser->PrefPages.lblRotation->isHidden());
    EXPECT_FALSE(browser->PrefPages.lblRotationAmount->isHidden());
    // Both boxes were ticked above, so finding them clear shows that switching the animation off
    // unticks them as well as disabling them.
    for (QCheckBox *box : { browser->PrefPages.cbxOnlyAnimateWhilePageIsLoading, browser->PrefPages.cbxReverseAnimDirection }) {
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(box->isEnabled());
    }
    // The stored value and the timer's flag have to follow the box, or the setting would outlive
    // its cleared control.
    EXPECT_EQ(prf(QStringLiteral("OnyAnWvOnPPrg")), QStringLiteral("0"));
    EXPECT_FALSE(browser->MasterTimer->state.bTitleAnimOnlyWhileBusy);
    // The reverse box turns the gradient at once.
    browser->PrefPages.cbxReverseGradient->setChecked(true);
    EXPECT_TRUE(browser->TitleBar->gradTBar->Reverse());
    EXPECT_EQ(prf(QStringLiteral("TBRvrsCrs")), QStringLiteral("1"));
}

// Goes from the inactive look to the active one, then repeats the active look during start-up, and
// last asks for the inactive look while a close button is held.
TEST_F(TitleBarLookTest, InactiveLookAndTheActiveLookPutBackWithoutWriting)
{
    start();
    browser->Marks.bTitleBarActive = false;
    // A value other than 0, so the check for 0 below proves a reset.
    browser->MasterTimer->state.iTitleAnimPhase = 3;
    browser->MakeTitleBarActiveIfTrue(false);
    TGradient *g = browser->TitleBar->gradTBar;
    EXPECT_EQ(g->ColorBegin(), QColor(72, 114, 210));
    EXPECT_EQ(g->ColorEnd(), QColor(109, 221, 252));
    EXPECT_EQ(g->GradientStyle(), TGradient::LinearVertical);
    EXPECT_FALSE(g->Reverse());
    EXPECT_EQ(g->Rotation(), 0);
    EXPECT_EQ(g->Shift(), 0);
    const QColor inactiveFont(223, 232, 253);
    EXPECT_EQ(browser->TitleStrip.lblUsernameNickOtherTitlebar->palette().color(QPalette::WindowText), inactiveFont);
    EXPECT_EQ(browser->TitleStrip.lblTitleBarCaption->FontColor(), inactiveFont);
    // Each of these buttons carries its own palette, so each is checked, and its object name
    // identifies the one that fails.
    for (TImgBtn *b : { browser->ControlPanel.btnReturntoBrowserMode, browser->ControlPanel.btnQ, browser->ControlPanel.btnM, browser->ControlPanel.btnW, browser->ControlPanel.btnP,
                        browser->ControlPanel.btnN, browser->ControlPanel.btnI, browser->ControlPanel.btnU })
        EXPECT_EQ(b->palette().color(QPalette::ButtonText), inactiveFont) << b->objectName().toStdString();
    EXPECT_EQ(browser->MasterTimer->state.iTitleAnimPhase, 0);
    EXPECT_FALSE(browser->TitleBar->bActiveTitleLookApplied);

    // Active again: the user's look, and the style is not written for it.
    browser->Marks.bTitleBarActive = true;
    browser->MakeTitleBarActiveIfTrue(true);
    EXPECT_TRUE(browser->TitleBar->bActiveTitleLookApplied);
    // The begin colour for empty preferences: 13372160 is 0xCC0B00, which is red 0, green 11, blue
    // 204.
    EXPECT_EQ(g->ColorBegin(), platform(13372160));
    EXPECT_EQ(g->GradientStyle(), 15);
    EXPECT_EQ(browser->TitleStrip.lblTitleBarCaption->FontColor(), platform(16710650));
    // The preferences began empty, so a key that is still missing shows that restoring the look
    // did not store the style.
    EXPECT_EQ(prf(QStringLiteral("TBWvTypdx")), QStringLiteral("(missing)"));
    // This flag skips one save of the style. Left set, it would be spent on the user's next
    // choice.
    EXPECT_FALSE(browser->TitleBar->bNoWaveTypeSaveOnce);

    // Put back while the program still starts, the look keeps no left-over that would swallow
    // the user's next change of the style.
    browser->Run.bStartingUp = true;
    browser->MakeTitleBarActiveIfTrue(true);
    browser->Run.bStartingUp = false;
    // A combo box signals only a real change of index, so the value picked here has to differ from
    // the current one.
    browser->PrefPages.cmbWaveType->setCurrentIndex(3);
    EXPECT_EQ(prf(QStringLiteral("TBWvTypdx")), QStringLiteral("3"));

    // Nothing while a close picture is held down.
    browser->Run.bCloseOrRelaunchBtnDown = true;
    browser->Marks.bTitleBarActive = false;
    browser->MakeTitleBarActiveIfTrue(false);
    // Still the active begin colour; had the call gone through, it would be the inactive (72, 114,
    // 210).
    EXPECT_EQ(g->ColorBegin(), platform(13372160));
    browser->Run.bCloseOrRelaunchBtnDown = false;
}

// Typing changes only the preview label. Enter or the Apply button stores the name and puts it on
// the title bar.
TEST_F(TitleBarLookTest, NicknameAppliedByEnterOrApply)
{
    start();
    browser->PrefPages.cbShowUsernameOrNickOnTitlebar->setChecked(true);
    browser->PrefPages.editUsernameOrNickname->setText(QStringLiteral("Zed"));
    EXPECT_EQ(browser->PrefPages.lblNickName2->text(), QStringLiteral("Zed"));
    EXPECT_NE(prf(QStringLiteral("Unamniktistr")), QStringLiteral("Zed"));
    QTest::keyClick(browser->PrefPages.editUsernameOrNickname, Qt::Key_Return);
    EXPECT_EQ(prf(QStringLiteral("Unamniktistr")), QStringLiteral("Zed"));
    EXPECT_EQ(prf(QStringLiteral("Unamnicktitl")), QStringLiteral("1"));
    EXPECT_EQ(browser->TitleStrip.lblUsernameNickOtherTitlebar->text(), QStringLiteral("Zed"));

    // A name of spaces only counts as no name, so the title bar falls back to the program's name.
    browser->PrefPages.editUsernameOrNickname->setText(QStringLiteral("   "));
    click(browser->TitleBar->btnApplyNicknameToTitlebar);
    EXPECT_EQ(browser->TitleStrip.lblUsernameNickOtherTitlebar->text(), QStringLiteral("Corvalon"));
    browser->PrefPages.editUsernameOrNickname->setText(QStringLiteral("Ann"));
    // With the box clear the typed name is still stored, but the label stays visible and shows the
    // program's name.
    browser->PrefPages.cbShowUsernameOrNickOnTitlebar->setChecked(false);
    click(browser->TitleBar->btnApplyNicknameToTitlebar);
    EXPECT_EQ(browser->TitleStrip.lblUsernameNickOtherTitlebar->text(), QStringLiteral("Corvalon"));
    EXPECT_FALSE(browser->TitleStrip.lblUsernameNickOtherTitlebar->isHidden());
    EXPECT_EQ(prf(QStringLiteral("Unamniktistr")), QStringLiteral("Ann"));
    EXPECT_EQ(prf(QStringLiteral("Unamnicktitl")), QStringLiteral("0"));
    // The page title is laid out clear of both ends and centred on the Home button.
    const int width = browser->Panels.pnlFeuxTop->width() - 340;
    // The 340 pixels are taken off the panel's width: 1000 leaves 660, and a panel narrower than
    // 340 gives 0 and not a negative width.
    EXPECT_EQ(browser->TitleStrip.lblTitleBarCaption->width(), qMax(0, width));
    const int homeCentre = browser->ControlPanel.btnHome->mapTo(browser->Panels.pnlClient, browser->ControlPanel.btnHome->rect().center()).x();
    // With a width of 660 and the button's centre at 400, the label starts at 400 - 330 = 70.
    EXPECT_EQ(browser->TitleStrip.lblTitleBarCaption->x(), homeCentre - width / 2);
}

// Runs two picks in a row. Each finished pick enables its dropper again, which makes the next
// disabled one the receiver.
TEST_F(TitleBarLookTest, EyedropperSamplesOurWindowAndHandsTheColourToThePressedDropper)
{
    start();
    showAndFinishStartup();
    // A spot of a known colour in the window, and the dropper buttons the colour buttons make:
    // the first disabled one in the dropper order has the pick.
    auto *spot = new QWidget(browser);
    // A plain child widget does not paint its palette's window colour unless this is set, and the
    // sample would read whatever lies behind it.
    spot->setAutoFillBackground(true);
    QPalette palette = spot->palette();
    palette.setColor(QPalette::Window, QColor(12, 200, 34));
    spot->setPalette(palette);
    spot->setGeometry(300, 300, 20, 20);
    // A child added to a window that is already visible stays hidden until shown, and raising it
    // keeps siblings from covering it.
    spot->show();
    spot->raise();
    QPushButton *droppers[3];
    const char *names[3] = { "btnEyedrop1", "btnEyedrop2", "btnEyedropBorderColor" };
    for (int i = 0; i < 3; ++i) {
        droppers[i] = new QPushButton(browser);
        droppers[i]->setObjectName(QLatin1String(names[i]));
        droppers[i]->hide();
    }
    // The first dropper stays enabled, so the second is the first disabled one and takes the pick.
    droppers[1]->setEnabled(false);
    droppers[2]->setEnabled(false);
    QCursor::setPos(spot->mapToGlobal(QPoint(10, 10)));
    // Everything below samples at the cursor, so the test stops here if the cursor could not be
    // moved.
    ASSERT_EQ(browser->CursorPos(), spot->mapToGlobal(QPoint(10, 10)));

    browser->MasterTimer->state.bEyedropperActive = true;
    // One timer tick takes the sample and shows it in the colour shape; storing it is left to
    // FinishEyedropperPick().
    tick();
    EXPECT_EQ(browser->PrefPages.shapeTBarGrad2->BrushColor(), QColor(12, 200, 34));
    browser->MasterTimer->state.bEyedropperActive = false;
    browser->TitleBar->FinishEyedropperPick();
    EXPECT_TRUE(droppers[1]->isEnabled());
    // The colour (12, 200, 34) becomes 34 * 65536 + 200 * 256 + 12 = 2279436.
    EXPECT_EQ(prf(QStringLiteral("Tbar2Clri")), QString::number(platformIntFromColor(QColor(12, 200, 34))));
    EXPECT_EQ(browser->PrefPages.shapeUsername2->BrushColor(), QColor(12, 200, 34));
    EXPECT_EQ(browser->TitleBar->gradTBar->ColorEnd(), QColor(12, 200, 34));

    // The border dropper is next: the sample shows the shadow too, the pick stores both.
    browser->TitleBar->SampleEyedropperColorAtCursor();
    // The shadow is worked out from the stored integer form and is an integer too, so it goes
    // through platform() before it is compared with a brush.
    const int shadow = BorderShadowColor(platformIntFromColor(QColor(12, 200, 34)));
    EXPECT_EQ(browser->PrefPages.shapeBorderColorDk->BrushColor(), platform(shadow));
    browser->TitleBar->FinishEyedropperPick();
    EXPECT_TRUE(droppers[2]->isEnabled());
    EXPECT_EQ(browser->TitleBar->iBorderLightColor, platformIntFromColor(QColor(12, 200, 34)));
    EXPECT_EQ(browser->TitleBar->iBorderDarkColor, shadow);
    EXPECT_EQ(prf(QStringLiteral("TWvBdClrDk")), QString::number(shadow));
}

TEST_F(TitleBarLookTest, GestureTrailColourStoresItsValueAndText)
{
    start();
    browser->TitleBar->SetGestureTrailColor(14386765);
    // The text is the value as eight hexadecimal digits after a dollar sign: 14386765 is 0xDB864D,
    // padded to 00DB864D.
    EXPECT_EQ(prf(QStringLiteral("GGstClr")), QStringLiteral("$00DB864D"));
    browser->TitleBar->SetGestureTrailColor(255);
    EXPECT_EQ(prf(QStringLiteral("GGstClri")), QStringLiteral("255"));
    // A colour that has a name is stored by that name: 255 has only the red byte set, so it is
    // clRed.
    EXPECT_EQ(prf(QStringLiteral("GGstClr")), QStringLiteral("clRed"));
    EXPECT_EQ(browser->TitleBar->sGestureTrailColorName, QStringLiteral("clRed"));
    EXPECT_EQ(browser->StatusBar.shpGestColor->BrushColor(), QColor(255, 0, 0));
}

// Two schemes give two different title bars in the window as drawn. With
// CORVALON_TITLEBAR_SHOTS naming a folder the two pictures are kept there.
TEST_F(TitleBarLookTest, TwoSchemesLookDifferentInTheWindow)
{
    start();
    showAndFinishStartup();
    // Set once before both pictures, so they have the same size and differ only by what is
    // painted.
    browser->resize(1024, 700);
    auto shot = [this] {
        // Lets pending layout and paint events run first, so the picture shows the scheme just
        // chosen.
        QCoreApplication::processEvents();
        return browser->grab(QRect(QPoint(0, 0), QSize(browser->width(), 120))).toImage();
    };
    click(browser->PrefPages.btnDefaultTitleWave1);
    const QImage one = shot();
    click(browser->TitleBar->btnDefaultTitleWave2);
    const QImage two = shot();
    EXPECT_NE(one, two);
    // The title bar's own row differs, not only something beside it.
    const QPoint inBar = browser->Panels.pnlFeuxTop->mapTo(browser, QPoint(browser->Panels.pnlFeuxTop->width() / 2, 1));
    // Samples a pixel in the middle of the panel, one row below its top edge.
    EXPECT_NE(one.pixelColor(inBar), two.pixelColor(inBar));
    const QString folder = qEnvironmentVariable("CORVALON_TITLEBAR_SHOTS");
    // With the variable unset or empty nothing is written. The folder must already exist, since
    // saving an image does not create one.
    if (!folder.isEmpty()) {
        one.save(folder + QStringLiteral("/titlebar-scheme1.png"));
        two.save(folder + QStringLiteral("/titlebar-scheme2.png"));
    }
}

// A mini browser or download window of the program in front of the main window: the order in
// which the user last activated the program's windows decides.
TEST_F(TitleBarLookTest, HelperWindowInFrontOfTheMainWindow)
{
    start();
    showAndFinishStartup();
    QWidget pop;
    pop.setObjectName(QLatin1String(kClassBrowsePop));
    // Covers 100 to 399 across and 100 to 299 down, so (200, 200) lies inside it and (20, 20)
    // outside.
    pop.setGeometry(100, 100, 300, 200);
    pop.show();
    pop.activateWindow();
    // Sets Qt's own record of the active window, so the result does not rest on the window system
    // granting the activation.
    QApplication::setActiveWindow(&pop);
    QCoreApplication::processEvents();
    ASSERT_TRUE(browser->Host->ApplicationActive());

    bool inside = false;
    // Two answers come back: the return value says whether such a window is in front, and the last
    // argument whether the point lies inside it.
    EXPECT_TRUE(browser->TitleBar->BrowsePopOrDownloadWindowIsOnTopFunc(QPoint(200, 200), false, inside));
    EXPECT_TRUE(inside);
    EXPECT_TRUE(browser->TitleBar->BrowsePopOrDownloadWindowIsOnTopFunc(QPoint(20, 20), false, inside));
    EXPECT_FALSE(inside);
    // Asked for the download window only, a mini browser in front counts a click the message
    // hook saw inside it as the user's.
    browser->State.ptLastHookMouse = QPoint(150, 150);
    // The hook's point (150, 150) lies inside the mini browser, so this call also marks the click
    // and starts a countdown of 60 ticks.
    EXPECT_TRUE(browser->TitleBar->BrowsePopOrDownloadWindowIsOnTopFunc(QPoint(200, 200), true, inside));
    EXPECT_TRUE(browser->MasterTimer->state.bPopUserClicked);
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iPopUserClickTicksLeft), 60);

    // Painted inactive while the mini browser is in front.
    browser->MasterTimer->state.iBrowsePopCount = 1;
    // Starts as true, so finding it false afterwards shows that the call itself cleared it.
    browser->Marks.bTitleBarActive = true;
    browser->MakeTitleBarActiveIfTrue(false);
    EXPECT_FALSE(browser->Marks.bTitleBarActive);
    EXPECT_EQ(browser->TitleBar->gradTBar->ColorBegin(), QColor(72, 114, 210));

    // Behind the main window, or minimised, it does not count.
    browser->activateWindow();
    QApplication::setActiveWindow(browser);
    QCoreApplication::processEvents();
    EXPECT_FALSE(browser->TitleBar->BrowsePopOrDownloadWindowIsOnTopFunc(QPoint(200, 200), false, inside));
    // Brought to the front again before it is minimised, so being minimised is what makes the
    // answer false and not its place behind the main window.
    pop.activateWindow();
    QApplication::setActiveWindow(&pop);
    pop.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(browser->TitleBar->BrowsePopOrDownloadWindowIsOnTopFunc(QPoint(200, 200), false, inside));
}
