#pragma once

// One piece of work (reading and parsing a list file) run on a thread of its own, its result
// handed to the owner's thread. The result is delivered exactly once: when the work is done, in
// the owner's event loop, or earlier when the owner asks for it with Wait() (a look-up that
// cannot answer without the list). Destroying the load waits for the thread and drops a result
// not yet delivered.
#include <QObject>
#include <QPointer>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

template<typename T>
class TBackgroundLoad
{
public:
    TBackgroundLoad() = default;
    TBackgroundLoad(const TBackgroundLoad &) = delete;
    TBackgroundLoad &operator=(const TBackgroundLoad &) = delete;
    ~TBackgroundLoad() { Abandon(); }

    // Starts `work` on a new thread; `deliver` gets its result on `context`'s thread. A load
    // still pending is delivered first, so results arrive in the order the loads started.
    void Start(QObject *context, std::function<T()> work, std::function<void(T &&)> deliver)
    {
        Wait();
        auto state = std::make_shared<TState>();
        state->deliver = std::move(deliver);
        m_state = state;
        m_thread = QThread::create([state, work = std::move(work)] { state->result.emplace(work()); });
        QObject::connect(m_thread, &QThread::finished, context, [state] { deliverOnce(*state); },
                         Qt::QueuedConnection);
        QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
        m_thread->start(QThread::LowPriority);
    }

    // TRUE while a started load has not been delivered.
    bool Pending() const { return m_state && !m_state->delivered; }

    // Blocks until the pending load is done and delivers it now; nothing to do when none is.
    void Wait()
    {
        if (!Pending())
            return;
        if (m_thread)
            m_thread->wait();
        deliverOnce(*m_state);
    }

private:
    struct TState
    {
        std::optional<T> result;
        std::function<void(T &&)> deliver;
        bool delivered = false;
    };

    static void deliverOnce(TState &state)
    {
        if (state.delivered || !state.result)
            return;
        state.delivered = true;
        state.deliver(std::move(*state.result));
        state.result.reset();
    }

    // The owner goes: its thread is waited for and nothing is delivered any more.
    void Abandon()
    {
        if (m_state)
            m_state->delivered = true;
        if (m_thread)
            m_thread->wait();
    }

    std::shared_ptr<TState> m_state;
    QPointer<QThread> m_thread;
};
