/*
 * Resolves the shared function table by module name, passing the loader's error through.
 */
#include "documentstable.h"

#include "platform/loadablemodule.h"

const DocumentsTable *DocumentsModule(QString *error)
{
    return PlatformModules::table<DocumentsTable>("documents", error);
}
