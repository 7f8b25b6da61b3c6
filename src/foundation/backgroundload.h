#pragma once

// One piece of work (reading and parsing a list file) run on a thread of its own, its result
// handed to the owner's thread. The result is delivered exactly once: when the work is done, in
// the owner's event loop, or earlier when the owner asks for it with Wait() (a look-up that
// cannot answer without the list). Destroying the load waits for the thread and drops a result
// not yet delivered.
#include <QObject>
#include <QPointer>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Where every load's thread passes before it starts its work. It stands open; a test closes it
// to hold the loads (and so tell that nothing waits for them) and opens it again. A load held
// longer than the gate's patience goes on by itself, so a test that never opens it cannot hang.
class TBackgroundLoadGate
{
public:
    static void Close(std::chrono::milliseconds patience = std::chrono::seconds(30))
    {
        std::lock_guard lock(state().mutex);
        state().closed = true;
        state().patience = patience;
    }
    static void Open()
    {
        std::lock_guard lock(state().mutex);
        state().closed = false;
        state().wake.notify_all();
    }
    // The loads waiting at the gate now.
    static int Waiting()
    {
        std::lock_guard lock(state().mutex);
        return state().waiting;
    }
    static void Pass()
    {
        std::unique_lock lock(state().mutex);
        if (!state().closed)
            return;
        ++state().waiting;
        state().wake.wait_for(lock, state().patience, [] { return !state().closed; });
        --state().waiting;
    }

private:
    struct TState
    {
        std::mutex mutex;
        std::condition_variable wake;
        bool closed = false;
        int waiting = 0;
        std::chrono::milliseconds patience { 0 };
    };
    static TState &state()
    {
        static TState s;
        return s;
    }
};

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
        m_thread = QThread::create([state, work = std::move(work)] {
            TBackgroundLoadGate::Pass();
            state->result.emplace(work());
        });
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
