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

const QString kMediaPatterns =
    QStringLiteral("*.mp3 *.wma *.wmv *.mpg *.mpeg *.avi *.flv *.f4v *.f4p *.mp4 *.mov *.wav "
                   "*.asf *.dvr-ms *.jpg *.jpeg *.png *.bmp *.gif *.vob *.mp* *.ogg *.oga "
                   "*.ogv *.opus *.flac *.webm *.mkv *.m4a");
const QString kPlaylistPatterns = QStringLiteral("*.wpl *.m3u *.m3u8 *.asx *.wax *.wvx *.wmx *.xspf");

QString MediaEntry()
{
    return QStringLiteral("Music, Video, Pictures (%1)").arg(kMediaPatterns);
}
QString PlaylistEntry()
{
    return QStringLiteral("Playlists (%1)").arg(kPlaylistPatterns);
}
QString BothEntry()
{
    return QStringLiteral("Playlists and Media (%1 %2)").arg(kPlaylistPatterns, kMediaPatterns);
}
const QString kAllFiles = QStringLiteral("All Files (*)");

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption, const QString &hint = {})
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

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

QAction *MenuItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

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
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QTreeWidget *list = m_media.Controls.ListView1;
        if (watched == m_media.pnlPlayerArea) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                Schedule();
                break;
            default:
                break;
            }
        } else if (list && watched == list->viewport()) {
            if (event->type() == QEvent::DragMove || event->type() == QEvent::DragEnter) {
                auto *e = static_cast<QDropEvent *>(event);
                if (e->source() == list)
                    e->acceptProposedAction();
                else
                    e->ignore();
                return true;
            }
            if (event->type() == QEvent::Drop) {
                auto *e = static_cast<QDropEvent *>(event);
                if (e->source() == list) {
                    QTreeWidgetItem *under = list->itemAt(e->position().toPoint());
                    m_media.MoveSelectedRowsBefore(under ? list->indexOfTopLevelItem(under) : -1);
                    if (m_media.WMPlayer1)
                        m_media.UpdateCorvalPlaylistItemPlaying(true);
                }
                e->setDropAction(Qt::IgnoreAction);
                e->accept();
                return true;
            }
            if (event->type() == QEvent::Resize)
                m_media.ListView1Resize();
        } else if (list && watched == list && event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && list->currentItem()) {
                m_media.PlaySelectedPlaylistRow(list->indexOfTopLevelItem(list->currentItem()));
                return true;
            }
        } else if ((watched == m_media.Controls.imageCorvalLogoSmallest || watched == m_media.Controls.AnimateImage1 ||
                    watched == m_media.Controls.imageBigThumb) &&
                   event->type() == QEvent::MouseButtonPress) {
            if (static_cast<QMouseEvent *>(event)->button() != Qt::MiddleButton && !m_media.Run.bStartingUp &&
                m_media.Run.bMultiLoadComplete)
                m_media.ShowMediaMenu();
        }
        return false;
    }

private:
    void Schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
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
    PlaylistSplitter(TMediaModule &media, QWidget *parent)
        : QWidget(parent)
        , m_media(media)
    {
        setObjectName(QStringLiteral("splitterPlaylist"));
        setCursor(Qt::SplitHCursor);
        setFixedWidth(3);
        setAttribute(Qt::WA_StyledBackground, true);
        setStyleSheet(QStringLiteral("background: #9DB4D8"));
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        m_dragging = true;
        m_startX = e->globalPosition().toPoint().x();
        m_startWidth = m_media.Controls.pnlPlaylistRight->width();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!m_dragging)
            return;
        TPanel *column = m_media.Controls.pnlPlaylistRight;
        const int width = std::max(1, m_startWidth + m_startX - e->globalPosition().toPoint().x());
        if (width == column->width() || !m_media.splitterPlaylistCanResize(width))
            return;
        column->resize(width, column->height());
        if (m_media.Layout)
            m_media.Layout->ResizeMasterPanels();
    }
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
    int m_startX = 0;
    int m_startWidth = 0;
};

TMediaModule::~TMediaModule()
{
    // The player's widget belongs to its host panel; the player object goes first.
    if (WMPlayer1)
        WMPlayer1->disconnect();
    WMPlayer1.reset();
    // The page's filter and the handlers bound through it go with the module.
    delete m_filterObject.data();
}

