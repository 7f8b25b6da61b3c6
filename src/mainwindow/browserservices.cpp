#include "browserservices.h"

#include "browserwindow.h"
#include "downloads/downloadsmodule.h"
#include "groups/groupsmodule.h"
#include "mastertimer.h"
#include "navigation/navigationmodule.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"
#include "wordprocessor/wordprocessormodule.h"

TBrowserServices::TBrowserServices(TfrmBrowser &browser)
    : Browser(browser)
{
    SetHandOverServices(this);
}

TBrowserServices::~TBrowserServices()
{
    if (HandOverServices() == this)
        SetHandOverServices(nullptr);
}

bool TBrowserServices::TfrmBrowserVisible()
{
    return Browser.isVisible();
}

void TBrowserServices::ShowTfrmBrowser()
{
    Browser.show();
}

int TBrowserServices::CloseRequestTicksLeft()
{
    return Browser.MasterTimer->Ticks(&TCountdowns::iCloseRequestTicksLeft);
}

int TBrowserServices::GetNextAvailablePanel()
{
    return Browser.TabSlots->GetNextAvailablePanel();
}

void TBrowserServices::ResetBeforeNavPOSTFlags()
{
    Browser.Navigation->ResetBeforeNavPOSTFlags();
}

int TBrowserServices::ShowRestoreSessRescue(const QString &caption)
{
    return Browser.Groups->ShowRestoreSessionDialog(caption, 1);
}

bool TBrowserServices::ShowTrustedLevelWONCEWarningIfNotOptedOut(const QString &phrase)
{
    return Browser.Protection->ShowTrustedLevelWONCEWarningIfNotOptedOut(phrase);
}

bool TBrowserServices::DownloadFormExists()
{
    return !Browser.Downloads->DownloadForm.isNull();
}

void TBrowserServices::CreateDownloadForm()
{
    Browser.Downloads->CreateDownloadForm();
}

int TBrowserServices::DownloadFormRequestMethod()
{
    return Browser.Downloads->DownloadFormRequestMethod();
}

void TBrowserServices::SetDownloadFormRequestMethod(int method)
{
    Browser.Downloads->SetDownloadFormRequestMethod(method);
}

bool TBrowserServices::WPInitialized()
{
    return Browser.WordProcessor->bWPInitialized;
}

bool TBrowserServices::TheWPDocumentContainsActualStuff()
{
    return Browser.WordProcessor->TheWPDocumentContainsActualStuff();
}

void TBrowserServices::AdjustExcludedControlColorsForNewSkin()
{
    Browser.WordProcessor->AdjustExcludedControlColorsForNewSkin();
}
