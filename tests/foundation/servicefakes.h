/*
 * Lets a test steer start-up and hand-over code one answer at a time: an override passes its call
 * to a std::function member, or just counts it where the real call would end the program. The two
 * service fakes register their own address on construction and withdraw it on destruction, so they
 * must outlive the code that uses them. The wake-up target registers nothing, so the test has to
 * hand it over itself. Assigning an empty function makes the matching call throw
 * std::bad_function_call.
 */
#pragma once

// Fakes of what the shared start-up and hand-over code asks of the browser program: the main
// window's services, the start-up services and the hidden form's wake-up steps. Each answers
// neutrally (no window shown, no free slot, nothing created, the process not ended) until a
// test puts its own function in. The two services install themselves while they live.
#include "foundation/corvalonmain.h"
#include "foundation/handoverreceivers.h"
#include "foundation/handoverseams.h"

#include <QString>

#include <functional>

class FakeHandOverServices final : public THandOverServices
{
public:
    FakeHandOverServices() { SetHandOverServices(this); }
    // Withdraws only its own registration. If a second fake was installed after this one, the
    // second stays in place; when that one ends, the services become null and the earlier fake is
    // not put back.
    ~FakeHandOverServices()
    {
        if (HandOverServices() == this)
            SetHandOverServices(nullptr);
    }
    // The registration holds the address of this one object, and a copy would not be registered.
    FakeHandOverServices(const FakeHandOverServices &) = delete;
    FakeHandOverServices &operator=(const FakeHandOverServices &) = delete;

    std::function<bool()> onTfrmBrowserVisible = [] { return false; };
    std::function<void()> onShowTfrmBrowser = [] {};
    std::function<int()> onCloseRequestTicksLeft = [] { return -9; };
    std::function<int()> onGetNextAvailablePanel = [] { return 0; };
    std::function<void()> onResetBeforeNavPOSTFlags = [] {};
    std::function<int(const QString &)> onShowRestoreSessRescue = [](const QString &) { return 2; };
    // Unlike the other yes-or-no answers of this class, this one starts as true, so a test of the
    // refusal has to assign a function that returns false.
    std::function<bool(const QString &)> onShowTrustedLevelWONCEWarningIfNotOptedOut = [](const QString &) {
        return true;
    };
    std::function<bool()> onDownloadFormExists = [] { return false; };
    // Creating the form does not make onDownloadFormExists answer true. A test that needs the two
    // to agree must tie them together, for example through a captured bool.
    std::function<void()> onCreateDownloadForm = [] {};
    std::function<int()> onDownloadFormRequestMethod = [] { return 0; };
    // The value is dropped: after SetDownloadFormRequestMethod(3), DownloadFormRequestMethod still
    // returns 0 unless a test stores it.
    std::function<void(int)> onSetDownloadFormRequestMethod = [](int) {};
    std::function<bool()> onWPInitialized = [] { return false; };
    std::function<bool()> onTheWPDocumentContainsActualStuff = [] { return false; };
    std::function<void()> onAdjustExcludedControlColorsForNewSkin = [] {};

    // The member is looked up at each call, so a test may swap a function halfway through and the
    // next call uses the new one.
    bool TfrmBrowserVisible() override { return onTfrmBrowserVisible(); }
    void ShowTfrmBrowser() override { onShowTfrmBrowser(); }
    int CloseRequestTicksLeft() override { return onCloseRequestTicksLeft(); }
    int GetNextAvailablePanel() override { return onGetNextAvailablePanel(); }
    void ResetBeforeNavPOSTFlags() override { onResetBeforeNavPOSTFlags(); }
    int ShowRestoreSessRescue(const QString &caption) override { return onShowRestoreSessRescue(caption); }
    bool ShowTrustedLevelWONCEWarningIfNotOptedOut(const QString &phrase) override
    {
        return onShowTrustedLevelWONCEWarningIfNotOptedOut(phrase);
    }
    bool DownloadFormExists() override { return onDownloadFormExists(); }
    void CreateDownloadForm() override { onCreateDownloadForm(); }
    int DownloadFormRequestMethod() override { return onDownloadFormRequestMethod(); }
    void SetDownloadFormRequestMethod(int method) override { onSetDownloadFormRequestMethod(method); }
    bool WPInitialized() override { return onWPInitialized(); }
    bool TheWPDocumentContainsActualStuff() override { return onTheWPDocumentContainsActualStuff(); }
    void AdjustExcludedControlColorsForNewSkin() override { onAdjustExcludedControlColorsForNewSkin(); }
};

class FakeStartupServices final : public TStartupServices
{
public:
    FakeStartupServices() { SetStartupServices(this); }
    // Clears the registration without asking who holds it, so keep only one of these alive at a
    // time.
    ~FakeStartupServices() { SetStartupServices(nullptr); }
    FakeStartupServices(const FakeStartupServices &) = delete;
    FakeStartupServices &operator=(const FakeStartupServices &) = delete;

    // The ini is passed by reference and is not const, so a test's function can work on the
    // caller's own object.
    std::function<bool(TMemIniFile &)> onLoadPrfKeys = [](TMemIniFile &) { return false; };
    std::function<bool(const QString &)> onPrfBool = [](const QString &) { return false; };
    // Nothing is remembered: PrfBool keeps answering false after a set unless the test links both
    // functions to a shared value.
    std::function<void(const QString &, bool)> onSetPrfBool = [](const QString &, bool) {};
    int endings = 0; // calls of EndProcessNow: the process would have ended

    bool LoadPrfKeys(TMemIniFile &ini) override { return onLoadPrfKeys(ini); }
    bool PrfBool(const QString &key) override { return onPrfBool(key); }
    void SetPrfBool(const QString &key, bool value) override { onSetPrfBool(key, value); }
    // Returns to the caller, so the code after the call still runs in a test. Check the count to
    // see that the end was asked for, and how often.
    void EndProcessNow() override { ++endings; }
    int quits = 0; // calls of QuitApplication: the message loop would have ended
    void QuitApplication() override { ++quits; }
};

// Has no registration to protect, so it may be copied; a copy takes the functions assigned so far
// and is independent afterwards.
class FakeWakeUpTarget final : public TWakeUpTarget
{
public:
    std::function<void(const QString &)> onSetCaption = [](const QString &) {};
    std::function<bool()> onCheckForNewerVersion = [] { return false; };
    std::function<void(const QString &)> onDoWhatUsedToBeAllTheMainFormShowStartUpStuff = [](const QString &) {};

    void SetCaption(const QString &caption) override { onSetCaption(caption); }
    // Answered by the shorter-named onCheckForNewerVersion, which says false until a test replaces
    // it.
    bool CheckForNewerVersionOfUserExesInstalledAndGiveUserUpgradeNowOption() override
    {
        return onCheckForNewerVersion();
    }
    void DoWhatUsedToBeAllTheMainFormShowStartUpStuff(const QString &text) override
    {
        onDoWhatUsedToBeAllTheMainFormShowStartUpStuff(text);
    }
};
