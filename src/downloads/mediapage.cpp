// The media page of the tools area, the playlist beside the player with its commands, the
// playlist column at the window's right edge, My Playlists and the media menu.
#include "mediamodule.h"

#include "downloads/cdeject.h"
#include "downloads/mediarules.h"
#include "downloads/mixercontrols.h"
#include "foundation/basiccontrols.h"
#include "foundation/guardedstep.h"
#include "foundation/imgbtn.h"
#include "foundation/inputbox.h"
#include "foundation/inputhelpers.h"
#include "foundation/layoutport.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "foundation/runstate.h"
#include "foundation/startupglobals.h"
#include "foundation/texthelpers.h"
#include "mainwindow/windowhost.h"
#include "platform/filedialogs.h"
#include "platform/mediaplayer.h"
#include "platform/mediaplaylistfiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace MediaRules;

namespace {

// The globs are separated by spaces, as Qt's file dialog filters want them inside the parentheses.
// The broad "*.mp*" already matches .mp3, .mp4, .mpg and .mpeg; the explicit ones also tell the
// user what to expect in the entry's text.
const QString kMediaPatterns =
    QStringLiteral("*.mp3 *.wma *.wmv *.mpg *.mpeg *.avi *.flv *.f4v *.f4p *.mp4 *.mov *.wav "
                   "*.asf *.dvr-ms *.jpg *.jpeg *.png *.bmp *.gif *.vob *.mp* *.ogg *.oga "
                   "*.ogv *.opus *.flac *.webm *.mkv *.m4a");
const QString kPlaylistPatterns = QStringLiteral("*.wpl *.m3u *.m3u8 *.asx *.wax *.wvx *.wmx *.xspf");

// Builds one filter entry, a caption followed by its patterns in parentheses. The dialogs below
// join several entries with ";;", so neither the caption nor the patterns may contain that pair.
QString MediaEntry()
{
    return QStringLiteral("Music, Video, Pictures (%1)").arg(kMediaPatterns);
}
QString PlaylistEntry()
{
    return QStringLiteral("Playlists (%1)").arg(kPlaylistPatterns);
}
// The playlist patterns take %1 and the media patterns %2. The two-argument arg() replaces both in
// a single pass, so nothing inside the first text can be mistaken for a place marker of the
// second.
QString BothEntry()
{
    return QStringLiteral("Playlists and Media (%1 %2)").arg(kPlaylistPatterns, kMediaPatterns);
}
const QString kAllFiles = QStringLiteral("All Files (*)");

// The parent owns the button, so callers keep a plain pointer. NoFocus means that a click leaves
// the keyboard focus where it was, for example on the playlist, whose Enter key starts the current
// row.
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption, const QString &hint = {})
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// White text suits the dark panels these labels sit on. The notices on the light strips and the
// status bar line are made with QLabel directly, so they keep the normal text colour.
QLabel *MakeLabel(QWidget *parent, const char *name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QStringLiteral("color: white"));
    // The labels show what media and playlists name themselves: as written, never as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

TPanel *MakePanel(QWidget *parent, const char *name, const QColor &colour)
{
    auto *p = new TPanel(parent);
    p->setObjectName(QLatin1String(name));
    p->setColor(colour);
    return p;
}

// Adds the command without connecting it; BuildMediaPage binds the handlers in one block after
// both menus are complete. The menu owns the returned action.
QAction *MenuItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

// The same blue as the "#052DB1" in the playlist's style sheet further down. Change both together,
// or the list will stand out from the panel around it.
const QColor kListBack(0x05, 0x2D, 0xB1);

} // namespace

// Re-places the player when its area on the media page moves, resizes, shows or hides, and
// handles the playlist's drops and keys.
class TMediaModule::PageFilter : public QObject
{
public:
    explicit PageFilter(TMediaModule &media)
        : m_media(media)
    { }
    // Picks the work by the watched object and reads the controls from the module at each event.
    // Returning true keeps the event from the widget, as for drags, drops and a handled Enter key;
    // returning false lets the widget react as usual, as after a resize or a press on a picture.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QTreeWidget *list = m_media.Controls.ListView1;
        if (watched == m_media.Page.pnlPlayerArea) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                // The placement waits for the event loop, because these events arrive in the
                // middle of a layout pass, when the area's geometry may still change.
                Schedule();
                break;
            default:
                break;
            }
        } else if (list && watched == list->viewport()) {
            // Only rows dragged out of this same list are welcome; files or text from elsewhere
            // are refused. The enter and move events derive from QDropEvent, so one cast serves
            // both. Returning true keeps the tree's own drag handling out of it.
            if (event->type() == QEvent::DragMove || event->type() == QEvent::DragEnter) {
                auto *e = static_cast<QDropEvent *>(event);
                if (e->source() == list)
                    e->acceptProposedAction();
                else
                    e->ignore();
                return true;
            }
            // The move is made here and not by the tree itself, because the player's playlist has
            // to be reordered along with the rows. MoveSelectedRowsBefore changes both in step.
            if (event->type() == QEvent::Drop) {
                auto *e = static_cast<QDropEvent *>(event);
                if (e->source() == list) {
                    // A drop on row 3 puts the selection before row 3. A drop on the empty space
                    // below the rows finds no item and passes -1, which moves the selection to the
                    // end.
                    QTreeWidgetItem *under = list->itemAt(e->position().toPoint());
                    m_media.MoveSelectedRowsBefore(under ? list->indexOfTopLevelItem(under) : -1);
                    if (m_media.WMPlayer1)
                        m_media.UpdateCorvalPlaylistItemPlaying(true);
                }
                // The tree's drag code deletes the dragged rows itself when a drag ends as a move.
                // Reporting IgnoreAction prevents that, since the rows have already been moved;
                // without it the selected rows would be lost from the list.
                e->setDropAction(Qt::IgnoreAction);
                e->accept();
                return true;
            }
            if (event->type() == QEvent::Resize)
                m_media.ListView1Resize();
        } else if (list && watched == list && event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            // Works on the current item, the one with the keyboard focus, and not on the whole
            // selection. With no current item the key falls through to the tree.
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && list->currentItem()) {
                m_media.PlaySelectedPlaylistRow(list->indexOfTopLevelItem(list->currentItem()));
                return true;
            }
        } else if ((watched == m_media.Controls.imageCorvalLogoSmallest || watched == m_media.Controls.AnimateImage1 ||
                    watched == m_media.Controls.imageBigThumb) &&
                   event->type() == QEvent::MouseButtonPress) {
            // The left and the right button both open the menu, the middle one does not. Presses
            // are ignored during start-up and until the multi load is complete.
            if (static_cast<QMouseEvent *>(event)->button() != Qt::MiddleButton && !m_media.Run.bStartingUp &&
                m_media.Run.bMultiLoadComplete)
                m_media.ShowMediaMenu();
        }
        return false;
    }

private:
    // Merges a burst of events into one placement. If the area moves, resizes and shows within one
    // layout pass, the first event queues the timer and the other two return at the flag. The
    // timer is bound to this object, so it lapses when the filter is deleted.
    void Schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the placement, so that a geometry change caused by the placement
            // itself can queue another pass instead of being dropped.
            m_pending = false;
            m_media.PlacePlayerByFormatRule();
        });
    }
    TMediaModule &m_media;
    bool m_pending = false;
};

// The handle at the playlist column's left edge: dragging it left widens the column, right
// narrows it; each new width is asked for first, and the layout follows on release.
class TMediaModule::PlaylistSplitter : public QWidget
{
public:
    // The handle reads and resizes the column through the module, so it depends on
    // Controls.pnlPlaylistRight being set, which BuildMediaPage checks before making it.
    PlaylistSplitter(TMediaModule &media, QWidget *parent)
        : QWidget(parent)
        , m_media(media)
    {
        setObjectName(QStringLiteral("splitterPlaylist"));
        setCursor(Qt::SplitHCursor);
        setFixedWidth(3);
        // A plain QWidget subclass does not paint a style sheet background by itself; without this
        // attribute the handle would show no colour.
        setAttribute(Qt::WA_StyledBackground, true);
        setStyleSheet(QStringLiteral("background: #9DB4D8"));
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        m_dragging = true;
        // Global coordinates are needed because the handle travels with the column's edge while it
        // is dragged. Positions relative to the handle would shift with each resize and make the
        // width jump.
        m_startX = e->globalPosition().toPoint().x();
        m_startWidth = m_media.Controls.pnlPlaylistRight->width();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!m_dragging)
            return;
        TPanel *column = m_media.Controls.pnlPlaylistRight;
        // The column lies to the right of the handle, so moving left widens it. With a start width
        // of 352 and a press at x 1000, moving to 960 gives 352 + 1000 - 960 = 392, while moving
        // to 1400 would give -48 and is held at 1.
        const int width = std::max(1, m_startWidth + m_startX - e->globalPosition().toPoint().x());
        // A refused width leaves the column at the last accepted one without ending the drag. The
        // next move is again reckoned from the press position, so the column catches up once the
        // pointer is back in the permitted range.
        if (width == column->width() || !m_media.splitterPlaylistCanResize(width))
            return;
        column->resize(width, column->height());
        if (m_media.Layout)
            m_media.Layout->ResizeMasterPanels();
    }
    // The moves only resize the column and lay out the main panels; showing or hiding the list and
    // the final width limit are left to splitterPlaylistMoved, which runs once here.
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (!m_dragging || e->button() != Qt::LeftButton)
            return;
        m_dragging = false;
        m_media.splitterPlaylistMoved();
    }

