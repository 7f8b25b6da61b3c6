// The preference controls and their [prf] keys, the platform start page and the user's home
// page; and the window's connection of its form's handlers (the settings step of the creation
// and the preference handlers are the preference pages' own, preferencepages.cpp).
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
#include "preferencepages.h"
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

// The one table that ties preference keys to controls; both lookups below search it from the top,
// so the first matching row wins and keys and control names must stay unique. Names are plain
// strings that the compiler cannot check, so renaming a control means changing its row too.
const std::vector<TPrefBinding> &PrefControlBindings()
{
    // Built on the first call and kept until the program ends, so pointers to its rows stay valid.
    // The columns are key, control, inverted, writtenOnChange and, for a pair of radio buttons,
    // falseControl. For example, "ApHntsOn" is not inverted, so a stored TRUE shows as a ticked
    // box, while "NnStAltKSx1" is inverted, so a stored TRUE shows as an unticked one.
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

// Finds the row for either button of a radio pair: "rbShowLargerFloatingPreviews" and
// "rbShowSmallMediaWindowPreviews" both give the "LgrFltgPrvs" row. A caller that needs to know
// which button it asked about must compare the name with the row's control and falseControl
// itself.
const TPrefBinding *PrefBindingForControl(const char *control)
{
    // The comparison is case-sensitive. The test of falseControl matters because qstrcmp treats
    // two null pointers as equal: without it, a null control name would match the first row that
    // has no second button.
    for (const TPrefBinding &b : PrefControlBindings())
        if (qstrcmp(b.control, control) == 0 || (b.falseControl && qstrcmp(b.falseControl, control) == 0))
            return &b;
    // A control outside the table is an ordinary outcome, so callers must test for null.
    return nullptr;
}

// Unlike the search by control, this one ignores case, so "upcl2c" finds the "UpCl2C" row. Two
// keys that differ only in case would therefore leave the later row out of reach. Gives null when
// no row has the key.
const TPrefBinding *PrefBindingForKey(const char *key)
{
    for (const TPrefBinding &b : PrefControlBindings())
        if (qstricmp(b.key, key) == 0)
            return &b;
    return nullptr;
}

QString ReadPlatformStartPageFunc()
{
    const std::optional<QString> page = Registry::readString(
        Registry::Hive::CurrentUser, QStringLiteral("\\Software\\Microsoft\\Internet Explorer\\Main"),
        QStringLiteral("Start Page"));
    // A missing value becomes an empty string, so the caller cannot tell it from a start page that
    // is stored as empty.
    return page ? TrimLowChars(*page) : QString();
}

// Falls back to the platform start page in two cases: no user name, or a user without a home page
// key. Once the key exists, the platform page is no longer consulted.
QString ReadUserHomePageFunc(const QString &userName)
{
    const QString key = TfrmCVN::HomePageKey(userName);
    if (userName.isEmpty() || !Registry::keyExists(Registry::Hive::CurrentUser, key))
        return ReadPlatformStartPageFunc();
    // A key that exists but yields no string gives an empty result, not the platform start page.
    // The stored text is returned as read, without the trimming that the platform page gets.
    return Registry::readString(Registry::Hive::CurrentUser, key, QString()).value_or(QString());
}

void TfrmBrowser::btnAHpClick(QObject *sender)
{
    PreferencePages->btnAHpClick(sender);
}

// Meant to run once for a window, since a second call would connect the lambdas again and each
// click would then run its handler twice. TabSlots, Favourites, PreferencePages and the buttons
// named here must already exist, because they are used at once.
void TfrmBrowser::ConnectFormHandlers()
{
    // Back and Forward with their history drop-downs.
    TabSlots->BindHistoryControls();
    // The address bar's history drop-down, its popup and the session history under Home.
    Favourites->BindHistoryDropDown();
    // The preference controls served by the shared handler, the gesture boxes and the home page's.
    PreferencePages->ConnectPreferenceHandlers();
    // The address bar: its keys, clicks and focus, the Go button and the history drop-down.
    Favourites->ConnectAddressBar();
    // The feature switches of the bottom bar and the control panel.
    connect(StatusBar.btnPopCatcherONOFF, &TImgBtn::clicked, this,
            [this] { Protection->btnPopCatcherONOFFClick(StatusBar.btnPopCatcherONOFF); });
    // Pictures is looked up when the click arrives, not when the connection is made. The lambda
    // hands over the button itself, because the clicked signal does not tell the handler which
    // control sent it.
    connect(StatusBar.btnLinkPreviewONOFF, &TImgBtn::clicked, this,
            [this] { Pictures->btnLinkPreviewONOFFClick(StatusBar.btnLinkPreviewONOFF); });
    // Passing this as the context object ends the connection when the window is destroyed, so the
    // captured pointer is not used after that.
    connect(StatusBar.btnGesturesONOFF, &TImgBtn::clicked, this, [this] { PreferencePages->btnGesturesONOFFClick(StatusBar.btnGesturesONOFF); });
    // This button belongs to the control panel, whereas the three before it sit on the status bar;
    // its click goes to the tab slots module.
    connect(ControlPanel.btnTabDirectionAfterClose, &TImgBtn::clicked, this,
            [this] { TabSlots->btnTabDirectionAfterCloseClick(ControlPanel.btnTabDirectionAfterClose); });
    ConnectButtonHandlers();
}
