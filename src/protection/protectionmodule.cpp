/*
 * Keeps the main window's protection state: the default trust level for new tabs, the popup
 * switches, the permanent popup lists and a table of engine features. Popup lists go from file to
 * lines to look-up rules, and each look-up first compares file stamps so that an edited file is
 * read again. A feature request is recorded in the registry, then stored in m_features, and
 * reaches the web engine only for popup management. Trust levels 5, 3 and 1 run through the
 * button, the tab menu and the script options of a browser. Buttons and boxes are reached through
 * Controls, where a pointer can be null.
 */
#include "protectionmodule.h"

#include "downloads/downloadsport.h"

#include "foundation/basiccontrols.h"
#include "foundation/guardedstep.h"
#include "foundation/messagedlg.h"
#include "foundation/prefsfile.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/standin.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/texthelpers.h"
#include "foundation/prefstore.h"
#include "foundation/imgbtn.h"
#include "foundation/warnonce.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "platform/registry.h"
#include "platform/webbrowser.h"
#include "platform/webengineenv.h"
#include "platform/webprofile.h"
#include "protection/adheuristics.h"
#include "protection/dialogwording.h"
#include "slots/tabslotsport.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace {

// An index into FeatureNames and m_features, where it stands for FEATURE_WEBOC_POPUPMANAGEMENT. It
// has to move along if the names are ever reordered.
constexpr int kFeaturePopupManagement = 5;

// The suffix of the template buttons for a control-panel mode.
QString modeSuffix(int mode)
{
    // Any mode other than 1 and 2 counts as the full panel, so the caller always gets a usable
    // suffix.
    switch (mode) {
    case 1:
        return QStringLiteral("Light");
    case 2:
        return QStringLiteral("Medium");
    default:
        return QStringLiteral("Full");
    }
}

} // namespace

TProtectionModule::TProtectionModule(TWindowHost &window, TRunState &run, TSlotTable &slotTable, TPrefStore &prefStore,
                                     TPeer<TMasterTimerPort> masterTimer, TPeer<TTabSlotsPort> tabSlots,
                                     TPeer<TNavigationPort> navigation, TPeer<TDownloadsPort> downloads,
                                     TPeer<TLayoutPort> layout, TPeer<TFloatingPanelsPort> floatingPanels,
                                     const QString &aboutBlank, const QString &aboutClicks)
    : Window(window)
    , Run(run)
    , Slots(slotTable)
    , PrefStore(prefStore)
    , MasterTimer(masterTimer)
    , TabSlots(tabSlots)
    , Navigation(navigation)
    , Downloads(downloads)
    , Layout(layout)
    , FloatingPanels(floatingPanels)
    , sAboutBlank(aboutBlank)
    , sAboutClicks(aboutClicks)
{
    // -1 means "never set", which CoInternetIsFeatureEnabled reports differently from 0, "switched
    // off".
    m_features.fill(-1);
    BuildSecModesMenu();
    BuildPopupKillerMenu();
}

void TProtectionModule::TakeStartValues()
{
    // 9 is none of the three levels the trust button accepts, so it cannot be mistaken for a
    // chosen one. ClearNewTabTrustLevel goes back to the same value.
    iNewTabTrustLevel = 9;
    iTrustLevelsOffered = 3;
    bHarmfulDomainsLoadPending = true;
}

// The look-up rules and file stamps are not touched. The cleared flags are enough, because both
// popup look-ups answer kNoRule while their flag is false.
void TProtectionModule::StartWithEmptyLists()
{
    slistPermPopupURLs.clear();
    slistPermPopupDomains.clear();
    slistAdWhitelist.clear();
    bPermPopupURLsInUse = false;
    bPermPopupDomainsInUse = false;
    bAdblockWhitelistInUse = false;
}

void TProtectionModule::ForgetShownZoneIcon()
{
    // Both get a nonsense text instead of an empty one, so even an empty name would differ from
    // what is remembered.
    sLastZoneIconFile = QStringLiteral("JabaWabaLabaFCr");
    sLastZoneIconResource = QStringLiteral("TingTangWalaWalaBingBang");
}

void TProtectionModule::ChooseNewTabTrustLevel(int level)
{
    // Stores the value unchecked and leaves the button as it is; ChangeTrustLevelButtonAndLevelTo
    // is the method that shows a level.
    iNewTabTrustLevel = level;
}

