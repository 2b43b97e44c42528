// CMcsAccHw517: the PC side's access to the one process-wide main-memory
// image of the calculator system code (items, setup values, letter
// variables, values of lists, matrices, V-Windows and spreadsheets, the
// item-by-item listing, main-memory files, byte order of item data).
//
// The class owns the image buffer (65,540 bytes; its first 65,536 are the
// arena). Every instance works on that same image: an instance only carries
// three change flags and the state of one listing walk. Each public
// operation runs UpMcs, its work, then DownMcs with 1 when it may have
// changed the image (the image is then marked modified) or 0.
#pragma once

#include "calcsys/memory/ItemText.h"
#include "calcsys/memory/McsFile.h"
#include "calcsys/memory/McsImage.h"
#include "calcsys/memory/McsListing.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>
#include <memory>
#include <vector>

struct ViewWindow;
struct range;

#pragma pack(push, 1)
// One item of the listing walk (112 bytes).
struct tagCMNMCSINFO {
    char folder[32];        // for a setup pseudo-item: the setup item name
    char item[32];          // empty for a setup pseudo-item
    char group[32];         // empty for a setup pseudo-item
    std::uint8_t value;     // the setup byte of a setup pseudo-item, else 0
    std::uint8_t infoClass; // 2 for a setup pseudo-item, 1 otherwise
    std::uint8_t unused[3];
    std::uint8_t kind;      // 0 for the letter variables and the setup items
    std::uint32_t location; // where the data lies (CMcsAccHw517::InfoData resolves it)
    std::uint32_t size;
    std::uint16_t dataType; // byte-order conversion class as the listing gives it
};
#pragma pack(pop)
static_assert(sizeof(tagCMNMCSINFO) == 112, "a listing info record is 112 bytes");

// Location of letter variable i (0 to 28) in a listing info record; the
// other locations are those of McsListRecord.
constexpr std::uint32_t kMcsInfoLetterLocation = 0x00010100;

// Item kinds of the class besides those of the item interface.
constexpr int kMcsAccByName = 254; // item given by folder and name
constexpr int kMcsAccLetters = 0;  // the letter variables

class CMcsAccHw517 {
public:
    CMcsAccHw517();
    virtual ~CMcsAccHw517();
    CMcsAccHw517(const CMcsAccHw517&) = default;
    CMcsAccHw517& operator=(const CMcsAccHw517&) = default;

    // ---- the image ----
    // The image buffer the class owns (65,540 bytes), aligned so that the
    // arena's header words and directory entries are naturally aligned in the
    // common case (the layout itself is packed).
    alignas(16) static std::uint8_t imageBuffer[kMcsImageSize];
    static std::uint8_t* ImageBuffer() { return imageBuffer; }
    // Points the calculator system code at the image buffer and makes an empty
    // main memory: arena laid out, setup defaults, letter variables cleared.
    // Run once by library start-up and by every Initialize.
    static void McsInit();
    // Empties the image for every instance; clears this object's flags and
    // marks the image modified. Returns 1.
    int Initialize();
    void Finalize();
    // Clears the letter variables and the setup, then McsExport(path, 1).
    int NewMcsFile(const char* path);
    // Imports a main-memory file: 0 success, 1 stopped at a question, other
    // codes of the importer; -16 (with message 3007) when it does not open.
    int McsImport(const char* path, int ask);
    // Writes the image as a main-memory file: 0 (also when nothing is to be
    // written), -1 when it could not be begun, or the writer's code.
    int McsExport(const char* path, int onlyIfModified);
    // After an image came from the calculator / after a file import: move the
    // recursion type out of / into the recursion formulas.
    void McsImageUpLoadAfter();
    void McsImageImportAfter();

    // ---- items (kind 254: by folder and name; 0: letter variables) ----
    int McsPut(int kind, const char* folder, const char* item, std::uint32_t size, const void* data);
    int McsDelete(int kind, const char* folder, const char* item);
    int McsUpdate(int kind, const char* folder, const char* item, std::uint32_t size, const void* data);
    int McsPointer(int kind, const char* folder, const char* item, std::uint32_t* size, std::uint8_t** data);
    // Converts an item's data in place: direction 1 to the calculator's
    // (file) byte order, any other value back. 1 when converted (or the item
    // needs no conversion), 0 when the item is not known by folder or its
    // data does not fit its layout (nothing is converted then).
    static int McsEndian(int direction, int kind, const char* folder, const char* item, void* data,
                         std::uint32_t size);

    // ---- setup and letter variables ----
    int GetSetup(const char* name);
    int GetSetup(int index);
    void SetSetup(const char* name, int value);
    void SetSetup(int index, int value);
    void SetSetupAll(const std::uint8_t* bytes, int n);
    void InitSetupAll();
    static const char* GetSetupName();
    int GetAlpha(int index, complex_bcd* value);
    // Stores the value in the letter as given, an error value too (bytes that hold no value as
    // Math ERROR); non-zero (nothing stored) for a code that names no letter.
    int SetAlpha(int index, const complex_bcd* value);
    void InitAlphaAll();

