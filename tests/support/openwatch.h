#pragma once

// Whether the code under test opened a file, found without the test opening it itself: the
// kernel reports the opens of the files of a folder (inotify), and a named pipe tells of a reader
// by letting a writer in. The writer closes again at once, so a reader that opened the pipe reads
// its end instead of waiting for ever: a test of a reader that should never open it fails
// instead of hanging.
#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

class TOpenWatch
{
public:
    explicit TOpenWatch(const QString &folder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~TOpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TOpenWatch(const TOpenWatch &) = delete;
    TOpenWatch &operator=(const TOpenWatch &) = delete;

    bool valid() const { return m_fd >= 0; }
    // The names of the folder's files opened or read since the last call.
    QStringList opened()
    {
        QStringList names;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                if (event->len > 0)
                    names << QFile::decodeName(event->name);
                p += sizeof(inotify_event) + event->len;
            }
        }
        names.removeDuplicates();
        return names;
    }

private:
    int m_fd = -1;
};

class TPipeWatch
{
public:
    explicit TPipeWatch(const QString &path)
        : m_path(QFile::encodeName(path))
        , m_made(::mkfifo(m_path.constData(), 0600) == 0)
    {
        m_thread = std::thread([this] {
            while (!m_stop) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_opened = true;
                    ::close(fd);
                }
                ::usleep(10000);
            }
        });
    }
    ~TPipeWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    TPipeWatch(const TPipeWatch &) = delete;
    TPipeWatch &operator=(const TPipeWatch &) = delete;

    bool made() const { return m_made; }
    // A reader had the pipe open at some moment.
    bool opened() const { return m_opened; }

private:
    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_opened { false };
    std::thread m_thread;
};