private:
    TMediaModule &m_media;
    bool m_dragging = false;
    // Position and width at the press stay fixed for the whole drag, so rounding or refused steps
    // do not add up.
    int m_startX = 0;
    int m_startWidth = 0;
};

// The connections are cut first so that a signal sent while the player is being destroyed cannot
// call back into a half-destroyed module. The filter is a child of the media page and may already
// be gone with it; the QPointer is then null and the delete does nothing, where the plain m_filter
// pointer would dangle.
TMediaModule::~TMediaModule()
{
    // The player's widget belongs to its host panel; the player object goes first.
    if (WMPlayer1)
        WMPlayer1->disconnect();
    WMPlayer1.reset();
    // The page's filter and the handlers bound through it go with the module.
    delete m_filterObject.data();
}

// Builds the page once. m_filter serves as the mark that it is done, so the other methods can call
// this first without cost. If the page, the column or the list has not been handed over yet,
// nothing is made and a later call tries again. Mixer has to exist by then, since it is attached
// to the page without a check.
void TMediaModule::BuildMediaPage()
{
    if (m_filter || !Controls.tsCorvalMedia || !Controls.pnlPlaylistRight || !Controls.ListView1)
        return;
    m_filter = new PageFilter(*this);
    // The page owns the filter, and m_filterObject notices when the page takes it along. The
    // destructor relies on this pair.
    m_filter->setParent(Controls.tsCorvalMedia);
    m_filterObject = m_filter;
    QWidget *page = Controls.tsCorvalMedia;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);

    // The button bar.
    Page.pnlMP3MainButtons = MakePanel(page, "pnlMP3MainButtons", QColor(0xE3, 0xEC, 0xF7));
    Page.pnlMP3MainButtons->setFixedHeight(32);
    auto *bar = new QHBoxLayout(Page.pnlMP3MainButtons);
    bar->setContentsMargins(6, 3, 6, 3);
    Page.btnChangeDocked = MakeButton(Page.pnlMP3MainButtons, "btnChangeDocked", QStringLiteral("Dock Media Player"));
    Page.btnMyPlaylists = MakeButton(Page.pnlMP3MainButtons, "btnMyPlaylists", QStringLiteral("  My Playlists"),
                                     QStringLiteral("Open your media player's defined playlists or their media files"));
    Page.btnOpenPlaylist = MakeButton(Page.pnlMP3MainButtons, "btnOpenPlaylist", QStringLiteral("Playlist..."),
                                      QStringLiteral("Open a single playlist"));
    Page.btnOpenMediaFile = MakeButton(Page.pnlMP3MainButtons, "btnOpenMediaFile", QStringLiteral("Media File..."),
                                       QStringLiteral("Open a single media file"));
    Page.btnOpenMediaURL = MakeButton(Page.pnlMP3MainButtons, "btnOpenMediaURL", QStringLiteral("URL..."),
                                      QStringLiteral("Open a media URL"));
    Page.btnShufflePlay = MakeButton(Page.pnlMP3MainButtons, "btnShufflePlay", QStringLiteral("Shuffle Play is Off"));
    Page.btnShufflePlay->hide();
    Page.btnPlaylistLocationToggle =
        MakeButton(Page.pnlMP3MainButtons, "btnPlaylistLocationToggle", QStringLiteral("Toggle Playlist Location"));
    for (QWidget *w : { static_cast<QWidget *>(Page.btnChangeDocked), static_cast<QWidget *>(Page.btnMyPlaylists),
                        static_cast<QWidget *>(Page.btnOpenPlaylist), static_cast<QWidget *>(Page.btnOpenMediaFile),
                        static_cast<QWidget *>(Page.btnOpenMediaURL), static_cast<QWidget *>(Page.btnShufflePlay) })
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(Page.btnPlaylistLocationToggle);
    pageLayout->addWidget(Page.pnlMP3MainButtons);

    // The player side and the playlist side.
    Page.splitterMediaVertical = new QSplitter(Qt::Horizontal, page);
    Page.splitterMediaVertical->setObjectName(QStringLiteral("splitterMediaVertical"));
    Page.splitterMediaVertical->setHandleWidth(7);
    // Neither side can be dragged shut, and the minimum width below keeps the player side at 455
    // pixels or more.
    Page.splitterMediaVertical->setChildrenCollapsible(false);
    pageLayout->addWidget(Page.splitterMediaVertical, 1);
    Page.pnlMP3LeftBacker = MakePanel(Page.splitterMediaVertical, "pnlMP3LeftBacker", QColor(0x1A, 0x2A, 0x55));
    Page.pnlMP3LeftBacker->setMinimumWidth(455);
    auto *left = new QVBoxLayout(Page.pnlMP3LeftBacker);
    left->setContentsMargins(10, 3, 10, 0);
    left->setSpacing(3);
    Page.pnlPlayerArea = MakePanel(Page.pnlMP3LeftBacker, "pnlPlayerArea", QColor(0x1A, 0x2A, 0x55));
    auto *area = new QVBoxLayout(Page.pnlPlayerArea);
    area->setContentsMargins(0, 0, 0, 0);
    // Fills the player area while no player is docked. GoSizeMediaPlayerAndControls shows or hides
    // this panel according to playerDocked().
    Page.pnlCorvalMediaPicBack = MakePanel(Page.pnlPlayerArea, "pnlCorvalMediaPicBack", QColor(0x1A, 0x2A, 0x55));
    auto *back = new QVBoxLayout(Page.pnlCorvalMediaPicBack);
    Page.lblDockInstructs = MakeLabel(Page.pnlCorvalMediaPicBack, "lblDockInstructs",
                                      QStringLiteral("Press the 'Dock Media Player' button to dock the media player "
                                                     "into Corval.  \r\n\r\nPress <Alt+O> to Dock the media player "
                                                     "into Corval and auto-load your Media Player playlists."));
    Page.lblDockInstructs->setWordWrap(true);
    back->addWidget(Page.lblDockInstructs);
    area->addWidget(Page.pnlCorvalMediaPicBack);
    left->addWidget(Page.pnlPlayerArea, 1);
    Page.pnlMixerControls = MakePanel(Page.pnlMP3LeftBacker, "pnlMixerControls", QColor(0xE3, 0xEC, 0xF7));
    Page.pnlMixerControls->setFixedHeight(29);
    auto *mixer = new QHBoxLayout(Page.pnlMixerControls);
    mixer->setContentsMargins(4, 2, 4, 2);
    Page.btnShowHideWMPControls =
        MakeButton(Page.pnlMixerControls, "btnShowHideWMPControls", QStringLiteral("Hide Controls"));
    Page.btnStretchToFit = MakeButton(Page.pnlMixerControls, "btnStretchToFit", QStringLiteral("Stretch to Fit"));
    Page.btnPlayFullscreen = MakeButton(Page.pnlMixerControls, "btnPlayFullscreen", QStringLiteral("Play Full Screen"),
                                        QStringLiteral("(Press <Esc> to return to normal mode)"));
    for (QPushButton *b : { Page.btnShowHideWMPControls, Page.btnStretchToFit, Page.btnPlayFullscreen }) {
        mixer->addWidget(b);
        b->hide();
    }
    mixer->addStretch(1);
    // The balance of the sound system's output, then the CD trays.
    Mixer->Attach(Page.pnlMixerControls, &Window.Window(), Controls.cbMixers, Controls.TrackBarBalance,
                  Controls.VolumeTrackBar, Controls.btnMuteWav);
    Page.btnEject1 = MakeButton(Page.pnlMixerControls, "btnEject1", QStringLiteral("Eject 1"));
    Page.btnEject2 = MakeButton(Page.pnlMixerControls, "btnEject2", QStringLiteral("Eject 2"));
    mixer->addWidget(Page.btnEject1);
    mixer->addWidget(Page.btnEject2);
    left->addWidget(Page.pnlMixerControls);
    Page.pnlMP3Right = MakePanel(Page.splitterMediaVertical, "pnlMP3Right", QColor(0xE3, 0xEC, 0xF7));
    auto *right = new QVBoxLayout(Page.pnlMP3Right);
    right->setContentsMargins(0, 0, 0, 0);
    // Equal stretch factors divide extra width evenly between the player side and the playlist
    // side.
    Page.splitterMediaVertical->setStretchFactor(0, 1);
    Page.splitterMediaVertical->setStretchFactor(1, 1);

    // The playlist with the labels above it, movable between the page and the column.
    Page.pnlLibraryBack = MakePanel(Page.pnlMP3Right, "pnlLibraryBack", kListBack);
    auto *lib = new QVBoxLayout(Page.pnlLibraryBack);
    lib->setContentsMargins(6, 4, 6, 4);
    lib->setSpacing(1);
    Page.lblNowPlaying = MakeLabel(Page.pnlLibraryBack, "lblNowPlaying", QStringLiteral("Playlist:  (none)"));
    QFont bold = Page.lblNowPlaying->font();
    bold.setBold(true);
    Page.lblNowPlaying->setFont(bold);
    Page.lblPlayingSongTitle = MakeLabel(Page.pnlLibraryBack, "lblPlayingSongTitle", QStringLiteral("Title:  n/a"));
    Page.lblPlayingArtistName = MakeLabel(Page.pnlLibraryBack, "lblPlayingArtistName", QStringLiteral("Artist:  n/a"));
    Page.lblPlayingAlbum = MakeLabel(Page.pnlLibraryBack, "lblPlayingAlbum", QStringLiteral("Album:  n/a"));
    auto *genreRow = new QHBoxLayout;
    Page.lblPlayingGenre = MakeLabel(Page.pnlLibraryBack, "lblPlayingGenre", QStringLiteral("Genre: n/a"));
    // The fixed width keeps the status text beside it from shifting sideways when the genre
    // changes.
    Page.lblPlayingGenre->setFixedWidth(160);
    Page.lblPlayerStatus = MakeLabel(Page.pnlLibraryBack, "lblPlayerStatus", QStringLiteral("(player status)"));
    genreRow->addWidget(Page.lblPlayingGenre);
    genreRow->addWidget(Page.lblPlayerStatus, 1);
    for (QLabel *l : { Page.lblNowPlaying, Page.lblPlayingSongTitle, Page.lblPlayingArtistName, Page.lblPlayingAlbum })
        lib->addWidget(l);
    lib->addLayout(genreRow);
    // The slot is the address of the window's own label pointer. Writing through it lets the
    // window's status poll reach the new label without asking this module.
    if (Controls.lblPlayerStatusSlot)
        *Controls.lblPlayerStatusSlot = Page.lblPlayerStatus;
    QTreeWidget *list = Controls.ListView1;
    list->setParent(Page.pnlLibraryBack);
    list->setColumnCount(3);
    list->setHeaderLabels({ QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Time") });
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setColumnWidth(0, 190);
    list->setColumnWidth(1, 100);
    list->setColumnWidth(2, 45);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    // Makes the rows draggable within the list. The filter installed below intercepts the drops,
    // so the tree's built-in move does not run.
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setStyleSheet(QStringLiteral("QTreeWidget { background: #052DB1; color: white; }"));
    // Both objects need the filter: drags, drops and the resize arrive at the viewport, while key
    // presses arrive at the tree itself.
    list->viewport()->installEventFilter(m_filter);
    list->installEventFilter(m_filter);
    // Giving a widget a new parent hides it in Qt, so the list has to be shown again after moving
    // into the panel.
    list->show();
    lib->addWidget(list, 1);
    right->addWidget(Page.pnlLibraryBack);

    // The status bar's one-line summary.
    Page.lblStatusMediaLine = new QLabel(Controls.pnlStatus1 ? Controls.pnlStatus1 : page);
    Page.lblStatusMediaLine->setObjectName(QStringLiteral("lblStatusMediaLine"));
    Page.lblStatusMediaLine->setTextFormat(Qt::PlainText);
    QFont small = Page.lblStatusMediaLine->font();
    small.setPointSize(8);
    Page.lblStatusMediaLine->setFont(small);
    Page.lblStatusMediaLine->setGeometry(180, 2, 420, 16);
    Page.lblStatusMediaLine->show();

    // The right-hand column: its splitter at the left edge, then the top strip and the list.
    TPanel *column = Controls.pnlPlaylistRight;
    auto *columnRow = new QHBoxLayout(column);
    columnRow->setContentsMargins(0, 0, 0, 0);
    columnRow->setSpacing(0);
    Page.splitterPlaylist = new PlaylistSplitter(*this, column);
    columnRow->addWidget(Page.splitterPlaylist);
    auto *columnLayout = new QVBoxLayout;
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    columnRow->addLayout(columnLayout, 1);
    // Kept because the playlist panel joins this layout later. When it is docked in the column it
    // is appended here and so lands below the top strip, to the right of the splitter.
    m_columnList = columnLayout;
    auto *strip = MakePanel(column, "pnlPlaylistRightTop", QColor(0xE3, 0xEC, 0xF7));
    Page.pnlPlaylistRightTop = strip;
    strip->setFixedHeight(28);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(2, 2, 2, 2);
    Page.btnShrinkExpandPlaylist = MakeButton(strip, "btnShrinkExpandPlaylist", QStringLiteral("  >"));
    Page.btnMyPlaylists2 =
        MakeButton(strip, "btnMyPlaylists2", QStringLiteral("  My Playlists"), Page.btnMyPlaylists->toolTip());
    Page.btnChangeDocked2 = MakeButton(strip, "btnChangeDocked2", QStringLiteral("Dock Media Player"));
    Page.btnShufflePlay2 = MakeButton(strip, "btnShufflePlay2", QStringLiteral("Shuffle Play is Off"));
    Page.btnShufflePlay2->hide();
    for (QPushButton *b :
         { Page.btnShrinkExpandPlaylist, Page.btnMyPlaylists2, Page.btnChangeDocked2, Page.btnShufflePlay2 })
        stripLayout->addWidget(b);
    Page.lblPlayerNotification4 = new QLabel(QStringLiteral("Building playlists..."), strip);
    Page.lblPlayerNotification4->setObjectName(QStringLiteral("lblPlayerNotification4"));
    Page.lblPlayerNotification4->hide();
    stripLayout->addWidget(Page.lblPlayerNotification4);
    stripLayout->addStretch(1);
    columnLayout->addWidget(strip);

    // The notices shown while the small player connects or buffers and while My Playlists is built.
    if (TPanel *notice = Controls.pnlLittlePlayerNotification) {
        // Exists only when the window has supplied the notice panel; miMyPlaylistsClick therefore
        // checks the label before clearing it.
        Page.lblPlayerNotification = new QLabel(notice);
        Page.lblPlayerNotification->setObjectName(QStringLiteral("lblPlayerNotification"));
        QFont f = Page.lblPlayerNotification->font();
        f.setPointSize(8);
        Page.lblPlayerNotification->setFont(f);
        auto *noticeLayout = new QHBoxLayout(notice);
        noticeLayout->setContentsMargins(2, 0, 2, 0);
        noticeLayout->addWidget(Page.lblPlayerNotification);
    }
    if (TPanel *host = Controls.pnlWMPlayer1) {
        // Belongs to no layout. miMyPlaylistsClick stretches it over the whole host panel and
        // raises it while the player is hidden.
        Page.lblPlayerNotification2 =
            MakeLabel(host, "lblPlayerNotification2", QStringLiteral("Building playlists..."));
        Page.lblPlayerNotification2->setAlignment(Qt::AlignCenter);
        Page.lblPlayerNotification2->hide();
    }
    Page.lblPlayerNotification3 = new QLabel(QStringLiteral("Building playlist menu..."), Page.pnlMP3MainButtons);
    Page.lblPlayerNotification3->setObjectName(QStringLiteral("lblPlayerNotification3"));
    Page.lblPlayerNotification3->hide();
    // Placed by looking up its neighbour, not by a fixed position. The shuffle button is the sixth
    // widget, index 5, so the notice goes in at 6, just before the stretch that pushes the
    // location button to the right.
    bar->insertWidget(bar->indexOf(Page.btnShufflePlay) + 1, Page.lblPlayerNotification3);

    // The media menu.
    Page.popupHDMedia = new QMenu(&Window.Window());
    Page.popupHDMedia->setObjectName(QStringLiteral("popupHDMedia"));
    Page.miChangeDocked = MenuItem(Page.popupHDMedia, "miChangeDocked", QStringLiteral("Dock Media Player"));
    Page.miMediaStore = MenuItem(Page.popupHDMedia, "miMediaStore", QStringLiteral("Open the Media Player panel"));
    Page.popupHDMedia->addSeparator();
    Page.miMyPlaylists = MenuItem(Page.popupHDMedia, "miMyPlaylists", QStringLiteral("My Playlists..."));
    Page.miOpenPlaylist = MenuItem(Page.popupHDMedia, "miOpenPlaylist", QStringLiteral("Open a Playlist..."));
    Page.miOpenMediaFile = MenuItem(Page.popupHDMedia, "miOpenMediaFile", QStringLiteral("Open a Media File..."));
    Page.miOpenMediaURL = MenuItem(Page.popupHDMedia, "miOpenMediaURL", QStringLiteral("Open a Media URL..."));
    Page.popupHDMedia->addSeparator();
    Page.miPlayMP3small = MenuItem(Page.popupHDMedia, "miPlayMP3small", QStringLiteral("Play"));
    Page.miStopMP3Small = MenuItem(Page.popupHDMedia, "miStopMP3Small", QStringLiteral("Stop"));
    Page.miNextMP3Small = MenuItem(Page.popupHDMedia, "miNextMP3Small", QStringLiteral("Next Track"));
    Page.miPrevMP3Small = MenuItem(Page.popupHDMedia, "miPrevMP3Small", QStringLiteral("Previous Track"));
    Page.miRestartMedia = MenuItem(Page.popupHDMedia, "miRestartMedia", QStringLiteral("Restart Track"));
    Page.miShufflePlay = MenuItem(Page.popupHDMedia, "miShufflePlay", QStringLiteral("Shuffle Play is Off"));
    Page.miShufflePlay->setVisible(false);
    Page.popupHDMedia->addSeparator();
    Page.miPlayFullscreen =
        MenuItem(Page.popupHDMedia, "miPlayFullscreen", QStringLiteral("Play fullscreen - <Esc> to return"));
    Page.miPlayFullscreen->setVisible(false);
    Page.miStretchToFit = MenuItem(Page.popupHDMedia, "miStretchToFit", QStringLiteral("Stretch to Fit"));
    Page.miStretchToFit->setVisible(false);
    Page.popupHDMedia->addSeparator();
    Page.miEject1 = MenuItem(Page.popupHDMedia, "miEject1", QStringLiteral("Eject 1"));
    Page.miEject2 = MenuItem(Page.popupHDMedia, "miEject2", QStringLiteral("Eject 2"));
    Page.popupHDMedia->addSeparator();
    // Gets no handler below: choosing an entry closes the menu anyway, which is the whole effect
    // wanted here.
    Page.miCloseMenu = MenuItem(Page.popupHDMedia, "miCloseMenu", QStringLiteral("Close this menu"));
    Page.popupHDMedia->setToolTipsVisible(true);

    // The playlist's context menu.
    Page.popupPlaylist = new QMenu(list);
    Page.popupPlaylist->setObjectName(QStringLiteral("popupPlaylist"));
    Page.Playthisitem1 = MenuItem(Page.popupPlaylist, "Playthisitem1", QStringLiteral("Play this item"));
    Page.Insertanewitem1 =
        MenuItem(Page.popupPlaylist, "Insertanewitem1", QStringLiteral("Insert a new media file..."));
    Page.InsertanewmediaURL1 =
        MenuItem(Page.popupPlaylist, "InsertanewmediaURL1", QStringLiteral("Insert a new media URL..."));
    Page.popupPlaylist->addSeparator();
    Page.RemovefromthisPlaylist1 =
        MenuItem(Page.popupPlaylist, "RemovefromthisPlaylist1", QStringLiteral("Remove item from playlist"));
    Page.MoveUp1 = MenuItem(Page.popupPlaylist, "MoveUp1", QStringLiteral("Move item up"));
    Page.MoveDown1 = MenuItem(Page.popupPlaylist, "MoveDown1", QStringLiteral("Move item down"));
    Page.popupPlaylist->addSeparator();
    Page.Openplaylist1 = MenuItem(Page.popupPlaylist, "Openplaylist1", QStringLiteral("Open a playlist..."));

    // The handlers.
    QObject *ctx = m_filter;
    // The filter is the context object of these connections. Their lambdas capture the module, and
    // deleting the filter in the destructor cuts them all, so a late click cannot reach a module
    // that is gone.
    auto on = [ctx](QPushButton *b, std::function<void()> f) { QObject::connect(b, &QPushButton::clicked, ctx, f); };
    auto onItem = [ctx](QAction *a, std::function<void()> f) { QObject::connect(a, &QAction::triggered, ctx, f); };
    on(Page.btnChangeDocked, [this] { btnChangeDockedClick(Page.btnChangeDocked); });
    on(Page.btnChangeDocked2, [this] { btnChangeDockedClick(Page.btnChangeDocked2); });
    on(Page.btnMyPlaylists, [this] { btnMyPlaylistsClick(Page.btnMyPlaylists); });
    on(Page.btnMyPlaylists2, [this] { btnMyPlaylistsClick(Page.btnMyPlaylists2); });
    on(Page.btnOpenPlaylist, [this] { btnOpenPlaylistClick(); });
    on(Page.btnOpenMediaFile, [this] { btnOpenMediaFileClick(); });
    on(Page.btnOpenMediaURL, [this] { btnOpenMediaURLClick(); });
    on(Page.btnShufflePlay, [this] { btnShufflePlayClick(); });
    on(Page.btnShufflePlay2, [this] { btnShufflePlayClick(); });
    on(Page.btnPlaylistLocationToggle, [this] { btnPlaylistLocationToggleClick(); });
    on(Page.btnShowHideWMPControls, [this] { btnShowHideWMPControlsClick(); });
    on(Page.btnStretchToFit, [this] { btnStretchToFitClick(); });
    on(Page.btnPlayFullscreen, [this] { btnPlayFullscreenClick(); });
    on(Page.btnShrinkExpandPlaylist, [this] { btnShrinkExpandPlaylistClick(); });
    onItem(Page.miChangeDocked, [this] { btnChangeDockedClick(nullptr); });
    onItem(Page.miMediaStore, [this] { btnMediaPlayerClick(nullptr); });
    onItem(Page.miMyPlaylists, [this] { miMyPlaylistsClick(); });
    onItem(Page.miOpenPlaylist, [this] { btnOpenPlaylistClick(); });
    onItem(Page.miOpenMediaFile, [this] { btnOpenMediaFileClick(); });
    onItem(Page.miOpenMediaURL, [this] { btnOpenMediaURLClick(); });
    onItem(Page.miPlayMP3small, [this] { btnPlayMP3smallClick(); });
    onItem(Page.miStopMP3Small, [this] { btnStopMP3smallClick(); });
    onItem(Page.miNextMP3Small, [this] { btnNextMP3smallClick(); });
    onItem(Page.miPrevMP3Small, [this] { btnPrevMP3smallClick(); });
    onItem(Page.miRestartMedia, [this] { miRestartMediaClick(); });
    onItem(Page.miShufflePlay, [this] { btnShufflePlayClick(); });
    onItem(Page.miPlayFullscreen, [this] { btnPlayFullscreenClick(); });
    onItem(Page.miStretchToFit, [this] { btnStretchToFitClick(); });
    on(Page.btnEject1, [this] { btnEject1Click(Page.btnEject1); });
    on(Page.btnEject2, [this] { btnEject1Click(Page.btnEject2); });
    onItem(Page.miEject1, [this] { btnEject1Click(Page.miEject1); });
    onItem(Page.miEject2, [this] { btnEject1Click(Page.miEject2); });
    // The entries are brought up to date just before the menu appears, whichever way it was
    // opened.
    QObject::connect(Page.popupHDMedia, &QMenu::aboutToShow, ctx, [this] { popupHDMediaPopup(); });
    QObject::connect(Page.popupPlaylist, &QMenu::aboutToShow, ctx, [this] { popupPlaylistPopup(); });
    // For a scrolling view the signal gives the position in viewport coordinates, hence the
    // mapping through the viewport and not through the list.
    QObject::connect(list, &QWidget::customContextMenuRequested, ctx, [this, list](const QPoint &pos) {
        Page.popupPlaylist->popup(list->viewport()->mapToGlobal(pos));
    });
    // Plays the current row, whereas inserting and removing work on pPlaylistPopupItem, the
    // topmost selected row noted when the menu opened. With several rows selected these can be
    // different rows.
    onItem(Page.Playthisitem1, [this, list] {
        if (list->currentItem())
            PlaySelectedPlaylistRow(list->indexOfTopLevelItem(list->currentItem()));
    });
    onItem(Page.Insertanewitem1, [this] {
        const QString file =
            FileDialogs::openFileName(&Window.Window(), QStringLiteral("Corvalon - Insert New Media Item"),
                                      sMyDocumentsDir, MediaEntry() + QStringLiteral(";;") + kAllFiles);
        // A cancelled dialog yields an empty name and nothing is inserted. Otherwise the file goes
        // before the row noted when the menu opened.
        if (!file.trimmed().isEmpty())
            InsertNewPlaylistItemMediaFileOrURL(file);
    });
    onItem(Page.InsertanewmediaURL1, [this] {
        TfrmCorvalInput box(&Window.Window());
        box.setWindowTitle(QStringLiteral("  Corvalon - Insert New Media URL"));
        box.Label1->setText(QStringLiteral("Enter URL"));
        box.Edit1->clear();
        // A result of 1 is taken as the confirmed input. Blank text counts as no entry, and
        // surrounding spaces are removed before the URL becomes a playlist item.
        if (box.ShowModal() == 1 && !box.Edit1->text().trimmed().isEmpty())
            InsertNewPlaylistItemMediaFileOrURL(box.Edit1->text().trimmed());
    });
    onItem(Page.RemovefromthisPlaylist1, [this] { RemovefromthisPlaylist1Click(); });
    onItem(Page.MoveUp1, [this] { MoveListView1SelectedUpOrDown(true); });
    onItem(Page.MoveDown1, [this] { MoveListView1SelectedUpOrDown(false); });
    onItem(Page.Openplaylist1, [this] { btnOpenPlaylistClick(); });
    Page.pnlPlayerArea->installEventFilter(m_filter);
    // A press on the logo, the busy animation or the big thumbnail opens the media menu.
    for (QWidget *picture : { static_cast<QWidget *>(Controls.imageCorvalLogoSmallest), Controls.AnimateImage1,
                              static_cast<QWidget *>(Controls.imageBigThumb) })
        if (picture)
            picture->installEventFilter(m_filter);
    for (QWidget *picture :
         { static_cast<QWidget *>(Controls.imageCorvalLogoSmallest), static_cast<QWidget *>(Controls.imageBigThumb) })
        if (picture)
            picture->setToolTip(QStringLiteral("Click for media player docking and playlist options"));

    LoadMediaPlayingLabelsAndMisc();
}

// --- The media page.

void TMediaModule::btnMediaPlayerClick(QObject *)
{
    if (Run.bStartingUp || !Run.bMultiLoadComplete || !Layout || !Controls.pcPowerTools || !Controls.tsCorvalMedia)
        return;
    BuildMediaPage();
    TPageControl *tools = Controls.pcPowerTools;
    GuardedStep([&] {
        // A tools panel less than 2 pixels high counts as closed even if it is formally visible.
        // Three cases follow: closed opens the media page, open on another page switches to it,
        // and open on the media page closes the panel unless the workspace is maximised.
        const bool open = tools->isVisible() && tools->height() >= 2;
        if (!open) {
            Layout->ShowPowerToolsPage(Controls.tsCorvalMedia);
            Layout->ResizeObjsForPowerToolsPnlSizeChangeTo(Layout->PowerToolsPnlHeight(), false, nullptr, true);
        } else if (tools->ActivePage() != Controls.tsCorvalMedia) {
            Layout->ShowPowerToolsPage(Controls.tsCorvalMedia);
        } else if (!Layout->MaxWorkspaceOn()) {
            Layout->GenericPowerToolsCloseClick();
        }
    });
    // Visibility is tested again because the step above may just have closed the panel. The
    // playlist is brought back from the column only when the media page is really on show.
    if (tools->isVisible() && tools->height() > 1 && tools->ActivePage() == Controls.tsCorvalMedia)
        DockPlaylistListViewOnParentParentAtSize(Page.pnlMP3Right, 0);
    GuardedStep([&] { Layout->AdjustNavAndRightOfNavButtonPlacements(); });
    PlacePlayerByFormatRule();
}

// Matches the page to the player's state: the instruction panel shows only while no player is
// docked, and the player is then placed by the format rule.
void TMediaModule::GoSizeMediaPlayerAndControls()
{
    BuildMediaPage();
    if (WMPlayer1 && WMPlayer1->playerDocked()) {
        Page.pnlCorvalMediaPicBack->hide();
    } else {
        Page.pnlCorvalMediaPicBack->show();
    }
    // Normally the list is inside pnlLibraryBack, whether that panel is on the page or in the
    // column, and this does nothing. Testing the list and not the panel's parent keeps a playlist
    // the user put in the column from being pulled back.
    if (Controls.pcPowerTools && Controls.pcPowerTools->height() >= 2 &&
        !Page.pnlLibraryBack->isAncestorOf(Controls.ListView1))
        DockPlaylistListViewOnParentParentAtSize(Page.pnlMP3Right, 0);
    PlacePlayerByFormatRule();
}

// Acts only on a player that is still at large width although another page is active. A small
// player is already in place, and while the media page is active the player may stay large.
void TMediaModule::RedockMediaPlayerIfPageLeft()
{
    if (!WMPlayer1 || !Controls.pnlWMPlayer1 || IsSmallWidth(Controls.pnlWMPlayer1->width()))
        return;
    if (Controls.pcPowerTools && Controls.pcPowerTools->ActivePage() == Controls.tsCorvalMedia)
        return;
    PlacePlayerByFormatRule();
}

// --- The playlist.

void TMediaModule::FillRow(QTreeWidgetItem *row, const TMediaItem &media)
{
    if (!row)
        return;
    // The cleaned-up title is also what UpdateCorvalPlaylistItemPlaying searches for, so both must
    // treat the name the same way or the playing row would not be found.
    row->setText(0, RemoveAnyDoubleAmpersandsFunc(media.name));
    row->setText(1, RemoveAnyDoubleAmpersandsFunc(media.getItemInfo(QStringLiteral("Artist"))));
    row->setText(2, RemoveAnyDoubleAmpersandsFunc(media.durationString()));
}

// Refills the list from the player's current playlist, row for row, so that a row index is valid
// in both. Without a playlist the rows stay as they are and only the focus and the marking are
// refreshed.
void TMediaModule::LoadCurrentWindowsMediaPlayerPlaylistIntoCorvalPlaylistIfNotNil()
{
    if (!WMPlayer1 || !Controls.ListView1)
        return;
    QTreeWidget *list = Controls.ListView1;
    if (const TMediaPlaylist *playlist = WMPlayer1->currentPlaylist()) {
        // Until this flag is cleared UpdateCorvalPlaylistItemPlaying returns at once. Starting the
        // player may report a change of media, and marking must not run over a list that is being
        // emptied and refilled.
        bLoadingPlaylistIntoListView = true;
        WMPlayer1->play();
        list->setUpdatesEnabled(false);
        list->clear();
        for (int i = 0; i < playlist->count(); ++i)
            FillRow(new QTreeWidgetItem(list), playlist->item(i));
        list->setUpdatesEnabled(true);
        bLoadingPlaylistIntoListView = false;
        // The old index belonged to the previous rows. With -1 the update below treats the found
        // row as new and scrolls to it.
        iPlaylistPlayingIndex = -1;
    }
    if (Window.Window().isVisible() && list->isVisible() && list->focusPolicy() != Qt::NoFocus)
        list->setFocus();
    UpdateCorvalPlaylistItemPlaying(true);
}

// Finds the playing row by its title, since the player gives the current media and not a row
// number. Where two rows have the same title, the upper one is marked. If no title matches, the
// previous index remains.
void TMediaModule::UpdateCorvalPlaylistItemPlaying(bool makeVisible)
{
    QTreeWidget *list = Controls.ListView1;
    if (!WMPlayer1 || !list || bLoadingPlaylistIntoListView || Run.bShuttingDown || Run.bDestroying)
        return;
    const TMediaItem media = WMPlayer1->currentMedia();
    if (!media.isEmpty()) {
        const QString name = RemoveAnyDoubleAmpersandsFunc(media.name);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(0) != name)
                continue;
            // Scrolls only when the playing row has changed. Repeated calls for the same song
            // leave the list where the user scrolled it. Callers that want a fresh scroll set the
            // index to -1 first.
            if (i != iPlaylistPlayingIndex) {
                iPlaylistPlayingIndex = i;
                if (makeVisible)
                    list->scrollToItem(list->topLevelItem(i));
            }
            break;
        }
    }
    // The playing row in lime and bold, the others white.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        // An index of -1 matches no row, so the whole list turns white and loses its bold type.
        const bool playing = i == iPlaylistPlayingIndex;
        QFont f = list->font();
        f.setBold(playing);
        for (int c = 0; c < 3; ++c) {
            row->setFont(c, f);
            row->setForeground(c, playing ? QColor(0x00, 0xFF, 0x00) : QColor(Qt::white));
        }
    }
}

