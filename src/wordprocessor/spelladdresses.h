#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Addresses, e-mail addresses and paths in a text, which the spell checks pass over whole: their
// pieces ("https", "www", "usr", "env") are not words. Found as hunspell's own text reader finds
// them: a run of word characters and address marks (letters, digits, - _ \ . : / ~ % * $ [ ] ? !)
// is an address when it holds "@", "://" or ":\", or begins with "/" (a path); and, beyond what
// hunspell passes over, when it begins with "www.".
namespace SpellAddresses {

// The addresses of `text`, as (start, length), in order.
QList<QPair<int, int>> Spans(const QString &text);

// Whether [start, start + length) lies inside one of `spans`.
bool Inside(const QList<QPair<int, int>> &spans, int start, int length);

} // namespace SpellAddresses
