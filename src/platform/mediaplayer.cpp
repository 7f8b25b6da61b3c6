/*
 * Opens files, streams and playlists, keeps the current playlist and row, and drives a Qt
 * Multimedia engine that is loaded only when media first needs it. Commands change the playlist,
 * row or state and then call the engine through a table of functions; what the engine does comes
 * back through hooks, which set the state and emit the signals. Load is the one place where an
 * item becomes current, for opening, stepping, removing and the end of an item alike. The calls
 * that switch items stop the engine before Load, and reports of playback state are ignored while
 * Load changes the source.
 */
#include "mediaplayer.h"

#include "platform/loadablemodule.h"
#include "platform/mediaplaylistfiles.h"
#include "platform/multimedia/multimediatable.h"
#include "platform/processes.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSlider>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

using MultimediaModule::MediaStatus;
using MultimediaModule::PlaybackState;

// A bare name such as "a.mp3" becomes a file in the current directory, not a web host, because of
// AssumeLocalFile. A full address keeps its scheme.
QUrl SourceUrl(const QString &fileOrUrl)
{
    return QUrl::fromUserInput(fileOrUrl, QDir::currentPath(), QUrl::AssumeLocalFile);
}

// Negative times are raised to 0 first, since durationString gives an empty text for them. 61500
// ms is 61 s with 500 ms left over, which rounds up to 62 s and reads "01:02".
QString TimeText(qint64 ms)
{
    TMediaItem t;
    t.durationMs = qMax<qint64>(0, ms);
    return t.durationString();
}

