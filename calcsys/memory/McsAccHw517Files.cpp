// The image access class: import from and export to main-memory files, and
// the item-by-item listing walk.
#include "calcsys/memory/McsAccHw517.h"

#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/StorageCodes.h"
#include "common/KesComnStrings.h"
#include "common/Messages.h"
#include "platform/FileReplace.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string RowText(const char (&field)[12])
{
    return std::string(field, strnlen(field, sizeof field));
}

void CopyField(char (&target)[32], const std::string& text)
{
    std::memset(target, 0, sizeof target);
    std::memcpy(target, text.data(), std::min(text.size(), sizeof target - 1));
}

// The file system below takes a file of this computer by its absolute path only: one named from
// the working folder is given that folder in front. The storage memory's own names stay as they are.
std::string HostAbsolutePath(const char* path)
{
    const std::string text = path != nullptr ? path : "";
    if (text.empty() || text[0] == '/' || text[0] == '\\' || text.rfind("fls0", 0) == 0 || text.rfind("crd0", 0) == 0)
        return text;
    std::string folder(PATH_MAX, '\0');
    if (::getcwd(folder.data(), folder.size()) == nullptr)
        return text;
    folder.resize(std::strlen(folder.c_str()));
    return folder + (folder.back() == '/' ? "" : "/") + text;
}

} // namespace

int CMcsAccHw517::McsImport(const char* path, int ask)
{
    UpMcs();
    const std::vector<std::uint16_t> path16 = McsPath16(HostAbsolutePath(path).c_str());
    int keepAsking = 1;
    (void)ask; // the import always asks
    int result = McsFileImport(path16.data(), 1, &keepAsking);
    if (result == FS_CODE_NO_MORE) {
        SetPcLinkError(static_cast<std::uint32_t>(-2));
        ErrorMessage(IDS_FAILED_OPEN, path);
    } else {
        McsImageImportAfter();
        if (result == MCS_IMPORT_SKIPPED)
            result = 0;
    }
    DownMcs(0);
    return result;
}

int CMcsAccHw517::McsExport(const char* path, int onlyIfModified)
{
    if (onlyIfModified == 1 && modified_ == 0)
        return 0;
    const std::string absolute = HostAbsolutePath(path);
    path = absolute.c_str();
    const std::vector<std::uint16_t> path16 = McsPath16(path);
    std::vector<McsGroupRow> rows(static_cast<std::size_t>(McsCountGroups()));
    rows.resize(static_cast<std::size_t>(McsListGroupsEx(static_cast<int>(rows.size()), rows.data(), 1)));

    auto skipped = [&](const McsGroupRow& row) {
        const std::string kind = RowText(row.kindName);
        return McsRowFlag(&row, MCS_ROW_HEADING) || (kind == "SETUP" && setupChanged_ == 0) ||
               (kind == "ALPHA MEM" && alphaChanged_ == 0);
    };
    int items = 0;
    for (const McsGroupRow& row : rows) {
        if (skipped(row))
            continue;
        // An item the importer would refuse makes the whole file useless:
        // refused before the file is touched.
        if (!McsRowIsSound(&row))
            return MCS_EXPORT_UNSOUND_ITEM;
        items += McsRowItemCount(&row);
    }

    // Writes the whole file at `at`; 0 or the first error.
    auto writeAt = [&](const std::vector<std::uint16_t>& at) {
        int result = 0;
        McsFileHandle file = -1;
        for (McsGroupRow& row : rows) {
            if (skipped(row))
                continue;
            if (file < 0) {
                file = McsFileBegin(at.data(), &row, static_cast<std::uint16_t>(items), 0);
                if (file < 0) {
                    result = -1;
                    break;
                }
            } else {
                result = McsFileAddGroup(file, &row);
                if (result != 0)
                    break;
            }
        }
        if (file >= 0) {
            const int closed = McsFileFinish(file);
            if (result == 0 && closed < 0)
                result = closed;
        }
        return result;
    };

    const bool anyRow = std::any_of(rows.begin(), rows.end(), [&](const McsGroupRow& row) { return !skipped(row); });
    int result = 0;
    const std::string target = path != nullptr ? path : "";
    const bool hostFile = FsClassifyPath(path16.data()) == FS_DEVICE_HOST && !target.empty() && target.back() != '/';
    // No file holds nothing: a file of this computer is never replaced by no file at all.
    if (!anyRow && hostFile)
        return MCS_EXPORT_NOTHING;
    if (anyRow && hostFile) {
        // A file of this computer is written beside the old one and takes its place only when
        // whole, so a failed save keeps the old file.
        const FileReplaceResult replaced = ReplaceFileThroughPath(target.c_str(), [&](const char* temporaryPath) {
            result = writeAt(McsPath16(temporaryPath));
            return result == 0;
        });
        if (replaced != FileReplaceResult::done && result == 0)
            result = -1; // the file could not be opened, synced or renamed
    } else {
        // The storage memory's own files; there an image with nothing to write leaves no file.
        FileDelete(path16.data());
        result = writeAt(path16);
        if (result != 0)
            FileDelete(path16.data());
    }
    if (result != 0)
        return result;
    if (onlyIfModified == 1)
        modified_ = 0;
    return 0;
}

// ---- listing walk ----

