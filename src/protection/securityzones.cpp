#include "protectionmodule.h"

#include "foundation/standin.h"

int TProtectionModule::ShowZoneIconIfTRUEFoPassedURLReturnEquivCorvalTrustLevel(bool, const QString &)
{
    // Until the zones and the zone icon are built every address is in the ordinary zone.
    CVN_STANDIN("protection", "ShowZoneIconIfTRUEFoPassedURLReturnEquivCorvalTrustLevel");
    return 3;
}

void TProtectionModule::GetLinkInfoFromNonAnchorElement(const TPointerInfo &, const QString &, QString &info)
{
    // The element's information is not built yet: the status link gets none.
    CVN_STANDIN("protection", "GetLinkInfoFromNonAnchorElement");
    info.clear();
}
