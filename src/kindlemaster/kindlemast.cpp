#include "kindlemast.h"

TfrmCorvalKindlemast::TfrmCorvalKindlemast(const TKindlemastFolders &folders, TClock &clock,
                                           TCopyDataChannel &channel, QWidget *parent)
    : QWidget(parent)
    , Folders(folders)
    , Clock(clock)
    , Channel(channel)
{
}
