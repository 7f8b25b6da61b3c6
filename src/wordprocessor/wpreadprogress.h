#pragma once

#include <atomic>

// How far the reading of a document has come, and the reader's cue to stop, shared between the
// thread that reads and the window that shows the progress: the reader raises `permille` (0 to
// 1000) as it goes and gives up, leaving the document unusable, once `cancel` is set.
struct TDocReadProgress
{
    std::atomic<int> permille { 0 };
    std::atomic<bool> cancel { false };

    bool cancelled() const { return cancel.load(std::memory_order_relaxed); }
    void set(double fraction) { permille.store(int(fraction * 1000), std::memory_order_relaxed); }
};
