/*
 * Keeps the user's home page in step between the running browser, its preferences and the
 * registry. The form makes itself reachable through the global frmCVN while it lives. The dialog
 * writes the new address through the pointers in HomePageTarget, and the registry writer then
 * reads it back from there, so the target must be installed before either can do anything.
 */
#include "cvnform.h"

#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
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
    // Keeps the form off the screen even if something shows it.
    setAttribute(Qt::WA_DontShowOnScreen);
    frmCVN = this;
    FormCreate();
}

TfrmCVN::~TfrmCVN()
{
    // Cleared only while it still points here, so that a form created later keeps its entry.
    if (frmCVN == this)
        frmCVN = nullptr;
}

void TfrmCVN::FormCreate()
{
    bCompositionQueryLoaded = false;
}

QString TfrmCVN::HomePageKey(const QString &userName)
{
    return QStringLiteral("SOFTWARE\\Corvalon\\") + userName + QStringLiteral("\\Hpg");
}

bool TfrmCVN::WriteUserHomePageToReg()
{
    // An empty user name would leave an empty part in the key path, so nothing is written.
    if (!HomePageTarget.sHomePageURL || sUserName.isEmpty())
        return false;
    return Registry::writeString(Registry::Hive::CurrentUser, HomePageKey(sUserName), QString(),
                                 *HomePageTarget.sHomePageURL);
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
        const THomePageTarget &target = HomePageTarget;
        // Cancel, or an answer that is empty after trimming, changes nothing. Only sHomePageURL is
        // tested: the other pointers are used unchecked, so a target must be installed complete.
        if (ok && !answer.isEmpty() && target.sHomePageURL) {
            *target.sHomePageURL = answer;
            target.lstf27->setText(answer);
            target.Prf->set(QStringLiteral("UDlHePae"), true);
            target.rbUseAsHomePage->setChecked(true);
            target.PrefStore->Write(prf::UDlHePae, true);
            // Must come after the new address is stored, since the writer takes it from there. If
            // it fails, the edit, the choice and the stored preference keep their new values and
            // only the message differs.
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