void TMediaModule::BuildMediaPage()
{
    if (m_filter || !Controls.tsCorvalMedia || !Controls.pnlPlaylistRight || !Controls.ListView1)
        return;
    m_filter = new PageFilter(*this);
    m_filter->setParent(Controls.tsCorvalMedia);
    m_filterObject = m_filter;
    QWidget *page = Controls.tsCorvalMedia;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);

    // The button bar.
    pnlMP3MainButtons = MakePanel(page, "pnlMP3MainButtons", QColor(0xE3, 0xEC, 0xF7));
    pnlMP3MainButtons->setFixedHeight(32);
    auto *bar = new QHBoxLayout(pnlMP3MainButtons);
    bar->setContentsMargins(6, 3, 6, 3);
    btnChangeDocked = MakeButton(pnlMP3MainButtons, "btnChangeDocked", QStringLiteral("Dock Media Player"));
    btnMyPlaylists = MakeButton(pnlMP3MainButtons, "btnMyPlaylists", QStringLiteral("  My Playlists"),
                                QStringLiteral("Open your media player's defined playlists or their media files"));
    btnOpenPlaylist = MakeButton(pnlMP3MainButtons, "btnOpenPlaylist", QStringLiteral("Playlist..."),
                                 QStringLiteral("Open a single playlist"));
    btnOpenMediaFile = MakeButton(pnlMP3MainButtons, "btnOpenMediaFile", QStringLiteral("Media File..."),
                                  QStringLiteral("Open a single media file"));
    btnOpenMediaURL =
        MakeButton(pnlMP3MainButtons, "btnOpenMediaURL", QStringLiteral("URL..."), QStringLiteral("Open a media URL"));
    btnShufflePlay = MakeButton(pnlMP3MainButtons, "btnShufflePlay", QStringLiteral("Shuffle Play is Off"));
    btnShufflePlay->hide();
    btnPlaylistLocationToggle =
        MakeButton(pnlMP3MainButtons, "btnPlaylistLocationToggle", QStringLiteral("Toggle Playlist Location"));
    for (QWidget *w : { static_cast<QWidget *>(btnChangeDocked), static_cast<QWidget *>(btnMyPlaylists),
                        static_cast<QWidget *>(btnOpenPlaylist), static_cast<QWidget *>(btnOpenMediaFile),
                        static_cast<QWidget *>(btnOpenMediaURL), static_cast<QWidget *>(btnShufflePlay) })
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(btnPlaylistLocationToggle);
    pageLayout->addWidget(pnlMP3MainButtons);

    // The player side and the playlist side.
    splitterMediaVertical = new QSplitter(Qt::Horizontal, page);
    splitterMediaVertical->setObjectName(QStringLiteral("splitterMediaVertical"));
    splitterMediaVertical->setHandleWidth(7);
    splitterMediaVertical->setChildrenCollapsible(false);
    pageLayout->addWidget(splitterMediaVertical, 1);
    pnlMP3LeftBacker = MakePanel(splitterMediaVertical, "pnlMP3LeftBacker", QColor(0x1A, 0x2A, 0x55));
    pnlMP3LeftBacker->setMinimumWidth(455);
    auto *left = new QVBoxLayout(pnlMP3LeftBacker);
    left->setContentsMargins(10, 3, 10, 0);
    left->setSpacing(3);
    pnlPlayerArea = MakePanel(pnlMP3LeftBacker, "pnlPlayerArea", QColor(0x1A, 0x2A, 0x55));
    auto *area = new QVBoxLayout(pnlPlayerArea);
    area->setContentsMargins(0, 0, 0, 0);
    pnlCorvalMediaPicBack = MakePanel(pnlPlayerArea, "pnlCorvalMediaPicBack", QColor(0x1A, 0x2A, 0x55));
    auto *back = new QVBoxLayout(pnlCorvalMediaPicBack);
    lblDockInstructs = MakeLabel(pnlCorvalMediaPicBack, "lblDockInstructs",
                                 QStringLiteral("Press the 'Dock Media Player' button to dock the media player "
                                                "into Corval.  \r\n\r\nPress <Alt+O> to Dock the media player "
                                                "into Corval and auto-load your Media Player playlists."));
    lblDockInstructs->setWordWrap(true);
    back->addWidget(lblDockInstructs);
    area->addWidget(pnlCorvalMediaPicBack);
    left->addWidget(pnlPlayerArea, 1);
    pnlMixerControls = MakePanel(pnlMP3LeftBacker, "pnlMixerControls", QColor(0xE3, 0xEC, 0xF7));
    pnlMixerControls->setFixedHeight(29);
    auto *mixer = new QHBoxLayout(pnlMixerControls);
    mixer->setContentsMargins(4, 2, 4, 2);
    btnShowHideWMPControls = MakeButton(pnlMixerControls, "btnShowHideWMPControls", QStringLiteral("Hide Controls"));
    btnStretchToFit = MakeButton(pnlMixerControls, "btnStretchToFit", QStringLiteral("Stretch to Fit"));
    btnPlayFullscreen = MakeButton(pnlMixerControls, "btnPlayFullscreen", QStringLiteral("Play Full Screen"),
                                   QStringLiteral("(Press <Esc> to return to normal mode)"));
    for (QPushButton *b : { btnShowHideWMPControls, btnStretchToFit, btnPlayFullscreen }) {
        mixer->addWidget(b);
        b->hide();
    }
    mixer->addStretch(1);
    // The balance of the sound system's output, then the CD trays.
    Mixer->Attach(pnlMixerControls, &Window.Window(), Controls.cbMixers, Controls.TrackBarBalance,
                  Controls.VolumeTrackBar, Controls.btnMuteWav);
    btnEject1 = MakeButton(pnlMixerControls, "btnEject1", QStringLiteral("Eject 1"));
    btnEject2 = MakeButton(pnlMixerControls, "btnEject2", QStringLiteral("Eject 2"));
    mixer->addWidget(btnEject1);
    mixer->addWidget(btnEject2);
    left->addWidget(pnlMixerControls);
    pnlMP3Right = MakePanel(splitterMediaVertical, "pnlMP3Right", QColor(0xE3, 0xEC, 0xF7));
    auto *right = new QVBoxLayout(pnlMP3Right);
    right->setContentsMargins(0, 0, 0, 0);
    splitterMediaVertical->setStretchFactor(0, 1);
    splitterMediaVertical->setStretchFactor(1, 1);

    // The playlist with the labels above it, movable between the page and the column.
    pnlLibraryBack = MakePanel(pnlMP3Right, "pnlLibraryBack", kListBack);
    auto *lib = new QVBoxLayout(pnlLibraryBack);
    lib->setContentsMargins(6, 4, 6, 4);
    lib->setSpacing(1);
    lblNowPlaying = MakeLabel(pnlLibraryBack, "lblNowPlaying", QStringLiteral("Playlist:  (none)"));
    QFont bold = lblNowPlaying->font();
    bold.setBold(true);
    lblNowPlaying->setFont(bold);
    lblPlayingSongTitle = MakeLabel(pnlLibraryBack, "lblPlayingSongTitle", QStringLiteral("Title:  n/a"));
    lblPlayingArtistName = MakeLabel(pnlLibraryBack, "lblPlayingArtistName", QStringLiteral("Artist:  n/a"));
    lblPlayingAlbum = MakeLabel(pnlLibraryBack, "lblPlayingAlbum", QStringLiteral("Album:  n/a"));
    auto *genreRow = new QHBoxLayout;
    lblPlayingGenre = MakeLabel(pnlLibraryBack, "lblPlayingGenre", QStringLiteral("Genre: n/a"));
    lblPlayingGenre->setFixedWidth(160);
    lblPlayerStatus = MakeLabel(pnlLibraryBack, "lblPlayerStatus", QStringLiteral("(player status)"));
    genreRow->addWidget(lblPlayingGenre);
    genreRow->addWidget(lblPlayerStatus, 1);
    for (QLabel *l : { lblNowPlaying, lblPlayingSongTitle, lblPlayingArtistName, lblPlayingAlbum })
        lib->addWidget(l);
    lib->addLayout(genreRow);
    if (Controls.lblPlayerStatusSlot)
        *Controls.lblPlayerStatusSlot = lblPlayerStatus;
    QTreeWidget *list = Controls.ListView1;
    list->setParent(pnlLibraryBack);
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
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setStyleSheet(QStringLiteral("QTreeWidget { background: #052DB1; color: white; }"));
    list->viewport()->installEventFilter(m_filter);
    list->installEventFilter(m_filter);
    list->show();
    lib->addWidget(list, 1);
    right->addWidget(pnlLibraryBack);

    // The status bar's one-line summary.
    lblStatusMediaLine = new QLabel(Controls.pnlStatus1 ? Controls.pnlStatus1 : page);
    lblStatusMediaLine->setObjectName(QStringLiteral("lblStatusMediaLine"));
    lblStatusMediaLine->setTextFormat(Qt::PlainText);
    QFont small = lblStatusMediaLine->font();
    small.setPointSize(8);
    lblStatusMediaLine->setFont(small);
    lblStatusMediaLine->setGeometry(180, 2, 420, 16);
    lblStatusMediaLine->show();

    // The right-hand column: its splitter at the left edge, then the top strip and the list.
    TPanel *column = Controls.pnlPlaylistRight;
    auto *columnRow = new QHBoxLayout(column);
    columnRow->setContentsMargins(0, 0, 0, 0);
    columnRow->setSpacing(0);
    splitterPlaylist = new PlaylistSplitter(*this, column);
    columnRow->addWidget(splitterPlaylist);
    auto *columnLayout = new QVBoxLayout;
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    columnRow->addLayout(columnLayout, 1);
    m_columnList = columnLayout;
    auto *strip = MakePanel(column, "pnlPlaylistRightTop", QColor(0xE3, 0xEC, 0xF7));
    pnlPlaylistRightTop = strip;
    strip->setFixedHeight(28);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(2, 2, 2, 2);
    btnShrinkExpandPlaylist = MakeButton(strip, "btnShrinkExpandPlaylist", QStringLiteral("  >"));
    btnMyPlaylists2 = MakeButton(strip, "btnMyPlaylists2", QStringLiteral("  My Playlists"), btnMyPlaylists->toolTip());
    btnChangeDocked2 = MakeButton(strip, "btnChangeDocked2", QStringLiteral("Dock Media Player"));
    btnShufflePlay2 = MakeButton(strip, "btnShufflePlay2", QStringLiteral("Shuffle Play is Off"));
    btnShufflePlay2->hide();
    for (QPushButton *b : { btnShrinkExpandPlaylist, btnMyPlaylists2, btnChangeDocked2, btnShufflePlay2 })
        stripLayout->addWidget(b);
    lblPlayerNotification4 = new QLabel(QStringLiteral("Building playlists..."), strip);
    lblPlayerNotification4->setObjectName(QStringLiteral("lblPlayerNotification4"));
    lblPlayerNotification4->hide();
    stripLayout->addWidget(lblPlayerNotification4);
    stripLayout->addStretch(1);
    columnLayout->addWidget(strip);

    // The notices shown while the small player connects or buffers and while My Playlists is built.
    if (TPanel *notice = Controls.pnlLittlePlayerNotification) {
        lblPlayerNotification = new QLabel(notice);
        lblPlayerNotification->setObjectName(QStringLiteral("lblPlayerNotification"));
        QFont f = lblPlayerNotification->font();
        f.setPointSize(8);
        lblPlayerNotification->setFont(f);
        auto *noticeLayout = new QHBoxLayout(notice);
        noticeLayout->setContentsMargins(2, 0, 2, 0);
        noticeLayout->addWidget(lblPlayerNotification);
    }
    if (TPanel *host = Controls.pnlWMPlayer1) {
        lblPlayerNotification2 = MakeLabel(host, "lblPlayerNotification2", QStringLiteral("Building playlists..."));
        lblPlayerNotification2->setAlignment(Qt::AlignCenter);
        lblPlayerNotification2->hide();
    }
    lblPlayerNotification3 = new QLabel(QStringLiteral("Building playlist menu..."), pnlMP3MainButtons);
    lblPlayerNotification3->setObjectName(QStringLiteral("lblPlayerNotification3"));
    lblPlayerNotification3->hide();
    bar->insertWidget(bar->indexOf(btnShufflePlay) + 1, lblPlayerNotification3);

    // The media menu.
    popupHDMedia = new QMenu(&Window.Window());
    popupHDMedia->setObjectName(QStringLiteral("popupHDMedia"));
    miChangeDocked = MenuItem(popupHDMedia, "miChangeDocked", QStringLiteral("Dock Media Player"));
    miMediaStore = MenuItem(popupHDMedia, "miMediaStore", QStringLiteral("Open the Media Player panel"));
    popupHDMedia->addSeparator();
    miMyPlaylists = MenuItem(popupHDMedia, "miMyPlaylists", QStringLiteral("My Playlists..."));
    miOpenPlaylist = MenuItem(popupHDMedia, "miOpenPlaylist", QStringLiteral("Open a Playlist..."));
    miOpenMediaFile = MenuItem(popupHDMedia, "miOpenMediaFile", QStringLiteral("Open a Media File..."));
    miOpenMediaURL = MenuItem(popupHDMedia, "miOpenMediaURL", QStringLiteral("Open a Media URL..."));
    popupHDMedia->addSeparator();
    miPlayMP3small = MenuItem(popupHDMedia, "miPlayMP3small", QStringLiteral("Play"));
    miStopMP3Small = MenuItem(popupHDMedia, "miStopMP3Small", QStringLiteral("Stop"));
    miNextMP3Small = MenuItem(popupHDMedia, "miNextMP3Small", QStringLiteral("Next Track"));
    miPrevMP3Small = MenuItem(popupHDMedia, "miPrevMP3Small", QStringLiteral("Previous Track"));
    miRestartMedia = MenuItem(popupHDMedia, "miRestartMedia", QStringLiteral("Restart Track"));
    miShufflePlay = MenuItem(popupHDMedia, "miShufflePlay", QStringLiteral("Shuffle Play is Off"));
    miShufflePlay->setVisible(false);
    popupHDMedia->addSeparator();
    miPlayFullscreen = MenuItem(popupHDMedia, "miPlayFullscreen", QStringLiteral("Play fullscreen - <Esc> to return"));
    miPlayFullscreen->setVisible(false);
    miStretchToFit = MenuItem(popupHDMedia, "miStretchToFit", QStringLiteral("Stretch to Fit"));
    miStretchToFit->setVisible(false);
    popupHDMedia->addSeparator();
    miEject1 = MenuItem(popupHDMedia, "miEject1", QStringLiteral("Eject 1"));
    miEject2 = MenuItem(popupHDMedia, "miEject2", QStringLiteral("Eject 2"));
    popupHDMedia->addSeparator();
    miCloseMenu = MenuItem(popupHDMedia, "miCloseMenu", QStringLiteral("Close this menu"));
    popupHDMedia->setToolTipsVisible(true);

    // The playlist's context menu.
    popupPlaylist = new QMenu(list);
    popupPlaylist->setObjectName(QStringLiteral("popupPlaylist"));
    Playthisitem1 = MenuItem(popupPlaylist, "Playthisitem1", QStringLiteral("Play this item"));
    Insertanewitem1 = MenuItem(popupPlaylist, "Insertanewitem1", QStringLiteral("Insert a new media file..."));
    InsertanewmediaURL1 = MenuItem(popupPlaylist, "InsertanewmediaURL1", QStringLiteral("Insert a new media URL..."));
    popupPlaylist->addSeparator();
    RemovefromthisPlaylist1 =
        MenuItem(popupPlaylist, "RemovefromthisPlaylist1", QStringLiteral("Remove item from playlist"));
    MoveUp1 = MenuItem(popupPlaylist, "MoveUp1", QStringLiteral("Move item up"));
    MoveDown1 = MenuItem(popupPlaylist, "MoveDown1", QStringLiteral("Move item down"));
    popupPlaylist->addSeparator();
    Openplaylist1 = MenuItem(popupPlaylist, "Openplaylist1", QStringLiteral("Open a playlist..."));

    // The handlers.
    QObject *ctx = m_filter;
    auto on = [ctx](QPushButton *b, std::function<void()> f) { QObject::connect(b, &QPushButton::clicked, ctx, f); };
    auto onItem = [ctx](QAction *a, std::function<void()> f) { QObject::connect(a, &QAction::triggered, ctx, f); };
    on(btnChangeDocked, [this] { btnChangeDockedClick(btnChangeDocked); });
    on(btnChangeDocked2, [this] { btnChangeDockedClick(btnChangeDocked2); });
    on(btnMyPlaylists, [this] { btnMyPlaylistsClick(btnMyPlaylists); });
    on(btnMyPlaylists2, [this] { btnMyPlaylistsClick(btnMyPlaylists2); });
    on(btnOpenPlaylist, [this] { btnOpenPlaylistClick(); });
    on(btnOpenMediaFile, [this] { btnOpenMediaFileClick(); });
    on(btnOpenMediaURL, [this] { btnOpenMediaURLClick(); });
    on(btnShufflePlay, [this] { btnShufflePlayClick(); });
    on(btnShufflePlay2, [this] { btnShufflePlayClick(); });
    on(btnPlaylistLocationToggle, [this] { btnPlaylistLocationToggleClick(); });
    on(btnShowHideWMPControls, [this] { btnShowHideWMPControlsClick(); });
    on(btnStretchToFit, [this] { btnStretchToFitClick(); });
    on(btnPlayFullscreen, [this] { btnPlayFullscreenClick(); });
    on(btnShrinkExpandPlaylist, [this] { btnShrinkExpandPlaylistClick(); });
    onItem(miChangeDocked, [this] { btnChangeDockedClick(nullptr); });
    onItem(miMediaStore, [this] { btnMediaPlayerClick(nullptr); });
    onItem(miMyPlaylists, [this] { miMyPlaylistsClick(); });
    onItem(miOpenPlaylist, [this] { btnOpenPlaylistClick(); });
    onItem(miOpenMediaFile, [this] { btnOpenMediaFileClick(); });
    onItem(miOpenMediaURL, [this] { btnOpenMediaURLClick(); });
    onItem(miPlayMP3small, [this] { btnPlayMP3smallClick(); });
    onItem(miStopMP3Small, [this] { btnStopMP3smallClick(); });
    onItem(miNextMP3Small, [this] { btnNextMP3smallClick(); });
    onItem(miPrevMP3Small, [this] { btnPrevMP3smallClick(); });
    onItem(miRestartMedia, [this] { miRestartMediaClick(); });
    onItem(miShufflePlay, [this] { btnShufflePlayClick(); });
    onItem(miPlayFullscreen, [this] { btnPlayFullscreenClick(); });
    onItem(miStretchToFit, [this] { btnStretchToFitClick(); });
    on(btnEject1, [this] { btnEject1Click(btnEject1); });
    on(btnEject2, [this] { btnEject1Click(btnEject2); });
    onItem(miEject1, [this] { btnEject1Click(miEject1); });
    onItem(miEject2, [this] { btnEject1Click(miEject2); });
    QObject::connect(popupHDMedia, &QMenu::aboutToShow, ctx, [this] { popupHDMediaPopup(); });
    QObject::connect(popupPlaylist, &QMenu::aboutToShow, ctx, [this] { popupPlaylistPopup(); });
    QObject::connect(list, &QWidget::customContextMenuRequested, ctx,
                     [this, list](const QPoint &pos) { popupPlaylist->popup(list->viewport()->mapToGlobal(pos)); });
    onItem(Playthisitem1, [this, list] {
        if (list->currentItem())
            PlaySelectedPlaylistRow(list->indexOfTopLevelItem(list->currentItem()));
    });
    onItem(Insertanewitem1, [this] {
        const QString file =
            FileDialogs::openFileName(&Window.Window(), QStringLiteral("Corvalon - Insert New Media Item"),
                                      sMyDocumentsDir, MediaEntry() + QStringLiteral(";;") + kAllFiles);
        if (!file.trimmed().isEmpty())
            InsertNewPlaylistItemMediaFileOrURL(file);
    });
    onItem(InsertanewmediaURL1, [this] {
        TfrmCorvalInput box(&Window.Window());
        box.setWindowTitle(QStringLiteral("  Corvalon - Insert New Media URL"));
        box.Label1->setText(QStringLiteral("Enter URL"));
        box.Edit1->clear();
        if (box.ShowModal() == 1 && !box.Edit1->text().trimmed().isEmpty())
            InsertNewPlaylistItemMediaFileOrURL(box.Edit1->text().trimmed());
    });
    onItem(RemovefromthisPlaylist1, [this] { RemovefromthisPlaylist1Click(); });
    onItem(MoveUp1, [this] { MoveListView1SelectedUpOrDown(true); });
    onItem(MoveDown1, [this] { MoveListView1SelectedUpOrDown(false); });
    onItem(Openplaylist1, [this] { btnOpenPlaylistClick(); });
    pnlPlayerArea->installEventFilter(m_filter);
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
    if (tools->isVisible() && tools->height() > 1 && tools->ActivePage() == Controls.tsCorvalMedia)
        DockPlaylistListViewOnParentParentAtSize(pnlMP3Right, 0);
    GuardedStep([&] { Layout->AdjustNavAndRightOfNavButtonPlacements(); });
    PlacePlayerByFormatRule();
}

