/*
 * Keeps one process-wide host pointer, which is stored but neither owned nor deleted here.
 */
#include "app/catalog/CatalogHost.h"

namespace {
ICatalogHost* installedHost = nullptr;
}

ICatalogHost* CatalogHost()
{
    return installedHost;
}

void SetCatalogHost(ICatalogHost* host)
{
    installedHost = host;
}
