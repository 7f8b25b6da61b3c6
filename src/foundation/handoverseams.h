#pragma once

#include <QString>

// What the hand-over receivers, the helper control and the hidden start-up form ask of the main
// window and its feature modules. The main window implements every operation (routing the ones
// whose feature is not built yet to the stand-ins of the module that will own them) and installs
// itself once, when it is created; tests install a fake. There is no default: while no main
// window exists, HandOverServices() answers nullptr and each caller says what it does then.
class THandOverServices
{
public:
    // --- The window itself.
    // TRUE when the main window TfrmBrowser is visible.
    virtual bool TfrmBrowserVisible() = 0;
    // Shows the main window; its show handler opens the first page.
    virtual void ShowTfrmBrowser() = 0;
    // iCloseRequestTicksLeft, the close-request countdown of the master timer (-9 when idle).
    virtual int CloseRequestTicksLeft() = 0;

    // --- Tabs and browser slots.
    // The first free slot 1 to 32, 0 when none is free.
    virtual int GetNextAvailablePanel() = 0;

    // --- Navigation.
    // Forgets the form post the before-navigation handler handed to the download manager
    // (bBeforeNavPOST and its headers and data).
    virtual void ResetBeforeNavPOSTFlags() = 0;

    // --- QuickGroups, tabsets and sessions.
    // TfrmRestoreSess in its rescue mode, shown modally with this caption; its modal result.
    virtual int ShowRestoreSessRescue(const QString &caption) = 0;

    // --- Popup, ad and security protection.
    // The warn-once question before a Trusted-site tab or window; FALSE when the user declined.
    virtual bool ShowTrustedLevelWONCEWarningIfNotOptedOut(const QString &phrase) = 0;

    // --- Downloads and media.
    // DownloadForm exists (it is nil until created).
    virtual bool DownloadFormExists() = 0;
    // Creates DownloadForm, owner the application.
    virtual void CreateDownloadForm() = 0;
    // The download component's request method: 1 POST, 0 GET.
    virtual int DownloadFormRequestMethod() = 0;
    virtual void SetDownloadFormRequestMethod(int method) = 0;

    // --- The word processor.
    // bWPInitialized: the word processor has been set up.
    virtual bool WPInitialized() = 0;
    virtual bool TheWPDocumentContainsActualStuff() = 0;
    // The margin sliders take the colour of the page behind the document (the skin changed).
    virtual void AdjustExcludedControlColorsForNewSkin() = 0;

protected:
    ~THandOverServices() = default;
};

// The main window's services, nullptr while there is no main window.
THandOverServices *HandOverServices();
// Installs `services` (the main window when it is created, a fake in tests); nullptr removes
// them again.
void SetHandOverServices(THandOverServices *services);
