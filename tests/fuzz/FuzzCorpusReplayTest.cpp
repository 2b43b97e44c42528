// Replays every committed fuzz corpus file (fuzz/corpus/<target>/<file>) through its target, so
// that the inputs the fuzzers were seeded with and the crashes they once found stay clean in the
// ordinary sanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz/support/FuzzTarget.h"

namespace fuzz_corpus_replay_test {

namespace {
namespace fs = std::filesystem;

fs::path CorpusRoot()
{
    // The path is built from KES_SOURCE_DIR, so it does not depend on which folder the test binary
    // sits in.
    return fs::path(KES_SOURCE_DIR) / "fuzz" / "corpus";
}

std::vector<std::string> CorpusFolders()
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a root that cannot be opened gives an empty list instead of an
    // exception. That matters because this also runs while the tests are being registered.
    for (const auto& entry : fs::directory_iterator(CorpusRoot(), error))
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    // The order of a directory walk is unspecified; sorting keeps the order of the replay tests
    // stable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(FuzzCorpus, EveryTargetHasACorpusAndEveryCorpusATarget)
{
    std::set<std::string> targets;
    for (const KesFuzzTarget& target : KesFuzzTargets())
        targets.insert(target.name);
    const std::vector<std::string> folders = CorpusFolders();
    // Comparing whole sets catches both directions: a target without a folder and a folder without
    // a target.
    EXPECT_EQ(std::set<std::string>(folders.begin(), folders.end()), targets);
}

class FuzzCorpusReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzCorpusReplay, EveryFileRunsThroughItsTarget)
{
    const KesFuzzTarget* target = FindKesFuzzTarget(GetParam().c_str());
    ASSERT_NE(target, nullptr) << "no target for fuzz/corpus/" << GetParam();
    int files = 0;
    for (const auto& entry : fs::directory_iterator(CorpusRoot() / GetParam())) {
        // Subfolders are skipped, not descended into.
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().string());
        const std::string bytes = ReadFile(entry.path());
        EXPECT_EQ(target->entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
        ++files;
    }
    // Without this count an empty folder would pass without having run anything.
    EXPECT_GT(files, 0) << "fuzz/corpus/" << GetParam() << " is empty";
}

// The folder name becomes the end of the test name, where gtest takes only letters, digits and
// underscores, so a corpus folder must be named within those.
INSTANTIATE_TEST_SUITE_P(Corpus, FuzzCorpusReplay, ::testing::ValuesIn(CorpusFolders()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace fuzz_corpus_replay_test
