#pragma once

#include <QString>

// The records of the first page and the start-up (browsershow.cpp, browserstartup.cpp). The
// window makes it with itself and keeps it as StartRecords.
class TStartRecords
{
public:
    QString sCommandLineParam; // the program's first command-line parameter
    QString sFirstPageURL;
    int iFirstPageTrustLevel = 3;
    QString sStartupWPDocument;
    bool bSessionLauncherDecided = false;
    bool bSessionLauncherShown = false;
    bool bFirstRunOfUser = false; // [prf] 1xUsStaIns: the first start is still to be recorded
    bool bPostStartupNavReady = false;
    bool bFirstPageStartFailed = false;
    bool bFirstPageStarted = false; // slot 1 went to the first page (the show handler sends it)
};
