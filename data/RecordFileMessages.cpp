/*
 * Picks the message text for each kind of record-file or catalog-file failure and adds the file's
 * name; the three functions that take a reason pass it on, null included, to FileErrorMessage.
 */
#include "data/RecordFileMessages.h"

#include "common/KesComnStrings.h"
#include "common/Messages.h"
#include "platform/CString.h"

void ShowRecordFileTooBig(const CString& fileName)
{
    ErrorMessage(IDS_TOO_BIG, fileName.GetString());
}

void ShowRecordFileInvalid(const CString& fileName, const char* reason)
{
    FileErrorMessage(IDS_INVALID_FORMAT, fileName.GetString(), reason);
}

void ShowCatalogFileOpenFailed(const CString& fileName, const char* reason)
{
    FileErrorMessage(IDS_FAILED_OPEN, fileName.GetString(), reason);
}

void ShowCatalogFileSaveFailed(const CString& fileName, const char* reason)
{
    FileErrorMessage(IDS_FAILED_SAVE, fileName.GetString(), reason);
}
