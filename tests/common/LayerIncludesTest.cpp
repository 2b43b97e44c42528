// The libraries' layers include only downward: platform/ reaches nothing of common/ or calcsys/,
// common/ nothing of calcsys/, and inside the calculator system each folder only what the README
// allows. The sources themselves are read, so a new upward include fails here before it tangles the
// layers: it is moved, or listed in the README (with its reason) and in the table below.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace layer_includes_test {

namespace {

namespace fs = std::filesystem;

// The project header a line includes, `#include "path"` or `#include <path>` with the path
// starting at a folder of the project (a project header may be written either way); "" for a
// line that includes none (a standard or system header in angle brackets among them).
std::string IncludedPath(const std::string& line)
{
    const std::size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string::npos || line[hash] != '#')
        return {};
    const std::size_t include = line.find_first_not_of(" \t", hash + 1);
    if (include == std::string::npos || line.compare(include, 7, "include") != 0)
        return {};
    const std::size_t open = line.find_first_not_of(" \t", include + 7);
    if (open == std::string::npos || (line[open] != '"' && line[open] != '<'))
        return {};
    const bool angle = line[open] == '<';
    const std::size_t close = line.find(angle ? '>' : '"', open + 1);
    if (close == std::string::npos)
        return {};
    const std::string path = line.substr(open + 1, close - open - 1);
    const std::size_t slash = path.find('/');
    if (angle && (slash == std::string::npos || slash == 0 ||
                  !fs::is_directory(fs::path(KES_SOURCE_DIR) / path.substr(0, slash))))
        return {};
    return path;
}

// Every include of a path starting with one of `prefixes` below the folder `root`, as "file: line".
std::vector<std::string> IncludesBelow(const fs::path& root, const std::vector<std::string>& prefixes,
                                       const char* skippedFolder = nullptr)
{
    std::vector<std::string> found;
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
            const std::string target = IncludedPath(line);
            if (target.empty())
                continue;
            for (const std::string& prefix : prefixes) {
                if (target.compare(0, prefix.size(), prefix) == 0)
                    found.push_back(path + ": " + line);
            }
        }
    }
    return found;
}

// Every include of a path starting with one of `prefixes` below the source folder `folder`.
std::vector<std::string> IncludesOf(const char* folder, const std::vector<std::string>& prefixes,
                                    const char* skippedFolder = nullptr)
{
    return IncludesBelow(fs::path(KES_SOURCE_DIR) / folder, prefixes, skippedFolder);
}

// The calculator system's folders, lowest first; a file directly in calcsys/ stands above them all.
const std::vector<std::string>& FolderOrder()
{
    static const std::vector<std::string> order = {"numbers", "memory", "shell", "documents",
                                                   "eval",    "graph",  "stat",  "apps"};
    return order;
}

// The folder's place in the order; one past the last for calcsys/ itself.
std::size_t Rank(const std::string& folder)
{
    const auto& order = FolderOrder();
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), folder) - order.begin());
}

// The tiers: numbers and memory; shell to stat; the applications.
int Tier(const std::string& folder)
{
    const std::size_t rank = Rank(folder);
    return rank <= Rank("memory") ? 0 : rank <= Rank("stat") ? 1 : 2;
}

// A file of the calculator system (its path below calcsys/) and the header of a higher folder it
// includes (its path below calcsys/).
using Include = std::pair<std::string, std::string>;

