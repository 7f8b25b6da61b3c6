#include "kindlemast.h"

TfrmCorvalKindlemast::TfrmCorvalKindlemast(const TKindlemastFolders &folders, THelperClock &clock,
                                           TCopyDataChannel &channel, QWidget *parent)
    : QWidget(parent)
    , Folders(folders)
    , Clock(clock)
    , Channel(channel)
{ }