// The row number is passed to the player as its playlist position. This holds because inserting,
// removing and moving rows change the player's playlist and the list with the same indices. A
// negative row, as from a failed lookup, is ignored.
void TMediaModule::PlaySelectedPlaylistRow(int row)
{
    if (!WMPlayer1 || row < 0)
        return;
    WMPlayer1->stop();
    WMPlayer1->setCurrentItem(row);
    WMPlayer1->play();
}

void TMediaModule::popupPlaylistPopup()
{
    QTreeWidget *list = Controls.ListView1;
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    // Reset on each opening so that the insert and remove commands do not act on a row noted for
    // an earlier menu. With nothing selected it stays null and both commands return early.
    pPlaylistPopupItem = nullptr;
    int first = -1;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected()) {
            first = i;
            pPlaylistPopupItem = list->topLevelItem(i);
            break;
        }
    const bool rows = list->topLevelItemCount() > 0 && first >= 0;
    for (QAction *a : { Page.Playthisitem1, Page.RemovefromthisPlaylist1, Page.MoveUp1, Page.MoveDown1 })
        a->setEnabled(rows);
    if (rows) {
        // Judged by the topmost selected row alone. With five rows and rows 0 and 3 selected,
        // first is 0, so "Move item up" is disabled and "Move item down" stays enabled, since 0 is
        // not the last row, 4.
        Page.MoveUp1->setEnabled(first != 0);
        Page.MoveDown1->setEnabled(first != list->topLevelItemCount() - 1);
    }
}

