/*
 * Works out, on plain values alone, how hints look and where they go, which zoom buttons are
 * enabled, how far mouse moves are thinned out, and where the overlay and the special menu stand.
 * A hint's text runs through HintLines, whose padded lines HintTextSize measures, and HintRect
 * places the resulting block. Nothing is kept between calls but one compiled pattern. The word
 * tests run on upper-cased copies of the text, so every word in their lists has to be upper case.
 */
#include "foundation/utilityrules.h"

#include <QRegularExpression>

namespace UtilityRules {

bool InExpandedRect(const QRect &bounds, const QPoint &point, int margin)
{
    // The grown edges count as inside: a 10 x 10 rectangle at (0, 0) with margin 2 takes points
    // from -2 to 11 on both axes.
    return bounds.adjusted(-margin, -margin, margin, margin).contains(point);
}

namespace {

bool containsAny(const QString &upper, std::initializer_list<const char *> words)
{
    for (const char *word : words)
        if (upper.contains(QLatin1String(word)))
            return true;
    return false;
}

bool namesAddress(const QString &upper)
{
    return upper.contains(QLatin1String("HTTP://")) || upper.contains(QLatin1String("HTTPS://"));
}

} // namespace

bool IsLinkHintText(const QString &text)
{
    return containsAny(text.toUpper(), { "LAUNCH HTTP", "LAUNCH WWW", ".COM", ".NET", ".BIZ", ".TV", ".ORG", ".INFO",
                                         ".EDU" });
}

bool HintShows(const QString &text, bool allHintsOn, bool isLink, bool comboDroppedDown)
{
    if (allHintsOn || isLink || comboDroppedDown)
        return true;
    // Blanks inside the entries are part of the match. The text is tested as passed, without the
    // padding of HintLines, so " X " needs real text or blanks around it.
    return containsAny(text.toUpper(),
                       { "HTTP://",     "HTTPS://",       " X ",          "POPUP BLOCKER",      "VEDA VUZO",
                         "1 SET",       "BACK TO",        "FORWARD TO",   "PAGES ON LAYER",     "DOWNLOAD MANAGER",
                         "VIDOZIDIRE",  "MODE:",          "SSL ",         "CONVERT THIS POPUP", "BRING THIS POPUP",
                         "HIDE POPUP",  "ZOOMER",         "BITMAP",       "JPEG",               "FILTER ",
                         "BIBLIOGRAPH", " F7",            "WP BUTTON SET", "TITLE WAVE",        " IMAGE ",
                         " PICTURE ",   "HARVESTED",      "SPECIAL EFFECTS", "CAPTURE ",        "ALT+X",
                         "TITLE BAR" });
}

QStringList HintLines(const QString &text)
{
    // "\r\n" stands first so that a Windows line break splits once instead of leaving an empty
    // line between its two characters.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    for (QString &line : lines)
        line = QLatin1Char(' ') + line + QLatin1Char(' ');
    return lines;
}

bool HintAtScreenTopLeft(const QString &text, bool captureToolExists)
{
    return captureToolExists && HintLines(text).size() == 1 && text.toUpper().contains(QLatin1String(" X "));
}

QColor HintColor(const QString &text, bool isLink, bool captureToolExists)
{
    // Tested before the capture tool's case, so a text with both an address and " X " turns green.
    if (isLink || namesAddress(text.toUpper()))
        return QColor(170, 240, 197);
    if (HintAtScreenTopLeft(text, captureToolExists))
        return QColor(191, 225, 255);
    return QColor(255, 255, 185);
}

QSize HintTextSize(const QStringList &lines, int textHeight, const std::function<int(const QString &)> &textWidth)
{
    int width = 0;
    for (const QString &line : lines)
        width = qMax(width, textWidth(line));
    // Three lines of height 13 take 42 pixels, a single one 15.
    const int height = lines.size() > 1 ? int(lines.size()) * (textHeight + 1) : textHeight + 2;
    return QSize(width, height);
}

QRect HintRect(const QPoint &cursor, const QSize &textSize, int formWidth, int formHeight)
{
    // Edges as the window's rectangles count them: right and bottom lie just outside.
    int left = cursor.x() + 16;
    int top = cursor.y() + 16;
    const int width = textSize.width() + 7;
    const int height = textSize.height();
    // In an 800 x 600 form, a 200 x 15 text at cursor (700, 540) starts at (716, 556); 571 exceeds
    // 545, so top becomes 491, and 923 exceeds 800, so left becomes 509.
    if (top + height > formHeight - 55)
        top = top - 50 - height; // its bottom 50 pixels above its former top
    if (left + width > formWidth)
        left = left - width; // its right edge at its former left edge
    return QRect(left, top, width, height);
}

TZoomButtonStates ZoomButtonStates(const QString &zoomLabel)
{
    TZoomButtonStates states;
    bool ok = false;
    // Only a bare number converts: "100" does, "100%" does not and leaves `known` false.
    const int pct = zoomLabel.trimmed().toInt(&ok);
    if (!ok)
        return states;
    states.known = true;
    states.zoomInEnabled = pct < kPageZoomMaxPct;
    states.zoomOutEnabled = pct > kPageZoomMinPct;
    return states;
}

int PageMouseMoveIntervalMs(const QString &url, const QStringList &webmailHosts)
{
    // The host and the start of the path: the characters after "http://".
    const QString part = url.toUpper().mid(7, 50);
    // The slowest group is tested first, so a host that fits several gets the longest interval. An
    // empty host would match every page and is passed over.
    for (const QString &host : webmailHosts)
        if (!host.isEmpty() && part.contains(host.toUpper()))
            return 1000;
    if (containsAny(part, { "MAIL.YAHOO.", "OUTLOOK.LIVE.", "FACEBOOK.COM", "AMAZON.", "EBAY.", "MAPS.GOOGLE." }))
        return 300;
    if (containsAny(part, { "TWITTER.COM", "LINKEDIN.COM", "BING.COM/MAPS", "OPENSTREETMAP.ORG", "NEWS.GOOGLE.",
                            "GOOGLE.COM/SEARCH" }))
        return 100;
    return 50;
}

QPoint MultiOverlayPosition(const TOverlayPlacement &p)
{
    int top = p.mainWindow.top() + p.titleBarHeight + p.controlPanelHeight;
    if (p.overlay.height() < p.masterHeight)
        top += 36;
    // With the window at 100, a title bar of 30, a panel of 60 and a low overlay, top is 226; a
    // masterTop of 140 would raise it to 240.
    top = qMax(top, p.mainWindow.top() + p.masterTop);
    const int left = p.mainWindow.left() + p.sideBorder + p.masterWidth / 2 - p.overlay.width() / 2;
    return QPoint(left, top);
}

QSize SpecialMenuSize(int itemCount, int rowWidth)
{
    // Height stays between one and nine rows: no items give 26 pixels, twelve give 194.
    return QSize(rowWidth + 5, 21 * qBound(1, itemCount, 9) + 5);
}

int SpecialMenuLeftShift(int menuLeft, int menuWidth, int sideBorder, int mainWindowRight)
{
    return qMax(0, menuLeft + menuWidth + sideBorder - mainWindowRight);
}

} // namespace UtilityRules
