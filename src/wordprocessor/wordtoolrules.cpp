/*
 * Works on plain strings and a word list and touches no widget. One group of functions turns a
 * page selection into a word to look up, or puts a chosen word back in its place. The history
 * keeps its list and one position together: Add moves the position, Previous only reads it, and
 * the caller sets NavigatingHistory before an Add that should leave the order alone.
 */
#include "wordtoolrules.h"

namespace WordTool {

QString CleanSelection(const QString &selection)
{
    static const QString strip = QStringLiteral(" \t\r\n!\"'(),.:;");
    QString s = selection.trimmed();
    int start = 0, end = s.size();
    while (start < end && strip.contains(s[start]))
        ++start;
    while (end > start && strip.contains(s[end - 1]))
        --end;
    return s.mid(start, end - start);
}

QString MarkLargeSelection(const QString &selection)
{
    return selection.size() > kMaxSelection ? QString::fromLatin1(kSelectionTooLargeMarker) : selection;
}

QString WordFromPageSelection(const QString &selection)
{
    const QString trimmed = selection.trimmed();
    if (trimmed == QLatin1String(kSelectionTooLargeMarker))
        return QString::fromLatin1(kSelectionTooLarge);
    return trimmed.size() > 1 ? trimmed : QString();
}

QString ThesaurusReplacement(const QString &selection, const QString &chosen)
{
    const QString word = chosen.trimmed();
    if (word.isEmpty())
        return {};
    // The selection " big " with "large" chosen gives " large ". A lone blank counts as prefix
    // only, since the suffix needs two characters.
    const QString prefix = !selection.isEmpty() && selection.front().isSpace() ? QString(selection.front()) : QString();
    const QString suffix = selection.size() > 1 && selection.back().isSpace() ? QString(selection.back()) : QString();
    return prefix + word + suffix;
}

void THistory::Add(const QString &word)
{
    const int at = Items.indexOf(word);
    if (NavigatingHistory) {
        if (at >= 0) {
            HistoryIndex = at;
            return;
        }
    } else if (at >= 0) {
        Items.removeAt(at);
    }
    Items.append(word);
    HistoryIndex = int(Items.size()) - 1;
}

QString THistory::Previous(const QString &currentWord) const
{
    if (Items.isEmpty())
        return {};
    // The clamp keeps a stale HistoryIndex inside the list.
    int i = qBound(0, HistoryIndex, int(Items.size()) - 1);
    if (Items[i] == currentWord)
        --i;
    return i >= 0 ? Items[i] : QString();
}

} // namespace WordTool