// The desktop's default application for a local file's type, empty when none is set.
QString DesktopDefaultFor(const QString &localFile)
{
    const QString mime = QMimeDatabase().mimeTypeForFile(localFile).name();
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return {};
    // Runs the tool and blocks the calling thread until it answers, for up to 5 s and then 1 s
    // more after a kill.
    QProcess query;
    query.start(tool, { QStringLiteral("query"), QStringLiteral("default"), mime });
    // Also false when the tool could not be started. The second wait lets the killed process end
    // before the QProcess object goes out of scope. Callers see the same empty text as for a type
    // with no application.
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    // The tool ends its answer with a newline; without trimming, an answer of only a newline would
    // not count as empty.
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

// The player's logic and widgets; Qt Multimedia's player (in the module "multimedia") is made
// when the first media is opened, so that a window that plays nothing never loads it.
class TQtMediaPlayer final : public IMediaPlayer
{
public:
    // Builds the widgets only; the engine waits for EnsureEngine. The settings made before then
    // are kept in members and handed over when it exists.
    explicit TQtMediaPlayer(QWidget *parent)
    {
        m_widget = new QWidget(parent);
        m_widget->setObjectName(QStringLiteral("WMPlayer1"));
        // A plain child QWidget does not paint its own background, so the black palette below
        // would not show without this.
        m_widget->setAutoFillBackground(true);
        QPalette p = m_widget->palette();
        p.setColor(QPalette::Window, Qt::black);
        m_widget->setPalette(p);
        auto *layout = new QVBoxLayout(m_widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The picture's place: the video widget comes into it with the engine; until then, and
        // when the engine cannot be loaded, it is black (with the reason).
        m_picture = new QWidget(m_widget);
        m_picture->setObjectName(QStringLiteral("WMPlayerPicture"));
        auto *pictureLayout = new QVBoxLayout(m_picture);
        pictureLayout->setContentsMargins(0, 0, 0, 0);
        m_notice = new QLabel(m_picture);
        m_notice->setObjectName(QStringLiteral("WMPlayerNotice"));
        m_notice->setAlignment(Qt::AlignCenter);
        m_notice->setWordWrap(true);
        m_notice->setStyleSheet(QStringLiteral("color: white"));
        m_notice->hide();
        pictureLayout->addWidget(m_notice);
        layout->addWidget(m_picture, 1);
        // Makes m_strip, m_seek and m_time, so it must come before the strip is added here and
        // before any Load, which uses m_seek without a check.
        BuildControls();
        layout->addWidget(m_strip);
        // Clicks on the player's own area are seen from the start; the video widget gets the same
        // filter in EnsureEngine.
        m_widget->installEventFilter(this);
    }

    // The hooks hold a pointer to this object. Destroying the engine in the destructor's body
    // means a report sent during the teardown still finds the members alive.
    ~TQtMediaPlayer() override
    {
        if (m_engine)
            m_table->destroyPlayer(m_engine);
    }

    bool setURL(const QString &fileOrUrl, QString *error, QStringList *leftOut) override
    {
        // Cleared before anything can fail, so that the caller never reads entries left from an
        // earlier call.
        if (leftOut)
            leftOut->clear();
        const QString source = fileOrUrl.trimmed();
        TMediaPlaylist list;
        // A local playlist is known also by its content (one without an extension or with
        // another); an address by its name.
        const QUrl url = SourceUrl(source);
        const bool isPlaylist =
            url.isLocalFile() ? PlaylistFiles::IsPlaylist(url.toLocalFile()) : PlaylistFiles::IsPlaylistFile(source);
        if (isPlaylist) {
            // The list is read into a local first. When that fails the method returns before
            // m_url, the playlist or the engine is touched, so what was playing goes on.
            const PlaylistFiles::ReadResult read = PlaylistFiles::Read(url.isLocalFile() ? url.toLocalFile() : source);
            if (!read.ok) {
                if (error)
                    *error = read.error;
                return false;
            }
            list = read.playlist;
            if (leftOut)
                *leftOut = read.leftOut;
        } else {
            list.items.append(MakeMediaItem(source));
        }
        // Set before setCurrentPlaylist, whose signals may lead a listener to ask for URL(). It
        // holds the source opened last, for a playlist the playlist's own address, and stepping
        // through the items does not change it.
        m_url = source;
        setCurrentPlaylist(list);
        // Sent last, when the new list is in place and its first item is loaded.
        if (isPlaylist)
            Q_EMIT OpenPlaylistSwitch();
        return true;
    }
    QString URL() const override { return m_url; }

    int playState() const override { return m_state; }
    QString status() const override { return m_status; }
    TMediaItem currentMedia() const override { return m_current; }
    int currentItemIndex() const override { return m_index; }
    const TMediaPlaylist *currentPlaylist() const override { return m_hasPlaylist ? &m_playlist : nullptr; }

    void setCurrentPlaylist(const TMediaPlaylist &playlist) override
    {
        // The old item is stopped while the old list and row still stand. Load then takes the
        // first row, or -1 for an empty list, and does not play it.
        EngineStop();
        m_playlist = playlist;
        m_hasPlaylist = true;
        Q_EMIT CurrentPlaylistChange();
        Load(m_playlist.count() > 0 ? 0 : -1);
    }

    // Adding to a player without a playlist starts an empty one. The new item is not loaded:
    // m_index stays -1 until play() or a step picks a row.
    void insertItem(int index, const TMediaItem &media) override
    {
        if (!m_hasPlaylist) {
            m_hasPlaylist = true;
            m_playlist = {};
        }
        // Clamped here as well as in the playlist, because the comparison with m_index needs the
        // row where the item really lands.
        index = qBound(0, index, m_playlist.count());
        // An item put at or before the current row pushes that row down: with row 2 current,
        // inserting at 2 makes it row 3. The engine is not touched, so playing goes on.
        m_playlist.insertItem(index, media);
        if (m_index >= index)
            ++m_index;
        Q_EMIT CurrentPlaylistChange();
    }

    void removeItem(int index) override
    {
        // The row is gone from here on, so count() below is already the new count.
        if (!m_hasPlaylist || !m_playlist.removeItem(index))
            return;
        if (index < m_index) {
            --m_index;
        } else if (index == m_index) {
            // The item in its place (the one before it when it was the last) becomes current.
            EngineStop();
            // With rows 0 to 2 and row 2 current, removing it leaves a count of 2 and min(2, 1) =
            // 1, the row before. Removing current row 1 gives min(1, 1) = 1, the item that moved
            // up.
            Load(m_playlist.count() == 0 ? -1 : qMin(index, m_playlist.count() - 1));
            if (m_index >= 0)
                SetState(Stopped, QStringLiteral("Stopped"));
        }
        Q_EMIT CurrentPlaylistChange();
    }

    // Moves a row and keeps m_index on the item it pointed to, without reloading or stopping it.
    void moveItem(int from, int to) override
    {
        if (!m_hasPlaylist || from < 0 || from >= m_playlist.count())
            return;
        // The tests below must compare with the final place, not with a value past the end.
        to = qBound(0, to, m_playlist.count() - 1);
        m_playlist.moveItem(from, to);
        // Either the current item itself moved, or another one crossed it. With row 3 current, a
        // move from 1 to 4 makes it row 2; with row 2 current, a move from 4 to 1 makes it row 3.
        if (m_index == from)
            m_index = to;
        else if (from < m_index && to >= m_index)
            --m_index;
        else if (from > m_index && to <= m_index && m_index >= 0)
            ++m_index;
        Q_EMIT CurrentPlaylistChange();
    }

    void setCurrentItem(int index) override
    {
        if (!m_hasPlaylist || index < 0 || index >= m_playlist.count())
            return;
        // Read before EngineStop, since the engine's report of the stop can change m_state to
        // Stopped.
        const bool wasPlaying = m_state == Playing;
        EngineStop();
        Load(index);
        if (wasPlaying)
            play();
    }

    void play() override
    {
        // Reached when items were only inserted and none was loaded, or when the engine was not
        // made so far. Load tries the engine again, so an earlier failure to load the module is
        // not final.
        if (m_index < 0 || !m_engine) {
            if (!m_hasPlaylist || m_playlist.count() == 0)
                return;
            Load(qMax(0, m_index));
            if (!m_engine)
                return; // nothing to play, or the engine cannot be loaded (the status says why)
        }
        if (!PlayerPlaysSource(m_current.sourceURL))
            return; // an address the player does not play (the status says so)
        // A reason left from an earlier failure would otherwise be shown as the status at the next
        // stop. Playing is not set here but when the engine reports it.
        m_error.clear();
        m_table->play(m_engine);
    }
    void pause() override
    {
        if (m_engine)
            m_table->pause(m_engine);
    }
    void stop() override
    {
        // The state is set by hand afterwards because the hook drops a Stopped report while the
        // state is Ready, and without an engine there is no report at all.
        EngineStop();
        if (m_index >= 0)
            SetState(Stopped, QStringLiteral("Stopped"));
    }
    void next() override { Step(+1); }
    void previous() override { Step(-1); }
    qint64 position() const override { return m_engine ? m_table->position(m_engine) : 0; }
    qint64 duration() const override { return m_engine ? m_table->duration(m_engine) : 0; }

    // The engine works with a fraction from 0 to 1, the window with 0 to 100. Rounding keeps a
    // product that falls just under a whole number from losing a step.
    int volume() const override { return qRound((m_engine ? m_table->volume(m_engine) : m_volume) * 100.0f); }
    void setVolume(int volume) override
    {
        // Kept even without an engine; EnsureEngine applies it when the engine is made.
        m_volume = qBound(0, volume, 100) / 100.0f;
        if (m_engine)
            m_table->setVolume(m_engine, m_volume);
    }
    bool getMode(const QString &mode) const override
    {
        if (mode.compare(QLatin1String("loop"), Qt::CaseInsensitive) == 0)
            return m_loop;
        if (mode.compare(QLatin1String("shuffle"), Qt::CaseInsensitive) == 0)
            return m_shuffle;
        return false;
    }
    // An unknown mode changes nothing and sends no signal. The new mode counts from the next call
    // of NextIndex; the current item is not disturbed.
    void setMode(const QString &mode, bool on) override
    {
        if (mode.compare(QLatin1String("loop"), Qt::CaseInsensitive) == 0)
            m_loop = on;
        else if (mode.compare(QLatin1String("shuffle"), Qt::CaseInsensitive) == 0)
            m_shuffle = on;
        else
            return;
        Q_EMIT ModeChange();
    }

    QString uiMode() const override { return m_uiMode; }
    void setUiMode(const QString &mode) override
    {
        // Any mode other than "none" is taken as "full", so uiMode() returns one of these two.
        m_uiMode = mode.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0 ? QStringLiteral("none")
                                                                                 : QStringLiteral("full");
        m_strip->setVisible(m_uiMode == QLatin1String("full"));
    }
    bool stretchToFit() const override { return m_stretch; }
    void setStretchToFit(bool stretch) override
    {
        m_stretch = stretch;
        if (m_engine)
            m_table->setKeepAspect(m_engine, !stretch);
    }
    bool fullScreen() const override { return m_video && m_video->isFullScreen(); }
    // Without an engine there is no picture and the call does nothing. FullScreenChange comes from
    // the engine's hook, not from here.
    void setFullScreen(bool on) override
    {
        if (m_engine)
            m_table->setFullScreen(m_engine, on);
    }

    bool playerDocked() const override { return m_docked; }
    // All checks, and the hand-over itself, come before the engine is stopped, so a failure at any
    // step leaves the player docked and playing. Can block for some seconds while the desktop is
    // asked for its default application.
    bool switchToPlayerApplication(QString *error) override
    {
        const QString source = m_current.sourceURL;
        auto fail = [&](const QString &why) {
            if (error)
                *error = why;
            return false;
        };
        if (source.isEmpty())
            return fail(QStringLiteral("Nothing is open in the player."));
        const QUrl url = SourceUrl(source);
        // Only local files are checked beforehand; for a stream the result of the launch is the
        // only test.
        if (url.isLocalFile()) {
            if (!QFileInfo::exists(url.toLocalFile()))
                return fail(QStringLiteral("The file is not there: ") + url.toLocalFile());
            if (DesktopDefaultFor(url.toLocalFile()).isEmpty())
                return fail(QStringLiteral("No desktop media player is set up for this kind of file."));
        }
        if (!Processes::started(Processes::openWithDesktop(source)))
            return fail(QStringLiteral("The desktop could not open the media."));
        EngineStop();
        m_docked = false;
        Q_EMIT SwitchedToPlayerApplication();
        Q_EMIT DockedStateChange();
        return true;
    }
    void switchToControl() override
    {
        // SwitchedToControl goes out on each call, DockedStateChange only when the player was
        // undocked before.
        const bool was = m_docked;
        m_docked = true;
        Q_EMIT SwitchedToControl();
        if (!was)
            Q_EMIT DockedStateChange();
    }

    QWidget *widget() override { return m_widget; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Esc (and the Back key) bring a full-screen picture back into the window.
        if (event->type() == QEvent::KeyPress && m_video && watched == m_video && m_video->isFullScreen()) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Back) {
                setFullScreen(false);
                // The key is used up here, so the video widget does not handle it as well.
                return true;
            }
        }
        if (event->type() == QEvent::MouseButtonPress && (watched == m_widget || (m_video && watched == m_video))) {
            auto *me = static_cast<QMouseEvent *>(event);
            // The position is relative to the watched widget, which is either the whole player or
            // the video. The event is passed on afterwards.
            Q_EMIT Click(me->button(), me->position().toPoint());
        }
        return IMediaPlayer::eventFilter(watched, event);
    }

private:
    void EngineStop()
    {
        if (m_engine)
            m_table->stop(m_engine);
    }

    // Loads the module and makes Qt Multimedia's player, the first time media is opened. FALSE
    // (the reason in m_engineError, and shown where the picture would be) when it cannot.
    bool EnsureEngine()
    {
        // The engine is made at most once and then kept for all later items; a failed attempt
        // leaves m_engine null, so the next call tries again.
        if (m_engine)
            return true;
        m_table = PlatformModules::table<MultimediaModule::Table>(MultimediaModule::kName, &m_engineError);
        if (!m_table) {
            m_notice->setText(QStringLiteral("The media player could not be started.\n\n") + m_engineError);
            m_notice->show();
            return false;
        }
        MultimediaModule::PlayerHooks hooks;
        hooks.playbackState = [this](PlaybackState s) {
            // Load and Advance set the state themselves when they are done, so reports they cause
            // in between must not reach the window.
            if (m_advancing)
                return;
            switch (s) {
            case PlaybackState::Playing:
                SetState(Playing, QStringLiteral("Playing"));
                break;
            case PlaybackState::Paused:
                SetState(Paused, QStringLiteral("Paused"));
                break;
            case PlaybackState::Stopped:
                // A freshly loaded item stays Ready although its engine is stopped. After an error
                // m_error is not empty, so a stop reported later keeps the reason on show instead
                // of plain "Stopped".
                if (m_state != Ready)
                    SetState(Stopped, m_error.isEmpty() ? QStringLiteral("Stopped") : m_error);
                break;
            }
        };
        hooks.mediaStatus = [this](MediaStatus s) {
            switch (s) {
            case MediaStatus::Loading:
                // While the state is Playing, the text "Playing" is kept; the same holds for
                // buffering below, which is then told by its signal alone.
                if (m_state != Playing)
                    SetStatus(QStringLiteral("Connecting..."));
                break;
            case MediaStatus::Buffering:
                m_buffering = true;
                if (m_state != Playing)
                    SetStatus(QStringLiteral("Buffering"));
                Q_EMIT Buffering(true);
                break;
            case MediaStatus::Loaded:
                // Buffering(false) is sent only to close an earlier Buffering(true).
                if (m_buffering) {
                    m_buffering = false;
                    Q_EMIT Buffering(false);
                }
                if (m_state == Ready || m_state == Transitioning)
                    SetStatus(QStringLiteral("Ready"));
                break;
            case MediaStatus::EndOfMedia:
                // The next item is loaded and started from inside this report, so the engine's
                // functions are called while its hook is still running.
                Advance();
                break;
            case MediaStatus::Invalid:
            case MediaStatus::Other:
                break;
            }
        };
        hooks.error = [this](const QString &text) {
            // Stored as well as shown, for the Stopped case of the playback hook.
            m_error = QStringLiteral("Cannot play the media: ") + text;
            SetState(Stopped, m_error);
        };
        hooks.fullScreen = [this](bool on) { Q_EMIT FullScreenChange(on); };
        hooks.metaData = [this](const MultimediaModule::MetaText &meta) { TakeMetaData(meta); };
        hooks.duration = [this](qint64 d) {
            if (d > 0 && m_current.durationMs != d) {
                m_current.durationMs = d;
                SyncItem();
                m_seek->setRange(0, static_cast<int>(d));
                Q_EMIT MediaChange();
            }
        };
        hooks.position = [this](qint64 pos) {
            // While the user holds the handle, the engine's progress must not pull it away.
            if (!m_seek->isSliderDown())
                m_seek->setValue(static_cast<int>(pos));
            m_time->setText(TimeText(pos) + QStringLiteral(" / ") + TimeText(duration()));
            Q_EMIT PositionChange(pos);
        };
        m_engine = m_table->createPlayer(m_picture, hooks);
        m_engineError.clear();
        // An earlier failed attempt may have left its reason on show where the video now goes.
        m_notice->hide();
        m_video = m_table->videoWidget(m_engine);
        m_picture->layout()->addWidget(m_video);
        m_video->installEventFilter(this);
        // Settings made while there was no engine take effect here; stretching is the opposite of
        // keeping the aspect.
        m_table->setVolume(m_engine, m_volume);
        m_table->setKeepAspect(m_engine, !m_stretch);
        return true;
    }

    void BuildControls()
    {
        m_strip = new QWidget(m_widget);
        m_strip->setObjectName(QStringLiteral("WMPlayerControls"));
        auto *row = new QHBoxLayout(m_strip);
        row->setContentsMargins(4, 2, 4, 2);
        auto *playPause = new QToolButton(m_strip);
        playPause->setObjectName(QStringLiteral("WMPlayerPlayPause"));
        playPause->setText(QStringLiteral("\u25B6"));
        playPause->setToolTip(QStringLiteral("Play / Pause"));
        auto *stopButton = new QToolButton(m_strip);
        stopButton->setObjectName(QStringLiteral("WMPlayerStop"));
        stopButton->setText(QStringLiteral("\u25A0"));
        stopButton->setToolTip(QStringLiteral("Stop"));
        m_seek = new QSlider(Qt::Horizontal, m_strip);
        m_seek->setObjectName(QStringLiteral("WMPlayerSeek"));
        m_time = new QLabel(m_strip);
        m_time->setObjectName(QStringLiteral("WMPlayerTime"));
        m_time->setStyleSheet(QStringLiteral("color: white"));
        row->addWidget(playPause);
        row->addWidget(stopButton);
        row->addWidget(m_seek, 1);
        row->addWidget(m_time);
        // Any state other than Playing, such as Ready, Paused or Stopped, leads to play().
        connect(playPause, &QToolButton::clicked, this, [this] {
            if (m_state == Playing)
                pause();
            else
                play();
        });
        connect(stopButton, &QToolButton::clicked, this, [this] { stop(); });
        // The signal comes only while the handle is held, and the position hook sets the slider
        // only when it is not, so the engine's progress does not come back as a seek.
        connect(m_seek, &QSlider::sliderMoved, this, [this](int pos) {
            if (m_engine)
                m_table->setPosition(m_engine, pos);
        });
        // The sign follows the reported state and not the click, so it is also right when playing
        // starts or stops from elsewhere.
        connect(this, &IMediaPlayer::PlayStateChange, playPause, [playPause](int state) {
            playPause->setText(state == Playing ? QStringLiteral("\u2016") : QStringLiteral("\u25B6"));
        });
    }

    void SetStatus(const QString &status)
    {
        if (status == m_status)
            return;
        m_status = status;
        Q_EMIT StatusChange();
    }
    // Both members are set before PlayStateChange goes out, so its listeners read a state and a
    // text that belong together. The same state with a new text, such as a reason for failing,
    // sends StatusChange alone.
    void SetState(int state, const QString &status)
    {
        const bool changed = state != m_state;
        m_state = state;
        SetStatus(status);
        if (changed)
            Q_EMIT PlayStateChange(state);
    }

    // Makes item `index` current (-1: none), ready to play.
    void Load(int index)
    {
        m_index = index;
        // A copy: what is learnt of the media later goes back to the row through SyncItem.
        m_current = index >= 0 ? m_playlist.item(index) : TMediaItem();
        m_error.clear();
        // An item without a source (an idle player cleared with an empty address) plays nothing
        // and needs no engine; nor does one at an address the player does not play (the engine
        // would take data:, fd:// or v4l2:// addresses a page or a playlist wrote).
        const bool wanted = index >= 0 && !m_current.sourceURL.isEmpty();
        // Decided before EnsureEngine, so a refused address does not even load the module.
        const bool refused = wanted && !PlayerPlaysSource(m_current.sourceURL);
        const bool engine = wanted && !refused ? EnsureEngine() : m_engine != nullptr;
        if (engine) {
            m_advancing = true;
            // For no item, an empty source or a refused address, an engine that already exists is
            // given an empty or unplayed source in place of the old media, which play() must not
            // start again.
            m_table->setSource(m_engine, index >= 0 && !refused ? SourceUrl(m_current.sourceURL) : QUrl());
            m_advancing = false;
        }
        m_seek->setValue(0);
        if (refused) {
            m_error = QStringLiteral("Cannot play the media: the player plays files and http, https, rtsp and mms "
                                     "streams, not this address.");
            SetState(Stopped, m_error);
        } else if (wanted && !engine) {
            m_error = QStringLiteral("Cannot play the media: ") + m_engineError;
            SetState(Stopped, m_error);
        } else if (index >= 0) {
            SetState(Ready, QStringLiteral("Ready"));
        } else {
            SetState(Undefined, QString());
        }
        Q_EMIT CurrentItemChange();
        Q_EMIT MediaChange();
    }

    // Gives the row to go to, or -1 when there is none. Stepping from row 2 of 3 gives 3, which
    // loop mode wraps to (3 + 3) % 3 = 0; stepping back from row 0 gives (-1 + 3) % 3 = 2.
    int NextIndex(int step) const
    {
        const int n = m_playlist.count();
        if (n == 0)
            return -1;
        // Shuffle ignores the direction and draws until the row differs from the current one, so
        // it needs at least two rows to end. With two or more it never gives -1, and playing goes
        // on without loop mode.
        if (m_shuffle && n > 1) {
            int pick = m_index;
            while (pick == m_index)
                pick = static_cast<int>(QRandomGenerator::global()->bounded(n));
            return pick;
        }
        const int next = m_index + step;
        if (next >= 0 && next < n)
            return next;
        return m_loop ? (next + n) % n : -1;
    }

    // At either end without loop mode nothing happens and the current item plays on. Otherwise the
    // new item plays only if the old one was playing.
    void Step(int step)
    {
        const int next = NextIndex(step);
        if (next < 0)
            return;
        const bool wasPlaying = m_state == Playing;
        EngineStop();
        Load(next);
        if (wasPlaying)
            play();
    }

    // The end of an item: the next one plays; after the last one the player stops (or starts
    // over in loop mode).
    void Advance()
    {
        const int next = NextIndex(+1);
        if (next < 0) {
            // Hides the engine's own reports while it is stopped and wound back to the start; the
            // window then gets one Stopped, set below.
            m_advancing = true;
            EngineStop();
            if (m_engine)
                m_table->setPosition(m_engine, 0);
            m_advancing = false;
            SetState(Stopped, QStringLiteral("Stopped"));
            return;
        }
        SetState(Transitioning, QStringLiteral("Transitioning"));
        Load(next);
        play();
    }

    // Empty fields leave the known value alone, so a stream without tags does not erase what the
    // playlist gave. The signals go out only when one of the four texts has changed.
    void TakeMetaData(const MultimediaModule::MetaText &meta)
    {
        const QString &title = meta.title;
        const QString &artist = meta.artist;
        const QString &album = meta.album;
        const QString &genre = meta.genre;
        TMediaItem before = m_current;
        if (!title.isEmpty())
            m_current.name = title;
        if (!artist.isEmpty())
            m_current.artist = artist;
        if (!album.isEmpty())
            m_current.album = album;
        if (!genre.isEmpty())
            m_current.genre = genre;
        if (before.name == m_current.name && before.artist == m_current.artist && before.album == m_current.album &&
            before.genre == m_current.genre)
            return;
        SyncItem();
        Q_EMIT NewStream();
        Q_EMIT MediaChange();
    }

    // What was learnt of the current media goes into its playlist item.
    void SyncItem()
    {
        // The source is compared too, so that details of one media are not written over a row that
        // holds another.
        if (m_hasPlaylist && m_index >= 0 && m_index < m_playlist.count() &&
            m_playlist.items[m_index].sourceURL == m_current.sourceURL)
            m_playlist.items[m_index] = m_current;
    }

    // Used only behind a check of m_engine: an engine exists only if its table was loaded.
    const MultimediaModule::Table *m_table = nullptr;
    MultimediaModule::Player *m_engine = nullptr;
    QString m_engineError;
    float m_volume = 0.5f;
    bool m_stretch = true;
    QWidget *m_widget = nullptr;
    QWidget *m_picture = nullptr;
    QLabel *m_notice = nullptr;
    QPointer<QWidget> m_video; // the engine's video widget, owned by m_picture
    QWidget *m_strip = nullptr;
    QSlider *m_seek = nullptr;
    QLabel *m_time = nullptr;
    TMediaPlaylist m_playlist;
    // Tells a player where nothing was opened, for which currentPlaylist() is null, from one with
    // an empty list.
    bool m_hasPlaylist = false;
    int m_index = -1;
    TMediaItem m_current;
    QString m_url;
    int m_state = Undefined;
    QString m_status;
    QString m_error;
    bool m_loop = false;
    bool m_shuffle = false;
    bool m_buffering = false;
    // True while Load or Advance works on the engine; only the playback state hook looks at it.
    bool m_advancing = false;
    bool m_docked = true;
    QString m_uiMode = QStringLiteral("full");
};

} // namespace

// The caller owns the player object, while its widget belongs to `parent`. No multimedia module is
// loaded by this call.
std::unique_ptr<IMediaPlayer> MakeMediaPlayer(QWidget *parent)
{
    return std::make_unique<TQtMediaPlayer>(parent);
}
