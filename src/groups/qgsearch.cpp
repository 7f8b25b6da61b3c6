/*
 * Tests a page against a search text, ignoring case and the text's outer blanks, and turns trust
 * names into levels; a blank text matches nothing and an unlisted name gives 1.
 */
#include "groups/qgsearch.h"

namespace QGSearch {

bool Matches(const QString &text, const TPage &page, bool includeUrls)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return false;
    if (page.caption.contains(wanted, Qt::CaseInsensitive))
        return true;
    return includeUrls && page.url.trimmed().contains(wanted, Qt::CaseInsensitive);
}

int TrustLevelOfName(const QString &name)
{
    const QString n = name.trimmed();
    if (n == QStringLiteral("Trusted-site") || n == QStringLiteral("Trusted"))
        return 5;
    if (n == QStringLiteral("Cautious"))
        return 3;
    return 1;
}

} // namespace QGSearch
