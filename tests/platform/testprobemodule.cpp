// A module for the loader tests: a table of two functions, one of them passing Qt types across.
#include "testprobemodule.h"

#include "platform/loadablemodule.h"

namespace {
int add(int a, int b) { return a + b; }
QString greeting(const QString &name) { return QStringLiteral("Hello, %1").arg(name); }
const TestProbeTable table{sizeof(TestProbeTable), &add, &greeting};
} // namespace

CORVALON_MODULE_TABLE(table)