void TMediaModule::GoSizeMediaPlayerAndControls()
{
    BuildMediaPage();
    if (WMPlayer1 && WMPlayer1->playerDocked()) {
        pnlCorvalMediaPicBack->hide();
    } else {
        pnlCorvalMediaPicBack->show();
    }
    if (Controls.pcPowerTools && Controls.pcPowerTools->height() >= 2 &&
        !pnlLibraryBack->isAncestorOf(Controls.ListView1))
        DockPlaylistListViewOnParentParentAtSize(pnlMP3Right, 0);
    PlacePlayerByFormatRule();
}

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
    row->setText(0, RemoveAnyDoubleAmpersandsFunc(media.name));
    row->setText(1, RemoveAnyDoubleAmpersandsFunc(media.getItemInfo(QStringLiteral("Artist"))));
    row->setText(2, RemoveAnyDoubleAmpersandsFunc(media.durationString()));
}

void TMediaModule::LoadCurrentWindowsMediaPlayerPlaylistIntoCorvalPlaylistIfNotNil()
{
    if (!WMPlayer1 || !Controls.ListView1)
        return;
    QTreeWidget *list = Controls.ListView1;
    if (const TMediaPlaylist *playlist = WMPlayer1->currentPlaylist()) {
        bLoadingPlaylistIntoListView = true;
        WMPlayer1->play();
        list->setUpdatesEnabled(false);
        list->clear();
        for (int i = 0; i < playlist->count(); ++i)
            FillRow(new QTreeWidgetItem(list), playlist->item(i));
        list->setUpdatesEnabled(true);
        bLoadingPlaylistIntoListView = false;
        iPlaylistPlayingIndex = -1;
    }
    if (Window.Window().isVisible() && list->isVisible() && list->focusPolicy() != Qt::NoFocus)
        list->setFocus();
    UpdateCorvalPlaylistItemPlaying(true);
}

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
        const bool playing = i == iPlaylistPlayingIndex;
        QFont f = list->font();
        f.setBold(playing);
        for (int c = 0; c < 3; ++c) {
            row->setFont(c, f);
            row->setForeground(c, playing ? QColor(0x00, 0xFF, 0x00) : QColor(Qt::white));
        }
    }
}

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
    pPlaylistPopupItem = nullptr;
    int first = -1;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected()) {
            first = i;
            pPlaylistPopupItem = list->topLevelItem(i);
            break;
        }
    const bool rows = list->topLevelItemCount() > 0 && first >= 0;
    for (QAction *a : { Playthisitem1, RemovefromthisPlaylist1, MoveUp1, MoveDown1 })
        a->setEnabled(rows);
    if (rows) {
        MoveUp1->setEnabled(first != 0);
        MoveDown1->setEnabled(first != list->topLevelItemCount() - 1);
    }
}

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
    iPlaylistPlayingIndex = -1;
    UpdateCorvalPlaylistItemPlaying(false);
    list->clearSelection();
    row->setSelected(true);
    list->setCurrentItem(row);
    list->scrollToItem(row);
}

