#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

// Rules of the word processor's editing commands that need no editor: the next font size up or
// down, the case cycle of the toggle-case command and the forms a clipboard can be pasted in.
namespace WPEditRules {

// The size one step up (or down) from `points`: the next of the usual sizes (6 to 72 points);
// above 72 in steps of 12 up to 1638, below 6 in steps of 1 down to 1.
double NextFontSize(double points, bool grow);

// The case a text is in, as the toggle-case command sees it.
enum class TCase { None, Upper, Mixed, Lower, Other };
// None: no letters. Upper: no small letters. Mixed: every word starts with a capital and goes on
// in small letters. Lower: no capitals. Other: anything else.
TCase CaseOf(const QString &text);
// The text in the next case of the cycle UPPER > Mixed > lower > UPPER: upper case text becomes
// mixed, mixed becomes lower, anything else upper. Every character keeps its place (a character
// changes only into one of the same length), so formatting laid over the text stays where it is.
QString ToggledCase(const QString &text);

// The forms Paste Special offers, in the order offered.
enum class TPasteForm { Native, Rtf, Html, Text, Picture };
struct TPasteChoice
{
    TPasteForm form;
    QString caption;
};
// The forms `data` can be pasted in: the editor's own copy ("CorvalWP Format"), "Rich Text
// Format", "HTML Format", "Unformatted text" and "Picture", each only when the data holds it.
QList<TPasteChoice> PasteChoices(const QMimeData &data);
// The data's RTF, when it holds any (under any of the names programs give it).
QByteArray RtfOf(const QMimeData &data);

} // namespace WPEditRules
