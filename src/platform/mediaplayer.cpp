#include "mediaplayer.h"

#include "platform/mediaplaylistfiles.h"
#include "platform/processes.h"

#include <QAudioOutput>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QProcess>
#include <QRandomGenerator>
#include <QSlider>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace {

QUrl SourceUrl(const QString &fileOrUrl)
{
    return QUrl::fromUserInput(fileOrUrl, QDir::currentPath(), QUrl::AssumeLocalFile);
}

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
    QProcess query;
    query.start(tool, { QStringLiteral("query"), QStringLiteral("default"), mime });
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

class TQtMediaPlayer final : public IMediaPlayer
{
public:
    explicit TQtMediaPlayer(QWidget *parent)
    {
        m_widget = new QWidget(parent);
        m_widget->setObjectName(QStringLiteral("WMPlayer1"));
        m_widget->setAutoFillBackground(true);
        QPalette p = m_widget->palette();
        p.setColor(QPalette::Window, Qt::black);
        m_widget->setPalette(p);
        auto *layout = new QVBoxLayout(m_widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_video = new QVideoWidget(m_widget);
        m_video->setObjectName(QStringLiteral("WMPlayerVideo"));
        m_video->setAspectRatioMode(Qt::IgnoreAspectRatio);
        layout->addWidget(m_video, 1);
        BuildControls();
        layout->addWidget(m_strip);
        m_widget->installEventFilter(this);
        m_video->installEventFilter(this);

        m_player.setAudioOutput(&m_audio);
        m_player.setVideoOutput(m_video);
        m_audio.setVolume(0.5f);

        connect(&m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState s) {
            if (m_advancing)
                return;
            switch (s) {
            case QMediaPlayer::PlayingState:
                SetState(Playing, QStringLiteral("Playing"));
                break;
            case QMediaPlayer::PausedState:
                SetState(Paused, QStringLiteral("Paused"));
                break;
            case QMediaPlayer::StoppedState:
                if (m_state != Ready)
                    SetState(Stopped, m_error.isEmpty() ? QStringLiteral("Stopped") : m_error);
                break;
            }
        });
        connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
            switch (s) {
            case QMediaPlayer::LoadingMedia:
                if (m_state != Playing)
                    SetStatus(QStringLiteral("Connecting..."));
                break;
            case QMediaPlayer::BufferingMedia:
            case QMediaPlayer::StalledMedia:
                m_buffering = true;
                if (m_state != Playing)
                    SetStatus(QStringLiteral("Buffering"));
                Q_EMIT Buffering(true);
                break;
            case QMediaPlayer::LoadedMedia:
            case QMediaPlayer::BufferedMedia:
                if (m_buffering) {
                    m_buffering = false;
                    Q_EMIT Buffering(false);
                }
                if (m_state == Ready || m_state == Transitioning)
                    SetStatus(QStringLiteral("Ready"));
                break;
            case QMediaPlayer::EndOfMedia:
                Advance();
                break;
            case QMediaPlayer::InvalidMedia:
                break;
            default:
                break;
            }
        });
        connect(&m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &text) {
            m_error = QStringLiteral("Cannot play the media: ") + text;
            SetState(Stopped, m_error);
        });
        connect(m_video, &QVideoWidget::fullScreenChanged, this, [this](bool on) { Q_EMIT FullScreenChange(on); });
        connect(&m_player, &QMediaPlayer::metaDataChanged, this, [this] { TakeMetaData(); });
        connect(&m_player, &QMediaPlayer::durationChanged, this, [this](qint64 d) {
            if (d > 0 && m_current.durationMs != d) {
                m_current.durationMs = d;
                SyncItem();
                m_seek->setRange(0, static_cast<int>(d));
                Q_EMIT MediaChange();
            }
        });
        connect(&m_player, &QMediaPlayer::positionChanged, this, [this](qint64 pos) {
            if (!m_seek->isSliderDown())
                m_seek->setValue(static_cast<int>(pos));
            m_time->setText(TimeText(pos) + QStringLiteral(" / ") + TimeText(m_player.duration()));
            Q_EMIT PositionChange(pos);
        });
    }

    bool setURL(const QString &fileOrUrl, QString *error) override
    {
        const QString source = fileOrUrl.trimmed();
        TMediaPlaylist list;
        if (PlaylistFiles::IsPlaylistFile(source)) {
            const PlaylistFiles::ReadResult read =
                PlaylistFiles::Read(SourceUrl(source).isLocalFile() ? SourceUrl(source).toLocalFile() : source);
            if (!read.ok) {
                if (error)
                    *error = read.error;
                return false;
            }
            list = read.playlist;
        } else {
            list.items.append(MakeMediaItem(source));
        }
        m_url = source;
        setCurrentPlaylist(list);
        if (PlaylistFiles::IsPlaylistFile(source))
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
        m_player.stop();
        m_playlist = playlist;
        m_hasPlaylist = true;
        Q_EMIT CurrentPlaylistChange();
        Load(m_playlist.count() > 0 ? 0 : -1);
    }

    void insertItem(int index, const TMediaItem &media) override
    {
        if (!m_hasPlaylist) {
            m_hasPlaylist = true;
            m_playlist = {};
        }
        index = qBound(0, index, m_playlist.count());
        m_playlist.insertItem(index, media);
        if (m_index >= index)
            ++m_index;
        Q_EMIT CurrentPlaylistChange();
    }

    void removeItem(int index) override
    {
        if (!m_hasPlaylist || !m_playlist.removeItem(index))
            return;
        if (index < m_index) {
            --m_index;
        } else if (index == m_index) {
            // The item in its place (the one before it when it was the last) becomes current.
            m_player.stop();
            Load(m_playlist.count() == 0 ? -1 : qMin(index, m_playlist.count() - 1));
            if (m_index >= 0)
                SetState(Stopped, QStringLiteral("Stopped"));
        }
        Q_EMIT CurrentPlaylistChange();
    }

    void moveItem(int from, int to) override
    {
        if (!m_hasPlaylist || from < 0 || from >= m_playlist.count())
            return;
        to = qBound(0, to, m_playlist.count() - 1);
        m_playlist.moveItem(from, to);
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
        const bool wasPlaying = m_state == Playing;
        m_player.stop();
        Load(index);
        if (wasPlaying)
            play();
    }

    void play() override
    {
        if (m_index < 0) {
            if (!m_hasPlaylist || m_playlist.count() == 0)
                return;
            Load(0);
        }
        m_error.clear();
        m_player.play();
    }
    void pause() override { m_player.pause(); }
    void stop() override
    {
        m_player.stop();
        if (m_index >= 0)
            SetState(Stopped, QStringLiteral("Stopped"));
    }
    void next() override { Step(+1); }
    void previous() override { Step(-1); }
    qint64 position() const override { return m_player.position(); }
    qint64 duration() const override { return m_player.duration(); }

    int volume() const override { return qRound(m_audio.volume() * 100.0f); }
    void setVolume(int volume) override { m_audio.setVolume(qBound(0, volume, 100) / 100.0f); }
    bool getMode(const QString &mode) const override
    {
        if (mode.compare(QLatin1String("loop"), Qt::CaseInsensitive) == 0)
            return m_loop;
        if (mode.compare(QLatin1String("shuffle"), Qt::CaseInsensitive) == 0)
            return m_shuffle;
        return false;
    }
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
        m_uiMode = mode.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0 ? QStringLiteral("none")
                                                                                 : QStringLiteral("full");
        m_strip->setVisible(m_uiMode == QLatin1String("full"));
    }
    bool stretchToFit() const override { return m_video->aspectRatioMode() == Qt::IgnoreAspectRatio; }
    void setStretchToFit(bool stretch) override
    {
        m_video->setAspectRatioMode(stretch ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
    }
    bool fullScreen() const override { return m_video->isFullScreen(); }
    void setFullScreen(bool on) override { m_video->setFullScreen(on); }

    bool playerDocked() const override { return m_docked; }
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
        if (url.isLocalFile()) {
            if (!QFileInfo::exists(url.toLocalFile()))
                return fail(QStringLiteral("The file is not there: ") + url.toLocalFile());
            if (DesktopDefaultFor(url.toLocalFile()).isEmpty())
                return fail(QStringLiteral("No desktop media player is set up for this kind of file."));
        }
        if (!Processes::started(Processes::openWithDesktop(source)))
            return fail(QStringLiteral("The desktop could not open the media."));
        m_player.stop();
        m_docked = false;
        Q_EMIT SwitchedToPlayerApplication();
        Q_EMIT DockedStateChange();
        return true;
    }
    void switchToControl() override
    {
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
        if (event->type() == QEvent::KeyPress && watched == m_video && m_video->isFullScreen()) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Back) {
                m_video->setFullScreen(false);
                return true;
            }
        }
        if (event->type() == QEvent::MouseButtonPress && (watched == m_widget || watched == m_video)) {
            auto *me = static_cast<QMouseEvent *>(event);
            Q_EMIT Click(me->button(), me->position().toPoint());
        }
        return IMediaPlayer::eventFilter(watched, event);
    }

