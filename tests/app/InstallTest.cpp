// What `cmake --install` puts under a prefix: the program, its desktop entry, file type, icons and
// manual, laid out where the desktop and the program look for them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/HelpManual.h"
#include "app/browser/BrowserProgram.h"
#include "app/catalog/CatalogCommands.h"
#include "app/image/ImageAppHost.h"
#include "app/text/TextMenu.h"
#include "tests/support/ScratchFolder.h"

namespace install_test {

namespace {
bool IsFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The folder of the program this test program was built with.
std::string BuildFolder()
{
    const std::string program = ZQ731_PATH;
    return program.substr(0, program.rfind('/'));
}

void CollectCommands(const std::vector<MenuNode>& nodes, std::vector<unsigned>& ids)
{
    for (const MenuNode& node : nodes) {
        if (node.kind == MenuNode::Popup)
            CollectCommands(node.children, ids);
        else if (node.kind != MenuNode::Separator)
            ids.push_back(node.id);
    }
}

bool HasTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " > /dev/null 2>&1").c_str()) == 0;
}
} // namespace

TEST(Install, APrefixHoldsTheProgramDesktopEntryFileTypeIconsAndManual)
{
    ScratchFolder scratch;
    const std::string prefix = scratch.File("prefix").GetString();
    const std::string command = "cmake --install '" + BuildFolder() + "' --prefix '" + prefix + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    for (const char* file : {"/bin/ZQ731", "/share/applications/zq731.desktop",
                             "/share/mime/packages/zq731-kesmo-object.xml",
                             "/share/icons/hicolor/scalable/apps/zq731.svg", "/share/zq731/help/index.html",
                             "/share/zq731/70-zq731-usb-calculator.rules"})
        EXPECT_TRUE(IsFile(prefix + file)) << file;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string icon = prefix + "/share/icons/hicolor/" + std::to_string(size) + "x" +
                                 std::to_string(size) + "/apps/zq731.png";
        EXPECT_TRUE(IsFile(icon)) << icon;
    }
    // The desktop entry names the installed icon and hands the file to the program.
    const std::string entry = ReadWhole(prefix + "/share/applications/zq731.desktop");
    EXPECT_NE(entry.find("\nIcon=zq731\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nExec=ZQ731 %f\n"), std::string::npos) << entry;

    // The installed program finds the installed manual, and every section that F1 can reach, from
    // any window and any command of any menu, is in it.
    const CString manualPath = ManualPath((prefix + "/bin").c_str());
    const std::string manual = ReadWhole(manualPath.GetString());
    ASSERT_FALSE(manual.empty()) << manualPath.GetString();
    std::vector<unsigned> ids;
    for (const std::vector<MenuNode>* menu : {&MainFrameMenu(), &CatalogWindowMenu(), &TextWindowMenu(),
                                              &BrowserWindowMenu()})
        CollectCommands(*menu, ids);
    CollectCommands(ImageWindowMenu(), ids);
    for (int kind = 0; kind <= TEMPLATE_COUNT; ++kind) {
        const auto window = DocTemplateKind(kind);
        EXPECT_NE(manual.find(std::string("id=\"") + HelpAnchorOfWindow(window) + '"'), std::string::npos)
            << HelpAnchorOfWindow(window);
        for (unsigned id : ids) {
            const std::string anchor = HelpAnchorOfCommand(id, window);
            EXPECT_NE(manual.find("id=\"" + anchor + '"'), std::string::npos) << id << " " << anchor;
        }
    }
}

TEST(Install, TheDesktopEntryPassesTheDesktopFileCheck)
{
    if (!HasTool("desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate (Debian package desktop-file-utils) is not installed";
    const std::string entry = std::string(KES_SOURCE_DIR) + "/packaging/zq731.desktop";
    // Hints are not errors, yet the entry gives none either.
    const std::string command = "desktop-file-validate '" + entry + "' 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string said;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out))
        said += buffer;
    EXPECT_EQ(::pclose(out), 0) << said;
    EXPECT_EQ(said, "");
}

}  // namespace install_test
