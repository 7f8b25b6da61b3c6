#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

// A module's reference to a peer module the main window owns. The window makes its modules one
// after another and a module may call peers made after it, or peers that call it back, so a
// module holds the window's owning pointer rather than the object: the peer is there once the
// window's constructor has made it, and a call that can come earlier tests for null.
//
// The peer may be named by a narrow interface of the module (TPeer<TTabSlots> made from the
// window's std::unique_ptr<TTabSlotsModule>), so that a caller needs only the interface's header.
template<class T>
class TPeer
{
public:
    template<class D>
        requires std::is_convertible_v<D *, T *>
    TPeer(const std::unique_ptr<D> &owner) // made from the owning pointer on purpose
        : m_get([&owner]() -> T * { return owner.get(); })
    { }
    template<class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U *, T *>)
    TPeer(const TPeer<U> &other) // a peer of a module is also a peer of its interface
        : m_get([other]() -> T * { return other.get(); })
    { }

    T *get() const { return m_get(); }
    T *operator->() const { return get(); }
    T &operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const TPeer &peer, std::nullptr_t) { return peer.get() == nullptr; }

private:
    std::function<T *()> m_get;
};
