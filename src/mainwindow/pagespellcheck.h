#pragma once

class TfrmBrowser;

// The spell check of the page menus: the selection of the page that raised the menu, else its
// focused text box or editable element, word by word through the spelling dialog; the corrected
// text goes back into the page. `fromMenuItem`: " Check Spelling" of the page menu, which
// explains itself when there is nothing to check; without it (" Spell Check Word" of the word
// menu) only a selection is checked and nothing is said when there is none.
void InputSpellCheck(TfrmBrowser &window, bool fromMenuItem);