void TMediaModule::RemovefromthisPlaylist1Click()
{
    QTreeWidget *list = Controls.ListView1;
    if (!WMPlayer1 || !WMPlayer1->currentPlaylist() || WMPlayer1->currentMedia().isEmpty() || !pPlaylistPopupItem)
        return;
    const int index = list->indexOfTopLevelItem(pPlaylistPopupItem);
    if (index < 0 || index >= WMPlayer1->currentPlaylist()->count())
        return;
    const bool wasPlaying = WMPlayer1->status().toUpper().contains(QLatin1String("PLAYING"));
    const QString name = WMPlayer1->currentPlaylist()->item(index).name;
    if (MessageDlgCorval(QStringLiteral("Confirm"),
                         QStringLiteral("\rRemove ") + name + QStringLiteral("\r\r") +
                             QStringLiteral("   from the current playlist?") + QStringLiteral("\r"),
                         kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) != kResultYes)
        return;
    WMPlayer1->removeItem(index);
    delete list->takeTopLevelItem(index);
    pPlaylistPopupItem = nullptr;
    const int left = list->topLevelItemCount();
    if (left == 0) {
        iPlaylistPlayingIndex = -1;
        list->viewport()->update();
        return;
    }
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
    for (const auto &move : plan.moves) {
        WMPlayer1->moveItem(move.first, move.second);
        QTreeWidgetItem *row = list->takeTopLevelItem(move.first);
        row->setSelected(false);
        list->insertTopLevelItem(move.second, row);
    }
    if (plan.stoppedAtReference)
        return false;
    iPlaylistPlayingIndex = -1;
    if (WMPlayer1->currentPlaylist() && !WMPlayer1->currentMedia().isEmpty())
        UpdateCorvalPlaylistItemPlaying(false);
    return true;
}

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
    if (leftOut.size() > kListed)
        text += QStringLiteral("(and %1 more)\r").arg(leftOut.size() - kListed);
    SimpleCorvalInfoMessage(text, TfrmMessageDlg::Variant::MainWindow);
}

