/*
 * Answers hand-over requests by passing each one straight to the window or to the module that owns
 * the operation, and returns the result unchanged. The object holds references and no state of its
 * own, so the window and every module given to the constructor must outlive it. The constructor
 * publishes the object through SetHandOverServices, and the destructor withdraws it; between the
 * two, callers reach it through HandOverServices.
 */
#include "browserservices.h"

#include <QWidget>

#include "downloads/downloadsmodule.h"
#include "groups/groupsmodule.h"
#include "mastertimer.h"
#include "navigation/navigationmodule.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"
#include "wordprocessor/wordprocessormodule.h"

TBrowserServices::TBrowserServices(QWidget &window, TMasterTimer &masterTimer, TTabSlotsModule &tabSlots,
                                   TNavigationModule &navigation, TGroupsModule &groups, TProtectionModule &protection,
                                   TDownloadsModule &downloads, TWordProcessorModule &wordProcessor)
    : Window(window)
    , MasterTimer(masterTimer)
    , TabSlots(tabSlots)
    , Navigation(navigation)
    , Groups(groups)
    , Protection(protection)
    , Downloads(downloads)
    , WordProcessor(wordProcessor)
{
    // Done in the body, after the member initialisers, so that all the references are bound before
    // anyone can reach the object through the global pointer.
    SetHandOverServices(this);
}

TBrowserServices::~TBrowserServices()
{
    // Clears the pointer only while it still names this object. If another instance has installed
    // itself since, that one stays in place.
    if (HandOverServices() == this)
        SetHandOverServices(nullptr);
}

bool TBrowserServices::TfrmBrowserVisible()
{
    return Window.isVisible();
}

void TBrowserServices::ShowTfrmBrowser()
{
    Window.show();
}

int TBrowserServices::CloseRequestTicksLeft()
{
    // The pointer to member picks which countdown of TCountdowns the timer reads.
    return MasterTimer.Ticks(&TCountdowns::iCloseRequestTicksLeft);
}

int TBrowserServices::GetNextAvailablePanel()
{
    return TabSlots.GetNextAvailablePanel();
}

void TBrowserServices::ResetBeforeNavPOSTFlags()
{
    Navigation.ResetBeforeNavPOSTFlags();
}

int TBrowserServices::ShowRestoreSessRescue(const QString &caption)
{
    return Groups.ShowRestoreSessionDialog(caption, 1);
}

bool TBrowserServices::ShowTrustedLevelWONCEWarningIfNotOptedOut(const QString &phrase)
{
    return Protection.ShowTrustedLevelWONCEWarningIfNotOptedOut(phrase);
}

bool TBrowserServices::DownloadFormExists()
{
    // Tests only that the window object exists, so a download window that is hidden still counts.
    return Downloads.DownloadWindow() != nullptr;
}

void TBrowserServices::CreateDownloadForm()
{
    Downloads.CreateDownloadForm();
}

int TBrowserServices::DownloadFormRequestMethod()
{
    return Downloads.DownloadFormRequestMethod();
}

void TBrowserServices::SetDownloadFormRequestMethod(int method)
{
    Downloads.SetDownloadFormRequestMethod(method);
}

bool TBrowserServices::WPInitialized()
{
    return WordProcessor.bWPInitialized;
}

bool TBrowserServices::TheWPDocumentContainsActualStuff()
{
    return WordProcessor.TheWPDocumentContainsActualStuff();
}

void TBrowserServices::AdjustExcludedControlColorsForNewSkin()
{
    WordProcessor.AdjustExcludedControlColorsForNewSkin();
}
