#pragma once

// Files read on threads of their own while the start does other work, each read taken once by
// its key. Whoever takes a key that was not read ahead reads it on the spot.
#include <QString>

#include <future>
#include <map>
#include <mutex>
#include <utility>

template<typename T>
class TReadsAhead
{
public:
    // Starts `read` for `key` on a thread of its own, unless a read of that key is under way.
    template<typename Read>
    void Start(const QString &key, Read &&read)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_reads.count(key))
            m_reads.emplace(key, std::async(std::launch::async, std::forward<Read>(read)));
    }
    // What the read started for `key` gave (waiting for it to end), or `readNow()` when none was.
    template<typename ReadNow>
    T Take(const QString &key, ReadNow &&readNow)
    {
        std::future<T> ahead;
        {
            const std::lock_guard lock(m_mutex);
            if (auto it = m_reads.find(key); it != m_reads.end()) {
                ahead = std::move(it->second);
                m_reads.erase(it);
            }
        }
        return ahead.valid() ? ahead.get() : std::forward<ReadNow>(readNow)();
    }
    // Drops the reads nobody took (waiting for those still under way).
    void Clear()
    {
        std::map<QString, std::future<T>> dropped;
        const std::lock_guard lock(m_mutex);
        dropped.swap(m_reads);
    }

private:
    std::mutex m_mutex;
    std::map<QString, std::future<T>> m_reads;
};
