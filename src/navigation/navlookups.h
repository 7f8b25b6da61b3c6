#pragma once

#include <QList>
#include <QString>

// The look-ups of a page's selected text (picture search, online dictionary, encyclopedia and
// map) and the two menus a settled double click over a page pops up: plain values the window's
// handlers and the menus are made from.
namespace PageLookups {

enum class TService { Picture, Dictionary, Encyclopedia, Map };

// The term a service is asked for, from the selected text: the dictionary keeps the text's own
// line breaks and loses only the blanks around it; the other three take the text as one line
// (line breaks, tabs and runs of blanks become single blanks), trimmed.
QString ShapeTerm(TService service, const QString &selected);
// TRUE for the services whose tab gives way to the previous tab when it is closed (all but the
// dictionary).
bool OpensContextSearchTab(TService service);

// One entry of a double-click menu, in menu order; a separator has the name "-".
struct TMenuEntry
{
    QString name;
    QString caption;
    QString shortcut; // shown beside the item only
    int imageIndex = -1; // in the window's menu pictures; -1: none
};
// The word menu popupDictionaryThesaurus.
const QList<TMenuEntry> &WordMenu();
// The picture menu popupImageDblClickMenu.
const QList<TMenuEntry> &PictureMenu();

} // namespace PageLookups