// The upward includes the README lists ("Includes still run upward in these places"), each with
// the header it includes. A new one is either moved or listed here and in the README, with its
// reason there.
const std::set<Include> kListed = {
    {"numbers/ArrayOperands.h", "memory/HandleHeap.h"},
    {"numbers/HeapSorts.h", "memory/HandleHeap.h"},
    {"numbers/ValueCell.cpp", "memory/HandleHeap.h"},
    {"numbers/ValueLayerPolar.cpp", "memory/HandleHeap.h"},
    {"numbers/linalg/PolynomialRoots.h", "memory/HandleHeap.h"},
    {"numbers/BaseNWords.cpp", "memory/SetupArea.h"},
    {"numbers/linalg/PolynomialRoots.cpp", "memory/SetupArea.h"},
    {"shell/NotebookSwitch.cpp", "documents/NotebookPack.h"},
    {"shell/NotebookSwitch.cpp", "documents/NotebookStrips.h"},
    {"shell/NotebookSwitch.cpp", "documents/WorkVarImage.h"},
    {"shell/NotebookSwitch.cpp", "eval/apps/NotebookCommands.h"},
    {"shell/NotebookSwitch.cpp", "eval/apps/NotebookSave.h"},
    {"shell/TaskSwitch.cpp", "eval/apps/NotebookApp.h"},
    {"shell/MathValueText.cpp", "documents/ResultLine.h"},
    {"shell/InputLines.cpp", "eval/StatementInterpreter.h"},
    {"shell/FigureScreen.cpp", "eval/StatementInterpreter.h"},
    {"shell/testmode/TestModeEntry.cpp", "eval/StatementInterpreter.h"},
    {"shell/ShellReset.cpp", "graph/GraphContext.h"},
    {"eval/ProgramStatements.cpp", "graph/GraphKeptScreen.h"},
    {"eval/ProgramStatements.cpp", "graph/GraphStatements.h"},
    {"eval/ProgramPause.cpp", "graph/FunctionTableScreen.h"},
    {"eval/ProgramPause.cpp", "graph/GraphKeptScreen.h"},
    {"eval/ProgramPause.cpp", "graph/apps/Recursion.h"},
    {"eval/ProgramPause.cpp", "stat/StatCommands.h"},
    {"eval/apps/ProgramRun.cpp", "graph/GraphKeptScreen.h"},
    {"eval/apps/RunLinearScreen.cpp", "graph/GraphKeptScreen.h"},
    {"eval/SetupCommands.cpp", "graph/GraphStatementArgs.h"},
    {"eval/SetupWindowStat.cpp", "graph/ZoomWindow.h"},
    {"eval/SetupWindowStat.cpp", "stat/StatCommands.h"},
    {"eval/SetupWindowStat.cpp", "stat/StatGraphSettings.h"},
    {"eval/SetupWindowStat.cpp", "stat/StatResultStore.h"},
    {"eval/FunctionMemoryCalls.cpp", "graph/GraphStatementArgs.h"},
    {"eval/OtherFunctions.cpp", "graph/GraphScreenOutput.h"},
    {"eval/AssignmentRanges.cpp", "stat/StatGraphSettings.h"},
    {"eval/AssignmentRanges.cpp", "stat/StatResultStore.h"},
    {"eval/StatResultVar.cpp", "stat/StatResultStore.h"},
    {"eval/SystemVariableArrays.cpp", "stat/StatListResult.h"},
    {"eval/apps/DocCalculation.cpp", "stat/apps/ListEditor.h"},
    {"graph/GraphStatements.cpp", "stat/DensityCallbacks.h"},
    {"graph/GraphStatements.cpp", "stat/StatCommands.h"},
    {"graph/GraphKeptScreen.cpp", "stat/DensityCallbacks.h"},
    {"graph/GraphKeptScreen.cpp", "stat/StatCommands.h"},
    {"graph/TraceFunctions.cpp", "stat/StatSharedRoutines.h"},
    {"graph/ConicCellMath.h", "stat/StatReals.h"},
    {"graph/apps/RecursionTable.cpp", "stat/StatReals.h"},
};

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Every include of a calculator system header by a file of the calculator system, both paths
// below calcsys/.
std::vector<Include> CalcsysIncludes()
{
    std::vector<Include> found;
    const fs::path root = fs::path(KES_SOURCE_DIR) / "calcsys";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp" && extension != ".cxx"))
            continue;
        const std::string file = entry.path().lexically_relative(root).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            const std::string opening = "calcsys/";
            const std::string target = IncludedPath(line);
            if (target.compare(0, opening.size(), opening) == 0)
                found.emplace_back(file, target.substr(opening.size()));
        }
    }
    return found;
}

