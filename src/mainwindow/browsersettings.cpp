// The settings step of the window's creation: the [prf] values shown in the preference
// controls and feature buttons, the home page and the launch page, the first run of a user; and
// the handlers that write a preference the moment its control changes.
#include "browsersettings.h"

#include "browserwindow.h"
#include "desktopintegration.h"
#include "cvnform.h"
#include "downloads/downloadsmodule.h"
#include "favourites/favouritesmodule.h"
#include "foundation//basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/gradient.h"
#include "foundation/helpercontrol.h"
#include "foundation/inputhelpers.h"
#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "foundation/texthelpers.h"
#include "foundation/imgbtn.h"
#include "mastertimer.h"
#include "mousegestures.h"
#include "navigation/navigationmodule.h"
#include "news/newsmodule.h"
#include "pictures/picturesmodule.h"
#include "platform/registry.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"
#include "foundation/warnonce.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

const std::vector<TPrefBinding> &PrefControlBindings()
{
    static const std::vector<TPrefBinding> table = {
        { "UpCl2C", "cbClick2CapturePic", false, false },
        { "SupNvNPC", "cbSuppressNav4PicDL", false, false },
        { "ShTonTBr", "cbShowPageTitleOnTitleBar", false, true },
        { "UDbCPcMu", "cbBringUpDoubleClickImageMenu", false, true },
        { "UDbCTxMu", "cbBringUpDoubleClickTextMenu", false, true },
        { "GnPgThbs", "cbGenerateThumbs", false, true },
        { "HdInCtOAr", "cbHideInfoCenterOnArm", false, false },
        { "UAuAlm", "cbAlarmAudible", false, false },
        { "URnQSch", "chkbxIncludeURLsInSearch", false, false },
        { "ClQMgOnG", "cbCloseQuickGroupManagerOnLaunch", false, false },
        { "DoDMgAct", "cbUseCorvalDLMgr", false, true },
        { "AlrWhFlgWFd", "cbxAlertWhenFlaggedWordsFound", false, true },
        { "ShClCldr", "cbShowClockCalendar", false, false },
        { "ShRemCtdn", "cbShowReminderStatusPanel", false, false },
        { "ClsCpdTbOnBk", "cbClosedCapdTabsOnBackBtn1", false, true },
        { "BrgPpsFrntDn", "cbBringPopsToFrontWhenDoneLoading1", false, true },
        { "BkAftClsCpdPp", "cbGoBackAfterClosingCapdPopOrImage1", false, true },
        { "BkAftClsCtxSch", "cbGoBackAfterClosingCapdContextMenuSrch1", false, true },
        { "BrgCpdPpFrt", "cbBringCapdTabsToFrontWhenDone1", false, true },
        { "ShwActFlDlg", "cbShowFileActionPrefDlg1", false, true },
        { "LaNfdNTb", "chkbxLaunchNewsfeedInNewTab1", false, true },
        { "LaNfCautMd", "chkbxNewsfeedInCautious", false, true },
        { "AlNwWn2MiniPps", "rbAllNewWindowsToMiniPops", false, false, "rbCorvalDecideCapWinOrTabs" },
        { "StpLodOnAdBInt", "cbxStopLoadingOnAddrBarInteraction", false, true },
        { "LgrFltgPrvs", "rbShowLargerFloatingPreviews", false, true, "rbShowSmallMediaWindowPreviews" },
        { "NvBkOBkpc", "cbxBackOnBackspace", false, true },
        { "ImwsDsOSec", "cbxDisableInternetMouseKeybOnSecure", false, true },
        { "CkdUdtsAu", "cbCheckForCorvalUpdates", false, true },
        { "DpQkLdIon", "cbxEnableQuickLoad", false, true },
        { "EEvIsCptr", "cbEvilInstallIntercept", false, true },
        { "klflshwads", "cbKillAllFlashWithAdBlocker", true, true },
        { "NnStAltKSx1", "cbNonStandardAltKeyShortsDisabled", true, true },
        { "NnStCtrKSx2", "cbNonStandardCtrlKeyShortsDisabled", true, true },
        { "NnStFunKSx3", "cbNonStandardFuncKeyShortsDisabled", true, true },
        { "ApHntsOn", "cbShowHints", false, true },
        { "PtrAutoPos", "cbPointAutoPosition", false, true },
        { "Unamnicktitl", "cbShowUsernameOrNickOnTitlebar", false, true },
        { "TBRvrsADrc", "cbxReverseAnimDirection", false, true },
        { "OnyAnWvOnPPrg", "cbxOnlyAnimateWhilePageIsLoading", false, true },
        { "TBRvrsCrs", "cbxReverseGradient", false, true },
    };
    return table;
}