    // ---- values ----
    int GetMatrix(const char* name, int row, int column, complex_bcd* cell);
    int GetMatSize(const char* name, int* rows, int* columns);
    int CreateMatrix(const char* name, int rows, int columns);
    int SetMatrix(const char* name, int row, int column, const complex_bcd* cell);
    int GetList(const char* name, int index, complex_bcd* cell);
    int GetListSize(const char* name);
    int CreateList(const char* name, int count);
    int SetList(const char* name, int index, const complex_bcd* cell);
    int GetViewWindow(const char* name, ViewWindow* values);
    int SetViewWindow(const char* name, const ViewWindow* values);
    int GetGraphFactor(int i, oneside_bcd* value);
    int SetGraphFactor(int i, const oneside_bcd* value);
    // Function memory n: its text (the length in *length), and its store.
    const char* GetFMem(int n, int* length);
    int SetFMem(int n, const char* text);
    int GetTableRange(range* out);
    int SetTableRange(const range* in);
    int GetRecursionRange(int i, oneside_bcd* value);
    int SetRecursionRange(int i, const oneside_bcd* value);
    int GetGraphFunctionType(int n);
    const char* GetGraphFunctionPoint(int n, std::uint32_t* length);
    // A text of length bytes (its terminator, when it has one, among them) is
    // read no further, whatever its last byte.
    int SetGraphFunctionPoint(int n, const char* text, int colour, int type, int mask, int set,
                              std::uint32_t length = kItemTextTerminated);
    int GetGraphFunctionColor(int n);
    int GetGraphFunctionSel(int n, int mask);
    const char* GetRecursionFunction(int i, std::uint32_t* length);
    int SetRecursionFunction(int i, const char* text, int colour, int select, std::uint32_t length = kItemTextTerminated);
    int GetRecursionFunctionColor(int i);
    int GetRecursionFunctionSel(int i);
    int SetEquSolv(const char* text);
    int GetEqslvlmt(oneside_bcd* lower, oneside_bcd* upper);
    // A null bound is left as it is.
    int SetEqslvlmt(const oneside_bcd* lower, const oneside_bcd* upper);
    int GetSpreadSheet(const char* name, int row, int column, complex_bcd* cell);
    int GetSpreadSheetLineSize(const char* name, int column);
    int SetSpreadSheet(const char* name, int row, int column, const complex_bcd* cell);
    int CreateSpreadSheet(const char* name);
    static int GetProgramLen(const char* text);

    // ---- names ----
    static const char* GetProgramGroupName();
    // Kind name and group name of an item as the display-name engine gives
    // them ("" when it shows the item under none).
    static const char* McsDispGroupName(const char* folder, const char* item);
    static const char* McsDispVarName(const char* folder, const char* item);
    static int GetMatrixNo(const char* name);
    static int GetFileNo(const char* name);
    static int GetListNo(const char* name);
    static int GetViewWinNo(const char* name);
    static int GetListFileType(const char* name);
    static const char* GetAlphaMemoryFolderName();
    // Number of setup items (36), row i of the setup item table (1 when i is
    // a row, else 0), and the number of a setup item name (0; 12 unknown).
    static int SetupItemCount();
    static int SetupItemByNumber(int i, const char** name, int* number);
    static int SetupIndexByName(const char* name, int* number);

    // ---- listing walk ----
    // first = 1 starts a walk; 1 with info filled, -1 at the end.
    int GetMcsListInfo(tagCMNMCSINFO* info, int first);
    void GetMcsListInfoClose();
    // The data a listing info record describes, or null.
    static std::uint8_t* InfoData(const tagCMNMCSINFO* info);

    // Change flags (for the data objects and tests).
    bool IsModified() const { return modified_ != 0; }
    bool AlphaChanged() const { return alphaChanged_ != 0; }
    bool SetupChanged() const { return setupChanged_ != 0; }

protected:
    void UpMcs() {}
    void DownMcs(int flag);
    void MakeMcs();
    static unsigned GetAlphaNo(int n);
    int GetMcsListInfoAlphaMem(tagCMNMCSINFO* info);
    int GetMcsListInfoSetup(tagCMNMCSINFO* info);

private:
    int ListStartRow(tagCMNMCSINFO* info, int from);
    int ListFill(tagCMNMCSINFO* info, const McsListRecord& record);

    std::uint32_t modified_ = 0;
    std::uint32_t alphaChanged_ = 0;
    std::uint32_t setupChanged_ = 0;
    // Listing walk.
    std::int32_t row_ = 0;
    std::int32_t pseudo_ = 0;
    std::int32_t rowCount_ = 0;
    std::int32_t next_ = 0;
    // The walk's row table; copies of the object share it, and it is freed
    // when the last of them lets it go.
    std::shared_ptr<std::vector<McsGroupRow>> rows_;
    tagCMNMCSINFO saved_{};
    std::uint32_t pseudoWalk_ = 0;
};
