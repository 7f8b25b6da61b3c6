#pragma once

#include <QString>

// The browser's command line as its main window reads it when first shown. Only the first
// parameter counts. It is one of:
//  - nothing, or "[sfl]" (blanks around it allowed): a normal start on the launch page;
//  - an address followed at once by a trust marker ":::<<<T>>>:::", ":::<<<C>>>:::" or
//    ":::<<<J>>>:::" (searched in that order, case-sensitive): the text before the marker opens
//    in the first tab at Trusted-site (5), Cautious (3) or Jungle-safe (1); text after the
//    marker is dropped;
//  - a word-processor document: the first ".CWP" (any case) is its last four characters;
//  - an address beginning with "HTTP" (any case): opens at Cautious;
//  - anything else: a local file or folder, opened by the master timer as a pending launch.
// The senders write ":::<<<ERROR>>>:::" when they know no level: it is cut off like a marker
// and the rest is read as if no marker had been given.
struct TStartupCommand
{
    enum Kind { NormalStart, MarkedAddress, WPDocument, WebAddress, LocalTarget };
    Kind kind = NormalStart;
    QString sFirstPageURL; // empty for a normal start: the show handler picks the launch page
    int iFirstPageTrustLevel = 3;
    bool bSetNewTabDefault = false; // the default level for new tabs becomes Cautious
    QString sStartupWPDocument;
    int iPendingLaunchAction = 0; // 1202 for a local target
    QString sPendingLaunchTarget;
    // The address carried the Trusted-site marker: it opens at that level only after the
    // Trusted-site warning (another program chose the level, not the user).
    bool bTrustedMarker = false;
};

// Reads the first command-line parameter.
TStartupCommand ParseStartupCommandLine(const QString &firstParameter);

// Reads the first page handed to a woken pre-started instance ("[sfl][" + target + "]<]").
// No trust level is taken from it: any marker text is removed and the page opens at Cautious.
TStartupCommand ParseWokenInstanceTarget(const QString &target);

// TRUE when the first ".CWP" of the text (any case) is its last four characters.
bool IsWordProcessorDocumentArgument(const QString &text);

// TRUE for no parameter, "[sfl]" with blanks around it, or the argument of a window started to
// reopen another window's session.
bool IsNormalStartParameter(const QString &firstParameter);