void TProtectionModule::ClearNewTabTrustLevel()
{
    iNewTabTrustLevel = 9;
}

// Keeps the level in the button's Tag and leaves iNewTabTrustLevel alone, so the two can hold
// different values.
void TProtectionModule::ChangeTrustLevelButtonAndLevelTo(int level)
{
    TImgBtn *button = Controls.btnSetSecurityMode;
    // Only the three levels are defaults; any other value changes nothing.
    if (!button || (level != 5 && level != 3 && level != 1))
        return;
    button->setTag(level);
    QString kind = QStringLiteral("btnJungleImages");
    if (level == 5)
        kind = QStringLiteral("btnTrustedImages");
    else if (level == 3)
        kind = QStringLiteral("btnCautiousImages");
    // The template is found by its object name, kind plus panel mode: level 3 in mode 2 looks for
    // "btnCautiousImagesMedium". Renaming a template button breaks this without a compile error.
    button->TakePicturesFrom(FindImgBtn(Window.Window(), kind + modeSuffix(Layout->ControlPanelMode())));
    SetControlHint(button,
                   QStringLiteral("(Current trust level: ") + ReturnSecurityLevelStringFromInteger(level) +
                       QStringLiteral(") - click to change default trust level for new tabs"));
}

// Answers whether trusted mode may go ahead: at once when the user has opted out of the warning,
// otherwise by a Yes/No question. Code 590 has to be the same in the opt-out test, the check box
// label and the dialog call, as it ties them to one warning.
bool TProtectionModule::ShowTrustedLevelWONCEWarningIfNotOptedOut(const QString &phrase)
{
    TPrefStore &prefs = PrefStore;
    if (UserHasOptedOutOfWarningForFunc(prefs, 590))
        return true;
    // The form has to exist before its check box label is set, and this may be its first use.
    if (!frmMessageDlg)
        CreateMessageDlgForm();
    if (const WarnOnceInfo *info = WarnOnceForCode(590))
        frmMessageDlg->lblDontShow->setText(QLatin1String(info->checkBoxLabel));
    // `phrase` ends the question: "on this tab" gives "Enable Trusted-site mode on this tab?".
    const QString text = QStringLiteral("\rWarning:  ") + QStringLiteral("Trusted-site") +
        QStringLiteral(" mode should only be enabled for web sites that you trust absolutely because it allows a "
                       "web page access to anything on your computer.") +
        QStringLiteral("\r\r") + QStringLiteral("Enable ") + QStringLiteral("Trusted-site") + QStringLiteral(" mode ") +
        phrase + QStringLiteral("?");
    bool agreed = false;
    try {
        agreed = MessageDlgCorval(QStringLiteral("Security Warning"), text, kGlyphWarning, kButtonsYesNo, 590,
                                  TfrmMessageDlg::Variant::MainWindow) == kResultYes;
    } catch (const std::exception &) {
        // The tick is saved even when the dialog ends in an exception, which then goes on to the
        // caller. SwitchPageTrustLevelClick catches it and leaves the trust level as it was.
        if (frmMessageDlg->chkBoxDontShow->isChecked())
            prefs.Write(wonce::ttLvAdUws, true);
        throw;
    }
    if (frmMessageDlg->chkBoxDontShow->isChecked())
        prefs.Write(wonce::ttLvAdUws, true);
    return agreed;
}

void TProtectionModule::btnPopCatcherONOFFClick(QObject *)
{
    TImgBtn *button = Controls.btnPopCatcherONOFF;
    if (!button)
        return;
    // The Tag holds the current state, 1 for on, so a click asks for the opposite. From Tag 0 the
    // click ends with Tag 1, bPopCatcherOn true and true written to the store.
    const bool turnOn = button->Tag() != 1;
    // Switching it on asks first (after start-up); No leaves it off.
    if (turnOn && !Run.bStartingUp && !ShowPopCatcherWarningIfNotOptedOut())
        return;
    const TImgBtn *look = turnOn ? Controls.btnPopCatcherON : Controls.btnPopCatcherOFF;
    button->TakePicturesFrom(look);
    if (look)
        SetControlHint(button, ControlHint(look));
    button->setTag(turnOn ? 1 : 0);
    bPopCatcherOn = turnOn;
    // During start-up the switch takes its look and state only: no question is asked and the
    // stored preference is not written.
    if (Run.bStartingUp)
        return;
    PrefStore.Write(prf::ppctonof, turnOn);
}

