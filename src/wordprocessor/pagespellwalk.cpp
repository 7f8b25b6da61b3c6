#include "pagespellwalk.h"

#include "spelladdresses.h"

namespace PageSpellWalk {

namespace {

bool IsWordChar(QChar c)
{
    // Letters of any script: a word with an accented letter is one word, not two pieces.
    return c.isLetter() || c == u'-' || c == u'_' || c == u'\'';
}

// Words the walk never asks about; `before` is the last character already written, `ending` the
// character that ended the word.
bool Skipped(const QString &word, QChar before, QChar ending)
{
    const QString key = QLatin1Char('x') + word.toUpper() + QLatin1Char('x');
    if (before == u'&' && QStringLiteral("xLTxGTxAMPxNBSPxCOPYxREGxQUOTxAPOSxMDASHxSUPxSUP1xSUP2xSUP3x").contains(key))
        return true; // an entity name
    if (before == u'.' && QStringLiteral("xCOMxORGxNETxEDUxGOVxBIZxTVxINFOx").contains(key))
        return true; // the end of an address
    if (ending == u'@' || before == u'@')
        return true; // an e-mail address
    return word.contains(u'_');
}

} // namespace

TResult Walk(const QString &source, const TChecker &check)
{
    TResult r;
    const QString t = source + QLatin1Char(' ');
    const QList<QPair<int, int>> addresses = SpellAddresses::Spans(t);
    QString &o = r.text;
    QString w;
    qsizetype wordStart = 0;
    // Finishes the word before `ending`; FALSE when the user cancelled.
    const auto finish = [&](QChar ending) {
        if (w.isEmpty())
            return true;
        const QChar before = o.isEmpty() ? QChar() : o.back();
        if (!Skipped(w, before, ending) && !SpellAddresses::Inside(addresses, int(wordStart), int(w.size())) && check) {
            ++r.asked;
            const std::optional<QString> chosen = check(w);
            if (!chosen) {
                r.cancelled = true;
                return false;
            }
            w = *chosen;
        }
        o += w;
        w.clear();
        return true;
    };
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (IsWordChar(c)) {
            if (w.isEmpty())
                wordStart = i;
            w += c;
            continue;
        }
        if (!finish(c))
            return r;
        if (c == u'<') {
            const qsizetype close = t.indexOf(u'>', i);
            if (close < 0) {
                o += t.mid(i);
                return r;
            }
            o += t.mid(i, close - i + 1);
            i = close;
            continue;
        }
        o += c;
    }
    return r;
}

std::optional<QString> WriteBack(const TResult &result)
{
    if (result.cancelled || result.text.trimmed().isEmpty())
        return std::nullopt;
    QString text = result.text;
    if (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace PageSpellWalk
