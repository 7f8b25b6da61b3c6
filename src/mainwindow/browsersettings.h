#pragma once

#include <vector>

class QString;

// One preference control and its [prf] key: the settings step of the window's creation shows
// the stored value in the control, and (where `writtenOnChange`) the shared preferences handler
// writes the key the moment the control changes after start-up.
struct TPrefBinding
{
    const char *key;
    const char *control; // a check box, or the radio button that stands for TRUE
    bool inverted; // the control shows the opposite of the stored value
    bool writtenOnChange; // served by the shared preferences handler
    const char *falseControl = nullptr; // the radio button that stands for FALSE
};

const std::vector<TPrefBinding> &PrefControlBindings();
const TPrefBinding *PrefBindingForControl(const char *control);
const TPrefBinding *PrefBindingForKey(const char *key);

// The platform browser's start page (empty when missing) and the user's home page (the
// registry's "Hpg" key, else the platform start page).
QString ReadPlatformStartPageFunc();
QString ReadUserHomePageFunc(const QString &userName);