// Inserts before the row noted when the context menu opened; without such a row there is no
// position and nothing happens. The player and the list receive the item at the same index.
void TMediaModule::InsertNewPlaylistItemMediaFileOrURL(const QString &text)
{
    QTreeWidget *list = Controls.ListView1;
    if (!WMPlayer1 || !pPlaylistPopupItem || !list)
        return;
    const int index = list->indexOfTopLevelItem(pPlaylistPopupItem);
    if (index < 0)
        return;
    const TMediaItem media = MakeMediaItem(text);
    WMPlayer1->insertItem(index, media);
    auto *row = new QTreeWidgetItem;
    FillRow(row, media);
    list->insertTopLevelItem(index, row);
    // The insertion pushes later rows down by one: with row 4 playing and an insertion at 2, the
    // playing row is now 5. Resetting the index lets the update search again instead of marking a
    // neighbour.
    iPlaylistPlayingIndex = -1;
    UpdateCorvalPlaylistItemPlaying(false);
    list->clearSelection();
    row->setSelected(true);
    list->setCurrentItem(row);
    list->scrollToItem(row);
}

// Removes the row noted when the menu opened from the player and from the list, after a
// confirmation. It then selects a row near by and, where AfterRemove asks for it, starts that row.
void TMediaModule::RemovefromthisPlaylist1Click()
{
    QTreeWidget *list = Controls.ListView1;
    if (!WMPlayer1 || !WMPlayer1->currentPlaylist() || WMPlayer1->currentMedia().isEmpty() || !pPlaylistPopupItem)
        return;
    const int index = list->indexOfTopLevelItem(pPlaylistPopupItem);
    if (index < 0 || index >= WMPlayer1->currentPlaylist()->count())
        return;
    // Read before the removal, because taking out the current item can change the player's status,
    // and the restart decision below depends on what it was.
    const bool wasPlaying = WMPlayer1->status().toUpper().contains(QLatin1String("PLAYING"));
    const QString name = WMPlayer1->currentPlaylist()->item(index).name;
    if (MessageDlgCorval(QStringLiteral("Confirm"),
                         QStringLiteral("\rRemove ") + name + QStringLiteral("\r\r") +
                             QStringLiteral("   from the current playlist?") + QStringLiteral("\r"),
                         kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) != kResultYes)
        return;
    WMPlayer1->removeItem(index);
    // takeTopLevelItem only detaches the row and hands its ownership to the caller, so it has to
    // be deleted here. The noted pointer is cleared right after, as it refers to this same row.
    delete list->takeTopLevelItem(index);
    pPlaylistPopupItem = nullptr;
    const int left = list->topLevelItemCount();
    // With no rows left there is nothing to select or restart, so AfterRemove is not asked.
    if (left == 0) {
        iPlaylistPlayingIndex = -1;
        list->viewport()->update();
        return;
    }
    // After the reset and the search the index is either the playing row's new position or -1 when
    // its title is no longer in the list. AfterRemove works with this value, so the search has to
    // come first.
    iPlaylistPlayingIndex = -1;
    UpdateCorvalPlaylistItemPlaying(false);
    const RemoveOutcome o = AfterRemove(index, left, iPlaylistPlayingIndex, wasPlaying);
    list->clearSelection();
    QTreeWidgetItem *select = list->topLevelItem(o.selectRow);
    select->setSelected(true);
    list->setCurrentItem(select);
    if (o.restart) {
        WMPlayer1->setCurrentItem(o.selectRow);
        WMPlayer1->play();
    }
}

