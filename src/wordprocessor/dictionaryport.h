#pragma once

#include <QString>

class TEmbeddedWB;

// What the dictionary commands need of the main window: the page whose selection they read and
// write, the state of the start, and the hand-over of the Word Tool's web searches.
class TDictionaryPort
{
public:
    virtual ~TDictionaryPort() = default;
    // The program is still starting: the word commands show nothing.
    virtual bool StartingUp() const = 0;
    // The page the command is for: the mini browser's when the request came from one, else the
    // page the page menu was raised on while that menu's command runs, else the active tab's.
    // Null when none.
    virtual TEmbeddedWB *SelectionBrowser() = 0;
    // The word processor's word for a look-up: when its editor is open and has the focus, the
    // editor's selection, or else the word at the caret, which the editor then selects (trimmed);
    // empty otherwise.
    virtual QString WordProcessorWord() = 0;
    // The Word Tool's searches: 33 an online dictionary look-up, 34 a web search, 35 a picture
    // search of `term`, in the current or next free tab (the maximum workspace view is left).
    virtual void RunWordToolSearch(int result, const QString &term) = 0;
    // A click at the point of the double click that opened the word menu lets go of the word.
    virtual void ReplayDoubleClick() = 0;
    // The Word Tool's button: the drop-down utility panels close, and the request is the main
    // window's own, with no double click to replay.
    virtual void PrepareButtonRequest() = 0;
};
