// The module "multimedia": Qt Multimedia's player, sound effects and cameras behind the table of
// multimediatable.h. Loaded the first time media is opened, a sound played or a camera asked for.
#include "platform/loadablemodule.h"
#include "platform/multimedia/multimediatable.h"

#include <QAudioOutput>
#include <QCamera>
#include <QCameraDevice>
#include <QEventLoop>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QVideoWidget>

#include <memory>

namespace MultimediaModule {

// Holds its own copy of the hooks, which the signal handlers look up at each call; emptying them
// therefore silences the player at once.
struct Player
{
    QMediaPlayer player;
    QAudioOutput audio;
    // Becomes null when the parent widget deletes the video widget before the player goes, so it
    // is tested before use.
    QPointer<QVideoWidget> video; // owned by the host's widget
    PlayerHooks hooks;
};

namespace {

// A stall counts as buffering and a full buffer as loaded. What has no counterpart, such as no
// media at all, becomes Other.
MediaStatus StatusOf(QMediaPlayer::MediaStatus s)
{
    switch (s) {
    case QMediaPlayer::LoadingMedia:
        return MediaStatus::Loading;
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::StalledMedia:
        return MediaStatus::Buffering;
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        return MediaStatus::Loaded;
    case QMediaPlayer::EndOfMedia:
        return MediaStatus::EndOfMedia;
    case QMediaPlayer::InvalidMedia:
        return MediaStatus::Invalid;
    default:
        return MediaStatus::Other;
    }
}

PlaybackState StateOf(QMediaPlayer::PlaybackState s)
{
    switch (s) {
    case QMediaPlayer::PlayingState:
        return PlaybackState::Playing;
    case QMediaPlayer::PausedState:
        return PlaybackState::Paused;
    default:
        return PlaybackState::Stopped;
    }
}

MetaText MetaOf(const QMediaMetaData &meta)
{
    // Trimming matters for the artist fallback below: a contributing artist of " " counts as
    // empty, so an album artist "Band" is used instead.
    auto text = [&](QMediaMetaData::Key key) { return meta.stringValue(key).trimmed(); };
    MetaText m;
    m.title = text(QMediaMetaData::Title);
    m.artist = text(QMediaMetaData::ContributingArtist);
    if (m.artist.isEmpty())
        m.artist = text(QMediaMetaData::AlbumArtist);
    if (m.artist.isEmpty())
        m.artist = text(QMediaMetaData::Author);
    m.album = text(QMediaMetaData::AlbumTitle);
    m.genre = text(QMediaMetaData::Genre);
    return m;
}

// Makes the player and wires its signals to the hooks. A hook may be left empty, so each handler
// tests its own before calling it. The caller ends the player with DestroyPlayer.
Player *CreatePlayer(QWidget *videoParent, const PlayerHooks &hooks)
{
    auto *p = new Player;
    p->hooks = hooks;
    auto *video = new QVideoWidget(videoParent);
    video->setObjectName(QStringLiteral("WMPlayerVideo"));
    // The same state that setKeepAspect(false) gives, so the picture fills the widget until the
    // host asks otherwise.
    video->setAspectRatioMode(Qt::IgnoreAspectRatio);
    p->video = video;
    p->player.setAudioOutput(&p->audio);
    p->player.setVideoOutput(video);
    p->audio.setVolume(0.5f);
    QMediaPlayer *player = &p->player;
    QObject::connect(player, &QMediaPlayer::playbackStateChanged, player, [p](QMediaPlayer::PlaybackState s) {
        if (p->hooks.playbackState)
            p->hooks.playbackState(StateOf(s));
    });
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [p](QMediaPlayer::MediaStatus s) {
        if (p->hooks.mediaStatus)
            p->hooks.mediaStatus(StatusOf(s));
    });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, [p](QMediaPlayer::Error, const QString &text) {
        if (p->hooks.error)
            p->hooks.error(text);
    });
    // The sender is the widget but the context is the player, so the connection ends with
    // whichever goes first and the handler can't run with a deleted p.
    QObject::connect(video, &QVideoWidget::fullScreenChanged, player, [p](bool on) {
        if (p->hooks.fullScreen)
            p->hooks.fullScreen(on);
    });
    QObject::connect(player, &QMediaPlayer::metaDataChanged, player, [p] {
        if (p->hooks.metaData)
            p->hooks.metaData(MetaOf(p->player.metaData()));
    });
    QObject::connect(player, &QMediaPlayer::durationChanged, player, [p](qint64 d) {
        if (p->hooks.duration)
            p->hooks.duration(d);
    });
    QObject::connect(player, &QMediaPlayer::positionChanged, player, [p](qint64 pos) {
        if (p->hooks.position)
            p->hooks.position(pos);
    });
    return p;
}

// Accepts null. The video widget isn't deleted here, since it belongs to its parent; it may
// outlive the player or be gone already.
void DestroyPlayer(Player *p)
{
    if (!p)
        return;
    // The host is going: what the player reports while it stops reaches no one.
    p->hooks = {};
    QObject::disconnect(&p->player, nullptr, nullptr, nullptr);
    // The widget can live on after p is deleted, so its signal is cut as well.
    if (p->video)
        QObject::disconnect(p->video.data(), &QVideoWidget::fullScreenChanged, nullptr, nullptr);
    delete p;
}

