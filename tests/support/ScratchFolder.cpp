#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Paths.h"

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
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
