// Writing a file as a whole. The bytes go to a new file in the target's folder, which is synced and
// then renamed over the target, so a refused or failed write never leaves half a file: the old
// file stays as it was, or the new one is there whole.
//
// Apart from that, it behaves like writing the file itself:
// - a symbolic link is followed and its target is replaced; the link stays a link;
// - an existing file keeps its permission bits (rwx for owner, group and others) and, as far as
//   the user may set them, its owner and group; a group that cannot be kept takes the group bits
//   away, so the new file never opens to a group the old one was closed to;
// - a folder, a device or another file that is not a regular file cannot be opened;
// - a file the user may not write cannot be opened. A file with no write bit at all (mode 0444
//   and the like) counts as read-only for every user, the superuser too: replacing it through a
//   rename would otherwise pass over the protection its owner set.
// After the rename the folder is synced too, so the new name survives a crash.
#pragma once
#include <functional>
#include <string>

#include "platform/CFile.h"

enum class FileReplaceResult {
    done,
    cannotOpen, // the target cannot be written, or the new file cannot be created beside it
    notWritten, // `write` refused or raised, or writing, syncing or renaming failed
};

// Writes `path` through `write`, which fills the open file and returns false to refuse (it may
// raise CFileException or std::bad_alloc, which count as a failed write).
FileReplaceResult ReplaceFileThrough(const char* path, const std::function<bool(CFile&)>& write);

// The same for a writer that makes the file itself from a path: `write` gets a path beside the
// target where no file exists yet (in a new folder only the user may enter), writes the whole file
// there and returns false to refuse (it may raise as above). What it leaves there is synced, given
// the old file's permission bits and owner, and renamed over the target; on any failure it is
// removed. A new file keeps the mode its writer created it with.
FileReplaceResult ReplaceFileThroughPath(const char* path, const std::function<bool(const char* temporaryPath)>& write);

// The one save step of every format the program reads back: the new file is written beside the
// target as above, then `readBack` reads the written file (its path given) with the format's own
// reader and compares what comes back with what was saved, item by item; it returns the cause when
// they differ (naming the item and how; the fields a format does not hold are the reader's own to
// pass over) and an empty text when they are the same. Only a file that reads back takes the
// target's place; otherwise it is removed, the old file stays as it was, the result is notWritten
// and `cause` holds why (it stays empty for every other failure).
using ReadBackCheck = std::function<std::string(const char* writtenPath)>;
FileReplaceResult SaveThroughReadBack(const char* path, const std::function<bool(const char* temporaryPath)>& write,
                                      const ReadBackCheck& readBack, std::string& cause);
// The same for a writer that fills an open file.
FileReplaceResult SaveThroughReadBack(const char* path, const std::function<bool(CFile&)>& write,
                                      const ReadBackCheck& readBack, std::string& cause);

// Why `path` cannot be written now, in words for the second line of the message that names the
// file: what stands in the way of a replacement that ended in cannotOpen ("The file is read-only.",
// "A folder has this name.", "Its folder does not exist.", the system's reason). Empty when
// nothing does.
std::string WhyFileCannotBeReplaced(const char* path);

// For tests only: `fault` is called with the written file's path after the writer has finished and
// before the file is read back, so that a test can spoil what was written and see the save refuse
// it. An empty function (the default) does nothing.
void SetReadBackFaultForTesting(std::function<void(const char* writtenPath)> fault);
