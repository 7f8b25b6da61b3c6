#include "popuprules.h"

namespace PopupRules {

namespace {

const QString kBody = QStringLiteral("BODY");
const QString kFrame = QStringLiteral("FRAME");

bool isStructural(const QString &tag)
{
    static const QStringList structural { QStringLiteral("FRAMESET"), QStringLiteral("HTML"), QStringLiteral("PRE"),
                                          QStringLiteral("LI"), QStringLiteral("HR") };
    return structural.contains(tag);
}

bool isNeutral(const QString &tag)
{
    static const QStringList neutral { QStringLiteral("A"),    QStringLiteral("BUTTON"), QStringLiteral("OBJECT"),
                                       QStringLiteral("DIV"),  QStringLiteral("TD"),     QStringLiteral("AREA"),
                                       QStringLiteral("SPAN"), QStringLiteral("IFRAME"), QStringLiteral("INPUT") };
    return neutral.contains(tag);
}

bool isScriptLike(const QString &markup)
{
    return markup.contains(QLatin1String("SCRIPT")) || markup.contains(QLatin1String(");")) ||
        markup.contains(QLatin1String("')")) || markup.contains(QLatin1String("\")"));
}

// An input element of type button. The engine writes markup with its attribute values quoted.
bool isButtonInput(const QString &markup)
{
    return markup.contains(QLatin1String("TYPE=BUTTON")) || markup.contains(QLatin1String("TYPE=\"BUTTON\"")) ||
        markup.contains(QLatin1String("TYPE='BUTTON'"));
}

// A frame's focused element that tells nothing about a click: the scan goes on.
bool isSuspicious(const QString &tag, const QString &markup)
{
    return isStructural(tag) || (!isNeutral(tag) && isScriptLike(markup)) ||
        markup.contains(QLatin1String("HISTORY.GO"));
}

} // namespace

bool FocusedElementIsBannedForPopups(const QList<TFocusDocument> &docs, bool enterWithClickPending)
{
    if (docs.isEmpty() || !docs.first().readable || docs.first().tag.isEmpty())
        return true;
    const TFocusDocument &top = docs.first();
    if (top.tag == kBody && top.frames.isEmpty())
        return true;
    if (top.tag != kBody && top.tag != kFrame)
        return ElementIsABannedTagForPopups(top.tag, top.markup);

    // The walk down the frames. Each level is visited at most once, so a damaged list of frame
    // indices cannot keep it going.
    int current = 0;
    for (qsizetype visited = 0; visited < docs.size(); ++visited) {
        const TFocusDocument &level = docs.at(current);
        if (level.frames.isEmpty())
            return false;
        int last = -1;
        for (int index : level.frames) {
            last = index;
            if (index < 0 || index >= docs.size())
                return false; // no such frame
            const TFocusDocument &frame = docs.at(index);
            if (!frame.readable || frame.tag.isEmpty())
                return top.tag == kBody; // the frame's focused element cannot be read
            if (frame.tag == kFrame)
                break; // descend into this frame
            if (frame.tag == QLatin1String("INPUT") && (isButtonInput(frame.markup) || enterWithClickPending))
                return false;
            if (!isSuspicious(frame.tag, frame.markup))
                return false;
        }
        // A FRAME was found, or every frame was suspicious: go on in the frame examined last.
        if (last < 0 || last >= docs.size())
            return false;
        if (!docs.at(last).readable)
            return true;
        current = last;
    }
    return true;
}

} // namespace PopupRules
