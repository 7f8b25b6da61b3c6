/*
 * Holds the process's single pointer to the installed hand-over services, which it neither creates
 * nor deletes.
 */
#include "handoverseams.h"

namespace {

THandOverServices *&installedServices()
{
    static THandOverServices *services = nullptr;
    return services;
}

} // namespace

THandOverServices *HandOverServices()
{
    return installedServices();
}

void SetHandOverServices(THandOverServices *services)
{
    installedServices() = services;
}