const TPrefBinding *PrefBindingForControl(const char *control)
{
    for (const TPrefBinding &b : PrefControlBindings())
        if (qstrcmp(b.control, control) == 0 || (b.falseControl && qstrcmp(b.falseControl, control) == 0))
            return &b;
    return nullptr;
}

const TPrefBinding *PrefBindingForKey(const char *key)
{
    for (const TPrefBinding &b : PrefControlBindings())
        if (qstricmp(b.key, key) == 0)
            return &b;
    return nullptr;
}

namespace {

// Sets a control's tick, only when it differs (a change runs its handler).
void setTicked(QAbstractButton *control, bool ticked)
{
    if (control && control->isChecked() != ticked)
        control->setChecked(ticked);
}

} // namespace

QString TfrmBrowser::ReadPlatformStartPageFunc()
{
    const std::optional<QString> page = Registry::readString(
        Registry::Hive::CurrentUser, QStringLiteral("\\Software\\Microsoft\\Internet Explorer\\Main"),
        QStringLiteral("Start Page"));
    return page ? TrimLowChars(*page) : QString();
}

QString TfrmBrowser::ReadUserHomePageFunc(const QString &userName)
{
    const QString key = TfrmCVN::HomePageKey(userName);
    if (userName.isEmpty() || !Registry::keyExists(Registry::Hive::CurrentUser, key))
        return ReadPlatformStartPageFunc();
    return Registry::readString(Registry::Hive::CurrentUser, key, QString()).value_or(QString());
}

