#include "app/shell/FileProblems.h"

#include <fcntl.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/shell/HeldMessages.h"
#include "calcsys/memory/McsFile.h"
#include "platform/HostFiles.h"
#include "platform/StringTable.h"
#include "platform/UserInterface.h"

namespace file_problems {
// The first bytes of a file (up to `count`) and its length; false with errno set when it cannot
// be read.
bool ReadStart(const char* path, std::size_t count, std::vector<unsigned char>& start, long long& length)
{
    const int file = OpenDescriptor(path, O_RDONLY | O_NONBLOCK);
    if (file < 0)
        return false;
    HostFileKind kind = HostFileKind::none;
    const std::int64_t size = DescriptorSize(file, &kind);
    if (kind != HostFileKind::regular) {
        const int error = kind == HostFileKind::folder ? EISDIR : errno ? errno : EINVAL;
        CloseDescriptor(file);
        errno = error;
        return false;
    }
    length = size;
    start.resize(count);
    std::size_t got = 0;
    while (got < count) {
        const long n = ReadDescriptor(file, start.data() + got, count - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            CloseDescriptor(file);
            errno = error;
            return false;
        }
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    start.resize(got);
    CloseDescriptor(file);
    return true;
}

std::string MainImageProblem(const std::vector<unsigned char>& start, long long length)
{
    if (length < static_cast<long long>(kMcsFileHeaderSize))
        return "The file is too short to be a main memory image (" + std::to_string(length) + " bytes).";
    StorageFileHeader header{};
    if (!McsFileHeaderRead(start.data(), &header))
        return "This is not a valid main memory image: its header is not one.";
    const long long total = McsFileHeaderSize(header);
    if (total > length)
        return "The file is damaged at byte " + std::to_string(length) + ": it ends before the " +
               std::to_string(total) + " bytes its header gives.";
    if (total < length)
        return "The file is damaged at byte " + std::to_string(total) + ": its header gives " +
               std::to_string(total) + " bytes, but it holds " + std::to_string(length) + ".";
    return {};
}

// Walks the groups and items of a main-memory file whose header is sound: the first place where a
// group or an item runs past the end of the file, or where the items end before the file does.
std::string MainImageBodyProblem(const char* path, long long length)
{
    std::vector<unsigned char> bytes;
    long long read = 0;
    if (!ReadStart(path, std::size_t(length), bytes, read) || (long long)bytes.size() != length)
        return {};
    StorageFileHeader header{};
    if (!McsFileHeaderRead(bytes.data(), &header))
        return {};
    const auto big16 = [&](std::size_t at) { return unsigned(bytes[at]) << 8 | bytes[at + 1]; };
    const auto big32 = [&](std::size_t at) {
        return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
               (std::uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
    };
    const auto damaged = [](std::size_t at, const char* what) {
        return "The file is damaged at byte " + std::to_string(at) + ": " + what + ".";
    };
    std::size_t position = kMcsFileHeaderSize;
    unsigned items = 0;
    const unsigned count = McsFileHeaderCount(header);
    while (position < bytes.size() && items < count) {
        if (position + sizeof(McsFileGroupHeader) > bytes.size())
            return damaged(position, "a group header runs past the end of the file");
        const unsigned groupItems = big16(position + offsetof(McsFileGroupHeader, count));
        const std::size_t group = position;
        position += sizeof(McsFileGroupHeader);
        for (unsigned i = 0; i < groupItems; ++i, ++items) {
            if (position + sizeof(McsFileItemHeader) > bytes.size())
                return damaged(group, "its group counts more items than the file holds");
            const std::uint32_t size = big32(position + offsetof(McsFileItemHeader, size));
            if (size > bytes.size() - position - sizeof(McsFileItemHeader))
                return damaged(position, "an item runs past the end of the file");
            position += sizeof(McsFileItemHeader) + size;
        }
    }
    if (position != bytes.size())
        return damaged(position, "the items end before the file does");
    return {};
}

// A text data file names its data format on its second line ("Format:MCS1"): a file without such
// a line is no catalog file (the loader refuses it without saying why).
std::string TextCatalogProblem(const std::vector<unsigned char>& start)
{
    const std::string text(start.begin(), start.end());
    const std::size_t lineEnd = text.find('\n');
    std::string second = lineEnd == std::string::npos ? std::string() : text.substr(lineEnd + 1);
    second = second.substr(0, second.find('\n'));
    const std::size_t colon = second.find(':');
    const bool tagged = colon != std::string::npos && colon > 0 &&
                        second.find_first_not_of(" \t\r:", colon) != std::string::npos;
    if (!tagged)
        return "This is not a catalog file: its second line names no data format.";
    return {};
}

} // namespace file_problems

std::string FileProblem(const char* path, FileKind kind)
{
    if (!path || !*path)
        return "The file has no name.";
    std::vector<unsigned char> start;
    long long length = 0;
    if (!file_problems::ReadStart(path, 256, start, length))
        return std::string("The file cannot be read: ") + std::strerror(errno) + ".";
    if (length == 0)
        return "The file is empty.";
    switch (kind) {
    case FileKind::MainImage: {
        const std::string problem = file_problems::MainImageProblem(start, length);
        return problem.empty() ? file_problems::MainImageBodyProblem(path, length) : problem;
    }
    case FileKind::StorageImage:
        if (length < 512)
            return "The file is too short to be a storage memory image (" + std::to_string(length) + " bytes).";
        return {};
    case FileKind::TextCatalog:
        return file_problems::TextCatalogProblem(start);
    case FileKind::RecordCatalog:
        // Its reader says what is wrong with its records.
        return {};
    case FileKind::Bitmap:
        if (start.size() < 2 || start[0] != 'B' || start[1] != 'M')
            return "This is not a bitmap file: it does not begin with \"BM\".";
        return {};
    }
    return {};
}

std::string FileProblemMessage(const char* path, const std::string& problem)
{
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    const std::string name = slash ? slash + 1 : path ? path : "";
    return "'" + name + "'\n" + problem;
}

namespace file_problems {
// The link library's strings that name a file, "Failed to open %s " and "Failed to load %s ", and
// its "Application ERROR." (common/KesComnStrings.h, whose names the program's own string table
// uses for other strings).
enum : int { kLibraryFailedOpen = 3007, kLibraryFailedLoad = 3008, kLibraryApplicationError = 3026 };

// The text of `id` (a library string with one "%s") naming `path`, without its trailing blanks.
std::string NamingText(int id, const char* path)
{
    std::string text = LoadResString(id).str();
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, path);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Whether `line` names the file the way the readers' messages begin: "Failed to open <path>",
// "Failed to load <path>", or the path alone.
bool NamesTheFile(std::string line, const char* path)
{
    line = line.substr(0, line.find_last_not_of(' ') + 1);
    return line == path || line == NamingText(kLibraryFailedOpen, path) || line == NamingText(kLibraryFailedLoad, path);
}

// The reason a reader's message gives for `path`: the lines below a first line that names the file;
// empty for any other message.
std::string ReasonNamingTheFile(const std::string& message, const char* path)
{
    const std::size_t lineEnd = message.find('\n');
    if (lineEnd == std::string::npos || !NamesTheFile(message.substr(0, lineEnd), path))
        return {};
    return message.substr(lineEnd + 1);
}

// Whether a message says nothing but that the file did not open, or that the image's contents did
// not read.
bool SaysNoReason(const std::string& message, const char* path)
{
    return message.find('\n') == std::string::npos &&
           (NamesTheFile(message, path) || message == LoadResString(kLibraryApplicationError).str());
}
} // namespace file_problems

bool OpenNamingTheProblem(const char* path, FileKind kind, const std::string& fallback,
                          const std::function<bool()>& open)
{
    // The messages of a failed open become the one message below; those of a good one are shown,
    // through the interface installed when the holder has ended (an older holder may end meanwhile).
    bool opened = false;
    std::vector<CHeldMessages::Held> texts;
    {
        CHeldMessages held;
        opened = open();
        texts = held.HeldTexts();
    }
    if (opened) {
        for (const auto& message : texts)
            UserInterface().MessageBox(message.text, message.style, message.helpId);
        return true;
    }
    std::string problem = FileProblem(path, kind);
    // A reader's message that names the file with what is wrong below it gives that reason.
    for (const auto& message : texts) {
        if (problem.empty())
            problem = file_problems::ReasonNamingTheFile(message.text.str(), path);
    }
    // Else the loader's own messages where they say why, one below the other.
    if (problem.empty()) {
        for (const auto& message : texts) {
            const std::string text = message.text.str();
            if (!file_problems::SaysNoReason(text, path))
                problem += (problem.empty() ? "" : "\n") + text;
        }
    }
    if (problem.empty())
        problem = fallback;
    UserInterface().MessageBox(CString(FileProblemMessage(path, problem).c_str()),
                               MB_OK | MB_ICONEXCLAMATION, 0);
    return false;
}
