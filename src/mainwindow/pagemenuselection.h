#pragma once

#include <QString>

class TfrmBrowser;

// The page menu's commands on the selected text: its formatting and mark-up, the selection taken
// as an address (a new tab, the download manager), the web search, and the word tools. TRUE when
// `item` names one of them (it has then run); FALSE leaves the item to the menu's other commands.
bool RunSelectedTextMenuCommand(TfrmBrowser &window, const QString &item);
