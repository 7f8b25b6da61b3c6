/*
 * Judges a message box's text by the words in it and builds the question that goes with the
 * verdict. Classify upper-cases the text once and tries the word tables from strong to weak; the
 * first table with a hit settles the verdict, so a strong word wins over weak ones in the same
 * text. Each table entry pairs a word with the fit that occurs() checks at the edges of a hit.
 * Question wraps the page's text in the wording for the verdict. No state is kept between calls.
 */
#include "protection/dialogwording.h"

#include <QStringList>

namespace DialogWording {

namespace {

// How a listed word must sit in the text.
enum class TFit {
    Stem, // begins a word of the text
    Word, // a whole word of the text, or that word + "S"
};

// Entries must be upper case and not empty: the text is upper-cased before the search, so a
// lower-case letter here would never match, and occurs() reads a word's first and last character.
struct TWord
{
    const char *text;
    TFit fit;
};

// A blank, hyphen, underscore or other sign ends a word, so "VIRUS" counts in "ANTI-VIRUS" but not
// in "ANTIVIRUS".
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber();
}

// TRUE when `word` occurs in `text` (both upper case) the way `fit` asks.
bool occurs(const QString &text, const QString &word, TFit fit)
{
    const bool startsWithWordChar = isWordChar(word.front());
    const bool endsWithWordChar = isWordChar(word.back());
    // A rejected hit does not end the search, since a later one may fit: for "FIX" in "PREFIX FIX"
    // the hit at 3 follows an "E" and is passed over, the one at 7 counts.
    for (int at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        if (startsWithWordChar && at > 0 && isWordChar(text.at(at - 1)))
            continue;
        if (fit == TFit::Stem || !endsWithWordChar)
            return true;
        const int end = at + word.size();
        if (end >= text.size() || !isWordChar(text.at(end)))
            return true;
        // "GAMES" passes for "GAME" because nothing follows the "S"; in "GAMESTER" a "T" follows
        // and the hit is dropped.
        if (text.at(end) == QLatin1Char('S') && (end + 1 >= text.size() || !isWordChar(text.at(end + 1))))
            return true;
    }
    return false;
}

template<std::size_t N>
bool anyOccurs(const QString &text, const TWord (&words)[N])
{
    for (const TWord &w : words)
        if (occurs(text, QString::fromLatin1(w.text), w.fit))
            return true;
    return false;
}

// Names of rogue security products.
const TWord kStrong[] = {
    { "WINANTI", TFit::Stem },       { "ANTISPY", TFit::Stem },      { "WINSPY", TFit::Stem },
    { "PERSONAL ANTI", TFit::Stem }, { "GENERAL ANTI", TFit::Stem }, { "INTERNET ANTIVIRUS PRO", TFit::Stem },
    { "ANTIWORM", TFit::Stem },
};

// Product names with a year ("Antivirus 2009"); a text naming Norton is left to the weak words.
const TWord kYearly[] = {
    { "ANTIVIRUS 20", TFit::Stem },       { "ANTIVIRUS20", TFit::Stem },        { "ANTI-VIRUS20", TFit::Stem },
    { "ANTI-VIRUS 20", TFit::Stem },      { "ANTI VIRUS 20", TFit::Stem },      { "ANTI VIRUS20", TFit::Stem },
    { "SPYWAREREMOVER 20", TFit::Stem },  { "SPYWAREREMOVER20", TFit::Stem },   { "SPYWARE-REMOVER20", TFit::Stem },
    { "SPYWARE-REMOVER 20", TFit::Stem }, { "SPYWARE REMOVER 20", TFit::Stem }, { "SPYWARE REMOVER20", TFit::Stem },
};

// "ANTISP" catches words such as "ANTISPAM"; "ANTISPYWARE" never gets this far, as "ANTISPY" in
// kStrong has already hit.
const TWord kWeakBefore[] = {
    { "SPY", TFit::Stem },    { "MALWARE", TFit::Word }, { "ADWARE", TFit::Word }, { "VIRUS", TFit::Stem },
    { "ANTI", TFit::Word },   { "ANTIVI", TFit::Stem },  { "ANTISP", TFit::Stem }, { "ANTIMA", TFit::Stem },
    { "ANTIAD", TFit::Stem }, { "SETUP", TFit::Word },   { "SET UP", TFit::Word }, { "INSTAL", TFit::Stem },
};

const TWord kRun[] = { { "RUN", TFit::Word } };

const TWord kWeakAfter[] = {
    { "CODEC", TFit::Word },  { "TOOLBAR", TFit::Word }, { "REGISTRY", TFit::Word }, { "FREE", TFit::Word },
    { "SCAN", TFit::Stem },   { "OPTIMIZ", TFit::Stem }, { "CASINO", TFit::Word },   { "DOCTOR", TFit::Word },
    { "KILL", TFit::Word },   { "TROJAN", TFit::Word },  { "FIX", TFit::Word },      { "INFECT", TFit::Stem },
    { "HEAL", TFit::Word },   { "ANALY", TFit::Stem },   { "VAULT", TFit::Word },    { "WORM", TFit::Word },
    { "ALERT", TFit::Word },  { "GAME", TFit::Word },    { "CLEAN", TFit::Stem },    { "SPEED", TFit::Word },
    { "DETECT", TFit::Stem }, { "PROTECT", TFit::Stem }, { "VICTIM", TFit::Word },
};

const QString kStrongIntro = QStringLiteral(
    "Security Alert!   (please read carefully):\r\rCorval believes it has intercepted a dialog that will attempt to "
    "install malware on your computer (a virus, spyware, or adware). (Many attacks pretend to be helpful installation "
    "dialogs.)\r\rPress the \"No\" button below to keep the dialog from showing, so that it cannot do any damage. "
    "(Consider closing the tab that opened it, since the bad page could try again.)\r\r<--- text of intercepted "
    "dialog follows --->\r");
const QString kStrongClose = QStringLiteral("Press \"No\" to keep this dialog from showing...\r\r(if you press "
                                            "\"Yes\" the intercepted dialog will show and "
                                            "your computer may be harmed)");
const QString kWeakIntro = QStringLiteral(
    "Potential Security Issue   (please read carefully):\r\rCorval has intercepted a dialog launched by a web page "
    "before it appeared. Based on its wording it may be an attempt to install a virus, spyware, or adware on your "
    "computer. If the intercepted dialog was not in response to something you just requested or seems suspicious you "
    "should press the \"No\" button to keep it from showing before your computer is harmed. (Consider closing the "
    "tab that opened it, since the bad page could try again.)\r\rOn the other hand, if you wish "
    "to allow this dialog to show then press \"Yes\" to continue.\r\r<--- text of intercepted dialog follows --->\r");
const QString kWeakClose = QStringLiteral("Allow this dialog to show?\r\r(Press \"No\" to keep it from showing)");

} // namespace

