// The double-click menus over a page: a picture menu and a word menu (dictionary, thesaurus,
// spelling). The master timer pops them up once a double click on a page settled.
#include "navigationmodule.h"

#include "foundation/standin.h"

void TNavigationModule::PopupImageDblClickMenu(const QPoint &)
{
    CVN_STANDIN("navigation", "PopupImageDblClickMenu");
}

void TNavigationModule::PopupDictionaryThesaurus(const QPoint &)
{
    CVN_STANDIN("navigation", "PopupDictionaryThesaurus");
}

void TNavigationModule::SetSpellingItemVisible(bool)
{
    CVN_STANDIN("navigation", "SetSpellingItemVisible");
}