// Carries out a plan of single-row moves, applying each to the player and then to the list so that
// their order stays the same. Drops and the move commands both come through here; -1 as reference
// stands for the end.
bool TMediaModule::MoveSelectedRowsBefore(int reference)
{
    QTreeWidget *list = Controls.ListView1;
    if (!WMPlayer1 || !WMPlayer1->currentPlaylist() || !list)
        return false;
    QList<int> selected;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            selected.append(i);
    const MovePlan plan = PlanMove(list->topLevelItemCount(), selected, reference);
    // The pairs must run in the given order, as each one refers to the rows as the moves before it
    // left them. The target counts after the row was taken out: with A B C, the pair (0, 2) takes
    // A, leaves B C and inserts at 2, giving B C A.
    for (const auto &move : plan.moves) {
        WMPlayer1->moveItem(move.first, move.second);
        QTreeWidgetItem *row = list->takeTopLevelItem(move.first);
        row->setSelected(false);
        list->insertTopLevelItem(move.second, row);
    }
    // Moves that were in the plan have been made by now. The false result tells
    // MoveListView1SelectedUpOrDown to leave the selection alone.
    if (plan.stoppedAtReference)
        return false;
    iPlaylistPlayingIndex = -1;
    if (WMPlayer1->currentPlaylist() && !WMPlayer1->currentMedia().isEmpty())
        UpdateCorvalPlaylistItemPlaying(false);
    return true;
}