private:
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
        connect(playPause, &QToolButton::clicked, this, [this] {
            if (m_state == Playing)
                pause();
            else
                play();
        });
        connect(stopButton, &QToolButton::clicked, this, [this] { stop(); });
        connect(m_seek, &QSlider::sliderMoved, this, [this](int pos) { m_player.setPosition(pos); });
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
        m_current = index >= 0 ? m_playlist.item(index) : TMediaItem();
        m_error.clear();
        m_advancing = true;
        m_player.setSource(index >= 0 ? SourceUrl(m_current.sourceURL) : QUrl());
        m_advancing = false;
        m_seek->setValue(0);
        if (index >= 0)
            SetState(Ready, QStringLiteral("Ready"));
        else
            SetState(Undefined, QString());
        Q_EMIT CurrentItemChange();
        Q_EMIT MediaChange();
    }

    int NextIndex(int step) const
    {
        const int n = m_playlist.count();
        if (n == 0)
            return -1;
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

    void Step(int step)
    {
        const int next = NextIndex(step);
        if (next < 0)
            return;
        const bool wasPlaying = m_state == Playing;
        m_player.stop();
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
            m_advancing = true;
            m_player.stop();
            m_player.setPosition(0);
            m_advancing = false;
            SetState(Stopped, QStringLiteral("Stopped"));
            return;
        }
        SetState(Transitioning, QStringLiteral("Transitioning"));
        Load(next);
        play();
    }

    void TakeMetaData()
    {
        const QMediaMetaData meta = m_player.metaData();
        auto text = [&](QMediaMetaData::Key key) { return meta.stringValue(key).trimmed(); };
        const QString title = text(QMediaMetaData::Title);
        QString artist = text(QMediaMetaData::ContributingArtist);
        if (artist.isEmpty())
            artist = text(QMediaMetaData::AlbumArtist);
        if (artist.isEmpty())
            artist = text(QMediaMetaData::Author);
        const QString album = text(QMediaMetaData::AlbumTitle);
        const QString genre = text(QMediaMetaData::Genre);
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
        if (m_hasPlaylist && m_index >= 0 && m_index < m_playlist.count() &&
            m_playlist.items[m_index].sourceURL == m_current.sourceURL)
            m_playlist.items[m_index] = m_current;
    }

    QMediaPlayer m_player;
    QAudioOutput m_audio;
    QWidget *m_widget = nullptr;
    QVideoWidget *m_video = nullptr;
    QWidget *m_strip = nullptr;
    QSlider *m_seek = nullptr;
    QLabel *m_time = nullptr;
    TMediaPlaylist m_playlist;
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
    bool m_advancing = false;
    bool m_docked = true;
    QString m_uiMode = QStringLiteral("full");
};

} // namespace

std::unique_ptr<IMediaPlayer> MakeMediaPlayer(QWidget *parent)
{
    return std::make_unique<TQtMediaPlayer>(parent);
}
