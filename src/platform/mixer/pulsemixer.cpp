// The module "mixer": the mixer on libpulse, a threaded main loop, requests made under its lock
// and waited for, and change reports carried over to the main thread.
#include "platform/loadablemodule.h"
#include "platform/mixer/mixertable.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// Rounds to the nearest step, so PA_VOLUME_NORM gives 65535 and half of it, 32768, gives 32768. A
// sink amplified above PA_VOLUME_NORM is capped at 65535. The 64-bit product matters there, since
// such volumes times 65535 no longer fit in 32 bits.
int ToMixer(pa_volume_t v)
{
    return static_cast<int>(std::min<quint64>(65535, (quint64(v) * 65535 + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM));
}

// The inverse of ToMixer(), also rounded: 32768 becomes 32769, which ToMixer() turns back into
// 32768. Out-of-range values are clamped, so SetVolume() must sort out its negative "leave alone"
// values before calling this.
pa_volume_t FromMixer(int v)
{
    v = std::clamp(v, 0, 65535);
    return static_cast<pa_volume_t>((quint64(v) * PA_VOLUME_NORM + 65535 / 2) / 65535);
}

// Positions in neither this list nor that of IsRight(), such as mono, the front centre or the
// subwoofer, count as the middle: GetVolume() and SetVolume() treat them as part of both sides.
bool IsLeft(pa_channel_position_t p)
{
    return p == PA_CHANNEL_POSITION_FRONT_LEFT || p == PA_CHANNEL_POSITION_REAR_LEFT ||
        p == PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER || p == PA_CHANNEL_POSITION_SIDE_LEFT ||
        p == PA_CHANNEL_POSITION_TOP_FRONT_LEFT || p == PA_CHANNEL_POSITION_TOP_REAR_LEFT;
}

bool IsRight(pa_channel_position_t p)
{
    return p == PA_CHANNEL_POSITION_FRONT_RIGHT || p == PA_CHANNEL_POSITION_REAR_RIGHT ||
        p == PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER || p == PA_CHANNEL_POSITION_SIDE_RIGHT ||
        p == PA_CHANNEL_POSITION_TOP_FRONT_RIGHT || p == PA_CHANNEL_POSITION_TOP_REAR_RIGHT;
}

// A copy of what the server reported, taken inside the callback so that it can be read after the
// loop's lock is released. With `ok` false no sink answered and the other fields mean nothing.
struct SinkState
{
    bool ok = false;
    QString name;
    QString description;
    pa_cvolume volume {};
    pa_channel_map map {};
    bool mute = false;
};

class TPulseMixer final : public IAudioMixer
{
public:
    TPulseMixer();
    ~TPulseMixer() override;
    bool Connect();

    int DeviceCount() const override { return m_ready ? 1 : 0; }
    void SetMixerId(int id) override;
    QList<TMixerDestination> Destinations() const override { return m_destinations; }
    bool GetVolume(int destination, int connection, TMixerLine &line) override;
    bool SetVolume(int destination, int connection, int left, int right, int mute) override;

private:
    // Runs `op` (which starts a request) under the loop's lock and waits for it to finish.
    bool Wait(pa_operation *op);
    SinkState ReadDefaultSink();
    QString DefaultSinkName();
    void Changed();

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    // Set once by Connect(), when the server has accepted the connection.
    bool m_ready = false;
    // True only while m_destinations holds its one entry; without it GetVolume() and SetVolume()
    // refuse and Changed() stays silent.
    bool m_open = false;
    QList<TMixerDestination> m_destinations;
    // Change reports from the loop's thread go to this object's thread; it guards against a report
    // arriving after the mixer is gone.
    std::shared_ptr<std::atomic<TPulseMixer *>> m_self;
};

TPulseMixer::TPulseMixer()
    : m_self(std::make_shared<std::atomic<TPulseMixer *>>(this))
{ }

// Also cleans up after a Connect() that gave up halfway, hence the null checks. The order counts:
// reports already queued must find null, the loop's thread must have ended before the context is
// touched without the lock, and the context must go before the loop it runs on. Reports are
// delivered on the main thread, so a connected mixer must be destroyed there too, or it could
// vanish between a report's check and its call.
TPulseMixer::~TPulseMixer()
{
    m_self->store(nullptr);
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

bool TPulseMixer::Connect()
{
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return false;
    pa_proplist *props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Corvalon");
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Corvalon", props);
    pa_proplist_free(props);
    if (!m_context)
        return false;
    // Wakes the waits in Connect() and Wait() at each change of state, so that a refused or lost
    // connection ends them as well.
    pa_context_set_state_callback(
        m_context,
        [](pa_context *, void *loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0); },
        m_loop);
    // The loop's thread is not running yet, so no lock is needed up to here.
    // PA_CONTEXT_NOAUTOSPAWN keeps libpulse from starting a server where none runs.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    if (pa_threaded_mainloop_start(m_loop) < 0)
        return false;
    pa_threaded_mainloop_lock(m_loop);
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY) {
            m_ready = true;
            break;
        }
        if (!PA_CONTEXT_IS_GOOD(state))
            break;
        // Releases the lock while asleep and holds it again on return; the state is then read
        // anew, because a wake-up does not say what changed.
        pa_threaded_mainloop_wait(m_loop);
    }
    if (m_ready) {
        // Reports of the sinks and of the server (a new default sink) reach the main thread.
        pa_context_set_subscribe_callback(
            m_context,
            [](pa_context *, pa_subscription_event_type_t, uint32_t, void *self) {
                // Runs on the loop's thread. The shared pointer is copied into the queued call, so
                // the atomic outlives the mixer if the call is delivered late.
                auto weak = *static_cast<std::shared_ptr<std::atomic<TPulseMixer *>> *>(self);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [weak] {
                        if (TPulseMixer *m = weak->load())
                            m->Changed();
                    },
                    Qt::QueuedConnection);
            },
            &m_self);
        pa_operation *op = pa_context_subscribe(
            m_context, static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER),
            nullptr, nullptr);
        if (op)
            pa_operation_unref(op);
    }
    pa_threaded_mainloop_unlock(m_loop);
    return m_ready;
}

