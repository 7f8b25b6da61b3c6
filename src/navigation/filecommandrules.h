#pragma once

#include <QString>

#include <functional>

// The open, save and print commands' choices and texts, as functions over plain values.
namespace FileCommands {

// What the open dialog's name stands for.
struct TOpenName
{
    bool isFile = false; // an existing file, opened as such
    bool looksLikeAddress = false; // not a file, but recognised as a web address without asking
    QString address; // what the new tab opens
};

// Classifies the name the open dialog returned (it returns whatever was typed, joined to its
// folder): an existing file is a file; otherwise the text from the first "http" (any case) to
// its end, trimmed, or else the name's last path part. That text is taken as an address without
// asking when it begins with "HTTP" or "WWW." or ends with a common top-level domain (any case).
TOpenName ClassifyOpenName(const QString &name, const std::function<bool(const QString &)> &isExistingFile);

// The question asked before a name that is neither a file nor recognised is opened as an address.
QString FileNotFoundText(const QString &address);

// The question offering a local file the Jungle-safe level, and the Quick Print confirmation.
QString JungleSafeRecommendedText();
QString QuickPrintConfirmText();

} // namespace FileCommands