TVerdict Classify(const QString &text)
{
    const QString up = text.toUpper();
    if (anyOccurs(up, kStrong))
        return TVerdict::Strong;
    // The excepted name only skips this table: "ANTIVIRUS 2009" beside it still comes out Weak
    // through "ANTIVI" in kWeakBefore, where alone it would be Strong.
    if (!up.contains(QStringLiteral("NORTON")) && anyOccurs(up, kYearly))
        return TVerdict::Strong;
    if (anyOccurs(up, kWeakBefore))
        return TVerdict::Weak;
    // The exception covers "RUN" alone: "Run this script" gives None, but "Run a free script" is
    // still Weak through "FREE" in kWeakAfter.
    if (!up.contains(QStringLiteral("SCRIPT")) && anyOccurs(up, kRun))
        return TVerdict::Weak;
    if (anyOccurs(up, kWeakAfter))
        return TVerdict::Weak;
    return TVerdict::None;
}

QString Question(TVerdict verdict, const QString &cleanedText)
{
    if (verdict == TVerdict::None)
        return QString();
    const bool strong = verdict == TVerdict::Strong;
    // cleanedText goes in unchanged, so the caller must have cleaned it; the quotes and markers
    // set the page's words apart from the program's own. The wording speaks of "Yes" and "No", so
    // the box needs both buttons.
    return QStringLiteral("\r") + (strong ? kStrongIntro : kWeakIntro) + QLatin1Char('"') + cleanedText +
        QLatin1Char('"') + QStringLiteral("\r<--- end of intercepted dialog's text --->\r\r") +
        (strong ? kStrongClose : kWeakClose);
}

} // namespace DialogWording