void TfrmBrowser::ApplySettingsToControls()
{
    auto binding = [this](const char *key) {
        const TPrefBinding *b = PrefBindingForKey(key);
        if (!b)
            return;
        const bool value = Prf.boolValue(QLatin1String(b->key));
        auto *control = findChild<QAbstractButton *>(QLatin1String(b->control));
        if (b->falseControl) {
            setTicked(value ? control : findChild<QAbstractButton *>(QLatin1String(b->falseControl)), true);
            return;
        }
        setTicked(control, b->inverted ? !value : value);
    };

    // Pop Catcher and link previews: the switch is set to the opposite and clicked.
    StatusBar.btnPopCatcherONOFF->setTag(Prf.boolValue(QStringLiteral("ppctonof")) ? 0 : 1);
    Protection->btnPopCatcherONOFFClick(StatusBar.btnPopCatcherONOFF);
    StatusBar.btnLinkPreviewONOFF->setTag(Prf.boolValue(QStringLiteral("lkprvonof")) ? 0 : 1);
    Pictures->btnLinkPreviewONOFFClick(StatusBar.btnLinkPreviewONOFF);

    // The clickless scroller and its skid pad.
    const bool skidPad = Prf.boolValue(QStringLiteral("visskpd"));
    StatusBar.Hideclicklessskidpad1->setText(skidPad ? QStringLiteral(" Hide clickless skidpad")
                                           : QStringLiteral(" Show clickless skidpad"));
    StatusBar.imageSkidPad->setVisible(skidPad);
    CleanScreen->bSkidPadVisible = skidPad;
    const int range = Prf.intValue(QStringLiteral("clskdprg"));
    if (range >= 2 && range <= 4) {
        StatusBar.ClicklessSkidpadRangeLarge1->setChecked(range == 2);
        StatusBar.ClicklessSkidpadRangeMedium1->setChecked(range == 3);
        StatusBar.ClicklessSkidpadRangeSmall1->setChecked(range == 4);
    }
    const bool scroller = Prf.boolValue(QStringLiteral("visclscr"));
    StatusBar.Hideclicklessscroller1->setText(scroller ? QStringLiteral(" Hide clickless speed scroller")
                                             : QStringLiteral(" Show clickless speed scroller"));
    StatusBar.imageClicklessScroll->setVisible(scroller);
    CleanScreen->bClicklessScrollerVisible = scroller;
    const int speed = Prf.intValue(QStringLiteral("clscrsp"));
    if (speed == 4 || speed == 2) {
        StatusBar.Clicklessscrollspeedslowtoveryfast1->setChecked(speed == 4);
        StatusBar.Clicklessscrollspeedslowtomedium1->setChecked(speed == 2);
    }
    StatusBar.DontactivateclicklessspeedscrolluntilIclick1->setChecked(Prf.boolValue(QStringLiteral("visclscrDAUC")));
    Reminder.editSnooze->setText(Prf.stringValue(QStringLiteral("sEditSnoozeText")));
    FeaturePages.lblEditDiscard->setText(Prf.stringValue(QStringLiteral("sDisPgTx")));

    binding("UpCl2C");
    binding("SupNvNPC");
    if (!Prf.boolValue(QStringLiteral("AcTb2Lf")))
        TabSlots->btnTabDirectionAfterCloseClick(nullptr);
    binding("ShTonTBr");
    TitleStrip.lblTitleBarCaption->setVisible(PrefPages.cbShowPageTitleOnTitleBar->isChecked());
    binding("UDbCPcMu");
    binding("UDbCTxMu");
    binding("GnPgThbs");
    TabStrip.bGenerateThumbs = PrefPages.cbGenerateThumbs->isChecked();
    ControlPanel.btnShowVisHist->setVisible(TabStrip.bGenerateThumbs);
    binding("HdInCtOAr");
    binding("UAuAlm");
    binding("URnQSch");
    binding("ClQMgOnG");
    binding("DoDMgAct");
    Downloads->bEnableDownloadManager = PrefPages.cbUseCorvalDLMgr->isChecked();
    Downloads->GoSetMiscDownloadManagerCaptionsIncDownloadForm();
    binding("AlrWhFlgWFd");
    Navigation->UpdateVedaVuzoButtonHintAndMenuCaption();
    binding("ShClCldr");
    FeaturePages.pnlClockCalendar->setVisible(Reminder.cbShowClockCalendar->isChecked());
    binding("ShRemCtdn");
    binding("ClsCpdTbOnBk");
    binding("BrgPpsFrntDn");
    binding("BkAftClsCpdPp");
    binding("BkAftClsCtxSch");
    binding("BrgCpdPpFrt");
    binding("ShwActFlDlg");
    binding("LaNfdNTb");
    binding("LaNfCautMd");
    News->bLaunchNewsfeedInNewTab = PrefPages.chkbxLaunchNewsfeedInNewTab1->isChecked();
    News->bNewsfeedInCautious = PrefPages.chkbxNewsfeedInCautious->isChecked();
    PrefPages.spineditNewsWeeks->setValue(Prf.intValue(QStringLiteral("wAkNwSts")));

    // The launch page: a new user (no UDlHePae in the file) starts with about:clicks as the
    // home page.
    bool launchChoiceKnown = false;
    PrefStore.Read(prf::UDlHePae, &launchChoiceKnown);
    if (launchChoiceKnown) {
        if (Prf.boolValue(QStringLiteral("UDlHePae")))
            PrefPages.rbUseAsHomePage->setChecked(true);
        else if (Prf.intValue(QStringLiteral("AlLnChoPtn")) == 1)
            PrefPages.rbUseAboutClicksWhenLaunching->setChecked(true);
        else
            PrefPages.rbUseBlankWhenLaunching->setChecked(true);
    } else {
        PrefPages.lstf27->setText(State.sAboutClicks);
        btnAHpClick(nullptr);
        PrefPages.rbUseAsHomePage->setChecked(true);
    }

    binding("AlNwWn2MiniPps");
    Protection->bAllNewWindowsToMiniPops = Prf.boolValue(QStringLiteral("AlNwWn2MiniPps"));
    // The popup blocker's two levels, its button and the popup page's radio buttons.
    Protection->ApplyPopupLevelsFromPrefs(Prf.intValue(QStringLiteral("IntPopZapL")),
                                          Prf.intValue(QStringLiteral("ExtIEPopL")));

    // The link-preview delay.
    int delay = Prf.intValue(QStringLiteral("TbThbPrvDelai"));
    if (delay > 0) {
        PrefPages.rbShowPreviewsDelaySpecified->setChecked(true);
        if (delay > 99)
            delay = 40;
        PrefPages.lblThumbDelay->show();
        PrefPages.spinThumbDelay->show();
        PrefPages.lblThumbDelay->setText(QString::number(delay));
    } else {
        delay = 0;
        PrefPages.rbShowPreviewsInstantly->setChecked(true);
        PrefPages.lblThumbDelay->hide();
        PrefPages.spinThumbDelay->hide();
    }
    TabStrip.iTabThumbDelay = delay;
    Prf.set(QStringLiteral("TbThbPrvDelai"), delay);

    binding("StpLodOnAdBInt");

    State.bCloseThenRelaunchSameTabs = Prf.boolValue(QStringLiteral("URRlncOCl"));

    // The home page, whatever the launch choice was.
    State.sHomePageURL = ReadUserHomePageFunc(sUserName);
    PrefPages.lstf27->setText(State.sHomePageURL);

    binding("LgrFltgPrvs");
    binding("NvBkOBkpc");
    binding("ImwsDsOSec");
    binding("CkdUdtsAu");
    binding("DpQkLdIon");
    binding("EEvIsCptr");
    binding("klflshwads");
    binding("NnStAltKSx1");
    binding("NnStCtrKSx2");
    binding("NnStFunKSx3");

    // The first run of a user, then the ad blocker's look.
    MasterTimer->state.bShowAds = Prf.boolValue(QStringLiteral("gfsnfrnt1"));
    StartRecords->bFirstRunOfUser = Prf.boolValue(QStringLiteral("1xUsStaIns"));
    if (StartRecords->bFirstRunOfUser)
        DoFirstRunWork();
    ApplyAdBlockerButtonLook();

    // Mouse gestures.
    const bool gesturesOn = Prf.boolValue(QStringLiteral("gestops"));
    MasterTimer->bracket.bGesturesOn = gesturesOn;
    setTicked(PrefPages.cbxNoGestures, !gesturesOn);
    const std::pair<QCheckBox *, bool *> gestures[] = {
        { PrefPages.cbxGoBack, &Gestures->bGestGoBack },     { PrefPages.cbxGoFwd, &Gestures->bGestGoFwd },
        { PrefPages.cbxGoTop, &Gestures->bGestGoTop },       { PrefPages.cbxGoBottom, &Gestures->bGestGoBottom },
        { PrefPages.cbxNewTab, &Gestures->bGestNewTab },     { PrefPages.cbxCloseTab, &Gestures->bGestCloseTab },
        { PrefPages.cbxNextTab, &Gestures->bGestNextTab },   { PrefPages.cbxPreviousTab, &Gestures->bGestPreviousTab },
        { PrefPages.cbxHomePage, &Gestures->bGestHomePage },
    };
    const char *const gestureKeys[] = { "cgstGoBack",   "cgstGoFwd",   "cgstGoTop",       "cgstGoBottom", "cgstNewTab",
                                        "cgstCloseTab", "cgstNextTab", "cgstPreviousTab", "cgstHomePage" };
    for (int i = 0; i < 9; ++i) {
        *gestures[i].second = Prf.boolValue(QLatin1String(gestureKeys[i]));
        setTicked(gestures[i].first, *gestures[i].second);
    }
    StatusBar.btnGesturesONOFF->setTag(gesturesOn ? 0 : 1);
    btnGesturesONOFFClick(StatusBar.btnGesturesONOFF);

    binding("ApHntsOn");
    binding("PtrAutoPos");

    // The user name or nickname on the title bar.
    binding("Unamnicktitl");
    const QString nickname = Prf.stringValue(QStringLiteral("Unamniktistr"));
    PrefPages.editUsernameOrNickname->setText(nickname);
    QPalette palette = TitleStrip.lblUsernameNickOtherTitlebar->palette();
    palette.setColor(QPalette::WindowText, colorFromPlatformInt(Prf.intValue(QStringLiteral("TbarFtClo"))));
    TitleStrip.lblUsernameNickOtherTitlebar->setPalette(palette);
    TitleStrip.lblUsernameNickOtherTitlebar->setText(Prf.boolValue(QStringLiteral("Unamnicktitl")) && !nickname.trimmed().isEmpty()
                                              ? nickname
                                              : QStringLiteral("Corvalon"));
    TitleStrip.lblUsernameNickOtherTitlebar->show();

    // The reminder's mode.
    if (Prf.boolValue(QStringLiteral("AlCntdnMd"))) {
        Reminder.rbCountdown->setChecked(true);
        News->ShowCountdownModeControls();
    } else {
        Reminder.rbClockTime->setChecked(true);
        News->ShowClockModeControls();
    }

    TitleBar->ShowTitleBarLookInControls();
}

