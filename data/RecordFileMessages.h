// The record-file messages that the generation loaders show for a header they refuse before any of
// its data is read (the texts belong to KesComn's table, whose ids clash with KesData's names).
#pragma once

class CString;

// "%s is too big": the item would need more memory than one item may take.
void ShowRecordFileTooBig(const CString& fileName);
// "%s is invalid format": the header cannot be valid; `reason`, when given, on a second line.
void ShowRecordFileInvalid(const CString& fileName, const char* reason = nullptr);
// "Failed to open %s ", "Failed to save %s ": a catalog or image file that cannot be read as one, or cannot be
// written or put in place; `reason`, when given, says what is wrong with the file on a second line.
void ShowCatalogFileOpenFailed(const CString& fileName, const char* reason = nullptr);
void ShowCatalogFileSaveFailed(const CString& fileName, const char* reason = nullptr);
