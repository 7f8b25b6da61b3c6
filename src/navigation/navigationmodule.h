#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>

class TfrmBrowser;

// Navigation, page events and page commands: the navigation entry, the browser controls' event
// handlers, the document parse, find and highlight, the word flagger and the page commands.
class TNavigationModule
{
public:
    static constexpr int kSlotCount = 32;

    explicit TNavigationModule(TfrmBrowser &browser);
    TfrmBrowser &Browser;

    // The command group of the document's own commands.
    QUuid CGID_MSHTML;
    // Address and title of the document last completed in each slot (index 0 unused).
    std::array<QString, kSlotCount + 1> sTabURL;
    std::array<QString, kSlotCount + 1> sTabTitle;
    // Marks of the new-window decision: one set by the command-state handler, two by the
    // before-navigation handler (cleared by navigation complete).
    std::array<bool, kSlotCount + 1> bCommandStateMark {};
    std::array<bool, kSlotCount + 1> bBeforeNavMark {};
    std::array<bool, kSlotCount + 1> bBeforeNavUserMark {};
    // The word flagger's words and the find-and-highlight terms.
    QStringList slistFlagWords;
    QStringList slistHighlightTerms;
    // How often mouse moves over a page are handled; raised for heavy pages.
    int iPageMouseMoveIntervalMs = 50;
    // The search box's own colour, remembered for its highlighting.
    int iUSearchNormalColor = 0xFFFFFF;

    // Clears the 32 per-slot texts and marks.
    void ClearPerSlotNavigationState();
    // Clears the two before-navigation marks of one slot.
    void ClearBeforeNavMarks(int slot);

    // The Veda Vuzo button's hint and menu caption follow the alert setting ([prf] AlrWhFlgWFd).
    void UpdateVedaVuzoButtonHintAndMenuCaption();
};
