// Linked into every web test program: prepares the engine before the test main constructs the
// application (offscreen, GPU off, sandbox off when run as root, the internal scheme).
#include "platform/webengineenv.h"

#include <QtGlobal>

static void prepareWebEngineForTests()
{
    WebEngineEnv::prepare(WebEngineEnv::Use::Test);
}
Q_CONSTRUCTOR_FUNCTION(prepareWebEngineForTests)
