#pragma once

// A file whose reader is kept waiting until the test lets it go: a named pipe stands at the
// file's place, and whoever opens it for reading blocks until the test releases it. Then a
// thread of its own writes the file's bytes into the pipe, puts a plain file with the same bytes
// at the file's place (so that a later read finds an ordinary file) and closes the pipe, which
// ends the reader's read.
//
// A reader that is never let go would block forever, so the file is written all the same when
// `patienceMs` has passed without a release; `released()` then tells that the test never let it
// go. Nothing is written while no reader has the pipe open.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class THeldFile
{
public:
    THeldFile(const QString &path, const QByteArray &bytes, int patienceMs = 30000)
        : m_path(path)
        , m_bytes(bytes)
    {
        QFile::remove(path);
        m_made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        if (m_made)
            m_writer = std::thread([this, patienceMs] { run(patienceMs); });
    }
    ~THeldFile()
    {
        release();
        if (m_writer.joinable())
            m_writer.join();
    }
    THeldFile(const THeldFile &) = delete;
    THeldFile &operator=(const THeldFile &) = delete;

    bool made() const { return m_made; }
    // Lets the reader go: the bytes are written from now on.
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_wake.notify_all();
    }
    // TRUE once any byte went into the pipe.
    bool written() const { return m_written; }
    // TRUE when the writing began on a release, FALSE when it began because the test waited too long.
    bool released() const { return m_writtenOnRelease; }

private:
    void run(int patienceMs)
    {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, std::chrono::milliseconds(patienceMs), [this] { return m_released; });
            m_writtenOnRelease = m_released;
        }
        // The pipe opens for writing only while a reader has it open; a reader that never comes
        // gets nothing.
        const QByteArray name = QFile::encodeName(m_path);
        int fd = -1;
        for (int i = 0; i < 3000 && fd < 0; ++i) {
            fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (fd < 0)
            return;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        m_written = true;
        const char *data = m_bytes.constData();
        qsizetype left = m_bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(fd, data, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            data += n;
            left -= n;
        }
        // The plain file takes the pipe's place before the reader sees the end of the bytes.
        const QString plain = m_path + QStringLiteral(".plain");
        QFile file(plain);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(m_bytes);
            file.close();
            ::rename(QFile::encodeName(plain).constData(), name.constData());
        }
        ::close(fd);
    }

    QString m_path;
    QByteArray m_bytes;
    bool m_made = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
    std::atomic<bool> m_written { false };
    std::atomic<bool> m_writtenOnRelease { false };
    std::thread m_writer;
};
