// The storage memory that the storage fuzz targets change: a formatted device holding files, a
// folder and deleted files, built through the file system's own record and fragment steps.
#pragma once
#include <cstdint>
#include <vector>

#include "fuzz/support/FuzzInput.h"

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

// Until the input ends, writes a big-endian 32-bit value of it at an offset of it (24 bits, taken
// modulo the image's size less 3) into the image.
void OverwriteWordsFromInput(KesFuzzInput& input, std::vector<std::uint8_t>& image);

} // namespace sample_storage
