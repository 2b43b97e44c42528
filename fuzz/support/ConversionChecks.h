// What the older-generation fuzz targets check of a list they loaded: written into the main-memory
// image (the image stays sound); converted to the other older generation and back, each result
// (when the conversion gives one) passes that generation's checks.
#pragma once

class CObList;

void KesFuzzCheckConversions(CObList* list);
