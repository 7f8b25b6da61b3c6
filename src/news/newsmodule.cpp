#include "newsmodule.h"

#include "foundation/standin.h"
#include "mainwindow/browserwindow.h"
#include "mainwindow/imgbtn.h"

#include <QLabel>
#include <QLineEdit>

TNewsModule::TNewsModule(TfrmBrowser &browser)
    : Browser(browser)
{ }

void TNewsModule::ShowClockModeControls()
{
    Browser.editTimeFormat->show();
    Browser.editMinsFromNow->hide();
    Browser.spinMinsFromNow->hide();
    Browser.lblMinsFromNow1->hide();
    Browser.lblMinsFromNow2->hide();
}

void TNewsModule::ShowCountdownModeControls()
{
    Browser.editTimeFormat->hide();
    Browser.editMinsFromNow->show();
    Browser.spinMinsFromNow->show();
    Browser.lblMinsFromNow1->show();
    Browser.lblMinsFromNow2->show();
}

void TNewsModule::ShowAddRSSFeedForm(bool, const QString &, const QString &)
{
    CVN_STANDIN("news", "ShowAddRSSFeedForm");
}
