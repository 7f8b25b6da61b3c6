/*
 * Decides when a hovered link earns a preview, where the enlarged picture goes, and how visited
 * pages fill a grid of picture slots. Hover is meant to be called repeatedly: one call remembers a
 * link and starts its rest clock, and a later call on the same link asks for the preview once the
 * rest is over. LookMissed counts failed looks until Reset clears both count and link. The grid
 * takes new entries in its top row and pushes full rows down.
 */
#include "previewrules.h"

namespace {

bool isHttp(const QString &text)
{
    return text.toUpper().startsWith(QLatin1String("HTTP"));
}

} // namespace

bool TLinkPreviewRules::SameLink(const TLinkHoverView &v) const
{
    // Either source may match the remembered address, and one of the two must be a web address, so
    // the placeholder texts stored in sLinkPreviewURL do not pass as links.
    return (sLinkPreviewURL == v.href || sLinkPreviewURL == v.status) && (isHttp(v.href) || isHttp(v.status)) &&
        v.inPage;
}

TLinkHoverAction TLinkPreviewRules::Hover(const TLinkHoverView &v, bool pollRunning, bool *hoverRestarted)
{
    if (hoverRestarted)
        *hoverRestarted = false;
    if (!SameLink(v)) {
        if (hoverRestarted)
            *hoverRestarted = true;
        if (!v.inPage || (v.href.isEmpty() && sLinkPreviewURL != v.status))
            sLinkPreviewURL = QLatin1String(kNoPreviewNoLink);
        if (v.scriptLink)
            return TLinkHoverAction::NoticeScript;
        // The notice branches leave before a link is remembered, so the same notice is returned
        // again on the next call.
        if (v.href.trimmed().toUpper().startsWith(QLatin1String("FILE:///")))
            return TLinkHoverAction::NoticeLocalFile;
        if (isHttp(v.href) && sLinkPreviewURL != v.status) {
            sLinkPreviewURL = v.href;
            dwLinkHoverStartTick = v.now;
            return TLinkHoverAction::NewLinkTaken;
        }
        if (isHttp(v.status)) {
            sLinkPreviewURL = v.status;
            dwLinkHoverStartTick = v.now;
            return TLinkHoverAction::NewLinkTaken;
        }
        if (!v.href.isEmpty() && !v.href.startsWith(QLatin1String("GetHRef")))
            return TLinkHoverAction::NoticeNoPreview;
        return TLinkHoverAction::HideNotice;
    }
    if (pollRunning)
        return TLinkHoverAction::None;
    if (v.now - dwLinkHoverStartTick <= (v.ctrl ? kCtrlRestMs : kRestMs))
        return TLinkHoverAction::None;
    if (v.bigThumbShown)
        return TLinkHoverAction::None;
    // Restarting the clock makes a further request wait a full rest again.
    dwLinkHoverStartTick = v.now;
    return TLinkHoverAction::Request;
}

int TLinkPreviewRules::LookMissed()
{
    ++iLinkPreviewAttempts;
    // With a limit of 3, successive misses return 1, 2 and 0, where 0 means give up.
    if (iLinkPreviewAttempts >= kMaxLooks)
        return 0;
    return iLinkPreviewAttempts;
}

void TLinkPreviewRules::Reset()
{
    sLinkPreviewURL = QLatin1String(kNoPreviewReset);
    iLinkPreviewAttempts = 0;
}

TPlacement PlaceBigThumbAtCursor(int x, int y, int screenW, int screenH, int formW, int formH)
{
    TPlacement p;
    p.top = y > screenH / 2 ? y - (formH + 10) : y + 10;
    // On a 1920 wide screen, x = 1500 and a 400 wide form give left = 1090, so the form opens
    // towards the roomier side.
    p.left = x > screenW / 2 ? x - (formW + 10) : x + 10;
    return p;
}

TPlacement PlaceTabThumbnailForm(int windowLeft, int windowWidth, int pagesLeft, int tabRowTop, int formW)
{
    TPlacement p;
    p.top = tabRowTop + 26;
    p.left = formW + 20 < windowWidth ? windowLeft + windowWidth / 2 - formW / 2 : pagesLeft;
    return p;
}

void TVisHistStrip::Reset()
{
    // Post indexes the whole grid directly, so it must have its full size.
    buttons = QVector<TVisHistEntry>(kRows * kPerRow);
    for (bool &used : bVisHistTopRowUsed)
        used = false;
    iVisHistTopRowCount = 0;
    iVisHistRowsUsed = 1;
    iVisHistPanelHeight = kRowHeight;
}

void TVisHistStrip::Post(const TVisHistEntry &entry)
{
    if (iVisHistTopRowCount == kPerRow) {
        iVisHistTopRowCount = 0;
        for (bool &used : bVisHistTopRowUsed)
            used = false;
        // Rows 1..n move down one; the old content of row 12 is overwritten.
        const int rows = qMin(iVisHistRowsUsed, kRows - 1);
        // Going from the bottom up copies each row before it is overwritten.
        for (int r = rows; r >= 1; --r)
            for (int c = 0; c < kPerRow; ++c)
                buttons[r * kPerRow + c] = buttons[(r - 1) * kPerRow + c];
        for (int c = 0; c < kPerRow; ++c)
            buttons[c] = TVisHistEntry();
        // Uses the row count before its increment, hence the + 1.
        iVisHistPanelHeight = qMin(kRowHeight * (iVisHistRowsUsed + 1), kRowHeight * kRows);
        if (iVisHistRowsUsed < kRows)
            ++iVisHistRowsUsed;
    }
    ++iVisHistTopRowCount;
    for (int c = 0; c < kPerRow; ++c) {
        if (!bVisHistTopRowUsed[c]) {
            bVisHistTopRowUsed[c] = true;
            buttons[c] = entry;
            buttons[c].title = PrepareTitle(entry.title);
            break;
        }
    }
}

QString TVisHistStrip::PrepareTitle(const QString &title)
{
    QString t = title;
    // Blank titles end up as "(web page)" after the trim below; a 60-character title becomes 47
    // characters plus three dots.
    if (t.trimmed().isEmpty())
        t = QStringLiteral("  (web page) ");
    else if (t.size() > 50)
        t = t.left(47) + QLatin1String("...");
    t = t.trimmed();
    t.replace(QLatin1Char('|'), QLatin1Char('-'));
    return t;
}
