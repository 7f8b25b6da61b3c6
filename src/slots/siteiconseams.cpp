// The site-icon operations of the tab slots that completed pages call.
#include "foundation/tabpanel.h"
#include "tabslotsmodule.h"

bool TTabSlotsModule::StartSiteIconFetchThread(const TSiteIconRequest &)
{
    return false; // seam: built with tabs and browser slots (the site-icon fetch worker)
}

void TTabSlotsModule::DisplayTheFetchedIcon(int slot, bool fetched, const QString &, const QString &, const QString &)
{
    // seam: built with tabs and browser slots (the fetched icon and the site-icon cache)
    if (fetched)
        return;
    if (TTabPanel *tab = GetTabPanelFromPanelNumFunc(slot))
        SetGlyphsForPassedTabPanel(slot, tab->iIconIndex); // the tab keeps the icon it shows
}

void TTabSlotsModule::DisplayCacheFavIconSpecifiedTab(const QString &, int) {
} // seam: built with tabs and browser slots (the site-icon cache)