namespace {

// Reads one permanent popup list file and builds its look-up (on any thread): the file's lines
// as they are, with the stamp the file had before it was read.
template<typename TRules>
TProtectionModule::TReadPopupList<TRules> readPopupList(const QString &path)
{
    TProtectionModule::TReadPopupList<TRules> list;
    // The stamp has to be taken before the read. If the file changes while it is being read, the
    // stored stamp is then the older one, and the next refresh sees a difference and reads again.
    // Taken afterwards, it would hide that change.
    list.stamp = PopupLists::StampOf(path);
    list.read = PopupLists::ReadListFile(path, list.lines);
    if (list.read)
        list.rules = TRules(list.lines);
    return list;
}

// Takes a list read: the in-use flag is set while the list has a line. A file that could not be
// read changes nothing.
template<typename TRules>
void takePopupList(TProtectionModule::TReadPopupList<TRules> &&read, QStringList &lines, bool &inUse, TRules &rules,
                   PopupLists::TFileStamp &stamp)
{
    // The old stamp stays as well, so while the file's stamp differs from it, every refresh tries
    // the read again.
    if (!read.read)
        return;
    lines = std::move(read.lines);
    // Tests `lines`, not `read.lines`, which has just been moved from.
    inUse = !lines.isEmpty();
    rules = std::move(read.rules);
    stamp = read.stamp;
}

} // namespace

void TProtectionModule::LoadPermanentPopupURLListFile()
{
    // A background load still under way has to finish first; otherwise its older result could
    // arrive later and replace what is read here.
    PopupListsLoad.Wait();
    takePopupList(readPopupList<PopupLists::TUrlRules>(QDir(sUserKvdatDir).filePath(PopupLists::kUrlListFile)),
                  slistPermPopupURLs, bPermPopupURLsInUse, PermPopupURLRules, PermPopupURLsStamp);
    // Set even when the file could not be read. From now on RefreshPermanentPopupListsIfChanged
    // compares stamps instead of returning early.
    bPermPopupListsLoaded = true;
    GuardedStep([&] { FillPopupListCombos(); });
}

void TProtectionModule::LoadPermanentPopupDomainListFile()
{
    PopupListsLoad.Wait();
    takePopupList(readPopupList<PopupLists::TDomainRules>(QDir(sUserKvdatDir).filePath(PopupLists::kDomainListFile)),
                  slistPermPopupDomains, bPermPopupDomainsInUse, PermPopupDomainRules, PermPopupDomainsStamp);
    bPermPopupListsLoaded = true;
    GuardedStep([&] { FillPopupListCombos(); });
}

// Reads both files in one background job. The reading function captures the two paths by value and
// not `this`, so it shares no members with the rest of the module; these change only in the second
// function, which receives the result.
void TProtectionModule::StartLoadingPermanentPopupLists()
{
    const QDir dir(sUserKvdatDir);
    const QString urls = dir.filePath(PopupLists::kUrlListFile);
    const QString domains = dir.filePath(PopupLists::kDomainListFile);
    PopupListsLoad.Start(
        &Window.Window(),
        [urls, domains] {
            return TReadPopupLists { readPopupList<PopupLists::TUrlRules>(urls),
                                     readPopupList<PopupLists::TDomainRules>(domains) };
        },
        [this](TReadPopupLists &&read) {
            takePopupList(std::move(read.urls), slistPermPopupURLs, bPermPopupURLsInUse, PermPopupURLRules,
                          PermPopupURLsStamp);
            takePopupList(std::move(read.domains), slistPermPopupDomains, bPermPopupDomainsInUse,
                          PermPopupDomainRules, PermPopupDomainsStamp);
            // Set after both lists are in place, so a refresh never compares stamps with only one
            // of them taken. The combos are then filled once for both.
            bPermPopupListsLoaded = true;
            GuardedStep([&] { FillPopupListCombos(); });
        });
}

void TProtectionModule::RefreshPermanentPopupListsIfChanged()
{
    // A start-up load still running is waited for: its lists answer.
    PopupListsLoad.Wait();
    // Before the start-up load the lists stay empty, as they are for the whole first stage.
    if (!bPermPopupListsLoaded)
        return;
    // The two files are compared separately, so a change to one does not cause the other to be
    // read again.
    const QDir dir(sUserKvdatDir);
    if (PopupLists::StampOf(dir.filePath(PopupLists::kUrlListFile)) != PermPopupURLsStamp)
        LoadPermanentPopupURLListFile();
    if (PopupLists::StampOf(dir.filePath(PopupLists::kDomainListFile)) != PermPopupDomainsStamp)
        LoadPermanentPopupDomainListFile();
}

