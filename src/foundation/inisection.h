#pragma once

#include <QString>

// Names of INI sections that stand for a key (an address, a feed line). A key the INI format
// gives back unchanged is its own section name. Any other key (empty, blanks at either end,
// control characters, or beginning with "%") is written as "%" followed by its UTF-8 with "%",
// control characters, everything outside printable ASCII and blanks at the end as %XX; a "!"
// right after that first "%" is written as %21 as well, since "%!" marks an older form that
// files still hold.
QString IniSectionOfKey(const QString &key);
// The same for files whose section names are matched without regard to case: a key holding
// capital letters takes the "%" form with its capitals as %XX too, so that no two keys that differ
// only in case share a section.
QString CaseSafeIniSectionOfKey(const QString &key);
// The key a section name stands for (of any of the forms above). Besides the form above it reads the older form, "%!"
// followed by the percent-encoded UTF-8 of the whole key. A name that neither form would have
// written (such as "%abc", once stored as it stands) is its own key.
QString KeyOfIniSection(const QString &section);