void TPulseMixer::Changed()
{
    if (m_open && OnControlChange)
        OnControlChange();
}

// The caller must hold the loop's lock, and the request's callback must signal the loop, or this
// sleeps on. The state is checked in a loop because other signals wake it too. A null `op`, a
// request that could not be started, gives false; otherwise the result speaks of the connection,
// not of the server's answer.
bool TPulseMixer::Wait(pa_operation *op)
{
    if (!op)
        return false;
    while (pa_operation_get_state(op) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(m_loop);
    pa_operation_unref(op);
    return pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

QString TPulseMixer::DefaultSinkName()
{
    // May live on the stack, because Wait() returns only when the operation no longer runs and the
    // callback can no longer write to it.
    struct Request
    {
        pa_threaded_mainloop *loop;
        QString name;
    } request { m_loop, {} };
    Wait(pa_context_get_server_info(
        m_context,
        [](pa_context *, const pa_server_info *info, void *data) {
            auto *r = static_cast<Request *>(data);
            if (info && info->default_sink_name)
                r->name = QString::fromUtf8(info->default_sink_name);
            pa_threaded_mainloop_signal(r->loop, 0);
        },
        &request));
    return request.name;
}

// Needs the lock held. The default sink's name is asked for each time, so a new default is
// followed without reopening the mixer. If that sink disappears between the two requests, `ok`
// stays false.
SinkState TPulseMixer::ReadDefaultSink()
{
    struct Request
    {
        pa_threaded_mainloop *loop;
        SinkState sink;
    } request { m_loop, {} };
    const QByteArray name = DefaultSinkName().toUtf8();
    if (name.isEmpty())
        return {};
    Wait(pa_context_get_sink_info_by_name(
        m_context, name.constData(),
        [](pa_context *, const pa_sink_info *info, int eol, void *data) {
            auto *r = static_cast<Request *>(data);
            // Called once for the sink with `eol` 0, then once more without data to end the list,
            // or with a negative `eol` on failure. Only that last call signals.
            if (info && !eol) {
                r->sink.ok = true;
                r->sink.name = QString::fromUtf8(info->name);
                r->sink.description = QString::fromUtf8(info->description ? info->description : info->name);
                r->sink.volume = info->volume;
                r->sink.map = info->channel_map;
                r->sink.mute = info->mute != 0;
            }
            if (eol)
                pa_threaded_mainloop_signal(r->loop, 0);
        },
        &request));
    return request.sink;
}

// Only id 0 exists. A failure leaves the mixer closed and without destinations, whatever was open
// before.
void TPulseMixer::SetMixerId(int id)
{
    m_destinations.clear();
    m_open = false;
    if (!m_ready || id != 0)
        return;
    pa_threaded_mainloop_lock(m_loop);
    const SinkState sink = ReadDefaultSink();
    pa_threaded_mainloop_unlock(m_loop);
    if (!sink.ok)
        return;
    m_destinations.append({ sink.description, {} });
    m_open = true;
}

bool TPulseMixer::GetVolume(int destination, int connection, TMixerLine &line)
{
    if (!m_open || destination != 0 || connection != -1)
        return false;
    pa_threaded_mainloop_lock(m_loop);
    const SinkState sink = ReadDefaultSink();
    pa_threaded_mainloop_unlock(m_loop);
    if (!sink.ok || sink.volume.channels == 0)
        return false;
    line.stereo = sink.volume.channels >= 2;
    if (line.stereo) {
        // The loudest channel of each side; channels in the middle count for both.
        pa_volume_t left = 0, right = 0;
        // With front left at 30000, front right at 20000 and centre at 25000, left becomes 30000
        // and right 25000, before ToMixer().
        for (unsigned i = 0; i < sink.volume.channels && i < sink.map.channels; ++i) {
            const pa_channel_position_t p = sink.map.map[i];
            const bool isLeft = IsLeft(p);
            const bool isRight = IsRight(p);
            if (isLeft || !isRight)
                left = std::max(left, sink.volume.values[i]);
            if (isRight || !isLeft)
                right = std::max(right, sink.volume.values[i]);
        }
        line.left = ToMixer(left);
        line.right = ToMixer(right);
    } else {
        line.left = line.right = ToMixer(sink.volume.values[0]);
    }
    line.mute = sink.mute;
    return true;
}

// A negative `left`, `right` or `mute` leaves that setting as it is.
bool TPulseMixer::SetVolume(int destination, int connection, int left, int right, int mute)
{
    if (!m_open || destination != 0 || connection != -1)
        return false;
    pa_threaded_mainloop_lock(m_loop);
    bool ok = false;
    const SinkState sink = ReadDefaultSink();
    if (sink.ok) {
        ok = true;
        // Both requests below use this name, so they reach the same sink even if the default
        // changes in between.
        const QByteArray name = sink.name.toUtf8();
        auto done = [](pa_context *, int, void *loop) {
            pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0);
        };
        if (left >= 0 || right >= 0) {
            // Starts from the current volumes, so channels that are skipped keep theirs.
            pa_cvolume v = sink.volume;
            for (unsigned i = 0; i < v.channels && i < sink.map.channels; ++i) {
                const pa_channel_position_t p = sink.map.map[i];
                const bool isLeft = IsLeft(p);
                const bool isRight = IsRight(p);
                // With `left` 20000 and `right` -1, the left and middle channels get 20000 and the
                // right ones stay at -1 here, unchanged. A mono sink takes `left`, or `right` when
                // `left` is negative.
                int value = -1;
                if (v.channels == 1)
                    value = left >= 0 ? left : right;
                else if (isLeft)
                    value = left;
                else if (isRight)
                    value = right;
                else
                    value = std::max(left, right);
                if (value >= 0)
                    v.values[i] = FromMixer(value);
            }
            ok = Wait(pa_context_set_sink_volume_by_name(m_context, name.constData(), &v, done, m_loop)) && ok;
        }
        // Wait() stands before `&& ok` so that the mute is still requested when the volume request
        // failed.
        if (mute >= 0)
            ok = Wait(pa_context_set_sink_mute_by_name(m_context, name.constData(), mute ? 1 : 0, done, m_loop)) && ok;
    }
    pa_threaded_mainloop_unlock(m_loop);
    return ok;
}

// Blocks until the server accepts or refuses the connection. On failure the unique_ptr destroys
// the half-built mixer; on success ownership passes to the caller.
IAudioMixer *ConnectMixer()
{
    auto pulse = std::make_unique<TPulseMixer>();
    if (pulse->Connect())
        return pulse.release();
    return nullptr;
}

const MixerModule::Table table { sizeof(MixerModule::Table), &ConnectMixer };

} // namespace

CORVALON_MODULE_TABLE(table)