// The includes whose header lies in a higher folder than the including file.
std::set<Include> UpwardIncludes(bool acrossTiers)
{
    std::set<Include> found;
    for (const auto& [file, header] : CalcsysIncludes()) {
        const std::string from = FolderOf(file);
        const std::string to = FolderOf(header);
        if (from.empty() || Rank(to) <= Rank(from))
            continue;
        if (acrossTiers == (to.empty() || Tier(to) > Tier(from)))
            found.insert({file, header});
    }
    return found;
}

std::string Lines(const std::set<Include>& includes)
{
    std::string text;
    for (const auto& [file, header] : includes)
        text += "\n  calcsys/" + file + " -> calcsys/" + header;
    return text;
}

// The README's list of upward includes: one entry per bullet, the bullet's heading ("eval → graph
// and stat") and its text.
std::vector<std::pair<std::string, std::string>> ReadmeList()
{
    std::ifstream in(fs::path(KES_SOURCE_DIR) / "README.md");
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    const std::size_t begin = text.find("Includes still run upward in these places");
    const std::size_t end = text.find("`calcsys/memory/` includes nothing", begin);
    std::vector<std::pair<std::string, std::string>> bullets;
    if (begin == std::string::npos || end == std::string::npos)
        return bullets;
    const std::string section = text.substr(begin, end - begin);
    for (std::size_t at = section.find("\n- "); at != std::string::npos;) {
        const std::size_t next = section.find("\n- ", at + 3);
        const std::string bullet = section.substr(at + 3, next == std::string::npos ? next : next - at - 3);
        bullets.emplace_back(bullet.substr(0, bullet.find(':')), bullet);
        at = next;
    }
    return bullets;
}

} // namespace

// The checks below read a project header included in angle brackets as one in quotes.
TEST(LayerIncludes, IncludesInQuotesAndAngleBracketsAreBothRead)
{
    const fs::path root = fs::temp_directory_path() / ("layer-includes-" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::ofstream(root / "Lower.cpp") << "#include <vector>\n"
                                         "#include <sys/stat.h>\n"
                                         "#include <calcsys/apps/Upper.h>\n"
                                         "#  include   \"calcsys/stat/Upper.h\"\n"
                                         "#include \"common/Fine.h\"\n";
    EXPECT_EQ(IncludesBelow(root, {"calcsys/"}),
              (std::vector<std::string>{(root / "Lower.cpp").string() + ": #include <calcsys/apps/Upper.h>",
                                        (root / "Lower.cpp").string() + ": #  include   \"calcsys/stat/Upper.h\""}));
    fs::remove_all(root);
}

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

// The record and text frames are the base the older generations share: they include neither a
// generation's headers nor the generations' own base above them (which is built on the frames), so
// no include runs in a circle between the base and what stands on it.
TEST(LayerIncludes, TheSharedRecordFramesIncludeNothingBuiltOnThem)
{
    std::vector<std::string> found;
    for (const char* name : {"RecordDataFrame.h", "RecordDataFrame.cpp", "TextDataFrame.h", "TextDataFrame.cpp"}) {
        const fs::path path = fs::path(KES_SOURCE_DIR) / "data" / name;
        ASSERT_TRUE(fs::exists(path)) << path;
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            const std::string target = IncludedPath(line);
            if (target.rfind("data/gen", 0) == 0 || target.rfind("data/KesmoOlderObject", 0) == 0)
                found.push_back(std::string(name) + ": " + line);
        }
    }
    EXPECT_EQ(found, std::vector<std::string>());
}

// The libraries' precompiled header holds standard headers only: a project header in it would
// reach every file of the test and fuzz builds, and a file could compile on a higher layer's
// header without including it, past the checks above.
TEST(LayerIncludes, ThePrecompiledHeaderHoldsNoProjectHeader)
{
    EXPECT_EQ(IncludesOf("platform/pch", {""}), std::vector<std::string>());
}

