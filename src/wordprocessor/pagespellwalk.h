#pragma once

#include <QString>

#include <functional>
#include <optional>

// The spell check of a page's text box or selection as a walk over its text: words are runs of
// letters, "-", "_" and "'"; markup tags are copied unchanged, and so are entity names after
// "&", address endings after "." ("com", "org", ...), both sides of an e-mail address and words
// holding "_". Every other word is handed to the checker, which gives the word to put in its
// place or nothing when the user cancelled (the walk then stops at once).
namespace PageSpellWalk {

using TChecker = std::function<std::optional<QString>(const QString &word)>;

struct TResult
{
    QString text; // the text with the checker's words, as far as the walk came
    bool cancelled = false;
    int asked = 0; // words handed to the checker
};

TResult Walk(const QString &source, const TChecker &check);

// What goes back into the page after a walk: the text without the blank the walk added at its
// end; nothing after a cancel or when only blanks are left.
std::optional<QString> WriteBack(const TResult &result);

} // namespace PageSpellWalk
