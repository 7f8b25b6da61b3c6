#pragma once

#include <QList>
#include <QString>

// The search of all QuickGroups: which pages match a search text.
namespace QGSearch {

// One page of a group as the search sees it.
struct TPage
{
    QString caption; // two blanks + trimmed title + one blank
    QString url; // trimmed
};

// The page matches when the trimmed search text occurs in its caption, or (with
// `includeUrls`) in its address, without regard to case. A blank text matches nothing.
bool Matches(const QString &text, const TPage &page, bool includeUrls);

// The search's trust level for a row's trust name: 5 "Trusted-site" or "Trusted", 3
// "Cautious", 1 any other.
int TrustLevelOfName(const QString &name);

} // namespace QGSearch
