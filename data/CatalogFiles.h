// Catalog files of the older calculator generations: record files (".kes") of ':'-led header and
// data records, and text data files (".cat") of "%Header Record" blocks. Loading finds out from the
// first header which generation wrote the file and hands the file to that generation's loader;
// saving chooses the writer by the generation of the list's first object.
//
// A save writes a new file beside the target and puts it in the target's place only when the
// writer succeeded (platform/FileReplace.h), so a failed save leaves the old file whole.
#pragma once
#include "platform/Types.h"

class CObList;
class CKesmoBinaryFile;

// A new list of the record file's objects, owned by the caller (DestroyKesObjList), or null; every
// null has shown why. A file that does not begin with a record shows "Failed to open %s ", one
// whose first header belongs to no known generation "Data attribution error".
CObList* LoadKesmoBinaryFile(const char* path);
// A new list of the text data file's objects, or null; every null has shown why. The second line's
// format tag chooses the reader: a generation-5 tag, or the beginning of one, reads generation 5;
// any other generation 4. A file whose second line holds no tag (an empty file, or no text data
// file) is not loaded and shows "Failed to open %s ".
CObList* LoadKesmoTextFile(const char* path);
// Writes the list as a record file or a text data file: 1 on success, and for a null list (nothing
// is touched then); 0 on failure. An empty list leaves an empty file.
int SaveKesmoBinaryFile(const char* path, CObList* list);
int SaveKesmoTextFile(const char* path, CObList* list);

// The first header of a record file opened for reading: the ':', the four type bytes that tell the
// generation (5, 4 or 3: 38, 48 or 38 bytes of header), then the rest of the header. The buffer
// holds at least 48 bytes. Gives the generation and the header's length; 0 when a read fails, the
// file does not start with ':' (which shows "Failed to open %s ") or the header belongs to no known
// generation (which shows "Data attribution error").
int ReadFileFirstHeader(CKesmoBinaryFile* file, BYTE* header, int& length);
