// The libraries' layers include only downward: platform/ reaches nothing of common/ or calcsys/,
// and common/ nothing of calcsys/. The sources themselves are read, so a new upward include fails
// here before it tangles the layers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace layer_includes_test {

namespace {

namespace fs = std::filesystem;

// Every `#include "<prefix>...` below the folder, as "file: line".
std::vector<std::string> IncludesOf(const char* folder, const std::vector<std::string>& prefixes,
                                    const char* skippedFolder = nullptr)
{
    std::vector<std::string> found;
    const fs::path root = fs::path(KES_SOURCE_DIR) / folder;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const std::string path = entry.path().string();
        if (skippedFolder && path.find(skippedFolder) != std::string::npos)
            continue;
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp" && extension != ".cxx")
            continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t include = line.find("#include \"");
            if (include == std::string::npos)
                continue;
            const std::string target = line.substr(include + 10);
            for (const std::string& prefix : prefixes) {
                if (target.compare(0, prefix.size(), prefix) == 0)
                    found.push_back(path + ": " + line);
            }
        }
    }
    return found;
}

} // namespace

TEST(LayerIncludes, CommonIncludesNothingOfTheCalculatorSystem)
{
    EXPECT_EQ(IncludesOf("common", {"calcsys/"}), std::vector<std::string>());
}

TEST(LayerIncludes, PlatformIncludesNoHigherLayer)
{
    // The precompiled header is the build's own, shared by all three libraries; it is no part of
    // the platform layer's code.
    EXPECT_EQ(IncludesOf("platform", {"common/", "calcsys/", "data/", "csv/", "app/"}, "/platform/pch/"),
              std::vector<std::string>());
}

} // namespace layer_includes_test
