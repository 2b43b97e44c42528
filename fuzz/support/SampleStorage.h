// The storage memory that the storage fuzz targets change: a formatted device holding files, a
// folder and deleted files, built through the file system's own record and fragment steps.
#pragma once
#include <cstdint>

namespace sample_storage {

// Appends the record of file `id` (named by the letter 'A' + id) of the class and size, with its
// fragments; its record index.
std::uint32_t AppendFile(std::uint32_t id, int fileClass, std::uint32_t size);
// Marks record `index` deleted.
void DeleteRecord(std::uint32_t index);
// Formats the device and lays out records 25 file A (26, 27 its fragments), 28 file B (class 2;
// 29), 30 file C (31, 32), 33 file D (class 4; 34), 35 file E (36) and 37 folder F. `filled`, when
// given, gets each file's record index and id after its fragments are made.
void FormatWithFilesAToE(void (*filled)(std::uint32_t index, std::uint32_t id));

} // namespace sample_storage