std::uint8_t* CMcsAccHw517::InfoData(const tagCMNMCSINFO* info)
{
    if (info->location >= kMcsInfoLetterLocation && info->location < kMcsInfoLetterLocation + kAlphaCount)
        return reinterpret_cast<std::uint8_t*>(&AlphaMemory[info->location - kMcsInfoLetterLocation]);
    McsListRecord record{};
    record.location = info->location;
    return McsListRecordData(&record);
}

void CMcsAccHw517::GetMcsListInfoClose()
{
    rows_.reset();
}

int CMcsAccHw517::GetMcsListInfoAlphaMem(tagCMNMCSINFO* info)
{
    const unsigned letter = GetAlphaNo(pseudo_ - 1);
    if (letter == 0)
        return 0;
    *info = saved_;
    std::memset(info->folder, 0, sizeof info->folder);
    std::memset(info->item, 0, sizeof info->item);
    info->item[0] = static_cast<char>(letter);
    info->location = kMcsInfoLetterLocation + static_cast<std::uint32_t>(AlphaIndex(letter));
    info->size = sizeof(complex_bcd);
    return 1;
}

int CMcsAccHw517::GetMcsListInfoSetup(tagCMNMCSINFO* info)
{
    const char* name = nullptr;
    int number = 0;
    if (SetupItemByNumber(pseudo_ - 1, &name, &number) == 0)
        return 0;
    *info = saved_;
    CopyField(info->folder, name);
    std::memset(info->item, 0, sizeof info->item);
    std::memset(info->group, 0, sizeof info->group);
    info->value = static_cast<std::uint8_t>(SetupGet(number));
    return 1;
}

// Fills info from a listed item of the current row; for the letter block and
// the setup area starts their pseudo-items instead. 1 when info is filled.
int CMcsAccHw517::ListFill(tagCMNMCSINFO* info, const McsListRecord& record)
{
    const McsGroupRow& row = (*rows_)[static_cast<std::size_t>(row_)];
    const std::string kind = RowText(row.kindName);
    tagCMNMCSINFO filled{};
    CopyField(filled.folder, std::string(record.folder, strnlen(record.folder, 9)));
    CopyField(filled.item, std::string(record.item, strnlen(record.item, 9)));
    CopyField(filled.group, kind);
    filled.infoClass = kind == "SETUP" ? 2 : 1;
    filled.kind = filled.infoClass == 2 ? 0 : record.kind;
    filled.location = record.location;
    filled.size = record.size;
    filled.dataType = record.dataType;
    if (record.kind == MCS_KIND_LIST) {
        const std::string group = RowText(row.groupName);
        const int type = GetListFileType(group.c_str());
        if (type == 0 || type == 1)
            CopyField(filled.group, "LIST");
        else if (type == 2)
            CopyField(filled.group, std::string("LISTFILE ") + record.item[0]);
    }
    if (kind != "ALPHA MEM" && kind != "SETUP") {
        *info = filled;
        return 1;
    }
    saved_ = filled;
    pseudoWalk_ = 1;
    pseudo_ = 1;
    return kind == "SETUP" ? GetMcsListInfoSetup(info) : GetMcsListInfoAlphaMem(info);
}

// Moves to the first non-heading row from `from` on that lists an item and
// fills info from it: 1, or -1 when no row is left.
int CMcsAccHw517::ListStartRow(tagCMNMCSINFO* info, int from)
{
    for (row_ = from; row_ < rowCount_; ++row_) {
        McsGroupRow& row = (*rows_)[static_cast<std::size_t>(row_)];
        if (McsRowFlag(&row, MCS_ROW_HEADING))
            continue;
        McsRowNames names(&row);
        McsListRecord record{};
        const int index = McsListFirst(names.kind, names.group, &record);
        if (index < 0)
            continue;
        next_ = index;
        pseudo_ = 0;
        pseudoWalk_ = 0;
        if (ListFill(info, record) == 1)
            return 1;
    }
    return -1;
}

int CMcsAccHw517::GetMcsListInfo(tagCMNMCSINFO* info, int first)
{
    UpMcs();
    int result = -1;
    if (first == 1) {
        rows_ = std::make_shared<std::vector<McsGroupRow>>(static_cast<std::size_t>(McsCountGroups()));
        rowCount_ = McsListGroupsEx(static_cast<int>(rows_->size()), rows_->data(), 0);
        pseudo_ = 0;
        pseudoWalk_ = 0;
        result = ListStartRow(info, 0);
    } else if (rows_ != nullptr) {
        if (pseudoWalk_ != 0) {
            ++pseudo_;
            const int more = saved_.infoClass == 2 ? GetMcsListInfoSetup(info) : GetMcsListInfoAlphaMem(info);
            if (more == 1) {
                DownMcs(0);
                return 1;
            }
            pseudoWalk_ = 0;
        }
        while (result != 1 && row_ < rowCount_) {
            McsGroupRow& row = (*rows_)[static_cast<std::size_t>(row_)];
            McsRowNames names(&row);
            McsListRecord record{};
            const int index = McsListNext(names.kind, names.group, next_, &record);
            if (index >= 0) {
                next_ = index;
                result = ListFill(info, record);
            } else {
                result = ListStartRow(info, row_ + 1);
                break;
            }
        }
    }
    DownMcs(0);
    return result;
}
