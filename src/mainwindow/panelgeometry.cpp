/*
 * Calculates where the browser's panel and title bar controls stand, and which of them show, from
 * plain numbers and without touching a widget. ControlPanelPlaces fills a name-keyed TPlaces:
 * first the layout of the small mode or of the two larger ones, then the navigation cluster and
 * what depends on it, then the title bar. Later steps read positions written by earlier ones and
 * may override their visibility, so the order of calls and often of single lines matters. Separate
 * functions at the end work out the heights of the panel stack, the layer buttons and the calendar
 * size.
 */
#include "panelgeometry.h"

#include <QHash>

#include <algorithm>

namespace PanelGeometry {

namespace {

// Sizes by mode: full (3), medium (2), small (1). A zero size in a mode means the mode keeps
// the full size.
struct TSizes
{
    // A default QSize is -1 by -1, which isEmpty reports as empty, so a size left out of the table
    // counts as missing in that mode.
    QSize full, medium, small;
};

// The table is built by the lambda on the first call and kept for the life of the program, so the
// returned reference and iterators into it stay usable.
const QHash<QString, TSizes> &sizeTable()
{
    static const QHash<QString, TSizes> table = [] {
        QHash<QString, TSizes> t;
        // Leaving out the last arguments, or passing {} in the middle, records an empty size that
        // ControlSize later skips.
        auto add = [&t](const char *name, QSize full, QSize medium = {}, QSize small = {}) {
            t.insert(QLatin1String(name), TSizes { full, medium, small });
        };
        // The left column: busy animation, its bevel, the logo of the small mode.
        add("pnlAnimatedProgress", { 140, 88 }, { 100, 63 });
        add("AnimateImage1", { 140, 88 }, { 100, 63 });
        add("imageBevelBack", { 142, 90 }, { 102, 65 });
        add("pnlWMPlayer1", { 140, 88 }, { 100, 63 }, { 43, 27 });
        add("imageCorvalLogoSmallest", { 43, 27 });
        // Here {} makes the medium mode fall back to 24 by 24 while the small mode has its own 24
        // by 26.
        add("pnlSecureIcon", { 24, 24 }, {}, { 24, 26 });
        // First row: page buttons, the address images and what sits on them.
        add("btnSaveFile", { 28, 28 }, {}, { 26, 26 });
        add("btnPrint", { 28, 28 });
        add("btnTools", { 28, 28 }, {}, { 26, 26 });
        add("imageURLBack", { 10, 26 });
        add("ImageURLBackMiddle", { 400, 26 });
        add("imageURLBackRight", { 10, 26 });
        add("imageCGActive", { 17, 17 });
        add("editAddress", { 380, 18 });
        add("btnGo", { 24, 20 });
        add("btnRSSAvailable", { 16, 16 });
        add("btnHistoryType", { 44, 20 });
        add("btnOpenURLList", { 14, 20 });
        add("btnFavs", { 24, 28 }, {}, { 22, 24 });
        add("btnHistory", { 26, 28 }, {}, { 22, 24 });
        add("btnPopZapper", { 25, 26 }, {}, { 22, 24 });
        add("btnNext1", { 22, 24 }, {}, { 22, 22 });
        add("btnCleanScreenToggleUp", { 16, 10 });
        add("btnCleanScreenToggleDown", { 16, 10 });
        add("btnZoomOut", { 16, 16 });
        add("lblZoomPercent", { 26, 14 });
        add("imagePercentSign", { 8, 14 });
        add("btnZoomIn", { 16, 16 });
        // The search shelf.
        add("imageUSearchBack", { 10, 26 }, { 10, 24 }, { 10, 24 });
        // The widths here are starting values; the shelf functions set this image and the combo
        // box anew from the window or search box width.
        add("imageUSearchBackMiddle", { 523, 26 }, { 263, 24 }, { 263, 24 });
        add("imageUSearchBackRight", { 10, 26 }, { 10, 24 }, { 10, 24 });
        add("comboUSearch", { 314, 20 }, { 153, 20 }, { 153, 20 });
        for (const char *engine : { "imageWebSearch1", "imageWebSearch2", "imageWebSearch3", "imageWebSearch4",
                                    "imageWebSearch5", "imageWebSearch6", "imageWebSearch7", "imageWebSearch8" })
            add(engine, { 17, 17 }, { 16, 16 }, { 16, 16 });
        add("imageSearchAll", { 17, 16 }, { 15, 15 }, { 15, 15 });
        add("btnFindAndHighlightText", { 18, 18 }, { 17, 17 }, { 17, 17 });
        add("btnFindText", { 18, 18 }, { 17, 17 }, { 17, 17 });
        add("btnHideSearchShelf", { 16, 16 });
        // The feature buttons left of the navigation cluster.
        add("btnToggleQGs", { 20, 24 }, { 20, 22 }, { 20, 22 });
        add("btnNewQGroup", { 18, 18 }, { 16, 16 }, { 16, 16 });
        add("btnMediaPlayer", { 28, 28 }, { 24, 24 });
        add("btnCorvalWP", { 28, 28 }, { 24, 24 });
        add("btnPicStore", { 28, 28 }, { 24, 24 });
        add("btnNews", { 28, 28 }, { 24, 24 }, { 24, 22 });
        add("btnCalendarClock", { 28, 28 }, { 24, 24 });
        add("btnUserPrefs", { 28, 28 }, { 24, 24 });
        // The navigation cluster and its background.
        add("imageNavBk", { 236, 33 });
        add("imageNavTopBackground", { 170, 22 });
        for (const char *nav : { "btnRefresh", "btnBack", "btnHome", "btnFwd", "btnStop" })
            add(nav, { 28, 22 });
        add("btnBackHistory", { 14, 12 }, { 14, 10 });
        add("btnFwdHistory", { 14, 12 }, { 14, 10 });
        add("btnCloseTab", { 24, 22 });
        for (const char *nav : { "btnRefresh2", "btnBack2", "btnHome2", "btnFwd2", "btnStop2" })
            add(nav, { 24, 24 });
        // Right of the navigation cluster.
        add("btnFindStuff", { 28, 28 }, { 24, 24 });
        add("btnTabDirectionAfterClose", { 24, 24 }, { 20, 20 });
        add("imageButtonFactory", { 58, 28 }, { 58, 24 });
        add("btnFavoriteButtonsONOFF", { 30, 28 }, { 26, 24 }, { 22, 22 });
        add("btnShowVisHist", { 28, 28 }, { 24, 24 });
        add("btnWordExplorer1", { 28, 28 }, { 24, 24 }, { 26, 24 });
        add("btnWordFlagger", { 28, 28 }, { 24, 24 });
        add("btnSetSecurityMode", { 22, 28 }, { 22, 24 }, { 24, 26 });
        // The drop-down address list.
        add("pnlURLSearch", { 400, 200 });
        // Title bar.
        add("imageHelp", { 16, 14 });
        add("imageFormMinimize", { 16, 14 });
        add("imageFormRestore", { 16, 14 });
        add("imageFormRelaunch", { 16, 14 });
        add("imageFormClose", { 16, 14 });
        add("lblTitleBarCaption", { 400, 13 });
        add("btnReturntoBrowserMode", { 50, 14 });
        for (const char *w : { "btnQ", "btnM", "btnW", "btnP", "btnN", "btnI", "btnU" })
            add(w, { 14, 14 });
        return t;
    }();
    return table;
}

// Rounds toward zero as integer division of the layout rules does.
int half(int value)
{
    // Integer division drops the fraction, so half(-3) is -1 and not -2; this matters for centred
    // positions that run negative.
    return value / 2;
}

} // namespace

// The small mode tries its own size, then the medium one, then the full one; the medium mode never
// looks at the small size. For example btnNews is 24 by 22 in mode 1 and 24 by 24 in mode 2, while
// btnMediaPlayer has no small size and is 24 by 24 in both. A name that is not in the table gives
// an invalid size.
QSize ControlSize(const QString &name, int mode)
{
    const auto it = sizeTable().constFind(name);
    if (it == sizeTable().constEnd())
        return {};
    if (mode == 1 && !it->small.isEmpty())
        return it->small;
    if (mode == 1 && !it->medium.isEmpty())
        return it->medium;
    if (mode == 2 && !it->medium.isEmpty())
        return it->medium;
    return it->full;
}

// The first access to a name creates its entry at 0,0 with the table size for this mode. This is
// why callers can move or measure a control without declaring it first, and why merely calling
// this puts the name into the result.
TPlace &TPlaces::at(const QString &name)
{
    auto it = m_places.find(name);
    if (it == m_places.end()) {
        TPlace place;
        place.rect = QRect(QPoint(0, 0), ControlSize(name, m_mode));
        it = m_places.emplace(name, place).first;
    }
    return it->second;
}

// Unlike at, this creates nothing: null means that no layout step has touched the name. The
// pointer belongs to this object.
const TPlace *TPlaces::find(const QString &name) const
{
    const auto it = m_places.find(name);
    return it == m_places.end() ? nullptr : &it->second;
}

// Moves the whole rectangle and keeps its size, so position and width may be set in either order
// unless another control is measured in between.
void TPlaces::move(const QString &name, int x, int y)
{
    at(name).rect.moveTo(x, y);
}

void TPlaces::setLeft(const QString &name, int x)
{
    // moveLeft shifts the rectangle, whereas QRect::setLeft would drag only the left edge and
    // change the width.
    at(name).rect.moveLeft(x);
}

void TPlaces::setTop(const QString &name, int y)
{
    // The left edge stays as it is, which lets one step settle the row and a later one the column.
    at(name).rect.moveTop(y);
}

void TPlaces::setWidth(const QString &name, int w)
{
    // The left edge stays and the right edge moves. Widths computed for narrow windows can fall
    // below zero and are stored as 0.
    at(name).rect.setWidth(std::max(0, w));
}

void TPlaces::setSize(const QString &name, int w, int h)
{
    QRect &r = at(name).rect;
    r.setSize(QSize(std::max(0, w), std::max(0, h)));
}

// The last call for a name wins, so rules that hide a control for lack of room must run after the
// calls that show it in general.
void TPlaces::show(const QString &name, bool visible)
{
    at(name).show = visible ? TShow::Show : TShow::Hide;
}

void TPlaces::show(const QStringList &names, bool visible)
{
    for (const QString &name : names)
        show(name, visible);
}

// A name without an entry counts as shown, as does an entry for which nobody has decided; only an
// explicit Hide gives false.
bool TPlaces::shownUnlessHidden(const QString &name) const
{
    const TPlace *p = find(name);
    return !p || p->show != TShow::Hide;
}

// The layout adds feuxTopHeight to the tops of these three, since they are placed in the client
// area and not inside the control panel like their neighbours.
const QStringList &ClientLevelControls()
{
    static const QStringList names = { QStringLiteral("pnlSecureIcon"), QStringLiteral("pnlWMPlayer1"),
                                       QStringLiteral("pnlURLSearch") };
    return names;
}

// The workspace buttons are appended from their own list, so a button added there is also counted
// as a title bar control.
const QStringList &TitleBarControls()
{
    static const QStringList names = [] {
        QStringList n = { QStringLiteral("imageHelp"),        QStringLiteral("imageFormMinimize"),
                          QStringLiteral("imageFormRestore"), QStringLiteral("imageFormRelaunch"),
                          QStringLiteral("imageFormClose"),   QStringLiteral("lblTitleBarCaption") };
        n += WorkspaceButtons();
        return n;
    }();
    return names;
}

// The order is the one on screen from left to right; placeTitleBar walks it backwards from the
// system pictures, so reordering this list moves the buttons.
const QStringList &WorkspaceButtons()
{
    static const QStringList names = { QStringLiteral("btnReturntoBrowserMode"),
                                       QStringLiteral("btnQ"),
                                       QStringLiteral("btnM"),
                                       QStringLiteral("btnW"),
                                       QStringLiteral("btnP"),
                                       QStringLiteral("btnN"),
                                       QStringLiteral("btnI"),
                                       QStringLiteral("btnU") };
    return names;
}

int AddressEditWidth(int middleWidth, bool feedButtonVisible, int mode)
{
    // The Go, history-type and address-list buttons stand at the right of the address image;
    // the newsfeed button, when it shows, left of them. The small mode's edit starts a pixel
    // further left.
    const int room = feedButtonVisible ? 126 : 108;
    // The feed button costs 18 more pixels, the same step by which it stands left of Go. A middle
    // image of 400 gives 292 without the feed button, 274 with it, and one less of either in mode
    // 1.
    return std::max(0, middleWidth - room - (mode == 1 ? 1 : 0));
}

namespace {

const QStringList kZoom = { QStringLiteral("imagePercentSign"), QStringLiteral("lblZoomPercent"),
                            QStringLiteral("btnZoomIn"), QStringLiteral("btnZoomOut") };
const QStringList kCompact = { QStringLiteral("btnRefresh2"), QStringLiteral("btnBack2"), QStringLiteral("btnHome2"),
                               QStringLiteral("btnFwd2"), QStringLiteral("btnStop2") };
// The engines are kept in two groups because the narrow form of the smaller shelf shows only the
// first four. Joined with +, they form one row in number order.
const QStringList kEngines1to4 = { QStringLiteral("imageWebSearch1"), QStringLiteral("imageWebSearch2"),
                                   QStringLiteral("imageWebSearch3"), QStringLiteral("imageWebSearch4") };
const QStringList kEngines5to8 = { QStringLiteral("imageWebSearch5"), QStringLiteral("imageWebSearch6"),
                                   QStringLiteral("imageWebSearch7"), QStringLiteral("imageWebSearch8") };
const QStringList kShelfImages = { QStringLiteral("imageUSearchBack"), QStringLiteral("imageUSearchBackMiddle"),
                                   QStringLiteral("imageUSearchBackRight") };

// The three images of the address and the controls on them, for the middle image's left and
// width (modes 2 and 3; the small mode places Go and its neighbours itself).
void placeAddressRow(TPlaces &p, const TControlPanelInput &in, int editOffset)
{
    const QString back = QStringLiteral("imageURLBack");
    const QString middle = QStringLiteral("ImageURLBackMiddle");
    const QString right = QStringLiteral("imageURLBackRight");
    // The right image hangs on the middle one, so the caller must have set the middle image's
    // position and width, and the left image's position, before this call.
    p.move(right, p.rightEdge(middle), p.top(back));
    p.move(QStringLiteral("imageCGActive"), p.left(back) + 6, p.top(back) + 5);
    const int listLeft = p.left(back) + 2;
    // The list drops below the address image; feuxTopHeight turns the panel row into a client area
    // row.
    p.move(QStringLiteral("pnlURLSearch"), listLeft, p.top(back) + in.feuxTopHeight + 25);
    // The list spans the window rather than the address box. With formWidth 1000, listLeft 207 and
    // sideBorder 4 the width is 1000 - 207 - 8 + 4 = 789.
    p.setWidth(QStringLiteral("pnlURLSearch"), in.formWidth - listLeft - 2 * in.sideBorder + 4);
    p.move(QStringLiteral("editAddress"), p.left(back) + editOffset, p.top(back) + 7);
    p.setWidth(QStringLiteral("editAddress"), AddressEditWidth(p.width(middle), in.feedButtonVisible, in.mode));
}

// The search shelf of the medium and small modes.
void placeSmallSearchShelf(TPlaces &p, const TControlPanelInput &in, int leftAnchor, int topAdjust)
{
    const QString back = QStringLiteral("imageUSearchBack");
    const QString middle = QStringLiteral("imageUSearchBackMiddle");
    const QString right = QStringLiteral("imageUSearchBackRight");
    const int top = topAdjust + 3;
    // A negative leftAnchor selects the medium mode, where the shelf follows the address-list
    // button. Otherwise the anchor is the left of the compact navigation cluster, whose last
    // button ends 134 pixels further on, so 140 leaves a gap of 6.
    const int backLeft = leftAnchor < 0 ? p.left(QStringLiteral("btnOpenURLList")) + 33 : leftAnchor + 140;
    p.move(back, backLeft, top);
    p.move(middle, backLeft + 10, top);
    int middleWidth;
    // The medium shelf has two fixed widths. The small one takes what lies between its left image
    // and btnPopZapper, less 13, so that button must be in place already; with the shelf at 571
    // and the button at 826 it gets 826 - 581 - 13 = 232.
    if (leftAnchor < 0)
        middleWidth = in.formWidth < 1152 ? 263 : 341;
    else
        middleWidth = p.left(QStringLiteral("btnPopZapper")) - p.left(middle) - 13;
    p.setWidth(middle, middleWidth);
    p.move(right, p.rightEdge(middle), top);
    const QString combo = QStringLiteral("comboUSearch");
    // From 310 on, there is room for eight engines and the search-all picture. Those end 173
    // pixels from the shelf's left, so the box starts at 177; four engines end near 78 and the box
    // starts at 82.
    const bool wide = middleWidth >= 310;
    p.move(combo, backLeft + (wide ? 177 : 82), top + 2);
    // The box gives up in width what the engines take: 341 leaves 136 in the wide form and 263
    // leaves 153 in the narrow one. A negative result is stored as 0.
    p.setWidth(combo, middleWidth - (wide ? 205 : 110));
    int x = backLeft + 5;
    // All eight are placed even when the last four are going to be hidden, because the search-all
    // picture takes its position from imageWebSearch8.
    for (const QString &engine : kEngines1to4 + kEngines5to8) {
        p.move(engine, x, top + 5);
        x += 19;
    }
    p.show(kEngines5to8, wide);
    p.move(QStringLiteral("imageSearchAll"), p.left(QStringLiteral("imageWebSearch8")) + 20, top + 6);
    p.setWidth(QStringLiteral("imageSearchAll"), 15);
    p.show(QStringLiteral("imageSearchAll"), wide);
    p.move(QStringLiteral("btnFindAndHighlightText"), p.rightEdge(combo) + 3, top + 5);
    p.move(QStringLiteral("btnFindText"), p.left(QStringLiteral("btnFindAndHighlightText")) + 20, top + 5);
}

// The full mode's search shelf for the search box width W.
void placeFullSearchShelf(TPlaces &p, int searchBoxWidth)
{
    const QString back = QStringLiteral("imageUSearchBack");
    const QString middle = QStringLiteral("imageUSearchBackMiddle");
    p.move(back, 180, 37);
    p.move(middle, 190, 37);
    // Box and background grow together with the search box width. A value of 123 gives 523 for the
    // middle image and 314 for the combo box, the same as their table sizes.
    p.setWidth(middle, searchBoxWidth + 400);
    p.move(QStringLiteral("imageUSearchBackRight"), p.rightEdge(middle), 37);
    const QString combo = QStringLiteral("comboUSearch");
    p.move(combo, 180 + 180, 40);
    p.setWidth(combo, searchBoxWidth + 191);
    int x = 180 + 5;
    // Eight steps of 19 from 185 put the last engine at 318, so the search-all picture stands at
    // 339 and ends at 356, just before the box at 360. Nothing is shown or hidden here;
    // adjustNavAndRight does that later.
    for (const QString &engine : kEngines1to4 + kEngines5to8) {
        p.move(engine, x, 37 + 5);
        x += 19;
    }
    p.move(QStringLiteral("imageSearchAll"), p.left(QStringLiteral("imageWebSearch8")) + 21, 37 + 6);
    p.setWidth(QStringLiteral("imageSearchAll"), 17);
    p.move(QStringLiteral("btnFindAndHighlightText"), p.rightEdge(combo) + 3, 42);
    p.move(QStringLiteral("btnFindText"), p.left(QStringLiteral("btnFindAndHighlightText")) + 21, 42);
}

void showZoomFor(TPlaces &p, int zoomPercent)
{
    // The four zoom controls are of use only away from 100 percent. In the larger modes
    // adjustNavAndRight decides again, once it knows whether they collide with btnNext1.
    p.show(kZoom, zoomPercent != 100);
}

// SetControlPanelControlMetrics, modes 3 and 2.
void applyFullOrMedium(TPlaces &p, const TControlPanelInput &in)
{
    const bool full = in.mode == 3;
    const int W = in.formWidth;
    const int P = in.panelWidth;
    p.move(QStringLiteral("pnlAnimatedProgress"), 3, 5);
    p.move(QStringLiteral("AnimateImage1"), 0, 0);
    p.move(QStringLiteral("imageBevelBack"), 2, 4);
    p.show(QStringList { QStringLiteral("pnlAnimatedProgress"), QStringLiteral("imageBevelBack") }, true);
    // The first row starts at the right of the animation, whose width depends on the mode, and
    // each later button is placed from the one before it. A change here therefore shifts the whole
    // row.
    p.move(QStringLiteral("btnSaveFile"), p.rightEdge(QStringLiteral("pnlAnimatedProgress")) + (full ? 2 : 1), 4);
    p.show(QStringLiteral("btnHideSearchShelf"), full && in.searchShelfVisible);
    p.move(QStringLiteral("btnHideSearchShelf"), 157, 42);

    // The full mode's steps join up: 813 gives 535, 814 to 1033 give 536, and 1034 gives 537. The
    // medium mode jumps on purpose of space: at 775 the image drops from 540 to 248 to make room
    // for the search shelf beside it, and at 1152 it gives up 80 pixels because the shelf's middle
    // image grows by 78 there.
    int middle;
    if (full)
        middle = W < 814 ? W - 278 : (W < 1034 ? 536 : W - 497);
    else if (W < 775)
        middle = W - 234;
    else if (W < 990)
        middle = 248;
    else if (W < 1152)
        middle = W - 736;
    else
        middle = W - 816;
    // The width has to be set before placeAddressRow runs, which derives the right image and the
    // edit box from it.
    p.setWidth(QStringLiteral("ImageURLBackMiddle"), middle);

    p.move(QStringLiteral("pnlSecureIcon"), full ? 117 : 77, in.feuxTopHeight + (full ? 67 : 42));
    // This button anchors the feature row. In the full mode the chain below puts btnMediaPlayer at
    // 195, btnCorvalWP at 232, btnPicStore at 262, btnNews at 297 and btnCalendarClock at 330,
    // each read from its left neighbour, so the lines must keep their order.
    p.move(QStringLiteral("btnToggleQGs"), full ? 149 : 108, full ? 65 : 40);
    p.move(QStringLiteral("btnNewQGroup"), p.left(QStringLiteral("btnToggleQGs")) + 23,
           p.top(QStringLiteral("btnToggleQGs")) + 4);
    const int featureTop = full ? 64 : 39;
    // Only the row is settled here for this button, btnUserPrefs and btnFindStuff; their left
    // edges follow in adjustNavAndRight.
    p.setTop(QStringLiteral("btnSetSecurityMode"), featureTop);
    p.move(QStringLiteral("btnMediaPlayer"), p.left(QStringLiteral("btnToggleQGs")) + 46, featureTop);
    p.move(QStringLiteral("btnCorvalWP"), p.left(QStringLiteral("btnMediaPlayer")) + 37, featureTop);
    p.move(QStringLiteral("btnPicStore"), p.left(QStringLiteral("btnCorvalWP")) + 30, featureTop);
    p.move(QStringLiteral("btnNews"), p.left(QStringLiteral("btnPicStore")) + 35, featureTop);
    p.move(QStringLiteral("btnCalendarClock"), p.left(QStringLiteral("btnNews")) + 33, featureTop + 1);
    p.setTop(QStringLiteral("btnUserPrefs"), featureTop + 1);
    p.setTop(QStringLiteral("btnFindStuff"), featureTop);
    // The navigation buttons get their tops here and their left edges in adjustNavAndRight, which
    // centres the cluster.
    const int navTop = full ? 76 : 52;
    for (const char *nav : { "btnRefresh", "btnBack", "btnHome", "btnFwd", "btnStop", "btnCloseTab" })
        p.setTop(QLatin1String(nav), navTop);
    p.setTop(QStringLiteral("btnBackHistory"), navTop + 11);
    p.setTop(QStringLiteral("btnFwdHistory"), navTop + 11);
    p.setTop(QStringLiteral("imageNavBk"), full ? 66 : 42);
    p.setTop(QStringLiteral("imageButtonFactory"), full ? 66 : 41);
    p.setTop(QStringLiteral("btnFavoriteButtonsONOFF"), full ? 66 : 41);
    p.setTop(QStringLiteral("btnTabDirectionAfterClose"), full ? 69 : 44);
    p.show(QStringLiteral("btnTabDirectionAfterClose"), true);

    // Shown in both modes.
    p.show(QStringList { QStringLiteral("btnPopZapper"), QStringLiteral("btnNext1"),
                         QStringLiteral("btnSetSecurityMode"), QStringLiteral("btnFavoriteButtonsONOFF"),
                         QStringLiteral("btnPrint"), QStringLiteral("btnFavs"), QStringLiteral("btnHistory"),
                         QStringLiteral("btnTools"), QStringLiteral("btnWordFlagger"),
                         QStringLiteral("btnCleanScreenToggleUp"), QStringLiteral("btnCleanScreenToggleDown"),
                         QStringLiteral("btnNews") },
           true);
    // The two toggles are 10 high, so tops of 7 and 17 stack them without a gap.
    p.setTop(QStringLiteral("btnCleanScreenToggleUp"), 7);
    p.setTop(QStringLiteral("btnCleanScreenToggleDown"), 17);
    showZoomFor(p, in.zoomPercent);

    // First row.
    p.move(QStringLiteral("btnPrint"), p.left(QStringLiteral("btnSaveFile")) + 30, 4);
    p.move(QStringLiteral("btnTools"), p.left(QStringLiteral("btnPrint")) + 30, 4);
    p.move(QStringLiteral("imageURLBack"), p.left(QStringLiteral("btnTools")) + 34, 6);
    p.move(QStringLiteral("ImageURLBackMiddle"), p.left(QStringLiteral("imageURLBack")) + 10, 6);
    // The edit starts 26 from the left image, past the 17 wide picture at 6 that ends at 23.
    placeAddressRow(p, in, 26);
    // The address buttons are measured back from the right image. Go at -91 begins just after the
    // edit box as AddressEditWidth sizes it, and the feed button at -109 fills the extra room
    // reserved for it.
    const int urlRight = p.left(QStringLiteral("imageURLBackRight"));
    p.move(QStringLiteral("btnGo"), urlRight - 91, 10);
    p.move(QStringLiteral("btnRSSAvailable"), urlRight - 91 - 18, p.top(QStringLiteral("imageURLBack")) + 6);
    p.move(QStringLiteral("btnHistoryType"), urlRight - 91 + 27, 10);
    p.move(QStringLiteral("btnOpenURLList"), urlRight - 91 + 76, 10);

    // The search shelf (the medium one after the address row, whose Go button it follows).
    if (full)
        placeFullSearchShelf(p, in.searchBoxWidth);
    else
        placeSmallSearchShelf(p, in, -1, 3);

    // The full mode's shelf is on the row below, so btnFavs follows the address. In the medium
    // mode the shelf shares this row, and btnFavs reads btnFindText, which the shelf call must
    // have placed before.
    p.setLeft(QStringLiteral("btnFavs"),
              full ? p.left(QStringLiteral("btnGo")) + 105 : p.left(QStringLiteral("btnFindText")) + 29);
    p.setTop(QStringLiteral("btnFavs"), 4);
    p.move(QStringLiteral("btnHistory"), p.left(QStringLiteral("btnFavs")) + 26, 4);
    p.move(QStringLiteral("btnPopZapper"), p.left(QStringLiteral("btnHistory")) + 28, 5);
    p.move(QStringLiteral("btnNext1"), p.left(QStringLiteral("btnPopZapper")) + 27, 7);
    p.setLeft(QStringLiteral("btnCleanScreenToggleUp"), P - 23);
    p.setLeft(QStringLiteral("btnCleanScreenToggleDown"), P - 23);
    // The zoom controls stand at the right of the first row, before the clean-screen toggles.
    p.move(QStringLiteral("btnZoomIn"), P - 23 - 4 - 16, 9);
    // The zoom group is built from the right edge towards the left. With a panel width of 1000
    // btnZoomIn is at 957, the percent sign at 947, the number at 921 and btnZoomOut at 903.
    p.move(QStringLiteral("imagePercentSign"), P - 23 - 4 - 16 - 10, 10);
    p.move(QStringLiteral("lblZoomPercent"), P - 23 - 4 - 16 - 10 - 26, 10);
    p.move(QStringLiteral("btnZoomOut"), P - 23 - 4 - 16 - 10 - 26 - 18, 9);

    p.show(QStringLiteral("pnlAnimatedProgress"), true);
    p.show(kCompact, false);
    p.show(QStringLiteral("imageCorvalLogoSmallest"), false);
    // While a media page is open the player panel gets no entry at all, so find returns null for
    // it and this layout makes no statement about its place.
    if (!in.mediaPageOpen) {
        p.setSize(QStringLiteral("pnlWMPlayer1"), full ? 140 : 100, full ? 88 : 63);
        // The player covers the animation exactly; feuxTopHeight accounts for its place in the
        // client area.
        p.move(QStringLiteral("pnlWMPlayer1"), p.left(QStringLiteral("pnlAnimatedProgress")),
               p.top(QStringLiteral("pnlAnimatedProgress")) + in.feuxTopHeight);
    }
}

// SetControlPanelControlMetrics, mode 1.
void applySmall(TPlaces &p, const TControlPanelInput &in)
{
    const int P = in.panelWidth;
    p.move(QStringLiteral("pnlSecureIcon"), 10, in.feuxTopHeight + 3);
    p.move(QStringLiteral("btnSaveFile"), 47, 1);
    p.move(QStringLiteral("btnTools"), 77, 2);
    p.show(QStringList { QStringLiteral("btnToggleQGs"), QStringLiteral("btnNewQGroup") }, true);
    // The left group is chained from btnTools: 107 for this button and 130 for btnNewQGroup, which
    // ends at 146, before the address image at 151.
    p.move(QStringLiteral("btnToggleQGs"), p.left(QStringLiteral("btnTools")) + 30, 3);
    p.move(QStringLiteral("btnNewQGroup"), p.left(QStringLiteral("btnToggleQGs")) + 23,
           p.top(QStringLiteral("btnToggleQGs")) + 4);
    p.show(QStringList { QStringLiteral("btnFavs"), QStringLiteral("btnPrint"), QStringLiteral("btnHistory"),
                         QStringLiteral("btnWordFlagger"), QStringLiteral("pnlAnimatedProgress"),
                         QStringLiteral("imageBevelBack") },
           false);
    p.show(kZoom, false);
    p.move(QStringLiteral("imageURLBack"), 151, 3);
    // Only the starting point is fixed here. The width of this image, and with it the right image,
    // the edit and the address buttons, depends on the compact cluster and is set in
    // adjustNavAndRight.
    p.move(QStringLiteral("ImageURLBackMiddle"), 161, 3);
    p.setTop(QStringLiteral("imageURLBackRight"), 3);
    // The right-hand group is measured from the panel's right edge and packed closely, for example
    // btnNext1 from P - 150 to P - 128 and btnNews from P - 124. This button must be placed here
    // because placeSmallSearchShelf ends the shelf before it.
    p.move(QStringLiteral("btnPopZapper"), P - 174, 3);
    p.move(QStringLiteral("btnNext1"), P - 150, 6);
    p.move(QStringLiteral("btnNews"), P - 124, 5);
    p.move(QStringLiteral("btnFavoriteButtonsONOFF"), P - 99, 5);
    p.move(QStringLiteral("btnWordExplorer1"), P - 77, 4);
    p.move(QStringLiteral("btnSetSecurityMode"), P - 49, 3);
    p.move(QStringLiteral("btnCleanScreenToggleUp"), P - 23, 7);
    p.move(QStringLiteral("btnCleanScreenToggleDown"), P - 23, 17);
    p.show(kCompact, true);
    p.show(QStringList { QStringLiteral("imageURLBack"), QStringLiteral("imageCGActive"), QStringLiteral("editAddress"),
                         QStringLiteral("btnGo"), QStringLiteral("btnHistoryType"), QStringLiteral("btnOpenURLList"),
                         QStringLiteral("btnPopZapper"), QStringLiteral("btnNext1"),
                         QStringLiteral("btnSetSecurityMode"), QStringLiteral("btnFavoriteButtonsONOFF"),
                         QStringLiteral("btnCleanScreenToggleUp"), QStringLiteral("btnCleanScreenToggleDown") },
           true);
    // The small player and the logo have the same size and share the corner. With a media page
    // open neither is placed or shown by this step.
    if (!in.mediaPageOpen) {
        p.setSize(QStringLiteral("pnlWMPlayer1"), 43, 27);
        p.move(QStringLiteral("pnlWMPlayer1"), 3, in.feuxTopHeight + 2);
        p.move(QStringLiteral("imageCorvalLogoSmallest"), 2, 2);
        p.show(QStringLiteral("imageCorvalLogoSmallest"), true);
    }
    // The controls of the other rows are out of the small panel; they move below it so that
    // none lies under the single row.
    for (const char *below : { "btnMediaPlayer",
                               "btnCorvalWP",
                               "btnPicStore",
                               "btnCalendarClock",
                               "btnUserPrefs",
                               "btnFindStuff",
                               "btnTabDirectionAfterClose",
                               "imageButtonFactory",
                               "btnShowVisHist",
                               "btnWordFlagger",
                               "imageNavBk",
                               "imageNavTopBackground",
                               "btnRefresh",
                               "btnBack",
                               "btnHome",
                               "btnFwd",
                               "btnStop",
                               "btnCloseTab",
                               "btnBackHistory",
                               "btnFwdHistory",
                               "btnHideSearchShelf",
                               "btnFavs",
                               "btnPrint",
                               "btnHistory" })
        p.setTop(QLatin1String(below), 40);
}

// AdjustNavAndRightOfNavButtonPlacements.
void adjustNavAndRight(TPlaces &p, const TControlPanelInput &in)
{
    const int W = in.formWidth;
    const int P = in.panelWidth;
    const bool full = in.mode == 3;
    // 1.-2. The navigation cluster centred over the tab area.
    const int C = (in.layerPanelAdjWidth + in.masterWidth) / 2;
    const QString navBk = QStringLiteral("imageNavBk");
    // C is the middle between the layer panel's edge and the master width. With 200 and 1000 it is
    // 600, so the 236 wide background starts at 482.
    p.setLeft(navBk, C - half(p.width(navBk)));
    const int N = p.left(navBk);
    // The cluster's offsets are fixed inside the background: btnCloseTab at 208 with its 24 pixels
    // ends at 232 of 236. This also runs in the small mode, where applySmall has moved these
    // controls below the row.
    p.setLeft(QStringLiteral("btnBackHistory"), N + 21);
    p.setLeft(QStringLiteral("btnRefresh"), N + 42);
    p.setLeft(QStringLiteral("btnBack"), N + 71);
    p.setLeft(QStringLiteral("btnHome"), N + 103);
    p.setLeft(QStringLiteral("btnFwd"), N + 132);
    p.setLeft(QStringLiteral("btnStop"), N + 163);
    p.setLeft(QStringLiteral("btnFwdHistory"), N + 191);
    // The close-tab button closes the cluster at its right.
    p.setLeft(QStringLiteral("btnCloseTab"), N + 208);
    // 3. The page title over the Home button.
    const QString caption = QStringLiteral("lblTitleBarCaption");
    // The caption leaves 340 pixels of the title bar to other controls, so a bar of 1000 gives
    // 660. Bars of 359 or less leave at most 19, and the check at the end hides the caption.
    p.setWidth(caption, in.feuxTopWidth - 340);
    // Centred on btnHome and so on the cluster, not on the window; the small mode replaces this
    // position below.
    p.setLeft(caption,
              p.left(QStringLiteral("btnHome")) + half(p.width(QStringLiteral("btnHome"))) - half(p.width(caption)));

    if (in.mode != 1) {
        // 4. The feature buttons left of the cluster give way to it.
        p.setLeft(QStringLiteral("btnUserPrefs"), p.left(QStringLiteral("btnCalendarClock")) + 33);
        // Each button shows only if it ends more than 5 pixels before the cluster. In the full
        // mode btnUserPrefs reaches from 363 to about 391, so it disappears first when the cluster
        // moves left, and the others follow from right to left.
        for (const char *name : { "btnUserPrefs", "btnCalendarClock", "btnNews", "btnPicStore", "btnCorvalWP",
                                  "btnMediaPlayer", "btnNewQGroup" })
            p.show(QLatin1String(name), p.rightEdge(QLatin1String(name)) < N - 5);
        // The two buttons form a pair, so this one copies the decision just made for btnNewQGroup.
        p.show(QStringLiteral("btnToggleQGs"), p.shownUnlessHidden(QStringLiteral("btnNewQGroup")));

        // 5. The search shelf, the find button and what lies right of the cluster.
        p.show(kShelfImages +
                   QStringList { QStringLiteral("comboUSearch"), QStringLiteral("btnFindAndHighlightText"),
                                 QStringLiteral("btnFindText") },
               true);
        // Engines five to eight are left out on purpose of width: in the medium mode
        // placeSmallSearchShelf has decided about them already.
        p.show(kEngines1to4, true);
        p.show(caption, in.showPageTitle);
        p.move(QStringLiteral("imageNavTopBackground"), p.left(QStringLiteral("btnRefresh")) + 18, full ? 76 : 52);
        const QString find = QStringLiteral("btnFindStuff");
        // Mirrors btnUserPrefs about the middle of the cluster and adds 8. With the cluster at 482
        // and btnUserPrefs at 363 this is 236 + 964 - 363 - 28 + 8 = 817.
        const int mirrored = p.width(navBk) + 2 * N - p.left(QStringLiteral("btnUserPrefs")) -
            p.width(QStringLiteral("btnUserPrefs")) + 8;
        // When the cluster stands so far left that the mirrored place would fall inside it, the
        // button stays 5 pixels right of the cluster instead.
        p.setLeft(find, std::max(mirrored, N + p.width(navBk) + 5));
        const QString direction = QStringLiteral("btnTabDirectionAfterClose");
        p.setLeft(direction, p.left(find) + (W < 859 ? 30 : (full ? 56 : 44)));
        p.setLeft(QStringLiteral("btnSetSecurityMode"), P - 25);
        p.move(QStringLiteral("btnShowVisHist"), P - 118, full ? 64 : 40);
        p.move(QStringLiteral("btnWordExplorer1"), P - 86, full ? 64 : 40);
        p.move(QStringLiteral("btnWordFlagger"), P - 53, full ? 64 : 40);
        const int R = p.rightEdge(direction);
        const QString factory = QStringLiteral("imageButtonFactory");
        // Centres the picture together with btnFavoriteButtonsONOFF in the space before
        // btnShowVisHist. In the full mode the pair is 62 + 30 = 92 wide, so the shift is half of
        // that and 2 more.
        p.setLeft(factory, R + (p.left(QStringLiteral("btnShowVisHist")) - R) / 2 - (full ? 48 : 47));
        // If the space is too small, the centred position falls back over
        // btnTabDirectionAfterClose, and the picture hides instead of overlapping it.
        const bool factoryShown = p.left(factory) >= R + 5;
        p.show(factory, factoryShown);
        const QString favOnOff = QStringLiteral("btnFavoriteButtonsONOFF");
        // Without the picture the button moves up to the place right after
        // btnTabDirectionAfterClose.
        p.setLeft(favOnOff, factoryShown ? p.left(factory) + 62 : R + (W < 859 ? 1 : 10));
        const int favRight = p.rightEdge(favOnOff);
        // The three buttons at the right edge hide one by one as btnFavoriteButtonsONOFF comes
        // closer. If that button ends at about 937 in a panel of 1000, the ones at 882 and 914
        // hide and btnWordFlagger at 947 stays. Even with room, btnShowVisHist shows only when
        // generateThumbs is set.
        if (p.left(QStringLiteral("btnShowVisHist")) < favRight + 5)
            p.show(QStringLiteral("btnShowVisHist"), false);
        else
            p.show(QStringLiteral("btnShowVisHist"), in.generateThumbs);
        p.show(QStringLiteral("btnWordExplorer1"), p.left(QStringLiteral("btnWordExplorer1")) >= favRight + 5);
        p.show(QStringLiteral("btnWordFlagger"), p.left(QStringLiteral("btnWordFlagger")) >= favRight + 5);
        p.show(QStringLiteral("btnSetSecurityMode"), true);
        // Repeats the zoom decision of applyFullOrMedium now that the row is complete: a collision
        // with btnNext1 hides the group whatever the zoom is.
        if (p.left(QStringLiteral("btnZoomIn")) < p.rightEdge(QStringLiteral("btnNext1")))
            p.show(kZoom, false);
        else
            showZoomFor(p, in.zoomPercent);
        // T is the limit of the first row. The buttons before it hide from the right as the window
        // narrows, so none of them runs under the toggles.
        const int T = p.left(QStringLiteral("btnCleanScreenToggleUp"));
        p.show(QStringLiteral("btnNext1"), T >= p.rightEdge(QStringLiteral("btnNext1")));
        p.show(QStringLiteral("btnPopZapper"), T >= p.left(QStringLiteral("btnPopZapper")) + 28);
        p.show(QStringLiteral("btnHistory"), T >= p.left(QStringLiteral("btnHistory")) + 30);
        p.show(QStringLiteral("btnFavs"), T >= p.left(QStringLiteral("btnFavs")) + 27);
        // On a narrow window the shelf's controls would run past the panel's right edge: those
        // that do not fit whole hide, and the shelf with them when its box does not fit.
        const QStringList shelfControls = kEngines1to4 + kEngines5to8 +
            QStringList { QStringLiteral("imageSearchAll"), QStringLiteral("btnFindAndHighlightText"),
                          QStringLiteral("btnFindText") };
        // This must come after the calls above that show the shelf, since the last call for a name
        // wins.
        if (p.rightEdge(QStringLiteral("comboUSearch")) > P) {
            p.show(kShelfImages + shelfControls + QStringList { QStringLiteral("comboUSearch") }, false);
        } else {
            for (const QString &name : shelfControls)
                if (p.rightEdge(name) > P)
                    p.show(name, false);
        }
        // The toggles need 10 free pixels after the address buttons. In the medium mode the shelf
        // is on the same row and must keep that distance too.
        bool toggles = p.rightEdge(QStringLiteral("btnOpenURLList")) + 10 < T;
        if (!full)
            toggles = toggles && p.rightEdge(QStringLiteral("imageUSearchBackRight")) + 10 < T;
        p.show(QStringList { QStringLiteral("btnCleanScreenToggleUp"), QStringLiteral("btnCleanScreenToggleDown") },
               toggles);
    } else {
        // 6. The small mode: the compact cluster right of the middle of the title bar.
        int X = half(in.feuxTopWidth);
        // The two branches meet: half of 842 is 421, which gives 352, the lowest value used. A
        // title bar of 1000 gives 500 - 69 = 431.
        X = X > 420 ? X - 69 : 352;
        for (const QString &name : kCompact)
            p.setTop(name, 4);
        p.setLeft(QStringLiteral("btnRefresh2"), X);
        p.setLeft(QStringLiteral("btnBack2"), X + 29);
        // From X the compact buttons stand at 0, 29, 55, 81 and 110, the last ending at 134.
        p.setLeft(QStringLiteral("btnHome2"), X + p.width(QStringLiteral("btnBack2")) + 31);
        p.setLeft(QStringLiteral("btnFwd2"), p.left(QStringLiteral("btnHome2")) + 26);
        p.setLeft(QStringLiteral("btnStop2"), p.left(QStringLiteral("btnFwd2")) + 29);
        const QString back = QStringLiteral("imageURLBack");
        // The address fills the space up to the compact cluster, less 15. X of 431 gives 431 - 151
        // - 10 - 15 = 255, and the lowest X of 352 gives 176.
        p.setWidth(QStringLiteral("ImageURLBackMiddle"),
                   std::max(172, p.left(QStringLiteral("btnRefresh2")) - p.left(back) - p.width(back) - 15));
        // Needs the width set just above, and must run before the buttons below, which hang on the
        // right edge of the edit box.
        placeAddressRow(p, in, 25);
        const QString edit = QStringLiteral("editAddress");
        const QString go = QStringLiteral("btnGo");
        // With the feed button, Go moves 20 pixels from the edit box instead of 2. The feed button
        // then stands 18 before Go and so keeps the same 2 pixels from the edit.
        p.setLeft(go,
                  in.feedButtonVisible ? p.rightEdge(edit) + p.width(QStringLiteral("btnRSSAvailable")) + 4
                                       : p.rightEdge(edit) + 2);
        p.setTop(go, p.top(back) + 4);
        p.move(QStringLiteral("btnRSSAvailable"), p.left(go) - 18, p.top(back) + 4 + 6);
        p.move(QStringLiteral("btnHistoryType"), p.rightEdge(go), p.top(back) + 4);
        p.move(QStringLiteral("btnOpenURLList"), p.rightEdge(QStringLiteral("btnHistoryType")), p.top(back) + 4);
        // X is passed as the anchor, which is how the function knows that it lays out the small
        // mode. The shelf's width found here decides below whether the shelf shows.
        placeSmallSearchShelf(p, in, X, 0);
        // Replaces the position over btnHome, because that button is not part of the visible row
        // in this mode.
        p.setLeft(caption, half(in.feuxTopWidth - p.width(caption)));
        // The 34 are the 24 pixels of btnStop2 and a gap of 10. With X at 431 the limit is 575,
        // and a button whose left edge is below it hides rather than cover the cluster.
        const int stopEdge = p.left(QStringLiteral("btnStop2")) + 34;
        for (const char *name : { "btnPopZapper", "btnNext1", "btnNews", "btnWordExplorer1", "btnFavoriteButtonsONOFF",
                                  "btnSetSecurityMode" })
            p.show(QLatin1String(name), p.left(QLatin1String(name)) >= stopEdge);
        // At 184 the search box would be down to 184 - 110 = 74 pixels, so up to that width the
        // whole shelf hides, and the caption with it.
        const bool shelf = p.width(QStringLiteral("imageUSearchBackMiddle")) > 184;
        if (shelf) {
            // Engines five to eight and the search-all picture are not named here because
            // placeSmallSearchShelf has set their visibility by the same width.
            p.show(kShelfImages +
                       QStringList { QStringLiteral("comboUSearch"), QStringLiteral("btnFindAndHighlightText"),
                                     QStringLiteral("btnFindText") },
                   true);
            p.show(kEngines1to4, true);
            p.show(caption, in.showPageTitle);
        } else {
            p.show(kShelfImages + kEngines1to4 + kEngines5to8 +
                       QStringList { QStringLiteral("comboUSearch"), QStringLiteral("imageSearchAll"),
                                     QStringLiteral("btnFindAndHighlightText"), QStringLiteral("btnFindText"),
                                     caption },
                   false);
        }
        const int T = p.left(QStringLiteral("btnCleanScreenToggleUp"));
        p.show(QStringList { QStringLiteral("btnCleanScreenToggleUp"), QStringLiteral("btnCleanScreenToggleDown") },
               p.rightEdge(QStringLiteral("btnOpenURLList")) + 10 < T);
    }
    // 7. (title bar) The page title shows only when wide enough to be read.
    if (p.width(caption) <= 19)
        p.show(caption, false);
}

// The title bar: the help picture at the left, the system pictures at the right and, in the
// maximised workspace, its eight buttons before them.
void placeTitleBar(TPlaces &p, const TControlPanelInput &in)
{
    const int w = in.feuxTopWidth;
    p.move(QStringLiteral("imageHelp"), 1, 1);
    // The pictures are 16 wide with 2 pixels between them. A title bar of 1000 puts them at 980,
    // 962, 944 and 926, starting with the close picture.
    int x = w - 20;
    for (const char *name : { "imageFormClose", "imageFormRelaunch", "imageFormRestore", "imageFormMinimize" }) {
        p.move(QLatin1String(name), x, 1);
        x -= 18;
    }
    // The workspace buttons end 10 pixels before the minimise picture, so this line needs the loop
    // above to have placed it.
    int right = p.left(QStringLiteral("imageFormMinimize")) - 10;
    const QStringList &buttons = WorkspaceButtons();
    // Walking the list backwards keeps its order on screen. Starting at 916, btnU lands at 902,
    // btnQ at 812 and the 50 wide btnReturntoBrowserMode at 761.
    for (auto it = buttons.crbegin(); it != buttons.crend(); ++it) {
        right -= p.width(*it);
        p.move(*it, right, 1);
        right -= 1;
    }
    // The leftmost button decides for the entire group: if it comes within 3 pixels of
    // nickRightEdge, no workspace button shows. It has to be placed before this test.
    const bool workspace = in.maxWorkspace && p.left(QStringLiteral("btnReturntoBrowserMode")) >= in.nickRightEdge + 3;
    p.show(buttons, workspace);
}

} // namespace

// The result holds only names that a step has touched, each with its rectangle and visibility. The
// mode given to TPlaces selects the table sizes and must be the one the branches use, as it is
// here.
TPlaces ControlPanelPlaces(const TControlPanelInput &in)
{
    TPlaces p(in.mode);
    if (in.mode == 1)
        applySmall(p, in);
    else
        applyFullOrMedium(p, in);
    // Needs the rows and fixed positions set just before, and completes them with the left edges
    // that depend on the cluster.
    adjustNavAndRight(p, in);
    placeTitleBar(p, in);
    // The address images always show.
    p.show(QStringList { QStringLiteral("imageURLBack"), QStringLiteral("ImageURLBackMiddle"),
                         QStringLiteral("imageURLBackRight") },
           true);
    return p;
}

// --- The panel stack.

int StandardPowerToolsHeight(int outerHeight)
{
    // A tall window gives the tools area a slightly smaller share of its height.
    return outerHeight >= 950 ? (outerHeight / 20) * 10 + 5 : (outerHeight / 20) * 11;
}

TStackResult MasterPanelHeights(const TStackInput &in)
{
    TStackResult r;
    const int bars = in.statusHeight + in.bottomControlsHeight;
    // Taken from the requested height before any limit is applied, so it can be negative when the
    // request is smaller than the two bars. The check for hiding the tools uses this value and not
    // the limited height.
    r.powerToolsArea = in.maxWorkspace ? in.bigBottomHeight + 27 : in.bigBottomHeight - bars;
    // The bottom area never ends up lower than its two bars (also while starting).
    r.bigBottomHeight = in.maxWorkspace ? in.bigBottomHeight : std::max(in.bigBottomHeight, bars);
    r.tabHeight = in.maxWorkspace ? 1 : 26;
    // While starting up the heights are passed on without fitting them to the window, and the
    // tools are not hidden for being too low.
    if (!in.startingUp) {
        if (in.maxWorkspace) {
            r.bigBottomHeight = in.clientHeight - in.feuxTopHeight + 6;
        } else {
            // M is the height kept free for what is above the bottom area: 60 pixels, or 5 on
            // screens up to 600 high.
            const int M = in.screenHeight <= 600 ? 5 : 60;
            const int room =
                in.clientHeight - in.controlsHeight - in.feuxTopHeight - in.tabRowHeight - in.splitterHeight - M;
            // A client height of 700 less controls 95, title bar 22, tab row 25, splitter 4 and M
            // 60 leaves 494, so a requested height of 550 is cut to 494.
            if (room < r.bigBottomHeight)
                r.bigBottomHeight = room;
            // Repeated because room may be smaller than the bars in a low window; the bars win
            // over the space above them.
            r.bigBottomHeight = std::max(r.bigBottomHeight, bars);
            // A tools area of 90 or less collapses to the bars alone. With bars of 50 a requested
            // height of 140 gives 90 and hides the tools, while 141 keeps them.
            if (r.powerToolsArea <= 90) {
                r.bigBottomHeight = bars;
                r.powerToolsHidden = true;
            }
        }
    }
    // The share is counted in whole twentieths: 940 gives 47 * 11 = 517, and 950 gives 47 * 10 + 5
    // = 475.
    int standard = StandardPowerToolsHeight(in.outerHeight);
    // An open media page asks for a fixed height, but a height the user has chosen keeps this from
    // applying.
    if (in.mediaPageOpen && !in.userSizedPowerTools)
        standard = 306;
    // The cap keeps 75 pixels of the client height beside the controls and the title bar,
    // whichever standard was picked.
    r.powerToolsPnlHeight = std::min(standard, in.clientHeight - in.controlsHeight - in.feuxTopHeight - 75);
    return r;
}

TLayerButtons LayerButtonPlaces(int panelHeight, int panelWidth, int tabRowHeight)
{
    // The height under the tab row is split in three, rounded down. A panel of 300 with a tab row
    // of 25 gives 91: the first button covers 26 to 115, the second starts at 116 and the bottom
    // one at 206, so they follow without gaps.
    const int h = (panelHeight - tabRowHeight) / 3;
    TLayerButtons b;
    // In a panel lower than its tab row h turns negative, and the height is held at 0.
    b.first = QRect(0, tabRowHeight + 1, panelWidth, std::max(0, h - 1));
    b.second = QRect(0, h + tabRowHeight, panelWidth, std::max(0, h - 1));
    b.bottom = QRect(0, 2 * (h - 1) + tabRowHeight + 1, panelWidth, std::max(0, panelHeight - 2 * h));
    return b;
}

QSize CalendarSize(int formWidth, int pageHeight)
{
    // The size for windows wider than 1010. Up to 950 both sides shrink; from 951 to 1010 only the
    // width does.
    QSize size(403, 236);
    if (formWidth <= 950)
        size = { 300, 196 };
    else if (formWidth <= 1010)
        size = { 343, 236 };
    // A negative pageHeight means no limit. Otherwise the calendar needs 8 pixels to spare: with a
    // height of 236, a page of 244 leaves it as it is, a page of 240 cuts it to 220, and a page of
    // 20 or less gives 0.
    if (pageHeight >= 0 && pageHeight < size.height() + 8)
        size.setHeight(std::max(0, pageHeight - 20));
    return size;
}

} // namespace PanelGeometry
