/*
 * Turns a page's selected text into the term for a look-up service and supplies the entries of the
 * two double-click menus. The functions share no state; the menu tables are constants, built on
 * first call and then handed out by reference.
 */
#include "navlookups.h"

#include "foundation/texthelpers.h"

#include <QRegularExpression>

namespace PageLookups {

QString ShapeTerm(TService service, const QString &selected)
{
    // Returns before any folding, so a selection of two lines keeps its inner line break here.
    if (service == TService::Dictionary)
        return selected.trimmed();
    QString s = ReplaceCRSandLFSandMultiSpacesandTabsFunc(selected);
    // The tabs the helper turned into blanks may stand beside blanks of their own.
    static const QRegularExpression blankRun(QStringLiteral(" {2,}"));
    // A word, a blank, a tab, a blank and a word reach this point with three blanks between the
    // words and leave with one.
    s.replace(blankRun, QStringLiteral(" "));
    return s.trimmed();
}

bool OpensContextSearchTab(TService service)
{
    // A service added to TService later answers TRUE here unless it is excluded too.
    return service != TService::Dictionary;
}

const QList<TMenuEntry> &WordMenu()
{
    // Static because the caller gets a reference: a plain local list would be gone on return.
    static const QList<TMenuEntry> entries = {
        { QStringLiteral("Dictionarywordtool1"), QStringLiteral(" Define Word"), QStringLiteral("Ctrl+D"), 16 },
        { QStringLiteral("Spellling1"), QStringLiteral(" Spell Check Word"), QString(), -1 },
        { QStringLiteral("Thesaurus1"), QStringLiteral(" Thesaurus"), QString(), -1 },
        { QStringLiteral("Websearchinnewtab1"), QStringLiteral(" Web Search"), QString(), 15 },
        { QStringLiteral("Webpicturesearch1"), QStringLiteral(" Web Picture Search"), QString(), 15 },
        { QStringLiteral("OnlineDictionary1"), QStringLiteral(" Web Dictionary Lookup"), QString(), 15 },
        { QStringLiteral("Webencyclopedialookupinnewtab1"), QStringLiteral(" Web Encyclopedia Lookup     "), QString(),
          15 },
        { QStringLiteral("-"), QString(), QString(), -1 },
        { QStringLiteral("CloseWordDblClickMenu"), QStringLiteral(" Close this menu"), QString(), -1 },
    };
    return entries;
}

const QList<TMenuEntry> &PictureMenu()
{
    // Row order is menu order, so the separator must stay just before the closing entry.
    static const QList<TMenuEntry> entries = {
        { QStringLiteral("StorethisimagetoYourPictures1"), QStringLiteral(" Save Picture to the Picture Tool"),
          QString(), 8 },
        { QStringLiteral("CopythisimageintoCorvalWP1"), QStringLiteral(" Insert Picture into CorvalWP"), QString(), 8 },
        { QStringLiteral("Viewthisimageinanewtab1"), QStringLiteral(" View Picture in a New Tab"), QString(), 8 },
        { QStringLiteral("-"), QString(), QString(), -1 },
        { QStringLiteral("CloseImageDblClickMenu"), QStringLiteral(" Close this menu"), QString(), -1 },
    };
    return entries;
}

} // namespace PageLookups
