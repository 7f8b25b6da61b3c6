#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The page context menu `popCtx`: its items, and which of them a right click shows. Pure
// functions over plain values; the navigation module gathers the facts of a click and applies
// the plan to the window's menu.
namespace CtxMenuItems {

// One entry of the menu, in menu order. A separator has the name "-"; an item of a submenu names
// its submenu in `parent` (a submenu is an entry of its own, listed before its items).
struct TItemDef
{
    QString name;
    QString caption;
    QString shortcut; // shown beside the item only; the keys are the window's
    QString parent; // empty: an entry of the menu itself
};
// Every entry of the menu and its submenus.
const QList<TItemDef> &Items();

// The item sets the menu's enabling steps show.
const QStringList &DefaultItems(bool fromMiniBrowser);
const QStringList &LinkItems();
const QStringList &ImageItems();
const QStringList &EditItems();
QStringList SelectedItems(bool noMarkup);
// Every top-level item the reset at the start of a build hides: all but " Select All" and the
// separators.
QStringList ResetHiddenItems();

// The menu's kinds (the engine's request codes).
constexpr quint32 kPage = 0;
constexpr quint32 kImage = 1;
constexpr quint32 kControl = 2;
constexpr quint32 kTable = 3;
constexpr quint32 kSelection = 4;
constexpr quint32 kAnchor = 5;

// What a right click found.
struct TFacts
{
    quint32 kind = kPage;
    bool onLink = false; // the click is over a link (the element or one of its ancestors)
    QString link; // the link the commands act on
    QString imageSrc; // the picture under the pointer, full address
    bool textSelected = false;
    QString selectedText;
    bool editableWithContent = false; // a content-editable element with non-blank content
    bool overFrame = false; // the click is inside a FRAME or IFRAME
    bool offerAllowPopups = false; // popups are blocked and "allow 1 set" is not armed
    int adsRemovedCount = 0; // on the active tab's page
    bool fromMiniBrowser = false;
    bool rediZevu = false; // the active tab opens links in new tabs
    bool canGoBack = false;
    bool canGoForward = false;
    bool canPaste = false;
};

// Which items a right click shows and how.
struct TPlan
{
    QSet<QString> visible;
    QSet<QString> disabled; // of the visible ones
    QString addToFavouritesCaption;
    QString addToFavouritesShortcut;
    QString defineCaption; // of " Define Word(s)", when shown
    int copyTag = 1; // 2: " Copy" copies the picture
};
TPlan Plan(const TFacts &facts);

// The link's upper-case file extension ("." included), cut before an "&" after its third
// character.
QString LinkExtension(const QString &link);
// TRUE when the link names a media file the media window plays.
bool IsMediaLink(const QString &link);

} // namespace CtxMenuItems

// The link of an element under the pointer: the rules by which a click finds it.
namespace CtxLinks {

// An ancestor of an element, nearest first: its upper-case tag and its href as the element gives
// it.
struct TAncestor
{
    QString tag;
    QString href;
};
// TRUE when an A element with a non-blank href is among the 8 nearest ancestors; the search ends
// at the first A element, so an A with a blank href hides the links around it. `url` gets the
// href (empty when FALSE).
bool FoundAnchorAmongAncestors(const QList<TAncestor> &ancestors, QString &url);
// A link as the page wrote it, resolved against the page's base address as the engine resolves
// links: "/page" and "//host/page" become full addresses on the base's scheme and host.
QString ResolveLink(const QString &baseUrl, const QString &link);
// The link a right click acts on: the element's own link, else its enclosing link, else the link
// the engine reported for the click. Never anything the page merely shows (its status text).
QString ContextLink(const QString &ownHref, const QString &anchorHref, const QString &engineLink);

} // namespace CtxLinks
