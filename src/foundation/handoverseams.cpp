#include "handoverseams.h"

#include "copydatamessages.h"

#include "platform/windirectory.h"

THandOverServices &HandOverServices()
{
    static THandOverServices services = [] {
        THandOverServices s;
        s.SetCorvalonMainCaption = [](const QString &caption) {
            WindowDirectory::setCaption(hCorvalonMainWnd, caption);
        };
        return s;
    }();
    return services;
}