int TProtectionModule::GetURLPopupsPERMAListStatusFunc(const QString &url)
{
    // The refresh must come before the flag is tested, because reading a changed file can set or
    // clear that flag.
    RefreshPermanentPopupListsIfChanged();
    if (!bPermPopupURLsInUse)
        return PopupLists::kNoRule;
    return PermPopupURLRules.Lookup(url);
}

// Takes the same steps as the URL look-up but with its own flag and rules, so the two can answer
// differently for one address. Weighing them against each other is left to the caller.
int TProtectionModule::GetDomainPopupsPERMAListStatusFunc(const QString &url)
{
    RefreshPermanentPopupListsIfChanged();
    if (!bPermPopupDomainsInUse)
        return PopupLists::kNoRule;
    return PermPopupDomainRules.Lookup(url);
}

// The position of a name is its feature number, and the text is also the name of its registry
// value. Inserting or reordering entries would therefore shift the meaning of every number after
// that point, in m_features and in the arrays callers pass.
const std::array<const char *, 28> &TProtectionModule::FeatureNames()
{
    static const std::array<const char *, 28> names = {
        "FEATURE_OBJECT_CACHING",
        "FEATURE_ZONE_ELEVATION",
        "FEATURE_MIME_HANDLING",
        "FEATURE_MIME_SNIFFING",
        "FEATURE_WINDOW_RESTRICTIONS",
        "FEATURE_WEBOC_POPUPMANAGEMENT",
        "FEATURE_BEHAVIORS",
        "FEATURE_DISABLE_MK_PROTOCOL",
        "FEATURE_LOCALMACHINE_LOCKDOWN",
        "FEATURE_SECURITYBAND",
        "FEATURE_RESTRICT_ACTIVEXINSTALL",
        "FEATURE_VALIDATE_NAVIGATE_URL",
        "FEATURE_RESTRICT_FILEDOWNLOAD",
        "FEATURE_ADDON_MANAGEMENT",
        "FEATURE_PROTOCOL_LOCKDOWN",
        "FEATURE_HTTP_USERNAME_PASSWORD_DISABLE",
        "FEATURE_SAFE_BINDTOOBJECT",
        "FEATURE_UNC_SAVEDFILECHECK",
        "FEATURE_GET_URL_DOM_FILEPATH_UNENCODED",
        "FEATURE_TABBED_BROWSING",
        "FEATURE_SSLUX",
        "FEATURE_DISABLE_NAVIGATION_SOUNDS",
        "FEATURE_DISABLE_LEGACY_COMPRESSION",
        "FEATURE_FORCE_ADDR_AND_STATUS",
        "FEATURE_XMLHTTP",
        "FEATURE_DISABLE_TELNET_PROTOCOL",
        "FEATURE_FEEDS",
        "FEATURE_BLOCK_INPUT_PROMPTS",
    };
    return names;
}

bool TProtectionModule::FeatureHasEngineCounterpart(int feature)
{
    return feature == kFeaturePopupManagement;
}

namespace {

// Where the features asked for are recorded, as the 32-bit BOOL the platform takes (-1 on, 0 off).
QString ProcessFeaturesKey()
{
    // The user name is part of the key, so each user has a separate record. Callers skip the write
    // while the name is empty, since the key would then lack that part.
    return QStringLiteral("Software\\Corvalon\\") + sUserName + QStringLiteral("\\ProcessFeatures");
}

qint64 FeatureBool(bool enable)
{
    return enable ? -1 : 0;
}

} // namespace

HRESULT TProtectionModule::CoInternetSetFeatureEnabled(int feature, int flags, bool enable)
{
    // Valid numbers are 0 to 27. ApplyFeature indexes m_features without a check of its own, so
    // this test protects that access as well as the name look-up below.
    if (feature < 0 || feature >= int(FeatureNames().size()))
        return E_NOTIMPL_HRESULT;
    // The request is recorded before it is applied, so the registry also holds features for which
    // the call then returns E_NOTIMPL_HRESULT.
    if (!sUserName.isEmpty())
        Registry::writeInteger(Registry::Hive::CurrentUser, ProcessFeaturesKey(), QLatin1String(FeatureNames()[feature]),
                               FeatureBool(enable));
    return ApplyFeature(feature, flags, enable);
}

