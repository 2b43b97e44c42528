// Stand-ins for the catalog-file functions, the transfer entry point and the conversion into the
// main-memory image until they exist in KesData. Each answers the failure its function reports: no
// list, 0, no image. Remove each one when its function lands and call the function directly.
#pragma once

class CMcsAccHw517;
class CKesmoObject;
class CObList;
class KESConverter;
struct tagCONNECT_DEVICE;

namespace CatalogPending {
CObList* LoadKesmoBinaryFile(const char* path);
CObList* LoadKesmoTextFile(const char* path);
int SaveKesmoBinaryFile(const char* path, CObList* list);
int SaveKesmoTextFile(const char* path, CObList* list);
int TransmitLinkData(CObList* list, tagCONNECT_DEVICE* device, CKesmoObject* object);
CMcsAccHw517* GetConvertedImage(KESConverter& converter);
} // namespace CatalogPending
