#pragma once

#include <memory>

// A module's reference to a peer module the main window owns. The window makes its modules one
// after another and a module may call peers made after it, or peers that call it back, so a
// module holds the window's owning pointer rather than the object: the peer is there once the
// window's constructor has made it, and a call that can come earlier tests for null.
template<class T>
using TPeer = const std::unique_ptr<T> &;
