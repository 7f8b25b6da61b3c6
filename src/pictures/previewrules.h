#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

// The rules of the link previews and the visual history strip, free of windows and files: what
// a resting pointer asks for, how long a requested picture is waited for, and where pictures go
// in the strip. The main window feeds them what it sees on each master-timer tick.

// --- Link previews.

// Texts of sLinkPreviewURL that mean "no link": none of them is ever an address.
inline constexpr const char *kNoPreviewReset = "HakaTankaz";
inline constexpr const char *kNoPreviewLeftPage = "HakaHakaHaka";
inline constexpr const char *kNoPreviewNoLink = "HakaKaleekeMaka";

// What the pointer rests on, as the master timer sees it on one tick.
struct TLinkHoverView
{
    bool inPage = false; // over the active page's area
    QString href; // sHRefUnderMouse
    QString status; // the status label's text, trimmed
    bool scriptLink = false; // the link under the pointer is a script or redirect link
    bool ctrl = false; // Ctrl is held: the rest before a request is 50 ms instead of 900 ms
    bool bigThumbShown = false; // the enlarged-thumbnail form is visible
    qint64 now = 0; // monotonic ms
};

// What one hover step asks the window to do.
enum class TLinkHoverAction {
    None,
    NewLinkTaken, // a new address is watched; hide a visible notice
    NoticeScript, // notice 22 "(Safe preview not available: script redirect URL)"
    NoticeLocalFile, // notice 25 "(Safe preview not available: local file URL)"
    NoticeNoPreview, // notice 19 "(Safe link preview not available)", 100 ticks
    NoticeFileLink, // notice 19 for 85 ticks: the link names a file
    HideNotice, // nothing taken: a visible notice goes
    Request, // ask for the picture of sLinkPreviewURL
};

class TLinkPreviewRules
{
public:
    QString sLinkPreviewURL = QLatin1String(kNoPreviewReset);
    qint64 dwLinkHoverStartTick = 0; // the rest on sLinkPreviewURL began (may lie ahead)
    int iLinkPreviewAttempts = 0; // looks that found no picture since the request

    // The link under the pointer is the one watched (the link or the status text, an http one).
    bool SameLink(const TLinkHoverView &v) const;
    // One hover step. `pollRunning`: a requested picture is being looked for.
    TLinkHoverAction Hover(const TLinkHoverView &v, bool pollRunning, bool *hoverRestarted = nullptr);
    // A look found no picture: the attempt number of the next look (1..15 shown as "attempt n+1"),
    // or 0 when the helper has failed sixteen times and is to be restarted.
    int LookMissed();
    // The preview is dropped.
    void Reset();

    static constexpr int kRestMs = 900;
    static constexpr int kCtrlRestMs = 50;
    static constexpr int kMaxLooks = 16;
    static constexpr int kFirstLookTicks = 65;
    static constexpr int kNextLookTicks = 55;
};

// Where the enlarged-thumbnail form goes for a cursor at `cursor` on a screen of `screenW` x
// `screenH`: 10 pixels off the cursor, below it in the upper half and above it in the lower
// half, right of it in the left half and left of it in the right half.
struct TPlacement
{
    int left = 0;
    int top = 0;
};
TPlacement PlaceBigThumbAtCursor(int x, int y, int screenW, int screenH, int formW, int formH);
// Where the enlarged-thumbnail form goes for a tab's picture: just below the tab row (`tabRowTop`,
// the row being 26 pixels high), centred over the window (`windowLeft`, `windowWidth`) when it is
// more than 20 pixels narrower, else at the left edge of the pages (`pagesLeft`).
TPlacement PlaceTabThumbnailForm(int windowLeft, int windowWidth, int pagesLeft, int tabRowTop, int formW);

// --- Visual history strip.

struct TVisHistEntry
{
    QString url;
    QString title; // prepared for the hint
    QString smallPicture; // path of the tab-button picture shown as the glyph
};

// The strip's 48 buttons as 12 rows of 4, the newest row on top, filled from the left.
class TVisHistStrip
{
public:
    static constexpr int kRows = 12;
    static constexpr int kPerRow = 4;
    static constexpr int kRowHeight = 44;

    TVisHistStrip() { Reset(); }
    // Puts a page on the strip: after every fourth page the rows move down one and the oldest row
    // (row 12) is dropped.
    void Post(const TVisHistEntry &entry);
    void Reset();
    // Button 1..48 (row-major from the top left); empty url = the button is hidden.
    const TVisHistEntry &Button(int n) const { return buttons[n - 1]; }
    int RowsUsed() const { return iVisHistRowsUsed; }
    int TopRowCount() const { return iVisHistTopRowCount; }
    int PanelHeight() const { return iVisHistPanelHeight; }

    // The title as the hint shows it: "(web page)" for an empty one, 47 characters and "..." for
    // one longer than 50, trimmed, pipes turned to hyphens.
    static QString PrepareTitle(const QString &title);

private:
    QVector<TVisHistEntry> buttons;
    bool bVisHistTopRowUsed[kPerRow] = {};
    int iVisHistTopRowCount = 0;
    int iVisHistRowsUsed = 1;
    int iVisHistPanelHeight = kRowHeight;
};

// The poll of one browser slot for its requested pictures: a look every 51 ticks, given up after
// 120 fruitless looks (about a minute).
struct TVisHistSlotPoll
{
    int ticksLeft = -9;
    int tries = 0;
    void Arm()
    {
        ticksLeft = 50;
        tries = 0;
    }
    // One master-timer tick: TRUE on the tick a look is due.
    bool Tick()
    {
        if (ticksLeft < 0)
            return false;
        --ticksLeft;
        return ticksLeft < 0;
    }
    // A look found nothing yet: waits again, or gives up.
    void Missed()
    {
        if (++tries > 60000 / 50 / 10) {
            tries = 0;
            ticksLeft = -9;
        } else {
            ticksLeft = 50;
        }
    }
    void GiveUp() { ticksLeft = -9; }
};
