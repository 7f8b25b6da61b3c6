#pragma once

#include "foundation/prefstore.h"

#include <QString>

// The warn-once choices of uprf.ini section "wonce": each warning with a "don't warn me again"
// box has a code and a Boolean key that holds TRUE once the user opted out.
struct WarnOnceInfo
{
    int code;
    const char *key;
    const char *checkBoxLabel;
    bool storeOnlyAfterYes; // 501, 502 and 550 remember the choice only when the answer was Yes
};

// The key of a code, or nullptr for a code that has no warning.
const WarnOnceInfo *WarnOnceForCode(int code);

// TRUE when the user opted out of the warning `code`. An unknown code answers FALSE without
// reading the file.
bool UserHasOptedOutOfWarningForFunc(const TPrefStore &prefs, int code);

// Stores the state of the warning's box after it closed: TRUE is written when the box was
// ticked and the warning's rule accepts the answer (`answeredYes`). Returns whether it wrote.
bool RecordWarnOnceChoice(TPrefStore &prefs, int code, bool boxTicked, bool answeredYes);

// Keys of the section without a warning code.
inline constexpr const char *kWarnOnceFlashAdsKey = wonce::FshAKrWrn.key;
inline constexpr const char *kNeverShowAntifreezeKey = wonce::DntShwAFrz4Evr.key;
inline constexpr const char *kNoAntifreezeThisSessionKey = wonce::DntShwAFrzSess.key;