void TProtectionModule::CoInternetSetFeaturesEnabled(int flags, const std::array<bool, 28> &enable)
{
    // The record of all of them is one change of the registry file, where a call for each would
    // read and lock the file 28 times while the window first shows.
    if (!sUserName.isEmpty()) {
        QList<QPair<QString, qint64>> values;
        for (int feature = 0; feature < int(enable.size()); ++feature)
            values.append({ QLatin1String(FeatureNames()[feature]), FeatureBool(enable[feature]) });
        Registry::writeIntegers(Registry::Hive::CurrentUser, ProcessFeaturesKey(), values);
    }
    // The results are dropped: most features have no engine counterpart and would report
    // E_NOTIMPL_HRESULT. No range check is needed, as the array has exactly as many entries as
    // there are names.
    for (int feature = 0; feature < int(enable.size()); ++feature)
        ApplyFeature(feature, flags, enable[feature]);
}

HRESULT TProtectionModule::ApplyFeature(int feature, int flags, bool enable)
{
    // Stored before any early return, so FeatureEnabled knows the requested state even when the
    // engine is not touched.
    m_features[feature] = enable ? 1 : 0;
    if (!FeatureHasEngineCounterpart(feature))
        return E_NOTIMPL_HRESULT;
    // The popup management: with it off, pages may open windows and the program's own
    // new-window handling decides about them.
    // The engine's setting holds for the whole process: a switch for anything narrower (a thread,
    // a registry scope) is not applied.
    if (!(flags & SET_FEATURE_ON_PROCESS) || !WebEngineEnv::isPrepared() || !QCoreApplication::instance())
        return E_NOTIMPL_HRESULT;
    TWebProfile *profile = TWebProfile::instance();
    if (!profile)
        return E_NOTIMPL_HRESULT;
    // The sense is reversed: popup management on means pages may not open windows by script, so
    // enable = true sets the attribute to false.
    profile->engineProfile()->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, !enable);
    return WebResult::Ok;
}

// Reports the state last asked for, not what the engine holds: Ok for on, False for off,
// E_NOTIMPL_HRESULT for never set. The counterpart test has to stand first, because it also keeps
// an out-of-range number from indexing m_features.
HRESULT TProtectionModule::CoInternetIsFeatureEnabled(int feature, int) const
{
    if (!FeatureHasEngineCounterpart(feature) || m_features[feature] < 0)
        return E_NOTIMPL_HRESULT;
    return m_features[feature] == 1 ? WebResult::Ok : WebResult::False;
}

HRESULT TProtectionModule::CoInternetIsFeatureEnabledForUrl(int, int, const QString &, TSecurityManager *) const
{
    // No decision is made per address: whatever the feature and URL, the caller is told the
    // question is not implemented.
    return E_NOTIMPL_HRESULT;
}

HRESULT TProtectionModule::CoInternetIsFeatureZoneElevationEnabled(const QString &, const QString &, TSecurityManager *,
                                                                   int) const
{
    return E_NOTIMPL_HRESULT;
}

bool TProtectionModule::FeatureEnabled(int feature) const
{
    // Unlike CoInternetIsFeatureEnabled, this covers all the features and gives a plain answer:
    // out of range, never set and switched off are all false.
    return feature >= 0 && feature < int(m_features.size()) && m_features[feature] == 1;
}

// --- The slots' security managers.

