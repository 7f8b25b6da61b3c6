#pragma once

#include "platform/mediaitem.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// The media player control of the main window: it opens a file, URL or playlist, plays the items
// of its current playlist, shows video in its own widget and reports what it does through
// signals. One implementation on Qt Multimedia (MakeMediaPlayer), a fake in the tests.
class IMediaPlayer : public QObject
{
    Q_OBJECT
public:
    // Play states as the window reads them.
    enum PlayState {
        Undefined = 0,
        Stopped = 1,
        Paused = 2,
        Playing = 3,
        BufferingMedia = 6,
        Transitioning = 9,
        Ready = 10
    };

    using QObject::QObject;

    // Opens a media file, URL or playlist file: a playlist file becomes the current playlist
    // (FALSE with `error` when it cannot be read; the current playlist stays as it was), and the
    // entries its reader left out go to `leftOut`, each with its reason; any other source becomes
    // a playlist of that one item. Nothing plays until play().
    virtual bool setURL(const QString &fileOrUrl, QString *error = nullptr, QStringList *leftOut = nullptr) = 0;
    virtual QString URL() const = 0;

    virtual int playState() const = 0;
    // A short text: "Ready", "Connecting...", "Buffering", "Playing", "Paused", "Stopped", or the
    // reason media cannot play.
    virtual QString status() const = 0;

    // The item being played (empty when there is none) and where it stands in the current
    // playlist (-1 when it is not in it).
    virtual TMediaItem currentMedia() const = 0;
    virtual int currentItemIndex() const = 0;
    // The current playlist; null before anything was opened.
    virtual const TMediaPlaylist *currentPlaylist() const = 0;
    virtual void setCurrentPlaylist(const TMediaPlaylist &playlist) = 0;
    // The edits of the current playlist; the current item keeps playing where it moves to. A
    // removed current item gives way to the item now in its place (the one before it when it
    // was the last), stopped.
    virtual void insertItem(int index, const TMediaItem &media) = 0;
    virtual void removeItem(int index) = 0;
    virtual void moveItem(int from, int to) = 0;

    // Transport.
    virtual void setCurrentItem(int index) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void next() = 0;
    virtual void previous() = 0;
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;

    // Settings: volume 0..100, the "loop" and "shuffle" modes.
    virtual int volume() const = 0;
    virtual void setVolume(int volume) = 0;
    virtual bool getMode(const QString &mode) const = 0;
    virtual void setMode(const QString &mode, bool on) = 0;

    // The look: the player's own controls ("full") or the picture only ("none"), the picture
    // stretched to the player's size, full screen.
    virtual QString uiMode() const = 0;
    virtual void setUiMode(const QString &mode) = 0;
    virtual bool stretchToFit() const = 0;
    virtual void setStretchToFit(bool stretch) = 0;
    virtual bool fullScreen() const = 0;
    virtual void setFullScreen(bool on) = 0;

    // Docking: the player plays in the window; handing it to the desktop's own player stops it
    // here. FALSE (and still docked, still playing) when no desktop player takes the media.
    virtual bool playerDocked() const = 0;
    virtual bool switchToPlayerApplication(QString *error = nullptr) = 0;
    virtual void switchToControl() = 0;

    // The widget that shows the video and, in "full" mode, the player's own controls.
    virtual QWidget *widget() = 0;

Q_SIGNALS:
    void PlayStateChange(int newState);
    void StatusChange();
    void MediaChange(); // what is known of the current media changed
    void CurrentItemChange();
    void CurrentPlaylistChange();
    void OpenPlaylistSwitch();
    void Buffering(bool start);
    void ModeChange();
    void NewStream();
    void DockedStateChange();
    void SwitchedToControl();
    void SwitchedToPlayerApplication();
    void Click(Qt::MouseButton button, QPoint pos);
    void PositionChange(qint64 position);
    void FullScreenChange(bool on);
};

// The player on Qt Multimedia, its widget a child of `parent`.
std::unique_ptr<IMediaPlayer> MakeMediaPlayer(QWidget *parent);
