#include "cachemanager.h"

TfrmCacheMgr::TfrmCacheMgr(const TCacheMgrFolders &folders, TPrefStore &prefs, THelperClock &clock, QWidget *parent)
    : QWidget(parent)
    , Folders(folders)
    , Prefs(prefs)
    , Clock(clock)
{ }
