#pragma once

#include "wpdocfile.h"

#include <QFont>
#include <QString>

#include <memory>

class QTextDocument;
class QWidget;

// A document file read on a thread of its own while the window goes on (its event loop runs, it
// paints, its timers tick; what the user does in it waits for the read): a file of some size
// (RTF of tens of megabytes took tens of seconds) shows a progress window over `window` after a
// moment, and its Cancel gives up the read at once. The document is a TOutsideTextDocument of the
// window's thread, with `font` as its default font.
struct TDocRead
{
    std::unique_ptr<QTextDocument> doc; // null unless the file was read
    QString error; // why not (empty when cancelled)
    bool cancelled = false;
};
TDocRead ReadDocumentWithProgress(QWidget *window, const QString &path, WPDocFile::TFormat format, const QFont &font);

// The progress window's object name, and how long a read goes before it shows.
inline constexpr const char *kDocReadProgressName = "dlgWPReadProgress";
inline constexpr int kDocReadProgressDelayMs = 400;
