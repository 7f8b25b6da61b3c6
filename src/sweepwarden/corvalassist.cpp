#include "corvalassist.h"

TfrmCorvalAssist::TfrmCorvalAssist(const TAssistFolders &folders, TPrefStore &prefs, THelperClock &clock,
                                   TProcessList &processes, QWidget *parent)
    : QWidget(parent)
    , Folders(folders)
    , Prefs(prefs)
    , Clock(clock)
    , ProcessList(processes)
{ }
