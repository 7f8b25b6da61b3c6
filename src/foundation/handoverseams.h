#pragma once

#include <QString>

#include <functional>

// Operations of parts of the browser that come later, as the hand-over receivers and the helper
// control call them. Each starts with the least behaviour its callers can honestly live with;
// the part that owns the operation installs its own when it exists (and tests install theirs).
struct THandOverServices
{
    // seam: built with the main window (TfrmBrowser is visible)
    std::function<bool()> TfrmBrowserVisible = [] { return false; };
    // seam: built with the main window (shows TfrmBrowser; its show handler opens the first page)
    std::function<void()> ShowTfrmBrowser = [] {};

    // seam: built with the start-up form (TfrmCorvalonMain's caption; by default the directory
    // entry of the hidden form is renamed)
    std::function<void(const QString &caption)> SetCorvalonMainCaption;
    // seam: built with the start-up form (the upgrade check; TRUE when the process is ending)
    std::function<bool()> CheckForNewerVersionOfUserExesInstalledAndGiveUserUpgradeNowOption = [] { return false; };
    // seam: built with the start-up form (the start-up choices, run with the wake-up text)
    std::function<void(const QString &text)> DoWhatUsedToBeAllTheMainFormShowStartUpStuff = [](const QString &) {};

    // seam: built with tabs and browser slots (the first free slot 1 to 32, 0 when none is free)
    std::function<int()> GetNextAvailablePanel = [] { return 0; };

    // seam: built with the word processor (bWPInitialized)
    std::function<bool()> bWPInitialized = [] { return false; };
    // seam: built with the word processor
    std::function<bool()> TheWPDocumentContainsActualStuff = [] { return false; };

    // seam: built with popup, ad and security protection (FALSE when the user declined)
    std::function<bool(const QString &text)> ShowTrustedLevelWONCEWarningIfNotOptedOut = [](const QString &) {
        return true;
    };

    // seam: built with downloads and media (DownloadForm, nil until created)
    std::function<bool()> DownloadFormExists = [] { return false; };
    // seam: built with downloads and media (creates DownloadForm, owner the application)
    std::function<void()> CreateDownloadForm = [] {};
    // seam: built with downloads and media (the download component's request method: 1 POST, 0 GET)
    std::function<int()> DownloadFormRequestMethod = [] { return 0; };
    // seam: built with downloads and media
    std::function<void(int method)> SetDownloadFormRequestMethod = [](int) {};
};

// The services of this process.
THandOverServices &HandOverServices();

// seam: built with navigation, page events and page commands (the pending POST navigation that
// the before-navigation handler hands to the download manager)
inline bool bBeforeNavPOST = false;
inline QString sBeforeNavPostHeaders;
inline QString sBeforeNavPostData;
