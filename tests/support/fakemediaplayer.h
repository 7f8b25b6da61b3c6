/*
 * Keeps the playlist, current index, play state and settings in plain fields, so a test needs no
 * real playback. setURL() builds a list from a single file or a playlist file and hands it to
 * setCurrentPlaylist(), which selects the first item and goes to Ready. select() and setState()
 * store the new value before they emit, so a directly connected slot reads the new one. Shifts of
 * the index that leave the same item current, as after an insert or a move, emit nothing.
 */
#pragma once

// A media player that plays nothing: it keeps the playlist, the current item and the play
// state the window asks for and reports them through the player's signals at once, so that the
// window's rules can be tested with media of any name, artist or status.
#include "platform/mediaitem.h"
#include "platform/mediaplayer.h"
#include "platform/mediaplaylistfiles.h"

#include <QWidget>

class FakeMediaPlayer final : public IMediaPlayer
{
public:
    explicit FakeMediaPlayer(QWidget *parent)
        : m_widget(new QWidget(parent))
    { }

    // The media the next setURL() of a single file opens (its name, artist...); empty: made
    // from the file name.
    TMediaItem nextMedia;
    QString fakeStatus; // overrides the status text while set

    bool setURL(const QString &fileOrUrl, QString *error, QStringList *leftOut) override
    {
        // Cleared up front, so entries from an earlier call don't survive a single file or a
        // failed read.
        if (leftOut)
            leftOut->clear();
        TMediaPlaylist list;
        if (PlaylistFiles::IsPlaylist(fileOrUrl)) {
            const PlaylistFiles::ReadResult r = PlaylistFiles::Read(fileOrUrl);
            // A failed read returns before a member changes: the earlier URL, playlist and state
            // stay in force.
            if (!r.ok) {
                if (error)
                    *error = r.error;
                return false;
            }
            list = r.playlist;
            if (leftOut)
                *leftOut = r.leftOut;
        } else {
            // nextMedia is not reset here, so it also serves later single files until the test
            // empties it.
            TMediaItem item = nextMedia.isEmpty() ? MakeMediaItem(fileOrUrl) : nextMedia;
            item.sourceURL = fileOrUrl;
            list.items.append(item);
        }
        // Set before the playlist, because setCurrentPlaylist() emits and a slot may ask for
        // URL().
        m_url = fileOrUrl;
        setCurrentPlaylist(list);
        return true;
    }
    QString URL() const override { return m_url; }
    int playState() const override { return m_state; }
    QString status() const override
    {
        // Replaces the text only; playState() still reports m_state.
        if (!fakeStatus.isEmpty())
            return fakeStatus;
        switch (m_state) {
        case Playing:
            return QStringLiteral("Playing");
        case Paused:
            return QStringLiteral("Paused");
        case Stopped:
            return QStringLiteral("Stopped");
        case Ready:
            return QStringLiteral("Ready");
        default:
            return {};
        }
    }
    TMediaItem currentMedia() const override { return m_index >= 0 ? m_list.item(m_index) : TMediaItem(); }
    int currentItemIndex() const override { return m_index; }
    // Null until the first setCurrentPlaylist(), then m_list even when it holds no items.
    const TMediaPlaylist *currentPlaylist() const override { return m_has ? &m_list : nullptr; }
    void setCurrentPlaylist(const TMediaPlaylist &playlist) override
    {
        m_list = playlist;
        m_has = true;
        Q_EMIT CurrentPlaylistChange();
        // An empty playlist selects -1, for which currentMedia() gives a default item.
        select(m_list.count() ? 0 : -1);
        setState(Ready);
    }
    void insertItem(int index, const TMediaItem &media) override
    {
        m_list.insertItem(index, media);
        // An insert at or before the current item pushes it back: with item 2 current, inserting
        // at 2 makes it 3. With no current item, -1 stays -1.
        if (m_index >= index)
            ++m_index;
    }
    void removeItem(int index) override
    {
        if (!m_list.removeItem(index))
            return;
        if (index < m_index)
            --m_index;
        else if (index == m_index) {
            // The item that moved into the gap becomes current, or the new last one: removing item
            // 2 of three leaves two, so qMin(2, 1) selects 1.
            select(m_list.count() ? qMin(index, m_list.count() - 1) : -1);
            setState(Stopped);
        }
    }
    void moveItem(int from, int to) override
    {
        to = qBound(0, to, m_list.count() - 1);
        m_list.moveItem(from, to);
        // The index follows its item. With item 2 current, moving 0 to 3 makes it 1, and moving 4
        // to 1 makes it 3.
        if (m_index == from)
            m_index = to;
        else if (from < m_index && to >= m_index)
            --m_index;
        else if (from > m_index && to <= m_index)
            ++m_index;
    }
    void setCurrentItem(int index) override { select(index); }
    void play() override { setState(Playing); }
    void pause() override { setState(Paused); }
    void stop() override { setState(Stopped); }
    // At the last item the index stays, yet select() still emits; the play state is left alone.
    void next() override { select(qMin(m_index + 1, m_list.count() - 1)); }
    void previous() override { select(qMax(m_index - 1, 0)); }
    qint64 position() const override { return 0; }
    qint64 duration() const override { return currentMedia().durationMs; }
    int volume() const override { return m_volume; }
    void setVolume(int volume) override { m_volume = volume; }
    // A mode name other than "loop" reads the shuffle flag, and setMode() writes by the same rule.
    bool getMode(const QString &mode) const override { return mode == QLatin1String("loop") ? m_loop : m_shuffle; }
    void setMode(const QString &mode, bool on) override
    {
        (mode == QLatin1String("loop") ? m_loop : m_shuffle) = on;
        Q_EMIT ModeChange();
    }
    QString uiMode() const override { return m_uiMode; }
    void setUiMode(const QString &mode) override { m_uiMode = mode; }
    bool stretchToFit() const override { return m_stretch; }
    void setStretchToFit(bool stretch) override { m_stretch = stretch; }
    bool fullScreen() const override { return m_full; }
    void setFullScreen(bool on) override { m_full = on; }
    bool playerDocked() const override { return true; }
    bool switchToPlayerApplication(QString *error) override
    {
        if (error)
            *error = QStringLiteral("no desktop player here");
        return false;
    }
    void switchToControl() override { Q_EMIT SwitchedToControl(); }
    QWidget *widget() override { return m_widget; }

    // Public, so a test can force a state directly; it emits even when the state is unchanged.
    void setState(int state)
    {
        m_state = state;
        Q_EMIT StatusChange();
        Q_EMIT PlayStateChange(state);
    }

private:
    void select(int index)
    {
        m_index = index;
        Q_EMIT CurrentItemChange();
        Q_EMIT MediaChange();
    }
    QWidget *m_widget;
    TMediaPlaylist m_list;
    bool m_has = false;
    int m_index = -1;
    int m_state = Undefined;
    QString m_url;
    int m_volume = 10;
    bool m_loop = false;
    bool m_shuffle = false;
    bool m_stretch = false;
    bool m_full = false;
    QString m_uiMode = QStringLiteral("full");
};