TEST(LayerIncludes, CalculatorSystemIncludesNoHigherLibrary)
{
    EXPECT_EQ(IncludesOf("calcsys", {"data/", "csv/", "app/"}), std::vector<std::string>());
}

TEST(LayerIncludes, MemoryIncludesNothingAboveIt)
{
    EXPECT_EQ(IncludesOf("calcsys/memory",
                         {"calcsys/shell/", "calcsys/documents/", "calcsys/eval/", "calcsys/graph/",
                          "calcsys/stat/", "calcsys/apps/", "calcsys/ApplicationTables", "calcsys/LibraryStartup"}),
              std::vector<std::string>());
}

// A folder of the calculator system outside the order would stand above all of them, and its
// upward includes would go unseen: each has its place.
TEST(LayerIncludes, EveryFolderOfTheCalculatorSystemHasItsPlace)
{
    std::vector<std::string> unplaced;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(KES_SOURCE_DIR) / "calcsys")) {
        const std::string folder = entry.path().filename().string();
        if (entry.is_directory() && Rank(folder) == FolderOrder().size())
            unplaced.push_back(folder);
    }
    EXPECT_EQ(unplaced, std::vector<std::string>());
}

// Numbers and memory include nothing of shell to stat or the applications, shell to stat nothing
// of the applications, and no folder anything of calcsys/ itself.
TEST(LayerIncludes, NoTierIncludesAHigherTier)
{
    EXPECT_EQ(Lines(UpwardIncludes(true)), "");
}

// Inside a tier an include still runs upward only where the README says so: a new one fails
// until it is moved or listed with its reason.
TEST(LayerIncludes, UpwardIncludesInsideATierAreTheListedOnes)
{
    const std::set<Include> found = UpwardIncludes(false);
    std::set<Include> unlisted, gone;
    std::set_difference(found.begin(), found.end(), kListed.begin(), kListed.end(),
                        std::inserter(unlisted, unlisted.end()));
    std::set_difference(kListed.begin(), kListed.end(), found.begin(), found.end(), std::inserter(gone, gone.end()));
    EXPECT_EQ(Lines(unlisted), "") << "upward includes the README does not list";
    EXPECT_EQ(Lines(gone), "") << "listed upward includes that are no longer there";
}

// The README names each listed include in the bullet of its two folders ("eval → graph and
// stat"): the file by its path below its folder, and each file it names there is one of that
// bullet's includes.
TEST(LayerIncludes, TheReadmeNamesEveryListedInclude)
{
    const auto bullets = ReadmeList();
    ASSERT_FALSE(bullets.empty()) << "README: no list of upward includes";
    std::set<std::string> named;
    for (const auto& [file, header] : kListed) {
        const std::string from = FolderOf(file);
        const std::string to = FolderOf(header);
        const std::string name = "`" + file.substr(from.size() + 1) + "`";
        bool found = false;
        for (const auto& [heading, text] : bullets) {
            if (heading.rfind(from + " →", 0) == 0 && heading.find(" " + to) != std::string::npos &&
                text.find(name) != std::string::npos)
                found = true;
        }
        EXPECT_TRUE(found) << "README names no " << name << " under " << from << " → " << to;
    }
    // Each name in backquotes is a listed file of the bullet's folder or a header it includes.
    for (const auto& [heading, text] : bullets) {
        const std::string from = heading.substr(0, heading.find(' '));
        for (std::size_t at = text.find('`'); at != std::string::npos; at = text.find('`', at)) {
            const std::size_t close = text.find('`', at + 1);
            ASSERT_NE(close, std::string::npos) << heading;
            const std::string name = text.substr(at + 1, close - at - 1);
            at = close + 1;
            const bool listed = std::any_of(kListed.begin(), kListed.end(), [&](const Include& include) {
                const std::string header = include.second.substr(include.second.rfind('/') + 1);
                return include.first == from + "/" + name || (FolderOf(include.first) == from && header == name);
            });
            EXPECT_TRUE(listed) << "README lists `" << name << "` under " << heading << ", which includes nothing upward";
        }
    }
}

} // namespace layer_includes_test