bool TProtectionModule::TestForMalWareDialogVerbg(const QString &text)
{
    // The preference "Intercept installer dialogs" ([prf] EEvIsCptr, on by default).
    if (Controls.cbEvilInstallIntercept && !Controls.cbEvilInstallIntercept->isChecked())
        return false;
    // The same cleaned text is classified and quoted in the question, so line breaks or runs of
    // spaces in the page's wording affect neither.
    const QString cleaned = ReplaceCRSandLFSandMultiSpacesandTabsFunc(text);
    const DialogWording::TVerdict verdict = DialogWording::Classify(cleaned);
    if (verdict == DialogWording::TVerdict::None)
        return false;
    // Only the answer No makes the method return true, which suppresses the page's box. Any other
    // answer lets the box appear.
    const int answer = MessageDlgCorval(DialogWording::kTitle, DialogWording::Question(verdict, cleaned), kGlyphWarning,
                                        kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
    // "No" keeps the page's box from appearing; the browser keeps running, so nothing the user
    // has open (documents, downloads, the session) is lost to a page's wording.
    return answer == kResultNo;
}

bool TProtectionPort::URLIsAlmostCertainlyAJavascriptLinkFunc(const QString &url, const QString &currentUrl,
                                                                bool checkExtension)
{
    return AdHeuristics::AlmostCertainlyScriptLink(url, currentUrl, checkExtension);
}

// --- Work the master timer's tick hands to this module.

bool TProtectionModule::Allow1PopupButtonArmed() const
{
    // A missing button counts as not armed, so callers need no null test of their own.
    return Controls.btnNext1 && Controls.btnNext1->Tag() == 1;
}

void TProtectionModule::ResetAllow1PopupButton()
{
    TImgBtn *button = Controls.btnNext1;
    if (!button)
        return;
    // The Tag is cleared first and without conditions, so the button is disarmed even when there
    // is no template holder to take the normal picture from.
    button->setTag(0);
    if (Controls.pnlImageTemplates)
        button->TakePicturesFrom(Controls.pnlImageTemplates->findChild<TImgBtn *>(QStringLiteral("btnAllow1")));
    SetControlHint(button, sAllow1PopupHint);
}

// ---- the trust change of one tab ------------------------------------------------------------

void TProtectionModule::SwitchPageTrustLevelClick(QAction *item)
{
    try {
        if (!item)
            return;
        // The menu entry is known by its object name, so these names must match the ones the menu
        // gives its actions; an unknown name changes nothing. Only the trusted entry asks the user
        // first.
        const QString entry = item->objectName();
        int level = 0;
        if (entry == QLatin1String("SwitchToTrustedPage")) {
            if (!ShowTrustedLevelWONCEWarningIfNotOptedOut(QStringLiteral("on this tab")))
                return;
            level = 5;
        } else if (entry == QLatin1String("SwitchToCautiousPage")) {
            level = 3;
        } else if (entry == QLatin1String("SwitchToJunglePage")) {
            level = 1;
        } else {
            return;
        }
        // The tab comes from the slot the window holds for this menu, not from the action. Without
        // a tab-slots peer or a panel for that slot, the click does nothing.
        TTabPanel *tab = TabSlots ? TabSlots->GetTabPanelFromPanelNumFunc(Window.SecModeMenuSlot()) : nullptr;
        if (!tab)
            return;
        // Navigation is told before the tab changes, so the level is already marked to be kept if
        // the change itself sets off a blank navigation.
        if (Navigation)
            Navigation->KeepTrustLevelForNextBlankNavigation();
        tab->ChangeTabPanelTrustStatusTo(level, true, QString());
    } catch (const std::exception &) { }
}

namespace {

// The download options that keep scripts, Java applets and ActiveX controls off a browser.
constexpr quint32 kNoActiveContent = DLCTL_NO_SCRIPTS | DLCTL_NO_JAVA | DLCTL_NO_RUNACTIVEXCTLS;

} // namespace

void TProtectionModule::DisableScriptsJavaActiveXThisWB(TEmbeddedWB *wb)
{
    if (!wb)
        return;
    GuardedStep([&] {
        // The bits are added with OR, so the browser's other options stay as they were.
        wb->DownloadOptions |= kNoActiveContent;
        wb->UserInterfaceOptions |= DOCHOSTUIFLAG_DISABLE_SCRIPT_INACTIVE;
    });
}

void TProtectionModule::AdjustScriptsJavaActiveXonWBforTrustLevel(TEmbeddedWB *wb, int trustLevel)
{
    if (!wb)
        return;
    // Every level except 3 and 5 loses active content, not just level 1. A value that is no real
    // level, such as 9, thus falls on the restrictive side.
    if (trustLevel != 3 && trustLevel != 5) {
        DisableScriptsJavaActiveXThisWB(wb);
        return;
    }
    GuardedStep([&] {
        // Clears exactly the bits DisableScriptsJavaActiveXThisWB sets, so a browser raised from
        // level 1 to 3 gets its scripts back. A flag added in one of the two methods has to be
        // added in the other.
        wb->DownloadOptions &= ~kNoActiveContent;
        wb->UserInterfaceOptions &= ~DOCHOSTUIFLAG_DISABLE_SCRIPT_INACTIVE;
    });
}