void TfrmBrowser::ApplyAdBlockerButtonLook()
{
    const bool adsShown = MasterTimer->state.bShowAds;
    TImgBtn *look = adsShown ? Templates.btnAdsON : Templates.btnAdsOFF;
    StatusBar.btnAdsONOFF->TakePicturesFrom(look);
    if (look)
        SetControlHint(StatusBar.btnAdsONOFF, ControlHint(look));
    StatusBar.lblAdsObjsKilled->setVisible(!adsShown);
    StatusBar.btnAdsONOFF->setTag(0);
}

void TfrmBrowser::DoFirstRunWork()
{
    try {
        // 1. The application and the window come to the front.
        raise();
        activateWindow();
        // 2. The default title-bar look: the preset buttons' handler with the default's button.
        TitleBar->btnPresetTitleWave1Click(PrefPages.btnDefaultTitleWave1);
        // 3. Ads are shown.
        MasterTimer->state.bShowAds = true;
        Prf.set(QStringLiteral("gfsnfrnt1"), true);
        PrefStore.Write(prf::gfsnfrnt1, true);
        // 4. The home page.
        const int answer = MessageDlgCorval(
            QStringLiteral("One-time Corval User Home Page Setup"),
            QStringLiteral("\rYour Corvalon home page has been temporarily set to:\r\r                    "
                           "\"about:clicks\"\r\rabout:clicks assembles more than 50 of the web's most popular "
                           "websites, allowing you to quickly launch multiple sites into background tabs from a "
                           "single page.  You can change your home page at any time using Corval User "
                           "Preferences.\r\rPress Yes to try about:clicks as your home page,\r\rPress No to set a "
                           "different home page now..."),
            kGlyphInformation, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
        if (answer == kResultNo) {
            QString proposal = ReadPlatformStartPageFunc();
            if (proposal.isEmpty())
                proposal = QStringLiteral("http://");
            frmCVN->InvokeCorvalHomePageDlgForThisOwnerThisURL(this, proposal);
        }
    } catch (const std::exception &) {
        // the first-run record below is made all the same
    }
    // 5. The first run is recorded once it is written.
    if (!Marks.bTimerTHXEnabled)
        QCoreApplication::processEvents();
    if (PrefStore.Write(prf::_1xUsStaIns, false)) {
        StartRecords->bFirstRunOfUser = false;
        Prf.set(QStringLiteral("1xUsStaIns"), false);
    }
}

void TfrmBrowser::btnAHpClick(QObject *)
{
    const QString text = TrimLowChars(PrefPages.lstf27->text());
    if (!TDesktopIntegration::HomePageTextIsValid(text)) {
        if (bStartingUp) {
            State.sHomePageURL = QStringLiteral("about:blank");
            return;
        }
        SimpleCorvalWarningMessage(QStringLiteral("\r\r           Invalid URL."), TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    State.sHomePageURL = text;
    frmCVN->WriteUserHomePageToReg();
    Prf.set(QStringLiteral("UDlHePae"), true);
    {
        const QSignalBlocker quiet(PrefPages.rbUseAsHomePage);
        PrefPages.rbUseAsHomePage->setChecked(true);
    }
    PrefStore.Write(prf::UDlHePae, true);
}

void TfrmBrowser::rbHomePageChoicesClick(QObject *sender)
{
    auto *radio = qobject_cast<QRadioButton *>(sender);
    if (!radio || !radio->isChecked())
        return;
    if (radio == PrefPages.rbUseAsHomePage) {
        Prf.set(QStringLiteral("UDlHePae"), true);
        if (!bStartingUp)
            PrefStore.Write(prf::UDlHePae, true);
        return;
    }
    const int choice = radio == PrefPages.rbUseAboutClicksWhenLaunching ? 1 : 2;
    Prf.set(QStringLiteral("UDlHePae"), false);
    if (bStartingUp)
        return;
    Prf.set(QStringLiteral("AlLnChoPtn"), choice);
    PrefStore.Write(prf::UDlHePae, false);
    PrefStore.Write(prf::AlLnChoPtn, choice);
}

void TfrmBrowser::cbGenericPreferencesCheckboxClick(QObject *sender)
{
    auto *control = qobject_cast<QAbstractButton *>(sender);
    if (!control || Run.bShuttingDown || Run.bDestroying)
        return;
    const QByteArray name = control->objectName().toLatin1();
    // The preview delay's two radio buttons.
    if (control == PrefPages.rbShowPreviewsInstantly || control == PrefPages.rbShowPreviewsDelaySpecified) {
        if (!control->isChecked())
            return;
        const bool instant = control == PrefPages.rbShowPreviewsInstantly;
        const int delay = instant ? 0 : 40;
        TabStrip.iTabThumbDelay = delay;
        Prf.set(QStringLiteral("TbThbPrvDelai"), delay);
        PrefPages.lblThumbDelay->setVisible(!instant);
        PrefPages.spinThumbDelay->setVisible(!instant);
        if (!instant)
            PrefPages.lblThumbDelay->setText(QStringLiteral("40"));
        if (!bStartingUp)
            PrefStore.Write(prf::TbThbPrvDelai, delay);
        return;
    }
    // The Antifreeze switch keeps no state of its own: its warn-once key holds it, TRUE when
    // the box is not ticked.
    if (control == PrefPages.cbxEnableCorvalAntifreeze) {
        if (!bStartingUp)
            PrefStore.Write(wonce::DntShwAFrz4Evr, !control->isChecked());
        return;
    }
    const TPrefBinding *binding = PrefBindingForControl(name.constData());
    if (!binding || !binding->writtenOnChange)
        return;
    bool value = control->isChecked();
    if (binding->falseControl) {
        // A radio pair: only the button that became ticked speaks.
        if (!value)
            return;
        value = qstrcmp(binding->control, name.constData()) == 0;
    } else if (binding->inverted) {
        value = !value;
    }
    const QString key = QLatin1String(binding->key);
    Prf.set(key, value);

    // The state that follows at once.
    if (control == PrefPages.cbGenerateThumbs) {
        TabStrip.bGenerateThumbs = value;
        ControlPanel.btnShowVisHist->setVisible(value);
        if (value && !bStartingUp)
            LaunchCorvalKindlemasterForThisUserIfNotInMemory();
    } else if (control == PrefPages.cbShowPageTitleOnTitleBar) {
        TitleStrip.lblTitleBarCaption->setVisible(value);
    } else if (control == PrefPages.cbUseCorvalDLMgr) {
        Downloads->bEnableDownloadManager = value;
        if (!bStartingUp) {
            if (value && !Downloads->DownloadForm)
                Check4AndCreateDLFormIfNeeded(-1);
            Downloads->GoSetMiscDownloadManagerCaptionsIncDownloadForm();
        }
    } else if (control == PrefPages.cbxAlertWhenFlaggedWordsFound) {
        if (!bStartingUp) {
            Navigation->UpdateVedaVuzoButtonHintAndMenuCaption();
            // Unticking closes a visible Veda Vuzo panel, ticking opens a hidden one: the word
            // flagger's button shows or hides it.
            if (Widgets.pnlFlagger && value == Widgets.pnlFlagger->isHidden())
                Navigation->btnWordFlaggerClick(nullptr);
        }
    } else if (control == PrefPages.cbxReverseGradient) {
        // The title bar's gradient turns at once; the animation keeps it so.
        TitleBar->gradTBar->setReverse(value);
        TitleBar->TitleAnimationFollowsControls();
    } else if (control == PrefPages.cbxReverseAnimDirection || control == PrefPages.cbxOnlyAnimateWhilePageIsLoading) {
        TitleBar->TitleAnimationFollowsControls();
    } else if (control == PrefPages.chkbxLaunchNewsfeedInNewTab1) {
        News->bLaunchNewsfeedInNewTab = value;
    } else if (control == PrefPages.chkbxNewsfeedInCautious) {
        News->bNewsfeedInCautious = value;
    } else if (control == PrefPages.cbShowUsernameOrNickOnTitlebar) {
        if (!bStartingUp) {
            PrefStore.Write(prf::Unamniktistr, PrefPages.editUsernameOrNickname->text());
            const QString nickname = PrefPages.editUsernameOrNickname->text();
            TitleStrip.lblUsernameNickOtherTitlebar->setText(value && !nickname.trimmed().isEmpty() ? nickname
                                                                                         : QStringLiteral("Corvalon"));
        }
    }
    if (!bStartingUp)
        PrefStore.Write(TPrefKey<bool>(kPrefsSection, binding->key), value);
}

void TfrmBrowser::btnGesturesONOFFClick(QObject *sender)
{
    const bool turnOff = StatusBar.btnGesturesONOFF->Tag() == 1;
    TImgBtn *look = turnOff ? Templates.btnGesturesOff : Templates.btnGesturesOn;
    StatusBar.btnGesturesONOFF->TakePicturesFrom(look);
    if (look)
        SetControlHint(StatusBar.btnGesturesONOFF, ControlHint(look));
    StatusBar.btnGesturesONOFF->setTag(turnOff ? 0 : 1);
    bool &bGesturesOn = MasterTimer->bracket.bGesturesOn;
    bGesturesOn = !turnOff;
    Prf.set(QStringLiteral("gestops"), bGesturesOn);
    if (bStartingUp || !sender)
        return;
    PrefStore.Write(prf::gestops, bGesturesOn);
    {
        const QSignalBlocker quiet(PrefPages.cbxNoGestures);
        PrefPages.cbxNoGestures->setChecked(!bGesturesOn);
    }
    Gestures->EnableGestureCheckboxes(bGesturesOn);
}

void TfrmBrowser::cbxGestureSettingsClick(QObject *sender)
{
    auto *box = qobject_cast<QCheckBox *>(sender);
    if (!box || Run.bShuttingDown || Run.bDestroying)
        return;
    bool &bGesturesOn = MasterTimer->bracket.bGesturesOn;
    if (box == PrefPages.cbxNoGestures) {
        bGesturesOn = !box->isChecked();
        Gestures->EnableGestureCheckboxes(bGesturesOn);
        Prf.set(QStringLiteral("gestops"), bGesturesOn);
        if (!bStartingUp)
            PrefStore.Write(prf::gestops, bGesturesOn);
        // The switch follows without writing again.
        StatusBar.btnGesturesONOFF->setTag(bGesturesOn ? 0 : 1);
        btnGesturesONOFFClick(nullptr);
        return;
    }
    const std::tuple<QCheckBox *, bool *, const TPrefKey<bool> *> switches[] = {
        { PrefPages.cbxGoBack, &Gestures->bGestGoBack, &prf::cgstGoBack },       { PrefPages.cbxGoFwd, &Gestures->bGestGoFwd, &prf::cgstGoFwd },
        { PrefPages.cbxGoTop, &Gestures->bGestGoTop, &prf::cgstGoTop },          { PrefPages.cbxGoBottom, &Gestures->bGestGoBottom, &prf::cgstGoBottom },
        { PrefPages.cbxNewTab, &Gestures->bGestNewTab, &prf::cgstNewTab },       { PrefPages.cbxCloseTab, &Gestures->bGestCloseTab, &prf::cgstCloseTab },
        { PrefPages.cbxNextTab, &Gestures->bGestNextTab, &prf::cgstNextTab },    { PrefPages.cbxPreviousTab, &Gestures->bGestPreviousTab, &prf::cgstPreviousTab },
        { PrefPages.cbxHomePage, &Gestures->bGestHomePage, &prf::cgstHomePage },
    };
    for (const auto &[control, variable, key] : switches) {
        if (control != box)
            continue;
        *variable = box->isChecked();
        Prf.set(QLatin1String(key->key), *variable);
        if (!bStartingUp)
            PrefStore.Write(*key, *variable);
    }
}

void TfrmBrowser::ConnectFormHandlers()
{
    // Back and Forward with their history drop-downs.
    TabSlots->BindHistoryControls();
    // The address bar's history drop-down, its popup and the session history under Home.
    Favourites->BindHistoryDropDown();
    // The preference controls served by the shared handler.
    for (const TPrefBinding &binding : PrefControlBindings()) {
        if (!binding.writtenOnChange)
            continue;
        for (const char *name : { binding.control, binding.falseControl }) {
            if (!name)
                continue;
            if (auto *control = findChild<QAbstractButton *>(QLatin1String(name)))
                connect(control, &QAbstractButton::toggled, this,
                        [this, control] { cbGenericPreferencesCheckboxClick(control); });
        }
    }
    for (QAbstractButton *control :
         std::initializer_list<QAbstractButton *> { PrefPages.rbShowPreviewsInstantly, PrefPages.rbShowPreviewsDelaySpecified })
        connect(control, &QAbstractButton::toggled, this,
                [this, control] { cbGenericPreferencesCheckboxClick(control); });
    for (QCheckBox *box : { PrefPages.cbxNoGestures, PrefPages.cbxGoBack, PrefPages.cbxGoFwd, PrefPages.cbxGoTop, PrefPages.cbxGoBottom, PrefPages.cbxNewTab, PrefPages.cbxCloseTab,
                            PrefPages.cbxNextTab, PrefPages.cbxPreviousTab, PrefPages.cbxHomePage })
        connect(box, &QAbstractButton::toggled, this, [this, box] { cbxGestureSettingsClick(box); });
    for (QRadioButton *radio : { PrefPages.rbUseAsHomePage, PrefPages.rbUseAboutClicksWhenLaunching, PrefPages.rbUseBlankWhenLaunching })
        connect(radio, &QAbstractButton::toggled, this, [this, radio] { rbHomePageChoicesClick(radio); });
    connect(PrefPages.btnAHp, &TImgBtn::clicked, this, [this] { btnAHpClick(PrefPages.btnAHp); });
    // The address bar: its keys, clicks and focus, the Go button and the history drop-down.
    Favourites->ConnectAddressBar();
    // The feature switches of the bottom bar and the control panel.
    connect(StatusBar.btnPopCatcherONOFF, &TImgBtn::clicked, this,
            [this] { Protection->btnPopCatcherONOFFClick(StatusBar.btnPopCatcherONOFF); });
    connect(StatusBar.btnLinkPreviewONOFF, &TImgBtn::clicked, this,
            [this] { Pictures->btnLinkPreviewONOFFClick(StatusBar.btnLinkPreviewONOFF); });
    connect(StatusBar.btnGesturesONOFF, &TImgBtn::clicked, this, [this] { btnGesturesONOFFClick(StatusBar.btnGesturesONOFF); });
    connect(ControlPanel.btnTabDirectionAfterClose, &TImgBtn::clicked, this,
            [this] { TabSlots->btnTabDirectionAfterCloseClick(ControlPanel.btnTabDirectionAfterClose); });
    ConnectButtonHandlers();
}
