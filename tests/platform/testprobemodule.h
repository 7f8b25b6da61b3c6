#pragma once
// The table of the small module the loader tests load.
#include <QString>

#include <cstddef>

struct TestProbeTable {
    std::size_t size;
    int (*add)(int, int);
    QString (*greeting)(const QString &name);
};
