#pragma once

#include "foundation/handoverseams.h"

class QWidget;
class TDownloadsModule;
class TGroupsModule;
class TMasterTimer;
class TNavigationModule;
class TProtectionModule;
class TTabSlotsModule;
class TWordProcessorModule;

// The main window's side of THandOverServices: what the hand-over receivers, the helper control
// and the hidden start-up form ask of the window, routed to the window and to the modules that
// own each operation. It is installed for as long as it lives; the window makes it when it is
// created and drops it first when it goes.
class TBrowserServices final : public THandOverServices
{
public:
    TBrowserServices(QWidget &window, TMasterTimer &masterTimer, TTabSlotsModule &tabSlots,
                     TNavigationModule &navigation, TGroupsModule &groups, TProtectionModule &protection,
                     TDownloadsModule &downloads, TWordProcessorModule &wordProcessor);
    ~TBrowserServices();
    TBrowserServices(const TBrowserServices &) = delete;
    TBrowserServices &operator=(const TBrowserServices &) = delete;

    bool TfrmBrowserVisible() override;
    void ShowTfrmBrowser() override;
    int CloseRequestTicksLeft() override;
    int GetNextAvailablePanel() override;
    void ResetBeforeNavPOSTFlags() override;
    int ShowRestoreSessRescue(const QString &caption) override;
    bool ShowTrustedLevelWONCEWarningIfNotOptedOut(const QString &phrase) override;
    bool DownloadFormExists() override;
    void CreateDownloadForm() override;
    int DownloadFormRequestMethod() override;
    void SetDownloadFormRequestMethod(int method) override;
    bool WPInitialized() override;
    bool TheWPDocumentContainsActualStuff() override;
    void AdjustExcludedControlColorsForNewSkin() override;

private:
    QWidget &Window;
    TMasterTimer &MasterTimer;
    TTabSlotsModule &TabSlots;
    TNavigationModule &Navigation;
    TGroupsModule &Groups;
    TProtectionModule &Protection;
    TDownloadsModule &Downloads;
    TWordProcessorModule &WordProcessor;
};