void PlaySound(QObject *owner, const QString &file, const std::function<void()> &started,
               const std::function<void(bool played)> &finished)
{
    // One effect per sound, so that a sound asked for again while the last one plays is heard
    // from its start; each effect goes when its sound is over.
    auto *effect = new QSoundEffect(owner);
    // Shared between the handlers below, which run after this function has returned; plain locals
    // would be gone by then.
    auto began = std::make_shared<bool>(false);
    auto over = std::make_shared<bool>(false);
    // Reports the end once, even if an error and a stop both arrive. The flag passed on tells
    // whether playing ever began: an error before the start gives false, a normal end gives true.
    const auto done = [effect, finished, began, over] {
        if (*over)
            return;
        *over = true;
        if (finished)
            finished(*began);
        // This runs inside one of the effect's own signals, and possibly before the play call
        // below, so the effect must not be deleted on the spot.
        effect->deleteLater();
    };
    QObject::connect(effect, &QSoundEffect::statusChanged, owner, [effect, done] {
        if (effect->status() == QSoundEffect::Error)
            done();
    });
    QObject::connect(effect, &QSoundEffect::playingChanged, owner, [effect, started, began, done] {
        if (effect->isPlaying()) {
            *began = true;
            if (started)
                started();
        } else if (*began) {
            // Not playing means the end only after a start was seen; before that the change is
            // ignored.
            done();
        }
    });
    // Set after the handlers are connected, so that a status change reported straight away isn't
    // missed.
    effect->setSource(QUrl::fromLocalFile(file));
    effect->play();
}

QList<Camera> Cameras()
{
    QList<Camera> cameras;
    for (const QCameraDevice &device : QMediaDevices::videoInputs())
        cameras << Camera { device.id(), device.description() };
    return cameras;
}

// Blocks the caller in a local event loop until a picture, an error or the time limit ends the
// wait. Other events are still handled meanwhile, so the caller's code may be entered again.
// Returns a null image on failure, with the reason in error if that isn't null.
QImage Capture(const QByteArray &id, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QImage();
    };
    QCameraDevice device;
    // The id comes from an earlier listing, so it is looked up among the cameras present now. With
    // no match, device stays null.
    for (const QCameraDevice &d : QMediaDevices::videoInputs())
        if (d.id() == id)
            device = d;
    if (device.isNull())
        return fail(QStringLiteral("The camera is no longer connected."));

    QCamera camera(device);
    QImageCapture capture;
    QMediaCaptureSession session;
    session.setCamera(&camera);
    session.setImageCapture(&capture);
    QImage picture;
    QString failure;
    // Readiness can change more than once during the wait; this keeps it to a single capture
    // request.
    bool asked = false;
    QEventLoop wait;
    auto ask = [&] {
        if (!asked && capture.isReadyForCapture()) {
            asked = true;
            capture.capture();
        }
    };
    QObject::connect(&capture, &QImageCapture::imageCaptured, &wait, [&](int, const QImage &image) {
        picture = image;
        wait.quit();
    });
    QObject::connect(&capture, &QImageCapture::errorOccurred, &wait,
                     [&](int, QImageCapture::Error, const QString &text) {
                         failure = text;
                         wait.quit();
                     });
    QObject::connect(&camera, &QCamera::errorOccurred, &wait, [&](QCamera::Error, const QString &text) {
        failure = text;
        wait.quit();
    });
    QObject::connect(&capture, &QImageCapture::readyForCaptureChanged, &wait, [&](bool) { ask(); });
    // A camera that never gets ready or never delivers is given up on.
    QTimer::singleShot(15000, &wait, [&] {
        failure = QStringLiteral("The camera gave no picture in time.");
        wait.quit();
    });
    camera.start();
    // The camera may be ready already, in which case no change signal would follow to trigger the
    // request.
    ask();
    wait.exec();
    camera.stop();
    // The picture decides, not the failure text: an error reported after a picture has arrived
    // doesn't discard it.
    if (picture.isNull())
        return fail(failure.isEmpty() ? QStringLiteral("The camera gave no picture.") : failure);
    return picture;
}

// Entries are matched to the fields of Table by position alone. Several share a signature, such as
// play, pause and stop, so swapping two of them would compile and call the wrong one. Except for
// destroyPlayer, the player entries expect a non-null Player.
const Table table {
    sizeof(Table),
    &CreatePlayer,
    &DestroyPlayer,
    [](Player *p) -> QWidget * { return p->video.data(); },
    [](Player *p, const QUrl &source) { p->player.setSource(source); },
    [](Player *p) { p->player.play(); },
    [](Player *p) { p->player.pause(); },
    [](Player *p) { p->player.stop(); },
    [](Player *p, qint64 ms) { p->player.setPosition(ms); },
    [](Player *p) { return p->player.position(); },
    [](Player *p) { return p->player.duration(); },
    [](Player *p) { return p->audio.volume(); },
    [](Player *p, float volume) { p->audio.setVolume(volume); },
    [](Player *p, bool keep) {
        if (p->video)
            p->video->setAspectRatioMode(keep ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
    },
    [](Player *p, bool on) {
        if (p->video)
            p->video->setFullScreen(on);
    },
    &PlaySound,
    &Cameras,
    &Capture,
};

} // namespace

} // namespace MultimediaModule

CORVALON_MODULE_TABLE(MultimediaModule::table)
