// The word processor's editing rules: font size steps, the toggle-case cycle and the clipboard's
// forms for Paste Special.
#include "wpeditrules.h"

#include <QFontDatabase>
#include <QMimeData>

#include <algorithm>
#include <cmath>

namespace WPEditRules {

namespace {

constexpr double kLargest = 1638;
constexpr double kLargeStep = 12;

const QList<int> &UsualSizes()
{
    static const QList<int> sizes = [] {
        QList<int> s = QFontDatabase::standardSizes();
        std::sort(s.begin(), s.end());
        return s;
    }();
    return sizes;
}

// Letters, digits and an apostrophe between letters ("It's") belong to a word.
bool InWord(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isLetterOrNumber() || c.isMark())
        return true;
    if (c == QLatin1Char('\'') || c == QChar(0x2019))
        return i > 0 && i + 1 < text.size() && text.at(i - 1).isLetter() && text.at(i + 1).isLetter();
    return false;
}

// `c` in upper (or lower) case; a character whose other case is no single character (such as
// "ß") stays as it is.
QChar CaseChanged(QChar c, bool upper)
{
    return upper ? c.toUpper() : c.toLower();
}

} // namespace

double NextFontSize(double points, bool grow)
{
    const QList<int> &sizes = UsualSizes();
    const double smallest = sizes.first();
    const double largest = sizes.last();
    if (grow) {
        if (points < smallest)
            return std::min(smallest, std::floor(points) + 1);
        for (int s : sizes)
            if (s > points)
                return s;
        return std::min(kLargest, std::max(largest, points) + kLargeStep);
    }
    if (points > largest)
        return std::max(largest, std::ceil(points) - kLargeStep);
    for (auto it = sizes.crbegin(); it != sizes.crend(); ++it)
        if (*it < points)
            return *it;
    return std::max(1.0, std::ceil(points) - 1);
}

TCase CaseOf(const QString &text)
{
    bool letters = false;
    bool anyUpper = false;
    bool anyLower = false;
    bool mixed = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isLetter())
            continue;
        letters = true;
        anyUpper = anyUpper || c.isUpper() || c.isTitleCase();
        anyLower = anyLower || c.isLower();
        const bool startsWord = i == 0 || !InWord(text, i - 1);
        if (startsWord ? c.isLower() : (c.isUpper() || c.isTitleCase()))
            mixed = false;
    }
    if (!letters)
        return TCase::None;
    if (!anyLower) // words of one capital each ("I A") are mixed already
        return mixed ? TCase::Mixed : TCase::Upper;
    if (!anyUpper)
        return TCase::Lower;
    return mixed ? TCase::Mixed : TCase::Other;
}

QString ToggledCase(const QString &text)
{
    const TCase now = CaseOf(text);
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = text.at(i);
        switch (now) {
        case TCase::None:
            return text;
        case TCase::Upper: // to Mixed
            out[i] = CaseChanged(c, i == 0 || !InWord(text, i - 1));
            break;
        case TCase::Mixed: // to lower
            out[i] = CaseChanged(c, false);
            break;
        case TCase::Lower:
        case TCase::Other: // to UPPER
            out[i] = CaseChanged(c, true);
            break;
        }
    }
    return out;
}

QByteArray RtfOf(const QMimeData &data)
{
    for (const char *name :
         { "text/rtf", "application/rtf", "text/richtext", "application/x-qt-windows-mime;value=\"Rich Text Format\"" })
        if (data.hasFormat(QLatin1String(name)))
            return data.data(QLatin1String(name));
    return {};
}

QList<TPasteChoice> PasteChoices(const QMimeData &data)
{
    QList<TPasteChoice> choices;
    // The editor's own copy carries its document as rich text with the editor's mark.
    const bool html = data.hasHtml();
    const bool own = html && data.html().contains(QLatin1String("qrichtext"));
    if (own)
        choices.append({ TPasteForm::Native, QStringLiteral("CorvalWP Format") });
    if (!RtfOf(data).isEmpty())
        choices.append({ TPasteForm::Rtf, QStringLiteral("Rich Text Format") });
    if (html)
        choices.append({ TPasteForm::Html, QStringLiteral("HTML Format") });
    if (data.hasText() && !data.text().isEmpty())
        choices.append({ TPasteForm::Text, QStringLiteral("Unformatted text") });
    if (data.hasImage())
        choices.append({ TPasteForm::Picture, QStringLiteral("Picture") });
    return choices;
}

} // namespace WPEditRules
