// What the older-generation fuzz targets check of a list they loaded: written into the main-memory
// image (the image stays sound) and its items converted out to generations 4 and 5 (each result
// passes that generation's checks); converted to the other older generation and back, each result
// (when the conversion gives one) passes that generation's checks.
#pragma once

class CObList;

void KesFuzzCheckConversions(CObList* list);
