// The browser's command line and the first page handed to a woken pre-started instance: both
// come from whatever program started the browser.
//
// Input: the first command-line parameter.
// Invariants: the trust level is one of the three levels; only the Trusted-site marker asks for
// the Trusted-site warning; a woken instance's page never carries a level of its own; each kind
// of command fills the fields its kind names.

#include "fuzzsupport.h"

#include "foundation/handoverreceivers.h"
#include "mainwindow/commandline.h"

namespace {

void checkCommand(const TStartupCommand &c)
{
    FUZZ_CHECK(c.iFirstPageTrustLevel == 1 || c.iFirstPageTrustLevel == 3 || c.iFirstPageTrustLevel == 5);
    FUZZ_CHECK(c.bTrustedMarker == (c.kind == TStartupCommand::MarkedAddress && c.iFirstPageTrustLevel == 5));
    switch (c.kind) {
    case TStartupCommand::NormalStart:
        FUZZ_CHECK(c.sFirstPageURL.isEmpty());
        break;
    case TStartupCommand::WPDocument:
        FUZZ_CHECK(IsWordProcessorDocumentArgument(c.sStartupWPDocument));
        break;
    case TStartupCommand::LocalTarget:
        FUZZ_CHECK(c.iPendingLaunchAction == kLaunchActionNewTab);
        break;
    case TStartupCommand::WebAddress:
        FUZZ_CHECK(c.sFirstPageURL.startsWith(QLatin1String("http"), Qt::CaseInsensitive));
        break;
    case TStartupCommand::MarkedAddress:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString parameter = Fuzz::text(Fuzz::bytes(data, size));
    const TStartupCommand started = ParseStartupCommandLine(parameter);
    checkCommand(started);
    FUZZ_CHECK((started.kind == TStartupCommand::NormalStart) == IsNormalStartParameter(parameter));
    if (started.kind == TStartupCommand::MarkedAddress)
        FUZZ_CHECK(parameter.startsWith(started.sFirstPageURL));

    const TStartupCommand woken = ParseWokenInstanceTarget(parameter);
    checkCommand(woken);
    FUZZ_CHECK(woken.kind != TStartupCommand::MarkedAddress);
    FUZZ_CHECK(woken.iFirstPageTrustLevel == 3);
    return 0;
}
