// The double-click menus over a page: a picture menu and a word menu (dictionary, thesaurus,
// spelling, web look-ups). The master timer pops them up once a double click on a page settled;
// the window makes them and runs their commands.
#include "navigationmodule.h"

#include <QAction>
#include <QMenu>

void TNavigationModule::PopupImageDblClickMenu(const QPoint &at)
{
    if (Controls.popupImageDblClickMenu)
        Controls.popupImageDblClickMenu->popup(at);
}

void TNavigationModule::PopupDictionaryThesaurus(const QPoint &at)
{
    if (Controls.popupDictionaryThesaurus)
        Controls.popupDictionaryThesaurus->popup(at);
}

void TNavigationModule::SetSpellingItemVisible(bool visible)
{
    if (!Controls.popupDictionaryThesaurus)
        return;
    if (QAction *spelling = Controls.popupDictionaryThesaurus->findChild<QAction *>(QStringLiteral("Spellling1")))
        spelling->setVisible(visible);
}
