#pragma once

#include "foundation/handoverseams.h"

class TfrmBrowser;

// The main window's side of THandOverServices: what the hand-over receivers, the helper control
// and the hidden start-up form ask of the window, routed to the window and to the modules that
// own each operation. It is installed for as long as it lives; the window makes it when it is
// created and drops it first when it goes.
class TBrowserServices final : public THandOverServices
{
public:
    explicit TBrowserServices(TfrmBrowser &browser);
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
    TfrmBrowser &Browser;
};
