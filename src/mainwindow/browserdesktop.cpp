// The main window and the desktop: importing the platform start page as the home page, the
// desktop's default web browser (the test, the hide's offer and the preference page's button)
// and the word processor's document types registered each time the window hides.
#include "cvnform.h"
#include "desktopintegration.h"
#include "browsersettings.h"
#include "foundation/imgbtn.h"
#include "foundation/warnonce.h"

#include "foundation/guardedstep.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefstore.h"
#include "foundation/startupglobals.h"
#include "foundation/texthelpers.h"
#include "foundation/userfolders.h"
#include "foundation/windowsearch.h"
#include "platform/processes.h"
#include "windowhost.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const char *const kDefaultBrowserQuestion =
    "\r\r     Make Corvalon your default web browser?\r\r(You may also designate Corval as your default web "
    "browser inside Corval User Preferences, at any time)";

} // namespace

TDesktopIntegration::TDesktopIntegration(TWindowHost &window, TPrefStore &prefStore,
                                         TBrowserControls::TPanelStack &panels, TBrowserControls::TPrefPages &prefPages)
    : Window(window)
    , PrefStore(prefStore)
    , Panels(panels)
    , PrefPages(prefPages)
{ }

void TDesktopIntegration::BuildDesktopIntegration()
{
    auto button = [this](const char *name, const QString &caption, int x, int y, int w) {
        auto *b = new TImgBtn(Panels.tsGeneralPrefs);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        b->setGeometry(x, y, w, 20);
        return b;
    };
    // Beside the home page's edit and Apply, and above the column of the title-bar presets,
    // clear of the launch choices' rows.
    btnIHP =
        button("btnIHP", QStringLiteral(" Import My IE Home Page "), PrefPages.btnAHp->geometry().right() + 7, PrefPages.lstf27->y(), 180);
    btnMakeDefaultWB = button("btnMakeDefaultWB", QStringLiteral(" Make Corval My Default Web Browser "),
                              PrefPages.btnPresetTitleWave1->x(), PrefPages.rbUseAsHomePage->y(), 240);
    QObject::connect(btnIHP, &TImgBtn::clicked, &Window.Window(), [this] { btnIHPClick(btnIHP); });
    QObject::connect(btnMakeDefaultWB, &TImgBtn::clicked, &Window.Window(),
                     [this] { btnMakeDefaultWBClick(btnMakeDefaultWB); });
}

bool TDesktopIntegration::HomePageTextIsValid(const QString &text)
{
    return text.contains(QLatin1Char('.')) || text == QLatin1String("about:clicks") ||
        text == QLatin1String("about:blank");
}

void TDesktopIntegration::btnIHPClick(QObject *)
{
    // Linux has no platform browser whose start page could be read; the platform start page is
    // the value the program's registry keeps under the platform browser's key, which the start
    // also falls back to when the user has no home page of their own.
    const QString page = ReadPlatformStartPageFunc();
    PrefPages.lstf27->setText(page);
    if (HomePageTextIsValid(TrimLowChars(page)))
        Window.btnAHpClick(btnIHP);
}

void TDesktopIntegration::btnMakeDefaultWBClick(QObject *)
{
    // The updater of the install folder does the registration, on its own.
    // (Never a program of that name found elsewhere: without the install folder there is none.)
    const QString updater = sInstallDir + QLatin1String(kUpdaterProgramFile);
    if (!sInstallDir.isEmpty() &&
        Processes::started(Processes::startProgram(updater, { QLatin1String(kMakeDefaultBrowserParameter) })))
        return;
    // A person pressed the button: nothing happening at all would leave them guessing.
    SimpleCorvalWarningMessage(QStringLiteral("\r\rCorvalon could not be made your default web browser.  (Error: "
                                              "Could not find or could not run ") +
                                   QLatin1String(kUpdaterProgramFile) + QLatin1Char(')'),
                               TfrmMessageDlg::Variant::MainWindow);
}

void TfrmCVN::GoGetDefaultBrowserToOfferDefaultChangeOptionIfNoMoreVisibleBrowsersThisUser()
{
    bNoDefaultBrowserOffer = true;
    bOtherVisibleBrowserOfUser = false;
    EnumerateTfrmBrowserWindowsForThisUserOtherThanThisWindow(3);
    if (bOtherVisibleBrowserOfUser)
        return;
    const std::optional<QString> browser = DesktopIntegration::DefaultWebBrowser();
    if (!browser)
        return;
    bNoDefaultBrowserOffer = DesktopIntegration::NamesOurDesktopEntry(*browser);
}

void TDesktopIntegration::OfferDefaultBrowserAndRegisterDocumentTypes()
{
    // The default-browser test, then the question in the primary instance.
    GuardedStep([] { frmCVN->GoGetDefaultBrowserToOfferDefaultChangeOptionIfNoMoreVisibleBrowsersThisUser(); });
    GuardedStep([this] {
        if (!bIsPrimaryInstance || frmCVN->bNoDefaultBrowserOffer)
            return;
        TPrefStore &prefs = PrefStore;
        if (UserHasOptedOutOfWarningForFunc(prefs, 540))
            return;
        if (!frmMessageDlg)
            CreateMessageDlgForm();
        if (const WarnOnceInfo *info = WarnOnceForCode(540))
            frmMessageDlg->lblDontShow->setText(QLatin1String(info->checkBoxLabel));
        const int answer =
            MessageDlgCorval(QStringLiteral("Default Browser Confirmation"), QLatin1String(kDefaultBrowserQuestion),
                             kGlyphQuestion, kButtonsYesNo, 540, TfrmMessageDlg::Variant::MainWindow);
        const bool ticked = frmMessageDlg->chkBoxDontShow->isChecked();
        if (answer == kResultYes)
            GuardedStep([this] { btnMakeDefaultWBClick(nullptr); });
        RecordWarnOnceChoice(prefs, 540, ticked, answer == kResultYes);
    });
    // The word processor's two document types, then the desktop learns of the change.
    const QString program = DesktopIntegration::BrowserProgramPath();
    for (const QString &extension : DesktopIntegration::DocumentExtensions())
        GuardedStep([&] { DesktopIntegration::WriteDocumentType(extension, program); });
    GuardedStep([] { DesktopIntegration::NotifyAssociationsChanged(); });
}
