#pragma once

#include "wordprocessor/dictionaryport.h"

class TfrmBrowser;

// The main window's side of the dictionary commands: which page's selection they read and how
// the Word Tool's web searches reach the search box.
class TDictionaryWindowPort : public TDictionaryPort
{
public:
    explicit TDictionaryWindowPort(TfrmBrowser &window)
        : W(window)
    { }
    bool StartingUp() const override;
    TEmbeddedWB *SelectionBrowser() override;
    QString WordProcessorWord() override;
    void RunWordToolSearch(int result, const QString &term) override;
    void ReplayDoubleClick() override;
    void PrepareButtonRequest() override;

private:
    TfrmBrowser &W;
};
