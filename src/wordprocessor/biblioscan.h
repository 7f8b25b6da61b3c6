#pragma once

#include "bibliorules.h"

#include <QString>

// Filling a bibliography entry from a web page: the page's address, its title and, read from its
// visible text, the author, the date of publication and the publisher of the copyright line. The
// reading is a set of heuristics for English pages; every field is filled only while it is empty.
namespace BiblioScan {

// What is read of the page in the active tab.
struct TPageFacts
{
    QString locationURL; // the address the browser shows
    QString tabURL; // the address the tab keeps
    bool hasDocument = false; // the page answered with its title and text
    QString title;
    QString text; // the page's visible text (innerText)
};

// The page may be read: an address other than about:blank and none of the browser's own pages.
bool PageUsable(const TPageFacts &page);

// Fills the empty fields of `fields` from the page: URL, site name, title, then publisher,
// author and date. `currentYear` completes dates that name no year.
void FillFromPage(std::array<QString, Biblio::kFieldCount> &fields, const TPageFacts &page, int currentYear);

// The scan alone: publisher, author and date into the empty fields.
void RetrieveAuthorAndPubDate(std::array<QString, Biblio::kFieldCount> &fields, const QString &pageText,
                              int currentYear);

// The site's own label of a URL's host ("http://www.bbc.co.uk/x" gives "bbc"); "(error)" for a
// URL without "//".
QString SiteNameFromURL(const QString &url);
// Words: maximal runs of characters outside `delimiters`, in the trimmed text.
int CountWords(const QString &text, const QString &delimiters);
bool LooksLikePersonName(const QString &text);
// "Jan 5" and "JANUARY" give "January"; any other text comes back trimmed.
QString FullMonthName(const QString &text);
// Lower case with every word's first letter a..z capitalised.
QString CapitalizeWords(const QString &text);
// No digit, tab, ".", "|" or "-".
bool HasNoDigitsOrMarks(const QString &text);
// The page text with every line break as CR LF.
QString NormalizedPageText(const QString &text);

} // namespace BiblioScan