// Turns "up" or "down" into a reference row and leaves the moving to MoveSelectedRowsBefore. All
// selected rows take part, but afterwards just one row is selected. MoveReference gets first as -1
// when nothing is selected, and its false result ends the command.
void TMediaModule::MoveListView1SelectedUpOrDown(bool up)
{
    QTreeWidget *list = Controls.ListView1;
    if (!WMPlayer1 || !WMPlayer1->currentPlaylist() || !list)
        return;
    int first = -1;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected()) {
            first = i;
            break;
        }
    int reference = -1;
    if (!MoveReference(up, first, list->topLevelItemCount(), reference))
        return;
    if (!MoveSelectedRowsBefore(reference))
        return;
    // Worked out from the old position and the reference, because the moved rows come back
    // unselected and the selection can no longer show where they went.
    const int select = RowSelectedAfterMove(up, first, reference);
    list->clearSelection();
    if (QTreeWidgetItem *row = list->topLevelItem(select)) {
        row->setSelected(true);
        list->setCurrentItem(row);
        list->scrollToItem(row);
    }
}

// --- Opening playlists and media.

void TMediaModule::TellEntriesLeftOut(const QString &playlist, const QStringList &leftOut)
{
    if (leftOut.isEmpty())
        return;
    constexpr qsizetype kListed = 10;
    QString text = leftOut.size() == 1
        ? QStringLiteral("\r\r1 entry of the playlist was left out:\r\r")
        : QStringLiteral("\r\r%1 entries of the playlist were left out:\r\r").arg(leftOut.size());
    text += playlist + QStringLiteral("\r\r");
    for (qsizetype i = 0; i < leftOut.size() && i < kListed; ++i)
        text += leftOut[i] + QStringLiteral("\r");
    // With 12 entries left out, the loop lists ten reasons and this line adds "(and 2 more)". With
    // exactly ten it is omitted.
    if (leftOut.size() > kListed)
        text += QStringLiteral("(and %1 more)\r").arg(leftOut.size() - kListed);
    SimpleCorvalInfoMessage(text, TfrmMessageDlg::Variant::MainWindow);
}

