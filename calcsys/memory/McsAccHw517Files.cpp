// The image access class: import from and export to main-memory files, and
// the item-by-item listing walk.
#include "calcsys/memory/McsAccHw517.h"

int CMcsAccHw517::McsImport(const char* /*path*/, int /*ask*/)
{
    return -1;
}

int CMcsAccHw517::McsExport(const char* /*path*/, int /*onlyIfModified*/)
{
    return -1;
}

int CMcsAccHw517::GetMcsListInfo(tagCMNMCSINFO* /*info*/, int /*first*/)
{
    return -1;
}

void CMcsAccHw517::GetMcsListInfoClose()
{
    rows_.reset();
}
