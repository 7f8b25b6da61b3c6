#pragma once

#include <QString>

// The address of the blank page, which a browser control shows before its first page, and
// between pages where a tab is blanked instead of closed.
inline const QString kAboutBlank = QStringLiteral("about:blank");
