#pragma once
// The table of the module "multimedia" (corvalon-multimedia.so): the code that calls Qt
// Multimedia for the media player, the program's short sounds and the cameras. The host keeps
// the player's logic, its widgets and its signals; the module makes the library's objects and
// reports what they do through the hooks it is given.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <functional>

class QObject;
class QWidget;

namespace MultimediaModule {

constexpr const char *kName = "multimedia";

// What the engine's player does, as the host reads it (the values of Qt's play states and media
// statuses, named here so that the host needs none of Qt Multimedia's headers).
enum class PlaybackState { Stopped, Playing, Paused };
enum class MediaStatus { Other, Loading, Buffering, Loaded, EndOfMedia, Invalid };

// What is known of the media from its tags; empty where the media says nothing.
struct MetaText
{
    QString title;
    QString artist; // the contributing artist, else the album artist, else the author
    QString album;
    QString genre;
};

// Called on the main thread while the engine lives, as the player's signals come.
struct PlayerHooks
{
    std::function<void(PlaybackState)> playbackState;
    std::function<void(MediaStatus)> mediaStatus;
    std::function<void(const QString &text)> error;
    std::function<void(bool on)> fullScreen;
    std::function<void(const MetaText &)> metaData;
    std::function<void(qint64 ms)> duration;
    std::function<void(qint64 ms)> position;
};

struct Player; // the module's player: a media player, its audio output and its video widget

struct Camera
{
    QByteArray id;
    QString description;
};

struct Table
{
    std::size_t size;

    // --- The media player. The video widget is made a child of `videoParent` (which owns it);
    // the player and its audio output go with destroyPlayer, which calls no hook.
    Player *(*createPlayer)(QWidget *videoParent, const PlayerHooks &hooks);
    void (*destroyPlayer)(Player *);
    QWidget *(*videoWidget)(Player *);
    void (*setSource)(Player *, const QUrl &source);
    void (*play)(Player *);
    void (*pause)(Player *);
    void (*stop)(Player *);
    void (*setPosition)(Player *, qint64 ms);
    qint64 (*position)(Player *);
    qint64 (*duration)(Player *);
    float (*volume)(Player *); // 0..1
    void (*setVolume)(Player *, float volume);
    void (*setKeepAspect)(Player *, bool keep); // FALSE: the picture fills the widget
    void (*setFullScreen)(Player *, bool on);

    // --- Short sounds: `file` played once; `started` when it is heard, `finished` when it is
    // over or could not be played (FALSE). Both are called on `owner`'s thread while it lives.
    void (*playSound)(QObject *owner, const QString &file, const std::function<void()> &started,
                      const std::function<void(bool played)> &finished);

    // --- Cameras: those the system offers, and one picture from one of them (a null picture
    // with *error set when none came).
    QList<Camera> (*cameras)();
    QImage (*capture)(const QByteArray &id, QString *error);
};

} // namespace MultimediaModule
