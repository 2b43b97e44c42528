#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Paths.h"
#include "tests/support/HangGuard.h"

ScratchFolder::ScratchFolder()
{
    std::string pattern = std::filesystem::temp_directory_path().string() + "/kestest-XXXXXX";
    char* made = ::mkdtemp(pattern.data());
    m_path = CString(made ? made : "/tmp") + "/";
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path.GetString(), ignored);
}

ScopedTempFolder::ScopedTempFolder()
{
    if (const char* before = std::getenv("KES_TEMP_DIR")) {
        m_had = true;
        m_before = before;
    }
    ::setenv("KES_TEMP_DIR", m_folder.Path().GetString(), 1);
}

ScopedTempFolder::~ScopedTempFolder()
{
    if (m_had)
        ::setenv("KES_TEMP_DIR", m_before.c_str(), 1);
    else
        ::unsetenv("KES_TEMP_DIR");
}

std::vector<std::string> FolderEntries(const char* folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool WriteWholeFile(const char* path, const void* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(out);
}

std::string ReadWholeFile(const char* path)
{
    // One read of the file's length: a character at a time, an image of a few megabytes took a
    // second in the sanitizer build's unoptimised test code. What is no regular file (a FIFO, a
    // folder) is copied through the stream buffers.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        in.seekg(0, std::ios::end);
        const std::streamoff length = in.tellg();
        std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
        in.seekg(0);
        if (length >= 0 && in.read(&bytes[0], length))
            return bytes;
    }
    in.clear();
    in.seekg(0);
    std::ostringstream copied;
    copied << in.rdbuf();
    return copied.str();
}

bool ReturnsWithoutFifoPeer(const char* fifo, const std::function<void()>& open)
{
    if (::mkfifo(fifo, 0600) != 0 && errno != EEXIST)
        return false;
    std::future<void> done = std::async(std::launch::async, open);
    if (done.wait_for(kHangGuard) == std::future_status::ready) {
        done.get();
        return true;
    }
    // Both ends at once: releases an open that waits for a reader or a writer, and a read that
    // follows sees the end of the data once it is closed again.
    while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        const int peer = ::open(fifo, O_RDWR | O_NONBLOCK | O_CLOEXEC);
        done.wait_for(std::chrono::milliseconds(50));
        if (peer >= 0)
            ::close(peer);
    }
    done.get();
    return false;
}