void TMediaModule::btnOpenPlaylistClick()
{
    const QString start = !sLastPlaylistDir.isEmpty() && QDir(sLastPlaylistDir).exists()
        ? sLastPlaylistDir
        : sMyMusicDir + QStringLiteral("My Playlists/");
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
    if (PlaylistFiles::IsPlaylist(file))
        LoadCurrentWindowsMediaPlayerPlaylistIntoCorvalPlaylistIfNotNil();
    else {
        lblNowPlaying->setText(QStringLiteral("Now Playing"));
        Controls.ListView1->clear();
        iPlaylistPlayingIndex = -1;
    }
    WMPlayer1->play();
    PlacePlayerByFormatRule();
    TellEntriesLeftOut(file, leftOut);
}

void TMediaModule::btnOpenMediaFileClick()
{
    QString start = sMyDocumentsDir;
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
    if (m_pumping || bTimerTHXEnabled)
        return;
    m_pumping = true;
    // Painting and timers go on; the user's clicks and keys wait until the menu is whole.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_pumping = false;
}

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
    bBuildingPlaylistsMenu = true;
    if (MasterTimer)
        MasterTimer->ShowNotifyPanel(true, 2, 9, QStringLiteral("Building Corval playlists..."));
    // The menu is handed out only once it is whole, so a command that arrives while the build
    // lets events run never drops down half a menu.
    auto *menu = new QMenu(&Window.Window());
    menu->setObjectName(QStringLiteral("popupMyPlaylists"));
    GuardedStep([&] {
        for (int i = 0; i < library.size() && i < 26; ++i) {
            PumpWhileBuilding();
            if (!WMPlayer1)
                return; // the player went while events ran
            const TMediaPlaylist &playlist = library.at(i);
            if (playlist.count() == 0)
                continue;
            QMenu *sub = menu->addMenu(playlist.name);
            QAction *all = sub->addAction(QStringLiteral("Play this playlist"));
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
    if (WMPlayer1)
        popupMyPlaylists = menu;
    else
        menu->deleteLater();
    if (MasterTimer)
        MasterTimer->ShowNotifyPanel(false, 2, 9, QString());
    bBuildingPlaylistsMenu = false;
}

void TMediaModule::DropDownMyPlaylists(QWidget *anchor)
{
    if (!popupMyPlaylists || !anchor)
        return;
    Window.WriteSupplementalModelessFlag(false);
    popupMyPlaylists->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
    Window.WriteSupplementalModelessFlag(true);
}

void TMediaModule::btnMyPlaylistsClick(QObject *Sender)
{
    if (Run.bStartingUp || !Run.bMultiLoadComplete)
        return;
    if (!WMPlayer1)
        DoInitialMediaPlayerLoad();
    if (!popupMyPlaylists) {
        // While the menu is built the dock buttons give way to a "Building..." label.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool dock1Hidden = btnChangeDocked->isHidden(), dock2Hidden = btnChangeDocked2->isHidden();
        btnChangeDocked->hide();
        btnChangeDocked2->hide();
        lblPlayerNotification3->show();
        lblPlayerNotification4->show();
        pnlMP3MainButtons->repaint();
        for (int i = 0; bBuildingPlaylistsMenu && i < 5001; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        GuardedStep([&] { BuildPopMenuFromPlaylistCollection(); });
        lblPlayerNotification3->hide();
        lblPlayerNotification4->hide();
        btnChangeDocked->setHidden(dock1Hidden);
        btnChangeDocked2->setHidden(dock2Hidden);
        QApplication::restoreOverrideCursor();
    }
    if (!popupMyPlaylists)
        return;
    auto *anchor = qobject_cast<QWidget *>(Sender);
    if (!anchor || !anchor->isVisible())
        anchor = Controls.pnlWMPlayer1 && Controls.pnlWMPlayer1->isVisible()
            ? static_cast<QWidget *>(Controls.pnlWMPlayer1)
            : static_cast<QWidget *>(btnMyPlaylists);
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
    const bool smallHost = host && IsSmallWidth(host->width());
    if (!popupMyPlaylists) {
        // The player gives way to a "Building..." notice while the menu is built.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool hostShown = host && host->isVisible();
        if (hostShown) {
            if (pMediaPlayer)
                pMediaPlayer->hide();
            lblPlayerNotification2->setGeometry(host->rect());
            lblPlayerNotification2->show();
            lblPlayerNotification2->raise();
        } else if (notice && !(Controls.pnlControls && Controls.pnlControls->height() == 32)) {
            lblPlayerNotification->setText(QStringLiteral("Building..."));
            notice->show();
            notice->raise();
        }
        if (Controls.AnimateImage1 && Controls.AnimateImage1->parentWidget())
            Controls.AnimateImage1->parentWidget()->repaint();
        GuardedStep([&] { BuildPopMenuFromPlaylistCollection(); });
        QApplication::restoreOverrideCursor();
        if (lblPlayerNotification)
            lblPlayerNotification->clear();
        if (notice)
            notice->hide();
        lblPlayerNotification2->hide();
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
        anchor = btnMyPlaylists;
    else
        anchor = btnMyPlaylists2;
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
        DockPlaylistListViewOnParentParentAtSize(pnlMP3Right, 0);
        return;
    }
    if (Window.Window().width() < 533 && !(right && right->isVisible())) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rThe main window is currently too narrow to display a playlist."),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    BuildMediaPage();
    if (!(right && right->isVisible()) &&
        !(Controls.pcPowerTools && Controls.pcPowerTools->ActivePage() == Controls.tsCorvalMedia &&
          MediaPageShowing(6)))
        DockPlaylistListViewOnParentParentAtSize(right, 352);
    btnMyPlaylistsClick(btnMyPlaylists2);
}

// --- The playlist column.

void TMediaModule::DockPlaylistListViewOnParentParentAtSize(TPanel *panel, int width)
{
    BuildMediaPage();
    TPanel *column = Controls.pnlPlaylistRight;
    if (!column || !pnlLibraryBack)
        return;
    if (panel == column) {
        column->resize(width, column->height());
        if (pnlLibraryBack->parentWidget() != column) {
            pnlLibraryBack->setParent(column);
            m_columnList->addWidget(pnlLibraryBack);
        }
        pnlLibraryBack->show();
        Controls.ListView1->show();
        pnlPlaylistRightTop->show();
        column->show();
        if (Window.Window().width() - column->width() < 570)
            column->resize(PlaylistPanelWidth(Window.Window().width(), column->width()), column->height());
    } else {
        Controls.ListView1->show();
        if (pnlLibraryBack->parentWidget() != pnlMP3Right) {
            pnlLibraryBack->setParent(pnlMP3Right);
            pnlMP3Right->layout()->addWidget(pnlLibraryBack);
        }
        pnlLibraryBack->show();
        if (column->width() > 1)
            column->resize(1, column->height());
        column->hide();
    }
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
    if (Window.Window().width() <= 532 && column->isHidden()) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rThe main window is currently too narrow to display a playlist."),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    if (!column->isHidden() && column->width() != 1) {
        column->hide();
        DockPlaylistListViewOnParentParentAtSize(pnlMP3Right, 0);
    } else {
        DockPlaylistListViewOnParentParentAtSize(column, 352);
        iPlaylistPlayingIndex = -1;
        if (WMPlayer1 && WMPlayer1->currentPlaylist() && !WMPlayer1->currentMedia().isEmpty())
            UpdateCorvalPlaylistItemPlaying(true);
    }
    PlacePlayerByFormatRule();
}

void TMediaModule::btnShrinkExpandPlaylistClick()
{
    TPanel *column = Controls.pnlPlaylistRight;
    const int next = ShrinkExpandNext(column->isHidden() ? 0 : column->width());
    if (next == 0) {
        btnPlaylistShowHideClick(nullptr);
        return;
    }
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
    if (pnlLibraryBack->parentWidget() == Controls.pnlPlaylistRight)
        DockPlaylistListViewOnParentParentAtSize(pnlMP3Right, 0);
    else
        DockPlaylistListViewOnParentParentAtSize(Controls.pnlPlaylistRight, 352);
}

void TMediaModule::ListView1Resize()
{
    if (QTreeWidget *list = Controls.ListView1)
        list->setColumnWidth(0, FirstColumnWidth(list->width()));
}

bool TMediaModule::splitterPlaylistCanResize(int newWidth)
{
    return PlaylistSplitterCanResize(Run.bStartingUp, Run.bMultiLoadComplete, Window.Window().width(),
                                     Controls.ListView1 ? Controls.ListView1->width() : 0, newWidth);
}

void TMediaModule::splitterPlaylistMoved()
{
    TPanel *column = Controls.pnlPlaylistRight;
    if (!column || !pnlLibraryBack)
        return;
    if (column->width() < 2) {
        Controls.ListView1->hide();
        pnlPlaylistRightTop->hide();
    } else {
        pnlPlaylistRightTop->show();
        if (pnlLibraryBack->parentWidget() != column) {
            pnlLibraryBack->setParent(column);
            m_columnList->addWidget(pnlLibraryBack);
            pnlLibraryBack->show();
        }
        Controls.ListView1->show();
    }
    const int windowWidth = Window.Window().width();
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
    const TMediaItem media = WMPlayer1 ? WMPlayer1->currentMedia() : TMediaItem();
    const TMediaPlaylist *list = WMPlayer1 ? WMPlayer1->currentPlaylist() : nullptr;
    const MenuState m = MenuStateFor(WMPlayer1 != nullptr, WMPlayer1 && WMPlayer1->playerDocked(), true,
                                     !media.isEmpty(), WMPlayer1 ? WMPlayer1->status() : QString(),
                                     lblStatusMediaLine->text(), list ? list->count() : 0, MediaPageShowing(6));
    miChangeDocked->setText(m.changeDocked);
    miStretchToFit->setVisible(m.stretchShuffleVisible);
    miShufflePlay->setVisible(m.stretchShuffleVisible);
    miPlayMP3small->setVisible(m.playStopVisible);
    miStopMP3Small->setVisible(m.playStopVisible);
    miPlayFullscreen->setVisible(m.playStopVisible && m.playingGroup);
    miRestartMedia->setVisible(m.playStopVisible && m.playingGroup);
    miStopMP3Small->setEnabled(m.playingGroup);
    miNextMP3Small->setVisible(m.prevNextVisible);
    miPrevMP3Small->setVisible(m.prevNextVisible);
    miMediaStore->setText(m.mediaStore);
}

void TMediaModule::ShowMediaMenu()
{
    BuildMediaPage();
    QWidget &w = Window.Window();
    QPoint at;
    if (Controls.pnlWMPlayer1 && Controls.pnlWMPlayer1->width() < 44 && Controls.imageCorvalLogoSmallest)
        at = Controls.imageCorvalLogoSmallest->mapToGlobal(QPoint(-2, Controls.imageCorvalLogoSmallest->height()));
    else if (Controls.pnlAnimatedProgress)
        at = Controls.pnlAnimatedProgress->mapToGlobal(QPoint(-6, Controls.pnlAnimatedProgress->height() + 1));
    else
        at = w.mapToGlobal(QPoint(0, 0));
    Window.WriteSupplementalModelessFlag(false);
    popupHDMedia->popup(at);
    Window.WriteSupplementalModelessFlag(true);
}
