// The catalog's small rules, without any toolkit: the name proposed when a catalog is saved, the
// checks of a chosen file name, which extensions a catalog may be saved under, and which generation
// a transmission sends for the selected model type.
#pragma once
#include <string>

#include "platform/CString.h"

// File kinds of GetKesmoFileType.
enum CatalogFileType : int {
    CATALOG_FILE_OTHER = 0,
    CATALOG_FILE_RECORDS = 1,   // ".kes"
    CATALOG_FILE_TEXT = 2,      // ".cat"
    CATALOG_FILE_MAIN_MEMORY = 3,
    CATALOG_FILE_STORAGE = 4,
};

// Whether a catalog reads from and writes to a file of that kind (".kes" and ".cat" only).
inline bool IsCatalogFileType(int type) { return type == CATALOG_FILE_RECORDS || type == CATALOG_FILE_TEXT; }

// What a catalog file opened while the newest calculator's model type is selected says: that
// model type keeps no catalogs, and how to open the file.
std::string CatalogInNewestModelText(const CString& path);

class CKesmoObject;
// Whether the object is a picture item of any generation.
bool IsPictureObject(const CKesmoObject* object);
// What opening a picture item says: pictures have no text or grid form to open in a window.
std::string PictureOpensNoWindowText(const CString& name);

// The name proposed in the Save dialog of a catalog that has no path: the title cut to 8 characters
// and then at the first space, '#', '%', ';', '/' or '\', followed by `extension` (".cat").
CString ProposedCatalogName(const CString& title, const CString& extension);

// A chosen path whose file name begins with '.' is refused: true, with `shown` holding the path cut
// back at its last '.' (or at the last '/' when there is none) for the message.
bool IsDotFileName(const CString& path, CString& shown);

// The file name of a path (after its last '/').
CString FileNameOfPath(const CString& path);

// The generation a model type selects (2: 4, 3: 5, 4: 7, else 0).
int GenerationOfModelType(int modelType);

// What a transmission of a catalog of `catalogGeneration` does for the selected model type.
enum class TransmitPlan {
    SendAsIs,   // the generation matches
    Convert,    // the other older generation: ask, convert, send
    Refuse,     // a generation the catalog cannot convert to (the newest, or none)
};
TransmitPlan PlanTransmit(int catalogGeneration, int modelType);

// The status-bar text id of a generation (1026 for 4, 1027 for 5, 61245 otherwise).
int ModelPaneStringId(int generation);

// The message of a conversion into main memory that set `flags` (KESConverter's), naming the first
// item it stopped at: "The complex number is contained." for a matrix with an imaginary part, else
// "Conversion Error occurred.", with the item and the cause below.
std::string ConvertFailureText(int flags, const CString& item);
// The message of a converted image that could not be written to `path`.
std::string ConvertWriteFailureText(const CString& path);

// Whether a name typed for a converted main-memory file is refused: empty, or holding '/' (the file
// must stay in the data folder).
bool IsBadConvertName(const CString& name);