void TMediaModule::btnOpenPlaylistClick()
{
    // The folder used last is taken if it still exists. The music folder's path must end with a
    // separator, since the subfolder name is appended directly.
    const QString start = !sLastPlaylistDir.isEmpty() && QDir(sLastPlaylistDir).exists()
        ? sLastPlaylistDir
        : sMyMusicDir + QStringLiteral("My Playlists/");
    // The flag is off while the dialog is open and back on before the result is looked at, so a
    // cancelled dialog restores it too.
    Window.WriteSupplementalModelessFlag(false);
    const QString file =
        FileDialogs::openFileName(&Window.Window(), QStringLiteral("Open Playlist"), start,
                                  PlaylistEntry() + QStringLiteral(";;") + MediaEntry() + QStringLiteral(";;") +
                                      BothEntry() + QStringLiteral(";;") + kAllFiles);
    Window.WriteSupplementalModelessFlag(true);
    if (file.trimmed().isEmpty())
        return;
    const QFileInfo info(file);
    if (info.absoluteDir().exists())
        sLastPlaylistDir = info.absolutePath() + QLatin1Char('/');
    // The player is created on demand. Creation may leave it null, so it is tested again before
    // use.
    if (!WMPlayer1)
        DoInitialMediaPlayerLoad();
    if (!WMPlayer1)
        return;
    QString error;
    QStringList leftOut;
    if (!WMPlayer1->setURL(file, &error, &leftOut)) {
        // The current playlist stays as it was.
        SimpleCorvalInfoMessage(QStringLiteral("\r\rThe playlist could not be read:\r\r") + file +
                                    QStringLiteral("\r\r(") + error + QStringLiteral(")"),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    // The dialog's other filters also allow a single media file. That is no playlist, so the list
    // is emptied and its marking reset instead of showing the rows of the playlist before.
    if (PlaylistFiles::IsPlaylist(file))
        LoadCurrentWindowsMediaPlayerPlaylistIntoCorvalPlaylistIfNotNil();
    else {
        Page.lblNowPlaying->setText(QStringLiteral("Now Playing"));
        Controls.ListView1->clear();
        iPlaylistPlayingIndex = -1;
    }
    WMPlayer1->play();
    PlacePlayerByFormatRule();
    // Told last, so that the playlist is loaded, playing and laid out before the message appears.
    // An empty list of reasons shows nothing.
    TellEntriesLeftOut(file, leftOut);
}

void TMediaModule::btnOpenMediaFileClick()
{
    QString start = sMyDocumentsDir;
    // Order of preference: the folder of the last media file if it still exists, then the stored
    // download folder for media if it is not blank, then the documents folder.
    if (!sLastMediaFileDir.isEmpty() && QDir(sLastMediaFileDir).exists())
        start = sLastMediaFileDir;
    else if (const QString downloaded = PrefStore.Read(prf::UFdDlfMda).trimmed(); !downloaded.isEmpty())
        start = downloaded;
    Window.WriteSupplementalModelessFlag(false);
    const QString file =
        FileDialogs::openFileName(&Window.Window(), QStringLiteral("Open and Play Media Files"), start,
                                  MediaEntry() + QStringLiteral(";;") + PlaylistEntry() + QStringLiteral(";;") +
                                      BothEntry() + QStringLiteral(";;") + kAllFiles);
    Window.WriteSupplementalModelessFlag(true);
    if (file.trimmed().isEmpty())
        return;
    const QFileInfo info(file);
    if (info.absoluteDir().exists())
        sLastMediaFileDir = info.absolutePath() + QLatin1Char('/');
    // A playlist picked here is handled as in btnOpenPlaylistClick, with its own error message and
    // report of omitted entries. There is no separate play() call because filling the list already
    // starts the player.
    if (PlaylistFiles::IsPlaylist(file)) {
        if (!WMPlayer1)
            DoInitialMediaPlayerLoad();
        if (!WMPlayer1)
            return;
        QString error;
        QStringList leftOut;
        if (!WMPlayer1->setURL(file, &error, &leftOut)) {
            SimpleCorvalInfoMessage(QStringLiteral("\r\rThe playlist could not be read:\r\r") + file +
                                        QStringLiteral("\r\r(") + error + QStringLiteral(")"),
                                    TfrmMessageDlg::Variant::MainWindow);
            return;
        }
        LoadCurrentWindowsMediaPlayerPlaylistIntoCorvalPlaylistIfNotNil();
        PlacePlayerByFormatRule();
        TellEntriesLeftOut(file, leftOut);
        return;
    }
    OpenMediaURLInPanel(file);
}

void TMediaModule::btnOpenMediaURLClick()
{
    // Declared outside the inner block so that the input box is destroyed before the media is
    // opened; the URL is all that outlives it.
    QString url;
    {
        TfrmCorvalInput box(&Window.Window());
        box.setWindowTitle(QStringLiteral("  Open Media URL"));
        box.Label1->setText(QStringLiteral("Enter the URL of a media file on the Internet"));
        box.Edit1->clear();
        box.resize(700, box.height());
        if (box.ShowModal() == 1)
            url = box.Edit1->text().trimmed();
    }
    if (!url.isEmpty())
        OpenMediaURLInPanel(url);
}

// --- My Playlists.

void TMediaModule::PumpWhileBuilding()
{
    // Events processed here can run handlers that lead back to this method. The flag stops such a
    // nested call, which would otherwise process events within events.
    if (m_pumping || bTimerTHXEnabled)
        return;
    m_pumping = true;
    // Painting and timers go on; the user's clicks and keys wait until the menu is whole.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_pumping = false;
}

// Reads the playlist library and builds one submenu per playlist that has entries. The result
// stays in popupMyPlaylists, and callers must test that for null afterwards: it is not set during
// start-up, without a player, or when no playlist is found.
void TMediaModule::BuildPopMenuFromPlaylistCollection()
{
    if (Run.bStartingUp || !Run.bMultiLoadComplete)
        return;
    if (!WMPlayer1) {
        ShowNotDocked();
        return;
    }
    // Built once per player; a build under way is not started twice.
    if (popupMyPlaylists || bBuildingPlaylistsMenu)
        return;
    QList<QStringList> leftOut; // told when its playlist is played
    const QList<TMediaPlaylist> library =
        PlaylistFiles::ReadLibrary(sMyMusicDir + QStringLiteral("My Playlists/"), &leftOut);
    if (library.isEmpty()) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\r    No playlists found."), TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    // Set only after the early returns, so none of them can leave it standing, and before the
    // first pump, so that a command run during the build finds it and does not start a second one.
    bBuildingPlaylistsMenu = true;
    if (MasterTimer)
        MasterTimer->ShowNotifyPanel(true, 2, 9, QStringLiteral("Building Corval playlists..."));
    // The menu is handed out only once it is whole, so a command that arrives while the build
    // lets events run never drops down half a menu.
    auto *menu = new QMenu(&Window.Window());
    menu->setObjectName(QStringLiteral("popupMyPlaylists"));
    GuardedStep([&] {
        // At most the first 26 library positions are considered, and empty playlists use up a
        // position: with 30 playlists, two of the first 26 being empty, the menu gets 24 submenus.
        for (int i = 0; i < library.size() && i < 26; ++i) {
            PumpWhileBuilding();
            if (!WMPlayer1)
                return; // the player went while events ran
            const TMediaPlaylist &playlist = library.at(i);
            if (playlist.count() == 0)
                continue;
            QMenu *sub = menu->addMenu(playlist.name);
            QAction *all = sub->addAction(QStringLiteral("Play this playlist"));
            // The playlist and its omitted entries are copied into the handler, because the
            // library list is local and gone when the user chooses. value(i) gives an empty list
            // if there is no entry at that position.
            QObject::connect(all, &QAction::triggered, m_filter, [this, playlist, left = leftOut.value(i)] {
                if (!WMPlayer1)
                    return;
                WMPlayer1->setCurrentPlaylist(playlist);
                LoadCurrentWindowsMediaPlayerPlaylistIntoCorvalPlaylistIfNotNil();
                PlacePlayerByFormatRule();
                TellEntriesLeftOut(playlist.name, left);
            });
            sub->addSeparator();
            for (const TMediaItem &item : playlist.items) {
                QAction *one = sub->addAction(item.name);
                QObject::connect(one, &QAction::triggered, m_filter, [this, source = item.sourceURL] {
                    if (!WMPlayer1)
                        return;
                    WMPlayer1->setURL(source);
                    WMPlayer1->play();
                    PlacePlayerByFormatRule();
                });
            }
        }
        menu->addSeparator();
        menu->addAction(QStringLiteral("Close this menu"));
    });
    // Events handled during the build may have removed the player. The menu is then discarded and
    // popupMyPlaylists stays null, so a later call builds a new one.
    if (WMPlayer1)
        popupMyPlaylists = menu;
    else
        menu->deleteLater();
    if (MasterTimer)
        MasterTimer->ShowNotifyPanel(false, 2, 9, QString());
    // Cleared on both outcomes and after popupMyPlaylists is set, so at no point after the build
    // does the menu look neither built nor under way.
    bBuildingPlaylistsMenu = false;
}

void TMediaModule::DropDownMyPlaylists(QWidget *anchor)
{
    if (!popupMyPlaylists || !anchor)
        return;
    Window.WriteSupplementalModelessFlag(false);
    // The menu's top left corner goes to the anchor's bottom left. popup() returns without waiting
    // for a choice, so the flag is off just for the opening itself.
    popupMyPlaylists->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
    Window.WriteSupplementalModelessFlag(true);
}

// Loads the player if needed, builds the menu on first use and drops it down below the button that
// was pressed. Later calls find the menu ready and go straight to showing it.
void TMediaModule::btnMyPlaylistsClick(QObject *Sender)
{
    if (Run.bStartingUp || !Run.bMultiLoadComplete)
        return;
    if (!WMPlayer1)
        DoInitialMediaPlayerLoad();
    if (!popupMyPlaylists) {
        // While the menu is built the dock buttons give way to a "Building..." label.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // isHidden() reports the button's own setting even when its page is not on show, so
        // restoring it brings back what was set before and does not depend on which panel is
        // visible.
        const bool dock1Hidden = Page.btnChangeDocked->isHidden(), dock2Hidden = Page.btnChangeDocked2->isHidden();
        Page.btnChangeDocked->hide();
        Page.btnChangeDocked2->hide();
        Page.lblPlayerNotification3->show();
        Page.lblPlayerNotification4->show();
        // Painted at once, because the build that follows would otherwise hold up the paint event
        // and the notice would appear late.
        Page.pnlMP3MainButtons->repaint();
        // Runs only while a build is already under way. The count ends the wait even if that build
        // does not finish: 5001 rounds limited to 10 ms come to roughly 50 seconds at most.
        for (int i = 0; bBuildingPlaylistsMenu && i < 5001; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        GuardedStep([&] { BuildPopMenuFromPlaylistCollection(); });
        Page.lblPlayerNotification3->hide();
        Page.lblPlayerNotification4->hide();
        Page.btnChangeDocked->setHidden(dock1Hidden);
        Page.btnChangeDocked2->setHidden(dock2Hidden);
        QApplication::restoreOverrideCursor();
    }
    if (!popupMyPlaylists)
        return;
    // The menu needs a visible widget to hang from. A sender that is no widget, is null or is not
    // on show is replaced by the player's panel, or failing that by the page's button.
    auto *anchor = qobject_cast<QWidget *>(Sender);
    if (!anchor || !anchor->isVisible())
        anchor = Controls.pnlWMPlayer1 && Controls.pnlWMPlayer1->isVisible()
            ? static_cast<QWidget *>(Controls.pnlWMPlayer1)
            : static_cast<QWidget *>(Page.btnMyPlaylists);
    DropDownMyPlaylists(anchor);
}

void TMediaModule::miMyPlaylistsClick()
{
    if (Run.bStartingUp || !Run.bMultiLoadComplete)
        return;
    if (!WMPlayer1)
        DoInitialMediaPlayerLoad();
    TPanel *host = Controls.pnlWMPlayer1;
    TPanel *notice = Controls.pnlLittlePlayerNotification;
    // Noted before the build, because the build lets events run that can move the player. The
    // choice of the anchor below accepts either the width from before or the one after.
    const bool smallHost = host && IsSmallWidth(host->width());
    if (!popupMyPlaylists) {
        // The player gives way to a "Building..." notice while the menu is built.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool hostShown = host && host->isVisible();
        // The notice takes the player's own place when its panel is visible. Otherwise it uses the
        // little notice panel, except when the control panel is 32 pixels high.
        if (hostShown) {
            if (pMediaPlayer)
                pMediaPlayer->hide();
            Page.lblPlayerNotification2->setGeometry(host->rect());
            Page.lblPlayerNotification2->show();
            Page.lblPlayerNotification2->raise();
        } else if (notice && !(Controls.pnlControls && Controls.pnlControls->height() == 32)) {
            Page.lblPlayerNotification->setText(QStringLiteral("Building..."));
            notice->show();
            notice->raise();
        }
        if (Controls.AnimateImage1 && Controls.AnimateImage1->parentWidget())
            Controls.AnimateImage1->parentWidget()->repaint();
        GuardedStep([&] { BuildPopMenuFromPlaylistCollection(); });
        QApplication::restoreOverrideCursor();
        if (Page.lblPlayerNotification)
            Page.lblPlayerNotification->clear();
        if (notice)
            notice->hide();
        Page.lblPlayerNotification2->hide();
        // The player returns only if its panel was visible beforehand and still is. pMediaPlayer
        // clears itself when the control is destroyed, so a player lost during the build is
        // skipped.
        if (hostShown && host->isVisible() && pMediaPlayer)
            pMediaPlayer->show();
    }
    if (!popupMyPlaylists)
        return;
    // Below the small player's picture, or below the button that is on show.
    QWidget *anchor = nullptr;
    if (smallHost || (host && IsSmallWidth(host->width())))
        anchor = Controls.pnlAnimatedProgress && Controls.pnlAnimatedProgress->isVisible()
            ? static_cast<QWidget *>(Controls.pnlAnimatedProgress)
            : static_cast<QWidget *>(Controls.imageCorvalLogoSmallest);
    else if (MediaPageShowing(6) && Controls.pcPowerTools->ActivePage() == Controls.tsCorvalMedia)
        anchor = Page.btnMyPlaylists;
    else
        anchor = Page.btnMyPlaylists2;
    // If the chosen widget is not on show, the menu drops down from the window itself, so it still
    // appears.
    if (!anchor || !anchor->isVisible())
        anchor = &Window.Window();
    DropDownMyPlaylists(anchor);
}

void TMediaModule::PlacePlaylistForShortcut()
{
    TPanel *right = Controls.pnlPlaylistRight;
    if (WMPlayer1) {
        btnChangeDockedClick(nullptr);
        BuildMediaPage();
        DockPlaylistListViewOnParentParentAtSize(Page.pnlMP3Right, 0);
        return;
    }
    // A window 532 pixels wide is refused and one of 533 passes. If the column is already visible
    // no room has to be found, and the width does not matter.
    if (Window.Window().width() < 533 && !(right && right->isVisible())) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rThe main window is currently too narrow to display a playlist."),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    BuildMediaPage();
    // The column is opened only if the playlist is not already on view, either there or on the
    // media page.
    if (!(right && right->isVisible()) &&
        !(Controls.pcPowerTools && Controls.pcPowerTools->ActivePage() == Controls.tsCorvalMedia &&
          MediaPageShowing(6)))
        DockPlaylistListViewOnParentParentAtSize(right, 352);
    btnMyPlaylistsClick(Page.btnMyPlaylists2);
}

// --- The playlist column.

void TMediaModule::DockPlaylistListViewOnParentParentAtSize(TPanel *panel, int width)
{
    // Moves the playlist panel to the column or back to the media page. The panel argument is only
    // compared with the column: with any other value the playlist goes to pnlMP3Right and the
    // width is ignored. The parent is changed only if it differs, so repeated calls just refresh
    // sizes and visibility.
    BuildMediaPage();
    TPanel *column = Controls.pnlPlaylistRight;
    if (!column || !Page.pnlLibraryBack)
        return;
    if (panel == column) {
        column->resize(width, column->height());
        if (Page.pnlLibraryBack->parentWidget() != column) {
            Page.pnlLibraryBack->setParent(column);
            m_columnList->addWidget(Page.pnlLibraryBack);
        }
        Page.pnlLibraryBack->show();
        Controls.ListView1->show();
        Page.pnlPlaylistRightTop->show();
        column->show();
        // Less than 570 pixels beside the column calls for a new width. A 1000 pixel window with a
        // 352 pixel column leaves 648 and keeps it; a 900 pixel window leaves 548, and
        // PlaylistPanelWidth sets the width.
        if (Window.Window().width() - column->width() < 570)
            column->resize(PlaylistPanelWidth(Window.Window().width(), column->width()), column->height());
    } else {
        Controls.ListView1->show();
        if (Page.pnlLibraryBack->parentWidget() != Page.pnlMP3Right) {
            Page.pnlLibraryBack->setParent(Page.pnlMP3Right);
            Page.pnlMP3Right->layout()->addWidget(Page.pnlLibraryBack);
        }
        Page.pnlLibraryBack->show();
        // A closed column is both hidden and 1 pixel wide. btnPlaylistShowHideClick tests for
        // either, so a column in one of these states counts as closed.
        if (column->width() > 1)
            column->resize(1, column->height());
        column->hide();
    }
    // Comes after both branches, when the column's width and visibility are final, since the main
    // panels share the remaining space.
    if (Layout) {
        Layout->ResizeMasterPanels();
        Layout->AdjustNavAndRightOfNavButtonPlacements();
    }
}

void TMediaModule::btnPlaylistShowHideClick(QObject *)
{
    TPanel *column = Controls.pnlPlaylistRight;
    if (!column)
        return;
    BuildMediaPage();
    // Applies to opening only; a column that is not hidden can be closed at whatever window width.
    // The limit is the same as in PlacePlaylistForShortcut: 532 is too narrow, 533 is enough.
    if (Window.Window().width() <= 532 && column->isHidden()) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rThe main window is currently too narrow to display a playlist."),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    if (!column->isHidden() && column->width() != 1) {
        column->hide();
        DockPlaylistListViewOnParentParentAtSize(Page.pnlMP3Right, 0);
    } else {
        DockPlaylistListViewOnParentParentAtSize(column, 352);
        // Makes the update treat the playing row as new, so the list scrolls to it when the column
        // opens.
        iPlaylistPlayingIndex = -1;
        if (WMPlayer1 && WMPlayer1->currentPlaylist() && !WMPlayer1->currentMedia().isEmpty())
            UpdateCorvalPlaylistItemPlaying(true);
    }
    PlacePlayerByFormatRule();
}

void TMediaModule::btnShrinkExpandPlaylistClick()
{
    TPanel *column = Controls.pnlPlaylistRight;
    // A hidden column counts as width 0. A next width of 0 means closing, which is left to
    // btnPlaylistShowHideClick so that the playlist also returns to the media page.
    const int next = ShrinkExpandNext(column->isHidden() ? 0 : column->width());
    if (next == 0) {
        btnPlaylistShowHideClick(nullptr);
        return;
    }
    // A hidden column has to be docked, as the playlist may still be on the page. A visible one
    // already holds its contents and needs just the new width.
    if (column->isHidden())
        DockPlaylistListViewOnParentParentAtSize(column, next);
    else
        column->resize(next, column->height());
    if (Layout) {
        Layout->ResizeMasterPanels();
        Layout->AdjustNavAndRightOfNavButtonPlacements();
    }
}

void TMediaModule::btnPlaylistLocationToggleClick()
{
    BuildMediaPage();
    if (Page.pnlLibraryBack->parentWidget() == Controls.pnlPlaylistRight)
        DockPlaylistListViewOnParentParentAtSize(Page.pnlMP3Right, 0);
    else
        DockPlaylistListViewOnParentParentAtSize(Controls.pnlPlaylistRight, 352);
}

void TMediaModule::ListView1Resize()
{
    // The title column is fitted to the list's width while the artist and time columns keep
    // theirs. The filter calls this whenever the viewport is resized.
    if (QTreeWidget *list = Controls.ListView1)
        list->setColumnWidth(0, FirstColumnWidth(list->width()));
}

bool TMediaModule::splitterPlaylistCanResize(int newWidth)
{
    // Asked for each new width during a drag. The rule receives the start-up state, the window's
    // width and the list's present width, with 0 when there is no list.
    return PlaylistSplitterCanResize(Run.bStartingUp, Run.bMultiLoadComplete, Window.Window().width(),
                                     Controls.ListView1 ? Controls.ListView1->width() : 0, newWidth);
}

void TMediaModule::splitterPlaylistMoved()
{
    TPanel *column = Controls.pnlPlaylistRight;
    if (!column || !Page.pnlLibraryBack)
        return;
    // Dragged down to 1 pixel, the column's contents are hidden but the column itself is not, so
    // this state differs from closing it with the button. From 2 pixels on the strip and the list
    // are shown, and the playlist is fetched from the media page if it was there.
    if (column->width() < 2) {
        Controls.ListView1->hide();
        Page.pnlPlaylistRightTop->hide();
    } else {
        Page.pnlPlaylistRightTop->show();
        if (Page.pnlLibraryBack->parentWidget() != column) {
            Page.pnlLibraryBack->setParent(column);
            m_columnList->addWidget(Page.pnlLibraryBack);
            Page.pnlLibraryBack->show();
        }
        Controls.ListView1->show();
    }
    const int windowWidth = Window.Window().width();
    // The same 570 pixel limit as when docking. It is applied on release, so the column may end up
    // at another width than the one it was dragged to.
    if (!column->isHidden() && windowWidth - column->width() < 570)
        column->resize(PlaylistPanelWidth(windowWidth, column->width()), column->height());
    if (Layout) {
        Layout->ResizeMasterPanels();
        Layout->AdjustNavAndRightOfNavButtonPlacements();
    }
}

// --- The media menu.

void TMediaModule::popupHDMediaPopup()
{
    // Collects the player's state, lets MenuStateFor decide and applies the result to the entries.
    // Without a player the inputs are an empty media, an empty status and a count of 0, so the
    // menu can be opened at that stage too.
    const TMediaItem media = WMPlayer1 ? WMPlayer1->currentMedia() : TMediaItem();
    const TMediaPlaylist *list = WMPlayer1 ? WMPlayer1->currentPlaylist() : nullptr;
    const MenuState m = MenuStateFor(WMPlayer1 != nullptr, WMPlayer1 && WMPlayer1->playerDocked(), true,
                                     !media.isEmpty(), WMPlayer1 ? WMPlayer1->status() : QString(),
                                     Page.lblStatusMediaLine->text(), list ? list->count() : 0, MediaPageShowing(6));
    Page.miChangeDocked->setText(m.changeDocked);
    Page.miStretchToFit->setVisible(m.stretchShuffleVisible);
    Page.miShufflePlay->setVisible(m.stretchShuffleVisible);
    Page.miPlayMP3small->setVisible(m.playStopVisible);
    Page.miStopMP3Small->setVisible(m.playStopVisible);
    // Full screen and restart need both conditions, while Stop stays visible beside Play and is
    // merely disabled outside the playing group.
    Page.miPlayFullscreen->setVisible(m.playStopVisible && m.playingGroup);
    Page.miRestartMedia->setVisible(m.playStopVisible && m.playingGroup);
    Page.miStopMP3Small->setEnabled(m.playingGroup);
    Page.miNextMP3Small->setVisible(m.prevNextVisible);
    Page.miPrevMP3Small->setVisible(m.prevNextVisible);
    Page.miMediaStore->setText(m.mediaStore);
}

void TMediaModule::ShowMediaMenu()
{
    BuildMediaPage();
    QWidget &w = Window.Window();
    QPoint at;
    // With a player panel narrower than 44 pixels the menu opens below the logo, otherwise below
    // the progress panel, and at the window's top left corner if that is missing too.
    if (Controls.pnlWMPlayer1 && Controls.pnlWMPlayer1->width() < 44 && Controls.imageCorvalLogoSmallest)
        at = Controls.imageCorvalLogoSmallest->mapToGlobal(QPoint(-2, Controls.imageCorvalLogoSmallest->height()));
    else if (Controls.pnlAnimatedProgress)
        at = Controls.pnlAnimatedProgress->mapToGlobal(QPoint(-6, Controls.pnlAnimatedProgress->height() + 1));
    else
        at = w.mapToGlobal(QPoint(0, 0));
    Window.WriteSupplementalModelessFlag(false);
    Page.popupHDMedia->popup(at);
    Window.WriteSupplementalModelessFlag(true);
}
