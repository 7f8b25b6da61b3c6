#pragma once
// Libraries that few starts need (the sound server's client, Qt Multimedia, the zip, spelling
// and thesaurus libraries, PDF, scanning) live in modules of their own, loaded the first time a
// feature uses them, so that a start maps only what its window and first page need.
//
// A module is a shared object "corvalon-<name>.so" in the module folder. It exports one function,
// `corvalon_module_table`, returning a table of function pointers declared in a header the host
// and the module share; the table's first member is its size, so a module built against another
// table is refused instead of called.
#include <QString>

#include <cstddef>

namespace PlatformModules {

// The folder module `name` is read from: $CORVALON_MODULE_DIR when set; else the folder of the
// program or library holding this code, when the module lies there; else the build tree's folder
// (for code in the build tree); else the folder above, when the module lies there (a user's copy
// of a program, whose modules are the install folder's).
QString folder(const char *name);

// The address of `symbol` in module `name`, loading the module once per process (it stays
// loaded). Null with *error set (when error is given) when the module or the symbol is missing.
void *entry(const char *name, const char *symbol, QString *error = nullptr);

// The module's table, or null with *error set. T's first member must be `std::size_t size`.
template <class T>
const T *table(const char *name, QString *error = nullptr)
{
    using TableFn = const void *(*)();
    auto fn = reinterpret_cast<TableFn>(entry(name, "corvalon_module_table", error));
    if (!fn)
        return nullptr;
    auto t = static_cast<const T *>(fn());
    if (!t || t->size != sizeof(T)) {
        if (error)
            *error = QStringLiteral("The module %1 does not match this program (table size).")
                         .arg(QString::fromLatin1(name));
        return nullptr;
    }
    return t;
}

// Whether module `name` has been loaded into this process (for tests and benchmarks).
bool isLoaded(const char *name);

} // namespace PlatformModules

// In a module's source: CORVALON_MODULE_TABLE(tableObject) exports its table.
#define CORVALON_MODULE_TABLE(tableObject)                                                        \
    extern "C" __attribute__((visibility("default"))) const void *corvalon_module_table()         \
    {                                                                                             \
        return &(tableObject);                                                                    \
    }
