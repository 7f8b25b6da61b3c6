#include "cvnform.h"

#include "browserwindow.h"
#include "foundation/inputbox.h"
#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "foundation/texthelpers.h"
#include "platform/registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

TfrmCVN *frmCVN = nullptr;

TfrmCVN::TfrmCVN(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCVN"));
    setAttribute(Qt::WA_DontShowOnScreen);
    frmCVN = this;
    FormCreate();
}

TfrmCVN::~TfrmCVN()
{
    if (frmCVN == this)
        frmCVN = nullptr;
}

void TfrmCVN::FormCreate()
{
    bCompositionQueryLoaded = false;
}

TPrefsFile TfrmCVN::Prefs() const
{
    return TPrefsFile(sUserKvdatDir.isEmpty() ? QString() : sUserKvdatDir + QStringLiteral("uprf.ini"));
}

bool TfrmCVN::Write1ToPrefs(const QString &section, const QString &key, int kind, bool b, int i, const QString &s) const
{
    if (sUserKvdatDir.isEmpty())
        return false;
    return Prefs().Write1ToPrefs(section, key, kind, b, i, s);
}

void TfrmCVN::Write1DateToPrefs(const QString &section, const QString &key, const QDate &date) const
{
    if (!sUserKvdatDir.isEmpty())
        Prefs().Write1DateToPrefs(section, key, date);
}

QString TfrmCVN::Read1StrFromPrefs(const QString &section, const QString &key, bool &exists) const
{
    return Prefs().Read1StrFromPrefs(section, key, exists);
}

bool TfrmCVN::Read1BoolFromPrefs(const QString &section, const QString &key, bool &exists) const
{
    return Prefs().Read1BoolFromPrefs(section, key, exists);
}

int TfrmCVN::Read1IntFromPrefs(const QString &section, const QString &key, bool &exists) const
{
    return Prefs().Read1IntFromPrefs(section, key, exists);
}

QString TfrmCVN::HomePageKey(const QString &userName)
{
    return QStringLiteral("SOFTWARE\\Corvalon\\") + userName + QStringLiteral("\\Hpg");
}

bool TfrmCVN::WriteUserHomePageToReg()
{
    if (!frmBrowser || sUserName.isEmpty())
        return false;
    return Registry::writeString(Registry::Hive::CurrentUser, HomePageKey(sUserName), QString(),
                                 frmBrowser->State.sHomePageURL);
}

void TfrmCVN::InvokeCorvalHomePageDlgForThisOwnerThisURL(QWidget *owner, const QString &url)
{
    bOwnDialogShowing = true;
    try {
        TfrmCorvalInput dialog(owner);
        dialog.setWindowTitle(QStringLiteral("  Set Corval Home Page"));
        dialog.Label1->setText(QStringLiteral("Use this URL for my Corval home page -"));
        dialog.Edit1->setText(url);
        dialog.resize(600, dialog.height());
        const bool ok = dialog.ShowModal() == 1;
        const QString answer = TrimLowChars(dialog.Edit1->text());
        if (ok && !answer.isEmpty() && frmBrowser) {
            frmBrowser->State.sHomePageURL = answer;
            frmBrowser->lstf27->setText(answer);
            frmBrowser->Prf.set(QStringLiteral("UDlHePae"), true);
            frmBrowser->rbUseAsHomePage->setChecked(true);
            Write1ToPrefs(QStringLiteral("prf"), QStringLiteral("UDlHePae"), TPrefsFile::KindBool, true, 0, {});
            if (WriteUserHomePageToReg()) {
                SimpleCorvalInfoMessage(QStringLiteral("\r\rYour Corval home page has been set to -\r\r") +
                                            QStringLiteral("  ") + answer + QStringLiteral("\r\r") +
                                            QStringLiteral("You can change your home page at any time using Corval "
                                                           "User Preferences."),
                                        TfrmMessageDlg::Variant::MainWindow);
            } else {
                SimpleCorvalWarningMessage(QStringLiteral("\r\rThere was a problem setting your Corval home page.  "
                                                          "Please use Corval User Preferences and try again."),
                                           TfrmMessageDlg::Variant::MainWindow);
            }
        }
    } catch (const std::exception &) {
        // the dialog's mark is cleared below all the same
    }
    bOwnDialogShowing = false;
}
